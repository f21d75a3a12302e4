/*
 * Turns a page's two waiting calls into notifications; an observer cannot tell from them which
 * page asked.
 */
#include "SkeinhubUI1/Assistants/PageContainer/AssistantPageController.h"

#include "Platform/Foundation/NotificationCenter.h"

using QorPlatform::Foundation::NotificationCenter;

void AssistantPageController::noticeStartWaiting() { NotificationCenter::Default().Post(kStartWaitingNotification); }

void AssistantPageController::noticeStopWaiting() { NotificationCenter::Default().Post(kStopWaitingNotification); }

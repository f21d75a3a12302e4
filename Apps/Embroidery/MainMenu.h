#pragma once
// The editor's menu bar: File, Edit, Design, Assistants, Lettering, the send menu and
// Help, which later menus join.
#include "Platform/AppKit/DocumentController.h"
#include "Platform/AppKit/Menu.h"

#include <memory>

namespace QorSoftware::Studio {

inline constexpr const char* kSendToSkeinhubMenuTitle = "Send to Skeinhub";

std::shared_ptr<QorPlatform::AppKit::Menu> MakeEmbroideryMainMenu(QorPlatform::AppKit::DocumentController& dc);

} // namespace QorSoftware::Studio

#pragma once
// The editor's in-process notification centres: an entry's draw state grew (drawing
// caches, thread visibility view), the active design changed (rulers, thread view), a
// design view zoomed or scrolled (rulers).
#include "Fundamentals/NotificationCentre.h"

namespace QorPlatform::AppKit {
class View;
}

namespace Modify {

class CModifyDesign;
class Document;

namespace Notifications {

template <class Signature>
using CNotificationCentre = QorSoftware::CNotificationCentre<Signature>;

extern CNotificationCentre<void(CModifyDesign*)> g_IncrementDesignDrawState;
extern CNotificationCentre<void(Document*)> g_ActiveDesignChanged;
extern CNotificationCentre<void(QorPlatform::AppKit::View*)> g_ViewDidZoomOrScroll;

} // namespace Notifications
} // namespace Modify

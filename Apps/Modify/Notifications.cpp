/*
 * Defines the storage for the three process-wide notification centres that the header declares
 * extern.
 */
#include "Apps/Modify/Notifications.h"

namespace Modify::Notifications {

CNotificationCentre<void(CModifyDesign*)> g_IncrementDesignDrawState;
CNotificationCentre<void(Document*)> g_ActiveDesignChanged;
CNotificationCentre<void(QorPlatform::AppKit::View*)> g_ViewDidZoomOrScroll;

} // namespace Modify::Notifications

#pragma once
// The digitizer's process-wide signals between documents, panels and tools.
#include "Apps/Create/Tools/DrawTools/Hover.h"
#include "Fundamentals/NotificationCentre.h"

#include <cstdint>

namespace QorSoftware::VodApp {
class CVodList;
}

namespace QorSoftware::Create {

using VodStitchesCreatedCentre = CNotificationCentre<void(const VodApp::CVodList*)>;
using PreferencesForStitchingChangedCentre = CNotificationCentre<void()>;
using DocIsDyingCentre = CNotificationCentre<void(void*)>;
using HoverCentre = CNotificationCentre<void(const VodApp::CVodList*, const Hover&)>;

extern VodStitchesCreatedCentre g_ntfVodStitchesCreated;
extern PreferencesForStitchingChangedCentre g_ntfPreferencesForStitchingChanged;
extern DocIsDyingCentre g_ntfDocIsDying;
// Made once on first use from any thread, never destroyed.
HoverCentre& TheNtfHover();

} // namespace QorSoftware::Create

#pragma once
// The digitizer's process-wide signals between documents, panels and tools.
#include "Fundamentals/NotificationCentre.h"

#include <cstdint>

namespace QorSoftware::VodApp {
class CVodList;
}

namespace QorSoftware::Create {

// The pointer entered (true) or left an object row of the strip or the colour list.
struct VodHoverRecord {
    const void* entry = nullptr;
    int32_t row = -1;
    bool entered = false;
};

using VodStitchesCreatedCentre = CNotificationCentre<void(const VodApp::CVodList*)>;
using PreferencesForStitchingChangedCentre = CNotificationCentre<void()>;
using DocIsDyingCentre = CNotificationCentre<void(void*)>;
using HoverCentre = CNotificationCentre<void(const VodApp::CVodList*, const VodHoverRecord&)>;

extern VodStitchesCreatedCentre g_ntfVodStitchesCreated;
extern PreferencesForStitchingChangedCentre g_ntfPreferencesForStitchingChanged;
extern DocIsDyingCentre g_ntfDocIsDying;
// Made once on first use from any thread, never destroyed.
HoverCentre& TheNtfHover();

} // namespace QorSoftware::Create

#include "Apps/Create/Signals.h"

#include <mutex>

namespace QorSoftware::Create {

VodStitchesCreatedCentre g_ntfVodStitchesCreated;
PreferencesForStitchingChangedCentre g_ntfPreferencesForStitchingChanged;
DocIsDyingCentre g_ntfDocIsDying;

HoverCentre& TheNtfHover()
{
    static std::once_flag once;
    static HoverCentre* centre = nullptr;
    std::call_once(once, [] { centre = new HoverCentre; });
    return *centre;
}

} // namespace QorSoftware::Create

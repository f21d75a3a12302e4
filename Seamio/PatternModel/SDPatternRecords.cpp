/*
 * Converts a scale table from millionths of an extent to micrometres in place, one value at a
 * time, with lengths and widths each using their own extent.
 */
#include "Seamio/PatternModel/SDPatternRecords.h"

#include <algorithm>

#include "Seamio/Services/VFIXED.h"

namespace {
constexpr float kRelativeUnit = 1000000.0f;
} // namespace

unsigned int SDRelativeToMicrometres(unsigned int v, int extent)
{
    // Working in float keeps the product from wrapping in 32 bits, and adding 0.5 before
    // truncation rounds to nearest: 250000 of an extent of 10 gives 2.5 + 0.5, so 3.
    float value = static_cast<float>(v) * static_cast<float>(extent) / kRelativeUnit + 0.5f;
    return static_cast<unsigned int>(SeamioDetail::truncToInt32(value));
}

void SDConvertRelativeScale(SD_SCALE_SETTINGS& c, int lengthExtent, int widthExtent)
{
    // The old kind is not checked, so call this just once, on a relative table; a second call
    // would scale micrometres again.
    c.scaleKind = SD_SCALE_KIND_MICROMETRES;
    // A stored count may claim more ranges than the record has room for.
    unsigned int kl = std::min<unsigned int>(c.lengthStepCount, SD_SCALE_STEPS_MAX);
    for (unsigned int i = 0; i <= kl; ++i) c.lengthRangeLimits[i] = SDRelativeToMicrometres(c.lengthRangeLimits[i], lengthExtent);
    for (unsigned int i = 0; i < kl; ++i) c.lengthSteps[i] = SDRelativeToMicrometres(c.lengthSteps[i], lengthExtent);
    c.lengthMin = SDRelativeToMicrometres(c.lengthMin, lengthExtent);
    c.lengthDefault = SDRelativeToMicrometres(c.lengthDefault, lengthExtent);
    c.lengthMax = SDRelativeToMicrometres(c.lengthMax, lengthExtent);
    unsigned int kw = std::min<unsigned int>(c.widthStepCount, SD_SCALE_STEPS_MAX);
    for (unsigned int i = 0; i <= kw; ++i) c.widthRangeLimits[i] = SDRelativeToMicrometres(c.widthRangeLimits[i], widthExtent);
    for (unsigned int i = 0; i < kw; ++i) c.widthSteps[i] = SDRelativeToMicrometres(c.widthSteps[i], widthExtent);
    c.widthMin = SDRelativeToMicrometres(c.widthMin, widthExtent);
    c.widthDefault = SDRelativeToMicrometres(c.widthDefault, widthExtent);
    c.widthMax = SDRelativeToMicrometres(c.widthMax, widthExtent);
}

#include "Seamio/Sequences/SDS_PatternSequenceWorkSet.h"

namespace {
constexpr unsigned char kLengthRanges = 3;
constexpr unsigned int kLengthStart = 500;
constexpr unsigned int kLengthLimits[kLengthRanges] = {4000, 12000, 36000};
constexpr unsigned char kWidthRanges = 3;
constexpr unsigned int kWidthLimits[kWidthRanges] = {3000, 6000, 9000};
} // namespace

SDS_PatternSequenceWorkSet::SDS_PatternSequenceWorkSet(unsigned int id, SDS_PatternWorkSet const* parent)
    : SDS_PatternWorkSet(id, parent)
{
    if (parent) return;
    SD_PATTERN_STATIC_PARAMETERS p = GetStaticParameters();
    p.sdType = SD_TYPE_SEQUENCE;
    SetStaticParameters(p, 0);
    SD_SCALE_SETTINGS s = GetScaleSettings();
    s.lengthStepCount = kLengthRanges;
    s.lengthRangeLimits[0] = kLengthStart;
    for (int i = 0; i < kLengthRanges; ++i) s.lengthRangeLimits[i + 1] = kLengthLimits[i];
    s.widthStepCount = kWidthRanges;
    for (int i = 0; i < kWidthRanges; ++i) s.widthRangeLimits[i + 1] = kWidthLimits[i];
    SetScaleSettings(s, 0);
}

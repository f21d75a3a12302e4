#include "StitchFormats/Export/OldColourRules.h"

#include <algorithm>

namespace QorSoftware::StitchAlgorithms {

PointI OldColourRulesDetail::Centre(const CAbsStitch* first, const CAbsStitch* last)
{
    bool any = false;
    int minX = 0, maxX = 0, minY = 0, maxY = 0;
    for (const CAbsStitch* p = first; p != last; ++p) {
        if (p->command == uint8_t(EAbsStitchCommand::Jump))
            continue;
        if (!any) {
            minX = maxX = p->position.x;
            minY = maxY = p->position.y;
            any = true;
            continue;
        }
        // A stop or trim stands where the stitch before it is, which is counted already.
        if (StopOrTrim(p->command))
            continue;
        minX = std::min(minX, p->position.x);
        maxX = std::max(maxX, p->position.x);
        minY = std::min(minY, p->position.y);
        maxY = std::max(maxY, p->position.y);
    }
    return PointI{static_cast<int>((static_cast<long long>(minX) + maxX) / 2),
                  static_cast<int>((static_cast<long long>(minY) + maxY) / 2)};
}

template <>
void ConvertStitchesToOldColourRules<CAbsStitch, ColourData>(std::vector<CAbsStitch>& stitches,
                                                              std::vector<ColourData>&)
{
    std::vector<CAbsStitch> out;
    out.reserve(stitches.size() + stitches.size() / 64 + 4);
    ForEachStitchUnderOldColourRules(stitches.data(), stitches.data() + stitches.size(), nullptr,
                                     [&](const CAbsStitch& s) { out.push_back(s); });
    stitches = std::move(out);
}

void ConvertStitchesToNewColourRules(std::vector<CAbsStitch>& stitches, std::vector<ColourData>&)
{
    std::vector<CAbsStitch> out;
    out.reserve(stitches.size());
    NewColourRulesFilter filter(out);
    for (const CAbsStitch& s : stitches)
        filter(s);
    stitches = std::move(out);
}

} // namespace QorSoftware::StitchAlgorithms

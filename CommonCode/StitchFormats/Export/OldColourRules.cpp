#include "StitchFormats/Export/OldColourRules.h"

#include <algorithm>

namespace QorSoftware::StitchAlgorithms {

template <>
void ConvertStitchesToOldColourRules<CAbsStitch, ColourData>(std::vector<CAbsStitch>& stitches,
                                                              std::vector<ColourData>&)
{
    stitches.erase(std::remove_if(stitches.begin(), stitches.end(),
                                  [](const CAbsStitch& s) { return s.command == uint8_t(EAbsStitchCommand::Jump); }),
                   stitches.end());
    for (size_t i = 1; i < stitches.size(); ++i)
        if (stitches[i].command == uint8_t(EAbsStitchCommand::Stop) ||
            stitches[i].command == uint8_t(EAbsStitchCommand::Trim))
            stitches[i].position = stitches[i - 1].position;
    if (stitches.size() < 2)
        return;
    int minX = stitches[0].position.x, maxX = minX, minY = stitches[0].position.y, maxY = minY;
    for (const CAbsStitch& s : stitches) {
        minX = std::min(minX, s.position.x);
        maxX = std::max(maxX, s.position.x);
        minY = std::min(minY, s.position.y);
        maxY = std::max(maxY, s.position.y);
    }
    const PointI centre{static_cast<int>((static_cast<long long>(minX) + maxX) / 2),
                        static_cast<int>((static_cast<long long>(minY) + maxY) / 2)};
    // One pass into a new list: each colour change but the last stitch moves back to
    // where the previous colour ended (the first to the centre), and a normal stitch
    // at its own position follows it.
    std::vector<CAbsStitch> out;
    out.reserve(stitches.size() + stitches.size() / 64 + 4);
    for (size_t k = 0; k < stitches.size(); ++k) {
        const CAbsStitch& s = stitches[k];
        if (s.command != uint8_t(EAbsStitchCommand::ColourChange) || k + 1 == stitches.size()) {
            out.push_back(s);
            continue;
        }
        CAbsStitch change = s;
        if (out.empty())
            change.position = s.position == centre ? PointI{centre.x + 1, centre.y} : centre;
        else
            change.position = out.back().position;
        CAbsStitch lead = s;
        lead.command = uint8_t(EAbsStitchCommand::Stitch);
        out.push_back(change);
        out.push_back(lead);
    }
    stitches = std::move(out);
}

} // namespace QorSoftware::StitchAlgorithms

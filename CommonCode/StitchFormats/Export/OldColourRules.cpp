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

void ConvertStitchesToNewColourRules(std::vector<CAbsStitch>& stitches, std::vector<ColourData>&)
{
    // In place: the list only shrinks, and each write lands at or before the read.
    std::vector<CAbsStitch>& kept = stitches;
    kept.erase(std::remove_if(kept.begin(), kept.end(),
                              [](const CAbsStitch& s) { return s.command == uint8_t(EAbsStitchCommand::Jump); }),
               kept.end());
    for (size_t i = 1; i < kept.size(); ++i)
        if (kept[i].command == uint8_t(EAbsStitchCommand::Stop) || kept[i].command == uint8_t(EAbsStitchCommand::Trim))
            kept[i].position = kept[i - 1].position;
    constexpr uint8_t kChange = uint8_t(EAbsStitchCommand::ColourChange);
    const size_t n = kept.size();
    size_t w = n > 0 ? 1 : 0, i = w;
    while (i < n) {
        if (kept[w - 1].command == kChange && kept[i].command != kChange) {
            // The colour change moves onto the block's first needle point, which it replaces.
            kept[w - 1].position = kept[i].position;
            ++i;
            if (i < n)
                kept[w++] = kept[i++];
        } else {
            kept[w++] = kept[i++];
        }
    }
    kept.resize(w);
}

} // namespace QorSoftware::StitchAlgorithms

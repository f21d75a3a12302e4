/*
 * Removes the colour blocks without stitches from a design and keeps a draw range and a visibility
 * list in step with it. A first walk finds the colour changes to drop, and a second copies the
 * rest into a new sub design that replaces the old content. The stitch indices and colour numbers
 * from the first walk steer all later steps. With nothing to drop, the design stays untouched and
 * the result is 0.
 */
#include "StEdCommon/Algorithms/ColourLayers.h"

#include "Qh4/Emb/SubDesignQueries.h"
#include "StEdCommon/Algorithms/StitchPositions.h"

#include <vector>

namespace QorSoftware::StEdAlgorithms {

using Qh4::CEmbStitch;

unsigned DeleteUnusedColourLayers(Qh4::IEmbSubDesign& design, std::pair<uint32_t, uint32_t>* drawRange,
                                  std::deque<bool>* colourVisibility)
{
    // An empty block is a colour change followed by another one or by the end.
    std::vector<uint32_t> removedStitches;
    std::vector<uint32_t> removedColours;
    {
        bool previousIsChange = false;
        uint32_t previousIndex = 0;
        // Starts at -1 so that the first change is colour 0. With changes at stitches 0, 1 and 5,
        // the one at 1 records stitch 0 and colour 0 before colour moves on.
        int64_t colour = -1;
        WalkPositions(design, [&](const CEmbStitch& s, uint32_t i, uint32_t) {
            const bool change = IsColourChange(s);
            if (change && previousIsChange) {
                removedStitches.push_back(previousIndex);
                removedColours.push_back(uint32_t(colour));
            }
            if (change) {
                ++colour;
                previousIndex = i;
            }
            previousIsChange = change;
            return true;
        });
        if (previousIsChange) {
            removedStitches.push_back(previousIndex);
            removedColours.push_back(uint32_t(colour));
        }
    }
    if (removedStitches.empty())
        return 0;

    std::vector<Qh4::CEmbThread> threads;
    Qh4::StitchAlgorithms::GrabColours(design, std::back_inserter(threads));
    Qh4::CEmbSubDesign built;
    built.stitches.reserve(design.GetStitchCount());
    size_t nextRemoved = 0;
    size_t colour = 0;
    WalkPositions(design, [&](const CEmbStitch& s, uint32_t i, uint32_t) {
        const bool change = IsColourChange(s);
        // The indices were collected in rising order, so one cursor is enough. colour also moves
        // past a dropped change, or later blocks would get the wrong thread.
        if (nextRemoved < removedStitches.size() && removedStitches[nextRemoved] == i) {
            ++nextRemoved;
            ++colour;
            return true;
        }
        built.stitches.push_back(s);
        if (change) {
            // A design may have more changes than threads; those changes get a default thread.
            built.threads.push_back(colour < threads.size() ? threads[colour] : Qh4::CEmbThread());
            ++colour;
        }
        return true;
    });
    // Threads beyond the last colour change are kept.
    for (size_t k = colour; k < threads.size(); ++k)
        built.threads.push_back(threads[k]);
    ReplaceStitchesAndColours(design, std::move(built));

    if (drawRange) {
        // Compares with the original range because the indices refer to the old stitches. Dropping
        // 2 and 5 turns the range 4 to 9 into 3 to 7.
        const auto original = *drawRange;
        for (uint32_t r : removedStitches) {
            if (original.first >= r && drawRange->first > 0)
                --drawRange->first;
            if (original.second >= r && drawRange->second > 0)
                --drawRange->second;
        }
    }
    // Erases from the back so that the smaller colour numbers stay valid.
    if (colourVisibility)
        for (size_t k = removedColours.size(); k-- > 0;)
            if (removedColours[k] < colourVisibility->size())
                colourVisibility->erase(colourVisibility->begin() + ptrdiff_t(removedColours[k]));
    return unsigned(removedStitches.size());
}

} // namespace QorSoftware::StEdAlgorithms

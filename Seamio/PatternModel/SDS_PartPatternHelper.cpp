/*
 * Calculates the geometric and dynamic properties of a pattern built from parts. UpdateProperties
 * looks up each part's stitch data, resolves its repetition count, scales it with
 * UpdatePropertiesPart and merges it behind the parts before it. Alongside the real total it
 * merges a second one in which parts that keep their size shrink to their advance; the difference
 * between the two is the extent that does not scale. The class keeps no state, so results leave
 * only through the reference arguments.
 */
#include "Seamio/PatternModel/SDS_PartPatternHelper.h"

#include <algorithm>

using SeamioDetail::add32;
using SeamioDetail::sub32;

// The feed grows in steps of 125 up to 1000, of 250 up to 3000 and of 500 up to 6000, so a higher
// setting means wider spacing. Setting 10, for example, gives 2250.
const int SDS_DENSITY_INFO_TABLE[SDS_DENSITY_STEPS] = {375, 500, 625, 750, 875, 1000, 1250, 1500, 1750, 2000, 2250,
    2500, 2750, 3000, 3500, 4000, 4500, 5000, 5500, 6000};

int SDS_PartPatternHelper::GetStitchData(const SDS_StitchDataList& list, unsigned int number,
    RCPtr<SDC_StitchDataContainer>& out) const
{
    // Testing for 0 first keeps number - 1 from wrapping around; number 3 reads list[2]. On a
    // return of 0, out keeps its earlier container.
    if (number == 0 || number > list.size()) return 0;
    const RCPtr<SDC_StitchDataContainer>* entry = list[number - 1];
    // A container type the factory did not build left an empty entry.
    if (!entry || !entry->get()) return 0;
    out = *entry;
    return 1;
}

// An association is a 1-based part number, while position is 0-based. With associations -1, 1, 2,
// position 2 leads to position 1, then to position 0, and the count stored there is returned.
unsigned int SDS_PartPatternHelper::GetNumberOfRepetitions(const SDS_PartDataList& list, std::size_t position) const
{
    // Each step follows one association; more steps than parts means a loop.
    for (std::size_t steps = 0; steps <= list.size(); ++steps) {
        if (position >= list.size()) return 1;
        int associated = list[position]->associatedPart;
        if (associated == -1 || associated == 0) return list[position]->numberOfRepetitions;
        if (associated < 0) return 1;
        position = static_cast<std::size_t>(associated) - 1;
    }
    return 0;
}

void SDS_PartPatternHelper::UpdatePropertiesPart(const SD_PART_DATA& part, const RCPtr<SDC_StitchDataContainer>& data,
    SDS_PatternProperties& out, int xOffset, Fraction fx, Fraction fy, unsigned int repetitions) const
{
    // G and D are working copies, so the container keeps its unscaled values and can be used again
    // with other factors.
    SD_GEOMETRIC_PROPERTIES G = data->GetGeometricProperties();
    SD_DYNAMIC_PROPERTIES D = data->GetDynamicProperties();
    if (part.scaleXDisabled == 0) {
        int w = sub32(G.maxX, G.minX);
        G.startPosition = add32(fx * part.startPositionX, xOffset);
        G.minX = fx * G.minX;
        // The right edge is the scaled left edge plus the scaled width, not a separately scaled
        // edge, so the extent matches the scaled width exactly. At one half, -300 .. 500 becomes
        // -150 and -150 + 400 = 250. The needle range and the Y range follow the same scheme.
        G.maxX = add32(G.minX, fx * w);
        G.endX = fx * G.endX;
        G.endZ = fx * G.endZ;
        int span = sub32(G.maxNeedleX, G.minNeedleX);
        G.minNeedleX = fx * G.minNeedleX;
        G.maxNeedleX = add32(G.minNeedleX, fx * span);
        D.maxStepX = fx * D.maxStepX;
        D.maxStepXRepeated = fx * D.maxStepXRepeated;
        D.maxSideStep = fx * D.maxSideStep;
        D.minSideStep = fx * D.minSideStep;
    } else {
        // A part that keeps its width still moves with the parts before it, so only the offset is
        // applied.
        G.startPosition = add32(part.startPositionX, xOffset);
    }
    if (part.scaleYDisabled == 0) {
        int h = sub32(G.maxY, G.minY);
        G.minY = fy * G.minY;
        G.maxY = add32(G.minY, fy * h);
        G.endY = fy * G.endY;
        D.maxFeedChange = fy * D.maxFeedChange;
        D.maxFeedChangeRepeated = fy * D.maxFeedChangeRepeated;
        D.maxForwardFeed = fy * D.maxForwardFeed;
        D.maxBackwardFeed = fy * D.maxBackwardFeed;
        D.firstFeed = fy * D.firstFeed;
        D.lastFeed = fy * D.lastFeed;
    }
    // Scaling is finished before the repetition, so SetRepeated receives the values of one scaled
    // run together with the count.
    out.SetRepeated(G, D, repetitions);
}

void SDS_PartPatternHelper::UpdatePropertiesWhole(const std::vector<SDS_PatternProperties*>& parts,
    SDS_PatternProperties& whole) const
{
    if (parts.empty()) return;
    // The first part overwrites whole instead of being merged, so earlier contents of whole cannot
    // widen the result.
    whole.SetGeometricProperties(parts.front()->GetGeometricProperties());
    whole.SetDynamicProperties(parts.front()->GetDynamicProperties());
    for (std::size_t i = 1; i < parts.size(); ++i) {
        whole.MergeProperties(parts[i]->GetGeometricProperties(), parts[i]->GetDynamicProperties());
    }
}

namespace {
// What a part adds to the extent that scales: a part that keeps its size counts
// only with its advance.
void collapse(const SD_PART_DATA& part, SDS_PatternProperties& t, bool buttonholeLater)
{
    SD_GEOMETRIC_PROPERTIES g = t.GetGeometricProperties();
    if (part.scaleXDisabled) {
        // The extent becomes the stretch between 0 and the advance: an advance of -40 gives minX
        // -40 and maxX 0.
        int advance = add32(g.endX, g.endZ);
        g.minX = std::min(advance, 0);
        g.maxX = std::max(advance, 0);
    }
    if (part.scaleYDisabled) {
        // For the later parts of SD_TYPE_BUTTONHOLE4 a forward feed counts as no advance. The
        // changed endY is written back too, so the merge that follows also sees 0.
        if (buttonholeLater && g.endY > 0) g.endY = 0;
        g.minY = std::min(g.endY, 0);
        g.maxY = std::max(g.endY, 0);
    }
    t.SetGeometricProperties(g);
}
} // namespace

void SDS_PartPatternHelper::UpdateProperties(const SDS_PartDataList& parts, const SDS_StitchDataList& data,
    SDS_PatternProperties& out, int needleStart, Fraction fx, Fraction fy, unsigned short sdType, int& fixedWidth,
    int& fixedLength) const
{
    if (parts.empty()) return;
    RCPtr<SDC_StitchDataContainer> container;
    if (!GetStitchData(data, parts.front()->stitchDataNumber, container)) return;
    SDS_PatternProperties T;
    UpdatePropertiesPart(*parts.front(), container, T, fx * needleStart, fx, fy, GetNumberOfRepetitions(parts, 0));
    // The full properties must be copied to out before collapse() changes T, which then starts the
    // second total A.
    out = T;
    collapse(*parts.front(), T, false);
    SDS_PatternProperties A = T;
    for (std::size_t i = 1; i < parts.size(); ++i) {
        // A part without stitch data is skipped, and the next one starts where the last usable
        // part ended.
        if (!GetStitchData(data, parts[i]->stitchDataNumber, container)) continue;
        SD_GEOMETRIC_PROPERTIES so = out.GetGeometricProperties();
        UpdatePropertiesPart(*parts[i], container, T, add32(so.startPosition, so.endX), fx, fy,
            GetNumberOfRepetitions(parts, i));
        out.MergeProperties(T.GetGeometricProperties(), T.GetDynamicProperties());
        collapse(*parts[i], T, sdType == SD_TYPE_BUTTONHOLE4);
        A.MergeProperties(T.GetGeometricProperties(), T.GetDynamicProperties());
    }
    SD_GEOMETRIC_PROPERTIES o = out.GetGeometricProperties(), a = A.GetGeometricProperties();
    // If the real total is 1000 wide and the collapsed one 700, fixedWidth is 300.
    fixedWidth = sub32(sub32(o.maxX, o.minX), sub32(a.maxX, a.minX));
    fixedLength = sub32(sub32(o.maxY, o.minY), sub32(a.maxY, a.minY));
}

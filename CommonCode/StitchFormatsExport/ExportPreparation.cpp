/*
 * Applies the geometric and decoration changes an export needs to embroidery sub-designs: a
 * quarter turn, a mirror, hidden stitches and bead markers. The turn and the mirror share one
 * transform helper that also drops the recreation record, and then rewrite the threads whose
 * needle effect depends on direction. ApplyDecorationMode edits a prepared list in place, while
 * PrepareDesignForDrawingPreview works on copies and leaves its input as it is. Marker stitches
 * come from a maker the caller passes in, so without one a bead design yields none.
 */
#include "StitchFormatsExport/ExportPreparation.h"

#include "Maths/AffineTransform.h"
#include "Qh4Values/ColourEffect.h"
#include "Qh4/Emb/RecreationParams/EmbBeadParam.h"
#include "Qh4/Emb/SubDesignQueries.h"

namespace QorSoftware::StitchFormats {

using namespace Qh4;

namespace {

bool IsBeads(const IEmbSubDesign& d) { return d.GetType() == EmbSubDesignType::Beads; }

// The effect is attached after AsEmbThread, so the thread carries the needle object itself and
// later code can read the code back from it.
CEmbThread CutworkThread(std::uint8_t code)
{
    auto needle = std::make_shared<CE_CutworkNeedle>();
    needle->needleType = code;
    CEmbThread t = needle->AsEmbThread();
    t.colourEffect = needle;
    return t;
}

void TransformForExport(IEmbSubDesign& design, float m0, float m1, float m2, float m3)
{
    Maths::AffineTransform t;
    t.m0 = m0, t.m1 = m1, t.m2 = m2, t.m3 = m3;
    Qh4::StitchAlgorithms::Transform(design, t);
    // The record belongs to the design before the transform; kept, it would disagree with the
    // stitches.
    design.SetRecreationParams(nullptr);
}

} // namespace

std::unique_ptr<IEmbSubDesign> CreatePlacementStitchesForDecorations(const IEmbSubDesign& decoration,
                                                                     bool lineMarkers, const BeadMarkerMaker& maker)
{
    if (!IsBeads(decoration) || !decoration.GetRecreationParams() || !maker)
        return nullptr;
    const auto* beads = dynamic_cast<const RecreationParams::CEmbBeadParam*>(decoration.GetRecreationParams().get());
    if (beads == nullptr)
        return nullptr;
    // The maker reads a private copy, which then becomes the markers' own record, so they share
    // nothing with the decoration's record.
    auto copy = std::make_shared<RecreationParams::CEmbBeadParam>(*beads);
    std::unique_ptr<IEmbSubDesign> markers = maker(*copy, lineMarkers);
    if (markers)
        markers->SetRecreationParams(copy);
    return markers;
}

void RotateDesignBy90ForExport(IEmbSubDesign& design)
{
    TransformForExport(design, 0, 1, -1, 0);
    for (size_t i = 0; i < design.GetColourCount(); ++i) {
        unsigned char code = 0;
        // Codes 1 to 4 move on by two places: 1 becomes 3, 2 becomes 4, 3 becomes 1 and 4 becomes
        // 2. Other codes keep their thread.
        if (HasThreadCutworkNeedle(design.GetColour(i), &code) && code >= 1 && code <= 4)
            design.SetColour(i, CutworkThread(std::uint8_t(((code + 1) % 4) + 1)));
    }
}

void FlipDesignForExport(IEmbSubDesign& design)
{
    TransformForExport(design, -1, 0, 0, 1);
    for (size_t i = 0; i < design.GetColourCount(); ++i) {
        const CEmbThread thread = design.GetColour(i);
        if (!thread.colourEffect)
            continue;
        unsigned char code = 0;
        if (HasThreadCutworkNeedle(thread, &code)) {
            // 1 and 3 trade places while 2 and 4 stay: 4 - (1 % 4) is 3, and 4 - (4 % 4) is 4.
            design.SetColour(i, CutworkThread(std::uint8_t(4 - (code % 4))));
        } else if (const auto* twin = dynamic_cast<const CE_TwinNeedle*>(thread.colourEffect.get())) {
            // The two needles change sides.
            CEmbThread previous = thread;
            // Cleared so that the old twin effect is not nested inside the new one.
            previous.colourEffect.reset();
            CEmbThread swapped = twin->secondThread;
            auto effect = std::make_shared<CE_TwinNeedle>(*twin);
            effect->SetSecondThread(previous);
            swapped.colourEffect = effect;
            design.SetColour(i, swapped);
        }
    }
}

void HideAllStitchesInDesign(IEmbSubDesign& design)
{
    design.MutateStitches([](CEmbStitch& s, unsigned, unsigned) {
        if (!s.visible)
            return MutateDidChange::Unchanged;
        s.visible = false;
        return MutateDidChange::Changed;
    });
}

void ApplyDecorationMode(SubDesignList& designs, Export::ProcessingSettings::Decoration mode,
                         const BeadMarkerMaker& maker)
{
    using P = Export::ProcessingSettings;
    if (mode == P::removeAllDecorations)
        return;
    for (auto& d : designs) {
        if (!d || !IsBeads(*d))
            continue;
        if (mode == P::hideDecorations)
            HideAllStitchesInDesign(*d);
        else
            d = CreatePlacementStitchesForDecorations(*d, mode == P::createAsLineMarkers, maker);
    }
    // Nulls come from the caller or from bead designs that gave no markers. They are erased after
    // the loop, which is still walking the list.
    std::erase(designs, nullptr);
}

// Entries of designs must not be null, and results are appended to whatever preview already holds.
void PrepareDesignForDrawingPreview(const SubDesignList& designs, SubDesignList& preview,
                                    Export::ProcessingSettings::Decoration mode, bool quarterTurn, bool mirror,
                                    const BeadMarkerMaker& maker)
{
    using P = Export::ProcessingSettings;
    for (const auto& d : designs) {
        std::shared_ptr<IEmbSubDesign> item;
        if (!IsBeads(*d)) {
            item = d->Clone();
        } else if (mode == P::hideDecorations) {
            item = d->Clone();
            HideAllStitchesInDesign(*item);
        } else if (mode == P::createAsLineMarkers || mode == P::createAsCenterMarkers) {
            item = CreatePlacementStitchesForDecorations(*d, mode == P::createAsLineMarkers, maker);
        }
        // Still null for beads in the remaining mode, or when no markers could be made; such
        // designs are left out.
        if (!item)
            continue;
        // The mirror goes before the turn. The two do not commute, so swapping them would change
        // the resulting orientation.
        if (mirror)
            FlipDesignForExport(*item);
        if (quarterTurn)
            RotateDesignBy90ForExport(*item);
        preview.push_back(item);
    }
}

bool ContainBeadsDesign(const SubDesignList& designs)
{
    for (const auto& d : designs)
        if (d && IsBeads(*d))
            return true;
    return false;
}

bool ContainFeltingNeedleColourEffect(const IEmbSubDesign& design)
{
    for (size_t i = 0; i < design.GetColourCount(); ++i) {
        const CEmbThread t = design.GetColour(i);
        if (t.colourEffect && t.colourEffect->Type() == ColourEffectType::FeltingNeedle)
            return true;
    }
    return false;
}

} // namespace QorSoftware::StitchFormats

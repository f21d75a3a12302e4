// The finished form of a lettering: its stitches as they are sewn and saved.
#include "EmbroideryEditing/DesignElements/LetterTrackers.h"
#include "EmbroideryEditing/DesignElements/Lettering.h"
#include "Fundamentals/TextConversions.h"
#include "Maths/AffineTransformOps.h"
#include "Qh4/Emb/DeleteUnusedColours.h"
#include "Qh4/Emb/HideIrrelevantLongStitches.h"
#include "Qh4/Emb/MergeDesigns.h"
#include "Qh4/Emb/SubDesignQueries.h"

#include <algorithm>

namespace QorSoftware::EmbroideryEditing {

using CommonTypes::RectI;
using Maths::AffineTransform;

namespace {

// A null or stitchless design gives an empty rectangle, so callers can pass a design that has not
// been made yet.
RectI StitchBounds(const std::shared_ptr<Qh4::IEmbSubDesign>& design)
{
    if (!design || design->GetStitchCount() == 0)
        return {};
    return Qh4::GetBounds(*design, Qh4::EGetBounds::Stitches);
}

} // namespace

// Mirrors the design in place, each flip being a reflection with a shift that keeps the centre
// where it is. A left-right flip leaves y alone, so the bounds measured once still serve the
// top-bottom flip.
void CLettering::FlipStitches(Qh4::IEmbSubDesign& design)
{
    if (!flipLeftRight && !flipTopBottom)
        return;
    // Both flips mirror about the centre of the bounds taken before either.
    const RectI b = Qh4::GetBounds(design, Qh4::EGetBounds::Stitches);
    if (flipLeftRight) {
        // The sum is taken in 64 bits because two large 32-bit edges could overflow when added.
        const int32_t cx = int32_t((int64_t(b.left) + b.right) / 2);
        // Maps x to 2 * cx - x. With bounds from 10 to 30, cx is 20, so a stitch at 10 lands on 30
        // and the one at 30 on 10.
        Qh4::StitchAlgorithms::Transform(design, AffineTransform{-1, 0, 0, 1, float(2 * cx), 0});
    }
    if (flipTopBottom) {
        const int32_t cy = int32_t((int64_t(b.top) + b.bottom) / 2);
        Qh4::StitchAlgorithms::Transform(design, AffineTransform{1, 0, 0, -1, 0, float(2 * cy)});
    }
}

// Builds a new design from stitches, which must exist, and leaves stitches itself unflipped and
// unplaced. The flips come before the placement because they mirror along the lettering's own
// axes; after a rotation they would mirror the turned shape instead.
std::shared_ptr<Qh4::IEmbSubDesign> CLettering::GetTemporaryFinishedDesign()
{
    auto result = std::make_shared<Qh4::CEmbSubDesign>();
    result->SetGroupId(groupId);
    Qh4::StitchAlgorithms::Copy(*stitches, *result, true);
    FlipStitches(*result);
    // The rotation, then the translation.
    const auto tracker = letterParameters->tracker;
    // A tracker that is not an LLBaseTracker contributes no translation, and the copy is then
    // placed by the rotation alone.
    AffineTransform placement = GetRotate();
    if (auto* base = dynamic_cast<LetterLib::LLBaseTracker*>(tracker.get()))
        placement = Maths::Concat(base->GetTranslate(), placement);
    Qh4::StitchAlgorithms::Transform(*result, placement);
    // An override can name a colour that the present stitches don't have; the index test skips it.
    for (const auto& [index, thread] : colourOverrides)
        if (index < result->GetColourCount())
            result->SetColour(std::size_t(index), thread);
    result->SetHoopSide(hoopSide);
    return result;
}

// Turns the pending flips, placement and colour changes into real stitches, then resets the
// members that held them. The placed copy and the recreation record must both be taken before the
// resets, since they read the same flips, overrides and tracker.
void CLettering::CreateFinishedLettering()
{
    auto finished = GetTemporaryFinishedDesign();
    finished->SetRecreationParams(GetRecreationParameters());
    finished->SetDesignText(Qh4::EmbTextType::Notes, Utf16ToUtf8(designNotes));
    finished->SetDesignText(Qh4::EmbTextType::Settings, Utf16ToUtf8(designSettings));
    colourOverrides.clear();
    if (auto* base = dynamic_cast<LetterLib::LLBaseTracker*>(letterParameters->tracker.get()))
        base->ResetTransform();
    flipLeftRight = flipTopBottom = false;
    StitchAlgorithms::HideIrrelevantLongStitches(*finished);
    finished->SetHoopSide(hoopSide);
    finishedDesign = finished;
    // The bitmap was cached for the state before this call, so it is dropped.
    cachedBitmap.reset();
}

// Null for the cut line and both parts selects the merged form, where everything the engine makes
// ends up in one design.
bool CLettering::FitFrameAroundDesign(Qh4::IEmbSubDesign& design, int margin)
{
    return FitFrameAroundDesignWithCutLine(design, margin, nullptr, nullptr, nullptr);
}

// Has the engine fit a frame around the design, carries the resulting size and position over to
// the tracker, and then either hands out two separate parts or rebuilds the stitches. The member
// stitches is replaced after the engine has succeeded, so the two early failures leave it as it
// was.
bool CLettering::FitFrameAroundDesignWithCutLine(const Qh4::IEmbSubDesign& design, int margin,
                                                 std::vector<CommonTypes::PointI>* cutLine,
                                                 std::shared_ptr<Qh4::IEmbSubDesign>* firstPart,
                                                 std::shared_ptr<Qh4::IEmbSubDesign>* secondPart)
{
    using Qh4::StitchAlgorithms::Transform;
    LetterLib::CLetterLib engine;
    LetterLib::LetterParameters& p = *letterParameters;
    OpenFont(); // without a font the engine calls below fail
    Qh4::CEmbSubDesign scratch;
    // Measured with letterWidth and letterHeight at 1, which makes box1 the base that the fitted
    // box2 is compared with.
    const RectI box1 = ReferenceBox(engine, scratch);
    // The frame's own box at scale 1 is what the fit divides by: an empty one is a failure.
    if (box1.right - box1.left == 0 || box1.bottom - box1.top == 0)
        return false;

    auto first = std::make_shared<Qh4::CEmbSubDesign>();
    auto frame = std::make_shared<Qh4::CEmbSubDesign>();
    if (!engine.FitFrameAroundDesign(&p, design, *frame, *first, margin, *stitchProperties, cutLine))
        return false;
    stitches = frame;
    // Without a cut line the two designs become one: stitches is merged into first, unused colours
    // are removed, and the result is copied back. Emptying first afterwards also keeps the
    // two-part return below from being taken.
    if (!cutLine && first->GetColourCount() > 0) {
        Qh4::StitchAlgorithms::MergeDesign(*first, *stitches, true);
        Qh4::StitchAlgorithms::DeleteUnusedColours(*first, nullptr);
        Qh4::StitchAlgorithms::Copy(*first, *stitches, true);
        first->ClearStitchesAndColours();
        first->ClearOtherData();
    }
    const RectI box2 = engine.GetCanBoundBox(false);

    if (auto* base = dynamic_cast<LetterLib::LLBaseTracker*>(p.tracker.get())) {
        // A tracker that already has these bounds is not initialised again.
        if (!(base->GetOriginalBounds() == box1))
            base->InitializeTrackerBounds(box1);
        float sx = 1, sy = 1;
        base->GetScale(&sx, &sy);
        const CommonTypes::PointF centre = GetRotatePoint();
        // The larger of the two ratios is used for both directions. If box1 is 100 wide and 50
        // high and box2 is 200 by 150, the ratios are 2 and 3, so s is 3.
        const float s = std::max(float(box2.bottom - box2.top) / float(box1.bottom - box1.top),
                                 float(box2.right - box2.left) / float(box1.right - box1.left));
        p.letterHeight = double(s / sy);
        p.letterWidth = double(s / sx);
        base->ScaleOperation(centre, s / sx, s / sy);
        base->ScaleOperationEnd();
        ResetRotationPoint(false);
    }

    const RectI b = Qh4::GetBounds(*stitches, Qh4::EGetBounds::Stitches);
    // The shift comes from the bounds of stitches but is applied to first as well, so the two
    // parts keep their position relative to each other. Afterwards the centre of box2 is passed to
    // Offset.
    const AffineTransform t{1, 0, 0, 1, -float((int64_t(b.left) + b.right) / 2), -float((int64_t(b.top) + b.bottom) / 2)};
    Transform(*stitches, t);
    Transform(*first, t);
    Offset(float((int64_t(box2.left) + box2.right) / 2), float((int64_t(box2.top) + box2.bottom) / 2), true);

    // Parts are handed out when both pointers are given and first has stitches. This returns
    // before MakeStitches, which would replace stitches with a new design.
    if (firstPart && secondPart && first->GetStitchCount() > 0) {
        *firstPart = first;
        *secondPart = stitches;
        return true;
    }
    // The tracker has been scaled above; with the flag cleared, MakeStitches takes it as it stands
    // instead of fitting it again.
    refitTracker = false;
    return MakeStitches();
}

// Measures the stitches before flips, rotation and translation, and is empty while there are none.
RectI CLettering::GetRealSizeDesignRectangle() { return StitchBounds(stitches); }

// Measures the stitches as placed, building a full temporary copy on each call. Unlike the
// rectangle above, this needs stitches to exist.
RectI CLettering::GetDisplayStitchesRectangle() { return StitchBounds(GetTemporaryFinishedDesign()); }

} // namespace QorSoftware::EmbroideryEditing

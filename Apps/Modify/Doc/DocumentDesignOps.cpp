// Operations on the active design and the design list as a whole: recolouring, moving
// and merging colour blocks, colour sort, swapping, moving and combining designs, the
// selection transform with its resize, centring, reversing, trims, morphing and pasting.
#include "Apps/Modify/Doc/Document.h"

#include "Apps/Modify/SharedData.h"
#include "Apps/Modify/Tools/Drawing/StitchDrawing.h"
#include "Apps/Modify/View/View.h"
#include "Qh4/Emb/MergeDesigns.h"
#include "Qh4/Emb/RecreationParams/EmbBeadParam.h"
#include "Qh4/Emb/SubDesignQueries.h"
#include "SkeinhubUI1/Core/DocumentBump.h"
#include "StEdCommon/Algorithms/GlobalMorphing.h"
#include "StEdCommon/Algorithms/StitchPositions.h"
#include "StEdCommon/Display/ColourVisibility.h"
#include "StEdCommon/ModifyDesign/ColourBlocks.h"
#include "StEdCommon/ModifyDesign/InsertDesign.h"
#include "StEdCommon/ModifyStitch/CleanUpStitches.h"
#include "StEdCommon/Selection/SelectionTransforms.h"
#include "StEdCommon/Selection/StitchSelection.h"

#include <cmath>
#include <limits>

namespace Modify {

using namespace QorPlatform;
using namespace QorSoftware;
using CommonTypes::PointI;
using CommonTypes::RectI;

namespace {

// A design without recreation parameters gives a null pointer, for which the cast yields null and
// the answer is false.
bool CarriesBeadParameters(const Qh4::IEmbSubDesign& d)
{
    return dynamic_cast<const Qh4::RecreationParams::CEmbBeadParam*>(d.GetRecreationParams().get()) != nullptr;
}

// An entry without a design counts 0 blocks, so a bounds check against this number refuses every
// index.
uint32_t ColourBlockCount(const std::shared_ptr<CModifyDesign>& entry)
{
    return entry && entry->HasSubDesign() ? entry->zudizoRuzodeDesign->subDesign->GetColourCount() : 0;
}

bool OrdinaryEntry(const std::shared_ptr<CModifyDesign>& entry)
{
    return EntryType(entry.get()) == int32_t(Qh4::EmbSubDesignType::Embroidery) && entry->zudizoRuzodeDesign;
}

// Half away from zero; nothing for what is no number or leaves 32 bits.
std::optional<int32_t> DesignOpsRounded(double v)
{
    if (!std::isfinite(v))
        return std::nullopt;
    // Gives 3 for 2.5 and -3 for -2.5, where a plain floor(v + 0.5) would give -2.
    const double r = v > 0 ? std::floor(v + 0.5) : -std::floor(0.5 - v);
    // Compared while still a double, because converting a value outside the 32-bit range is
    // undefined.
    if (r < double(std::numeric_limits<int32_t>::min()) || r > double(std::numeric_limits<int32_t>::max()))
        return std::nullopt;
    return int32_t(r);
}

// Rejects a matrix with a value that is not finite or with a zero determinant. A scale of 0 across
// and 1 down has determinant 0 and would press the design onto a line.
bool TransformIsUsable(const Maths::AffineTransform& m)
{
    for (float v : {m.m0, m.m1, m.m2, m.m3, m.m4, m.m5})
        if (!std::isfinite(v))
            return false;
    const double det = double(m.m0) * double(m.m3) - double(m.m1) * double(m.m2);
    return std::isfinite(det) && det != 0.0;
}

// Looks at the size of the factor and not its sign, so a mirroring factor of -1 counts as one. A
// factor of 1.000001 lies within the tolerance, 1.001 does not.
bool DiffersFromOne(float v)
{
    const double a = std::fabs(double(v));
    return std::fabs(a - 1.0) > 1e-5 * std::max(1.0, a);
}

} // namespace

// ---- colour blocks

void Document::adjustColourAtColourIndex(int32_t index, const Qh4::CEmbThread& thread, const std::string& undoName)
{
    auto entry = EligibleActiveEntry();
    // The sign is tested before the conversion to unsigned, which would turn -1 into a very large
    // index. A refused index returns before the checkpoint and leaves no undo step.
    if (!entry || index < 0 || uint32_t(index) >= ColourBlockCount(entry))
        return;
    entry->IncrementDesignDrawState();
    checkpointWithActionName(undoName);
    entry->zudizoRuzodeDesign->subDesign->SetColour(uint32_t(index), thread);
    ObjC::BumpForDocumentChange(kChangedThreadColours, shared_from_this(), this);
    RedrawMainView();
}

// Calls the block twice. The first call, with true, must change nothing and only say whether the
// operation applies; the second does the work. The checkpoint lies between them, so a refused
// operation adds no undo step and the step is made before the first change.
bool Document::performWholeColourOperationWithBlock(const WholeColourBlock& block, const std::string& undoName)
{
    auto entry = ActiveEntry();
    if (!entry || !block)
        return false;
    entry->IncrementDesignDrawState();
    if (!block(entry, true))
        return false;
    checkpointWithActionName(undoName);
    block(entry, false);
    PostOp(entry);
    RedrawMainView();
    return true;
}

bool Document::moveColourDown(int32_t index)
{
    return performWholeColourOperationWithBlock(
        [index](const std::shared_ptr<CModifyDesign>& e, bool test) {
            // With three blocks, 0 and 1 can move down and 2 cannot. The sum is made in 64 bits
            // because INT32_MAX + 1 would overflow.
            if (test)
                return index >= 0 && int64_t(index) + 1 < int64_t(ColourBlockCount(e));
            if (!OrdinaryEntry(e))
                return false;
            StitchEditing::MoveColourDown(*e->zudizoRuzodeDesign, uint32_t(index));
            return true;
        },
        kUndoMoveColourDown);
}

namespace {
// Moving block i up and merging it into the block above need the same blocks.
bool ColourBlockUpward(Document& doc, int32_t index, void (*operation)(StitchEditing::CZudizoRuzodeDesign&, uint32_t),
                       const char* undoName)
{
    return doc.performWholeColourOperationWithBlock(
        [index, operation](const std::shared_ptr<CModifyDesign>& e, bool test) {
            // Block 0 has nothing above it, so the lowest index accepted is 1.
            if (test)
                return index > 0 && e->HasSubDesign() && uint32_t(index) < ColourBlockCount(e);
            if (!OrdinaryEntry(e))
                return false;
            operation(*e->zudizoRuzodeDesign, uint32_t(index));
            return true;
        },
        undoName);
}
} // namespace

bool Document::moveColourUp(int32_t index)
{
    return ColourBlockUpward(*this, index, StitchEditing::MoveColourUp, kUndoMoveColourUp);
}

bool Document::mergeColourToAbove(int32_t index)
{
    return ColourBlockUpward(*this, index, StitchEditing::MergeColourIntoPreviousColour, kUndoMergeColourToAbove);
}

// The common frame for edits that always apply to the eligible active design: checkpoint, change,
// PostOp, bump and redraw. The change has no means of refusing, so the undo step is made even if
// it finds nothing to do. Flags of 0 send no bump from here.
void Document::editEligibleActiveDesign(const char* undoName, uint32_t bumpFlags,
                                        const std::function<void(StitchEditing::CZudizoRuzodeDesign&)>& change)
{
    auto entry = EligibleActiveEntry();
    if (!entry)
        return;
    entry->IncrementDesignDrawState();
    checkpointWithActionName(undoName);
    change(*entry->zudizoRuzodeDesign);
    PostOp(entry);
    if (bumpFlags != 0)
        ObjC::BumpForDocumentChange(bumpFlags, shared_from_this(), this);
    RedrawMainView();
}

void Document::colorSort() { editEligibleActiveDesign(kUndoColorSort, kChangedDesignList, StitchEditing::ColorSortDesign); }

// Makes no checkpoint, so showing everything adds no undo step. The colours are switched on first
// because the draw range is then derived from the visible ones, and the sliders from the draw
// range.
void Document::mdfyActnDisplayAll()
{
    auto entry = EligibleActiveEntry();
    if (!entry)
        return;
    entry->IncrementDesignDrawState();
    auto& design = *entry->zudizoRuzodeDesign;
    StitchEditing::SetAllColoursVisible(design);
    StitchEditing::SetDrawRangesToContainVisibleColours(design);
    const auto clampInt = [](uint64_t v) { return int32_t(std::min<uint64_t>(v, uint64_t(INT32_MAX))); };
    setSlidersWithLo(clampInt(uint64_t(design.drawRange.first) + 1), clampInt(uint64_t(design.drawRange.second) + 1),
                     m_sliderRange);
    ObjC::BumpForDocumentChange(kChangedColourVisibility | kChangedVisibleRange, shared_from_this(), this);
    RedrawMainView();
}

// ---- the design list

bool Document::swapDesignsWithIndex(int32_t a, int32_t b, const std::string& undoName)
{
    const int64_t n = int64_t(m_designList.designs.size());
    if (a < 0 || a >= n || b < 0 || b >= n)
        return false;
    checkpointWithActionName(undoName);
    std::swap(m_designList.designs[size_t(a)], m_designList.designs[size_t(b)]);
    ObjC::BumpForDocumentChange(kChangedDesignList, shared_from_this(), this);
    RedrawMainView();
    return true;
}

bool Document::moveDesignDown(int32_t index)
{
    // The limit is tested first because index + 1 would overflow. A negative index, or the last
    // one, is refused by the swap itself before it makes a checkpoint.
    if (index == INT32_MAX || !swapDesignsWithIndex(index, index + 1, kUndoMoveDesignDown))
        return false;
    setActiveDesign(uint32_t(index + 1));
    return true;
}

bool Document::moveDesignUp(int32_t index)
{
    // The guard against INT32_MIN does for index - 1 what the one in moveDesignDown does for index
    // + 1.
    if (index == INT32_MIN || !swapDesignsWithIndex(index, index - 1, kUndoMoveDesignUp))
        return false;
    setActiveDesign(uint32_t(index - 1));
    return true;
}

bool Document::mergeDesignToAbove(int32_t index)
{
    auto& designs = m_designList.designs;
    if (index <= 0 || int64_t(index) >= int64_t(designs.size()))
        return false;
    // These are shared pointers of their own, so the lower design stays alive after its entry is
    // erased and can still be combined into the upper one.
    const auto lower = designs[size_t(index)];
    const auto upper = designs[size_t(index) - 1];
    if (!OrdinaryEntry(lower) || !OrdinaryEntry(upper))
        return false;
    checkpointWithActionName(kUndoCombineWithPrevious);
    designs.erase(designs.begin() + index);
    StEdAlgorithms::CombineDesign(*upper->zudizoRuzodeDesign, *lower->zudizoRuzodeDesign->subDesign, false);
    PostOp(upper);
    // Merging design 2 into design 1 makes 1 active. Had the index stayed at 2, it could lie past
    // the end of the shortened list.
    m_designList.activeDesign = uint32_t(index - 1);
    m_designList.IncrementDesignDrawState();
    ObjC::BumpForDocumentChange(kChangedSelection | kChangedDesignList, shared_from_this(), this);
    RedrawMainView();
    return true;
}

// ---- transforms

void Document::finishBoundsRect(const RectI& r)
{
    // An inverted rectangle has no area to mark. One of zero width or height passes and is still
    // redrawn with its margin.
    if (r.right < r.left || r.bottom < r.top)
        return;
    auto view = mainView();
    if (!view)
        return;
    const double m = SizeOfBiggestDrawThing(cpViewScale());
    // The sides are subtracted in 64 bits, since corners far apart on either side of zero can
    // differ by more than 32 bits hold.
    const Foundation::Rect device = rectToDeviceCoordinates(
        {double(r.left), double(r.top), double(int64_t(r.right) - r.left), double(int64_t(r.bottom) - r.top)});
    view->SetNeedsDisplayInRect(
        {device.origin.x - m, device.origin.y - m, device.size.width + 2 * m, device.size.height + 2 * m});
}

// Transforms the selection, or the visible stitches when nothing is selected, and marks the old
// and new places for redrawing. A missing matrix becomes all zeros, which the check below turns
// away before an undo step is made.
void Document::applyTransformToVisibleOrSelected(const Maths::AffineTransform* holder,
                                                 const std::optional<std::string>& undoName)
{
    const Maths::AffineTransform m = holder ? *holder : Maths::AffineTransform{0, 0, 0, 0, 0, 0};
    // Not finite or folded onto a line: every stitch would collapse, so nothing happens.
    if (!TransformIsUsable(m))
        return;
    // The stitch-aware resize needs its mode on, no rotation or skew, and both factors away from
    // one. Stretching in one direction only, or mirroring without a change of size, goes through
    // TransformSelection.
    const bool resize = m_resizeMode && m.m1 == 0 && m.m2 == 0 && DiffersFromOne(m.m3) && DiffersFromOne(m.m0);
    auto entry = EligibleActiveEntry();
    if (!entry)
        return;
    auto& design = *entry->zudizoRuzodeDesign;
    entry->IncrementDesignDrawState();
    if (undoName)
        checkpointWithActionName(*undoName);
    // Both operations below work on the selection, so without one the visible stitches are
    // selected for the time being and released again at the end.
    const bool had = StitchEditing::HasSelection(design);
    if (!had)
        StitchEditing::SelectAllVisibleStitches(design);
    const RectI before = StitchEditing::GetSelectionRectangle(design);
    if (resize) {
        const auto mapped = [&m](int32_t x, int32_t y) -> std::optional<PointI> {
            const float fx = m.m0 * float(x) + m.m2 * float(y) + m.m4;
            const float fy = m.m1 * float(x) + m.m3 * float(y) + m.m5;
            const auto rx = DesignOpsRounded(fx), ry = DesignOpsRounded(fy);
            if (!rx || !ry)
                return std::nullopt;
            return PointI{*rx, *ry};
        };
        std::optional<PointI> anchor;
        for (const PointI corner : {PointI{before.left, before.top}, PointI{before.right, before.top},
                                    PointI{before.left, before.bottom}, PointI{before.right, before.bottom}}) {
            // Looks for the corner that the scale leaves in place. For a rectangle from 0 to 100
            // doubled about its top left, corner (0, 0) maps to itself and becomes the anchor.
            if (mapped(corner.x, corner.y) == std::optional<PointI>(corner)) {
                anchor = corner;
                break;
            }
        }
        // No corner stays: the point the scale leaves fixed (a scale about the centre
        // keeps the centre), not the hoop centre, where the stitches would jump to.
        if (!anchor) {
            // Solves x = m0 * x + m4 for the fixed point: doubling with m4 at -50 gives -50 / (1 -
            // 2) = 50. The divisor cannot be zero, because a resize requires factors that differ
            // from one.
            const auto fx = DesignOpsRounded(double(m.m4) / (1.0 - double(m.m0)));
            const auto fy = DesignOpsRounded(double(m.m5) / (1.0 - double(m.m3)));
            anchor = fx && fy ? PointI{*fx, *fy} : PointI{0, 0};
        }
        const ResizeParameters p = SharedData::configureSettings().resizeParameters();
        StitchEditing::ResizeSelection(design, m.m0, m.m3, *anchor, p.fillSensitivity, p.singleLength, p.maxSatinLength,
                                       p.maxFillLength, p.densityChange);
    } else {
        StitchEditing::TransformSelection(design, m);
    }
    // Taken before a temporary selection is cleared, as afterwards there would be no selected
    // stitches left to measure.
    const RectI after = StitchEditing::GetSelectionRectangle(design);
    if (!had)
        StitchEditing::ClearSelection(design);
    PostOp(entry);
    // The first call covers where the stitches were, so that none of the old drawing remains, and
    // the second where they are now.
    finishBoundsRect(before);
    finishBoundsRect(after);
}

void Document::centerVisibleInHoop() { editEligibleActiveDesign(kUndoCenterInHoop, 0, StitchEditing::CenterDesign); }

void Document::reverseSelectedStitchesWithUndoString(const std::optional<std::string>& undoName)
{
    auto entry = EligibleActiveEntry();
    if (!entry)
        return;
    auto& design = *entry->zudizoRuzodeDesign;
    entry->IncrementDesignDrawState();
    if (undoName)
        checkpointWithActionName(*undoName);
    // Remembers whether the selection is made here, so that one the user already had is kept
    // afterwards.
    const bool selectedHere = !StitchEditing::HasSelection(design);
    if (selectedHere)
        selectUsingRect({-1048576, -1048576, 2097152, 2097152}, kSelectReplace);
    // The destructor runs however the function is left, including by an exception, and after the
    // bump and redraw below. That way a selection made only for the reversal does not outlast it.
    struct ClearAfter {
        Document* doc;
        bool on;
        ~ClearAfter()
        {
            if (on)
                doc->selectUsingRect({-1048576, -1048576, 0, 0}, kSelectReplace);
        }
    } clear{this, selectedHere};
    StitchEditing::ReverseSelectedStitches(design);
    ObjC::BumpForDocumentChange(kChangedStitches, shared_from_this(), this);
    RedrawMainView();
}

void Document::removeAllTrimsInVisible() { editEligibleActiveDesign(kUndoRemoveAllTrims, kChangedStitches, StitchEditing::RemoveAllTrims); }

// Works on the entry it is given, which need not be the active one. It returns the number reported
// by AutoAddTrimInDesign, and 0, without an undo step, for an entry that is not ordinary
// embroidery.
int32_t Document::autoAddTrimInDesign(const std::shared_ptr<CModifyDesign>& entry,
                                      const std::optional<std::string>& undoName)
{
    if (!OrdinaryEntry(entry))
        return 0;
    if (undoName)
        checkpointWithActionName(*undoName);
    entry->IncrementDesignDrawState();
    const int32_t n = StitchEditing::AutoAddTrimInDesign(*entry->zudizoRuzodeDesign);
    PostOp(entry);
    RedrawMainView();
    return n;
}

int32_t Document::autoAddTrimWithUndoString(const std::optional<std::string>& undoName)
{
    return autoAddTrimInDesign(ActiveEntry(), undoName);
}

// ---- morphing

void Document::performMorphingOperationWithUndoText(
    const std::string& undoName, const std::function<void(StitchEditing::CZudizoRuzodeDesign&)>& block)
{
    performWholeColourOperationWithBlock(
        [&block](const std::shared_ptr<CModifyDesign>& e, bool test) {
            // In the test call this check is the whole answer, so an entry of another type gets no
            // undo step. The block may be captured by reference because both calls happen before
            // this function returns.
            if (!OrdinaryEntry(e))
                return false;
            if (!test && block)
                block(*e->zudizoRuzodeDesign);
            return true;
        },
        undoName);
}

void Document::morphingPinchWithPercentage(int32_t p)
{
    performMorphingOperationWithUndoText("Pinch Morphing", [p](auto& d) { StEdAlgorithms::MorphingPinch(d, p); });
}
void Document::morphingRippleWithPercentage(int32_t p, int32_t f)
{
    performMorphingOperationWithUndoText("Ripple Morphing", [p, f](auto& d) { StEdAlgorithms::MorphingRipple(d, p, f); });
}
void Document::morphingSkewHorizWithPercentage(int32_t p)
{
    performMorphingOperationWithUndoText("Skew Horizontal Morphing",
                                         [p](auto& d) { StEdAlgorithms::MorphingSkewHoriz(d, p); });
}
void Document::morphingSkewVertWithPercentage(int32_t p)
{
    performMorphingOperationWithUndoText("Skew Vertical Morphing", [p](auto& d) { StEdAlgorithms::MorphingSkewVert(d, p); });
}
void Document::morphingSpherizeWithPercentage(int32_t p)
{
    performMorphingOperationWithUndoText("Spherize Morphing", [p](auto& d) { StEdAlgorithms::MorphingSpherize(d, p); });
}
void Document::morphingTwirlWithPercentage(int32_t p)
{
    performMorphingOperationWithUndoText("Twirl Morphing", [p](auto& d) { StEdAlgorithms::MorphingTwirl(d, p); });
}
void Document::morphingWaveHorizWithPercentage(int32_t p, int32_t f)
{
    performMorphingOperationWithUndoText("Wave Horizontal Morphing",
                                         [p, f](auto& d) { StEdAlgorithms::MorphingWaveHoriz(d, p, f); });
}
void Document::morphingWaveVertWithPercentage(int32_t p, int32_t f)
{
    performMorphingOperationWithUndoText("Wave Vertical Morphing",
                                         [p, f](auto& d) { StEdAlgorithms::MorphingWaveVert(d, p, f); });
}

// ---- pasting

void Document::pasteDesigns(const std::vector<std::shared_ptr<Qh4::IEmbSubDesign>>& designs, const PointI& offset,
                            const std::string& undoName)
{
    if (designs.empty())
        return;
    checkpointWithActionName(undoName);
    // The designs are merged among themselves before any goes into the document, and the loop
    // handles whatever number of designs comes out.
    const auto merged =
        Qh4::StitchAlgorithms::MergeMultipleDesigns(designs, true, true, Qh4::StitchAlgorithms::AlignmentBehaviour(0));
    for (const auto& d : merged) {
        if (!d)
            continue;
        // The matrix is a plain shift by the offset; an ordinary paste with 0, 0 leaves the
        // coordinates untouched.
        if (offset.x != 0 || offset.y != 0)
            Qh4::StitchAlgorithms::Transform(*d, {1, 0, 0, 1, float(offset.x), float(offset.y)});
        // Asked again for each design, since adding an entry below changes the list.
        auto entry = EligibleActiveEntry();
        // A design with bead parameters never joins another design's stitches. It becomes an entry
        // of its own, as does any design when there is no eligible active entry to take it.
        if (entry && !CarriesBeadParameters(*d)) {
            entry->IncrementDesignDrawState();
            auto& design = *entry->zudizoRuzodeDesign;
            StitchEditing::ClearSelection(design);
            // New stitches go in by the last visible one and not at the end of the design, so a
            // shortened draw range decides where they land. The place is looked up anew each time,
            // as the previous insertion has changed the design.
            const uint32_t at = StEdAlgorithms::GetLastVisibleStitchIndex(design);
            StEdAlgorithms::InsertDesignAtIndex(design, d.get(), at);
            PostOp(entry);
        } else {
            if (entry)
                entry->IncrementDesignDrawState();
            m_designList.addDesign(d->Clone(), false);
        }
    }
    // The branch that adds an entry has no PostOp of its own, so the entry that is active after
    // the loop gets one here.
    if (auto active = ActiveEntry())
        PostOp(active);
    RedrawMainView();
}

} // namespace Modify

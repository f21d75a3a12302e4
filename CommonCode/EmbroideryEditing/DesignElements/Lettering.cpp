/*
 * Implements a lettering element, which joins text settings, an envelope tracker and the stitches
 * made from them. Moves, turns and scales are passed to the tracker in letterParameters, found by
 * a dynamic cast so that a missing or unsuitable one is passed over. The picture is a cache:
 * changes of shape or place drop cachedBitmap, Draw builds it again through GenerateBitmap, and
 * UpdateElement also remakes the stitches. While a plain rectangle is dragged, preTransform and
 * postTransform carry the change, and EndScaleOp has to follow to store the scale and clear both.
 */
#include "EmbroideryEditing/DesignElements/Lettering.h"

#include "CanFileManager/MyObject.h"
#include "CanFileManager/ObjectTypes.h"
#include "EmbroideryEditing/DesignElements/ElementDrawing.h"
#include "EmbroideryEditing/DesignElements/LetterTrackers.h"
#include "Maths/AffineTransformOps.h"
#include "Maths/PolygonMeasures.h"
#include "Maths/Rounding.h"
#include "Qh4/Emb/SubDesignQueries.h"

#include <climits>
#include <cmath>
#include <cstdint>
#include <cwctype>

namespace QorSoftware::EmbroideryEditing {

using CommonTypes::PointF;
using CommonTypes::RectI;
using Maths::AffineTransform;

// Builds a picture with one thread replaced by its highlight and leaves it in the cache, so the
// highlight lasts until something drops that picture. A negative index is refused with nothing
// changed.
template <>
bool TDesignColourHighlightImpl<CLettering>::DesignColourHighLightOn(IDrawContext& context, int colourIndex)
{
    auto& self = static_cast<CLettering&>(*this);
    if (colourIndex < 0)
        return false;
    // The picture shows the highlight; the element's own colours stay as they were.
    const auto overrides = self.colourOverrides;
    // GetColour returns an existing override first, so the highlight is derived from the colour
    // the user sees now. GenerateBitmap reads the overrides, which is why the entry must be in
    // place before that call and may be taken back right after it.
    self.colourOverrides[uint64_t(colourIndex)] = HighlightThread(self.GetColour(unsigned(colourIndex)));
    self.GenerateBitmap(context);
    self.colourOverrides = overrides;
    highlightOn = true;
    return true;
}

template <>
bool TDesignColourHighlightImpl<CLettering>::DesignColourHighLightOff()
{
    // Restoring the overrides did not touch the cached picture, so it has to be dropped here; the
    // next Draw then makes one in the element's own colours.
    static_cast<CLettering&>(*this).UpdateElement();
    highlightOn = false;
    return true;
}

namespace {

// The degrees of a rotation matrix as a lettering reports them: [0, 359].
double RotationDegrees(const AffineTransform& r)
{
    // The arc tangent gives -180 to 180 degrees, and negative results are moved up by a full turn:
    // m0 = 0 with m1 = -1 gives -90 and is reported as 270.
    double degrees = std::atan2(r.m1, r.m0) / double(0.017453292f);
    if (degrees < 0)
        degrees += 360;
    // Everything above 359 becomes 0, so a caller that rounds the result can never get 360; 359.6
    // gives 0.
    if (degrees > 359)
        degrees = 0;
    return degrees;
}

// Halves away from zero; NaN gives 0 and values beyond the int32 range its ends.
int32_t RoundHalfAway(double v)
{
    // NaN fails both range tests below and would reach the integer conversion, which is undefined
    // for it.
    if (std::isnan(v))
        return 0;
    if (v >= 2147483647.0)
        return INT32_MAX;
    if (v <= -2147483647.0)
        return INT32_MIN;
    // The conversion cuts towards zero, so a negative value is rounded as a positive one and
    // negated: -2.5 becomes -(3) = -3, just as 2.5 becomes 3.
    return v > 0 ? int32_t(v + 0.5) : -int32_t(0.5 - v);
}

LetterLib::LLBaseTracker* BaseOf(const std::shared_ptr<LetterLib::IBaseTracker>& tracker)
{
    // A dynamic cast of a null pointer gives null, so an empty tracker and one of another class
    // look the same to the callers, which need only one test.
    return dynamic_cast<LetterLib::LLBaseTracker*>(tracker.get());
}

LetterLib::LLRotateTracker* RotateOf(const std::shared_ptr<LetterLib::IBaseTracker>& tracker)
{
    return dynamic_cast<LetterLib::LLRotateTracker*>(tracker.get());
}

// Circle and wavy-line envelopes turn their own points; the others their rotation.
bool RotateTracker(const std::shared_ptr<LetterLib::IBaseTracker>& tracker, float radians, const PointF* pivot)
{
    // The two classes that turn their own points are tried before the general rotation tracker.
    // The result is false when nothing could be turned; the pivot may be null.
    if (auto* circle = dynamic_cast<CCircleTracker*>(tracker.get()))
        return circle->CalculateRotation(radians, pivot);
    if (auto* wavy = dynamic_cast<CWavyLineTracker*>(tracker.get()))
        return wavy->CalculateRotation(radians, pivot);
    if (auto* rotate = RotateOf(tracker))
        return rotate->CalculateRotation(radians, pivot);
    return false;
}

// Tool and LetterLib anchor numbers, the same pairs both ways; tools 44 to 63 are
// LetterLib 15 to 34.
constexpr std::pair<uint32_t, uint32_t> kAnchorPairs[] = {
    {1, 2},   {2, 11},  {3, 12},  {4, 9},   {5, 10},  {6, 43},  {28, 3},  {29, 4},  {30, 5},  {31, 6},  {32, 8},
    {33, 7},  {34, 13}, {35, 14}, {36, 37}, {37, 39}, {38, 40}, {39, 41}, {41, 38}, {42, 35}, {43, 36}, {64, 42},
};
// These two numbers are also in the table, but they are handled apart because they carry an extra
// value that a table match would lose.
constexpr uint32_t kToolPointHandle = 64;
constexpr uint32_t kLetterLibPointHandle = 42;

std::wstring Trimmed(const std::wstring& text)
{
    // Text made up only of white space moves first up to last, and the result is an empty string.
    std::size_t first = 0, last = text.size();
    while (first < last && std::iswspace(wint_t(text[first])))
        ++first;
    while (last > first && std::iswspace(wint_t(text[last - 1])))
        --last;
    return text.substr(first, last - first);
}

} // namespace

ExtendedEnum ConvertAnchor(ExtendedEnum tool)
{
    const uint32_t v = tool.Value();
    // This test has to come before the table search, which also knows the number 64 but would
    // return it without the extra value.
    if (v == kToolPointHandle)
        return ExtendedEnum(kLetterLibPointHandle, tool.Extra());
    // The run is shifted by a constant 29, so tool 44 becomes 15 and tool 63 becomes 34.
    if (v >= 44 && v <= 63)
        return ExtendedEnum(v - 29);
    for (const auto& [t, l] : kAnchorPairs)
        if (t == v)
            return ExtendedEnum(l);
    // An unknown tool number becomes anchor 1. That anchor has no tool number of its own, so
    // converting it back gives 0 and not the number it came from.
    return ExtendedEnum(LetterLib::eLLAnchor_(1));
}

// The inverse of ConvertAnchor for the numbers both sides know: 15 becomes 44, and 42 becomes 64
// with its extra value kept. Anything else gives 0.
ExtendedEnum ConvertAnchorToTool(ExtendedEnum anchor)
{
    const uint32_t v = anchor.Value();
    if (v == kLetterLibPointHandle)
        return ExtendedEnum(kToolPointHandle, anchor.Extra());
    if (v >= 15 && v <= 34)
        return ExtendedEnum(v + 29);
    for (const auto& [t, l] : kAnchorPairs)
        if (l == v)
            return ExtendedEnum(t);
    return ExtendedEnum(0u);
}

CLettering::CLettering()
    : uniqueId(GenerateUniqueID()),
      fontDbTracker(theFontDbTracker(nullptr)),
      stitches(std::make_shared<Qh4::CEmbSubDesign>()),
      stitchProperties(std::make_unique<ShapeListObjects::CShapeList>()),
      letterParameters(std::make_unique<LetterLib::LetterParameters>())
{
    // These are the settings of a new lettering before any properties are applied.
    // GetLetterProperties reports the size times ten, so 25 here reads as 250 there.
    LetterLib::LetterParameters& p = *letterParameters;
    p.connection = 0;
    p.letterGap = 10;
    p.shapeKind = LetterLib::kShapeStraightLine;
    p.letterSize = 25;
    p.alignment = LetterLib::kAlignCentre;
}

CLettering::~CLettering() = default;

// Copies the settings one by one, so a new field that a clone should keep must be added here. The
// cached picture is not among them; a clone can make its own when it is drawn.
std::unique_ptr<IBaseElement> CLettering::Clone(bool deep) const
{
    auto copy = CreateElement();
    copy->trackerKind = trackerKind;
    copy->postTransform = postTransform;
    copy->preTransform = preTransform;
    *copy->letterParameters = *letterParameters;
    // The assignment above copied the pointer to the source's tracker. Without this separate
    // tracker, moving the clone would move the original too.
    copy->letterParameters->tracker = Trackers::copyTracker(letterParameters->tracker);
    // The clone takes the tracker as it stands, even when the source still has a refit pending.
    copy->refitTracker = false;
    copy->groupId = groupId;
    copy->shapeType = shapeType;
    copy->selected = selected;
    copy->enabled = enabled;
    copy->resourceUUID = resourceUUID;
    copy->flipLeftRight = flipLeftRight;
    copy->flipTopBottom = flipTopBottom;
    copy->envelope = envelope;
    copy->inHoop = inHoop;
    copy->SetHoopSide(GetHoopSide());
    copy->designNumber = designNumber;
    copy->colourOverrides = colourOverrides;
    copy->designNotes = designNotes;
    copy->designSettings = designSettings;
    copy->rotationPointMoved = rotationPointMoved;
    copy->colourSort = colourSort;
    copy->fontFilePath = fontFilePath;
    copy->styleNames = styleNames;
    stitchProperties->CloneTo(*copy->stitchProperties, ShapeListObjects::CShapeList::ECloneToMode::ObjectsOnly);
    // A deep clone gets its own stitches. A shallow one points to the same stitch object, so a
    // change made in place there shows in both elements.
    if (deep) {
        auto own = std::make_shared<Qh4::CEmbSubDesign>();
        Qh4::StitchAlgorithms::Copy(*stitches, *own, true);
        copy->stitches = own;
    } else {
        copy->stitches = stitches;
    }
    return copy;
}

AffineTransform CLettering::GetTransform() const
{
    // The pre-transform first, then the envelope's placement, then the post-transform.
    AffineTransform t = preTransform;
    // Maths::Concat applies its second argument first, so the order of the arguments matters:
    // swapped, the drag scale would act on letters already placed and would shift them. Without a
    // tracker only the two drag transforms remain.
    if (auto* base = BaseOf(letterParameters->tracker))
        t = Maths::Concat(base->GetTransform(), t);
    return Maths::Concat(postTransform, t);
}

optional<RectI> CLettering::GetTrackerRectangleForAlignment()
{
    const AffineTransform t = GetTransform();
    const auto tracker = letterParameters->tracker;
    // Only a block envelope has points on its top and bottom sides to align by; other kinds give
    // an empty result.
    const auto* block = dynamic_cast<const LetterLib::LLBlockTracker*>(tracker.get());
    if (block == nullptr)
        return {};
    std::vector<CommonTypes::PointI> points;
    // Each point is put through the full transform and rounded before the box is taken. With a
    // scale of 2 and a shift of 10, x = 3 becomes 16.
    for (const auto side : {LetterLib::EBlockSide::top, LetterLib::EBlockSide::bottom})
        for (const CommonTypes::PointI p : block->PointsOnSide(side))
            points.push_back(CommonTypes::PointI{
                Maths::RoundHalfAwayFromZero(double(t.m0 * float(p.x) + t.m2 * float(p.y) + t.m4)),
                Maths::RoundHalfAwayFromZero(double(t.m1 * float(p.x) + t.m3 * float(p.y) + t.m5))});
    // With no points there is nothing to bound, and the caller gets an empty result in place of a
    // rectangle.
    if (points.empty())
        return {};
    return Maths::GetBoundingRectangle(points.data(), int(points.size()));
}

AffineTransform CLettering::GetTranslate() const
{
    if (auto* base = BaseOf(letterParameters->tracker))
        return base->GetTranslate();
    return {};
}

// Selecting and deselecting both enable the element, and both put the rotation centre back unless
// the user has moved it.
void CLettering::SetSelected(bool value)
{
    selected = value;
    enabled = true;
    ResetRotationPoint(false);
}

bool CLettering::GenerateBitmap(IDrawContext& context)
{
    auto copy = std::make_shared<Qh4::CEmbSubDesign>();
    // Flips and colour overrides are applied to a copy, so the stored stitches, which a shallow
    // clone may share, stay unchanged.
    Qh4::StitchAlgorithms::Copy(*stitches, *copy, true);
    FlipStitches(*copy);
    // Overrides are kept by colour index, and one past the last colour of the present stitches is
    // skipped without being erased.
    for (const auto& [index, thread] : colourOverrides)
        if (index < copy->GetColourCount())
            copy->SetColour(std::size_t(index), thread);
    // The transform is the identity because Draw applies GetTransform when it places the picture;
    // passing it here as well would apply it twice.
    cachedBitmap = context.GenerateDesignBitmap(*copy, float(RotationDegrees(GetRotate())), AffineTransform{});
    return cachedBitmap != nullptr;
}

bool CLettering::Draw(IDrawContext& context)
{
    // A failed build leaves the cache empty, so the next Draw tries again; the result is true
    // either way.
    if (!cachedBitmap)
        GenerateBitmap(context);
    if (cachedBitmap)
        context.DrawDesignBitmap(GetTransform(), *cachedBitmap);
    return true;
}

void CLettering::DrawOverViewDesign(IDrawContext& context)
{
    // The overview uses a picture that already exists and does not build one.
    if (cachedBitmap)
        context.DrawDesignBitmap(GetTransform(), *cachedBitmap);
}

void CLettering::DrawTracker(IDrawContext& context, float zoom)
{
    // The local pointer keeps the tracker alive during the call. A tracker that does not implement
    // IDrawTracker is left undrawn.
    const auto tracker = letterParameters->tracker;
    if (auto* drawer = dynamic_cast<IDrawTracker*>(tracker.get()))
        drawer->DrawTracker(context, zoom, IsInHoop() == InHoop, IsEnabled());
}

void CLettering::DrawRotateTracker(IDrawContext& context, float zoom)
{
    const auto tracker = letterParameters->tracker;
    if (auto* drawer = dynamic_cast<IDrawTracker*>(tracker.get()))
        drawer->DrawRotateTracker(context, zoom);
}

// Use this after a change to what the stitches are made from; where only the picture is out of
// date, dropping cachedBitmap is enough.
void CLettering::UpdateElement()
{
    cachedBitmap.reset();
    MakeStitches();
}

BaseElementDrawFunction CLettering::MakeDrawDesignFn(IDrawContext& context)
{
    // The callback builds the picture when one is needed and gives null on failure. Locking
    // weak_from_this yields an empty pointer for an element that no shared pointer owns, where
    // shared_from_this would throw.
    return MakeCachedImageDrawFn(
        *this, cachedBitmap.get(),
        [&]() -> const ICachedImage* { return GenerateBitmap(context) ? cachedBitmap.get() : nullptr; },
        weak_from_this().lock(), context.WantsSelfContainedDrawings());
}

ExtendedEnum CLettering::GetTrackerPoints(CommonTypes::PointI point, float zoom, bool testHandles)
{
    const auto tracker = letterParameters->tracker;
    // Handles can be hit only while the lettering is selected; otherwise the test goes straight to
    // the stitch rectangle.
    if (auto* base = BaseOf(tracker); base && selected) {
        const ExtendedEnum a = base->GetTrackerControlPoint(point, zoom, testHandles);
        if (a.Value() != 0)
            return ConvertAnchorToTool(a);
    }
    const RectI r = GetDisplayStitchesRectangle();
    // The left and top edges belong to the rectangle, the right and bottom ones do not: for 0 to
    // 100, x = 0 is inside and x = 100 is outside. A hit on the body gives 1, a miss 0.
    const bool inside = r.left <= point.x && point.x < r.right && r.top <= point.y && point.y < r.bottom;
    return ExtendedEnum(inside ? 1u : 0u);
}

CommonTypes::PointI CLettering::GetHitPoint(ExtendedEnum handle)
{
    if (auto* base = BaseOf(letterParameters->tracker))
        return base->GetHitPoint(ConvertAnchor(handle));
    return {};
}

ExtendedEnum CLettering::AdjustTrackerForCursorDisplay(ExtendedEnum handle, bool a, bool b)
{
    const auto tracker = letterParameters->tracker;
    // Only a block envelope changes the handle for the cursor; for other trackers the number comes
    // back as it was given.
    auto* block = dynamic_cast<LetterLib::LLBlockTracker*>(tracker.get());
    if (block == nullptr)
        return handle;
    const ExtendedEnum adjusted = block->AdjustTrackerForCursorDisplay(ConvertAnchor(handle), a, b);
    // The LetterLib numbers that have a tool partner run from 2 to 43 without a gap; anything
    // outside that range means no handle.
    if (adjusted.Value() < 2 || adjusted.Value() > 43)
        return ExtendedEnum(0u);
    return ConvertAnchorToTool(adjusted);
}

RectI CLettering::GetUnderlyingDesignRectangle()
{
    if (auto* base = BaseOf(letterParameters->tracker))
        return base->GetOriginalBounds();
    return {};
}


uint32_t CLettering::GetNbOfApplique()
{
    uint32_t count = 0;
    // Empty entries and entries without an object are passed over before the type is read, because
    // reading it dereferences the object.
    for (const auto& entry : stitchProperties->entries())
        if (entry && entry->object &&
            ShapeListObjects::ObjectType(*entry->object, ShapeListObjects::EObjectType::SubType) ==
                ShapeListObjects::ObjectTypes::AppliqueDrawing)
            ++count;
    return count;
}

AffineTransform CLettering::GetRotate() const
{
    if (auto* rotate = RotateOf(letterParameters->tracker))
        return rotate->GetRotate();
    return {};
}

PointF CLettering::GetRotatePoint()
{
    if (auto* rotate = RotateOf(letterParameters->tracker))
        return rotate->GetRotatePoint();
    // Outside every design.
    return PointF{1000001, 1000001};
}

// Turns by an angle in radians relative to the present position, whereas SetRotateAngle turns to
// an absolute one.
bool CLettering::CalculateRotation(float angle, PointF* pivot)
{
    cachedBitmap.reset();
    return RotateTracker(letterParameters->tracker, angle, pivot);
}

void CLettering::SetRotateAngle(float angle, PointF* pivot)
{
    const AffineTransform r = GetRotate();
    // The tracker only knows relative turns, so the present angle is subtracted: going to 90
    // degrees from 30 turns it by 60, all in radians.
    RotateTracker(letterParameters->tracker, angle - std::atan2(r.m1, r.m0), pivot);
    cachedBitmap.reset();
}

void CLettering::ResetRotationPoint(bool force)
{
    // A centre the user has placed survives moves, scaling and selection, which all call this
    // without force; only a forced reset gives it up.
    if (rotationPointMoved && !force)
        return;
    rotationPointMoved = false;
    if (auto* rotate = RotateOf(letterParameters->tracker))
        rotate->ResetRotationPoint();
}

void CLettering::OffsetRotatePoint(float dx, float dy)
{
    if (auto* rotate = RotateOf(letterParameters->tracker)) {
        rotate->OffsetRotatePoint(dx, dy);
        // This flag is what makes ResetRotationPoint leave the centre alone from now on.
        rotationPointMoved = true;
    }
}

void CLettering::ScaleOperation(int x, int y, ExtendedEnum handle, bool proportional, bool fromCentre)
{
    const auto tracker = letterParameters->tracker;
    auto* base = BaseOf(tracker);
    if (base == nullptr)
        return;
    // The rectangle and the scale must be read before MoveHandle changes them, as the picture's
    // change is worked out from the difference.
    const CommonTypes::RectF r0 = base->GetTrackerRect();
    float sx0 = 1, sy0 = 1;
    base->GetScale(&sx0, &sy0);
    base->MoveHandle(x, y, ConvertAnchor(handle), proportional, fromCentre);
    auto* block = dynamic_cast<LetterLib::LLBlockTracker*>(base);
    if (dynamic_cast<LetterLib::LLRectangleTracker*>(base) || (block && block->IsSimpleRect())) {
        // A plain rectangle shows the drag as a scale of the picture until the drag ends.
        const CommonTypes::RectF r1 = base->GetTrackerRect();
        float sx1 = 1, sy1 = 1;
        base->GetScale(&sx1, &sy1);
        // Each mouse step multiplies in its own ratio, so they add up over the drag: 1 to 1.5 and
        // then 1.5 to 3 gives 1.5 times 2 = 3. A scale of 0 is skipped to avoid dividing by it.
        if (sx0 != 0)
            preTransform.m0 *= sx1 / sx0;
        if (sy0 != 0)
            preTransform.m3 *= sy1 / sy0;
        // This is how far the centre moved: dragging the right edge of a rectangle from width 100
        // to 120 moves it by 10.
        const float dx = (r1.left + r1.width * 0.5f) - (r0.left + r0.width * 0.5f);
        const float dy = (r1.top + r1.height * 0.5f) - (r0.top + r0.height * 0.5f);
        // The shift is measured along the tracker's own axes, so it is turned into design axes
        // first. For a quarter turn (m0 = 0, m1 = 1) a shift of 10 in x becomes 10 in y.
        const AffineTransform R = GetRotate();
        postTransform.m4 += R.m0 * dx + R.m2 * dy + R.m4;
        postTransform.m5 += R.m1 * dx + R.m3 * dy + R.m5;
    }
    cachedBitmap.reset();
}

bool CLettering::ScaleOperation(float factor)
{
    auto* base = BaseOf(letterParameters->tracker);
    if (base == nullptr)
        return false;
    base->ScaleOperation(factor);
    cachedBitmap.reset();
    return true;
}

void CLettering::ScaleOperation(PointF anchor, float sx, float sy)
{
    if (auto* base = BaseOf(letterParameters->tracker)) {
        base->ScaleOperation(anchor, sx, sy);
        // The factors gather in preTransform until EndScaleOp clears it, so several calls in a row
        // multiply.
        preTransform.m0 *= sx;
        preTransform.m3 *= sy;
    }
    cachedBitmap.reset();
}

void CLettering::EndScaleOp()
{
    // The drag's final scale becomes the letters' own, so that it is kept in the record.
    if (auto* base = BaseOf(letterParameters->tracker)) {
        // The tracker closes its operation first, and only then is the scale read and stored, the
        // vertical factor as the height and the horizontal one as the width.
        base->ScaleOperationEnd();
        float sx = 1, sy = 1;
        base->GetScale(&sx, &sy);
        letterParameters->letterHeight = sy;
        letterParameters->letterWidth = sx;
    }
    // Once the letters hold the scale themselves, leaving the drag transforms in place would apply
    // it a second time. The stitches are made last, after the new size is set.
    preTransform = AffineTransform{};
    postTransform = AffineTransform{};
    ResetRotationPoint(false);
    UpdateElement();
}

void CLettering::FlipLeftToRight(bool leftToRight)
{
    // Each call toggles a flag, so flipping twice restores the first state. The flip is applied to
    // the copy in GenerateBitmap, which is why dropping the picture is enough to show it.
    if (leftToRight)
        flipLeftRight = !flipLeftRight;
    else
        flipTopBottom = !flipTopBottom;
    cachedBitmap.reset();
}

AffineTransform CLettering::GetScale()
{
    float sx = 1, sy = 1;
    if (auto* base = BaseOf(letterParameters->tracker))
        base->GetScale(&sx, &sy);
    return AffineTransform{sx, 0, 0, sy, 0, 0};
}

void CLettering::SetScale(float sx, float sy)
{
    auto* base = BaseOf(letterParameters->tracker);
    if (base == nullptr)
        return;
    float cx = 1, cy = 1;
    base->GetScale(&cx, &cy);
    // A present scale of 0 cannot be brought to another value by a factor, so nothing is done.
    if (cx == 0 || cy == 0)
        return;
    // The target is absolute but the tracker takes factors: from 2 to 3 gives 1.5. Scaling about
    // the rotation point keeps that point in place, and EndScaleOp completes the operation at
    // once.
    base->ScaleOperation(GetRotatePoint(), sx / cx, sy / cy);
    EndScaleOp();
}

void CLettering::Offset(float dx, float dy, bool)
{
    // NaN or infinity added to a coordinate could not be undone by a later offset, so such a move
    // is left out; the picture is still dropped.
    if (auto* base = BaseOf(letterParameters->tracker); base && std::isfinite(dx) && std::isfinite(dy))
        base->Offset(dx, dy);
    ResetRotationPoint(false);
    cachedBitmap.reset();
}

void CLettering::SetPosition(float x, float y)
{
    // The same finite test as in Offset applies, since the position would otherwise be lost.
    if (auto* base = BaseOf(letterParameters->tracker); base && std::isfinite(x) && std::isfinite(y))
        base->SetPosition(x, y);
    ResetRotationPoint(false);
    cachedBitmap.reset();
}

PointF CLettering::GetPosition()
{
    if (auto* base = BaseOf(letterParameters->tracker))
        return base->GetPosition();
    return {};
}

Qh4::CEmbThread CLettering::GetColour(unsigned long index)
{
    // An override comes before the thread of the stitches, and an index past the last colour gives
    // a default thread.
    if (const auto it = colourOverrides.find(index); it != colourOverrides.end())
        return it->second;
    if (index < stitches->GetColourCount())
        return stitches->GetColour(index);
    return {};
}

void CLettering::SetRefChar(int n)
{
    // An n of 2 gives the third reference character and design number 3. A negative n falls back
    // to the first character, and design number 0 tells it apart from n = 0.
    if (n >= 0) {
        letterParameters->refChar = int32_t(LetterLib::kReferenceA) + n;
        designNumber = n + 1;
    } else {
        letterParameters->refChar = int32_t(LetterLib::kReferenceA);
        designNumber = 0;
    }
}

void CLettering::SetColorSort(bool value)
{
    // Overrides are kept by colour index, and a different sorting can give an index to another
    // colour, so they are cleared, but only when the setting really changes.
    if (value != colourSort)
        colourOverrides.clear();
    colourSort = value;
    cachedBitmap.reset();
}

void CLettering::GetLetterProperties(LetteringProperties& properties) const
{
    const LetterLib::LetterParameters& p = *letterParameters;
    properties.envelope = envelope;
    properties.fontUUID = resourceUUID;
    properties.letters = p.letters;
    // The values are given in the units of the properties: the size times ten and the scales as
    // whole percentages, so a height of 1.25 becomes 125. SetLetterProperties divides them again.
    properties.letterSize = p.letterSize * 10;
    properties.height = RoundHalfAway(p.letterHeight * 100);
    properties.width = RoundHalfAway(p.letterWidth * 100);
    properties.lineSpacing = float(p.lineSpacing);
    properties.letterGap = p.letterGap;
    properties.alignment = p.alignment;
    properties.connection = p.connection;
    properties.reverseLetters = p.reverse;
    properties.colourSort = colourSort;
    properties.rotation = RoundHalfAway(RotationDegrees(GetRotate()));
    if (const auto* wavy = dynamic_cast<const LetterLib::LLWavyLineTracker*>(p.tracker.get())) {
        // The step setting is offered only for a wavy-line envelope; for other kinds these two
        // fields are left as the caller set them.
        properties.hasStepSetting = true;
        properties.stepped = wavy->IsSteppedTracker();
    }
}

// The font and the envelope come first, then the text values, then step and rotation, which act on
// the tracker now in place, and the stitches last. They are made even when the font was not found,
// and the result is then still false.
bool CLettering::SetLetterProperties(const LetteringProperties& properties)
{
    const bool newFont = properties.fontUUID != resourceUUID;
    if (newFont || properties.colourSort != colourSort)
        colourOverrides.clear();
    bool fontFound = true;
    if (newFont) {
        fontFound = SetUUID(properties.fontUUID, shapeType);
        if (fontFound)
            GetMinLetterSize(fontFilePath, *stitchProperties, 0);
    }
    // The envelope is replaced only when its kind changes, and kind 22 is exchanged for a default
    // envelope value.
    if (properties.envelope.kind != envelope.kind)
        SetLetterEnvelope(properties.envelope.kind == 22 ? LetterLib::EnvelopeValue{} : properties.envelope);
    LetterLib::LetterParameters& p = *letterParameters;
    p.letters = Trimmed(properties.letters);
    colourSort = properties.colourSort;
    p.letterSize = properties.letterSize / 10;
    p.letterHeight = properties.height / 100.0;
    p.letterWidth = properties.width / 100.0;
    p.letterGap = properties.letterGap;
    p.lineSpacing = double(properties.lineSpacing);
    p.connection = properties.connection;
    p.alignment = LetterLib::HAlignment(properties.alignment);
    p.reverse = properties.reverseLetters;
    if (properties.hasStepSetting)
        SetStepTracker(properties.stepped);
    // The angles are compared as the whole degrees GetLetterProperties reports, so writing back
    // unchanged properties leaves a lettering at 30.4 degrees alone and does not turn it to 30.
    if (properties.rotation != RoundHalfAway(RotationDegrees(GetRotate())))
        SetRotateAngle(float(properties.rotation * 0.017453292522222223), nullptr);
    // Set before MakeStitches runs, so that the request for a refit is already there when the
    // stitches are made.
    refitTracker = true;
    cachedBitmap.reset();
    // A font that is not found must not pass for a lettering made in it.
    return MakeStitches() && fontFound;
}

} // namespace QorSoftware::EmbroideryEditing

/*
 * Shows an object design as a cached bitmap and edits it by changing the state held in base.
 * Setters write through base.MutatedGeneralState(); flips, scale, angle and hoop side also drop
 * the bitmap through UpdateElement(), and the next Draw() makes it again. A move changes just the
 * translation and keeps the bitmap. During a scaling or turning drag the bitmap stays too, until
 * EndScaleOp() or CalculateRotationEnd() drops it. Trackers, hit tests and the rotation centre
 * work from the bounds of the untransformed design together with GetTransform().
 */
#include "EmbroideryEditing/DesignElements/VodElement.h"

#include "EmbroideryEditing/DesignElements/ElementDrawing.h"
#include "EmbroideryEditing/DesignElements/ElementGeometry.h"
#include "EmbroideryEditing/DesignElements/Embroidery.h"
#include "EmbroideryEditing/LocalizedString.h"
#include "Fundamentals/TextEncodings.h"
#include "Maths/AffineTransformOps.h"
#include "Qh4/Emb/RecreationParams/EmbVodSubDesignParam.h"
#include "Qh4/Emb/SubDesignQueries.h"

#include <cmath>

namespace QorSoftware::EmbroideryEditing {

using CommonTypes::PointF;
using CommonTypes::PointI;
using CommonTypes::RectI;
using Maths::AffineTransform;

namespace {

// The tracker kind of object elements.
constexpr IDrawContext::TrackerParamsType kObjectTracker = 5;
// A rotation point this far out was never placed.
constexpr float kUnplacedRotationPoint = 1000000.0f;

// The rectangle of a design with stitches; (0, 0, 1, 1) otherwise.
RectI StitchBoundsOr1(const std::shared_ptr<Qh4::IEmbSubDesign>& design)
{
    // The null test has to come first, since both the stitch count and the bounds need a design.
    if (!design || design->GetStitchCount() == 0)
        return RectI{0, 0, 1, 1};
    return Qh4::GetBounds(*design, Qh4::EGetBounds::Stitches);
}

} // namespace

CVodElement::CVodElement() : uniqueId(GenerateUniqueID()) {}

CVodElement::~CVodElement() = default;

// The constructor has already drawn an id for the clone, which is replaced here in either case: by
// another fresh one, or by this element's id when the clone stands for the same element. The
// bitmap is shared by pointer, so the clone can be drawn without making it again.
std::unique_ptr<IBaseElement> CVodElement::Clone(bool newId) const
{
    auto clone = std::make_unique<CVodElement>();
    clone->base = base;
    clone->cachedImage = cachedImage;
    clone->extraHandlesHidden = extraHandlesHidden;
    clone->uniqueId = newId ? GenerateUniqueID() : uniqueId;
    return clone;
}

// Selecting and deselecting both enable the element. The rotation centre is then put back to the
// middle, unless it was moved by hand.
void CVodElement::SetSelected(bool selected)
{
    CVodElementBase::GeneralState& s = base.MutatedGeneralState();
    s.selected = selected;
    s.enabled = true;
    ResetRotationPoint(false);
}

void CVodElement::SetHoopSide(Qh4::EmbHoopSide side)
{
    base.MutatedGeneralState().hoopSide = side;
    UpdateElement();
}

// Drawing.

bool CVodElement::GenerateBitmap(IDrawContext& context)
{
    bool made = false;
    const float angle = base.GetRotationAngle();
    const AffineTransform scale = base.State().scaleTransform;
    base.GenerateBitmap([&](const Qh4::IEmbSubDesign& design) {
        cachedImage = context.GenerateDesignBitmap(design, angle, scale);
        made = true;
    });
    return made;
}

// False means that there was no design to draw. A design for which the context made no bitmap
// counts as drawn, and the next call tries again because cachedImage is still null.
bool CVodElement::Draw(IDrawContext& context)
{
    if (!cachedImage) {
        if (!GenerateBitmap(context))
            return false;
        if (!cachedImage)
            return true;
    }
    context.DrawDesignBitmap(GetTransform(), *cachedImage);
    return true;
}

// Unlike Draw(), this does not make a missing bitmap; the element is left out until one exists.
void CVodElement::DrawOverViewDesign(IDrawContext& context)
{
    if (cachedImage)
        context.DrawDesignBitmap(GetTransform(), *cachedImage);
}

BaseElementDrawFunction CVodElement::MakeDrawDesignFn(IDrawContext& context)
{
    // weak_from_this().lock() gives null for an element that no shared_ptr owns, where
    // shared_from_this() would throw. The lambda makes the bitmap on demand and reports a failure
    // as null.
    return MakeCachedImageDrawFn(
        *this, cachedImage.get(),
        [&]() -> const ICachedImage* { return GenerateBitmap(context) ? cachedImage.get() : nullptr; },
        weak_from_this().lock(), context.WantsSelfContainedDrawings());
}

void CVodElement::DrawTracker(IDrawContext& context, float zoom)
{
    // No tracker appears before the first bitmap has been made, so an element needs a successful
    // Draw() or GenerateBitmap() first.
    if (!cachedImage)
        return;
    const RectI b = GetUnderlyingDesignRectangle();
    const CommonTypes::RectF rect = TrackerRectOf(b);
    const CVodElementBase::GeneralState& s = base.State();
    context.DrawRectTrackers(GetTransform(), s.rotationTransform, rect, s.rotatePoint, zoom, s.inHoop, s.enabled,
                             kObjectTracker, extraHandlesHidden);
}

// The rectangle, transform and hidden-handle flag match those that DrawTracker() uses, so that a
// handle is found where it is drawn. Change the two together.
ExtendedEnum CVodElement::GetTrackerPoints(PointI point, float zoom, bool testHandles)
{
    CVodElementBase::GetTrackerPointsImplInfo info;
    info.elementTransform = GetTransform();
    info.trackerRectangle = GetUnderlyingDesignRectangle();
    info.handlesHidden = extraHandlesHidden;
    info.rotationCentre = base.State().rotatePoint;
    return CVodElementBase::GetTrackerPointsImpl(point, zoom, testHandles, info);
}

PointI CVodElement::GetHitPoint(ExtendedEnum tool)
{
    return CVodElementBase::GetHitPointImpl(tool, GetUnderlyingDesignRectangle());
}

// The design.

RectI CVodElement::GetRealSizeDesignRectangle() { return StitchBoundsOr1(base.GetCachedDesign()); }

RectI CVodElement::GetDisplayStitchesRectangle() { return StitchBoundsOr1(GetTemporaryFinishedDesign()); }

RectI CVodElement::GetUnderlyingDesignRectangle() { return StitchBoundsOr1(base.GetVodNoTransformDesign(true)); }

std::shared_ptr<Qh4::IEmbSubDesign> CVodElement::GetTemporaryFinishedDesign()
{
    return std::shared_ptr<Qh4::IEmbSubDesign>(base.GetTemporaryFinishedDesign());
}

std::shared_ptr<const libQh4::RecreationParameters> CVodElement::GetRecreationParameters() const
{
    return base.GetRecreationParameters();
}

// Finishing is done on a clone because it overwrites state that this element still needs. Texts
// and stitches are then read from the clone, the rest from this element.
std::unique_ptr<CEmbroidery> CVodElement::CreateFixedEmbroideryElement() const
{
    std::unique_ptr<IBaseElement> cloned = Clone(true);
    auto& clone = static_cast<CVodElement&>(*cloned);
    clone.CreateFinishedElement();

    // Finishing resets the clone's state to the defaults (only texts and hoop side
    // stay), so group, hoop, selection and rotation point are taken from this element:
    // a fixed member of a group stays in its group.
    const CVodElementBase::GeneralState& own = base.State();
    // The enabled flag is set after the selection, so that the value taken from this element is
    // the last one written.
    auto fixed = std::make_unique<CEmbroidery>();
    fixed->SetGroupID(own.groupId);
    fixed->SetInHoop(own.inHoop ? InHoop : OutsideHoop);
    fixed->SetSelected(own.selected);
    fixed->SetEnabled(own.enabled);
    fixed->SetDesignNotes(clone.GetDesignNotes());
    fixed->SetDesignSettings(clone.GetDesignSettings());
    // The stitches are copied into a new design, which stays empty if the clone has no source.
    // Clearing the recreation record is what cuts the tie to the objects.
    auto design = std::make_shared<Qh4::CEmbSubDesign>();
    if (const auto source = clone.GetSourceDesign())
        Qh4::StitchAlgorithms::Copy(*source, *design, true);
    design->SetHoopSide(GetHoopSide());
    design->SetRecreationParams(nullptr);
    fixed->SetSourceDesign(design);
    fixed->SetHoopSide(GetHoopSide());
    const PointF centre = own.rotatePoint;
    // A centre that was never placed is worked out anew from the stitches. Otherwise the new
    // element's centre is shifted by the difference: from (100, 90) to (120, 80) is an offset of
    // (20, -10). The design must be set before this, as the centre depends on it.
    if (centre.x > kUnplacedRotationPoint) {
        fixed->ResetRotationPoint(true);
    } else {
        const PointF now = fixed->GetRotatePoint();
        fixed->OffsetRotatePoint(centre.x - now.x, centre.y - now.y);
    }
    return fixed;
}

// Texts.

std::wstring CVodElement::GetDesignNotes() const { return Utf8ToUtf16(base.State().notes); }

std::wstring CVodElement::GetDesignSettings() const { return Utf8ToUtf16(base.State().settings); }

// Texts are kept as UTF-8 in the state and converted on the way in and out. Passing c_str() ends
// the text at its first null character.
void CVodElement::SetDesignNotes(std::wstring notes) { base.MutatedGeneralState().notes = Utf16ToUtf8(notes.c_str()); }

void CVodElement::SetDesignSettings(std::wstring settings)
{
    base.MutatedGeneralState().settings = Utf16ToUtf8(settings.c_str());
}

// Colours.

uint64_t CVodElement::GetStitchCount()
{
    const auto design = base.GetCachedDesign();
    return design ? design->GetStitchCount() : 0;
}

// Base receives the follow-up work as a callback: the bitmap shows the old thread and is dropped,
// and the untransformed design is refreshed.
void CVodElement::SetColour(unsigned long index, const Qh4::CEmbThread& thread)
{
    base.SetColour(index, thread, [this] {
        UpdateElement();
        base.RefreshVodNoTransformDesign();
    });
}

// Combining is offered for several selected elements, properties and outside editing for a single
// one, and fixing as stitches in both cases.
bool CVodElement::BuildContextMenu(CContextMenuBuilder& builder, bool severalSelected)
{
    using Localization::StringID;
    auto add = [&](ContextMenuCommand command, StringID text) {
        builder.AddTopMostMenuItem(command, GetLocalizedString(text), nullptr, nullptr, nullptr);
    };
    if (severalSelected) {
        add(ContextMenuCommand::CombineSelected, StringID::CombineSelected);
    } else {
        add(ContextMenuCommand::ShowProperties, StringID::Properties);
        add(ContextMenuCommand::EditInOtherProgram, StringID::EditInDorizazara);
    }
    add(ContextMenuCommand::FixAsStitches, StringID::FixAsStitches);
    return true;
}

// Position.

void CVodElement::Offset(float dx, float dy, bool)
{
    AffineTransform& t = base.MutatedGeneralState().translationTransform;
    t.m4 += dx;
    t.m5 += dy;
    ResetRotationPoint(false);
}

void CVodElement::SetPosition(float x, float y)
{
    AffineTransform& t = base.MutatedGeneralState().translationTransform;
    t.m4 = x;
    t.m5 = y;
    ResetRotationPoint(false);
}

PointF CVodElement::GetPosition()
{
    const AffineTransform& t = base.State().translationTransform;
    return PointF{t.m4, t.m5};
}

// Scale and mirroring.

void CVodElement::ScaleOperation(int x, int y, ExtendedEnum tool, bool proportional, bool aboutCentre)
{
    base.ScaleOperation(x, y, tool, proportional, aboutCentre, GetUnderlyingDesignRectangle());
}

bool CVodElement::ScaleOperation(float factor) { return base.ScaleOperation(factor, GetUnderlyingDesignRectangle()); }

void CVodElement::ScaleOperation(PointF centre, float sx, float sy) { base.ScaleOperation(centre, sx, sy); }

void CVodElement::EndScaleOp()
{
    ResetRotationPoint(false);
    UpdateElement();
}

// Toggles one flag, so a second call with the same argument undoes the first. SetFlipLeftRight()
// and SetFlipTopBottom() set the flags outright instead.
void CVodElement::FlipLeftToRight(bool leftRight)
{
    CVodElementBase::GeneralState& s = base.MutatedGeneralState();
    if (leftRight)
        s.flipLeftRight = !s.flipLeftRight;
    else
        s.flipTopBottom = !s.flipTopBottom;
    UpdateElement();
}

void CVodElement::SetFlipLeftRight(bool flip)
{
    base.MutatedGeneralState().flipLeftRight = flip;
    UpdateElement();
}

void CVodElement::SetFlipTopBottom(bool flip)
{
    base.MutatedGeneralState().flipTopBottom = flip;
    UpdateElement();
}

// Replaces the scale rather than multiplying it: calling with (2, 2) twice still leaves a factor
// of 2. If either factor is refused, nothing changes.
void CVodElement::SetScale(float sx, float sy)
{
    // A factor that no design can be stitched at is refused, as for plain embroidery.
    if (!ElementGeometry::UsableScaleFactor(sx) || !ElementGeometry::UsableScaleFactor(sy))
        return;
    base.MutatedGeneralState().scaleTransform = ElementGeometry::ScaleBy(sx, sy);
    UpdateElement();
}

// Rotation.

void CVodElement::DrawRotateTracker(IDrawContext& context, float zoom)
{
    CVodElementBase::DrawRotateTracker(context, zoom, CVodElementBase::RotateColourObjects,
                                       GetUnderlyingDesignRectangle(), GetTransform(), GetRotatePoint());
}

bool CVodElement::CalculateRotation(float angle, PointF* centre) { return base.CalculateRotation(angle, centre); }

bool CVodElement::CalculateRotationEnd()
{
    UpdateElement();
    ResetRotationPoint(false);
    return true;
}

// Sets an absolute angle in radians. NaN and infinity are turned away before they can reach the
// transforms.
void CVodElement::SetRotateAngle(float angle, PointF* centre)
{
    if (!std::isfinite(angle))
        return;
    // Turned by the difference: the position of an element already turned follows
    // the same arc as its stitches.
    base.CalculateRotation(angle - GetRotationRadians(), centre);
    // The turn above went by the difference, for example 0.75 from 0.25 to 1.0. The rotation is
    // now written from the requested angle itself, or as no rotation if that angle is refused. The
    // difference must be taken before this line replaces the old rotation.
    base.MutatedGeneralState().rotationTransform = ElementGeometry::RefusedAngle(angle)
                                                       ? AffineTransform{}
                                                       : ElementGeometry::RotationBy(double(angle));
    ResetRotationPoint(true);
    UpdateElement();
}

// Without a design the centre stays as it is. A centre moved by hand is also kept, unless force is
// set, which discards it and clears the mark.
void CVodElement::ResetRotationPoint(bool force)
{
    const auto design = base.GetVodNoTransformDesign(true);
    if (!design)
        return;
    if (base.State().rotatePointMoved && !force)
        return;
    const RectI b = Qh4::GetBounds(*design, Qh4::EGetBounds::Stitches);
    const AffineTransform f = GetTransform();
    // An affine map keeps midpoints, so two opposite corners are enough even for a turned element.
    // Corners (0, 0) and (100, 40) moved by (10, 5) become (10, 5) and (110, 45), with the centre
    // at (60, 25).
    const PointF a = f.Apply(PointF{float(b.left), float(b.top)});
    const PointF c = f.Apply(PointF{float(b.right), float(b.bottom)});
    CVodElementBase::GeneralState& s = base.MutatedGeneralState();
    s.rotatePoint = PointF{(a.x + c.x) * 0.5f, (a.y + c.y) * 0.5f};
    s.rotatePointMoved = false;
}

void CVodElement::OffsetRotatePoint(float dx, float dy)
{
    CVodElementBase::GeneralState& s = base.MutatedGeneralState();
    s.rotatePoint.x += dx;
    s.rotatePoint.y += dy;
    // The mark makes later unforced resets, such as those after a move or a selection, leave this
    // centre alone.
    s.rotatePointMoved = true;
}

} // namespace QorSoftware::EmbroideryEditing

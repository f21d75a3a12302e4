/*
 * Makes several design elements act as one: requests go on to the children that support them,
 * while the group keeps a frame of its own. The frame is a cached rectangle, measured from the
 * children at the last reset, plus scale, rotation and translation transforms that record what was
 * done since. Moves, turns and scalings must therefore reach both the children and the transforms,
 * or frame and content drift apart. Adding, removing or updating children clears the transforms
 * and measures again. Stepwise turns and scalings finish with CalculateRotationEnd or EndScaleOp,
 * which settle the rotation point.
 */
#include "EmbroideryEditing/DesignElements/GroupElement.h"

#include "EmbroideryEditing/DesignElements/ElementDrawing.h"
#include "EmbroideryEditing/DesignElements/ElementGeometry.h"
#include "EmbroideryEditing/DesignElements/VodElementBase.h"
#include "EmbroideryEditing/EditingTools.h"
#include "EmbroideryEditing/LocalizedString.h"
#include "EmbroideryEditing/ScaleOperation.h"
#include "Fundamentals/Uuid.h"
#include "Maths/AffineTransformOps.h"

#include <cmath>

namespace QorSoftware::EmbroideryEditing {

using CommonTypes::PointF;
using CommonTypes::PointI;
using CommonTypes::RectI;
using Maths::AffineTransform;

namespace {

using ElementGeometry::CentreOf;
using ElementGeometry::RotationBy;

constexpr IDrawContext::TrackerParamsType kSelectionFrame = 7;
constexpr IDrawContext::TrackerParamsType kGroupFrame = 6;

// A rectangle without width or height counts as empty (left 5, right 5, for example), so RectI{}
// can stand for "not measured yet".
bool IsEmpty(const RectI& r) { return r.left >= r.right || r.top >= r.bottom; }


} // namespace

std::string NewGroupID() { return UuidAsHexString2(MakeUuidByMethod(EUUIDMethodPlatform)); }

CBaseGroupElement::CBaseGroupElement() : uniqueId(GenerateUniqueID())
{
    m_settings = std::make_shared<CEmbroiderySettings>();
}

void CBaseGroupElement::ShareSettingsWith(const std::shared_ptr<IBaseElement>& child) const
{
    // The child gets the same settings object, not a copy, so later changes inside it show in
    // both. A null child or one without settings fails the cast and is left alone; if the group
    // has no settings, the child keeps its own.
    if (auto* holder = dynamic_cast<CWithEmbroiderySettings*>(child.get()); holder && m_settings)
        holder->m_settings = m_settings;
}

void CBaseGroupElement::Add(std::shared_ptr<IBaseElement> child)
{
    if (!child)
        return;
    // Settings are handed over first because the move into Append gives the pointer away.
    ShareSettingsWith(child);
    Append(std::move(child));
    // Runs after Append so that the new child is part of the measured frame.
    ResetBoundingBox();
}

void CBaseGroupElement::RemoveAt(unsigned long index)
{
    // The qualified name reaches the container's version; an unqualified call would recurse into
    // this override.
    CElementsContainer::RemoveAt(index);
    ResetBoundingBox();
}

void CBaseGroupElement::ResetBoundingBox()
{
    // The frame is measured from where the children are now, so the old transforms must go with
    // the old rectangle; kept, they would count earlier moves twice. Both are cleared before
    // ResetRotationPoint, which fills the rectangle again at once through GetUnderlyingRectangle
    // and reads the transforms.
    underlyingRectangle = RectI{};
    rotationTransform = scaleTransform = translationTransform = AffineTransform{};
    ResetRotationPoint(true);
}

RectI CBaseGroupElement::GetDisplayRectangle()
{
    RectI u{};
    for (auto& child : m_elements) {
        if (!child)
            continue;
        const RectI r = child->GetDisplayRectangle();
        // While nothing has been measured, the child's rectangle is taken as it is. Merging it
        // with the blank start value could stretch the union towards 0,0.
        u = IsEmpty(u) ? r : ElementGeometry::Merged(u, r);
    }
    return u;
}

RectI CBaseGroupElement::GetUnderlyingRectangle()
{
    // An empty rectangle marks a cleared cache. Once filled, it stays fixed while the group is
    // moved, turned or scaled; GetTransform carries those changes. A group whose children have no
    // extent is measured again on each call.
    if (IsEmpty(underlyingRectangle))
        underlyingRectangle = GetDisplayRectangle();
    return underlyingRectangle;
}

AffineTransform CBaseGroupElement::GetTransform() const
{
    // The right-hand transform acts first: a point of the cached rectangle is scaled, then
    // rotated, then translated. The rotation and translation code below relies on translation
    // coming last.
    return Maths::Concat(translationTransform, Maths::Concat(rotationTransform, scaleTransform));
}

bool CBaseGroupElement::IsSelected(EIsSelectedGet how)
{
    // Nested groups get the same question. An empty group counts as "all selected" but not as "any
    // selected", since no child decides either loop.
    if (how == AllSelected) {
        for (auto& child : m_elements)
            if (child && !child->IsSelected(AllSelected))
                return false;
        return true;
    }
    for (auto& child : m_elements)
        if (child && child->IsSelected(AnySelected))
            return true;
    return false;
}

void CBaseGroupElement::SetSelected(bool selected)
{
    const bool individual = IsIndividualEditMode();
    for (auto& child : m_elements) {
        if (!child)
            continue;
        child->SetSelected(selected);
        // Outside individual mode a selected group is edited as one: its members rest.
        child->SetEnabled(!selected || individual);
    }
}

IBaseElement::EInHoop CBaseGroupElement::IsInHoop()
{
    bool outside = false;
    for (auto& child : m_elements) {
        if (!child)
            continue;
        const EInHoop state = child->IsInHoop();
        // The worst state wins: OutsideAttachmentArea ends the search, OutsideHoop is remembered
        // in case a later child is worse. An empty group is InHoop.
        if (state == OutsideAttachmentArea)
            return OutsideAttachmentArea;
        outside = outside || state == OutsideHoop;
    }
    return outside ? OutsideHoop : InHoop;
}

void CBaseGroupElement::InvalidatePreviewImage()
{
    for (auto& child : m_elements)
        if (child)
            child->InvalidatePreviewImage();
}

void CBaseGroupElement::UpdateElement()
{
    // One selected member is enough to select all of them. Children are enabled exactly when the
    // group is not; individual edit mode makes IsEnabled false and so enables them.
    const bool selected = IsSelected(AnySelected);
    const bool groupEnabled = IsEnabled();
    for (auto& child : m_elements) {
        if (!child)
            continue;
        child->SetSelected(selected);
        child->SetEnabled(!groupEnabled);
        child->UpdateElement();
    }
    // Measured last, because updating a child may change its rectangle.
    ResetBoundingBox();
}

uint64_t CBaseGroupElement::GetColourCount()
{
    uint64_t count = 0;
    ForEachChild<IDesignInfoElement>([&](IDesignInfoElement& c) { count += c.GetColourCount(); });
    return count;
}

uint64_t CBaseGroupElement::GetStitchCount()
{
    uint64_t count = 0;
    ForEachChild<IDesignInfoElement>([&](IDesignInfoElement& c) { count += c.GetStitchCount(); });
    return count;
}

Qh4::CEmbThread CBaseGroupElement::GetColour(unsigned long index)
{
    // Colours are numbered through the children in order. With children of 3 and 2 colours, index
    // 4 skips the first (4 - 3 = 1) and asks the second for its colour 1. An index past the end
    // gives a default thread.
    uint64_t n = index;
    for (auto& child : m_elements)
        if (auto* info = dynamic_cast<IDesignInfoElement*>(child.get())) {
            const uint64_t count = info->GetColourCount();
            if (n < count)
                return info->GetColour((unsigned long)n);
            n -= count;
        }
    return Qh4::CEmbThread{};
}

void CBaseGroupElement::SetColour(unsigned long index, const Qh4::CEmbThread& thread)
{
    // Uses the same numbering as GetColour, so an index read there can be written here. An index
    // past the end changes nothing.
    uint64_t n = index;
    for (auto& child : m_elements)
        if (auto* info = dynamic_cast<IDesignInfoElement*>(child.get())) {
            const uint64_t count = info->GetColourCount();
            if (n < count) {
                info->SetColour((unsigned long)n, thread);
                return;
            }
            n -= count;
        }
}

bool CBaseGroupElement::DesignColourHighLightOn(IDrawContext& context, int colourIndex)
{
    // Signed, so that a negative index stays below every count and ends in false instead of
    // wrapping to a huge number.
    int64_t n = colourIndex;
    for (auto& child : m_elements) {
        auto* info = dynamic_cast<IDesignInfoElement*>(child.get());
        if (!info)
            continue;
        const int64_t count = int64_t(info->GetColourCount());
        if (auto* highlight = dynamic_cast<IDesignColourHighlight*>(child.get())) {
            if (n < count)
                return n >= 0 && highlight->DesignColourHighLightOn(context, int(n));
            n -= count;
        } else {
            // The colours of a child that cannot highlight still use up numbers; otherwise later
            // children would light the wrong colour.
            n -= count;
            // The colour belongs to a child that cannot highlight.
            if (n < 0)
                return false;
        }
    }
    return false;
}

bool CBaseGroupElement::DesignColourHighLightOff()
{
    for (auto& child : m_elements)
        if (auto* highlight = dynamic_cast<IDesignColourHighlight*>(child.get()))
            highlight->DesignColourHighLightOff();
    return true;
}

bool CBaseGroupElement::IsHighLightOn()
{
    for (auto& child : m_elements)
        if (auto* highlight = dynamic_cast<IDesignColourHighlight*>(child.get()); highlight && highlight->IsHighLightOn())
            return true;
    return false;
}

// Transforms.

void CBaseGroupElement::Offset(float dx, float dy, bool flag)
{
    ForEachChild<IMovableDesignElement>([&](IMovableDesignElement& c) { c.Offset(dx, dy, flag); });
    // The cached rectangle is left alone; adding the same step to the translation moves the frame
    // along with the children.
    translationTransform.m4 += dx;
    translationTransform.m5 += dy;
    ResetRotationPoint(false);
}

PointF CBaseGroupElement::GetPosition()
{
    const RectI d = GetDisplayRectangle();
    // The halving is done in integers and drops the fraction: edges 0 and 11 give 5, not 5.5.
    return PointF{float((d.left + d.right) / 2), float((d.top + d.bottom) / 2)};
}

void CBaseGroupElement::SetPosition(float x, float y)
{
    const PointF centre = GetPosition();
    // The target is absolute, so it is turned into a step from the present centre. With the centre
    // at 40 and x = 100, children and frame both move by 60.
    const float dx = x - centre.x, dy = y - centre.y;
    ForEachChild<IMovableDesignElement>([&](IMovableDesignElement& c) { c.Offset(dx, dy, false); });
    translationTransform.m4 += dx;
    translationTransform.m5 += dy;
    ResetRotationPoint(false);
}

void CBaseGroupElement::ResetRotationPoint(bool force)
{
    // A point placed through OffsetRotatePoint survives unless the caller forces the reset.
    if (rotatePointMoved && !force)
        return;
    const RectI u = GetUnderlyingRectangle();
    const AffineTransform f = GetTransform();
    // Two opposite corners are enough: an affine transform keeps midpoints, so halfway between
    // their images is the image of the frame's centre, even when rotated.
    const PointF a = f.Apply(PointF{float(u.left), float(u.top)});
    const PointF b = f.Apply(PointF{float(u.right), float(u.bottom)});
    rotatePoint = PointF{(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f};
    rotatePointMoved = false;
}

void CBaseGroupElement::OffsetRotatePoint(float dx, float dy)
{
    rotatePoint.x += dx;
    rotatePoint.y += dy;
    // Keeps the later unforced resets from putting the point back in the centre.
    rotatePointMoved = true;
}

bool CBaseGroupElement::CalculateRotation(float angle, PointF* centre)
{
    // The angle is a step in radians, not a total. The centre is copied up front, so the group and
    // each child turn about the same point; null means the group's rotation point.
    PointF p = centre ? *centre : rotatePoint;
    // Tested before anything is changed, so a refused angle leaves group and children as they
    // were.
    if (ElementGeometry::RefusedAngle(angle))
        return false;
    const double c = std::cos(double(angle)), s = std::sin(double(angle));
    // Translation is applied last, so its offset must itself swing round p. With p at 0,0 and a
    // translation of 10,0, a quarter turn gives 0,10.
    const double tx = translationTransform.m4 - p.x, ty = translationTransform.m5 - p.y;
    translationTransform.m4 = float(p.x + c * tx - s * ty);
    translationTransform.m5 = float(p.y + s * tx + c * ty);
    // Rebuilt from the total angle rather than multiplied on, so rounding errors of many small
    // steps do not distort the matrix.
    rotationTransform = RotationBy(double(GetRotationRadians()) + double(angle));
    ForEachChild<IRotatableDesignElement>([&](IRotatableDesignElement& r) { r.CalculateRotation(angle, &p); });
    return true;
}

bool CBaseGroupElement::CalculateRotationEnd()
{
    ForEachChild<IRotatableDesignElement>([](IRotatableDesignElement& r) { r.CalculateRotationEnd(); });
    ResetRotationPoint(false);
    return true;
}

void CBaseGroupElement::SetRotateAngle(float angle, PointF* centre)
{
    if (!std::isfinite(angle))
        return;
    // Here the angle is a total, so only the difference is turned: from 0.5 to 0.75 is a step of
    // 0.25. Infinite or NaN angles are dropped above.
    CalculateRotation(angle - GetRotationRadians(), centre);
    CalculateRotationEnd();
}

void CBaseGroupElement::UpdateTransformationForScaleOperation(PointF p, float sx, float sy)
{
    // A scale that leaves p fixed: for p.x = 10 and sx = 2 the offset is 10 - 20 = -10, and 10
    // maps to 20 - 10 = 10.
    const AffineTransform s{sx, 0, 0, sy, p.x - sx * p.x, p.y - sy * p.y};
    const AffineTransform g = Maths::Concat(s, GetTransform());
    const auto inverse = Maths::Inverse(rotationTransform);
    // Taking the rotation out of the combined linear part leaves the scale along the group's own
    // axes. For a group turned by 90 degrees, factors 2 and 1 change places, so the new scale is
    // multiplied by 1 and 2.
    const AffineTransform m = Maths::Concat(inverse ? *inverse : AffineTransform{}, AffineTransform{g.m0, g.m1, g.m2, g.m3, 0, 0});
    // Only the diagonal is stored, so the frame remains a rotated rectangle without shear. The
    // rotation is not changed.
    scaleTransform = AffineTransform{m.m0, 0, 0, m.m3, 0, 0};
    translationTransform = AffineTransform{1, 0, 0, 1, g.m4, g.m5};
}

void CBaseGroupElement::ScaleOperation(int x, int y, ExtendedEnum tool, bool, bool aboutCentre)
{
    const RectI u = GetUnderlyingRectangle();
    const auto handle = CornerHandleOf(tool, u);
    // A tool that is no corner handle falls back to the top left corner and scales about the
    // centre, as aboutCentre does for real corners.
    const PointI corner = handle ? handle->corner : PointI{u.left, u.top};
    const PointF anchor = handle && !aboutCentre ? handle->anchor : CentreOf(u);
    // The fixed point in design coordinates and the old scale are taken before
    // AdjustForScaleOperation changes the transforms.
    PointF p = GetTransform().Apply(anchor);
    const AffineTransform old = scaleTransform;
    AdjustForScaleOperation(PointI{x, y}, anchor, corner, true, u, translationTransform, scaleTransform,
                            rotationTransform);
    const float det = old.m0 * old.m3 - old.m1 * old.m2;
    // With a zero determinant the old scale has no inverse, so no ratio exists to pass on.
    if (det == 0.0f)
        return;
    // The group's scale is a total since the last reset, but children need just this step, so the
    // old scale is divided out. Going from 2 to 3 gives them 1.5.
    const float fx = (old.m3 / det) * scaleTransform.m0 - (old.m2 / det) * scaleTransform.m1;
    const float fy = (old.m0 / det) * scaleTransform.m3 - (old.m1 / det) * scaleTransform.m2;
    ForEachChild<IResizableDesignElement>([&](IResizableDesignElement& r) { r.ScaleOperation(p, fx, fy); });
}

bool CBaseGroupElement::ScaleOperation(float factor)
{
    // Scales about the rotation point, which may have been moved away from the centre.
    const PointF p = rotatePoint;
    ForEachChild<IResizableDesignElement>([&](IResizableDesignElement& r) { r.ScaleOperation(p, factor, factor); });
    UpdateTransformationForScaleOperation(p, factor, factor);
    return true;
}

void CBaseGroupElement::ScaleOperation(PointF centre, float sx, float sy)
{
    ForEachChild<IResizableDesignElement>([&](IResizableDesignElement& r) { r.ScaleOperation(centre, sx, sy); });
    UpdateTransformationForScaleOperation(centre, sx, sy);
}

void CBaseGroupElement::EndScaleOp()
{
    ForEachChild<IResizableDesignElement>([](IResizableDesignElement& r) { r.EndScaleOp(); });
    // Forced, unlike the end of a rotation: after scaling, the point returns to the centre even if
    // it had been moved.
    ResetRotationPoint(true);
}

void CBaseGroupElement::SetScale(float sx, float sy)
{
    // The factors apply on top of the present scale: from an unscaled, unrotated group, calling
    // this twice with 2 leaves the group's scale at 4. The centre is that of the frame as it now
    // stands.
    const PointF p = GetTransform().Apply(CentreOf(GetUnderlyingRectangle()));
    ScaleOperation(p, sx, sy);
    EndScaleOp();
}

// Trackers.

void CBaseGroupElement::DrawFrame(IDrawContext& context, float zoom, bool handleStyle,
                                  IDrawContext::TrackerParamsType kind)
{
    const RectI u = GetUnderlyingRectangle();
    const CommonTypes::RectF rect = TrackerRectOf(u);
    bool hidden = true;
    context.DrawRectTrackers(GetTransform(), rotationTransform, rect, rotatePoint, zoom, IsInHoop() == InHoop,
                             handleStyle, kind, hidden);
}

void CBaseGroupElement::DrawTracker(IDrawContext& context, float zoom) { DrawFrame(context, zoom, true, kSelectionFrame); }

void CBaseGroupElement::DrawRotateTracker(IDrawContext& context, float zoom)
{
    CVodElementBase::DrawRotateTrackerOfKind(context, zoom, kGroupFrame, GetUnderlyingRectangle(), GetTransform(),
                                             GetRotatePoint());
}

ExtendedEnum CBaseGroupElement::GetTrackerPoints(PointI point, float zoom, bool testHandles)
{
    // The group's frame has corner handles, the rotate handle and the rotation point,
    // but no edge handles.
    CVodElementBase::GetTrackerPointsImplInfo frame;
    frame.elementTransform = GetTransform();
    frame.trackerRectangle = GetUnderlyingRectangle();
    frame.rotationCentre = rotatePoint;
    const ExtendedEnum handle = CVodElementBase::GetTrackerPointsImpl(point, zoom, testHandles, frame);
    switch (handle.As<eEditingTools>()) {
    case eEditingTools::TopLeftHandle:
    case eEditingTools::TopRightHandle:
    case eEditingTools::BottomRightHandle:
    case eEditingTools::BottomLeftHandle:
    case eEditingTools::RotateHandle:
    case eEditingTools::RotationPoint:
        return handle;
    default:
        break;
    }
    // A selected group is tested against its whole frame with handle testing off, so the edge
    // handles rejected above are not reported.
    if (IsSelected(AnySelected))
        return CVodElementBase::GetTrackerPointsImpl(point, zoom, false, frame);
    // An unselected group is hit only where a member is hit; gaps between members inside the frame
    // do not count.
    for (auto& child : m_elements)
        if (child && child->GetTrackerPoints(point, zoom, testHandles).As<eEditingTools>() == eEditingTools::TrackerBody)
            return ExtendedEnum(eEditingTools::TrackerBody);
    return ExtendedEnum(eEditingTools::Nothing);
}

PointI CBaseGroupElement::GetHitPoint(ExtendedEnum tool)
{
    return CVodElementBase::GetHitPointImpl(tool, GetUnderlyingRectangle());
}

// Context menu.

bool CBaseGroupElement::BuildMenu(CContextMenuBuilder& builder, bool testSameGroup)
{
    using Localization::StringID;
    const size_t n = m_elements.size();
    bool sameGroup = true;
    // A null child or one without a group id makes the selection mixed, as do two different ids.
    // Fewer than two children, or a caller that skips the test, leave "Ungroup" on offer.
    if (testSameGroup && n >= 2) {
        std::string first;
        for (auto& child : m_elements) {
            const std::string id = child ? child->GroupID() : std::string();
            if (id.empty() || (!first.empty() && id != first)) {
                sameGroup = false;
                break;
            }
            first = id;
        }
    }
    auto top = [&](ContextMenuCommand command, StringID text) {
        builder.AddTopMostMenuItem(command, GetLocalizedString(text), nullptr, nullptr, nullptr);
    };
    top(ContextMenuCommand::RevealGroups, StringID::RevealGroups);
    if (sameGroup)
        top(ContextMenuCommand::UngroupDesigns, StringID::Ungroup);
    else if (n > 1)
        top(ContextMenuCommand::GroupDesigns, StringID::Group);
    bool offered = false;
    ForEachChild<IContextMenuSupport>([&](IContextMenuSupport& c) {
        c.BuildContextMenu(builder, n > 1);
        // The result tells whether some child could add entries; the group's own entries do not
        // count.
        offered = true;
    });
    builder.AddSeparator(true);
    top(ContextMenuCommand::ShowProperties, StringID::Properties);
    return offered;
}

bool CBaseGroupElement::BuildContextMenu(CContextMenuBuilder& builder, bool) { return BuildMenu(builder, true); }

// The list's group.

CGroupElement::CGroupElement(std::string id, std::shared_ptr<CEmbroiderySettings> settings)
    : groupId(std::move(id)), groupUniqueId(GenerateUniqueID())
{
    // Null leaves the settings object that the base constructor made.
    if (settings)
        m_settings = std::move(settings);
}

std::unique_ptr<IBaseElement> CGroupElement::Clone(bool deep) const
{
    // The copy has a new group id, which Add gives to each cloned child, but it shares this
    // group's settings object.
    auto copy = std::make_unique<CGroupElement>(NewGroupID(), m_settings);
    copy->enabled = enabled;
    for (const auto& child : m_elements)
        if (child)
            copy->Add(std::shared_ptr<IBaseElement>(child->Clone(deep)));
    // Must follow the loop, since each Add resets frame, transforms and rotation point.
    copy->rotationTransform = rotationTransform;
    copy->scaleTransform = scaleTransform;
    copy->translationTransform = translationTransform;
    copy->underlyingRectangle = underlyingRectangle;
    copy->rotatePoint = rotatePoint;
    return copy;
}

void CGroupElement::SetGroupID(std::string id)
{
    groupId = id;
    // A nested group takes the id as well and passes it on to its own members.
    for (auto& child : m_elements)
        if (child)
            child->SetGroupID(id);
}

void CGroupElement::Add(std::shared_ptr<IBaseElement> child)
{
    if (!child)
        return;
    ShareSettingsWith(child);
    // Done while the pointer is still held here; the base Add takes it over. This use is also why
    // null is tested before the base does so.
    child->SetGroupID(groupId);
    CBaseGroupElement::Add(std::move(child));
}

bool CGroupElement::Draw(IDrawContext& context)
{
    // A member that cannot draw is outlined, as the list does with its entries.
    for (auto& child : m_elements)
        if (child && !child->Draw(context))
            DrawOutlineOfUndrawn(context, child->GetDisplayRectangle());
    // Reports success even if members failed, since they have been outlined above.
    return true;
}

void CGroupElement::DrawOverViewDesign(IDrawContext& context)
{
    for (auto& child : m_elements)
        if (child)
            child->DrawOverViewDesign(context);
}

void CGroupElement::UpdateElement()
{
    const bool individual = IsIndividualEditMode();
    const bool selected = IsSelected(AnySelected);
    const bool groupEnabled = IsEnabled();
    for (auto& child : m_elements) {
        if (!child)
            continue;
        // In individual edit mode members keep their own selection; the base version would select
        // them all as soon as one was selected.
        if (!individual)
            child->SetSelected(selected);
        child->SetEnabled(!groupEnabled);
        child->UpdateElement();
    }
    ResetBoundingBox();
}

BaseElementDrawFunction CGroupElement::MakeDrawDesignFn(IDrawContext& context)
{
    std::vector<BaseElementDrawFunction> steps;
    for (auto& child : m_elements)
        if (child)
            steps.push_back(child->MakeDrawDesignFn(context));
    // The display rectangle is measured now, when the function is built, not when it runs.
    return MakeSequenceDrawFn(std::move(steps), GetDisplayRectangle());
}

void CGroupElement::DrawTracker(IDrawContext& context, float zoom)
{
    const bool individual = IsIndividualEditMode();
    // In individual edit mode the frame is drawn before the members' trackers, otherwise after
    // them. IsEnabled is false in that mode, so the frame then gets the other handle style.
    if (individual)
        DrawFrame(context, zoom, IsEnabled(), kGroupFrame);
    if (!groupId.empty())
        for (auto& child : m_elements)
            if (child && child->IsSelected(AnySelected))
                child->DrawTracker(context, zoom);
    if (!individual)
        DrawFrame(context, zoom, IsEnabled(), kGroupFrame);
}

bool CGroupElement::BuildContextMenu(CContextMenuBuilder& builder, bool) { return BuildMenu(builder, false); }

void CGroupElement::SetEmbroiderySettings(std::shared_ptr<CEmbroiderySettings> settings)
{
    CWithEmbroiderySettings::SetEmbroiderySettings(std::move(settings));
    // Follows the base call so that the children get the new object. The pointer of a nested group
    // is replaced too, but not those of its members.
    for (auto& child : m_elements)
        ShareSettingsWith(child);
}

} // namespace QorSoftware::EmbroideryEditing

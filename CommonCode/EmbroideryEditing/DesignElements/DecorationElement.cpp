#include "EmbroideryEditing/DesignElements/DecorationElement.h"

#include "EmbroideryEditing/DesignElements/ElementDrawing.h"
#include "EmbroideryEditing/DesignElements/ElementGeometry.h"
#include "EmbroideryEditing/DesignElements/EmbellishmentGeometry.h"
#include "EmbroideryEditing/DesignElements/VodElementBase.h"
#include "EmbroideryEditing/EditingTools.h"
#include "EmbroideryEditing/ScaleOperation.h"
#include "Maths/AffineTransformOps.h"
#include "Qh4/Emb/MergeDesigns.h"

#include <cmath>

namespace QorSoftware::EmbroideryEditing {

using CommonTypes::PointF;
using CommonTypes::PointI;
using Maths::AffineTransform;
using EmbellishmentGeometry::ScaleAbout;
using EmbellishmentGeometry::WriteTexts;

CDecorationElement::CDecorationElement() : uniqueId(GenerateUniqueID()) {}

void CDecorationElement::SetSelected(bool value)
{
    selected = value;
    enabled = true;
    ResetRotationPoint(false);
}

AffineTransform CDecorationElement::GetTransform() const { return Maths::Concat(placement, rotation); }

std::shared_ptr<Qh4::IEmbSubDesign> CDecorationElement::GetTemporaryFinishedDesign()
{
    const auto record = GetRecreationParameters();
    if (!record)
        return nullptr;
    auto design = StitchesOf(*record);
    if (!design)
        return nullptr;
    design->SetGroupId(groupId);
    WriteTexts(*design, notes, settings);
    return design;
}

std::shared_ptr<Qh4::IEmbSubDesign> CDecorationElement::GetSourceDesign()
{
    if (!finishedDesign)
        finishedDesign = GetTemporaryFinishedDesign();
    return finishedDesign;
}

CreateFinishedElementWarnings CDecorationElement::CreateFinishedElement()
{
    SetRecreationParameters(GetRecreationParameters());
    finishedDesign = GetTemporaryFinishedDesign();
    if (finishedDesign)
        finishedDesign->SetRecreationParams(GetRecreationParameters());
    CreateNotesForSaving();
    return {};
}

uint64_t CDecorationElement::GetStitchCount()
{
    const auto design = GetSourceDesign();
    return design ? design->GetStitchCount() : 0;
}

void CDecorationElement::CreateNotesForSaving()
{
    if (finishedDesign)
        WriteTexts(*finishedDesign, notes, settings);
}

void CDecorationElement::SetupNotesAndSettings()
{
    if (!finishedDesign)
        return;
    notes = EmbellishmentGeometry::ReadNotes(*finishedDesign);
    settings = EmbellishmentGeometry::ReadSettings(*finishedDesign);
}

void CDecorationElement::MergeInDesign(Qh4::IEmbSubDesign& other, bool mergeTexts)
{
    ClearCache();
    CreateFinishedElement();
    if (!finishedDesign)
        return;
    Qh4::StitchAlgorithms::MergeDesign(*finishedDesign, other, mergeTexts);
    SetupNotesAndSettings();
    if (const auto merged = finishedDesign->GetRecreationParams())
        SetRecreationParameters(merged);
}

void CDecorationElement::MergeInElement(CDecorationElement& other, bool mergeTexts)
{
    const auto design = other.GetTemporaryFinishedDesign();
    if (!design)
        return;
    design->SetRecreationParams(other.GetRecreationParameters());
    MergeInDesign(*design, mergeTexts);
}

void CDecorationElement::ResetTransforms()
{
    placement = AffineTransform{};
    rotation = AffineTransform{};
    flippedLeftRight = flippedTopBottom = false;
}

void CDecorationElement::Offset(float dx, float dy, bool)
{
    placement.m4 += dx;
    placement.m5 += dy;
    finishedDesign.reset();
    ResetRotationPoint(false);
}

void CDecorationElement::SetPosition(float x, float y)
{
    placement.m4 = x;
    placement.m5 = y;
    finishedDesign.reset();
    ResetRotationPoint(false);
}

void CDecorationElement::OffsetRotatePoint(float dx, float dy)
{
    rotationPoint.x += dx;
    rotationPoint.y += dy;
    rotationPointMoved = true;
}

void CDecorationElement::ResetRotationPoint(bool force)
{
    if (rotationPointMoved && !force)
        return;
    rotationPoint = EmbellishmentGeometry::CentreUnder(GetTransform(), GetUnderlyingDesignRectangle());
    rotationPointMoved = false;
}

bool CDecorationElement::CalculateRotation(float angle, PointF* centre)
{
    const PointF pivot = centre ? *centre : GetRotatePoint();
    if (!ElementGeometry::RotateAbout(angle, pivot, placement, rotation))
        return false;
    finishedDesign.reset();
    return true;
}

bool CDecorationElement::CalculateRotationEnd()
{
    ResetRotationPoint(false);
    return true;
}

void CDecorationElement::SetRotateAngle(float angle, PointF* centre)
{
    CalculateRotation(angle - std::atan2(rotation.m1, rotation.m0), centre);
    ResetRotationPoint(true);
}

void CDecorationElement::ScaleOperation(int x, int y, ExtendedEnum tool, bool proportional, bool fromCentre)
{
    const CommonTypes::RectI r = GetUnderlyingDesignRectangle();
    AffineTransform scale;
    PointF fixed{0.0f, 0.0f};
    if (const auto handle = CornerHandleOf(tool, r)) {
        fixed = fromCentre ? ElementGeometry::CentreOf(r) : handle->anchor;
        // Only the factors are wanted: the placement stays.
        AffineTransform copy = placement;
        AdjustForScaleOperation(PointI{x, y}, fixed, handle->corner, proportional, r, copy, scale, rotation);
    }
    TransformRecord(ScaleAbout(fixed, scale.m0, scale.m3));
    finishedDesign.reset();
}

bool CDecorationElement::ScaleOperation(float factor)
{
    const PointF c = ElementGeometry::CentreOf(GetUnderlyingDesignRectangle());
    AffineTransform copy = placement, scale;
    AdjustForScaleOperation(c, factor, copy, scale, rotation);
    TransformRecord(ScaleAbout(c, scale.m0, scale.m3));
    finishedDesign.reset();
    return true;
}

// The design-space scale seen in the turned frame of the record, diagonal only, so
// that no shear arises.
void CDecorationElement::ScaleOperation(PointF pivot, float sx, float sy)
{
    const double theta = std::atan2(rotation.m1, rotation.m0);
    const float c2 = float(std::cos(theta) * std::cos(theta));
    const float s2 = float(std::sin(theta) * std::sin(theta));
    TransformRecord(AffineTransform{c2 * sx + s2 * sy, 0.0f, 0.0f, s2 * sx + c2 * sy, 0.0f, 0.0f});
    placement.m4 = pivot.x + (placement.m4 - pivot.x) * sx;
    placement.m5 = pivot.y + (placement.m5 - pivot.y) * sy;
    finishedDesign.reset();
}

void CDecorationElement::SetScale(float sx, float sy)
{
    TransformRecord(ScaleAbout(ElementGeometry::CentreOf(GetUnderlyingDesignRectangle()), sx, sy));
    finishedDesign.reset();
}

void CDecorationElement::EndScaleOp()
{
    ClearCache();
    ResetRotationPoint(false);
}

void CDecorationElement::SetFlipLeftRight(bool flip)
{
    if (flip != flippedLeftRight)
        FlipLeftToRight(true);
}

void CDecorationElement::SetFlipTopBottom(bool flip)
{
    if (flip != flippedTopBottom)
        FlipLeftToRight(false);
}

ExtendedEnum CDecorationElement::GetTrackerPoints(PointI point, float zoom, bool testHandles)
{
    CVodElementBase::GetTrackerPointsImplInfo info;
    info.elementTransform = GetTransform();
    info.trackerRectangle = GetUnderlyingDesignRectangle();
    info.rotationCentre = rotationPoint;
    return CVodElementBase::GetTrackerPointsImpl(point, zoom, testHandles, info);
}

PointI CDecorationElement::GetHitPoint(ExtendedEnum tool)
{
    return CVodElementBase::GetHitPointImpl(tool, GetUnderlyingDesignRectangle());
}

void CDecorationElement::DrawTracker(IDrawContext& context, float zoom)
{
    // Which handles the frame showed is not needed here.
    bool handlesHidden = true;
    context.DrawRectTrackers(GetTransform(), rotation, TrackerRectOf(GetUnderlyingDesignRectangle()), rotationPoint,
                             zoom, inHoop == InHoop, enabled, EmbellishmentGeometry::kTrackerKind, handlesHidden);
}

void CDecorationElement::DrawRotateTracker(IDrawContext& context, float zoom)
{
    EmbellishmentGeometry::DrawRotateTracker(context, zoom, GetUnderlyingDesignRectangle(), GetTransform(),
                                             GetRotatePoint());
}

bool CDecorationElement::BuildContextMenu(CContextMenuBuilder& builder, bool severalSelected)
{
    return EmbellishmentGeometry::BuildCombineOrPropertiesMenu(builder, severalSelected);
}

} // namespace QorSoftware::EmbroideryEditing

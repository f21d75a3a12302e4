#include "Seamio/Shapes/SDE_EmbroideryShapeBase.h"

#include "Seamio/Services/FloatingPointUtility.h"

SDE_EmbroideryShapeBase::SDE_EmbroideryShapeBase() = default;

SDE_EmbroideryShapeBase::SDE_EmbroideryShapeBase(SDE_EmbroideryShapeBase const* source)
{
    if (!source) return;
    lineDirty = source->lineDirty;
    copySettings(*source);
}

SDE_EmbroideryShapeBase::~SDE_EmbroideryShapeBase() { m_registration.Unregister(); }

SDE_IfcEmbroideryShape* SDE_EmbroideryShapeBase::GetNodeEmbroideryShapeIfc() const
{
    return const_cast<SDE_EmbroideryShapeBase*>(this);
}

void SDE_EmbroideryShapeBase::GetAlignment(SD_ALIGNMENT_WIDTH& width, SD_ALIGNMENT_HEIGHT& height, int& gap) const
{
    width = alignmentWidth;
    height = alignmentHeight;
    gap = alignmentGap;
}

void SDE_EmbroideryShapeBase::GetAlignmentFixAngle(bool& fixed, short& angle) const
{
    fixed = fixAngleEnabled;
    angle = fixAngle;
}

void SDE_EmbroideryShapeBase::SetAlignment(SD_ALIGNMENT_WIDTH width, SD_ALIGNMENT_HEIGHT height, int gap)
{
    alignmentWidth = width;
    alignmentHeight = height;
    alignmentGap = gap;
}

void SDE_EmbroideryShapeBase::SetAlignmentFixAngle(bool fixed, short angle)
{
    fixAngleEnabled = fixed;
    fixAngle = angle;
}

void SDE_EmbroideryShapeBase::GetLineLength(unsigned int& length) const
{
    refreshLine();
    length = static_cast<unsigned int>(FloatingPointUtility::ToInt32(getCurveLength()));
}

bool SDE_EmbroideryShapeBase::sameSettings(SDE_EmbroideryShapeBase const& other) const
{
    return name == other.name && fixAngleEnabled == other.fixAngleEnabled && fixAngle == other.fixAngle &&
           alignmentHeight == other.alignmentHeight && alignmentSide == other.alignmentSide &&
           alignmentWidth == other.alignmentWidth && alignmentGap == other.alignmentGap && userId == other.userId;
}

void SDE_EmbroideryShapeBase::copySettings(SDE_EmbroideryShapeBase const& other)
{
    fixAngleEnabled = other.fixAngleEnabled;
    name = other.name;
    fixAngle = other.fixAngle;
    alignmentHeight = other.alignmentHeight;
    alignmentSide = other.alignmentSide;
    alignmentWidth = other.alignmentWidth;
    alignmentGap = other.alignmentGap;
    userId = other.userId;
}

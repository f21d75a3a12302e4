#include "Seamio/DesignElements/SDE_StitchIteratorBase.h"

SDE_StitchIteratorBase::SDE_StitchIteratorBase(SDE_StitchIteratorBase const* other)
    : m_stitchDataType(other->m_stitchDataType),
      m_mutex(other->m_mutex),
      m_transform(other->m_transform),
      itsUserSpace(other->itsUserSpace)
{
}

void SDE_StitchIteratorBase::SetUserSpace(AffineTransform const& userSpace)
{
    itsUserSpace = userSpace;
    Refresh();
}

void SDE_StitchIteratorBase::UseStitchDataType(SD_STITCH_DATA_TYPE type)
{
    if (type == m_stitchDataType) return;
    m_stitchDataType = type;
    Refresh();
}

#include "Seamio/DesignElements/SDE_StitchIteratorBase.h"

#include "Seamio/DesignElements/SDE_IfcThreadPortionCalculatorFactory.h"

SDE_StitchIteratorBase::SDE_StitchIteratorBase(RCPtr<SharedMutex> mutex) : m_mutex(mutex) { initRelations(); }

SDE_StitchIteratorBase::SDE_StitchIteratorBase(SDE_StitchIteratorBase const* other)
    : m_stitchDataType(other->m_stitchDataType),
      m_mutex(other->m_mutex),
      m_transform(other->m_transform),
      itsUserSpace(other->itsUserSpace)
{
    initRelations();
}

void SDE_StitchIteratorBase::initRelations()
{
    itsThreadPortionCalculatorInputParams = std::make_unique<ThreadPortionCalculatorInputParams>();
    itsThreadPortionCalculatorOutputParamsEmb = std::make_unique<ThreadPortionCalculatorOutputParamsEmb>();
    if (SDE_IfcThreadPortionCalculatorFactory* factory = SDE_IfcThreadPortionCalculatorFactory::Instance()) {
        itsThreadPortionCalculatorEmb = factory->Create();
        // a calculator whose set-up fails is used all the same
        if (itsThreadPortionCalculatorEmb) itsThreadPortionCalculatorEmb->Init();
    }
}

void SDE_StitchIteratorBase::TPCCalculate(bool restart, int stitchIndex)
{
    ThreadPortionCalculatorInputParams& in = *itsThreadPortionCalculatorInputParams;
    ThreadPortionCalculatorOutputParamsEmb& out = *itsThreadPortionCalculatorOutputParamsEmb;
    in.stitch_index = stitchIndex;
    if (restart) itsThreadPortionCalculatorEmb->Reset();
    itsThreadPortionCalculatorEmb->Calculate(in, out);
    m_stitchInfo.thread_portion = out.stitch_length_comp;
    m_stitchInfo.stitch_length = out.stitch_length;
    m_stitchInfo.thread_length = restart ? 0 : m_stitchInfo.thread_length + out.stitch_length_comp;
    m_stitchInfo.stitch_dir = out.stitch_dir;
    m_stitchInfo.satin_dir = out.satin_dir;
    m_stitchInfo.stitch_type = out.stitch_type;
    m_stitchInfo.fill_space = out.fill_space ? 1 : 0;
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

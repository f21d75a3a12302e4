#pragma once
// The colour block of a normal design: up to two stitch-data chunks, type 1
// preferred for display and measurement, type 0 the common data. Containers are
// shared by reference count with copies of the block and with iterators.
#include "Seamio/DesignElements/SDE_ColourBlockBase.h"

class SDE_ColourBlockDesign : public SDE_ColourBlockBase {
public:
    SDE_ColourBlockDesign(SDE_Design* design, RCPtr<SharedMutex> mutex) : SDE_ColourBlockBase(design, mutex) {}
    ~SDE_ColourBlockDesign() override;

    // The block takes over the chunk's buffer; false for a type other than 0 and 1
    // or without a container factory.
    unsigned int AddStitchData(SD_STITCH_DATA data, SD_STITCH_DATA_TYPE type) override;
    SD_STITCH_DATA GetStitchdata(SD_STITCH_DATA_TYPE type) override;
    // Maps both chunks' moves and the offset through the transform's linear
    // part, re-encoded in whole micrometres.
    void ApplyTransform(AffineTransform const& transform) override;
    SDE_StitchIteratorColourBlock* CreateStitchIterator() override;
    RCPtr<SDC_StitchDataContainer> GetStitchData(SD_STITCH_DATA_TYPE type) override;
    RCPtr<SDC_StitchDataContainer> getPresentStitchData() override;
    void updateProperties() override;
    SDE_ColourBlockDesign* GetColourBlockDesign() override { return this; }

    using SDE_ColourBlockBase::Copy;
    // The base copy, then the target shares this block's containers.
    virtual void Copy(SDE_ColourBlockDesign* target);
    // Shares the container in the slot, without notice; false for another type.
    virtual bool SetStitchData(RCPtr<SDC_StitchDataContainer>& data, SD_STITCH_DATA_TYPE type);

private:
    RCPtr<SDC_StitchDataContainer>* slot(SD_STITCH_DATA_TYPE type);

    RCPtr<SDC_StitchDataContainer> m_stitchDataType0;
    RCPtr<SDC_StitchDataContainer> m_stitchDataType1;
};

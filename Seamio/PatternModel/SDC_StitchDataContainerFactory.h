#pragma once
// The library's stitch-data container factory: common, design and SDC001 chunks.
#include "Seamio/PatternModel/ifcSDStitchDataContainerFactory.h"

class SDC_StitchDataContainerFactory : public ifcSDStitchDataContainerFactory {
public:
    SDC_StitchDataContainerFactory() = default;
    RCPtr<SDC_StitchDataContainer> Create(SD_STITCH_DATA data) override;
};

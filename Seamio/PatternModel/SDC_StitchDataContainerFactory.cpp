/*
 * Creates the container class that matches a chunk's containerType and initializes it before
 * handing it out; for a type without a case the result is an empty pointer.
 */
#include "Seamio/PatternModel/SDC_StitchDataContainerFactory.h"

#include "Seamio/Containers/SDC_StitchDataContainerCommon.h"
#include "Seamio/Containers/SDC_StitchDataContainerDesign.h"
#include "Seamio/PatternModel/SDC_StitchDataContainerSDC001.h"

SEAMIO_FACTORY_REGISTRATION_BODY(ifcSDStitchDataContainerFactory)

RCPtr<SDC_StitchDataContainer> SDC_StitchDataContainerFactory::Create(SD_STITCH_DATA data)
{
    SDC_StitchDataContainer* container = nullptr;
    switch (data.containerType) {
    case SD_STITCH_DATA_COMMON: container = new SDC_StitchDataContainerCommon(data); break;
    case SD_STITCH_DATA_DESIGN: container = new SDC_StitchDataContainerDesign(data); break;
    case SD_STITCH_DATA_SDC001: container = new SDC_StitchDataContainerSDC001(data); break;
    default: return RCPtr<SDC_StitchDataContainer>();
    }
    RCPtr<SDC_StitchDataContainer> result(container);
    // Construction is complete here, so virtual calls reach the derived container, which they
    // would not do from a base constructor.
    result->PostInitialize();
    return result;
}

#pragma once
// Makes the stitch-data container of a chunk's encoding.
#include "Seamio/Containers/SDC_StitchDataContainer.h"
#include "Seamio/Interfaces/SDFactoryRegistration.h"

class ifcSDStitchDataContainerFactory {
    SEAMIO_FACTORY_REGISTRATION(ifcSDStitchDataContainerFactory)
    // Empty for an unknown container type, whose buffer then stays with the caller.
    virtual RCPtr<SDC_StitchDataContainer> Create(SD_STITCH_DATA data) = 0;
};

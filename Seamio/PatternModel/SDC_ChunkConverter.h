#pragma once
// Rewrites a stitch-data chunk of the common encoding into the SDC001 encoding,
// record by record, keeping every stitch, side step and command both can express.
#include "Seamio/Containers/SDC_StitchDataContainer.h"

class SDC_ChunkConverter {
public:
    virtual ~SDC_ChunkConverter() = default;
    // True with a new buffer in out (the caller's, array delete); the input stays as it was.
    bool copyCommonToSDC001(SD_STITCH_DATA const& in, SD_STITCH_DATA& out) const;
};

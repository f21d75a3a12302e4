#pragma once
// The stitches a prefetching sewing iterator has computed ahead.

#include "Seamio/Interfaces/SDTypes.h"

class ifcSDStitchXyz;

class ifcSDPrefetchIterator {
public:
    virtual ~ifcSDPrefetchIterator() = default;
    virtual int GetStitchAt(unsigned int offset, ifcSDStitchXyz& stitch) const = 0;
    virtual int GetStitchAt(unsigned int offset, SD_STITCH_UM& stitch) const = 0;
};

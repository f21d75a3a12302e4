#pragma once
// What a client may install in gIfcImageGenerator to turn a tapering
// pattern's sewing iterator into stitches; the library installs none.
#include "Seamio/Containers/SDC_StitchDataContainer.h"

class ifcSDSewingIterator;

// Stitches made from a sewing iterator, read front to back.
class ifcImageStitchSource {
public:
    virtual ~ifcImageStitchSource() = default;
    // Three preparing steps (0, 1, 2) before the first stitch is read.
    virtual void Prepare(int step, int argument) = 0;
    virtual bool IsDone() const = 0;
    virtual void GetCurrentStitch(SD_STITCH_UM& stitch) const = 0;
    virtual void Next() = 0;
};

class ifcImageGenerator {
public:
    virtual ~ifcImageGenerator() = default;
    // A source of the iterator's stitches over the repetitions, kept by the
    // generator; null when it has none. The iterator stays the caller's.
    virtual ifcImageStitchSource* CreateStitchSource(ifcSDSewingIterator* iterator, unsigned short repetitions,
        unsigned short reserved) = 0;
};

#pragma once
// An appliqué design: its two flags and the kind of attachment.

#include "Seamio/Interfaces/SDTypes.h"

// The attachment stitches an appliqué design was built with.
enum SD_APPLIQUE_ATTACHEMENT_TYPE : int {
    // the placement line sewn a second time
    SD_APPLIQUE_ATTACHEMENT_RUNNING = 0,
    // the placement line as a triple stitch
    SD_APPLIQUE_ATTACHEMENT_TRIPLE = 1,
    // a straight pass and back, then zig-zag
    SD_APPLIQUE_ATTACHEMENT_ZIGZAG = 2,
    SD_APPLIQUE_ATTACHEMENT_NONE = 3
};

class ifcSDAppliqueDesign {
public:
    virtual ~ifcSDAppliqueDesign() = default;
    virtual void GetType(bool& first, SD_APPLIQUE_ATTACHEMENT_TYPE& attachment, bool& second) const = 0;
};

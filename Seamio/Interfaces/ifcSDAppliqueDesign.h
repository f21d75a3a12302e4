#pragma once
// An appliqué design: its two flags and the kind of attachment.

#include "Seamio/Interfaces/SDTypes.h"

class ifcSDAppliqueDesign {
public:
    virtual ~ifcSDAppliqueDesign() = default;
    virtual void GetType(bool& first, SD_APPLIQUE_ATTACHEMENT_TYPE& attachment, bool& second) const = 0;
};

#pragma once
// A legacy colour record that starts as the default thread (one colour, default
// weight and material, empty texts), with the named threads the tools need.
#include "StitchList/ColourData.h"

namespace QorSoftware {

struct ColourDataEx : ColourData {
    ColourDataEx() = default;
    // The thread the splitter marks empty sections with.
    static ColourDataEx MakeSoldierBlue();
};

} // namespace QorSoftware

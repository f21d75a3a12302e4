#pragma once
// The stitch group analysis of a block taken from a sub-design.
#include "StitchAlgorithms/Resize/StitchGroups.h"

namespace QorSoftware {

class CStitchGroupsQh4 : public CStitchGroupsT<t_stitchQh4> {
public:
    using CStitchGroupsT<t_stitchQh4>::CStitchGroupsT;
};

} // namespace QorSoftware

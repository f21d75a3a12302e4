#pragma once
// Editing tools and tracker handles, carried as the value of an ExtendedEnum.
#include "Fundamentals/ExtendedEnum.h"

#include <cstdint>

namespace QorSoftware::EmbroideryEditing {

enum class eEditingTools : uint32_t {
    Nothing = 0,
    TrackerBody = 1,
    TopEdgeHandle = 2,
    LeftEdgeHandle = 3,
    RotateHandle = 4,
    RotationPoint = 5,
    TopLeftHandle = 28,
    TopRightHandle = 29,
    BottomRightHandle = 30,
    BottomLeftHandle = 31,
};

} // namespace QorSoftware::EmbroideryEditing

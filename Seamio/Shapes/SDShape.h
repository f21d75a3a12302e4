#pragma once
// The shape record of a composite design: the user id and the line as
// control points and curve settings, handed in and out by value.
#include "Seamio/Shapes/Curve.h"

struct SD_SHAPE {
    // 0: none chosen; the node registry may map it to a replacement shape.
    unsigned int UserId = 0;
    ::Curve<float> Curve;
};

#pragma once
// The path element's object; its path data members come with the path reader.
#include "Brushwise/Draw/PathBase.h"

#include <vector>

namespace QorSoftware::Brushwise {

class PathObjSVG {
public:
    // The cardinal points of an arc on whole tenths of a millimetre; out is replaced.
    static void MakeArcPoints(PointF start, PointF end, double rx, double ry, int rotation, int largeArc, int sweep,
                              std::vector<PointF>& out);
};

} // namespace QorSoftware::Brushwise

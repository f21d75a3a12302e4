#pragma once
// The curved crosshatch fill: one or two families of parallel circular arcs over the
// whole shape, each family at its own angle, its bulge changing from the first arc to
// the last; neighbouring arcs run in opposite directions.
#include "CanFileManager/TrimmedShape.h"

#include <vector>

namespace QorSoftware {

class CCurvedCrossHatchFill : public CTrimmedShape {
public:
    void MakeCanvasStitchPoints(std::vector<PointI>& canvas) override;
    void MakeMotifCanvas(std::vector<PointI>& canvas, MotifLineParams& params) override;

    // The points of one arc from p1 towards p2 (p2 left out); only axis-parallel chords.
    void AddCurvedLine(std::vector<PointI>& canvas, PointI p1, PointI p2, double bulge) const;
    static RectI RotatedRect(const RectI& rect, double angle);

    std::vector<int32_t> lineEnds; // canvas size after each arc; -1 where the second family begins
    double firstAngle = 0;         // radians; negative switches the family off
    double secondAngle = 0;
    int32_t stitchLength = 40;     // chord between arc points; below 1 counts as 1
    int32_t lineType = 0;          // 1 double, 3 triple, else single
    int32_t spacing = 50;          // between arcs; below 1 counts as 1
    int32_t secondStartBulge = 0;
    int32_t secondEndBulge = 0;
    int32_t firstStartBulge = 0;
    int32_t firstEndBulge = 0;
};

} // namespace QorSoftware

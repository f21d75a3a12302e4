#pragma once
// The shape fill: a spiral of growing copies of a border shape from the border-shape
// catalogue about a centre, each turn one spacing farther out.
#include "CanFileManager/TrimmedShape.h"

#include <vector>

namespace QorSoftware {

class CShapeFill : public CTrimmedShape {
public:
    struct PolarPoint {
        double angle = 0; // radians
        double radius = 0;
    };

    void MakeCanvasStitchPoints(std::vector<PointI>& canvas) override;
    std::unique_ptr<Qh4::IEmbSubDesign> CreateDesignFromStitchPoints(std::vector<PointI>& canvas) override;

    // Appends the border shape's points and types; false when the index has no shape.
    bool GetShapePoints(std::vector<PointI>& points, std::vector<int32_t>& types, double& factor,
                        PointI& shapeCentre) const;
    static void GetPointsInPolarCoordinates(std::vector<PolarPoint>& out, const PointI* points, int32_t count,
                                            PointI centre);
    // Whether the segment meets the half-open rectangle.
    static bool LineInRect(PointI p1, PointI p2, const RectI& rect);
    void MakeShapeSpiral(std::vector<PointI>& canvas, std::vector<int32_t>& types, PointI centre, double spacing,
                         bool direction) const;

    int32_t shapeIndex = 3;
    double spacing = 0; // between turns, before the border shape's factor; below 1 after it counts as 1
    PointI centre{0, 0};
    bool direction = false;
};

} // namespace QorSoftware

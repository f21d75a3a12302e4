#pragma once
// The spiral fill: an Archimedean spiral about a centre out to the farthest point of the
// shape, its pitch following the density markers from the centre to the rim.
#include "CanFileManager/DesignObjectsProperties.h"
#include "CanFileManager/TrimmedShape.h"

#include <vector>

namespace QorSoftware {

class CSpiralFill : public CTrimmedShape {
public:
    void MakeCanvasStitchPoints(std::vector<PointI>& canvas) override;

    void SetDensity(const ShapeListObjects::Properties::FillDensityData2& d);
    // The pitch at the radius.
    static double GetDensity(const ShapeListObjects::Properties::FillDensityData2& d, double radius,
                             int32_t maxRadius);
    void MakeArchimedeanSpiral(std::vector<PointI>& canvas, PointI centre,
                               const ShapeListObjects::Properties::FillDensityData2& d, int32_t maxRadius,
                               bool direction);

    ShapeListObjects::Properties::FillDensityData2 density; // markers sorted by position
    PointI centre{0, 0};
    bool direction = true;
};

} // namespace QorSoftware

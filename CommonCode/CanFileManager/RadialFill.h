#pragma once
// The radial fill: a star of straight spokes about a centre, sewn alternately inwards
// and outwards; new rings of spokes begin farther out so that neighbouring spokes stay
// about one spacing apart, with staggered inner ends.
#include "CanFileManager/TrimmedShape.h"

#include <vector>

namespace QorSoftware {

class CRadialFill : public CTrimmedShape {
public:
    struct RadiusLayer {
        int32_t layer = 0;
        double angleStep = 0; // degrees
        double startRadius = 0;
    };

    void MakeCanvasStitchPoints(std::vector<PointI>& canvas) override;
    std::unique_ptr<Qh4::IEmbSubDesign> CreateDesignFromStitchPoints(std::vector<PointI>& canvas) override;

    void GetRadiusLayers(double spacing, double maxRadius);
    void AddStitchPointAtAngle(double angle, bool& toggle, std::vector<PointI>& canvas, int32_t spokeIndex,
                               PointI centre, double maxRadius) const;

    double spacing = 4.0; // between neighbouring spokes where a ring begins; below 1 counts as 1
    PointI centre{0, 0};
    std::vector<RadiusLayer> radiusLayers;
};

} // namespace QorSoftware

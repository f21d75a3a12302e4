#pragma once
// Curves built for the tests: straight Bezier pieces along x, runs between
// jumps, and a control point record made in one call.
#include <vector>

#include "Seamio/Shapes/Curve.h"

namespace curvetest {

using CP = Curve<float>::CURVE_CP;

inline CP Cp(float x, float y, int sharp = 0, int connected = 1, float weight = 0.0f, int closed = 0)
{
    CP cp;
    cp.x = x;
    cp.y = y;
    cp.weight = weight;
    cp.sharp = sharp;
    cp.connected = connected;
    cp.closed = closed;
    return cp;
}

// One straight Bezier piece from (0, 0) to (length, 0) of the given points.
inline Curve<float> Line(float length, int points)
{
    Curve<float> c;
    c.SetControlPointVector({Cp(0, 0, 1), Cp(length, 0, 1)}, Curve<float>::CURVE_CALCULATION_BEZIER);
    c.ComputeCurve(points);
    return c;
}

// Straight drawn runs of the given lengths along x, a jump of 10 between
// neighbours, each run one piece of the given points.
inline Curve<float> Runs(std::vector<float> const& lengths, int points)
{
    std::vector<CP> cps;
    float x = 0.0f;
    for (std::size_t i = 0; i < lengths.size(); ++i) {
        cps.push_back(Cp(x, 0, 1, 1));
        x += lengths[i];
        // The piece from here to the next run is not drawn.
        cps.push_back(Cp(x, 0, 1, i + 1 < lengths.size() ? 0 : 1));
        x += 10.0f;
    }
    Curve<float> c;
    c.SetControlPointVector(cps, Curve<float>::CURVE_CALCULATION_BEZIER);
    c.ComputeCurve(points);
    return c;
}

} // namespace curvetest

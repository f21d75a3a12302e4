#pragma once
// Satin-area outlines of corners for the tests: bands whose control point i faces
// control point n - 1 - i.
#include "Fundamentals/CommonTypes.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace SatinAreaShapes {

using QorSoftware::CommonTypes::PointI;

inline constexpr double kTau = 2 * 3.141592653589793;

// Side A in order, then side B back.
inline std::vector<PointI> Band(const std::vector<PointI>& sideA, const std::vector<PointI>& sideB)
{
    std::vector<PointI> out = sideA;
    out.insert(out.end(), sideB.rbegin(), sideB.rend());
    return out;
}

// A band 2 * halfWidth wide along one period of a sine wave: an S lying on its side.
inline std::vector<PointI> Wave(double length, double amplitude, double halfWidth, int perSide)
{
    std::vector<PointI> a, b;
    for (int i = 0; i < perSide; ++i) {
        const double t = double(i) / (perSide - 1);
        const double x = length * t, y = amplitude * std::sin(kTau * t);
        const double dx = length, dy = amplitude * kTau * std::cos(kTau * t);
        const double len = std::hypot(dx, dy);
        a.push_back({int32_t(std::lround(x - halfWidth * dy / len)), int32_t(std::lround(y + halfWidth * dx / len))});
        b.push_back({int32_t(std::lround(x + halfWidth * dy / len)), int32_t(std::lround(y - halfWidth * dx / len))});
    }
    return Band(a, b);
}

// Three quarters of a ring 5 mm wide.
inline std::vector<PointI> RingBand()
{
    std::vector<PointI> a, b;
    for (int i = 0; i <= 18; ++i) {
        const double t = 0.75 * kTau * i / 18;
        a.push_back({int32_t(std::lround(250 * std::cos(t))), int32_t(std::lround(250 * std::sin(t)))});
        b.push_back({int32_t(std::lround(200 * std::cos(t))), int32_t(std::lround(200 * std::sin(t)))});
    }
    return Band(a, b);
}

// An L 5 mm wide, 40 by 30 mm.
inline std::vector<PointI> LShape() { return {{0, 300}, {0, 0}, {400, 0}, {400, 50}, {50, 50}, {50, 300}}; }

} // namespace SatinAreaShapes

#pragma once
// The stitch positions of a fill-like run for the splitting benchmarks.
#include "Fundamentals/CommonTypes.h"

#include <cstddef>
#include <random>

namespace QorSoftware::BenchFill {

// Calls add (point) count times: 2.5 mm stitches in rows 0.4 mm apart over width x height,
// centred on the origin, with a little jitter.
template <class Add>
void FillRun(size_t count, int width, int height, Add add)
{
    std::mt19937 rng(5);
    std::uniform_int_distribution<int> jitter(-3, 3);
    int x = -width / 2, y = -height / 2, dx = 25;
    for (size_t i = 0; i < count; ++i) {
        add(CommonTypes::PointI{x + jitter(rng), y});
        x += dx;
        if (x > width / 2 || x < -width / 2) {
            dx = -dx;
            x += dx;
            y += 4;
            if (y > height / 2)
                y = -height / 2;
        }
    }
}

} // namespace QorSoftware::BenchFill

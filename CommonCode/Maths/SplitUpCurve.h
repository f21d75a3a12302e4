#pragma once
// Splits a curve of points with one type each (0 a smooth point inside a curved run,
// any other value a corner that ends a run) into its segments: pairs (first point,
// kind), kind 2 a straight line to the next point, kind 3 or more a curve through that
// many consecutive points. Each run's last point begins the next run.
#include <cstddef>
#include <iterator>

namespace QorSoftware::Maths {

// Runs shorter than four points (three with threePointCurves) become one line per pair
// of points. Fewer than two types give nothing. The types of a run's first point and
// of the last point are never examined.
template <class TypeIt, class OutIt>
OutIt SplitUpCurve(TypeIt begin, TypeIt end, OutIt out, bool threePointCurves)
{
    const std::ptrdiff_t n = std::distance(begin, end);
    if (n < 2)
        return out;
    const int threshold = threePointCurves ? 3 : 4;
    std::ptrdiff_t start = 0;
    for (;;) {
        std::ptrdiff_t last = start + 1;
        while (last != n - 1 && *std::next(begin, last) == 0)
            ++last;
        const int length = int(last - start + 1);
        if (length >= threshold) {
            *out++ = int(start);
            *out++ = length;
        } else {
            for (std::ptrdiff_t i = start; i < last; ++i) {
                *out++ = int(i);
                *out++ = 2;
            }
        }
        if (last == n - 1)
            return out;
        start = last;
    }
}

} // namespace QorSoftware::Maths

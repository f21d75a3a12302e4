#include "Maths/RootFinding.h"

#include <cmath>

namespace QorSoftware::Maths {


BisectionRootResult FindRootByBisectionMethod(std::function<float(float)> f, float a, float b,
                                              unsigned maxIterations, const BisectionTest& stop,
                                              const BisectionTest& accept)
{
    if (maxIterations == 0)
        return {};
    // The memo keeps the promise of one call per distinct argument for any f.
    FCacher<float> memo(std::move(f));
    return BisectPure([&](float x) { return memo.get(x); }, a, b, maxIterations,
                      [&](float w, float v) { return stop(w, v); },
                      [&](float w, float v) { return accept && accept(w, v); });
}

} // namespace QorSoftware::Maths

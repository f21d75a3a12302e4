#include "Maths/RootFinding.h"

#include <cmath>

namespace QorSoftware::Maths {

namespace {
int SignOf(float v) { return v < 0.0f ? -1 : (v > 0.0f ? 1 : 0); }
} // namespace

BisectionRootResult FindRootByBisectionMethod(std::function<float(float)> f, float a, float b,
                                              unsigned maxIterations, const BisectionTest& stop,
                                              const BisectionTest& accept)
{
    BisectionRootResult best;
    bool haveBest = false;
    if (maxIterations == 0)
        return best;
    FCacher<float> memo(std::move(f));
    float lo = a, hi = b;
    float mid = hi * 0.5f + lo * 0.5f;
    for (unsigned i = 1;; ++i) {
        const float vlo = memo.get(lo);
        const float vmid = memo.get(mid);
        const float width = hi - lo;
        if (stop(width, vmid))
            return BisectionRootResult{true, mid, vmid, i, true};
        if (accept && (!haveBest || std::fabs(vmid) < std::fabs(best.value)) && accept(width, vmid)) {
            best = BisectionRootResult{true, mid, vmid, i, false};
            haveBest = true;
        }
        if (i >= maxIterations) {
            best.found = haveBest;
            best.stopped = false;
            return best;
        }
        if (SignOf(vmid) == SignOf(vlo))
            lo = mid;
        else
            hi = mid;
        mid = hi * 0.5f + lo * 0.5f;
    }
}

} // namespace QorSoftware::Maths

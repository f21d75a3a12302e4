#pragma once
// A memo for a function of one value, and bisection root finding with caller-supplied
// stop and accept tests.
#include <cmath>
#include <functional>
#include <map>

namespace QorSoftware::Maths {

template <class T>
class FCacher {
public:
    std::map<T, T> cache; // keyed by the exact argument; never shrinks
    std::function<T(T)> function;

    FCacher() = default;
    explicit FCacher(std::function<T(T)> f) : function(std::move(f)) {}

    // The function's value at x, computed once per distinct x; 0 with no function.
    T get(T x)
    {
        if (!function)
            return T(0);
        const auto it = cache.lower_bound(x);
        if (it != cache.end() && !(x < it->first) && !(it->first < x))
            return it->second;
        const T r = function(x);
        cache.emplace_hint(it, x, r);
        return r;
    }
};

struct BisectionRootResult {
    bool found = false;
    float x = 0.0f;
    float value = 0.0f;
    unsigned iteration = 0; // counted from 1
    bool stopped = false;   // the stop test ended the search
};

using BisectionTest = std::function<bool(float width, float value)>;

// Bisection on the sign of f inside [a, b]; stop must be set (an empty one throws
// std::bad_function_call), accept may be empty (no candidate is then kept).
BisectionRootResult FindRootByBisectionMethod(std::function<float(float)> f, float a, float b,
                                              unsigned maxIterations, const BisectionTest& stop,
                                              const BisectionTest& accept);

namespace Detail {
inline int SignOf(float v) { return v < 0.0f ? -1 : (v > 0.0f ? 1 : 0); }
} // namespace Detail

// The same bisection for a pure f and inline tests, without a memo or any allocation,
// for hot loops; f is called once at a and once at every new midpoint.
template <class F, class Stop, class Accept>
BisectionRootResult BisectPure(F&& f, float a, float b, unsigned maxIterations, Stop&& stop, Accept&& accept)
{
    BisectionRootResult best;
    bool haveBest = false;
    if (maxIterations == 0)
        return best;
    float lo = a, hi = b;
    float vlo = f(lo), vhi = 0.0f;
    bool haveHi = false;
    float mid = hi * 0.5f + lo * 0.5f;
    for (unsigned i = 1;; ++i) {
        // Once the interval no longer narrows the midpoint is an end already known.
        const float vmid = mid == lo ? vlo : (haveHi && mid == hi ? vhi : f(mid));
        const float width = hi - lo;
        if (stop(width, vmid))
            return BisectionRootResult{true, mid, vmid, i, true};
        if ((!haveBest || std::fabs(vmid) < std::fabs(best.value)) && accept(width, vmid)) {
            best = BisectionRootResult{true, mid, vmid, i, false};
            haveBest = true;
        }
        if (i >= maxIterations) {
            best.found = haveBest;
            best.stopped = false;
            return best;
        }
        if (Detail::SignOf(vmid) == Detail::SignOf(vlo)) {
            lo = mid;
            vlo = vmid;
        } else {
            hi = mid;
            vhi = vmid;
            haveHi = true;
        }
        mid = hi * 0.5f + lo * 0.5f;
    }
}

} // namespace QorSoftware::Maths

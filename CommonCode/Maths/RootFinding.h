#pragma once
// A memo for a function of one value, and bisection root finding with caller-supplied
// stop and accept tests.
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

} // namespace QorSoftware::Maths

#pragma once
// Sets of integers as ascending inclusive ranges (the visible stitches of a design).
#include <algorithm>
#include <cstdint>
#include <vector>

namespace QorSoftware::Maths {

template <class T>
struct Range {
    T low{}, high{};
    friend bool operator==(const Range&, const Range&) = default;
};
template <class T>
using RangeContainer = std::vector<Range<T>>;

// Appends v to a container built in ascending order: it extends the last range when it
// follows it, changes nothing when inside it, else starts a range of its own.
template <class T>
void AddToRangeContainer(RangeContainer<T>& c, T v)
{
    if (!c.empty() && v == c.back().high + 1) {
        c.back().high = v;
        return;
    }
    if (!c.empty() && v >= c.back().low && v <= c.back().high)
        return;
    c.push_back({v, v});
}

// Each range has low <= high and starts after the one before it ends.
template <class T>
bool IsWellFormedRangeContainer(const RangeContainer<T>& c)
{
    for (size_t i = 0; i < c.size(); ++i)
        if (c[i].high < c[i].low || (i > 0 && !(c[i - 1].high < c[i].low)))
            return false;
    return true;
}

// The integers of a in no range of b, scanned one integer at a time (the check of the
// form below; its cost is the span covered). Empty when either is not well formed.
template <class T>
RangeContainer<T> RangeInFirstNotSecondPlain(const RangeContainer<T>& a, const RangeContainer<T>& b)
{
    RangeContainer<T> out;
    if (!IsWellFormedRangeContainer(a) || !IsWellFormedRangeContainer(b) || a.empty())
        return out;
    const auto inside = [](const RangeContainer<T>& c, T i) {
        for (const auto& r : c)
            if (i >= r.low && i <= r.high)
                return true;
        return false;
    };
    for (T i = a.front().low; i <= a.back().high; ++i) {
        if (inside(a, i) && !inside(b, i))
            AddToRangeContainer(out, i);
        if (i == a.back().high)
            break;
    }
    return out;
}

// The same, a range at a time: cost in ranges rather than integers.
template <class T>
RangeContainer<T> RangeInFirstNotSecond(const RangeContainer<T>& a, const RangeContainer<T>& b)
{
    RangeContainer<T> out;
    if (!IsWellFormedRangeContainer(a) || !IsWellFormedRangeContainer(b))
        return out;
    // Adjacent pieces join, as adding their integers one by one joins them.
    const auto add = [&out](T low, T high) {
        if (!out.empty() && low == out.back().high + 1)
            out.back().high = high;
        else
            out.push_back({low, high});
    };
    size_t j = 0;
    for (const auto& r : a) {
        T from = r.low;
        bool open = true;
        while (j < b.size() && b[j].high < from)
            ++j;
        for (size_t k = j; k < b.size() && b[k].low <= r.high; ++k) {
            if (b[k].low > from)
                add(from, T(b[k].low - 1));
            if (b[k].high >= r.high) {
                open = false;
                break;
            }
            from = T(b[k].high + 1);
        }
        if (open)
            add(from, r.high);
    }
    return out;
}

} // namespace QorSoftware::Maths

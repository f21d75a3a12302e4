#pragma once
// The block thinning both short-stitch removers share: the score of a stitch from its
// segment lengths and the angle it makes, and the walk that removes the best-scoring
// stitch of each run of scoring stitches until none scores.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace QorSoftware::StitchAlgorithms {

// One segment's share of the score: 0 for a segment longer than the minimum length,
// otherwise (theta - (L - 2) * angle / (minLength - 2) + 1) / L, never negative. The
// divisor is kept at 1 or more: a minimum length of 2 or less would divide by zero (or
// turn the slope around), so such settings count every short segment like length 2 does.
inline double ShortSegmentTerm(double length, double theta, double angle, int32_t minLength)
{
    if (length > double(minLength))
        return 0.0;
    const double divisor = std::max(double(minLength) - 2.0, 1.0);
    const double term = (theta - (length - 2.0) * angle / divisor + 1.0) / length;
    return term < 0.0 ? 0.0 : term;
}

// Removes stitches from a block of n stitches; score(prev, current, next) gives the
// score of `current` between its present neighbours (0 none, -1 a zero-length segment).
// Returns one keep flag per stitch. The first and last stitch always stay.
template <class ScoreFn>
std::vector<uint8_t> ThinBlock(size_t n, const ScoreFn& score)
{
    std::vector<uint8_t> keep(n, 1);
    if (n < 3)
        return keep;
    // The block as a linked list over indices, so each removal is constant time.
    std::vector<size_t> next(n), prev(n);
    for (size_t k = 0; k < n; ++k) {
        next[k] = k + 1;
        prev[k] = k == 0 ? 0 : k - 1;
    }
    const size_t first = 0, last = n - 1;
    auto scoreAt = [&](size_t k) { return k == first || k == last ? 0.0 : score(prev[k], k, next[k]); };
    size_t i = next[first];
    while (i != last) {
        const double s = scoreAt(i);
        if (s == 0.0) {
            i = next[i];
            continue;
        }
        size_t candidate = i;
        double best = s;
        if (s > 0.0) {
            for (size_t j = next[i]; j != last; j = next[j]) {
                const double sj = scoreAt(j);
                if (sj == 0.0)
                    break;
                if (sj > best || sj == -1.0) {
                    candidate = j;
                    best = sj;
                }
                if (best == -1.0)
                    break;
            }
        }
        // Unlink the candidate.
        keep[candidate] = 0;
        const size_t p = prev[candidate], q = next[candidate];
        next[p] = q;
        prev[q] = p;
        if (candidate == i)
            i = p == first ? q : p;
    }
    return keep;
}

} // namespace QorSoftware::StitchAlgorithms

#pragma once
// The block thinning both short-stitch removers share: the score of a stitch from its
// segment lengths and the angle it makes, and the walk that removes the best-scoring
// stitch of each run of scoring stitches until none scores.
#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <utility>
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

// The scores of a block's stitches over their first positions, with the queries the
// thinning walk needs in logarithmic time: the walk looks ahead over whole runs of
// scoring stitches, which a plain scan would make quadratic on long runs.
class CShortStitchScoreTree {
public:
    static constexpr size_t npos = size_t(-1);

    // A score that stands for a position already removed.
    static constexpr double kAbsent = -1e300;

    // kAbsent marks removed positions.
    explicit CShortStitchScoreTree(const std::vector<double>& scores)
    {
        while (m_leaves < scores.size())
            m_leaves *= 2;
        m_nodes.assign(2 * m_leaves, Node{});
        for (size_t k = 0; k < scores.size(); ++k)
            m_nodes[m_leaves + k] = scores[k] == kAbsent ? Node{} : Leaf(k, scores[k]);
        for (size_t k = m_leaves; k-- > 1;)
            m_nodes[k] = Combine(m_nodes[2 * k], m_nodes[2 * k + 1]);
    }
    void Set(size_t k, double score) { Update(k, Leaf(k, score)); }
    void Remove(size_t k) { Update(k, Node{}); }
    // The first present position at or after k whose score is 0 (or is -1); npos when none.
    size_t FirstZero(size_t k) const { return First(k, kZero); }
    size_t FirstMinusOne(size_t k) const { return First(k, kMinusOne); }
    // The highest score of the present positions in [l, r), the earliest of equal ones.
    std::pair<double, size_t> Max(size_t l, size_t r) const
    {
        Node left, right;
        for (l += m_leaves, r += m_leaves; l < r; l /= 2, r /= 2) {
            if (l & 1)
                left = Combine(left, m_nodes[l++]);
            if (r & 1)
                right = Combine(m_nodes[--r], right);
        }
        const Node best = Combine(left, right);
        return {best.max, best.index};
    }

private:
    static constexpr uint8_t kZero = 1, kMinusOne = 2;
    struct Node {
        double max = -1e300;
        uint32_t index = uint32_t(-1);
        uint8_t flags = 0;
        bool operator==(const Node&) const = default;
    };
    static Node Leaf(size_t k, double score)
    {
        return Node{score, uint32_t(k), uint8_t((score == 0.0 ? kZero : 0) | (score == -1.0 ? kMinusOne : 0))};
    }
    static Node Combine(const Node& a, const Node& b)
    {
        Node n = b.max > a.max ? b : a;
        n.flags = uint8_t(a.flags | b.flags);
        return n;
    }
    void Update(size_t k, const Node& leaf)
    {
        size_t i = m_leaves + k;
        m_nodes[i] = leaf;
        for (i /= 2; i >= 1; i /= 2) {
            const Node n = Combine(m_nodes[2 * i], m_nodes[2 * i + 1]);
            if (n == m_nodes[i])
                break;
            m_nodes[i] = n;
        }
    }
    size_t First(size_t k, uint8_t bit) const
    {
        if (k >= m_leaves)
            return npos;
        size_t i = m_leaves + k;
        if (!(m_nodes[i].flags & bit)) {
            // Up to the first subtree to the right that holds one, then down to it.
            for (;;) {
                while (i & 1) {
                    i /= 2;
                    if (i == 0)
                        return npos;
                }
                ++i;
                if (m_nodes[i].flags & bit)
                    break;
            }
            while (i < m_leaves) {
                i *= 2;
                if (!(m_nodes[i].flags & bit))
                    ++i;
            }
        }
        return i - m_leaves;
    }

    size_t m_leaves = 1;
    std::vector<Node> m_nodes;
};

// Look-aheads reaching further than this many positions are answered by the score tree.
inline constexpr size_t kShortStitchScanLimit = 128;

// Removes stitches from a block of n stitches; score(prev, current, next) gives the
// score of `current` between its present neighbours (0 none, -1 a zero-length segment).
// Returns one keep flag per stitch. The first and last stitch always stay.
//
// The walk: at stitch i with score s (0: go on to the next stitch), the candidate is i;
// a positive s looks ahead over the following stitches up to the first that scores 0
// (the last stitch always does), taking a higher score, earliest first, or the first -1,
// which wins at once. The candidate goes; the walk goes on at the stitch before i when i
// went, else at i again.
//
// A look-ahead within the scan limit is answered from two kept scans that the walk's
// changes only shorten: from the look-ahead's start, the best so far at each position;
// back from its stop, the highest score of every suffix, its first position and the
// first -1 there. The walk changes scores only beside the stitch it removes, so mostly
// only those few positions between the two are scanned again. scanLimit decides only
// how a look-ahead is answered, never the answer.
template <class ScoreFn>
std::vector<uint8_t> ThinBlock(size_t n, const ScoreFn& score, size_t scanLimit = kShortStitchScanLimit)
{
    std::vector<uint8_t> keep(n, 1);
    if (n < 3)
        return keep;
    std::vector<uint32_t> next(n), prev(n);
    // One score per position; a removed position reads as kRemoved, below every score.
    constexpr double kRemoved = -std::numeric_limits<double>::infinity();
    constexpr size_t npos = CShortStitchScoreTree::npos;
    std::vector<double> scores(n, 0.0);
    bool anyScore = false;
    for (size_t k = 0; k < n; ++k) {
        next[k] = uint32_t(k + 1);
        prev[k] = uint32_t(k == 0 ? 0 : k - 1);
        if (k > 0 && k + 1 < n) {
            scores[k] = score(k - 1, k, k + 1);
            anyScore = anyScore || scores[k] != 0.0;
        }
    }
    if (!anyScore)
        return keep;
    const size_t first = 0, last = n - 1;

    // Both kept scans span at most the scan limit, so they live in rings of positions.
    const size_t ring = std::bit_ceil(std::min(scanLimit, n) + 2);
    auto at = [&](size_t k) { return k & (ring - 1); };
    // The stretch [from, stop): stop scores 0 and no position in it does; for each k in
    // it the highest score of [k, stop), its first position and the first -1 there.
    std::vector<double> suffixHigh(ring);
    std::vector<uint32_t> suffixAt(ring), suffixMinusOne(ring);
    size_t stretchFrom = npos, stretchStop = npos;
    // The look-ahead from stitch prefixOf: at each k in [prefixOf + 1, prefixEnd] the best
    // score and its candidate over the positions before k (none of them 0 or -1).
    std::vector<double> prefixBest(ring);
    std::vector<uint32_t> prefixCandidate(ring);
    size_t prefixOf = npos, prefixEnd = 0;
    // The tree is built at the first look-ahead past the scan limit and brought up to
    // date from the positions changed since, only when it is asked.
    std::unique_ptr<CShortStitchScoreTree> tree;
    std::vector<uint32_t> changed;
    size_t treeStop = 0; // the last stop the tree found: look-aheads before it go to the tree
    auto changedScore = [&](size_t k) {
        if (tree)
            changed.push_back(uint32_t(k));
        if (k == prefixOf)
            prefixOf = npos;
        else if (prefixOf != npos && k > prefixOf && k < prefixEnd)
            prefixEnd = k;
        if (stretchStop == npos || k > stretchStop)
            return;
        if (k == stretchStop)
            stretchFrom = stretchStop = npos;
        else if (k >= stretchFrom)
            stretchFrom = k + 1;
    };
    auto rescore = [&](size_t k) {
        if (k == first || k == last)
            return;
        scores[k] = score(prev[k], k, next[k]);
        changedScore(k);
    };
    // Makes [from, the first 0 after it) the stretch; false when that lies past the limit.
    auto buildStretch = [&](size_t from) {
        size_t stop = from;
        const size_t end = scanLimit < n - from ? from + scanLimit : n;
        while (stop < end && scores[stop] != 0.0)
            ++stop;
        if (stop == end)
            return false; // the last stitch scores 0, so the stop lies further on
        double high = kRemoved;
        uint32_t highAt = uint32_t(npos), minusOne = uint32_t(npos);
        for (size_t k = stop; k-- > from;) {
            const double v = scores[k];
            if (v == -1.0)
                minusOne = uint32_t(k);
            if (v >= high) {
                high = v;
                highAt = uint32_t(k);
            }
            suffixHigh[at(k)] = high;
            suffixAt[at(k)] = highAt;
            suffixMinusOne[at(k)] = minusOne;
        }
        stretchFrom = from;
        stretchStop = stop;
        return true;
    };
    auto lookAhead = [&](size_t i, double s) {
        const size_t from = i + 1;
        if (prefixOf != i) {
            prefixOf = i;
            prefixEnd = from;
            prefixBest[at(from)] = s;
            prefixCandidate[at(from)] = uint32_t(i);
        }
        size_t j = prefixEnd;
        // The scan from the start reaches no further than the limit.
        const bool reaches =
            stretchStop != npos && j <= stretchStop && std::max(j, stretchFrom) - from <= scanLimit;
        if (i >= treeStop && (reaches || (j - from <= scanLimit && buildStretch(j)))) {
            double best = prefixBest[at(j)];
            size_t candidate = prefixCandidate[at(j)];
            // The positions between the two scans one by one, then the stretch at once.
            for (; j < stretchFrom; ++j) {
                const double sj = scores[j];
                if (sj == 0.0 || sj == -1.0)
                    break;
                if (sj > best) {
                    candidate = j;
                    best = sj;
                }
                prefixBest[at(j + 1)] = best;
                prefixCandidate[at(j + 1)] = uint32_t(candidate);
            }
            prefixEnd = j;
            if (j < stretchFrom)
                return scores[j] == 0.0 ? candidate : j;
            if (j == stretchStop)
                return candidate;
            if (suffixMinusOne[at(j)] != uint32_t(npos))
                return size_t(suffixMinusOne[at(j)]);
            return suffixHigh[at(j)] > best ? size_t(suffixAt[at(j)]) : candidate;
        }
        if (!tree) {
            std::vector<double> present(scores);
            for (double& v : present)
                if (v == kRemoved)
                    v = CShortStitchScoreTree::kAbsent;
            tree = std::make_unique<CShortStitchScoreTree>(present);
        } else {
            for (const uint32_t k : changed) {
                if (keep[k] == 0)
                    tree->Remove(k);
                else
                    tree->Set(k, scores[k]);
            }
        }
        changed.clear();
        const size_t stop = tree->FirstZero(from);
        treeStop = stop;
        const size_t minusOne = tree->FirstMinusOne(from);
        if (minusOne < stop)
            return minusOne;
        const auto [high, at] = tree->Max(from, stop);
        return high > s ? at : i;
    };
    size_t i = next[first];
    while (i != last) {
        const double s = scores[i];
        if (s == 0.0) {
            i = next[i];
            continue;
        }
        const size_t candidate = s > 0.0 ? lookAhead(i, s) : i;
        keep[candidate] = 0;
        scores[candidate] = kRemoved;
        changedScore(candidate);
        const size_t p = prev[candidate], q = next[candidate];
        next[p] = uint32_t(q);
        prev[q] = uint32_t(p);
        rescore(p);
        rescore(q);
        if (candidate == i)
            i = p == first ? q : p;
    }
    return keep;
}

} // namespace QorSoftware::StitchAlgorithms

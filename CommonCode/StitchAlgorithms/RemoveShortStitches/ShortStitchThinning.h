#pragma once
// The block thinning both short-stitch removers share: the score of a stitch from its
// segment lengths and the angle it makes, and the walk that removes the best-scoring
// stitch of each run of scoring stitches until none scores.
#include <algorithm>
#include <cstddef>
#include <cstdint>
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

// Removes stitches from a block of n stitches; score(prev, current, next) gives the
// score of `current` between its present neighbours (0 none, -1 a zero-length segment).
// Returns one keep flag per stitch. The first and last stitch always stay.
//
// The walk: at stitch i with score s (0: go on to the next stitch), the candidate is i;
// a positive s looks ahead over the following stitches up to the first that scores 0
// (the last stitch always does), taking a higher score, earliest first, or the first -1,
// which wins at once. The candidate goes; the walk goes on at the stitch before i when i
// went, else at i again.
template <class ScoreFn>
std::vector<uint8_t> ThinBlock(size_t n, const ScoreFn& score)
{
    std::vector<uint8_t> keep(n, 1);
    if (n < 3)
        return keep;
    std::vector<uint32_t> next(n), prev(n);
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
    // Look-aheads over short runs scan; the first long one builds the tree, which is
    // then kept up to date.
    constexpr size_t kScanLimit = 32;
    std::unique_ptr<CShortStitchScoreTree> tree;
    const size_t first = 0, last = n - 1;
    auto rescore = [&](size_t k) {
        if (k == first || k == last)
            return;
        scores[k] = score(prev[k], k, next[k]);
        if (tree)
            tree->Set(k, scores[k]);
    };
    auto lookAhead = [&](size_t i, double s) {
        if (!tree) {
            size_t candidate = i;
            double best = s;
            size_t steps = 0;
            bool limited = false;
            for (size_t j = next[i]; j != last; j = next[j]) {
                if (++steps > kScanLimit) {
                    limited = true;
                    break;
                }
                const double sj = scores[j];
                if (sj == 0.0)
                    return candidate;
                if (sj > best || sj == -1.0) {
                    candidate = j;
                    best = sj;
                }
                if (best == -1.0)
                    return candidate;
            }
            if (!limited)
                return candidate;
            std::vector<double> present(scores);
            for (size_t k = 0; k < n; ++k)
                if (keep[k] == 0)
                    present[k] = CShortStitchScoreTree::kAbsent;
            tree = std::make_unique<CShortStitchScoreTree>(present);
        }
        const size_t stop = tree->FirstZero(i + 1);
        const size_t minusOne = tree->FirstMinusOne(i + 1);
        if (minusOne < stop)
            return minusOne;
        const auto [high, at] = tree->Max(i + 1, stop);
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
        if (tree)
            tree->Remove(candidate);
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

// The long-leg pass of the route improvement. The path is held in chunks that may be
// read backwards, so that turning a segment round costs about the square root of the
// path's length rather than the segment's: a dotted route of a hundred thousand points
// turns about as many segments, thousands of points long on average. The long legs
// are kept by place in short runs, so that a walk restarted at the first leg goes
// straight to the first long one and a turn rewrites only the runs it touches. Blocks
// of pairs, chunks and groups of chunks are bounded, so that a search passes over the
// parts of the path far from the leg, and a leg that found no pair before a change is
// searched again only over what the change made, when that can lie near enough.
#include "StitchCreation/RouteImprover.h"

#include "Maths/LinePrimitives.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <tuple>

namespace QorSoftware::StitchCreation {

using CommonTypes::PointI;

namespace {

constexpr size_t kNone = SIZE_MAX;
constexpr size_t kBlock = 32;     // legs of a bounded block
constexpr size_t kRun = 64;       // long legs of a run, at most
constexpr size_t kGroup = 16;     // chunks of a bounded group as first cut
constexpr double kLeeway = 1e-6;  // a square root against the exact length

double Dist(PointI a, PointI b) { return Maths::DistanceBetween2Points(a, b); }

double Square(PointI a, PointI b)
{
    const double dx = double(a.x) - b.x, dy = double(a.y) - b.y;
    return dx * dx + dy * dy;
}

struct Box {
    int32_t left = INT32_MAX, top = INT32_MAX, right = INT32_MIN, bottom = INT32_MIN;

    void Add(PointI p)
    {
        left = std::min(left, p.x);
        top = std::min(top, p.y);
        right = std::max(right, p.x);
        bottom = std::max(bottom, p.y);
    }

    void Add(const Box& b)
    {
        left = std::min(left, b.left);
        top = std::min(top, b.top);
        right = std::max(right, b.right);
        bottom = std::max(bottom, b.bottom);
    }

    // At most the squared distance from p to any point of the box.
    double SquareTo(PointI p) const
    {
        if (left > right)
            return HUGE_VAL;
        const double dx = p.x < left ? double(left) - p.x : p.x > right ? double(p.x) - right : 0.0;
        const double dy = p.y < top ? double(top) - p.y : p.y > bottom ? double(p.y) - bottom : 0.0;
        return dx * dx + dy * dy;
    }
};

// Bounds of some pairs D -> C: one box for both their ends and their longest leg.
struct Bounds {
    Box ends;
    double longest = 0;

    void Add(const Bounds& b)
    {
        ends.Add(b.ends);
        longest = std::max(longest, b.longest);
    }
};

// A run of the path in storage order, read forwards or backwards. Its legs and the
// bounds of its blocks do not depend on the direction.
struct Chunk {
    std::vector<PointI> p;
    std::vector<double> len;    // len[i]: p[i] to p[i + 1]
    std::vector<Bounds> blocks; // legs kBlock * j ... kBlock * j + kBlock - 1 and their ends
    Bounds all;
    bool backwards = false;

    size_t Size() const { return p.size(); }
    PointI At(size_t t) const { return p[backwards ? p.size() - 1 - t : t]; }

    void Bound()
    {
        const size_t legs = len.size();
        blocks.assign((legs + kBlock - 1) / kBlock, Bounds{});
        all = Bounds{};
        for (size_t j = 0; j < blocks.size(); ++j) {
            Bounds& b = blocks[j];
            const size_t first = j * kBlock, end = std::min(legs, first + kBlock);
            for (size_t i = first; i <= end; ++i)
                b.ends.Add(p[i]);
            // Four running maxima: one would wait on the last at every leg.
            double m[4] = {0, 0, 0, 0};
            size_t i = first;
            for (; i + 4 <= end; i += 4)
                for (size_t k = 0; k < 4; ++k)
                    m[k] = std::max(m[k], len[i + k]);
            for (; i < end; ++i)
                m[0] = std::max(m[0], len[i]);
            b.longest = std::max(std::max(m[0], m[1]), std::max(m[2], m[3]));
            all.Add(b);
        }
    }

    // Keeps the first points of the storage; the blocks wholly kept keep their bounds.
    void Truncate(size_t points)
    {
        p.resize(points);
        len.resize(points - 1);
        const size_t whole = len.size() / kBlock;
        blocks.resize(whole);
        all = Bounds{};
        for (const Bounds& b : blocks)
            all.Add(b);
        if (len.size() > whole * kBlock) {
            Bounds b;
            for (size_t i = whole * kBlock; i < p.size(); ++i)
                b.ends.Add(p[i]);
            for (size_t i = whole * kBlock; i < len.size(); ++i)
                b.longest = std::max(b.longest, len[i]);
            blocks.push_back(b);
            all.Add(b);
        }
    }

    // Storage in reading order, for joining.
    void Straighten()
    {
        if (!backwards)
            return;
        std::reverse(p.begin(), p.end());
        std::reverse(len.begin(), len.end());
        backwards = false;
    }
};

// The bounds of the pair from p to q, of length at most len.
Bounds PairBounds(PointI p, PointI q, double len)
{
    Bounds b;
    b.ends.Add(p);
    b.ends.Add(q);
    b.longest = len;
    return b;
}

// A leg longer than the threshold, at its place, and the number of changes made when
// it last found no pair (none: not searched at its place yet). Its two points are kept
// with it: a turn elsewhere leaves them as they are, and the restarted walk tests each
// long leg again after every change, far more often than the path is turned.
struct LongLeg {
    size_t place = 0;
    double length = 0;
    size_t failedAt = kNone;
    PointI from{}, to{};
};

class CRouteImprover {
public:
    CRouteImprover(const std::vector<PointI>& path, double threshold) : m_n(path.size()), m_threshold(threshold)
    {
        std::vector<double> len(m_n > 0 ? m_n - 1 : 0);
        for (size_t i = 0; i < len.size(); ++i) {
            len[i] = Dist(path[i], path[i + 1]);
            if (len[i] > m_threshold) {
                if (m_long.empty() || m_long.back().size() == kRun)
                    m_long.emplace_back().reserve(kRun);
                m_long.back().push_back(LongLeg{i, len[i], kNone, path[i], path[i + 1]});
            }
        }
        // Chunks of about twice the square root of the length balance the work of a
        // turn between the chunks it splits and the chunks it reorders and shifts.
        m_chunkSize = std::max<size_t>(64, size_t(2 * std::sqrt(double(m_n))));
        for (size_t s = 0; s < m_n; s += m_chunkSize) {
            const size_t e = std::min(m_n, s + m_chunkSize);
            Chunk& c = m_pool.emplace_back();
            c.p.assign(path.begin() + std::ptrdiff_t(s), path.begin() + std::ptrdiff_t(e));
            c.len.assign(len.begin() + std::ptrdiff_t(s), len.begin() + std::ptrdiff_t(e - 1));
            c.Bound();
        }
        Index();
    }

    void Run()
    {
        size_t r = 0, i = 0;
        while (r < m_long.size()) {
            if (i == m_long[r].size()) {
                ++r;
                i = 0;
                continue;
            }
            const size_t a = m_long[r][i].place;
            const size_t d = Search(m_long[r][i]);
            if (d == kNone) {
                ++i;
                continue;
            }
            Apply(a, d);
            r = i = 0;
        }
    }

    void CopyTo(std::vector<PointI>& out) const
    {
        out.clear();
        out.reserve(m_n);
        for (uint32_t i : m_order) {
            const Chunk& c = m_pool[i];
            if (c.backwards)
                out.insert(out.end(), c.p.rbegin(), c.p.rend());
            else
                out.insert(out.end(), c.p.begin(), c.p.end());
        }
    }

private:
    Chunk& ChunkAt(size_t k) { return m_pool[m_order[k]]; }
    const Chunk& ChunkAt(size_t k) const { return m_pool[m_order[k]]; }

    // The chunks of the pool in pool order make the path: their places, the pairs
    // between them and the groups.
    void Index()
    {
        const size_t count = m_pool.size();
        m_order.resize(count);
        m_start.resize(count);
        m_link.assign(count, Bounds{});
        for (size_t k = 0; k < count; ++k) {
            m_order[k] = uint32_t(k);
            m_start[k] = k ? m_start[k - 1] + m_pool[k - 1].Size() : 0;
        }
        for (size_t k = 0; k + 1 < count; ++k)
            Link(k);
        m_reach.resize(count);
        for (size_t k = 0; k < count; ++k)
            Reach(k);
        m_groupStart.clear();
        for (size_t k = 0; k < count; k += kGroup)
            m_groupStart.push_back(k);
        m_groupStart.push_back(count);
        m_groups.assign(m_groupStart.size() - 1, Bounds{});
        for (size_t g = 0; g < m_groups.size(); ++g)
            BoundGroup(g);
        // Turns add at most two chunks each; then small neighbours are joined.
        m_maxChunks = count + std::max<size_t>(m_n / m_chunkSize, 8);
    }

    // The pair from the last point of the chunk at k to the first of the next.
    void Link(size_t k)
    {
        const Chunk& c = ChunkAt(k);
        const PointI from = c.At(c.Size() - 1), to = ChunkAt(k + 1).At(0);
        // Above the exact length, as a bound must be.
        m_link[k] = PairBounds(from, to, std::sqrt(Square(from, to)) * (1 + 1e-12));
    }

    void Reach(size_t k)
    {
        m_reach[k] = ChunkAt(k).all;
        m_reach[k].Add(m_link[k]);
    }

    void BoundGroup(size_t g)
    {
        Bounds b;
        for (size_t k = m_groupStart[g]; k < m_groupStart[g + 1]; ++k)
            b.Add(m_reach[k]);
        m_groups[g] = b;
    }

    size_t GroupOf(size_t k) const
    {
        return size_t(std::upper_bound(m_groupStart.begin(), m_groupStart.end(), k) - m_groupStart.begin()) - 1;
    }

    // Joins runs of small neighbouring chunks; the others stay as they are.
    void Compact()
    {
        std::vector<Chunk> pool;
        pool.reserve(m_order.size());
        bool pending = false;
        for (size_t k = 0; k < m_order.size(); ++k) {
            Chunk& c = ChunkAt(k);
            if (c.Size() >= m_chunkSize / 2) {
                if (pending)
                    pool.back().Bound();
                pending = false;
                pool.push_back(std::move(c));
                continue;
            }
            c.Straighten();
            if (!pending) {
                pool.push_back(std::move(c));
                pending = true;
            } else {
                Chunk& into = pool.back();
                into.len.push_back(Dist(into.p.back(), c.p.front()));
                into.p.insert(into.p.end(), c.p.begin(), c.p.end());
                into.len.insert(into.len.end(), c.len.begin(), c.len.end());
            }
            if (pool.back().Size() >= m_chunkSize / 2) {
                pool.back().Bound();
                pending = false;
            }
        }
        if (pending)
            pool.back().Bound();
        m_pool.swap(pool);
        Index();
    }

    size_t ChunkOf(size_t place) const
    {
        return size_t(std::upper_bound(m_start.begin(), m_start.end(), place) - m_start.begin()) - 1;
    }

    PointI PointAt(size_t place) const
    {
        const size_t k = ChunkOf(place);
        return ChunkAt(k).At(place - m_start[k]);
    }

    double LengthAt(size_t i) const { return i + 1 < m_n ? Dist(PointAt(i), PointAt(i + 1)) : -1; }

    // Makes a chunk start at the place; the leg across the cut becomes a pair between
    // chunks.
    void SplitAt(size_t place)
    {
        if (place >= m_n)
            return;
        const size_t k = ChunkOf(place);
        const size_t t = place - m_start[k];
        if (t == 0)
            return;
        // The storage splits in two whichever way the chunk is read: the lower part stays
        // with its bounds but for its last block, the upper part is a new chunk. The leg
        // across the cut is the one between the two parts in storage.
        Chunk& c = ChunkAt(k);
        const bool backwards = c.backwards;
        const size_t m = c.Size(), cut = backwards ? m - t : t;
        Chunk upper;
        upper.p.assign(c.p.begin() + std::ptrdiff_t(cut), c.p.end());
        upper.len.assign(c.len.begin() + std::ptrdiff_t(cut), c.len.end());
        upper.backwards = backwards;
        upper.Bound();
        const Bounds across = PairBounds(c.p[cut - 1], c.p[cut], c.len[cut - 1]);
        c.Truncate(cut);
        m_pool.push_back(std::move(upper));
        const auto upperIndex = uint32_t(m_pool.size() - 1), lowerIndex = m_order[k];
        // Read forwards the lower part comes first, read backwards the upper one.
        m_order[k] = backwards ? upperIndex : lowerIndex;
        m_order.insert(m_order.begin() + std::ptrdiff_t(k + 1), backwards ? lowerIndex : upperIndex);
        m_start.insert(m_start.begin() + std::ptrdiff_t(k + 1), place);
        m_link.insert(m_link.begin() + std::ptrdiff_t(k), across);
        m_reach.insert(m_reach.begin() + std::ptrdiff_t(k + 1), Bounds{});
        Reach(k);
        Reach(k + 1);
        // The new chunk joins the group of the one it came from.
        for (size_t g = GroupOf(k) + 1; g < m_groupStart.size(); ++g)
            ++m_groupStart[g];
    }

    // Turns the places first .. last round (both inside the path, not at its ends).
    void Reverse(size_t first, size_t last)
    {
        SplitAt(first);
        SplitAt(last + 1);
        const size_t from = ChunkOf(first), to = ChunkOf(last) + 1;
        std::reverse(m_order.begin() + std::ptrdiff_t(from), m_order.begin() + std::ptrdiff_t(to));
        for (size_t k = from; k < to; ++k) {
            ChunkAt(k).backwards = !ChunkAt(k).backwards;
            m_start[k] = k == from ? first : m_start[k - 1] + ChunkAt(k - 1).Size();
        }
        // The pairs between the turned chunks are the same, in reverse order; the two
        // at the ends are new.
        std::reverse(m_link.begin() + std::ptrdiff_t(from), m_link.begin() + std::ptrdiff_t(to - 1));
        Link(from - 1);
        Link(to - 1);
        for (size_t k = from - 1; k <= to; ++k)
            Reach(k);
        if (m_order.size() > m_maxChunks) {
            Compact();
            return;
        }
        for (size_t g = GroupOf(from - 1), end = GroupOf(to); g <= end; ++g)
            BoundGroup(g);
    }

    // The leg being bettered: A -> B at place a, and the test of one pair D -> C.
    struct Leg {
        size_t a;
        PointI pa, pb;
        double ab, ab2;

        // True when no pair of the bounds can better the leg: a pair gains only with
        // |CB| < |AB| and |CB| + |DA| < |AB| + |DC| - 1, so C lies near B and C, D near
        // the leg itself.
        bool Hopeless(const Bounds& box) const
        {
            const double cb2 = box.ends.SquareTo(pb);
            if (!(cb2 < ab2))
                return true;
            return std::sqrt(cb2) + std::sqrt(box.ends.SquareTo(pa)) > ab + box.longest - 1.0 + kLeeway;
        }

        // dc: the length of D -> C, or a negative value when not measured yet.
        bool Betters(size_t d, PointI pd, PointI pc, double dc) const
        {
            if (d == a || d == a + 1)
                return false;
            const double cb2 = Square(pc, pb);
            if (!(cb2 < ab2))
                return false;
            // A gain needs |DA| < |AB| + |DC| - 1, which squares tell without a root.
            const double da2 = Square(pd, pa);
            if (dc >= 0) {
                const double most = ab + dc - 1.0 + kLeeway;
                if (!(most > 0) || da2 >= most * most)
                    return false;
            }
            // A square root is within an ulp or two of the exact length the gain uses and
            // far cheaper: only a pair that nearly gains is measured exactly.
            const double da = std::sqrt(da2);
            if (ab - std::sqrt(cb2) + (dc < 0 ? std::sqrt(Square(pd, pc)) : dc) - da < 1.0 - kLeeway)
                return false;
            if (dc < 0)
                dc = Dist(pd, pc);
            return ab - Dist(pc, pb) + dc - Dist(pd, pa) > 1.0;
        }
    };

    // The first pair D -> C among the places from .. to that betters the leg.
    size_t Scan(const Leg& leg, size_t from, size_t to) const
    {
        const size_t hiPlace = std::min(to, m_n - 2);
        if (from > hiPlace)
            return kNone;
        size_t k = ChunkOf(from), g = GroupOf(k);
        for (; k < m_order.size() && m_start[k] <= hiPlace; ++k) {
            if (k == m_groupStart[g + 1])
                ++g;
            // A group whose pairs all lie too far holds no qualifying pair.
            if (k == m_groupStart[g] && leg.Hopeless(m_groups[g])) {
                k = m_groupStart[g + 1] - 1;
                continue;
            }
            // Neither may a chunk with the pair after it.
            if (leg.Hopeless(m_reach[k]))
                continue;
            const Chunk& c = ChunkAt(k);
            const size_t s = m_start[k], m = c.Size();
            const size_t lo = std::max(from, s) - s, hi = std::min(hiPlace, s + m - 1) - s;
            // Pairs inside the chunk, in reading order, block by block.
            if (m >= 2 && lo + 2 <= m && !leg.Hopeless(c.all)) {
                const size_t last = std::min(hi, m - 2);
                for (size_t t = lo; t <= last;) {
                    const size_t j = (c.backwards ? m - 2 - t : t) / kBlock;
                    const size_t blockEnd = std::min(last, c.backwards ? m - 2 - j * kBlock : j * kBlock + kBlock - 1);
                    if (leg.Hopeless(c.blocks[j])) {
                        t = blockEnd + 1;
                        continue;
                    }
                    for (; t <= blockEnd; ++t) {
                        const size_t l = c.backwards ? m - 2 - t : t;
                        const PointI pd = c.p[c.backwards ? l + 1 : l], pc = c.p[c.backwards ? l : l + 1];
                        if (leg.Betters(s + t, pd, pc, c.len[l]))
                            return s + t;
                    }
                }
            }
            // The pair from the chunk's last point to the next chunk's first.
            if (hi == m - 1 && k + 1 < m_order.size() && leg.Betters(s + m - 1, c.At(m - 1), ChunkAt(k + 1).At(0), -1))
                return s + m - 1;
        }
        return kNone;
    }

    // The first pair D -> C in the path that betters the leg A -> B (A at place a). A
    // leg that found none is searched again only over the pairs changed since: the
    // others did not qualify then and qualifying depends only on the four points.
    size_t Search(LongLeg& longLeg)
    {
        const size_t a = longLeg.place;
        size_t found = kNone;
        Leg leg{a, longLeg.from, longLeg.to, longLeg.length, 0};
        leg.ab2 = Square(leg.pa, leg.pb);
        if (longLeg.failedAt == kNone) {
            found = Scan(leg, 0, m_n);
        } else if (longLeg.failedAt + 1 == m_changes.size()) {
            const Change& c = m_changes.back();
            if (!leg.Hopeless(c.bound))
                found = Scan(leg, c.lo, c.hi);
        } else if (longLeg.failedAt < m_changes.size()) {
            m_ranges.assign(m_changes.begin() + std::ptrdiff_t(longLeg.failedAt), m_changes.end());
            std::sort(m_ranges.begin(), m_ranges.end(),
                      [](const Change& x, const Change& y) { return std::tie(x.lo, x.hi) < std::tie(y.lo, y.hi); });
            size_t scanned = 0; // places below this are done
            for (const Change& c : m_ranges) {
                const size_t from = std::max(c.lo, scanned);
                if (from <= c.hi)
                    found = Scan(leg, from, c.hi);
                if (found != kNone)
                    break;
                scanned = std::max(scanned, c.hi + 1);
            }
        }
        if (found == kNone)
            longLeg.failedAt = m_changes.size();
        return found;
    }

    void Apply(size_t a, size_t d)
    {
        // After B: B .. D turns round (A -> D ... B -> C); before A: C .. A does (D -> A ... C -> B).
        const size_t first = d > a ? a + 1 : d + 1;
        const size_t last = d > a ? d : a;
        Reverse(first, last);
        Change& change = m_changes.emplace_back(Change{first - 1, last, Bounds{}});
        for (size_t k = ChunkOf(first - 1), end = ChunkOf(last); k <= end; ++k)
            change.bound.Add(m_reach[k]);
        // Inside the segment the legs are the same, in reverse order (a length does not
        // depend on direction) and searched afresh; only the two legs at its ends are new.
        // The runs holding places first - 1 .. last (at least one run, when there is one)
        // are made afresh around the turned legs.
        const auto r0 = std::lower_bound(m_long.begin(), m_long.end(), first - 1,
                                         [](const std::vector<LongLeg>& run, size_t place) {
                                             return run.back().place < place;
                                         });
        auto r1 = std::lower_bound(r0, m_long.end(), last + 1, [](const std::vector<LongLeg>& run, size_t place) {
            return run.front().place < place;
        });
        if (r1 == r0 && r1 != m_long.end())
            ++r1;
        m_turned.clear();
        for (auto r = r0; r != r1; ++r)
            for (const LongLeg& l : *r)
                if (l.place < first - 1)
                    m_turned.push_back(l);
        if (const double l = LengthAt(first - 1); l > m_threshold)
            m_turned.push_back(LongLeg{first - 1, l, kNone, PointAt(first - 1), PointAt(first)});
        for (auto r = r1; r != r0;) {
            --r;
            for (auto it = r->rbegin(); it != r->rend(); ++it)
                if (it->place >= first && it->place < last)
                    m_turned.push_back(LongLeg{first + last - 1 - it->place, it->length, kNone, it->to, it->from});
        }
        if (const double l = LengthAt(last); l > m_threshold)
            m_turned.push_back(LongLeg{last, l, kNone, PointAt(last), PointAt(last + 1)});
        for (auto r = r0; r != r1; ++r)
            for (const LongLeg& l : *r)
                if (l.place > last)
                    m_turned.push_back(l);
        const size_t runs = (m_turned.size() + kRun - 1) / kRun, at = size_t(r0 - m_long.begin());
        const size_t had = size_t(r1 - r0);
        if (had > runs)
            m_long.erase(r0 + std::ptrdiff_t(runs), r1);
        else if (had < runs)
            m_long.insert(r1, runs - had, std::vector<LongLeg>{});
        for (size_t k = 0; k < runs; ++k) {
            const auto from = m_turned.begin() + std::ptrdiff_t(k * kRun);
            m_long[at + k].assign(from, m_turned.begin() + std::ptrdiff_t(std::min(m_turned.size(), (k + 1) * kRun)));
        }
    }

    size_t m_n;
    double m_threshold;
    size_t m_chunkSize = 64;
    size_t m_maxChunks = 0;
    std::vector<Chunk> m_pool;
    std::vector<uint32_t> m_order;      // pool index of the chunk at each position, in path order
    std::vector<size_t> m_start;        // place of each position's first point
    std::vector<Bounds> m_link;         // the pair from each position's last point to the next one's first
    std::vector<Bounds> m_reach;        // each position's pairs and the pair after it
    std::vector<size_t> m_groupStart;   // first position of each group of chunks, and the number of chunks
    std::vector<Bounds> m_groups;
    std::vector<std::vector<LongLeg>> m_long; // runs of the long legs by place
    std::vector<LongLeg> m_turned;
    // The places lo .. hi of the pairs each change made, and bounds of those pairs.
    struct Change {
        size_t lo, hi;
        Bounds bound;
    };
    std::vector<Change> m_changes;
    std::vector<Change> m_ranges;
};

} // namespace

void ImproveLongLegs(std::vector<PointI>& path, double threshold)
{
    CRouteImprover improver(path, threshold);
    improver.Run();
    improver.CopyTo(path);
}

} // namespace QorSoftware::StitchCreation

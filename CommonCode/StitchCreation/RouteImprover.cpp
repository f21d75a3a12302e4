// The long-leg pass of the route improvement. The path is held in chunks that may be
// read backwards, so that turning a segment round costs about the square root of the
// path's length rather than the segment's: a dotted route of a hundred thousand points
// turns about as many segments, thousands of points long on average. Each chunk knows
// its long legs and what their searches found; turning a chunk round voids that at
// once, so a turn costs nothing per leg, and a chunk whose legs all found no pair is
// passed over while every change since lies too far from all of them (the walk
// restarts at the first leg after every change). Blocks of pairs, chunks and groups of
// chunks are bounded, and a grid holds the points by place in the plane, so that a
// search looks only where a pair can lie; a leg that found no pair before a change is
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
constexpr size_t kBlock = 32;        // legs of a bounded block
constexpr size_t kGroup = 16;        // chunks of a bounded group as first cut
constexpr double kLeeway = 1e-6;     // a square root against the exact length
constexpr double kPointsPerCell = 2; // of the point grid, on average, at most
constexpr double kCellsPerPoint = 4; // of the point grid, at most
constexpr size_t kNearbyCells = 64;  // cells a search looks through, at most
constexpr size_t kShortStretch = 8;  // places scanned one by one rather than by cell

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

    // At most the squared distance from any point of b to any point of this box.
    double SquareTo(const Box& b) const
    {
        if (left > right || b.left > b.right)
            return HUGE_VAL;
        const double dx = b.right < left ? double(left) - b.right : b.left > right ? double(b.left) - right : 0.0;
        const double dy = b.bottom < top ? double(top) - b.bottom : b.top > bottom ? double(b.top) - bottom : 0.0;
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
    std::vector<uint32_t> id;   // each point's place in the first path
    std::vector<double> len;    // len[i]: p[i] to p[i + 1]
    // Bounds of blocks of legs: the first block holds head legs, every other one kBlock
    // (the last maybe fewer), so that the upper part of a split keeps its blocks.
    std::vector<Bounds> blocks;
    size_t head = kBlock;
    Bounds all;
    bool backwards = false;
    uint32_t key = 0;           // the chunk's own for good, also after joining others
    uint32_t base = 0;          // storage index i is located as base + i (the front may go)

    // The legs longer than the threshold by storage place, ascending, and the number of
    // changes made when each last found no pair (none: not searched at its place yet).
    // Changes before validFrom do not count: the chunk was turned round since.
    std::vector<uint32_t> longs;
    std::vector<size_t> failedAt;
    size_t validFrom = 0;
    // Every long leg found no pair as of this many changes (none: see failedAt).
    size_t cleanAt = kNone;
    // Bounds of the long legs: their first and second ends in storage order, their
    // longest length and its square.
    Box lowEnds, highEnds;
    double longest = 0, longest2 = 0;

    size_t Size() const { return p.size(); }
    PointI At(size_t t) const { return p[backwards ? p.size() - 1 - t : t]; }

    void FindLongLegs(double threshold)
    {
        longs.clear();
        for (size_t i = 0; i < len.size(); ++i)
            if (len[i] > threshold)
                longs.push_back(uint32_t(i));
        failedAt.assign(longs.size(), kNone);
        validFrom = 0;
        cleanAt = kNone;
    }

    // What the searches found, as of no turn.
    void Settle()
    {
        for (size_t& f : failedAt)
            if (cleanAt != kNone)
                f = cleanAt;
            else if (f != kNone && f < validFrom)
                f = kNone;
        validFrom = 0;
    }

    void BoundLongLegs()
    {
        lowEnds = highEnds = Box{};
        longest = longest2 = 0;
        for (const uint32_t l : longs) {
            lowEnds.Add(p[l]);
            highEnds.Add(p[l + 1]);
            longest = std::max(longest, len[l]);
            longest2 = std::max(longest2, Square(p[l], p[l + 1]));
        }
    }

    size_t BlockOf(size_t leg) const { return leg < head ? 0 : 1 + (leg - head) / kBlock; }
    size_t BlockLow(size_t j) const { return j == 0 ? 0 : head + (j - 1) * kBlock; }
    // The block's last leg, were it whole.
    size_t BlockHigh(size_t j) const { return head + j * kBlock - 1; }

    // The legs first .. end - 1 and their ends.
    Bounds BoundLegs(size_t first, size_t end) const
    {
        Bounds b;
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
        return b;
    }

    void Bound()
    {
        head = kBlock;
        const size_t legs = len.size();
        blocks.clear();
        all = Bounds{};
        for (size_t first = 0; first < legs; first += kBlock) {
            blocks.push_back(BoundLegs(first, std::min(legs, first + kBlock)));
            all.Add(blocks.back());
        }
        BoundLongLegs();
    }

    // Bounds of a chunk holding the legs from `from` on of `whole` (read in storage
    // order): the first block is new, the others are whole's.
    void BoundFrom(const Chunk& whole, size_t from)
    {
        const size_t legs = len.size();
        blocks.clear();
        all = Bounds{};
        if (legs > 0) {
            const size_t j = whole.BlockOf(from);
            head = whole.BlockHigh(j) - from + 1;
            blocks.push_back(BoundLegs(0, std::min(legs, head)));
            blocks.insert(blocks.end(), whole.blocks.begin() + std::ptrdiff_t(j + 1), whole.blocks.end());
            for (const Bounds& b : blocks)
                all.Add(b);
        }
        BoundLongLegs();
    }

    // Bounds after the storage lost its end: the blocks wholly kept keep theirs.
    void KeepBlocks()
    {
        all = Bounds{};
        if (len.empty()) {
            blocks.clear();
        } else {
            const size_t last = BlockOf(len.size() - 1);
            blocks.resize(last);
            for (const Bounds& b : blocks)
                all.Add(b);
            blocks.push_back(BoundLegs(BlockLow(last), len.size()));
            all.Add(blocks.back());
        }
        BoundLongLegs();
    }

    // Keeps the first points of the storage (settled).
    void Truncate(size_t points)
    {
        p.resize(points);
        id.resize(points);
        len.resize(points - 1);
        const auto kept = size_t(std::lower_bound(longs.begin(), longs.end(), uint32_t(len.size())) - longs.begin());
        longs.resize(kept);
        failedAt.resize(kept);
        KeepBlocks();
    }

    // Drops the first points of the storage and the leg after them (settled; at least
    // one leg stays); the blocks wholly kept keep their bounds.
    void DropFront(size_t points)
    {
        const size_t j = BlockOf(points);
        const size_t newHead = BlockHigh(j) - points + 1;
        blocks.erase(blocks.begin(), blocks.begin() + std::ptrdiff_t(j + 1));
        p.erase(p.begin(), p.begin() + std::ptrdiff_t(points));
        id.erase(id.begin(), id.begin() + std::ptrdiff_t(points));
        len.erase(len.begin(), len.begin() + std::ptrdiff_t(points));
        const auto first = std::lower_bound(longs.begin(), longs.end(), uint32_t(points));
        failedAt.erase(failedAt.begin(), failedAt.begin() + (first - longs.begin()));
        longs.erase(longs.begin(), first);
        for (uint32_t& l : longs)
            l = uint32_t(l - points);
        base = uint32_t(base + points);
        head = newHead;
        blocks.insert(blocks.begin(), BoundLegs(0, std::min(len.size(), head)));
        all = Bounds{};
        for (const Bounds& b : blocks)
            all.Add(b);
        BoundLongLegs();
    }

    // Storage in reading order (settled), for joining; false when it was so already.
    bool Straighten()
    {
        if (!backwards)
            return false;
        std::reverse(p.begin(), p.end());
        std::reverse(id.begin(), id.end());
        std::reverse(len.begin(), len.end());
        std::reverse(longs.begin(), longs.end());
        for (uint32_t& l : longs)
            l = uint32_t(len.size() - 1 - l);
        std::reverse(failedAt.begin(), failedAt.end());
        backwards = false;
        base = 0; // located afresh
        return true;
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

// The points of the path by cell of a grid over its box. The points never move, only
// their order does, so a leg whose pairs must end within its own length of B looks
// only at the points of the cells there.
class CPointGrid {
public:
    struct Entry {
        PointI p;
        uint32_t id;
    };

    // Cells no wider than the shortest long leg, unless the points are sparse or that
    // would make many more cells than points.
    CPointGrid(const std::vector<PointI>& points, double threshold)
    {
        if (points.empty())
            return;
        Box box;
        for (const PointI& q : points)
            box.Add(q);
        m_left = box.left;
        m_top = box.top;
        const double w = double(box.right) - box.left + 1, h = double(box.bottom) - box.top + 1;
        const double n = double(points.size());
        m_cell = std::min(std::sqrt(w * h * kPointsPerCell / n), threshold);
        m_cell = std::max(1.0, std::ceil(std::max(m_cell, std::sqrt(w * h / (kCellsPerPoint * n)))));
        // A long thin box would still make many cells per point.
        for (;; m_cell *= 2) {
            m_columns = size_t(std::ceil(w / m_cell));
            m_rows = size_t(std::ceil(h / m_cell));
            if (double(m_columns) * double(m_rows) <= kCellsPerPoint * n + 1)
                break;
        }
        m_start.assign(m_columns * m_rows + 1, 0);
        for (const PointI& q : points)
            ++m_start[CellOf(q) + 1];
        for (size_t c = 1; c < m_start.size(); ++c)
            m_start[c] += m_start[c - 1];
        m_entries.resize(points.size());
        std::vector<uint32_t> next(m_start.begin(), m_start.end() - 1);
        for (size_t i = 0; i < points.size(); ++i)
            m_entries[next[CellOf(points[i])]++] = Entry{points[i], uint32_t(i)};
    }

    // Calls f with every point within the distance of p (and some beyond it), cell by
    // cell; false when that means more than the given number of cells.
    template <typename F>
    bool Near(PointI p, double distance, size_t cells, F&& f) const
    {
        if (m_entries.empty())
            return true;
        const auto range = [&](double at, double origin, size_t count, size_t& lo, size_t& hi) {
            const double a = std::floor((at - distance - origin) / m_cell);
            const double b = std::floor((at + distance - origin) / m_cell);
            if (b < 0 || a >= double(count))
                return false;
            lo = size_t(std::max(a, 0.0));
            hi = size_t(std::min(b, double(count - 1)));
            return true;
        };
        size_t x0 = 0, x1 = 0, y0 = 0, y1 = 0;
        if (!range(p.x, m_left, m_columns, x0, x1) || !range(p.y, m_top, m_rows, y0, y1))
            return true;
        if ((x1 - x0 + 1) * (y1 - y0 + 1) > cells)
            return false;
        for (size_t y = y0; y <= y1; ++y)
            for (uint32_t e = m_start[y * m_columns + x0], end = m_start[y * m_columns + x1 + 1]; e < end; ++e)
                f(m_entries[e]);
        return true;
    }

private:
    size_t CellOf(PointI q) const
    {
        const auto x = size_t((double(q.x) - m_left) / m_cell), y = size_t((double(q.y) - m_top) / m_cell);
        return y * m_columns + x;
    }

    double m_left = 0, m_top = 0, m_cell = 1;
    size_t m_columns = 0, m_rows = 0;
    std::vector<uint32_t> m_start; // entries of cell c: m_start[c] .. m_start[c + 1]
    std::vector<Entry> m_entries;
};

class CRouteImprover {
public:
    CRouteImprover(const std::vector<PointI>& path, double threshold)
        : m_n(path.size()), m_threshold(threshold), m_grid(path, threshold)
    {
        std::vector<double> len(m_n > 0 ? m_n - 1 : 0);
        for (size_t i = 0; i < len.size(); ++i)
            len[i] = Dist(path[i], path[i + 1]);
        // Chunks of about twice the square root of the length balance the work of a
        // turn between the chunks it splits and the chunks it reorders and shifts.
        m_chunkSize = std::max<size_t>(64, size_t(2 * std::sqrt(double(m_n))));
        for (size_t s = 0; s < m_n; s += m_chunkSize) {
            const size_t e = std::min(m_n, s + m_chunkSize);
            Chunk& c = m_pool.emplace_back();
            c.p.assign(path.begin() + std::ptrdiff_t(s), path.begin() + std::ptrdiff_t(e));
            for (size_t i = s; i < e; ++i)
                c.id.push_back(uint32_t(i));
            c.len.assign(len.begin() + std::ptrdiff_t(s), len.begin() + std::ptrdiff_t(e - 1));
            c.FindLongLegs(m_threshold);
            c.Bound();
            c.key = uint32_t(m_pool.size() - 1);
        }
        m_location.resize(m_n);
        for (const Chunk& c : m_pool)
            Locate(c);
        m_keyPool.resize(m_pool.size());
        Index(std::vector<size_t>(m_pool.empty() ? 0 : m_pool.size() - 1, kNone));
    }

    void Run()
    {
        for (size_t k = 0; k < m_order.size();)
            k = Visit(k) ? 0 : k + 1;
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

    // Searches the long legs of the chunk at k in reading order, then the pair after
    // it when long, and makes the first change found; true when it made one.
    bool Visit(size_t k)
    {
        Chunk& c = ChunkAt(k);
        const size_t s = m_start[k], m = c.Size();
        if (!c.longs.empty() && !Clean(c)) {
            c.Settle();
            c.cleanAt = kNone;
            const size_t count = c.longs.size();
            for (size_t j = 0; j < count; ++j) {
                const size_t i = c.backwards ? count - 1 - j : j;
                const size_t l = c.longs[i];
                const size_t a = s + (c.backwards ? m - 2 - l : l);
                const PointI from = c.p[c.backwards ? l + 1 : l], to = c.p[c.backwards ? l : l + 1];
                const size_t d = Search(a, from, to, c.len[l], c.failedAt[i]);
                if (d != kNone) {
                    Apply(a, d);
                    return true;
                }
            }
            c.cleanAt = m_changes.size();
        }
        if (k + 1 < m_order.size() && m_linkLength[k] > m_threshold) {
            const size_t a = s + m - 1;
            const size_t d = Search(a, c.At(m - 1), ChunkAt(k + 1).At(0), m_linkLength[k], m_linkFailedAt[k]);
            if (d != kNone) {
                Apply(a, d);
                return true;
            }
        }
        return false;
    }

    // True when no long leg of the chunk can be bettered by any pair made since every
    // one last found none; otherwise the chunk is clean as of the first change near it.
    bool Clean(Chunk& c) const
    {
        if (c.cleanAt == kNone)
            return false;
        for (; c.cleanAt < m_changes.size(); ++c.cleanAt)
            if (!Hopeless(c, m_changes[c.cleanAt].bound))
                return false;
        return true;
    }

    // True when every long leg of the chunk is hopeless for the bounds (see
    // Leg::Hopeless): the chunk's ends lie as near as any leg's and its longest leg is as
    // long as any.
    static bool Hopeless(const Chunk& c, const Bounds& box)
    {
        const Box& from = c.backwards ? c.highEnds : c.lowEnds;
        const Box& to = c.backwards ? c.lowEnds : c.highEnds;
        const double cb2 = box.ends.SquareTo(to);
        if (!(cb2 < c.longest2))
            return true;
        return std::sqrt(cb2) + std::sqrt(box.ends.SquareTo(from)) > c.longest + box.longest - 1.0 + kLeeway;
    }

    // The chunks of the pool in pool order make the path: their places, the pairs
    // between them (with what their searches found) and the groups.
    void Index(std::vector<size_t> linkFailedAt)
    {
        const size_t count = m_pool.size();
        m_order.resize(count);
        m_start.resize(count);
        m_positioned = false;
        m_link.assign(count, Bounds{});
        m_linkLength.assign(count, 0);
        for (size_t k = 0; k < count; ++k) {
            m_order[k] = uint32_t(k);
            m_keyPool[m_pool[k].key] = uint32_t(k);
            m_start[k] = k ? m_start[k - 1] + m_pool[k - 1].Size() : 0;
        }
        for (size_t k = 0; k + 1 < count; ++k)
            Link(k);
        m_linkFailedAt = std::move(linkFailedAt);
        m_linkFailedAt.resize(count, kNone);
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

    // The pair from the last point of the chunk at k to the first of the next, not
    // searched yet.
    void Link(size_t k)
    {
        const Chunk& c = ChunkAt(k);
        const PointI from = c.At(c.Size() - 1), to = ChunkAt(k + 1).At(0);
        // Above the exact length, as a bound must be.
        m_link[k] = PairBounds(from, to, std::sqrt(Square(from, to)) * (1 + 1e-12));
        m_linkLength[k] = Dist(from, to);
        if (k < m_linkFailedAt.size())
            m_linkFailedAt[k] = kNone;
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

    // Joins runs of small neighbouring chunks; the others stay as they are. What the
    // searches found stays with the legs, the pairs between chunks included.
    void Compact()
    {
        std::vector<Chunk> pool;
        pool.reserve(m_order.size());
        std::vector<size_t> links;
        // A small chunk waiting for more to join, and whether its storage changed since
        // it was bounded (a lone chunk read forwards keeps its bounds and places).
        bool pending = false, changed = false;
        const auto finish = [&] {
            if (pending && changed)
                pool.back().Bound();
            pending = changed = false;
        };
        for (size_t k = 0; k < m_order.size(); ++k) {
            Chunk& c = ChunkAt(k);
            c.Settle();
            const size_t before = k ? m_linkFailedAt[k - 1] : kNone;
            if (c.Size() >= m_chunkSize / 2) {
                finish();
                if (k)
                    links.push_back(before);
                pool.push_back(std::move(c));
                continue;
            }
            const bool turned = c.Straighten();
            if (!pending) {
                if (k)
                    links.push_back(before);
                if (turned)
                    Locate(c);
                pool.push_back(std::move(c));
                pending = true;
                changed = turned;
            } else {
                changed = true;
                // Both are settled: what every leg found is in failedAt. The joined one is
                // clean as of the earliest of its parts and the pair between them.
                Chunk& into = pool.back();
                const auto offset = uint32_t(into.p.size());
                const auto earliest = [](size_t x, size_t y) { return x == kNone || y == kNone ? kNone : std::min(x, y); };
                into.cleanAt = earliest(into.cleanAt, c.cleanAt);
                into.len.push_back(Dist(into.p.back(), c.p.front()));
                if (into.len.back() > m_threshold) {
                    into.longs.push_back(offset - 1);
                    into.failedAt.push_back(before);
                    into.cleanAt = earliest(into.cleanAt, before);
                }
                for (size_t i = 0; i < c.longs.size(); ++i) {
                    into.longs.push_back(c.longs[i] + offset);
                    into.failedAt.push_back(c.failedAt[i]);
                }
                into.p.insert(into.p.end(), c.p.begin(), c.p.end());
                into.id.insert(into.id.end(), c.id.begin(), c.id.end());
                into.len.insert(into.len.end(), c.len.begin(), c.len.end());
                Locate(into, offset);
            }
            if (pool.back().Size() >= m_chunkSize / 2)
                finish();
        }
        finish();
        m_pool.swap(pool);
        Index(std::move(links));
    }

    size_t ChunkOf(size_t place) const
    {
        return size_t(std::upper_bound(m_start.begin(), m_start.end(), place) - m_start.begin()) - 1;
    }

    // Makes a chunk start at the place; the leg across the cut becomes a pair between
    // chunks and keeps what its search found.
    void SplitAt(size_t place)
    {
        if (place >= m_n)
            return;
        const size_t k = ChunkOf(place);
        const size_t t = place - m_start[k];
        if (t == 0)
            return;
        // The storage splits in two whichever way the chunk is read, and the smaller part
        // becomes a new chunk (its points are located afresh); each part keeps the
        // bounds of its blocks but one. The leg across the cut is the one between the two
        // parts in storage.
        Chunk& c = ChunkAt(k);
        c.Settle();
        const bool backwards = c.backwards;
        const size_t m = c.Size(), cut = backwards ? m - t : t;
        const auto firstUpper = std::lower_bound(c.longs.begin(), c.longs.end(), uint32_t(cut));
        const auto upperLongs = std::ptrdiff_t(firstUpper - c.longs.begin());
        size_t across = kNone;
        if (firstUpper != c.longs.begin() && *(firstUpper - 1) == cut - 1)
            across = c.failedAt[size_t(upperLongs) - 1];
        const Bounds acrossBounds = PairBounds(c.p[cut - 1], c.p[cut], c.len[cut - 1]);
        const double acrossLength = c.len[cut - 1];
        const bool upperMoves = m - cut <= cut;
        Chunk part;
        part.backwards = backwards;
        part.cleanAt = c.cleanAt;
        if (upperMoves) {
            part.p.assign(c.p.begin() + std::ptrdiff_t(cut), c.p.end());
            part.id.assign(c.id.begin() + std::ptrdiff_t(cut), c.id.end());
            part.len.assign(c.len.begin() + std::ptrdiff_t(cut), c.len.end());
            part.longs.resize(size_t(c.longs.end() - firstUpper));
            std::transform(firstUpper, c.longs.end(), part.longs.begin(), [cut](uint32_t l) { return uint32_t(l - cut); });
            part.failedAt.assign(c.failedAt.begin() + upperLongs, c.failedAt.end());
            part.BoundFrom(c, cut);
            c.Truncate(cut);
        } else {
            part.p.assign(c.p.begin(), c.p.begin() + std::ptrdiff_t(cut));
            part.id.assign(c.id.begin(), c.id.begin() + std::ptrdiff_t(cut));
            part.len.assign(c.len.begin(), c.len.begin() + std::ptrdiff_t(cut - 1));
            const auto lowerLongs = std::lower_bound(c.longs.begin(), c.longs.end(), uint32_t(cut - 1)) - c.longs.begin();
            part.longs.assign(c.longs.begin(), c.longs.begin() + lowerLongs);
            part.failedAt.assign(c.failedAt.begin(), c.failedAt.begin() + lowerLongs);
            part.head = c.head;
            part.blocks = c.blocks;
            part.KeepBlocks();
            c.DropFront(cut);
        }
        m_pool.push_back(std::move(part));
        const auto partIndex = uint32_t(m_pool.size() - 1);
        const auto upperIndex = upperMoves ? partIndex : m_order[k];
        const auto lowerIndex = upperMoves ? m_order[k] : partIndex;
        m_pool.back().key = uint32_t(m_keyPool.size());
        m_keyPool.push_back(partIndex);
        Locate(m_pool.back());
        // Read forwards the lower part comes first, read backwards the upper one.
        m_order[k] = backwards ? upperIndex : lowerIndex;
        m_order.insert(m_order.begin() + std::ptrdiff_t(k + 1), backwards ? lowerIndex : upperIndex);
        m_start.insert(m_start.begin() + std::ptrdiff_t(k + 1), place);
        m_positioned = false;
        m_link.insert(m_link.begin() + std::ptrdiff_t(k), acrossBounds);
        m_linkLength.insert(m_linkLength.begin() + std::ptrdiff_t(k), acrossLength);
        m_linkFailedAt.insert(m_linkFailedAt.begin() + std::ptrdiff_t(k), across);
        m_reach.insert(m_reach.begin() + std::ptrdiff_t(k + 1), Bounds{});
        Reach(k);
        Reach(k + 1);
        // The new chunk joins the group of the one it came from.
        for (size_t g = GroupOf(k) + 1; g < m_groupStart.size(); ++g)
            ++m_groupStart[g];
    }

    // Turns the places first .. last round (both inside the path, not at its ends) and
    // gives bounds of the pairs first - 1 .. last, the ones it made. The searches of
    // the legs turned round and of the pairs at the ends no longer count.
    Bounds Reverse(size_t first, size_t last)
    {
        SplitAt(first);
        SplitAt(last + 1);
        const size_t from = ChunkOf(first), to = ChunkOf(last) + 1;
        std::reverse(m_order.begin() + std::ptrdiff_t(from), m_order.begin() + std::ptrdiff_t(to));
        for (size_t k = from; k < to; ++k) {
            Chunk& c = ChunkAt(k);
            if (m_positioned)
                m_position[m_order[k]] = uint32_t(k);
            c.backwards = !c.backwards;
            c.validFrom = m_changes.size() + 1;
            c.cleanAt = kNone;
            m_start[k] = k == from ? first : m_start[k - 1] + ChunkAt(k - 1).Size();
        }
        // The pairs between the turned chunks are the same, in reverse order; the two
        // at the ends are new.
        std::reverse(m_link.begin() + std::ptrdiff_t(from), m_link.begin() + std::ptrdiff_t(to - 1));
        std::reverse(m_linkLength.begin() + std::ptrdiff_t(from), m_linkLength.begin() + std::ptrdiff_t(to - 1));
        std::fill(m_linkFailedAt.begin() + std::ptrdiff_t(from - 1), m_linkFailedAt.begin() + std::ptrdiff_t(to),
                  kNone);
        Link(from - 1);
        Link(to - 1);
        for (size_t k = from - 1; k <= to; ++k)
            Reach(k);
        Bounds made = m_link[from - 1];
        for (size_t k = from; k < to; ++k)
            made.Add(m_reach[k]);
        if (m_order.size() > m_maxChunks) {
            Compact();
            return made;
        }
        for (size_t g = GroupOf(from - 1), end = GroupOf(to); g <= end; ++g)
            BoundGroup(g);
        return made;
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

        // dc: the length of D -> C, or a negative value when not measured yet. Inlined:
        // it is the inner loop of every search.
        [[gnu::always_inline]] bool Betters(size_t d, PointI pd, PointI pc, double dc) const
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
                    const size_t j = c.BlockOf(c.backwards ? m - 2 - t : t);
                    const size_t blockEnd = std::min(last, c.backwards ? m - 2 - c.BlockLow(j) : c.BlockHigh(j));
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

    // As Scan, from the points near B: a pair's C lies nearer B than A does. False when
    // that means too many cells; Scan is the plain form.
    bool ScanNear(const Leg& leg, size_t from, size_t to, size_t& found) const
    {
        found = kNone;
        const size_t hiPlace = std::min(to, m_n - 2);
        if (from > hiPlace)
            return true;
        return m_grid.Near(leg.pb, std::sqrt(leg.ab2), kNearbyCells, [&](const CPointGrid::Entry& e) {
            if (!(Square(e.p, leg.pb) < leg.ab2))
                return;
            if (!m_positioned)
                Position();
            const Location at = m_location[e.id];
            const size_t k = m_position[m_keyPool[at.key]];
            const Chunk& c = ChunkAt(k);
            const size_t index = at.index - c.base;
            const size_t m = c.Size(), t = c.backwards ? m - 1 - index : index;
            const size_t place = m_start[k] + t;
            if (place == 0)
                return;
            const size_t d = place - 1;
            if (d < from || d > hiPlace || d >= found)
                return;
            // The pair inside the chunk has its length; the one from the chunk before
            // is measured, as Scan does.
            const bool inside = t > 0;
            const PointI pd = inside ? c.At(t - 1) : ChunkAt(k - 1).At(ChunkAt(k - 1).Size() - 1);
            const double dc = inside ? c.len[c.backwards ? m - 1 - t : t - 1] : -1;
            if (leg.Betters(d, pd, e.p, dc))
                found = d;
        });
    }

    // The position of every pool chunk, made afresh when first needed after a change.
    void Position() const
    {
        m_position.resize(m_order.size());
        for (size_t k = 0; k < m_order.size(); ++k)
            m_position[m_order[k]] = uint32_t(k);
        m_positioned = true;
    }

    // Where the chunk's points are stored.
    void Locate(const Chunk& c, size_t from = 0)
    {
        for (size_t i = from; i < c.Size(); ++i)
            m_location[c.id[i]] = Location{c.key, uint32_t(c.base + i)};
    }

    // A short stretch of the path is scanned as it is; the points near B stand for a
    // long one.
    size_t Find(const Leg& leg, size_t from, size_t to) const
    {
        size_t found = kNone;
        if (to - from < kShortStretch)
            return Scan(leg, from, to);
        return ScanNear(leg, from, to, found) ? found : Scan(leg, from, to);
    }

    // The first pair D -> C in the path that betters the leg A -> B (A at place a). A
    // leg that found none is searched again only over the pairs changed since: the
    // others did not qualify then and qualifying depends only on the four points.
    size_t Search(size_t a, PointI from, PointI to, double length, size_t& failedAt)
    {
        size_t found = kNone;
        Leg leg{a, from, to, length, Square(from, to)};
        if (failedAt == kNone) {
            found = Find(leg, 0, m_n);
        } else if (failedAt + 1 == m_changes.size()) {
            const Change& c = m_changes.back();
            if (!leg.Hopeless(c.bound))
                found = Find(leg, c.lo, c.hi);
        } else if (failedAt < m_changes.size()) {
            m_ranges.assign(m_changes.begin() + std::ptrdiff_t(failedAt), m_changes.end());
            std::sort(m_ranges.begin(), m_ranges.end(),
                      [](const Change& x, const Change& y) { return std::tie(x.lo, x.hi) < std::tie(y.lo, y.hi); });
            size_t scanned = 0; // places below this are done
            for (const Change& c : m_ranges) {
                const size_t lo = std::max(c.lo, scanned);
                if (lo <= c.hi)
                    found = Scan(leg, lo, c.hi);
                if (found != kNone)
                    break;
                scanned = std::max(scanned, c.hi + 1);
            }
        }
        if (found == kNone)
            failedAt = m_changes.size();
        return found;
    }

    void Apply(size_t a, size_t d)
    {
        // After B: B .. D turns round (A -> D ... B -> C); before A: C .. A does (D -> A ... C -> B).
        const size_t first = d > a ? a + 1 : d + 1;
        const size_t last = d > a ? d : a;
        const Bounds made = Reverse(first, last);
        m_changes.push_back(Change{first - 1, last, made});
    }

    size_t m_n;
    double m_threshold;
    size_t m_chunkSize = 64;
    size_t m_maxChunks = 0;
    CPointGrid m_grid;
    std::vector<Chunk> m_pool;
    struct Location {
        uint32_t key, index; // the chunk's key and storage index
    };
    std::vector<Location> m_location;   // of each point of the first path
    std::vector<uint32_t> m_order;      // pool index of the chunk at each position, in path order
    std::vector<uint32_t> m_keyPool;    // pool index of each chunk by key
    mutable std::vector<uint32_t> m_position; // position of each pool chunk, when positioned
    mutable bool m_positioned = false;
    std::vector<size_t> m_start;        // place of each position's first point
    std::vector<Bounds> m_link;         // the pair from each position's last point to the next one's first
    std::vector<double> m_linkLength;   // its length
    std::vector<size_t> m_linkFailedAt; // as a chunk's failedAt, for that pair as a leg
    std::vector<Bounds> m_reach;        // each position's pairs and the pair after it
    std::vector<size_t> m_groupStart;   // first position of each group of chunks, and the number of chunks
    std::vector<Bounds> m_groups;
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

/*
 * Holds one line either as program curve points with corner flags or as Bézier triples and derives
 * other forms from it: flattened lines, a thinned line, a program curve and a closed cubic chain.
 * Flattening starts from an integer cubic chain with a node at every third position and carries
 * listed nodes along as indices. Flattened lines and the converted program curve are computed on
 * first use and kept, so the first call of such a method writes to the object. The functions at
 * the end convert columns and whole groups without needing such an object.
 */
#include "CanFileManager/CreateStitches/CurveRep.h"

#include "CanFileManager/DesignObjectsReverse.h"
#include "Maths/BezierChain.h"
#include "Maths/CurveToPolyCubicBezier.h"
#include "Maths/LinePrimitives.h"
#include "CanFileManager/PointConversions.h"
#include "Maths/Rounding.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>

namespace ShapeListObjects {

using namespace QorSoftware::Maths;
using QorSoftware::optional;

namespace {

using Private::ToF;
using Private::ToI;

// Half away from zero in single precision.
int32_t RoundF(float v)
{
    // NaN is the one value that differs from itself; it becomes 0, because casting it to an
    // integer is undefined.
    if (!(v == v))
        return 0;
    const float r = v > 0 ? v + 0.5f : 0.5f - v;
    // Values that would reach 2^31 are clamped before the cast, which could not represent them. In
    // range, 2.5 gives 3 and -2.5 gives -3.
    if (!(r < 2147483648.0f))
        return v > 0 ? INT32_MAX : INT32_MIN;
    const int32_t t = int32_t(r);
    return v > 0 ? t : -t;
}

std::vector<int32_t> ToInt32(const std::vector<uint64_t>& v) { return {v.begin(), v.end()}; }

std::vector<PointI> Flatten(const std::vector<PointI>& chain, bool pixelLine, bool closed,
                            const std::vector<uint64_t>* nodes = nullptr, std::vector<uint64_t>* mapped = nullptr)
{
    // Tracking needs both lists: node positions in the chain go in, their positions in the
    // flattened line come out.
    if (nodes && mapped)
        return PolyBezierToPolyline(chain, pixelLine, closed, {}, InputOutputCornerIndices{nodes, mapped});
    return PolyBezierToPolyline(chain, pixelLine, closed);
}

// Rotates left by one and closes through the first node: the first incoming handle
// moves to the end and the first node follows it.
template <class T>
void RotateAndClose(std::vector<T>& v)
{
    // Two triples b0 n0 a0 b1 n1 a1 become n0 a0 b1 n1 a1 b0 n0: seven points, which are two cubic
    // segments ending where they began. The vector must not be empty; the callers check for three
    // points first.
    std::rotate(v.begin(), v.begin() + 1, v.end());
    v.push_back(v.front());
}

bool IsStraight(const PointI& p0, const PointI& c1, const PointI& c2, const PointI& p3)
{
    if (c1 == p0 && c2 == p3)
        return true;
    // Equal ends with a handle elsewhere form a loop, and there is no line to measure against.
    if (p0 == p3)
        return false;
    constexpr double kLow = -9.5367431640625e-07;
    constexpr double kHigh = 1.0000009536743164;
    for (const PointI& c : {c1, c2}) {
        // Both handles must project between the ends and lie within one unit of the line. From
        // (0,0) to (10,0) a handle at (5,1) passes, while (5,2) is too far off and (12,0) lies
        // beyond the end.
        const auto r = GetSmallestDistanceToLine2(p0, p3, c);
        if (!r.valid || r.position < kLow || r.position > kHigh || r.distance > 1.0)
            return false;
    }
    return true;
}

} // namespace

// The constructors set one source at most; a ready pixel line goes straight into its cache and
// leaves both sources empty. No method clears a filled cache, so references returned from one last
// as long as the object.
struct CCurveRep::Impl {
    optional<PointsAndFlags> programCurve;
    optional<PointsAndTypes> bezierCurve;
    optional<PointsAndIndices> pixelLineCache;
    optional<PointsAndIndices> polylineCache;
    bool closed = false;
    optional<PointsAndFlags> programCurveCache;

    CQorBezierCurve ExtractQorBezierCurve() const
    {
        std::vector<PointTriple> triples;
        if (bezierCurve && bezierCurve->first.size() > 2) {
            const auto& pts = bezierCurve->first;
            const auto& types = bezierCurve->second;
            // The middle entry of a triple is the node, and its type stands for the whole triple.
            // Points after the last full triple are ignored: seven points give two triples.
            for (size_t k = 0; 3 * k + 2 < pts.size(); ++k) {
                PointTriple t;
                t.type = EPointTripleType(int32_t(types[3 * k + 1]));
                t.before = ToF(pts[3 * k]);
                t.point = ToF(pts[3 * k + 1]);
                t.after = ToF(pts[3 * k + 2]);
                triples.push_back(t);
            }
        }
        return CQorBezierCurve(std::move(triples));
    }

    // The program curve as an integer chain with its corners' positions.
    std::pair<std::vector<PointI>, std::vector<uint64_t>> ProgramChain() const
    {
        // Plain references: lambdas cannot capture structured bindings on every compiler.
        const std::vector<PointI>& pts = programCurve->first;
        const std::vector<int32_t>& flags = programCurve->second;
        const auto floats = QorCurveToPolyCubicBezier([&](uint32_t i) { return ToF(pts[i]); },
                                                      [&](uint32_t i) { return flags[i] != 0; },
                                                      uint32_t(pts.size()), 0.6f);
        std::vector<PointI> chain;
        chain.reserve(floats.size() + 3);
        for (const auto& f : floats)
            chain.push_back(ToI(f));
        std::vector<uint64_t> nodes;
        // Point i of the curve sits at position 3 * i of the chain, with two handles between
        // neighbours.
        for (size_t i = 0; i < flags.size(); ++i)
            if (flags[i] != 0)
                nodes.push_back(3 * i);
        // Closes with a straight segment whose handles lie on its ends. Four points give a chain
        // of 10, closed 13, and the added node index 3 * 4 = 12 is its last position. A chain that
        // already returns to its start gets no extra segment.
        if (closed && !chain.empty() && !(chain.back() == chain.front())) {
            const PointI last = chain.back(), first = chain.front();
            chain.insert(chain.end(), {last, first, first});
            nodes.push_back(3 * pts.size());
        }
        return {chain, nodes};
    }

    // Either source as an integer chain with its listed nodes; empty without a source.
    std::pair<std::vector<PointI>, std::vector<uint64_t>> Chain() const
    {
        if (programCurve)
            return ProgramChain();
        if (bezierCurve) {
            std::vector<uint64_t> nodes;
            auto chain = ExtractQorBezierCurve().GetPolyCubicBezierPointsI(closed, &nodes);
            return {chain, nodes};
        }
        return {};
    }
};

CCurveRep::CCurveRep(const PointI* points, PointTypeView types, uint64_t count, bool closed)
    : m_impl(std::make_unique<Impl>())
{
    m_impl->closed = closed;
    if (count == 0 || !points || types.empty())
        return;
    // The first type decides for the whole line. A value of neither kind leaves the object without
    // a source, and its conversions then come out empty.
    const int32_t t0 = types[0];
    if (IsBezierFamily(t0)) {
        PointsAndTypes b;
        b.first.assign(points, points + count);
        for (uint64_t i = 0; i < count; ++i)
            b.second.push_back(ECurvePointType(types[size_t(i)]));
        m_impl->bezierCurve = std::move(b);
    } else if (t0 == 0 || t0 == 1) {
        PointsAndFlags p;
        p.first.assign(points, points + count);
        for (uint64_t i = 0; i < count; ++i)
            p.second.push_back(types[size_t(i)] != 0 ? 1 : 0);
        m_impl->programCurve = std::move(p);
    }
}

CCurveRep::CCurveRep(std::vector<PointI> pixelLine, bool closed, std::vector<int32_t> nodeIndices)
    : m_impl(std::make_unique<Impl>())
{
    m_impl->closed = closed;
    // With no source set, the pixel line, its size and its first point are available, while the
    // other conversions come out empty.
    m_impl->pixelLineCache = PointsAndIndices{std::move(pixelLine), std::move(nodeIndices)};
}

CCurveRep::~CCurveRep() = default;

const CCurveRep::PointsAndIndices& CCurveRep::Polyline(bool pixelLine)
{
    auto& cache = pixelLine ? m_impl->pixelLineCache : m_impl->polylineCache;
    if (cache)
        return *cache;
    // An empty result is cached as well, so a line without a source is not examined again.
    cache = PointsAndIndices{};
    if (!m_impl->programCurve && !m_impl->bezierCurve)
        return *cache;
    const auto [chain, nodes] = m_impl->Chain();
    std::vector<uint64_t> mapped;
    // The program curve's closing segment is already in its chain.
    const bool close = m_impl->bezierCurve ? m_impl->closed : false;
    cache->first = Flatten(chain, pixelLine, close, &nodes, &mapped);
    cache->second = ToInt32(mapped);
    return *cache;
}

uint64_t CCurveRep::PixelLineBound() const
{
    if (m_impl->pixelLineCache)
        return m_impl->pixelLineCache->first.size();
    // The polygon through the handles is at least as long as the curve, so its length bounds the
    // pixel count without flattening. An open chain (0,0) (0,0) (10,0) (10,0) gives 2 * 10 + 4 + 1
    // = 25.
    const std::vector<PointI> chain = m_impl->Chain().first;
    if (chain.empty())
        return 0;
    const auto step = [](const PointI& a, const PointI& b) {
        return uint64_t(std::llabs(int64_t(a.x) - b.x) + std::llabs(int64_t(a.y) - b.y));
    };
    // Twice the length: each flattened point is rounded, which may add a pixel per step.
    uint64_t length = 0;
    for (size_t i = 1; i < chain.size(); ++i)
        length += step(chain[i - 1], chain[i]);
    // Adds nothing for a program curve, whose closed chain already ends at its start.
    if (m_impl->closed)
        length += step(chain.back(), chain.front());
    return 2 * length + chain.size() + 1;
}

// Thins the pixel line to about one point per step. Pixels are gathered in a run that passes
// through unlisted nodes and is written out at listed ones, so the spacing is even over a whole
// smooth stretch and not restarted in each segment.
CCurveRep::PointsAndIndices CCurveRep::PolylineN(int32_t step)
{
    PointsAndIndices result;
    if (!m_impl->programCurve && !m_impl->bezierCurve)
        return result;
    // The step is a divisor below, so zero and negative values are raised to 1.
    step = std::max(step, 1);
    const auto [chain, nodeList] = m_impl->Chain();
    const std::set<uint64_t> nodes(nodeList.begin(), nodeList.end());
    auto& out = result.first;
    auto& indices = result.second;
    std::vector<std::pair<PointI, bool>> run;

    auto emit = [&](const PointI& p, bool node) {
        // A repeated point is not stored again, yet a node on it still records the index of the
        // stored one. The duplicate indices this can leave are removed at the end.
        if (out.empty() || !(out.back() == p))
            out.push_back(p);
        if (node)
            indices.push_back(int32_t(out.size() - 1));
    };
    auto flush = [&] {
        if (run.empty())
            return;
        const size_t b = run.size() - 1;
        if (b < size_t(step)) {
            emit(run.front().first, run.front().second);
            emit(run.back().first, run.back().second);
        } else {
            // Rounds the number of intervals up, so none is longer than the step: 25 pixels with
            // step 10 give b = 24, k = 3 and the picks 0, 8, 16 and 24. Both ends of the run are
            // hit exactly.
            const size_t k = (b + size_t(step) - 1) / size_t(step);
            for (size_t j = 0; j <= k; ++j) {
                const auto& e = run[j * b / k];
                emit(e.first, e.second);
            }
        }
        run.clear();
    };
    auto append = [&](const std::vector<PointI>& pixels, bool firstFlag, bool lastFlag) {
        for (size_t i = 0; i < pixels.size(); ++i) {
            // Neighbouring segments share an end point, which must enter the run once.
            if (!run.empty() && run.back().first == pixels[i])
                continue;
            const bool flag = (i == 0 && firstFlag) || (i + 1 == pixels.size() && lastFlag);
            run.push_back({pixels[i], flag});
        }
    };
    for (size_t s = 0; s + 3 < chain.size(); s += 3) {
        const bool startNode = nodes.count(s) != 0;
        const bool endNode = nodes.count(s + 3) != 0;
        const std::vector<PointI> segment(chain.begin() + std::ptrdiff_t(s), chain.begin() + std::ptrdiff_t(s + 4));
        if (startNode && endNode) {
            flush();
            // A straight segment between two listed nodes is fully described by its ends, so no
            // points are placed between them.
            if (IsStraight(segment[0], segment[1], segment[2], segment[3])) {
                emit(segment[0], true);
                emit(segment[3], true);
            } else {
                append(Flatten(segment, true, false), true, true);
                flush();
            }
        } else if (startNode) {
            flush();
            append(Flatten(segment, true, false), true, false);
        } else {
            // The run continues from the previous segment. If this one ends at a listed node, the
            // next segment finds the same node at its start and flushes there.
            append(Flatten(segment, true, false), startNode, endNode);
        }
    }
    flush();
    indices.erase(std::unique(indices.begin(), indices.end()), indices.end());
    return result;
}

const CCurveRep::PointsAndFlags& CCurveRep::AsQorCurve()
{
    if (m_impl->programCurve)
        return *m_impl->programCurve;
    auto& cache = m_impl->programCurveCache;
    if (cache)
        return *cache;
    cache = PointsAndFlags{};
    if (!m_impl->bezierCurve || m_impl->bezierCurve->first.size() < 3)
        return *cache;
    std::vector<PointI> pts = m_impl->bezierCurve->first;
    std::vector<ECurvePointType> types = m_impl->bezierCurve->second;
    const size_t n = pts.size();
    // A closed line that does not repeat its first node gets its closing segment here: 9 points
    // become 10. Otherwise just the outer handles go, as no segment uses them: 9 become 7.
    if (m_impl->closed && !(pts[n - 2] == pts[1])) {
        RotateAndClose(pts);
        RotateAndClose(types);
    } else {
        pts = std::vector<PointI>(pts.begin() + 1, pts.end() - 1);
        types = std::vector<ECurvePointType>(types.begin() + 1, types.end() - 1);
    }
    // Both ends are listed whatever their type, so the stretches between consecutive entries cover
    // the whole chain. The checks against back() keep an end from being listed twice.
    std::vector<uint64_t> corners{0};
    for (size_t i = 0; i < types.size(); ++i)
        if (types[i] == ECurvePointType::BezierCorner && corners.back() != i)
            corners.push_back(i);
    if (corners.back() != pts.size() - 1)
        corners.push_back(pts.size() - 1);
    std::vector<uint64_t> mapped;
    const auto pixels = Flatten(pts, true, m_impl->closed, &corners, &mapped);
    // The stretch lengths below are unsigned differences and would wrap if the positions were
    // unsorted; a missing first or last position would cut off part of the line. In those cases
    // the triples are converted directly.
    const bool usable = !mapped.empty() && !pixels.empty() && mapped.front() == 0 &&
                        mapped.back() == pixels.size() - 1 && std::is_sorted(mapped.begin(), mapped.end());
    if (usable) {
        auto& [outPts, outFlags] = *cache;
        for (size_t c = 0; c + 1 < mapped.size(); ++c) {
            const uint64_t a = mapped[c], d = mapped[c + 1] - a;
            // At least 5 samples per stretch, which also keeps count - 1 above zero. A stretch of
            // 120 pixels gets 10 points at 0, 13, 26, 40 and so on up to 120; one of 24 pixels
            // gets 5 points, six pixels apart.
            const uint64_t count = std::max<uint64_t>(d / 12, 5);
            for (uint64_t j = 0; j < count; ++j) {
                const PointI& p = pixels[size_t(a + j * d / (count - 1))];
                const bool end = j == 0 || j + 1 == count;
                // One stretch ends where the next begins, and a short stretch can hit the same
                // pixel twice. The point is stored once, but a stretch end still turns its flag
                // into a corner.
                if (!outPts.empty() && outPts.back() == p) {
                    if (end)
                        outFlags.back() = 1;
                    continue;
                }
                outPts.push_back(p);
                outFlags.push_back(end ? 1 : 0);
            }
        }
    } else {
        auto converted = m_impl->ExtractQorBezierCurve().ConvertToQorCurve(m_impl->closed);
        cache = PointsAndFlags{std::move(converted.first), std::move(converted.second)};
    }
    return *cache;
}

// Needs a Bézier source and closes the chain whatever the closed flag says. Nodes whose handles do
// not point in nearly opposite directions are turned into corners, so the types that remain agree
// with the geometry.
optional<CCurveRep::PointsAndTypes> CCurveRep::AsClosedPolyCubicBezier()
{
    if (!m_impl->bezierCurve || m_impl->bezierCurve->first.size() < 3)
        return {};
    std::vector<PointI> pts = m_impl->bezierCurve->first;
    std::vector<ECurvePointType> types = m_impl->bezierCurve->second;
    const size_t n = pts.size();
    if (pts[n - 2] == pts[1]) {
        pts = std::vector<PointI>(pts.begin() + 1, pts.end() - 1);
        types = std::vector<ECurvePointType>(types.begin() + 1, types.end() - 1);
    } else {
        RotateAndClose(pts);
        RotateAndClose(types);
    }
    types[0] = ECurvePointType::BezierCorner;
    for (size_t p = 3; p < pts.size(); p += 3) {
        // The last node repeats the first, which was made a corner above, and has no outgoing
        // handle to compare.
        if (p + 1 >= pts.size()) {
            types[p] = ECurvePointType::BezierCorner;
            continue;
        }
        if (types[p] == ECurvePointType::BezierCorner)
            continue;
        const double ax = double(pts[p - 1].x) - pts[p].x, ay = double(pts[p - 1].y) - pts[p].y;
        const double bx = double(pts[p + 1].x) - pts[p].x, by = double(pts[p + 1].y) - pts[p].y;
        const double la = std::sqrt(ax * ax + ay * ay), lb = std::sqrt(bx * bx + by * by);
        const bool bothOnNode = la == 0 && lb == 0;
        // The quotient is the cosine of the angle between the handles, -1 when they are exactly
        // opposite. Handles (-10,0) and (10,0) keep the node's type; (-10,0) and (10,3) give about
        // -0.96 and make it a corner. The length test comes first, so that a handle lying on the
        // node does not cause a division by zero.
        if (bothOnNode || la * lb < 1e-4 || !((ax * bx + ay * by) / (la * lb) < -0.99))
            types[p] = ECurvePointType::BezierCorner;
    }
    return PointsAndTypes{std::move(pts), std::move(types)};
}

PointI CCurveRep::GetTruePoint0()
{
    if (m_impl->programCurve && !m_impl->programCurve->first.empty())
        return m_impl->programCurve->first[0];
    // Position 0 holds the first node's incoming handle, so the node itself is at 1.
    if (m_impl->bezierCurve && m_impl->bezierCurve->first.size() >= 2)
        return m_impl->bezierCurve->first[1];
    if (m_impl->pixelLineCache && !m_impl->pixelLineCache->first.empty())
        return m_impl->pixelLineCache->first[0];
    return {0, 0};
}

optional<CCurveRep::PointsAndFlags> QorBezierColumnPtsToQorCurveColumnPts(const PointI* points, const int32_t* types,
                                                                         uint64_t count)
{
    const ColumnSides sides = ExtractColumnSides(points, PointTypeView(types), count, true);
    if (sides.curveType != ECurveType::BezierCurve)
        return {};
    const ColumnSide* rails[2] = {&sides.first, &sides.second};
    CCurveRep::PointsAndFlags result;
    // Both rails are walked segment by segment and sampled with the same count, so the output
    // alternates between them: even positions come from the first rail, odd ones from the second.
    for (size_t s = 0; s + 3 < rails[0]->size() && s + 3 < rails[1]->size(); s += 3) {
        std::vector<PointI> pixels[2];
        for (int r = 0; r < 2; ++r) {
            std::vector<PointI> segment;
            for (size_t i = s; i <= s + 3; ++i)
                segment.push_back((*rails[r])[i].point);
            pixels[r] = Flatten(segment, true, false);
        }
        // The longer rail sets the count. With 60 and 30 pixels n is 5, and the picks are 0, 14,
        // 29, 44, 59 and 0, 7, 14, 21, 29. The minimum of 3 keeps n - 1 above zero.
        const size_t n = std::max<size_t>(std::max(pixels[0].size() / 12, pixels[1].size() / 12), 3);
        for (size_t j = 0; j < n; ++j) {
            for (int r = 0; r < 2; ++r) {
                const auto& px = pixels[r];
                PointI p = (*rails[r])[s].point;
                if (!px.empty())
                    p = px[std::min((px.size() - 1) * j / (n - 1), px.size() - 1)];
                // Inner samples are not flagged; an end sample is a corner if the node it stands
                // on is one, s at the start and s + 3 at the end.
                const bool end = j == 0 || j + 1 == n;
                const size_t node = j == 0 ? s : s + 3;
                result.first.push_back(p);
                result.second.push_back(end && (*rails[r])[node].type == ECurvePointType::BezierCorner ? 1 : 0);
            }
        }
    }
    return result;
}

namespace {

// Fills a curve from whole triples; node types other than 4 and 5 become 3.
template <class TypeFn>
void SetPoints(CQorBezierCurve& curve, const PointI* points, uint64_t count, TypeFn type)
{
    // An incomplete triple leaves the curve as it was passed in.
    if (count % 3 != 0)
        return;
    std::vector<PointTriple> triples;
    for (uint64_t k = 0; k < count / 3; ++k) {
        const int32_t t = type(3 * k + 1);
        PointTriple tr;
        tr.type = t == 5 ? EPointTripleType::Symmetric : t == 4 ? EPointTripleType::Smooth : EPointTripleType::Corner;
        tr.before = ToF(points[3 * k]);
        tr.point = ToF(points[3 * k + 1]);
        tr.after = ToF(points[3 * k + 2]);
        triples.push_back(tr);
    }
    curve = CQorBezierCurve(std::move(triples));
}

// Turns a group into one cubic chain: lines directly, a satin column as the outline that runs
// along its first side and back along its second. Other group kinds and point types outside both
// families give no value.
optional<std::vector<PointF>> PolyCubicFloats(const EnumData& group)
{
    const PointTypeView types = group.Types();
    if (!group.points || types.empty() || group.count == 0)
        return {};
    const int32_t t0 = types[0];
    const bool bezier = IsBezierFamily(t0);
    if (!bezier && t0 != 0 && t0 != 1)
        return {};
    const PointI* pts = group.points;
    const uint32_t n = group.count;
    if (group.type == EnumData::Type::ClosedOutline || group.type == EnumData::Type::OpenLine) {
        if (!bezier)
            return QorCurveToPolyCubicBezier([&](uint32_t i) { return ToF(pts[i]); },
                                             [&](uint32_t i) { return types[i] == 1; }, n, 0.6f);
        CQorBezierCurve curve;
        SetPoints(curve, pts, n, [&](uint64_t i) { return types[size_t(i)]; });
        return curve.GetPolyCubicBezierPointsF(group.type == EnumData::Type::ClosedOutline);
    }
    if (group.type != EnumData::Type::SatinColumn)
        return {};
    const ColumnSides sides = ExtractColumnSides(group, true);
    if (bezier) {
        // A cubic segment takes four points, so a shorter rail holds none.
        if (sides.first.size() <= 3 || sides.first.size() != sides.second.size())
            return {};
        // Doubles the end points to stand in for the outer handles, so that each rail consists of
        // whole triples: 4 points become 6.
        auto padded = [](const ColumnSide& rail) {
            std::vector<PointI> v;
            v.push_back(rail.front().point);
            for (const auto& e : rail)
                v.push_back(e.point);
            v.push_back(rail.back().point);
            return v;
        };
        std::vector<PointI> outline = padded(sides.first);
        const std::vector<PointI> second = padded(sides.second);
        outline.insert(outline.end(), second.rbegin(), second.rend());
        outline.push_back(outline.front());
        // With rails f0 to f3 and s0 to s3 the result is f0 f1 f2 f3, f3 s3 s3, s2 s1 s0, s0 f0
        // f0: 13 points or four segments. The doubled ends form the straight caps, and the chain
        // returns to f0.
        std::rotate(outline.begin(), outline.begin() + 1, outline.end());
        std::vector<PointF> out;
        for (const auto& p : outline)
            out.push_back(ToF(p));
        return out;
    }
    std::vector<PointI> prepared;
    std::vector<int32_t> flags;
    auto add = [&](const ColumnSide& rail, bool backwards) {
        for (size_t k = 0; k < rail.size(); ++k) {
            const size_t i = backwards ? rail.size() - 1 - k : k;
            prepared.push_back(rail[i].point);
            // Rail ends count as corners so that the sides do not curve into the caps. Rails of
            // three points give A0 A1 A2 B2 B1 B0 with corners at A0, A2, B2 and B0.
            const bool railEnd = i == 0 || i + 1 == rail.size();
            flags.push_back(railEnd || rail[i].type == ECurvePointType::CornerPoint ? 1 : 0);
        }
    };
    add(sides.first, false);
    add(sides.second, true);
    return QorCurveToPolyCubicBezier([&](uint32_t i) { return ToF(prepared[i]); },
                                     [&](uint32_t i) { return flags[i] != 0; }, uint32_t(prepared.size()), 0.6f);
}

} // namespace

optional<std::vector<PointF>> AsPolyCubicBezierF(const EnumData& group) { return PolyCubicFloats(group); }

optional<std::vector<PointI>> AsPolyCubicBezier(const EnumData& group)
{
    const auto f = PolyCubicFloats(group);
    if (!f)
        return {};
    std::vector<PointI> out;
    out.reserve(f->size());
    // RoundF takes halves away from zero and clamps coordinates beyond the 32-bit range.
    for (const auto& p : *f)
        out.push_back({RoundF(p.x), RoundF(p.y)});
    return out;
}

} // namespace ShapeListObjects

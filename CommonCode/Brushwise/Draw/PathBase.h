#pragma once
// Path nodes of the vector drawing: curves with one state per point and the four path
// kinds (cardinal splines, chunk 0x0110; corner/non-corner Bezier paths, 0x0111;
// point-triple Bezier paths, 0x0112; corner/non-corner curve paths, 0x0113), each
// carrying a fill and a line record.
#include "Brushwise/Draw/FillLineProperties.h"
#include "Brushwise/Draw/MutationCheckedVector.h"
#include "Brushwise/Draw/Node.h"
#include "Brushwise/tools/BezierCurveManager.h"
#include "Fundamentals/CommonTypes.h"
#include "Fundamentals/Optional.h"
#include "Maths/CurveToPolyCubicBezier.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace QorSoftware::Brushwise {

using CommonTypes::PointF;
using CommonTypes::PointI;
using CommonTypes::RectF;

enum StatesCornerNonCorner : std::uint8_t { Corner = 0, NonCorner = 1 };
// Control points are 2; anchors 3 corner, 4 smooth, 5 symmetric.
enum StatesBezierPoint : std::uint8_t { ControlPoint = 2, CornerAnchor = 3, SmoothAnchor = 4, SymmetricAnchor = 5 };
// 2: straight lines through the section's points; 4: one cubic of four points.
enum PathCurveType : std::int32_t { PathCurveLine = 2, PathCurveCubic = 4 };

using CurveSection = std::pair<std::vector<PointF>, PathCurveType>;
using CurveSections = std::vector<CurveSection>;

// One sub-path: a state per point; closed when the last point repeats the first.
// Both lists drop the cached box before any change. Their hooks always point at the
// curve that owns them: copies and moves take over elements and box, never hooks (a
// move empties its source first, whose hook drops the box it hands over).
template <class States>
struct CCurve {
    optional<RectF> bounds; // cached box of the geometry, line not included
    MutationCheckedVector<PointF> points;
    MutationCheckedVector<States> states;

    CCurve() : points(MakeResetBoundsFn<PointF>()), states(MakeResetBoundsFn<States>()) {}
    CCurve(const CCurve& other) : CCurve()
    {
        points = other.points;
        states = other.states;
        bounds = other.bounds;
    }
    CCurve(CCurve&& other) noexcept : CCurve()
    {
        points = std::move(other.points);
        states = std::move(other.states);
        bounds = other.bounds;
    }
    CCurve& operator=(const CCurve& other)
    {
        points = other.points;
        states = other.states;
        bounds = other.bounds;
        return *this;
    }
    CCurve& operator=(CCurve&& other) noexcept
    {
        if (this != &other) {
            points = std::move(other.points);
            states = std::move(other.states);
            bounds = other.bounds;
        }
        return *this;
    }

    template <class T>
    typename MutationCheckedVector<T>::Hook MakeResetBoundsFn()
    {
        return [this](MutationCheckedVector<T>*) { bounds.reset(); };
    }
};

class CPathBase : public CNode {
public:
    FillProperties fill;
    LineProperties line;

    CPathBase() { SetName(L"Path"); }
    bool IsPathNode() const override { return true; }
    virtual std::size_t GetCurveCount() const = 0;
    // Empty when the index is not below the curve count.
    virtual CurveSections BreakupCurveAtIndex(std::size_t index) const = 0;
    // Whether the path's pieces (with the drawn line) reach the rectangle, in document
    // coordinates; kinds without their own test answer true. Fills the curves' boxes.
    virtual bool PathOverlapsRect(const RectF& rect);
    // True when no curve encloses an area: a curve of two or more pieces is closed when
    // its outer ends lie closer than 0.05.
    virtual bool IsAreaAllOpenLines() const;
};

// Curve records: the packed point count, the states (a bitmap, least significant bit
// first, set for Corner, when packed; else one byte each), then the points as floats.
void WriteChunk(const CCurve<StatesCornerNonCorner>& curve, IArchiverStream& out, bool packed);
void ReadChunk(CCurve<StatesCornerNonCorner>& curve, IArchiverStream& in, bool packed, std::uint64_t chunkEnd);
void WriteChunk(const CCurve<StatesBezierPoint>& curve, IArchiverStream& out);
void ReadChunk(CCurve<StatesBezierPoint>& curve, IArchiverStream& in, std::uint64_t chunkEnd);

template <class States>
class CPathBaseT : public CPathBase {
public:
    using Curve = CCurve<States>;
    std::vector<Curve> curves;

    std::size_t GetCurveCount() const override { return curves.size(); }
    CurveSections BreakupCurveAtIndex(std::size_t index) const override
    {
        return index < curves.size() ? BreakupCurve(curves[index]) : CurveSections{};
    }
    virtual CurveSections BreakupCurve(const Curve& curve) const = 0;

protected:
    void CopyPathFrom(const CPathBaseT& source)
    {
        fill = source.fill;
        line = source.line;
        curves = source.curves;
    }
};

// The chain of cubic points (3m + 1) of the smooth curve through a corner/non-corner
// curve's points, tension 0.6.
std::vector<PointF> CornerCurveToPolyCubicBezier(const CCurve<StatesCornerNonCorner>& curve,
                                                 Maths::EQorCurveToPolyCubicBezierBehaviour behaviour);
// The same appended to out, which callers reuse across curves.
void AppendCornerCurvePolyCubicBezier(const CCurve<StatesCornerNonCorner>& curve,
                                      Maths::EQorCurveToPolyCubicBezierBehaviour behaviour, std::vector<PointF>& out);

// Runs between corners: two or three points extend a polyline, 3m + 1 points give m
// cubics (points past the last whole cubic give none), the corner shared by the next run.
CurveSections SplitUpCornerNonCornerCurve(const CCurve<StatesCornerNonCorner>& curve);
// Its pieces in the same order without lists: line(a, b) for each straight piece,
// cubic(p) for the four points p[0] .. p[3] of each cubic.
template <class Line, class Cubic>
void ForEachCornerNonCornerPiece(const CCurve<StatesCornerNonCorner>& curve, Line&& line, Cubic&& cubic)
{
    const PointF* p = curve.points.data();
    const StatesCornerNonCorner* s = curve.states.data();
    const std::size_t n = curve.points.size(), states = curve.states.size();
    // The run is p[runStart..i]; a corner ending a run also begins the next one.
    std::size_t runStart = 0;
    for (std::size_t i = 0; i < n; ++i) {
        if (i + 1 != n && !(i < states && s[i] == Corner))
            continue;
        const std::size_t k = i - runStart + 1;
        if (k == 1)
            continue;
        if (k <= 3) {
            for (std::size_t m = runStart + 1; m <= i; ++m)
                line(p[m - 1], p[m]);
        } else {
            for (std::size_t j = 0; j + 3 < k; j += 3)
                cubic(p + runStart + j);
        }
        runStart = i;
    }
}
// The same runs whole: a run of k >= 4 points is one type-4 piece of all k, and each
// pending polyline one type-2 piece of all its points.
CurveSections SplitUpCornerNonCornerCurveIntoRuns(const CCurve<StatesCornerNonCorner>& curve);

// Explicit Bezier geometry between corners (chunk 0x0111).
class CBezierPath final : public CPathBaseT<StatesCornerNonCorner> {
public:
    void AddSplitUpCurve(const std::vector<PointF>& points, const std::vector<StatesCornerNonCorner>& states);
    void AddSplitUpCurve(const std::vector<PointI>& points, const std::vector<StatesCornerNonCorner>& states);
    CurveSections BreakupCurve(const Curve& curve) const override { return SplitUpCornerNonCornerCurve(curve); }
    // Version 1: node basics, fill, line, curve count, curves.
    void WriteChunk(IArchiverStream& out) const override;
    // Versions 0 (six floats of transform, no id or name) and 1; the stream is left
    // where the last curve ended.
    std::uint32_t ReadChunk(IArchiverStream& in, INodeReadInspector* inspector) override;
    const char* GetTypeName() const override { return "BezierPath"; }

protected:
    std::unique_ptr<CNode> CloneSelf() const override;
};

// A cardinal spline through each run of points between corners (chunk 0x0110).
class CCardinalPath final : public CPathBaseT<StatesCornerNonCorner> {
public:
    // A non-zero flag marks a corner.
    void AddCurve(const PointF* points, const int* cornerFlags, std::size_t count);
    void AddCurve(const PointI* points, const int* cornerFlags, std::size_t count);
    // Cubics of the spline with both ends open, tension 0.6.
    CurveSections BreakupCurve(const Curve& curve) const override;
    // Version 1 through Chunks::WriteCornerCurvePathWithoutFlags, or version 2 with the
    // flags word (flags & 0x10) when the node's flag 0x10 is set.
    void WriteChunk(IArchiverStream& out) const override;
    // Versions 0 to 2; the stream moves to the chunk's end.
    std::uint32_t ReadChunk(IArchiverStream& in, INodeReadInspector* inspector) override;
    const char* GetTypeName() const override { return "CardinalPath"; }

protected:
    std::unique_ptr<CNode> CloneSelf() const override;
};

// The draw flag the cardinal chunk keeps.
inline constexpr DrawNodeFlags kCardinalStoredFlag = 0x10;

class CQorBezierPath final : public CPathBaseT<StatesBezierPoint> {
public:
    // Whole triples (in-control, anchor, out-control) with their states; a count that
    // is not a multiple of 3 appends nothing.
    void AddCurveWithPointTriples(const PointF* points, const StatesBezierPoint* states, std::size_t count);
    void AddCurveWithPointTriples(const PointI* points, const StatesBezierPoint* states, std::size_t count);
    // The split-up form (flag 1 a corner anchor, 0 a control point or smooth anchor) as
    // one curve of triples; a list not in that form appends nothing and answers false.
    bool AddBezierSplitUpCurve(const std::vector<PointF>& points, const std::vector<int>& flags);
    bool AddBezierSplitUpCurve(const std::vector<PointI>& points, const std::vector<int>& flags);
    // Curve index becomes the manager's triples, given in document coordinates, mapped
    // back through this node's GetCTM. Nothing changes for an index past the curves
    // or a GetCTM that cannot be inverted (its points would not be finite).
    void ReplaceCurveWithBezierManager(std::size_t index, const Tools::CBezierCurveManager& manager);
    CurveSections BreakupCurve(const Curve& curve) const override;
    // Type 0x0112, version 1: node basics, fill, line, curve count, curves.
    void WriteChunk(IArchiverStream& out) const override;
    // Versions 0 and 1.
    std::uint32_t ReadChunk(IArchiverStream& in, INodeReadInspector* inspector) override;
    const char* GetTypeName() const override { return "QorBezierPath"; }
    bool PathOverlapsRect(const RectF& rect) override;

protected:
    std::unique_ptr<CNode> CloneSelf() const override;
};

class CQorCurvePath final : public CPathBaseT<StatesCornerNonCorner> {
public:
    // A non-zero flag marks a corner.
    void AddCurve(const PointF* points, const int* cornerFlags, std::size_t count);
    void AddCurve(const PointI* points, const int* cornerFlags, std::size_t count);
    // The smooth curve through the points as cubics, closed across the seam when the
    // ends lie within 0.01 of each other.
    CurveSections BreakupCurve(const Curve& curve) const override;
    // Type 0x0113, version 1, through Chunks::WriteCornerCurvePathWithoutFlags.
    void WriteChunk(IArchiverStream& out) const override;
    std::uint32_t ReadChunk(IArchiverStream& in, INodeReadInspector* inspector) override;
    const char* GetTypeName() const override { return "QorCurvePath"; }
    bool PathOverlapsRect(const RectF& rect) override;

protected:
    std::unique_ptr<CNode> CloneSelf() const override;
};

namespace Chunks {
// The corner-curve path body: node basics, fill, line, packed curve count, curves.
void WriteCornerCurvePathWithoutFlags(const CPathBaseT<StatesCornerNonCorner>& path, std::uint32_t typeVersion,
                                      IArchiverStream& out);
} // namespace Chunks

std::unique_ptr<CBezierPath> MakeBezierPath();
std::unique_ptr<CCardinalPath> MakeCardinalPath();
std::unique_ptr<CQorBezierPath> MakeQorBezierPath();
std::unique_ptr<CQorCurvePath> MakeQorCurvePath();

// The cubic from each anchor to the next: points 3k + 1 to 3k + 4.
CurveSections SplitUpBezierPointCurve(const CCurve<StatesBezierPoint>& curve);

// Corner (3) unless the handles point opposite ways within 5 degrees; then symmetric
// (5) when they mirror each other per axis within 1 %, else smooth (4). NaN gives 3.
StatesBezierPoint DetermineBezierCurveEndType(PointF incoming, PointF anchor, PointF outgoing);

struct PointTripleLists {
    std::vector<PointF> points;
    std::vector<StatesBezierPoint> states;
};
// The triples of a split-up list. None for a list that starts with a control point, a
// smooth anchor without both neighbours, or a curved piece without its end anchor:
// lists read from files need not keep the form, and the walk reads the neighbours.
optional<PointTripleLists> GetPointTriplesFromBezierSplitUpCurve(const PointF* points, const int* flags,
                                                                 std::size_t count);

} // namespace QorSoftware::Brushwise

namespace QorSoftware::Brushwise {

// Handlers of the leaf kinds, each optional; C makes them take const paths.
template <bool C>
struct Visitor {
    template <class T>
    using Handler = std::function<void(std::conditional_t<C, const T&, T&>)>;
    Handler<CCardinalPath> cardinal;
    Handler<CQorCurvePath> curve;
    Handler<CQorBezierPath> bezier;
};

// Calls the handler of the node's kind, tested cardinal, curve, then triple path, when
// it is set; other nodes (the root, groups, older Bezier paths) are not handled.
void VisitLeafNode(CNode& node, const Visitor<false>& visitor);
void VisitLeafNode(const CNode& node, const Visitor<true>& visitor);

} // namespace QorSoftware::Brushwise

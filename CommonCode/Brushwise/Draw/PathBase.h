#pragma once
// Path nodes of the vector drawing: the fill and line records, curves with one state
// per point, and the two path kinds built in memory (point-triple Bézier paths and
// corner/non-corner curve paths). Their chunks are not read or written yet: a tree
// holding one cannot be saved, and the save reports that.
#include "Brushwise/Draw/Node.h"
#include "Fundamentals/CommonTypes.h"
#include "Fundamentals/Optional.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace QorSoftware::Brushwise {

using CommonTypes::PointF;
using CommonTypes::PointI;
using CommonTypes::RectF;

// 0xAARRGGBB.
using Color = std::uint32_t;

enum StatesCornerNonCorner : std::uint8_t { Corner = 0, NonCorner = 1 };
// Control points are 2; anchors 3 corner, 4 smooth, 5 symmetric.
enum StatesBezierPoint : std::uint8_t { ControlPoint = 2, CornerAnchor = 3, SmoothAnchor = 4, SymmetricAnchor = 5 };
// 2: straight lines through the section's points; 4: one cubic of four points.
enum PathCurveType : std::int32_t { PathCurveLine = 2, PathCurveCubic = 4 };

using CurveSection = std::pair<std::vector<PointF>, PathCurveType>;
using CurveSections = std::vector<CurveSection>;

// The gradient stops and the extension fill are carried once the fill chunk is read.
struct FillProperties {
    PointF gradientStart{0, 0};
    PointF gradientEnd{100, 200};
    Color color = 0xFF0000FF;
    std::int32_t kind = 1; // 0 none, 1 solid colour, 2 gradient, 3 extension fill
    std::int32_t fillRule = 0; // 0 even-odd, 1 non-zero winding
    std::int32_t gradientFlag1 = 0;
    std::int32_t gradientFlag2 = 1;
};

struct LineProperties {
    Color color = 0xFF0000FF;
    bool enabled = true;
    float width = 5.0f; // node units
    std::int32_t style = 0;
    std::int32_t cap = 2;
    std::int32_t join = 2;
    float miterLimit = 10.0f;
};

// One sub-path: a state per point; closed when the last point repeats the first.
template <class States>
struct CCurve {
    optional<RectF> bounds; // cached box of the geometry, line not included
    std::vector<PointF> points;
    std::vector<States> states;
};

class CPathBase : public CNode {
public:
    FillProperties fill;
    LineProperties line;

    bool IsPathNode() const override { return true; }
    virtual std::size_t GetCurveCount() const = 0;
    // Empty when the index is not below the curve count.
    virtual CurveSections BreakupCurveAtIndex(std::size_t index) const = 0;
    // Throws Chunks::ChunkWriteError: path chunks come with the node readers.
    void WriteChunk(IArchiverStream& out) const override;
};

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

class CQorBezierPath final : public CPathBaseT<StatesBezierPoint> {
public:
    // Whole triples (in-control, anchor, out-control) with their states.
    void AddCurveWithPointTriples(const PointF* points, const StatesBezierPoint* states, std::size_t count);
    void AddCurveWithPointTriples(const PointI* points, const StatesBezierPoint* states, std::size_t count);
    CurveSections BreakupCurve(const Curve& curve) const override;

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

protected:
    std::unique_ptr<CNode> CloneSelf() const override;
};

std::unique_ptr<CQorBezierPath> MakeQorBezierPath();
std::unique_ptr<CQorCurvePath> MakeQorCurvePath();

// The cubic from each anchor to the next: points 3k + 1 to 3k + 4.
CurveSections SplitUpBezierPointCurve(const CCurve<StatesBezierPoint>& curve);

} // namespace QorSoftware::Brushwise

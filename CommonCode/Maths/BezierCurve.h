#pragma once
// The editable Bézier form of a curve: point triples (handle before, node, handle after)
// with a node type tying the handles, converted from and to the corner-flag curve.
#include "Fundamentals/CommonTypes.h"
#include "Fundamentals/Optional.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace QorSoftware::Maths {

using CommonTypes::PointF;
using CommonTypes::PointI;

enum class EPointTripleIndex : int32_t { Before = 0, Point = 1, After = 2 };

// Also the point types the object model stores for Bézier points.
enum class EPointTripleType : int32_t {
    Corner = 3,    // independent handles
    Smooth = 4,    // handles on one line through the node, each with its own length
    Symmetric = 5, // each handle the other mirrored through the node
};

struct PointTriple {
    EPointTripleType type = EPointTripleType::Corner;
    PointF before; // second control point of the segment that ends here
    PointF point;
    PointF after; // first control point of the segment that starts here
};

class CQorBezierCurve {
public:
    CQorBezierCurve() = default;
    explicit CQorBezierCurve(std::vector<PointTriple> triples) : m_triples(std::move(triples)) {}

    // One triple per control point (types: non-zero = corner); empty for fewer than two.
    static CQorBezierCurve MakeFromQorCurve(const PointF* points, const int32_t* types, uint64_t count);
    static CQorBezierCurve MakeFromQorCurve(const PointI* points, const int32_t* types, uint64_t count);

    // The chain of 3n - 2 points (3n + 1 when closed). Corner nodes' chain positions go
    // to cornerIndices (emptied first) when given; empty for fewer than two triples.
    std::vector<PointF> GetPolyCubicBezierPointsF(bool closed, std::vector<uint64_t>* cornerIndices = nullptr) const;
    std::vector<PointI> GetPolyCubicBezierPointsI(bool closed, std::vector<uint64_t>* cornerIndices = nullptr) const;

    // Back to control points and point types by flattening and fitting, corners kept.
    std::pair<std::vector<PointI>, std::vector<int32_t>> ConvertToQorCurve(bool closed) const;

    // Moves a node (handles follow) or one handle (the other follows the stored type).
    // Throws std::out_of_range for an index beyond a non-empty curve.
    void MovePoint(uint64_t index, EPointTripleIndex which, PointF p);
    void MovePointWithGivenType(uint64_t index, EPointTripleIndex which, PointF p, EPointTripleType type);
    // Inserts a node on the nearest segment; false when a node already lies at p.
    bool InsertPoint(PointF p, EPointTripleType type);
    // Stores the type and rebuilds the node's handles to suit; throws std::out_of_range.
    void ChangeType(uint64_t index, EPointTripleType type);

    const std::vector<PointTriple>& Triples() const noexcept { return m_triples; }
    size_t size() const noexcept { return m_triples.size(); }

    // Same types and every coordinate within 0.00001.
    bool operator==(const CQorBezierCurve& other) const;

private:
    void Move(uint64_t index, EPointTripleIndex which, PointF p, optional<EPointTripleType> type);

    std::vector<PointTriple> m_triples;
};

// Recomputes one handle of the triple from the other by the handle rule of the type
// (the triple's own when none is given).
void UpdateControlPoint(PointTriple& triple, EPointTripleIndex target, optional<EPointTripleType> type = {});

// The handles (before, after) of a node at p inserted between two nodes: parallel to
// the chord between them, a third of the distance to each, never shorter than 10.
std::pair<PointF, PointF> DetermineQorBezierCurveInsertPositions(PointF p, const PointTriple& previous,
                                                                 const PointTriple& next, EPointTripleType type);

} // namespace QorSoftware::Maths

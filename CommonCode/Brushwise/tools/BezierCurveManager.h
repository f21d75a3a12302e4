#pragma once
// The bezier drawing tools' curve being drawn: an ordered list of point triples. The
// least the node model needs; the vector tools grow it.
#include "Fundamentals/CommonTypes.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace QorSoftware::Brushwise::Tools {

struct BezierTriple {
    CommonTypes::PointF in;     // incoming control point
    CommonTypes::PointF anchor;
    CommonTypes::PointF out;    // outgoing control point
    std::int32_t kind = 0;      // 0 corner, 1 or 2 smooth, 3 symmetric
};

class CBezierCurveManager {
public:
    CBezierCurveManager() = default;
    explicit CBezierCurveManager(std::vector<BezierTriple> triples) : m_triples(std::move(triples)) {}
    const std::vector<BezierTriple>& Triples() const { return m_triples; }
    std::vector<BezierTriple>& Triples() { return m_triples; }

private:
    std::vector<BezierTriple> m_triples;
};

} // namespace QorSoftware::Brushwise::Tools

#pragma once
// Where the outlines of two integer polygons cross, found by one sweep over the rows
// of their vertices: a crossing test, the crossing points with their places on both
// outlines, intersection/union/difference outlines, and a simplicity test.
#include "Fundamentals/CommonTypes.h"
#include "Fundamentals/Optional.h"

#include <cstdint>
#include <deque>
#include <vector>

namespace QorSoftware::Maths {

using CommonTypes::PointI;

class CPolygonIntersect {
public:
    struct PolygonPoint {
        int32_t index;
        PointI point;
    };
    struct IntersectionPoint {
        PointI point;       // rounded half away from zero
        double positionP;   // segment index + parameter on polygon 1
        double positionQ;   // on polygon 2
        bool side;          // true: polygon 2 leaves polygon 1 here
        int32_t indexP = 0; // index in polygon-1 order, while outlines are built
        int32_t indexQ = 0;
    };

    // Stored without repeated or closing points, turned to non-positive shoelace area
    // by reversing all points but the first.
    void SetPolygonData1(const PointI* points, const int& count);
    void SetPolygonData2(const PointI* points, const int& count);
    const std::vector<PointI>& GetPolygon1() const { return m_polygon1; }
    const std::vector<PointI>& GetPolygon2() const { return m_polygon2; }

    bool CheckIntersectionOnly() const;
    // Crossings except those on a vertex of both polygons; false (outputs untouched)
    // when there is no crossing at all.
    bool CollectNewIntersectPoints(std::vector<PointI>& points, std::vector<double>& positionsP,
                                   std::vector<double>& positionsQ) const;
    // Outlines of the intersection (or union), each closed by repeating its first point.
    bool CalculateIntersectionPolygon(std::deque<std::vector<PointI>>& outlines, bool intersect) const;
    // Outlines of polygon 1 minus polygon 2.
    bool CutPolygon1WithPolygon2(std::vector<std::vector<PointI>>& outlines) const;

    // No two non-neighbouring segments meet; the points are used as given.
    static bool IsPolygonSimple(const PointI* points, int count);

    static void UpdateActiveSegmentArray(std::vector<int32_t>& active, std::vector<int32_t>& newSegments,
                                         const PointI* points, int count, int vertex);
    bool CheckIntersection(std::vector<PolygonPoint>& events1, std::vector<PolygonPoint>& events2, bool collect,
                           std::vector<IntersectionPoint>& records) const;

    static bool ComparePolygonPoint(const PolygonPoint& a, const PolygonPoint& b);
    static bool CompareIntersectionPointP(const IntersectionPoint& a, const IntersectionPoint& b);
    static bool CompareIntersectionPointQ(const IntersectionPoint& a, const IntersectionPoint& b);

private:
    enum class Follow { ForwardP, ForwardQ, BackwardQ };
    template <class Rule>
    bool BuildOutlines(Rule rule, std::vector<std::vector<PointI>>& outlines) const;
    static std::vector<PointI> NormalForm(const PointI* points, int count);

    std::vector<PointI> m_polygon1;
    std::vector<PointI> m_polygon2;
};

// Inserts the mutual crossings into both polygons (which must be in normal form);
// false when there are none.
bool UpdateTwoPolygonWithIntersectPoints(std::vector<PointI>& polygon1, std::vector<PointI>& polygon2);

// Outlines of polygon minus cutter; empty when they do not cross.
optional<std::vector<std::vector<PointI>>> CutPolygonWithPolygon(const std::vector<PointI>& polygon,
                                                                 const std::vector<PointI>& cutter);

} // namespace QorSoftware::Maths

#pragma once
// Delaunay triangulation of the points of an outline and its holes (incremental
// circumcircle method), with a filter that keeps the triangles inside the shape.
// Usual order: InitializePoints, Triangulate, FilterTriangulation,
// CheckAndFixTriangulation(2), GetNumberOfTriangles, GetTriangles.
#include "Fundamentals/CommonTypes.h"

#include <cstdint>

namespace QorSoftware {
class CTriangulate_Impl;
}

namespace QorSoftware::Maths {

using CommonTypes::PointI;

class CTriangulate {
public:
    struct CTriangle {
        int32_t v[3] = {0, 0, 0}; // sorted-vertex indices while working, input indices in results
        double centreX = 0; // circle fields: unused by the exact insertion, left zero
        double centreY = 0;
        double radius = 0;
        double radiusSquared = 0;
        int32_t circleState = 0; // 0 not computed, 1 degenerate, 2 computed
    };

    CTriangulate();
    ~CTriangulate();
    CTriangulate(const CTriangulate&) = delete;
    CTriangulate& operator=(const CTriangulate&) = delete;

    // The caller keeps points alive and unchanged until filtering is done. False when
    // duplicates are rejected and two points coincide.
    bool InitializePoints(int contourCount, const int* pointCounts, const PointI* points, bool rejectDuplicates);
    // False when the triangle budget would be exceeded.
    bool Triangulate();
    // Drops the triangles that leave the shape (contour 0 the outline, others holes).
    void FilterTriangulation();
    // 1 when every edge borders at most two triangles, 2 when that holds after
    // re-triangulating, 0 when it cannot be repaired within the repeats.
    int CheckAndFixTriangulation(int repeats);
    // Triangles as indices into the caller's points in input order; null when none.
    const CTriangle* GetTriangles();
    int GetNumberOfTriangles();
    void DebugOutput() {}

private:
    QorSoftware::CTriangulate_Impl* m_impl;
};

} // namespace QorSoftware::Maths

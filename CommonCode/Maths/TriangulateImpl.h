#pragma once
// Working state of CTriangulate, shared by the triangulation and its filter.
#include "Maths/Triangulate.h"

#include <vector>

namespace QorSoftware {

using Maths::CTriangulate;
using Maths::PointI;

class CTriangulate_Impl {
public:
    struct PointIEx {
        int32_t x;
        int32_t y;
        int32_t contour;      // -1 for the covering triangle
        int32_t indexInContour;
        int32_t inputIndex;
    };
    struct CEdge {
        int32_t a; // smaller index first; -1 in both when tagged
        int32_t b;
        bool operator<(const CEdge& o) const { return a < o.a || (a == o.a && b < o.b); }
        bool operator==(const CEdge& o) const { return a == o.a && b == o.b; }
    };
    struct Contour {
        const PointI* start;
        int32_t count;
    };

    bool InitializePoints(int contourCount, const int* pointCounts, const PointI* points, bool rejectDuplicates);
    void PrepareBuffers();
    int GetMaxTriangles() const { return int(m_triangles.size()); }
    void SetupSuperTriangle();
    static void GetTriangleToCoverRect(const CommonTypes::RectI& rect, PointI out[3]);
    static bool CircumCircle(double x1, double y1, double x2, double y2, double x3, double y3, double& cx,
                             double& cy, double& r2);
    static bool CoveringCircumCircle(const PointIEx& a, const PointIEx& b, const PointIEx& c, double& cx,
                                     double& cy, double& r2);
    void SetupEdgeBuffer(double x, double y);
    void TagMultipleEdges();
    void RemoveZeroTriangles();
    bool Triangulate();
    int CheckAndFixTriangulation(int repeats);
    const std::vector<CTriangulate::CTriangle>& GeneratedUnsortedTriangles();
    void RemoveTriangle(int slot);

    std::vector<PointI> m_points;
    std::vector<Contour> m_contours;
    std::vector<PointIEx> m_vertices;
    PointIEx* m_firstVertex = nullptr;
    int32_t m_nv = 0;
    std::vector<CTriangulate::CTriangle> m_triangles;
    int32_t m_numTriangles = 0;
    std::vector<CEdge> m_edges;
    std::vector<int32_t> m_complete;
    std::vector<CTriangulate::CTriangle> m_result;

    int32_t Budget() const { return 4 * m_nv + 5; }
};

// Tests at each contour vertex whether a triangle leaves the shape there.
class CTriangulate_Filter {
public:
    explicit CTriangulate_Filter(CTriangulate_Impl* impl) : m_impl(impl) {}

    void FilterContour(int contour);
    bool IsGoodTriangle(int contour, const CTriangulate::CTriangle& triangle, bool orientation) const;
    bool IsTriangleOnContour(const CTriangulate::CTriangle& triangle, int contour) const;

    static bool IsPolygonClockwise(const PointI* points, int count);
    static int IsAngleClockwiselyWide(double px, double py, double ax, double ay, double nx, double ny);
    static bool IsPointToLeftOfLine(double ax, double ay, double bx, double by, double qx, double qy);
    static bool IsPointLocallyOutsideClockwisePolygon(double px, double py, double ax, double ay, double nx,
                                                      double ny, double qx, double qy);
    static void RotateVector(double& x, double& y, double sine, double cosine);

private:
    CTriangulate_Impl* m_impl;
};

} // namespace QorSoftware

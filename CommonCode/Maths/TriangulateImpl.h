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
    // Sign of the turn a, b, c (positive counter-clockwise in x right, y up), exact.
    static int Orientation(const PointIEx& a, const PointIEx& b, const PointIEx& c);
    // Positive when p lies inside the circle through a, b, c, zero on it; exact while
    // coordinate differences stay below kExactInCircleLimit.
    static int InCircle(const PointIEx& a, const PointIEx& b, const PointIEx& c, const PointIEx& p);
    bool IsInsertable(int32_t i) const;
    bool InCircumcircle(const CTriangulate::CTriangle& t, int32_t i) const;
    void SetupEdgeBuffer(int32_t i);
    void TagMultipleEdges();
    void RemoveZeroTriangles();
    bool BeginRun();
    void FinishTriangles();
    // Tests every triangle for each point: the oracle of Triangulate, which walks to the
    // point and visits only the triangles around it; both make the same triangles.
    bool TriangulatePlain();
    bool Triangulate();
    int CheckAndFixTriangulation(int repeats);
    const std::vector<CTriangulate::CTriangle>& GeneratedUnsortedTriangles();
    void RemoveTriangle(int slot);

    std::vector<PointI> m_points;
    std::vector<Contour> m_contours;
    std::vector<PointIEx> m_vertices;
    int32_t m_nv = 0;
    std::vector<CTriangulate::CTriangle> m_triangles;
    int32_t m_numTriangles = 0;
    std::vector<CEdge> m_edges;
    std::vector<CTriangulate::CTriangle> m_result;

    // The fast insertion's mesh: counter-clockwise vertices, n[k] the triangle across the
    // edge v[k] v[k+1] (-1 on the covering triangle's rim).
    struct MeshTriangle {
        int32_t v[3] = {0, 0, 0};
        int32_t n[3] = {-1, -1, -1};
    };
    int32_t LocateTriangle(int32_t start, int32_t i) const;
    std::vector<MeshTriangle> m_mesh;
    std::vector<int32_t> m_mark;
    std::vector<int32_t> m_byStart;
    std::vector<int32_t> m_byEnd;

    static constexpr int64_t kExactInCircleLimit = int64_t(1) << 30;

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

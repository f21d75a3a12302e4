#pragma once
// The small double-precision geometry of glyph outlines: points, vectors, owned
// polygons and the static toolbox of CBaseMathClass (segments, polygons, quadratic
// Beziers "Bezier3" of three control points, arc length, Lagrange cubics). The
// formulas take the y axis as pointing up; with y down every left/right swaps.
#include "Fundamentals/CommonTypes.h"

#include <cmath>

namespace BaseMathFns {

using QorSoftware::CommonTypes::PointI;

// Half away from zero.
int Round(double v);
// A symmetric table over n items, diagonal included, packed into one array.
int GetTriArraySize(int n);
int GetInvTriArraySize(int size);
int GetTriArrayIndex(int i, int j);

struct CBaseMathPoint {
    double x = 0;
    double y = 0;
};

struct CBaseMathVector {
    double x = 0;
    double y = 0;

    // Signed angle in [-pi, pi] to v, positive when v is counter-clockwise from this.
    double GetAngleBetweenVector(const CBaseMathVector& v) const;
    double VectorCosine(const CBaseMathVector& v) const;
    CBaseMathVector RotateVector(double sine, double cosine) const;
    CBaseMathVector RotateVector(int degrees) const;
    // The unit bisector direction of this and the other vector, perpendicular to the
    // difference of their unit vectors; for two of one direction, their common unit
    // perpendicular (this one's unit vector turned by -90 degrees, as for
    // two opposite vectors).
    void GetMidVector(CBaseMathVector other, CBaseMathVector& out) const;
    // A zero vector stays as it is.
    void Normalize();
};

class CBaseMathPolygon {
public:
    // No polygon: callers test count < 1.
    CBaseMathPoint* points = nullptr;
    int count = -1;

    CBaseMathPolygon() = default;
    CBaseMathPolygon(const PointI* pts, int n);
    CBaseMathPolygon(const CBaseMathPoint* pts, int n);
    CBaseMathPolygon(const double* xs, const double* ys, int n);
    CBaseMathPolygon(const CBaseMathPolygon& other);
    CBaseMathPolygon& operator=(const CBaseMathPolygon& other);
    virtual ~CBaseMathPolygon();

    void FreeMemory();
    // Untouched outputs for an empty polygon.
    void GetBoundingBox(CBaseMathPoint& min, CBaseMathPoint& max) const;
    // Rounded points, repeats dropped, offset by (dx, dy), into *out (allocated to the
    // kept number when *out is null or capacity <= 0; the caller owns it then);
    // returns the number written.
    int ConvertToCPoints(PointI** out, int capacity, int dx, int dy) const;

private:
    void Assign(int n);
};

class CBaseMathClass {
public:
    static constexpr double BASE_PI = 3.1415926539;
    static constexpr double TO_RADIANS = 0.017453292521666667;
    static constexpr double TO_DEGREES = 57.295779507424825;
    // Segments shorter than this (squared) are no segments.
    static constexpr double kDegenerateSegment = 1e-5;
    // DistanceOfPointFromLine's answer for a line whose ends coincide.
    static constexpr double kNoLineDistance = -10000;

    class IntegrationFn {
    public:
        virtual ~IntegrationFn() = default;
        virtual double operator()(double t) = 0;
    };
    // The speed of a quadratic Bezier at t.
    class CBezierLengthCalculator : public IntegrationFn {
    public:
        explicit CBezierLengthCalculator(const CBaseMathPoint* controlPoints) : m_points(controlPoints) {}
        double operator()(double t) override;

    private:
        const CBaseMathPoint* m_points;
    };

    virtual ~CBaseMathClass() = default;

    // Even-odd rule, half-open in y.
    static bool PtInPolygon(const CBaseMathPoint& p, const CBaseMathPolygon& polygon);
    // 0 degenerate or parallel (nothing written), 1 crossing within both segments,
    // 2 the lines cross outside a segment.
    static int LineIntersect(const CBaseMathPoint& a1, const CBaseMathPoint& a2, const CBaseMathPoint& b1,
                             const CBaseMathPoint& b2, CBaseMathPoint* crossing, double* ta, double* tb);
    // A vote of the inner polygon's vertices.
    static bool PolygonInsidePolygon(const CBaseMathPolygon& inner, const CBaseMathPolygon& outer);
    static CBaseMathPoint GetBezier3Pt(const CBaseMathPoint* p, double t);
    static CBaseMathVector GetBezier3PtDerivative(const CBaseMathPoint* p, double t);
    static void FindBezier3PtTurningPoints(const CBaseMathPoint* p, CBaseMathPoint& xTurn, CBaseMathPoint& yTurn,
                                           int& xFound, int& yFound);
    // Unsigned, never above the bounding box's area.
    static double GetAreaOfPolygon(const CBaseMathPolygon& polygon);
    static double GetBezier3Length(const CBaseMathPoint* p, double t0, double t1);
    static double GaussianLegendreQuadrature4Pt(IntegrationFn& f, double a, double b);
    // The squared cosine with the cosine's sign.
    static double VectorAngleMeasure(const CBaseMathVector& u, const CBaseMathVector& v);
    // With `nearest`, every edge is tested and the crossing nearest to a written.
    static bool LineCrossesPolygon(const CBaseMathPoint& a, const CBaseMathPoint& b, const CBaseMathPolygon& polygon,
                                   CBaseMathPoint* nearest);
    // The cubic through p[0..3] at t = 0, 1/3, 2/3, 1.
    static void GetLagrange4Pt(const CBaseMathPoint* p, double t, CBaseMathPoint* out);
    static CBaseMathPoint GetTriangleMidPoint(const CBaseMathPoint* p);
    static void GetDualLagrangeApproximationError(const CBaseMathPoint* first, const CBaseMathPoint* second,
                                                  const CBaseMathPoint* single, double& mean, double& max);
    // Counter-clockwise about c.
    static void RotatePoint(CBaseMathPoint& p, const CBaseMathPoint& c, double sine, double cosine);
    // across > 0 to the right of a -> b; with `fraction` along is 0 at a and 1 at b.
    static void DistanceOfPointFromLine(const CBaseMathPoint& a, const CBaseMathPoint& b, const CBaseMathPoint& p,
                                        double* along, double* across, bool fraction);
};

namespace Details {

// The 4-point Gauss-Legendre rule with the eight-digit nodes and weights the outline
// lengths have always been measured with; inline, as lengths are taken everywhere.
inline constexpr double kGaussNodeOuter = 0.86113631;
inline constexpr double kGaussNodeInner = 0.33998104;
inline constexpr double kGaussWeightOuter = 0.34785485;
inline constexpr double kGaussWeightInner = 0.65214515;

template <class F> double GaussLegendre4(F&& f, double a, double b)
{
    const double m = (a + b) / 2;
    const double h = (b - a) / 2;
    return h * (kGaussWeightOuter * (f(m - kGaussNodeOuter * h) + f(m + kGaussNodeOuter * h)) +
                kGaussWeightInner * (f(m - kGaussNodeInner * h) + f(m + kGaussNodeInner * h)));
}

inline double BezierSpeed(const CBaseMathPoint* p, double t)
{
    const double x = (p[1].x - p[0].x) + t * (p[0].x - 2 * p[1].x + p[2].x);
    const double y = (p[1].y - p[0].y) + t * (p[0].y - 2 * p[1].y + p[2].y);
    return 2 * std::sqrt(x * x + y * y);
}

} // namespace Details

inline double CBaseMathClass::GetBezier3Length(const CBaseMathPoint* p, double t0, double t1)
{
    return Details::GaussLegendre4([p](double t) { return Details::BezierSpeed(p, t); }, t0, t1);
}

} // namespace BaseMathFns

#pragma once
// A smooth curve near sampled points: a clamped cubic B-spline for more than six
// points, one Lagrange interpolant through them for six or fewer.
#include "Lettering/GlyphonCreation/TTFProcessing/BaseMathFns.h"

namespace BaseMathFns {

class CPiecewiseBSpline {
public:
    // Segment kinds: 0 first, 1 second, 2 interior, 3 second-to-last, 4 last (3 and 4
    // are 1 and 0 mirrored).
    static const int nBlendPos[4];
    static const int nReversePos[4];
    // More points than this make a B-spline, fewer one interpolant.
    static constexpr int kMaxLagrangePoints = 6;
    // The derivative of the interpolant is a forward difference over this parameter.
    static constexpr double kLagrangeDerivativeStep = 0.01;

    double* xs = nullptr;
    double* ys = nullptr;
    int capacity = 0;
    int count = 0;

    CPiecewiseBSpline() = default;
    CPiecewiseBSpline(const CPiecewiseBSpline&) = delete;
    CPiecewiseBSpline& operator=(const CPiecewiseBSpline&) = delete;
    virtual ~CPiecewiseBSpline();

    void AllocatePoints(int n);
    // Unchecked: callers allocate room for every point first.
    void AddPoint(CBaseMathPoint p);
    void CleanupPoints();

    static void GetBlendValues(int kind, double u, double* weights);
    static void GetDerivBValues(int kind, double u, double* weights);
    // s in [0, count - 3); needs four points or more.
    void GetPoint(double s, CBaseMathPoint& out) const;
    void GetDeriv(double s, CBaseMathVector& out) const;
    static void LagrangeBlend(double* weights, double a, int n);
    // a in [0, 1] over the whole curve.
    void GetPointOverWhole(double a, CBaseMathPoint& out) const;
    void GetDerivOverWhole(double a, CBaseMathVector& out) const;

private:
    int SegmentKind(int i) const;
    // The four points of the segment at s weighted by the given basis.
    template <class Out> void Blend(double s, void (*weightsOf)(int, double, double*), Out& out) const;
    CBaseMathPoint Lagrange(double a) const;
};

} // namespace BaseMathFns

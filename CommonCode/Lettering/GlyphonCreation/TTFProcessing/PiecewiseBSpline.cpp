#include "Lettering/GlyphonCreation/TTFProcessing/PiecewiseBSpline.h"

#include <cmath>

namespace BaseMathFns {

const int CPiecewiseBSpline::nBlendPos[4] = {0, 1, 2, 3};
const int CPiecewiseBSpline::nReversePos[4] = {3, 2, 1, 0};

namespace {

// The parameter is kept just inside the last segment.
constexpr double kLastSegmentClamp = 3.0000001;
constexpr int kLastKind = 4;

} // namespace

CPiecewiseBSpline::~CPiecewiseBSpline() { CleanupPoints(); }

void CPiecewiseBSpline::AllocatePoints(int n)
{
    CleanupPoints();
    xs = new double[n > 0 ? n : 0];
    ys = new double[n > 0 ? n : 0];
    capacity = n;
    count = 0;
}

void CPiecewiseBSpline::AddPoint(CBaseMathPoint p)
{
    xs[count] = p.x;
    ys[count] = p.y;
    ++count;
}

void CPiecewiseBSpline::CleanupPoints()
{
    delete[] xs;
    delete[] ys;
    xs = ys = nullptr;
    capacity = 0;
    count = 0;
}

void CPiecewiseBSpline::GetBlendValues(int kind, double u, double* weights)
{
    if (kind < 0 || kind > kLastKind)
        return;
    const int* pos = nBlendPos;
    if (kind >= 3) {
        u = 1 - u;
        kind = kLastKind - kind;
        pos = nReversePos;
    }
    const double u2 = u * u;
    const double u3 = u2 * u;
    const double v = 1 - u;
    double w[4];
    switch (kind) {
    case 0:
        w[0] = v * v * v;
        w[1] = 3 * u - 4.5 * u2 + 1.75 * u3;
        w[2] = 1.5 * u2 - 0.9166666666666666 * u3;
        break;
    case 1:
        w[0] = v * v * v / 4;
        w[1] = 0.5833333333333334 * u3 - 1.25 * u2 + 0.25 * u + 0.5833333333333334;
        w[2] = -0.5 * u3 + 0.5 * u2 + 0.5 * u + 0.16666666666666666;
        break;
    default:
        w[0] = v * v * v / 6;
        w[1] = 0.5 * u3 - u2 + 0.6666666666666666;
        w[2] = -0.5 * u3 + 0.5 * u2 + 0.5 * u + 0.16666666666666666;
        break;
    }
    w[3] = u3 / 6;
    for (int k = 0; k < 4; ++k)
        weights[pos[k]] = w[k];
}

void CPiecewiseBSpline::GetDerivBValues(int kind, double u, double* weights)
{
    if (kind < 0 || kind > kLastKind)
        return;
    const int* pos = nBlendPos;
    double sign = 1;
    if (kind >= 3) {
        u = 1 - u;
        kind = kLastKind - kind;
        pos = nReversePos;
        sign = -1;
    }
    const double u2 = u * u;
    const double v = 1 - u;
    double w[4];
    switch (kind) {
    case 0:
        w[0] = -3 * v * v;
        w[1] = 3 - 9 * u + 5.25 * u2;
        w[2] = 3 * u - 2.75 * u2;
        break;
    case 1:
        w[0] = -0.75 * v * v;
        w[1] = 1.75 * u2 - 2.5 * u + 0.25;
        w[2] = -1.5 * u2 + u + 0.5;
        break;
    default:
        w[0] = -0.5 * v * v;
        w[1] = 1.5 * u2 - 2 * u;
        w[2] = -1.5 * u2 + u + 0.5;
        break;
    }
    w[3] = u2 / 2;
    for (int k = 0; k < 4; ++k)
        weights[pos[k]] = sign * w[k];
}

int CPiecewiseBSpline::SegmentKind(int i) const
{
    if (i < 2)
        return i;
    if (count > kMaxLagrangePoints && i == count - 5)
        return 3;
    if (count > kMaxLagrangePoints && i == count - 4)
        return 4;
    return 2;
}

template <class Out> void CPiecewiseBSpline::Blend(double s, void (*weightsOf)(int, double, double*), Out& out) const
{
    if (!(s < count - 3))
        s = count - kLastSegmentClamp;
    const int i = int(std::floor(s));
    double w[4] = {};
    weightsOf(SegmentKind(i), s - i, w);
    out = {};
    for (int k = 0; k < 4; ++k) {
        out.x += w[k] * xs[i + k];
        out.y += w[k] * ys[i + k];
    }
}

void CPiecewiseBSpline::GetPoint(double s, CBaseMathPoint& out) const { Blend(s, GetBlendValues, out); }

void CPiecewiseBSpline::GetDeriv(double s, CBaseMathVector& out) const { Blend(s, GetDerivBValues, out); }

void CPiecewiseBSpline::LagrangeBlend(double* weights, double a, int n)
{
    if (n <= 0)
        return;
    if (n == 1) {
        weights[0] = 1;
        return;
    }
    for (int k = 0; k < n; ++k) {
        const double xk = double(k) / (n - 1);
        double w = 1;
        for (int m = 0; m < n; ++m) {
            if (m != k) {
                const double xm = double(m) / (n - 1);
                w *= (a - xm) / (xk - xm);
            }
        }
        weights[k] = w;
    }
}

CBaseMathPoint CPiecewiseBSpline::Lagrange(double a) const
{
    double w[kMaxLagrangePoints] = {};
    LagrangeBlend(w, a, count);
    CBaseMathPoint p;
    for (int k = 0; k < count; ++k) {
        p.x += w[k] * xs[k];
        p.y += w[k] * ys[k];
    }
    return p;
}

void CPiecewiseBSpline::GetPointOverWhole(double a, CBaseMathPoint& out) const
{
    if (count > kMaxLagrangePoints)
        GetPoint((count - 2) * a, out);
    else if (count >= 1)
        out = Lagrange(a);
    else
        out = {};
}

void CPiecewiseBSpline::GetDerivOverWhole(double a, CBaseMathVector& out) const
{
    if (count > kMaxLagrangePoints) {
        GetDeriv((count - 2) * a, out);
        return;
    }
    if (count < 1) {
        out = {};
        return;
    }
    CBaseMathPoint p, q;
    if (a + kLagrangeDerivativeStep <= 1) {
        p = Lagrange(a);
        q = Lagrange(a + kLagrangeDerivativeStep);
    } else {
        p = Lagrange(a - kLagrangeDerivativeStep);
        q = Lagrange(a);
    }
    out = {q.x - p.x, q.y - p.y};
}

} // namespace BaseMathFns

/*
 * Finds parameter pairs at which two quadratic curves meet, by solving A(s) - B(t) = 0 for both
 * axes. The control values are first turned into polynomial coefficients, which the difference and
 * its inverse Jacobian read. The grid search starts Newton runs from many pairs and stores the
 * distinct results that lie in range.
 */
#include "Lettering/GlyphonCreation/TTFProcessing/BezBezIntersect.h"

#include <cmath>

namespace BaseMathFns {

namespace {

// Offsets into the coefficient table: add 1 for curve B and kY for the y axis, so c1 of B in y is
// at 6 + 2 + 1 = 9.
enum { kC2 = 0, kC1 = 2, kC0 = 4, kY = 6 };

void Coefficients(const double* q, double* c2, double* c1, double* c0)
{
    *c2 = q[0] - 2 * q[1] + q[2];
    *c1 = 2 * q[1] - 2 * q[0];
    *c0 = q[0];
}

} // namespace

CBezBezIntersect::CBezBezIntersect(const CBaseMathPoint* a, const CBaseMathPoint* b)
{
    for (int i = 0; i < 3; ++i) {
        ax[i] = a[i].x;
        ay[i] = a[i].y;
        bx[i] = b[i].x;
        by[i] = b[i].y;
    }
    SetupCoeffs();
}

// Must run again after a control value changes, because the solver reads the coefficients while
// GetPoint reads the control values.
void CBezBezIntersect::SetupCoeffs()
{
    Coefficients(ax, &coeffs[kC2], &coeffs[kC1], &coeffs[kC0]);
    Coefficients(bx, &coeffs[kC2 + 1], &coeffs[kC1 + 1], &coeffs[kC0 + 1]);
    Coefficients(ay, &coeffs[kY + kC2], &coeffs[kY + kC1], &coeffs[kY + kC0]);
    Coefficients(by, &coeffs[kY + kC2 + 1], &coeffs[kY + kC1 + 1], &coeffs[kY + kC0 + 1]);
}

void CBezBezIntersect::GetPoint(double t, int curve, double& x, double& y) const
{
    const double* qx = curve == 0 ? ax : bx;
    const double* qy = curve == 0 ? ay : by;
    const double u = 1 - t;
    x = u * u * qx[0] + 2 * t * u * qx[1] + t * t * qx[2];
    y = u * u * qy[0] + 2 * t * u * qy[1] + t * t * qy[2];
}

// The columns of the Jacobian are A'(s) and -B'(t), and those minus signs account for the signs
// below. It is singular where the tangents are parallel or one of them vanishes; inverse is then
// left unwritten.
bool CBezBezIntersect::InvJacobian(double s, double t, double* inverse) const
{
    const double dax = 2 * coeffs[kC2] * s + coeffs[kC1];
    const double dbx = 2 * coeffs[kC2 + 1] * t + coeffs[kC1 + 1];
    const double day = 2 * coeffs[kY + kC2] * s + coeffs[kY + kC1];
    const double dby = 2 * coeffs[kY + kC2 + 1] * t + coeffs[kY + kC1 + 1];
    const double d = dax * dby - day * dbx;
    if (std::fabs(d) < kSingularJacobian)
        return false;
    inverse[0] = dby / d;
    inverse[1] = -dbx / d;
    inverse[2] = day / d;
    inverse[3] = -dax / d;
    return true;
}

void CBezBezIntersect::DistFn(double s, double t, double* out) const
{
    out[0] = (coeffs[kC2] * s * s + coeffs[kC1] * s + coeffs[kC0]) -
             (coeffs[kC2 + 1] * t * t + coeffs[kC1 + 1] * t + coeffs[kC0 + 1]);
    out[1] = (coeffs[kY + kC2] * s * s + coeffs[kY + kC1] * s + coeffs[kY + kC0]) -
             (coeffs[kY + kC2 + 1] * t * t + coeffs[kY + kC1 + 1] * t + coeffs[kY + kC0 + 1]);
}

// Both steps must be small for success. The parameters are changed even on failure and may leave
// the range, so the caller has to check them.
bool CBezBezIntersect::Solve(double& s, double& t, int iterations, double tolerance) const
{
    for (int i = 0; i < iterations; ++i) {
        double inverse[4];
        if (!InvJacobian(s, t, inverse)) {
            s += kSingularNudge;
            continue;
        }
        double f[2];
        DistFn(s, t, f);
        const double ds = inverse[0] * f[0] + inverse[1] * f[1];
        const double dt = inverse[2] * f[0] + inverse[3] * f[1];
        s -= ds;
        t -= dt;
        if (std::fabs(ds) < tolerance && std::fabs(dt) < tolerance)
            return true;
    }
    return false;
}

void CBezBezIntersect::FindAllSolutions(int n)
{
    solutionCount = 0;
    if (n < 1)
        return;
    for (int i = 0; i < n * n; ++i) {
        double s = (minT + maxT) / 2;
        double t = s;
        // A grid of 1 would divide by zero here. With n = 3 over 0..1, i = 5 starts at s = 1 and t
        // = 0.5.
        if (n > 1) {
            s = minT + (double(i % n) / (n - 1)) * (maxT - minT);
            t = minT + (double(i / n) / (n - 1)) * (maxT - minT);
        }
        if (!Solve(s, t, kSolveIterations, kSolveTolerance))
            continue;
        if (s < minT || s > maxT || t < minT || t > maxT)
            continue;
        bool known = false;
        // Several starts can run to the same crossing, so a pair is stored once.
        for (int k = 0; k < solutionCount; ++k)
            known = known || (std::fabs(solutionsA[k] - s) < kSameSolution && std::fabs(solutionsB[k] - t) < kSameSolution);
        if (known)
            continue;
        solutionsA[solutionCount] = s;
        solutionsB[solutionCount] = t;
        // Stopping here keeps the writes inside the arrays; the pairs kept are the first ones
        // found in grid order.
        if (++solutionCount == kMaxSolutions)
            return;
    }
}

} // namespace BaseMathFns

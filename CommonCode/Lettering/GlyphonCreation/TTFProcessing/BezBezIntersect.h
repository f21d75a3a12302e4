#pragma once
// Crossings of two quadratic Bezier curves by Newton iteration from a grid of start
// values over a parameter range.
#include "Lettering/GlyphonCreation/TTFProcessing/BaseMathFns.h"

namespace BaseMathFns {

class CBezBezIntersect {
public:
    static constexpr int kMaxSolutions = 2;
    static constexpr double kSingularJacobian = 1e-8;
    // A near-singular step moves s by this much and spends an iteration.
    static constexpr double kSingularNudge = 0.01;
    static constexpr int kSolveIterations = 20;
    static constexpr double kSolveTolerance = 1e-6;
    // Solutions closer than this in both parameters are one.
    static constexpr double kSameSolution = 1e-10;

    double minT = 0;
    double maxT = 1;
    // Control values per axis: curve A, then curve B.
    double ax[3] = {};
    double bx[3] = {};
    double ay[3] = {};
    double by[3] = {};
    double solutionsA[kMaxSolutions] = {};
    double solutionsB[kMaxSolutions] = {};
    int solutionCount = 0;
    // c2 t^2 + c1 t + c0 per curve and axis: x of A c2, x of B c2, x of A c1, x of B
    // c1, x of A c0, x of B c0, then the same for y.
    double coeffs[12] = {};

    CBezBezIntersect() = default;
    CBezBezIntersect(const CBaseMathPoint* a, const CBaseMathPoint* b);
    virtual ~CBezBezIntersect() = default;

    void SetupCoeffs();
    // curve 0 is A, 1 is B.
    void GetPoint(double t, int curve, double& x, double& y) const;
    // False for a near-singular Jacobian.
    bool InvJacobian(double s, double t, double* inverse) const;
    // A(s) - B(t).
    void DistFn(double s, double t, double* out) const;
    bool Solve(double& s, double& t, int iterations, double tolerance) const;
    // An n by n grid of starts over the range, s fastest; a grid of 1 starts once from
    // the middle of the range.
    void FindAllSolutions(int n);
};

} // namespace BaseMathFns

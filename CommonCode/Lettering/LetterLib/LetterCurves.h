#pragma once
// Curves that letters are placed along: a point and a direction at an arc length, and
// the length. A circle run from a start point, and a cardinal spline through control
// points whose lengths come from a 4-point Gauss-Legendre rule on its Bézier form.
#include "Fundamentals/CommonTypes.h"

#include <cstdint>
#include <vector>

namespace LetterLib {

using QorSoftware::CommonTypes::PointI;

class CCurveObject {
public:
    virtual ~CCurveObject() = default;
    // The point at arc length s and a direction of the curve there (not of unit length).
    virtual void GetCurveData(double s, double& x, double& y, double& dx, double& dy) = 0;
    virtual double GetCurveLength() = 0;
};

class CCircleCurve : public CCurveObject {
public:
    // Both points are scaled by the factor; the radius is their distance.
    CCircleCurve(const PointI& centre, const PointI& start, double factor, bool clockwise, bool fixedDirection);
    void GetCurveData(double s, double& x, double& y, double& dx, double& dy) override;
    // The full turn is taken as this many radii.
    static constexpr double kTurn = 6.283;
    double GetCurveLength() override { return radius * kTurn; }

    double centreX, centreY, startX, startY, radius;
    bool clockwise;
    bool fixedDirection;
};

class CCardinalSpline {
public:
    // One segment is sampled into at most this many splits (a buffer of one more point).
    static constexpr int32_t kMaxSplits = 25;

    // The tension is given in single precision, as the envelopes keep it.
    CCardinalSpline(int32_t splits, float tension, bool handleShortening);
    virtual ~CCardinalSpline() = default;
    // The Bézier form, 3n - 2 points for n control points (0 for fewer than two); out
    // holds 3n points.
    virtual int GetCardinalSplinePoints(PointI* out);
    void SetNumberOfSplits(int32_t n);
    // splits + 1 samples of one segment, truncated toward zero; returns splits.
    int SplitBez4(const PointI* bezier, PointI* out) const;
    // A Bresenham line with both ends; out may be null to count only.
    static int PtsInLine(int x0, int y0, int x1, int y1, PointI* out);
    // The whole spline as one rasterised path without repeated joints; out may be null.
    int DrawCurveToBuffer(PointI* out);

    double tension;
    const PointI* controlPoints = nullptr; // the owner's
    int32_t controlPointCount = 0;
    int32_t splits;
    bool handleShortening;
};

// Three control points give handles along the axes; the curve can answer points and
// lengths along itself.
class CExtendedCardinalSpline : public CCardinalSpline {
public:
    using CCardinalSpline::CCardinalSpline;
    int GetCardinalSplinePoints(PointI* out) override;
    // Beyond either end the curve goes on straight along its end handle. Fewer than two
    // control points give the first one (or the origin) with direction (1, 0).
    void GetCurveData(double s, double& x, double& y, double& dx, double& dy);
    double GetCurveLength();

private:
    // Letters are placed by thousands of look-ups on one curve: its Bézier form and the
    // segments' lengths are worked out again only when the control points, the tension
    // or the handle shortening differ from those they were made from.
    const std::vector<PointI>& CachedForm();
    std::vector<PointI> m_cachedControls;
    std::vector<PointI> m_cachedForm;
    std::vector<double> m_cachedLengths;
    double m_cachedTension = 0;
    bool m_cachedShortening = false;
    bool m_cacheValid = false;
};

class CCardinalSplineCurve : public CCurveObject {
public:
    CCardinalSplineCurve(int32_t splits, float tension, bool handleShortening)
        : spline(splits, tension, handleShortening)
    {
    }
    // A stepped curve answers the step as its direction everywhere.
    void GetCurveData(double s, double& x, double& y, double& dx, double& dy) override;
    double GetCurveLength() override { return spline.GetCurveLength(); }

    CExtendedCardinalSpline spline;
    bool stepped = false;
    double stepX = 0;
    double stepY = 0;
};

// One cubic Bézier segment.
class CCubicBezierCurve {
public:
    PointI p[4];
    // The Gauss-Legendre length on [0, t].
    double GetPartialLength(double t) const;
    // The point at t and the derivative there.
    void At(double t, double& x, double& y) const;
    void Derivative(double t, double& dx, double& dy) const;
};

} // namespace LetterLib

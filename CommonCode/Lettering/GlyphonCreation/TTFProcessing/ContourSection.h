#pragma once
// One section of a closed glyph contour: a straight line P0 -> P1 or a quadratic
// Bezier P0, P1 (control), P2; its parameter runs from 0 at P0 to 1 at its end.
#include "Lettering/GlyphonCreation/TTFProcessing/BaseMathFns.h"

#include <cmath>

namespace BaseMathFns {

class CContourSection : public CBaseMathClass {
public:
    enum SectionType : int { kLine = 0, kCurve = 1, kNone = 2 };
    static constexpr double kNoRect = -5000;
    // Coordinates closer than this are the same for operator==.
    static constexpr double kSamePoint = 1e-7;
    // Ends of curves never reported as crossings.
    static constexpr double kCurveEndMargin = 0.001;
    static constexpr int kCurveSearchGrid = 3;

    // The box of the control points when built or recomputed: min x, min y, max x, max y.
    double sectionRect[4] = {kNoRect, kNoRect, kNoRect, kNoRect};
    // A curve whose control point does not project onto its chord.
    bool badBezControl = false;
    int sectionType = kNone;
    // A label carried with the section; -1 by default and after simplification.
    int tag = -1;
    CBaseMathPoint controlPoints[4];
    // Displacements added when offset geometry is asked for.
    CBaseMathVector controlOffsets[4];

    CContourSection() = default;
    // With `simplify`, a curve's control point lying almost on an end point is moved
    // to a stable place.
    CContourSection(const double* xs, const double* ys, int type, bool simplify, int tag);
    CContourSection(const CContourSection&) = default;
    CContourSection& operator=(const CContourSection&) = default;

    bool operator==(const CContourSection& other) const;

    bool SetBadBezControl();
    static double MinRatioForColinearity(double measure);
    // 0 keeps the start and its tangent, 1 the end and its tangent.
    void SimplifySection(int end);
    void CalculateSectionRect();
    // The exact box of the drawn section.
    void GetSectionBounds(CBaseMathPoint& min, CBaseMathPoint& max) const;
    double GetSectionLength(double t0, double t1) const;
    CBaseMathPoint GetPointOnSection(double t, bool withOffsets) const;
    void GetSectionPoints(CBaseMathPoint* points, bool withOffsets) const;
    // Unnormalised.
    CBaseMathVector GetDirectionOnSection(double t) const;
    bool PointLiesAlongSection(CBaseMathPoint p) const;
    void SubdivideSection(CContourSection& out, double t0, double t1) const;
    void Reverse();
    int LineIntersect(const CBaseMathPoint& a, const CBaseMathPoint& b, double* sectionParams,
                      double* lineParams) const;
    int LineIntersectBezier3Quad(CBaseMathPoint a, CBaseMathPoint b, double* curveParams, double* lineParams) const;
    // 1 for a line or a flat curve, smaller the more a curve bends.
    double StraightnessMeasure() const;
    double GetAngleChange(double t0, double t1) const;
    bool DoesIntersect(const CContourSection& other, double margin, bool useRects) const;
    // Crossings inside both curves, their ends left out.
    static int Bezier3IntersectsBezier3(const CContourSection& a, const CContourSection& b, double* pa, double* pb);
    bool IsCurveClockwise() const;

private:
    bool RectsOverlap(const CContourSection& other, double margin) const;
};

// Inline: contour distances and samplings take it for every section they pass.
inline double CContourSection::GetSectionLength(double t0, double t1) const
{
    if (sectionType == kCurve)
        return GetBezier3Length(controlPoints, t0, t1);
    const double dx = controlPoints[1].x - controlPoints[0].x;
    const double dy = controlPoints[1].y - controlPoints[0].y;
    return std::sqrt(dx * dx + dy * dy) * (t1 - t0);
}

} // namespace BaseMathFns

#pragma once
// The digitizer's device-independent path: subpaths of cubic segments in float design
// units, with a cached flattening for containment and bounds. Drawn through a
// graphics context (IGraphicsContext), never by itself.
#include "CanFileManager/PointTypes.h"
#include "Fundamentals/CommonTypes.h"
#include "Maths/AffineTransform.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace QorSoftware::VodApp::Drawing {

using CommonTypes::PointF;
using CommonTypes::PointI;
using CommonTypes::RectF;

// A straight segment S -> E is stored as a cubic with these weights (not thirds).
inline constexpr float kLineControl1Start = 0.66999996f;
inline constexpr float kLineControl1End = 0.33f;
inline constexpr float kLineControl2Start = 0.33999997f;
inline constexpr float kLineControl2End = 0.66f;
inline constexpr float kOvalKappa = 0.5522848f;
inline constexpr float kFlatnessTolerance = 0.25f;

enum class EBPSetExpandOrigin : int32_t { Leave = 0, Set = 1 };

class CBezierPath {
public:
    class CCurve {
    public:
        CCurve() { m_points.reserve(19); }
        const std::vector<PointF>& Points() const { return m_points; }
        bool IsClosed() const { return m_closed; }
        bool empty() const { return m_points.empty(); }
        // Every cubic segment flattened at kFlatnessTolerance; made once, kept until
        // the curve changes. Joints between segments appear twice.
        const std::vector<PointF>& GetPolylineRep() const;
        // The crossing rule over the polyline (inside when an odd number of its edges
        // lies to the right of the point).
        bool PolylineContains(float x, float y) const;

    private:
        friend class CBezierPath;
        void Changed()
        {
            m_polyline.reset();
            m_bands.reset();
            m_noBands = false;
        }
        // The polyline's edges sorted into horizontal bands, so that a hit test of a long
        // polyline visits only the edges that can cross its row.
        struct EdgeBands {
            double minY = 0, maxY = 0, height = 1;
            std::vector<uint32_t> start; // per band, into edges; one more than the bands
            std::vector<uint32_t> edges; // edge i joins point i and the point before it
            size_t Band(double y) const;
        };
        const EdgeBands* Bands() const;
        std::vector<PointF> m_points;
        bool m_closed = false;
        mutable std::optional<std::vector<PointF>> m_polyline;
        mutable std::optional<EdgeBands> m_bands;
        mutable bool m_noBands = false;
    };

    CBezierPath();

    void moveToPoint(PointF p, bool newCurve);
    void lineToPoint(PointF e);
    void curveToPoint1(PointF c1, PointF c2, PointF e);
    // End point first, in the order of the platform's path interface.
    void curveToPoint2(PointF e, PointF c1, PointF c2);
    void closePath();
    void rect(RectF r, EBPSetExpandOrigin o);
    void rectWithOrigin(float cx, float cy, float w, float h, EBPSetExpandOrigin o);
    void ovalInRect(RectF r, EBPSetExpandOrigin o);
    void ovalInRectWithOrigin(float cx, float cy, float w, float h, EBPSetExpandOrigin o);
    void appendBezierPath(const std::shared_ptr<CBezierPath>& other);
    void transformUsingAffineTransform(const Maths::AffineTransform& t);
    bool containsPoint(float x, float y) const;
    RectF bounds(RectF fallback) const;
    std::unique_ptr<CBezierPath> Clone() const;
    void removeAllPoints();

    const std::vector<std::unique_ptr<CCurve>>& Curves() const { return m_curves; }
    // A value no other path and no other geometry of this path ever has, so that a
    // form made from the path (the platform path a context draws) is made once per change.
    uint64_t GeometryStamp() const;
    bool HasExpandOrigin() const { return m_hasExpandOrigin; }
    PointF ExpandOrigin() const { return m_expandOrigin; }
    void SetExpandOrigin(PointF p)
    {
        m_hasExpandOrigin = true;
        m_expandOrigin = p;
    }

private:
    CCurve& Current() { return *m_curves.back(); }
    void Touched() { m_stamp = 0; }
    void NoteExpandOrigin(RectF r, EBPSetExpandOrigin o);

    std::vector<std::unique_ptr<CCurve>> m_curves;
    bool m_hasExpandOrigin = false;
    PointF m_expandOrigin;
    mutable uint64_t m_stamp = 0; // 0 until asked after a change
};

using BezierPathPtr = std::shared_ptr<CBezierPath>;

// Points with curve point types as a path (Maths::DrawCurvePoints): corner/curve runs (types 0 and 1, splines
// of tension 0.6) or Bezier triplets (first type 2 to 5). Null without points or types,
// for a count of 0, or for a first type of 6 or more. `threePointSplines` lets a run of
// three points become a spline. A float point that is not a number ends the points.
BezierPathPtr drawCurveToPath(const PointI* points, const ShapeListObjects::ECurvePointType* types, int count,
                              bool closed, bool threePointSplines);
BezierPathPtr drawCurveToPath(const PointI* points, const int* types, int count, bool closed, bool threePointSplines);
BezierPathPtr drawCurveToPath(const PointF* points, const ShapeListObjects::ECurvePointType* types, int count,
                              bool closed, bool threePointSplines);
BezierPathPtr drawCurveToPath(const PointF* points, const int* types, int count, bool closed, bool threePointSplines);

// The outline of a column of point pairs (A, B): both sides as Lagrange curves of 20
// steps per span, A forward then B back, closed. Empty for fewer than eight points.
BezierPathPtr drawClosedCurveLgToPath(const PointI* points, int count);

BezierPathPtr drawCircle(float x, float y, float radius, EBPSetExpandOrigin o);
BezierPathPtr drawCircleWithRadiusPoint(PointF centre, PointF onCircle, EBPSetExpandOrigin o);
BezierPathPtr drawOriginCenteredSquare(PointI centre, float side, EBPSetExpandOrigin o);

// Maths::RoundHalfAwayFromZero: clamped to the 32-bit range; NaN gives 0 (callers drop NaN first).
int32_t RoundToPointCoordinate(float v);

} // namespace QorSoftware::VodApp::Drawing

// Lettering in an envelope: the laid-out letters bent into a rectangle, bridge, side
// slope, circle, wavy line or block, stitched, and placed where the envelope lies.
#include "Lettering/LetterLib/LetterShapes.h"

#include "Lettering/LetterLib/LetterCurves.h"
#include "Lettering/LetterLib/LetterLib.h"
#include "Lettering/Trackers/LLBlockTracker.h"
#include "Maths/Rounding.h"
#include "Qh4/Emb/SubDesignTravel.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace LetterLib {

using QorSoftware::Maths::RoundHalfAwayFromZero;

namespace {

// Angles from atan2 are divided by this to get degrees, and degrees are multiplied by it before
// sin and cos.
constexpr double kDegree = 0.017453292;
constexpr double kHalfTurnDegrees = 180.0;
constexpr double kTurnDegrees = 360.0;
// The wavy line's spline.
constexpr int32_t kWavySplits = 10;
constexpr float kWavyTension = 0.6f;
constexpr uint8_t kCircleTwoArcs = 0;
// A style other than these two is treated as a single anticlockwise arc.
constexpr uint8_t kCircleClockwise = 1;

PointI Rounded(PointF p) { return PointI{RoundHalfAwayFromZero(p.x), RoundHalfAwayFromZero(p.y)}; }

// Trackers speak design units while the laid-out letters are in font units, so tracker points are
// divided by the scale before the two are compared. At scale 0.5 a tracker x of 30 becomes 60.
PointI ToFontUnits(PointI p, double scale)
{
    return PointI{RoundHalfAwayFromZero(p.x * (1 / scale)), RoundHalfAwayFromZero(p.y * (1 / scale))};
}

} // namespace

// The three lists are kept as pointers, not copied, so they must outlive the transform. The box
// edges are summed in 64 bits so that large coordinates cannot overflow.
BridgeShapeTransform::BridgeShapeTransform(int32_t columnCount_, const PointI* top_, const PointI* middle_,
                                           const PointI* bottom_, const RectI& box)
    : halfHeight((double(box.bottom) - box.top) * 0.5), middleY(int32_t((int64_t(box.top) + box.bottom) / 2)),
      left(box.left), columnCount(columnCount_), top(top_), middle(middle_), bottom(bottom_)
{
}

void BridgeShapeTransform::operator()(PointI& p)
{
    // There is one column per font unit, counted from the left of the box. With left 100 and 50
    // columns, an x of 170 gives index 70, which is clamped to 49.
    const int64_t k = std::max<int64_t>(std::min<int64_t>(int64_t(p.x) - left, columnCount - 1), 0);
    const PointI* side = p.y < middleY ? top : bottom;
    // The distance from the box middle, as a share of the half height, becomes the same share of
    // the way from the middle line to the edge. For a box from 0 to 100, y 25 is halfway up; with
    // middle 60 and top 20 it lands on 60 + 0.5 * (20 - 60) = 40. The x stays as it was.
    p.y = RoundHalfAwayFromZero(middle[k].y + std::fabs(double(p.y) - middleY) / halfHeight *
                                                  (double(side[k].y) - middle[k].y));
}

// The slants say how far the left and right sides move in x between the top and the bottom. The
// quad itself is only pointed to and must stay alive while points are being altered.
SideSlopeShapeTransform::SideSlopeShapeTransform(const PointI* quad_, const RectI& box)
    : boxLeft(box.left), boxTop(box.top), boxWidth(double(box.right) - box.left), boxHeight(double(box.bottom) - box.top),
      x0(quad_[0].x), x1(quad_[1].x), leftSlant(double(quad_[2].x) - quad_[0].x),
      rightSlant(double(quad_[3].x) - quad_[1].x), quad(quad_)
{
}

void SideSlopeShapeTransform::operator()(PointI& p)
{
    // u and v are the point's shares of the box width and height. Take a box of 100 by 100 and the
    // quad (0,0), (100,0), (20,50), (80,50). The point (25,50) has u 0.25 and v 0.5, so the sides
    // lie at 10 and 90 and the result is x 30, y 25.
    const double u = (p.x - boxLeft) / boxWidth, v = (p.y - boxTop) / boxHeight;
    const double xa = x0 + v * leftSlant, xb = x1 + v * rightSlant;
    p.x = RoundHalfAwayFromZero(xa + (xb - xa) * u);
    // The height depends on v alone, so level lines stay level; the y values of corners 1 and 3
    // are not used.
    p.y = quad[0].y + RoundHalfAwayFromZero(v * (double(quad[2].y) - quad[0].y));
}

void CalculateBridgeShape(ShapeListObjects::CShapeList& list, int32_t columnCount, const PointI* top,
                          const PointI* middle, const PointI* bottom, const RectI& box)
{
    // The bend divides by half the box height, so a flat box has to be turned away before the
    // transform is built.
    if (columnCount <= 0 || box.bottom == box.top)
        return;
    BridgeShapeTransform bend(columnCount, top, middle, bottom, box);
    list.AlterPoints(bend, true);
}

void CalculateSideSlopeShape(ShapeListObjects::CShapeList& list, const PointI* quad, const RectI& box)
{
    if (box.right == box.left || box.bottom == box.top)
        return;
    SideSlopeShapeTransform bend(quad, box);
    list.AlterPoints(bend, true);
}

// Bends a plain point array by the same formula as the alterer, but also takes x from the middle
// list. The column index is not clamped here, so the caller must pass points whose x falls on a
// column counted from the left of the box.
void CLetterLib::BridgeShapeTransform(PointI* points, int count, const PointI* top, const PointI* middle,
                                      const PointI* bottom, const RectI& box)
{
    if (count <= 0 || box.bottom == box.top)
        return;
    const double half = (double(box.bottom) - box.top) * 0.5;
    const int32_t middleY = int32_t((int64_t(box.top) + box.bottom) / 2);
    for (int i = 0; i < count; ++i) {
        PointI& p = points[i];
        const int64_t k = int64_t(p.x) - box.left;
        const PointI* side = p.y < middleY ? top : bottom;
        p.y = RoundHalfAwayFromZero(middle[k].y + std::fabs(double(p.y) - middleY) / half * (double(side[k].y) - middle[k].y));
        p.x = middle[k].x;
    }
}

void CLetterLib::SideSlopeShapeTransform(PointI* points, int count, const PointI* quad, int quadCount, const RectI& box)
{
    if (quadCount != 4 || count <= 0 || box.right == box.left || box.bottom == box.top)
        return;
    // The namespace must be spelled out: inside this member function the bare name finds the
    // function itself, not the alterer class.
    LetterLib::SideSlopeShapeTransform bend(quad, box);
    for (int i = 0; i < count; ++i)
        bend(points[i]);
}

// Leaves the letters as they are and only works out where the first glyph point must go for the
// text to sit on the bottom left of the tracker's rectangle. An origin without a value stays that
// way, and the text is then not moved.
void CLetterLib::GetRectLetterStartPoint(QorSoftware::optional<PointI>& origin,
                                         const std::shared_ptr<IEnvelopeTracker>& tracker)
{
    if (!tracker || !origin || m_letterCount <= 0)
        return;
    const RectI box = GetCanBoundBox(false);
    const PointI fp = FirstPointOf(LetterList(0));
    const RectF r = tracker->GetTrackerRect();
    const float bottom = r.top + r.height;
    // The first point keeps its scaled offset from the box's left and bottom edges. With a
    // rectangle at left 10 and bottom 200, a box at left 0 and bottom 100, a first point (4,90)
    // and scale 2, the origin is (18,180).
    origin = PointI{RoundHalfAwayFromZero(r.left) + RoundHalfAwayFromZero((double(fp.x) - box.left) * m_scale),
                    RoundHalfAwayFromZero(bottom) + RoundHalfAwayFromZero((double(fp.y) - box.bottom) * m_scale)};
}

// Bends each letter between the tracker's top and bottom lines, then works out where the first
// glyph point belongs. Unlike the straight case, it sets the origin even if the caller gave none.
void CLetterLib::HandleBridgeLetterShape(QorSoftware::optional<PointI>& origin,
                                         const std::shared_ptr<IEnvelopeTracker>& tracker)
{
    if (!tracker || m_letterCount <= 0)
        return;
    // The box and first point have to be read before the bending, because the origin below is
    // derived from the unbent positions.
    const RectI box = GetCanBoundBox(false);
    const PointI fp = FirstPointOf(LetterList(0));
    PointI* top = nullptr;
    PointI* bottom = nullptr;
    size_t n = 0;
    // Both lists are handed back through Free at the end of the method, so an early return must
    // not be added between here and there.
    tracker->GetTopBtmPoints(&top, &bottom, &n, m_scale);
    // No columns, or a box without height: the letters stay unbent.
    if (top && bottom && n > 0 && box.bottom != box.top) {
        std::vector<PointI> middle(n);
        for (size_t k = 0; k < n; ++k)
            middle[k] = PointI{int32_t((int64_t(top[k].x) + bottom[k].x) / 2), int32_t((int64_t(top[k].y) + bottom[k].y) / 2)};
        for (int i = 0; i < m_letterCount; ++i)
            CalculateBridgeShape(LetterList(i), int32_t(n), top, middle.data(), bottom, box);
        const int32_t midY = int32_t((int64_t(box.top) + box.bottom) / 2);
        const double half = (double(box.bottom) - box.top) * 0.5;
        // Repeats the alterer's formula for a single height, so the two must be changed together
        // or the origin will no longer match the bent letters.
        auto bent = [&](int64_t k, int32_t y) {
            const PointI* side = double(y) - midY < 0 ? top : bottom;
            return RoundHalfAwayFromZero(middle[size_t(k)].y + (double(side[k].y) - middle[size_t(k)].y) *
                                                                   std::fabs(double(y) - midY) / half);
        };
        const int32_t yB = bent(0, box.bottom);
        const int64_t k = std::clamp<int64_t>(int64_t(fp.x) - box.left, 0, int64_t(n) - 1);
        const int32_t yF = bent(k, fp.y);
        // Subtracting yB removes the rounding of the middle. A box from 0 to 101 has its integer
        // middle at 50, so the bottom is 51 away against a half height of 50.5 and bends slightly
        // too far; the correction puts the bottom of column 0 back on bottom[0].
        origin = PointI{RoundHalfAwayFromZero((double(middle[size_t(k)].x) + bottom[0].x - middle[0].x) * m_scale),
                        RoundHalfAwayFromZero((double(yF) + bottom[0].y - yB) * m_scale)};
    }
    tracker->Free(top);
    tracker->Free(bottom);
}

// Fits the letters into the tracker's four corners and sets the origin to the place where the
// first glyph point lands. As with the bridge, the box and first point are taken before the
// letters change.
void CLetterLib::HandleSideSlopeLetterShape(QorSoftware::optional<PointI>& origin,
                                            const std::shared_ptr<ISideSlopeTracker>& tracker)
{
    if (!tracker || m_letterCount <= 0)
        return;
    const RectI box = GetCanBoundBox(false);
    if (box.right == box.left || box.bottom == box.top)
        return;
    const PointI fp = FirstPointOf(LetterList(0));
    PointI quad[4];
    tracker->GetPointQuad(quad);
    for (PointI& q : quad)
        q = ToFontUnits(q, m_scale);
    for (int i = 0; i < m_letterCount; ++i)
        CalculateSideSlopeShape(LetterList(i), quad, box);
    const double w = double(box.right) - box.left, h = double(box.bottom) - box.top;
    // xAt and yAt follow the alterer's mapping, with the corners already in font units, and must
    // stay in step with it.
    auto xAt = [&](double u, double v) {
        const double xa = quad[0].x + v * (double(quad[2].x) - quad[0].x);
        const double xb = quad[1].x + v * (double(quad[3].x) - quad[1].x);
        return RoundHalfAwayFromZero(xa + (xb - xa) * u);
    };
    auto yAt = [&](double v) { return quad[0].y + RoundHalfAwayFromZero(v * (double(quad[2].y) - quad[0].y)); };
    // A u of 0 and a v of 1 give the bottom left corner, the reference from which the first point
    // is measured.
    const int32_t xc = xAt(0 / w, h / h), yc = yAt(h / h);
    const double uf = (double(fp.x) - box.left) / w, vf = (double(fp.y) - box.top) / h;
    const int32_t xf = xAt(uf, vf), yf = yAt(vf);
    origin = PointI{RoundHalfAwayFromZero((double(xf) - xc + quad[2].x) * m_scale),
                    RoundHalfAwayFromZero((double(yf) - yc + quad[2].y) * m_scale)};
}

double CLetterLib::GetLargestAngleClockwise(PointI centre, PointI radiusPoint, int first, int count)
{
    return LargestAngle(centre, radiusPoint, first, count, true);
}

double CLetterLib::GetLargestAngleAntiClockwise(PointI centre, PointI radiusPoint, int first, int count)
{
    return LargestAngle(centre, radiusPoint, first, count, false);
}

// Measures how far the text runs round the centre from the radius point, looking only at the last
// letter of the range. The result is base minus furthest angle, so it is zero or negative
// clockwise and zero or positive anticlockwise; half of it turns the text back to be centred on
// the radius point.
double CLetterLib::LargestAngle(PointI centre, PointI radiusPoint, int first, int count, bool clockwise)
{
    const int last = first + count - 1;
    // No letter: nothing swept.
    if (count <= 0 || last < 0 || last >= m_letterCount)
        return 0;
    std::vector<PointI> shape;
    GetAllPoints(LetterList(last), shape, 1);
    const PointI c = ToFontUnits(centre, m_scale), p = ToFontUnits(radiusPoint, m_scale);
    // Subtracting the point from the centre and adding half a turn gives the direction from centre
    // to point on a scale of 0 to 360 degrees, growing clockwise because y runs downwards.
    const double base = std::atan2(double(c.y) - p.y, double(c.x) - p.x) / kDegree + kHalfTurnDegrees;
    double best = base;
    for (const PointI& q : shape) {
        double a = std::atan2(double(c.y) - q.y, double(c.x) - q.x) / kDegree + kHalfTurnDegrees;
        if (clockwise) {
            // Unwraps angles that pass the zero direction. With the base at 350, a point at 20
            // counts as 380, so the sweep is -30 and the caller turns the text by -15.
            if (a < base)
                a += kTurnDegrees;
            best = std::max(best, a);
        } else {
            if (a > base)
                a -= kTurnDegrees;
            best = std::min(best, a);
        }
    }
    return base - best;
}

// Turns a range of letters about a centre given in design units; positive degrees turn clockwise.
// The range is cut to the letters that exist.
void CLetterLib::RotateAllLetters(PointI centre, double degrees, int first, int count)
{
    const double sn = std::sin(degrees * kDegree), cs = std::cos(degrees * kDegree);
    const PointI c = ToFontUnits(centre, m_scale);
    for (int i = std::max(first, 0); i < first + count && i < m_letterCount; ++i) {
        std::vector<PointI> points;
        GetAllPoints(LetterList(i), points, 0);
        // Each point is replaced in place, so the list goes back to the letter with its number and
        // order of points unchanged.
        for (PointI& q : points) {
            const double dx = double(q.x) - c.x, dy = double(q.y) - c.y;
            q = PointI{c.x + RoundHalfAwayFromZero(cs * dx - sn * dy), c.y + RoundHalfAwayFromZero(sn * dx + cs * dy)};
        }
        SetAllPoints(LetterList(i), points, 0);
    }
}

// Does the same turn for one point, with the sine and cosine supplied by the caller. The centre
// must be in the point's own units, since nothing is converted here.
void CLetterLib::RotatePoint(PointI& point, const PointI& centre, const double& sine, const double& cosine)
{
    const double dx = double(point.x) - centre.x, dy = double(point.y) - centre.y;
    point = PointI{centre.x + RoundHalfAwayFromZero(cosine * dx - sine * dy),
                   centre.y + RoundHalfAwayFromZero(cosine * dy + sine * dx)};
}

// Sets the letters along the arc starting at the radius point, then turns them back by half their
// sweep to centre them there. In the two-arc style the first line goes on the upper arc and the
// rest on the lower, each centred separately.
void CLetterLib::HandleCircleShape(const LetterParameters* params, QorSoftware::optional<PointI>& origin,
                                   const std::shared_ptr<ICircleTracker>& tracker)
{
    if (!tracker || m_letterCount <= 0)
        return;
    const uint8_t style = tracker->GetCircleStyle();
    // The first line end is the index just past the first line's last letter. With 12 letters and
    // a line end of 5, five go up and seven go down; without a line end the split is 0 and all go
    // on the lower arc.
    const int split = m_lineCount > 0 && !m_lineEnds.empty() ? m_lineEnds[0] : 0;
    const PointI centre = Rounded(tracker->GetCentrePoint());
    const double toFont = 1 / m_scale;
    if (style != kCircleTwoArcs) {
        const bool clockwise = style == kCircleClockwise;
        const PointI r1 = Rounded(tracker->GetRadiusPoint1());
        CCircleCurve curve(centre, r1, toFont, clockwise, false);
        HandleGenericCurveShape(params, curve, 0, origin, 0, -1, !clockwise);
        const double a = clockwise ? GetLargestAngleClockwise(centre, r1, 0, m_letterCount)
                                   : GetLargestAngleAntiClockwise(centre, r1, 0, m_letterCount);
        // The sweep can only be measured once the letters stand on the curve, so the turn has to
        // come after the curve step.
        RotateAllLetters(centre, a * 0.5, 0, m_letterCount);
        return;
    }
    const int firstCount = std::min(m_letterCount, split);
    const PointI r1 = Rounded(tracker->GetRadiusPoint1());
    CCircleCurve upper(centre, r1, toFont, true, false);
    HandleGenericCurveShape(params, upper, 0, origin, 0, firstCount, false);
    if (firstCount > 0)
        RotateAllLetters(centre, GetLargestAngleClockwise(centre, r1, 0, firstCount) * 0.5, 0, firstCount);
    const int secondCount = std::max(0, m_letterCount - split);
    const PointI r2 = Rounded(tracker->GetRadiusPoint2());
    CCircleCurve lower(centre, r2, toFont, false, false);
    // The lower arc gets its own origin, so that the one from the upper arc is not overwritten.
    QorSoftware::optional<PointI> unused;
    HandleGenericCurveShape(params, lower, 0, unused, split, secondCount, true);
    if (secondCount > 0)
        RotateAllLetters(centre, GetLargestAngleAntiClockwise(centre, r2, split, secondCount) * 0.5, split, secondCount);
}

void CLetterLib::HandleWavyLineShape(const LetterParameters* params, QorSoftware::optional<PointI>& origin,
                                     const std::shared_ptr<IWavyLineTracker>& tracker)
{
    if (!tracker || m_letterCount <= 0)
        return;
    // The first call, with no buffer, asks for the number of points; the second fills the list. A
    // negative count is treated as none.
    const int n = tracker->GetSplineControlPoints(nullptr);
    std::vector<PointI> points(std::size_t(std::max(n, 0)));
    if (n > 0)
        tracker->GetSplineControlPoints(points.data());
    for (PointI& p : points)
        p = ToFontUnits(p, m_scale);
    CCardinalSplineCurve curve(kWavySplits, kWavyTension, false);
    // The curve only borrows the points, so the vector must neither be resized nor go out of scope
    // before the letters are placed.
    curve.spline.controlPoints = points.data();
    curve.spline.controlPointCount = int32_t(points.size());
    curve.stepped = tracker->IsSteppedTracker();
    // Without a stepped tracker the step direction stays horizontal.
    curve.stepX = 1.0;
    curve.stepY = 0.0;
    if (curve.stepped)
        tracker->GetStepVector(&curve.stepX, &curve.stepY);
    const int start = RoundHalfAwayFromZero(tracker->GetStartIndex() / m_scale);
    HandleGenericCurveShape(params, curve, start, origin, 0, -1, false);
}

// Lays out the letters if asked, shapes them, stitches them and finally moves the stitches to the
// origin. With formLetters false it works on the letters the engine already holds. The origin is a
// copy, so changes made by the shape handlers do not reach the caller.
bool CLetterLib::CreateLettersToShape(const LetterParameters* params, QorSoftware::optional<PointI> origin,
                                      bool formLetters, QorSoftware::Qh4::IEmbSubDesign& design,
                                      const ShapeListObjects::CShapeList& templateList, ReplacementColours colours)
{
    if (!params)
        return false;
    if (formLetters && !CreateLettersCommon(params))
        return false;
    const std::shared_ptr<IBaseTracker>& tracker = params->tracker;
    // A tracker of the wrong kind makes the cast give null; the straight, bridge, slope, circle
    // and wavy handlers then return at once and the letters are stitched as laid out.
    switch (params->shapeKind) {
    case kShapeStraightLine:
    case kShapeVerticalColumn:
        GetRectLetterStartPoint(origin, std::dynamic_pointer_cast<IEnvelopeTracker>(tracker));
        break;
    case kShapeBridge:
        HandleBridgeLetterShape(origin, std::dynamic_pointer_cast<IEnvelopeTracker>(tracker));
        break;
    case kShapeCircle:
        HandleCircleShape(params, origin, std::dynamic_pointer_cast<ICircleTracker>(tracker));
        break;
    case kShapeSideSlope:
        HandleSideSlopeLetterShape(origin, std::dynamic_pointer_cast<ISideSlopeTracker>(tracker));
        break;
    case kShapeWavyLine:
        HandleWavyLineShape(params, origin, std::dynamic_pointer_cast<IWavyLineTracker>(tracker));
        break;
    case kShapeBlock:
        HandleBlockLetterShape(std::dynamic_pointer_cast<IBlockTracker>(tracker));
        break;
    default:
        // An unknown shape is refused before stitching, so the design keeps its old contents.
        return false;
    }
    CreateFontStitches(params, design, templateList, colours);
    // Block and circle letters stay where their shaping put them; only the other shapes are moved
    // to the origin.
    if (params->shapeKind == kShapeBlock || params->shapeKind == kShapeCircle)
        return true;
    if (!origin || m_letterCount <= 0)
        return true;
    // Read again after the bending, because the stitches were made from the bent points. With an
    // origin x of 500, a first point x of 120 and scale 2, the design moves by 500 - 240 = 260.
    const PointI fp = FirstPointOf(LetterList(0));
    if (QorSoftware::Qh4::StitchAlgorithms::FirstStitch(design))
        Translate(design, origin->x - RoundHalfAwayFromZero(fp.x * m_scale), origin->y - RoundHalfAwayFromZero(fp.y * m_scale));
    return true;
}

} // namespace LetterLib

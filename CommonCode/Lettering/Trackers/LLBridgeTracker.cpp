/*
 * Keeps an envelope as a top and a bottom line of up to six control points each, and derives from
 * them pixel lines, a drawing outline, hit tests and a stored record. SetBridgeStyle chooses the
 * layout and InitializeTrackerBounds places the points for it; drawing and hit tests then read
 * just the first PointsInUse() entries of both arrays. The points are in tracker coordinates with
 * y growing downwards, and GetTransform takes them to design coordinates. GetTopBtmPoints scales
 * and rounds the points, runs them through BuildLine and hands out arrays that must come back
 * through Free.
 */
#include "Lettering/Trackers/LLBridgeTracker.h"

#include "Fundamentals/BaseArchiver.h"
#include "Maths/CurveToPixels.h"
#include "Maths/PixelLines.h"
#include "Maths/PolygonMeasures.h"

#include <algorithm>
#include <cmath>

namespace LetterLib {

namespace {

// Keeps the first pixel and then each pixel right of the last kept one.
std::vector<PointI> FilterIncreasingX(const std::vector<PointI>& line)
{
    // The result has at most one pixel per column, with x strictly rising: x values 3, 3, 4, 2, 5
    // become 3, 4, 5. A line that runs from right to left keeps its first pixel alone.
    std::vector<PointI> kept;
    for (const PointI& p : line)
        if (kept.empty() || p.x > kept.back().x)
            kept.push_back(p);
    return kept;
}

std::vector<PointI> GetAllPointsOnCurve(const PointI* points, int n)
{
    std::vector<PointI> line;
    QorSoftware::Maths::CardinalCurveToPixelLine(line, points, n, true);
    return FilterIncreasingX(line);
}

void AppendLine(std::vector<PointI>& line, PointI a, PointI b)
{
    // The old size is read before the resize, so the new pixels land behind the ones already
    // there. data() is taken after it, since resizing may move the storage.
    const size_t at = line.size();
    line.resize(at + size_t(QorSoftware::Maths::GetPointsInLineCount(a, b)));
    QorSoftware::Maths::GetPointsInLine(a, b, line.data() + at);
}

std::vector<PointI> GetAllPointsOnLine(PointI a, PointI b)
{
    std::vector<PointI> line;
    AppendLine(line, a, b);
    return FilterIncreasingX(line);
}

std::vector<PointI> GetAllPointsOnTwoLines(const PointI* p)
{
    std::vector<PointI> line;
    AppendLine(line, p[0], p[1]);
    // The joint p[1] belongs to both segments; if its pixel appears twice, the filter drops the
    // repeat because its x does not rise.
    AppendLine(line, p[1], p[2]);
    return FilterIncreasingX(line);
}

// The caller owns the array, which is allocated with new[] and so has to be released with
// delete[], as Free does.
PointI* ToArray(const std::vector<PointI>& line)
{
    auto* out = new PointI[line.size()];
    std::copy(line.begin(), line.end(), out);
    return out;
}

enum class LineKind { Curve, TwoLines, Straight };

// The two kind functions differ in styles 2 to 5: 2 and 3 have a straight top, 4 and 5 a straight
// bottom, and the opposite line is curved. These choices must agree with the corner flags in
// GetTrackerPoints and the flat middles kept by the correction methods.
LineKind TopKind(uint8_t style)
{
    if (style == 1)
        return LineKind::TwoLines;
    if (style == 2 || style == 3 || style == 9 || style == 10)
        return LineKind::Straight;
    return LineKind::Curve;
}

LineKind BottomKind(uint8_t style)
{
    if (style == 1)
        return LineKind::TwoLines;
    if (style == 4 || style == 5 || style == 9 || style == 10)
        return LineKind::Straight;
    return LineKind::Curve;
}

// TwoLines reads exactly three points, so it suits style 1 only. Straight joins the first and last
// point and ignores a middle one, which lets it serve both the three-point styles and the
// two-point styles 9 and 10.
std::vector<PointI> BuildLine(LineKind kind, const std::vector<PointI>& p)
{
    switch (kind) {
    case LineKind::TwoLines:
        return GetAllPointsOnTwoLines(p.data());
    case LineKind::Straight:
        return GetAllPointsOnLine(p.front(), p.back());
    case LineKind::Curve:
        break;
    }
    return GetAllPointsOnCurve(p.data(), int(p.size()));
}

} // namespace

// Also gives the index of the right-hand corner, which is this count minus one. Styles 9 and 10
// use two points, and so does a style above kLastStyle, so callers that need a known style test
// for it themselves.
size_t LLBridgeTracker::PointsInUse() const
{
    if (bridgeStyle <= 7)
        return 3;
    if (bridgeStyle == 8)
        return 6;
    if (bridgeStyle == 11)
        return 4;
    return 2;
}

// The first call always lays out the points. Later calls keep the user's shape where old and new
// style share a layout: between 0 and 1, between 9 and 10, and when 8 or 11 is set again. Any
// other change, and setting one of 2 to 7 again, rebuilds the points from originalBounds.
void LLBridgeTracker::SetBridgeStyle(uint8_t s)
{
    // Has to be true before InitializeTrackerBounds runs, or that call would leave the old points
    // in place. The branches that keep the shape clear it, so later bounds changes keep the shape
    // too.
    reinitHandles = true;
    if (!styleSet) {
        bridgeStyle = s;
        styleSet = true;
        InitializeTrackerBounds(originalBounds);
        return;
    }
    const uint8_t o = bridgeStyle;
    if (o <= 1 && s <= 1) {
        reinitHandles = false;
        bridgeStyle = s;
    } else if ((o == 9 || o == 10) && (s == 9 || s == 10)) {
        if (o != s) {
            // Swapping the ends' heights mirrors the slant. For bounds from 0 to 100 style 9 has
            // top heights 25 and -25; the swap gives -25 and 25, just what style 10 starts with.
            std::swap(topPoints[0].y, topPoints[1].y);
            std::swap(bottomPoints[0].y, bottomPoints[1].y);
        }
        reinitHandles = false;
        bridgeStyle = s;
    } else if (o == s && (o == 8 || o == 11)) {
        reinitHandles = false;
    } else {
        bridgeStyle = s;
        InitializeTrackerBounds(originalBounds);
    }
}

void LLBridgeTracker::InitializeTrackerBounds(RectI r)
{
    LLBaseTracker::InitializeTrackerBounds(r);
    rotateHandlesHidden = false;
    if (reinitHandles) {
        // Entries past PointsInUse() stay at the origin, where BoxOfAllPoints still counts them.
        topPoints.fill(PointF{});
        bottomPoints.fill(PointF{});
        auto& t = topPoints;
        auto& b = bottomPoints;
        const float l = float(r.left), top = float(r.top), R = float(r.right), B = float(r.bottom);
        // A quarter of the height is the unit for all bends and slants. With top 0 and bottom 100,
        // q is 25 and cy is 50, so cy - 3 * q is -25, above the box, and cy + 3 * q is 125, below
        // it.
        const float q = (B - top) / 4;
        const float cx = float((r.left + r.right) / 2), cy = float((r.top + r.bottom) / 2);
        if (bridgeStyle <= 7) {
            t[0] = {l, top};
            t[2] = {R, top};
            b[0] = {l, B};
            b[2] = {R, B};
            // The middle points' y, top first, by style.
            const float middles[8][2] = {{cy - q, cy + q},     {cy - 3 * q, cy + 3 * q}, {top, cy + 3 * q},
                                         {top, cy + q},        {cy - 3 * q, B},          {cy - q, B},
                                         {cy - 3 * q, cy + q}, {cy - q, cy + 3 * q}};
            t[1] = {cx, middles[bridgeStyle][0]};
            b[1] = {cx, middles[bridgeStyle][1]};
        } else if (bridgeStyle == 8) {
            const float s = (R - l) / 5;
            t[0] = {l, top};
            t[5] = {R, top};
            b[0] = {l, B};
            b[5] = {R, B};
            for (int k = 1; k <= 4; ++k) {
                // Odd points go up and even ones down, by the same amount on both lines, so the
                // waves run parallel. With top 0 and q 25 the inner top heights are -25, 25, -25,
                // 25.
                const float sign = k % 2 == 1 ? -1.0f : 1.0f;
                t[k] = {l + float(k) * s, top + sign * q};
                b[k] = {l + float(k) * s, B + sign * q};
            }
        } else if (bridgeStyle == 9) {
            t[0] = {l, top + q};
            t[1] = {R, top - q};
            b[0] = {l, B - q};
            b[1] = {R, B + q};
        } else if (bridgeStyle == 10) {
            t[0] = {l, top - q};
            t[1] = {R, top + q};
            b[0] = {l, B + q};
            b[1] = {R, B - q};
        } else if (bridgeStyle == 11) {
            const float s = (R - l) / 3;
            t[0] = {l, top};
            // Unlike style 8, the two lines mirror each other: where the top dips by q the bottom
            // rises by q, so the band is narrow at the first inner point and wide at the second.
            t[1] = {l + s, top + q};
            t[2] = {l + 2 * s, top - q};
            t[3] = {R, top};
            b[0] = {l, B};
            b[1] = {l + s, B - q};
            b[2] = {l + 2 * s, B + q};
            b[3] = {R, B};
        }
    }
    UpdateScale();
    ResetRotationPoint();
}

void LLBridgeTracker::GetTopBtmPoints(PointI** top, PointI** bottom, size_t* count, double d)
{
    *count = 0;
    if (bridgeStyle > kLastStyle) {
        *top = nullptr;
        *bottom = nullptr;
        return;
    }
    const size_t n = PointsInUse();
    std::vector<PointI> t(n), b(n);
    for (size_t i = 0; i < n; ++i) {
        // The division comes before the rounding, so the pixel lines are built from points already
        // at the target scale.
        t[i] = RoundTrackerPoint(PointF{float(topPoints[i].x / d), float(topPoints[i].y / d)});
        b[i] = RoundTrackerPoint(PointF{float(bottomPoints[i].x / d), float(bottomPoints[i].y / d)});
    }
    // The pixel lines' lengths grow with the span, which the divisor may take to the
    // whole int range.
    if (!WithinEnvelopeSpan(t) || !WithinEnvelopeSpan(b)) {
        *top = nullptr;
        *bottom = nullptr;
        return;
    }
    // The two lines can differ in length, so count is the shorter one and an index below it is
    // valid in both arrays.
    const std::vector<PointI> topLine = BuildLine(TopKind(bridgeStyle), t);
    const std::vector<PointI> bottomLine = BuildLine(BottomKind(bridgeStyle), b);
    *top = ToArray(topLine);
    *bottom = ToArray(bottomLine);
    *count = std::min(topLine.size(), bottomLine.size());
}

void LLBridgeTracker::Free(PointI* points) { delete[] points; }

std::optional<PointF> LLBridgeTracker::RotateHandleInTracker() const
{
    if (bridgeStyle > kLastStyle)
        return std::nullopt;
    const size_t last = PointsInUse() - 1;
    // Halfway down the right-hand edge, taking x from the top corner because the corner drags keep
    // both right corners at the same x.
    return PointF{topPoints[last].x, (topPoints[last].y + bottomPoints[last].y) / 2};
}

void LLBridgeTracker::GetTrackerPoints(std::vector<PointI>& pts, std::vector<int>& kinds, PointI& handle)
{
    pts.clear();
    kinds.clear();
    const auto h = RotateHandleInTracker();
    if (!h)
        return;
    const AffineTransform m = GetTransform();
    const size_t n = PointsInUse();
    for (size_t i = 0; i < n; ++i) {
        pts.push_back(TruncatedTrackerPoint(m.Apply(topPoints[i])));
        kinds.push_back(i == 0 || i == n - 1 ? 1 : 0);
    }
    // The bottom line is added from right to left, so the points go round the envelope as one
    // closed outline. The test-then-decrement form lets the unsigned index reach 0 without
    // wrapping.
    for (size_t i = n; i-- > 0;) {
        pts.push_back(TruncatedTrackerPoint(m.Apply(bottomPoints[i])));
        kinds.push_back(i == 0 || i == n - 1 ? 1 : 0);
    }
    if (bridgeStyle <= 7) {
        // With three points per line, index 1 is the top middle and index 4 the bottom middle,
        // after b[2] at 3. The middle counts as a corner where its line is bent or straight.
        if (bridgeStyle >= 1 && bridgeStyle <= 3)
            kinds[1] = 1;
        if (bridgeStyle == 1 || bridgeStyle == 4 || bridgeStyle == 5)
            kinds[4] = 1;
    }
    handle = TruncatedTrackerPoint(m.Apply(*h));
}

// Handles are tried before the body, and the first match wins, so the order of the list decides
// between overlapping handles. An unknown style yields an empty outline and therefore Outside.
LLAnchor LLBridgeTracker::GetTrackerControlPoint(PointI m, float zoom, bool handles)
{
    const AffineTransform t = GetTransform();
    const auto& tp = topPoints;
    const auto& bp = bottomPoints;
    if (handles && bridgeStyle <= kLastStyle) {
        std::vector<std::pair<PointF, uint32_t>> order;
        if (bridgeStyle <= 7) {
            order.push_back({bp[2], BottomRight});
            // The middle of a straight line gets no handle, since the correction methods would put
            // it back level with the corners.
            if (bridgeStyle != 4 && bridgeStyle != 5)
                order.push_back({bp[1], BottomCentre});
            order.push_back({bp[0], BottomLeft});
            order.push_back({tp[0], TopLeft});
            if (bridgeStyle != 2 && bridgeStyle != 3)
                order.push_back({tp[1], TopCentre});
            order.push_back({tp[2], TopRight});
        } else if (bridgeStyle == 9 || bridgeStyle == 10) {
            order = {{bp[1], BottomRight}, {bp[0], BottomLeft}, {tp[1], TopRight}, {tp[0], TopLeft}};
        } else {
            const uint32_t topBase = bridgeStyle == 8 ? WaveTop0 : CurveTop0;
            const uint32_t bottomBase = bridgeStyle == 8 ? WaveBottom0 : CurveBottom0;
            for (uint32_t i = 0; i < PointsInUse(); ++i) {
                // Anchor values are the base plus the point index, so each group of anchors has to
                // stay consecutive; GetHitPoint and MoveHandle subtract the same base.
                order.push_back({bp[i], bottomBase + i});
                order.push_back({tp[i], topBase + i});
            }
        }
        if (!rotateHandlesHidden) {
            order.push_back({*RotateHandleInTracker(), RotateHandle});
        }
        for (const auto& [p, anchor] : order)
            if (IsInHandleBox(t.Apply(p), m, zoom))
                return LLAnchor(anchor);
        // The rotation point is already in design coordinates.
        if (!rotateHandlesHidden && IsInHandleBox(rotationPoint, m, zoom))
            return LLAnchor(RotationPoint);
    }
    std::vector<PointI> outline;
    std::vector<int> kinds;
    PointI handle;
    GetTrackerPoints(outline, kinds, handle);
    if (!outline.empty() && QorSoftware::Maths::CheckPointInPolygon(outline.data(), int(outline.size()), m))
        return LLAnchor(Inside);
    return LLAnchor(Outside);
}

// Left and top come from the top line, right and bottom from the bottom line. This relies on
// paired points sharing their x and on the top line lying above the bottom one. The rectangle is
// in tracker coordinates, without the transform.
RectF LLBridgeTracker::GetTrackerRect()
{
    const size_t n = PointsInUse();
    float left = topPoints[0].x, top = topPoints[0].y, right = bottomPoints[0].x, bottom = bottomPoints[0].y;
    for (size_t i = 1; i < n; ++i) {
        left = std::min(left, topPoints[i].x);
        top = std::min(top, topPoints[i].y);
        right = std::max(right, bottomPoints[i].x);
        bottom = std::max(bottom, bottomPoints[i].y);
    }
    return RectF{left, top, right - left, bottom - top};
}

// The result is rounded but not transformed. An anchor that the current style does not have gives
// the point (0, 0).
PointI LLBridgeTracker::GetHitPoint(LLAnchor anchor)
{
    const uint32_t a = anchor.Value();
    const auto& t = topPoints;
    const auto& b = bottomPoints;
    if (bridgeStyle <= 7 || bridgeStyle == 9 || bridgeStyle == 10) {
        const size_t last = bridgeStyle <= 7 ? 2 : 1;
        switch (a) {
        case TopLeft:
            return RoundTrackerPoint(t[0]);
        case TopRight:
            return RoundTrackerPoint(t[last]);
        case BottomRight:
            return RoundTrackerPoint(b[last]);
        case BottomLeft:
            return RoundTrackerPoint(b[0]);
        case BottomCentre:
            return bridgeStyle <= 7 ? RoundTrackerPoint(b[1]) : PointI{};
        case TopCentre:
            return bridgeStyle <= 7 ? RoundTrackerPoint(t[1]) : PointI{};
        default:
            return PointI{};
        }
    }
    if (bridgeStyle == 11) {
        if (a >= CurveTop0 && a <= CurveTop3)
            return RoundTrackerPoint(t[a - CurveTop0]);
        if (a >= CurveBottom0 && a <= CurveBottom3)
            return RoundTrackerPoint(b[a - CurveBottom0]);
    } else if (bridgeStyle == 8) {
        if (a >= WaveTop0 && a <= WaveTop5)
            return RoundTrackerPoint(t[a - WaveTop0]);
        if (a >= WaveBottom0 && a <= WaveBottom5)
            return RoundTrackerPoint(b[a - WaveBottom0]);
    }
    return PointI{};
}

bool LLBridgeTracker::Serialize(QorSoftware::CBaseArchiver& ar)
{
    uint16_t version = kTrackerVersion;
    if (!SerializeBaseAndVersion(ar, version))
        return false;
    if (ar.IsStoring()) {
        ar << bridgeStyle;
        // All six entries of each line are written, used or not, so the record has the same layout
        // for each style and reading must follow the same order.
        for (const auto* line : {&topPoints, &bottomPoints})
            for (const PointF& p : *line)
                ar << p.x << p.y;
        return true;
    }
    if (version == kTrackerVersion) {
        if (!ReadField(ar, bridgeStyle))
            return false;
        for (auto* line : {&topPoints, &bottomPoints})
            for (PointF& p : *line)
                if (!ReadPoint(ar, p))
                    return false;
    }
    // Keeps a later InitializeTrackerBounds from replacing the loaded points with a fresh layout.
    reinitHandles = false;
    ResetRotationPoint();
    return true;
}

} // namespace LetterLib

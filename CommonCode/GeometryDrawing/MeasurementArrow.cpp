/*
 * Draws a measuring arrow and, if asked, a text box beside its end point. The arrow is built along
 * the x axis from the origin, and a transform turns and moves it onto the two points. The box is
 * placed in the caller's own coordinates after that transform has been undone. Both divide their
 * sizes by the scale, so they keep their screen size at any zoom.
 */
#include "GeometryDrawing/MeasurementArrow.h"

#include "Fundamentals/TextConversions.h"
#include "Platform/AppKit/Theme.h"

#include <cmath>

namespace QorSoftware::EmbroideryEditing {

using namespace QorPlatform::Graphics;

namespace {

// Adds a closed triangle with its tip at the given point. The sign of back decides which way it
// points: a positive value puts the base to the right of the tip.
void AppendHead(BezierPath& path, PointD tip, double back, double half)
{
    path.MoveToPoint(tip);
    path.LineToPoint({tip.x + back, tip.y - half});
    path.LineToPoint({tip.x + back, tip.y + half});
    path.LineToPoint(tip);
    path.ClosePath();
}

} // namespace

void QORMeasurementArrow::DrawArrow(GraphicsContext& context, PointD from, PointD to, float scale) const
{
    const float dx = float(from.x - to.x), dy = float(from.y - to.y);
    const double length = std::hypot(dx, dy);
    // Points less than about 0.1 apart count as one, and the arrow then lies level instead of
    // taking its direction from a tiny difference.
    const double angle = dx * dx + dy * dy < 0.01f ? 0.0 : std::atan2(dy, dx);
    // A scale that is zero, negative or not a number counts as 1, which avoids dividing by it.
    const double s = scale > 0 ? scale : 1.0;
    context.SaveState();
    // The origin lands on the end point and (length, 0) on the start. From (30, 40) to (0, 0) the
    // length is 50, and (50, 0) is turned onto (30, 40).
    context.ConcatTransform(AffineMatrix::Rotation(angle).Then(AffineMatrix::Translation(to.x, to.y)));
    // Each step adds to the one path, as the shaft is drawn twice over.
    BezierPath path;
    // The grey line is three units wide and the dark one over it one unit, which leaves a unit of
    // grey on each side. Both stop 10 units short of the ends, where the bases of the heads lie.
    path.SetLineWidth(3 / s);
    path.MoveToPoint({10 / s, 0});
    path.LineToPoint({length - 10 / s, 0});
    context.Stroke(path, kGrey);
    path.SetLineWidth(1 / s);
    path.MoveToPoint({10 / s, 0});
    path.LineToPoint({length - 10 / s, 0});
    context.Stroke(path, kDark);
    AppendHead(path, {0, 0}, 10 / s, 7 / s);
    context.Fill(path, kDark);
    // Negating both sizes turns the head by half a turn, so it points outwards at the far end.
    AppendHead(path, {length, 0}, -10 / s, -7 / s);
    context.Fill(path, kDark);
    AppendHead(path, {0, 0}, 10 / s, 7 / s);
    AppendHead(path, {length, 0}, -10 / s, -7 / s);
    context.Stroke(path, kGrey);
    context.RestoreState();
}

void QORMeasurementArrow::DrawArrow(GraphicsContext& context, PointD from, PointD to, float scale,
                                    const std::wstring& tooltip) const
{
    DrawArrow(context, from, to, scale);
    DrawTooltipInQuadrant(context, OppositeQuadrant(to, from), to, tooltip, scale);
}

int QORMeasurementArrow::OppositeQuadrant(PointD first, PointD second)
{
    const float dx = float(second.x - first.x), dy = float(second.y - first.y);
    // A dx of zero falls through to the left side, so two equal points give 1. A step of (5, -1)
    // gives 3.
    if (dx > 0)
        return dy < 0 ? 3 : 0;
    return dy < 0 ? 2 : 1;
}

QORMeasurementArrow::Shadow QORMeasurementArrow::TipShadowForDrawScale(float /*scale*/) { return Shadow{}; }

void QORMeasurementArrow::DrawTooltipInQuadrant(GraphicsContext& context, int quadrant, PointD at,
                                                const std::wstring& text, float scale) const
{
    TooltipBoxInQuadrant(context, quadrant, at, text, scale, true);
}

RectF QORMeasurementArrow::TooltipBoxInQuadrant(GraphicsContext& context, int /*quadrant*/, PointD at,
                                                const std::wstring& text, float scale, bool actuallyDraw) const
{
    const double s = scale > 0 && std::isfinite(scale) ? scale : 1.0;
    TextRun run;
    run.text = Utf16ToUtf8(text);
    run.family = QorPlatform::AppKit::Theme::kFontFamily;
    run.size = QorPlatform::AppKit::Theme::kSmallFontSize / s;
    run.colour = Rgba{0, 0, 0, 1};
    const std::vector<TextRun> runs{run};
    // The typographic size of the one line, so the text drawn in it does not wrap.
    const SizeF size = context.MeasureText(runs, 0);
    // The text was measured at a font size already divided by the scale, so only the inset and
    // offsets still need it. At scale 2 and point (0, 0) the box starts at (10, -15) with an inset
    // of 1.5.
    const double inset = 3 / s;
    const RectF box{at.x + 20 / s, at.y - 30 / s, size.width + 2 * inset, size.height + 2 * inset};
    if (!actuallyDraw)
        return box;
    context.SaveState();
    const Shadow shadow = TipShadowForDrawScale(scale);
    context.SetShadow(shadow.offsetX, shadow.offsetY, shadow.blurRadius, shadow.colour);
    context.Fill(BezierPath::WithRect(box.x, box.y, box.width, box.height), ToolTipColor());
    // Cleared before the text is drawn, so that only the box casts a shadow.
    context.ClearShadow();
    context.DrawText(runs, RectF{box.x + inset, box.y + inset, size.width, size.height});
    context.RestoreState();
    return box;
}

} // namespace QorSoftware::EmbroideryEditing

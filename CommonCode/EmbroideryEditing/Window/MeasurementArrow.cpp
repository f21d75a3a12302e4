/*
 * Draws a measuring arrow and, on request, a text box beside its end point. The arrow is laid out
 * flat along the x axis and a transform turns it into place, so its shaft and heads need no
 * trigonometry of their own. The box is drawn afterwards in the caller's unrotated coordinates,
 * which keeps the text level. Both parts save and restore the context's state around their
 * changes.
 */
#include "EmbroideryEditing/Window/MeasurementArrow.h"

#include "Fundamentals/TextConversions.h"

#include <cmath>

namespace QorSoftware::EmbroideryEditing {

using namespace QorPlatform::Graphics;

namespace {

// Small-control text size of the platform's look, in screen units.
constexpr double kTooltipFontSize = 11.0;

// Appends a triangle without drawing it. The sign of back picks the direction: positive puts the
// base to the right of the tip, negative to the left.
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
    // The difference runs from the end point to the start, so local x = 0 is the end point and x =
    // length the start. From (30, 40) to (0, 0) gives length 50 and an angle of about 53 degrees.
    const float dx = float(from.x - to.x), dy = float(from.y - to.y);
    const double length = std::hypot(dx, dy);
    // Points less than 0.1 apart have no useful direction and are drawn unrotated.
    const double angle = dx * dx + dy * dy < 0.01f ? 0.0 : std::atan2(dy, dx);
    const double s = scale > 0 ? scale : 1.0;
    context.SaveState();
    context.ConcatTransform(AffineMatrix::Rotation(angle).Then(AffineMatrix::Translation(to.x, to.y)));
    // Each step adds to the one path, as the shaft is drawn twice over.
    BezierPath path;
    // The shaft stops 10 screen units short of both tips, where the heads' bases lie. At scale 2
    // and length 50 it runs from 5 to 45.
    path.SetLineWidth(3 / s);
    path.MoveToPoint({10 / s, 0});
    path.LineToPoint({length - 10 / s, 0});
    context.Stroke(path, kGrey);
    path.SetLineWidth(1 / s);
    path.MoveToPoint({10 / s, 0});
    path.LineToPoint({length - 10 / s, 0});
    context.Stroke(path, kDark);
    AppendHead(path, {0, 0}, 10 / s, 7 / s);
    AppendHead(path, {length, 0}, -10 / s, 7 / s);
    // The path still holds the shaft lines, but they enclose no area, so the fill shows only in
    // the heads.
    context.Fill(path, kDark);
    AppendHead(path, {0, 0}, 10 / s, 7 / s);
    AppendHead(path, {length, 0}, -10 / s, 7 / s);
    context.Stroke(path, kGrey);
    context.RestoreState();
}

void QORMeasurementArrow::DrawArrow(GraphicsContext& context, PointD from, PointD to, float scale,
                                    const std::wstring& tooltip) const
{
    DrawArrow(context, from, to, scale);
    DrawTooltip(context, to, tooltip, scale);
}

void QORMeasurementArrow::DrawTooltip(GraphicsContext& context, PointD at, const std::wstring& text,
                                      float scale) const
{
    const double s = scale > 0 ? scale : 1.0;
    TextRun run;
    run.text = Utf16ToUtf8(text);
    run.size = kTooltipFontSize / s;
    run.colour = Rgba{0, 0, 0, 1};
    const std::vector<TextRun> runs{run};
    const SizeF size = context.MeasureTextInk(runs);
    const double inset = 3 / s;
    // At scale 2 a point (100, 100) puts the box at (110, 85) with an inset of 1.5.
    const RectF box{at.x + 20 / s, at.y - 30 / s, size.width + 2 * inset, size.height + 2 * inset};
    context.SaveState();
    context.SetShadow(2, -2, 4, Color{1.0 / 3.0, 1.0 / 3.0, 1.0 / 3.0, 1.0});
    context.Fill(BezierPath::WithRect(box.x, box.y, box.width, box.height), kTooltip);
    // Cleared before the text, or the letters would cast a shadow too.
    context.ClearShadow();
    context.DrawText(runs, RectF{box.x + inset, box.y + inset, size.width, size.height});
    context.RestoreState();
}

} // namespace QorSoftware::EmbroideryEditing

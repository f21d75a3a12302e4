#include "Platform/AppKit/Theme.h"

#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/Graphics/Image.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace QorPlatform::AppKit::Theme {

using Graphics::BezierPath;
using Graphics::RectF;

namespace {
constexpr double kDisabledAlpha = 0.45;

RectF F(Rect r) { return RectF{r.origin.x, r.origin.y, r.size.width, r.size.height}; }

Graphics::TextRun Run(const std::string& text, const TextStyle& style, const Color& colour)
{
    Graphics::TextRun run;
    run.text = text;
    run.family = style.family;
    run.size = style.size;
    run.bold = style.bold;
    run.italic = style.italic;
    run.colour = Graphics::Rgba{colour.red, colour.green, colour.blue, colour.alpha};
    return run;
}

Color Dim(Color c, bool disabled)
{
    if (disabled)
        c.alpha *= kDisabledAlpha;
    return c;
}

// Measuring needs a context; one over a single pixel serves every call (main thread only).
GraphicsContext& MeasuringContext()
{
    static uint32_t pixel = 0;
    static std::shared_ptr<GraphicsContext> ctx = GraphicsContext::WithPixels(&pixel, 1, 1, 1);
    return *ctx;
}
} // namespace

Color TextColour(const State& s) { return Dim(Color{0.1, 0.1, 0.1, 1}, s.disabled); }
Color WindowBackground() { return Color{0.93, 0.93, 0.93, 1}; }
Color Accent() { return Color{0.16, 0.45, 0.85, 1}; }
Color FieldBackground() { return Color{1, 1, 1, 1}; }
Color SelectionBackground(bool active) { return active ? Color{0.7, 0.82, 0.98, 1} : Color{0.85, 0.85, 0.85, 1}; }
Color Border() { return Color{0.6, 0.6, 0.6, 1}; }

void DrawBezel(GraphicsContext& ctx, Rect r, const State& s, bool on)
{
    const double inset = kBorderWidth / 2;
    auto path = BezierPath::WithRoundedRect(r.origin.x + inset, r.origin.y + inset, r.size.width - 2 * inset,
                                            r.size.height - 2 * inset, kCornerRadius, kCornerRadius);
    Color fill = on ? Accent() : Color{1, 1, 1, 1};
    if (s.pressed)
        fill = on ? Color{0.1, 0.33, 0.68, 1} : Color{0.8, 0.8, 0.8, 1};
    ctx.Fill(path, Dim(fill, s.disabled));
    path.SetLineWidth(kBorderWidth);
    ctx.Stroke(path, Dim(Border(), s.disabled));
}

void DrawFocusRing(GraphicsContext& ctx, Rect r, double radius)
{
    const double half = kFocusRingWidth / 2;
    auto path = BezierPath::WithRoundedRect(r.origin.x - half, r.origin.y - half, r.size.width + 2 * half,
                                            r.size.height + 2 * half, radius + half, radius + half);
    path.SetLineWidth(kFocusRingWidth);
    Color ring = Accent();
    ring.alpha = 0.5;
    ctx.Stroke(path, ring);
}

void DrawCheckBox(GraphicsContext& ctx, Rect box, const State& s, int value)
{
    DrawBezel(ctx, box, s, value != 0);
    const Color mark = Dim(Color{1, 1, 1, 1}, s.disabled);
    const double x = box.origin.x, y = box.origin.y, w = box.size.width, h = box.size.height;
    if (value < 0) {
        ctx.FillRect(RectF{x + w * 0.25, y + h * 0.45, w * 0.5, h * 0.12}, mark, Graphics::CompositingOperation::SourceOver);
    } else if (value > 0) {
        BezierPath tick;
        tick.MoveToPoint({x + w * 0.22, y + h * 0.52});
        tick.LineToPoint({x + w * 0.42, y + h * 0.28});
        tick.LineToPoint({x + w * 0.78, y + h * 0.74});
        tick.SetLineWidth(2);
        ctx.Stroke(tick, mark);
    }
    if (s.focused)
        DrawFocusRing(ctx, box);
}

void DrawRadio(GraphicsContext& ctx, Rect box, const State& s, int value)
{
    auto circle = BezierPath::WithOval(box.origin.x + 0.5, box.origin.y + 0.5, box.size.width - 1, box.size.height - 1);
    Color fill = value > 0 ? Accent() : Color{1, 1, 1, 1};
    if (s.pressed)
        fill = Color{0.8, 0.8, 0.8, 1};
    ctx.Fill(circle, Dim(fill, s.disabled));
    circle.SetLineWidth(kBorderWidth);
    ctx.Stroke(circle, Dim(Border(), s.disabled));
    const double cx = box.origin.x + box.size.width / 2, cy = box.origin.y + box.size.height / 2;
    if (value > 0) {
        const double d = box.size.width * 0.36;
        ctx.Fill(BezierPath::WithOval(cx - d / 2, cy - d / 2, d, d), Dim(Color{1, 1, 1, 1}, s.disabled));
    } else if (value < 0) {
        ctx.FillRect(RectF{cx - box.size.width * 0.25, cy - 1, box.size.width * 0.5, 2}, Dim(Accent(), s.disabled),
                     Graphics::CompositingOperation::SourceOver);
    }
    if (s.focused)
        DrawFocusRing(ctx, box, box.size.width / 2);
}

void DrawFieldBorder(GraphicsContext& ctx, Rect r, const State& s)
{
    ctx.FillRect(F(r), Dim(FieldBackground(), s.disabled), Graphics::CompositingOperation::SourceOver);
    auto path = BezierPath::WithRect(r.origin.x + 0.5, r.origin.y + 0.5, r.size.width - 1, r.size.height - 1);
    path.SetLineWidth(kBorderWidth);
    ctx.Stroke(path, Dim(Border(), s.disabled));
    if (s.focused)
        DrawFocusRing(ctx, r, 0);
}

void DrawArrow(GraphicsContext& ctx, Rect r, bool up, const Color& colour)
{
    const double side = std::min({kArrowSize, r.size.width, r.size.height});
    const double cx = r.origin.x + r.size.width / 2, cy = r.origin.y + r.size.height / 2, h = side / 2;
    BezierPath p;
    if (up) {
        p.MoveToPoint({cx - h, cy - h / 2});
        p.LineToPoint({cx + h, cy - h / 2});
        p.LineToPoint({cx, cy + h / 2});
    } else {
        p.MoveToPoint({cx - h, cy + h / 2});
        p.LineToPoint({cx + h, cy + h / 2});
        p.LineToPoint({cx, cy - h / 2});
    }
    p.ClosePath();
    ctx.Fill(p, colour);
}

Size MeasureText(const std::string& text, const TextStyle& style, double width)
{
    const auto s = MeasuringContext().MeasureText({Run(text, style, Color{})}, width);
    return Size{s.width, s.height};
}

void DrawLabel(GraphicsContext& ctx, const std::string& text, Rect r, TextAlignment alignment, const Color& colour,
               const TextStyle& style)
{
    if (text.empty() || r.size.width <= 0 || r.size.height <= 0)
        return;
    const std::vector<Graphics::TextRun> runs{Run(text, style, colour)};
    const auto size = ctx.MeasureText(runs, 0);
    double x = r.origin.x;
    if (alignment == TextAlignment::Right)
        x = r.origin.x + r.size.width - size.width;
    else if (alignment == TextAlignment::Center)
        x = r.origin.x + (r.size.width - size.width) / 2;
    // Whole points keep glyph positions the same at any origin.
    x = std::round(x);
    const double y = std::round(r.origin.y + (r.size.height - size.height) / 2);
    ctx.SaveState();
    ctx.ClipToRect(F(r));
    ctx.DrawText(runs, RectF{x, y, size.width + 1, size.height});
    ctx.RestoreState();
}

void DrawWrapped(GraphicsContext& ctx, const std::string& text, Rect r, const Color& colour, const TextStyle& style)
{
    if (!text.empty())
        ctx.DrawText({Run(text, style, colour)}, F(r));
}

void DrawImage(GraphicsContext& ctx, const Graphics::Image& image, Rect r, const State& s)
{
    ctx.DrawImage(image, F(r), Graphics::CompositingOperation::SourceOver, s.disabled ? kDisabledAlpha : 1.0);
}

} // namespace QorPlatform::AppKit::Theme

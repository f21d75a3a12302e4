/*
 * Strokes outlines with an optional edge beneath them and paints square and round bezier curve
 * handles. A handle is described by a look, a shape builder plus ordered fill and stroke steps, so
 * single and batched drawing share one painting routine. Both empty their path before building
 * each shape, since leftover geometry would be painted again. The single route keeps its path in
 * the caller's cache, and missing light and dark colours are created once in the caller's colour
 * set.
 */
#include "VodApp/Drawing/GraphicsContext.h"

#include "Platform/Graphics/CoverageStroke.h"

#include <cmath>

namespace QorSoftware::VodApp::Drawing {

void DrawEdgedLine(IGraphicsContext& gc, const BezierPathPtr& path, float width, float edgeWidth,
                   const ColorPtr& colour, const ColorPtr& edgeColour)
{
    if (!path)
        return;
    // Every object's outline at every redraw, translucent: on a pixel surface each stroke
    // is one pass over a coverage mask (the platform's general stroke where it cannot be).
    const QorPlatform::Graphics::CoverageStrokeScope once;
    // The edge goes first so the line lies on top: with edgeWidth 5 and width 3, 1 unit of edge
    // shows on either side.
    if (edgeColour)
        gc.StrokePath(path, edgeWidth, edgeColour, SStrokeStyle{});
    gc.StrokePath(path, width, colour, SStrokeStyle{});
}

PointF PointVariant::AsFloat() const
{
    if (const PointI* p = std::get_if<PointI>(&point))
        return PointF{float(p->x), float(p->y)};
    return std::get<PointF>(point);
}

struct DrawingOpsCacheData {
    BezierPathPtr path;
};

namespace {
void ReleaseDrawingOpsCache(DrawingOpsCacheData* data) { delete data; }
void KeepDrawingOpsCache(DrawingOpsCacheData*) {}
} // namespace

// The null cache carries a deleter that does nothing; DrawBezierCurveHandle replaces pointer and
// deleter together on first use.
DrawingOpsCache MakeNullDrawingOpsCache() { return DrawingOpsCache(nullptr, &KeepDrawingOpsCache); }

std::optional<RectF> RectForBezierCurveHandle(EBezierCurveHandle kind, PointVariant point, float scale)
{
    if (kind != EBezierCurveHandle::Square && kind != EBezierCurveHandle::Round)
        return std::nullopt;
    const PointF p = point.AsFloat();
    // Centred on the point: (10, 20) at scale 2 gives left 3, top 13 and sides of 14.
    return RectF{p.x - 3.5f * scale, p.y - 3.5f * scale, 7 * scale, 7 * scale};
}

namespace {
void PaintHandleSteps(IGraphicsContext& gc, const BezierPathPtr& path, const std::vector<SHandleStep>& steps)
{
    for (const SHandleStep& step : steps) {
        if (step.fill)
            gc.FillPath(path, step.colour);
        else
            gc.StrokePath(path, step.width, step.colour, SStrokeStyle{});
    }
}
} // namespace

void IGraphicsContext::DrawHandles(const std::vector<SHandleLook>& looks, const std::vector<SHandlePlace>& places)
{
    auto path = std::make_shared<CBezierPath>();
    for (const SHandlePlace& place : places) {
        // A place with an out-of-range look or no shape builder is skipped, and the rest are still
        // drawn.
        if (place.look >= looks.size() || !looks[place.look].shapeAt)
            continue;
        path->removeAllPoints();
        looks[place.look].shapeAt(*path, place.at);
        PaintHandleSteps(*this, path, looks[place.look].steps);
    }
}

bool BezierCurveHandleDrawable(EBezierCurveHandle kind, PointVariant point, float scale)
{
    const std::optional<RectF> r = RectForBezierCurveHandle(kind, point, scale);
    // A size that is not finite has nothing to draw.
    return r && std::isfinite(r->left) && std::isfinite(r->top) && std::isfinite(r->width);
}

SHandleLook BezierCurveHandleLook(IGraphicsContext& gc, EBezierCurveHandle kind, float scale,
                                  EDrawBezierCurveHandleColors& colours)
{
    IDrawingFactory& f = gc.Factory();
    if (!colours.light)
        colours.light = f.MakeShColor(255, 255, 255, 255);
    if (!colours.dark)
        colours.dark = f.MakeShColor(0, 0, 0, 255);
    const ColorPtr& rim = kind == EBezierCurveHandle::Square ? colours.light : colours.dark;
    const ColorPtr& inner = kind == EBezierCurveHandle::Square ? colours.dark : colours.light;
    SHandleLook look;
    // Captured by value, so the look stays usable after this call returns.
    look.shapeAt = [kind, scale](CBezierPath& path, PointF at) {
        const std::optional<RectF> r = RectForBezierCurveHandle(kind, at, scale);
        if (!r)
            return;
        if (kind == EBezierCurveHandle::Square)
            path.rect(*r, EBPSetExpandOrigin::Set);
        else
            path.ovalInRect(*r, EBPSetExpandOrigin::Set);
    };
    // Order matters: the fill covers the rim's inner half, then the narrower stroke covers its
    // middle. At scale 2 the rim reaches 1.8 outside the outline and the inner stroke 1, leaving
    // 0.8 visible.
    look.steps = {{false, 1.8f * scale, rim}, {true, 0, colours.fill ? colours.fill : rim}, {false, 1.0f * scale, inner}};
    return look;
}

void DrawBezierCurveHandle(IGraphicsContext& gc, EBezierCurveHandle kind, PointVariant point, float scale,
                           DrawingOpsCache& cache, EDrawBezierCurveHandleColors& colours)
{
    if (!cache)
        cache = DrawingOpsCache(new DrawingOpsCacheData, &ReleaseDrawingOpsCache);
    if (!cache->path)
        cache->path = std::make_shared<CBezierPath>();
    if (!BezierCurveHandleDrawable(kind, point, scale))
        return;
    const SHandleLook look = BezierCurveHandleLook(gc, kind, scale, colours);
    cache->path->removeAllPoints();
    look.shapeAt(*cache->path, point.AsFloat());
    PaintHandleSteps(gc, cache->path, look.steps);
}

} // namespace QorSoftware::VodApp::Drawing

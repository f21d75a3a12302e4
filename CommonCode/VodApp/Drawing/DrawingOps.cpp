#include "VodApp/Drawing/GraphicsContext.h"

#include <cmath>

namespace QorSoftware::VodApp::Drawing {

void DrawEdgedLine(IGraphicsContext& gc, const BezierPathPtr& path, float width, float edgeWidth,
                   const ColorPtr& colour, const ColorPtr& edgeColour)
{
    if (!path)
        return;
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

DrawingOpsCache MakeNullDrawingOpsCache() { return DrawingOpsCache(nullptr, &KeepDrawingOpsCache); }

std::optional<RectF> RectForBezierCurveHandle(EBezierCurveHandle kind, PointVariant point, float scale)
{
    if (kind != EBezierCurveHandle::Square && kind != EBezierCurveHandle::Round)
        return std::nullopt;
    const PointF p = point.AsFloat();
    return RectF{p.x - 3.5f * scale, p.y - 3.5f * scale, 7 * scale, 7 * scale};
}

void DrawBezierCurveHandle(IGraphicsContext& gc, EBezierCurveHandle kind, PointVariant point, float scale,
                           DrawingOpsCache& cache, EDrawBezierCurveHandleColors& colours)
{
    if (!cache)
        cache = DrawingOpsCache(new DrawingOpsCacheData, &ReleaseDrawingOpsCache);
    if (!cache->path)
        cache->path = std::make_shared<CBezierPath>();
    const std::optional<RectF> r = RectForBezierCurveHandle(kind, point, scale);
    // A size that is not finite has nothing to draw.
    if (!r || !std::isfinite(r->left) || !std::isfinite(r->top) || !std::isfinite(r->width))
        return;
    CBezierPath& path = *cache->path;
    path.removeAllPoints();
    if (kind == EBezierCurveHandle::Square)
        path.rect(*r, EBPSetExpandOrigin::Set);
    else
        path.ovalInRect(*r, EBPSetExpandOrigin::Set);
    IDrawingFactory& f = gc.Factory();
    if (!colours.light)
        colours.light = f.MakeShColor(255, 255, 255, 255);
    if (!colours.dark)
        colours.dark = f.MakeShColor(0, 0, 0, 255);
    const ColorPtr& rim = kind == EBezierCurveHandle::Square ? colours.light : colours.dark;
    const ColorPtr& inner = kind == EBezierCurveHandle::Square ? colours.dark : colours.light;
    gc.StrokePath(cache->path, 1.8f * scale, rim, SStrokeStyle{});
    gc.FillPath(cache->path, colours.fill ? colours.fill : rim);
    gc.StrokePath(cache->path, 1.0f * scale, inner, SStrokeStyle{});
}

} // namespace QorSoftware::VodApp::Drawing

/*
 * Paints four fixed layers of the design view: background with texture, hoop, stitches and grid. A
 * draw request arrives by method name, is unpacked once in the base class and goes to the virtual
 * drawRect, where a tool returns at once unless the layer is its own and a document is connected.
 * Zoom, hoop and designs are read from that document at every draw, colours and texture from the
 * shared settings. The stitch tool keeps only its three scrolling and zooming flags, which must be
 * set before the draw they are to affect.
 */
#include "Apps/Modify/Tools/DrawTools/DrawTools.h"

#include "Apps/Modify/Doc/Document.h"
#include "Apps/Modify/SharedData.h"
#include "Apps/Modify/Tools/Drawing/CacheMap.h"
#include "Apps/Modify/View/View.h"
#include "GeometryDrawing/CurveToPath.h"
#include "Platform/AppKit/Window.h"
#include "SkeinhubUI1/Core/ImageHelpers.h"
#include "SkeinhubUI1/SplitAssistants/Splitter/QORSplitterView.h"

#include <cmath>

namespace Modify {

using namespace QorPlatform;
using Foundation::Rect;

// Registered once on the base class: the call through the reference is virtual, so the subclass's
// drawRect runs. An argument of another type, or a request without a context, draws nothing.
void DrawToolBase::Describe(Foundation::ClassBuilder<DrawToolBase>& c)
{
    c.Method("drawRect:forLayer:", [](DrawToolBase& t, const Foundation::Value& v) {
        auto request = std::dynamic_pointer_cast<ToolDrawRequest>(v.AsObject());
        if (request && request->context)
            t.drawRect(request->rect, request->layer, *request->context);
    });
}

// Null when there is no connection point or it is not a Document, so callers test the result
// before use.
std::shared_ptr<Document> DrawToolBase::document() const
{
    return std::dynamic_pointer_cast<Document>(connectionPoint());
}

namespace {

// Centred on the design origin: a hoop of 1000 by 600 gives x -500, y -300. Without a hoop the
// result is an empty rectangle at the origin.
QorPlatform::Graphics::RectF HoopRect(const Document& doc)
{
    const auto hoop = doc.hoopId();
    const auto size = hoop ? hoop->hoopSize() : QorPlatform::Graphics::SizeF{};
    return {-size.width / 2, -size.height / 2, size.width, size.height};
}

} // namespace

// ---- grid (layer 22)

void DrawGridTool::drawRect(Rect, int32_t layer, QorPlatform::Graphics::GraphicsContext& context)
{
    auto doc = document();
    if (layer != kLayerGrid || !doc || doc->gridState() == 0 || !doc->hoopId())
        return;
    auto& settings = SharedData::configureSettings();
    const auto colour = settings.GridColour().value_or(QORConfigureSettingsBase::kDefaultGrid);
    const auto hoop = doc->hoopId()->hoopSize();
    context.SaveState();
    // The spacing is converted from millimetres to design units here: a setting of 5 gives 50.
    QorSoftware::ObjC::DrawGrid(context, hoop, settings.value_gridSize() * kGridUnitsPerMillimetre, doc->cpViewScale(),
                                colour);
    context.RestoreState();
    // The split layout over hoop and grid, as the splitter assistant left it.
    if (const auto split = doc->getSplitterData(); split && split->splitActive) {
        // A zoom that is zero, negative or not finite becomes 1, so the split drawing gets a
        // usable scale.
        const double zoom = std::isfinite(doc->cpViewScale()) && doc->cpViewScale() > 0 ? doc->cpViewScale() : 1.0;
        context.SaveState();
        QORSplitterView::drawPaintCutAreas(split, context);
        QORSplitterView::drawCuts(split, zoom, context);
        QORSplitterView::drawWidgets(split, zoom, context);
        QORSplitterView::drawSplitsBounds(split, zoom, colour, context);
        context.RestoreState();
    }
}

// ---- hoop (layer 18)

void DrawHoopTool::drawRect(Rect, int32_t layer, QorPlatform::Graphics::GraphicsContext& context)
{
    auto doc = document();
    if (layer != kLayerHoop || !doc || !doc->hoopId() || !SharedData::hoopDatabase())
        return;
    context.SaveState();
    // The order 0, 2, 1 is deliberate in the loop and not numeric: type 1 is drawn after type 2.
    for (int drawType : {0, 2, 1})
        doc->hoopId()->drawHoopForDrawType(drawType, doc->cpViewScale());
    context.RestoreState();
}

// ---- stitches (layer 20)

std::pair<Rect, Rect> DrawStitchesTool::calculateVisibleRect() const
{
    // Rounds outwards in device pixels, then divides back, so both rectangles describe the same
    // area. With scale 2, origin 10.3 and width 100, the pixels run from 18 to 223 and the design
    // rectangle from 9 to 111.5.
    auto doc = document();
    auto view = doc ? doc->mainView() : nullptr;
    if (!view)
        return {};
    const Rect design = view->adjustRectToZoomAnd00(view->VisibleRect());
    const double scale = double(doc->cpViewScale()) * (view->GetWindow() ? view->GetWindow()->BackingScaleFactor() : 1.0);
    // The negated test also catches NaN, which a plain comparison with zero would let through to
    // the divisions below.
    if (!(scale > 0) || !std::isfinite(scale))
        return {};
    // Whole device pixels with a margin, so cached pictures meet without seams.
    const double x0 = std::floor(design.origin.x * scale - kVisibleRectMarginPixels);
    const double y0 = std::floor(design.origin.y * scale - kVisibleRectMarginPixels);
    const double x1 = std::ceil((design.origin.x + design.size.width) * scale + kVisibleRectMarginPixels);
    const double y1 = std::ceil((design.origin.y + design.size.height) * scale + kVisibleRectMarginPixels);
    const Rect pixels{{x0, y0}, {x1 - x0, y1 - y0}};
    const Rect back{{x0 / scale, y0 / scale}, {(x1 - x0) / scale, (y1 - y0) / scale}};
    return {back, pixels};
}

std::pair<Rect, Rect> DrawStitchesTool::calculateVisibleRect(const QorPlatform::Graphics::AffineMatrix& toDevice) const
{
    auto doc = document();
    auto view = doc ? doc->mainView() : nullptr;
    // Rotation or skew would not map a rectangle to an upright one, and a zero factor has no
    // inverse, so these cases use the scale-only version.
    if (!view || toDevice.b != 0 || toDevice.c != 0 || toDevice.a == 0 || toDevice.d == 0)
        return calculateVisibleRect();
    const Rect design = view->adjustRectToZoomAnd00(view->VisibleRect());
    // Whole pixels of the context drawn into, so that a cached picture lies on them one
    // to one and its thin lines keep their colours.
    const auto p0 = toDevice.Apply({design.MinX(), design.MinY()});
    const auto p1 = toDevice.Apply({design.MaxX(), design.MaxY()});
    // A flipped axis swaps the corners, hence min and max. With d = -2, no offset and y from 0 to
    // 100, the pixels run from -202 to 2, and mapping back gives -1 to 101.
    const double x0 = std::floor(std::min(p0.x, p1.x) - kVisibleRectMarginPixels);
    const double y0 = std::floor(std::min(p0.y, p1.y) - kVisibleRectMarginPixels);
    const double x1 = std::ceil(std::max(p0.x, p1.x) + kVisibleRectMarginPixels);
    const double y1 = std::ceil(std::max(p0.y, p1.y) + kVisibleRectMarginPixels);
    if (!(x1 > x0 && y1 > y0) || !std::isfinite(x1 - x0) || !std::isfinite(y1 - y0))
        return {};
    const auto inverse = toDevice.Inverted();
    const auto q0 = inverse.Apply({x0, y0}), q1 = inverse.Apply({x1, y1});
    const Rect back{{std::min(q0.x, q1.x), std::min(q0.y, q1.y)}, {std::abs(q1.x - q0.x), std::abs(q1.y - q0.y)}};
    return {back, Rect{{x0, y0}, {x1 - x0, y1 - y0}}};
}

DrawStitchesTool::CachingChoice DrawStitchesTool::ChooseCaching() const
{
    CachingChoice c;
    // Tested first, so range scrolling wins over the other two flags. Only the active design then
    // goes without the cache.
    if (m_isRangeScrolling) {
        c.cache = &cacheForVisibleView;
        c.activeUsesCache = false;
    } else if (m_isZoomSliding || m_isScrolling) {
        // Whole-design pictures are keyed without view rectangles and stay valid while the view
        // moves or zooms, so none are calculated.
        c.cache = &cacheForDesign;
        c.visibleRectsEmpty = true;
    } else {
        c.cache = &cacheForVisibleView;
    }
    return c;
}

void DrawStitchesTool::drawRect(Rect rect, int32_t layer, QorPlatform::Graphics::GraphicsContext& context)
{
    auto doc = document();
    if (layer != kLayerStitches || !doc)
        return;
    const auto& list = doc->designList();
    const auto active = list.ActiveEntry();
    const auto choice = ChooseCaching();
    DrawingParams params;
    params.scale = doc->cpViewScale();
    params.drawMode = doc->drawMode();
    params.showCommands = doc->showCommands();
    // The cache makers replace this clip in their own copy, so a small dirty rectangle does not
    // cut a cached picture short.
    params.clipRect = rect;
    if (!choice.visibleRectsEmpty) {
        const auto [design, pixels] = calculateVisibleRect(context.CurrentTransform());
        params.viewDevice = {design, pixels};
    }
    params.cache = choice.cache;
    params.context = &context;
    context.SaveState();
    for (const auto& entry : list.designs) {
        if (!entry || entry == active)
            continue;
        params.ghost = doc->ghostMode();
        params.useCache = true;
        // Zero also halves the cached picture's resolution: a view 1000 pixels wide is kept as
        // 500. The active design's 1 keeps it full.
        params.isActive = 0;
        DrawNonActive(entry, params);
    }
    // Drawn after the loop, which skipped it, so that it lies over the other designs.
    if (active) {
        params.ghost = doc->ghostMode();
        params.useCache = choice.activeUsesCache;
        params.isActive = 1;
        DrawActive(active, params);
    }
    context.RestoreState();
}

// ---- background (layer 0)

void DrawBackgroundWithTextureTool::drawRect(Rect rect, int32_t layer, QorPlatform::Graphics::GraphicsContext& context)
{
    auto doc = document();
    if (layer != kLayerBackground || !doc)
        return;
    // The dirty rectangle, not an unbounded one, which overflows the graphics backends'
    // fixed-point coordinates.
    const auto colour = SharedData::configureSettings().BackgroundColour().value_or(QORConfigureSettingsBase::kDefaultBackground);
    context.FillRect({rect.origin.x, rect.origin.y, rect.size.width, rect.size.height}, colour,
                     QorPlatform::Graphics::CompositingOperation::SourceOver);
    auto hoop = HoopRect(*doc);
    // Without a hoop this still leaves a textured square of 400 by 400 units round the origin.
    hoop.x -= kTextureMargin;
    hoop.y -= kTextureMargin;
    hoop.width += 2 * kTextureMargin;
    hoop.height += 2 * kTextureMargin;
    drawTextureWithCurrentZoom(doc->cpViewScale(), Rect{{hoop.x, hoop.y}, {hoop.width, hoop.height}}, context);
}

void DrawBackgroundWithTextureTool::drawTextureWithCurrentZoom(float zoom, Rect rect, QorPlatform::Graphics::GraphicsContext& context)
{
    auto texture = SharedData::configureSettings().TextureImage();
    // Zoom is a divisor below, so zero, negative and NaN values stop here.
    if (!texture || !(zoom > 0) || !std::isfinite(zoom))
        return;
    const auto size = texture->Size();
    context.SaveState();
    // The tiling draws into the current context.
    auto previous = QorPlatform::Graphics::GraphicsContext::CurrentContext();
    // The context must be owned by a shared_ptr, or shared_from_this throws.
    QorPlatform::Graphics::GraphicsContext::SetCurrentContext(context.shared_from_this());
    // The texture keeps its size on screen at every zoom.
    QorHelpers::DrawTiledInRect(*texture, {rect.origin.x, rect.origin.y, rect.size.width, rect.size.height}, 0,
                                {size.width / zoom, size.height / zoom}, {0, 0}, 1.0f);
    // Put back so that later drawing through the current context does not land in this one.
    QorPlatform::Graphics::GraphicsContext::SetCurrentContext(previous);
    context.RestoreState();
}

} // namespace Modify

/*
 * Draws shapes, strokes, images and text through cairo into a bitmap representation, a caller's
 * pixels or a vector surface. The user transform is kept in m_ctm and applied to path points here,
 * so cairo's own matrix stays the identity except while a picture or text is shown. A drawing call
 * usually records itself first, stops there in record-only mode, casts its shadow and then paints
 * over it. Thin lines, plain rectangles and some strokes skip cairo and are blended straight into
 * the surface's pixels, between a flush and a mark-dirty. SaveState and RestoreState keep cairo's
 * state and the stacks held here at one depth, while a separate stack per thread holds the current
 * context.
 */
#include "Platform/Graphics/GraphicsContext.h"

#include "Platform/Graphics/BitmapImageRep.h"
#include "Platform/Graphics/CoverageStroke.h"
#include "Platform/Graphics/DevicePictureCache.h"
#include "Platform/Graphics/DrawingHandlerImageRep.h"
#include "Platform/Graphics/Image.h"
#include "Platform/Graphics/LineRaster.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <type_traits>

namespace QorPlatform::Graphics {

namespace {
// The current context and those set aside by SaveGraphicsState. They are shared pointers, so a
// context stays alive while it waits in the stack, even if its maker has let go of it.
struct ContextStack {
    std::shared_ptr<GraphicsContext> current;
    std::vector<std::shared_ptr<GraphicsContext>> saved;
};
thread_local ContextStack t_contexts;
} // namespace

// Draws into the representation's own words where it offers them, else into a converted copy in
// m_pixels that Flush writes back. Null for no representation, samples other than 8 bits, or CMYK.
// m_rep is set last, so a context dropped on one of the failure returns writes nothing back from
// its destructor.
std::shared_ptr<GraphicsContext> GraphicsContext::WithBitmapImageRep(std::shared_ptr<BitmapImageRep> rep)
{
    if (!rep || rep->BitsPerSample() != 8 || rep->GetColorSpaceName() == ColorSpaceName::DeviceCMYK)
        return nullptr;
    auto ctx = std::shared_ptr<GraphicsContext>(new GraphicsContext());
    const int w = rep->PixelsWide(), h = rep->PixelsHigh();
    if (uint32_t* words = rep->DrawingTargetWords()) {
        // Drawn in place: the representation's bytes are the surface's.
        ctx->m_surface = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(words),
                                                             CAIRO_FORMAT_ARGB32, w, h, rep->BytesPerRow());
    } else {
        // A filled m_pixels is also the mark of the copied case: Flush looks at it to decide
        // whether there is anything to convert back.
        ctx->m_pixels = rep->ToPremultipliedARGB32();
        ctx->m_surface = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(ctx->m_pixels.data()),
                                                             CAIRO_FORMAT_ARGB32, w, h, w * 4);
    }
    if (cairo_surface_status(ctx->m_surface) != CAIRO_STATUS_SUCCESS)
        return nullptr;
    ctx->m_cr = cairo_create(ctx->m_surface);
    if (cairo_status(ctx->m_cr) != CAIRO_STATUS_SUCCESS)
        return nullptr;
    const SizeF pts = rep->Size();
    // Pixels per point, for each axis on its own: 200 pixels across 100 points give 2. A size of
    // zero falls back to 1 instead of dividing by it.
    ctx->m_scaleX = pts.width > 0 ? w / pts.width : 1;
    ctx->m_scaleY = pts.height > 0 ? h / pts.height : 1;
    ctx->m_deviceWidth = w;
    ctx->m_deviceHeight = h;
    // User space has y up from the bottom edge, device space y down from the top. With 100 rows at
    // scale 2, y = 10 lands on device row 100 - 20 = 80. m_base keeps this starting transform
    // while m_ctm changes.
    ctx->m_base = ctx->m_ctm = AffineMatrix{ctx->m_scaleX, 0, 0, -ctx->m_scaleY, 0, double(h)};
    ctx->m_rep = std::move(rep);
    return ctx;
}

// The pixels stay the caller's and must outlive the context; rows are taken as packed, width * 4
// bytes each. The test !(scale > 0) refuses a NaN as well as zero and negative scales. With no
// representation set, Flush has nothing to do.
std::shared_ptr<GraphicsContext> GraphicsContext::WithPixels(uint32_t* argb, int32_t width, int32_t height, double scale)
{
    if (!argb || width <= 0 || height <= 0 || !(scale > 0))
        return nullptr;
    auto ctx = std::shared_ptr<GraphicsContext>(new GraphicsContext());
    ctx->m_surface = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(argb), CAIRO_FORMAT_ARGB32,
                                                         width, height, width * 4);
    if (cairo_surface_status(ctx->m_surface) != CAIRO_STATUS_SUCCESS)
        return nullptr;
    ctx->m_cr = cairo_create(ctx->m_surface);
    if (cairo_status(ctx->m_cr) != CAIRO_STATUS_SUCCESS)
        return nullptr;
    ctx->m_scaleX = ctx->m_scaleY = scale;
    ctx->m_deviceWidth = width;
    ctx->m_deviceHeight = height;
    ctx->m_base = ctx->m_ctm = AffineMatrix{scale, 0, 0, -scale, 0, double(height)};
    return ctx;
}

std::shared_ptr<GraphicsContext> GraphicsContext::WithVectorSurface(cairo_surface_t* surface, double width, double height)
{
    if (!surface || !(width > 0) || !(height > 0))
        return nullptr;
    auto ctx = std::shared_ptr<GraphicsContext>(new GraphicsContext());
    // A reference of its own, since the destructor gives one up; the caller's reference is
    // untouched.
    ctx->m_surface = cairo_surface_reference(surface);
    ctx->m_cr = cairo_create(surface);
    if (cairo_status(ctx->m_cr) != CAIRO_STATUS_SUCCESS)
        return nullptr;
    // Whole points stand for the device grid of the shadow masks.
    ctx->m_deviceWidth = int32_t(std::ceil(width));
    // Rounded up so that a part of a point at the edge still has a cell: a height of 841.5 gives
    // 842 rows. The base transform below keeps the exact height.
    ctx->m_deviceHeight = int32_t(std::ceil(height));
    ctx->m_base = ctx->m_ctm = AffineMatrix{1, 0, 0, -1, 0, height};
    return ctx;
}

// The flush comes first because it still needs the surface and m_rep. The members are destroyed
// only after this body, so the surface's reference is dropped before m_pixels, whose memory the
// surface uses, is freed.
GraphicsContext::~GraphicsContext()
{
    if (m_cr) {
        Flush();
        cairo_destroy(m_cr);
    }
    if (m_surface)
        cairo_surface_destroy(m_surface);
}

void GraphicsContext::Flush()
{
    if (!m_cr || !m_rep)
        return;
    // cairo may hold back drawing, so it has to finish before m_pixels is read for the conversion.
    cairo_surface_flush(m_surface);
    // A representation drawn in place has nothing to take back.
    if (!m_pixels.empty())
        m_rep->FromPremultipliedARGB32(m_pixels.data(), m_rep->PixelsWide());
}

// Turns a rectangle into its device box, y being the top edge. It uses the base transform alone,
// so callers ask AtBase first. With 100 rows at scale 2, a rectangle at y = 10 of height 20 gives
// h = 40 and y = 100 - (20 + 40) = 40.
void GraphicsContext::ToDevice(RectF rect, double& x, double& y, double& w, double& h) const
{
    const double height = m_base.ty;
    x = rect.x * m_scaleX;
    w = rect.width * m_scaleX;
    h = rect.height * m_scaleY;
    y = height - (rect.y * m_scaleY + h);
}

// Runs the handler with this context as the thread's current one and the image's space mapped onto
// the rectangle. The two saves are undone in reverse order, so what the handler changes in
// transform, clip or shadow ends with it. A size that is zero, negative or NaN draws nothing, as
// the scales divide by it.
void GraphicsContext::RunDrawingHandler(const DrawingHandlerImageRep& rep, RectF rect)
{
    const SizeF size = rep.Size();
    if (!(size.width > 0 && size.height > 0))
        return;
    // The image's own space onto the rectangle; flipped: origin top left, y down.
    const double sx = rect.width / size.width, sy = rect.height / size.height;
    // For a flipped 100 by 50 image on a 200 by 100 rectangle at the origin both scales are 2:
    // image y = 0 goes to 100, the rectangle's top, and y = 50 goes to 0.
    const AffineMatrix toRect = rep.IsFlipped() ? AffineMatrix{sx, 0, 0, -sy, rect.x, rect.y + rect.height}
                                                : AffineMatrix{sx, 0, 0, sy, rect.x, rect.y};
    SaveState();
    ConcatTransform(toRect);
    SaveGraphicsState();
    // Locking gives nothing if no shared pointer owns this context; the handler then runs with the
    // current context as it was.
    if (auto self = weak_from_this().lock())
        SetCurrentContext(std::move(self));
    rep.RunHandler();
    // This also flushes the context being left, so what the handler drew has reached the
    // representation by the time the previous context is back.
    RestoreGraphicsState();
    RestoreState();
}

// Handlers are dispatched before the recording, so no image operation is noted for them, only what
// they draw through this context themselves. The operator and the fraction do not reach a handler.
void GraphicsContext::DrawRep(const ImageRep& rep, RectF rect, CompositingOperation op, double fraction)
{
    if (rep.GetKind() == ImageRep::Kind::DrawingHandler) {
        RunDrawingHandler(static_cast<const DrawingHandlerImageRep&>(rep), rect);
        return;
    }
    if (m_recording)
        Record(DrawOperation::Kind::Image, BezierPath::WithRect(rect.x, rect.y, rect.width, rect.height), Color{}, 0);
    if (m_recordOnly)
        return;
    cairo_save(m_cr);
    cairo_set_operator(m_cr, op == CompositingOperation::Copy ? CAIRO_OPERATOR_SOURCE : CAIRO_OPERATOR_OVER);
    if (AtBase()) {
        double x, y, w, h;
        ToDevice(rect, x, y, w, h);
        rep.Draw(m_cr, x, y, w, h, fraction);
    } else {
        // Under a transform (rotation included): the picture's own space, top left, y down.
        const AffineMatrix picture = AffineMatrix{1, 0, 0, -1, rect.x, rect.y + rect.height}.Then(m_ctm);
        cairo_matrix_t m;
        cairo_matrix_init(&m, picture.a, picture.b, picture.c, picture.d, picture.tx, picture.ty);
        cairo_set_matrix(m_cr, &m);
        rep.Draw(m_cr, 0, 0, rect.width, rect.height, fraction);
    }
    cairo_restore(m_cr);
}

void GraphicsContext::DrawImage(const Image& image, RectF rect, CompositingOperation op, double fraction)
{
    if (const ImageRep* rep = image.BestRepresentation())
        DrawRep(*rep, rect, op, fraction);
}

// Drops the pixels and the box but leaves the old key in place, so m_valid has to be checked
// before the key is compared. The resampling count runs on.
void DevicePictureCache::Clear()
{
    m_valid = false;
    m_pixels = {};
    m_x = m_y = m_width = m_height = 0;
}

// Draws the picture from device pixels kept in the cache, resampling it only when the key differs.
// Record-only contexts, handlers, surfaces that are not images and clips off the pixel grid take
// the uncached path. The composite is fixed at source-over and full opacity, which is why neither
// is part of the key.
void GraphicsContext::DrawImage(const Image& image, RectF rect, DevicePictureCache& cache)
{
    const ImageRep* rep = image.BestRepresentation();
    if (!rep)
        return;
    int32_t cx0 = 0, cy0 = 0, cx1 = 0, cy1 = 0;
    if (m_recordOnly || rep->GetKind() == ImageRep::Kind::DrawingHandler ||
        cairo_surface_get_type(m_surface) != CAIRO_SURFACE_TYPE_IMAGE || !WholePixelClip(cx0, cy0, cx1, cy1))
        return DrawRep(*rep, rect, CompositingOperation::SourceOver, 1.0);
    // Everything the resampled pixels depend on, compared exactly: a move by a single whole pixel
    // changes tx and so resamples again. The representation counts by its address and pixel size,
    // not by its contents.
    const DevicePictureCache::Key key{rep,
                                      rep->PixelsWide(),
                                      rep->PixelsHigh(),
                                      {m_ctm.a, m_ctm.b, m_ctm.c, m_ctm.d, m_ctm.tx, m_ctm.ty, rect.x, rect.y, rect.width,
                                       rect.height},
                                      m_interpolation,
                                      m_deviceWidth,
                                      m_deviceHeight};
    if (!cache.m_valid || !(cache.m_key == key)) {
        // Cleared before the box is worked out, so that the fallback below leaves an invalid entry
        // and not old pixels.
        cache.Clear();
        // The rectangle's device box, on the surface.
        double x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
        for (const PointD corner : {PointD{rect.x, rect.y}, PointD{rect.x + rect.width, rect.y},
                                    PointD{rect.x, rect.y + rect.height}, PointD{rect.x + rect.width, rect.y + rect.height}}) {
            const PointD p = m_ctm.Apply(corner);
            // All four corners are needed because a rotation can make any of them the outermost.
            // std::min and std::max keep their first argument against a NaN, so NaN corners leave
            // the box inside out and the test below sends them to the plain draw.
            x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
        }
        if (!(x1 >= x0) || !(y1 >= y0))
            return DrawRep(*rep, rect, CompositingOperation::SourceOver, 1.0);
        // Rounded outward and then held to the surface: an extent from 10.3 to 20.6 becomes 10 to
        // 21, 11 pixels wide. Clamping while still a double keeps the later casts to int32_t in
        // range.
        const double bx0 = std::clamp(std::floor(x0), 0.0, double(m_deviceWidth));
        const double by0 = std::clamp(std::floor(y0), 0.0, double(m_deviceHeight));
        const double bx1 = std::clamp(std::ceil(x1), 0.0, double(m_deviceWidth));
        const double by1 = std::clamp(std::ceil(y1), 0.0, double(m_deviceHeight));
        cache.m_key = key;
        cache.m_valid = true;
        cache.m_x = int32_t(bx0), cache.m_y = int32_t(by0);
        cache.m_width = int32_t(bx1 - bx0), cache.m_height = int32_t(by1 - by0);
        if (cache.m_width <= 0 || cache.m_height <= 0)
            return; // nothing of it on the surface
        // Multiplied in 64 bits so that the product cannot wrap. A box of 8192 by 8192 is exactly
        // the limit and still fits. The entry was already marked valid above, so it has to be
        // cleared before falling back.
        if (uint64_t(cache.m_width) * uint64_t(cache.m_height) > DevicePictureCache::kMaxCachedPixels) {
            cache.Clear();
            return DrawRep(*rep, rect, CompositingOperation::SourceOver, 1.0);
        }
        // Resampled as DrawRep does, onto transparent pixels with the same device
        // coordinates, so it is what that draw composites.
        cache.m_pixels.assign(size_t(cache.m_width) * size_t(cache.m_height), 0u);
        cairo_surface_t* box = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(cache.m_pixels.data()),
                                                                   CAIRO_FORMAT_ARGB32, cache.m_width, cache.m_height,
                                                                   cache.m_width * 4);
        // Device pixel (bx0, by0) lands on the buffer's first pixel. The offset belongs to the
        // surface, not to the matrix, so it survives the cairo_set_matrix that DrawRep may do.
        cairo_surface_set_device_offset(box, -bx0, -by0);
        cairo_t* boxContext = cairo_create(box);
        // A fresh cairo context knows nothing of the interpolation chosen on m_cr, so it is handed
        // over.
        Graphics::SetImageInterpolation(boxContext, m_interpolation);
        // DrawRep paints into whatever m_cr is, so the box's context takes its place for one call.
        // Recording is off meanwhile, as the operation is noted once below for cached and
        // resampled draws alike.
        std::swap(boxContext, m_cr);
        const bool recording = m_recording;
        m_recording = false;
        DrawRep(*rep, rect, CompositingOperation::SourceOver, 1.0);
        m_recording = recording;
        std::swap(boxContext, m_cr);
        cairo_destroy(boxContext);
        // Finishing makes cairo let go of the cache's memory at once, even if something still
        // holds a reference to the surface.
        cairo_surface_finish(box);
        cairo_surface_destroy(box);
        ++cache.m_resamplings;
    }
    if (m_recording)
        Record(DrawOperation::Kind::Image, BezierPath::WithRect(rect.x, rect.y, rect.width, rect.height), Color{}, 0);
    if (cache.m_width <= 0 || cache.m_height <= 0)
        return;
    // A thin wrapper around the cached pixels, made for each draw without copying them.
    cairo_surface_t* box = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(cache.m_pixels.data()),
                                                               CAIRO_FORMAT_ARGB32, cache.m_width, cache.m_height,
                                                               cache.m_width * 4);
    cairo_save(m_cr);
    // With the identity matrix and whole-number positions each cached pixel covers exactly one
    // device pixel, so nothing is resampled a second time.
    cairo_identity_matrix(m_cr);
    cairo_set_operator(m_cr, CAIRO_OPERATOR_OVER);
    cairo_set_source_surface(m_cr, box, cache.m_x, cache.m_y);
    cairo_rectangle(m_cr, cache.m_x, cache.m_y, cache.m_width, cache.m_height);
    cairo_fill(m_cr);
    cairo_restore(m_cr);
    cairo_surface_finish(box);
    cairo_surface_destroy(box);
}

void GraphicsContext::FillRect(RectF rect, Color colour, CompositingOperation op)
{
    const BezierPath path = BezierPath::WithRect(rect.x, rect.y, rect.width, rect.height);
    if (m_recording)
        Record(DrawOperation::Kind::FillRect, path, colour, 0);
    if (m_recordOnly)
        return;
    // The shadow goes first so that the rectangle is painted over it.
    if (m_shadow)
        CastShadow(path, false);
    cairo_save(m_cr);
    cairo_set_operator(m_cr, op == CompositingOperation::Copy ? CAIRO_OPERATOR_SOURCE : CAIRO_OPERATOR_OVER);
    cairo_set_source_rgba(m_cr, colour.red, colour.green, colour.blue, colour.alpha);
    if (AtBase()) {
        double x, y, w, h;
        ToDevice(rect, x, y, w, h);
        cairo_rectangle(m_cr, x, y, w, h);
    } else {
        SetPath(path);
    }
    cairo_fill(m_cr);
    cairo_restore(m_cr);
}

// Replaces cairo's path with this one in device coordinates. As the points are already
// transformed, cairo's matrix must be the identity (or a mere shift, as for the shadow mask), and
// line widths have to be given in device pixels. The caller sets the fill rule.
void GraphicsContext::SetPath(const BezierPath& path)
{
    cairo_new_path(m_cr);
    for (const PathElement& e : path.Elements()) {
        PointD p[3];
        for (int i = 0; i < 3; ++i)
            p[i] = m_ctm.Apply(e.points[i]);
        switch (e.kind) {
        case PathElementKind::MoveTo: cairo_move_to(m_cr, p[0].x, p[0].y); break;
        case PathElementKind::LineTo: cairo_line_to(m_cr, p[0].x, p[0].y); break;
        case PathElementKind::CurveTo: cairo_curve_to(m_cr, p[0].x, p[0].y, p[1].x, p[1].y, p[2].x, p[2].y); break;
        case PathElementKind::ClosePath: cairo_close_path(m_cr); break;
        }
    }
}

// Notes an operation with the device box of its points, grown by the outset on every side. Points
// at x = 10 and 30 with an outset of 1.5 give x = 8.5 and a width of 23. An empty path gives a box
// at the origin.
void GraphicsContext::Record(DrawOperation::Kind kind, const BezierPath& path, Color colour, double outset)
{
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool first = true;
    for (const PathElement& e : path.Elements()) {
        // How many of the element's points count. A curve's control points are included, so its
        // box can be larger than the curve itself.
        const int n = e.kind == PathElementKind::CurveTo ? 3 : e.kind == PathElementKind::ClosePath ? 0 : 1;
        for (int i = 0; i < n; ++i) {
            const PointD p = m_ctm.Apply(e.points[i]);
            if (first) {
                x0 = x1 = p.x;
                y0 = y1 = p.y;
                first = false;
            }
            x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
        }
    }
    DrawOperation op;
    op.kind = kind;
    op.deviceBounds = RectF{x0 - outset, y0 - outset, x1 - x0 + 2 * outset, y1 - y0 + 2 * outset};
    op.colour = colour;
    m_operations.push_back(std::move(op));
}

namespace {
// Shadows blur by at most this many points.
constexpr double kMaxShadowBlur = 64;

// The root of the determinant: scales of 2 and 8 give 4, so a width of 1.5 becomes 6. Rotation
// leaves the width alone, and the absolute value lets mirrored transforms, such as the base one,
// through.
double DeviceLineWidth(const AffineMatrix& m, double width)
{
    // The mean scale of the transform.
    return width * std::sqrt(std::abs(m.a * m.d - m.b * m.c));
}
} // namespace

void GraphicsContext::Fill(const BezierPath& path, Color colour)
{
    if (m_recording)
        Record(DrawOperation::Kind::FillPath, path, colour, 0);
    if (m_recordOnly)
        return;
    if (m_shadow)
        CastShadow(path, false);
    cairo_save(m_cr);
    cairo_set_source_rgba(m_cr, colour.red, colour.green, colour.blue, colour.alpha);
    // The fill rule is part of what cairo saves, so this choice ends with the restore below.
    cairo_set_fill_rule(m_cr, path.GetWindingRule() == WindingRule::EvenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
    SetPath(path);
    cairo_fill(m_cr);
    cairo_restore(m_cr);
}

// The tile is laid from the device's top left corner whatever the transform, so neighbouring
// shapes filled with one tile continue each other's pattern.
void GraphicsContext::FillWithDeviceTile(const BezierPath& path, const std::vector<uint32_t>& tile, int32_t width,
                                         int32_t height)
{
    FillWithTile(path, tile, width, height, AffineMatrix{}, true, 1.0);
}

void GraphicsContext::FillWithDeviceTile(const BezierPath& path, const std::vector<uint32_t>& tile, int32_t width,
                                         int32_t height, const AffineMatrix& patternMatrix, double alpha)
{
    // Tile rows run from the top; the pattern's space has y up from the tile's bottom.
    const AffineMatrix tileToDevice =
        AffineMatrix{1, 0, 0, -1, 0, double(height)}.Then(patternMatrix).Then(m_base);
    // An unscaled, upright tile at a whole-pixel position needs no smoothing, so its pixels are
    // copied as they are; everything else is filtered.
    const bool wholePixels = tileToDevice.a == 1 && tileToDevice.b == 0 && tileToDevice.c == 0 &&
                             tileToDevice.d == 1 && tileToDevice.tx == std::floor(tileToDevice.tx) &&
                             tileToDevice.ty == std::floor(tileToDevice.ty);
    FillWithTile(path, tile, width, height, tileToDevice, wholePixels, alpha);
}

// Shared by both device tile fills. A tile whose size does not match its dimensions, an alpha that
// is not finite or not above zero, and a matrix that cannot be inverted draw nothing and are not
// recorded either.
void GraphicsContext::FillWithTile(const BezierPath& path, const std::vector<uint32_t>& tile, int32_t width,
                                   int32_t height, const AffineMatrix& tileToDevice, bool nearest, double alpha)
{
    if (width <= 0 || height <= 0 || tile.size() != size_t(width) * size_t(height))
        return;
    if (!std::isfinite(alpha) || alpha <= 0)
        return;
    const AffineMatrix& t = tileToDevice;
    if (!std::isfinite(t.a) || !std::isfinite(t.b) || !std::isfinite(t.c) || !std::isfinite(t.d) ||
        !std::isfinite(t.tx) || !std::isfinite(t.ty) || t.a * t.d - t.b * t.c == 0)
        return;
    if (m_recording)
        Record(DrawOperation::Kind::FillPath, path, Color{}, 0);
    if (m_recordOnly)
        return;
    // The tile's rows are packed, so cairo has to agree on width * 4 bytes a row; it reports -1
    // for a width it cannot handle.
    const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, width);
    if (stride != width * 4)
        return;
    // cairo reads the pixels only while it paints; the tile stays the caller's.
    cairo_surface_t* surface = cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(const_cast<uint32_t*>(tile.data())), CAIRO_FORMAT_ARGB32, width, height, stride);
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(surface);
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_REPEAT);
    cairo_pattern_set_filter(pattern, nearest ? CAIRO_FILTER_NEAREST : CAIRO_FILTER_BILINEAR);
    if (!t.IsIdentity()) {
        // cairo's pattern matrix leads from the drawing's space to the pattern's, the opposite of
        // tileToDevice: a tile placed at ty = 92 needs -92 here. The path is in device
        // coordinates, so the drawing's space is the device.
        const AffineMatrix inv = t.Inverted();
        cairo_matrix_t m;
        cairo_matrix_init(&m, inv.a, inv.b, inv.c, inv.d, inv.tx, inv.ty);
        cairo_pattern_set_matrix(pattern, &m);
    }
    cairo_save(m_cr);
    cairo_set_source(m_cr, pattern);
    cairo_set_fill_rule(m_cr, path.GetWindingRule() == WindingRule::EvenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
    SetPath(path);
    if (alpha >= 1) {
        cairo_fill(m_cr);
    } else {
        // A fill takes no extra opacity, so the path becomes a clip and the pattern is painted
        // through it. The restore below lifts that clip again.
        cairo_clip(m_cr);
        cairo_paint_with_alpha(m_cr, alpha);
    }
    cairo_restore(m_cr);
    cairo_pattern_destroy(pattern);
    cairo_surface_finish(surface);
    cairo_surface_destroy(surface);
}

// Offsets and blur are kept in points and scaled when the shadow is cast. One value that is not
// finite removes the shadow altogether; a negative blur becomes 0 and one above the limit is cut
// to it.
void GraphicsContext::SetShadow(double offsetX, double offsetY, double blurRadius, Color colour)
{
    if (!std::isfinite(offsetX) || !std::isfinite(offsetY) || !std::isfinite(blurRadius))
        return ClearShadow();
    m_shadow = Shadow{offsetX, offsetY, std::clamp(blurRadius, 0.0, kMaxShadowBlur), colour};
}

namespace {

// The part of the device a shadow's mask needs: the shape's device box grown by what
// the three blur rounds spread (the radius each) and a pixel of antialiasing. Beyond it
// a mask over the whole device stays zero through every pass, so the blurred values
// inside are the same.
struct ShadowMaskBox {
    int32_t x = 0, y = 0, width = 0, height = 0;
    bool Empty() const { return width <= 0 || height <= 0; }
};

// One switch for all threads, hence atomic.
std::atomic<bool> g_wholeSurfaceShadowMasks{false};

// Gives an empty box for extents that are inside out or NaN. With the test switch on, the box is
// the whole device, for comparing the results.
ShadowMaskBox ShadowMaskBoxFor(double x0, double y0, double x1, double y1, int radius, int32_t deviceWidth,
                               int32_t deviceHeight)
{
    if (g_wholeSurfaceShadowMasks)
        return {0, 0, deviceWidth, deviceHeight};
    if (!(x1 >= x0) || !(y1 >= y0))
        return {};
    // A radius of 4 grows the box by 13 pixels on each side, so a shape starting at x = 20 gets a
    // mask starting at 7, cut off at the surface's edge.
    const double grow = 3.0 * radius + 1;
    const double bx0 = std::clamp(std::floor(x0 - grow), 0.0, double(deviceWidth));
    const double by0 = std::clamp(std::floor(y0 - grow), 0.0, double(deviceHeight));
    const double bx1 = std::clamp(std::ceil(x1 + grow), 0.0, double(deviceWidth));
    const double by1 = std::clamp(std::ceil(y1 + grow), 0.0, double(deviceHeight));
    return {int32_t(bx0), int32_t(by0), int32_t(bx1 - bx0), int32_t(by1 - by0)};
}

// Blurs the shape's A8 coverage (three box passes, each along rows then columns,
// approximate a Gaussian) and paints it in the colour where the box lies, moved by the
// offset in device pixels.
void BlurAndPaintShadowMask(cairo_t* cr, cairo_surface_t* mask, const ShadowMaskBox& box, int radius, double dx,
                            double dy, const Color& colour)
{
    cairo_surface_flush(mask);
    if (radius > 0) {
        unsigned char* data = cairo_image_surface_get_data(mask);
        const int stride = cairo_image_surface_get_stride(mask);
        // Holds a copy of the row or column being blurred, as the pass overwrites its input while
        // later sums still need the old values. It is sized for the longer direction and reused
        // for both.
        std::vector<unsigned char> line(size_t(std::max(box.width, box.height)));
        auto pass = [&](int count, int length, auto at) {
            for (int i = 0; i < count; ++i) {
                for (int k = 0; k < length; ++k)
                    line[size_t(k)] = at(i, k);
                int sum = 0;
                for (int k = -radius; k <= radius; ++k)
                    sum += (k >= 0 && k < length) ? line[size_t(k)] : 0;
                for (int k = 0; k < length; ++k) {
                    at(i, k) = static_cast<unsigned char>(sum / (2 * radius + 1));
                    const int out = k - radius, in = k + radius + 1;
                    sum += (in < length ? line[size_t(in)] : 0) - (out >= 0 ? line[size_t(out)] : 0);
                }
            }
        };
        for (int round = 0; round < 3; ++round) {
            // Rows are addressed by the stride and not by the width, because cairo pads the rows
            // of an alpha surface.
            pass(box.height, box.width, [&](int y, int x) -> unsigned char& { return data[size_t(y) * size_t(stride) + size_t(x)]; });
            pass(box.width, box.height, [&](int x, int y) -> unsigned char& { return data[size_t(y) * size_t(stride) + size_t(x)]; });
        }
        // The bytes were changed behind cairo's back, so it has to be told before it uses the
        // mask.
        cairo_surface_mark_dirty(mask);
    }
    cairo_save(cr);
    cairo_set_source_rgba(cr, colour.red, colour.green, colour.blue, colour.alpha);
    cairo_mask_surface(cr, mask, box.x + dx, box.y + dy);
    cairo_restore(cr);
}

} // namespace

void GraphicsContext::SetWholeSurfaceShadowMasksForTesting(bool on) { g_wholeSurfaceShadowMasks = on; }

// Measures the shape, draws its coverage into a mask of just the needed size, then blurs and
// paints that. Both drawing steps swap a temporary context into m_cr so that SetPath can be used
// unchanged; each swap has to be undone before the temporary context is destroyed.
void GraphicsContext::CastShadow(const BezierPath& path, bool stroke)
{
    const Shadow sh = *m_shadow;
    // The blur in device pixels, by the horizontal scale: 3 points at scale 2 give 6.
    const int radius = int(std::lround(sh.blur * m_scaleX));
    // The shape's coverage in an alpha mask of the device part it can reach, blurred, then
    // painted in the shadow's colour at the offset (points, y up, unaffected by the transform).
    cairo_surface_t* probe = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
    cairo_t* measure = cairo_create(probe);
    std::swap(measure, m_cr);
    cairo_set_fill_rule(m_cr, path.GetWindingRule() == WindingRule::EvenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
    SetPath(path);
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    if (stroke) {
        cairo_set_line_width(m_cr, DeviceLineWidth(m_ctm, path.LineWidth()));
        cairo_stroke_extents(m_cr, &x0, &y0, &x1, &y1);
    } else {
        cairo_fill_extents(m_cr, &x0, &y0, &x1, &y1);
    }
    std::swap(measure, m_cr);
    cairo_destroy(measure);
    cairo_surface_destroy(probe);
    const ShadowMaskBox box = ShadowMaskBoxFor(x0, y0, x1, y1, radius, m_deviceWidth, m_deviceHeight);
    if (box.Empty())
        return;
    cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, box.width, box.height);
    if (cairo_surface_status(mask) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(mask);
        return;
    }
    cairo_t* mc = cairo_create(mask);
    // Shifts device coordinates so that the box's corner is the mask's first pixel. The new
    // context's default source is opaque black, so the mask receives plain coverage.
    cairo_translate(mc, -box.x, -box.y);
    std::swap(mc, m_cr);
    cairo_set_fill_rule(m_cr, path.GetWindingRule() == WindingRule::EvenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
    SetPath(path);
    if (stroke) {
        cairo_set_line_width(m_cr, DeviceLineWidth(m_ctm, path.LineWidth()));
        cairo_stroke(m_cr);
    } else {
        cairo_fill(m_cr);
    }
    std::swap(mc, m_cr);
    cairo_destroy(mc);
    // The vertical offset changes sign because user space runs up and the device down: an offset
    // of -2 points at scale 2 moves the shadow 4 pixels down.
    BlurAndPaintShadowMask(m_cr, mask, box, radius, sh.dx * m_scaleX, -sh.dy * m_scaleY, sh.colour);
    cairo_surface_destroy(mask);
}

namespace {

// One per thread, so that a colour's tables are made once for its many batches.
LineRaster& ThreadLineRaster()
{
    thread_local LineRaster raster;
    return raster;
}

// Two per thread for the coverage strokes, as outlines alternate between their halo's
// colour and their line's: each keeps its colour's tables.
LineRaster& ThreadStrokeRaster(const Color& colour)
{
    thread_local LineRaster rasters[2];
    thread_local int last = 0;
    // Only the raster used last is asked; on a miss the other one takes over, and SetColour later
    // gives it the colour. With halo, line, halo, line, each raster keeps its own colour from the
    // third stroke on.
    if (!rasters[last].HasColour(colour))
        last = 1 - last;
    return rasters[last];
}

// One per thread: its mask is kept (all zero) from stroke to stroke.
CoverageStroke& ThreadCoverageStroke()
{
    thread_local CoverageStroke stroke;
    return stroke;
}

} // namespace

// Strokes by one of two ways: the coverage stroke when its scope is active and there is neither a
// shadow nor a usable dash, and cairo otherwise or when that way declines. Width, dash and phase
// are all brought to device pixels first, because the path reaches cairo already transformed.
void GraphicsContext::Stroke(const BezierPath& path, Color colour)
{
    const double width = DeviceLineWidth(m_ctm, path.LineWidth());
    std::vector<double> dash;
    dash.reserve(path.LineDash().size());
    bool usable = !path.LineDash().empty();
    for (double d : path.LineDash()) {
        // A single negative or non-finite entry makes the whole pattern unusable, and the line is
        // then drawn and recorded solid.
        usable = usable && std::isfinite(d) && d >= 0;
        dash.push_back(DeviceLineWidth(m_ctm, d));
    }
    const double phase = DeviceLineWidth(m_ctm, path.LineDashPhase());
    if (m_recording)
        RecordStroke(path, colour, width, usable ? dash : std::vector<double>(), phase);
    if (m_recordOnly)
        return;
    if (m_shadow) {
        CastShadow(path, true);
    } else if (!usable && CoverageStrokeScope::Active()) {
        LineRaster& raster = ThreadStrokeRaster(colour);
        CoverageStroke& stroke = ThreadCoverageStroke();
        // The order matters: OwnRasterDraws fills in the raster's clip box, which Start then
        // reads. The surface's pixels are touched only after all three checks have passed, so a
        // refusal can go on to cairo below.
        if (OwnRasterDraws(colour, raster) &&
            stroke.Start(path, m_ctm, width, raster.x0, raster.y0, raster.x1, raster.y1) && stroke.Worthwhile()) {
            StartOwnRaster(colour, raster);
            stroke.Paint(raster);
            cairo_surface_mark_dirty(m_surface);
            return;
        }
    }
    cairo_save(m_cr);
    cairo_set_source_rgba(m_cr, colour.red, colour.green, colour.blue, colour.alpha);
    // One width in device pixels for every direction: under a transform that stretches only one
    // axis the line still has the same thickness all round.
    cairo_set_line_width(m_cr, width);
    cairo_set_line_cap(m_cr, path.GetLineCap() == LineCap::Round    ? CAIRO_LINE_CAP_ROUND
                              : path.GetLineCap() == LineCap::Square ? CAIRO_LINE_CAP_SQUARE
                                                                     : CAIRO_LINE_CAP_BUTT);
    cairo_set_line_join(m_cr, path.GetLineJoin() == LineJoin::Round    ? CAIRO_LINE_JOIN_ROUND
                               : path.GetLineJoin() == LineJoin::Bevel ? CAIRO_LINE_JOIN_BEVEL
                                                                       : CAIRO_LINE_JOIN_MITER);
    cairo_set_miter_limit(m_cr, path.MiterLimit());
    if (usable)
        cairo_set_dash(m_cr, dash.data(), int(dash.size()), phase);
    SetPath(path);
    cairo_stroke(m_cr);
    cairo_restore(m_cr);
}

// The box grows by half the width, 1.5 pixels for a 3-pixel line. The details are then added to
// the operation Record has just appended, so nothing may be recorded in between.
void GraphicsContext::RecordStroke(const BezierPath& path, Color colour, double deviceWidth,
                                   const std::vector<double>& dash, double phase)
{
    Record(DrawOperation::Kind::StrokePath, path, colour, deviceWidth / 2);
    m_operations.back().lineWidth = deviceWidth;
    if (!dash.empty()) {
        m_operations.back().lineDash = dash;
        m_operations.back().lineDashPhase = phase;
    }
}

// Gives the clip as a half-open pixel box within the surface, or false if it is more than one
// rectangle, cannot be given as rectangles or has an edge between pixels. A clip from x = 10 to 20
// passes, one from 10.5 does not. The result is in device pixels only while cairo's matrix is the
// identity.
bool GraphicsContext::WholePixelClip(int32_t& x0, int32_t& y0, int32_t& x1, int32_t& y1) const
{
    cairo_rectangle_list_t* list = cairo_copy_clip_rectangle_list(m_cr);
    bool ok = list->status == CAIRO_STATUS_SUCCESS && list->num_rectangles <= 1;
    x0 = y0 = 0;
    x1 = m_deviceWidth;
    y1 = m_deviceHeight;
    if (ok && list->num_rectangles == 0) {
        // No rectangles means that nothing is visible, which is still a usable answer: the box is
        // empty and the result stays true.
        x1 = y1 = 0; // everything clipped away
    } else if (ok) {
        const cairo_rectangle_t& r = list->rectangles[0];
        const double rx1 = r.x + r.width, ry1 = r.y + r.height;
        ok = r.x == std::floor(r.x) && r.y == std::floor(r.y) && rx1 == std::floor(rx1) && ry1 == std::floor(ry1);
        if (ok) {
            x0 = int32_t(std::clamp(r.x, 0.0, double(m_deviceWidth)));
            y0 = int32_t(std::clamp(r.y, 0.0, double(m_deviceHeight)));
            x1 = int32_t(std::clamp(rx1, 0.0, double(m_deviceWidth)));
            y1 = int32_t(std::clamp(ry1, 0.0, double(m_deviceHeight)));
        }
    }
    cairo_rectangle_list_destroy(list);
    return ok;
}

namespace {

// As CastShadow for thin lines, with the lines' coverage from the thin-line raster
// (opaque, so the coverage is its alpha) instead of cairo's stroke.
void CastThinLineShadowOf(cairo_t* cr, const BezierPath& path, const AffineMatrix& ctm, double width, int radius,
                          double dx, double dy, const Color& colour, int32_t deviceWidth, int32_t deviceHeight)
{
    // Expects only move and line elements, which the caller has checked, so the first point of
    // each is enough. The box is grown by the full width, more than the half a line reaches to
    // either side.
    double x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    for (const PathElement& e : path.Elements()) {
        const PointD p = ctm.Apply(e.points[0]);
        x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    }
    const ShadowMaskBox box =
        ShadowMaskBoxFor(x0 - width, y0 - width, x1 + width, y1 + width, radius, deviceWidth, deviceHeight);
    if (box.Empty())
        return;
    std::vector<uint32_t> cover(size_t(box.width) * size_t(box.height), 0u);
    // A raster of its own, so the thread's shared one keeps the tables of the line's colour.
    LineRaster shade;
    shade.pixels = cover.data();
    shade.stride = box.width;
    shade.x1 = box.width;
    shade.y1 = box.height;
    // With opaque black on transparent pixels, the alpha byte read out below is the coverage
    // itself.
    shade.SetColour(Color{0, 0, 0, 1});
    PointD current;
    for (const PathElement& e : path.Elements()) {
        const PointD p = ctm.Apply(e.points[0]);
        if (e.kind == PathElementKind::LineTo)
            shade.Segment(current.x - box.x, current.y - box.y, p.x - box.x, p.y - box.y, width);
        current = p;
    }
    cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, box.width, box.height);
    if (cairo_surface_status(mask) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(mask);
        return;
    }
    cairo_surface_flush(mask);
    unsigned char* data = cairo_image_surface_get_data(mask);
    const size_t stride = size_t(cairo_image_surface_get_stride(mask));
    for (int32_t y = 0; y < box.height; ++y)
        for (int32_t x = 0; x < box.width; ++x)
            data[size_t(y) * stride + size_t(x)] = uint8_t(cover[size_t(y) * size_t(box.width) + size_t(x)] >> 24);
    cairo_surface_mark_dirty(mask);
    BlurAndPaintShadowMask(cr, mask, box, radius, dx, dy, colour);
    cairo_surface_destroy(mask);
}

} // namespace


// Whether the pixels may be written without cairo and still match its state. Inside a layer cairo
// draws to a group and not to m_surface, so layers rule it out. Adding the colour's parts tests
// them together, as one NaN or infinity spoils the sum. On success the raster's clip box has been
// set, which StartOwnRaster relies on.
bool GraphicsContext::OwnRasterDraws(const Color& colour, LineRaster& raster) const
{
    return m_layers.empty() && cairo_surface_get_type(m_surface) == CAIRO_SURFACE_TYPE_IMAGE &&
           cairo_image_surface_get_format(m_surface) == CAIRO_FORMAT_ARGB32 &&
           cairo_get_operator(m_cr) == CAIRO_OPERATOR_OVER && cairo_get_antialias(m_cr) != CAIRO_ANTIALIAS_NONE &&
           std::isfinite(colour.red + colour.green + colour.blue + colour.alpha) &&
           WholePixelClip(raster.x0, raster.y0, raster.x1, raster.y1);
}

// Points the raster at the surface's pixels; call it after OwnRasterDraws has agreed, and mark the
// surface dirty once the drawing is done. The flush makes cairo finish its own drawing before the
// memory is touched. cairo counts the stride in bytes, the raster in 4-byte pixels.
void GraphicsContext::StartOwnRaster(const Color& colour, LineRaster& raster)
{
    cairo_surface_flush(m_surface);
    raster.pixels = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(m_surface));
    raster.stride = cairo_image_surface_get_stride(m_surface) / 4;
    raster.prefetch = size_t(raster.stride) * size_t(m_deviceHeight) * 4 >= LineRaster::kPrefetchSurfaceBytes;
    raster.SetColour(colour);
}

void GraphicsContext::FillRects(const std::vector<RectF>& rects, Color colour)
{
    if (rects.empty())
        return;
    LineRaster& raster = ThreadLineRaster();
    // Without b and c the transform only scales, mirrors and moves, so each rectangle remains an
    // upright box in device space.
    const bool own = !m_shadow && m_ctm.b == 0 && m_ctm.c == 0 && OwnRasterDraws(colour, raster);
    // The path is built only where it is needed: for Fill, which records by itself, or for the
    // record made here.
    if (!own || m_recording) {
        BezierPath path;
        for (const RectF& r : rects)
            path.AppendRect(r.x, r.y, r.width, r.height);
        if (!own) {
            Fill(path, colour);
            return;
        }
        Record(DrawOperation::Kind::FillPath, path, colour, 0);
    }
    if (m_recordOnly)
        return;
    StartOwnRaster(colour, raster);
    for (const RectF& r : rects) {
        const PointD a = m_ctm.Apply(PointD{r.x, r.y}), b = m_ctm.Apply(PointD{r.x + r.width, r.y + r.height});
        // The corners are sorted because the transform may swap them: with 100 rows at scale 1, y
        // = 10 to 30 becomes 90 to 70.
        raster.Box(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y));
    }
    cairo_surface_mark_dirty(m_surface);
}

// A quick way for thin solid lines made of moves and lines only. A dash, a curve, a closed
// subpath, a larger width or a state the raster cannot match goes to Stroke, which does its own
// recording, so this method records only once it has settled on the raster.
void GraphicsContext::StrokeLineSegments(const BezierPath& path, Color colour)
{
    const double width = DeviceLineWidth(m_ctm, path.LineWidth());
    bool thin = path.LineDash().empty() && width > 0 && width <= kThinLineWidth;
    for (const PathElement& e : path.Elements())
        thin = thin && (e.kind == PathElementKind::MoveTo || e.kind == PathElementKind::LineTo);
    LineRaster& raster = ThreadLineRaster();
    thin = thin && OwnRasterDraws(colour, raster);
    if (!thin) {
        Stroke(path, colour);
        return;
    }
    if (m_recording)
        RecordStroke(path, colour, width, {}, 0);
    if (m_recordOnly)
        return;
    if (m_shadow)
        CastThinLineShadowOf(m_cr, path, m_ctm, width, int(std::lround(m_shadow->blur * m_scaleX)),
                             m_shadow->dx * m_scaleX, -m_shadow->dy * m_scaleY, m_shadow->colour, m_deviceWidth,
                             m_deviceHeight);
    StartOwnRaster(colour, raster);
    // The end of the previous element in device space. A move only updates it, a line also draws
    // from it.
    PointD current;
    for (const PathElement& e : path.Elements()) {
        const PointD p = m_ctm.Apply(e.points[0]);
        if (e.kind == PathElementKind::LineTo)
            raster.Segment(current.x, current.y, p.x, p.y, width);
        current = p;
    }
    cairo_surface_mark_dirty(m_surface);
}

// cairo saves its clip, operator and antialiasing; the transform, shadow and interpolation live
// here and get a stack each. All of them are pushed together, so they have the same depth.
void GraphicsContext::SaveState()
{
    cairo_save(m_cr);
    m_saved.push_back(m_ctm);
    m_savedShadows.push_back(m_shadow);
    m_savedInterpolations.push_back(m_interpolation);
}

// Drawing up to EndTransparencyLayer gathers in a cairo group and is then painted as one picture,
// so overlapping shapes in it do not show through each other. Opacity is held to 0 ... 1, and one
// that is not finite counts as 1. While m_layers holds an entry, OwnRasterDraws refuses.
void GraphicsContext::BeginTransparencyLayer(double alpha)
{
    SaveState();
    cairo_push_group(m_cr);
    m_layers.push_back(std::isfinite(alpha) ? std::clamp(alpha, 0.0, 1.0) : 1.0);
}

// Does nothing without an open layer. States saved inside the layer must be restored before this
// call, as cairo's groups and saves have to nest.
void GraphicsContext::EndTransparencyLayer()
{
    if (m_layers.empty())
        return;
    cairo_pop_group_to_source(m_cr);
    cairo_paint_with_alpha(m_cr, m_layers.back());
    m_layers.pop_back();
    // Undoes the SaveState of BeginTransparencyLayer, which also drops the group as cairo's
    // source.
    RestoreState();
}

// An extra call with nothing saved is ignored, so cairo's own stack is not popped too far.
void GraphicsContext::RestoreState()
{
    if (m_saved.empty())
        return;
    cairo_restore(m_cr);
    m_ctm = m_saved.back();
    m_saved.pop_back();
    m_shadow = m_savedShadows.back();
    m_savedShadows.pop_back();
    // Compared before its entry is popped, and set again only if it was changed since the matching
    // save. The setter keeps m_interpolation and m_cr in step.
    if (m_savedInterpolations.back() != m_interpolation)
        SetImageInterpolation(m_savedInterpolations.back());
    m_savedInterpolations.pop_back();
}

void GraphicsContext::SetImageInterpolation(ImageInterpolation interpolation)
{
    m_interpolation = interpolation;
    Graphics::SetImageInterpolation(m_cr, interpolation);
}

// The new transform applies to points first and the earlier one after it: a move by 10 under a
// scale of 2 shifts by 20 device pixels. cairo's matrix is left alone.
void GraphicsContext::ConcatTransform(const AffineMatrix& m) { m_ctm = m.Then(m_ctm); }

// Clips are applied in record-only mode too, so ClipBoundingBox still answers correctly there. A
// clip can only shrink; RestoreState brings back the earlier one.
void GraphicsContext::ClipToRect(RectF rect)
{
    const BezierPath path = BezierPath::WithRect(rect.x, rect.y, rect.width, rect.height);
    if (m_recording)
        Record(DrawOperation::Kind::ClipRect, path, Color{}, 0);
    SetPath(path);
    cairo_clip(m_cr);
}

void GraphicsContext::ClipToPath(const BezierPath& path)
{
    if (m_recording)
        Record(DrawOperation::Kind::ClipPath, path, Color{}, 0);
    // Clipping follows cairo's current fill rule. With no save around it, the rule stays set after
    // this call, so later fills set their own.
    cairo_set_fill_rule(m_cr, path.GetWindingRule() == WindingRule::EvenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
    SetPath(path);
    cairo_clip(m_cr);
}

// The clip's box in user space. cairo answers in device pixels, as its matrix is the identity, and
// the corners go back through the inverse. Under a rotation the result surrounds the turned box
// and is larger than the clip. At scale 2 with 100 rows, device 50 by 100 from the top left gives
// 25 by 50.
RectF GraphicsContext::ClipBoundingBox() const
{
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    cairo_clip_extents(m_cr, &x0, &y0, &x1, &y1);
    const AffineMatrix toUser = m_ctm.Inverted();
    double ux0 = 0, uy0 = 0, ux1 = 0, uy1 = 0;
    bool first = true;
    for (const PointD corner : {PointD{x0, y0}, PointD{x1, y0}, PointD{x1, y1}, PointD{x0, y1}}) {
        const PointD p = toUser.Apply(corner);
        if (first) {
            ux0 = ux1 = p.x;
            uy0 = uy1 = p.y;
            first = false;
        }
        ux0 = std::min(ux0, p.x), ux1 = std::max(ux1, p.x), uy0 = std::min(uy0, p.y), uy1 = std::max(uy1, p.y);
    }
    return RectF{ux0, uy0, ux1 - ux0, uy1 - uy0};
}

void GraphicsContext::DrawText(const std::vector<TextRun>& runs, RectF rect)
{
    DrawText(runs, rect, TextLayoutOptions{});
}

void GraphicsContext::DrawText(const std::vector<TextRun>& runs, RectF rect, const TextLayoutOptions& options)
{
    // Only the recorded operation uses this: the first run stands for the whole text.
    const Color colour = runs.empty() ? Color{} : Color{runs[0].colour.red, runs[0].colour.green, runs[0].colour.blue, runs[0].colour.alpha};
    ShowText(rect, colour, [&] {
        PangoLayout* layout = MakeTextLayout(m_cr, runs, rect.width, options);
        double x = 0;
        if (!options.wrap && !options.ellipsizeEnd && options.alignment != TextAlignment::Left) {
            double w = 0, h = 0;
            MeasureTextLayout(layout, w, h);
            // Unwrapped text is placed by hand. In a 100-point rectangle, 60 points of text start
            // at 20 when centred and at 40 when aligned right. Wider text gives a negative start,
            // so 140 points centred begin at -20 and are clipped at both ends.
            x = (rect.width - w) * (options.alignment == TextAlignment::Centre ? 0.5 : 1.0);
        }
        cairo_move_to(m_cr, x, 0);
        pango_cairo_show_layout(m_cr, layout);
        RecordShownText(layout, x);
        g_object_unref(layout);
    });
}

// Shows a layout that has already been measured instead of building another. The colour goes only
// into the recorded operation.
void GraphicsContext::DrawText(const TextMeasure& measure, RectF rect, TextAlignment alignment, Color colour)
{
    ShowText(rect, colour, [&] {
        double w = 0, h = 0;
        measure.Size(w, h);
        const double x = alignment == TextAlignment::Left ? 0 : (rect.width - w) * (alignment == TextAlignment::Centre ? 0.5 : 1.0);
        cairo_move_to(m_cr, x, 0);
        pango_cairo_show_layout(m_cr, measure.Layout());
        RecordShownText(measure.Layout(), x);
    });
}

// Completes the text operation ShowText has just recorded, so it must be called from the show
// step, while the text matrix and the clip to the rectangle are still set; the clip extents are
// then in the same units as x. If the last operation is not a text one, nothing is changed.
void GraphicsContext::RecordShownText(PangoLayout* layout, double x)
{
    if (!m_recording || m_operations.empty() || m_operations.back().kind != DrawOperation::Kind::Text)
        return;
    DrawOperation& op = m_operations.back();
    op.text = pango_layout_get_text(layout);
    op.lines = pango_layout_get_line_count(layout);
    PangoRectangle ink;
    pango_layout_get_extents(layout, &ink, nullptr);
    double cx0 = 0, cy0 = 0, cx1 = 0, cy1 = 0;
    cairo_clip_extents(m_cr, &cx0, &cy0, &cx1, &cy1);
    // A quarter point of antialiasing past the clip shows nothing of a letter.
    constexpr double kSlack = 0.25;
    // Pango measures in units of 1 / PANGO_SCALE. The ink box is used and not the logical one, so
    // spaces at the ends do not count as cut. Only the left and right sides are looked at, and
    // text without ink is never cut.
    const double x0 = x + double(ink.x) / PANGO_SCALE, x1 = x0 + double(ink.width) / PANGO_SCALE;
    op.cut = ink.width > 0 && (x0 < cx0 - kSlack || x1 > cx1 + kSlack);
}

// Sets up the text space, clips to the rectangle and calls show inside it. The operation is
// recorded before show runs, because RecordShownText adds to it. There is no early return for
// record-only mode, as the text, line count and cut come out of the show step.
template <class Show>
void GraphicsContext::ShowText(RectF rect, Color colour, Show&& show)
{
    if (!(rect.width > 0 && rect.height > 0))
        return;
    if (m_recording)
        Record(DrawOperation::Kind::Text, BezierPath::WithRect(rect.x, rect.y, rect.width, rect.height), colour, 0);
    // Text space: origin at the rectangle's top left, y down, so glyphs stay upright. A
    // flipped user space (a flipped view's) runs down already, from the rectangle's top.
    const bool flipped = (m_ctm.d > 0) != (m_base.d > 0);
    const AffineMatrix text = (flipped ? AffineMatrix{1, 0, 0, 1, rect.x, rect.y} : AffineMatrix{1, 0, 0, -1, rect.x, rect.y + rect.height})
                                  .Then(m_ctm);
    cairo_save(m_cr);
    cairo_matrix_t m;
    cairo_matrix_init(&m, text.a, text.b, text.c, text.d, text.tx, text.ty);
    cairo_set_matrix(m_cr, &m);
    cairo_rectangle(m_cr, 0, 0, rect.width, rect.height);
    cairo_clip(m_cr);
    show();
    cairo_restore(m_cr);
}

SizeF GraphicsContext::MeasureText(const std::vector<TextRun>& runs, double width)
{
    SizeF size;
    MeasureTextOnce(runs, width)->Size(size.width, size.height);
    return size;
}

SizeF GraphicsContext::MeasureTextInk(const std::vector<TextRun>& runs)
{
    SizeF size;
    MeasureTextOnce(runs, 0)->InkSize(size.width, size.height);
    return size;
}

std::size_t GraphicsContext::VisibleTextBytes(const std::vector<TextRun>& runs, double width, double height)
{
    // Written so that a NaN is turned away along with zero and negative sizes.
    if (!(width > 0) || !(height > 0))
        return 0;
    return MeasureTextOnce(runs, width)->VisibleBytes(height, nullptr);
}

std::unique_ptr<TextMeasure> GraphicsContext::MeasureTextOnce(const std::vector<TextRun>& runs, double width)
{
    cairo_save(m_cr);
    // Measured without any matrix, so the result does not depend on a transform set at the time;
    // the restore brings cairo's matrix back.
    cairo_identity_matrix(m_cr);
    auto measure = std::make_unique<TextMeasure>(MakeTextLayout(m_cr, runs, width));
    cairo_restore(m_cr);
    return measure;
}

// Turning it off also sends lines and rectangles back to cairo, as OwnRasterDraws asks for
// antialiasing.
void GraphicsContext::SetAntialias(bool on) { cairo_set_antialias(m_cr, on ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE); }

void GraphicsContext::SetCompositingOperation(CompositingOperation op)
{
    // cairo keeps the operator in the state cairo_save pushes, so RestoreState undoes it.
    cairo_set_operator(m_cr, op == CompositingOperation::Copy ? CAIRO_OPERATOR_SOURCE : CAIRO_OPERATOR_OVER);
}

// Reads cairo's state directly, so it stays right after a RestoreState. Any operator other than
// the source one is reported as source-over.
CompositingOperation GraphicsContext::GetCompositingOperation() const
{
    return cairo_get_operator(m_cr) == CAIRO_OPERATOR_SOURCE ? CompositingOperation::Copy
                                                             : CompositingOperation::SourceOver;
}

std::string DrawOperationName(DrawOperation::Kind kind)
{
    switch (kind) {
    case DrawOperation::Kind::FillRect: return "fill-rect";
    case DrawOperation::Kind::FillPath: return "fill-path";
    case DrawOperation::Kind::StrokePath: return "stroke-path";
    case DrawOperation::Kind::Image: return "image";
    case DrawOperation::Kind::ClipRect: return "clip-rect";
    case DrawOperation::Kind::ClipPath: return "clip-path";
    case DrawOperation::Kind::Text: return "text";
    }
    // Reached only by a value outside the enumeration. Without a default case, compilers that
    // check switches can point out a kind that was added without a name.
    return "unknown";
}

// The current context stays current; it is only remembered. Pair this with RestoreGraphicsState on
// the same thread, as the stack is per thread.
void GraphicsContext::SaveGraphicsState() { t_contexts.saved.push_back(t_contexts.current); }

// Flushes the context being left, so a representation drawn through a copy holds the new pixels
// before anyone goes on to use it. Does nothing if no context was saved; the one brought back may
// be null.
void GraphicsContext::RestoreGraphicsState()
{
    if (t_contexts.saved.empty())
        return;
    if (t_contexts.current)
        t_contexts.current->Flush();
    t_contexts.current = std::move(t_contexts.saved.back());
    t_contexts.saved.pop_back();
}

// Replaces the current context without flushing or saving the old one; SaveGraphicsState has to
// come first if it is wanted back.
void GraphicsContext::SetCurrentContext(std::shared_ptr<GraphicsContext> context)
{
    t_contexts.current = std::move(context);
}

std::shared_ptr<GraphicsContext> GraphicsContext::CurrentContext() { return t_contexts.current; }

} // namespace QorPlatform::Graphics

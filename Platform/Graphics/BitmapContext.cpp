/*
 * Draws through Cairo into a private copy of the caller's pixels whose red and blue channels are
 * swapped. Creation copies the pixels in, the clip and picture calls change only the copy, and a
 * flush or the destructor writes the whole copy back. Anything the caller writes to its own buffer
 * in between is therefore overwritten. That buffer is held by plain pointer and must outlive the
 * context.
 */
#include "Platform/Graphics/BitmapContext.h"
#include "Platform/Graphics/CairoPixels.h"

#include <cairo.h>

#include <cmath>

namespace QorPlatform::Graphics {

namespace {

// Cairo takes its coefficients in the same order and meaning as these fields, so nothing is
// transposed.
cairo_matrix_t ToCairo(const AffineMatrix& m)
{
    cairo_matrix_t c;
    cairo_matrix_init(&c, m.a, m.b, m.c, m.d, m.tx, m.ty);
    return c;
}

} // namespace

std::unique_ptr<BitmapContext> BitmapContext::Create(uint32_t* pixels, int32_t width, int32_t height)
{
    if (!pixels || width <= 0 || height <= 0 || width > 32767 || height > 32767)
        return nullptr;
    std::unique_ptr<BitmapContext> ctx(new BitmapContext());
    ctx->m_target = pixels;
    ctx->m_width = width;
    ctx->m_height = height;
    ctx->m_argb.resize(size_t(width) * size_t(height));
    for (size_t i = 0; i < ctx->m_argb.size(); ++i)
        ctx->m_argb[i] = SwapRedBlue(pixels[i]);
    // Cairo borrows this memory instead of copying it, so the vector must not be resized while the
    // surface lives. Rows are packed, four bytes a pixel.
    ctx->m_surface = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(ctx->m_argb.data()),
                                                         CAIRO_FORMAT_ARGB32, width, height, width * 4);
    if (cairo_surface_status(ctx->m_surface) != CAIRO_STATUS_SUCCESS)
        return nullptr;
    ctx->m_cr = cairo_create(ctx->m_surface);
    if (cairo_status(ctx->m_cr) != CAIRO_STATUS_SUCCESS)
        return nullptr;
    cairo_set_operator(ctx->m_cr, CAIRO_OPERATOR_OVER);
    return ctx;
}

BitmapContext::~BitmapContext()
{
    if (m_cr) {
        // Has to come before the context and surface are released, because the flush uses both.
        Flush();
        cairo_destroy(m_cr);
    }
    if (m_surface)
        cairo_surface_destroy(m_surface);
}

void BitmapContext::Flush()
{
    if (!m_cr)
        return;
    // Makes Cairo finish pending drawing before the pixels are read behind its back.
    cairo_surface_flush(m_surface);
    for (size_t i = 0; i < m_argb.size(); ++i)
        m_target[i] = SwapRedBlue(m_argb[i]);
}

void BitmapContext::ClipToPath(const BezierPath& path)
{
    cairo_new_path(m_cr);
    for (const PathElement& e : path.Elements()) {
        switch (e.kind) {
        case PathElementKind::MoveTo:
            cairo_move_to(m_cr, e.points[0].x, e.points[0].y);
            break;
        case PathElementKind::LineTo:
            cairo_line_to(m_cr, e.points[0].x, e.points[0].y);
            break;
        case PathElementKind::CurveTo:
            cairo_curve_to(m_cr, e.points[0].x, e.points[0].y, e.points[1].x, e.points[1].y, e.points[2].x,
                           e.points[2].y);
            break;
        case PathElementKind::ClosePath:
            cairo_close_path(m_cr);
            break;
        }
    }
    cairo_set_fill_rule(m_cr, CAIRO_FILL_RULE_WINDING);
    // Intersects with the clip already in force, so successive calls can only narrow the area, and
    // clears the current path.
    cairo_clip(m_cr);
}

void BitmapContext::FillClipWithPattern(const RgbaImage& picture, const AffineMatrix& patternToContext,
                                        Sampling sampling)
{
    if (!Usable(picture))
        return;
    PictureSurface source(picture);
    if (!source.ok())
        return;
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(source.surface);
    cairo_matrix_t m = ToCairo(patternToContext);
    // A Cairo pattern matrix maps from the context to the picture, the opposite of the parameter.
    // With a scale of 2 the inverse is 0.5, so context position 10 samples picture position 5. A
    // matrix without an inverse draws nothing.
    if (cairo_matrix_invert(&m) != CAIRO_STATUS_SUCCESS) {
        cairo_pattern_destroy(pattern);
        return;
    }
    cairo_pattern_set_matrix(pattern, &m);
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_REPEAT);
    cairo_pattern_set_filter(pattern, sampling == Sampling::Nearest ? CAIRO_FILTER_NEAREST : CAIRO_FILTER_GOOD);
    double x0, y0, x1, y1;
    // These extents are only the clip's bounding box; the clip itself still shapes what the fill
    // paints.
    cairo_clip_extents(m_cr, &x0, &y0, &x1, &y1);
    cairo_set_source(m_cr, pattern);
    cairo_rectangle(m_cr, x0, y0, x1 - x0, y1 - y0);
    cairo_fill(m_cr);
    cairo_pattern_destroy(pattern);
}

void BitmapContext::DrawImage(const RgbaImage& picture, const AffineMatrix& pictureToContext, Sampling sampling)
{
    if (!Usable(picture))
        return;
    PictureSurface source(picture);
    if (!source.ok())
        return;
    // Confines the transform and the source to this call; otherwise the next drawing would build
    // on them.
    cairo_save(m_cr);
    const cairo_matrix_t m = ToCairo(pictureToContext);
    cairo_transform(m_cr, &m);
    // Set after the transform because Cairo ties a source to the user space in force at that
    // moment. The picture's corner thus lands at the transformed origin, matching the rectangle
    // filled below.
    cairo_set_source_surface(m_cr, source.surface, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(m_cr),
                             sampling == Sampling::Nearest ? CAIRO_FILTER_NEAREST : CAIRO_FILTER_GOOD);
    cairo_rectangle(m_cr, 0, 0, picture.width, picture.height);
    cairo_fill(m_cr);
    cairo_restore(m_cr);
}

} // namespace QorPlatform::Graphics

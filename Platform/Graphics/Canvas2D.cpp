/*
 * Draws shapes, pictures, tiles and text with cairo and Pango onto one ARGB32 surface, and loads
 * PNG files into the same kind of pixel list. Methods that take a rectangle flip it into cairo's
 * y-down space through Top, and colour, clip and transform are set between a save and a restore so
 * that they do not leak into the next call. Measuring and drawing text share Layout, so equal runs
 * and widths wrap alike. PictureSurface swaps red and blue on the way in, Pixels and LoadPng on
 * the way out.
 */
#include "Platform/Graphics/Canvas2D.h"
#include "Platform/Graphics/BitmapImageRep.h"
#include "Platform/Graphics/CairoPixels.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#if defined(__SANITIZE_ADDRESS__)
// Fontconfig keeps its font lists for the life of the process.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
#endif

namespace QorPlatform::Graphics {

namespace {

constexpr double kPi = 3.14159265358979323846;

void SetColour(cairo_t* cr, const Rgba& c) { cairo_set_source_rgba(cr, c.red, c.green, c.blue, c.alpha); }

// The signature and the image header chunk that must come first in every PNG.
constexpr unsigned char kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr std::size_t kPngHeaderBytes = 8 + 4 + 4 + 4 + 4; // signature, length, type, width, height

uint32_t BigEndian32(const unsigned char* p)
{
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

// The declared size within the pixel limit, read before the decoder allocates anything.
bool PngSizeIsAllowed(const unsigned char (&head)[kPngHeaderBytes])
{
    // An IHDR chunk carries 13 bytes of data by the PNG format; with any other length or type,
    // bytes 16 and 20 need not hold the width and height.
    if (std::memcmp(head, kPngSignature, sizeof kPngSignature) != 0 || BigEndian32(head + 8) != 13 ||
        std::memcmp(head + 12, "IHDR", 4) != 0)
        return false;
    // Widened before multiplying: 65536 x 65536 is 2^32, which would wrap to 0 in 32 bits, while
    // the product of two 32-bit values fits in 64.
    const uint64_t width = BigEndian32(head + 16), height = BigEndian32(head + 20);
    return width > 0 && height > 0 && width * height <= BitmapImageRep::MaxPixels();
}

cairo_status_t ReadPngBytes(void* file, unsigned char* data, unsigned int length)
{
    return std::fread(data, 1, length, static_cast<std::FILE*>(file)) == length ? CAIRO_STATUS_SUCCESS
                                                                                 : CAIRO_STATUS_READ_ERROR;
}

} // namespace

std::unique_ptr<Canvas2D> Canvas2D::Create(int32_t width, int32_t height)
{
    if (width <= 0 || height <= 0)
        return nullptr;
    std::unique_ptr<Canvas2D> c(new Canvas2D);
    c->m_width = width;
    c->m_height = height;
    c->m_surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    // Cairo reports failure through a surface in an error state, not a null pointer. Returning
    // here lets the destructor release whatever was already made.
    if (cairo_surface_status(c->m_surface) != CAIRO_STATUS_SUCCESS)
        return nullptr;
    c->m_cr = cairo_create(c->m_surface);
    if (cairo_status(c->m_cr) != CAIRO_STATUS_SUCCESS)
        return nullptr;
    return c;
}

Canvas2D::~Canvas2D()
{
    if (m_cr)
        cairo_destroy(m_cr);
    if (m_surface)
        cairo_surface_destroy(m_surface);
}

void Canvas2D::FillRect(const CanvasRect& r, const Rgba& colour)
{
    cairo_save(m_cr);
    SetColour(m_cr, colour);
    cairo_rectangle(m_cr, r.x, Top(r), r.width, r.height);
    cairo_fill(m_cr);
    cairo_restore(m_cr);
}

void Canvas2D::FillAndStrokeRoundedRect(const CanvasRect& r, double radius, const Rgba& fill, const Rgba& stroke)
{
    const double x = r.x, y = Top(r), w = r.width, h = r.height;
    // At most half the shorter side, so that opposite corners cannot overlap: a 60 x 20 rectangle
    // with radius 15 gets 10.
    const double k = std::clamp(radius, 0.0, std::min(w, h) / 2);
    cairo_save(m_cr);
    // The path is not part of what cairo_restore brings back. A current point left by DrawText's
    // cairo_move_to would otherwise be joined to the first arc by a stray line.
    cairo_new_path(m_cr);
    // Angles grow clockwise on screen because y points down: top right, bottom right, bottom left,
    // top left. Each cairo_arc first draws a line from the previous one's end, which makes the
    // straight sides.
    cairo_arc(m_cr, x + w - k, y + k, k, -kPi / 2, 0);
    cairo_arc(m_cr, x + w - k, y + h - k, k, 0, kPi / 2);
    cairo_arc(m_cr, x + k, y + h - k, k, kPi / 2, kPi);
    cairo_arc(m_cr, x + k, y + k, k, kPi, 3 * kPi / 2);
    cairo_close_path(m_cr);
    SetColour(m_cr, fill);
    cairo_fill_preserve(m_cr);
    SetColour(m_cr, stroke);
    cairo_set_line_width(m_cr, 1);
    cairo_stroke(m_cr);
    cairo_restore(m_cr);
}

void Canvas2D::DrawImage(const RgbaImage& picture, const CanvasRect& r, double opacity)
{
    const PictureSurface s(picture);
    // A zero scale has no inverse and would put the context into a lasting error state, so empty
    // rectangles must return before cairo_scale.
    if (!s.ok() || r.width <= 0 || r.height <= 0)
        return;
    cairo_save(m_cr);
    cairo_translate(m_cr, r.x, Top(r));
    cairo_scale(m_cr, r.width / picture.width, r.height / picture.height);
    cairo_set_source_surface(m_cr, s.surface, 0, 0);
    // Scaled edges keep the picture's own pixels instead of fading into nothing.
    cairo_pattern_set_extend(cairo_get_source(m_cr), CAIRO_EXTEND_PAD);
    // With the padded edges the source covers the whole plane, so this clip is what keeps the
    // paint inside the rectangle.
    cairo_rectangle(m_cr, 0, 0, picture.width, picture.height);
    cairo_clip(m_cr);
    cairo_paint_with_alpha(m_cr, opacity);
    cairo_restore(m_cr);
}

void Canvas2D::FillWithPattern(const RgbaImage& tile)
{
    const PictureSurface s(tile);
    if (!s.ok())
        return;
    cairo_save(m_cr);
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(s.surface);
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_REPEAT);
    cairo_set_source(m_cr, pattern);
    cairo_paint(m_cr);
    // The context holds its own reference to the pattern until the restore below, which comes
    // before s frees the words the pattern reads.
    cairo_pattern_destroy(pattern);
    cairo_restore(m_cr);
}

PangoLayout* Canvas2D::Layout(const std::vector<TextRun>& runs, double width) const
{
    return MakeTextLayout(m_cr, runs, width);
}

CanvasSize Canvas2D::MeasureText(const std::vector<TextRun>& runs, double width) const
{
    PangoLayout* layout = Layout(runs, width);
    CanvasSize size;
    MeasureTextLayout(layout, size.width, size.height);
    g_object_unref(layout);
    return size;
}

void Canvas2D::DrawText(const std::vector<TextRun>& runs, const CanvasRect& r)
{
    PangoLayout* layout = Layout(runs, r.width);
    cairo_save(m_cr);
    cairo_rectangle(m_cr, r.x, Top(r), r.width, r.height);
    cairo_clip(m_cr);
    // Must follow cairo_clip, which clears the path and with it the current point, where Pango
    // puts the layout's top-left corner.
    cairo_move_to(m_cr, r.x, Top(r));
    pango_cairo_show_layout(m_cr, layout);
    cairo_restore(m_cr);
    g_object_unref(layout);
}

RgbaImage Canvas2D::Pixels() const
{
    cairo_surface_flush(m_surface);
    RgbaImage out{m_width, m_height, std::vector<uint32_t>(size_t(m_width) * size_t(m_height))};
    const unsigned char* data = cairo_image_surface_get_data(m_surface);
    const int stride = cairo_image_surface_get_stride(m_surface);
    for (int32_t y = 0; y < m_height; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(data + size_t(y) * size_t(stride));
        for (int32_t x = 0; x < m_width; ++x)
            out.pixels[size_t(y) * size_t(m_width) + size_t(x)] = SwapRedBlue(row[x]);
    }
    return out;
}

std::optional<RgbaImage> LoadPng(const std::string& path)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
        return std::nullopt;
    unsigned char head[kPngHeaderBytes];
    const bool allowed = std::fread(head, 1, sizeof head, file) == sizeof head && PngSizeIsAllowed(head);
    // The header check consumed the first bytes, and the decoder needs the stream from its
    // signature on.
    if (!allowed || std::fseek(file, 0, SEEK_SET) != 0) {
        std::fclose(file);
        return std::nullopt;
    }
    // Cairo reads the whole picture during this call, so the file can be closed straight
    // afterwards.
    cairo_surface_t* s = cairo_image_surface_create_from_png_stream(ReadPngBytes, file);
    std::fclose(file);
    std::optional<RgbaImage> out;
    if (cairo_surface_status(s) == CAIRO_STATUS_SUCCESS) {
        cairo_surface_t* argb = s;
        // An opaque PNG arrives as RGB24, whose top byte is undefined; painting it onto a
        // transparent ARGB32 surface gives every pixel a real alpha of 255.
        if (cairo_image_surface_get_format(s) != CAIRO_FORMAT_ARGB32) {
            // Bring every PNG to one form.
            argb = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, cairo_image_surface_get_width(s),
                                              cairo_image_surface_get_height(s));
            cairo_t* cr = cairo_create(argb);
            cairo_set_source_surface(cr, s, 0, 0);
            cairo_paint(cr);
            cairo_destroy(cr);
        }
        cairo_surface_flush(argb);
        const int w = cairo_image_surface_get_width(argb), h = cairo_image_surface_get_height(argb);
        const int stride = cairo_image_surface_get_stride(argb);
        const unsigned char* data = cairo_image_surface_get_data(argb);
        // If the second surface could not be made, cairo reports a size of 0 and null data for it,
        // and the result stays empty.
        if (w > 0 && h > 0 && data) {
            RgbaImage img{w, h, std::vector<uint32_t>(size_t(w) * size_t(h))};
            for (int y = 0; y < h; ++y) {
                const auto* row = reinterpret_cast<const uint32_t*>(data + size_t(y) * size_t(stride));
                for (int x = 0; x < w; ++x)
                    img.pixels[size_t(y) * size_t(w) + size_t(x)] = SwapRedBlue(row[x]);
            }
            out = std::move(img);
        }
        if (argb != s)
            cairo_surface_destroy(argb);
    }
    cairo_surface_destroy(s);
    return out;
}

} // namespace QorPlatform::Graphics

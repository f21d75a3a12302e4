#pragma once
// A 2-D picture drawn with cairo and Pango: rectangles, rounded cards, pictures with an
// opacity, repeated patterns and wrapped text. Coordinates have their origin at the
// bottom-left corner, y up; the pixels come out as premultiplied R, G, B, A bytes with
// the top row first.
#include "Platform/Graphics/BitmapContext.h"
#include "Platform/Graphics/TextLayout.h"

#include <cairo.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

typedef struct _PangoLayout PangoLayout;

namespace QorPlatform::Graphics {

struct CanvasRect {
    double x = 0, y = 0, width = 0, height = 0; // x, y: bottom-left corner
};

struct CanvasSize {
    double width = 0, height = 0;
};

class Canvas2D {
public:
    // A transparent width x height picture; null when cairo cannot make it.
    static std::unique_ptr<Canvas2D> Create(int32_t width, int32_t height);
    ~Canvas2D();
    Canvas2D(const Canvas2D&) = delete;
    Canvas2D& operator=(const Canvas2D&) = delete;

    int32_t Width() const { return m_width; }
    int32_t Height() const { return m_height; }

    void FillRect(const CanvasRect& r, const Rgba& colour);
    // Filled, then stroked with a line width of 1.
    void FillAndStrokeRoundedRect(const CanvasRect& r, double radius, const Rgba& fill, const Rgba& stroke);
    // The whole picture scaled into the rectangle, source over at the opacity.
    void DrawImage(const RgbaImage& picture, const CanvasRect& r, double opacity);
    // The whole canvas covered with the tile repeated from the top-left corner.
    void FillWithPattern(const RgbaImage& tile);

    // The size of the runs laid out in one paragraph wrapped at `width`.
    CanvasSize MeasureText(const std::vector<TextRun>& runs, double width) const;
    // Draws the runs wrapped at the rectangle's width from its top edge, clipped to it.
    void DrawText(const std::vector<TextRun>& runs, const CanvasRect& r);

    // Premultiplied words 0xAABBGGRR, rows from the top.
    RgbaImage Pixels() const;

private:
    Canvas2D() = default;
    PangoLayout* Layout(const std::vector<TextRun>& runs, double width) const;
    // Canvas y (bottom-left origin) of a rectangle's top edge, in cairo's y-down space.
    double Top(const CanvasRect& r) const { return m_height - (r.y + r.height); }

    int32_t m_width = 0, m_height = 0;
    cairo_surface_t* m_surface = nullptr;
    cairo_t* m_cr = nullptr;
};

// A PNG file as premultiplied pixels; nothing when it cannot be read or declares more
// pixels than the picture limit (BitmapImageRep::MaxPixels), which is checked first.
std::optional<RgbaImage> LoadPng(const std::string& path);

} // namespace QorPlatform::Graphics

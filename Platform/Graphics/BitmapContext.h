#pragma once
// A 2D drawing context over 32-bit premultiplied pixels in R, G, B, A byte order, y
// down: clip by a path under the non-zero rule, fill with a picture repeated under an
// affine matrix, draw a picture into a rectangle or under a matrix, source over.
#include "Platform/Graphics/AffineMatrix.h"
#include "Platform/Graphics/BezierPath.h"

#include <cairo.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace QorPlatform::Graphics {

// Pixels as 32-bit words 0xAABBGGRR (bytes R, G, B, A), premultiplied, rows from the top.
struct RgbaImage {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint32_t> pixels;
};

enum class Sampling { Nearest, Smooth };

class BitmapContext {
public:
    // Draws into the caller's pixels (width x height words); written back by Flush and
    // on destruction. Null for a size of 0 or one cairo refuses.
    static std::unique_ptr<BitmapContext> Create(uint32_t* pixels, int32_t width, int32_t height);
    ~BitmapContext();
    BitmapContext(const BitmapContext&) = delete;
    BitmapContext& operator=(const BitmapContext&) = delete;

    // Intersects the clip with the path (non-zero winding).
    void ClipToPath(const BezierPath& path);
    // Fills the clip's bounding box with the picture repeated without gaps; the matrix
    // maps picture pixels to this context's pixels.
    void FillClipWithPattern(const RgbaImage& picture, const AffineMatrix& patternToContext, Sampling sampling);
    // Draws the whole picture under the matrix (picture pixels to context pixels).
    void DrawImage(const RgbaImage& picture, const AffineMatrix& pictureToContext, Sampling sampling);
    void Flush();

private:
    BitmapContext() = default;
    uint32_t* m_target = nullptr;
    int32_t m_width = 0, m_height = 0;
    std::vector<uint32_t> m_argb;
    cairo_surface_t* m_surface = nullptr;
    cairo_t* m_cr = nullptr;
};

} // namespace QorPlatform::Graphics

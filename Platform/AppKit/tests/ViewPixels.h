#pragma once
// Tests of drawing that look at pixels: a picture of one colour, and what a view's
// DrawRect makes of its bounds alone.
#include "Platform/AppKit/View.h"
#include "Platform/Graphics/BitmapImageRep.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/Graphics/Image.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace QorTest {

// w x h points of one opaque colour (0xAARRGGBB, premultiplied), one pixel a point.
inline std::shared_ptr<QorPlatform::Graphics::Image> SwatchImage(int32_t w, int32_t h, uint32_t argb)
{
    namespace G = QorPlatform::Graphics;
    auto rep = G::BitmapImageRep::Create(w, h, 8, 4, true, false, G::ColorSpaceName::SRGB, 0, 0, 0);
    const std::vector<uint32_t> words(size_t(w) * size_t(h), argb);
    rep->FromPremultipliedARGB32(words.data(), w);
    auto image = std::make_shared<G::Image>(G::SizeF{double(w), double(h)});
    image->AddRepresentation(rep);
    return image;
}

// The view's DrawRect into a transparent canvas of its bounds at one pixel a point,
// premultiplied ARGB words, rows from the top.
inline std::vector<uint32_t> ViewPixels(QorPlatform::AppKit::View& v)
{
    const int w = int(v.Bounds().size.width), h = int(v.Bounds().size.height);
    std::vector<uint32_t> px(size_t(w) * size_t(h), 0);
    auto ctx = QorPlatform::Graphics::GraphicsContext::WithPixels(px.data(), w, h, 1.0);
    v.DrawRect(v.Bounds(), *ctx);
    return px;
}

// The pixel under a point of the view's bounds (y up); 0 outside.
inline uint32_t PixelAt(const std::vector<uint32_t>& px, const QorPlatform::AppKit::View& v, QorPlatform::Foundation::Point p)
{
    const int w = int(v.Bounds().size.width), h = int(v.Bounds().size.height);
    const int x = int(p.x), y = h - 1 - int(p.y);
    return x < 0 || y < 0 || x >= w || y >= h ? 0 : px[size_t(y) * size_t(w) + size_t(x)];
}

} // namespace QorTest

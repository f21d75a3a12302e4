/*
 * Holds the canvas that bead pictures are composited on. The context draws straight into m_pixels,
 * so that vector must not be resized once the constructor has run. Use runs from construction
 * through any number of DrawBead calls to FinishDrawImage, which flushes and copies the result
 * out. A refused size leaves no context, and the other calls then do nothing or report failure.
 */
#include "Qh4/Drawing/Cocoa/DrawBeads.h"

#include <cmath>

namespace QorSoftware::Qh4::Graphics {

using namespace QorPlatform::Graphics;

namespace {
constexpr int64_t kMaxCanvasPixels = int64_t(1) << 26;
}

BeadImageHandle MakeCachedNSImageSurface(const QorSoftware::Graphics::CColourMap32bit& picture)
{
    const auto size = picture.GetSize();
    if (size.width <= 0 || size.height <= 0 || !picture.GetData())
        return nullptr;
    auto image = std::make_shared<RgbaImage>();
    image->width = size.width;
    image->height = size.height;
    // Copied as consecutive rows without padding, so the handle does not depend on the picture's
    // lifetime.
    image->pixels.assign(picture.GetData(), picture.GetData() + size_t(size.width) * size_t(size.height));
    return image;
}

DrawBeads::DrawBeads(int32_t width, int32_t height)
{
    if (width <= 0 || height <= 0 || int64_t(width) * height > kMaxCanvasPixels)
        return;
    m_width = width;
    m_height = height;
    m_pixels.assign(size_t(width) * size_t(height), 0u);
    m_context = BitmapContext::Create(m_pixels.data(), width, height);
}

BeadImageHandle DrawBeads::CreateBeadImage(const std::shared_ptr<QorResources::CBead2D>& bead)
{
    return bead ? MakeCachedNSImageSurface(bead->image) : nullptr;
}

// The angle is in whole degrees. With a 40 x 40 picture drawn at 20 x 20, pixel (20, 20) scales to
// (10, 10) and shifts to (0, 0), so it stays on the centre at any angle; shifting after the turn
// would swing the bead around instead.
void DrawBeads::DrawBead(const BeadImageHandle& bead, CommonTypes::PointF centre, int32_t angle,
                         CommonTypes::SizeF size)
{
    if (!bead || !m_context || bead->width <= 0 || bead->height <= 0)
        return;
    // Picture pixel (u, v) lands at centre + R(a) ((u, v) scaled - size / 2); positive
    // angles turn clockwise on screen.
    const AffineMatrix m = AffineMatrix::Scaling(double(size.width) / bead->width, double(size.height) / bead->height)
                               .Then(AffineMatrix::Translation(-double(size.width) / 2, -double(size.height) / 2))
                               .Then(AffineMatrix::Rotation(double(angle) * 3.141592653589793 / 180))
                               .Then(AffineMatrix::Translation(centre.x, centre.y));
    m_context->DrawImage(*bead, m, Sampling::Smooth);
}

bool DrawBeads::FinishDrawImage(std::vector<uint32_t>& pixels, int32_t& width, int32_t& height)
{
    if (!m_context) {
        width = height = 0;
        return false;
    }
    m_context->Flush();
    pixels = m_pixels;
    width = m_width;
    height = m_height;
    return true;
}

} // namespace QorSoftware::Qh4::Graphics

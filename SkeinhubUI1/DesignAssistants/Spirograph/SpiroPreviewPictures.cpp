// The spirograph preview's pictures: each preview result of the engine as a platform
// picture, the main one rendered from its stitches at one pixel per 0.1 mm, the ghost
// one the engine's faint picture of the whole design.
#include "SkeinhubUI1/DesignAssistants/Spirograph/QORSpiroAssistant.h"

#include "Fundamentals/OneOrManyDesigns.h"
#include "Graphics/PlatformImageBridge.h"
#include "Platform/Graphics/Image.h"
#include "Qh4/Drawing/DesignBitmap.h"
#include "Qh4/Drawing/EmbStitchDrawingParams.h"
#include "Qh4/Emb/SubDesignQueries.h"

#include <algorithm>

namespace Drawing = QorSoftware::Qh4::Drawing;
using QorSoftware::Graphics::CColourMap32bit;

namespace {
// Returns null when the conversion fails, which the callers store as having no picture.
std::shared_ptr<QorPlatform::Graphics::Image> PictureOf(const CColourMap32bit& bitmap)
{
    auto image = std::make_shared<QorPlatform::Graphics::Image>();
    if (!QorSoftware::Graphics::NSImageFromCM32(*image, bitmap, QorSoftware::Graphics::eNSImageColorspace_CalibratedRGB,
                                                QorSoftware::Graphics::eNSImageNotFlipped))
        return nullptr;
    return image;
}
} // namespace

// Renders the stitches into a pixel buffer and wraps it as a colour map. Null stitches or an
// unusable rendering give null.
std::unique_ptr<CColourMap32bit>
QORSpiroAssistant::getBitmapFromStitches(const std::unique_ptr<QorSoftware::Qh4::IEmbSubDesign>& stitches)
{
    if (!stitches)
        return nullptr;
    const auto params = Drawing::EmbStitchDrawingParams::Make3D(Drawing::CutOutFill(0x0000FF00, -1), -1.0f,
                                                                 Drawing::NoFlags, {});
    std::vector<uint32_t> pixels;
    QorSoftware::CommonTypes::SizeI size{};
    QorSoftware::Qh4::BitmapFromDesignTransform transform;
    QorSoftware::Make3dBitmapFromDesigns(QorSoftware::Qh4::COneOrManyDesigns(*stitches), params, 1.0f, pixels, size, 0,
                                         &transform);
    // SetData receives a bare pointer with a width and height, so the buffer must hold exactly
    // width times height pixels. The sides are widened to size_t before multiplying, which keeps
    // the product from overflowing int.
    if (size.width <= 0 || size.height <= 0 || pixels.size() != size_t(size.width) * size_t(size.height))
        return nullptr;
    auto bitmap = std::make_unique<CColourMap32bit>();
    bitmap->InitImpl();
    bitmap->SetData(pixels.data(), uint32_t(size.width), uint32_t(size.height));
    return bitmap;
}

void QORSpiroAssistant::drawMainImage()
{
    // The old picture goes first, so a missing design or a failed rendering does not leave an
    // outdated one showing.
    m_image.reset();
    if (auto bitmap = getBitmapFromStitches(m_spiroResult.design))
        m_image = PictureOf(*bitmap);
}

void QORSpiroAssistant::drawGhostImage()
{
    m_ghostImage.reset();
    if (m_spiroGhostResult.bitmap)
        m_ghostImage = PictureOf(*m_spiroGhostResult.bitmap);
}

// Gives the scale of the main design relative to the ghost, taking the smaller of the width and
// height ratios. Stitches of 50 by 40 against a ghost of 100 by 100 give 0.5 and 0.4, so the
// result is 0.4. Without a main design it is 1.
float QORSpiroAssistant::getGhostScale() const
{
    if (!m_spiroResult.design)
        return 1.0f;
    const auto b = QorSoftware::Qh4::GetBounds(*m_spiroResult.design, QorSoftware::Qh4::EGetBounds::StitchesOnly);
    const auto& g = m_spiroGhostResult.bounds;
    const double gw = double(g.right) - g.left, gh = double(g.bottom) - g.top;
    // A ghost design of no extent leaves the main picture unscaled.
    if (!(gw > 0 && gh > 0))
        return 1.0f;
    return float(std::min((double(b.right) - b.left) / gw, (double(b.bottom) - b.top) / gh));
}

/*
 * Makes a light twin of a row's icon when the icon is set, then picks one of the two at each draw.
 * setImage stores both pictures together, so drawing does no pixel work once they exist. The
 * choice rests on the table and row given to the cell, the table's selection and the window's
 * first responder; it is taken afresh at each draw, so nothing here has to be updated when focus
 * moves.
 */
#include "Apps/Embroidery/Filmstrip/MyImageCellView.h"

#include "Platform/AppKit/Indicators.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Graphics/BitmapImageRep.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/Graphics/Image.h"

#include <cstdlib>
#include <vector>

namespace QorSoftware::Studio {

using namespace QorPlatform;
namespace PG = QorPlatform::Graphics;

void MyImageCellView::setImage(std::shared_ptr<PG::Image> image)
{
    m_image = std::move(image);
    m_selectedImage = makeSelectedImage(m_image);
    SetNeedsDisplay(true);
}

std::shared_ptr<PG::Image> MyImageCellView::makeSelectedImage(const std::shared_ptr<PG::Image>& image)
{
    if (!image)
        return nullptr;
    // The doubled sides are cut to whole pixels: 16 by 16.5 points gives 32 by 33. An empty size
    // makes no bitmap, and the caller gets the original back.
    const int32_t w = int32_t(image->Size().width * 2), h = int32_t(image->Size().height * 2);
    auto rep = w > 0 && h > 0 ? PG::BitmapImageRep::Create(w, h, 8, 4, true, false,
                                                                 PG::ColorSpaceName::CalibratedRGB, 0, 0, 0)
                              : nullptr;
    if (!rep)
        return image;
    std::vector<uint32_t> argb(size_t(w) * size_t(h), 0u);
    {
        // The inner scope ends the context before the loop below reads the buffer it drew into.
        auto context = PG::GraphicsContext::WithPixels(argb.data(), w, h, 1.0);
        if (!context)
            return image;
        context->SaveState();
        context->DrawImage(*image, PG::RectF{0, 0, double(w), double(h)}, PG::CompositingOperation::SourceOver,
                           1.0);
        context->RestoreState();
        context->Flush();
    }
    // Premultiplied words: a grey stays grey at any alpha, and the light grey is scaled by it.
    for (uint32_t& px : argb) {
        const uint32_t a = px >> 24;
        if (a == 0)
            continue;
        const int r = int(px >> 16 & 0xFF), g = int(px >> 8 & 0xFF), b = int(px & 0xFF);
        if (std::abs(g - r) > kLightIconGreyTolerance || std::abs(b - r) > kLightIconGreyTolerance)
            continue;
        // Adding 127 rounds to the nearest value: at alpha 128, (238 * 128 + 127) / 255 gives 119,
        // and at 255 it gives 238.
        const uint32_t light = (uint32_t(kLightIconGrey) * a + 127) / 255;
        px = a << 24 | light << 16 | light << 8 | light;
    }
    rep->FromPremultipliedARGB32(argb.data(), w);
    auto selected = std::make_shared<PG::Image>(PG::SizeF{double(w), double(h)});
    selected->AddRepresentation(rep);
    return selected;
}

bool MyImageCellView::DrawsSelectedImage() const
{
    // The row is tested for being negative before the cast, since the initial -1 would turn into a
    // huge unsigned row.
    auto table = tableView();
    if (!m_selectedImage || !table || m_row < 0 || !table->IsRowSelected(uint64_t(m_row)))
        return false;
    auto window = table->GetWindow();
    return window && window->FirstResponder() == table;
}

void MyImageCellView::DrawRect(const Foundation::Rect& dirty, PG::GraphicsContext& ctx)
{
    if (!m_image)
        if (auto view = GetImageView(); view && view->Image())
            setImage(view->Image());
    if (!m_image)
        return TableCellView::DrawRect(dirty, ctx);
    const Foundation::Rect b = Bounds();
    const PG::SizeF size = m_image->Size();
    // The rectangle comes from the plain icon for both pictures, so the light one, twice as large,
    // is scaled down to the same place. A 16-point icon in a 30-point cell starts at 7.
    const PG::RectF rect{b.size.width / 2 - size.width / 2, b.size.height / 2 - size.height / 2, size.width,
                               size.height};
    ctx.DrawImage(DrawsSelectedImage() ? *m_selectedImage : *m_image, rect, PG::CompositingOperation::SourceOver, 1.0);
}

} // namespace QorSoftware::Studio

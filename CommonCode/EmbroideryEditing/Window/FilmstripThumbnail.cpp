#include "EmbroideryEditing/Window/FilmstripThumbnail.h"

#include "EmbroideryEditing/Filmstrip/EmbroideryImageEdger.h"
#include "EmbroideryEditing/Window/DrawContext.h"
#include "Graphics/ColourMap32bit.h"
#include "Platform/Foundation/Log.h"
#include "Platform/Graphics/CairoPixels.h"
#include "Platform/Graphics/GraphicsContext.h"

#include <algorithm>
#include <vector>

namespace QorSoftware::EmbroideryEditing {

using QorPlatform::Graphics::AffineMatrix;
using QorPlatform::Graphics::GraphicsContext;

std::unique_ptr<Graphics::CColourMap32bit> MakeFilmstripThumbnail(const IFilmstripDesignReader::Item& row,
                                                                  CommonTypes::SizeI size)
{
    if (!row.drawing.draw)
        return nullptr;
    const CommonTypes::RectI& r = row.drawing.rectangle;
    if (r.right < r.left || r.bottom < r.top) {
        QorPlatform::Foundation::Log("Filmstrip - no thumbnail for a drawing without a rectangle\n");
        return nullptr;
    }
    // The edged picture grows by the padding: refuse what the edge could not take.
    if (!EdgerAcceptsSize(size.width, size.height))
        return nullptr;

    std::vector<uint32_t> pixels(size_t(size.width) * size_t(size.height), 0u);
    auto context = GraphicsContext::WithPixels(pixels.data(), size.width, size.height, 1.0);
    if (!context) {
        QorPlatform::Foundation::Log("Filmstrip - no thumbnail of %d x %d pixels\n", size.width, size.height);
        return nullptr;
    }
    // Pixels with y down, then design units fitted and centred.
    const double left = double(r.left) - kFilmstripThumbnailMargin, top = double(r.top) - kFilmstripThumbnailMargin;
    const double w = double(r.right) - r.left + 2.0 * kFilmstripThumbnailMargin;
    const double h = double(r.bottom) - r.top + 2.0 * kFilmstripThumbnailMargin;
    const double scale = std::min(double(size.width) / w, double(size.height) / h);
    const double tx = (double(size.width) - w * scale) / 2 - left * scale;
    const double ty = (double(size.height) - h * scale) / 2 - top * scale;
    context->ConcatTransform(AffineMatrix{1, 0, 0, -1, 0, double(size.height)});
    context->ConcatTransform(AffineMatrix{scale, 0, 0, scale, tx, ty});
    {
        CDrawContext dc(context, float(scale));
        row.drawing.draw(dc, Maths::AffineTransform{});
    }
    context->Flush();
    context.reset();

    // Cairo keeps premultiplied 0xAARRGGBB; the map holds 0xAABBGGRR.
    auto picture = std::make_unique<Graphics::CColourMap32bit>(uint32_t(size.width), uint32_t(size.height));
    uint32_t* out = picture->GetData();
    for (size_t i = 0; i < pixels.size(); ++i)
        out[i] = QorPlatform::Graphics::SwapRedBlue(pixels[i]);
    picture->premultiplied = true;
    // Also crops to the design and its rings.
    ApplyEmbroideryImageEdgerAlgorithm(*picture);
    return picture;
}

} // namespace QorSoftware::EmbroideryEditing

/*
 * Turns a row's drawing into a small edged bitmap. The size function fits the widened rectangle
 * into the target; the maker allocates pixels of that size, lets the row's callback paint them
 * through a graphics context, then copies them into a colour map for the edger. Both functions
 * widen the rectangle by the same margin, so a change in one must be made in the other or the
 * drawing no longer fits its picture.
 */
#include "EmbroideryEditing/Window/FilmstripThumbnail.h"

#include "EmbroideryEditing/Filmstrip/EmbroideryImageEdger.h"
#include "EmbroideryEditing/Window/DrawContext.h"
#include "Graphics/ColourMap32bit.h"
#include "Platform/Foundation/Log.h"
#include "Platform/Graphics/CairoPixels.h"
#include "Platform/Graphics/GraphicsContext.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace QorSoftware::EmbroideryEditing {

using QorPlatform::Graphics::AffineMatrix;
using QorPlatform::Graphics::GraphicsContext;

CommonTypes::SizeI FilmstripThumbnailPictureSize(const CommonTypes::RectI& r, CommonTypes::SizeI target)
{
    // Equal edges pass: the margin makes a rectangle of no width 6 units wide, so the divisions
    // below never meet zero.
    if (r.right < r.left || r.bottom < r.top || target.width <= 0 || target.height <= 0)
        return {0, 0};
    const double w = double(r.right) - r.left + 2.0 * kFilmstripThumbnailMargin;
    const double h = double(r.bottom) - r.top + 2.0 * kFilmstripThumbnailMargin;
    // The tighter side decides. With a 140 x 76 target, a 294 x 94 rectangle widens to 300 x 100,
    // the scale is min(0.467, 0.76), and the picture is 140 x 47, its height rounded up from
    // 46.67.
    const float scale = std::min(float(target.width) / float(w), float(target.height) / float(h));
    // Rounded up, then held inside the target: a float product may land a hair above it.
    const auto side = [](double length, int32_t limit) {
        return std::clamp(int32_t(std::min(std::ceil(length), double(limit))), int32_t(1), limit);
    };
    return {side(double(scale * float(w)), target.width), side(double(scale * float(h)), target.height)};
}

std::unique_ptr<Graphics::CColourMap32bit> MakeFilmstripThumbnail(const IFilmstripDesignReader::Item& row,
                                                                  CommonTypes::SizeI target)
{
    if (!row.drawing.draw)
        return nullptr;
    const CommonTypes::RectI& r = row.drawing.rectangle;
    if (r.right < r.left || r.bottom < r.top) {
        QorPlatform::Foundation::Log("Filmstrip - no thumbnail for a drawing without a rectangle\n");
        return nullptr;
    }
    const CommonTypes::SizeI size = FilmstripThumbnailPictureSize(r, target);
    // The edged picture grows by the padding: refuse what the edge could not take.
    if (!EdgerAcceptsSize(size.width, size.height))
        return nullptr;

    // Zeroed pixels are transparent. The context draws straight into this storage, so the vector
    // must keep its size and outlive the context.
    std::vector<uint32_t> pixels(size_t(size.width) * size_t(size.height), 0u);
    auto context = GraphicsContext::WithPixels(pixels.data(), size.width, size.height, 1.0);
    if (!context) {
        QorPlatform::Foundation::Log("Filmstrip - no thumbnail of %d x %d pixels\n", size.width, size.height);
        return nullptr;
    }
    // Pixels with y down, then the rectangle's middle at the picture's middle, scaled by
    // what the rounded size allows.
    const double w = double(r.right) - r.left + 2.0 * kFilmstripThumbnailMargin;
    const double h = double(r.bottom) - r.top + 2.0 * kFilmstripThumbnailMargin;
    const double scale = std::min(double(size.height) / h, double(size.width) / w);
    // A rectangle from 0 to 294 on 140 pixels gives 70 - 0.4667 * 147 = 1.4, which is the 3 unit
    // margin at that scale.
    const double tx = double(size.width) / 2 - scale * (double(r.left) + r.right) / 2;
    const double ty = double(size.height) / 2 - scale * (double(r.top) + r.bottom) / 2;
    // Concatenated first, the flip acts last, on coordinates already scaled and centred in pixels.
    context->ConcatTransform(AffineMatrix{1, 0, 0, -1, 0, double(size.height)});
    context->ConcatTransform(AffineMatrix{scale, 0, 0, scale, tx, ty});
    {
        CDrawContext dc(context, float(scale));
        row.drawing.draw(dc, Maths::AffineTransform{});
    }
    // Pending drawing has to reach the pixels before they are read below.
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

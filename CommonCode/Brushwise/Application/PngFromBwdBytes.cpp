/*
 * Turns the bytes of a drawing document into PNG bytes that stay allocated here until the caller
 * hands their address back. The C entry point checks the request, loads the document and picks one
 * of two routes: a background with at least one non-zero pixel is exported together with the
 * drawing, otherwise the tree alone is drawn, fitted to its bounding box. Both routes end in
 * RegisterPng, which keeps the bytes in a process-wide list and gives out their address, the key
 * for freeing them later. A failure comes back as null.
 */
#include "Brushwise/Application/PngFromBwdBytes.h"

#include "Brushwise/Application/BwdFormat.h"
#include "Brushwise/Draw/BoundingBoxes.h"
#include "Brushwise/Draw/Drawing/DrawNodes.h"
#include "Brushwise/Draw/Drawing/Export.h"
#include "Brushwise/Paint/Tools/Renderers/BitmapRenderer.h"
#include "Fundamentals/ArchiverStream.h"
#include "Fundamentals/Synchronized.h"
#include "Graphics/ColourMap32bit.h"
#include "Graphics/OSX/ImageIO.h"
#include "Platform/Graphics/BitmapImageRep.h"

#include <algorithm>
#include <cmath>
#include <list>
#include <vector>

namespace QorSoftware::Brushwise {

namespace {

using PngRegistry = Synchronized<std::list<std::vector<std::uint8_t>>>;

PngRegistry& PngBytesRegistry()
{
    // Built on the first call, which the language makes safe when several threads arrive at once.
    static PngRegistry registry;
    return registry;
}

const std::uint8_t* RegisterPng(std::vector<std::uint8_t> png, std::uint32_t* length)
{
    if (png.empty() || png.size() > UINT32_MAX)
        return nullptr;
    // A list keeps its entries in place, so the address handed out stays valid while other results
    // are added and erased.
    return PngBytesRegistry()([&](std::list<std::vector<std::uint8_t>>& entries) {
        entries.push_back(std::move(png));
        *length = std::uint32_t(entries.back().size());
        return static_cast<const std::uint8_t*>(entries.back().data());
    });
}

bool WithinPictureLimit(double width, double height)
{
    // Multiplied as doubles, so two large 32-bit sizes cannot wrap round and pass the limit.
    return width >= 1 && height >= 1 && width * height <= double(QorPlatform::Graphics::BitmapImageRep::MaxPixels());
}

bool PreviewFinitePositive(double v) { return std::isfinite(v) && v > 0; }

// Three pixels of room in total in the tighter direction.
double PreviewMarginScale(double w, double h, double bw, double bh)
{
    // A margin of 3 pixels is 3 / scale in document units, but the scale depends on the margin, so
    // it is refined twice. A 100 by 100 box in 200 by 200 pixels gives 2, then 1.9704, then
    // 1.9700: the box covers 197 pixels and leaves 3.
    const double s0 = std::min(w / bw, h / bh);
    const double m1 = 3 / s0;
    const double s1 = std::min(w / (bw + m1), h / (bh + m1));
    const double m2 = 3 / s1;
    return std::min(w / (bw + m2), h / (bh + m2));
}

std::vector<std::uint8_t> PreviewPngOfPicture(const Graphics::CColourMap32bit& picture)
{
    const CommonTypes::SizeI size = picture.GetSize();
    // Works on a copy, since the swap to the encoder's channel order would otherwise change the
    // caller's picture.
    std::vector<std::uint32_t> argb(picture.GetData(), picture.GetData() + std::size_t(size.width) * size.height);
    for (std::uint32_t& w : argb)
        w = Graphics::SwapRedBlue(w);
    return Graphics::MakeImageIO()->EncodedPngBytesFromARGB(std::uint32_t(size.width), std::uint32_t(size.height),
                                                            reinterpret_cast<const std::uint8_t*>(argb.data()),
                                                            std::uint32_t(size.width) * 4, true, {});
}

const std::uint8_t* DrawRootToPng(const CRoot& root, std::uint32_t width, std::uint32_t height, std::uint32_t* length)
{
    const RectF box = GetBBoxRecurse(root, true, CMatrix3x3::Identity());
    const double bw = box.width, bh = box.height;
    // Written as negations so that a NaN size is refused too. It also keeps zero out of the
    // divisions in PreviewMarginScale.
    if (!(bw >= 1) || !(bh >= 1))
        return nullptr;
    const double w = width, h = height;
    const double s = PreviewMarginScale(w, h, bw, bh);
    // Puts the centre of the box on the centre of the picture. With a width of 200, a box from 50
    // to 150 and a scale of 1.97 the offset is -97, and 100 * 1.97 - 97 is 100 again.
    const double offsetX = w / 2 - (double(box.left) + bw / 2) * s;
    const double offsetY = h / 2 - (double(box.top) + bh / 2) * s;
    // Tested again as floats because the renderer settings hold floats, and a finite double can be
    // too large for one.
    if (!PreviewFinitePositive(s) || !std::isfinite(float(s)) || !std::isfinite(float(offsetX)) ||
        !std::isfinite(float(offsetY)))
        return nullptr;
    PlatformBitmapRenderer renderer = MakePlatformBitmapRenderer();
    const std::uint8_t* result = nullptr;
    renderer.SaveState();
    // Nothing thrown while drawing or encoding leaves this block, so RestoreState below is reached
    // on each path after SaveState.
    try {
        DrawRendererSettings settings;
        settings.scaleX = settings.scaleY = float(s);
        settings.offsetX = float(offsetX);
        settings.offsetY = float(offsetY);
        std::unique_ptr<Graphics::CColourMap32bit> picture;
        if (std::unique_ptr<IGraphicsContext> context =
                renderer.MakeContext({std::int32_t(width), std::int32_t(height)}, settings)) {
            DrawFromRoot(*context, root, nullptr, Normal, {}, nullptr);
            // Taken while the context still exists; the context ends with this block, the picture
            // outlives it.
            picture = renderer.ExtractBitmap(*context);
        }
        if (picture)
            result = RegisterPng(PreviewPngOfPicture(*picture), length);
    } catch (...) {
        result = nullptr;
    }
    renderer.RestoreState();
    return result;
}

bool HasPaintedWord(const Graphics::CColourMap32bit& picture)
{
    const CommonTypes::SizeI size = picture.GetSize();
    const std::uint32_t* px = picture.GetData();
    // One non-zero word is enough. A background of zeros counts as blank and sends the caller to
    // the tree alone.
    return std::any_of(px, px + std::size_t(size.width) * size.height, [](std::uint32_t w) { return w != 0; });
}

} // namespace

const std::uint8_t* QorBwPngBytesFromBwdFileBytesByExport(const LoadPFFFResult& document, std::uint32_t width,
                                                          std::uint32_t height, std::uint32_t* length)
{
    if (!document.background || !length)
        return nullptr;
    // Stands in for a missing tree, so a document with only a background still exports. It has to
    // live as long as the reference below.
    const CRoot emptyRoot;
    const CRoot& root = document.root ? *document.root : emptyRoot;
    const std::shared_ptr<Painter::IBitmapRenderer> renderer = Painter::MakeBitmapRendererForOS();
    if (!renderer)
        return nullptr;
    const CommonTypes::SizeI source = document.background->GetSize();
    if (source.width <= 0 || source.height <= 0)
        return nullptr;
    // The smaller ratio keeps the proportions, so the result can be smaller than asked in one
    // direction: 1000 by 500 into 200 by 200 gives 0.2, about 200 by 100.
    const double k = std::min(double(height) / source.height, double(width) / source.width);
    std::unique_ptr<Graphics::CColourMap32bit> resized = renderer->Resize(*document.background, float(k), float(k));
    if (!resized || resized->GetSize().width <= 0 || resized->GetSize().height <= 0)
        return nullptr;
    const CommonTypes::SizeI ps = resized->GetSize();
    // A document size of 0 (or none) would map the whole picture onto one point.
    const CommonTypes::SizeI doc = document.documentSize.value_or(CommonTypes::SizeI{0, 0});
    // Document units per pixel of the resized picture. The matrix below scales by it and moves the
    // picture's centre to zero: a 400 by 300 picture in a 4000 by 3000 document gives 10, and its
    // x runs from -2000 to 2000.
    const double c = std::min(double(doc.height) / ps.height, double(doc.width) / ps.width);
    if (!PreviewFinitePositive(c) || !std::isfinite(float(c * ps.width)) || !std::isfinite(float(c * ps.height)))
        return nullptr;
    CMatrix3x3 m;
    m.m[0][0] = float(c);
    m.m[0][2] = float(-ps.width * c / 2);
    m.m[1][1] = float(c);
    m.m[1][2] = float(-ps.height * c / 2);
    ExportAsPNGOptions options;
    options.encode = true;
    const optional<ExportAsPNGResult> exported = ExportAsPNG(root, resized.get(), &m, options);
    if (!exported || exported->bytes.empty())
        return nullptr;
    return RegisterPng(exported->bytes, length);
}

} // namespace QorSoftware::Brushwise

using namespace QorSoftware;
using namespace QorSoftware::Brushwise;

extern "C" const std::uint8_t* QorBwPngBytesFromBwdFileBytes(const std::uint8_t* bytes, std::uint32_t count,
                                                             std::uint32_t width, std::uint32_t height,
                                                             std::uint32_t* length)
{
    // Null bytes are accepted only together with a count of 0.
    if (!length || (!bytes && count != 0) || !WithinPictureLimit(width, height))
        return nullptr;
    try {
        Archivers::MemoryStreamRW stream(bytes, count);
        LoadPFFFResult document =
            LoadPFFF(stream, LoadPFFFParams{true, true, static_cast<EFixUnexpectedStyles>(2)});
        if (document.error)
            return nullptr;
        // The export's answer is final: when it fails, the tree is not tried instead.
        if (document.background && HasPaintedWord(*document.background))
            return QorBwPngBytesFromBwdFileBytesByExport(document, width, height, length);
        if (!document.root)
            return nullptr;
        return DrawRootToPng(*document.root, width, height, length);
    } catch (...) {
        // Exceptions stop here, as callers across the C interface cannot be expected to handle
        // them.
        return nullptr;
    }
}

extern "C" void QorBwFreePngBytes(const std::uint8_t* bytes)
{
    if (!bytes)
        return;
    PngBytesRegistry()([bytes](std::list<std::vector<std::uint8_t>>& entries) {
        // Compares addresses without reading through the pointer, so an unknown one simply finds
        // no entry.
        const auto it =
            std::find_if(entries.begin(), entries.end(), [bytes](const auto& e) { return e.data() == bytes; });
        if (it != entries.end())
            entries.erase(it);
    });
}

/*
 * Builds Brushwise documents that pair a drawing with a background picture, and renders them to
 * pixels. PNG and JVQ input ends in Make, which creates the document and saves it to bytes; BWD
 * input is loaded and, if that works, keeps the bytes it came in. The picture's transform isn't
 * passed to the save, so FitAndCentre sets it again after a load, and any other placement must
 * first be drawn into the pixels. Rendering fills a scratch document and leaves the stored one as
 * it was.
 */
#include "VodApp/bwd/BwdManager.h"

#include "Brushwise/Application/BwdFormat.h"
#include "Brushwise/Draw/Drawing/Export.h"
#include "Fundamentals/ArchiverStream.h"
#include "Graphics/ColourMap32bit.h"
#include "Graphics/OSX/ImageIO.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace QorSoftware::VodApp {

using Brushwise::IDocument;
using CommonTypes::SizeI;

InstalledSlot<LoadJVQGraphicsFromVodFn>& LoadJVQGraphicsFromVodSlot()
{
    static InstalledSlot<LoadJVQGraphicsFromVodFn> slot;
    return slot;
}

namespace {

// At this resolution one picture pixel measures one document unit before the transform; see
// FromPngFileBytesAndTransform.
constexpr float kPlainDpi = 72.0f;
constexpr float kMaxHoopAreaDpi = 150.0f;
// 1,500 pixels along a side, in 0.1 mm at one inch: 1,500 x 254.
constexpr float kHoopAreaPixelsTimesUnits = 381000.0f;
constexpr float kBlankPicturePixels = 1000000.0f;
// The encoded bytes a scratch render's picture stands on; never written anywhere.
const std::vector<std::uint8_t> kPlaceholderBytes(4, 4);

bool BwdSideValid(std::int64_t side)
{
    return side > 0 && side <= kMaxBwdCanvasSide;
}

bool BwdSizeValid(SizeI size)
{
    return BwdSideValid(size.width) && BwdSideValid(size.height);
}

// Never returns 0, so a bitmap has at least one pixel each way: 0.3 gives 1.
std::uint32_t RoundedSide(float v)
{
    const long r = std::lround(v);
    return r < 1 ? 1u : static_cast<std::uint32_t>(r);
}

std::shared_ptr<IDocument> NewBwdDocument(SizeI size)
{
    std::shared_ptr<IDocument> document = Brushwise::MakeDocument();
    // Undo snapshots of the drawing never copy the picture.
    document->UndoRedo().SetBackgroundIsStoredInUndoState(false);
    document->Properties().SetDocumentSize(size);
    return document;
}

// Needs the document size and the bitmap to be set first; if either size is unusable, the
// transform is left alone. The smaller ratio is taken so that the whole picture fits. A 200 x 200
// picture in a 1000 x 500 document gets s = min(5, 2.5) = 2.5 and offsets of -250, so it spans
// -250 to 250 both ways.
void FitAndCentre(IDocument& document)
{
    const SizeI doc = document.Properties().GetDocumentSize();
    const SizeI bitmap = document.Bitmap().GetBitmap().size;
    if (!BwdSizeValid(doc) || bitmap.width <= 0 || bitmap.height <= 0)
        return;
    const float bw = static_cast<float>(bitmap.width), bh = static_cast<float>(bitmap.height);
    const float s = std::min(static_cast<float>(doc.width) / bw, static_cast<float>(doc.height) / bh);
    Maths::CMatrix3x3 m;
    m.m[0][0] = s;
    m.m[0][2] = -bw * s / 2;
    m.m[1][1] = s;
    m.m[1][2] = -bh * s / 2;
    document.Bitmap().SetBitmapTransform(m);
}

std::vector<std::uint8_t> EncodedPng(const Graphics::CColourMap32bit& picture)
{
    Archivers::MemoryStreamRW png;
    // Pictures made here are stored again as they are: written for speed.
    Graphics::ImageIOParameters parameters;
    parameters.fastPng = true;
    if (!Graphics::SaveAsPng(picture, png, parameters))
        return {};
    return std::move(png.Bytes());
}

std::unique_ptr<Graphics::CColourMap32bit> DecodedPicture(const std::vector<std::uint8_t>& bytes)
{
    // The decoder takes a 32-bit length, so a longer buffer is refused rather than cut short by
    // the cast.
    if (bytes.empty() || bytes.size() > std::numeric_limits<std::uint32_t>::max())
        return nullptr;
    Graphics::DIB_ARGB dib;
    if (!Graphics::MakeImageIO()->CreateDIBFromImageFileBytes(bytes.data(), static_cast<std::uint32_t>(bytes.size()),
                                                              dib))
        return nullptr;
    return Graphics::Cm32FromDIB(std::move(dib));
}

// Guards the divisions by dpi: NaN, infinity, zero and negative values become 72.
float UsableDpi(float dpi)
{
    return std::isfinite(dpi) && dpi > 0 ? dpi : kPlainDpi;
}

// The render bound: no more than kMaxBwdRenderSide pixels along the document's longer side.
float BoundedRenderDpi(float dpi, SizeI document)
{
    // Pixels are units x dpi / 254, so a document 2540 units long is held to kMaxBwdRenderSide /
    // 10 dpi. A lower request passes unchanged. The longer side must be above zero.
    const float longer = static_cast<float>(std::max(document.width, document.height));
    return std::min(dpi, static_cast<float>(kMaxBwdRenderSide) * 254.0f / longer);
}

} // namespace

std::shared_ptr<const CBwdManager::Impl> CBwdManager::MakeImpl()
{
    return std::make_shared<const Impl>();
}

// Fills in what is missing: a clear picture when none is given, an empty root when there is no
// drawing. An invalid canvas gives a default manager instead.
CBwdManager CBwdManager::Make(SizeI canvas, optional<BwdImage> picture, std::unique_ptr<Brushwise::CRoot> drawing)
{
    if (!BwdSizeValid(canvas))
        return CBwdManager();
    std::shared_ptr<IDocument> document = NewBwdDocument(canvas);
    if (picture && picture->bitmap) {
        document->Bitmap().SetBitmap(picture->bitmap, std::make_shared<const std::vector<std::uint8_t>>(picture->pngBytes),
                                     picture->bitmap->GetSize());
    } else {
        const float w = static_cast<float>(canvas.width), h = static_cast<float>(canvas.height);
        // One factor for both sides keeps the canvas's aspect at about a million pixels. A 4000 x
        // 1000 canvas gives f = sqrt(1000000 / 4000000) = 0.5 and a 2000 x 500 picture.
        const float f = std::sqrt(kBlankPicturePixels / (w * h));
        auto blank = std::make_shared<Graphics::CColourMap32bit>(RoundedSide(w * f), RoundedSide(h * f));
        blank->Fill(0);
        auto bytes = std::make_shared<const std::vector<std::uint8_t>>(EncodedPng(*blank));
        // Read before the call, because blank is moved from in the argument list and the order of
        // evaluation there isn't fixed.
        const SizeI size = blank->GetSize();
        document->Bitmap().SetBitmap(std::move(blank), std::move(bytes), size);
    }
    FitAndCentre(*document);
    document->RootNode().Set(drawing ? std::move(drawing) : std::make_unique<Brushwise::CRoot>());

    // Saved from the finished document, so this must follow SetBitmap and Set. The picture goes in
    // as its encoded bytes.
    Brushwise::SavePFFFSource source;
    source.documentSize = canvas;
    source.root = document->RootNode().Get();
    const Brushwise::IBitmap::Picture stored = document->Bitmap().GetBitmap();
    if (stored.image && stored.bytes) {
        source.backgroundFileBytes = stored.bytes;
        source.backgroundSize = stored.size;
    }
    auto impl = std::make_shared<Impl>();
    Archivers::MemoryStreamRW out;
    // A false result is taken as success. Otherwise bwdBytes stays unset, while the document is
    // still handed out.
    if (!Brushwise::SavePFFFV1(out, source))
        impl->bwdBytes = std::move(out.Bytes());
    impl->document = std::move(document);
    return CBwdManager(std::move(impl));
}

// A load error gives a blank document of the canvas size together with the error code. An invalid
// canvas gives a default manager and no code, so a missing code alone doesn't prove that anything
// was loaded.
CBwdManager::LoadOutcome CBwdManager::FromBwdBytesWithError(SizeI canvas, std::vector<std::uint8_t> bytes)
{
    if (!BwdSizeValid(canvas))
        return {CBwdManager(), {}};
    Archivers::BufferStreamRO in(bytes.data(), bytes.size());
    Brushwise::LoadPFFFResult loaded =
        Brushwise::LoadPFFF(in, Brushwise::LoadPFFFParams{true, true, static_cast<Brushwise::EFixUnexpectedStyles>(2)});
    if (loaded.error)
        return {Make(canvas, {}, nullptr), static_cast<std::uint8_t>(*loaded.error)};
    // A stored size out of range reads as absent, as in a file that stores none.
    const SizeI size = loaded.documentSize && BwdSizeValid(*loaded.documentSize) ? *loaded.documentSize : canvas;
    std::shared_ptr<IDocument> document = NewBwdDocument(size);
    document->RootNode().Set(std::move(loaded.root));
    if (loaded.background) {
        document->Bitmap().SetBitmap(loaded.background, loaded.backgroundFileBytes, loaded.backgroundSize);
        FitAndCentre(*document);
    }
    auto impl = std::make_shared<Impl>();
    // Moved only after loading, since the stream above reads from this buffer.
    impl->bwdBytes = std::move(bytes);
    impl->document = std::move(document);
    return {CBwdManager(std::move(impl)), {}};
}

CBwdManager CBwdManager::FromBwdBytes(SizeI canvas, std::vector<std::uint8_t> bytes)
{
    return FromBwdBytesWithError(canvas, std::move(bytes)).manager;
}

CBwdManager CBwdManager::FromPngFileBytesAndTransform(const std::vector<std::uint8_t>& png,
                                                      const Maths::AffineTransform& t, float dpiX, float dpiY,
                                                      SizeI canvas)
{
    if (!BwdSizeValid(canvas))
        return CBwdManager();
    std::shared_ptr<Graphics::CColourMap32bit> picture = DecodedPicture(png);
    if (!picture)
        return Make(canvas, {}, nullptr);
    dpiX = UsableDpi(dpiX);
    dpiY = UsableDpi(dpiY);
    const SizeI px = picture->GetSize();
    const float w = static_cast<float>(px.width), h = static_cast<float>(px.height);
    const float W = static_cast<float>(canvas.width), H = static_cast<float>(canvas.height);
    // Size in units before the transform: 600 pixels at 144 dpi give 72 / 144 x 600 = 300, with
    // corners at -150 and 150.
    const float pw = kPlainDpi / dpiX * w, ph = kPlainDpi / dpiY * h;
    const CommonTypes::PointF p1 = t.Apply({-pw / 2, -ph / 2}), p2 = t.Apply({pw / 2, ph / 2});
    const bool finite = std::isfinite(p1.x) && std::isfinite(p1.y) && std::isfinite(p2.x) && std::isfinite(p2.y);
    // The extent test also keeps sx and sy, both divisors below, away from zero.
    if (!finite || std::fabs(p2.x - p1.x) < kMinBwdPlacementExtent || std::fabs(p2.y - p1.y) < kMinBwdPlacementExtent)
        return Make(canvas, {}, nullptr);

    // The picture as it stands when it already fills the canvas by fit and centre.
    const bool unrotated = std::fabs(t.m1) < 0.01f && std::fabs(t.m2) < 0.01f;
    const bool plain = std::fabs(kPlainDpi - dpiX) < 0.01f && std::fabs(kPlainDpi - dpiY) < 0.01f;
    const bool centred = std::fabs(p1.x + p2.x) < 0.1f && std::fabs(p1.y + p2.y) < 0.1f;
    auto within = [](float v, float half) { return v >= -(half + 1) && v <= half + 1; };
    // In a 1000 x 800 canvas, corners at (-400, -400) and (400, 400) pass: top and bottom meet the
    // edges, and 400 is within 501 sideways. FitAndCentre would place the picture the same way, so
    // the original PNG bytes can be kept without resampling.
    const bool fitsHeight = std::fabs(p1.y + H / 2) < 1.1f && std::fabs(p2.y - H / 2) < 1.1f &&
                            within(p1.x, W / 2) && within(p2.x, W / 2);
    const bool fitsWidth = std::fabs(p1.x + W / 2) < 1.1f && std::fabs(p2.x - W / 2) < 1.1f &&
                           within(p1.y, H / 2) && within(p2.y, H / 2);
    if (unrotated && plain && centred && (fitsHeight || fitsWidth))
        return Make(canvas, BwdImage{png, picture}, nullptr);

    // Output pixels per unit, at most 1 and the same for both sides. A canvas twice
    // kMaxResampledSide wide and no taller gives 0.5.
    const float k = std::min({static_cast<float>(kMaxResampledSide) / W, static_cast<float>(kMaxResampledSide) / H, 1.0f});
    const std::uint32_t ow = RoundedSide(k * W), oh = RoundedSide(k * H);
    auto output = std::make_shared<Graphics::CColourMap32bit>(ow, oh);
    output->Fill(0);
    // Pixels are copied raw, so the flag telling how to read them must go along.
    output->premultiplied = picture->premultiplied;
    const float sx = (p2.x - p1.x) / w, sy = (p2.y - p1.y) / h;
    const std::uint32_t* source = picture->GetData();
    std::uint32_t* target = output->GetData();
    for (std::uint32_t y = 0; y < oh; ++y) {
        // Works back from the output row to the nearest source row, so enlarging leaves no gaps.
        // With k = 1, H = 800, p1.y = -200 and sy = 2, row 300 lies at -100 and reads source row
        // 50. Rows outside the picture keep the zero fill.
        const long v = std::lround((static_cast<float>(y) / k - H / 2 - p1.y) / sy);
        if (v < 0 || v >= px.height)
            continue;
        for (std::uint32_t x = 0; x < ow; ++x) {
            const long u = std::lround((static_cast<float>(x) / k - W / 2 - p1.x) / sx);
            if (u >= 0 && u < px.width)
                target[std::size_t{y} * ow + x] = source[static_cast<std::size_t>(v) * px.width + u];
        }
    }
    std::vector<std::uint8_t> bytes = EncodedPng(*output);
    if (bytes.empty())
        return Make(canvas, {}, nullptr);
    return Make(canvas, BwdImage{std::move(bytes), std::move(output)}, nullptr);
}

// The JVQ bytes aren't kept; Make saves the drawing anew. Without an installed reader, or when it
// returns no root, the result is an empty drawing rather than a failure.
CBwdManager CBwdManager::FromJvqBytes(const std::vector<std::uint8_t>& bytes, SizeI canvas)
{
    std::unique_ptr<Brushwise::CRoot> root;
    if (const LoadJVQGraphicsFromVodFn reader = LoadJVQGraphicsFromVodSlot().Get()) {
        Archivers::BufferStreamRO in(bytes.data(), bytes.size());
        root = reader(in, canvas).root;
    }
    return Make(canvas, {}, std::move(root));
}

optional<SizeI> CBwdManager::GetDocumentSize(const optional<SizeI>& fallback) const
{
    if (!m_impl->document)
        return fallback;
    return m_impl->document->Properties().GetDocumentSize();
}

// Returns nothing without a document or when the export fails. An explicit dpi skips the limits
// taken from area, but BoundedRenderDpi still applies.
optional<CBwdManager::PlacedBitmap> CBwdManager::GetBitmap(SizeI area, bool noAntialiasing, optional<float> dpi) const
{
    const IDocument* document = m_impl->document.get();
    if (!document)
        return {};
    const SizeI doc = document->Properties().GetDocumentSize();
    std::shared_ptr<IDocument> scratch = NewBwdDocument(doc);
    const float W = static_cast<float>(doc.width), H = static_cast<float>(doc.height);

    const Brushwise::IBitmap::Picture picture = document->Bitmap().GetBitmap();
    std::shared_ptr<const Graphics::CColourMap32bit> bitmap = picture.image;
    if (bitmap) {
        // Padded to the document's aspect within 2 pixels, the old picture centred.
        const SizeI b = bitmap->GetSize();
        // Rows missing for the document's aspect; e2 counts columns, and at most one of them is
        // positive. A 200 x 100 picture in a square document gives e = 100 and padY = 50, so it
        // becomes 200 x 200 and FitAndCentre leaves no bars.
        const float e = H * static_cast<float>(b.width) / W - static_cast<float>(b.height);
        const float e2 = W * static_cast<float>(b.height) / H - static_cast<float>(b.width);
        std::uint32_t padX = 0, padY = 0;
        if (e > 2.0f)
            padY = static_cast<std::uint32_t>(std::floor(e / 2));
        else if (e2 > 2.0f)
            padX = static_cast<std::uint32_t>(std::floor(e2 / 2));
        if (padX || padY) {
            const std::uint32_t nw = b.width + 2 * padX, nh = b.height + 2 * padY;
            auto padded = std::make_shared<Graphics::CColourMap32bit>(nw, nh);
            padded->Fill(0);
            padded->premultiplied = bitmap->premultiplied;
            for (std::int32_t y = 0; y < b.height; ++y)
                std::copy_n(bitmap->GetData() + std::size_t(y) * b.width, b.width,
                            padded->GetData() + (std::size_t(y) + padY) * nw + padX);
            bitmap = std::move(padded);
        }
        scratch->Bitmap().SetBitmap(bitmap, std::make_shared<const std::vector<std::uint8_t>>(kPlaceholderBytes),
                                    bitmap->GetSize());
    }
    scratch->RootNode().Set(document->RootNode().CloneAndFinalise());
    // Must follow SetBitmap, as the scale depends on the padded size.
    if (bitmap)
        FitAndCentre(*scratch);

    float resolution = kMaxHoopAreaDpi;
    if (dpi)
        resolution = UsableDpi(*dpi);
    else {
        // Larger areas get a lower resolution: 5080 units give 381000 / 5080 = 75 dpi, while up to
        // 2540 units the cap of 150 decides. A side of zero or less sets no limit.
        if (area.width > 0)
            resolution = std::min(resolution, kHoopAreaPixelsTimesUnits / static_cast<float>(area.width));
        if (area.height > 0)
            resolution = std::min(resolution, kHoopAreaPixelsTimesUnits / static_cast<float>(area.height));
    }
    Brushwise::ExportAsPNGOptions options;
    options.dpi = BoundedRenderDpi(resolution, doc);
    options.noAntialiasing = noAntialiasing;
    const Maths::CMatrix3x3 transform = bitmap ? scratch->Bitmap().GetBitmapTransform() : Maths::CMatrix3x3::Identity();
    optional<Brushwise::ExportAsPNGResult> exported =
        Brushwise::ExportAsPNG(*scratch->RootNode().Get(), bitmap.get(), &transform, options);
    if (!exported || !exported->image)
        return {};
    float x0 = 0, y0 = 0;
    float x1 = static_cast<float>(exported->size.width), y1 = static_cast<float>(exported->size.height);
    // Converts the corner in place, from pixels to design coordinates.
    exported->pixelToDesign(x0, y0);
    exported->pixelToDesign(x1, y1);
    PlacedBitmap placed;
    // The export's picture is a fresh copy, owned by no one else.
    placed.image = std::const_pointer_cast<Graphics::CColourMap32bit>(exported->image);
    // The shift is zero when area equals the document size, as GetBitmapForQuickDigitizing passes
    // it.
    placed.x = x0 + (W - static_cast<float>(area.width)) / 2;
    placed.y = y0 + (H - static_cast<float>(area.height)) / 2;
    placed.width = x1 - x0;
    placed.height = y1 - y0;
    return placed;
}

// Finds the dpi at which the box, rounded up to whole units, spans at most maxPixels each way. A
// box of one unit or less on either side is replaced by the whole document. With maxPixels 1000, a
// 2540 x 1270 box gives min(100, 200) = 100 dpi, before the bound for the whole document.
float CBwdManager::QuickDigitizingResolution(SizeI document, CommonTypes::RectF box, std::uint32_t maxPixels)
{
    float cw = static_cast<float>(document.width), ch = static_cast<float>(document.height);
    if (box.width > 1.0f && box.height > 1.0f) {
        cw = std::ceil(box.width);
        ch = std::ceil(box.height);
    }
    const float pixels = static_cast<float>(maxPixels) * 254.0f;
    return BoundedRenderDpi(std::min(pixels / cw, pixels / ch), document);
}

optional<CBwdManager::PlacedBitmap> CBwdManager::GetBitmapForQuickDigitizing(bool noAntialiasing,
                                                                             std::uint32_t maxPixels) const
{
    const IDocument* document = m_impl->document.get();
    if (!document)
        return {};
    const SizeI doc = document->Properties().GetDocumentSize();
    const CommonTypes::RectF box =
        Brushwise::GetBBoxRecurse(*document->RootNode().Get(), true, Maths::CMatrix3x3::Identity());
    float dpi = QuickDigitizingResolution(doc, box, maxPixels);
    // Renders twice in this case: the first pass only shows how many pixels the export produces,
    // and the second asks for the matching resolution. 990 pixels over 2540 units give 990 x 254 /
    // 2540 = 99 dpi. If the first pass fails, the computed dpi stays.
    if (noAntialiasing && document->Bitmap().GetBitmap().image) {
        if (const optional<PlacedBitmap> first = GetBitmap(doc, true, dpi); first && first->image) {
            const SizeI i = first->image->GetSize();
            // The resolution the export really used over the document.
            dpi = std::min(static_cast<float>(i.width) * 254.0f / static_cast<float>(doc.width),
                           static_cast<float>(i.height) * 254.0f / static_cast<float>(doc.height));
        }
    }
    return GetBitmap(doc, noAntialiasing, dpi);
}

} // namespace QorSoftware::VodApp

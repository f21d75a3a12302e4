/*
 * Renders a node tree into a bitmap, lays it over a background picture if one is given, and
 * encodes the result as PNG or JPEG. ExportAsPNG and ExportAsJPG differ in the encoder callback
 * they build; both run it through ExportAsImgImpl, which measures the drawing, renders it with
 * spare room, crops the transparent border and merges or flattens. Design coordinates count 254
 * units to the inch, so dpi / 254 is the scale in pixels per unit. The outcome carries a map from
 * picture pixels back to design coordinates, which has to follow every crop. Failures come back as
 * an empty optional, but a drawing that can't be laid into the background is exported alone.
 */
#include "Brushwise/Draw/Drawing/Export.h"

#include "Brushwise/Draw/Drawing/DrawNodes.h"
#include "Brushwise/Draw/TreeTransforms.h"
#include "Fundamentals/ArchiverStream.h"
#include "Graphics/ColourMap32bit.h"
#include "Graphics/ImageEnhance.h"
#include "Graphics/OSX/ImageIO.h"
#include "Platform/Graphics/BitmapImageRep.h"

#include <algorithm>
#include <cmath>

namespace QorSoftware::Brushwise {

namespace {

using Graphics::CColourMap32bit;
using ExportPixelMap = std::function<void(float& x, float& y)>;

// Used when the options name no dpi; 254 design units then span 72 pixels.
constexpr float kDefaultExportDpi = 72;

// The sizes stay in double so that a huge product can't overflow before it is compared. NaN fails
// the comparisons and is refused too.
bool ExportSizeFits(double width, double height)
{
    return width >= 1 && height >= 1 && width * height <= double(QorPlatform::Graphics::BitmapImageRep::MaxPixels());
}

bool FiniteAndPositive(double v) { return std::isfinite(v) && v > 0; }

// The matrix is captured by value, since the map is handed to the caller and may outlive the
// matrix it was made from.
ExportPixelMap MatrixPixelMap(const CMatrix3x3& m)
{
    return [m](float& x, float& y) {
        const PointF p = m.Transform({x, y});
        x = p.x;
        y = p.y;
    };
}

// Transparent columns and rows on each side; every side the whole size for a picture
// with nothing painted.
struct ExportBorder {
    std::int32_t left = 0, right = 0, top = 0, bottom = 0;
    bool Any() const { return left != 0 || right != 0 || top != 0 || bottom != 0; }
};

// Scans each row inwards from both ends and widens the painted bounds. A pixel counts as
// transparent when its whole 32-bit value is 0. For a width of 10 with paint in columns 3 to 6,
// left is 3 and right is 10 - 1 - 6 = 3.
ExportBorder MeasureExportBorder(const CColourMap32bit& picture)
{
    const CommonTypes::SizeI s = picture.GetSize();
    std::int32_t minX = s.width, maxX = -1, minY = s.height, maxY = -1;
    const std::uint32_t* px = picture.GetData();
    for (std::int32_t y = 0; y < s.height; ++y) {
        const std::uint32_t* row = px + std::size_t(y) * std::size_t(s.width);
        std::int32_t first = 0;
        while (first < s.width && row[first] == 0)
            ++first;
        if (first == s.width)
            continue;
        std::int32_t last = s.width - 1;
        // Needs no bounds check: the row is known to hold a painted pixel at first, where this
        // stops at the latest.
        while (row[last] == 0)
            --last;
        minX = std::min(minX, first);
        maxX = std::max(maxX, last);
        minY = std::min(minY, y);
        maxY = y;
    }
    // maxY still at -1 means that no row had paint.
    if (maxY < 0)
        return {s.width, s.width, s.height, s.height};
    return {minX, s.width - 1 - maxX, minY, s.height - 1 - maxY};
}

// One rendering attempt. A design point lands on pixel point * scale + offset, before any crop.
struct ExportPass {
    std::unique_ptr<CColourMap32bit> bitmap;
    ExportBorder border;
    double scale = 1, offsetX = 0, offsetY = 0;
};

// Draws the node centred on a canvas of the box's pixel size plus the extra, which is the total
// for both sides. At 254 dpi a box 1000.5 wide needs 1001 pixels, and with 50 extra the canvas is
// 1051. Returns nothing if the size doesn't fit, rendering fails, or a required border is not
// reached.
optional<ExportPass> ExportRenderPass(const CNode& node, const RectF& box, double dpi, double extraW, double extraH,
                                optional<CommonTypes::SizeI> required, bool noAntialiasing)
{
    // In double: a huge box or resolution is refused before anything is allocated.
    const double sw = std::ceil(dpi / 25.4 * double(box.width) / 10);
    const double sh = std::ceil(dpi / 25.4 * double(box.height) / 10);
    const double cw = extraW + sw, ch = extraH + sh;
    if (!ExportSizeFits(cw, ch))
        return {};
    ExportPass pass;
    pass.scale = dpi / 254;
    // Moves the centre of the box to the centre of the canvas. The canvas size is cut to whole
    // pixels below, hence the floor. With width 1051, scale 1 and a box from 0 to 1000.5, this is
    // 525.5 - 500.25 = 25.25.
    pass.offsetX = std::floor(cw) / 2 - (double(box.left) + double(box.width) / 2) * pass.scale;
    pass.offsetY = std::floor(ch) / 2 - (double(box.top) + double(box.height) / 2) * pass.scale;
    // Checked after narrowing to float, because the renderer settings hold floats: a finite double
    // can become infinite there, and a tiny scale can become 0.
    if (!std::isfinite(float(pass.offsetX)) || !std::isfinite(float(pass.offsetY)) || !(float(pass.scale) > 0))
        return {};
    DrawRendererSettings settings;
    settings.scaleX = settings.scaleY = float(pass.scale);
    settings.offsetX = float(pass.offsetX);
    settings.offsetY = float(pass.offsetY);
    if (noAntialiasing)
        settings.options.insert(DrawRendererSettings::Option::NoAntialiasing);
    PlatformBitmapRenderer renderer = MakePlatformBitmapRenderer();
    renderer.SaveState();
    // An exception becomes a missing bitmap, so that RestoreState below still balances SaveState
    // and the caller sees an ordinary failure.
    try {
        if (std::unique_ptr<IGraphicsContext> context =
                renderer.MakeContext({std::int32_t(cw), std::int32_t(ch)}, settings)) {
            // The null multiply means that no ghosted copies appear in an export; nothing is
            // clipped or left out.
            DrawFromRoot(*context, node, nullptr, Normal, {}, nullptr);
            pass.bitmap = renderer.ExtractBitmap(*context);
        }
    } catch (...) {
        pass.bitmap.reset();
    }
    renderer.RestoreState();
    if (!pass.bitmap)
        return {};
    pass.border = MeasureExportBorder(*pass.bitmap);
    if (required) {
        const ExportBorder& b = pass.border;
        // The narrower side decides on each axis. Too little border sends the caller on to a
        // larger canvas.
        if (!b.Any() || std::min(b.left, b.right) < required->width || std::min(b.top, b.bottom) < required->height)
            return {};
    }
    return pass;
}

// Crops the pass by the amounts on each side, when that leaves a smaller picture.
void ExportCropPass(ExportPass& pass, std::int32_t l, std::int32_t r, std::int32_t t, std::int32_t b, std::int32_t& cropLeft,
              std::int32_t& cropTop)
{
    const CommonTypes::SizeI s = pass.bitmap->GetSize();
    // Widened to 64 bits before subtracting. A blank picture has borders of its whole size on
    // every side, which makes these negative, and it stays uncropped.
    const std::int64_t w = std::int64_t(s.width) - l - r, h = std::int64_t(s.height) - t - b;
    if (w <= 0 || h <= 0 || w >= s.width || h >= s.height)
        return;
    // CropBitmap gets edges, not a size. The crop offsets are set just when the crop succeeded, as
    // the pixel map adds them back.
    if (auto cropped = pass.bitmap->CropBitmap({l, t, s.width - r, s.height - b})) {
        pass.bitmap = std::move(cropped);
        cropLeft = l;
        cropTop = t;
    }
}

struct ExportPicture {
    std::unique_ptr<CColourMap32bit> picture;
    ExportPixelMap pixelToDesign;
    float resolution = 0;
};

using ExportEncoder = std::function<bool(const CColourMap32bit& picture, float resolution, std::vector<std::uint8_t>& bytes)>;

// ExportWithOptions fills this by position, so the order of the fields matters.
struct ExportOptionsCommon {
    optional<float> dpi;
    optional<CommonTypes::SizeI> margin;
    optional<std::uint32_t> backgroundColour;
    bool noAntialiasing = false;
};

// The bytes may be empty, as the PNG encoder can be told to skip encoding; the image is set
// regardless.
struct ExportOutcome {
    std::vector<std::uint8_t> bytes;
    std::shared_ptr<const CColourMap32bit> image;
    ExportPixelMap pixelToDesign;
    CommonTypes::SizeI size;
};

// The background resolution from its matrix: the larger of the two directions.
optional<double> ExportBackgroundDpi(const CColourMap32bit& background, const CMatrix3x3& m)
{
    const CommonTypes::SizeI s = background.GetSize();
    const double wb = s.width, hb = s.height;
    // The denominator is how far the background's size vector reaches along design x, so this is
    // pixels per 254 units. A plain scale of 0.5 units per pixel gives 254 / 0.5 = 508 dpi.
    const double dx = 254 * wb / (double(m.m[0][0]) * wb + double(m.m[0][1]) * hb);
    const double dy = 254 * hb / (double(m.m[1][0]) * wb + double(m.m[1][1]) * hb);
    const double dpi = std::max(dx, dy);
    if (!FiniteAndPositive(dpi))
        return {};
    return dpi;
}

// Settles the cases without a usable drawing or resolution first, then renders and crops, then
// tries the background, and last falls back to the drawing alone.
optional<ExportOutcome> ExportAsImgImpl(const CNode& node, const CColourMap32bit* background,
                                        const CMatrix3x3* backgroundTransform, const ExportOptionsCommon& options,
                                        const ExportEncoder& encode)
{
    // Without its transform the background can't be related to the drawing, so it is ignored and
    // the export goes on.
    if (background && !backgroundTransform)
        background = nullptr;
    const RectF box = GetBBoxRecurse(node, true, CMatrix3x3::Identity());
    // Written as negated comparisons so that a NaN size also counts as no drawing. A box under one
    // unit in either direction leaves the background to be exported by itself.
    if (!(box.width >= 1) || !(box.height >= 1)) {
        if (!background)
            return {};
        ExportOutcome out;
        std::shared_ptr<CColourMap32bit> copy = background->Clone();
        // Resolution 0 tells the encoder to leave the resolution unset.
        if (!encode(*copy, 0, out.bytes))
            return {};
        out.size = copy->GetSize();
        out.image = std::move(copy);
        out.pixelToDesign = MatrixPixelMap(*backgroundTransform);
        return out;
    }
    const double dpi = options.dpi.value_or(kDefaultExportDpi);
    if (!FiniteAndPositive(dpi))
        return {};
    optional<double> backgroundDpi;
    if (background) {
        // Worked out before rendering. A background whose matrix yields no finite, positive
        // resolution ends the export rather than being dropped.
        backgroundDpi = ExportBackgroundDpi(*background, *backgroundTransform);
        if (!backgroundDpi)
            return {};
    }

    optional<ExportPass> pass;
    std::int32_t cropLeft = 0, cropTop = 0;
    // Tight means cropping right up to the paint. A missing margin, a negative side or 0 by 0 asks
    // for it; 0 by 20 does not.
    const bool tight = !options.margin || options.margin->width < 0 || options.margin->height < 0 ||
                       (options.margin->width == 0 && options.margin->height == 0);
    if (tight) {
        // The 50 extra pixels, 25 on each side, leave room for paint that reaches past the box.
        pass = ExportRenderPass(node, box, dpi, 50, 50, {}, options.noAntialiasing);
        if (!pass)
            return {};
        const ExportBorder& b = pass->border;
        if (b.Any())
            ExportCropPass(*pass, b.left, b.right, b.top, b.bottom, cropLeft, cropTop);
    } else {
        const double mw = options.margin->width, mh = options.margin->height;
        // Retries with more room until the border is wide enough on every side. For a margin of 20
        // the extra is 25, 50, then 100 pixels, or 12.5, 25 and 50 a side.
        for (const double k : {1.0, 2.0, 4.0}) {
            pass = ExportRenderPass(node, box, dpi, k * mw + 5 * k, k * mh + 5 * k, options.margin, options.noAntialiasing);
            if (pass)
                break;
        }
        if (!pass)
            return {};
        const ExportBorder& b = pass->border;
        // Just the surplus is cut: a border of 25 with a margin of 20 loses 5 pixels.
        const std::int32_t l = std::max(b.left - options.margin->width, 0);
        const std::int32_t r = std::max(b.right - options.margin->width, 0);
        const std::int32_t t = std::max(b.top - options.margin->height, 0);
        const std::int32_t bo = std::max(b.bottom - options.margin->height, 0);
        if (l > 0 || r > 0 || t > 0 || bo > 0)
            ExportCropPass(*pass, l, r, t, bo, cropLeft, cropTop);
    }
    const double s = pass->scale, ox = pass->offsetX, oy = pass->offsetY;
    // The inverse of the rendering transform, with the crop added back first. With scale 1, offset
    // 25.25 and a crop of 25, pixel 0 maps to -0.25. The values are captured by copy, as the pass
    // does not outlive this call.
    const ExportPixelMap rendered = [s, ox, oy, cropLeft, cropTop](float& x, float& y) {
        x = float((double(x) + cropLeft - ox) / s);
        y = float((double(y) + cropTop - oy) / s);
    };

    if (background) {
        // Both pictures are cloned: the caller's background must not change, and the pass's bitmap
        // has to stay as rendered for the fallback below. The merge works on unpremultiplied
        // alpha, so both are converted.
        std::unique_ptr<CColourMap32bit> into = background->Clone();
        std::unique_ptr<CColourMap32bit> drawn = pass->bitmap->Clone();
        if (into->ImplData().premultiplied)
            into->ConvertToUnPremultipliedAlpha();
        if (drawn->ImplData().premultiplied)
            drawn->ConvertToUnPremultipliedAlpha();
        bool placed = true;
        // Brings the drawing to the background's resolution. A background at 508 dpi and a drawing
        // at 254 give 2, so 100 pixels become 200.
        const double f = *backgroundDpi / dpi;
        if (f != 1) {
            const CommonTypes::SizeI ds = drawn->GetSize();
            const double nw = std::round(ds.width * f), nh = std::round(ds.height * f);
            // A result below one pixel or above the pixel limit is not resampled, and the export
            // falls back to the drawing alone.
            if (!FiniteAndPositive(f) || !ExportSizeFits(nw, nh)) {
                placed = false;
            } else if (std::int32_t(nw) != ds.width || std::int32_t(nh) != ds.height) {
                drawn = Graphics::CImageEnhance::ResampleBitmap(drawn.get(), {std::int32_t(nw), std::int32_t(nh)},
                                                                false, true);
                placed = drawn != nullptr;
            }
        }
        const optional<CMatrix3x3> inverse = FiniteAffineInverse(*backgroundTransform);
        if (placed && inverse) {
            // The inverse takes design coordinates to background pixels, here for the top left
            // corner of the box.
            const PointF corner = inverse->Transform({box.left, box.top});
            const double px = std::round(double(corner.x)), py = std::round(double(corner.y));
            // Keeps the conversion to 32-bit integers within range; NaN fails the test as well.
            if (std::fabs(px) < 2e9 && std::fabs(py) < 2e9) {
                const CommonTypes::SizeI ds = drawn->GetSize();
                MergeRectangleAreaToUnPremultipliedAlpha(*drawn, *into, {0, 0, ds.width, ds.height},
                                                         {std::int32_t(px), std::int32_t(py)});
                ExportOutcome out;
                if (encode(*into, float(dpi), out.bytes)) {
                    out.size = into->GetSize();
                    out.image = std::move(into);
                    out.pixelToDesign = MatrixPixelMap(*backgroundTransform);
                    return out;
                }
            }
        }
        // Not laid in: the drawing alone.
    }
    // Reached without a background or when it could not be merged; a merged picture has already
    // returned without this step.
    if (options.backgroundColour)
        pass->bitmap->RemoveTransparency(*options.backgroundColour);
    ExportOutcome out;
    // The scale times 254 gives back the dpi.
    if (!encode(*pass->bitmap, float(s * 254), out.bytes))
        return {};
    // Read before the next line moves the bitmap away.
    out.size = pass->bitmap->GetSize();
    out.image = std::move(pass->bitmap);
    out.pixelToDesign = rendered;
    return out;
}

// Both option kinds share the pipeline's fields.
template <class Options>
optional<ExportOutcome> ExportWithOptions(const CNode& node, const CColourMap32bit* background,
                                          const CMatrix3x3* backgroundTransform, const Options& options,
                                          const ExportEncoder& encode)
{
    return ExportAsImgImpl(node, background, backgroundTransform,
                           {options.dpi, options.margin, options.backgroundColour, options.noAntialiasing}, encode);
}

Graphics::ImageIOParameters ExportResolutionParameters(float resolution)
{
    Graphics::ImageIOParameters p;
    if (resolution > 0)
        p.resolution = resolution;
    return p;
}

// Clamps before converting, since converting a float beyond the byte's range is undefined.
std::uint8_t CombinerByte(float v)
{
    if (v >= 255.0f)
        return 255;
    if (v <= 0.0f)
        return 0;
    return std::uint8_t(v);
}

} // namespace

// Lays c over d, both with unpremultiplied alpha in the top byte. With u and v as the alphas of d
// and c, the result's alpha is u + v - uv and a channel is (d * u * (1 - v) + c * v) / alpha.
// Half-transparent white 0x80FFFFFF over opaque black gives 0xFF808080.
std::uint32_t UnassociatedAlphaColourCombiner(std::uint32_t d, std::uint32_t c)
{
    const std::uint32_t da = d >> 24, ca = c >> 24;
    // Besides saving work, these two exits leave both alphas above 0, so the division by a below
    // can't be by zero.
    if (da == 0 || ca == 255)
        return c;
    if (ca == 0)
        return d;
    constexpr float k = 0.003921569f;
    const float u = float(da) * k, v = float(ca) * k;
    const float w = u * v;
    const float a = u + v - w;
    // Scaling by 255.99 and truncating turns a full 1.0 into 255 and spreads the values evenly
    // over the bytes.
    std::uint32_t out = std::uint32_t(CombinerByte(std::trunc(a * 255.99f))) << 24;
    for (int shift = 0; shift < 24; shift += 8) {
        const float db = float((d >> shift) & 0xFF) * k;
        const float cb = float((c >> shift) & 0xFF) * k;
        out |= std::uint32_t(CombinerByte(std::trunc((u * db + cb * v - db * w) * (255.99f / a)))) << shift;
    }
    return out;
}

// Places the rectangle's smallest corner at position in the destination. Edges may come in either
// order, and parts outside either bitmap are cut off. Both bitmaps must already hold
// unpremultiplied alpha.
void MergeRectangleAreaToUnPremultipliedAlpha(const CColourMap32bit& source, CColourMap32bit& destination,
                                              const CommonTypes::RectI& rect, CommonTypes::PointI position)
{
    const std::int64_t xmin = std::min(rect.left, rect.right), xmax = std::max(rect.left, rect.right);
    const std::int64_t ymin = std::min(rect.top, rect.bottom), ymax = std::max(rect.top, rect.bottom);
    const CommonTypes::SizeI ss = source.GetSize(), ds = destination.GetSize();
    // Within the source as well as the destination.
    const std::int64_t x0 = std::max({xmin, xmin - position.x, std::int64_t(0)});
    // The bounds are source columns. For a rectangle from 0 to 100 at position -10 on a
    // destination 50 wide, columns 10 to 59 are taken and land on 0 to 49.
    const std::int64_t x1 = std::min({xmax, xmin + ds.width - position.x, std::int64_t(ss.width)});
    const std::int64_t y0 = std::max({ymin, ymin - position.y, std::int64_t(0)});
    const std::int64_t y1 = std::min({ymax, ymin + ds.height - position.y, std::int64_t(ss.height)});
    if (x0 >= x1 || y0 >= y1)
        return;
    const std::uint32_t* src = source.GetData();
    std::uint32_t* dst = destination.GetData();
    for (std::int64_t y = y0; y < y1; ++y)
        for (std::int64_t x = x0; x < x1; ++x) {
            const std::uint32_t c = src[y * ss.width + x];
            std::uint32_t& d = dst[(y - ymin + position.y) * ds.width + (x - xmin + position.x)];
            // Opaque pixels replace, fully transparent ones leave the destination alone, and just
            // the rest need blending.
            const std::uint32_t a = c >> 24;
            if (a == 255)
                d = c;
            else if (a != 0)
                d = UnassociatedAlphaColourCombiner(d, c);
        }
}

optional<ExportAsPNGResult> ExportAsPNG(const CNode& node, const Graphics::CColourMap32bit* background,
                                        const Maths::CMatrix3x3* backgroundTransform,
                                        const ExportAsPNGOptions& options)
{
    const ExportEncoder encode = [&options](const CColourMap32bit& picture, float resolution,
                                            std::vector<std::uint8_t>& bytes) {
        // Not encoding counts as success, so the caller still gets the image, its size and the
        // pixel map, with empty bytes.
        if (!options.encode)
            return true;
        Archivers::MemoryStreamRW png;
        if (!Graphics::SaveAsPng(picture, png, ExportResolutionParameters(resolution)))
            return false;
        bytes = std::move(png.Bytes());
        // A save that wrote nothing is treated as a failure.
        return !bytes.empty();
    };
    optional<ExportOutcome> out = ExportWithOptions(node, background, backgroundTransform, options, encode);
    if (!out)
        return {};
    ExportAsPNGResult result;
    result.bytes = std::move(out->bytes);
    result.image = std::move(out->image);
    result.pixelToDesign = std::move(out->pixelToDesign);
    result.size = out->size;
    return result;
}

optional<ExportAsJPGResult> ExportAsJPG(const CNode& node, const Graphics::CColourMap32bit* background,
                                        const Maths::CMatrix3x3* backgroundTransform,
                                        const ExportAsJPGOptions& options)
{
    const ExportEncoder encode = [&options](const CColourMap32bit& picture, float resolution,
                                            std::vector<std::uint8_t>& bytes) {
        Graphics::ImageIOParameters p = ExportResolutionParameters(resolution);
        // JPEG stores no transparency, so a colour to flatten onto is passed along, white by
        // default. This also covers pictures merged with a background, which skip
        // RemoveTransparency.
        Graphics::ImageIOParameters::RGB flatten{255, 255, 255};
        if (options.backgroundColour) {
            const std::uint32_t w = *options.backgroundColour;
            // The lowest byte goes first: 0x00FF8040 becomes 0x40, 0x80, 0xFF.
            flatten = {std::uint8_t(w), std::uint8_t(w >> 8), std::uint8_t(w >> 16)};
        }
        p.background = flatten;
        static constexpr std::uint8_t kQualities[] = {60, 80, 100};
        // The option is an index, 0 to 2, for 60, 80 or 100. A missing or larger value leaves the
        // parameter at its default.
        if (options.quality && *options.quality < std::size(kQualities))
            p.jpegQuality = kQualities[*options.quality];
        Archivers::MemoryStreamRW jpg;
        if (!Graphics::SaveAsJpg(picture, jpg, p))
            return false;
        bytes = std::move(jpg.Bytes());
        return !bytes.empty();
    };
    optional<ExportOutcome> out = ExportWithOptions(node, background, backgroundTransform, options, encode);
    if (!out)
        return {};
    // Unlike the PNG result, this one does not pass on the image.
    ExportAsJPGResult result;
    result.bytes = std::move(out->bytes);
    result.pixelToDesign = std::move(out->pixelToDesign);
    result.size = out->size;
    return result;
}

} // namespace QorSoftware::Brushwise

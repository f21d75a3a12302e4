#include "QuickDesign/ImageToStitches/PictureToAreas.h"

#include "Graphics/BitmapFilters/FiltersHandler.h"
#include "Graphics/ColourReduction.h"
#include "Graphics/ImageEnhance.h"
#include "Maths/PolygonMeasures.h"
#include "QuickDesign/ImageToStitches/ICRImageToAreas.h"
#include "StitchFormats/ThreadChartColours.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace QuickDesignCreation {

using namespace QorSoftware;

namespace {
using Graphics::CFiltersHandler;
using Graphics::CICRImageToAreas;
using Graphics::ColorRange;
using Graphics::SwapRedBlue;
using CommonTypes::SizeI;

constexpr uint32_t kNoColour = 0xFFFFFFFFu;
constexpr uint32_t kPreferredSubstitute = 0xFF01FEFDu;
constexpr uint32_t kWhite = 0x00FFFFFFu;
constexpr uint32_t kOpaque = 0xFF000000u;
constexpr uint32_t kLastTransparent = 0xFEFFFFFFu;
constexpr unsigned long kQuantiserLevels = 256;
constexpr int kMadeiraRayon = 0;
constexpr int kSulkyRayon = 1;
constexpr int kDisplayDilations = 2;

bool Filter(CColourMap32bit& picture, uint32_t kind, uint32_t a, uint32_t e)
{
    CFiltersHandler f;
    f.type = kind;
    return f.ApplyFilter(&picture, a, e);
}

void Replace(CColourMap32bit& picture, uint32_t from, uint32_t to)
{
    const SizeI s = picture.GetSize();
    uint32_t* p = picture.GetData();
    if (!p)
        return;
    std::replace(p, p + size_t(uint32_t(s.width)) * uint32_t(s.height), from, to);
}

size_t PixelCount(const CColourMap32bit& picture)
{
    const SizeI s = picture.GetSize();
    return size_t(uint32_t(s.width)) * uint32_t(s.height);
}

uint32_t AreaFindingMode(const CITCParameters& p, const optional<ImageOptions::CBackgroundOptions>& background)
{
    switch (p.quickType) {
    case 0:
        if (!background)
            return 0;
        return background->backgroundMode == 1 ? 1 : background->backgroundMode == 2 ? 3 : 0;
    case 1:
        return 3;
    case 2:
    case 3:
        return 1;
    default:
        return 0;
    }
}

float AreaFactor(int32_t sensitivity)
{
    return sensitivity == 0 ? 4.0f : sensitivity == 2 ? 0.25f : 1.0f;
}

void CleanUp(CColourMap32bit& remapped, int32_t level)
{
    optional<uint32_t> substitute;
    if (remapped.HasTransparency()) {
        substitute = remapped.FindOneUnusedSolidColour(kPreferredSubstitute);
        if (substitute)
            Replace(remapped, 0, *substitute);
    }
    if (level == 2) {
        CFiltersHandler thin;
        thin.type = Graphics::FILTER_THIN_OUTLINES;
        thin.ApplyFilter(&remapped, 0, kWhite, kWhite);
    }
    Filter(remapped, Graphics::FILTER_EXPAND_OBJECT_COLOUR, 0, 0);
    if (substitute)
        Replace(remapped, *substitute, 0);
}

void SortStitchedFirst(ImageAreaList& areas)
{
    std::stable_partition(areas.begin(), areas.end(),
                          [](const auto& a) { return (a->flags & CImageArea::kNoStitches) == 0; });
}

std::vector<ColourData> BorderAndWhite(const StitchParameters::CQuickDesignPreferences& preferences)
{
    ColourData white;
    StitchFormats::GetNearestColourData(white, kWhite, kMadeiraRayon);
    return {preferences.border.colour, white};
}

// The thread layer of a preview: optionally its edges, grown, in the thread's colour.
std::unique_ptr<CColourMap32bit> ThreadLayer(const CColourMap32bit& preview, uint32_t threadColour, bool edges,
                                             int dilations)
{
    auto copy = preview.Clone();
    if (edges) {
        Filter(*copy, Graphics::FILTER_FIND_OUTLINES, 0, kWhite);
        for (int i = 0; i < dilations; ++i)
            Filter(*copy, Graphics::FILTER_EXPAND_OBJECT_COLOUR, 0, kWhite);
    }
    if (PixelCount(*copy) != 0) {
        Replace(*copy, 0, threadColour);
        Replace(*copy, kWhite, 0);
    }
    return copy;
}

} // namespace

bool ConvertImageToAreas(const CColourMap32bit& picture, const ImageOptions::CPictureOptions& options,
                         const optional<ImageOptions::CBackgroundOptions>& background, const ColourPairs& colourPairs,
                         const std::vector<ColourData>& threadColours, const CITCParameters& p, ImageAreaList& areas)
{
    const uint32_t mode = AreaFindingMode(p, background);
    ColorRange palette;
    ColorRange mapping;
    for (const auto& [colour, label] : colourPairs) {
        palette.emplace_back(SwapRedBlue(colour), label);
        mapping.emplace_back(SwapRedBlue(colour), colour);
    }
    areas.clear();
    auto remapped = Graphics::RemapSrcBmpToDestBmpByNearestColour(picture, mapping);
    if (!remapped)
        return false;

    uint32_t backgroundColour = background ? background->backgroundColour : kNoColour;
    const size_t n = PixelCount(picture);
    if (const uint32_t* src = picture.GetData()) {
        const uint32_t* hit = std::find(src, src + n, backgroundColour);
        if (hit != src + n && PixelCount(*remapped) == n)
            backgroundColour = remapped->GetData()[hit - src];
    }

    if (p.quickType == 0 && options.cleanupLevel != 0)
        CleanUp(*remapped, options.cleanupLevel);
    if (palette.empty())
        return false;

    auto labels = Graphics::RemapToNewPalette(*remapped, true, palette, false);
    if (!labels || PixelCount(*labels) != n)
        return false;
    if (const uint32_t* src = picture.GetData()) {
        uint32_t* dst = labels->GetData();
        for (size_t i = 0; i < n; ++i)
            if (src[i] <= kLastTransparent)
                dst[i] = 0;
    }

    // The reference size in 0.1 mm, from the controlling side of the design. A side of
    // 0 in the picture or the design would divide by zero: the run is refused.
    const SizeI size = remapped->GetSize();
    const uint64_t W = uint32_t(size.width), H = uint32_t(size.height);
    const uint64_t J = p.sizeByWidth ? p.designWidth.value_or(0u) : p.designHeight.value_or(0u);
    const uint64_t K = (J + 9) / 10 * 10;
    if (W == 0 || H == 0 || K == 0)
        return false;
    const uint64_t width = p.sizeByWidth ? K : W * K / H + 100;
    const uint64_t height = p.sizeByWidth ? H * K / W + 100 : K;

    CICRImageToAreas splitter(labels.get());
    if (backgroundColour == 0) {
        splitter.backgroundLabel = 0;
    } else {
        for (const auto& [colour, label] : colourPairs)
            if (colour == backgroundColour) {
                splitter.backgroundLabel = label;
                break;
            }
    }
    const size_t threshold =
        splitter.ConvertThresholdBaseOnHoopSize(double(width) * 0.1, double(height) * 0.1, AreaFactor(options.areaSensitivity));
    if (!splitter.FindAreas(threshold, mode))
        return false;
    return splitter.ConvertTo(threadColours, areas, float(p.mmPerPixel), {0u});
}

std::unique_ptr<CColourMap32bit> CreateRemappedPreviewImage(SizeI size, const std::vector<ColourData>& threadColours,
                                                            const ImageAreaList& areas)
{
    if (areas.empty() || size.width < 0 || size.height < 0)
        return nullptr;
    auto preview = std::make_unique<CColourMap32bit>(uint32_t(size.width), uint32_t(size.height));
    preview->Fill(kWhite);
    uint32_t* px = preview->GetData();
    for (const auto& area : areas) {
        if (!area || !area->bitmap || (area->flags & CImageArea::kNoStitches) != 0)
            continue;
        const uint32_t colour =
            (area->colourIndex < threadColours.size() ? threadColours[area->colourIndex].colours[0] : 0u) | kOpaque;
        const SizeI b = area->bitmap->GetSize();
        for (int32_t y = 0; y < b.height; ++y) {
            const int64_t py = int64_t(area->offset.y) + y;
            if (py < 0 || py >= size.height)
                continue;
            for (int32_t x = 0; x < b.width; ++x) {
                const int64_t pxX = int64_t(area->offset.x) + x;
                if (pxX < 0 || pxX >= size.width || !area->bitmap->GetPixelUnchecked(x, y))
                    continue;
                px[size_t(py) * size_t(size.width) + size_t(pxX)] = colour;
            }
        }
    }
    return preview;
}

AutoColourRange FillAutoColourRange(const CColourMap32bit& picture, Graphics::CICRMedianQuant& quantizer)
{
    AutoColourRange result;
    quantizer.picture = &picture;
    if (!quantizer.RunMedianQ(kQuantiserLevels))
        return result;
    ColorRange all;
    const unsigned long levels = quantizer.GetAutoColorRange(all, kQuantiserLevels, false);
    quantizer.FillMSEPerLevel(result.msePerLevel, levels);
    result.colourCount = uint32_t(Graphics::RecommendedColourCount(result.msePerLevel));
    quantizer.GetAutoColorRange(result.colours, result.colourCount, false);
    result.ok = true;
    return result;
}

bool SetupImageAreasForExpressTypes(const CColourMap32bit& picture, const ImageOptions::CPictureOptions& options,
                                    const StitchParameters::CQuickDesignPreferences& preferences,
                                    const CITCParameters& p, std::vector<ColourData>& threadColours,
                                    ImageAreaList& areas)
{
    Graphics::CICRMedianQuant quantizer(Graphics::eAllPixels);
    const AutoColourRange range = FillAutoColourRange(picture, quantizer);
    if (!range.ok)
        return false;
    threadColours.clear();
    ColourPairs pairs;
    for (size_t i = 0; i < range.colours.size(); ++i) {
        const uint32_t engine = SwapRedBlue(range.colours[i].first);
        ColourData thread;
        StitchFormats::GetNearestColourData(thread, engine & kWhite, kSulkyRayon);
        threadColours.push_back(thread);
        pairs.emplace_back(engine, uint32_t(i + 1));
    }
    if (!ConvertImageToAreas(picture, options, nullopt, pairs, threadColours, p, areas))
        return false;
    if (p.quickType == 2 || p.quickType == 3) {
        threadColours = BorderAndWhite(preferences);
        ImageAreaList kept;
        for (auto& a : areas) {
            if ((a->flags & CImageArea::kBackground) != 0) {
                a->flags |= CImageArea::kNoStitches;
                a->colourIndex = 1;
            } else if ((a->flags & CImageArea::kUnderlayLayer) != 0) {
                a->flags &= ~uint64_t(CImageArea::kNoStitches | CImageArea::kUnderlayLayer);
                a->colourIndex = 0;
            } else {
                continue;
            }
            kept.push_back(a);
        }
        areas.swap(kept);
        SortStitchedFirst(areas);
    } else if (p.quickType == 1) {
        threadColours = BorderAndWhite(preferences);
        std::erase_if(areas, [](const auto& a) { return (a->flags & CImageArea::kUnderlayLayer) != 0; });
        for (auto& a : areas)
            if (a->colourIndex != 0)
                a->colourIndex = 1;
        SortStitchedFirst(areas);
    }
    return true;
}

std::unique_ptr<CColourMap32bit> CreateDisplayBitmap(const CColourMap32bit& picture, uint32_t threadColour,
                                                     const ImageAreaList& areas,
                                                     const std::vector<ColourData>& threadColours,
                                                     const CITCParameters& p)
{
    auto preview = CreateRemappedPreviewImage(picture.GetSize(), threadColours, areas);
    if (!preview)
        return nullptr;
    if (p.quickType == 1)
        return ThreadLayer(*preview, threadColour, false, 0);
    if (p.quickType == 2 || p.quickType == 3)
        return ThreadLayer(*preview, threadColour, true, kDisplayDilations);
    return nullptr;
}

double ResizeImageForQuickDesign(CColourMap32bit& picture, bool smooth)
{
    const SizeI s = picture.GetSize();
    // An empty picture has no scale that brings it anywhere.
    if (s.width <= 0 || s.height <= 0)
        return 1.0;
    const double scale =
        Maths::GetScaleForImageMinMaxDimension(s.width, s.height, kQuickDesignMinimumSide, kQuickDesignMaximumSide);
    if (scale == 1.0)
        return scale;
    const SizeI newSize{std::max(1, int32_t(std::lround(s.width * scale))),
                        std::max(1, int32_t(std::lround(s.height * scale)))};
    if (smooth) {
        if (auto resampled = Graphics::CImageEnhance::ResampleBitmap(&picture, newSize, true, true))
            picture.swap(*resampled);
    } else {
        picture.ResizeNearestColour(newSize);
    }
    return scale;
}

void SetStitchSizingParameters(const StitchParameters::StitchSizing& sizing, const CColourMap32bit& picture,
                               CITCParameters& p)
{
    const SizeI s = picture.GetSize();
    const double W = s.width, H = s.height;
    if (sizing.fitToBox) {
        if (double(sizing.boxWidth) * H < double(sizing.boxHeight) * W) {
            p.sizeByWidth = true;
            p.mmPerPixel = sizing.boxWidth * 0.1 / W;
        } else {
            p.sizeByWidth = false;
            p.mmPerPixel = sizing.boxHeight * 0.1 / H;
        }
        p.designWidth = uint32_t(sizing.boxWidth);
        p.designHeight = uint32_t(sizing.boxHeight);
        return;
    }
    const int32_t mm = (sizing.size + 9) / 10;
    p.sizeByWidth = sizing.sizeByWidth;
    if (sizing.sizeByWidth) {
        p.mmPerPixel = mm / W;
        p.designWidth = uint32_t(10 * mm);
        p.designHeight = uint32_t(sizing.boxHeight);
    } else {
        p.mmPerPixel = mm / H;
        p.designWidth = uint32_t(sizing.boxWidth);
        p.designHeight = uint32_t(10 * mm);
    }
}

} // namespace QuickDesignCreation

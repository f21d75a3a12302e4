/*
 * Picture effects that leave the source untouched and return a new picture. Most of them wrap one
 * pixel operation in a lambda and hand it with the mask to Run, which gives back a plain copy when
 * the mask does not fit. Auto level and auto contrast go through AutoColour instead, since they
 * need the mask while they work and must convert alpha around it. The cleaning effects build their
 * operation with Cleaning, and the foreground expander also swaps transparent pixels for a spare
 * colour before the filter and back afterwards.
 */
#include "Graphics/BitmapFilters/Effects.h"

#include "Graphics/BitmapFilters/FiltersHandler.h"
#include "Graphics/ImageEnhance.h"
#include "Graphics/ToneEffects.h"

#include <algorithm>
#include <unordered_set>
#include <vector>

namespace QorSoftware::Graphics {

namespace {

// An absent mask counts as fitting, so callers reach the effect without a special case.
bool MaskFits(const CColourMap32bit& source, const optional<EffectMask>& mask)
{
    if (!mask.has_value())
        return true;
    const SizeI s = source.GetSize();
    // The product is taken in 64 bits so that large sides do not overflow; a 4 x 3 picture needs a
    // mask of exactly 12 entries.
    return mask->mask.size() == uint64_t(uint32_t(s.width)) * uint32_t(s.height);
}

// The framework would run the effect over the whole picture for a mask that does not
// fit it; such a mask selects nothing instead.
EffectResult Run(const CColourMap32bit& source, optional<EffectMask> mask, const EffectOperation& operation)
{
    if (!MaskFits(source, mask))
        return source.Clone();
    return CreateImageWithEffectApplied(source, std::move(mask), operation);
}

// Does by hand what Run leaves to the framework: clone, convert, adjust, mask, convert back. The
// mask goes to the adjustment as well as to ApplyMask.
EffectResult AutoColour(const CColourMap32bit& source, optional<EffectMask> mask, bool perChannel)
{
    if (!MaskFits(source, mask))
        return source.Clone();
    auto copy = source.Clone();
    // Premultiplied channels are scaled by alpha, so a value of 200 at half opacity is stored as
    // about 100 and would distort the levels; the adjustment therefore works on straight colour.
    if (source.premultiplied)
        copy->ConvertToUnPremultipliedAlpha();
    CImageEnhance::ApplyAutoColour(*copy, mask, perChannel);
    if (mask.has_value())
        ApplyMask(source, *copy, mask);
    // The source's flag decides here, so the result returns to the alpha form the source came in.
    if (source.premultiplied)
        copy->ConvertToPremultipliedAlpha();
    return copy;
}

// Packs a filter run into an operation. Everything is captured by value, so the operation stays
// valid after this function's arguments are gone.
EffectOperation Cleaning(uint32_t type, int32_t parameter, uint32_t a, uint32_t e, int32_t calls)
{
    return [=](CColourMap32bit& picture) {
        CFiltersHandler handler;
        handler.type = type;
        handler.parameter = parameter;
        // Each call filters the output of the one before: with a 3 x 3 growth filter, 3 calls turn
        // a single pixel into a 7 x 7 block. Zero or a negative count leaves the picture as it is,
        // alpha included.
        for (int32_t i = 0; i < calls; ++i)
            handler.ApplyFilter(&picture, a, e);
    };
}

constexpr uint32_t kWhite = 0xFFFFFFu;

} // namespace

// The amount is captured by value and handed to the operation as given, as in the other effects
// that take one.
EffectResult ApplyBrightness(const CColourMap32bit& s, double v, optional<EffectMask> m)
{
    return Run(s, std::move(m), [v](CColourMap32bit& p) { ApplyBrightnessOperation(p, v); });
}
EffectResult ApplyContrast(const CColourMap32bit& s, double v, optional<EffectMask> m)
{
    return Run(s, std::move(m), [v](CColourMap32bit& p) { ApplyContrastOperation(p, v); });
}
EffectResult ApplyGamma(const CColourMap32bit& s, double v, optional<EffectMask> m)
{
    return Run(s, std::move(m), [v](CColourMap32bit& p) { ApplyGammaOperation(p, v); });
}
// Auto level and auto contrast share one path and differ just in the perChannel flag.
EffectResult ApplyAutoLevel(const CColourMap32bit& s, optional<EffectMask> m) { return AutoColour(s, std::move(m), true); }
EffectResult ApplyAutoContrast(const CColourMap32bit& s, optional<EffectMask> m)
{
    return AutoColour(s, std::move(m), false);
}
EffectResult ApplyNegative(const CColourMap32bit& s, optional<EffectMask> m)
{
    return Run(s, std::move(m), [](CColourMap32bit& p) { ApplyNegativeOperation(p); });
}
EffectResult ApplyGrayscale(const CColourMap32bit& s, optional<EffectMask> m)
{
    return Run(s, std::move(m), [](CColourMap32bit& p) { ApplyGrayscaleOperation(p); });
}
EffectResult ApplySaturation(const CColourMap32bit& s, double v, optional<EffectMask> m)
{
    return Run(s, std::move(m), [v](CColourMap32bit& p) { ApplySaturationOperation(p, v); });
}
EffectResult ApplyHue(const CColourMap32bit& s, double v, optional<EffectMask> m)
{
    return Run(s, std::move(m), [v](CColourMap32bit& p) { ApplyHueOperation(p, v); });
}
EffectResult ApplyColourFilter(const CColourMap32bit& s, ColourFilterType t, optional<EffectMask> m)
{
    return Run(s, std::move(m), [t](CColourMap32bit& p) { ApplyColourFilterOperation(p, t); });
}
EffectResult ApplyColorize(const CColourMap32bit& s, double h, optional<EffectMask> m)
{
    return Run(s, std::move(m), [h](CColourMap32bit& p) { ApplyColorizeOperation(p, h); });
}
EffectResult ApplyColorFilter1(const CColourMap32bit& s, double h, optional<EffectMask> m)
{
    return Run(s, std::move(m), [h](CColourMap32bit& p) { ApplyColorFilter1Operation(p, h); });
}
EffectResult ApplyColorFilter2(const CColourMap32bit& s, double h, optional<EffectMask> m)
{
    return Run(s, std::move(m), [h](CColourMap32bit& p) { ApplyColorFilter2Operation(p, h); });
}
EffectResult ApplyBlurOld(const CColourMap32bit& s, double v, optional<EffectMask> m)
{
    return Run(s, std::move(m), [v](CColourMap32bit& p) { ApplyBlurOldOperation(p, v); });
}
EffectResult ApplyBlur(const CColourMap32bit& s, optional<EffectMask> m)
{
    return Run(s, std::move(m), [](CColourMap32bit& p) { ApplyBlurOperation(p); });
}
EffectResult ApplySharpen(const CColourMap32bit& s, double v, optional<EffectMask> m)
{
    return Run(s, std::move(m), [v](CColourMap32bit& p) { ApplySharpenOperation(p, v); });
}
EffectResult ApplyMonochrome(const CColourMap32bit& s, uint8_t t, optional<EffectMask> m)
{
    return Run(s, std::move(m), [t](CColourMap32bit& p) { ApplyMonochromeOperation(p, t); });
}

EffectResult ApplyCleaningOutlineThinner(const CColourMap32bit& s, uint32_t line, optional<EffectMask> m)
{
    // White becomes the filter's background, which here serves to replace pixels that are not
    // fully opaque. The 4 is not read by the thinning branch.
    return Run(s, std::move(m), Cleaning(FILTER_THIN_OUTLINES, 4, line, kWhite, 1));
}
EffectResult ApplyCleaningOutlineFinder(const CColourMap32bit& s, uint32_t background, optional<EffectMask> m)
{
    // The edge steps compare against the background alone, so the object colour is a filler.
    return Run(s, std::move(m), Cleaning(FILTER_FIND_OUTLINES, 4, kWhite, background, 1));
}
EffectResult ApplyCleaningOutlineExpander(const CColourMap32bit& s, int32_t passes, uint32_t a, uint32_t e,
                                          optional<EffectMask> m)
{
    // Passes become repeated calls, each growing the foreground by one pixel into the background.
    return Run(s, std::move(m), Cleaning(FILTER_EXPAND_FOREGROUND, 4, a, e, passes));
}
EffectResult ApplyCleaningDespeckle(const CColourMap32bit& s, int32_t size, uint32_t a, uint32_t e,
                                    optional<EffectMask> m)
{
    // The size travels as the filter's parameter and ends up as the depixelator's threshold.
    return Run(s, std::move(m), Cleaning(FILTER_DESPECKLE, size, a, e, 1));
}

EffectResult ApplyRedEyeRemoval(const CColourMap32bit& s, optional<EffectMask> m)
{
    return Run(s, std::move(m), [](CColourMap32bit& p) {
        const SizeI size = p.GetSize();
        // The rectangle spans the whole picture, so limiting the correction to a selection is left
        // to Run's mask.
        CImageEnhance::ApplyRedEyeCorrection(p, RectI{0, 0, size.width, size.height}, nullptr);
    });
}

EffectResult ApplyCleaningForegroundExpander(const CColourMap32bit& source, int32_t passes, uint32_t a, uint32_t e,
                                             optional<EffectMask> mask)
{
    const EffectOperation expand = Cleaning(FILTER_EXPAND_OBJECT_COLOUR, 4, a, e, passes);
    const SizeI size = source.GetSize();
    const uint32_t* px = source.GetData();
    // Without pixel data the count is 0, which keeps the set's range and the loops below empty.
    const size_t n = px ? size_t(uint32_t(size.width)) * uint32_t(size.height) : 0;
    const std::unordered_set<uint32_t> distinct(px, px + n);
    std::vector<uint32_t> colours;
    colours.reserve(distinct.size());
    for (uint32_t word : distinct)
        colours.push_back(word & 0xFFFFFFu);
    // Words that differ in alpha alone become equal once the top byte is cut off, so duplicates
    // must be removed again before the gap search.
    std::sort(colours.begin(), colours.end());
    colours.erase(std::unique(colours.begin(), colours.end()), colours.end());
    uint32_t v = 0;
    // In a sorted list without duplicates, the first index that differs from its entry is the
    // lowest unused colour: 0, 1, 2, 5 gives 3, and an empty list gives 0.
    while (v < colours.size() && colours[v] == v)
        ++v;
    // Reached when all 16777216 colours occur and none is left as a key; transparent pixels are
    // then filled with the background colour by the filter.
    if (v > 0xFFFFFFu)
        return Run(source, std::move(mask), expand);
    // The key must be opaque, otherwise the filter's loading step would replace it with the
    // background.
    const uint32_t key = 0xFF000000u | v;
    auto keyed = source.Clone();
    uint32_t* kp = keyed->GetData();
    for (size_t i = 0; i < n; ++i)
        if ((kp[i] >> 24) != 255)
            kp[i] = key;
    auto result = Run(*keyed, std::move(mask), expand);
    uint32_t* rp = result->GetData();
    // Pixels still holding the key get their source word back, alpha included; those the expansion
    // overwrote keep the new colour. This also undoes the keying when the mask does not fit and
    // Run returns a copy of the keyed picture.
    for (size_t i = 0; rp && i < n; ++i)
        if (rp[i] == key)
            rp[i] = px[i];
    return result;
}

} // namespace QorSoftware::Graphics

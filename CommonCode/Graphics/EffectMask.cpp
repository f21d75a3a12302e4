/*
 * Runs an effect on a clone of the picture, then mixes clone and source colours by mask and
 * opacity. The clone returns to premultiplied form last, if the source had it.
 */
#include "Graphics/EffectMask.h"

namespace QorSoftware::Graphics {

std::unique_ptr<CColourMap32bit> CreateImageWithEffectApplied(const CColourMap32bit& source,
                                                              optional<EffectMask> mask,
                                                              const EffectOperation& operation)
{
    auto copy = source.Clone();
    if (source.premultiplied)
        copy->ConvertToUnPremultipliedAlpha();
    operation(*copy);
    ApplyMask(source, *copy, mask);
    if (source.premultiplied)
        copy->ConvertToPremultipliedAlpha();
    return copy;
}

void ApplyMask(const CColourMap32bit& source, CColourMap32bit& result, const optional<EffectMask>& mask)
{
    if (!mask)
        return;
    const SizeI s = source.GetSize();
    if (!(s == result.GetSize()))
        return;
    const size_t n = size_t(uint32_t(s.width)) * uint32_t(s.height);
    // Unless the mask has one entry per pixel nothing is blended, and the effect stays at full
    // strength everywhere.
    if (mask->mask.size() != n || n == 0)
        return;
    const uint32_t* src = source.GetData();
    uint32_t* dst = result.GetData();
    for (size_t i = 0; i < n; ++i) {
        const uint32_t w = mask->mask[i] != 0 ? mask->opacity : 0;
        const uint32_t sp = src[i];
        // Pixels fully transparent in the source are put back as they were, even where selected.
        if ((sp >> 24) == 0) {
            dst[i] = sp;
            continue;
        }
        uint8_t sa = uint8_t(sp >> 24), s0 = uint8_t(sp), s1 = uint8_t(sp >> 8), s2 = uint8_t(sp >> 16);
        // Each picture's own flag decides, as a premultiplied source can meet a straight result.
        if (source.premultiplied)
            UnPremultiplyARGB(sa, s0, s1, s2);
        const uint32_t rp = dst[i];
        uint8_t ra = uint8_t(rp >> 24), r0 = uint8_t(rp), r1 = uint8_t(rp >> 8), r2 = uint8_t(rp >> 16);
        if (result.premultiplied)
            UnPremultiplyARGB(ra, r0, r1, r2);
        uint8_t c[3] = {r0, r1, r2};
        const uint8_t sc[3] = {s0, s1, s2};
        // With w 128, effect 200 and source 100 this gives 38300 / 255 = 150; w 0 gives the source
        // colour exactly.
        for (int k = 0; k < 3; ++k)
            c[k] = uint8_t((c[k] * w + (255 - w) * sc[k]) / 255);
        if (result.premultiplied)
            PremultiplyARGB(ra, c[0], c[1], c[2]);
        dst[i] = (rp & 0xFF000000u) | c[0] | uint32_t(c[1]) << 8 | uint32_t(c[2]) << 16;
    }
}

} // namespace QorSoftware::Graphics

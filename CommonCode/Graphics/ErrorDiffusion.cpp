// Remapping pictures onto a palette: Floyd-Steinberg error diffusion in CIELab, and
// nearest colour by the CIE 1994 difference.
#include "Graphics/CIELabColours.h"
#include "Graphics/ImageEnhance.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace QorSoftware::Graphics {

namespace {

inline uint8_t AddClamped(uint8_t v, int32_t delta) { return uint8_t(std::clamp(int32_t(v) + delta, 0, 255)); }

// The palette entry chosen depends on the colour alone, and diffused pictures repeat
// colours often: a direct-mapped memo of recent colours skips the conversion and the
// search for those.
constexpr unsigned kChoiceMemoBits = 16;
constexpr uint32_t kNoColour = 0xFFFFFFFFu; // never a 24-bit colour
struct ChoiceMemo {
    uint32_t colour = kNoColour;
    int32_t chosen = 0;
};
inline size_t ChoiceSlot(uint32_t colour) { return size_t((colour * 2654435761u) >> (32 - kChoiceMemoBits)); }

inline void Spread(uint32_t& pixel, const int32_t err[3], int32_t weight)
{
    uint32_t out = pixel & 0xFF000000u;
    for (int c = 0; c < 3; ++c)
        out |= uint32_t(AddClamped(uint8_t(pixel >> (8 * c)), (weight * err[c]) >> 4)) << (8 * c);
    pixel = out;
}

} // namespace

void CImageEnhance::ColourErrorDiffusion(CColourMap32bit* image, const uint32_t* palette, int32_t count,
                                         bool skipTransparent, std::vector<int32_t>* indices)
{
    if (!image || !image->GetData() || !palette || count <= 0)
        return;
    const SizeI s = image->GetSize();
    const uint32_t w = uint32_t(s.width), h = uint32_t(s.height);
    if (w == 0 || h == 0)
        return;
    const size_t n = size_t(count);
    std::vector<double> pl(n), pa(n), pb(n), pc(n), sc2(n), sh2(n);
    for (int32_t j = 0; j < count; ++j) {
        CCIELabColours::RGBtoLABv2(palette[j], pl[j], pa[j], pb[j]);
        pc[j] = std::sqrt(pa[j] * pa[j] + pb[j] * pb[j]);
        const double sc = 1 + 0.045 * pc[j], sh = 1 + 0.015 * pc[j];
        sc2[j] = sc * sc;
        sh2[j] = sh * sh;
    }
    std::vector<int32_t> local;
    std::vector<int32_t>& idx = indices ? *indices : local;
    idx.assign(size_t(w) * h, -1);

    uint32_t* px = image->GetData();
    std::vector<uint32_t> cur(px, px + w), next(w);
    std::vector<ChoiceMemo> memo(size_t(1) << kChoiceMemoBits);
    const auto nearest = [&](uint32_t p) {
        double X, Y, Z, L, a, b;
        CCIELabColours::RGBtoXYZv2(p & 0xFF, (p >> 8) & 0xFF, (p >> 16) & 0xFF, X, Y, Z);
        CCIELabColours::XYZtoLABv2(X, Y, Z, L, a, b);
        const double C = std::sqrt(a * a + b * b);
        // The distances are compared squared; the root is taken only where a smaller
        // square might be the same root, so the choice is that of comparing roots.
        double best = std::numeric_limits<double>::max(), bestSquare = best;
        int32_t chosen = 0;
        for (int32_t j = 0; j < count; ++j) {
            // Each term is at least 0 and adding one never makes a sum smaller, so an
            // entry whose first terms already reach the best square cannot win.
            const double dL = L - pl[j], dL2 = dL * dL;
            if (dL2 >= bestSquare)
                continue;
            const double dC = C - pc[j], partial = dL2 + dC * dC / sc2[j];
            if (partial >= bestSquare)
                continue;
            double dH2 = (a - pa[j]) * (a - pa[j]) + (b - pb[j]) * (b - pb[j]) - dC * dC;
            if (dH2 < 0)
                dH2 = 0;
            const double square = partial + dH2 / sh2[j];
            if (square < bestSquare) {
                const double d = std::sqrt(square);
                if (d < best) {
                    best = d;
                    chosen = j;
                }
                bestSquare = square;
            }
        }
        return chosen;
    };
    for (uint32_t y = 0; y < h; ++y) {
        const bool hasNext = y + 1 < h;
        if (hasNext)
            std::copy_n(px + size_t(y + 1) * w, w, next.begin());
        const uint32_t* stored = px + size_t(y) * w;
        for (uint32_t x = 0; x < w; ++x) {
            const uint32_t p = cur[x];
            if (skipTransparent && (p >> 24) == 0)
                continue;
            ChoiceMemo& remembered = memo[ChoiceSlot(p & 0x00FFFFFFu)];
            if (remembered.colour != (p & 0x00FFFFFFu))
                remembered = ChoiceMemo{p & 0x00FFFFFFu, nearest(p)};
            const int32_t chosen = remembered.chosen;
            idx[size_t(y) * w + x] = chosen;
            const uint32_t e = palette[chosen];
            cur[x] = (p & 0xFF000000u) | (e & 0x00FFFFFFu);
            const uint32_t orig = stored[x];
            const int32_t err[3] = {int32_t(orig & 0xFF) - int32_t(e & 0xFF),
                                    int32_t((orig >> 8) & 0xFF) - int32_t((e >> 8) & 0xFF),
                                    int32_t((orig >> 16) & 0xFF) - int32_t((e >> 16) & 0xFF)};
            if (x + 1 < w)
                Spread(cur[x + 1], err, 7);
            if (hasNext) {
                if (x > 0)
                    Spread(next[x - 1], err, 3);
                Spread(next[x], err, 5);
                if (x + 1 < w)
                    Spread(next[x + 1], err, 1);
            }
        }
        std::copy(cur.begin(), cur.end(), px + size_t(y) * w);
        cur.swap(next);
    }
}

void CImageEnhance::RemapNearestColour(CColourMap32bit* image, const uint32_t* palette, int32_t count)
{
    if (!image || !image->GetData() || !palette || count <= 0)
        return;
    const SizeI s = image->GetSize();
    const size_t n = size_t(uint32_t(s.width)) * uint32_t(s.height);
    CCIELabColours lab;
    for (int32_t j = 0; j < count; ++j)
        lab.SetLookupColour(palette[j]);
    uint32_t* px = image->GetData();
    uint32_t previousWord = 0, previousResult = 0;
    for (size_t i = 0; i < n; ++i) {
        const uint32_t word = px[i];
        if (i == 0 || word != previousWord) {
            int32_t best = 0;
            double bestD = lab.ColourDifference(palette[0], word & 0x00FFFFFFu);
            for (int32_t j = 1; j < count; ++j) {
                const double d = lab.ColourDifference(palette[j], word & 0x00FFFFFFu);
                if (d < bestD) {
                    bestD = d;
                    best = j;
                }
            }
            previousResult = palette[best] | 0xFF000000u;
            previousWord = word;
        }
        px[i] = previousResult;
    }
}

} // namespace QorSoftware::Graphics

// Remapping pictures onto a palette: Floyd-Steinberg error diffusion in CIELab, and
// nearest colour by the CIE 1994 difference.
#include "Graphics/CIELabColours.h"
#include "Graphics/ImageEnhance.h"
#include "Fundamentals/Simd.h"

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

// A pixel's error, stored colour less chosen colour, channel by channel, and its share
// (weight / 16, rounded down) added to a neighbour and held to 0-255; alpha is kept.
struct PixelError {
    int32_t err[3];
    PixelError(uint32_t stored, uint32_t chosen)
        : err{int32_t(stored & 0xFF) - int32_t(chosen & 0xFF),
              int32_t((stored >> 8) & 0xFF) - int32_t((chosen >> 8) & 0xFF),
              int32_t((stored >> 16) & 0xFF) - int32_t((chosen >> 16) & 0xFF)}
    {
    }
    void Spread(uint32_t& pixel, int32_t weight) const
    {
        uint32_t out = pixel & 0xFF000000u;
        for (int c = 0; c < 3; ++c)
            out |= uint32_t(AddClamped(uint8_t(pixel >> (8 * c)), (weight * err[c]) >> 4)) << (8 * c);
        pixel = out;
    }
};

#if QOR_SSE2
// The same in 16-bit lanes: weight x error fits (7 x 255), the arithmetic shift rounds
// down as the plain one does and the saturating pack is the hold to 0-255; alpha's
// error lane is 0.
struct PixelErrorSse2 {
    __m128i err;
    PixelErrorSse2(uint32_t stored, uint32_t chosen)
        : err(_mm_sub_epi16(Lanes(stored & 0x00FFFFFFu), Lanes(chosen & 0x00FFFFFFu)))
    {
    }
    static __m128i Lanes(uint32_t word) { return _mm_unpacklo_epi8(_mm_cvtsi32_si128(int32_t(word)), _mm_setzero_si128()); }
    void Spread(uint32_t& pixel, int16_t weight) const
    {
        const __m128i share = _mm_srai_epi16(_mm_mullo_epi16(err, _mm_set1_epi16(weight)), 4);
        pixel = uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(_mm_add_epi16(Lanes(pixel), share), _mm_setzero_si128())));
    }
};
#endif

struct PixelLab {
    double L, a, b, C;
};

inline PixelLab LabOf(uint32_t p)
{
    double X, Y, Z;
    PixelLab q;
    CCIELabColours::RGBtoXYZv2(p & 0xFF, (p >> 8) & 0xFF, (p >> 16) & 0xFF, X, Y, Z);
    CCIELabColours::XYZtoLABv2(X, Y, Z, q.L, q.a, q.b);
    q.C = std::sqrt(q.a * q.a + q.b * q.b);
    return q;
}

// The same within 1e-10 in L, a and b, without powers.
inline PixelLab RoughLabOf(uint32_t p)
{
    PixelLab q;
    CCIELabColours::RGBtoLABv2Estimate(p, q.L, q.a, q.b);
    q.C = std::sqrt(q.a * q.a + q.b * q.b);
    return q;
}

// The palette in CIELab with the chroma weights of the 1994 difference, in the order
// given or, for the pruned search, by lightness.
struct WeightedPalette {
    std::vector<double> L, a, b, C, sc2, sh2;
    std::vector<double> inverseSc2, inverseSh2; // for estimates only
    std::vector<int32_t> index; // the entry's place in the palette as given

    void Add(uint32_t colour, int32_t at)
    {
        double l, pa, pb;
        CCIELabColours::RGBtoLABv2(colour, l, pa, pb);
        const double c = std::sqrt(pa * pa + pb * pb);
        const double sc = 1 + 0.045 * c, sh = 1 + 0.015 * c;
        L.push_back(l);
        a.push_back(pa);
        b.push_back(pb);
        C.push_back(c);
        sc2.push_back(sc * sc);
        sh2.push_back(sh * sh);
        inverseSc2.push_back(1 / (sc * sc));
        inverseSh2.push_back(1 / (sh * sh));
        index.push_back(at);
    }
    size_t size() const { return L.size(); }

    // The squared difference past its lightness term; every search computes it this
    // way, so equal colours give equal squares whichever way they were reached.
    double Partial(const PixelLab& q, size_t k, double dL2) const
    {
        const double dC = q.C - C[k];
        return dL2 + dC * dC / sc2[k];
    }
    double Square(const PixelLab& q, size_t k, double partial) const
    {
        const double dC = q.C - C[k];
        double dH2 = (q.a - a[k]) * (q.a - a[k]) + (q.b - b[k]) * (q.b - b[k]) - dC * dC;
        if (dH2 < 0)
            dH2 = 0;
        return partial + dH2 / sh2[k];
    }
};

WeightedPalette InOrder(const uint32_t* palette, int32_t count)
{
    WeightedPalette p;
    for (int32_t j = 0; j < count; ++j)
        p.Add(palette[j], j);
    return p;
}

// The nearest entry by comparing every entry's root in palette order: the first entry
// of the smallest difference.
int32_t NearestInOrder(const WeightedPalette& pal, const PixelLab& q)
{
    // The distances are compared squared; the root is taken only where a smaller
    // square might be the same root, so the choice is that of comparing roots.
    double best = std::numeric_limits<double>::max(), bestSquare = best;
    int32_t chosen = 0;
    for (size_t j = 0; j < pal.size(); ++j) {
        // Each term is at least 0 and adding one never makes a sum smaller, so an
        // entry whose first terms already reach the best square cannot win.
        const double dL = q.L - pal.L[j], dL2 = dL * dL;
        if (dL2 >= bestSquare)
            continue;
        const double partial = pal.Partial(q, j, dL2);
        if (partial >= bestSquare)
            continue;
        const double square = pal.Square(q, j, partial);
        if (square < bestSquare) {
            const double d = std::sqrt(square);
            if (d < best) {
                best = d;
                chosen = int32_t(j);
            }
            bestSquare = square;
        }
    }
    return chosen;
}

// The same choice from entries sorted by lightness: starting from a likely entry (the
// neighbour's), only entries whose lightness alone stays within the best difference are
// looked at. Entries are visited out of palette order, so equal roots go to the lower
// index, and an entry is passed over only when its root is surely larger: the margin
// covers the rounding of squares against roots.
class LightnessSearch {
public:
    LightnessSearch(const uint32_t* palette, int32_t count)
    {
        const size_t n = static_cast<size_t>(count);
        std::vector<int32_t> order(n);
        std::vector<double> l(n);
        for (int32_t j = 0; j < count; ++j) {
            double pa, pb;
            CCIELabColours::RGBtoLABv2(palette[j], l[size_t(j)], pa, pb);
            order[size_t(j)] = j;
        }
        std::stable_sort(order.begin(), order.end(), [&](int32_t x, int32_t y) { return l[size_t(x)] < l[size_t(y)]; });
        m_place.resize(n);
        for (size_t k = 0; k < order.size(); ++k) {
            m_sorted.Add(palette[order[k]], order[k]);
            m_place[size_t(order[k])] = k;
        }
    }

    int32_t Nearest(const PixelLab& q, int32_t likely) const
    {
        const WeightedPalette& s = m_sorted;
        size_t k0 = m_place[size_t(likely)];
        const double dL = q.L - s.L[k0];
        double bestSquare = s.Square(q, k0, s.Partial(q, k0, dL * dL));
        double best = std::sqrt(bestSquare), bound = bestSquare * kMargin;
        int32_t chosen = likely;
        const auto consider = [&](size_t k, double dL2) {
            // Products by the inverse weights are within a few units in the last
            // place of the quotients, far inside the margin, and are cheaper.
            const double dC = q.C - s.C[k], roughPartial = dL2 + dC * dC * s.inverseSc2[k];
            if (roughPartial > bound)
                return;
            const double da = q.a - s.a[k], db = q.b - s.b[k];
            const double dH2 = std::max(da * da + db * db - dC * dC, 0.0);
            if (roughPartial + dH2 * s.inverseSh2[k] > bound)
                return;
            const double partial = s.Partial(q, k, dL2);
            const double square = s.Square(q, k, partial);
            if (square > bound)
                return;
            const double d = std::sqrt(square);
            const int32_t j = s.index[k];
            if (d < best || (d == best && j < chosen)) {
                best = d;
                chosen = j;
            }
            if (square < bestSquare) {
                bestSquare = square;
                bound = bestSquare * kMargin;
            }
        };
        Walk(q, bound, consider);
        return chosen;
    }

    // From rough values: the entry of the smallest difference when every other entry's
    // square is larger by more than the gap, so that the exact values choose it too; else
    // -1. Values within 1e-10 move a square by less than 4e-7 (twice each difference,
    // at most 300, times the error, over the terms, weights at least 1), so squares
    // apart by more than 1e-5 keep their order exactly, roots included.
    int32_t ClearlyNearest(const PixelLab& q, int32_t likely) const
    {
        const WeightedPalette& s = m_sorted;
        const size_t first = m_place[size_t(likely)];
        size_t bestK = first;
        const auto rough = [&](size_t k, double dL2, double limit) {
            const double dC = q.C - s.C[k], partial = dL2 + dC * dC * s.inverseSc2[k];
            if (partial > limit)
                return partial;
            const double da = q.a - s.a[k], db = q.b - s.b[k];
            return partial + std::max(da * da + db * db - dC * dC, 0.0) * s.inverseSh2[k];
        };
        const double dL = q.L - s.L[first];
        double bestSquare = rough(first, dL * dL, std::numeric_limits<double>::max());
        double second = std::numeric_limits<double>::max(), bound = bestSquare + Gap(bestSquare);
        const auto consider = [&](size_t k, double dL2) {
            if (k == first)
                return;
            const double square = rough(k, dL2, bound);
            if (square > bound)
                return;
            if (square < bestSquare) {
                second = bestSquare;
                bestSquare = square;
                bestK = k;
                bound = bestSquare + Gap(bestSquare);
            } else if (square < second) {
                second = square;
            }
        };
        Walk(q, bound, consider);
        return second > bestSquare + Gap(bestSquare) ? s.index[bestK] : -1;
    }

private:
    // consider(k, dL2) for each entry whose squared lightness difference dL2 stays within
    // bound, which consider may lower. Lightness differences grow both ways from the
    // first entry not darker than the colour.
    template <class Consider>
    void Walk(const PixelLab& q, const double& bound, Consider&& consider) const
    {
        const std::vector<double>& l = m_sorted.L;
        const size_t mid = size_t(std::lower_bound(l.begin(), l.end(), q.L) - l.begin());
        for (size_t k = mid; k < l.size(); ++k) {
            const double dL = q.L - l[k];
            if (dL * dL > bound)
                break;
            consider(k, dL * dL);
        }
        for (size_t k = mid; k-- > 0;) {
            const double dL = q.L - l[k];
            if (dL * dL > bound)
                break;
            consider(k, dL * dL);
        }
    }

    static double Gap(double square) { return 1e-5 + 1e-9 * square; }
    // Squares above best square x (1 + 1e-9) have roots above the best root, past
    // any rounding of the square, its estimate, the product or the root.
    static constexpr double kMargin = 1 + 1e-9;
    WeightedPalette m_sorted;
    std::vector<size_t> m_place;
};

// Floyd-Steinberg over the picture; nearest(colour, likely) gives the entry of a
// colour, likely being the last entry chosen.
template <class Error, class Nearest>
void Diffuse(CColourMap32bit* image, const uint32_t* palette, bool skipTransparent, std::vector<int32_t>* indices,
             Nearest&& nearest)
{
    const SizeI s = image->GetSize();
    const uint32_t w = uint32_t(s.width), h = uint32_t(s.height);
    if (w == 0 || h == 0)
        return;
    int32_t* idx = nullptr;
    if (indices) {
        indices->assign(size_t(w) * h, -1);
        idx = indices->data();
    }
    uint32_t* px = image->GetData();
    std::vector<uint32_t> cur(px, px + w), next(w);
    std::vector<ChoiceMemo> memo(size_t(1) << kChoiceMemoBits);
    int32_t last = 0;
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
            if (remembered.colour != (p & 0x00FFFFFFu)) {
                last = nearest(p, last);
                remembered = ChoiceMemo{p & 0x00FFFFFFu, last};
            }
            const int32_t chosen = remembered.chosen;
            if (idx)
                idx[size_t(y) * w + x] = chosen;
            const uint32_t e = palette[chosen];
            cur[x] = (p & 0xFF000000u) | (e & 0x00FFFFFFu);
            const Error err(stored[x], e);
            if (x + 1 < w)
                err.Spread(cur[x + 1], 7);
            if (hasNext) {
                if (x > 0)
                    err.Spread(next[x - 1], 3);
                err.Spread(next[x], 5);
                if (x + 1 < w)
                    err.Spread(next[x + 1], 1);
            }
        }
        std::copy(cur.begin(), cur.end(), px + size_t(y) * w);
        cur.swap(next);
    }
}

} // namespace

void CImageEnhance::ColourErrorDiffusion(CColourMap32bit* image, const uint32_t* palette, int32_t count,
                                         bool skipTransparent, std::vector<int32_t>* indices)
{
    if (!image || !image->GetData() || !palette || count <= 0)
        return;
    const LightnessSearch search(palette, count);
#if QOR_SSE2
    using Error = PixelErrorSse2;
#else
    using Error = PixelError;
#endif
    Diffuse<Error>(image, palette, skipTransparent, indices,
            [&](uint32_t p, int32_t likely) {
                // Most colours are settled on rough values; close calls need the exact ones.
                const int32_t clear = search.ClearlyNearest(RoughLabOf(p), likely);
                return clear >= 0 ? clear : search.Nearest(LabOf(p), likely);
            });
}

void CImageEnhance::ColourErrorDiffusionPlain(CColourMap32bit* image, const uint32_t* palette, int32_t count,
                                              bool skipTransparent, std::vector<int32_t>* indices)
{
    if (!image || !image->GetData() || !palette || count <= 0)
        return;
    const WeightedPalette pal = InOrder(palette, count);
    Diffuse<PixelError>(image, palette, skipTransparent, indices,
            [&](uint32_t p, int32_t) { return NearestInOrder(pal, LabOf(p)); });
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

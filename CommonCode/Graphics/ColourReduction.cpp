/*
 * Chooses a small palette for a picture and redraws the picture in it. A median-cut quantizer
 * gathers the colours into a tree; its error list suggests how many to keep, and the resulting
 * range is sorted by pixel count and, for clip art, merged where colours look alike. Redrawing
 * then uses tree matching, error diffusion or the nearest colour in L*a*b*. Ranges hold red and
 * blue in the opposite order to picture words, so colours crossing over pass through SwapRedBlue
 * or EngineWord. The tree has to be built before errors or ranges are requested.
 */
#include "Graphics/ColourReduction.h"

#include "Fundamentals/ArrayMFC.h"
#include "Graphics/CIELabColours.h"
#include "Graphics/ImageEnhance.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

namespace QorSoftware::Graphics {

namespace {

constexpr float kErrorLimit = 500.0f;
constexpr int kMinimumRecommendation = 10;
constexpr unsigned long kPhotoTreeSize = 255;
constexpr unsigned long kAutoTreeSize = 256;
constexpr size_t kClipArtLimit = 24;
constexpr double kMergeDistance = 2.3;
constexpr double kBlendingSize = 350.0;
constexpr size_t kRememberedPicks = size_t(1) << 16;

// Engine word of a range colour with alpha cleared.
inline uint32_t EngineWord(ARGBu32le c) { return SwapRedBlue(c) & 0x00FFFFFFu; }

void SortByCountDescending(ColorRange& r)
{
    // A stable sort keeps entries of equal count in their earlier order, so the same input gives
    // the same palette order.
    std::stable_sort(r.begin(), r.end(), [](const ColorRangeEntry& a, const ColorRangeEntry& b) {
        return a.second > b.second;
    });
}

// The quantizer's full error list over the cut for the tree size.
std::vector<float> ErrorsOf(const CICRMedianQuant& q, unsigned long treeSize)
{
    // The range is fetched only for its length, which sets how many error levels are requested.
    ColorRange all;
    q.GetAutoColorRange(all, treeSize, false);
    std::vector<float> errors;
    q.FillMSEPerLevel(errors, all.size());
    return errors;
}

// Keeps the order of the range and drops the second values; the diffusion calls take bare colour
// words.
std::vector<unsigned> PaletteOf(const ColorRange& range)
{
    CArray_MFC<unsigned> palette;
    for (const auto& e : range)
        palette.Add(EngineWord(e.first));
    return std::vector<unsigned>(palette.begin(), palette.end());
}

std::unique_ptr<CColourMap32bit> ScaledCopy(const CColourMap32bit& source, double s)
{
    if (s == 1)
        return source.Clone();
    const SizeI size = source.GetSize();
    // At least one pixel is kept each way: 1000 by 2 at scale 0.35 would otherwise end up 0 high.
    const SizeI target{std::max(1, int32_t(size.width * s)), std::max(1, int32_t(size.height * s))};
    return CImageEnhance::ResampleBitmap(&source, target, true, true);
}

} // namespace

// Looks from the longest palette downwards for the last level whose error is still above the limit
// and recommends one colour more than its index. With 40 levels where index 19 holds 600 and later
// ones stay below 500, the answer is 20.
int RecommendedColourCount(const std::vector<float>& errors)
{
    const int m = int(errors.size());
    // Short lists are used whole, so an empty one recommends 0. For longer lists the result lies
    // between 10 and the list's length.
    if (m <= kMinimumRecommendation)
        return m;
    for (int k = m - 1; k >= kMinimumRecommendation; --k)
        if (errors[size_t(k)] > kErrorLimit)
            return k + 1;
    return kMinimumRecommendation;
}

// On failure the range is empty and levels is 0, but recommended keeps the caller's value, so the
// return value has to be tested before reading it.
bool FillAutoColourRange(const CColourMap32bit* picture, const int* weights, int weight, CICRMedianQuant* q,
                         int& recommended, int& levels, ColorRange& out)
{
    out.clear();
    if (!q) {
        levels = 0;
        return false;
    }
    // Stored in the quantizer as well, because the remapping overload that takes a quantizer finds
    // its picture there.
    q->picture = picture;
    if (weights)
        q->FillRangeFromBitmapABGR(picture, weights, weight);
    else
        q->FillRangeFromBitmapABGR(picture);
    if (!q->global.BuildTree(kAutoTreeSize)) {
        levels = 0;
        return false;
    }
    const std::vector<float> errors = ErrorsOf(*q, kAutoTreeSize);
    const int n = RecommendedColourCount(errors);
    q->GetAutoColorRange(out, (unsigned long)n, false);
    recommended = n;
    levels = int(errors.size());
    return true;
}

ColorRange GetRecommendedColourRangeOfPhoto(const CColourMap32bit& picture, bool skipTransparent)
{
    CICRMedianQuant q(&picture, eAllPixels);
    q.skipTransparent = skipTransparent;
    if (!q.RunMedianQ(kPhotoTreeSize))
        return {};
    // One tree serves twice: first for the errors that give the count, then for the cut to that
    // count.
    const int n = RecommendedColourCount(ErrorsOf(q, kPhotoTreeSize));
    ColorRange out;
    q.GetAutoColorRange(out, (unsigned long)n, true);
    SortByCountDescending(out);
    return out;
}

// An empty result means the picture gave no usable clip art palette;
// ReduceImageColoursForStitching then turns to the photo method.
ColorRange GetRecommendedColourRangeOfClipArt(const CColourMap32bit& picture)
{
    const SizeI s = picture.GetSize();
    if (s.width == 0 || s.height == 0)
        return {};
    CICRMedianQuant q(&picture, eAllPixels);
    q.skipTransparent = true;
    if (!q.RunMedianQ(kPhotoTreeSize))
        return {};
    const std::vector<float> errors = ErrorsOf(q, kPhotoTreeSize);
    ColorRange range;
    q.GetAutoColorRange(range, errors.size(), true);
    SortByCountDescending(range);
    // Few colours after quantizing are taken as they are, with near duplicates merged. Otherwise
    // the main colours are sought in the full colour list of the same quantizer.
    if (range.size() < kClipArtLimit) {
        ReduceColourCountByMerging(range);
        return range;
    }
    ColorRange main = CollectMainColoursOfClipArt(q);
    if (!main.empty() && main.size() < kClipArtLimit)
        return main;
    return {};
}

ColorRange CollectMainColoursOfClipArt(CICRMedianQuant& q)
{
    if (!q.picture || !q.picture->GetData())
        return {};
    const SizeI s = q.picture->GetSize();
    const size_t n = size_t(uint32_t(s.width)) * uint32_t(s.height);
    if (n == 0)
        return {};
    const uint32_t* px = q.picture->GetData();
    // Samples up to 256 consecutive words from the middle of the store as a cheap test before the
    // full list is built: 1000 pixels give indices 372 to 627. The first pixel is sampled as well.
    const size_t c = std::min<size_t>(n, 256);
    std::unordered_set<uint32_t> distinct{px[0]};
    for (size_t i = (n - c) / 2, end = (n - c) / 2 + c; i < end; ++i)
        distinct.insert(px[i]);
    // More than 128 different words in the sample rule out clip art. The divisor is fixed, so
    // pictures of up to 128 pixels always pass.
    if (double(distinct.size()) / 256.0 > 0.5)
        return {};
    ColorRange full = q.GetFullColorRange();
    SortByCountDescending(full);
    uint64_t top = 0;
    // The list is sorted by now, so these are the ten commonest colours; together they must cover
    // most of the picture.
    for (size_t i = 0; i < std::min<size_t>(10, full.size()); ++i)
        top += full[i].second;
    // The share is a single-precision quotient: exactly 60 % passes.
    if (float(top) / float(n) < 0.6f)
        return {};
    // Colours rarer than this are dropped: a million pixels require 200, and up to half a million
    // the floor of 100 applies. Sorting makes the survivors a prefix of the list.
    const uint64_t minor = std::max<uint64_t>(100, n / 5000);
    size_t keep = 0;
    while (keep < full.size() && full[keep].second >= minor)
        ++keep;
    full.resize(keep);
    ReduceColourCountByMerging(full);
    return full;
}

// Each entry joins the first kept colour closer than kMergeDistance, or is kept itself. Callers
// sort by count first, so the commoner colour survives; colours are not averaged, only the counts
// are added.
void ReduceColourCountByMerging(ColorRange& list)
{
    CCIELabColours lab;
    // All colours are registered with the lookup before the first difference is requested.
    for (const auto& e : list)
        lab.SetLookupColour(EngineWord(e.first));
    ColorRange kept;
    for (const auto& e : list) {
        auto it = std::find_if(kept.begin(), kept.end(), [&](const ColorRangeEntry& k) {
            return lab.ColourDifference(EngineWord(k.first), EngineWord(e.first)) < kMergeDistance;
        });
        if (it != kept.end())
            it->second += e.second;
        else
            kept.push_back(e);
    }
    if (kept.size() < list.size()) {
        // Merging can change the order: with counts 500, 400 and 300, joining the third to the
        // second makes 700, which must move to the front.
        SortByCountDescending(kept);
        list.swap(kept);
    }
}

std::unique_ptr<CColourMap32bit> RemapToNewPalette(const CColourMap32bit& picture, bool onlyOpaque,
                                                   const ColorRange& palette, bool writeColours)
{
    const SizeI s = picture.GetSize();
    // Starts fully transparent, and pixels skipped below stay so. An empty palette or a tree that
    // cannot be built returns the picture in this state.
    auto out = std::make_unique<CColourMap32bit>(uint32_t(s.width), uint32_t(s.height));
    const uint32_t* src = picture.GetData();
    uint32_t* dst = out->GetData();
    if (palette.empty() || !src || !dst)
        return out;
    CNodeGlobalData tree;
    tree.range = palette;
    if (!tree.BuildTree(kAutoTreeSize))
        return out;
    // Remapped pictures (a diffused preview) alternate between few colours, each match
    // depending on the word alone: a direct-mapped memo of recent words.
    struct Match {
        uint32_t word = 0, result = 0;
        // Tells an unused slot from one that really holds word 0.
        bool known = false;
    };
    constexpr unsigned kMemoBits = 10;
    std::vector<Match> memo(size_t(1) << kMemoBits);
    for (size_t i = 0, n = size_t(uint32_t(s.width)) * uint32_t(s.height); i < n; ++i) {
        const uint32_t w = src[i];
        if (onlyOpaque && (w >> 24) < 255)
            continue;
        // The product wraps at 32 bits and its top 10 bits choose one of 1024 slots. Words sharing
        // a slot just replace each other, because the stored word is compared before its result is
        // used.
        Match& m = memo[(w * 2654435761u) >> (32 - kMemoBits)];
        if (!m.known || m.word != w) {
            ColorRangeEntry leaf{0xFF000000u, 0};
            tree.root->MatchColor(SwapRedBlue(w), leaf);
            // Without writeColours the output holds the matched entry's second value instead of a
            // colour.
            m = Match{w, writeColours ? (SwapRedBlue(leaf.first) | 0xFF000000u) : leaf.second, true};
        }
        dst[i] = m.result;
    }
    return out;
}

std::unique_ptr<CColourMap32bit> RemapToColourRangeMedianQuant(const CColourMap32bit* picture, const ColorRange& range,
                                                               ECICRMedianQuantOptimization, bool onlyOpaque)
{
    if (!picture)
        return nullptr;
    return RemapToNewPalette(*picture, onlyOpaque, range, true);
}

std::unique_ptr<CColourMap32bit> RemapToColourRangeMedianQuant(CICRMedianQuant* quantizer, const ColorRange& range)
{
    if (!quantizer || !quantizer->picture)
        return nullptr;
    // A quantizer that skipped transparent pixels leaves them out of the remapping too.
    return RemapToNewPalette(*quantizer->picture, quantizer->skipTransparent, range, true);
}

std::unique_ptr<CColourMap32bit> RemapToColourRangeErrorDiffusion(const CColourMap32bit* picture,
                                                                  const unsigned* palette, int count,
                                                                  SizeI* maximumSize)
{
    if (!picture)
        return nullptr;
    std::unique_ptr<CColourMap32bit> work;
    const SizeI s = picture->GetSize();
    if (maximumSize) {
        // The smaller ratio keeps the proportions: 800 by 400 within 200 by 200 gives 0.25, so 200
        // by 100. A picture that already fits is not enlarged.
        const double scale = std::min(double(maximumSize->width) / s.width, double(maximumSize->height) / s.height);
        if (!(scale > 0))
            return nullptr;
        if (scale < 1) {
            work = CImageEnhance::ResampleBitmap(
                picture, SizeI{int32_t(s.width * scale), int32_t(s.height * scale)}, true, true);
            if (!work)
                return nullptr;
        }
    }
    // The diffusion works in place, so even at full size it needs a copy.
    if (!work)
        work = picture->Clone();
    CImageEnhance::ColourErrorDiffusion(work.get(), palette, count, true, nullptr);
    return work;
}

std::unique_ptr<CColourMap32bit> RemapToColourRangeErrorDiffusion(const CColourMap32bit* picture,
                                                                  const ColorRange& range, SizeI* maximumSize)
{
    const std::vector<unsigned> palette = PaletteOf(range);
    return RemapToColourRangeErrorDiffusion(picture, palette.data(), int(palette.size()), maximumSize);
}

std::unique_ptr<CColourMap32bit> RemapSrcBmpToDestBmpWithColourBlending(const CColourMap32bit& source,
                                                                        const ColorRange& range)
{
    const SizeI s = source.GetSize();
    // Limits the longer side to 350 and never enlarges: 700 by 1400 gives 0.25, so 175 by 350. The
    // result can thus be smaller than the source.
    const double scale = std::min({kBlendingSize / s.width, kBlendingSize / s.height, 1.0});
    auto work = ScaledCopy(source, scale);
    // If scaling fails, the caller receives the source's colours and size unchanged.
    if (!work)
        return source.Clone();
    const std::vector<unsigned> palette = PaletteOf(range);
    CImageEnhance::ColourErrorDiffusion(work.get(), palette.data(), int(palette.size()), true, nullptr);
    return work;
}

// In each mapping entry the first value is the colour compared with the pixel and the second is
// the word written in its place, alpha included. Pixels that are not opaque pass through
// unchanged.
std::unique_ptr<CColourMap32bit> RemapSrcBmpToDestBmpByNearestColour(const CColourMap32bit& source,
                                                                     const ColorRange& mapping)
{
    if (mapping.empty())
        return source.Clone();
    auto out = source.Clone();
    uint32_t* px = out->GetData();
    const SizeI s = source.GetSize();
    const size_t n = px ? size_t(uint32_t(s.width)) * uint32_t(s.height) : 0;
    // The palette's and each distinct pixel colour's L*a*b* values are worked out once, and
    // the pick of a colour is remembered: the same differences as comparing each pair.
    std::vector<CCIELabColours::LabColours> palette(mapping.size());
    for (size_t j = 0; j < mapping.size(); ++j)
        CCIELabColours::RGBtoLABv2(EngineWord(mapping[j].first), palette[j].L, palette[j].a, palette[j].b);
    std::unordered_map<uint32_t, uint32_t> picked;
    bool havePrevious = false;
    uint32_t previousWord = 0, previousResult = 0;
    for (size_t i = 0; i < n; ++i) {
        const uint32_t w = px[i];
        if ((w >> 24) != 255)
            continue;
        // With one entry the result is known, so no colour difference is worked out.
        if (mapping.size() == 1) {
            px[i] = mapping[0].second;
            continue;
        }
        // Runs of equal pixels reuse the last result without a hash lookup, also when the pick was
        // not stored in the map.
        if (!havePrevious || w != previousWord) {
            const uint32_t rgb = w & 0x00FFFFFFu;
            if (const auto known = picked.find(rgb); known != picked.end()) {
                previousResult = known->second;
            } else {
                CCIELabColours::LabColours t;
                CCIELabColours::RGBtoLABv2(rgb, t.L, t.a, t.b);
                size_t best = 0;
                double bestD = 0;
                for (size_t j = 0; j < palette.size(); ++j) {
                    const auto& p = palette[j];
                    // The CIE94 difference is not symmetric, so the palette colour has to stay
                    // first in each comparison.
                    const double d = CCIELabColours::cielab94(p.L, p.a, p.b, t.L, t.a, t.b);
                    // Only a smaller difference replaces the best, so on a tie the earlier entry
                    // wins.
                    if (j == 0 || d < bestD) {
                        bestD = d;
                        best = j;
                    }
                }
                previousResult = mapping[best].second;
                // A bounded memory of picks: a photo of many colours searches the rest.
                if (picked.size() < kRememberedPicks)
                    picked.emplace(rgb, previousResult);
            }
            previousWord = w;
            havePrevious = true;
        }
        px[i] = previousResult;
    }
    return out;
}

std::unique_ptr<CColourMap32bit> ReduceImageColoursForStitching(const CColourMap32bit& picture,
                                                                std::vector<unsigned>& colours)
{
    ColorRange range = GetRecommendedColourRangeOfClipArt(picture);
    if (range.empty())
        range = GetRecommendedColourRangeOfPhoto(picture, true);
    // Colours are appended in the order of the range, commonest first; whatever the caller's list
    // already held remains in front.
    for (const auto& e : range)
        colours.push_back(SwapRedBlue(e.first) | 0xFF000000u);
    // Pixels that are not opaque come out fully transparent, and so does the whole picture if both
    // methods found no colours.
    return RemapToNewPalette(picture, true, range, true);
}

} // namespace QorSoftware::Graphics

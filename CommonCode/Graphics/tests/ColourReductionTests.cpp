/*
 * Tests the reduction of a picture to a small set of colours: choosing how many and which, merging
 * near-equal ones, and remapping pixels to them. Ranges and palettes hold pairs of a colour and a
 * number, with the colour in ARGB order, while picture pixels keep red in the lowest byte; mixing
 * the two orders swaps red and blue. Flat pictures are expected to take the clip-art path, and an
 * empty clip-art range sends a picture to the photo range instead. The remapping tests compare
 * results with a plain computation done pixel by pixel.
 */
#include "Graphics/ColourReduction.h"

#include "Graphics/CIELabColours.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace QorSoftware::Graphics;

namespace {

// A logo: stripes of flat colours (engine words), with counts in proportion to the widths.
std::unique_ptr<CColourMap32bit> Logo(const std::vector<std::pair<uint32_t, uint32_t>>& stripes, uint32_t height)
{
    uint32_t width = 0;
    for (auto& s : stripes)
        width += s.second;
    auto p = std::make_unique<CColourMap32bit>(width, height);
    for (uint32_t y = 0; y < height; ++y) {
        uint32_t x = 0;
        // x runs on across the stripes of a row, so each stripe starts where the last one ended.
        for (auto& s : stripes)
            for (uint32_t i = 0; i < s.second; ++i)
                p->GetData()[y * width + x++] = s.first | 0xFF000000u;
    }
    return p;
}

} // namespace

TEST(ColourReduction, RecommendedCountFollowsTheErrorCurve)
{
    // Ten is the smallest recommendation unless the curve is shorter, as with the four entries
    // below.
    EXPECT_EQ(RecommendedColourCount(std::vector<float>(10, 9999.0f)), 10);
    EXPECT_EQ(RecommendedColourCount(std::vector<float>(4, 9999.0f)), 4);
    EXPECT_EQ(RecommendedColourCount(std::vector<float>(40, 100.0f)), 10);
    std::vector<float> e(40, 100.0f);
    // Raising entries 10 to 24 moves the answer to 25, the first index past the raised stretch.
    for (int k = 10; k <= 24; ++k)
        e[size_t(k)] = 600.0f;
    EXPECT_EQ(RecommendedColourCount(e), 25);
}

TEST(ColourReduction, FlatLogoIsClipArtWithItsExactColours)
{
    const auto logo = Logo({{0x0000FFu, 40}, {0x00FF00u, 30}, {0xFF0000u, 20}, {0x000000u, 7}, {0xFFFFFFu, 3}}, 10);
    const ColorRange range = GetRecommendedColourRangeOfClipArt(*logo);
    // The stripes are 100 pixels wide and 10 high, so a width of 40 stands for 400 pixels and the
    // last one, 3, for 30.
    ASSERT_EQ(range.size(), 5u);
    EXPECT_EQ(range[0], (ColorRangeEntry{0xFFFF0000u, 400})); // red as ARGB, most frequent first
    EXPECT_EQ(range[4].second, 30u);

    // The starting entry shows that results are added behind what the caller already has. The
    // colours added are in picture order, so red is 0xFF0000FF here but 0xFFFF0000 in the range
    // above.
    std::vector<unsigned> colours{0x12345678u};
    auto reduced = ReduceImageColoursForStitching(*logo, colours);
    ASSERT_EQ(colours.size(), 6u); // appended, not replaced
    EXPECT_EQ(colours[1], 0xFF0000FFu);
    EXPECT_TRUE(std::equal(reduced->GetData(), reduced->GetData() + 1000, logo->GetData()));
}

TEST(ColourReduction, NearIdenticalColoursMergeIntoTheMoreFrequent)
{
    ColorRange list = {{0xFF808080u, 10}, {0xFF828080u, 4}, {0xFF0000FFu, 5}};
    CCIELabColours lab;
    // The list entries differ by 2 in red; as ColourDifference reads red from the lowest byte, the
    // same pair is written 0x808080 and 0x808082 here.
    ASSERT_LT(lab.ColourDifference(0x808080u, 0x808082u), 2.3);
    ReduceColourCountByMerging(list);
    ASSERT_EQ(list.size(), 2u);
    // The rarer colour's 4 pixels go to the more frequent one: 10 + 4 = 14.
    EXPECT_EQ(list[0], (ColorRangeEntry{0xFF808080u, 14}));
    EXPECT_EQ(list[1], (ColorRangeEntry{0xFF0000FFu, 5}));
    // Listed in rising order of count, so a sort done without any merge would show.
    ColorRange distinct = {{0xFF0000FFu, 1}, {0xFFFF0000u, 9}};
    ReduceColourCountByMerging(distinct);
    EXPECT_EQ(distinct[0].first, 0xFF0000FFu); // nothing merged: left exactly as it was
}

TEST(ColourReduction, ManyEvenColoursAreNotClipArtAndFallBackToThePhotoRange)
{
    auto pic = std::make_unique<CColourMap32bit>(300, 10);
    for (uint32_t i = 0; i < 3000; ++i) {
        const uint32_t k = i % 300;
        // The three products repeat after 256 steps of k, so the picture has 256 colours with 10
        // or 20 pixels each. None holds more than 20 of 3000 pixels, so no main colours stand out.
        pic->GetData()[i] = 0xFF000000u | (k * 850u & 0xFF) | ((k * 37u & 0xFF) << 8) | ((k * 91u & 0xFF) << 16);
    }
    EXPECT_TRUE(GetRecommendedColourRangeOfClipArt(*pic).empty());
    const ColorRange photo = GetRecommendedColourRangeOfPhoto(*pic, true);
    EXPECT_GE(photo.size(), 10u);
    for (size_t i = 1; i < photo.size(); ++i)
        EXPECT_GE(photo[i - 1].second, photo[i].second);
    std::vector<unsigned> colours;
    auto reduced = ReduceImageColoursForStitching(*pic, colours);
    // An equal count shows that the reduction took the photo range after the clip-art range came
    // back empty.
    EXPECT_EQ(colours.size(), photo.size());
}

TEST(ColourReduction, AutoRangeReportsLevelsAndRecommendation)
{
    const auto logo = Logo({{0x0000FFu, 5}, {0x00FF00u, 5}, {0xFF0000u, 5}}, 4);
    CICRMedianQuant q(eAllPixels);
    int recommended = -1, levels = -1;
    ColorRange out;
    ASSERT_TRUE(FillAutoColourRange(logo.get(), nullptr, 0, &q, recommended, levels, out));
    EXPECT_EQ(levels, 3);
    EXPECT_EQ(recommended, 3);
    ASSERT_EQ(out.size(), 3u);
    // The second field is 1 here, not the 20 pixels that the 5 x 4 stripe covers.
    EXPECT_EQ(out[0].second, 1u);

    CColourMap32bit empty;
    // On an empty picture the call fails and sets the levels to 0, but the recommendation keeps
    // its value from the call before.
    EXPECT_FALSE(FillAutoColourRange(&empty, nullptr, 0, &q, recommended, levels, out));
    EXPECT_EQ(levels, 0);
    EXPECT_EQ(recommended, 3);
}

TEST(ColourReduction, RemapToNewPaletteWritesColoursOrCarriedValues)
{
    auto pic = Logo({{0x0000F0u, 2}, {0x00F000u, 2}, {0xF00000u, 2}}, 1);
    // Makes the last pixel half transparent, to tell the two settings of the first flag apart.
    pic->GetData()[5] = 0x80F00000u;
    const ColorRange palette = {{0xFFFF0000u, 1}, {0xFF00FF00u, 2}, {0xFF0000FFu, 3}};
    auto areas = RemapToNewPalette(*pic, true, palette, false);
    // With the last argument false the palette's numbers are written instead of colours. The first
    // flag gives the pixel that is not opaque 0 instead of blue's 3.
    EXPECT_EQ(std::vector<uint32_t>(areas->GetData(), areas->GetData() + 6),
              (std::vector<uint32_t>{1, 1, 2, 2, 3, 0}));
    auto colours = RemapToNewPalette(*pic, false, palette, true);
    EXPECT_EQ(colours->GetData()[0], 0xFF0000FFu);
    // Without the first flag the half-transparent pixel is matched like the others and comes out
    // as opaque blue in picture order.
    EXPECT_EQ(colours->GetData()[5], 0xFFFF0000u);
    // With an empty palette there is nothing to match, and the result is filled with 0.
    auto zeros = RemapToNewPalette(*pic, false, {}, true);
    EXPECT_EQ(zeros->GetData()[0], 0u);
}

// Remembered matches: words that share a memo slot, repeats far apart and runs, each
// mapped as when it is the picture's only pixel.
TEST(ColourReduction, RemapToNewPaletteMatchesEachWordAsAlone)
{
    ColorRange palette;
    for (uint32_t i = 0; i < 40; ++i)
        palette.emplace_back(0xFF000000u | (i * 0x3F1D27u & 0xFFFFFFu), i + 1);
    uint32_t random = 99u;
    CColourMap32bit pic(61, 41);
    for (size_t i = 0; i < size_t(61) * 41; ++i) {
        // A fixed-seed generator that wraps at 32 bits, so a failure shows up again at the same
        // pixel in each run.
        random = random * 1664525u + 1013904223u;
        // Every fifth pixel takes one of seven greys, so equal words come back far apart; the rest
        // are scattered, and some of those get alpha 0x7F to take the path for pixels that are not
        // opaque.
        const uint32_t word = i % 5 == 0 ? 0xFF000000u | (uint32_t(i) % 7 * 0x242424u) // repeats
                                         : (random >> 8) | (i % 13 == 0 ? 0x7F000000u : 0xFF000000u);
        // Pixels with i % 17 of 0, 1 or 2 copy the one before, which makes runs of at least three
        // equal words.
        pic.GetData()[i] = i % 17 < 3 && i > 0 ? pic.GetData()[i - 1] : word; // runs
    }
    for (bool writeColours : {false, true}) {
        const auto out = RemapToNewPalette(pic, true, palette, writeColours);
        for (size_t i = 0; i < size_t(61) * 41; ++i) {
            // A picture of one pixel has no earlier match to reuse, so it gives the reference
            // answer for that word.
            CColourMap32bit one(1, 1);
            one.GetData()[0] = pic.GetData()[i];
            const auto alone = RemapToNewPalette(one, true, palette, writeColours);
            ASSERT_EQ(out->GetData()[i], alone->GetData()[0]) << i << " " << writeColours;
        }
    }
}

TEST(ColourReduction, NearestColourMappingWritesTheSecondField)
{
    auto pic = Logo({{0x0000F0u, 2}, {0xF00000u, 1}}, 1);
    pic->GetData()[1] = 0x400000F0u;
    const ColorRange mapping = {{0xFFFF0000u, 7}, {0xFF0000FFu, 9}};
    auto out = RemapSrcBmpToDestBmpByNearestColour(*pic, mapping);
    EXPECT_EQ(out->GetData()[0], 7u); // red
    EXPECT_EQ(out->GetData()[1], 0x400000F0u); // not opaque: copied
    EXPECT_EQ(out->GetData()[2], 9u); // blue
    // With a single entry the mapping gives its number to opaque pixels whatever their colour;
    // with an empty one, below, the picture is copied.
    auto one = RemapSrcBmpToDestBmpByNearestColour(*pic, {{0xFF000000u, 42}});
    EXPECT_EQ(one->GetData()[2], 42u);
    auto copy = RemapSrcBmpToDestBmpByNearestColour(*pic, {});
    EXPECT_EQ(copy->GetData()[0], pic->GetData()[0]);
}

// Each pixel gets the entry of the smallest CIE94 difference (the first of equals),
// however its colour recurs: side by side, far apart, or among more colours than the
// picks remembered.
TEST(ColourReduction, NearestColourMappingPicksAsThePairwiseDifferencesDo)
{
    // The two equal greys numbered 5 and 6 are there for the tie: only 5 may come out.
    const ColorRange mapping = {{0xFFE6E614u, 1}, {0xFF14C814u, 2}, {0xFFE61414u, 3}, {0xFF1414E6u, 4},
                                {0xFF808080u, 5}, {0xFF808080u, 6}, {0xFF202020u, 7}, {0xFFF0F0F0u, 8}};
    // Only 64 x 8 = 512 pixels lies below 1000, so that picture draws on at most 97 colours; 90000
    // and 1600 pixels spread over nearly the whole 24-bit range.
    const struct {
        uint32_t w, h, step;
    } cases[] = {{64, 8, 1}, {300, 300, 1}, {40, 40, 977}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.w * c.h);
        CColourMap32bit pic(c.w, c.h);
        for (uint32_t i = 0; i < c.w * c.h; ++i)
            // Every colour once in the large case, a few recurring ones in the others.
            pic.GetData()[i] = 0xFF000000u | ((i * c.step * 2654435761u) % (c.w * c.h < 1000 ? 97u : 0xFFFFFFu));
        // Guarantees one pair of equal neighbours in each case, whatever the formula gives.
        pic.GetData()[3] = pic.GetData()[2];
        const auto out = RemapSrcBmpToDestBmpByNearestColour(pic, mapping);
        CCIELabColours lab;
        for (uint32_t i = 0; i < c.w * c.h; ++i) {
            const uint32_t w = pic.GetData()[i] & 0x00FFFFFFu;
            size_t best = 0;
            double bestD = 0;
            for (size_t j = 0; j < mapping.size(); ++j) {
                // Mapping colours are ARGB, so red and blue are swapped and alpha is masked off
                // before they are compared with a pixel.
                const double d = lab.ColourDifference(SwapRedBlue(mapping[j].first) & 0x00FFFFFFu, w);
                // The strict comparison keeps the first of equal entries; with <= the second grey
                // would win.
                if (j == 0 || d < bestD)
                    bestD = d, best = j;
            }
            ASSERT_EQ(out->GetData()[i], mapping[best].second) << i;
        }
    }
}

TEST(ColourReduction, DiffusionRemapsScaleToTheirLimits)
{
    const ColorRange range = {{0xFF000000u, 1}, {0xFFFFFFFFu, 1}};
    auto wide = std::make_unique<CColourMap32bit>(700, 350);
    wide->Fill(0xFF202020u);
    auto blended = RemapSrcBmpToDestBmpWithColourBlending(*wide, range);
    // The longer side is brought down to 350, so 700 x 350 is halved on both sides.
    EXPECT_EQ(blended->GetSize(), (SizeI{350, 175}));

    // The limit only shrinks: 50 x 50 fits and keeps its size, while 400 x 200 is divided by 4 to
    // 100 x 50, keeping its proportions.
    SizeI limit{100, 100};
    auto small = std::make_unique<CColourMap32bit>(50, 50);
    small->Fill(0xFFF0F0F0u);
    auto same = RemapToColourRangeErrorDiffusion(small.get(), range, &limit);
    EXPECT_EQ(same->GetSize(), (SizeI{50, 50}));
    auto big = std::make_unique<CColourMap32bit>(400, 200);
    big->Fill(0xFF000000u);
    auto shrunk = RemapToColourRangeErrorDiffusion(big.get(), range, &limit);
    EXPECT_EQ(shrunk->GetSize(), (SizeI{100, 50}));
    // A limit with a zero side gives null instead of an empty picture.
    SizeI zero{0, 100};
    EXPECT_EQ(RemapToColourRangeErrorDiffusion(big.get(), range, &zero), nullptr);
}

TEST(ColourReduction, MainColoursAcceptExactlySixtyPercentCoverage)
{
    // 200 pixels: one colour 111 times, 89 colours once; the first ten cover 120 = 60 %.
    CColourMap32bit picture(200, 1);
    uint32_t* px = picture.GetData();
    for (uint32_t i = 0; i < 200; ++i)
        px[i] = 0xFF000000u | (i < 111 ? 0x336699u : 0x010000u * (i - 110) + 0x80u);
    CICRMedianQuant q(&picture, eAllPixels);
    ASSERT_TRUE(q.FillRangeFromBitmapABGR(&picture));
    const ColorRange main = CollectMainColoursOfClipArt(q);
    // The ten most frequent reach 111 + 9 = 120 pixels, just enough to be accepted, yet the
    // colours of a single pixel are left out of the result.
    ASSERT_EQ(main.size(), 1u);
    EXPECT_EQ(main[0].second, 111u);
}

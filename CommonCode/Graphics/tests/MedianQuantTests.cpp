#include "Graphics/MedianQuant.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace QorSoftware::Graphics;

namespace {

// Picture words are ABGR; quantizer colours are ARGB.
std::unique_ptr<CColourMap32bit> Picture(const std::vector<uint32_t>& abgr, uint32_t width)
{
    auto p = std::make_unique<CColourMap32bit>();
    p->SetData(abgr.data(), width, uint32_t(abgr.size() / width));
    return p;
}

} // namespace

TEST(MedianQuant, OneColourGivesOneLeafAndZeroError)
{
    const auto picture = Picture(std::vector<uint32_t>(12, 0xFF336699u), 4);
    CICRMedianQuant q(picture.get(), eAllPixels);
    ASSERT_TRUE(q.RunMedianQ(256));
    ColorRange out;
    EXPECT_EQ(q.GetAutoColorRange(out, 8, true), 1u);
    EXPECT_EQ(out[0], (ColorRangeEntry{0xFF996633u, 12}));
    std::vector<float> mse;
    q.FillMSEPerLevel(mse, 3);
    EXPECT_EQ(mse, (std::vector<float>{0, 0, 0}));
}

TEST(MedianQuant, FewDistinctColoursComeBackExactly)
{
    std::vector<uint32_t> px = {0xFF0000FFu, 0xFF00FF00u, 0xFFFF0000u, 0xFF000000u, 0xFFFFFFFFu};
    const auto picture = Picture(px, 5);
    CICRMedianQuant q(picture.get(), eAllPixels);
    ASSERT_TRUE(q.RunMedianQ(256));
    ColorRange out;
    EXPECT_EQ(q.GetAutoColorRange(out, 256, true), 5u);
    std::vector<uint32_t> got;
    for (auto& e : out)
        got.push_back(SwapRedBlue(e.first));
    std::sort(got.begin(), got.end());
    std::sort(px.begin(), px.end());
    EXPECT_EQ(got, px);
    // Fewer requested colours give at most that many means.
    EXPECT_LE(q.GetAutoColorRange(out, 2, false), 2u);
    EXPECT_EQ(out[0].second, 1u);
    // Every colour matches itself in the full tree.
    for (uint32_t c : px) {
        ColorRangeEntry e;
        q.MatchColor(SwapRedBlue(c), e);
        EXPECT_EQ(e.first, SwapRedBlue(c));
    }
}

TEST(MedianQuant, SplitRulesWidestChannelBlueOnTiesAndUpperValue)
{
    // Blue and red with equal ranges: split on blue.
    CICRColorStat s;
    s.AddColorInfo({0xFF000000u, 1});
    s.AddColorInfo({0xFF640064u, 1});
    s.Finalize();
    EXPECT_EQ(s.splitChannel, 2u);
    EXPECT_EQ(s.splitValue, 50);
    // Values 10 and 11: split at 11.
    CICRColorStat t;
    t.AddColorInfo({0xFF0A0000u, 3});
    t.AddColorInfo({0xFF0B0000u, 2});
    t.Finalize();
    EXPECT_EQ(t.splitChannel, 0u);
    EXPECT_EQ(t.splitValue, 11);
    EXPECT_EQ(t.mean, 0xFF0A0000u); // (30 + 22) / 5 truncated
}

TEST(MedianQuant, EqualRangesSplitTheBoxWithMorePixelsFirst)
{
    CNodeGlobalData g;
    // Two well separated groups, each with red range 20; the second has more pixels.
    g.range = {{0xFF000000u, 1}, {0xFF140000u, 1}, {0xFF000080u, 5}, {0xFF140080u, 5}};
    ASSERT_TRUE(g.BuildTree(3));
    ColorRange cut;
    g.root->FillColorRange(cut, 3, true);
    ASSERT_EQ(cut.size(), 3u);
    // The first split is on blue (range 128); then the heavier blue box is split on red.
    EXPECT_EQ(cut[0], (ColorRangeEntry{0xFF0A0000u, 2}));
    EXPECT_EQ(cut[1], (ColorRangeEntry{0xFF000080u, 5}));
    EXPECT_EQ(cut[2], (ColorRangeEntry{0xFF140080u, 5}));
}

TEST(MedianQuant, ErrorListHasOneEntryPerCountAndWideSumsDoNotWrap)
{
    std::vector<uint32_t> px(4, 0xFF000000u);
    px[2] = px[3] = 0xFFFFFFFFu;
    const auto picture = Picture(px, 2);
    CICRMedianQuant q(picture.get(), eAllPixels);
    ASSERT_TRUE(q.RunMedianQ(256));
    std::vector<float> mse;
    q.FillMSEPerLevel(mse, 3);
    ASSERT_EQ(mse.size(), 3u);
    // Mean 127: (2 x 3 x 127^2 + 2 x 3 x 128^2) / 4 pixels.
    EXPECT_FLOAT_EQ(mse[0], 48769.5f);
    EXPECT_EQ(mse[1], 0.0f);
    EXPECT_EQ(mse[2], 0.0f);

    // 20 million black and 20 million white pixels: 32-bit sums and errors would wrap.
    CNodeGlobalData big;
    big.range = {{0xFF000000u, 20000000u}, {0xFFFFFFFFu, 20000000u}};
    ASSERT_TRUE(big.BuildTree(1));
    EXPECT_EQ(big.root->data->stat.mean, 0xFF7F7F7Fu);
    const auto se = big.GetSE(1);
    EXPECT_EQ(se.first, 40000000u);
    EXPECT_NEAR(se.second, (3.0 * 127 * 127 + 3.0 * 128 * 128) / 2, 1.0);
}

TEST(MedianQuant, SamplingBySizeAndFixedSeed)
{
    EXPECT_EQ(MedianQuantBlockSize(eSampleBySize, 1000, 999), 1u);
    EXPECT_EQ(MedianQuantBlockSize(eSampleBySize, 2000, 1000), 2u);
    EXPECT_EQ(MedianQuantBlockSize(eSampleBySize, 4000, 3000), 4u);
    EXPECT_EQ(MedianQuantBlockSize(eSampleBySize, 8000, 6000), 8u);

    std::vector<uint32_t> px(64 * 64);
    for (size_t i = 0; i < px.size(); ++i)
        px[i] = 0xFF000000u | uint32_t(i * 2654435761u >> 8);
    const auto picture = Picture(px, 64);
    CICRMedianQuant a(picture.get(), eSample8x8), b(picture.get(), eSample8x8);
    a.FillRangeFromBitmapABGR(picture.get());
    b.FillRangeFromBitmapABGR(picture.get());
    EXPECT_EQ(a.GetFullColorRange(), b.GetFullColorRange());
    uint64_t total = 0;
    for (auto& e : a.GetFullColorRange())
        total += e.second;
    EXPECT_EQ(total, 64u); // one pixel per 8 x 8 block

    // Weighted sampling counts marked pixels `weight` times.
    std::vector<int> weights(px.size(), 1);
    CICRMedianQuant w(picture.get(), eAllPixels);
    w.FillRangeFromBitmapABGR(picture.get(), weights.data(), 3);
    total = 0;
    for (auto& e : w.GetFullColorRange())
        total += e.second;
    EXPECT_EQ(total, 64u * 3);
}

TEST(MedianQuant, NothingSampledMeansNoTree)
{
    const auto picture = Picture(std::vector<uint32_t>(4, 0x80FFFFFFu), 2);
    CICRMedianQuant q(picture.get(), eAllPixels);
    q.skipTransparent = true;
    EXPECT_FALSE(q.RunMedianQ(16));
    CICRMedianQuant none(eAllPixels);
    ColorRange out;
    EXPECT_EQ(none.GetAutoColorRange(out, 4, true), 0u);
}

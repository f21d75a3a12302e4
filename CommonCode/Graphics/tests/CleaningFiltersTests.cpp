#include "Graphics/BitmapFilters/Depixelator.h"
#include "Graphics/BitmapFilters/FiltersHandler.h"
#include "Graphics/BitmapFilters/IpBmp.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

using namespace QorSoftware::Graphics;

namespace {

// Letters stand for opaque colours; '_' is transparent.
const std::map<char, uint32_t> kColours{
    {'.', 0xFFFFFFFFu}, // white background
    {'k', 0xFF000000u}, // black
    {'r', 0xFF0000FFu}, {'g', 0xFF00FF00u}, {'b', 0xFFFF0000u}, {'y', 0xFF00FFFFu},
    {'m', 0xFF0000FEu}, // the marker colour (254, 0, 0)
    {'d', 0xFF00FE00u}, // the dead colour (0, 254, 0)
    {'_', 0x00000000u},
};

std::unique_ptr<CColourMap32bit> Picture(const std::vector<std::string>& rows)
{
    std::vector<uint32_t> words;
    for (const auto& row : rows)
        for (char c : row)
            words.push_back(kColours.at(c));
    auto p = std::make_unique<CColourMap32bit>();
    p->SetData(words.data(), static_cast<uint32_t>(rows[0].size()), static_cast<uint32_t>(rows.size()));
    return p;
}

std::vector<std::string> Rows(const CColourMap32bit& p)
{
    std::vector<std::string> rows;
    const auto s = p.GetSize();
    for (int y = 0; y < s.height; ++y) {
        std::string row;
        for (int x = 0; x < s.width; ++x) {
            const uint32_t w = p.GetData()[y * s.width + x];
            char c = '?';
            for (const auto& [k, v] : kColours)
                if (v == w)
                    c = k;
            row += c;
        }
        rows.push_back(row);
    }
    return rows;
}

std::vector<std::string> Filter(uint32_t type, int parameter, std::vector<std::string> rows, uint32_t a,
                                uint32_t e)
{
    auto p = Picture(rows);
    CFiltersHandler handler;
    handler.type = type;
    handler.parameter = parameter;
    EXPECT_TRUE(handler.ApplyFilter(p.get(), a, e));
    return Rows(*p);
}

const uint32_t kBlack = 0xFF000000u, kWhite = 0xFFFFFFFFu;

} // namespace

TEST(CleaningFilters, SharedElementsAndWords)
{
    EXPECT_EQ(Get3x3Array().second, 9);
    EXPECT_EQ(Get3x3().count, 9);
    EXPECT_EQ(Get3x3Cross().count, 5);
    EXPECT_EQ(Get3x3().points[0].x, -1);
    const CMyRGB p(0xAA332211u);
    EXPECT_EQ(p.red, 0x11);
    EXPECT_EQ(p.blue, 0x33);
    EXPECT_EQ(p.flag, 0);
    EXPECT_EQ(p.ToColour(), 0xFF332211u);
    CIpBmp bmp;
    EXPECT_EQ(bmp.m_elements.size(), 12u);
}

TEST(CleaningFilters, ExpandersGrowByOnePixel)
{
    // Object dilation: every pixel touching black becomes black.
    EXPECT_EQ(Filter(FILTER_EXPAND_OBJECT_COLOUR, 0, {".....", ".....", "..k..", ".....", "....r"}, kBlack, kWhite),
              (std::vector<std::string>{".....", ".kkk.", ".kkk.", ".kkk.", "....r"}));
    EXPECT_EQ(Filter(FILTER_EXPAND_OBJECT_COLOUR, 0, {"..r", "..."}, kBlack, kWhite),
              (std::vector<std::string>{"..r", "..."}));
    // Foreground: a background pixel takes the last non-background neighbour in raster order.
    EXPECT_EQ(Filter(FILTER_EXPAND_FOREGROUND, 0, {"....", "r...", "....", ".b.."}, kBlack, kWhite),
              (std::vector<std::string>{"rr..", "rr..", "bbb.", "bbb."}));
    EXPECT_EQ(Filter(FILTER_EXPAND_FOREGROUND, 0, {"...", "..."}, kBlack, kWhite),
              (std::vector<std::string>{"...", "..."}));
    // Transparent pixels are the background before the filter runs.
    EXPECT_EQ(Filter(FILTER_EXPAND_FOREGROUND, 0, {"___", "_g_", "___"}, kBlack, kWhite),
              (std::vector<std::string>{"ggg", "ggg", "ggg"}));
}

TEST(CleaningFilters, OutlineFinderKeepsOnePixelOutlines)
{
    EXPECT_EQ(Filter(FILTER_FIND_OUTLINES, 0, {".......", ".kkkkk.", ".kkkkk.", ".kkkkk.", ".kkkkk.", "......."},
                     kBlack, kWhite),
              (std::vector<std::string>{".......", ".kkkkk.", ".k...k.", ".k...k.", ".kkkkk.", "......."}));
    // One colour, background black: the white border is an area of its own. Where the
    // border is met first (top, left, and the right through the border pixels of the row
    // above) the picture's edge pixels go; along the bottom the border row goes instead.
    EXPECT_EQ(Filter(FILTER_FIND_OUTLINES, 0, {"rrrrr", "rrrrr", "rrrrr", "rrrrr", "rrrrr"}, kWhite, kBlack),
              (std::vector<std::string>{"kkkkk", "krrrk", "krkrk", "krkrk", "krrrk"}));
    // Red over blue on black: the top blue row becomes background, both outlines remain.
    const auto halves = Filter(FILTER_FIND_OUTLINES, 0,
                               {"kkkkkk", "krrrrk", "krrrrk", "krrrrk", "kbbbbk", "kbbbbk", "kbbbbk", "kbbbbk",
                                "kkkkkk"},
                               kWhite, kBlack);
    EXPECT_EQ(halves[1], "krrrrk");
    EXPECT_EQ(halves[2], "krkkrk");
    EXPECT_EQ(halves[3], "krrrrk");
    EXPECT_EQ(halves[4], "kkkkkk");
    EXPECT_EQ(halves[5], "kbbbbk");
    EXPECT_EQ(halves[7], "kbbbbk");
}

TEST(CleaningFilters, ThinningLeavesConnectedOnePixelLines)
{
    // A thick bar thins to a line; the removed pixels take the colour beside them.
    const auto thin = Filter(FILTER_THIN_OUTLINES, 0,
                             {"..........", ".kkkkkkkk.", ".kkkkkkkk.", ".kkkkkkkk.", ".........."}, kBlack, kWhite);
    int black = 0;
    for (const auto& row : thin)
        black += static_cast<int>(std::count(row.begin(), row.end(), 'k'));
    EXPECT_EQ(thin[0], "..........");
    EXPECT_EQ(thin[4], "..........");
    EXPECT_LE(black, 10);
    EXPECT_GE(black, 6);
    for (int row : {1, 3})
        for (char c : thin[row])
            EXPECT_TRUE(c == '.' || c == 'k');

    // One-pixel lines, isolated pixels and a picture without the colour are unchanged.
    const std::vector<std::string> line{".......", ".kkkkk.", ".....k.", ".....k.", "..k....", "......."};
    EXPECT_EQ(Filter(FILTER_THIN_OUTLINES, 0, line, kBlack, kWhite), line);
    EXPECT_EQ(Filter(FILTER_THIN_OUTLINES, 0, {"rrr", "rgr"}, kBlack, kWhite),
              (std::vector<std::string>{"rrr", "rgr"}));

    // A two-pixel bar on green touching blue: the top row goes, taking green.
    const auto bar = Filter(FILTER_THIN_OUTLINES, 0,
                            {"gggggggg", "bkkkkkkg", "bkkkkkkg", "gggggggg"}, kBlack, kWhite);
    EXPECT_EQ(bar[0], "gggggggg");
    EXPECT_EQ(std::count(bar[1].begin(), bar[1].end(), 'k') + std::count(bar[2].begin(), bar[2].end(), 'k') < 12,
              true);
    EXPECT_EQ(bar[1].find('r'), std::string::npos);
}

TEST(CleaningFilters, ThinningPassesByTemplate)
{
    CIpBmp bmp;
    const auto p = Picture({"kkkkkk", "kkkkkk"});
    bmp.InitBitmap(p.get(), kBlack, kWhite, 5, CMyRGB(kWhite));
    bmp.SetAllMarkFlags(255);
    bmp.m_thinColour = CMyRGB(kBlack);
    // Pixel (7, 5) is the second of the bar's top row (border 5).
    EXPECT_TRUE(bmp.SSM1(7, 5));
    EXPECT_FALSE(bmp.SSM3(7, 5));
    EXPECT_EQ(bmp.Neighbours(7, 5), 5);
    EXPECT_EQ(bmp.SSConectivity(7, 5), 1);
    EXPECT_TRUE(bmp.SSPurge()); // nothing marked
}

TEST(CleaningFilters, DespeckleMergesSmallAreasIntoTheirSurroundings)
{
    // Sizes: the 2-pixel red area is below 3, the 3-pixel blue one is not.
    EXPECT_EQ(Filter(FILTER_DESPECKLE, 3, {"gggggg", "grrgbg", "gggbbg", "gggggg"}, kBlack, kWhite),
              (std::vector<std::string>{"gggggg", "ggggbg", "gggbbg", "gggggg"}));
    // Ties go to the colour met first (right, left, below, above).
    EXPECT_EQ(Filter(FILTER_DESPECKLE, 2, {"bbbbb", "gbrgg", "ggggg"}, kBlack, kWhite)[1], "gbggg");
    EXPECT_EQ(Filter(FILTER_DESPECKLE, 2, {"yyyyy", "yyryy", "yyyyy"}, kBlack, kWhite)[1], "yyyyy");
    // The background's count is halved: three background sides (2) beat one red side;
    // two background sides (1) lose to two red ones.
    EXPECT_EQ(Filter(FILTER_DESPECKLE, 2, {"...", ".gr", "..r"}, kBlack, kWhite)[1], "..r");
    EXPECT_EQ(Filter(FILTER_DESPECKLE, 2, {"...", ".gr", ".rr"}, kBlack, kWhite)[1], ".rr");
    // Exactly the threshold is not small.
    EXPECT_EQ(Filter(FILTER_DESPECKLE, 2, {"yyyy", "yrry", "yyyy"}, kBlack, kWhite)[1], "yrry");
    EXPECT_EQ(Filter(FILTER_DESPECKLE, 3, {"yyyy", "yrry", "yyyy"}, kBlack, kWhite)[1], "yyyy");
    // A background speck inside a colour stays.
    EXPECT_EQ(Filter(FILTER_DESPECKLE, 2, {"rrr", "r.r", "rrr"}, kBlack, kWhite)[1], "r.r");
}

TEST(CleaningFilters, DespeckleFinishesOnTheReservedColours)
{
    // Areas of exactly the marker and dead colours are merged or kept like others.
    EXPECT_EQ(Filter(FILTER_DESPECKLE, 2, {"rrr", "rmr", "rrr"}, kBlack, kWhite)[1], "rrr");
    EXPECT_EQ(Filter(FILTER_DESPECKLE, 2, {"mmmm", "mmmm"}, kBlack, kWhite),
              (std::vector<std::string>{"mmmm", "mmmm"}));
    EXPECT_EQ(Filter(FILTER_DESPECKLE, 2, {"ggg", "gdg", "ggg"}, kBlack, kWhite)[1], "ggg");
    EXPECT_EQ(Filter(FILTER_DESPECKLE, 2, {"ddd", "ddd"}, kBlack, kWhite), (std::vector<std::string>{"ddd", "ddd"}));
}

TEST(CleaningFilters, LargeAreasAndTheThresholdCap)
{
    std::vector<std::string> big(30, std::string(30, 'r'));
    big[29] = std::string(30, 'g');
    // With a threshold above 300 every area counts as small (its first pass stops at
    // 300): the 870-pixel red area merges into the green row below it.
    const auto merged = Filter(FILTER_DESPECKLE, 1000, big, kBlack, kWhite);
    EXPECT_EQ(merged[15][15], 'g');
    EXPECT_EQ(merged[29][0], 'g');
    const auto kept = Filter(FILTER_DESPECKLE, 300, big, kBlack, kWhite);
    EXPECT_EQ(kept[15][15], 'r');
    EXPECT_EQ(kept[29][0], 'r');
}

TEST(CleaningFilters, UnknownTypeLeavesThePicture)
{
    auto p = Picture({"_r"});
    CFiltersHandler handler;
    handler.type = 5;
    EXPECT_FALSE(handler.ApplyFilter(p.get(), kBlack, kWhite));
    EXPECT_EQ(p->GetData()[0], 0u);
}

TEST(CleaningFilters, PixelWordFormKeepsFlags)
{
    std::vector<CMyRGB> px{CMyRGB(kWhite), CMyRGB(0xFF0000FFu), CMyRGB(kWhite)};
    CFiltersHandler handler;
    handler.type = FILTER_EXPAND_FOREGROUND;
    handler.ApplyFilter(px.data(), SizeI{3, 1}, kBlack, kWhite);
    EXPECT_EQ(px[0], CMyRGB(0xFF0000FFu));
    EXPECT_EQ(px[2], CMyRGB(0xFF0000FFu));
}

TEST(AutoDespeckle, MergesEveryColourAndRestoresReservedOnes)
{
    // Background here is white; the white speck inside red is filled too.
    auto p = Picture({"rrrrm", "r.rrr", "rrrrr", "rrrrr"});
    const auto out = ApplyCleaningAutoDespeckle(*p, 2, {});
    const auto rows = Rows(*out);
    EXPECT_EQ(rows[1], "rrrrr");
    // The (254, 0, 0) pixel is shifted to red for the effect, so it is part of the red
    // area, and comes back as it was.
    EXPECT_EQ(rows[0], "rrrrm");
    EXPECT_EQ(Rows(*p)[1], "r.rrr"); // source unchanged
    auto speck = Picture({"gggg", "gmgg", "gggg"});
    EXPECT_EQ(Rows(*ApplyCleaningAutoDespeckle(*speck, 2, {}))[1], "gggg");

    auto keep = Picture({"mmmm", "mmmm", "gggg"});
    EXPECT_EQ(Rows(*ApplyCleaningAutoDespeckle(*keep, 2, {})), (std::vector<std::string>{"mmmm", "mmmm", "gggg"}));

    // A mask of the wrong length selects nothing.
    EXPECT_EQ(Rows(*ApplyCleaningAutoDespeckle(*speck, 2, EffectMask{std::vector<PixelMaskType>(11, 1), 255}))[1],
              "gmgg");

    auto clear = Picture({"__", "__"});
    const auto opaque = ApplyCleaningAutoDespeckle(*clear, 2, {});
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(opaque->GetData()[i] >> 24, 0xFFu);
}

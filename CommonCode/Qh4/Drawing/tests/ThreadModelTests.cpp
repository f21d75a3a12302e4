// Alternative colours, thread curve, material presets, colour iterators and gamma.
#include "Fundamentals/tests/ResourceTestFolder.h"
#include "Qh4/Drawing/AlternativeColourLookup.h"
#include "Qh4/Drawing/ColourIterator.h"
#include "Qh4/Drawing/MaterialPreset.h"
#include "Qh4/Drawing/ThreadCurveModel.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace QorSoftware::Qh4;
using namespace QorSoftware::Qh4::Drawing;
using QorSoftware::CommonTypes::PointI;

namespace {

// Fills in just the code and manufacturer, the pair that identifies a table entry; the colours
// play no part in the lookup tests.
CEmbThread CodedThread(std::string code, std::string manufacturer)
{
    CEmbThread t;
    t.serialNumber = std::move(code);
    t.manufacturerName = std::move(manufacturer);
    return t;
}

} // namespace

TEST(AlternativeColourLookup, ParsesLinesAsTheFileFormatSays)
{
    QorTest::ScratchFolder folder;
    const std::string path = folder.write("alt.txt", "# 9999, Glow, 1, 2, 3, 1\n"
                                                     " 1001 \t, Glow Co \r, 255, 128, 0, 1\n"
                                                     "1002,Glow Co,300,0,0,0\n"
                                                     "1003,,Shift Co,1,2,3,0\n"
                                                     "1004,Short,1,2,3\n"
                                                     "1005,Twice,1,1,1,0\n"
                                                     "1005,Twice,2,2,2,1,extra\n");
    const CAlternativeColourLookup lookup(std::wstring(path.begin(), path.end()));
    // Of the seven lines, the one starting with # and the five-field 1004 are skipped, and the two
    // 1005 lines share one entry, which leaves 4.
    EXPECT_EQ(lookup.size(), 4u);

    // The start values differ from the expected ones, so a lookup that returned true without
    // writing its outputs would fail.
    uint32_t colour = 0x123456;
    bool glows = false;
    ASSERT_TRUE(lookup.LookupAlternativeColour(CodedThread("1001", "Glow Co"), colour, glows));
    // Red sits in the low byte, so 255, 128, 0 packs to 0xFF + 0x8000 = 0x80FF; blanks, tabs and
    // the carriage return around the fields are trimmed.
    EXPECT_EQ(colour, 0x000080FFu);
    EXPECT_TRUE(glows);

    ASSERT_TRUE(lookup.LookupInternal("1002", "Glow Co", colour, glows));
    EXPECT_EQ(colour, 44u); // 300 keeps its low 8 bits
    EXPECT_FALSE(glows);

    // Empty fields are dropped, so the manufacturer is the next non-empty field.
    ASSERT_TRUE(lookup.LookupInternal("1003", "Shift Co", colour, glows));
    EXPECT_EQ(colour, 0x030201u);

    ASSERT_TRUE(lookup.LookupInternal("1005", "Twice", colour, glows));
    // For a repeated key the later line wins, in both colour and glow flag, and its surplus
    // seventh field is ignored.
    EXPECT_EQ(colour, 0x020202u);
    EXPECT_TRUE(glows);
}

TEST(AlternativeColourLookup, MissesLeaveTheOutputsAlone)
{
    QorTest::ScratchFolder folder;
    const std::string path = folder.write("alt.txt", "1001,Glow Co,1,2,3,1\n");
    const CAlternativeColourLookup lookup(std::wstring(path.begin(), path.end()));
    uint32_t colour = 0xABCDEF;
    bool glows = true;
    EXPECT_FALSE(lookup.LookupInternal("1001", "glow co", colour, glows)); // case-sensitive
    EXPECT_FALSE(lookup.LookupInternal("9999", "Glow Co", colour, glows));
    EXPECT_FALSE(lookup.LookupInternal("#", "Glow Co", colour, glows));
    EXPECT_EQ(colour, 0xABCDEFu);
    EXPECT_TRUE(glows);

    // A file that does not exist gives an empty table instead of an exception.
    const CAlternativeColourLookup missing(L"/nonexistent/alternative.txt");
    EXPECT_EQ(missing.size(), 0u);
}

TEST(AlternativeColourLookup, DefaultConstructionReadsTheSettingsKey)
{
    QorTest::ScratchFolder folder;
    const std::string path = folder.write("AlternativeColour.txt", "77,Night,10,20,30,1\n");
    // Has to come before the lookup is built, because the default constructor takes the path of
    // the file from this setting.
    QorTest::InstallSettings({{"SysAlternativeColours", std::wstring(path.begin(), path.end())}});
    const CAlternativeColourLookup lookup;
    uint32_t colour = 0;
    bool glows = false;
    EXPECT_TRUE(lookup.LookupInternal("77", "Night", colour, glows));
    EXPECT_EQ(colour, 0x1E140Au);
}


TEST(ThreadCurveModel, ControlPointsFollowTheScale)
{
    PointI p[5];
    CCurveModel::GetControlPoints(p, 16, 15, 22, 10.0f);
    // The x positions are 0, 20, 100, 180 and 200 times the scale. The heights come from the
    // arguments in the order second point, fourth point, middle: 16, 15 and 22 become 160, 150 and
    // 220.
    const PointI expected[5] = {{0, 0}, {200, 160}, {1000, 220}, {1800, 150}, {2000, 0}};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(p[i], expected[i]) << i;
    // A fractional scale must reach the positions before they become integers: 200 x 10.05 = 2010,
    // where a scale cut to 10 would give 2000.
    CCurveModel::GetControlPoints(p, 16, 15, 22, 10.05f);
    EXPECT_EQ(p[4].x, 2010);
    EXPECT_EQ(p[1].x, 201);
    EXPECT_EQ(p[2].x, 1005);
}

TEST(ThreadCurveModel, TextureProfileAndRayonProfileHaveTheirPixelCounts)
{
    CCurveModel texture;
    texture.BuildCurvePoints(17, 17, 25, 10.0f);
    // m_count and the size of m_points must agree. There are more points than the 2001 x positions
    // because steep parts of the curve put several pixels in one column.
    ASSERT_EQ(texture.m_count, 2086);
    ASSERT_EQ(texture.m_points.size(), 2086u);
    EXPECT_EQ(texture.m_points[0], (PointI{0, 0}));
    EXPECT_EQ(texture.m_points[1], (PointI{1, 1}));
    EXPECT_EQ(texture.m_points[2], (PointI{2, 2}));
    EXPECT_EQ(texture.m_points.back(), (PointI{2000, 0}));
    const auto highest = std::max_element(texture.m_points.begin(), texture.m_points.end(),
                                          [](PointI a, PointI b) { return a.y < b.y; });
    // The peak reaches the middle control point exactly: 25 x 10 = 250.
    EXPECT_EQ(highest->y, 250);

    CCurveModel rayon;
    rayon.BuildCurvePoints(16, 15, 22, 10.0f);
    EXPECT_EQ(rayon.m_count, 2070);
    // This profile ends one below the baseline, so code that uses the heights cannot assume they
    // are never negative.
    EXPECT_EQ(rayon.m_points.back(), (PointI{2000, -1}));
}

TEST(ThreadCurveModel, SplineEdgeCases)
{
    const PointI one{5, 5};
    // A single point returns a count of 1 without touching the buffer, which is why null works
    // here.
    EXPECT_EQ(CCardinalSplineDD3D<10>(&one, 1).DrawCurveToBuffer(nullptr), 1);

    // A diagonal of 4 by 4 steps y before each pixel is written.
    const PointI diagonal[2] = {{0, 0}, {40, 40}};
    // DrawCurveToBuffer is given no buffer size, so the caller must provide enough room; 64
    // entries cover the 41 points written here.
    std::vector<PointI> out(64);
    const int32_t n = CCardinalSplineDD3D<10>(diagonal, 2).DrawCurveToBuffer(out.data());
    EXPECT_EQ(n, 41);
    EXPECT_EQ(out[0], (PointI{0, 1}));
}

TEST(ThreadCurveModel, PuffyFoamOnlyRaisesHeights)
{
    CCurveModel plain, puffy;
    plain.BuildCurvePoints(16, 15, 22, 10.0f);
    puffy.BuildCurvePointsForPuffyFoam(16, 15, 22, 30, 10.0f);
    // Both builds must give the same number of points, since the loop below compares them index by
    // index.
    ASSERT_EQ(plain.m_count, puffy.m_count);
    int raised = 0;
    for (size_t i = 0; i < plain.m_points.size(); ++i) {
        EXPECT_EQ(plain.m_points[i].x, puffy.m_points[i].x);
        EXPECT_GE(puffy.m_points[i].y, plain.m_points[i].y);
        // The comparison adds 1 for each point lifted by at least 1270, so raised counts points
        // and does not sum heights.
        raised += puffy.m_points[i].y - plain.m_points[i].y >= 1270;
    }
    EXPECT_GT(raised, 500); // the flat top of the bump
}

TEST(MaterialPreset, MapsMaterialsToPresets)
{
    EXPECT_EQ(FromQh4Material(QorSoftware::Qh4::MaterialType(0)), Drawing::MaterialType::Cotton);
    EXPECT_EQ(FromQh4Material(QorSoftware::Qh4::MaterialType(10)), Drawing::MaterialType::Wool);
    // Values past the last known material, 10, fall back to Cotton instead of being cast through
    // to the drawing enum.
    EXPECT_EQ(FromQh4Material(QorSoftware::Qh4::MaterialType(11)), Drawing::MaterialType::Cotton);
    EXPECT_EQ(FromQh4Material(QorSoftware::Qh4::MaterialType(255)), Drawing::MaterialType::Cotton);

    struct Case {
        int material;
        int heightMiddle;
        int specularPower;
    };
    // These numbers index the drawing enum, where 11 has a preset of its own, unlike the 11 passed
    // to FromQh4Material above.
    const Case cases[] = {{0, 9, 64},   {1, 9, 64},   {2, 15, 8},   {3, 15, 36},  {4, 12, 64},  {5, 12, 64},
                          {6, 19, 64},  {7, 20, 128}, {8, 22, 100}, {9, 22, 100}, {10, 9, 64},  {11, 22, 100}};
    for (const Case& c : cases) {
        const CMaterialPreset p = CMaterialPreset::GetMaterialPreset(Drawing::MaterialType(c.material));
        EXPECT_EQ(p.m_heightMiddle, c.heightMiddle) << c.material;
        EXPECT_EQ(p.m_specularPower, c.specularPower) << c.material;
    }
    EXPECT_EQ(CMaterialPreset::GetMaterialPreset(Drawing::MaterialType::Metallic).m_noise, 1.8f);
}

TEST(Gamma, TablesAndConvert)
{
    EXPECT_EQ(gamma().toLinear[0], 0);
    EXPECT_EQ(gamma().toLinear[255], 65535);
    // toLinear takes 8-bit values to 16 bits, while toDisplay is indexed by 12-bit linear light.
    // Half of full light displays far above 128: 255 x 0.5^(1/2.2) is about 186.
    EXPECT_EQ(gamma().toDisplay[2048], 186);
    EXPECT_EQ(gamma().toDisplay[4095], 255);
    // The channels are packed with red lowest: 4095 becomes 0xFF in the low byte, and 2048 becomes
    // 186 = 0xBA in the third.
    EXPECT_EQ(IDD3DColourIterator::Convert(4095, 0, 2048), 0x00BA00FFu);
}

namespace {
// Pure red and pure blue in runs of equal length, so the r and b channels alone show which entry
// is in use.
CEmbThread RedBlue(uint8_t blend, uint32_t lengths = 10)
{
    CEmbThread t;
    t.colours = {{0x0000FF, lengths}, {0xFF0000, lengths}};
    t.blend = blend;
    return t;
}
} // namespace

TEST(ColourIterator, PlainThreadsUseTheFirstColour)
{
    // A default thread and one with eleven colours both get the simple iterator, whose position
    // stays at 0 even after Move(30).
    CEmbThread eleven;
    eleven.colours.assign(11, {0x00FF00, 5});
    eleven.colours[0].rgb = 0x0000FF;
    for (const CEmbThread& t : {CEmbThread(), eleven}) {
        auto it = MakeColourIteratorFromThread(t);
        ASSERT_TRUE(dynamic_cast<SimpleColourIterator*>(it.get()));
        it->Move(30);
        EXPECT_EQ(it->GetPosition(), 0u);
    }
    auto it = MakeColourIteratorFromThread(eleven);
    float r, g, b;
    it->Get(r, g, b);
    // Full linear light is the 16-bit table value divided by 16: 65535 / 16 = 4095.9375.
    EXPECT_EQ(r, 4095.9375f);
    EXPECT_EQ(g, 0.0f);
}

TEST(ColourIterator, BlendedVariegationRampsInLinearLight)
{
    VariegatedColourIterator<DD3D_WithBlend> it(RedBlue(1));
    // Two colours give three entries, the last closing the cycle. Starts are rounded from the
    // running total: 10 x 0.559 = 5.59 gives 6 and 20 x 0.559 = 11.18 gives 11, where adding
    // rounded lengths would give 12.
    ASSERT_EQ(it.m_perColours.size(), 3u);
    EXPECT_EQ(it.m_perColours[0].start, 0);
    EXPECT_EQ(it.m_perColours[1].start, 6);
    EXPECT_EQ(it.m_perColours[2].start, 11);
    EXPECT_EQ(it.m_cycleLength, 11.0f);
    float r, g, b;
    it.Get(r, g, b);
    EXPECT_FLOAT_EQ(r, 4095.9375f);
    EXPECT_FLOAT_EQ(b, 0.0f);
    // Position 3 is halfway between the starts 0 and 6, so red and blue each have half of full
    // linear light.
    it.SetPosition(3);
    it.Get(r, g, b);
    EXPECT_FLOAT_EQ(r, 4095.9375f / 2);
    EXPECT_FLOAT_EQ(b, 4095.9375f / 2);
    it.SetPosition(6);
    it.Get(r, g, b);
    EXPECT_FLOAT_EQ(r, 0.0f);
    EXPECT_FLOAT_EQ(b, 4095.9375f);
}

TEST(ColourIterator, UnblendedVariegationWrapsAroundTheCycle)
{
    auto it = MakeColourIteratorFromThread(RedBlue(0));
    float r, g, b;
    // Covers one whole cycle of 11 positions: red holds 0 to 5 and blue 6 to 10, with no mixing at
    // the border.
    for (uint32_t p = 0; p <= 10; ++p) {
        it->SetPosition(p);
        it->Get(r, g, b);
        EXPECT_EQ(r > 0, p <= 5) << p;
    }
    it->SetPosition(10);
    it->Move(3);
    // 10 + 3 = 13 wraps to 13 - 11 = 2, which is back in the red run.
    EXPECT_EQ(it->GetPosition(), 2u);
    it->Get(r, g, b);
    EXPECT_GT(r, 0.0f);

    it->SetPosition(0);
    it->Move(3);
    EXPECT_EQ(it->GetPosition(), 3u);
}

TEST(ColourIterator, ShortEntriesCountAsTwo)
{
    // Lengths 0 and 1 must give the same layout as 2; taken literally, two zero lengths would
    // leave a cycle with no positions to wrap around.
    for (uint32_t length : {0u, 1u, 2u}) {
        VariegatedColourIterator<DD3D_WithoutBlend> it(RedBlue(0, length));
        EXPECT_EQ(it.m_perColours[1].start, 1) << length; // nearest(2 x 0.559)
        EXPECT_EQ(it.m_cycleLength, 2.0f) << length;      // nearest(4 x 0.559)
    }
}

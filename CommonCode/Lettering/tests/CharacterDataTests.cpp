/*
 * Checks the outlines, metrics, pixel maps and filled areas that CCharaterData_Mac takes from two
 * test fonts, one with quadratic and one with cubic curves. The outline and pixel map tests first
 * call CollectCharacterShapeInfo, which selects the font and size, fills m_ContourPoints and
 * m_ContourKinds and returns the contour count. GetAllContours and
 * GetCharacterPixelMapUsingCurrentFont then work from that state, so the order of calls matters.
 * Contour 0 of a capture holds just the opening point, which is why real outlines start at index
 * 1. Expected values are font units, multiplied by kScale where the result is in glyph units.
 */
#include "Lettering/GlyphonCreation/TTFProcessing/CharacterData_Mac.h"
#include "Lettering/GlyphonCreation/TTFProcessing/Contour.h"
#include "Platform/Fonts/tests/TestFonts.h"
#include "Platform/Foundation/Log.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

using QorPlatform::Fonts::Testing::TestFonts;
using QorSoftware::CommonTypes::SizeI;

const std::wstring kQuad = L"Qor Test Quad";
const std::wstring kCubic = L"Qor Test Cubic";
// At this size the test fonts' units are points.
constexpr uint32_t kUnitSize = 1000;
// Glyph units per font unit at kUnitSize: an advance of 600 becomes 600 * 2 / 15 = 80.
constexpr double kScale = 2.0 / 15.0;

class CharacterData : public ::testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running, so no test works on fonts that
    // failed to load.
    void SetUp() override { ASSERT_TRUE(TestFonts().ok); }
};

TEST_F(CharacterData, ContoursEqualTheFonttoolsRecordElementByElement)
{
    for (const char* label : {"quad", "cubic"}) {
        const std::wstring family = std::string(label) == "quad" ? kQuad : kCubic;
        for (const auto& [key, glyph] : TestFonts().glyphs) {
            // Glyphs without elements give no contours at all and would fail the count check
            // below; they have a test of their own.
            if (key.first != label || glyph.elements.empty()) {
                continue;
            }
            SCOPED_TRACE(std::string(label) + " " + std::to_string(key.second));
            CCharaterData_Mac data;
            // The cubic font is captured unconverted here, so the change to quadratics has to
            // happen in GetAllContours.
            const bool quadratic = std::string(label) == "quad";
            const int n = data.CollectCharacterShapeInfo(family, 400, false, kUnitSize, uint32_t(key.second), true,
                                                         quadratic);
            ASSERT_GT(n, 1);
            // The move to the origin opens a contour of one point.
            EXPECT_EQ(data.m_ContourPoints[0].size(), 1u);
            EXPECT_TRUE(data.m_ContourKinds[0].empty());
            std::unique_ptr<BaseMathFns::CContour[]> contours(new BaseMathFns::CContour[size_t(n)]);
            // With false the y axis keeps pointing up as in the font, so the record's coordinates
            // compare directly after scaling.
            data.GetAllContours(contours.get(), n, false);
            EXPECT_EQ(contours[0].sectionCount, 0);
            // c starts behind the opening contour; s counts the sections of contour c matched so
            // far.
            int c = 1;
            int s = 0;
            std::vector<double> start, last;
            for (const auto& e : glyph.elements) {
                // A 'Z' leaves last at the end of the element before it, which the closing check
                // compares with start.
                if (e.op != 'Z')
                    last = {e.coords[e.coords.size() - 2], e.coords.back()};
                if (e.op == 'M') {
                    start = last;
                    continue;
                }
                if (e.op == 'Z') {
                    ASSERT_LT(c, n);
                    // fonttools leaves the closing line implied.
                    EXPECT_EQ(contours[size_t(c)].sectionCount, s + (last != start ? 1 : 0));
                    ++c;
                    s = 0;
                    continue;
                }
                ASSERT_LT(s, contours[size_t(c)].sectionCount);
                const auto& section = contours[size_t(c)].sections[s];
                if (e.op == 'C') {
                    // Converted: the section ends where the cubic does, after one or more quadratics.
                    while (s + 1 < contours[size_t(c)].sectionCount &&
                           std::hypot(contours[size_t(c)].sections[s].controlPoints[2].x - e.coords[4] * kScale,
                                      contours[size_t(c)].sections[s].controlPoints[2].y - e.coords[5] * kScale) > 1e-4)
                        ++s;
                    // The search stops at the contour's last section at the latest, so a missing
                    // end point shows up here as a failed comparison and not as a read past the
                    // sections.
                    EXPECT_NEAR(contours[size_t(c)].sections[s].controlPoints[2].x, e.coords[4] * kScale, 1e-4);
                    ++s;
                    continue;
                }
                const int points = e.op == 'Q' ? 2 : 1;
                EXPECT_EQ(section.sectionType, e.op == 'Q' ? 1 : 0);
                // controlPoints[0] is the section's start, so the element's pairs are compared
                // from index 1 on. For 'Q', k = 0 is the control point and k = 1 the end point.
                for (int k = 0; k < points; ++k) {
                    EXPECT_NEAR(section.controlPoints[k + 1].x, e.coords[size_t(2 * k)] * kScale, 1e-4);
                    EXPECT_NEAR(section.controlPoints[k + 1].y, e.coords[size_t(2 * k + 1)] * kScale, 1e-4);
                }
                ++s;
            }
            // Each 'Z' moved c on by one, so this catches captured contours that the record does
            // not have.
            EXPECT_EQ(c, n);
            BaseMathFns::CBaseMathPoint min, max;
            BaseMathFns::CContour::GetBoundsOfMultipleContours(contours.get(), n, min, max);
            // The bounds are taken over all n contours, yet the first one, without sections, must
            // not pull them towards the origin. The tolerance of 0.05 equals 0.375 font units.
            EXPECT_NEAR(min.x, glyph.xMin * kScale, 0.05);
            EXPECT_NEAR(min.y, glyph.yMin * kScale, 0.05);
            EXPECT_NEAR(max.x, glyph.xMax * kScale, 0.05);
            EXPECT_NEAR(max.y, glyph.yMax * kScale, 0.05);
        }
    }
}

TEST_F(CharacterData, CubicModeKeepsCubicsAndQuadraticModeConvertsThem)
{
    CCharaterData_Mac data;
    // The three contours are the opening point and the outer and inner edge of the ring.
    ASSERT_EQ(data.CollectCharacterShapeInfo(kCubic, 400, false, kUnitSize, 'O', false, false), 3);
    EXPECT_EQ(data.m_ContourKinds[1], (std::vector<int>{3, 3, 3, 3}));
    // Neighbouring cubics share their joint, so four of them need one start point plus 4 * 3
    // further points.
    EXPECT_EQ(data.m_ContourPoints[1].size(), 13u);
    ASSERT_EQ(data.CollectCharacterShapeInfo(kCubic, 400, false, kUnitSize, 'O', false, true), 3);
    for (size_t c = 1; c < 3; ++c) {
        // One quadratic per cubic would give exactly 4 sections, so more than 4 means that at
        // least one cubic was split.
        EXPECT_GT(data.m_ContourKinds[c].size(), 4u);
        for (int kind : data.m_ContourKinds[c])
            EXPECT_EQ(kind, CCharaterData_Mac::kQuadratic);
    }
    // A cubic capture handed to GetAllContours still gives lines and curves only.
    ASSERT_EQ(data.CollectCharacterShapeInfo(kCubic, 400, false, kUnitSize, 'O', false, false), 3);
    // The array length has to match the count passed to GetAllContours, which the assertion above
    // pins to 3.
    BaseMathFns::CContour contours[3];
    data.GetAllContours(contours, 3, true);
    EXPECT_GT(contours[1].sectionCount, 4);
    for (int s = 0; s < contours[1].sectionCount; ++s)
        EXPECT_EQ(contours[1].sections[s].sectionType, 1);
    // Flipped, the ring lies below the baseline.
    BaseMathFns::CBaseMathPoint min, max;
    contours[1].GetContourBounds(min, max);
    // Font heights from 0 to 700 turn into -700 to 0, about -93.3 to 0 in glyph units.
    EXPECT_NEAR(min.y, -700 * kScale, 0.05);
    EXPECT_NEAR(max.y, 0, 0.05);
}

TEST_F(CharacterData, MetricsAndWidthsAreInGlyphUnits)
{
    CCharaterData_Mac data;
    SizeI reference;
    std::wstring displayName;
    // weight and italic start with values other than the expected ones, so an output that is never
    // written is noticed.
    int weight = 0;
    bool italic = true;
    ASSERT_TRUE(data.SetupCharacter(kQuad, 700, false, 'L', int(kUnitSize), reference, 'A', true, displayName, weight,
                                    italic, true));
    EXPECT_DOUBLE_EQ(data.m_Ascender, 800 * kScale);
    EXPECT_DOUBLE_EQ(data.m_Descender, -200 * kScale);
    EXPECT_DOUBLE_EQ(data.m_FontBoxHeight, 700 * kScale);
    EXPECT_DOUBLE_EQ(data.m_MaxAdvance, 1000 * kScale);
    EXPECT_DOUBLE_EQ(data.m_TotalWidth, 600 * kScale);
    EXPECT_DOUBLE_EQ(data.m_DistanceBeforeGlyph, 100 * kScale);
    EXPECT_EQ(data.GetCharacterTotalWidth(), 80);
    // The integer getter rounds: 100 * 2 / 15 = 13.33 gives 13, while the double member above
    // keeps the fraction.
    EXPECT_EQ(data.DistanceBeforeGlyph(), 13);
    // The reference 'A' is 75 x 150 points.
    EXPECT_EQ(reference, (SizeI{11, 21}));
    EXPECT_EQ(displayName, L"Qor Test Quad Regular");
    EXPECT_EQ(weight, 700);
    EXPECT_FALSE(italic);
    EXPECT_DOUBLE_EQ(data.m_SpaceWidthRatio, 250.0 / 600.0);
    EXPECT_EQ(data.PrepareSpaceCharacterJumpX(0, SizeI{11, 21}), 4);

    // A second set-up keeps the first space ratio, even for another font.
    data.m_SpaceWidthRatio = 0.5;
    // The flag after the reference 'A' is false here and true in the first call; the reference
    // height comes back with a negative sign.
    ASSERT_TRUE(data.SetupCharacter(kCubic, 400, false, 'I', int(kUnitSize), reference, 'A', false, displayName,
                                    weight, italic, true));
    EXPECT_EQ(reference, (SizeI{11, -21}));
    // For the same reference size the jump was 4 with a ratio of 250 / 600; the 5 shows that the
    // stored 0.5 is in use.
    EXPECT_EQ(data.PrepareSpaceCharacterJumpX(0, SizeI{11, 21}), 5);
    bool found = false;
    EXPECT_EQ(data.SetupForSpecialChars(kQuad, 400, false, int(kUnitSize), true, 'A', &found), (SizeI{11, 21}));
    EXPECT_TRUE(found);
    EXPECT_DOUBLE_EQ(data.m_SpaceWidthRatio, 0.5);
}

TEST(CharacterBox, RescaleAndBaselineTable)
{
    // The baseline is more than the scaled ascender when the line does not fill the height. In the
    // second row 1000 * 1.2 = 1200 and the baseline is 800 * 1.2 = 960. In the first row the line
    // is 800 high, and 800 * 0.8 = 640 plus half of the remaining 400 fits the expected 840.
    struct Case {
        double ascender, descender, maxAdvance;
        double rescale;
        int baseline;
    };
    const Case cases[] = {
        {800, -200, 1000, 0.8, 840}, // the widest character decides
        {800, -200, 500, 1.2, 960},  // the line height decides
        {0, 0, 0, 0, 0},             // no font: no factor instead of infinity
        {800, -200, 0, 1.2, 960},    // no advance: the line height alone
    };
    for (const Case& c : cases) {
        // No row expects -1, so a factor that is left unwritten fails the comparison.
        double r = -1;
        EXPECT_EQ(QorSoftware::Lettering::ObjectRescaleAndBaseline(c.ascender, c.descender, c.maxAdvance, r), c.baseline);
        EXPECT_DOUBLE_EQ(r, c.rescale);
    }
    // An object that was never set up with a font has to report zeros, the same as the row without
    // metrics.
    CCharaterData_Mac fresh;
    double r = -1;
    EXPECT_EQ(fresh.GetObjectRescaleAndBaselinePosition(r), 0);
    EXPECT_EQ(r, 0);
}

TEST(CharacterBox, GlyphValuesRoundHalfAwayFromZero)
{
    // The negative half is the telling case: floor(v + 0.5) would turn -2.5 into -2 instead of -3.
    const std::pair<double, int> cases[] = {{-2.5, -3}, {2.5, 3}, {2.49, 2}, {-0.4, 0}, {0, 0}};
    for (auto [v, want] : cases)
        EXPECT_EQ(QorSoftware::Lettering::RoundGlyphValue(v), want) << v;
}

TEST_F(CharacterData, UnknownFontsFail)
{
    CCharaterData_Mac data;
    // Nonzero start values separate outputs that a failure clears from those it leaves alone: the
    // reference size goes to zero, the display name stays.
    SizeI reference{9, 9};
    std::wstring displayName = L"kept";
    int weight = 1;
    bool italic = false;
    EXPECT_FALSE(data.SetupCharacter(L"No Such Font Qor 12345", 400, false, 'A', 2200, reference, 'A', true,
                                     displayName, weight, italic, true));
    EXPECT_EQ(reference, (SizeI{0, 0}));
    EXPECT_EQ(displayName, L"kept");
    bool found = true;
    EXPECT_EQ(data.SetupForSpecialChars(L"No Such Font Qor 12345", 400, false, 2200, true, 'A', &found), (SizeI{}));
    EXPECT_FALSE(found);
    EXPECT_EQ(data.CollectCharacterShapeInfo(L"No Such Font Qor 12345", 400, false, 2200, 'A', true, true, &found), 0);
    EXPECT_FALSE(found);
    double r = -1;
    EXPECT_EQ(data.GetObjectRescaleAndBaselinePosition(r), 0);
    EXPECT_EQ(r, 0);
}

TEST_F(CharacterData, CharactersWithoutOutlineAreLoggedAndGiveNoContour)
{
    std::vector<std::string> messages;
    // The sink holds a reference to the local messages vector, so it must be removed before this
    // test returns.
    QorPlatform::Foundation::SetLogSinkForTesting([&](const std::string& m) { messages.push_back(m); });
    CCharaterData_Mac data;
    EXPECT_EQ(data.CollectCharacterShapeInfo(kQuad, 400, false, kUnitSize, ' ', true, true), 0);
    // This comes before the assertions because a failing ASSERT leaves the function at once and
    // would keep a sink that refers to a dead vector.
    QorPlatform::Foundation::SetLogSinkForTesting(nullptr);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("Can't obtain the shape of  \" \" character (unicode:32)."), std::string::npos)
        << messages[0];
}

TEST_F(CharacterData, WholeCodePointsReachTheFont)
{
    CCharaterData_Mac data;
    EXPECT_EQ(data.CollectCharacterShapeInfo(kQuad, 400, false, kUnitSize, 0x1F600, false, true), 2);
    // 0xF600 is what remains of 0x1F600 after a cut to 16 bits. It has no outline in this font, so
    // a truncated code point could not pass the check above.
    EXPECT_EQ(data.CollectCharacterShapeInfo(kQuad, 400, false, kUnitSize, 0xF600, false, true), 0);
    std::vector<uint8_t> map;
    // The height is the wanted one and goes in; the width is an output.
    SizeI size{0, 70};
    // The map is made from the font selected last. At size 100 the ink is 20 x 70 pixels, so the
    // wanted height of 70 needs no scaling.
    data.CollectCharacterShapeInfo(kQuad, 400, false, 100, 0x1F600, false, true);
    ASSERT_TRUE(data.GetCharacterPixelMapUsingCurrentFont(0x1F600, map, size));
    EXPECT_EQ(size, (SizeI{20, 70}));
    EXPECT_NEAR(data.GetCharacterFilledArea(kQuad, false, 400, 0x1F600), 140000, 1);
}

TEST_F(CharacterData, ThousandsOfContoursAreCaptured)
{
    CCharaterData_Mac data;
    // 2000 outlines plus the opening contour; the count must not be cut off at some fixed
    // capacity.
    ASSERT_EQ(data.CollectCharacterShapeInfo(kQuad, 400, false, kUnitSize, 'W', true, true), 2001);
    std::unique_ptr<BaseMathFns::CContour[]> contours(new BaseMathFns::CContour[2001]);
    data.GetAllContours(contours.get(), 2001, true);
    EXPECT_EQ(contours[2000].sectionCount, 4);
    EXPECT_NEAR(data.GetCharacterFilledArea(kQuad, false, 400, 'W'), 2000 * 16, 1);
}

TEST_F(CharacterData, PixelMapsScaleTheInkBox)
{
    // The bar is 200 x 700 pixels of ink at size 1000.
    CCharaterData_Mac data;
    data.CollectCharacterShapeInfo(kQuad, 400, false, kUnitSize, 'I', false, true);
    struct Case {
        int wanted;
        SizeI size;
        int ones;
        bool evenOnly;
    };
    // Q is the wanted height over the ink height of 700. At 350 the map is 100 x 350 and full. At
    // 1400 it is 400 x 1400, but each ink pixel sets just one entry at doubled coordinates, which
    // leaves 200 * 700 entries set. Heights that give no map still return true, with a size of
    // zero.
    const Case cases[] = {
        {350, {100, 350}, 100 * 350, false}, // Q = 0.5: neighbours share an entry
        {1400, {400, 1400}, 200 * 700, true}, // Q = 2: only even rows and columns
        {0, {0, 0}, 0, false},
        {-5, {0, 0}, 0, false},
        {4000000, {0, 0}, 0, false}, // beyond what a map may hold
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wanted);
        std::vector<uint8_t> map;
        SizeI size{0, c.wanted};
        ASSERT_TRUE(data.GetCharacterPixelMapUsingCurrentFont('I', map, size));
        ASSERT_EQ(size, c.size);
        // The loops below index by row and width, so the map's length has to be confirmed first.
        ASSERT_EQ(map.size(), size_t(c.size.width) * size_t(c.size.height));
        int ones = 0;
        for (int y = 0; y < size.height; ++y)
            for (int x = 0; x < size.width; ++x)
                if (map[size_t(y) * size_t(size.width) + size_t(x)]) {
                    ++ones;
                    if (c.evenOnly) {
                        EXPECT_TRUE(x % 2 == 0 && y % 2 == 0) << x << "," << y;
                    }
                }
        EXPECT_EQ(ones, c.ones);
    }
    // The ring keeps its hole.
    data.CollectCharacterShapeInfo(kQuad, 400, false, kUnitSize, 'O', false, true);
    std::vector<uint8_t> map;
    SizeI size{0, 70};
    ASSERT_TRUE(data.GetCharacterPixelMapUsingCurrentFont('O', map, size));
    EXPECT_EQ(size, (SizeI{50, 70}));
    // Row 35, column 25 is the middle of the 50 x 70 map and lies in the hole; column 0 of the
    // same row is on the ring's left edge.
    EXPECT_EQ(map[size_t(35) * 50 + 25], 0);
    EXPECT_EQ(map[size_t(35) * 50 + 0], 1);
    // No ink: an empty map the height wanted.
    data.CollectCharacterShapeInfo(kQuad, 400, false, kUnitSize, ' ', false, true);
    size = SizeI{0, 20};
    ASSERT_TRUE(data.GetCharacterPixelMapUsingCurrentFont(' ', map, size));
    EXPECT_EQ(size.height, 20);
    // The width is left open, so the loop accepts a map without entries as well as one filled with
    // zeros.
    for (uint8_t v : map)
        EXPECT_EQ(v, 0);
}

TEST_F(CharacterData, FilledAreaTakesHolesOut)
{
    CCharaterData_Mac data;
    struct Case {
        const wchar_t* family;
        uint32_t code;
        double area;
        double tolerance;
    };
    // Areas are in square font units. All rows share one data object, so the unknown font in the
    // last row must give 0 and not the result of an earlier row.
    const Case cases[] = {
        {L"Qor Test Quad", '.', 100, 0},            // a square of side 10
        {L"Qor Test Quad", 'L', 100000, 0},
        {L"Qor Test Quad", 'O', 166666.67, 500},   // flattened curves
        {L"Qor Test Cubic", 'O', 188397, 500},
        {L"Qor Test Quad", ' ', 0, 0},
        {L"No Such Font Qor 12345", 'A', 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(data.GetCharacterFilledArea(c.family, false, 400, c.code), c.area, c.tolerance) << char(c.code);
}

TEST_F(CharacterData, DebugShapesListTheElements)
{
    using QorSoftware::Lettering::OSX::DebugShapesFromFont;
    const auto cubic = DebugShapesFromFont(kCubic, L'O', false);
    // Two contours of four cubics each, and each cubic with its start, two control points and end.
    ASSERT_EQ(cubic.size(), 8u);
    for (const auto& bit : cubic) {
        EXPECT_TRUE(bit.m_IsCurve);
        EXPECT_EQ(bit.m_Points.size(), 4u);
    }
    EXPECT_EQ(cubic[0].m_ContourIndex, 1);
    EXPECT_EQ(cubic[7].m_ContourIndex, 2);
    const auto bar = DebugShapesFromFont(kQuad, L'I', true);
    // The closing line is listed as an element of its own, which makes four lines for the bar.
    ASSERT_EQ(bar.size(), 4u);
    EXPECT_FALSE(bar[0].m_IsCurve);
    EXPECT_EQ(bar[0].m_Points.size(), 2u);
    EXPECT_EQ(bar[3].m_Points[1].x, 100); // closing line back to the start
    EXPECT_TRUE(DebugShapesFromFont(L"No Such Font Qor 12345", L'I', true).empty());
}

} // namespace

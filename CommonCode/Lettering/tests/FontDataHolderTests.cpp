/*
 * Checks how a CFontDataHolder turns a character's contours into pairings of one outline with its
 * direct holes, and what it then measures and cuts from them. Some tests need no font: SetCaptured
 * writes hand-made corners into m_CharData and SetupHierarchy builds the pairings from there. The
 * FontDataHolderFonts tests load glyphs through BasicSetup or SetupCharacterForSatin, and
 * GetSimplified works on the pairings these leave behind. The stage type given to the constructor
 * decides whether crossing or rough contours are kept, refused or rebuilt from a bitmap, so
 * several tests repeat one input over all types. Glyph coordinates have y growing downwards.
 */
#include "Lettering/GlyphonCreation/TTFProcessing/FontDataHolder.h"
#include "Platform/Fonts/tests/TestFonts.h"

#include "ContourBuilders.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace QorSoftware {
namespace {

using BaseMathFns::CBaseMathPoint;
using BaseMathFns::CContour;
using BaseMathFns::CContourPairing;
using BaseMathFns::CContourSection;
using BaseMathFns::MakePolygon;
using QorPlatform::Fonts::Testing::TestFonts;
using Corners = std::vector<CBaseMathPoint>;

const std::wstring kQuad = L"Qor Test Quad";
constexpr int kGlyphSize = 2200;

// The plain corner order is the direction expected of an outline; reversed gives that of a hole.
// Tests mix the two on purpose, since the holder has to correct the direction itself.
Corners Square(double x, double y, double side, bool reversed = false)
{
    Corners c{{x, y}, {x + side, y}, {x + side, y + side}, {x, y + side}};
    if (reversed)
        std::reverse(c.begin(), c.end());
    return c;
}

// A polygon of n corners round a circle: many short straight sections meeting at
// shallow angles, as traced outlines come.
Corners Polygon(double cx, double cy, double r, int n)
{
    Corners c;
    for (int i = 0; i < n; ++i)
        c.push_back({cx + r * std::cos(2 * M_PI * i / n), cy + r * std::sin(2 * M_PI * i / n)});
    return c;
}

// Hands the holder contours as the capture would have taken them: font units with y
// up, so that the capture's scale and flip give back these glyph-unit corners.
void SetCaptured(CFontDataHolder& holder, const std::vector<Corners>& contours)
{
    auto& data = holder.m_CharData;
    // Drops what an earlier capture left, so a holder can be given new contours several times
    // within a test.
    data.m_ContourPoints.clear();
    data.m_ContourKinds.clear();
    for (const Corners& corners : contours) {
        std::vector<CCharaterData_Mac::PointF> points;
        for (const CBaseMathPoint& p : corners)
            points.push_back({float(p.x / data.m_Scale), float(-p.y / data.m_Scale)});
        // The first point is repeated to close the contour, while there is one kind per side: a
        // square becomes five points and four line kinds.
        points.push_back(points.front());
        data.m_ContourPoints.push_back(points);
        data.m_ContourKinds.emplace_back(corners.size(), int(CCharaterData_Mac::kLine));
    }
}

// Both fields are indices into the contour list of the case, so they also say which input contour
// ended up where.
struct Expected {
    int outline;
    std::vector<int> holes;
};

// Each case runs twice: first through GetSectionPairings on bare contours, then through a holder
// given the same corners, and both must agree on the pairings and their order.
TEST(FontDataHolder, HierarchyPairsEachOutlineWithItsDirectHoles)
{
    struct Case {
        const char* name;
        std::vector<Corners> contours;
        std::vector<Expected> pairings;
    };
    // In the last case, 0 stands alone, 1 has the hole 2, and 3 and 4 are islands inside that
    // hole, the latter with its own hole 5. Six contours therefore give four pairings.
    const std::vector<Case> cases = {
        // The hole comes in the outline's direction and is turned round.
        {"ring", {Square(0, 0, 100), Square(30, 30, 40)}, {{0, {1}}}},
        {"two rings",
         {Square(0, 0, 100), Square(200, 0, 100, true), Square(230, 30, 40), Square(30, 30, 40, true)},
         {{0, {3}}, {1, {2}}}},
        // The dot comes from the queue after the ring's hole.
        {"ring with a dot", {Square(40, 40, 20), Square(0, 0, 100), Square(20, 20, 60, true)}, {{1, {2}}, {0, {}}}},
        // The innermost is left to the middle contour, whose child list is shorter.
        {"three nested", {Square(0, 0, 100), Square(10, 10, 80), Square(20, 20, 60)}, {{0, {1}}, {2, {}}}},
        // A lone contour in a hole's direction is an outline all the same.
        {"only a hole", {Square(0, 0, 100, true)}, {{0, {}}}},
        {"side by side and nested",
         {Square(300, 0, 100), Square(0, 0, 200), Square(20, 20, 160, true), Square(40, 40, 50),
          Square(110, 40, 50), Square(120, 50, 20, true)},
         {{0, {}}, {1, {2}}, {3, {}}, {4, {5}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<CContour> contours;
        for (const Corners& corners : c.contours)
            contours.push_back(MakePolygon(corners));
        // One record per contour is enough, because a pairing uses up at least its outline. The
        // returned count tells how many records are filled.
        std::vector<FontHelperStructures::SectionPairings> records(contours.size());
        ASSERT_EQ(CFontDataHolder::GetSectionPairings(contours.data(), int(contours.size()), records.data()),
                  int(c.pairings.size()));
        for (size_t k = 0; k < c.pairings.size(); ++k) {
            EXPECT_EQ(records[k].m_OutlineIndex, c.pairings[k].outline) << k;
            EXPECT_EQ(std::vector<int>(records[k].m_HoleIndexes.data,
                                       records[k].m_HoleIndexes.data + records[k].m_HoleIndexes.GetCount()),
                      c.pairings[k].holes)
                << k;
        }

        // The same contours through the holder: copies, turned the right way round.
        CFontDataHolder holder('A', CFontDataHolder::Stage2KeepOutline);
        // The corners are the same, but this time they pass through the capture format and are
        // scaled and flipped back.
        SetCaptured(holder, c.contours);
        ASSERT_TRUE(holder.SetupHierarchy());
        EXPECT_FALSE(holder.m_ContoursFromBitmap);
        ASSERT_EQ(holder.m_NumPairings, int(c.pairings.size()));
        for (int k = 0; k < holder.m_NumPairings; ++k) {
            CContourPairing* pairing = holder.GetContourPairing(k);
            ASSERT_EQ(pairing->holeCount, int(c.pairings[size_t(k)].holes.size()));
            EXPECT_EQ(pairing->GetParent().glyphContourIndex, c.pairings[size_t(k)].outline);
            // Whatever direction the input had, outlines end up clockwise and holes the other way,
            // as the "only a hole" case shows for a lone reversed square.
            EXPECT_TRUE(pairing->GetParent().IsDirectionClockwise());
            EXPECT_TRUE(pairing->GetParent().isOutline);
            // Compared with the contour as given, even where the holder turned it round, so
            // turning must change neither the shape nor the area reported.
            EXPECT_NEAR(pairing->GetParent().GetArea(), contours[size_t(c.pairings[size_t(k)].outline)].GetArea(),
                        1e-9);
            for (int h = 0; h < pairing->holeCount; ++h) {
                EXPECT_EQ(pairing->GetChild(h).glyphContourIndex, c.pairings[size_t(k)].holes[size_t(h)]);
                EXPECT_FALSE(pairing->GetChild(h).IsDirectionClockwise());
                EXPECT_FALSE(pairing->GetChild(h).isOutline);
            }
        }
    }
}

// Tests the steps behind the hierarchy on plain lists, where row i holds the indices of the
// contours lying inside contour i.
TEST(FontDataHolder, ChildListOperations)
{
    using IntArray = CFontDataHolder::IntArray;
    auto lists = [](const std::vector<std::vector<int>>& rows) {
        std::vector<IntArray> out(rows.size());
        for (size_t i = 0; i < rows.size(); ++i)
            for (int v : rows[i])
                out[i].Add(v);
        return out;
    };
    auto rows = [](const std::vector<IntArray>& in) {
        std::vector<std::vector<int>> out;
        for (const IntArray& a : in)
            out.emplace_back(a.data, a.data + a.GetCount());
        return out;
    };

    std::vector<IntArray> children = lists({{3, 1, 3, 2}, {}});
    // The value 3 stands at positions 0 and 2, and the first one is reported.
    EXPECT_EQ(CFontDataHolder::IsInChildList(children.data(), 0, 3), 0);
    EXPECT_EQ(CFontDataHolder::IsInChildList(children.data(), 0, 2), 3);
    // A value not in the list and a search in an empty list both give -1.
    EXPECT_EQ(CFontDataHolder::IsInChildList(children.data(), 0, 7), -1);
    EXPECT_EQ(CFontDataHolder::IsInChildList(children.data(), 1, 3), -1);
    // Removes every occurrence: 3, 1, 3, 2 becomes 1, 2.
    CFontDataHolder::RemoveFromChildList(&children[0], 3);
    EXPECT_EQ(rows(children)[0], (std::vector<int>{1, 2}));

    // Two enclosers of equal recorded length: the lower index keeps it. The lengths
    // are those before any removal.
    children = lists({{2}, {2}, {}});
    CFontDataHolder::FilterToDirectDescendants(children.data(), 3);
    EXPECT_EQ(rows(children), (std::vector<std::vector<int>>{{2}, {}, {}}));
    children = lists({{1, 2, 3}, {2, 3}, {3}, {}});
    // Contour 3 is listed by 0, 1 and 2, whose lists have lengths 3, 2 and 1; the shortest belongs
    // to its direct encloser 2, which keeps it. In the same way 2 stays with 1, and 1 with 0.
    CFontDataHolder::FilterToDirectDescendants(children.data(), 4);
    EXPECT_EQ(rows(children), (std::vector<std::vector<int>>{{1}, {2}, {3}, {}}));

    std::vector<IntArray> parents(4);
    // Turns the relation round: row i now holds the contours that directly enclose contour i, and
    // an empty row marks an outermost one.
    CFontDataHolder::GetParentsFromChildren(parents.data(), children.data(), 4);
    EXPECT_EQ(rows(parents), (std::vector<std::vector<int>>{{}, {0}, {1}, {2}}));
    // Four deep: the outline with its hole, then the island with its own hole.
    std::vector<FontHelperStructures::SectionPairings> out(4);
    ASSERT_EQ(CFontDataHolder::GetOutlinePairings(out.data(), parents.data(), children.data(), 4), 2);
    EXPECT_EQ(out[0].m_OutlineIndex, 0);
    EXPECT_EQ(out[1].m_OutlineIndex, 2);
    EXPECT_EQ(out[1].m_HoleIndexes.GetCount(), 1);
    EXPECT_EQ(out[1].m_HoleIndexes.data[0], 3);
    // Every contour inside another: no outline.
    children = lists({{1}, {0}});
    parents = lists({{1}, {0}});
    // The return value has to be checked first: out still holds the records of the call before,
    // and 0 says that none of them counts.
    EXPECT_EQ(CFontDataHolder::GetOutlinePairings(out.data(), parents.data(), children.data(), 2), 0);
}

TEST(FontDataHolder, CrossingPairsAreNoChildrenWhenTested)
{
    // A point poking out of the square: four of its five corners vote it inside.
    std::vector<CContour> contours = {MakePolygon(Square(0, 0, 100)), MakePolygon(Square(10, 10, 20)),
                                      MakePolygon({{10, 50}, {60, 50}, {110, 55}, {60, 60}, {10, 60}})};
    // GetAllChildren wants a polygon for each contour beside the contour itself, at the same
    // index.
    std::vector<BaseMathFns::CBaseMathPolygon> polygons(3);
    for (int i = 0; i < 3; ++i)
        contours[size_t(i)].CreatePolygonFromContour(polygons[size_t(i)], 1.0, 0, 0, false);
    // With true the corner vote alone decides and the poking shape, contour 2, is listed. With
    // false the outlines are also tested against each other, and since it crosses the square's
    // edge at x = 100 it is dropped.
    for (bool assume : {true, false}) {
        std::vector<CFontDataHolder::IntArray> children(3);
        CFontDataHolder::GetAllChildren(contours.data(), polygons.data(), 3, children.data(), assume);
        std::vector<int> inside(children[0].data, children[0].data + children[0].GetCount());
        EXPECT_EQ(inside, (assume ? std::vector<int>{1, 2} : std::vector<int>{1})) << assume;
        EXPECT_EQ(children[1].GetCount(), 0);
        EXPECT_EQ(children[2].GetCount(), 0);
    }
}

TEST(FontDataHolder, ContourChecks)
{
    // The sides from (0, 0) to (20, 20) and from (20, 0) to (0, 20) cross at (10, 10), which makes
    // one contour that crosses itself.
    const CContour bowTie = MakePolygon({{0, 0}, {20, 20}, {20, 0}, {0, 20}});
    const CContour a = MakePolygon(Square(0, 0, 20));
    const CContour b = MakePolygon(Square(10, 10, 20));
    const CContour apart = MakePolygon(Square(100, 100, 20));
    struct Case {
        const char* name;
        std::vector<CContour> contours;
        bool loops, crossings, stop;
        int problems;
    };
    // Problems are counted per contour and per pair, not per crossing point: the squares a and b
    // meet at (20, 10) and (10, 20) but count once. The bow tie's own loop and the three pairs
    // among three contours make 4.
    const std::vector<Case> cases = {
        {"none", {}, true, true, false, 0},
        {"apart", {a, apart}, true, true, false, 0},
        {"crossing pair", {a, b}, true, true, false, 1},
        {"crossings not asked", {a, b}, true, false, false, 0},
        {"bow tie", {bowTie}, true, true, false, 1},
        {"loops not asked", {bowTie}, false, true, false, 0},
        {"all counted", {bowTie, a, b}, true, true, false, 4},
        {"first only", {bowTie, a, b}, true, true, true, 1},
    };
    // Taken by value so that the check works on a copy of the list and not on the const table.
    for (Case c : cases)
        EXPECT_EQ(CFontDataHolder::CheckValidityOfContours(c.contours.data(), int(c.contours.size()), c.loops,
                                                           c.crossings, c.stop),
                  c.problems)
            << c.name;

    // The limit itself is not enough: 4 * 4 = 16 is refused and 4.001 * 4 = 16.004 passes.
    CContour exactly = MakePolygon(Square(0, 0, 4));
    CContour above = MakePolygon({{0, 0}, {4.001, 0}, {4.001, 4}, {0, 4}});
    EXPECT_FALSE(CFontDataHolder::IsContourAreaValid(&exactly));
    EXPECT_TRUE(CFontDataHolder::IsContourAreaValid(&above));

    // Small contours are dropped before the hierarchy; alone they fail it.
    CFontDataHolder holder('A', CFontDataHolder::Stage2RepairCrossingsOrRough);
    SetCaptured(holder, {Square(0, 0, 4)});
    EXPECT_FALSE(holder.SetupHierarchy());
    EXPECT_EQ(holder.m_NumPairings, 0);
    // The small square comes first and is dropped, and the large one is expected with index 0, not
    // 1. The indices therefore count the contours that were kept.
    SetCaptured(holder, {Square(200, 0, 4), Square(0, 0, 100)});
    ASSERT_TRUE(holder.SetupHierarchy());
    ASSERT_EQ(holder.m_NumPairings, 1);
    EXPECT_EQ(holder.GetContourPairing(0)->holeCount, 0);
    EXPECT_EQ(holder.GetContourPairing(0)->GetParent().glyphContourIndex, 0);
    holder.m_CharData.m_ContourPoints.clear();
    holder.m_CharData.m_ContourKinds.clear();
    // An empty capture fails as well, and it clears the pairing left by the successful call above.
    EXPECT_FALSE(holder.SetupHierarchy());
    EXPECT_EQ(holder.m_NumPairings, 0);
}

// Runs one crossing and one rough input through each stage type. No font is loaded, so the types
// that try a repair can be told from those that refuse by the bitmap flag alone.
TEST(FontDataHolder, StageTypeDecidesOverCrossingAndRoughContours)
{
    using S = CFontDataHolder::Stage2Type;
    // The squares share the area from 30 to 60 on both axes, so their outlines cross.
    const std::vector<Corners> crossing = {Square(0, 0, 60), Square(30, 30, 60)};
    // Thirty sides of about 16.7 units that turn by 12 degrees at each corner, with no crossing.
    const std::vector<Corners> rough = {Polygon(100, 100, 80, 30)};
    struct Case {
        S type;
        // Without a font to rasterise, every repair fails.
        bool crossingOk, roughOk;
    };
    // Two types accept the rough shape because they look at crossings alone; the crossing squares
    // pass with none.
    const std::vector<Case> cases = {{S::Stage2KeepOutline, false, true},
                                     {S::Stage2RepairCrossings, false, true},
                                     {S::Stage2RejectRough, false, false},
                                     {S::Stage2RepairCrossingsOrRough, false, false},
                                     {S::Stage2FromBitmap, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.type));
        CFontDataHolder holder('A', c.type);
        SetCaptured(holder, crossing);
        EXPECT_FALSE(holder.SetupHierarchy());
        EXPECT_EQ(holder.m_NumPairings, 0);
        // The flag records that the bitmap way was taken, not that it worked: it is set here
        // although SetupHierarchy has just failed.
        EXPECT_EQ(holder.m_ContoursFromBitmap, c.type != S::Stage2KeepOutline && c.type != S::Stage2RejectRough);
        // A second holder keeps the flag and pairings of the crossing input out of this check.
        CFontDataHolder roughHolder('A', c.type);
        SetCaptured(roughHolder, rough);
        EXPECT_EQ(roughHolder.SetupHierarchy(), c.roughOk);
    }
}

class FontDataHolderFonts : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(TestFonts().ok); }
};

// Checks that each section's stored box encloses its control points, with sectionRect ordered as
// least x, least y, greatest x, greatest y. The crossing tests compare such boxes first, so a
// stale box could hide a crossing.
void ExpectSectionBoxesComputed(const CFontDataHolder& holder)
{
    for (int k = 0; k < holder.m_NumPairings; ++k) {
        const CContourPairing& pairing = *holder.GetContourPairing(k);
        for (int c = 0; c < pairing.GetContourCount(); ++c) {
            // The count includes the outline at index 0, so the outline and all holes are walked.
            const CContour& contour = pairing.contours[size_t(c)];
            for (int s = 0; s < contour.sectionCount; ++s) {
                const CContourSection& section = contour.sections[s];
                ASSERT_NE(section.sectionType, CContourSection::kNone);
                // A line uses two control points; for the other types all three are checked, so
                // the box must also take in the point off the curve.
                const int used = section.sectionType == CContourSection::kLine ? 2 : 3;
                for (int i = 0; i < used; ++i) {
                    EXPECT_GE(section.controlPoints[i].x, section.sectionRect[0]);
                    EXPECT_GE(section.controlPoints[i].y, section.sectionRect[1]);
                    EXPECT_LE(section.controlPoints[i].x, section.sectionRect[2]);
                    EXPECT_LE(section.controlPoints[i].y, section.sectionRect[3]);
                }
            }
        }
    }
}

TEST_F(FontDataHolderFonts, FromBitmapRebuildsCleanContoursInTheirBox)
{
    struct Case {
        uint32_t code;
        int pairings;
        int holes;
    };
    for (const Case& c : {Case{'O', 1, 1}, Case{'I', 1, 0}, Case{'L', 1, 0}}) {
        SCOPED_TRACE(char(c.code));
        // The kept outline of the same glyph is the yardstick for the bounds and area of the
        // rebuilt one.
        CFontDataHolder outline('A', CFontDataHolder::Stage2KeepOutline);
        ASSERT_TRUE(outline.BasicSetup(kQuad.c_str(), 400, false, c.code, kGlyphSize, true));
        CBaseMathPoint min, max;
        outline.GetCharacterBounds(min, max);

        CFontDataHolder rebuilt('A', CFontDataHolder::Stage2FromBitmap);
        ASSERT_TRUE(rebuilt.BasicSetup(kQuad.c_str(), 400, false, c.code, kGlyphSize, true));
        EXPECT_TRUE(rebuilt.m_ContoursFromBitmap);
        ASSERT_EQ(rebuilt.m_NumPairings, c.pairings);
        const CContourPairing& pairing = *rebuilt.GetContourPairing(0);
        ASSERT_EQ(pairing.holeCount, c.holes);
        EXPECT_TRUE(pairing.contours[0].IsDirectionClockwise());
        // Holes follow the outline in the contour array, hence the index h + 1.
        for (int h = 0; h < c.holes; ++h)
            EXPECT_FALSE(pairing.contours[size_t(h) + 1].IsDirectionClockwise());
        // Placed by its left and bottom edges; the pixel map keeps the box within a pixel or two.
        CBaseMathPoint rmin, rmax;
        rebuilt.GetCharacterBounds(rmin, rmax);
        // The left edge and the bottom edge, which is the greatest y, must match almost exactly
        // because the rebuilt shape is placed by them. The right and top edges take up the pixel
        // rounding and get a tolerance of 3.
        EXPECT_NEAR(rmin.x, min.x, 1e-6);
        EXPECT_NEAR(rmax.y, max.y, 1e-6);
        EXPECT_NEAR(rmax.x, max.x, 3);
        EXPECT_NEAR(rmin.y, min.y, 3);
        // Tracing pixels may change the area by up to five percent.
        EXPECT_NEAR(pairing.GetArea(), outline.GetContourPairing(0)->GetArea(), 0.05 * pairing.GetArea());
        ExpectSectionBoxesComputed(rebuilt);
        // Rebuilt contours are clean, so the crossing tests with box pre-tests find nothing.
        std::vector<CContour> contours(pairing.contours.get(), pairing.contours.get() + pairing.GetContourCount());
        EXPECT_EQ(CFontDataHolder::CheckValidityOfContours(contours.data(), int(contours.size()), true, true, false),
                  0);
    }
}

// The crossing glyph is first run through each type, and then a rough contour is swapped in under
// a loaded font to show where the repair takes its shape from.
TEST_F(FontDataHolderFonts, CrossingGlyphIsRejectedOrRebuiltByStageType)
{
    using S = CFontDataHolder::Stage2Type;
    for (S type : {S::Stage2KeepOutline, S::Stage2RepairCrossings, S::Stage2RejectRough,
                   S::Stage2RepairCrossingsOrRough, S::Stage2FromBitmap}) {
        SCOPED_TRACE(int(type));
        CFontDataHolder holder('A', type);
        // Three of the five types answer a crossing with a rebuild; the other two leave the holder
        // without pairings.
        const bool repaired = type != S::Stage2KeepOutline && type != S::Stage2RejectRough;
        EXPECT_EQ(holder.BasicSetup(kQuad.c_str(), 400, false, 'X', kGlyphSize, true), repaired);
        EXPECT_EQ(holder.m_ContoursFromBitmap, repaired);
        EXPECT_EQ(holder.m_NumPairings, repaired ? 1 : 0);
        if (repaired) {
            EXPECT_GT(holder.GetContourPairing(0)->GetArea(), 1000);
            ExpectSectionBoxesComputed(holder);
        }
    }

    // A rough glyph is rebuilt from the character's bitmap (here the ring's).
    for (S type : {S::Stage2RejectRough, S::Stage2RepairCrossingsOrRough}) {
        CFontDataHolder holder('A', type);
        // The last argument is false here, and the test calls SetupHierarchy itself after swapping
        // the contours. The font and character stay loaded, so the repair has something to
        // rasterise.
        ASSERT_TRUE(holder.BasicSetup(kQuad.c_str(), 400, false, 'O', kGlyphSize, false));
        SetCaptured(holder, {Polygon(100, 100, 80, 30)});
        EXPECT_EQ(holder.SetupHierarchy(), type == S::Stage2RepairCrossingsOrRough);
        if (type == S::Stage2RepairCrossingsOrRough) {
            EXPECT_TRUE(holder.m_ContoursFromBitmap);
            ASSERT_EQ(holder.m_NumPairings, 1);
            // The polygon put in has no hole, so a hole in the result shows that the shape came
            // from the bitmap of the loaded character.
            EXPECT_EQ(holder.GetContourPairing(0)->holeCount, 1);
        }
    }
}

TEST_F(FontDataHolderFonts, SetupCharacterForSatinMeasuresEveryPairing)
{
    for (uint32_t code : {uint32_t('O'), uint32_t('L')}) {
        SCOPED_TRACE(char(code));
        CFontDataHolder holder('A', CFontDataHolder::Stage2RepairCrossingsOrRough);
        ASSERT_TRUE(holder.SetupCharacterForSatin(kQuad.c_str(), 700, true, code, kGlyphSize));
        // The holder was made with 'A' as its reference character; the code of the character to
        // sew is a separate value set by this call.
        EXPECT_EQ(holder.m_CharCode, code);
        EXPECT_EQ(holder.m_CommonData.m_CharCode, code);
        EXPECT_FALSE(holder.m_CommonData.m_FontName.empty());
        EXPECT_EQ(holder.m_CommonData.m_Weight, 700);
        EXPECT_TRUE(holder.m_CommonData.m_Italic);
        // The reference character is the 75 x 150 unit box.
        EXPECT_NEAR(holder.m_RefCharSize.width, 75 * kGlyphSize / 1000.0 * 2 / 15, 1.5);
        // With kGlyphSize 2200 the factor is 2.2 * 2 / 15, so the box of 75 x 150 font units comes
        // to 22 x 44.
        EXPECT_NEAR(holder.m_RefCharSize.height, 150 * kGlyphSize / 1000.0 * 2 / 15, 1.5);
        ASSERT_EQ(holder.m_NumPairings, 1);
        const CContourPairing& pairing = *holder.GetContourPairing(0);
        // The tag is the address of the holder's own data, so it is valid just as long as that
        // holder is.
        EXPECT_EQ(pairing.ownerTag, &holder.m_CommonData);
        EXPECT_GT(pairing.skeleton.pointCount, 0);
        // The strokes are 100 font units wide.
        EXPECT_NEAR(pairing.medianWidth, 100 * kGlyphSize / 1000.0 * 2 / 15, 6);
    }

    // The space has no outline: only the reference size is taken.
    CFontDataHolder space('A', CFontDataHolder::Stage2RepairCrossingsOrRough);
    // This call returns nothing to check, so success is read from the character code and the
    // reference size.
    space.SetupForSpecialChars(kQuad.c_str(), 400, false, ' ', kGlyphSize);
    EXPECT_EQ(space.m_CharCode, uint32_t(' '));
    EXPECT_NEAR(space.m_RefCharSize.height, 150 * kGlyphSize / 1000.0 * 2 / 15, 1.5);
    EXPECT_EQ(space.m_NumPairings, 0);

    struct Bad {
        const wchar_t* font;
        uint32_t code;
    };
    // A dot of area under 16, two thousand specks, an empty glyph, no such font.
    for (const Bad& bad : {Bad{kQuad.c_str(), '.'}, Bad{kQuad.c_str(), 'W'}, Bad{kQuad.c_str(), ' '},
                           Bad{L"No Such Font Anywhere", 'O'}}) {
        CFontDataHolder holder('A', CFontDataHolder::Stage2RepairCrossingsOrRough);
        EXPECT_FALSE(holder.SetupCharacterForSatin(bad.font, 400, false, bad.code, kGlyphSize)) << bad.code;
        // A failed setup must leave neither pairings nor pieces behind.
        EXPECT_EQ(holder.m_NumPairings, 0);
        EXPECT_EQ(holder.GetNumberSimplifiedPairings(), 0);
    }
}

TEST_F(FontDataHolderFonts, SimplifiedPiecesOfEveryPairing)
{
    CFontDataHolder none('A', CFontDataHolder::Stage2RepairCrossingsOrRough);
    // Cleaning up a holder that was never simplified has to be harmless.
    none.CleanupSimplifiedPairs();
    EXPECT_EQ(none.GetNumberSimplifiedPairings(), 0);

    CFontDataHolder holder('A', CFontDataHolder::Stage2RepairCrossingsOrRough);
    ASSERT_TRUE(holder.SetupCharacterForSatin(kQuad.c_str(), 400, false, 'L', kGlyphSize));
    // Not simplified yet: no pieces counted.
    EXPECT_EQ(holder.GetNumberSimplifiedPairings(), 0);
    holder.GetSimplified();
    // There is one array of pieces for each pairing, and this glyph has a single pairing.
    ASSERT_EQ(holder.m_NumSimplifiedArrays, 1);
    const int n = holder.GetNumberSimplifiedPairings();
    EXPECT_GE(n, 2);
    double area = 0;
    for (int i = 0; i < n; ++i) {
        const CContourPairing& piece = holder.m_SimplifiedPairings[0][size_t(i)];
        // Each piece points back to the pairing it was cut from, so the pieces must not be used
        // once that pairing is replaced.
        EXPECT_EQ(piece.rootPairing, holder.GetContourPairing(0));
        EXPECT_GT(piece.skeleton.pointCount, 0) << i;
        area += piece.GetArea();
    }
    // The areas of the pieces add up to that of the whole within one percent, so the cuts lose
    // nothing and the pieces do not overlap to any extent.
    EXPECT_NEAR(area, holder.GetContourPairing(0)->GetArea(), 0.01 * area);

    // A depth limit of 1 lets nothing be cut.
    holder.m_CommonData.m_MaxSimplifyDepth = 1;
    // Simplifying again replaces the earlier pieces: the total drops to 1 and is not added to the
    // old count.
    holder.GetSimplified();
    EXPECT_EQ(holder.GetNumberSimplifiedPairings(), 1);

    // The pieces go with the pairings they were cut from.
    ASSERT_TRUE(holder.SetupHierarchy());
    EXPECT_EQ(holder.m_NumSimplifiedArrays, 0);
    EXPECT_EQ(holder.GetNumberSimplifiedPairings(), 0);
    // Pieces are made once more so that CleanupAll has both pairings and pieces to remove.
    holder.GetSimplified();
    holder.CleanupAll();
    EXPECT_EQ(holder.m_NumPairings, 0);
    EXPECT_EQ(holder.m_NumSimplifiedArrays, 0);
    EXPECT_EQ(holder.GetNumberSimplifiedPairings(), 0);
    CBaseMathPoint min{-1, -2}, max{3, 4};
    // Without pairings the bounds are not written, so a caller keeps whatever was in min and max.
    holder.GetCharacterBounds(min, max);
    EXPECT_EQ(min.x, -1);
    EXPECT_EQ(max.y, 4);
}

TEST_F(FontDataHolderFonts, StrokeThicknessIsOutlineLengthOverArea)
{
    // The bar of 200 x 700 units at 1,000 points.
    const double scale = 2.0 / 15;
    // The outline is 1800 * 2 / 15 = 240 long and the area is 140000 * 4 / 225, about 2488.9.
    // Their ratio of 0.0964, divided by 7.5 and multiplied by 45, gives an expected value near
    // 0.579.
    const double length = 2 * (200 + 700) * scale;
    const double area = 200 * 700 * scale * scale;
    EXPECT_NEAR(CFontDataHolder::CheckStrokeThickness(kQuad, false, 400, 'I', 'I', false),
                length / area / 7.5 * 45, 1e-3);
    // An empty glyph and an unknown font both give 0, so a caller cannot tell the two apart by the
    // result.
    EXPECT_EQ(CFontDataHolder::CheckStrokeThickness(kQuad, false, 400, ' ', ' ', false), 0);
    EXPECT_EQ(CFontDataHolder::CheckStrokeThickness(L"No Such Font Anywhere", false, 400, 'I', 'I', false), 0);
    // Crossing bars are measured on their rebuilt outline.
    const double cross = CFontDataHolder::CheckStrokeThickness(kQuad, false, 400, 'X', 'X', false);
    EXPECT_GT(cross, 0);
    EXPECT_LT(cross, 3);
    // Specks too small to keep: filled area but no outline, not a number, never too thick.
    const double specks = CFontDataHolder::CheckStrokeThickness(kQuad, false, 400, 'W', 'W', false);
    EXPECT_TRUE(std::isnan(specks));
    // Comparisons with a value that is not a number are false, so a limit tested with "greater
    // than" lets this glyph through.
    EXPECT_FALSE(specks > 3);
}

// Pins the starting values that other code may count on, so a changed default shows up here first.
TEST(FontDataHolder, HolderDefaults)
{
    CFontDataHolder holder(65, CFontDataHolder::Stage2RepairCrossingsOrRough);
    EXPECT_EQ(holder.m_RefChar, 65u);
    // Compared as a plain number, which fixes the numeric value of Stage2RepairCrossingsOrRough
    // and not just its name.
    EXPECT_EQ(holder.m_Stage2Type, 3);
    EXPECT_TRUE(holder.m_FlipY);
    EXPECT_EQ(holder.GetNumberSimplifiedPairings(), 0);
    const CFontCommonData& data = holder.m_CommonData;
    EXPECT_EQ(data.m_Thread.serialNumber, Qh4::MakeSoldierBlue().serialNumber);
    EXPECT_EQ(data.m_Weight, 400);
    EXPECT_EQ(data.m_SatinLineDensity, 4);
    EXPECT_EQ(data.m_SatinDensity.mode, ShapeListObjects::Properties::FillDensityData2::SingleDensity);
    EXPECT_EQ(data.m_SatinDensity.baseDensity, 5);
    EXPECT_EQ(data.m_Size, 50);
    EXPECT_EQ(data.m_Rescale, 1.5);
    EXPECT_EQ(data.m_MaxSimplifyDepth, 10);
    EXPECT_TRUE(data.m_JoinShortSections);
    // The list is reached through the class and shared by all holders, so this check also needs
    // that nothing run earlier in the same process has left an entry in it.
    EXPECT_EQ(CFontDataHolder::m_ShapeList.size(), 0u);
}

// Covers two small helpers that have no other test here: the search for a later equal value in an
// integer array, and the character test, which must say true for each code listed.
TEST(FontDataHolder, LastOccurrenceAndNonScriptableCharacters)
{
    BaseMathFns::CIntArrayEx values;
    for (int v : {3, 1, 3, 2})
        values.Add(v);
    // In 3, 1, 3, 2 the first 3 is not the last one, as another follows at index 2. The indices -1
    // and 4 lie outside the array and give false.
    const std::vector<std::pair<int, bool>> last = {{-1, false}, {0, false}, {1, true}, {2, true}, {3, true},
                                                    {4, false}};
    for (const auto& [index, expected] : last)
        EXPECT_EQ(values.IsLastOccurence(index), expected) << index;

    // Punctuation by range, capitals by case; every other single character lower-cases
    // to itself.
    for (unsigned int ch : {0x21u, 0x3Fu, 0x30u, 0x41u, 0x5Au, 0x40u, 0x61u, 0x7Au, 0x7Eu, 0xE9u, 0xC9u, 0x4E2Du, 0x1F600u})
        EXPECT_TRUE(CFontDataHolder::IsNonScriptableChar(ch)) << ch;
}

} // namespace
} // namespace QorSoftware

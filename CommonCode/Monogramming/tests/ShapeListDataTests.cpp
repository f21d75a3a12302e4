// Monogram letters: glyphs loaded, scaled and recoloured, their points walked and
// written back, stitched with and without a border, the replacement question mark and
// the two outline preparations of the border.
#include "CanFileManager/DesignObjects1.h"
#include "CanFileManager/DesignObjectsArea.h"
#include "CanFileManager/ShapeListHelpers.h"
#include "CanFileManager/ShapeListIO.h"
#include "Monogramming/Transforms/ShapeListData.h"
#include "Monogramming/tests/MonogramFonts.h"
#include "Qh4/Emb/SubDesignQueries.h"

#include <gtest/gtest.h>

using namespace MonoTransforms;
using namespace MonoTransforms::PointSrcs;
using namespace MonogramFonts;

namespace {

// A list for which the helper finds no rectangle gives a default RectI, so the comparisons need no
// separate case for it.
RectI Bounds(const CShapeList& list)
{
    const auto r = ShapeListObjects::Helpers::GetBoundingRect(list);
    return r ? *r : RectI{};
}

// Uses the altering walk merely to copy each point. The points stay as they are, but the walk
// needs a list that is not const.
std::vector<PointI> PointsOf(CShapeList& list)
{
    std::vector<PointI> out;
    list.AlterPoints([&](PointI& p) { out.push_back(p); }, true);
    return out;
}

// Collects the serial number of each colour change in list order and skips the other objects, so
// the result shows both which threads are used and where.
std::vector<std::string> ColourCodes(const CShapeList& list)
{
    std::vector<std::string> codes;
    for (const auto& e : list.entries())
        if (auto* c = dynamic_cast<const ShapeListObjects::SColourStitch*>(e->object.get()))
            codes.push_back(c->GetEmbThread().serialNumber);
    return codes;
}

} // namespace

// The scale comes from glyph A and not from the letter itself. At height 100, A grows from 50 to
// 500 units, a factor of 10, so B becomes 1000 tall and 600 wide. The width factor counts in
// tenths: 20 doubles the width to 1200 and leaves the height alone.
TEST(ShapeListData, LetterIsScaledSoThatTheReferenceGlyphHasTheLetterHeight)
{
    // A is 50 units tall and B 100: at 10 mm (500 working units) A's scale applies to B.
    const auto font = OpenFont(FontBytes({{'A', BoxGlyph(0, -50, 40, 0)}, {'B', BoxGlyph(0, -100, 60, 0)}}));
    struct Case {
        int height, width;
        RectI expected;
    } cases[] = {
        {100, 10, {0, -1000, 600, 0}},
        {100, 20, {0, -1000, 1200, 0}},
        {50, 10, {0, -500, 300, 0}},
    };
    for (const Case& c : cases) {
        CShapeListData letter;
        ASSERT_TRUE(letter.SetupChar(font, L'B', c.height, c.width, nullptr));
        EXPECT_EQ(Bounds(letter.m_shapeLists[0]), c.expected) << c.height << " " << c.width;
        EXPECT_FALSE(letter.IsEmpty());
        // 50 working units make a millimetre, which agrees with 500 units for 10 mm.
        EXPECT_EQ(letter.GetPixToMM(), 50.0);
    }
}

// The first font has no A and the second has an A of zero height, from which no factor can be
// formed. In both cases B keeps its font units and loading still succeeds.
TEST(ShapeListData, FontWithoutReferenceOrWithFlatReferenceLeavesTheLetterUnscaled)
{
    for (const auto& glyphs : {std::map<uint32_t, Glyph>{{'B', BoxGlyph(0, -100, 60, 0)}},
                               std::map<uint32_t, Glyph>{{'A', BoxGlyph(0, 0, 60, 0)}, {'B', BoxGlyph(0, -100, 60, 0)}}}) {
        CShapeListData letter;
        ASSERT_TRUE(letter.SetupChar(OpenFont(FontBytes(glyphs)), L'B', 100, 10, nullptr));
        EXPECT_EQ(Bounds(letter.m_shapeLists[0]), (RectI{0, -100, 60, 0}));
    }
}

// The offset of 10 is in font units: the glyph from -50 to 0 moves to -60 to -10, and the factor
// of 10 then gives -600 to -100. Scaling first would give -510 to -10.
TEST(ShapeListData, VerticalOffsetMovesTheGlyphUpBeforeScaling)
{
    const auto font = OpenFont(FontBytes({{'A', BoxGlyph(0, -50, 40, 0)}}, 10));
    CShapeListData letter;
    ASSERT_TRUE(letter.SetupChar(font, L'A', 100, 10, nullptr));
    EXPECT_EQ(Bounds(letter.m_shapeLists[0]), (RectI{0, -600, 400, -100}));
}

// A character missing from the font is no failure: SetupChar returns true and the letter holds a
// colour change followed by an area.
TEST(ShapeListData, MissingGlyphBecomesTheQuestionMarkAtTheLetterHeight)
{
    const auto font = OpenFont(FontBytes({{'A', BoxGlyph(0, -50, 40, 0)}}));
    CShapeListData letter;
    ASSERT_TRUE(letter.SetupChar(font, L'Z', 100, 10, nullptr));
    const CShapeList& list = letter.m_shapeLists[0];
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list.entries().front()->object->ObjectName(), ShapeListObjects::ObjectTypes::ColourStitch);
    EXPECT_EQ(list.entries().back()->object->ObjectName(), ShapeListObjects::ObjectTypes::Area);
    const RectI r = Bounds(list);
    // The replacement is 340 units tall as stored, so 500 is reached only if it is scaled to the
    // letter height as well.
    EXPECT_EQ(r.bottom - r.top, 500);
    EXPECT_FALSE(letter.m_shapeLists[1].empty()); // every list holds the replacement
}

TEST(ShapeListData, ReplacementCharacterIsAQuestionMarkInTheDefaultThread)
{
    const auto list = ShapeListObjects::LoadFromBase64(replaceCharsVOD_base64);
    ASSERT_TRUE(list);
    ASSERT_EQ(list->size(), 2u);
    auto* change = dynamic_cast<const ShapeListObjects::SColourStitch*>(list->entries().front()->object.get());
    ASSERT_TRUE(change);
    EXPECT_TRUE(QorSoftware::Qh4::Equal_Simple(change->GetEmbThread(), QorSoftware::Qh4::MakeSoldierBlue(), true));
    EXPECT_TRUE(dynamic_cast<const ShapeListObjects::SArea*>(list->entries().back()->object.get()));
    // These are the stored bounds, before any scaling or shift. The shifted bounds further down
    // are derived from them.
    EXPECT_EQ(Bounds(*list), (RectI{-109, -510, 116, -170}));
    // Lines of at most 76 characters, a line break at both ends.
    ASSERT_GT(replaceCharsVOD_base64.size(), 2u);
    EXPECT_EQ(replaceCharsVOD_base64.front(), '\n');
    EXPECT_EQ(replaceCharsVOD_base64.back(), '\n');
    // Counts the characters since the last line break, so the limit is checked at each character
    // and not only where a line ends.
    size_t line = 0;
    for (char c : replaceCharsVOD_base64) {
        line = c == '\n' ? 0 : line + 1;
        EXPECT_LE(line, 76u);
    }

    CShapeList lists[2];
    // The lists are given as a half-open range, here both elements. The last argument shifts the
    // character downwards: -510 + 30 is -480 and -170 + 30 is -140.
    PopulateWithReplacementCharacter(lists, lists + 2, 30);
    for (const CShapeList& l : lists)
        EXPECT_EQ(Bounds(l), (RectI{-109, -480, 116, -140}));
    PopulateWithReplacementCharacter(lists, lists, 0); // an empty range
}

TEST(ShapeListData, NoFontOrClosedFontFails)
{
    CShapeListData letter;
    // A box in one list makes it visible whether a failing call clears the letter.
    letter.m_shapeLists[2].push_back(std::unique_ptr<ShapeListObjects::MyObject>(Box(0, 0, 1, 1)));
    EXPECT_FALSE(letter.SetupChar(nullptr, L'A', 100, 10, nullptr));
    EXPECT_FALSE(letter.IsEmpty()); // untouched without a font
    // A font object that was never opened also fails, but only after the lists have been emptied,
    // unlike the call without a font above.
    EXPECT_FALSE(letter.SetupChar(std::make_shared<QorSoftware::CFontDatabase>(), L'A', 100, 10, nullptr));
    EXPECT_TRUE(letter.IsEmpty());
    // The defaults describe an A of height 100 at width factor 10 and no font, so passing them on
    // unchanged has to fail.
    CShapeCharData data;
    EXPECT_EQ(data.m_char, L'A');
    EXPECT_EQ(data.m_height, 100);
    EXPECT_EQ(data.m_widthFactor, 10);
    EXPECT_FALSE(letter.SetupChar(data));
}

TEST(ShapeListData, ColourChangesAreMappedFromSourceToTargetThreads)
{
    // A glyph here is a function that fills a shape list. This one puts a colour change with
    // threads 1, 2 and 3 before each of three boxes.
    const Glyph threeColours = [](CShapeList& list) {
        for (const char* code : {"1", "2", "3"}) {
            list.push_back(std::unique_ptr<ShapeListObjects::MyObject>(
                std::make_unique<ShapeListObjects::SColourStitch>(PointI{0, 0}, Thread(code))));
            list.push_back(std::unique_ptr<ShapeListObjects::MyObject>(Box(0, -50, 40, 0)));
        }
    };
    const auto font = OpenFont(FontBytes({{'A', threeColours}}));
    // Without sources the targets are handed out in the order of the colour changes. With sources
    // a thread is looked up by its position there: for sources 3, 1 and targets x, y, thread 1 is
    // at position 1 and becomes y, thread 3 becomes x. A thread without a partner stays.
    struct Case {
        std::vector<std::string> sources, targets, expected;
    } cases[] = {
        {{}, {"a", "b"}, {"a", "b", "3"}},           // in order; the third keeps its thread
        {{"3", "1"}, {"x", "y"}, {"y", "2", "x"}},   // by source; 2 has no source
        {{"1", "2"}, {"p"}, {"p", "2", "3"}},        // 2 has a source but no target
        {{}, {}, {"1", "2", "3"}},
    };
    for (const Case& c : cases) {
        CShapeCharData data;
        data.m_font = font;
        for (const auto& s : c.sources)
            data.m_srcThreads.push_back(Thread(s));
        for (const auto& t : c.targets)
            data.m_dstThreads.push_back(Thread(t));
        CShapeListData letter;
        ASSERT_TRUE(letter.SetupChar(data));
        EXPECT_EQ(ColourCodes(letter.m_shapeLists[0]), c.expected);
    }
}

TEST(ShapeListData, EnumeratorWalksAndWritesBackPoints)
{
    CShapeList list;
    list.push_back(std::unique_ptr<ShapeListObjects::MyObject>(Box(0, 0, 10, 20)));
    const std::vector<PointI> before = PointsOf(list);
    {
        // The inner scope matters: the enumerator works on its own points and hands them to the
        // list when it is destroyed, so the list may be compared only after the closing brace.
        auto e = CShapeListData::GetEnumerator(list);
        EXPECT_EQ(e->GetCurrent(), (PointI{0, 0})); // the dummy before the first point
        size_t n = 0;
        while (e->MoveNext()) {
            // GetCurrent returns a reference, so the change is made in place in the enumerator.
            e->GetCurrent().x += 100;
            ++n;
        }
        EXPECT_EQ(n, before.size());
        // Asking again after the end keeps returning false and does not start a new walk.
        EXPECT_FALSE(e->MoveNext());
        EXPECT_EQ(e->GetBoundingRect(RectI{}), (RectI{0, 0, 10, 20})); // the list's, not yet written
    } // written back on destruction
    const std::vector<PointI> after = PointsOf(list);
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < after.size(); ++i)
        EXPECT_EQ(after[i].x, before[i].x + 100);

    CShapeList empty;
    auto e = CShapeListData::GetEnumerator(empty);
    EXPECT_FALSE(e->MoveNext());
    // With no points to widen it, the seed comes back unchanged.
    EXPECT_EQ(e->GetBoundingRect(kInvertedSeed), (RectI{536870911, 536870911, -536870912, -536870912}));
}

// The enumerator took its points when the list held one box. With a second box added the number of
// points no longer fits, and writing back would put them in the wrong places, so the list has to
// be left alone.
TEST(ShapeListData, FlushRefusesAListWhosePointsChanged)
{
    CShapeList list;
    list.push_back(std::unique_ptr<ShapeListObjects::MyObject>(Box(0, 0, 10, 20)));
    auto e = CShapeListData::GetEnumerator(list);
    while (e->MoveNext())
        e->GetCurrent() = PointI{7, 7};
    list.push_back(std::unique_ptr<ShapeListObjects::MyObject>(Box(50, 50, 60, 60)));
    const std::vector<PointI> before = PointsOf(list);
    e->Flush();
    // Destruction writes back too, so it has to refuse just as the explicit Flush does.
    e.reset();
    EXPECT_EQ(PointsOf(list), before);
}

TEST(ShapeListData, BaseEnumeratorBoundsWidenTheSeed)
{
    // Supplies only the walk itself, so that GetBoundingRect comes from the base class.
    struct Fixed final : IPointEnumerator {
        std::vector<PointI> points{{5, 9}, {-3, 4}, {8, 1}};
        // The position stands before the first point, and GetCurrent may be used only after
        // MoveNext has returned true.
        int at = -1;
        bool MoveNext() override { return ++at < int(points.size()); }
        PointI& GetCurrent() override { return points[size_t(at)]; }
        void Reset() override { at = -1; }
        void Flush() override {}
    } e;
    EXPECT_EQ(e.GetBoundingRect(kInvertedSeed), (RectI{-3, 1, 8, 9}));
    // The points span -3 to 8 and 1 to 9. The seed keeps the top at 0 and the right at 20, while
    // the points move the left and the bottom. The walk also has to begin afresh here, since the
    // call before ran it to the end.
    EXPECT_EQ(e.GetBoundingRect(RectI{0, 0, 20, 0}), (RectI{-3, 0, 20, 9}));
}

TEST(ShapeListData, LettersAreStitchedInTenthsOfMillimetresWithOrWithoutBorder)
{
    const auto font = OpenFont(FontBytes(AbcGlyphs()));
    CShapeListData a, c;
    ASSERT_TRUE(a.SetupChar(font, L'A', 100, 10, nullptr)); // 400 by 500 units
    ASSERT_TRUE(c.SetupChar(font, L'C', 100, 10, nullptr));
    ShapeListObjects::Helpers::OffsetShapeList(c.m_shapeLists[0], 1000, 0);
    // A point source that is not a CShapeListData. CreateAllStitches passes over it, which is why
    // three sources give two designs below.
    struct NotALetter final : PointSrcs::IPointSrc {
        std::unique_ptr<IPointEnumerator> GetEnumerator() override { return nullptr; }
        double GetPixToMM() const override { return 50; }
        bool IsEmpty() const override { return true; }
    } other;

    Maths::BorderingParameters bp;
    // With this type no border design is added, so the designs are those of the letters alone.
    bp.borderType = 4;
    CShapeListData::Designs designs;
    CShapeListData::CreateAllStitches({&a, &other, &c}, designs, {}, bp, nullptr, nullptr);
    ASSERT_EQ(designs.size(), 2u);
    const RectI ra = QorSoftware::Qh4::GetBounds(*designs[0], QorSoftware::Qh4::EGetBounds::Stitches);
    // 400 by 500 units at 50 units per millimetre are 8 by 10 mm, or 80 by 100 tenths.
    EXPECT_EQ(ra.right - ra.left, 80);
    EXPECT_EQ(ra.bottom - ra.top, 100);
    EXPECT_EQ(Bounds(a.m_shapeLists[0]), (RectI{0, -100, 80, 0})); // left in 0.1 mm

    // A running border around a rectangle outline, with its rings handed out.
    CShapeListData b;
    // Stitching converts the shapes of a letter in place, as just checked, so each further call
    // gets a newly set up letter and does not reuse an old one.
    ASSERT_TRUE(b.SetupChar(font, L'B', 100, 10, nullptr));
    bp.borderType = 2;
    bp.distance = 100;
    bp.runningStitchLength = 25;
    // The outline is closed by repeating its first point, and it is given in working units, not in
    // tenths of a millimetre.
    const Maths::PolygonList outlines{{{0, -500}, {300, -500}, {300, 0}, {0, 0}, {0, -500}}};
    Maths::PolygonList rings;
    Maths::PointTypeLists types;
    // Emptied so that the size below counts this call alone.
    designs.clear();
    CShapeListData::CreateAllStitches({&b}, designs, outlines, bp, &rings, &types);
    ASSERT_EQ(designs.size(), 2u);
    ASSERT_FALSE(rings.empty());
    // Rings and type lists run in parallel: one list for each ring and one type for each of its
    // points.
    ASSERT_EQ(rings.size(), types.size());
    EXPECT_EQ(rings[0].size(), types[0].size());
    const RectI border = QorSoftware::Qh4::GetBounds(*designs[1], QorSoftware::Qh4::EGetBounds::Stitches);
    EXPECT_NEAR(border.left, -20, 2); // 100 units = 2 mm outside the outline
    // The right side of the outline is at 300 units, which is 60 tenths, and the border lies
    // another 20 outside it.
    EXPECT_NEAR(border.right, 80, 2);
    EXPECT_EQ(designs[1]->GetColourCount(), 1u);

    // Any other type still gives a border sub-design, here of its colour change alone;
    // nothing found gives an empty one.
    for (int type : {5, 1}) {
        bp.borderType = type;
        designs.clear();
        CShapeListData::CreateAllStitches({}, designs, type == 5 ? outlines : Maths::PolygonList{}, bp, nullptr,
                                          nullptr);
        ASSERT_EQ(designs.size(), 1u) << type;
    }
    // What remains after the loop comes from its last pass, type 1 without outlines, so the order
    // of the two types matters.
    EXPECT_EQ(designs[0]->GetStitchCount(), 0u);

    // The merging form puts everything into one target.
    CShapeListData d;
    ASSERT_TRUE(d.SetupChar(font, L'A', 100, 10, nullptr));
    QorSoftware::Qh4::CEmbSubDesign target;
    bp.borderType = 2;
    CShapeListData::CreateAllStitches({&d}, target, {{{0, -500}, {400, -500}, {400, 0}, {0, 0}, {0, -500}}}, bp);
    const RectI all = QorSoftware::Qh4::GetBounds(target, QorSoftware::Qh4::EGetBounds::Stitches);
    // The letter itself begins at 0, so stitches to the left of it can only belong to the border.
    EXPECT_LT(all.left, 0);
    // The border brings its own colour into the same target, in addition to that of the letter.
    EXPECT_GT(target.GetColourCount(), 1u);
}

TEST(ShapeListData, PointSeparationKeepsEndsCornersAndDistantPoints)
{
    struct Case {
        std::vector<PointI> points;
        std::vector<int> types;
        int minimum;
        std::vector<PointI> kept;
        std::vector<int> keptTypes;
    } cases[] = {
        {{}, {}, 5, {}, {}},
        {{{0, 0}}, {0}, 5, {{0, 0}}, {0}},
        // At scale 0.2: 10 units are 2, 40 are 8.
        {{{0, 0}, {10, 0}, {40, 0}, {45, 0}, {50, 0}}, {0, 0, 0, 0, 0}, 5, {{0, 0}, {40, 0}, {50, 0}}, {0, 0, 0}},
        {{{0, 0}, {10, 0}, {20, 0}, {30, 0}}, {0, 1, 0, 0}, 5, {{0, 0}, {10, 0}, {30, 0}}, {0, 1, 0}},
        {{{0, 0}, {1, 0}}, {0, 0}, 100, {{0, 0}, {1, 0}}, {0, 0}},
    };
    for (Case& c : cases) {
        // Works in place and shortens both lists together. In the five-point case, 10 is only 2
        // away from the first point and goes, 40 is 8 away and stays, 45 is 1 away from 40 and
        // goes, and 50 stays as the end point. In the next case the point at 10 stays because its
        // type is not 0.
        EnsurePointSeparation(c.points, c.types, c.minimum, 0.2);
        EXPECT_EQ(c.points, c.kept);
        EXPECT_EQ(c.types, c.keptTypes);
    }
}

TEST(ShapeListData, BorderOutlineRestartsAtItsStraightestPlace)
{
    // A closed square with extra points in the middle of its bottom side: the run
    // through (20, 40) is the straightest.
    std::vector<PointI> ring{{0, 0}, {40, 0}, {40, 40}, {30, 40}, {20, 40}, {10, 40}, {0, 40}, {0, 0}};
    // The first and last entries are equal because they belong to the same closing point.
    std::vector<int> types{1, 2, 3, 4, 5, 6, 7, 1};
    CShapeListData::RotatePointsForBestBorder(ring, types);
    // The ring now starts at index 4. The old closing point is dropped and the new start is
    // repeated at the end, so there are still eight points and the ring stays closed. The types
    // move along with their points.
    EXPECT_EQ(ring, (std::vector<PointI>{{20, 40}, {10, 40}, {0, 40}, {0, 0}, {40, 0}, {40, 40}, {30, 40}, {20, 40}}));
    EXPECT_EQ(types, (std::vector<int>{5, 6, 7, 1, 2, 3, 4, 5}));

    // Five points including the closing one are left in their order.
    std::vector<PointI> small{{0, 0}, {10, 0}, {20, 0}, {20, 10}, {0, 0}};
    const auto copy = small;
    std::vector<int> smallTypes(5, 0);
    CShapeListData::RotatePointsForBestBorder(small, smallTypes);
    EXPECT_EQ(small, copy);
}

TEST(ShapeListData, MergedLetterFollowsAfterAJumpToItsMovedStart)
{
    CShapeListData left, right;
    left.m_shapeLists[0].push_back(std::unique_ptr<ShapeListObjects::MyObject>(Box(0, 0, 100, 50)));
    right.m_shapeLists[0].push_back(std::unique_ptr<ShapeListObjects::MyObject>(Box(500, 0, 560, 50)));
    // The left letter ends at 100, so the right one has to start at 100 + 20 = 120. It is 60 wide
    // and therefore ends at 180.
    left.MergeLetter(right, 4); // 4 tenths of a millimetre: 20 units
    // The objects are handed over, not copied, so the merged letter is left empty.
    EXPECT_TRUE(right.m_shapeLists[0].empty());
    ASSERT_EQ(left.m_shapeLists[0].size(), 3u);
    auto it = left.m_shapeLists[0].entries().begin();
    // The jump sits between the two boxes and leads to where the second box starts after its move,
    // not to where it was before.
    auto* jump = dynamic_cast<ShapeListObjects::SJumpStitch*>((*std::next(it))->object.get());
    ASSERT_TRUE(jump);
    EXPECT_EQ(*jump->GetLastPoint(nullptr), (PointI{120, 0}));
    EXPECT_EQ(Bounds(left.m_shapeLists[0]), (RectI{0, 0, 180, 50}));
}

/*
 * Tests the engine that fills an outline with words. Words, fonts, shapes and settings are put
 * into a CWordSculpt, then CalculateWordSculptPlacement takes a seed and a callback that measures
 * a word, and replaces the list of placements with its result. The callbacks here need no real
 * font, so a layout depends only on the inputs and the seed. The tests look at order, angles,
 * clearance and difficult input, and the last one pins a whole layout by its hash. WordSculptV0 is
 * a separate function that returns its placements directly.
 */
#include "WordSculpt/WordSculpt.h"

#include "Maths/OffsetPolygon.h"
#include "Maths/PolygonMeasures.h"
#include "Platform/Foundation/tests/PythonCheck.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>

using namespace QorSoftware::Lettering;
using WordSculptDetail::GetRectPoints;
using WordSculptDetail::OrientationAngle;

namespace {

// Words measure 40 units a character by 30.
SizeI StubSize(const std::wstring& word, const std::wstring&, int32_t)
{
    // Font and size are ignored, so a word's rectangle follows from its length alone: "stars" is
    // 200 by 30 in any font.
    return {int32_t(word.size()) * 40, 30};
}

// The last corner is not joined back to the first by a repeated point, unlike the lists
// GetRectPoints returns.
Polygon Square(int32_t left, int32_t top, int32_t size)
{
    return {{left, top}, {left + size, top}, {left + size, top + size}, {left, top + size}};
}

// The first shape is the outline and later ones are holes. One unit of margin stands for ten
// coordinate units, so a margin of 3 keeps words a further 30 units from the edges.
CWordSculpt Engine(std::vector<Polygon> shapes, WordSculptSettings::Orientation orientation, uint64_t margin = 0)
{
    CWordSculpt engine;
    engine.words = {L"sun", L"moon", L"stars", L"sky", L"cloud", L"rain", L"wind"};
    engine.fonts = {{L"font-a", 10, 30, "A"}, {L"font-b", 10, 20, "B"}, {L"font-c", 10, 40, "C"}};
    engine.shapes = std::move(shapes);
    engine.settings.orientation = orientation;
    engine.settings.margin = margin;
    return engine;
}

} // namespace

TEST(WordRectPoints, GrowsAndTurnsTheRectangle)
{
    const RectI rect{0, 0, 100, 40};
    struct Case {
        double angle;
        Polygon expected;
    } cases[] = {
        {0, {{-10, -10}, {-10, 50}, {110, 50}, {110, -10}, {-10, -10}}},
        {90, {{80, -40}, {20, -40}, {20, 80}, {80, 80}, {80, -40}}},
        {-45, {{114, -1}, {71, -44}, {-14, 41}, {29, 84}, {114, -1}}},
        {135, {{114, -1}, {71, -44}, {-14, 41}, {29, 84}, {114, -1}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetRectPoints(rect, c.angle, 10u), c.expected) << c.angle;
    EXPECT_EQ(GetRectPoints(rect, 0), (Polygon{{0, 0}, {0, 40}, {100, 40}, {100, 0}, {0, 0}}));
    // Coordinates beyond the integer range saturate instead of wrapping.
    const Polygon far = GetRectPoints({INT32_MAX - 5, 0, INT32_MAX, 10}, 0, 10u);
    // Point 2 is the corner at the right and bottom, whose x would be INT32_MAX + 10.
    EXPECT_EQ(far[2].x, INT32_MAX);
}

TEST(WordOrientation, AngleOfEachOrientation)
{
    using O = WordSculptSettings;
    struct Case {
        int32_t orientation;
        int32_t r;
        int32_t angle;
    } cases[] = {
        {O::Horizontal, 120, 0},           {O::Vertical, 3, 90},
        {O::HorizontalOrVertical, 89, 0},  {O::HorizontalOrVertical, 90, 90},
        {O::Diagonal, 89, 45},             {O::Diagonal, 90, 135},
        {O::FourDirections, 44, 0},        {O::FourDirections, 45, 45},
        {O::FourDirections, 89, 45},       {O::FourDirections, 90, 90},
        {O::FourDirections, 134, 90},      {O::FourDirections, 135, 135},
        {O::AnyAngle, 17, 17},             {6, 33, 33},
        {-1, 179, 179},
    };
    for (const auto& c : cases)
        EXPECT_EQ(OrientationAngle(O::Orientation(c.orientation), c.r), c.angle) << c.orientation << " " << c.r;
}

TEST(WordPlacement, SameSeedSamePlacements)
{
    CWordSculpt a = Engine({Square(0, 0, 1500)}, WordSculptSettings::AnyAngle, 3);
    // The copy is taken before either engine runs, so both start from the same state.
    CWordSculpt b = a;
    a.CalculateWordSculptPlacement(42, StubSize);
    b.CalculateWordSculptPlacement(42, StubSize);
    ASSERT_FALSE(a.placements.empty());
    EXPECT_EQ(a.placements, b.placements);
    // Running again must replace the earlier placements. If they piled up, the last comparison
    // with the first engine could not hold.
    b.CalculateWordSculptPlacement(43, StubSize);
    EXPECT_NE(a.placements, b.placements);
    // Only the low 32 bits of the seed count.
    b.CalculateWordSculptPlacement(42 + (uint64_t(1) << 32), StubSize);
    EXPECT_EQ(a.placements, b.placements);
}

TEST(WordPlacement, AnglesFollowTheOrientation)
{
    struct Case {
        WordSculptSettings::Orientation orientation;
        // Placements store angles above -90 and up to 90, so the 135 degree direction appears here
        // as 135 - 180 = -45. The angles are whole degrees, which makes the exact lookup in a set
        // of doubles sound.
        std::set<double> allowed;
    } cases[] = {
        {WordSculptSettings::Horizontal, {0}},
        {WordSculptSettings::Vertical, {90}},
        {WordSculptSettings::HorizontalOrVertical, {0, 90}},
        {WordSculptSettings::Diagonal, {45, -45}},
        {WordSculptSettings::FourDirections, {0, 45, 90, -45}},
    };
    for (const auto& c : cases) {
        CWordSculpt engine = Engine({Square(0, 0, 1200)}, c.orientation);
        engine.CalculateWordSculptPlacement(7, StubSize);
        ASSERT_FALSE(engine.placements.empty());
        for (const auto& p : engine.placements)
            EXPECT_EQ(c.allowed.count(p.angle), 1u) << p.angle;
    }
    CWordSculpt any = Engine({Square(0, 0, 1200)}, WordSculptSettings::AnyAngle);
    any.CalculateWordSculptPlacement(7, StubSize);
    for (const auto& p : any.placements) {
        EXPECT_GT(p.angle, -90);
        EXPECT_LE(p.angle, 90);
    }
}

TEST(WordPlacement, LongerWordsFirstAndFontsInTurn)
{
    CWordSculpt engine = Engine({Square(0, 0, 3000)}, WordSculptSettings::Horizontal);
    // With words used once there is a single pass, so the callback is asked exactly once for each
    // word and the recorded list shows the order of the attempts.
    engine.settings.useWordsOnlyOnce = true;
    std::vector<std::wstring> asked;
    engine.CalculateWordSculptPlacement(5, [&](const std::wstring& w, const std::wstring& f, int32_t s) {
        asked.push_back(w);
        return StubSize(w, f, s);
    });
    // Words go by falling length, and words of equal length keep the order they had in the list:
    // "stars" before "cloud", "sun" before "sky".
    EXPECT_EQ(asked, (std::vector<std::wstring>{L"stars", L"cloud", L"moon", L"rain", L"wind", L"sun", L"sky"}));
    ASSERT_EQ(engine.placements.size(), 7u);
    std::set<std::wstring> words;
    for (const auto& p : engine.placements) {
        words.insert(p.word);
        // The words share one size even though their fonts have different size ranges.
        EXPECT_EQ(p.size, 20);
    }
    EXPECT_EQ(words.size(), 7u) << "each word once";
    // Three fonts taken in turn bring the same font back at placements 0, 3 and 6.
    EXPECT_EQ(engine.placements[0].fontUuid, engine.placements[3].fontUuid);
    EXPECT_EQ(engine.placements[3].fontUuid, engine.placements[6].fontUuid);
    EXPECT_NE(engine.placements[0].fontUuid, engine.placements[1].fontUuid);

    // Without the once-only setting, passes repeat while they place words.
    engine.settings.useWordsOnlyOnce = false;
    engine.CalculateWordSculptPlacement(5, StubSize);
    // There are seven words to a pass, so more than 14 placements need at least a third pass.
    EXPECT_GT(engine.placements.size(), 14u);
}

TEST(WordPlacement, StopsOrSkipsAsTheRectangleMakerAnswers)
{
    CWordSculpt engine = Engine({Square(0, 0, 1000)}, WordSculptSettings::Horizontal);
    // Passes still repeat here, so the run ends only because a pass that places nothing is the
    // last one.
    engine.CalculateWordSculptPlacement(1, [](const std::wstring&, const std::wstring&, int32_t) { return SizeI{}; });
    EXPECT_TRUE(engine.placements.empty());

    // "stars" is longer than the outline is wide: skipped, the rest still placed.
    engine.settings.useWordsOnlyOnce = true;
    engine.CalculateWordSculptPlacement(1, [](const std::wstring& w, const std::wstring&, int32_t) {
        return w == L"stars" ? SizeI{1001, 10} : SizeI{100, 30};
    });
    EXPECT_EQ(engine.placements.size(), 6u);
    for (const auto& p : engine.placements)
        EXPECT_NE(p.word, L"stars");
}

TEST(WordPlacement, NothingToPlaceGivesNothing)
{
    struct Case {
        const char* what;
        std::vector<Polygon> shapes;
        uint64_t margin;
        bool noWords;
    } cases[] = {
        {"no words", {Square(0, 0, 1000)}, 0, true},
        {"no shapes", {}, 0, false},
        {"no shapes, margin", {}, 6, false},
        {"flat outline", {{{0, 0}, {1000, 0}, {500, 0}}}, 0, false},
        {"one point", {{{5, 5}}}, 0, false},
        {"margin beyond half the outline", {Square(0, 0, 1000)}, 50, false},
        {"huge margin", {Square(0, 0, 1000)}, UINT64_MAX, false},
    };
    for (const auto& c : cases) {
        CWordSculpt engine = Engine(c.shapes, WordSculptSettings::AnyAngle, c.margin);
        if (c.noWords)
            engine.words.clear();
        engine.CalculateWordSculptPlacement(3, StubSize);
        EXPECT_TRUE(engine.placements.empty()) << c.what;
    }
    // Fonts are taken in turn, so an empty list has to end the run before one is picked.
    CWordSculpt noFonts = Engine({Square(0, 0, 1000)}, WordSculptSettings::AnyAngle);
    noFonts.fonts.clear();
    noFonts.CalculateWordSculptPlacement(3, StubSize);
    EXPECT_TRUE(noFonts.placements.empty());
}

TEST(WordPlacement, HostileShapesAndSizesEnd)
{
    // A square from -big to big is 2^31 wide, one more than an int32_t can hold, so differences of
    // coordinates need a wider type.
    const int32_t big = 1 << 30;
    const std::vector<std::vector<Polygon>> shapes = {
        {{{0, 0}, {1000, 1000}, {1000, 0}, {0, 1000}}},                         // self-crossing
        {Square(0, 0, 1000), Square(5000, 5000, 100)},                          // hole outside
        {{{-big, -big}, {big, -big}, {big, big}, {-big, big}}},                 // near 2^30
        {{{0, 0}, {INT32_MAX, 0}, {INT32_MAX, INT32_MAX}, {0, INT32_MAX}}},      // the whole range
    };
    // Besides the normal measure, the callbacks answer with the largest possible size, a zero
    // width and a negative width.
    const WordRectMaker makers[] = {
        StubSize,
        [](const std::wstring&, const std::wstring&, int32_t) { return SizeI{INT32_MAX, INT32_MAX}; },
        [](const std::wstring&, const std::wstring&, int32_t) { return SizeI{0, 50}; },
        [](const std::wstring&, const std::wstring&, int32_t) { return SizeI{-100, 50}; },
    };
    for (const auto& s : shapes)
        for (const auto& maker : makers)
            for (int32_t orientation : {-3, 2, 9}) {
                CWordSculpt engine = Engine(s, WordSculptSettings::Orientation(orientation), 1);
                engine.CalculateWordSculptPlacement(11, maker);
                // The limit catches a run that goes on placing words without end.
                EXPECT_LE(engine.placements.size(), 2000u);
                for (const auto& p : engine.placements) {
                    // A zero or negative width from the callback must not reach a placement, so
                    // each stored rectangle has a real extent.
                    EXPECT_GT(p.rect.right, p.rect.left);
                    EXPECT_GT(p.rect.bottom, p.rect.top);
                }
            }
}

// A hole wholly inside a word's grown rectangle, away from its centre, still keeps
// the word off it.
TEST(WordPlacement, SmallHolesInsideAWordsRectangleAreAvoided)
{
    // The hole is only 4 units across, so it can lie inside a word's rectangle without touching a
    // side or containing a corner. Testing the word's corners against the hole would miss it; the
    // hole's own points have to be tested against the word.
    const Polygon hole{{600, 600}, {604, 600}, {604, 604}};
    // One layout may happen to stay clear of the hole, so twenty seeds are tried.
    for (uint64_t seed = 0; seed < 20; ++seed) {
        CWordSculpt engine = Engine({Square(0, 0, 1200), hole}, WordSculptSettings::AnyAngle);
        // Long words cover more ground: "submarine" is 360 by 30, and 380 by 50 once grown by 10
        // on each side.
        engine.words = {L"submarine", L"expert"};
        engine.CalculateWordSculptPlacement(seed, StubSize);
        for (const auto& p : engine.placements) {
            const Polygon grown = GetRectPoints(p.rect, p.angle, 10u);
            for (const PointI& h : hole)
                EXPECT_FALSE(QorSoftware::Maths::CheckPointInPolygon(grown.data(), int(grown.size()), h))
                    << "seed " << seed;
        }
    }
}

// Every placed word, grown by its clearance, lies inside the offset outline, outside
// the holes and apart from the others, as an independent geometry library sees it.
TEST(WordPlacement, PlacedWordsStayInsideAndApart)
{
    if (!QorTest::Python::HaveShapely())
        GTEST_SKIP() << "python3-shapely is not installed";
    // The outline is L-shaped, so a word in the cut-out corner would still be inside the bounding
    // box; only a true test against the polygon keeps it out.
    const Polygon outline{{0, 0}, {1600, 0}, {1600, 700}, {900, 700}, {900, 1600}, {0, 1600}};
    const Polygon hole = Square(300, 300, 250);
    const QorTest::TempFolder folder("wordsculpt-place");
    const std::string path = folder.file("placements.txt").string();
    std::ofstream out(path);
    for (uint64_t margin : {0, 3})
        for (uint64_t seed : {1, 2}) {
            CWordSculpt engine = Engine({outline, hole}, WordSculptSettings::AnyAngle, margin);
            engine.CalculateWordSculptPlacement(seed, StubSize);
            // Without enough words the script would have little to compare and could pass for the
            // wrong reason.
            ASSERT_GT(engine.placements.size(), 5u);
            // A "case" line opens a group and carries the offset in coordinate units, ten to a
            // unit of margin. The outline, the hole and then the words follow, and the script
            // relies on this order.
            out << "case " << margin * 10 << "\n";
            for (const Polygon* p : {&outline, &hole}) {
                out << "shape";
                for (const PointI& q : *p)
                    out << ' ' << q.x << ' ' << q.y;
                out << "\n";
            }
            for (const auto& placement : engine.placements) {
                out << "word";
                for (const PointI& q : GetRectPoints(placement.rect, placement.angle, 10u))
                    out << ' ' << q.x << ' ' << q.y;
                out << "\n";
            }
        }
    // Closing flushes the file, which the script opens by its path.
    out.close();
    // The script takes the hole out of the outline and shrinks the rest by the offset with mitred
    // joins, which keep the corners sharp. Overlaps of up to one square unit pass as rounding. It
    // prints each violation and exits with 1 if there was one, so the printed text explains a
    // failure.
    const std::string script = R"(
import sys
from shapely.geometry import Polygon
from shapely.validation import explain_validity
def pts(line):
    v = list(map(int, line.split()[1:]))
    return list(zip(v[0::2], v[1::2]))
cases = []
for line in open(sys.argv[1]):
    kind = line.split()[0]
    if kind == "case":
        cases.append((int(line.split()[1]), [], []))
    elif kind == "shape":
        cases[-1][1].append(Polygon(pts(line)))
    else:
        cases[-1][2].append(Polygon(pts(line)))
bad = 0
for offset, (outline, hole), words in cases:
    area = outline.difference(hole).buffer(-offset, join_style=2)
    for i, w in enumerate(words):
        # One unit of slack for the integer rounding of the corners.
        if not area.buffer(1.0).contains(w):
            print("word", i, "leaves the area", offset); bad += 1
        for v in words[i + 1:]:
            if w.intersection(v).area > 1.0:
                print("words overlap", i, offset); bad += 1
sys.exit(1 if bad else 0)
)";
    const auto result = QorTest::Python::RunText(script, "'" + path + "'");
    EXPECT_TRUE(result.ok()) << result.output;
}

TEST(WordPlacement, ShapesToFillAreTheFlattenedContours)
{
    using ShapeListObjects::ECurvePointType;
    const auto H = ECurvePointType::BezierHandle, C = ECurvePointType::BezierCorner;
    CWordSculpt engine;
    // The points come in threes of handle, corner, handle, with the handles lying on their corner.
    // The curves between corners are therefore straight, and the flattened triangle has an exact
    // box.
    engine.SetShapesToFill({{{{0, 0}, {0, 0}, {0, 0}, {100, 0}, {100, 0}, {100, 0}, {100, 100}, {100, 100},
                              {100, 100}},
                             {H, C, H, H, C, H, H, C, H}}});
    ASSERT_EQ(engine.shapes.size(), 1u);
    const RectI box = QorSoftware::Maths::GetBoundingRectangle(engine.shapes[0].data(), int(engine.shapes[0].size()));
    EXPECT_EQ(box, (RectI{0, 0, 100, 100}));
    // Setting an empty list clears the earlier shapes; nothing is appended to them.
    engine.SetShapesToFill({});
    EXPECT_TRUE(engine.shapes.empty());
}

TEST(WordScatter, MakesExactly1024UprightAttempts)
{
    int calls = 0;
    std::set<int32_t> sizes;
    // The size is the middle of a font's range in whole numbers: (10 + 31) / 2 gives 20 and (20 +
    // 40) / 2 gives 30.
    const std::vector<WSFontDescription> fonts{{L"a", 10, 31, ""}, {L"b", 20, 40, ""}};
    const auto placements = WordSculptV0({L"one", L"three"}, fonts, {Square(0, 0, 2000)},
                                         [&](const std::wstring& w, const std::wstring& f, int32_t s) {
                                             ++calls;
                                             sizes.insert(s);
                                             return StubSize(w, f, s);
                                         },
                                         9);
    // The callback is asked once for each attempt, whether or not the word then finds room, so its
    // calls count the attempts.
    EXPECT_EQ(calls, 1024);
    EXPECT_EQ(sizes, (std::set<int32_t>{20, 30}));
    ASSERT_FALSE(placements.empty());
    for (const auto& p : placements)
        EXPECT_EQ(p.angle, 0.0);
    // Without a shape there is nothing to fill, and the result is empty.
    EXPECT_TRUE(WordSculptV0({L"x"}, fonts, {}, StubSize, 9).empty());
}

// Trip-wire for refactoring: the placements of one fixed case, hashed field by field.
TEST(WordPlacement, PinnedPlacementsOfAFixedCase)
{
    CWordSculpt engine = Engine({Square(0, 0, 1500), Square(600, 600, 200)}, WordSculptSettings::AnyAngle, 3);
    engine.CalculateWordSculptPlacement(42, StubSize);
    uint64_t hash = 1469598103934665603ull;
    // Each value goes in as eight bytes, lowest first and taken by shifts, so the hash does not
    // depend on the byte order of the machine.
    const auto mix = [&](int64_t v) {
        for (int i = 0; i < 8; ++i) {
            hash ^= uint8_t(v >> (8 * i));
            hash *= 1099511628211ull;
        }
    };
    for (const auto& p : engine.placements) {
        mix(int64_t(p.word.size()));
        // The last letter is enough to tell the three fonts apart, as their names differ only
        // there.
        mix(p.fontUuid.back());
        mix(p.rect.left);
        mix(p.rect.top);
        mix(p.rect.right);
        mix(p.rect.bottom);
        // The angles are whole degrees, so the cast loses nothing.
        mix(int64_t(p.angle));
    }
    // The count is checked beside the hash to tell a changed number of words from words that
    // merely moved. A different order of random draws is enough to change the hash, so both
    // numbers should be renewed only when a new layout is intended.
    EXPECT_EQ(engine.placements.size(), 106u);
    EXPECT_EQ(hash, 16382155485149629146ull);
}

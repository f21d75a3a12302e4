/*
 * Covers pressing line patterns into stitching, thinning zigzag columns and loading stamp
 * drawings. LineStamp and RemoveStitchesNearLines take points in pairs, each pair one segment,
 * with an offset added; StampArea repeats a pattern over the design at positions like those from
 * GetTesselationPoints. DeneedleArea works on the columns found by IsolateNextObject and draws its
 * length limits from a generator whose output is checked first. The file tests write drawings with
 * the library's own writer and follow them through to stamp paths. Ten units are one millimetre.
 */
#include "StEdCommon/Emboss/StitchStamping.h"

#include "Brushwise/Draw/Node.h"
#include "Fundamentals/ArchiverStream.h"

#include "StEdCommon/Algorithms/StitchPositions.h"
#include "StEdCommon/tests/StEdTestDesigns.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <random>

namespace QorSoftware::StEdTests {
namespace {

using namespace StitchEditing;
using Range = std::pair<uint32_t, uint32_t>;
using Lines = std::vector<PointI>;

// A colour change, then a plain stitch from (0, 0) to (30, 0): stitch 2.
CZudizoRuzodeDesign ThreeMillimetreStitch()
{
    // The colour change sits at (-30, 0) so that the stitch under test starts from a plain stitch;
    // one that starts from a change is never split.
    return DesignBuilder().Colour(1, {-30, 0}).Stitch(0, 0).Stitch(30, 0).Stitch(30, 30).Design();
}

// One segment across y = 0, long enough to cross the test stitches.
Lines Vertical(int x) { return {{x, -10}, {x, 10}}; }

TEST(LineStamp, PutsOneNeedlePointOnEachLineAwayFromTheEnds)
{
    struct Case {
        const char* name;
        Lines lines;
        PointI offset;
        std::vector<PointI> added;
    } cases[] = {
        {"middle", Vertical(15), {0, 0}, {{15, 0}}},
        {"moved by the offset", Vertical(5), {10, 0}, {{15, 0}}},
        {"0.3 mm from the end", Vertical(27), {0, 0}, {}},
        {"0.3 mm from a plain start", Vertical(3), {0, 0}, {}},
        {"two lines 0.3 mm apart", {{15, -10}, {15, 10}, {18, -10}, {18, 10}}, {0, 0}, {{15, 0}}},
        {"two lines 0.5 mm apart", {{20, -10}, {20, 10}, {15, -10}, {15, 10}}, {0, 0}, {{15, 0}, {20, 0}}},
        {"odd last point ignored", {{15, -10}, {15, 10}, {20, -10}}, {0, 0}, {{15, 0}}},
        {"one point", {{15, 0}}, {0, 0}, {}},
        {"no line", {}, {0, 0}, {}},
        {"all on one point", Lines(1000, PointI{15, 0}), {0, 0}, {}},
    };
    for (const auto& c : cases) {
        auto d = ThreeMillimetreStitch();
        // The selected stitch is the one that gets split, so the checks below show that the first
        // new point, now at index 2, takes over its flag.
        Sub(d).stitches[2].selected = true;
        LineStamp(d, c.lines, c.offset);
        std::vector<PointI> expected = {{-30, 0}, {0, 0}};
        expected.insert(expected.end(), c.added.begin(), c.added.end());
        expected.insert(expected.end(), {{30, 0}, {30, 30}});
        EXPECT_EQ(Positions(d), expected) << c.name;
        // The range ended on the last stitch, 3, and must still do so after the insertions.
        EXPECT_EQ(d.drawRange.second, 3 + c.added.size()) << c.name;
        if (!c.added.empty()) {
            EXPECT_TRUE(Sub(d).stitches[2].selected) << c.name;
            EXPECT_EQ(Sub(d).stitches[2].stitchType, EmbStitchType::Stitch) << c.name;
        }
    }
}

TEST(LineStamp, NeverSplitsStitchesAfterAChangeOrTrimNorHiddenOnes)
{
    auto afterChange = DesignBuilder().Colour(1, {0, 0}).Stitch(30, 0).Design();
    auto afterTrim = DesignBuilder().Colour(1, {-30, 0}).Command(EmbStitchType::Trim, 0, 0).Stitch(30, 0).Design();
    auto beforeAnyChange = DesignBuilder().Stitch(0, 0).Stitch(30, 0).Design();
    auto hidden = ThreeMillimetreStitch();
    hidden.colourVisibility.assign(1, false);
    auto outside = ThreeMillimetreStitch();
    // Leaves stitch 2, the only one that could be split, outside the draw range.
    outside.drawRange = {0, 1};
    for (auto* d : {&afterChange, &afterTrim, &beforeAnyChange, &hidden, &outside}) {
        const auto before = Positions(*d);
        LineStamp(*d, Vertical(15), {0, 0});
        EXPECT_EQ(Positions(*d), before);
    }
}

TEST(LineStamp, ManySegmentsOverManyStitchesInsertOnceEach)
{
    DesignBuilder b;
    b.Colour(1, {0, 0});
    // The stitches swing between x = 0 and x = 1000, so the nine legs between the ten stitches
    // each cross x = 500 once. The leg from the colour change has no length.
    for (int i = 0; i < 10; ++i)
        b.Stitch(i % 2 ? 1000 : 0, i * 20);
    auto d = b.Design();
    Lines lines;
    for (int i = 0; i < 100000; ++i) // the same vertical line, over and over
        lines.insert(lines.end(), {{500, -10}, {500, 3000}});
    LineStamp(d, lines, {0, 0});
    // Repeated segments hit the same spot, and a point that close to an existing one is not added,
    // so each leg gains one point: 11 + 9 = 20.
    EXPECT_EQ(Sub(d).stitches.size(), 11u + 9u);
}

// A run of 1 mm plain stitches along y = 0 from x = 0 to 100.
CZudizoRuzodeDesign StraightRun(bool bent)
{
    DesignBuilder b;
    b.Colour(1, {0, 0});
    // When bent, every second stitch is 4 units off the line, so the thread changes direction at
    // each inner point.
    for (int x = 0; x <= 100; x += 10)
        b.Stitch(x, bent && (x / 10) % 2 ? 4 : 0);
    return b.Design();
}

TEST(RemoveStitchesNearLines, StraightRunLosesThePointsBesideTheLineAndABentOneKeepsThem)
{
    auto straight = StraightRun(false);
    // Take stitch 50: its neighbours 40 and 60 lie on either side of 55, so it goes. Stitch 40 is
    // also within 2 mm, but its neighbours 30 and 50 are both on the left, so it stays.
    RemoveStitchesNearLines(straight, Vertical(55), {0, 0}, 1);
    // 50 and 60 are within 2 mm and their neighbours' joining stitch crosses the line.
    std::vector<PointI> expected = {{0, 0}};
    for (int x = 0; x <= 100; x += 10)
        if (x != 50 && x != 60)
            expected.push_back({x, 0});
    EXPECT_EQ(Positions(straight), expected);
    // Twelve entries end at index 11, and two removals bring the end to 9.
    EXPECT_EQ(straight.drawRange.second, 9u);

    auto moved = StraightRun(false);
    // The line at 35 moved by 20 is the line at 55 again, so the result must be the same.
    RemoveStitchesNearLines(moved, Vertical(35), {20, 0}, 1);
    EXPECT_EQ(Positions(moved), expected);

    auto bent = StraightRun(true);
    const auto before = Positions(bent);
    RemoveStitchesNearLines(bent, Vertical(55), {0, 0}, 1);
    EXPECT_EQ(Positions(bent), before);
}

TEST(RemoveStitchesNearLines, SwitchOffHiddenAndDegenerateLinesRemoveNothing)
{
    auto off = StraightRun(false);
    // The last argument switches the removal on; 0 leaves the design alone.
    RemoveStitchesNearLines(off, Vertical(55), {0, 0}, 0);
    EXPECT_EQ(Sub(off).stitches.size(), 12u);
    auto hidden = StraightRun(false);
    hidden.colourVisibility.assign(1, false);
    RemoveStitchesNearLines(hidden, Vertical(55), {0, 0}, 1);
    EXPECT_EQ(Sub(hidden).stitches.size(), 12u);
    // No points, a single point and an odd, very long list on one spot contain no segment with any
    // length.
    for (const Lines& lines : {Lines{}, Lines{{55, 0}}, Lines(100001, PointI{55, 0})}) {
        auto d = StraightRun(false);
        RemoveStitchesNearLines(d, lines, {0, 0}, 1);
        EXPECT_EQ(Sub(d).stitches.size(), 12u) << lines.size();
    }
}

TEST(StampArea, GridsAtZeroAndNinetyDegrees)
{
    const CommonTypes::RectF stamp{0, 0, 40, 30};
    const double a90 = 90 * 0.017453292522222223;
    struct Case {
        double cosA, sinA;
        std::vector<PointI> points;
    } cases[] = {
        {1.0, 0.0, {{0, 59}, {40, 59}, {80, 59}, {0, 29}, {40, 29}, {80, 29}, {0, 0}, {40, 0}, {80, 0}}},
        {std::cos(a90), std::sin(a90), {{0, 0}, {0, 39}, {30, 0}, {30, 39}, {60, 0}, {60, 39}, {90, 0}, {90, 39}}},
    };
    for (const auto& c : cases) {
        std::vector<PointI> out;
        // Without an output list the function only counts, and that count must match the points it
        // would write.
        EXPECT_EQ(GetTesselationPoints({0, 0, 100, 60}, c.cosA, c.sinA, nullptr, stamp), int64_t(c.points.size()));
        GetTesselationPoints({0, 0, 100, 60}, c.cosA, c.sinA, &out, stamp);
        EXPECT_EQ(out, c.points);
    }
    // Stamps without positive width and height place nothing (and return at once).
    for (const CommonTypes::RectF& flat : {CommonTypes::RectF{0, 0, 40, 0}, CommonTypes::RectF{0, 0, 0, 0},
                                           CommonTypes::RectF{0, 0, -5, 10}, CommonTypes::RectF{0, 0, 1e-30f, 1e-30f}})
        EXPECT_EQ(GetTesselationPoints({0, 0, 100, 60}, 1.0, 0.0, nullptr, flat), 0);
}

TEST(StampArea, PressesThePatternWhereverItMeetsVisibleStitching)
{
    // Rows of long horizontal stitches 20 apart over (0, 0) - (300, 200).
    DesignBuilder b;
    b.Colour(1, {0, 0});
    for (int y = 0; y <= 200; y += 20)
        for (int x = 0; x <= 300; x += 50)
            b.Stitch(y % 40 ? 300 - x : x, y);
    auto d = b.Design();
    const size_t before = Sub(d).stitches.size();
    // One vertical 5 mm line at x = 20 inside a 10 x 10 mm stamp.
    StampArea(d, {{20, 5}, {20, 95}}, 0, 1, {0, 0, 100, 100});
    const size_t after = Sub(d).stitches.size();
    EXPECT_GT(after, before);
    // Every new needle point lies on a copy of the line: x = 20 + a multiple of 100.
    size_t onLines = 0;
    for (const auto& s : Sub(d).stitches)
        onLines += ((s.pt.x - 20) % 100 == 0 && s.pt.x != 320) ? 1 : 0;
    EXPECT_GE(onLines, after - before);

    auto hidden = DesignBuilder().Colour(1, {0, 0}).Stitch(300, 0).Stitch(300, 20).Stitch(0, 20).Design();
    hidden.colourVisibility.assign(1, false);
    StampArea(hidden, {{20, 5}, {20, 95}}, 0, 1, {0, 0, 100, 100});
    EXPECT_EQ(Sub(hidden).stitches.size(), 4u);
    // Extreme angles only have to return; each works on a clone so that the design is not stamped
    // again.
    for (int angle : {1000000000, -1000000000}) {
        auto copy = d.Clone();
        StampArea(*copy, {{20, 5}, {20, 95}}, angle, 1, {0, 0, 100, 100});
    }
    CZudizoRuzodeDesign empty;
    StampArea(empty, {{20, 5}, {20, 95}}, 0, 1, {0, 0, 100, 100});
}

TEST(Deneedling, LengthLimitMapsTheStandardGeneratorStream)
{
    std::mt19937 check;
    // The C++ standard fixes the 10000th value of a default-seeded mt19937, which is the one
    // checked here. The limits below rest on that sequence being the same everywhere.
    check.discard(9999);
    EXPECT_EQ(check(), 4123659995u);
    std::mt19937 g;
    std::vector<int32_t> limits;
    for (int i = 0; i < 6; ++i)
        limits.push_back(DeneedleLengthLimit(g));
    EXPECT_EQ(limits, (std::vector<int32_t>{218, 171, 229, 185, 202, 200}));
}

// A zigzag column: legs from x = 0 to x = width and back, rising `rise` per leg, each
// leg with `between` stitches along it.
std::vector<CEmbStitch> Zigzag(int legs, int width, int between, int rise = 10)
{
    std::vector<CEmbStitch> out;
    int y = 0;
    for (int leg = 0; leg < legs; ++leg) {
        // Each leg writes its start and the points between but not its end, which the next leg
        // writes as its start; the last end is added after the loop. The total is legs * (between
        // + 1) + 1, so 6 legs with 4 between give 31 stitches, with turns at multiples of 5.
        const int x0 = leg % 2 ? width : 0, x1 = leg % 2 ? 0 : width;
        for (int j = 0; j <= between; ++j)
            out.emplace_back(PointI{x0 + (x1 - x0) * j / (between + 1), y + rise * j / (between + 1)},
                             EmbStitchType::Stitch, false, true);
        y += rise;
    }
    out.emplace_back(PointI{legs % 2 ? width : 0, y}, EmbStitchType::Stitch, false, true);
    return out;
}

TEST(Deneedling, ShortColumnsStayAndFiveMillimetreLegsLoseEveryStitchBetweenTurns)
{
    auto three = Zigzag(3, 50, 4, 2);
    const auto before = three;
    std::vector<uint32_t> turnings;
    uint32_t count = 0, first = 0, last = 0;
    ASSERT_TRUE(StEdAlgorithms::IsolateNextObject(0, turnings, count, first, last, three));
    // Three turning points are too few for thinning, so the stitches must come back unchanged in
    // number.
    ASSERT_EQ(count, 3u);
    DeneedleArea(three);
    ASSERT_EQ(three.size(), before.size());

    auto column = Zigzag(6, 50, 4, 2);
    const auto original = column;
    ASSERT_TRUE(StEdAlgorithms::IsolateNextObject(0, turnings, count, first, last, column));
    ASSERT_EQ(turnings, (std::vector<uint32_t>{0, 5, 10, 15, 20, 25}));
    DeneedleArea(column);
    // The turning points stay, and the last leg, which ends no column.
    std::vector<PointI> expected, got;
    for (size_t i : {0, 5, 10, 15, 20, 25, 26, 27, 28, 29, 30})
        expected.push_back(original[i].pt);
    for (const auto& s : column)
        got.push_back(s.pt);
    EXPECT_EQ(got, expected);
}

TEST(Deneedling, LongLegsKeepAChainSpacedByTheDrawnLimits)
{
    auto column = Zigzag(6, 400, 9); // stitches 40 apart along each leg
    const auto original = column;
    auto copy = column;
    DeneedleArea(column);
    DeneedleArea(copy);
    // Two calls on equal input agree, so the random limits do not carry on from one call to the
    // next.
    EXPECT_EQ(column.size(), copy.size());
    // Pairs of turning points from the last to the first draw the limits 218, 171, 229,
    // 185, 202: the first stitch of a leg further than the limit from its start stays
    // (the 6th or the 5th). The last leg ends no column and stays whole.
    const size_t kept[] = {6, 5, 6, 5, 6};
    std::vector<PointI> expected, got;
    for (size_t leg = 0; leg < 5; ++leg) {
        expected.push_back(original[leg * 10].pt);
        expected.push_back(original[leg * 10 + kept[leg]].pt);
    }
    for (size_t i = 50; i < original.size(); ++i)
        expected.push_back(original[i].pt);
    for (const auto& s : column)
        got.push_back(s.pt);
    EXPECT_EQ(got, expected);
}

TEST(Deneedling, DesignRunsGoThroughTheVisibleStitchesAlike)
{
    auto make = [] {
        DesignBuilder b;
        b.Colour(1, {0, 0});
        for (const auto& s : Zigzag(6, 50, 4, 2))
            b.Stitch(s.pt.x, s.pt.y);
        return b.Design();
    };
    auto a = make();
    auto c = make();
    DeneedleArea(a);
    DeneedleArea(c);
    EXPECT_EQ(Positions(a), Positions(c));
    // The design starts with 32 entries, the colour change and 31 zigzag stitches, so fewer means
    // that some were removed.
    EXPECT_LT(Sub(a).stitches.size(), 32u);
    auto hidden = make();
    hidden.colourVisibility.assign(1, false);
    DeneedleArea(hidden);
    EXPECT_EQ(Sub(hidden).stitches.size(), 32u);
    std::vector<CEmbStitch> none;
    DeneedleArea(none);
    EXPECT_TRUE(none.empty());
}

// Gives each test a directory of its own, named after the process so that runs side by side do not
// collide. TearDown removes it even when an assertion ended the test early.
class StampFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = std::filesystem::temp_directory_path() / ("stamp-files-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::wstring Wide(const std::filesystem::path& p) { return p.wstring(); }
    std::filesystem::path dir;
};

TEST_F(StampFiles, OnlyRegularFilesWithinTheLimitAreRead)
{
    const auto small = dir / "small.bwd";
    {
        std::FILE* f = std::fopen(small.c_str(), "wb");
        std::fwrite("abc", 1, 3, f);
        std::fclose(f);
    }
    EXPECT_EQ(ReadFileContentAsDataArray(Wide(small)), (std::vector<uint8_t>{'a', 'b', 'c'}));
    const auto empty = dir / "empty.bwd";
    std::fclose(std::fopen(empty.c_str(), "wb"));
    EXPECT_TRUE(ReadFileContentAsDataArray(Wide(empty)).empty());
    EXPECT_TRUE(ReadFileContentAsDataArray(Wide(dir / "missing.bwd")).empty());
    EXPECT_TRUE(ReadFileContentAsDataArray(Wide(dir)).empty());
    const auto fifo = dir / "fifo";
    // Opening a FIFO for reading normally waits for a writer, and there is none here, so the
    // reader must turn it down without getting stuck.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_TRUE(ReadFileContentAsDataArray(Wide(fifo)).empty());
    const auto big = dir / "big.bwd";
    const int fd = ::open(big.c_str(), O_CREAT | O_WRONLY, 0600);
    ASSERT_GE(fd, 0);
    // One byte over the limit is the smallest size that has to be refused.
    ASSERT_EQ(::ftruncate(fd, off_t(kStampFileByteLimit + 1)), 0); // sparse: no disk used
    ::close(fd);
    EXPECT_TRUE(ReadFileContentAsDataArray(Wide(big)).empty());
}

TEST(StampDrawingBytes, BadBytesComeBackAsAnError)
{
    // The fixed seed makes the random bytes the same on each run.
    std::mt19937 g(7);
    std::vector<uint8_t> random(4096);
    for (auto& b : random)
        b = uint8_t(g());
    for (const auto& bytes : {std::vector<uint8_t>{}, std::vector<uint8_t>{'B', 'W'}, random}) {
        const auto result = LoadPfffFromBytesArray(bytes);
        EXPECT_TRUE(result.error.has_value()) << bytes.size();
        EXPECT_FALSE(result.root);
    }
    // A drawing written by the format's writer reads back whole; every shorter prefix is refused.
    const Brushwise::CRoot root;
    Brushwise::SavePFFFSource source;
    source.root = &root;
    Archivers::MemoryStreamRW out;
    // The writer returns something that tests true on failure, so false means the drawing was
    // written.
    ASSERT_FALSE(Brushwise::SavePFFFV1(out, source));
    const auto whole = LoadPfffFromBytesArray(out.Bytes());
    EXPECT_FALSE(whole.error.has_value());
    EXPECT_TRUE(whole.root);
    // The loop stops before the full length, because the complete drawing is the one input that
    // loads.
    for (size_t n = 0; n < out.Bytes().size(); ++n)
        EXPECT_TRUE(LoadPfffFromBytesArray({out.Bytes().begin(), out.Bytes().begin() + long(n)}).error.has_value()) << n;
}

} // namespace
} // namespace QorSoftware::StEdTests

namespace QorSoftware::StEdTests {
namespace {

TEST(StampPaths, CurvePointsAreMappedRoundedAndFlaggedAtCorners)
{
    struct Case {
        const char* what;
        std::vector<CommonTypes::PointF> points;
        std::vector<int> corners;
        float scale, moveX;
        StampPath want;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::vector<Case> cases = {
        {"halves away from zero", {{2.5f, -2.5f}, {1.49f, -0.5f}}, {1, 0}, 1, 0, {{3, -3, 1}, {1, -1, 0}}},
        {"scaled and moved", {{1, 2}, {3, 4}}, {0, 1}, 2, 10, {{12, 4, 0}, {16, 8, 1}}},
        {"a corner flag of 5", {{0, 0}}, {5}, 1, 0, {{0, 0, 1}}},
        {"no number or beyond the integers left out", {{nan, 0}, {1e30f, 0}, {7, 7}}, {1, 1, 0}, 1, 0, {{7, 7, 0}}},
        {"no points", {}, {}, 1, 0, {}},
    };
    for (const Case& c : cases) {
        auto path = Brushwise::MakeQorCurvePath();
        path->AddCurve(c.points.data(), c.corners.data(), c.points.size());
        path->AddCurve(c.points.data(), c.corners.data(), c.points.size()); // curves concatenated
        Brushwise::CMatrix3x3 m;
        m.m[0][0] = m.m[1][1] = c.scale;
        m.m[0][2] = c.moveX;
        StampPath twice = c.want;
        // Both curves end up in one path with nothing marking the border between them, so the
        // expected list is simply repeated.
        twice.insert(twice.end(), c.want.begin(), c.want.end());
        EXPECT_EQ(extractPathDataFromCQorCurvePath(*path, m), twice) << c.what;
    }
}

TEST_F(StampFiles, ADrawingsCurveAndTriplePathsBecomeStampPathsInDocumentUnits)
{
    using namespace Brushwise;
    CRoot root;
    auto group = std::make_shared<CGroup>();
    CMatrix3x3 moved;
    // The group moves its children 100 units in x, so a correct result shows that the transform of
    // a parent reaches the path points.
    moved.m[0][2] = 100;
    group->SetTransform(moved);
    root.ChildAdd(group);
    auto curve = std::shared_ptr<CQorCurvePath>(MakeQorCurvePath());
    const std::vector<CommonTypes::PointF> line = {{0, 0}, {50, 0}};
    const std::vector<int> corners = {1, 1};
    curve->AddCurve(line.data(), corners.data(), line.size());
    group->ChildAdd(curve);
    auto triples = std::shared_ptr<CQorBezierPath>(MakeQorBezierPath());
    // Each triple is control, anchor, control. The controls coincide with their anchors, which
    // gives a straight line from (0, 10) to (80, 10).
    const std::vector<CommonTypes::PointF> t = {{0, 10}, {0, 10}, {0, 10}, {80, 10}, {80, 10}, {80, 10}};
    const std::vector<StatesBezierPoint> s = {ControlPoint, CornerAnchor, ControlPoint,
                                              ControlPoint, CornerAnchor, ControlPoint};
    triples->AddCurveWithPointTriples(t.data(), s.data(), t.size());
    group->ChildAdd(triples);
    auto cardinal = std::shared_ptr<CCardinalPath>(MakeCardinalPath());
    cardinal->AddCurve(line.data(), corners.data(), line.size());
    root.ChildAdd(cardinal);                                          // not a stamp kind
    root.ChildAdd(std::shared_ptr<CQorCurvePath>(MakeQorCurvePath())); // no points

    SavePFFFSource source;
    source.root = &root;
    Archivers::MemoryStreamRW out;
    ASSERT_FALSE(SavePFFFV1(out, source));
    const auto file = dir / "stamp.bwd";
    {
        std::FILE* f = std::fopen(file.c_str(), "wb");
        std::fwrite(out.Bytes().data(), 1, out.Bytes().size(), f);
        std::fclose(f);
    }
    const std::vector<StampPath> paths = GetStampPathsFromBwdFile(Wide(file));
    // Only the two paths inside the group count; the cardinal path and the curve without points
    // leave no entry, not even an empty one.
    ASSERT_EQ(paths.size(), 2u);
    EXPECT_EQ(paths[0], (StampPath{{100, 0, 1}, {150, 0, 1}}));
    ASSERT_FALSE(paths[1].empty());
    // Just the ends of the converted triples are checked, so the number of points between them is
    // left open.
    EXPECT_EQ(paths[1].front(), (StampPathPoint{100, 10, 1}));
    EXPECT_EQ(paths[1].back(), (StampPathPoint{180, 10, 1}));
    EXPECT_TRUE(GetStampPathsFromBwdFile(Wide(dir / "missing.bwd")).empty());
}

} // namespace
} // namespace QorSoftware::StEdTests

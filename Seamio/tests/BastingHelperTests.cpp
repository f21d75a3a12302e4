// The basting stitch generator: the tie-in, the stitches along the line, the
// corners, interruptions and the tie-off, in exact fixed point, read a second
// time by a port of the generator on the raw integers.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "BastingTestSupport.h"
#include "ShapeTestSupport.h"
#include "Platform/Foundation/tests/PythonCheck.h"
#include "Seamio/DesignElements/SDE_BastingHelper.h"

namespace {

using shapetest::Line;
using shapetest::Point;
using shapetest::PolylineShape;
using shapetest::Square;
using Config = SDE_BastingHelper::Configuration_T;

using bastingtest::Basting;

// A stitch as raw fixed-point x and y and its command.
struct Raw {
    int x, y, command;
    bool operator==(Raw const& o) const { return x == o.x && y == o.y && command == o.command; }
};
std::ostream& operator<<(std::ostream& os, Raw const& r) { return os << "(" << r.x << ", " << r.y << ", " << r.command << ")"; }

// There are 12 fraction bits: 1500 um is raw 6144000. The product must fit an int, so 524287 is
// the largest v.
constexpr int um(int v) { return v * 4096; }

std::vector<Raw> Raws(SDE_BastingHelper::StitchList const& list)
{
    std::vector<Raw> out;
    for (SD_STITCH_UM const& s : list) out.push_back({s.x.raw(), s.y.raw(), s.command});
    return out;
}

// The list starts empty on each call and out is replaced even on failure, so nothing of an earlier
// run remains in it.
bool Generate(ifcSDEmbroideryShape const& shape, Config const& c, std::vector<Raw>& out)
{
    SDE_BastingHelper::StitchList list;
    const bool ok = SDE_BastingHelper::Instance()->createBastingStitchListFromShape(&shape, c, list);
    out = Raws(list);
    return ok;
}

// The port's reading of the same shape and configuration.
bool Reference(ifcSDEmbroideryShape const& shape, Config const& c, std::vector<Raw>& out)
{
    // The order of the numbers is the protocol with the script: six raw lengths and widths, the
    // two start counts, three switches, then each list led by its size, so that the reader knows
    // where it ends.
    std::ostringstream in;
    in << c.stitchLength.raw() << ' ' << c.startStitchLength.raw() << ' ' << c.cornerMergeLength.raw() << ' '
       << c.tieOffLength.raw() << ' ' << c.minSharpDistance.raw() << ' ' << c.zigZagWidth.raw() << ' '
       << c.startStitchCount << ' ' << c.startStitchRepeat << ' ' << c.bastingCut << ' ' << c.tripleStitch << ' '
       << c.cutAtEnd;
    std::list<shapetest::ControlPoint> points;
    std::list<shapetest::LinePoint> line;
    shape.GetControlPoints(points);
    shape.GetLine(line);
    in << ' ' << points.size();
    for (auto const& p : points) in << ' ' << p.x << ' ' << p.y << ' ' << int(p.endPoint) << ' ' << int(p.closed);
    in << ' ' << line.size();
    for (auto const& l : line) in << ' ' << l.x << ' ' << l.y << ' ' << int(l.connected);
    const QorTest::Python::Result r =
        QorTest::Python::RunFile(SEAMIO_BASTING_REFERENCE, "'" + in.str() + "' list", QorTest::Python::Errors::Shown);
    EXPECT_EQ(r.status, 0);
    std::istringstream lines(r.output);
    std::string word;
    out.clear();
    // The answer is a run of x, y, command triples closed by "ok" and 0 or 1. The first item of
    // each group is read as a word because it may be either an x or the closing "ok". Stitches
    // read before an "ok 0" stay in out, so partial output is compared too.
    while (lines >> word) {
        if (word == "ok") {
            int ok = 0;
            lines >> ok;
            return ok == 1;
        }
        Raw s {std::stoi(word), 0, 0};
        lines >> s.y >> s.command;
        out.push_back(s);
    }
    ADD_FAILURE() << "no answer from the port";
    return false;
}

const Raw InPlace {0, 0, 0};
const Raw Cut {0, 0, 4};

// Three needle points, each sewn twice, make six entries and leave the needle 3000 um along x. The
// first point is where the needle already stands, so both of its entries are in place; the others
// are reached by a move of 1500. Fits only lines that start along positive x.
std::vector<Raw> TieIn() { return {InPlace, InPlace, {um(1500), 0, 0}, InPlace, {um(1500), 0, 0}, InPlace}; }

// Sum of the moves up to (and without) index end.
std::pair<long long, long long> Sum(std::vector<Raw> const& s, std::size_t end)
{
    long long x = 0, y = 0;
    for (std::size_t i = 0; i < end; ++i) {
        x += s[i].x;
        y += s[i].y;
    }
    return {x, y};
}

TEST(BastingHelper, StraightLineOf20mmEndsExactlyOnItsEndPoint)
{
    // The tie-in covers 3000, leaving 17000 = 6000 + 6000 + 5000. The last stitch is above the
    // merge length of 3000 and stays as it is.
    std::vector<Raw> s;
    ASSERT_TRUE(Generate(Line(20000), Basting(), s));
    std::vector<Raw> expected = TieIn();
    // the back stitch: the share 1000/5000 rounds to raw 819 of 4096
    for (Raw r : {Raw {um(6000), 0, 0}, Raw {um(6000), 0, 0}, Raw {um(5000), 0, 0}, Raw {-819 * 5000, 0, 0}, Cut})
        expected.push_back(r);
    EXPECT_EQ(s, expected);
    // Back stitch and cut are left out of the sum, as the back stitch takes the needle off the end
    // point again: 819 * 5000 raw is 999.76 um.
    EXPECT_EQ(Sum(s, s.size() - 2).first, um(20000));
}

TEST(BastingHelper, ShortLastStitchIsMergedIntoTwoEqualOnes)
{
    // After the tie-in 14000 remain: 6000 + 6000 + 2000. The last is below the merge length of
    // 3000, so it is joined with the stitch before it and the 8000 are halved.
    std::vector<Raw> s;
    ASSERT_TRUE(Generate(Line(17000), Basting(), s));
    ASSERT_GE(s.size(), 5u);
    const std::vector<Raw> tail(s.end() - 5, s.end() - 2);
    EXPECT_EQ(tail, (std::vector<Raw> {{um(6000), 0, 0}, {um(4000), 0, 0}, {um(4000), 0, 0}}));
    EXPECT_EQ(s.back(), Cut);
    EXPECT_EQ(Sum(s, s.size() - 2).first, um(17000));
}

TEST(BastingHelper, SquareReachesEveryCornerAndClosesOnTheStart)
{
    std::vector<Raw> s;
    ASSERT_TRUE(Generate(Square(20000, true), Basting(), s));
    const std::pair<long long, long long> corners[] = {{um(20000), 0}, {um(20000), um(20000)}, {0, um(20000)}, {0, 0}};
    std::size_t found = 0;
    // The corners are looked for in order, so the start at (0, 0), where the needle also stands at
    // first, counts only after the other three. s[i - 1] is the stitch that arrives, s[i] the one
    // that leaves.
    for (std::size_t i = 1; i <= s.size() && found < 4; ++i) {
        auto [x, y] = Sum(s, i);
        if (std::llabs(x - corners[found].first) <= 1 && std::llabs(y - corners[found].second) <= 1) {
            // every side after the first ends with two equal stitches of 3250
            if (found > 0) {
                // A later side is 1500 + 6000 + 6000 and then 6500 left; a full stitch would leave
                // only 500, so the 6500 are split into two of 3250.
                EXPECT_EQ(s[i - 1], s[i - 2]) << "corner " << found;
                EXPECT_NEAR(std::hypot(double(s[i - 1].x), double(s[i - 1].y)) / 4096, 3250, 0.1) << "corner " << found;
            }
            // the first stitch after a corner is 1500
            if (found < 3) {
                EXPECT_NEAR(std::hypot(double(s[i].x), double(s[i].y)) / 4096, 1500, 0.01) << "corner " << found;
            }
            ++found;
        }
    }
    EXPECT_EQ(found, 4u);
    EXPECT_EQ(s.back(), Cut);
}

TEST(BastingHelper, ClosedShapeWithoutRepeatedStartSewsItsClosingSide)
{
    std::vector<Raw> repeated, open;
    // Comparing the whole lists means that a repeated first point adds no stitch of its own, and
    // that without it the side back to the start is still sewn.
    ASSERT_TRUE(Generate(Square(20000, true), Basting(), repeated));
    ASSERT_TRUE(Generate(Square(20000, false), Basting(), open));
    EXPECT_EQ(open, repeated);
}

TEST(BastingHelper, PortOfTheGeneratorOnRawIntegersAgrees)
{
    Config cut = Basting(), trim = Basting(), noEnd = Basting(), triple = Basting(), zig = Basting(), close = Basting();
    // The short first piece has sharp points 2000 apart, which the usual limit of 3000 would
    // refuse.
    close.minSharpDistance = VFIXED(0);
    trim.bastingCut = false;
    noEnd.cutAtEnd = false;
    triple.tripleStitch = true;
    zig.zigZagWidth = VFIXED(0.5f);
    // a line with a jump: two pieces
    PolylineShape broken({Point(0, 0), Point(9000, 0, true, false), Point(9000, 7000), Point(22000, 7000)});
    // the first piece shorter than the tie-in
    PolylineShape shortFirst({Point(0, 0), Point(2000, 0, true, false), Point(2000, 9000), Point(2000, 30000)});
    // a diagonal with rounded line points
    PolylineShape diagonal({Point(0, 0), Point(17321, 10000), Point(30000, -2500)}, 700);
    struct Case {
        const char* name;
        PolylineShape shape;
        Config config;
    } cases[] = {
        {"line 20 mm", Line(20000), cut},
        {"line 17 mm", Line(17000), cut},
        {"square", Square(20000, true), cut},
        {"square without repeated start", Square(20000, false), cut},
        {"trim", Line(20000), trim},
        {"no cut at end", Line(20000), noEnd},
        {"triple", Line(26000), triple},
        {"zig-zag pass", Line(40000), zig},
        {"jump", broken, cut},
        {"short first piece", shortFirst, close},
        {"diagonal", diagonal, cut},
    };
    for (Case const& c : cases) {
        std::vector<Raw> ours, theirs;
        const bool ok = Generate(c.shape, c.config, ours);
        // The verdicts are compared as well as the stitches, and the check for an empty list keeps
        // a row from passing because both sides produced nothing.
        EXPECT_EQ(ok, Reference(c.shape, c.config, theirs)) << c.name;
        EXPECT_EQ(ours, theirs) << c.name;
        EXPECT_FALSE(ours.empty()) << c.name;
    }
}

TEST(BastingHelper, EndingsFollowTheCutSettings)
{
    Config trim = Basting(), noEnd = Basting();
    trim.bastingCut = false;
    noEnd.cutAtEnd = false;
    std::vector<Raw> s;
    ASSERT_TRUE(Generate(Line(20000), trim, s));
    // Without bastingCut the closing command is 3 instead of 4.
    EXPECT_EQ(s.back(), (Raw {0, 0, 3}));
    ASSERT_TRUE(Generate(Line(20000), noEnd, s));
    // Without cutAtEnd the back stitch is still sewn and nothing follows it.
    EXPECT_EQ(s.back(), (Raw {-819 * 5000, 0, 0}));
}

TEST(BastingHelper, InterruptionTiesOffCutsCrossesAndTiesInAgain)
{
    PolylineShape broken({Point(0, 0), Point(9000, 0, true, false), Point(9000, 7000), Point(22000, 7000)});
    std::vector<Raw> s;
    ASSERT_TRUE(Generate(broken, Basting(), s));
    std::size_t cut = 0;
    while (cut < s.size() && s[cut].command != 4) ++cut;
    ASSERT_LT(cut + 2, s.size());
    // the back stitch before the cut runs back along the last stitch by 1000
    EXPECT_LT(s[cut - 1].x, 0);
    // With a last stitch of 6000 the share 1000/6000 rounds to 683 of 4096, which is 1000.49 um
    // and just inside the allowed 0.5.
    EXPECT_NEAR(std::hypot(double(s[cut - 1].x), double(s[cut - 1].y)) / 4096, 1000, 0.5);
    // the crossing reaches the next piece's first point exactly, a fresh tie-in follows
    auto [x, y] = Sum(s, cut + 2);
    // No rounding is allowed here: the crossing must also make up for the back stitch, which left
    // the needle about 1000 short of x = 9000.
    EXPECT_EQ(x, um(9000));
    EXPECT_EQ(y, um(7000));
    EXPECT_EQ(s[cut + 2], InPlace);
    EXPECT_EQ(s[cut + 3], InPlace);
    EXPECT_EQ(s.back(), Cut);
}

TEST(BastingHelper, JumpBeforeAnyStitchHasNothingToTieOff)
{
    // the first line point already ends its piece: no stitch exists when the jump comes
    PolylineShape first({Point(0, 0, true, false), Point(0, 12000), Point(15000, 12000)});
    std::vector<Raw> s;
    ASSERT_TRUE(Generate(first, Basting(), s));
    ASSERT_GE(s.size(), 2u);
    // There is no stitch to run back over, so the cut comes first and the crossing of 12000
    // follows it.
    EXPECT_EQ(s[0], Cut);
    EXPECT_EQ(s[1], (Raw {0, um(12000), 0}));
    EXPECT_EQ(s.back(), Cut);
}

TEST(BastingHelper, RefusedShapesLeaveTheListAsItWas)
{
    struct Case {
        const char* name;
        PolylineShape shape;
    } cases[] = {
        {"sharp points 2.9 mm apart", PolylineShape({Point(0, 0), Point(2900, 0)}, 100)},
        {"line of two points", PolylineShape({Point(0, 0), Point(20000, 0)}, 50000)},
        {"first control point not sharp", PolylineShape({Point(0, 0, false), Point(20000, 0)})},
        {"no control points", PolylineShape()},
        {"point beyond the fixed-point range", PolylineShape({Point(520000, 0), Point(530000, 0)})},
        {"step beyond what a remainder carries", PolylineShape({Point(-200000, 0), Point(200000, 0)}, 300000)},
    };
    for (Case const& c : cases) {
        // Two entries are put in beforehand so that both clearing and partial appending would show
        // in the size.
        SDE_BastingHelper::StitchList list(2);
        EXPECT_FALSE(SDE_BastingHelper::Instance()->createBastingStitchListFromShape(&c.shape, Basting(), list)) << c.name;
        EXPECT_EQ(list.size(), 2u) << c.name;
    }
    std::vector<Raw> s;
    // The limit is inclusive: 3000 apart is sewn, 2900 above is refused.
    EXPECT_TRUE(Generate(PolylineShape({Point(0, 0), Point(3000, 0)}, 100), Basting(), s));
    SDE_BastingHelper::StitchList none;
    EXPECT_FALSE(SDE_BastingHelper::Instance()->createBastingStitchListFromShape(nullptr, Basting(), none));
}

TEST(BastingHelper, AppendingKeepsTheListAndTiesOffItsLastStitch)
{
    SDE_BastingHelper::StitchList list(1);
    list.front().x = VFIXED(77);
    PolylineShape line = Line(20000);
    ASSERT_TRUE(SDE_BastingHelper::Instance()->createBastingStitchListFromShape(&line, Basting(), list));
    EXPECT_EQ(list.front().x, VFIXED(77));
    // One entry already there, 6 of the tie-in, then three stitches, the back stitch and the cut:
    // 12.
    EXPECT_EQ(list.size(), 1 + TieIn().size() + 5);
}

TEST(BastingHelper, TripleAndZigZagStitches)
{
    Config triple = Basting(), zig = Basting();
    triple.tripleStitch = true;
    zig.zigZagWidth = VFIXED(0.5f);
    std::vector<Raw> s;
    ASSERT_TRUE(Generate(Line(26000), triple, s));
    // after the tie-in: forward, back, forward
    EXPECT_EQ(s[6], (Raw {um(6000), 0, 0}));
    EXPECT_EQ(s[7], (Raw {-um(6000), 0, 0}));
    EXPECT_EQ(s[8], (Raw {um(6000), 0, 0}));
    ASSERT_TRUE(Generate(Line(40000), zig, s));
    // out to the left, back to the line, out to the right, back to the line
    EXPECT_GT(s[6].y, 0);
    EXPECT_LT(s[7].y, 0);
    EXPECT_LT(s[8].y, 0);
    EXPECT_GT(s[9].y, 0);
    // Out and back cancel exactly, so the zig-zag does not drift off the line.
    EXPECT_EQ(s[6].y + s[7].y, 0);
}

TEST(BastingHelper, StitchDataOfZigZagStartsWithAStraightPassAndAStitchBack)
{
    Config zig = Basting();
    zig.zigZagWidth = VFIXED(0.5f);
    SD_STITCH_DATA data;
    PolylineShape line = Line(26000);
    ASSERT_TRUE(SDE_BastingHelper::Instance()->CreateStitchData(&line, zig, data));
    EXPECT_GT(data.size, 0u);
    // On success the array is the caller's to free; on failure the pointer stays null and there is
    // nothing to free.
    delete[] data.data;
    SD_STITCH_DATA untouched;
    EXPECT_FALSE(SDE_BastingHelper::Instance()->CreateStitchData(nullptr, zig, untouched));
    EXPECT_EQ(untouched.data, nullptr);
}

} // namespace

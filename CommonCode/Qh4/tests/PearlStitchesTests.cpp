/*
 * Checks how a pearl string becomes needle points with ties at both ends, and how strings that
 * bend too sharply or come too close are found. PearlStitches handles one string, with an error
 * mode that ignores, stops at or collects problems. FindPearlLinesCollisions compares strings of
 * different groups and returns drawings for each string that collides. Draw runs such drawings
 * against a recording callback, so the tests can check colours and counts. The collision search is
 * also compared with a plain test of every pair.
 */
#include "Qh4/Emb/RecreationParams/PearlLinesCollisions.h"
#include "Qh4/Emb/RecreationParams/PearlStitches.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

using namespace QorSoftware;
using namespace QorSoftware::Qh4;
using namespace QorSoftware::Qh4::RecreationParams;
using CommonTypes::PointI;
using RGB = PearlStitchesResult::DrawFunctions::RGB;

namespace {
YarnOrPearlObject Pearls(std::vector<YarnOrPearlPoint> pts, uint16_t size = 20)
{
    YarnOrPearlObject o;
    o.size = size;
    o.points = std::move(pts);
    return o;
}

std::vector<PointI> Positions(const std::vector<CEmbStitch>& stitches)
{
    std::vector<PointI> out;
    for (const auto& s : stitches)
        out.push_back(s.pt);
    return out;
}

struct Drawn {
    std::vector<PointI> points;
    RGB rgb;
};

std::vector<Drawn> Draw(const std::vector<PearlStitchesResult::ErrorDrawing>& drawings)
{
    std::vector<Drawn> out;
    PearlStitchesResult::DrawFunctions f;
    // Records each line instead of painting it, which makes the colour and the number of lines
    // available to the tests.
    f.drawLine = [&out](std::vector<PointI> pts, RGB rgb) { out.push_back({std::move(pts), rgb}); };
    for (const auto& d : drawings)
        d(f);
    return out;
}

// The needle points between the ten lead-in and six end ties.
std::vector<PointI> NeedlePart(const PearlStitchesResult& r)
{
    // The string must have produced at least the 16 tie stitches, or the two iterators would
    // cross.
    auto p = Positions(r.pearlStitches);
    return std::vector<PointI>(p.begin() + 10, p.end() - 6);
}
} // namespace

TEST(PearlStitches, SpacingFollowsThePearlSize)
{
    for (auto [size, spacing] : {std::pair{20, 25}, {40, 40}, {30, 42}}) {
        const auto r = PearlStitches(Pearls({{0, 0, 0}, {300, 0, 0}}, uint16_t(size)),
                                     EPearlStitchesErrorCalculation::NoErrorCheck);
        const auto needles = NeedlePart(r);
        ASSERT_GE(needles.size(), 3u);
        // Every gap has to be exact, so the spacing is not stretched to fit the length: 300 is no
        // multiple of 40 or 42.
        for (size_t i = 1; i < needles.size(); ++i)
            EXPECT_EQ(needles[i].x - needles[i - 1].x, spacing) << size;
    }
}

TEST(PearlStitches, StraightStringIsTiedAlongItsDirection)
{
    const auto r = PearlStitches(Pearls({{0, 0, 0}, {100, 0, 0}}), EPearlStitchesErrorCalculation::NoErrorCheck);
    ASSERT_TRUE(r.success);
    const auto p = Positions(r.pearlStitches);
    // q = (2, 0): ten lead-in points from (-20, 0), the needle points 0, 25, 50, 75, 100,
    // and six points 2 apart beyond the last.
    std::vector<PointI> expected;
    for (int i = 0; i < 10; ++i)
        expected.push_back({-20 + 2 * i, 0});
    for (int x : {0, 25, 50, 75, 100})
        expected.push_back({x, 0});
    for (int j = 1; j <= 6; ++j)
        expected.push_back({100 + 2 * j, 0});
    EXPECT_EQ(p, expected);
    EXPECT_EQ(r.pearlStitches.front().stitchType, EmbStitchType::ColourChange);
    EXPECT_EQ(r.pearlStitches.back().stitchType, EmbStitchType::Stitch);
    EXPECT_EQ(Positions(r.stitches), p);
}

TEST(PearlStitches, TieDirectionsRoundPerAxis)
{
    // Each direction is doubled and rounded per axis: (0.6, 0.8) gives (1.2, 1.6) and so (1, 2),
    // while (0.2, -0.98) gives (0.4, -1.96) and so (0, -2). The lead-in starts ten steps back, at
    // (100 - 10, 100 - 20). The 17 points are 10 lead-in, 1 needle and 6 end points.
    const auto t = PearlStitchAddTie(0.6f, 0.8f, {{100, 100}}, 0.2f, -0.98f);
    ASSERT_EQ(t.size(), 17u);
    EXPECT_EQ(t[0], (PointI{90, 80}));  // q = (1, 2)
    EXPECT_EQ(t[9], (PointI{99, 98}));
    EXPECT_EQ(t[11], (PointI{100, 98})); // q' = (0, -2)
    EXPECT_TRUE(PearlStitchAddTie(1, 0, {}, 1, 0).empty());
    // One needle point keeps both directions at (1, 0).
    const auto r = PearlStitches(Pearls({{5, 5, 0}, {10, 5, 0}}), EPearlStitchesErrorCalculation::NoErrorCheck);
    ASSERT_EQ(r.pearlStitches.size(), 17u);
    EXPECT_EQ(r.pearlStitches.front().pt, (PointI{-15, 5}));
    EXPECT_EQ(r.pearlStitches.back().pt, (PointI{17, 5}));
}

TEST(PearlStitches, SharpCornersFailTheCheck)
{
    const auto right = Pearls({{0, 0, 1}, {200, 0, 1}, {200, 200, 1}});
    // The second leg goes 141 along both axes, a turn of 45 degrees with about the same length of
    // 200 as the first.
    const auto bend45 = Pearls({{0, 0, 1}, {200, 0, 1}, {341, 141, 1}});
    EXPECT_FALSE(PearlStitches(right, EPearlStitchesErrorCalculation::StopAtFirstError).success);
    const auto collected = PearlStitches(right, EPearlStitchesErrorCalculation::CollectErrors);
    EXPECT_FALSE(collected.success);
    EXPECT_TRUE(collected.hasErrors);
    // Collecting goes on past the first problem but still gives no usable stitches, only drawings
    // of what is wrong.
    EXPECT_TRUE(collected.stitches.empty());
    const auto drawn = Draw(collected.errorDrawings);
    ASSERT_FALSE(drawn.empty());
    EXPECT_EQ(drawn[0].rgb, (RGB{250, 20, 20}));
    EXPECT_TRUE(PearlStitches(bend45, EPearlStitchesErrorCalculation::StopAtFirstError).success);
    EXPECT_TRUE(PearlStitches(right, EPearlStitchesErrorCalculation::NoErrorCheck).success);
}

TEST(PearlStitches, StringThatDoublesBackCollidesWithItself)
{
    // Out along y = 0 and back along y = 20, with smooth ends so no corner is sharp
    // enough to be reported first.
    std::vector<YarnOrPearlPoint> pts;
    for (int x = 0; x <= 400; x += 50)
        pts.push_back({float(x), 0, 0});
    // Five points in steps of 30 degrees on a half circle of radius 10 around (400, 10), joining
    // the row y = 0 to the row y = 20.
    for (int a = 1; a < 6; ++a)
        pts.push_back({float(400 + 10 * std::sin(a * 3.14159 / 6)), float(10 - 10 * std::cos(a * 3.14159 / 6)), 0});
    for (int x = 400; x >= 0; x -= 50)
        pts.push_back({float(x), 20, 0});
    // Size 40 needs more room than the 20 units between the two rows.
    const auto string = Pearls(pts, 40);
    EXPECT_FALSE(PearlStitches(string, EPearlStitchesErrorCalculation::StopAtFirstError).success);
    const auto r = PearlStitches(string, EPearlStitchesErrorCalculation::CollectErrors);
    ASSERT_TRUE(r.hasErrors);
    // Other problems may be drawn as well, so any one drawing in the self-collision colour is
    // enough.
    bool purple = false;
    for (const auto& d : Draw(r.errorDrawings))
        purple = purple || d.rgb == RGB{200, 80, 220};
    EXPECT_TRUE(purple);
    EXPECT_TRUE(PearlStitches(string, EPearlStitchesErrorCalculation::NoErrorCheck).success);
}

TEST(PearlLinesCollisions, EmptyOrSingleGroupFindsNothing)
{
    EXPECT_FALSE(FindPearlLinesCollisions(std::vector<YarnOrPearlObject>{}).has_value());
    const auto a = Pearls({{0, 0, 0}, {300, 0, 0}});
    // The same string twice overlaps completely, yet nothing is reported, since strings within one
    // group are not compared with each other.
    EXPECT_FALSE(FindPearlLinesCollisions(std::vector<std::vector<YarnOrPearlObject>>{{a, a}}).has_value());
}

TEST(PearlLinesCollisions, OverlappingStringsOfDifferentGroupsAreMarkedOrange)
{
    const auto a = Pearls({{0, 0, 0}, {300, 0, 0}});
    const auto b = Pearls({{0, 10, 0}, {300, 10, 0}});
    const auto r = FindPearlLinesCollisions(std::vector<YarnOrPearlObject>{a, b});
    ASSERT_TRUE(r.has_value());
    ASSERT_EQ(r->size(), 2u);
    for (const auto& [index, drawings] : *r) {
        const auto drawn = Draw(drawings);
        ASSERT_EQ(drawn.size(), 1u) << index; // one run, not one per segment
        EXPECT_EQ(drawn[0].rgb, (RGB{237, 166, 59}));
    }
    // Far apart: boxes grown by 45 do not meet.
    const auto far = Pearls({{0, 500, 0}, {300, 500, 0}});
    EXPECT_FALSE(FindPearlLinesCollisions(std::vector<YarnOrPearlObject>{a, far}).has_value());
}

TEST(PearlLinesCollisions, GridSearchMatchesEveryPairTest)
{
    // Reference: every segment of A against every segment of every B of another group.
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> coord(0, 600);
    std::vector<YarnOrPearlObject> objects;
    for (int i = 0; i < 8; ++i) {
        std::vector<YarnOrPearlPoint> pts;
        for (int k = 0; k < 4; ++k)
            pts.push_back({coord(rng), coord(rng), 0});
        objects.push_back(Pearls(pts, i % 2 ? 40 : 20));
    }
    std::vector<std::vector<PointI>> points;
    for (const auto& o : objects) {
        std::vector<PointI> p;
        // Repeated positions are dropped, so that no segment has zero length and segment indexes
        // match on both sides of the comparison.
        for (const auto& s : PearlStitches(o, EPearlStitchesErrorCalculation::NoErrorCheck).pearlStitches)
            if (p.empty() || !(p.back() == s.pt))
                p.push_back(s.pt);
        points.push_back(p);
    }
    auto reach = [](PointI a, PointI b) {
        const int64_t dx = b.x - a.x, dy = b.y - a.y, d2 = dx * dx + dy * dy;
        // The reach depends on the segment's squared length: a tie step of 2 has d2 = 4 and
        // reaches 2, a length of 24 has 576 and reaches 24, a length of 30 has 900 and reaches 25,
        // and from 40 upwards it is 40.
        return d2 <= 15 ? 2.f : d2 <= 624 ? std::hypot(float(dx), float(dy)) : d2 < 1600 ? 25.f : 40.f;
    };
    auto mid = [](PointI a, PointI b) {
        return CommonTypes::PointF{float(a.x) + (float(b.x) - float(a.x)) * 0.5f,
                                   float(a.y) + (float(b.y) - float(a.y)) * 0.5f};
    };
    std::map<uint64_t, size_t> expectedRuns;
    for (size_t i = 0; i < points.size(); ++i) {
        std::vector<int> marks(points[i].size(), 0);
        for (size_t j = 0; j < points.size(); ++j) {
            if (i == j)
                continue;
            for (size_t a = 0; a + 1 < points[i].size(); ++a)
                for (size_t b = 0; b + 1 < points[j].size(); ++b) {
                    const auto ma = mid(points[i][a], points[i][a + 1]), mb = mid(points[j][b], points[j][b + 1]);
                    const float s = reach(points[i][a], points[i][a + 1]) + reach(points[j][b], points[j][b + 1]);
                    const float dx = ma.x - mb.x, dy = ma.y - mb.y;
                    // Two segments collide when their reaches together span the distance between
                    // their midpoints; squaring both sides avoids a root, and touching counts.
                    if (s * s >= dx * dx + dy * dy)
                        marks[a] = 2;
                }
        }
        // Neighbouring marked segments form one run, counted at its first segment: marks 2, 2, 0,
        // 2 make two runs. This is compared with the number of drawings per string.
        size_t runs = 0;
        for (size_t s = 0; s + 1 < points[i].size(); ++s)
            if (marks[s] == 2 && (s == 0 || marks[s - 1] != 2))
                ++runs;
        // Strings without a collision are left out, because the result has no entry for them
        // either.
        if (runs)
            expectedRuns[i] = runs;
    }
    const auto r = FindPearlLinesCollisions(objects);
    std::map<uint64_t, size_t> got;
    if (r)
        for (const auto& [index, drawings] : *r)
            got[index] = drawings.size();
    // Makes sure that the random strings do collide; otherwise two empty maps would compare equal
    // and prove nothing.
    EXPECT_FALSE(expectedRuns.empty());
    EXPECT_EQ(got, expectedRuns);
}

TEST(PearlLinesCollisions, ClosestParallelApproach)
{
    ClosestParallelApproachOfTwoLines c;
    // The last argument is an inclusive limit: a distance of 7 is found with 7 but not with 6.
    EXPECT_EQ(c.Calculate({0, 0}, {100, 0}, {50, 7}, {150, 7}, 7), optional<int>(7));
    EXPECT_FALSE(c.Calculate({0, 0}, {100, 0}, {50, 7}, {150, 7}, 6).has_value());
    // Only 3 apart in y, but the x ranges 0 to 100 and 200 to 300 do not overlap, so there is no
    // parallel approach.
    EXPECT_FALSE(c.Calculate({0, 0}, {100, 0}, {200, 3}, {300, 3}, 10).has_value());
    // Turned onto the first segment's row: a segment above a diagonal.
    EXPECT_EQ(c.Calculate({0, 0}, {100, 100}, {0, 10}, {100, 110}, 10), optional<int>(7));
}

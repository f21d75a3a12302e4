/*
 * Checks how yarn lines become stitches, from the clean-up of needle points to the final
 * sub-design. Control points are turned into pixel lines, needle points are picked along them at a
 * given length, short stitches and tight corners are cleaned up, and tie stitches are added at
 * both ends. The clean-up is tested on small lines and also against slower reference versions on
 * pseudo-random input. The last tests run the complete conversion and look at stitch types,
 * positions and the thread colour.
 */
#include "Maths/CurveToPixels.h"
#include "Qh4/Emb/EmbSubDesign.h"
#include "Qh4/Emb/RecreationParams/YarnStitchAlgorithm.h"
#include "Qh4/Emb/RecreationParams/YarnStitches.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>
#include <stdexcept>

using namespace QorSoftware;
using namespace QorSoftware::Qh4;
using namespace QorSoftware::Qh4::RecreationParams;
using CommonTypes::PointI;
using YPoint = YarnStitchAlgorithm::PointF;
using RibbonTestJoin::Point;
using RibbonTestJoin::VPoint;
using RibbonTestJoin::YarnAttachmentLogic;

namespace {
double Dist(YPoint a, YPoint b) { return std::hypot(double(b.x) - a.x, double(b.y) - a.y); }

// Sets just the points; colour and other fields keep their defaults unless the test changes them.
YarnOrPearlObject Line(std::vector<YarnOrPearlPoint> pts)
{
    YarnOrPearlObject o;
    o.points = std::move(pts);
    return o;
}

std::vector<PointI> NeedlePoints(const std::vector<PointI>& control, std::vector<int32_t> types, int length)
{
    std::vector<int32_t> anchors;
    // The anchors come back as positions in the pixel list, so they are valid only together with
    // the pixels of this same call.
    const auto pixels = Maths::QorCurveToPixels(control.data(), types.data(), int(control.size()), &anchors);
    std::vector<PointI> out;
    CollectRunningStitchNeedlePointsImpl(pixels.data(), int(pixels.size()), anchors.data(), int(anchors.size()),
                                         length, out);
    return out;
}
} // namespace

TEST(YarnAttachment, EmptyAndOnePointLinesPassEveryStep)
{
    const std::vector<YPoint> empty, one{{3, 4}};
    for (const auto& line : {empty, one}) {
        EXPECT_EQ(YarnStitchAlgorithm::RemoveShortStitches(line), line);
        EXPECT_EQ(YarnStitchAlgorithm::SmoothTightCorners(line), line);
        EXPECT_EQ(YarnStitchAlgorithm::AddTieStitches(line, 10), line);
    }
}

TEST(YarnAttachment, ShortTwoPointLineKeepsOnlyItsLastPointUnlessItRoundsToTen)
{
    // Lengths are rounded before they are compared with 10: 9.4 becomes 9 and is short, 9.5
    // becomes 10 and stays.
    EXPECT_EQ(YarnStitchAlgorithm::RemoveShortStitches({{0, 0}, {9.4f, 0}}), (std::vector<YPoint>{{9.4f, 0}}));
    const std::vector<YPoint> kept{{0, 0}, {9.5f, 0}};
    EXPECT_EQ(YarnStitchAlgorithm::RemoveShortStitches(kept), kept);
}

TEST(YarnAttachment, ShortInteriorStitchLosesTheEndAtTheMilderCorner)
{
    // The stitch (100,0)-(105,0) is short; its end (105,0) turns sharply, its start
    // not at all, so the start goes.
    const std::vector<YPoint> line{{0, 0}, {100, 0}, {105, 0}, {105, 100}};
    EXPECT_EQ(YarnStitchAlgorithm::RemoveShortStitches(line), (std::vector<YPoint>{{0, 0}, {105, 0}, {105, 100}}));
}

TEST(YarnAttachment, InsertStraightStitchesUsesATruncatedIntegerStep)
{
    // The last point is the requested end itself, so the last stitch absorbs what the whole-number
    // steps leave over: 15 to 23 is 8 units, after three steps of 5.
    const VPoint v = YarnAttachmentLogic::InsertStraightStitches({0, 0}, {23, 0}, 4, 5);
    EXPECT_EQ(v.points, (std::vector<Point>{{0, 0}, {5, 0}, {10, 0}, {15, 0}, {23, 0}}));
    EXPECT_EQ(YarnAttachmentLogic::InsertStraightStitches({0, 0}, {8.4, 0}, 4, 5).Length(), 2);
}

TEST(YarnAttachment, SmoothTightCornersByTurnAngle)
{
    // Builds two legs of 100 units whose direction changes by the given angle at (100, 0); 0
    // degrees would be a straight line. The three angles used fall below 75, between 75 and 135,
    // and above 135, one for each outcome of the smoothing.
    auto corner = [](double degrees) {
        const double a = degrees * 3.14159265358979 / 180;
        return std::vector<YPoint>{{0, 0}, {100, 0}, {float(100 + 100 * std::cos(a)), float(100 * std::sin(a))}};
    };
    EXPECT_EQ(YarnStitchAlgorithm::SmoothTightCorners(corner(74)).size(), 3u);
    const auto right = YarnStitchAlgorithm::SmoothTightCorners(corner(90));
    ASSERT_EQ(right.size(), 4u); // corner point replaced by two
    EXPECT_NE(right[1], (YPoint{100, 0}));
    EXPECT_NE(right[2], (YPoint{100, 0}));
    const auto sharp = YarnStitchAlgorithm::SmoothTightCorners(corner(150));
    ASSERT_EQ(sharp.size(), 5u); // two points around the kept corner point
    EXPECT_EQ(sharp[2], (YPoint{100, 0}));
}

TEST(YarnAttachment, RightAngleIsSmoothedOnItsInnerSide)
{
    // Travel +x then +y: a counter-clockwise turn in y-up axes. Q = (99, 1) lies 2 units
    // inside the corner and the new points straddle it 3 units along the mean direction.
    const auto out = YarnStitchAlgorithm::SmoothTightCorners({{0, 0}, {100, 0}, {100, 100}});
    EXPECT_EQ(out, (std::vector<YPoint>{{0, 0}, {97, -1}, {101, 3}, {100, 100}}));
}

namespace {

// The clean-up steps as first written: one list edit per removed or replaced point.
// They are the oracle of the one-pass forms.
double RefRound(double v) { return v >= 0 ? std::trunc(v + 0.5) : std::trunc(v - 0.5); }
double RefAngle(const Point& a, const Point& b) { return std::atan2(b.y - a.y, b.x - a.x); }
// Measures how far the path departs from straight at p, from 0 for straight on to pi for a full
// reversal. For a right-angle turn from +x to +y the arms point at pi/2 and pi; the difference
// -pi/2 wraps to 3pi/2, and taking off pi leaves pi/2. The result has no sign, so left and right
// turns compare equally.
double RefTurn(const Point& a, const Point& p, const Point& b)
{
    double w = RefAngle(p, b) - RefAngle(p, a);
    if (w < 0)
        w += 2 * std::numbers::pi;
    return std::fabs(w - std::numbers::pi);
}

VPoint ReferenceRemoveShortStitches(VPoint line)
{
    // i is the end of the stitch under test. It advances only past a stitch that is long enough,
    // because a deletion creates a new stitch that has to be measured as well.
    int i = 1;
    while (i < line.Length()) {
        const auto& p = line.points;
        if (RefRound(std::hypot(p[size_t(i)].x - p[size_t(i - 1)].x, p[size_t(i)].y - p[size_t(i - 1)].y)) >= 10) {
            ++i;
            continue;
        }
        const int last = line.Length() - 1;
        // The first and last points have no neighbour on one side, so their turn counts as 0 and
        // no point outside the line is read.
        const double tPrev = i == 1 ? 0 : RefTurn(p[size_t(i - 2)], p[size_t(i - 1)], p[size_t(i)]);
        const double tNext = i == last ? 0 : RefTurn(p[size_t(i - 1)], p[size_t(i)], p[size_t(i + 1)]);
        // The start goes only when the end turns more sharply; on a tie the end goes. i steps back
        // so that the lengthened stitch, now ending at i - 1, is measured next.
        if (i != 1 && i != last && tNext > tPrev) {
            line = YarnAttachmentLogic::DeletePoints(std::move(line), i - 1, 1);
            --i;
        } else if (i == last) {
            // The line's last point always survives, so a short final stitch loses its start. With
            // two points left that start is the first point: i drops to 0, and the loop must stop
            // because no point precedes it.
            line = YarnAttachmentLogic::DeletePoints(std::move(line), i - 1, 1);
            if (--i == 0)
                break;
        } else {
            // Removing the end leaves i on the following point, so the stitch from the same start
            // to that point is tested next. This branch also keeps the first point when a short
            // first stitch is followed by more points.
            line = YarnAttachmentLogic::DeletePoints(std::move(line), i, 1);
        }
    }
    return line;
}

VPoint ReferenceSmoothTightCorners(VPoint line)
{
    constexpr double kPi = std::numbers::pi;
    if (line.Length() < 3)
        return line;
    auto dir = [](double a) { return Point{std::cos(a), std::sin(a)}; };
    // Going from back to front keeps the indexes of corners still to be visited valid after an
    // insertion. It also means that next may be the first replacement point of the corner after
    // this one, while prev is still an original point; a one-pass form has to reproduce that.
    for (int j = line.Length() - 2; j >= 1; --j) {
        const Point prev = line.points[size_t(j - 1)], cur = line.points[size_t(j)], next = line.points[size_t(j + 1)];
        const double aOut = RefAngle(cur, next), aBack = RefAngle(cur, prev), aIn = RefAngle(prev, cur);
        double w = aOut - aBack;
        if (w < 0)
            w += 2 * kPi;
        const double t = w - kPi;
        // The turn is rounded to whole degrees before the limits apply, so 74.5 counts as 75 and
        // is smoothed.
        const double c = std::fabs(RefRound(t * 180.0 / kPi));
        if (c < 75)
            continue;
        // The incoming direction plus half the signed turn lies midway between the two legs'
        // travel directions. It is wrapped back into the range from -pi to pi.
        double m = aIn + t / 2;
        if (m > kPi)
            m -= 2 * kPi;
        else if (m < -kPi)
            m += 2 * kPi;
        // s points to the outer side of the bend, so subtracting ds moves inwards. For a left turn
        // of 90 degrees at (100, 0) with incoming angle 0, m is 45 and s is -45 degrees, and the
        // point 2 units inside is (98.6, 1.4), rounded to (99, 1).
        const double s = t >= 0 ? m - kPi / 2 : m + kPi / 2;
        const Point ds = dir(s), dm = dir(m);
        VPoint replacement;
        if (c < 135) {
            const Point q{RefRound(cur.x - 2 * ds.x), RefRound(cur.y - 2 * ds.y)};
            replacement.points = {Point{RefRound(q.x - 3 * dm.x), RefRound(q.y - 3 * dm.y)},
                                  Point{RefRound(q.x + 3 * dm.x), RefRound(q.y + 3 * dm.y)}};
        } else {
            // Turns from 135 degrees keep the corner between the two new points. For 150 degrees
            // at (100, 0) with incoming angle 0, m is 75 and s is -15 degrees, q rounds to (97,
            // 1), and the result is (96, -3), (100, 0), (98, 5).
            const Point q{RefRound(cur.x - 3 * ds.x), RefRound(cur.y - 3 * ds.y)};
            replacement.points = {Point{RefRound(q.x - 4 * dm.x), RefRound(q.y - 4 * dm.y)}, cur,
                                  Point{RefRound(q.x + 4 * dm.x), RefRound(q.y + 4 * dm.y)}};
        }
        // Replaces the one point at j by the two or three new ones, so the line grows by one or
        // two.
        line = YarnAttachmentLogic::InsertPoints(std::move(line), j, 1, std::move(replacement));
    }
    return line;
}

} // namespace

// Random needle point lists, dense and sparse, with short steps, sharp turns and
// reversals: the one-pass clean-up gives exactly what the edit-by-edit form gives.
TEST(YarnAttachment, OnePassCleanUpMatchesTheEditByEditForm)
{
    // The seed is fixed, and the standard defines this generator's output, so a failing round can
    // be repeated from its number.
    std::mt19937 random(1234);
    for (int round = 0; round < 400; ++round) {
        // A count of 0 or 1 is possible too, which runs the short-line exits along with the
        // ordinary cases.
        const int n = int(random() % 60);
        const int step = 1 + int(random() % 40);
        VPoint line;
        double x = 0, y = 0;
        for (int i = 0; i < n; ++i) {
            line.points.push_back(Point{x, y});
            // The remainder becomes an int before step is taken off; in unsigned arithmetic a
            // negative move would wrap. The move lies between -step and step, both included.
            x += double(int(random() % uint32_t(2 * step + 1)) - step);
            y += double(int(random() % uint32_t(2 * step + 1)) - step);
        }
        const VPoint shortRemoved = YarnAttachmentLogic::RemoveShortStitches(line);
        // Points are compared exactly, without tolerance, so the one-pass form must arrive at
        // identical doubles.
        ASSERT_EQ(shortRemoved.points, ReferenceRemoveShortStitches(line).points) << round;
        ASSERT_EQ(YarnAttachmentLogic::SmoothTightCorners(shortRemoved).points,
                  ReferenceSmoothTightCorners(shortRemoved).points)
            << round;
        // The raw line still holds the short and zero-length steps that the first clean-up takes
        // out, so smoothing is tested on them as well.
        ASSERT_EQ(YarnAttachmentLogic::SmoothTightCorners(line).points, ReferenceSmoothTightCorners(line).points)
            << round;
    }
}

TEST(YarnAttachment, TieStitchesAtBothEndsAreShort)
{
    const auto out = YarnStitchAlgorithm::AddTieStitches({{0, 0}, {200, 0}}, 10);
    // Twenty points keep the ten checked at the head apart from the ten at the tail and the
    // indexes below in range.
    ASSERT_GE(out.size(), 20u);
    EXPECT_EQ(out.front(), (YPoint{0, 0}));
    EXPECT_EQ(out.back(), (YPoint{200, 0}));
    for (size_t i = 1; i < 10; ++i) {
        EXPECT_LT(Dist(out[i - 1], out[i]), 9) << i;
        EXPECT_LT(Dist(out[out.size() - i - 1], out[out.size() - i]), 9) << i;
    }
    // A line too short for ten head points: its points so far and the last point.
    const auto shortLine = YarnStitchAlgorithm::AddTieStitches({{0, 0}, {20, 0}}, 10);
    EXPECT_EQ(shortLine, (std::vector<YPoint>{{0, 0}, {5, 0}, {10, 0}, {15, 0}, {20, 0}}));
}

TEST(YarnAttachment, ListEditsAndCopyErrors)
{
    const VPoint v({{1, 1}, {2, 2}, {3, 3}});
    EXPECT_EQ(YarnAttachmentLogic::DeletePoints(v, 0, 1).points, (std::vector<Point>{{2, 2}, {3, 3}}));
    // The arguments are the position, the number of points replaced and the new points. Point (2,
    // 2) gives way to two others, and v is unchanged by the deletion above.
    EXPECT_EQ(YarnAttachmentLogic::InsertPoints(v, 1, 1, VPoint({{7, 7}, {8, 8}})).points,
              (std::vector<Point>{{1, 1}, {7, 7}, {8, 8}, {3, 3}}));
    VPoint dst({{0, 0}, {0, 0}});
    try {
        // A length of 0 is rejected rather than treated as nothing to do. The two checks further
        // down cover a source start just past the last point and a target with room for one point
        // where two are asked for.
        RibbonTestJoin::ArrayMethods::Copy(v, 0, dst, 0, 0);
        FAIL();
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "Copy(...length...) parameter is <1 - unexpected condition.");
    }
    EXPECT_THROW(RibbonTestJoin::ArrayMethods::Copy(v, 3, dst, 0, 1), std::out_of_range);
    EXPECT_THROW(RibbonTestJoin::ArrayMethods::Copy(v, 0, dst, 1, 2), std::out_of_range);
}

TEST(YarnNeedlePoints, GoldenWalksAlongPixelLines)
{
    struct Case {
        std::vector<PointI> control;
        std::vector<PointI> expected;
    };
    const Case cases[] = {
        {{{0, 0}, {100, 0}}, {{0, 0}, {25, 0}, {50, 0}, {75, 0}, {100, 0}}},
        // The last pixel is an anchor, taken when the next candidate (50) passes it.
        {{{0, 0}, {30, 0}}, {{0, 0}, {25, 0}, {30, 0}}},
        // Every corner is an anchor; the walk restarts from it.
        {{{0, 0}, {40, 0}, {40, 40}}, {{0, 0}, {25, 0}, {40, 0}, {40, 25}, {40, 40}}},
        // A diagonal: the candidate moves nearer until its truncated distance is 25
        // (18 pixels); the next candidate lies beyond the line, so the last pixel ends it.
        {{{0, 0}, {60, 60}}, {{0, 0}, {18, 18}, {36, 36}, {60, 60}}},
    };
    for (const auto& c : cases) {
        // Each control point gets type 1, and the vector must be as long as the control list
        // because both are passed as bare arrays with one count.
        std::vector<int32_t> types(c.control.size(), 1);
        EXPECT_EQ(NeedlePoints(c.control, types, 25), c.expected);
    }
}

TEST(YarnNeedlePoints, DegenerateLinesAndAnchors)
{
    const PointI one[] = {{5, 5}};
    std::vector<PointI> out;
    CollectRunningStitchNeedlePointsImpl(one, 1, nullptr, 0, 25, out);
    EXPECT_TRUE(out.empty());
    std::vector<PointI> line;
    for (int x = 0; x < 10; ++x)
        line.push_back({x, 0});
    CollectRunningStitchNeedlePointsImpl(line.data(), int(line.size()), nullptr, 0, 25, out);
    EXPECT_EQ(out, (std::vector<PointI>{{0, 0}, {9, 0}}));
    // Exactly 25 between pixel centres is taken; 24.9999 is not.
    const PointI exact[] = {{0, 0}, {7, 24}, {14, 48}};
    out.clear();
    // Both steps are (7, 24), and 49 + 576 = 625 makes each exactly 25 long.
    CollectRunningStitchNeedlePointsImpl(exact, 3, nullptr, 0, 1, out);
    EXPECT_EQ(out, (std::vector<PointI>{{0, 0}, {7, 24}, {14, 48}}));
}

std::vector<PointI> PixelRun(int n, int dx, int dy)
{
    // n pixels make n - 1 steps, so 101 of them with step 1 run from 0 to 100. With dx and dy both
    // 1 the pixels lie about 1.414 apart.
    std::vector<PointI> line;
    for (int i = 0; i < n; ++i)
        line.push_back({i * dx, i * dy});
    return line;
}

std::vector<PointI> Needles(const std::vector<PointI>& line, std::vector<int32_t> corners, int length, bool addFirst)
{
    std::vector<PointI> out;
    // An empty corner list is passed as a null pointer with count 0, which makes every call with
    // no corners exercise that form.
    CollectRunningStitchNeedlePoints(line.data(), int(line.size()), corners.empty() ? nullptr : corners.data(),
                                     int(corners.size()), length, addFirst, out);
    return out;
}

TEST(RunningStitchNeedlePoints, CornerListAlwaysEndsOnTheLastPixel)
{
    const auto line = PixelRun(101, 1, 0);
    const std::vector<PointI> expected{{30, 0}, {60, 0}, {90, 0}, {100, 0}};
    EXPECT_EQ(Needles(line, {}, 30, false), expected);
    // Corners are pixel indexes. Naming the last pixel, 100, changes nothing, because the walk
    // ends there anyway and must not add it twice.
    EXPECT_EQ(Needles(line, {100}, 30, false), expected);
    auto first = expected;
    first.insert(first.begin(), PointI{0, 0});
    EXPECT_EQ(Needles(line, {}, 30, true), first);
    // A corner is kept, the stitch before it shorter, and the walk restarts there.
    EXPECT_EQ(Needles(line, {45}, 30, false), (std::vector<PointI>{{30, 0}, {45, 0}, {75, 0}, {100, 0}}));
    // Nothing for fewer than two pixels; a line shorter than the length gives its end.
    EXPECT_TRUE(Needles(PixelRun(1, 1, 0), {}, 30, true).empty());
    EXPECT_EQ(Needles(PixelRun(2, 1, 0), {}, 30, false), (std::vector<PointI>{{1, 0}}));
}

TEST(RunningStitchNeedlePoints, WithoutAnExactPixelTheWalkGivesUpAfterThirtyMoves)
{
    const auto diagonal = PixelRun(400, 1, 1);
    // No pixel lies 30 away: 21 steps are 29.7, 22 steps 31.1; the swing ends on 22.
    EXPECT_EQ(Needles(diagonal, {}, 30, false).front(), (PointI{22, 22}));
    // With 200 the walk is still 30 pixels short of a match: a stitch of 240.
    const PointI far = Needles(diagonal, {}, 200, false).front();
    // Pixel 200 on the diagonal lies about 283 units away; thirty moves of one pixel back end at
    // 170, and 170 times 1.414 is about 240.
    EXPECT_EQ(far, (PointI{170, 170}));
    EXPECT_EQ(int(std::hypot(far.x, far.y)), 240);
}

TEST(RunningStitchNeedlePoints, LengthsBelowOneCountAsOne)
{
    const auto line = PixelRun(11, 1, 0);
    // The smallest int is written as a subtraction because 2147483648 does not fit an int literal.
    // Together with the largest int below, it checks that extreme lengths neither hang the walk
    // nor carry it outside the line.
    for (int length : {0, -1, -2147483647 - 1})
        EXPECT_EQ(Needles(line, {}, length, false), Needles(line, {}, 1, false)) << length;
    EXPECT_EQ(Needles(line, {}, 1, false).size(), 10u);
    EXPECT_EQ(Needles(line, {}, 2147483647, true), (std::vector<PointI>{{0, 0}, {10, 0}}));
}

TEST(YarnStitches, StraightYarnStartsWithAColourChange)
{
    const auto stitches = YarnStitches(Line({{0, 0, 0}, {100, 0, 0}}));
    ASSERT_FALSE(stitches.empty());
    EXPECT_EQ(stitches.front().stitchType, EmbStitchType::ColourChange);
    EXPECT_EQ(stitches.front().pt, (PointI{0, 0}));
    EXPECT_EQ(stitches.back().pt, (PointI{100, 0}));
    // Index 0 holds the colour change, so the check for plain, selected and visible stitches
    // starts after it.
    for (size_t i = 1; i < stitches.size(); ++i) {
        EXPECT_EQ(stitches[i].stitchType, EmbStitchType::Stitch);
        EXPECT_TRUE(stitches[i].selected && stitches[i].visible);
    }
    EXPECT_TRUE(YarnStitches(Line({{4, 4, 0}})).empty());
}

TEST(YarnStitches, ReplaceAppendsAfterWhatTheSubDesignHolds)
{
    CEmbSubDesign sub;
    sub.AddColourStitch(MakeSoldierBlue(), PointI{1, 1});
    sub.AddStitch(CEmbStitch(PointI{2, 2}, EmbStitchType::Stitch, true, true));
    auto yarn = Line({{0, 0, 0}, {100, 0, 0}});
    yarn.red = 10;
    yarn.green = 20;
    yarn.blue = 30;
    ReplaceEmbSubDesignStitchesFromYarn(yarn, sub);
    ASSERT_EQ(sub.GetColourCount(), 2u);
    EXPECT_EQ(sub.GetStitchAt(1).pt, (PointI{2, 2}));
    // Index 2 is the first one free after the two existing stitches, so the yarn's own colour
    // change must land there and bring the second colour with it.
    EXPECT_EQ(sub.GetStitchAt(2).stitchType, EmbStitchType::ColourChange);
    const CEmbThread t = sub.GetColour(1);
    EXPECT_EQ(t.manufacturerName, "Embellishment Attachment - Yarn");
    EXPECT_EQ(t.nickName, "Yarn");
    // Blue is in the high byte and red in the low one: 30, 20, 10 are 0x1E, 0x14, 0x0A.
    EXPECT_EQ(t.colours.front().rgb, 0x1E140Au);
    EXPECT_EQ(sub.GetStitchCount(), 2 + YarnStitches(yarn).size());
}

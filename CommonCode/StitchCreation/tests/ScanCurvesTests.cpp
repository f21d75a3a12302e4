/*
 * Tests the curves that the scanned photo stitches follow: a spiral, and space-filling curves
 * grown from rewriting grammars. A grammar is expanded into a text, a turtle reads the text to
 * find its bounds, and the scan centres the curve on the map and walks it pixel by pixel. Both
 * scans answer requests for the point at step t and remember earlier work to do so faster, so
 * several tests ask out of order and compare with a fresh calculation.
 */
#include "StitchCreation/LinearZizidUzavev/ScanCurves.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace QorSoftware::StitchCreation {
namespace {

using namespace LindenmayerCurves;

// The generated text is a bare array of characters without a closing zero, so it needs both ends
// to become a string.
std::string Text(const std::vector<char>& v) { return std::string(v.begin(), v.end()); }

TEST(ScanCurveGrammars, GenerationsRewriteLettersAndCopyTheRest)
{
    const CHilbertCurveI hilbert;
    std::vector<char> text;
    // An empty text is filled with the grammar's opening first. A text that already has content is
    // taken as it is and developed further, which is why two calls of one generation equal one
    // call of two.
    ParseGrammar(text, 0, hilbert);
    EXPECT_EQ(Text(text), "L");
    ParseGrammar(text, 1, hilbert);
    EXPECT_EQ(Text(text), "+RF-LFL-FR+");
    ParseGrammar(text, 1, hilbert);
    // Replayed independently: every L and R rewritten, F, + and - copied.
    EXPECT_EQ(Text(text), "+-LF+RFR+FL-F-+RF-LFL-FR+F+RF-LFL-FR+-F-LF+RFR+FL-+");

    std::vector<char> two;
    ParseGrammar(two, 2, hilbert);
    EXPECT_EQ(two, text);

    // None of these characters is a letter with a rule, so three generations leave the text alone
    // and the opening is not put in its place.
    std::vector<char> plain{'F', 'f', '+', '-', 'F'};
    ParseGrammar(plain, 3, CPeano3Curve());
    EXPECT_EQ(Text(plain), "Ff+-F");
}

// The letters' case matters: types 2 and 5 have the same rules in capitals and in small letters.
// Numbers without a grammar of their own, such as 7 and -1, get the small-letter one. Only type 0
// turns by 60 degrees.
TEST(ScanCurveGrammars, TypeIndicesPickTheGrammars)
{
    struct Case {
        int type;
        const char* opening;
        int angle;
        const char* rule0;
    };
    const Case cases[] = {
        {0, "X", 60, "X+YF++YF-FX--FXFX-YF+"},
        {1, "L", 90, "+RF-LFL-FR+"},
        {2, "X", 90, "XFYFX+F+YFXFY-F-XFYFX"},
        {3, "L", 90, "LF+RFR+FL-F-LFLFL-FRFR+"},
        {4, "L", 90, "LFLF+RFR+FLFL-FRF-LFL-FR+F+RF-LFL-FRFRFR+"},
        {5, "x", 90, "xfyfx+f+yfxfy-f-xfyfx"},
        {7, "x", 90, "xfyfx+f+yfxfy-f-xfyfx"},
        {-1, "x", 90, "xfyfx+f+yfxfy-f-xfyfx"},
    };
    for (const Case& c : cases) {
        const CFractalCurveGrammar& g = GrammarOfType(c.type);
        EXPECT_STREQ(g.GetOpeningGrammar(), c.opening) << c.type;
        EXPECT_EQ(g.GetRotateAngle(), c.angle) << c.type;
        EXPECT_EQ(g.GetNumberRules(), 2);
        const char* key = nullptr;
        const char* rule = nullptr;
        ASSERT_TRUE(g.GetRule(0, key, rule));
        EXPECT_STREQ(rule, c.rule0) << c.type;
        EXPECT_TRUE(g.GetRule(1, key, rule));
        // Both rules have been read, so index 2 ends the list with false.
        EXPECT_FALSE(g.GetRule(2, key, rule));
    }
}

TEST(ScanCurveGrammars, TurtleBoundsRoundOutward)
{
    // F goes to (0, 1); + turns by 360 - 90 to 270, so the second F goes to (-1, 1).
    const std::vector<char> text{'F', '+', 'F', 'X'};
    // The starting point counts too: it gives the 0 in hi.x and in lo.y. X does not move the
    // turtle, and an empty text has both bounds at the start.
    const auto [lo, hi] = GetGrammarBound(text, 90);
    EXPECT_EQ(lo, (PointI{-1, 0}));
    EXPECT_EQ(hi, (PointI{0, 1}));
    const auto [lo0, hi0] = GetGrammarBound({}, 90);
    EXPECT_EQ(lo0, (PointI{0, 0}));
    EXPECT_EQ(hi0, (PointI{0, 0}));
}

TEST(SpiralScan, StartsAtTheCentreAndEndsAtTheCorners)
{
    // The arms are 6 apart, so a scan of 3 to either side reaches halfway to the next arm. The
    // centre uses whole division: 101 / 2 is 50.
    CSpiralScan spiral(SizeI{101, 60}, 6.0);
    PointI p;
    double dx, dy, from, to;
    EXPECT_EQ(spiral.GetCurvePoint(0, p, dx, dy, from, to), 0);
    EXPECT_EQ(p, (PointI{50, 30}));
    // The direction is not scaled to length 1: at the centre it is the spiral's growth per radian,
    // about 0.95.
    EXPECT_DOUBLE_EQ(dx, 6.0 / 6.283185308);
    EXPECT_DOUBLE_EQ(dy, 0.0);
    EXPECT_DOUBLE_EQ(to, 3.0);
    EXPECT_DOUBLE_EQ(from, -3.0);
    EXPECT_DOUBLE_EQ(spiral.GetGoodAngle(), 0.9396926207703196);

    // Arc length is met by the parameter solve; later points lie farther out.
    double last = 0;
    for (int t : {10, 100, 500}) {
        const double theta = spiral.GetTValue(t);
        EXPECT_NEAR(spiral.GetLength(theta), t, 0.05) << t;
        EXPECT_NEAR(spiral.GetLength(0, theta), t, 0.05) << t;
        EXPECT_GT(theta, last);
        last = theta;
    }
    // Far beyond the half diagonal: ended, the point still filled in.
    p = PointI{-1, -1};
    EXPECT_EQ(spiral.GetCurvePoint(100000, p, dx, dy, from, to), 1);
    EXPECT_GT(std::hypot(p.x - 50, p.y - 30), 0.5 * std::hypot(101, 60));
    EXPECT_LT(from, 0);
}

// The parameter solve as plainly stated: the coarse steps of 5 from the centre every time.
double PlainTValue(const CSpiralScan& spiral, int arcLength)
{
    const double s = arcLength;
    // Coarse steps bracket the answer between previous and theta. With arms 4 apart and an arc
    // length of 37, they pass 5 and 10 and stop at 15, where the lengths are about 33 at 10 and 73
    // at 15.
    double previous = 0, theta = 0;
    while (spiral.GetLength(theta) < s) {
        previous = theta;
        theta += 5;
    }
    // Secant steps from the bracket, 20 at most, until theta moves by less than 0.001.
    for (int i = 0; i < 20; ++i) {
        const double fn = spiral.GetLength(theta) - s, fp = spiral.GetLength(previous) - s;
        // Avoids a division by zero. It also handles an arc length of 0, where no coarse step was
        // taken and both values are still 0.
        if (fn == fp)
            break;
        const double next = theta - (theta - previous) * fn / (fn - fp);
        previous = theta;
        theta = next;
        if (std::fabs(theta - previous) < 0.001)
            break;
    }
    return theta;
}

TEST(SpiralScan, ParameterIsTheSameInAnyOrderOfRequests)
{
    // Remembered coarse lengths must not make one request depend on those before it.
    CSpiralScan spiral(SizeI{750, 750}, 4.0);
    // Large and small requests alternate, so remembered lengths are both extended and read back.
    // The comparison is exact: GetTValue has to start from the same bracket and calculate in the
    // same order as PlainTValue.
    for (int t : {90000, 1, 2, 37, 5000, 4999, 120000, 3, 70000, 0, 250000, 17})
        EXPECT_EQ(spiral.GetTValue(t), PlainTValue(CSpiralScan(SizeI{750, 750}, 4.0), t)) << t;
}

TEST(FractalScan, CurveCoversTheMapAndIsCentred)
{
    for (int type = 0; type <= 5; ++type) {
        CFractalScan curve(120, 80, 4, type);
        const auto [lo, hi] = GetGrammarBound(curve.CurveString(), GrammarOfType(type).GetRotateAngle());
        // The 60 degree curve does not fill a rectangle, so it has to be half as large again plus
        // 10 to cover the map: 190 x 130 instead of 120 x 80.
        const int width = type == 0 ? 3 * 120 / 2 + 10 : 120;
        const int height = type == 0 ? 3 * 80 / 2 + 10 : 80;
        // Bounds count grammar steps of 4 pixels each. One step is taken off because they are
        // rounded outward and may be larger than the curve.
        EXPECT_GE((hi.x - lo.x - 1) * 4, width) << type;
        EXPECT_GE((hi.y - lo.y - 1) * 4, height) << type;
        // The curve's box centre on the map's centre.
        const PointI o = curve.Offset();
        EXPECT_NEAR(o.x + (lo.x + hi.x) * 4 / 2.0, 60, 4) << type;
        EXPECT_NEAR(o.y + (lo.y + hi.y) * 4 / 2.0, 40, 4) << type;
        EXPECT_DOUBLE_EQ(curve.GetGoodAngle(), 0.9848077530082507);
    }
}

TEST(FractalScan, WalkResumesAndRestartsFromTheOrigin)
{
    CFractalScan walked(64, 64, 3, 1);
    std::vector<PointI> points;
    PointI p;
    double dx, dy, from, to;
    int t = 0;
    for (; walked.GetCurvePoint(t, p, dx, dy, from, to) == 0; ++t) {
        points.push_back(p);
        // 1.8 is more than half of the step of 3, so the scans of neighbouring lines overlap a
        // little and leave no gap.
        EXPECT_DOUBLE_EQ(from, -1.8);
        EXPECT_DOUBLE_EQ(to, 1.8);
        EXPECT_NEAR(dx * dx + dy * dy, 1.0, 1e-12);
    }
    ASSERT_GT(points.size(), 64u * 64u / 3);
    // Consecutive points one pixel apart along the steps.
    for (size_t i = 1; i < points.size(); ++i)
        EXPECT_LE(std::abs(points[i].x - points[i - 1].x) + std::abs(points[i].y - points[i - 1].y), 2) << i;
    // Behind the current state: the same point as a fresh walk.
    EXPECT_EQ(walked.GetCurvePoint(5, p, dx, dy, from, to), 0);
    EXPECT_EQ(p, points[5]);
    CFractalScan fresh(64, 64, 3, 1);
    PointI q;
    EXPECT_EQ(fresh.GetCurvePoint(5, q, dx, dy, from, to), 0);
    EXPECT_EQ(q, points[5]);
    EXPECT_EQ(walked.GetCurvePoint(t + 10, p, dx, dy, from, to), 1);
}

TEST(FractalScan, InterpolationHelpers)
{
    double s, c;
    // Takes degrees and returns the sine before the cosine.
    CFractalScan::GetAngleComponents(90, s, c);
    EXPECT_NEAR(s, 1.0, 1e-9);
    EXPECT_NEAR(c, 0.0, 1e-9);
    CFractalScan curve(10, 10, 4, 1);
    double dx, dy;
    // 2 pixels along the step from (1, 1) to (1, 2), each step being 4 pixels long: x = 1 * 4 = 4
    // and y = 1 * 4 + 2 = 6, then moved by the offset.
    const PointI p = curve.DivideLinePart(2, 1, 1, 1, 2, dx, dy);
    EXPECT_EQ(p, (PointI{4 + curve.Offset().x, 6 + curve.Offset().y}));
    EXPECT_DOUBLE_EQ(dx, 0);
    EXPECT_DOUBLE_EQ(dy, 1);
}

} // namespace
} // namespace QorSoftware::StitchCreation

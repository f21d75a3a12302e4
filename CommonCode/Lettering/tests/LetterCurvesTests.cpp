/*
 * Checks circles and cardinal splines as curves that give a point and a direction for a distance
 * along them, then checks letters placed on such curves. A spline takes a pointer to its control
 * points and a count, so those arrays must outlive it. The placement tests lay text out flat with
 * LayOut, let HandleGenericCurveShape move the same letter lists onto a curve, and measure the
 * points found there. The y axis grows downwards. The comparison with SciPy is skipped where
 * Python lacks that package.
 */
#include "Lettering/LetterLib/LetterCurves.h"

#include "GeometryCheck.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace LetterLib {
namespace {

constexpr double kPi = 3.14159265358979323846;

// A point on a curve and the direction there. The direction need not have unit length: a turning
// circle of radius 100 gives one 100 long.
struct Sample {
    double x = 0, y = 0, dx = 0, dy = 0;
};

Sample At(CCurveObject& curve, double s)
{
    Sample r;
    curve.GetCurveData(s, r.x, r.y, r.dx, r.dy);
    return r;
}

Sample At(CExtendedCardinalSpline& spline, double s)
{
    Sample r;
    spline.GetCurveData(s, r.x, r.y, r.dx, r.dy);
    return r;
}

TEST(LetterCurves, CircleRunsFromItsStartEitherWay)
{
    // Distances are arc lengths, so 100 * kPi / 2 is a quarter turn at radius 100. At distance 0
    // the two senses differ only in the sign of dx. With fixed set, the direction at the half turn
    // is (1, 0), where the clockwise tangent would be (-100, 0).
    const struct {
        bool clockwise, fixed;
        double s;
        Sample want;
    } cases[] = {
        {true, false, 0, {0, -100, 100, 0}},
        {true, false, 100 * kPi / 2, {100, 0, 0, 100}},
        {false, false, 100 * kPi / 2, {-100, 0, 0, 100}},
        {false, false, 0, {0, -100, -100, 0}},
        {true, true, 100 * kPi, {0, 100, 1, 0}},
    };
    for (const auto& c : cases) {
        CCircleCurve circle(PointI{0, 0}, PointI{0, -100}, 1.0, c.clockwise, c.fixed);
        // The reported length is about 0.0185 short of 2 * pi * 100, so a walk over it stops just
        // before the start point.
        EXPECT_DOUBLE_EQ(circle.GetCurveLength(), 628.3);
        const Sample got = At(circle, c.s);
        EXPECT_NEAR(got.x, c.want.x, 1e-9);
        EXPECT_NEAR(got.y, c.want.y, 1e-9);
        EXPECT_NEAR(got.dx, c.want.dx, 1e-9);
        EXPECT_NEAR(got.dy, c.want.dy, 1e-9);
    }
    // The factor scales both points; a circle without radius stays on its start.
    CCircleCurve scaled(PointI{10, 10}, PointI{10, 0}, 2.5, true, false);
    EXPECT_DOUBLE_EQ(scaled.radius, 25);
    EXPECT_DOUBLE_EQ(scaled.centreX, 25);
    CCircleCurve point(PointI{3, 4}, PointI{3, 4}, 1.0, true, false);
    const Sample still = At(point, 50);
    EXPECT_EQ(still.x, 3);
    EXPECT_EQ(still.y, 4);
}

TEST(LetterCurves, SplineBezierFormsAndHandles)
{
    CCardinalSpline capped(30, 0.6, false);
    EXPECT_EQ(capped.splits, CCardinalSpline::kMaxSplits);
    capped.SetNumberOfSplits(7);
    EXPECT_EQ(capped.splits, 7);

    const PointI two[] = {{0, 0}, {300, 0}};
    CCardinalSpline s(10, 0.6, false);
    // n control points give 3n - 2 Bezier points, since each segment adds two handles and an end:
    // 4 for two points, 7 for three.
    PointI out[9];
    EXPECT_EQ(s.GetCardinalSplinePoints(out), 0);
    s.controlPoints = two;
    s.controlPointCount = 1;
    EXPECT_EQ(s.GetCardinalSplinePoints(out), 0);
    EXPECT_EQ(s.DrawCurveToBuffer(nullptr), 1);
    s.controlPointCount = 2;
    ASSERT_EQ(s.GetCardinalSplinePoints(out), 4);
    // Each handle lies tension times a third of the segment from its end: 0.6 * 300 / 3 = 60.
    EXPECT_EQ(std::vector<PointI>(out, out + 4), (std::vector<PointI>{{0, 0}, {60, 0}, {240, 0}, {300, 0}}));

    // Three points in the extended spline: axis-aligned half handles whatever the tension.
    const PointI three[] = {{0, 0}, {101, 51}, {200, 0}};
    for (float tension : {0.0f, 0.6f, 3.0f}) {
        CExtendedCardinalSpline e(10, tension, false);
        e.controlPoints = three;
        e.controlPointCount = 3;
        ASSERT_EQ(e.GetCardinalSplinePoints(out), 7);
        // The expected halves are rounded up before use: 101 / 2 counts as 51, which puts the
        // handle left of the middle at 101 - 51 = 50.
        EXPECT_EQ(std::vector<PointI>(out, out + 7),
                  (std::vector<PointI>{{0, 0}, {0, 26}, {50, 51}, {101, 51}, {151, 51}, {200, 26}, {200, 0}}));
    }

    // Handle shortening: segments of 1000 and 10 shrink the handle on the short side to
    // about 1 % (r = 10.1 / 1000.1), the other stays.
    const PointI uneven[] = {{0, 0}, {1000, 0}, {1010, 0}, {1020, 0}};
    CCardinalSpline plain(10, 0.6, false), shortened(10, 0.6, true);
    for (auto* spline : {&plain, &shortened}) {
        spline->controlPoints = uneven;
        spline->controlPointCount = 4;
    }
    PointI a[12], b[12];
    ASSERT_EQ(plain.GetCardinalSplinePoints(a), 10);
    ASSERT_EQ(shortened.GetCardinalSplinePoints(b), 10);
    // Indices 2 and 4 are the handles around the point at 1000. Their length comes from its two
    // neighbours: 0.6 * (1010 - 0) / 3 = 202.
    EXPECT_EQ(a[2], (PointI{1000 - 202, 0}));
    EXPECT_EQ(a[4], (PointI{1000 + 202, 0}));
    EXPECT_EQ(b[2], a[2]);
    // 202 * 10.1 / 1000.1 is about 2.04, cut to 2. The handle ends at 1002 instead of overshooting
    // the next point at 1010.
    EXPECT_EQ(b[4], (PointI{1000 + int(202 * 10.1 / 1000.1), 0}));
}

TEST(LetterCurves, LinesAndRasterisedPaths)
{
    PointI out[8];
    // The count is the longer axis plus one: 3 + 1 = 4 here, 5 + 1 = 6 for the steep line below. A
    // null buffer asks for the count alone.
    ASSERT_EQ(CCardinalSpline::PtsInLine(0, 0, 3, 1, out), 4);
    EXPECT_EQ(std::vector<PointI>(out, out + 4), (std::vector<PointI>{{0, 0}, {1, 0}, {2, 1}, {3, 1}}));
    EXPECT_EQ(CCardinalSpline::PtsInLine(0, 0, 1, -5, nullptr), 6);
    EXPECT_EQ(CCardinalSpline::PtsInLine(4, 4, 4, 4, nullptr), 1);

    const PointI two[] = {{0, 0}, {300, 0}};
    CCardinalSpline s(4, 0.6, false);
    s.controlPoints = two;
    s.controlPointCount = 2;
    PointI bez[4];
    s.GetCardinalSplinePoints(bez);
    // Four splits return 4 but fill five entries, because both ends are written; the buffer needs
    // one more than the result.
    PointI samples[5];
    EXPECT_EQ(s.SplitBez4(bez, samples), 4);
    EXPECT_EQ(samples[4], (PointI{300, 0}));
    // A straight spline rasterises to every x once.
    std::vector<PointI> path(std::size_t(s.DrawCurveToBuffer(nullptr)));
    ASSERT_EQ(path.size(), 301u);
    EXPECT_EQ(s.DrawCurveToBuffer(path.data()), 301);
    for (std::size_t i = 0; i < path.size(); ++i)
        EXPECT_EQ(path[i], (PointI{int32_t(i), 0}));
}

TEST(LetterCurves, SplinePointsByArcLengthAndBeyondItsEnds)
{
    const PointI two[] = {{0, 0}, {300, 0}};
    CCardinalSplineCurve line(10, 0.6, false);
    line.spline.controlPoints = two;
    line.spline.controlPointCount = 2;
    EXPECT_NEAR(line.GetCurveLength(), 300, 0.5);
    const Sample mid = At(line, 150);
    EXPECT_NEAR(mid.x, 150, 0.5);
    EXPECT_NEAR(mid.y, 0, 1e-9);
    EXPECT_GT(mid.dx, 0);
    // Before the start along p1 -> p0, after the end along the last handle.
    const Sample before = At(line, -50);
    // Outside its ends the curve continues as a straight line with a unit direction. Before the
    // start that direction points away from the curve, hence -1.
    EXPECT_NEAR(before.x, -50, 1e-9);
    EXPECT_NEAR(before.dx, -1, 1e-12);
    const Sample after = At(line, line.GetCurveLength() + 40);
    EXPECT_NEAR(after.x, 340, 1e-9);
    EXPECT_NEAR(after.dx, 1, 1e-12);
    // A stepped curve answers its step as the direction.
    line.stepped = true;
    line.stepX = 3;
    line.stepY = -4;
    const Sample stepped = At(line, 150);
    EXPECT_EQ(stepped.dx, 3);
    EXPECT_EQ(stepped.dy, -4);

    // A curve: arc lengths come back through the secant search.
    const PointI wave[] = {{0, 0}, {100, 80}, {200, 0}, {300, 80}};
    CExtendedCardinalSpline curve(10, 0.6, false);
    curve.controlPoints = wave;
    curve.controlPointCount = 4;
    const double total = curve.GetCurveLength();
    Sample previous = At(curve, 0);
    EXPECT_EQ(previous.x, 0);
    double walked = 0;
    // Adds the chords between 100 equal steps of arc length. Chords are slightly shorter than the
    // arc they span, which the 1 % allowance covers.
    for (int k = 1; k <= 100; ++k) {
        const Sample next = At(curve, total * k / 100);
        walked += std::hypot(next.x - previous.x, next.y - previous.y);
        previous = next;
    }
    EXPECT_NEAR(previous.x, 300, 0.5);
    EXPECT_NEAR(walked, total, total * 0.01);

    // Fewer than two points: length 0 and the start.
    CExtendedCardinalSpline lone(10, 0.6, false);
    lone.controlPoints = wave + 1;
    lone.controlPointCount = 1;
    EXPECT_EQ(lone.GetCurveLength(), 0);
    const Sample start = At(lone, 25);
    EXPECT_EQ(start.x, 100);
    EXPECT_EQ(start.y, 80);
    EXPECT_EQ(start.dx, 1);
}

// The curve keeps its worked-out form between look-ups: moving a control point, the
// tension or the count must give what a fresh curve gives.
TEST(LetterCurves, SplineFollowsChangesToItsControlPoints)
{
    // Not const, because a point is moved in place: pointer and count stay the same, and the curve
    // has to notice the new coordinates.
    PointI points[] = {{0, 0}, {100, 80}, {200, 0}, {300, 80}};
    CExtendedCardinalSpline curve(10, 0.6f, false);
    curve.controlPoints = points;
    curve.controlPointCount = 4;
    // Builds a new curve from the current settings over the same points and compares exactly, so a
    // form kept from before the last change shows up as a difference.
    const auto sameAsFresh = [&](const char* what) {
        CExtendedCardinalSpline fresh(10, float(curve.tension), curve.handleShortening);
        fresh.controlPoints = points;
        fresh.controlPointCount = curve.controlPointCount;
        EXPECT_EQ(curve.GetCurveLength(), fresh.GetCurveLength()) << what;
        const Sample a = At(curve, 150), b = At(fresh, 150);
        EXPECT_EQ(a.x, b.x) << what;
        EXPECT_EQ(a.y, b.y) << what;
        EXPECT_EQ(a.dx, b.dx) << what;
    };
    const double before = curve.GetCurveLength();
    sameAsFresh("first");
    points[1].y = -80;
    sameAsFresh("moved point");
    curve.tension = 0.3f;
    sameAsFresh("tension");
    curve.handleShortening = true;
    sameAsFresh("shortening");
    curve.controlPointCount = 3;
    sameAsFresh("count");
    EXPECT_NE(curve.GetCurveLength(), before);
}

TEST(LetterCurves, SegmentLengthsAgreeWithScipy)
{
    if (!BaseMathFns::PythonHas("scipy"))
        GTEST_SKIP() << "python3-scipy is not installed";
    std::mt19937 rng(132);
    std::uniform_int_distribution<int32_t> coord(-500, 500);
    std::string script = "import math\nfrom scipy.integrate import quad, fixed_quad\ncases = [\n";
    for (int i = 0; i < 20; ++i) {
        // Braced initialisers are evaluated left to right, which fixes the order of the random
        // numbers; function arguments would not.
        CCubicBezierCurve c{{{coord(rng), coord(rng)}, {coord(rng), coord(rng)}, {coord(rng), coord(rng)}, {coord(rng), coord(rng)}}};
        const double t = (i + 1) / 20.0;
        script += "  (";
        for (const PointI& p : c.p)
            script += BaseMathFns::Num(p.x) + "," + BaseMathFns::Num(p.y) + ",";
        script += BaseMathFns::Num(t) + "," + BaseMathFns::Num(c.GetPartialLength(t)) + "),\n";
    }
    // Our rule is scipy's 4-point Gauss-Legendre rule to 1e-6 and near the true length.
    script += "]\nbad = 0\n"
              "for x0,y0,x1,y1,x2,y2,x3,y3,t,l in cases:\n"
              "  def speed(u):\n"
              "    dx = 3*(1-u)**2*(x1-x0) + 6*(1-u)*u*(x2-x1) + 3*u*u*(x3-x2)\n"
              "    dy = 3*(1-u)**2*(y1-y0) + 6*(1-u)*u*(y2-y1) + 3*u*u*(y3-y2)\n"
              "    return math.hypot(dx, dy)\n"
              "  true = quad(speed, 0, t, epsabs=1e-12, limit=200)[0]\n"
              "  g = fixed_quad(lambda us: [speed(u) for u in us], 0, t, n=4)[0]\n"
              "  if abs(l - g) > 1e-6 * max(true, 1) or abs(l - true) > 0.15 * true: bad += 1; print(l, true, g)\n"
              "print('bad', bad)\n";
    // Failing cases print their numbers before the total, so one of them is enough to break this
    // comparison. The 15 % allowance is for the four-point rule, which is not exact for a speed
    // containing a square root.
    EXPECT_EQ(BaseMathFns::RunPython(script), "bad 0\n");
}

} // namespace
} // namespace LetterLib

#include "Lettering/LetterLib/LetterLib.h"
#include "LetterFonts.h"

namespace LetterLib {
namespace {

using namespace LetterFonts;

// A straight curve along x, 20,000 font units long.
struct StraightCurve {
    PointI points[2] = {{0, 0}, {20000, 0}};
    CCardinalSplineCurve curve{10, 0.6f, false};
    // The curve points into this object's own array, so a copy of the struct would still read the
    // original's points.
    StraightCurve()
    {
        curve.spline.controlPoints = points;
        curve.spline.controlPointCount = 2;
    }
};

// Letters laid out in a font of strokes 40 across and 200 up; letter size 20 makes one
// font unit one design unit.
bool LayOut(CLetterLib& lib, LetterParameters& p, const std::wstring& text, uint16_t letterMode = 0,
            const Glyph& glyph = Stroke())
{
    // 'A' has to be in the font even when the text lacks it, because its height sets the scale: 10
    // * 20 / 200 = 1.
    std::map<uint32_t, Glyph> glyphs;
    for (wchar_t c : std::wstring(L"Aab1"))
        glyphs[uint32_t(c)] = glyph;
    FontOptions options;
    options.letterMode = letterMode;
    p.font = MakeFont(glyphs, options);
    p.letters = text;
    p.shapeKind = kShapeWavyLine;
    p.letterSize = 20;
    p.letterGap = 0;
    // The split comes first, as it provides the line text and line ends for the layout. The wavy
    // kind keeps the letters on one line.
    lib.ProcessLineSplits(&p);
    return lib.CreateLettersCommon(&p);
}

std::vector<PointI> ShapePoints(CLetterLib& lib, int i)
{
    std::vector<PointI> points;
    GetAllPoints(lib.LetterList(i), points, 1);
    return points;
}

int Gap(CLetterLib& lib, int a, int b)
{
    const auto pa = ShapePoints(lib, a), pb = ShapePoints(lib, b);
    return CLetterLib::SmallestGap(pa.data(), int(pa.size()), pb.data(), int(pb.size()));
}

TEST(LetterCurvePlacement, ASingleLetterStandsAtTheStartOffset)
{
    StraightCurve line;
    CLetterLib lib;
    LetterParameters p;
    ASSERT_TRUE(LayOut(lib, p, L"a"));
    QorSoftware::optional<PointI> origin = PointI{-1, -1};
    lib.HandleGenericCurveShape(&p, line.curve, 100, origin, 0, -1, false);
    EXPECT_NEAR(FirstPointOf(lib.LetterList(0)).x, 100, 1);
    EXPECT_EQ(FirstPointOf(lib.LetterList(0)).y, 0);
    EXPECT_NEAR(LastPointOf(lib.LetterList(0)).value().x, 140, 1);
    ASSERT_TRUE(origin);
    EXPECT_EQ(*origin, FirstPointOf(lib.LetterList(0)));

    // No origin asked: none given; a run of no letters changes nothing.
    QorSoftware::optional<PointI> none;
    CLetterLib again;
    ASSERT_TRUE(LayOut(again, p, L"a"));
    again.HandleGenericCurveShape(&p, line.curve, 100, none, 0, -1, false);
    EXPECT_FALSE(none);
    QorSoftware::optional<PointI> kept = PointI{7, 7};
    CLetterLib idle;
    ASSERT_TRUE(LayOut(idle, p, L"a"));
    // The arguments 0, -1 take in the whole text, while 0, 0 is an empty run: origin and the flat
    // layout stay as they were.
    idle.HandleGenericCurveShape(&p, line.curve, 100, kept, 0, 0, false);
    EXPECT_EQ(*kept, (PointI{7, 7}));
    EXPECT_EQ(FirstPointOf(idle.LetterList(0)), (PointI{0, 0}));
}

TEST(LetterCurvePlacement, FreeLettersKeepTheSmallDistance)
{
    // 'ab' in a free font, 'Ab' and '1b' in a joined one: the search keeps 15 units.
    const struct {
        const wchar_t* text;
        uint16_t mode;
    } cases[] = {{L"ab", 0}, {L"Ab", 2}, {L"1b", 2}};
    for (const auto& c : cases) {
        StraightCurve line;
        CLetterLib lib;
        LetterParameters p;
        ASSERT_TRUE(LayOut(lib, p, c.text, c.mode));
        QorSoftware::optional<PointI> origin;
        lib.HandleGenericCurveShape(&p, line.curve, 0, origin, 0, -1, false);
        EXPECT_NEAR(Gap(lib, 0, 1), 15, 4) << std::wstring(c.text).size() << c.mode;
        // The strokes are parallel, so the gap is simply the shift from foot to foot. It is less
        // than the 40 units a letter is wide, and their boxes overlap.
        EXPECT_GT(FirstPointOf(lib.LetterList(1)).x, FirstPointOf(lib.LetterList(0)).x + 15);
    }
}

TEST(LetterCurvePlacement, JoinedLettersMeetAtTheExit)
{
    // Tents entering and leaving on the line: a joined letter slides onto the exit.
    const Glyph tent = {{{0, 0}, {20, -200}, {40, 0}}};
    for (bool curved : {false, true}) {
        StraightCurve line;
        CCircleCurve circle(PointI{0, 0}, PointI{0, -3000}, 1.0, true, false);
        CLetterLib lib;
        LetterParameters p;
        ASSERT_TRUE(LayOut(lib, p, L"aba", 2, tent));
        QorSoftware::optional<PointI> origin;
        // The cast gives both branches the base class as common type, so the curve is passed by
        // reference.
        lib.HandleGenericCurveShape(&p, curved ? static_cast<CCurveObject&>(circle) : line.curve, 0, origin, 0, -1,
                                    false);
        for (int i = 0; i + 1 < 3; ++i) {
            const PointI exit = LastPointOf(lib.LetterList(i)).value(), entry = FirstPointOf(lib.LetterList(i + 1));
            // FastHypot answers 2 for one unit off on both axes, so only an error of one unit on a
            // single axis passes.
            EXPECT_LT(CLetterLib::FastHypot(exit.x, exit.y, entry.x, entry.y), 2) << i << curved;
        }
    }
}

TEST(LetterCurvePlacement, LettersStandOnACircle)
{
    // Strokes rising from the line y = 0 to y = -200, the run's top.
    const Glyph rising = {{{0, -200}, {40, 0}}};
    CCircleCurve circle(PointI{0, 0}, PointI{0, -1000}, 1.0, true, false);
    for (bool hang : {false, true}) {
        CLetterLib lib;
        LetterParameters p;
        ASSERT_TRUE(LayOut(lib, p, L"abab", 0, rising));
        QorSoftware::optional<PointI> origin;
        lib.HandleGenericCurveShape(&p, circle, 0, origin, 0, -1, hang);
        for (int i = 0; i < 4; ++i) {
            // The line y = 0 lies on the circle with the tops outside it; hanging, the
            // tops lie on it and the feet inside.
            const auto points = ShapePoints(lib, i);
            ASSERT_EQ(points.size(), 2u);
            // The centre is (0, 0), so hypot gives a point's radius. A letter stays straight while
            // the circle bends, which moves a point by at most about sqrt(1000 * 1000 + 40 * 40) -
            // 1000 = 0.8, well within the allowance of 3.
            const double top = std::hypot(double(points[0].x), double(points[0].y));
            const double foot = std::hypot(double(points[1].x), double(points[1].y));
            EXPECT_NEAR(top, hang ? 1000 : 1200, 3) << i << hang;
            EXPECT_NEAR(foot, hang ? 800 : 1000, 3) << i << hang;
        }
    }
}

} // namespace
} // namespace LetterLib

// A row of windows laid along a computed curve by every width and height
// alignment, with the run flags and the failures.
#include <gtest/gtest.h>

#include "CurveTestSupport.h"

using curvetest::Cp;
using curvetest::Line;
using curvetest::Runs;
using C = Curve<float>;
using W = Window_T<float>;

namespace {

// The starting CentreX of -1000 lies off the lines laid here, so a window that was not placed can
// be told from one that was. The default height of 4 makes an edge alignment show as an offset of
// 2, and flags of 3 set both run bits, so that clearing either one shows.
std::vector<W> Row(int count, float width = 10, float height = 4, std::uint8_t flags = 3)
{
    std::vector<W> row(static_cast<std::size_t>(count));
    for (W& w : row) {
        w.Width = width;
        w.Height = height;
        w.Flags = flags;
        w.CentreX = -1000;
    }
    return row;
}

TEST(CurveAlignment, StraightLineCentresByMethod)
{
    struct Case {
        const char* name;
        C::CURVE_ALIGNMENT_WIDTH width;
        C::CURVE_ALIGNMENT_HEIGHT height;
        float gap;
        float x[3];
        // The expected CentreY is half the height of 4, positive for bottom, negative for top and
        // zero for centre.
        float offset;
    };
    const Case cases[] = {
        {"evenly bottom", C::CURVE_ALIGNMENT_WIDTH_EVENLY, C::CURVE_ALIGNMENT_HEIGHT_BOTTOM, 0, {5, 50, 95}, 2},
        {"start centre", C::CURVE_ALIGNMENT_WIDTH_START, C::CURVE_ALIGNMENT_HEIGHT_CENTRE, 5, {5, 20, 35}, 0},
        {"end centre", C::CURVE_ALIGNMENT_WIDTH_END, C::CURVE_ALIGNMENT_HEIGHT_CENTRE, 5, {65, 80, 95}, 0},
        {"start top", C::CURVE_ALIGNMENT_WIDTH_START, C::CURVE_ALIGNMENT_HEIGHT_TOP, 5, {5, 20, 35}, -2},
        // A straight line is symmetrical: evenly pretty without corners is evenly.
        {"pretty", C::CURVE_ALIGNMENT_WIDTH_EVENLY_PRETTY, C::CURVE_ALIGNMENT_HEIGHT_BOTTOM, 0, {5, 50, 95}, 2},
    };
    for (Case const& k : cases) {
        C c = Line(100, 11);
        std::vector<W> row = Row(3);
        // The status starts as the opposite of the expected result, so a call that leaves it unset
        // fails.
        C::CURVE_STATUS status = C::CURVE_STATUS_INVALID;
        c.AlignToCurve(k.height, k.width, k.gap, 0, row, status);
        EXPECT_EQ(status, C::CURVE_STATUS_OK) << k.name;
        ASSERT_EQ(row.size(), 3u);
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(row[i].CentreX, k.x[i], 1e-3) << k.name << " " << i;
            EXPECT_NEAR(row[i].CentreY, k.offset, 1e-5) << k.name << " " << i;
            // The direction of this line is reported as exactly 360, not 0; the comparison has no
            // tolerance.
            EXPECT_EQ(row[i].Angle, 360) << k.name;
            EXPECT_EQ(row[i].Width, 10.0f);
        }
        // Out of the initial 3, the first window loses bit 0 and the last loses bit 1, because the
        // two ends of the row do not count as the start or end of a run.
        EXPECT_EQ(row.front().Flags, 2) << k.name;
        EXPECT_EQ(row.back().Flags, 1) << k.name;
    }
}

TEST(CurveAlignment, WindowBeyondTheEndLiesOnTheLastPointUnlessItWraps)
{
    C c = Line(30, 4);
    std::vector<W> row = Row(4);
    C::CURVE_STATUS status = C::CURVE_STATUS_OK;
    c.AlignToCurve(C::CURVE_ALIGNMENT_HEIGHT_CENTRE, C::CURVE_ALIGNMENT_WIDTH_START, 0, 0, row, status);
    EXPECT_EQ(status, C::CURVE_STATUS_OUTSIDE);
    EXPECT_NEAR(row[2].CentreX, 25, 1e-4);
    EXPECT_NEAR(row[3].CentreX, 30, 1e-4);
    EXPECT_EQ(row[3].Angle, 0);

    // The row is built afresh so that the positions checked next cannot be left over from the
    // first call.
    row = Row(4);
    c.AlignToCurve(C::CURVE_ALIGNMENT_HEIGHT_CENTRE, C::CURVE_ALIGNMENT_WIDTH_START, 0, 1, row, status);
    EXPECT_EQ(status, C::CURVE_STATUS_OK);
    EXPECT_NEAR(row[3].CentreX, 5, 1e-4);
}

// A refused combination still trims the flags at the ends of the row, though no window moves. A
// curve that was not computed is turned down earlier, before the flags are touched, so the two
// kinds of failure leave different traces.
TEST(CurveAlignment, RefusedAlignmentsMoveNoWindow)
{
    // Height and width are plain integers here so that values such as -1 or 7 can be passed
    // through a cast.
    struct Case {
        int height;
        int width;
        C::CURVE_STATUS status;
    };
    const Case cases[] = {{0, 2, C::CURVE_STATUS_UNSUPPORTED},
                          {4, 0, C::CURVE_STATUS_INVALID},
                          {0, 7, C::CURVE_STATUS_INVALID},
                          {-1, 0, C::CURVE_STATUS_INVALID},
                          {3, 3, C::CURVE_STATUS_INVALID},
                          {3, 1, C::CURVE_STATUS_UNSUPPORTED}};
    for (Case const& k : cases) {
        C c = Line(100, 11);
        std::vector<W> row = Row(3);
        C::CURVE_STATUS status = C::CURVE_STATUS_OK;
        c.AlignToCurve(static_cast<C::CURVE_ALIGNMENT_HEIGHT>(k.height), static_cast<C::CURVE_ALIGNMENT_WIDTH>(k.width),
                       5, 0, row, status);
        EXPECT_EQ(status, k.status) << k.height << "/" << k.width;
        for (W const& w : row) EXPECT_EQ(w.CentreX, -1000.0f);
        EXPECT_EQ(row.front().Flags, 2);
        EXPECT_EQ(row.back().Flags, 1);
    }
    // A dirty curve or an empty row: nothing at all, the flags included.
    C dirty;
    std::vector<W> row = Row(2);
    C::CURVE_STATUS status = C::CURVE_STATUS_OK;
    dirty.AlignToCurve(C::CURVE_ALIGNMENT_HEIGHT_BOTTOM, C::CURVE_ALIGNMENT_WIDTH_START, 0, 0, row, status);
    EXPECT_EQ(status, C::CURVE_STATUS_INVALID);
    // Both bits are still set, in contrast to the refused combinations above, where the first
    // window ends with 2.
    EXPECT_EQ(row.front().Flags, 3);
    std::vector<W> none;
    C line = Line(10, 2);
    line.AlignToCurve(C::CURVE_ALIGNMENT_HEIGHT_BOTTOM, C::CURVE_ALIGNMENT_WIDTH_START, 0, 0, none, status);
    EXPECT_EQ(status, C::CURVE_STATUS_INVALID);
}

// Equality looks at the size alone: b differs from a by 0.05 in width and 0.08 in height and is
// equal in spite of its other centre and angle, while c is 0.2 wider and is not.
TEST(CurveAlignment, WindowsOfTheSameSizeWithinATenth)
{
    W a = Row(1, 10.0f, 5.0f)[0];
    W b = Row(1, 10.05f, 5.08f)[0];
    W c = Row(1, 10.2f, 5.0f)[0];
    b.CentreX = 99;
    b.Angle = 45;
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a != b);
    EXPECT_TRUE(a != c);
    EXPECT_TRUE(a == a);
}

// Six windows over a total length of 40 give quotas of 1.5, 1.5 and 3. The two equal runs must get
// the same count, so each takes one, and the long run takes the remaining four.
TEST(CurveAlignment, IdenticalWindowsOverEqualRunsGetEqualCounts)
{
    C c = Runs({10, 10, 20}, 11);
    // The flags start at 0 so that each bit found afterwards was set by the call.
    std::vector<W> row = Row(6, 2, 2, 0);
    C::CURVE_STATUS status = C::CURVE_STATUS_INVALID;
    c.AlignToCurve(C::CURVE_ALIGNMENT_HEIGHT_CENTRE, C::CURVE_ALIGNMENT_WIDTH_EVENLY_PRETTY, 0, 0, row, status);
    EXPECT_EQ(status, C::CURVE_STATUS_OK);
    ASSERT_EQ(row.size(), 6u);
    // Runs along x: 0..10, 20..30, 40..60.
    int counts[3] = {0, 0, 0};
    // The limits 15 and 35 fall in the jumps between the runs, so each centre counts for the run
    // it lies on.
    for (W const& w : row) counts[w.CentreX < 15 ? 0 : (w.CentreX < 35 ? 1 : 2)]++;
    EXPECT_EQ(counts[0], 1);
    EXPECT_EQ(counts[1], 1);
    EXPECT_EQ(counts[2], 4);
    // Each run's first window begins a run and its last ends one, but not the row's ends.
    EXPECT_EQ(row[0].Flags, 2);
    // A run with a single window both begins and ends there, so it carries both bits; the first
    // run's single window has lost bit 0 as the start of the row.
    EXPECT_EQ(row[1].Flags, 3);
    EXPECT_EQ(row[2].Flags, 1);
    EXPECT_EQ(row[5].Flags, 0);
    // On a closed run the gap after the last window closes it; open here: end to end.
    EXPECT_NEAR(row[2].CentreX, 41, 1e-3);
    EXPECT_NEAR(row[5].CentreX, 59, 1e-3);
}

TEST(CurveAlignment, IdenticalJumpPlacesEveryWindow)
{
    // Three pairs of equal runs, each pair's quota x.5: one pair takes a window
    // for both runs, the window left over goes to the first run.
    C c = Runs({5, 5, 15, 15, 25, 25}, 11);
    // The runs add up to 90 for nine windows, so the quotas are 0.5, 1.5 and 2.5. Rounded down
    // they place 0 + 0 + 1 + 1 + 2 + 2 = 6; a pair taking two and the first run taking one bring
    // that to nine.
    std::vector<W> row = Row(9, 1, 1, 0);
    C::CURVE_STATUS status = C::CURVE_STATUS_INVALID;
    c.AlignToCurve(C::CURVE_ALIGNMENT_HEIGHT_CENTRE, C::CURVE_ALIGNMENT_WIDTH_EVENLY, 0, 0, row, status);
    EXPECT_EQ(row.size(), 9u);
    // A window missed by the distribution would still have its starting centre.
    for (W const& w : row) EXPECT_NE(w.CentreX, -1000.0f);
}

TEST(CurveAlignment, EvenlyJumpCarriesTheQuotaOfATooShortRun)
{
    // Runs 3 and 97 long, windows of different sizes: the short run gets none.
    C c = Runs({3, 97}, 11);
    std::vector<W> row = Row(4, 10, 4, 0);
    // One wider window makes the row unequal, so the counts cannot rest on the windows being
    // identical.
    row[1].Width = 12;
    C::CURVE_STATUS status = C::CURVE_STATUS_INVALID;
    c.AlignToCurve(C::CURVE_ALIGNMENT_HEIGHT_CENTRE, C::CURVE_ALIGNMENT_WIDTH_EVENLY, 0, 0, row, status);
    EXPECT_EQ(status, C::CURVE_STATUS_OK);
    ASSERT_EQ(row.size(), 4u);
    // The second run begins at x = 13, after the run of 3 and a jump of 10, so larger centres show
    // that the short run, with a quota of only 0.12, stayed empty.
    for (W const& w : row) EXPECT_GT(w.CentreX, 13.0f);
    EXPECT_EQ(row[1].Width, 12.0f);
    // The row's ends are now also the ends of the one run in use, so both bits are cleared.
    EXPECT_EQ(row[0].Flags, 0);
    EXPECT_EQ(row[3].Flags, 0);
}

// The tolerances are wider than for the other alignments, as a chord's centre is only required to
// come near 5 and 20. The short line is 25 long while three windows with two gaps need 3 * 10 + 2
// * 5 = 40, so the status must be OUTSIDE.
TEST(CurveAlignment, ChordWindowsSpanTheirWidthAndReportATooShortCurve)
{
    C c = Line(100, 11);
    std::vector<W> row = Row(3, 10, 4, 0);
    C::CURVE_STATUS status = C::CURVE_STATUS_INVALID;
    c.AlignToCurve(C::CURVE_ALIGNMENT_HEIGHT_CHORD, C::CURVE_ALIGNMENT_WIDTH_START, 5, 0, row, status);
    EXPECT_EQ(status, C::CURVE_STATUS_OK);
    EXPECT_NEAR(row[0].CentreX, 5, 0.02);
    EXPECT_NEAR(row[1].CentreX, 20, 0.05);
    EXPECT_NEAR(row[0].CentreY, 2, 1e-4);
    EXPECT_EQ(row[0].Angle, 360);

    C shortLine = Line(25, 6);
    row = Row(3, 10, 4, 0);
    shortLine.AlignToCurve(C::CURVE_ALIGNMENT_HEIGHT_CHORD, C::CURVE_ALIGNMENT_WIDTH_START, 5, 0, row, status);
    EXPECT_EQ(status, C::CURVE_STATUS_OUTSIDE);
}

TEST(CurveAlignment, EvenlyPrettyCentresAGroupOnEachCorner)
{
    // A closed square with sharp corners between plain side points: each
    // corner doubles a knot and lies on the line, so every section starts on it.
    std::vector<Curve<float>::CURVE_CP> cps = {Cp(0, 0, 0, 1, 1, 1), Cp(50, 0, 0, 1, 1),   Cp(100, 0, 1, 1, 1),
                                                Cp(100, 50, 0, 1, 1),  Cp(100, 100, 1, 1, 1), Cp(50, 100, 0, 1, 1),
                                                Cp(0, 100, 1, 1, 1),   Cp(0, 50, 0, 1, 1),    Cp(0, 0, 0, 1, 1)};
    C c;
    c.SetControlPointVector(cps, C::CURVE_CALCULATION_BSPLINE);
    ASSERT_EQ(c.ComputeCurve(40), 0);
    ASSERT_TRUE(c.isClosed());
    ASSERT_EQ(c.GetSharps().size(), 5u);
    std::vector<W> row = Row(8, 10, 4, 0);
    C::CURVE_STATUS status = C::CURVE_STATUS_INVALID;
    c.AlignToCurve(C::CURVE_ALIGNMENT_HEIGHT_CENTRE, C::CURVE_ALIGNMENT_WIDTH_EVENLY_PRETTY, 0, 0, row, status);
    EXPECT_EQ(status, C::CURVE_STATUS_OK);
    const float corners[4][2] = {{0, 0}, {100, 0}, {100, 100}, {0, 100}};
    // Eight windows over four sides make two a side, and the first of each pair sits on the
    // corner: windows 0, 2, 4 and 6.
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(row[2 * i].CentreX, corners[i][0], 1e-3) << i;
        EXPECT_NEAR(row[2 * i].CentreY, corners[i][1], 1e-3) << i;
    }
}

// On the line as built, bottom alignment gives a CentreY of 2; once the curve is mirrored and
// computed again the same alignment gives -2, so the side the windows lie on follows the
// mirroring.
TEST(CurveAlignment, MirroredCurveTurnsTheOffset)
{
    C c = Line(100, 11);
    c.Mirror(1, 0, 0, 0);
    ASSERT_EQ(c.ComputeCurve(11), 0);
    std::vector<W> row = Row(1);
    C::CURVE_STATUS status = C::CURVE_STATUS_INVALID;
    c.AlignToCurve(C::CURVE_ALIGNMENT_HEIGHT_BOTTOM, C::CURVE_ALIGNMENT_WIDTH_START, 0, 0, row, status);
    EXPECT_EQ(status, C::CURVE_STATUS_OK);
    EXPECT_NEAR(row[0].CentreY, -2, 1e-5);
}

} // namespace

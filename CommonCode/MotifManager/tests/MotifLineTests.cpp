/*
 * Checks the stitching of motifs along a line, from the plain running stitch up to complete design
 * objects. The first tests drive RunningStitch and CMotifRunHelper with an in-memory motif:
 * outline, motif, running length and spacing are set first, then one generate call adds the
 * points. The MotifLineObjects tests put motifs into a small database and go through the installed
 * generator, as line and fill objects do. Several of them compare that route with a helper set up
 * by hand, so a setting lost on the way shows up as different stitches.
 */
#include "MotifManager/MotifInterface.h"
#include "MotifManager/MotifManager.h"
#include "MotifManager/tests/MotifDatabaseFixture.h"

#include "CanFileManager/CreateStitches/CreateStitchesContext.h"
#include "CanFileManager/CreateStitches/CurveRep.h"
#include "CanFileManager/DesignObjectsCrosshatch.h"
#include "CanFileManager/VadadAderFill/DesignObjectsVadadAderFill.h"
#include "CanFileManager/LineObjects.h"
#include "CanFileManager/tests/RecordHelpers.h"
#include "Fundamentals/Base64.h"

#include <gtest/gtest.h>

#include <cmath>
#include <thread>
#include <vector>

using namespace MotifRun;
using MotifTest::ListSource;
using QorSoftware::optional;
using ShapeListObjects::ICreateStitchesContext;
using ShapeListObjects::SMotifLine;

namespace {

double Distance(const PointI& a, const PointI& b) { return std::hypot(double(a.x) - b.x, double(a.y) - b.y); }

// Points at the wave's crest above the line (one per motif on a straight line).
int Crests(const std::vector<PointI>& points, int y)
{
    int n = 0;
    for (const PointI& p : points)
        n += p.y == y ? 1 : 0;
    return n;
}

// A straight line along the x axis with one motif 40 wide and gaps of 10, so motifs repeat every
// 50 units and the expected counts can be worked out by hand.
struct Line {
    explicit Line(int length, int motifId = 1)
    {
        source.motifs[1] = MotifTest::Motif(MotifTest::WavePoints(), {}, {40, 20}, 20);
        const std::vector<PointI> ends{{0, 0}, {length, 0}};
        helper.SetOutline_Polyline(ends.data(), 2);
        helper.SetMotif({true, motifId}, {-1, -1}, false, false);
        helper.SetRunningLength(20);
        helper.SetSpacing(10);
    }
    // The points go into out, which is not cleared here; a test that generates twice clears it in
    // between.
    int Generate(bool fit, optional<MiteredEndParams> front = {}, optional<MiteredEndParams> back = {})
    {
        return helper.GenerateMotifRunningLine(&source, out, fit, EQorCurveHandling::CornerFlagCurve, 1.0, front,
                                               back);
    }
    ListSource source;
    CMotifRunHelper helper;
    std::vector<PointI> out;
};

} // namespace

TEST(MotifLine, RunningStitchPlacesNeedlesAtTheLengthAndAtEveryPieceEnd)
{
    const std::vector<PointI> straight{{0, 0}, {100, 0}};
    const std::vector<int> corners{1, 1};
    std::vector<PointI> out;
    // The last argument decides whether the first point of the line is written too. The calls that
    // pass false get the first needle one stitch length in.
    RunningStitch(straight.data(), corners.data(), 2, 20, out, true);
    EXPECT_EQ(out, (std::vector<PointI>{{0, 0}, {20, 0}, {40, 0}, {60, 0}, {80, 0}, {100, 0}}));
    out.clear();
    const std::vector<PointI> diagonal{{0, 0}, {100, 100}};
    RunningStitch(diagonal.data(), corners.data(), 2, 20, out, false);
    EXPECT_EQ(out.front(), (PointI{14, 14})); // 14 √2 rounds to 20
    EXPECT_EQ(out[1], (PointI{28, 28}));
    EXPECT_EQ(out.back(), (PointI{100, 100}));
    // A corner in between is always a needle point.
    const std::vector<PointI> bend{{0, 0}, {30, 0}, {30, 30}};
    const std::vector<int> bendTypes{1, 1, 1};
    out.clear();
    RunningStitch(bend.data(), bendTypes.data(), 3, 20, out, false);
    // The stitch length is measured afresh from the corner: the needle after (30, 0) is at (30,
    // 20), not 20 from the one at (20, 0).
    EXPECT_EQ(out, (std::vector<PointI>{{20, 0}, {30, 0}, {30, 20}, {30, 30}}));
    // Fewer than two pixels: nothing, not even the first point.
    out.clear();
    const std::vector<PointI> dot{{5, 5}, {5, 5}};
    RunningStitch(dot.data(), corners.data(), 2, 20, out, true);
    EXPECT_TRUE(out.empty());
    // A length of 0 or less stitches every pixel and ends.
    for (int length : {0, -5}) {
        out.clear();
        RunningStitch(straight.data(), corners.data(), 2, length, out, false);
        // The line covers 101 pixels, and the first is left out because the last argument is
        // false.
        EXPECT_EQ(out.size(), 100u) << length;
        EXPECT_EQ(out.back(), (PointI{100, 0}));
    }
}

TEST(MotifLine, BestFitKeepsMotifsWholeAndEndsOnTheLine)
{
    // Five motifs and four gaps take 5 * 40 + 4 * 10 = 240 of the 245 units. A sixth motif would
    // end at 290.
    Line plain(245);
    const int unfitted = plain.Generate(false);
    EXPECT_EQ(unfitted, 5);
    EXPECT_EQ(plain.out.back(), (PointI{245, 0})); // the running stitch to the end stays

    Line fitted(245);
    const int n = fitted.Generate(true);
    EXPECT_EQ(n, 5);
    // The wave touches -10 and 10 once in each motif, so equal counts at both heights show that no
    // motif was cut off.
    EXPECT_EQ(Crests(fitted.out, -10), 5); // every motif drawn whole
    EXPECT_EQ(Crests(fitted.out, 10), 5);
    // Fitting spreads the motifs over whole pixels, so the end may miss the line's end by up to
    // one unit.
    EXPECT_LE(Distance(fitted.out.back(), {245, 0}), 1.0);

    // A line with room for one motif more shrinks the spacing to take it.
    Line tight(290);
    EXPECT_EQ(tight.Generate(true), 6);
    EXPECT_EQ(Crests(tight.out, -10), 6);
    EXPECT_LE(Distance(tight.out.back(), {290, 0}), 1.0);
}

TEST(MotifLine, MiteredEndsExtendAndSqueezeAndClosedLinesIgnoreThem)
{
    Line slanted(300);
    const int n = slanted.Generate(false, MiteredEndParams{1, 45}, MiteredEndParams{2, 45});
    EXPECT_GT(n, 0);
    EXPECT_EQ(slanted.out.front(), (PointI{0, 0})); // the unextended first point leads
    EXPECT_LT(slanted.helper.Impl().outline.front().x, 0); // the outline was extended in front
    // The outline and its point types are parallel arrays, so extending one end must add to both.
    EXPECT_EQ(slanted.helper.Impl().outline.size(), slanted.helper.Impl().pointTypes.size());
    // The needle points stay within the motif band.
    for (const PointI& p : slanted.out)
        EXPECT_LE(std::abs(p.y), 10) << p.x;
    Line plain(300);
    plain.Generate(false);
    EXPECT_NE(slanted.out, plain.out);

    // A closed line is generated without mitres and ends on its last point.
    ListSource source;
    source.motifs[1] = MotifTest::Motif(MotifTest::WavePoints(), {}, {40, 20}, 20);
    // The line counts as closed because its last point repeats the first.
    const std::vector<PointI> square{{0, 0}, {200, 0}, {200, 200}, {0, 200}, {0, 0}};
    CMotifRunHelper closed, unmitred;
    for (CMotifRunHelper* h : {&closed, &unmitred}) {
        h->SetOutline_Polyline(square.data(), int(square.size()));
        h->SetMotif({true, 1}, {-1, -1}, false, false);
        h->SetRunningLength(20);
        h->SetSpacing(10);
    }
    // The two helpers differ only in the mitre arguments, so equal output proves that the mitres
    // had no effect.
    std::vector<PointI> a, b;
    EXPECT_GT(closed.GenerateMotifRunningLine(&source, a, true, EQorCurveHandling::CornerFlagCurve, 1.0,
                                              MiteredEndParams{1, 45}, MiteredEndParams{3, 45}),
              0);
    unmitred.GenerateMotifRunningLine(&source, b, true, EQorCurveHandling::CornerFlagCurve, 1.0, {}, {});
    EXPECT_EQ(a, b);
    EXPECT_EQ(a.back(), (PointI{0, 0}));
}

TEST(MotifLine, SettingsFailuresAndTheCachedMotif)
{
    Line line(200);
    line.helper.SetRunningLengthFromMotif();
    // -1 marks a length still to be taken from the motif. Generating replaces it with the motif's
    // value, which is why a default changed after the setter call is still picked up.
    EXPECT_EQ(line.helper.GetRunningLength(), -1);
    line.source.motifs[1]->defaultRunLength = 33;
    ASSERT_GT(line.Generate(false), 0);
    EXPECT_EQ(line.helper.GetRunningLength(), 33);
    const int lookups = line.source.lookups;
    line.out.clear();
    ASSERT_GT(line.Generate(false), 0);
    EXPECT_EQ(line.source.lookups, lookups + 1); // only the width lookup; the prepared motif is kept

    // No source, no motif: nothing made, the output as it was.
    std::vector<PointI> kept{{1, 2}};
    // The helper still holds the motif prepared above, yet without a usable source it must stop
    // before adding a point.
    EXPECT_EQ(line.helper.GenerateMotifRunningLine(nullptr, kept, true, EQorCurveHandling::CornerFlagCurve, 1.0, {}, {}),
              0);
    ListSource empty;
    EXPECT_EQ(line.helper.GenerateMotifRunningLine(&empty, kept, true, EQorCurveHandling::CornerFlagCurve, 1.0, {}, {}),
              0);
    EXPECT_EQ(kept, (std::vector<PointI>{{1, 2}}));
    // A spacing that stalls the placement fails the generation.
    Line stalled(200);
    // A gap of -40 cancels the motif width of 40, so each motif would start where the one before
    // it started.
    stalled.helper.SetSpacing(-40);
    stalled.out = kept;
    EXPECT_EQ(stalled.Generate(true), 0);
    EXPECT_EQ(stalled.out, kept);
    // Too short for one whole motif: fitted gives nothing.
    Line tiny(30);
    // The motif is 40 wide and the line only 30 long, and fitting does not cut motifs.
    EXPECT_EQ(tiny.Generate(true), 0);
    EXPECT_TRUE(tiny.out.empty());

    // One motif, appended.
    Line single(200);
    // The point already in the vector must stay in front, since the motif is added behind it. The
    // last argument asks for the motif's own start point as well, here (0, 0).
    std::vector<PointI> out{{-5, -5}};
    ASSERT_TRUE(single.helper.GenerateSingleMotif(&single.source, out, true));
    EXPECT_EQ(out.front(), (PointI{-5, -5}));
    EXPECT_EQ(out[1], (PointI{0, 0}));
    EXPECT_EQ(out.back(), (PointI{40, 0}));
    EXPECT_EQ(Crests(out, -10), 1);

    // The scaled curve form of the outline.
    CMotifRunHelper scaled;
    const std::vector<PointI> pts{{10, 10}, {-3, 5}};
    const std::vector<int> types{1, 0};
    scaled.SetOutline_QorCurve(pts.data(), 2, types.data(), 2.0, 0.5);
    // The axes scale separately and halves round away from zero: 10 and 10 become 20 and 5, -3 and
    // 5 become -6 and 2.5, stored as 3.
    EXPECT_EQ(scaled.Impl().outline, (std::vector<PointI>{{20, 5}, {-6, 3}}));
    EXPECT_EQ(scaled.Impl().pointTypes, types);
}

TEST(MotifLine, StoredFormForTheDatabaseAndLengthsForRepeats)
{
    const std::vector<PointI> drawn{{10, 10}, {20, 0}, {30, 10}};
    const std::vector<int> types{1, 0, 2};
    const std::string text = MakeMotifForDbStorage(drawn.data(), 3, types.data());
    const auto bytes = QorSoftware::Data::base64_decode(text);
    // Storing moves the drawing so that its first point is the origin, which takes (10, 10) off
    // each point, and writes the type 2 as 1.
    EXPECT_EQ(bytes, MotifTest::Stored({{0, 0}, {10, -10}, {20, 0}}, {1, 0, 1}));
    EXPECT_EQ(MakeMotifForDbStorage(drawn.data(), 0, types.data()), "");

    EXPECT_EQ(GetLengthToFitRepeatedMotifs(0, 1, 100, 10), 0);
}

// A small motif database, the engine's motif subsystem installed, and motif line objects.
class MotifLineObjects : public MotifTest::MotifDatabases {
protected:
    void SetUp() override
    {
        MotifTest::Row hook;
        // This motif ends at x 30 but is 50 wide, so the next motif in a run starts before its
        // full width is used up.
        hook.id = 1;
        hook.points = {{0, 0}, {50, 10}, {30, 0}}; // reaches 20 past its end
        hook.width = 50;
        hook.height = 10;
        MotifTest::Row wave;
        wave.id = 2;
        wave.order = 1;
        MotifTest::AddRows(systemPath(), "System", {hook, wave});
        UsePaths(true, false);
        {
            // The inner scope releases the lock before the motif subsystem is installed. The
            // refresh makes the cache read the rows added above.
            CMultiMotifDbLock lock;
            lock.get()->ForceRefresh();
        }
        InstallMotifManager();
    }
};

// Stitches the line with the cache as its motif source, not the installed lookup.
class DirectFromCache final : public IMotifRunGenerator {
public:
    // Registers itself for the lifetime of the object, and the destructor puts the regular
    // generator back. Keep it in a scope of its own, or later stitching in the test would still
    // come here.
    DirectFromCache() { SetMotifRunGenerator(this); }
    ~DirectFromCache() override { InstallMotifManager(); }
    // The source handed in by the object is ignored on purpose; the locked cache takes its place.
    // Both mitre pointers are dereferenced, so the caller must pass them non-null.
    bool GenerateMotifRunningLine(const SMotifLine& line, ShapeListObjects::CCurveRep& rep, IGetMotifByID&,
                                  std::vector<PointI>& out, bool fit, EQorCurveHandling handling, double scale,
                                  const MiteredEndParams* front, const MiteredEndParams* back) override
    {
        CMotifRunHelper helper;
        ShapeListObjects::MotifParameters::CopySettings(line, helper, rep);
        // The lock is held until the return value is computed, because the helper reads motifs
        // from the cache while it generates.
        CMultiMotifDbLock lock;
        return helper.GenerateMotifRunningLine(lock.get(), out, fit, handling, scale, *front, *back) > 0;
    }
};

TEST_F(MotifLineObjects, ALineStitchesTheSameThroughTheObjectsSourceAsFromTheCache)
{
    auto ctx = ICreateStitchesContext::MakeDefault(1.0, 1.0, {});
    const std::vector<PointI> pts{{0, 0}, {300, 0}, {300, 150}};
    const std::vector<ShapeListObjects::ECurvePointType> types(3, ShapeListObjects::ECurvePointType(1));
    SMotifLine line(pts.data(), types.data(), 3);
    line.motifId = 2;
    line.motifWidth = 40;
    line.motifHeight = 20;
    line.stitchLength = 25;
    line.minimumGap = 5;
    line.mitreFrontType = ShapeListObjects::LineEndMiterType::Kind2;
    line.CreateStitches(*ctx);
    const auto installed = RecordHelpers::StitchPoints(line);
    ASSERT_GT(installed.size(), 20u);
    EXPECT_GT(Crests(installed, -10), 3);
    std::vector<PointI> direct;
    {
        // The same line object is stitched again with the other generator active. Its points are
        // copied out before the scope ends.
        DirectFromCache generator;
        line.CreateStitches(*ctx);
        direct = RecordHelpers::StitchPoints(line);
    }
    EXPECT_EQ(installed, direct);

    // An unknown motif is stitched with the database's default motif.
    line.motifId = 4321;
    line.CreateStitches(*ctx);
    EXPECT_NE(RecordHelpers::StitchPoints(line), installed);
    EXPECT_GT(RecordHelpers::StitchPoints(line).size(), 2u);
}

TEST_F(MotifLineObjects, TheLinesSettingsReachTheGenerator)
{
    const std::vector<PointI> pts{{0, 0}, {100, 0}};
    const std::vector<ShapeListObjects::ECurvePointType> types(2, ShapeListObjects::ECurvePointType(1));
    SMotifLine line(pts.data(), types.data(), 2);
    line.motifId = 2;
    line.motifWidth = 60;
    line.motifHeight = 30;
    line.reverse = true;
    line.mirror = false;
    line.stitchLength = 45;
    line.kerning = true;
    line.minimumGap = 12;
    line.fitToLine = true;
    ShapeListObjects::CCurveRep rep(pts.data(), types.data(), 2, false);
    CMotifRunHelper helper;
    // Copies the settings of the line and the outline of the curve into the helper without
    // generating, so the helper's fields can be compared one by one.
    ShapeListObjects::MotifParameters::CopySettings(line, helper, rep);
    const auto& impl = helper.Impl();
    EXPECT_EQ(impl.outline.front(), (PointI{0, 0}));
    EXPECT_EQ(impl.outline.back(), (PointI{100, 0}));
    // The straight line may gain points on its way through the curve, so the expected types follow
    // the outline's actual size.
    EXPECT_EQ(impl.pointTypes, std::vector<int>(impl.outline.size(), 1));
    EXPECT_EQ(impl.motif, (Motif{{true, 2}, {60, 30}, true, false}));
    EXPECT_EQ(impl.runningLength, 45); // the line's own, not the motif's 20
    EXPECT_TRUE(impl.usingKerning);
    EXPECT_EQ(impl.spacing, 12);
    EXPECT_TRUE(impl.fitToCurve);

    // The repeat length of a motif that reaches past its end point.
    EXPECT_EQ(GetLengthToFitRepeatedMotifs(3, 1, 100, 10), 242);
    // The wave ends at its full width, so only widths, gaps and the extra 2 count.
    EXPECT_EQ(GetLengthToFitRepeatedMotifs(2, 2, 40, 10), 2 * 40 + 10 + 2);
}

TEST_F(MotifLineObjects, WithoutAnyMotifTheRepeatLengthIsPlain)
{
    MotifTest::AddRows(folder.wpath("empty.sqlite"), "System", {});
    QorTest::InstallSettings({{"SystemMotifsDb", folder.wpath("empty.sqlite")}});
    {
        CMultiMotifDbLock lock;
        // Without the refresh the cache would still hold the motifs loaded in SetUp.
        lock.get()->ForceRefresh();
    }
    // With no motif to ask for its end point, the full width is used for each repeat: 300 + 20 + 2
    // = 322.
    EXPECT_EQ(GetLengthToFitRepeatedMotifs(3, 1, 100, 10), 3 * 100 + 2 * 10 + 2);
}

TEST_F(MotifLineObjects, LinesStitchedOnSeveralThreadsAtOnceAgree)
{
    // Helper, source and output are local to the call, so the threads share only what lies behind
    // the source, the motif lookup.
    auto generate = [] {
        CMotifRunHelper helper;
        const std::vector<PointI> ends{{0, 0}, {800, 200}};
        helper.SetOutline_Polyline(ends.data(), 2);
        helper.SetMotif({true, 2}, {40, 20}, false, false);
        helper.SetRunningLengthFromMotif();
        helper.SetSpacing(6);
        CSimpleGetMotif source;
        std::vector<PointI> out;
        helper.GenerateMotifRunningLine(&source, out, true, EQorCurveHandling::CornerFlagCurve, 1.0,
                                        MiteredEndParams{3, 60}, {});
        return out;
    };
    const auto expected = generate();
    ASSERT_FALSE(expected.empty());
    constexpr int kThreads = 4;
    // Sized before the threads start, so each thread assigns its own element and the vector is
    // never reallocated under them.
    std::vector<std::vector<PointI>> results(kThreads);
    std::vector<std::thread> threads;
    // The thread number is captured by value, because the loop variable changes while the threads
    // are running.
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] { results[t] = generate(); });
    for (auto& t : threads)
        t.join();
    for (const auto& r : results)
        EXPECT_EQ(r, expected);
}

// Run with QOR_MOTIF_BUG5616_FIX=2 (a test of its own in the build); skipped otherwise.
TEST(MotifModeTwo, RunningStitchGivesCornerCurveCornerRunsTwoMorePoints)
{
    if (PointHandlingMode() != 2)
        GTEST_SKIP() << "QOR_MOTIF_BUG5616_FIX is not 2";
    const std::vector<PointI> run{{0, 0}, {50, 50}, {100, 0}};
    const std::vector<int> types{1, 0, 1};
    std::vector<PointI> out;
    // The three points are corner, curve and corner, the pattern that gets the extra points in
    // this mode.
    RunningStitch(run.data(), types.data(), 3, 20, out, true);
    // The same as the run with the two midpoints (25, 25) and (38, 38) as curve points.
    const std::vector<PointI> widened{{0, 0}, {25, 25}, {38, 38}, {50, 50}, {100, 0}};
    const std::vector<int> widenedTypes{1, 0, 0, 0, 1};
    std::vector<PointI> expected;
    RunningStitch(widened.data(), widenedTypes.data(), 5, 20, expected, true);
    EXPECT_EQ(out, expected);
    EXPECT_EQ(out.back(), (PointI{100, 0}));
}

TEST_F(MotifLineObjects, TrimmedFillsRunMotifsAlongTheirCanvas)
{
    const std::vector<PointI> pts{{0, 0}, {300, 0}, {300, 150}};
    ShapeListObjects::MotifParameters::MotifLineParams params;
    params.motifId = 2;
    params.motifWidth = 40;
    params.motifHeight = 20;
    params.minimumGap = 5;
    params.kern = true;
    CSimpleGetMotif source;
    std::vector<PointI> out;
    ASSERT_NE(GetMotifRunGenerator(), nullptr);
    EXPECT_TRUE(GetMotifRunGenerator()->GenerateMotifRunAlongPolyline(pts, params, source, out));
    EXPECT_GT(Crests(out, -10), 3);
    // The same as a helper set up by hand with the motif's own running length.
    CMotifRunHelper helper;
    helper.SetMotif(MotifIdentifier{true, 2}, {40, 20}, false, false);
    // The parameters set above carry no stitch length, so the motif's own is used on both sides of
    // the comparison.
    helper.SetRunningLengthFromMotif();
    helper.SetUsingKerning(true);
    helper.SetSpacing(5);
    helper.SetFitToCurve(false);
    helper.SetOutline_Polyline(pts.data(), int(pts.size()));
    std::vector<PointI> direct;
    helper.GenerateMotifRunningLine(&source, direct, false, EQorCurveHandling::CornerFlagCurve, 1.0, {}, {});
    EXPECT_EQ(out, direct);
    // The vector still holds the run from above, so finding it empty shows that a refused polyline
    // clears the output instead of keeping it.
    EXPECT_FALSE(GetMotifRunGenerator()->GenerateMotifRunAlongPolyline({}, params, source, out));
    EXPECT_TRUE(out.empty());
}

TEST_F(MotifLineObjects, CurvedCrosshatchWithMotifsStitchesInsideItsShape)
{
    const std::vector<PointI> square{{0, 0}, {600, 0}, {600, 600}, {0, 600}, {0, 0}};
    const std::vector<int32_t> corners(5, 1);
    ShapeListObjects::SCurvedCrosshatchFill o(square.data(), corners.data(), 5);
    o.SetSpacing(80);
    o.SetAngle1(10);
    o.SetAngle2(-1);
    o.SetStitchType(ShapeListObjects::ECurvedCrosshatchFillType::Motif);
    o.motifId = 2;
    o.motifWidth = 40;
    o.motifHeight = 20;
    auto ctx = ICreateStitchesContext::MakeDefault(1.0, 1.0, {});
    o.CreateStitches(*ctx);
    const auto pts = RecordHelpers::StitchPoints(o);
    ASSERT_GT(pts.size(), 100u);
    // One unit of tolerance on each side allows for rounding at the border.
    for (const PointI& p : pts) {
        EXPECT_GE(p.x, -1);
        EXPECT_LE(p.x, 601);
        EXPECT_GE(p.y, -1);
        EXPECT_LE(p.y, 601);
    }
}

TEST_F(MotifLineObjects, MultiWaveWithMotifsStitchesInsideItsShape)
{
    const std::vector<PointI> rect{{0, 0}, {800, 0}, {800, 500}, {0, 500}};
    const std::vector<int32_t> corners(4, 1);
    ShapeListObjects::SVadadAderFill o(rect.data(), corners.data(), 4);
    o.flags |= ShapeListObjects::SVadadAderFill::UseMotif;
    o.motifPatternNumber = 2;
    o.motifWidth = 40;
    o.motifHeight = 20;
    o.density = 30;
    auto ctx = ICreateStitchesContext::MakeDefault(1.0, 1.0, {});
    o.CreateStitches(*ctx);
    // Copied out because the object is stitched again below without motifs.
    const auto withMotifs = RecordHelpers::StitchPoints(o);
    ASSERT_GT(withMotifs.size(), 100u);
    for (const PointI& p : withMotifs) {
        EXPECT_GE(p.x, -1);
        EXPECT_LE(p.x, 801);
        EXPECT_GE(p.y, -1);
        EXPECT_LE(p.y, 501);
    }
    // The flag is widened to 32 bits before it is inverted, so the mask keeps the other bits of
    // flags.
    o.flags &= ~uint32_t(ShapeListObjects::SVadadAderFill::UseMotif);
    o.CreateStitches(*ctx);
    // Different points prove that the first pass really used the motif and did not fall back to
    // the plain fill.
    EXPECT_NE(RecordHelpers::StitchPoints(o), withMotifs);
}

// Randomised designs and polygons, ordinary and hostile, through both splitters.
#include "Maths/PolygonMeasures.h"
#include "Qh4/Emb/AppliqueData.h"
#include "StitchAlgorithms/DesignCutter/SplitDesignIntoTwo.h"
#include "SplitTestDesigns.h"
#include "Platform/Foundation/tests/PythonCheck.h"
#include "Platform/Foundation/tests/TempFolder.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <fstream>
#include <cmath>
#include <random>

namespace QorSoftware::SplitTests {
namespace {

using StitchAlgorithmsQh4::CDesignSplitter;

// One stretch of thread: a is the needle position before the stitch, b the position of the stitch
// itself.
struct Segment {
    PointI a, b;
};

// Projects the point onto the segment's line and clamps the result to the ends. For (13, 4) and a
// segment from (0, 0) to (10, 0), t = 1.3 becomes 1 and the distance is 5. A segment without
// length uses t = 0, which avoids dividing by zero. Working in double keeps differences of extreme
// coordinates from overflowing.
double DistanceToSegment(double px, double py, PointI a, PointI b)
{
    const double dx = double(b.x) - a.x, dy = double(b.y) - a.y;
    const double len2 = dx * dx + dy * dy;
    double t = len2 > 0 ? ((px - a.x) * dx + (py - a.y) * dy) / len2 : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(px - (a.x + t * dx), py - (a.y + t * dy));
}

// Only edges between neighbouring entries count, so an outline must repeat its first corner for
// the closing edge to be measured. With fewer than two points the result stays at 1e300.
double DistanceToPolyline(double px, double py, const std::vector<PointI>& line)
{
    double best = 1e300;
    for (size_t i = 1; i < line.size(); ++i)
        best = std::min(best, DistanceToSegment(px, py, line[i - 1], line[i]));
    return best;
}

// Source of all random input. One seed gives one sequence of draws, so a reported seed can be run
// again with the same standard library. Adding, removing or reordering a draw changes everything
// that follows it for that seed.
class Generator {
public:
    explicit Generator(unsigned seed) : m_rng(seed) {}
    // Both bounds are included, and lo must not exceed hi.
    int Int(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(m_rng); }
    // Chance(30) is true for the 30 values 0 to 29 out of 100.
    bool Chance(int percent) { return Int(0, 99) < percent; }
    int Coordinate(bool hostile)
    {
        if (!hostile)
            return Int(-300, 300);
        // Cases 0 to 3 come up once in seven each, and the other three draws are ordinary.
        // Extremes therefore meet normal coordinates within one design.
        switch (Int(0, 6)) {
        case 0: return INT_MIN;
        case 1: return INT_MAX;
        case 2: return Int(-1000000000, 1000000000);
        case 3: return Int(-70000, 70000);
        default: return Int(-300, 300);
        }
    }
    PointI Point(bool hostile) { return {Coordinate(hostile), Coordinate(hostile)}; }

    // Builds 1 to 12 corners that may cross, repeat or fall on a line. With hostile input the last
    // two corners may both sit at the int limit, so the halfway corner adds them in 64 bits before
    // halving.
    std::vector<PointI> Polygon(bool hostile)
    {
        const int n = Int(1, 12);
        std::vector<PointI> p;
        for (int i = 0; i < n; ++i) {
            if (!p.empty() && Chance(10))
                p.push_back(p.back()); // repeated corner
            else if (p.size() >= 2 && Chance(10))
                p.push_back({int((int64_t(p.back().x) + p[p.size() - 2].x) / 2), p.back().y}); // a corner between two
            else
                p.push_back(hostile ? Point(true) : PointI{Int(-250, 250), Int(-250, 250)});
        }
        // About 8 percent are not closed here, so the splitters also meet outlines they have to
        // refuse.
        if (!Chance(8))
            p.push_back(p.front());
        return p;
    }

    // Corners sorted by angle round the origin: a polygon without self-crossings.
    std::vector<PointI> SimplePolygon()
    {
        const int n = Int(3, 40);
        std::vector<int> angles;
        // Angles are in tenths of a degree, which is why the conversion below divides by 1800: 900
        // becomes a quarter turn.
        for (int i = 0; i < n; ++i)
            angles.push_back(Int(0, 3599));
        std::sort(angles.begin(), angles.end());
        // Two corners at one angle would lie on the same ray and fold the outline back on itself.
        // Erasing works only after sorting, since unique drops neighbouring duplicates, and it can
        // leave fewer than three corners.
        angles.erase(std::unique(angles.begin(), angles.end()), angles.end());
        std::vector<PointI> p;
        for (const int a : angles) {
            const double r = Int(40, 280), t = a * 3.141592653589793 / 1800;
            p.push_back({int(std::lround(r * std::cos(t))), int(std::lround(r * std::sin(t)))});
        }
        p.push_back(p.front());
        return p;
    }

    // Builds a design stitch by stitch, with last holding the needle position. Ordinary designs
    // follow habits such as trimming before a colour change, while hostile ones ignore them and
    // may jump to the int limits. One thread is added for the start and one for each later colour
    // change.
    std::unique_ptr<Qh4::CEmbSubDesign> Qh4Design(bool hostile)
    {
        auto d = std::make_unique<Qh4::CEmbSubDesign>();
        const int n = Int(1, 120);
        PointI last = Point(hostile);
        d->threads.push_back(Thread(0));
        d->stitches.emplace_back(last, Chance(80) ? EmbStitchType::ColourChange : EmbStitchType::Stitch, false, true);
        for (int i = 1; i < n; ++i) {
            // Out of 100 draws, 7 are colour changes, 5 stops, 5 trims, 5 appliqués and 78 plain
            // stitches.
            const int kind = Int(0, 99);
            PointI p = Chance(4) ? last : Point(hostile);
            if (kind >= 7 && kind < 22 && !hostile)
                p = last; // stops, trims and appliqués sit at the needle position in real designs
            // About one in ten is invisible, and IsSewn leaves those out of the checks.
            CEmbStitch s(p, EmbStitchType::Stitch, false, !Chance(10));
            if (kind < 7) {
                // Real designs trim before they change colour.
                if (!hostile)
                    d->stitches.emplace_back(last, EmbStitchType::Trim, false, true);
                s.stitchType = EmbStitchType::ColourChange;
                d->threads.push_back(Thread(uint8_t(d->threads.size())));
            } else if (kind < 12) {
                s.stitchType = EmbStitchType::Stop;
            } else if (kind < 17) {
                s.stitchType = EmbStitchType::Trim;
            } else if (kind < 22) {
                s.stitchType = EmbStitchType::Applique;
                // Four in ten appliqués carry no data at all; the rest may have no shapes or
                // shapes without points. Each of these has to be survived.
                if (Chance(60)) {
                    auto data = std::make_unique<Qh4::AppliqueData>();
                    const int shapes = Int(0, 2);
                    for (int k = 0; k < shapes; ++k) {
                        std::vector<Qh4::AppliqueData::Point_Corner> shape;
                        const int m = Int(0, 6);
                        for (int j = 0; j < m; ++j) {
                            float x = float(Int(-300, 300)), y = float(Int(-300, 300));
                            // Neither value fits into an int, so a plain conversion of such a
                            // corner would be undefined.
                            if (hostile && Chance(20))
                                x = Chance(50) ? 3e38f : -1e12f;
                            shape.push_back({{x, y}, Chance(50)});
                        }
                        data->shapes.push_back(shape);
                    }
                    s.stitchData = std::move(data);
                }
            }
            d->stitches.push_back(std::move(s));
            // Reads p rather than s, because s has just been moved from.
            last = p;
        }
        return d;
    }

    // The legacy counterpart of Qh4Design. Colours are added through AddColourStitch, and each
    // other stitch carries the index of the colour in use, so colourIndex has to stay in step with
    // those calls.
    std::unique_ptr<CSimpleDesign> LegacyDesign(bool hostile)
    {
        auto d = std::make_unique<CSimpleDesign>();
        const int n = Int(1, 120);
        ColourData colour{};
        d->AddColourStitch(colour, Point(hostile), false);
        uint32_t colourIndex = 0;
        // Read back from the design because the first position was drawn directly inside the call
        // above.
        PointI last = d->GetStitches().back().position;
        for (int i = 1; i < n; ++i) {
            const int kind = Int(0, 99);
            PointI p = Chance(4) ? last : Point(hostile);
            if (kind >= 14 && kind < 22 && !hostile)
                p = last; // stops and trims at the needle position
            if (kind < 6) {
                // Real designs trim and jump to where the next colour begins.
                if (!hostile) {
                    // The trim and the jump still belong to the old colour, so the index goes up
                    // only after the colour stitch. The jump is invisible and brings the needle to
                    // p, where the new colour begins.
                    d->AddStitch(Abs(last, EAbsStitchCommand::Trim, colourIndex));
                    d->AddStitch(Abs(p, EAbsStitchCommand::Jump, colourIndex, false));
                }
                // The loop counter differs at each change, so no two colour changes carry the same
                // value.
                colour.colours[0] = uint32_t(i);
                d->AddColourStitch(colour, p, false);
                ++colourIndex;
            } else {
                // Draws 6 to 13 give jumps, 14 to 17 stops, 18 to 21 trims and the remaining 78
                // plain stitches.
                const auto command = kind < 14   ? EAbsStitchCommand::Jump
                                     : kind < 18 ? EAbsStitchCommand::Stop
                                     : kind < 22 ? EAbsStitchCommand::Trim
                                                 : EAbsStitchCommand::Stitch;
                d->AddStitch(Abs(p, command, colourIndex, !Chance(10)));
            }
            last = p;
        }
        return d;
    }

private:
    std::mt19937 m_rng;
};

// These overloads hide the different field names of the two stitch types, so that ExpectOnSide can
// serve both splitters.
PointI Pos(const CEmbStitch& s) { return s.pt; }
PointI Pos(const CAbsStitch& s) { return s.position; }
bool IsSewn(const CEmbStitch& s) { return s.stitchType == EmbStitchType::Stitch && s.visible; }
bool IsSewn(const CAbsStitch& s) { return s.command == uint8_t(EAbsStitchCommand::Stitch) && s.visible; }

// Every sewn segment of a part lies on its side of the cut, or along the cut line.
template <class Stitch>
void ExpectOnSide(const std::vector<Stitch>& part, const std::vector<PointI>& polygon, bool inside,
                  const char* what)
{
    // Starts at 1 because a segment needs the stitch before it, whatever type that one has.
    for (size_t k = 1; k < part.size(); ++k) {
        const auto& s = part[k];
        const PointI a = Pos(part[k - 1]), b = Pos(s);
        if (!IsSewn(s) || a == b)
            continue;
        // A segment already cut at its crossings lies on one side as a whole, so its middle is
        // enough to judge it. The sum is formed in double, where large coordinates cannot
        // overflow.
        const double mx = (double(a.x) + b.x) / 2, my = (double(a.y) + b.y) / 2;
        // The polygon check takes whole coordinates, and rounding may push a middle close to the
        // line across it. The distance check below accepts such a case.
        const PointI m{int(std::lround(mx)), int(std::lround(my))};
        if (Maths::CheckPointInPolygon(polygon.data(), int(polygon.size()), m) == inside)
            continue;
        // Runs along the cut skip vertices closer than 10 and place wanted points with a
        // tolerance of 40, so they may stray that far from the line.
        EXPECT_LE(DistanceToPolyline(mx, my, polygon), 40.0)
            << what << ": segment " << a.x << "," << a.y << " - " << b.x << "," << b.y;
    }
}

// Each segment starts at the preceding entry, even if that is a jump or a trim. Segments without
// length are kept and act as single points in the coverage check.
std::vector<Segment> SewnSegments(const std::vector<CEmbStitch>& part)
{
    std::vector<Segment> out;
    for (size_t k = 1; k < part.size(); ++k)
        if (IsSewn(part[k]))
            out.push_back({part[k - 1].pt, part[k].pt});
    return out;
}

// The visible source stitches between plain stitches, which the parts must hold again
// cut at the crossings. Stitches after a trim are reached by a jump, and a stitch
// touching a pixel of the cut line may be taken as lying on it.
std::vector<Segment> SewnSourceSegments(const std::vector<CEmbStitch>& source, const std::vector<PointI>& pixels)
{
    // The binary search relies on the pixels being sorted by LessYX; any other order would miss
    // pixels without a sign.
    auto onPixel = [&](PointI p) { return std::binary_search(pixels.begin(), pixels.end(), p, CommonTypes::LessYX()); };
    std::vector<Segment> out;
    for (size_t i = 1; i < source.size(); ++i) {
        const CEmbStitch& from = source[i - 1];
        const CEmbStitch& to = source[i];
        if (!IsSewn(to) || from.pt == to.pt || onPixel(from.pt) || onPixel(to.pt))
            continue;
        // After a stop, trim or appliqué the thread may be restarted, so only stitches that
        // continue from a plain stitch or a colour change are required.
        if (from.stitchType != EmbStitchType::Stitch && from.stitchType != EmbStitchType::ColourChange)
            continue;
        // Looks one stitch further back. In the run trim, colour change, stitch, the last one
        // passes the check above but still follows a trim, so it is skipped here.
        if (i >= 2 && source[i - 2].stitchType == EmbStitchType::Trim)
            continue;
        out.push_back({from.pt, to.pt});
    }
    return out;
}

void ExpectCovered(const std::vector<Segment>& source, const std::vector<Segment>& parts)
{
    // Samples each source stitch at 20, 50 and 80 percent, away from its ends, and wants sewing
    // within 2 units of each sample. The check works one way: additional sewing in the parts is
    // not reported. If the parts hold no segments, the distance stays at 1e300 and the check
    // fails.
    for (const Segment& g : source)
        for (const double t : {0.2, 0.5, 0.8}) {
            const double px = g.a.x + t * (double(g.b.x) - g.a.x);
            const double py = g.a.y + t * (double(g.b.y) - g.a.y);
            double best = 1e300;
            for (const Segment& s : parts)
                best = std::min(best, DistanceToSegment(px, py, s.a, s.b));
            EXPECT_LE(best, 2.0) << "source stitch at " << px << "," << py;
        }
}

TEST(SplitProperties, PartsLieOnTheirSideAndTogetherHoldEveryStitch)
{
    // Every third seed uses an outline without self-crossings, and the others use the rougher
    // kind, which may be open or degenerate.
    for (unsigned seed = 1; seed <= 500; ++seed) {
        Generator g(seed);
        const auto design = g.Qh4Design(false);
        const std::vector<PointI> polygon = seed % 3 == 0 ? g.SimplePolygon() : g.Polygon(false);
        CDesignSplitter splitter;
        splitter.m_bOptimize = g.Chance(70);
        splitter.m_bAllowReverse = g.Chance(50);
        splitter.m_bSkirt = g.Chance(50);
        // The splitter is given the addresses of these two, so they have to stay alive until
        // SplitDesign has run.
        PointI start = polygon.front(), end = polygon[polygon.size() / 2];
        if (g.Chance(30)) {
            splitter.m_pStartPoint = &start;
            splitter.m_pEndPoint = &end;
        }
        const int count = int(polygon.size());
        const auto parts = splitter.SplitDesign(*design, polygon.data(), count, StitchAlgorithmsQh4::eSplitBoth);
        // Parts must come back exactly when the outline is closed and has more than one entry. A
        // lone point also equals itself, hence the test on the count.
        const bool valid = count > 1 && polygon.back() == polygon.front();
        ASSERT_EQ(parts != nullptr, valid) << "seed " << seed;
        if (!parts)
            continue;
        ASSERT_TRUE(parts->first && parts->second);
        const auto inside = Stitches(*parts->first), outside = Stitches(*parts->second);
        ExpectOnSide(inside, polygon, true, "inside");
        ExpectOnSide(outside, polygon, false, "outside");
        // A stitch crossing the cut is shared out between the parts, so coverage can be judged
        // only on both together.
        std::vector<Segment> all = SewnSegments(inside);
        const std::vector<Segment> more = SewnSegments(outside);
        all.insert(all.end(), more.begin(), more.end());
        std::vector<PointI> pixels;
        // Takes no polygon of its own, so it has to follow SplitDesign on the same splitter to
        // describe the outline just used.
        splitter.GetSortedShapePixels(pixels);
        ExpectCovered(SewnSourceSegments(design->stitches, pixels), all);
        // Failures inside the helpers do not name the seed, so it is added here. Stopping at once
        // keeps one bad seed from flooding the output.
        if (HasFailure()) {
            ADD_FAILURE() << "seed " << seed;
            return;
        }
    }
}

TEST(SplitProperties, LegacyPartsLieOnTheirSide)
{
    for (unsigned seed = 1; seed <= 500; ++seed) {
        // The offset gives this test designs of its own, since the seeds 1001 to 1500 are used
        // nowhere else here.
        Generator g(seed + 1000);
        const auto design = g.LegacyDesign(false);
        const std::vector<PointI> polygon = seed % 3 == 0 ? g.SimplePolygon() : g.Polygon(false);
        StitchAlgorithms::CDesignSplitter splitter;
        splitter.m_bOptimize = g.Chance(70);
        splitter.m_bAllowReverse = g.Chance(50);
        splitter.m_bSkirt = g.Chance(50);
        CSimpleDesign inside, outside;
        const int count = int(polygon.size());
        const bool ok = splitter.SplitDesign(design.get(), &inside, &outside, polygon.data(), count);
        // Success is a bool here, but the rule for accepting an outline is the same as for the Qh4
        // splitter.
        ASSERT_EQ(ok, count > 1 && polygon.back() == polygon.front()) << "seed " << seed;
        if (!ok)
            continue;
        ExpectOnSide(inside.GetStitches(), polygon, true, "inside");
        ExpectOnSide(outside.GetStitches(), polygon, false, "outside");
        if (HasFailure()) {
            ADD_FAILURE() << "seed " << seed;
            return;
        }
    }
}

// Extreme coordinates, repeated stitches, appliqués without shapes and degenerate
// polygons give a result or nothing, through every entry point.
TEST(SplitProperties, HostileDesignsNeverBreakTheSplitters)
{
    // Results are thrown away on purpose: the test fails only if a call crashes, hangs or throws.
    for (unsigned seed = 1; seed <= 150; ++seed) {
        Generator g(seed + 5000);
        const auto design = g.Qh4Design(true);
        const auto legacy = g.LegacyDesign(true);
        const std::vector<PointI> polygon = g.Polygon(true);
        const int count = int(polygon.size());
        // Serves as both start and end point when the draws ask for them, so the two may coincide.
        const PointI start = polygon.front();
        for (const int contains : {0, 1, 2, 9}) {
            CDesignSplitter splitter;
            splitter.m_bAllowReverse = g.Chance(50);
            splitter.m_pStartPoint = g.Chance(30) ? &start : nullptr;
            splitter.m_pEndPoint = g.Chance(30) ? &start : nullptr;
            (void)splitter.SplitDesign(*design, polygon.data(), count,
                                       StitchAlgorithmsQh4::ESplitDesignContains(contains));
        }
        CSimpleDesign inside, outside;
        StitchAlgorithms::CDesignSplitter legacySplitter;
        (void)legacySplitter.SplitDesign(legacy.get(), &inside, &outside, polygon.data(), count);

        // The four sides are drawn independently, so the zone can be inverted or empty, and its
        // width can exceed the range of int.
        const RectI zone{g.Coordinate(true), g.Coordinate(true), g.Coordinate(true), g.Coordinate(true)};
        const int method = g.Int(0, 2);
        (void)StitchAlgorithmsQh4::SplitDesignIntoTwo(*design, zone, method, g.Int(-5, 50), g.Int(-5, 50),
                                                      StitchAlgorithmsQh4::eSplitBoth);
        CSimpleDesign first, second;
        (void)StitchAlgorithms::SplitDesignIntoTwo(*legacy, zone, method, g.Int(-5, 50), g.Int(-5, 50), first,
                                                   second);
        (void)StitchAlgorithmsQh4::CutOutDesignWithPolygon(*design, polygon.data(), count, g.Chance(50), true,
                                                           g.Chance(50), true, &start, &start);
        (void)StitchAlgorithms::CutOutDesignWithPolygon(legacy.get(), polygon.data(), count, g.Chance(50), true,
                                                        true, false, nullptr, nullptr);
    }
}

TEST(SplitProperties, RandomDesignsSplitIntoTwoAtARandomZone)
{
    for (unsigned seed = 1; seed <= 60; ++seed) {
        Generator g(seed + 9000);
        const auto design = g.Qh4Design(false);
        // The zone is 800 long and 3 to 80 across, placed at random. A width of 3 still leaves 1
        // after the working zone moves in by one unit on each side.
        const int x = g.Int(-200, 200), y = g.Int(-200, 200);
        const RectI zone = g.Chance(50) ? RectI{x, -400, x + g.Int(3, 80), 400} : RectI{-400, y, 400, y + g.Int(3, 80)};
        const auto parts =
            StitchAlgorithmsQh4::SplitDesignIntoTwo(*design, zone, g.Int(0, 1), g.Int(0, 5), 0, StitchAlgorithmsQh4::eSplitBoth);
        // Null is a normal outcome here, as a random design need not reach beyond the zone on both
        // sides.
        if (!parts)
            continue;
        ASSERT_TRUE(parts->first && parts->second);
        // The narrow direction of the zone decides the cut. With at most 80 against 800 there is
        // no tie to settle.
        const bool vertical = zone.right - zone.left < zone.bottom - zone.top;
        // Everything sewn in the first part lies before the zone's far edge.
        for (const CEmbStitch& s : Stitches(*parts->first))
            if (s.stitchType == EmbStitchType::Stitch && s.visible) {
                EXPECT_LE(vertical ? s.pt.x : s.pt.y, vertical ? zone.right : zone.bottom) << "seed " << seed;
            }
    }
}

// The same properties as seen by an independent geometry library (simple polygons only).
TEST(SplitProperties, AnIndependentGeometryLibraryAgrees)
{
    if (!QorTest::Python::HaveShapely())
        GTEST_SKIP() << "python3-shapely is not installed";
    // Declared outside the block below so that the folder still exists when the script reads the
    // file.
    const QorTest::TempFolder folder("split_cases");
    const std::string path = folder.file("split_cases.txt").string();
    {
        // The stream lives only in this block; its destructor flushes and closes the file before
        // the script is started.
        std::ofstream f(path);
        // Writes one line per key, with four numbers for each segment: start x and y, then end x
        // and y.
        auto write = [&](const char* key, const std::vector<Segment>& segments) {
            f << key;
            for (const Segment& g : segments)
                f << ' ' << g.a.x << ' ' << g.a.y << ' ' << g.b.x << ' ' << g.b.y;
            f << '\n';
        };
        for (unsigned seed = 1; seed <= 200; ++seed) {
            Generator g(seed + 20000);
            const auto design = g.Qh4Design(false);
            const std::vector<PointI> polygon = g.SimplePolygon();
            CDesignSplitter splitter;
            splitter.m_bOptimize = g.Chance(70);
            splitter.m_bAllowReverse = g.Chance(50);
            splitter.m_bSkirt = g.Chance(50);
            const int count = int(polygon.size());
            const auto parts = splitter.SplitDesign(*design, polygon.data(), count, StitchAlgorithmsQh4::eSplitBoth);
            // The outline repeats its first corner, so a triangle has a count of 4. Fewer means
            // that equal angles were merged and no area is left.
            if (!parts || count < 4)
                continue;
            // Each seed becomes one block: the outline, the sewing of both parts, and the source
            // stitches that the parts must cover together.
            f << "case " << seed << "\npoly";
            // Leaves out the last corner, which only repeats the first.
            for (int i = 0; i + 1 < count; ++i)
                f << ' ' << polygon[size_t(i)].x << ' ' << polygon[size_t(i)].y;
            f << '\n';
            write("inside", SewnSegments(Stitches(*parts->first)));
            write("outside", SewnSegments(Stitches(*parts->second)));
            std::vector<PointI> pixels;
            splitter.GetSortedShapePixels(pixels);
            write("source", SewnSourceSegments(design->stitches, pixels));
            f << "end\n";
        }
    }
    // The quotes keep the path one argument even if the temporary folder has spaces in its name.
    EXPECT_EQ(QorTest::Python::Check(QOR_TEST_DATA_DIR, "check_split.py", "'" + path + "' 12"), "");
}

} // namespace
} // namespace QorSoftware::SplitTests

/*
 * Checks satin tracing stage by stage and from end to end, on bitmaps and paths made in code. A
 * bitmap and a seed become a map with a margin, which is filled, thinned to a skeleton, cut into
 * paths, joined into a graph and sewn along a route as objects appended to a CShapeList. Bitmap,
 * Prepare and InkOf take a CQuickSatin up to the wanted stage, while Skeleton and hand-made paths
 * feed CQuickSatin_Impl directly. Where a list starts with a colour stitch, a size of 1 means that
 * nothing was appended. Random tests use fixed seeds and partly compare fast code with plain
 * forms.
 */
#include "CanFileManager/DesignObjects1.h"
#include "CanFileManager/DesignObjectsSatinType.h"
#include "CanFileManager/LineObjects.h"
#include "CanFileManager/SatinTrace/QuickSatin.h"
#include "CanFileManager/SatinTrace/QuickSatinImpl.h"
#include "CanFileManager/SatinTrace/SatinTrace.h"
#include "CanFileManager/ShapeList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <numeric>
#include <random>
#include <set>
#include <vector>

namespace {

using namespace QorSoftware;
using QorSoftware::SatinTrace::CSatinTrace;
using ShapeListObjects::CShapeList;
using ShapeListObjects::ObjectTypes;

// Pixels are stored row by row, with (x, y) at y * width + x. Zero is background and any other
// value is ink, the convention the tracer's map follows.
struct Bitmap {
    int32_t width;
    int32_t height;
    std::vector<int32_t> pixels;

    Bitmap(int32_t w, int32_t h) : width(w), height(h), pixels(size_t(w) * size_t(h), 0) {}
    // Points outside the bitmap are ignored, so shapes may be drawn over its edge. The random
    // discs and the serpentine's last link rely on this.
    void Set(int32_t x, int32_t y, int32_t v = 1)
    {
        if (x >= 0 && y >= 0 && x < width && y < height)
            pixels[size_t(y) * size_t(width) + size_t(x)] = v;
    }
    // Both corners are included: Fill(9, 3, 9, 6, 0) clears four pixels. A reversed range draws
    // nothing.
    void Fill(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t v = 1)
    {
        for (int32_t y = y0; y <= y1; ++y)
            for (int32_t x = x0; x <= x1; ++x)
                Set(x, y, v);
    }
    SizeI Size() const { return {width, height}; }
};

// The pixels of a map that are ink, in bitmap coordinates.
std::set<std::pair<int, int>> InkOf(const CQuickSatin& tracer)
{
    // Ink in the margin is kept too, with coordinates below zero or past the bitmap, so stray ink
    // shows up in the counts the tests compare.
    std::set<std::pair<int, int>> ink;
    for (int32_t y = 0; y < tracer.MapHeight(); ++y)
        for (int32_t x = 0; x < tracer.MapWidth(); ++x)
            if (tracer.IsInk(x, y))
                ink.insert({x - CQuickSatin::kMargin, y - CQuickSatin::kMargin});
    return ink;
}

// The map of the bitmap with only the seed's shape kept.
void Prepare(CQuickSatin& tracer, const Bitmap& bitmap, PointI seed)
{
    // The order matters: the size and seed come first, then the map is built from the pixels, and
    // only then can the seed's shape be picked out of it. A fatal assertion needs a function that
    // returns void, so the tracer is passed in by reference.
    tracer.SetInput(bitmap.Size(), seed);
    ASSERT_TRUE(tracer.InitBWMap(bitmap.pixels.data()));
    tracer.CopyUnprocessedPath(seed.x + CQuickSatin::kMargin, seed.y + CQuickSatin::kMargin);
}

// Two parallel lists: points[i] belongs to the object whose kind is kinds[i].
struct Objects {
    std::vector<ObjectTypes> kinds;
    std::vector<std::vector<PointI>> points;
};

// Objects that are not lines give an empty vector rather than being skipped, which keeps the two
// lists in Objects the same length.
std::vector<PointI> LinePoints(const ShapeListObjects::MyObject& o)
{
    const auto* line = dynamic_cast<const ShapeListObjects::LineObjectBase*>(&o);
    if (line == nullptr)
        return {};
    return {line->GetPoints(), line->GetPoints() + line->GetCount()};
}

// Leaves out the first entries of the list. Tests pass 1 to skip the colour stitch, and
// TraceEngine passes the size from before its trace.
Objects Collect(const CShapeList& list, size_t from = 0)
{
    Objects out;
    size_t i = 0;
    for (const auto& e : list.entries()) {
        if (i++ < from)
            continue;
        out.kinds.push_back(e->object->ObjectName());
        out.points.push_back(LinePoints(*e->object));
    }
    return out;
}

// Gives the list a last point, which unset start and end points fall back on, and a known size of
// 1 to compare with after a refused trace.
void AddColour(CShapeList& list, PointI at)
{
    list.push_back(std::make_shared<ShapeListObjects::SColourStitch>(at));
}

// Records what the trace reports and can ask it to stop after a chosen number of polls. The
// m_state that tests read is not declared here but comes from the base class.
class CountingProgress : public ISubThreadProgress {
public:
    void SetProgress(int p) override { reports.push_back(p); }
    // Counts the poll before comparing: with stopAfter 0 the first poll already asks for a stop,
    // with 8 the ninth does. The default is far more polls than these traces make.
    bool IsStopRequested() override { return ++asked > stopAfter; }
    std::vector<int> reports;
    int asked = 0;
    int stopAfter = 1 << 30;
};

// A horizontal line, one pixel wide.
Bitmap HLine(int32_t length, int32_t margin = 3)
{
    // With the default margin, HLine(40) is 46 by 7 pixels with ink from (3, 3) to (42, 3). Those
    // are the end points and the row that the tests below use.
    Bitmap b(length + 2 * margin, 2 * margin + 1);
    b.Fill(margin, margin, margin + length - 1, margin);
    return b;
}

} // namespace

// --- front end and driver --------------------------------------------------------

TEST(SatinTrace, HostileSizesAndSeedsAreRefusedWithoutTouchingTheList)
{
    // Every pixel is ink, so a seed inside the bitmap cannot fail for lying on background. The
    // buffer holds just 16 values, so the oversized cases must be refused before pixels are read.
    Bitmap small(4, 4);
    small.Fill(0, 0, 3, 3);
    struct Case {
        SizeI size;
        PointI seed;
    };
    // 65536 × 65536 and 2^30 × 4 are both 2^32, which becomes 0 in 32 bits, so a narrow area check
    // would let them through. Seeds at 4 lie just past the last column or row, and the seed at
    // 2147483647 would overflow if the margin were added before the range check.
    const Case cases[] = {
        {{0, 0}, {0, 0}},           {{-5, 4}, {0, 0}},      {{4, -1}, {0, 0}},
        {{65536, 65536}, {0, 0}},   {{1 << 30, 4}, {0, 0}}, {{4, 4}, {-1, 0}},
        {{4, 4}, {0, -1}},          {{4, 4}, {4, 0}},       {{4, 4}, {0, 4}},
        {{4, 4}, {2147483647, 2}},  {{1, 1}, {0, 0}},
    };
    for (const Case& c : cases) {
        CShapeList list;
        AddColour(list, {0, 0});
        CSatinTrace trace;
        trace.function = SatinTrace::SatinLineTrace;
        EXPECT_FALSE(trace.CreateTrace(small.pixels.data(), c.size, c.seed, list, false))
            << c.size << " seed " << c.seed;
        EXPECT_EQ(list.size(), 1u);
    }
    // Here the size and seed are valid and only the pixel pointer is null.
    CShapeList list;
    CSatinTrace trace;
    EXPECT_FALSE(trace.CreateTrace(nullptr, {4, 4}, {0, 0}, list, false));
    EXPECT_TRUE(list.empty());
}

TEST(SatinTrace, FunctionsOutsideTheTableAppendNothing)
{
    const Bitmap line = HLine(40);
    // These values lie around and between the functions 0, 1, 3 and 4 that the random test runs.
    for (int32_t f : {2, 5, -1}) {
        CShapeList list;
        AddColour(list, {0, 3});
        CSatinTrace trace;
        trace.function = SatinTrace::Function(f);
        EXPECT_FALSE(trace.CreateTrace(line.pixels.data(), line.Size(), {10, 3}, list, false));
        EXPECT_EQ(list.size(), 1u);
    }
    // The single trace is reached through the tracer's own setter.
    CQuickSatin tracer;
    tracer.SetSingleTraceParams(25);
    EXPECT_EQ(tracer.GetTraceType(), CQuickSatin::kTraceSingle);
    EXPECT_EQ(tracer.Engine().runningStitchLength, 25);
    CShapeList list;
        AddColour(list, {0, 3});
    // Start and end are the two ends of the line, so the route never has to come back. With equal
    // ends a second pass would be needed.
    ASSERT_TRUE(tracer.ProcessSilent(line.pixels.data(), line.Size(), {10, 3}, list, false, {3, 3}, {42, 3}));
    // A single trace of one path from end to end travels it once: one running line.
    const Objects o = Collect(list, 1);
    ASSERT_EQ(o.kinds.size(), 1u);
    EXPECT_EQ(o.kinds[0], ObjectTypes::RunningStitch);
}

// One tracer goes through the setters in turn. Each replaces the trace type, and the border and
// quadruple setters share one running stitch length, which goes from 15 to 22 to 18.
TEST(SatinTrace, SettersRecordTheTraceTypeAndEngineSettings)
{
    CQuickSatin tracer;
    EXPECT_EQ(tracer.GetTraceType(), CQuickSatin::kTraceUnset);
    EXPECT_EQ(tracer.Engine().runningStitchLength, 15);
    EXPECT_EQ(tracer.Engine().satinWidth, 10);
    // Fatal, because the next line dereferences the optional.
    ASSERT_TRUE(tracer.Engine().controlPointReduction);
    EXPECT_EQ(int(*tracer.Engine().controlPointReduction), 1);

    tracer.SetBorderParams(6, 35, 1, 22);
    EXPECT_EQ(tracer.GetTraceType(), CQuickSatin::kTraceSatinLine);
    EXPECT_EQ(tracer.Engine().satinDensity, 6);
    EXPECT_EQ(tracer.Engine().satinWidth, 35);
    EXPECT_EQ(tracer.Engine().satinUnderlay, 1);
    EXPECT_EQ(tracer.Engine().runningStitchLength, 22);
    tracer.SetQuadTraceParams(18);
    EXPECT_EQ(tracer.GetTraceType(), CQuickSatin::kTraceQuadruple);
    EXPECT_EQ(tracer.Engine().runningStitchLength, 18);
    ShapeListObjects::MotifParameters::MotifLineParams motif;
    motif.motifId = 12;
    motif.motifStitchType = 1;
    tracer.SetMotifParams(motif);
    EXPECT_EQ(tracer.GetTraceType(), CQuickSatin::kTraceMotif);
    EXPECT_EQ(tracer.Engine().motifParams.motifId, 12u);
    // An empty optional switches the reduction off, which is different from passing a value.
    tracer.SetReduceControlPoints({});
    EXPECT_FALSE(tracer.Engine().controlPointReduction);

    // The front end has defaults of its own, apart from the engine's: its satin width is 20 where
    // the engine's is 10.
    CSatinTrace trace;
    EXPECT_EQ(trace.stitchLength, 15);
    EXPECT_EQ(trace.satinDensity, 4);
    EXPECT_EQ(trace.satinWidth, 20);
    EXPECT_TRUE(SatinTrace::IsUnset(trace.startPoint));
    EXPECT_EQ(trace.GetMotifParameters().motifId, 575u);
    EXPECT_EQ(trace.GetMotifParameters().motifWidth, 5u);
    EXPECT_EQ(trace.GetMotifParameters().stitchLength, 60u);
}

// The free function hands the sink a single 100 whether it traced or not, so the reports cannot
// tell the outcomes apart. The return value and m_state can: 2 after success, 0 after failure.
TEST(SatinTrace, FreeFunctionReportsHundredOnBothOutcomes)
{
    const Bitmap line = HLine(40);
    ShapeListObjects::MotifParameters::MotifLineParams motif;
    motif.motifId = 33;
    motif.motifStitchType = 1;
    {
        CountingProgress progress;
        CShapeList list;
        AddColour(list, {3, 3});
        EXPECT_TRUE(SatinTrace::SatinTrace(SatinTrace::MotifLineTrace, list, line.pixels.data(), line.Size(), {9, 3},
                                           4, 15, 0, 20, {3, 3}, {42, 3}, false, SatinTrace::kDefaultTracePrecision,
                                           &motif, &progress));
        EXPECT_EQ(progress.reports, std::vector<int>{100});
        EXPECT_EQ(progress.m_state, 2);
        const Objects o = Collect(list, 1);
        ASSERT_EQ(o.kinds.size(), 1u);
        // Fatal, so that the cast below cannot give null when another kind of object was made.
        ASSERT_EQ(o.kinds[0], ObjectTypes::MotifLine);
        const auto* m = dynamic_cast<const ShapeListObjects::SMotifLine*>(list.entries().back()->object.get());
        EXPECT_EQ(m->motifId, 33);
        // Follows from motifStitchType 1. The last part of this test passes no motif parameters
        // and gets a single run instead.
        EXPECT_FALSE(m->isSingleRun);
    }
    {
        CountingProgress progress;
        CShapeList list;
        AddColour(list, {3, 3});
        // The seed (9, 0) lies on the background row at the top, while the ink is at y = 3, so the
        // trace fails.
        EXPECT_FALSE(SatinTrace::SatinTrace(SatinTrace::DoubleTrace, list, line.pixels.data(), line.Size(), {9, 0},
                                            4, 15, 0, 20, {3, 3}, {42, 3}, false,
                                            SatinTrace::kDefaultTracePrecision, nullptr, &progress));
        EXPECT_EQ(progress.reports, std::vector<int>{100});
        EXPECT_EQ(progress.m_state, 0);
        EXPECT_EQ(list.size(), 1u);
    }
    // No sink and no motif parameters: the defaults stay (single run from mode 0).
    CShapeList list;
        AddColour(list, {3, 3});
    EXPECT_TRUE(SatinTrace::SatinTrace(SatinTrace::MotifLineTrace, list, line.pixels.data(), line.Size(), {9, 3}, 4,
                                       15, 0, 20, {3, 3}, {42, 3}, false, SatinTrace::kDefaultTracePrecision, nullptr,
                                       nullptr));
    const auto* m = dynamic_cast<const ShapeListObjects::SMotifLine*>(list.entries().back()->object.get());
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->motifId, 575);
    EXPECT_TRUE(m->isSingleRun);
}

// A full run reports ten steps. The stopped runs show that objects reach the list only after the
// polls: even when the ninth poll is the one that asks for a stop, the list still has its single
// entry.
TEST(SatinTrace, StagesReportProgressAndStopLeavesTheListAlone)
{
    const Bitmap line = HLine(40);
    {
        CQuickSatin tracer;
        CountingProgress progress;
        tracer.SetProgress(&progress);
        tracer.SetDoubleTraceParams(15);
        CShapeList list;
        AddColour(list, {3, 3});
        ASSERT_TRUE(tracer.ProcessSilent(line.pixels.data(), line.Size(), {9, 3}, list, false, {3, 3}, {42, 3}));
        EXPECT_EQ(progress.reports, (std::vector<int>{10, 20, 30, 40, 50, 60, 70, 80, 90, 100}));
        EXPECT_EQ(progress.m_state, 2);
    }
    for (int stopAfter = 0; stopAfter < 9; ++stopAfter) {
        CQuickSatin tracer;
        CountingProgress progress;
        progress.stopAfter = stopAfter;
        tracer.SetProgress(&progress);
        tracer.SetDoubleTraceParams(15);
        CShapeList list;
        AddColour(list, {3, 3});
        EXPECT_FALSE(tracer.ProcessSilent(line.pixels.data(), line.Size(), {9, 3}, list, false, {3, 3}, {42, 3}));
        EXPECT_EQ(list.size(), 1u);
    }
}

// The bitmap also holds a traceable line, so these cases show that the tracer does not fall back
// on other ink when the seed's own pixel yields nothing.
TEST(SatinTrace, SeedOnBackgroundOrIsolatedInkTracesNothing)
{
    Bitmap b(20, 20);
    b.Fill(2, 5, 17, 5);
    b.Set(10, 15);
    for (PointI seed : {PointI{0, 0}, PointI{10, 15}}) {
        CShapeList list;
        AddColour(list, {0, 0});
        CSatinTrace trace;
        EXPECT_FALSE(trace.CreateTrace(b.pixels.data(), b.Size(), seed, list, false));
        EXPECT_EQ(list.size(), 1u);
    }
}

// The rows between the shapes, 8 to 19, are empty. The limit of 12 lies in that gap, so points may
// stray a little from the upper shape without being taken for the lower one.
TEST(SatinTrace, OnlyTheSeedsShapeIsTraced)
{
    Bitmap b(60, 30);
    b.Fill(3, 5, 50, 7);   // the shape with the seed
    b.Fill(3, 20, 50, 22); // another shape
    CShapeList list;
        AddColour(list, {3, 6});
    CSatinTrace trace;
    trace.function = SatinTrace::SatinLineTrace;
    ASSERT_TRUE(trace.CreateTrace(b.pixels.data(), b.Size(), {20, 6}, list, false));
    for (const auto& points : Collect(list, 1).points)
        for (const PointI& p : points)
            EXPECT_LT(p.y, 12) << p;
}

// Start and end fall on the same point, so the line has to be sewn there and back: a running line
// out, then the triple stitch home.
TEST(SatinTrace, UnsetEndsTakeTheListsLastPoint)
{
    const Bitmap line = HLine(40);
    // The list ends near the right end: the sewing starts and ends there.
    CShapeList list;
        AddColour(list, {44, 3});
    CSatinTrace trace;
    trace.function = SatinTrace::QuadrupleTrace;
    ASSERT_TRUE(trace.CreateTrace(line.pixels.data(), line.Size(), {9, 3}, list, false));
    const Objects o = Collect(list, 1);
    ASSERT_GE(o.kinds.size(), 2u);
    EXPECT_EQ(o.kinds[0], ObjectTypes::RunningStitch);
    EXPECT_EQ(o.kinds.back(), ObjectTypes::TripleStitch);
    // The ink ends at x = 42 and the clean step shortens the skeleton by a pixel at each end. A
    // limit of 40 leaves room for that.
    EXPECT_GE(o.points.front().front().x, 40);
    EXPECT_GE(o.points.back().back().x, 40);

    // With an empty list there is no anchor: the sewing starts at the first path.
    CShapeList empty;
    CSatinTrace again;
    again.function = SatinTrace::SatinLineTrace;
    ASSERT_TRUE(again.CreateTrace(line.pixels.data(), line.Size(), {9, 3}, empty, false));
    EXPECT_FALSE(empty.empty());
}

// The shape touches two sides and the corner, where pixel neighbourhoods reach outside the bitmap
// and depend on the map's margin. Traced points may lie one pixel beyond the bitmap, hence the
// limits of -1 and 30.
TEST(SatinTrace, InkOnTheBorderTraces)
{
    Bitmap b(30, 30);
    b.Fill(0, 0, 29, 2);  // along the top edge
    b.Fill(0, 0, 2, 29);  // down the left edge
    CShapeList list;
        AddColour(list, {0, 0});
    CSatinTrace trace;
    trace.function = SatinTrace::DoubleTrace;
    ASSERT_TRUE(trace.CreateTrace(b.pixels.data(), b.Size(), {0, 0}, list, false));
    for (const auto& points : Collect(list, 1).points)
        for (const PointI& p : points) {
            EXPECT_GE(p.x, -1);
            EXPECT_GE(p.y, -1);
            EXPECT_LE(p.x, 30);
            EXPECT_LE(p.y, 30);
        }
}

// Mostly checks that each trace ends, whatever the bitmap. The one result it tests is that a trace
// returning false has left the list as it was.
TEST(SatinTrace, RandomBitmapsFinish)
{
    // The standard fixes this generator's output, so a failing round comes back on the next run.
    // Adding or reordering a draw changes all the bitmaps after it.
    std::mt19937 random(67);
    for (int round = 0; round < 60; ++round) {
        const int32_t w = 1 + int32_t(random() % 64);
        const int32_t h = 1 + int32_t(random() % 64);
        Bitmap b(w, h);
        const uint32_t density = random() % 100;
        // The or with 1 keeps an ink value from being zero. The values may be negative or large,
        // which must count as ink as well.
        for (int32_t& v : b.pixels)
            v = random() % 100 < density ? int32_t(random()) | 1 : 0;
        for (int f : {0, 1, 3, 4}) {
            CShapeList list;
        AddColour(list, {0, 0});
            CSatinTrace trace;
            trace.function = SatinTrace::Function(f);
            // Coordinates run from -8 to 71 while a bitmap is at most 64 wide or high, so some
            // start points lie outside it.
            if (round % 3 == 0)
                trace.startPoint = {int32_t(random() % 80) - 8, int32_t(random() % 80) - 8};
            const PointI seed{int32_t(random() % uint32_t(w)), int32_t(random() % uint32_t(h))};
            const bool traced = trace.CreateTrace(b.pixels.data(), b.Size(), seed, list, false);
            if (!traced) {
                EXPECT_EQ(list.size(), 1u);
            }
        }
    }
}

// --- bitmap preparation and thinning -----------------------------------------------

TEST(SatinTraceThinning, TablesHoldTheListedPatterns)
{
    // The codes come as a half-open range. They are in ascending order, which the binary search in
    // the filling test needs, and each has the middle bit clear, since a pattern describes a
    // background pixel and its eight neighbours.
    const int32_t* begin = nullptr;
    const int32_t* end = nullptr;
    CQuickSatin::GetPreProcess3x3Filter(begin, end);
    const std::vector<int32_t> codes(begin, end);
    EXPECT_EQ(codes, (std::vector<int32_t>{0x0E7, 0x0ED, 0x0EE, 0x0EF, 0x16B, 0x16E, 0x18F, 0x1AB, 0x1AD, 0x1AF,
                                           0x1CE, 0x1E3, 0x1EB, 0x1EE, 0x1EF}));
    // The first character is the highest bit, and every character other than 1 counts as 0, so
    // "1x1" reads as 101, which is 5.
    EXPECT_EQ(CQuickSatin::ToBinary("111101011"), 0x1EB);
    EXPECT_EQ(CQuickSatin::ToBinary(""), 0);
    EXPECT_EQ(CQuickSatin::ToBinary("1x1"), 5);
    int32_t v = 0b0110;
    // Positions count from 1, so positions 1 and 2 are the two lowest bits: 0b0110 has 0 and 1
    // there and becomes 0b0101. Positions 2 and 4 in the next call are bits 1 and 3, both 0, and
    // the value stays.
    CQuickSatin::SwapBits(v, 1, 2); // bits 0 and 1
    EXPECT_EQ(v, 0b0101);
    CQuickSatin::SwapBits(v, 2, 4); // equal bits: unchanged
    EXPECT_EQ(v, 0b0101);

    // Rows run from 0 to 39. An index outside them gives null rather than a pointer past the
    // table.
    ASSERT_NE(CQuickSatin::GetSimpInitInfoList(0), nullptr);
    EXPECT_EQ(CQuickSatin::GetSimpInitInfoList(40), nullptr);
    EXPECT_EQ(CQuickSatin::GetSimpInitInfoList(-1), nullptr);
    // Row 28: ### / ##. / ?#.
    const int32_t* row = CQuickSatin::GetSimpInitInfoList(28);
    EXPECT_EQ(std::vector<int32_t>(row, row + 9), (std::vector<int32_t>{1, 1, 1, 1, 1, 0, 2, 1, 0}));
}

// The margin is 12 on each side, so 10 by 8 pixels become 34 by 32. The second shape is ink in the
// bitmap too, but it is not connected to the seed and must not reach the map.
TEST(SatinTraceThinning, MapHasTheMarginAndKeepsOnlyTheSeedsShape)
{
    Bitmap b(10, 8);
    b.Fill(0, 0, 3, 3, 7);  // any non-zero value is ink
    b.Fill(6, 5, 9, 7, -1); // a second shape
    CQuickSatin tracer;
    Prepare(tracer, b, {1, 1});
    EXPECT_EQ(tracer.MapWidth(), 34);
    EXPECT_EQ(tracer.MapHeight(), 32);
    const auto ink = InkOf(tracer);
    EXPECT_EQ(ink.size(), 16u);
    EXPECT_TRUE(ink.count({0, 0}) && ink.count({3, 3}));
    // The box: the shape widened by 10.
    EXPECT_EQ(tracer.Box(), (RectI{2, 2, 25, 25}));
    // Any marks the fill needs while it runs must be gone when it has finished, so just the two
    // values remain.
    for (uint8_t v : tracer.Map())
        EXPECT_TRUE(v == CQuickSatin::kBackground || v == CQuickSatin::kInk);
}

TEST(SatinTraceThinning, FloodFillDefersPastItsBudgetAndStillFillsEverything)
{
    // A spiral-free but long serpentine of 2,000 pixels: many deferred seeds.
    Bitmap b(100, 60);
    // Twenty full rows, three apart, are linked at the right end after even rows and at the left
    // after odd ones, which makes one long winding shape. The last link runs to y = 60, one past
    // the bitmap, and Set drops that pixel.
    for (int32_t row = 0; row < 20; ++row) {
        b.Fill(0, row * 3, 99, row * 3);
        const int32_t x = row % 2 ? 0 : 99;
        b.Fill(x, row * 3, x, row * 3 + 3);
    }
    size_t inkCount = 0;
    for (int32_t v : b.pixels)
        inkCount += v != 0;
    CQuickSatin tracer;
    Prepare(tracer, b, {0, 0});
    // The whole serpentine is connected, so the kept ink must equal all the ink drawn. A seed lost
    // while being deferred would make the count too small.
    EXPECT_EQ(InkOf(tracer).size(), inkCount);
}

TEST(SatinTraceThinning, NotchesAndPinholesAreFilledUntilNoneIsLeft)
{
    Bitmap b(12, 12);
    b.Fill(2, 2, 9, 9);
    b.Set(5, 5, 0); // a pinhole (0x1EF)
    CQuickSatin tracer;
    Prepare(tracer, b, {4, 4});
    tracer.ProcessForGoodThinning();
    EXPECT_TRUE(InkOf(tracer).count({5, 5}));
    // 64 is the full 8 by 8 square, so the hole was filled and nothing was added around the
    // outside.
    EXPECT_EQ(InkOf(tracer).size(), 64u);

    // #.# / #.# / .## around (1, 1) is code 0x16B.
    Bitmap c(5, 5);
    for (PointI p : {PointI{0, 0}, PointI{2, 0}, PointI{0, 1}, PointI{2, 1}, PointI{1, 2}, PointI{2, 2}})
        c.Set(p.x, p.y);
    c.Set(3, 0), c.Set(3, 1), c.Set(3, 2); // outside the window
    CQuickSatin t2;
    Prepare(t2, c, {2, 2});
    // The code is read in map coordinates, so 12, the margin, is added to the bitmap position.
    // From the highest bit, the rows 101, 101 and 011 give 0x16B.
    EXPECT_EQ(t2.NeighbourhoodCode(1 + 12, 1 + 12), 0x16B);
    t2.ProcessForGoodThinning();
    EXPECT_TRUE(InkOf(t2).count({1, 1}));

    // On ragged blobs the filling reaches a fixed point: no background pixel of the box
    // is left with one of the fifteen codes.
    const int32_t* begin = nullptr;
    const int32_t* end = nullptr;
    CQuickSatin::GetPreProcess3x3Filter(begin, end);
    std::mt19937 random(5);
    for (int round = 0; round < 20; ++round) {
        Bitmap r(24, 24);
        for (int32_t& v : r.pixels)
            v = random() % 100 < 70;
        // The full top row puts ink under the seed at (0, 0), whatever the random pixels are.
        r.Fill(0, 0, 23, 0);
        CQuickSatin t;
        Prepare(t, r, {0, 0});
        t.ProcessForGoodThinning();
        const RectI box = t.Box();
        // The box includes its right and bottom edges, hence the comparisons with <=. Only pixels
        // inside it are promised to be free of the patterns.
        for (int32_t y = box.top; y <= box.bottom; ++y)
            for (int32_t x = box.left; x <= box.right; ++x) {
                if (!t.IsInk(x, y)) {
                    EXPECT_FALSE(std::binary_search(begin, end, t.NeighbourhoodCode(x, y))) << x << "," << y;
                }
            }
    }
}

// Runs the thinning steps one by one to show which of them shortens a line. The clean step takes
// one pixel from each end, 20 down to 18, and the steps after it must leave the rest alone.
TEST(SatinTraceThinning, StraightLineLosesOnlyItsEndPixels)
{
    const Bitmap line = HLine(20);
    CQuickSatin tracer;
    tracer.SetDoubleTraceParams(15);
    Prepare(tracer, line, {5, 3});
    tracer.ProcessForGoodThinning();
    tracer.clean();
    auto ink = InkOf(tracer);
    EXPECT_EQ(ink.size(), 18u);
    EXPECT_FALSE(ink.count({3, 3}));
    EXPECT_FALSE(ink.count({22, 3}));
    tracer.acuteAngleEmphasis();
    EXPECT_TRUE(tracer.ZSThinning());
    // Stops short of the end patterns by using the smaller element count. With the full count, as
    // in the last call, each sweep would eat into the ends of a line.
    for (int i = 0; i < CQuickSatin::kSimplifySweeps; ++i)
        tracer.Simplify(tracer.Map(), CQuickSatin::kSimplifyElements);
    EXPECT_EQ(InkOf(tracer).size(), 18u);
    // The end patterns (rows 36 to 39) would shorten it.
    tracer.Simplify(tracer.Map(), CQuickSatin::kElementCount);
    EXPECT_LT(InkOf(tracer).size(), 18u);
}

// The bitmaps are blank, since the limit comes from the size and the trace type and not from the
// ink. The type is set before the map is built, as in a real trace.
TEST(SatinTraceThinning, IterationLimitDependsOnMapSizeAndTraceType)
{
    struct Case {
        int32_t side;
        bool satin;
        int32_t limit;
    };
    // The map is 24 wider than the bitmap. The satin limits fit a seventh of that width, so 676 +
    // 24 = 700 gives 100 and 2100 gives 300. The others fit 15 percent of the satin value, so 700
    // gives 15, and 9 and 45 match satin limits of 60 and 300.
    for (const Case& c : {Case{10, false, 9}, Case{395, false, 9}, Case{395, true, 60}, Case{676, false, 15},
                          Case{676, true, 100}, Case{2076, true, 300}, Case{4000, false, 45}}) {
        Bitmap b(c.side, 1);
        CQuickSatin tracer;
        if (c.satin)
            tracer.SetBorderParams(4, 20, 0, 15);
        else
            tracer.SetDoubleTraceParams(15);
        tracer.SetInput(b.Size(), {0, 0});
        ASSERT_TRUE(tracer.InitBWMap(b.pixels.data()));
        EXPECT_EQ(tracer.ThinningLimit(), c.limit) << c.side;
    }
}

// The square is 30 pixels wide. If thinning peels about a layer from each side per iteration, it
// needs around 15 of them, more than the short limit allows a map this small and well within the
// satin one.
TEST(SatinTraceThinning, SolidSquareSettlesOnlyWithTheLongLimit)
{
    Bitmap b(40, 40);
    b.Fill(5, 5, 34, 34);
    {
        CQuickSatin tracer;
        tracer.SetDoubleTraceParams(15);
        Prepare(tracer, b, {10, 10});
        EXPECT_FALSE(tracer.ProcessSThin());
        CShapeList list;
        AddColour(list, {0, 0});
        CSatinTrace trace;
        trace.function = SatinTrace::DoubleTrace;
        // The same failure seen through the front end: a skeleton that did not settle ends the
        // trace without adding an object.
        EXPECT_FALSE(trace.CreateTrace(b.pixels.data(), b.Size(), {10, 10}, list, false));
        EXPECT_EQ(list.size(), 1u);
    }
    CQuickSatin tracer;
    tracer.SetBorderParams(4, 20, 0, 15);
    Prepare(tracer, b, {10, 10});
    ASSERT_TRUE(tracer.ProcessSThin());
    // A one-pixel skeleton: no 2×2 block of ink is left.
    const auto ink = InkOf(tracer);
    EXPECT_FALSE(ink.empty());
    // Looks at each ink pixel as the top left corner of a 2×2 block. Every such block has an ink
    // pixel there, so none can be missed.
    for (const auto& [x, y] : ink)
        EXPECT_FALSE(ink.count({x + 1, y}) && ink.count({x, y + 1}) && ink.count({x + 1, y + 1}));
    // The square's corners erode as fast as its sides: the skeleton shrinks to a blob
    // near the centre without a path pixel, so the satin trace finds no path.
    for (const auto& [x, y] : ink) {
        // The square covers 5 to 34 both ways, which puts its centre at 19.5.
        EXPECT_NEAR(x, 19.5, 3.0);
        EXPECT_NEAR(y, 19.5, 3.0);
    }
    CShapeList list;
    AddColour(list, {0, 0});
    CSatinTrace trace;
    trace.function = SatinTrace::SatinLineTrace;
    EXPECT_FALSE(trace.CreateTrace(b.pixels.data(), b.Size(), {10, 10}, list, false));
    EXPECT_EQ(list.size(), 1u);
}

// Thinning reports success here although nothing is left, so a true result does not promise a
// skeleton with ink in it.
TEST(SatinTraceThinning, IsolatedPixelLeavesNoSkeleton)
{
    Bitmap b(5, 5);
    b.Set(2, 2);
    CQuickSatin tracer;
    tracer.SetDoubleTraceParams(15);
    Prepare(tracer, b, {2, 2});
    tracer.ProcessForGoodThinning();
    ASSERT_TRUE(tracer.ProcessSThin());
    EXPECT_TRUE(InkOf(tracer).empty());
}

// The crack covers y = 3 to 6 in column 9. The emphasis lengthens it by two pixels, to y = 8, and
// must stop before (9, 9), so that the block is not cut further.
TEST(SatinTraceThinning, AcuteCrackIsDeepened)
{
    // A solid block with a one-pixel crack entering from the top.
    Bitmap b(20, 20);
    b.Fill(3, 3, 16, 16);
    b.Fill(9, 3, 9, 6, 0);
    CQuickSatin tracer;
    Prepare(tracer, b, {4, 10});
    tracer.acuteAngleEmphasis();
    const auto ink = InkOf(tracer);
    EXPECT_FALSE(ink.count({9, 7}));
    EXPECT_FALSE(ink.count({9, 8}));
    EXPECT_TRUE(ink.count({9, 9}));
}

TEST(SatinTraceThinning, SimplificationIsSequential)
{
    // An L corner thickened to a 2×2 block: the sweep removes pixels in scan order, each
    // seeing the removals before it, and leaves a one-pixel 8-connected corner.
    Bitmap b(12, 12);
    b.Fill(2, 2, 8, 2);
    b.Fill(2, 2, 2, 8);
    b.Set(3, 3); // a pixel inside the corner: a 2×2 block
    CQuickSatin tracer;
    Prepare(tracer, b, {2, 2});
    // A single sweep that changes the map in place. The order in which pixels are visited is
    // therefore part of the result checked below.
    tracer.Simplify(tracer.Map(), CQuickSatin::kSimplifyElements);
    const auto ink = InkOf(tracer);
    // (2, 2) goes first; (3, 2) then matches row 22 and goes too; (3, 3) is left as the
    // diagonal step, which a parallel pass would have removed with them.
    EXPECT_FALSE(ink.count({2, 2}));
    EXPECT_FALSE(ink.count({3, 2}));
    EXPECT_TRUE(ink.count({3, 3}));
    EXPECT_TRUE(ink.count({4, 2}));
    EXPECT_TRUE(ink.count({2, 4}));
}

// --- skeleton nodes and paths ------------------------------------------------------

namespace {

// A map-sized skeleton of ink pixels, with the box covering all but the border.
struct Skeleton {
    // Stands in for the tracer's map after thinning, so the path tests start from an exact
    // skeleton.
    static constexpr int32_t kSide = 60;
    std::vector<uint8_t> map = std::vector<uint8_t>(size_t(kSide) * kSide, 0);
    // Unlike Bitmap::Set this has no range check, so coordinates must lie from 0 to 59. The box
    // used by Paths leaves out the outermost pixels, which makes 1 to 58 the useful range.
    void Set(int32_t x, int32_t y) { map[size_t(y) * kSide + size_t(x)] = CQuickSatin::kInk; }
    // Takes as many steps as the longer of the two extents and draws both ends. When the ends
    // coincide, n is 0 and the conditional avoids a division by zero.
    void Line(PointI a, PointI b)
    {
        const int32_t n = std::max(std::abs(b.x - a.x), std::abs(b.y - a.y));
        for (int32_t k = 0; k <= n; ++k)
            Set(a.x + (n ? (b.x - a.x) * k / n : 0), a.y + (n ? (b.y - a.y) * k / n : 0));
    }
    // Returns false when no path is left or when the skeleton has more pixels with exactly three
    // neighbours than maxJunctions allows.
    bool Paths(CQuickSatin_Impl& engine, int32_t maxJunctions = 5000) const
    {
        return engine.GetPaths(map.data(), {1, 1, kSide - 2, kSide - 2}, {kSide, kSide}, maxJunctions);
    }
};

// Compares neighbouring points only, so a repeated point passes, as does a path with fewer than
// two points.
bool EightConnected(const std::vector<PointI>& path)
{
    for (size_t i = 1; i < path.size(); ++i)
        if (std::abs(path[i].x - path[i - 1].x) > 1 || std::abs(path[i].y - path[i - 1].y) > 1)
            return false;
    return true;
}

// Makes count points with the start included: Straight({0, 0}, 11) ends at (10, 0), not (11, 0).
std::vector<PointI> Straight(PointI a, int32_t count, PointI step = {1, 0})
{
    std::vector<PointI> p;
    for (int32_t k = 0; k < count; ++k)
        p.push_back({a.x + step.x * k, a.y + step.y * k});
    return p;
}

} // namespace

TEST(SatinTracePaths, PlusGivesFourArmsMeetingAtTheClusterCentre)
{
    Skeleton s;
    s.Line({20, 10}, {20, 30});
    s.Line({10, 20}, {30, 20});
    CQuickSatin_Impl engine;
    ASSERT_TRUE(s.Paths(engine));
    ASSERT_EQ(engine.Paths().size(), 4u);
    // The centre and its four neighbours form one cluster, centred on the centre.
    EXPECT_EQ(engine.Nodes().size(), 5u);
    for (const auto& [pixel, centre] : engine.Nodes())
        EXPECT_EQ(centre, (PointI{20, 20}));
    std::set<std::pair<int, int>> tips;
    for (const auto& path : engine.Paths()) {
        // Ten pixels of the arm and the centre. Each arm ends on the shared centre and not on its
        // own first pixel beside it, which is what lets the four paths meet in one point.
        EXPECT_EQ(path.size(), 11u);
        EXPECT_TRUE(EightConnected(path));
        // Paths may run in either direction, so the test first finds out which end is the inner
        // one.
        const PointI inner = path.front() == PointI{20, 20} ? path.front() : path.back();
        const PointI tip = path.front() == PointI{20, 20} ? path.back() : path.front();
        EXPECT_EQ(inner, (PointI{20, 20}));
        tips.insert({tip.x, tip.y});
    }
    EXPECT_EQ(tips, (std::set<std::pair<int, int>>{{20, 10}, {20, 30}, {10, 20}, {30, 20}}));
    // Fills the junction map from path ends that meet. The key is an ordered pair of path numbers,
    // so each meeting appears twice.
    engine.FindPathDivivirivity();
    EXPECT_EQ(engine.Junctions().size(), 12u); // six pairs, both ways
    for (const auto& [pair, at] : engine.Junctions())
        EXPECT_EQ(at, (PointI{20, 20}));


    // Arms of 3 pixels are all spurs.
    Skeleton small;
    // Each arm has three pixels beyond the centre. All four are set aside as spikes, no path
    // remains, and the call returns false.
    small.Line({20, 17}, {20, 23});
    small.Line({17, 20}, {23, 20});
    CQuickSatin_Impl none;
    EXPECT_FALSE(small.Paths(none));
    EXPECT_EQ(none.Spikes().size(), 4u);
}

// The limit applies to a lone line as well: 21 pixels make a path, while 4 pixels count as one
// spike and leave nothing to trace.
TEST(SatinTracePaths, StraightLineIsOnePathUnlessItIsASpur)
{
    Skeleton s;
    s.Line({5, 8}, {25, 8});
    CQuickSatin_Impl engine;
    ASSERT_TRUE(s.Paths(engine));
    ASSERT_EQ(engine.Paths().size(), 1u);
    const auto& path = engine.Paths().front();
    EXPECT_EQ(path.size(), 21u);
    const std::set<int> ends{path.front().x, path.back().x};
    EXPECT_EQ(ends, (std::set<int>{5, 25}));

    Skeleton shortLine;
    shortLine.Line({5, 8}, {8, 8});
    CQuickSatin_Impl none;
    EXPECT_FALSE(shortLine.Paths(none));
    EXPECT_EQ(none.Spikes().size(), 1u);
}

TEST(SatinTracePaths, ShortBranchOfAYBendsThePathsAwayFromIt)
{
    // The pixels with exactly three neighbours are (20, 19), (20, 20) and (20, 21). The first
    // branch pixel, (21, 20), has four. A limit of 2 is therefore one too low.
    Skeleton s;
    s.Line({20, 5}, {20, 35});
    s.Line({21, 20}, {23, 20}); // a branch of three pixels
    CQuickSatin_Impl engine;
    ASSERT_TRUE(s.Paths(engine));
    // Three pixels with exactly three neighbours: refused when fewer are allowed.
    CQuickSatin_Impl limited;
    EXPECT_FALSE(s.Paths(limited, 2));
    EXPECT_TRUE(limited.Paths().empty());

    ASSERT_EQ(engine.Spikes().size(), 1u);
    // A spike is stored as its tip and then the point where it leaves the stem. The distance
    // between them, 3, is what the bend below is computed from.
    EXPECT_EQ(engine.Spikes()[0].first, (PointI{23, 20}));
    EXPECT_EQ(engine.Spikes()[0].second, (PointI{20, 20}));
    ASSERT_EQ(engine.Paths().size(), 2u);
    for (const auto& path : engine.Paths()) {
        EXPECT_TRUE(EightConnected(path));
        // Picks the end at the branch, at y = 20, because the direction of a path is not fixed.
        const PointI inner = std::abs(path.front().y - 20) < std::abs(path.back().y - 20) ? path.front() : path.back();
        // Pushed 3 × 0.75 = 2.25 to the left, rounded: 2 pixels.
        EXPECT_EQ(inner, (PointI{18, 20}));
    }
}

TEST(SatinTracePaths, RingIsOneClosedPath)
{
    Skeleton s;
    // The four sides share their corners, so the diamond has 4 × 15 pixels. It has no tips and no
    // junctions, so the path search needs another way to find a starting pixel.
    s.Line({20, 5}, {35, 20});
    s.Line({35, 20}, {20, 35});
    s.Line({20, 35}, {5, 20});
    s.Line({5, 20}, {20, 5});
    CQuickSatin_Impl engine;
    ASSERT_TRUE(s.Paths(engine));
    ASSERT_EQ(engine.Paths().size(), 1u);
    const auto& path = engine.Paths().front();
    EXPECT_TRUE(EightConnected(path));
    // 60 pixels: the last one is reached from both sides, so the ends coincide.
    EXPECT_EQ(path.size(), 61u);
    EXPECT_EQ(path.front(), path.back());
    EXPECT_LE(std::abs(path.front().x - path.back().x), 1);
    EXPECT_LE(std::abs(path.front().y - path.back().y), 1);
}

TEST(SatinTracePaths, SplitKeepsBothPartsOfAtLeastNinePoints)
{
    CQuickSatin_Impl engine;
    // Splitting at the 5th of 20 points would leave a part of 5, which is too short, so the path
    // stays whole. Splitting at the 10th gives 10 and 11 points, with the split point in both.
    engine.Paths().push_back(Straight({0, 0}, 20));
    engine.SplitClosestPath({4, 3}); // nearest: the 5th point
    ASSERT_EQ(engine.Paths().size(), 1u);
    engine.SplitClosestPath({9, -2}); // nearest: the 10th point
    ASSERT_EQ(engine.Paths().size(), 2u);
    EXPECT_EQ(engine.Paths()[0].size(), 10u);
    EXPECT_EQ(engine.Paths()[1].size(), 11u);
    EXPECT_EQ(engine.Paths()[0].back(), engine.Paths()[1].front());

    // The shift moves the shared point from (9, 0) to (6, 5), the point searched for below, so
    // both paths are at distance 0.
    engine.OffsetPaths({-3, 5});
    EXPECT_EQ(engine.Paths()[0].front(), (PointI{-3, 5}));
    std::deque<std::vector<PointI>>::iterator path;
    std::vector<PointI>::iterator point;
    ASSERT_TRUE(engine.FindClosestPathToPoint({6, 5}, path, point));
    // The shared point: the first path wins the tie.
    EXPECT_EQ(path, engine.Paths().begin());
    EXPECT_EQ(*point, (PointI{6, 5}));
    CQuickSatin_Impl empty;
    // Without paths the search returns false and its iterators must not be used. The split on the
    // next line has to cope with the same case.
    EXPECT_FALSE(empty.FindClosestPathToPoint({0, 0}, path, point));
    empty.SplitClosestPath({0, 0});
}

// Paths 0 and 1 have a gap between (10, 0) and (14, 0) and are joined at the midpoint (12, 0).
// Path 2 starts one pixel from the end of path 1, so they meet without such a bridge. Two
// meetings, each stored both ways, give four entries.
TEST(SatinTracePaths, SeparateGroupsAreJoinedAtTheirNearestEnds)
{
    CQuickSatin_Impl engine;
    engine.Paths().push_back(Straight({0, 0}, 11));
    engine.Paths().push_back(Straight({14, 0}, 17));
    engine.Paths().push_back(Straight({30, 1}, 10, {0, 1})); // meets path 1's end
    engine.FindPathDivivirivity();
    ASSERT_EQ(engine.Junctions().size(), 4u);
    EXPECT_EQ(engine.Junctions().at({0, 1}), (PointI{12, 0}));
    EXPECT_EQ(engine.Junctions().at({1, 0}), (PointI{12, 0}));
    EXPECT_EQ(engine.Junctions().at({1, 2}), (PointI{30, 0}));
    // The search starts at path 0 and must reach path 2 through path 1, which shows that the
    // bridge is in the graph and not only in the junction map.
    engine.Graph().BreadthFirstSearch(0, CQuickSatin_Impl::kUnlimitedDepth);
    EXPECT_TRUE(engine.Graph().IsNodeDivivired(2));
}

TEST(SatinTracePaths, GroupJoiningMatchesTheRoundByRoundScan)
{
    std::mt19937 random(68);
    for (int round = 0; round < 40; ++round) {
        const int n = 2 + int(random() % 40);
        std::vector<std::vector<PointI>> paths;
        for (int i = 0; i < n; ++i) {
            // Coarse coordinates make ties between pair distances common.
            const PointI a{int32_t(random() % 12) * 4, int32_t(random() % 12) * 4};
            const PointI b{a.x + int32_t(random() % 3), a.y + 1 + int32_t(random() % 3)};
            // With two points, both of them are path ends, so each random point takes part in the
            // joining.
            paths.push_back({a, b});
        }
        CQuickSatin_Impl fast;
        CQuickSatin_Impl plain;
        for (const auto& p : paths) {
            fast.Paths().push_back(p);
            plain.Paths().push_back(p);
        }
        fast.FindPathDivivirivity();
        plain.FindPathDivivirivity(); // the same first-pass edges...
        CQuickSatin_Impl reference;
        for (const auto& p : paths)
            reference.Paths().push_back(p);
        // Sets the number of paths without adding any edge, so every path starts as a group of its
        // own and the joining has the most work to do.
        reference.Graph().SetNumberOfNodes(uint64_t(n));
        // ...and the literal joining from the same start.
        CQuickSatin_Impl literal;
        for (const auto& p : paths)
            literal.Paths().push_back(p);
        literal.Graph().SetNumberOfNodes(uint64_t(n));
        literal.Graph().PrepareEdgesForOptimization();
        literal.TryToFixDivivirivityPlain();
        reference.Graph().PrepareEdgesForOptimization();
        reference.TryToFixDivivirivity();
        // The maps hold the meeting points as well as the pairs, so where several pairs are
        // equally near, the fast joining must choose the same one as the plain scan.
        EXPECT_EQ(reference.Junctions(), literal.Junctions()) << "round " << round;
        // A graph in one piece is what later routing relies on: every path must be reachable from
        // path 0.
        fast.Graph().BreadthFirstSearch(0, CQuickSatin_Impl::kUnlimitedDepth);
        for (int i = 1; i < n; ++i)
            EXPECT_TRUE(fast.Graph().IsNodeDivivired(uint64_t(i)));
    }
}

TEST(SatinTracePaths, PixelLinesOnlyNeedAValueOfExactlyOne)
{
    Bitmap b = HLine(30);
    // All ink is 255 at first and the call refuses it. Once a single pixel is 1 the whole line is
    // traced, with the pixels of 255 included, so the value matters for the check and not for what
    // counts as ink.
    for (int32_t& v : b.pixels)
        v = v ? 255 : 0;
    EXPECT_FALSE(CQuickSatin::ProcessPathsToPixelLinesOnly(b.pixels.data(), b.Size()).first);
    b.Set(10, 3, 1);
    const auto [ok, paths] = CQuickSatin::ProcessPathsToPixelLinesOnly(b.pixels.data(), b.Size());
    ASSERT_TRUE(ok);
    ASSERT_EQ(paths.size(), 1u);
    EXPECT_EQ(paths[0].size(), 28u); // the clean step took one pixel off each end
    for (const PointI& p : paths[0])
        EXPECT_EQ(p.y, 3);
    EXPECT_FALSE(CQuickSatin::ProcessPathsToPixelLinesOnly(b.pixels.data(), {0, 3}).first);
    EXPECT_FALSE(CQuickSatin::ProcessPathsToPixelLinesOnly(nullptr, b.Size()).first);
}

// --- traced objects ----------------------------------------------------------------

namespace {

// An engine with straight paths, joined, traced as the given type from start to end.
Objects TraceEngine(int32_t traceType, const std::vector<std::vector<PointI>>& paths, PointI start, PointI end,
                    CShapeList& list)
{
    // Mirrors the end of a real trace: the paths are set, then joined, then turned into objects.
    // In these tests type 0 gives double stitch, 1 triple stitch and 2 a satin line.
    CQuickSatin_Impl engine;
    engine.traceType = traceType;
    // Switches off the reduction of control points, which is on by default.
    engine.controlPointReduction = {};
    for (const auto& p : paths)
        engine.Paths().push_back(p);
    engine.FindPathDivivirivity();
    // Remembers the size so that just the objects added by this trace are returned, without the
    // colour stitch.
    const size_t before = list.size();
    engine.CreateCanObjects(list, start, end);
    return Collect(list, before);
}

} // namespace

TEST(SatinTraceObjects, StraightPathByTraceType)
{
    const std::vector<std::vector<PointI>> one = {Straight({0, 0}, 40)};
    {
        CShapeList list;
        AddColour(list, {0, 0});
        // Satin covers the path in one pass, so between opposite ends it needs no running line.
        const Objects o = TraceEngine(2, one, {0, 0}, {39, 0}, list);
        ASSERT_EQ(o.kinds, std::vector<ObjectTypes>{ObjectTypes::SatinLine});
        EXPECT_EQ(o.points[0].front(), (PointI{0, 0}));
        EXPECT_EQ(o.points[0].back(), (PointI{39, 0}));
    }
    {
        CShapeList list;
        AddColour(list, {0, 0});
        // The double trace needs two passes even with opposite ends: a running line out and the
        // double stitch back over it.
        const Objects o = TraceEngine(0, one, {0, 0}, {39, 0}, list);
        ASSERT_EQ(o.kinds, (std::vector<ObjectTypes>{ObjectTypes::RunningStitch, ObjectTypes::DoubleStitch}));
        EXPECT_EQ(o.points[0].front(), (PointI{0, 0}));
        EXPECT_EQ(o.points[0].back(), (PointI{39, 0}));
        EXPECT_EQ(o.points[1].front(), (PointI{39, 0}));
        EXPECT_EQ(o.points[1].back(), (PointI{0, 0}));
    }
    {
        // Sewn out and back from the start: satin back towards it after running out.
        CShapeList list;
        AddColour(list, {0, 0});
        const Objects o = TraceEngine(2, one, {0, 0}, {0, 0}, list);
        ASSERT_EQ(o.kinds, (std::vector<ObjectTypes>{ObjectTypes::RunningStitch, ObjectTypes::SatinLine}));
        EXPECT_EQ(o.points[1].front(), (PointI{39, 0}));
        EXPECT_EQ(o.points[1].back(), (PointI{0, 0}));
    }
}

TEST(SatinTraceObjects, DeadEndBranchIsSewnOutAndBack)
{
    // A T: the stem hangs from the middle of the bar.
    const std::vector<std::vector<PointI>> t = {Straight({0, 0}, 21), Straight({20, 0}, 21),
                                                Straight({20, 0}, 21, {0, 1})};
    CShapeList list;
    AddColour(list, {0, 0});
    const Objects o = TraceEngine(1, t, {0, 0}, {40, 0}, list);
    ASSERT_FALSE(o.kinds.empty());
    EXPECT_EQ(o.kinds.back(), ObjectTypes::TripleStitch);
    // A triple piece leaves the stem's tip: the running line reached it first.
    bool tripleFromTip = false;
    // Starts at 1 because the body looks at the piece before it.
    for (size_t i = 1; i < o.kinds.size(); ++i)
        if (o.kinds[i] == ObjectTypes::TripleStitch && o.points[i].front() == PointI{20, 20}) {
            tripleFromTip = true;
            EXPECT_EQ(o.kinds[i - 1], ObjectTypes::RunningStitch);
            EXPECT_EQ(o.points[i - 1].back(), (PointI{20, 20}));
        }
    EXPECT_TRUE(tripleFromTip);
    // Every path gets its triple stitching, and the sewing ends at the end point.
    EXPECT_EQ(o.points.back().back(), (PointI{40, 0}));
    // Each piece must begin within 3 pixels of where the previous one stopped, so the sewing has
    // no jumps.
    for (size_t i = 1; i < o.points.size(); ++i)
        EXPECT_LT(std::hypot(o.points[i].front().x - o.points[i - 1].back().x,
                             o.points[i].front().y - o.points[i - 1].back().y),
                  3.0);
}

TEST(SatinTraceObjects, PiecesMergeByKindAndBend)
{
    // Interpolates 11 points with both ends included, so two pieces that meet share a point.
    const auto piece = [](PointI a, PointI b) {
        std::vector<PointI> p;
        const int n = 10;
        for (int k = 0; k <= n; ++k)
            p.push_back({a.x + (b.x - a.x) * k / n, a.y + (b.y - a.y) * k / n});
        return p;
    };
    // The types array runs parallel to the points, one entry for each, and all entries are 1 here.
    const auto add = [](CQuickSatin_Impl& e, CShapeList& list, const std::vector<PointI>& p,
                        CQuickSatin_Impl::StitchType_t kind) {
        const std::vector<int32_t> types(p.size(), 1);
        e.AddMergeObject(list, p.data(), types.data(), int32_t(p.size()), kind);
    };
    const double pi = std::acos(-1.0);
    // Gives the point 100 away from (100, 0) after a turn by the given angle: 0 degrees gives
    // (200, 0), which goes straight on, and 90 gives (100, 100).
    const auto bent = [&](double degrees) {
        const double r = degrees * pi / 180.0;
        return PointI{100 + int32_t(std::lround(100 * std::cos(r))), int32_t(std::lround(100 * std::sin(r)))};
    };
    struct Case {
        CQuickSatin_Impl::StitchType_t kind;
        double bend;
        size_t objects;
    };
    // Satin merges across a bend of 10 degrees but not of 30. Running and triple lines merge even
    // at a right angle, and double stitch stays in two objects even when the pieces go straight
    // on.
    for (const Case& c : {Case{CQuickSatin_Impl::StitchSatinLine, 30, 2}, Case{CQuickSatin_Impl::StitchSatinLine, 10, 1},
                          Case{CQuickSatin_Impl::StitchRunning, 90, 1}, Case{CQuickSatin_Impl::StitchTriple, 90, 1},
                          Case{CQuickSatin_Impl::StitchDouble, 0, 2}}) {
        CShapeList list;
        CQuickSatin_Impl engine;
        add(engine, list, piece({0, 0}, {100, 0}), c.kind);
        add(engine, list, piece({100, 0}, bent(c.bend)), c.kind);
        // Pieces wait for a possible merge with the next one, so the list may be incomplete until
        // this call.
        engine.CompletePendingMerges(list);
        EXPECT_EQ(list.size(), c.objects) << c.kind << " " << c.bend;
    }
    // Different kinds never merge; a merged join drops the doubled point.
    CShapeList list;
    CQuickSatin_Impl engine;
    add(engine, list, piece({0, 0}, {100, 0}), CQuickSatin_Impl::StitchRunning);
    add(engine, list, piece({102, 0}, {102, 100}), CQuickSatin_Impl::StitchRunning);
    add(engine, list, piece({102, 100}, {0, 100}), CQuickSatin_Impl::StitchTriple);
    engine.CompletePendingMerges(list);
    const Objects o = Collect(list);
    ASSERT_EQ(o.kinds, (std::vector<ObjectTypes>{ObjectTypes::RunningStitch, ObjectTypes::TripleStitch}));
    // Two pieces of 11 points share one at the join: 11 + 11 - 1 = 21, with the joined point at
    // index 10.
    ASSERT_EQ(o.points[0].size(), 21u);
    EXPECT_EQ(o.points[0][10], (PointI{101, 0})); // the midpoint of (100, 0) and (102, 0)
    // The triple line starts within 3 of the running line's end: it snaps to it.
    EXPECT_EQ(o.points[1].front(), o.points[0].back());

    // A piece of one point makes no object; an empty list has no anchor.
    CShapeList empty;
    CQuickSatin_Impl lone;
    const PointI dot{5, 5};
    const int32_t type = 1;
    lone.AddMergeObject(empty, &dot, &type, 1, CQuickSatin_Impl::StitchRunning);
    lone.CompletePendingMerges(empty);
    EXPECT_TRUE(empty.empty());
}

TEST(SatinTraceObjects, SettingsReachTheObjects)
{
    CQuickSatin_Impl engine;
    engine.satinWidth = 33;
    engine.satinDensity = 7;
    engine.satinUnderlay = 2;
    engine.runningStitchLength = 27;
    engine.motifParams.motifId = 9;
    engine.motifParams.motifWidth = 40;
    engine.motifParams.motifHeight = 50;
    engine.motifParams.reverse = true;
    engine.motifParams.kern = true;
    engine.motifParams.minimumGap = 4;
    engine.motifParams.motifStitchType = 1;
    CShapeList list;
    const std::vector<PointI> p = Straight({0, 0}, 20);
    const std::vector<int32_t> types(p.size(), 1);
    // Finishing the merges after each kind puts the three objects in the list in this order, which
    // the casts below depend on.
    for (auto kind : {CQuickSatin_Impl::StitchSatinLine, CQuickSatin_Impl::StitchTriple, CQuickSatin_Impl::StitchMotif}) {
        engine.AddMergeObject(list, p.data(), types.data(), int32_t(p.size()), kind);
        engine.CompletePendingMerges(list);
    }
    ASSERT_EQ(list.size(), 3u);
    auto it = list.entries().begin();
    const auto* satin = dynamic_cast<const ShapeListObjects::SSatinLine*>((*it++)->object.get());
    ASSERT_NE(satin, nullptr);
    EXPECT_EQ(satin->width, 33u);
    EXPECT_EQ(satin->density, 7u);
    // The engine holds the underlay as a number, 2 here, while the object has a flag, so any such
    // non-zero setting has to arrive as true.
    EXPECT_TRUE(satin->underlay);
    EXPECT_TRUE(satin->IsDirty());
    const auto* triple = dynamic_cast<const ShapeListObjects::STripleStitch*>((*it++)->object.get());
    ASSERT_NE(triple, nullptr);
    EXPECT_EQ(triple->stitchLength, 27u);
    // All 20 points survive: adding an object does not thin them out.
    EXPECT_EQ(triple->GetCount(), 20u);
    const auto* motif = dynamic_cast<const ShapeListObjects::SMotifLine*>((*it++)->object.get());
    ASSERT_NE(motif, nullptr);
    EXPECT_EQ(motif->motifId, 9);
    EXPECT_EQ(motif->motifWidth, 40u);
    EXPECT_EQ(motif->motifHeight, 50u);
    EXPECT_TRUE(motif->reverse);
    EXPECT_TRUE(motif->kerning);
    EXPECT_EQ(motif->minimumGap, 4);
    EXPECT_FALSE(motif->isSingleRun);
}

TEST(SatinTraceObjects, RoutesAreRepeatableAndVisitEveryPath)
{
    // A ladder of paths: two rails cut into pieces and rungs between them.
    std::vector<std::vector<PointI>> paths;
    // Path 3i is a piece of the upper rail, 3i + 1 one of the lower rail and 3i + 2 the rung at x
    // = 10i. The route from 0 to 4 therefore starts on the upper rail and ends on the lower one.
    for (int i = 0; i < 6; ++i) {
        paths.push_back(Straight({i * 10, 0}, 11));
        paths.push_back(Straight({i * 10, 20}, 11));
        paths.push_back(Straight({i * 10, 0}, 21, {0, 1}));
    }
    CQuickSatin_Impl engine;
    for (const auto& p : paths)
        engine.Paths().push_back(p);
    engine.FindPathDivivirivity();
    for (int seed : {0, 5, 31}) {
        std::vector<int32_t> a;
        std::vector<int32_t> b;
        // The seed alone decides the random choices, so two calls with the same arguments must
        // agree.
        engine.GetRouteThruPaths(0, 4, a, seed);
        engine.GetRouteThruPaths(0, 4, b, seed);
        EXPECT_EQ(a, b);
        ASSERT_FALSE(a.empty());
        EXPECT_EQ(a.front(), 0);
        EXPECT_EQ(a.back(), 4);
        // Paths may occur several times in a route, so the test counts the different ones.
        EXPECT_EQ(std::set<int32_t>(a.begin(), a.end()).size(), paths.size());
        // Two paths that follow each other must have a junction, as the sewing passes through it
        // from one to the next.
        for (size_t k = 1; k < a.size(); ++k)
            EXPECT_TRUE(engine.Junctions().count({a[k - 1], a[k]})) << a[k - 1] << "-" << a[k];
    }
    std::vector<int32_t> best;
    engine.GetRouteThruPathsWithOpt(0, 4, best, 8, 32);
    EXPECT_EQ(std::set<int32_t>(best.begin(), best.end()).size(), paths.size());
    std::vector<int32_t> untouched{7};
    // With a last argument of 0 no route is tried, and the vector must keep what the caller had in
    // it.
    engine.GetRouteThruPathsWithOpt(0, 4, untouched, 8, 0);
    EXPECT_EQ(untouched, std::vector<int32_t>{7});
}

TEST(SatinTraceObjects, CodeMadeShapesTraceOntoTheirInk)
{
    // Leaves 5 empty pixels around the shape and puts the centre at arm + 5: plus(10, 1) is 31 by
    // 31 with bars 3 pixels thick crossing at (15, 15). A half of 0 gives bars one pixel thick.
    const auto plus = [](int32_t arm, int32_t half) {
        Bitmap b(2 * arm + 11, 2 * arm + 11);
        const int32_t c = arm + 5;
        b.Fill(c - half, 5, c + half, 2 * arm + 5);
        b.Fill(5, c - half, 2 * arm + 5, c + half);
        return b;
    };
    const auto ring = [] {
        Bitmap b(40, 40);
        for (int32_t y = 0; y < 40; ++y)
            for (int32_t x = 0; x < 40; ++x) {
                const double r = std::hypot(x - 19.5, y - 19.5);
                b.Set(x, y, r >= 12 && r <= 15 ? 1 : 0);
            }
        return b;
    };
    const auto y = [] {
        Bitmap b(50, 50);
        b.Fill(24, 5, 25, 45);
        b.Fill(26, 24, 28, 25); // a short branch
        return b;
    };
    struct Case {
        const char* name;
        Bitmap bitmap;
        PointI seed;
        bool traced;
    };
    // The thin plus with arms of 3 is the one shape not traced: its arms are so short that they
    // are dropped as spikes, and no path is left.
    const Case cases[] = {
        {"line", HLine(30), {10, 3}, true},   {"plus 10", plus(10, 1), {15, 15}, true},
        {"thin plus 10", plus(10, 0), {15, 15}, true}, {"thin plus 3", plus(3, 0), {8, 8}, false},   {"ring", ring(), {19, 5}, true},
        {"y", y(), {24, 10}, true},
    };
    for (const Case& c : cases)
        for (auto f : {SatinTrace::DoubleTrace, SatinTrace::QuadrupleTrace, SatinTrace::SatinLineTrace,
                       SatinTrace::MotifLineTrace}) {
            CShapeList list;
            AddColour(list, c.seed);
            CSatinTrace trace;
            trace.function = f;
            ASSERT_EQ(trace.CreateTrace(c.bitmap.pixels.data(), c.bitmap.Size(), c.seed, list, false), c.traced)
                << c.name << " " << f;
            if (!c.traced) {
                EXPECT_EQ(list.size(), 1u);
                continue;
            }
            EXPECT_GT(list.size(), 1u);
            for (const auto& points : Collect(list, 1).points)
                for (const PointI& p : points) {
                    bool near = false;
                    // Searches the 5 by 5 pixels around the point and stops at the first ink.
                    // Positions are checked against the bitmap before they are used as an index,
                    // since a traced point may lie at its edge.
                    for (int32_t dy = -2; dy <= 2 && !near; ++dy)
                        for (int32_t dx = -2; dx <= 2 && !near; ++dx) {
                            const int32_t x = p.x + dx;
                            const int32_t yy = p.y + dy;
                            near = x >= 0 && yy >= 0 && x < c.bitmap.width && yy < c.bitmap.height &&
                                   c.bitmap.pixels[size_t(yy) * size_t(c.bitmap.width) + size_t(x)] != 0;
                        }
                    EXPECT_TRUE(near) << c.name << " " << p;
                }
        }
}

TEST(SatinTraceThinning, FastPassesMatchTheirPlainForms)
{
    // The two tracers get the same blob and the same preparation, so a difference in their maps
    // can only come from the passes compared.
    std::mt19937 random(102);
    for (int round = 0; round < 30; ++round) {
        // Random blobs: filled discs and bars, thick enough to need several iterations.
        Bitmap b(64, 64);
        for (int k = 0; k < 6; ++k) {
            const int32_t cx = int32_t(random() % 64);
            const int32_t cy = int32_t(random() % 64);
            const int32_t r = 3 + int32_t(random() % 9);
            for (int32_t y = cy - r; y <= cy + r; ++y)
                for (int32_t x = cx - r; x <= cx + r; ++x)
                    if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r || random() % 50 == 0)
                        b.Set(x, y);
        }
        const auto firstInk = std::find(b.pixels.begin(), b.pixels.end(), 1);
        if (firstInk == b.pixels.end())
            continue;
        const int32_t index = int32_t(firstInk - b.pixels.begin());
        // Turns the position in the row-by-row storage back into coordinates; 64 is the width of
        // the bitmap.
        const PointI seed{index % 64, index / 64};
        CQuickSatin fast;
        CQuickSatin plain;
        for (CQuickSatin* t : {&fast, &plain}) {
            t->SetBorderParams(4, 20, 0, 15);
            Prepare(*t, b, seed);
            t->ProcessForGoodThinning();
            t->clean();
        }
        // The emphasis against a marking with every element tried on every pixel.
        const RectI box = plain.Box();
        std::vector<std::pair<int32_t, int32_t>> expected;
        // The marks are collected from the plain tracer before either map is changed. The last row
        // and column of the box are left out, and the first of the ten elements that fits settles
        // a pixel.
        for (int32_t y = box.top; y <= box.bottom - 1; ++y)
            for (int32_t x = box.left; x <= box.right - 1; ++x)
                for (int32_t e = 0; e < 10; ++e)
                    if (plain.elMatch(CQuickSatin::GetAcuteElement(e), 5, 5, x, y)) {
                        expected.push_back({x, y});
                        break;
                    }
        fast.acuteAngleEmphasis();
        for (const auto& [x, y] : expected)
            EXPECT_FALSE(fast.IsInk(x, y));
        plain.acuteAngleEmphasis();
        // Fatal, because the two thinnings can be compared only if they start from equal maps.
        ASSERT_EQ(fast.Map(), plain.Map());
        const bool fastSettled = fast.ZSThinning();
        // Both the result and the map count: the two forms must also agree on whether thinning
        // settled within the limit.
        const bool plainSettled = plain.ZSThinningPlain();
        EXPECT_EQ(fastSettled, plainSettled) << round;
        EXPECT_EQ(fast.Map(), plain.Map()) << round;
    }
}

namespace {

// One randomised route as written: every unvisited path of the shuffled order asked for
// its cost, plain remainders.
std::vector<int32_t> LiteralRoute(CGraphAlgorithms& graph, int32_t paths, int32_t start, int32_t end, int32_t seed)
{
    std::vector<bool> visited(size_t(paths), false);
    std::vector<int32_t> order(static_cast<size_t>(paths));
    std::iota(order.begin(), order.end(), 0);
    std::vector<int32_t> sequence{start};
    uint32_t s = uint32_t(seed);
    const auto shuffle = [&] {
        // Swaps each position with itself or a later one, using a generator that wraps at 32 bits.
        // The order is not reset between calls, so each shuffle continues from the last one.
        for (size_t q = 0; order.size() >= 2 && q + 1 < order.size(); ++q) {
            s = s * 1664525u + 1013904223u;
            const uint32_t j = s % uint32_t(order.size() - q);
            if (j != 0)
                std::swap(order[q], order[q + j]);
        }
    };
    // Returns the cheapest unvisited path. The strict comparison lets the first in the shuffled
    // order win a tie, which is where the seed has its effect. Paths not reached keep the
    // undefined cost and are never chosen, so the result is -1 if there are none.
    const auto choose = [&] {
        int32_t target = -1;
        int32_t best = CGraphAlgorithms::CostUndef();
        for (int32_t q : order)
            if (!visited[size_t(q)] && graph.GetCost(uint64_t(q)) < best) {
                best = graph.GetCost(uint64_t(q));
                target = q;
            }
        return target;
    };
    bool final = false;
    for (;;) {
        const int32_t cur = sequence.back();
        visited[size_t(cur)] = true;
        int32_t target = end;
        const bool wasFinal = final;
        if (final) {
            graph.BreadthFirstSearch(uint64_t(cur), CQuickSatin_Impl::kUnlimitedDepth);
        } else {
            // Looks for nearby paths first, to a depth of 3, and searches without a limit only
            // when none of those is unvisited. The second search shuffles again, which also moves
            // the generator on.
            graph.BreadthFirstSearch(uint64_t(cur), 3);
            shuffle();
            target = choose();
            if (target < 0) {
                graph.BreadthFirstSearch(uint64_t(cur), CQuickSatin_Impl::kUnlimitedDepth);
                shuffle();
                target = choose();
            }
            if (target < 0) {
                // Nothing is left to visit. The loop runs once more from the same path, this time
                // with an unlimited search and the end as its target.
                final = true;
                continue;
            }
        }
        std::vector<int32_t> step;
        // The route comes out from the target backwards, so it is added in reverse. Paths it
        // merely passes through are marked as visited too, and will not be chosen as targets
        // later.
        graph.GetReverseRoute(uint64_t(cur), uint64_t(target), std::back_inserter(step));
        for (auto it = step.rbegin(); it != step.rend(); ++it) {
            sequence.push_back(*it);
            visited[size_t(*it)] = true;
        }
        if (wasFinal)
            break;
    }
    // Removes only repeats that stand next to each other. A path sewn again later stays in the
    // route.
    sequence.erase(std::unique(sequence.begin(), sequence.end()), sequence.end());
    return sequence;
}

} // namespace

// Segments of length 10 run right or down from points on a 6 by 6 grid, so many ends coincide and
// equal costs are common. That tests the tie-breaking as much as the costs.
TEST(SatinTraceObjects, RoutesMatchTheLiteralChoice)
{
    std::mt19937 random(105);
    for (int round = 0; round < 20; ++round) {
        // Random segments between grid points: many junctions, several groups joined.
        CQuickSatin_Impl engine;
        const int n = 5 + int(random() % 60);
        for (int i = 0; i < n; ++i) {
            const PointI a{int32_t(random() % 6) * 10, int32_t(random() % 6) * 10};
            const PointI b{a.x + (random() % 2 ? 10 : 0), a.y + (random() % 2 ? 0 : 10)};
            engine.Paths().push_back({a, b});
        }
        engine.FindPathDivivirivity();
        const int32_t start = int32_t(random() % uint32_t(n));
        const int32_t end = int32_t(random() % uint32_t(n));
        for (int32_t seed = 0; seed < 6; ++seed) {
            std::vector<int32_t> route;
            // Asks the engine first and then runs the plain form on the same graph. Start and end
            // may be the same path.
            engine.GetRouteThruPaths(start, end, route, seed);
            EXPECT_EQ(route, LiteralRoute(engine.Graph(), n, start, end, seed)) << round << " " << seed;
        }
    }
}

TEST(SatinTrace, ProgressHelpersMapBlocksAndMarkTheEnd)
{
    CSatinTrace trace;
    EXPECT_FALSE(trace.ToStop());
    trace.ReportProgress(50); // no sink: nothing
    CountingProgress progress;
    trace.progress = &progress;
    // The block starts at a quarter of the whole range and covers half of it, so positions from 0
    // to 1 map to 25 up to 75 percent.
    const ProgressBlock block{0.25, 0.5};
    trace.AssignProgressPosition(nullptr, 0.5); // no block: nothing
    trace.AssignProgressPosition(&block, 0.5);  // 0.5 × 0.5 + 0.25
    trace.AssignProgressPosition(&block, 0.99); // 0.745 rounds to 75
    EXPECT_EQ(progress.reports, (std::vector<int>{50, 75}));
    EXPECT_EQ(progress.m_state, 0);
    // Only the final report of 100 changes the state; the earlier ones left it at 0.
    trace.ReportProgress(100);
    EXPECT_EQ(progress.m_state, 2);
    // The sink has not been polled yet, so a limit of 0 makes its first answer a request to stop.
    progress.stopAfter = 0;
    EXPECT_TRUE(trace.ToStop());

    // The structuring element keeps its offsets and zeroes missing values.
    CStructuringElement element;
    // The numbers are pairs of dx and dy, so four of them make the two offsets (-2, 0) and (3, 1).
    // The count passed to Set is that of the pairs.
    const int32_t offsets[] = {-2, 0, 3, 1};
    element.Set(2, offsets, nullptr);
    ASSERT_EQ(element.Count(), 2);
    EXPECT_EQ(element.OffsetAt(1).dx, 3);
    EXPECT_EQ(element.OffsetAt(1).dy, 1);
    EXPECT_EQ(element.ValueAt(0), 0);
    const int32_t values[] = {7, 8};
    element.SetInfo(values);
    EXPECT_EQ(element.ValueAt(1), 8);
    // Replaces the two offsets with the nine of a 3 by 3 neighbourhood, from dx = -1 in the first
    // to dy = 1 in the last.
    element.SetSimple();
    EXPECT_EQ(element.Count(), 9);
    EXPECT_EQ(element.OffsetAt(0).dx, -1);
    EXPECT_EQ(element.OffsetAt(8).dy, 1);
}

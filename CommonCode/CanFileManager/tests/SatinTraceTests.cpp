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
#include <random>
#include <set>
#include <vector>

namespace {

using namespace QorSoftware;
using QorSoftware::SatinTrace::CSatinTrace;
using ShapeListObjects::CShapeList;
using ShapeListObjects::ObjectTypes;

struct Bitmap {
    int32_t width;
    int32_t height;
    std::vector<int32_t> pixels;

    Bitmap(int32_t w, int32_t h) : width(w), height(h), pixels(size_t(w) * size_t(h), 0) {}
    void Set(int32_t x, int32_t y, int32_t v = 1)
    {
        if (x >= 0 && y >= 0 && x < width && y < height)
            pixels[size_t(y) * size_t(width) + size_t(x)] = v;
    }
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
    tracer.SetInput(bitmap.Size(), seed);
    ASSERT_TRUE(tracer.InitBWMap(bitmap.pixels.data()));
    tracer.CopyUnprocessedPath(seed.x + CQuickSatin::kMargin, seed.y + CQuickSatin::kMargin);
}

struct Objects {
    std::vector<ObjectTypes> kinds;
    std::vector<std::vector<PointI>> points;
};

std::vector<PointI> LinePoints(const ShapeListObjects::MyObject& o)
{
    const auto* line = dynamic_cast<const ShapeListObjects::LineObjectBase*>(&o);
    if (line == nullptr)
        return {};
    return {line->GetPoints(), line->GetPoints() + line->GetCount()};
}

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

void AddColour(CShapeList& list, PointI at)
{
    list.push_back(std::make_shared<ShapeListObjects::SColourStitch>(at));
}

class CountingProgress : public ISubThreadProgress {
public:
    void SetProgress(int p) override { reports.push_back(p); }
    bool IsStopRequested() override { return ++asked > stopAfter; }
    std::vector<int> reports;
    int asked = 0;
    int stopAfter = 1 << 30;
};

// A horizontal line, one pixel wide.
Bitmap HLine(int32_t length, int32_t margin = 3)
{
    Bitmap b(length + 2 * margin, 2 * margin + 1);
    b.Fill(margin, margin, margin + length - 1, margin);
    return b;
}

} // namespace

// --- front end and driver --------------------------------------------------------

TEST(SatinTrace, HostileSizesAndSeedsAreRefusedWithoutTouchingTheList)
{
    Bitmap small(4, 4);
    small.Fill(0, 0, 3, 3);
    struct Case {
        SizeI size;
        PointI seed;
    };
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
    CShapeList list;
    CSatinTrace trace;
    EXPECT_FALSE(trace.CreateTrace(nullptr, {4, 4}, {0, 0}, list, false));
    EXPECT_TRUE(list.empty());
}

TEST(SatinTrace, FunctionsOutsideTheTableAppendNothing)
{
    const Bitmap line = HLine(40);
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
    ASSERT_TRUE(tracer.ProcessSilent(line.pixels.data(), line.Size(), {10, 3}, list, false, {3, 3}, {42, 3}));
    // A single trace of one path from end to end travels it once: one running line.
    const Objects o = Collect(list, 1);
    ASSERT_EQ(o.kinds.size(), 1u);
    EXPECT_EQ(o.kinds[0], ObjectTypes::RunningStitch);
}

TEST(SatinTrace, SettersRecordTheTraceTypeAndEngineSettings)
{
    CQuickSatin tracer;
    EXPECT_EQ(tracer.GetTraceType(), CQuickSatin::kTraceUnset);
    EXPECT_EQ(tracer.Engine().runningStitchLength, 15);
    EXPECT_EQ(tracer.Engine().satinWidth, 10);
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
    tracer.SetReduceControlPoints({});
    EXPECT_FALSE(tracer.Engine().controlPointReduction);

    CSatinTrace trace;
    EXPECT_EQ(trace.stitchLength, 15);
    EXPECT_EQ(trace.satinDensity, 4);
    EXPECT_EQ(trace.satinWidth, 20);
    EXPECT_TRUE(SatinTrace::IsUnset(trace.startPoint));
    EXPECT_EQ(trace.GetMotifParameters().motifId, 575u);
    EXPECT_EQ(trace.GetMotifParameters().motifWidth, 5u);
    EXPECT_EQ(trace.GetMotifParameters().stitchLength, 60u);
}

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
        ASSERT_EQ(o.kinds[0], ObjectTypes::MotifLine);
        const auto* m = dynamic_cast<const ShapeListObjects::SMotifLine*>(list.entries().back()->object.get());
        EXPECT_EQ(m->motifId, 33);
        EXPECT_FALSE(m->isSingleRun);
    }
    {
        CountingProgress progress;
        CShapeList list;
        AddColour(list, {3, 3});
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
    EXPECT_GE(o.points.front().front().x, 40);
    EXPECT_GE(o.points.back().back().x, 40);

    // With an empty list there is no anchor: the sewing starts at the first path.
    CShapeList empty;
    CSatinTrace again;
    again.function = SatinTrace::SatinLineTrace;
    ASSERT_TRUE(again.CreateTrace(line.pixels.data(), line.Size(), {9, 3}, empty, false));
    EXPECT_FALSE(empty.empty());
}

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

TEST(SatinTrace, RandomBitmapsFinish)
{
    std::mt19937 random(67);
    for (int round = 0; round < 60; ++round) {
        const int32_t w = 1 + int32_t(random() % 64);
        const int32_t h = 1 + int32_t(random() % 64);
        Bitmap b(w, h);
        const uint32_t density = random() % 100;
        for (int32_t& v : b.pixels)
            v = random() % 100 < density ? int32_t(random()) | 1 : 0;
        for (int f : {0, 1, 3, 4}) {
            CShapeList list;
        AddColour(list, {0, 0});
            CSatinTrace trace;
            trace.function = SatinTrace::Function(f);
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

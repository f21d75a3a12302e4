#include "CanFileManager/CreateStitches/CurveRep.h"
#include "CanFileManager/DesignObjectsFactory.h"
#include "CanFileManager/DesignObjectsSatinType.h"
#include "CanFileManager/PointRecords.h"
#include "CanFileManager/RichelieuBars.h"
#include "LineGeneratorFakes.h"
#include "Maths/PixelLines.h"
#include "PlainColumn.h"
#include "PointTypeNames.h"
#include "RecordHelpers.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <utility>

using namespace ShapeListObjects;
using namespace PointTypeNames;
using QorSoftware::CRichelieuBars;
using RecordHelpers::Bytes;
using RecordHelpers::Describe;
using RecordHelpers::Read;
using RecordHelpers::Reader;
using RecordHelpers::Record;

namespace {

// Answers fixed bars and travel, and keeps each request with the generator as set up.
class FakeBars : public QorSoftware::IRichelieuBarsGenerator {
public:
    struct Call {
        CRichelieuBars generator;
        QorSoftware::optional<double> gap;
        QorSoftware::optional<int32_t> count;
    };

    FakeBars() { QorSoftware::SetRichelieuBarsGenerator(this); }
    ~FakeBars() override { QorSoftware::SetRichelieuBarsGenerator(nullptr); }

    void GetRichelieuBars(const CRichelieuBars& g, double gap, std::vector<PointI>& b, std::vector<PointI>& t,
                          std::vector<int32_t>& c) override
    {
        calls.push_back({g, gap, {}});
        Answer(b, t, c);
    }
    void GetRichelieuBars(const CRichelieuBars& g, int32_t count, std::vector<PointI>& b, std::vector<PointI>& t,
                          std::vector<int32_t>& c) override
    {
        calls.push_back({g, {}, count});
        Answer(b, t, c);
    }

    std::vector<PointI> bars, travel;
    std::vector<int32_t> counts;
    std::vector<Call> calls;

private:
    void Answer(std::vector<PointI>& b, std::vector<PointI>& t, std::vector<int32_t>& c) const
    {
        b = bars;
        t = travel;
        c = counts;
    }
};

// The plain column of two rungs: its four corners become stitches, in order.
class Columns : public FakeGenerators::Lines {
public:
    struct Call {
        std::vector<PointI> points;
        uint32_t density, pattern;
    };
    void ColumnStitch(ICreateStitchesContext& ctx, const PointI (&p)[4], uint32_t density, uint32_t pattern) override
    {
        calls.push_back({{p[0], p[1], p[2], p[3]}, density, pattern});
        for (const PointI& q : p)
            ctx.Add(QorSoftware::Qh4::CEmbStitch(q, QorSoftware::Qh4::EmbStitchType::Stitch, true, true));
    }
    std::vector<Call> calls;
};

// The needle points expected: travels split as the stitch output splits them.
struct Trace {
    Trace& Needle(PointI p)
    {
        points.push_back(p);
        at = p;
        return *this;
    }
    // A travel that starts from a given point, whatever the needle's position.
    Trace& From(PointI p)
    {
        at = p;
        return *this;
    }
    Trace& To(std::initializer_list<PointI> targets, double maxLength = 80)
    {
        for (const PointI& p : targets) {
            std::vector<PointI> split;
            QorSoftware::Maths::GetStitchPointsAlongLine(at, p, split, maxLength);
            points.insert(points.end(), split.begin(), split.end());
            at = p;
        }
        return *this;
    }
    // A double zigzag run over a bar 100 long along +x from p: out in steps of 20,
    // back with the inner points 3 to either side.
    Trace& Zigzag(PointI p)
    {
        From(p).To({{p.x + 20, p.y}, {p.x + 40, p.y}, {p.x + 60, p.y}, {p.x + 80, p.y}, {p.x + 100, p.y}});
        return To({{p.x + 80, p.y + 3}, {p.x + 60, p.y - 3}, {p.x + 40, p.y + 3}, {p.x + 20, p.y - 3}, p});
    }
    // The fake column's corners for half width h across a bar along +x, then on to b.
    Trace& Satin(PointI a, PointI b, int h)
    {
        points.insert(points.end(), {{a.x, a.y - h}, {a.x, a.y + h}, {b.x, b.y - h}, {b.x, b.y + h}});
        return From({b.x, b.y + h}).To({b});
    }

    std::vector<PointI> points;
    PointI at{0, 0};
};

std::vector<PointI> Positions(const MyObject& o)
{
    std::vector<PointI> out;
    auto b = o.GetStitchBuffer();
    for (auto s = b->BeginStitch(); s != b->EndStitch(); ++s)
        out.push_back(s->pt);
    return out;
}

void SetUnderlays(SRichelieuBars& o, bool edgeWalk, bool dzr, bool link)
{
    o.edgeWalkUnderlay = edgeWalk;
    o.additionalDZRUnderlay = dzr;
    o.withLinkStitchUnderlay = link;
}

// The needle points of one bar made on its own.
std::vector<PointI> BarStitches(const SRichelieuBars& o, PointI a, PointI b, int32_t width)
{
    auto ctx = ICreateStitchesContext::MakeDefault(1.0, 1.0, {});
    o.GetStitchBuffer()->Clear();
    ctx->PushCurrentObject(&o);
    o.MakeSatinColumnBar(*ctx, a, b, width, 4);
    ctx->PopCurrentObject();
    return Positions(o);
}

// Rungs from (0, 0)/(0, 100) to (300, 0)/(300, 100): side A at y 0, side B at y 100.
void Ladder(SRichelieuBars& o)
{
    const std::vector<PointI> pts = {{0, 0}, {0, 100}, {300, 0}, {300, 100}};
    o.SetSatinPoints(pts.data(), std::vector<ECurvePointType>(4, K).data(), 4);
}

// Bars 10 wide without underlays on the ladder, both generators faked.
struct BareBars {
    BareBars()
    {
        SetUnderlays(o, false, false, false);
        o.satinWidth = 10;
        Ladder(o);
    }
    Columns columns;
    FakeBars bars;
    SRichelieuBars o;
};

std::vector<PointI> Stitch(const SRichelieuBars& o, double sx = 1.0, double sy = 1.0)
{
    auto ctx = ICreateStitchesContext::MakeDefault(sx, sy, {});
    o.CreateStitches(*ctx);
    return Positions(o);
}

bool NoObject(const Bytes& bytes)
{
    Reader r(bytes);
    try {
        return ReadObject(r) == nullptr;
    } catch (const QorSoftware::Archivers::ReadRanOutOfBytes&) {
        return true;
    } catch (const CorruptPointRecord&) {
        return true;
    }
}

SRichelieuBars& AsBars(MyObject& o) { return dynamic_cast<SRichelieuBars&>(o); }

} // namespace

TEST(RichelieuBars, BarOfWidth14HasEdgeWalkLinkingRunAndSatin)
{
    Columns columns;
    const SRichelieuBars o;
    Trace t;
    // Edge walk 4 inside the ends and 3 to the sides, in steps of at most 15.
    t.From({0, 0}).To({{4, 3}, {96, 3}, {96, -3}, {4, -3}, {0, 0}}, 15);
    // No parallel runs below 15; the link run has amplitude 9 (offset 4) in 5 steps.
    t.To({{0, 4}, {20, 4}, {30, 0}, {50, 0}, {70, 0}, {80, -4}, {100, -4}, {100, 4}, {80, 4}, {60, -3}, {40, 3},
          {20, -4}, {0, -4}, {0, 0}});
    t.Satin({0, 0}, {100, 0}, 7);
    EXPECT_EQ(BarStitches(o, {0, 0}, {100, 0}, 14), t.points);
    ASSERT_EQ(columns.calls.size(), 1u);
    EXPECT_EQ(columns.calls[0].density, 4u);
    EXPECT_EQ(columns.calls[0].pattern, 0u);
}

TEST(RichelieuBars, ParallelRunsSpreadAcrossTheBarByWidth)
{
    Columns columns;
    SRichelieuBars o;
    SetUnderlays(o, false, true, false);
    {
        // Two lines at 3 to either side, then back to the bar's start.
        Trace t;
        t.From({0, 0}).To({{0, 3}}).Zigzag({0, 3}).From({0, 3}).To({{0, -3}}).Zigzag({0, -3}).From({0, -3});
        t.To({{0, 0}}).Satin({0, 0}, {100, 0}, 10);
        EXPECT_EQ(BarStitches(o, {0, 0}, {100, 0}, 20), t.points);
    }
    {
        // Three: the outer line on one side, the centre, the outer line on the other;
        // each side reached from the start, no travel back.
        Trace t;
        t.From({0, 0}).To({{0, 5}}).Zigzag({0, 5}).Zigzag({0, 0}).From({0, 0}).To({{0, -5}}).Zigzag({0, -5});
        t.Satin({0, 0}, {100, 0}, 12);
        EXPECT_EQ(BarStitches(o, {0, 0}, {100, 0}, 25), t.points);
    }
    {
        // Ten lines from 23 to -23, each offset truncated on its own.
        Trace t;
        t.From({0, 0});
        for (int y : {23, 18, 13, 8, 3, -2, -7, -12, -17, -23})
            t.To({{0, y}}).Zigzag({0, y}).From({0, y});
        t.To({{0, 0}}).Satin({0, 0}, {100, 0}, 30);
        EXPECT_EQ(BarStitches(o, {0, 0}, {100, 0}, 60), t.points);
    }
    {
        // Widths 15 to 19 make the centre line alone.
        Trace t;
        t.Zigzag({0, 0}).Satin({0, 0}, {100, 0}, 8);
        EXPECT_EQ(BarStitches(o, {0, 0}, {100, 0}, 17), t.points);
    }
    // Wider bars keep ten lines: 10 zigzag starts at x 0 plus the return to the start.
    int starts = 0;
    const auto wide = BarStitches(o, {0, 0}, {100, 0}, 140);
    for (size_t i = 0; i + 1 < wide.size(); ++i)
        starts += wide[i].x == 0 && wide[i + 1] == PointI{20, wide[i].y};
    EXPECT_EQ(starts, 10);
}

TEST(RichelieuBars, SlantedBarOffsetsAndEdgeWalkEnds)
{
    Columns columns;
    // Along (30, 40): the sideways unit is (-0.8, 0.6); ends move in by (2, 3) rounded.
    Trace t;
    t.From({0, 0}).To({{-2, 6}, {24, 40}, {32, 34}, {6, 0}, {0, 0}}, 15);
    SRichelieuBars o;
    SetUnderlays(o, true, false, false);
    const auto got = BarStitches(o, {0, 0}, {30, 40}, 20);
    ASSERT_GE(got.size(), t.points.size());
    EXPECT_EQ(std::vector<PointI>(got.begin(), got.begin() + long(t.points.size())), t.points);
    ASSERT_EQ(columns.calls.size(), 1u);
    EXPECT_EQ(columns.calls[0].points, (std::vector<PointI>{{8, -6}, {-8, 6}, {38, 34}, {22, 46}}));
    EXPECT_EQ(got.back(), (PointI{30, 40}));
}

TEST(RichelieuBars, ShortBarsGetPlainRuns)
{
    Columns columns;
    const SRichelieuBars o;
    {
        // Length 8: no edge walk; the link run is there and back.
        Trace t;
        t.From({0, 0}).To({{8, 0}, {0, 0}}).Satin({0, 0}, {8, 0}, 7);
        EXPECT_EQ(BarStitches(o, {0, 0}, {8, 0}, 14), t.points);
    }
    {
        // Length 20: edge walk, and plain runs instead of zigzags.
        Trace t;
        t.From({0, 0}).To({{4, 6}, {16, 6}, {16, -6}, {4, -6}, {0, 0}}, 15);
        t.To({{0, 3}, {20, 3}, {0, 3}}).From({0, 3}).To({{0, -3}, {20, -3}, {0, -3}, {0, 0}});
        t.To({{20, 0}, {0, 0}}).Satin({0, 0}, {20, 0}, 10);
        EXPECT_EQ(BarStitches(o, {0, 0}, {20, 0}, 20), t.points);
    }
    // A bar of no length makes nothing.
    EXPECT_TRUE(BarStitches(o, {5, 5}, {5, 5}, 40).empty());
    EXPECT_EQ(columns.calls.size(), 2u);
}

TEST(RichelieuBars, GeneratorIsSetUpFromTheScaledColumn)
{
    FakeBars bars;
    SRichelieuBars o;
    Ladder(o);
    o.includeFirstLastBar = false;
    // No bars: one stitch at the last point.
    EXPECT_EQ(Stitch(o, 2.0, 0.5), (std::vector<PointI>{{600, 50}}));
    ASSERT_EQ(bars.calls.size(), 1u);
    const auto& c = bars.calls[0];
    EXPECT_EQ(c.gap, 60.0);
    EXPECT_FALSE(c.count.has_value());
    EXPECT_EQ(c.generator.shapePoints, (std::vector<PointI>{{0, 0}, {0, 50}, {600, 0}, {600, 50}}));
    EXPECT_EQ(c.generator.shapeFlags, (std::vector<int32_t>{1, 1, 1, 1}));
    EXPECT_FALSE(c.generator.includeFirstLastBar);
    EXPECT_EQ(c.generator.travelStitchLength, 20);

    o.type = 1;
    o.barCount = 3;
    o.includeFirstLastBar = true;
    Stitch(o);
    ASSERT_EQ(bars.calls.size(), 2u);
    EXPECT_EQ(bars.calls[1].count, 3);
    EXPECT_FALSE(bars.calls[1].gap.has_value());
    EXPECT_TRUE(bars.calls[1].generator.includeFirstLastBar);

    // A Bézier column goes in its curve form and ends on its last node.
    std::vector<PointI> pts;
    std::vector<ECurvePointType> types;
    for (int y : {0, 300})
        for (int x : {0, 100}) {
            pts.insert(pts.end(), {{x, y - 30}, {x, y}, {x, y + 30}});
            types.insert(types.end(), {H, BS, H});
        }
    o.SetSatinPoints(pts.data(), types.data(), int32_t(pts.size()));
    EXPECT_EQ(Stitch(o), (std::vector<PointI>{{100, 300}}));
    std::vector<int32_t> flags;
    for (ECurvePointType type : types)
        flags.push_back(int32_t(type));
    auto curve = QorBezierColumnPtsToQorCurveColumnPts(pts.data(), flags.data(), pts.size());
    ASSERT_TRUE(curve.has_value());
    EXPECT_EQ(bars.calls.back().generator.shapePoints, curve->first);
    EXPECT_EQ(bars.calls.back().generator.shapeFlags, curve->second);
}

TEST(RichelieuBars, BarsAlternateWithTravelAndCloseOnTheLastSide)
{
    BareBars f;
    auto& [columns, bars, o] = f;
    // First bar, two inner bars crossing back and forth, and the last bar, which
    // starts on side B after an odd number of bars.
    bars.bars = {{0, 0}, {0, 100}, {100, 100}, {100, 0}, {200, 0}, {200, 100}, {300, 100}, {300, 0}};
    bars.travel = {{20, 100}, {50, 100}, {99, 100}, {130, 0}, {170, 0}, {199, 0}, {250, 100}, {300, 100}};
    bars.counts = {3, 3, 2};
    {
        // Each travel runs between its own points, from its first to its last.
        Trace t;
        t.Needle({0, 0});
        t.points.insert(t.points.end(), {{5, 0}, {-5, 0}, {5, 100}, {-5, 100}, {0, 100}});
        t.From({20, 100}).To({{50, 100}, {99, 100}});
        t.points.insert(t.points.end(), {{95, 100}, {105, 100}, {95, 0}, {105, 0}, {100, 0}});
        t.From({130, 0}).To({{170, 0}, {199, 0}});
        t.points.insert(t.points.end(), {{205, 0}, {195, 0}, {205, 100}, {195, 100}, {200, 100}});
        t.From({250, 100}).To({{300, 100}});
        // Across to the last bar's far end, then the bar back to the side of the last point.
        t.From({300, 100}).To({{300, 0}});
        t.points.insert(t.points.end(), {{305, 0}, {295, 0}, {305, 100}, {295, 100}, {300, 100}});
        t.Needle({300, 100});
        EXPECT_EQ(Stitch(o), t.points);
    }
    {
        // Without first and last bar: after an even number of bars the needle crosses
        // to the last point.
        o.includeFirstLastBar = false;
        bars.bars = {{100, 0}, {100, 100}, {200, 100}, {200, 0}};
        bars.travel = {{20, 0}, {60, 0}, {99, 0}, {130, 100}, {199, 100}, {250, 0}, {300, 0}};
        bars.counts = {3, 2, 2};
        Trace t;
        t.Needle({20, 0}).To({{60, 0}, {99, 0}});
        t.points.insert(t.points.end(), {{105, 0}, {95, 0}, {105, 100}, {95, 100}, {100, 100}});
        t.From({130, 100}).To({{199, 100}});
        t.points.insert(t.points.end(), {{195, 100}, {205, 100}, {195, 0}, {205, 0}, {200, 0}});
        t.From({250, 0}).To({{300, 0}}).To({{300, 100}}).Needle({300, 100});
        EXPECT_EQ(Stitch(o), t.points);
    }
}

TEST(RichelieuBars, ClosingDependsOnTheNumberOfBarsMade)
{
    BareBars f;
    auto& [columns, bars, o] = f;
    // First bar, one inner bar, last bar: two bars made, the last one goes as given.
    bars.bars = {{0, 0}, {0, 100}, {150, 100}, {150, 0}, {300, 0}, {300, 100}};
    bars.travel = {{80, 100}, {149, 100}, {230, 0}, {300, 0}};
    bars.counts = {2, 2};
    auto got = Stitch(o);
    const std::vector<PointI> lastBar = {{305, 0}, {295, 0}, {305, 100}, {295, 100}, {300, 100}, {300, 100}};
    ASSERT_GE(got.size(), lastBar.size());
    EXPECT_EQ(std::vector<PointI>(got.end() - long(lastBar.size()), got.end()), lastBar);

    // Without them, one inner bar ends on side B: no travel before the closing stitch.
    o.includeFirstLastBar = false;
    bars.bars = {{150, 0}, {150, 100}};
    bars.travel = {{80, 0}, {149, 0}, {230, 100}, {300, 100}};
    got = Stitch(o);
    const std::vector<PointI> end = {{149, 0}, {155, 0}, {145, 0}, {155, 100}, {145, 100}, {150, 100},
                                     {300, 100}, {300, 100}};
    EXPECT_EQ(std::vector<PointI>(got.begin() + 1, got.end()), end);
    EXPECT_EQ(got.front(), (PointI{80, 0}));
}

TEST(RichelieuBars, MalformedGeneratorOutputIsCutShort)
{
    BareBars f;
    auto& [columns, bars, o] = f;
    // Counts beyond the travel points, negative counts, a half bar and more travels
    // than bars: what is there is stitched, nothing is read beyond it.
    bars.bars = {{0, 0}, {0, 100}, {7, 7}};
    bars.travel = {{50, 100}, {90, 100}};
    bars.counts = {-4, 9, 1000, 3};
    const auto got = Stitch(o);
    ASSERT_FALSE(got.empty());
    EXPECT_EQ(got.front(), (PointI{0, 0}));
    EXPECT_EQ(got.back(), (PointI{300, 100}));
    EXPECT_EQ(columns.calls.size(), 1u);
}

TEST(RichelieuBars, SpacingsOutsideTheGeneratorsRangeMakeNoBars)
{
    FakeBars bars;
    bars.bars = {{0, 0}, {0, 100}};
    bars.counts = {0};
    struct Case {
        int32_t type, minGap, count;
        bool asked;
    } cases[] = {
        {0, 0, 6, false},  {0, -5, 6, false},     {0, INT_MIN, 6, false}, {1, 60, -1, false},
        {1, 60, INT_MIN, false}, {2, 60, 6, false}, {-1, 60, 6, false},   {0, 1, -1, true},
        {1, 0, 0, true},
    };
    for (const Case& c : cases) {
        SRichelieuBars o;
    SetUnderlays(o, false, false, false);
        Ladder(o);
        o.type = c.type;
        o.minGapSize = c.minGap;
        o.barCount = c.count;
        // Written and read back, as from a file: the values stay as they were.
        auto back = Read(Record(o));
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(AsBars(*back).minGapSize, c.minGap);
        EXPECT_EQ(AsBars(*back).barCount, c.count);
        bars.calls.clear();
        const auto got = Stitch(AsBars(*back));
        EXPECT_EQ(bars.calls.size(), c.asked ? 1u : 0u) << c.type << " " << c.minGap << " " << c.count;
        if (!c.asked) {
            EXPECT_EQ(got, (std::vector<PointI>{{300, 100}})) << c.type << " " << c.minGap << " " << c.count;
        }
        EXPECT_EQ(Record(*back), Record(o));
    }
}

TEST(RichelieuBars, GeneratorFrontRefusesWhatItCannotSpace)
{
    CRichelieuBars g;
    std::vector<PointI> b = {{1, 1}}, t = {{2, 2}};
    std::vector<int32_t> c = {7};
    // Nothing installed: this library's bars, one inner bar halfway along.
    g.shapePoints = {{0, 0}, {0, 10}, {50, 0}, {50, 10}};
    g.shapeFlags = {0, 0, 0, 0};
    g.GetRichelieuBars(30.0, b, t, c);
    EXPECT_EQ(b, (std::vector<PointI>{{0, 0}, {0, 10}, {25, 10}, {25, 0}, {50, 0}, {50, 10}}));
    EXPECT_EQ(c, (std::vector<int32_t>{2, 2}));
    b = {{1, 1}};
    t = {{2, 2}};

    FakeBars bars;
    for (double gap : {0.0, -1.0, std::nan("")})
        g.GetRichelieuBars(gap, b, t, c);
    g.GetRichelieuBars(-1, b, t, c);
    CRichelieuBars empty;
    empty.GetRichelieuBars(30.0, b, t, c);
    empty.GetRichelieuBars(3, b, t, c);
    EXPECT_TRUE(bars.calls.empty());
    EXPECT_EQ(t, (std::vector<PointI>{{2, 2}}));
    g.GetRichelieuBars(0, b, t, c);
    g.GetRichelieuBars(0.5, b, t, c);
    ASSERT_EQ(bars.calls.size(), 2u);
    EXPECT_EQ(bars.calls[0].count, 0);
    EXPECT_EQ(bars.calls[1].gap, 0.5);
    EXPECT_TRUE(bars.calls[0].generator.startOnSideA);
}

TEST(RichelieuBars, RecordLayoutAndSchemas)
{
    SRichelieuBars o;
    Ladder(o);
    o.satinWidth = 25;
    o.satinDensity = 5;
    o.type = 1;
    o.minGapSize = 70;
    o.barCount = 3;
    o.includeFirstLastBar = false;
    o.additionalDZRUnderlay = false;
    const Bytes current = Record(o);
    EXPECT_EQ(current[0], 32);
    EXPECT_EQ(current[2], 1);
    const Bytes tail = RecordHelpers::FromHex("19000000 05000000 01000000 46000000 03000000 00 01 00 01");
    ASSERT_GT(current.size(), tail.size());
    EXPECT_EQ(Bytes(current.end() - long(tail.size()), current.end()), tail);
    // The column points come first, as the base writes them.
    {
        Testing::PlainColumn plain;
        plain.SetSatinPoints(o.GetPoints(), o.GetCorners(), int32_t(o.GetCount()));
        const Bytes column = Record(plain);
        EXPECT_EQ(Bytes(current.begin() + 8, current.end() - long(tail.size())), Bytes(column.begin() + 8, column.end()));
    }

    // Version 2 writes the same payload as schema 0; version 1 the current schema.
    Bytes old = Record(o, SchemaWriteVersion::Version2);
    EXPECT_EQ(old[2], 0);
    EXPECT_EQ(Bytes(old.begin() + 4, old.end()), Bytes(current.begin() + 4, current.end()));
    EXPECT_EQ(Record(o, SchemaWriteVersion::Version1), current);
    for (const Bytes& bytes : {current, old}) {
        auto back = Read(bytes);
        ASSERT_NE(back, nullptr);
        EXPECT_TRUE(back->IsDirty());
        EXPECT_EQ(Describe(*back), Describe(o));
        EXPECT_EQ(Record(*back), current);
    }

    // Any non-zero flag byte reads as set and is written back as 1.
    Bytes flags = current;
    flags[flags.size() - 4] = 0x80;
    flags[flags.size() - 2] = 2;
    auto back = Read(flags);
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(AsBars(*back).includeFirstLastBar);
    EXPECT_TRUE(AsBars(*back).additionalDZRUnderlay);
    const Bytes rewritten = Record(*back);
    EXPECT_EQ(Bytes(rewritten.end() - 4, rewritten.end()), RecordHelpers::FromHex("01010101"));

    // Unknown schemas drop the object and mark the archiver.
    for (uint8_t schema : {2, 9}) {
        Bytes bytes = current;
        bytes[2] = schema;
        Reader r(bytes);
        EXPECT_EQ(ReadObject(r), nullptr) << int(schema);
        EXPECT_EQ(r.GetState() & 1u, 1u);
        EXPECT_EQ(r.GetPos(), bytes.size());
    }
}

TEST(RichelieuBars, CutAndOversizedPayloadsGiveNoObject)
{
    SRichelieuBars o;
    Ladder(o);
    // Both schemas, cut anywhere in the payload, the record's length cut with it.
    for (auto version : {SchemaWriteVersion::Current, SchemaWriteVersion::Version2}) {
        const Bytes whole = Record(o, version);
        for (size_t cut = 8; cut < whole.size(); ++cut) {
            Bytes bytes(whole.begin(), whole.begin() + long(cut));
            const uint32_t length = uint32_t(cut - 8);
            std::memcpy(&bytes[4], &length, 4);
            EXPECT_TRUE(NoObject(bytes)) << cut;
        }
    }
    const Bytes whole = Record(o);
    // A point count far beyond the record is refused before the column is sized.
    Bytes huge = whole;
    const uint32_t count = 0x40000000;
    std::memcpy(&huge[8], &count, 4);
    EXPECT_TRUE(NoObject(huge));
    // A record longer than the data left.
    Bytes longer = whole;
    longer[7] = 0x10;
    EXPECT_TRUE(NoObject(longer));
}

TEST(RichelieuBars, DefaultsDescriptionCopiesAndFactory)
{
    SRichelieuBars o;
    const std::vector<PointI> pts = {{0, 0}, {0, 10}, {5, 0}, {5, 10}, {9, 0}, {9, 10}};
    o.SetSatinPoints(pts.data(), std::vector<ECurvePointType>(6, C).data(), 6);
    EXPECT_EQ(Describe(o), "SRichelieuBars: \n"
                           "  satinWidth: 20\n"
                           "  satinDensity: 4\n"
                           "  type: 0\n"
                           "  minGapSize: 60\n"
                           "  barCount: 6\n"
                           "  includeFirstLastBar: 1\n"
                           "  edgeWalkUnderlay: 1\n"
                           "  additionalDZRUnderlay: 1\n"
                           "  withLinkStitchUnderlay: 1\n"
                           "  pointData: \n"
                           "    column: 0,0,1;0,10,1;5,0,0;5,10,0;9,0,1;9,10,1;\n");
    o.minGapSize = -2;
    EXPECT_NE(Describe(o).find("minGapSize: 4294967294\n"), std::string::npos);

    // Copies take all nine settings from Richelieu bars only.
    SRichelieuBars other;
    SetUnderlays(other, false, true, false);
    other.satinWidth = 31;
    other.satinDensity = 7;
    other.type = 1;
    other.minGapSize = 90;
    other.barCount = 2;
    other.includeFirstLastBar = false;
    SRichelieuBars copy;
    copy.CopyProperties(&other);
    EXPECT_EQ(Describe(copy), Describe(other));
    copy.CopyProperties(nullptr);
    Testing::PlainColumn plain;
    copy.CopyProperties(&plain);
    EXPECT_EQ(Describe(copy), Describe(other));
    copy.SetDefaults();
    const SRichelieuBars defaults;
    EXPECT_EQ(Describe(copy), Describe(defaults));

    // A clone has the points, the settings and the emboss lines.
    const PointI line[2] = {{1, 1}, {4, 4}};
    const ECurvePointType lineTypes[2] = {K, K};
    ASSERT_TRUE(other.ModifyPointGroup("column", pts.data(), std::vector<ECurvePointType>(6, C).data(), 6,
                                       EModifyPointGroupOperation::Replace));
    other.GetSelfEmboss()->lines.emplace_back();
    other.GetSelfEmboss()->lines.back().points.assign(line, line + 2);
    other.GetSelfEmboss()->lines.back().types.assign(lineTypes, lineTypes + 2);
    auto clone = other.Clone();
    auto& c = AsBars(*clone);
    EXPECT_EQ(c.Column().points, pts);
    EXPECT_EQ(c.Column().types, (std::vector<ECurvePointType>{K, K, C, C, K, K}));
    EXPECT_EQ(c.satinWidth, 31);
    EXPECT_FALSE(c.edgeWalkUnderlay);
    ASSERT_EQ(c.GetSelfEmboss()->lines.size(), 1u);
    EXPECT_EQ(c.GetSelfEmboss()->lines[0].points, std::vector<PointI>(line, line + 2));
    EXPECT_EQ(c.GetAsContinuousSatinBase(), &c);

    auto made = Factory::FactorySingleton::instance().Create(32);
    ASSERT_NE(dynamic_cast<SRichelieuBars*>(made.get()), nullptr);
    EXPECT_EQ(Describe(*made), Describe(*defaults.Create()));
    EXPECT_EQ(made->ObjectName(), ObjectTypes::RichelieuBars);
    EXPECT_EQ(made->ObjectSchema(), 1u);

    struct Visitor : MyObjectVisitorBaseT<SRichelieuBars>, MyObjectVisitorBaseT<const SRichelieuBars> {
        int plain = 0, constant = 0;
        void Visit(SRichelieuBars&) override { ++plain; }
        void Visit(const SRichelieuBars&) override { ++constant; }
    } v;
    made->Accept(v);
    std::as_const(*made).AcceptConst(v);
    EXPECT_EQ(v.plain, 1);
    EXPECT_EQ(v.constant, 1);
}

TEST(RichelieuBars, StitchingFrame)
{
    FakeBars bars;
    SRichelieuBars o;
    // Without points nothing is asked and nothing stitched, but the object is clean.
    EXPECT_TRUE(Stitch(o).empty());
    EXPECT_FALSE(o.IsDirty());
    EXPECT_TRUE(bars.calls.empty());
    // Stitching again replaces the stitches.
    Ladder(o);
    Stitch(o);
    EXPECT_EQ(Stitch(o), (std::vector<PointI>{{300, 100}}));
}

TEST(RichelieuBars, RealBarsStitchAcrossTheColumnAndOnDegenerateColumns)
{
    Columns columns;
    SRichelieuBars o;
    SetUnderlays(o, false, false, false);
    o.satinWidth = 10;
    Ladder(o);
    o.type = 1;
    o.barCount = 2;
    const auto points = Stitch(o);
    // End bars and two inner bars, each a column across from y 0 to y 100.
    ASSERT_EQ(columns.calls.size(), 4u);
    for (const auto& c : columns.calls) {
        EXPECT_EQ(std::abs(c.points[0].y - c.points[3].y), 100) << c.points[0];
        EXPECT_LE(std::abs(c.points[0].x - c.points[3].x), 10);
    }
    for (const PointI& p : points) {
        EXPECT_GE(p.y, -10);
        EXPECT_LE(p.y, 110);
    }
    // A two-point column and one with zero-length segments stitch without fault.
    const std::vector<PointI> two = {{0, 0}, {0, 100}};
    const std::vector<PointI> repeats = {{0, 0}, {0, 100}, {0, 0}, {0, 100}, {300, 0}, {300, 100}, {300, 0}, {300, 100}};
    for (const auto* pts : {&two, &repeats})
        for (int32_t type : {0, 1}) {
            SRichelieuBars d;
            SetUnderlays(d, false, false, false);
            d.SetSatinPoints(pts->data(), std::vector<ECurvePointType>(pts->size(), K).data(), int32_t(pts->size()));
            d.type = type;
            d.barCount = 3;
            EXPECT_FALSE(Stitch(d).empty()) << pts->size() << ' ' << type;
        }
}

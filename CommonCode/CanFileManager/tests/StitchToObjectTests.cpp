/*
 * Checks how a plain list of stitches is turned back into design objects, stage by stage and as a
 * whole. Small builders make stitch blocks with a known shape, such as zig-zag columns or rows
 * that turn back. These go to the fill finder, which drops repeats, finds turns, groups them into
 * runs and measures them. They also go to the converter, which turns runs and loose stitches into
 * records with objects. Tests of single stages use a finder whose own stages did not run, so they
 * must set its stitches, turns and runs themselves. Many expected values follow from the
 * coordinates and are exact down to rounding.
 */
#include "CanFileManager/DesignObjects1.h"
#include "CanFileManager/DesignObjectsFillType.h"
#include "CanFileManager/DesignObjectsLegacyColumns.h"
#include "CanFileManager/DesignObjectsSatinType.h"
#include "CanFileManager/LineObjects.h"
#include "CanFileManager/StitchToObject/FillFinder.h"
#include "CanFileManager/StitchToObject/Stitch2CanQh4.h"
#include "CanFileManager/StitchToObject/StitchToObject.h"
#include "CanFileManager/StitchToObject/StitchToObjectGeometry.h"
#include "Maths/PixelLines.h"
#include "Qh4/Emb/LegacyDesignConversion.h"
#include "Qh4Values/EmbThread.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <vector>

namespace {

using namespace QorSoftware;
using namespace QorSoftware::StitchToCan;
using Qh4::CEmbStitch;
using Qh4::CEmbSubDesign;
using Qh4::EmbStitchType;
using ShapeListObjects::ObjectTypes;

// Type and position are all a test gives for a stitch; Fill supplies the rest.
struct S {
    EmbStitchType type;
    int x, y;
};

constexpr EmbStitchType N = EmbStitchType::Stitch;
constexpr EmbStitchType C = EmbStitchType::ColourChange;
constexpr EmbStitchType P = EmbStitchType::Stop;
constexpr EmbStitchType T = EmbStitchType::Trim;
constexpr EmbStitchType A = EmbStitchType::Applique;

// The number of threads is independent of the number of colour changes, so a test can give too few
// or none. The count is set before the colours because SetColour addresses an existing place.
// Thread i has i as its serial number, and the tests identify threads by it.
void Fill(CEmbSubDesign& design, const std::vector<S>& stitches, size_t threads)
{
    for (const S& s : stitches)
        design.AddStitch(CEmbStitch({s.x, s.y}, s.type, true, true));
    design.SetColourCount(threads);
    for (size_t i = 0; i < threads; ++i)
        design.SetColour(i, Qh4::MakeEmbThread(uint8_t(10 * i), 0, 0, 40, {}, "M", std::to_string(i), "t"));
}

// Sets the position and leaves the other fields at zero; the finder works out the angles from the
// positions.
std::vector<tStitch> Block(const std::vector<PointI>& points)
{
    std::vector<tStitch> out;
    for (const PointI& p : points)
        out.push_back({p, 0, 0.0, 0});
    return out;
}

// A zig-zag column: rungs across x from 0 to width, stepping `spacing` down in y.
std::vector<PointI> ZigZag(int rungs, int width, int spacing)
{
    // Gives one point more than there are rungs. ZigZag(12, 300, 4) has 13 points, with odd ones
    // at x 300, even ones at x 0 and the last at (0, 48). Points on the same edge are therefore
    // two spacings apart, which decides the densities expected further down.
    std::vector<PointI> points;
    for (int i = 0; i <= rungs; ++i)
        points.push_back({i % 2 ? width : 0, i * spacing});
    return points;
}

// The angle is the one at the middle point: straight on is 180, doubling back is 0, and a turn
// from +x towards +y is positive. The straight case compares the absolute value, because 180 and
// -180 mean the same direction.
TEST(StitchToObjectGeometry, AngleIsSignedTurnBetweenDirections)
{
    EXPECT_NEAR(std::fabs(GetAngle({0, 0}, {10, 0}, {20, 0})), 180.0, 1e-6);
    EXPECT_NEAR(GetAngle({0, 0}, {10, 0}, {10, 10}), 90.0, 1e-6);
    EXPECT_NEAR(GetAngle({0, 0}, {10, 0}, {10, -10}), -90.0, 1e-6);
    EXPECT_NEAR(GetAngle({0, 0}, {10, 0}, {0, 0}), 0.0, 1e-6);
    // The differences between these points do not fit in 32 bits. The angle must still come out
    // within 180 degrees either way.
    const int big = std::numeric_limits<int32_t>::max();
    const double far = GetAngle({-big - 1, -big - 1}, {big, big}, {-big - 1, big});
    EXPECT_LE(std::fabs(far), 180.0);
}

// The point (13, 4) lies 3 beyond the end at (10, 0) and 4 beside it, so the distance is 5 and not
// 4. A segment without length counts as a point, which gives 5 for (3, 4) too.
TEST(StitchToObjectGeometry, DistanceToSegmentUsesNearerEndBeyondIt)
{
    EXPECT_DOUBLE_EQ(GetDistancePointToLine({5, 3}, {0, 0}, {10, 0}), 3.0);
    EXPECT_DOUBLE_EQ(GetDistancePointToLine({13, 4}, {0, 0}, {10, 0}), 5.0);
    EXPECT_DOUBLE_EQ(GetDistancePointToLine({3, 4}, {0, 0}, {0, 0}), 5.0);
}

// The same two vectors go through all calls, so the function has to replace their content and not
// append to it. A type of 1 marks a corner, and end points are corners even when the line has a
// single point.
TEST(StitchToObjectGeometry, PolylineCornersAndFittedStretches)
{
    std::vector<PointI> points;
    std::vector<int> types;
    const PointI one[] = {{3, 4}};
    ConvertPolylineToCurve(one, 1, 1.2, 3.0, points, types);
    EXPECT_EQ(points, (std::vector<PointI>{{3, 4}}));
    EXPECT_EQ(types, (std::vector<int>{1}));
    const PointI two[] = {{0, 0}, {50, 0}};
    ConvertPolylineToCurve(two, 2, 1.2, 3.0, points, types);
    EXPECT_EQ(points, (std::vector<PointI>{{0, 0}, {50, 0}}));
    EXPECT_EQ(types, (std::vector<int>{1, 1}));
    // A right angle is a corner; the straight stretch after it ends at the last point.
    const PointI bend[] = {{0, 0}, {40, 0}, {40, 40}, {40, 80}};
    ConvertPolylineToCurve(bend, 4, 1.2, 3.0, points, types);
    ASSERT_GE(points.size(), 3u);
    EXPECT_EQ(points[0], (PointI{0, 0}));
    EXPECT_EQ(points[1], (PointI{40, 0}));
    EXPECT_EQ(types[1], 1);
    EXPECT_EQ(points.back(), (PointI{40, 80}));
    // Far-apart points are joined straight instead of being rasterised.
    const PointI far[] = {{0, 0}, {3000000, 10}, {6000000, 0}};
    ConvertPolylineToCurve(far, 3, 1.2, 3.0, points, types);
    EXPECT_EQ(points, (std::vector<PointI>{{0, 0}, {6000000, 0}}));
    EXPECT_EQ(types, (std::vector<int>{1, 1}));
}

// A line compared with itself reaches the full score of 5 * 20 + 40 = 140. A tolerance of zero, a
// line of 2 units against one of 90, or the same line moved 100 units aside all score 0.
TEST(StitchToObjectGeometry, LineClosenessScoresSamplesAndLengthRatio)
{
    std::vector<PointI> line;
    for (int i = 0; i < 10; ++i)
        line.push_back({i * 10, 0});
    EXPECT_EQ(PercentageLineClose(line, line, 1.0), 5 * 20 + 40);
    EXPECT_EQ(PercentageLineClose(line, line, 0.0), 0);
    EXPECT_EQ(PercentageLineClose(line, {{0, 0}, {1, 0}, {2, 0}}, 1.0), 0);
    std::vector<PointI> away = line;
    for (PointI& p : away)
        p.y = 100;
    EXPECT_EQ(PercentageLineClose(line, away, 1.0), 0);
}

// All points start as smooth, so the ones in the result come from CorrectCornerPoints. At (50,
// 101) the outline bends by about one degree on either side, which stays smooth. The collected
// points replace the (9, 9) already in the vector, and a null object leaves the three vectors as
// they are.
TEST(StitchToObjectGeometry, CollectedOutlineAndCorrectedCorners)
{
    const PointI ring[] = {{0, 0}, {100, 0}, {100, 100}, {50, 101}, {0, 100}};
    const int32_t smooth[] = {0, 0, 0, 0, 0};
    ShapeListObjects::SFillStitch fill(ring, ShapeListObjects::PointTypeView(smooth), 5);
    CorrectCornerPoints(&fill);
    std::vector<PointI> points{{9, 9}};
    std::vector<int> types, sizes;
    CollectObjectShapePoints(&fill, &points, &types, &sizes);
    ASSERT_EQ(points.size(), 5u);
    EXPECT_EQ(sizes, (std::vector<int>{5}));
    // Right-angle corners become corners; the nearly straight point stays smooth.
    EXPECT_EQ(types, (std::vector<int>{1, 1, 1, 0, 1}));
    CollectObjectShapePoints(nullptr, &points, &types, &sizes);
    EXPECT_EQ(points.size(), 5u);
}

TEST(FillFinderStitches, DuplicatesAndTinyForwardStepsAreDroppedAndListed)
{
    const auto block = Block({{0, 0}, {0, 0}, {100, 0}, {101, 1}, {100, 0}, {100, 0}, {0, 10}});
    // The block is said to start at stitch 7 of the design. That number is kept in blockStart,
    // while the dropped stitches are counted from the start of the block.
    CFillFinder finder(block.data(), int(block.size()), 7, true, true);
    EXPECT_EQ(finder.blockStart, 7);
    // 1 repeats 0; 3 is a one-unit step straight on; 4 and 5 repeat the last kept stitch.
    EXPECT_EQ(finder.droppedStitches, (std::vector<int32_t>{1, 3, 4, 5}));
    ASSERT_EQ(finder.cleanCount, 3);
    // The vector keeps the size of the block although three stitches remain. Entries from
    // cleanCount on are no longer part of the result, so code has to loop up to cleanCount and not
    // to size().
    EXPECT_EQ(finder.stitches.size(), block.size());
    EXPECT_EQ(finder.stitches[1].position, (PointI{100, 0}));
    // The first and last kept stitches have no neighbour on one side, so their angle is 0.
    EXPECT_EQ(finder.stitches[0].angle, 0.0);
    EXPECT_EQ(finder.stitches[2].angle, 0.0);
    EXPECT_EQ(finder.stitches[2].position, (PointI{0, 10}));

    const auto back = Block({{0, 0}, {100, 0}, {99, 0}});
    CFillFinder doubling(back.data(), 3, 0, false, false);
    EXPECT_EQ(doubling.cleanCount, 3) << "a tiny step that doubles back is kept";
}

TEST(FillFinderThresholds, LimitsGrowAsTurnsComeCloser)
{
    const auto block = Block({{0, 0}});
    CFillFinder finder(block.data(), 1, 0, false, false);
    struct Case {
        double length, single, complex;
    };
    // Shorter lengths allow wider turns: the single limit is 3 at 1000, 14 at 100, 15 at 65 and 70
    // at 1. Zero and negative lengths give 0 instead of a limit that grows without end.
    for (const Case& c : {Case{1000, 3, 6}, Case{100, 14, 10}, Case{80, 14, 10}, Case{65, 15, 10}, Case{1, 70, 70}, Case{0, 0, 0},
                          Case{-5, 0, 0}})
    {
        EXPECT_EQ(finder.FillAngleThreshold(c.length), c.single) << c.length;
        EXPECT_EQ(finder.ComplexFillAngleThreshold(c.length), c.complex) << c.length;
    }
}

TEST(FillFinderTurns, DoubleTurnNeedsTwoCornersInTheSameSense)
{
    // Corners of about 90 and 88 degrees the same way, then the same with the second
    // corner turned the other way.
    struct Case {
        std::vector<PointI> points;
        int expected;
    };
    for (const Case& c : {Case{{{0, 0}, {100, 0}, {100, 10}, {0, 13}, {0, 20}}, 2},
                          Case{{{0, 0}, {100, 0}, {100, 10}, {200, 13}, {200, 20}}, 0}})
    {
        auto block = Block(c.points);
        CFillFinder finder(block.data(), int(block.size()), 0, false, false);
        // The index goes in and out: after a double turn it stands on the second corner, so a loop
        // over the stitches goes on behind it. The -1 stands for no turn found so far.
        int i = 1, turnIndex = -1;
        bool keep = true;
        EXPECT_EQ(finder.GetTurnType(i, turnIndex, keep), c.expected);
        if (c.expected == 2) {
            EXPECT_EQ(i, 2) << "the second corner is skipped";
            EXPECT_FALSE(keep) << "a double turn at stitch 1 never keeps";
        }
    }
}

// Of 13 stitches the first and last cannot turn, which leaves the 11 turns at stitches 1 to 11.
// The first of them is marked as opening a run. The nearly straight line has no turn at all.
TEST(FillFinderTurns, ZigZagTurnsAtEveryRungEnd)
{
    const auto block = Block(ZigZag(12, 300, 4));
    CFillFinder finder(block.data(), int(block.size()), 0, true, true);
    ASSERT_EQ(finder.cleanCount, 13);
    ASSERT_EQ(finder.turns.size(), 11u);
    for (size_t k = 0; k < finder.turns.size(); ++k) {
        EXPECT_EQ(finder.turns[k].stitchIndex, int(k) + 1);
        EXPECT_EQ(finder.turns[k].kind, k == 0 ? kSingleTurnOpensRun : kSingleTurn);
    }
    const auto straight = Block({{0, 0}, {100, 0}, {200, 0}, {300, 5}});
    CFillFinder line(straight.data(), 4, 0, true, true);
    EXPECT_TRUE(line.turns.empty());
}

// Tatami-like rows across x, `spacing` apart in y: each row turns back at the end of
// the one before, one stitch length in.
std::vector<PointI> Rows(int rows, int spacing)
{
    // The first row has five points from x 0 to 400. Later rows have four, because they start one
    // stitch in from the end above: after (400, 0) comes (300, spacing). Row ends are therefore
    // the sole turns, alternately at x 400 and x 0.
    std::vector<PointI> points;
    for (int x = 0; x <= 400; x += 100)
        points.push_back({x, 0});
    for (int r = 1; r < rows; ++r)
        for (int k = 1; k <= 4; ++k)
            points.push_back({r % 2 ? 400 - 100 * k : 100 * k, r * spacing});
    return points;
}

// Six rungs have seven stitches and so five inner turns, too few for a run. The second part calls
// AddFill directly on turns set by hand, all of them pointing to the single stitch 0.
TEST(FillFinderRuns, ShortOrFlatRunsAreNotAdded)
{
    const auto shortColumn = Block(ZigZag(6, 300, 4));
    CFillFinder column(shortColumn.data(), int(shortColumn.size()), 0, true, true);
    EXPECT_TRUE(column.fills.empty()) << "five turns make no run";

    const auto block = Block({{0, 0}});
    CFillFinder finder(block.data(), 1, 0, false, false);
    finder.turns.assign(8, tTurn{});
    for (int k = 0; k < 8; ++k)
        finder.turns[size_t(k)].stitchIndex = 0;
    finder.stitches.assign(1, tStitch{});
    // Five turns are refused whatever their angles. With eight turns a fourth argument of 4 is
    // refused and 3 is taken, so the limit lies between 3/8 and 4/8 of the turns.
    EXPECT_FALSE(finder.AddFill(0, 4, 0, 0, 0.0));
    EXPECT_FALSE(finder.AddFill(0, 7, 0, 4, 0.0)) << "40 % of the angles are 0";
    EXPECT_TRUE(finder.AddFill(0, 7, 0, 3, 0.0));
}

// Both cases have six turns. In the first they sit on six stitches in a row, as in a column where
// each stitch crosses it. In the second they are ten stitches apart, as with rows of several
// stitches.
TEST(FillFinderRuns, SatinWhenNearlyEveryStitchTurns)
{
    const auto block = Block({{0, 0}});
    CFillFinder finder(block.data(), 1, 0, false, false);
    struct Case {
        std::vector<int> stitchIndexes;
        bool satin;
    };
    for (const Case& c : {Case{{10, 11, 12, 13, 14, 15}, true}, Case{{10, 20, 30, 40, 50, 60}, false}}) {
        tFill fill;
        fill.turnCount = int(c.stitchIndexes.size());
        for (int s : c.stitchIndexes)
            fill.turns.push_back({s, kSingleTurn, 0.0, false});
        EXPECT_EQ(finder.FillIsSatin(fill), c.satin);
    }
}

TEST(StitchToObjectConversion, CommandStitchesBecomeCommandRecords)
{
    CEmbSubDesign design;
    Fill(design, {{C, 0, 0}, {P, 5, 5}, {T, 6, 6}, {C, 7, 7}, {A, 8, 8}}, 2);
    S2CObjects records;
    ASSERT_TRUE(ConvertDesignToObjects(design, records));
    ASSERT_EQ(records.size(), 5u);
    // The plain numbers pin the values of the record kinds: 3 for a colour change, 2 for a stop, 1
    // for a trim and 4 for an appliqué command. Trims and appliqué commands have a record without
    // an object, so code that walks the records must test the pointer first.
    const int kinds[] = {3, 2, 1, 3, 4};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(records[size_t(i)].kind, kinds[i]);
        EXPECT_EQ(records[size_t(i)].firstStitch, i);
        EXPECT_EQ(records[size_t(i)].lastStitch, i);
    }
    EXPECT_FALSE(records[2].object);
    EXPECT_FALSE(records[4].object);
    auto* second = dynamic_cast<ShapeListObjects::SColourStitch*>(records[3].object.get());
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetEmbThread().serialNumber, "1");
    EXPECT_EQ(second->point, (PointI{7, 7})) << "objects are back in design coordinates";
    EXPECT_EQ(records[1].object->ObjectName(), ObjectTypes::StopStitch);
}

// Three changes share one thread, and the second and third repeat it rather than read past the
// end. With no thread at all the change keeps the thread of a default SColourStitch.
TEST(StitchToObjectConversion, ColourChangesBeyondTheThreadsRepeatTheLastThread)
{
    CEmbSubDesign design;
    Fill(design, {{C, 0, 0}, {N, 10, 0}, {C, 10, 0}, {C, 10, 0}}, 1);
    S2CObjects records;
    ASSERT_TRUE(ConvertDesignToObjects(design, records));
    std::vector<std::string> codes;
    for (const auto& r : records)
        if (auto* c = dynamic_cast<ShapeListObjects::SColourStitch*>(r.object.get()))
            codes.push_back(c->GetEmbThread().serialNumber);
    EXPECT_EQ(codes, (std::vector<std::string>{"0", "0", "0"}));

    CEmbSubDesign bare;
    Fill(bare, {{C, 0, 0}}, 0);
    S2CObjects none;
    ASSERT_TRUE(ConvertDesignToObjects(bare, none));
    ASSERT_EQ(none.size(), 1u);
    auto* c = dynamic_cast<ShapeListObjects::SColourStitch*>(none[0].object.get());
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->GetEmbThread().serialNumber, ShapeListObjects::SColourStitch().GetEmbThread().serialNumber);
}

// Stitch 3 repeats stitch 2 and is dropped, but the record still spans 1 to 5, because its indexes
// count the stitches of the design. The kept stitches are 50, 100 and about 71 units long, and the
// line gets a stitch length of 60.
TEST(StitchToObjectConversion, BlockWithoutRunsBecomesALineWithDroppedStitchesCounted)
{
    CEmbSubDesign design;
    // 0 colour change; block 1..5 where 3 repeats 2; then a trim.
    Fill(design, {{C, -30, -40}, {N, -30, -40}, {N, 20, -40}, {N, 20, -40}, {N, 20, 60}, {N, 90, 70}, {T, 90, 70}},
         1);
    S2CObjects records;
    ASSERT_TRUE(ConvertDesignToObjects(design, records));
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].kind, int(ES2CObjectKind::ColourChange));
    // Three irregular stitches: one running line whose length is the longest bin.
    const S2CObject& r = records[1];
    EXPECT_EQ(r.kind, int(ES2CObjectKind::Object));
    EXPECT_EQ(r.firstStitch, 1);
    EXPECT_EQ(r.lastStitch, 5);
    auto* line = dynamic_cast<ShapeListObjects::SRunningStitch*>(r.object.get());
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->stitchLength, 60u);
    EXPECT_EQ(*line->GetFirstPoint(nullptr), (PointI{-30, -40}));
    EXPECT_EQ(*line->GetLastPoint(nullptr), (PointI{90, 70}));
    EXPECT_EQ(records[2].kind, int(ES2CObjectKind::Trim));
}

TEST(StitchToObjectConversion, RecognisedSatinBecomesOneSatinColumn)
{
    CEmbSubDesign design;
    std::vector<S> stitches{{C, 0, 0}};
    for (const PointI& p : ZigZag(20, 300, 4))
        stitches.push_back({N, p.x, p.y});
    Fill(design, stitches, 1);
    S2CObjects records;
    ASSERT_TRUE(ConvertDesignToObjects(design, records));
    size_t satins = 0;
    // All rung ends of the zig-zag lie at x 0 or 300, so a point in between would mean that
    // smoothing had bent a straight edge. The static_cast relies on the ObjectName test just
    // before it.
    for (const S2CObject& r : records) {
        if (r.object && r.object->ObjectName() == ObjectTypes::ContinuousSatin) {
            ++satins;
            const auto* satin = static_cast<const ShapeListObjects::SContinuousSatin*>(r.object.get());
            for (uint32_t k = 0; k < satin->GetCount(); ++k)
                EXPECT_TRUE(satin->GetPoints()[k].x == 0 || satin->GetPoints()[k].x == 300) << k;
        }
    }
    EXPECT_EQ(satins, 1u);
}

// The converter moves the design so that its left and top lie about 50 units inside the working
// area, and moves the objects back at the end. A left of 35 must land at exactly 85 minus 35, so
// 50 more than before; for negative values the rounding may take one unit off.
TEST(StitchToObjectConversion, WorkingCoordinatesStayPositiveAndAreUndone)
{
    struct Case {
        int left, top;
    };
    for (const Case& c : {Case{-1000, -7}, Case{0, 0}, Case{35, 2000}}) {
        CEmbSubDesign design;
        Fill(design, {{N, c.left, c.top}, {N, c.left + 333, c.top + 77}, {N, c.left + 5, c.top + 200}}, 0);
        CStitch2CanQh4 converter;
        S2CObjects records;
        // The hoop is the size of the design, 333 by 200, plus 100 each way. That leaves the
        // margin of 50 on each side which the checks below look for.
        ASSERT_TRUE(converter.ProcessToHoop(design, records, {333 + 100, 200 + 100}, true, true, 8));
        const int64_t workingLeft = int64_t(c.left) + converter.offset.x;
        const int64_t workingTop = int64_t(c.top) + converter.offset.y;
        if (c.left < 0) {
            EXPECT_GE(workingLeft, 49);
            EXPECT_LE(workingLeft, 50);
        } else {
            EXPECT_EQ(workingLeft, c.left + 50);
        }
        EXPECT_GE(workingTop, 49);
        ASSERT_EQ(records.size(), 1u);
        ASSERT_NE(records[0].object->GetFirstPoint(nullptr), nullptr);
        EXPECT_EQ(*records[0].object->GetFirstPoint(nullptr), (PointI{c.left, c.top}));
    }
}

TEST(StitchToObjectConversion, ExtremeAndDegenerateStitchListsConvert)
{
    const int big = std::numeric_limits<int32_t>::max();
    const int small = std::numeric_limits<int32_t>::min();
    // The lists cover no stitches, one stitch, nothing but repeats, and jumps between the ends of
    // the 32-bit range. No conversion may fail or give more records than there were stitches.
    const std::vector<std::vector<S>> lists = {
        {},
        {{N, 0, 0}},
        {{N, 5, 5}, {N, 5, 5}, {N, 5, 5}},
        {{C, small, small}, {N, big, big}, {N, small, big}, {N, big, small}, {N, small, small}},
        {{N, big, big}, {N, big - 1, big}, {N, big, big - 1}, {T, small, 0}, {N, 0, small}},
    };
    for (const auto& list : lists) {
        CEmbSubDesign design;
        Fill(design, list, 1);
        S2CObjects records;
        EXPECT_TRUE(ConvertDesignToObjects(design, records));
        EXPECT_LE(records.size(), list.size());
        ShapeListObjects::CShapeList shapes;
        EXPECT_TRUE(ConvertDesignToObjects(design, shapes));
    }
}

// Seven stitches become four objects. The trim leaves no entry, the two normal stitches make one
// object, and of the two appliqué commands just the one with data becomes a drawing. The two stops
// already in the list are gone afterwards, and an empty design empties the list.
TEST(StitchToObjectShapeList, ReplacesTheListWithCopiesAndAppliqueDrawings)
{
    CEmbSubDesign design;
    Fill(design, {{C, 0, 0}, {N, 0, 0}, {N, 50, 0}, {T, 50, 0}, {A, 50, 0}, {P, 50, 0}, {A, 50, 0}}, 1);
    // Index 4 is the first of the two appliqué stitches. The stitch is a copy, so it has to be
    // written back with SetStitchAt once the data is attached.
    CEmbStitch applique = design.GetStitchAt(4);
    auto data = std::make_unique<Qh4::AppliqueData>();
    data->shapes = {{{{0, 0}, true}, {{40, 0}, true}, {{40, 40}, true}}};
    applique.stitchData = std::move(data);
    design.SetStitchAt(applique, 4);

    ShapeListObjects::CShapeList list;
    list.push_back(std::shared_ptr<ShapeListObjects::MyObject>(std::make_shared<ShapeListObjects::SStopStitch>(PointI{1, 1})));
    list.push_back(std::shared_ptr<ShapeListObjects::MyObject>(std::make_shared<ShapeListObjects::SStopStitch>(PointI{2, 2})));
    ASSERT_TRUE(ConvertDesignToObjects(design, list));
    std::vector<ObjectTypes> types;
    for (const auto& entry : list.entries())
        types.push_back(entry->object->ObjectName());
    EXPECT_EQ(types, (std::vector<ObjectTypes>{ObjectTypes::ColourStitch, ObjectTypes::NormalStitch,
                                               ObjectTypes::AppliqueDrawing, ObjectTypes::StopStitch}));

    CEmbSubDesign empty;
    ASSERT_TRUE(ConvertDesignToObjects(empty, list));
    EXPECT_TRUE(list.empty());
}

// A sub-design whose stitch access fails after the records were made.
class FailingDesign : public CEmbSubDesign {
public:
    // Fill just adds stitches and colours, so it works on this class too. The exception comes when
    // the conversion reads a stitch back.
    CEmbStitch GetStitchAt(unsigned) const override { throw std::out_of_range("stitch"); }
};

TEST(StitchToObjectShapeList, FailureMidwayLeavesTheCallersListAsItWas)
{
    FailingDesign design;
    Fill(design, {{C, 0, 0}, {A, 5, 5}}, 1);
    ShapeListObjects::CShapeList list;
    list.push_back(std::shared_ptr<ShapeListObjects::MyObject>(std::make_shared<ShapeListObjects::SStopStitch>(PointI{1, 1})));
    // The exception reaches the caller, and the one stop is still in the list. New entries must
    // therefore be complete before the old ones are replaced.
    EXPECT_THROW(ConvertDesignToObjects(design, list), std::out_of_range);
    EXPECT_EQ(list.size(), 1u);
}

TEST(StitchToObjectShapeList, LegacyDesignConvertsLikeItsSubDesign)
{
    CEmbSubDesign source;
    std::vector<S> stitches{{C, 0, 0}};
    for (const PointI& p : ZigZag(9, 120, 6))
        stitches.push_back({N, p.x, p.y});
    stitches.push_back({P, 120, 54});
    stitches.push_back({C, 120, 54});
    stitches.push_back({N, 200, 80});
    stitches.push_back({N, 210, 90});
    Fill(source, stitches, 2);
    CSimpleDesign legacy;
    // The legacy form may not keep everything, so the comparison uses the design read back from
    // it. Both conversions then start from the same data, and a difference can come just from the
    // two ways into the converter.
    Qh4::Convert_EmbSubDesignToIDesign(source, legacy);
    CEmbSubDesign back;
    Qh4::Convert_IDesignToEmbSubDesign(legacy, back);

    ShapeListObjects::CShapeList fromLegacy, fromSub;
    ASSERT_TRUE(ConvertDesignToObjects(legacy, fromLegacy));
    ASSERT_TRUE(ConvertDesignToObjects(back, fromSub));
    ASSERT_EQ(fromLegacy.size(), fromSub.size());
    ASSERT_GT(fromSub.size(), 4u);
    auto a = fromLegacy.entries().begin();
    for (auto b = fromSub.entries().begin(); b != fromSub.entries().end(); ++a, ++b) {
        EXPECT_EQ((*a)->object->ObjectName(), (*b)->object->ObjectName());
        const PointI* pa = (*a)->object->GetFirstPoint(nullptr);
        const PointI* pb = (*b)->object->GetFirstPoint(nullptr);
        // An object without a first point returns null, so both must agree on that before the
        // points are compared.
        ASSERT_EQ(pa == nullptr, pb == nullptr);
        if (pa) {
            EXPECT_EQ(*pa, *pb);
        }
    }
}

TEST(StitchToObjectShapeList, ListHoldsCopiesOfTheRecordObjects)
{
    CEmbSubDesign design;
    Fill(design, {{C, 0, 0}, {P, 3, 4}}, 1);
    S2CObjects records;
    ASSERT_TRUE(ConvertDesignToObjects(design, records));
    ShapeListObjects::CShapeList list;
    ASSERT_TRUE(ConvertDesignToObjects(design, list));
    // A colour change and a stop both have an object, so no record is lost on the way into the
    // list and the sizes match.
    ASSERT_EQ(list.size(), records.size());
    for (const auto& entry : list.entries())
        for (const auto& r : records)
            EXPECT_NE(entry->object.get(), r.object.get());
}

// Type 0 keeps the picture and the rotation, divided by ten and rounded: 456 gives 46 and 454
// gives 45. Type 1 keeps the picture without the rotation, types 2 and 3 keep neither, and the
// unknown type 7 is treated as 3. The picture bytes are shared with the source, not copied, as the
// pointers are compared.
TEST(AppliqueDrawingConversion, SettingsFollowTheAppliqueType)
{
    struct Case {
        uint32_t type;
        uint16_t rotation;
        int expectedType, expectedRotation, expectedImage;
        bool bytes;
    };
    const auto bytes = std::make_shared<const std::vector<uint8_t>>(std::vector<uint8_t>{1, 2, 3});
    for (const Case& c : {Case{0, 456, 0, 46, 2, true}, Case{0, 454, 0, 45, 2, true}, Case{1, 456, 1, 0, 2, true},
                          Case{2, 456, 2, 0, 0, false}, Case{3, 456, 3, 0, 0, false}, Case{7, 456, 3, 0, 0, false}})
    {
        Qh4::AppliqueData data;
        data.type = Qh4::AppliqueType(c.type);
        data.rotation = c.rotation;
        data.imageType = Qh4::AppliqueData::ImageType::Jpeg;
        data.imageData = bytes;
        data.position = {-2.5f, 2.5f};
        data.quickAppliqueColor = {1, 2, 3};
        data.quickAppliqueTexture = Qh4::AppliqueData::TextureType::Silk;
        data.renderingSize = {12.5f, 30.0f};
        data.fabricUUID = "fabric";
        auto drawing = ConvertAppliqueDataToAppliqueDrawing(data);
        ASSERT_TRUE(drawing);
        const auto& d = drawing->GetAppliqueVodData();
        EXPECT_EQ(int(d.appliqueType), c.expectedType) << c.type;
        EXPECT_EQ(d.fabricRotation, c.expectedRotation) << c.type;
        EXPECT_EQ(int(d.imageType), c.expectedImage) << c.type;
        EXPECT_EQ(d.pictureBytes == bytes, c.bytes) << c.type;
        // Halves are rounded away from zero, so -2.5 becomes -3 and 2.5 becomes 3.
        EXPECT_EQ(d.tilePoint, (PointI{-3, 3}));
        // The colour is packed with red in the lowest byte: 1 + 2 * 256 + 3 * 65536 = 197121.
        EXPECT_EQ(d.colourTile.colour, 1u + 2u * 256u + 3u * 65536u);
        EXPECT_EQ(d.colourTile.fabricKind, 5u);
        EXPECT_EQ(d.fabricUUID, "fabric");
        EXPECT_EQ(d.tileRenderSize.width, 12.5f);
        EXPECT_EQ(drawing->GetCount(), 0u);
    }
}

// The first shape is the outline and the ones after it are holes, so the count of 3 leaves out the
// points of the hole. The value 3e9 is a valid float but exceeds the largest 32-bit integer, about
// 2.1e9, and is refused like NaN and infinity. One bad point in a hole is enough to give no
// drawing.
TEST(AppliqueDrawingConversion, ShapesBecomeOutlineAndHolesAndCorruptPointsGiveNoDrawing)
{
    Qh4::AppliqueData data;
    data.shapes = {{{{-2.5f, 0}, true}, {{100, 0}, false}, {{100, 100}, true}},
                   {{{10, 10}, true}, {{20, 10}, true}, {{20, 20}, true}}};
    auto drawing = ConvertAppliqueDataToAppliqueDrawing(data);
    ASSERT_TRUE(drawing);
    EXPECT_EQ(drawing->GetCount(), 3u);
    EXPECT_EQ(drawing->Shape()->holes.size(), 1u);
    for (float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), 3e9f}) {
        Qh4::AppliqueData corrupt = data;
        corrupt.shapes[1][1].point.x = bad;
        EXPECT_FALSE(ConvertAppliqueDataToAppliqueDrawing(corrupt));
        // Starts again from the good data, so that the position is the one bad value in the second
        // check.
        corrupt = data;
        corrupt.position.y = bad;
        EXPECT_FALSE(ConvertAppliqueDataToAppliqueDrawing(corrupt));
    }
}


// A finder holding the given kept stitches, none of its stages run on them.
CFillFinder Bare(const std::vector<PointI>& points)
{
    // The constructor gets a single dummy stitch with its flags off, and the real stitches are put
    // in afterwards. The count has to follow the new stitches, and SetAngles comes last because it
    // reads both.
    const auto one = Block({{0, 0}});
    CFillFinder finder(one.data(), 1, 0, false, false);
    finder.stitches = Block(points);
    finder.cleanCount = int(points.size());
    finder.SetAngles();
    return finder;
}

// The list of stitches must not be empty, as its first and last elements become the bounds of the
// run. All turns are single ones with angle 0; a test that needs other kinds changes them
// afterwards.
tFill MakeRun(const std::vector<int>& stitchIndexes, int32_t type)
{
    tFill fill;
    for (int s : stitchIndexes)
        fill.turns.push_back({s, kSingleTurn, 0.0, false});
    fill.turnCount = int(stitchIndexes.size());
    fill.firstStitch = stitchIndexes.front();
    fill.lastStitch = stitchIndexes.back();
    fill.type = type;
    return fill;
}

// Both ends are included, so Range(5, 14) has ten elements.
std::vector<int> Range(int first, int last)
{
    std::vector<int> out;
    for (int k = first; k <= last; ++k)
        out.push_back(k);
    return out;
}

TEST(FillFinderRecognition, ZigZagOfNRungsIsOneSatinRunWithItsSides)
{
    for (int rungs : {12, 20, 41}) {
        const auto block = Block(ZigZag(rungs, 300, 4));
        CFillFinder finder(block.data(), int(block.size()), 0, true, true);
        ASSERT_EQ(finder.fills.size(), 1u) << rungs;
        const tFill& satin = finder.fills[0];
        EXPECT_EQ(satin.type, kFillSatin);
        // Every rung end turns; the completion takes the column's last stitch in.
        EXPECT_EQ(satin.turnCount, rungs);
        // The turns found run from 1 to rungs - 1, and the completion adds the last stitch as one
        // more turn. It does not move firstStitch or lastStitch, so turnCount is one larger than
        // the span suggests. Stitch 1 is odd and lies at x 300, which makes side A the edge at
        // 300.
        EXPECT_EQ(satin.firstStitch, 1);
        EXPECT_EQ(satin.lastStitch, rungs - 1);
        ASSERT_GE(satin.pointCount, 2);
        ASSERT_EQ(satin.sideA.size(), size_t(satin.pointCount));
        ASSERT_EQ(satin.sideB.size(), size_t(satin.pointCount));
        for (int k = 0; k < satin.pointCount; ++k) {
            EXPECT_EQ(satin.sideA[size_t(k)].position.x, 300) << "one edge";
            EXPECT_EQ(satin.sideB[size_t(k)].position.x, 0) << "the other edge";
        }
        EXPECT_EQ(satin.sideA.front().stitchIndex, 1);
        EXPECT_EQ(satin.sideB.front().stitchIndex, 2);
        EXPECT_EQ(std::max(satin.sideA.back().stitchIndex, satin.sideB.back().stitchIndex), rungs);
        // Rungs of the same direction lie 8 apart: 8 / 0.9, its fraction above 0.6 raised.
        EXPECT_NEAR(satin.density, 8 / 0.9 + 1, 0.15);
    }
}

TEST(FillFinderRecognition, TatamiRowsAreOneFillWithAngleDensityAndOutline)
{
    const auto rows = Block(Rows(12, 8));
    CFillFinder area(rows.data(), int(rows.size()), 0, true, true);
    ASSERT_EQ(area.fills.size(), 1u);
    const tFill& fill = area.fills[0];
    EXPECT_EQ(fill.type, kFillFill);
    EXPECT_EQ(fill.rotation, 0.0);
    // A comparison with 0.0 also accepts -0.0, so the sign is checked on its own.
    EXPECT_FALSE(std::signbit(fill.rotation));
    // Rows of the same direction lie 16 apart: 16 / 1.6, its fraction above 0.6 raised.
    EXPECT_NEAR(fill.density, 16 / 1.6 + 1, 0.1);
    ASSERT_EQ(fill.pointCount, fill.turnCount);
    ASSERT_EQ(fill.outline.size(), size_t(fill.turnCount));
    // Up one side through the even turns, back down the other through the odd ones.
    const size_t half = (fill.outline.size() + 1) / 2;
    for (size_t k = 0; k < fill.outline.size(); ++k) {
        EXPECT_EQ(fill.outline[k].x, k < half ? 400 : 0) << k;
        if (k > 0 && k != half) {
            EXPECT_EQ(fill.outline[k].y - fill.outline[k - 1].y, k < half ? 16 : -16) << k;
        }
    }
    EXPECT_EQ(fill.bounds, (RectI{0, 0, 400, 80}));

    // Swapping x and y turns the rows upright, so the same fill must be found with a rotation of
    // 90.
    std::vector<PointI> columns;
    for (const PointI& p : Rows(12, 8))
        columns.push_back({p.y, p.x});
    const auto across = Block(columns);
    CFillFinder upright(across.data(), int(across.size()), 0, true, true);
    ASSERT_EQ(upright.fills.size(), 1u);
    EXPECT_NEAR(upright.fills[0].rotation, 90.0, 1e-6);
}

// A column whose rungs reach alternately 300 and 150 across.
std::vector<PointI> Feather(int rungs)
{
    // Even points stay at x 0. Odd points alternate: 1 reaches 300, 3 reaches 150, 5 reaches 300
    // again.
    std::vector<PointI> points;
    for (int i = 0; i <= rungs; ++i)
        points.push_back({i % 2 ? ((i / 2) % 2 ? 150 : 300) : 0, i * 2});
    return points;
}

// Both columns have 40 rungs with the same step, so the alternating width is the one difference
// that makes the first a feather.
TEST(FillFinderRecognition, AlternatingWidthColumnIsAFeather)
{
    const auto feather = Block(Feather(40));
    CFillFinder finder(feather.data(), int(feather.size()), 0, true, true);
    ASSERT_EQ(finder.fills.size(), 1u);
    EXPECT_EQ(finder.fills[0].type, kFillFeather);
    EXPECT_EQ(finder.fills[0].pointCount, int(finder.fills[0].sideA.size()));

    const auto even = Block(ZigZag(40, 300, 2));
    CFillFinder column(even.data(), int(even.size()), 0, true, true);
    ASSERT_EQ(column.fills.size(), 1u);
    EXPECT_EQ(column.fills[0].type, kFillSatin) << "even widths stay a satin";
}

TEST(FillFinderFeathers, WidthsMustAlternateOverMoreThanTwoFifthsOfTheTurns)
{
    // Turn 2k on one edge, turn 2k + 1 across at 300 or 150.
    const auto widths = [](int n) {
        std::vector<PointI> points;
        for (int k = 0; k < n; ++k)
            points.push_back(k % 2 ? PointI{(k / 2) % 2 ? 150 : 300, k * 5} : PointI{0, k * 5});
        return points;
    };
    // The function answers with 20 for widths that alternate and with 50 for those that do not. 22
    // turns give 11 widths, of which 9 have a neighbour on both sides, and 9 exceeds 0.4 * 22 =
    // 8.8. With 20 turns it is 8 against 8, which does not exceed it.
    auto f22 = Bare(widths(22));
    EXPECT_EQ(f22.StandardDeviation(MakeRun(Range(0, 21), kFillSatin)), 20.0);
    auto f20 = Bare(widths(20));
    EXPECT_EQ(f20.StandardDeviation(MakeRun(Range(0, 19), kFillSatin)), 50.0) << "8 of 10 widths do not exceed 0.4 x 20";
    auto f4 = Bare(widths(4));
    EXPECT_EQ(f4.StandardDeviation(MakeRun(Range(0, 3), kFillSatin)), 50.0) << "fewer than 3 widths";
}

// Row ends alternately at x 0 and 400, the rows rising by the given steps in turn.
std::vector<PointI> RowEnds(int count, const std::vector<int>& steps)
{
    // The steps are used in turn, so {2, 3} puts the ends at y 0, 2, 5, 7 and 10. Rows of the same
    // direction are then 5 apart throughout, although neighbouring rows are not evenly spaced.
    std::vector<PointI> points;
    int y = 0;
    for (int k = 0; k < count; ++k) {
        points.push_back({k % 2 ? 400 : 0, y});
        y += steps[size_t(k) % steps.size()];
    }
    return points;
}

TEST(FillFinderDensity, RowSpacingOfSameDirectionRows)
{
    // The crossing is truncated to tenths of a unit, so a spacing may come out a tenth short.
    const auto tolerance = [](int32_t type) { return 0.1 / (type == kFillFill ? 1.6 : 0.9) + 1e-3; };
    struct Case {
        std::vector<int> steps;
        int32_t type;
        double density;
    };
    // Rows of the same direction lie two steps apart. A step of 7 gives 14 / 1.6 = 8.75, which is
    // raised to 9.75. A step of 5 gives 6.25 and stays. A step of 40 gives 50 and is held at 15.
    for (const Case& c : {
             Case{{2, 3}, kFillFill, 2.0},                     // 5 / 1.6 lies from 3 to 4
             Case{{5}, kFillFill, 10 / 1.6},                   // fraction 0.25 stays
             Case{{7}, kFillFill, 14 / 1.6 + 1},               // fraction 0.75 goes up
             Case{{40}, kFillFill, 15.0},                      // clamped
             Case{{1}, kFillFill, 1.25},                       //
             Case{{4}, kFillSatin, 8 / 0.9 + 1},               // satins divide by 0.9
         }) {
        auto finder = Bare(RowEnds(12, c.steps));
        tFill fill = MakeRun(Range(0, 11), c.type);
        ASSERT_TRUE(finder.SetFillDensity(fill));
        EXPECT_NEAR(fill.density, c.density, tolerance(c.type)) << c.steps[0];
    }

    // Four turns are too few to measure a spacing. A fill is then refused, while a satin gets the
    // fallback density of 4 and is accepted. The same holds for the turns on a circle below.
    auto few = Bare(RowEnds(4, {5}));
    tFill shortFill = MakeRun(Range(0, 3), kFillFill);
    EXPECT_FALSE(few.SetFillDensity(shortFill));
    tFill shortSatin = MakeRun(Range(0, 3), kFillSatin);
    EXPECT_TRUE(few.SetFillDensity(shortSatin));
    EXPECT_EQ(shortSatin.density, 4.0);

    // Turns on a circle: no two rows are parallel.
    std::vector<PointI> circle;
    for (int k = 0; k < 12; ++k)
        circle.push_back({int(std::lround(500 * std::cos(k * 2.3))), int(std::lround(500 * std::sin(k * 2.3)))});
    auto round = Bare(circle);
    tFill roundFill = MakeRun(Range(0, 11), kFillFill);
    EXPECT_FALSE(round.SetFillDensity(roundFill));
    tFill roundSatin = MakeRun(Range(0, 11), kFillSatin);
    EXPECT_TRUE(round.SetFillDensity(roundSatin));
    EXPECT_EQ(roundSatin.density, 4.0);
}

TEST(FillFinderDensity, LinesCrossInSinglePrecision)
{
    float x = -1, y = -1;
    CFillFinder::Intersect_Lines(0, 0, 10, 10, 0, 10, 10, 0, x, y);
    EXPECT_FLOAT_EQ(x, 5);
    EXPECT_FLOAT_EQ(y, 5);
    CFillFinder::Intersect_Lines(2, 0, 2, 10, 0, 1, 10, 1, x, y);
    EXPECT_FLOAT_EQ(x, 2) << "a vertical line takes a slope of 1e10";
    EXPECT_FLOAT_EQ(y, 1);
    // The result arguments are preset to 7 to show that parallel lines do not touch them. A caller
    // therefore has to give them a starting value or it cannot tell that there was no crossing.
    x = y = 7;
    CFillFinder::Intersect_Lines(0, 0, 10, 0, 0, 5, 10, 5, x, y);
    EXPECT_EQ(x, 7) << "parallel lines leave the result as it was";
    EXPECT_EQ(y, 7);
}

// The first run has four turns, too few for a fill density, and is removed. The second has a side
// ratio of 2.5 and single turns and becomes a satin, with fromFill set. The third has the same
// ratio but double turns and stays a fill.
TEST(FillFinderAreas, RejectedFillsGoAndSatinLikeFillsBecomeSatins)
{
    auto finder = Bare(RowEnds(12, {5}));
    tFill unmeasurable = MakeRun(Range(0, 3), kFillFill);
    tFill satinLike = MakeRun(Range(0, 11), kFillFill);
    satinLike.sideRatio = 2.5;
    tFill wide = MakeRun(Range(0, 11), kFillFill);
    wide.sideRatio = 2.5;
    for (tTurn& t : wide.turns)
        t.kind = kDoubleTurn;
    finder.fills = {unmeasurable, satinLike, wide};
    finder.DecideAreaProperty();
    ASSERT_EQ(finder.fills.size(), 2u);
    EXPECT_EQ(finder.fills[0].type, kFillSatin);
    EXPECT_EQ(finder.fills[0].fromFill, 1);
    // The density stays at 10 / 1.6 = 6.25. Measured again as a satin it would be 10 / 0.9, about
    // 11.
    EXPECT_NEAR(finder.fills[0].density, 10 / 1.6, 0.07) << "the density measured as a fill stays";
    EXPECT_EQ(finder.fills[1].type, kFillFill) << "double turns make no satin";
    EXPECT_EQ(finder.fills[1].fromFill, 0);

    // Two single turns of ten are not enough for a satin and three are. A turn that opens a run
    // counts as a single turn too.
    tFill kinds = MakeRun(Range(0, 9), kFillFill);
    for (size_t k = 0; k < kinds.turns.size(); ++k)
        kinds.turns[k].kind = k < 2 ? kSingleTurn : kDoubleTurn;
    EXPECT_FALSE(finder.FillIsSatinFill(kinds)) << "2 singles of 10";
    kinds.turns[2].kind = kSingleTurnOpensRun;
    EXPECT_TRUE(finder.FillIsSatinFill(kinds)) << "3 singles of 10";
}

// The runs cover stitches 5 to 14, 20 to 29 and 31 to 35. Completing the middle one backwards adds
// 15 to 19, which makes 15 turns, and forwards it adds stitch 30, which makes 16. The firstStitch
// stays at 20. A run without neighbours grows by ten stitches at most: from 25 back to 15.
TEST(FillFinderSatins, CompletionStopsAtTheNeighbouringRuns)
{
    auto finder = Bare(ZigZag(40, 300, 4));
    finder.fills = {MakeRun(Range(5, 14), kFillSatin), MakeRun(Range(20, 29), kFillSatin), MakeRun(Range(31, 35), kFillSatin)};
    finder.CompleteSatin1(1);
    EXPECT_EQ(finder.fills[1].turnCount, 15) << "stitches 15 to 19, after the previous run's last turn";
    EXPECT_EQ(finder.fills[1].turns.front().stitchIndex, 15);
    EXPECT_EQ(finder.fills[1].firstStitch, 20);
    finder.CompleteSatin2(1);
    EXPECT_EQ(finder.fills[1].turns.back().stitchIndex, 30) << "one stitch, before the next run";
    EXPECT_EQ(finder.fills[1].turnCount, 16);
    finder.CompleteSatin2(1);
    EXPECT_EQ(finder.fills[1].turnCount, 16) << "the next run's first turn is never reached";

    auto alone = Bare(ZigZag(40, 300, 4));
    alone.fills = {MakeRun(Range(25, 30), kFillSatin)};
    alone.CompleteSatin1(0);
    EXPECT_EQ(alone.fills[0].turnCount, 16) << "at most 10 stitches";
    EXPECT_EQ(alone.fills[0].turns.front().stitchIndex, 15);
}

TEST(FillFinderSatins, EdgeSamplesAndOutlineOrder)
{
    // Point k lies at x = 10 * k, so a position tells which turn it came from.
    std::vector<PointI> points;
    for (int k = 0; k < 16; ++k)
        points.push_back({10 * k, k % 2 ? 50 : 0});
    auto finder = Bare(points);
    const auto stitchesOf = [](const std::vector<tSide>& side) {
        std::vector<int> out;
        for (const tSide& s : side)
            out.push_back(s.stitchIndex);
        return out;
    };
    // The number of samples fits n / 8 rounded, with halves going down, plus one: 6 turns give 2,
    // 12 turns give 1.5 and so 2, and 13 turns give 1.625 and so 3. Side A takes even turns and
    // side B odd ones. With 13 turns there is no turn 13, so side B ends at 11.
    tFill six = MakeRun(Range(0, 5), kFillSatin);
    finder.MakeSatinSides(six);
    EXPECT_EQ(six.pointCount, 2);
    EXPECT_EQ(stitchesOf(six.sideA), (std::vector<int>{0, 4}));
    EXPECT_EQ(stitchesOf(six.sideB), (std::vector<int>{1, 5}));
    EXPECT_EQ(six.sideB[1].position, (PointI{50, 50}));
    tFill twelve = MakeRun(Range(0, 11), kFillSatin);
    finder.MakeSatinSides(twelve);
    EXPECT_EQ(twelve.pointCount, 2) << "1.5 goes down";
    tFill thirteen = MakeRun(Range(0, 12), kFillSatin);
    finder.MakeSatinSides(thirteen);
    EXPECT_EQ(thirteen.pointCount, 3);
    EXPECT_EQ(stitchesOf(thirteen.sideA), (std::vector<int>{0, 6, 12}));
    EXPECT_EQ(stitchesOf(thirteen.sideB), (std::vector<int>{1, 7, 11}));

    // The outline goes up through the even turns and back down through the odd ones, so it does
    // not cross itself between the two edges. Dividing x by 10 gives the turn number back.
    const auto order = [&](int n) {
        tFill fill = MakeRun(Range(0, n - 1), kFillFill);
        finder.MakeFillPolygon(fill);
        std::vector<int> out;
        for (const PointI& p : fill.outline)
            out.push_back(p.x / 10);
        EXPECT_EQ(fill.pointCount, n);
        return out;
    };
    EXPECT_EQ(order(6), (std::vector<int>{0, 2, 4, 5, 3, 1}));
    EXPECT_EQ(order(7), (std::vector<int>{0, 2, 4, 6, 5, 3, 1}));
    // A run without turns keeps the starting box, whose left is greater than its right. Such
    // bounds contain no point, and code that reads them has to expect that.
    tFill none;
    finder.MakeFillPolygon(none);
    EXPECT_EQ(none.bounds, (RectI{100000, 100000, -100000, -100000}));
    tFill far = MakeRun({3, 4}, kFillFill);
    finder.stitches[3].position = {200000, 200000};
    finder.stitches[4].position = {300000, 250000};
    finder.MakeFillPolygon(far);
    EXPECT_EQ(far.bounds, (RectI{200000, 200000, 300000, 250000})) << "bounds of points beyond the empty box";
}

TEST(FillFinderOutlines, SpikesAreSmoothedAndOptimisationKeepsCorners)
{
    auto finder = Bare({{0, 0}});
    tFill spiky;
    spiky.type = kFillFill;
    // The neighbours of the second point are 6 apart while the point itself lies about 40 away, so
    // it moves to their middle at (3, 0). The third point has a distant neighbour at (100, 0) and
    // stays.
    spiky.outline = {{0, 0}, {40, 3}, {6, 0}, {100, 0}};
    spiky.pointCount = 4;
    finder.fills = {spiky};
    finder.TuneFillOutlines();
    EXPECT_EQ(finder.fills[0].outline[1], (PointI{3, 0})) << "a spike between two close points";
    EXPECT_EQ(finder.fills[0].outline[2], (PointI{6, 0}));

    struct Case {
        std::vector<PointI> points;
        int retained;
    };
    // The angle at the middle point is cut to whole degrees. A rise of 5 over 1000 on either side
    // gives about 179.4, which counts as 179, and the point goes. A rise of 10 gives about 178.9,
    // which counts as 178, and the point stays.
    for (const Case& c : {
             Case{{{0, 0}, {1000, 5}, {2000, 0}}, 2},   // 179 degrees, neighbours far apart
             Case{{{0, 0}, {1000, 10}, {2000, 0}}, 3},  // 178
             Case{{{0, 0}, {2000, 0}, {200, 40}}, 2},   // a spike of 1 degree
             Case{{{0, 0}, {2000, 0}, {200, 80}}, 3},   // 2
             Case{{{0, 0}, {25, 1}, {50, 0}}, 2},       // 175 with neighbours 50 apart: t = 7
             Case{{{0, 0}, {25, 2}, {50, 0}}, 3},       // 170
         }) {
        std::vector<PointI> points = c.points;
        // The count goes in and out, and the points and flags must have the same size as the count
        // afterwards.
        int32_t count = int32_t(points.size());
        std::vector<int32_t> flags;
        CFillFinder::OptimiseOutline(points, count, 15, flags);
        EXPECT_EQ(count, c.retained) << c.points[1].x << "," << c.points[1].y;
        EXPECT_EQ(points.size(), size_t(count));
        EXPECT_EQ(flags.size(), size_t(count));
    }
    // Straight on measures 179 whole degrees with the conversion's pi.
    std::vector<PointI> square{{0, 0}, {200, 0}, {200, 100}, {200, 200}, {0, 200}};
    int32_t count = 5;
    std::vector<int32_t> flags;
    CFillFinder::OptimiseOutline(square, count, 15, flags);
    EXPECT_EQ(square, (std::vector<PointI>{{0, 0}, {200, 0}, {200, 200}, {0, 200}}));
    EXPECT_EQ(flags, (std::vector<int32_t>{1, 1, 1, 1}));
    // A single point is kept and flagged, and an empty outline stays empty; neither has neighbours
    // to measure an angle with.
    std::vector<PointI> one{{5, 5}};
    count = 1;
    CFillFinder::OptimiseOutline(one, count, 15, flags);
    EXPECT_EQ(flags, (std::vector<int32_t>{1}));
    std::vector<PointI> empty;
    count = 0;
    CFillFinder::OptimiseOutline(empty, count, 15, flags);
    EXPECT_EQ(count, 0);
}

TEST(FillFinderGeometry, RasterLinesAndTheirPointsWithoutTheList)
{
    struct Case {
        PointI from, to;
        std::vector<PointI> points;
    };
    // The start point belongs to a flat line but its end does not: from (0, 0) to (3, 0) there are
    // three points. The number is the larger of the two distances, so a line between equal points
    // has none.
    for (const Case& c : {Case{{0, 0}, {3, 0}, {{0, 0}, {1, 0}, {2, 0}}}, Case{{0, 0}, {1, 3}, {{0, 0}, {0, 1}, {1, 2}}},
                          Case{{0, 0}, {2, 2}, {{0, 1}, {1, 2}}}, Case{{4, 4}, {4, 4}, {}}}) {
        std::vector<PointI> out;
        CFillFinder::GetPointsInLine(c.from.x, c.from.y, c.to.x, c.to.y, out);
        EXPECT_EQ(out, c.points);
    }
    // The points can also be asked for by index, without building the list. Both ways must agree
    // point by point, whatever the direction of the line.
    for (const auto& [from, to] : std::vector<std::pair<PointI, PointI>>{
             {{0, 0}, {17, -5}}, {{3, 9}, {-4, 40}}, {{-7, -7}, {-30, -2}}, {{10, 10}, {-10, -10}}, {{0, 0}, {0, -9}}}) {
        std::vector<PointI> out;
        CFillFinder::GetPointsInLine(from.x, from.y, to.x, to.y, out);
        ASSERT_EQ(int64_t(out.size()), PointsInLineCount(from, to));
        for (size_t k = 0; k < out.size(); ++k)
            EXPECT_EQ(PointInLine(from, to, int64_t(k)), out[k]) << k;
    }
    // Across the whole range the line has 4294967295 points. That needs a 64-bit count, and a list
    // of them would take far too much memory. The last index still gives x = hi - 1 and does not
    // pass the end.
    const int32_t lo = std::numeric_limits<int32_t>::min(), hi = std::numeric_limits<int32_t>::max();
    EXPECT_EQ(PointsInLineCount({lo, lo}, {hi, 5}), int64_t(hi) - lo);
    const PointI last = PointInLine({lo, lo}, {hi, 5}, int64_t(hi) - lo - 1);
    EXPECT_EQ(last.x, hi - 1);
    EXPECT_LE(last.y, 5);
}

TEST(FillFinderGeometry, PointsInsideThePolygonAndTheSatinOverlap)
{
    const std::vector<PointI> square{{0, 0}, {100, 0}, {100, 100}, {0, 100}};
    EXPECT_TRUE(CFillFinder::G_PtInPolygon(square.data(), 4, {50, 50}, nullptr));
    EXPECT_FALSE(CFillFinder::G_PtInPolygon(square.data(), 4, {100, 50}, nullptr)) << "right edge is outside";
    EXPECT_FALSE(CFillFinder::G_PtInPolygon(square.data(), 4, {150, 50}, nullptr));
    EXPECT_TRUE(CFillFinder::G_PtInPolyRect(square.data(), 4, {0, 0}, nullptr));
    EXPECT_FALSE(CFillFinder::G_PtInPolyRect(square.data(), 4, {50, 100}, nullptr)) << "bottom edge is outside";
    // The point (80, 50) is inside the square but outside the box, so the box decides. A null box
    // means that the polygon alone is tested.
    const RectI box{0, 0, 60, 60};
    EXPECT_FALSE(CFillFinder::G_PtInPolygon(square.data(), 4, {80, 50}, &box));
    const int32_t hi = std::numeric_limits<int32_t>::max();
    const std::vector<PointI> far{{hi - 100, 0}, {hi, 0}, {hi, 100}, {hi - 100, 100}};
    EXPECT_TRUE(CFillFinder::G_PtInPolygon(far.data(), 4, {hi - 50, 50}, nullptr)) << "the ray stops at the range";

    // Stitches 0 to 3 are the corners of the first satin, and stitches 4 to 13 belong to the
    // second one and are moved around by the lambda.
    std::vector<PointI> points{{0, 0}, {0, 100}, {100, 0}, {100, 100}};
    for (int k = 0; k < 10; ++k)
        points.push_back({500, 500 + k});
    auto finder = Bare(points);
    tFill first;
    first.sideA = {{{0, 0}, 0}, {{100, 0}, 2}};
    first.sideB = {{{0, 100}, 1}, {{100, 100}, 3}};
    first.pointCount = 2;
    // Puts the given number of stitches inside the square and the rest far away at x 500. It
    // rewrites the finder's stitches, which works in the calls below because an argument is
    // evaluated before SatinOverlap runs.
    const auto second = [&](int inside) {
        for (int k = 0; k < 10; ++k)
            finder.stitches[size_t(4 + k)].position = k < inside ? PointI{20 + 5 * k, 50} : PointI{500, 500 + k};
        finder.stitches[13].position = {100, 50};  // on the right edge: not inside
        return MakeRun(Range(4, 13), kFillSatin);
    };
    // Two of ten stitches inside are no overlap, three of ten are. The call also fills in the
    // bounds of the first satin, which were not set before.
    EXPECT_FALSE(finder.SatinOverlap(first, second(2)));
    EXPECT_EQ(first.bounds, (RectI{0, 0, 100, 100}));
    EXPECT_TRUE(finder.SatinOverlap(first, second(3)));
}

// Two satins along one zig-zag: turns at stitches 1 to 18 and from `secondStart` to 39.
CFillFinder TwoSatins(std::vector<PointI> points, int secondStart)
{
    // The sides are built here because joining appends the sides of the later run to those of the
    // earlier one.
    CFillFinder finder = Bare(points);
    finder.fills = {MakeRun(Range(1, 18), kFillSatin), MakeRun(Range(secondStart, 39), kFillSatin)};
    finder.BuildOutlinesOrSatinSides();
    return finder;
}

TEST(FillFinderSatins, SatinsThatContinueEachOtherAreJoined)
{
    auto finder = TwoSatins(ZigZag(40, 300, 4), 20);
    // Both counts are read before joining, since afterwards the first run has grown and the second
    // is emptied.
    const int pA = finder.fills[0].pointCount, pB = finder.fills[1].pointCount;
    finder.DivivirSatins();
    const tFill& joined = finder.fills[0];
    // The joined run stays in the list with its own type, no turns and -1 for its stitches.
    // Indexes into the list therefore stay valid, but loops over it have to skip such entries.
    EXPECT_EQ(finder.fills[1].type, kFillJoined);
    EXPECT_EQ(finder.fills[1].firstStitch, -1);
    EXPECT_EQ(finder.fills[1].lastStitch, -1);
    EXPECT_TRUE(finder.fills[1].turns.empty());
    EXPECT_TRUE(finder.fills[1].sideA.empty());
    EXPECT_EQ(joined.type, kFillSatin);
    EXPECT_EQ(joined.lastStitch, 39);
    // The later satin's first turn repeats the earlier one's edge and is left out.
    EXPECT_EQ(joined.turnCount, 18 + 20 - 1);
    ASSERT_EQ(joined.turns.size(), size_t(joined.turnCount));
    // The first run has 18 turns at stitches 1 to 18. The second starts at 20, which lies at x 0
    // like stitch 18, so its turn is left out and place 18 holds stitch 21. The edges then go on
    // alternating.
    EXPECT_EQ(joined.turns[18].stitchIndex, 21);
    EXPECT_EQ(joined.pointCount, pA + pB);
    ASSERT_EQ(joined.sideA.size(), size_t(joined.pointCount));
    for (size_t k = 0; k < joined.sideA.size(); ++k) {
        EXPECT_EQ(joined.sideA[k].position.x, 300) << k;
        EXPECT_EQ(joined.sideB[k].position.x, 0) << k;
    }
    EXPECT_GT(joined.density, 0);

    // From stitch 18 to stitch 30 is a gap of 12, too far to count as one column.
    auto apart = TwoSatins(ZigZag(40, 300, 4), 30);
    apart.DivivirSatins();
    EXPECT_EQ(apart.fills[1].type, kFillSatin) << "more than 10 stitches apart";

    // From stitch 20 on the column is 100 wide instead of 300, a factor of 3 between the facing
    // rungs.
    auto narrow = ZigZag(40, 300, 4);
    for (size_t k = 20; k < narrow.size(); ++k)
        narrow[k].x /= 3;
    auto widths = TwoSatins(narrow, 20);
    widths.DivivirSatins();
    EXPECT_EQ(widths.fills[1].type, kFillSatin) << "facing widths differ by more than a factor 2";
}

TEST(FillFinderSatins, ZeroWidthLastRungIsNotJoined)
{
    // The earlier satin's last three turns lie on one line, its middle one halfway: the
    // last rung has no direction.
    auto points = ZigZag(40, 300, 4);
    // With stitch 16 at (0, 64) the three points lie on one line, each step being 150 across and 4
    // down. The join has to refuse this and leave both runs as they were.
    points[17] = {150, 68};
    points[18] = {300, 72};
    auto finder = TwoSatins(points, 19);
    finder.SetAngles();
    EXPECT_FALSE(finder.DivivirSatin(finder.fills[0], finder.fills[1]));
    EXPECT_EQ(finder.fills[1].type, kFillSatin);
    EXPECT_EQ(finder.fills[0].turnCount, 18);
}

TEST(FillFinderSatins, DentedEdgeStitchIsMovedOntoTheEdgeLine)
{
    auto points = ZigZag(20, 300, 4);
    // Stitch 9 belongs on the edge at x 300 and is put at 200. It is also one of the samples on
    // side A, so the test can see whether the side follows when the stitch is moved.
    points[9] = {200, 36};
    auto finder = Bare(points);
    tFill satin = MakeRun(Range(1, 19), kFillSatin);
    finder.MakeSatinSides(satin);
    ASSERT_EQ(satin.sideA[1].stitchIndex, 9);
    finder.SmoothSatin1(satin);
    EXPECT_EQ(finder.stitches[9].position, (PointI{300, 36}));
    EXPECT_EQ(satin.sideA[1].position, (PointI{300, 36})) << "edges take the moved positions";
    EXPECT_EQ(finder.stitches[8].position, (PointI{0, 32})) << "the straight edge stays";

    // The first finder's stitches have already been straightened, so the wider smoothing gets a
    // finder of its own with the dent still in it.
    auto wide = Bare(points);
    tFill fill = MakeRun(Range(1, 19), kFillSatin);
    wide.SmoothSatin(fill);
    EXPECT_EQ(wide.stitches[9].position.x, 300) << "windows of 11 turns";
}


TEST(FillFinderRecognition, SameRunsAtTheEdgeOfTheCoordinateRange)
{
    const int32_t lo = std::numeric_limits<int32_t>::min(), hi = std::numeric_limits<int32_t>::max();
    // Moves a pattern to a corner and runs the whole finder there. The patterns are at most 400
    // wide and 120 high, and the corners leave at least that much room, so the sums stay within 32
    // bits.
    const auto runsAt = [](const std::vector<PointI>& points, PointI corner) {
        std::vector<PointI> moved;
        for (const PointI& p : points)
            moved.push_back({corner.x + p.x, corner.y + p.y});
        const auto block = Block(moved);
        return CFillFinder(block.data(), int(block.size()), 0, true, true).fills;
    };
    // Compares what must not depend on the place. Density is not among it, as it is measured in
    // single precision; the rows check it separately with a tolerance.
    const auto expectSame = [](const std::vector<tFill>& a, const std::vector<tFill>& b) {
        ASSERT_EQ(a.size(), b.size());
        for (size_t k = 0; k < a.size(); ++k) {
            EXPECT_EQ(a[k].type, b[k].type);
            EXPECT_EQ(a[k].turnCount, b[k].turnCount);
            EXPECT_NEAR(a[k].rotation, b[k].rotation, 1e-9);
            EXPECT_EQ(a[k].pointCount, b[k].pointCount);
        }
    };
    const std::vector<PointI> edges{{hi - 400, hi - 200}, {lo, lo}, {lo, hi - 200}};
    for (const auto& points : {ZigZag(30, 300, 4), Feather(40)}) {
        const auto origin = runsAt(points, {0, 0});
        for (const PointI& corner : edges) {
            SCOPED_TRACE(testing::Message() << corner.x << "," << corner.y << " " << points.size());
            expectSame(runsAt(points, corner), origin);
        }
    }
    // Rows are measured in tenths of a unit in single precision: within a working area
    // they measure as at the origin; at the edge of the range they cannot be measured
    // and stay stitches.
    const auto rows = Rows(12, 8);
    const auto rowsAtOrigin = runsAt(rows, {0, 0});
    const auto rowsAway = runsAt(rows, {30000, 20000});
    expectSame(rowsAway, rowsAtOrigin);
    ASSERT_EQ(rowsAway.size(), 1u);
    EXPECT_NEAR(rowsAway[0].density, rowsAtOrigin[0].density, 0.07);
    for (const PointI& corner : edges)
        EXPECT_TRUE(runsAt(rows, corner).empty());

    // Rungs across the whole range: every stage runs on them without leaving it.
    std::vector<PointI> wide;
    // The rungs are wider than a 32-bit difference can hold. The y values rise by 160000 in all
    // from the lowest value, so the coordinates themselves stay in range.
    for (int i = 0; i <= 40; ++i)
        wide.push_back({i % 2 ? hi : lo, lo + i * 4000});
    const auto block = Block(wide);
    CFillFinder finder(block.data(), int(block.size()), 0, true, true);
    // A fill has an outline and no sides, while the other kinds have as many side points as
    // pointCount says. No particular result is expected beyond that.
    for (const tFill& fill : finder.fills)
        EXPECT_EQ(fill.sideA.size(), fill.type == kFillFill ? 0u : size_t(fill.pointCount));
}

} // namespace

namespace {

// Makes a finished satin straight from its rungs, without a finder. The stitch numbers 3 and 9 are
// arbitrary marks by which the tests see that the run's range reaches the record.
tFill SatinOf(const std::vector<std::pair<PointI, PointI>>& rungs, double density)
{
    tFill fill;
    fill.type = kFillSatin;
    for (const auto& [a, b] : rungs) {
        fill.sideA.push_back({a, 0});
        fill.sideB.push_back({b, 0});
    }
    fill.pointCount = int(rungs.size());
    fill.density = density;
    fill.firstStitch = 3;
    fill.lastStitch = 9;
    return fill;
}

// The rungs are 60 wide and 30 apart, side A at x 0 and side B at x 60.
std::vector<std::pair<PointI, PointI>> StraightRungs(int count)
{
    std::vector<std::pair<PointI, PointI>> rungs;
    for (int i = 0; i < count; ++i)
        rungs.push_back({{0, 30 * i}, {60, 30 * i}});
    return rungs;
}

// Uses a reference cast and at(), so a wrong kind of object or a missing record throws and fails
// the test instead of reading something else.
const ShapeListObjects::SContinuousSatin& SatinAt(const S2CObjects& records, size_t k)
{
    return dynamic_cast<const ShapeListObjects::SContinuousSatin&>(*records.at(k).object);
}

std::vector<PointI> PointsOf(const ShapeListObjects::SContinuousSatin& satin)
{
    return {satin.GetPoints(), satin.GetPoints() + satin.GetCount()};
}

} // namespace

// Points alternate between side A and side B, so four rungs make eight points. Seven rungs make
// two windows of four that share the fourth rung, which gives 14 points and not 16. The first and
// last rungs are corners, and the needle ends on side B of the last rung. Density is cut to a
// whole number, 6.9 to 6, and is at least 4.
TEST(SatinBuilder, WindowsOfFourRungsShareTheirEndRungs)
{
    CStitch2CanQh4 converter;
    S2CObjects records;
    converter.AddSatin(SatinOf(StraightRungs(4), 2.7), records);
    ASSERT_EQ(records.size(), 1u);
    const auto& four = SatinAt(records, 0);
    ASSERT_EQ(four.GetCount(), 8u);
    const int expectTypes[] = {1, 1, 0, 0, 0, 0, 1, 1};
    for (size_t k = 0; k < 8; ++k) {
        EXPECT_EQ(int(four.GetCorners()[k]), expectTypes[k]) << k;
        EXPECT_EQ(four.GetPoints()[k], (PointI{k % 2 ? 60 : 0, 30 * int(k / 2)})) << "a straight satin keeps its points";
    }
    EXPECT_EQ(four.densityData.baseDensity, 4) << "density below 4 is raised";
    EXPECT_EQ(records[0].firstStitch, 3);
    EXPECT_EQ(records[0].lastStitch, 9);
    EXPECT_EQ(converter.needle, (PointI{60, 90}));

    converter.AddSatin(SatinOf(StraightRungs(7), 6.9), records);
    const auto& seven = SatinAt(records, 1);
    EXPECT_EQ(seven.GetCount(), 14u);
    EXPECT_EQ(seven.densityData.baseDensity, 6);
    EXPECT_EQ(converter.needle, (PointI{60, 180}));
}

// A window needs four rungs, so missing ones are added between those given. Two rungs 100 apart
// get new ones at 33 and 66, cut to whole units. Three rungs at 0, 40 and 100 get one in the
// middle of the last gap, at 70.
TEST(SatinBuilder, PartialWindowsAreFilledBetweenTheRungsTaken)
{
    CStitch2CanQh4 converter;
    S2CObjects records;
    converter.AddSatin(SatinOf({{{0, 0}, {60, 0}}, {{0, 100}, {60, 100}}}, 5), records);
    EXPECT_EQ(PointsOf(SatinAt(records, 0)),
              (std::vector<PointI>{{0, 0}, {60, 0}, {0, 33}, {60, 33}, {0, 66}, {60, 66}, {0, 100}, {60, 100}}));

    converter.AddSatin(SatinOf({{{0, 0}, {60, 0}}, {{0, 40}, {60, 40}}, {{0, 100}, {60, 100}}}, 5), records);
    EXPECT_EQ(PointsOf(SatinAt(records, 1)),
              (std::vector<PointI>{{0, 0}, {60, 0}, {0, 40}, {60, 40}, {0, 70}, {60, 70}, {0, 100}, {60, 100}}));

    // One rung: all four rungs equal, nothing to smooth.
    converter.AddSatin(SatinOf({{{5, 5}, {50, 5}}}, 5), records);
    const auto one = PointsOf(SatinAt(records, 2));
    ASSERT_EQ(one.size(), 8u);
    for (size_t k = 0; k < 8; ++k)
        EXPECT_EQ(one[k], (k % 2 ? PointI{50, 5} : PointI{5, 5}));
}

TEST(SatinBuilder, CurvedWindowsGetTheirMiddleRungsMovedAlongEachSide)
{
    // Side A bends; side B is straight but unevenly spaced.
    SatinWindow w{PointI{0, 0}, PointI{100, 0}, PointI{0, 10}, PointI{100, 90}, PointI{30, 60},
                  PointI{100, 95},  PointI{0, 100}, PointI{100, 100}};
    // Side A is at the even places and side B at the odd ones. The end rungs must not move, since
    // neighbouring windows share them. Side B is 100 long, so its middle points go to 33 and 66
    // percent, at y 33 and y 66.
    ImproveCurvedColumnPoints(w);
    EXPECT_EQ(w[0], (PointI{0, 0}));
    EXPECT_EQ(w[6], (PointI{0, 100}));
    EXPECT_EQ(w[1], (PointI{100, 0}));
    EXPECT_EQ(w[7], (PointI{100, 100}));
    EXPECT_EQ(w[3], (PointI{100, 33}));
    EXPECT_EQ(w[5], (PointI{100, 66}));
    // Side A: lengths 10, 58.31, 67.08 (total 135.39); 33 % lies on the second segment.
    const double l1 = 10, l2 = l1 + std::hypot(30.0, 50.0);
    const double f = (0.33 * (l2 + std::hypot(30.0, 40.0)) - l1) / (l2 - l1);
    EXPECT_EQ(w[2], (PointI{int(std::lround(30 * f)), int(std::lround(10 + 50 * f))}));

    // All eight points are equal, so both sides have length zero. The window has to come back
    // unchanged, without a division by that length.
    SatinWindow same{};
    ImproveCurvedColumnPoints(same);
    EXPECT_EQ(same, SatinWindow{});
}

TEST(FillBuilder, SettingsAreClampedAndStartEndFollowTheStitches)
{
    struct Case {
        double density, rotation;
        int32_t expectDensity, expectAngle;
    };
    // Density is cut to a whole number and held between 2 and 40: 55 gives 40, 1.2 gives 2 and
    // 12.8 gives 12. The angle is cut towards zero, so 89.9 gives 89 and -30.5 gives -30.
    const Case cases[] = {{55, 89.9, 40, 89}, {1.2, -30.5, 2, -30}, {12.8, 0, 12, 0}};
    for (const Case& c : cases) {
        tFill fill;
        fill.type = kFillFill;
        fill.outline = {{0, 0}, {100, 0}, {100, 50}, {0, 50}, {0, 0}};
        fill.pointCount = 5;
        fill.density = c.density;
        fill.rotation = c.rotation;
        fill.firstStitch = 0;
        fill.lastStitch = 1;
        // The first stitch is closest to the outline point (100, 0) at index 1 and the last one to
        // (0, 50) at index 3. These become the start and end of the fill, and the needle is left
        // at the end point. The tile point is the middle of the outline's bounds.
        const std::vector<tStitch> stitches = Block({{98, 3}, {2, 49}});
        CStitch2CanQh4 converter;
        S2CObjects records;
        converter.AddFill(fill, stitches, records);
        ASSERT_EQ(records.size(), 1u);
        const auto& f = dynamic_cast<const ShapeListObjects::SFillStitch&>(*records[0].object);
        EXPECT_EQ(f.densityData.baseDensity, c.expectDensity);
        EXPECT_EQ(f.angle, c.expectAngle);
        EXPECT_EQ(f.pattern, 3u);
        EXPECT_EQ(f.compensation, 0u);
        EXPECT_EQ(f.tileBitmapPoint, (PointI{50, 25}));
        EXPECT_EQ(f.GetCount(), 5u);
        EXPECT_EQ(f.GetStartIndex(), 1);
        EXPECT_EQ(f.GetEndIndex(), 3);
        EXPECT_EQ(converter.needle, (PointI{0, 50}));
    }
}

TEST(FeatherBuilder, TwentyTurnsTakeTwoOfEveryEightAndTheLastTwo)
{
    // Turn j sits at stitch j; rungs run across x, 80 wide.
    std::vector<PointI> points;
    for (int j = 0; j < 20; ++j)
        points.push_back({j % 2 ? 80 : 0, 10 * j});
    const auto stitches = Block(points);
    // The turns and stitches have the same numbers here, so the y of a chosen point divided by 10
    // is its turn. The eight turns taken make four rungs, which is exactly one window. The density
    // of 5.5 is cut to 5.
    tFill fill = MakeRun(Range(0, 19), kFillFeather);
    fill.density = 5.5;
    CStitch2CanQh4 converter;
    S2CObjects records;
    converter.AddFeather(fill, stitches, records);
    ASSERT_EQ(records.size(), 1u);
    const auto& f = dynamic_cast<const ShapeListObjects::_Legacy_SCurvedFeather&>(*records[0].object);
    EXPECT_EQ(f.density, 5u);
    EXPECT_EQ(f.stitchLength, 4u);
    ASSERT_EQ(f.GetCount(), 8u);
    // Turns 0, 1, 8, 9, 16, 17, 18, 19, each rung cut to its middle half.
    const int takenY[] = {0, 10, 80, 90, 160, 170, 180, 190};
    for (size_t r = 0; r < 4; ++r) {
        const PointI P = points[size_t(takenY[2 * r] / 10)], Q = points[size_t(takenY[2 * r + 1] / 10)];
        const int64_t q = Maths::GetPointsInLineCount(P, Q) / 4;
        EXPECT_EQ(f.GetPoints()[2 * r], Maths::GetPointInLine(P, Q, q)) << r;
        EXPECT_EQ(f.GetPoints()[2 * r + 1], Maths::GetPointInLine(P, Q, 3 * q)) << r;
    }
    EXPECT_EQ(converter.needle, f.GetPoints()[7]);
    EXPECT_EQ(records[0].firstStitch, 0);
    EXPECT_EQ(records[0].lastStitch, 19);
}

TEST(FeatherBuilder, LaterWindowsAreReversedAndKeepTheirCarriedRung)
{
    std::vector<PointI> points;
    for (int j = 0; j < 40; ++j)
        points.push_back({j % 2 ? 80 : 0, 10 * j});
    const auto stitches = Block(points);
    // Forty turns give six rungs: the pairs starting at turns 0, 8, 16, 24 and 32, and the last
    // two turns. One window holds four, so a second record has to follow, and it begins with the
    // last rung of the first.
    tFill fill = MakeRun(Range(0, 39), kFillFeather);
    CStitch2CanQh4 converter;
    S2CObjects records;
    converter.AddFeather(fill, stitches, records);
    ASSERT_GE(records.size(), 2u);
    const auto& first = dynamic_cast<const ShapeListObjects::_Legacy_SCurvedFeather&>(*records[0].object);
    const auto& second = dynamic_cast<const ShapeListObjects::_Legacy_SCurvedFeather&>(*records[1].object);
    // The second window starts with the first one's thinned last rung, its sides swapped.
    EXPECT_EQ(second.GetPoints()[0], first.GetPoints()[7]);
    EXPECT_EQ(second.GetPoints()[1], first.GetPoints()[6]);
    EXPECT_LT(first.GetPoints()[2].x, first.GetPoints()[3].x);
    EXPECT_GT(second.GetPoints()[2].x, second.GetPoints()[3].x) << "reversed rungs";

    // A rung at most 2 units across collapses onto its first point.
    SatinWindow tiny{PointI{0, 0}, PointI{2, 2}, PointI{0, 0}, PointI{2, 1}, PointI{5, 5}, PointI{5, 5},
                     PointI{0, 0},  PointI{100, 0}};
    // The rung from (0, 0) to (100, 0) has 100 points, a quarter of which is 25, so it is cut to
    // 25 and 75. The first two rungs span at most 2 units and have no middle half to keep; both
    // their ends take the first point.
    converter.ThinFeatherColumn(tiny, true);
    EXPECT_EQ(tiny[0], (PointI{0, 0}));
    EXPECT_EQ(tiny[1], (PointI{0, 0}));
    EXPECT_EQ(tiny[3], (PointI{0, 0}));
    EXPECT_EQ(tiny[6], (PointI{25, 0}));
    EXPECT_EQ(tiny[7], (PointI{75, 0}));
}

TEST(ConnectionStitch, MovesIntoTheNextRunFollowTheRecordBefore)
{
    using ShapeListObjects::SNormalStitch;
    // Makes a new list for each case, as the call under test may add to it or change its last
    // record.
    const auto single = [] {
        S2CObjects r;
        r.push_back({0, std::make_shared<SNormalStitch>(PointI{0, 0}, PointI{10, 0}, 20), 0, 1});
        return r;
    };
    struct Case {
        const char* what;
        PointI to;
        size_t expectRecords;
    };
    // The limit is 40 units including 40 itself. A move by 40 and 3 is about 40.11 long and is not
    // connected.
    const Case cases[] = {{"40 units connect", {50, 0}, 2}, {"40.11 units do not", {50, 3}, 1}};
    for (const Case& c : cases) {
        CStitch2CanQh4 converter;
        converter.singleStitchLength = 15;
        S2CObjects records = single();
        converter.InsertDivivirionStitch(nullptr, {10, 0}, c.to, 7, true, records);
        ASSERT_EQ(records.size(), c.expectRecords) << c.what;
        if (c.expectRecords == 2) {
            const auto& s = dynamic_cast<const SNormalStitch&>(*records[1].object);
            EXPECT_EQ(s.stitchLength, 15);
            EXPECT_EQ(records[1].firstStitch, 7);
            EXPECT_EQ(records[1].lastStitch, 7);
        }
    }

    // A long move from side B to side A of the satin's first rung still connects.
    CStitch2CanQh4 converter;
    // The move goes from side B to side A of the first rung and is 100 long, well over the limit
    // of 40 that holds without a satin. This converter has no single stitch length set, so the new
    // stitch gets the default one.
    const tFill satin = SatinOf({{{200, 0}, {100, 0}}, {{200, 30}, {100, 30}}}, 5);
    S2CObjects records = single();
    converter.InsertDivivirionStitch(&satin, {100, 0}, {200, 0}, 7, false, records);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(dynamic_cast<const SNormalStitch&>(*records[1].object).stitchLength, SNormalStitch::kDefaultLength);
    EXPECT_EQ(records[1].firstStitch, 6) << "the flag off takes the stitch before in";

    // A short move after a running line extends it by one point.
    S2CObjects line;
    // The line is 30 long with stitches of 30, and the move adds 25 units straight on. The list
    // keeps one record, whose line now has three points and whose last stitch is 5.
    const PointI linePoints[] = {{0, 0}, {30, 0}};
    const int32_t lineTypes[] = {1, 1};
    line.push_back({0, std::make_shared<ShapeListObjects::SRunningStitch>(linePoints, lineTypes, 2, 30u), 0, 4});
    converter.InsertDivivirionStitch(nullptr, {30, 0}, {55, 0}, 5, true, line);
    ASSERT_EQ(line.size(), 1u);
    EXPECT_EQ(line[0].lastStitch, 5);
    EXPECT_EQ(dynamic_cast<const ShapeListObjects::SRunningStitch&>(*line[0].object).GetCount(), 3u);

    // After a command record nothing is made.
    for (ES2CObjectKind kind : {ES2CObjectKind::ColourChange, ES2CObjectKind::Stop, ES2CObjectKind::Trim,
                                ES2CObjectKind::SpecialCommand}) {
        // The command record has no object, so the call must decide by its kind before it looks at
        // the object.
        S2CObjects command{{int32_t(kind), nullptr, 0, 0}};
        converter.InsertDivivirionStitch(nullptr, {0, 0}, {5, 0}, 1, true, command);
        EXPECT_EQ(command.size(), 1u);
    }
}

namespace {

// One single-stitch record per segment, stitch indexes counted from first.
S2CObjects Singles(const std::vector<PointI>& points, int first = 0)
{
    // A list of n points gives n - 1 records. Neighbouring records share a stitch number, since
    // each one ends where the next begins: with first = 10 they are 10 to 11, 11 to 12 and so on.
    S2CObjects records;
    for (size_t i = 1; i < points.size(); ++i)
        records.push_back(MakeRecord(ES2CObjectKind::Object,
                                     std::make_shared<ShapeListObjects::SNormalStitch>(points[i - 1], points[i], 8),
                                     first + int(i) - 1, first + int(i)));
    return records;
}

// The points lie on a horizontal line, so the step is also the length of each stitch.
std::vector<PointI> Along(int count, int step, PointI from = {0, 0})
{
    std::vector<PointI> points;
    for (int i = 0; i < count; ++i)
        points.push_back({from.x + i * step, from.y});
    return points;
}

// Records without an object are listed as NoObject, so commands show up in the comparison instead
// of being read through a null pointer.
std::vector<ObjectTypes> Kinds(const S2CObjects& records)
{
    std::vector<ObjectTypes> kinds;
    for (const S2CObject& r : records)
        kinds.push_back(r.object ? r.object->ObjectName() : ObjectTypes::NoObject);
    return kinds;
}

} // namespace

TEST(LineMerging, ForwardBackForwardBecomesOneTripleLine)
{
    const PointI a{0, 0}, b{20, 0}, c{40, 0};
    // Both segments, a to b and b to c, are sewn forward, back and forward again. The six stitches
    // become one line from a to c with the stitch length 20. It spans stitches 10 to 16, the range
    // of all the records it replaces.
    S2CObjects records = Singles({a, b, a, b, c, b, c}, 10);
    CStitch2CanQh4 converter;
    EXPECT_TRUE(converter.FindMoreObjects(0, records));
    ASSERT_EQ(Kinds(records), (std::vector<ObjectTypes>{ObjectTypes::TripleStitch}));
    const auto& line = dynamic_cast<const ShapeListObjects::STripleStitch&>(*records[0].object);
    EXPECT_EQ(line.stitchLength, 20u);
    EXPECT_EQ(*line.GetFirstPoint(nullptr), a);
    EXPECT_EQ(*line.GetLastPoint(nullptr), c);
    EXPECT_EQ(records[0].firstStitch, 10);
    EXPECT_EQ(records[0].lastStitch, 16);
}

TEST(LineMerging, OutAndBackBecomesADoubleLineJoinedToTheNextStitch)
{
    // p1..p9 out along five points and back, p9 one unit off p1.
    const std::vector<PointI> p{{-30, 0}, {0, 0},  {20, 0}, {40, 0}, {60, 0}, {80, 0},
                                {60, 0},  {40, 0}, {20, 0}, {1, 0},  {0, 50}};
    // The ten stitches become three records. The first and last stay single, and the eight between
    // them, stitches 1 to 9, become the double line. It ends at (0, 0) and not at (1, 0), so the
    // start of the last stitch is moved there to leave no gap.
    S2CObjects records = Singles(p);
    CStitch2CanQh4 converter;
    EXPECT_TRUE(converter.FindMoreObjects(0, records));
    ASSERT_EQ(Kinds(records), (std::vector<ObjectTypes>{ObjectTypes::NormalStitch, ObjectTypes::DoubleStitch,
                                                        ObjectTypes::NormalStitch}));
    const auto& line = dynamic_cast<const ShapeListObjects::SDoubleStitch&>(*records[1].object);
    EXPECT_EQ(line.stitchLength, 20u);
    EXPECT_EQ(*line.GetFirstPoint(nullptr), (PointI{0, 0}));
    EXPECT_EQ(*line.GetLastPoint(nullptr), (PointI{80, 0}));
    EXPECT_EQ(records[1].firstStitch, 1);
    EXPECT_EQ(records[1].lastStitch, 9);
    EXPECT_EQ(dynamic_cast<const ShapeListObjects::SNormalStitch&>(*records[2].object).start, (PointI{0, 0}));

    // Centred at p1 or p2 it is never a double line.
    for (const std::vector<PointI>& q :
         {std::vector<PointI>{{0, 0}, {30, 0}, {0, 0}, {30, 7}}, std::vector<PointI>{{0, 0}, {0, 30}, {30, 30}, {0, 30}, {0, 0}}}) {
        S2CObjects short_ = Singles(q);
        converter.FindMoreObjects(0, short_);
        for (const S2CObject& r : short_)
            EXPECT_NE(r.object->ObjectName(), ObjectTypes::DoubleStitch);
    }
}

// Twelve equal stitches become one running line that covers stitches 0 to 12. In the second list
// the points stop at 120 and go on at 170; that stitch of 50 among stitches of 20 stays single and
// divides the rest into two lines.
TEST(LineMerging, EvenStitchesBecomeRunningLinesAndLongStitchesStaySingle)
{
    CStitch2CanQh4 converter;
    S2CObjects twelve = Singles(Along(13, 25));
    EXPECT_TRUE(converter.FindMoreObjects(0, twelve));
    ASSERT_EQ(Kinds(twelve), (std::vector<ObjectTypes>{ObjectTypes::RunningStitch}));
    EXPECT_EQ(dynamic_cast<const ShapeListObjects::SRunningStitch&>(*twelve[0].object).stitchLength, 25u);
    EXPECT_EQ(twelve[0].firstStitch, 0);
    EXPECT_EQ(twelve[0].lastStitch, 12);

    std::vector<PointI> split = Along(7, 20);
    for (const PointI& q : Along(7, 20, {170, 0}))
        split.push_back(q);
    S2CObjects records = Singles(split);
    EXPECT_TRUE(converter.FindMoreObjects(0, records));
    ASSERT_EQ(Kinds(records), (std::vector<ObjectTypes>{ObjectTypes::RunningStitch, ObjectTypes::NormalStitch,
                                                        ObjectTypes::RunningStitch}));
    for (size_t k : {0u, 2u})
        EXPECT_EQ(dynamic_cast<const ShapeListObjects::SRunningStitch&>(*records[k].object).stitchLength, 20u);
    EXPECT_EQ(records[1].firstStitch, 6);
    EXPECT_EQ(records[1].lastStitch, 7);
}

TEST(LineMerging, ShortRunExtendsTheRunningLineBeforeIt)
{
    const PointI start[] = {{0, 0}, {30, 0}};
    const int32_t types[] = {1, 1};
    S2CObjects records;
    records.push_back(MakeRecord(ES2CObjectKind::Object,
                                 std::make_shared<ShapeListObjects::SRunningStitch>(start, types, 2, 30u), 0, 1));
    // The new stitches start at (30, 0), where the line ends, and carry the numbers 1 to 4,
    // following on from its last stitch.
    for (S2CObject& r : Singles(Along(4, 30, {30, 0}), 1))
        records.push_back(std::move(r));
    CStitch2CanQh4 converter;
    // The search starts at record 1, so the running line in record 0 is the one before it. The
    // three stitches are too few for a line of their own and are added to it, which moves its end
    // to (120, 0).
    EXPECT_TRUE(converter.FindMoreObjects(1, records));
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].lastStitch, 4);
    EXPECT_EQ(*records[0].object->GetLastPoint(nullptr), (PointI{120, 0}));
}

// A single point has no segment, so the function returns false and leaves the length at 99. Six
// points 30 apart give 30. Segments of 500 are far beyond the range that is told apart and come
// out as 120.
TEST(LineMerging, StitchLengthIsTheModeOfTheSegments)
{
    int32_t length = 99;
    const PointI one[] = {{0, 0}};
    EXPECT_FALSE(FindStitchLength(one, 1, length));
    EXPECT_EQ(length, 99);
    const std::vector<PointI> even = Along(6, 30);
    EXPECT_TRUE(FindStitchLength(even.data(), int(even.size()), length));
    EXPECT_EQ(length, 30);
    const std::vector<PointI> far = Along(4, 500);
    FindStitchLength(far.data(), int(far.size()), length);
    EXPECT_EQ(length, 120) << "long stitches share the last bin";
}

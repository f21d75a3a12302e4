#include "CanFileManager/DesignObjects1.h"
#include "CanFileManager/DesignObjectsFillType.h"
#include "CanFileManager/StitchToObject/FillFinder.h"
#include "CanFileManager/StitchToObject/Stitch2CanQh4.h"
#include "CanFileManager/StitchToObject/StitchToObject.h"
#include "CanFileManager/StitchToObject/StitchToObjectGeometry.h"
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

struct S {
    EmbStitchType type;
    int x, y;
};

constexpr EmbStitchType N = EmbStitchType::Stitch;
constexpr EmbStitchType C = EmbStitchType::ColourChange;
constexpr EmbStitchType P = EmbStitchType::Stop;
constexpr EmbStitchType T = EmbStitchType::Trim;
constexpr EmbStitchType A = EmbStitchType::Applique;

void Fill(CEmbSubDesign& design, const std::vector<S>& stitches, size_t threads)
{
    for (const S& s : stitches)
        design.AddStitch(CEmbStitch({s.x, s.y}, s.type, true, true));
    design.SetColourCount(threads);
    for (size_t i = 0; i < threads; ++i)
        design.SetColour(i, Qh4::MakeEmbThread(uint8_t(10 * i), 0, 0, 40, {}, "M", std::to_string(i), "t"));
}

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
    std::vector<PointI> points;
    for (int i = 0; i <= rungs; ++i)
        points.push_back({i % 2 ? width : 0, i * spacing});
    return points;
}

TEST(StitchToObjectGeometry, AngleIsSignedTurnBetweenDirections)
{
    EXPECT_NEAR(std::fabs(GetAngle({0, 0}, {10, 0}, {20, 0})), 180.0, 1e-6);
    EXPECT_NEAR(GetAngle({0, 0}, {10, 0}, {10, 10}), 90.0, 1e-6);
    EXPECT_NEAR(GetAngle({0, 0}, {10, 0}, {10, -10}), -90.0, 1e-6);
    EXPECT_NEAR(GetAngle({0, 0}, {10, 0}, {0, 0}), 0.0, 1e-6);
    const int big = std::numeric_limits<int32_t>::max();
    const double far = GetAngle({-big - 1, -big - 1}, {big, big}, {-big - 1, big});
    EXPECT_LE(std::fabs(far), 180.0);
}

TEST(StitchToObjectGeometry, DistanceToSegmentUsesNearerEndBeyondIt)
{
    EXPECT_DOUBLE_EQ(GetDistancePointToLine({5, 3}, {0, 0}, {10, 0}), 3.0);
    EXPECT_DOUBLE_EQ(GetDistancePointToLine({13, 4}, {0, 0}, {10, 0}), 5.0);
    EXPECT_DOUBLE_EQ(GetDistancePointToLine({3, 4}, {0, 0}, {0, 0}), 5.0);
}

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
    CFillFinder finder(block.data(), int(block.size()), 7, true, true);
    EXPECT_EQ(finder.blockStart, 7);
    // 1 repeats 0; 3 is a one-unit step straight on; 4 and 5 repeat the last kept stitch.
    EXPECT_EQ(finder.droppedStitches, (std::vector<int32_t>{1, 3, 4, 5}));
    ASSERT_EQ(finder.cleanCount, 3);
    EXPECT_EQ(finder.stitches.size(), block.size());
    EXPECT_EQ(finder.stitches[1].position, (PointI{100, 0}));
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
        int i = 1, turnIndex = -1;
        bool keep = true;
        EXPECT_EQ(finder.GetTurnType(i, turnIndex, keep), c.expected);
        if (c.expected == 2) {
            EXPECT_EQ(i, 2) << "the second corner is skipped";
            EXPECT_FALSE(keep) << "a double turn at stitch 1 never keeps";
        }
    }
}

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
    std::vector<PointI> points;
    for (int x = 0; x <= 400; x += 100)
        points.push_back({x, 0});
    for (int r = 1; r < rows; ++r)
        for (int k = 1; k <= 4; ++k)
            points.push_back({r % 2 ? 400 - 100 * k : 100 * k, r * spacing});
    return points;
}

TEST(FillFinderRuns, ZigZagIsOneSatinRunAndRowsOneFill)
{
    const auto satin = Block(ZigZag(12, 300, 4));
    CFillFinder column(satin.data(), int(satin.size()), 0, true, true);
    ASSERT_EQ(column.fills.size(), 1u);
    EXPECT_EQ(column.fills[0].type, kFillSatin);
    EXPECT_EQ(column.fills[0].turnCount, 11);
    EXPECT_EQ(column.fills[0].firstStitch, 1);
    EXPECT_EQ(column.fills[0].lastStitch, 11);

    const auto rows = Block(Rows(12, 8));
    CFillFinder area(rows.data(), int(rows.size()), 0, true, true);
    ASSERT_EQ(area.fills.size(), 1u);
    EXPECT_EQ(area.fills[0].type, kFillFill);
    EXPECT_GE(area.fills[0].turnCount, 10);
}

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
    EXPECT_FALSE(finder.AddFill(0, 4, 0, 0, 0.0));
    EXPECT_FALSE(finder.AddFill(0, 7, 0, 4, 0.0)) << "40 % of the angles are 0";
    EXPECT_TRUE(finder.AddFill(0, 7, 0, 3, 0.0));
}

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

TEST(StitchToObjectConversion, BlockWithoutRunsBecomesSingleStitchesWithDroppedStitchesCounted)
{
    CEmbSubDesign design;
    // 0 colour change; block 1..5 where 3 repeats 2; then a trim.
    Fill(design, {{C, -30, -40}, {N, -30, -40}, {N, 20, -40}, {N, 20, -40}, {N, 20, 60}, {N, 90, 70}, {T, 90, 70}},
         1);
    S2CObjects records;
    ASSERT_TRUE(ConvertDesignToObjects(design, records));
    ASSERT_EQ(records.size(), 5u);
    EXPECT_EQ(records[0].kind, int(ES2CObjectKind::ColourChange));
    struct Expect {
        int first, last;
        PointI from, to;
    };
    const Expect expect[] = {{1, 2, {-30, -40}, {20, -40}}, {2, 4, {20, -40}, {20, 60}}, {4, 5, {20, 60}, {90, 70}}};
    for (int k = 0; k < 3; ++k) {
        const S2CObject& r = records[size_t(k + 1)];
        EXPECT_EQ(r.kind, int(ES2CObjectKind::Object));
        EXPECT_EQ(r.firstStitch, expect[k].first);
        EXPECT_EQ(r.lastStitch, expect[k].last);
        auto* s = dynamic_cast<ShapeListObjects::SNormalStitch*>(r.object.get());
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->start, expect[k].from);
        EXPECT_EQ(s->end, expect[k].to);
        EXPECT_EQ(s->stitchLength, 8);
    }
    EXPECT_EQ(records[4].kind, int(ES2CObjectKind::Trim));
}

TEST(StitchToObjectConversion, RecognisedSatinStillComesBackAsPlainStitches)
{
    CEmbSubDesign design;
    std::vector<S> stitches{{C, 0, 0}};
    for (const PointI& p : ZigZag(20, 300, 4))
        stitches.push_back({N, p.x, p.y});
    Fill(design, stitches, 1);
    S2CObjects records;
    ASSERT_TRUE(ConvertDesignToObjects(design, records));
    ASSERT_EQ(records.size(), 21u);
    for (size_t k = 1; k < records.size(); ++k)
        EXPECT_EQ(records[k].object->ObjectName(), ObjectTypes::NormalStitch);
}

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
        ASSERT_EQ(records.size(), 2u);
        auto* s = dynamic_cast<ShapeListObjects::SNormalStitch*>(records[0].object.get());
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->start, (PointI{c.left, c.top}));
    }
}

TEST(StitchToObjectConversion, ExtremeAndDegenerateStitchListsConvert)
{
    const int big = std::numeric_limits<int32_t>::max();
    const int small = std::numeric_limits<int32_t>::min();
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

TEST(StitchToObjectShapeList, ReplacesTheListWithCopiesAndAppliqueDrawings)
{
    CEmbSubDesign design;
    Fill(design, {{C, 0, 0}, {N, 0, 0}, {N, 50, 0}, {T, 50, 0}, {A, 50, 0}, {P, 50, 0}, {A, 50, 0}}, 1);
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
    CEmbStitch GetStitchAt(unsigned) const override { throw std::out_of_range("stitch"); }
};

TEST(StitchToObjectShapeList, FailureMidwayLeavesTheCallersListAsItWas)
{
    FailingDesign design;
    Fill(design, {{C, 0, 0}, {A, 5, 5}}, 1);
    ShapeListObjects::CShapeList list;
    list.push_back(std::shared_ptr<ShapeListObjects::MyObject>(std::make_shared<ShapeListObjects::SStopStitch>(PointI{1, 1})));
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
    Qh4::Convert_EmbSubDesignToIDesign(source, legacy);
    CEmbSubDesign back;
    Qh4::Convert_IDesignToEmbSubDesign(legacy, back);

    ShapeListObjects::CShapeList fromLegacy, fromSub;
    ASSERT_TRUE(ConvertDesignToObjects(legacy, fromLegacy));
    ASSERT_TRUE(ConvertDesignToObjects(back, fromSub));
    ASSERT_EQ(fromLegacy.size(), fromSub.size());
    ASSERT_GT(fromSub.size(), 10u);
    auto a = fromLegacy.entries().begin();
    for (auto b = fromSub.entries().begin(); b != fromSub.entries().end(); ++a, ++b) {
        EXPECT_EQ((*a)->object->ObjectName(), (*b)->object->ObjectName());
        const PointI* pa = (*a)->object->GetFirstPoint(nullptr);
        const PointI* pb = (*b)->object->GetFirstPoint(nullptr);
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
    ASSERT_EQ(list.size(), records.size());
    for (const auto& entry : list.entries())
        for (const auto& r : records)
            EXPECT_NE(entry->object.get(), r.object.get());
}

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
        EXPECT_EQ(d.tilePoint, (PointI{-3, 3}));
        EXPECT_EQ(d.colourTile.colour, 1u + 2u * 256u + 3u * 65536u);
        EXPECT_EQ(d.colourTile.fabricKind, 5u);
        EXPECT_EQ(d.fabricUUID, "fabric");
        EXPECT_EQ(d.tileRenderSize.width, 12.5f);
        EXPECT_EQ(drawing->GetCount(), 0u);
    }
}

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
        corrupt = data;
        corrupt.position.y = bad;
        EXPECT_FALSE(ConvertAppliqueDataToAppliqueDrawing(corrupt));
    }
}

} // namespace

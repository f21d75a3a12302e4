/*
 * Checks the objects that turn a picture area into embroidery objects, and the small point helpers
 * they rely on. Most tests follow one path: draw a small area at an offset, let a set-up function
 * or constructor give it a creator, call ExtractCanObjects into an empty shape list, then inspect
 * the objects. Start and end points go in relative to the area, while the resulting objects lie in
 * picture coordinates, so the area's offset enters many expected values. The creator must be in
 * place before extraction, because extraction is called through the area. The last test also
 * depends on the globally installed satin converter maker, which it resets when it ends.
 */
#include "CanFileManager/DesignObjectsArea.h"
#include "CanFileManager/DesignObjectsFillType.h"
#include "CanFileManager/DesignObjectsSatinType.h"
#include "CanFileManager/LineObjects.h"
#include "CanFileManager/SatinTrace/SatinTrace.h"
#include "CanFileManager/ShapeListStitchPass.h"
#include "Qh4/Emb/SubDesignQueries.h"
#include "DrawnAreas.h"
#include "QuickDesign/ImageToStitches/ImageToStitches.h"
#include "QuickDesign/ImageToStitches/StitchCreators.h"
#include "QuickDesign/OutlineToSatin/OutlineSatinConverter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

using namespace QorSoftware;
using namespace QorSoftware::TestAreas;
namespace SC = StitchCreatorClasses;
namespace DTS = QorSoftware::ImageToStitches_DTS;
using ShapeListObjects::CShapeList;
using CommonTypes::RectI;

namespace {

// Every point within the area's picture rectangle (widened by slack).
void ExpectOnArea(const std::vector<PointI>& points, const CImageArea& area, int slack = 1)
{
    // The allowed range is half open: with an offset of 100, a width of 40 and slack 1, x may run
    // from 99 to 140.
    const auto size = area.bitmap->GetSize();
    // An empty list would pass the loop without checking anything, so it fails here. The assertion
    // leaves only this helper; the calling test carries on.
    ASSERT_FALSE(points.empty());
    for (const PointI& p : points) {
        EXPECT_GE(p.x, area.offset.x - slack);
        EXPECT_GE(p.y, area.offset.y - slack);
        EXPECT_LT(p.x, area.offset.x + size.width + slack);
        EXPECT_LT(p.y, area.offset.y + size.height + slack);
    }
}

void ExpectOnArea(CShapeList& list, const CImageArea& area, int slack = 1)
{
    ExpectOnArea(AllPoints(list), area, slack);
}

// Gives entry i as a T, or null when the entry holds another type. The index must be below the
// list's size, since advancing past the end is undefined, so callers assert the size first. The
// list keeps ownership, so the pointer is valid only while the entry lives.
template <class T>
T* Object(CShapeList& list, size_t i)
{
    auto it = list.entries().begin();
    std::advance(it, i);
    return dynamic_cast<T*>((*it)->object.get());
}

// Shared by the tests just to trace borders; being const, it cannot carry state from one test into
// the next.
const CImageToStitches kRun;

} // namespace

TEST(StitchCreators, FillAngleFromTheThreadsComponentSum)
{
    SC::CFillCreator fill{CITCParameters()};
    // The expected angles equal the sum of the three components times 15, shifted right by 5:
    // white gives 765 * 15 / 32 = 358 after truncation, and a single full component gives 255 * 15
    // / 32 = 119, whichever component it is.
    for (auto [colour, angle] : {std::pair{0xFFFFFFu, 358}, {0x0000FFu, 119}, {0x000000u, 0}, {0xFF0000u, 119}}) {
        fill.SetFillAngleFromColour(colour);
        EXPECT_EQ(fill.fillAngle, angle) << std::hex << colour;
    }
}

TEST(StitchCreators, NearlyClosedOutlinesCloseAndPointHelpers)
{
    struct Case {
        PointI last;
        bool closed;
    };
    // An end one pixel off on both axes still closes, while one two pixels off along a single axis
    // stays open. An end already equal to the start counts as closed.
    for (const Case& c : {Case{{1, 1}, true}, Case{{2, 0}, false}, Case{{0, 0}, true}, Case{{3, 3}, false}}) {
        std::vector<PointI> points{{0, 0}, {10, 0}, {10, 10}, c.last};
        SC::CloseNearlyClosed(points);
        EXPECT_EQ(points.back() == PointI{}, c.closed) << c.last.x;
    }
    const std::vector<PointI> outline{{0, 0}, {5, 0}, {5, 5}, {0, 0}};
    // The count, not the array, limits the search: zero points give -1, and a single point gives 0
    // however far away the target is.
    EXPECT_EQ(SC::GetPositionOnPolygon(outline.data(), 0, {}), -1);
    EXPECT_EQ(SC::GetPositionOnPolygon(outline.data(), 1, {9, 9}), 0);
    // The closing point is never chosen, and the first of equal distances wins.
    EXPECT_EQ(SC::GetPositionOnPolygon(outline.data(), 4, {1, -1}), 0);
    // The squared distance from (5,6) to (5,5) is 1, smaller than to the other corners, so index 2
    // is expected.
    EXPECT_EQ(SC::GetPositionOnPolygon(outline.data(), 4, {5, 6}), 2);

    // Only neighbouring repeats are dropped, so the last (1,1) survives although the list began
    // with the same point. The types must shrink in step, each kept point retaining the type of
    // the first in its run: 1, 3 and 5.
    std::vector<PointI> points{{1, 1}, {1, 1}, {2, 2}, {2, 2}, {1, 1}};
    std::vector<int> types{1, 2, 3, 4, 5};
    SC::FilterOutDuplicates(points, types);
    EXPECT_EQ(points, (std::vector<PointI>{{1, 1}, {2, 2}, {1, 1}}));
    EXPECT_EQ(types, (std::vector<int>{1, 3, 5}));

    // The nearest pixel with a full neighbourhood; edge pixels never qualify.
    Graphics::BWMap map(10, 10);
    map.DrawFilledRectangle(4, 4, 9, 9);
    EXPECT_EQ(SC::ChooseBestProcessingPoint(&map, {0, 5}), (PointI{5, 5}));
    // Row 12 lies outside the ten-row map, and the point is expected back unchanged. In the case
    // before, (4,5) is closer but has empty pixels to its left, so (5,5) is chosen.
    EXPECT_EQ(SC::ChooseBestProcessingPoint(&map, {0, 12}), (PointI{0, 12}));
}

TEST(StitchCreators, FillObjectLiesOnItsAreaWithItsHole)
{
    CITCParameters p;
    p.fillPattern = 7;
    p.fillDensity = 3;
    auto area = Ring(40, 30, 8, {100, 50});
    area->stitchStart = {0, 0};
    area->stitchEnd = {39, 29};
    // The thread list is empty here, and the angle expected further down is 0.
    DTS::SetForFillStitches(*area, p, {}, kRun.RunBorderTrace(*area));
    CShapeList list;
    CImageToCanConverter::Errors errors;
    // The start and end are pixels within the area, (0,0) and (39,29), although the area sits at
    // (100,50) in the picture.
    area->creator->ExtractCanObjects(list, true, false, false, area->stitchStart, area->stitchEnd, errors);
    ASSERT_EQ(list.size(), 1u);
    auto* fill = Object<ShapeListObjects::SFillStitch>(list, 0);
    ASSERT_NE(fill, nullptr);
    EXPECT_EQ(fill->pattern, 7u);
    EXPECT_EQ(fill->angle, 0);
    EXPECT_EQ(fill->Shape()->holes.size(), 1u);
    // The tile point is the middle of the area in picture coordinates, with halves truncated: 100
    // + 39 / 2 = 119 and 50 + 29 / 2 = 64.
    EXPECT_EQ(fill->tileBitmapPoint, (PointI{119, 64}));
    ExpectOnArea(list, *area);
    EXPECT_TRUE(errors.none());
}

TEST(StitchCreators, UnderlayFillsByModeAndNarrowAreasVanish)
{
    CITCParameters p;
    p.underlayDensity = 40;
    // The mode doubles as the expected number of fill layers, which is why the list size is
    // compared with it below.
    for (int mode : {1, 2}) {
        p.underlayMode = mode;
        auto area = Rect(60, 40, {10, 10});
        area->flags = CImageArea::kUnderlayLayer;
        DTS::SetForUnderlayStitches(*area, p, kRun.RunBorderTrace(*area));
        CShapeList list;
        CImageToCanConverter::Errors errors;
        area->creator->ExtractCanObjects(list, true, false, false, {0, 0}, {59, 39}, errors);
        ASSERT_EQ(list.size(), size_t(mode));
        auto* first = Object<ShapeListObjects::SFillStitch>(list, 0);
        EXPECT_EQ(first->angle, 45);
        EXPECT_EQ(first->underlay, 0u);
        if (mode == 2) {
            auto* second = Object<ShapeListObjects::SFillStitch>(list, 1);
            EXPECT_EQ(second->angle, 135);
            // The second layer has to begin where the first one ends, so the needle need not
            // travel between them.
            EXPECT_EQ(second->GetStartIndex(), first->GetEndIndex());
        }
        ExpectOnArea(list, *area, 0);
    }
    // The parameters still hold mode 2 from the loop, so the empty result comes from the
    // seven-pixel width and not from underlay being switched off.
    auto narrow = Rect(7, 60);
    DTS::SetForUnderlayStitches(*narrow, p, kRun.RunBorderTrace(*narrow));
    CShapeList list;
    CImageToCanConverter::Errors errors;
    narrow->creator->ExtractCanObjects(list, true, false, false, {}, {}, errors);
    EXPECT_TRUE(list.empty());
}

TEST(StitchCreators, QuickTypesWrapOneLineInAnAreaAndKeepTheirStart)
{
    CITCParameters p;
    p.runLength = 27;
    p.satinUnderlay = 1;
    for (bool applique : {false, true}) {
        p.applique.enabled() = applique;
        for (auto kind : {CImageToCanConverter::QuickSatinLine, CImageToCanConverter::QuickRunningLine,
                          CImageToCanConverter::QuickDoubleLine, CImageToCanConverter::QuickTripleLine,
                          CImageToCanConverter::QuickMotifLine}) {
            auto area = Drawn(30, 20, [](int x, int y) { return (x - 15) * (x - 15) + (y - 10) * (y - 10) * 2 < 150; },
                              {200, 300});
            area->creator = std::make_unique<SC::CQuickTypeCreator>(p, kind, *area, kRun.RunBorderTrace(*area));
            const auto& creator = static_cast<SC::CQuickTypeCreator&>(*area->creator);
            EXPECT_FALSE(creator.CanStartEndBeAdjusted());
            // The constructor received the area itself and writes its first outline point into
            // both stitch ends, so the line begins and ends at the same place.
            EXPECT_EQ(area->stitchStart, creator.firstOutlinePoint);
            EXPECT_EQ(area->stitchEnd, creator.firstOutlinePoint);
            CShapeList list;
            CImageToCanConverter::Errors errors;
            area->creator->ExtractCanObjects(list, true, false, false, {}, {}, errors);
            ASSERT_EQ(list.size(), 1u) << kind;
            auto* wrapper = Object<ShapeListObjects::SArea>(list, 0);
            ASSERT_NE(wrapper, nullptr) << kind;
            EXPECT_EQ(wrapper->appliqueMethod, applique ? ShapeListObjects::SArea::PlaceCutAfter
                                                        : ShapeListObjects::SArea::None);
            ShapeListObjects::MyObject* line = wrapper->LinePart();
            ASSERT_NE(line, nullptr);
            // Extraction was given default points, yet the line must start at the creator's own
            // outline point, moved by the area's offset of (200,300).
            EXPECT_EQ(*line->GetFirstPoint(nullptr),
                      (PointI{creator.firstOutlinePoint.x + 200, creator.firstOutlinePoint.y + 300}));
            if (kind == CImageToCanConverter::QuickSatinLine) {
                EXPECT_TRUE(dynamic_cast<ShapeListObjects::SSatinLine&>(*line).underlay);
            }
            if (kind == CImageToCanConverter::QuickRunningLine) {
                EXPECT_EQ(dynamic_cast<ShapeListObjects::SRunningStitch&>(*line).stitchLength, 27u);
            }
            ExpectOnArea(PointsOf(*line), *area);
        }
    }
}

TEST(StitchCreators, BestOutlinePointIsOnTheStraightestStretch)
{
    // A long thin rectangle's border: the best point lies on a long side, away from the
    // corners.
    std::vector<PointI> border;
    // The four loops walk once around a 40 by 4 rectangle and list each border pixel a single
    // time: 40 + 3 + 39 + 2 = 84 points, without repeating the first at the end.
    for (int x = 0; x < 40; ++x)
        border.push_back({x, 0});
    for (int y = 1; y < 4; ++y)
        border.push_back({39, y});
    for (int x = 38; x >= 0; --x)
        border.push_back({x, 3});
    for (int y = 2; y > 0; --y)
        border.push_back({0, y});
    SC::CBorderTracer::BorderInfo info;
    // The info only points into the vector's storage, so the border must not grow or go away
    // before the call below.
    info.points = border.data();
    info.numPoints = int(border.size());
    const PointI best = SC::CQuickTypeCreator::GetBestOutlinePoint(info);
    EXPECT_TRUE(best.y == 0 || best.y == 3);
    EXPECT_GT(best.x, 8);
    EXPECT_LT(best.x, 31);
}

TEST(StitchCreators, TraceCanvasIsTheAreasOwnBoxAndTracesTheSameObjects)
{
    CITCParameters p;
    // An L-shaped stroke three pixels wide, far from the picture origin.
    auto area = Drawn(60, 50, [](int x, int y) { return (y >= 44 && y < 47) || (x >= 3 && x < 6); }, {700, 900});
    DTS::SetForRunStitches(*area, p, 2.0);
    auto& creator = dynamic_cast<SC::CBorderOrRunCreator&>(*area->creator);
    EXPECT_TRUE(creator.quadTrace);
    // The canvas has a margin of one pixel on each side of the area: 60 + 2 by 50 + 2. Its size
    // does not depend on the offset of (700,900).
    EXPECT_EQ(creator.traceBitmap.size(), size_t(62) * 52);

    // An unset start is traced from the start pixel.
    CShapeList list;
    CImageToCanConverter::Errors errors;
    creator.ExtractCanObjects(list, true, false, false, SC::kUnsetStart, {4, 2}, errors);
    ASSERT_TRUE(errors.none());
    ExpectOnArea(list, *area);

    // The same trace on a canvas from the picture origin.
    std::vector<int32_t> canvas(size_t(760) * 950, 0);
    // The reference canvas is 700 + 60 wide and 900 + 50 high, just enough to reach the area's far
    // corner. Pixel (3,0) of the area lands at index 900 * 760 + 703 = 684703.
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 60; ++x)
            if (area->bitmap->GetPixel(x, y))
                canvas[size_t(900 + y) * 760 + size_t(700 + x)] = 1;
    SatinTrace::CSatinTrace trace;
    // These settings must match what the creator uses, or the point comparison at the end would
    // fail for a reason unrelated to the canvas.
    trace.function = SatinTrace::QuadrupleTrace;
    trace.stitchLength = p.runLength;
    trace.satinDensity = p.satinDensity;
    trace.satinWidth = p.satinWidth;
    trace.satinUnderlay = p.satinUnderlay;
    const PointI start{700 + area->startPixel.x, 900 + area->startPixel.y};
    trace.startPoint = start;
    // This is the end (4,2) given to the creator above, moved by the offset.
    trace.endPoint = {704, 902};
    trace.precision = static_cast<Maths::ReduceControlPointsPrecision>(p.curvePrecision);
    CShapeList whole;
    ASSERT_TRUE(trace.CreateTrace(canvas.data(), {760, 950}, start, whole, true));
    // The points must agree exactly, not just closely, so tracing in the smaller box and shifting
    // back may not introduce any rounding.
    EXPECT_EQ(AllPoints(list), AllPoints(whole));
    EXPECT_EQ(list.size(), whole.size());
}

TEST(StitchCreators, FailedTraceSetsTheErrorBitAndNullMakesNothing)
{
    CITCParameters p;
    auto empty = Drawn(5, 5, [](int, int) { return false; }, {3, 3});
    DTS::SetForBorderStitches(*empty, p, 3.0);
    // The width passed as 3.0 is stored as 30, ten times as much.
    EXPECT_EQ(dynamic_cast<SC::CBorderOrRunCreator&>(*empty->creator).parameters.satinWidth, 30);
    CShapeList list;
    CImageToCanConverter::Errors errors;
    empty->creator->ExtractCanObjects(list, true, false, false, {0, 0}, {0, 0}, errors);
    EXPECT_TRUE(errors.test(CImageToCanConverter::kTraceFailed));
    EXPECT_TRUE(list.empty());

    SC::CNullCreator none;
    // The error bit set above is still on, so only the list and the type are meaningful for this
    // creator.
    none.ExtractCanObjects(list, true, false, false, {}, {}, errors);
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(none.GetType(), CImageToCanConverter::None);
}

TEST(StitchCreators, EveryCreatorsObjectsStitchOnItsArea)
{
    CITCParameters p;
    const PointI offset{300, 200};
    const auto blob = [&] {
        return Drawn(60, 40, [](int x, int y) { return (x - 30) * (x - 30) + (y - 20) * (y - 20) * 2 < 700; }, offset);
    };
    const auto stroke = [&] { return Drawn(60, 40, [](int x, int y) { return std::abs(y - x / 2) <= 1; }, offset); };
    struct Case {
        const char* name;
        std::function<std::shared_ptr<CImageArea>()> make;
        std::function<void(CImageArea&)> set;
    };
    // The lambdas below capture this list and the parameters by reference, so both must outlive
    // the cases.
    const std::vector<ColourData> colours(1);
    const std::vector<Case> cases = {
        {"fill", blob, [&](CImageArea& a) { DTS::SetForFillStitches(a, p, colours, kRun.RunBorderTrace(a)); }},
        {"underlay", blob, [&](CImageArea& a) { DTS::SetForUnderlayStitches(a, p, kRun.RunBorderTrace(a)); }},
        {"running line", stroke, [&](CImageArea& a) { DTS::SetForRunStitches(a, p, true); }},
        {"border", stroke, [&](CImageArea& a) { DTS::SetForBorderStitches(a, p, 1.0); }},
        {"quick triple line", blob,
         [&](CImageArea& a) {
             a.creator = std::make_unique<SC::CQuickTypeCreator>(p, CImageToCanConverter::QuickTripleLine, a,
                                                                 kRun.RunBorderTrace(a));
         }},
    };
    for (const Case& c : cases) {
        auto area = c.make();
        // This step installs the creator, so it has to come before the extraction, which also
        // reads the area's stitch start and end.
        c.set(*area);
        CShapeList list;
        CImageToCanConverter::Errors errors;
        area->creator->ExtractCanObjects(list, true, false, false, area->stitchStart, area->stitchEnd, errors);
        ASSERT_FALSE(list.empty()) << c.name;
        Qh4::CEmbSubDesign design;
        // Goes one step further than the other tests, turning the objects into real stitches,
        // because a valid object could still sew outside its area.
        list.CreateStitchesFinal(ShapeListObjects::CreateStitchesParams{}, design);
        ASSERT_GT(design.GetStitchCount(), 0u) << c.name;
        const RectI b = Qh4::GetBounds(design, Qh4::EGetBounds::Stitches);
        // Satin borders and compensation may reach a few pixels beyond the area.
        constexpr int kSlack = 4;
        // With the offset and slack, the stitches must stay within x 296 to 364 and y 196 to 244.
        EXPECT_GE(b.left, offset.x - kSlack) << c.name;
        EXPECT_GE(b.top, offset.y - kSlack) << c.name;
        EXPECT_LE(b.right, offset.x + 60 + kSlack) << c.name;
        EXPECT_LE(b.bottom, offset.y + 40 + kSlack) << c.name;
    }
}

TEST(StitchCreators, AreaJudgedSatinBecomesSatinObjectsThroughTheOutlineConverter)
{
    CImageToStitches run;
    run.colours = {ColourData{}};
    run.colours[0].colours[0] = 0x2040C0;
    run.colours[0].colourCount = 1;
    CITCParameters p;
    p.mmPerPixel = 0.1;
    // A thick arc without a hole, 3.5 mm across: neither a line nor a block to fill.
    auto stroke = Drawn(
        120, 90,
        [](int x, int y) {
            // The centre is one row below the last one drawn, so only the upper half of the ring
            // appears and its inside is open at the bottom rather than enclosed. The radii 85 and
            // 50 leave a stroke 35 pixels thick.
            const int dx = x - 60, dy = y - 90;
            return dx * dx + dy * dy < 85 * 85 && dx * dx + dy * dy >= 50 * 50;
        },
        {40, 30});
    // The maker is global, so the destructor clears it on every way out, including the early
    // return of a failed assertion. Otherwise later tests would judge their areas with it.
    struct ClearMaker {
        ~ClearMaker() { QorSoftware::SetSatinConverterMaker(nullptr); }
    } clear;
    // Without a converter nothing measures the area, and it fills.
    QorSoftware::SetSatinConverterMaker(nullptr);
    run.DetermineStitchType(*stroke, p);
    ASSERT_TRUE(stroke->creator);
    EXPECT_EQ(stroke->creator->GetType(), CImageToCanConverter::Fill);
    // The engine's own converter measures it and makes its satin objects.
    QorSoftware::InstallOutlineSatinConverter();
    // The same area is judged again with the same parameters and its creator is replaced, so the
    // installed converter alone accounts for the change from fill to satin.
    run.DetermineStitchType(*stroke, p);
    ASSERT_TRUE(stroke->creator);
    EXPECT_EQ(stroke->creator->GetType(), CImageToCanConverter::Satin);
    CShapeList list;
    CImageToCanConverter::Errors errors;
    stroke->creator->ExtractCanObjects(list, true, false, false, stroke->stitchStart, stroke->stitchEnd, errors);
    // The list may hold other kinds of object as well, so the satin ones are counted instead of
    // expecting every entry to be one.
    size_t satins = 0;
    for (const auto& entry : list.entries())
        satins += dynamic_cast<ShapeListObjects::SSatinArea*>(entry->object.get()) != nullptr;
    EXPECT_GT(satins, 0u);
    ExpectOnArea(list, *stroke, 2);

    // Two bars meeting at one pixel corner: the outline touches itself, the source works
    // five times larger, and the objects still come back on the area.
    auto touching = Drawn(
        120, 80, [](int x, int y) { return (x < 60 && y < 40 && y >= 10) || (x >= 60 && y >= 40 && y < 70); },
        {10, 20});
    // Forcing skips the choice between stitch types but still needs the converter installed above;
    // without one the area would become a fill. The bars touch only where pixel (59,39) meets
    // (60,40).
    run.ForceSatinStitchType(*touching, p);
    ASSERT_TRUE(touching->creator);
    EXPECT_EQ(touching->creator->GetType(), CImageToCanConverter::Satin);
    CShapeList touchingList;
    touching->creator->ExtractCanObjects(touchingList, true, false, false, touching->stitchStart, touching->stitchEnd,
                                         errors);
    EXPECT_FALSE(touchingList.empty());
    ExpectOnArea(touchingList, *touching, 2);
}

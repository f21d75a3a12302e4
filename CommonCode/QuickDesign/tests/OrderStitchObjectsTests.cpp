/*
 * Checks how COrderStitchObjects puts areas into sewing order, joins them and decides the links
 * between them. The object works on the caller's own list, so reordered, merged and changed areas
 * are seen through that list after a call. Most tests first build a map of which area owns each
 * pixel and, from it, a table of touching pairs; the search, readiness and joining steps then take
 * that table along with lists of area indexes. Areas are small drawn shapes whose creators either
 * only report a type or are set up as real fill and running creators where a step needs their
 * settings.
 */
#include "DrawnAreas.h"
#include "QuickDesign/ImageToStitches/ImageToStitches.h"
#include "QuickDesign/ImageToStitches/OrderStitchObjects.h"
#include "QuickDesign/ImageToStitches/StitchCreators.h"

#include <gtest/gtest.h>

#include <random>
#include <stdexcept>

using namespace QorSoftware;
using namespace QorSoftware::TestAreas;
namespace SC = StitchCreatorClasses;

namespace {

// Keeps the reported values in order, repeats included, so a test can see both what was sent and
// what was held back.
struct Recorder : ISubThreadProgress {
    std::vector<int> seen;
    void SetProgress(int v) override { seen.push_back(v); }
    bool IsStopRequested() override { return false; }
};

// Creators that report a type and adjustability, for the ordering rules.
struct TypedCreator : CImageToCanConverter {
    ObjectType type;
    bool adjustable;
    // Sews nothing: the ordering rules ask only for the type and for whether start and end may be
    // moved.
    TypedCreator(ObjectType t, bool a = true) : type(t), adjustable(a) {}
    ObjectType GetType() const override { return type; }
    void ExtractCanObjects(ShapeListObjects::CShapeList&, bool, bool, bool, PointI, PointI, Errors&) override {}
    bool CanStartEndBeAdjusted() const override { return adjustable; }
};

std::shared_ptr<CImageArea> Typed(std::shared_ptr<CImageArea> area, CImageToCanConverter::ObjectType t,
                                  bool adjustable = true)
{
    area->creator = std::make_unique<TypedCreator>(t, adjustable);
    return area;
}

// Builds the pixel map and then the table of touching areas, in that order. Cell a * n + b tells
// whether areas a and b touch. The filling value 7 is neither 0 nor 1, so a cell the check leaves
// unwritten fails a comparison.
std::vector<uint8_t> Matrix(COrderStitchObjects& order)
{
    std::vector<uint8_t> m(order.areas->size() * order.areas->size(), 7);
    order.SetupWholeAreaBitmap();
    order.CheckAreaDivivirions(m.data());
    return m;
}

} // namespace

TEST(OrderingState, RectanglesMapAndConnections)
{
    ImageAreaList none;
    const std::vector<ColourData> colours(2);
    COrderStitchObjects empty(none, colours);
    EXPECT_EQ(empty.totalRect, (RectI{}));
    // With no areas the table has no cells, so the call must not write even one byte.
    uint8_t untouched = 9;
    empty.CheckAreaDivivirions(&untouched);
    EXPECT_EQ(untouched, 9);

    // 0 and 1 touch only diagonally, 2 stands apart and has no stitches.
    ImageAreaList areas{Rect(3, 3, {0, 0}), Rect(3, 3, {3, 3}), Rect(2, 2, {10, 0})};
    areas[2]->flags = CImageArea::kNoStitches;
    COrderStitchObjects order(areas, colours);
    EXPECT_EQ(order.totalRect, (RectI{0, 0, 12, 6}));
    // The total rectangle reaches x 12 because of the area without stitches (10 + 2); the
    // stitchable one leaves that area out and ends at 6.
    EXPECT_EQ(order.stitchableRect, (RectI{0, 0, 6, 6}));
    const auto m = Matrix(order);
    // Touching at a corner counts as a connection, and the table is symmetric. An area is not
    // connected to itself.
    EXPECT_EQ(m[0 * 3 + 1], 1);
    EXPECT_EQ(m[1 * 3 + 0], 1);
    EXPECT_EQ(m[0 * 3 + 2], 0);
    EXPECT_EQ(m[0], 0);
    EXPECT_EQ(order.AreaMapAt(4, 4), 1);
    // Background and positions outside the map both read as -1, so callers may ask for neighbours
    // of edge pixels without a range check.
    EXPECT_EQ(order.AreaMapAt(7, 1), -1);
    EXPECT_EQ(order.AreaMapAt(-1, 0), -1);
}

TEST(OrderingState, ProgressStages)
{
    ImageAreaList none;
    const std::vector<ColourData> colours;
    COrderStitchObjects order(none, colours);
    Recorder r;
    order.progress = &r;
    for (int i = 0; i < 6; ++i)
        order.SetProgressNextStage();
    // The first five calls report the start of each stage; one call more stays at 90 instead of
    // running past the last stage.
    EXPECT_EQ(r.seen, (std::vector<int>{0, 5, 50, 55, 90, 90}));
    r.seen.clear();
    order.SetProgress(1, 1);
    order.SetProgress(0, 3);
    order.SetProgress(0, 3);
    order.SetProgress(2, 3);
    // In the last stage step 0 of 3 gives 90 and step 2 of 3 gives 100, so steps count from zero.
    // The repeated call sends nothing new, and a total of 1 adds no value of its own.
    EXPECT_EQ(r.seen, (std::vector<int>{90, 100}));
}

TEST(LinkDecision, ShortLinksBackgroundAndSewnAreas)
{
    const std::vector<ColourData> colours(1);
    // A at x 0..4; after a gap or a middle area m pixels long, B 20 pixels long. The link
    // ends at B's left edge across a gap and 15 pixels into B after a middle area.
    const auto decide = [&](int gap, int middle, bool middleFirst) {
        ImageAreaList areas{Rect(5, 5, {0, 0})};
        // B begins straight after the middle area or the gap. With a gap of 19 it starts at x 24,
        // which makes the link from x 4 exactly 20 long.
        const int bx = 5 + (middle > 0 ? middle : gap);
        if (middle > 0)
            areas.push_back(Rect(middle, 5, {5, 0}));
        areas.push_back(Rect(20, 5, {bx, 0}));
        const int b = int(areas.size()) - 1;
        areas[0]->stitchEnd = {4, 2};
        // The start is relative to B, so the link ends at bx + 15 when there is a middle area.
        areas[size_t(b)]->stitchStart = {middle > 0 ? 15 : 0, 2};
        COrderStitchObjects order(areas, colours);
        order.SetupWholeAreaBitmap();
        // The position in this sequence is what makes the middle area sewn before or after the
        // link; A and B stay next to each other, so the link always runs between them.
        IndexList sequence;
        if (middle > 0 && middleFirst)
            sequence.Add(1);
        sequence.Add(0);
        sequence.Add(b);
        if (middle > 0 && !middleFirst)
            sequence.Add(1);
        order.DecideLinkStitchType(sequence);
        // Link points are positions in the whole picture, not within an area, and are stored on
        // the area that is sewn first.
        EXPECT_EQ(areas[0]->linkPoints, (std::vector<PointI>{{4, 2}, {bx + (middle > 0 ? 15 : 0), 2}}));
        return areas[0]->linkStitchType;
    };
    // Across background: a jump once the link is longer than 20 pixels.
    EXPECT_EQ(decide(19, 0, false), COrderStitchObjects::kLinkDirect);
    // B now starts at x 25, so the link is 21 long and passes the limit.
    EXPECT_EQ(decide(20, 0, false), COrderStitchObjects::kLinkJump);
    // Over an area sewn before: 10 pixels inside stay direct, 11 jump.
    EXPECT_EQ(decide(0, 11, true), COrderStitchObjects::kLinkDirect);
    // The middle area covers x 5 to 16, a distance of 11. With a width of 11 the whole link runs
    // from x 4 to 31, 27 long, and is still direct: the limit of 20 does not apply to the part
    // over sewn areas.
    EXPECT_EQ(decide(0, 12, true), COrderStitchObjects::kLinkJump);
    // Over an area sewn later, however long: direct.
    EXPECT_EQ(decide(0, 60, false), COrderStitchObjects::kLinkDirect);
}

TEST(NearestObjectSearch, OutlinesOfSmallAreasAndTouchingPositions)
{
    // Every area with pixels has an outline, however small.
    for (auto area : {Rect(1, 1), Rect(2, 2), Rect(7, 7)}) {
        std::vector<PointI> outline;
        COrderStitchObjects::GetOutlinePoints(*area, outline);
        EXPECT_FALSE(outline.empty());
    }
    // The point put in beforehand must disappear: the outline is replaced, not added to, even when
    // the area has no pixels.
    std::vector<PointI> outline{{5, 5}};
    COrderStitchObjects::GetOutlinePoints(CImageArea{}, outline);
    EXPECT_TRUE(outline.empty());
    EXPECT_EQ(COrderStitchObjects::GetClosestShapePoint(*Rect(4, 4, {10, 10}), {0, 0}), (PointI{10, 10}));

    EXPECT_EQ(COrderStitchObjects::DistancePointToRectangle({5, 5}, {0, 0, 10, 10}), 0);
    // Distances count to the rectangle's right and bottom values themselves: 14 - 10 = 4, not 14 -
    // 9.
    EXPECT_EQ(COrderStitchObjects::DistancePointToRectangle({5, 14}, {0, 0, 10, 10}), 4);
    // Beyond a corner the straight distance counts: 3 across and 4 down give 5.
    EXPECT_EQ(COrderStitchObjects::DistancePointToRectangle({13, 14}, {0, 0, 10, 10}), 5);

    std::vector<PointI> points{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}};
    COrderStitchObjects::ResampleOutline(points, 5);
    // The point 5 away from the first one is kept. The last point, only 1 further on, is dropped,
    // so a resampled outline need not contain its old end.
    EXPECT_EQ(points, (std::vector<PointI>{{0, 0}, {5, 0}}));

    // Two touching fills: the next one starts on a pixel of its own next to the last one.
    const std::vector<ColourData> colours(1);
    ImageAreaList areas{Typed(Rect(10, 10, {0, 0}), CImageToCanConverter::Fill),
                        Typed(Rect(10, 10, {10, 0}), CImageToCanConverter::Fill)};
    COrderStitchObjects order(areas, colours);
    const auto m = Matrix(order);
    PointI lastEnd, nextStart;
    order.FindTouchingPosition(0, 1, lastEnd, nextStart);
    // Both results are positions in the whole picture, which is why they can be looked up in the
    // map directly.
    EXPECT_EQ(order.AreaMapAt(nextStart.x, nextStart.y), 1);
    EXPECT_EQ(lastEnd.x, 9);
    EXPECT_LE(std::abs(lastEnd.y - nextStart.y), 1);

    IndexList remaining{1};
    const std::vector<int> layerOf{0, 0};
    // The chosen index is returned and also taken out of the remaining list, so repeated calls use
    // the list up.
    EXPECT_EQ(order.FindNearestObject(0, remaining, layerOf, m.data()), 1);
    EXPECT_TRUE(remaining.IsEmpty());
    // The chosen area's start is stored relative to that area; its offset of 10 has to be added
    // before the map is read.
    EXPECT_EQ(order.AreaMapAt(areas[1]->stitchStart.x + 10, areas[1]->stitchStart.y), 1);
    // The list is empty by now. There is no index to return for that, so the search throws, and
    // callers must check first.
    EXPECT_THROW(order.FindNearestObject(PointI{}, remaining, m.data()), std::runtime_error);
}

TEST(NearestObjectSearch, ReadinessColourRunAndFirstArea)
{
    const std::vector<ColourData> colours(2);
    // A running line lying over a fill of another colour, a satin beside the fill and a
    // far fill of the line's colour.
    ImageAreaList areas{Typed(Rect(20, 20, {0, 0}, 1), CImageToCanConverter::Fill),
                        Typed(Rect(20, 2, {0, 20}, 0), CImageToCanConverter::Running),
                        Typed(Rect(5, 20, {20, 0}, 1), CImageToCanConverter::Satin),
                        Typed(Rect(5, 5, {60, 60}, 0), CImageToCanConverter::Fill)};
    COrderStitchObjects order(areas, colours);
    const auto m = Matrix(order);
    IndexList all{0, 1, 2, 3};
    EXPECT_TRUE(order.CanBeStitchedNow(all, 4, 0, m.data()));
    // The line touches fill 0, which is still in the list, so it has to wait for it. The satin
    // beside the fill waits as well.
    EXPECT_FALSE(order.CanBeStitchedNow(all, 4, 1, m.data()));
    EXPECT_FALSE(order.CanBeStitchedNow(all, 4, 2, m.data()));
    IndexList withoutFill{1, 2, 3};
    // Taking the fill out is enough to free the line. The satin, still in the list, meets the line
    // at a corner, pixels (20, 19) and (19, 20), but does not hold it back.
    EXPECT_TRUE(order.CanBeStitchedNow(withoutFill, 3, 1, m.data()));

    // The ready entries of the colour come first, in reverse order.
    IndexList list{1, 3, 0, 2};
    order.MoveShapeOfSameColourToFront(list, 0, m.data());
    EXPECT_EQ(std::vector<int>(list.begin(), list.end()), (std::vector<int>{3, 1, 0, 2}));

    // The first area: the one under the point when it is ready...
    IndexList start{0, 2, 1, 3};
    EXPECT_EQ(order.FindNearestObject(PointI{10, 10}, start, m.data()), 0);
    // Its start: the outline point nearest to the point.
    const PointI entry = areas[0]->stitchStart;
    EXPECT_TRUE(entry.x == 0 || entry.y == 0 || entry.x == 19 || entry.y == 19);
    // The right and bottom edges are nearest, at 19 - 10 = 9, squared 81; the left and top edges
    // are 10 away.
    EXPECT_EQ((entry.x - 10) * (entry.x - 10) + (entry.y - 10) * (entry.y - 10), 81);
    // ...and a line that is not ready is taken when it is the last candidate of its colour.
    IndexList lines{1};
    EXPECT_EQ(order.FindNearestObject(PointI{10, 10}, lines, m.data()), 1);

    // A quick type keeps its sewing points.
    areas[3] = Typed(Rect(5, 5, {60, 60}, 0), CImageToCanConverter::QuickRunningLine, false);
    // (2, 2) lies inside the 5 x 5 area, not on its outline, so a start moved by the search would
    // be noticed. The new area has the old one's rectangle, which keeps the map and the table
    // valid.
    areas[3]->stitchStart = {2, 2};
    IndexList quick{3};
    EXPECT_EQ(order.FindNearestObject(PointI{0, 0}, quick, m.data()), 3);
    EXPECT_EQ(areas[3]->stitchStart, (PointI{2, 2}));
}

TEST(NearestObjectSearch, ShortListSkipsCandidatesWithoutOutline)
{
    const std::vector<ColourData> colours(1);
    ImageAreaList areas{Typed(Rect(5, 5, {0, 0}), CImageToCanConverter::Fill),
                        Typed(Drawn(5, 5, [](int, int) { return false; }, {6, 0}), CImageToCanConverter::Fill),
                        Typed(Rect(5, 5, {30, 0}), CImageToCanConverter::Fill)};
    COrderStitchObjects order(areas, colours);
    const int candidates[2] = {1, 2};
    PointI lastEnd, nextStart;
    // Area 1 has a rectangle near area 0 but no pixels, so it offers no outline point. It must be
    // passed over in favour of area 2, although that one is further off.
    int chosen = -1;
    order.FindNearestObjectInShortList(0, candidates, 2, lastEnd, chosen, nextStart);
    EXPECT_EQ(chosen, 2);
    EXPECT_EQ(nextStart.x, 30);
    EXPECT_GE(lastEnd.x, 0);
    EXPECT_LE(lastEnd.x, 4);
}

namespace {

ColourData Thread(uint32_t colour)
{
    ColourData c;
    c.colours[0] = colour;
    return c;
}

// Sets up a real fill creator from a border trace, unlike Typed. Steps that read or change fill
// settings, such as the angle checked below, need one.
std::shared_ptr<CImageArea> Fill(std::shared_ptr<CImageArea> area, const std::vector<ColourData>& colours)
{
    ImageToStitches_DTS::SetForFillStitches(*area, CITCParameters(), colours, CImageToStitches::RunBorderTrace(*area));
    return area;
}

std::shared_ptr<CImageArea> Running(std::shared_ptr<CImageArea> area)
{
    ImageToStitches_DTS::SetForRunStitches(*area, CITCParameters(), false);
    return area;
}

// Plain addresses identify the areas after the list has been reordered. They own nothing, so the
// list must keep the areas alive.
std::vector<CImageArea*> Raw(const ImageAreaList& list)
{
    std::vector<CImageArea*> raw;
    for (const auto& a : list)
        raw.push_back(a.get());
    return raw;
}

} // namespace

TEST(AreaJoining, RunningLineInsideAFillIsMergedIntoIt)
{
    const std::vector<ColourData> colours{Thread(0x000000), Thread(0xFFFFFF)};
    ImageAreaList areas{Running(Rect(20, 1, {5, 15}, 0)),
                        Fill(Drawn(30, 30, [](int x, int y) { return !(y == 15 && x >= 5 && x < 25); }, {}, 1),
                             colours)};
    COrderStitchObjects order(areas, colours);
    auto m = Matrix(order);
    // The result is false although the fill has changed: the 20 pixels of the line are added to
    // its 880, but no area leaves the list.
    EXPECT_FALSE(order.JoinAreasAroundRunningObject(m.data()));
    ASSERT_EQ(areas.size(), 2u);
    EXPECT_EQ(areas[1]->pixelCount, 900u);
    EXPECT_TRUE(areas[1]->bitmap->GetPixel(10, 15));
    EXPECT_EQ(static_cast<SC::CFillCreator&>(*areas[1]->creator).fillAngle, (765 * 15) >> 5);
}

TEST(AreaJoining, PiecesAcrossARunningLineBecomeOneArea)
{
    const std::vector<ColourData> colours{Thread(0x0000FF), Thread(0x000000)};
    ImageAreaList areas{Fill(Rect(10, 20, {0, 0}, 0), colours), Fill(Rect(10, 20, {11, 0}, 0), colours),
                        Running(Rect(1, 20, {10, 0}, 1))};
    const CImageArea* left = areas[0].get();
    COrderStitchObjects order(areas, colours);
    order.mmPerPixelX = order.mmPerPixelY = 0.5;
    auto m = Matrix(order);
    // True here means that areas were joined and the list became shorter, so indexes taken before
    // the call may no longer fit.
    EXPECT_TRUE(order.JoinAreasAroundRunningObject(m.data()));
    ASSERT_EQ(areas.size(), 2u);
    // The joined shape is kept in the first fill's object; the second fill is the one removed.
    EXPECT_EQ(areas[0].get(), left);
    EXPECT_EQ(areas[0]->bitmap->GetSize(), (SizeI{21, 20}));
    // 200 pixels from each fill and the 20 that lie under the line. The line itself stays in the
    // list and is sewn over the joined area.
    EXPECT_EQ(areas[0]->pixelCount, 420u);
    EXPECT_EQ(areas[1]->creator->GetType(), CImageToCanConverter::Running);
}

TEST(AreaJoining, FailedCombinationKeepsTheMap)
{
    const std::vector<ColourData> colours(2);
    ImageAreaList areas{Typed(Rect(10, 20, {0, 0}, 0), CImageToCanConverter::Satin),
                        Typed(Rect(10, 20, {11, 0}, 0), CImageToCanConverter::Fill),
                        Typed(Rect(1, 20, {10, 0}, 1), CImageToCanConverter::Running)};
    COrderStitchObjects order(areas, colours);
    // Called only to build the map; the table it returns is not needed here.
    Matrix(order);
    // A copy, so that any pixel left altered by a failed attempt shows in the comparison.
    const auto map = order.areaMap;
    IndexList touching{1};
    // The column x 10 closes the gap between the two areas, which end at x 9 and start at x 11.
    CArray_MFC<PointI> points;
    for (int y = 0; y < 20; ++y)
        points.Add({10, y});
    // One region, but the area is no fill; then a fill whose pieces do not meet.
    EXPECT_FALSE(order.CombineShapes(0, touching, points));
    EXPECT_EQ(order.areaMap, map);
    IndexList satin{0};
    // Without the column the pieces stay apart, so the fill cannot become one region and must keep
    // its size.
    EXPECT_FALSE(order.CombineShapes(1, satin, CArray_MFC<PointI>()));
    EXPECT_EQ(order.areaMap, map);
    EXPECT_EQ(areas[1]->bitmap->GetSize(), (SizeI{10, 20}));
}

TEST(AreaJoining, SmallSpecksArePaintedIntoTheirFill)
{
    const std::vector<ColourData> colours(2);
    // The speck covers the same place, from (5, 5), in each case. An offset of zero stores it in a
    // bitmap as large as the fill; otherwise it has a bitmap of just its own size, placed at (5,
    // 5).
    struct Case {
        PointI speckOffset;
        int speckSide;
        bool painted;
    };
    for (const Case& c : {Case{{0, 0}, 2, true}, Case{{5, 5}, 2, false}, Case{{0, 0}, 3, false}}) {
        const PointI at{5, 5};
        const auto inSpeck = [&](int x, int y) {
            return x >= at.x && y >= at.y && x < at.x + c.speckSide && y < at.y + c.speckSide;
        };
        ImageAreaList areas{Fill(Drawn(20, 20, [&](int x, int y) { return !inSpeck(x, y); }, {}, 0), colours),
                            c.speckOffset.x == 0
                                ? Typed(Drawn(20, 20, inSpeck, {}, 1), CImageToCanConverter::Fill)
                                : Typed(Rect(c.speckSide, c.speckSide, at, 1), CImageToCanConverter::Fill)};
        COrderStitchObjects order(areas, colours);
        auto m = Matrix(order);
        order.FillSmallHolesInFillObjects(COrderStitchObjects::kSmallHole, m.data());
        // A speck of 2 x 2 pixels is within the limit, one of 3 x 3 is not. The speck's own area
        // stays in the list even when the fill has been painted beneath it.
        EXPECT_EQ(areas[0]->bitmap->GetPixel(5, 5), c.painted) << c.speckSide;
        EXPECT_EQ(areas.size(), 2u);
    }
}

TEST(AreaJoining, LongRunTestCountsConsecutiveRows)
{
    const auto test = [](int w, int h, auto set, double limit) {
        std::vector<uint8_t> bytes(size_t(w) * h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                bytes[size_t(y) * w + x] = set(x, y);
        std::vector<bool> unused;
        // The test takes a plain bool array. A std::vector<bool> packs its values into bits and
        // cannot hand out such a pointer.
        std::unique_ptr<bool[]> bits(new bool[bytes.size()]);
        for (size_t i = 0; i < bytes.size(); ++i)
            bits[i] = bytes[i] != 0;
        return COrderStitchObjects::FastTestFillType(bits.get(), {w, h}, limit);
    };
    const auto all = [](int, int) { return true; };
    EXPECT_TRUE(test(6, 8, all, 5.0));   // 8 rows: 7 extensions > 6
    EXPECT_FALSE(test(6, 7, all, 5.0));  // 6 extensions
    EXPECT_FALSE(test(5, 20, all, 5.0)); // no run longer than 5
    // Ten rows have a run of 6, but each is followed by an empty row, so none continues the one
    // before.
    EXPECT_FALSE(test(6, 20, [](int, int y) { return y % 2 == 0; }, 5.0));
}

TEST(SewingOrder, LayersSetAsideAndFrame)
{
    const std::vector<ColourData> colours(4);
    // Set-aside areas come first, last first.
    ImageAreaList quiet{Rect(2, 2, {0, 0}), Rect(2, 2, {5, 0}), Rect(2, 2, {10, 0})};
    for (auto& a : quiet)
        a->flags = CImageArea::kNoStitches;
    const auto before = Raw(quiet);
    COrderStitchObjects(quiet, colours).OrderStitchObjects();
    EXPECT_EQ(Raw(quiet), (std::vector<CImageArea*>{before[2], before[1], before[0]}));

    // Colour 0 fills only, colour 1 a fill and a line (mixed), colour 2 lines and borders.
    ImageAreaList areas{Typed(Rect(4, 4, {0, 0}, 1), CImageToCanConverter::Fill),
                        Typed(Rect(4, 4, {10, 0}, 0), CImageToCanConverter::Fill),
                        Typed(Rect(4, 1, {20, 0}, 1), CImageToCanConverter::Running),
                        Typed(Rect(4, 1, {30, 0}, 2), CImageToCanConverter::Running),
                        Typed(Rect(4, 1, {40, 0}, 2), CImageToCanConverter::Border)};
    COrderStitchObjects layered(areas, colours);
    // The areas are sorted after the object was built, which works because it refers to this list.
    // The layer indexes are positions in the sorted list.
    COrderStitchObjects::SortImageAreasByColour(areas);
    IndexList l0, l1, l2;
    layered.SeparateObjectsIntoLayers(l0, l1, l2);
    EXPECT_EQ(l0.GetSize(), 1);
    // A colour goes into a layer as a whole. The fill of colour 1 therefore shares a layer with
    // its line instead of joining the fill of colour 0.
    EXPECT_EQ(l1.GetSize(), 2);
    EXPECT_EQ(l2.GetSize(), 2);
    EXPECT_EQ((*layered.areas)[size_t(l0[0])]->colourIndex, 0u);

    // A band-like frame as wide and high as the stitchable rectangle is sewn last.
    ImageAreaList framed{Typed(Ring(40, 30, 3, {0, 0}), CImageToCanConverter::Border),
                         Typed(Rect(10, 10, {10, 10}, 1), CImageToCanConverter::Fill),
                         Typed(Rect(5, 5, {30, 5}, 2), CImageToCanConverter::Fill)};
    framed[0]->flags = CImageArea::kBandLike;
    const CImageArea* frame = framed[0].get();
    Recorder progress;
    COrderStitchObjects sewing(framed, colours);
    sewing.progress = &progress;
    sewing.OrderStitchObjects();
    ASSERT_EQ(framed.size(), 3u);
    EXPECT_EQ(framed.back().get(), frame);
    EXPECT_EQ(progress.seen.back(), 100);
    EXPECT_NE(framed[0]->linkStitchType, 0);
    // The last area has nothing after it, so it gets no link; the areas before it store the link
    // to their successor.
    EXPECT_EQ(framed[2]->linkStitchType, 0);
}

TEST(SewingOrder, QuickBorderOrderAndSingleArea)
{
    const std::vector<ColourData> colours(2);
    ImageAreaList one{Typed(Rect(5, 5, {0, 0}), CImageToCanConverter::Fill)};
    one[0]->linkStitchType = 7;
    COrderStitchObjects(one, colours).OrderStitchObjects();
    // A single area needs no order and no link, so the marker 7 must come through unchanged.
    EXPECT_EQ(one[0]->linkStitchType, 7);

    ImageAreaList quick{Typed(Rect(5, 5, {100, 100}, 1), CImageToCanConverter::QuickSatinLine, false),
                        Typed(Rect(5, 5, {48, 48}, 1), CImageToCanConverter::QuickSatinLine, false),
                        Typed(Rect(5, 5, {0, 0}, 1), CImageToCanConverter::QuickSatinLine, false)};
    // (1, 1) is inside each area and not on its outline, so a start moved by the search would be
    // seen.
    for (auto& a : quick)
        a->stitchStart = a->stitchEnd = {1, 1};
    const auto before = Raw(quick);
    COrderStitchObjects(quick, colours).OrderQuickBorderObjects();
    // From the centre: the area under it first; the quick areas keep their points.
    EXPECT_EQ(quick[0].get(), before[1]);
    for (const auto& a : quick)
        EXPECT_EQ(a->stitchStart, (PointI{1, 1}));
}

TEST(NearestObjectSearch, NeighbourListsGiveTheSameOrderAsTheMatrixScan)
{
    const std::vector<ColourData> colours(3);
    // The fixed seed gives the same areas in every run, so a failing round can be repeated.
    std::mt19937 random(21);
    const CImageToCanConverter::ObjectType types[] = {CImageToCanConverter::Running, CImageToCanConverter::Border,
                                                      CImageToCanConverter::Fill, CImageToCanConverter::Satin};
    for (int round = 0; round < 20; ++round) {
        ImageAreaList areas;
        // Forty areas of 3 x 3 on a grid of 8 x 8 places: many touch and some lie exactly on top
        // of each other, which gives the areas many connections.
        for (int i = 0; i < 40; ++i) {
            auto area = Typed(Rect(3, 3, {int(random() % 8) * 3, int(random() % 8) * 3}, uint32_t(random() % 3)),
                              types[random() % 4]);
            if (random() % 5 == 0)
                area->flags = CImageArea::kBandLike;
            areas.push_back(area);
        }
        COrderStitchObjects order(areas, colours);
        const auto m = Matrix(order);
        IndexList all;
        for (int i = 0; i < 40; ++i)
            if (random() % 4 != 0)
                all.Add(i);
        IndexList plain = all, indexed = all;
        order.MoveShapeOfSameColourToFront(plain, round % 3, m.data());
        // Equal copies of the list are reordered before and after this call. The plain one has to
        // come first, or both would use the index and the comparison would prove nothing.
        order.IndexConnections(m.data());
        order.MoveShapeOfSameColourToFront(indexed, round % 3, m.data());
        EXPECT_EQ(std::vector<int>(plain.begin(), plain.end()), std::vector<int>(indexed.begin(), indexed.end()));
    }
}

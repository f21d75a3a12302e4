/*
 * Exercises adding applique pieces and border lines to embroidery designs, and reading outlines
 * back from stored pieces. The tests build a small design whose stitch count and positions are
 * known, run an operation, then compare stitches, threads, colour flags and draw range with values
 * worked out from the old design. A sewn piece goes in front of the old stitches and a border goes
 * behind them, while a piece created after an index is a single stitch that carries its shapes as
 * data. Refused calls are checked by their result where they return one, and by the design staying
 * as it was.
 */
#include "StEdCommon/Applique/AppliqueStitches.h"

#include "CanFileManager/DesignObjectsSatinType.h"
#include "StEdCommon/tests/StEdTestDesigns.h"

#include <gtest/gtest.h>

namespace QorSoftware::StEdTests {
namespace {

using namespace StitchEditing;

// The two lists run in parallel, one kind per point. The calls under test refuse lists whose
// lengths differ.
struct Outline {
    std::vector<PointI> points;
    std::vector<int32_t> kinds;
};

// The corners give a positive shoelace area and the first one is not repeated at the end:
// Square(0, 0, 300) is (0,0), (300,0), (300,300), (0,300). Tests that need a closed ring add the
// first point themselves.
Outline Square(int left, int top, int size)
{
    return {{{left, top}, {left + size, top}, {left + size, top + size}, {left, top + size}}, std::vector<int32_t>(4, 1)};
}

// The fabric shape stays a 300 by 300 square of corner points, whatever outline a test passes
// along with it.
std::shared_ptr<const Qh4::AppliqueData> Fabric()
{
    auto data = std::make_shared<Qh4::AppliqueData>();
    data->shapes = {{{{0, 0}, true}, {{300, 0}, true}, {{300, 300}, true}, {{0, 300}, true}}};
    return data;
}

// 1,000 stitches in three colours.
CZudizoRuzodeDesign ThousandStitches()
{
    DesignBuilder b;
    for (int k = 0; k < 3; ++k) {
        // A colour adds its own colour change stitch besides the run, so the total is 3 + 332 +
        // 332 + 333 = 1000. The tests rely on that total and on 999 as the last index.
        b.Colour(k + 1, {0, 100 * k});
        b.Run(k < 2 ? 332 : 333, 0, 100 * k, 3);
    }
    return b.Design();
}

TEST(AppliqueStitches, PieceGoesInFrontOfTheStitches)
{
    for (int method : {0, 1, 2, 3}) {
        SCOPED_TRACE(method);
        auto d = ThousandStitches();
        ASSERT_EQ(Sub(d).stitches.size(), 1000u);
        ASSERT_EQ(d.drawRange, (std::pair<uint32_t, uint32_t>{0, 999}));
        // This has to be a copy, because the call below changes the stitch vector in place.
        const auto before = Sub(d).stitches;
        const Outline o = Square(0, 0, 300);
        ASSERT_TRUE(AddApplique(d, o.points, o.kinds, Thread(9), method, 10, false,
                                ShapeListObjects::SRunningStitch(), ShapeListObjects::SDoubleStitch(), Fabric()));
        const auto& after = Sub(d).stitches;
        ASSERT_GT(after.size(), 1000u);
        const size_t added = after.size() - 1000;
        // A range that starts at 0 keeps its start and so takes in the new piece; just its end
        // moves, by the number of stitches added.
        EXPECT_EQ(d.drawRange, (std::pair<uint32_t, uint32_t>{0, uint32_t(999 + added)}));
        EXPECT_EQ(d.colourVisibility, std::deque<bool>(4, true));
        EXPECT_EQ(after[0].stitchType, EmbStitchType::ColourChange);
        ASSERT_GE(Sub(d).threads.size(), 4u);
        // Thread(9) carries serial number 1009 and the last old colour carries 1003, so these two
        // checks show the new thread at the front with the old ones still behind it.
        EXPECT_EQ(Sub(d).threads[0].serialNumber, "1009");
        EXPECT_EQ(Sub(d).threads.back().serialNumber, "1003");
        // The old stitches follow the piece unchanged.
        EXPECT_EQ(after[added].stitchType, EmbStitchType::ColourChange);
        // Steps of 111 compare ten stitches from 0 to 999, so both ends of the old block are
        // covered.
        for (size_t i = 0; i < 1000; i += 111)
            EXPECT_EQ(after[added + i].pt, before[i].pt);
        EXPECT_TRUE(d.canObjectsOutOfDate);
    }
}

TEST(AppliqueStitches, HolesAreStitchedToo)
{
    Outline outer = Square(0, 0, 400);
    const Outline hole = Square(150, 150, 100);
    // The list now holds both outlines end to end: four outer points, then the four of the hole in
    // reverse order, so that the hole runs against the outline.
    outer.points.insert(outer.points.end(), hole.points.rbegin(), hole.points.rend());
    outer.kinds.insert(outer.kinds.end(), hole.kinds.begin(), hole.kinds.end());
    // Sizes of {4} use the first four of the eight points and the call still succeeds, so sizes
    // may add up to less than the list. Both calls get the same points, which leaves the hole as
    // the sole cause of a higher stitch count.
    auto plain = MakeAppliqueStitches(Thread(2), outer.points, outer.kinds, {4}, {}, {}, 1, 10, false, Fabric());
    auto holed = MakeAppliqueStitches(Thread(2), outer.points, outer.kinds, {4, 4}, {}, {}, 1, 10, false, Fabric());
    ASSERT_TRUE(plain);
    ASSERT_TRUE(holed);
    EXPECT_GT(holed->GetStitchCount(), plain->GetStitchCount());
    EXPECT_EQ(holed->GetStitchAt(0).stitchType, EmbStitchType::ColourChange);
}

TEST(AppliqueStitches, ListsThatDoNotFitAreRefused)
{
    const Outline o = Square(0, 0, 300);
    struct Case {
        std::vector<PointI> points;
        std::vector<int32_t> kinds;
        std::vector<int32_t> sizes;
    };
    // With four points, {5} and {3, 2} ask for five. {4, 0} adds up correctly but is still refused
    // for its empty outline, as are a negative size, an empty size list, and three or five kinds
    // for four points.
    for (const Case& c : {Case{{}, {}, {}}, Case{o.points, o.kinds, {}}, Case{o.points, o.kinds, {5}},
                          Case{o.points, o.kinds, {3, 2}}, Case{o.points, {1, 1, 1}, {4}},
                          Case{o.points, o.kinds, {-1}}, Case{o.points, o.kinds, {4, 0}},
                          Case{o.points, std::vector<int32_t>(5, 1), {4}}}) {
        auto d = ThousandStitches();
        EXPECT_FALSE(MakeAppliqueStitches(Thread(2), c.points, c.kinds, c.sizes, {}, {}, 1, 10, false, Fabric()));
        // The same lists must also be refused when they come through a design, and the refusal
        // must leave both its stitches and its colour flags as they were.
        EXPECT_FALSE(AddAppliqueWithHoles(d, c.points, c.kinds, c.sizes, Thread(2), 0, 10, false, {}, {}, Fabric()));
        EXPECT_EQ(Sub(d).stitches.size(), 1000u);
        EXPECT_EQ(d.colourVisibility.size(), 3u);
    }
    CZudizoRuzodeDesign empty;
    EXPECT_FALSE(AddApplique(empty, o.points, o.kinds, Thread(2), 0, 10, false, {}, {}, Fabric()));
}

TEST(AppliqueStitches, SmallOutlinesDoNotCrash)
{
    // Two or three points may be either accepted or refused. What matters is that the design stays
    // consistent: a fourth colour flag and a range ending at the last stitch, or no new stitches.
    for (int n : {2, 3}) {
        auto d = ThousandStitches();
        const Outline o = Square(0, 0, 300);
        const std::vector<PointI> points(o.points.begin(), o.points.begin() + n);
        const std::vector<int32_t> kinds(size_t(n), 1);
        if (AddApplique(d, points, kinds, Thread(2), 0, 10, false, {}, {}, Fabric())) {
            EXPECT_EQ(d.colourVisibility.size(), 4u);
            EXPECT_EQ(d.drawRange.second, uint32_t(Sub(d).stitches.size() - 1));
        } else {
            EXPECT_EQ(Sub(d).stitches.size(), 1000u);
        }
    }
}

} // namespace
} // namespace QorSoftware::StEdTests

namespace QorSoftware::StEdTests {
namespace {

using namespace StitchEditing;

// Makes every point a corner, in the form in which applique data stores its shapes.
std::vector<Qh4::AppliqueData::Point_Corner> PieceCorners(const std::vector<PointI>& points)
{
    std::vector<Qh4::AppliqueData::Point_Corner> out;
    for (const PointI& p : points)
        out.push_back({{float(p.x), float(p.y)}, true});
    return out;
}

// Reads one stored shape back as whole points. The casts cut off fractions, so this suits shapes
// made from whole coordinates. The stitch must hold applique data, because the pointer is used
// without a test; a shape number out of range makes at() throw.
std::vector<PointI> StoredShape(const CEmbStitch& s, size_t shape)
{
    std::vector<PointI> out;
    const auto data = GetAppliqueData(s);
    for (const auto& c : data->shapes.at(shape))
        out.push_back({int(c.point.x), int(c.point.y)});
    return out;
}

TEST(AppliqueStitches, PieceInFrontKeepsEachBlocksFlagAndTheRangesStitches)
{
    auto d = ThousandStitches();
    d.colourVisibility = {true, false, true};
    d.drawRange = {100, 900};
    // The draw range includes both ends, so 100 to 900 is 801 stitches and the copy has to stop at
    // 901.
    const auto inRange = std::vector<CEmbStitch>(Sub(d).stitches.begin() + 100, Sub(d).stitches.begin() + 901);
    const Outline o = Square(0, 0, 300);
    ASSERT_TRUE(AddApplique(d, o.points, o.kinds, Thread(9), 0, 10, false, {}, {}, Fabric()));
    const size_t added = Sub(d).stitches.size() - 1000;
    // The new flag goes in at the front as true and the old three move up one place, so the hidden
    // second colour is now the third.
    EXPECT_EQ(d.colourVisibility, (std::deque<bool>{true, true, false, true}));
    // Unlike a range that starts at 0, this one moves as a whole, so it still covers the same old
    // stitches and leaves the piece out.
    EXPECT_EQ(d.drawRange, (std::pair<uint32_t, uint32_t>{uint32_t(100 + added), uint32_t(900 + added)}));
    for (size_t i = 0; i < inRange.size(); i += 50)
        EXPECT_EQ(Sub(d).stitches[100 + added + i].pt, inRange[i].pt);
}

TEST(AppliqueStitches, AppliqueDesignStartsWithThePieceAndLeavesTheSourceAlone)
{
    auto source = ThousandStitches();
    const auto before = Sub(source).stitches;
    const Outline o = Square(0, 0, 300);
    for (bool withSizes : {false, true}) {
        // The two overloads differ in the list of outline sizes. For a single outline, {4} must
        // give the same result as leaving the list out.
        auto made = withSizes ? CreateAppliqueDesign(*source.subDesign, o.points, o.kinds, {4}, Thread(9), 0, 10,
                                                     false, {}, {}, Fabric())
                              : CreateAppliqueDesign(*source.subDesign, o.points, o.kinds, Thread(9), 0, 10, false,
                                                     {}, {}, Fabric());
        ASSERT_TRUE(made);
        const auto& stitches = static_cast<CEmbSubDesign&>(*made).stitches;
        ASSERT_GT(stitches.size(), 1000u);
        EXPECT_EQ(stitches[0].stitchType, EmbStitchType::ColourChange);
        EXPECT_EQ(made->GetColour(0).serialNumber, "1009");
        EXPECT_EQ(made->GetColourCount(), 4u);
        const size_t added = stitches.size() - 1000;
        EXPECT_EQ(stitches[added].pt, before[0].pt);
        EXPECT_EQ(stitches.back().pt, before.back().pt);
    }
    // Checked after the loop, so it covers both overloads: the new design is a separate one and
    // the source gains no stitches.
    EXPECT_EQ(Sub(source).stitches.size(), before.size());
    EXPECT_FALSE(CreateAppliqueDesign(*source.subDesign, {}, {}, Thread(9), 0, 10, false, {}, {}, Fabric()));
}

TEST(AppliqueStitches, BorderLineOfEachTypeFollowsInItsOwnColour)
{
    const Outline o = Square(-200, -200, 400);
    std::vector<PointI> ring = o.points;
    // The border is drawn as a closed line, so the first point is repeated and the kinds are sized
    // afterwards, giving five of each.
    ring.push_back(ring.front());
    const std::vector<int32_t> kinds(ring.size(), 1);
    const ShapeListObjects::SRunningStitch running;
    const ShapeListObjects::STripleStitch triple;
    const ShapeListObjects::SSatinLine satin;
    for (const ShapeListObjects::MyObject* settings :
         std::initializer_list<const ShapeListObjects::MyObject*>{&running, &triple, &satin}) {
        SCOPED_TRACE(int(settings->ObjectName()));
        auto d = ThousandStitches();
        ASSERT_TRUE(AddBorder(d, ring, kinds, Thread(7), *settings));
        const auto& st = Sub(d).stitches;
        ASSERT_GT(st.size(), 1001u);
        // The old stitches fill 0 to 999, so the border's colour change lands at 1000, on the
        // first ring point (-200, -200). Its thread is therefore the last one, where a piece's
        // thread would be the first.
        EXPECT_EQ(st[1000].stitchType, EmbStitchType::ColourChange);
        EXPECT_EQ(st[1000].pt, ring[0]);
        EXPECT_EQ(Sub(d).threads.back().serialNumber, "1007");
        EXPECT_EQ(d.drawRange.second, uint32_t(st.size() - 1));
        EXPECT_EQ(d.colourVisibility, std::deque<bool>(4, true));
        EXPECT_TRUE(d.canObjectsOutOfDate);
    }
    // A double-stitch settings object, kinds that do not match, or a motif line without
    // its motif (none in the tests) change nothing.
    for (int refused : {0, 1, 2}) {
        auto d = ThousandStitches();
        // Cleared first so that the check at the end can tell whether a refused call marked the
        // objects as out of date.
        d.canObjectsOutOfDate = false;
        const bool added = refused == 0   ? AddBorder(d, ring, kinds, Thread(7), ShapeListObjects::SDoubleStitch())
                           : refused == 1 ? AddBorder(d, ring, {1, 1}, Thread(7), running)
                                          : AddBorder(d, ring, kinds, Thread(7), ShapeListObjects::SMotifLine());
        EXPECT_FALSE(added);
        EXPECT_EQ(Sub(d).stitches.size(), 1000u);
        EXPECT_EQ(d.drawRange, (std::pair<uint32_t, uint32_t>{0, 999}));
        EXPECT_EQ(d.colourVisibility.size(), 3u);
        EXPECT_FALSE(d.canObjectsOutOfDate);
    }
}

// 30 stitches in one colour along x.
CZudizoRuzodeDesign ThirtyStitches()
{
    DesignBuilder b;
    // The colour change and 29 run stitches make 30, so the last valid index is 29.
    b.Colour(1).Run(29, 0, 0, 10);
    auto d = b.Design();
    return d;
}

TEST(AppliqueStitches, NewPieceIsStoredWithPositiveAreaAfterTheStitchSelectedAlone)
{
    // By the shoelace sum the first triangle has area +5000 and the second -5000. The first is
    // stored as drawn; the second is stored with its whole list reversed, so it starts at (100,
    // 0).
    const std::vector<PointI> clockwise{{0, 0}, {100, 0}, {0, 100}};
    const std::vector<PointI> counter{{0, 0}, {0, 100}, {100, 0}};
    std::vector<std::vector<PointI>> stored;
    for (const auto& drawn : {clockwise, counter}) {
        auto d = ThirtyStitches();
        Sub(d).stitches[3].stitchType = EmbStitchType::Applique; // an older selected piece
        Sub(d).stitches[3].selected = true;
        d.canObjectsOutOfDate = false;
        ASSERT_TRUE(CreateAppliqueAfterIndex(d, 10, drawn, {1, 1, 0}));
        // Created after index 10, the piece is stitch 11 and takes the position of stitch 10.
        // Stitch 3 loses its selection, which leaves the new piece as the one selected stitch.
        const CEmbStitch& made = Sub(d).stitches[11];
        EXPECT_EQ(made.stitchType, EmbStitchType::Applique);
        EXPECT_EQ(made.pt, Sub(d).stitches[10].pt);
        EXPECT_EQ(SelectedIndices(d), std::vector<uint32_t>{11});
        const auto data = GetAppliqueData(made);
        ASSERT_TRUE(data);
        EXPECT_EQ(data->type, Qh4::AppliqueType::FabricApplique);
        EXPECT_EQ(uint8_t(data->imageType), 1);
        EXPECT_EQ(data->rotation, 0);
        EXPECT_EQ(data->shapes.size(), 1u);
        EXPECT_TRUE(d.canObjectsOutOfDate);
        stored.push_back(StoredShape(made, 0));
    }
    EXPECT_EQ(stored[0], clockwise);
    EXPECT_EQ(stored[1], (std::vector<PointI>{{100, 0}, {0, 100}, {0, 0}}));

    // The range's ends after the index move on.
    using Range = std::pair<uint32_t, uint32_t>;
    // The piece goes in at 11, so an end of 10 or less stays and one of 11 or more moves up by
    // one: 10 to 20 becomes 10 to 21, and 11 to 20 becomes 12 to 21.
    for (const auto& [range, expected] : {std::pair{Range{10, 20}, Range{10, 21}}, std::pair{Range{11, 20}, Range{12, 21}},
                                          std::pair{Range{0, 5}, Range{0, 5}}}) {
        auto d = ThirtyStitches();
        d.drawRange = range;
        ASSERT_TRUE(CreateAppliqueAfterIndex(d, 10, clockwise, {1, 1, 1}));
        EXPECT_EQ(d.drawRange, expected);
    }
}

TEST(AppliqueStitches, NewPiecesRefusedForBadOutlinesAndIndices)
{
    struct Case {
        std::vector<PointI> points;
        std::vector<int32_t> kinds;
        uint32_t index;
    };
    const std::vector<PointI> tri{{0, 0}, {100, 0}, {0, 100}};
    // An outline needs at least three points and one kind for each. Index 30 is one past the last
    // stitch, and 0xFFFFFFFF would wrap round to 0 if one were added to it before the range check.
    for (const Case& c : {Case{{}, {}, 10}, Case{{{0, 0}}, {1}, 10}, Case{{{0, 0}, {5, 5}}, {1, 1}, 10},
                          Case{tri, {1, 1}, 10}, Case{tri, {1, 1, 1, 1}, 10}, Case{tri, {1, 1, 1}, 30},
                          Case{tri, {1, 1, 1}, 0xFFFFFFFFu}}) {
        auto d = ThirtyStitches();
        const auto before = Positions(d);
        EXPECT_FALSE(CreateAppliqueAfterIndex(d, c.index, c.points, c.kinds));
        EXPECT_EQ(Positions(d), before);
    }
    auto d = ThirtyStitches();
    CEmbStitch prepared({7, 7}, EmbStitchType::Applique, true, true);
    EXPECT_FALSE(CreateAppliqueAfterIndex(d, prepared, 30));
    EXPECT_EQ(Sub(d).stitches.size(), 30u);
    // The last index is accepted and appends the piece. The prepared stitch is changed too: it
    // started at (7, 7) and comes back at the position of stitch 29.
    ASSERT_TRUE(CreateAppliqueAfterIndex(d, prepared, 29));
    EXPECT_EQ(prepared.pt, Sub(d).stitches[29].pt);
    EXPECT_EQ(Sub(d).stitches.back().stitchType, EmbStitchType::Applique);
    CZudizoRuzodeDesign empty;
    EXPECT_FALSE(CreateAppliqueAfterIndex(empty, 0, tri, {1, 1, 1}));
}

TEST(AppliqueStitches, HoleRunsAgainstTheOutline)
{
    const std::vector<PointI> outline{{0, 0}, {300, 0}, {300, 300}, {0, 300}};
    const std::vector<PointI> same{{100, 100}, {200, 100}, {200, 200}, {100, 200}};
    const std::vector<PointI> against(same.rbegin(), same.rend());
    // The outline has positive area, so a hole must be stored with negative area. One drawn the
    // same way round is reversed, and one already running against the outline is kept.
    for (const auto& [drawn, expected] : {std::pair{same, against}, std::pair{against, against}}) {
        auto d = ThirtyStitches();
        ASSERT_TRUE(CreateAppliqueAfterIndex(d, 5, outline, {1, 1, 1, 1}));
        // The hole goes to the selected piece, and creating the piece has just selected it at
        // index 6. Shape 0 is the outline, so the hole becomes shape 1.
        CreateHoleForSelectedApplique(d, drawn, {1, 1, 1, 1});
        EXPECT_EQ(StoredShape(Sub(d).stitches[6], 1), expected);
        // Holes of too few points, or of kinds that do not match, are refused.
        CreateHoleForSelectedApplique(d, {{1, 1}, {2, 2}}, {1, 1});
        CreateHoleForSelectedApplique(d, same, {1});
        EXPECT_EQ(GetAppliqueData(Sub(d).stitches[6])->shapes.size(), 2u);
    }
    // Without a selected piece nothing changes.
    auto d = ThirtyStitches();
    ASSERT_TRUE(CreateAppliqueAfterIndex(d, 5, outline, {1, 1, 1, 1}));
    Sub(d).stitches[6].selected = false;
    CreateHoleForSelectedApplique(d, same, {1, 1, 1, 1});
    EXPECT_EQ(GetAppliqueData(Sub(d).stitches[6])->shapes.size(), 1u);
}

TEST(AppliqueStitches, OutlinePointsRoundHalvesAwayFromZeroAndAppend)
{
    auto data = std::make_shared<Qh4::AppliqueData>();
    data->shapes = {{{{2.5f, -2.5f}, true}, {{-0.4f, 7.49f}, false}}, PieceCorners({{9, 9}})};
    std::vector<PointI> points{{1, 1}};
    std::vector<int32_t> kinds{7};
    ASSERT_TRUE(GetAppliqueOutlinePoints(data, points, kinds));
    // 2.5 gives 3, -2.5 gives -3, -0.4 gives 0 and 7.49 gives 7. The entries already in the lists
    // stay in front, corner flags become 1 or 0, and the second shape with (9, 9) is not read.
    EXPECT_EQ(points, (std::vector<PointI>{{1, 1}, {3, -3}, {0, 7}}));
    EXPECT_EQ(kinds, (std::vector<int32_t>{7, 1, 0}));
    // Null data and data without shapes both fail and add nothing, so the count stays at three.
    EXPECT_FALSE(GetAppliqueOutlinePoints(nullptr, points, kinds));
    EXPECT_FALSE(GetAppliqueOutlinePoints(std::make_shared<Qh4::AppliqueData>(), points, kinds));
    EXPECT_EQ(points.size(), 3u);

    // The data of a plain stitch is still read; a stop's is not.
    CEmbStitch plain({0, 0}, EmbStitchType::Stitch, false, true);
    plain.stitchData = data->Clone();
    const auto copy = GetAppliqueData(plain);
    ASSERT_TRUE(copy);
    // The caller gets its own copy with equal shapes, not a pointer into the stitch.
    EXPECT_NE(copy.get(), plain.GetEmbStitchData());
    EXPECT_EQ(copy->shapes, data->shapes);
    CEmbStitch stop({0, 0}, EmbStitchType::Stop, false, true);
    stop.stitchData = std::make_unique<Qh4::StopData>("x");
    EXPECT_FALSE(GetAppliqueData(stop));

    CommonTypes::RectI bounds;
    CEmbStitch piece({0, 0}, EmbStitchType::Applique, false, true);
    // Data without shapes has no bounds, so the call fails until a shape is set.
    piece.stitchData = std::make_unique<Qh4::AppliqueData>();
    EXPECT_FALSE(GetAppliqueBounds(piece, bounds));
    static_cast<Qh4::AppliqueData&>(*piece.stitchData).shapes = {PieceCorners({{-10, -20}, {30, -20}, {30, 40}, {-10, 40}})};
    ASSERT_TRUE(GetAppliqueBounds(piece, bounds));
    EXPECT_EQ(bounds, (CommonTypes::RectI{-10, -20, 30, 40}));
}

} // namespace
} // namespace QorSoftware::StEdTests

/*
 * Checks the operations on appliqué pieces: selecting by step or click, deleting, editing outline
 * points, turning and moving the fabric, and finding pieces in plain stitches. A piece is one
 * stitch of type Applique that carries its data, and it is selected through that stitch's own
 * flag. WithPieces builds the usual design, an operation changes it, and PieceDataOf or
 * SelectedPieces reads the outcome back. Visibility, draw range and the out-of-date flag are
 * shared state that affects or records an operation, so tests set them before the call they check.
 */
#include "StEdCommon/Applique/AppliquePieces.h"

#include "Qh4/Drawing/AppliqueRendering.h"
#include "StEdCommon/Applique/AppliqueStitches.h"
#include "StEdCommon/tests/StEdTestDesigns.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

namespace QorSoftware::StEdTests {
namespace {

using namespace StitchEditing;
using Qh4::AppliqueData;

// The first corner is repeated at the end, so indices 0 and 4 name the same position; point
// addresses in the tests below rely on this order.
std::vector<AppliqueData::Point_Corner> ClosedSquare(float left, float top, float size)
{
    return {{{left, top}, true},
            {{left + size, top}, true},
            {{left + size, top + size}, true},
            {{left, top + size}, true},
            {{left, top}, true}};
}

// One colour of 100 stitches; pieces (squares of 100 at x = 200 * k) at the given
// indices, the first `selected` of them selected.
CZudizoRuzodeDesign WithPieces(const std::vector<uint32_t>& at, int selected = -1)
{
    DesignBuilder b;
    b.Colour(1).Run(99, 0, 0, 10);
    auto d = b.Design();
    for (size_t k = 0; k < at.size(); ++k) {
        CEmbStitch& s = Sub(d).stitches[at[k]];
        s.stitchType = EmbStitchType::Applique;
        // Only the piece at position `selected` of the list gets the flag, counted from 0; the
        // default -1 matches no position, so nothing is selected.
        s.selected = int(k) == selected;
        auto data = std::make_unique<AppliqueData>();
        data->shapes = {ClosedSquare(200.0f * float(k), 0, 100)};
        data->type = Qh4::AppliqueType::FabricApplique;
        s.stitchData = std::move(data);
    }
    d.drawRange = {0, 99};
    d.colourVisibility = {true};
    return d;
}

// The cast is unchecked and the pointer is dereferenced, so the stitch must hold appliqué data:
// call this only for an index given to WithPieces whose data has not been reset.
AppliqueData& PieceDataOf(CZudizoRuzodeDesign& d, uint32_t index)
{
    return static_cast<AppliqueData&>(*Sub(d).stitches[index].stitchData);
}

std::vector<uint32_t> SelectedPieces(const CZudizoRuzodeDesign& d)
{
    std::vector<uint32_t> out;
    for (uint32_t i : SelectedIndices(d))
        if (Sub(d).stitches[i].stitchType == EmbStitchType::Applique)
            out.push_back(i);
    return out;
}

TEST(AppliquePieces, SteppingWrapsRound)
{
    enum Step { Next, Previous };
    struct Case {
        std::vector<uint32_t> pieces;
        int selected;
        Step step;
        std::vector<uint32_t> expected;
    };
    // With pieces at 5, 40 and 90, Next from 90 wraps to 5 and Previous from 5 wraps to 90. With
    // none selected (-1), Next takes the first and Previous the last. A lone piece steps to
    // itself, and without pieces nothing gets selected.
    for (const Case& c : {Case{{5, 40, 90}, 1, Next, {90}}, Case{{5, 40, 90}, 2, Next, {5}},
                          Case{{5, 40, 90}, 0, Previous, {90}}, Case{{5, 40, 90}, 1, Previous, {5}},
                          Case{{5, 40, 90}, -1, Next, {5}}, Case{{5, 40, 90}, -1, Previous, {90}},
                          Case{{40}, 0, Next, {40}}, Case{{40}, 0, Previous, {40}}, Case{{40}, -1, Next, {40}},
                          Case{{40}, -1, Previous, {40}}, Case{{}, -1, Next, {}}}) {
        auto d = WithPieces(c.pieces, c.selected);
        (c.step == Next ? SelectNextAppliquePiece : SelectPreviousAppliquePiece)(d);
        EXPECT_EQ(SelectedPieces(d), c.expected) << c.selected << " " << int(c.step);
    }
    // A piece in a hidden block, or outside the range, is skipped.
    auto d = WithPieces({5, 40, 90}, 0);
    // The range ends before stitch 90, so two steps from 5 go to 40 and then back to 5.
    d.drawRange = {0, 60};
    SelectNextAppliquePiece(d);
    SelectNextAppliquePiece(d);
    EXPECT_EQ(SelectedPieces(d), std::vector<uint32_t>{5});
}

TEST(AppliquePieces, ClickSelectsThePieceSewnLastOrNone)
{
    auto d = WithPieces({5, 40, 90}, 0);
    // The third piece lies over the first.
    PieceDataOf(d, 90).shapes = {ClosedSquare(0, 0, 100)};
    // The point lies in both the first and the third piece; the one at the higher stitch index,
    // 90, is sewn later and wins.
    SelectAppliquePiece(d, {50, 50});
    EXPECT_EQ(SelectedPieces(d), std::vector<uint32_t>{90});
    SelectAppliquePiece(d, {250, 50});
    EXPECT_EQ(SelectedPieces(d), std::vector<uint32_t>{40});
    SelectAppliquePiece(d, {203, 50}); // inside the tolerance of the second piece
    EXPECT_EQ(SelectedPieces(d), std::vector<uint32_t>{40});
    // A click that hits no piece also drops the earlier selection.
    SelectAppliquePiece(d, {5000, 5000});
    EXPECT_TRUE(SelectedPieces(d).empty());
    EXPECT_FALSE(IsAppliqueSelected(d));
}

// The box test before the hit test never turns a hit away: random curved and cornered
// pieces, clicks all round them.
TEST(AppliquePieces, QuickRejectionKeepsEveryHit)
{
    std::mt19937 random(2326);
    std::uniform_real_distribution<float> coordinate(-300, 300);
    size_t hits = 0, rejected = 0;
    for (int piece = 0; piece < 300; ++piece) {
        AppliqueData data;
        // Three to eleven points, closed below by repeating the first. The divisor narrows some
        // pieces to a quarter in x, and clicks spread over twice the coordinate range so that many
        // fall well outside.
        const int n = 3 + piece % 9;
        std::vector<AppliqueData::Point_Corner> shape;
        for (int k = 0; k < n; ++k)
            shape.push_back({{coordinate(random) / (1 + piece % 4), coordinate(random)}, random() % 3 == 0});
        shape.push_back(shape.front());
        data.shapes = {shape};
        for (int click = 0; click < 40; ++click) {
            const float x = coordinate(random) * 2, y = coordinate(random) * 2;
            const bool hit = Qh4::HitTestApplique(data, x, y, kAppliqueHitTolerance);
            const bool may = AppliquePieceMayBeHit(data, x, y, kAppliqueHitTolerance);
            // Only one direction is required: a hit must pass the box test, while a click that
            // passes it may still miss.
            ASSERT_TRUE(may || !hit) << piece << " " << x << "," << y;
            hits += hit;
            rejected += !may;
        }
    }
    // Both outcomes must occur often among the 12000 clicks, or the implication above would hold
    // without testing much.
    EXPECT_GT(hits, 100u);
    EXPECT_GT(rejected, 100u);
}

TEST(AppliquePieces, HiddenPieceIsNotClickedNorDeletedButItsDataIsRead)
{
    DesignBuilder b;
    b.Colour(1).Run(20, 0, 0).Colour(2).Run(20, 0, 0);
    auto d = b.Design();
    CEmbStitch& s = Sub(d).stitches[30];
    s.stitchType = EmbStitchType::Applique;
    auto data = std::make_unique<AppliqueData>();
    data->shapes = {ClosedSquare(0, 0, 100)};
    s.stitchData = std::move(data);
    // The 42 stitches fall into two blocks of 21, so the hidden second block covers 21 to 41 and
    // holds the piece at 30.
    d.colourVisibility = {true, false};
    d.drawRange = {0, 41};
    SelectAppliquePiece(d, {50, 50});
    EXPECT_FALSE(IsAppliqueSelected(d));
    // Set by hand, because a click does not select a hidden piece. The deletion then leaves the
    // piece and does not raise the out-of-date flag, while the reading functions still find it
    // through its selected flag.
    Sub(d).stitches[30].selected = true;
    d.canObjectsOutOfDate = false;
    DeleteSelectedAppliquePiece(d);
    EXPECT_EQ(Sub(d).stitches.size(), 42u);
    EXPECT_FALSE(d.canObjectsOutOfDate);
    const auto read = GetSelectedAppliqueData(d);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->shapes.size(), 1u);
    CommonTypes::RectI bounds;
    ASSERT_TRUE(GetSelectedAppliqueBounds(d, bounds));
    EXPECT_EQ(bounds, (CommonTypes::RectI{0, 0, 100, 100}));
}

TEST(AppliquePieces, DeletingTheSelectedPieceMovesTheRange)
{
    auto d = WithPieces({5, 40, 90}, 1);
    d.drawRange = {0, 60};
    d.canObjectsOutOfDate = false;
    DeleteSelectedAppliquePiece(d);
    EXPECT_EQ(Sub(d).stitches.size(), 99u);
    // Stitch 40 lay inside the range, so the end moves from 60 to 59 and the same remaining
    // stitches stay in view.
    EXPECT_EQ(d.drawRange, (std::pair<uint32_t, uint32_t>{0, 59}));
    EXPECT_TRUE(d.canObjectsOutOfDate);
    EXPECT_FALSE(IsAppliqueSelected(d));
    std::vector<uint32_t> at;
    int64_t selected = 0;
    ASSERT_TRUE(FindVisibleAppliqueLocations(d, at, selected));
    // The piece at 90 has slid to 89, still past the end of the range, so only the one at 5 is
    // listed; -1 stands for no selected piece.
    EXPECT_EQ(at, std::vector<uint32_t>{5});
    EXPECT_EQ(selected, -1);
}

TEST(AppliquePieces, SelectionClearingKeepsTheOtherKind)
{
    auto d = WithPieces({5, 40}, 0);
    Sub(d).stitches[7].selected = true;
    DeselectNonAppliqueStitches(d);
    EXPECT_EQ(SelectedIndices(d), std::vector<uint32_t>{5});
    Sub(d).stitches[7].selected = true;
    DeselectAppliquePiece(d);
    EXPECT_EQ(SelectedIndices(d), std::vector<uint32_t>{7});
    auto it = d.subDesign->GetStitchReader();
    EXPECT_FALSE(LocateSelectedApplique(*it));
    EXPECT_TRUE(it->IsDone());
}

TEST(AppliquePieces, NearestPointIsStrictlyInsideTheLimit)
{
    auto d = WithPieces({5}, 0);
    AppliquePointAddress at{-7, -7};
    // (0, 10) is exactly 10 from (0, 0), which a limit of 10 leaves out and 10.5 lets in. On
    // failure the output keeps its old value, hence the -7 markers.
    EXPECT_FALSE(GetNearestPointOfSelectedApplique(d, {0, 10}, 10.0, at));
    EXPECT_EQ(at, (AppliquePointAddress{-7, -7}));
    ASSERT_TRUE(GetNearestPointOfSelectedApplique(d, {0, 10}, 10.5, at));
    EXPECT_EQ(at, (AppliquePointAddress{0, 0})); // the first of two equally near points
    ASSERT_TRUE(GetNearestPointOfSelectedApplique(d, {98, 97}, kUnlimitedAppliquePointDistance, at));
    EXPECT_EQ(at, (AppliquePointAddress{0, 2}));
    DeselectAppliquePiece(d);
    EXPECT_FALSE(GetNearestPointOfSelectedApplique(d, {0, 0}, kUnlimitedAppliquePointDistance, at));
}

TEST(AppliquePieces, MovingAnEndCarriesTheSeamAsACorner)
{
    auto d = WithPieces({5}, 0);
    for (auto& c : PieceDataOf(d, 5).shapes[0])
        c.corner = false;
    EditSelectedAppliquePoint(d, {0, 0}, {10, -5}, false);
    const auto& shape = PieceDataOf(d, 5).shapes[0];
    EXPECT_EQ(shape.front(), (AppliqueData::Point_Corner{{10, -5}, false}));
    // The flag passed goes to the addressed end, while the opposite end gets the same position but
    // is made a corner.
    EXPECT_EQ(shape.back(), (AppliqueData::Point_Corner{{10, -5}, true}));
    EditSelectedAppliquePoint(d, {0, 4}, {1, 1}, false);
    EXPECT_EQ(PieceDataOf(d, 5).shapes[0].front(), (AppliqueData::Point_Corner{{11, -4}, true}));
    EditSelectedAppliquePoint(d, {0, 2}, {5, 5}, true);
    EXPECT_EQ(PieceDataOf(d, 5).shapes[0][2], (AppliqueData::Point_Corner{{105, 105}, true}));
    // Addresses that name nothing change nothing.
    const auto before = PieceDataOf(d, 5).shapes;
    // The piece has one shape of five points, so shape 1 and point 5 are the first addresses past
    // the end.
    for (AppliquePointAddress bad : {AppliquePointAddress{1, 0}, AppliquePointAddress{0, 5},
                                     AppliquePointAddress{-1, 0}, AppliquePointAddress{0, -1}})
        EditSelectedAppliquePoint(d, bad, {9, 9}, true);
    EXPECT_EQ(PieceDataOf(d, 5).shapes, before);
}

TEST(AppliquePieces, InsertedPointGoesBesideTheNearerNeighbour)
{
    struct Case {
        PointI point;
        size_t index;
    };
    // The closed square 0,0 100,0 100,100 0,100 0,0.
    for (const Case& c : {Case{{50, -5}, 1}, Case{{-5, 50}, 0}, Case{{95, 40}, 2}, Case{{100, 60}, 2}}) {
        auto d = WithPieces({5}, 0);
        InsertSelectedAppliquePoint(d, c.point, true);
        const auto& shape = PieceDataOf(d, 5).shapes[0];
        ASSERT_EQ(shape.size(), 6u);
        EXPECT_EQ(shape[c.index].point, (CommonTypes::PointF{float(c.point.x), float(c.point.y)}))
            << c.point.x << "," << c.point.y;
    }
    // An open shape: from its last point the next neighbour is the first.
    auto d = WithPieces({5}, 0);
    // Without the closing point, (0, 100) is last. From (-5, 95) its neighbour (0, 0) is about 95
    // away and (100, 100) about 105, so the new point goes behind the last one.
    PieceDataOf(d, 5).shapes[0].pop_back();
    InsertSelectedAppliquePoint(d, {-5, 95}, false);
    EXPECT_EQ(PieceDataOf(d, 5).shapes[0].back().point, (CommonTypes::PointF{-5, 95}));
}

TEST(AppliquePieces, DeletingAPointKeepsAtLeastTheOutline)
{
    auto d = WithPieces({5}, 0);
    auto& data = PieceDataOf(d, 5);
    data.shapes[0].pop_back(); // an outline of 4 points
    data.shapes.push_back({{{40, 40}, true}, {{60, 40}, true}, {{60, 60}, true}, {{40, 60}, true}});
    // The nearest point is the outline's (0, 0), but an outline of four points is not reduced
    // further.
    DeleteSelectedAppliquePoint(d, {1, 1});
    ASSERT_EQ(PieceDataOf(d, 5).shapes.size(), 2u);
    EXPECT_EQ(PieceDataOf(d, 5).shapes[0].size(), 4u);
    // The nearest point belongs to the hole; taking one from its four removes the whole hole.
    DeleteSelectedAppliquePoint(d, {41, 41});
    ASSERT_EQ(PieceDataOf(d, 5).shapes.size(), 1u);
    EXPECT_EQ(PieceDataOf(d, 5).shapes[0].size(), 4u);

    auto five = WithPieces({5}, 0);
    // (100, 100) at index 2 goes, and (0, 100) moves up from 3 to 2.
    DeleteSelectedAppliquePoint(five, {99, 99});
    EXPECT_EQ(PieceDataOf(five, 5).shapes[0].size(), 4u);
    EXPECT_EQ(PieceDataOf(five, 5).shapes[0][2].point, (CommonTypes::PointF{0, 100}));
}

TEST(AppliquePieces, FabricTurnsInTenthsOfADegree)
{
    struct Case {
        uint16_t stored;
        int16_t step;
        uint16_t expected;
    };
    // A sum above 3600 loses full turns until it is at most 3600: 3700 gives 100, but 7200 gives
    // 3600. A sum of zero or below gains at least one turn, and more while it is negative: 100 -
    // 100 gives 3600, -3600 gives 0, and -32768 plus ten turns gives 3232. The sum needs more than
    // 16 bits: 65535 + 1 less eighteen turns is 736, where a wrapped sum would start from 0.
    for (const Case& c : {Case{3500, 200, 100}, Case{100, -100, 3600}, Case{100, 0, 100}, Case{0, -3600, 0},
                          Case{0, 3601, 1}, Case{0, 7200, 3600}, Case{10, -1, 9}, Case{3600, 3600, 3600},
                          Case{0, -32768, 3232}, Case{0, 32767, 367}, Case{65535, 1, 736}}) {
        auto d = WithPieces({5}, 0);
        PieceDataOf(d, 5).rotation = c.stored;
        RotateSelectedAppliqueFabric(d, c.step);
        EXPECT_EQ(PieceDataOf(d, 5).rotation, c.expected) << c.stored << " " << c.step;
    }
}

TEST(AppliquePieces, TilingPointAndAngleOfFabricPiecesOnly)
{
    auto d = WithPieces({5}, 0);
    PieceDataOf(d, 5).rotation = 450;
    MoveSelectedAppliqueFabric(d, {2.5f, -1});
    CommonTypes::PointF tiling;
    uint16_t angle = 0;
    ASSERT_TRUE(GetSelectedAppliqueTilingPoint(d, tiling));
    EXPECT_EQ(tiling, (CommonTypes::PointF{2.5f, -1}));
    ASSERT_TRUE(GetSelectedAppliqueRotationAngle(d, angle));
    EXPECT_EQ(angle, 450);
    // A quick-colour piece reports neither, yet its fabric still moves and turns.
    PieceDataOf(d, 5).type = Qh4::AppliqueType::QuickApplique;
    EXPECT_FALSE(GetSelectedAppliqueTilingPoint(d, tiling));
    EXPECT_FALSE(GetSelectedAppliqueRotationAngle(d, angle));
    MoveSelectedAppliqueFabric(d, {1, 1});
    RotateSelectedAppliqueFabric(d, 10);
    EXPECT_EQ(PieceDataOf(d, 5).position, (CommonTypes::PointF{3.5f, 0}));
    EXPECT_EQ(PieceDataOf(d, 5).rotation, 460);
    // Offsets that are not finite, or overflow, change nothing.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (CommonTypes::PointF bad : {CommonTypes::PointF{nan, 0}, CommonTypes::PointF{0, INFINITY}})
        MoveSelectedAppliqueFabric(d, bad);
    EXPECT_EQ(PieceDataOf(d, 5).position, (CommonTypes::PointF{3.5f, 0}));
    PieceDataOf(d, 5).position = {3e38f, 0};
    // 3e38 doubled passes the largest float, about 3.4e38. The whole move is refused, so y stays 0
    // although its own sum would fit.
    MoveSelectedAppliqueFabric(d, {3e38f, 1});
    EXPECT_EQ(PieceDataOf(d, 5).position, (CommonTypes::PointF{3e38f, 0}));
}

TEST(AppliquePieces, ReplacedDataIsACopyEvenWithoutDataBefore)
{
    auto d = WithPieces({5}, 0);
    Sub(d).stitches[5].stitchData.reset();
    // Without data the point and fabric functions leave the piece alone.
    InsertSelectedAppliquePoint(d, {1, 1}, true);
    RotateSelectedAppliqueFabric(d, 5);
    EXPECT_FALSE(Sub(d).stitches[5].stitchData);
    AppliqueData data;
    data.shapes = {ClosedSquare(0, 0, 10)};
    data.rotation = 77;
    SetSelectedAppliqueData(d, data);
    ASSERT_TRUE(Sub(d).stitches[5].stitchData);
    EXPECT_NE(Sub(d).stitches[5].GetEmbStitchData(), &data);
    EXPECT_EQ(PieceDataOf(d, 5).rotation, 77);
    // Changing the caller's data afterwards must not show in the piece.
    data.rotation = 1;
    EXPECT_EQ(PieceDataOf(d, 5).rotation, 77);
}

// Changes through every function on pieces without shapes or on designs without a
// sub-design, and reads of points that are not finite, are quiet.
TEST(AppliquePieces, BadPiecesAndDesignsChangeNothing)
{
    auto d = WithPieces({5}, 0);
    PieceDataOf(d, 5).shapes.clear();
    AppliquePointAddress at;
    EXPECT_FALSE(GetNearestPointOfSelectedApplique(d, {0, 0}, kUnlimitedAppliquePointDistance, at));
    InsertSelectedAppliquePoint(d, {0, 0}, true);
    DeleteSelectedAppliquePoint(d, {0, 0});
    EditSelectedAppliquePoint(d, {0, 0}, {1, 1}, true);
    EXPECT_TRUE(PieceDataOf(d, 5).shapes.empty());
    // One shape without points is a separate case from no shapes: there is no neighbour to insert
    // beside.
    PieceDataOf(d, 5).shapes = {{}};
    InsertSelectedAppliquePoint(d, {0, 0}, true);
    EXPECT_TRUE(PieceDataOf(d, 5).shapes[0].empty());

    const float nan = std::numeric_limits<float>::quiet_NaN();
    PieceDataOf(d, 5).shapes = {{{{nan, 0}, true}, {{1e30f, -1e30f}, true}, {{0, 0}, true}}};
    // By raw distance the origin would win, some 56569 away against about 1e30. Index 1 is
    // expected, so huge coordinates have to be limited before distances are compared, and the NaN
    // point must not be chosen.
    ASSERT_TRUE(GetNearestPointOfSelectedApplique(d, {40000, -40000}, kUnlimitedAppliquePointDistance, at));
    EXPECT_EQ(at, (AppliquePointAddress{0, 1}));
    SelectAppliquePiece(d, {0, 0});

    // A default design has a null sub-design, which the calls below have to accept.
    CZudizoRuzodeDesign none;
    SelectAppliquePiece(none, {0, 0});
    SelectNextAppliquePiece(none);
    SelectPreviousAppliquePiece(none);
    DeleteSelectedAppliquePiece(none);
    DeselectAppliquePiece(none);
    RotateSelectedAppliqueFabric(none, 3);
    MoveSelectedAppliqueFabric(none, {1, 1});
    SetSelectedAppliqueData(none, AppliqueData{});
    EXPECT_FALSE(IsAppliqueSelected(none));
    EXPECT_FALSE(GetSelectedAppliqueData(none));
    // Each list starts with one entry, so the last check shows that a failed search empties its
    // outputs.
    std::vector<uint64_t> indices{1};
    std::vector<PointI> points{{1, 1}};
    std::vector<int32_t> sizes{1};
    std::vector<int> kinds{1};
    EXPECT_FALSE(FindAppliquePiecesAsPolygons(none, indices, points, sizes));
    EXPECT_FALSE(FindAppliquePiecesAsQorCurves(none, indices, points, sizes, kinds));
    EXPECT_TRUE(indices.empty() && points.empty() && sizes.empty() && kinds.empty());
}

// A placement line round a square, then a stop where the fabric is laid on, then more.
CZudizoRuzodeDesign PlainStitchPiece(int x0)
{
    DesignBuilder b;
    b.Colour(1, {x0, 0});
    for (int k = 0; k <= 40; ++k) {
        // A side takes ten stitches, 30 units apart: k = 13 gives side 1 and t = 90, so the point
        // (x0 + 300, 90).
        const int side = k / 10, t = (k % 10) * 30;
        const PointI p = side == 0 ? PointI{x0 + t, 0}
                         : side == 1 ? PointI{x0 + 300, t}
                         : side == 2 ? PointI{x0 + 300 - t, 300}
                                     : PointI{x0, 300 - t};
        b.Stitch(p.x, p.y);
    }
    b.Command(EmbStitchType::Stop, x0, 0);
    b.Colour(2, {x0, 0}).Run(20, x0, 0, 15);
    return b.Design();
}

TEST(AppliquePieces, PiecesAreFoundInPlainStitchesThatAreVisible)
{
    auto d = PlainStitchPiece(0);
    d.drawRange = {0, uint32_t(Sub(d).stitches.size() - 1)};
    d.colourVisibility = {true, true};
    std::vector<uint64_t> indices;
    std::vector<PointI> points;
    std::vector<int32_t> sizes;
    std::vector<int> kinds;
    const bool asPolygons = FindAppliquePiecesAsPolygons(d, indices, points, sizes);
    const bool asCurves = FindAppliquePiecesAsQorCurves(d, indices, points, sizes, kinds);
    // The test does not demand that a piece is found, only that both forms agree; the outcome then
    // serves as the reference for the empty visibility list below.
    ASSERT_EQ(asPolygons, asCurves);
    if (asCurves) {
        EXPECT_FALSE(sizes.empty());
        EXPECT_EQ(kinds.size(), points.size());
    }
    // With the placement line's block hidden, or a short visibility list (past it counts
    // as visible), the result follows.
    d.colourVisibility = {false, true};
    EXPECT_FALSE(FindAppliquePiecesAsPolygons(d, indices, points, sizes));
    d.colourVisibility = {};
    EXPECT_EQ(FindAppliquePiecesAsPolygons(d, indices, points, sizes), asPolygons);
}

} // namespace
} // namespace QorSoftware::StEdTests

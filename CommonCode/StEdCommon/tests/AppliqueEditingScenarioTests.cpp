// A design with one appliqué piece, written by the test as Qh4, opened for stitch
// editing, its piece clicked and edited, a second piece drawn, a border, basting and a
// cutwork line added, saved as Qh4 bytes and read back.
#include "CanFileManager/LineObjects.h"
#include "Qh4/Emb/AppliquePointRounding.h"
#include "Qh4/Emb/EmbIO.h"
#include "StEdCommon/Application/OpenDesign.h"
#include "StEdCommon/Application/SaveDesign.h"
#include "StEdCommon/Applique/AppliquePieces.h"
#include "StEdCommon/Applique/AppliqueStitches.h"
#include "StEdCommon/ModifyDesign/BastingAndCutwork.h"
#include "StEdCommon/tests/StEdTestDesigns.h"

#include <gtest/gtest.h>

#include <limits>

namespace QorSoftware::StEdTests {
namespace {

using namespace StitchEditing;
using Qh4::AppliqueData;

// Makes the bytes of a design whose stitch 10 is a fabric piece with the given outline as its only
// shape. The save is checked with EXPECT, since gtest's ASSERT macros need a function that returns
// void.
std::vector<uint8_t> Qh4WithOnePiece(std::vector<AppliqueData::Point_Corner> outline)
{
    DesignBuilder b;
    b.Colour(1).Run(40, -300, 0, 15);
    auto sub = b.Take();
    CEmbStitch& piece = sub->stitches[10];
    piece.stitchType = EmbStitchType::Applique;
    auto data = std::make_unique<AppliqueData>();
    data->shapes = {std::move(outline)};
    data->type = Qh4::AppliqueType::FabricApplique;
    // The container keeps the fabric's placement only beside a picture.
    data->imageType = AppliqueData::ImageType::Png;
    data->imageData = std::make_shared<const std::vector<uint8_t>>(std::vector<uint8_t>{1, 2, 3});
    piece.stitchData = std::move(data);
    Qh4::EmbIO::RegisterExtraChunks();
    Qh4::Qh4DesignData record;
    record.subDesigns = {std::shared_ptr<Qh4::IEmbSubDesign>(std::move(sub))};
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(Qh4::EmbIO::Save(bytes, record, Qh4::EmbIO::OverwriteCountsAndBounds));
    return bytes;
}

// Opens the bytes and hands back an editable design of its own: the opened result is const, so its
// sub-design is cloned for the constructor to take over. When nothing was opened the returned
// design has a null sub-design, which the tests assert on first.
CZudizoRuzodeDesign OpenBytes(const std::vector<uint8_t>& bytes)
{
    const OpenResult opened = OpenZudizoRuzodeDesignFromBytes(bytes.data(), bytes.size(), "qh4", {});
    EXPECT_FALSE(opened.failed);
    if (opened.designs.empty())
        return {};
    return CZudizoRuzodeDesign(opened.designs[0].design->Clone());
}

// Lists the data of the pieces in walk order. A piece whose data is missing or of another kind
// gives a null entry, so callers check the pointers; they point into the design and last only as
// long as it does.
std::vector<const AppliqueData*> PiecesOf(const Qh4::IEmbSubDesign& d)
{
    std::vector<const AppliqueData*> out;
    StEdAlgorithms::WalkPositions(d, [&](const CEmbStitch& s, uint32_t, uint32_t) {
        if (s.stitchType == EmbStitchType::Applique)
            out.push_back(dynamic_cast<const AppliqueData*>(s.GetEmbStitchData()));
        return true;
    });
    return out;
}

TEST(AppliqueEditingScenario, PiecesEditedAddedAndLinesSewnSurviveTheSave)
{
    // The first corner is repeated to close the outline, which makes five points; the point
    // inserted below brings it to the six checked after the load.
    const std::vector<AppliqueData::Point_Corner> square{
        {{0, 0}, true}, {{400, 0}, true}, {{400, 400}, true}, {{0, 400}, true}, {{0, 0}, true}};
    auto d = OpenBytes(Qh4WithOnePiece(square));
    ASSERT_TRUE(d.subDesign);
    ASSERT_TRUE(HasApplique(d));

    SelectAppliquePiece(d, {200, 200});
    ASSERT_TRUE(IsAppliqueSelected(d));
    InsertSelectedAppliquePoint(d, {200, -10}, true);
    AppliquePointAddress at;
    ASSERT_TRUE(GetNearestPointOfSelectedApplique(d, {200, -10}, 1.0, at));
    EXPECT_EQ(at, (AppliquePointAddress{0, 1}));
    // The third argument is an offset, not a target: (200, -10) moved by (0, -40) gives the (200,
    // -50) checked after the load.
    EditSelectedAppliquePoint(d, at, {0, -40}, false);
    // Moving the first point of the closed outline carries its repeated last point along, so both
    // ends are expected at (-20, 0).
    EditSelectedAppliquePoint(d, {0, 0}, {-20, 0}, true);
    CreateHoleForSelectedApplique(d, {{100, 100}, {300, 100}, {300, 300}, {100, 300}}, {1, 1, 1, 1});
    RotateSelectedAppliqueFabric(d, 450);
    uint16_t angle = 0;
    ASSERT_TRUE(GetSelectedAppliqueRotationAngle(d, angle));
    EXPECT_EQ(angle, 450);

    // Index 20 lies behind the first piece, which was put at stitch 10, so the new piece comes
    // second in PiecesOf.
    ASSERT_TRUE(CreateAppliqueAfterIndex(d, 20, {{-200, 0}, {-100, 200}, {-300, 200}}, {1, 1, 1}));
    const std::vector<PointI> ring{{-400, -100}, {500, -100}, {500, 500}, {-400, 500}, {-400, -100}};
    // The five flags match the five points of the ring, its closing point included.
    ASSERT_TRUE(AddBorder(d, ring, std::vector<int32_t>(5, 1), Thread(4), ShapeListObjects::SRunningStitch()));
    BasteVisibleStitches(d, 40, 30, Thread(6));
    ASSERT_TRUE(CutworkLine(d, {{-100, 100}, {100, 100}, {100, 150}}, {1, 1, 1}, CutWorkParams{}));

    const SaveResult saved = SaveToQh4FileBytes({{&d}}, {});
    ASSERT_FALSE(saved.failed);
    std::vector<std::shared_ptr<Qh4::IEmbSubDesign>> back;
    ASSERT_TRUE(Qh4::EmbIO::Load(saved.bytes, back));
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0]->GetStitchCount(), d.subDesign->GetStitchCount());
    const auto pieces = PiecesOf(*back[0]);
    ASSERT_EQ(pieces.size(), 2u);
    ASSERT_TRUE(pieces[0] && pieces[1]);
    const AppliqueData& first = *pieces[0];
    ASSERT_EQ(first.shapes.size(), 2u);
    ASSERT_EQ(first.shapes[0].size(), 6u);
    EXPECT_EQ(first.shapes[0][0].point, (CommonTypes::PointF{-20, 0}));
    EXPECT_EQ(first.shapes[0].back().point, (CommonTypes::PointF{-20, 0}));
    EXPECT_EQ(first.shapes[0][1].point, (CommonTypes::PointF{200, -50}));
    // The hole, drawn the same way as the outline, runs against it.
    EXPECT_EQ(first.shapes[1].front().point, (CommonTypes::PointF{100, 300}));
    EXPECT_EQ(first.rotation, 450);
    const AppliqueData& second = *pieces[1];
    ASSERT_EQ(second.shapes.size(), 1u);
    // No closing point is added: the three corners handed in come back as three.
    EXPECT_EQ(second.shapes[0].size(), 3u);
    EXPECT_EQ(second.type, Qh4::AppliqueType::FabricApplique);
}

TEST(AppliqueEditingScenario, OutlinePointsThatAreNotFiniteOpenSelectAndReportBounds)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::vector<AppliqueData::Point_Corner> broken{
        {{0, 0}, true}, {{nan, 5}, true}, {{1e30f, 0}, true}, {{300, -1e30f}, true}, {{300, 300}, true},
        {{0, 300}, true}, {{0, 0}, true}};
    auto d = OpenBytes(Qh4WithOnePiece(broken));
    ASSERT_TRUE(d.subDesign);
    SelectAppliquePiece(d, {100, 100});
    SelectNextAppliquePiece(d);
    // Whether or not the click hit, stepping to the next piece selects the only one there is.
    ASSERT_TRUE(IsAppliqueSelected(d));
    CommonTypes::RectI bounds;
    ASSERT_TRUE(GetSelectedAppliqueBounds(d, bounds));
    // The outline's 1e30 and -1e30 must come out held near the coordinate limit, as they would not
    // fit an integer rectangle.
    EXPECT_LE(bounds.right, int(Qh4::kAppliqueCoordinateLimit) + 1);
    EXPECT_GE(bounds.top, -int(Qh4::kAppliqueCoordinateLimit) - 1);
    AppliquePointAddress at;
    ASSERT_TRUE(GetNearestPointOfSelectedApplique(d, {0, 0}, kUnlimitedAppliquePointDistance, at));
    CreateHoleForSelectedApplique(d, {{10, 10}, {20, 10}, {20, 20}}, {1, 1, 1});
    DeleteSelectedAppliquePoint(d, {300, 300});
    InsertSelectedAppliquePoint(d, {150, 150}, false);
    // The outline and the one hole remain: the deletion and the insertion change points, not the
    // number of shapes.
    EXPECT_EQ(GetSelectedAppliqueData(d)->shapes.size(), 2u);
}

} // namespace
} // namespace QorSoftware::StEdTests

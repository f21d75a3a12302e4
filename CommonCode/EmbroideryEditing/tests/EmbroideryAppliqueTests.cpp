/*
 * Checks how CEmbroidery finds, reads, changes, inserts and removes appliqué pieces, which are
 * stitches of its source design addressed by stitch index. The element keeps an offset and a
 * rotation of its own, so pieces are read in world coordinates and turned back when written.
 * Several tests start from ThreePieces, whose pieces sit at indices 2, 4 and 6; some build a
 * design of two plain stitches, so that an added piece lands at index 2. Creation needs a drawing
 * object, which the AppliqueCreation fixture replaces with a fake.
 */
#include "EmbroideryEditing/DesignElements/Embroidery.h"
#include "EmbroideryEditing/tests/support/TestApplique.h"
#include "EmbroideryEditing/tests/support/TestDesigns.h"
#include "StitchCreation/Applique/CreateAppliqueStitches.h"
#include "StitchCreation/tests/NullAppliqueDrawing.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace QorSoftware;
using namespace QorSoftware::EmbroideryEditing;
using CommonTypes::PointF;
using CommonTypes::PointI;
using Qh4::AppliqueData;

using QorTest::Piece;
using QorTest::ThreePieces;

namespace {

constexpr float kPi = 3.14159265358979f;

// The tests state angles in degrees while CalculateRotation is given radians: 45 becomes about
// 0.785.
void RotateBy(CEmbroidery& e, float degrees)
{
    PointF origin{0, 0};
    e.CalculateRotation(degrees * kPi / 180.0f, &origin);
}

// Makes the appliqué stitch at the first outline point, with the fabric rotation it
// was handed.
class FakeDrawing : public StitchCreation::Testing::NullAppliqueDrawing {
public:
    // Reads the first point whatever the count, so an empty outline has to be turned away before
    // the drawing is asked.
    void SetOutlinePointsCorners(const PointI* p, const int32_t*, size_t) override { first = p[0]; }
    void SetAplqFabricRotation(int32_t degrees) override { rotation = degrees; }
    optional<Qh4::CEmbStitch> CreateAppliqueStitch(float, float, Maths::ReduceControlPointsPrecision) override
    {
        // The drawing is handed whole degrees and the stitch data holds tenths: 315 becomes 3150.
        return Piece(first, uint16_t(rotation * 10));
    }
    PointI first;
    int32_t rotation = 0;
};

// The maker is set through a free function and so outlives a test. TearDown puts an empty one back
// to keep the fake out of later tests.
struct AppliqueCreation : ::testing::Test {
    void SetUp() override
    {
        StitchCreation::SetAppliqueDrawingMaker([] { return std::make_unique<FakeDrawing>(); });
    }
    void TearDown() override { StitchCreation::SetAppliqueDrawingMaker({}); }
};

} // namespace

TEST(EmbroideryApplique, CountsAndReadsPiecesInWorldCoordinates)
{
    auto e = ThreePieces();
    EXPECT_EQ(e->GetNbOfApplique(), 3u);
    EXPECT_TRUE(e->CanEditApplique());
    // The offset has to show in both results: the position goes from -50 to 50 and the corner from
    // -70 to 30. Shape points are therefore absolute, not relative to the position.
    e->Offset(100, 0, false);
    const auto piece = e->GetApplique(2);
    ASSERT_TRUE(piece);
    EXPECT_EQ(piece->position, (PointF{50, 0}));
    EXPECT_EQ(piece->shapes[0][0].point, (PointF{30, -20}));
    // Indices that name no appliqué, or none at all.
    const int count = int(e->GetSourceDesign()->GetStitchCount());
    // Index 3 is a plain stitch between two pieces, and count is the first index past the end.
    for (int bad : {-1, 0, 3, count, count + 1, 1 << 30})
        EXPECT_FALSE(e->GetApplique(bad)) << bad;
}

TEST(EmbroideryApplique, FabricRotationFollowsTheElement)
{
    // Stored and reported angles are in tenths of a degree. The figures fit an element angle taken
    // between -180 and 180: 350 counts as -10, so 300 - 100 = 200. The sum is not wrapped at a
    // full turn: 2500 + 1700 = 4200.
    struct Case {
        uint16_t stored;
        float elementDegrees;
        uint16_t reported;
    } cases[] = {{2500, 170, 4200}, {300, 350, 200}, {0, 0, 0}, {900, 90, 1800}};
    for (const Case& c : cases) {
        auto d = QorTest::TestDesign({{-100, 0}, {100, 0}});
        d->AddStitch(Piece({0, 0}, c.stored));
        CEmbroidery e;
        e.SetSourceDesign(d);
        RotateBy(e, c.elementDegrees);
        const auto world = e.GetApplique(2);
        ASSERT_TRUE(world);
        EXPECT_EQ(world->rotation, c.reported) << c.stored << " at " << c.elementDegrees;
        // Written back it is stored as it was.
        e.ModifyApplique(world, 2);
        // The element's angle comes off again, 4200 - 1700 = 2500. Otherwise each read and write
        // back would turn the fabric further.
        const auto source = e.GetSourceDesign()->GetStitchAt(2);
        EXPECT_EQ(dynamic_cast<const AppliqueData*>(source.GetEmbStitchData())->rotation, c.stored);
    }
}

TEST(EmbroideryApplique, HitTestPrefersThePieceSewnLast)
{
    auto e = ThreePieces();
    int index = 99;
    const auto top = e->FindApplique(PointI{38, 0}, index);
    ASSERT_TRUE(top);
    EXPECT_EQ(index, 6);
    EXPECT_TRUE(e->FindApplique(PointI{-50, 10}, index));
    EXPECT_EQ(index, 2);
    // No piece has index 42, so finding it afterwards shows that a miss leaves the caller's value
    // alone.
    index = 42;
    EXPECT_FALSE(e->FindApplique(PointI{-50, 300}, index));
    EXPECT_EQ(index, 42);
}

TEST(EmbroideryApplique, StepsThroughThePieces)
{
    auto e = ThreePieces();
    // -1 starts a walk in either direction. A walk that runs out returns false and sets -1 again,
    // so the backward loop can go on with the same variable.
    int index = -1;
    std::vector<int> forwards;
    while (e->FindNextPrevApplique(true, index))
        forwards.push_back(index);
    EXPECT_EQ(forwards, (std::vector<int>{2, 4, 6}));
    EXPECT_EQ(index, -1);
    std::vector<int> backwards;
    while (e->FindNextPrevApplique(false, index))
        backwards.push_back(index);
    EXPECT_EQ(backwards, (std::vector<int>{6, 4, 2}));
    EXPECT_EQ(index, -1);
    index = 4;
    ASSERT_TRUE(e->FindNextPrevApplique(true, index));
    EXPECT_EQ(index, 6);
}

TEST(EmbroideryApplique, DeleteChecksTheIndexAndTheType)
{
    auto e = ThreePieces();
    // Held across the deletion so that the old design can still be counted afterwards.
    const auto shared = e->GetSourceDesign();
    const size_t stitches = shared->GetStitchCount();
    const int count = int(stitches);
    // Index 3 lies within the design but is a plain stitch, so a range check alone would not be
    // enough.
    for (int bad : {-1, 3, count, count + 5}) {
        e->DeleteApplique(bad);
        EXPECT_EQ(e->GetSourceDesign()->GetStitchCount(), stitches) << bad;
        EXPECT_EQ(e->GetNbOfApplique(), 3u) << bad;
    }
    e->DeleteApplique(4);
    EXPECT_EQ(e->GetSourceDesign()->GetStitchCount(), stitches - 1);
    EXPECT_EQ(e->GetNbOfApplique(), 2u);
    // The design the element held before is not changed: it may be shared.
    EXPECT_EQ(shared->GetStitchCount(), stitches);
    // Past the end a modification changes nothing either.
    e->ModifyApplique(std::make_shared<AppliqueData>(), count + 3);
    EXPECT_EQ(e->GetNbOfApplique(), 2u);
}

TEST(EmbroideryApplique, PiecesAsCurvesFollowThePosition)
{
    // An older design's piece: a closed running outline and then a colour change.
    CEmbroidery e;
    e.SetSourceDesign(QorTest::QuickPieceDesign());
    std::vector<uint64_t> ids;
    std::vector<PointI> before, after;
    std::vector<int> types, counts;
    ASSERT_TRUE(e.FindAppliquePieces(ids, before, types, counts));
    ASSERT_FALSE(before.empty());
    e.Offset(100, 0, false);
    ASSERT_TRUE(e.FindAppliquePieces(ids, after, types, counts));
    ASSERT_EQ(before.size(), after.size());
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(after[i], (PointI{before[i].x + 100, before[i].y}));
    // The vector is still full from the call above, so this shows that a failing call empties its
    // output and leaves no stale points.
    CEmbroidery empty;
    EXPECT_FALSE(empty.FindAppliquePieces(ids, after, types, counts));
    EXPECT_TRUE(after.empty());
}

TEST_F(AppliqueCreation, InsertsAfterTheNamedStitchWithARelativeRotation)
{
    // Stitches 1 and 2 lie on one place; index 2 names the second.
    auto d = QorTest::TestDesign({{-100, 0}, {0, 0}, {0, 0}, {100, 0}});
    CEmbroidery e;
    e.SetSourceDesign(d);
    RotateBy(e, 45);
    AppliqueData data;
    data.type = Qh4::AppliqueType::FabricApplique;
    data.imageType = AppliqueData::ImageType::Png;
    data.imageData = std::make_shared<const std::vector<uint8_t>>(std::vector<uint8_t>{1, 2, 3});
    const std::vector<PointI> outline{{0, 0}, {40, 0}, {40, 40}, {0, 40}};
    const std::vector<int> types{1, 1, 1, 1};
    // The index has to be used as it stands: a search by position for (0, 0) could stop at stitch
    // 1 and insert at 2 instead of 3.
    e.CreateApplique(2, data, outline, types, {}, Maths::ReduceControlPointsPrecision::Fine);
    ASSERT_EQ(e.GetSourceDesign()->GetStitchCount(), 5u);
    EXPECT_EQ(e.GetNbOfApplique(), 1u);
    const auto made = e.GetSourceDesign()->GetStitchAt(3);
    EXPECT_EQ(made.stitchType, Qh4::EmbStitchType::Applique);
    // The fabric turns against the element: 0 - 45 degrees is 315.
    EXPECT_EQ(dynamic_cast<const AppliqueData*>(made.GetEmbStitchData())->rotation, 3150);

    // 90 - 45 leaves 45 degrees, 450 in tenths.
    data.rotation = 900;
    e.CreateApplique(0, data, outline, types, {}, Maths::ReduceControlPointsPrecision::Fine);
    EXPECT_EQ(dynamic_cast<const AppliqueData*>(e.GetSourceDesign()->GetStitchAt(1).GetEmbStitchData())->rotation,
              450);

    // Nothing for an empty outline, mismatched types or an index past the stitches.
    const size_t count = e.GetSourceDesign()->GetStitchCount();
    // Each call breaks one rule and keeps the rest valid, so that the checks are tried one at a
    // time.
    e.CreateApplique(0, data, {}, {}, {}, Maths::ReduceControlPointsPrecision::Fine);
    e.CreateApplique(0, data, outline, {1, 1}, {}, Maths::ReduceControlPointsPrecision::Fine);
    e.CreateApplique(int(count), data, outline, types, {}, Maths::ReduceControlPointsPrecision::Fine);
    e.CreateApplique(-1, data, outline, types, {}, Maths::ReduceControlPointsPrecision::Fine);
    EXPECT_EQ(e.GetSourceDesign()->GetStitchCount(), count);
}

TEST(EmbroideryApplique, OutlinesTooShortToHitAreSkipped)
{
    // Fewer than three points enclose no area. The tested position is the outline's first point
    // whenever there is one, and still misses; GetApplique goes by index and reads the piece all
    // the same.
    for (size_t n : {0u, 1u, 2u}) {
        auto d = QorTest::TestDesign({{-100, 0}, {100, 0}});
        Qh4::CEmbStitch s({0, 0}, Qh4::EmbStitchType::Applique, true, true);
        auto data = std::make_unique<AppliqueData>();
        data->shapes.resize(1);
        for (size_t i = 0; i < n; ++i)
            data->shapes[0].push_back({{float(i), 0}, true});
        s.stitchData = std::move(data);
        d->AddStitch(std::move(s));
        CEmbroidery e;
        e.SetSourceDesign(d);
        int index = -1;
        EXPECT_FALSE(e.FindApplique(PointI{0, 0}, index)) << n;
        EXPECT_TRUE(e.GetApplique(2)) << n;
    }
}

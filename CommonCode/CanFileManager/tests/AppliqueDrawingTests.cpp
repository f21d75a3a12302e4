/*
 * Follows an appliqué drawing from its stored record to the single stitch it yields. Most tests
 * take a square outline, set its fabric through the setters, then either write and read the record
 * or build the stitch and inspect the AppliqueData it carries. Others call the steps beneath
 * directly: building the clipping curves from a shape, converting between drawing and record, and
 * editing the tile through its two points. Several clear the dirty flag first, so that what sets
 * it can be seen.
 */
#include "CanFileManager/DesignObjects_AppliqueDrawing.h"
#include "CanFileManager/ShapeListCreateStitches.h"
#include "CanFileManager/tests/PipelineFakes.h"
#include "CanFileManager/tests/RecordHelpers.h"
#include "Qh4/IO/Qh4Exception.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>

using namespace ShapeListObjects;
using namespace RecordHelpers;
using QorSoftware::Qh4::AppliqueData;
using QorSoftware::Qh4::CEmbStitch;

namespace {

constexpr auto K = ECurvePointType::CornerPoint;

// The outline has four points and does not repeat the first, so any closing is done by the code
// under test.
std::unique_ptr<SAppliqueDrawing> Square(int size = 100)
{
    auto d = std::make_unique<SAppliqueDrawing>();
    const PointI pts[] = {{0, 0}, {size, 0}, {size, size}, {0, size}};
    const int32_t types[] = {1, 1, 1, 1};
    d->SetOutlinePointsCorners(pts, types, 4);
    return d;
}

// The cast to a reference throws std::bad_cast if the stitch carries another kind of data. The
// result belongs to the stitch and must not outlive it.
const AppliqueData& RecordOf(const CEmbStitch& s) { return dynamic_cast<const AppliqueData&>(*s.stitchData); }

} // namespace

TEST(AppliqueDrawing, PayloadRoundTripsInEverySchemaItWrites)
{
    auto d = Square();
    d->pieceMargin = -12;
    d->matchPlacementLine = true;
    d->SetAplqType(AppliqueType::FabricApplique);
    d->SetAplqFabricRotation(37);
    d->SetTileBitmapPoint({5, -5});
    // The schema table gives this class 3 as its current schema and 2 for Version2; it has no
    // separate number for Version1.
    for (auto version : {SchemaWriteVersion::Current, SchemaWriteVersion::Version2}) {
        const Bytes bytes = Record(*d, version);
        EXPECT_EQ(bytes[2], version == SchemaWriteVersion::Current ? 3 : 2); // the record's schema
        auto back = Read(bytes);
        auto* b = dynamic_cast<SAppliqueDrawing*>(back.get());
        ASSERT_TRUE(b);
        ASSERT_TRUE(b->pieceMargin);
        EXPECT_EQ(*b->pieceMargin, -12);
        EXPECT_TRUE(b->matchPlacementLine);
        EXPECT_EQ(b->GetAplqFabricRotation(), 37);
        EXPECT_EQ(b->GetTileBitmapPoint(), (PointI{5, -5}));
        EXPECT_EQ(b->Shape()->outline->points.size(), 4u);
        EXPECT_EQ(Describe(*b), Describe(*d));
    }
}

TEST(AppliqueDrawing, OlderSchemasAndDamagedPayloadsAreRead)
{
    auto d = Square();
    d->matchPlacementLine = true;
    const Bytes current = Record(*d); // no margin: flag 0, then the match byte
    Writer w;
    WriteAppliqueData(w, d->GetAppliqueVodData());
    // Offset of the match byte: 8 bytes of record header, the appliqué data, then one flag byte
    // saying that there is no margin. The assertion below guards this sum against a change of
    // layout.
    const size_t match = 8 + w.GetBytes().size() + 1;
    ASSERT_EQ(current[match], 1);
    // Schema 1 has no match byte: it reads as false.
    Bytes s1 = current;
    s1.erase(s1.begin() + std::ptrdiff_t(match));
    s1[2] = 1;
    // The four bytes at offset 4 hold the payload length without the 8-byte header. With a byte
    // taken out they must be set again, or the record would claim more than it has.
    const uint32_t length1 = uint32_t(s1.size() - 8);
    std::memcpy(s1.data() + 4, &length1, 4);
    d->matchPlacementLine = true;
    auto back = Read(s1);
    ASSERT_TRUE(dynamic_cast<SAppliqueDrawing*>(back.get()));
    EXPECT_FALSE(dynamic_cast<SAppliqueDrawing&>(*back).matchPlacementLine);
    EXPECT_EQ(dynamic_cast<SAppliqueDrawing&>(*back).Shape()->outline->points.size(), 4u);

    Bytes bad = current;
    // One above the current schema 3. An unknown schema gives no object and sets a state flag,
    // whereas the cut payloads below throw.
    bad[2] = 4;
    Reader r(bad);
    EXPECT_EQ(ReadObject(r), nullptr);
    EXPECT_NE(r.GetState() & kStateSkippedUnreadableSchema, 0u);

    // Starts at 8 so that the header stays whole, and the length is rewritten to match each cut.
    // The failure must therefore come from reading the payload, not from a length that runs past
    // the data.
    for (size_t cut = 8; cut < current.size(); ++cut) {
        Bytes shorter(current.begin(), current.begin() + std::ptrdiff_t(cut));
        const uint32_t length = uint32_t(cut - 8);
        std::memcpy(shorter.data() + 4, &length, 4);
        Reader t(shorter);
        EXPECT_ANY_THROW(ReadObject(t)) << cut;
    }
}

TEST(AppliqueDrawing, StitchCarriesTheFabricOfEachAppliqueType)
{
    auto d = Square();
    d->SetTileBitmapPoint({10, 20});
    d->SetAplqRGBForQuickType(0x00332211);
    d->SetAplqFabricForQuickType(3);
    d->SetAplqFabricUUID("id");
    // The scales differ, 2 across and 1 down, so a mix-up of the axes would show: the tile's x of
    // 10 becomes 20 and the outline's x of 100 becomes 200.
    auto quick = d->CreateAppliqueStitch(2.0f, 1.0f, ReduceControlPointsPrecision::Precision1);
    ASSERT_TRUE(quick);
    EXPECT_EQ(quick->stitchType, QorSoftware::Qh4::EmbStitchType::Applique);
    EXPECT_EQ(quick->pt, (PointI{0, 0}));
    const AppliqueData& q = RecordOf(*quick);
    EXPECT_EQ(q.type, QorSoftware::Qh4::AppliqueType::QuickApplique);
    EXPECT_EQ(q.renderingSize.width, 512.0f);
    // A quick appliqué carries neither rotation nor fabric UUID, even though "id" was set on the
    // drawing above.
    EXPECT_EQ(q.rotation, 0);
    EXPECT_EQ(q.imageType, AppliqueData::ImageType::Png);
    EXPECT_TRUE(q.fabricUUID.empty());
    ASSERT_TRUE(q.imageData);
    EXPECT_EQ(*q.imageData, *d->GetAplqSharedImageBytes());
    // Red sits in the lowest byte of the stored colour, so 0x00332211 comes out as 0x11, 0x22,
    // 0x33.
    EXPECT_EQ(q.quickAppliqueColor, (AppliqueData::RGB{0x11, 0x22, 0x33}));
    EXPECT_EQ(q.quickAppliqueTexture, AppliqueData::TextureType(3));
    EXPECT_EQ(q.position.x, 20.0f);
    ASSERT_EQ(q.shapes.size(), 1u);
    // The outline, closed and scaled: without a margin the piece is the outline itself.
    EXPECT_FLOAT_EQ(q.shapes[0][1].point.x, 200.0f);

    d->SetAplqType(AppliqueType::FabricApplique);
    d->SetAplqFabricRotation(370);
    d->SetAplqImageType(AppliqueImageType(2));
    auto fabric = d->CreateAppliqueStitch(1.0f, 1.0f, ReduceControlPointsPrecision::Precision1);
    ASSERT_TRUE(fabric);
    // The record holds ten times the rotation and does not reduce it to one turn: 370 gives 3700,
    // not 100.
    EXPECT_EQ(RecordOf(*fabric).rotation, 3700);
    // Any rotation a file holds wraps to 16 bits, as the record keeps it.
    for (const int rotation : {218103853, -7, INT32_MIN}) {
        d->SetAplqFabricRotation(rotation);
        auto wrapped = d->CreateAppliqueStitch(1.0f, 1.0f, ReduceControlPointsPrecision::Precision1);
        ASSERT_TRUE(wrapped);
        // Unsigned arithmetic keeps the expected value defined where a signed product would
        // overflow. 218103853 is 0x0D00002D, so only its low part 45 counts and gives 450; -7
        // gives 65466 and INT32_MIN gives 0.
        EXPECT_EQ(RecordOf(*wrapped).rotation, uint16_t(uint32_t(rotation) * 10u)) << rotation;
    }
    EXPECT_EQ(RecordOf(*fabric).fabricUUID, "id");
    EXPECT_EQ(RecordOf(*fabric).imageType, AppliqueData::ImageType::Jpeg);
    // A type outside the known ones yields no stitch at all, rather than one with empty data.
    d->SetAplqType(AppliqueType(9));
    EXPECT_FALSE(d->CreateAppliqueStitch(1.0f, 1.0f, ReduceControlPointsPrecision::Precision1));

    // Stitching gives the one appliqué stitch, which the final pass holds back for the
    // next object's start.
    d->SetAplqType(AppliqueType::CutOutApplique);
    PipelineFakes::Scripted before(ObjectTypes::RunningStitch), after(ObjectTypes::RunningStitch);
    before.stitches = {PipelineFakes::N(1, 1), PipelineFakes::N(2, 2)};
    after.stitches = {PipelineFakes::N(5, 5), PipelineFakes::N(6, 6)};
    QorSoftware::Qh4::CEmbSubDesign design;
    CreateStitchesParams params;
    // Without automatic ties the dump holds just the scripted stitches and the appliqué.
    params.autoTies = false;
    CreateStitchesFinal({&before, d.get(), &after}, params, design);
    EXPECT_FALSE(d->IsDirty());
    // The appliqué stitch a5,5 follows the next object's first stitch and takes its position, not
    // the drawing's own start at (0, 0).
    EXPECT_EQ(PipelineFakes::Dump(design), "n1,1 n2,2 n5,5 a5,5 n6,6");
}

TEST(AppliqueDrawing, ContoursAreClosedOnlyWhenOpenAndNotBezier)
{
    MyObjShapeWithHoles shape;
    MyObjPtsWithCorners closed;
    // Repeats its first point, so it must be left at four points; the open hole below has three
    // and gains one. Equal sizes at the end show that neither is closed twice or left open.
    closed.points = {{0, 0}, {10, 0}, {10, 10}, {0, 0}};
    closed.types = {K, K, K, K};
    shape.SetOutline(closed);
    MyObjPtsWithCorners open;
    open.points = {{2, 2}, {4, 2}, {4, 4}};
    open.types = {K, K, K};
    shape.holes.push_back(open);
    const AppliqueData r = SetupAppliqueClippingCurves(shape, 1, 1, {}, ReduceControlPointsPrecision::Precision1);
    ASSERT_EQ(r.shapes.size(), 2u);
    EXPECT_EQ(r.shapes[0].size(), r.shapes[1].size()); // both end on their first point once
    EXPECT_TRUE(SetupAppliqueClippingCurves(MyObjShapeWithHoles(), 1, 1, {}, ReduceControlPointsPrecision::Precision1)
                    .shapes.empty());

    // A margin grows the piece the area cuts; one that shrinks it away leaves no curves.
    MyObjShapeWithHoles square;
    MyObjPtsWithCorners outline;
    outline.points = {{0, 0}, {100, 0}, {100, 100}, {0, 100}};
    outline.types = {K, K, K, K};
    square.SetOutline(outline);
    const AppliqueData grown = SetupAppliqueClippingCurves(square, 1, 1, 10, ReduceControlPointsPrecision::Precision1);
    ASSERT_EQ(grown.shapes.size(), 1u);
    // Starting from 0, the old left edge, the minimum moves only if the piece has grown past it.
    float left = 0;
    for (const auto& p : grown.shapes[0])
        left = std::min(left, p.point.x);
    EXPECT_NEAR(left, -10.0f, 2.0f);
    // The square is 100 wide, so moving each side in by 60 passes the middle at 50 and leaves
    // nothing.
    EXPECT_TRUE(
        SetupAppliqueClippingCurves(square, 1, 1, -60, ReduceControlPointsPrecision::Precision1).shapes.empty());
}

// A piece reaching far beyond any hoop is not drawn, offset or refitted: it gives no
// curves (as a margin that removes every ring does), with a margin or without, in
// either curve form.
TEST(AppliqueDrawing, PieceFarBeyondAHoopGivesNoCurves)
{
    struct Case {
        const char* name;
        std::vector<PointI> points;
        std::vector<int32_t> types;
    };
    // Each outline has a point with a y of at least 1643044, while its other points stay near the
    // origin. The cases cover both curve forms, and each runs with and without a margin.
    const std::vector<Case> cases = {
        {"program curve", {{0, 0}, {100, 0}, {164, 100}, {0, 134217691}}, {1, 1, 1, 0}},
        {"long program curve", {{0, 0}, {-1, -1}, {0, 1643044}, {0, 100}}, {1, 1, 1, 1}},
        {"bezier", {{0, -5}, {0, 0}, {5, 0}, {95, 0}, {100, 0}, {100, 50000000}, {0, 50000000}, {0, 100}, {0, 5}},
         {2, 3, 2, 2, 3, 2, 2, 3, 2}},
    };
    for (const Case& c : cases) {
        for (const bool margin : {true, false}) {
            auto d = std::make_unique<SAppliqueDrawing>();
            d->SetOutlinePointsCorners(c.points.data(), c.types.data(), uint32_t(c.points.size()));
            if (margin)
                d->pieceMargin = 30;
            const auto stitch = d->CreateAppliqueStitch(1.0f, 1.0f, ReduceControlPointsPrecision::Precision1);
            // The stitch itself must still be made; only its list of curves is empty.
            ASSERT_TRUE(stitch) << c.name;
            EXPECT_TRUE(RecordOf(*stitch).shapes.empty()) << c.name << margin;
        }
    }
    // Scaling counts: a hoop-sized piece scaled far beyond one is refused the same way.
    auto d = Square(1000);
    d->pieceMargin = 10;
    auto normal = d->CreateAppliqueStitch(1.0f, 1.0f, ReduceControlPointsPrecision::Precision1);
    ASSERT_TRUE(normal);
    EXPECT_EQ(RecordOf(*normal).shapes.size(), 1u);
    // 1000 times 2000 puts the far corner at 2000000, beyond the smallest reach refused in the
    // cases above, though the unscaled outline is accepted.
    auto scaled = d->CreateAppliqueStitch(2000.0f, 2000.0f, ReduceControlPointsPrecision::Precision1);
    ASSERT_TRUE(scaled);
    EXPECT_TRUE(RecordOf(*scaled).shapes.empty());
}

TEST(AppliqueDrawing, ConvertKeepsTheFabricBothWays)
{
    struct Case {
        AppliqueType type;
        unsigned kind;
        int rotation;
        unsigned kindBack;
    };
    // Only the cut-out type loses its fabric kind on the way, 8 coming back as 0. 6553 is the
    // largest rotation whose tenfold, 65530, still fits in 16 bits; 6554 would wrap.
    for (const auto& c : std::vector<Case>{{AppliqueType::FabricApplique, 0, 0, 0},
                                           {AppliqueType::PictureApplique, 7, 6553, 7},
                                           {AppliqueType::QuickApplique, 5, 90, 5},
                                           {AppliqueType::CutOutApplique, 8, 1, 0}}) {
        SAppliqueDrawing d;
        d.SetAplqType(c.type);
        d.SetAplqFabricForQuickType(c.kind);
        d.SetAplqFabricRotation(c.rotation);
        d.SetAplqRGBForQuickType(0x00010203);
        d.SetAplqImageType(AppliqueImageType(1));
        d.SetAplqTileRenderSize({12.5f, 7.0f});
        AppliqueData r;
        Convert(d, r);
        SAppliqueDrawing back;
        // Cleared before the conversion so that the last check in the loop proves that filling a
        // drawing from a record does not mark it as changed.
        back.SetDirty(false);
        Convert(r, back);
        EXPECT_EQ(back.GetAplqType(), c.type);
        EXPECT_EQ(back.GetAplqFabricForQuickType(), c.kindBack);
        EXPECT_EQ(back.GetAplqFabricRotation(), c.rotation);
        EXPECT_EQ(back.GetAplqRGBForQuickType(), 0x00010203u);
        EXPECT_EQ(back.GetAplqImageType(), AppliqueImageType(1));
        EXPECT_EQ(back.GetAplqTileRenderSize().width, 12.5f);
        EXPECT_FALSE(back.IsDirty());
    }

    SAppliqueDrawing d;
    d.SetAplqFabricUUID("a");
    // The picture is set after the UUID because a change of UUID drops it. Setting the same UUID
    // again keeps the picture, even after a change of type.
    d.SetAplqSharedImageBytes(std::make_shared<const std::vector<uint8_t>>(3, 1));
    d.SetAplqType(AppliqueType::PictureApplique);
    d.SetAplqFabricUUID("a");
    EXPECT_TRUE(d.GetAplqSharedImageBytes());
    d.SetAplqFabricUUID("b");
    EXPECT_FALSE(d.GetAplqSharedImageBytes());
}

TEST(AppliqueDrawing, TilePointAndHandleEditTheTileAndItsRotation)
{
    auto d = Square();
    d->SetAplqType(AppliqueType::FabricApplique);
    // The setup calls may have marked the drawing, so the flag is cleared to show that moving the
    // tile point sets it.
    d->SetDirty(false);
    const EnumPointParameters params(1.0f); // handle length 22
    const PointI tile{50, 50};
    d->SetPoint("appliqueTilePoint.0", &tile, CurvePointType(), params);
    EXPECT_EQ(d->GetTileBitmapPoint(), (PointI{50, 50}));
    EXPECT_TRUE(d->IsDirty());
    // The handle lies 30 from the tile point, straight along y, so the rotation becomes 90. Only
    // its direction is kept: enumerated again, it stands at the fixed length of 22, at (50, 72).
    const PointI handle{50, 80};
    d->SetPoint("appliqueTilePoint.1", &handle, CurvePointType(), params);
    EXPECT_EQ(d->GetAplqFabricRotation(), 90);
    std::vector<PointI> seen;
    // Starts at a value the check does not accept, so a callback that never ran cannot pass for
    // flags of 0.
    uint32_t flags = 99;
    d->EnumPointDataRO(
        [&](const std::string& g, const EnumData& data, const MyObject*) {
            if (g == "appliqueTilePoint") {
                seen.assign(data.points, data.points + data.count);
                flags = data.flags;
            }
        },
        "appliqueTilePoint", params);
    EXPECT_EQ(seen, (std::vector<PointI>{{50, 50}, {50, 72}}));
    EXPECT_EQ(flags, 0u);
    // The drawing reports no first or last point, although its outline has four.
    EXPECT_EQ(d->GetFirstPoint(nullptr), nullptr);
    EXPECT_EQ(d->GetLastPoint(nullptr), nullptr);
    // The outline group cannot be deleted, and neither can a hole that the square does not have.
    EXPECT_TRUE(d->DeletePointGroup("outline") == false);
    EXPECT_FALSE(d->DeletePointGroup("hole.0"));
}

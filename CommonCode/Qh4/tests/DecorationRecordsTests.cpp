/*
 * Builds bead, ribbon, yarn and pearl records in memory and checks their chunk bytes, transforms,
 * bounds, and the stitches or hits worked out from them. The usual path is from record to chunk
 * bytes and back, followed by a comparison with the record that went in; ChunkBuilder puts
 * together odd or malformed chunks by hand. A refused chunk shows up in one of two ways, as a null
 * record or as a Qh4Exception, and the tests fix which one applies to which kind of damage.
 */
#include "ChunkBuilder.h"
#include "RecordTestSupport.h"

#include "Maths/CurveToPixels.h"
#include "Qh4/Emb/EmbellishmentThread.h"
#include "Qh4/Emb/RecreationParams/EmbBeadParam.h"
#include "Qh4/Emb/RecreationParams/EmbRibbonParam.h"
#include "Qh4/Emb/RecreationParams/EmbYarnPearlParam.h"
#include "Qh4/Emb/RecreationParams/RibbonHitTest.h"
#include "Qh4/Emb/RecreationParams/YarnStitches.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace QorSoftware;
using namespace QorSoftware::Qh4;
using namespace QorSoftware::Qh4::RecreationParams;
using namespace Qh4Test;
using CommonTypes::PointF;
using CommonTypes::PointI;
using CommonTypes::RectI;

namespace {
// Each point pairs a position with a flag byte. Width is the full width of the band, so the
// default 30 reaches 15 units to either side of the line.
RibbonObject Ribbon(std::vector<std::pair<libQh4::Qh4PointF, uint8_t>> pts, uint16_t width = 30)
{
    RibbonObject r;
    r.Colour = {200, 100, 50};
    r.Width = width;
    r.points = std::move(pts);
    return r;
}

// The default colour 255, 0, 128 has three different bytes, so a swapped channel shows up in the
// encoding test as something other than FF 00 80.
YarnOrPearlObject Object(std::vector<YarnOrPearlPoint> pts, uint16_t size, uint8_t r = 255, uint8_t g = 0,
                         uint8_t b = 128)
{
    YarnOrPearlObject o;
    o.red = r;
    o.green = g;
    o.blue = b;
    o.size = size;
    o.points = std::move(pts);
    return o;
}

// An empty rectangle with its sides swapped to the extremes: the first point merged into it sets
// all four sides, and a result still equal to it means nothing was added.
const RectI kInverted{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
} // namespace

// ---- beads ----------------------------------------------------------------------

TEST(BeadRecord, RoundTripsSingleLineAndOtherElements)
{
    auto rec = std::make_shared<CEmbBeadParam>();
    rec->thread = MakeEmbThread(1, 2, 3, 40, MaterialType::Rayon, "M", "7", "Bead thread");
    BeadsElement single;
    single.PtIndividual = {100, 100};
    single.BeadType = "round";
    single.Size = 30;
    single.Colour = {1, 2, 3};
    BeadsElement line;
    line.ElemType = 1;
    // The flags alternate 1, 0, 1, so a reader that drops the flag byte or repeats the first one
    // cannot match.
    line.points = {{{0, 0}, 1}, {{200, 0}, 0}, {{300, 100}, 1}};
    line.Size = 20;
    line.Spacing = 5;
    line.FollowLine = true;
    BeadsElement other;
    other.ElemType = 2;
    other.Size = 9;
    // Three element types in one record: if reading one of them took too many or too few bytes,
    // the elements after it would come out wrong too.
    rec->elements = {single, line, other};
    const auto rt = SaveLoadSave(rec);
    const auto back = LoadedRecord<CEmbBeadParam>(rt);
    ASSERT_TRUE(back);
    EXPECT_EQ(rt.loaded->GetType(), EmbSubDesignType::Beads);
    EXPECT_EQ(back->thread.nickName, "Bead thread");
    EXPECT_EQ(back->elements, rec->elements);
}

TEST(BeadRecord, OtherElementTypesCarryOnlyTheTrailingValues)
{
    CEmbBeadParam rec;
    BeadsElement other;
    other.ElemType = 2;
    other.BeadType = "x";
    rec.elements = {other};
    const auto body = BodyBytes(rec);
    // ... count 1, type 2, "x", size, spacing, colour, rotation, follow flag.
    const std::vector<uint8_t> tail{0x01, 0x00, 0x00, 0x00, 0x02, 0x01, 0x00, 'x', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    // Compared from the end because the thread is written first. The 18 bytes are a 4-byte count,
    // the type, a 2-byte text length with its one letter, and ten zero bytes for the remaining
    // values.
    EXPECT_EQ(std::vector<uint8_t>(body.end() - long(tail.size()), body.end()), tail);
    // An element of type 2 yields no single beads, so the conversion leaves the list empty instead
    // of keeping the element as it was.
    rec.ConvertToSingleBeads();
    EXPECT_TRUE(rec.elements.empty());
}

TEST(BeadRecord, MissingThreadChunkReadsAsSoldierBlue)
{
    // Body: an "xxxx" chunk where the thread should be, then no elements.
    const Bytes body = ChunkBuilder().Chunk("xxxx", 0, {}).U32(0);
    const auto rec = ReadRecordChunk(ChunkBuilder().Chunk("bead", 0, body));
    ASSERT_TRUE(rec);
    EXPECT_EQ(dynamic_cast<const CEmbBeadParam&>(*rec).thread.nickName, "Soldier Blue");
}

TEST(BeadRecord, BoundsAndTransform)
{
    CEmbBeadParam rec;
    BeadsElement single;
    single.PtIndividual = {100, 100};
    single.Size = 30;
    rec.elements = {single};
    RectI bounds{100, 100, 100, 100};
    rec.UpdateBounds(bounds);
    // Size is a full diameter: 30 gives 15 on each side of the centre, hence 100 - 15 = 85 and 100
    // + 15 = 115.
    EXPECT_EQ(bounds, (RectI{85, 85, 115, 115}));

    BeadsElement line;
    line.ElemType = 1;
    line.points = {{{0, 0}, 1}, {{100, 0}, 1}};
    line.Rotation = 150;
    line.FollowLine = true;
    line.Size = 20;
    rec.elements = {line};
    // The matrix takes (x, y) to (-y, x), so the end of the line at (100, 0) lands on (0, 100).
    // The rotation stays at 150 because the beads follow the line, which has itself turned.
    rec.Transform(Maths::AffineTransform{0, 1, -1, 0, 0, 0}); // a quarter turn
    EXPECT_EQ(rec.elements[0].Rotation, 150);
    EXPECT_NEAR(rec.elements[0].points[1].first.y, 100, 1e-4);
    single.Rotation = 3500;
    single.Transform(Maths::AffineTransform{0, 1, -1, 0, 0, 0});
    // Rotation counts tenths of a degree: 3500 plus 900 for the quarter turn is 4400, and taking
    // off a full turn of 3600 leaves 800.
    EXPECT_EQ(single.Rotation, 800); // reduced into one turn
}

// ---- ribbons --------------------------------------------------------------------

TEST(RibbonRecord, StraightRibbonNeedlePointsEvery15Units)
{
    const PointI control[] = {{0, 0}, {150, 0}};
    const int32_t types[] = {0, 0};
    std::vector<int32_t> breaks;
    const auto pixels = Maths::QorCurveToPixels(control, types, 2, &breaks);
    std::vector<PointI> expected;
    // 150 is a multiple of 15, so the regular steps end exactly on the last point and give 11
    // points with no shorter step at the end.
    for (int x = 0; x <= 150; x += 15)
        expected.push_back({x, 0});
    EXPECT_EQ(RibbonNeedlePoints(pixels, breaks), expected);
}

TEST(RibbonRecord, GoldenNeedleWalkAroundACorner)
{
    // Corner at (40, 0): the break is taken, the walk restarts from it.
    const PointI control[] = {{0, 0}, {40, 0}, {40, 40}};
    const int32_t types[] = {1, 1, 1};
    std::vector<int32_t> breaks;
    const auto pixels = Maths::QorCurveToPixels(control, types, 3, &breaks);
    // From (30, 0) a full step would pass the corner, so the walk takes a step of 10 to (40, 0)
    // and counts 15 afresh from there. The last step, from (40, 30) to (40, 40), is cut to 10 in
    // the same way.
    EXPECT_EQ(RibbonNeedlePoints(pixels, breaks),
              (std::vector<PointI>{{0, 0}, {15, 0}, {30, 0}, {40, 0}, {40, 15}, {40, 30}, {40, 40}}));
}

TEST(RibbonRecord, OnePointRibbonAddsNothing)
{
    CEmbSubDesign sub;
    // The sub-design must stay empty here, because the next call reuses it and the single colour
    // expected afterwards has to come from that call alone.
    ReplaceEmbSubDesignStitchesFromRibbon(Ribbon({{{5, 5}, 0}}), sub);
    EXPECT_EQ(sub.GetStitchCount(), 0u);
    ReplaceEmbSubDesignStitchesFromRibbon(Ribbon({{{0, 0}, 0}, {{150, 0}, 0}}), sub);
    ASSERT_EQ(sub.GetColourCount(), 1u);
    EXPECT_EQ(sub.GetColour(0).nickName, "Ribbon");
    // The colour change is the first stitch and sits on the ribbon's start point, so the stitches
    // after it already belong to the new colour.
    EXPECT_EQ(sub.stitches.front().stitchType, EmbStitchType::ColourChange);
    EXPECT_EQ(sub.stitches.front().pt, (PointI{0, 0}));
    EXPECT_EQ(sub.stitches.back().pt, (PointI{150, 0}));
}

TEST(RibbonRecord, ChunkBytesRoundTripAndOtherTagsLeaveTheRecord)
{
    CEmbRibbonParam rec;
    rec.ribbons = {Ribbon({{{0, 0}, 1}, {{100, 50}, 0}, {{200, 0}, 1}}, 40), Ribbon({{{5, 5}, 0}, {{9, 9}, 0}}, 12)};
    rec.ribbons[0].lineFlag = 3;
    const auto bytes = rec.CreateRibbonChunkBytes();
    // Must hold before the tag is read, since the next line takes four bytes from the start
    // without a check of its own.
    ASSERT_GE(bytes.size(), 12u);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "ribn");
    CEmbRibbonParam back;
    back.ReadFromRibbonChunkBytes(bytes);
    ASSERT_EQ(back.ribbons.size(), 2u);
    EXPECT_EQ(back.ribbons[0].points, rec.ribbons[0].points);
    EXPECT_EQ(back.ribbons[0].Width, 40);
    EXPECT_EQ(back.ribbons[1].Colour, rec.ribbons[1].Colour);
    EXPECT_EQ(back.ribbons[0].lineFlag, 0); // not stored

    CEmbRibbonParam untouched = rec;
    // With a foreign tag the reader has to leave before it touches the ribbon list; clearing the
    // list first would lose the two ribbons already held.
    untouched.ReadFromRibbonChunkBytes(ChunkBuilder().Chunk("purl", 0, Bytes(15, 0)));
    EXPECT_EQ(untouched.ribbons.size(), 2u);

    const auto rt = SaveLoadSave(std::make_shared<CEmbRibbonParam>(rec));
    EXPECT_EQ(rt.loaded->GetType(), EmbSubDesignType::Ribbon);
}

TEST(RibbonRecord, AbsurdGeometryIsRefusedAtLoad)
{
    // One ribbon, two points, the second far outside the design space.
    const Bytes body = ChunkBuilder()
                           .U32(1)
                           .U32(2)
                           .Raw({0, 0, 0, 0, 0, 0, 0, 0, 0})
                           .Raw({0x00, 0x00, 0x80, 0x4F, 0, 0, 0, 0, 0}) // x = 4.29e9
                           .Raw({1, 2, 3, 4, 0});
    // A point takes nine bytes, two floats and a flag. The bytes 00 00 80 4F are the float 2 to
    // the power 32, which no 32-bit integer coordinate can hold.
    CEmbRibbonParam rec;
    try {
        rec.ReadFromRibbonChunkBytes(ChunkBuilder().Chunk("ribn", 0, body));
        // FAIL returns from the test without throwing, so the catch below sees nothing but an
        // exception from the read.
        FAIL();
    } catch (const libQh4::Qh4Exception& e) {
        EXPECT_EQ(e.code, -2);
    }
    // A count far beyond the data is a short read, not an allocation.
    try {
        rec.ReadFromRibbonChunkBytes(ChunkBuilder().Chunk("ribn", 0, ChunkBuilder().U32(0xFFFFFFFF).U32(0xFFFFFFFF)));
        FAIL();
    } catch (const libQh4::Qh4Exception& e) {
        EXPECT_EQ(e.code, -2);
    }
}

TEST(RibbonHitTest, BandStepperTrianglesAndJoints)
{
    std::vector<Triangle> tris;
    BandStepper s(2, [&tris](const Triangle& t) { tris.push_back(t); });
    s.Add({0, 0});
    // The repeated point gives a step of no length, which has no direction to build a band from;
    // it must add no triangle, so the count stays at two after the third point.
    s.Add({0, 0});
    s.Add({10, 0});
    ASSERT_EQ(tris.size(), 2u);
    // The step from (0, 0) to (10, 0) with half-width 2 is a rectangle between y = -2 and y = 2,
    // split along the diagonal from (0, 2) to (10, -2) that both triangles share.
    EXPECT_EQ(tris[0], (Triangle{PointF{0, 2}, PointF{10, 2}, PointF{10, -2}}));
    EXPECT_EQ(tris[1], (Triangle{PointF{0, 2}, PointF{10, -2}, PointF{0, -2}}));
    s.Add({10, 10});
    EXPECT_GE(tris.size(), 2u + 2u + 4u); // the second rectangle and two fans of two or more
}

TEST(RibbonHitTest, PicksBandsThenNearPoints)
{
    CEmbRibbonParam rec;
    EXPECT_TRUE(EnumRibbonsHitTriangles(rec, {}).empty());
    const RibbonHit none = RibbonsLineHitTest({0, 0}, rec, {}, 1);
    EXPECT_FALSE(none.hit);
    // A miss also reports ribbon index 0, which is a valid index, so callers have to look at hit
    // before they use it.
    EXPECT_EQ(none.ribbonIndex, 0u);
    EXPECT_EQ(none.pointIndex, -1);

    rec.ribbons = {Ribbon({{{0, 0}, 0}, {{300, 0}, 0}}, 2), Ribbon({{{0, 100}, 1}, {{300, 100}, 0}}, 20)};
    // Width 2 at scale 1: half-width max(2, 1) = 2.
    auto hit = RibbonsLineHitTest({150, 1}, rec, {}, 1);
    EXPECT_TRUE(hit.hit);
    EXPECT_EQ(hit.ribbonIndex, 0u);
    EXPECT_EQ(hit.pointIndex, -1);
    // Four units off the line is outside the half-width of 2, and both end points are 150 units
    // away, too far for the point test to step in.
    EXPECT_FALSE(RibbonsLineHitTest({150, 4}, rec, {}, 1).hit);
    // Eight units off the second ribbon's line is within its half-width of 10.
    hit = RibbonsLineHitTest({150, 108}, rec, {}, 1);
    EXPECT_EQ(hit.ribbonIndex, 1u);
    // Outside every band but within 10 of a corner point (by the larger axis distance).
    hit = RibbonsLineHitTest({-8, 92}, rec, {}, 1);
    EXPECT_TRUE(hit.hit);
    EXPECT_EQ(hit.ribbonIndex, 1u);
    EXPECT_EQ(hit.pointIndex, 0);
    // The transform moves the ribbons before the test.
    EXPECT_TRUE(RibbonsLineHitTest({1150, 1}, rec, Maths::AffineTransform{1, 0, 0, 1, 1000, 0}, 1).hit);
}

TEST(RibbonRecord, BoundsCoverTheBand)
{
    CEmbRibbonParam rec;
    rec.ribbons = {Ribbon({{{0, 0}, 0}, {{300, 0}, 0}}, 30)};
    RectI bounds = kInverted;
    rec.UpdateBounds(bounds);
    // Rectangles along the stitches, no end caps.
    EXPECT_EQ(bounds, (RectI{0, -15, 300, 15}));
}

// ---- yarn and pearl records -----------------------------------------------------

TEST(YarnPearlRecord, ObjectDataEncoding)
{
    CEmbYarnPearlBase base;
    // No data at all and an empty list are different states: GetObjects gives no value before the
    // first SetObjects, and an empty list after setting one.
    EXPECT_FALSE(base.GetObjects().has_value());
    base.SetObjects({});
    ASSERT_TRUE(base.GetObjects().has_value());
    EXPECT_TRUE(base.GetObjects()->empty());

    auto o = Object({{1, 2, 1}, {3, 4, 0}}, 20);
    o.selected = true;
    base.SetObjects({o});
    EXPECT_EQ(base.objectCount, 1u);
    // One object of two points takes 4 + 2 * 9 + 3 + 2 = 27 bytes, with the low byte first in the
    // numbers.
    const std::vector<uint8_t> expected{
        0x02, 0x00, 0x00, 0x00,                         // point count
        0x00, 0x00, 0x80, 0x3F, 0x00, 0x00, 0x00, 0x40, // (1.0, 2.0)
        0x01,                                           // corner
        0x00, 0x00, 0x40, 0x40, 0x00, 0x00, 0x80, 0x40, // (3.0, 4.0)
        0x00,                                           // smooth
        0xFF, 0x00, 0x80,                               // colour
        0x14, 0x00,                                     // size 20
    };
    EXPECT_EQ(*base.objectData, expected);
    const auto back = base.GetObjects();
    ASSERT_TRUE(back && back->size() == 1);
    // The selected mark is not part of the 27 bytes, so it comes back false and is cleared here
    // before the comparison.
    o.selected = false;
    EXPECT_EQ(back->front(), o);
}

TEST(YarnPearlRecord, ChunkBodiesAndShortData)
{
    CEmbYarnParam empty;
    // The 15 bytes are the object count (4), a flag (1), an empty text's length (2), the object
    // data length (4) and the trailing block length (4), all zero.
    EXPECT_EQ(BodyBytes(empty), std::vector<uint8_t>(15, 0));
    const auto read = ReadRecordChunk(ChunkBytes(empty));
    ASSERT_TRUE(read);
    const auto& y = dynamic_cast<const CEmbYarnParam&>(*read);
    EXPECT_EQ(y.yarnPearl.objectCount, 0u);
    ASSERT_TRUE(y.yarnPearl.objectData);
    EXPECT_TRUE(y.yarnPearl.objectData->empty());

    // Ends right after the count: refused, not an error.
    EXPECT_TRUE(ReadRecordChunk(ChunkBuilder().Chunk("yarn", 0, ChunkBuilder().U32(1))) == nullptr);
    // Ends inside the object bytes: a short read.
    const Bytes cut = ChunkBuilder().U32(1).U8(0).U16(0).U32(27).Raw({2, 0, 0});
    EXPECT_THROW(ReadRecordChunk(ChunkBuilder().Chunk("purl", 0, cut)), libQh4::Qh4Exception);
    // Object data that does not hold the counted objects is refused at load.
    const Bytes inconsistent = ChunkBuilder().U32(2).U8(0).U16(0).U32(9).Raw(Bytes(9, 0)).U32(0);
    try {
        (void)ReadRecordChunk(ChunkBuilder().Chunk("yarn", 0, inconsistent));
        FAIL();
    } catch (const libQh4::Qh4Exception& e) {
        EXPECT_EQ(e.code, -2);
    }
    // A reserved trailing block is read over.
    const Bytes trailing = ChunkBuilder().U32(0).U8(1).Str("r").U32(0).U32(2).Raw({7, 7}).U32(1).U32(2).U32(3).U32(4);
    EXPECT_TRUE(ReadRecordChunk(ChunkBuilder().Chunk("purl", 0, trailing)) != nullptr);
    EXPECT_TRUE(ReadRecordChunk(ChunkBuilder().Chunk("purl", 1, Bytes(15, 0))) == nullptr);
}

TEST(YarnPearlRecord, RoundTripsTransformsAndBounds)
{
    auto pearl = std::make_shared<CEmbPearlParam>();
    pearl->yarnPearl.SetObjects({Object({{0, 0, 0}, {200, 0, 0}}, 40), Object({{0, 100, 1}, {50, 150, 0}}, 20)});
    const auto rt = SaveLoadSave(pearl);
    const auto back = LoadedRecord<CEmbPearlParam>(rt);
    ASSERT_TRUE(back);
    EXPECT_EQ(rt.loaded->GetType(), EmbSubDesignType::Pearls);
    EXPECT_EQ(*back->yarnPearl.GetObjects(), *pearl->yarnPearl.GetObjects());
    auto yarn = std::make_shared<CEmbYarnParam>();
    yarn->yarnPearl.SetObjects({Object({{0, 0, 0}, {100, 0, 0}}, 30)});
    EXPECT_EQ(SaveLoadSave(yarn).loaded->GetType(), EmbSubDesignType::Yarn);

    auto moved = *pearl;
    moved.Transform(Maths::AffineTransform{1, 0, 0, 1, 10, -5});
    // Both lists are read after the move, so a transform that also changed the source record would
    // make the offsets below come out as zero and fail.
    const auto a = *pearl->yarnPearl.GetObjects(), b = *moved.yarnPearl.GetObjects();
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].size, b[i].size);
        for (size_t k = 0; k < a[i].points.size(); ++k) {
            EXPECT_EQ(b[i].points[k].x, a[i].points[k].x + 10);
            EXPECT_EQ(b[i].points[k].y, a[i].points[k].y - 5);
            EXPECT_EQ(b[i].points[k].corner, a[i].points[k].corner);
        }
    }
    EXPECT_NE(moved.yarnPearl.objectData, pearl->yarnPearl.objectData);

    RectI bounds = kInverted;
    CEmbYarnPearlBase none;
    none.UpdateBoundsByEnlargedStitches(bounds, false);
    // A record without objects must leave the rectangle alone; the next check relies on it still
    // being inverted.
    EXPECT_EQ(bounds, kInverted);
    CEmbYarnPearlBase one;
    one.SetObjects({Object({{0, 0, 0}, {200, 0, 0}}, 40)});
    one.UpdateBoundsByEnlargedStitches(bounds, false);
    // Pearl stitches run from -20 (lead-in) to 212 (end ties), grown by 20.
    EXPECT_EQ(bounds, (RectI{-40, -20, 232, 20}));
}

TEST(EmbellishmentThread, KindsAndFallback)
{
    const CEmbThread yarn = MakeEmbellishmentThread(EmbellishmentThreadType::Yarn, 10, 20, 30);
    ASSERT_EQ(yarn.colours.size(), 1u);
    // Red is the lowest byte: 10, 20 and 30 are 0A, 14 and 1E, giving 1E140A.
    EXPECT_EQ(yarn.colours[0].rgb, 0x1E140Au);
    EXPECT_EQ(yarn.colours[0].length, 1u);
    EXPECT_EQ(yarn.manufacturerName, "Embellishment Attachment - Yarn");
    EXPECT_EQ(yarn.serialNumber, "");
    EXPECT_EQ(yarn.nickName, "Yarn");
    EXPECT_EQ(yarn.materialType, MaterialType::Rayon);
    EXPECT_EQ(yarn.threadWeight, 40);
    EXPECT_FALSE(yarn.colourEffect);
    // A kind outside the known ones ignores the given colour and falls back to mid grey with empty
    // names.
    const CEmbThread other = MakeEmbellishmentThread(EmbellishmentThreadType(7), 10, 20, 30);
    EXPECT_EQ(other.colours[0].rgb, 0x808080u);
    EXPECT_EQ(other.manufacturerName, "");
    EXPECT_EQ(other.nickName, "");
}

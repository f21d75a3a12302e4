/*
 * Checks that recreation records, the parameter blocks attached to embroidery sub-designs, survive
 * being written as a chunk and read back, and that moving a sub-design updates them. Round-trip
 * tests fill a record, send it through SaveLoadSave and compare what LoadedRecord returns; others
 * look at raw bytes, from ChunkBytes with the 12-byte header or from BodyBytes without it.
 * Operations on a sub-design put a changed copy in place of its attached record, so the tests
 * fetch the record again afterwards.
 */
#include "ChunkBuilder.h"
#include "RecordTestSupport.h"

#include "Qh4/Emb/RecreationParams/EmbLetteringParam.h"
#include "Qh4/Emb/RecreationParams/EmbMonogramParam.h"
#include "Qh4/Emb/RecreationParams/EmbSuperDesignParam.h"
#include "Qh4/Emb/RecreationParams/EmbTransformationParam.h"
#include "Qh4/Emb/RecreationParams/EmbVodSubDesignParam.h"
#include "Qh4/Emb/RecreationParams/RecordFields.h"
#include "Qh4/Emb/SubDesignQueries.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace QorSoftware;
using namespace QorSoftware::Qh4;
using namespace QorSoftware::Qh4::RecreationParams;
using namespace Qh4Test;

namespace {
// With this matrix x' = cos * x - sin * y and y' = sin * x + cos * y, so 90 degrees carries (10,
// 0) to (0, 10).
Maths::AffineTransform Rotation(double degrees)
{
    const double a = degrees * 3.141592653589793 / 180;
    return Maths::AffineTransform{float(std::cos(a)), float(std::sin(a)), float(-std::sin(a)), float(std::cos(a)), 0, 0};
}

// Indexes 0 and 3 leave a gap, so a reader that numbered replacements by position would return 1
// for the second and fail.
std::vector<ThreadReplacement> TwoReplacements()
{
    CEmbThread red = MakeEmbThread(200, 10, 10, 40, MaterialType::Rayon, "Maker", "101", "Red");
    return {ThreadReplacement{0, MakeSoldierBlue()}, ThreadReplacement{3, red}};
}

// Compares colour index, nickname and colours, not the other thread fields. The size check is an
// ASSERT because the loop indexes b by a's length; it ends only this helper, and the calling test
// goes on.
void ExpectSameReplacements(const std::vector<ThreadReplacement>& a, const std::vector<ThreadReplacement>& b)
{
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].ColourIndex, b[i].ColourIndex);
        EXPECT_EQ(a[i].thread.nickName, b[i].thread.nickName);
        EXPECT_EQ(a[i].thread.colours, b[i].thread.colours);
    }
}
} // namespace

// Stored angles are tenths of a degree. TurnRotation adds the angle of the matrix and keeps the
// result from 0 up to, but not including, 3600.
TEST(RecordRotation, TurnsAreReducedIntoOneFullTurn)
{
    // 350 + 20 degrees is 10 degrees, not 370: the 16-bit field never wraps.
    EXPECT_EQ(TurnRotation(3500, Rotation(20)), 100);
    // Going below zero wraps the other way: 0 - 300 + 3600 = 3300.
    EXPECT_EQ(TurnRotation(0, Rotation(-30)), 3300);
    EXPECT_EQ(TurnRotation(1234, Maths::AffineTransform{}), 1234);
    uint16_t r = 0;
    // Forty quarter turns are ten full ones. Each result feeds the next call, so rounding errors
    // must not build up, and a completed turn must give 0, not 3600.
    for (int i = 0; i < 40; ++i)
        r = TurnRotation(r, Rotation(90));
    EXPECT_EQ(r, 0);
}

TEST(TransformationRecord, RoundTripsThroughTheContainer)
{
    auto rec = std::make_shared<CEmbTransformationParam>();
    auto source = std::make_shared<CEmbSubDesign>();
    source->AddColourStitch(MakeSoldierBlue(), CommonTypes::PointI{5, 5});
    source->AddStitch(CEmbStitch(CommonTypes::PointI{50, 60}, EmbStitchType::Stitch, true, true));
    rec->design = source;
    rec->ScaleX = 1.5f;
    rec->ScaleY = 0.5f;
    rec->Rotation = 450;
    rec->Translation = {12.5f, -3};
    // Only one of the three flags is set and the other two are checked to be false, so flags
    // stored in swapped places would show.
    rec->IsFlipTopToBottom = true;
    rec->replacements = TwoReplacements();
    const auto back = LoadedRecord<CEmbTransformationParam>(SaveLoadSave(rec));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->ScaleX, 1.5f);
    EXPECT_EQ(back->ScaleY, 0.5f);
    EXPECT_EQ(back->Rotation, 450);
    EXPECT_EQ(back->Translation, (libQh4::Qh4PointF{12.5f, -3}));
    EXPECT_FALSE(back->IsResize);
    EXPECT_FALSE(back->IsFlipLeftToRight);
    EXPECT_TRUE(back->IsFlipTopToBottom);
    ExpectSameReplacements(back->replacements, rec->replacements);
    ASSERT_TRUE(back->design);
    // The colour stitch counts too: it is number 0, and the plain stitch at (50, 60) is number 1.
    ASSERT_EQ(back->design->GetStitchCount(), 2u);
    EXPECT_EQ(back->design->GetStitchAt(1).pt, (CommonTypes::PointI{50, 60}));
}

TEST(TransformationRecord, TranslationMovesTheAnchorOnlyAndCopiesShareTheDesign)
{
    CEmbTransformationParam rec;
    rec.design = std::make_shared<CEmbSubDesign>();
    rec.Rotation = 100;
    rec.Translation = {1, 2};
    rec.Transform(Maths::AffineTransform{1, 0, 0, 1, 10, -5});
    EXPECT_EQ(rec.Translation, (libQh4::Qh4PointF{11, -3}));
    EXPECT_EQ(rec.Rotation, 100);
    auto clone = rec.Clone();
    // Comparing shared pointers compares addresses: the clone refers to the same nested design
    // object, not to a copy of it.
    EXPECT_EQ(dynamic_cast<CEmbTransformationParam&>(*clone).design, rec.design);
    // No replacements: the body ends with the 16-bit count 0.
    const auto body = BodyBytes(rec);
    ASSERT_GE(body.size(), 2u);
    EXPECT_EQ(body[body.size() - 2], 0);
    EXPECT_EQ(body[body.size() - 1], 0);
}

// A version the reader does not accept gives a null record, not an exception. Which versions are
// accepted depends on the record type: 1 is refused for the transformation record, while lettering
// is written as 1.
TEST(RecreationRecords, UnreadableVersionsLeaveTheSubDesignWithoutRecord)
{
    CEmbMonogramParam rec;
    auto bytes = ChunkBytes(rec);
    EXPECT_TRUE(ReadRecordChunk(bytes) != nullptr);
    // The tag takes bytes 0 to 3, so index 4 is the low byte of the little-endian 32-bit version.
    bytes[4] = 2; // version 2
    EXPECT_TRUE(ReadRecordChunk(bytes) == nullptr);
    CEmbTransformationParam trns;
    trns.design = std::make_shared<CEmbSubDesign>();
    bytes = ChunkBytes(trns);
    bytes[4] = 1;
    EXPECT_TRUE(ReadRecordChunk(bytes) == nullptr);
}

TEST(LetteringRecord, RoundTripsAndReadsVersionZeroAlike)
{
    auto rec = std::make_shared<CEmbLetteringParam>();
    rec->FontUUID = "0123456789abcdef0123456789abcdef";
    // E2 80 A8 is the UTF-8 form of U+2028, the line separator. The last escape may stand right
    // before the W because W is not a hex digit.
    rec->Text = "Hello\xe2\x80\xa8World";
    rec->IsReverse = true;
    rec->Height = 150;
    rec->Gap = -4;
    rec->Rotation = 900;
    rec->Translation = {100, 200};
    rec->ScaleWidth = 1.25f;
    rec->ScaleHeight = 0.75f;
    rec->DivivirionType = 2;
    rec->Alignment = 1;
    rec->LineSpacing = 30;
    rec->IsFlipLeftRight = true;
    rec->ColorSort = true;
    rec->EnvelopeType = 7;
    rec->EnvelopeData = {1, 2, 3};
    rec->StitchAttributesData = {9, 8};
    rec->replacements = TwoReplacements();
    const auto back = LoadedRecord<CEmbLetteringParam>(SaveLoadSave(rec));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->FontUUID, rec->FontUUID);
    EXPECT_EQ(back->Text, rec->Text);
    EXPECT_TRUE(back->IsReverse);
    EXPECT_EQ(back->Gap, -4);
    EXPECT_EQ(back->Rotation, 900);
    EXPECT_TRUE(back->ColorSort);
    EXPECT_TRUE(back->IsFlipLeftRight);
    EXPECT_FALSE(back->IsFlipTopBottom);
    EXPECT_EQ(back->EnvelopeData, rec->EnvelopeData);
    EXPECT_EQ(back->StitchAttributesData, rec->StitchAttributesData);
    ExpectSameReplacements(back->replacements, rec->replacements);

    auto bytes = ChunkBytes(*rec);
    EXPECT_EQ(bytes[4], 1); // write version
    // The same body relabelled as version 0 must load alike. Writing the loaded record again and
    // comparing whole chunks also covers fields not checked above, such as Height and LineSpacing.
    bytes[4] = 0;
    const auto v0 = ReadRecordChunk(bytes);
    ASSERT_TRUE(v0);
    EXPECT_EQ(ChunkBytes(dynamic_cast<const CEmbLetteringParam&>(*v0)), ChunkBytes(*rec));
}

TEST(LetteringRecord, EmptyIdentifierAndBlocksAreZeroes)
{
    CEmbLetteringParam rec;
    const auto body = BodyBytes(rec);
    // 16 zero bytes for the font, then the empty text's length.
    ASSERT_GE(body.size(), 18u);
    EXPECT_EQ(std::vector<uint8_t>(body.begin(), body.begin() + 18), std::vector<uint8_t>(18, 0));
    // Loading turns the sixteen zero bytes back into an empty id, not into a text of 32 zeros.
    const auto back = ReadRecordChunk(ChunkBytes(rec));
    ASSERT_TRUE(back);
    EXPECT_EQ(dynamic_cast<const CEmbLetteringParam&>(*back).FontUUID, "");
}

// Transform turns the anchor about the origin, (10, 0) to (0, 10), but leaves the stored angle at
// 300. The anchor needs a tolerance because the computed cosine of 90 degrees is not exactly 0.
TEST(MonogramRecord, KeepsItsRotationWhenTurnedAndHasTheFixedEmptySize)
{
    auto rec = std::make_shared<CEmbMonogramParam>();
    rec->Rotation = 300;
    rec->Translation = {10, 0};
    rec->Transform(Rotation(90));
    EXPECT_EQ(rec->Rotation, 300);
    EXPECT_NEAR(rec->Translation.x, 0, 1e-5);
    EXPECT_NEAR(rec->Translation.y, 10, 1e-5);
    // Position, angle, bool, count, size.
    EXPECT_EQ(BodyBytes(CEmbMonogramParam{}).size(), size_t(8 + 2 + 1 + 2 + 4));
    rec->IsResize = true;
    rec->MonogramData = {4, 5, 6, 7};
    rec->replacements = TwoReplacements();
    const auto back = LoadedRecord<CEmbMonogramParam>(SaveLoadSave(rec));
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->IsResize);
    EXPECT_EQ(back->MonogramData, rec->MonogramData);
    ExpectSameReplacements(back->replacements, rec->replacements);
}

TEST(MonogramRecord, SubDesignTransformMovesTheRecordWithIt)
{
    CEmbSubDesign sub;
    sub.AddColourStitch(MakeSoldierBlue(), CommonTypes::PointI{0, 0});
    auto rec = std::make_shared<CEmbMonogramParam>();
    rec->Translation = {5, 5};
    sub.SetRecreationParams(rec);
    StitchAlgorithms::Transform(sub, Maths::AffineTransform{1, 0, 0, 1, 10, 20});
    // The transform attaches a moved copy, (5, 5) + (10, 20) = (15, 25), while rec still points to
    // the old record; hence the new fetch.
    const auto moved = std::dynamic_pointer_cast<const CEmbMonogramParam>(sub.GetRecreationParams());
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved->Translation, (libQh4::Qh4PointF{15, 25}));
    EXPECT_EQ(rec->Translation, (libQh4::Qh4PointF{5, 5})); // the attached record is never changed
}

// Index 7 and type 2 differ, so a swap would show. The type follows directly at byte 17, which
// leaves the index a single byte.
TEST(SuperDesignRecord, IndexBeforeTypeAndFlagsRoundTrip)
{
    auto rec = std::make_shared<CEmbSuperDesignParam>();
    rec->Type = 2;
    rec->DesignIndex = 7;
    rec->IsFlipLeftRight = rec->IsFlipTopBottom = true;
    rec->StitchAttributesData = {1};
    const auto body = BodyBytes(*rec);
    ASSERT_GE(body.size(), 18u);
    EXPECT_EQ(body[16], 0x07); // design index
    EXPECT_EQ(body[17], 0x02); // type
    const auto back = LoadedRecord<CEmbSuperDesignParam>(SaveLoadSave(rec));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Type, 2);
    EXPECT_EQ(back->DesignIndex, 7);
    EXPECT_TRUE(back->IsFlipLeftRight && back->IsFlipTopBottom);
    EXPECT_EQ(back->StitchAttributesData, rec->StitchAttributesData);
}

TEST(VodRecord, RoundTripsWithItsTextsLast)
{
    auto rec = std::make_shared<CEmbVodSubDesignParam>();
    // These bytes sit behind a shared pointer to a const vector, unlike the plain vectors of the
    // other records, so the round trip has to compare contents and not pointers.
    rec->StitchAttributesData = std::make_shared<const std::vector<uint8_t>>(std::vector<uint8_t>{'%', 'C', 'A', 'N', 1});
    rec->Rotation = 10;
    rec->Notes = "N";
    rec->Settings = "S";
    const auto body = BodyBytes(*rec);
    // ... count 0, "N" (length 1), "S" (length 1).
    const std::vector<uint8_t> tail{0x00, 0x00, 0x01, 0x00, 'N', 0x01, 0x00, 'S'};
    EXPECT_EQ(std::vector<uint8_t>(body.end() - 8, body.end()), tail);
    const auto back = LoadedRecord<CEmbVodSubDesignParam>(SaveLoadSave(rec));
    ASSERT_TRUE(back);
    ASSERT_TRUE(back->StitchAttributesData);
    EXPECT_EQ(*back->StitchAttributesData, *rec->StitchAttributesData);
    EXPECT_EQ(back->Notes, "N");
    EXPECT_EQ(back->Settings, "S");
}

// No bytes are assigned here, yet the loaded record holds a pointer to an empty vector instead of
// null.
TEST(VodRecord, RecordWithoutBytesStillLoads)
{
    auto rec = std::make_shared<CEmbVodSubDesignParam>();
    const auto back = LoadedRecord<CEmbVodSubDesignParam>(SaveLoadSave(rec));
    ASSERT_TRUE(back);
    ASSERT_TRUE(back->StitchAttributesData);
    EXPECT_TRUE(back->StitchAttributesData->empty());
}

// Both functions change only a VOD record. With no record, or one of another type, they return
// false, and the lettering record stays attached as the same object.
TEST(VodRecord, OffsetsAndTextsReplaceTheAttachedRecord)
{
    CEmbSubDesign sub;
    EXPECT_FALSE(ApplyOffsetToEmbeddedVOD(sub, 1, 1));
    auto lettering = std::make_shared<CEmbLetteringParam>();
    sub.SetRecreationParams(lettering);
    EXPECT_FALSE(ApplyOffsetToEmbeddedVOD(sub, 1, 1));
    EXPECT_FALSE(ApplyNotesAndSettingsToEmbeddedVOD(sub, "a", "b"));
    EXPECT_EQ(sub.GetRecreationParams(), lettering);

    auto vod = std::make_shared<CEmbVodSubDesignParam>();
    vod->StitchAttributesData = std::make_shared<const std::vector<uint8_t>>(3, uint8_t(1));
    sub.SetRecreationParams(vod);
    // Offsets add up from call to call: (0, 0) + (3, 4) + (-1, 0) = (2, 4).
    EXPECT_TRUE(ApplyOffsetToEmbeddedVOD(sub, 3, 4));
    EXPECT_TRUE(ApplyOffsetToEmbeddedVOD(sub, -1, 0));
    EXPECT_TRUE(ApplyNotesAndSettingsToEmbeddedVOD(sub, "notes", "settings"));
    const auto now = std::dynamic_pointer_cast<const CEmbVodSubDesignParam>(sub.GetRecreationParams());
    ASSERT_TRUE(now);
    EXPECT_EQ(now->Translation, (libQh4::Qh4PointF{2, 4}));
    EXPECT_EQ(now->Notes, "notes");
    // Equal pointers mean that the replacing record shares the attribute bytes with the old one,
    // which itself keeps its translation of (0, 0).
    EXPECT_EQ(now->StitchAttributesData, vod->StitchAttributesData);
    EXPECT_EQ(vod->Translation, (libQh4::Qh4PointF{0, 0}));
}

TEST(RecreationRecords, TruncatedBodiesAreShortReads)
{
    CEmbLetteringParam rec;
    rec.Text = "abc";
    rec.EnvelopeData = {1, 2, 3, 4};
    const auto bytes = ChunkBytes(rec);
    // Starting at 12 keeps the header of tag, version and size whole; a smaller cut would also
    // make cut - 12 wrap to a huge unsigned number.
    for (size_t cut = 12; cut < bytes.size(); ++cut) {
        auto shortBytes = bytes;
        shortBytes.resize(cut);
        // Fix the frame's size so only the body is short.
        const uint32_t size = uint32_t(cut - 12);
        // The size lies little-endian in bytes 8 to 11, so a body of 20 bytes is written as 14 00
        // 00 00 in hex.
        for (int i = 0; i < 4; ++i)
            shortBytes[8 + i] = uint8_t(size >> (8 * i));
        try {
            (void)ReadRecordChunk(shortBytes);
            ADD_FAILURE() << "cut at " << cut;
        } catch (const libQh4::Qh4Exception& e) {
            EXPECT_EQ(e.code, -2) << cut;
        }
    }
}

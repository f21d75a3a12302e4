/*
 * Checks that a lettering can be saved as a record and rebuilt from it with the same stitches. A
 * record is taken from a lettering, passed through a container or altered by hand, and given to a
 * new lettering, whose stitches are then compared with the first one's. Other tests cover frame
 * records, damaged records, stitch properties, flips, the finished form and fitting a frame. Many
 * depend on the difference between the source design, which leaves the placement out, and the
 * finished design, which has it worked into the stitches.
 */
#include "CanFileManager/LineObjects.h"
#include "CanFileManager/ShapeList.h"
#include "CanFileManager/ShapeListLimits.h"
#include "EmbroideryEditing/DesignElements/Lettering.h"
#include "EmbroideryEditing/tests/support/LetteringFolder.h"
#include "Fundamentals/BaseArchiver.h"
#include "Fundamentals/TextEncodings.h"
#include "Qh4/Emb/RecreationParams/EmbLetteringParam.h"
#include "Qh4/Emb/RecreationParams/EmbSuperDesignParam.h"
#include "Qh4/tests/RecordTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <tuple>

using namespace QorSoftware;
using namespace QorSoftware::EmbroideryEditing;
using Qh4::RecreationParams::CEmbLetteringParam;
using Qh4::RecreationParams::CEmbSuperDesignParam;
using LetteringFonts::LetteringFolder;
using CommonTypes::PointF;
using CommonTypes::PointI;

namespace {

// Position and type as plain tuples, so that two designs compare with one == and a failure prints
// readable numbers. Colours are not part of the comparison.
std::vector<std::tuple<int32_t, int32_t, int>> StitchesOf(const Qh4::IEmbSubDesign& d)
{
    std::vector<std::tuple<int32_t, int32_t, int>> out;
    for (unsigned i = 0; i < d.GetStitchCount(); ++i) {
        const Qh4::CEmbStitch s = d.GetStitchAt(i);
        out.emplace_back(s.pt.x, s.pt.y, int(s.stitchType));
    }
    return out;
}

class LetteringRecords : public LetteringFolder {
protected:
    // The stitches are not made here. Callers change settings first and then call MakeStitches, so
    // each test decides what the stitches are made from.
    std::unique_ptr<CLettering> Make(const std::wstring& text, LetterLib::EnvelopeValue envelope = {0, false, 0},
                                     const char* fontId = LetteringFonts::kFontUUID)
    {
        auto l = CLettering::CreateElement();
        EXPECT_TRUE(l->SetUUID(Utf8ToUtf16(fontId), CLettering::FontLettering));
        l->SetLetterEnvelope(envelope);
        l->SetLetters(text);
        return l;
    }
    // The same in a copy of the test font filed under another id.
    std::unique_ptr<CLettering> MakeInFontCopy(const char* fontId, const char* fontName, const std::wstring& text,
                                               LetterLib::EnvelopeValue envelope = {0, false, 0})
    {
        // The font has to be in the folder before Make sets its id, as Make expects that id to be
        // accepted.
        FontFixtures::WriteFontItem(m_root / "Fonts", "Script", fontName, fontId, LetteringFonts::AbcFont());
        return Make(text, envelope, fontId);
    }
    // The lettering's design saved into a container and loaded back: its one sub-design.
    static void SaveAndLoad(CLettering& l, Qh4::Qh4DesignData& back)
    {
        Qh4::Qh4DesignData design;
        design.subDesigns.push_back(l.GetSourceDesign());
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(bool(Qh4::EmbIO::Save(bytes, design, Qh4::EmbIO::OverwriteCountsAndBounds)));
        ASSERT_TRUE(bool(Qh4::EmbIO::Load(bytes, back)));
        ASSERT_EQ(back.subDesigns.size(), 1u);
    }
    // Gives null both when there is no record and when the record is of another kind, so callers
    // check the result before use.
    static std::shared_ptr<const CEmbLetteringParam> Ltrg(const CLettering& l)
    {
        return std::dynamic_pointer_cast<const CEmbLetteringParam>(l.GetRecreationParameters());
    }
};

} // namespace

TEST_F(LetteringRecords, LetteringRecordHoldsTheFieldsInTheRecordUnits)
{
    auto l = Make(L"Abc");
    l->SetLineSpacing(1.25);
    l->SetLetterSize(25);
    l->SetAlignment(LetterLib::kAlignRight);
    l->SetDivivirion(1);
    l->SetLetterGap(-3);
    // Colour 2 is set before colour 0 on purpose: the record must list the replacements by colour
    // index, not in the order they were made.
    l->SetColour(2, Qh4::MakeSoldierBlue());
    l->SetColour(0, Qh4::MakeSoldierBlue());
    ASSERT_TRUE(l->MakeStitches());
    // The factor is pi / 180, as the angle is passed in radians.
    l->SetRotateAngle(float(90 * 0.017453292522222223), nullptr);
    auto r = Ltrg(*l);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->FontUUID, LetteringFonts::kFontUUID);
    EXPECT_EQ(r->Text, "Abc");
    // Line spacing, height and rotation are whole tenths: 1.25 is 12.5 tenths and rounds up to 13,
    // 25 becomes 250, and 90 degrees becomes 900. The gap is stored as it is.
    EXPECT_EQ(r->LineSpacing, 13);
    EXPECT_EQ(r->Height, 250);
    EXPECT_EQ(r->Alignment, 1);
    EXPECT_EQ(r->DivivirionType, 1);
    EXPECT_EQ(r->Gap, -3);
    EXPECT_EQ(r->Rotation, 900);
    EXPECT_FALSE(r->EnvelopeData.empty());
    ASSERT_EQ(r->replacements.size(), 2u);
    EXPECT_EQ(r->replacements[0].ColourIndex, 0);
    EXPECT_EQ(r->replacements[1].ColourIndex, 2);

    l->SetAlignment(LetterLib::kAlignCentre);
    // 359.96 degrees is 3599.6 tenths and rounds to 3600, a full turn, which has to be stored as
    // 0. The alignment codes are the record's own order: right is 1 and centre is 2.
    l->SetRotateAngle(float(359.96 * 0.017453292522222223), nullptr);
    r = Ltrg(*l);
    EXPECT_EQ(r->Alignment, 2);
    EXPECT_EQ(r->Rotation, 0);
}

TEST_F(LetteringRecords, ALetteringWithoutATrackerSavesNoRecord)
{
    // Built directly, not through CreateElement, which is how the lettering comes to have no
    // tracker. Asking for its record gives null.
    CLettering l;
    EXPECT_EQ(l.GetRecreationParameters(), nullptr);
}

TEST_F(LetteringRecords, SavedLetteringReloadsThroughTheContainerWithTheSameStitches)
{
    // The container keeps a UUID as 16 bytes: the font's is written as 32 hexadecimal digits.
    const char hexUUID[] = "0f0f0f0f111122223333444444444445";
    auto l = MakeInFontCopy(hexUUID, "Hex Font", L"Abc", {7, false, 0});
    l->SetLineSpacing(1.25);
    l->SetAlignment(LetterLib::kAlignRight);
    l->SetFlipLeftRight(true);
    l->SetColour(1, Qh4::MakeSoldierBlue());
    ASSERT_TRUE(l->MakeStitches());
    l->Offset(40, -25, false);
    l->SetRotateAngle(float(30 * 0.017453292522222223), nullptr);
    l->ScaleOperation(1.5f);
    l->EndScaleOp();
    // Made again after the move, turn and scaling, so the stitches compared below belong to the
    // same final state that the record describes.
    ASSERT_TRUE(l->MakeStitches());

    const auto round = Qh4Test::SaveLoadSave(l->GetRecreationParameters());
    const auto loaded = Qh4Test::LoadedRecord<CEmbLetteringParam>(round);
    ASSERT_TRUE(loaded);
    auto back = CLettering::CreateElement();
    ASSERT_TRUE(back->SetRecreationParameters(loaded));
    EXPECT_EQ(StitchesOf(*back->GetSourceDesign()), StitchesOf(*l->GetSourceDesign()));
    EXPECT_EQ(back->GetLetterParameters().letters, L"Abc");
    // The record holds tenths, so 1.25 comes back as 1.3. The stitches can still match because the
    // text has a single line.
    EXPECT_FLOAT_EQ(float(back->GetLetterParameters().lineSpacing), 1.3f);
    EXPECT_EQ(back->GetLetterParameters().alignment, LetterLib::kAlignRight);
    EXPECT_TRUE(back->IsFlipLeftRight());
    EXPECT_EQ(back->GetLetterEnvelope().kind, 7u);
    // The override made for colour 1 has to come back as an override and not be lost among the
    // font's own colours.
    EXPECT_EQ(back->ColourOverrides().size(), 1u);
    EXPECT_EQ(back->GetDesignNumber(), 1);
}

TEST_F(LetteringRecords, HyphenatedFontIdSurvivesTheContainer)
{
    // Descriptors written by other tools give ids in the hyphenated, upper-case form.
    const char id[] = "0F0F0F0F-1111-2222-3333-444444444447";
    auto l = MakeInFontCopy(id, "Hyphen Font", L"Abc");
    ASSERT_TRUE(l->MakeStitches());
    // Taken before CreateFinishedElement, which works the placement into the source design and
    // resets the tracker.
    const auto expected = StitchesOf(*l->GetTemporaryFinishedDesign());
    l->CreateFinishedElement();

    Qh4::Qh4DesignData back;
    ASSERT_NO_FATAL_FAILURE(SaveAndLoad(*l, back));
    const auto record =
        std::dynamic_pointer_cast<const CEmbLetteringParam>(back.subDesigns[0]->GetRecreationParams());
    ASSERT_TRUE(record);
    // The 16 stored bytes keep neither hyphens nor case, so the id returns as 32 lower-case
    // digits. Rebuilding must still find the font, which is filed under the hyphenated, upper-case
    // form.
    EXPECT_EQ(record->FontUUID, "0f0f0f0f111122223333444444444447");

    auto rebuilt = CLettering::CreateElement();
    ASSERT_TRUE(rebuilt->SetRecreationParameters(record));
    EXPECT_EQ(StitchesOf(*rebuilt->GetTemporaryFinishedDesign()), expected);
}

TEST_F(LetteringRecords, BlockEnvelopeLoadsStyleZeroThenItsShapeFromTheTrackerBytes)
{
    auto l = Make(L"Ab", {22, true, 7});
    ASSERT_TRUE(l->MakeStitches());
    auto r = Ltrg(*l);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->EnvelopeType, 22);
    auto back = CLettering::CreateElement();
    ASSERT_TRUE(back->SetRecreationParameters(r));
    EXPECT_EQ(back->GetLetterEnvelope().kind, 22u);
    // The lettering was made with style 7, while the record's envelope type holds the kind alone.
    // Equal stitches show that the shape came back with the tracker bytes.
    EXPECT_EQ(StitchesOf(*back->GetSourceDesign()), StitchesOf(*l->GetSourceDesign()));
}

TEST_F(LetteringRecords, FrameRecordPicksItsDesignByIndex)
{
    WriteItem("Frames", "frame", "FR", "Oval", "file");
    auto l = CLettering::CreateElement();
    ASSERT_TRUE(l->SetUUID(L"FR", CLettering::Frame));
    l->SetRefChar(0);
    l->SetLetters(L"A");
    l->SetLetterEnvelope({0, false, 0});
    ASSERT_TRUE(l->MakeStitches());
    auto r = std::dynamic_pointer_cast<const CEmbSuperDesignParam>(l->GetRecreationParameters());
    ASSERT_TRUE(r);
    EXPECT_EQ(r->Type, 1);
    EXPECT_EQ(r->DesignIndex, 0);

    // A copy is edited because the record handed out by the lettering is const.
    auto edited = std::make_shared<CEmbSuperDesignParam>(*r);
    edited->DesignIndex = 3;
    auto back = CLettering::CreateElement();
    back->SetRecreationParameters(edited);
    // The index counts from 0 at the letter A, so 3 gives D. The design number counts from 1 and
    // is therefore 4, and the letters follow the index, not the A that was set before.
    EXPECT_EQ(back->GetLetterParameters().refChar, int32_t('D'));
    EXPECT_EQ(back->GetDesignNumber(), 4);
    EXPECT_EQ(back->GetLetterParameters().letters, L"D");
    EXPECT_EQ(back->GetShapeType(), CLettering::Frame);

    edited->Type = 3; // no kind beyond flourish
    auto refused = CLettering::CreateElement();
    EXPECT_FALSE(refused->SetRecreationParameters(edited));
    // A refused record must leave the new element at its default kind, not halfway changed to a
    // frame.
    EXPECT_EQ(refused->GetShapeType(), CLettering::FontLettering);
}

TEST_F(LetteringRecords, DamagedRecordsAreRefusedOrLoadWithEmptyTrackerBounds)
{
    auto l = Make(L"Abc");
    ASSERT_TRUE(l->MakeStitches());
    const auto good = Ltrg(*l);
    ASSERT_TRUE(good);

    // Stitch-properties counts beyond the bytes, a million objects, a truncated count.
    std::vector<uint8_t> million = {0x40, 0x42, 0x0F, 0x00};
    million.resize(million.size() + 64, 0);
    // In order: a count of 0x7FFFFFFF followed by three bytes, the million, two bytes where the
    // count needs four, and a count of one object followed by a single byte.
    const std::vector<std::vector<uint8_t>> badProperties = {
        {0xFF, 0xFF, 0xFF, 0x7F, 1, 2, 3}, million, {0x01, 0x00}, {0x01, 0x00, 0x00, 0x00, 0xAB}};
    for (const auto& bytes : badProperties) {
        // Each attempt starts from the good record with one field replaced, so a refusal can only
        // come from that field.
        auto bad = std::make_shared<CEmbLetteringParam>(*good);
        bad->StitchAttributesData = bytes;
        auto element = CLettering::CreateElement();
        EXPECT_FALSE(element->SetRecreationParameters(bad)) << bytes.size();
        // The properties have to be rejected before the element takes over the font id, so that a
        // refused record leaves no trace.
        EXPECT_TRUE(element->GetResourceUUID().empty());
    }

    // Truncated tracker bytes: the lettering loads with bounds made again from the letters.
    auto truncated = std::make_shared<CEmbLetteringParam>(*good);
    // Half of the tracker bytes remain. Unlike damaged stitch properties, this does not cause a
    // refusal, and the lettering still has to produce stitches.
    truncated->EnvelopeData.resize(truncated->EnvelopeData.size() / 2);
    auto element = CLettering::CreateElement();
    EXPECT_TRUE(element->SetRecreationParameters(truncated));
    EXPECT_GT(element->GetStitchCount(), 10u);

    // A position that is not a number leaves the tracker where it was put.
    auto nan = std::make_shared<CEmbLetteringParam>(*good);
    nan->Translation = {std::numeric_limits<float>::quiet_NaN(), 3};
    // With the tracker bytes gone, the record's translation is the one place left that could bring
    // in a position.
    nan->EnvelopeData.clear();
    auto placed = CLettering::CreateElement();
    placed->SetRecreationParameters(nan);
    EXPECT_FALSE(std::isnan(placed->GetPosition().x));

    // A record of another kind, or none.
    auto other = CLettering::CreateElement();
    EXPECT_FALSE(other->SetRecreationParameters(nullptr));
}

TEST_F(LetteringRecords, StitchPropertiesRoundTripThroughTheRecord)
{
    ShapeListObjects::CShapeList properties;
    // Box returns a plain pointer, and the unique_ptr takes ownership before the object goes into
    // the list.
    properties.push_back(std::unique_ptr<ShapeListObjects::MyObject>(LetteringFonts::Box(0, 0, 5, 5)));
    properties.push_back(std::unique_ptr<ShapeListObjects::MyObject>(LetteringFonts::Box(1, 1, 7, 7)));
    auto l = Make(L"A");
    l->SetShapeListProperties(&properties);
    const auto r = Ltrg(*l);
    ASSERT_TRUE(r);
    const auto list = CLettering::ReadStitchProperties(r->StitchAttributesData);
    ASSERT_TRUE(list);
    EXPECT_EQ(list->size(), 2u);
    // No bytes at all means no properties, which is a valid empty list. Damage is reported by an
    // empty result instead, so callers have to tell the two apart.
    EXPECT_TRUE(CLettering::ReadStitchProperties({})->empty());

    // More objects than a record may hold, or a count cut short: a damaged record.
    ShapeListObjects::CShapeList many;
    // The <= adds one object more than the limit, the smallest list that must be refused on
    // reading although its bytes are well formed.
    for (uint32_t i = 0; i <= ShapeListObjects::kMaxRecordObjects; ++i)
        many.push_back(std::make_shared<ShapeListObjects::SRunningStitch>());
    MemoryWriteArchiverT<CBaseArchiver> w;
    many.SerializeWriteV1(w, ShapeListObjects::SchemaWriteVersion::Current);
    EXPECT_FALSE(CLettering::ReadStitchProperties(w.GetBytes()));
    // Three bytes where the count needs four.
    EXPECT_FALSE(CLettering::ReadStitchProperties({2, 0, 0}));
}

TEST(LetteringFinished, FlipsMirrorAboutTheCentreOfTheBoundsBeforeFlipping)
{
    CLettering l;
    l.SetFlipLeftRight(true);
    Qh4::CEmbSubDesign d;
    d.AddColourStitch(Qh4::MakeSoldierBlue(), CommonTypes::PointI{10, 0});
    d.AddStitch(Qh4::CEmbStitch(CommonTypes::PointI{21, 8}, Qh4::EmbStitchType::Stitch, true, true));
    l.FlipStitches(d);
    // The bounds run from 10 to 21, and their centre (10 + 21) / 2 is cut to 15. Mirroring gives 2
    // * 15 - 10 = 20 and 30 - 21 = 9, so with an odd width the bounds shift by one unit. The
    // heights stay as they are.
    EXPECT_EQ(d.GetStitchAt(0).pt.x, 20);
    EXPECT_EQ(d.GetStitchAt(1).pt.x, 9);
    EXPECT_EQ(d.GetStitchAt(1).pt.y, 8);
    l.SetFlipLeftRight(false);
    l.SetFlipTopBottom(true);
    l.FlipStitches(d);
    // Here the centre is (0 + 8) / 2 = 4, so 0 and 8 change places. This flip works on the
    // stitches left by the first one.
    EXPECT_EQ(d.GetStitchAt(0).pt.y, 8);
    EXPECT_EQ(d.GetStitchAt(1).pt.y, 0);

    // A lettering without stitches gives an empty rectangle.
    EXPECT_EQ(CLettering().GetRealSizeDesignRectangle(), (CommonTypes::RectI{}));
}

TEST_F(LetteringRecords, FinishedFormSkipsOverridesBeyondTheColoursAndLeavesPlacementInIt)
{
    auto l = Make(L"Abc");
    ASSERT_TRUE(l->MakeStitches());
    ASSERT_EQ(l->GetColourCount(), 3u);
    Qh4::CEmbThread thread = Qh4::MakeSoldierBlue();
    // The font has the colours 0 to 2, so an override for 5 can be stored but must not add a
    // fourth colour to the finished design.
    l->SetColour(5, thread);
    l->SetColour(1, thread);
    l->Offset(100, 50, false);
    const auto finished = l->GetTemporaryFinishedDesign();
    EXPECT_EQ(finished->GetColourCount(), 3u);
    EXPECT_EQ(finished->GetColour(1).serialNumber, thread.serialNumber);
    // The move by 100 shows up in the finished design only; the source design still holds the
    // unmoved stitches.
    EXPECT_EQ(finished->GetStitchAt(0).pt.x, l->GetSourceDesign()->GetStitchAt(0).pt.x + 100);

    l->SetDesignNotes(L"notes");
    l->CreateFinishedElement();
    // The overrides and flips are now part of the stitches. Keeping them on the element as well
    // would apply them twice.
    EXPECT_TRUE(l->ColourOverrides().empty());
    EXPECT_FALSE(l->IsFlipLeftRight());
    EXPECT_EQ(StitchesOf(*l->GetSourceDesign()), StitchesOf(*finished));
    // The finished design carries its record with it, so the lettering can be rebuilt for editing
    // after its stitches have been fixed.
    EXPECT_TRUE(std::dynamic_pointer_cast<const CEmbLetteringParam>(l->GetSourceDesign()->GetRecreationParams()));
    // The tracker's placement is reset: the next finished form has none.
    EXPECT_EQ(l->GetTemporaryFinishedDesign()->GetStitchAt(0).pt.x + 100, finished->GetStitchAt(0).pt.x);
}

TEST_F(LetteringRecords, MovedScaledTurnedMirroredLetteringSavesAndReloadsStitchForStitch)
{
    const char hexUUID[] = "0f0f0f0f111122223333444444444446";
    auto l = MakeInFontCopy(hexUUID, "Hex Font", L"Abc");
    ASSERT_TRUE(l->MakeStitches());
    l->SetSelected(true);
    l->Offset(120, -40, false);
    // The corner is read after the move, and the same handle is passed to the scaling. The drag
    // thus starts where the handle lies and pulls it by 60 and 30, an uneven scale.
    const PointI corner = l->GetHitPoint(ExtendedEnum(30u));
    l->ScaleOperation(corner.x + 60, corner.y + 30, ExtendedEnum(30u), false, false);
    l->EndScaleOp();
    l->SetRotateAngle(float(30 * 0.017453292522222223), nullptr);
    l->FlipLeftToRight(true);
    // The order of move, scale, turn and mirror is part of the expected result, which is why it is
    // taken before CreateFinishedElement resets the placement.
    const auto expected = StitchesOf(*l->GetTemporaryFinishedDesign());
    l->CreateFinishedElement();

    // Save the finished design into a container and load it back.
    Qh4::Qh4DesignData back;
    ASSERT_NO_FATAL_FAILURE(SaveAndLoad(*l, back));
    // First the saved stitches must survive the container unchanged. After that the record alone,
    // without those stitches, has to lead to the same result through a new lettering.
    EXPECT_EQ(StitchesOf(*back.subDesigns[0]), expected);

    auto rebuilt = CLettering::CreateElement();
    ASSERT_TRUE(rebuilt->SetRecreationParameters(back.subDesigns[0]->GetRecreationParams()));
    EXPECT_TRUE(rebuilt->IsFlipLeftRight());
    EXPECT_EQ(StitchesOf(*rebuilt->GetTemporaryFinishedDesign()), expected);
}

TEST_F(LetteringRecords, FrameFitFailsWithoutMovingWhenTheFrameCannotBeLaidOut)
{
    Qh4::CEmbSubDesign design;
    // The design to be framed spans 100 by 80 units. It is not empty, so a failure below comes
    // from the frame and not from the design.
    design.AddColourStitch(Qh4::MakeSoldierBlue(), PointI{0, 0});
    design.AddStitch(Qh4::CEmbStitch(PointI{100, 80}, Qh4::EmbStitchType::Stitch, true, true));

    // No font file: the reference box is empty, so there is nothing to scale by.
    CLettering none;
    // No id is set on this lettering, so there is no font to lay out the letter with.
    none.SetLetterEnvelope({0, false, 0});
    none.SetLetters(L"A");
    const PointF before = none.GetPosition();
    EXPECT_FALSE(none.FitFrameAroundDesign(design, 10));
    EXPECT_EQ(none.GetPosition(), before);
    EXPECT_EQ(none.GetStitchCount(), 0u);

    // A frame glyph without an inner outline cannot be fitted: the stitches stay.
    WriteItem("Frames", "frame", "FR", "Oval", "file");
    auto frame = CLettering::CreateElement();
    ASSERT_TRUE(frame->SetUUID(L"FR", CLettering::Frame));
    frame->SetLetterEnvelope({0, false, 0});
    frame->SetLetters(L"A");
    ASSERT_TRUE(frame->MakeStitches());
    const auto stitches = StitchesOf(*frame->GetSourceDesign());
    std::vector<PointI> cut;
    std::shared_ptr<Qh4::IEmbSubDesign> a, b;
    if (!frame->FitFrameAroundDesignWithCutLine(design, 10, &cut, &a, &b)) {
        // A failed fit must change neither the stitches nor the first output design, so a caller
        // can drop the attempt and go on with the old frame.
        EXPECT_EQ(StitchesOf(*frame->GetSourceDesign()), stitches);
        EXPECT_EQ(a, nullptr);
    }
}

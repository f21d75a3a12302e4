// The monogram element over the engine's test fonts: its parts centred and merged, its
// "emng" record through the container, clones and the split back into parts.
#include "EmbroideryEditing/DesignElements/MonogramElement.h"
#include "EmbroideryEditing/EditingTools.h"
#include "Fundamentals/BaseArchiver.h"
#include "Fundamentals/TextEncodings.h"
#include "Monogramming/tests/MonogramFontFolder.h"
#include "Qh4/Emb/RecreationParams/EmbMonogramParam.h"
#include "Qh4/Emb/RecreationParams/EmbTransformationParam.h"
#include "Qh4/tests/RecordTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace QorSoftware;
using namespace QorSoftware::EmbroideryEditing;
using Qh4::RecreationParams::CEmbMonogramParam;
using Qh4::RecreationParams::CEmbTransformationParam;

namespace {

// Reduces a design to its stitch coordinates in sewing order, so that two designs can be compared
// with ==. Colours and stitch types are left out, so tests that care about them must check them
// separately.
std::vector<std::pair<int, int>> StitchesOf(const Qh4::IEmbSubDesign& d)
{
    std::vector<std::pair<int, int>> out;
    for (size_t i = 0; i < d.GetStitchCount(); ++i)
        out.emplace_back(d.GetStitchAt(unsigned(i)).pt.x, d.GetStitchAt(unsigned(i)).pt.y);
    return out;
}

// Makes a design of just two stitches at opposite corners, so its bounds are the four given
// numbers and the results of centring can be worked out by hand.
std::shared_ptr<Qh4::IEmbSubDesign> Box(int left, int top, int right, int bottom)
{
    auto d = std::make_shared<Qh4::CEmbSubDesign>();
    d->AddColourStitch(Qh4::MakeSoldierBlue(), CommonTypes::PointI{left, top});
    d->AddStitch(Qh4::CEmbStitch(CommonTypes::PointI{right, bottom}, Qh4::EmbStitchType::Stitch, true, true));
    return d;
}

class MonogramElement : public MonogramFonts::MonogramEngine {
protected:
    std::unique_ptr<CMonogramElement> Make()
    {
        // These settings stay in the fixture's m_data, so a test that copies m_data after Make
        // starts from the same borderless "AB". Without a border the two letters give exactly two
        // parts, which tests rely on when they address colour 1 or the second part.
        m_data.m_monogram.m_useBorder = 0;
        m_data.m_lettering.m_layout = 2;
        m_data.m_lettering.m_letters = L"AB";
        auto parts = Lettering::Monogramming::CMonogramming().CreateMonogram(m_data);
        EXPECT_EQ(parts.size(), 2u);
        return CMonogramElement::CreateElement(parts, m_data);
    }
};

} // namespace

TEST_F(MonogramElement, PartsAreCentredTogetherAndTakenFromTheCaller)
{
    // Together the boxes span 100 to 301 across and 100 to 201 down. Their centre (200.5, 150.5)
    // is taken as (200, 150), so the corner 100,100 becomes -100,-50 and 301,201 becomes 101,51.
    // Both parts move by the same amount and keep their places relative to each other.
    CMonogramElement::SubDesigns parts{Box(100, 100, 200, 150), Box(250, 180, 301, 201)};
    auto e = CMonogramElement::CreateElement(parts, m_data);
    ASSERT_TRUE(e);
    EXPECT_TRUE(parts.empty());
    ASSERT_EQ(e->GetSubDesigns().size(), 2u);
    EXPECT_EQ(StitchesOf(*e->GetSubDesigns()[0]), (std::vector<std::pair<int, int>>{{-100, -50}, {0, 0}}));
    EXPECT_EQ(StitchesOf(*e->GetSubDesigns()[1]), (std::vector<std::pair<int, int>>{{50, 30}, {101, 51}}));
    EXPECT_EQ(e->GetSourceDesign()->GetStitchCount(), 4u);

    // With no parts there is nothing to build from, and the result is null instead of an empty
    // element.
    CMonogramElement::SubDesigns none;
    EXPECT_FALSE(CMonogramElement::CreateElement(none, m_data));
}

TEST_F(MonogramElement, CannotBeMirroredAndScalesOnlyProportionally)
{
    auto e = Make();
    ASSERT_TRUE(e);
    // Both setters and the toggle are tried, since each is a separate way to reach the flip flags.
    e->SetFlipLeftRight(true);
    e->SetFlipTopBottom(true);
    e->FlipLeftToRight(true);
    EXPECT_FALSE(e->IsFlipLeftRight());
    EXPECT_FALSE(e->IsFlipTopBottom());
    EXPECT_TRUE(e->IsProportionalOnly());
    EXPECT_FALSE(e->IsSettingsEditable());
    EXPECT_FALSE(e->CanEditApplique());
}

TEST_F(MonogramElement, ScaleDragIsAlwaysProportional)
{
    auto e = Make();
    ASSERT_TRUE(e);
    // The clone serves as the reference. The qualified call below goes straight to the CEmbroidery
    // version with the proportional flag set, while the monogram gets the same drag with the flag
    // off. Equal scales show that the monogram forces the flag on by itself.
    auto plain = e->Clone(true);
    auto* free = dynamic_cast<CMonogramElement*>(plain.get());
    ASSERT_TRUE(free);
    const auto r = e->GetUnderlyingDesignRectangle();
    e->ScaleOperation(r.right * 2, r.bottom * 2, ExtendedEnum(eEditingTools::BottomRightHandle), false, false);
    free->CEmbroidery::ScaleOperation(r.right * 2, r.bottom * 2, ExtendedEnum(eEditingTools::BottomRightHandle), true,
                                      false);
    EXPECT_EQ(e->GetScale().m0, free->GetScale().m0);
    EXPECT_EQ(e->GetScale().m3, free->GetScale().m3);
    EXPECT_EQ(e->GetScale().m0, e->GetScale().m3);
    // Guards against a drag that did nothing, which would satisfy the equalities above with both
    // scales at 1.
    EXPECT_GT(e->GetScale().m0, 1.0f);
}

TEST_F(MonogramElement, RecordRoundTripsThroughTheContainerAndRebuildsTheMonogram)
{
    auto e = Make();
    ASSERT_TRUE(e);
    e->SetPosition(30, -40);
    e->SetRotateAngle(float(M_PI / 2), nullptr);
    // The changed serial number marks the colour, so that its override can be recognised after
    // loading.
    Qh4::CEmbThread red = e->GetColour(1);
    red.serialNumber = "R1";
    e->SetColour(1, red);
    const auto record = e->GetRecreationParameters();
    ASSERT_TRUE(record);
    const auto round = Qh4Test::SaveLoadSave(record);
    const auto loaded = Qh4Test::LoadedRecord<CEmbMonogramParam>(round);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->MonogramData, dynamic_cast<const CEmbMonogramParam&>(*record).MonogramData);

    // Starts from an empty element, so whatever it holds afterwards came out of the record.
    CMonogramElement back;
    ASSERT_TRUE(back.SetRecreationParameters(loaded));
    // The source design is compared first, without position or rotation. The finished design at
    // the end brings in both, so a failure in only one of the two comparisons tells where the
    // difference arose.
    EXPECT_EQ(StitchesOf(*back.GetSourceDesign()), StitchesOf(*e->GetSourceDesign()));
    EXPECT_EQ(back.GetPosition().x, 30.0f);
    EXPECT_EQ(back.GetPosition().y, -40.0f);
    EXPECT_EQ(back.GetColour(1).serialNumber, "R1");
    ASSERT_TRUE(back.GetMonogramData());
    EXPECT_EQ(back.GetMonogramData()->m_lettering.m_letters, L"AB");
    EXPECT_EQ(StitchesOf(*back.GetTemporaryFinishedDesign()), StitchesOf(*e->GetTemporaryFinishedDesign()));
}

TEST_F(MonogramElement, RotationIsRecordedInTenthsOfADegreeAndReadBack)
{
    auto e = Make();
    ASSERT_TRUE(e);
    struct Case {
        float degrees;
        uint16_t recorded;
    };
    // As for a plain embroidery: only what rounds to a whole turn is recorded as none.
    const Case cases[] = {{0, 0}, {90, 900}, {-90, 2700}, {358.9f, 3589}, {359.5f, 3595}, {359.96f, 0}};
    for (const Case& c : cases) {
        e->SetRotateAngle(float(c.degrees * M_PI / 180.0), nullptr);
        const auto r = std::dynamic_pointer_cast<const CEmbMonogramParam>(e->GetRecreationParameters());
        ASSERT_TRUE(r) << c.degrees;
        EXPECT_EQ(r->Rotation, c.recorded) << c.degrees;
    }
    // The element hands out a const record, so the angle is changed in a copy. 900 tenths are 90
    // degrees, which makes the cosine term m0 about zero and the sine terms m1 and m2 exactly 1
    // and -1.
    auto r = std::make_shared<CEmbMonogramParam>(
        *std::dynamic_pointer_cast<const CEmbMonogramParam>(e->GetRecreationParameters()));
    r->Rotation = 900;
    CMonogramElement back;
    ASSERT_TRUE(back.SetRecreationParameters(r));
    EXPECT_NEAR(back.GetRotate().m0, 0.0f, 1e-6f);
    EXPECT_EQ(back.GetRotate().m1, 1.0f);
    EXPECT_EQ(back.GetRotate().m2, -1.0f);
}

TEST_F(MonogramElement, ForeignAndDamagedRecordsAreRefused)
{
    auto e = Make();
    ASSERT_TRUE(e);
    const auto good = std::dynamic_pointer_cast<const CEmbMonogramParam>(e->GetRecreationParameters());
    ASSERT_TRUE(good);
    CMonogramElement back;
    EXPECT_FALSE(back.SetRecreationParameters(nullptr));
    EXPECT_FALSE(back.SetRecreationParameters(std::make_shared<CEmbTransformationParam>()));
    // Cuts the description to nothing, to one byte, to half and to all but the last byte. The last
    // case matters most: a reader that ignored a missing tail would accept it.
    for (size_t keep : {size_t(0), size_t(1), good->MonogramData.size() / 2, good->MonogramData.size() - 1}) {
        auto cut = std::make_shared<CEmbMonogramParam>(*good);
        cut->MonogramData.resize(keep);
        EXPECT_FALSE(back.SetRecreationParameters(cut)) << keep;
        ASSERT_TRUE(back.GetMonogramData()) << keep;
        // After a refusal the element holds the letters of a default description, not those of a
        // partly read one.
        EXPECT_EQ(back.GetMonogramData()->m_lettering.m_letters, Lettering::Monogramming::Data{}.m_lettering.m_letters) << keep;
    }
    auto junk = std::make_shared<CEmbMonogramParam>(*good);
    // The length stays right here and only the content is wrong, so the refusal cannot come from a
    // size check against the good record.
    for (auto& b : junk->MonogramData)
        b = 0xFF;
    EXPECT_FALSE(back.SetRecreationParameters(junk));
}

TEST_F(MonogramElement, AFontWithACutGlyphRecordLeavesTheElementWithoutStitches)
{
    auto e = Make();
    ASSERT_TRUE(e);
    const std::string damaged = "77777777-7777-7777-7777-777777777777";
    // Only the glyph for B is cut. Make uses the letters "AB", so building the monogram is bound
    // to need it.
    FontFixtures::WriteFontItem(SysRoot(), "Damaged", "Damaged", damaged,
                                MonogramFonts::FontBytesWithCutGlyph(MonogramFonts::Letters(), 'B'));
    Lettering::Monogramming::Data changed = m_data;
    changed.m_monogram.m_largeFont.m_fontId = damaged;
    // Starts as true so that the expectation below can only pass if the call returned and stored
    // false. Damaged font data has to be reported through the result, not by an exception.
    bool made = true;
    ASSERT_NO_THROW(made = e->SetMonogramData(changed));
    EXPECT_FALSE(made);
    // The same description over a sound font rebuilds it.
    changed.m_monogram.m_largeFont.m_fontId = m_data.m_monogram.m_largeFont.m_fontId;
    EXPECT_TRUE(e->SetMonogramData(changed));
}

TEST_F(MonogramElement, CloneKeepsTheScaleAndSharesTheDescription)
{
    auto e = Make();
    ASSERT_TRUE(e);
    e->SetScale(2.0f, 2.0f);
    e->SetPosition(5, 6);
    for (bool deep : {false, true}) {
        auto clone = e->Clone(deep);
        auto* c = dynamic_cast<CMonogramElement*>(clone.get());
        ASSERT_TRUE(c) << deep;
        EXPECT_EQ(c->GetScale().m0, 2.0f) << deep;
        EXPECT_EQ(c->GetScale().m3, 2.0f) << deep;
        EXPECT_EQ(c->GetMonogramData(), e->GetMonogramData());
        EXPECT_EQ(c->GetSubDesigns().size(), e->GetSubDesigns().size());
        // A deep clone must own a separate source design, a shallow one must point to the same
        // object. What both show has to be equal in either case.
        EXPECT_EQ(deep, c->GetSourceDesign() != e->GetSourceDesign());
        EXPECT_EQ(StitchesOf(*c->GetTemporaryFinishedDesign()), StitchesOf(*e->GetTemporaryFinishedDesign()));
    }
}

TEST_F(MonogramElement, SavingAScaledMonogramBakesItsScaleIntoTheDescription)
{
    struct Case {
        const char* what;
        float scale;
        bool border;
    };
    const Case cases[] = {
        {"grown", 1.5f, false},
        {"shrunk", 0.75f, false},
        {"grown with a border", 2.0f, true},
        {"shrunk with a border", 0.6f, true},
    };
    for (const Case& c : cases) {
        auto e = Make();
        ASSERT_TRUE(e) << c.what;
        if (c.border) {
            // Works on a copy of the description and hands it back through SetMonogramData, which
            // rebuilds the parts. The border then counts as a third part beside the two letters.
            Lettering::Monogramming::Data d = *e->GetMonogramData();
            d.m_monogram.m_useBorder = 1;
            d.m_monogram.m_border.m_type = 2; // running stitch
            d.m_monogram.m_border.m_margin = 40;
            ASSERT_TRUE(e->SetMonogramData(d)) << c.what;
            ASSERT_EQ(e->GetSubDesigns().size(), 3u) << c.what;
        }
        const auto unscaled = e->GetDisplayStitchesRectangle();
        e->SetScale(c.scale, c.scale);
        e->SetPosition(70, -30);
        const auto shown = e->GetDisplayStitchesRectangle();
        // Makes sure the scale changed the shown size; otherwise the comparison after reopening
        // would pass even if the scale had been lost.
        EXPECT_NE(shown.right - shown.left, unscaled.right - unscaled.left) << c.what;

        const auto loaded = Qh4Test::LoadedRecord<CEmbMonogramParam>(Qh4Test::SaveLoadSave(e->GetRecreationParameters()));
        ASSERT_TRUE(loaded) << c.what;
        CMonogramElement back;
        ASSERT_TRUE(back.SetRecreationParameters(loaded)) << c.what;
        // The size now sits in the description, so the reopened element has scale 1. Had the
        // factor been kept as well, a monogram grown by 1.5 would come back 2.25 times as large.
        EXPECT_EQ(back.GetScale().m0, 1.0f);
        const auto reopened = back.GetDisplayStitchesRectangle();
        // The reopened monogram is built anew at its baked size, not stretched from the old
        // stitches, so each edge may differ by one unit.
        EXPECT_NEAR(reopened.left, shown.left, 1) << c.what;
        EXPECT_NEAR(reopened.top, shown.top, 1) << c.what;
        EXPECT_NEAR(reopened.right, shown.right, 1) << c.what;
        EXPECT_NEAR(reopened.bottom, shown.bottom, 1) << c.what;
        // The element itself keeps its description and its scale.
        EXPECT_EQ(e->GetMonogramData()->m_monogram.m_largeFont.m_size, 100) << c.what;
        EXPECT_EQ(e->GetScale().m0, c.scale);
    }
}

TEST_F(MonogramElement, AnUnscaledMonogramWritesItsDescriptionUnchanged)
{
    auto e = Make();
    ASSERT_TRUE(e);
    e->SetPosition(12, 34);
    const auto record = std::dynamic_pointer_cast<const CEmbMonogramParam>(e->GetRecreationParameters());
    ASSERT_TRUE(record);
    // Saves a copy of the description directly, giving the bytes that the record must match one
    // for one. Save returns 0 on success.
    Lettering::Monogramming::Data copy(*e->GetMonogramData());
    MemoryWriteArchiverT<CBaseArchiver> w;
    ASSERT_EQ(copy.Save(w), 0);
    EXPECT_EQ(record->MonogramData, w.GetBytes());
    // Scaled and back to 1: nothing is baked either.
    e->SetScale(3.0f, 3.0f);
    // The decision must depend on the current scale, not on whether the scale was ever touched.
    e->SetScale(1.0f, 1.0f);
    const auto again = std::dynamic_pointer_cast<const CEmbMonogramParam>(e->GetRecreationParameters());
    ASSERT_TRUE(again);
    EXPECT_EQ(again->MonogramData, w.GetBytes());
}

TEST_F(MonogramElement, SplitsIntoPartsWhereItShowsThem)
{
    auto e = Make();
    ASSERT_TRUE(e);
    e->SetPosition(100, 200);
    e->SetDesignNotes(L"for Anna");
    Qh4::CEmbThread red = e->GetColour(1);
    red.serialNumber = "R1";
    e->SetColour(1, red);
    const auto parts = e->GetSubDesigns();
    const auto split = e->GetMonogramSubDesigns();
    ASSERT_EQ(split.size(), parts.size());
    for (size_t i = 0; i < split.size(); ++i) {
        // The parts hold coordinates around the monogram's own centre, so the element's position
        // (100, 200) is added to each stitch to get where the split part should lie.
        auto expected = StitchesOf(*parts[i]);
        for (auto& [x, y] : expected) {
            x += 100;
            y += 200;
        }
        EXPECT_EQ(StitchesOf(*split[i]), expected) << i;
        const auto* t = dynamic_cast<const CEmbTransformationParam*>(split[i]->GetRecreationParams().get());
        ASSERT_TRUE(t) << i;
        const auto b = Qh4::GetBounds(*parts[i], Qh4::EGetBounds::Stitches);
        // A part's translation is the element's position plus the centre of that part's stitch
        // bounds. The sum is halved before the conversion to float, in the rectangle's own number
        // type, and the exact comparison depends on that order.
        EXPECT_EQ(t->Translation.x, 100.0f + float((b.left + b.right) / 2)) << i;
        EXPECT_EQ(t->Translation.y, 200.0f + float((b.top + b.bottom) / 2)) << i;
    }
    // The override of the whole's second colour is the second part's first.
    const uint64_t firstColours = parts[0]->GetColourCount();
    const auto* second = dynamic_cast<const CEmbTransformationParam*>(split[1]->GetRecreationParams().get());
    ASSERT_TRUE(second);
    // Colours are numbered through the whole monogram. Index 1 is the second part's index 0 only
    // if the first part has a single colour; with more, the override would belong to the first
    // part, so the check is skipped.
    if (firstColours == 1) {
        ASSERT_EQ(second->replacements.size(), 1u);
        EXPECT_EQ(second->replacements[0].ColourIndex, 0);
    }
}

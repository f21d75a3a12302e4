// The element factory over sub-designs made here, and whole designs entering the list:
// element kinds, texts, group ids, alignment designs and the ids of copies.
#include "EmbroideryEditing/DesignElements/Beads.h"
#include "EmbroideryEditing/DesignElements/DesignElementList.h"
#include "EmbroideryEditing/DesignElements/Embroidery.h"
#include "EmbroideryEditing/DesignElements/GroupElement.h"
#include "EmbroideryEditing/DesignElements/Lettering.h"
#include "EmbroideryEditing/DesignElements/MonogramElement.h"
#include "EmbroideryEditing/DesignElements/RibbonElement.h"
#include "EmbroideryEditing/DesignElements/VodElement.h"
#include "EmbroideryEditing/DesignElements/YarnPearlElement.h"
#include "EmbroideryEditing/tests/support/LetteringFonts.h"
#include "EmbroideryEditing/tests/support/TestBeads.h"
#include "EmbroideryEditing/tests/support/TestDesigns.h"
#include "EmbroideryEditing/tests/support/TestVodFiles.h"
#include "Fundamentals/TextEncodings.h"
#include "Monogramming/tests/MonogramFontFolder.h"
#include "Qh4/Emb/RecreationParams/EmbLetteringParam.h"
#include "Qh4/Emb/RecreationParams/EmbRibbonParam.h"
#include "Qh4/Emb/RecreationParams/EmbSuperDesignParam.h"
#include "Qh4/Emb/RecreationParams/EmbTransformationParam.h"
#include "Qh4/Emb/RecreationParams/EmbYarnPearlParam.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <typeinfo>

using namespace QorSoftware;
using namespace QorSoftware::EmbroideryEditing;
using CommonTypes::PointI;
using Qh4::EmbSubDesignType;
namespace RP = Qh4::RecreationParams;

namespace {

using SubDesignPtr = std::shared_ptr<Qh4::IEmbSubDesign>;

// A square of three colour blocks, 200 units a side, about (300, 200).
SubDesignPtr ThreeColourSquare()
{
    // Six stitches over three colour entries; later tests rely on the 3 colours and on bounds of
    // exactly 200 to 400 across and 100 to 300 down.
    return QorTest::TestDesign({{200, 100}, {400, 100}, {400, 300}, {200, 300}, {200, 100}, {400, 300}}, {0, 2, 4});
}

// One appliqué stitch is added behind three plain ones, so an element made from this design must
// count exactly one appliqué piece.
SubDesignPtr WithApplique()
{
    auto d = QorTest::TestDesign({{0, 0}, {100, 0}, {100, 100}});
    d->AddStitch(Qh4::CEmbStitch(PointI{0, 100}, Qh4::EmbStitchType::Applique, true, true));
    return d;
}

SubDesignPtr OfType(EmbSubDesignType type)
{
    auto d = QorTest::TestDesign({{0, 0}, {10, 10}});
    d->SetType(type);
    return d;
}

// The stitches here do not come from the record. A record that cannot be turned back into its own
// element therefore still leaves a design with stitches to hold.
SubDesignPtr WithRecord(std::shared_ptr<const libQh4::RecreationParameters> record)
{
    auto d = QorTest::TestDesign({{0, 0}, {50, 50}, {100, 0}});
    d->SetRecreationParams(std::move(record));
    return d;
}

// The finished sub-design of an element, with its record.
SubDesignPtr FinishedOf(IDesignElement& e)
{
    // Finishing has to come first, as it is what puts the current record into the source design.
    // The clone then stands on its own, so callers may pass a local element that is gone once
    // their lambda returns.
    e.CreateFinishedElement();
    return SubDesignPtr(e.GetSourceDesign()->Clone());
}

// The font id is the only part that varies. With the fixture's font id the record can be rebuilt,
// while an id that no font has makes the factory refuse it.
std::shared_ptr<RP::CEmbLetteringParam> LetteringRecord(const std::string& font)
{
    auto r = std::make_shared<RP::CEmbLetteringParam>();
    r->FontUUID = font;
    r->Text = "Abc";
    r->Height = 250;
    r->ScaleWidth = 1;
    r->ScaleHeight = 1;
    return r;
}

// A single line of two points is enough to make the record usable. The same record type without
// lines appears in the case table too and is expected to stay a plain element.
std::shared_ptr<RP::CEmbYarnParam> YarnRecord()
{
    RP::YarnOrPearlObject line;
    line.points = {{0, 0, 1}, {100, 0, 1}};
    auto r = std::make_shared<RP::CEmbYarnParam>();
    r->yarnPearl.SetObjects({line});
    return r;
}

// Like the yarn record, but the line also carries a size. The tests use it beside an empty pearl
// record, which the factory must not turn into a pearl element.
std::shared_ptr<RP::CEmbPearlParam> PearlRecord()
{
    RP::YarnOrPearlObject line;
    line.size = 40;
    line.points = {{0, 0, 1}, {300, 0, 1}};
    auto r = std::make_shared<RP::CEmbPearlParam>();
    r->yarnPearl.SetObjects({line});
    return r;
}

// Plain and KeepsRecord are both stitch elements. They differ in whether the element still holds
// the very record its sub-design came with.
enum class Kind { Plain, KeepsRecord, Vod, Lettering, Beads, Ribbon, Monogram, Yarn, Pearl };

// Kinds are compared through these names, so a failed case prints two readable words instead of
// two enum numbers.
const char* NameOf(Kind k)
{
    switch (k) {
    case Kind::Plain: return "plain";
    case Kind::KeepsRecord: return "plain keeping its record";
    case Kind::Vod: return "object";
    case Kind::Lettering: return "lettering";
    case Kind::Beads: return "beads";
    case Kind::Ribbon: return "ribbon";
    case Kind::Monogram: return "monogram";
    case Kind::Yarn: return "yarn";
    case Kind::Pearl: return "pearl";
    }
    return "?";
}

// What the factory made of a sub-design.
Kind KindOf(IBaseElement& e, const Qh4::IEmbSubDesign& from)
{
    // typeid compares the exact dynamic type, where dynamic_cast would also accept a subclass. A
    // factory that returned some type derived from the expected one would not be reported as that
    // kind.
    if (typeid(e) == typeid(CVodElement))
        return Kind::Vod;
    if (typeid(e) == typeid(CLettering))
        return Kind::Lettering;
    if (typeid(e) == typeid(CBeads))
        return Kind::Beads;
    if (typeid(e) == typeid(CRibbonElement))
        return Kind::Ribbon;
    if (typeid(e) == typeid(CMonogramElement))
        return Kind::Monogram;
    if (typeid(e) == typeid(CYarnElement))
        return Kind::Yarn;
    if (typeid(e) == typeid(CPearlElement))
        return Kind::Pearl;
    auto* plain = dynamic_cast<CEmbroidery*>(&e);
    if (plain == nullptr)
        return Kind::Plain;
    // KeepsRecord needs three things: a class derived from CEmbroidery rather than CEmbroidery
    // itself, a record on the sub-design, and the same record object on the element. The pointers
    // are compared, so an equal copy of the record would count as Plain.
    const auto record = from.GetRecreationParams();
    if (typeid(e) != typeid(CEmbroidery) && record && plain->GetRecreationParameters() == record)
        return Kind::KeepsRecord;
    return Kind::Plain;
}

class DesignElementFactory : public MonogramFonts::MonogramEngine {
public:
    void SetUp() override
    {
        // The base set-up runs before the lettering font is written, because the font goes below
        // the root that SysRoot() returns.
        MonogramEngine::SetUp();
        // The lettering font sits beside the monogram fonts below the same system root.
        FontFixtures::WriteFontItem(SysRoot(), "Script", "Test Font", LetteringFonts::kFontUUID,
                                    LetteringFonts::AbcFont());
    }

    // Builds real lettering through the element itself: font first, then envelope and letters,
    // then stitches, and last the finished copy with its record. The checks are EXPECT and not
    // ASSERT because gtest's ASSERT macros cannot be used in a function that returns a value.
    SubDesignPtr FinishedLettering()
    {
        auto l = CLettering::CreateElement();
        EXPECT_TRUE(l->SetUUID(Utf8ToUtf16(LetteringFonts::kFontUUID), CLettering::FontLettering));
        l->SetLetterEnvelope({0, false, 0});
        l->SetLetters(L"Abc");
        EXPECT_TRUE(l->MakeStitches());
        return FinishedOf(*l);
    }

    // Changes the fixture's m_data in place and hands the same data to both the monogram maker and
    // the element, so the parts and the settings agree. gtest builds a new fixture for each test,
    // so the changes do not reach other tests.
    SubDesignPtr FinishedMonogram()
    {
        m_data.m_monogram.m_useBorder = 0;
        m_data.m_lettering.m_layout = 2;
        m_data.m_lettering.m_letters = L"AB";
        auto parts = Lettering::Monogramming::CMonogramming().CreateMonogram(m_data);
        auto e = CMonogramElement::CreateElement(parts, m_data);
        EXPECT_TRUE(e);
        return FinishedOf(*e);
    }
};

// The maker receives the fixture, since the lettering and monogram cases call its methods. It runs
// inside the loop and not while the table is built, so a failure in it is traced to its own case.
struct FactoryCase {
    const char* what;
    std::function<SubDesignPtr(DesignElementFactory&)> make;
    Kind expected;
};

} // namespace

// Every case goes the same way: make a sub-design, stamp it with texts, a group id and a hoop
// side, pass it to the factory, then check the element's kind and that the stamped values came
// through.
TEST_F(DesignElementFactory, EachSubDesignBecomesTheElementThatEditsItAgain)
{
    const std::vector<FactoryCase> cases = {
        {"three-colour square", [](auto&) { return ThreeColourSquare(); }, Kind::Plain},
        {"appliqué stitch", [](auto&) { return WithApplique(); }, Kind::Plain},
        {"first alignment design", [](auto&) { return OfType(EmbSubDesignType::AlignmentFirst); }, Kind::Plain},
        {"last alignment design", [](auto&) { return OfType(EmbSubDesignType::AlignmentLast); }, Kind::Plain},
        {"alignment design with a record",
         [](auto&) {
             // The font of this record is installed, so it could become lettering. Only the
             // alignment type set on the next line makes the expected result plain.
             auto d = WithRecord(LetteringRecord(LetteringFonts::kFontUUID));
             d->SetType(EmbSubDesignType::AlignmentFirst);
             return d;
         },
         Kind::Plain},
        {"empty", [](auto&) { return SubDesignPtr(std::make_shared<Qh4::CEmbSubDesign>()); }, Kind::Plain},
        {"transformation record",
         [](auto&) {
             // Turning the embroidery makes finishing write a transformation record. That record
             // belongs to ordinary embroidery, so the result is Plain and not KeepsRecord.
             auto e = QorTest::TestEmbroidery({300, 100});
             e->SetRotateAngle(0.5f, nullptr);
             return FinishedOf(*e);
         },
         Kind::Plain},
        {"object record",
         [](auto&) {
             CVodElement e;
             EXPECT_TRUE(e.Base().InitializeFromVodFileBytes(QorTest::TwoColourVod()));
             return FinishedOf(e);
         },
         Kind::Vod},
        {"lettering record", [](auto& f) { return f.FinishedLettering(); }, Kind::Lettering},
        {"lettering record of a missing font",
         [](auto&) { return WithRecord(LetteringRecord("99999999-9999-9999-9999-999999999999")); },
         Kind::KeepsRecord},
        {"super-design record of an unknown type",
         [](auto&) {
             // The record class is a known one but its Type is not, so the factory has nothing to
             // build from it and must carry the record along untouched.
             auto r = std::make_shared<RP::CEmbSuperDesignParam>();
             r->Type = 7;
             return WithRecord(r);
         },
         Kind::KeepsRecord},
        {"bead record",
         [](auto&) {
             auto e = CBeads::CreateElement();
             e->AddBeadsLine(QorTest::TestBeadSettings(), {{0, 0}, {300, 0}}, {1, 1});
             return FinishedOf(*e);
         },
         Kind::Beads},
        {"bead record without beads", [](auto&) { return WithRecord(std::make_shared<RP::CEmbBeadParam>()); },
         Kind::KeepsRecord},
        {"ribbon record",
         [](auto&) {
             auto e = CRibbonElement::CreateElement();
             e->AddRibbonLine(200, 100, 50, 30, {{0, 0}, {300, 0}, {300, 200}}, {1, 1, 1});
             return FinishedOf(*e);
         },
         Kind::Ribbon},
        {"ribbon record without lines", [](auto&) { return WithRecord(std::make_shared<RP::CEmbRibbonParam>()); },
         Kind::KeepsRecord},
        {"monogram record", [](auto& f) { return f.FinishedMonogram(); }, Kind::Monogram},
        {"yarn record", [](auto&) { return WithRecord(YarnRecord()); }, Kind::Yarn},
        {"yarn record without lines", [](auto&) { return WithRecord(std::make_shared<RP::CEmbYarnParam>()); },
         Kind::KeepsRecord},
        {"pearl record", [](auto&) { return WithRecord(PearlRecord()); }, Kind::Pearl},
        {"pearl record without lines", [](auto&) { return WithRecord(std::make_shared<RP::CEmbPearlParam>()); },
         Kind::KeepsRecord},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const SubDesignPtr design = c.make(*this);
        // The lines below dereference the design, so a case without one ends the whole test here
        // instead of crashing it.
        ASSERT_TRUE(design);
        // The notes go in with a newline and are expected back with U+2028, the Unicode line
        // separator. The settings go in as the UTF-8 bytes C3 A9 and must come back as the single
        // character U+00E9, which shows that the bytes are decoded and not widened one by one.
        design->SetDesignText(Qh4::EmbTextType::Notes, std::string("first\nsecond"));
        design->SetDesignText(Qh4::EmbTextType::Settings, std::string("s\xc3\xa9"));
        design->SetGroupId("g-1");
        design->SetHoopSide(Qh4::EmbHoopSide::Second);
        const auto element = CDesignElementList::CreateDesignElement(design);
        ASSERT_TRUE(element);
        EXPECT_STREQ(NameOf(KindOf(*element, *design)), NameOf(c.expected));
        EXPECT_EQ(element->GroupID(), "g-1");
        // The text checks apply just to elements that offer the text interface; for the others the
        // cast gives null and the block is skipped.
        if (auto* texts = dynamic_cast<IEmbTextElement*>(element.get())) {
            EXPECT_EQ(texts->GetDesignNotes(), L"first\u2028second");
            EXPECT_EQ(texts->GetDesignSettings(), L"s\u00e9");
        }
        // The hoop side is checked for these three kinds alone; for the rebuilt kinds, such as
        // lettering or beads, this test makes no statement about it.
        if (c.expected == Kind::Plain || c.expected == Kind::KeepsRecord || c.expected == Kind::Vod) {
            EXPECT_EQ(element->GetHoopSide(), Qh4::EmbHoopSide::Second);
        }
    }
}

TEST_F(DesignElementFactory, PlainElementsKeepStitchesColoursAppliqueAndAlignmentType)
{
    auto square = CDesignElementList::CreateDesignElement(ThreeColourSquare());
    auto* plain = dynamic_cast<CEmbroidery*>(square.get());
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->GetColourCount(), 3u);
    // The rectangle is given by its edges, left, top, right and bottom, and not by width and
    // height: the square spans 200 to 400 and 100 to 300.
    EXPECT_EQ(plain->GetDisplayStitchesRectangle(), (CommonTypes::RectI{200, 100, 400, 300}));

    auto applique = CDesignElementList::CreateDesignElement(WithApplique());
    // The cast is to a reference, so an element of another class throws std::bad_cast and fails
    // the test rather than yielding a null pointer.
    EXPECT_EQ(dynamic_cast<CEmbroidery&>(*applique).GetNbOfApplique(), 1u);

    for (auto type : {EmbSubDesignType::AlignmentFirst, EmbSubDesignType::AlignmentLast}) {
        auto e = CDesignElementList::CreateDesignElement(OfType(type));
        EXPECT_EQ(dynamic_cast<CEmbroidery&>(*e).GetSpecialEmbroiderySubDesignType(), optional<EmbSubDesignType>(type));
    }
    // A null sub-design is allowed as input and gives a null element.
    EXPECT_FALSE(CDesignElementList::CreateDesignElement(nullptr));
    // No text types at all: empty texts.
    auto noTexts = CDesignElementList::CreateDesignElement(ThreeColourSquare());
    EXPECT_EQ(dynamic_cast<IEmbTextElement&>(*noTexts).GetDesignNotes(), L"");
}

// Follows one refused lettering record through three states: untouched it is saved as the same
// object, after a move it is saved as a shifted copy, and after a turn it gives way to a
// transformation record.
TEST_F(DesignElementFactory, RefusedRecordIsSavedUnchangedOrMovedWithItsElement)
{
    const auto record = LetteringRecord("99999999-9999-9999-9999-999999999999");
    // A translation other than zero lets the later check tell adding the offset apart from
    // overwriting with it.
    record->Translation = {10, 20};
    auto element = CDesignElementList::CreateDesignElement(WithRecord(record));
    auto& plain = dynamic_cast<CEmbroidery&>(*element);

    // A clone of the element keeps the record as well.
    auto clone = element->Clone(true);
    auto& cloned = dynamic_cast<CEmbroidery&>(*clone);
    cloned.CreateFinishedElement();
    // Pointers are compared, so the clone must save the very record that was loaded and not an
    // equal copy.
    EXPECT_EQ(cloned.GetSourceDesign()->GetRecreationParams(), record);

    plain.Offset(5, -5, false);
    plain.CreateFinishedElement();
    // The cast shows that a moved element still saves a lettering record. The offset (5, -5) is
    // added to the translation (10, 20), which gives 10 + 5 = 15 and 20 - 5 = 15.
    const auto moved = std::dynamic_pointer_cast<const RP::CEmbLetteringParam>(plain.GetSourceDesign()->GetRecreationParams());
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved->FontUUID, record->FontUUID);
    EXPECT_EQ(moved->Translation.x, 15.0f);
    EXPECT_EQ(moved->Translation.y, 15.0f);
    EXPECT_EQ(record->Translation.x, 10.0f); // the loaded record itself is left alone
    // Finishing again without a change writes the same record again.
    plain.CreateFinishedElement();
    // The offset must not be applied a second time; that would give (20, 10) in a new record,
    // while here the same object is expected.
    EXPECT_EQ(plain.GetSourceDesign()->GetRecreationParams(), moved);

    // A turn no longer matches what the record rebuilds: the element saves its own edits.
    plain.SetRotateAngle(0.5f, nullptr);
    plain.CreateFinishedElement();
    EXPECT_TRUE(std::dynamic_pointer_cast<const RP::CEmbTransformationParam>(
        plain.GetSourceDesign()->GetRecreationParams()));
}

TEST(DesignElementListAddDesigns, SharedGroupIdsBecomeNewGroupsThatNeverMergeWithEarlierOnes)
{
    CDesignElementList list;
    // All three sub-designs share one very long group id. Each call builds a fresh batch with that
    // id, so the second batch arrives with the id the first one had.
    auto design = [] {
        std::vector<SubDesignPtr> d{ThreeColourSquare(), ThreeColourSquare(), ThreeColourSquare()};
        for (auto& s : d)
            s->SetGroupId(std::string(10000, 'o'));
        return d;
    };
    auto first = design();
    // The third argument lets alignment designs in and the fourth would force everything into one
    // group. With the fourth off, the shared id alone is what joins these three.
    list.AddDesigns(first, {0, 0}, true, false);
    ASSERT_EQ(list.GetCount(), 1u);
    auto* group = dynamic_cast<CGroupElement*>(list.GetAt(0).get());
    ASSERT_TRUE(group);
    EXPECT_EQ(group->GetCount(), 3u);
    // The id of 10000 characters has not been kept: the group carries a new one of 36.
    EXPECT_EQ(group->GroupID().size(), 36u);
    EXPECT_EQ(first[0]->GetGroupId(), group->GroupID()); // rewritten in place
    EXPECT_TRUE(group->IsSelected(AllSelected));

    auto second = design();
    list.AddDesigns(second, {0, 0}, true, false);
    ASSERT_EQ(list.GetCount(), 2u);
    // Both batches came in with the same id. Had it been kept, the second batch could have joined
    // the first group; two entries with different ids show that it did not.
    EXPECT_NE(list.GetAt(1)->GroupID(), group->GroupID());
    EXPECT_FALSE(list.GetAt(0)->IsSelected(AnySelected)); // the earlier design was deselected
    EXPECT_TRUE(list.GetAt(1)->IsSelected(AllSelected));
}

TEST(DesignElementListAddDesigns, AsOneGroupGathersSubDesignsWithoutIds)
{
    CDesignElementList list;
    std::vector<SubDesignPtr> designs{ThreeColourSquare(), WithApplique()};
    // Neither sub-design has a group id, so the last argument is what puts them into one group.
    // The new id is also written back into the sub-designs passed in.
    list.AddDesigns(designs, {0, 0}, true, true);
    ASSERT_EQ(list.GetCount(), 1u);
    EXPECT_EQ(dynamic_cast<CGroupElement&>(*list.GetAt(0)).GetCount(), 2u);
    EXPECT_EQ(designs[0]->GetGroupId().size(), 36u);
}

TEST(DesignElementListAddDesigns, AlignmentDesignsOnlyWhenAskedAndTheOffsetMovesEveryElement)
{
    auto designs = [] {
        // The null at the end must be passed over in both runs: one of the four entries gets in
        // without alignment designs, and three with them.
        return std::vector<SubDesignPtr>{OfType(EmbSubDesignType::AlignmentFirst), ThreeColourSquare(),
                                         OfType(EmbSubDesignType::AlignmentLast), nullptr};
    };
    CDesignElementList without;
    auto a = designs();
    // The square's edges 200, 100, 400, 300 move by (100, -50) to 300, 50, 500, 250.
    without.AddDesigns(a, {100, -50}, false, false);
    ASSERT_EQ(without.GetCount(), 1u);
    EXPECT_EQ(dynamic_cast<CEmbroidery&>(*without.GetAt(0)).GetDisplayStitchesRectangle(),
              (CommonTypes::RectI{300, 50, 500, 250}));

    CDesignElementList with;
    auto b = designs();
    // With alignment designs allowed, the order of the input is kept, so the first and last types
    // are found at indices 0 and 2.
    with.AddDesigns(b, {0, 0}, true, false);
    ASSERT_EQ(with.GetCount(), 3u);
    EXPECT_EQ(dynamic_cast<CEmbroidery&>(*with.GetAt(0)).GetSpecialEmbroiderySubDesignType(),
              optional<EmbSubDesignType>(EmbSubDesignType::AlignmentFirst));
    EXPECT_EQ(dynamic_cast<CEmbroidery&>(*with.GetAt(2)).GetSpecialEmbroiderySubDesignType(),
              optional<EmbSubDesignType>(EmbSubDesignType::AlignmentLast));
}

TEST(DesignElementListAddDesigns, AddOneSubDesignSelectedAtTheOffset)
{
    CDesignElementList list;
    // release() gives up the clone, so the list has to take over the raw pointer. The offset of
    // -200 moves the square's 200 to 400 across to 0 to 200.
    auto entry = list.Add(ThreeColourSquare()->Clone().release(), PointI{-200, 0});
    ASSERT_TRUE(entry);
    EXPECT_TRUE(entry->IsSelected(AnySelected));
    EXPECT_EQ(dynamic_cast<CEmbroidery&>(*entry).GetDisplayStitchesRectangle(), (CommonTypes::RectI{0, 100, 200, 300}));
}

namespace {

// A leaf whose copies keep its id, as copies of yarn and pearl elements do.
class CSharedIdLeaf : public CEmbroidery {
public:
    std::unique_ptr<IBaseElement> Clone(bool deep) const override
    {
        auto c = std::make_unique<CSharedIdLeaf>();
        CopyStateInto(*c, deep);
        // Set after the state is copied, so the copy ends up with its source's id. This is the
        // clash that the list has to resolve when the copy is added.
        c->uniqueId = uniqueId;
        return c;
    }
};

// Goes by id alone, whatever the selection, and looks inside groups as well. A result of size one
// therefore means that no other element in the list shares the id.
std::vector<std::shared_ptr<IBaseElement>> SelectedByID(CDesignElementList& list, uint64_t id)
{
    std::vector<std::shared_ptr<IBaseElement>> found;
    list.EnumerateElementsIncludingGroups([&](std::shared_ptr<IBaseElement>& e) {
        if (e && e->UniqueID() == id)
            found.push_back(e);
    });
    return found;
}

} // namespace

TEST(DesignElementListAddDesigns, DuplicatesAndPastedDesignsEnterWithIdsNoLiveElementHas)
{
    CDesignElementList list;
    auto source = std::make_shared<CSharedIdLeaf>();
    source->SetSourceDesign(ThreeColourSquare());
    list.Add(source);
    auto group = std::make_shared<CGroupElement>(NewGroupID(), nullptr);
    auto member = std::make_shared<CSharedIdLeaf>();
    member->SetSourceDesign(WithApplique());
    group->Add(member);
    list.Add(group);

    // Duplicate: a clone of each selected entry is added to the list.
    std::shared_ptr<IBaseElement> copy(source->Clone(true));
    // Makes sure the clash exists before the copy is added; without it the checks below would pass
    // even if the list renewed nothing.
    ASSERT_EQ(copy->UniqueID(), source->UniqueID());
    list.Add(copy);
    EXPECT_NE(copy->UniqueID(), source->UniqueID());
    // The newcomer gets the new id and the element already in the list keeps its own, so ids held
    // elsewhere still lead to the same element.
    ASSERT_EQ(SelectedByID(list, source->UniqueID()).size(), 1u);
    EXPECT_EQ(SelectedByID(list, source->UniqueID())[0], source);
    EXPECT_EQ(SelectedByID(list, copy->UniqueID()).size(), 1u);

    // A copied group: its members' ids are renewed too.
    std::shared_ptr<IBaseElement> groupCopy(group->Clone(true));
    // If the member inside the copied group kept its id, the search for it below would find two
    // elements instead of one.
    list.Add(groupCopy);
    EXPECT_EQ(SelectedByID(list, member->UniqueID()).size(), 1u);

    // Pasting: every element made from the sub-designs has an id of its own.
    std::vector<SubDesignPtr> pasted{ThreeColourSquare(), ThreeColourSquare()};
    list.AddDesigns(pasted, {0, 0}, true, false);
    // A multiset keeps repeated ids, so a clash shows as a count of 2; a plain set would hide it.
    std::multiset<uint64_t> ids;
    list.EnumerateElementsIncludingGroups([&](std::shared_ptr<IBaseElement>& e) {
        if (e)
            ids.insert(e->UniqueID());
    });
    for (uint64_t id : ids)
        EXPECT_EQ(ids.count(id), 1u) << id;
}

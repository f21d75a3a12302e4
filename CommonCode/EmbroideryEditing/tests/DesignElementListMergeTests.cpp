// Fixing lettering, monogram and object-file elements as stitches in the list and
// combining its embroidery and bead elements.
#include "EmbroideryEditing/DesignElements/Beads.h"
#include "EmbroideryEditing/DesignElements/DesignElementList.h"
#include "EmbroideryEditing/DesignElements/GroupElement.h"
#include "EmbroideryEditing/DesignElements/Lettering.h"
#include "EmbroideryEditing/DesignElements/MonogramElement.h"
#include "EmbroideryEditing/DesignElements/RibbonElement.h"
#include "EmbroideryEditing/DesignElements/VodElement.h"
#include "EmbroideryEditing/DesignElements/YarnPearlElement.h"
#include "EmbroideryEditing/tests/support/LetteringFolder.h"
#include "EmbroideryEditing/tests/support/TestBeads.h"
#include "EmbroideryEditing/tests/support/TestDesigns.h"
#include "EmbroideryEditing/tests/support/TestElements.h"
#include "EmbroideryEditing/tests/support/TestVodFiles.h"
#include "Fundamentals/TextEncodings.h"
#include "Qh4/Emb/RecreationParams/EmbBeadParam.h"
#include "Qh4/Emb/SubDesignQueries.h"

#include <gtest/gtest.h>

#include <map>
#include <regex>

using namespace QorSoftware;
using namespace QorSoftware::EmbroideryEditing;
using CommonTypes::PointF;
using CommonTypes::PointI;
using CommonTypes::RectI;
using QorTest::CTestLeaf;
using QorTest::TestEmbroidery;

namespace {

using Replacements = std::vector<std::shared_ptr<IBaseElement>>;

// Elements named by the test; unnamed ones by their kind.
class Names {
public:
    // Registers a name for the element and hands the same pointer back with its concrete type, so
    // a call can wrap the argument of list.Add and the element is still the one the list receives.
    template <class T>
    std::shared_ptr<T> operator()(std::shared_ptr<T> e, const std::string& name)
    {
        // Keyed by address, without ownership: the map does not keep the element alive, so a name
        // means something only while that element exists. Naming the same element again replaces
        // the earlier name.
        names[e.get()] = name;
        return e;
    }
    // The lookup goes from a registered name to a leaf's own name and then to the kind. Elements
    // that a conversion or merge creates were never registered, so they show up as "plain" or
    // "beads", and that is how an expected layout tells a new element from an original.
    std::string Of(const std::shared_ptr<IBaseElement>& e) const
    {
        if (const auto it = names.find(e.get()); it != names.end())
            return it->second;
        if (auto* leaf = dynamic_cast<CTestLeaf*>(e.get()); leaf && !leaf->name.empty())
            return leaf->name;
        if (dynamic_cast<CBeads*>(e.get()))
            return "beads";
        if (dynamic_cast<CVodElement*>(e.get()))
            return "vod";
        if (dynamic_cast<CEmbroidery*>(e.get()))
            return "plain";
        return "?";
    }
    // Top-level entries, groups with their members in brackets.
    std::string Layout(const CElementsContainer& list) const
    {
        // Recurses into groups, so one string checks order, membership and nesting together: "a [c
        // d] e" is three top-level entries, the second a group of two.
        std::string out;
        for (uint64_t i = 0; i < list.GetCount(); ++i) {
            const auto e = list.GetAt((unsigned long)i);
            // The separator is added only once something has been written, so there is no leading
            // blank and an empty list gives an empty string.
            out += out.empty() ? "" : " ";
            if (auto* c = AsContainer(e))
                out += "[" + Layout(*c) + "]";
            else
                out += Of(e);
        }
        return out;
    }

private:
    std::map<const IBaseElement*, std::string> names;
};

std::shared_ptr<CTestLeaf> Leaf(const std::string& name, bool selected = false)
{
    return std::make_shared<CTestLeaf>(name, selected);
}

// Elements with the same non-empty group ID end up in one container when they are added to a list,
// so the tests build groups by ID alone and never create a container themselves.
std::shared_ptr<CEmbroidery> Plain(PointF at, bool selected = false, const std::string& group = {})
{
    // The test design reaches 100 to each side of its position and 50 above and below. At (-300,
    // 0) it covers -400 to -200 across and -50 to 50 down, and the rectangles expected further on
    // follow from this.
    auto e = TestEmbroidery(at);
    e->SetGroupID(group);
    e->SetSelected(selected);
    return e;
}

std::shared_ptr<CVodElement> Vod(PointF at = {0, 0}, bool selected = false)
{
    auto e = std::make_shared<CVodElement>();
    // A failed load is reported but does not stop the helper, so the element is still returned and
    // the calling test goes on with it.
    EXPECT_TRUE(e->Base().InitializeFromVodFileBytes(QorTest::TwoColourVod()));
    e->SetPosition(at.x, at.y);
    e->SetSelected(selected);
    return e;
}

// Each element gets a single line of beads, so the record count after a merge tells how many
// source elements went into it.
std::shared_ptr<CBeads> Beads(PointI from, PointI to, bool selected = false)
{
    std::shared_ptr<CBeads> e = CBeads::CreateElement();
    e->AddBeadsLine(QorTest::TestBeadSettings(), {from, to}, {1, 1});
    e->SetSelected(selected);
    return e;
}

std::shared_ptr<CRibbonElement> Ribbon(const std::string& group = {}, bool selected = false)
{
    std::shared_ptr<CRibbonElement> e = CRibbonElement::CreateElement();
    e->SetGroupID(group);
    e->SetSelected(selected);
    return e;
}

// Two stitches on opposite corners are enough to make the stitch bounds equal to the given box.
std::shared_ptr<Qh4::IEmbSubDesign> Box(int left, int top, int right, int bottom)
{
    auto d = std::make_shared<Qh4::CEmbSubDesign>();
    d->AddColourStitch(Qh4::MakeSoldierBlue(), PointI{left, top});
    d->AddStitch(Qh4::CEmbStitch(PointI{right, bottom}, Qh4::EmbStitchType::Stitch, true, true));
    return d;
}

std::shared_ptr<CMonogramElement> Monogram(const std::string& group = {}, bool selected = false)
{
    // The two parts do not overlap and together span (100, 100) to (301, 201). That is 201 by 101,
    // so the centre lies on half units, at (200.5, 150.5).
    CMonogramElement::SubDesigns parts{Box(100, 100, 200, 150), Box(250, 180, 301, 201)};
    std::shared_ptr<CMonogramElement> e = CMonogramElement::CreateElement(parts, Lettering::Monogramming::Data{});
    // Creation from sub-designs can yield no element, which is reported here, before the pointer
    // is used.
    EXPECT_TRUE(e);
    e->SetGroupID(group);
    e->SetSelected(selected);
    return e;
}

// Flattens the groups, so an index counts leaves and not top-level entries: in "e [plain f]" index
// 1 is the plain element inside the group.
std::vector<std::shared_ptr<IBaseElement>> LeavesOf(const CDesignElementList& list)
{
    std::vector<std::shared_ptr<IBaseElement>> out;
    list.EnumerateLeafNodes([&](std::shared_ptr<IBaseElement> e) {
        out.push_back(std::move(e));
        return true;
    });
    return out;
}

uint64_t StitchesOf(const std::shared_ptr<IBaseElement>& e)
{
    // Counts the stitches of the finished design, not of the source. The cast is to a reference,
    // so an element that is no IDesignElement throws std::bad_cast instead of giving a count of 0.
    return dynamic_cast<IDesignElement&>(*e).GetTemporaryFinishedDesign()->GetStitchCount();
}

bool IsGroupId(const std::string& id)
{
    // regex_match has to cover the whole string, so braces, upper-case digits or surrounding text
    // make the ID fail.
    return std::regex_match(id, std::regex("[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}"));
}

} // namespace

// ---- the conversion walk -------------------------------------------------------------

TEST(DesignListConversion, ReplacementsTakeTheLeafsPlaceGroupAndSelection)
{
    Names n;
    CDesignElementList list;
    list.Add(Leaf("a"));
    list.Add(Leaf("b", true));
    list.Add(n(Plain({0, 0}, false, "g"), "c"));
    list.Add(n(Plain({0, 0}, true, "g"), "d"));

    std::vector<std::shared_ptr<CTestLeaf>> made;
    // The callback sees leaves, grouped ones included. What it appends to out takes the place of
    // the element it was called for.
    list.CovertToDesigns([&](const std::shared_ptr<IBaseElement>& e, Replacements& out) {
        const std::string name = n.Of(e);
        if (name == "b" || name == "d") {
            for (const char* suffix : {"1", "2"}) {
                // The new leaves carry neither a selection nor a group ID. That they end up
                // selected, and d1 and d2 inside the brackets, is the work of the list, which
                // hands both on from the replaced element.
                made.push_back(Leaf(name + suffix));
                out.push_back(made.back());
            }
        }
        // The return value does not decide about the replacement: this converter returns false and
        // its leaves still go in, while the one below returns true with nothing appended and the
        // list stays as it is.
        return false;
    });
    EXPECT_EQ(n.Layout(list), "a b1 b2 [c d1 d2]");
    for (const auto& m : made) {
        EXPECT_TRUE(m->selected) << m->name;
        // The selected designs are brought up to date once they stand in the list.
        EXPECT_EQ(m->updates, 1) << m->name;
    }

    // A converter that appends nothing leaves the list as it is.
    list.CovertToDesigns(
        CDesignElementList::ElementConverter([](const std::shared_ptr<IBaseElement>&, Replacements&) { return true; }));
    EXPECT_EQ(n.Layout(list), "a b1 b2 [c d1 d2]");
}

TEST(DesignListConversion, ElementKindsThatStayAsTheyAre)
{
    CDesignElementList list;
    // Shared by all the calls below, so anything a refused conversion appended would still be
    // there at the next check.
    Replacements out;
    EXPECT_FALSE(list.ConvertToDesign(nullptr, out));
    const std::shared_ptr<IBaseElement> kept[] = {Plain({0, 0}), Beads({0, 0}, {300, 0}), Ribbon(), Leaf("x")};
    for (const auto& e : kept) {
        EXPECT_FALSE(list.ConvertToDesign(e, out));
        EXPECT_TRUE(out.empty());
    }

    // Nothing selected to convert: false, the list unchanged, the selection still updated.
    Names n;
    auto selected = Leaf("s", true);
    list.Add(n(Vod(), "vod"));
    list.Add(selected);
    list.Add(n(Plain({0, 0}, true), "e"));
    // Each entry stays for a different reason: the object-file element could be converted but is
    // not selected, the leaf has no conversion, and "e" is plain already.
    EXPECT_FALSE(list.CovertToDesigns(true));
    EXPECT_EQ(n.Layout(list), "vod s e");
    EXPECT_EQ(selected->updates, 1);
}

TEST(DesignListConversion, ObjectFileElementsBecomePlainWithTheirStitches)
{
    Names n;
    CDesignElementList list;
    list.Add(n(Plain({-500, 0}), "e"));
    auto vod = Vod({300, 200}, true);
    vod->SetGroupID("g");
    list.Add(n(vod, "vod"));
    list.Add(n(Plain({500, 0}, false, "g"), "f"));
    // Count and rectangle are read before the conversion, as the reference that the replacing
    // element has to match.
    const uint64_t stitches = vod->GetStitchCount();
    const RectI shown = vod->GetDisplayStitchesRectangle();

    EXPECT_TRUE(list.CovertToDesigns(true));
    EXPECT_EQ(n.Layout(list), "e [plain f]");
    const auto fixed = std::dynamic_pointer_cast<CEmbroidery>(LeavesOf(list)[1]);
    ASSERT_TRUE(fixed);
    EXPECT_EQ(fixed->GetStitchCount(), stitches);
    EXPECT_EQ(fixed->GetDisplayStitchesRectangle(), shown);
    EXPECT_TRUE(fixed->IsSelected(AnySelected));
    EXPECT_EQ(fixed->GroupID(), "g");
    // The test never sets any notes, so they have to come from the loaded object file and survive
    // the conversion.
    EXPECT_EQ(fixed->GetDesignNotes(), L"notes");
}

TEST(DesignListConversion, ObjectFileElementWithoutStitchesStays)
{
    Names n;
    CDesignElementList list;
    // Built without file bytes, so there are no objects from which stitches could be made.
    auto empty = std::make_shared<CVodElement>();
    empty->SetSelected(true);
    list.Add(n(empty, "empty"));
    // A scale of 0 folds every object: no stitches to fix either.
    auto folded = Vod({0, 0}, true);
    folded->Base().MutatedGeneralState().scaleTransform = Maths::AffineTransform{0, 0, 0, 1, 0, 0};
    list.Add(n(folded, "folded"));
    list.Add(n(Vod({0, 0}, true), "good"));

    Replacements out;
    EXPECT_FALSE(list.ConvertToDesign(empty, out));
    EXPECT_FALSE(list.ConvertToDesign(folded, out));
    EXPECT_TRUE(out.empty());
    // One converted element is enough for true. The two that cannot be converted keep their places
    // and do not stop the walk from reaching "good" after them.
    EXPECT_TRUE(list.CovertToDesigns(true));
    EXPECT_EQ(n.Layout(list), "empty folded plain");
    // A refused conversion must leave the element whole, with its shapes still in its state,
    // because it stays in the list as an object-file element.
    EXPECT_TRUE(folded->Base().State().shapeList);
}

TEST(DesignListConversion, FlipDesignAtCountsTopLevelEntries)
{
    CDesignElementList list;
    auto a = Plain({0, 0});
    list.Add(a);
    list.Add(Plain({0, 0}, false, "g"));
    list.Add(Plain({0, 0}, false, "g"));
    auto c = Plain({0, 0});
    list.Add(c);
    // The four leaves form three top-level entries: a, the group and c. Index 3 would be c if
    // leaves were counted, but it is one past the end here and has to be ignored like -1 and 100.
    for (int32_t index : {-1, 3, 100})
        list.FlipDesignAt(index, true);
    EXPECT_FALSE(a->IsFlipLeftRight());
    EXPECT_FALSE(c->IsFlipLeftRight());
    // Index 2 is c, since the group takes up index 1 alone. The flag picks the axis: true flips
    // left to right, false top to bottom.
    list.FlipDesignAt(2, true);
    EXPECT_TRUE(c->IsFlipLeftRight());
    list.FlipDesignAt(0, false);
    EXPECT_TRUE(a->IsFlipTopBottom());
    EXPECT_FALSE(a->IsFlipLeftRight());
}

TEST(DesignListConversion, CreateFinishedDesignsBakesOnlyTheSelected)
{
    CDesignElementList list;
    auto selected = Plain({300, 0}, true);
    auto other = Plain({-300, 0});
    list.Add(selected);
    list.Add(other);
    const RectI shown = selected->GetDisplayStitchesRectangle();
    list.CreateFinishedDesigns(true);
    // Baking moves the placement into the source design, so the source's own bounds now equal what
    // was displayed before.
    EXPECT_EQ(Qh4::GetBounds(*selected->GetSourceDesign(), Qh4::EGetBounds::Stitches), shown);
    EXPECT_EQ(other->GetPosition(), (PointF{-300, 0}));
    list.CreateFinishedDesigns(false);
    // The design is 200 by 100 around (-300, 0), so its baked source runs from -400 to -200 and
    // from -50 to 50.
    EXPECT_EQ(Qh4::GetBounds(*other->GetSourceDesign(), Qh4::EGetBounds::Stitches),
              (RectI{-400, -50, -200, 50}));
}

// ---- monograms -----------------------------------------------------------------------

TEST(DesignListConversion, MonogramWithoutGroupBecomesOneNewGroupOfItsPieces)
{
    Names n;
    CDesignElementList list;
    list.Add(Leaf("a"));
    auto monogram = Monogram({}, true);
    monogram->SetPosition(1000, 0);
    // Taken after the move to x 1000 and before the conversion, so the comparison at the end
    // covers the position as well as the size of the pieces.
    const RectI shown = monogram->GetDisplayStitchesRectangle();
    list.Add(monogram);
    list.Add(Leaf("c"));

    // With false the selection does not limit the walk, yet the two test leaves stay because there
    // is no conversion for them.
    EXPECT_TRUE(list.CovertToDesigns(false));
    EXPECT_EQ(n.Layout(list), "a [plain plain] c");
    const auto group = list.GetAt(1);
    EXPECT_TRUE(IsGroupId(group->GroupID())) << group->GroupID();
    // AllSelected on the group asks for both pieces, so the monogram's selection must have reached
    // each of them.
    EXPECT_TRUE(group->IsSelected(AllSelected));
    RectI united{};
    for (const auto& leaf : LeavesOf(list)) {
        // The leaves a and c are no embroidery, so they are passed over and only the pieces count
        // towards the united rectangle.
        auto* piece = dynamic_cast<CEmbroidery*>(leaf.get());
        if (!piece)
            continue;
        EXPECT_EQ(piece->GroupID(), group->GroupID());
        EXPECT_EQ(piece->GetSizeMode(), monogram->GetSizeMode());
        const RectI b = piece->GetDisplayStitchesRectangle();
        // A right edge of 0 stands for "nothing joined yet". This works because the monogram was
        // moved to x 1000, so no piece ends at 0. The first piece is taken as it is, since joining
        // it with the zero rectangle would pull the origin in.
        united = united.right == 0 ? b : RectI{std::min(united.left, b.left), std::min(united.top, b.top),
                                                std::max(united.right, b.right), std::max(united.bottom, b.bottom)};
    }
    // The pieces stand where the monogram showed them.
    EXPECT_EQ(united, shown);
}

TEST(DesignListConversion, MonogramWithAGroupTurnsIntoItsPiecesInThatGroup)
{
    Names n;
    CDesignElementList list;
    list.Add(n(Plain({0, 0}, false, "g"), "e"));
    auto monogram = Monogram("g");
    list.Add(monogram);
    list.Add(n(Plain({0, 0}, false, "g"), "f"));

    // The argument is the group itself, not the monogram: the call looks for monograms among the
    // group's members.
    list.FixMonogramDesignsAsStitches(list.GetAt(0));
    // The pieces take the monogram's place between e and f and join the existing group, where a
    // monogram without a group gets a new one.
    EXPECT_EQ(n.Layout(list), "[e plain plain f]");
    for (const auto& leaf : LeavesOf(list))
        EXPECT_EQ(leaf->GroupID(), "g");

    // A monogram handed on its own is fixed too; any other element is not.
    auto alone = Monogram();
    list.Add(alone);
    // The first leaf is the plain element "e". Handing it in must not fix the ungrouped monogram,
    // which only the next call names.
    list.FixMonogramDesignsAsStitches(LeavesOf(list)[0]);
    list.FixMonogramDesignsAsStitches(alone);
    EXPECT_EQ(n.Layout(list), "[e plain plain f] [plain plain]");
}

TEST(DesignListConversion, MonogramWithoutPiecesStays)
{
    Names n;
    CDesignElementList list;
    // Built directly and not from sub-designs, so it has no pieces to turn into embroidery.
    auto monogram = std::make_shared<CMonogramElement>();
    monogram->SetSelected(true);
    list.Add(n(monogram, "monogram"));
    Replacements out;
    EXPECT_FALSE(list.ConvertToDesign(monogram, out));
    EXPECT_TRUE(out.empty());
    EXPECT_FALSE(list.CovertToDesigns(true));
    EXPECT_EQ(n.Layout(list), "monogram");
}

// ---- lettering -----------------------------------------------------------------------

class DesignListLettering : public LetteringFonts::LetteringFolder {
protected:
    // Gives the lettering its font, envelope and text but no stitches. Tests that need them call
    // MakeStitches and assert that it worked before they compare anything.
    std::shared_ptr<CLettering> Make(const std::wstring& text)
    {
        std::shared_ptr<CLettering> l = CLettering::CreateElement();
        EXPECT_TRUE(l->SetUUID(Utf8ToUtf16(LetteringFonts::kFontUUID), CLettering::FontLettering));
        l->SetLetterEnvelope(LetterLib::EnvelopeValue{0, false, 0});
        l->SetLetters(text);
        return l;
    }
};

TEST_F(DesignListLettering, LetteringBecomesPlainStitchesWhereItWasShown)
{
    Names n;
    CDesignElementList list;
    list.Add(n(Plain({0, 0}, false, "g"), "e"));
    auto lettering = Make(L"Abc");
    ASSERT_TRUE(lettering->MakeStitches());
    lettering->SetGroupID("g");
    lettering->Offset(400, 100, false);
    lettering->FlipLeftToRight(true);
    lettering->SetSelected(true);
    lettering->SetDesignNotes(L"notes");
    lettering->SetDesignSettings(L"settings");
    lettering->SetInHoop(IBaseElement::OutsideHoop);
    // Taken after the offset and the flip, so the bounds compared below include both.
    const auto shown = lettering->GetTemporaryFinishedDesign();
    list.Add(lettering);

    EXPECT_TRUE(list.CovertToDesigns(true));
    EXPECT_EQ(n.Layout(list), "[e plain]");
    const auto fixed = std::dynamic_pointer_cast<CEmbroidery>(LeavesOf(list)[1]);
    ASSERT_TRUE(fixed);
    EXPECT_EQ(fixed->GroupID(), "g");
    EXPECT_TRUE(fixed->IsSelected(AnySelected));
    EXPECT_EQ(fixed->IsInHoop(), IBaseElement::OutsideHoop);
    EXPECT_EQ(fixed->GetDesignNotes(), L"notes");
    EXPECT_EQ(fixed->GetDesignSettings(), L"settings");
    // The flip now lies in the stitches themselves. If the flag were carried over as well, the
    // design would be flipped a second time and no longer look as it did.
    EXPECT_FALSE(fixed->IsFlipLeftRight());
    // Without recreation parameters the design is stitches only, with nothing left to rebuild the
    // letters from.
    EXPECT_FALSE(fixed->GetSourceDesign()->GetRecreationParams());
    const auto now = fixed->GetTemporaryFinishedDesign();
    EXPECT_EQ(now->GetStitchCount(), shown->GetStitchCount());
    EXPECT_EQ(Qh4::GetBounds(*now, Qh4::EGetBounds::Stitches), Qh4::GetBounds(*shown, Qh4::EGetBounds::Stitches));
    // Its rotation point is the centre of its design.
    const RectI b = fixed->GetDisplayStitchesRectangle();
    // Halving an odd width gives a half unit, for example 100.5 for 0 to 201, so a difference of
    // up to one unit is accepted.
    EXPECT_NEAR(fixed->GetRotatePoint().x, (b.left + b.right) / 2.0f, 1.0f);
    EXPECT_NEAR(fixed->GetRotatePoint().y, (b.top + b.bottom) / 2.0f, 1.0f);
}

TEST_F(DesignListLettering, ConvertedAloneTheElementKeepsTheLetteringsRotationPoint)
{
    CDesignElementList list;
    auto lettering = Make(L"Ab");
    ASSERT_TRUE(lettering->MakeStitches());
    lettering->Offset(300, 0, false);
    Replacements out;
    // Called directly, the conversion only fills out. The list's follow-up steps, such as passing
    // on the selection, do not run, so the rotation point is still the lettering's own.
    ASSERT_TRUE(list.ConvertToDesign(lettering, out));
    ASSERT_EQ(out.size(), 1u);
    auto* fixed = dynamic_cast<CEmbroidery*>(out[0].get());
    ASSERT_TRUE(fixed);
    const PointF kept = lettering->GetRotatePoint();
    ASSERT_LE(kept.x, 1000000.0f);
    EXPECT_EQ(fixed->GetRotatePoint(), kept);
    // Not placed by the user: setting the selection puts it on the design's centre.
    fixed->SetSelected(true);
    const RectI b = fixed->GetDisplayStitchesRectangle();
    EXPECT_NEAR(fixed->GetRotatePoint().x, (b.left + b.right) / 2.0f, 1.0f);
}

TEST_F(DesignListLettering, MergingForTheCallerConvertsOnlyAClone)
{
    Names n;
    CDesignElementList list;
    auto lettering = Make(L"Abc");
    ASSERT_TRUE(lettering->MakeStitches());
    lettering->Offset(0, 500, false);
    const uint64_t letteringStitches = lettering->GetTemporaryFinishedDesign()->GetStitchCount();
    list.Add(n(lettering, "lettering"));
    auto e = Plain({0, 0});
    list.Add(n(e, "e"));
    // Neither element is selected, and both take part because the first argument is false. The
    // lettering contributes its stitches although it is no plain embroidery, so it must have been
    // converted on the way.
    const auto merged = list.MergeEmbroideryDesigns(false, false);
    ASSERT_TRUE(merged);
    EXPECT_EQ(StitchesOf(merged), letteringStitches + StitchesOf(e));
    // Layout finds the names by address, so this shows that the original elements are still in the
    // list and not copies of them.
    EXPECT_EQ(n.Layout(list), "lettering e");
    EXPECT_EQ(lettering->GetTemporaryFinishedDesign()->GetStitchCount(), letteringStitches);
}

TEST_F(DesignListLettering, LetteringWithoutStitchesStaysUnchanged)
{
    Names n;
    CDesignElementList list;
    // No font and no text are set, so there is nothing to stitch and both ways of converting have
    // to refuse.
    std::shared_ptr<CLettering> empty = CLettering::CreateElement();
    empty->SetSelected(true);
    list.Add(n(empty, "lettering"));
    Replacements out;
    EXPECT_FALSE(list.ConvertToDesign(empty, out));
    EXPECT_FALSE(list.CovertToDesigns(true));
    EXPECT_EQ(n.Layout(list), "lettering");
}

// ---- merging -------------------------------------------------------------------------

TEST(DesignListMerge, MergesTheSelectedEmbroideryAndMovesRibbonsBehind)
{
    Names n;
    CDesignElementList list;
    auto a = Plain({-300, 0}, true);
    auto b = Plain({0, 0});
    auto r = Ribbon({}, false);
    auto c = Plain({300, 0}, true);
    list.Add(a);
    list.Add(n(b, "B"));
    list.Add(n(r, "R"));
    list.Add(c);
    // Summed up before the merge, since a and c leave the list and only the merged design remains
    // to be counted.
    const uint64_t stitches = StitchesOf(a) + StitchesOf(c);

    // Bakes the placement of a and c into their stitches before these are combined into one
    // design, which has only a single position.
    list.CreateFinishedDesigns(true);
    EXPECT_TRUE(list.MergeDesigns(true, true));
    // The ribbon stood between B and c. It moves behind the merged design although it was never
    // selected, while the unselected B keeps its place.
    EXPECT_EQ(n.Layout(list), "B plain R");
    const auto merged = std::dynamic_pointer_cast<CEmbroidery>(list.GetAt(1));
    ASSERT_TRUE(merged);
    EXPECT_TRUE(merged->IsSelected(AnySelected));
    EXPECT_FALSE(r->IsSelected(AnySelected));
    EXPECT_FALSE(b->IsSelected(AnySelected));
    EXPECT_EQ(StitchesOf(merged), stitches);
    // The left design covers -400 to -200 and the right one 200 to 400, so together they span -400
    // to 400, with the centre and the rotation point at (0, 0).
    EXPECT_EQ(merged->GetDisplayStitchesRectangle(), (RectI{-400, -50, 400, 50}));
    EXPECT_EQ(merged->GetRotatePoint(), (PointF{0, 0}));
}

TEST(DesignListMerge, OnlyTheMergedElementsLeaveTheList)
{
    // Everything: lettering-like leaves and object-file elements that were not
    // converted stay where they stood, and only emptied groups go.
    Names n;
    CDesignElementList list;
    list.Add(n(Plain({0, 0}), "e"));
    list.Add(n(Leaf("x"), "x"));
    list.Add(n(std::make_shared<CVodElement>(), "vod"));
    list.Add(n(Plain({0, 0}, false, "g"), "f"));
    auto grouped = std::make_shared<CVodElement>();
    grouped->SetGroupID("g");
    list.Add(n(grouped, "vodG"));
    list.Add(n(Ribbon("g"), "R"));
    list.Add(n(Plain({0, 0}, false, "h"), "h1"));
    list.Add(n(Plain({0, 0}, false, "h"), "h2"));
    list.Add(n(Plain({0, 0}, false, "k"), "k"));
    list.Add(n(Ribbon("k"), "S"));
    list.CreateFinishedDesigns(false);
    EXPECT_TRUE(list.MergeDesigns(false, true));
    // A ribbon goes back into its group where the group still stands; a group that held
    // only it besides merged designs is gone.
    EXPECT_EQ(n.Layout(list), "x vod [vodG R] plain S");

    // The selection: an object-file element whose fixed form cannot be made is kept
    // beside the merged design, and the two selected are grouped.
    CDesignElementList selection;
    selection.Add(n(Plain({0, 0}, true), "s1"));
    auto broken = std::make_shared<CVodElement>();
    broken->SetSelected(true);
    selection.Add(n(broken, "broken"));
    selection.Add(n(Plain({0, 0}), "u"));
    selection.Add(n(Plain({0, 0}, true), "s2"));
    EXPECT_FALSE(selection.CovertToDesigns(true));
    selection.CreateFinishedDesigns(true);
    EXPECT_TRUE(selection.MergeDesigns(true, true));
    EXPECT_EQ(n.Layout(selection), "[vod plain] u");
}

TEST(DesignListMerge, NothingToMergeOnlyDeselectsRibbonsYarnsAndPearls)
{
    Names n;
    CDesignElementList list;
    auto r1 = Ribbon({}, true);
    std::shared_ptr<IBaseElement> yarn = CDesignElementList::CreateYarnElement(nullptr);
    std::shared_ptr<IBaseElement> pearls = CDesignElementList::CreatePearlElement(nullptr);
    yarn->SetSelected(true);
    pearls->SetSelected(true);
    list.Add(n(r1, "R1"));
    list.Add(n(Leaf("x", true), "x"));
    list.Add(n(yarn, "Y"));
    list.Add(n(pearls, "P"));
    // There is neither embroidery nor beads here, so the result is false and the order stays. The
    // decorations lose their selection all the same, so false does not mean that nothing was
    // touched.
    EXPECT_FALSE(list.MergeDesigns(false, true));
    EXPECT_EQ(n.Layout(list), "R1 x Y P");
    for (const auto& e : {std::shared_ptr<IBaseElement>(r1), yarn, pearls})
        EXPECT_FALSE(e->IsSelected(AnySelected)) << n.Of(e);
}

TEST(DesignListMerge, YarnsAndPearlsMoveBehindTheMergedDesignLikeRibbons)
{
    Names n;
    CDesignElementList list;
    std::shared_ptr<IBaseElement> pearls = CDesignElementList::CreatePearlElement(nullptr);
    pearls->SetSelected(true);
    std::shared_ptr<IBaseElement> yarn = CDesignElementList::CreateYarnElement(nullptr);
    yarn->SetGroupID("g");
    list.Add(n(pearls, "P"));
    list.Add(Plain({0, 0}, true));
    list.Add(n(Plain({0, 0}, false, "g"), "f"));
    list.Add(n(yarn, "Y"));
    list.Add(Plain({0, 0}, true));
    list.Add(n(Ribbon(), "R"));
    list.CreateFinishedDesigns(true);
    EXPECT_TRUE(list.MergeDesigns(true, true));
    // Y goes back into g because the unselected f still holds that group. P and R have no group,
    // so they follow the merged design in their old order, although P stood first in the list.
    EXPECT_EQ(n.Layout(list), "[f Y] plain P R");
    EXPECT_FALSE(pearls->IsSelected(AnySelected));
}

TEST(DesignListMerge, BeadsMergeIntoOneBeadElementAfterTheEmbroidery)
{
    Names n;
    CDesignElementList list;
    list.Add(Beads({0, 0}, {300, 0}));
    list.Add(Plain({0, 0}));
    list.Add(Beads({0, 100}, {300, 100}));
    list.Add(n(Leaf("x"), "x"));
    // Embroidery and beads are merged separately, each into an element of its own. The only plain
    // element still moves behind x together with the beads.
    EXPECT_TRUE(list.MergeDesigns(false, false));
    // Both results are selected, so they are grouped.
    EXPECT_EQ(n.Layout(list), "x [plain beads]");
    const auto group = list.GetAt(1);
    ASSERT_TRUE(AsContainer(group));
    const auto beads = std::dynamic_pointer_cast<CBeads>(AsContainer(group)->GetAt(1));
    ASSERT_TRUE(beads);
    // The two bead lines stay separate records within the one element.
    EXPECT_EQ(beads->Records().elements.size(), 2u);
    EXPECT_TRUE(beads->IsSelected(AnySelected));
}

TEST(DesignListMerge, CombiningTheSelectionFixesAndMergesIt)
{
    Names n;
    CDesignElementList list;
    auto vod = Vod({1000, 0}, true);
    list.Add(vod);
    list.Add(n(Plain({0, 0}), "u"));
    auto e = Plain({-1000, 0}, true);
    list.Add(e);
    const uint64_t stitches = vod->GetStitchCount() + StitchesOf(e);
    const RectI vodShown = vod->GetDisplayStitchesRectangle();

    // The order matters: converting first turns the object-file element into plain embroidery,
    // without which the merge would leave it out. Baking then fixes both positions in the
    // stitches, and the merge comes last.
    EXPECT_TRUE(list.CovertToDesigns(true));
    list.CreateFinishedDesigns(true);
    EXPECT_TRUE(list.MergeDesigns(true, true));
    EXPECT_EQ(n.Layout(list), "u plain");
    const auto merged = list.GetAt(1);
    EXPECT_EQ(StitchesOf(merged), stitches);
    EXPECT_EQ(merged->GetDisplayRectangle().right, vodShown.right);
    // The plain element stands at -1000 and reaches 100 to the left, which gives -1100. The right
    // edge comes from the converted object-file element.
    EXPECT_EQ(merged->GetDisplayRectangle().left, -1100);
}

TEST(DesignListMerge, MergedElementsForTheCallerLeaveTheListAsItWas)
{
    struct Case {
        const char* name;
        std::vector<std::string> groups;
        size_t expectedMerged; // 0 for none
        std::string groupOfResult;
    };
    // The result keeps a group ID only if all the merged elements share it; with "g" and "h" it
    // has none. A single element gives no result at all, as there is nothing to combine it with.
    const Case cases[] = {
        {"one", {"g"}, 0, ""},
        {"two of one group", {"g", "g"}, 2, "g"},
        {"two groups", {"g", "h"}, 2, ""},
        {"three without groups", {"", "", ""}, 3, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Names n;
        CDesignElementList list;
        uint64_t stitches = 0;
        float x = 0;
        for (const auto& group : c.groups) {
            auto e = Plain({x, 0}, true, group);
            stitches += StitchesOf(e);
            list.Add(e);
            // The designs are 200 wide, so steps of 300 leave a gap of 100 between neighbours.
            x += 300;
        }
        list.Add(n(Leaf("x"), "x"));
        const std::string before = n.Layout(list);

        const auto merged = list.MergeEmbroideryDesigns(true, false);
        // Checked before the case split, so the list has to be untouched even when no merged
        // element comes back.
        EXPECT_EQ(n.Layout(list), before);
        if (c.expectedMerged == 0) {
            EXPECT_FALSE(merged);
            continue;
        }
        ASSERT_TRUE(merged);
        EXPECT_EQ(merged->GroupID(), c.groupOfResult);
        EXPECT_EQ(StitchesOf(merged), stitches);
        EXPECT_TRUE(merged->IsSelected(AnySelected));
    }

    // Converted on the clone: an object-file element takes part, the original stays.
    CDesignElementList list;
    auto vod = Vod({500, 0}, true);
    list.Add(vod);
    list.Add(Plain({0, 0}, true));
    const auto merged = list.MergeEmbroideryDesigns(true, true);
    ASSERT_TRUE(merged);
    // The original still has its shapes, so the conversion did not reach through the clone into
    // the element in the list.
    EXPECT_TRUE(vod->Base().State().shapeList);
    EXPECT_EQ(LeavesOf(list).front(), vod);
}

TEST(DesignListMerge, MergedBeadsForTheCaller)
{
    CDesignElementList list;
    auto first = Beads({0, 0}, {300, 0}, true);
    first->SetGroupID("g");
    list.Add(first);
    EXPECT_FALSE(list.MergeDecorationDesigns(true));
    list.Add(Beads({0, 100}, {300, 100}));
    // Two bead elements are in the list now, but only the first is selected, so a merge of the
    // selection still finds just one and returns nothing.
    EXPECT_FALSE(list.MergeDecorationDesigns(true));
    const auto merged = list.MergeDecorationDesigns(false);
    ASSERT_TRUE(merged);
    EXPECT_EQ(merged->Records().elements.size(), 2u);
    // One element is in "g" and the other in no group, so they share none and the result gets an
    // empty ID, by the same rule as for embroidery.
    EXPECT_EQ(merged->GroupID(), "");
    // The result is selected although only one of its two sources was.
    EXPECT_TRUE(merged->IsSelected(AnySelected));
    EXPECT_EQ(LeavesOf(list).size(), 2u);
}

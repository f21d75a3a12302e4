// Text designs: characters taken from a font, the text kept beside the
// children, the text's own line sized to the characters, layer moves.
#include <gtest/gtest.h>

#include "ColourBlockTestSupport.h"
#include "FontTestSupport.h"
#include "ShapeTestSupport.h"
#include "Seamio/DesignElements/SDE_CharacterDesign.h"
#include "Seamio/DesignElements/SDE_TextDesign.h"
#include "Seamio/DesignElements/SDE_TextDesignFactory.h"

using namespace colourblocktest;

namespace {

// A font of the letters A to E: a character is one block of (letter - 'A' + 1)
// moves of 100 µm along x.
bool Letter(unsigned short unicode, SDE_CharacterDesign& c)
{
    // Returning false means that the font lacks the character, which is how 'Z' comes to be
    // dropped from a text.
    if (unicode < 'A' || unicode > 'E') return false;
    ifcSDColourBlock* block = c.CreateColourBlock();
    // 'C' gives 'C' - 'A' + 1 = 3 moves and so a width of 300, which the expected line lengths
    // count on.
    block->AddStitchData(Chunk(Steps(unicode - 'A' + 1, 100, 0)), SD_STITCH_DATA_DESIGN);
    c.AddColourBlock(block);
    return true;
}

// Each test works on one text design and judges it by the letters it reports, its child count and
// the length of its line.
class TextDesign : public ::testing::Test {
protected:
    // The text is destroyed first, so its children must have left the node database by then; a
    // child dropped without being deleted shows up here as a leftover node.
    ~TextDesign() override
    {
        text.reset();
        EXPECT_EQ(SDE_NodeDB::Instance()->GetNodes(), 0u);
    }
    // Node id 0 stands for a character with no child yet, whereas the entries from current() carry
    // the ids of existing children. Given a font, SetText tells kept characters from new ones by
    // this id.
    std::vector<SD_DESIGN_CHARACTER> entries(const char* letters)
    {
        std::vector<SD_DESIGN_CHARACTER> v;
        for (const char* c = letters; *c; ++c) v.push_back({0, static_cast<unsigned short>(*c)});
        return v;
    }
    std::vector<SD_DESIGN_CHARACTER> current()
    {
        std::vector<SD_DESIGN_CHARACTER> v;
        text->GetText(v);
        return v;
    }
    std::string letters()
    {
        std::string s;
        for (SD_DESIGN_CHARACTER const& c : current()) s += static_cast<char>(c.unicode);
        return s;
    }
    // The cast is unchecked and relies on the shape having been made by the shapes factory of this
    // fixture.
    shapetest::PolylineShape& shape() { return *static_cast<shapetest::PolylineShape*>(text->getItsSDE_IfcEmbroideryShape()); }
    unsigned int lineLength()
    {
        unsigned int l = 0;
        shape().GetLineLength(l);
        return l;
    }

    SeamioTestLibrary library;
    shapetest::PolylineShapeFactory shapes;
    // Declared before font and text, which are both built with it; members are initialised in the
    // order of declaration.
    RCPtr<SharedMutex> mutex = SharedMutex::CreateModelMutex();
    fonttest::CharacterFont font {mutex, Letter};
    std::unique_ptr<SDE_TextDesign> text = std::make_unique<SDE_TextDesign>(mutex);
};
} // namespace

TEST_F(TextDesign, NewTextStandsOnItsOwnLine)
{
    SD_ALIGNMENT_HEIGHT h = SD_ALIGNMENT_HEIGHT_TOP;
    shape().GetAlignmentHeight(h);
    EXPECT_EQ(h, SD_ALIGNMENT_HEIGHT_BOTTOM);
    EXPECT_NE(text->GetTextDesignIfc(), nullptr);
    EXPECT_NE(text->GetCompositeDesignIfc(), nullptr);
    EXPECT_TRUE(current().empty());
}

TEST_F(TextDesign, CharactersComeFromTheFontAndTheLineFitsThem)
{
    text->SetShapeGap(50);
    designtest::Log log;
    designtest::PublicObserver heard(log, "public");
    text->Attach(&heard);
    std::vector<SD_DESIGN_CHARACTER> wanted = entries("ACZB");
    text->SetText(wanted, &font);
    text->Detach(&heard);
    EXPECT_EQ(letters(), "ACB");
    EXPECT_EQ(text->GetNumChildren(), 3u);
    // widths 100, 300 and 200 with two gaps
    EXPECT_EQ(lineLength(), 700u);
    EXPECT_EQ(text->IsShapeSizeSufficient(), 1);
    // told once the text is in place, with children added
    ASSERT_FALSE(log.empty());
    EXPECT_NE(log.back().flags & kChildDesignsAdded, 0u);
    EXPECT_EQ(log.back().nodeId, text->GetNodeId());
}

TEST_F(TextDesign, UnchangedChildrenOnlyChangeTheirUnicode)
{
    std::vector<SD_DESIGN_CHARACTER> wanted = entries("ABC");
    text->SetText(wanted, &font);
    std::vector<SD_DESIGN_CHARACTER> again = current();
    // The font has no 'x', yet the change is kept: the entry still names its child, so the
    // character is relabelled and the font is not asked.
    again[1].unicode = 'x';
    const int asked = font.requests;
    designtest::Log log;
    designtest::PublicObserver heard(log, "public");
    text->Attach(&heard);
    text->SetText(again, &font);
    text->Detach(&heard);
    EXPECT_EQ(letters(), "AxC");
    EXPECT_EQ(font.requests, asked);
    // The same three children stay, so listeners must not hear of one being added or removed.
    for (designtest::Event const& e : log) EXPECT_EQ(e.flags & (kChildDesignsAdded | kChildDesignRemoved), 0u);
}

TEST_F(TextDesign, WithoutAFontTheChildrenArePairedByPositionAndTheRestGo)
{
    std::vector<SD_DESIGN_CHARACTER> wanted = entries("ABCD");
    text->SetText(wanted, &font);
    std::vector<SD_DESIGN_CHARACTER> shorter = entries("xy");
    // The new entries have id 0, so without a font x and y take over the children of A and B, and
    // those of C and D are removed.
    text->SetText(shorter, nullptr);
    EXPECT_EQ(letters(), "xy");
    EXPECT_EQ(text->GetNumChildren(), 2u);
}

TEST_F(TextDesign, AnIdOfNoFollowingChildChangesNothing)
{
    std::vector<SD_DESIGN_CHARACTER> wanted = entries("ABC");
    text->SetText(wanted, &font);
    std::vector<SD_DESIGN_CHARACTER> list = current();
    // the first entry names the last child, the second no child at all
    std::vector<SD_DESIGN_CHARACTER> odd = {list[0], {65000, 'q'}, list[1], list[2]};
    text->SetText(odd, &font);
    EXPECT_EQ(letters(), "ABC");
    EXPECT_EQ(text->GetNumChildren(), 3u);
    // passing over a child takes it out for good, rather than leaving it without owner
    std::vector<SD_DESIGN_CHARACTER> skip = {list[0], list[2]};
    text->SetText(skip, &font);
    EXPECT_EQ(letters(), "AC");
    EXPECT_EQ(SDE_NodeDB::Instance()->getDesignFromNodeID(list[1].nodeId), nullptr);
}

TEST_F(TextDesign, RemovingEveryCharacterLeavesALineOfOneGap)
{
    text->SetShapeGap(-40);
    std::vector<SD_DESIGN_CHARACTER> wanted = entries("AB");
    text->SetText(wanted, &font);
    std::vector<SD_DESIGN_CHARACTER> none;
    text->SetText(none, &font);
    EXPECT_EQ(text->GetNumChildren(), 0u);
    // With no characters left the line gets the size of the gap without its sign, so -40 gives 40.
    EXPECT_EQ(lineLength(), 40u);
}

TEST_F(TextDesign, ChosenShapesAreKept)
{
    // With a user id and points of its own the shape counts as chosen, so SetText leaves its 5000
    // alone instead of fitting it to the widths 100 and 200 of A and B.
    shape().SetUserId(12);
    shape().SetControlPoints({shapetest::Point(0, 0), shapetest::Point(5000, 0)});
    std::vector<SD_DESIGN_CHARACTER> wanted = entries("AB");
    text->SetText(wanted, &font);
    EXPECT_EQ(lineLength(), 5000u);
}

TEST_F(TextDesign, ChildrenAddedDirectlyCarryUnicode7)
{
    auto* c = new SDE_CharacterDesign(mutex);
    // The text owns the child once this has returned 1; null and a child it already holds are
    // refused with 0.
    EXPECT_EQ(text->AddChildDesign(c), 1);
    EXPECT_EQ(text->AddChildDesign(nullptr), 0);
    EXPECT_EQ(text->AddChildDesign(c), 0);
    ASSERT_EQ(current().size(), 1u);
    EXPECT_EQ(current()[0].unicode, SDE_TextDesign::kUnknownUnicode);
    EXPECT_EQ(current()[0].nodeId, c->GetNodeId());
}

TEST_F(TextDesign, LayerMovesReorderTheText)
{
    std::vector<SD_DESIGN_CHARACTER> wanted = entries("ABC");
    text->SetText(wanted, &font);
    const unsigned short b = current()[1].nodeId;
    // Here 0 means success, unlike AddChildDesign. B moves one place forward, giving BAC, while an
    // unknown direction returns another value and leaves the order as it is.
    EXPECT_EQ(text->MoveChildsLayer({b}, SDE_LAYER_TOWARD_BEGINNING), 0);
    EXPECT_EQ(letters(), "BAC");
    EXPECT_NE(text->MoveChildsLayer({b}, static_cast<SDE_LAYER_DIRECTION>(5)), 0);
    EXPECT_EQ(letters(), "BAC");
}

TEST_F(TextDesign, CopiesKeepTheTextAndTheFont)
{
    text->SetFont(ifcSDFontUniqueVal(9), "Script");
    std::vector<SD_DESIGN_CHARACTER> wanted = entries("DE");
    text->SetText(wanted, &font);
    std::unique_ptr<ifcSDDesign> clone(text->Clone());
    ifcSDTextDesign* face = clone->GetCompositeDesignIfc()->GetTextDesignIfc();
    ASSERT_NE(face, nullptr);
    std::vector<SD_DESIGN_CHARACTER> copied;
    face->GetText(copied);
    ASSERT_EQ(copied.size(), 2u);
    EXPECT_EQ(copied[1].unicode, 'E');
    ifcSDFontUniqueVal id;
    OMString name;
    face->GetFont(id, name);
    EXPECT_EQ(id.getUnique1(), 9u);
    EXPECT_EQ(name.str(), "Script");
    SDE_TextDesignFactory factory;
    // Constructing the factory is enough to make it the one that Instance() returns.
    EXPECT_EQ(ifcSDTextDesignFactory::Instance(), &factory);
    std::unique_ptr<ifcSDDesign> made(factory.Create());
    ASSERT_NE(made, nullptr);
    EXPECT_NE(made->GetCompositeDesignIfc()->GetTextDesignIfc(), nullptr);
}

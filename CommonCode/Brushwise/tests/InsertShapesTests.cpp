/*
 * Inserts library shapes into a document through InsertShape and checks what arrives.
 * ShapeDocument starts with one selected path, so new nodes follow it and a lost selection shows.
 * The shape is copied on each insertion, which lets one DrawShape be used repeatedly while its own
 * drawing stays unchanged.
 */
#include "Brushwise/Application/Editing.h"

#include "Brushwise/Application/ObjectCreateSettings.h"
#include "Brushwise/Draw/DumpStructure.h"
#include "DrawTreeBuilder.h"

#include <gtest/gtest.h>

#include <string>

using namespace QorSoftware;
using namespace QorSoftware::Brushwise;

namespace {

// The drawing is held as shared and const, as DrawShape wants it, so documents and tests can refer
// to one shape.
std::shared_ptr<const CNode> ShapeDrawing(const char* tree)
{
    return std::shared_ptr<const CNode>(TestSupport::DrawTreeParser(tree).Root());
}

std::unique_ptr<IDocument> ShapeDocument()
{
    std::unique_ptr<IDocument> d = MakeDocument();
    d->RootNode().Set(TestSupport::DrawTreeParser("{ B*|Old|(0,0 0,0 0,0) }").Root());
    return d;
}

// Inserted nodes go to the end of the root, so this finds the latest one. The reference must not
// be used after an undo.
const CNode& LastTop(IDocument& d) { return *d.RootNode().Get()->Children().back(); }

} // namespace

TEST(InsertShape, NamesEveryNodeAndPastesOneNodeAsItselfOrSeveralAsPasted)
{
    const struct {
        const char* what;
        const char* tree;
        std::string name;
        const char* top;
        std::wstring nodeName;
    } cases[] = {
        {"one node, default name", "{ B(0,0 0,0 5,5) }", "", "QorBezierPath", L"Shape 3"},
        {"three nodes, given name", "{ B(0,0 0,0 5,5) G { B(1,1 1,1 2,2) } c(2,2 3,3) }", "Star", "Group", L"Pasted"},
    };
    for (const auto& c : cases) {
        const auto d = ShapeDocument();
        // The 3 supplies the default name "Shape 3" when no name is given.
        const DrawShape shape{ShapeDrawing(c.tree), nullptr, 3};
        ASSERT_TRUE(d->Editing().InsertShape(shape, nullptr, c.name)) << c.what;
        const CNode& top = LastTop(*d);
        EXPECT_STREQ(top.GetTypeName(), c.top) << c.what;
        EXPECT_EQ(top.GetName(), c.nodeName) << c.what;
        const std::wstring expected = c.name.empty() ? L"Shape 3" : L"Star";
        for (const CNode& n : NodeRangeC(top)) {
            // A given name reaches the copied nodes but not the wrapping group, which stays
            // "Pasted". With a single node there is no wrapper, so the top node is checked too.
            if (&n != &top || c.name.empty())
                EXPECT_EQ(n.GetName(), expected) << c.what;
            EXPECT_TRUE(n.GetFlags() & kDrawNodeSelected) << c.what;
        }
        EXPECT_FALSE(d->RootNode().Get()->Children()[0]->GetFlags() & kDrawNodeSelected);
        EXPECT_EQ(d->UndoRedo().CanUndo(), optional<std::string>("undo.insert.shape")) << c.what;
        d->UndoRedo().ApplyUndo();
        EXPECT_EQ(d->RootNode().Get()->ChildCount(), 1u) << c.what;
    }
}

TEST(InsertShape, TakesTheDefaultsForNewObjectsAndLeavesTheLibraryEntry)
{
    const auto d = ShapeDocument();
    LineProperties line;
    line.color = 0xFF112233;
    line.width = 7.5f;
    // The null first setting leaves the fill alone, while the line setting replaces the line of
    // each new path.
    SetDrawObjectCreateSettingsForDocument(d.get(), {nullptr, std::make_shared<const LineProperties>(line), 1});
    const DrawShape shape{ShapeDrawing("{ B(0,0 0,0 5,5) B(9,9 9,9 9,9) }"), nullptr, 1};
    // The colour has to be set before the dump below is taken, or the later comparison would blame
    // InsertShape for it.
    static_cast<CPathBase&>(*const_cast<CNode&>(*shape.drawing).Children()[0]).fill.color = 0xFF00FF00;
    const std::string before = DumpStructure(*shape.drawing, true, true);
    // Inserting twice shows that the copies are independent: they must differ in address and in
    // object ID.
    ASSERT_TRUE(d->Editing().InsertShape(shape, nullptr, ""));
    ASSERT_TRUE(d->Editing().InsertShape(shape, nullptr, ""));
    EXPECT_EQ(DumpStructure(*shape.drawing, true, true), before);
    const CRoot& root = *d->RootNode().Get();
    ASSERT_EQ(root.ChildCount(), 3u);
    EXPECT_NE(root.Children()[1].get(), root.Children()[2].get());
    EXPECT_NE(root.Children()[1]->GetObjectID(), root.Children()[2]->GetObjectID());
    const auto& path = static_cast<const CPathBase&>(*root.Children()[2]->Children()[0]);
    EXPECT_EQ(path.fill.color, 0xFF00FF00u); // no fill setting: the shape's own
    EXPECT_TRUE(SameLine(path.line, line));

    // Nothing to copy: no undo step.
    const auto fresh = ShapeDocument();
    EXPECT_FALSE(fresh->Editing().InsertShape(DrawShape{}, nullptr, ""));
    // A group without children counts as nothing to insert, just like a missing drawing.
    auto group = std::make_shared<CGroup>();
    EXPECT_FALSE(fresh->Editing().InsertShape(DrawShape{group, nullptr, 1}, nullptr, ""));
    EXPECT_FALSE(fresh->UndoRedo().CanUndo());
}

/*
 * Drives an outline view over a small tree of named folders and checks which rows show after items
 * are opened, closed, clicked and renamed. The tree is both data source and delegate: the view
 * asks it for children and names, writes edited names back into it and tells it when items open or
 * close. The tests look items up by the name in a shown row, so an item's parents must be open
 * before it can be found. Rows move as items open, so row numbers hold only for the state they
 * were taken in.
 */
#include "Platform/AppKit/Headless/GTest/HeadlessTest.h"
#include "Platform/AppKit/OutlineView.h"
#include "Platform/AppKit/ScrollView.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/AppKit/tests/TableTestSupport.h"

#include <map>

using namespace QorPlatform;
using namespace QorPlatform::AppKit;
using Foundation::IndexSet;

namespace {

class Folder : public Object {
    QOR_OBJECT(Folder, Object)
public:
    Folder() = default;
    explicit Folder(std::string n) : name(std::move(n)) {}
    // Returns the new child, not this folder, so chained calls go one level deeper each time:
    // Add("Flowers")->Add("Roses") puts Roses inside Flowers.
    std::shared_ptr<Folder> Add(const std::string& n)
    {
        children.push_back(Make<Folder>(n));
        return children.back();
    }
    std::string name;
    std::vector<std::shared_ptr<Folder>> children;
};

class Tree : public OutlineViewDataSource, public OutlineViewDelegate {
public:
    Tree() : root(Make<Folder>("root"))
    {
        auto designs = root->Add("Designs");
        designs->Add("Flowers")->Add("Roses");
        designs->Add("Animals");
        root->Add("Fonts");
        root->Add("Hoops")->Add("Large");
    }
    // The nil item stands for the hidden root, which is how the view asks for the top level. Any
    // other value must hold a Folder, as the result is dereferenced unchecked.
    Folder& Of(const Value& item) { return item.IsNil() ? *root : *item.As<Folder>(); }
    uint64_t NumberOfChildrenOfItem(OutlineView&, const Value& item) override
    {
        // Counted by name, so a test can tell that an item's children were not asked for at all.
        ++asked[Of(item).name];
        return Of(item).children.size();
    }
    // An index past the last child throws from at() instead of reading beyond the vector.
    Value ChildOfItem(OutlineView&, uint64_t i, const Value& item) override { return Value(Of(item).children.at(i)); }
    bool IsItemExpandable(OutlineView&, const Value& item) override { return !Of(item).children.empty(); }
    Value ObjectValueFor(OutlineView&, TableColumn&, const Value& item) override { return Value(Of(item).name); }
    void SetObjectValueFor(OutlineView&, const Value& value, TableColumn&, const Value& item) override
    {
        Of(item).name = value.AsString();
    }
    // Openings and closings go into one list, marked + and -, so that their order can be checked
    // as well.
    void ItemDidExpand(OutlineView&, const Value& item) override { events.push_back("+" + Of(item).name); }
    void ItemDidCollapse(OutlineView&, const Value& item) override { events.push_back("-" + Of(item).name); }

    std::shared_ptr<Folder> root;
    std::map<std::string, int> asked;
    std::vector<std::string> events;
};

class OutlineTest : public Headless::HeadlessTest {
protected:
    OutlineTest()
    {
        window = Make<Window>(Foundation::MakeRect(100, 100, 300, 300));
        auto scroll = Make<ScrollView>(Foundation::MakeRect(0, 0, 300, 300));
        outline = Make<OutlineView>(Foundation::MakeRect(0, 0, 300, 300));
        outline->AddTableColumn(Make<TableColumn>("name"));
        scroll->SetDocumentView(outline);
        window->SetContentView(scroll);
        window->MakeKeyAndOrderFront();
        // The tree is made by its member initializer, before this constructor body runs, so it is
        // ready to be handed over here.
        outline->SetOutlineDataSource(tree);
        outline->SetOutlineDelegate(tree);
    }
    // Writes each row as its name with one space in front per level, so Roses, two levels in,
    // reads "  Roses".
    std::vector<std::string> Shown()
    {
        std::vector<std::string> out;
        for (uint64_t r = 0; r < outline->NumberOfRows(); ++r)
            out.push_back(std::string(size_t(outline->LevelForRow(int64_t(r))), ' ') + outline->ObjectValueAt(0, r).AsString());
        return out;
    }
    Value Named(const std::string& name)
    {
        // Searches the shown rows only. A name inside a closed item gives nil, the same value that
        // stands for the root.
        for (uint64_t r = 0; r < outline->NumberOfRows(); ++r)
            if (outline->ObjectValueAt(0, r).AsString() == name)
                return outline->ItemAtRow(int64_t(r));
        return {};
    }
    std::shared_ptr<Window> window;
    std::shared_ptr<OutlineView> outline;
    std::shared_ptr<Tree> tree = std::make_shared<Tree>();
};

TEST_F(OutlineTest, ExpandsAndCollapsesAskingChildrenOnlyWhenExpanded)
{
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Designs", "Fonts", "Hoops"}));
    EXPECT_EQ(tree->asked.count("Designs"), 0u);
    struct Step {
        std::function<void()> act;
        std::vector<std::string> shown;
    };
    // The steps build on each other and must stay in this order. A plain collapse of Designs
    // remembers that Flowers was open, so Roses is back when Designs opens again. Collapsing with
    // true closes the items inside as well, and the next opening shows Flowers shut.
    const Step steps[] = {
        {[&] { outline->ExpandItem(Named("Designs")); }, {"Designs", " Flowers", " Animals", "Fonts", "Hoops"}},
        {[&] { outline->ExpandItem(Named("Fonts")); }, {"Designs", " Flowers", " Animals", "Fonts", "Hoops"}}, // a leaf
        {[&] { outline->ExpandItem(Named("Flowers")); }, {"Designs", " Flowers", "  Roses", " Animals", "Fonts", "Hoops"}},
        {[&] { outline->CollapseItem(Named("Designs")); }, {"Designs", "Fonts", "Hoops"}},
        {[&] { outline->ExpandItem(Named("Designs")); }, {"Designs", " Flowers", "  Roses", " Animals", "Fonts", "Hoops"}},
        {[&] { outline->CollapseItem(Named("Designs"), true); }, {"Designs", "Fonts", "Hoops"}},
        {[&] { outline->ExpandItem(Named("Designs")); }, {"Designs", " Flowers", " Animals", "Fonts", "Hoops"}},
        {[&] { outline->ExpandItem(Named("Hoops"), true); }, {"Designs", " Flowers", " Animals", "Fonts", "Hoops", " Large"}},
    };
    for (const Step& s : steps) {
        // The item is looked up when the step runs, not when the table is built, because most of
        // the names are not yet shown at that point.
        s.act();
        EXPECT_EQ(Shown(), s.shown);
    }
    EXPECT_EQ(tree->asked.count("Roses"), 0u); // a leaf is never asked for children
    EXPECT_EQ(tree->events.front(), "+Designs");
    EXPECT_EQ(outline->LevelForItem(Named("Large")), 1);
    EXPECT_EQ(outline->ParentForItem(Named("Large")), Named("Hoops"));
    // Designs is open here, so Flowers and Animals come before Fonts and push it from row 1 to row
    // 3.
    EXPECT_EQ(outline->RowForItem(Named("Fonts")), 3);
    // A folder that is not in the tree has no row, and a row past the end has a nil item.
    EXPECT_EQ(outline->RowForItem(Value(Make<Folder>("stranger"))), -1);
    EXPECT_EQ(outline->ItemAtRow(99), Value());
}

TEST_F(OutlineTest, TriangleClicksToggleAndSelectionFollowsItems)
{
    // Hoops is row 2 while all is closed. Opening Designs puts two rows above it, so the selection
    // must move to 4 to stay on the same item, and back to 2 on closing.
    outline->SelectRowIndexes(IndexSet(2), false); // Hoops
    const Rect triangle = outline->FrameOfOutlineCellAtRow(0);
    ASSERT_FALSE(Foundation::IsEmpty(triangle));
    EXPECT_TRUE(Foundation::IsEmpty(outline->FrameOfOutlineCellAtRow(1))); // Fonts has none
    harness.ClickAt(outline, {triangle.origin.x + 5, triangle.origin.y + 5});
    EXPECT_TRUE(outline->IsItemExpanded(Named("Designs")));
    EXPECT_EQ(outline->SelectedRow(), 4); // Hoops moved down
    const Rect nested = outline->FrameOfOutlineCellAtRow(1); // Flowers, one level in
    EXPECT_DOUBLE_EQ(nested.origin.x - triangle.origin.x, OutlineView::kDefaultIndentation);
    // The rectangle taken at the start still fits, because Designs stays in row 0 whatever opens
    // below it.
    harness.ClickAt(outline, {triangle.origin.x + 5, triangle.origin.y + 5});
    EXPECT_FALSE(outline->IsItemExpanded(Named("Designs")));
    EXPECT_EQ(outline->SelectedRow(), 2);
    // The key goes straight to the outline, and acts on the selected row, Hoops.
    outline->KeyDown([] { Event e; e.keyCode = KeyCode::kRightArrow; return e; }());
    EXPECT_TRUE(outline->IsItemExpanded(Named("Hoops")));
    EXPECT_EQ(tree->events, (std::vector<std::string>{"+Designs", "-Designs", "+Hoops"}));
}

TEST_F(OutlineTest, DoubleClicksOpenRowsAndEditNamesButTrianglesOnlyToggle)
{
    auto opener = Make<QorTest::Opener>();
    outline->SetTarget(opener);
    outline->SetDoubleAction(Sel("open:"));
    // Whether the column is editable decides what a double click does: with editing off it sends
    // the double action, with editing on it opens the name for editing.
    outline->TableColumns()[0]->SetEditable(false);
    // A double click is sent as two clicks, with counts 1 and 2. The action is expected once for
    // the pair.
    harness.ClickAt(outline, QorTest::RowPoint(*outline, 1, 100), 1);
    harness.ClickAt(outline, QorTest::RowPoint(*outline, 1, 100), 2);
    EXPECT_EQ(opener->opened, (std::vector<int64_t>{1}));
    // Each click on a triangle toggles; the second of a double click sends nothing.
    opener->opened.clear();
    const Rect triangle = outline->FrameOfOutlineCellAtRow(0);
    // The first click opens Designs and the second closes it, so it ends as it began.
    harness.ClickAt(outline, {triangle.origin.x + 5, triangle.origin.y + 5}, 1);
    harness.ClickAt(outline, {triangle.origin.x + 5, triangle.origin.y + 5}, 2);
    EXPECT_TRUE(opener->opened.empty());
    EXPECT_FALSE(outline->IsItemExpanded(Named("Designs")));
    // An editable name is edited in place, beside its triangle, and reaches the data source.
    outline->TableColumns()[0]->SetEditable(true);
    outline->ExpandItem(Named("Hoops"));
    // Taken after Hoops is opened, as Large has no row before that. With Designs closed it is row
    // 3.
    const uint64_t large = uint64_t(outline->RowForItem(Named("Large")));
    harness.ClickAt(outline, QorTest::RowPoint(*outline, large, 100), 1);
    harness.ClickAt(outline, QorTest::RowPoint(*outline, large, 100), 2);
    EXPECT_TRUE(opener->opened.empty());
    ASSERT_EQ(outline->EditedRow(), int64_t(large));
    // While a name is edited its text field is the window's first responder, which is how the test
    // gets hold of it.
    auto editor = std::dynamic_pointer_cast<TextField>(window->FirstResponder());
    ASSERT_NE(editor, nullptr);
    // Large is a leaf without a triangle of its own, so the edge is measured from that of Hoops,
    // one row above.
    EXPECT_GT(editor->Frame().origin.x, outline->FrameOfOutlineCellAtRow(large - 1).origin.x + OutlineView::kTriangleWidth);
    // Typing replaces the whole name rather than adding to it, and Return sends the new one to
    // SetObjectValueFor.
    harness.Type("Medium");
    harness.PressKey(KeyCode::kReturn);
    // Child 2 of the root is Hoops and its child 0 was Large, so this reads the stored name
    // itself, apart from what the view shows.
    EXPECT_EQ(tree->root->children[2]->children[0]->name, "Medium");
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Designs", "Fonts", "Hoops", " Medium"}));
}

} // namespace

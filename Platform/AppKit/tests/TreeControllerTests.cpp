/*
 * Checks a controller that arranges a tree of Folder objects into sorted nodes addressed by index
 * path. The first test uses it alone: lookups, paths that lead nowhere, and selection. The second
 * puts it between two views: a click in the outline changes the controller's selection, and an
 * observer of that selection hands the chosen folder's files to the grid. The outline and the grid
 * never refer to each other.
 */
#include "Platform/AppKit/CollectionView.h"
#include "Platform/AppKit/Headless/GTest/HeadlessTest.h"
#include "Platform/AppKit/ScrollView.h"
#include "Platform/AppKit/TreeController.h"

using namespace QorPlatform;
using namespace QorPlatform::AppKit;
using Foundation::IndexPath;

namespace {

class Folder : public Object {
    QOR_OBJECT(Folder, Object)
public:
    static void Describe(ClassBuilder<Folder>& c)
    {
        // These strings are keys looked up at run time: "name" serves both as sort key and as the
        // outline's column key. Renaming one without its users would still compile.
        c.Property("name", &Folder::Name).Property("children", &Folder::Children).Property("files", &Folder::Files);
    }
    Folder(std::string name, std::vector<std::shared_ptr<Folder>> children = {}, ValueArray files = {})
        : m_name(std::move(name)), m_files(std::move(files))
    {
        // Children arrive as typed pointers and are boxed here because the property hands out an
        // array of Values; the files come boxed already.
        for (auto& c : children)
            m_children.push_back(Value(c));
    }
    std::string Name() const { return m_name; }
    Value Children() const { return Value(m_children); }
    Value Files() const { return Value(m_files); }
    mutable int childReads = 0;

private:
    std::string m_name;
    ValueArray m_children, m_files;
};

TEST(TreeController, ArrangesSortedNodesAndSelectsByIndexPath)
{
    auto roses = Make<Folder>("roses");
    auto flowers = Make<Folder>("flowers", std::vector{roses, Make<Folder>("lilies")});
    auto animals = Make<Folder>("animals");
    auto controller = Make<TreeController>();
    controller->SetSortDescriptors({{"name", true}});
    // Given as flowers, animals, the roots are arranged by name as animals 0, flowers 1. The same
    // order applies one level down, lilies 0 and roses 1, so the index paths below follow the
    // sorted tree and not the order of construction.
    controller->SetContent(Value(ValueArray{Value(flowers), Value(animals)}));
    ASSERT_EQ(controller->ArrangedRootNodes().size(), 2u);
    EXPECT_EQ(controller->ArrangedRootNodes()[0]->RepresentedObject(), Value(animals));
    EXPECT_TRUE(controller->ArrangedRootNodes()[0]->IsLeaf());
    struct Case {
        IndexPath path;
        std::shared_ptr<Folder> expected;
    };
    // {1, 1} is flowers, then roses. {1, 0, 0} asks for a child of lilies, which has none, {5}
    // lies past the two roots, and the empty path names no node; all three give null.
    const Case cases[] = {
        {IndexPath{1}, flowers}, {IndexPath{1, 1}, roses}, {IndexPath{1, 0, 0}, nullptr}, {IndexPath{5}, nullptr}, {IndexPath{}, nullptr},
    };
    for (const Case& c : cases) {
        auto node = controller->NodeAtIndexPath(c.path);
        EXPECT_EQ(node ? node->RepresentedObject() : Value(), c.expected ? Value(c.expected) : Value());
    }
    EXPECT_EQ(controller->NodeAtIndexPath(IndexPath{1, 1})->IndexPath(), (IndexPath{1, 1}));
    // {7, 7} leads to no node and is left out of the selected objects without disturbing the valid
    // path beside it.
    controller->SetSelectionIndexPaths({IndexPath{1, 1}, IndexPath{7, 7}});
    EXPECT_EQ(controller->SelectedObjects(), (ValueArray{Value(roses)}));
}

class FolderBrowser : public Headless::HeadlessTest {};

// A folder outline beside a thumbnail grid: the grid shows the selected folder's files.
TEST_F(FolderBrowser, OutlineFromATreeControllerDrivesAGrid)
{
    auto designs = Make<Folder>("Designs", std::vector{Make<Folder>("Roses", std::vector<std::shared_ptr<Folder>>{},
                                                                    ValueArray{Value("rose1.qh4"), Value("rose2.qh4")})},
                                ValueArray{Value("logo.qh4")});
    auto controller = Make<TreeController>();
    controller->SetContent(Value(ValueArray{Value(designs)}));

    auto window = Make<Window>(Foundation::MakeRect(100, 100, 500, 300));
    auto outline = Make<OutlineView>(Foundation::MakeRect(0, 0, 200, 300));
    outline->AddTableColumn(Make<TableColumn>("name"));
    auto grid = Make<CollectionView>(Foundation::MakeRect(200, 0, 300, 300));
    // The prototype is a factory: each call makes a new item with a view of its own, so no two
    // items share one.
    grid->SetItemPrototype([] {
        auto item = Make<CollectionViewItem>();
        item->SetView(Make<View>());
        return item;
    });
    window->ContentView()->AddSubview(outline);
    window->ContentView()->AddSubview(grid);
    window->MakeKeyAndOrderFront();
    auto source = std::make_shared<TreeControllerOutlineSource>(controller, "name");
    // The source is set in both roles. It supplies the rows, and it is also the only link by which
    // a click in the outline reaches the controller's selection.
    outline->SetOutlineDataSource(source);
    outline->SetDelegate(source);
    // The observer reads the selection from the controller instead of from the change it is
    // passed. Nothing selected empties the grid, and of several folders only the first is shown.
    // It captures controller and grid by reference; declared after them, the observation is
    // destroyed before them.
    auto shown = Foundation::Observe(controller, "selectedObjects", Foundation::kObserveNew, [&](const auto&) {
        const ValueArray selected = controller->SelectedObjects();
        grid->SetContent(selected.empty() ? Value() : selected.front().As<Folder>()->Files());
    });

    // The root starts collapsed, so only "Designs" has a row until it is expanded.
    EXPECT_EQ(outline->NumberOfRows(), 1u);
    outline->ExpandItem(outline->ItemAtRow(0));
    ASSERT_EQ(outline->NumberOfRows(), 2u);
    EXPECT_EQ(outline->ObjectValueAt(0, 1), Value("Roses"));
    const Rect row = outline->RectOfRow(1);
    harness.ClickAt(outline, {100, row.origin.y + row.size.height / 2});
    // Row 1 of the outline is path {0, 0}, the first child of the first root; the row number
    // counts visible rows, the path counts levels.
    EXPECT_EQ(controller->SelectionIndexPaths(), (std::set<IndexPath>{IndexPath{0, 0}}));
    EXPECT_EQ(grid->NumberOfItemsInSection(0), 2u);
    // Item 1 of section 0 is the second file, so the order of the files is kept.
    EXPECT_EQ(grid->ItemAt(IndexPath::ForItem(1, 0))->RepresentedObject(), Value("rose2.qh4"));
    harness.ClickAt(outline, {100, outline->RectOfRow(0).origin.y + 5});
    EXPECT_EQ(grid->NumberOfItemsInSection(0), 1u);
}

} // namespace

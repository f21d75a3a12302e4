// Copy, paste and drag and drop end to end: the demonstration form copied in one window
// and pasted in a second, an archived object graph with a shared child read only as
// allowed classes, two rows dragged as an archived index set between views, and a file
// from the harness dropped on the demonstration window's drawn view.
#include "Platform/AppKit/Dragging.h"
#include "Platform/AppKit/Headless/GTest/HeadlessTest.h"
#include "Platform/AppKit/Menu.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/AppKit/UIDemo/DemoWindow.h"
#include "Platform/Foundation/IndexSet.h"

using namespace QorPlatform;
using namespace QorPlatform::AppKit;
using Foundation::MakeRect;

namespace {

constexpr const char kRowsType[] = "com.skeinhub.test.filmstrip";

// A node of a small object graph: a name and children, shared or not.
class Node : public Foundation::Object, public Foundation::Coding {
    QOR_OBJECT(Node, Foundation::Object)
public:
    Node() = default;
    explicit Node(std::string n) : name(std::move(n)) {}
    explicit Node(Foundation::KeyedUnarchiver& coder)
    {
        name = coder.DecodeString("name");
        left = coder.DecodeObjectOfClass<Node>("left");
        right = coder.DecodeObjectOfClass<Node>("right");
        if (coder.ContainsValueForKey("rows"))
            rows = coder.DecodeObjectOfClass<Foundation::IndexSet>("rows");
    }
    void EncodeWithCoder(Foundation::KeyedArchiver& coder) const override
    {
        coder.EncodeString(name, "name");
        coder.EncodeObject(left, "left");
        coder.EncodeObject(right, "right");
        if (rows)
            coder.EncodeObject(rows, "rows");
    }
    std::string name;
    std::shared_ptr<Node> left, right;
    std::shared_ptr<Foundation::IndexSet> rows;
};

// Rows 0 to 9; a drag from it carries the selected rows.
class RowList : public View, public DraggingSource, public DraggingDestination {
    QOR_OBJECT(RowList, View)
public:
    using View::View;
    void MouseDragged(const Event& e) override
    {
        if (DraggingSession::Current() || selection.Empty())
            return;
        auto item = Foundation::Make<PasteboardItem>();
        const auto bytes = Foundation::KeyedArchiver::ArchivedData(Foundation::Value(Foundation::Make<Foundation::IndexSet>(selection)));
        item->SetData(*bytes, kRowsType);
        DraggingSession::Begin({{item, Bounds(), nullptr}}, e, std::static_pointer_cast<View>(shared_from_this()), nullptr);
    }
    unsigned SourceOperationMaskForDraggingContext(DraggingSession&, DraggingContext context) override
    {
        return context == DraggingContext::WithinApplication ? kDragOperationMove : kDragOperationNone;
    }
    void DraggingSessionEndedAt(DraggingSession&, Point, unsigned operation) override { ended.push_back(operation); }
    unsigned DraggingEntered(DraggingInfo& info) override
    {
        return info.DraggingPasteboard()->AvailableTypeFromArray({kRowsType}).empty() ? kDragOperationNone : kDragOperationMove;
    }
    bool PerformDragOperation(DraggingInfo& info) override
    {
        const auto data = info.DraggingPasteboard()->DataForType(kRowsType);
        received = data ? Foundation::UnarchivedObjectOfClass<Foundation::IndexSet>(*data) : nullptr;
        return received != nullptr;
    }
    Foundation::IndexSet selection;
    std::shared_ptr<Foundation::IndexSet> received;
    std::vector<unsigned> ended;
};

class TransferScenario : public Headless::HeadlessTest {
protected:
    TransferScenario()
    {
        Application::Shared()->SetMainMenu(Demo::MakeDemoMenu());
        demo = Demo::MakeDemo();
        demo->ShowWindow();
        harness.RunUntilIdle();
    }
    std::shared_ptr<Demo::DemoController> demo;
};

} // namespace

TEST_F(TransferScenario, TheFormCopiedInOneWindowPastesInASecond)
{
    demo->model->SetLength(42.5);
    demo->model->SetFieldEnabled(false);
    ASSERT_TRUE(harness.ChooseMenuItem("Edit/Copy Form"));
    EXPECT_EQ(demo->statusLabel->StringValue(), "Copied the form");
    // What another program of the suite would find on the desktop's clipboard.
    const auto desktop = harness.DesktopClipboard();
    ASSERT_EQ(desktop.size(), 1u);
    EXPECT_EQ(desktop[0].first, "application/x-skeinhub-type.com.skeinhub.qoruidemo.form");

    auto second = Demo::MakeDemo();
    second->ShowWindow();
    second->GetWindow()->MakeKeyAndOrderFront();
    harness.RunUntilIdle();
    ASSERT_TRUE(harness.ChooseMenuItem("Edit/Paste Form"));
    EXPECT_EQ(second->model->Length(), 42.5);
    EXPECT_FALSE(second->model->FieldEnabled());
    EXPECT_EQ(second->statusLabel->StringValue(), "Pasted the form");

    // Text on the pasteboard is no form: the item is disabled and a paste refuses it.
    Pasteboard::General().ClearContents();
    Pasteboard::General().SetString("42");
    EXPECT_FALSE(second->PasteForm());
    EXPECT_EQ(second->statusLabel->StringValue(), "Nothing to paste");
    // A form of another class under the type is refused by name.
    Pasteboard::General().ClearContents();
    Pasteboard::General().SetData(*Foundation::KeyedArchiver::ArchivedData(Foundation::Value(Foundation::Make<Node>("x"))), Demo::kDemoFormType);
    Foundation::RegisterClass<Node>();
    EXPECT_FALSE(second->PasteForm());
    EXPECT_NE(second->statusLabel->StringValue().find("Node"), std::string::npos) << second->statusLabel->StringValue();
    second->GetWindow()->Close();
}

TEST_F(TransferScenario, ArchivesDragsAndDrops)
{
    Foundation::RegisterClass<Node>();
    // An object graph with a shared child, read back as one graph.
    auto shared = Foundation::Make<Node>("shared");
    shared->rows = Foundation::Make<Foundation::IndexSet>(Foundation::IndexSet{4, 5, 6});
    auto root = Foundation::Make<Node>("root");
    root->left = Foundation::Make<Node>("left");
    root->left->right = shared;
    root->right = shared;
    std::string error;
    const auto bytes = Foundation::KeyedArchiver::ArchivedData(Foundation::Value(root), &error);
    ASSERT_TRUE(bytes) << error;
    const auto back = Foundation::UnarchivedObjectOfClasses({"Node", "IndexSet"}, *bytes, &error);
    ASSERT_TRUE(back) << error;
    const auto node = back->As<Node>();
    ASSERT_TRUE(node && node->left && node->right);
    EXPECT_EQ(node->left->right, node->right);
    EXPECT_EQ(node->right->name, "shared");
    EXPECT_EQ(*node->right->rows, (Foundation::IndexSet{4, 5, 6}));
    // A reader that asks for index sets only gets nothing, with the class it refused.
    EXPECT_FALSE(Foundation::UnarchivedObjectOfClasses({"IndexSet"}, *bytes, &error));
    EXPECT_NE(error.find("Node"), std::string::npos) << error;

    // Two rows dragged from one list to another in a second window.
    auto window = Foundation::Make<Window>(MakeRect(800, 100, 400, 300));
    auto from = Foundation::Make<RowList>(MakeRect(10, 10, 150, 280));
    auto to = Foundation::Make<RowList>(MakeRect(200, 10, 150, 280));
    RegisterForDraggedTypes(*to, {kRowsType});
    window->ContentView()->AddSubview(from);
    window->ContentView()->AddSubview(to);
    window->MakeKeyAndOrderFront();
    from->selection = Foundation::IndexSet{2, 3};
    harness.Drag(from, to, 5);
    ASSERT_TRUE(to->received);
    EXPECT_EQ(*to->received, (Foundation::IndexSet{2, 3}));
    EXPECT_EQ(from->ended, std::vector<unsigned>{kDragOperationMove});
    // Rows dropped on the demonstration's canvas are not files: refused.
    from->ended.clear();
    harness.Drag(from, demo->canvas, 5);
    EXPECT_EQ(from->ended, std::vector<unsigned>{kDragOperationNone});

    // A file from the file manager on the drawn view.
    EXPECT_EQ(harness.DragFiles({"/home/me/Designs/Rose One.qh4"}, demo->canvas), kDragOperationCopy);
    EXPECT_EQ(demo->lastDropped, "/home/me/Designs/Rose One.qh4");
    EXPECT_EQ(demo->statusLabel->StringValue(), "Dropped Rose One.qh4");
    window->Close();
}

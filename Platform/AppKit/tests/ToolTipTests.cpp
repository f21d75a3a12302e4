#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Headless/GTest/HeadlessTest.h"
#include "Platform/AppKit/ScrollView.h"
#include "Platform/AppKit/TableView.h"
#include "Platform/AppKit/ToolTip.h"
#include "Platform/Foundation/UserDefaults.h"

using namespace QorPlatform;
using namespace QorPlatform::AppKit;

namespace {

// A table of threads whose rows each carry a tip naming the thread.
class Threads : public TableViewDataSource, public ToolTipOwner {
public:
    uint64_t NumberOfRows(TableView&) override { return names.size(); }
    Value ObjectValueFor(TableView&, TableColumn&, uint64_t row) override { return Value(names[row]); }
    std::string StringForToolTip(View&, int64_t, Point, const Value& userData) override
    {
        ++asked;
        return "Thread " + names.at(std::size_t(userData.AsInteger()));
    }
    std::vector<std::string> names{"Navy 1042", "Amber 1137", "Moss 1290"};
    int asked = 0;
};

class ToolTipTest : public Headless::HeadlessTest {
protected:
    ToolTipTest()
    {
        window = Make<Window>(Foundation::MakeRect(100, 100, 300, 200));
        auto content = Make<View>(Foundation::MakeRect(0, 0, 300, 200));
        window->SetContentView(content);
        button = Make<View>(Foundation::MakeRect(10, 150, 80, 30));
        button->SetToolTip("Opens the hoop list");
        content->AddSubview(button);
        scroll = Make<ScrollView>(Foundation::MakeRect(100, 0, 200, 140));
        table = Make<TableView>(Foundation::MakeRect(0, 0, 200, 140));
        table->AddTableColumn(Make<TableColumn>("name"));
        scroll->SetDocumentView(table);
        content->AddSubview(scroll);
        window->MakeKeyAndOrderFront();
        table->SetDataSource(threads);
        table->ReloadData();
        for (uint64_t r = 0; r < threads->names.size(); ++r)
            tags.push_back(AddToolTipRect(*table, table->RectOfRow(r), threads, Value(int64_t(r))));
    }
    ~ToolTipTest() override { HideToolTip(); }
    Point RowPoint(uint64_t row) const
    {
        const Rect r = table->RectOfRow(row);
        return {20, r.origin.y + r.size.height / 2};
    }
    std::shared_ptr<Window> window;
    std::shared_ptr<View> button;
    std::shared_ptr<ScrollView> scroll;
    std::shared_ptr<TableView> table;
    std::shared_ptr<Threads> threads = std::make_shared<Threads>();
    std::vector<int64_t> tags;
};

TEST_F(ToolTipTest, ShowsAfterTheMouseRestsAndFollowsTheHideRules)
{
    struct Case {
        const char* name;
        std::function<void()> act;
        std::string expected;
    };
    const Case cases[] = {
        {"rests 0.9 s", [&] { harness.MoveMouseTo(button, {5, 5}); harness.Advance(0.9); }, ""},
        {"then 0.1 s more", [&] { harness.Advance(0.1); }, "Opens the hoop list"},
        {"moves inside", [&] { harness.MoveMouseTo(button, {30, 10}); harness.Advance(0.2); }, "Opens the hoop list"},
        {"mouse down", [&] { harness.Click(button); harness.Advance(2); }, ""},
        {"a row", [&] { harness.MoveMouseTo(table, RowPoint(1)); harness.Advance(1.0); }, "Thread Amber 1137"},
        {"next row", [&] { harness.MoveMouseTo(table, RowPoint(2)); harness.Advance(0.5); }, ""},
        {"rests there", [&] { harness.Advance(0.5); }, "Thread Moss 1290"},
        {"a key", [&] { harness.PressKey(KeyCode::kDownArrow); }, ""},
        {"leaves the rows", [&] { harness.MoveMouseTo(table, RowPoint(0)); harness.Advance(1); harness.MoveMouseTo(table, {20, 130}); }, ""},
        {"removed rect", [&] { RemoveToolTip(*table, tags[0]); harness.MoveMouseTo(table, RowPoint(0)); harness.Advance(3); }, ""},
    };
    for (const Case& c : cases) {
        c.act();
        EXPECT_EQ(VisibleToolTip(), c.expected) << c.name;
        EXPECT_EQ(ToolTipWindow() != nullptr, !c.expected.empty()) << c.name;
    }
}

TEST_F(ToolTipTest, IsAFloatingBorderlessWindowThatNeverBecomesKey)
{
    harness.MoveMouseTo(table, RowPoint(0));
    harness.Advance(1.0);
    auto tip = ToolTipWindow();
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->StyleMask(), unsigned(kBorderlessWindowMask));
    EXPECT_EQ(tip->Level(), kToolTipWindowLevel);
    EXPECT_FALSE(tip->IsKeyWindow());
    EXPECT_TRUE(window->IsKeyWindow());
    const Size size = ToolTipView::SizeForText("Thread Navy 1042");
    EXPECT_EQ(tip->Frame().size, size);
    // The theme's box: a border, the base inside, the text.
    EXPECT_NE(harness.RecordingText(*tip).find("fill-rect 1 1 97 18"), std::string::npos);
    EXPECT_NE(harness.RecordingText(*tip).find("text 4 4"), std::string::npos);
}

TEST_F(ToolTipTest, TheDelayIsADefault)
{
    Application::Shared()->SetDefaultsDomain("org.qor.tooltiptest");
    Application::Shared()->Defaults()->SetObject(kInitialToolTipDelayKey, Value(250));
    harness.MoveMouseTo(button, {5, 5});
    harness.Advance(0.25);
    EXPECT_EQ(VisibleToolTip(), "Opens the hoop list");
    Application::Shared()->SetDefaultsDomain("");
}

} // namespace

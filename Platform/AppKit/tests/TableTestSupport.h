#pragma once
// What tests of tables share: a row's middle, a receiver of double actions, and a window
// with a button that has a tool tip and a table of threads whose rows each carry a tip
// naming the thread (the headless tests and the desktop backend's grab show the same one).
#include "Platform/AppKit/ScrollView.h"
#include "Platform/AppKit/TableView.h"
#include "Platform/AppKit/ToolTip.h"
#include "Platform/AppKit/Window.h"

#include <string>
#include <vector>

namespace QorTest {

using namespace QorPlatform;
using namespace QorPlatform::AppKit;

// The middle of a table's row, `x` points from its left end.
inline Point RowPoint(const TableView& table, uint64_t row, double x)
{
    const Rect r = table.RectOfRow(row);
    return {x, r.origin.y + r.size.height / 2};
}

// Records the clicked row of each double action ("open:").
class Opener : public Object {
    QOR_OBJECT(Opener, Object)
public:
    static void Describe(ClassBuilder<Opener>& c) { c.Action("open:", &Opener::Open); }
    void Open(const std::shared_ptr<Object>& sender)
    {
        auto table = std::dynamic_pointer_cast<TableView>(sender);
        opened.push_back(table ? table->ClickedRow() : -2);
    }
    std::vector<int64_t> opened;
};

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

struct ThreadTableScene {
    ThreadTableScene()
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
    // The middle of a row, near its left end.
    Point RowPoint(uint64_t row) const { return QorTest::RowPoint(*table, row, 20); }
    std::shared_ptr<Window> window;
    std::shared_ptr<View> button;
    std::shared_ptr<ScrollView> scroll;
    std::shared_ptr<TableView> table;
    std::shared_ptr<Threads> threads = std::make_shared<Threads>();
    std::vector<int64_t> tags;
};

} // namespace QorTest

/*
 * Drives TableView through a headless window and checks what it shows, asks for, selects, edits
 * and sends. Two fixtures put a table in a scroll view in a window: one draws cells from a data
 * source, the other makes cell views from registered layouts. Data sources and delegates here
 * record the calls they get, so a test acts through the harness or the table's methods and then
 * compares the records with the table's state. A data source's count may change at any time, but
 * the table goes by it only after a reload. Tests that count log lines install a sink and take it
 * off again at their end.
 */
#include "Platform/AppKit/ArrayController.h"
#include "Platform/AppKit/Bindings.h"
#include "Platform/AppKit/Headless/GTest/HeadlessTest.h"
#include "Platform/AppKit/Layout.h"
#include "Platform/AppKit/Pasteboard.h"
#include "Platform/AppKit/ScrollView.h"
#include "Platform/AppKit/TableView.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/AppKit/tests/TableTestSupport.h"
#include "Platform/Foundation/Log.h"

#include <cmath>
#include <optional>
#include <set>

using namespace QorPlatform;
using namespace QorPlatform::AppKit;
using Foundation::IndexSet;

namespace {

// Rows "r0", "r1", ...; records what it was asked.
class Rows : public TableViewDataSource {
public:
    explicit Rows(uint64_t count) : count(count) {}
    uint64_t NumberOfRows(TableView&) override { return count; }
    Value ObjectValueFor(TableView&, TableColumn& column, uint64_t row) override
    {
        // Counts calls per cell, not per row, so two visible columns add two for each row drawn.
        // Nothing here resets the counters: a test that measures one step sets them to zero just
        // before it.
        ++asked;
        maxAsked = std::max(maxAsked, row);
        return Value(column.Identifier() + std::to_string(row));
    }
    void SetObjectValueFor(TableView&, const Value& value, TableColumn& column, uint64_t row) override
    {
        // Notes the edit as column, row and text, such as "b2=Zinc", and stores nothing. The cell
        // therefore still reads "b2" afterwards, which lets a table of cases edit the same cell
        // again and again.
        edits.push_back(column.Identifier() + std::to_string(row) + "=" + value.AsString());
    }
    // Tests change count directly to let the data source and the table disagree until the next
    // ReloadData.
    uint64_t count, asked = 0, maxAsked = 0;
    std::vector<std::string> edits;
};

class Delegate : public TableViewDelegate {
public:
    // The list repeats down the table: with {10, 30}, row 3 takes entry 3 % 2 = 1 and is 30 high.
    // The empty check also keeps the modulo from dividing by zero.
    double HeightOfRow(TableView&, uint64_t row) override { return heights.empty() ? 17 : heights[row % heights.size()]; }
    bool ShouldSelectRow(TableView&, uint64_t row) override { return vetoed.count(row) == 0; }
    IndexSet SelectionIndexesForProposedSelection(TableView&, const IndexSet& proposed) override
    {
        // A set value replaces the table's proposal outright, whatever was clicked, so a test can
        // hand back rows that do not exist.
        return propose ? *propose : proposed;
    }
    void SelectionDidChange(TableView& table, const IndexSet& selection) override
    {
        // The callback runs first and the selection is read after it. A callback that shrinks and
        // reloads the table thus shows whether the set passed in still holds only existing rows.
        // If a notice comes inside another, the outer one is recorded last.
        if (onChange)
            onChange(table);
        delivered.push_back(selection.Indexes());
    }
    std::vector<double> heights;
    std::set<uint64_t> vetoed;
    std::optional<IndexSet> propose;
    std::function<void(TableView&)> onChange;
    std::vector<std::vector<uint64_t>> delivered;
};

// A table of two columns, "a" and "b", each 100 wide, over 20 rows of text. The table is 385 wide
// in a scroll view of 400 by 300, so about 16 of its rows show at a time.
class TableTest : public Headless::HeadlessTest {
protected:
    TableTest()
    {
        window = Make<Window>(Foundation::MakeRect(100, 100, 400, 300));
        scroll = Make<ScrollView>(Foundation::MakeRect(0, 0, 400, 300));
        scroll->SetHasVerticalScroller(true);
        table = Make<TableView>(Foundation::MakeRect(0, 0, 385, 300));
        for (const char* id : {"a", "b"}) {
            auto column = Make<TableColumn>(id);
            column->SetWidth(100);
            table->AddTableColumn(column);
        }
        scroll->SetDocumentView(table);
        window->SetContentView(scroll);
        window->MakeKeyAndOrderFront();
        // The data source and delegate are in place before the reload, which is what makes the
        // table take up the count of 20. Both are built by their member initializers, so they
        // exist before this constructor body runs.
        table->SetDataSource(rows);
        table->SetDelegate(delegate);
        table->ReloadData();
    }
    // The middle of a row in the first column.
    Point RowPoint(uint64_t row) const { return QorTest::RowPoint(*table, row, 50); }
    std::shared_ptr<Window> window;
    std::shared_ptr<ScrollView> scroll;
    std::shared_ptr<TableView> table;
    std::shared_ptr<Rows> rows = std::make_shared<Rows>(20);
    std::shared_ptr<Delegate> delegate = std::make_shared<Delegate>();
};

TEST_F(TableTest, RowsAndColumnsHitTest)
{
    struct Case {
        Point p;
        int64_t row, column;
    };
    // Rows are 17 + 2 spacing; columns 100 + 3 spacing.
    const Case fixed[] = {
        {{0, 0}, 0, 0}, {{102.9, 18.9}, 0, 0}, {{103, 19}, 1, 1}, {{205.9, 379.9}, 19, 1},
        {{206, 10}, 0, -1}, {{10, 380}, -1, 0}, {{-1, 5}, -1, -1}, {{std::nan(""), 5}, -1, -1},
    };
    // With a step of 19, twenty rows end at y 380, and with a step of 103, two columns end at x
    // 206. The spacing belongs to the row or column before it, so (102.9, 18.9) is still cell 0,
    // 0. The two axes are judged apart: (206, 10) has a row but no column, and (10, 380) the
    // reverse.
    for (const Case& c : fixed) {
        EXPECT_EQ(table->RowAtPoint(c.p), c.row) << c.p.x << "," << c.p.y;
        EXPECT_EQ(table->ColumnAtPoint(c.p), c.column) << c.p.x << "," << c.p.y;
    }
    delegate->heights = {10, 30};
    table->SetHasVariableRowHeights(true);
    // Heights 10 and 30 plus 2 of spacing give steps of 12 and 32, so the rows start at 0, 12, 44
    // and 56. The points sit just before and right on those borders.
    const Case variable[] = {{{1, 0}, 0, 0}, {{1, 11.9}, 0, 0}, {{1, 12}, 1, 0}, {{1, 43.9}, 1, 0}, {{1, 44}, 2, 0}};
    for (const Case& c : variable)
        EXPECT_EQ(table->RowAtPoint(c.p), c.row) << c.p.y;
    EXPECT_EQ(table->RectOfRow(3), Foundation::MakeRect(0, 56, table->Bounds().size.width, 32));
    // The rectangle runs from y 11 to 45. It touches the last point of row 0, all of row 1 and the
    // first point of row 2, hence three rows from 0.
    EXPECT_EQ(table->RowsInRect(Foundation::MakeRect(0, 11, 10, 34)).location, 0u);
    EXPECT_EQ(table->RowsInRect(Foundation::MakeRect(0, 11, 10, 34)).length, 3u);
}

TEST_F(TableTest, ColumnResizingStyles)
{
    struct Case {
        ColumnAutoresizingStyle style;
        double width;
        std::vector<double> expected; // columns 60..200, 60..140, 60..200 starting at 100
    };
    // Three columns use 9 points of spacing, so width 489 leaves 480 to share. Uniform would give
    // 160 each, but the middle stops at 140 and the 20 left over goes half and half to the others:
    // 170, 140, 170. Sequential fills from the last column back: 200, then 140, and the first gets
    // the remaining 140. ReverseSequential starts from the first. At width 250 the first column
    // alone would shrink to 41, so it stops at its minimum of 60.
    const Case cases[] = {
        {ColumnAutoresizingStyle::None, 400, {100, 100, 100}},
        {ColumnAutoresizingStyle::LastColumnOnly, 400, {100, 100, 191}},
        {ColumnAutoresizingStyle::FirstColumnOnly, 250, {60, 100, 100}},
        {ColumnAutoresizingStyle::Uniform, 369, {120, 120, 120}},
        {ColumnAutoresizingStyle::Uniform, 489, {170, 140, 170}},
        {ColumnAutoresizingStyle::Sequential, 489, {140, 140, 200}},
        {ColumnAutoresizingStyle::ReverseSequential, 489, {200, 140, 140}},
        {ColumnAutoresizingStyle::ReverseSequential, 189, {60, 60, 60}},
    };
    for (const Case& c : cases) {
        // A new table for each case, in no window, so widths left by one style cannot influence
        // the next.
        auto t = Make<TableView>();
        for (double max : {200.0, 140.0, 200.0}) {
            auto column = Make<TableColumn>();
            column->SetMinWidth(60);
            column->SetMaxWidth(max);
            column->SetWidth(100);
            t->AddTableColumn(column);
        }
        t->SetColumnAutoresizingStyle(c.style);
        t->SizeColumnsToWidth(c.width);
        std::vector<double> widths;
        for (const auto& col : t->TableColumns())
            widths.push_back(col->Width());
        EXPECT_EQ(widths, c.expected) << int(c.style) << " " << c.width;
    }
}

TEST_F(TableTest, SelectionByClickShiftCommandAndArrows)
{
    struct Step {
        uint64_t row;
        uint64_t modifiers;
        std::vector<uint64_t> expected;
    };
    struct Case {
        const char* name;
        bool multiple, empty;
        std::set<uint64_t> vetoed;
        std::vector<Step> steps;
    };
    // Within a case the steps build on each other. In "multiple", a shift click on 5 extends from
    // 2, command clicks then take out 3 and add 7, and a plain click replaces everything with 1.
    // In "vetoed rows", clicking 4 changes nothing, and the range from 2 to 5 leaves out 3 and 4.
    const Case cases[] = {
        {"single", false, true, {}, {{2, 0, {2}}, {5, kShiftKeyMask, {5}}, {5, kCommandKeyMask, {}}}},
        {"single, no empty", false, false, {}, {{2, 0, {2}}, {2, kCommandKeyMask, {2}}}},
        {"multiple", true, true, {}, {{2, 0, {2}}, {5, kShiftKeyMask, {2, 3, 4, 5}}, {3, kCommandKeyMask, {2, 4, 5}},
                                      {7, kCommandKeyMask, {2, 4, 5, 7}}, {1, 0, {1}}}},
        {"vetoed rows", true, true, {3, 4}, {{2, 0, {2}}, {4, 0, {2}}, {5, kShiftKeyMask, {2, 5}}}},
    };
    for (const Case& c : cases) {
        table->SetAllowsMultipleSelection(c.multiple);
        // Empty selection is allowed for a moment so that DeselectAll can really clear what the
        // last case left. The case's own rule comes after that; set earlier, it could keep a row
        // selected.
        table->SetAllowsEmptySelection(true);
        table->DeselectAll();
        table->SetAllowsEmptySelection(c.empty);
        delegate->vetoed = c.vetoed;
        for (const Step& s : c.steps) {
            harness.ClickAt(table, RowPoint(s.row), 1, s.modifiers);
            EXPECT_EQ(table->SelectedRowIndexes().Indexes(), s.expected) << c.name << " row " << s.row;
        }
    }
    delegate->vetoed.clear();
    table->SetAllowsMultipleSelection(false);
    // Starting from row 3, one press down gives 4 and two presses up give 2. The keys go straight
    // to the table's KeyDown, so this part does not depend on which view has the focus.
    table->SelectRowIndexes(IndexSet(3), false);
    table->KeyDown([] { Event e; e.keyCode = KeyCode::kDownArrow; return e; }());
    EXPECT_EQ(table->SelectedRow(), 4);
    table->KeyDown([] { Event e; e.keyCode = KeyCode::kUpArrow; return e; }());
    table->KeyDown([] { Event e; e.keyCode = KeyCode::kUpArrow; return e; }());
    EXPECT_EQ(table->SelectedRow(), 2);
    // Still the last mouse click, on row 5 of the "vetoed rows" case. Neither SelectRowIndexes nor
    // the arrow keys change the clicked cell.
    EXPECT_EQ(table->ClickedRow(), 5);
    EXPECT_EQ(table->ClickedColumn(), 0);
}

TEST_F(TableTest, DelegateRangesAreCheckedAndNoticesClipped)
{
    std::vector<std::string> logs;
    // The sink holds a reference to the local vector, so it has to be taken off before the vector
    // goes out of scope.
    Foundation::SetLogSinkForTesting([&](const std::string& s) { logs.push_back(s); });
    delegate->propose = IndexSet{1, 50};
    harness.ClickAt(table, RowPoint(4));
    // The delegate's answer wins over the click on row 4, but row 50 is past the 20 rows: it is
    // dropped and one line is logged.
    EXPECT_EQ(table->SelectedRowIndexes().Indexes(), (std::vector<uint64_t>{1}));
    EXPECT_EQ(logs.size(), 1u);
    delegate->propose.reset();
    // The delegate drops rows while it is told: what it reads stays inside the rows.
    table->SetAllowsMultipleSelection(true);
    table->SelectRowIndexes(IndexSet{1}, false);
    delegate->delivered.clear();
    // Reloads the table in the middle of its own notice. Adding {2, 10} to {1} selects 1, 2 and
    // 10; once the count falls to 3, row 10 is gone and both the notice and the table have to be
    // left with 1 and 2.
    delegate->onChange = [&](TableView& t) {
        rows->count = 3;
        t.ReloadData();
    };
    table->SelectRowIndexes(IndexSet{2, 10}, true);
    delegate->onChange = nullptr;
    ASSERT_FALSE(delegate->delivered.empty());
    EXPECT_EQ(delegate->delivered.back(), (std::vector<uint64_t>{1, 2}));
    EXPECT_EQ(table->SelectedRowIndexes().Indexes(), (std::vector<uint64_t>{1, 2}));
    Foundation::SetLogSinkForTesting(nullptr);
}

TEST_F(TableTest, ADataSourceIsAskedOnlyInsideTheCountItGaveLast)
{
    rows->count = 5; // shrinks without a reload
    rows->maxAsked = 0;
    // The snapshot makes the table draw while it still believes in 20 rows. It may ask for rows
    // the data source has already lost, but not for row 20 or beyond.
    harness.WriteSnapshotPng(*window, harness.ConfigFolder() + "/t.png");
    EXPECT_LT(rows->maxAsked, 20u);
    // The first argument is the column, the second the row. Row 25 is past the last count taken
    // and column 9 does not exist; both give an empty value.
    EXPECT_EQ(table->ObjectValueAt(0, 25), Value());
    EXPECT_EQ(table->ObjectValueAt(9, 1), Value());
    table->ReloadData();
    EXPECT_EQ(table->NumberOfRows(), 5u);
    // After the reload the count is 5, so row 4 is the last with a value and row 5 is empty.
    EXPECT_EQ(table->ObjectValueAt(1, 4), Value("b4"));
    EXPECT_EQ(table->ObjectValueAt(1, 5), Value());
}

TEST_F(TableTest, TenMillionRowsAskOnlyForTheVisibleOnes)
{
    rows->count = 10'000'000;
    table->ReloadData();
    EXPECT_DOUBLE_EQ(table->Frame().size.height, 10'000'000 * 19.0);
    table->ScrollRowToVisible(9'999'999);
    // Reset after the scroll so that the count covers the drawing alone. About 16 rows of two
    // columns fit in 300 points, some 32 calls, well under the limit of 100.
    rows->asked = 0;
    harness.WriteSnapshotPng(*window, harness.ConfigFolder() + "/t.png");
    EXPECT_GT(rows->asked, 0u);
    EXPECT_LT(rows->asked, 100u);
    // maxAsked was not reset, so this says two things: the last row was drawn, and no row past the
    // end was asked for at any time.
    EXPECT_EQ(rows->maxAsked, 9'999'999u);
}

TEST_F(TableTest, BadLengthsAreClamped)
{
    std::vector<std::string> logs;
    Foundation::SetLogSinkForTesting([&](const std::string& s) { logs.push_back(s); });
    struct Case {
        double in, out;
    };
    // Heights are held between 1 and 100,000, and NaN counts as too small. The first four inputs
    // are changed and log a line each; 22 is passed through silently, which is why four lines are
    // expected.
    for (const Case& c : {Case{0, 1}, Case{-5, 1}, Case{std::nan(""), 1}, Case{1e9, 100'000}, Case{22, 22}}) {
        table->SetRowHeight(c.in);
        EXPECT_EQ(table->RowHeight(), c.out);
    }
    EXPECT_EQ(logs.size(), 4u);
    delegate->heights = {-1, 1e12};
    table->SetHasVariableRowHeights(true);
    // A delegate's heights have the same limits, before the spacing of 2 is added: -1 becomes 1 +
    // 2 = 3, and 1e12 becomes 100,000 + 2.
    EXPECT_EQ(table->RectOfRow(0).size.height, 3);
    EXPECT_EQ(table->RectOfRow(1).size.height, 100'002);
    Foundation::SetLogSinkForTesting(nullptr);
}

TEST_F(TableTest, TheDoubleActionFiresOnRowsThatDoNotBeginAnEdit)
{
    auto opener = Make<QorTest::Opener>();
    table->SetTarget(opener);
    table->SetDoubleAction(Sel("open:"));
    // Column "a" gives up editing so that a double click on it can send the action; column "b"
    // keeps it for the last case, where the edit takes precedence.
    table->TableColumns()[0]->SetEditable(false);
    rows->count = 5;
    table->ReloadData();
    auto header = Make<TableHeaderView>(table);
    scroll->AddSubview(header);
    struct Case {
        const char* name;
        std::shared_ptr<View> view;
        Point at;
        int64_t clicks;
        std::vector<int64_t> opened;
        int64_t editedColumn, editedRow;
    };
    // The row points are worked out here, after the reload to 5 rows. Those rows end at y 95, so y
    // 200 is empty space, and x 150 lies in column "b", which spans 103 to 203.
    const Case cases[] = {
        {"a cell of a column that is not editable", table, RowPoint(3), 2, {3}, -1, -1},
        {"a single click", table, RowPoint(3), 1, {}, -1, -1},
        {"the empty space below the rows", table, {50, 200}, 2, {}, -1, -1},
        {"the header", header, {50, 10}, 2, {}, -1, -1},
        {"an editable text cell: it is edited instead", table, QorTest::RowPoint(*table, 2, 150), 2, {}, 1, 2},
    };
    for (const Case& c : cases) {
        opener->opened.clear();
        // A double click arrives as a click with count 1 followed by one with count 2, as from a
        // real mouse.
        harness.ClickAt(c.view, c.at, 1);
        if (c.clicks == 2)
            harness.ClickAt(c.view, c.at, 2);
        EXPECT_EQ(opener->opened, c.opened) << c.name;
        EXPECT_EQ(table->EditedColumn(), c.editedColumn) << c.name;
        EXPECT_EQ(table->EditedRow(), c.editedRow) << c.name;
        // Closes the editor the last case opens, and does no harm where none is open.
        harness.PressKey(KeyCode::kEscape);
    }
    // Without a target nothing is sent, and nothing breaks.
    table->SetTarget(nullptr);
    harness.ClickAt(table, RowPoint(1), 2);
    // The click is still recorded although there was nobody to tell.
    EXPECT_EQ(table->ClickedRow(), 1);
}

// Records the clicked row and column of each action ("check:").
class Checker : public Object {
    QOR_OBJECT(Checker, Object)
public:
    static void Describe(ClassBuilder<Checker>& c) { c.Action("check:", &Checker::Check); }
    void Check(const std::shared_ptr<Object>& sender)
    {
        auto table = std::dynamic_pointer_cast<TableView>(sender);
        // Written as column, then row: "1:2" is column 1, row 2. A sender that is not a table
        // gives "?", which no case expects.
        sent.push_back(table ? std::to_string(table->ClickedColumn()) + ":" + std::to_string(table->ClickedRow()) : "?");
    }
    std::vector<std::string> sent;
};

TEST_F(TableTest, ACheckBoxCellClickedSetsTheOtherValueThenSendsTheAction)
{
    auto checker = Make<Checker>();
    table->SetTarget(checker);
    table->SetAction(Sel("check:"));
    auto box = table->TableColumns()[1];
    box->SetCellKind(TableColumn::CellKind::CheckBox);
    rows->count = 4;
    table->ReloadData();
    // Column b spans x 103 to 203: its box is the 14 points round x 153.
    struct Case {
        const char* name;
        double x;
        uint64_t row;
        bool editable;
        std::vector<std::string> edits;
        std::vector<std::string> sent;
    };
    // The rows' values are texts ("b2"), which read as false: a click sets true.
    const Case cases[] = {
        {"on the box", 153, 2, true, {"b2=1"}, {"1:2"}},
        {"beside the box in its cell: an ordinary click", 110, 2, true, {}, {"1:2"}},
        {"a column that is not editable", 153, 1, false, {}, {"1:1"}},
        {"another column", 50, 3, true, {}, {"0:3"}},
    };
    // Edits and actions are recorded apart. The action goes out for each click, but the data
    // source gets a value only when the click hits the box of an editable column.
    for (const Case& c : cases) {
        rows->edits.clear();
        checker->sent.clear();
        box->SetEditable(c.editable);
        harness.ClickAt(table, QorTest::RowPoint(*table, c.row, c.x), 1);
        EXPECT_EQ(rows->edits, c.edits) << c.name;
        EXPECT_EQ(checker->sent, c.sent) << c.name;
    }
    // A click on a box does not select its row.
    table->DeselectAll();
    box->SetEditable(true);
    harness.ClickAt(table, QorTest::RowPoint(*table, 0, 153), 1);
    EXPECT_TRUE(table->SelectedRowIndexes().Empty());
}

TEST_F(TableTest, ACellIsEditedInPlace)
{
    std::vector<std::string> logs;
    Foundation::SetLogSinkForTesting([&](const std::string& s) { logs.push_back(s); });
    struct Case {
        const char* name;
        std::function<void()> finish;
        std::vector<std::string> edits;
        // The number of lines expected in the log: typed text that is thrown away because rows
        // changed is reported, while Escape, which the user chose, is not.
        std::size_t logs;
    };
    const Case cases[] = {
        {"Return", [&] { harness.PressKey(KeyCode::kReturn); }, {"b2=Zinc"}, 0},
        {"Tab", [&] { harness.PressKey(KeyCode::kTab, 0, "\t"); }, {"b2=Zinc"}, 0},
        {"a click on another row", [&] { harness.ClickAt(table, RowPoint(4)); }, {"b2=Zinc"}, 0},
        {"Escape", [&] { harness.PressKey(KeyCode::kEscape); }, {}, 0},
        // The data source's rows may have moved: the text does not go to another row.
        {"a reload", [&] { table->ReloadData(); }, {}, 1},
        {"removed rows", [&] { table->RemoveRowsAtIndexes(IndexSet(0)); }, {}, 1},
    };
    for (const Case& c : cases) {
        rows->edits.clear();
        logs.clear();
        rows->count = 20;
        table->ReloadData();
        // Column first, then row, so this is the cell "b2". The reload before it closes the gap
        // that removing rows would leave between the table's count and the data source's.
        table->EditColumn(1, 2);
        ASSERT_EQ(table->EditedRow(), 2) << c.name;
        // The editor is found as the window's first responder. Holding it here keeps it alive
        // after the table drops it, so that its missing superview can still be checked.
        auto editor = std::dynamic_pointer_cast<TextField>(window->FirstResponder());
        ASSERT_NE(editor, nullptr) << c.name;
        EXPECT_EQ(editor->Frame(), table->FrameOfCellAtColumnRow(1, 2)) << c.name;
        EXPECT_EQ(editor->CurrentEditor()->SelectedRange().length, 2u) << c.name; // "b2", all of it
        // All of "b2" is selected, so typing replaces it: the edit reads "Zinc" and not "b2Zinc".
        harness.Type("Zinc");
        c.finish();
        EXPECT_EQ(rows->edits, c.edits) << c.name;
        EXPECT_EQ(logs.size(), c.logs) << c.name;
        EXPECT_EQ(table->EditedRow(), -1) << c.name;
        EXPECT_EQ(editor->Superview(), nullptr) << c.name;
        // However the edit ends, the focus must return to the table, or the next keys would go to
        // a field that is no longer shown.
        EXPECT_EQ(window->FirstResponder(), table) << c.name;
    }
    // Columns that are not editable, image columns and rows past the count are not edited.
    table->TableColumns()[0]->SetEditable(false);
    table->EditColumn(0, 1);
    table->TableColumns()[1]->SetCellKind(TableColumn::CellKind::Image);
    table->EditColumn(1, 1);
    table->EditColumn(0, 99);
    EXPECT_EQ(table->EditedRow(), -1);
    Foundation::SetLogSinkForTesting(nullptr);
}

class Thread : public Object {
    QOR_OBJECT(Thread, Object)
public:
    static void Describe(ClassBuilder<Thread>& c) { c.Property("name", &Thread::Name, &Thread::SetName); }
    Thread() = default;
    explicit Thread(std::string n) : m_name(std::move(n)) {}
    std::string Name() const { return m_name; }
    // Goes through SetObserved instead of assigning the member, because the controller's sorting
    // and the bound table both depend on hearing of the new name.
    void SetName(std::string n) { Foundation::SetObserved(*this, "name", m_name, std::move(n)); }

private:
    std::string m_name;
};

TEST_F(TableTest, BoundToAnArrayController)
{
    auto controller = Make<ArrayController>();
    ValueArray threads;
    for (const char* n : {"Navy", "Amber", "Moss"})
        threads.push_back(Value(Make<Thread>(n)));
    controller->SetContent(Value(threads));
    controller->SetAutomaticallyRearrangesObjects(true);
    controller->SetSortDescriptors({{"name", true}});
    // The rows are to come from the binding alone, so the data source is removed first. The key
    // path then tells column "a" which property of each bound object to show.
    table->SetDataSource(nullptr);
    table->TableColumns()[0]->SetValueKeyPath("name");
    Bind(table, "content", controller, "arrangedObjects");
    Bind(table, "selectionIndexes", controller, "selectionIndexes");
    EXPECT_EQ(table->NumberOfRows(), 3u);
    EXPECT_EQ(table->ObjectValueAt(0, 0), Value("Amber"));
    // The controller kept "Navy" selected through the sort.
    EXPECT_EQ(table->SelectedRowIndexes().Indexes(), (std::vector<uint64_t>{2}));
    // Checks the other direction of the binding: a click in the table has to reach the
    // controller's selection.
    harness.ClickAt(table, RowPoint(0));
    EXPECT_EQ(controller->SelectionIndexes().Indexes(), (std::vector<uint64_t>{0}));
    // Editing a cell in place reaches the object, which sorts again; the selection follows it.
    EXPECT_TRUE(table->SetObjectValueFromUserAt(Value("Zinc"), 0, 0));
    // Sorted, the names were Amber, Moss, Navy. Renaming Amber to Zinc gives Moss, Navy, Zinc, so
    // the edited object moves from row 0 to row 2 and stays selected.
    EXPECT_EQ(table->ObjectValueAt(0, 2), Value("Zinc"));
    EXPECT_EQ(table->SelectedRowIndexes().Indexes(), (std::vector<uint64_t>{2}));
    // An edit under way when the content changes goes to the object it was begun on.
    harness.ClickAt(table, RowPoint(1));
    harness.ClickAt(table, RowPoint(1), 2);
    ASSERT_EQ(table->EditedRow(), 1);
    // Holds the object itself, since its row number means nothing once the insertion moves the
    // rows.
    const Value navy = table->Content().Array()->at(1);
    ASSERT_EQ(Foundation::ValueAtKeyPath(navy, "name"), Value("Navy"));
    harness.Type("Lime");
    // The insertion changes the content while "Lime" is still only in the editor. The edit must
    // end at once and its text must go to navy, not to whatever row 1 shows next.
    controller->InsertObjectAtArrangedObjectIndex(Value(Make<Thread>("Beige")), 0);
    EXPECT_EQ(table->EditedRow(), -1);
    // Lets pending work finish before the order is read. Navy has become Lime by then, so the rows
    // are Beige, Lime, Moss, Zinc.
    harness.RunUntilIdle();
    EXPECT_EQ(Foundation::ValueAtKeyPath(navy, "name"), Value("Lime"));
    std::vector<std::string> names;
    for (uint64_t r = 0; r < table->NumberOfRows(); ++r)
        names.push_back(table->ObjectValueAt(0, r).AsString());
    EXPECT_EQ(names, (std::vector<std::string>{"Beige", "Lime", "Moss", "Zinc"}));
}

} // namespace

namespace {

// One type name links the three steps of a drag: the table is registered for it, the row is
// written under it and the drop reads it back.
constexpr const char* kRowType = "org.qor.test.row";

// Thread names that reorder by dragging a row to a new place.
class Reorder : public TableViewDataSource {
public:
    uint64_t NumberOfRows(TableView&) override { return names.size(); }
    Value ObjectValueFor(TableView&, TableColumn&, uint64_t row) override { return Value(names.at(row)); }
    bool WriteRowsWithIndexes(TableView&, const IndexSet& rows, PasteboardItem& item) override
    {
        // Writes only the first of the dragged rows, as decimal text. The result tells the table
        // whether there is anything to drag.
        return item.SetString(std::to_string(rows.FirstIndex()), kRowType);
    }
    unsigned ValidateDrop(TableView&, DraggingInfo&, uint64_t&, TableDropOperation& op) override
    {
        // The operation is passed by reference, so this turns a drop on a row into one in the gap
        // above it; the proposed row number is left alone.
        op = TableDropOperation::Above; // between rows only
        return kDragOperationMove;
    }
    bool AcceptDrop(TableView& table, DraggingInfo& info, uint64_t row, TableDropOperation) override
    {
        const auto text = info.DraggingPasteboard()->Items().at(0)->StringForType(kRowType);
        const uint64_t from = std::stoull(text.value_or("0"));
        const std::string moved = names.at(from);
        names.erase(names.begin() + int64_t(from));
        // The row given was counted before the erase, so a target below the old place moves up by
        // one. Dragging Navy from 0 to gap 3 erases it, leaving Amber, Moss, Coral, and inserts it
        // at 2: Amber, Moss, Navy, Coral. A drop in the gap on either side of the row leaves the
        // order as it was.
        names.insert(names.begin() + int64_t(row > from ? row - 1 : row), moved);
        table.ReloadData();
        return true;
    }
    std::vector<std::string> names{"Navy", "Amber", "Moss", "Coral"};
};

TEST_F(TableTest, DropTargetsOnAndAboveRows)
{
    struct Case {
        double y;
        uint64_t row;
        TableDropOperation op;
    };
    // Rows 19 apart: the middle half of a row is on it, the edges above it or the next.
    const Case cases[] = {{1, 0, TableDropOperation::Above}, {9, 0, TableDropOperation::On}, {17, 1, TableDropOperation::Above},
                          {20, 1, TableDropOperation::Above}, {28, 1, TableDropOperation::On}, {-4, 0, TableDropOperation::Above},
                          {379, 20, TableDropOperation::Above}, {5000, 20, TableDropOperation::Above}};
    for (const Case& c : cases) {
        // A quarter of a row is 4.75 points. At y 17 the point is past 14.25, so it counts as
        // above row 1, and y 20 is just inside row 1 with the same result. Row 20 stands for the
        // gap after the last row: y 379 and anything further down end there, and points over the
        // table go to gap 0.
        const auto [row, op] = table->DropTargetAt({50, c.y});
        EXPECT_EQ(row, c.row) << c.y;
        EXPECT_EQ(op, c.op) << c.y;
    }
}

TEST_F(TableTest, ARowIsDraggedToANewPlace)
{
    auto reorder = std::make_shared<Reorder>();
    table->SetDataSource(reorder);
    table->ReloadData();
    RegisterForDraggedTypes(*table, {kRowType});
    harness.ClickAt(table, RowPoint(0));
    const Rect below = table->RectOfRow(2);
    // Row 2 ends at y 57, so the drop at 56 falls in its lower quarter and means the gap above row
    // 3.
    harness.Drag(table, RowPoint(0), {50, below.origin.y + below.size.height - 1});
    EXPECT_EQ(reorder->names, (std::vector<std::string>{"Amber", "Moss", "Navy", "Coral"}));
    EXPECT_FALSE(DraggingSession::Current());
    // Without rows written nothing is dragged.
    table->SetDataSource(rows);
    table->ReloadData();
    // Rows does not override WriteRowsWithIndexes, so the same gesture must end without a session.
    harness.Drag(table, RowPoint(1), RowPoint(3));
    EXPECT_FALSE(DraggingSession::Current());
}

} // namespace

// ---- View-based tables ----

namespace {

class Spool : public Object {
    QOR_OBJECT(Spool, Object)
public:
    static void Describe(ClassBuilder<Spool>& c)
    {
        c.Property("name", &Spool::Name, &Spool::SetName).Action("open:", &Spool::Open);
    }
    Spool() = default;
    explicit Spool(std::string n) : m_name(std::move(n)) {}
    std::string Name() const { return m_name; }
    void SetName(std::string n) { Foundation::SetObserved(*this, "name", m_name, std::move(n)); }
    void Open(const std::shared_ptr<Object>& sender) { opened.push_back(sender.get()); }
    std::vector<Object*> opened;

private:
    std::string m_name;
};

// Counts the cells built by both layouts. A count that stays the same across a scroll is the proof
// that views were reused. It outlives a test, so the fixture sets it back to zero.
int g_cellsBuilt = 0;

// A cell whose editable text field shows and edits the row object's name, and a label
// cell showing the value as it is.
void RegisterCellLayouts()
{
    RegisterLayout("SpoolNameCell", [](LayoutContext& ctx) {
        ++g_cellsBuilt;
        auto cell = ctx.Make<TableCellView>(Foundation::MakeRect(0, 0, 100, 17));
        auto field = ctx.Make<TextField>(Foundation::MakeRect(0, 0, 100, 17));
        cell->AddSubview(field);
        ctx.Connect("textField", field, cell);
        // The path goes through the cell's objectValue, so a reused cell follows its new row as
        // soon as that value is set, and an edit in the field goes back to the object's name.
        ctx.Bind(field, "value", cell, "objectValue.name");
    });
    RegisterLayout("LabelCell", [](LayoutContext& ctx) {
        ++g_cellsBuilt;
        auto cell = ctx.Make<TableCellView>(Foundation::MakeRect(0, 0, 100, 17));
        auto label = TextField::Label("", Foundation::MakeRect(0, 0, 100, 17));
        cell->AddSubview(label);
        ctx.Connect("textField", label, cell);
        // Binds the value itself, with no property behind it, so this layout also works for rows
        // that are plain text.
        ctx.Bind(label, "value", cell, "objectValue");
    });
}

// A view-based table filled with Spool objects through SetContent instead of a data source. Column
// 0 holds editable name fields and column 1 labels showing the same name, so tests choose x 50 to
// reach a field and x 150 to reach a label.
class ViewTableTest : public Headless::HeadlessTest {
protected:
    ViewTableTest()
    {
        RegisterCellLayouts();
        // Zeroed before the table gets its content, so the count includes the cells of the first
        // screen.
        g_cellsBuilt = 0;
        window = Make<Window>(Foundation::MakeRect(100, 100, 400, 300));
        scroll = Make<ScrollView>(Foundation::MakeRect(0, 0, 400, 300));
        scroll->SetHasVerticalScroller(true);
        table = Make<TableView>(Foundation::MakeRect(0, 0, 385, 300));
        table->SetViewBased(true);
        for (const char* id : {"name", "code"}) {
            auto column = Make<TableColumn>(id);
            column->SetWidth(100);
            table->AddTableColumn(column);
        }
        // The code column shows its key path's value through its prototype.
        table->TableColumns()[1]->SetValueKeyPath("name");
        // Links the layout, named first, with the identifier of a column: cells for "name" are
        // built from SpoolNameCell.
        table->RegisterLayoutForIdentifier("SpoolNameCell", "name");
        table->RegisterLayoutForIdentifier("LabelCell", "code");
        scroll->SetDocumentView(table);
        window->SetContentView(scroll);
        window->MakeKeyAndOrderFront();
        SetSpools(200);
    }
    void SetSpools(std::size_t count)
    {
        // Makes new objects each time, so names changed by an earlier case are gone. spools[i]
        // starts as "s" plus i and keeps its place however the table sorts, which lets a test
        // check the object apart from the row.
        spools.clear();
        ValueArray content;
        for (std::size_t i = 0; i < count; ++i) {
            spools.push_back(Make<Spool>("s" + std::to_string(i)));
            content.push_back(Value(spools.back()));
        }
        table->SetContent(Value(content));
    }
    Point RowPoint(uint64_t row, double x = 50) const { return QorTest::RowPoint(*table, row, x); }
    std::string Shown(uint64_t column, uint64_t row) const
    {
        auto cell = std::dynamic_pointer_cast<TableCellView>(table->ViewAtColumn(column, row));
        return cell && cell->GetTextField() ? cell->GetTextField()->StringValue() : "<none>";
    }
    // Every visible row has its views, each shown once, in its own row view, showing its row.
    void ExpectViewsMatchTheVisibleRows()
    {
        const Range shown = table->RowsInRect(table->VisibleRect());
        EXPECT_EQ(table->RowViewCount(), shown.length);
        std::set<const View*> seen;
        for (uint64_t r = shown.location; r < shown.location + shown.length; ++r) {
            auto rowView = table->RowViewAtRow(r);
            // A failed ASSERT leaves this helper only; the test that called it goes on.
            ASSERT_NE(rowView, nullptr) << r;
            EXPECT_EQ(rowView->Superview(), table);
            EXPECT_EQ(rowView->Frame(), table->RectOfRow(r));
            for (uint64_t c = 0; c < 2; ++c) {
                auto cell = table->ViewAtColumn(c, r);
                ASSERT_NE(cell, nullptr) << r;
                // insert reports false for a pointer already in the set, which catches one view
                // serving two cells.
                EXPECT_TRUE(seen.insert(cell.get()).second) << "shown twice: row " << r;
                EXPECT_EQ(cell->Superview(), rowView);
                EXPECT_EQ(table->RowForView(*cell), int64_t(r));
                EXPECT_EQ(table->ColumnForView(*cell), int64_t(c));
                // Compares with the table's own content and not with spools, so the check also
                // holds after sorting or removing rows.
                EXPECT_EQ(Shown(c, r), Foundation::ValueAtKeyPath(table->Content().Array()->at(r), "name").AsString());
            }
        }
        EXPECT_EQ(table->ViewAtColumn(0, shown.location + shown.length), nullptr);
    }
    std::shared_ptr<Window> window;
    std::shared_ptr<ScrollView> scroll;
    std::shared_ptr<TableView> table;
    std::vector<std::shared_ptr<Spool>> spools;
};

TEST_F(ViewTableTest, OnlyVisibleRowsHaveViewsAndViewsScrolledAwayAreReused)
{
    ExpectViewsMatchTheVisibleRows();
    const std::size_t visible = table->RowViewCount();
    EXPECT_GT(visible, 10u);
    EXPECT_LT(visible, 20u);
    // One cell for each of the two columns in each visible row, and none built ahead for rows out
    // of sight.
    EXPECT_EQ(g_cellsBuilt, int(visible * 2));
    // One row down: the first row's views come back as the new last row's.
    auto first = table->ViewAtColumn(0, 0);
    auto firstRow = table->RowViewAtRow(0);
    // The number of visible rows is also the index of the first hidden one. Scrolling to it pushes
    // out row 0 and brings in one row, which must get the very views row 0 gave up.
    table->ScrollRowToVisible(visible);
    ExpectViewsMatchTheVisibleRows();
    EXPECT_EQ(table->ViewAtColumn(0, 0), nullptr);
    EXPECT_EQ(table->ViewAtColumn(0, visible), first);
    EXPECT_EQ(table->RowViewAtRow(visible), firstRow);
    EXPECT_EQ(first->Superview(), firstRow);
    // Far away and back, through the scroller as a user would: nothing more is built.
    const int built = g_cellsBuilt;
    for (uint64_t row : {150u, 199u, 40u, 0u}) {
        table->ScrollRowToVisible(row);
        ExpectViewsMatchTheVisibleRows();
    }
    harness.Scroll(table, 0, -40);
    ExpectViewsMatchTheVisibleRows();
    // Rows are 19 high in a view of 300, so 16 usually show, but a position that cuts a row at
    // both edges shows 17. That one extra row accounts for the two more cells allowed.
    EXPECT_LE(g_cellsBuilt, built + 2);
    // Views given back while out of sight: the next ones made under their identifier.
    std::set<View*> shownCodes;
    for (uint64_t r = 0; r < table->NumberOfRows(); ++r)
        if (auto v = table->ViewAtColumn(1, r))
            shownCodes.insert(v.get());
    // With one row left, the views of all the others are taken off and wait for reuse.
    table->SetContent(Value(ValueArray{Value(spools[0])}));
    EXPECT_EQ(table->RowViewCount(), 1u);
    const int before = g_cellsBuilt;
    auto again = table->MakeViewWithIdentifier("code", nullptr);
    EXPECT_EQ(g_cellsBuilt, before);
    // The view handed out is one that was on screen before. It has no superview and is not the one
    // in row 0, so the caller cannot take a cell away from a row that still shows it.
    EXPECT_TRUE(shownCodes.count(again.get()));
    EXPECT_EQ(again->Superview(), nullptr);
    EXPECT_NE(again, table->ViewAtColumn(1, 0));
    EXPECT_EQ(again->Identifier(), "code");
    // A view made and not shown is the caller's, its layout's bindings too.
    Unbind(std::dynamic_pointer_cast<TableCellView>(again)->GetTextField(), "value");
    EXPECT_EQ(table->MakeViewWithIdentifier("nothing registered", nullptr), nullptr);
}

TEST_F(ViewTableTest, TenMillionRowsMakeViewsOnlyForTheVisibleOnes)
{
    auto rows = std::make_shared<Rows>(10'000'000);
    // The rows are text: only the label column.
    table->RemoveTableColumn(table->TableColumns()[0]);
    table->SetDataSource(rows);
    table->ReloadData();
    table->ScrollRowToVisible(9'999'999);
    EXPECT_LT(table->RowViewCount(), 20u);
    EXPECT_NE(table->RowViewAtRow(9'999'999), nullptr);
    EXPECT_EQ(rows->maxAsked, 9'999'999u);
    // The first screen, built by the fixture, already accounts for some 32 cells; the jump across
    // ten million rows may add only a few.
    EXPECT_LT(g_cellsBuilt, 60);
    // Removing the name column moved "code" to index 0. Its label shows the text made by Rows, the
    // identifier followed by the row number.
    EXPECT_EQ(Shown(0, 9'999'999), "code9999999");
}

// A delegate that makes its own row views and hands out one shared view for every cell.
class ViewDelegate : public TableViewDelegate {
public:
    std::shared_ptr<View> ViewForTableColumn(TableView& table, TableColumn& column, uint64_t row) override
    {
        asked.emplace_back(column.Identifier(), row);
        if (column.Identifier() == "code" && sameView)
            return sameView;
        // The base class makes the ordinary cell from the registered layout, so only the "code"
        // column is special.
        return TableViewDelegate::ViewForTableColumn(table, column, row);
    }
    std::shared_ptr<TableRowView> RowViewForRow(TableView&, uint64_t row) override
    {
        auto v = Make<TableRowView>();
        // The tag marks row views made here: row 2 carries 1002.
        v->SetTag(int64_t(row) + 1000);
        return v;
    }
    void DidAddRowView(TableView& table, TableRowView& rowView, uint64_t row) override
    {
        // Recorded before the checks, since added.front() needs an entry. The cells are already in
        // place at this call: the first row added has its name cell and the shared view, the later
        // ones only the name cell. Without a shared view each row has two.
        added.push_back(row);
        EXPECT_EQ(rowView.Superview().get(), &table);
        EXPECT_EQ(rowView.Subviews().size(), sameView ? (row == added.front() ? 2u : 1u) : 2u);
    }
    std::shared_ptr<View> sameView;
    std::vector<std::pair<std::string, uint64_t>> asked;
    std::vector<uint64_t> added;
};

TEST_F(ViewTableTest, TheDelegateGivesRowAndCellViewsAndNoViewShowsTwice)
{
    std::vector<std::string> logs;
    Foundation::SetLogSinkForTesting([&](const std::string& s) { logs.push_back(s); });
    auto delegate = std::make_shared<ViewDelegate>();
    delegate->sameView = Make<View>();
    table->SetDelegate(delegate);
    table->ReloadData();
    const std::size_t visible = table->RowViewCount();
    ASSERT_GT(visible, 2u);
    EXPECT_EQ(delegate->added.size(), visible);
    EXPECT_EQ(delegate->asked.size(), visible * 2);
    EXPECT_EQ(table->RowViewAtRow(2)->Tag(), 1002);
    // The shared view shows in the first row only; the other cells stay empty.
    EXPECT_EQ(table->ViewAtColumn(1, 0), delegate->sameView);
    for (uint64_t r = 1; r < visible; ++r)
        EXPECT_EQ(table->ViewAtColumn(1, r), nullptr) << r;
    // One line for each row after the first, where the shared view was refused because it was
    // already showing.
    EXPECT_EQ(logs.size(), visible - 1);
    EXPECT_EQ(Shown(0, 3), "s3");
    // A reload asks again, only for the rows in sight.
    delegate->asked.clear();
    // Row 500 is past the 200 rows and is ignored without a call; row 1 is asked for once per
    // column, from left to right.
    table->ReloadDataForRowIndexes(IndexSet{1, 500});
    EXPECT_EQ(delegate->asked, (std::vector<std::pair<std::string, uint64_t>>{{"name", 1}, {"code", 1}}));
    Foundation::SetLogSinkForTesting(nullptr);
}

TEST_F(ViewTableTest, ClicksReachTheTableThroughLabelsAndTheFieldsThatTakeThem)
{
    table->SetAllowsMultipleSelection(true);
    // A label takes no click: the table selects its row, and the row view shows it.
    harness.ClickAt(table, RowPoint(3, 150));
    EXPECT_EQ(table->SelectedRowIndexes().Indexes(), (std::vector<uint64_t>{3}));
    EXPECT_TRUE(table->RowViewAtRow(3)->IsSelected());
    harness.ClickAt(table, RowPoint(5, 150), 1, kShiftKeyMask);
    EXPECT_EQ(table->SelectedRowIndexes().Indexes(), (std::vector<uint64_t>{3, 4, 5}));
    EXPECT_FALSE(table->RowViewAtRow(2)->IsSelected());
    EXPECT_TRUE(table->RowViewAtRow(4)->IsSelected());
    // The selection is drawn by the row views: the snapshot of a selected row differs.
    const std::string selected = harness.RecordingText(*window);
    table->DeselectAll();
    EXPECT_FALSE(table->RowViewAtRow(4)->IsSelected());
    EXPECT_NE(harness.RecordingText(*window), selected);
    // The editable field takes its click and begins an edit; the selection stays.
    harness.ClickAt(table, RowPoint(2, 50));
    auto field = std::dynamic_pointer_cast<TableCellView>(table->ViewAtColumn(0, 2))->GetTextField();
    EXPECT_TRUE(field->IsEditing());
    // DeselectAll had emptied the selection, and the click in row 2's field must not make the
    // table select that row.
    EXPECT_TRUE(table->SelectedRowIndexes().Empty());
    // Past the last row the table takes the click (and empties the selection).
    SetSpools(3);
    table->SelectRowIndexes(IndexSet(1), false);
    // Three rows end at y 57, so this click lands in the empty space below them.
    harness.ClickAt(table, {150, 200});
    EXPECT_TRUE(table->SelectedRowIndexes().Empty());
}

TEST_F(ViewTableTest, TheDoubleActionFiresThroughLabelsButNotOnFieldsThatEdit)
{
    auto opener = Make<QorTest::Opener>();
    table->SetTarget(opener);
    table->SetDoubleAction(Sel("open:"));
    harness.ClickAt(table, RowPoint(4, 150), 1);
    harness.ClickAt(table, RowPoint(4, 150), 2);
    EXPECT_EQ(opener->opened, (std::vector<int64_t>{4}));
    // The name field takes both clicks: it edits, and the table sends nothing.
    opener->opened.clear();
    harness.ClickAt(table, RowPoint(5, 50), 1);
    harness.ClickAt(table, RowPoint(5, 50), 2);
    EXPECT_TRUE(opener->opened.empty());
    EXPECT_TRUE(std::dynamic_pointer_cast<TableCellView>(table->ViewAtColumn(0, 5))->GetTextField()->IsEditing());
    // View-based cells are edited by their own views.
    table->EditColumn(0, 3);
    // EditColumn starts no editor of the table's own here, so the edited row stays -1.
    EXPECT_EQ(table->EditedRow(), -1);
}

TEST_F(ViewTableTest, AReloadWhileACellIsEditedCommitsToTheRowItBeganOn)
{
    struct Case {
        const char* name;
        std::function<void()> reload;
    };
    const Case cases[] = {
        {"row removed above", [&] {
             ValueArray content;
             for (std::size_t i = 1; i < spools.size(); ++i)
                 content.push_back(Value(spools[i]));
             // Without s0 every row moves up by one and row 2 now shows s3. A commit by row number
             // would rename s3, so the text has to follow the object.
             table->SetContent(Value(content));
         }},
        {"the row reloaded", [&] { table->ReloadDataForRowIndexes(IndexSet(2)); }},
        {"scrolled out of sight", [&] { table->ScrollRowToVisible(150); }},
    };
    for (const Case& c : cases) {
        SetSpools(200);
        table->ScrollRowToVisible(0);
        harness.ClickAt(table, RowPoint(2, 50));
        // Kept so that the field can still be examined after its cell has left the row or been
        // given to another.
        auto cell = std::dynamic_pointer_cast<TableCellView>(table->ViewAtColumn(0, 2));
        ASSERT_TRUE(cell && cell->GetTextField()->IsEditing()) << c.name;
        // The click at x 50 is to the right of the short text and puts the caret at its end, so
        // "s2" becomes "s2x".
        harness.Type("x");
        c.reload();
        EXPECT_EQ(spools[2]->Name(), "s2x") << c.name;
        EXPECT_EQ(spools[3]->Name(), "s3") << c.name;
        EXPECT_FALSE(cell->GetTextField()->IsEditing()) << c.name;
        EXPECT_EQ(window->FirstResponder(), table) << c.name;
        ExpectViewsMatchTheVisibleRows();
    }
}

TEST_F(ViewTableTest, AnEditCommittedByAReloadThroughTheBindingStillSortsTheRows)
{
    auto controller = Make<ArrayController>();
    SetSpools(20);
    // The controller takes the table's plain content here, before the binding below replaces that
    // content with the sorted rows.
    controller->SetContent(table->Content());
    controller->SetAutomaticallyRearrangesObjects(true);
    controller->SetSortDescriptors({{"name", true}});
    Bind(table, "content", controller, "arrangedObjects");
    harness.ClickAt(table, RowPoint(0, 50));
    auto cell = std::dynamic_pointer_cast<TableCellView>(table->ViewAtColumn(0, 0));
    ASSERT_TRUE(cell->GetTextField()->IsEditing());
    // Selecting everything makes "zz" replace "s0" instead of being added to it.
    cell->GetTextField()->CurrentEditor()->SelectAll();
    harness.Type("zz");
    // The insertion reloads the table, the reload commits "zz", and that rename asks for another
    // sort while the first change is still under way. Row 0 must end up as "a" and row 20 as "zz".
    controller->InsertObjectAtArrangedObjectIndex(Value(Make<Spool>("a")), 0);
    harness.RunUntilIdle();
    EXPECT_EQ(spools[0]->Name(), "zz");
    EXPECT_EQ(table->NumberOfRows(), 21u);
    EXPECT_EQ(Foundation::ValueAtKeyPath(table->Content().Array()->at(0), "name"), Value("a"));
    EXPECT_EQ(Foundation::ValueAtKeyPath(table->Content().Array()->at(20), "name"), Value("zz"));
    ExpectViewsMatchTheVisibleRows();
}

TEST_F(ViewTableTest, ViewsMadeFromLayoutsGoWithTheTable)
{
    // The prototypes bind their fields to their cells: the table unbinds what it made.
    std::weak_ptr<View> shown = table->ViewAtColumn(0, 0), kept = table->ViewAtColumn(1, 5);
    SetSpools(2); // row 5's views wait for reuse
    ASSERT_EQ(table->ViewAtColumn(1, 5), nullptr);
    // Gives the window another content view so that it lets go of the scroll view; the two resets
    // then drop the fixture's own references. Any strong reference still held through a binding
    // would keep a cell alive, whether it was on show or waiting for reuse, and its weak pointer
    // would not expire.
    window->SetContentView(Make<View>());
    scroll.reset();
    table.reset();
    EXPECT_TRUE(shown.expired());
    EXPECT_TRUE(kept.expired());
}

} // namespace

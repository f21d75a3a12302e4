// Lists of things: scrolling a table of a million rows (drawn cells, and views reused as
// rows scroll), an array controller arranging
// 100,000 objects, relaying out a collection, expanding a large outline and hit testing
// the rows of a table.
#include "Platform/AppKit/ArrayController.h"
#include "Platform/AppKit/CollectionView.h"
#include "Platform/AppKit/Headless/Harness.h"
#include "Platform/AppKit/Layout.h"
#include "Platform/AppKit/OutlineView.h"
#include "Platform/AppKit/ScrollView.h"
#include "Platform/AppKit/TableView.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/AppKit/Window.h"

#include <benchmark/benchmark.h>

using namespace QorPlatform;
using namespace QorPlatform::AppKit;

namespace {

// Times list-like controls: tables scrolled in drawn-cell and view-based modes, an array
// controller filtering and sorting, a collection laid out again, outline folders opened and table
// points looked up. Fixtures are built outside the timed work, so a loop measures just the
// repeated operation, and the counters turn iterations into frames, objects, items or hits per
// second. The table and outline sources compute their values from a row or item number instead of
// storing them, which keeps the data's own cost small beside that of the controls.
class Numbers : public TableViewDataSource {
public:
    explicit Numbers(uint64_t n) : count(n) {}
    uint64_t NumberOfRows(TableView&) override { return count; }
    Value ObjectValueFor(TableView&, TableColumn&, uint64_t row) override { return Value(static_cast<long long>(row)); }
    uint64_t count;
};

// Owns the window, scroll view, table and data source together, so they stay alive for as long as
// a benchmark holds the setup. The table is 385 points wide in a 400-point scroll view, which
// leaves 15 points beside it.
struct TableSetup {
    std::shared_ptr<Window> window = Make<Window>(Foundation::MakeRect(0, 0, 400, 600));
    std::shared_ptr<ScrollView> scroll = Make<ScrollView>(Foundation::MakeRect(0, 0, 400, 600));
    std::shared_ptr<TableView> table = Make<TableView>(Foundation::MakeRect(0, 0, 385, 600));
    std::shared_ptr<Numbers> rows;
    explicit TableSetup(uint64_t n, double rowHeight = TableView::kDefaultRowHeight) : rows(std::make_shared<Numbers>(n))
    {
        table->AddTableColumn(Make<TableColumn>("n"));
        table->AddTableColumn(Make<TableColumn>("m"));
        table->SetRowHeight(rowHeight);
        scroll->SetHasVerticalScroller(true);
        scroll->SetDocumentView(table);
        window->SetContentView(scroll);
        window->OrderFront();
        // The source comes after the columns, the row height and the scroll view, so the reload
        // that follows works with the final geometry and both columns.
        table->SetDataSource(rows);
        table->ReloadData();
    }
};

void ScrollAMillionRowTable(benchmark::State& state)
{
    Headless::Harness harness;
    TableSetup t(1'000'000);
    uint64_t row = 0;
    for (auto _ : state) {
        // 997 shares no factor with 1,000,000, so the walk visits all the rows before it repeats
        // one. It goes 997, 1994 and so on up to 999,991, then wraps to 988. Long jumps leave
        // little for one frame to keep from the frame before.
        row = (row + 997) % 1'000'000;
        t.table->ScrollRowToVisible(row);
        // Drawing inside the loop makes one iteration one frame; the scroll alone would not
        // include the cost of drawing the rows.
        t.window->Display();
    }
    state.counters["frames/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(ScrollAMillionRowTable)->Unit(benchmark::kMillisecond);

// Each frame scrolls every row out of sight: all the cell views are given back and taken
// again for the rows that come.
void ScrollAMillionRowViewBasedTable(benchmark::State& state)
{
    Headless::Harness harness;
    // The layout is registered by name before the table refers to it. The binding carries the
    // cell's objectValue into the label, so a cell taken for another row can show the new number
    // without being built again.
    RegisterLayout("BenchNumberCell", [](LayoutContext& ctx) {
        auto cell = ctx.Make<TableCellView>(Foundation::MakeRect(0, 0, 100, 17));
        auto label = TextField::Label("", Foundation::MakeRect(0, 0, 100, 17));
        cell->AddSubview(label);
        ctx.Connect("textField", label, cell);
        ctx.Bind(label, "value", cell, "objectValue");
    });
    TableSetup t(1'000'000);
    // The identifiers must equal the column names given in TableSetup, "n" and "m". Both columns
    // share one layout, and both are registered before the table is switched to views.
    t.table->RegisterLayoutForIdentifier("BenchNumberCell", "n");
    t.table->RegisterLayoutForIdentifier("BenchNumberCell", "m");
    t.table->SetViewBased(true);
    uint64_t row = 0;
    for (auto _ : state) {
        row = (row + 997) % 1'000'000;
        t.table->ScrollRowToVisible(row);
        t.window->Display();
    }
    state.counters["frames/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(ScrollAMillionRowViewBasedTable)->Unit(benchmark::kMillisecond);

// Publishes its two getters under the names "name" and "weight". The sort descriptors and the
// predicate below find them by these strings, so a renamed property has to be renamed there too.
class Spool : public Object {
    QOR_OBJECT(Spool, Object)
public:
    static void Describe(ClassBuilder<Spool>& c)
    {
        c.Property("name", &Spool::Name).Property("weight", &Spool::Weight);
    }
    Spool(std::string n, double w) : m_name(std::move(n)), m_weight(w) {}
    std::string Name() const { return m_name; }
    double Weight() const { return m_weight; }

private:
    std::string m_name;
    double m_weight;
};

// Content, sort order and filter are set once, and the loop then repeats the whole arrangement on
// unchanged input.
void ArrangeHundredThousandObjects(benchmark::State& state)
{
    static const char* const kWords[] = {"Rosé", "Navy", "Moss", "Amber", "Crème", "Slate", "Coral", "Olive"};
    ValueArray content;
    // 7919 shares no factor with 100,000, so the numbers in the names are all different and come
    // in scattered order. Object 13 is "Slate 2947" with weight 13. The largest product, 99,999 *
    // 7919, still fits a 32-bit int.
    for (int i = 0; i < 100'000; ++i)
        content.push_back(Value(std::make_shared<Spool>(std::string(kWords[i % 8]) + " " + std::to_string(i * 7919 % 100'000),
                                                         double(i % 40))));
    auto controller = Make<ArrayController>();
    controller->SetContent(Value(content));
    // Weights take just 40 values, so weight alone leaves large ties and the case-insensitive name
    // comparison has to settle them.
    controller->SetSortDescriptors({{"weight", false}, {"name", true, Foundation::SortComparison::CaseInsensitive}});
    // The [cd] options ignore case and accents, so "ROSE" matches "Rosé". That is one word in
    // eight, or 12,500 objects, and their weights are 0, 8, 16, 24 or 32, with 2,500 objects at
    // each.
    controller->SetFilterPredicate(Foundation::Predicate::WithFormat("%K contains[cd] %@", {Value("name"), Value("ROSE")}));
    for (auto _ : state) {
        controller->RearrangeObjects();
        benchmark::DoNotOptimize(controller->ArrangedObjects().size());
    }
    // Counts the objects examined, not the 12,500 that pass the filter.
    state.counters["objects/s"] = benchmark::Counter(double(state.iterations()) * 100'000, benchmark::Counter::kIsRate);
}
BENCHMARK(ArrangeHundredThousandObjects)->Unit(benchmark::kMillisecond);

// Reports 50 sections of 200 items, 10,000 in all, and answers a request for an item with a new
// one holding an empty view, so no drawing or content of its own adds to the cost.
class Grid : public CollectionViewDataSource {
public:
    uint64_t NumberOfSections(CollectionView&) override { return 50; }
    uint64_t NumberOfItemsInSection(CollectionView&, uint64_t) override { return 200; }
    std::shared_ptr<CollectionViewItem> ItemForRepresentedObjectAt(CollectionView&, const Foundation::IndexPath&) override
    {
        auto item = Make<CollectionViewItem>();
        item->SetView(Make<View>());
        return item;
    }
};

void RelayoutTenThousandItems(benchmark::State& state)
{
    Headless::Harness harness;
    auto window = Make<Window>(Foundation::MakeRect(0, 0, 600, 600));
    auto scroll = Make<ScrollView>(Foundation::MakeRect(0, 0, 600, 600));
    auto collection = Make<CollectionView>(Foundation::MakeRect(0, 0, 600, 600));
    scroll->SetDocumentView(collection);
    window->SetContentView(scroll);
    auto grid = std::make_shared<Grid>();
    collection->SetDataSource(grid);
    FlowLayout layout;
    // The header size and insets make the layout account for section boundaries as well as rows of
    // items. They are filled in before the layout is handed to the collection.
    layout.headerReferenceSize = {0, 24};
    layout.sectionInset = {8, 8, 8, 8};
    collection->SetCollectionViewLayout(layout);
    collection->ReloadData();
    // The reload stays outside the loop, so the iterations repeat the tiling over data that does
    // not change.
    for (auto _ : state)
        collection->Tile();
    // 10,000 is Grid's 50 * 200 and must follow any change to those numbers.
    state.counters["items/s"] = benchmark::Counter(double(state.iterations()) * 10'000, benchmark::Counter::kIsRate);
}
BENCHMARK(RelayoutTenThousandItems)->Unit(benchmark::kMillisecond);

// Items are plain integers, so the tree needs no node objects. Nil means the root, a multiple of
// 100 is a folder, and the numbers between two multiples are the leaves of the lower one.
class WideTree : public OutlineViewDataSource {
public:
    // The root has 1,000 folders of 99 leaves: 100,000 nodes.
    uint64_t NumberOfChildrenOfItem(OutlineView&, const Value& item) override { return item.IsNil() ? 1000 : 99; }
    Value ChildOfItem(OutlineView&, uint64_t i, const Value& item) override
    {
        // Folder 3 is item 300, and its children 0 to 98 are items 301 to 399. The added 1 keeps a
        // folder's first leaf from having the folder's own number.
        return item.IsNil() ? Value(static_cast<long long>(i * 100)) : Value(item.AsInteger() + static_cast<long long>(i) + 1);
    }
    bool IsItemExpandable(OutlineView&, const Value& item) override { return item.AsInteger() % 100 == 0; }
    Value ObjectValueFor(OutlineView&, TableColumn&, const Value& item) override { return item; }
};

void ExpandHundredThousandNodes(benchmark::State& state)
{
    Headless::Harness harness;
    auto tree = std::make_shared<WideTree>();
    for (auto _ : state) {
        // Expansion changes the outline, so an iteration needs a fresh one; the pause keeps
        // building it out of the measured time. The tree has no state and is shared by them all.
        state.PauseTiming();
        auto outline = Make<OutlineView>(Foundation::MakeRect(0, 0, 300, 300));
        outline->AddTableColumn(Make<TableColumn>("n"));
        outline->SetOutlineDataSource(tree);
        state.ResumeTiming();
        for (long long folder = 0; folder < 1000; folder += 100)
            outline->ExpandItem(Value(folder * 100), false);
        outline->ExpandItem(Value(0LL), true);
        benchmark::DoNotOptimize(outline->NumberOfRows());
    }
}
BENCHMARK(ExpandHundredThousandNodes)->Unit(benchmark::kMillisecond);

// Asks for the row and the column at 1,000 points per iteration, without scrolling or drawing in
// between.
void HitTestThousandVisibleRows(benchmark::State& state)
{
    Headless::Harness harness;
    // A row height of 1 packs the rows densely, so the points tested below spread over many
    // different rows.
    TableSetup t(100'000, 1);
    uint64_t hits = 0;
    // The y values run 0.5, 2.5 and so on to 1998.5; the half keeps them off whole coordinates,
    // where rows could meet. The answers are summed so that the calls have a used result.
    for (auto _ : state)
        for (int i = 0; i < 1000; ++i)
            hits += uint64_t(t.table->RowAtPoint({50, i * 2.0 + 0.5}) >= 0) + uint64_t(t.table->ColumnAtPoint({150, 0}) >= 0);
    benchmark::DoNotOptimize(hits);
    // One hit here is a pair of lookups, a row and a column, so 1,000 pairs are counted per
    // iteration.
    state.counters["hits/s"] = benchmark::Counter(double(state.iterations()) * 1000, benchmark::Counter::kIsRate);
}
BENCHMARK(HitTestThousandVisibleRows);

} // namespace

// The filmstrip: a reload of 500 rows (read, row objects, selection; target under 20 ms),
// one thumbnail of a 20,000-stitch design (under 30 ms), the selection proposal over
// 10,000 rows (under 5 ms).
#include "Apps/Embroidery/AppDelegate.h"
#include "Apps/Embroidery/Documents/EmbroideryDocument.h"
#include "Apps/Embroidery/EmbroideryProgram.h"
#include "Apps/Embroidery/Filmstrip/FilmstripDocumentReader.h"
#include "Apps/Embroidery/Filmstrip/FilmstripEmbroideryImage.h"
#include "Apps/Embroidery/Filmstrip/FilmstripModel.h"
#include "Apps/Embroidery/Filmstrip/FilmstripTableView.h"
#include "EmbroideryEditing/DesignElements/DesignElementList.h"
#include "EmbroideryEditing/DesignElements/Embroidery.h"
#include "EmbroideryEditing/Filmstrip/FilmstripDesignReader.h"
#include "EmbroideryEditing/Window/DrawContext.h"
#include "EmbroideryEditing/tests/support/TestDesigns.h"
#include "Platform/AppKit/Headless/Harness.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/SerialQueue.h"

#include <benchmark/benchmark.h>

using namespace QorSoftware;
using namespace QorSoftware::Studio;
namespace AppKit = QorPlatform::AppKit;
namespace Foundation = QorPlatform::Foundation;
using Item = EmbroideryEditing::IFilmstripDesignReader::Item;

namespace {

// A zigzag of `count` stitches over a 600 x 400 area.
std::shared_ptr<Qh4::CEmbSubDesign> Zigzag(int count)
{
    std::vector<CommonTypes::PointI> points;
    points.reserve(size_t(count));
    for (int i = 0; i < count; ++i)
        points.push_back({(i * 7) % 600, (i % 2) * 400 - ((i / 600) % 5) * 3});
    return QorTest::TestDesign(points);
}

class RowsReader : public EmbroideryEditing::IFilmstripDesignReader {
public:
    explicit RowsReader(std::vector<Item> rows) : m_rows(std::move(rows)) {}
    std::vector<Item> ReadSubdesignsAndGroups(EmbroideryEditing::IDrawContext&) override { return m_rows; }

private:
    std::vector<Item> m_rows;
};

struct Strip {
    std::shared_ptr<AppKit::Window> window = Foundation::Make<AppKit::Window>(Foundation::MakeRect(0, 0, 210, 800));
    std::shared_ptr<FilmstripTableView> table = Foundation::Make<FilmstripTableView>(Foundation::MakeRect(0, 0, 210, 800));
    std::shared_ptr<FilmstripModel> model = Foundation::Make<FilmstripModel>();
    Strip()
    {
        window->ContentView()->AddSubview(table);
        table->SetViewBased(true);
        table->SetAllowsMultipleSelection(true);
        table->SetRowHeight(kFilmstripRowHeight);
        model->setParentTableView(table);
        table->SetDataSource(model);
        table->SetDelegate(model);
    }
};

void BM_FilmstripReload500Rows(benchmark::State& state)
{
    AppKit::Headless::Harness harness;
    RunStartupSteps();
    auto doc = MakeEmbroideryDocument();
    auto list = doc->getDesignsList();
    if (!list)
        return state.SkipWithError("no design list");
    for (int i = 0; i < 500; ++i) {
        auto e = std::make_shared<EmbroideryEditing::CEmbroidery>();
        e->SetSourceDesign(QorTest::TestDesign({{0, 0}, {100, 50}, {200, 0}, {300, 50}}));
        e->SetSelected(i % 7 == 0);
        list->Add(e);
    }
    Strip strip;
    strip.model->setDocument(doc);
    strip.model->setReader(MakeFilmstripDesignReader(doc));
    strip.model->reloadDataWithGroupContents(false);
    for (auto _ : state) {
        strip.model->reloadDataWithGroupContents(false);
        benchmark::DoNotOptimize(strip.model->items().size());
    }
    FilmstripEmbroideryImage::getOperationQueue().Drain();
    harness.RunUntilIdle();
    if (strip.model->items().size() != 500)
        state.SkipWithError("not 500 rows");
}
BENCHMARK(BM_FilmstripReload500Rows)->Unit(benchmark::kMillisecond);

void BM_FilmstripThumbnail20000Stitches(benchmark::State& state)
{
    EmbroideryEditing::CDesignElementList list;
    auto e = std::make_shared<EmbroideryEditing::CEmbroidery>();
    e->SetSourceDesign(Zigzag(20000));
    list.Add(e);
    EmbroideryEditing::CDrawContext context(nullptr, 1.0f);
    const auto rows = EmbroideryEditing::MakeFilmstripDesignReader(&list)->ReadSubdesignsAndGroups(context);
    if (rows.size() != 1 || !rows[0].drawing.draw)
        return state.SkipWithError("no drawing");
    for (auto _ : state)
        benchmark::DoNotOptimize(FilmstripEmbroideryImage::RenderDrawing(rows[0].drawing, kFilmstripImageTargetSize));
}
BENCHMARK(BM_FilmstripThumbnail20000Stitches)->Unit(benchmark::kMillisecond);

void BM_FilmstripProposal10000Rows(benchmark::State& state)
{
    AppKit::Headless::Harness harness;
    std::vector<Item> rows;
    for (int32_t n = 1; n <= 10000; ++n) {
        Item row;
        row.type = 1;
        row.index = n;
        rows.push_back(row);
    }
    Strip strip;
    strip.model->setReader(std::make_unique<RowsReader>(rows));
    strip.model->reloadDataWithGroupContents(false);
    Foundation::IndexSet proposal(Foundation::Range{0, 10000});
    strip.table->setMouseDownModifierFlags(uint64_t(AppKit::kShiftKeyMask));
    for (auto _ : state)
        benchmark::DoNotOptimize(strip.model->SelectionIndexesForProposedSelection(*strip.table, proposal));
}
BENCHMARK(BM_FilmstripProposal10000Rows)->Unit(benchmark::kMillisecond);

} // namespace

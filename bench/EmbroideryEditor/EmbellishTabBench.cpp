// The Embellish tab: its refresh with 1,000 embellishment lines in the design (target
// under 1 ms), and the stitch total of the selected ribbon lines over 200 ribbon
// elements (target under 2 ms).
#include "bench/EmbroideryEditor/EditorBenchSupport.h"
#include "Apps/Embroidery/ControlPanels/DecorationPanelController.h"
#include "EmbroideryEditing/DesignElements/RibbonElement.h"
#include "EmbroideryEditing/DesignElements/YarnPearlElement.h"
#include "EmbroideryEditing/EmbroideryDocument.h"
#include "Platform/AppKit/Headless/Harness.h"

#include <benchmark/benchmark.h>

using namespace QorSoftware;
using namespace QorSoftware::Studio;
namespace AppKit = QorPlatform::AppKit;
namespace Foundation = QorPlatform::Foundation;
using EmbroideryEditing::CDesignElementList;

namespace {

constexpr int kEmbellishmentLines = 1000;
constexpr int kRibbonElements = 200;

std::shared_ptr<EmbroideryEditing::CRibbonElement> RibbonAt(int i)
{
    std::shared_ptr<EmbroideryEditing::CRibbonElement> ribbon = EmbroideryEditing::CRibbonElement::CreateElement();
    const int x = (i % 20) * 60, y = (i / 20) * 60;
    ribbon->AddRibbonLine(200, 40, 40, 60, {{x, y}, {x + 200, y}, {x + 200, y + 150}}, {1, 0, 1});
    return ribbon;
}

void BM_EmbellishTabUpdateUI(benchmark::State& state)
{
    AppKit::Headless::Harness harness;
    const auto opened = QorBench::OpenSampleWithWindow(QOR_SAMPLE_DESIGN);
    if (!opened.error.empty())
        return state.SkipWithError(opened.error.c_str());
    const auto& doc = opened.document;
    auto list = doc->getCommonDocument()->GetDesignList();
    for (int i = 0; i < kEmbellishmentLines; ++i) {
        const int x = (i % 40) * 30, y = (i / 40) * 30;
        switch (i % 3) {
        case 0:
            list->Add(RibbonAt(i));
            break;
        case 1: {
            auto yarn = std::make_shared<EmbroideryEditing::CYarnElement>();
            yarn->AddLine({206, 155, 29, 30}, {{x, y}, {x + 100, y + 50}}, {1, 1});
            list->Add(yarn);
            break;
        }
        default: {
            auto pearls = std::make_shared<EmbroideryEditing::CPearlElement>();
            pearls->AddLine({53, 158, 208, 20}, {{x, y}, {x + 100, y}}, {1, 1});
            list->Add(pearls);
        }
        }
    }
    list->SetAllYarnsSelected(true);
    list->SetAllRibbonsSelected(true);
    auto tab = Foundation::Make<DecorationPanelController>();
    tab->setDocument(doc);
    tab->GetView();
    if (!tab->getEmbroideryView())
        return state.SkipWithError("no design view");
    for (auto _ : state)
        tab->updateUI();
    if (!tab->isPropertiesEnabled)
        state.SkipWithError("nothing found selected");
    state.SetItemsProcessed(state.iterations() * kEmbellishmentLines);
    doc->Close();
}
BENCHMARK(BM_EmbellishTabUpdateUI)->Unit(benchmark::kMicrosecond);

void BM_SelectedRibbonStitchTotal(benchmark::State& state)
{
    CDesignElementList list;
    for (int i = 0; i < kRibbonElements; ++i)
        list.Add(RibbonAt(i));
    list.SetAllRibbonsSelected(true);
    float total = 0;
    for (auto _ : state) {
        total = SelectedRibbonStitchTotal(list);
        benchmark::DoNotOptimize(total);
    }
    if (total <= 0)
        state.SkipWithError("no stitches counted");
    state.SetItemsProcessed(state.iterations() * kRibbonElements);
}
BENCHMARK(BM_SelectedRibbonStitchTotal)->Unit(benchmark::kMicrosecond);

} // namespace

// A program's toolbar of 30 items validated after each event (a mouse move): 20 view
// items that ask the receiver of their control's action along the responder chain and 10
// items validated by the toolkit's rules, in a window whose first responder answers them
// all; with the items' states unchanged, and with all of them changing each time.
#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/Headless/Harness.h"
#include "Platform/AppKit/Window.h"
#include "SkeinhubUI1/Pickers/Other/QorToolbarItem.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

using namespace QorPlatform;
using namespace QorPlatform::AppKit;

constexpr int kViewItems = 20, kPlainItems = 10;

// Takes every item's action and turns the items on and off by a flag of its own.
class Canvas : public View {
    QOR_OBJECT(Canvas, View)
public:
    static void Describe(ClassBuilder<Canvas>& c)
    {
        c.Action("act:", [](Canvas&, const std::shared_ptr<Object>&) {})
            .Method("validateToolbarItem:", [](Canvas& v, const Value& item) {
                if (auto asking = item.As<ToolbarItem>()) {
                    asking->SetEnabled(v.on);
                    asking->SetState(v.on ? kOnState : kOffState);
                }
                ++v.asked;
                return v.on;
            });
    }
    bool AcceptsFirstResponder() const override { return true; }
    bool on = true;
    long asked = 0;
};

class Items : public ToolbarDelegate {
public:
    std::shared_ptr<ToolbarItem> ItemForItemIdentifier(Toolbar&, const std::string& id, bool) override
    {
        if (id[0] == 'p') {
            auto item = Make<QorMenuEnabledToolbarItem>(id);
            item->SetAction(Sel("act:"));
            return item;
        }
        auto item = Make<QorToolbarItem>(id);
        auto control = Make<Button>(Foundation::MakeRect(0, 0, 32, 22));
        control->SetAction(Sel("act:"));
        item->SetView(control);
        return item;
    }
    std::vector<std::string> AllowedItemIdentifiers(Toolbar&) override { return ids; }
    std::vector<std::string> DefaultItemIdentifiers(Toolbar&) override { return ids; }
    std::vector<std::string> ids = [] {
        std::vector<std::string> out;
        for (int i = 0; i < kViewItems; ++i)
            out.push_back("v" + std::to_string(i));
        for (int i = 0; i < kPlainItems; ++i)
            out.push_back("p" + std::to_string(i));
        return out;
    }();
};

void BM_ToolbarValidatedAfterAnEvent(benchmark::State& state)
{
    Headless::Harness harness;
    auto window = Make<Window>(Foundation::MakeRect(0, 0, 1200, 600));
    auto items = std::make_shared<Items>();
    auto toolbar = Make<Toolbar>("Digitizer");
    toolbar->SetDelegate(items);
    window->SetToolbar(toolbar);
    auto canvas = Make<Canvas>();
    canvas->SetFrame(Foundation::MakeRect(0, 0, 1200, 500));
    window->ContentView()->AddSubview(canvas);
    window->MakeKeyAndOrderFront();
    window->MakeFirstResponder(canvas);
    harness.RunUntilIdle();
    double x = 10;
    for (auto _ : state) {
        // Arg 1: every item changes its state, and the toolbar is drawn again.
        if (state.range(0) != 0)
            canvas->on = !canvas->on;
        x = x > 1000 ? 10 : x + 1;
        harness.MoveMouse(window, {x, 100});
        harness.RunUntilIdle();
    }
    if (canvas->asked == 0)
        state.SkipWithError("the items were never validated");
    state.SetItemsProcessed(state.iterations() * (kViewItems + kPlainItems));
}
BENCHMARK(BM_ToolbarValidatedAfterAnEvent)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace

// The user-interface model's hot paths: observed sets, key-path observation, action
// sending along a deep chain, hit testing, redisplay and timers on the test clock.
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Headless/Harness.h"
#include "Platform/AppKit/View.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Graphics/GraphicsContext.h"

#include <benchmark/benchmark.h>

using namespace QorPlatform;
using namespace QorPlatform::AppKit;

namespace {

// Times the basic operations under a user interface: telling observers about changes, sending
// actions, finding the view at a point, redrawing and firing timers. Small classes supply the
// parts: Node has observable properties that can be chained, Link and Sink are the middle and the
// end of a responder chain, and Painted gives redisplay something to fill. The benchmarks share no
// objects of their own. Those that need a window or the test clock create a harness first.
class Node : public Object {
    QOR_OBJECT(Node, Object)
public:
    static void Describe(ClassBuilder<Node>& c)
    {
        c.Property("value", &Node::Get, &Node::Set).Property("next", &Node::Next, &Node::SetNext);
    }
    double Get() const { return m_value; }
    // The setter stores the value through SetObserved, which is how observers learn of it; writing
    // m_value directly would bypass them. The key has to match the name given in Describe.
    void Set(double v) { Foundation::SetObserved(*this, "value", m_value, v); }
    std::shared_ptr<Node> Next() const { return m_next; }
    void SetNext(std::shared_ptr<Node> n) { Foundation::SetObserved(*this, "next", m_next, std::move(n)); }

private:
    double m_value = 0;
    std::shared_ptr<Node> m_next;
};

// A plain view that defines no action, so a message looking for a handler has to pass it by.
class Link : public View {
    QOR_OBJECT(Link, View)
public:
    using View::View;
};

// Handles "act:" by counting. As the application's delegate it is found after the views of the
// chain have been asked.
class Sink : public Object {
    QOR_OBJECT(Sink, Object)
public:
    static void Describe(ClassBuilder<Sink>& c) { c.Action("act:", [](Sink& s, const std::shared_ptr<Object>&) { ++s.count; }); }
    int64_t count = 0;
};

// Fills its whole bounds with one opaque colour, so a redraw costs real pixel work but little
// else.
class Painted : public View {
public:
    using View::View;
    void DrawRect(const Rect&, Graphics::GraphicsContext& ctx) override
    {
        ctx.FillRect(Graphics::RectF{0, 0, Bounds().size.width, Bounds().size.height}, Graphics::Color{0.2, 0.4, 0.8, 1},
                     Graphics::CompositingOperation::SourceOver);
    }
};

// Three observers watch one value, so a set has three callbacks to make. The tokens are kept in a
// vector that lasts until the loop is over.
void ObservedSets(benchmark::State& state)
{
    auto node = Make<Node>();
    int64_t calls = 0;
    std::vector<Foundation::ObservationToken> tokens;
    for (int i = 0; i < 3; ++i)
        tokens.push_back(Foundation::Observe(node, "value", Foundation::kObserveNew, [&](const Foundation::ObservedChange&) { ++calls; }));
    // The values run from 0 to 999,999 and start again, so a set differs from the one before it.
    // The sole exception is the very first, which stores 0 over the initial 0.
    for (auto _ : state)
        for (int i = 0; i < 1'000'000; ++i)
            node->Set(i);
    state.SetItemsProcessed(state.iterations() * 1'000'000);
    benchmark::DoNotOptimize(calls);
}
BENCHMARK(ObservedSets)->Unit(benchmark::kMillisecond);

// Observes a value two links away while the object in the middle is exchanged, so the observation
// must move from one leaf to the other.
void KeyPathThroughChangingMiddleLink(benchmark::State& state)
{
    auto root = Make<Node>();
    auto middleA = Make<Node>(), middleB = Make<Node>();
    middleA->SetNext(Make<Node>());
    middleB->SetNext(Make<Node>());
    root->SetNext(middleA);
    int64_t calls = 0;
    auto token = Foundation::Observe(root, "next.next.value", Foundation::kObserveNew | Foundation::kObserveOld,
                                     [&](const Foundation::ObservedChange&) { ++calls; });
    int64_t n = 0;
    for (auto _ : state) {
        // The root starts at middleA and n starts at 0, so the first pass switches to middleB and
        // later passes alternate. The set on the next line therefore reaches the leaf that has
        // just become part of the path.
        root->SetNext(n % 2 ? middleA : middleB);
        root->Next()->Next()->Set(double(n));
        ++n;
    }
    state.SetItemsProcessed(n);
    benchmark::DoNotOptimize(calls);
}
BENCHMARK(KeyPathThroughChangingMiddleLink);

void ActionsThroughADeepChain(benchmark::State& state)
{
    Headless::Harness harness;
    auto window = Make<Window>(Foundation::MakeRect(0, 0, 400, 300));
    std::shared_ptr<View> parent = window->ContentView();
    // Each view becomes the parent of the next, giving 19 nested links with the focus view inside
    // the last.
    for (int i = 0; i < 19; ++i) {
        auto v = Make<Link>(Foundation::MakeRect(0, 0, 400, 300));
        parent->AddSubview(v);
        parent = v;
    }
    // Agrees to become first responder, so the search for a handler can begin at the deepest view.
    class Focus : public View {
    public:
        using View::View;
        bool AcceptsFirstResponder() const override { return true; }
    };
    auto focus = Make<Focus>(Foundation::MakeRect(0, 0, 10, 10));
    parent->AddSubview(focus);
    window->MakeKeyAndOrderFront();
    window->MakeFirstResponder(focus);
    // Held here so that the delegate lives through the loop.
    auto sink = Make<Sink>();
    Application::Shared()->SetDelegate(sink);
    auto app = Application::Shared();
    // Looked up once, which leaves the name lookup out of the measured sends.
    const Selector act = Sel("act:");
    for (auto _ : state)
        for (int i = 0; i < 1'000'000; ++i)
            app->SendAction(act, nullptr, nullptr);
    state.SetItemsProcessed(state.iterations() * 1'000'000);
}
BENCHMARK(ActionsThroughADeepChain)->Unit(benchmark::kMillisecond);

void HitTestingTenThousandViews(benchmark::State& state)
{
    auto root = Make<View>(Foundation::MakeRect(0, 0, 1000, 1000));
    // 100 rows of 100 views of 10 x 10 points.
    for (int r = 0; r < 100; ++r) {
        auto row = Make<View>(Foundation::MakeRect(0, r * 10, 1000, 10));
        for (int c = 0; c < 100; ++c)
            row->AddSubview(Make<View>(Foundation::MakeRect(c * 10, 0, 10, 10)));
        root->AddSubview(row);
    }
    int64_t n = 0;
    for (auto _ : state) {
        // The products wrap at 1000, so points stay inside the root. For n = 10 the point is (370,
        // 530), which is the view in column 37 of row 53.
        benchmark::DoNotOptimize(root->HitTest({double(n * 37 % 1000), double(n * 53 % 1000)}));
        ++n;
    }
    state.SetItemsProcessed(n);
}
BENCHMARK(HitTestingTenThousandViews);

void Redisplay(benchmark::State& state)
{
    Headless::Harness harness;
    auto window = Make<Window>(Foundation::MakeRect(0, 0, 1920, 1080));
    std::vector<std::shared_ptr<View>> views;
    for (int i = 0; i < 2000; ++i) {
        // A pitch of 38 x 27 for views of 30 x 20 leaves gaps, so no two overlap. The last ends at
        // 49 * 38 + 30 = 1892 across and 39 * 27 + 20 = 1073 down, inside the 1920 x 1080 window.
        auto v = Make<Painted>(Foundation::MakeRect((i % 50) * 38, (i / 50) * 27, 30, 20));
        window->ContentView()->AddSubview(v);
        views.push_back(v);
    }
    window->MakeKeyAndOrderFront();
    // Draws everything once, so the first partial pass does not also pay for views never drawn
    // before.
    window->Display();
    const bool full = state.range(0) == 0;
    for (auto _ : state) {
        if (full) {
            window->Display();
        } else {
            // Marks 100 different views, one in 20. The highest index is 99 * 19 = 1881, below the
            // 2,000 views.
            for (int i = 0; i < 100; ++i)
                views[size_t(i * 19)]->SetNeedsDisplay();
            window->DisplayIfNeeded();
        }
    }
    state.counters["frames/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(Redisplay)->Arg(0)->Arg(1)->ArgName("partial")->Unit(benchmark::kMillisecond);

void TimersOnTheTestClock(benchmark::State& state)
{
    Headless::Harness harness;
    int64_t fired = 0;
    for (auto _ : state) {
        // Delays run from 0.001 to 1 second in 1,000 steps, so 100 timers fall due at each.
        for (int i = 0; i < 100'000; ++i)
            Foundation::Timer::Scheduled(0.001 * (i % 1000 + 1), false, [&](Foundation::Timer&) { ++fired; });
        // Two seconds is past the longest delay, so all the timers of an iteration come due before
        // the next schedules more. The callbacks refer to fired, which outlives them for that
        // reason.
        harness.Advance(2);
    }
    state.counters["timers/s"] = benchmark::Counter(double(fired), benchmark::Counter::kIsRate);
}
BENCHMARK(TimersOnTheTestClock)->Unit(benchmark::kMillisecond);

} // namespace

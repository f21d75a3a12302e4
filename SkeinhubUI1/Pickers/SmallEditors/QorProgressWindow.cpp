/*
 * Runs a caller's block of work behind a progress sheet and closes the sheet when the block
 * returns or throws. The starting calls store the text or step count first, then show the sheet,
 * then run the work, because the window picks spinner or bar as it loads. Run occupies the calling
 * thread, so progress is drawn by explicit redraws; RunInBackground moves the block to a global
 * queue and keeps the main run loop turning. Both end by queueing processingBlockFinished on the
 * main queue, with a shared pointer that keeps the controller alive until then.
 */
#include "SkeinhubUI1/Pickers/SmallEditors/QorProgressWindow.h"

#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Indicators.h"
#include "Platform/AppKit/Layout.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/RunLoop.h"
#include "SkeinhubUI1/Core/LibraryLayouts.h"

#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>

using namespace QorPlatform;

namespace {

constexpr double kWidth = 380, kHeight = 100;
// How long one pass of the run loop waits for main work while a block runs in the
// background (seconds).
constexpr double kBackgroundPassWait = 0.01;
// What an idle pass waits for the work when the pass itself does not (a test clock).
constexpr double kTestClockWait = 0.001;

// The outlet and property names used here must match those registered in Describe. Both indicators
// are built whatever the mode; WindowDidLoad hides one of them.
void BuildProgressWindow(AppKit::LayoutContext& ctx)
{
    auto owner = ctx.Owner();
    auto window = ctx.Make<AppKit::Window>(Foundation::MakeRect(0, 0, kWidth, kHeight));
    auto content = window->ContentView();
    auto text = ctx.Make<AppKit::TextField>(Foundation::MakeRect(60, 56, kWidth - 76, 22));
    text->SetEditable(false);
    text->SetSelectable(false);
    text->SetBezeled(false);
    text->SetDrawsBackground(false);
    text->SetIdentifier("infoText");
    content->AddSubview(text);
    ctx.Bind(text, "value", owner, "infoText");

    auto spinner = ctx.Make<AppKit::ProgressIndicator>(Foundation::MakeRect(20, 52, 28, 28));
    spinner->SetStyle(AppKit::ProgressStyle::Spinning);
    spinner->SetIdentifier("ctrlProgress");
    content->AddSubview(spinner);
    ctx.Connect("ctrlProgress", spinner);

    auto bar = ctx.Make<AppKit::ProgressIndicator>(Foundation::MakeRect(20, 20, kWidth - 40, 20));
    bar->SetStyle(AppKit::ProgressStyle::Bar);
    bar->SetIndeterminate(false);
    bar->SetIdentifier("ctrlProgressBar");
    content->AddSubview(bar);
    ctx.Connect("ctrlProgressBar", bar);
    // The step count is the bar's maximum and stepIt adds 1, so with 5 steps the bar is full after
    // five calls.
    ctx.Bind(bar, "maxValue", owner, "numberOfSteps");
    ctx.Connect("window", window);
}

} // namespace

void RegisterProgressWindowLayout()
{
    // Every constructor call comes through here, but the layout is added once per process.
    static std::once_flag once;
    std::call_once(once, [] { AddQorUIFrameworkLayouts({{QorProgressWindow::kLayoutName, BuildProgressWindow}}); });
}

void QorProgressWindow::Describe(Foundation::ClassBuilder<QorProgressWindow>& c)
{
    // A write by name goes through setInfoText, so it gets the same thread hop and redraw as a
    // direct call.
    c.Property("infoText", &QorProgressWindow::infoText, [](QorProgressWindow& p, std::string v) { p.setInfoText(std::move(v)); })
        .Property("progressMode", &QorProgressWindow::progressMode)
        .Property("numberOfSteps", [](const QorProgressWindow& p) { return double(p.numberOfSteps()); })
        .Outlet("ctrlProgress", &QorProgressWindow::m_ctrlProgress)
        .Outlet("ctrlProgressBar", &QorProgressWindow::m_ctrlProgressBar);
}

QorProgressWindow::QorProgressWindow() : WindowController(kLayoutName) { RegisterProgressWindowLayout(); }

void QorProgressWindow::startProcessingBlock(const Block& block, const std::string& infoText)
{
    // Run calls shared_from_this, so the controller has to be owned by a shared pointer, which
    // Make gives; one on the stack would not do.
    Foundation::Make<QorProgressWindow>()->startProcessingBlockWithText(block, infoText);
}

void QorProgressWindow::startProcessingBlock(const Block& block, uint64_t numberOfSteps)
{
    Foundation::Make<QorProgressWindow>()->startProcessingBlockWithSteps(block, numberOfSteps);
}

void QorProgressWindow::startProcessingBlockWithText(const Block& block, const std::string& infoText)
{
    // Stored directly, not through setInfoText, so no redraw or queueing happens before the sheet
    // is up.
    Foundation::SetObserved(*this, "infoText", m_infoText, infoText);
    Run(block);
}

void QorProgressWindow::startProcessingBlockWithSteps(const Block& block, uint64_t numberOfSteps)
{
    // Must precede Run: WindowDidLoad reads the mode to pick the control, and setting it after the
    // window has loaded switches nothing.
    m_progressMode = true;
    Foundation::SetObserved(*this, "numberOfSteps", m_numberOfSteps, numberOfSteps);
    Run(block);
}

void QorProgressWindow::WindowDidLoad()
{
    // The outlets are weak pointers, so either control may be null here.
    auto spinner = ctrlProgress();
    auto bar = ctrlProgressBar();
    if (spinner)
        spinner->SetHidden(m_progressMode);
    if (bar)
        bar->SetHidden(!m_progressMode);
    if (m_progressMode && bar) {
        bar->SetDoubleValue(0);
        bar->StartAnimation();
    } else if (!m_progressMode && spinner) {
        spinner->StartAnimation();
    }
}

void QorProgressWindow::startProcessingBlockInBackground(const Block& block, const std::string& infoText)
{
    auto progress = Foundation::Make<QorProgressWindow>();
    Foundation::SetObserved(*progress, "infoText", progress->m_infoText, infoText);
    progress->RunInBackground(block);
}

void QorProgressWindow::ShowSheet()
{
    auto self = std::static_pointer_cast<QorProgressWindow>(shared_from_this());
    auto window = GetWindow();
    // Without a key window, or when this window is itself the key one, no sheet begins and the
    // work runs all the same. The handler's copy of self keeps the controller alive while the
    // sheet is up.
    if (auto key = AppKit::Application::Shared()->KeyWindow(); key && window && key != window)
        key->BeginSheet(window, [self, window](long code) { self->progressWindowDidEnd(window, code, nullptr); });
}

// Waits for the block by turning the main run loop in short passes, not by blocking, then carries
// the block's exception back to the caller.
void QorProgressWindow::RunInBackground(const Block& block)
{
    // Shared by this call and the worker's closure. It lives on the heap because the worker still
    // uses the condition variable after setting done, when this call may already have returned.
    struct Shared {
        std::mutex mutex;
        std::condition_variable finished;
        bool done = false;
        // Needs no lock of its own: the worker writes it before setting done under the mutex, and
        // the main thread reads it after seeing done.
        std::exception_ptr error;
        Block block;
        std::shared_ptr<QorProgressWindow> progress;
    };
    auto shared = std::make_shared<Shared>();
    shared->block = block;
    shared->progress = std::static_pointer_cast<QorProgressWindow>(shared_from_this());
    ShowSheet();
    Foundation::DispatchAsyncGlobal([shared] {
        try {
            AppKit::ForbidViewAccessOnThisThread noViews;
            shared->block(shared->progress);
        } catch (...) {
            // An exception cannot cross to the waiting thread by itself, so it is kept here and
            // rethrown at the end of the call.
            shared->error = std::current_exception();
        }
        {
            std::lock_guard lock(shared->mutex);
            shared->done = true;
        }
        shared->finished.notify_all();
        // Wakes a run loop waiting for main work.
        Foundation::DispatchAsyncMain([] {});
    });
    auto isDone = [&] {
        std::lock_guard lock(shared->mutex);
        return shared->done;
    };
    while (!isDone()) {
        if (Foundation::RunLoop::Main().RunOnce(Foundation::RunLoopMode::ModalPanel, kBackgroundPassWait) == 0) {
            // A test clock never waits inside the pass: the wait happens here, and the
            // clock moves on by it, so timers of the mode fall due as the work goes on.
            std::unique_lock lock(shared->mutex);
            // The predicate is checked before sleeping, so a notification sent earlier is not
            // missed. The clock moves only when the wait times out: ten such passes advance a test
            // clock by 0.01 s. With another clock the cast gives null and the loop simply goes
            // round again.
            if (!shared->finished.wait_for(lock, std::chrono::duration<double>(kTestClockWait), [&] { return shared->done; }))
                if (auto* clock = dynamic_cast<Foundation::TestClock*>(&Foundation::Clock::Current()))
                    clock->SetNow(clock->Now() + kTestClockWait);
        }
    }
    // Released here, on the main thread, with the views it holds.
    std::exception_ptr error = shared->error;
    // The worker no longer touches the block or the controller once done is set, yet its closure
    // may outlive this call. Emptying both fields keeps the last release of what they hold off the
    // worker's thread.
    shared->block = nullptr;
    auto self = std::move(shared->progress);
    // Queued before the rethrow, so the sheet also closes when the block failed.
    Foundation::DispatchAsyncMain([self] { self->processingBlockFinished(); });
    if (error)
        std::rethrow_exception(error);
}

void QorProgressWindow::Run(const Block& block)
{
    auto self = std::static_pointer_cast<QorProgressWindow>(shared_from_this());
    ShowSheet();
    // The sheet closes even when the work throws; the caller still hears of it.
    struct Finish {
        std::shared_ptr<QorProgressWindow> self;
        // A destructor runs on a normal return and on unwinding alike, which covers a throwing
        // block.
        ~Finish()
        {
            // The closure copies the pointer because this struct is gone by the time the main
            // queue runs it.
            Foundation::DispatchAsyncMain([self = self] { self->processingBlockFinished(); });
        }
    } finish{self};
    // One iteration runs on this thread: the work is done when the call returns.
    Foundation::DispatchApply(1, [&](std::size_t) { block(self); });
}

void QorProgressWindow::Redraw()
{
    if (auto window = GetWindow())
        window->Display();
}

// Off the main thread this returns before the text has changed, so infoText() read straight
// afterwards may still give the old one.
void QorProgressWindow::setInfoText(std::string text)
{
    if (!Foundation::IsMainThread()) {
        auto self = std::static_pointer_cast<QorProgressWindow>(shared_from_this());
        // The lambda is mutable so that the captured text can be moved on, not copied again.
        Foundation::DispatchAsyncMain([self, text = std::move(text)]() mutable { self->setInfoText(std::move(text)); });
        return;
    }
    Foundation::SetObserved(*this, "infoText", m_infoText, std::move(text));
    Redraw();
}

void QorProgressWindow::stepIt()
{
    if (!Foundation::IsMainThread()) {
        auto self = std::static_pointer_cast<QorProgressWindow>(shared_from_this());
        // One closure is queued per call, so steps from a worker are added one by one and not
        // merged.
        Foundation::DispatchAsyncMain([self] { self->stepIt(); });
        return;
    }
    if (auto bar = ctrlProgressBar())
        bar->IncrementBy(1);
    Redraw();
}

void QorProgressWindow::processingBlockFinished()
{
    // A window that was not loaded has no sheet to end, and asking for it here would serve
    // nothing.
    if (IsWindowLoaded())
        AppKit::EndSheetOf(GetWindow(), 0);
}

// Reached from the handler given to BeginSheet. Ending the sheet and taking its window off the
// screen are separate steps; the code and the context play no part.
void QorProgressWindow::progressWindowDidEnd(const std::shared_ptr<AppKit::Window>& window, long, void*)
{
    if (window)
        window->OrderOut();
}

/*
 * Shows a progress sheet on a parent window and lets a worker thread drive it. ProgressController
 * owns the window's bar and does the counting, while ProgressForSHV passes each call to the main
 * thread and creates and shows the sheet when first needed. The controller and the shown flag are
 * touched by work run on the main thread, so they need no lock. Destroying the progress object
 * ends the sheet.
 */
#include "SkeinhubUI1/Export/ExportEmbroidery2/ProgressController.h"

#include "Platform/AppKit/Indicators.h"
#include "Platform/AppKit/Layout.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Log.h"
#include "SkeinhubUI1/Core/LibraryLayouts.h"

#include <mutex>

using namespace QorPlatform;

namespace {

void BuildProgressWindow(AppKit::LayoutContext& ctx)
{
    auto window = ctx.Make<AppKit::Window>(Foundation::MakeRect(0, 0, 420, 96), AppKit::kTitledWindowMask);
    auto content = window->ContentView();
    auto text = ctx.Make<AppKit::TextField>(Foundation::MakeRect(20, 56, 380, 20));
    text->SetIdentifier("progressText");
    text->SetEditable(false);
    text->SetBezeled(false);
    text->SetDrawsBackground(false);
    content->AddSubview(text);
    auto bar = ctx.Make<AppKit::ProgressIndicator>(Foundation::MakeRect(20, 24, 380, 20));
    bar->SetIdentifier("progressBar");
    bar->SetIndeterminate(false);
    content->AddSubview(bar);
    ctx.Connect("window", window);
    // The connection names for the text and the bar must match the outlets named in Describe, or
    // text() and progress() return null.
    ctx.Connect("text", text);
    ctx.Connect("progress", bar);
}

} // namespace

void RegisterProgressControllerLayout()
{
    static std::once_flag once;
    std::call_once(once, [] { AddQorUIFrameworkLayouts({{kProgressControllerLayout, BuildProgressWindow}}); });
}

void ProgressController::Describe(Foundation::ClassBuilder<ProgressController>& c)
{
    c.Outlet("text", &ProgressController::m_text).Outlet("progress", &ProgressController::m_progress);
}

void ProgressController::WindowDidLoad()
{
    if (auto bar = progress()) {
        m_value = 0;
        bar->SetDoubleValue(0);
        // A minimum of -1 marks that no range or step has come yet; both increment methods test
        // for it. Until then the value 0 stands halfway between -1 and 1.
        bar->SetMinValue(-1);
        bar->SetMaxValue(1);
        bar->StartAnimation();
    }
}

void ProgressController::incrementProgressValue(int32_t n)
{
    auto bar = progress();
    if (!bar)
        return;
    // A step that comes before any range clears the mark with an empty range 0 to 0, so the next
    // range is added to 0 instead of replacing the placeholder.
    if (bar->MinValue() < 0) {
        bar->SetMinValue(0);
        bar->SetMaxValue(0);
    }
    // The bar holds its value within its range; the steps are kept here so that a
    // range announced after them still shows them.
    m_value += n;
    bar->SetDoubleValue(m_value);
}

void ProgressController::incrementProgressRange(int32_t n)
{
    auto bar = progress();
    if (!bar)
        return;
    if (bar->MinValue() < 0) {
        bar->SetMinValue(0);
        bar->SetMaxValue(n);
    } else {
        // Ranges add up: 10 and then 5 give a maximum of 15.
        bar->SetMaxValue(bar->MaxValue() + n);
    }
    // The value is set again because the bar may have held it back. After 3 steps with no range
    // the bar stands at 0 of 0; once a range of 10 arrives, it shows 3 of 10.
    bar->SetDoubleValue(m_value);
}

namespace QorSoftware::ExportEmbroideryOSX {

namespace {

class ProgressForSHV : public IProgressForSHV {
public:
    ProgressForSHV(std::shared_ptr<AppKit::Window> parent, std::stop_token stop) : m_parent(std::move(parent)), m_stop(std::move(stop)) {}
    ~ProgressForSHV() override
    {
        // An exception leaving a destructor would end the program, so a failed hand-over is caught
        // here.
        try {
            OnMain([this] { EndSheet(m_parent, m_controller, m_shown); });
        } catch (const Foundation::HandOverStopped&) {
            // The owner waits for this thread: the sheet ends when the main loop gets to it.
            Foundation::DispatchAsyncMain([parent = m_parent, controller = m_controller, shown = m_shown]() mutable {
                EndSheet(parent, controller, shown);
            });
        } catch (const std::exception& e) {
            Foundation::Log("progress sheet not ended: %s\n", e.what());
        }
    }
    void InitUI() override
    {
        OnMain([this] { Show(); });
    }
    void StepProgress(int n) override
    {
        // Show comes first because it creates the controller that the next lines use without a
        // check.
        OnMain([this, n] {
            m_stepped += n;
            Show();
            m_controller->incrementProgressValue(n);
        });
    }
    void AddProgressRange(int n) override
    {
        OnMain([this, n] {
            Show();
            m_range += n;
            m_controller->incrementProgressRange(n);
        });
    }
    void SetText(const std::string& text) override
    {
        OnMain([this, &text] {
            Show();
            if (auto field = m_controller->text())
                field->SetStringValue(text);
        });
    }

private:
    void OnMain(const std::function<void()>& work) { Foundation::DispatchSyncMain(work, m_stop); }
    // Static, with everything passed in, so the destructor's posted work can call it without the
    // object. A sheet that was never begun is not ended; the controller is released either way.
    static void EndSheet(const std::weak_ptr<AppKit::Window>& parentWindow, std::shared_ptr<ProgressController>& controller,
                         bool shown)
    {
        if (controller && shown)
            if (auto parent = parentWindow.lock())
                parent->EndSheet(controller->GetWindow(), 0);
        controller.reset();
    }
    void Show()
    {
        if (!m_controller) {
            // The controller finds its window by layout name, so the layout is registered first.
            RegisterProgressControllerLayout();
            m_controller = Foundation::Make<ProgressController>();
        }
        if (m_shown)
            return;
        // With the parent gone the controller exists but m_shown stays false, so calls continue
        // without a sheet and a later call tries again.
        auto parent = m_parent.lock();
        if (!parent)
            return;
        m_shown = true;
        parent->BeginSheet(m_controller->GetWindow(), nullptr);
    }

    std::shared_ptr<ProgressController> m_controller;
    // Weak, so that a running export does not keep a closed window alive.
    std::weak_ptr<AppKit::Window> m_parent;
    std::stop_token m_stop;
    int32_t m_stepped = 0, m_range = 0;
    bool m_shown = false;
};

} // namespace

std::unique_ptr<IProgressForSHV> MakeProgressForSHV(const std::shared_ptr<AppKit::Window>& parent, std::stop_token stop)
{
    return std::make_unique<ProgressForSHV>(parent, std::move(stop));
}

} // namespace QorSoftware::ExportEmbroideryOSX

#pragma once
// A window arranged as the suite's editors are: a row of tool buttons in a stack view
// whose least important buttons leave when the window is narrow (offered again in a
// transient popover from the "More" button), a split view of three panes whose divider
// places are remembered, and an assistant-like tab view whose delegate refuses a locked
// page. The same window runs under the headless backend and the desktop backend.
#include "Platform/AppKit/Popover.h"
#include "Platform/AppKit/SplitView.h"
#include "Platform/AppKit/StackView.h"
#include "Platform/AppKit/TabView.h"

#include <memory>
#include <string>
#include <vector>

namespace QorPlatform::AppKit {
class Button;
}

namespace QorPlatform::AppKit::Demo {

inline constexpr const char* kToolSplitAutosaveName = "ToolWindowPanes";

class ToolWindow : public Object, public StackViewDelegate, public TabViewDelegate {
    QOR_OBJECT(ToolWindow, Object)
public:
    static void Describe(ClassBuilder<ToolWindow>& c);
    // Made whole by MakeToolWindow.
    ToolWindow() = default;

    std::shared_ptr<Window> window;
    std::shared_ptr<StackView> tools;
    std::shared_ptr<Button> more;
    std::shared_ptr<SplitView> split;
    std::shared_ptr<TabView> assistant;
    std::shared_ptr<Popover> overflow;
    std::shared_ptr<ViewController> overflowContent;
    // The page the delegate refuses.
    std::string lockedPage = "advanced";
    std::vector<std::string> notices;

    // The detached tools in a column, shown below the "More" button.
    void ShowOverflow();
    void WillDetachViews(StackView&, const std::vector<std::shared_ptr<View>>& views) override;
    void DidReattachViews(StackView&, const std::vector<std::shared_ptr<View>>& views) override;
    bool ShouldSelectTabViewItem(TabView&, TabViewItem& item) override { return item.Identifier() != lockedPage; }
};

std::shared_ptr<ToolWindow> MakeToolWindow();

} // namespace QorPlatform::AppKit::Demo

/*
 * Builds a 600 by 360 window and then serves as the delegate of its stack view and its tab view.
 * When the stack drops tool buttons or takes them back, the handlers add a line to notices and
 * show or hide the More button. Pressing More sends showOverflow:, which moves the dropped buttons
 * into a column inside a popover. MakeToolWindow has to run first, because the handlers use the
 * views it creates without checking them.
 */
#include "Platform/AppKit/UIDemo/ToolWindow.h"

#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/TextField.h"

#include <algorithm>

namespace QorPlatform::AppKit::Demo {

namespace {
constexpr double kToolHeight = 40, kButtonWidth = 56, kButtonHeight = 22, kMoreWidth = 60;

std::shared_ptr<View> Page(const std::string& text)
{
    auto page = Make<View>(Foundation::MakeRect(0, 0, 200, 200));
    page->AddSubview(TextField::Label(text, Foundation::MakeRect(10, 150, 160, 22)));
    return page;
}
} // namespace

void ToolWindow::Describe(ClassBuilder<ToolWindow>& c)
{
    c.Action("showOverflow:", [](ToolWindow& t, const std::shared_ptr<Object>&) { t.ShowOverflow(); });
}

std::shared_ptr<ToolWindow> MakeToolWindow()
{
    auto t = Make<ToolWindow>();
    t->window = Make<Window>(Foundation::MakeRect(100, 200, 600, 360));
    t->window->SetTitle("Tools");
    auto content = t->window->ContentView();

    // The row is 600 - 60 - 8 = 532 wide, which leaves room for More. Eight buttons of 56, seven
    // gaps of 6 and the left inset of 8 need 498, so at the opening size nothing has to leave.
    t->tools = Make<StackView>(Foundation::MakeRect(0, 360 - kToolHeight, 600 - kMoreWidth - 8, kToolHeight));
    t->tools->SetAutoresizingMask(kViewWidthSizable | kViewMinYMargin);
    t->tools->SetSpacing(6);
    t->tools->SetEdgeInsets({0, 8, 0, 0});
    t->tools->SetDelegate(t);
    const std::vector<std::pair<const char*, float>> buttons = {
        {"Open", kStackViewVisibilityPriorityMustHold}, {"Save", kStackViewVisibilityPriorityMustHold}, {"Cut", 600}, {"Copy", 600},
        {"Paste", 600}, {"Zoom", 400}, {"Grid", 300}, {"Hoop", 200}};
    for (const auto& [title, priority] : buttons) {
        auto b = Make<Button>(Foundation::MakeRect(0, 0, kButtonWidth, kButtonHeight));
        b->SetTitle(title);
        b->SetIdentifier(title);
        t->tools->AddView(b);
        t->tools->SetVisibilityPriority(priority, b);
    }
    content->AddSubview(t->tools);

    // The 9 centres a button 22 high in the 40 high row. The mask keeps the right and top
    // distances fixed, so the button follows the window's corner.
    t->more = Make<Button>(Foundation::MakeRect(600 - kMoreWidth - 4, 360 - kToolHeight + 9, kMoreWidth, kButtonHeight));
    t->more->SetTitle("More");
    t->more->SetIdentifier("More");
    t->more->SetAutoresizingMask(kViewMinXMargin | kViewMinYMargin);
    t->more->SetTarget(t);
    t->more->SetAction(Sel("showOverflow:"));
    t->more->SetHidden(true);
    content->AddSubview(t->more);

    t->split = Make<SplitView>(Foundation::MakeRect(0, 0, 600, 360 - kToolHeight));
    t->split->SetVertical(true);
    t->split->SetAutoresizingMask(kViewWidthSizable | kViewHeightSizable);
    t->assistant = Make<TabView>(Foundation::MakeRect(0, 0, 240, 320));
    for (const char* id : {"general", "advanced", "finish"}) {
        auto item = Make<TabViewItem>(id);
        // Upper-cases the first letter and appends the rest, so "general" is labelled "General".
        item->SetLabel(std::string(1, char(std::toupper(id[0]))) + (id + 1));
        item->SetView(Page(std::string("The ") + id + " page"));
        t->assistant->AddTabViewItem(item);
    }
    t->assistant->SetDelegate(t);
    t->split->AddArrangedSubview(t->assistant);
    t->split->AddArrangedSubview(Make<View>(Foundation::MakeRect(0, 0, 160, 320)));
    t->split->AddArrangedSubview(Make<View>(Foundation::MakeRect(0, 0, 142, 320)));
    // The first pane holds its width more firmly than the others, so a resize is taken up by them
    // first.
    t->split->SetHoldingPriorityForSubviewAtIndex(kSplitViewHoldingPriorityHigh, 0);
    t->split->SetAutosaveName(kToolSplitAutosaveName);
    content->AddSubview(t->split);

    t->overflowContent = Make<ViewController>();
    t->overflowContent->SetView(Make<View>(Foundation::MakeRect(0, 0, kButtonWidth + 16, kButtonHeight + 16)));
    t->overflow = Make<Popover>();
    t->overflow->SetBehavior(PopoverBehavior::Transient);
    t->overflow->SetContentViewController(t->overflowContent);
    return t;
}

void ToolWindow::ShowOverflow()
{
    // A local copy, so moving the buttons below cannot disturb the list being walked.
    const auto detached = tools->DetachedViews();
    if (detached.empty())
        return;
    // One column, the most important first as the stack would bring them back.
    auto column = overflowContent->GetView();
    // Three buttons give 8 + 3 * 28 + 2 = 94. Their y values are then 64, 36 and 8, which leaves a
    // margin of 8 at both ends.
    const double height = 8 + double(detached.size()) * (kButtonHeight + 6) + 2;
    column->SetFrameSize({kButtonWidth + 16, height});
    double y = height - 8 - kButtonHeight;
    for (auto it = detached.begin(); it != detached.end(); ++it, y -= kButtonHeight + 6) {
        (*it)->SetFrame(Foundation::MakeRect(8, y, kButtonWidth, kButtonHeight));
        column->AddSubview(*it);
    }
    overflow->SetContentSize(column->Frame().size);
    overflow->ShowRelativeToRect({}, more, RectEdge::MinY);
}

void ToolWindow::WillDetachViews(StackView&, const std::vector<std::shared_ptr<View>>& views)
{
    std::string names;
    for (const auto& v : views)
        names += (names.empty() ? "" : ",") + v->Identifier();
    notices.push_back("detach " + names);
    more->SetHidden(false);
}

void ToolWindow::DidReattachViews(StackView& stack, const std::vector<std::shared_ptr<View>>& views)
{
    std::string names;
    for (const auto& v : views)
        names += (names.empty() ? "" : ",") + v->Identifier();
    notices.push_back("reattach " + names);
    // A reattach may bring back only some of the buttons, so More stays visible until the stack's
    // own list is empty.
    more->SetHidden(stack.DetachedViews().empty());
}

} // namespace QorPlatform::AppKit::Demo

/*
 * Runs an assistant as one tab view whose items carry the page keys as identifiers, so a selected
 * tab leads back to its page by key. WindowDidLoad builds the tabs from the pages added earlier,
 * and from then on the tab view's delegate calls drive the page life cycle: the old page may
 * refuse, is deactivated, and the new one is initialised on first showing and activated. The
 * buttons first ask the page to give up the first responder, then ask its veto, then move the tab
 * selection or close. Two observed flags carry the position to Go Back and Continue.
 */
#include "SkeinhubUI1/Assistants/Window/QorTabAssistantWindow.h"

#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/Layout.h"
#include "Platform/AppKit/View.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/ValueTransformer.h"
#include "SkeinhubUI1/Core/LibraryLayouts.h"

#include <algorithm>
#include <mutex>

using namespace QorPlatform;

namespace {

// The layout as it loads; set-up sizes the window for the largest page.
constexpr double kWidth = 680, kHeight = 480, kMargin = 20, kButtonGap = 10;
using QorAssistantCommon::kBarButtonHeight;
using QorAssistantCommon::kBarButtonWidth;
using QorAssistantCommon::kButtonBarHeight;

// The names given to Connect, Bind and BarButton must match the outlets, properties and actions
// registered in Describe, since they are joined by string.
void BuildTabAssistantWindow(AppKit::LayoutContext& ctx)
{
    auto window = ctx.Make<AppKit::Window>(Foundation::MakeRect(0, 0, kWidth, kHeight),
                                           AppKit::kTitledWindowMask | AppKit::kClosableWindowMask);
    auto content = window->ContentView();
    // Fills the space above the button bar with a margin on the other sides: the width is 680 - 2
    // * 20 = 640.
    auto tabs = ctx.Make<AppKit::TabView>(Foundation::MakeRect(kMargin, kButtonBarHeight, kWidth - 2 * kMargin,
                                                               kHeight - kButtonBarHeight - kMargin));
    tabs->SetIdentifier("tabView");
    tabs->SetAutoresizingMask(AppKit::kViewWidthSizable | AppKit::kViewHeightSizable);
    content->AddSubview(tabs);
    ctx.Connect("tabView", tabs);
    content->AddSubview(QorAssistantCommon::HelpButton(ctx, kMargin));

    // Go Back is off on the first tab, Continue on the last; Quit and Done always on.
    AppKit::BindingOptions negate;
    negate.transformerName = Foundation::kNegateBooleanTransformerName;
    const double right = kWidth - kMargin;
    // Buttons are placed from the right edge, 680 - 20 = 660: the nth from the right starts at 660
    // less n widths and n - 1 gaps.
    auto done = QorAssistantCommon::BarButton(ctx, "done", "Done", "onDonePressed:", right - kBarButtonWidth);
    auto next = QorAssistantCommon::BarButton(ctx, "next", "Continue", "onNextPressed:", right - 2 * kBarButtonWidth - kButtonGap);
    // The flag is negated because it says the end is reached: lastPageSelected true turns Continue
    // off.
    ctx.Bind(next, "enabled", ctx.Owner(), "lastPageSelected", negate);
    auto previous = QorAssistantCommon::BarButton(ctx, "previous", "Go Back", "onPrevPressed:", right - 3 * kBarButtonWidth - 2 * kButtonGap);
    ctx.Bind(previous, "enabled", ctx.Owner(), "firstPageSelected", negate);
    auto quit = QorAssistantCommon::BarButton(ctx, "quit", "Quit", "onQuitPressed:", right - 4 * kBarButtonWidth - 3 * kButtonGap);
    for (const auto& b : {quit, previous, next, done})
        content->AddSubview(b);
    ctx.Connect("window", window);
}

} // namespace

// Each constructor run calls this, so the layout is known by name before the window can load;
// call_once makes the repeats do nothing.
void RegisterTabAssistantWindowLayout()
{
    static std::once_flag once;
    std::call_once(once, [] { AddQorUIFrameworkLayouts({{QorTabAssistantWindow::kLayoutName, BuildTabAssistantWindow}}); });
}

void QorTabAssistantWindow::Describe(Foundation::ClassBuilder<QorTabAssistantWindow>& c)
{
    c.Property("firstPageSelected", &QorTabAssistantWindow::firstPageSelected)
        .Property("lastPageSelected", &QorTabAssistantWindow::lastPageSelected)
        .Property("activateInfo", [](const QorTabAssistantWindow& w) { return int64_t(w.activateInfo()); })
        .Property("helpIdentifier", &QorTabAssistantWindow::helpIdentifier, &QorTabAssistantWindow::setHelpIdentifier)
        .Property("assistantTitle", &QorTabAssistantWindow::assistantTitle, &QorTabAssistantWindow::setAssistantTitle)
        .Outlet("helpBtn", &QorTabAssistantWindow::m_helpBtn)
        .Outlet("tabView", &QorTabAssistantWindow::m_tabView)
        .Action("onQuitPressed:", &QorTabAssistantWindow::onQuitPressed)
        .Action("onDonePressed:", &QorTabAssistantWindow::onDonePressed)
        .Action("onPrevPressed:", &QorTabAssistantWindow::onPrevPressed)
        .Action("onNextPressed:", &QorTabAssistantWindow::onNextPressed);
}

QorTabAssistantWindow::QorTabAssistantWindow() : QorTabAssistantWindow(std::string(), false) {}

QorTabAssistantWindow::QorTabAssistantWindow(std::string title, bool resizable)
    : WindowController(kLayoutName), m_isAssistantResizable(resizable), m_assistantTitle(std::move(title))
{
    RegisterTabAssistantWindowLayout();
}

QorTabAssistantWindow::~QorTabAssistantWindow() { QorAssistantCommon::ReleasePages(m_assistantPages, m_activePage); }

void QorTabAssistantWindow::insertPageAtEnd(std::shared_ptr<QorAssistantPage> page)
{
    insertPageAtIndex(std::move(page), int64_t(m_assistantPages.size()));
}

void QorTabAssistantWindow::insertPageAtIndex(std::shared_ptr<QorAssistantPage> page, int64_t index)
{
    // With three pages, -2 becomes 0 and 7 becomes 3, which appends. Tabs are built once in
    // WindowDidLoad, so a page inserted later gets no tab.
    const auto at = std::clamp<int64_t>(index, 0, int64_t(m_assistantPages.size()));
    m_assistantPages.insert(m_assistantPages.begin() + at, QorAssistantPageInfo::pageInfoWithPage(std::move(page), false));
}

// Asks the tab view rather than m_activePage, so during ShouldSelectTabViewItem it still gives the
// page being left. Null before the tab view is connected or while no tab is selected.
std::shared_ptr<QorAssistantPage> QorTabAssistantWindow::currentPage() const
{
    auto tabs = tabView();
    auto item = tabs ? tabs->SelectedTabViewItem() : nullptr;
    if (!item)
        return nullptr;
    const int64_t index = pageIndexByKey(item->Identifier());
    return index == kNotFound ? nullptr : m_assistantPages[std::size_t(index)]->page;
}

int64_t QorTabAssistantWindow::pageIndexByKey(const std::string& key) const
{
    // Turns the helper's negative answer into kNotFound, the largest int64_t: compare with it
    // before indexing or adding one.
    const int64_t index = QorAssistantCommon::IndexOfPageWithKey(m_assistantPages, key);
    return index < 0 ? kNotFound : index;
}

// Relies on tab n showing page n. True means that the key is known, even when there is no tab view
// yet to select in.
bool QorTabAssistantWindow::activatePageByKey(const std::string& key)
{
    const int64_t index = pageIndexByKey(key);
    if (index == kNotFound)
        return false;
    if (auto tabs = tabView())
        tabs->SelectTabViewItemAtIndex(index);
    return true;
}

void QorTabAssistantWindow::setButtonSet(uint64_t set)
{
    auto page = currentPage();
    if (!page)
        return;
    const int64_t index = pageIndexByKey(page->key());
    // The set can only force the last-page state; otherwise position decides. On the middle of
    // three pages kLastStepButtonSet gives false and true: Go Back stays on, Continue goes off.
    SetSelectedFlags(index == 0, set == kLastStepButtonSet || index + 1 == int64_t(m_assistantPages.size()));
}

// The flags change through SetObserved so that the bound buttons hear of it; a plain assignment
// would leave them as they were. With a single page both are true and both buttons are off.
void QorTabAssistantWindow::SetSelectedFlags(bool first, bool last)
{
    Foundation::SetObserved(*this, "firstPageSelected", m_firstPageSelected, first);
    Foundation::SetObserved(*this, "lastPageSelected", m_lastPageSelected, last);
}

Foundation::Rect QorTabAssistantWindow::calculateFrameSize()
{
    if (m_assistantPages.empty())
        return {};
    auto window = GetWindow();
    auto tabs = tabView();
    const Foundation::Rect frame = window->Frame();
    const Foundation::Size content = tabs ? tabs->ContentRect().size : frame.size;
    Foundation::Size largest{0, 0};
    for (const auto& info : m_assistantPages) {
        if (!info->page)
            continue;
        const Foundation::Size size = info->page->GetView()->Frame().size;
        largest.width = std::max(largest.width, size.width);
        largest.height = std::max(largest.height, size.height);
    }
    // What surrounds the tab content is kept and the content replaced by the largest width and
    // height, which may come from different pages. A 680 wide frame with 620 of content and a
    // widest page of 560 gives 680 - 620 + 560 = 620.
    return {frame.origin, {frame.size.width - content.width + largest.width, frame.size.height - content.height + largest.height}};
}

void QorTabAssistantWindow::WindowDidLoad()
{
    auto window = GetWindow();
    auto tabs = tabView();
    // Measured before the page views are handed to the tabs, while they still have their own
    // sizes.
    const Foundation::Rect frame = calculateFrameSize();
    if (tabs) {
        tabs->SetDelegate(std::static_pointer_cast<QorTabAssistantWindow>(shared_from_this()));
        for (const auto& info : m_assistantPages) {
            if (!info->page)
                continue;
            // The key becomes the identifier that pageIndexByKey looks up later, so keys must
            // differ between pages.
            auto item = Foundation::Make<AppKit::TabViewItem>(info->page->key());
            item->SetView(info->page->GetView());
            item->SetLabel(info->page->title());
            tabs->AddTabViewItem(item);
        }
    }
    // The fitted size is also the minimum, so a resizable window cannot be made too small for its
    // largest page.
    window->SetMinSize(frame.size);
    window->SetFrame(frame);
    window->Display();
    const unsigned style = window->StyleMask();
    window->SetStyleMask(m_isAssistantResizable ? style | kResizableStyleBit : style & ~kResizableStyleBit);
    window->SetTitle(m_assistantTitle);
    // The tab view selects its first item without notices: its page is shown here.
    if (auto selected = tabs ? tabs->SelectedTabViewItem() : nullptr)
        DidSelectTabViewItem(*tabs, *selected);
}

// Clicking a tab asks only for the first responder; nextPagePressed and previousPagePressed are
// asked by the buttons alone.
bool QorTabAssistantWindow::ShouldSelectTabViewItem(AppKit::TabView&, AppKit::TabViewItem&)
{
    auto page = currentPage();
    return !page || QorAssistantCommon::HandFirstResponderToPage(*page);
}

void QorTabAssistantWindow::WillSelectTabViewItem(AppKit::TabView&, AppKit::TabViewItem&)
{
    QorAssistantCommon::DeactivateActivePage(m_activePage);
}

void QorTabAssistantWindow::DidSelectTabViewItem(AppKit::TabView&, AppKit::TabViewItem& item)
{
    const int64_t index = pageIndexByKey(item.Identifier());
    if (index == kNotFound)
        return;
    // A copy of the shared pointer, so the record outlives the page calls below even if the list
    // changes.
    auto info = m_assistantPages[std::size_t(index)];
    auto page = info->page;
    if (!page)
        return;
    // Set before the page is called, so a setButtonSet from its initializePage or activatePage has
    // the last word.
    SetSelectedFlags(index == 0, index + 1 == int64_t(m_assistantPages.size()));
    if (!info->hasBeenInitialized) {
        page->initializePage(shared_from_this());
        info->hasBeenInitialized = true;
    }
    // A page selected again without leaving it first (by code) is left first.
    QorAssistantCommon::DeactivateActivePage(m_activePage);
    // Recorded before the call, so if activatePage itself selects another tab, this page is the
    // one deactivated.
    m_activePage = page;
    page->activatePage();
    if (auto help = helpBtn())
        help->SetIdentifier(QorAssistantCommon::HelpIdentifierForPage(*page, m_helpIdentifier));
}

void QorTabAssistantWindow::closeWithCode(long code) { QorAssistantCommon::CloseAssistant(*this, code); }

// Quit needs no consent from the page beyond ending its editing, and without a page it closes at
// once.
void QorTabAssistantWindow::onQuitPressed(const std::shared_ptr<Foundation::Object>&)
{
    if (auto page = currentPage(); page && !QorAssistantCommon::HandFirstResponderToPage(*page))
        return;
    closeWithCode(kCodeQuit);
}

// Closes only when a page is selected and its finishAssistantPressed agrees; a refusal leaves the
// assistant open.
void QorTabAssistantWindow::onDonePressed(const std::shared_ptr<Foundation::Object>&)
{
    auto page = currentPage();
    if (page && !QorAssistantCommon::HandFirstResponderToPage(*page))
        return;
    if (page && page->finishAssistantPressed())
        closeWithCode(kCodeFinished);
}

void QorTabAssistantWindow::onPrevPressed(const std::shared_ptr<Foundation::Object>&)
{
    auto page = currentPage();
    if (page && !QorAssistantCommon::HandFirstResponderToPage(*page))
        return;
    if (auto tabs = tabView(); page && tabs && page->previousPagePressed())
        tabs->SelectPreviousTabViewItem();
}

// A page may select another tab itself in nextPagePressed and answer false, which keeps the
// selection from moving a second time.
void QorTabAssistantWindow::onNextPressed(const std::shared_ptr<Foundation::Object>&)
{
    auto page = currentPage();
    if (page && !QorAssistantCommon::HandFirstResponderToPage(*page))
        return;
    if (auto tabs = tabView(); page && tabs && page->nextPagePressed())
        tabs->SelectNextTabViewItem();
}

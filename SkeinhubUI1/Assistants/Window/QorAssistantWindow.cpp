#include "SkeinhubUI1/Assistants/Window/QorAssistantWindow.h"

#include "Localization/ProgramStrings.h"
#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/Indicators.h"
#include "Platform/AppKit/Layout.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/StringFormat.h"
#include "Platform/Foundation/ValueTransformer.h"
#include "SkeinhubUI1/Core/LibraryLayouts.h"

#include <algorithm>
#include <mutex>

using namespace QorPlatform;
using QorSoftware::Localization::ProgramLocalizedString;

namespace {

// The layout as it loads; the window then grows to the largest page plus the borders
// these leave around the holders.
constexpr double kWidth = 640, kHeight = 460;
constexpr double kMargin = 20, kTitleHeight = 22, kTitleGap = 8, kButtonGap = 10;
using QorAssistantCommon::kBarButtonHeight;
using QorAssistantCommon::kBarButtonWidth;
using QorAssistantCommon::kButtonBarHeight;
// The small holder leaves this much more room on each side.
constexpr double kSmallInset = 100;

std::shared_ptr<AppKit::Box> Holder(AppKit::LayoutContext& ctx, const char* outlet, double inset)
{
    auto box = ctx.Make<AppKit::Box>(Foundation::MakeRect(kMargin + inset, kButtonBarHeight, kWidth - 2 * (kMargin + inset),
                                                          kHeight - kButtonBarHeight - kMargin - kTitleHeight - kTitleGap));
    box->SetIdentifier(outlet);
    box->SetBorder(false);
    box->SetTitlePosition(AppKit::TitlePosition::NoTitle);
    box->SetAutoresizingMask(AppKit::kViewWidthSizable | AppKit::kViewHeightSizable);
    ctx.Connect(outlet, box);
    return box;
}

std::shared_ptr<AppKit::TextField> StepTitle(AppKit::LayoutContext& ctx, const char* outlet, double inset)
{
    auto title = ctx.Make<AppKit::TextField>(Foundation::MakeRect(kMargin + inset, kHeight - kMargin - kTitleHeight,
                                                                   kWidth - 2 * (kMargin + inset), kTitleHeight));
    title->SetEditable(false);
    title->SetSelectable(false);
    title->SetBezeled(false);
    title->SetDrawsBackground(false);
    title->SetIdentifier(outlet);
    title->SetAutoresizingMask(AppKit::kViewWidthSizable | AppKit::kViewMinYMargin);
    ctx.Connect(outlet, title);
    return title;
}

void BuildAssistantWindow(AppKit::LayoutContext& ctx)
{
    auto window = ctx.Make<AppKit::Window>(Foundation::MakeRect(0, 0, kWidth, kHeight),
                                           AppKit::kTitledWindowMask | AppKit::kClosableWindowMask);
    auto content = window->ContentView();
    content->SetAutoresizesSubviews(true);
    content->AddSubview(StepTitle(ctx, "stepTitleLarge", 0));
    content->AddSubview(Holder(ctx, "innerHolderLarge", 0));
    content->AddSubview(StepTitle(ctx, "stepTitleSmall", kSmallInset));
    content->AddSubview(Holder(ctx, "innerHolderSmall", kSmallInset));

    content->AddSubview(QorAssistantCommon::HelpButton(ctx, kMargin));

    auto save = QorAssistantCommon::BarButton(ctx, "savePicture", "Save Picture...", "savePicture:", kMargin + kBarButtonHeight + kButtonGap);
    save->SetFrameSize({130, kBarButtonHeight});
    save->SetAutoresizingMask(AppKit::kViewMaxXMargin | AppKit::kViewMaxYMargin);
    AppKit::BindingOptions negate;
    negate.transformerName = Foundation::kNegateBooleanTransformerName;
    ctx.Bind(save, "hidden", ctx.Owner(), "savePictureButtonIsVisible", negate);
    content->AddSubview(save);

    const double right = kWidth - kMargin;
    content->AddSubview(QorAssistantCommon::BarButton(ctx, "button3", "Continue", "onNextPressed:", right - kBarButtonWidth));
    content->AddSubview(QorAssistantCommon::BarButton(ctx, "button2", "Go Back", nullptr, right - 2 * kBarButtonWidth - kButtonGap));
    content->AddSubview(
        QorAssistantCommon::BarButton(ctx, "button1", "Quit", "onQuitPressed:", right - 3 * kBarButtonWidth - 2 * kButtonGap));
    ctx.Connect("window", window);
}

Foundation::Size Border(Foundation::Size window, Foundation::Size holder)
{
    return {window.width - holder.width, window.height - holder.height};
}

} // namespace

void RegisterAssistantWindowLayout()
{
    static std::once_flag once;
    std::call_once(once, [] { AddQorUIFrameworkLayouts({{QorAssistantWindow::kLayoutName, BuildAssistantWindow}}); });
}

void QorAssistantWindow::Describe(Foundation::ClassBuilder<QorAssistantWindow>& c)
{
    c.Property("savePictureButtonIsVisible", &QorAssistantWindow::savePictureButtonIsVisible,
               &QorAssistantWindow::setSavePictureButtonIsVisible)
        .Property("activateInfo", [](const QorAssistantWindow& w) { return int64_t(w.activateInfo()); })
        .Property("helpIdentifier", &QorAssistantWindow::helpIdentifier, &QorAssistantWindow::setHelpIdentifier)
        .Property("currentPageIndex", &QorAssistantWindow::currentPageIndex)
        .Outlet("button1", &QorAssistantWindow::m_button1)
        .Outlet("button2", &QorAssistantWindow::m_button2)
        .Outlet("button3", &QorAssistantWindow::m_button3)
        .Outlet("stepTitleLarge", &QorAssistantWindow::m_stepTitleLarge)
        .Outlet("stepTitleSmall", &QorAssistantWindow::m_stepTitleSmall)
        .Outlet("innerHolderLarge", &QorAssistantWindow::m_innerHolderLarge)
        .Outlet("innerHolderSmall", &QorAssistantWindow::m_innerHolderSmall)
        .Outlet("helpBtn", &QorAssistantWindow::m_helpBtn)
        .Action("onQuitPressed:", &QorAssistantWindow::onQuitPressed)
        .Action("onPrevPressed:", &QorAssistantWindow::onPrevPressed)
        .Action("onNextPressed:", &QorAssistantWindow::onNextPressed)
        .Action("savePicture:", &QorAssistantWindow::savePicture);
}

QorAssistantWindow::QorAssistantWindow() : QorAssistantWindow(std::string(), true) {}

QorAssistantWindow::QorAssistantWindow(std::string title, bool resizable)
    : WindowController(kLayoutName), m_assistantTitle(std::move(title)), m_isAssistantResizable(resizable)
{
    RegisterAssistantWindowLayout();
}

QorAssistantWindow::~QorAssistantWindow()
{
    QorAssistantCommon::DeactivateActivePage(m_activePage);
    for (const auto& holder : {innerHolderLarge(), innerHolderSmall()})
        if (holder)
            holder->SetContentView(Foundation::Make<AppKit::View>());
    QorAssistantCommon::ReleasePages(m_assistantPages, m_activePage);
}

void QorAssistantWindow::insertPageAtEnd(std::shared_ptr<QorAssistantPage> page, bool small)
{
    insertPageAtIndex(std::move(page), int64_t(m_assistantPages.size()), small);
}

void QorAssistantWindow::insertPageAtIndex(std::shared_ptr<QorAssistantPage> page, int64_t index, bool small)
{
    const auto at = std::clamp<int64_t>(index, 0, int64_t(m_assistantPages.size()));
    m_assistantPages.insert(m_assistantPages.begin() + at, QorAssistantPageInfo::pageInfoWithPage(std::move(page), small));
}

std::shared_ptr<QorAssistantPage> QorAssistantWindow::currentPage() const
{
    if (m_currentPageIndex < 0 || m_currentPageIndex >= int64_t(m_assistantPages.size()))
        return nullptr;
    return m_assistantPages[std::size_t(m_currentPageIndex)]->page;
}

bool QorAssistantWindow::isLastPage() const
{
    if (m_currentPageIndex + 1 == int64_t(m_assistantPages.size()))
        return true;
    auto page = currentPage();
    return page && page->isLastPage();
}

void QorAssistantWindow::WindowDidLoad()
{
    recalculateFrameSize();
    auto window = GetWindow();
    const unsigned style = window->StyleMask();
    window->SetStyleMask(m_isAssistantResizable ? style | kResizableStyleBit : style & ~kResizableStyleBit);
    activatePage(0);
    window->SetTitle(m_assistantTitle);
}

void QorAssistantWindow::recalculateFrameSize()
{
    if (m_assistantPages.empty())
        return;
    auto window = GetWindow();
    auto large = innerHolderLarge(), small = innerHolderSmall();
    if (!window || !large || !small)
        return;
    const Foundation::Rect frame = window->Frame();
    const Foundation::Size largeBorder = Border(frame.size, large->Frame().size);
    const Foundation::Size smallBorder = Border(frame.size, small->Frame().size);
    Foundation::Size size{0, 0};
    for (const auto& info : m_assistantPages) {
        if (!info->page)
            continue;
        const Foundation::Size page = info->page->GetView()->Frame().size;
        const Foundation::Size border = info->smallContent ? smallBorder : largeBorder;
        size.width = std::max(size.width, page.width + border.width);
        size.height = std::max(size.height, page.height + border.height);
    }
    window->SetMinSize(size);
    window->SetFrame(Foundation::Rect{frame.origin, size});
    window->Display();
}

void QorAssistantWindow::ShowInHolder(const std::shared_ptr<QorAssistantPage>& page, bool small)
{
    auto window = GetWindow();
    auto shown = small ? innerHolderSmall() : innerHolderLarge();
    auto other = small ? innerHolderLarge() : innerHolderSmall();
    auto shownTitle = small ? stepTitleSmall() : stepTitleLarge();
    auto otherTitle = small ? stepTitleLarge() : stepTitleSmall();
    // Ends the editing of the old page's fields.
    window->MakeFirstResponder(window);
    if (shown) {
        shown->SetContentView(page->GetView());
        shown->SetHidden(false);
    }
    if (shownTitle)
        shownTitle->SetHidden(false);
    if (other) {
        other->SetContentView(Foundation::Make<AppKit::View>());
        other->SetHidden(true);
    }
    if (otherTitle)
        otherTitle->SetHidden(true);
}

void QorAssistantWindow::activatePage(int64_t index)
{
    if (index < 0 || index >= int64_t(m_assistantPages.size()))
        return;
    m_activateInfo = kShownAgain;
    if (m_currentPageIndex < index)
        m_activateInfo = kReachedGoingForward;
    else if (m_currentPageIndex > index)
        m_activateInfo = kReachedGoingBack;
    auto info = m_assistantPages[std::size_t(index)];
    auto page = info->page;
    if (!page)
        return;
    m_currentPageIndex = index;
    const std::string pageTitle = page->title();
    const std::string stepTitle =
        m_titleFormat ? Foundation::LocalizedStringWithFormat(*m_titleFormat, {Foundation::Value(m_assistantTitle), Foundation::Value(pageTitle)})
                      : pageTitle;
    for (const auto& field : {stepTitleLarge(), stepTitleSmall()})
        if (field)
            field->SetStringValue(stepTitle);
    setButtonSet(0);
    ShowInHolder(page, info->smallContent);
    if (!info->hasBeenInitialized) {
        page->initializePage(shared_from_this());
        info->hasBeenInitialized = true;
    }
    // Only the page that was activated hears it is left, once.
    QorAssistantCommon::DeactivateActivePage(m_activePage);
    m_activePage = page;
    page->activatePage();
    updateSavePictureButtonState();
    if (auto help = helpBtn())
        help->SetIdentifier(QorAssistantCommon::HelpIdentifierForPage(*page, m_helpIdentifier));
}

bool QorAssistantWindow::activatePageByKey(const std::string& key)
{
    const int64_t index = QorAssistantCommon::IndexOfPageWithKey(m_assistantPages, key);
    if (index < 0)
        return false;
    activatePage(index);
    return true;
}

void QorAssistantWindow::setButtonSet(uint64_t set)
{
    auto b1 = button1(), b2 = button2(), b3 = button3();
    for (const auto& b : {b1, b2, b3})
        if (b)
            b->SetEnabled(true);
    const bool done = isLastPage() || set == kLastStepButtonSet;
    const bool first = isFirstPage();
    if (b1) {
        b1->SetHidden(first);
        b1->SetTitle(ProgramLocalizedString("Quit"));
    }
    if (b2) {
        b2->SetTitle(ProgramLocalizedString(first ? "Quit" : "Go Back"));
        b2->SetTarget(shared_from_this());
        b2->SetAction(Foundation::Sel(first ? "onQuitPressed:" : "onPrevPressed:"));
    }
    if (b3)
        b3->SetTitle(ProgramLocalizedString(done ? "Done" : "Continue"));
}

void QorAssistantWindow::setButtoEnabled(uint64_t buttonId, bool enable)
{
    auto b1 = button1();
    const bool firstHidden = !b1 || b1->IsHidden();
    std::shared_ptr<AppKit::Button> chosen;
    switch (buttonId) {
    case kQuitButton: chosen = firstHidden ? button2() : b1; break;
    case kBackButton: chosen = firstHidden ? nullptr : button2(); break;
    case kContinueButton:
    case kDoneButton: chosen = button3(); break;
    default: break;
    }
    if (chosen)
        chosen->SetEnabled(enable);
}

void QorAssistantWindow::startProcessingBlock(const QorProgressWindow::Block& block, const std::string& infoText)
{
    QorProgressWindow::startProcessingBlockInBackground(block, infoText);
}

void QorAssistantWindow::onQuitPressed(const std::shared_ptr<Foundation::Object>&)
{
    if (auto page = currentPage(); page && !QorAssistantCommon::HandFirstResponderToPage(*page))
        return;
    closeWithCode(kCodeQuit);
}

void QorAssistantWindow::onPrevPressed(const std::shared_ptr<Foundation::Object>&)
{
    if (auto page = currentPage(); page && !QorAssistantCommon::HandFirstResponderToPage(*page))
        return;
    if (previousPagePressed())
        activatePreviousPage();
}

void QorAssistantWindow::onNextPressed(const std::shared_ptr<Foundation::Object>&)
{
    auto page = currentPage();
    if (page && !QorAssistantCommon::HandFirstResponderToPage(*page))
        return;
    if (isLastPage()) {
        if (page && page->finishAssistantPressed())
            closeWithCode(kCodeFinished);
        return;
    }
    if (nextPagePressed())
        activateNextPage();
}

bool QorAssistantWindow::previousPagePressed()
{
    auto page = currentPage();
    return page && page->previousPagePressed();
}

bool QorAssistantWindow::nextPagePressed()
{
    auto page = currentPage();
    return page && page->nextPagePressed();
}

void QorAssistantWindow::closeWithCode(long code)
{
    for (const auto& info : std::vector(m_assistantPages))
        if (info->page)
            info->page->closeWillBePressed();
    QorAssistantCommon::CloseAssistant(*this, code);
}

void QorAssistantWindow::setSavePictureButtonIsVisible(bool visible)
{
    Foundation::SetObserved(*this, "savePictureButtonIsVisible", m_savePictureButtonIsVisible, visible);
}

void QorAssistantWindow::updateSavePictureButtonState()
{
    auto page = currentPage();
    setSavePictureButtonIsVisible(page && page->savePictureButtonIsVisible());
}

void QorAssistantWindow::savePicture(const std::shared_ptr<Foundation::Object>& sender)
{
    if (auto page = currentPage())
        page->savePicture(sender);
}

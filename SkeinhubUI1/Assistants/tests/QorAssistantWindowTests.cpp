// The assistant window: the navigation buttons by position, the last step, the enabled
// states by button id, the page life cycle in order (each activated page deactivated
// once), help identifiers, page vetoes and jumps, the window's size from the largest
// page, the save-picture button, bad page indexes and keys, and the processing block
// running in the background while the main loop keeps going.
#include "SkeinhubUI1/Assistants/Window/QorAssistantWindow.h"

#include "SkeinhubUI1/Assistants/tests/AssistantTestPages.h"

#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/Headless/GTest/HeadlessTest.h"
#include "Platform/AppKit/Indicators.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/RunLoop.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

using namespace QorPlatform::AppKit;
using AssistantTests::Log;
using AssistantTests::RecordingPage;
using QorPlatform::Foundation::Make;
using QorPlatform::Foundation::MakeRect;
using QorPlatform::Foundation::Size;

// Wide enough for the button bar.
constexpr Size kPageSize{600, 320};

class AssistantWindow : public Headless::HeadlessTest {
protected:
    AssistantWindow()
    {
        document = Make<Window>(MakeRect(40, 40, 900, 700));
        document->MakeKeyAndOrderFront();
    }

    // Pages "P0" ... of the given sizes; `small` marks the pages shown in the small holder.
    std::shared_ptr<QorAssistantWindow> MakeAssistant(std::size_t count, std::vector<bool> small = {},
                                             std::vector<Size> sizes = {})
    {
        auto assistant = QorPlatform::Foundation::Make<QorAssistantWindow>("Wizard", true);
        assistant->setHelpIdentifier("WizardHelp");
        pages.clear();
        for (std::size_t i = 0; i < count; ++i) {
            auto page = QorPlatform::Foundation::Make<RecordingPage>(log, "P" + std::to_string(i),
                                                                     i < sizes.size() ? sizes[i] : kPageSize);
            pages.push_back(page);
            assistant->addPage(page, i < small.size() && small[i]);
        }
        return assistant;
    }
    // A sheet on the document (page 0 shows); the log cleared.
    std::shared_ptr<QorAssistantWindow> Shown(std::size_t count)
    {
        auto assistant = MakeAssistant(count);
        document->BeginSheet(assistant->GetWindow(), nullptr);
        log->clear();
        return assistant;
    }

    std::shared_ptr<Window> document;
    std::shared_ptr<Log> log = std::make_shared<Log>();
    std::vector<std::shared_ptr<RecordingPage>> pages;
};

TEST_F(AssistantWindow, ButtonSetFollowsThePositionAndTheLastStep)
{
    struct Case {
        std::size_t pages;
        int64_t position;
        uint64_t set;
        bool pageSaysLast;
        bool button1Hidden;
        const char* button2Title;
        const char* button2Action;
        const char* button3Title;
    };
    const Case cases[] = {
        {3, 0, 0, false, true, "Quit", "onQuitPressed:", "Continue"},
        {3, 1, 0, false, false, "Go Back", "onPrevPressed:", "Continue"},
        {3, 2, 0, false, false, "Go Back", "onPrevPressed:", "Done"},
        {3, 0, 1, false, true, "Quit", "onQuitPressed:", "Done"},
        {3, 1, 1, false, false, "Go Back", "onPrevPressed:", "Done"},
        {3, 1, 7, false, false, "Go Back", "onPrevPressed:", "Continue"},
        {3, 1, 0, true, false, "Go Back", "onPrevPressed:", "Done"},
        {1, 0, 0, false, true, "Quit", "onQuitPressed:", "Done"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pages << " pages, at " << c.position << ", set " << c.set);
        auto assistant = Shown(c.pages);
        pages[std::size_t(c.position)]->lastPage = c.pageSaysLast;
        assistant->activatePage(c.position);
        assistant->setButtonSet(c.set);
        EXPECT_EQ(assistant->isLastPage(), c.pageSaysLast || std::size_t(c.position) + 1 == c.pages);
        EXPECT_EQ(assistant->button1()->IsHidden(), c.button1Hidden);
        EXPECT_EQ(assistant->button1()->Title(), "Quit");
        EXPECT_EQ(assistant->button2()->Title(), c.button2Title);
        EXPECT_EQ(assistant->button2()->Action().Name(), c.button2Action);
        EXPECT_EQ(assistant->button2()->Target().get(), assistant.get());
        EXPECT_EQ(assistant->button1()->Action().Name(), "onQuitPressed:");
        EXPECT_EQ(assistant->button3()->Title(), c.button3Title);
        EXPECT_EQ(assistant->button3()->Action().Name(), "onNextPressed:");
        for (const auto& b : {assistant->button1(), assistant->button2(), assistant->button3()})
            EXPECT_TRUE(b->IsEnabled());
    }
}

TEST_F(AssistantWindow, ButtonSetOneOnAMiddlePageReadsDoneYetStillAdvances)
{
    auto assistant = Shown(3);
    assistant->activatePage(1);
    assistant->setButtonSet(1);
    ASSERT_EQ(assistant->button3()->Title(), "Done");
    harness.Click(assistant->button3());
    EXPECT_EQ(assistant->currentPageIndex(), 2);
    EXPECT_TRUE(assistant->GetWindow()->IsVisible());
    // The next page recomputes the set from its position.
    assistant->activatePage(1);
    EXPECT_EQ(assistant->button3()->Title(), "Continue");
}

TEST_F(AssistantWindow, OnePageAssistantAsksToFinishAndEndsItsSheetWithOne)
{
    auto assistant = MakeAssistant(1);
    std::vector<long> codes;
    document->BeginSheet(assistant->GetWindow(), [&](long code) { codes.push_back(code); });
    EXPECT_TRUE(assistant->button1()->IsHidden());
    EXPECT_EQ(assistant->button2()->Title(), "Quit");
    EXPECT_EQ(assistant->button3()->Title(), "Done");
    pages[0]->allowFinish = false;
    harness.Click(assistant->button3());
    EXPECT_TRUE(codes.empty());
    pages[0]->allowFinish = true;
    log->clear();
    harness.Click(assistant->button3());
    EXPECT_EQ(codes, std::vector<long>{1});
    EXPECT_EQ(*log, (Log{"P0:finishAssistantPressed", "P0:closeWillBePressed"}));
    EXPECT_EQ(document->AttachedSheet(), nullptr);
}

TEST_F(AssistantWindow, LifeCycleRunsInOrderAndDeactivatesEveryActivatedPageOnce)
{
    auto assistant = MakeAssistant(3);
    assistant->GetWindow();
    EXPECT_EQ(*log, (Log{"P0:initializePage", "P0:activatePage@2"}));
    EXPECT_EQ(pages[0]->parentAssistant().get(), static_cast<QorAssistantProtocol*>(assistant.get()));

    log->clear();
    harness.Click(assistant->button3());
    EXPECT_EQ(*log, (Log{"P0:nextPagePressed", "P1:initializePage", "P0:deactivatePage", "P1:activatePage@2"}));

    log->clear();
    harness.Click(assistant->button2());
    EXPECT_EQ(*log, (Log{"P1:previousPagePressed", "P1:deactivatePage", "P0:activatePage@1"}));
    EXPECT_TRUE(assistant->button1()->IsHidden());
    EXPECT_EQ(assistant->button2()->Title(), "Quit");

    // The same page again: left and shown, reached neither way.
    log->clear();
    assistant->activatePage(0);
    EXPECT_EQ(*log, (Log{"P0:deactivatePage", "P0:activatePage@0"}));

    // Quitting tells every page, the one never shown too; the release ends the rest.
    log->clear();
    harness.Click(assistant->button2());
    EXPECT_EQ(*log, (Log{"P0:closeWillBePressed", "P1:closeWillBePressed", "P2:closeWillBePressed"}));
    log->clear();
    assistant.reset();
    EXPECT_EQ(*log, (Log{"P0:deactivatePage", "P0:pageWillBeDeleted", "P0:uninitializePage", "P1:pageWillBeDeleted",
                         "P1:uninitializePage", "P2:pageWillBeDeleted"}));
    EXPECT_EQ(pages[0]->GetView()->Superview(), nullptr);
}

TEST_F(AssistantWindow, EnablingOneButtonChoosesItById)
{
    struct Case {
        int64_t position;
        uint64_t id;
        int disabled; // 1, 2 or 3: the button disabled; 0: none
    };
    const Case cases[] = {
        {0, 0, 2}, {0, 1, 0}, {0, 2, 3}, {0, 3, 3}, {0, 4, 0}, {0, 99, 0},
        {1, 0, 1}, {1, 1, 2}, {1, 2, 3}, {1, 3, 3}, {1, 4, 0}, {1, uint64_t(-1), 0},
    };
    auto assistant = Shown(3);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "at " << c.position << ", id " << c.id);
        assistant->activatePage(c.position);
        assistant->setButtoEnabled(c.id, false);
        const std::shared_ptr<Button> buttons[] = {assistant->button1(), assistant->button2(), assistant->button3()};
        for (int b = 1; b <= 3; ++b)
            EXPECT_EQ(buttons[b - 1]->IsEnabled(), b != c.disabled) << "button" << b;
        // Showing a page enables them all again.
        assistant->activatePage(c.position);
        for (const auto& b : buttons)
            EXPECT_TRUE(b->IsEnabled());
    }
    // A disabled forward button sends nothing.
    assistant->activatePage(0);
    assistant->setButtoEnabled(QorAssistantProtocol::kContinueButton, false);
    harness.Click(assistant->button3());
    EXPECT_EQ(assistant->currentPageIndex(), 0);
}

class HelpListener : public Responder {
    QOR_OBJECT(HelpListener, Responder)
public:
    static void Describe(ClassBuilder<HelpListener>& c)
    {
        c.Action("qorUiFrameworkActnShowHelp:", [](HelpListener& h, const std::shared_ptr<Object>& sender) {
            if (auto view = std::dynamic_pointer_cast<View>(sender))
                h.asked.push_back(view->Identifier());
        });
    }
    std::vector<std::string> asked;
};

TEST_F(AssistantWindow, HelpIdentifierIsThePagesOwnOrTheAssistantsWithTheKey)
{
    auto assistant = MakeAssistant(2);
    pages[1]->ownHelpID = "OwnPageHelp";
    auto listener = QorPlatform::Foundation::Make<HelpListener>();
    auto documentController = QorPlatform::Foundation::Make<WindowController>();
    documentController->SetWindow(document);
    documentController->SetNextResponder(listener);
    document->BeginSheet(assistant->GetWindow(), nullptr);
    EXPECT_EQ(assistant->helpBtn()->Identifier(), "WizardHelp_P0");
    harness.Click(assistant->helpBtn());
    assistant->activateNextPage();
    EXPECT_EQ(assistant->helpBtn()->Identifier(), "OwnPageHelp");
    harness.Click(assistant->helpBtn());
    EXPECT_EQ(listener->asked, (std::vector<std::string>{"WizardHelp_P0", "OwnPageHelp"}));
    EXPECT_FALSE(assistant->helpBtn()->HasExplicitTarget());
}

TEST_F(AssistantWindow, BadIndexesAndUnknownKeysChangeNothing)
{
    auto assistant = Shown(3);
    assistant->activatePage(1);
    log->clear();
    for (int64_t index : {int64_t(-1), int64_t(3), int64_t(1) << 40, INT64_MIN})
        assistant->activatePage(index);
    EXPECT_FALSE(assistant->activatePageByKey("P9"));
    EXPECT_FALSE(assistant->activatePageByKey(""));
    EXPECT_TRUE(log->empty());
    EXPECT_EQ(assistant->currentPageIndex(), 1);
    EXPECT_EQ(assistant->activateInfo(), QorAssistantProtocol::kReachedGoingForward);
    EXPECT_TRUE(assistant->activatePageByKey("P2"));
    EXPECT_EQ(assistant->currentPageIndex(), 2);
    // No page yet: there is no current page.
    auto fresh = MakeAssistant(2);
    EXPECT_EQ(fresh->currentPage(), nullptr);
    EXPECT_EQ(fresh->currentPageIndex(), -1);
}

TEST_F(AssistantWindow, VetoesKeepThePageAndAJumpLandsOnItsTarget)
{
    auto assistant = Shown(4);
    pages[0]->allowNext = false;
    harness.Click(assistant->button3());
    EXPECT_EQ(assistant->currentPageIndex(), 0);
    pages[0]->allowNext = true;
    harness.Click(assistant->button3());
    pages[1]->allowPrevious = false;
    harness.Click(assistant->button2());
    EXPECT_EQ(assistant->currentPageIndex(), 1);
    pages[1]->jumpTo = "P3";
    harness.Click(assistant->button3());
    EXPECT_EQ(assistant->currentPageIndex(), 3);
    EXPECT_EQ(assistant->activateInfo(), QorAssistantProtocol::kReachedGoingForward);
    EXPECT_EQ(pages[2]->IsViewLoaded() && pages[2]->GetView()->Superview() != nullptr, false);
}

TEST_F(AssistantWindow, APageThatSaysLastEndsTheAssistantThere)
{
    auto assistant = MakeAssistant(3);
    pages[1]->lastPage = true;
    std::vector<long> codes;
    document->BeginSheet(assistant->GetWindow(), [&](long code) { codes.push_back(code); });
    harness.Click(assistant->button3());
    EXPECT_EQ(assistant->button3()->Title(), "Done");
    harness.Click(assistant->button3());
    EXPECT_EQ(codes, std::vector<long>{1});
    EXPECT_EQ(std::count(log->begin(), log->end(), "P2:activatePage@2"), 0);
    EXPECT_EQ(std::count(log->begin(), log->end(), "P2:closeWillBePressed"), 1);
}

TEST_F(AssistantWindow, WindowGrowsToTheLargestPagePlusItsHoldersBorder)
{
    // The borders as the layout leaves them.
    auto probe = MakeAssistant(0);
    auto probeWindow = probe->GetWindow();
    const Size layout = probeWindow->Frame().size;
    const Size large = probe->innerHolderLarge()->Frame().size, small = probe->innerHolderSmall()->Frame().size;
    EXPECT_EQ(probeWindow->Frame().size, layout); // no pages: the layout's size
    ASSERT_GT(layout.width - small.width, layout.width - large.width);

    // The biggest page is never shown; the small one needs the small holder's border.
    auto assistant = MakeAssistant(3, {false, true, false}, {{300, 200}, {500, 150}, {420, 610}});
    auto window = assistant->GetWindow();
    const Size expected{std::max({300 + layout.width - large.width, 500 + layout.width - small.width, 420 + layout.width - large.width}),
                        std::max({200 + layout.height - large.height, 150 + layout.height - small.height, 610 + layout.height - large.height})};
    EXPECT_EQ(window->Frame().size, expected);
    EXPECT_EQ(window->MinSize(), expected);
    EXPECT_EQ(window->Frame().origin, probeWindow->Frame().origin);
    EXPECT_NE(window->StyleMask() & QorAssistantWindow::kResizableStyleBit, 0u);
    EXPECT_EQ(window->Title(), "Wizard");
    EXPECT_EQ(assistant->innerHolderLarge()->ContentView(), pages[0]->GetView());
    EXPECT_TRUE(assistant->innerHolderSmall()->IsHidden());
    EXPECT_TRUE(assistant->stepTitleSmall()->IsHidden());
    EXPECT_FALSE(assistant->stepTitleLarge()->IsHidden());

    // A small page swaps the holders.
    assistant->activatePage(1);
    EXPECT_EQ(assistant->innerHolderSmall()->ContentView(), pages[1]->GetView());
    EXPECT_FALSE(assistant->innerHolderSmall()->IsHidden());
    EXPECT_TRUE(assistant->innerHolderLarge()->IsHidden());
    EXPECT_NE(assistant->innerHolderLarge()->ContentView(), pages[0]->GetView());

    auto fixed = QorPlatform::Foundation::Make<QorAssistantWindow>("Fixed", false);
    fixed->addPage(QorPlatform::Foundation::Make<RecordingPage>(log, "F", kPageSize));
    EXPECT_EQ(fixed->GetWindow()->StyleMask() & QorAssistantWindow::kResizableStyleBit, 0u);
}

TEST_F(AssistantWindow, StepTitleUsesTheFormatWhenSet)
{
    auto assistant = MakeAssistant(2);
    assistant->setTitleFormat(std::string("%1$@: %2$@"));
    assistant->GetWindow();
    EXPECT_EQ(assistant->stepTitleLarge()->StringValue(), "Wizard: Title P0");
    EXPECT_EQ(assistant->stepTitleSmall()->StringValue(), "Wizard: Title P0");
    assistant->setTitleFormat(std::nullopt);
    assistant->activatePage(1);
    EXPECT_EQ(assistant->stepTitleLarge()->StringValue(), "Title P1");
}

TEST_F(AssistantWindow, SavePictureButtonFollowsTheCurrentPage)
{
    auto assistant = MakeAssistant(2);
    pages[1]->showsSavePicture = true;
    document->BeginSheet(assistant->GetWindow(), nullptr);
    std::vector<bool> seen;
    auto token = QorPlatform::Foundation::Observe(assistant, "savePictureButtonIsVisible", QorPlatform::Foundation::kObserveNew,
                                                  [&](const QorPlatform::Foundation::ObservedChange& c) { seen.push_back(c.newValue.AsBool()); });
    auto window = assistant->GetWindow();
    auto save = harness.ViewWithIdentifier(*window, "savePicture");
    EXPECT_TRUE(save->IsHidden());
    assistant->activateNextPage();
    EXPECT_FALSE(save->IsHidden());
    log->clear();
    harness.Click(save);
    EXPECT_EQ(*log, Log{"P1:savePicture"});
    assistant->activatePreviousPage();
    EXPECT_TRUE(save->IsHidden());
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
}

TEST_F(AssistantWindow, RefusingFieldKeepsThePageForEveryButton)
{
    auto assistant = Shown(3);
    assistant->activatePage(1);
    auto window = assistant->GetWindow();
    auto field = pages[1]->field;
    ASSERT_TRUE(window->MakeFirstResponder(field));
    harness.Type("x");
    pages[1]->gate->accept = false;
    log->clear();
    for (const auto& b : {assistant->button1(), assistant->button2(), assistant->button3()})
        harness.Click(b);
    EXPECT_EQ(assistant->currentPageIndex(), 1);
    EXPECT_TRUE(log->empty());
    EXPECT_TRUE(window->IsVisible());
}

class ModalTimerProbe : public Headless::HeadlessTest {};

TEST_F(ModalTimerProbe, ProcessingBlockRunsOffTheMainThreadWhileTheMainLoopRunsInTheModalPanelMode)
{
    auto document = Make<Window>(MakeRect(40, 40, 900, 700));
    document->MakeKeyAndOrderFront();
    auto assistant = Make<QorAssistantWindow>("Wizard", true);
    auto log = std::make_shared<Log>();
    assistant->addPage(Make<RecordingPage>(log, "P0", kPageSize));
    document->BeginSheet(assistant->GetWindow(), nullptr);

    // A timer of the modal-panel mode, 0.2 s ahead on the test clock, lets the block
    // finish: the main loop runs and the clock moves on while the block works.
    std::atomic<bool> released{false};
    const double start = harness.Clock().Now();
    auto timer = QorPlatform::Foundation::Timer::Scheduled(0.2, false, [&](QorPlatform::Foundation::Timer&) { released = true; },
                                                           QorPlatform::Foundation::kModalPanelModes);
    auto key = Application::Shared()->KeyWindow();
    std::atomic<bool> onMain{true};
    std::shared_ptr<Window> sheetDuring;
    int result = 0;
    assistant->startProcessingBlock(
        [&](const std::shared_ptr<QorProgressWindow>& progress) {
            onMain = QorPlatform::Foundation::IsMainThread();
            while (!released)
                std::this_thread::yield();
            progress->setInfoText("Half way");
            for (int i = 1; i <= 100; ++i)
                result += i;
        },
        "Generating...");
    EXPECT_FALSE(onMain);
    EXPECT_TRUE(released);
    EXPECT_EQ(result, 5050); // on the main thread once the call returns
    EXPECT_GE(harness.Clock().Now(), start + 0.2);
    auto sheet = key->AttachedSheet();
    ASSERT_NE(sheet, nullptr);
    auto progress = std::dynamic_pointer_cast<QorProgressWindow>(sheet->GetWindowController());
    ASSERT_NE(progress, nullptr);
    harness.RunUntilIdle();
    EXPECT_EQ(progress->infoText(), "Half way");
    EXPECT_EQ(key->AttachedSheet(), nullptr);
}

TEST_F(ModalTimerProbe, ProcessingBlockThatThrowsOrTouchesAViewReportsItOnTheMainThread)
{
    auto document = Make<Window>(MakeRect(40, 40, 900, 700));
    document->MakeKeyAndOrderFront();
    auto assistant = Make<QorAssistantWindow>("Wizard", true);
    EXPECT_THROW(assistant->startProcessingBlock([](const std::shared_ptr<QorProgressWindow>&) { throw std::runtime_error("disk full"); },
                                                 "Saving"),
                 std::runtime_error);
    harness.RunUntilIdle();
#ifndef NDEBUG
    auto view = Make<View>(MakeRect(0, 0, 10, 10));
    document->ContentView()->AddSubview(view);
    EXPECT_THROW(assistant->startProcessingBlock([&](const std::shared_ptr<QorProgressWindow>&) { view->SetNeedsDisplay(); }, "Drawing"),
                 ViewAccessError);
    harness.RunUntilIdle();
    EXPECT_EQ(document->AttachedSheet(), nullptr);
#endif
}

} // namespace

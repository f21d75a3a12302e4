// The tab assistant window: one tab per page sized for the largest, the life cycle when
// tabs are clicked (no vetoes asked, each activated page deactivated once before the
// next is activated and at release), a page whose field will not end editing keeping
// its tab, the buttons with their vetoes and enabled states, the button set by
// position, keys not found, no pages, and a tab assistant as a sheet clicked across its
// tabs with its picture checked by an independent PNG tool.
#include "SkeinhubUI1/Assistants/Window/QorTabAssistantWindow.h"

#include "SkeinhubUI1/Assistants/tests/AssistantTestDocument.h"
#include "SkeinhubUI1/Assistants/tests/AssistantTestPages.h"

#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/Headless/GTest/HeadlessTest.h"
#include "Platform/AppKit/TabView.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/tests/CommandRunner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace {

using namespace QorPlatform::AppKit;
using AssistantTests::Log;
using AssistantTests::RecordingPage;
using QorPlatform::Foundation::Make;
using QorPlatform::Foundation::MakeRect;
using QorPlatform::Foundation::Size;

// Fixture whose pages all write into one log as "key:event", so a test can check the order of
// calls across pages as well as within one. The tests drive the window through the harness with
// clicks and typing, then compare the log, the current page and the codes the sheet ended with.
class TabAssistant : public AssistantTests::DocumentTest {
protected:
    TabAssistant() : DocumentTest(MakeRect(40, 40, 1000, 760)) {}
    // Pages "T0" ... shown as a sheet on the document.
    std::shared_ptr<QorTabAssistantWindow> Shown(std::size_t count, std::vector<Size> sizes = {}, bool asSheet = true)
    {
        auto assistant = Make<QorTabAssistantWindow>("Monogram", false);
        assistant->setHelpIdentifier("MonogramHelp");
        // A second call within one test starts the indexes again from T0, so pages[i] then means
        // the newer assistant's page. The log and the codes are not cleared here and keep running
        // across both assistants.
        pages.clear();
        for (std::size_t i = 0; i < count; ++i) {
            // Sizes may be shorter than count: pages past its end fall back to 500 by 300. With
            // count 4 and one size, only T0 gets a size of its own.
            pages.push_back(Make<RecordingPage>(log, "T" + std::to_string(i), i < sizes.size() ? sizes[i] : Size{500, 300}));
            assistant->addPage(pages.back());
        }
        // All pages are added before the window is asked for and shown. The handler captures the
        // fixture and appends the end code, so an empty codes vector means that no sheet has ended
        // yet.
        if (asSheet)
            document->BeginSheet(assistant->GetWindow(), [this](long code) { codes.push_back(code); });
        return assistant;
    }
    void ClickTab(QorTabAssistantWindow& assistant, std::size_t index)
    {
        // The tab's rectangle is read afresh for each click and its centre is hit, so the
        // selection goes through the tab view's own mouse handling and not through a direct call.
        auto tabs = assistant.tabView();
        const Rect tab = tabs->TabRect(index);
        harness.ClickAt(tabs, {tab.origin.x + tab.size.width / 2, tab.origin.y + tab.size.height / 2});
    }
    // The result is null when the view found is not a Button. Callers use it without a check, so
    // the identifiers "previous", "next", "done" and "quit" must stay in step with the window.
    std::shared_ptr<Button> ButtonNamed(QorTabAssistantWindow& assistant, const std::string& id)
    {
        return std::dynamic_pointer_cast<Button>(harness.ViewWithIdentifier(*assistant.GetWindow(), id));
    }
    std::size_t CountStarting(const std::string& prefix) const
    {
        // rfind with position 0 matches only at the start of the entry. Callers include the colon
        // after the key, which keeps "T1:" from also counting a page "T10".
        return std::size_t(std::count_if(log->begin(), log->end(), [&](const std::string& e) { return e.rfind(prefix, 0) == 0; }));
    }

    // Shared with every page, so entries made while pages are being torn down still have somewhere
    // to go.
    std::shared_ptr<Log> log = std::make_shared<Log>();
    std::vector<std::shared_ptr<RecordingPage>> pages;
    std::vector<long> codes;
};

TEST_F(TabAssistant, SetUpMakesOneTabPerPageAndShowsTheFirst)
{
    auto probe = Make<QorTabAssistantWindow>();
    auto probeWindow = probe->GetWindow();
    EXPECT_EQ(probeWindow->Frame(), Rect{}); // no pages: the zero rectangle
    EXPECT_EQ(probeWindow->MinSize(), Size{});

    // The widest and the tallest page differ on purpose: 520 comes from T1 and 330 from T2. The
    // expected 520 by 330 is the size of no single page, so width and height must be maximised
    // separately.
    auto assistant = Shown(3, {{300, 200}, {520, 180}, {410, 330}});
    auto window = assistant->GetWindow();
    auto tabs = assistant->tabView();
    ASSERT_EQ(tabs->NumberOfTabViewItems(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(tabs->TabViewItemAtIndex(i)->Identifier(), "T" + std::to_string(i));
        EXPECT_EQ(tabs->TabViewItemAtIndex(i)->Label(), "Title T" + std::to_string(i));
        EXPECT_EQ(tabs->TabViewItemAtIndex(i)->GetView(), pages[i]->GetView());
    }
    // The tab view's content area holds the largest page.
    EXPECT_EQ(tabs->ContentRect().size, (Size{520, 330}));
    // The smallest size equals the frame, so the window cannot be made too small for its largest
    // page.
    EXPECT_EQ(window->MinSize(), window->Frame().size);
    EXPECT_EQ(window->StyleMask() & QorTabAssistantWindow::kResizableStyleBit, 0u);
    EXPECT_EQ(window->Title(), "Monogram");
    // Only the first page is initialised on showing; T1 and T2 wait until they are first selected.
    EXPECT_EQ(*log, (Log{"T0:initializePage", "T0:activatePage@0"}));
    // The cast turns the pointer into the protocol base before comparing, as the page knows its
    // parent only by that type.
    EXPECT_EQ(pages[0]->parentAssistant().get(), static_cast<QorAssistantProtocol*>(assistant.get()));
    EXPECT_TRUE(assistant->firstPageSelected());
    EXPECT_FALSE(assistant->lastPageSelected());
    EXPECT_EQ(assistant->helpBtn()->Identifier(), "MonogramHelp_T0");
    EXPECT_FALSE(ButtonNamed(*assistant, "previous")->IsEnabled());
    EXPECT_TRUE(ButtonNamed(*assistant, "next")->IsEnabled());

    auto resizable = Make<QorTabAssistantWindow>("R", true);
    resizable->addPage(Make<RecordingPage>(log, "R"));
    EXPECT_NE(resizable->GetWindow()->StyleMask() & QorTabAssistantWindow::kResizableStyleBit, 0u);
}

TEST_F(TabAssistant, ClickingTabsSkipsTheVetoesAndLeavesEachPageOnce)
{
    auto assistant = Shown(3);
    for (const auto& p : pages)
        p->allowNext = p->allowPrevious = false;
    log->clear();
    ClickTab(*assistant, 2);
    // The old page is left before the new one is even initialised. T1 is passed over and hears
    // nothing.
    EXPECT_EQ(*log, (Log{"T0:deactivatePage", "T2:initializePage", "T2:activatePage@0"}));
    EXPECT_EQ(assistant->currentPage(), pages[2]);
    EXPECT_TRUE(assistant->lastPageSelected());
    EXPECT_FALSE(ButtonNamed(*assistant, "next")->IsEnabled());
    EXPECT_TRUE(ButtonNamed(*assistant, "previous")->IsEnabled());

    log->clear();
    ClickTab(*assistant, 0);
    ClickTab(*assistant, 1);
    ClickTab(*assistant, 1); // the selected tab again: nothing
    // T0 was initialised when the window was shown, so coming back only activates it, while T1 is
    // seen for the first time and gets both calls.
    EXPECT_EQ(*log, (Log{"T2:deactivatePage", "T0:activatePage@0", "T0:deactivatePage", "T1:initializePage", "T1:activatePage@0"}));

    // At release the page shown is left; every page hears it is deleted.
    log->clear();
    // This must be the last owner: the log is compared straight after, so a strong reference held
    // by a page or by the sheet would delay these calls and fail the test.
    assistant.reset();
    EXPECT_EQ(*log, (Log{"T1:deactivatePage", "T0:pageWillBeDeleted", "T0:uninitializePage", "T1:pageWillBeDeleted",
                         "T1:uninitializePage", "T2:pageWillBeDeleted", "T2:uninitializePage"}));
}

// Each way of leaving the page is tried while its field holds on to the editing session: a tab,
// three buttons and a call by key.
TEST_F(TabAssistant, AFieldThatWillNotEndEditingKeepsItsTab)
{
    auto assistant = Shown(3);
    auto window = assistant->GetWindow();
    harness.Click(pages[0]->field);
    harness.Type("12");
    // Set only after typing, so the field is already being edited when the refusal starts.
    pages[0]->gate->accept = false;
    log->clear();
    ClickTab(*assistant, 1);
    harness.Click(ButtonNamed(*assistant, "next"));
    harness.Click(ButtonNamed(*assistant, "done"));
    harness.Click(ButtonNamed(*assistant, "quit"));
    EXPECT_EQ(assistant->tabView()->IndexOfSelectedTabViewItem(), 0);
    EXPECT_EQ(assistant->currentPage(), pages[0]);
    // The message is evaluated only when the check fails, so front() is never called on an empty
    // log.
    EXPECT_TRUE(log->empty()) << log->front();
    EXPECT_TRUE(codes.empty());
    // True says that the key was found, not that the page changed; compare currentPage to learn
    // that.
    EXPECT_TRUE(assistant->activatePageByKey("T2")); // asked for, and refused by the field
    EXPECT_EQ(assistant->currentPage(), pages[0]);

    pages[0]->gate->accept = true;
    ClickTab(*assistant, 1);
    // The refused attempts leave nothing queued: once the field accepts, just the one change to T1
    // is logged.
    EXPECT_EQ(*log, (Log{"T0:deactivatePage", "T1:initializePage", "T1:activatePage@0"}));
}

TEST_F(TabAssistant, ButtonsAskThePageAndCloseWithoutTellingThePages)
{
    auto assistant = Shown(3);
    pages[0]->allowNext = false;
    harness.Click(ButtonNamed(*assistant, "next"));
    EXPECT_EQ(assistant->currentPage(), pages[0]);
    pages[0]->allowNext = true;
    harness.Click(ButtonNamed(*assistant, "next"));
    EXPECT_EQ(assistant->currentPage(), pages[1]);
    pages[1]->allowPrevious = false;
    harness.Click(ButtonNamed(*assistant, "previous"));
    EXPECT_EQ(assistant->currentPage(), pages[1]);
    pages[1]->allowPrevious = true;
    harness.Click(ButtonNamed(*assistant, "previous"));
    EXPECT_EQ(assistant->currentPage(), pages[0]);

    pages[0]->allowFinish = false;
    harness.Click(ButtonNamed(*assistant, "done"));
    EXPECT_TRUE(codes.empty());
    pages[0]->allowFinish = true;
    harness.Click(ButtonNamed(*assistant, "done"));
    EXPECT_EQ(codes, std::vector<long>{1});
    // The log has not been cleared in this test, so the count covers the refused and the accepted
    // press of "done" alike.
    EXPECT_EQ(CountStarting("T0:closeWillBePressed") + CountStarting("T1:closeWillBePressed") + CountStarting("T2:closeWillBePressed"), 0u);

    auto quitting = Shown(2);
    harness.Click(ButtonNamed(*quitting, "quit"));
    // The 1 is from the first assistant's "done" and the 0 from this one's "quit".
    EXPECT_EQ(codes, (std::vector<long>{1, 0}));
    EXPECT_EQ(CountStarting("T0:closeWillBePressed"), 0u);
}

TEST_F(TabAssistant, ButtonSetFollowsThePositionAndOtherProtocolCallsDoNothing)
{
    // With set 0 the flags follow the position among three pages. Set 1 makes last true wherever
    // the page is, and leaves first to the position, so at 0 both hold. Set 5 at position 1 gives
    // neither.
    struct Case {
        std::size_t position;
        uint64_t set;
        bool first, last;
    };
    const Case cases[] = {
        {0, 0, true, false}, {1, 0, false, false}, {2, 0, false, true},
        {0, 1, true, true},  {1, 1, false, true},  {1, 5, false, false},
    };
    auto assistant = Shown(3);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "at " << c.position << ", set " << c.set);
        // The final two rows share position 1, so the second click selects nothing new and
        // setButtonSet alone has to turn last from true back to false.
        ClickTab(*assistant, c.position);
        assistant->setButtonSet(c.set);
        EXPECT_EQ(assistant->firstPageSelected(), c.first);
        EXPECT_EQ(assistant->lastPageSelected(), c.last);
    }
    // The next selection recomputes the flags from the position.
    ClickTab(*assistant, 1);
    EXPECT_FALSE(assistant->lastPageSelected());

    // Done on the middle page, where "previous" and "next" are both enabled by position; at either
    // end one of them would be disabled anyway and prove nothing.
    for (uint64_t id : {0, 1, 2, 3})
        assistant->setButtoEnabled(id, false);
    for (const char* id : {"quit", "previous", "next", "done"})
        EXPECT_TRUE(ButtonNamed(*assistant, id)->IsEnabled()) << id;
    bool ran = false;
    assistant->startProcessingBlock([&](const std::shared_ptr<QorProgressWindow>&) { ran = true; }, "Working");
    // Gives a block that had been queued for later the chance to run before the flag is checked.
    harness.RunUntilIdle();
    EXPECT_FALSE(ran);
    EXPECT_EQ(assistant->activateInfo(), 0);
}

TEST_F(TabAssistant, KeysNotFoundAndDuplicateKeys)
{
    auto assistant = Shown(3);
    EXPECT_EQ(assistant->pageIndexByKey("T2"), 2);
    EXPECT_EQ(assistant->pageIndexByKey("nope"), QorTabAssistantWindow::kNotFound);
    EXPECT_EQ(assistant->pageIndexByKey(""), QorTabAssistantWindow::kNotFound);
    log->clear();
    EXPECT_FALSE(assistant->activatePageByKey("nope"));
    // The lookup fails before the current page is touched, so it is not deactivated.
    EXPECT_TRUE(log->empty());
    EXPECT_TRUE(assistant->activatePageByKey("T2"));
    EXPECT_EQ(assistant->currentPage(), pages[2]);

    // Two pages with one key: every lookup finds the first.
    auto twins = Make<QorTabAssistantWindow>("Twins", false);
    auto first = Make<RecordingPage>(log, "Same"), second = Make<RecordingPage>(log, "Same");
    twins->addPage(first);
    twins->addPage(second);
    document->BeginSheet(twins->GetWindow(), nullptr);
    // The second tab is selected, yet currentPage gives the first page, because the page is looked
    // up by its key. Keys therefore have to be unique for a page to be reachable.
    twins->tabView()->SelectTabViewItemAtIndex(1);
    EXPECT_EQ(twins->currentPage(), first);
    EXPECT_EQ(twins->pageIndexByKey("Same"), 0);
}

TEST_F(TabAssistant, ScenarioClickedAcrossItsTabsAsASheet)
{
    auto assistant = Shown(4, {{560, 320}});
    auto sheet = assistant->GetWindow();
    ASSERT_EQ(document->AttachedSheet(), sheet);
    // Starting from T0, this path reaches all four pages and comes back to T0 and T3, so the count
    // below shows that a return visit does not initialise again.
    for (std::size_t tab : {2u, 1u, 3u, 0u, 3u}) {
        ClickTab(*assistant, tab);
        EXPECT_EQ(assistant->currentPage(), pages[tab]);
        EXPECT_EQ(assistant->helpBtn()->Identifier(), "MonogramHelp_T" + std::to_string(tab));
    }
    for (std::size_t i = 0; i < pages.size(); ++i)
        EXPECT_EQ(CountStarting("T" + std::to_string(i) + ":initializePage"), 1u);
    // Activations and deactivations alternate: one page at a time is active.
    int active = 0;
    for (const auto& e : *log) {
        // The colon matters: "deactivatePage" contains "activatePage", and without it a
        // deactivation would be counted as both.
        if (e.find(":activatePage") != std::string::npos) {
            EXPECT_EQ(++active, 1) << e;
        }
        if (e.find(":deactivatePage") != std::string::npos) {
            EXPECT_EQ(--active, 0) << e;
        }
    }

    const auto path = (std::filesystem::path(harness.ConfigFolder()) / "tab-assistant.png").string();
    ASSERT_TRUE(harness.WriteSnapshotPng(*sheet, path));
    // Where the tool is not installed only the writing of the picture is checked. Its error stream
    // is merged into the output so that a failure shows it.
    if (QorTest::HaveTool("pngcheck")) {
        const auto check = QorTest::RunCommand("pngcheck '" + path + "' 2>&1");
        EXPECT_TRUE(check.ok()) << check.output;
    }
    harness.Click(ButtonNamed(*assistant, "done"));
    EXPECT_EQ(codes, std::vector<long>{1});
    EXPECT_EQ(document->AttachedSheet(), nullptr);
}

} // namespace

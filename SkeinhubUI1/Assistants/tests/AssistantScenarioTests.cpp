// A three-page assistant as a sheet on a document window, driven through its buttons
// as a user would: Continue, a name field that will not end its editing, a page that
// vetoes once, Go Back without a second initialisation, Done answering 1 to the
// completion handler, which reads the result, and the same run ended with Quit (0). The
// sheet's picture is written and checked by an independent PNG tool.
#include "SkeinhubUI1/Assistants/Window/QorAssistantWindow.h"

#include "SkeinhubUI1/Assistants/tests/AssistantTestPages.h"

#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/Headless/GTest/HeadlessTest.h"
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

// What a caller's assistant adds: the result it reads after a finished run.
class NamingAssistant : public QorAssistantWindow {
    QOR_OBJECT(NamingAssistant, QorAssistantWindow)
public:
    NamingAssistant(std::shared_ptr<Log> log) : QorAssistantWindow("Name the design", false)
    {
        setHelpIdentifier("NamingAssistant");
        setTitleFormat(std::string("%1$@: %2$@"));
        for (const char* key : {"Welcome", "Name", "Summary"}) {
            pages.push_back(Make<RecordingPage>(log, key, QorPlatform::Foundation::Size{560, 300}));
            addPage(pages.back());
        }
    }
    std::string designName() const { return pages[1]->field->StringValue(); }
    std::vector<std::shared_ptr<RecordingPage>> pages;
};

class AssistantScenario : public Headless::HeadlessTest {
protected:
    AssistantScenario()
    {
        document = Make<Window>(MakeRect(60, 60, 900, 700));
        document->SetTitle("Design 1");
        document->MakeKeyAndOrderFront();
    }
    std::size_t Count(const std::string& entry) const { return std::size_t(std::count(log->begin(), log->end(), entry)); }
    std::size_t CountStarting(const std::string& prefix) const
    {
        return std::size_t(std::count_if(log->begin(), log->end(), [&](const std::string& e) { return e.rfind(prefix, 0) == 0; }));
    }
    void Snapshot(Window& window, const std::string& name)
    {
        const auto path = (std::filesystem::path(harness.ConfigFolder()) / name).string();
        ASSERT_TRUE(harness.WriteSnapshotPng(window, path));
        if (QorTest::HaveTool("pngcheck")) {
            const auto check = QorTest::RunCommand("pngcheck '" + path + "' 2>&1");
            EXPECT_TRUE(check.ok()) << check.output;
        }
    }

    std::shared_ptr<Window> document;
    std::shared_ptr<Log> log = std::make_shared<Log>();
};

TEST_F(AssistantScenario, FinishedRunAnswersOneAndTheCallerReadsTheResult)
{
    auto assistant = Make<NamingAssistant>(log);
    auto& pages = assistant->pages;
    std::vector<long> codes;
    std::string readName;
    document->BeginSheet(assistant->GetWindow(), [&, weak = std::weak_ptr<NamingAssistant>(assistant)](long code) {
        codes.push_back(code);
        if (auto a = weak.lock(); a && code == QorAssistantWindow::kCodeFinished)
            readName = a->designName();
    });
    auto sheet = assistant->GetWindow();
    ASSERT_EQ(document->AttachedSheet(), sheet);
    EXPECT_EQ(sheet->Title(), "Name the design");
    EXPECT_EQ(assistant->stepTitleLarge()->StringValue(), "Name the design: Title Welcome");

    harness.Click(assistant->button3()); // Continue
    ASSERT_EQ(assistant->currentPage(), pages[1]);
    EXPECT_EQ(assistant->helpBtn()->Identifier(), "NamingAssistant_Name");

    // The name field will not end its editing: nothing moves.
    harness.Click(pages[1]->field);
    harness.Type("Rose");
    pages[1]->gate->accept = false;
    const std::size_t beeps = harness.BeepCount();
    harness.Click(assistant->button3());
    EXPECT_EQ(assistant->currentPage(), pages[1]);
    EXPECT_GT(harness.BeepCount(), beeps);
    EXPECT_EQ(Count("Name:nextPagePressed"), 0u);
    Snapshot(*sheet, "assistant-name-page.png");

    // The page itself says no once.
    pages[1]->gate->accept = true;
    pages[1]->allowNext = false;
    harness.Click(assistant->button3());
    EXPECT_EQ(assistant->currentPage(), pages[1]);
    EXPECT_EQ(Count("Name:nextPagePressed"), 1u);
    pages[1]->allowNext = true;
    harness.Click(assistant->button3());
    ASSERT_EQ(assistant->currentPage(), pages[2]);
    EXPECT_EQ(assistant->button3()->Title(), "Done");

    // Back to the name: reached going back, not initialised again.
    harness.Click(assistant->button2());
    EXPECT_EQ(assistant->currentPage(), pages[1]);
    EXPECT_EQ(Count("Name:activatePage@1"), 1u);
    EXPECT_EQ(Count("Name:initializePage"), 1u);
    EXPECT_EQ(pages[1]->field->StringValue(), "Rose");

    harness.Click(assistant->button3());
    harness.Click(assistant->button3()); // Done
    EXPECT_EQ(codes, std::vector<long>{1});
    EXPECT_EQ(readName, "Rose");
    EXPECT_EQ(document->AttachedSheet(), nullptr);
    for (const char* key : {"Welcome", "Name", "Summary"})
        EXPECT_EQ(Count(std::string(key) + ":closeWillBePressed"), 1u) << key;

    // The caller releases the assistant: every page that was shown is left once.
    assistant.reset();
    for (const char* key : {"Welcome", "Name", "Summary"})
        EXPECT_EQ(CountStarting(std::string(key) + ":activatePage"), Count(std::string(key) + ":deactivatePage")) << key;
}

TEST_F(AssistantScenario, QuitAnswersZeroFromAnyPage)
{
    for (int steps : {0, 1, 2}) {
        SCOPED_TRACE(steps);
        auto assistant = Make<NamingAssistant>(log);
        std::vector<long> codes;
        document->BeginSheet(assistant->GetWindow(), [&](long code) { codes.push_back(code); });
        for (int i = 0; i < steps; ++i)
            harness.Click(assistant->button3());
        // On the first page Quit is the middle button.
        harness.Click(steps == 0 ? assistant->button2() : assistant->button1());
        EXPECT_EQ(codes, std::vector<long>{0});
        EXPECT_EQ(document->AttachedSheet(), nullptr);
    }
}

} // namespace

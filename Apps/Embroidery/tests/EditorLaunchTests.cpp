// Launching: which documents open, the welcome wizard, the first-run zoom, the
// pasteboard hand-over; the welcome scopes; the About panel; the folder operations; help.
#include "Apps/Embroidery/tests/EditorFixture.h"

#include "Fundamentals/SettingsProvider/Singleton.h"
#include "Platform/AppKit/Alert.h"
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/ApplicationMain.h"
#include "Platform/AppKit/SharedPasteboard.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/Base64.h"
#include "Platform/Foundation/Log.h"
#include "Platform/Foundation/ProgramInformation.h"
#include "Platform/Foundation/TestSessionBus.h"
#include "SharedCode/tests/TestDesigns.h"
#include "SkeinhubUI1/Core/RememberedFolders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>

using namespace QorPlatform;
using namespace QorPlatform::AppKit;
using namespace QorSoftware;
using namespace QorSoftware::Studio;
namespace fs = std::filesystem;

namespace {

// Starts the editor with different arguments, pasteboard contents and stored settings, and checks
// the documents, welcome requests, texts, folders and help pages that result. A counter stands in
// for the welcome sheet, so a test sees whether the wizard was asked for without it opening. Apart
// from the start-up order test, which runs the steps itself, the tests go through Launch; those
// that start from a saved file open one copy of the sample design in the test's folder.
// m_newDocument, the settings and the program information outlast a single step, so tests set or
// clear them before relying on them.
class EditorLaunchTest : public Studio::Testing::EditorTest {
protected:
    void SetUp() override
    {
        SetWelcomeSheetMaker([this](const std::shared_ptr<EmbroideryDocument>&) { ++welcomes; });
    }
    // Copies the sample at the first call and returns the same path afterwards. copy_file throws
    // when its target exists, which a second call would run into without the check.
    std::string Flower()
    {
        const std::string path = Temp("Flower.qh4");
        if (!fs::exists(path))
            fs::copy_file(QOR_SAMPLE_DESIGN, path);
        return path;
    }
    void PutOnFamilyTreePasteboard(const std::string& text)
    {
        auto pasteboard = SharedPasteboard::WithName(kFamilyTreePasteboardName);
        ASSERT_TRUE(pasteboard);
        ASSERT_TRUE(pasteboard->SetString(text));
    }
    int welcomes = 0;
};

} // namespace

// Each step runs with the slots of the earlier ones filled: the catalogue and the later
// steps find their folders through the editor's own provider, which clones as itself.
TEST_F(EditorLaunchTest, StartUpFillsTheSlotsInOrder)
{
    {
        // A plain default provider goes in first, so that the test can see the first step replace
        // it. The block ends the lock before the check below takes its own.
        SettingsProvider::Singleton::Lock lock;
        lock.set(SettingsProvider::DefaultSettingsProvider(true));
    }
    // True only when both the installed provider and its clone are the editor's type; a Clone that
    // fell back to a base type would fail here. With no provider the cast gives null and the
    // answer is false.
    const auto providerIsTheEditors = [] {
        SettingsProvider::Singleton::Lock lock;
        auto* provider = lock.get_no_init();
        if (!dynamic_cast<StudioSettingsProvider*>(provider))
            return false;
        std::unique_ptr<SettingsProvider::ISettingsProvider> clone(provider->Clone());
        return dynamic_cast<StudioSettingsProvider*>(clone.get()) != nullptr;
    };
    std::vector<std::string> order;
    auto real = EditorStartupSteps();
    // Notes the step's name before running it, so the note tells which provider the step found,
    // not which it left. name and step are copied because the returned function outlives this
    // call.
    const auto recording = [&](const char* name, std::function<void()> step) {
        return [&order, &providerIsTheEditors, name, step] {
            order.push_back(std::string(name) + (providerIsTheEditors() ? "" : " (no editor provider)"));
            step();
        };
    };
    StartupSteps steps;
    steps.settingsProvider = recording("provider", real.settingsProvider);
    steps.hoopCatalogue = recording("catalogue", real.hoopCatalogue);
    steps.uiFrameworkProvider = recording("framework", real.uiFrameworkProvider);
    steps.configureSettings = recording("configure", real.configureSettings);
    steps.userThreads = recording("threads", real.userThreads);
    RunStartupSteps(steps);
    EXPECT_EQ(order, (std::vector<std::string>{"provider (no editor provider)", "catalogue", "framework", "configure",
                                               "threads"}));
    EXPECT_TRUE(providerIsTheEditors());
}

TEST_F(EditorLaunchTest, LaunchTable)
{
    const std::string flowerBase64 = Foundation::Base64Encode(Services::Testing::ReadBytes(QOR_SAMPLE_DESIGN));
    struct Case {
        const char* name;
        std::vector<std::string> arguments;
        bool pasteboard;
        size_t documents;
        size_t withFile;
        int welcomes;
        bool zoomedUntitled;
    };
    // The last row's second argument has the option's text in the middle of other characters and
    // still counts, so two documents open. Both pasteboard rows end with a design in every
    // document, so no empty untitled one stands beside them, and the wizard is asked for once
    // however many open.
    const std::vector<Case> cases = {
        {"a file", {"FLOWER"}, false, 1, 1, 0, false},
        {"nothing", {}, false, 1, 0, 1, true},
        {"the pasteboard once", {"-QorEmbroideryOpenNewDocFromPasteboard"}, true, 1, 0, 1, true},
        {"the pasteboard twice", {"-QorEmbroideryOpenNewDocFromPasteboard", "x-QorEmbroideryOpenNewDocFromPasteboard-y"}, true, 2, 0, 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows share one fixture, so the application, the counter and the flag are set back;
        // otherwise the welcome of one row would be counted in the next.
        harness.RestartApplication();
        welcomes = 0;
        m_newDocument = false;
        if (c.pasteboard)
            PutOnFamilyTreePasteboard(flowerBase64);
        std::vector<std::string> arguments;
        for (const auto& a : c.arguments)
            arguments.push_back(a == "FLOWER" ? Flower() : a);
        // The domain is set first so that the key goes from the editor's own settings. With the
        // key gone the launch counts as a first run, which is what makes the untitled windows
        // zoom.
        Application::Shared()->SetDefaultsDomain(kEmbroideryDefaultsDomain);
        Application::Shared()->Defaults()->RemoveValue(kFirstTimeRunKey);
        Launch(arguments);
        const auto docs = Documents();
        ASSERT_EQ(docs.size(), c.documents);
        size_t withFile = 0;
        for (const auto& d : docs) {
            withFile += d->HasFile() ? 1 : 0;
            EXPECT_EQ(d->WindowForSheet()->IsZoomed(), !d->HasFile() && c.zoomedUntitled);
            if (c.pasteboard) {
                EXPECT_EQ(d->getDesignsList()->DesignCount(), 1u);
            }
        }
        EXPECT_EQ(withFile, c.withFile);
        EXPECT_EQ(welcomes, c.welcomes);
        // A later launch zooms nothing.
        EXPECT_FALSE(Application::Shared()->Defaults()->BoolForKey(kFirstTimeRunKey));
        for (const auto& d : docs)
            d->Close();
        harness.RunUntilIdle();
    }
}

TEST_F(EditorLaunchTest, ReopenWithNoWindowOpensNothingButTheNextUntitledOffersTheWizard)
{
    Launch({Flower()});
    Document()->Close();
    harness.RunUntilIdle();
    m_newDocument = false;
    // Reopening raises the flag but opens no document itself; the flag is used by the next
    // untitled document, which asks for the wizard.
    HandleReopen();
    harness.RunUntilIdle();
    EXPECT_TRUE(m_newDocument);
    EXPECT_TRUE(Documents().empty());
    std::string error;
    Controller()->OpenUntitledDocumentAndDisplay(true, error);
    EXPECT_EQ(welcomes, 1);
}

TEST_F(EditorLaunchTest, WelcomeScopesNestAndRestoreInReverse)
{
    Launch({Flower()});
    auto dc = Controller();
    m_newDocument = true;
    {
        auto outer = dc->disableWelcomeWizardInScope();
        {
            auto inner = dc->disableWelcomeWizardInScope();
            EXPECT_TRUE(dc->WelcomeWizardDisabled());
        }
        // The inner scope has ended, but the outer one still holds the wizard off; it comes back
        // only when the outer one ends too.
        EXPECT_TRUE(dc->WelcomeWizardDisabled());
        std::string error;
        // An untitled document opened while the wizard is off leaves the flag standing, so the one
        // opened after the scope still gets its wizard and clears it.
        dc->OpenUntitledDocumentAndDisplay(true, error);
        EXPECT_EQ(welcomes, 0);
        EXPECT_TRUE(m_newDocument);
    }
    EXPECT_FALSE(dc->WelcomeWizardDisabled());
    std::string error;
    dc->OpenUntitledDocumentAndDisplay(true, error);
    EXPECT_EQ(welcomes, 1);
    EXPECT_FALSE(m_newDocument);
}

TEST_F(EditorLaunchTest, AnUnreadableHandOverLeavesTheUntitledDocumentAndSaysWhy)
{
    struct Case {
        const char* name;
        std::string text;
        bool opens;
    };
    // The first text is valid Base64 of 50 equal bytes that hold no design. The third begins with
    // QUJD, which decodes to ABC, and then has padding before a further character. In each row an
    // untitled document is still opened, and stays without designs.
    const std::vector<Case> cases = {
        {"not a container", Foundation::Base64Encode(std::vector<uint8_t>(50, 7)), true},
        {"outside the alphabet", "!!!!****", true},
        {"bad padding", "QUJD=A==", true},
        {"empty", "", true},
    };
    // Over the pasteboard's size cap, and no pasteboard text at all: nothing opens.
    Launch({Flower()});
    const size_t before = Documents().size();
    // 100u << 20 is 104,857,600 characters, and the refusal shows as false from SetString.
    // Clearing afterwards leaves no text at all for the call that follows.
    EXPECT_FALSE(SharedPasteboard::WithName(kFamilyTreePasteboardName)->SetString(std::string(100u << 20, 'A')));
    SharedPasteboard::WithName(kFamilyTreePasteboardName)->ClearContents();
    delegate->openNewDocFromPasteboard();
    harness.RunUntilIdle();
    EXPECT_EQ(Documents().size(), before);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PutOnFamilyTreePasteboard(c.text);
        std::string message;
        harness.AnswerModal([&](ModalRequest& r) {
            if (r.alert)
                message = r.alert->InformativeText();
            return kAlertFirstButtonReturn;
        });
        const size_t before = Documents().size();
        delegate->openNewDocFromPasteboard();
        harness.RunUntilIdle();
        EXPECT_EQ(Documents().size(), before + (c.opens ? 1 : 0));
        EXPECT_FALSE(message.empty());
        EXPECT_EQ(Documents().back()->getDesignsList()->DesignCount(), 0u);
    }
}

TEST_F(EditorLaunchTest, ASecondStartWithThePasteboardOptionHasTheRunningEditorOpenTheDesign)
{
    if (!Foundation::TestSessionBus::Shared().IsRunning())
        GTEST_SKIP() << "dbus-daemon could not be started";
    Launch({Flower()});
    // This start runs and holds the editor's name.
    std::shared_ptr<void> running;
    // An empty result means this start carries on as the editor. running holds the name, so it
    // must live until the second start has been tried.
    ASSERT_FALSE(HandOverToRunningEditor({}, false, running));
    ASSERT_TRUE(running);
    // Each try runs the loop and sleeps 10 ms, so 50 tries last at least half a second and 500 at
    // least five; it stops as soon as the count is reached.
    const auto waitForDocuments = [&](size_t count, int tries) {
        // The notice comes back through the daemon: a bounded wait.
        for (int i = 0; i < tries && Documents().size() < count; ++i) {
            harness.RunUntilIdle();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    };
    const size_t before = Documents().size();
    // A second start without the option hands over and posts nothing.
    std::shared_ptr<void> plain;
    EXPECT_EQ(HandOverToRunningEditor({}, false, plain), 0);
    // This wait is meant to run out: the document it waits for must not come.
    waitForDocuments(before + 1, 50);
    EXPECT_EQ(Documents().size(), before);

    // The design travels on the pasteboard and the bus only carries the notice, so the text has to
    // be there before the second start.
    PutOnFamilyTreePasteboard(Foundation::Base64Encode(Services::Testing::ReadBytes(QOR_SAMPLE_DESIGN)));
    std::shared_ptr<void> second;
    EXPECT_EQ(HandOverToRunningEditor({}, true, second), 0);
    EXPECT_FALSE(second);
    waitForDocuments(before + 1, 500);
    ASSERT_EQ(Documents().size(), before + 1);
    EXPECT_FALSE(Documents().back()->HasFile());
    EXPECT_EQ(Documents().back()->getDesignsList()->DesignCount(), 1u);
}

TEST_F(EditorLaunchTest, AboutPanelTable)
{
    Launch({Flower()});
    Foundation::SetProgramInformation(Foundation::kProgramNameKey, "Lumarin Embroidery");
    Foundation::SetProgramInformation(Foundation::kProgramShortVersionKey, "0.1.0");
    Foundation::SetProgramInformation(Foundation::kProgramBuildKey, "7");
    struct Case {
        const char* verbose;
        bool option;
        const char* shown;
    };
    // With the option key the verbose build is shown without its quotes: build "42" of today
    // becomes build 42 of today. Without the key, or with 0 as the verbose build, the plain build
    // 7 appears.
    for (const Case c : {Case{"build \"42\" of today", true, "Version 0.1.0 (build 42 of today)"},
                         Case{"build \"42\" of today", false, "Version 0.1.0 (7)"}, Case{"", true, "Version 0.1.0 (7)"},
                         Case{"0", true, "Version 0.1.0 (7)"}}) {
        SCOPED_TRACE(c.verbose);
        Foundation::SetProgramInformation(Foundation::kProgramVerboseBuildKey, c.verbose);
        // The modifier state is sent as an event before the menu is used, with 0 when the key is
        // up, so that a key held in one row does not last into the next.
        Event e;
        e.type = EventType::FlagsChanged;
        e.modifierFlags = c.option ? uint64_t(kAlternateKeyMask) : 0;
        Application::Shared()->SendEvent(e);
        ASSERT_TRUE(harness.ChooseMenuItem("Help/About Lumarin Embroidery"));
        ASSERT_TRUE(Application::Shared()->LastAboutPanel());
        EXPECT_EQ(Application::Shared()->LastAboutPanel()->name, "Lumarin Embroidery");
        EXPECT_EQ(Application::Shared()->LastAboutPanel()->version, c.shown);
        EXPECT_TRUE(Application::Shared()->AboutPanel()->IsVisible());
    }
    Foundation::ClearProgramInformation();
}

TEST_F(EditorLaunchTest, FolderOperations)
{
    Launch({Flower()});
    auto* defaults = Application::Shared()->Defaults();
    const std::string key = "testFolderURL";
    // Nothing stored.
    EXPECT_EQ(QorSoftware::SamplesFolderUrl(key).path, Home("/Skeinhub/"));
    EXPECT_EQ(QorSoftware::MyDesignsFolderUrl(key).path, Home("/Skeinhub/My Designs/"));
    EXPECT_TRUE(fs::is_directory(Home("/Skeinhub/My Designs/")));
    // A file: its folder is stored.
    QorSoftware::RememberFolderOfUrl(Foundation::Url::FileUrlWithPath(Flower()), key);
    EXPECT_EQ(QorSoftware::SamplesFolderUrl(key).path, Temp(""));
    // Nil leaves it.
    QorSoftware::RememberFolderOfUrl({}, key);
    EXPECT_EQ(QorSoftware::MyDesignsFolderUrl(key).path, Temp(""));
    // A web address, garbage, a folder that has gone: the defaults.
    for (const Foundation::Value& stored : {Foundation::Value("https://example.com/designs/"), Foundation::Value("%%garbage"),
                                            Foundation::Value("file:///no/such/folder/"), Foundation::Value(int64_t(7))}) {
        // Written straight to the settings, bypassing RememberFolderOfUrl; the last value, 7, is
        // not even a string.
        defaults->SetObject(key, stored);
        EXPECT_EQ(QorSoftware::SamplesFolderUrl(key).path, Home("/Skeinhub/"));
        EXPECT_EQ(QorSoftware::MyDesignsFolderUrl(key).path, Home("/Skeinhub/My Designs/"));
    }
}

TEST_F(EditorLaunchTest, HelpMenuReachesTheLookupAndThePages)
{
    Launch({Flower()});
    std::vector<std::string> downloads, opened;
    delegate->SetHelpEnvironment(RecordingHelpEnvironment(opened, &downloads, false));
    const std::string base = Services::BuiltInHelpBaseUrl(Services::ELaunchSkeinhubHelpApplication::Embroidery);

    ASSERT_TRUE(harness.ChooseMenuItem("Help/Keyboard Shortcuts"));
    ASSERT_TRUE(harness.ChooseMenuItem("Help/Lumarin Embroidery Help"));
    ASSERT_TRUE(harness.ChooseMenuItem("Help/Learning Center"));
    // The space in the version tests the escaping: 0.1 beta must arrive as 0.1%20beta. It is set
    // just before the FAQs, the only page here whose address carries a version.
    Foundation::SetProgramInformation(Foundation::kProgramShortVersionKey, "0.1 beta");
    ASSERT_TRUE(harness.ChooseMenuItem("Help/FAQs"));
    Foundation::ClearProgramInformation();
    ASSERT_EQ(opened.size(), 4u);
    EXPECT_EQ(opened[0], base + "index.html#rhmapid=77");
    EXPECT_EQ(opened[1], base);
    EXPECT_EQ(opened[2], base + "LearningCenter/");
    EXPECT_EQ(opened[3], base + "FAQ/?App=Lumarin%20Embroidery&Version=0.1%20beta");
    // The two families load their tables each once.
    EXPECT_EQ(downloads.size(), 2u);
}

TEST_F(EditorLaunchTest, HelpFromASenderGoesByItsIdentifierAndLogsWhenAsked)
{
    Launch({Flower()});
    const std::string base = Services::BuiltInHelpBaseUrl(Services::ELaunchSkeinhubHelpApplication::Embroidery);
    std::vector<std::string> logged;
    Foundation::SetLogSinkForTesting([&](const std::string& line) { logged.push_back(line); });
    struct Case {
        const char* name;
        bool logging;
        const char* identifier; // null: a sender with no identifier at all
        std::vector<std::string> opened;
    };
    const std::vector<Case> cases = {
        {"logging on", true, "KeyboardShortcuts", {base + "index.html#rhmapid=77"}},
        {"logging off", false, "KeyboardShortcuts", {base + "index.html#rhmapid=77"}},
        {"no identifier", true, nullptr, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> opened;
        delegate->SetHelpEnvironment(RecordingHelpEnvironment(opened, nullptr, c.logging));
        logged.clear();
        std::shared_ptr<Foundation::Object> sender;
        // A view can carry an identifier; the delegate serves as a sender with none, for which no
        // page opens though the log line is still written.
        if (c.identifier) {
            auto view = Foundation::Make<View>();
            view->SetIdentifier(c.identifier);
            sender = view;
        } else {
            sender = delegate;
        }
        delegate->actnShowHelp(sender);
        EXPECT_EQ(opened, c.opened);
        const std::string line = "QorEnableHelpLogging: Help came through -[AppDelegate actnShowHelp:]";
        EXPECT_EQ(std::count(logged.begin(), logged.end(), line), c.logging ? 1 : 0);
    }
    Foundation::SetLogSinkForTesting({});
}

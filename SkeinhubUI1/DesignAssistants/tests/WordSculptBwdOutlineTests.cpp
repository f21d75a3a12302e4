#include "SkeinhubUI1/DesignAssistants/WordSculpt/WordSculptBwdOutline.h"

#include "Fundamentals/IPC/EditBwdInBrushwiseSession.h"
#include "Fundamentals/Uuid.h"
#include "Platform/AppKit/Alert.h"
#include "Platform/AppKit/Backend.h"
#include "Platform/AppKit/Headless/GTest/HeadlessTest.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Task.h"
#include "Platform/Foundation/TestSessionBus.h"
#include "Platform/Foundation/tests/TempFolder.h"
#include "SkeinhubUI1/Assistants/tests/PageTestDoubles.h"
#include "SkeinhubUI1/DesignAssistants/WordSculpt/WordSculptParams.h"
#include "SkeinhubUI1/DesignAssistants/tests/WordSculptBwdFixtures.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using namespace QorPlatform;
using QorPlatform::Foundation::Make;
using Bytes = std::vector<uint8_t>;
using SizeI = QorSoftware::CommonTypes::SizeI;
using WordSculptTest::FakeExchange;
using WordSculptTest::WriteBwdFile;

constexpr const char* kNoShape = WordSculptTest::kNoShapeMessage;
constexpr const char* kUnreadable = WordSculptTest::kUnreadableMessage;

class Host : public IWordSculptParamsHost {
public:
    std::shared_ptr<AppKit::Window> window;
    std::shared_ptr<AppKit::Window> hostWindow() const override { return window; }
    int32_t realsize() const override { return 260; }
    bool isMetric() const override { return true; }
    int lifeCycle() const override { return 0; }
};

// The real controller over drawings that are node trees kept by the fake exchange.
class WordSculptBwdOutlineTest : public AppKit::Headless::HeadlessTest {
protected:
    WordSculptBwdOutlineTest()
    {
        params = WordSculptParams::Make();
        host = std::make_shared<Host>();
        host->window = Make<AppKit::Window>(Foundation::MakeRect(60, 60, 620, 520));
        host->window->MakeKeyAndOrderFront();
        params->setWordSculpt(host);
        drawings = std::make_shared<PageTests::FakeDrawings>();
        outline = Make<WordSculptBwdOutline>(params, drawings);
        harness.RunUntilIdle();
        startSize = OutlineSize();
    }
    ~WordSculptBwdOutlineTest() override
    {
        if (host->window)
            host->window->Close();
    }

    SizeI OutlineSize() { return params->getWordSculptController()->GetSizeOfCurrentShape(false); }
    // Every alert's message and whether it was a sheet; other requests are cancelled.
    void RecordAlerts() { WordSculptTest::RecordAlert(harness, alerts); }
    // The next open panel chooses the path (none: cancelled).
    void AnswerPanelWith(const std::string& path) { WordSculptTest::AnswerOpenPanelWith(harness, path, &offered); }
    void EndEdit() { WordSculptTest::EndEdit(harness, *drawings); }
    void SendPackages(const std::vector<Bytes>& packages) { WordSculptTest::SendBackFromListener(*drawings, packages); }

    // Before the controller, which reads through its exchange.
    WordSculptTest::BwdFixtures bwd;
    FakeExchange& exchange = bwd.exchange;
    std::shared_ptr<WordSculptParams> params;
    std::shared_ptr<Host> host;
    std::shared_ptr<PageTests::FakeDrawings> drawings;
    std::shared_ptr<WordSculptBwdOutline> outline;
    const Bytes good = bwd.good, openLines = bwd.openLines, noPath = bwd.noPath;
    const SizeI goodSize = bwd.goodSize;
    SizeI startSize{};
    std::vector<std::string> alerts;
    std::vector<std::string> offered;
    QorTest::TempFolder folder{"qor-wordsculpt-bwd"};
};

TEST_F(WordSculptBwdOutlineTest, BytesGoToTheControllerAndOnlyAnErrorOrNoneComesBack)
{
    using E = WordSculptBwdError;
    Bytes truncated = good;
    truncated.pop_back();
    struct Case {
        const char* name;
        Bytes bytes;
        std::optional<E> error;
        bool taken;
    };
    const std::vector<Case> cases = {
        {"not a drawing", {'G', 'I', 'F', '8'}, E::Unreadable, false},
        {"truncated", truncated, E::Unreadable, false},
        {"only open lines", openLines, E::NoClosedPath, false},
        {"no line at all", noPath, E::NoPath, false},
        {"a closed line", good, std::nullopt, true},
    };
    for (const auto& c : cases) {
        params->setSelectedShapeIndex(params->selectedShapeIndex() == 0 ? 1 : 0); // back to the catalogue
        harness.RunUntilIdle();
        const SizeI before = OutlineSize();
        std::optional<E> error = E::NoPath;
        AssignBwdFileBytesAndHandleError(c.bytes, *params->getWordSculptController(), error);
        EXPECT_EQ(error, c.error) << c.name;
        EXPECT_EQ(OutlineSize(), c.taken ? goodSize : before) << c.name;
    }
    // Empty bytes touch neither the controller nor the error.
    std::optional<E> kept = E::NoClosedPath;
    const SizeI before = OutlineSize();
    AssignBwdFileBytesAndHandleError({}, *params->getWordSculptController(), kept);
    EXPECT_EQ(kept, E::NoClosedPath);
    EXPECT_EQ(OutlineSize(), before);

    EXPECT_EQ(MessageForBwdError(E::NoClosedPath), kNoShape);
    EXPECT_EQ(MessageForBwdError(E::NoPath), kNoShape);
    EXPECT_EQ(MessageForBwdError(E::Unreadable), kUnreadable);
    EXPECT_EQ(MessageForBwdError(std::nullopt), "");
    EXPECT_EQ(MessageForBwdError(E(7)), "");
}

TEST_F(WordSculptBwdOutlineTest, AFileFromTheOpenPanelBecomesTheOutlineOrIsToldAsAfterAnEdit)
{
    Bytes truncated = good;
    truncated.pop_back();
    const auto big = folder.file("big.bwd");
    WriteBwdFile(big, good);
    // Sparse: nothing of it is read.
    std::filesystem::resize_file(big, kWordSculptMaxBwdBytes + 1);
    std::filesystem::create_directory(folder.file("folder.bwd"));
    struct Case {
        const char* name;
        std::optional<Bytes> contents; // none: the path is given as it is
        std::string path;
        std::vector<std::string> alerts;
        bool taken;
    };
    const std::vector<Case> cases = {
        {"cancel", std::nullopt, "", {}, false},
        {"empty file", Bytes{}, "empty.bwd", {std::string("sheet: ") + kUnreadable}, false},
        {"not a drawing", Bytes{'x', 'y'}, "other.bwd", {std::string("sheet: ") + kUnreadable}, false},
        {"truncated", truncated, "cut.bwd", {std::string("sheet: ") + kUnreadable}, false},
        {"only open lines", openLines, "open.bwd", {std::string("sheet: ") + kNoShape}, false},
        {"missing file", std::nullopt, folder.file("gone.bwd").string(), {std::string("sheet: ") + kUnreadable}, false},
        {"a folder", std::nullopt, folder.file("folder.bwd").string(), {std::string("sheet: ") + kUnreadable}, false},
        {"too large", std::nullopt, big.string(), {std::string("sheet: ") + kUnreadable}, false},
        {"a closed line", good, "good.bwd", {}, true},
    };
    for (const auto& c : cases) {
        std::string path = c.path;
        if (c.contents) {
            path = folder.file(c.path).string();
            WriteBwdFile(path, *c.contents);
        }
        alerts.clear();
        AnswerPanelWith(path);
        // An alert nobody expects is left unanswered, which fails the test.
        if (!c.alerts.empty())
            RecordAlerts();
        outline->openShapeAction(nullptr);
        harness.RunUntilIdle();
        EXPECT_EQ(offered, std::vector<std::string>{"bwd"}) << c.name;
        EXPECT_EQ(alerts, c.alerts) << c.name;
        EXPECT_EQ(OutlineSize(), c.taken ? goodSize : startSize) << c.name;
        EXPECT_EQ(harness.PendingAnswers(), 0u) << c.name;
    }
}

TEST_F(WordSculptBwdOutlineTest, ANewShapeIsAnEmptyDrawingOfTheHoopOrOfTenCentimetres)
{
    struct Case {
        const char* name;
        std::optional<SizeI> hoop;
        SizeI canvas;
    };
    const std::vector<Case> cases = {
        {"no hoop", std::nullopt, {1000, 1000}},
        {"a hoop", SizeI{2000, 1500}, {2000, 1500}},
    };
    for (const auto& c : cases) {
        drawings->emptyCanvases.clear();
        params->setHoopSize(c.hoop);
        outline->newShapeAction(nullptr);
        ASSERT_EQ(drawings->emptyCanvases.size(), 1u) << c.name;
        EXPECT_EQ(drawings->emptyCanvases[0].width, c.canvas.width) << c.name;
        EXPECT_EQ(drawings->emptyCanvases[0].height, c.canvas.height) << c.name;
        EXPECT_EQ(drawings->editedBytes, drawings->EmptyBwd({})) << c.name;
        EXPECT_EQ(drawings->editHelp, "WordSculpt_SelectOutline");
        EXPECT_TRUE(outline->isEditingBwd());
        EndEdit();
        EXPECT_FALSE(outline->isEditingBwd());
    }
    // Edit Shape hands over the current outline as a drawing.
    outline->editShapeAction(nullptr);
    EXPECT_FALSE(drawings->editedBytes.empty());
    EXPECT_EQ(exchange.lastWritten, drawings->editedBytes);
    EndEdit();
}

TEST_F(WordSculptBwdOutlineTest, OnlyTheLastPackageOfAnEditCountsAndIsToldAfterTheSheet)
{
    struct Case {
        const char* name;
        std::vector<Bytes> packages;
        std::vector<std::string> alerts;
        bool taken;
    };
    const std::vector<Case> cases = {
        {"bad then good", {{'n', 'o'}, openLines, good}, {}, true},
        {"good then open lines", {good, openLines}, {std::string("sheet: ") + kNoShape}, true},
        {"only open lines", {openLines}, {std::string("sheet: ") + kNoShape}, false},
        {"unreadable", {{'?'}}, {std::string("sheet: ") + kUnreadable}, false},
        {"no package", {}, {}, false},
        {"an empty package after a bad one", {openLines, {}}, {std::string("sheet: ") + kNoShape}, false},
    };
    for (const auto& c : cases) {
        params->setSelectedShapeIndex(params->selectedShapeIndex() == 0 ? 1 : 0);
        harness.RunUntilIdle();
        const SizeI before = OutlineSize();
        alerts.clear();
        outline->editShapeAction(nullptr);
        SendPackages(c.packages);
        // Nothing is told while the sheet is up.
        harness.RunUntilIdle();
        harness.Advance(0.1);
        EXPECT_TRUE(alerts.empty()) << c.name;
        EXPECT_EQ(OutlineSize(), c.taken ? goodSize : before) << c.name;
        if (!c.alerts.empty())
            RecordAlerts();
        EndEdit();
        EXPECT_EQ(alerts, c.alerts) << c.name;
        EXPECT_FALSE(outline->lastBwdError()) << c.name;
        EXPECT_FALSE(outline->isEditingBwd()) << c.name;
    }
}

TEST_F(WordSculptBwdOutlineTest, WithoutTheDrawingProgramOnlyOpeningWorksAndAFailedStartTellsNothing)
{
    auto bare = Make<WordSculptBwdOutline>(params, nullptr);
    EXPECT_FALSE(bare->canEditShapes());
    EXPECT_FALSE(bare->ValueForKey("canEditShapes").AsBool());
    bare->newShapeAction(nullptr);
    bare->editShapeAction(nullptr);
    EXPECT_FALSE(bare->isEditingBwd());
    const auto path = folder.file("good.bwd");
    WriteBwdFile(path, good);
    AnswerPanelWith(path.string());
    bare->openShapeAction(nullptr);
    EXPECT_EQ(OutlineSize(), goodSize);

    drawings->canEdit = false;
    EXPECT_FALSE(outline->canEditShapes());
    outline->newShapeAction(nullptr);
    EXPECT_TRUE(drawings->emptyCanvases.empty());

    drawings->canEdit = true;
    drawings->startSucceeds = false;
    outline->editShapeAction(nullptr);
    EXPECT_FALSE(outline->isEditingBwd());
    harness.Advance(0.1);
    harness.RunUntilIdle();
    EXPECT_TRUE(alerts.empty());
}

TEST_F(WordSculptBwdOutlineTest, PackagesStillComingWhileTheAssistantGoesAwayReachNothing)
{
    outline->editShapeAction(nullptr);
    auto change = drawings->onChange;
    ASSERT_TRUE(change);
    std::atomic<bool> started{false};
    std::thread listener([&] {
        for (int i = 0; i < 200; ++i) {
            change(i % 2 ? good : openLines, uint32_t(i));
            started = true;
        }
    });
    while (!started)
        std::this_thread::yield();
    // The assistant releases its outline helper and its parameters mid-edit.
    drawings->onChange = nullptr;
    drawings->onEnd = nullptr;
    outline.reset();
    params->setWordSculpt({});
    params.reset();
    listener.join();
    change(good, 0);
    harness.RunUntilIdle();
}

TEST_F(WordSculptBwdOutlineTest, WithoutAWindowTheMessageIsAModalAlert)
{
    host->window.reset();
    AnswerPanelWith(folder.file("missing.bwd").string());
    RecordAlerts();
    outline->openShapeAction(nullptr);
    EXPECT_EQ(alerts, std::vector<std::string>{std::string("modal: ") + kUnreadable});
}

// ---- through the session bus, with the fake editor program ----
#ifdef QOR_FAKE_BWD_EDITOR

// Edits in a sheet through a real session with the editor: every package it sends back
// is handed on, and when it finishes the sheet ends, the finish is sent, then onEnd.
class BusDrawings : public PageTests::FakeDrawings {
public:
    std::vector<std::string> editorArguments;
    pid_t editorPid = -1;
    std::atomic<int> packages{0};
    std::unique_ptr<QorSoftware::IPC::CEditBwdInBrushwiseSession> session;
    std::shared_ptr<AppKit::Window> sheet;

    bool StartEditSession(const Bytes& bwd, const std::shared_ptr<AppKit::Window>& window, const std::string&,
                          std::function<void(Bytes, uint32_t)> change, std::function<void()> end) override
    {
        using namespace QorSoftware::IPC;
        sheet = Make<AppKit::Window>(Foundation::MakeRect(0, 0, 300, 200));
        window->BeginSheet(sheet, [this, end](long) {
            if (session)
                session->FinishEditingSession();
            end();
        });
        CEditBwdInBrushwiseSession::Delegate d;
        d.messageTarget = GetMessageTargetMac(EMessageTarget::ManyToMany);
        d.instigatorPid = static_cast<std::uint32_t>(::getpid());
        d.sessionId = QorSoftware::MakeUuidRandom();
        d.launchEditor = [this]() -> QorSoftware::optional<std::uint32_t> {
            const auto pid = Foundation::LaunchProcess(QOR_FAKE_BWD_EDITOR, editorArguments);
            if (!pid)
                return QorSoftware::nullopt;
            editorPid = *pid;
            return static_cast<std::uint32_t>(*pid);
        };
        d.sendMessage = [](IMessageTarget*, EMessageTarget channel, const MessageBytes& bytes) {
            SendMessageToTarget(channel, bytes);
        };
        d.fileBytes = bwd;
        d.onFileBytesUpdated = [this, change](const MessageBytes& bytes) {
            change(bytes, 0);
            ++packages;
        };
        std::weak_ptr<AppKit::Window> parent = window;
        d.onEditorFinished = [this, parent] {
            Foundation::DispatchAsyncMain([this, parent] {
                if (auto w = parent.lock(); w && sheet)
                    w->EndSheet(sheet, 1);
            });
        };
        d.onDialogState = [](CEditBwdInBrushwiseSession::EDialogState) {};
        session = std::make_unique<CEditBwdInBrushwiseSession>(std::move(d));
        return session->StartEditingSession();
    }
};

class WordSculptBwdEditorSession : public WordSculptBwdOutlineTest {
protected:
    void SetUp() override
    {
        if (!Foundation::TestSessionBus::Shared().IsRunning())
            GTEST_SKIP() << "dbus-daemon could not be started";
        bus = std::make_shared<BusDrawings>();
        outline = Make<WordSculptBwdOutline>(params, bus);
    }
    void TearDown() override
    {
        if (bus) {
            bus->session.reset();
            if (bus->editorPid > 0) {
                int status = 0;
                for (int i = 0; i < 300 && ::waitpid(bus->editorPid, &status, WNOHANG) == 0; ++i)
                    std::this_thread::sleep_for(std::chrono::milliseconds(100));
                if (::waitpid(bus->editorPid, &status, WNOHANG) == 0) {
                    ::kill(bus->editorPid, SIGKILL);
                    ::waitpid(bus->editorPid, &status, 0);
                }
            }
        }
        QorSoftware::IPC::CleanupAllMessageTargetMacSingletonInstances();
    }
    // Files for the editor to send back, in turn.
    void EditorSends(const std::vector<Bytes>& packages)
    {
        bus->editorArguments = {QorSoftware::IPC::kEditBwdInBrushwiseLaunchOption};
        for (std::size_t k = 0; k < packages.size(); ++k) {
            const auto path = folder.file("package" + std::to_string(k) + ".bwd");
            WriteBwdFile(path, packages[k]);
            bus->editorArguments.push_back("--send=" + path.string());
        }
    }
    // Runs the program's loop until the sheet has ended and the report is due.
    bool RunUntilTheSheetEnds()
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (host->window->AttachedSheet() == bus->sheet && std::chrono::steady_clock::now() < until) {
            harness.RunUntilIdle();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        harness.Advance(WordSculptBwdOutline::kReportDelay + 0.005);
        harness.RunUntilIdle();
        return host->window->AttachedSheet() != bus->sheet;
    }
    std::shared_ptr<BusDrawings> bus;
};

TEST_F(WordSculptBwdEditorSession, ABadThenAGoodDrawingEndsWithTheGoodOutlineAndNoMessage)
{
    EditorSends({{'n', 'o', 't'}, good});
    // No alert is answered: one would fail the test.
    outline->newShapeAction(nullptr);
    ASSERT_TRUE(host->window->AttachedSheet());
    ASSERT_TRUE(RunUntilTheSheetEnds());
    EXPECT_EQ(bus->packages.load(), 2);
    EXPECT_TRUE(alerts.empty());
    EXPECT_EQ(OutlineSize(), goodSize);
    EXPECT_FALSE(outline->isEditingBwd());
}

TEST_F(WordSculptBwdEditorSession, OnlyOpenLinesLeaveTheOutlineAndAreToldAfterTheSheetCloses)
{
    EditorSends({openLines});
    alerts.clear();
    outline->editShapeAction(nullptr);
    ASSERT_TRUE(host->window->AttachedSheet());
    RecordAlerts();
    ASSERT_TRUE(RunUntilTheSheetEnds());
    EXPECT_EQ(bus->packages.load(), 1);
    EXPECT_EQ(alerts, std::vector<std::string>{std::string("sheet: ") + kNoShape});
    EXPECT_EQ(OutlineSize(), startSize);
}
#endif

} // namespace

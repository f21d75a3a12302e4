// The built program: its command line, its desktop entry, and its window grabbed through
// Qt's offscreen platform with the sample open.
#include "Fundamentals/IPC/EditEmbInZudizoRuzodeSession.h"
#include "Fundamentals/IPC/EditingProgramLauncher.h"
#include "Fundamentals/IPC/MessageTarget.h"
#include "Fundamentals/Uuid.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/TestSessionBus.h"
#include "Platform/Foundation/tests/TempFolder.h"
#include "Platform/Graphics/Canvas2D.h"
#include "SkeinhubUI1/Core/tests/ScopedEnvironment.h"
#include "SharedCode/tests/ProgramRunner.h"
#include "SharedCode/tests/TestDesigns.h"
#include "StEdCommon/Application/OpenDesign.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <cerrno>
#include <csignal>
#include <unistd.h>

using namespace QorSoftware;
using Services::Testing::RunProgram;
using Services::Testing::RunResult;
namespace pf = QorPlatform::Foundation;
using namespace std::chrono_literals;

namespace {

std::vector<std::string> ModifyPrivateHome(const std::string& home)
{
    return {"HOME=" + home, "XDG_CONFIG_HOME=" + home + "/config", "XDG_DATA_HOME=" + home + "/data",
            "XDG_STATE_HOME=" + home + "/state", "QT_QPA_PLATFORM=offscreen"};
}

// The sample's thread colours (0xRRGGBB) as the engine reads them.
std::vector<uint32_t> ModifySampleColours()
{
    std::vector<uint32_t> out;
    const auto opened = StitchEditing::OpenZudizoRuzodeDesignFromFile(std::filesystem::path(QOR_SAMPLE_DESIGN).wstring(), {});
    for (const auto& d : opened.designs)
        for (size_t i = 0; i < d.design->GetColourCount(); ++i)
            if (const auto thread = d.design->GetColour(i); !thread.colours.empty()) {
                const uint32_t c = thread.colours[0].rgb;
                out.push_back((c & 0xff) << 16 | (c & 0xff00) | (c >> 16 & 0xff));
            }
    return out;
}

} // namespace

TEST(ModifyProgram, HelpVersionAndUsage)
{
    const RunResult help = RunProgram({QOR_MODIFY_PROGRAM, "--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("--edit-qh4-in-stitch-editor"), std::string::npos);
    const RunResult version = RunProgram({QOR_MODIFY_PROGRAM, "--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out.rfind("qor-modify ", 0), 0u);
    EXPECT_EQ(RunProgram({QOR_MODIFY_PROGRAM, "--screenshot"}).status, 2);
}

TEST(ModifyProgram, DesktopEntryValidatesAndListsTheReadableKinds)
{
    ASSERT_TRUE(Services::Testing::HaveTool("desktop-file-validate")) << "desktop-file-utils is in tools/deps.txt";
    const RunResult r = RunProgram({"desktop-file-validate", QOR_MODIFY_DESKTOP});
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    std::ifstream in(QOR_MODIFY_DESKTOP);
    std::stringstream text;
    text << in.rdbuf();
    for (const char* expected : {"Exec=qor-modify %F", "application/x-qor-pes;", "Name=Lumarin Modify"})
        EXPECT_NE(text.str().find(expected), std::string::npos) << expected;
}

TEST(ModifyProgram, ScreenshotOfTheSampleShowsItsThreadColours)
{
    Services::Testing::TempFolder t;
    const std::string png = t / "modify.png";
    // Unknown options and files that are not there are passed over.
    const RunResult r = RunProgram({QOR_MODIFY_PROGRAM, "--screenshot", png, "--unknown-option", t / "missing.qh4",
                                    QOR_SAMPLE_DESIGN},
                                   ModifyPrivateHome(t.path()), 240);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("missing.qh4"), std::string::npos) << r.err;
    const auto image = QorPlatform::Graphics::LoadPng(png);
    ASSERT_TRUE(image);
    EXPECT_GT(image->width, 200);
    const auto colours = ModifySampleColours();
    ASSERT_FALSE(colours.empty());
    const auto counts = Services::Testing::PixelsNearestEachColour(image->pixels, colours, {0xffffff});
    for (size_t i = 0; i < colours.size(); ++i)
        EXPECT_GT(counts[i], 50u) << std::hex << colours[i];
}

// The built program as the editor of an edit session this test starts as the embroidery
// editor would, on a private session bus: the program is found through the location
// variable, shows the design, and ends when the session does.
namespace {

struct Instigated {
    std::vector<IPC::CEditEmbInZudizoRuzodeSession::EDialogState> states;
    std::vector<IPC::MessageBytes> updates;
    int finished = 0;
    std::uint32_t editorPid = 0;
};

std::unique_ptr<IPC::CEditEmbInZudizoRuzodeSession> Instigate(Instigated& seen, IPC::MessageBytes design)
{
    IPC::CEditEmbInZudizoRuzodeSession::Delegate d;
    d.messageTarget = IPC::GetMessageTargetMac(IPC::EMessageTarget::ManyToMany);
    d.instigatorProcessId = static_cast<std::uint32_t>(::getpid());
    d.sessionId = MakeUuidRandom();
    d.launchEditor = [&seen]() -> optional<std::uint32_t> {
        const auto pid = IPC::LaunchEditingProgram(IPC::StitchEditorProgram());
        if (pid)
            seen.editorPid = *pid;
        return pid;
    };
    d.sendMessage = [](IPC::IMessageTarget*, IPC::EMessageTarget channel, const IPC::MessageBytes& bytes) {
        IPC::SendMessageToTarget(channel, bytes);
    };
    d.designBytes = std::move(design);
    d.onFileBytesReceived = [&seen](const IPC::MessageBytes& b) { seen.updates.push_back(b); };
    d.onFinished = [&seen] { ++seen.finished; };
    d.onDialogState = [&seen](IPC::CEditEmbInZudizoRuzodeSession::EDialogState s) { seen.states.push_back(s); };
    return std::make_unique<IPC::CEditEmbInZudizoRuzodeSession>(std::move(d));
}

bool Gone(std::uint32_t pid) { return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH; }

class ModifyEditSessionProgram : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!pf::TestSessionBus::Shared().IsRunning())
            GTEST_SKIP() << "no dbus-daemon";
#if defined(__SANITIZE_THREAD__)
        // The program built with ThreadSanitizer takes most of a minute to show its window
        // on a loaded machine, and then missed the session's finish; the session's side is
        // tested in process (ModifyEditSession) under ThreadSanitizer as well.
        GTEST_SKIP() << "the stitch editor as a second process under ThreadSanitizer";
#endif
    }
    // A program the test started never outlives it: it would hold the test's output open.
    void TearDown() override
    {
        if (started != 0 && !Gone(started))
            ::kill(static_cast<pid_t>(started), SIGKILL);
    }
    std::uint32_t started = 0;
    QorTest::TempFolder home{"qor-modify-session-home"};
    ScopedEnv homeVariable{"HOME", home.path().string()};
    ScopedEnv configVariable{"XDG_CONFIG_HOME", home.path().string() + "/config"};
    ScopedEnv dataVariable{"XDG_DATA_HOME", home.path().string() + "/data"};
    ScopedEnv stateVariable{"XDG_STATE_HOME", home.path().string() + "/state"};
    ScopedEnv platform{"QT_QPA_PLATFORM", "offscreen"};
    ScopedEnv program{IPC::kEditInZudizoRuzodeLocationVariable, QOR_MODIFY_PROGRAM};
};

} // namespace

TEST_F(ModifyEditSessionProgram, TheInstigatorsFinishClosesTheWindowAndTheProgramEnds)
{
    using State = IPC::CEditEmbInZudizoRuzodeSession::EDialogState;
    Instigated seen;
    auto session = Instigate(seen, Services::Testing::ReadBytes(QOR_SAMPLE_DESIGN));
    ASSERT_TRUE(session->StartEditingSession());
    started = seen.editorPid;
    ASSERT_TRUE(pf::RunMainLoopUntil([&] { return !seen.states.empty() && seen.states.back() == State::Editing; }, 60s));
    EXPECT_EQ(seen.states.front(), State::Opening);
    ASSERT_NE(seen.editorPid, 0u);
    // The design is shown; closing from this side ends the program.
    pf::RunMainLoopUntil([] { return false; }, 1s);
    EXPECT_FALSE(Gone(seen.editorPid));
    session->FinishEditingSession();
    EXPECT_TRUE(pf::RunMainLoopUntil([&] { return Gone(seen.editorPid); }, 30s));
    EXPECT_EQ(seen.finished, 0); // it ended as it was told, saying nothing more
    EXPECT_TRUE(seen.updates.empty());
}

TEST_F(ModifyEditSessionProgram, ADesignThatDoesNotReadLeavesTheProgramWaiting)
{
    using State = IPC::CEditEmbInZudizoRuzodeSession::EDialogState;
    Instigated seen;
    auto session = Instigate(seen, IPC::MessageBytes(64, 0x5A));
    ASSERT_TRUE(session->StartEditingSession());
    started = seen.editorPid;
    ASSERT_TRUE(pf::RunMainLoopUntil([&] { return !seen.states.empty() && seen.states.back() == State::Editing; }, 60s));
    session->FinishEditingSession();
    pf::RunMainLoopUntil([] { return false; }, 2s);
    EXPECT_FALSE(Gone(seen.editorPid)); // its empty window still waits
    EXPECT_TRUE(seen.updates.empty());
    ::kill(static_cast<pid_t>(seen.editorPid), SIGKILL); // reaped by the launcher's reaper
    EXPECT_TRUE(pf::RunMainLoopUntil([&] { return Gone(seen.editorPid); }, 10s));
    session.reset();
}

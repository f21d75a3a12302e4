// The sheet that waits while Brushwise edits a picture, with the fake editor over the
// private session bus.
#include "SkeinhubUI1/Integration/EditFileInSheet/EditBwdInBrushwise.h"

#include "Fundamentals/IPC/MessageTarget.h"
#include "Platform/AppKit/Alert.h"
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/Headless/GTest/HeadlessTest.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/TestSessionBus.h"
#include "Platform/Foundation/tests/TempFolder.h"
#include "SkeinhubUI1/Integration/EditFileInSheet/EditFileInSheet.h"

#include <gtest/gtest.h>

#include <fstream>
#include <mutex>
#include <optional>
#include <sstream>
#include <sys/stat.h>
#include <thread>

using namespace QorPlatform;
using namespace QorPlatform::AppKit;
using Bytes = std::vector<uint8_t>;

namespace {

// Drives the sheet and the editing session behind it, with a shell script in place of Brushwise
// that starts the fake editor. The fixture shows a parent window, hides an installed Brushwise and
// records which process would be brought to the front. BeginSheet puts a sheet on the parent and
// collects its end codes; a session is then started over that sheet, and PumpUntil turns the main
// loop so that the editor's bus messages can arrive. The tests compare the sheet's label and
// process id, the end codes, the received bytes and the script's launch log.
class EditBwdTest : public Headless::HeadlessTest {
protected:
    EditBwdTest()
    {
        Foundation::TestSessionBus::Shared();
        // No desktop entry and no suite program of that name: Brushwise is nowhere.
        for (const char* name : {"XDG_DATA_HOME", "XDG_DATA_DIRS"}) {
            const char* old = std::getenv(name);
            // An unset variable is kept as nullopt, apart from one set to an empty value, so that
            // the destructor can unset it again.
            saved.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
            ::setenv(name, folder.path().c_str(), 1);
        }
        parent = Foundation::Make<Window>(Foundation::MakeRect(0, 0, 500, 400));
        parent->MakeKeyAndOrderFront();
        // Stands in for bringing a program to the front: it notes the process id and reports
        // success, so made-up ids will do.
        InstallProgramActivator([this](pid_t pid) {
            activated.push_back(pid);
            return true;
        });
    }
    ~EditBwdTest() override
    {
        // The activator captures this, so it is taken out first; queued work then runs while the
        // fixture's members still exist.
        InstallProgramActivator(nullptr);
        harness.RunUntilIdle();
        for (const auto& [name, value] : saved) {
            if (value)
                ::setenv(name, value->c_str(), 1);
            else
                ::unsetenv(name);
        }
    }
    // A Brushwise that records its arguments and runs the fake editor, which sends back
    // the files given.
    std::string Brushwise(const std::vector<Bytes>& versions = {}, const std::string& mode = "answer")
    {
        std::string sends;
        for (size_t i = 0; i < versions.size(); ++i) {
            // Versions become version0, version1 and so on, passed on in that order; an empty
            // version becomes an empty file.
            const std::string path = folder.file("version" + std::to_string(i)).string();
            std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(versions[i].data()),
                                                        std::streamsize(versions[i].size()));
            sends += " '--send=" + path + "'";
        }
        const std::string script = folder.file("brushwise").string();
        // $$ is the shell's process id, and exec keeps it, so the logged id is also the fake
        // editor's. $* logs just the arguments the session passed, since --mode and --send are
        // added afterwards. The log is appended to, giving one line per launch. The temporary
        // stream closes with this statement, before the script can be run.
        std::ofstream(script) << "#!/bin/sh\necho \"$$ $*\" >> '" << folder.file("launches").string() << "'\nexec '"
                              << QOR_FAKE_BWD_EDITOR << "' \"$@\" --mode=" << mode << sends << "\n";
        ::chmod(script.c_str(), 0755);
        return script;
    }
    std::vector<std::string> Launches()
    {
        // A log that was never written reads as no lines, so no launch gives an empty list.
        std::ifstream in(folder.file("launches"));
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }
    // Pumps the main loop (the bus's messages arrive there) until done, bounded.
    bool PumpUntil(const std::function<bool()>& done, int tries = 4000)
    {
        // A round moves the harness clock by 0.01 s and sleeps 5 ms of real time, in which the
        // editor's process can work. 4000 rounds are thus 40 s on the harness clock and at least
        // 20 s of real time.
        for (int i = 0; i < tries && !done(); ++i) {
            harness.RunUntilIdle();
            harness.Advance(0.01);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // Asks once more, so that a condition met in the last round still counts.
        return done();
    }
    std::shared_ptr<EditFileInSheet> BeginSheet(std::vector<long>& codes)
    {
        auto sheet = Foundation::Make<EditFileInSheet>();
        sheet->setHelpId("DigitizingEditBackground");
        // The end code is written through a reference, so codes must outlive the sheet.
        parent->BeginSheet(sheet->GetWindow(), [&codes](long code) { codes.push_back(code); });
        return sheet;
    }

    QorTest::TempFolder folder{"qor-brushwise"};
    std::vector<std::pair<const char*, std::optional<std::string>>> saved;
    std::shared_ptr<Window> parent;
    std::vector<pid_t> activated;
};

} // namespace

TEST_F(EditBwdTest, SheetEndsWithFinishCancelOrTheEditorsEnd)
{
    std::vector<long> codes;
    auto sheet = BeginSheet(codes);
    EXPECT_EQ(sheet->statusLabelText(), "");
    // The help button carries the sheet's help topic.
    ASSERT_TRUE(sheet->helpButton.lock());
    EXPECT_EQ(sheet->helpButton.lock()->Identifier(), "DigitizingEditBackground");
    // Before an editor: the show button is off and does nothing.
    auto show = std::dynamic_pointer_cast<Control>(harness.ViewWithIdentifier(*sheet->GetWindow(), "showMeButton"));
    EXPECT_FALSE(show->IsEnabled());
    sheet->clickShowMe(nullptr);
    EXPECT_TRUE(activated.empty());
    // The id needs no running process, because the fixture's activator merely records it.
    sheet->setPidOfEditingApplication(4242);
    EXPECT_TRUE(sheet->hasPidOfEditingApplication());
    EXPECT_TRUE(show->IsEnabled());
    harness.Click(show);
    EXPECT_EQ(activated, std::vector<pid_t>{4242});
    harness.Click(harness.ViewWithIdentifier(*sheet->GetWindow(), "finishButton"));
    // The parent is free again because the sheet before has ended; the three sheets share codes,
    // so their order there is the order of ending.
    auto cancelled = BeginSheet(codes);
    harness.Click(harness.ViewWithIdentifier(*cancelled->GetWindow(), "cancelButton"));
    auto ended = BeginSheet(codes);
    ended->finishAsEndingInEditor();
    // Finish gives 1; Cancel and an end in the editor both give 0, so the code alone does not tell
    // those two apart.
    EXPECT_EQ(codes, (std::vector<long>{1, 0, 0}));
    EXPECT_FALSE(parent->AttachedSheet());
    // Status from another thread arrives through the main queue.
    std::thread([&] { sheet->updateStatusTextOnMainThread("later"); }).join();
    // The join above guarantees that the text is already queued when the loop runs.
    harness.RunUntilIdle();
    EXPECT_EQ(sheet->statusLabelText(), "later");
}

TEST_F(EditBwdTest, MissingBrushwiseIsOneAlertAndNoSession)
{
    const auto error = QorMac::BrushwiseNotFoundError();
    EXPECT_EQ(error.domain, "com.skeinhub.dirozarida1.embroidery.error");
    EXPECT_EQ(error.code, 1501);
    std::vector<long> codes;
    auto sheet = BeginSheet(codes);
    std::vector<std::string> alerts;
    // No editorApplicationURL is set, so the session has no editor to start here.
    QorMac::EditBwdInBrushwiseOptions options;
    options.bwdBytes = {1, 2, 3};
    options.sheet = sheet;
    // Takes the alert in place of a modal run, which would need an answer.
    options.presentAlert = [&](const std::shared_ptr<Alert>& alert) { alerts.push_back(alert->MessageText()); };
    auto session = QorMac::MakeEditBwdInBrushwiseSession(options);
    EXPECT_FALSE(session->StartEditingSession());
    EXPECT_EQ(alerts, std::vector<std::string>{QorMac::kFailedToStartBrushwise});
    // Through the caller's helper: the sheet ends at once and the window says why.
    sheet->doCancel();
    std::string said;
    // EditBwdInSheet takes no alert hook, so its alert arrives as a modal request; the answer has
    // to be in place before the call.
    harness.AnswerModal([&](ModalRequest& r) {
        said = r.alert ? r.alert->MessageText() : "";
        return kAlertFirstButtonReturn;
    });
    bool ended = false;
    // A start that fails returns false and leaves no sheet behind. The end callback belongs to
    // edits that did start, and stays uncalled even after another second on the clock.
    EXPECT_FALSE(QorMac::EditBwdInSheet({1}, parent, "help", nullptr, [&] { ended = true; }));
    harness.RunUntilIdle();
    EXPECT_EQ(said, QorMac::kFailedToStartBrushwise);
    EXPECT_FALSE(parent->AttachedSheet());
    harness.Advance(1);
    EXPECT_FALSE(ended);
}

TEST_F(EditBwdTest, EditedVersionsComeBackNumberedAndTheEditorsEndEndsTheSheet)
{
    if (!Foundation::TestSessionBus::Shared().IsRunning())
        GTEST_SKIP() << "dbus-daemon could not be started";
    std::vector<long> codes;
    auto sheet = BeginSheet(codes);
    // Guards received, so the test does not depend on the thread that delivers the bytes.
    std::mutex mutex;
    std::vector<std::pair<Bytes, uint32_t>> received;
    QorMac::EditBwdInBrushwiseOptions options;
    options.bwdBytes = {'B', 'W', 'D'};
    options.sheet = sheet;
    // The middle version is empty on purpose: it must not be delivered, nor use up a number.
    options.editorApplicationURL = Brushwise({{'o', 'n', 'e'}, {}, {'t', 'w', 'o'}});
    options.onBytesReceived = [&](Bytes bytes, uint32_t number) {
        std::lock_guard<std::mutex> lock(mutex);
        received.emplace_back(std::move(bytes), number);
    };
    std::vector<bool> pidWhenEditing;
    auto session = QorMac::MakeEditBwdInBrushwiseSession(options);
    ASSERT_TRUE(session->StartEditingSession());
    // Start returns before the editor has answered: its messages need the main loop, which has not
    // been pumped yet.
    EXPECT_EQ(sheet->statusLabelText(), QorMac::kOpeningBrushwise);
    EXPECT_FALSE(sheet->hasPidOfEditingApplication());
    // No button is pressed here, so a code can come just from the editor's own end, which gives 0.
    ASSERT_TRUE(PumpUntil([&] { return !codes.empty(); }));
    EXPECT_EQ(codes, std::vector<long>{0});
    EXPECT_EQ(sheet->statusLabelText(), QorMac::kEditingInBrushwise);
    ASSERT_TRUE(sheet->hasPidOfEditingApplication());
    {
        std::lock_guard<std::mutex> lock(mutex);
        // Three files were sent and two arrive: "one" as 0 and "two" as 1, so the numbers count
        // delivered versions, not sent ones.
        ASSERT_EQ(received.size(), 2u);
        EXPECT_EQ(received[0], (std::pair<Bytes, uint32_t>{{'o', 'n', 'e'}, 0}));
        EXPECT_EQ(received[1], (std::pair<Bytes, uint32_t>{{'t', 'w', 'o'}, 1}));
    }
    // The editor's process, started with the one argument; this program comes to the front.
    const auto launches = Launches();
    ASSERT_EQ(launches.size(), 1u);
    // The logged id equals the one the sheet was given, so the show button points at the editor
    // itself.
    EXPECT_EQ(launches[0], std::to_string(sheet->pidOfEditingApplication()) + " --edit-bwd-in-brushwise");
    EXPECT_EQ(activated, std::vector<pid_t>{::getpid()});
    sheet->clickShowMe(nullptr);
    EXPECT_EQ(activated.back(), pid_t(sheet->pidOfEditingApplication()));
    // As the caller does once the sheet has ended: the editor goes.
    session->FinishEditingSession();
}

TEST_F(EditBwdTest, EachEditIsANewBrushwiseAndASilentOneWaitsForTheUser)
{
    if (!Foundation::TestSessionBus::Shared().IsRunning())
        GTEST_SKIP() << "dbus-daemon could not be started";
    const std::string brushwise = Brushwise({}, "silent");
    std::vector<long> codes;
    // The two ways a user can end a sheet whose editor never reports, giving the codes 1 and 0
    // below.
    for (const long press : {EditFileInSheet::kFinishCode, EditFileInSheet::kCancelCode}) {
        SCOPED_TRACE(press);
        auto sheet = BeginSheet(codes);
        QorMac::EditBwdInBrushwiseOptions options;
        options.bwdBytes = {'B'};
        options.sheet = sheet;
        options.editorApplicationURL = brushwise;
        auto session = QorMac::MakeEditBwdInBrushwiseSession(options);
        ASSERT_TRUE(session->StartEditingSession());
        // The condition is never true, so this is a plain wait of 100 rounds: one second on the
        // harness clock, at least half a second of real time.
        PumpUntil([] { return false; }, 100);
        EXPECT_EQ(sheet->statusLabelText(), QorMac::kOpeningBrushwise);
        EXPECT_FALSE(sheet->hasPidOfEditingApplication());
        if (press == EditFileInSheet::kFinishCode)
            sheet->clickFinish(nullptr);
        else
            sheet->doCancel();
        // The editor is told the session has ended and goes.
        session->FinishEditingSession();
    }
    EXPECT_EQ(codes, (std::vector<long>{1, 0}));
    const auto launches = Launches();
    ASSERT_EQ(launches.size(), 2u);
    // The text before the first space is the process id; two different ids show that the second
    // edit did not reuse the first editor.
    EXPECT_NE(launches[0].substr(0, launches[0].find(' ')), launches[1].substr(0, launches[1].find(' ')));
    for (const auto& l : launches)
        EXPECT_EQ(l.substr(l.find(' ')), " --edit-bwd-in-brushwise");
}

TEST_F(EditBwdTest, TheCallersHelperShowsTheSheetAndEndsAfterTheEditor)
{
    if (!Foundation::TestSessionBus::Shared().IsRunning())
        GTEST_SKIP() << "dbus-daemon could not be started";
    // The helper looks Brushwise up: the suite's program on the search path.
    const std::string brushwise = Brushwise({{'n', 'e', 'w'}});
    std::filesystem::create_directories(folder.file("bin"));
    // The copy keeps the execute permission, and the script names its files by absolute path, so
    // it works from the new folder.
    std::filesystem::copy_file(brushwise, folder.file("bin/qor-brushwise"));
    const char* oldPath = std::getenv("PATH");
    const std::string path = folder.file("bin").string() + ":" + (oldPath ? oldPath : "");
    ::setenv("PATH", path.c_str(), 1);
    std::mutex mutex;
    std::vector<Bytes> changes;
    bool ended = false;
    // Returns while the editor is still running; the sheet is therefore still attached below,
    // until the loop is pumped.
    const bool started = QorMac::EditBwdInSheet(
        {'B', 'W', 'D'}, parent, "WordSculptEdit",
        [&](Bytes bytes, uint32_t) {
            std::lock_guard<std::mutex> lock(mutex);
            changes.push_back(std::move(bytes));
        },
        [&] { ended = true; });
    ::setenv("PATH", oldPath ? oldPath : "", 1);
    ASSERT_TRUE(started);
    ASSERT_TRUE(parent->AttachedSheet());
    ASSERT_TRUE(PumpUntil([&] { return ended; }));
    EXPECT_FALSE(parent->AttachedSheet());
    std::lock_guard<std::mutex> lock(mutex);
    EXPECT_EQ(changes, (std::vector<Bytes>{{'n', 'e', 'w'}}));
}

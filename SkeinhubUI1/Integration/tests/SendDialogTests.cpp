// The send dialog driven as a user does (file name, target, machine list, Send, Close,
// help), and the cloud send helper over it: a document stand-in with its window, the
// file area and the machines played by a loopback HTTPS server.
#include "SkeinhubUI1/Integration/SendDialog/SendToDialogWindowController.h"

#include "Platform/AppKit/Alert.h"
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/Document.h"
#include "Platform/AppKit/Headless/GTest/HeadlessTest.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/tests/ScopedConfigFolder.h"
#include "Skeinhub/SessionStore.h"
#include "SkeinhubUI1/Integration/SendDialog/SendToSkeinhubCloudHelper.h"
#include "SkeinhubUI1/Integration/tests/HeadlessCloudService.h"
#include "SkeinhubUI1/Integration/tests/ScriptedWatcher.h"

#include <gtest/gtest.h>

#include <fstream>
#include <thread>

using namespace QorPlatform;
using QorSoftware::Skeinhub::IDiviviredMachines;
using QorSoftware::Skeinhub::Machine;

namespace {

// Drives the send dialog through its controls, first alone with a test-supplied send block, then
// through the cloud helper. The fixture installs a scripted machine watcher and a parent window,
// and its small helpers type, choose a target and click rows, running the main queue after each
// step. CloudHelperSends adds a loopback server, a document and the helper, so that a click on
// Send ends in requests the test can read. Dialog state is checked after the queue has run,
// because updates may be deferred. The watcher and the dialog controller are process-wide and are
// taken out again in the destructor.
class SendDialog : public AppKit::Headless::HeadlessTest {
protected:
    SendDialog()
    {
        auto w = std::make_unique<QorTest::ScriptedWatcher>();
        w->status = IDiviviredMachines::EStatus::Divivired;
        // The raw pointer is taken before the move gives the watcher away; it stays usable until
        // the destructor replaces the watcher.
        watcher = w.get();
        QorSoftware::SendToMachine::ReplaceDiviviredMachinesForTesting(std::move(w));
        parent = Foundation::Make<AppKit::Window>(Foundation::MakeRect(40, 40, 800, 600));
        parent->MakeKeyAndOrderFront();
    }
    ~SendDialog() override
    {
        // The dialog goes before the watcher that supplies its machine list.
        SetSendToDialogWindowController(nullptr);
        QorSoftware::SendToMachine::ReplaceDiviviredMachinesForTesting(nullptr);
    }
    std::shared_ptr<SendToDialogWindowController> Present()
    {
        auto d = SendToDialogWindowController::presentInWindow(parent);
        harness.RunUntilIdle();
        return d;
    }
    void TypeName(SendToDialogWindowController& d, const std::string& text)
    {
        auto field = d.fileNameTextField();
        ASSERT_TRUE(d.GetWindow()->MakeFirstResponder(field));
        // Selecting everything first makes the typed text replace the old name instead of adding
        // to it.
        field->CurrentEditor()->SelectAll();
        harness.Type(text);
        harness.RunUntilIdle();
    }
    void ChooseMachineTarget(SendToDialogWindowController& d)
    {
        harness.Click(d.sendToDeviceSelectedButton());
        harness.RunUntilIdle();
    }
    void ClickRow(SendToDialogWindowController& d, std::uint64_t row)
    {
        auto table = d.listTableView();
        const auto r = table->RectOfRow(row);
        // Aims 5 units in from the row's left edge and at half its height, so that the click lands
        // inside the row.
        harness.ClickAt(table, {r.origin.x + 5, r.origin.y + r.size.height / 2});
        harness.RunUntilIdle();
    }
    QorTest::ScriptedWatcher* watcher = nullptr;
    std::shared_ptr<AppKit::Window> parent;
};

// The arguments of one press of Send. machine and row are empty for a send to the file area;
// completion is kept so that the test decides when the send is over.
struct PressedSend {
    std::string fileName;
    std::optional<std::string> machine;
    std::optional<std::size_t> row;
    std::function<void()> completion;
};

} // namespace

TEST_F(SendDialog, TheFileNameLosesItsInvalidCharactersAndAnEmptyOneDisablesSend)
{
    auto d = Present();
    std::vector<PressedSend> pressed;
    d->sendPressedBlock = [&](const std::string& f, const std::optional<std::string>& m, std::optional<std::size_t> r,
                              std::function<void()> c) { pressed.push_back({f, m, r, std::move(c)}); };
    auto send = d->sendButton();
    auto status = d->statusField();

    // All ten characters are removed, which leaves an empty name: Send goes off and the status
    // says why.
    TypeName(*d, "/:\\?%*|\"<>");
    EXPECT_FALSE(send->IsEnabled());
    EXPECT_EQ(status->StringValue(), kBadFileNameStatus);
    // Loses ':' and '?' and becomes "abc.vp3"; the dot stays. A name that is usable after the
    // removal also clears the status.
    TypeName(*d, "a:b?c.vp3");
    EXPECT_TRUE(send->IsEnabled());
    EXPECT_EQ(status->StringValue(), "");

    harness.Click(send);
    harness.RunUntilIdle();
    ASSERT_EQ(pressed.size(), 1u);
    EXPECT_EQ(pressed[0].fileName, "abc.vp3");
    EXPECT_FALSE(pressed[0].machine);
    EXPECT_EQ(d->fileNameTextField()->StringValue(), "abc.vp3");
    EXPECT_EQ(d->fileName(), "abc.vp3");
    // Sending: both buttons wait for the owner's completion.
    EXPECT_FALSE(send->IsEnabled());
    EXPECT_FALSE(d->closeButton()->IsEnabled());
    // The owner's answer gives both buttons back and drops the timer that would otherwise have
    // re-enabled Close.
    pressed[0].completion();
    harness.RunUntilIdle();
    EXPECT_TRUE(send->IsEnabled());
    EXPECT_TRUE(d->closeButton()->IsEnabled());
    EXPECT_FALSE(d->hasDisableTimer());
    d->closeDialog();
    harness.RunUntilIdle();
    EXPECT_EQ(parent->AttachedSheet(), nullptr);
}

TEST_F(SendDialog, CloseComesBackTenSecondsAfterSendWhenTheOwnerNeverAnswers)
{
    auto d = Present();
    int presses = 0;
    // The block drops its completion without calling it, like an owner that never answers.
    d->sendPressedBlock = [&](const std::string&, const std::optional<std::string>&, std::optional<std::size_t>,
                              std::function<void()>) { ++presses; };
    TypeName(*d, "rose");
    harness.Click(d->sendButton());
    harness.RunUntilIdle();
    EXPECT_EQ(presses, 1);
    // Stops half a second short of the limit; the next step of one second ends half a second past
    // it, so the two checks enclose the moment.
    harness.Advance(kSendDialogCloseBackSeconds - 0.5);
    EXPECT_FALSE(d->closeButton()->IsEnabled());
    harness.Advance(1);
    harness.RunUntilIdle();
    EXPECT_TRUE(d->closeButton()->IsEnabled());
    // The timer gives back Close alone: the send may still be running, so a second one stays
    // barred.
    EXPECT_FALSE(d->sendButton()->IsEnabled());
    d->closeDialog();
}

TEST_F(SendDialog, TheMachineListShowsItsEmptyRowAndKeepsOrResetsTheSelection)
{
    auto d = Present();
    auto table = d->listTableView();
    ChooseMachineTarget(*d);
    EXPECT_TRUE(d->cloudOrExpress());
    EXPECT_TRUE(table->IsEnabled());
    EXPECT_FALSE(d->fileNameTextField()->IsEnabled());
    // An empty list still has one row, which holds the notice; a row count of 1 therefore does not
    // mean one machine.
    ASSERT_EQ(table->NumberOfRows(), 1u);
    EXPECT_EQ(table->ObjectValueAt(0, 0).AsString(), kNoMachinesDiviviredRow);
    ClickRow(*d, 0);
    EXPECT_EQ(table->SelectedRow(), -1); // the empty-list row cannot be chosen
    EXPECT_FALSE(d->sendButton()->IsEnabled());

    std::vector<std::string> chosen;
    // Collects the names the dialog reports, both for the click and for selections it changes
    // itself.
    d->deviceSelectionChangedBlock = [&](const std::string& name) { chosen.push_back(name); };
    d->setDeviceList({"Alpha", "Beta", "Gamma"});
    harness.RunUntilIdle();
    ClickRow(*d, 1);
    EXPECT_EQ(d->selectedDevice(), std::optional<std::string>("Beta"));
    EXPECT_TRUE(d->sendButton()->IsEnabled());

    // The cases build on each other: each starts from the selection the one before it left,
    // beginning with "Beta" in row 1. In the third the row goes from 1 to 0 because the name is
    // followed, not the index. In the last "Beta" is gone, so row 0 and "Omega" take over.
    struct Case {
        std::vector<std::string> list;
        std::int64_t row;
        const char* selected;
    } const cases[] = {
        {{"Alpha", "Beta", "Gamma"}, 1, "Beta"}, // the same names: left alone
        {{"Zeta", "Beta"}, 1, "Beta"},           // the name moved with its machine
        {{"Beta", "Zeta"}, 0, "Beta"},
        {{"Omega", "Zeta"}, 0, "Omega"},         // gone: row 0
    };
    for (const auto& c : cases) {
        d->setDeviceList(c.list);
        harness.RunUntilIdle();
        EXPECT_EQ(table->SelectedRow(), c.row) << c.selected;
        EXPECT_EQ(d->selectedDevice(), std::optional<std::string>(c.selected));
    }
    EXPECT_EQ(chosen.front(), "Beta");
    // The fall back to row 0 is reported to the owner as well, though nobody clicked.
    EXPECT_EQ(chosen.back(), "Omega");

    // The table keeps every machine, however many and however named.
    std::vector<std::string> many(10000);
    // Row 0 has an empty name, row 1 one of 10000 letters, and the others "M" with their index, so
    // row 9999 must read "M9999".
    for (std::size_t i = 0; i < many.size(); ++i)
        many[i] = i == 0 ? std::string() : i == 1 ? std::string(10000, 'n') : "M" + std::to_string(i);
    d->setDeviceList(many);
    harness.RunUntilIdle();
    EXPECT_EQ(table->NumberOfRows(), 10000u);
    EXPECT_EQ(table->ObjectValueAt(0, 9999).AsString(), "M9999");

    // Back to the file area: the name is checked again.
    d->setFileName("");
    harness.RunUntilIdle();
    // The name was emptied while the machine target was on; going back to the file area has to
    // notice that and keep Send off.
    harness.Click(d->sendToCloudSelectedButton());
    harness.RunUntilIdle();
    EXPECT_FALSE(d->cloudOrExpress());
    EXPECT_FALSE(table->IsEnabled());
    EXPECT_FALSE(d->sendButton()->IsEnabled());
    d->closeDialog();
}

TEST_F(SendDialog, ForbiddenMachineSendsKeepTheFileAreaAndHelpFollowsTheTarget)
{
    auto d = Present();
    d->setDisableSendExpress(true);
    harness.RunUntilIdle();
    EXPECT_FALSE(d->sendToDeviceSelectedButton()->IsEnabled());
    // With machine sends forbidden the file area is the chosen target, so the dialog is never
    // without one.
    EXPECT_EQ(d->sendToCloudSelectedButton()->State(), 1);

    std::vector<std::string> opened;
    QorSoftware::Services::HelpEnvironment env;
    // Plays the download of the topic list: a line pairs a topic with its page, one for each
    // target.
    env.download = [](const std::string&) {
        QorSoftware::Skeinhub::UrlRequestResult<std::string> r;
        r.value = "SendToSkeinhub,page-cloud\nSendToMachine,page-machine\n";
        r.httpStatus = 200;
        return r;
    };
    // Records the address and reports success, so no browser is started.
    env.open = [&](const std::string& url) {
        opened.push_back(url);
        return true;
    };
    env.preference = [](const std::string&) { return std::optional<std::string>(); };
    env.genericHelpLogging = [] { return std::optional<long long>(); };
    SendToDialogWindowController::Help().SetEnvironment(env);
    harness.Click(harness.ViewWithIdentifier(*d->GetWindow(), "help"));
    // The machine target has to be allowed again before it can be clicked for the second help
    // request.
    d->setDisableSendExpress(false);
    harness.RunUntilIdle();
    ChooseMachineTarget(*d);
    harness.Click(harness.ViewWithIdentifier(*d->GetWindow(), "help"));
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_NE(opened[0].find("page-cloud"), std::string::npos) << opened[0];
    EXPECT_NE(opened[1].find("page-machine"), std::string::npos) << opened[1];
    d->closeDialog();
}

TEST_F(SendDialog, WithoutAWindowTheDialogRunsModallyUntilClosed)
{
    bool shown = false;
    // Set up before presenting, because presentInWindow(nullptr) returns only when the modal run
    // is over; the click on Close happens inside that run.
    harness.AnswerModal([&](AppKit::ModalRequest& r) {
        shown = r.window && r.window->IsVisible();
        harness.Click(harness.ControlWithTitle(*r.window, "Close"));
        return AppKit::kModalResponseStop;
    });
    auto d = SendToDialogWindowController::presentInWindow(nullptr);
    EXPECT_TRUE(shown);
    EXPECT_TRUE(d->isRunModalForWindow());
    // The controller outlives the run, but its window is hidden and the application has no modal
    // window left.
    EXPECT_FALSE(d->GetWindow()->IsVisible());
    EXPECT_EQ(AppKit::Application::Shared()->ModalWindow(), nullptr);
}

TEST_F(SendDialog, AHelperWithoutDataSourcesSendsNothingAndGivesTheButtonsBack)
{
    {
        // The same mutex that GetMachines() takes, since the fields are written directly here.
        std::lock_guard lock(watcher->m);
        watcher->machines.resize(1);
        watcher->machines[0].name = "Studio";
        watcher->machines[0].clientId = "studio-1";
    }
    auto document = Foundation::Make<AppKit::Document>();
    document->AddWindowController(Foundation::Make<AppKit::WindowController>(parent));
    document->SetFileUrl(Foundation::Url::FileUrlWithPath("/tmp/tulip.vp3"));
    auto helper = Foundation::Make<SendToSkeinhubCloudHelper>();
    // Neither data callback is set, so both targets reach the point of sending with nothing to
    // send.
    helper->document = document;
    helper->performOneSendWithUI();
    harness.RunUntilIdle();
    auto d = helper->sheet;
    // The proposed name is the document's file name without its extension: tulip.vp3 gives
    // "tulip".
    EXPECT_EQ(d->fileNameTextField()->StringValue(), "tulip");
    for (const bool toMachine : {false, true}) {
        SCOPED_TRACE(toMachine);
        if (toMachine) {
            harness.Click(d->sendToDeviceSelectedButton());
            harness.RunUntilIdle();
            // A machine send needs a chosen row; without one Send would be off.
            ClickRow(*d, 0);
        }
        harness.Click(d->sendButton());
        harness.RunUntilIdle();
        EXPECT_TRUE(d->sendButton()->IsEnabled());
        EXPECT_TRUE(d->closeButton()->IsEnabled());
        EXPECT_FALSE(d->hasDisableTimer());
    }
    EXPECT_EQ(helper->filename, "tulip");
    d->closeDialog();
}

// --- The cloud send helper -----------------------------------------------------------------

namespace {

class SendDialogDocument : public AppKit::Document {
    QOR_OBJECT(SendDialogDocument, AppKit::Document)
};

// Adds the loopback server and a document with the cloud helper to the dialog fixture. SetUp can
// skip before the document and helper exist, so TearDown, which runs even then, checks for them.
class CloudHelperSends : public SendDialog {
protected:
    void SetUp() override
    {
        if (!cloud.Start())
            GTEST_SKIP() << "no loopback HTTPS server (openssl or python missing)";
        server = cloud.server.get();
        document = Foundation::Make<SendDialogDocument>();
        document->SetFileUrl(Foundation::Url::FileUrlWithPath("/home/ann/Roses/rose.qh4"));
        auto wc = Foundation::Make<AppKit::WindowController>(parent);
        document->AddWindowController(wc);
        helper = Foundation::Make<SendToSkeinhubCloudHelper>();
        helper->document = document;
    }
    void TearDown() override
    {
        // The dialog closes before the cloud service is taken down. helper is null after a skipped
        // SetUp, and sheet is null when a test has cleared it.
        if (helper && helper->sheet)
            helper->sheet->closeDialog();
        cloud.Stop();
    }
    // Gives up after a bounded time without saying so; the checks that follow have to show whether
    // the condition was met.
    void WaitUntil(const std::function<bool()>& done) { QorTest::PumpUntil(harness, done); }
    // A file that cannot be opened gives an empty vector, not an error.
    static std::vector<std::uint8_t> Sample()
    {
        std::ifstream in(QOR_SAMPLE_DESIGN, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    QorTest::ScopedConfigFolder config;
    QorTest::HeadlessCloudService cloud;
    // Owned by cloud; set in SetUp once the server runs.
    QorTest::LoopbackHttpServer* server = nullptr;
    std::shared_ptr<SendDialogDocument> document;
    std::shared_ptr<SendToSkeinhubCloudHelper> helper;
};

} // namespace

TEST_F(CloudHelperSends, ADocumentsQh4DesignGoesToTheFileAreaAsVp3AfterTheOverwriteQuestion)
{
    ASSERT_TRUE(QorSoftware::Skeinhub::StoreSessionToken("HELPER-TOKEN"));
    // The shared routes come without braces, so they are wrapped here and a catch-all is added
    // that answers any other request with an empty object.
    server->SetRoutes("{" + QorTest::FileAreaHoldingRoseRoutes() + R"(, "*": {"status": 200, "body": "{}"}})");
    const auto qh4 = Sample();
    ASSERT_FALSE(qh4.empty());
    // The pair is the data's format and its bytes; the helper, not the callback, does the
    // conversion to VP3.
    helper->getDataForSendToSkeinhubCloudCallback = [&] { return std::optional(std::pair(std::string("qh4"), qh4)); };
    helper->performOneSendWithUI();
    harness.RunUntilIdle();
    auto d = helper->sheet;
    ASSERT_TRUE(d);
    EXPECT_EQ(parent->AttachedSheet(), d->GetWindow());
    EXPECT_EQ(d->fileNameTextField()->StringValue(), "rose");

    std::vector<std::string> asked;
    // The first button means going on with the overwrite. The question is recorded so that the
    // test can tell it was asked exactly once.
    harness.AnswerModal([&](AppKit::ModalRequest& r) {
        if (r.alert)
            asked.push_back(r.alert->MessageText());
        return AppKit::kAlertFirstButtonReturn;
    });
    harness.Click(d->sendButton());
    harness.RunUntilIdle();
    EXPECT_EQ(d->statusField()->StringValue(), "Sending.");
    // The sheet closing by itself is the sign of success, as "Close when completed" is on; the
    // loop has to be pumped for the replies to get there.
    WaitUntil([&] { return parent->AttachedSheet() == nullptr; });
    EXPECT_EQ(asked, std::vector<std::string>{"Sending will overwrite an existing file. Do you wish to continue?"});
    EXPECT_EQ(d->statusField()->StringValue(), "Sending was successful.");
    EXPECT_EQ(parent->AttachedSheet(), nullptr); // "Close when completed" is on
    const auto requests = server->Requests();
    // One request to add, which is refused as existing, one for the listing and one to modify; the
    // first already names rose.vp3 although the document is rose.qh4.
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_NE(requests[0].find("rose.vp3"), std::string::npos);
    EXPECT_EQ(helper->filename, "rose");
    EXPECT_EQ(helper->uploadSheet->extensionNoDot(), "vp3");
    EXPECT_EQ(std::string(helper->uploadSheet->vp3FileBytes.begin(), helper->uploadSheet->vp3FileBytes.begin() + 5),
              "%qor%");
    // The dialog has closed itself, so TearDown is kept from closing it a second time.
    helper->sheet = nullptr;
}

TEST_F(CloudHelperSends, TheChosenRowsMachineGetsTheConvertedDesignAndThisComputerIsNotListed)
{
    ASSERT_TRUE(QorSoftware::Skeinhub::StoreSessionToken("HELPER-TOKEN"));
    server->SetRoutes(R"({"*": {"status": 200, "body": "{}"}})");
    {
        std::lock_guard lock(watcher->m);
        // Two machines share the name "Studio" and differ only in their client id, so a send that
        // went by name could reach the wrong one. The third carries this computer's own id.
        watcher->machines = {{}, {}, {}};
        watcher->machines[0].name = watcher->machines[1].name = "Studio";
        watcher->machines[0].clientId = "studio-1";
        watcher->machines[1].clientId = "studio-2";
        watcher->machines[2].name = "This computer";
        watcher->machines[2].clientId = "self";
    }
    // Has to be stored before the dialog opens, because its machine list leaves out the entry with
    // this id.
    QorSoftware::Skeinhub::StoreDeviceID(std::string("self"));
    const auto qh4 = Sample();
    int asked = 0;
    helper->getDataForSendToSkeinhubMachine = [&] {
        // Counts the calls: one send must ask the document for its data once.
        ++asked;
        QorSoftware::Hoops::HoopRef hoop;
        hoop.id = "H1";
        hoop.width = 2605;
        hoop.height = 2000;
        hoop.orientation = QorSoftware::Hoops::HoopOrientation::Rotated;
        return std::optional(std::tuple(std::string("qh4"), qh4, hoop));
    };
    helper->performOneSendWithUI();
    harness.RunUntilIdle();
    auto d = helper->sheet;
    // Both machines of the same name stay listed; entries are not merged by name.
    EXPECT_EQ(d->deviceList(), (std::vector<std::string>{"Studio", "Studio"}));
    // A connection refresh gives the dialog the list without this computer too.
    {
        std::lock_guard lock(watcher->m);
        watcher->machines.push_back(watcher->machines[2]);
        watcher->machines.back().name = "Loft";
        watcher->machines.back().clientId = "loft-1";
    }
    // The new entry was written straight into the watcher, which tells nobody, so the refresh has
    // to be asked for. The fourth entry, "Loft", becomes the dialog's row 2, as this computer is
    // left out.
    QorSendToSkeinhubMachineHelper::RefreshStatus();
    harness.RunUntilIdle();
    EXPECT_EQ(d->deviceList(), (std::vector<std::string>{"Studio", "Studio", "Loft"}));
    d->closeWhenCompletedCheckButton()->SetState(0);
    ChooseMachineTarget(*d);
    // Row 1 is the second "Studio", so the message must go to studio-2; the first match by name
    // would be studio-1.
    ClickRow(*d, 1);
    harness.Click(d->sendButton());
    harness.RunUntilIdle();
    EXPECT_EQ(asked, 1);
    const auto requests = server->Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_NE(requests[0].find("/server/rest/messages/studio-2"), std::string::npos);
    // Five bytes are 40 bits, and six Base64 characters cover 36 of them: "%qo" gives "JXFv" and
    // "r%" begins "ci". The seventh character also depends on the byte that follows, so the search
    // stops at six.
    EXPECT_NE(requests[0].find("JXFvci"), std::string::npos); // the VP3 writer's "%qor%" in Base64
    EXPECT_FALSE(d->statusField()->StringValue().empty());
    EXPECT_NE(parent->AttachedSheet(), nullptr); // kept open: the box is off
    EXPECT_TRUE(d->sendButton()->IsEnabled());
    QorSoftware::Skeinhub::StoreDeviceID(std::string());
}

// The editor's "Send to Skeinhub" menu against a loopback HTTPS server playing the cloud
// service: the connection status once the watcher has checked, its commands, and a
// design sent to the listed machine; then the send dialog on an open design's window,
// sending to the file area (the existing file replaced after the question) and to the
// machine, with a stand-in for the document's send command giving the design bytes.
#include "Apps/Embroidery/MainMenu.h"
#include "Apps/Embroidery/tests/EditorFixture.h"

#include "Platform/AppKit/Alert.h"
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/TextField.h"
#include "SkeinhubUI1/Core/HoopIdentifier.h"
#include "SkeinhubUI1/Integration/SendDialog/SendToSkeinhubCloudHelper.h"
#include "SkeinhubUI1/Integration/SendToMachine/SendToSkeinhubMachine.h"
#include "SkeinhubUI1/Integration/tests/HeadlessCloudService.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

using namespace QorPlatform;
using namespace QorPlatform::AppKit;
using namespace QorSoftware;

namespace {

constexpr char kCloudMachines[] =
    R"([{"timestamp": "t", "userId": "u", "productId": "P1", "clientUser": "cu", "name": "Studio", )"
    R"("clientId": "id-Studio", "clientType": "machine", "online": true, "acceptedMessages": []}])";

class EditorSendToSkeinhubTest : public Studio::Testing::EditorTest {
protected:
    void SetUp() override { LaunchWithCloud({}); }
    void LaunchWithCloud(const std::vector<std::string>& files)
    {
        Launch(files);
        // After the launch, which installs the program's own request object.
        if (!cloud.Start())
            GTEST_SKIP() << "no loopback HTTPS server (openssl or python missing)";
        server = cloud.server.get();
        server->SetRoutes(std::string(R"({"GET /server/rest/clients": {"body": )") + Quoted(kCloudMachines) +
                          R"(}, "POST /server/rest/messages/id-Studio": {"status": 201, "body": "{}"}, )" +
                          QorTest::FileAreaHoldingRoseRoutes() + "}");
        ASSERT_TRUE(Skeinhub::StoreSessionToken("SCENARIO-TOKEN"));
    }
    void WaitUntil(const std::function<bool()>& done) { QorTest::PumpUntil(harness, done); }
    void WaitForDivivired()
    {
        std::vector<std::string> titles = OpenSendMenu();
        for (int i = 0; i < 40 && (titles.empty() || titles[0] != "Divivired"); ++i) {
            harness.RunUntilIdle();
            titles = OpenSendMenu();
        }
        ASSERT_FALSE(titles.empty());
        ASSERT_EQ(titles[0], "Divivired");
    }
    void TearDown() override
    {
        // Its thread made TLS requests: stopped here, so nothing of it outlives the test.
        SendToMachine::ReplaceDiviviredMachinesForTesting(nullptr);
        cloud.Stop();
    }
    static std::string Quoted(const std::string& text)
    {
        std::string q = "\"";
        for (char c : text) {
            if (c == '"')
                q += '\\';
            q += c;
        }
        return q + "\"";
    }
    std::vector<std::string> OpenSendMenu()
    {
        auto menu = Application::Shared()->MainMenu()->ItemWithTitle(Studio::kSendToSkeinhubMenuTitle)->Submenu();
        menu->Update();
        std::vector<std::string> titles;
        for (const auto& item : menu->Items())
            if (!item->IsHidden())
                titles.push_back(item->IsSeparatorItem() ? "-" : item->Title());
        return titles;
    }
    QorTest::HeadlessCloudService cloud;
    QorTest::LoopbackHttpServer* server = nullptr;
};

} // namespace

TEST_F(EditorSendToSkeinhubTest, TheMenuShowsTheConnectionAndADesignReachesTheListedMachine)
{
    // Each opening asks for a check; the status follows once it has been made.
    std::vector<std::string> titles = OpenSendMenu();
    for (int i = 0; i < 40 && (titles.empty() || titles[0] != "Divivired"); ++i) {
        harness.RunUntilIdle();
        titles = OpenSendMenu();
    }
    EXPECT_EQ(titles, (std::vector<std::string>{"Divivired", "Skeinhub™ Options", "Manage my Account", "-", "Send"}));
    auto menu = Application::Shared()->MainMenu()->ItemWithTitle(Studio::kSendToSkeinhubMenuTitle)->Submenu();
    EXPECT_FALSE(menu->Items()[1]->IsEnabled()); // the status
    EXPECT_TRUE(menu->Items()[2]->IsEnabled());  // the delegate starts the options program
    EXPECT_TRUE(menu->Items()[3]->IsEnabled());

    // The listed machine gets the design; the user reads the outcome.
    const auto machines = SendToMachine::TheDiviviredMachines().GetMachines();
    ASSERT_EQ(machines.size(), 1u);
    auto item = SendToMachine::MakeQorNSMenuItemWithS2SKHMachineDetails(machines[0].name, machines[0].clientId);
    EXPECT_EQ(item->Title(), "Send to Studio");
    std::string shown;
    harness.AnswerModal([&](ModalRequest& r) {
        if (r.alert)
            shown = r.alert->MessageText();
        return kAlertFirstButtonReturn;
    });
    SendToMachine::PerformSendToSkeinhubMachineForMenuItem(item, std::vector<std::uint8_t>(1000, 1),
                                                          SendToMachine::EQorPerformSendToSkeinhubDataType::Vp3FileBytes,
                                                          {"100x100", 100, 100});
    EXPECT_EQ(shown, "Design was sent to the machine.");
    bool posted = false;
    for (const auto& r : server->Requests())
        posted = posted || r.find(R"("target": "/server/rest/messages/id-Studio")") != std::string::npos;
    EXPECT_TRUE(posted);
}

namespace {

class EditorSendDialogTest : public EditorSendToSkeinhubTest {
protected:
    void SetUp() override
    {
        rose = Temp("rose.qh4");
        std::filesystem::copy_file(QOR_SAMPLE_DESIGN, rose);
        LaunchWithCloud({rose});
    }
    // What the document's send command hands the helper: the design's file bytes, and
    // for a machine the document's hoop with them.
    std::shared_ptr<SendToSkeinhubCloudHelper> MakeHelper()
    {
        auto helper = Foundation::Make<SendToSkeinhubCloudHelper>();
        helper->document = Document();
        const std::string path = rose;
        const auto bytes = [path] {
            std::ifstream in(path, std::ios::binary);
            return std::vector<std::uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        };
        helper->getDataForSendToSkeinhubCloudCallback = [bytes] { return std::optional(std::pair(std::string("qh4"), bytes())); };
        std::weak_ptr<Studio::EmbroideryDocument> doc = Document();
        helper->getDataForSendToSkeinhubMachine = [bytes, doc] {
            auto d = doc.lock();
            const Hoops::HoopRef hoop = d && d->hoopId() ? d->hoopId()->getHoopRef() : Hoops::HoopRef{};
            return std::optional(std::tuple(std::string("qh4"), bytes(), hoop));
        };
        return helper;
    }
    std::size_t RequestsTo(const std::string& path)
    {
        std::size_t n = 0;
        for (const auto& r : server->Requests())
            n += r.find(path) != std::string::npos ? 1 : 0;
        return n;
    }
    std::string rose;
};

} // namespace

TEST_F(EditorSendDialogTest, TheDialogOnTheDesignsWindowSendsToTheFileAreaAndToTheMachine)
{
    WaitForDivivired();
    auto window = Document()->WindowForSheet();
    ASSERT_TRUE(window);

    // The file area: the design goes as rose.vp3, replacing the file there after the question.
    auto helper = MakeHelper();
    helper->performOneSendWithUI();
    harness.RunUntilIdle();
    auto dialog = helper->sheet;
    ASSERT_TRUE(dialog);
    EXPECT_EQ(window->AttachedSheet(), dialog->GetWindow());
    EXPECT_EQ(dialog->fileNameTextField()->StringValue(), "rose");
    EXPECT_EQ(dialog->deviceList(), std::vector<std::string>{"Studio"});
    std::vector<std::string> asked;
    harness.AnswerModal([&](ModalRequest& r) {
        if (r.alert)
            asked.push_back(r.alert->MessageText());
        return kAlertFirstButtonReturn;
    });
    harness.Click(dialog->sendButton());
    WaitUntil([&] { return window->AttachedSheet() == nullptr; });
    EXPECT_EQ(asked, std::vector<std::string>{"Sending will overwrite an existing file. Do you wish to continue?"});
    EXPECT_EQ(dialog->statusField()->StringValue(), "Sending was successful.");
    EXPECT_EQ(window->AttachedSheet(), nullptr); // closed, as "Close when completed" asks
    EXPECT_EQ(RequestsTo("/server/rest/filearea/modifyFile"), 1u);
    bool named = false;
    for (const auto& r : server->Requests())
        named = named || (r.find("/server/rest/filearea/addFile") != std::string::npos && r.find("rose.vp3") != std::string::npos);
    EXPECT_TRUE(named);

    // The machine: chosen in the dialog's list, sent the design made VP3.
    helper = MakeHelper();
    helper->performOneSendWithUI();
    harness.RunUntilIdle();
    dialog = helper->sheet;
    harness.Click(dialog->sendToDeviceSelectedButton());
    harness.RunUntilIdle();
    auto table = dialog->listTableView();
    const auto row = table->RectOfRow(0);
    harness.ClickAt(table, {row.origin.x + 5, row.origin.y + row.size.height / 2});
    harness.RunUntilIdle();
    ASSERT_EQ(dialog->selectedDevice(), std::optional<std::string>("Studio"));
    const std::size_t before = RequestsTo("/server/rest/messages/id-Studio");
    harness.Click(dialog->sendButton());
    WaitUntil([&] { return window->AttachedSheet() == nullptr; });
    EXPECT_EQ(RequestsTo("/server/rest/messages/id-Studio"), before + 1);
    EXPECT_EQ(dialog->statusField()->StringValue(), "Sending was successful.");
    EXPECT_EQ(window->AttachedSheet(), nullptr);
}

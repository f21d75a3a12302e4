// The editor's "Send to Skeinhub" menu against a loopback HTTPS server playing the cloud
// service: the connection status once the watcher has checked, its commands, and a
// design sent to the listed machine; then the send dialog on an open design's window,
// sending to the file area (the existing file replaced after the question) and to the
// machine through the document's own File ▸ Send to Skeinhub… command.
#include "Apps/Embroidery/MainMenu.h"
#include "Apps/Embroidery/tests/EditorFixture.h"

#include "Platform/AppKit/Alert.h"
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/TextField.h"
#include "EmbroideryEditing/DesignElements/DesignElementList.h"
#include "Platform/Foundation/Base64.h"
#include "Qh4/Emb/Qh4DesignData.h"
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
    // File ▸ Send to Skeinhub…: the document's own command opens the dialog.
    std::shared_ptr<SendToSkeinhubCloudHelper> SendFromTheMenu()
    {
        EXPECT_TRUE(harness.ChooseMenuItem("File/Send to Skeinhub…"));
        harness.RunUntilIdle();
        return Document()->sendToSkeinhubCloudHelper();
    }
    // The Base64 design of the last message to the machine, unescaped.
    std::vector<std::uint8_t> LastMachineDesign()
    {
        std::string line;
        for (const auto& r : server->Requests())
            if (r.find("/server/rest/messages/id-Studio") != std::string::npos)
                line = r;
        const std::string key = "vp3-data-in-base64";
        auto at = line.find(key);
        if (at == std::string::npos)
            return {};
        // The value is the quoted text after "value", escaped once per JSON level.
        at = line.find("value", at + key.size());
        if (at == std::string::npos)
            return {};
        at = line.find_first_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/", at + 5);
        std::string base64;
        for (; at < line.size() && line[at] != '"'; ++at)
            if (line[at] != '\\')
                base64 += line[at];
        return Foundation::Base64Decode(base64).value_or(std::vector<std::uint8_t>{});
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
    // A hoop that holds the flower, lying turned: the machine's bytes are turned with it.
    auto hoop = QORHoopIdentifier::enterSizeHoopWithWidth(3000, 3000)->copy();
    hoop->setDictionaryValue(Foundation::Value(int64_t(1)), kHoopOrientationKey);
    Document()->setHoopId(hoop);
    Document()->updateInHoop();

    // The file area: the design goes as rose.vp3, replacing the file there after the question.
    auto helper = SendFromTheMenu();
    ASSERT_TRUE(helper);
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

    // The file area's bytes are the document's design in its hoop.
    const auto area = helper->getDataForSendToSkeinhubCloudCallback();
    ASSERT_TRUE(area);
    EXPECT_EQ(area->first, "qh4");
    Qh4::Qh4DesignData areaDesign;
    ASSERT_TRUE(SendToMachine::getQh4DesignData(area->second, "qh4", areaDesign));
    EXPECT_EQ(areaDesign.subDesigns.size(), Document()->getDesignsList()->NbOfDesigns(true));

    // The machine: chosen in the dialog's list, sent the design as VP3 with its hoop.
    auto first = helper;
    helper = SendFromTheMenu();
    ASSERT_TRUE(helper);
    EXPECT_NE(helper, first); // the next send replaces the helper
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
    // What the machine got reads back as the design, with as many stitches as the
    // document's source makes.
    const auto sent = LastMachineDesign();
    Qh4::Qh4DesignData machineDesign;
    ASSERT_TRUE(SendToMachine::getQh4DesignData(sent, "vp3", machineDesign)) << sent.size();
    const auto source = helper->getDataForSendToSkeinhubMachine();
    ASSERT_TRUE(source);
    EXPECT_EQ(std::get<0>(*source), "vp3");
    EXPECT_EQ(std::get<1>(*source), sent);
}

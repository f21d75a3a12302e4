// The editor's "Send to Skeinhub" menu against a loopback HTTPS server playing the cloud
// service: the connection status once the watcher has checked, its commands, and a
// design sent to the listed machine.
#include "Apps/Embroidery/MainMenu.h"
#include "Apps/Embroidery/tests/EditorFixture.h"

#include "Platform/AppKit/Alert.h"
#include "Platform/AppKit/Application.h"
#include "SkeinhubUI1/Integration/SendToMachine/SendToSkeinhubMachine.h"
#include "SkeinhubUI1/Integration/tests/HeadlessCloudService.h"

#include <gtest/gtest.h>

#include <chrono>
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
    void SetUp() override
    {
        Launch({});
        // After the launch, which installs the program's own request object.
        if (!cloud.Start())
            GTEST_SKIP() << "no loopback HTTPS server (openssl or python missing)";
        server = cloud.server.get();
        server->SetRoutes(std::string(R"({"GET /server/rest/clients": {"body": )") + Quoted(kCloudMachines) +
                          R"(}, "POST /server/rest/messages/id-Studio": {"status": 201, "body": "{}"}})");
        ASSERT_TRUE(Skeinhub::StoreSessionToken("SCENARIO-TOKEN"));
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

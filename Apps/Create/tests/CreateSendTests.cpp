// The digitizer's 3D view and its sends: View > 3D View… as a sheet that frees what it
// held, the send data made once per dialog and turned afresh for each send, and File >
// Send to Skeinhub… and the Send to Machine menu against a loopback server playing the
// cloud service.
#include "Apps/Create/Doc/DezudizovDocumentFinalDesign.h"
#include "Apps/Create/Doc/SendDataCreator.h"
#include "Apps/Create/tests/CreateFixture.h"

#include "Platform/AppKit/Alert.h"
#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/PopUpButton.h"
#include "Platform/AppKit/Window.h"
#include "Platform/AppKit/Controllers.h"
#include "SkeinhubUI1/LifeView/LifeViewWC.h"
#include "Qh4/Emb/Qh4DesignData.h"
#include "Qh4/Emb/SubDesignQueries.h"
#include "SkeinhubUI1/Core/HoopIdentifier.h"
#include "SkeinhubUI1/Integration/SendDialog/SendToSkeinhubCloudHelper.h"
#include "SkeinhubUI1/Integration/SendToMachine/SendToSkeinhubMachine.h"
#include "SkeinhubUI1/Integration/tests/HeadlessCloudService.h"

#include <gtest/gtest.h>

using namespace QorPlatform;
using namespace QorPlatform::AppKit;
using namespace QorSoftware;
using namespace QorSoftware::Create;
using CommonTypes::RectI;

namespace {

// The fixture for sends without a server. The cloud fixture below builds on it, so a change here
// reaches both sets of tests.
class CreateSendTest : public Testing::CreateTest {
protected:
    // Runs after each test, so a machine list put in by one test does not reach the next.
    void TearDown() override { SendToMachine::ReplaceDiviviredMachinesForTesting(nullptr); }
    // The document's catalogue hoop as one of the given size (0.1 mm) lying turned.
    static std::shared_ptr<QORHoopIdentifier> TurnedHoop(const DezudizovDocument& doc, int width, int height)
    {
        // The document's own hoop lends its id and database, and only the size is replaced. The
        // false argument makes it lie turned: a test below expects isNatural() to be false for
        // such a hoop. A document without a hoop gives null, which the caller has to check.
        const auto base = doc.hoopId();
        if (!base)
            return nullptr;
        return QORHoopIdentifier::hoopWithIdentifier(base->hoopId().c_str(), false, Foundation::Value(int64_t(width)),
                                                     Foundation::Value(int64_t(height)), Foundation::Value(),
                                                     base->database());
    }
    static RectI BoundsOfBytes(const std::vector<uint8_t>& bytes, const std::string& type)
    {
        Qh4::Qh4DesignData data;
        // EXPECT and not ASSERT, because ASSERT returns without a value and this function returns
        // one. After a failed read the test is marked failed and the bounds of whatever was read
        // are still returned.
        EXPECT_TRUE(SendToMachine::getQh4DesignData(bytes, type, data)) << type;
        return Qh4::GetBounds(data.subDesigns, Qh4::EGetBounds::Stitches);
    }
    // Runs the step with every modal answered by its first button and returns the texts of the
    // alerts in the order shown. The idle run after the step also catches alerts put off to the
    // run loop.
    std::vector<std::string> AlertsDuring(const std::function<void()>& step)
    {
        std::vector<std::string> shown;
        harness.AnswerModal([&shown](ModalRequest& r) {
            // Modals that are not alerts are answered too but leave no entry in the list.
            if (r.alert)
                shown.push_back(r.alert->MessageText());
            return kAlertFirstButtonReturn;
        });
        step();
        harness.RunUntilIdle();
        return shown;
    }
};

} // namespace

TEST_F(CreateSendTest, TheThreeDViewShowsACopyOfTheFirstPartAndFreesItWhenClosed)
{
    OpenSampleFlower();
    auto doc = Document();
    ASSERT_TRUE(doc);
    doc->setHoopIdEx(QORHoopIdentifier::enterSizeHoopWithWidth(1300, 1300), false);
    // Weak, so that the test itself does not keep the controller alive. The block below serves the
    // same end: its strong references to the sheet and the button are gone before expired() is
    // asked.
    std::weak_ptr<WindowController> controller;
    {
        ASSERT_TRUE(harness.ChooseMenuItem("View/3D View…"));
        harness.RunUntilIdle();
        auto sheet = doc->WindowForSheet()->AttachedSheet();
        ASSERT_TRUE(sheet);
        controller = sheet->GetWindowController();
        // Shows that the controller was alive while the sheet was open. Without this, the later
        // expired() would also hold for a sheet that had no controller.
        EXPECT_FALSE(controller.expired());
        auto close = harness.ControlWithTitle(*sheet, "Close");
        ASSERT_TRUE(close);
        harness.Click(close);
        harness.RunUntilIdle();
    }
    EXPECT_FALSE(doc->WindowForSheet()->AttachedSheet());
    // Freed once the sheet's own callbacks have returned.
    harness.Advance(0.01);
    EXPECT_TRUE(controller.expired());

    // The segmented control: segment 1 the player, any other the 3D view.
    const struct {
        long segment;
        bool player;
    } cases[] = {{0, false}, {1, true}};
    // Both cases use the same document, so each one closes its sheet before the next opens
    // another.
    for (const auto& c : cases) {
        auto control = Foundation::Make<SegmentedControl>();
        control->SetSegmentCount(2);
        control->SetSelectedSegment(c.segment);
        doc->clickDesignPlayerOrLifeView(control);
        harness.RunUntilIdle();
        auto sheet = doc->WindowForSheet()->AttachedSheet();
        ASSERT_TRUE(sheet) << c.segment;
        // The player is recognised by its controller not being a QorLifeViewWC. For segment 0 the
        // cast succeeds, the negation gives false, and that equals the expected player value.
        EXPECT_EQ(!std::dynamic_pointer_cast<QorLifeViewWC>(sheet->GetWindowController()), c.player) << c.segment;
        auto close = harness.ControlWithTitle(*sheet, "Close");
        ASSERT_TRUE(close);
        harness.Click(close);
        harness.RunUntilIdle();
        EXPECT_FALSE(doc->WindowForSheet()->AttachedSheet()) << c.segment;
    }
}

TEST_F(CreateSendTest, EverySendFromOneDialogSendsTheSameDesignTurnedWithACopyOfTheHoop)
{
    OpenSampleFlower();
    auto doc = Document();
    ASSERT_TRUE(doc);
    // Measured before the hoop changes, as the yardstick for all the sizes below.
    const RectI flower = Qh4::GetBounds(*doc->getExportDesign(), Qh4::EGetBounds::Stitches);
    const int w = flower.right - flower.left, h = flower.bottom - flower.top;
    // Lying turned, the hoop holds the flower only as it lies: the VP3 orientation turns it.
    const int across = 2 * std::max(std::abs(flower.left), std::abs(flower.right)) + 100;
    // Twice the larger distance from the origin, plus 100, leaves 50 on each side of a hoop
    // centred there. With a top of -300 and a bottom of 400 this gives 900, which reaches 450 each
    // way.
    const int down = 2 * std::max(std::abs(flower.top), std::abs(flower.bottom)) + 100;
    // In a square hoop a turned design would fit as well as an unturned one, and the orientation
    // would decide nothing.
    ASSERT_NE(across, down);
    auto hoop = TurnedHoop(*doc, across, down);
    ASSERT_TRUE(hoop);
    doc->setHoopIdEx(hoop, false);
    const auto lying = doc->hoopId()->hoopSize();

    SendDataCreator creator(doc);
    // Stage 1 comes first and runs once; the three stage 2 calls below all draw on what it made.
    ASSERT_TRUE(creator.SendDesignStage1());
    const auto first = creator.SendDesignStage2(false);
    // The machine's send stands between two equal sends on purpose. If it altered the shared
    // design, the second QH4 result would differ from the first.
    const auto machine = creator.SendDesignStage2(true);
    const auto second = creator.SendDesignStage2(false);
    // Checked before the bytes are dereferenced below. The argument picks the format: true yields
    // only VP3 bytes, false only QH4 bytes.
    ASSERT_TRUE(first.qh4Bytes && second.qh4Bytes && machine.vp3Bytes);
    EXPECT_FALSE(first.vp3Bytes);
    EXPECT_FALSE(machine.qh4Bytes);
    EXPECT_EQ(*first.qh4Bytes, *second.qh4Bytes);
    // Equal bounds in both formats mean that the QH4 form is turned as well, not just the VP3
    // form.
    EXPECT_EQ(BoundsOfBytes(*first.qh4Bytes, "qh4"), BoundsOfBytes(*machine.vp3Bytes, "vp3"));
    // Each result carries the hoop's id but the natural orientation, while the document's hoop
    // still lies turned.
    for (const auto* r : {&first, &machine, &second}) {
        EXPECT_EQ(r->hoop.id, hoop->hoopId());
        EXPECT_EQ(r->hoop.orientation, Hoops::HoopOrientation::Natural);
    }
    // Turned a quarter: the flower's height lies across.
    const RectI sent = BoundsOfBytes(*machine.vp3Bytes, "vp3");
    // Width and height change places: a flower 600 wide and 400 high is expected 400 wide and 600
    // high, give or take 4. On failure the old width is printed, which tells an unturned design
    // from a wrongly sized one.
    EXPECT_NEAR(sent.right - sent.left, h, 4) << w;
    EXPECT_NEAR(sent.bottom - sent.top, w, 4);
    // The document and what stage 1 made are as they were.
    EXPECT_FALSE(doc->hoopId()->isNatural());
    EXPECT_EQ(doc->hoopId()->hoopSize().width, lying.width);
    // Turning the kept design in place would show here, since three quarter turns would leave the
    // height lying across.
    const RectI kept = Qh4::GetBounds(creator.finalDesign(), Qh4::EGetBounds::Stitches);
    EXPECT_NEAR(kept.right - kept.left, w, 4);
}

TEST_F(CreateSendTest, NothingToSendOrTooLargeShowsTheSizeAlertAndNoDialog)
{
    // Launched without the sample, the document has no stitches. An empty design is answered with
    // the same message as one that is too large.
    Launch({});
    harness.RunUntilIdle();
    auto empty = Document();
    ASSERT_TRUE(empty);
    EXPECT_EQ(AlertsDuring([&] { empty->SendToSkeinhub(); }), std::vector<std::string>{kDesignTooLargeMessage});
    EXPECT_FALSE(empty->sendToSkeinhubCloudHelper());
    EXPECT_FALSE(empty->WindowForSheet()->AttachedSheet());
    // A machine's item with nothing to send sends and shows nothing.
    auto item = SendToMachine::MakeQorNSMenuItemWithS2SKHMachineDetails("Studio", "id-Studio");
    EXPECT_TRUE(AlertsDuring([&] { empty->sendToSkeinhubMachine(item); }).empty());
    // The validation asks the watcher: without a connection the dialog's item is off.
    EXPECT_EQ(MenuItemTitle("File", "Send to Skeinhub"), "(disabled) Send to Skeinhub…");
    EXPECT_EQ(MenuItemTitle(kCreateDisplayName, "Skeinhub"), "Skeinhub™ Options…");
}

namespace {

// The one machine the service reports. Its clientId has to match the message route in SetUp and
// the path counted in the test, and its name becomes the menu title and the dialog's device entry.
constexpr char kCloudMachines[] =
    R"([{"timestamp": "t", "userId": "u", "productId": "P1", "clientUser": "cu", "name": "Studio", )"
    R"("clientId": "id-Studio", "clientType": "machine", "online": true, "acceptedMessages": []}])";

class CreateSendToCloudTest : public CreateSendTest {
protected:
    void SetUp() override
    {
        OpenSampleFlower();
        // Skipping here leaves out the test body but not TearDown, so Stop() is also called for a
        // service that did not start.
        if (!cloud.Start())
            GTEST_SKIP() << "no loopback HTTPS server (openssl or python missing)";
        // Borrowed: cloud owns the server.
        server = cloud.server.get();
        // The reply body is a JSON string within the JSON of the routes, so each quote in the list
        // needs a backslash: {"name" becomes {\"name\". Nothing else is escaped, so the list must
        // hold no backslashes or line breaks.
        std::string machines = "\"";
        for (char c : std::string(kCloudMachines)) {
            if (c == '"')
                machines += '\\';
            machines += c;
        }
        machines += "\"";
        // The routes are set before the token is stored, so requests made with the token find
        // their replies. The addFile body is escaped by hand in the way the loop above does it.
        server->SetRoutes(std::string(R"({"GET /server/rest/clients": {"body": )") + machines +
                          R"(}, "POST /server/rest/messages/id-Studio": {"status": 201, "body": "{}"}, )"
                          R"("POST /server/rest/filearea/addFile": {"body": "{\"result\": {\"sequence-number\": )"
                          R"(\"{{seq}}\", \"operation-status\": \"0\"}}"}})");
        ASSERT_TRUE(Skeinhub::StoreSessionToken("SCENARIO-TOKEN"));
        Document()->setHoopIdEx(QORHoopIdentifier::enterSizeHoopWithWidth(1300, 1300), false);
    }
    void TearDown() override
    {
        // The override hides the base version, so the machine list is reset by an explicit call,
        // before the service stops.
        CreateSendTest::TearDown();
        cloud.Stop();
    }
    // File > Send to Machine, opened as a user opens it: the visible titles.
    std::vector<std::string> OpenMachineMenu()
    {
        auto menu = MachineMenu();
        // Update() does what opening the menu does, so the titles have to be read after it.
        menu->Update();
        std::vector<std::string> titles;
        for (const auto& item : menu->Items())
            if (!item->IsHidden())
                titles.push_back(item->Title());
        return titles;
    }
    static std::shared_ptr<Menu> MachineMenu()
    {
        return Application::Shared()->MainMenu()->ItemWithTitle("File")->Submenu()->ItemWithTitle("Send to Machine")->Submenu();
    }
    // Counts the recorded requests that contain the path anywhere. A request counts once, however
    // often the path occurs in it.
    std::size_t RequestsTo(const std::string& path)
    {
        std::size_t n = 0;
        for (const auto& r : server->Requests())
            n += r.find(path) != std::string::npos ? 1 : 0;
        return n;
    }
    QorTest::HeadlessCloudService cloud;
    QorTest::LoopbackHttpServer* server = nullptr;
};

} // namespace

TEST_F(CreateSendToCloudTest, TheMachineMenuSendsTheFlowerAndTheDialogSendsItToTheFileArea)
{
    // Opening the menu asks the watcher for a check; the machine shows once it is made.
    std::vector<std::string> titles = OpenMachineMenu();
    // Real time has to pass because the reply comes over a real connection. 400 rounds of 25 ms
    // allow about ten seconds, and the loop ends as soon as the machine shows. After a timeout the
    // ASSERT prints the last titles.
    for (int i = 0; i < 400 && titles != std::vector<std::string>{"Send to Studio"}; ++i) {
        harness.RunUntilIdle();
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
        titles = OpenMachineMenu();
    }
    ASSERT_EQ(titles, std::vector<std::string>{"Send to Studio"});
    std::vector<std::string> shown;
    harness.AnswerModal([&](ModalRequest& r) {
        if (r.alert)
            shown.push_back(r.alert->MessageText());
        return kAlertFirstButtonReturn;
    });
    ASSERT_TRUE(harness.ChooseMenuItem("File/Send to Machine/Send to Studio"));
    harness.RunUntilIdle();
    EXPECT_EQ(shown, std::vector<std::string>{"Design was sent to the machine."});
    EXPECT_EQ(RequestsTo("/server/rest/messages/id-Studio"), 1u);

    // Connected now: File > Send to Skeinhub… opens the send dialog on the window.
    ASSERT_EQ(MenuItemTitle("File", "Send to Skeinhub"), "Send to Skeinhub…");
    ASSERT_TRUE(harness.ChooseMenuItem("File/Send to Skeinhub…"));
    harness.RunUntilIdle();
    auto helper = Document()->sendToSkeinhubCloudHelper();
    ASSERT_TRUE(helper);
    // Held in a variable because the status field is read after the sheet has left the window.
    auto dialog = helper->sheet;
    ASSERT_TRUE(dialog);
    auto window = Document()->WindowForSheet();
    EXPECT_EQ(window->AttachedSheet(), dialog->GetWindow());
    EXPECT_EQ(dialog->deviceList(), std::vector<std::string>{"Studio"});
    harness.Click(dialog->sendButton());
    // A successful send closes the sheet by itself, so its going is the sign that the sending has
    // ended.
    QorTest::PumpUntil(harness, [&] { return window->AttachedSheet() == nullptr; });
    EXPECT_EQ(dialog->statusField()->StringValue(), "Sending was successful.");
    EXPECT_GE(RequestsTo("/server/rest/filearea/addFile"), 1u);
    const auto area = helper->getDataForSendToSkeinhubCloudCallback();
    ASSERT_TRUE(area);
    EXPECT_EQ(area->first, "qh4");
}

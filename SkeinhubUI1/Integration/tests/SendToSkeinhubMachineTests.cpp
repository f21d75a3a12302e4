// The send menus over a scripted watcher, the machine sends against a loopback HTTPS
// server playing the cloud service, the status refresh, the options command, and the
// send helper's machine snapshot, hoops and chosen machine.
#include "SkeinhubUI1/Integration/SendToMachine/SendToSkeinhubMachine.h"

#include "Platform/AppKit/Headless/GTest/HeadlessTest.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/TestSessionBus.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Graphics/BitmapImageRep.h"
#include "Platform/Graphics/Image.h"
#include "Platform/Foundation/tests/TempFolder.h"
#include "Skeinhub/SessionStore.h"
#include "Skeinhub/tests/CloudTestServer.h"
#include "SkeinhubUI1/Core/ConfigureLauncher.h"
#include "SkeinhubUI1/Integration/SendDialog/SendToSkeinhubCloudHelper.h"
#include "SkeinhubUI1/Integration/tests/ScriptedWatcher.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <fstream>

using namespace QorSoftware::SendToMachine;
using namespace QorPlatform;
using QorSoftware::Skeinhub::IDiviviredMachines;
using QorSoftware::Skeinhub::Machine;
using QorTest::ScriptedWatcher;

namespace {

// Entry i gets the name followed by i and the id "id-" followed by i, so Machines(3)[1] is "M1"
// with "id-1". The tests derive their expected titles and request paths from this rule. With n at
// 0 the list is empty.
std::vector<Machine> Machines(std::size_t n, const std::string& name = "M")
{
    std::vector<Machine> list(n);
    for (std::size_t i = 0; i < n; ++i) {
        list[i].name = name + std::to_string(i);
        list[i].clientId = "id-" + std::to_string(i);
    }
    return list;
}

// The menus of these tests differ at the start only in the tag of this first item, and that tag
// decides what the helper fills in when the menu opens.
std::shared_ptr<AppKit::Menu> SendMenu(std::int64_t tag)
{
    auto menu = Foundation::Make<AppKit::Menu>("Send");
    auto first = menu->AddItem("Send to Skeinhub", Foundation::Sel("dontImplement_first:"));
    first->SetTag(tag);
    return menu;
}

// Starts at 1 to pass over the tagged item, so title k belongs to menu item k + 1. A separator is
// written as "-", and a menu with one item or none gives an empty list.
std::vector<std::string> Titles(const AppKit::Menu& menu)
{
    std::vector<std::string> titles;
    for (std::size_t i = 1; i < menu.Items().size(); ++i)
        titles.push_back(menu.Items()[i]->IsSeparatorItem() ? "-" : menu.Items()[i]->Title());
    return titles;
}

// The watcher, the menu pause and the machine list receiver are shared by the whole process, not
// held by one helper. The constructor therefore swaps in test values and the destructor puts the
// state back, so that one test can't colour the next.
class SendMenus : public AppKit::Headless::HeadlessTest {
protected:
    SendMenus()
    {
        auto w = std::make_unique<ScriptedWatcher>();
        // The raw pointer must be taken before the move on the next line but one, which leaves w
        // empty and hands over the ownership.
        watcher = w.get();
        ReplaceDiviviredMachinesForTesting(std::move(w));
        QorSendToSkeinhubMachineHelper::SetMenuPauseForTesting(0);
        // Made last, so that the scripted watcher and the zero pause are already in place when the
        // helper is built.
        helper = Foundation::Make<QorSendToSkeinhubMachineHelper>();
    }
    ~SendMenus() override
    {
        QorSendToSkeinhubMachineHelper::SetMenuPauseForTesting(kMenuCheckPauseMs);
        // A receiver set by a test captures that test's locals by reference, so it must not stay
        // registered for later tests.
        QorSendToSkeinhubMachineHelper::SetMachineListReceiver(nullptr);
        ReplaceDiviviredMachinesForTesting(nullptr);
    }
    // Stands for the user opening the menu: the helper becomes the delegate and Update lets it
    // fill in the items. It may be called again on the same menu, which then has to show the new
    // state.
    void Open(const std::shared_ptr<AppKit::Menu>& menu)
    {
        menu->SetDelegate(helper);
        menu->Update();
    }
    // Not owned. It is usable until the destructor replaces the installed watcher.
    ScriptedWatcher* watcher = nullptr;
    std::shared_ptr<QorSendToSkeinhubMachineHelper> helper;
};

} // namespace

TEST_F(SendMenus, TheContextMenuFollowsTheWatcher)
{
    auto menu = SendMenu(kContextSendMenuTag);
    watcher->Report(IDiviviredMachines::EStatus::Divivired, Machines(3));
    Open(menu);
    EXPECT_EQ(Titles(*menu), (std::vector<std::string>{"Send to M0", "Send to M1", "Send to M2"}));
    // Item 0 is the tagged one, so item 2 is the second machine, M1 with "id-1". The cast also
    // proves that the row is of the class that carries a machine id.
    auto item = std::dynamic_pointer_cast<QorNSMenuItemWithS2SKHMachineDetails>(menu->Items()[2]);
    ASSERT_TRUE(item);
    EXPECT_EQ(item->machineId(), "id-1");
    EXPECT_EQ(item->Action(), Foundation::Sel("sendToSkeinhubMachine:"));

    // A Divivired status with no machines has a text of its own, while Failed and the
    // out-of-the-way value 77 both read "Disconnected". Seven machines are cut to the first five,
    // in the reported order.
    struct Case {
        IDiviviredMachines::EStatus status;
        std::size_t machines;
        std::vector<std::string> titles;
    } const cases[] = {
        {IDiviviredMachines::EStatus::Divivired, 0, {"No machines connected"}},
        {IDiviviredMachines::EStatus::Failed, 0, {"Disconnected"}},
        {IDiviviredMachines::EStatus(77), 0, {"Disconnected"}},
        {IDiviviredMachines::EStatus::Divivired, 7, {"Send to M0", "Send to M1", "Send to M2", "Send to M3", "Send to M4"}},
    };
    // The same menu is opened again for each case, so rows left over from the opening before would
    // show up as extra titles.
    for (const auto& c : cases) {
        watcher->Report(c.status, Machines(c.machines));
        Open(menu);
        EXPECT_EQ(Titles(*menu), c.titles);
        if (c.machines == 0) {
            EXPECT_FALSE(menu->Items()[1]->IsEnabled()); // nobody implements its action
        }
    }
    // One forced check for each opening: the first one above and the four cases.
    EXPECT_EQ(watcher->forcedChecks, 5);

    // 10,000 machines, names of 0 and 10,000 characters: five listed.
    auto many = Machines(10000);
    many[0].name.clear();
    // "Send to " has 8 characters, so this name must give a title of 10008, which shows that long
    // names are not shortened. The cleared name before it leaves just the prefix with its trailing
    // space.
    many[1].name = std::string(10000, 'n');
    watcher->Report(IDiviviredMachines::EStatus::Divivired, many);
    Open(menu);
    // Six is the tagged item and five machines. It is an ASSERT because the next lines index into
    // the items.
    ASSERT_EQ(menu->Items().size(), 6u);
    EXPECT_EQ(menu->Items()[1]->Title(), "Send to ");
    EXPECT_EQ(menu->Items()[2]->Title().size(), 10008u);
}

TEST_F(SendMenus, TheToolbarMenuShowsTheStatusAndItsCommandsAndOtherMenusStayAsTheyAre)
{
    auto menu = SendMenu(kToolbarSendMenuTag);
    for (const auto& [status, title] : {std::pair{IDiviviredMachines::EStatus::Divivired, "Divivired"},
                                        std::pair{IDiviviredMachines::EStatus::NotSignedIn, "Disconnected"}}) {
        // Two machines are reported in both rounds, yet no machine row is expected: this menu
        // takes only the status from the watcher.
        watcher->Report(status, Machines(2));
        Open(menu);
        EXPECT_EQ(Titles(*menu),
                  (std::vector<std::string>{title, "Skeinhub™ Options", "Manage my Account", "-", "Send"}));
    }
    // The menu still holds the second round here. Items 1 to 3 are the status, the options and the
    // account row, 4 is the separator and 5 is "Send".
    EXPECT_EQ(menu->Items()[1]->Action(), Foundation::Sel("dontImplement_QorS2SKH_connectedDisconnected:"));
    EXPECT_EQ(menu->Items()[2]->Action(), Foundation::Sel("skeinhubOptions:"));
    EXPECT_EQ(menu->Items()[3]->Target(), QorSendToSkeinhubActions::instance());
    EXPECT_EQ(menu->Items()[5]->Action(), Foundation::Sel("SendToSkeinhub:"));

    std::vector<std::string> opened;
    // Takes the place of the real opener, so that the click below records the address and opens no
    // browser. Returning true reports the site as opened.
    SetAccountSiteOpenerForTesting([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    EXPECT_TRUE(menu->PerformActionForItem(menu->Items()[3]));
    // Taken out before the check, because the opener refers to the local list.
    SetAccountSiteOpenerForTesting({});
    EXPECT_EQ(opened, std::vector<std::string>{kAccountSiteAddress});

    // Tag 12 is neither the context nor the toolbar tag: the menu keeps its single item, but
    // opening it still forces one check of the machines.
    auto other = SendMenu(12);
    const int before = watcher->forcedChecks;
    Open(other);
    EXPECT_EQ(other->Items().size(), 1u);
    EXPECT_EQ(watcher->forcedChecks, before + 1);
    // Without items there is no first tag to go by, and the helper must cope with that and add
    // nothing.
    auto empty = Foundation::Make<AppKit::Menu>("Empty");
    Open(empty);
    EXPECT_TRUE(empty->Items().empty());
}

TEST_F(SendMenus, EachRefreshSetsTheStatusAndTellsTheLiveHelpersAndTheDialog)
{
    std::vector<std::string> names;
    QorSendToSkeinhubMachineHelper::SetMachineListReceiver([&](const std::vector<std::string>& n) { names = n; });
    // A second live helper shows that a refresh reaches every helper and not just the one that a
    // menu uses as its delegate.
    auto second = Foundation::Make<QorSendToSkeinhubMachineHelper>();
    int firstSeen = 0, secondSeen = 0;
    auto t1 = Foundation::Observe(helper, kStatusImageKey, 0, [&](const Foundation::ObservedChange&) { ++firstSeen; });
    auto t2 = Foundation::Observe(second, kStatusImageKey, 0, [&](const Foundation::ObservedChange&) { ++secondSeen; });
    watcher->Report(IDiviviredMachines::EStatus::Divivired, Machines(2));
    // The effects of a report are looked at only after the main loop has run dry, since they may
    // be queued on it.
    harness.RunUntilIdle();
    EXPECT_EQ(QorSendToSkeinhubMachineHelper::statusImageName(), kDiviviredImageName);
    // At least one change is asked for, not exactly one: how many notices a refresh sends is left
    // open.
    EXPECT_GE(firstSeen, 1);
    EXPECT_GE(secondSeen, 1);
    EXPECT_EQ(names, (std::vector<std::string>{"M0", "M1"}));
    // The bound picture follows: a green dot, else a grey crossed ring.
    const auto centreOf = [](const std::shared_ptr<Graphics::Image>& image) {
        // Stays all zero if the picture or its bitmap is missing. The EXPECT lines then report the
        // failure, and the early return and the check on rep keep a null pointer from being used.
        std::array<std::uint8_t, 4> px{};
        EXPECT_TRUE(image);
        if (!image)
            return px;
        auto rep = std::dynamic_pointer_cast<Graphics::BitmapImageRep>(image->Representations().at(0));
        EXPECT_TRUE(rep);
        if (rep)
            rep->GetSamples8(8, 8, px.data());
        return px;
    };
    const auto on = centreOf(helper->imageForDiviviredStatus());
    // The samples are red, green, blue and alpha. Green has to lead red by more than 60 at the
    // centre, and alpha 255 means that the dot is opaque there.
    EXPECT_GT(on[1], on[0] + 60);
    EXPECT_EQ(on[3], 255);

    // Read before the helper goes, so that a notice sent while it is destroyed would be counted
    // too.
    const int secondBefore = secondSeen;
    second.reset();
    const int firstBefore = firstSeen;
    watcher->Report(IDiviviredMachines::EStatus::Unauthorized, {});
    harness.RunUntilIdle();
    EXPECT_EQ(QorSendToSkeinhubMachineHelper::statusImageName(), kNotDiviviredImageName);
    const auto off = centreOf(helper->imageForDiviviredStatus());
    // Equal red and green fit a grey, whereas the green dot above had them far apart.
    EXPECT_EQ(off[0], off[1]);
    EXPECT_NE(helper->imageForDiviviredStatus(), QorSendToSkeinhubMachineHelper::connected());
    EXPECT_GT(firstSeen, firstBefore);
    // The first helper's count has risen and this one has not moved, so the refresh no longer
    // reaches the destroyed helper.
    EXPECT_EQ(secondSeen, secondBefore);
}

namespace {

using MachineSends = QorTest::IdentityServer;

} // namespace

TEST_F(MachineSends, TheResultCodesAndTheSizeBound)
{
    // The sends need a stored token. The end of the test stores an empty one to show what happens
    // without it.
    ASSERT_TRUE(QorSoftware::Skeinhub::StoreSessionToken("TOKEN-SECRET"));
    const MachineHoop hoop{"100x100", 100, 100};
    // The size limit is inclusive: 300000 bytes go out, 300001 are refused. That case has a 200
    // route waiting, so its failure can only come from the check made before sending. The field
    // requests is compared just as zero or not zero.
    struct Case {
        int status;
        std::size_t bytes;
        bool ok;
        const char* text;
        std::size_t requests;
    } const cases[] = {
        {200, 300000, true, "Sending was successful.", 1},
        {201, 0, true, "Sending was successful.", 1},
        {200, 300001, false, "The design you sent contains too many stitches. Please send using Send to Skeinhub instead.", 0},
        {401, 10, false, "Not signed in to Skeinhub™. Please go to Skeinhub™ Configure and Sign in then try again.", 1},
        {500, 10, false, "Sending failed due to an internal error. Try again later.", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        // The one route is the path ending in "id-2", so a send to a different machine id would
        // not get the answer of the case.
        server->SetRoutes(QorTest::OneRoute("POST /server/rest/messages/id-2", c.status, "{}"));
        // The server keeps its requests from case to case, so each case compares with the count
        // before its own send.
        const std::size_t before = server->Requests().size();
        const auto [ok, text] = PerformSendToSkeinhubMachine("Studio", "id-2", std::vector<std::uint8_t>(c.bytes, 7),
                                                             EQorPerformSendToSkeinhubDataType::Vp3FileBytes, hoop);
        EXPECT_EQ(ok, c.ok);
        EXPECT_EQ(text, c.text);
        // Whether anything was sent is what counts here.
        EXPECT_EQ(server->Requests().size() == before, c.requests == 0);
    }
    // Port 1 on the loopback address has no server of this test behind it, so the connection
    // fails. That must read as a missing connection and not as an internal error.
    QorSoftware::Skeinhub::SetCloudServiceHost("https://127.0.0.1:1");
    EXPECT_EQ(PerformSendToSkeinhubMachine("Studio", "id-2", {1}, EQorPerformSendToSkeinhubDataType::Vp3FileBytes, hoop)
                  .second,
              "No internet connection. Please check your internet connection and try again.");
    // The host still points to the dead port, yet the text is now the one about signing in. So the
    // token is looked at before a connection is tried.
    QorSoftware::Skeinhub::StoreSessionToken("");
    EXPECT_EQ(PerformSendToSkeinhubMachine("Studio", "id-2", {1}, EQorPerformSendToSkeinhubDataType::Vp3FileBytes, hoop)
                  .second,
              "Not signed in to Skeinhub™. Please go to Skeinhub™ Configure and Sign in then try again.");
    EXPECT_EQ(allLines().find("TOKEN-SECRET"), std::string::npos);
}

TEST(SkeinhubOptions, StartsTheProgramItsDesktopIdNamesAndAsksForTheDivivirionTab)
{
    // The tab request travels as a distributed notification, so the test's own session bus has to
    // be up before the observer is added.
    Foundation::TestSessionBus::Shared();
    QorTest::TempFolder data("qor-xdg");
    // By the XDG rules a desktop entry is looked up under "applications" in the data home, as the
    // desktop id followed by ".desktop".
    std::filesystem::create_directories(data.path() / "applications");
    const auto program = data.file("configure.sh");
    // The stream is a temporary and is closed at the end of the statement, so the script is
    // complete on disk before it gets its execute permission and is started. It just exits with 0.
    std::ofstream(program) << "#!/bin/sh\nexit 0\n";
    std::filesystem::permissions(program, std::filesystem::perms::owner_all);
    std::ofstream(data.path() / "applications" / (std::string(kQorConfigureDesktopId) + ".desktop"))
        << "[Desktop Entry]\nType=Application\nName=Configure\nExec=" << program.string() << "\n";
    const char* old = std::getenv("XDG_DATA_HOME");
    // Copied, because the setenv below may invalidate the text that old points to. Afterwards old
    // serves only to tell whether the variable was set.
    const std::string saved = old ? old : "";
    setenv("XDG_DATA_HOME", data.path().c_str(), 1);
    std::vector<std::string> seen;
    // Registered before the options command runs, so that the signal can't be sent before there is
    // a listener.
    const auto id = Foundation::AddDistributedNotificationObserver(ConfigureOpenTabSignal(),
                                                                   [&](const std::string& text) { seen.push_back(text); });
    EXPECT_TRUE(PerformSkeinhubOptions());
    // The main loop must turn for the notification to arrive. After five seconds without one the
    // list stays empty and the last check fails.
    Foundation::RunMainLoopUntil([&] { return !seen.empty(); }, std::chrono::seconds(5));
    Foundation::RemoveDistributedNotificationObserver(id);
    // A variable that was not set is removed again, since an empty value is not the same as none.
    if (old)
        setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(seen, std::vector<std::string>{"Divivirion"});
}

TEST_F(SendMenus, TheSnapshotLeavesThisComputerOutAndHoopsAreWholeMillimetres)
{
    watcher->Report(IDiviviredMachines::EStatus::Divivired, Machines(3));
    // Makes this computer the second machine of the three, so the snapshot has to leave out M1.
    QorSoftware::Skeinhub::StoreDeviceID(std::string("id-1"));
    const auto info = setupMachinesInfo();
    // The device id lives in the user defaults and would outlast the test, so it is cleared as
    // soon as the snapshot is taken.
    Foundation::UserDefaults(QorSoftware::Skeinhub::kSkeinhubDefaultsDomain).SetObject("deviceID", Foundation::Value());
    EXPECT_EQ(info->names, (std::vector<std::string>{"M0", "M2"}));
    ASSERT_EQ(info->machines.size(), 2u);
    // Names and machines stay in step after the omission: row 1 is M2 in one list and "id-2" in
    // the other.
    EXPECT_EQ(info->machines[1].clientId, "id-2");

    // Every case starts from 2605 by 2000, and 2605 gives 260 without a fraction. Natural keeps
    // 260 by 200 and Rotated swaps them to 200 by 260, except for ENTER_SIZE_HOOP, which keeps its
    // sides even when rotated.
    struct Case {
        const char* id;
        QorSoftware::Hoops::HoopOrientation orientation;
        float width, height;
    } const cases[] = {
        {"H1", QorSoftware::Hoops::HoopOrientation::Rotated, 200, 260},
        {"H1", QorSoftware::Hoops::HoopOrientation::Natural, 260, 200},
        {"ENTER_SIZE_HOOP", QorSoftware::Hoops::HoopOrientation::Rotated, 260, 200},
    };
    for (const auto& c : cases) {
        QorSoftware::Hoops::HoopRef hoop;
        hoop.id = c.id;
        hoop.orientation = c.orientation;
        hoop.width = 2605;
        hoop.height = 2000;
        const auto h = MachineHoopFor(hoop);
        EXPECT_EQ(h.id, c.id);
        EXPECT_EQ(h.width, c.width);
        EXPECT_EQ(h.height, c.height);
    }
}

TEST_F(MachineSends, TheChosenRowsMachineGetsTheDesignWhenTwoShareAName)
{
    ASSERT_TRUE(QorSoftware::Skeinhub::StoreSessionToken("TOKEN-SECRET"));
    // Every path is answered with success, so a send to the wrong twin would succeed as well. Only
    // the target of the request, checked below, tells the two apart.
    server->SetRoutes(R"({"*": {"status": 200, "body": "{}"}})");
    MachinesInfo info;
    info.machines = Machines(2, "Studio");
    // Overwrites "Studio0" and "Studio1" so that the names are equal, while the ids stay "id-0"
    // and "id-1".
    info.machines[0].name = info.machines[1].name = "Studio";
    info.names = {"Studio", "Studio"};
    const MachineDataSource source = [] {
        QorSoftware::Hoops::HoopRef hoop;
        hoop.id = "H1";
        return std::optional(std::tuple(std::string("vp3"), std::vector<std::uint8_t>{1, 2}, hoop));
    };
    const auto sent = SendDesignToChosenMachine(info, 1, "Studio", source);
    ASSERT_TRUE(sent);
    EXPECT_TRUE(sent->first);
    const auto requests = server->Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_NE(requests[0].find(R"("target": "/server/rest/messages/id-1")"), std::string::npos);
    // A row whose name differs falls back to the first of the name; unknown names send nothing.
    EXPECT_EQ(ChosenMachine(info, 7, "Studio"), &info.machines[0]);
    // Row 0 exists, but the name decides: "Other" fits no machine, so there is none to send to. A
    // machine that is found is returned as a pointer into info, which therefore has to outlive it.
    EXPECT_EQ(ChosenMachine(info, 0, "Other"), nullptr);
    EXPECT_FALSE(SendDesignToChosenMachine(info, 0, "", source));
    // Hands over the type in capitals, where the source above used "vp3", to show that this path
    // refuses it.
    const MachineDataSource qh4 = [] {
        return std::optional(std::tuple(std::string("VP3"), std::vector<std::uint8_t>{1}, QorSoftware::Hoops::HoopRef{}));
    };
    EXPECT_FALSE(SendDesignToChosenMachine(info, 0, "Studio", qh4)); // the machine path compares exactly
    // Still the one request from the first send: none of the refusals reached the server.
    EXPECT_EQ(server->Requests().size(), 1u);
}

TEST(CloudHelperConversion, Qh4IsUploadedAsVp3AndVp3InCapitalsAsItIs)
{
    std::ifstream in(QOR_SAMPLE_DESIGN, std::ios::binary);
    // The extra parentheses around the first iterator keep this from being read as a function
    // declaration.
    const std::vector<std::uint8_t> qh4((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(qh4.empty());
    const auto vp3 = FileAreaVp3Bytes("QH4", qh4);
    ASSERT_TRUE(vp3);
    // Makes sure that the five characters compared on the next line are there.
    ASSERT_GT(vp3->size(), 6u);
    EXPECT_EQ(std::string(vp3->begin(), vp3->begin() + 5), "%qor%"); // the VP3 writer's mark
    // Three bytes that form no real design come back unchanged, so data already marked as VP3 is
    // passed on without being parsed.
    EXPECT_EQ(FileAreaVp3Bytes("VP3", {1, 2, 3}), (std::vector<std::uint8_t>{1, 2, 3}));
    // Bytes that can't be read as a design give no result instead of an empty or partial file.
    EXPECT_FALSE(FileAreaVp3Bytes("qh4", {1, 2, 3}));
    EXPECT_FALSE(convertData({}, "qh4", "vp3"));
    // Good data does not help without a source type: the format is not worked out from the
    // content.
    EXPECT_FALSE(convertData(qh4, "", "vp3"));
}

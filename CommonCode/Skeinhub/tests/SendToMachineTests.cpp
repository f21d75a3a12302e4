// The machine hoop table, the message to a machine and its post to a loopback server.
#include "Skeinhub/SendToMachine.h"

#include "Fundamentals/Base64.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Qh4/Emb/EmbSubDesign.h"
#include "Qh4/Emb/SubDesignQueries.h"
#include "Qh4Values/EmbThread.h"
#include "Skeinhub/MachineHoops.h"
#include "Skeinhub/SessionStore.h"
#include "Skeinhub/tests/CloudTestServer.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace QorSoftware;
using namespace QorSoftware::Skeinhub;
using R = ESendToSkeinhubMachineResult;
using CommonTypes::PointI;

// A known id wins over the size, an exact size comes next, and otherwise a hoop that can hold the
// size is taken. The id "none" matches no row and so forces the choice by size.
TEST(MachineHoops, RowsAreChosenByIdThenSizeThenBestFit)
{
    const auto hoops = MakeHoops_Skeinhub();
    ASSERT_EQ(hoops.size(), 31u);
    struct Case {
        float w, h;
        std::string id;
        std::string name;
        std::int32_t width;
    };
    // 100.005 still counts as 100 but 100.02 does not, so the tolerance lies between the two.
    // Names put the height first: 150 by 240 finds "240x150" with width 150. The sides are not
    // swapped to fit, so 240 by 150 goes to 260x260. 500 by 500 fits nowhere and gets 360x350.
    // With a known id the size of 10 by 10 is ignored.
    const Case cases[] = {
        {100, 100, "none", "100x100M", 100},
        {100.005f, 100.005f, "none", "100x100M", 100},
        {100.02f, 100.02f, "none", "120x120", 120},
        {130, 130, "none", "150x150", 150},
        {40, 40, "none", "80x80", 80},
        {150, 240, "none", "240x150", 150},
        {240, 150, "none", "260x260", 260},
        {500, 500, "none", "360x350", 350},
        {0, 0, "ENTER_SIZE_HOOP", "80x80", 80},
        {10, 10, "SKH_F_100X150", "100x150F_Zovudezar", 150},
        {10, 10, "UNIVERSAL_150X240", "240x150", 150},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto& row = NearestHoop(hoops, c.w, c.h, c.id);
        EXPECT_EQ(row.name, c.name);
        EXPECT_EQ(row.width, c.width);
    }
    // With a size of 0 by 0, only the id can lead to these rows.
    EXPECT_EQ(NearestHoop(hoops, 0, 0, DefaultSendHoopId()).name, "360x260");
    EXPECT_EQ(NearestHoop(hoops, 0, 0, Vp3Version1HoopId()).name, "240x150R_Zovudezar");
}

namespace {

// One colour stitch at (0, 0) and 19 stitches after it, so the last lies at (190, 57). The unequal
// x and y show whether and which way a design was turned.
std::shared_ptr<Qh4::IEmbSubDesign> Design()
{
    auto d = std::make_shared<Qh4::CEmbSubDesign>();
    d->AddColourStitch(Qh4::MakeEmbThread(1, 10, 20, 40, Qh4::MaterialType::Rayon, "M", "1", "N"), PointI{0, 0});
    for (int i = 1; i < 20; ++i)
        d->AddStitch(Qh4::CEmbStitch(PointI{10 * i, 3 * i}, Qh4::EmbStitchType::Stitch, true, true));
    return d;
}

// Returns the raw text of a value, so strings keep their quotes and an empty string reads as two
// quotes. A missing key gives "?", which cannot be mistaken for that. The marker needs the exact
// spacing of the message.
std::string Parameter(const std::string& message, const std::string& key)
{
    const std::string marker = "{ \"key\": \"" + key + "\", \"value\": ";
    const auto at = message.find(marker);
    if (at == std::string::npos)
        return "?";
    // The value is taken to end at the first " }" after the key, so a value holding that text
    // would be cut short.
    const auto end = message.find(" }", at);
    return message.substr(at + marker.size(), end - at - marker.size());
}

using SendServer = QorTest::IdentityServer;

} // namespace

// Covers the message with and without a hoop and design data, then with a device name that needs
// escaping.
TEST(SendMessage, MessageHoldsTheHoopTheDesignAndTheSender)
{
    QorTest::ScopedConfigFolder config;
    SendToSkeinhubMachineData data;
    data.machineId = "m";
    // Bytes whose Base64 holds slashes: each is written escaped.
    data.vp3Data = std::vector<std::uint8_t>{0xFF, 0xFF, 0xFF, 0x3F};
    const std::string message = GenerateJsonTransmissionString(data);
    EXPECT_EQ(message.front(), '\n');
    // No hoop was set in data, so the default send hoop is written: 260 wide and 360 high, with
    // the height first in its name.
    EXPECT_EQ(Parameter(message, "hoop-id"), "\"360x260\"");
    EXPECT_EQ(Parameter(message, "hoop-width"), "260");
    EXPECT_EQ(Parameter(message, "hoop-height"), "360");
    EXPECT_EQ(Parameter(message, "position-x-in-mm"), "0");
    EXPECT_EQ(Parameter(message, "position-y-in-mm"), "0");
    // FF FF FF becomes four slashes, and the last byte 3F becomes "Pw==". Each slash is then
    // written as a backslash and a slash.
    EXPECT_EQ(Parameter(message, "vp3-data-in-base64"), "\"\\/\\/\\/\\/Pw==\"");
    EXPECT_NE(message.find("\"senderId\": \"" + *RetrieveDeviceID() + "\""), std::string::npos);
    // Missing design data must give an empty string, so that the parameter is still present.
    data.vp3Data.reset();
    data.hoop = {"UNIVERSAL_150X240", 150, 240};
    const std::string empty = GenerateJsonTransmissionString(data);
    EXPECT_EQ(Parameter(empty, "vp3-data-in-base64"), "\"\"");
    EXPECT_EQ(Parameter(empty, "hoop-id"), "\"240x150\"");

    // A device name with control bytes still makes valid JSON.
    QorPlatform::Foundation::UserDefaults configure(kConfigureDefaultsDomain);
    configure.SetValue("QorComputerName", std::string("Room\x01\x1b\"/ 2"));
    ASSERT_TRUE(configure.Synchronize());
    const std::string named = GenerateJsonTransmissionString(data);
    EXPECT_NE(named.find("\"senderName\": \"Room\\u0001\\u001B\\\"\\/ 2\""), std::string::npos) << named;
    // Lets an independent parser read the whole message and count its six parameters. With -e, jq
    // reports a false result through its exit code. Without jq this check is left out.
    if (QorTest::HaveTool("jq")) {
        std::ofstream(config.path() + "/m.json") << named;
        EXPECT_TRUE(QorTest::RunCommand("jq -e '.parameters | length == 6' '" + config.path() + "/m.json' >/dev/null 2>&1").ok());
    }
}

// The hoop comes in lying down, 2400 by 1500 in tenths of a millimetre, and the data must hold it
// upright as 150 by 240 millimetres. The designs passed in are turned in place, so the test reads
// the result from its own vector.
TEST(SendMessage, DataOfARotatedOblongHoopTurnsTheDesigns)
{
    const auto db = std::shared_ptr<const Hoops::IDatabase>();
    std::vector<std::shared_ptr<Qh4::IEmbSubDesign>> designs{Design()};
    const auto rotated = Hoops::HoopRef::Make("UNIVERSAL_150X240", Hoops::HoopOrientation::Rotated, 2400, 1500, "", db);
    const auto data = GenerateSendToSkeinhubMachineData(rotated, "m-1", designs);
    ASSERT_TRUE(data);
    EXPECT_EQ(data->machineId, "m-1");
    EXPECT_FLOAT_EQ(data->hoop.width, 150);
    EXPECT_FLOAT_EQ(data->hoop.height, 240);
    ASSERT_TRUE(data->vp3Data && !data->vp3Data->empty());
    const auto last = Qh4::StitchAlgorithms::LastStitch(*designs[0]);
    ASSERT_TRUE(last);
    // A quarter turn maps (x, y) to (-y, x), so the last stitch moves from (190, 57) to (-57,
    // 190).
    EXPECT_EQ(last->pt.x, -57);
    EXPECT_EQ(last->pt.y, 190);

    // A square hoop is the same in both orientations, so the design keeps its last x of 190 even
    // though the hoop is marked as rotated.
    std::vector<std::shared_ptr<Qh4::IEmbSubDesign>> square{Design()};
    const auto same = Hoops::HoopRef::Make("x", Hoops::HoopOrientation::Rotated, 1000, 1000, "", db);
    const auto kept = GenerateSendToSkeinhubMachineData(same, "m", square);
    ASSERT_TRUE(kept);
    EXPECT_EQ(Qh4::StitchAlgorithms::LastStitch(*square[0])->pt.x, 190);
    EXPECT_FLOAT_EQ(kept->hoop.width, 100);
}

// Walks one message through the outcomes in order: no token, the HTTP answers, too large, a token
// of its own and no connection. The same data is changed between the steps, so their order
// matters.
TEST_F(SendServer, PostsToTheMachineAndReportsEachOutcome)
{
    SendToSkeinhubMachineData data;
    data.machineId = "../x?y#z";
    // Exactly the largest size allowed. It must still be sent, and one byte more must not.
    data.vp3Data = std::vector<std::uint8_t>(kMaxSendVp3Bytes, 7);
    // Neither the data nor the store holds a token, so the call ends before any request is made.
    EXPECT_EQ(SendToSkeinhubMachine(data), R::NotSignedIn);
    EXPECT_TRUE(server->Requests().empty());
    ASSERT_TRUE(StoreSessionToken("TOKEN-SECRET"));
    // Both 200 and 201 count as sent. Only 401 has its own result, while 400 and 500 are plain
    // failures. Every answer must also fill in a message text.
    for (const auto& [http, result] : {std::pair{200, R::Sent}, {201, R::Sent}, {400, R::Failed}, {401, R::Unauthorized},
                                       {500, R::Failed}}) {
        server->SetRoutes(QorTest::OneRoute("*", http, ""));
        std::string message;
        EXPECT_EQ(SendToSkeinhubMachine(data, message), result);
        EXPECT_FALSE(message.empty());
    }
    const std::string head = server->Requests().back();
    // The slash, question mark and hash of the id are percent-encoded, so the id stays one path
    // segment and cannot start a query or a fragment.
    EXPECT_NE(head.find(R"("target": "/server/rest/messages/..%2Fx%3Fy%23z")"), std::string::npos) << head.substr(0, 300);
    EXPECT_NE(head.find(R"(["Session-Token", "TOKEN-SECRET"])"), std::string::npos);
    const std::size_t before = server->Requests().size();
    // One byte over the limit is refused before sending: the request count stays the same and the
    // message text stays empty.
    data.vp3Data->push_back(0);
    std::string none;
    EXPECT_EQ(SendToSkeinhubMachine(data, none), R::TooLarge);
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(server->Requests().size(), before);
    data.vp3Data->pop_back();
    // A token in the data goes before the stored one. TOKEN-SECRET is still in the store here, yet
    // the header must carry OTHER-SECRET.
    data.sessionToken = "OTHER-SECRET";
    server->SetRoutes(QorTest::OneRoute("*", 200, ""));
    EXPECT_EQ(SendToSkeinhubMachine(data), R::Sent);
    EXPECT_NE(server->Requests().back().find(R"(["Session-Token", "OTHER-SECRET"])"), std::string::npos);
    SetCloudServiceHost("https://127.0.0.1:1");
    EXPECT_EQ(SendToSkeinhubMachine(data), R::NoDivivirion);
    // The word SECRET is part of both tokens, so one search covers both. Only 500 characters are
    // printed on failure because the log may be long.
    EXPECT_EQ(allLines().find("SECRET"), std::string::npos) << allLines().substr(0, 500);
}

// The upload sheet's names, checks and texts, and its sends over the sender thread
// against a loopback HTTPS server playing the file area.
#include "SkeinhubUI1/Integration/SkeinhubUpload/UploadSheet.h"

#include "Platform/AppKit/Alert.h"
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/Window.h"
#include "Platform/AppKit/Headless/GTest/HeadlessTest.h"
#include "Databases/HoopCatalogue.h"
#include "Platform/Foundation/tests/ScopedConfigFolder.h"
#include "Qh4/Emb/EmbIO.h"
#include "Qh4/Emb/Qh4DesignData.h"
#include "SkeinhubUI1/Integration/tests/HeadlessCloudService.h"

#include <gtest/gtest.h>

#include <fstream>
#include <thread>

using namespace QorPlatform;
using QorSoftware::Skeinhub::Sender::EEndReasons;

namespace {

// Fills the byte fields directly, as a caller would before opening the sheet. A vector left empty
// means that kind of file is not set, which is how the tests choose between VP3, Qh4 and both.
std::shared_ptr<QorSkeinhubUploadSheet> Sheet(std::vector<std::uint8_t> vp3, std::vector<std::uint8_t> qh4 = {})
{
    auto sheet = Foundation::Make<QorSkeinhubUploadSheet>();
    sheet->vp3FileBytes = std::move(vp3);
    sheet->qh4FileBytes = std::move(qh4);
    return sheet;
}

} // namespace

TEST(UploadSheetNames, ProposedNamesChecksAndTheBytesAgree)
{
    auto vp3 = Sheet({1});
    // A proposed name is repaired rather than refused: the slash and the colon each become an
    // underscore, and loading the window adds the extension of the bytes held, giving a_b_c.vp3.
    vp3->setStartFilename(std::string("a/b:c"));
    vp3->windowDidLoad();
    EXPECT_EQ(vp3->filename(), "a_b_c.vp3");
    // With no start name the sheet falls back to "send", and the extension follows the Qh4 bytes.
    auto qh4 = Sheet({}, {2});
    qh4->windowDidLoad();
    EXPECT_EQ(qh4->filename(), "send.qh4");
    // A file URL yields its last path part without the extension. The https address after it is
    // ignored, so the name from the file URL has to survive.
    qh4->setStartFilenameWithFileURL("file:///home/ann/Roses/rose.qh4");
    EXPECT_EQ(qh4->startFilename(), "rose");
    qh4->setStartFilenameWithFileURL("https://example.org/x.qh4");
    EXPECT_EQ(qh4->startFilename(), "rose");

    // Validation rewrites the string it is given. The sheet holds VP3 bytes, so a typed .pes
    // ending is replaced by .vp3 instead of being refused, and a null error pointer is accepted.
    std::string name = "rose.pes";
    EXPECT_TRUE(vp3->validateFilename(name, nullptr));
    EXPECT_EQ(name, "rose.vp3");
    // Typed names are judged more strictly than proposed ones: a forbidden character is refused
    // here, not turned into an underscore. The cases are an empty name, a lone forbidden
    // character, one inside an otherwise good name, the nine forbidden characters together, and a
    // name that is far too long.
    for (const std::string& bad : {std::string(), std::string("?"), std::string("a?b.vp3"), std::string("/\\:*?\"<>|"),
                                  std::string(10000, 'r')}) {
        // Works on a copy because validateFilename may change its argument.
        std::string value = bad;
        BadSendNameError error;
        // The failure message is cut to 20 characters so that the name of 10000 letters does not
        // flood the log.
        EXPECT_FALSE(vp3->validateFilename(value, &error)) << bad.substr(0, 20);
        EXPECT_EQ(error.domain, "net.qorsoftware.zarezidiru12.skeinhub.error.badsendname");
        EXPECT_EQ(error.recoverySuggestion, "Please type in a valid filename and try again.");
    }

    // Both kinds set: the name's kind and the bytes' kind are the same.
    auto both = Sheet({1, 1}, {2, 2, 2});
    EXPECT_EQ(both->extensionNoDot(), "vp3");
    EXPECT_EQ(both->ChosenBytes(), (std::vector<std::uint8_t>{1, 1}));
    // With neither VP3 nor Qh4 bytes, the generic bytes are sent under the extension that was
    // given with them.
    auto generic = Sheet({});
    generic->genericFileBytes = {9};
    generic->genericFileExtension = "pes";
    EXPECT_EQ(generic->extensionNoDot(), "pes");
    EXPECT_EQ(generic->ChosenBytes(), (std::vector<std::uint8_t>{9}));
}

TEST(UploadSheetNames, EachEndReasonHasItsTexts)
{
    // Declining to overwrite reads the same as cancelling, and an empty informative text means
    // that the message stands alone.
    struct Case {
        EEndReasons why;
        const char* message;
        const char* informative;
    } const cases[] = {
        {EEndReasons::Cancelled, "Sending was canceled.", ""},
        {EEndReasons::OverwriteDeclined, "Sending was canceled.", ""},
        {EEndReasons::Succeeded, "Sending was successful.", ""},
        {EEndReasons::LoginFailed, "Sending failed.", "Please go to Skeinhub™ Configure and Sign in then try again."},
        {EEndReasons::Other, "Sending failed.", "Please check your internet connection and try again."},
        {EEndReasons::NoFileArea, "Sending failed.", "Your Skeinhub™ account does not have a file area."},
        {EEndReasons::QuotaExceeded, "Sending failed.",
         "Your Skeinhub™ account has run out of storage. Remove some files and try again."},
    };
    for (const auto& c : cases) {
        const auto s = UploadStatusForEndReason(c.why);
        EXPECT_EQ(s.message, c.message);
        EXPECT_EQ(s.informative, c.informative);
    }
    // Given a file name, the message names the file. Text() joins the message and the informative
    // part with U+2028, a line separator that breaks the line without starting a new paragraph.
    const auto standalone = UploadStatusForEndReason(EEndReasons::Other, std::string("rose.vp3"));
    EXPECT_EQ(standalone.Text(), "Sending rose.vp3 failed.\u2028Please check your internet connection and try again.");
    EXPECT_EQ(UploadStatusText::LineSpacing(13), 6);
}

namespace {

// Gives every sending test its own configuration folder and its own server, so a session token
// stored by one test cannot sign in the next. The folder is declared before the server and
// therefore outlives it on destruction.
class UploadSheetSends : public AppKit::Headless::HeadlessTest {
protected:
    void SetUp() override
    {
        // Skipping in SetUp keeps the test body from running, but GoogleTest still calls TearDown,
        // so Stop must cope with a server that did not start.
        if (!cloud.Start())
            GTEST_SKIP() << "no loopback HTTPS server (openssl or python missing)";
        // A borrowed pointer: the cloud service owns the server, so it must not be used after the
        // fixture is gone.
        server = cloud.server.get();
    }
    void TearDown() override { cloud.Stop(); }
    void WaitUntil(const std::function<bool()>& done) { QorTest::PumpUntil(harness, done); }
    QorTest::ScopedConfigFolder config;
    QorTest::HeadlessCloudService cloud;
    QorTest::LoopbackHttpServer* server = nullptr;
};

} // namespace

TEST_F(UploadSheetSends, WithoutSignInNothingIsSentAndTheButtonStays)
{
    auto sheet = Sheet({1, 2, 3});
    sheet->setFilename("rose.vp3");
    // Without a session token the failure is known at once. The status is read straight after the
    // call, with no pumping in between.
    sheet->actionSend();
    EXPECT_EQ(sheet->status().Text(), "Sending failed.\u2028Please go to Skeinhub™ Configure and Sign in then try again.");
    EXPECT_EQ(sheet->titleForSendCancelButton(), "Send");
    EXPECT_FALSE(sheet->isSending());

    // The standalone path reports through callbacks instead of a sheet status, so the test has to
    // pump until the first text arrives. Comparing the whole vector also proves that no second
    // text came, and the completion callback must stay uncalled.
    std::vector<std::string> shown;
    bool done = false;
    QorSkeinhubUploadSheet::actionSendStandalone(
        sheet, "rose.vp3", [&](const UploadStatusText& s) { shown.push_back(s.Text()); }, [&](bool) { done = true; });
    WaitUntil([&] { return !shown.empty(); });
    EXPECT_EQ(shown, std::vector<std::string>{
                         "Sending rose.vp3 failed.\u2028Please go to Skeinhub™ Configure and Sign in then try again."});
    EXPECT_FALSE(done);
    EXPECT_TRUE(server->Requests().empty());
}

TEST_F(UploadSheetSends, AnExistingFileIsReplacedAfterTheQuestionWithTheVp3Bytes)
{
    ASSERT_TRUE(QorSoftware::Skeinhub::StoreSessionToken("SHEET-TOKEN"));
    server->SetRoutes("{" + QorTest::FileAreaHoldingRoseRoutes() + "}");
    // Runs the same send twice, once for each answer to the overwrite question. The token and the
    // routes stay in place for both rounds.
    for (const bool overwrite : {true, false}) {
        SCOPED_TRACE(overwrite);
        std::vector<std::string> asked;
        // Answers the question without a user: the first button agrees, and the return code one
        // higher is the second button, which declines.
        harness.AnswerModal([&](AppKit::ModalRequest& r) {
            if (r.alert)
                asked.push_back(r.alert->MessageText());
            return overwrite ? AppKit::kAlertFirstButtonReturn : AppKit::kAlertFirstButtonReturn + 1;
        });
        // Both kinds are set on purpose, to show which bytes travel. The VP3 bytes FF 00 41 are
        // /wBB in base64, while 09 09 would be CQk=.
        auto sheet = Sheet({0xFF, 0x00, 0x41}, {9, 9});
        sheet->setStartFilename(std::string("rose"));
        sheet->windowDidLoad();
        // The server's request log runs on through both rounds, so this round is counted from
        // here.
        const std::size_t before = server->Requests().size();
        sheet->actionSend();
        // Read before any pumping, while the send is still under way: the same button now offers
        // to cancel.
        EXPECT_EQ(sheet->status().message, "Sending.");
        EXPECT_TRUE(sheet->isSending());
        EXPECT_EQ(sheet->titleForSendCancelButton(), "Cancel");
        WaitUntil([&] { return !sheet->isSending(); });
        EXPECT_EQ(asked, std::vector<std::string>{"Sending will overwrite an existing file. Do you wish to continue?"});
        EXPECT_EQ(sheet->status().message, overwrite ? "Sending was successful." : "Sending was canceled.");
        const auto requests = server->Requests();
        // Agreeing costs one request more than declining. This has to be an ASSERT because the
        // checks below index into the list.
        ASSERT_EQ(requests.size() - before, overwrite ? 3u : 2u);
        EXPECT_NE(requests[before].find("rose.vp3"), std::string::npos);
        EXPECT_NE(requests[before].find("/wBB"), std::string::npos); // the VP3 bytes, not the Qh4 ones
    }
}

TEST(UploadSheetBytes, Qh4BytesKeepTheGivenHoopOrTheDefaultAndReadBack)
{
    namespace Qh4 = QorSoftware::Qh4;
    std::ifstream in(QOR_SAMPLE_DESIGN, std::ios::binary);
    const std::vector<std::uint8_t> sample((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Qh4::Qh4DesignData loaded;
    ASSERT_TRUE(Qh4::EmbIO::Load(sample, loaded));
    ASSERT_FALSE(loaded.subDesigns.empty());

    QorSoftware::Hoops::HoopRef hoop;
    hoop.id = "UniLarge2";
    hoop.orientation = QorSoftware::Hoops::HoopOrientation::Rotated;
    hoop.width = 2605;
    hoop.height = 2000;
    hoop.uiHint = "machine-7";
    QorSoftware::Hoops::HoopRef huge = hoop;
    huge.width = 70000; // past the record's 16 bits
    // A missing hoop and one whose width does not fit the record both still give a file, just
    // without a hoop record. 70000 is above 65535, the largest value of 16 bits.
    struct Case {
        const QorSoftware::Hoops::HoopRef* hoop;
        bool optimize;
        bool hoopRecord;
    } const cases[] = {{nullptr, false, false}, {&hoop, false, true}, {&hoop, true, true}, {&huge, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.optimize << c.hoopRecord);
        const auto bytes = QorSkeinhubUploadSheet::qh4FileBytesFromDesigns(loaded.subDesigns, c.optimize, c.hoop);
        ASSERT_TRUE(bytes);
        Qh4::Qh4DesignData back;
        ASSERT_TRUE(Qh4::EmbIO::Load(*bytes, back));
        EXPECT_EQ(back.subDesigns.size(), loaded.subDesigns.size());
        EXPECT_GT(back.info.StitchCount, 0u); // counted anew on saving
        // Stops this test on a mismatch, so the hoop is not dereferenced when it is null.
        ASSERT_EQ(back.hoop != nullptr, c.hoopRecord);
        if (c.hoopRecord) {
            EXPECT_EQ(back.hoop->ID, "UniLarge2");
            EXPECT_EQ(back.hoop->Orientation, 1);
            EXPECT_EQ(back.hoop->Width, 2605);
            EXPECT_EQ(back.hoop->Height, 2000);
            EXPECT_EQ(back.hoop->UIHint, "machine-7");
        }
    }
    const auto vp3 = QorSkeinhubUploadSheet::vp3FileBytesFromDesigns(loaded.subDesigns);
    ASSERT_TRUE(vp3);
    // A VP3 file starts with the five characters %qor%.
    EXPECT_EQ(std::string(vp3->begin(), vp3->begin() + 5), "%qor%");
}

TEST_F(UploadSheetSends, TheSheetsWindowSendsTheTypedNameAndShowsTheOutcome)
{
    auto parent = Foundation::Make<AppKit::Window>(Foundation::MakeRect(40, 40, 700, 500));
    parent->MakeKeyAndOrderFront();
    auto sheet = Sheet({0xFF, 0x00, 0x41});
    sheet->setStartFilename(std::string("rose"));
    // Starts at a value the sheet does not end with, so the 1 expected at the end must come from
    // the Close button.
    long ended = -1;
    parent->BeginSheet(sheet->GetWindow(), [&](long code) { ended = code; });
    auto field = sheet->tfFilename();
    EXPECT_EQ(field->StringValue(), "rose.vp3");
    EXPECT_TRUE(std::dynamic_pointer_cast<AppKit::Button>(harness.ViewWithIdentifier(*sheet->GetWindow(), "Send_SkeinhubSheet")));
    auto send = sheet->btnSendClose();
    EXPECT_EQ(send->Title(), "Send");

    // Not signed in: the typed name is taken, and the status says why nothing went.
    ASSERT_TRUE(sheet->GetWindow()->MakeFirstResponder(field));
    // Selecting the whole proposed name makes the typing replace it. The click on Send comes while
    // the field is still being edited, and the sheet must pick up the text nonetheless.
    field->CurrentEditor()->SelectAll();
    harness.Type("tulip.pes");
    harness.Click(send);
    EXPECT_EQ(sheet->filename(), "tulip.vp3");
    EXPECT_EQ(sheet->tfStatus()->StringValue(),
              "Sending failed.\u2028Please go to Skeinhub™ Configure and Sign in then try again.");
    EXPECT_EQ(send->Title(), "Send");

    // Signed in: the button becomes Cancel while the sender runs, then Send again.
    ASSERT_TRUE(QorSoftware::Skeinhub::StoreSessionToken("SHEET-TOKEN"));
    // The file is accepted at the first request, so no overwrite question comes up and no modal
    // answer is prepared.
    server->SetRoutes(R"({"POST /server/rest/filearea/addFile": {"body": "{\"result\": {\"sequence-number\": \"{{seq}}\", \"operation-status\": \"0\"}}"}})");
    harness.Click(send);
    // One button serves both purposes: its title and its action change together, so a click during
    // the send cancels and a later one sends again.
    EXPECT_EQ(send->Title(), "Cancel");
    EXPECT_EQ(send->Action(), Foundation::Sel("actionCancel:"));
    WaitUntil([&] { return !sheet->isSending(); });
    EXPECT_EQ(sheet->tfStatus()->StringValue(), "Sending was successful.");
    EXPECT_EQ(send->Title(), "Send");
    EXPECT_EQ(send->Action(), Foundation::Sel("actionSend:"));

    // The status field asks for the height of its wrapped text at its width.
    auto status = sheet->tfStatus();
    const double width = status->Frame().size.width;
    EXPECT_EQ(status->IntrinsicContentSize().width, width - 10);
    const double oneLine = status->IntrinsicContentSize().height;
    // Two words of 400 letters cannot fit on one line, so the wanted height must grow and the
    // frame must follow it.
    status->SetStringValue(std::string(400, 'w') + " " + std::string(400, 'w'));
    EXPECT_GT(status->IntrinsicContentSize().height, oneLine);
    EXPECT_GE(status->Frame().size.height, status->IntrinsicContentSize().height);

    harness.Click(harness.ControlWithTitle(*sheet->GetWindow(), "Close"));
    EXPECT_EQ(ended, 1);
}

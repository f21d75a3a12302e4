// Designs handed over as bytes: the machine hoop choice, the Qh4 hand-over of other
// windows and the send-from-machine notice on the private bus.
#include "Apps/Embroidery/ApplicationScripting.h"

#include "Apps/Embroidery/Panels/SharedData.h"
#include "Apps/Embroidery/tests/EditorFixture.h"
#include "Fundamentals/IPC/CopyDataIPC.h"
#include "Fundamentals/serializing/SendFromMachineIPCStore.h"
#include "Platform/AppKit/Alert.h"
#include "Platform/Foundation/Base64.h"
#include "Platform/Foundation/DistributedNotifications.h"
#include "Platform/Foundation/Log.h"
#include "Platform/Foundation/TestSessionBus.h"
#include "Platform/AppKit/Application.h"
#include "Platform/Foundation/tests/LoopbackHttpServer.h"
#include "SharedCode/tests/TestDesigns.h"
#include "SkeinhubUI1/Integration/CheckUpdate/CheckUpdate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <thread>
#include <unistd.h>

using namespace QorSoftware;
using namespace QorSoftware::Studio;
using namespace QorPlatform;
using namespace QorPlatform::AppKit;
using Bytes = std::vector<uint8_t>;
// These tests hand designs to the running editor as bytes or as a signed text notice and check
// which document and hoop come out. The first two tests need no program: they check how a
// machine's hoop code, product and reported sides become a hoop id or whole millimetres. The rest
// share HandOverTest, which launches the editor, builds notices and posts them on a test session
// bus. Every bus test that expects a result posts a marker notice behind the one under test, so
// that nothing opening can be told from nothing having arrived yet.
constexpr std::nullopt_t kNone = std::nullopt;

TEST(MachineHoopChoice, BrandRulePicksTheRowsIdOfTheProductsKind)
{
    const auto hoops = Skeinhub::MakeHoops_Skeinhub();
    struct Case {
        const char* code;
        std::optional<std::string> product;
        std::optional<std::string> id;
    };
    // The choice has two steps: the code finds a row of the table, then the product picks one of
    // that row's ids. A product that does not have the expected form counts like no product at
    // all, so "xML4" and "XMLa" give the same id as none.
    const Case cases[] = {
        {"80x80", "XML4-200", "SKH_80X80_B"},
        {"80x80", "XML4", "SKH_80X80_B"},
        {"80x80", "XBC4-200", "SKH_80X80"},
        {"80x80", kNone, "SKH_80X80"},
        // Not the whole form: a small first letter, no digit, too short.
        {"80x80", "xML4", "SKH_80X80"},
        {"80x80", "XMLa", "SKH_80X80"},
        {"80x80", "XML", "SKH_80X80"},
        {"80x80", "", "SKH_80X80"},
        {"circular_40", "XML4", "SKH_CIRCULAR_40"},
        // The first of the two "150x150" rows, whatever the brand.
        {"150x150", "XML4", "SKH_140X150"},
        {"150x150", "XBC4", "SKH_140X150"},
        {"100x100M", kNone, "UNIVERSAL_SQUARE_100"},
        {"120x120", kNone, "SKH_120X120"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.code) + " " + c.product.value_or("none"));
        // The row must be found before its ids are asked for, so a missing row ends the test here
        // instead of being dereferenced below.
        const auto* row = FindMachineHoop(hoops, c.code);
        ASSERT_TRUE(row);
        EXPECT_EQ(MachineHoopIdForProduct(*row, c.product), c.id);
    }
    // A code that matches no row gives nothing, however long it is, and letter case counts:
    // "80x80" is found while "80X80" is not.
    EXPECT_FALSE(FindMachineHoop(hoops, std::string(10000, '8')));
    EXPECT_FALSE(FindMachineHoop(hoops, "80X80"));
    Skeinhub::Hoop_Skeinhub noPairs;
    // A row holding a single id gives no id at all, rather than falling back to that one.
    noPairs.hoopIds = {"A"};
    EXPECT_EQ(MachineHoopIdForProduct(noPairs, kNone), kNone);
}

TEST(MachineHoopChoice, UserSizedSidesAreWholeMillimetresWithinTheLimit)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float mm;
        std::optional<int32_t> whole;
    };
    // Sides are rounded to the nearest millimetre, halves upwards: 99.5 gives 100 and 150.4 gives
    // 150. The sign is judged before rounding, which is why 0.4 is accepted and gives 0 while 0
    // itself is refused. The limit is kept in tenths of a millimetre, hence the division by 10;
    // the limit itself is allowed and one millimetre more is not.
    for (const Case c : {Case{99.5f, 100}, Case{150.4f, 150}, Case{126, 126}, Case{0.4f, 0}, Case{0.5f, 1},
                         Case{0, kNone}, Case{-3, kNone}, Case{nan, kNone}, Case{inf, kNone},
                         Case{-inf, kNone}, Case{float(kMaxHoopSize / 10), int32_t(kMaxHoopSize / 10)},
                         Case{float(kMaxHoopSize / 10) + 1, kNone}}) {
        SCOPED_TRACE(c.mm);
        EXPECT_EQ(UserHoopMillimetres(c.mm), c.whole);
    }
}

namespace {

// Launches the editor for each test and offers two ways in: Choose asks for the hoop directly,
// while HandOver and PostThenMark go through the notice and the bus. Documents opened by a notice
// are counted against the number open before it, since the launch leaves a document of its own.
class HandOverTest : public Testing::EditorTest {
protected:
    HandOverTest() { Launch({}); }

    std::shared_ptr<QORHoopIdentifier> Choose(std::optional<std::string> code, std::optional<std::string> product,
                                              std::optional<float> w, std::optional<float> h)
    {
        // The lookup runs against the program's own hoop catalogue, so an id that the machine
        // table knows but the catalogue lacks gives null.
        return ChooseHandedOverHoop(code, product, w, h, SharedData::Shared().hoopDatabase().get());
    }
    // A VP3 file of the blocks design.
    Bytes Vp3()
    {
        const std::string path = Temp("Blocks.vp3");
        // The writer works on a path, so the design takes a detour through a temporary file. A
        // failure is only recorded here, because the fatal assertions of GoogleTest cannot be used
        // in a function that returns a value.
        EXPECT_TRUE(Services::Testing::WriteMachineFile(path, Services::Testing::Blocks(3)));
        return Services::Testing::ReadBytes(path);
    }
    // Builds the text of a notice: fill writes its keys through the store into the container, and
    // the container is then packed with the key from keyFile. With the default key file the editor
    // accepts the result; another file gives a notice that it must ignore.
    static std::string HandOver(const std::function<void(Skeinhub::SendFromMachineIPCStore&)>& fill,
                                const std::string& keyFile = DefaultHandOverKeyFile())
    {
        KeyValueStore::Container c;
        Skeinhub::SendFromMachineIPCStore store(c);
        fill(store);
        return Skeinhub::FormSendFromMachineNotification(c, *MakeCopyDataIPC(keyFile));
    }
    // A VP3 design from a machine with the code "100x100M": a new untitled document with
    // the design in the catalogue's hoop of that row.
    void ExpectMachineDesignInItsHoop(const std::function<void(Skeinhub::SendFromMachineIPCStore&)>& fill)
    {
        const size_t before = Documents().size();
        // The hoop code and the process id are set after fill has run, so a caller cannot replace
        // them by accident.
        EXPECT_EQ(PostThenMark(HandOver([&](auto& s) {
                      fill(s);
                      s.SetHoopId("100x100M");
                      s.SetTargetPid(::getpid());
                  })),
                  1u);
        ASSERT_EQ(Documents().size(), before + 1);
        // The marker document is already closed when PostThenMark returns, so the last document is
        // the machine's design.
        auto doc = Documents().back();
        EXPECT_FALSE(doc->HasFile());
        EXPECT_EQ(doc->getDesignsList()->DesignCount(), 1u);
        EXPECT_EQ(doc->hoopId()->hoopId(), "UNIVERSAL_SQUARE_100");
        ASSERT_TRUE(doc->WindowForSheet());
        EXPECT_TRUE(doc->WindowForSheet()->IsVisible());
    }
    // Posts on the bus, then a valid hand-over behind it: once that one is here, the first
    // has been handled too (one sender's signals keep their order).
    size_t PostThenMark(const std::string& text)
    {
        // Returns how many documents the posted text opened, not counting the marker. The count is
        // taken before posting, as the notices are handled while the loop below runs.
        const size_t before = Documents().size();
        EXPECT_TRUE(Foundation::PostDistributedNotification(Skeinhub::SendFromMachineSignal(), text));
        EXPECT_TRUE(Foundation::PostDistributedNotification(Skeinhub::SendFromMachineSignal(), Marker()));
        // Bus signals are handled in RunUntilIdle, so the loop has to keep running it. The wait
        // ends as soon as the marker is there and gives up after 4000 rounds of at least 5 ms,
        // about 20 seconds.
        for (int i = 0; i < 4000 && !HasMarker(); ++i) {
            harness.RunUntilIdle();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        EXPECT_TRUE(HasMarker());
        // The 1 taken off is the marker itself: with 1 document before and 3 now, the text opened
        // 3 - 1 - 1 = 1. The figure means something only when the marker has arrived, which the
        // line above checks.
        const size_t opened = Documents().size() - before - 1;
        for (auto& doc : Documents())
            if (IsMarker(doc))
                doc->Close();
        // Lets the closing finish, so that the next call does not find an old marker and stop
        // waiting too early.
        harness.RunUntilIdle();
        return opened;
    }
    // A design in a user-sized hoop of a size no other case uses.
    std::string Marker()
    {
        const Bytes bytes = Vp3();
        return HandOver([&](auto& s) {
            s.SetVp3Data(bytes);
            s.SetHoopWidth(kMarkerSide);
            s.SetHoopHeight(kMarkerSide);
            s.SetTargetPid(::getpid());
        });
    }
    static bool IsMarker(const std::shared_ptr<EmbroideryDocument>& doc)
    {
        // The hoop keeps its size in tenths of a millimetre, so the marker's 77 mm are looked for
        // as 770.
        const auto hoop = doc->hoopId();
        return hoop && hoop->hoopId() == "ENTER_SIZE_HOOP" && hoop->rawHoopSize().width == kMarkerSide * 10;
    }
    bool HasMarker()
    {
        for (auto& doc : Documents())
            if (IsMarker(doc))
                return true;
        return false;
    }
    // Must differ from every side used in a notice under test, or that document would be taken for
    // the marker and closed. A whole number also passes the rounding to millimetres unchanged.
    static constexpr float kMarkerSide = 77;
};

} // namespace

TEST_F(HandOverTest, HoopFromTheMachinesCodeOrSize)
{
    struct Case {
        const char* what;
        std::optional<std::string> code, product;
        std::optional<float> w, h;
        const char* id; // nullptr: no hoop chosen
        double width = 0, height = 0;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // A code found in the table wins over the sides. Without one, both sides are needed and each
    // must be a usable number. The sizes expected are tenths of the rounded millimetres: 99.5 by
    // 150.4 becomes 100 by 150 mm and so 1000 by 1500.
    const Case cases[] = {
        {"catalogue hoop of the shared kind", "100x100M", "XBC4", kNone, kNone, "UNIVERSAL_SQUARE_100"},
        {"Molne's id, not in the catalogue", "100x100M", "XML4", kNone, kNone, nullptr},
        {"unknown code, both sides", "999x999", kNone, 99.5f, 150.4f, "ENTER_SIZE_HOOP", 1000, 1500},
        {"unknown code, width only", "999x999", kNone, 99.5f, kNone, nullptr},
        {"no code, both sides", kNone, kNone, 126.f, 110.f, "ENTER_SIZE_HOOP", 1260, 1100},
        {"a known code wins over sides", "100x100M", kNone, 126.f, 110.f, "UNIVERSAL_SQUARE_100"},
        {"long code", std::string(10000, 'x'), kNone, kNone, kNone, nullptr},
        {"not a number", kNone, kNone, nan, 110.f, nullptr},
        {"zero", kNone, kNone, 0.f, 110.f, nullptr},
        {"negative", kNone, kNone, 126.f, -110.f, nullptr},
        {"too large", kNone, kNone, 126.f, 1e9f, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto hoop = Choose(c.code, c.product, c.w, c.h);
        if (!c.id) {
            EXPECT_FALSE(hoop);
            continue;
        }
        ASSERT_TRUE(hoop);
        EXPECT_EQ(hoop->hoopId(), c.id);
        EXPECT_TRUE(hoop->isNatural());
        // Only the user-sized cases give a width; for a catalogue hoop the id is enough, as its
        // size comes from the catalogue.
        if (c.width > 0) {
            EXPECT_EQ(hoop->hoopSize().width, c.width);
            EXPECT_EQ(hoop->hoopSize().height, c.height);
        }
    }
}

TEST_F(HandOverTest, BytesOpenAsANewUntitledDocument)
{
    const size_t before = Documents().size();
    // The launch leaves one document open with the default hoop, and the Qh4 document is expected
    // to get the same one.
    const std::string hoopBefore = Document()->hoopId()->hoopId();
    // Another window's Qh4 bytes: the design, the hoop as a new document has it.
    auto qh4 = ApplicationScripting::openDocumentWithQh4FileBytes(Services::Testing::ReadBytes(QOR_SAMPLE_DESIGN));
    ASSERT_TRUE(qh4);
    EXPECT_EQ(Documents().size(), before + 1);
    EXPECT_FALSE(qh4->HasFile());
    EXPECT_EQ(qh4->getDesignsList()->DesignCount(), 1u);
    EXPECT_EQ(qh4->hoopId()->hoopId(), hoopBefore);
    // No sheet hangs on the window, in contrast to an opening that has something to report.
    EXPECT_FALSE(qh4->WindowForSheet()->AttachedSheet());

    // A machine's design in the user-sized hoop it reports.
    auto vp3 = ApplicationScripting::openDocumentWithVpXFileBytes(Vp3(), kVp3HandOverType, std::string("999x999"),
                                                                  kNone, 99.5f, 150.4f);
    ASSERT_TRUE(vp3);
    EXPECT_EQ(vp3->getDesignsList()->DesignCount(), 1u);
    EXPECT_EQ(vp3->hoopId()->hoopId(), "ENTER_SIZE_HOOP");

    // Unreadable bytes: the empty document stays and its window says why.
    std::string said;
    // The answer is put in place before the bad bytes are opened, because the message may come up
    // during that call or while the loop runs after it. Its text is kept to show that something
    // was said.
    harness.AnswerModal([&](ModalRequest& r) {
        if (r.alert)
            said = r.alert->InformativeText();
        return kAlertFirstButtonReturn;
    });
    // The bad bytes come with a valid hoop code, yet the document must keep the default hoop: the
    // machine's hoop is not applied when no design could be read.
    const std::string newHoop = SharedData::Shared().configureSettings().defaultHoop()->hoopId();
    auto bad = ApplicationScripting::openDocumentWithVpXFileBytes(Bytes(600, 0xA5), kVp3HandOverType,
                                                                  std::string("100x100M"), kNone, kNone, kNone);
    harness.RunUntilIdle();
    ASSERT_TRUE(bad);
    // The two good openings and the failed one each left a document.
    EXPECT_EQ(Documents().size(), before + 3);
    EXPECT_EQ(bad->getDesignsList()->DesignCount(), 0u);
    EXPECT_EQ(bad->hoopId()->hoopId(), newHoop);
    EXPECT_FALSE(said.empty());
}

TEST_F(HandOverTest, OnlyAVerifiedNoticeForThisProcessOpens)
{
    if (!Foundation::TestSessionBus::Shared().IsRunning())
        GTEST_SKIP() << "dbus-daemon could not be started";
    ASSERT_TRUE(ApplicationScripting::IsObservingForTesting());
    const Bytes vp3 = Vp3();
    const Bytes qh4 = Services::Testing::ReadBytes(QOR_SAMPLE_DESIGN);
    // The smallest notice that opens: a design and this process's id. The refused cases below
    // differ from it in one respect each.
    const auto forMe = [&](Skeinhub::SendFromMachineIPCStore& s) {
        s.SetVp3Data(vp3);
        s.SetTargetPid(::getpid());
    };
    const QorTest::TempFolder otherKey("qor-other-key");
    const std::string valid = HandOver(forMe);
    const auto bytes = *Foundation::Base64Decode(valid);
    Bytes flipped = bytes;
    // One bit changed in the last byte is enough to make the notice fail its check, although it is
    // still well-formed Base64 of the right length.
    flipped.back() ^= 0x01;

    std::vector<std::string> log;
    // The sink writes to a local vector, so it has to be taken out again before the test ends.
    // Other parts of the program log here too, which is why only lines with the hand-over's prefix
    // are counted.
    Foundation::SetLogSinkForTesting([&](const std::string& line) { log.push_back(line); });
    const auto handOverLines = [&] {
        return std::count_if(log.begin(), log.end(), [](const std::string& l) { return l.starts_with("SendFromMachine"); });
    };
    struct Case {
        const char* what;
        std::string text;
        long logLines = 1; // the other instances' records are none of this one's business
    };
    // A notice that cannot be verified or lacks a key leaves one log line; a sound notice meant
    // for another process leaves none. The huge id is this process's id plus 2 to the power of 32:
    // with the id 1234 that is 4294968530, which would match again if it were cut to 32 bits.
    const Case ignored[] = {
        {"another key", HandOver(forMe, otherKey.file("key").string())},
        {"31 bytes", Foundation::Base64Encode(Bytes(bytes.begin(), bytes.begin() + 31))},
        {"check value flipped", Foundation::Base64Encode(flipped)},
        {"not Base64", "**not base64**"},
        {"another process", HandOver([&](auto& s) {
             s.SetVp3Data(vp3);
             s.SetTargetPid(::getppid());
         }),
         0},
        {"negative process id", HandOver([&](auto& s) {
             s.SetVp3Data(vp3);
             s.SetTargetPid(-int64_t(::getpid()));
         }),
         0},
        {"huge process id", HandOver([&](auto& s) {
             s.SetVp3Data(vp3);
             s.SetTargetPid(int64_t(::getpid()) + (int64_t(1) << 32));
         }),
         0},
        {"no design", HandOver([&](auto& s) { s.SetTargetPid(::getpid()); })},
        {"no target pid", HandOver([&](auto& s) { s.SetVp3Data(vp3); })},
    };
    for (const auto& c : ignored) {
        SCOPED_TRACE(c.what);
        log.clear();
        // The marker sent behind each case opens without a log line, so every line counted comes
        // from the case itself.
        EXPECT_EQ(PostThenMark(c.text), 0u);
        EXPECT_EQ(handOverLines(), c.logLines);
    }
    // Longer than any design: dropped before it is decoded.
    log.clear();
    const size_t count = Documents().size();
    // The handler is called directly, without the bus. The text is 52428800 letters, a multiple of
    // four, so it would pass as Base64 and only its length can be the reason for refusing it.
    ApplicationScripting::handleOpenSendFromMachine(std::string(50u << 20, 'A'));
    EXPECT_EQ(Documents().size(), count);
    EXPECT_EQ(handOverLines(), 1);
    Foundation::SetLogSinkForTesting({});

    // Both design keys: the VP3 bytes, in the hoop of the machine's code.
    ExpectMachineDesignInItsHoop([&](auto& s) {
        s.SetVp3Data(vp3);
        s.SetQh4Data(qh4);
        // The product matters here: for a product of this kind the code "100x100M" leads to the
        // shared catalogue hoop, while another kind may lead to an id that the catalogue does not
        // have.
        s.SetSenderProductId("XBC4-1");
    });
}

TEST_F(HandOverTest, SetupObservesOnceAndShutdownStopsIt)
{
    if (!Foundation::TestSessionBus::Shared().IsRunning())
        GTEST_SKIP() << "dbus-daemon could not be started";
    const Bytes qh4 = Services::Testing::ReadBytes(QOR_SAMPLE_DESIGN);
    const std::string text = HandOver([&](auto& s) {
        s.SetQh4Data(qh4);
        s.SetTargetPid(::getpid());
    });
    // The launch has already set up the observer, so these are the second and third calls. If each
    // call added an observer, the one notice would open several documents instead of 1.
    ApplicationScripting::setupQorScripting();
    ApplicationScripting::setupQorScripting();
    EXPECT_EQ(PostThenMark(text), 1u);

    ApplicationScripting::shutdownQorScripting();
    EXPECT_FALSE(ApplicationScripting::IsObservingForTesting());
    const size_t before = Documents().size();
    // No marker can follow here, since nobody is listening and it would never open. The test waits
    // for 50 rounds of at least 5 ms instead, then checks that nothing came.
    EXPECT_TRUE(Foundation::PostDistributedNotification(Skeinhub::SendFromMachineSignal(), text));
    for (int i = 0; i < 50; ++i) {
        harness.RunUntilIdle();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(Documents().size(), before);
    // Observing can be taken up again after a shutdown, and the same text is accepted a second
    // time.
    ApplicationScripting::setupQorScripting();
    EXPECT_EQ(PostThenMark(text), 1u);
}

TEST_F(HandOverTest, AMachinesDesignOpensInItsHoopAndTheProgramSaysItIsUpToDate)
{
    if (!Foundation::TestSessionBus::Shared().IsRunning())
        GTEST_SKIP() << "dbus-daemon could not be started";
    const QorTest::LoopbackHttpServer server;
    ASSERT_TRUE(server.running());
    // Every path answers with status 200, so the update check gets its reply from this machine and
    // needs no network.
    server.SetRoutes(R"({"*": {"status": 200}})");
    auto* defaults = Application::Shared()->Defaults();
    defaults->SetObject(kUpdateServerAddressKey, Foundation::Value(server.base("http")));

    const Bytes vp3 = Vp3();
    ExpectMachineDesignInItsHoop([&](auto& s) {
        s.SetVp3Data(vp3);
        s.SetSenderProductId("XBC7-0042");
    });

    std::string said;
    // Installed only now, after the design has opened, so the text caught can only come from the
    // update check.
    harness.AnswerModal([&](ModalRequest& r) {
        if (r.alert)
            said = r.alert->InformativeText();
        return kAlertFirstButtonReturn;
    });
    ASSERT_TRUE(harness.ChooseMenuItem("Help/Check for Updates…"));
    ASSERT_TRUE(delegate->updateCheck());
    // Three things have to move on in each round: the program's own events, the harness's clock by
    // which the answer is delayed, and real time for the server to reply. The loop ends with the
    // first alert text.
    for (int i = 0; i < 4000 && said.empty(); ++i) {
        harness.RunUntilIdle();
        harness.Advance(kUpdateAnswerHopSeconds);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(said, kUpToDateText);
    // The server ends with this test, so its address must not stay in the defaults.
    defaults->SetObject(kUpdateServerAddressKey, Foundation::Value());
}

TEST_F(HandOverTest, ADocumentChecksForUpdatesOnceAndItsCloseCancels)
{
    auto doc = ApplicationScripting::openDocumentWithQh4FileBytes(Services::Testing::ReadBytes(QOR_SAMPLE_DESIGN));
    ASSERT_TRUE(doc);
    // Its window became main as it opened.
    EXPECT_EQ(Application::Shared()->MainWindow(), doc->WindowForSheet());
    // Becoming main made the document active, and that started the check; nothing in this test
    // starts it by hand.
    const auto check = doc->updateCheck();
    ASSERT_TRUE(check);
    // Leaving the document and coming back must find the same check. A new one for each activation
    // would ask the server every time the user changes windows.
    doc->documentNowActive(false);
    doc->documentNowActive(true);
    EXPECT_EQ(doc->updateCheck(), check);
    doc->Close();
    EXPECT_TRUE(check->isCancelled());
}

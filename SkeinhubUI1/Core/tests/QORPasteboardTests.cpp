/*
 * Drives copy and paste of embroidery through the general pasteboard, and the state object that
 * tells whether a paste is possible. Copying packs designs into a container, stores it under "qh4"
 * in a dictionary with an optional title and further keys, and archives that dictionary as
 * clipboard data; pasting goes the same way back. The bad-data test breaks this chain layer by
 * layer and checks that the caller's outputs survive. The pasteboard, the mock hoop database and
 * the log sink are shared by the process, so the fixture sets them before each test and resets
 * them afterwards.
 */
#include "SkeinhubUI1/Core/QORPasteboard.h"

#include "Hoops/HoopDatabaseOSX.h"
#include "Platform/AppKit/Headless/Harness.h"
#include "Platform/AppKit/Pasteboard.h"
#include "Platform/Foundation/KeyedArchive.h"
#include "Platform/Foundation/Log.h"
#include "Qh4/Emb/EmbIO.h"
#include "SkeinhubUI1/Core/HoopIdentifier.h"
#include "SkeinhubUI1/Core/NSQorEmbThread.h"
#include "SkeinhubUI1/Core/tests/ClipboardFixture.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

using namespace QorSoftware;
using QorPlatform::AppKit::kEmbroideryClipboardType;
using QorPlatform::AppKit::Pasteboard;
using QorPlatform::Foundation::Value;
using QorPlatform::Foundation::ValueDictionary;

namespace {

using ClipboardFixture::Design;

class QORPasteboardTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        db = ClipboardFixture::MakeCatalogue();
        Hoops::MockHoopDatabaseForPlatform::Set(db);
        // The sink captures this fixture, so it has to be removed in TearDown, before the object
        // it writes to is gone.
        QorPlatform::Foundation::SetLogSinkForTesting([this](const std::string& line) { log.push_back(line); });
        Pasteboard::General().ClearContents();
    }
    void TearDown() override
    {
        Pasteboard::General().ClearContents();
        Hoops::MockHoopDatabaseForPlatform::Set(nullptr);
        QorPlatform::Foundation::SetLogSinkForTesting({});
    }
    // Raw data of the clipboard's type, as another program may put there.
    static void PutClipboardData(std::vector<uint8_t> bytes)
    {
        Pasteboard& general = Pasteboard::General();
        // Clearing first leaves the embroidery type as the sole content, so a paste cannot find
        // anything from an earlier step.
        general.ClearContents();
        general.DeclareTypes({kEmbroideryClipboardType}, nullptr);
        general.SetData(std::move(bytes), kEmbroideryClipboardType);
    }
    static void PutClipboardRoot(const Value& root)
    {
        // The archive around the root is always a sound one here. What a case gets wrong then lies
        // in the root, beyond the point where unarchiving itself would fail.
        auto archive = QorPlatform::Foundation::KeyedArchiver::ArchivedData(root);
        ASSERT_TRUE(archive);
        PutClipboardData(std::move(*archive));
    }

    // Held for the whole test, because the hoop and paste calls receive the catalogue as a bare
    // pointer.
    std::shared_ptr<const Hoops::IDatabase> db;
    std::vector<std::string> log;
};

TEST_F(QORPasteboardTest, DesignsWithHoopBackgroundAndTitlePasteBack)
{
    const auto hoop = QORHoopIdentifier::hoopWithIdentifier("UniLarge2", false, db.get());
    ASSERT_TRUE(hoop);
    // An entry in the hoop's own dictionary, set to show that such extras travel in the container
    // along with the hoop's identity.
    hoop->setDictionaryValue(Value("alpha_one"), kHoopUIHintKey);
    auto background = std::make_shared<libQh4::Background>();
    background->Type = 1;
    background->ImageFormat = 1;
    background->ImageData = {1, 2, 3, 4};
    background->ImageID = "cloth";
    // Different stitch counts, 50 and 20, let the checks after pasting show that the designs keep
    // their order.
    const std::vector<std::shared_ptr<Qh4::IEmbSubDesign>> designs{Design(50), Design(20, 30)};
    ASSERT_TRUE(QORPasteboard::sendQorEmbroideryToPasteboardWithDesigns(designs, hoop.get(), background, nullptr,
                                                                       std::string("Rose"), {}));
    EXPECT_TRUE(QORPasteboard::isQorEmbroideryPasteAvailable());
    // Compares the complete list: copying offers the embroidery type and no text or picture beside
    // it.
    EXPECT_EQ(Pasteboard::General().Types(), std::vector<std::string>{kEmbroideryClipboardType});

    std::vector<std::shared_ptr<Qh4::IEmbSubDesign>> pasted;
    std::shared_ptr<QORHoopIdentifier> pastedHoop;
    std::shared_ptr<libQh4::Background> pastedBackground;
    // Starts with a text that was never copied, so "Rose" at the end can only have come from the
    // clipboard.
    std::string title = "unchanged";
    ASSERT_TRUE(QORPasteboard::readQorEmbroideryFromPasteboardToDesigns(pasted, &pastedHoop, &pastedBackground, db.get(), &title));
    ASSERT_EQ(pasted.size(), 2u);
    EXPECT_EQ(pasted[0]->GetStitchCount(), 50u);
    EXPECT_EQ(pasted[1]->GetStitchCount(), 20u);
    // The counts alone would also match designs with wrong content, so one stitch position and one
    // colour list are compared with the originals.
    EXPECT_EQ(pasted[0]->GetStitchAt(7).pt, designs[0]->GetStitchAt(7).pt);
    EXPECT_EQ(pasted[1]->GetColour(0).colours, designs[1]->GetColour(0).colours);
    ASSERT_TRUE(pastedHoop);
    // The pasted hoop is a new object looked up in the catalogue passed to the read, so it is
    // compared by isEqualToHoop and by its size, not by pointer.
    EXPECT_TRUE(pastedHoop->isEqualToHoop(*hoop));
    EXPECT_TRUE(pastedHoop->isRotated90());
    EXPECT_EQ(pastedHoop->hoopSize().width, hoop->hoopSize().width);
    EXPECT_EQ(pastedHoop->dictionaryValueForKey(kHoopUIHintKey), Value("alpha_one"));
    ASSERT_TRUE(pastedBackground);
    EXPECT_EQ(pastedBackground->ImageData, background->ImageData);
    EXPECT_EQ(pastedBackground->ImageID, "cloth");
    EXPECT_EQ(title, "Rose");
}

TEST_F(QORPasteboardTest, TheDictionaryHoldsTheContainerTitleAndFurtherKeysWhichReplaceThem)
{
    // The title is given twice, as an argument and among the further keys; the keys are applied
    // over the argument, so "From keys" wins over "Given". The three bytes are no real container,
    // and are stored without being examined.
    ASSERT_TRUE(QORPasteboard::sendQorEmbroideryToPasteboardWithBytes(
        {9, 8, 7}, nullptr, std::string("Given"),
        {{"title", Value("From keys")}, {"threads", Value(NSQorEmbThread::fromEmbThread(Qh4::MakeSoldierBlue()))}}));
    const auto dictionary = QORPasteboard::readQorEmbroideryDictionaryFromPasteboard();
    ASSERT_TRUE(dictionary);
    EXPECT_EQ(dictionary->at("qh4"), Value(std::vector<uint8_t>{9, 8, 7}));
    EXPECT_EQ(dictionary->at("title"), Value("From keys"));
    // The thread comes back as a live object, so reading the dictionary has to admit the thread
    // class besides plain property list values.
    const auto thread = dictionary->at("threads").As<NSQorEmbThread>();
    ASSERT_TRUE(thread);
    EXPECT_EQ(thread->embThread().serialNumber, Qh4::MakeSoldierBlue().serialNumber);
}

TEST_F(QORPasteboardTest, WithoutATitleOnlyTheContainerIsStoredAndThePastedTitleIsLeftAsItWas)
{
    ASSERT_TRUE(QORPasteboard::sendQorEmbroideryToPasteboardWithDesigns({Design(10)}, nullptr, nullptr, nullptr,
                                                                       std::nullopt, {}));
    const auto dictionary = QORPasteboard::readQorEmbroideryDictionaryFromPasteboard();
    ASSERT_TRUE(dictionary);
    // One entry, the container: a missing title is left out of the dictionary and not stored as an
    // empty text.
    EXPECT_EQ(dictionary->size(), 1u);
    std::vector<std::shared_ptr<Qh4::IEmbSubDesign>> pasted;
    // The outputs start filled in order to tell "left alone" from "cleared". After the read the
    // hoop and the title are as before, whereas the background has been reset to null.
    auto hoop = QORHoopIdentifier::hoopWithIdentifier("UniLarge2", true, db.get());
    const auto before = hoop;
    std::shared_ptr<libQh4::Background> background = std::make_shared<libQh4::Background>();
    std::string title = "kept";
    ASSERT_TRUE(QORPasteboard::readQorEmbroideryFromPasteboardToDesigns(pasted, &hoop, &background, db.get(), &title));
    EXPECT_EQ(pasted.size(), 1u);
    EXPECT_EQ(title, "kept");
    EXPECT_EQ(hoop, before); // no hoop in the container
    EXPECT_FALSE(background); // the container has none
}

TEST_F(QORPasteboardTest, AnEmptyDesignListCopiesNothing)
{
    Pasteboard::General().SetString("words");
    // Taken after the text is set. Even clearing the pasteboard would count as a change, so an
    // equal count later proves that the refused copy never touched it.
    const int64_t count = Pasteboard::General().ChangeCount();
    EXPECT_FALSE(QORPasteboard::sendQorEmbroideryToPasteboardWithDesigns({}, nullptr, nullptr, nullptr, std::string("t"), {}));
    EXPECT_EQ(Pasteboard::General().ChangeCount(), count);
    EXPECT_EQ(Pasteboard::General().StringForType(), "words");
}

// A fixed seed gives the same bytes on every run and platform, because the standard defines the
// sequence of mt19937. The cast keeps the low 8 bits of each number.
std::vector<uint8_t> RandomBytes(std::size_t n, unsigned seed)
{
    std::mt19937 random(seed);
    std::vector<uint8_t> bytes(n);
    for (auto& b : bytes)
        b = uint8_t(random());
    return bytes;
}

// Clipboard data of the suite's type that is no usable dictionary or no loadable
// container: nothing is pasted and the outputs stay as they were.
TEST_F(QORPasteboardTest, BadClipboardDataPastesNothing)
{
    std::vector<uint8_t> container;
    // A genuine container with one design of 40 stitches, from which the damaged ones below are
    // derived.
    ASSERT_TRUE(Qh4::EmbIO::Save(container, [] {
        Qh4::Qh4DesignData d;
        d.subDesigns.push_back(Design(40));
        return d;
    }(), Qh4::EmbIO::OverwriteCountsAndBounds));
    std::vector<uint8_t> truncated(container.begin(), container.begin() + container.size() / 2);
    std::vector<uint8_t> oversized = container;
    // Adds 1,048,576 bytes of 0xFF behind a container that is itself complete.
    oversized.resize(container.size() + (1u << 20), 0xFF);
    std::vector<uint8_t> flipped = container;
    // Changes bytes 16, 23, 30 and so on, and leaves the length and the first 16 bytes as they
    // were.
    for (std::size_t i = 16; i < flipped.size(); i += 7)
        flipped[i] ^= 0x5A;

    struct Case {
        const char* what;
        // A function and not ready data, so that each case fills the one shared clipboard just
        // before it is read.
        std::function<void()> put;
    };
    // Ordered from the outside in: data that is no archive, a root that is no dictionary, a "qh4"
    // that is absent or of the wrong kind, and finally bytes that are no loadable container.
    const std::vector<Case> cases{
        {"no archive", [] { PutClipboardData({'n', 'o', 'p', 'e'}); }},
        {"random bytes", [] { PutClipboardData(RandomBytes(4096, 7)); }},
        {"a root that is an array", [] { PutClipboardRoot(Value(QorPlatform::Foundation::ValueArray{Value("qh4")})); }},
        {"a root that is text", [] { PutClipboardRoot(Value("qh4")); }},
        {"no qh4", [] { PutClipboardRoot(Value(ValueDictionary{{"title", Value("x")}})); }},
        {"a qh4 that is text", [] { PutClipboardRoot(Value(ValueDictionary{{"qh4", Value("bytes")}})); }},
        {"empty container", [] { PutClipboardRoot(Value(ValueDictionary{{"qh4", Value(std::vector<uint8_t>{})}})); }},
        {"truncated container", [&] { PutClipboardRoot(Value(ValueDictionary{{"qh4", Value(truncated)}})); }},
        {"random container", [] { PutClipboardRoot(Value(ValueDictionary{{"qh4", Value(RandomBytes(10000, 3))}})); }},
        {"corrupt container", [&] { PutClipboardRoot(Value(ValueDictionary{{"qh4", Value(flipped)}})); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.put();
        // Begins with a design of 3 stitches, so a read that empties or partly fills the list
        // before failing is noticed. The hoop and background outputs are passed as null, which the
        // read has to accept.
        std::vector<std::shared_ptr<Qh4::IEmbSubDesign>> pasted{Design(3)};
        std::string title = "kept";
        const bool ok = QORPasteboard::readQorEmbroideryFromPasteboardToDesigns(pasted, nullptr, nullptr, db.get(), &title);
        if (ok) {
            // A corrupted container may still read whole; it must then be a complete one.
            EXPECT_STREQ(c.what, "corrupt container");
            continue;
        }
        // An ASSERT, because the next check indexes the first element.
        ASSERT_EQ(pasted.size(), 1u);
        EXPECT_EQ(pasted[0]->GetStitchCount(), 3u);
        EXPECT_EQ(title, "kept");
    }
    // Trailing bytes beyond a complete container.
    PutClipboardRoot(Value(ValueDictionary{{"qh4", Value(oversized)}, {"title", Value(42)}}));
    std::vector<std::shared_ptr<Qh4::IEmbSubDesign>> pasted;
    std::string title = "kept";
    // Both outcomes are allowed for trailing bytes. If the read succeeds, it must give exactly the
    // one design and ignore the numeric title.
    if (QORPasteboard::readQorEmbroideryFromPasteboardToDesigns(pasted, nullptr, nullptr, db.get(), &title)) {
        EXPECT_EQ(pasted.size(), 1u);
        EXPECT_EQ(title, "kept"); // a title that is no text is not taken
    }
}

// The harness supplies the clock, so time passes only in Advance and the ticks can be counted. The
// interval is 1.0, hence nothing is evaluated after 0.5 and the first evaluation comes after
// another 0.5. Until then availability and change count both hold their "unknown" values.
TEST_F(QORPasteboardTest, AStateObjectEvaluatesOnItsFirstTickAndThenOnlyOnChanges)
{
    QorPlatform::AppKit::Headless::Harness harness;
    const auto state = QORPasteboard::pasteboardStateQorEmbroidery();
    EXPECT_EQ(state->isAvailable(), kPasteAvailabilityUnknown);
    EXPECT_EQ(state->changeCount(), kPasteboardChangeCountUnknown);
    EXPECT_EQ(state->timerLength(), 1.0);
    std::vector<int64_t> seen;
    // Collects the values that observers are told about, so that repeated notifications for an
    // unchanged state would show up.
    auto token = QorPlatform::Foundation::Observe(state, "isAvailable", QorPlatform::Foundation::kObserveNew,
                                                  [&](const QorPlatform::Foundation::ObservedChange& c) {
                                                      seen.push_back(c.newValue.AsInteger());
                                                  });
    state->startObserving();
    const auto timer = state->checkingTimer();
    state->startObserving(); // one timer only
    EXPECT_EQ(state->checkingTimer(), timer);
    harness.Advance(0.5);
    EXPECT_EQ(state->isAvailable(), kPasteAvailabilityUnknown);
    harness.Advance(0.5);
    EXPECT_EQ(state->isAvailable(), kPasteNotAvailable);

    ASSERT_TRUE(QORPasteboard::sendQorEmbroideryToPasteboardWithDesigns({Design(5)}, nullptr, nullptr, nullptr, std::nullopt, {}));
    EXPECT_EQ(state->isAvailable(), kPasteNotAvailable); // not before the next tick
    harness.Advance(1.0);
    EXPECT_EQ(state->isAvailable(), kPasteAvailable);
    // Three more ticks with the pasteboard unchanged. They must add nothing, which leaves two
    // entries: the first evaluation and the change caused by the copy.
    harness.Advance(3.0);
    EXPECT_EQ(seen, (std::vector<int64_t>{kPasteNotAvailable, kPasteAvailable}));

    // With the timer running, this would turn the state to not available at the next tick. After
    // stopObserving the last value simply stays, although two more seconds pass.
    Pasteboard::General().ClearContents();
    state->stopObserving();
    EXPECT_FALSE(state->checkingTimer());
    harness.Advance(2.0);
    EXPECT_EQ(state->isAvailable(), kPasteAvailable);
}

// An object made directly has neither a pasteboard nor a list of types, and needs both before it
// can answer. With the pasteboard alone it still says unknown; once types are set it works, and
// for plain text as well as for embroidery.
TEST_F(QORPasteboardTest, APlainStateObjectWatchesNothing)
{
    const auto state = QorPlatform::Foundation::Make<QORPasteboard>();
    state->checkPasteboard();
    EXPECT_EQ(state->isAvailable(), kPasteAvailabilityUnknown);
    EXPECT_EQ(state->calculateIsAvailable(), kPasteAvailabilityUnknown);
    state->setPasteboard(Pasteboard::WithName(QorPlatform::AppKit::kGeneralPasteboardName));
    EXPECT_EQ(state->calculateIsAvailable(), kPasteAvailabilityUnknown);
    state->setPasteboardTypes(std::vector<std::string>{"public.utf8-plain-text"});
    Pasteboard::General().SetString("x");
    // No timer runs here, so the check is called by hand. It is what stores the result in
    // isAvailable, whereas calculateIsAvailable returns its answer.
    state->checkPasteboard();
    EXPECT_EQ(state->isAvailable(), kPasteAvailable);
}

} // namespace

// The document: derived state by change flags and design types, the hoop, notes and
// settings texts, the queries, the colour highlight notices, the action pop-up, reading
// (status codes, the failed read that changes nothing, the attachment caution) and
// writing (nothing to save, no hoop record without a hoop), autosave and the launch
// argument.
#include "Apps/Modify/tests/ModifyFixture.h"

#include "Apps/Modify/Notifications.h"
#include "Apps/Modify/SharedData.h"
#include "Apps/Modify/View/View.h"
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Menu.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Qh4/Emb/EmbIO.h"
#include "Qh4/Emb/RecreationParams/EmbYarnPearlParam.h"
#include "Qh4/IO/chunks/InfoRecords.h"
#include "SharedCode/tests/TestDesigns.h"
#include "SkeinhubUI1/Core/DocumentBump.h"
#include "SkeinhubUI1/Core/EmbellishmentCaution.h"
#include "StEdCommon/Application/OpenDesign.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace Modify;
using namespace QorSoftware;
using namespace QorPlatform;
using Foundation::Value;

namespace {

// Builds on a clone of a three-block design, so the caller owns the result and can change it
// freely. The type is set before the optional stop goes in at index count - 1; for 100 stitches
// that is index 99, not the end of the list.
std::unique_ptr<Qh4::IEmbSubDesign> DocDesign(int type, bool withStop = false)
{
    auto design = Services::Testing::Blocks(3)->Clone();
    design->SetType(Qh4::EmbSubDesignType(type));
    if (withStop) {
        const Qh4::CEmbStitch stop({0, 0}, Qh4::EmbStitchType::Stop, false, true);
        design->InsertStitchesAt(&stop, 1, unsigned(design->GetStitchCount() - 1));
    }
    return design;
}

// Each test starts from a launched application. A test either makes a document directly with
// Fresh, or opens a file through the shared controller with Open, and then drives it with the
// notices that Bump and Hover post.
class ModifyDocumentTest : public Modify::Testing::ModifyTest {
protected:
    void SetUp() override { Launch({}); }
    // Adding the design posts no change notice, so the document's derived state is still out of
    // date: hasStops stays false although the design holds a stop. Tests rely on this to see which
    // notice brings the state up to date.
    std::shared_ptr<Document> Fresh()
    {
        auto doc = MakeModifyDocument();
        doc->designList().addDesign(DocDesign(0, true), true);
        return doc;
    }
    // Opening is finished by running the event loop until it is idle, and the result is the last
    // entry of Docs(). With other documents already open, a failed open would hand back one of
    // those instead of null.
    std::shared_ptr<Document> Open(const std::string& path)
    {
        AppKit::DocumentController::Shared()->OpenDocumentWithContentsOfUrl(Foundation::Url::FileUrlWithPath(path), true);
        harness.RunUntilIdle();
        return Docs().empty() ? nullptr : Docs().back();
    }
    // The document is the sender of the notice, which is how a receiver tells its own changes from
    // another document's. The flags are passed as a Value rather than an integer so that a test
    // can send the wrong kind.
    void Bump(const std::shared_ptr<Document>& doc, Value flags)
    {
        Foundation::ValueDictionary info{{"changedFlags", flags}};
        Foundation::NotificationCenter::Default().Post(kDocBumpedNotification, doc, Value(info));
    }
    // Here the document travels in the user info and the sender is null, unlike in Bump. An index
    // posts the highlight notice with that colour; no index posts the notice that returns to the
    // normal colours.
    void Hover(const std::shared_ptr<Foundation::Object>& doc, std::optional<int64_t> index)
    {
        Foundation::ValueDictionary info{{kHoverDocumentKey, Value(doc)}};
        if (index)
            info[kColourIndexKey] = Value(*index);
        Foundation::NotificationCenter::Default().Post(index ? kHighLightColourNotification : kNormalColourNotification,
                                                       nullptr, Value(info));
    }
};

} // namespace

TEST_F(ModifyDocumentTest, DerivedStateFollowsDesignAndStitchChangesOnly)
{
    auto doc = Fresh();
    EXPECT_FALSE(doc->hasStops());
    // None of these flags may refresh the derived state, so the stop already in the design stays
    // unseen. The same document then gets flag 8 and reports it, which shows that the earlier
    // false came from the flags and not from the design.
    for (uint32_t flags : {32u, 2u, 4u, 64u, 128u}) {
        Bump(doc, Value(int64_t(flags)));
        EXPECT_FALSE(doc->hasStops()) << flags;
    }
    Bump(doc, Value(int64_t(8)));
    EXPECT_TRUE(doc->hasStops());
    EXPECT_TRUE(doc->designIsEditable());

    // Each document first becomes editable with a type 0 design, so the later false must come from
    // the change of type. The replacement holds a stop as well, yet hasStops is false: for types 1
    // to 6 the stop is not reported.
    for (int type = 1; type <= 6; ++type) {
        SCOPED_TRACE(type);
        auto other = MakeModifyDocument();
        other->designList().addDesign(DocDesign(0, true), true);
        Bump(other, Value(int64_t(16)));
        ASSERT_TRUE(other->designIsEditable());
        ASSERT_TRUE(other->designList().setDesign(DocDesign(type, true)));
        Bump(other, Value(int64_t(8)));
        EXPECT_FALSE(other->designIsEditable());
        EXPECT_FALSE(other->hasStops());
    }
    // Flags of the wrong kind count as no user info, which always updates.
    auto wrong = Fresh();
    Bump(wrong, Value("sixteen"));
    EXPECT_TRUE(wrong->hasStops());
    // Another document's notice changes nothing here.
    auto quiet = Fresh();
    // The sender is doc, while quiet holds a stop of its own and has had no notice. If it reacted
    // to every sender, its hasStops would turn true here.
    Bump(doc, Value(int64_t(8)));
    EXPECT_FALSE(quiet->hasStops());
}

TEST_F(ModifyDocumentTest, HoopChangesAreAnnouncedOnlyWhenTheHoopDiffers)
{
    auto doc = MakeModifyDocument();
    ASSERT_TRUE(doc->hoopId());
    int announced = 0;
    auto token = Foundation::Observe(doc, "hoopId", 0, [&](const Foundation::ObservedChange&) { ++announced; });
    // The copy is a different object with the same content, so the hoops must be compared by
    // value. A comparison of pointers would announce a change here.
    doc->setHoopIdEx(doc->hoopId()->copy(), false);
    EXPECT_EQ(announced, 0);
    // A null record is refused and the current hoop stays, whereas setHoopIdEx with null, at the
    // end of the test, does clear it.
    EXPECT_FALSE(doc->changeHoop(nullptr));
    EXPECT_EQ(announced, 0);

    // Records of any size make a hoop; a 0 x 0 hoop still leaves an area to fit.
    for (auto [w, h] : {std::pair<uint16_t, uint16_t>{0, 0}, {65535, 65535}, {1300, 1800}}) {
        // The sizes run from 0 to 65535, the largest value the 16-bit fields can hold, so the area
        // computed from them must cope with both ends.
        auto record = std::make_shared<libQh4::Hoop>();
        record->ID = "TestHoop";
        record->Width = w;
        record->Height = h;
        EXPECT_TRUE(doc->changeHoop(record));
        ASSERT_TRUE(doc->hoopId());
    }
    // Only a lower bound is checked, so the test does not fix how many notices the three different
    // records cause.
    EXPECT_GE(announced, 1);
    doc->setHoopIdEx(nullptr, false);
    EXPECT_EQ(doc->hoopId(), nullptr);
}

TEST_F(ModifyDocumentTest, NotesAndSettingsGoIntoOrdinaryDesignsOnly)
{
    auto doc = Fresh();
    // This reference belongs to the design now in the entry. After setDesign puts another one
    // there it must not be used, which is why the last check fetches the design again through the
    // active entry.
    auto& design = *doc->ActiveEntry()->zudizoRuzodeDesign->subDesign;
    // An empty text creates no notes record where there is none. Once a record exists, as after
    // "Sew slowly", an empty text is stored in it and the record itself remains.
    doc->setTxNotes(std::string());
    EXPECT_FALSE(design.HasTextType(Qh4::EmbTextType::Notes));
    doc->setTxNotes(std::string("Sew slowly"));
    EXPECT_EQ(design.GetDesignText(Qh4::EmbTextType::Notes, std::nullopt), "Sew slowly");
    doc->setTxNotes(std::string());
    EXPECT_TRUE(design.HasTextType(Qh4::EmbTextType::Notes));
    EXPECT_EQ(design.GetDesignText(Qh4::EmbTextType::Notes, std::nullopt), "");
    doc->setTxSettings(std::string("40 wt"));
    EXPECT_EQ(design.GetDesignText(Qh4::EmbTextType::Settings, std::nullopt), "40 wt");

    // With type 5 the document still keeps the text and returns it from txNotes, but the design
    // gets no notes record.
    ASSERT_TRUE(doc->designList().setDesign(DocDesign(5)));
    doc->setTxNotes(std::string("not here"));
    EXPECT_EQ(doc->txNotes(), std::optional<std::string>("not here"));
    EXPECT_FALSE(doc->ActiveEntry()->zudizoRuzodeDesign->subDesign->HasTextType(Qh4::EmbTextType::Notes));
}

TEST_F(ModifyDocumentTest, DesignAndThreadQueries)
{
    auto doc = MakeModifyDocument();
    EXPECT_TRUE(doc->isEndDesign()); // empty, active 0
    for (int i = 0; i < 3; ++i)
        doc->designList().addDesign(DocDesign(0), true);
    auto& list = doc->designList();
    // An end design is the first or the last: of indices 0, 1 and 2 only the middle one is not.
    // The empty list above, with active index 0, counts as an end too.
    const std::vector<bool> ends = {true, false, true};
    for (uint32_t i = 0; i < 3; ++i) {
        list.activeDesign = i;
        EXPECT_EQ(doc->isEndDesign(), ends[i]) << i;
    }
    list.activeDesign = 1;
    EXPECT_TRUE(doc->canCombineDesignWithPrevious());
    EXPECT_TRUE(doc->canMoveDesignForwards());
    EXPECT_TRUE(doc->canMoveDesignBackwards());
    // Three colour blocks.
    EXPECT_FALSE(doc->canMoveThreadDown(2));
    // Thread indices run from 0 to 2 here. Index 2 has nothing below it and index 0 nothing above
    // it, while -1, no thread at all, is refused in both directions.
    EXPECT_TRUE(doc->canMoveThreadDown(1));
    EXPECT_FALSE(doc->canMoveThreadUp(0));
    EXPECT_TRUE(doc->canMoveThreadUp(2));
    EXPECT_FALSE(doc->canMoveThreadUp(-1));
    EXPECT_FALSE(doc->canMoveThreadDown(-1));

    // The type 2 design becomes index 3, behind the three ordinary ones. Index 2 was the last
    // design before and now has a neighbour, but it may not move past it, and the alignment design
    // may not leave the end either.
    list.addDesign(DocDesign(2), true);
    list.activeDesign = 2;
    EXPECT_FALSE(doc->canMoveDesignForwards()); // the next is the trailing alignment design
    list.activeDesign = 3;
    EXPECT_TRUE(doc->isAlignmentDesign());
    EXPECT_FALSE(doc->canMoveDesignBackwards());
}

TEST_F(ModifyDocumentTest, HighlightNoticesForThisDocumentAndAnExistingColourOnly)
{
    auto doc = Fresh();
    auto other = Fresh();
    auto entry = doc->ActiveEntry();
    const int64_t count = int64_t(entry->zudizoRuzodeDesign->subDesign->GetColourCount());
    // The colour count is the first index past the end: with three colours the valid ones are 0 to
    // 2, so 3 is refused. The other two values are a negative index and the largest 32-bit
    // integer. A cached colour of -1 means that nothing is highlighted.
    for (int64_t bad : {int64_t(-5), int64_t(2147483647), count}) {
        Hover(doc, bad);
        EXPECT_EQ(entry->m_CachedColour, -1) << bad;
    }
    Hover(other, 1);
    EXPECT_EQ(entry->m_CachedColour, -1);
    const uint32_t state = entry->designDrawState;
    Hover(doc, 1);
    EXPECT_EQ(entry->m_CachedColour, 1);
    // The draw state has to grow along with the cached colour; only the increase is checked, not
    // its size.
    EXPECT_GT(entry->designDrawState, state);
    // The return to normal is filtered by document as well. Otherwise moving the pointer off a
    // colour in one document would clear the highlight in another.
    Hover(other, std::nullopt);
    EXPECT_EQ(entry->m_CachedColour, 1);
    Hover(doc, std::nullopt);
    EXPECT_EQ(entry->m_CachedColour, -1);
}

TEST_F(ModifyDocumentTest, TheActionPopupTakesTheViewsItemsAfterTheAnchor)
{
    // The test needs a main view and an action menu, so it opens a real file instead of using
    // Fresh, and asserts both before relying on them.
    auto doc = Open(Flower());
    ASSERT_TRUE(doc && doc->mainView() && doc->actionMenu());
    // Outside a selection tool the view offers to finish the tool.
    doc->setCurrentToolByTag(8507, false);
    auto menu = doc->MakeActionPopupMenu();
    ASSERT_GE(menu->Items().size(), 2u);
    EXPECT_EQ(menu->Items()[0]->Tag(), kActionMenuAnchorTag);
    EXPECT_TRUE(menu->Items()[1]->Title().starts_with("Finish"));
    // Without the anchor the items go to the top.
    doc->actionMenu()->RemoveItem(doc->actionMenu()->ItemWithTag(kActionMenuAnchorTag));
    menu = doc->MakeActionPopupMenu();
    ASSERT_FALSE(menu->Items().empty());
    EXPECT_TRUE(menu->Items()[0]->Title().starts_with("Finish"));
}

TEST_F(ModifyDocumentTest, ReadStatusCodesAndTypeExtensions)
{
    struct Code {
        int32_t code;
        const char* message;
        const char* suffix;
    };
    // Several codes share a message: 1 and 6, 3 and 9, and 4, 7 and 8. Codes 0, 2 and 5 belong to
    // the loadNonVp3 domain and the others to vp3. Code 10 gets the message for an unknown error.
    // The error keeps the original code in each case.
    for (const Code& c : {Code{0, "Not enough memory available to perform function.", "loadNonVp3"},
                          Code{1, "Can not open file.", "vp3"}, Code{6, "Can not open file.", "vp3"},
                          Code{2, "Cannot open stitch file.", "loadNonVp3"}, Code{3, "Unrecognized file format.", "vp3"},
                          Code{9, "Unrecognized file format.", "vp3"}, Code{4, "Embroidery is corrupt.", "vp3"},
                          Code{7, "Embroidery is corrupt.", "vp3"}, Code{8, "Embroidery is corrupt.", "vp3"},
                          Code{5, "Stitch file XY coordinates incorrect.", "loadNonVp3"},
                          Code{10, "Can not open file. Unknown error", "vp3"}}) {
        const auto e = ReadError(c.code);
        EXPECT_EQ(e.recoverySuggestion, c.message) << c.code;
        EXPECT_EQ(e.domain, std::string(kReadErrorDomain) + "." + c.suffix);
        EXPECT_EQ(e.code, c.code);
    }
    // A type that is not recognised comes back whole: "something.else" stays as it is rather than
    // becoming "else", so the extension is not simply the text after the last dot.
    for (auto [type, ext] : {std::pair{"net.qorsoftware.files.qh4", "qh4"}, {"exp", "exp"},
                             {"net.qorsoftware.vorn.pes", "pes"}, {"net.qorsoftware.vorn.dst", "dst"},
                             {"net.qorsoftware.vorn.vp3", "vp3"}, {"something.else", "something.else"}})
        EXPECT_EQ(ExtensionForType(type), ext) << type;
    EXPECT_EQ(SaveError(3).recoverySuggestion, "No stitch data to save.");
    EXPECT_EQ(SaveError(7).recoverySuggestion, "Unknown error. Unable to save the file.");
}

TEST_F(ModifyDocumentTest, AFailedReadWithoutAnErrorChangesNothing)
{
    auto doc = Fresh();
    const auto bytes = Services::Testing::ReadBytes(QOR_SAMPLE_DESIGN);
    // The first third of a valid file begins correctly and then breaks off, so the read can fail
    // after it has started. Whatever was read by then must not reach the document.
    const std::vector<uint8_t> truncated(bytes.begin(), bytes.begin() + bytes.size() / 3);
    const auto entry = doc->ActiveEntry();
    const auto hoop = doc->hoopId();
    // The error pointer may be null, and the failure is then reported by the return value alone.
    EXPECT_FALSE(doc->readFromData(truncated, kQh4DocumentType, nullptr));
    ASSERT_EQ(doc->designList().designs.size(), 1u);
    // The same entry object must still be there, not an equal one built again.
    EXPECT_EQ(doc->ActiveEntry(), entry);
    EXPECT_EQ(doc->hoopId(), hoop);
    DocumentError error;
    EXPECT_FALSE(doc->readFromData({}, kQh4DocumentType, &error));
    EXPECT_EQ(error.recoverySuggestion, "Embroidery is corrupt.");
}

TEST_F(ModifyDocumentTest, WritingNeedsDesignsAndWritesAHoopOnlyWhenThereIsOne)
{
    auto empty = MakeModifyDocument();
    DocumentError error;
    EXPECT_FALSE(empty->qh4DataWithError(&error));
    EXPECT_EQ(error.recoverySuggestion, "No stitch data to save.");
    EXPECT_FALSE(empty->IsDocumentEdited());

    auto doc = Fresh();
    // A new document already has a hoop, so it has to be removed before writing. Reading the bytes
    // back then shows that no hoop record was written, rather than one with default values.
    doc->setHoopIdEx(nullptr, false);
    const auto bytes = doc->qh4DataWithError(&error);
    ASSERT_TRUE(bytes);
    const auto back = StitchEditing::OpenZudizoRuzodeDesignFromBytes(bytes->data(), bytes->size(), "qh4", {});
    ASSERT_FALSE(back.failed);
    EXPECT_EQ(back.hoop, nullptr);
    EXPECT_EQ(back.splitting, nullptr);
    EXPECT_EQ(back.designs.size(), 1u);
}

TEST_F(ModifyDocumentTest, TheAttachmentCautionComesOnceAndNotForAYarnDesign)
{
    auto attachment = [](int type) {
        auto d = Services::Testing::Blocks(2);
        if (type == 5) {
            // A yarn design is known by its yarn record.
            Qh4::RecreationParams::YarnOrPearlObject line;
            line.points = {{0, 0, 1}, {100, 0, 1}};
            auto yarnRecord = std::make_shared<Qh4::RecreationParams::CEmbYarnParam>();
            yarnRecord->yarnPearl.SetObjects({line});
            d->SetRecreationParams(yarnRecord);
        }
        d->SetType(Qh4::EmbSubDesignType(type));
        for (size_t i = 0; i < d->GetColourCount(); ++i) {
            // This is a copy of the colour, so the new manufacturer name reaches the design only
            // through SetColour.
            auto t = d->GetColour(i);
            t.manufacturerName = "Embellishment Attachment - Yarn";
            d->SetColour(i, t);
        }
        return d;
    };
    const std::string yarn = Temp("yarn.qh4"), plain = Temp("plain.qh4");
    Qh4::EmbIO::RegisterExtraChunks();
    ASSERT_TRUE(Services::Testing::WriteQh4(yarn, {attachment(5)}));
    // Both designs in this file use the attachment, yet a single caution is expected for the whole
    // document.
    ASSERT_TRUE(Services::Testing::WriteQh4(plain, {attachment(0), attachment(0)}));
    auto open = [&](const std::string& path, bool cautioned) {
        auto doc = MakeModifyDocument();
        std::string error;
        EXPECT_TRUE(doc->ReadFromData(Services::Testing::ReadBytes(path), kQh4DocumentType, error)) << error;
        // The answer is prepared before the event loop runs, because the caution appears while it
        // runs. For the yarn file no answer is prepared, as no caution should ask for one.
        if (cautioned)
            harness.AnswerModal(AppKit::kAlertFirstButtonReturn);
        harness.RunUntilIdle();
        return doc;
    };
    auto first = open(yarn, false);
    EXPECT_EQ(ObjC::EmbellishmentWarningsShown(), 0u);
    auto second = open(plain, true);
    EXPECT_EQ(ObjC::EmbellishmentWarningsShown(), 1u);
}

TEST_F(ModifyDocumentTest, AutosaveNeverWritesTheUsersFile)
{
    const std::string flower = Flower();
    auto doc = Open(flower);
    ASSERT_TRUE(doc);
    const auto before = Services::Testing::ReadBytes(flower);
    // The document must count as changed, or autosave would have nothing to do and the comparison
    // would prove nothing.
    doc->UpdateChangeCount(AppKit::DocumentChange::Done);
    // Moving the clock just past the interval makes the autosave due without waiting for it.
    harness.Advance(AppKit::kDefaultAutosaveInterval + 5);
    harness.RunUntilIdle();
    EXPECT_EQ(Services::Testing::ReadBytes(flower), before);
    // The autosave must not pass for a save: the user's change is still pending.
    EXPECT_TRUE(doc->IsDocumentEdited());
}

TEST_F(ModifyDocumentTest, TheSessionArgumentMustBeExactAndAttachesTheFirstUntitledDocumentOnly)
{
    struct Case {
        std::vector<const char*> argv;
        bool session;
    };
    // The argument may stand anywhere after the program name and may be repeated, but it must
    // match in full and in case. The last case has to be one that starts a session, because the
    // second half of the test uses the state it leaves behind.
    const std::vector<Case> cases = {
        {{"qor-modify"}, false},
        {{"qor-modify", "-ApplePersistenceIgnoreState", "YES"}, false},
        {{"qor-modify", "a.qh4", "--edit-qh4-in-stitch-editor"}, true},
        {{"qor-modify", "--edit-qh4-in-stitch-editorX"}, false},
        {{"qor-modify", "--EDIT-QH4-IN-STITCH-EDITOR"}, false},
        {{"qor-modify", "--edit-qh4-in-stitch-editor", "--edit-qh4-in-stitch-editor"}, true},
    };
    for (const auto& c : cases) {
        // The launch state is shared by all the cases, so it is cleared first; otherwise the
        // result of one case could carry over into the next.
        DocumentController::ResetLaunchStateForTesting();
        DocumentController::setupParamsWithArgc(int(c.argv.size()), c.argv.data());
        EXPECT_EQ(DocumentController::startedWithEditSession(), c.session) << c.argv.back();
    }
    // A file opened first is not attached; the first untitled document is, a later one not.
    const std::string flower = Flower();
    AppKit::DocumentController::Shared()->OpenDocumentWithContentsOfUrl(Foundation::Url::FileUrlWithPath(flower), true);
    harness.RunUntilIdle();
    EXPECT_FALSE(Docs().back()->documentIsForEditSession());
    std::string error;
    auto first = std::dynamic_pointer_cast<Document>(AppKit::DocumentController::Shared()->OpenUntitledDocumentAndDisplay(true, error));
    auto second = std::dynamic_pointer_cast<Document>(AppKit::DocumentController::Shared()->OpenUntitledDocumentAndDisplay(true, error));
    ASSERT_TRUE(first && second);
    // The session goes to the first untitled document and is then used up, so the second gets
    // none. The flower file opened before them neither took it nor used it up.
    EXPECT_TRUE(first->documentIsForEditSession());
    EXPECT_FALSE(second->documentIsForEditSession());
}

TEST(ModifyStartup, StepsRunInTheirFixedOrder)
{
    std::vector<std::string> calls;
    // The recorded calls stand in for the real steps, so the test sees their order without running
    // them.
    const StartupCalls recording{[&] { calls.push_back("settings provider"); }, [&] { calls.push_back("hoops"); },
                                 [&] { calls.push_back("framework"); }};
    RunStartupSteps(&recording);
    EXPECT_EQ(calls, (std::vector<std::string>{"settings provider", "hoops", "framework"}));
}

TEST(ModifyNotifications, TokensCountUpAndObserversAreCalledInOrder)
{
    // This centre is shared by the whole program, so its next token depends on what ran before.
    // The checks are therefore relative to t1 and assume no starting number.
    auto& centre = Notifications::g_ActiveDesignChanged;
    std::vector<int> called;
    const auto base = centre.AddObserver([&](Document*) { called.push_back(0); });
    centre.RemoveObserver(base);
    auto add = [&](int n) { return centre.AddObserver([&called, n](Document*) { called.push_back(n); }); };
    const auto t1 = add(1), t2 = add(2), t3 = add(3);
    EXPECT_EQ(t2, t1 + 1);
    EXPECT_EQ(t3, t1 + 2);
    centre.RemoveObserver(t2);
    const auto t4 = add(4);
    // The token freed by removing t2 is not given out again: t4 is t1 + 3, so an old token cannot
    // come to mean a newer observer.
    EXPECT_EQ(t4, t1 + 3);
    centre.Notify(nullptr);
    EXPECT_EQ(called, (std::vector<int>{1, 3, 4}));
    // These observers hold a reference to the local list of calls, so they must be gone before the
    // test returns and the list is destroyed.
    for (auto t : {t1, t3, t4})
        centre.RemoveObserver(t);
    // A slot without a function is an error.
    const auto empty = centre.AddObserver({});
    EXPECT_THROW(centre.Notify(nullptr), std::bad_function_call);
    centre.RemoveObserver(empty);
}

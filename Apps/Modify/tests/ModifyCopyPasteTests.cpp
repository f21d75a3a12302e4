// The Edit menu's clipboard commands and File > Insert Design… as a user reaches them:
// enabling, what goes on the suite's embroidery clipboard, what pasting and inserting
// add, their undo steps, and clipboards and files that do not read.
#include "Apps/Modify/tests/ModifyFixture.h"
#include "Apps/Modify/View/View.h"

#include "Platform/AppKit/Alert.h"
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Menu.h"
#include "Platform/AppKit/Pasteboard.h"
#include "Platform/Foundation/KeyedArchive.h"
#include "Platform/Foundation/UndoManager.h"
#include "Qh4/Emb/RecreationParams/EmbBeadParam.h"
#include "Qh4/Emb/RecreationParams/EmbRibbonParam.h"
#include "Qh4/IO/chunks/InfoRecords.h"
#include "SharedCode/tests/TestDesigns.h"
#include "SkeinhubUI1/Core/EmbellishmentCaution.h"
#include "SkeinhubUI1/Core/HoopIdentifier.h"
#include "SkeinhubUI1/Core/QORPasteboard.h"
#include "StEdCommon/Application/OpenDesign.h"
#include "StEdCommon/Application/SaveDesign.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

using namespace QorPlatform;
using namespace QorPlatform::AppKit;
using namespace QorSoftware;
using namespace Modify;
namespace T = QorSoftware::Services::Testing;
namespace fs = std::filesystem;

namespace {

// Fixture for tests that drive the commands through the main menu. The clipboard they share is the
// general pasteboard, which outlives a single test, so it is emptied on the way in and on the way
// out; otherwise a design left by one test would enable Paste in the next.
class ModifyCopyPasteTest : public Modify::Testing::ModifyTest {
protected:
    ModifyCopyPasteTest() { Pasteboard::General().ClearContents(); }
    ~ModifyCopyPasteTest() override { Pasteboard::General().ClearContents(); }

    // Takes a path such as "Edit/Paste", split at the first slash. The submenu is updated before
    // the item is read, because an item's state is only worked out then. An unknown title records
    // a failure as well as returning false, so a misspelt item cannot pass for a disabled one.
    static bool Enabled(const std::string& path)
    {
        const auto slash = path.find('/');
        auto menu = Application::Shared()->MainMenu()->ItemWithTitle(path.substr(0, slash))->Submenu();
        menu->Update();
        auto item = menu->ItemWithTitle(path.substr(slash + 1));
        EXPECT_TRUE(item) << path;
        return item && item->IsEnabled();
    }
    // An index past the end throws from at() instead of reading outside the list.
    static size_t StitchCount(const std::shared_ptr<Modify::Document>& doc, size_t entry)
    {
        return doc->designList().designs.at(entry)->zudizoRuzodeDesign->subDesign->GetStitchCount();
    }
    // The whole menu title, such as "Undo Paste", and not the bare action name.
    static std::string UndoTitle(const std::shared_ptr<Modify::Document>& doc) { return doc->GetUndoManager()->UndoMenuItemTitle(); }
    // Edit > Undo, the item named after the step as the menu shows it.
    bool UndoFromMenu(const std::shared_ptr<Modify::Document>& doc)
    {
        // The undo item is renamed when the menu updates, and ChooseMenuItem looks an item up by
        // its title. Without this update the path "Edit/Undo Paste" could still meet the title of
        // an earlier step.
        Application::Shared()->MainMenu()->ItemWithTitle("Edit")->Submenu()->Update();
        return harness.ChooseMenuItem("Edit/" + UndoTitle(doc));
    }
    // A bead or ribbon design as the engine makes them: the type follows the record.
    static std::shared_ptr<Qh4::IEmbSubDesign> Decoration(Qh4::EmbSubDesignType type)
    {
        // The block supplies the stitches; the parameter record and the type are then set as a
        // pair. A type other than Beads gets the ribbon record, so only Beads and Ribbon make
        // sense as arguments.
        auto d = T::Blocks(1);
        if (type == Qh4::EmbSubDesignType::Beads)
            d->SetRecreationParams(std::make_shared<Qh4::RecreationParams::CEmbBeadParam>());
        else
            d->SetRecreationParams(std::make_shared<Qh4::RecreationParams::CEmbRibbonParam>());
        d->SetType(type);
        return d;
    }
    static Qh4::CEmbThread Embellishment()
    {
        // The caution test puts this one thread into both a ribbon design and a plain one, so the
        // type of the design is the only thing that differs between its two files.
        auto thread = T::Thread(0x3060C0, "ribbon");
        thread.manufacturerName = "Ribbon Attachment 7mm";
        return thread;
    }
    // A container of the designs with a background, as a file.
    std::string WithBackground(const std::string& name)
    {
        // The design works on a clone of the blocks. The background goes in through the container
        // data beside the design, so it belongs to the file and not to a design. The tests compare
        // the record field by field and do not draw it, so four bytes of image data are enough.
        StitchEditing::CZudizoRuzodeDesign design(T::Blocks(2)->Clone());
        Qh4::Qh4DesignData data;
        auto background = std::make_shared<libQh4::Background>();
        background->Type = 1;
        background->ImageFormat = 1;
        background->ImageData = {1, 2, 3, 4};
        background->ImageID = "cloth";
        data.background = background;
        const auto saved = StitchEditing::SaveToQh4FileBytes({{&design}}, data);
        EXPECT_FALSE(saved.failed);
        T::WriteBytes(Temp(name), saved.bytes);
        return Temp(name);
    }
    static std::shared_ptr<libQh4::Background> ClipboardBackground()
    {
        // Null means that the clipboard was read and holds no background. A clipboard that cannot
        // be read fails the expectation, so a test that expects null also proves that designs were
        // there.
        QORPasteboard::SubDesigns designs;
        std::shared_ptr<libQh4::Background> background;
        EXPECT_TRUE(QORPasteboard::readQorEmbroideryFromPasteboardToDesigns(designs, nullptr, &background, nullptr, nullptr));
        return background;
    }
    static void PutClipboardData(std::vector<uint8_t> bytes)
    {
        // The type is declared before the data is set, so the clipboard offers embroidery whatever
        // the bytes hold. That is what lets a test reach the reader with content that does not
        // parse.
        Pasteboard& general = Pasteboard::General();
        general.ClearContents();
        general.DeclareTypes({kEmbroideryClipboardType}, nullptr);
        general.SetData(std::move(bytes), kEmbroideryClipboardType);
    }
    static void PutDesigns(const QORPasteboard::SubDesigns& designs)
    {
        // Only designs are sent, with no background or other extras. ASSERT leaves just this
        // helper on failure; the calling test goes on.
        ASSERT_TRUE(QORPasteboard::sendQorEmbroideryToPasteboardWithDesigns(designs, nullptr, nullptr, nullptr, std::nullopt, {}));
    }
    // File > Insert Design… answered with the files; the alerts of the files that fail
    // (as many as expected) and the cautions that follow (answered too).
    std::vector<std::string> Insert(const std::vector<std::string>& paths, size_t failures = 0, size_t cautions = 0)
    {
        // The answers are queued before the command is chosen, because the panel and the alerts
        // run while the command does. They are used in the order queued: the open panel, then one
        // for each failing file, then the cautions. The lambdas write to this local vector, so all
        // of them must have run before the function returns.
        std::vector<std::string> alerts;
        harness.AnswerModal([paths](ModalRequest& r) {
            const auto* open = dynamic_cast<OpenPanel*>(r.panel);
            EXPECT_TRUE(open && open->AllowsMultipleSelection());
            std::vector<std::string> urls;
            for (const auto& p : paths)
                urls.push_back(Foundation::Url::FileUrlWithPath(p).AbsoluteString());
            if (r.panel)
                r.panel->SetURLs(urls);
            return kModalResponseOK;
        });
        // Failures and cautions get the same kind of answer and are recorded alike as "message |
        // details"; which is which follows from their order alone.
        for (size_t i = 0; i < failures + cautions; ++i)
            harness.AnswerModal([&alerts](ModalRequest& r) {
                if (r.alert)
                    alerts.push_back(r.alert->MessageText() + " | " + r.alert->InformativeText());
                return kAlertFirstButtonReturn;
            });
        EXPECT_TRUE(harness.ChooseMenuItem("File/Insert Design…"));
        harness.RunUntilIdle();
        // No answer may be left over, so a file that was expected to fail and did not is noticed
        // here.
        EXPECT_EQ(harness.PendingAnswers(), 0u);
        // The cautions come after the failures, so their texts are cut from the end: with no
        // failures and one caution, one text becomes none. The min keeps the unsigned subtraction
        // from wrapping when fewer alerts came than were announced.
        if (cautions)
            alerts.resize(alerts.size() - std::min(alerts.size(), cautions));
        return alerts;
    }
};

// Positions only, in stitch order: comparing two results says nothing about thread, stitch type or
// selection.
std::vector<Foundation::Point> Points(const Qh4::IEmbSubDesign& d)
{
    std::vector<Foundation::Point> out;
    for (const auto& s : Modify::Testing::AllStitches(d))
        out.push_back({double(s.pt.x), double(s.pt.y)});
    return out;
}

// Part of the flower's active design selected, as the selection tools select.
void SelectSome(const std::shared_ptr<Modify::Document>& doc)
{
    // Finds the bounding box and selects its top left quarter. The limits start crossed over so
    // that the first point replaces all four, and the rectangle starts one unit outside so that
    // stitches on the edge fall within it. A design from 0 to 200 across is selected from -1 to
    // 99.
    const auto points = Points(*doc->ActiveEntry()->zudizoRuzodeDesign->subDesign);
    double left = 1e9, top = 1e9, right = -1e9, bottom = -1e9;
    for (const auto& p : points) {
        left = std::min(left, p.x), right = std::max(right, p.x);
        top = std::min(top, p.y), bottom = std::max(bottom, p.y);
    }
    Foundation::Rect rect;
    rect.origin = {left - 1, top - 1};
    rect.size = {(right - left) / 2, (bottom - top) / 2};
    doc->selectUsingRect(rect, kSelectReplace);
    ASSERT_TRUE(doc->hasSelection());
}

// The commands are called directly after the menu check, since a disabled item would keep them
// from running and hide what they do by themselves.
TEST_F(ModifyCopyPasteTest, WithAnEmptyListOnlyInsertIsEnabledAndTheCommandsDoNothing)
{
    Launch({});
    auto doc = Doc();
    ASSERT_TRUE(doc && doc->designList().designs.empty());
    for (const char* path : {"Edit/Cut", "Edit/Copy", "Edit/Delete", "Edit/Copy All", "Edit/Duplicate Selected",
                             "Edit/Paste", "Edit/Paste As Design", "Edit/Paste into New Window"})
        EXPECT_FALSE(Enabled(path)) << path;
    EXPECT_TRUE(Enabled("File/Insert Design…"));
    // The change count shows a write to the clipboard even if the content came out the same, so
    // comparing it proves that none of the commands touched it.
    const int64_t count = Pasteboard::General().ChangeCount();
    doc->copy();
    doc->cut();
    doc->mdfyActnCopyAll();
    doc->mdfyActnDuplicateSelected();
    doc->deleteSelectedOrDesign();
    doc->paste();
    doc->mdfyActnPasteAsDesign();
    delegate->mdfyActnPasteAsNewDocument(nullptr);
    harness.RunUntilIdle(); // an alert would be an unanswered request
    EXPECT_EQ(Pasteboard::General().ChangeCount(), count);
    EXPECT_TRUE(doc->designList().designs.empty());
    EXPECT_EQ(Docs().size(), 1u);
}

// The rules are checked in three states one after another: an ordinary design, a bead design and
// object editing. The clipboard is filled in the first state and stays filled, so what is disabled
// later is not due to an empty clipboard.
TEST_F(ModifyCopyPasteTest, MenuRulesFollowTheClipboardADecorationAndObjectEditing)
{
    Launch({Flower()});
    auto doc = Doc();
    for (const char* path : {"Edit/Cut", "Edit/Copy", "Edit/Delete", "Edit/Copy All", "Edit/Duplicate Selected"})
        EXPECT_TRUE(Enabled(path)) << path;
    EXPECT_FALSE(Enabled("Edit/Paste"));
    ASSERT_TRUE(harness.ChooseMenuItem("Edit/Copy"));
    EXPECT_TRUE(Enabled("Edit/Paste"));
    EXPECT_TRUE(Enabled("Edit/Paste As Design"));
    EXPECT_TRUE(Enabled("Edit/Paste into New Window"));

    // A bead design active: it can be copied, never cut or duplicated.
    doc->pasteDesigns({Decoration(Qh4::EmbSubDesignType::Beads)}, nullptr, nullptr, false);
    // 3 is the entry type a bead design shows in the list. The assertion makes sure that the
    // pasted design became the active one before the menu is asked about it.
    ASSERT_EQ(EntryType(doc->ActiveEntry().get()), 3);
    EXPECT_TRUE(doc->cannotCopyOrDuplicate());
    EXPECT_FALSE(Enabled("Edit/Cut"));
    EXPECT_FALSE(Enabled("Edit/Duplicate Selected"));
    EXPECT_TRUE(Enabled("Edit/Copy"));

    // Back to the flower first, so that object editing is the only reason left for the items to be
    // disabled.
    doc->setActiveDesign(0, true);
    doc->enterObjectMode();
    ASSERT_EQ(doc->editMode(), 2);
    for (const char* path : {"Edit/Cut", "Edit/Copy", "Edit/Paste", "Edit/Delete", "Edit/Copy All",
                             "Edit/Duplicate Selected", "Edit/Paste As Design", "File/Insert Design…"})
        EXPECT_FALSE(Enabled(path)) << path;
    // Object editing does not close the whole File menu; saving stays possible.
    EXPECT_TRUE(Enabled("File/Save As…"));
}

// The same document is copied three times: with nothing selected, with part selected, and with
// Copy All.
TEST_F(ModifyCopyPasteTest, CopyTakesTheBackgroundOnlyWithoutASelectionAndTheFilesName)
{
    Launch({WithBackground("Cloth.qh4")});
    auto doc = Doc();
    ASSERT_TRUE(doc->background());
    ASSERT_TRUE(harness.ChooseMenuItem("Edit/Copy"));
    auto background = ClipboardBackground();
    ASSERT_TRUE(background);
    EXPECT_EQ(*background, *doc->background());
    std::string title;
    QORPasteboard::SubDesigns copied;
    // The title read back is the file's name without its ending: "Cloth.qh4" gives "Cloth".
    ASSERT_TRUE(QORPasteboard::readQorEmbroideryFromPasteboardToDesigns(copied, nullptr, nullptr, nullptr, &title));
    EXPECT_EQ(title, "Cloth");
    ASSERT_EQ(copied.size(), 1u);
    EXPECT_EQ(copied[0]->GetStitchCount(), StitchCount(doc, 0));

    SelectSome(doc);
    // The expected design is taken from the selection before the copy, so the clipboard is
    // compared with what was selected at the time of the command.
    const auto selected = doc->makeDesignFromSelection();
    ASSERT_TRUE(selected);
    ASSERT_TRUE(harness.ChooseMenuItem("Edit/Copy"));
    EXPECT_FALSE(ClipboardBackground());
    // Emptied before the second read, so the size checked below counts only what this read
    // delivered.
    copied.clear();
    ASSERT_TRUE(QORPasteboard::readQorEmbroideryFromPasteboardToDesigns(copied, nullptr, nullptr, nullptr, nullptr));
    ASSERT_EQ(copied.size(), 1u);
    EXPECT_EQ(Points(*copied[0]), Points(*selected));

    // The test does not clear the selection first, so the background that returns here comes from
    // the command and not from an empty selection.
    ASSERT_TRUE(harness.ChooseMenuItem("Edit/Copy All"));
    EXPECT_TRUE(ClipboardBackground());
}

// Counts for a list that starts with one design: an ordinary paste leaves 1, the beads make it 2,
// and two designs pasted as designs make it 4.
TEST_F(ModifyCopyPasteTest, PasteGoesIntoTheActiveDesignAndADecorationBecomesADesignOfItsOwn)
{
    Launch({Flower()});
    auto doc = Doc();
    const size_t designs = doc->designList().designs.size();
    const size_t active = doc->designList().activeDesign;
    const size_t stitches = StitchCount(doc, active);

    PutDesigns({T::Blocks(1)});
    ASSERT_TRUE(harness.ChooseMenuItem("Edit/Paste"));
    EXPECT_EQ(doc->designList().designs.size(), designs);
    EXPECT_GT(StitchCount(doc, active), stitches);
    EXPECT_EQ(UndoTitle(doc), "Undo Paste");

    PutDesigns({Decoration(Qh4::EmbSubDesignType::Beads)});
    ASSERT_TRUE(harness.ChooseMenuItem("Edit/Paste"));
    ASSERT_EQ(doc->designList().designs.size(), designs + 1);
    EXPECT_EQ(EntryType(doc->ActiveEntry().get()), 3);
    // The step is named after what happened to the list, not after the command chosen, which was
    // plain Paste.
    EXPECT_EQ(UndoTitle(doc), "Undo Paste As Design");

    PutDesigns({T::Blocks(1), T::Blocks(2)});
    ASSERT_TRUE(harness.ChooseMenuItem("Edit/Paste As Design"));
    EXPECT_EQ(doc->designList().designs.size(), designs + 3);
    // With designs + 3 entries the index designs + 2 is the last one, so the last design pasted is
    // active. One undo takes both pasted designs away again, back to designs + 1.
    EXPECT_EQ(doc->designList().activeDesign, designs + 2);
    ASSERT_TRUE(UndoFromMenu(doc));
    EXPECT_EQ(doc->designList().designs.size(), designs + 1);
}

TEST_F(ModifyCopyPasteTest, DuplicateSelectedPutsTheCopyOneMillimetreRightAndDown)
{
    Launch({Flower()});
    auto doc = Doc();
    SelectSome(doc);
    // Taken before the command, because duplicating changes both the design and what is selected
    // in it.
    const auto selected = Points(*doc->makeDesignFromSelection());
    const size_t active = doc->designList().activeDesign;
    const size_t before = StitchCount(doc, active);
    ASSERT_TRUE(harness.ChooseMenuItem("Edit/Duplicate Selected"));
    EXPECT_EQ(UndoTitle(doc), "Undo Duplicate Selected");
    // The reader succeeds here although the fixture emptied the clipboard, so the command does put
    // its copy there.
    EXPECT_FALSE(ClipboardBackground()); // the copy on the clipboard has none
    const auto after = Points(*doc->designList().designs[active]->zudizoRuzodeDesign->subDesign);
    // The originals stay in place, so the design must hold at least the old stitches plus one copy
    // of each selected one.
    ASSERT_GE(after.size(), before + selected.size());
    // A multiset, because several stitches can share a position. Each match is taken out once
    // found, so two selected stitches on one point need two shifted copies.
    std::multiset<std::pair<double, double>> have;
    for (const auto& p : after)
        have.insert({p.x, p.y});
    for (const auto& p : selected) {
        const auto it = have.find({p.x + kDuplicateOffset, p.y + kDuplicateOffset});
        ASSERT_NE(it, have.end()) << p.x << "," << p.y;
        have.erase(it);
    }
    ASSERT_TRUE(UndoFromMenu(doc));
    EXPECT_EQ(StitchCount(doc, active), before);
}

TEST_F(ModifyCopyPasteTest, CutAndDeleteTakeTheirUndoNamesAndHiddenStitchesStay)
{
    Launch({Flower()});
    auto doc = Doc();
    const size_t active = doc->designList().activeDesign;
    const size_t before = StitchCount(doc, active);
    SelectSome(doc);
    ASSERT_TRUE(harness.ChooseMenuItem("Edit/Cut"));
    EXPECT_EQ(UndoTitle(doc), "Undo Cut");
    EXPECT_LT(StitchCount(doc, active), before);
    // canPaste is static: it asks the clipboard and not a document, and so shows that Cut filled
    // it.
    EXPECT_TRUE(Modify::Document::canPaste());
    ASSERT_TRUE(UndoFromMenu(doc));
    EXPECT_EQ(StitchCount(doc, active), before);

    SelectSome(doc);
    ASSERT_TRUE(harness.ChooseMenuItem("Edit/Delete"));
    EXPECT_EQ(UndoTitle(doc), "Undo Delete");
    // Undone before the next part, so the count taken at the start is valid again for the
    // comparison at the end.
    ASSERT_TRUE(UndoFromMenu(doc));

    // Every colour block hidden: nothing shows, so nothing is copied, cut or deleted.
    Pasteboard::General().ClearContents();
    const auto colours = doc->ActiveEntry()->zudizoRuzodeDesign->subDesign->GetColourCount();
    for (size_t i = 0; i < colours; ++i)
        doc->setColourVisibilityForIndex(int32_t(i), false);
    const size_t designs = doc->designList().designs.size();
    // The clipboard was emptied above, so canPaste staying false shows that the copy wrote
    // nothing. The commands are called directly, whatever the menu would allow.
    doc->copy();
    EXPECT_FALSE(Modify::Document::canPaste());
    doc->cut();
    doc->deleteSelectedOrDesign();
    // Both the list and the stitches are compared, so neither an entry nor part of one may go.
    EXPECT_EQ(doc->designList().designs.size(), designs);
    EXPECT_EQ(StitchCount(doc, active), before);
}

// Four contents, each getting one layer further before it fails: plain text that is no archive, an
// archive of a string, a dictionary with empty data under the right key, and one with 300 bytes
// that are no container.
TEST_F(ModifyCopyPasteTest, ClipboardsThatDoNotReadPasteNothingAndSayNothing)
{
    Launch({Flower()});
    auto doc = Doc();
    using Foundation::Value;
    std::vector<std::vector<uint8_t>> cases;
    cases.push_back({'t', 'e', 'x', 't'});
    for (const Value& root : {Value(std::string("not a dictionary")),
                              Value(Foundation::ValueDictionary{{kQorEmbroideryQh4Key, Value(std::vector<uint8_t>{})}}),
                              Value(Foundation::ValueDictionary{{kQorEmbroideryQh4Key, Value(std::vector<uint8_t>(300, 0x51))}})}) {
        // Archived properly, so the failure comes from what the archive holds and not from the
        // archive itself.
        auto archive = Foundation::KeyedArchiver::ArchivedData(root);
        ASSERT_TRUE(archive);
        cases.push_back(*archive);
    }
    const size_t designs = doc->designList().designs.size();
    const size_t stitches = StitchCount(doc, doc->designList().activeDesign);
    for (auto& bytes : cases) {
        PutClipboardData(bytes);
        EXPECT_TRUE(Enabled("Edit/Paste")); // the clipboard holds the type
        doc->paste();
        doc->mdfyActnPasteAsDesign();
        harness.RunUntilIdle(); // an alert would be an unanswered request
        EXPECT_EQ(doc->designList().designs.size(), designs);
        EXPECT_EQ(StitchCount(doc, doc->designList().activeDesign), stitches);
        // Paste into New Window says that it could not.
        std::string alert;
        // Queued afresh for each content, since an answer serves one request. The text is compared
        // after the command, so an alert that did not come leaves it empty and fails.
        harness.AnswerModal([&](ModalRequest& r) {
            if (r.alert)
                alert = r.alert->MessageText() + " | " + r.alert->InformativeText();
            return kAlertFirstButtonReturn;
        });
        ASSERT_TRUE(harness.ChooseMenuItem("Edit/Paste into New Window"));
        harness.RunUntilIdle();
        EXPECT_EQ(alert, "Error | Could not create new document for 'Paste into New Window'");
        EXPECT_EQ(Docs().size(), 1u);
    }
}

// Nine files go in at once, three that read and six that do not. The failing ones stand between
// the good ones, so a failure must not stop the files after it.
TEST_F(ModifyCopyPasteTest, InsertAddsTheFilesAsOneUndoStepAndAlertsForEachFileThatFails)
{
    Launch({Flower()});
    auto doc = Doc();
    const size_t designs = doc->designList().designs.size();
    const std::string folder = Temp("insert");
    fs::create_directories(folder);
    const std::string dst = folder + "/Rose.DST", qh4 = folder + "/Two.qh4";
    ASSERT_TRUE(T::WriteMachineFile(folder + "/rose.dst", T::Blocks(2)));
    fs::rename(folder + "/rose.dst", dst); // an ending in capitals
    ASSERT_TRUE(T::WriteQh4(qh4, {T::Blocks(1), T::Blocks(3)}));
    const auto whole = T::ReadBytes(qh4);
    T::WriteBytes(folder + "/empty.dst", {});
    // The first half of a valid container: it begins correctly and breaks off.
    T::WriteBytes(folder + "/half.qh4", std::vector<uint8_t>(whole.begin(), whole.begin() + long(whole.size() / 2)));
    T::WriteBytes(folder + "/pes.qh4", T::ReadBytes(dst)); // another format under the container's ending
    fs::create_directories(folder + "/folder.dst");
    // Opening a pipe for reading waits for a writer, and none comes here, so the test would hang
    // if the file were opened before its kind was checked.
    ASSERT_EQ(::mkfifo((folder + "/pipe.dst").c_str(), 0600), 0);
    // Over the size cap, sparse: refused before anything is read.
    T::WriteBytes(folder + "/huge.dst", {});
    // Extending the empty file sets its size to one byte over the limit without writing any data.
    ASSERT_EQ(::truncate((folder + "/huge.dst").c_str(), off_t(kMaxDocumentFileBytes + 1)), 0);
    const std::string oddName = folder + "/caf\xe9.dst"; // a Latin-1 name, no UTF-8
    ASSERT_TRUE(T::WriteMachineFile(folder + "/cafe.dst", T::Blocks(1)));
    fs::rename(folder + "/cafe.dst", oddName);

    const auto alerts = Insert({dst, folder + "/empty.dst", qh4, folder + "/half.qh4", folder + "/pes.qh4",
                                folder + "/folder.dst", folder + "/pipe.dst", folder + "/huge.dst", oddName},
                               6);
    ASSERT_EQ(alerts.size(), 6u);
    EXPECT_EQ(alerts[0], "The document empty.dst could not be opened. | Can not insert file. Unknown error");
    // rfind with position 0 tests for a beginning. The details for a broken container must differ
    // from the general text, which the next line checks.
    EXPECT_EQ(alerts[1].rfind("The document half.qh4 could not be opened. | ", 0), 0u) << alerts[1];
    EXPECT_NE(alerts[1], "The document half.qh4 could not be opened. | Can not insert file. Unknown error");
    EXPECT_EQ(alerts[3], "The document folder.dst could not be opened. | Can not insert file. Unknown error");
    EXPECT_EQ(alerts[4], "The document pipe.dst could not be opened. | Can not insert file. Unknown error");
    EXPECT_EQ(alerts[5], "The document huge.dst could not be opened. | Can not insert file. Unknown error");
    // Rose.DST gives one design, Two.qh4 two and the file with the odd name one: four in all, the
    // last of them active.
    EXPECT_EQ(doc->designList().designs.size(), designs + 4);
    EXPECT_EQ(doc->designList().activeDesign, designs + 3);
    EXPECT_EQ(UndoTitle(doc), "Undo Insert Design(s)");
    // The folder of the chosen files is remembered for the next panel, with a slash at its end.
    EXPECT_EQ(ProgramDelegate::samplesURLforKey(kLastInsertDirectoryKey).path, folder + "/");

    ASSERT_TRUE(UndoFromMenu(doc));
    EXPECT_EQ(doc->designList().designs.size(), designs);
}

TEST_F(ModifyCopyPasteTest, FiveHundredFilesChosenAtOnceAreOneUndoStep)
{
    Launch({Flower()});
    auto doc = Doc();
    const size_t designs = doc->designList().designs.size();
    std::vector<std::string> paths;
    for (int i = 0; i < 500; ++i) {
        paths.push_back(Temp("many" + std::to_string(i) + ".dst"));
        ASSERT_TRUE(T::WriteMachineFile(paths.back(), T::Blocks(1, {i, 0}, 20, 20)));
    }
    EXPECT_TRUE(Insert(paths).empty());
    EXPECT_EQ(doc->designList().designs.size(), designs + 500);
    ASSERT_TRUE(UndoFromMenu(doc));
    EXPECT_EQ(doc->designList().designs.size(), designs);
    // One undo removed all 500 designs and left nothing further to undo, so no file made a step of
    // its own.
    EXPECT_FALSE(doc->GetUndoManager()->CanUndo());
}

TEST_F(ModifyCopyPasteTest, TheEmbellishmentCautionShowsOnceOnInsertAndNeverForARibbonDesignAlone)
{
    Launch({Flower()});
    harness.RunUntilIdle();
    // The counter must start at 0: the checks below use total numbers, and a caution already shown
    // would keep the next one from coming.
    ASSERT_EQ(ObjC::EmbellishmentWarningsShown(), 0u);
    auto ribbon = Decoration(Qh4::EmbSubDesignType::Ribbon);
    ribbon->SetColour(0, Embellishment());
    auto threaded = T::Blocks(1);
    threaded->SetColour(0, Embellishment());
    ASSERT_TRUE(T::WriteQh4(Temp("ribbon.qh4"), {ribbon}));
    ASSERT_TRUE(T::WriteQh4(Temp("threaded.qh4"), {threaded}));

    // An unanswered caution would fail the test: each shows exactly when answered for.
    EXPECT_TRUE(Insert({Temp("ribbon.qh4")}).empty());
    EXPECT_EQ(ObjC::EmbellishmentWarningsShown(), 0u);
    // The single caution is announced and its text cut off by Insert, so the empty result means
    // that no file failed. The second insertion of the same file announces none, which proves that
    // it stays away.
    EXPECT_TRUE(Insert({Temp("threaded.qh4")}, 0, 1).empty());
    EXPECT_EQ(ObjC::EmbellishmentWarningsShown(), 1u);
    EXPECT_TRUE(Insert({Temp("threaded.qh4")}).empty());
    EXPECT_EQ(ObjC::EmbellishmentWarningsShown(), 1u);
}

TEST_F(ModifyCopyPasteTest, TheFlowerGoesThroughTheEditMenuIntoOtherWindowsAndIsSavedWithInsertedDesigns)
{
    Launch({Flower()});
    auto flower = Doc();
    const std::string flowerHoop = flower->hoopId()->hoopId();
    SelectSome(flower);
    // Every later count is measured against this number, the size of the copied part and not of
    // the flower.
    const size_t selected = flower->makeDesignFromSelection()->GetStitchCount();
    ASSERT_TRUE(harness.ChooseMenuItem("Edit/Copy"));

    // Into a second window: paste, paste as design, duplicate, delete, each undone.
    ASSERT_TRUE(harness.ChooseMenuItem("File/New"));
    ASSERT_EQ(Docs().size(), 2u);
    auto second = Doc(1);
    ASSERT_TRUE(harness.ChooseMenuItem("Edit/Paste"));
    // The new window starts without designs, so plain Paste has nothing to go into and makes the
    // first design itself.
    ASSERT_EQ(second->designList().designs.size(), 1u);
    EXPECT_EQ(StitchCount(second, 0), selected);
    ASSERT_TRUE(harness.ChooseMenuItem("Edit/Paste As Design"));
    ASSERT_EQ(second->designList().designs.size(), 2u);
    ASSERT_TRUE(harness.ChooseMenuItem("Edit/Duplicate Selected"));
    EXPECT_GT(StitchCount(second, 1), selected);
    ASSERT_TRUE(harness.ChooseMenuItem("Edit/Delete"));
    EXPECT_EQ(UndoTitle(second), "Undo Delete");
    // Undone from the newest step back: Delete and Duplicate Selected changed stitches within a
    // design and leave 2, Paste As Design goes back to 1, Paste to 0.
    for (const size_t designsAfterUndo : {2u, 2u, 1u, 0u}) {
        ASSERT_TRUE(UndoFromMenu(second));
        EXPECT_EQ(second->designList().designs.size(), designsAfterUndo);
    }
    EXPECT_FALSE(second->GetUndoManager()->CanUndo());

    // Paste into New Window: the clipboard's designs with the flower's hoop.
    ASSERT_TRUE(harness.ChooseMenuItem("Edit/Paste into New Window"));
    ASSERT_EQ(Docs().size(), 3u);
    auto third = Doc(2);
    ASSERT_EQ(third->designList().designs.size(), 1u);
    ASSERT_TRUE(third->hoopId());
    EXPECT_EQ(third->hoopId()->hoopId(), flowerHoop);
    // The pasted designs are what the new document starts with, so there is nothing to undo.
    EXPECT_FALSE(third->GetUndoManager()->CanUndo());

    const std::string dst = Temp("Rose.dst"), qh4 = Temp("Two.qh4");
    ASSERT_TRUE(T::WriteMachineFile(dst, T::Blocks(2)));
    ASSERT_TRUE(T::WriteQh4(qh4, {T::Blocks(1), T::Blocks(3)}));
    EXPECT_TRUE(Insert({dst, qh4}).empty());
    // One design from the clipboard, one from the machine file and two from the container.
    EXPECT_EQ(third->designList().designs.size(), 4u);
    EXPECT_EQ(UndoTitle(third), "Undo Insert Design(s)");

    const std::string saved = Temp("Pasted.qh4");
    // The document has no file yet, so Save asks for one; the answer is queued before the command
    // runs.
    harness.AnswerModal([&](ModalRequest& r) {
        r.panel->SetURLs({Foundation::Url::FileUrlWithPath(saved).AbsoluteString()});
        return kModalResponseOK;
    });
    ASSERT_TRUE(harness.ChooseMenuItem("File/Save"));
    harness.RunUntilIdle();
    // Read from disk by the opening code and not from the document, so designs and hoop are proved
    // to be in the file.
    const auto back = StitchEditing::OpenZudizoRuzodeDesignFromFile(fs::path(saved).wstring(), {});
    ASSERT_FALSE(back.failed);
    EXPECT_EQ(back.designs.size(), 4u);
    ASSERT_TRUE(back.hoop);
    EXPECT_EQ(back.hoop->ID, flowerHoop);
}

} // namespace

TEST_F(ModifyCopyPasteTest, TheViewsContextMenuCutsCopiesPastesAndDeletes)
{
    Launch({Flower()});
    auto doc = Doc();
    ASSERT_TRUE(doc->mainView());
    const size_t active = doc->designList().activeDesign;
    const size_t before = StitchCount(doc, active);
    // The title is queued before the click, because the context menu opens while the click is
    // handled.
    const auto choose = [&](const std::string& title) {
        harness.Advance(0.2); // a click of its own, later: menus ask the clipboard once per event
        harness.AnswerContextMenu(title);
        harness.RightClick(doc->mainView(), {100, 100});
        harness.RunUntilIdle();
    };
    SelectSome(doc);
    choose("Copy");
    ASSERT_TRUE(Modify::Document::canPaste());
    choose("Paste");
    EXPECT_GT(StitchCount(doc, active), before);
    EXPECT_EQ(UndoTitle(doc), "Undo Paste");
    // Selected anew before each command, so that Cut and Delete work on part of the flower
    // whatever the step before left selected.
    SelectSome(doc);
    choose("Cut");
    EXPECT_EQ(UndoTitle(doc), "Undo Cut");
    SelectSome(doc);
    choose("Delete");
    EXPECT_EQ(UndoTitle(doc), "Undo Delete");
}

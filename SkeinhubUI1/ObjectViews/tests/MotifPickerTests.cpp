// The motif picker sheet over motif databases written here: what it opens on, the groups
// and categories at the edges of the id ranges, the size kept or replaced, the grid's
// selection, the thumbnails arriving from the background queue, deleting a user motif
// (OK and Cancel) and the manage mode.
#include "SkeinhubUI1/ObjectViews/OtherUI/MotifPicker/MotifPickerWC.h"
#include "SkeinhubUI1/ObjectViews/tests/MotifPickerFixture.h"

#include "Platform/AppKit/Alert.h"
#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/CollectionView.h"
#include "Platform/AppKit/PopUpButton.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/SerialQueue.h"
#include "Platform/Foundation/tests/CommandRunner.h"
#include "Platform/Graphics/Image.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

using namespace QorPlatform;
using Foundation::Value;

// These tests drive the picker as a sheet on the fixture's parent window, over the small system
// and user databases written there. Begin sets the starting motif and size and opens the sheet,
// the tests then choose, type or delete, and Finish clicks a button whose result arrives in the
// fixture's code. Lists and grid are compared by titles and motif ids. The last test leaves the
// picker aside and checks in a separate process how the shared thumbnail queue stops.
class MotifPickerSheet : public MotifPickerFixture::Sheet {
protected:
    // A width of 0 or less means that the caller has no size of its own, and the motif's size is
    // used.
    std::shared_ptr<MotifPickerWC> Begin(int motifId, float width = -1, float height = -1, bool manage = false)
    {
        auto picker = Foundation::Make<MotifPickerWC>();
        picker->setIsMetric(true);
        picker->setMotifId(motifId);
        picker->setLaunchSheetForManageMyMotifs(manage);
        if (width > 0) {
            // The proportion goes first because the picker starts locked: with 9 and 4.5 the ratio
            // is already 0.5 when the width is set, so neither setter pulls the other value away.
            picker->setWidthHeightPortionWithWidth(width, height);
            picker->setMotifWidth(width);
            picker->setMotifHeight(height);
        }
        picker->setUserCanEditWidthHeight(true);
        // The callback stores 0 for Cancel and 1 for OK. The value stays in the fixture until the
        // next sheet ends.
        parent->BeginSheet(picker->GetWindow(), [this](long c) { code = c; });
        harness.RunUntilIdle();
        return picker;
    }
    static std::vector<std::string> Titles(const std::shared_ptr<AppKit::PopUpButton>& popUp)
    {
        std::vector<std::string> titles;
        for (std::size_t i = 0; i < popUp->NumberOfItems(); ++i)
            titles.push_back(popUp->ItemAtIndex(i)->Title());
        return titles;
    }
    static std::vector<int> Ids(const MotifPickerWC& picker)
    {
        std::vector<int> ids;
        for (const auto& item : picker.collection())
            ids.push_back(item->motifID());
        return ids;
    }
    // The action is sent by hand after the selection, since it is what makes the picker refill its
    // categories and grid.
    static void Choose(const std::shared_ptr<AppKit::PopUpButton>& popUp, const std::string& title)
    {
        for (std::size_t i = 0; i < popUp->NumberOfItems(); ++i)
            if (popUp->ItemAtIndex(i)->Title() == title) {
                ASSERT_TRUE(popUp->SelectItemAtIndex(long(i)));
                popUp->SendAction();
                return;
            }
        FAIL() << "no item " << title;
    }
    void Finish(const std::shared_ptr<MotifPickerWC>& picker, const std::string& button)
    {
        harness.Click(harness.ControlWithTitle(*picker->GetWindow(), button));
    }
};

TEST_F(MotifPickerSheet, OpensOnTheGroupCategoryAndMotifOfTheId)
{
    // User motifs carry their row number plus 10000, so 10003 is row 3 of the user database, and
    // 10000 is row 0, which stands there beside the rows the fixture lists. An id found in neither
    // database, such as 9999, opens the sheet on motif 575 with the grid of its category.
    const struct {
        int motifId;
        int expectedId;
        const char* group;
        const char* category;
        std::vector<int> grid;
    } cases[] = {
        {600, 600, "Molne", "Waves", {600}},
        {580, 580, "Brennmark Corvel", "Edges", {580}}, // category 499 belongs to the first group
        {10003, 10003, "My Motifs", "Spare", {10003}},  // and 5499 to "My Motifs"
        {9999, 575, "Brennmark Corvel", "Borders", {575, 576, 581}}, // unknown: the default motif
        {10001, 10001, "My Motifs", "My Motifs", {10000, 10001, 10002}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.motifId);
        auto picker = Begin(c.motifId);
        EXPECT_EQ(Titles(picker->puGroup.lock()),
                  (std::vector<std::string>{"Brennmark Corvel", "Molne", "Zovudezar", "My Motifs"}));
        EXPECT_EQ(picker->puGroup.lock()->TitleOfSelectedItem(), c.group);
        EXPECT_EQ(picker->category(), c.category);
        EXPECT_EQ(Ids(*picker), c.grid);
        EXPECT_EQ(picker->motifId(), c.expectedId);
        ASSERT_EQ(picker->acMotifs->SelectedObjects().size(), 1u);
        EXPECT_EQ(picker->acMotifs->SelectedObjects().front().As<MotifItem>()->motifID(), c.expectedId);
        EXPECT_EQ(picker->sheetLabel(), "Motif");
        Finish(picker, "Cancel");
        EXPECT_EQ(code, 0);
    }
    // The lookup works without a sheet and returns the category id itself, or -1 for an unknown or
    // negative motif id.
    EXPECT_EQ(MotifPickerWC::categoryForMotifId(580), 499);
    EXPECT_EQ(MotifPickerWC::categoryForMotifId(10003), 5499);
    EXPECT_EQ(MotifPickerWC::categoryForMotifId(4242), -1);
    EXPECT_EQ(MotifPickerWC::categoryForMotifId(-3), -1);
}

TEST_F(MotifPickerSheet, TheCallersSizeStaysUntilAnotherMotifIsChosen)
{
    // Motif 600 is 6 by 6 by itself, so 9 by 4.5 can only be the caller's size.
    auto picker = Begin(600, 9, 4.5f);
    EXPECT_FLOAT_EQ(picker->motifWidth(), 9);
    EXPECT_FLOAT_EQ(picker->motifHeight(), 4.5f);
    // The limits come from the motif's row, stored in tenths: a minimum width of 20 is 2 and a
    // maximum height of 200 is 20. The run length below is passed on in tenths as it is stored.
    EXPECT_FLOAT_EQ(picker->motifWidthMin(), 2);
    EXPECT_FLOAT_EQ(picker->motifHeightMax(), 20);
    EXPECT_EQ(picker->selectedMotifDefaultRunLength(), 45);
    EXPECT_TRUE(picker->canChangeWidth());

    Choose(picker->puGroup.lock(), "Brennmark Corvel");
    EXPECT_EQ(picker->category(), "Borders");
    picker->acMotifs->SetSelectionIndex(1); // motif 576, 4.0 x 8.0 mm
    EXPECT_EQ(picker->motifId(), 576);
    EXPECT_FLOAT_EQ(picker->motifWidth(), 4);
    EXPECT_FLOAT_EQ(picker->motifHeight(), 8);
    EXPECT_EQ(picker->selectedMotifDefaultRunLength(), 25);
    // Locked at the motif's own proportion: a typed width sets the height.
    picker->setMotifWidth(5);
    // Motif 576 is 4 by 8, so the lock keeps a ratio of 2 and a width of 5 gives 10.
    EXPECT_FLOAT_EQ(picker->motifHeight(), 10);
    // An empty selection falls on the last motif.
    picker->acMotifs->SetSelectionIndexes(Foundation::IndexSet());
    EXPECT_EQ(picker->motifId(), 581);
    Finish(picker, "OK");
    EXPECT_EQ(code, 1);
}

TEST_F(MotifPickerSheet, ThumbnailsArriveFromTheBackgroundQueue)
{
    auto picker = Begin(575);
    ASSERT_EQ(picker->collection().size(), 3u);
    for (const auto& item : picker->collection())
        (void)item->image()->image();
    QorCachedImage::Queue().Drain();
    harness.RunUntilIdle();
    const auto& items = picker->collection();
    ASSERT_TRUE(items[0]->image()->image());
    EXPECT_DOUBLE_EQ(items[0]->image()->image()->Size().width, 65);
    EXPECT_DOUBLE_EQ(items[0]->image()->image()->Size().height, 45);
    // The index in the description counts from 1, although the item is at position 0.
    EXPECT_EQ(items[0]->description(), "index = 1; motifID = 575");
    // A motif without points has no thumbnail.
    EXPECT_EQ(items[2]->motifID(), 581);
    // Ready does not imply a picture: the attempt is finished, and a null image is its result.
    EXPECT_EQ(items[2]->image()->state(), QorCachedImage::kReady);
    EXPECT_EQ(items[2]->image()->image(), nullptr);
    // The grid shows what arrived.
    auto grid = picker->collectionView.lock();
    ASSERT_TRUE(grid);
    grid->Tile();
    ASSERT_TRUE(grid->ItemAt(AppKit::IndexPath::ForItem(0, 0)));

    const std::string png = ::testing::TempDir() + "/MotifPicker.png";
    ASSERT_TRUE(harness.WriteSnapshotPng(*picker->GetWindow(), png));
    if (QorTest::HaveTool("pngcheck")) {
        const auto check = QorTest::RunCommand("pngcheck '" + png + "' 2>&1");
        EXPECT_TRUE(check.ok()) << check.output;
    }
    // A refilled grid's old items are done with: nothing queued for them is drawn.
    const auto old = items[1];
    Choose(picker->puGroup.lock(), "Molne");
    EXPECT_EQ(old->image()->state(), QorCachedImage::kDoneWith);
    Finish(picker, "Cancel");
}

TEST_F(MotifPickerSheet, DeletesAUserMotifOnlyOnOK)
{
    // The first button deletes and the second keeps. The refusal is tried first because both cases
    // share one database, and a deleted row would be missing from the second grid.
    const struct {
        long answer;
        std::vector<int> grid;
    } cases[] = {{long(AppKit::kAlertSecondButtonReturn), {10000, 10001, 10002}},
                 {long(AppKit::kAlertFirstButtonReturn), {10000, 10002}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        auto picker = Begin(10001);
        EXPECT_TRUE(picker->canDeleteMotif());
        // The answer has to be lined up before the click, because the question is modal and is
        // asked while the click is being handled.
        harness.AnswerModal(c.answer);
        harness.Click(harness.ViewWithIdentifier(*picker->GetWindow(), "deleteButton"));
        EXPECT_EQ(Ids(*picker), c.grid);
        Finish(picker, "Cancel");
    }
    if (QorTest::HaveTool("sqlite3")) {
        const auto rows = QorTest::RunCommand("sqlite3 '" + userDb() + "' 'SELECT RunMotifID FROM MotifData ORDER BY 1'");
        // The database holds the row numbers without the 10000, so deleting 10001 has removed row
        // 1.
        EXPECT_EQ(rows.output, "0\n2\n3\n");
        // A row gone behind the sheet's back: OK deletes nothing, and nothing changes.
        auto stale = Begin(10002);
        // The row is removed by another process after the sheet has read it, so the picker still
        // lists 10002 when the deletion is confirmed.
        QorTest::RunCommand("sqlite3 '" + userDb() + "' 'DELETE FROM MotifData WHERE RunMotifID = 2'");
        harness.AnswerModal(long(AppKit::kAlertFirstButtonReturn));
        stale->clickDeleteMotif(nullptr);
        EXPECT_EQ(Ids(*stale), (std::vector<int>{10000, 10002}));
        Finish(stale, "Cancel");
    }
    // System motifs and other categories offer no deletion.
    auto system = Begin(575);
    EXPECT_FALSE(system->canDeleteMotif());
    // No answer is lined up here, as the call has to return before asking anything.
    system->clickDeleteMotif(nullptr); // no question asked
    EXPECT_EQ(Ids(*system).size(), 3u);
    Finish(system, "Cancel");
    // Motif 10003 belongs to the user too, but its category is 5499; being in the user group is
    // not enough to allow deletion.
    EXPECT_FALSE(Begin(10003)->canDeleteMotif());
}

TEST_F(MotifPickerSheet, DeletingTheLastMotifOfMyMotifsDropsTheGroup)
{
    // Only the default motif and one more are left in the user's categories.
    for (const char* sql : {"DELETE FROM MotifData WHERE RunMotifID IN (1, 3)"})
        if (QorTest::HaveTool("sqlite3"))
            QorTest::RunCommand("sqlite3 '" + userDb() + "' '" + sql + "'");
    // The test depends on the rows removed by the external tool, so without it the expected grids
    // could not be reached.
    if (!QorTest::HaveTool("sqlite3"))
        GTEST_SKIP() << "sqlite3 is not installed";
    // The motif cache is shared by the whole process and does not see rows deleted by another
    // program until it is refreshed.
    Refresh();
    auto picker = Begin(10002);
    harness.AnswerModal(long(AppKit::kAlertFirstButtonReturn));
    picker->clickDeleteMotif(nullptr);
    EXPECT_EQ(Ids(*picker), (std::vector<int>{10000}));
    picker->acMotifs->SetSelectionIndex(0);
    harness.AnswerModal(long(AppKit::kAlertFirstButtonReturn));
    picker->clickDeleteMotif(nullptr);
    // Deleting row 0 after row 2 leaves no user category, so the fourth group disappears and the
    // selection moves to the first one, where deleting is not offered.
    EXPECT_EQ(Titles(picker->puGroup.lock()), (std::vector<std::string>{"Brennmark Corvel", "Molne", "Zovudezar"}));
    EXPECT_EQ(picker->puGroup.lock()->IndexOfSelectedItem(), 0);
    EXPECT_FALSE(picker->canDeleteMotif());
    Finish(picker, "Cancel");
}

TEST_F(MotifPickerSheet, ManageModeListsOnlyMyMotifs)
{
    auto insert = Foundation::Make<MotifPickerWC>();
    insert->setLaunchSheetForInsertMotif(true);
    parent->BeginSheet(insert->GetWindow(), [this](long c) { code = c; });
    EXPECT_EQ(insert->sheetLabel(), "Insert Motif");
    EXPECT_EQ(insert->puGroup.lock()->NumberOfItems(), 4u);
    Finish(insert, "Cancel");

    auto picker = Foundation::Make<MotifPickerWC>();
    picker->setLaunchSheetForManageMyMotifs(true);
    parent->BeginSheet(picker->GetWindow(), [this](long c) { code = c; });
    EXPECT_EQ(Titles(picker->puGroup.lock()), (std::vector<std::string>{"My Motifs"}));
    EXPECT_EQ(picker->sheetLabel(), "Manage My Motifs");
    // No motif id was set, so the picker finds its own start: 10000 is the lowest id in category
    // 5000.
    EXPECT_EQ(picker->motifId(), 10000); // the first of the only group's first category
    Finish(picker, "Cancel");
}

TEST_F(MotifPickerSheet, WithUnreadableDatabasesTheGridStaysEmpty)
{
    folder.write("bad/a.sqlite", "not a database");
    folder.write("bad/b.sqlite", std::string(3, '\0'));
    QorTest::InstallSettings({{"SystemMotifsDb", folder.wpath("bad/a.sqlite")}, {"UserMotifsDb", folder.wpath("bad/b.sqlite")}});
    // The new paths take effect only once the shared cache has been refreshed; otherwise the
    // motifs read before would still be served.
    Refresh();
    auto picker = Begin(600);
    // The id falls back to 575 although no such motif can be read. The grid stays empty, the
    // lookups give null and -1, and OK still ends the sheet with 1.
    EXPECT_EQ(picker->motifId(), 575);
    EXPECT_TRUE(picker->collection().empty());
    EXPECT_EQ(MotifItem::imageFromMotif(575, {60, 60}, {0, 0, 0, 1}, 0, 1), nullptr);
    EXPECT_EQ(MotifPickerWC::categoryForMotifId(575), -1);
    Finish(picker, "OK");
    EXPECT_EQ(code, 1);
}

TEST(TextColorForSelected, NumbersGiveColoursOthersTheirClass)
{
    TextColorForSelected transformer;
    // Nil stays nil. A boolean and a number both count as numbers, with true and 0 giving
    // different colours, while a text gives a string.
    EXPECT_TRUE(transformer.Transform(Value()).IsNil());
    const Value selectedValue = transformer.Transform(Value(true)), plainValue = transformer.Transform(Value(0));
    const auto* selected = selectedValue.Get<Foundation::Colour>();
    const auto* plain = plainValue.Get<Foundation::Colour>();
    ASSERT_TRUE(selected && plain);
    EXPECT_FALSE(*selected == *plain);
    EXPECT_TRUE(transformer.Transform(Value("text")).String() != nullptr);
    EXPECT_FALSE(transformer.AllowsReverseTransformation());
    EXPECT_TRUE(NSPanelWithKey().CanBecomeKeyWindow());
}

} // namespace

namespace {

class MotifPickerTyping : public MotifPickerSheet {
protected:
    // Selecting all first makes the text replace the old width. Without commit the field is left
    // in the middle of editing, which the Cancel case below needs.
    void Type(const std::shared_ptr<MotifPickerWC>& picker, const std::string& text, bool commit)
    {
        ASSERT_TRUE(picker->GetWindow()->MakeFirstResponder(picker->motifWidthTF.lock()));
        harness.PressKey(0, AppKit::kCommandKeyMask, "a");
        harness.Type(text);
        if (commit)
            harness.PressKey(AppKit::KeyCode::kReturn, 0, "\r");
        harness.RunUntilIdle();
    }
};

TEST_F(MotifPickerTyping, TypedWidthsStayWithinTheLimitsAndCancelCommitsNothing)
{
    // Motif 575 starts at a width of 8. Numbers outside 2 to 30 and text that is no number are
    // refused rather than clamped, so the width stays at 8 instead of moving to the nearest limit.
    const struct {
        const char* text;
        float expectedWidth; // the motif's limits are 2 to 30 mm
        bool refused;        // with an alert, nothing stored
    } cases[] = {{"12", 12, false}, {"100000", 8, true}, {"0", 8, true}, {"-5", 8, true}, {"abc", 8, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto picker = Begin(575);
        std::string refusal;
        if (c.refused)
            harness.AnswerModal([&](AppKit::ModalRequest& r) {
                refusal = r.alert ? r.alert->MessageText() : "?";
                return long(AppKit::kAlertFirstButtonReturn);
            });
        Type(picker, c.text, true);
        EXPECT_EQ(refusal.find("out of range") != std::string::npos, c.refused) << refusal;
        EXPECT_GE(picker->motifWidth(), picker->motifWidthMin());
        EXPECT_LE(picker->motifWidth(), picker->motifWidthMax());
        EXPECT_FLOAT_EQ(picker->motifWidth(), c.expectedWidth);
        harness.PressKey(AppKit::KeyCode::kEscape, 0, "\x1b");
        Finish(picker, "Cancel");
    }
    // Cancelled from the keyboard while the width is being typed.
    auto picker = Begin(575);
    // The 14 is in the field but not committed, so cancelling must leave the stored width at 8.
    Type(picker, "14", false);
    picker->clickCancel(nullptr);
    EXPECT_EQ(code, 0);
    EXPECT_FLOAT_EQ(picker->motifWidth(), 8);

    std::vector<QorSoftware::CommonTypes::PointI> points;
    std::vector<int> corners;
    // Each point has its own corner entry, so both lists have the same length. Motif 581 exists
    // but has no points, and 4242 does not exist; both return false.
    EXPECT_TRUE(MotifPickerWC::pointsForMotifID(575, points, corners));
    EXPECT_EQ(points.size(), corners.size());
    EXPECT_FALSE(MotifPickerWC::pointsForMotifID(581, points, corners)); // no points
    EXPECT_FALSE(MotifPickerWC::pointsForMotifID(4242, points, corners));
}

} // namespace

// The program's end empties the thumbnail queue and waits for the thumbnail being made,
// so none runs while the end destroys what thumbnails read.
TEST(QorCachedImageDeathTest, TheProgramsEndEmptiesTheThumbnailQueue)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe"); // a fresh process: the end is for good
    EXPECT_EXIT(
        {
            auto& queue = QorCachedImage::Queue();
            std::atomic<bool> started{false};
            std::atomic<bool> ended{false};
            std::atomic<int> ranAfter{0};
            queue.Async([&] {
                // Once this job runs, the 20 jobs added after it can only wait. The test goes on
                // only after this flag is set, because a job that had not started would be thrown
                // away with the others and ended would stay false.
                started = true;
                // The pending count leaves out the job that is running, or this loop would wait
                // for itself. It ends when the stop has emptied the queue, and the stop must then
                // wait for this job. The process exits with 0 only if this job finished and none
                // of the 20 ran, otherwise with 3.
                while (queue.PendingCount() != 0) // until the end has emptied the queue
                    std::this_thread::yield();
                ended = true;
            });
            for (int i = 0; i < 20; ++i)
                queue.Async([&ranAfter] { ++ranAfter; });
            while (!started)
                std::this_thread::yield();
            QorPlatform::Foundation::StopBackgroundWork();
            std::_Exit(ended && ranAfter == 0 ? 0 : 3);
        },
        ::testing::ExitedWithCode(0), "");
}

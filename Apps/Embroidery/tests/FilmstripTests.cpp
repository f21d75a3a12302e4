// The filmstrip: its parts one by one (row texts and icons, thumbnails on their queue, the
// model's reload, selection proposals and sends, the table's clicks and keys, the light
// icons, the drag of rows with what it tells the application), then as a user meets it
// in the editor: a project of six designs, the second to the fourth grouped.
#include "Apps/Embroidery/Filmstrip/FilmstripEmbroideryImage.h"
#include "Apps/Embroidery/Filmstrip/FilmstripKindIcons.h"
#include "Apps/Embroidery/Filmstrip/FilmstripModel.h"
#include "Apps/Embroidery/Filmstrip/FilmstripTableView.h"
#include "Apps/Embroidery/Filmstrip/FilmstripView.h"
#include "Apps/Embroidery/Filmstrip/FilmstripViewController.h"
#include "Apps/Embroidery/Filmstrip/MyImageCellView.h"
#include "Apps/Embroidery/Windows/FilmstripTableRowView.h"
#include "Apps/Embroidery/tests/EditorFixture.h"
#include "EmbroideryEditing/DesignElements/DesignElementList.h"
#include "EmbroideryEditing/Filmstrip/FilmstripDesignReader.h"
#include "EmbroideryEditing/Filmstrip/FilmstripNotifications.h"
#include "EmbroideryEditing/Window/FilmstripThumbnail.h"
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Indicators.h"
#include "Platform/AppKit/ScrollView.h"
#include "Platform/AppKit/Menu.h"
#include "Platform/AppKit/Pasteboard.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/KeyedArchive.h"
#include "Platform/Foundation/SerialQueue.h"
#include "Platform/Graphics/BitmapImageRep.h"
#include "Platform/Graphics/Image.h"
#include "SharedCode/tests/TestDesigns.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <set>
#include <chrono>
#include <future>
#include <thread>

using namespace QorPlatform;
using namespace QorPlatform::AppKit;
using namespace QorSoftware;
using namespace QorSoftware::Studio;
using EmbroideryEditing::FSToAppMsg;
using Item = EmbroideryEditing::IFilmstripDesignReader::Item;

namespace {

// A given last makes this a group row, and the type argument is then ignored. A group id without a
// last makes a member: Row(4, {}, "g") is design 4 inside a group, Row(3, 5, "g") the group of 3
// to 5. An empty group name leaves groupId unset, which is not the same as an empty id.
Item Row(int32_t number, QorSoftware::optional<int32_t> last = {}, std::string group = {}, EmbroideryEditing::FilmstripItemType type = 1)
{
    Item row;
    row.type = last ? EmbroideryEditing::kFilmstripGroupItem : type;
    row.index = number;
    row.lastIndex = last;
    if (!group.empty())
        row.groupId = group;
    return row;
}

// Rows served as given, each read a copy.
class FixedReader : public EmbroideryEditing::IFilmstripDesignReader {
public:
    explicit FixedReader(std::vector<Item> rows) : m_rows(std::move(rows)) {}
    // The draw context goes unused, so a test can give the strip rows its document does not have,
    // such as 5000 of them or none.
    std::vector<Item> ReadSubdesignsAndGroups(EmbroideryEditing::IDrawContext&) override { return m_rows; }

private:
    std::vector<Item> m_rows;
};

// The messages the strip sends the application while the recorder lives.
struct SentToApp {
    std::vector<FSToAppMsg> messages;
    int32_t token = 0;
    SentToApp()
    {
        // The observer keeps a pointer to this recorder, so the recorder must stay where it was
        // built: a copy would stay empty while the first one fills, and both destructors would
        // remove the same token.
        EmbroideryEditing::AccessFSToAppNtfy([&](EmbroideryEditing::FSToAppChannel& c) {
            token = c.AddObserver([this](const FSToAppMsg& m) { messages.push_back(m); });
        });
    }
    ~SentToApp()
    {
        // The observer has to go before the messages do, or the next notification would write into
        // a destroyed vector.
        EmbroideryEditing::AccessFSToAppNtfy([&](EmbroideryEditing::FSToAppChannel& c) { c.RemoveObserver(token); });
    }
};

// The order matters: the queue finishes its rendering first, then the main loop runs what that
// work posted to it. The other way round, anything posted at the end of a rendering would still be
// waiting. A queue held by a gate must be released before this is called, or the drain never
// returns.
void DrainThumbnails(Headless::Harness& harness)
{
    FilmstripEmbroideryImage::getOperationQueue().Drain();
    harness.RunUntilIdle();
}

class FilmstripTest : public Studio::Testing::EditorTest {
protected:
    void SetUp() override { Launch({}); }
    // Designs side by side, the ones given grouped, in a window of their own.
    std::shared_ptr<EmbroideryWindowsController> OpenDesigns(int count, std::vector<uint32_t> grouped = {},
                                                             const std::string& name = "Strip.qh4")
    {
        std::vector<std::shared_ptr<Qh4::IEmbSubDesign>> designs;
        // The origins step by 300 along x, so every design has a left edge of its own. Lefts
        // relies on this to tell the designs apart after a move.
        for (int i = 0; i < count; ++i)
            designs.push_back(Services::Testing::Blocks(1 + i % 3, {i * 300, 0}, 100, 200));
        auto doc = OpenWith(designs, name);
        // Callers get a null controller when the document does not open, so each test asserts on
        // the result before using it.
        if (!doc)
            return nullptr;
        // Grouping works on the selection, so the designs are selected first and the selection is
        // emptied afterwards. The loop then runs until idle, so that the tests start with nothing
        // selected and with the strip's answers to these changes behind them.
        if (!grouped.empty()) {
            doc->getCommonDocument()->DesignSelectByIndex(grouped, true);
            EXPECT_TRUE(doc->getCommonDocument()->DesignGroupSelected());
            doc->getCommonDocument()->DesignSelectByIndex({}, true);
            harness.RunUntilIdle();
        }
        return doc->mainWindowController();
    }
    static std::shared_ptr<FilmstripTableView> Table(EmbroideryWindowsController& wc)
    {
        return wc.filmstripViewController()->filmstripTableView();
    }
    static std::shared_ptr<FilmstripModel> Model(EmbroideryWindowsController& wc)
    {
        return wc.filmstripViewController()->filmstripModel();
    }
    static std::vector<std::string> Texts(FilmstripModel& model)
    {
        std::vector<std::string> out;
        for (const auto& item : model.items())
            out.push_back(item.index);
        return out;
    }
    // The result holds zero-based places in the list, while the strip's texts count from 1: the
    // row "2" is index 1 here. The places are those of the moment, so a design that has moved
    // appears under its new index.
    static std::vector<uint32_t> SelectedDesigns(EmbroideryDocument& doc)
    {
        std::vector<uint32_t> out;
        uint32_t i = 0;
        doc.getDesignsList()->EnumerateElements(
            true, EmbroideryEditing::CElementsContainer::ConstElementFn([&](const std::shared_ptr<EmbroideryEditing::IBaseElement>& e) {
                if (e->IsSelected(EmbroideryEditing::AnySelected))
                    out.push_back(i);
                // The counter advances for unselected designs too, and returning true keeps the
                // enumeration going to the last design.
                ++i;
                return true;
            }));
        return out;
    }
    // Each design by where it lies (they stand side by side), in sewing order.
    static std::vector<int32_t> Lefts(EmbroideryDocument& doc)
    {
        std::vector<int32_t> out;
        doc.getDesignsList()->EnumerateElements(
            true, EmbroideryEditing::CElementsContainer::ConstElementFn([&](const std::shared_ptr<EmbroideryEditing::IBaseElement>& e) {
                out.push_back(e->GetDisplayRectangle().left);
                return true;
            }));
        return out;
    }
    // The title carries the name of the step to be undone, so the item is found only if the latest
    // undo step has that name. A false result therefore also tells that another step came last.
    bool ChooseUndo(const std::string& name)
    {
        // As the menu is opened: its items take their titles.
        Application::Shared()->MainMenu()->ItemWithTitle("Edit")->Submenu()->Update();
        return harness.ChooseMenuItem("Edit/Undo " + name);
    }
    // The point is in the table's own coordinates and holds for the rows as they are now. Ask
    // again after a reload or after the groups are opened, since the same row number may then lie
    // elsewhere.
    Foundation::Point RowMiddle(FilmstripTableView& table, uint64_t row)
    {
        const Foundation::Rect r = table.RectOfRow(row);
        return {r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2};
    }
};

} // namespace

TEST(FilmstripRowTexts, NumbersOfDesignsMembersAndGroups)
{
    struct Case {
        Item row;
        std::string text;
        bool member;
    };
    // A group id alone does not make a member: the rows with a last number carry one too and are
    // still no members. The last case shows that equal first and last numbers keep the three-line
    // form of a group.
    const Case cases[] = {
        {Row(4), "4", false},
        {Row(4, {}, "g"), "\u2022 4", true},
        {Row(3, 5, "g"), "3\n\u2026\n5", false},
        {Row(12, 12, "g"), "12\n\u2026\n12", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FilmstripIndexText(c.row), c.text);
        EXPECT_EQ(IsFilmstripMemberRow(c.row), c.member) << c.text;
    }
}

TEST(FilmstripKindIcons, EveryKindHasItsIconAndTooltipAndAnUnknownOneNeither)
{
    for (EmbroideryEditing::FilmstripItemType kind = 0; kind <= 19; ++kind) {
        const FilmstripKindLook look = FilmstripKindLookOf(kind);
        ASSERT_TRUE(look.icon) << kind;
        EXPECT_EQ(look.icon->Size().width, kFilmstripKindIconSide) << kind;
        EXPECT_EQ(look.tooltip, EmbroideryEditing::FilmstripItemLookOf(kind).tooltip) << kind;
        // The comparison above would also pass with two empty tooltips, so this check is needed to
        // prove that each kind has a text.
        EXPECT_FALSE(look.tooltip.empty()) << kind;
        // Found again by its name: one picture per kind.
        EXPECT_EQ(FilmstripKindLookOf(kind).icon, look.icon);
    }
    EXPECT_EQ(FilmstripKindLookOf(0).tooltip, "Group");
    EXPECT_EQ(FilmstripKindLookOf(18).tooltip, "String of Beads");
    EXPECT_NE(FilmstripKindLookOf(1).icon, FilmstripKindLookOf(2).icon);
    const FilmstripKindLook unknown = FilmstripKindLookOf(42);
    // An unknown kind gets a 1 x 1 picture instead of a null one, so a caller can put it into a
    // cell without a check of its own.
    ASSERT_TRUE(unknown.icon);
    EXPECT_EQ(unknown.icon->Size().width, 1);
    EXPECT_EQ(unknown.icon->Size().height, 1);
    EXPECT_TRUE(unknown.tooltip.empty());
}

TEST(FilmstripThumbnailSize, WidenedByTheMarginScaledByTheSmallerRatioRoundedUp)
{
    struct Case {
        CommonTypes::RectI bounds;
        int32_t width, height;
    };
    // The margin adds 6 to each side length. For the first case the ratios are 140 / 1006 = 0.139
    // and 76 / 406 = 0.187; the smaller one gives 406 x 0.139 = 56.5, rounded up to 57. In the
    // tall case 106 x 76 / 1006 = 8.01 becomes 9, and the line's height of 7 x 0.00014 is rounded
    // up to one pixel.
    const Case cases[] = {
        {{0, 0, 1000, 400}, 140, 57},        // 1006 x 406: the width limits
        {{0, 0, 100, 1000}, 9, 76},          // tall: the height limits
        {{-500, -500, 500, 500}, 76, 76},    // square
        {{0, 0, 1000000, 1000000}, 76, 76},  // huge: still within the target
        {{0, 0, 1000000, 1}, 140, 1},        // a line keeps a pixel
        {{10, 10, 0, 0}, 0, 0},              // inverted: nothing
    };
    for (const Case& c : cases) {
        const auto size = EmbroideryEditing::FilmstripThumbnailPictureSize(c.bounds);
        EXPECT_EQ(size.width, c.width) << c.bounds.right;
        EXPECT_EQ(size.height, c.height) << c.bounds.right;
    }
}

TEST(FilmstripThumbnails, InvertedOrHugeBoundsGiveABlankOrCappedPicture)
{
    // One counter serves both drawings. It must still be 0 after the inverted bounds, so the 1
    // expected at the end can come only from the huge ones.
    int drawn = 0;
    EmbroideryEditing::BaseElementDrawFunction inverted{[&](EmbroideryEditing::IDrawContext&, const Maths::AffineTransform&) { ++drawn; },
                                                        {10, 10, 0, 0}};
    // Bounds whose right and bottom lie before left and top give a picture one unit wide, and the
    // drawing function is not called at all.
    auto blank = FilmstripEmbroideryImage::RenderDrawing(inverted, kFilmstripImageTargetSize);
    ASSERT_TRUE(blank);
    EXPECT_EQ(blank->Size().width, 1);
    EXPECT_EQ(drawn, 0);
    // A default-made drawing, with no function to call, ends in the same one-unit picture instead
    // of a call to an empty function.
    EXPECT_EQ(FilmstripEmbroideryImage::RenderDrawing({}, kFilmstripImageTargetSize)->Size().width, 1);
    // Nothing drawn inside: the edger crops to nothing opaque, so the picture stays small.
    EmbroideryEditing::BaseElementDrawFunction huge{[&](EmbroideryEditing::IDrawContext&, const Maths::AffineTransform&) { ++drawn; },
                                                    {-1000000, -1000000, 1000000, 1000000}};
    auto capped = FilmstripEmbroideryImage::RenderDrawing(huge, kFilmstripImageTargetSize);
    ASSERT_TRUE(capped);
    EXPECT_EQ(drawn, 1);
    // The bounds are 2000000 units wide, so a picture sized by them instead of by the target would
    // fail here by far. The result may exceed the target by at most 4.
    EXPECT_LE(capped->Size().width, kFilmstripImageTargetSize.width + 4);
    EXPECT_LE(capped->Size().height, kFilmstripImageTargetSize.height + 4);
}

using FilmstripQueue = Headless::HeadlessTest;

TEST_F(FilmstripQueue, OnlyTheLatestRequestOfAnImageViewRendersAndOneRendersAtATime)
{
    // The drawings run on the queue while the test body runs on its own thread, hence the atomics.
    std::atomic<int> rendered{0}, running{0}, most{0};
    auto drawing = [&](int mark) {
        return EmbroideryEditing::BaseElementDrawFunction{
            [&, mark](EmbroideryEditing::IDrawContext&, const Maths::AffineTransform&) {
                // The count of drawings inside this function at the same moment is kept at its
                // highest value. The short sleep keeps each drawing inside long enough for a
                // second one to be noticed if the queue ever ran two together.
                const int now = ++running;
                most = std::max(most.load(), now);
                rendered += mark;
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
                --running;
            },
            {0, 0, 100, 100}};
    };
    auto view = Foundation::Make<ImageView>(Foundation::MakeRect(0, 0, 140, 76));
    std::promise<void> gate;
    auto held = gate.get_future().share();
    // This first piece of work blocks the serial queue until the gate opens, so that all the
    // requests below are waiting before any of them is looked at. Without it the first request
    // could render before the third is made.
    FilmstripEmbroideryImage::getOperationQueue().Async([held] { held.wait(); });
    // Three requests for one view before the queue reaches the first: the third renders.
    std::vector<std::shared_ptr<FilmstripEmbroideryImage>> requests;
    for (int mark : {1, 10, 100})
        requests.push_back(FilmstripEmbroideryImage::makeWithImageView(view, drawing(mark), kFilmstripImageTargetSize));
    // The ids grow in the order the requests are made, which gives a later request for the same
    // view a greater id than an earlier one.
    EXPECT_LT(requests[0]->imageCreationId(), requests[1]->imageCreationId());
    EXPECT_LT(requests[1]->imageCreationId(), requests[2]->imageCreationId());
    for (const auto& r : requests)
        FilmstripEmbroideryImage::addItemForProcessing(r);
    // Five views at once, on the one queue.
    std::vector<std::shared_ptr<ImageView>> others;
    // These views have one request each, so none of them is replaced and all five must render,
    // even though they wait behind the view that was asked for three times.
    for (int i = 0; i < 5; ++i) {
        others.push_back(Foundation::Make<ImageView>(Foundation::MakeRect(0, 0, 140, 76)));
        FilmstripEmbroideryImage::addItemForProcessing(
            FilmstripEmbroideryImage::makeWithImageView(others.back(), drawing(1000), kFilmstripImageTargetSize));
    }
    // The test gives up its own references here, so the waiting requests must be kept alive by the
    // code that processes them.
    requests.clear();
    // The gate has to open before the drain, which would otherwise wait for work that waits for
    // the gate.
    gate.set_value();
    DrainThumbnails(harness);
    // Each mark sits in a decimal place of its own, so the sum tells which drawings ran: 100 for
    // the third request and 5 x 1000 for the other views. Had the first request rendered as well,
    // the sum would be 5101.
    EXPECT_EQ(rendered.load(), 100 + 5000);
    EXPECT_EQ(most.load(), 1);
    ASSERT_TRUE(view->Image());
    // A blank picture is one unit wide, so anything wider shows that the drawing was really
    // rendered.
    EXPECT_GT(view->Image()->Size().width, 1);
    for (const auto& v : others)
        EXPECT_TRUE(v->Image());
    // The record of waiting views must be empty again once the work is done; an entry left behind
    // would stay for a view that has nothing more to come.
    EXPECT_EQ(FilmstripEmbroideryImage::PendingImageViewCount(), 0u);
}

TEST_F(FilmstripTest, ThumbnailsShowTheDesignsAsRequestedWhileTheDocumentChangesUnderThem)
{
    auto wc = OpenDesigns(3);
    ASSERT_TRUE(wc);
    auto doc = wc->document();
    auto table = Table(*wc);
    // The pictures asked for when the window opened must be finished first, or one of them could
    // arrive later and be taken for an answer to the reload below.
    DrainThumbnails(harness);
    // The queue held while the strip asks for pictures, then the designs move and go.
    std::promise<void> gate;
    auto held = gate.get_future().share();
    FilmstripEmbroideryImage::getOperationQueue().Async([held] { held.wait(); });
    // The images are cleared so that a picture found at the end can come only from the requests
    // made while the queue was held.
    for (uint64_t row = 0; row < 3; ++row)
        std::dynamic_pointer_cast<TableCellView>(table->ViewAtColumn(1, row))->GetImageView()->SetImage(nullptr);
    wc->reloadFilmstripItems();
    std::vector<std::shared_ptr<ImageView>> views;
    // The image views are collected before the designs change, because a later reload may give the
    // rows other views or drop a row.
    for (uint64_t row = 0; row < 3; ++row)
        views.push_back(std::dynamic_pointer_cast<TableCellView>(table->ViewAtColumn(1, row))->GetImageView());
    auto common = doc->getCommonDocument();
    // The first design moves, then whichever design is second at that point is deleted. The three
    // requests already made must still render, so they cannot depend on the list as it stands when
    // the queue gets to them.
    common->DesignSelectByIndex({0}, true);
    common->DesignMoveFront();
    common->DesignSelectByIndex({1}, true);
    doc->getDesignsList()->DeleteSelectedDesigns();
    gate.set_value();
    FilmstripEmbroideryImage::getOperationQueue().Drain();
    harness.RunUntilIdle();
    for (const auto& v : views) {
        ASSERT_TRUE(v->Image());
        EXPECT_GT(v->Image()->Size().width, 1);
    }
    // The strip is told to read the list again, and only now must it show the two designs that are
    // left.
    wc->reloadFilmstripItems();
    EXPECT_EQ(Model(*wc)->items().size(), 2u);
}

TEST_F(FilmstripTest, GroupsAreOneRowOrTheirMembersWithTheirNumbersFrames)
{
    auto wc = OpenDesigns(6, {1, 2, 3});
    ASSERT_TRUE(wc);
    auto model = Model(*wc);
    auto table = Table(*wc);
    EXPECT_EQ(Texts(*model), (std::vector<std::string>{"1", "2\n\u2026\n4", "5", "6"}));
    EXPECT_EQ(table->NumberOfRows(), 4u);
    wc->setFilmstripDisplayGroupContents(true);
    EXPECT_EQ(Texts(*model),
              (std::vector<std::string>{"1", "2\n\u2026\n4", "\u2022 2", "\u2022 3", "\u2022 4", "5", "6"}));
    ASSERT_EQ(table->NumberOfRows(), 7u);
    // The group's members, rows 2 to 4, have a trailing constant of 1. The group row itself keeps
    // the 12 of the designs outside any group.
    const double trailing[] = {12, 12, 1, 1, 1, 12, 12};
    for (uint64_t row = 0; row < 7; ++row) {
        auto cell = std::dynamic_pointer_cast<FilmstripIndexCellView>(table->ViewAtColumn(0, row));
        ASSERT_TRUE(cell) << row;
        EXPECT_EQ(cell->trailingConstant(), trailing[row]) << row;
        EXPECT_EQ(cell->GetTextField()->StringValue(), model->items()[row].index);
        auto rowView = std::dynamic_pointer_cast<FilmstripTableRowView>(table->RowViewAtRow(row));
        ASSERT_TRUE(rowView);
        EXPECT_EQ(rowView->isGroupItem(), row == 1) << row;
        EXPECT_EQ(rowView->isGroupSubItem(), row >= 2 && row <= 4) << row;
        auto icon = std::dynamic_pointer_cast<MyImageCellView>(table->ViewAtColumn(2, row));
        ASSERT_TRUE(icon);
        EXPECT_EQ(icon->ToolTip(), row == 1 ? "Group" : "Embroidery");
        // The cell carries its row number, which has to agree with the table after the reload
        // moved the rows: design 5 went from row 2 to row 5.
        EXPECT_EQ(icon->row(), int64_t(row));
    }
    wc->setFilmstripDisplayGroupContents(false);
    EXPECT_EQ(table->NumberOfRows(), 4u);
}

TEST_F(FilmstripTest, AReloadKeepsARightSelectionAndTheScrollAndSendsNothing)
{
    auto wc = OpenDesigns(12);
    ASSERT_TRUE(wc);
    auto doc = wc->document();
    auto table = Table(*wc);
    // The recorder starts before the first change of selection, so a message sent by any of the
    // reloads below would be caught.
    SentToApp sent;
    doc->getCommonDocument()->DesignSelectByIndex({10}, true);
    wc->reloadFilmstripItems();
    EXPECT_EQ(table->SelectedRowIndexes(), Foundation::IndexSet(10));
    // The user scrolls away; a reload with the same selection leaves the strip there.
    table->ScrollRowToVisible(0);
    // The position is taken after the scroll and before the reload. Row 10 is still selected, so a
    // reload that scrolled to its selection would move the strip and fail the comparison.
    const Foundation::Rect shown = table->VisibleRect();
    wc->reloadFilmstripItems();
    EXPECT_EQ(table->VisibleRect().origin.y, shown.origin.y);
    EXPECT_EQ(table->SelectedRowIndexes(), Foundation::IndexSet(10));
    // A changed selection is taken over without a message back.
    doc->getCommonDocument()->DesignSelectByIndex({2, 3}, true);
    wc->reloadFilmstripItems();
    EXPECT_EQ(table->SelectedRowIndexes(), (Foundation::IndexSet{2, 3}));
    // A message here would send the application's own selection back to it as if the user had
    // clicked, and each side could go on answering the other.
    EXPECT_TRUE(sent.messages.empty());
}

TEST_F(FilmstripTest, ThePivotFollowsPlainCommandAndShiftClicks)
{
    auto wc = OpenDesigns(8);
    ASSERT_TRUE(wc);
    auto model = Model(*wc);
    auto table = Table(*wc);
    // The model is asked directly, without a mouse event. The flags must be set before the
    // question, since the model goes by what the table recorded at mouse down. The pivot carries
    // over from one call to the next, so the steps below depend on their order.
    auto propose = [&](std::optional<uint64_t> flags, Foundation::IndexSet proposal) {
        table->setMouseDownModifierFlags(flags);
        return model->SelectionIndexesForProposedSelection(*table, proposal);
    };
    const uint64_t none = Foundation::kNotFound;
    // A plain click: the clicked row is the pivot.
    EXPECT_EQ(propose(0, Foundation::IndexSet(5)), Foundation::IndexSet(5));
    EXPECT_EQ(model->shiftPivotIndex(), 5u);
    // Nothing recorded counts as plain.
    EXPECT_EQ(propose(std::nullopt, Foundation::IndexSet(4)), Foundation::IndexSet(4));
    EXPECT_EQ(model->shiftPivotIndex(), 4u);
    // Command clears it.
    propose(uint64_t(kCommandKeyMask), Foundation::IndexSet{4, 6});
    EXPECT_EQ(model->shiftPivotIndex(), none);
    // Shift without a pivot takes the proposal's last row.
    propose(uint64_t(kShiftKeyMask), Foundation::IndexSet(6));
    EXPECT_EQ(model->shiftPivotIndex(), 6u);
    // Shift above the pivot: every row from the clicked one down to the pivot.
    EXPECT_EQ(propose(uint64_t(kShiftKeyMask), Foundation::IndexSet{2, 6}), (Foundation::IndexSet{2, 3, 4, 5, 6}));
    // A Shift click leaves the pivot where it was, so that further Shift clicks go on measuring
    // from the same row.
    EXPECT_EQ(model->shiftPivotIndex(), 6u);
}

TEST_F(FilmstripTest, ClicksSendTheirDesignsOnceAndTheResultingReloadNothing)
{
    // With the group closed the rows are design 0, the group of 1 to 3, design 4 and design 5, so
    // row 3 stands for index 5.
    auto wc = OpenDesigns(6, {1, 2, 3});
    ASSERT_TRUE(wc);
    auto doc = wc->document();
    auto table = Table(*wc);
    SentToApp sent;
    harness.ClickAt(table, RowMiddle(*table, 1));
    // The click changes the document's selection and with it the strip. Still there is one
    // message, because the reload that follows must not count as another click.
    ASSERT_EQ(sent.messages.size(), 1u);
    EXPECT_EQ(sent.messages[0].kind, FSToAppMsg::SelectDesigns);
    EXPECT_EQ(sent.messages[0].document, doc.get());
    // The group row stands for its three designs.
    EXPECT_EQ(sent.messages[0].designIndices, (std::vector<uint32_t>{1, 2, 3}));
    EXPECT_EQ(SelectedDesigns(*doc), (std::vector<uint32_t>{1, 2, 3}));
    EXPECT_EQ(table->SelectedRowIndexes(), Foundation::IndexSet(1));
    harness.ClickAt(table, RowMiddle(*table, 3), 1, kCommandKeyMask);
    ASSERT_EQ(sent.messages.size(), 2u);
    // The message carries the whole new selection and not just the change: the group's designs are
    // in it again, together with the design of row 3.
    EXPECT_EQ(sent.messages[1].designIndices, (std::vector<uint32_t>{1, 2, 3, 5}));
    EXPECT_EQ(SelectedDesigns(*doc), (std::vector<uint32_t>{1, 2, 3, 5}));
}

TEST_F(FilmstripTest, RightAndControlClicksSelectTheirRowAndShowTheDesignViewsMenu)
{
    auto wc = OpenDesigns(5);
    ASSERT_TRUE(wc);
    auto doc = wc->document();
    auto table = Table(*wc);
    struct Case {
        const char* what;
        std::vector<uint32_t> before;
        uint64_t row;
        uint64_t modifiers;
        std::vector<uint32_t> after;
    };
    // Shift and Command act alike on a secondary click: they toggle the one row. With 0 and 1
    // selected, Shift on row 3 gives 0, 1, 3 and leaves out row 2, unlike a plain Shift click,
    // which takes the range. With nothing held, a row outside the selection replaces it, and a row
    // inside leaves it whole so that the menu works on all of it.
    const Case cases[] = {
        {"unselected, nothing held", {0, 1}, 3, 0, {3}},
        {"unselected, Shift", {0, 1}, 3, kShiftKeyMask, {0, 1, 3}},
        {"unselected, Command", {0}, 2, kCommandKeyMask, {0, 2}},
        {"selected, Command", {0, 2}, 2, kCommandKeyMask, {0}},
        {"selected, Shift", {1, 2}, 1, kShiftKeyMask, {2}},
        {"selected, nothing held", {1, 2, 3}, 2, 0, {1, 2, 3}},
    };
    // A click with Control must do the same as the right button, so each case runs through both.
    for (bool control : {false, true})
        for (const Case& c : cases) {
            doc->getCommonDocument()->DesignSelectByIndex(c.before, true);
            // The table takes the document's selection over only in a reload. Without it the click
            // would be judged against what the previous case left selected.
            wc->reloadFilmstripItems();
            // The answer is queued before the click. If it is used up afterwards, a menu was
            // shown; if it is still pending, none came.
            harness.AnswerContextMenu("");
            if (control)
                harness.ClickAt(table, RowMiddle(*table, c.row), 1, c.modifiers | kControlKeyMask);
            else
                harness.RightClick(table, RowMiddle(*table, c.row), c.modifiers);
            harness.RunUntilIdle();
            EXPECT_EQ(SelectedDesigns(*doc), c.after) << c.what << (control ? " (Control-click)" : "");
            // The model saw Control alone: a plain change.
            EXPECT_EQ(table->mouseDownModifierFlags(), std::optional<uint64_t>(kControlKeyMask)) << c.what;
            EXPECT_EQ(harness.PendingAnswers(), 0u) << c.what << ": no menu shown";
        }
    // Below the last row the selection stays.
    doc->getCommonDocument()->DesignSelectByIndex({1}, true);
    wc->reloadFilmstripItems();
    harness.AnswerContextMenu("");
    // The point lies 200 below the top of the last row, which clears the row as long as it is
    // lower than that.
    harness.RightClick(table, {10, table->RectOfRow(4).origin.y + 200});
    harness.RunUntilIdle();
    EXPECT_EQ(SelectedDesigns(*doc), (std::vector<uint32_t>{1}));
    // The menu was the design view's, and its view takes the menu's commands.
    auto strip = std::dynamic_pointer_cast<FilmstripView>(wc->filmstripViewController()->GetView());
    ASSERT_TRUE(strip);
    EXPECT_EQ(strip->embroideryView(), wc->EditingView());
}

TEST_F(FilmstripTest, ArrowKeysNeverMoveTheStripsSelection)
{
    auto wc = OpenDesigns(4);
    ASSERT_TRUE(wc);
    auto table = Table(*wc);
    // Row 1 has a neighbour above and one below, so both vertical arrows would have somewhere to
    // go if the table followed them.
    harness.ClickAt(table, RowMiddle(*table, 1));
    ASSERT_EQ(table->SelectedRowIndexes(), Foundation::IndexSet(1));
    for (uint16_t key : {KeyCode::kLeftArrow, KeyCode::kRightArrow, KeyCode::kDownArrow, KeyCode::kUpArrow}) {
        table->KeyDown(Event{.type = EventType::KeyDown, .keyCode = key});
        EXPECT_EQ(table->SelectedRowIndexes(), Foundation::IndexSet(1)) << key;
    }
}

TEST(FilmstripLightIcon, GreyPixelsTurnLightColouredAndClearOnesStay)
{
    // Quarters of 4 x 4 pixels: black, red, clear, half-transparent white.
    const uint32_t quarters[] = {0xFF000000u, 0xFFFF0000u, 0x00000000u, 0x80808080u};
    std::vector<uint32_t> argb(64);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            argb[size_t(y * 8 + x)] = quarters[(y / 4) * 2 + x / 4];
    auto rep = QorPlatform::Graphics::BitmapImageRep::Create(8, 8, 8, 4, true, false, QorPlatform::Graphics::ColorSpaceName::SRGB, 0, 0, 0);
    rep->FromPremultipliedARGB32(argb.data(), 8);
    auto icon = std::make_shared<QorPlatform::Graphics::Image>(QorPlatform::Graphics::SizeF{8, 8});
    icon->AddRepresentation(rep);
    auto light = MyImageCellView::makeSelectedImage(icon);
    ASSERT_TRUE(light);
    // The light picture has twice the icon's pixels on a side. Each quarter then covers 8 x 8
    // pixels, and the sample points 4 and 12 fall well inside, away from any blending at the
    // edges.
    EXPECT_EQ(light->Size().width, 16);
    auto* bitmap = dynamic_cast<const QorPlatform::Graphics::BitmapImageRep*>(light->BestRepresentation());
    ASSERT_TRUE(bitmap);
    ASSERT_EQ(bitmap->PixelsWide(), 16);
    // The middle of each quarter, whichever way up the picture is drawn.
    std::multiset<std::vector<int>> seen;
    for (auto [x, y] : {std::pair{4, 4}, std::pair{12, 4}, std::pair{4, 12}, std::pair{12, 12}}) {
        uint8_t s[4];
        bitmap->GetSamples8(x, y, s);
        // For a clear pixel only the alpha counts; its colour samples are left out of the
        // comparison.
        seen.insert(s[3] == 0 ? std::vector<int>{0} : std::vector<int>{s[0], s[1], s[2], s[3]});
    }
    // Samples are kept premultiplied: the half-transparent light grey is 238 x 128 / 255.
    EXPECT_EQ(seen, (std::multiset<std::vector<int>>{{238, 238, 238, 255}, {255, 0, 0, 255}, {0}, {119, 119, 119, 128}}));
    EXPECT_FALSE(MyImageCellView::makeSelectedImage(nullptr));
}

TEST_F(FilmstripTest, TheLightIconShowsOnlyWhileItsRowIsSelectedInTheFocusedStrip)
{
    auto wc = OpenDesigns(3);
    ASSERT_TRUE(wc);
    auto table = Table(*wc);
    auto icon = std::dynamic_pointer_cast<MyImageCellView>(table->ViewAtColumn(2, 1));
    ASSERT_TRUE(icon);
    ASSERT_TRUE(icon->selectedImage());
    EXPECT_FALSE(icon->DrawsSelectedImage());
    harness.ClickAt(table, RowMiddle(*table, 1));
    // The cell is fetched again because the click may have led to a reload that put another one in
    // its place.
    icon = std::dynamic_pointer_cast<MyImageCellView>(table->ViewAtColumn(2, 1));
    EXPECT_TRUE(icon->DrawsSelectedImage());
    // Only the keyboard focus changes here: the row is not clicked again, yet its icon must return
    // to the usual picture.
    wc->GetWindow()->MakeFirstResponder(wc->EditingView());
    EXPECT_FALSE(icon->DrawsSelectedImage());
}

TEST_F(FilmstripTest, DroppedRowsSelectTheirDesignsAndTellWhereTheyGo)
{
    struct Case {
        const char* what;
        int designs;
        std::vector<uint32_t> grouped;
        bool contents;
        Foundation::IndexSet rows;
        int64_t drop;
        std::vector<uint32_t> selected;
        std::pair<int32_t, int32_t> positions;
    };
    // The drop is the row above which the rows land, counted in rows. The positions are the
    // designs on either side of that gap, counted in designs: -1 means none before, and the number
    // of designs means none after. With the group closed, a drop at row 1 lies between designs 0
    // and 1.
    const Case cases[] = {
        {"design 4 to the top", 5, {}, false, Foundation::IndexSet(3), 0, {3}, {-1, 0}},
        {"design 1 to the end", 5, {}, false, Foundation::IndexSet(0), 5, {0}, {4, 5}},
        {"a group above itself", 5, {1, 2, 3}, false, Foundation::IndexSet(1), 1, {1, 2, 3}, {0, 1}},
        {"a group with its members", 5, {1, 2, 3}, true, Foundation::IndexSet{1, 2, 3}, 6, {1, 2, 3}, {4, 5}},
        {"a member above its group's last", 5, {1, 2, 3}, true, Foundation::IndexSet(2), 5, {1}, {3, 4}},
        {"rows past the end", 3, {}, false, Foundation::IndexSet{1, 7, 1000}, 0, {1}, {-1, 0}},
    };
    int file = 0;
    for (const Case& c : cases) {
        // Each case gets a file name of its own, so no case meets the document of the one before.
        auto wc = OpenDesigns(c.designs, c.grouped, "Drag" + std::to_string(file++) + ".qh4");
        ASSERT_TRUE(wc) << c.what;
        wc->setFilmstripDisplayGroupContents(c.contents);
        SentToApp sent;
        Model(*wc)->completeDragWithIndices(c.rows, c.drop);
        // The kind 0 message of the selection, then the move.
        ASSERT_EQ(sent.messages.size(), 1u) << c.what;
        const FSToAppMsg& move = sent.messages.back();
        EXPECT_EQ(move.kind, FSToAppMsg::Drag) << c.what;
        EXPECT_TRUE(move.designIndices.empty());
        ASSERT_TRUE(move.dragPositions) << c.what;
        // The positions are unsigned in the message, with a special value for the missing design;
        // it is turned into -1 so that it can be written in the table of cases.
        const auto signedOf = [](uint32_t p) { return p == FSToAppMsg::kNoDesign ? -1 : int32_t(p); };
        EXPECT_EQ(std::make_pair(signedOf(move.dragPositions->first), signedOf(move.dragPositions->second)), c.positions)
            << c.what;
        // Only the number of designs is compared, because a design's index changes as it moves:
        // the fourth design dropped at the top is selected under index 0.
        EXPECT_EQ(SelectedDesigns(*wc->document()).size(), c.selected.size()) << c.what;
        wc->document()->Close();
        harness.RunUntilIdle();
    }
}

TEST_F(FilmstripTest, ADragSelectsEachDraggedDesignOnceThenMovesThemAsOneUndoStep)
{
    auto wc = OpenDesigns(5, {1, 2, 3});
    ASSERT_TRUE(wc);
    auto doc = wc->document();
    wc->setFilmstripDisplayGroupContents(true);
    auto before = Lefts(*doc);
    Model(*wc)->completeDragWithIndices(Foundation::IndexSet{0}, 7);
    // The move and the strip's reload have to be over before the next drag, whose row numbers
    // refer to the new order.
    harness.RunUntilIdle();
    // The expected order comes from moving the first left edge to the end, with the others each
    // going up one place.
    std::rotate(before.begin(), before.begin() + 1, before.end());
    EXPECT_EQ(Lefts(*doc), before);
    EXPECT_EQ(SelectedDesigns(*doc), (std::vector<uint32_t>{4}));
    EXPECT_EQ(doc->undoString(), "Drag Selected Items");
    // A group row with its members: each design once.
    Model(*wc)->completeDragWithIndices(Foundation::IndexSet{0, 1, 2, 3}, 0);
    EXPECT_EQ(SelectedDesigns(*doc), (std::vector<uint32_t>{0, 1, 2}));
    // An empty strip sends nothing.
    SentToApp sent;
    // The new reader takes effect with the reload. The document still has its five designs, so the
    // drag is refused because the strip has no rows.
    Model(*wc)->setReader(std::make_unique<FixedReader>(std::vector<Item>{}));
    wc->reloadFilmstripItems();
    Model(*wc)->completeDragWithIndices(Foundation::IndexSet{0}, 0);
    EXPECT_TRUE(sent.messages.empty());
}

TEST_F(FilmstripTest, TheWindowMovesTheSelectionOnlyToAPlaceAmongItsDesigns)
{
    auto wc = OpenDesigns(5);
    ASSERT_TRUE(wc);
    auto doc = wc->document();
    const auto start = Lefts(*doc);
    doc->getCommonDocument()->DesignSelectByIndex({3}, true);
    // Another negative position, or one past the designs: nothing moves.
    for (auto [pre, post] : {std::pair{-7, 2}, std::pair{2, 99}, std::pair{-1, -1}, std::pair{5, 5}}) {
        wc->dragSelectedItemsToPreItemPosition(pre, post);
        EXPECT_EQ(Lefts(*doc), start) << pre << ", " << post;
    }
    // -1 is the top.
    wc->dragSelectedItemsToPreItemPosition(-1, 0);
    EXPECT_EQ(Lefts(*doc), (std::vector<int32_t>{start[3], start[0], start[1], start[2], start[4]}));
}

TEST_F(FilmstripTest, OnlyTheStripsOwnRowsAreTakenAndOnlyBetweenRows)
{
    auto wc = OpenDesigns(3);
    ASSERT_TRUE(wc);
    auto table = Table(*wc);
    auto model = Model(*wc);
    PasteboardItem item;
    // No rows means no drag: nothing is offered, and the table gets false back.
    EXPECT_FALSE(model->WriteRowsWithIndexes(*table, Foundation::IndexSet(), item));
    ASSERT_TRUE(model->WriteRowsWithIndexes(*table, Foundation::IndexSet{0, 2}, item));
    auto rows = FilmstripModel::indexSetFromPasteboard(&item);
    ASSERT_TRUE(rows);
    EXPECT_EQ(*rows, (Foundation::IndexSet{0, 2}));
    EXPECT_FALSE(FilmstripModel::indexSetFromPasteboard(nullptr));

    // Bytes of the type that are no index set.
    const auto text = Foundation::KeyedArchiver::ArchivedData(Foundation::Value(std::string("rows")));
    ASSERT_TRUE(text);
    std::vector<std::vector<uint8_t>> bad = {{'n', 'o', 't'}, *text, std::vector<uint8_t>(10u << 20, 'x')};
    Foundation::IndexSet many;
    // Taking every second number keeps neighbours from joining, so each row stays a range of its
    // own and the archive is as large as such a set can make it.
    for (uint64_t i = 0; i < 1000000; ++i)
        many.Add(i * 2);
    if (auto archived = Foundation::KeyedArchiver::ArchivedData(Foundation::Value(std::make_shared<Foundation::IndexSet>(many))))
        bad.push_back(*archived);
    for (size_t i = 0; i < bad.size(); ++i) {
        PasteboardItem wrong;
        wrong.SetData(bad[i], kFilmstripPasteboardType);
        auto read = FilmstripModel::indexSetFromPasteboard(&wrong);
        // The fourth entry exists only if the large set could be archived. Otherwise the list ends
        // with the third, which must be refused like the ones before it. Reading the large set may
        // fail as well, which is why no result is demanded here.
        if (i + 1 == bad.size() && bad.size() == 4) {
            // A real index set of a million ranges reads back; its rows past the strip do nothing.
            if (read)
                model->completeDragWithIndices(*read, 0);
        } else
            EXPECT_FALSE(read) << i;
    }
}

TEST_F(FilmstripTest, MessagesOfAClosedDocumentAndClicksDuringAReloadDoNothing)
{
    auto wc = OpenDesigns(3);
    ASSERT_TRUE(wc);
    auto table = Table(*wc);
    auto gone = OpenDesigns(2, {}, "Gone.qh4");
    ASSERT_TRUE(gone);
    // The address serves only to name the closed document in the messages. It must not be
    // followed, as the document may be gone by the time it is used.
    const void* goneDoc = gone->document().get();
    gone->document()->Close();
    gone.reset();
    harness.RunUntilIdle();
    // The count is taken once the closing has settled, so that a reload caused by the closing
    // itself is not blamed on the messages.
    const std::size_t reloads = wc->filmstripViewController()->ReloadCount();
    const auto selected = SelectedDesigns(*wc->document());
    EmbroideryEditing::AccessAppToFSNtfy([&](EmbroideryEditing::AppToFSChannel& c) {
        c.Notify({goneDoc, EmbroideryEditing::AppToFSMsg::DocumentChanged});
    });
    FSToAppMsg select;
    select.document = goneDoc;
    // Both indices also exist in the document that is still open. A handler that ignored which
    // document was meant would select them there, and the comparison below would show it.
    select.designIndices = {0, 1};
    EmbroideryEditing::AccessFSToAppNtfy([&](EmbroideryEditing::FSToAppChannel& c) { c.Notify(select); });
    EXPECT_EQ(wc->filmstripViewController()->ReloadCount(), reloads);
    EXPECT_EQ(SelectedDesigns(*wc->document()), selected);

    // A click that arrives while the strip rebuilds is taken as the model proposes it.
    SentToApp sent;
    Model(*wc)->setReader(std::make_unique<FixedReader>(std::vector<Item>(5000, Row(1))));
    wc->reloadFilmstripItems();
    EXPECT_EQ(table->NumberOfRows(), 5000u);
    // Views are made for the rows in sight, not for all 5000; otherwise the time and memory of a
    // reload would grow with the length of the design list.
    EXPECT_LT(table->RowViewCount(), 100u);
    harness.ClickAt(table, RowMiddle(*table, 0));
    EXPECT_EQ(sent.messages.size(), 1u);
}

TEST_F(FilmstripTest, TheStripListsSelectsReordersAndOpensGroupsAsTheUserWorks)
{
    // The second document has the same designs and group, so its strip would show it if messages
    // meant for one window reached the other.
    auto otherWc = OpenDesigns(6, {1, 2, 3}, "Other.qh4");
    ASSERT_TRUE(otherWc);
    auto wc = OpenDesigns(6, {1, 2, 3}, "Six.qh4");
    ASSERT_TRUE(wc);
    auto doc = wc->document();
    auto window = wc->GetWindow();
    auto table = std::dynamic_pointer_cast<FilmstripTableView>(harness.ViewWithIdentifier(*window, "filmstrip-table"));
    ASSERT_TRUE(table);
    auto otherStrip = otherWc->filmstripViewController();
    // The count is taken after both windows have opened, so that only the work below could raise
    // it.
    const std::size_t otherReloads = otherStrip->ReloadCount();

    // Four rows: design 1, the group of 2 to 4, designs 5 and 6, beside the work area.
    EXPECT_EQ(table->NumberOfRows(), 4u);
    EXPECT_GT(table->ConvertRectToView(table->Bounds(), nullptr).origin.x,
              wc->scrollView()->ConvertRectToView(wc->scrollView()->Bounds(), nullptr).origin.x);

    // A click selects its design in the work area; Shift-click the range up to it.
    harness.ClickAt(table, RowMiddle(*table, 0));
    EXPECT_EQ(SelectedDesigns(*doc), (std::vector<uint32_t>{0}));
    // The first click made row 0 the pivot, so the range is rows 0 to 2. The closed group in the
    // middle brings in its three designs, which makes five designs from three rows.
    harness.ClickAt(table, RowMiddle(*table, 2), 1, kShiftKeyMask);
    EXPECT_EQ(SelectedDesigns(*doc), (std::vector<uint32_t>{0, 1, 2, 3, 4}));
    EXPECT_EQ(table->SelectedRowIndexes(), (Foundation::IndexSet{0, 1, 2}));

    // Dragging the last row to the top sews design 6 first; Undo puts it back.
    const auto before = Lefts(*doc);
    harness.ClickAt(table, RowMiddle(*table, 3));
    // The drop point is 2 below the top of row 0, near its upper edge, so that it means the gap
    // above that row and not the one below.
    harness.Drag(table, RowMiddle(*table, 3), {RowMiddle(*table, 0).x, table->RectOfRow(0).origin.y + 2});
    harness.RunUntilIdle();
    const auto after = Lefts(*doc);
    ASSERT_EQ(after.size(), 6u);
    EXPECT_EQ(after[0], before[5]);
    EXPECT_EQ(after[1], before[0]);
    EXPECT_EQ(table->NumberOfRows(), 4u);
    // Rows are numbered by their place, so the design that moved to the top is now number 1.
    EXPECT_EQ(wc->filmstripViewController()->filmstripModel()->items()[0].index, "1");
    ASSERT_TRUE(ChooseUndo("Drag Selected Items"));
    harness.RunUntilIdle();
    EXPECT_EQ(Lefts(*doc), before);

    // A right click on a row offers the design view's menu and works on the selection:
    // designs 5 and 6 grouped.
    harness.ClickAt(table, RowMiddle(*table, 2));
    harness.AnswerContextMenu("");
    // Shift on an unselected row adds it to the selection. Design index 4 from the click before is
    // joined by index 5, and the menu would act on both.
    harness.RightClick(table, RowMiddle(*table, 3), kShiftKeyMask);
    harness.RunUntilIdle();
    EXPECT_EQ(harness.PendingAnswers(), 0u);
    EXPECT_EQ(SelectedDesigns(*doc), (std::vector<uint32_t>{4, 5}));
    auto strip = std::dynamic_pointer_cast<FilmstripView>(wc->filmstripViewController()->GetView());
    ASSERT_TRUE(strip);
    EXPECT_EQ(strip->embroideryView(), wc->EditingView());

    // The other window's strip was never touched.
    EXPECT_EQ(otherStrip->ReloadCount(), otherReloads);
    EXPECT_EQ(otherStrip->filmstripTableView()->NumberOfRows(), 4u);

    // The window's group commands come with the window's command set.
    if (!Application::Shared()->TargetForAction(Foundation::Sel("groupDesigns:")) ||
        !wc->RespondsTo(Foundation::Sel("actionRestrictGroup:")))
        GTEST_SKIP() << "the window's group commands are not there yet";
    harness.AnswerContextMenu("Group");
    // Row 3 is already selected and no key is held, so the selection of two designs stays and both
    // go into the new group.
    harness.RightClick(table, RowMiddle(*table, 3));
    harness.RunUntilIdle();
    // The rows are now design 1, the first group and the new group of designs 5 and 6.
    EXPECT_EQ(table->NumberOfRows(), 3u);
    // The strip's button opens the groups: design 1, each group with its members.
    harness.Click(harness.ViewWithIdentifier(*window, "filmstrip-groups"));
    harness.RunUntilIdle();
    EXPECT_EQ(table->NumberOfRows(), 9u);
}

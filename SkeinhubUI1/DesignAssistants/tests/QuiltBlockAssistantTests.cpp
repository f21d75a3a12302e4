// The whole quilt block assistant as a sheet on a document window: the routes by style
// forward and back, a style changed after later pages were visited, the forward button
// on the pages that veto it, a sheet ended mid-drag, and three complete runs handing
// their blocks to the caller, with a picture of every page.
#include "SkeinhubUI1/DesignAssistants/QuiltBlock/QuiltBlockAssistant.h"

#include "SkeinhubUI1/DesignAssistants/QuiltBlock/QBAdjustEmbroideryVC.h"
#include "SkeinhubUI1/DesignAssistants/QuiltBlock/QBLoadEmbroideryVC.h"
#include "SkeinhubUI1/DesignAssistants/QuiltBlock/QBSelectFillPatternVC.h"
#include "SkeinhubUI1/DesignAssistants/QuiltBlock/QBSelectQuiltBlockVC.h"
#include "SkeinhubUI1/DesignAssistants/QuiltBlock/QBSelectShapeVC.h"
#include "SkeinhubUI1/DesignAssistants/QuiltBlock/QBShapeEditorView.h"
#include "SkeinhubUI1/DesignAssistants/tests/QuiltBlockTestSupport.h"

#include "Fundamentals/TextConversions.h"
#include "Maths/PolygonMeasures.h"
#include "Platform/AppKit/Alert.h"
#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/CollectionView.h"
#include "Platform/AppKit/Cursor.h"
#include "Platform/AppKit/Matrix.h"
#include "Platform/AppKit/Popover.h"
#include "Platform/AppKit/TextField.h"
#include "Qh4/Emb/SubDesignQueries.h"
#include "SkeinhubUI1/ObjectViews/OtherUI/QORShapePopover.h"
#include "StitchFormatsDesign/DesignRecordLoadSave.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using namespace QorPlatform::AppKit;
using QorPlatform::Foundation::IndexSet;
using QorPlatform::Foundation::Make;
using QorPlatform::Foundation::MakeRect;
using PointI = QorSoftware::CommonTypes::PointI;

// Walks the complete assistant with clicks on its buttons and collects what it hands to its
// caller. PageIndex names the positions of the pages in assistantPages, and the tests compare them
// with currentPageIndex to follow a route. Present sets style and size before the sheet is shown,
// Next and Back click and let the harness settle, and DragInner moves the inner element to create
// or remove an overlap. Finished blocks arrive in results through the callback given to
// PresentAsSheet, so an empty list means that no run was completed.
enum PageIndex : int64_t { kStylePage, kSizePage, kLoadPage, kAdjustPage, kShapePage, kFillPage };

class QuiltBlockAssistantTest : public QuiltBlockTest::Fixture {
protected:
    QuiltBlockAssistantTest()
    {
        // The shapes go in before any assistant is made, since the gallery's entries are picked by
        // their index.
        QuiltBlockTest::InstallBorderShapes();
        shapes.MatchGallery();
        document = Make<Window>(MakeRect(40, 40, 1000, 760));
        document->MakeKeyAndOrderFront();
    }
    // A fresh assistant of the style on a small block (quick to fill), shown as a sheet.
    std::shared_ptr<QuiltBlockAssistant> Present(int style, double blockLength = 60)
    {
        auto assistant = Make<QuiltBlockAssistant>();
        // Both values are set explicitly because a new assistant starts with those of the last
        // completed run, as the last test shows.
        assistant->model()->setStyle(style);
        assistant->model()->quiltBlockShape()->setLengthA(blockLength);
        // Called when a run ends with Done. The block is appended, so results also tells how many
        // runs were completed.
        QuiltBlockAssistant::PresentAsSheet(assistant, document, [this](const QBModel::SubDesigns& designs) {
            results.push_back(designs);
        });
        harness.RunUntilIdle();
        return assistant;
    }
    template <class T> static std::shared_ptr<T> PageAt(const QuiltBlockAssistant& a, int64_t index)
    {
        // An index outside the list throws, and a page of another type gives null.
        return std::dynamic_pointer_cast<T>(a.assistantPages().at(std::size_t(index))->page);
    }
    void Next(QuiltBlockAssistant& a)
    {
        harness.Click(a.button3());
        harness.RunUntilIdle();
    }
    void Back(QuiltBlockAssistant& a)
    {
        harness.Click(a.button2());
        harness.RunUntilIdle();
    }
    static PointI ViewCentre(const QBShapeEditorView& editor)
    {
        const auto box = editor.boundingBox();
        return {int(box.origin.x + box.size.width / 2), int(box.origin.y + box.size.height / 2)};
    }
    // Drags the inner element from where it is to the point.
    static void DragInner(QBShapeEditorView& editor, PointI to)
    {
        // The press is made exactly at the insertion point. A drag moves the element by the
        // pointer's step, so it ends with its insertion point on the target.
        editor.mouseDownAt(editor.model()->innerObjectInsertionPoint());
        editor.mouseDraggedTo(to);
        editor.mouseUpAt();
    }
    std::string WriteDesign(const std::string& name)
    {
        const auto path = (std::filesystem::path(harness.ConfigFolder()) / name).string();
        // An expectation and not an assertion, because the assertion macros of GoogleTest return
        // without a value and this function returns the path.
        EXPECT_TRUE(QorSoftware::StitchFormats::Save(QorSoftware::makeWString(path),
                                                     {QuiltBlockTest::BlocksDesign(2, 400)}, nullptr)
                        .Succeeded());
        return path;
    }
    // The block's sub-designs: the assistant's text, and the block's box with the cut line.
    static void ExpectBlockOf(const QBModel::SubDesigns& designs, const QBModel& model)
    {
        ASSERT_FALSE(designs.empty());
        for (const auto& d : designs)
            EXPECT_EQ(d->GetDesignText(QorSoftware::Qh4::EmbTextType::Notes, {}), QBModel::kCreatedText);
        const auto outline = model.quiltBlockShape()->shapePoints();
        const auto block = QorSoftware::Maths::GetBoundingRectangle(outline.data(), int(outline.size()));
        const auto b = QorSoftware::Qh4::GetBounds(designs, QorSoftware::Qh4::EGetBounds::Stitches);
        // The margin is turned into tenths of a millimetre and counts on both sides. With a margin
        // of 5, cut is 50 and a block 1000 wide must give stitches about 1100 wide, within 30.
        const int cut = int(model.cutLineMargin() * 10);
        EXPECT_NEAR(b.right - b.left, block.right - block.left + 2 * cut, 30);
        EXPECT_NEAR(b.bottom - b.top, block.bottom - block.top + 2 * cut, 30);
    }

    QuiltBlockTest::AddedBorderShapes shapes;
    std::shared_ptr<Window> document;
    std::vector<QBModel::SubDesigns> results;
};

TEST_F(QuiltBlockAssistantTest, PagesTitlesAndHelpInTheirOrder)
{
    auto assistant = Present(1);
    // In the order of PageIndex, so position i here is also the value that the route tests
    // compare.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"QBStyleVC", "QuiltBlockAssistant_SelectQuiltBlockStyle"},
        {"QBSelectQuiltBlockVC", "QuiltBlockAssistant_SelectQuiltBlock"},
        {"QBLoadEmbroideryVC", "QuiltBlockAssistant_LoadEmbroidery"},
        {"QBAdjustEmbroideryVC", "QuiltBlockAssistant_AdjustEmbroidery"},
        {"QBSelectShapeVC", "QuiltBlockAssistant_SelectShape"},
        {"QBSelectFillPatternVC", "QuiltBlockAssistant_SelectFillPattern"}};
    ASSERT_EQ(assistant->assistantPages().size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const auto& page = assistant->assistantPages()[i]->page;
        EXPECT_EQ(page->key(), expected[i].first);
        EXPECT_EQ(page->helpID(), expected[i].second);
    }
    EXPECT_EQ(assistant->assistantTitle(), "Quilt Block Assistant");
    EXPECT_TRUE(assistant->isAssistantResizable());
    EXPECT_EQ(assistant->helpIdentifier(), "QuiltBlockAssistant");
    EXPECT_EQ(assistant->stepTitleLarge()->StringValue(), "Quilt Block Assistant: Select Quilt Block Style");
    EXPECT_EQ(assistant->currentPageIndex(), kStylePage);
}

TEST_F(QuiltBlockAssistantTest, RoutesForwardAndBackByStyle)
{
    const struct {
        int style;
        // forward starts with the page shown at first; back lists the pages reached by each click
        // on Go Back, so it begins one before the last.
        std::vector<int64_t> forward, back;
    } routes[] = {
        {1, {kStylePage, kSizePage, kLoadPage, kAdjustPage, kFillPage}, {kAdjustPage, kLoadPage, kSizePage, kStylePage}},
        {2, {kStylePage, kSizePage, kShapePage, kFillPage}, {kShapePage, kSizePage, kStylePage}},
        {3, {kStylePage, kSizePage, kShapePage, kFillPage}, {kShapePage, kSizePage, kStylePage}},
        {4, {kStylePage, kSizePage, kFillPage}, {kSizePage, kStylePage}},
        {5, {kStylePage, kSizePage}, {kStylePage}},
    };
    for (const auto& r : routes) {
        SCOPED_TRACE(r.style);
        auto assistant = Present(r.style);
        for (std::size_t i = 0; i < r.forward.size(); ++i) {
            ASSERT_EQ(assistant->currentPageIndex(), r.forward[i]);
            // Style 5 makes the size page the last one, so the same page reads Done there and
            // Continue for the other styles.
            const bool last = i + 1 == r.forward.size();
            EXPECT_EQ(assistant->button3()->Title(), last ? "Done" : "Continue");
            if (r.forward[i] == kLoadPage) {
                // no embroidery yet: the forward button waits for one
                EXPECT_FALSE(assistant->button3()->IsEnabled());
                // Two blocks of 1000 stitches, which the page must count as 2000 stitches in 2
                // colours.
                PageAt<QBLoadEmbroideryVC>(*assistant, kLoadPage)->setInnerDesigns({QuiltBlockTest::BlocksDesign(2, 1000)});
                EXPECT_EQ(PageAt<QBLoadEmbroideryVC>(*assistant, kLoadPage)->stitchCount(), 2000u);
                EXPECT_EQ(PageAt<QBLoadEmbroideryVC>(*assistant, kLoadPage)->colorCount(), 2u);
            }
            // Both pages hold an editor of the same kind, so one piece of code can test the veto
            // on either.
            if (r.forward[i] == kAdjustPage || r.forward[i] == kShapePage) {
                auto editor = r.forward[i] == kAdjustPage ? PageAt<QBAdjustEmbroideryVC>(*assistant, kAdjustPage)->ctrlPreview.lock()
                                                          : PageAt<QBSelectShapeVC>(*assistant, kShapePage)->ctrlPreview.lock();
                ASSERT_TRUE(editor);
                DragInner(*editor, ViewCentre(*editor));
                ASSERT_FALSE(assistant->model()->innerIntersectWithQuiltBlock());
                EXPECT_TRUE(assistant->button3()->IsEnabled());
                // onto the block's left edge and back
                DragInner(*editor, {int(editor->boundingBox().origin.x) + QBShapeEditorView::kBoxMargin, ViewCentre(*editor).y});
                EXPECT_TRUE(assistant->model()->innerIntersectWithQuiltBlock());
                EXPECT_FALSE(assistant->button3()->IsEnabled());
                // Without the way back to the centre the next check and the click on Continue
                // would fail.
                DragInner(*editor, ViewCentre(*editor));
            }
            EXPECT_TRUE(assistant->button3()->IsEnabled());
            // Done is not clicked on the last page, as that would end the sheet and leave no way
            // to go back. results stays empty for the same reason.
            if (!last)
                Next(*assistant);
        }
        for (const int64_t to : r.back) {
            Back(*assistant);
            EXPECT_EQ(assistant->currentPageIndex(), to);
        }
        EXPECT_TRUE(results.empty());
    }
}

TEST_F(QuiltBlockAssistantTest, StyleChangedOnTheFirstPageChangesTheNextRoute)
{
    auto assistant = Present(4);
    Next(*assistant);
    Next(*assistant);
    ASSERT_EQ(assistant->currentPageIndex(), kFillPage);
    Back(*assistant);
    Back(*assistant);
    ASSERT_EQ(assistant->currentPageIndex(), kStylePage);
    // Written while the style page is shown. The route has to be worked out from the current style
    // and not kept from the first walk: with style 4 the size page led to the fill page, with
    // style 2 it leads to the shape page.
    assistant->model()->setStyle(2);
    Next(*assistant);
    EXPECT_EQ(assistant->button3()->Title(), "Continue");
    Next(*assistant);
    EXPECT_EQ(assistant->currentPageIndex(), kShapePage);
    Next(*assistant);
    ASSERT_EQ(assistant->currentPageIndex(), kFillPage);
    Back(*assistant);
    // Back follows the new route too; under style 4 the fill page led back to the size page.
    EXPECT_EQ(assistant->currentPageIndex(), kShapePage);
    // and to the last page of style 5
    Back(*assistant);
    Back(*assistant);
    assistant->model()->setStyle(5);
    Next(*assistant);
    EXPECT_EQ(assistant->currentPageIndex(), kSizePage);
    // The size page was visited before as a middle page and has to change its button now that it
    // is the last.
    EXPECT_EQ(assistant->button3()->Title(), "Done");
}

TEST_F(QuiltBlockAssistantTest, SheetEndedMidDragRestoresTheCursorAndLeavesTheCallerAlone)
{
    const auto before = Cursor::Current();
    auto assistant = Present(2);
    Next(*assistant);
    Next(*assistant);
    ASSERT_EQ(assistant->currentPageIndex(), kShapePage);
    // Held by a shared pointer, so the editor can still be asked after the sheet has gone.
    auto editor = PageAt<QBSelectShapeVC>(*assistant, kShapePage)->ctrlPreview.lock();
    editor->mouseDownAt(assistant->model()->innerObjectInsertionPoint());
    ASSERT_TRUE(editor->isDragging());
    // The press put a drag cursor in place, and no release follows before Quit; ending the sheet
    // has to bring the old cursor back.
    EXPECT_NE(Cursor::Current(), before);
    harness.Click(assistant->button1()); // Quit
    harness.RunUntilIdle();
    EXPECT_FALSE(document->AttachedSheet());
    EXPECT_FALSE(editor->isDragging());
    EXPECT_EQ(Cursor::Current(), before);
    editor->mouseUpAt(); // a late release pops nothing more
    EXPECT_EQ(Cursor::Current(), before);
    EXPECT_TRUE(results.empty());
}

TEST_F(QuiltBlockAssistantTest, ThreeRunsHandTheirBlocksToTheCaller)
{
    // style 1: a design file through the open panel, dragged off the edge and back, a fill
    {
        // Kept in a scope of its own, so this assistant is let go before the next one is presented
        // on the same document.
        auto assistant = Present(1, 100);
        auto sheet = assistant->GetWindow();
        Snapshot(*sheet, "quiltblock-assistant-style.png");
        Next(*assistant);
        Snapshot(*sheet, "quiltblock-assistant-size.png");
        Next(*assistant);
        ASSERT_EQ(assistant->currentPageIndex(), kLoadPage);
        const auto path = WriteDesign("inner.dst");
        // Queued before the click that opens the panel. The answer fills in the path as if a user
        // had chosen the file and then reports OK.
        harness.AnswerModal([path](ModalRequest& r) {
            static_cast<OpenPanel*>(r.panel)->SetURLs({path});
            return long(kModalResponseOK);
        });
        harness.Click(std::dynamic_pointer_cast<Button>(harness.ViewWithIdentifier(*sheet, "openBtn")));
        harness.RunUntilIdle();
        ASSERT_EQ(assistant->model()->innerDesigns().size(), 1u);
        EXPECT_TRUE(assistant->button3()->IsEnabled());
        Snapshot(*sheet, "quiltblock-assistant-load.png");
        Next(*assistant);
        ASSERT_EQ(assistant->currentPageIndex(), kAdjustPage);
        auto editor = PageAt<QBAdjustEmbroideryVC>(*assistant, kAdjustPage)->ctrlPreview.lock();
        DragInner(*editor, ViewCentre(*editor));
        EXPECT_TRUE(assistant->button3()->IsEnabled());
        // The block's left edge lies kBoxMargin from the left of the view, so the element's centre
        // lands on the edge and part of it sticks out.
        DragInner(*editor, {int(editor->boundingBox().origin.x) + QBShapeEditorView::kBoxMargin, ViewCentre(*editor).y});
        EXPECT_FALSE(assistant->button3()->IsEnabled());
        Snapshot(*sheet, "quiltblock-assistant-adjust-overlapping.png");
        DragInner(*editor, ViewCentre(*editor));
        ASSERT_TRUE(assistant->button3()->IsEnabled());
        Snapshot(*sheet, "quiltblock-assistant-adjust.png");
        Next(*assistant);
        ASSERT_EQ(assistant->currentPageIndex(), kFillPage);
        auto families = std::dynamic_pointer_cast<Matrix>(harness.ViewWithIdentifier(*sheet, "ctrlFamilies"));
        // Rows count from 0 and families from 1. A click on the crosshatch row picks the first
        // crosshatch type, 6.
        const auto row = families->CellFrameAtRowColumn(QBSelectFillPatternVC::kCrosshatch - 1, 0);
        harness.ClickAt(families, {row.origin.x + row.size.width / 2, row.origin.y + row.size.height / 2});
        EXPECT_EQ(assistant->model()->fillType(), 6);
        Snapshot(*sheet, "quiltblock-assistant-fill.png");
        Next(*assistant); // Done
        ASSERT_EQ(results.size(), 1u);
        // The assistant is still held here, so the block can be compared with the model it was
        // made from.
        ExpectBlockOf(results[0], *assistant->model());
    }
    harness.RunUntilIdle();

    // style 2: shape 7 from the gallery, resized by a handle
    {
        auto assistant = Present(2, 100);
        auto sheet = assistant->GetWindow();
        Next(*assistant);
        Next(*assistant);
        ASSERT_EQ(assistant->currentPageIndex(), kShapePage);
        auto page = PageAt<QBSelectShapeVC>(*assistant, kShapePage);
        harness.Click(page->ctrlShapeBtn.lock());
        auto grid = page->popover()->collectionView.lock();
        ASSERT_TRUE(grid);
        grid->SetSelectionIndexes(Make<IndexSet>(IndexSet(6)));
        harness.RunUntilIdle();
        EXPECT_EQ(page->ctrlShapeBtn.lock()->Title(), "7");
        auto& model = *assistant->model();
        // Turned off so that both sides take the full step; with the 2:1 proportion kept they
        // could not both grow by 10.
        model.setInnerShapeProportionalSize(false);
        const double w = model.innerShapeWidth(), h = model.innerShapeHeight();
        auto editor = page->ctrlPreview.lock();
        const auto at = model.innerObjectInsertionPoint();
        const auto handle = model.innerShapeHandlePoints().at(2);
        const PointI grip{handle.x + at.x, handle.y + at.y};
        ASSERT_EQ(editor->handleHitTest(grip), 2);
        editor->mouseDownAt(grip);
        // 50 units are 5 mm. A side grows at both ends, so width and height gain 10 mm.
        editor->mouseDraggedTo({grip.x + 50, grip.y + 50});
        editor->mouseUpAt();
        EXPECT_NEAR(model.innerShapeWidth(), w + 10, 0.01);
        EXPECT_NEAR(model.innerShapeHeight(), h + 10, 0.01);
        EXPECT_TRUE(assistant->button3()->IsEnabled());
        Snapshot(*sheet, "quiltblock-assistant-shape.png");
        Next(*assistant);
        ASSERT_EQ(assistant->currentPageIndex(), kFillPage);
        Next(*assistant); // Done
        // results is shared by the three runs and grows by one with each.
        ASSERT_EQ(results.size(), 2u);
        ExpectBlockOf(results[1], model);
    }
    harness.RunUntilIdle();

    // style 5: ends on the size page
    {
        auto assistant = Present(5, 100);
        Next(*assistant);
        ASSERT_EQ(assistant->currentPageIndex(), kSizePage);
        EXPECT_EQ(assistant->button3()->Title(), "Done");
        Next(*assistant);
        ASSERT_EQ(results.size(), 3u);
        ExpectBlockOf(results[2], *assistant->model());
    }
}

TEST_F(QuiltBlockAssistantTest, OnlyDoneHandsOverABlock)
{
    // Quit on the first page, and Quit on the fill page after a failed generation
    auto first = Present(4);
    // On the first page there is nothing to go back to, so the second button quits; on later pages
    // the first button does.
    harness.Click(first->button2()); // "Quit" on the first page
    harness.RunUntilIdle();
    EXPECT_FALSE(document->AttachedSheet());
    auto second = Present(4);
    Next(*second);
    Next(*second);
    ASSERT_EQ(second->currentPageIndex(), kFillPage);
    // The generator has no settings for type 0, so Done fails: the button goes off and the sheet
    // stays attached.
    second->model()->setFillType(0);
    PageAt<QBSelectFillPatternVC>(*second, kFillPage)->onFillTypeChanged(nullptr);
    harness.Click(second->button3());
    EXPECT_FALSE(second->button3()->IsEnabled());
    EXPECT_EQ(document->AttachedSheet(), second->GetWindow());
    // Closes past the button with the code of a successful end. The callback must depend on a
    // block being there and not on the code alone.
    second->closeWithCode(1); // even a forced Done never hands over an empty block
    harness.RunUntilIdle();
    EXPECT_FALSE(document->AttachedSheet());
    EXPECT_TRUE(results.empty());
}

TEST_F(QuiltBlockAssistantTest, ReleasedAfterItsSheetEndsRememberingTheRun)
{
    std::weak_ptr<QuiltBlockAssistant> weak;
    {
        auto assistant = Make<QuiltBlockAssistant>();
        weak = assistant;
        assistant->model()->setStyle(5);
        assistant->model()->quiltBlockShape()->setLengthA(70);
        // The test gives up its own reference here, so from now on the sheet keeps the assistant
        // alive.
        QuiltBlockAssistant::PresentAsSheet(std::move(assistant), document, [this](const QBModel::SubDesigns& designs) {
            results.push_back(designs);
        });
    }
    harness.RunUntilIdle();
    ASSERT_FALSE(weak.expired()); // the sheet holds it
    Next(*weak.lock());
    Next(*weak.lock()); // Done on the size page
    ASSERT_EQ(results.size(), 1u);
    // The release may come a little after the end of the sheet, so the clock is moved on before
    // the check.
    harness.Advance(0.1);
    EXPECT_TRUE(weak.expired());
    auto again = Make<QuiltBlockAssistant>();
    // Style 5 and length 70 were set on the first assistant; a new one finds them because the
    // completed run was remembered.
    EXPECT_EQ(again->model()->style(), 5);
    EXPECT_DOUBLE_EQ(again->model()->quiltBlockShape()->lengthA(), 70);
}

} // namespace

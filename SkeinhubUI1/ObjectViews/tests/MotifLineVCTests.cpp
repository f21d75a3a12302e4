// The motif line view: filled from the object and written back with the marks of each
// step, and the scenario of choosing a motif in the picker sheet from the motif button.
#include "SkeinhubUI1/ObjectViews/LineViews/MotifLineVC.h"
#include "SkeinhubUI1/ObjectViews/OtherUI/MotifPicker/MotifPickerWC.h"
#include "SkeinhubUI1/ObjectViews/Registry/CanObjViews.h"
#include "SkeinhubUI1/ObjectViews/Registry/CanObjViewsRegistry.h"
#include "SkeinhubUI1/ObjectViews/tests/MotifPickerFixture.h"

#include "CanFileManager/LineObjects.h"
#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/CollectionView.h"
#include "Platform/AppKit/Indicators.h"
#include "Platform/AppKit/PopUpButton.h"
#include "Platform/AppKit/Slider.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/Foundation/SerialQueue.h"
#include "Platform/Foundation/tests/CommandRunner.h"
#include "Platform/Graphics/Image.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace QorPlatform;
using namespace QorPlatform::AppKit;
using ShapeListObjects::LineEndMiterType;
using ShapeListObjects::SMotifLine;

// These tests take a motif line through its view, through the picker sheet opened from that view,
// and back into the line. The view is filled from the object, edited by setters or by clicks, and
// written back by ChangeCanObject or by the registry's UpdateCanObject. The spy counts dirty marks
// during the write, which shows how many steps touched the line. Each count is only meaningful if
// the counter is reset after the edits and before the write.
class MotifLineSpy : public SMotifLine {
public:
    mutable int marked = 0;
    void SetDirty(bool dirty) const override
    {
        if (dirty)
            ++marked;
        SMotifLine::SetDirty(dirty);
    }
};

// Its own stitch length limits; never written back as a motif line.
class NarrowMotifLineVC : public MotifLineVC {
    QOR_OBJECT(NarrowMotifLineVC, MotifLineVC)
public:
    float motifLineStitchLength_lo() const override { return 2.0f; }
    float motifLineStitchLength_hi() const override { return 5.0f; }
    bool userCanEditWidthHeightOfMotif() const override { return false; }
};

class MotifLineView : public MotifPickerFixture::Sheet {
protected:
    // The picker opens as a sheet attached to the window that holds the view, so a test that
    // clicks the motif button has to put the view into a window first.
    std::shared_ptr<Window> Show(const std::shared_ptr<ViewController>& vc)
    {
        auto view = vc->GetView();
        const auto size = view->Frame().size;
        auto window = Foundation::Make<Window>(Foundation::MakeRect(100, 100, size.width, size.height));
        window->ContentView()->AddSubview(view);
        window->MakeKeyAndOrderFront();
        return window;
    }
    // Selecting an item in code does not replace the user's action, so the action is sent by hand
    // to make the picker refill its lists. With equal titles the first one is taken. A failure
    // here ends only this helper, and the calling test goes on.
    static void Choose(const std::shared_ptr<PopUpButton>& popUp, const std::string& title)
    {
        for (std::size_t i = 0; i < popUp->NumberOfItems(); ++i)
            if (popUp->ItemAtIndex(i)->Title() == title) {
                ASSERT_TRUE(popUp->SelectItemAtIndex(long(i)));
                popUp->SendAction();
                return;
            }
        FAIL() << "no item " << title;
    }
};

TEST_F(MotifLineView, FillsFromTheObjectAndWritesBackWithTheMarksOfEachStep)
{
    // The expected marks are the four mitre steps, which mark the line on every write, plus one
    // for each other value that changed. The seven setters of the motif case give 4 + 7 = 11. In
    // the last case gap and stitch length add two, while the end angle is already among the four,
    // which gives 6.
    const struct {
        const char* what;
        std::function<void(MotifLineVC&)> edit;
        int marks;
        std::function<void(const SMotifLine&)> check;
    } cases[] = {
        {"unchanged: the four mitre steps", [](MotifLineVC&) {}, 4,
         [](const SMotifLine& l) {
             EXPECT_EQ(l.motifWidth, 80u);
             EXPECT_EQ(l.stitchLength, 60u);
             EXPECT_TRUE(l.isSingleRun);
         }},
        {"triple run", [](MotifLineVC& v) { v.setIsTriple(1); }, 5, [](const SMotifLine& l) { EXPECT_FALSE(l.isSingleRun); }},
        {"mitre type of 258 keeps its low byte", [](MotifLineVC& v) { v.setMiteredStartType(258); }, 4,
         [](const SMotifLine& l) { EXPECT_EQ(l.mitreFrontType, LineEndMiterType::Kind2); }},
        {"motif, size and flips",
         [](MotifLineVC& v) {
             v.setMotifId(600);
             // Sizes are stored in tenths of the view's unit: 6.25 is 62.5 and is rounded up to
             // 63.
             v.setMotifWidth(6.25f);
             v.setMotifHeight(3.0f);
             v.setFlipHorizontal(true);
             v.setFlipVertical(true);
             v.setKern(true);
             v.setFitToLine(true);
         },
         11,
         [](const SMotifLine& l) {
             EXPECT_EQ(l.motifId, 600);
             EXPECT_EQ(l.motifWidth, 63u); // halves away from zero
             EXPECT_EQ(l.motifHeight, 30u);
             EXPECT_TRUE(l.reverse && l.mirror && l.kerning && l.fitToLine);
         }},
        {"gap and stitch length", [](MotifLineVC& v) {
             v.setMinimumGap(2.5f);
             v.setStitchLength(3.5f);
             v.setMiteredEndAngle(30);
         }, 6,
         [](const SMotifLine& l) {
             EXPECT_EQ(l.minimumGap, 25);
             EXPECT_EQ(l.stitchLength, 35u);
             EXPECT_EQ(l.mitreBackAngle, 30u);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case starts from a new line and a new box, so the default values checked below
        // hold each time and no edit leaks into the next case.
        MotifLineSpy line;
        CanObjViewsData* box = nullptr;
        auto view = std::dynamic_pointer_cast<MotifLineVC>(MakeFromCanObject(&line, true, 260, nullptr, {}, &box));
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->motifId(), 575);
        EXPECT_FLOAT_EQ(view->motifWidth(), 8);
        EXPECT_EQ(view->isTriple(), 0);
        EXPECT_FLOAT_EQ(view->minimumGap(), 0);
        EXPECT_FLOAT_EQ(view->stitchLength(), 6);
        EXPECT_EQ(view->miteredStartAngle(), 45u);
        EXPECT_EQ(view->miteredEndAngle(), 45u);
        EXPECT_FALSE(view->miteredEndsDisabled());
        c.edit(*view);
        // Only marks made by the write itself are to be counted, not those that filling the view
        // may have caused.
        line.marked = 0;
        EXPECT_EQ(ChangeCanObject(&line, box, 0), &line);
        EXPECT_EQ(line.marked, c.marks);
        c.check(line);
        FreeCanObjViewsData(box);
    }
}

TEST_F(MotifLineView, DisabledMitresAreStillCarriedAndASubclassNeverWritesBack)
{
    MotifLineSpy line;
    line.mitreBackType = LineEndMiterType::Kind3;
    line.mitreBackAngle = 60;
    CanObjViewsFlags flags;
    // The flag changes what the view reports as disabled, not the data: type 3 and the new angle
    // of 75 still travel in both directions.
    flags += ECanObjViewsFlags::MiteredEndsDisabled;
    const auto* map = QorSoftware::CanObjViews::MapSingleton::getInstance();
    auto view = map->MakeCanObjectViewController(&line, flags, {});
    auto motifView = std::dynamic_pointer_cast<MotifLineVC>(view);
    ASSERT_TRUE(motifView);
    EXPECT_TRUE(motifView->miteredEndsDisabled());
    EXPECT_EQ(motifView->miteredEndType(), 3);
    motifView->setMiteredEndAngle(75);
    EXPECT_EQ(map->UpdateCanObject(view.get(), &line, false), &line);
    EXPECT_EQ(line.mitreBackAngle, 75u);
    EXPECT_EQ(line.mitreBackType, LineEndMiterType::Kind3);

    auto narrow = Foundation::Make<NarrowMotifLineVC>();
    // The subclass is filled directly instead of being made by the registry, so there is no box
    // for it to free.
    QorSoftware::CanObjViews::InitViewControllerFromCanObject(&line, narrow.get(), {});
    narrow->setMotifId(600);
    // A null result means that nothing was written: the line still has motif 575 although the view
    // holds 600.
    EXPECT_EQ(map->UpdateCanObject(narrow.get(), &line, false), nullptr);
    EXPECT_EQ(line.motifId, 575);
    // The stitch length field takes the subclass's limits.
    auto window = Show(narrow);
    EXPECT_DOUBLE_EQ(narrow->stitchLengthST.lock()->MaxValue(), 5.0);
    EXPECT_DOUBLE_EQ(narrow->stitchLengthST.lock()->MinValue(), 2.0);
    narrow->clickMotifButton(nullptr);
    ASSERT_TRUE(narrow->picker());
    EXPECT_FALSE(narrow->picker()->userCanEditWidthHeight());
    narrow->picker()->clickCancel(nullptr);
    EXPECT_FALSE(narrow->picker());
    narrow->SetViewIsDoneWith();
}

TEST_F(MotifLineView, AMotifIsChosenInThePickerSheetAndWrittenIntoTheLine)
{
    MotifLineSpy line;
    CanObjViewsData* box = nullptr;
    auto view = std::dynamic_pointer_cast<MotifLineVC>(MakeFromCanObject(&line, true, 260, nullptr, {}, &box));
    ASSERT_NE(view, nullptr);
    auto window = Show(view);
    ASSERT_TRUE(view->motifButton.lock()->Image()); // the motif's picture
    harness.Click(view->motifButton.lock());
    auto picker = view->picker();
    ASSERT_TRUE(picker);
    ASSERT_EQ(window->AttachedSheet(), picker->GetWindow());
    EXPECT_FLOAT_EQ(picker->motifWidth(), 8); // the line's size, kept for the line's motif
    EXPECT_TRUE(picker->mirror() == false && picker->reverse() == false);

    // Choosing a group also chooses a category in it, here the one with id 500, the lowest of the
    // range that starts at 500.
    Choose(picker->puGroup.lock(), "Molne");
    EXPECT_EQ(picker->category(), "Waves");
    Choose(picker->puGroup.lock(), "Brennmark Corvel");
    Choose(picker->puCategory.lock(), "Borders");
    auto grid = picker->collectionView.lock();
    grid->Tile();
    // The order matters. Drain waits until the background queue has made the pictures, and the
    // main loop then stores them in their holders; the other way round, the image checked below
    // could still be missing.
    QorCachedImage::Queue().Drain();
    harness.RunUntilIdle();
    ASSERT_EQ(picker->collection().size(), 3u);
    EXPECT_TRUE(picker->collection()[1]->image()->image()); // arrived
    // Item 1 is motif 576, and the click goes to the middle of its frame, which is known only
    // after the grid has been tiled.
    const auto frame = grid->FrameForItemAtIndex(1);
    harness.ClickAt(grid, {frame.origin.x + frame.size.width / 2, frame.origin.y + frame.size.height / 2});
    EXPECT_EQ(grid->SelectionIndexes()->FirstIndex(), 1u);
    EXPECT_EQ(picker->motifId(), 576);
    EXPECT_FLOAT_EQ(picker->motifHeight(), 8);

    // Unlocked and locked again: the lock keeps the motif's proportion of 2.
    auto lock = std::dynamic_pointer_cast<Button>(harness.ViewWithIdentifier(*picker->GetWindow(), "proportionLock"));
    // Motif 576 is 4 wide and 8 high, a height to width ratio of 2. Locking again takes the ratio
    // from the current size, so nothing may change the size between the two clicks.
    harness.Click(lock);
    EXPECT_FALSE(picker->isProportionLocked());
    harness.Click(lock);
    EXPECT_TRUE(picker->isProportionLocked());
    ASSERT_TRUE(picker->GetWindow()->MakeFirstResponder(picker->motifWidthTF.lock()));
    // Selecting all makes the typed 6 replace the old width instead of being added to it. Clicking
    // OK ends the editing, and the lock then gives a height of 6 * 2 = 12.
    harness.PressKey(0, kCommandKeyMask, "a");
    harness.Type("6");
    harness.Click(harness.ControlWithTitle(*picker->GetWindow(), "OK")); // commits the typed width
    EXPECT_FALSE(view->picker());
    EXPECT_EQ(view->motifId(), 576);
    EXPECT_FLOAT_EQ(view->motifWidth(), 6);
    EXPECT_FLOAT_EQ(view->motifHeight(), 12);
    EXPECT_FLOAT_EQ(view->stitchLength(), 2.5f); // the motif's run length

    line.marked = 0;
    EXPECT_EQ(ChangeCanObject(&line, box, 0), &line);
    EXPECT_EQ(line.motifId, 576);
    EXPECT_EQ(line.motifWidth, 60u);
    EXPECT_EQ(line.motifHeight, 120u);
    EXPECT_EQ(line.stitchLength, 25u);
    // Four marks come from the mitre steps and one each from motif, width, height and stitch
    // length.
    EXPECT_EQ(line.marked, 8);

    // Cancel changes nothing; a view without a motif passes nothing to the picker.
    view->setMotifId(0);
    harness.Click(view->motifButton.lock());
    ASSERT_TRUE(view->picker());
    EXPECT_EQ(view->picker()->motifId(), 575);
    EXPECT_FLOAT_EQ(view->picker()->motifWidth(), 8); // the default motif's own width
    harness.Click(harness.ControlWithTitle(*view->picker()->GetWindow(), "Cancel"));
    EXPECT_EQ(view->motifId(), 0);
    EXPECT_FLOAT_EQ(view->motifWidth(), 6);
    SetViewIsDoneWith(view);
    FreeCanObjViewsData(box);
}

} // namespace

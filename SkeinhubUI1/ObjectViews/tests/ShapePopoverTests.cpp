// Border and Direve shape items over shape files written here: the item and fitted
// pictures and their sizes, the named cache, copies, lazily drawn grid pictures; and the
// shape popover: its two lists, the selection rules, the quiet setter, and the showing
// that selects and scrolls to the chosen shape.
#include "SkeinhubUI1/ObjectViews/OtherUI/QORShapePopover.h"
#include "SkeinhubUI1/ObjectViews/tests/ShapeListFixture.h"

#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/CollectionView.h"
#include "Platform/AppKit/Headless/GTest/HeadlessTest.h"
#include "Platform/AppKit/NamedImages.h"
#include "Platform/Foundation/SerialQueue.h"
#include "Platform/Foundation/tests/CommandRunner.h"
#include "Platform/Graphics/Image.h"

#include <gtest/gtest.h>

namespace {

using namespace QorPlatform;
using Foundation::IndexSet;
using Foundation::Value;

const Graphics::Color kBlack{0, 0, 0, 1};

// Installs the shape files in the constructor, before a test body can load the lists, which are
// read once per process.
class ShapeItems : public QorPlatform::AppKit::Headless::HeadlessTest {
protected:
    ShapeItems() { ShapeListFixture::Install(); }
};

TEST_F(ShapeItems, ItemPicturesTakeTheHeightAndTheShapesProportion)
{
    // The width is the height asked times the shape's own proportion: shape 0 at 30 gives 30 × 200
    // / 100 = 60, and shape 3 gives 30 × 40 / 120 = 10.
    struct Case {
        // Kept at 64 bits on purpose of the last case: 1 << 40 cut to 32 bits would be 0, a real
        // shape, so a null picture shows that the whole index is checked.
        int64_t index;
        uint64_t height;
        double width; // 0: no picture
    } cases[] = {
        {0, 30, 60}, // twice as wide as high
        {1, 30, 30}, {3, 30, 10}, {0, 25, 50},
        {2, 30, 0},  // one point has no extent
        {4, 30, 0},  {-1, 30, 0}, {1LL << 40, 30, 0},
    };
    for (const auto& c : cases) {
        const auto image = BorderShapeItem::imageFromShape(c.index, c.height, kBlack, 0, 1);
        if (c.width == 0) {
            EXPECT_EQ(image, nullptr) << c.index;
            continue;
        }
        ASSERT_TRUE(image) << c.index;
        EXPECT_DOUBLE_EQ(image->Size().width, c.width) << c.index;
        EXPECT_DOUBLE_EQ(image->Size().height, double(c.height)) << c.index;
    }
}

TEST_F(ShapeItems, DirevePicturesAreTemplatesTwentyFivePointsHighWhateverTheHeightAsked)
{
    // 90 × 25 / 60 is 37.5, and with 0.99 added 38.49 is cut to 38. For shape 1 the sum is 50.99
    // and is cut to 50, so fractions go up while whole widths stay as they are.
    struct Case {
        int64_t index;
        uint64_t asked;
        double width; // 0: no picture
    } cases[] = {
        {0, 30, 38}, {0, 100, 38}, // 90 x 60: 90 x 25 / 60 + 0.99
        {1, 30, 50},               // twice as wide as high
        {2, 30, 0},                // flat: no height to scale by
        {3, 30, 0},  {-1, 30, 0},
    };
    for (const auto& c : cases) {
        const auto image = BorderShapeItemDireve::imageFromShape(c.index, c.asked, kBlack, 0, 1);
        if (c.width == 0) {
            EXPECT_EQ(image, nullptr) << c.index;
            continue;
        }
        ASSERT_TRUE(image) << c.index;
        EXPECT_DOUBLE_EQ(image->Size().width, c.width) << c.index;
        EXPECT_DOUBLE_EQ(image->Size().height, 25) << c.index;
        EXPECT_TRUE(AppKit::IsTemplateImage(*image)) << c.index;
    }
    // The border items keep the height they are asked for.
    EXPECT_DOUBLE_EQ(BorderShapeItem::imageFromShape(0, 30, kBlack, 0, 1)->Size().height, 30);
}

TEST_F(ShapeItems, FittedPicturesAreMadeOnceAndFoundByName)
{
    // Each size goes into the name with one decimal and an underscore for the point, so 30.25
    // becomes 30_2. Sizes that agree to that decimal share one cached picture.
    EXPECT_EQ(BorderShapeItem::FittedImageName(3, 30, 30.25f), "QorBorderShapeImg_3_30_0x30_2");
    const auto first = BorderShapeItem::imageFromShape(0, 60.0f, 60.0f);
    ASSERT_TRUE(first);
    // The scale is a float: 200 × 0.3f rounds up past 60.
    EXPECT_DOUBLE_EQ(first->Size().width, 61);
    // The height goes the same way: 100 × 0.3f lies just above 30 and is rounded up to 31.
    EXPECT_DOUBLE_EQ(first->Size().height, 31);
    // The same pointer, not merely an equal picture: the second call finds the first one's image
    // by its name.
    EXPECT_EQ(BorderShapeItem::imageFromShape(0, 60.0f, 60.0f), first);
    // The name is the key whichever class asks.
    EXPECT_EQ(BorderShapeItemDireve::imageFromShape(0, 60.0f, 60.0f), first);
    // Here the height sets the scale: 30 / 120 = 0.25, so 40 × 120 becomes 10 × 30. The tolerance
    // of one leaves room for rounding up.
    const auto upright = BorderShapeItem::imageFromShape(3, 30.0f, 30.0f);
    ASSERT_TRUE(upright);
    EXPECT_NEAR(upright->Size().width, 10, 1);
    EXPECT_NEAR(upright->Size().height, 30, 1);
    // Index 9 is past the four shapes, and shape 2 is a single point with no extent to fit.
    EXPECT_EQ(BorderShapeItem::imageFromShape(9, 30.0f, 30.0f), nullptr);
    EXPECT_EQ(BorderShapeItem::imageFromShape(2, 30.0f, 30.0f), nullptr);
}

TEST_F(ShapeItems, ItemsDrawTheirPicturesLazilyAndCopiesStartEmpty)
{
    // The display index counts from 1 and is what the description shows; the shape index counts
    // from 0 and finds the shape in the list.
    auto item = BorderShapeItem::borderShapeItemWithDisplayIndex(1, 0, 30);
    EXPECT_EQ(item->description(), "1");
    EXPECT_EQ(item->ValueForKey("shapeIndex").AsInteger(), 0);
    EXPECT_EQ(Foundation::Make<BorderShapeItem>()->targetHeight(), BorderShapeItem::kDefaultTargetHeight);
    // The state is read before image() is called, because that call is itself the request. It
    // returns null at once and leaves the drawing to the queue.
    EXPECT_EQ(item->image()->state(), QorCachedImage::kNotRequested);
    EXPECT_EQ(item->image()->image(), nullptr);
    (void)item->imageSelected()->image();
    // The order matters: Drain waits for the queued drawing, then the main loop runs so that
    // finished pictures can be taken over. Checking earlier could find them still null.
    QorCachedImage::Queue().Drain();
    harness.RunUntilIdle();
    ASSERT_TRUE(item->image()->image());
    ASSERT_TRUE(item->imageSelected()->image());
    EXPECT_DOUBLE_EQ(item->image()->image()->Size().width, 60);
    EXPECT_NE(item->image()->image(), item->imageSelected()->image());

    // Both scales are given values of their own, so the copy is seen to carry them over and not to
    // start from defaults.
    item->logicalPixelScale = 0.5f;
    item->devicePixelScale = 2;
    auto copy = item->copy();
    EXPECT_EQ(copy->description(), "1");
    EXPECT_EQ(copy->shapeIndex().AsInteger(), 0);
    EXPECT_EQ(copy->targetHeight(), 30u);
    EXPECT_EQ(copy->logicalPixelScale, 0.5f);
    EXPECT_EQ(copy->devicePixelScale, 2.0f);
    // The copy gets its own picture holder in the not requested state, although the original's
    // picture has already been drawn.
    EXPECT_NE(copy->image(), item->image());
    EXPECT_EQ(copy->image()->state(), QorCachedImage::kNotRequested);

    auto direve = BorderShapeItemDireve::borderShapeItemWithDisplayIndex(1, 0, 30);
    EXPECT_TRUE(std::dynamic_pointer_cast<BorderShapeItemDireve>(direve->copy()));
    // makeImage draws straight away and returns the picture, with no request, queue or main loop
    // in between.
    ASSERT_TRUE(direve->makeImage(false));
    EXPECT_DOUBLE_EQ(direve->makeImage(false)->Size().width, 38);

    // Done with: what was not made by now never is.
    auto late = BorderShapeItem::borderShapeItemWithDisplayIndex(2, 1, 30);
    // Called before either picture was asked for. The plain picture is then done with, while the
    // selected one still reads as not requested.
    late->setIsDoneWith();
    EXPECT_EQ(late->image()->state(), QorCachedImage::kDoneWith);
    EXPECT_EQ(late->imageSelected()->state(), QorCachedImage::kNotRequested);
    (void)late->image()->image();
    QorCachedImage::Queue().Drain();
    // The request made after that leads to nothing, even once the queue has been emptied.
    EXPECT_EQ(late->image()->image(), nullptr);
}

class ShapePopover : public QorPlatform::AppKit::Headless::HeadlessTest {
protected:
    ShapePopover() { ShapeListFixture::Install(); }
};

TEST_F(ShapePopover, EachKindListsItsOwnSharedShapes)
{
    auto border = Foundation::Make<QORShapePopover>();
    auto again = Foundation::Make<QORShapePopover>();
    auto direve = QORShapePopover::initForDireve();
    // Compared by address: two border popovers use one loaded list, and the Direve popover uses
    // another.
    EXPECT_EQ(&border->database(), &again->database());
    EXPECT_NE(&border->database(), &direve->database());
    const auto& items = border->arrCtrl->ArrangedObjects();
    ASSERT_EQ(items.size(), 4u);
    for (std::size_t i = 0; i < items.size(); ++i) {
        auto item = items[i].As<BorderShapeItem>();
        ASSERT_TRUE(item);
        // The list's kind must decide the item class, so a border list may not hold a Direve item.
        EXPECT_FALSE(std::dynamic_pointer_cast<BorderShapeItemDireve>(item));
        EXPECT_EQ(item->displayIndex().AsInteger(), int64_t(i + 1));
        EXPECT_EQ(item->shapeIndex().AsInteger(), int64_t(i));
        EXPECT_EQ(item->targetHeight(), 30u);
    }
    ASSERT_EQ(direve->arrCtrl->ArrangedObjects().size(), 3u);
    EXPECT_TRUE(direve->arrCtrl->ArrangedObjects()[0].As<BorderShapeItemDireve>());
    EXPECT_EQ(border->selectionIndexes()->Count(), 0u);
    // The buttons' pictures.
    ASSERT_TRUE(border->shapeImageWithIndex(1, 30, 30));
    // The square fits 30 × 30 whole. The Direve popover starts at shape 0, whose 90 × 60 scales by
    // a third to 30 × 20.
    EXPECT_NEAR(border->shapeImageWithIndex(1, 30, 30)->Size().width, 30, 1);
    EXPECT_NEAR(direve->selectedShapeImageForWidth(30, 30)->Size().height, 20, 1);
}

TEST_F(ShapePopover, OnlyOneSelectedItemPicksAShape)
{
    auto popover = Foundation::Make<QORShapePopover>();
    // Counts the notices for selectedShape, to tell a real choice from a selection that picks
    // nothing.
    int heard = 0;
    auto token = Foundation::Observe(popover, "selectedShape", Foundation::kObserveNew,
                                     [&](const Foundation::ObservedChange&) { ++heard; });
    // With false as second argument the shape changes but observers hear nothing.
    popover->setSelectedShape(1, false);
    EXPECT_EQ(popover->selectedShape(), 1);
    EXPECT_EQ(heard, 0);
    // The cases run in order and the shape carries over. Selecting 2 picks it; 4 and 99 lie past
    // the four items, {0, 3} is two items and the next is empty, so each keeps 2; then 3 is
    // picked.
    struct Case {
        IndexSet selection;
        int shape;
    } cases[] = {
        {IndexSet(2), 2}, {IndexSet(4), 2}, {IndexSet(99), 2}, {IndexSet{0, 3}, 2}, {IndexSet(), 2}, {IndexSet(3), 3},
    };
    for (const auto& c : cases) {
        popover->setSelectionIndexes(Foundation::Make<IndexSet>(c.selection));
        EXPECT_EQ(popover->selectedShape(), c.shape);
        // The selection itself is stored as given, even when it picks no shape.
        EXPECT_EQ(popover->selectionIndexes()->Count(), c.selection.Count());
    }
    // Two notices, for 2 and for 3: a selection that picks nothing is silent.
    EXPECT_EQ(heard, 2);
    // Without the second argument the setter does tell its observers, which makes three.
    popover->setSelectedShape(0);
    EXPECT_EQ(heard, 3);
    // An empty list keeps its value.
    auto empty = Foundation::Make<QORShapePopover>();
    // With no items, index 0 is out of range as well. The setter takes 5 without checking it
    // against the list, and the selection then leaves it alone.
    empty->arrCtrl->SetContent(Value(Foundation::ValueArray{}));
    empty->setSelectedShape(5, false);
    empty->setSelectionIndexes(Foundation::Make<IndexSet>(IndexSet(0)));
    EXPECT_EQ(empty->selectedShape(), 5);
}

TEST_F(ShapePopover, ShowingSelectsAndScrollsToTheChosenShape)
{
    auto window = Foundation::Make<AppKit::Window>(Foundation::MakeRect(50, 50, 400, 300));
    window->MakeKeyAndOrderFront();
    auto button = Foundation::Make<AppKit::Button>(Foundation::MakeRect(20, 20, 40, 40));
    window->ContentView()->AddSubview(button);
    auto shapes = Foundation::Make<QORShapePopover>();
    // Set quietly beforehand, so the one notice recorded below can only come from the showing
    // itself.
    shapes->setSelectedShape(3, false);
    // An owner closing the popover on a choice, as the shape buttons do.
    std::vector<bool> showingWhenHeard;
    auto token = Foundation::Observe(shapes, "selectedShape", Foundation::kObserveNew,
                                     [&](const Foundation::ObservedChange&) {
                                         showingWhenHeard.push_back(shapes->isStillShowing());
                                         // Selecting the chosen shape in the grid while the
                                         // popover opens is also heard here. Without this test the
                                         // owner would take it for a choice and close the popover
                                         // as it appears.
                                         if (!shapes->isStillShowing())
                                             shapes->close();
                                     });
    shapes->showPopoverByView(button);
    harness.RunUntilIdle();
    // The flag is true only during the showing and must be cleared by the time the loop is idle,
    // or a later pick would not close the popover.
    EXPECT_FALSE(shapes->isStillShowing());
    EXPECT_EQ(showingWhenHeard, std::vector<bool>{true});
    ASSERT_TRUE(shapes->popover && shapes->popover->IsShown());
    // MaxX is the right-hand side of the button; there is room for the popover there.
    EXPECT_EQ(shapes->popover->ActualEdge(), AppKit::RectEdge::MaxX);
    auto grid = shapes->collectionView.lock();
    ASSERT_TRUE(grid);
    EXPECT_TRUE(grid->SelectionIndexes()->Contains(3));
    EXPECT_EQ(shapes->selectedShape(), 3);
    ASSERT_TRUE(shapes->view_selectedShape);
    EXPECT_EQ(shapes->view_selectedShape->Superview(), shapes->view_collectionView);
    // The grid's pictures arrive from the background queue and are shown.
    grid->Tile();
    QorCachedImage::Queue().Drain();
    harness.RunUntilIdle();
    // A first call to image() returns null and only makes the request, so a picture here proves
    // that the grid had already asked for the selected one.
    ASSERT_TRUE(shapes->arrCtrl->ArrangedObjects()[3].As<BorderShapeItem>()->imageSelected()->image());
    const std::string png = ::testing::TempDir() + "/ShapePopover.png";
    ASSERT_TRUE(shapes->popover->GetWindow());
    ASSERT_TRUE(harness.WriteSnapshotPng(*shapes->popover->GetWindow(), png));
    // The file check is skipped where pngcheck is not installed; the snapshot itself must be
    // written either way.
    if (QorTest::HaveTool("pngcheck")) {
        // Error output is joined to the normal output so that a failure shows the tool's own
        // message.
        const auto check = QorTest::RunCommand("pngcheck '" + png + "' 2>&1");
        EXPECT_TRUE(check.ok()) << check.output;
    }

    // Picking another item in the grid chooses it and the owner closes the popover.
    grid->SetSelectionIndexes(Foundation::Make<IndexSet>(IndexSet(1)));
    // isStillShowing is false by now, so the observer above takes this change as a choice and
    // calls close.
    harness.RunUntilIdle();
    EXPECT_EQ(shapes->selectedShape(), 1);
    EXPECT_FALSE(shapes->popover->IsShown());
}

TEST(ShapePopoverImageView, DrawsItsImageFittedInsideAPointMargin)
{
    auto view = Foundation::Make<QorShapePopoverImageView>(Foundation::MakeRect(0, 0, 102, 52));
    // Without an image the rectangle is empty.
    EXPECT_EQ(view->ImageRect().size.width, 0);
    view->setValue(std::make_shared<Graphics::Image>(Graphics::SizeF{20, 20}));
    // The margin leaves 100 × 50 of the 102 × 52 view. The 20 × 20 image grows by the smaller of 5
    // and 2.5 to 50 × 50 and is centred: x is 1 + (100 - 50) / 2 = 26, y is 1.
    const auto r = view->ImageRect();
    EXPECT_DOUBLE_EQ(r.size.width, 50);
    EXPECT_DOUBLE_EQ(r.size.height, 50);
    EXPECT_DOUBLE_EQ(r.origin.x, 26);
    EXPECT_DOUBLE_EQ(r.origin.y, 1);
}

} // namespace

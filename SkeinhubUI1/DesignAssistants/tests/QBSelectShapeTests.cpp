// The inner shape page of the quilt block assistant after the size page, in a sheet:
// the gallery's pick titles the button and fits the shape, the size fields keep the
// proportion and the limits, typed angles are normalised, Continue follows the overlap
// and Back always returns to the size page.
#include "SkeinhubUI1/DesignAssistants/QuiltBlock/QBSelectQuiltBlockVC.h"
#include "SkeinhubUI1/DesignAssistants/QuiltBlock/QBSelectShapeVC.h"
#include "SkeinhubUI1/DesignAssistants/QuiltBlock/QBShapeEditorView.h"
#include "SkeinhubUI1/DesignAssistants/tests/QuiltBlockTestSupport.h"

#include "Maths/PolygonMeasures.h"
#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/CollectionView.h"
#include "Platform/AppKit/Popover.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Graphics/Image.h"
#include "SkeinhubUI1/Assistants/Window/QorAssistantWindow.h"
#include "SkeinhubUI1/ObjectViews/OtherUI/QORShapePopover.h"

#include <gtest/gtest.h>

namespace {

using namespace QorPlatform::AppKit;
using QorPlatform::Foundation::IndexSet;
using QorPlatform::Foundation::Make;
using QorPlatform::Foundation::MakeRect;
using PointI = QorSoftware::CommonTypes::PointI;

// Drives the shape page through an assistant of two pages, so that Continue and Back have a real
// neighbour. The fixture installs the border shapes first, since gallery and model pick from them
// by index, then presents the sheet and clicks past the size page. From there the tests use the
// gallery, the fields, the buttons or the drag calls of the editor view, and compare the outcome
// in the one model that the pages and the editor share.
constexpr unsigned kPickedShape = 6; // the gallery's seventh item

class ShapePageAssistant : public QorAssistantWindow {
    QOR_OBJECT(ShapePageAssistant, QorAssistantWindow)
public:
    ShapePageAssistant() : QorAssistantWindow("Quilt Block Assistant", true)
    {
        model = QBModel::Make();
        model->setStyle(2);
        size = Make<QBSelectQuiltBlockVC>(model);
        page = Make<QBSelectShapeVC>(model);
        // The size page has to come first: the fixture leaves it with one click on the forward
        // button, and Back must find it again.
        addPage(size);
        addPage(page);
    }
    std::shared_ptr<QBModel> model;
    std::shared_ptr<QBSelectQuiltBlockVC> size;
    std::shared_ptr<QBSelectShapeVC> page;
};

class QBSelectShape : public QuiltBlockTest::Fixture {
protected:
    QBSelectShape()
    {
        QuiltBlockTest::InstallBorderShapes();
        // Done before the assistant exists, so the gallery already holds the shapes the tests
        // pick, such as index 6 and the single point at index 8.
        shapes.MatchGallery();
        document = Make<Window>(MakeRect(60, 60, 900, 700));
        document->MakeKeyAndOrderFront();
        assistant = Make<ShapePageAssistant>();
        document->BeginSheet(assistant->GetWindow(), [](long) {});
        harness.Click(assistant->button3());
    }
    bool ContinueEnabled() const { return assistant->button3()->IsEnabled(); }
    void SetField(const std::shared_ptr<TextField>& field, const std::string& text)
    {
        // Three clicks select the text in the field, so what is typed replaces it. The callers end
        // their text with \r, the Return that commits it.
        harness.Click(field, 3);
        harness.Type(text);
    }

    QuiltBlockTest::AddedBorderShapes shapes;
    std::shared_ptr<Window> document;
    std::shared_ptr<ShapePageAssistant> assistant;
};

TEST_F(QBSelectShape, GalleryPickTitlesTheButtonAndFitsTheShapeCentred)
{
    ASSERT_EQ(assistant->currentPage(), assistant->page);
    auto& model = *assistant->model;
    const PointI centre = model.innerObjectInsertionPoint();
    auto button = assistant->page->ctrlShapeBtn.lock();
    ASSERT_TRUE(button);
    // The button counts from 1 and the model from 0, so index 6 reads as 7.
    EXPECT_EQ(button->Title(), std::to_string(model.innerShapeIndex() + 1));
    EXPECT_EQ(assistant->page->title(), "Select Shape");

    harness.Click(button);
    auto popover = assistant->page->popover();
    ASSERT_TRUE(popover->popover && popover->popover->IsShown());
    auto grid = popover->collectionView.lock();
    ASSERT_TRUE(grid);
    grid->SetSelectionIndexes(Make<IndexSet>(IndexSet(kPickedShape)));
    harness.RunUntilIdle();
    EXPECT_FALSE(popover->popover->IsShown());
    EXPECT_EQ(model.innerShapeIndex(), kPickedShape);
    EXPECT_EQ(button->Title(), "7");
    ASSERT_TRUE(button->Image());
    // The picture may take half of the button's width and its height less 2; the 0.5 allows for
    // rounding.
    EXPECT_LE(button->Image()->Size().width, button->Frame().size.width / 2 + 0.5);
    EXPECT_LE(button->Image()->Size().height, button->Frame().size.height - 2 + 0.5);
    // the picture of the 2:1 box, not the shape shown before
    EXPECT_NEAR(button->Image()->Size().width / button->Image()->Size().height, 2, 0.2);

    // two thirds of the block's longer side, the shape's proportion, at the block's centre
    const auto item = QBModel::UsableBorderShape(kPickedShape);
    ASSERT_TRUE(item);
    const auto box = QorSoftware::Maths::GetBoundingRectangle(item->m_points.data(), int(item->m_points.size()));
    const double ratio = double(box.right - box.left) / double(box.bottom - box.top);
    // With a lengthA of 150 the longer side must come to 100, and at a ratio of 2 the shorter to
    // 50.
    const double side = model.quiltBlockShape()->lengthA() * 2 / 3;
    EXPECT_NEAR(std::max(model.innerShapeWidth(), model.innerShapeHeight()), side, 0.15);
    EXPECT_NEAR(model.innerShapeWidth() / model.innerShapeHeight(), ratio, 0.01);
    EXPECT_EQ(model.innerObjectInsertionPoint(), centre);
    EXPECT_TRUE(ContinueEnabled());

    // a shape the model cannot scale (a single point) is refused: the button keeps the 7
    harness.Click(button);
    // The grid from the first opening is used again. The refusal has to undo the selection as
    // well: selectedShape goes back to 6.
    grid->SetSelectionIndexes(Make<IndexSet>(IndexSet(8)));
    harness.RunUntilIdle();
    EXPECT_EQ(model.innerShapeIndex(), kPickedShape);
    EXPECT_EQ(button->Title(), "7");
    EXPECT_EQ(popover->selectedShape(), int(kPickedShape));
}

TEST_F(QBSelectShape, SizeFieldsKeepTheProportionAndTheLimit)
{
    auto& model = *assistant->model;
    model.setInnerShapeIndex(kPickedShape);
    // The index was written to the model directly, so the page is told to show the new shape and
    // its size.
    assistant->page->shapeChanged();
    ASSERT_TRUE(model.innerShapeProportionalSize());
    auto proportional = std::dynamic_pointer_cast<Button>(
        harness.ViewWithIdentifier(*assistant->GetWindow(), "proportionalSizeBtn"));
    ASSERT_TRUE(proportional);
    EXPECT_EQ(proportional->IntegerValue(), 1);
    const double ratio = model.innerShapeWidth() / model.innerShapeHeight();

    SetField(assistant->page->ctrlWidthTF.lock(), "60\r");
    EXPECT_DOUBLE_EQ(model.innerShapeWidth(), 60);
    // The height follows the width: at a ratio of 2, a width of 60 gives 30.
    EXPECT_NEAR(model.innerShapeHeight(), 60 / ratio, 0.01);

    // the check box writes the model: off, the width stays as it was
    harness.Click(proportional);
    EXPECT_FALSE(model.innerShapeProportionalSize());
    SetField(assistant->page->ctrlHeightTF.lock(), "40\r");
    EXPECT_DOUBLE_EQ(model.innerShapeHeight(), 40);
    EXPECT_DOUBLE_EQ(model.innerShapeWidth(), 60);

    // above 1.5 x the block width: "30" is taken as typed, "301" refused on Return
    ASSERT_EQ(model.innerShapeWidthMax(), 300.0);
    // Queued before the typing, since the refusal raises a modal alert. That no answer is pending
    // afterwards proves the alert was shown.
    harness.AnswerModal(0);
    SetField(assistant->page->ctrlWidthTF.lock(), "301\r");
    harness.RunUntilIdle();
    EXPECT_EQ(harness.PendingAnswers(), 0u);
    // 3 and 30 pass while being typed, 301 exceeds the 300 and is dropped, so the last accepted
    // width stays.
    EXPECT_DOUBLE_EQ(model.innerShapeWidth(), 30);
}

TEST_F(QBSelectShape, TypedAngleIsNormalisedAndTheButtonTurnsBy45)
{
    auto& model = *assistant->model;
    auto angle = assistant->page->ctrlAngleTF.lock();
    struct Case {
        const char* typed;
        int64_t shown;
    };
    // Angles are brought into the range from 0 up to but not including 360: 400 - 360 = 40, -90 +
    // 360 = 270, and 360 itself becomes 0.
    for (const Case c : {Case{"400\r", 40}, Case{"-90\r", 270}, Case{"360\r", 0}}) {
        SetField(angle, c.typed);
        assistant->page->onAngleChanged(angle);
        EXPECT_EQ(model.innerAngle(), c.shown) << c.typed;
        EXPECT_EQ(angle->IntegerValue(), c.shown) << c.typed;
    }
    model.setInnerAngle(40);
    harness.Click(std::dynamic_pointer_cast<Button>(harness.ViewWithIdentifier(*assistant->GetWindow(), "angle45Btn")));
    // The button goes on to the next multiple of 45 and does not add 45: from 40 it gives 45, not
    // 85, and from 45 it gives 90.
    EXPECT_EQ(model.innerAngle(), 45);
    harness.Click(std::dynamic_pointer_cast<Button>(harness.ViewWithIdentifier(*assistant->GetWindow(), "angle45Btn")));
    EXPECT_EQ(model.innerAngle(), 90);
}

TEST_F(QBSelectShape, ContinueFollowsTheOverlapAndBackReturnsToTheSizePage)
{
    auto& model = *assistant->model;
    auto editor = assistant->page->ctrlPreview.lock();
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->model(), assistant->model);
    const PointI centre = model.innerObjectInsertionPoint();
    ASSERT_FALSE(model.innerIntersectWithQuiltBlock());
    EXPECT_TRUE(ContinueEnabled());
    // A press starts a move when it hits the shape, so the hit is made sure of before the drag.
    ASSERT_TRUE(editor->innerHitTest(centre));
    editor->mouseDownAt(centre);
    editor->mouseDraggedTo({int(editor->boundingBox().origin.x) + 100, centre.y}); // onto the left edge
    EXPECT_TRUE(model.innerIntersectWithQuiltBlock());
    // Checked while the mouse is still down: the button follows the overlap during the drag and
    // does not wait for the release.
    EXPECT_FALSE(ContinueEnabled());
    editor->mouseDraggedTo(centre);
    editor->mouseUpAt();
    EXPECT_TRUE(ContinueEnabled());

    harness.Click(assistant->button2()); // Go Back
    EXPECT_EQ(assistant->currentPage(), assistant->size);
    EXPECT_FALSE(editor->isDragging());
}

} // namespace

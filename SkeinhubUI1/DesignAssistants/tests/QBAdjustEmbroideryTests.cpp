// The adjust embroidery page of the quilt block assistant on a one-page assistant shown
// as a sheet: Continue follows the overlap, typed angles are normalised, the outline
// margin field keeps its limits.
#include "SkeinhubUI1/DesignAssistants/QuiltBlock/QBAdjustEmbroideryVC.h"
#include "SkeinhubUI1/DesignAssistants/QuiltBlock/QBShapeEditorView.h"
#include "SkeinhubUI1/DesignAssistants/tests/QuiltBlockTestSupport.h"

#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/AppKit/Window.h"
#include "Qh4/Emb/EmbSubDesign.h"
#include "SkeinhubUI1/Assistants/Window/QorAssistantWindow.h"

#include <gtest/gtest.h>

namespace {

using namespace QorPlatform::AppKit;
using QorPlatform::Foundation::Make;
using QorPlatform::Foundation::MakeRect;
using PointI = QorSoftware::CommonTypes::PointI;

// One-page assistant around the adjust page. The model gets its style and embroidery before the
// page is made from it, so the page opens with a design already loaded, and tests can change the
// model behind the page's back.
class AdjustPageAssistant : public QorAssistantWindow {
    QOR_OBJECT(AdjustPageAssistant, QorAssistantWindow)
public:
    AdjustPageAssistant() : QorAssistantWindow("Quilt Block Assistant", true)
    {
        model = QBModel::Make();
        model->setStyle(1);
        // a 20 x 20 mm zigzag
        auto d = std::make_shared<QorSoftware::Qh4::CEmbSubDesign>();
        d->AddColourStitch(QorSoftware::Qh4::MakeSoldierBlue(), {0, 0});
        bool right = true;
        // Coordinates are tenths of a millimetre: 21 rows from y 0 to 200, with x switching
        // between 200 and 0, give bounds of 200 x 200 units.
        for (int y = 0; y <= 200; y += 10, right = !right)
            d->AddStitch(QorSoftware::Qh4::CEmbStitch({right ? 200 : 0, y}, QorSoftware::Qh4::EmbStitchType::Stitch,
                                                      false, true));
        model->setInnerDesigns({d});
        page = Make<QBAdjustEmbroideryVC>(model);
        addPage(page);
    }
    std::shared_ptr<QBModel> model;
    std::shared_ptr<QBAdjustEmbroideryVC> page;
};

class QBAdjustEmbroidery : public QuiltBlockTest::Fixture {
protected:
    QBAdjustEmbroidery()
    {
        document = Make<Window>(MakeRect(60, 60, 900, 700));
        document->MakeKeyAndOrderFront();
        assistant = Make<AdjustPageAssistant>();
        document->BeginSheet(assistant->GetWindow(), [](long) {});
        harness.Advance(1);
    }
    bool ContinueEnabled() const { return assistant->button3()->IsEnabled(); }
    // Three clicks select the whole content, so the typed text replaces the old value instead of
    // adding to it. The caller ends the text with a carriage return to commit it.
    void SetField(const std::shared_ptr<TextField>& field, const std::string& text)
    {
        harness.Click(field, 3);
        harness.Type(text);
    }
    std::shared_ptr<Window> document;
    std::shared_ptr<AdjustPageAssistant> assistant;
};

TEST_F(QBAdjustEmbroidery, ContinueFollowsTheOverlapWhileDragging)
{
    auto editor = assistant->page->ctrlPreview.lock();
    ASSERT_TRUE(editor);
    auto& model = *assistant->model;
    // a new user's stored placement is the corner: overlapping until moved inside
    EXPECT_TRUE(model.innerIntersectWithQuiltBlock());
    EXPECT_FALSE(ContinueEnabled());
    const auto box = editor->boundingBox();
    const PointI at{int(box.origin.x + box.size.width / 2), int(box.origin.y + box.size.height / 2)};
    model.setInnerObjectInsertionPoint(at);
    ASSERT_FALSE(model.innerIntersectWithQuiltBlock());
    EXPECT_TRUE(ContinueEnabled());
    // The drag below only means something if the press lands on the embroidery itself.
    ASSERT_TRUE(editor->innerHitTest(at));
    editor->mouseDownAt(at);
    // The design reaches 100 units to either side of its centre, so with the centre on the edge
    // half of it lies outside the block.
    editor->mouseDraggedTo({int(editor->boundingBox().origin.x) + 100, at.y}); // onto the left edge
    EXPECT_TRUE(model.innerIntersectWithQuiltBlock());
    EXPECT_FALSE(ContinueEnabled());
    // Going back before the release shows that Continue recovers during the drag. The press was on
    // the exact centre, so the insertion point must return to the same value without drift.
    editor->mouseDraggedTo(at);
    editor->mouseUpAt();
    EXPECT_TRUE(ContinueEnabled());
    EXPECT_EQ(model.innerObjectInsertionPoint(), at);
}

TEST_F(QBAdjustEmbroidery, TypedAngleIsNormalisedAndMarginAboveFiftyRefused)
{
    auto& model = *assistant->model;
    auto angle = assistant->page->ctrlAngleTF.lock();
    // One full turn is taken off, 400 - 360 = 40, and the field must show the result as well as
    // the model.
    SetField(angle, "400\r");
    assistant->page->onAngleChanged(angle);
    EXPECT_EQ(model.innerAngle(), 40);
    EXPECT_EQ(angle->IntegerValue(), 40);
    // The button sets the angle outright; adding to the typed 40 would give 85.
    assistant->page->onAngle45Pressed(nullptr);
    EXPECT_EQ(model.innerAngle(), 45);

    auto margin = assistant->page->ctrlOutlineMarginTF.lock();
    SetField(margin, "12\r");
    EXPECT_DOUBLE_EQ(model.innerOutlineMargin(), 12);
    // the field updates as typed: "6" is taken, "60" refused with the range alert
    harness.AnswerModal(0);
    SetField(margin, "60\r");
    harness.RunUntilIdle();
    // An empty queue proves that the alert came up and used the answer, which had to be queued
    // before typing because the alert is modal.
    EXPECT_EQ(harness.PendingAnswers(), 0u);
    // The value left is 6 and not the earlier 12, because the first keystroke had already been
    // accepted.
    EXPECT_DOUBLE_EQ(model.innerOutlineMargin(), 6);
}

} // namespace

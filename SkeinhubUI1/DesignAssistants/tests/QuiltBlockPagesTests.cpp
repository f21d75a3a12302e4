// The style page, the block size page and the cut line dialog, driven as a user would
// through a two-page assistant shown as a sheet on a document window.
#include "SkeinhubUI1/DesignAssistants/QuiltBlock/QBCutLineOptions.h"
#include "SkeinhubUI1/DesignAssistants/QuiltBlock/QBSelectQuiltBlockVC.h"
#include "SkeinhubUI1/DesignAssistants/QuiltBlock/QBStyleVC.h"
#include "SkeinhubUI1/DesignAssistants/tests/QuiltBlockTestSupport.h"

#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/Indicators.h"
#include "Platform/AppKit/Matrix.h"
#include "Platform/AppKit/Menu.h"
#include "Platform/AppKit/PopUpButton.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/tests/CommandRunner.h"
#include "Platform/Graphics/Image.h"
#include "Maths/PolygonMeasures.h"
#include "Qh4/Emb/SubDesignQueries.h"
#include "SkeinhubUI1/Assistants/Window/QorAssistantWindow.h"
#include "SkeinhubUI1/Core/ConfigureSettingsBase.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using namespace QorPlatform::AppKit;
using QorPlatform::Foundation::Make;
using QorPlatform::Foundation::MakeRect;

// The first two pages of the quilt block assistant on one model; the caller reads the
// block's sub-designs after a finished run.
class TwoPageQuiltAssistant : public QorAssistantWindow {
    // The tests drive this assistant through the model as well as the controls, so the members are
    // public. Page order matters: Continue on the style page has to lead to the size page, and the
    // size page has to come last for its button to read Done.
    QOR_OBJECT(TwoPageQuiltAssistant, QorAssistantWindow)
public:
    TwoPageQuiltAssistant() : QorAssistantWindow("Quilt Block Assistant", true)
    {
        // The model has to exist before the pages, because both take it in their constructors.
        // Sharing one object is how a style picked on the first page reaches the block made after
        // the second.
        model = QBModel::Make();
        setTitleFormat(std::string("%1$@: %2$@"));
        setHelpIdentifier("QuiltBlockAssistant");
        style = Make<QBStyleVC>(model);
        size = Make<QBSelectQuiltBlockVC>(model);
        addPage(style);
        addPage(size);
    }
    std::shared_ptr<QBModel> model;
    std::shared_ptr<QBStyleVC> style;
    std::shared_ptr<QBSelectQuiltBlockVC> size;
};

class QuiltBlockPages : public QuiltBlockTest::Fixture {
protected:
    QuiltBlockPages()
    {
        document = Make<Window>(MakeRect(60, 60, 900, 700));
        document->MakeKeyAndOrderFront();
    }
    // Puts a new assistant up as a sheet on the document window and returns it. Both pointers may
    // be null. When given, they are written later, from the sheet's completion handler, so what
    // they point to has to outlive the run. The block is generated in that handler, and only for
    // the finished code; a cancelled run leaves the result as it was.
    std::shared_ptr<TwoPageQuiltAssistant> Present(std::vector<long>* codes = nullptr,
                                                  QBModel::SubDesigns* result = nullptr)
    {
        auto assistant = Make<TwoPageQuiltAssistant>();
        // The handler holds the assistant weakly, so the window's callback does not keep it alive.
        // If the caller has already let go of it, the code is still recorded but no block is made.
        document->BeginSheet(assistant->GetWindow(),
                             [codes, result, weak = std::weak_ptr<TwoPageQuiltAssistant>(assistant)](long code) {
                                 if (codes)
                                     codes->push_back(code);
                                 if (auto a = weak.lock(); a && result && code == QorAssistantWindow::kCodeFinished)
                                     *result = a->model->createQuiltBlock();
                             });
        return assistant;
    }
    // Gives null when the view found is of another class than T, so callers assert the result
    // before using it. Views of the size page are looked up after Continue has brought that page
    // up.
    template <class T> std::shared_ptr<T> Find(Window& w, const std::string& id)
    {
        return std::dynamic_pointer_cast<T>(harness.ViewWithIdentifier(w, id));
    }
    // A triple click selects the old text, so the typed text replaces it instead of being added to
    // it. Text ending in a Return or Tab also ends the edit; without one the edit is still open
    // when the next call comes.
    void SetField(const std::shared_ptr<TextField>& field, const std::string& text)
    {
        harness.Click(field, 3);
        harness.Type(text);
    }

    // Held by the fixture, so the window outlives the assistants and dialogs that are local to a
    // test body.
    std::shared_ptr<Window> document;
};

TEST_F(QuiltBlockPages, StylePictureFollowsTheStyle)
{
    auto assistant = Present();
    auto& page = assistant->style;
    ASSERT_TRUE(page->styleImage()); // the remembered style, 1 for a new user
    for (int style = 1; style <= 5; ++style) {
        // Setting the model directly bypasses the radio buttons, so the page's handler is called
        // by hand to bring the picture up to date.
        assistant->model->setStyle(style);
        page->onStyleChanged(nullptr);
        ASSERT_TRUE(page->styleImage()) << style;
        EXPECT_GT(page->styleImage()->Size().width, 0) << style;
    }
    // Style 7 lies outside 1 to 5. The picture has to be cleared, not left showing style 5 from
    // the last round of the loop.
    assistant->model->setStyle(7);
    page->onStyleChanged(nullptr);
    EXPECT_FALSE(page->styleImage());
    EXPECT_EQ(QBStyleVC::StylePictureName(0), "");
}

TEST_F(QuiltBlockPages, Angle45ButtonGoesToTheNextMultiple)
{
    // The button goes to the next multiple above the angle, never staying where it is: 44 gives
    // 45, but 45 gives 90. A full turn wraps to 0: from 350 the next multiple is 360, shown as 0,
    // and 315 + 45 ends there too.
    const struct { int64_t from, to; } cases[] = {{350, 0}, {44, 45}, {45, 90}, {0, 45}, {315, 0}};
    auto assistant = Present();
    auto& shape = assistant->model->quiltBlockShape();
    for (const auto& c : cases) {
        shape->setAngle(c.from);
        assistant->size->onAngle45Pressed(nullptr);
        EXPECT_EQ(shape->angle(), c.to) << c.from;
    }
}

TEST_F(QuiltBlockPages, SizePageFollowsTheShape)
{
    auto assistant = Present();
    auto sheet = assistant->GetWindow();
    harness.Click(assistant->button3()); // Continue
    ASSERT_EQ(assistant->currentPage(), assistant->size);
    auto shapes = Find<Matrix>(*sheet, "ctrlShapes");
    ASSERT_TRUE(shapes);
    EXPECT_EQ(shapes->Cells().size(), 9u);
    // The type is changed behind the page's back, and the handler then has to refill the sub-type
    // list from the shape. Type 2 offers a single entry.
    assistant->model->quiltBlockShape()->setType(2);
    assistant->size->onShapeChanged(nullptr);
    auto sub = assistant->size->ctrlSubTypes.lock();
    ASSERT_EQ(sub->NumberOfItems(), 1u);
    EXPECT_EQ(sub->ItemAtIndex(0)->Title(), "Sides");
    EXPECT_EQ(assistant->model->quiltBlockShape()->maxLengthB(), 1000.0);

    // an angle of 370 shows as 10
    auto angle = assistant->size->ctrlAngleTF.lock();
    // The Return ends the edit. The handler is then called once more by hand, which has to leave
    // an angle already brought down to 10 unchanged.
    SetField(angle, "370\r");
    assistant->size->onAngleChanged(angle);
    EXPECT_EQ(assistant->model->quiltBlockShape()->angle(), 10);
    EXPECT_EQ(angle->IntegerValue(), 10);
}

TEST_F(QuiltBlockPages, CutLineDialogShowsBothUnitsAndRefusesTooSmallMargins)
{
    // The dialog takes millimetres whatever the display unit. 12 / 25.4 = 0.4724 and 3 / 25.4 =
    // 0.1181, shown to three decimals in inches, while whole millimetres show none.
    const struct { bool metric; const char* margin; const char* stitch; } cases[] = {
        {true, "12 mm", "3 mm"}, {false, "0.472 \"", "0.118 \""}};
    for (const auto& c : cases) {
        auto dialog = Make<QBCutLineOptions>(12.0, 3.0, c.metric);
        std::vector<long> codes;
        document->BeginSheet(dialog->GetWindow(), [&](long code) { codes.push_back(code); });
        auto margin = dialog->ctrlMarginTF.lock();
        ASSERT_TRUE(margin);
        EXPECT_EQ(margin->StringValue(), c.margin) << c.metric;
        EXPECT_EQ(dialog->ctrlStitchLengthTF.lock()->StringValue(), c.stitch) << c.metric;
        dialog->onCancelPressed(nullptr);
        EXPECT_EQ(codes, std::vector<long>{0});
    }

    auto dialog = Make<QBCutLineOptions>(12.0, 3.0, true);
    std::vector<long> codes;
    document->BeginSheet(dialog->GetWindow(), [&](long code) { codes.push_back(code); });
    SetField(dialog->ctrlMarginTF.lock(), "0.5");
    // The answer has to be lined up before OK is pressed, since the alert runs modally inside that
    // call and the test gets no turn until it is over.
    harness.AnswerModal(0); // the range alert
    dialog->onOKPressed(nullptr);
    // A refused margin neither ends the sheet nor reaches the dialog's value: no code has arrived
    // and the margin is still 12. Cancel can then close it with code 0.
    EXPECT_TRUE(codes.empty());
    EXPECT_EQ(dialog->margin(), 12.0);
    dialog->onCancelPressed(nullptr);
    EXPECT_EQ(codes, std::vector<long>{0});

    codes.clear();
    dialog = Make<QBCutLineOptions>(12.0, 3.0, true);
    document->BeginSheet(dialog->GetWindow(), [&](long code) { codes.push_back(code); });
    // 1.0 is accepted where 0.5 was not. The text has no Return, so OK itself has to take in the
    // edit still open in the field before it checks and stores the margin.
    SetField(dialog->ctrlMarginTF.lock(), "1.0");
    dialog->onOKPressed(nullptr);
    EXPECT_EQ(codes, std::vector<long>{1});
    EXPECT_EQ(dialog->margin(), 1.0);
}

TEST_F(QuiltBlockPages, StyleFiveRunEndsOnTheSizePageWithTheChosenBlock)
{
    // an inch user
    {
        // Written and synchronized before the assistant is made, so that its pages start in
        // inches. The 3 typed further down depends on this.
        QorPlatform::Foundation::UserDefaults suite(QORConfigureSettingsBase::kSuiteName);
        suite.SetObject(QORConfigureSettingsBase::kMillimetersKey, QorPlatform::Foundation::Value(false));
        suite.Synchronize();
    }
    std::vector<long> codes;
    QBModel::SubDesigns result;
    auto assistant = Present(&codes, &result);
    auto sheet = assistant->GetWindow();
    auto styles = Find<Matrix>(*sheet, "ctrlStyles");
    ASSERT_TRUE(styles);
    ASSERT_EQ(styles->Cells().size(), 5u);
    // Rows count from 0, so row 4 is style 5. The click goes to the middle of the cell, which
    // makes the matrix choose the cell as it would for a user.
    const auto last = styles->CellFrameAtRowColumn(4, 0);
    harness.ClickAt(styles, {last.origin.x + last.size.width / 2, last.origin.y + last.size.height / 2});
    ASSERT_EQ(assistant->model->style(), 5);
    EXPECT_TRUE(assistant->style->styleImage());
    Snapshot(*sheet, "quiltblock-style-page.png");
    harness.Click(assistant->button3());
    ASSERT_EQ(assistant->currentPage(), assistant->size);
    EXPECT_EQ(assistant->button3()->Title(), "Done");

    auto& shape = assistant->model->quiltBlockShape();
    auto shapes = Find<Matrix>(*sheet, "ctrlShapes");
    ASSERT_TRUE(shapes);
    const auto cell = shapes->CellFrameAtRowColumn(5, 0); // the hexagon
    harness.ClickAt(shapes, {cell.origin.x + cell.size.width / 2, cell.origin.y + cell.size.height / 2});
    ASSERT_EQ(shape->type(), 6u);
    EXPECT_TRUE(Find<ImageView>(*sheet, "ctrlShapePicture")->Image());
    auto sub = assistant->size->ctrlSubTypes.lock();
    ASSERT_EQ(sub->NumberOfItems(), 3u);
    EXPECT_EQ(sub->ItemAtIndex(1)->Title(), "Side");
    // The sub-type decides what length A measures, so it is set to the hexagon's side before the
    // size is typed.
    shape->setSubType(1);
    // The Tab commits the entry. 3 inches are 3 x 25.4 = 76.2 mm; the tolerance leaves room for
    // rounding to the model's own steps.
    SetField(assistant->size->ctrlSizeATF.lock(), "3\t");
    EXPECT_NEAR(shape->lengthA(), 76.2, 0.25);
    harness.Click(Find<Button>(*sheet, "angle45Btn"));
    EXPECT_EQ(shape->angle(), 45);

    // the cut line dialog: Cancel keeps the model, OK takes the edited values
    auto optionsButton = Find<Button>(*sheet, "cutLineOptionsBtn");
    ASSERT_TRUE(optionsButton);
    harness.Click(optionsButton);
    // The dialog is a sheet on the assistant's sheet, not on the document, whose attached sheet
    // stays the assistant.
    EXPECT_EQ(document->AttachedSheet(), sheet);
    EXPECT_TRUE(sheet->AttachedSheet());
    auto dialog = assistant->size->cutLineOptions();
    ASSERT_TRUE(dialog);
    dialog->setMargin(20);
    dialog->onCancelPressed(nullptr);
    // Lets the end of the dialog's sheet be handled before the model is read. Without it, the
    // unchanged 12 could merely mean that nothing had been processed yet.
    harness.RunUntilIdle();
    EXPECT_EQ(assistant->model->cutLineMargin(), 12.0);
    harness.Click(Find<Button>(*sheet, "cutLineOptionsBtn"));
    dialog = assistant->size->cutLineOptions();
    ASSERT_TRUE(dialog);
    dialog->setMargin(8);
    dialog->onOKPressed(nullptr);
    harness.RunUntilIdle();
    EXPECT_EQ(assistant->model->cutLineMargin(), 8.0);
    Snapshot(*sheet, "quiltblock-size-page.png");

    harness.Click(assistant->button3()); // Done
    EXPECT_EQ(codes, std::vector<long>{1});
    ASSERT_FALSE(result.empty());
    const auto outline = shape->shapePoints();
    // Both boxes count in 0.1 mm. The cut line adds 8 mm on two opposite sides, so 2 x 80 = 160;
    // the tolerance of 30 is 3 mm.
    const auto block = QorSoftware::Maths::GetBoundingRectangle(outline.data(), int(outline.size()));
    const auto b = QorSoftware::Qh4::GetBounds(result, QorSoftware::Qh4::EGetBounds::Stitches);
    // the block's box with the 8 mm cut line around it
    EXPECT_NEAR(b.right - b.left, block.right - block.left + 160, 30);
    EXPECT_NEAR(b.bottom - b.top, block.bottom - block.top + 160, 30);
    // The first run is let go before the second starts, so what the new assistant shows comes from
    // the stored settings. The shape reference above belongs to the old model and is not used from
    // here on.
    assistant.reset();

    // the next run starts from the remembered block
    auto again = Present();
    EXPECT_EQ(again->model->style(), 5);
    EXPECT_EQ(again->model->quiltBlockShape()->type(), 6u);
    EXPECT_EQ(again->model->quiltBlockShape()->subType(), 1);
    EXPECT_EQ(again->model->quiltBlockShape()->angle(), 45);
    EXPECT_EQ(again->model->cutLineMargin(), 8.0);
}

TEST_F(QuiltBlockPages, FailedBlockIsNeverHandedOverAsDone)
{
    std::vector<long> codes;
    auto assistant = Present(&codes);
    assistant->model->setStyle(5);
    harness.Click(assistant->button3());
    ASSERT_EQ(assistant->currentPage(), assistant->size);
    // no fill settings exist for fill type 0: the generator refuses the block
    assistant->model->setFillType(0);
    harness.Click(assistant->button3()); // Done
    // The failed attempt sends no code, so the sheet stays up and its owner is not told of a
    // finished run. Done is disabled until the settings change.
    EXPECT_TRUE(codes.empty());
    EXPECT_FALSE(assistant->button3()->IsEnabled());
    // Changing the fill type on the model is enough to enable Done again, without a visit to
    // another page, and the second press ends the run with the finished code.
    assistant->model->setFillType(1);
    EXPECT_TRUE(assistant->button3()->IsEnabled());
    harness.Click(assistant->button3());
    EXPECT_EQ(codes, std::vector<long>{1});
}

TEST_F(QuiltBlockPages, LabelledPreviewSnapshot)
{
    auto assistant = Present();
    assistant->model->quiltBlockShape()->setType(9);
    auto picture = assistant->model->quiltBlockShape()->previewImage();
    ASSERT_TRUE(picture);
    auto window = Make<Window>(MakeRect(0, 0, 400, 300));
    auto view = Make<ImageView>(MakeRect(0, 0, 400, 300));
    // Fits the whole preview into the 400 x 300 view whatever its own size. The snapshot checks
    // that a PNG can be written, not what the picture shows.
    view->SetImageScaling(ImageScaling::ProportionallyUpOrDown);
    view->SetImage(picture);
    window->ContentView()->AddSubview(view);
    Snapshot(*window, "quiltblock-labelled-preview.png");
}

} // namespace

// The fill pattern page of the quilt block assistant in a sheet: one family flag per
// fill type, the family and variant controls, the property sheet (OK stores an edited
// copy per fill type, Cancel keeps properties and preview, Help goes up the responder
// chain) and Done refused while the block cannot be generated.
#include "SkeinhubUI1/DesignAssistants/QuiltBlock/QBSelectFillPatternVC.h"
#include "SkeinhubUI1/DesignAssistants/tests/QuiltBlockTestSupport.h"

#include "CanFileManager/DesignObjectsCrosshatch.h"
#include "CanFileManager/MyObject.h"
#include "SkeinhubUI1/ObjectViews/FillViews/CrosshatchFillVC.h"
#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/Matrix.h"
#include "Platform/AppKit/PopUpButton.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Graphics/Image.h"
#include "SkeinhubUI1/Assistants/Window/QorAssistantWindow.h"

#include <gtest/gtest.h>

namespace {

using namespace QorPlatform::AppKit;
using QorPlatform::Foundation::Make;
using QorPlatform::Foundation::MakeRect;
using Page = QBSelectFillPatternVC;

// Builds an assistant of a single page over a model set to fill type 2 and runs it as a sheet on a
// document window. The tests either click controls through the harness or write the model and then
// call onFillTypeChanged so that the page catches up. Results are read from the page's flags, from
// the model's properties and preview, and from the codes collected when the sheet ends. The
// property sheet opens on top of the assistant's own window, so two sheets are nested.
class FillPageAssistant : public QorAssistantWindow {
    QOR_OBJECT(FillPageAssistant, QorAssistantWindow)
public:
    FillPageAssistant() : QorAssistantWindow("Quilt Block Assistant", true)
    {
        model = QBModel::Make();
        model->setStyle(4);
        model->quiltBlockShape()->setLengthA(40); // quick to fill
        // Set before the page is built on the model. The control test counts on this start: type 2
        // belongs to the parallel family, so the crosshatch pop-up begins disabled.
        model->setFillType(2);
        page = Make<QBSelectFillPatternVC>(model);
        addPage(page);
    }
    std::shared_ptr<QBModel> model;
    std::shared_ptr<QBSelectFillPatternVC> page;
};

// Stands behind the document's window controller in the responder chain and keeps the identifier
// of each view that asks for help.
class HelpListener : public Responder {
    QOR_OBJECT(HelpListener, Responder)
public:
    static void Describe(QorPlatform::Foundation::ClassBuilder<HelpListener>& c)
    {
        c.Action("qorUiFrameworkActnShowHelp:",
                 [](HelpListener& h, const std::shared_ptr<QorPlatform::Foundation::Object>& sender) {
                     if (auto view = std::dynamic_pointer_cast<View>(sender))
                         h.asked.push_back(view->Identifier());
                 });
    }
    std::vector<std::string> asked;
};

class QBSelectFillPattern : public QuiltBlockTest::Fixture {
protected:
    QBSelectFillPattern()
    {
        document = Make<Window>(MakeRect(60, 60, 900, 700));
        documentController = Make<WindowController>();
        documentController->SetWindow(document);
        // Hooked in before the sheet begins. A help request has to climb from the property sheet
        // past the assistant to the document's controller to get here.
        documentController->SetNextResponder(listener);
        document->MakeKeyAndOrderFront();
        assistant = Make<FillPageAssistant>();
        document->BeginSheet(assistant->GetWindow(), [this](long code) { codes.push_back(code); });
        harness.RunUntilIdle();
    }
    const Page& page() const { return *assistant->page; }
    // Lists the flags in the order of the Family values, so that family f is found at index f - 1.
    // A reordering here or in the enum breaks the comparison.
    std::vector<bool> Flags() const
    {
        return {page().isStippleSelected(), page().isParallelSelected(), page().isCrosshatchSelected(),
                page().isMotifSelected(),   page().isEchoSelected(),     page().isContourSelected(),
                page().isShapeSelected()};
    }
    // Clicks the options button as a user would and returns the property sheet's controller, or
    // null when none opened; callers check it before use.
    std::shared_ptr<QorCanObjectEditController> OpenOptions()
    {
        harness.Click(std::dynamic_pointer_cast<Button>(harness.ViewWithIdentifier(*assistant->GetWindow(), "fillOptionsBtn")));
        harness.RunUntilIdle();
        return page().fillOptionsController();
    }

    std::shared_ptr<HelpListener> listener = Make<HelpListener>();
    std::shared_ptr<Window> document;
    std::shared_ptr<WindowController> documentController;
    std::shared_ptr<FillPageAssistant> assistant;
    std::vector<long> codes;
};

TEST_F(QBSelectFillPattern, EachFillTypeSetsExactlyOneFamilyFlag)
{
    const struct {
        int fillType;
        Page::Family family;
    } cases[] = {{1, Page::kStipple},     {2, Page::kParallel},    {3, Page::kParallel},   {4, Page::kParallel},
                 {5, Page::kParallel},    {6, Page::kCrosshatch},  {7, Page::kCrosshatch}, {8, Page::kCrosshatch},
                 {9, Page::kMotif},       {10, Page::kEcho},       {11, Page::kContour},   {12, Page::kShape},
                 {13, Page::kShape},      {14, Page::kCrosshatch}};
    auto& model = *assistant->model;
    for (const auto& c : cases) {
        model.setFillType(c.fillType);
        assistant->page->onFillTypeChanged(nullptr);
        std::vector<bool> expected(7, false);
        // Comparing the whole vector proves that the other six flags are off. Type 7 is a
        // crosshatch fill, so just index 2, isCrosshatchSelected, may be true.
        expected[std::size_t(c.family - 1)] = true;
        EXPECT_EQ(Flags(), expected) << c.fillType;
        EXPECT_EQ(page().fillFamily(), int(c.family)) << c.fillType;
        EXPECT_EQ(Page::FamilyOfFillType(c.fillType), c.family);
    }
    // The values next to both ends of the range 1 to 14, and a negative one, must map to no family
    // instead of a wrong one.
    for (int outside : {0, 15, -1})
        EXPECT_EQ(Page::FamilyOfFillType(outside), Page::kNoFamily);
}

TEST_F(QBSelectFillPattern, FamilyAndVariantControlsWriteTheFillType)
{
    auto& model = *assistant->model;
    auto sheet = assistant->GetWindow();
    auto families = std::dynamic_pointer_cast<Matrix>(harness.ViewWithIdentifier(*sheet, "ctrlFamilies"));
    auto crosshatch = std::dynamic_pointer_cast<PopUpButton>(harness.ViewWithIdentifier(*sheet, "ctrlCrosshatchTypes"));
    ASSERT_TRUE(families && crosshatch);
    EXPECT_EQ(families->SelectedTag(), Page::kParallel);
    EXPECT_FALSE(crosshatch->IsEnabled());
    // Rows count from 0 and families from 1, hence the - 1. The click goes to the middle of the
    // cell.
    const auto row = families->CellFrameAtRowColumn(Page::kCrosshatch - 1, 0);
    harness.ClickAt(families, {row.origin.x + row.size.width / 2, row.origin.y + row.size.height / 2});
    // A newly chosen family starts with its first variant; of the crosshatch types 6, 7, 8 and 14
    // that is 6.
    EXPECT_EQ(model.fillType(), 6);
    EXPECT_TRUE(page().isCrosshatchSelected());
    EXPECT_TRUE(crosshatch->IsEnabled());
    // The answer is queued before the click, because the click opens the menu that will take it.
    harness.AnswerContextMenu("Curved");
    harness.Click(crosshatch);
    harness.RunUntilIdle();
    EXPECT_EQ(model.fillType(), 14);
    EXPECT_TRUE(page().isCrosshatchSelected());
    // choosing the family already chosen keeps its variant
    harness.ClickAt(families, {row.origin.x + row.size.width / 2, row.origin.y + row.size.height / 2});
    EXPECT_EQ(model.fillType(), 14);
    EXPECT_TRUE(assistant->page->ctrlPreview.lock()->photoInput());
}

TEST_F(QBSelectFillPattern, EditedPropertiesOfEachTypeComeBackAndCancelKeepsThem)
{
    auto& model = *assistant->model;
    std::map<int, QBModel::FillProperties> edited;
    // the crosshatch types get a spacing typed into the sheet; the echo fill is taken as shown
    const struct {
        int type;
        float spacing;
    } cases[] = {{2, 4}, {7, 6}, {10, 0}};
    for (const auto& c : cases) {
        model.setFillType(c.type);
        assistant->page->onFillTypeChanged(nullptr);
        // The properties are held by shared pointer, so the comparisons below ask whether it is
        // the same object, not whether the values match.
        const auto before = model.fillProperties();
        const auto previewBefore = model.quiltBlockPreview();
        auto editor = OpenOptions();
        ASSERT_TRUE(editor) << c.type;
        EXPECT_TRUE(editor->CovFlags().Contains(ECanObjViewsFlags::EchoAreaOptionsDisabled));
        EXPECT_TRUE(editor->CovFlags().Contains(ECanObjViewsFlags::CutworkDisabled));
        EXPECT_EQ(editor->Realsize(), model.realSize());
        if (c.spacing > 0) {
            // Type 2 is a parallel fill but is edited in the crosshatch view as well, so the cast
            // has to succeed for both types 2 and 7.
            auto view = std::dynamic_pointer_cast<CrosshatchFillVC>(editor->CanObjViewController());
            ASSERT_TRUE(view) << c.type;
            view->setSpacing(c.spacing);
        }
        editor->SheetClickOK(nullptr);
        harness.RunUntilIdle();
        EXPECT_FALSE(page().fillOptionsController());
        edited[c.type] = model.fillProperties();
        EXPECT_NE(edited[c.type], before) << c.type; // the sheet's copy, cloned
        if (c.spacing > 0) {
            auto fill = std::dynamic_pointer_cast<ShapeListObjects::SCrosshatchFill>(edited[c.type]);
            ASSERT_TRUE(fill);
            // The gap is stored in tenths of the spacing's unit: a spacing of 4 becomes 40, and 6
            // becomes 60.
            EXPECT_EQ(fill->gap, uint32_t(c.spacing * 10)) << c.type;
            // the preview follows at once
            EXPECT_NE(model.quiltBlockPreview(), previewBefore);
            EXPECT_EQ(assistant->page->ctrlPreview.lock()->photoInput(), model.quiltBlockPreview());
        }
    }
    for (const auto& c : cases) {
        // Run after all three edits, so that a copy stored for type 7 or 10 would be noticed if it
        // had replaced the one for type 2.
        model.setFillType(c.type);
        EXPECT_EQ(model.fillProperties(), edited[c.type]) << c.type;
    }

    // Cancel: the same properties and the same preview picture
    model.setFillType(2);
    assistant->page->onFillTypeChanged(nullptr);
    const auto preview = model.quiltBlockPreview();
    ASSERT_TRUE(preview);
    auto editor = OpenOptions();
    ASSERT_TRUE(editor);
    EXPECT_EQ(assistant->GetWindow()->AttachedSheet(), editor->GetWindow());
    editor->SheetClickCancel(nullptr);
    harness.RunUntilIdle();
    EXPECT_EQ(model.fillProperties(), edited[2]);
    EXPECT_EQ(model.quiltBlockPreview(), preview);
    EXPECT_EQ(assistant->page->ctrlPreview.lock()->photoInput(), preview);
}

TEST_F(QBSelectFillPattern, PropertySheetHelpGoesUpTheResponderChain)
{
    auto editor = OpenOptions();
    ASSERT_TRUE(editor);
    editor->SheetClickHelp(nullptr);
    // An assertion, not an expectation: the next lines index the first entry and would read past
    // an empty list.
    ASSERT_EQ(listener->asked.size(), 1u);
    EXPECT_FALSE(listener->asked[0].empty());
    EXPECT_EQ(listener->asked[0], QorCanObjectEditController::HelpIdentifierForType(ShapeListObjects::ObjectType(
                                      *assistant->model->fillProperties(), ShapeListObjects::EObjectType::SubType)));
    editor->SheetClickCancel(nullptr);
}

TEST_F(QBSelectFillPattern, DoneEndsWithOneOnlyWhileTheBlockGenerates)
{
    EXPECT_EQ(assistant->button3()->Title(), "Done");
    EXPECT_EQ(page().title(), "Select Fill Pattern");
    // no fill settings exist for fill type 0: the generator refuses the block
    assistant->model->setFillType(0);
    assistant->page->onFillTypeChanged(nullptr);
    harness.Click(assistant->button3());
    // The sheet's end handler runs before Click returns, as the check for code 1 at the end relies
    // on too, so an empty list here means a refusal.
    EXPECT_TRUE(codes.empty());
    EXPECT_FALSE(assistant->button3()->IsEnabled());
    assistant->model->setFillType(3);
    // A refused Done leaves the button disabled until the page hears of a new fill type; type 3
    // generates, so the same button then ends the sheet.
    assistant->page->onFillTypeChanged(nullptr);
    EXPECT_TRUE(assistant->button3()->IsEnabled());
    harness.Click(assistant->button3());
    EXPECT_EQ(codes, std::vector<long>{1});
}

} // namespace

// The quick-create method page inside an assistant sheet: the three methods' texts and
// pictures, the choice controls writing the model's type, and where Continue leads in
// the two modes (the picture pages in order, or the method's own first page).
#include "SkeinhubUI1/PictureAssistants/QuickCreate/QCASelectMethodPage.h"

#include "SkeinhubUI1/Assistants/Window/QorAssistantWindow.h"
#include "SkeinhubUI1/Assistants/tests/AssistantTestPages.h"
#include "SkeinhubUI1/Core/SkeinhubUI1Locator.h"
#include "SkeinhubUI1/PictureAssistants/QuickCreate/QCAModel.h"

#include "Localization/ProgramStrings.h"
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Headless/GTest/HeadlessTest.h"
#include "Platform/AppKit/Indicators.h"
#include "Platform/AppKit/Matrix.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/AppKit/Window.h"

#include <gtest/gtest.h>

namespace {

using namespace QorPlatform::AppKit;
using AssistantTests::RecordingPage;
using QorPlatform::Foundation::Make;
using QorPlatform::Foundation::MakeRect;
using QorSoftware::Localization::ProgramLocalizedString;

// The method page first, then stand-ins in the quick-create order: the picture pages and
// each method's first own page.
class MethodAssistant : public QorAssistantWindow {
    QOR_OBJECT(MethodAssistant, QorAssistantWindow)
public:
    // With withOwnPages false the three method pages are left out, so a jump by key from the
    // method page finds no target. The log is ready before the pages take it, because member
    // initialisers run before the constructor body.
    MethodAssistant(std::shared_ptr<QCAModel> m, bool withOwnPages) : QorAssistantWindow("ZadurUvoduzAssistant", false)
    {
        page = Make<QCASelectMethodPage>(std::move(m));
        // Added first, the method page is the one in front when the sheet opens, and the pointer
        // kept here lets tests read it directly.
        addPage(page);
        addPage(Make<RecordingPage>(log, "QorPageChoosePicture", QorPlatform::Foundation::Size{560, 400}));
        // QorPageChoosePicture stands directly after the method page, so an ordinary step lands
        // there, and arriving at one of these three shows a jump.
        if (withOwnPages)
            for (const char* key : {"QCAChooseThreadColorsPage", "QCAOutlinePage", "QCAMonochromeTresholdPage"})
                addPage(Make<RecordingPage>(log, key, QorPlatform::Foundation::Size{560, 400}));
    }
    std::shared_ptr<AssistantTests::Log> log = std::make_shared<AssistantTests::Log>();
    std::shared_ptr<QCASelectMethodPage> page;
};

// Show puts a MethodAssistant on the document window as a sheet, and Find and ClickType reach its
// controls by identifier. Tests keep the model pointer they pass in, so they can check what a
// click wrote or change the type without the page's controls.
class QCASelectMethodPageTest : public Headless::HeadlessTest {
protected:
    QCASelectMethodPageTest()
    {
        document = Make<Window>(MakeRect(60, 60, 900, 700));
        document->MakeKeyAndOrderFront();
    }
    std::shared_ptr<MethodAssistant> Show(std::shared_ptr<QCAModel> m, bool withOwnPages = true)
    {
        auto assistant = Make<MethodAssistant>(std::move(m), withOwnPages);
        document->BeginSheet(assistant->GetWindow(), [](long) {});
        return assistant;
    }
    std::shared_ptr<View> Find(MethodAssistant& a, const char* identifier)
    {
        return harness.ViewWithIdentifier(*a.GetWindow(), identifier);
    }
    void ClickType(MethodAssistant& a, uint64_t type)
    {
        auto matrix = std::dynamic_pointer_cast<Matrix>(Find(a, "ctrlType"));
        ASSERT_NE(matrix, nullptr);
        // Types count from 1 and rows from 0, so type 3 is row 2. A type of 0 would wrap round to
        // a huge row.
        const auto f = matrix->CellFrameAtRowColumn(size_t(type - 1), 0);
        harness.ClickAt(matrix, {f.origin.x + 8, f.origin.y + f.size.height / 2});
    }
    std::shared_ptr<Window> document;
};

struct MethodCase {
    uint64_t type;
    const char* description;
    const char* picture;
};
// Row n - 1 describes type n and the tests index the table that way, so the order must follow the
// type numbers: kMethods[2] is the border method, type 3. The descriptions are passed to
// ProgramLocalizedString as keys, so a change of wording on the page has to be repeated here.
const MethodCase kMethods[] = {
    {1,
     "Create a standard embroidery from a picture, using satin and fill areas for color areas in the picture. "
     "Outlines will be created using running stitch or satin.",
     "ZadurUvoduzEmbroidery"},
    {2,
     "Create an embroidery by tracing outlines in the picture. Select from light or heavy running stitch, or "
     "constant width satin.",
     "ZadurUvoduzTrace"},
    {3, "Create running stitch, motif, satin line or appliqué around enclosed areas in the picture.",
     "ZadurUvoduzBorder"},
};

TEST_F(QCASelectMethodPageTest, NamesItselfAsTheQuickCreateAssistantsMethodPage)
{
    QCASelectMethodPage page(QCAModel::Create());
    EXPECT_EQ(page.key(), "QCASelectMethodPage");
    EXPECT_EQ(page.nibName(), "QCASelectMethodPage");
    EXPECT_EQ(page.title(), ProgramLocalizedString("Choose Design Type"));
    EXPECT_EQ(page.helpID(), std::optional<std::string>("ZadurUvoduzAssistant_SelectMethod"));
}

TEST_F(QCASelectMethodPageTest, ClickingEachMethodSetsTheTypeAndShowsItsDescriptionAndPicture)
{
    auto model = QCAModel::Create();
    auto assistant = Show(model);
    auto text = std::dynamic_pointer_cast<TextField>(Find(*assistant, "ctrlTypeDescription"));
    ASSERT_NE(text, nullptr);
    // Clicked in an order that leaves each choice from another one.
    for (uint64_t type : {3, 1, 2}) {
        const auto& c = kMethods[type - 1];
        SCOPED_TRACE(c.picture);
        ClickType(*assistant, type);
        EXPECT_EQ(model->type(), type);
        // The description is checked on the page and again in the text field, which catches a page
        // whose value changes without the field following.
        EXPECT_EQ(assistant->page->typeDescription(), ProgramLocalizedString(c.description));
        EXPECT_EQ(text->StringValue(), ProgramLocalizedString(c.description));
        EXPECT_STREQ(QCASelectMethodPage::PictureNameForType(type), c.picture);
        // The picture is the library's resource of that name, or none where it is not shipped.
        const auto shipped = SkeinhubUI1Locator::ImageForResource(c.picture, "png");
        // Both sides are reduced to present or absent, so the test holds with and without the
        // resource file.
        EXPECT_EQ(assistant->page->typeImage() != nullptr, shipped != nullptr);
        auto view = std::dynamic_pointer_cast<ImageView>(Find(*assistant, "ctrlTypeImage"));
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->Image(), assistant->page->typeImage());
    }
}

TEST_F(QCASelectMethodPageTest, ActivatingThePageDescribesTheModelsCurrentType)
{
    auto model = QCAModel::Create();
    model->setType(QCAModel::kBorder);
    auto assistant = Show(model);
    EXPECT_EQ(assistant->page->typeDescription(), ProgramLocalizedString(kMethods[2].description));
    auto matrix = std::dynamic_pointer_cast<Matrix>(Find(*assistant, "ctrlType"));
    EXPECT_EQ(matrix->SelectedTag(), 3);
    // Changed behind the page's back, then shown again by going forward and back.
    harness.Click(assistant->button3());
    model->setType(QCAModel::kTrace);
    harness.Click(assistant->button2());
    ASSERT_EQ(assistant->currentPage(), assistant->page);
    EXPECT_EQ(assistant->page->typeDescription(), ProgramLocalizedString(kMethods[1].description));
    // The matrix was found before the page was left, so the same control must show trace without
    // being looked up again.
    EXPECT_EQ(matrix->SelectedTag(), 2);
}

TEST_F(QCASelectMethodPageTest, AnUnknownTypeChangesNothing)
{
    auto model = QCAModel::Create();
    auto assistant = Show(model);
    // The sheet opened with type 1, and its text must stay when the type becomes 7. The handler is
    // called by hand, as none of the three methods has that number.
    model->setType(7);
    assistant->page->onTypeChanged(nullptr);
    EXPECT_EQ(assistant->page->typeDescription(), ProgramLocalizedString(kMethods[0].description));
    // 0 and 4 lie just outside the range of 1 to 3, one on each side, and the lookups answer them
    // with an empty string, not null.
    EXPECT_STREQ(QCASelectMethodPage::DescriptionForType(0), "");
    EXPECT_STREQ(QCASelectMethodPage::PictureNameForType(4), "");
}

// In the normal mode all three types take the same ordinary step to the picture page. In the
// given-picture mode the type picks the target, and each target lies beyond QorPageChoosePicture,
// so a plain step cannot reach it.
TEST_F(QCASelectMethodPageTest, ContinueLeadsToThePicturePagesOrTheMethodsOwnFirstPage)
{
    const struct {
        int32_t mode;
        uint64_t type;
        const char* reached;
    } cases[] = {
        {QCAModel::kModeNormal, 1, "QorPageChoosePicture"},
        {QCAModel::kModeNormal, 2, "QorPageChoosePicture"},
        {QCAModel::kModeNormal, 3, "QorPageChoosePicture"},
        {QCAModel::kModeGivenPicture, 1, "QCAChooseThreadColorsPage"},
        {QCAModel::kModeGivenPicture, 2, "QCAOutlinePage"},
        // The border method has no outline page: straight to the black-and-white picture.
        {QCAModel::kModeGivenPicture, 3, "QCAMonochromeTresholdPage"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.mode) + "/" + std::to_string(c.type));
        auto model = QCAModel::Create(c.mode);
        model->setType(c.type);
        auto assistant = Show(model);
        harness.Click(assistant->button3());
        ASSERT_NE(assistant->currentPage(), nullptr);
        EXPECT_EQ(assistant->currentPage()->key(), c.reached);
        document->EndSheet(assistant->GetWindow(), 0);
    }
}

TEST_F(QCASelectMethodPageTest, InTheGivenPictureModeAMissingPageLetsTheWindowMoveOn)
{
    auto model = QCAModel::Create(QCAModel::kModeGivenPicture);
    model->setType(QCAModel::kTrace);
    auto assistant = Show(model, false);
    // True tells the window to take its ordinary step. The call itself moves nothing, so the click
    // after it starts from the method page and lands on the one page that follows.
    EXPECT_TRUE(assistant->page->nextPagePressed());
    harness.Click(assistant->button3());
    EXPECT_EQ(assistant->currentPage()->key(), "QorPageChoosePicture");
}

} // namespace

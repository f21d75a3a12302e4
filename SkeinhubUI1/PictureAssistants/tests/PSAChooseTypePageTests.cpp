// The photo-stitch type page inside an assistant sheet: its names, the five types' texts
// and pictures, the type control writing the model's type, and what activation shows.
#include "SkeinhubUI1/PictureAssistants/PhotoStitch/PSAChooseTypePage.h"

#include "SkeinhubUI1/PictureAssistants/PhotoStitch/PSAModel.h"
#include "SkeinhubUI1/PictureAssistants/tests/PictureAssistantWindowTestSupport.h"

#include "Platform/AppKit/Indicators.h"
#include "Platform/AppKit/Matrix.h"
#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/AppKit/TextView.h"
#include "SkeinhubUI1/Core/SkeinhubUI1Locator.h"

#include <gtest/gtest.h>

namespace {

using namespace QorPlatform::AppKit;
using QorPlatform::Foundation::Make;
using QorSoftware::Localization::ProgramLocalizedString;

// An assistant window whose only page of its own is the type page under test. The constructor puts
// it in as the first page, index 0, and keeps a pointer to it so the tests can compare the page's
// own state with what the sheet displays.
class TypeAssistant : public QorAssistantWindow {
    QOR_OBJECT(TypeAssistant, QorAssistantWindow)
public:
    explicit TypeAssistant(std::shared_ptr<PSAModel> m) : QorAssistantWindow("ZizidUzavev Assistant", true)
    {
        // The page shares the model with the fixture, so a type set by a test reaches the page and
        // a click on the page can be read back from the fixture's model.
        page = Make<PSAChooseTypePage>(std::move(m));
        addPage(page, true);
    }
    std::shared_ptr<PSAChooseTypePage> page;
};

// Builds the sheet around one model per test. GoogleTest constructs a new fixture for each test,
// so a type set in one does not carry over to the next.
class PSAChooseTypePageTest : public PictureAssistantTest::AssistantWindowTest {
protected:
    std::shared_ptr<TypeAssistant> Show()
    {
        auto assistant = Make<TypeAssistant>(model);
        // Gives the assistant a page under the key that the forward button is expected to lead to;
        // the activation test leaves the type page for it and comes back.
        StandIn(*assistant, "QorPageChoosePicture");
        ShowSheet(*assistant);
        return assistant;
    }
    std::shared_ptr<View> Find(TypeAssistant& a, const char* identifier)
    {
        return harness.ViewWithIdentifier(*a.GetWindow(), identifier);
    }
    // Goes through a real mouse click on the control instead of calling the page's handler, so the
    // wiring from control to model is covered too. Type must be at least 1, as the row is counted
    // from it.
    void ClickType(TypeAssistant& a, uint64_t type)
    {
        auto matrix = std::dynamic_pointer_cast<Matrix>(Find(a, "typeSelection"));
        ASSERT_NE(matrix, nullptr);
        // Types count from 1 and rows from 0: type 4 is clicked in row 3. The point lies 8 in from
        // the cell's left edge and halfway down its height.
        const auto f = matrix->CellFrameAtRowColumn(size_t(type - 1), 0);
        harness.ClickAt(matrix, {f.origin.x + 8, f.origin.y + f.size.height / 2});
    }
    std::shared_ptr<PSAModel> model = Make<PSAModel>(PSAModel::Size{100, 80});
};

// What the page should give for one type. The picture is a resource name without its extension,
// and the description is the text before localization.
struct TypeCase {
    uint64_t type;
    const char* picture;
    const char* description;
};
// Kept in type order without gaps, because the tests look up a type at index type - 1: type 5 is
// kTypes[4].
const TypeCase kTypes[] = {
    {1, "PortraitStitch-Color",
     "Create a ZizidUzavev embroidery from a full color photo; generating a randomized pattern of stitches, using "
     "multiple threads for a full color result."},
    {2, "PortraitStitch-Sepia",
     "Create a ZizidUzavev embroidery from a sepia, color or black and white picture, to give a heritage look. Sepia "
     "ZizidUzavev generates a randomized pattern of stitches, using sepia colored threads."},
    {3, "PortraitStitch-Mono",
     "Create a ZizidUzavev embroidery from a black and white photo; generating a randomized pattern of stitches, using "
     "threads in grayscale color ways."},
    {4, "PortraitStitch-Tile",
     "Create a ZizidUzavev embroidery from a color photo, generating small blocks of stitches in varying shapes, using "
     "multiple threads for a full color result."},
    {5, "PortraitStitch-Linear",
     "Create a ZizidUzavev embroidery from a color or grayscale photo. Automatically generates a linear pattern of "
     "stitches at any angle, using one thread for a single color result."},
};

TEST_F(PSAChooseTypePageTest, NamesItselfAsThePhotoStitchTypePage)
{
    // These names need no window, so the page is built alone, outside an assistant.
    PSAChooseTypePage page(model);
    EXPECT_EQ(page.key(), "PSAChooseTypePage");
    EXPECT_EQ(page.nibName(), "PSAChooseTypePage");
    EXPECT_EQ(page.title(), ProgramLocalizedString("Choose Embroidery Type"));
    EXPECT_EQ(page.helpID(), std::optional<std::string>("ZizidUzavevAssistant_ChooseType"));
}

TEST_F(PSAChooseTypePageTest, ClickingEachTypeSetsItAndShowsItsDescriptionAndPicture)
{
    auto assistant = Show();
    auto text = std::dynamic_pointer_cast<TextView>(Find(*assistant, "typeDescription"));
    auto view = std::dynamic_pointer_cast<ImageView>(Find(*assistant, "typeImage"));
    ASSERT_NE(text, nullptr);
    ASSERT_NE(view, nullptr);
    // In an order that reaches each type from another one.
    for (uint64_t type : {4, 2, 5, 1, 3}) {
        const auto& c = kTypes[type - 1];
        SCOPED_TRACE(c.picture);
        ClickType(*assistant, type);
        EXPECT_EQ(model->type(), type);
        EXPECT_EQ(assistant->page->typeDescription(), ProgramLocalizedString(c.description));
        EXPECT_EQ(text->String(), ProgramLocalizedString(c.description));
        // Both sides are C strings, so the characters are compared, not the addresses.
        EXPECT_STREQ(PSAChooseTypePage::DescriptionForType(type), c.description);
        EXPECT_STREQ(PSAChooseTypePage::PictureNameForType(type), c.picture);
        // The library's picture of that name, or none where it is not shipped; the text shows either way.
        const auto shipped = SkeinhubUI1Locator::ImageForResource(c.picture, "png");
        // Only presence is compared here, so a picture that is not shipped must give a null image;
        // the next check ties the view to that same image.
        EXPECT_EQ(assistant->page->typeImage() != nullptr, shipped != nullptr);
        EXPECT_EQ(view->Image(), assistant->page->typeImage());
    }
    EndSheet(*assistant);
}

TEST_F(PSAChooseTypePageTest, ActivationDescribesTheModelsTypeAndTheTitleNamesAssistantAndPage)
{
    // Set before the sheet is shown, so the page has to pick the type up from the model without a
    // click.
    model->setType(PSAModel::kLinear);
    auto assistant = Show();
    assistant->setTitleFormat("%1$@: %2$@");
    // Showing the sheet came before the format was set, so the page is activated again to have the
    // title made with it: assistant name first, page title second.
    assistant->activatePage(0);
    EXPECT_EQ(assistant->stepTitleSmall()->StringValue(), "ZizidUzavev Assistant: " + ProgramLocalizedString("Choose Embroidery Type"));
    EXPECT_EQ(assistant->page->typeDescription(), ProgramLocalizedString(kTypes[4].description));
    auto matrix = assistant->page->typeSelection();
    ASSERT_NE(matrix, nullptr);
    EXPECT_EQ(matrix->SelectedTag(), 5);
    // Changed while another page is shown, then shown again going back.
    harness.Click(assistant->button3());
    // Stops here if the type page was not left, since going back would then prove nothing about
    // activation.
    ASSERT_EQ(CurrentKey(*assistant), "QorPageChoosePicture");
    model->setType(PSAModel::kSepia);
    harness.Click(assistant->button2());
    ASSERT_EQ(assistant->currentPage(), assistant->page);
    EXPECT_EQ(assistant->page->typeDescription(), ProgramLocalizedString(kTypes[1].description));
    // The same matrix object fetched before leaving must now have tag 2 selected, though only the
    // model was changed.
    EXPECT_EQ(matrix->SelectedTag(), 2);
    EndSheet(*assistant);
}

TEST_F(PSAChooseTypePageTest, ATypeOutsideOneToFiveChangesNothing)
{
    auto assistant = Show();
    // Sets a known starting state, type 4, for the invalid values to leave untouched. The handler
    // is called directly with no sender, so the type it shows has to come from the model.
    model->setType(PSAModel::kColourTile);
    assistant->page->onTypeChanged(nullptr);
    const auto picture = assistant->page->typeImage();
    // The values on either side of the valid range, 0 and 6, and one far beyond it.
    for (uint64_t type : {0, 6, 1000}) {
        model->setType(type);
        assistant->page->onTypeChanged(nullptr);
        EXPECT_EQ(assistant->page->typeDescription(), ProgramLocalizedString(kTypes[3].description)) << type;
        EXPECT_EQ(assistant->page->typeImage(), picture) << type;
        EXPECT_STREQ(PSAChooseTypePage::DescriptionForType(type), "");
        EXPECT_STREQ(PSAChooseTypePage::PictureNameForType(type), "");
    }
    EndSheet(*assistant);
}

} // namespace

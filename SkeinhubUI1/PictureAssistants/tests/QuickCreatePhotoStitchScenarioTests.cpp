// The quick-create and photo-stitch assistants driven as a user does, as sheets over a
// document window: a pasted picture to a border read back from its VOD bytes, a
// handed-over picture that skips the picture pages, and a photo to a photo-stitch design.
#include "SkeinhubUI1/PictureAssistants/PhotoStitch/PSAChooseThreadColorsPage.h"
#include "SkeinhubUI1/PictureAssistants/PhotoStitch/PSAModel.h"
#include "SkeinhubUI1/PictureAssistants/PhotoStitch/ZizidUzavevAssistant.h"
#include "SkeinhubUI1/PictureAssistants/QuickCreate/QCABorderOptionsPage.h"
#include "SkeinhubUI1/PictureAssistants/QuickCreate/QCAModel.h"
#include "SkeinhubUI1/PictureAssistants/QuickCreate/ZadurUvoduzAssistant.h"
#include "SkeinhubUI1/PictureAssistants/RotateCrop/QorPageRotateCropPicture.h"
#include "SkeinhubUI1/PictureAssistants/tests/PictureAssistantWindowTestSupport.h"

#include "CanFileManager/DesignObjectsArea.h"
#include "CanFileManager/DesignObjectsSatinType.h"
#include "CanFileManager/ShapeListIO.h"
#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/Matrix.h"
#include "Platform/AppKit/TextField.h"
#include "SkeinhubUI1/Assistants/Picture/QorPictureModel.h"
#include "SkeinhubUI1/ObjectViews/LineViews/SatinViews.h"
#include "SkeinhubUI1/Assistants/tests/PageTestScreen.h"
#include "SkeinhubUI1/Pickers/ToolView/QorToolView.h"
#include "StitchList/SimpleDesign.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

using namespace QorPlatform::AppKit;
using QorPlatform::Foundation::Make;
using QorPlatform::Foundation::Point;
using QorPlatform::Graphics::BitmapFileType;

// Shared steps for driving an assistant sheet. Continue and Back drain the harness after the
// click, so a page key read on the next line belongs to the page arrived at. ChooseMethod only
// clicks, and what it did is read from the model.
class ScenarioTest : public PictureAssistantTest::AssistantWindowTest {
protected:
    // The same button carries the title Done on the last page. The tests click it directly there,
    // because the sheet ends instead of turning to another page.
    void Continue(QorAssistantWindow& assistant)
    {
        harness.Click(assistant.button3());
        harness.RunUntilIdle();
    }
    void Back(QorAssistantWindow& assistant)
    {
        harness.Click(assistant.button2());
        harness.RunUntilIdle();
    }
    // A click on the method's (or type's) row of the first page.
    void ChooseMethod(QorAssistantWindow& assistant, uint64_t type, const char* control = "ctrlType")
    {
        // Rows count from 0 and types from 1, so type 1 is row 0. A type of 0 would wrap round to
        // a huge row.
        auto matrix = std::dynamic_pointer_cast<Matrix>(harness.ViewWithIdentifier(*assistant.GetWindow(), control));
        // A failed ASSERT leaves only this helper, not the test that called it. A caller that must
        // not go on with the wrong type has to check the model's type itself.
        ASSERT_NE(matrix, nullptr);
        const auto f = matrix->CellFrameAtRowColumn(size_t(type - 1), 0);
        // The point is in the matrix's own coordinates, near the left end of the row and halfway
        // down it. A row at y 40 with height 20 is clicked at y 50.
        harness.ClickAt(matrix, {f.origin.x + 8, f.origin.y + f.size.height / 2});
    }
    // Buttons are looked up by the name of their action, colon included. The result is null if the
    // view is not a Button.
    std::shared_ptr<Button> ButtonIn(Window& window, const char* identifier)
    {
        return std::dynamic_pointer_cast<Button>(harness.ViewWithIdentifier(window, identifier));
    }
};

TEST_F(ScenarioTest, APastedPictureBecomesABorderOfSatinLinesInTheVodBytes)
{
    // The menu has to be there before Edit/Paste can be chosen further down.
    InstallEditMenu();
    auto assistant = Make<ZadurUvoduzAssistant>(QorPlatform::Foundation::Size{100, 100});
    auto model = assistant->model();
    ShowSheet(*assistant);
    ChooseMethod(*assistant, QCAModel::kBorder);
    ASSERT_EQ(model->type(), QCAModel::kBorder);
    // No appliqué fabric under the border.
    model->setBorderHasApplique(false);
    Continue(*assistant);
    ASSERT_EQ(CurrentKey(*assistant), "QorPageChoosePicture");

    // The picture goes in as encoded PNG bytes under its MIME type, so the paste has to decode it
    // as it would data from another program.
    harness.PutOnForeignClipboard(std::make_shared<Headless::MimeData>(
        Headless::MimeData{{"image/png", PictureAssistantTest::TwoColourPicture(200, 200, BitmapFileType::Png)}}));
    ASSERT_TRUE(harness.ChooseMenuItem("Edit/Paste"));
    ASSERT_NE(model->pictureModel()->originalImage(), nullptr);
    EXPECT_EQ(model->pictureModel()->originalImage()->Size().width, 200);
    Continue(*assistant);
    ASSERT_EQ(CurrentKey(*assistant), "QorPageRotateCropPicture");
    harness.Advance(1);
    harness.RunUntilIdle();

    // The crop rectangle dragged 6 to the left and 4 up, as the tool view hands it on.
    auto crop = std::dynamic_pointer_cast<QorPageRotateCropPicture>(assistant->currentPage());
    ASSERT_NE(crop, nullptr);
    auto tool = crop->cropPageToolLogic();
    auto view = crop->toolView();
    ASSERT_TRUE(tool && view);
    const auto before = tool->cropRect();
    const auto size = crop->imageSize();
    // Turns a point measured from the picture's corner into one measured from its centre, which is
    // what the tool is handed. With a size of 200 by 200, (100, 100) becomes (0, 0) and (94, 96)
    // becomes (-6, -4). The second point of the pair stays at zero.
    const auto at = [&size](Point p) { return QorToolViewPointPair{Point{p.x - size.width / 2, p.y - size.height / 2}, Point{}}; };
    const Point middle{before.origin.x + before.size.width / 2, before.origin.y + before.size.height / 2};
    tool->mouseDownFromView(*view, at(middle));
    tool->mouseDraggedFromView(*view, at({middle.x - 3, middle.y - 2}));
    // Both drag positions are measured from the starting point, not from each other, so the whole
    // move is 6 and 4, not 9 and 6. The release repeats the last position and adds no movement.
    tool->mouseDraggedFromView(*view, at({middle.x - 6, middle.y - 4}));
    tool->mouseUpFromView(*view, at({middle.x - 6, middle.y - 4}));
    harness.Advance(1);
    harness.RunUntilIdle();
    EXPECT_NE(tool->cropRect(), before);
    // Taken from the model, not the tool, and kept to show after the later pages that none of them
    // has reset the user's crop.
    const auto usersCrop = model->pictureModel()->cropRect();
    Continue(*assistant);
    ASSERT_EQ(CurrentKey(*assistant), "QCADesignSizePage");

    Enter(std::dynamic_pointer_cast<TextField>(harness.ViewWithIdentifier(*assistant->GetWindow(), "ctrlWidthTF")), "80");
    EXPECT_DOUBLE_EQ(model->outputDesignWidth(), 80);
    Continue(*assistant);
    ASSERT_EQ(CurrentKey(*assistant), "QCAMonochromeTresholdPage");
    harness.Advance(1);
    harness.RunUntilIdle();
    Continue(*assistant);
    ASSERT_EQ(CurrentKey(*assistant), "QCABorderOptionsPage");
    auto border = std::dynamic_pointer_cast<QCABorderOptionsPage>(assistant->currentPage());
    ASSERT_NE(border, nullptr);

    // The satin method, and a width of 3.0 mm in the object edit sheet.
    model->SetValueForKey(QorPlatform::Foundation::Value(int64_t(1)), "borderMethod");
    harness.Click(ButtonIn(*assistant->GetWindow(), "onOptionsPressed:"));
    auto editor = border->objectEditor();
    ASSERT_NE(editor, nullptr);
    auto satin = std::dynamic_pointer_cast<SatinLineVC>(editor->CanObjViewController());
    ASSERT_NE(satin, nullptr);
    satin->setWidth(3.0f);
    editor->SheetClickOK(nullptr);
    harness.RunUntilIdle();
    // The edit sheet hangs on the assistant's own window and must be gone before Done is clicked
    // there.
    EXPECT_EQ(assistant->GetWindow()->AttachedSheet(), nullptr);
    EXPECT_EQ(assistant->button3()->Title(), "Done");
    EXPECT_EQ(model->pictureModel()->cropRect(), usersCrop);

    harness.Click(assistant->button3());
    harness.RunUntilIdle();
    ASSERT_EQ(ended, QorAssistantWindow::kCodeFinished);

    // What the digitizer inserts after Done.
    const auto bytes = assistant->getShapesAsVODWithSizeAndPositionCorrection(false);
    ASSERT_TRUE(bytes.has_value());
    auto list = ShapeListObjects::Load(*bytes);
    ASSERT_NE(list, nullptr);
    ASSERT_GT(list->size(), 0u);
    // The bounds start inside out, so the first point visited replaces all four. AlterPoints hands
    // out points that could be changed, but here they are only read.
    int32_t left = INT32_MAX, top = INT32_MAX, right = INT32_MIN, bottom = INT32_MIN;
    list->AlterPoints(
        [&](ShapeListObjects::PointI& p) {
            left = std::min(left, p.x), right = std::max(right, p.x);
            top = std::min(top, p.y), bottom = std::max(bottom, p.y);
        },
        true);
    // Shape coordinates are tenths of a millimetre, so the 80 entered as the width allows 800.
    // These are upper limits only, and a smaller border passes too.
    EXPECT_LE(right - left, 800);
    EXPECT_LE(bottom - top, 800);
    // Each border an area along the outline whose line is the satin of the edit sheet.
    size_t satins = 0;
    for (const auto& entry : list->entries()) {
        const ShapeListObjects::SSatinLine* line = nullptr;
        // An area whose line is not satin leaves the pointer null and is passed over, as is any
        // entry that is neither an area nor a satin line.
        if (auto area = std::dynamic_pointer_cast<ShapeListObjects::SArea>(entry->object))
            line = dynamic_cast<const ShapeListObjects::SSatinLine*>(area->LinePart());
        else if (auto own = std::dynamic_pointer_cast<ShapeListObjects::SSatinLine>(entry->object))
            line = own.get();
        if (line) {
            ++satins;
            // 3.0 mm from the edit sheet, stored in tenths.
            EXPECT_EQ(line->width, 30u);
        }
    }
    // Without this count the loop would pass on a list with no satin line in it.
    EXPECT_GT(satins, 0u);
}

TEST_F(ScenarioTest, AHandedOverPictureSkipsThePicturePagesAndTheBorderGoesBackToTheMethod)
{
    const auto png = PictureAssistantTest::TwoColourPicture(200, 160, BitmapFileType::Png);
    auto picture = QorPlatform::Graphics::Image::WithData(reinterpret_cast<const uint8_t*>(png.data()), png.size());
    auto assistant = Make<ZadurUvoduzAssistant>(picture, QorPlatform::Foundation::Size{120, 90});
    auto model = assistant->model();
    model->setBorderHasApplique(false);
    ShowSheet(*assistant);
    ChooseMethod(*assistant, QCAModel::kBorder);
    // The key is noted on arrival at each page and the path compared once as a whole, so an extra,
    // missing or reordered page fails.
    std::vector<std::string> visited{CurrentKey(*assistant)};
    Continue(*assistant);
    visited.push_back(CurrentKey(*assistant));
    harness.Advance(1);
    harness.RunUntilIdle();
    Continue(*assistant);
    visited.push_back(CurrentKey(*assistant));
    EXPECT_EQ(visited, (std::vector<std::string>{"QCASelectMethodPage", "QCAMonochromeTresholdPage", "QCABorderOptionsPage"}));
    EXPECT_EQ(assistant->button3()->Title(), "Done");
    // The picture and size pages must be absent from the assistant's list of pages, not merely
    // passed over on the way.
    for (const char* key : {"QorPageChoosePicture", "QorPageRotateCropPicture", "QCADesignSizePage"}) {
        const auto keys = Keys(*assistant);
        EXPECT_EQ(std::find(keys.begin(), keys.end(), key), keys.end()) << key;
    }
    // One step back from the border options lands on the first page, passing over the threshold
    // page that was visited in between.
    Back(*assistant);
    EXPECT_EQ(CurrentKey(*assistant), "QCASelectMethodPage");
    // The caller's picture is still the one worked on.
    EXPECT_EQ(model->pictureModel()->originalImage(), picture);
    // Done was never clicked in this test, so the sheet is still open and has to be ended here.
    EndSheet(*assistant);
}

// Four stripes of strong colours, left to right.
constexpr uint32_t kStripes[] = {0xF0D020u, 0x20A040u, 0xD02020u, 0x2040D0u};

// Tells the stripes from grey surroundings by the gap between the strongest and weakest channel.
// The green 0x20A040 has the smallest gap of the four, 160 - 32 = 128, while a pure grey has 0.
// Alpha is ignored.
bool OfStripes(uint32_t argb)
{
    const int r = int((argb >> 16) & 0xFF), g = int((argb >> 8) & 0xFF), b = int(argb & 0xFF);
    return std::max({r, g, b}) - std::min({r, g, b}) > 100;
}

TEST_F(ScenarioTest, APhotoBecomesAPhotoStitchDesignInTheListsColoursWithinItsSize)
{
    InstallEditMenu();
    auto assistant = Make<ZizidUzavevAssistant>(QorPlatform::Foundation::Size{100, 100});
    auto model = assistant->model();
    ShowSheet(*assistant);
    // Another type is chosen first, so the check on the model proves that a click sets the colour
    // type even if it was already the default.
    ChooseMethod(*assistant, PSAModel::kSepia, "typeSelection");
    ChooseMethod(*assistant, PSAModel::kColour, "typeSelection");
    ASSERT_EQ(model->type(), PSAModel::kColour);
    Continue(*assistant);
    ASSERT_EQ(CurrentKey(*assistant), "QorPageChoosePicture");
    constexpr int kW = 1200, kH = 800;
    // The stripe index is an integer division: x 299 gives 0, x 300 gives 1 and x 1199 gives 3, so
    // each stripe is 300 pixels wide and the index stays inside the table.
    harness.PutOnForeignClipboard(std::make_shared<Headless::MimeData>(Headless::MimeData{
        {"image/png", PictureAssistantTest::EncodedPicture(kW, kH, BitmapFileType::Png,
                                                           [](int x, int) { return kStripes[x * 4 / kW]; })}}));
    ASSERT_TRUE(harness.ChooseMenuItem("Edit/Paste"));
    // Each pass leaves one page and names the one it must arrive at, so the loop ends standing on
    // the size page.
    for (const char* key : {"QorPageRotateCropPicture", "QorPageRemoveBackground", "QorPagePictureOptions", "PSADesignSizePage"}) {
        Continue(*assistant);
        harness.Advance(1);
        harness.RunUntilIdle();
        ASSERT_EQ(CurrentKey(*assistant), key);
        // The whole photo, not the automatic crop by its background colour.
        if (auto crop = std::dynamic_pointer_cast<QorPageRotateCropPicture>(assistant->currentPage())) {
            // The height checked below depends on this, since it follows from the proportions of
            // the uncropped photo.
            crop->onCropSelectAllPressed(nullptr);
            harness.Advance(1);
            harness.RunUntilIdle();
        }
    }
    Enter(std::dynamic_pointer_cast<TextField>(harness.ViewWithIdentifier(*assistant->GetWindow(), "ctrlWidthTF")), "100");
    EXPECT_DOUBLE_EQ(model->outputDesignWidth(), 100);
    // 100 * 800 / 1200 is 66.67, which lies within the tolerance of 66.7.
    EXPECT_NEAR(model->outputDesignHeight(), 66.7, 0.05);
    Continue(*assistant);
    ASSERT_EQ(CurrentKey(*assistant), "PSAChooseThreadColorsPage");
    auto threads = std::dynamic_pointer_cast<PSAChooseThreadColorsPage>(assistant->currentPage());
    ASSERT_NE(threads, nullptr);
    ASSERT_FALSE(model->threadList().empty());
    const auto press = [&](const char* action) {
        harness.Click(ButtonIn(*assistant->GetWindow(), action));
        harness.RunUntilIdle();
    };

    // From an empty list: two colours picked in the photo, then one removed.
    threads->setSelectedThreadIndex(QorPlatform::Foundation::IndexSet(uint64_t(0)));
    press("onRemoveAllColorsPressed:");
    ASSERT_TRUE(model->threadList().empty());
    // With no thread colour the user can't go on. The button comes back once the list holds a
    // colour again.
    EXPECT_FALSE(assistant->button3()->IsEnabled());
    press("onPickColorPressed:");
    ASSERT_TRUE(threads->isPickingColor());
    auto source = threads->sourcePreview();
    // Finds where the photo is drawn by its coloured pixels. An empty result would make the click
    // positions below meaningless.
    const auto shown = PageTests::ShownPicture(*assistant->GetWindow(), *source, OfStripes);
    ASSERT_GT(shown.size.width, 0);
    for (int stripe : {2, 3}) {
        // Aims at the middle of a stripe, given in photo pixels and mapped to the preview: stripe
        // 2 gives x 750 and stripe 3 gives x 1050, both at y 400 and well away from the stripe
        // edges. Picking was switched on once, and both clicks must add a colour.
        harness.ClickAt(source, PageTests::ShownPicturePoint(*source, shown, kW, kH, (stripe + 0.5) * kW / 4, kH / 2.0));
        harness.RunUntilIdle();
    }
    ASSERT_EQ(model->threadList().size(), 2u);
    threads->setSelectedThreadIndex(QorPlatform::Foundation::IndexSet(uint64_t(0)));
    press("onRemoveColorPressed:");
    ASSERT_EQ(model->threadList().size(), 1u);
    EXPECT_TRUE(assistant->button3()->IsEnabled());

    Continue(*assistant);
    ASSERT_EQ(CurrentKey(*assistant), "PSAOptionsPage");
    EXPECT_EQ(assistant->button3()->Title(), "Done");
    harness.Click(assistant->button3());
    harness.RunUntilIdle();
    ASSERT_EQ(ended, QorAssistantWindow::kCodeFinished);

    // What the embroidery editor adds to its document.
    const auto design = assistant->finalDesign();
    ASSERT_NE(design, nullptr);
    EXPECT_GT(design->GetStitchCount(), 100u);
    // One colour is left in the list after the removal, so the design must have exactly that many.
    EXPECT_EQ(design->GetColourCount(), model->threadList().size());
    const auto box = design->GetDesignRectangle();
    // Again in tenths of a millimetre: 100 wide gives 1000, and 66.7 high gives 667.
    EXPECT_LE(box.right - box.left, 1000);
    EXPECT_LE(box.bottom - box.top, 667);
}

} // namespace

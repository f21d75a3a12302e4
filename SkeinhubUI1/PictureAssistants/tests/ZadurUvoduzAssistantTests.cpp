// The quick-create assistant as a sheet: its title, help identifier and pages per mode
// with their frames, the page flows forward and back per mode and method, the output
// design handed to the caller and the object shapes as VOD bytes read back with the
// project's VOD reader.
#include "SkeinhubUI1/PictureAssistants/QuickCreate/ZadurUvoduzAssistant.h"

#include "SkeinhubUI1/PictureAssistants/QuickCreate/QCAModel.h"
#include "SkeinhubUI1/PictureAssistants/tests/CanvasSheetGoldens.h"
#include "SkeinhubUI1/PictureAssistants/tests/PictureAssistantWindowTestSupport.h"

#include "CanFileManager/ShapeListIO.h"
#include "Fundamentals/ArchiverStream.h"
#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/TextField.h"
#include "SkeinhubUI1/Assistants/Picture/QorPictureModel.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

using namespace QorPlatform::AppKit;
using QorSoftware::Localization::ProgramLocalizedString;
using Size = QorPlatform::Foundation::Size;

using PageList = std::vector<std::pair<std::string, bool>>;
// Each entry pairs a page key with the expected smallContent flag. The order is that of
// assistantPages(), compared by index, and not the order in which a user meets the pages: a kTrace
// run goes from QCADesignSizePage straight to QCAOutlinePage, past the two entries between them.
const PageList kModeNormalPages = {
    {"QCASelectMethodPage", true},       {"QorPageChoosePicture", true},       {"QorPageRotateCropPicture", true},
    {"QCADesignSizePage", true},         {"QCAChooseThreadColorsPage", false}, {"QCAStitchOptionsPage", true},
    {"QCAOutlinePage", true},            {"QCAMonochromeTresholdPage", false}, {"QCATraceOptionsPage", false},
    {"QCABorderOptionsPage", false},
};
// The list above less the two picture pages and the design size page, so 7 entries instead of 10.
// The rest keep their order and frame flags; a page added for both modes has to go into both
// lists.
const PageList kModeGivenPicturePages = {
    {"QCASelectMethodPage", true},       {"QCAChooseThreadColorsPage", false}, {"QCAStitchOptionsPage", true},
    {"QCAOutlinePage", true},            {"QCAMonochromeTresholdPage", false}, {"QCATraceOptionsPage", false},
    {"QCABorderOptionsPage", false},
};

// A two-colour picture of w x h pixels as the caller hands it over.
std::shared_ptr<QorPlatform::Graphics::Image> Frame(int w, int h, int line = 0)
{
    // The picture is encoded as PNG first, so the image is made from file bytes and not from raw
    // pixels. The line argument goes on to the generator unchanged; only the trace cases pass
    // something other than 0.
    const auto bytes = PictureAssistantTest::TwoColourPicture(w, h, QorPlatform::Graphics::BitmapFileType::Png, line);
    return QorPlatform::Graphics::Image::WithData(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

// Starts inside out, with the largest value in left and top and the smallest in right and bottom,
// so the first point replaces all four. Without any point it stays that way and right - left would
// overflow, so measure only a list that has points.
struct Bounds {
    int32_t left = INT32_MAX, top = INT32_MAX, right = INT32_MIN, bottom = INT32_MIN;
};
// Uses AlterPoints purely to visit the points: the callback gets a changeable reference but only
// reads it, so the list stays as it was. Points (-3, 5) and (7, 2) give left -3, top 2, right 7
// and bottom 5.
Bounds PointBounds(ShapeListObjects::CShapeList& list)
{
    Bounds b;
    list.AlterPoints(
        [&b](ShapeListObjects::PointI& p) {
            b.left = std::min(b.left, p.x), b.right = std::max(b.right, p.x);
            b.top = std::min(b.top, p.y), b.bottom = std::max(b.bottom, p.y);
        },
        true);
    return b;
}

class ZadurUvoduzAssistantTest : public PictureAssistantTest::AssistantWindowTest {
protected:
    // The constructor follows from the picture: with one the assistant opens in kModeGivenPicture,
    // without one in kModeNormal. Pass show = false when a test needs only the model or the
    // results; a test that shows the sheet closes it again with EndSheet.
    std::shared_ptr<ZadurUvoduzAssistant> NewAssistant(std::shared_ptr<QorPlatform::Graphics::Image> given = nullptr,
                                                       bool show = true, Size size = {100, 80})
    {
        auto assistant = given ? QorPlatform::Foundation::Make<ZadurUvoduzAssistant>(std::move(given), size)
                               : QorPlatform::Foundation::Make<ZadurUvoduzAssistant>(size);
        if (show)
            ShowSheet(*assistant);
        return assistant;
    }
    // Records the current page first and then one key per click, so the result includes both ends
    // of the walk, and an assistant already at its end gives a single key. It starts wherever the
    // assistant stands, which lets a backward walk follow a forward one.
    std::vector<std::string> Walk(ZadurUvoduzAssistant& assistant, bool forward)
    {
        std::vector<std::string> path{CurrentKey(assistant)};
        // The limit of 20 keys stops a flow that is stuck or goes in circles, so it shows up as a
        // wrong path and not as a test that hangs. The longest expected path has 7 pages.
        while ((forward ? !assistant.isLastPage() : !assistant.isFirstPage()) && path.size() < 20) {
            harness.Click(forward ? assistant.button3() : assistant.button2());
            // The page change has to be finished before the key is read, or the old page could be
            // recorded a second time.
            harness.RunUntilIdle();
            path.push_back(CurrentKey(assistant));
        }
        return path;
    }
};

TEST_F(ZadurUvoduzAssistantTest, HoldsThePagesOfEachModeInOrderWithTheirFrames)
{
    // The page lists are held by reference, which is fine because they are constants of the file
    // and outlive the table.
    const struct {
        bool given;
        const PageList& pages;
    } cases[] = {{false, kModeNormalPages}, {true, kModeGivenPicturePages}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.given);
        auto assistant = NewAssistant(c.given ? Frame(120, 80) : nullptr, false);
        EXPECT_EQ(assistant->model()->mode(), c.given ? QCAModel::kModeGivenPicture : QCAModel::kModeNormal);
        EXPECT_EQ(assistant->assistantTitle(), ProgramLocalizedString("RurevirErozuv Assistant"));
        EXPECT_TRUE(assistant->isAssistantResizable());
        // The first placeholder takes the assistant's title and the second the page's, which gives
        // step titles such as "RurevirErozuv Assistant: " followed by the page title.
        EXPECT_EQ(assistant->titleFormat(), std::optional<std::string>("%1$@: %2$@"));
        EXPECT_EQ(assistant->helpIdentifier(), "QuickDesignAssistant");
        // 100 and 80 are the default size of NewAssistant, so this shows that both constructors
        // pass the size on to the model.
        EXPECT_EQ(assistant->model()->initialOutputDesignSize().width, 100);
        EXPECT_EQ(assistant->model()->initialOutputDesignSize().height, 80);
        // Has to stop the test on a mismatch: the loop below indexes the assistant's pages by the
        // length of the expected list and would run past the end of a shorter one.
        ASSERT_EQ(assistant->assistantPages().size(), c.pages.size());
        for (size_t i = 0; i < c.pages.size(); ++i) {
            EXPECT_EQ(assistant->assistantPages()[i]->page->key(), c.pages[i].first) << i;
            EXPECT_EQ(assistant->assistantPages()[i]->smallContent, c.pages[i].second) << c.pages[i].first;
        }
    }
}

TEST_F(ZadurUvoduzAssistantTest, AHandedOverPictureIsTheOriginalPicture)
{
    auto picture = Frame(120, 80);
    auto assistant = NewAssistant(picture, false);
    // Compares the pointers, so the model must hold the very image handed over and not an equal
    // copy. For this the test keeps its own reference when it calls NewAssistant.
    EXPECT_EQ(assistant->model()->pictureModel()->originalImage(), picture);
    EXPECT_EQ(NewAssistant(nullptr, false)->model()->pictureModel()->originalImage(), nullptr);
}

TEST_F(ZadurUvoduzAssistantTest, TheFirstStepTitleNamesAssistantAndPage)
{
    auto assistant = NewAssistant();
    EXPECT_EQ(assistant->stepTitleSmall()->StringValue(), "RurevirErozuv Assistant: " + ProgramLocalizedString("Choose Design Type"));
    EXPECT_EQ(assistant->GetWindow()->Title(), "RurevirErozuv Assistant");
    // The button carries the identifier of the page shown, which here does not begin with the
    // assistant's own helpIdentifier(), "QuickDesignAssistant".
    EXPECT_EQ(assistant->helpBtn()->Identifier(), "ZadurUvoduzAssistant_SelectMethod");
    EndSheet(*assistant);
}

TEST_F(ZadurUvoduzAssistantTest, EachModeAndMethodFollowsItsSequenceForwardAndBack)
{
    // Back is written out separately because it is not in each case the reverse of forward. It
    // begins with the last page, since Walk notes the page it stands on before its first click.
    const struct {
        bool given;
        uint64_t type;
        std::vector<std::string> forward, back;
    } cases[] = {
        {false, QCAModel::kEmbroidery,
         {"QCASelectMethodPage", "QorPageChoosePicture", "QorPageRotateCropPicture", "QCADesignSizePage",
          "QCAChooseThreadColorsPage", "QCAStitchOptionsPage"},
         {"QCAStitchOptionsPage", "QCAChooseThreadColorsPage", "QCADesignSizePage", "QorPageRotateCropPicture",
          "QorPageChoosePicture", "QCASelectMethodPage"}},
        {false, QCAModel::kTrace,
         {"QCASelectMethodPage", "QorPageChoosePicture", "QorPageRotateCropPicture", "QCADesignSizePage",
          "QCAOutlinePage", "QCAMonochromeTresholdPage", "QCATraceOptionsPage"},
         {"QCATraceOptionsPage", "QCAMonochromeTresholdPage", "QCAOutlinePage", "QCADesignSizePage",
          "QorPageRotateCropPicture", "QorPageChoosePicture", "QCASelectMethodPage"}},
        {false, QCAModel::kBorder,
         {"QCASelectMethodPage", "QorPageChoosePicture", "QorPageRotateCropPicture", "QCADesignSizePage",
          "QCAMonochromeTresholdPage", "QCABorderOptionsPage"},
         {"QCABorderOptionsPage", "QCAMonochromeTresholdPage", "QCADesignSizePage", "QorPageRotateCropPicture",
          "QorPageChoosePicture", "QCASelectMethodPage"}},
        {true, QCAModel::kEmbroidery,
         {"QCASelectMethodPage", "QCAChooseThreadColorsPage", "QCAStitchOptionsPage"},
         {"QCAStitchOptionsPage", "QCAChooseThreadColorsPage", "QCASelectMethodPage"}},
        // Back from the black-and-white picture skips the outline.
        {true, QCAModel::kTrace,
         {"QCASelectMethodPage", "QCAOutlinePage", "QCAMonochromeTresholdPage", "QCATraceOptionsPage"},
         {"QCATraceOptionsPage", "QCAMonochromeTresholdPage", "QCASelectMethodPage"}},
        // Back from the border options goes straight to the method page.
        {true, QCAModel::kBorder,
         {"QCASelectMethodPage", "QCAMonochromeTresholdPage", "QCABorderOptionsPage"},
         {"QCABorderOptionsPage", "QCASelectMethodPage"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.given) + "/" + std::to_string(c.type));
        // Lines thin enough to be traced.
        const int line = c.type == QCAModel::kTrace ? 2 : 0;
        auto assistant = NewAssistant(c.given ? Frame(120, 80, line) : nullptr);
        // The type decides which pages follow, so it is set before the first click.
        assistant->model()->setType(c.type);
        // The picture pages let the user on once there is a picture.
        if (!c.given)
            assistant->model()->pictureModel()->setOriginalImage(Frame(120, 80, line));
        // Leaves the assistant on its last page. The Done title, the crop and the backward walk
        // below all rely on that position.
        EXPECT_EQ(Walk(*assistant, true), c.forward);
        EXPECT_EQ(assistant->button3()->Title(), ProgramLocalizedString("Done"));
        // Read only after the forward walk, so that a crop set by the pages on the way is already
        // in it.
        const auto crop = assistant->model()->pictureModel()->cropRect();
        EXPECT_EQ(Walk(*assistant, false), c.back);
        // Going back through the pages keeps the crop the user left.
        EXPECT_EQ(assistant->model()->pictureModel()->cropRect(), crop);
        EndSheet(*assistant);
    }
}

TEST_F(ZadurUvoduzAssistantTest, WithoutAPictureThereIsNoDesignAndTheVodHoldsOnlyTheEmptyHoop)
{
    auto assistant = NewAssistant(nullptr, false);
    EXPECT_EQ(assistant->finalDesign(), nullptr);
    for (bool correction : {false, true}) {
        SCOPED_TRACE(correction);
        // The result is an optional: a missing picture still has to give bytes that can be read,
        // whichever way the correction flag is set.
        const auto bytes = assistant->getShapesAsVODWithSizeAndPositionCorrection(correction);
        ASSERT_TRUE(bytes.has_value());
        ASSERT_FALSE(bytes->empty());
        ShapeListObjects::CShapeList list;
        std::vector<ShapeListObjects::HoopInfo> hoops;
        int texts = 0, pictures = 0, drawings = 0, extras = 0;
        QorSoftware::Archivers::MemoryStreamRW stream(*bytes);
        // Each callback counts one kind of content beside the shapes, and hoops are kept whole for
        // the comparison below. Returning Continue lets the reader go on, so a stray item later in
        // the stream would be counted too.
        const auto status = ShapeListObjects::Load(
            list, stream,
            [&](QorSoftware::IArchiverStream&, const QorSoftware::Maths::AffineTransform&, uint16_t, uint32_t, float, float) {
                ++pictures;
                return ShapeListObjects::CallbackReturnValue::Continue;
            },
            [&](uint32_t, const std::string&) {
                ++texts;
                return ShapeListObjects::CallbackReturnValue::Continue;
            },
            [&](const ShapeListObjects::HoopInfo& hoop) {
                hoops.push_back(hoop);
                return ShapeListObjects::CallbackReturnValue::Continue;
            },
            [&](QorSoftware::IArchiverStream&, uint32_t) {
                ++drawings;
                return ShapeListObjects::CallbackReturnValue::Continue;
            },
            [&](std::vector<uint8_t>) { ++extras; });
        EXPECT_EQ(status, ShapeListObjects::kVodLoaded);
        EXPECT_TRUE(list.empty());
        // Guards the access to hoops[0] on the next line.
        ASSERT_EQ(hoops.size(), 1u);
        EXPECT_EQ(hoops[0], (ShapeListObjects::HoopInfo{"", 0, 1000, 1000, ""}));
        // The counters only go up, so a sum of 0 means that each of them is 0.
        EXPECT_EQ(texts + pictures + drawings + extras, 0);
    }
}

TEST_F(ZadurUvoduzAssistantTest, TheBorderOfAHandedOverPictureComesBackAsObjectsFittedToTheSize)
{
    // A square picture for a square size. The sheet is not shown, so no page does any work and the
    // test has to ask the model for the intermediate images itself.
    auto assistant = NewAssistant(Frame(200, 200), false, {80, 80});
    auto model = assistant->model();
    model->setType(QCAModel::kBorder);
    model->setBorderHasApplique(false);
    // What the pages have made by the time Done is pressed.
    ASSERT_NE(model->designSizePreviewImage(), nullptr);
    ASSERT_NE(model->thresholdedImage(), nullptr);
    const auto design = assistant->finalDesign();
    ASSERT_NE(design, nullptr);
    // A lower limit and not an exact count, so small changes in stitch generation do not break the
    // test while a nearly empty design does.
    EXPECT_GT(design->GetStitchCount(), 20u);
    // The caller's own copy.
    EXPECT_NE(design.get(), model->designForPreview().get());
    // Together with the check above this asks for a separate object with the same number of
    // stitches as the preview.
    EXPECT_EQ(design->GetStitchCount(), model->designForPreview()->GetStitchCount());

    const auto bytes = assistant->getShapesAsVODWithSizeAndPositionCorrection(true);
    ASSERT_TRUE(bytes.has_value());
    // This form of Load takes the bytes alone and returns the list, so a null check takes the
    // place of the status used in the test above.
    auto list = ShapeListObjects::Load(*bytes);
    ASSERT_NE(list, nullptr);
    ASSERT_GT(list->size(), 0u);
    // Centred on the origin within the 80 x 80 mm box, in 0.1 mm.
    const auto b = PointBounds(*list);
    // 80 mm are 800 units of 0.1 mm, and centred on the origin that leaves 400 on either side.
    EXPECT_GE(b.left, -400);
    EXPECT_GE(b.top, -400);
    EXPECT_LE(b.right, 400);
    EXPECT_LE(b.bottom, 400);
    // More than half of the 800 units available. Without this a tiny shape near the origin would
    // pass the four limits above.
    EXPECT_GT(b.right - b.left, 400);
    // Built anew each time, and as many objects without the correction.
    const auto again = assistant->getShapesAsVODWithSizeAndPositionCorrection(false);
    ASSERT_TRUE(again.has_value());
    auto uncorrected = ShapeListObjects::Load(*again);
    ASSERT_NE(uncorrected, nullptr);
    // Only the number of objects is compared, since size and position may differ without the
    // correction.
    EXPECT_EQ(uncorrected->size(), list->size());
}

TEST_F(ZadurUvoduzAssistantTest, TheDesignSizePageLooksAsItsGolden)
{
    auto assistant = NewAssistant();
    // A gradient in both directions, so a picture that is shifted, mirrored or cropped changes the
    // golden. Both sums stay within 8 bits: x = 159 gives 253 and y = 99 gives 198, so neither
    // spills into the neighbouring channel.
    const auto bytes = PictureAssistantTest::EncodedPicture(160, 100, QorPlatform::Graphics::BitmapFileType::Png,
                                                            [](int x, int y) { return uint32_t(x * 255 / 160) << 16 | uint32_t(y * 2) << 8 | 0x40u; });
    assistant->model()->pictureModel()->setOriginalImage(
        QorPlatform::Graphics::Image::WithData(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
    // The rotated picture follows after its delay; the whole of it cut out.
    harness.Advance(1);
    harness.RunUntilIdle();
    const auto rotated = assistant->model()->pictureModel()->rotatedImage();
    // The size of this image is read next, so a missing one has to end the test.
    ASSERT_NE(rotated, nullptr);
    // The crop is set to the full size of the rotated picture and not of the original, as the
    // rotated one is what gets cut.
    assistant->model()->pictureModel()->setCropRect(
        QorPlatform::Foundation::MakeRect(0, 0, rotated->Size().width, rotated->Size().height));
    // Goes straight to the page without clicking through those before it, which is why the picture
    // and crop had to be put in place by hand.
    ASSERT_TRUE(assistant->activatePageByKey("QCADesignSizePage"));
    harness.RunUntilIdle();
    CanvasSheetTest::ExpectGolden(harness, *assistant->GetWindow(), "ZadurUvoduzDesignSize.png");
    EndSheet(*assistant);
}

} // namespace

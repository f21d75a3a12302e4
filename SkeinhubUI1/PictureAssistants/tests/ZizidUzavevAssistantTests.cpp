// The photo-stitch assistant as a sheet: its title, help identifiers and pages in order
// with their frames, the forward path and the way back from the last page for each type,
// the finish code, and no design without a photo.
#include "SkeinhubUI1/PictureAssistants/PhotoStitch/ZizidUzavevAssistant.h"

#include "SkeinhubUI1/PictureAssistants/PhotoStitch/PSAModel.h"
#include "SkeinhubUI1/PictureAssistants/tests/CanvasSheetGoldens.h"
#include "SkeinhubUI1/PictureAssistants/tests/PictureAssistantWindowTestSupport.h"

#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/TextField.h"
#include "SkeinhubUI1/Assistants/Picture/QorPictureModel.h"

#include <gtest/gtest.h>

namespace {

using namespace QorPlatform::AppKit;
using QorPlatform::Foundation::Make;
using QorSoftware::Localization::ProgramLocalizedString;

// Every page of the assistant in order, with its frame (true: small).
const std::vector<std::pair<std::string, bool>> kPages = {
    {"PSAChooseTypePage", true},        {"QorPageChoosePicture", true},      {"QorPageRotateCropPicture", true},
    {"QorPageRemoveBackground", true},  {"QorPagePictureOptions", true},     {"PSADesignSizePage", true},
    {"PSAChooseThreadColorsPage", false}, {"PSAOptionsPage", true},          {"PSAColorTileOptionsPage", false},
    {"PSALinearOptionsPage", false},
};

// A gradient across both sides, with the colours scaled to the picture's size. For w = 120, x = 60
// gives 127 and the last column, x = 119, gives 252, so a channel stays below 256 and does not
// spill into the next.
std::shared_ptr<QorPlatform::Graphics::Image> Photo(int w, int h)
{
    const auto bytes = PictureAssistantTest::EncodedPicture(w, h, QorPlatform::Graphics::BitmapFileType::Png, [w, h](int x, int y) {
        return uint32_t(x * 255 / w) << 16 | uint32_t(y * 255 / h) << 8 | 0x60u;
    });
    return QorPlatform::Graphics::Image::WithData(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

class ZizidUzavevAssistantTest : public PictureAssistantTest::AssistantWindowTest {
protected:
    // There is one way to construct this assistant, with a size and no picture, so a test that
    // needs a photo gives it to the model afterwards. With show = false no sheet is opened and
    // none has to be ended.
    std::shared_ptr<ZizidUzavevAssistant> NewAssistant(bool show = true)
    {
        auto assistant = QorPlatform::Foundation::Make<ZizidUzavevAssistant>(QorPlatform::Foundation::Size{100, 80});
        if (show)
            ShowSheet(*assistant);
        return assistant;
    }
    // Small and large pages have separate title labels, and the frame flag of the current page
    // tells which one to read. A page must be active: a negative index would turn into a huge one
    // in the cast.
    std::string StepTitle(ZizidUzavevAssistant& a)
    {
        const auto page = a.assistantPages()[size_t(a.currentPageIndex())];
        return (page->smallContent ? a.stepTitleSmall() : a.stepTitleLarge())->StringValue();
    }
};

TEST_F(ZizidUzavevAssistantTest, HoldsItsTenPagesInOrderWithTheirFrames)
{
    auto assistant = NewAssistant(false);
    EXPECT_EQ(assistant->assistantTitle(), ProgramLocalizedString("ZizidUzavev Assistant"));
    EXPECT_TRUE(assistant->isAssistantResizable());
    EXPECT_EQ(assistant->titleFormat(), std::optional<std::string>("%1$@: %2$@"));
    EXPECT_EQ(assistant->helpIdentifier(), "ZizidUzavevAssistant");
    // Ends the test on a different count, because the loop indexes the assistant's pages by the
    // length of kPages.
    ASSERT_EQ(assistant->assistantPages().size(), kPages.size());
    for (size_t i = 0; i < kPages.size(); ++i) {
        const auto& info = assistant->assistantPages()[i];
        EXPECT_EQ(info->page->key(), kPages[i].first) << i;
        EXPECT_EQ(info->smallContent, kPages[i].second) << kPages[i].first;
    }
    // The picture pages work on the model's picture model, which tells the model of a new photo.
    EXPECT_EQ(assistant->model()->pictureModel()->delegate(), assistant->model());
    EXPECT_EQ(assistant->model()->initialOutputDesignSize().width, 100);
    EXPECT_EQ(assistant->model()->initialOutputDesignSize().height, 80);
}

TEST_F(ZizidUzavevAssistantTest, TheStepTitleNamesAssistantAndPageAndHelpIsThePages)
{
    auto assistant = NewAssistant();
    EXPECT_EQ(StepTitle(*assistant), "ZizidUzavev Assistant: Choose Embroidery Type");
    EXPECT_EQ(assistant->GetWindow()->Title(), "ZizidUzavev Assistant");
    EXPECT_EQ(assistant->helpBtn()->Identifier(), "ZizidUzavevAssistant_ChooseType");
    // A selection of pages to visit on screen, with both shared identifiers and the assistant's
    // own. The identifiers of the full list are checked further down without showing the pages.
    const struct {
        const char* key;
        const char* help;
    } cases[] = {
        {"QorPageChoosePicture", "AssistantCommon_ChoosePicture"},
        {"PSADesignSizePage", "AssistantCommon_DesignSize"},
        {"PSAOptionsPage", "ZizidUzavevAssistant_EmbroideryOptions"},
        {"PSAColorTileOptionsPage", "ZizidUzavevAssistant_ColorTileOptions"},
        {"PSALinearOptionsPage", "ZizidUzavevAssistant_LinearOptions"},
    };
    // Jumps from page to page in one sheet, so each round also shows that the help button and the
    // title are updated and do not keep the values of the page before.
    for (const auto& c : cases) {
        ASSERT_TRUE(assistant->activatePageByKey(c.key));
        harness.RunUntilIdle();
        EXPECT_EQ(assistant->helpBtn()->Identifier(), c.help) << c.key;
        // The expected text is built from the page's own title, so the check is about how the two
        // parts are joined and whether the right label is filled.
        EXPECT_EQ(StepTitle(*assistant), "ZizidUzavev Assistant: " + assistant->currentPage()->title()) << c.key;
    }
    // Every page's own identifier, else the assistant's and the page's key.
    const char* help[] = {"ZizidUzavevAssistant_ChooseType",        "AssistantCommon_ChoosePicture",
                          "AssistantCommon_RotateCropPicture",      "AssistantCommon_RemoveBackground",
                          "AssistantCommon_PictureOptions",         "AssistantCommon_DesignSize",
                          "ZizidUzavevAssistant_ChooseThreadColors", "ZizidUzavevAssistant_EmbroideryOptions",
                          "ZizidUzavevAssistant_ColorTileOptions",  "ZizidUzavevAssistant_LinearOptions"};
    // The identifiers are matched to the pages by position, so a page added to the assistant needs
    // an entry in the same place here. The function takes the page and the assistant's identifier
    // directly and needs no page to be active.
    ASSERT_EQ(assistant->assistantPages().size(), std::size(help));
    for (size_t i = 0; i < std::size(help); ++i)
        EXPECT_EQ(QorAssistantCommon::HelpIdentifierForPage(*assistant->assistantPages()[i]->page, assistant->helpIdentifier()),
                  help[i]);
    EndSheet(*assistant);
}

TEST_F(ZizidUzavevAssistantTest, EachTypeFollowsItsForwardPathAndGoesBackFromItsLastPage)
{
    // Path is the full way forward, while back names only the page reached by the first step back
    // from the last one. The remaining way back is compared with the path reversed.
    const struct {
        uint64_t type;
        std::vector<std::string> path;
        const char* back;
    } cases[] = {
        {PSAModel::kColour,
         {"PSAChooseTypePage", "QorPageChoosePicture", "QorPageRotateCropPicture", "QorPageRemoveBackground",
          "QorPagePictureOptions", "PSADesignSizePage", "PSAChooseThreadColorsPage", "PSAOptionsPage"},
         "PSAChooseThreadColorsPage"},
        {PSAModel::kSepia,
         {"PSAChooseTypePage", "QorPageChoosePicture", "QorPageRotateCropPicture", "QorPageRemoveBackground",
          "QorPagePictureOptions", "PSADesignSizePage", "PSAChooseThreadColorsPage", "PSAOptionsPage"},
         "PSAChooseThreadColorsPage"},
        {PSAModel::kMonochrome,
         {"PSAChooseTypePage", "QorPageChoosePicture", "QorPageRotateCropPicture", "QorPageRemoveBackground",
          "QorPagePictureOptions", "PSADesignSizePage", "PSAChooseThreadColorsPage", "PSAOptionsPage"},
         "PSAChooseThreadColorsPage"},
        // Not the embroidery options, though they come first in the list.
        {PSAModel::kColourTile,
         {"PSAChooseTypePage", "QorPageChoosePicture", "QorPageRotateCropPicture", "QorPageRemoveBackground",
          "QorPagePictureOptions", "PSADesignSizePage", "PSAChooseThreadColorsPage", "PSAColorTileOptionsPage"},
         "PSAChooseThreadColorsPage"},
        // Past the thread colours and the two other option pages, and back to the size.
        {PSAModel::kLinear,
         {"PSAChooseTypePage", "QorPageChoosePicture", "QorPageRotateCropPicture", "QorPageRemoveBackground",
          "QorPagePictureOptions", "PSADesignSizePage", "PSALinearOptionsPage"},
         "PSADesignSizePage"},
    };
    // Each type gets a new assistant and sheet, so no page, photo or crop is carried over from the
    // case before.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        auto assistant = NewAssistant();
        // Set before the first click because the type decides which option page ends the path and
        // whether the thread colours are on it.
        assistant->model()->setType(c.type);
        // The picture pages let the user on once there is a photo.
        assistant->model()->pictureModel()->setOriginalImage(Photo(120, 80));
        std::vector<std::string> path{CurrentKey(*assistant)};
        // The same walk as the forward one for the quick-create assistant, written out here to
        // check the button title on each page before it is left. The limit of 20 ends a flow that
        // goes in circles; the longest path has 8 pages.
        while (!assistant->isLastPage() && path.size() < 20) {
            EXPECT_EQ(assistant->button3()->Title(), ProgramLocalizedString("Continue")) << path.back();
            harness.Click(assistant->button3());
            harness.RunUntilIdle();
            path.push_back(CurrentKey(*assistant));
        }
        EXPECT_EQ(path, c.path);
        // The option pages are the last step: the forward button finishes there.
        EXPECT_EQ(assistant->button3()->Title(), ProgramLocalizedString("Done"));
        // Taken on the last page, after the pages on the way have had their chance to set the
        // crop, and compared once the first page is reached again.
        const auto crop = assistant->model()->pictureModel()->cropRect();
        harness.Click(assistant->button2());
        harness.RunUntilIdle();
        // The first step back is checked by itself, so a wrong turn at the option page is reported
        // apart from the rest of the way.
        EXPECT_EQ(CurrentKey(*assistant), c.back);
        // On back to the type page the way it came, keeping the crop the user left.
        std::vector<std::string> back{path.back(), CurrentKey(*assistant)};
        // One step back has already been made, so the list starts with two keys and the loop adds
        // the others until the first page.
        while (!assistant->isFirstPage() && back.size() < 20) {
            harness.Click(assistant->button2());
            harness.RunUntilIdle();
            back.push_back(CurrentKey(*assistant));
        }
        // The way back is the exact reverse for each type here. For kLinear that means 7 keys,
        // from PSALinearOptionsPage over PSADesignSizePage to PSAChooseTypePage.
        EXPECT_EQ(back, std::vector<std::string>(path.rbegin(), path.rend()));
        EXPECT_EQ(assistant->model()->pictureModel()->cropRect(), crop);
        EndSheet(*assistant);
    }
}

TEST_F(ZizidUzavevAssistantTest, DoneOnAnOptionsPageEndsTheSheetWithTheFinishCode)
{
    auto assistant = NewAssistant();
    // The type has to fit the page activated next: PSALinearOptionsPage is the last step of the
    // kLinear path, and there the forward button finishes instead of going on.
    assistant->model()->setType(PSAModel::kLinear);
    ASSERT_TRUE(assistant->activatePageByKey("PSALinearOptionsPage"));
    harness.RunUntilIdle();
    harness.Click(assistant->button3());
    harness.RunUntilIdle();
    EXPECT_EQ(ended, QorAssistantWindow::kCodeFinished);
    // Done has already taken the sheet off the document, so this test has no EndSheet call of its
    // own.
    EXPECT_EQ(document->AttachedSheet(), nullptr);
}

TEST_F(ZizidUzavevAssistantTest, WithoutAPhotoThereIsNoFinalDesign)
{
    auto assistant = NewAssistant(false);
    EXPECT_EQ(assistant->finalDesign(), nullptr);
    // Lets work that may still be queued run while the assistant exists, before the test lets go
    // of it.
    harness.RunUntilIdle();
}

TEST_F(ZizidUzavevAssistantTest, TheTypeAndSizePagesLookAsTheirGoldens)
{
    auto assistant = NewAssistant();
    assistant->model()->setType(PSAModel::kColourTile);
    // Activates the first page again after the type was changed, so that the picture is taken of a
    // page entered with kColourTile set.
    assistant->activatePage(0);
    harness.RunUntilIdle();
    CanvasSheetTest::ExpectGolden(harness, *assistant->GetWindow(), "ZizidUzavevChooseType.png");
    // The picture as the picture options page hands it on.
    assistant->model()->setPictureEffectsOutput(Photo(150, 100));
    ASSERT_TRUE(assistant->activatePageByKey("PSADesignSizePage"));
    harness.RunUntilIdle();
    CanvasSheetTest::ExpectGolden(harness, *assistant->GetWindow(), "ZizidUzavevDesignSize.png");
    EndSheet(*assistant);
}

} // namespace

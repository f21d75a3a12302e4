// The quick-create outline and threshold pages in an assistant sheet with stand-ins for
// the other pages: where Go Back and Continue lead per mode and method, and the outline
// made under the progress sheet, kept and announced on the main thread, refreshed on each
// change of the outline and queued while a sheet is up.
#include "SkeinhubUI1/PictureAssistants/QuickCreate/QCAMonochromeTresholdPage.h"
#include "SkeinhubUI1/PictureAssistants/QuickCreate/QCAOutlinePage.h"

#include "SkeinhubUI1/Assistants/Window/QorAssistantWindow.h"
#include "SkeinhubUI1/Assistants/tests/AssistantTestDocument.h"
#include "SkeinhubUI1/Assistants/tests/AssistantTestPages.h"
#include "SkeinhubUI1/PictureAssistants/QuickCreate/QCAModel.h"
#include "SkeinhubUI1/PictureAssistants/tests/PictureAssistantTestSupport.h"
#include "SkeinhubUI1/PictureAssistants/tests/QCAPageTestAssistant.h"

#include "Localization/ProgramStrings.h"
#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/Headless/GTest/HeadlessTest.h"
#include "Platform/AppKit/Indicators.h"
#include "Platform/AppKit/Slider.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/Dispatch.h"
#include "SkeinhubUI1/Pickers/PictureViews/QorViewPhoto.h"
#include "SkeinhubUI1/Pickers/SmallEditors/QorProgressWindow.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace QorPlatform::AppKit;
using namespace PictureAssistantTest;
using QorPlatform::Foundation::Make;
using QorPlatform::Foundation::MakeRect;
using QorSoftware::Localization::ProgramLocalizedString;

// Both pages run inside a real assistant window, shown as a sheet on the fixture's document
// window. Show opens that sheet, and Reach moves it to a page and drains the run loop. The tests
// then press buttons or change the shared model, and read the results from the pages, the model
// and the recorded processing runs. Loops that open several assistants end each sheet before the
// next one, since they share one document window.
class QCAOutlineThresholdPages : public AssistantTests::DocumentTest {
protected:
    QCAOutlineThresholdPages() : DocumentTest(MakeRect(60, 60, 900, 700)) {}
    std::shared_ptr<QCAFlowAssistant> Show(std::shared_ptr<QCAModel> m)
    {
        auto assistant = Make<QCAFlowAssistant>(std::move(m));
        document->BeginSheet(assistant->GetWindow(), [](long) {});
        return assistant;
    }
    // As the window's own jump would, then the run loop closes what the page opened.
    void Reach(QCAFlowAssistant& a, const char* key)
    {
        ASSERT_TRUE(a.activatePageByKey(key));
        // Showing the outline page starts a processing run whose progress sheet closes from the
        // main queue. Clicks sent before this pass would meet a window that still has a sheet in
        // front.
        harness.RunUntilIdle();
        ASSERT_EQ(a.GetWindow()->AttachedSheet(), nullptr);
    }
    TestHome testHome{"qca-pages"};
};

TEST_F(QCAOutlineThresholdPages, NameThemselvesAsTheQuickCreatePages)
{
    auto model = QCAModel::Create();
    const std::shared_ptr<QorAssistantPage> pages[] = {Make<QCAOutlinePage>(model), Make<QCAMonochromeTresholdPage>(model)};
    const struct {
        const char* key;
        const char* title;
        const char* help;
    } cases[] = {
        {"QCAOutlinePage", "Outline Finder and Expander", "ZadurUvoduzAssistant_Outline"},
        {"QCAMonochromeTresholdPage", "Monochrome Threshold", "ZadurUvoduzAssistant_MonochromeThreshold"},
    };
    // The two arrays are paired by index, so a further page needs its row at the same place in
    // cases, and a higher bound here.
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(cases[i].key);
        EXPECT_EQ(pages[i]->key(), cases[i].key);
        EXPECT_EQ(pages[i]->nibName(), cases[i].key);
        EXPECT_EQ(pages[i]->title(), ProgramLocalizedString(cases[i].title));
        EXPECT_EQ(pages[i]->helpID(), std::optional<std::string>(cases[i].help));
    }
}

TEST_F(QCAOutlineThresholdPages, GoBackAndContinueLeadEachMethodToItsOwnPages)
{
    enum Button { kBack, kContinue };
    const struct {
        const char* from;
        int32_t mode;
        uint64_t type;
        Button button;
        const char* reached;
    } cases[] = {
        // The outline page: back to the design size, or for a drawing to the method page.
        {"QCAOutlinePage", QCAModel::kModeNormal, 2, kBack, "QCADesignSizePage"},
        {"QCAOutlinePage", QCAModel::kModeGivenPicture, 2, kBack, "QCASelectMethodPage"},
        {"QCAOutlinePage", QCAModel::kModeNormal, 2, kContinue, "BetweenOutlineAndThreshold"},
        {"QCAOutlinePage", QCAModel::kModeGivenPicture, 2, kContinue, "BetweenOutlineAndThreshold"},
        // The threshold page: trace back to its outline, border past it to the design size.
        {"QCAMonochromeTresholdPage", QCAModel::kModeNormal, 2, kBack, "QCAOutlinePage"},
        {"QCAMonochromeTresholdPage", QCAModel::kModeNormal, 3, kBack, "QCADesignSizePage"},
        {"QCAMonochromeTresholdPage", QCAModel::kModeNormal, 1, kBack, "BetweenOutlineAndThreshold"},
        {"QCAMonochromeTresholdPage", QCAModel::kModeGivenPicture, 2, kBack, "QCASelectMethodPage"},
        {"QCAMonochromeTresholdPage", QCAModel::kModeGivenPicture, 3, kBack, "QCASelectMethodPage"},
        {"QCAMonochromeTresholdPage", QCAModel::kModeNormal, 2, kContinue, "QCATraceOptionsPage"},
        {"QCAMonochromeTresholdPage", QCAModel::kModeNormal, 3, kContinue, "QCABorderOptionsPage"},
        {"QCAMonochromeTresholdPage", QCAModel::kModeNormal, 1, kContinue, "AfterThreshold"},
        {"QCAMonochromeTresholdPage", QCAModel::kModeGivenPicture, 2, kContinue, "QCATraceOptionsPage"},
        {"QCAMonochromeTresholdPage", QCAModel::kModeGivenPicture, 3, kContinue, "QCABorderOptionsPage"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " mode " + std::to_string(c.mode) + " type " + std::to_string(c.type) +
                     (c.button == kBack ? " back" : " continue"));
        auto model = QCAModel::Create(c.mode);
        model->setType(c.type);
        auto assistant = Show(model);
        Reach(*assistant, c.from);
        harness.Click(c.button == kBack ? assistant->button2() : assistant->button3());
        ASSERT_NE(assistant->currentPage(), nullptr);
        EXPECT_EQ(assistant->currentPage()->key(), c.reached);
        // Nothing left in front of the window: the buttons answer again.
        EXPECT_EQ(assistant->GetWindow()->AttachedSheet(), nullptr);
        // QCABorderOptionsPage is added last and has nothing after it, so from there the check
        // goes back. From the other pages it continues, and a changed key shows that the window
        // took the click.
        harness.Click(assistant->isLastPage() ? assistant->button2() : assistant->button3());
        EXPECT_NE(assistant->currentPage()->key(), c.reached);
        document->EndSheet(assistant->GetWindow(), 0);
    }
}

TEST_F(QCAOutlineThresholdPages, OutlineIsMadeUnderTheSheetAndKeptAndShownOnTheMainThread)
{
    auto model = WithTracePicture(*Frame(200, 100));
    std::vector<bool> noticesOnMain;
    // One entry is added per notice, so the vector holds both how many came and on which thread.
    // The later comparison with a single true checks the two together.
    auto token = QorPlatform::Foundation::Observe(model, "outlinedImage", 0, [&](const auto&) {
        noticesOnMain.push_back(QorPlatform::Foundation::IsMainThread());
    });
    // Observing reads the picture, which makes it: dropped again, as a new cut-out does.
    model->rotatedImageHasChanged();
    noticesOnMain.clear();
    auto assistant = Show(model);
    // Reach is not used here because it would drain the run loop, and the notice and the new
    // picture are expected before the loop gets a pass.
    ASSERT_TRUE(assistant->activatePageByKey("QCAOutlinePage"));
    ASSERT_EQ(assistant->processing.size(), 1u);
    // This refers into the vector, and a further run would add to it and could leave the reference
    // dangling, so it is read before the run loop turns.
    const auto& run = assistant->processing[0];
    EXPECT_EQ(run.infoText, ProgramLocalizedString("Processing image..."));
    // The recorder starts this flag at true and reads it as soon as the window's own
    // startProcessingBlock returns. False therefore shows that the block had run by then, and off
    // the main thread.
    EXPECT_FALSE(run.blockOnMain);
    EXPECT_TRUE(run.sheetShown);
    // The model heard of its outline once, on the main thread, after the block.
    EXPECT_EQ(noticesOnMain, std::vector<bool>{true});
    auto view = assistant->outline->preview();
    ASSERT_NE(view, nullptr);
    ASSERT_NE(model->outlinedImage(), nullptr);
    EXPECT_EQ(view->photoInput(), model->outlinedImage());
    // The sheet goes with the run loop's next pass; the buttons answer after it.
    harness.RunUntilIdle();
    EXPECT_EQ(assistant->GetWindow()->AttachedSheet(), nullptr);
    EXPECT_EQ(assistant->processing.size(), 1u);
    harness.Click(assistant->button3());
    EXPECT_EQ(assistant->currentPage()->key(), "BetweenOutlineAndThreshold");
}

// The rows build on one another and must stay in this order. The expansion goes from 1 to 2 by the
// stepper and to 4 through the model, and switching the outline off at the end leaves the 4 in
// place.
TEST_F(QCAOutlineThresholdPages, EveryOutlineChangeRefreshesThePreviewUnderTheSheet)
{
    auto model = WithTracePicture(*Frame(200, 100));
    auto assistant = Show(model);
    Reach(*assistant, "QCAOutlinePage");
    auto view = assistant->outline->preview();
    ASSERT_NE(view, nullptr);
    auto window = assistant->GetWindow();
    const struct {
        const char* change;
        std::function<void()> make;
        bool findOutline;
        uint64_t expandTimes;
    } cases[] = {
        {"find outline clicked on", [&] { harness.Click(harness.ViewWithIdentifier(*window, "ctrlFindOutline")); }, true, 1},
        {"stepper up",
         [&] {
             auto stepper = std::dynamic_pointer_cast<Stepper>(harness.ViewWithIdentifier(*window, "ctrlExpandTimesST"));
             ASSERT_NE(stepper, nullptr);
             const auto b = stepper->Bounds();
             // Three quarters of the height lies in the upper half, since y grows upwards here,
             // and that half counts up: 1 becomes 2.
             harness.ClickAt(stepper, {b.origin.x + b.size.width / 2, b.origin.y + b.size.height * 0.75});
         },
         true, 2},
        {"the model set directly", [&] { model->setOutlineExpandTimes(4); }, true, 4},
        {"find outline clicked off", [&] { harness.Click(harness.ViewWithIdentifier(*window, "ctrlFindOutline")); }, false, 4},
    };
    size_t runs = assistant->processing.size();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        const auto before = view->photoInput();
        c.make();
        harness.RunUntilIdle();
        EXPECT_EQ(model->findOutline(), c.findOutline);
        EXPECT_EQ(model->outlineExpandTimes(), c.expandTimes);
        // Exactly one more run is expected. A click that refreshed the page both directly and
        // through the model's notice would show up as two.
        ASSERT_EQ(assistant->processing.size(), runs + 1);
        runs = assistant->processing.size();
        EXPECT_TRUE(assistant->processing.back().sheetShown);
        EXPECT_EQ(assistant->processing.back().infoText, ProgramLocalizedString("Processing image..."));
        EXPECT_NE(view->photoInput(), before);
        EXPECT_EQ(view->photoInput(), model->outlinedImage());
        EXPECT_EQ(window->AttachedSheet(), nullptr);
    }
    // Another page shown: the outline page no longer listens.
    harness.Click(assistant->button3());
    // The model is still alive and still changes, so an unchanged run count shows that the hidden
    // page did not react.
    model->setOutlineExpandTimes(6);
    harness.RunUntilIdle();
    EXPECT_EQ(assistant->processing.size(), runs);
}

// The run count carries the test: activation makes run 1, the direct refresh makes run 2, and the
// two requests made under its sheet are merged into run 3.
TEST_F(QCAOutlineThresholdPages, ASecondRequestWhileTheSheetIsUpWaitsForItToClose)
{
    auto model = WithTracePicture(*Frame(200, 100));
    auto assistant = Show(model);
    Reach(*assistant, "QCAOutlinePage");
    auto window = assistant->GetWindow();
    assistant->outline->refreshPreview();
    ASSERT_EQ(assistant->processing.size(), 2u);
    auto first = window->AttachedSheet();
    ASSERT_NE(first, nullptr);
    // Two more while the first sheet is still up: one run, after it has gone.
    model->setOutlineExpandTimes(3);
    assistant->outline->refreshPreview();
    EXPECT_EQ(assistant->processing.size(), 2u);
    // The page holds the request back itself, as startProcessingBlock was not called again. So the
    // sheet is not replaced, none is queued on the window and none is stacked on the progress
    // sheet.
    EXPECT_EQ(window->AttachedSheet(), first);
    EXPECT_EQ(window->WaitingSheetCount(), 0u);
    EXPECT_EQ(first->AttachedSheet(), nullptr);
    // One drain covers the whole chain: the first sheet closes, the held request runs, and its own
    // sheet closes too.
    harness.RunUntilIdle();
    ASSERT_EQ(assistant->processing.size(), 3u);
    EXPECT_TRUE(assistant->processing.back().sheetShown);
    EXPECT_EQ(window->AttachedSheet(), nullptr);
    EXPECT_EQ(assistant->outline->preview()->photoInput(), model->outlinedImage());
    // The model is in the given-picture mode, so Go Back jumps over the design size to the method
    // page.
    harness.Click(assistant->button2());
    EXPECT_EQ(assistant->currentPage()->key(), "QCASelectMethodPage");
}

TEST_F(QCAOutlineThresholdPages, ThresholdPageShowsItsSourceAndTheBlackAndWhitePicture)
{
    for (uint64_t type : {QCAModel::kTrace, QCAModel::kBorder}) {
        SCOPED_TRACE(type);
        auto model = WithTracePicture(*Frame(200, 100), type);
        auto assistant = Show(model);
        Reach(*assistant, "QCAMonochromeTresholdPage");
        auto& page = *assistant->threshold;
        auto source = page.ctrlThresholdSource.lock();
        auto preview = page.ctrlThresholdPreview.lock();
        ASSERT_NE(source, nullptr);
        ASSERT_NE(preview, nullptr);
        // Trace works from the outline, border from the design-size picture.
        ASSERT_NE(source->Image(), nullptr);
        EXPECT_EQ(source->Image(), type == QCAModel::kTrace ? model->outlinedImage() : model->designSizePreviewImage());
        ASSERT_NE(preview->Image(), nullptr);
        EXPECT_EQ(preview->Image(), model->thresholdedImage());
        const auto pixels = PixelsOf(*preview->Image());
        ASSERT_NE(pixels, nullptr);
        const auto size = pixels->GetSize();
        // The bounds come from the produced picture, whose size need not be the 200 x 100 of the
        // source. ASSERT stops at the first pixel of another colour and prints it in hexadecimal,
        // instead of reporting thousands.
        for (int32_t i = 0; i < size.width * size.height; ++i) {
            const uint32_t w = pixels->GetData()[i];
            ASSERT_TRUE(w == kWhite || w == kBlack) << std::hex << w;
        }
        document->EndSheet(assistant->GetWindow(), 0);
    }
}

TEST_F(QCAOutlineThresholdPages, AMovedThresholdIsShownOnceTheModelHasMadeIt)
{
    auto model = WithTracePicture(*Frame(200, 100), QCAModel::kBorder);
    auto assistant = Show(model);
    Reach(*assistant, "QCAMonochromeTresholdPage");
    auto preview = assistant->threshold->ctrlThresholdPreview.lock();
    ASSERT_NE(preview, nullptr);
    const auto before = preview->Image();
    const auto rebuilds = model->thresholdRebuildCount();
    auto slider = std::dynamic_pointer_cast<Slider>(harness.ViewWithIdentifier(*assistant->GetWindow(), "ctrlThreshold"));
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(slider->MinValue(), 0);
    EXPECT_EQ(slider->MaxValue(), 255);
    const auto b = slider->Bounds();
    // Nine tenths along a range of 0 to 255 is about 229, and the check for more than 200 leaves
    // room for the knob's inset at the ends.
    harness.ClickAt(slider, {b.origin.x + b.size.width * 0.9, b.origin.y + b.size.height / 2});
    EXPECT_GT(model->monochromeThreshold(), 200u);
    // The model waits for the slider to rest before it makes the picture.
    EXPECT_EQ(preview->Image(), before);
    // The extra hundredth of a second carries the clock past the delay, so the rebuild is due and
    // not just on the edge.
    harness.Advance(QCAModel::kThresholdDelay + 0.01);
    harness.RunUntilIdle();
    EXPECT_EQ(model->thresholdRebuildCount(), rebuilds + 1);
    EXPECT_NE(preview->Image(), before);
    EXPECT_EQ(preview->Image(), model->thresholdedImage());
    EXPECT_EQ(assistant->GetWindow()->AttachedSheet(), nullptr);
    harness.Click(assistant->button3());
    EXPECT_EQ(assistant->currentPage()->key(), "QCABorderOptionsPage");
}

} // namespace

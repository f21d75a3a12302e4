// The progress sheet: the work done when the call returns while the sheet is still on,
// the sheet closed from the main queue afterwards, the spinner with its text or the bar
// filled by its steps (never both), the sheet drawn from inside the running work, and
// no key window running the work without a sheet; a block run in the background off the
// main thread.
#include "SkeinhubUI1/Pickers/SmallEditors/QorProgressWindow.h"

#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Headless/GTest/HeadlessTest.h"
#include "Platform/AppKit/Indicators.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Graphics/GraphicsContext.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>

namespace {

using namespace QorPlatform::AppKit;
using QorPlatform::Foundation::Make;
using QorPlatform::Foundation::MakeRect;

// Fixture that gives each test a visible key window. No test hands a window to QorProgressWindow,
// so the sheet finds its parent through the key window, and document->AttachedSheet() tells
// whether it is on.
class ProgressSheet : public Headless::HeadlessTest {
protected:
    ProgressSheet()
    {
        document = Make<Window>(MakeRect(50, 50, 700, 500));
        document->MakeKeyAndOrderFront();
    }
    std::shared_ptr<Window> document;
};

// Follows one call through its three stages: inside the block the sheet is attached, on return the
// work is done but the sheet is still attached, and after RunUntilIdle has drained the main queue
// it is gone.
TEST_F(ProgressSheet, TextModeRunsTheWorkInsideTheCallAndClosesTheSheetAfterwards)
{
    // Holds the progress object beyond the call, so that its texts and window can still be
    // examined once the sheet has closed.
    std::shared_ptr<QorProgressWindow> seen;
    std::string drawnText;
    int result = 0;
    QorProgressWindow::startProcessingBlock(
        [&](const std::shared_ptr<QorProgressWindow>& progress) {
            seen = progress;
            EXPECT_EQ(document->AttachedSheet(), progress->GetWindow());
            EXPECT_FALSE(progress->progressMode());
            EXPECT_FALSE(progress->ctrlProgress()->IsHidden());
            EXPECT_TRUE(progress->ctrlProgress()->IsAnimating());
            EXPECT_TRUE(progress->ctrlProgressBar()->IsHidden());
            auto sheet = progress->GetWindow();
            // Recording has to be on before the text is set. No event loop runs between
            // setInfoText and LastRecording, so a text operation found there means that the setter
            // drew by itself. drawnText is a mere marker and does not hold the drawn string.
            sheet->SetRecording(true);
            progress->setInfoText("Stitching...");
            // Drawn at once, while this thread is busy.
            for (const auto& op : sheet->LastRecording())
                if (op.kind == QorPlatform::Graphics::DrawOperation::Kind::Text)
                    drawnText = "text";
            // The sum 1 to 1000 is 1000 * 1001 / 2 = 500500; a block that was put off or cut short
            // would leave a smaller result.
            for (int i = 1; i <= 1000; ++i)
                result += i;
        },
        std::string("Generating design..."));
    EXPECT_EQ(result, 500500); // done when the call returns
    ASSERT_NE(seen, nullptr);
    EXPECT_EQ(drawnText, "text");
    EXPECT_EQ(std::dynamic_pointer_cast<TextField>(harness.ViewWithIdentifier(*seen->GetWindow(), "infoText"))->StringValue(),
              "Stitching...");
    EXPECT_NE(document->AttachedSheet(), nullptr); // still closing
    harness.RunUntilIdle();
    EXPECT_EQ(document->AttachedSheet(), nullptr);
    EXPECT_FALSE(seen->GetWindow()->IsVisible());
}

TEST_F(ProgressSheet, SteppedModeFillsTheBarWithItsStepsAndNeverShowsTheSpinner)
{
    // The type matters: a uint64_t as second argument picks the stepped form, a std::string the
    // text form.
    constexpr uint64_t kSteps = 7;
    std::vector<double> values;
    std::shared_ptr<QorProgressWindow> seen;
    QorProgressWindow::startProcessingBlock(
        [&](const std::shared_ptr<QorProgressWindow>& progress) {
            seen = progress;
            auto bar = progress->ctrlProgressBar();
            EXPECT_TRUE(progress->progressMode());
            EXPECT_FALSE(bar->IsHidden());
            EXPECT_TRUE(progress->ctrlProgress()->IsHidden());
            EXPECT_FALSE(progress->ctrlProgress()->IsAnimating());
            EXPECT_EQ(bar->MaxValue(), double(kSteps));
            // Taken before the first step, so seven steps give eight values, 0 to 7. A bar that
            // starts at 1 or skips a step fails the comparison.
            values.push_back(bar->DoubleValue());
            for (uint64_t i = 0; i < kSteps; ++i) {
                progress->stepIt();
                values.push_back(bar->DoubleValue());
            }
        },
        kSteps);
    EXPECT_EQ(values, (std::vector<double>{0, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(seen->ctrlProgressBar()->DoubleValue(), seen->ctrlProgressBar()->MaxValue());
    harness.RunUntilIdle();
    EXPECT_EQ(document->AttachedSheet(), nullptr);
}

// Two cases share the test: first no key window, then one again with a block that throws.
TEST_F(ProgressSheet, WithoutAKeyWindowTheWorkRunsWithoutASheetAndFailingWorkStillClosesIt)
{
    document->OrderOut();
    ASSERT_EQ(Application::Shared()->KeyWindow(), nullptr);
    bool ran = false;
    // The block still gets a progress object it can step, so work needs no special path for
    // running without a sheet.
    QorProgressWindow::startProcessingBlock([&](const std::shared_ptr<QorProgressWindow>& p) { ran = true; p->stepIt(); }, uint64_t(3));
    EXPECT_TRUE(ran);
    harness.RunUntilIdle();

    document->MakeKeyAndOrderFront();
    // The exception must reach the caller of startProcessingBlock, and the sheet must still take
    // the usual way out: attached right after the throw, closed by the main queue.
    EXPECT_THROW(QorProgressWindow::startProcessingBlock(
                     [](const std::shared_ptr<QorProgressWindow>&) { throw std::runtime_error("disk full"); }, std::string("Saving")),
                 std::runtime_error);
    EXPECT_NE(document->AttachedSheet(), nullptr);
    harness.RunUntilIdle();
    EXPECT_EQ(document->AttachedSheet(), nullptr);
}

TEST_F(ProgressSheet, BackgroundBlockRunsOffTheMainThreadAndItsStepsReachTheSheetThroughTheMainQueue)
{
    // Starts as true, so that a block that did not run fails the check below just as one on the
    // main thread does.
    std::atomic<bool> onMain{true};
    std::shared_ptr<QorProgressWindow> seen;
    // The block writes to locals by reference and they are read right after the call, so the test
    // relies on the block having ended when the call returns.
    QorProgressWindow::startProcessingBlockInBackground(
        [&](const std::shared_ptr<QorProgressWindow>& progress) {
            onMain = QorPlatform::Foundation::IsMainThread();
            seen = progress;
            progress->setInfoText("Reading pictures...");
        },
        "Starting");
    EXPECT_FALSE(onMain);
    ASSERT_NE(seen, nullptr);
    EXPECT_EQ(document->AttachedSheet(), seen->GetWindow());
    // The text set in the background is compared after this run, since it reaches the sheet
    // through the main queue, as does the closing.
    harness.RunUntilIdle();
    EXPECT_EQ(seen->infoText(), "Reading pictures...");
    EXPECT_EQ(document->AttachedSheet(), nullptr);
}

} // namespace

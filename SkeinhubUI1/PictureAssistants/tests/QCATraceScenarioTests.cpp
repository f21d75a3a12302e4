// The trace method's pages of the quick-create assistant over a drawing handed over by
// the caller, clicked through as a user would: the method page, the outline with finding
// switched on, the black-and-white picture, the trace options and back again; each page's
// picture written and checked by an independent PNG tool.
#include "SkeinhubUI1/PictureAssistants/QuickCreate/QCAMonochromeTresholdPage.h"
#include "SkeinhubUI1/PictureAssistants/QuickCreate/QCAOutlinePage.h"
#include "SkeinhubUI1/PictureAssistants/QuickCreate/QCASelectMethodPage.h"

#include "SkeinhubUI1/Assistants/tests/AssistantTestPages.h"
#include "SkeinhubUI1/PictureAssistants/QuickCreate/QCAModel.h"
#include "SkeinhubUI1/PictureAssistants/tests/PictureAssistantTestSupport.h"
#include "SkeinhubUI1/PictureAssistants/tests/QCAPageTestAssistant.h"

#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/Headless/GTest/HeadlessTest.h"
#include "Platform/AppKit/Indicators.h"
#include "Platform/AppKit/Headless/PngSamples.h"
#include "Platform/AppKit/Matrix.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/tests/CommandRunner.h"
#include "SkeinhubUI1/Pickers/PictureViews/QorViewPhoto.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

using namespace QorPlatform::AppKit;
using namespace PictureAssistantTest;
using QorPlatform::Foundation::Make;
using QorPlatform::Foundation::MakeRect;

// The method page and the trace method's own pages, with stand-ins for the others.
class TraceAssistant : public RecordingAssistant {
    QOR_OBJECT(TraceAssistant, RecordingAssistant)
public:
    explicit TraceAssistant(const std::shared_ptr<QCAModel>& model)
    {
        const QorPlatform::Foundation::Size size{560, 400};
        auto standIn = [&](const char* key) { addPage(Make<AssistantTests::RecordingPage>(log, key, size)); };
        method = Make<QCASelectMethodPage>(model);
        addPage(method);
        standIn("QCAChooseThreadColorsPage");
        standIn("QCAStitchOptionsPage");
        outline = Make<QCAOutlinePage>(model);
        addPage(outline);
        threshold = Make<QCAMonochromeTresholdPage>(model);
        addPage(threshold);
        standIn("QCATraceOptionsPage");
        standIn("QCABorderOptionsPage");
    }
    std::shared_ptr<AssistantTests::Log> log = std::make_shared<AssistantTests::Log>();
    std::shared_ptr<QCASelectMethodPage> method;
    std::shared_ptr<QCAOutlinePage> outline;
    std::shared_ptr<QCAMonochromeTresholdPage> threshold;
};

class QCATraceScenario : public Headless::HeadlessTest {
protected:
    QCATraceScenario()
    {
        document = Make<Window>(MakeRect(60, 60, 900, 700));
        document->MakeKeyAndOrderFront();
    }
    // The sheet's picture, checked by pngcheck where it is installed; its samples.
    std::vector<uint8_t> Snapshot(Window& window, const char* name, int32_t& w, int32_t& h)
    {
        const auto path = (std::filesystem::path(harness.ConfigFolder()) / name).string();
        EXPECT_TRUE(harness.WriteSnapshotPng(window, path));
        if (QorTest::HaveTool("pngcheck")) {
            const auto check = QorTest::RunCommand("pngcheck '" + path + "' 2>&1");
            EXPECT_TRUE(check.ok()) << check.output;
        }
        if (const char* keep = std::getenv("QOR_PICTUREASSISTANTS_SNAPSHOT_DIR"))
            std::filesystem::copy_file(path, std::filesystem::path(keep) / name,
                                       std::filesystem::copy_options::overwrite_existing);
        return QorTest::PngSamples(path, w, h);
    }
    // Samples of the snapshot inside a view, in rows from the top, as (dark, light) counts.
    static std::pair<int, int> DarkAndLight(const std::vector<uint8_t>& samples, int32_t w, int32_t h, const View& view)
    {
        const auto frame = view.ConvertRectToView(view.VisibleRect(), nullptr);
        int dark = 0, light = 0;
        for (int32_t y = int32_t(h - frame.origin.y - frame.size.height) + 2; y < int32_t(h - frame.origin.y) - 2; ++y)
            for (int32_t x = int32_t(frame.origin.x) + 2; x < int32_t(frame.origin.x + frame.size.width) - 2; ++x) {
                const uint8_t* px = &samples[(size_t(y) * size_t(w) + size_t(x)) * 4];
                const int grey = (px[0] + px[1] + px[2]) / 3;
                dark += grey < 60;
                light += grey > 200;
            }
        return {dark, light};
    }

    TestHome testHome{"qca-trace"};
    std::shared_ptr<Window> document;
};

TEST_F(QCATraceScenario, TraceMethodsPagesShowTheOutlineAndTheBlackAndWhitePicture)
{
    auto model = WithTracePicture(*Frame(200, 100), QCAModel::kEmbroidery);
    auto assistant = Make<TraceAssistant>(model);
    document->BeginSheet(assistant->GetWindow(), [](long) {});
    auto window = assistant->GetWindow();
    ASSERT_EQ(assistant->currentPage(), assistant->method);

    // Trace chosen on the method page; a drawing goes straight to the outline.
    auto matrix = std::dynamic_pointer_cast<Matrix>(harness.ViewWithIdentifier(*window, "ctrlType"));
    ASSERT_NE(matrix, nullptr);
    const auto cell = matrix->CellFrameAtRowColumn(1, 0);
    harness.ClickAt(matrix, {cell.origin.x + 8, cell.origin.y + cell.size.height / 2});
    ASSERT_EQ(model->type(), QCAModel::kTrace);
    harness.Click(assistant->button3());
    ASSERT_EQ(assistant->currentPage(), assistant->outline);
    EXPECT_EQ(window->AttachedSheet(), nullptr);
    ASSERT_EQ(assistant->processing.size(), 1u);
    auto view = assistant->outline->preview();
    ASSERT_NE(view, nullptr);
    const auto plain = view->photoInput();
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain, model->outlinedImage());
    int32_t w = 0, h = 0;
    auto samples = Snapshot(*window, "qca-outline-page.png", w, h);
    ASSERT_FALSE(samples.empty());
    // The frame's black and the white round it both show in the preview.
    auto [dark, light] = DarkAndLight(samples, w, h, *view);
    EXPECT_GT(dark, 100);
    EXPECT_GT(light, 1000);

    // Outline finding on: a new picture, made under the sheet.
    harness.Click(harness.ViewWithIdentifier(*window, "ctrlFindOutline"));
    EXPECT_TRUE(model->findOutline());
    EXPECT_EQ(assistant->processing.size(), 2u);
    const auto outlined = view->photoInput();
    ASSERT_NE(outlined, nullptr);
    EXPECT_NE(outlined, plain);
    EXPECT_EQ(outlined, model->outlinedImage());
    EXPECT_EQ(window->AttachedSheet(), nullptr);

    // The threshold page works from that outline.
    harness.Click(assistant->button3());
    ASSERT_EQ(assistant->currentPage(), assistant->threshold);
    auto source = assistant->threshold->ctrlThresholdSource.lock();
    auto preview = assistant->threshold->ctrlThresholdPreview.lock();
    ASSERT_NE(source, nullptr);
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(source->Image(), outlined);
    ASSERT_NE(preview->Image(), nullptr);
    EXPECT_EQ(preview->Image(), model->thresholdedImage());
    samples = Snapshot(*window, "qca-threshold-page.png", w, h);
    ASSERT_FALSE(samples.empty());
    std::tie(dark, light) = DarkAndLight(samples, w, h, *preview);
    EXPECT_GT(dark, 100);
    EXPECT_GT(light, 1000);

    // On to the trace options, and back the way it came.
    harness.Click(assistant->button3());
    EXPECT_EQ(assistant->currentPage()->key(), "QCATraceOptionsPage");
    harness.Click(assistant->button2());
    EXPECT_EQ(assistant->currentPage(), assistant->threshold);
    harness.Click(assistant->button2());
    EXPECT_EQ(assistant->currentPage(), assistant->method);
    // The outline page was never shown again: no further processing.
    EXPECT_EQ(assistant->processing.size(), 2u);
    EXPECT_EQ(window->AttachedSheet(), nullptr);
}

} // namespace

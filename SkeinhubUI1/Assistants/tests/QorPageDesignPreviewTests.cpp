// The design preview page inside an assistant sheet, reached with Continue as a user
// would: counts and sizes read from the page's view, tool tips in the other unit, an
// empty model, and the picture written and checked by an independent PNG tool.
#include "SkeinhubUI1/Assistants/DesignPreview/QorPageDesignPreview.h"

#include "SkeinhubUI1/Assistants/Window/QorAssistantWindow.h"
#include "SkeinhubUI1/Assistants/tests/DesignPreviewTestAssistant.h"

#include "GeometryDrawing/MeasurementFormat.h"
#include "Platform/AppKit/Button.h"
#include "Graphics/PlatformImageBridge.h"
#include "Platform/AppKit/Headless/GTest/HeadlessTest.h"
#include "Platform/AppKit/Headless/PngSamples.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/tests/CommandRunner.h"
#include "Qh4/Emb/EmbSubDesign.h"
#include "SkeinhubUI1/Pickers/PictureViews/QorViewPhoto.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using namespace QorPlatform::AppKit;
using AssistantTests::PreviewAssistant;
using QorPlatform::Foundation::Make;
using QorPlatform::Foundation::MakeRect;
using QorSoftware::CommonTypes::PointI;
using QorSoftware::Qh4::IEmbSubDesign;
namespace EE = QorSoftware::EmbroideryEditing;

// A zigzag over a width by height box in two colours.
std::shared_ptr<IEmbSubDesign> Box(int32_t width, int32_t height)
{
    // The box is in tenths of a millimetre: 1000 by 500 is read as 100 by 50 mm further down.
    auto d = std::make_shared<QorSoftware::Qh4::CEmbSubDesign>();
    d->AddColourStitch(QorSoftware::Qh4::MakeSoldierBlue(), PointI{0, 0});
    // The y value jumps between 0 and height with each step of 20. For a width of 1000 this loop
    // runs x from 0 to 500, which is 26 stitches, and ends at (500, 500), since 500 / 20 = 25 is
    // odd.
    for (int32_t x = 0; x <= width / 2; x += 20)
        d->AddStitch(QorSoftware::Qh4::CEmbStitch(PointI{x, (x / 20) % 2 ? height : 0},
                                                  QorSoftware::Qh4::EmbStitchType::Stitch, true, true));
    // The second thread is a copy of the first with its own serial number and colour, so the
    // design has two colours to count.
    QorSoftware::Qh4::CEmbThread red = QorSoftware::Qh4::MakeSoldierBlue();
    red.serialNumber = "red";
    red.colours.front().rgb = 0x0000FF;
    d->AddColourStitch(red, PointI{width / 2, 0});
    // The parity is turned round here, so x = 500 gives y = 0, the point of the colour stitch just
    // added. Another 26 stitches follow up to x = 1000. The full width is reached only if half the
    // width is a multiple of 20.
    for (int32_t x = width / 2; x <= width; x += 20)
        d->AddStitch(QorSoftware::Qh4::CEmbStitch(PointI{x, (x / 20) % 2 ? 0 : height},
                                                  QorSoftware::Qh4::EmbStitchType::Stitch, true, true));
    return d;
}

// Stands in for the assistant's own data. Tests set the public fields before the page is shown,
// because the page reads them through the overrides.
class FixedModel : public QorDesignPreviewModel {
public:
    std::vector<std::shared_ptr<IEmbSubDesign>> designsForPreview() override
    {
        // Counted so that a test can tell how often the page fetches the designs.
        ++asked;
        return designs;
    }
    bool isMetric() const override { return metric; }
    std::shared_ptr<QorPlatform::Graphics::Image> fabricTexture() const override { return texture; }

    std::vector<std::shared_ptr<IEmbSubDesign>> designs;
    bool metric = true;
    std::shared_ptr<QorPlatform::Graphics::Image> texture;
    int asked = 0;
};

class DesignPreviewPage : public Headless::HeadlessTest {
protected:
    DesignPreviewPage()
    {
        // The sheet needs a parent window, so this one is on screen before a test begins a sheet
        // on it.
        document = Make<Window>(MakeRect(60, 60, 900, 700));
        document->MakeKeyAndOrderFront();
    }
    // The assistant as a sheet, moved on to the preview page.
    std::shared_ptr<PreviewAssistant> ShowPreview(std::shared_ptr<FixedModel> m)
    {
        // The assistant opens on an earlier page, and the click on button3 brings up the preview.
        // EXPECT is used here because the ASSERT macros cannot stand in a function that returns a
        // value.
        auto assistant = Make<PreviewAssistant>(m);
        document->BeginSheet(assistant->GetWindow(), [](long) {});
        harness.Click(assistant->button3());
        EXPECT_EQ(assistant->currentPage(), assistant->preview);
        return assistant;
    }
    std::shared_ptr<TextField> Field(PreviewAssistant& a, const std::string& id)
    {
        // Searches the whole sheet by identifier. The cast gives null when the view found is not a
        // text field.
        return std::dynamic_pointer_cast<TextField>(harness.ViewWithIdentifier(*a.GetWindow(), id));
    }

    std::shared_ptr<Window> document;
    std::shared_ptr<FixedModel> model = std::make_shared<FixedModel>();
};

TEST_F(DesignPreviewPage, NamesItselfAndItsHelp)
{
    // Title and help ID must not depend on the model, so null is enough here.
    QorPageDesignPreview page(nullptr);
    EXPECT_EQ(page.title(), "Design Preview");
    EXPECT_EQ(page.helpID(), std::optional<std::string>("AssistantCommon_DesignPreview"));
}

TEST_F(DesignPreviewPage, ShowsCountsAndSizesInTheUsersUnitWithTheOtherAsToolTip)
{
    struct Case {
        bool metric;
        const char* unitShown;
        EE::MmFormatterType shown, tip;
    };
    // The two formatter types differ only in the inches flag. Each case uses one for the text and
    // the other for the tool tip.
    const auto mm = EE::MmFormatterType(EE::MmFormatterHiPrecision);
    const auto inch = EE::MmFormatterType(EE::MmFormatterHiPrecision | EE::MmFormatterInches);
    const Case cases[] = {{true, " mm", mm, inch}, {false, "\"", inch, mm}};
    model->designs = {Box(1000, 500)};
    for (const auto& c : cases) {
        model->metric = c.metric;
        auto assistant = ShowPreview(model);
        auto& page = *assistant->preview;
        EXPECT_EQ(Field(*assistant, "stitchCount")->IntegerValue(), int64_t(model->designs[0]->GetStitchCount()));
        // The two loops of Box add 26 stitches each, so there are at least 52.
        EXPECT_GT(page.stitchCount(), 50);
        EXPECT_EQ(Field(*assistant, "colorCount")->IntegerValue(), 2);
        const auto width = Field(*assistant, "widthStr");
        const auto height = Field(*assistant, "heightStr");
        // The texts are the measurement formatter's, in the user's unit.
        EXPECT_NE(width->StringValue().find(c.unitShown), std::string::npos) << width->StringValue();
        // Finding "100" at position 0 means that the text starts with it. 100 mm does, while the
        // same width in inches is about 3.94 and does not.
        EXPECT_EQ(width->StringValue().rfind("100", 0) == 0, c.metric) << width->StringValue();
        // The formatter is given millimetres in both cases, and its type alone decides the unit of
        // the text.
        EXPECT_EQ(width->StringValue(), EE::QorMeasurementGetValueString(100.0f, c.shown, false));
        EXPECT_EQ(width->ToolTip(), EE::QorMeasurementGetValueString(100.0f, c.tip, false));
        EXPECT_EQ(height->StringValue(), EE::QorMeasurementGetValueString(50.0f, c.shown, false));
        EXPECT_EQ(height->ToolTip(), EE::QorMeasurementGetValueString(50.0f, c.tip, false));
        EXPECT_NE(width->ToolTip(), width->StringValue());
        auto view = page.ctrlPreview();
        ASSERT_TRUE(view);
        EXPECT_TRUE(view->hasStitch);
        EXPECT_TRUE(view->isPreview);
        // The sheet is ended so that the next case can begin a new one on the same document
        // window.
        document->EndSheet(assistant->GetWindow(), 0);
    }
    // Two showings and two requests: reading counts, texts and tool tips from the page does not
    // ask the model again.
    EXPECT_EQ(model->asked, 2);
}

TEST_F(DesignPreviewPage, ModelWithoutDesignsGivesZeroCountsAndEmptyTexts)
{
    // An empty list and a list holding only a null design must give the same result.
    for (const auto& designs : {std::vector<std::shared_ptr<IEmbSubDesign>>{},
                                std::vector<std::shared_ptr<IEmbSubDesign>>{nullptr}}) {
        model->designs = designs;
        auto assistant = ShowPreview(model);
        EXPECT_EQ(assistant->preview->stitchCount(), 0);
        EXPECT_EQ(assistant->preview->colorCount(), 0);
        for (const char* id : {"widthStr", "heightStr"}) {
            EXPECT_EQ(Field(*assistant, id)->StringValue(), "") << id;
            EXPECT_EQ(Field(*assistant, id)->ToolTip(), "") << id;
        }
        document->EndSheet(assistant->GetWindow(), 0);
    }
}

TEST_F(DesignPreviewPage, ModelsFabricTextureIsShownBehindTheDesign)
{
    model->designs = {Box(1000, 500)};
    auto texture = std::make_shared<QorPlatform::Graphics::Image>();
    // 64 words fill the 8 by 8 texture. In ABGR order 0xFF0000FF is opaque with full red and no
    // blue or green.
    const std::vector<uint32_t> red(64, 0xFF0000FFu);
    ASSERT_TRUE(QorSoftware::Graphics::NSImageFromABGR(*texture, 8, 8, red.data(), true,
                                                       QorSoftware::Graphics::eNSImageColorspace_sRGB,
                                                       QorSoftware::Graphics::eNSImageNotFlipped));
    // (texture of the model, whether the view shows it)
    for (const bool given : {true, false}) {
        // The second round takes the texture away, which shows that the red seen in the first
        // comes from the model.
        model->texture = given ? texture : nullptr;
        auto assistant = ShowPreview(model);
        auto view = assistant->preview->ctrlPreview();
        ASSERT_TRUE(view);
        // Compares pointers: the view must hold the model's own image object, not an equal one.
        EXPECT_EQ(view->textureImage == texture, given);
        // Snapshot: the fabric is drawn round the design, red only with the model's texture.
        const auto path = (std::filesystem::path(harness.ConfigFolder()) / "design-preview-texture.png").string();
        ASSERT_TRUE(harness.WriteSnapshotPng(*assistant->GetWindow(), path));
        int32_t w = 0, h = 0;
        const auto samples = QorTest::PngSamples(path, w, h);
        ASSERT_FALSE(samples.empty());
        // In window coordinates y grows upwards, while the rows of the PNG run downwards. With h =
        // 400 and a frame from y = 100 to 300, the top edge is row 400 - 300 = 100, and three rows
        // further in is 103.
        const auto frame = view->ConvertRectToView(view->Bounds(), nullptr);
        // A point inside the preview, near its corner, where no stitch is.
        const int32_t x = int32_t(frame.origin.x) + 3, y = h - int32_t(frame.origin.y + frame.size.height) + 3;
        // Each pixel takes four bytes, red first, and the rows follow each other without gaps.
        const uint8_t* px = &samples[(size_t(y) * size_t(w) + size_t(x)) * 4];
        EXPECT_EQ(px[0] == 255 && px[1] == 0 && px[2] == 0, given)
            << int(px[0]) << "," << int(px[1]) << "," << int(px[2]);
        document->EndSheet(assistant->GetWindow(), 0);
    }
}

TEST_F(DesignPreviewPage, PictureOfTheDesignIsWritten)
{
    model->designs = {Box(1000, 500)};
    auto assistant = ShowPreview(model);
    const auto path = (std::filesystem::path(harness.ConfigFolder()) / "design-preview-page.png").string();
    ASSERT_TRUE(harness.WriteSnapshotPng(*assistant->GetWindow(), path));
    // Without pngcheck on the machine the test still requires that the snapshot is written, but
    // nothing checks the file's structure.
    if (QorTest::HaveTool("pngcheck")) {
        // The quotes keep a path with spaces together, and 2>&1 puts the tool's error messages
        // into the output printed on failure.
        const auto check = QorTest::RunCommand("pngcheck '" + path + "' 2>&1");
        EXPECT_TRUE(check.ok()) << check.output;
    }
}

} // namespace

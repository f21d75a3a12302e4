// The design preview page in an assistant sheet over a quick-create model that has made
// the border of a two-colour picture, reached with Continue as a user would: the counts
// and the width read from the page's view, the tool tip in inches, and the sheet's
// picture against its golden snapshot.
#include "SkeinhubUI1/PictureAssistants/QuickCreate/QCAModel.h"

#include "Databases/ThreadLookup.h"
#include "GeometryDrawing/MeasurementFormat.h"
#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/Headless/GTest/HeadlessTest.h"
#include "Platform/AppKit/Headless/PngSamples.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/Dispatch.h"
#include "Qh4/Emb/SubDesignQueries.h"
#include "SkeinhubUI1/Assistants/DesignPreview/QorPageDesignPreview.h"
#include "SkeinhubUI1/Assistants/Picture/QorPictureModel.h"
#include "SkeinhubUI1/Assistants/Window/QorAssistantWindow.h"
#include "SkeinhubUI1/Assistants/tests/DesignPreviewTestAssistant.h"
#include "SkeinhubUI1/Assistants/tests/ImageToDesignFixtures.h"
#include "SkeinhubUI1/PictureAssistants/tests/PictureAssistantTestSupport.h"
#include "SkeinhubUI1/Pickers/PictureViews/QorViewPhoto.h"
#include "SkeinhubUI1/Pickers/tests/ThreadDbFixture.h"
#include "ThreadLookup/ThreadLookup.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

using namespace QorPlatform::AppKit;
using namespace ImageToDesignTest;
using namespace PictureAssistantTest;
using AssistantTests::PreviewAssistant;
using QorPlatform::Foundation::Make;
using QorPlatform::Foundation::MakeRect;
namespace EE = QorSoftware::EmbroideryEditing;

constexpr const char* kChart = "Robison-Anton Rayon 40";

class QCADesignPreviewScenario : public Headless::HeadlessTest {
protected:
    QCADesignPreviewScenario()
    {
        QorSoftware::Data::InstallThreadLookup();
        document = Make<Window>(MakeRect(60, 60, 900, 700));
        document->MakeKeyAndOrderFront();
    }
    ~QCADesignPreviewScenario() override
    {
        model.reset();
        QorSoftware::Data::SetThreadLookupFactory({});
    }
    std::shared_ptr<TextField> Field(PreviewAssistant& a, const std::string& id)
    {
        return std::dynamic_pointer_cast<TextField>(harness.ViewWithIdentifier(*a.GetWindow(), id));
    }

    TestHome testHome{"qca-preview"};
    PickersTest::ThreadDbFixture db{{{kChart, false, ChartThreads(kChart, SevenColours())}}};
    std::shared_ptr<Window> document;
    std::shared_ptr<QCAModel> model;
};

TEST_F(QCADesignPreviewScenario, BorderOfATwoColourPictureIsShownWithItsCountsAndSize)
{
    model = QCAModel::Create(QCAModel::kModeGivenPicture);
    // The running line goes round the frame 0.3 % inside the picture's edges: this box
    // makes the stitched border 100 mm wide.
    model->setInitialOutputDesignSize({100.3, 100.3});
    model->setType(QCAModel::kBorder);
    // A new picture returns the methods to their defaults: chosen after it.
    model->pictureModel()->setOriginalImage(ImageOf(*Frame(200, 100)));
    model->setBorderMethod(2);
    model->setBorderHasApplique(false);
    // Fleece, unlike the suite's own woven texture, so that the snapshot shows the model's fabric.
    model->SetValueForKey(QorPlatform::Foundation::Value(int64_t(3)), "designFabricType");
    ASSERT_NE(model->thresholdedImage(), nullptr);
    const auto design = model->designForPreview();
    ASSERT_NE(design, nullptr);
    const auto bounds = QorSoftware::Qh4::GetBounds(*design, QorSoftware::Qh4::EGetBounds::Stitches);
    ASSERT_EQ(bounds.right - bounds.left, 1000);

    auto assistant = Make<PreviewAssistant>(model);
    document->BeginSheet(assistant->GetWindow(), [](long) {});
    harness.Click(assistant->button3());
    ASSERT_EQ(assistant->currentPage(), assistant->preview);

    EXPECT_EQ(Field(*assistant, "stitchCount")->IntegerValue(), int64_t(design->GetStitchCount()));
    EXPECT_EQ(Field(*assistant, "colorCount")->IntegerValue(), 1);
    const auto width = Field(*assistant, "widthStr");
    // The formatter's text of 100 mm in tenths; the tool tip the same in inches.
    const auto mm = EE::MmFormatterType(EE::MmFormatterHiPrecision);
    const auto inch = EE::MmFormatterType(EE::MmFormatterHiPrecision | EE::MmFormatterInches);
    EXPECT_EQ(width->StringValue(), EE::QorMeasurementGetValueString(100.0f, mm, false));
    EXPECT_EQ(width->StringValue().rfind("100", 0), 0u) << width->StringValue();
    EXPECT_NE(width->StringValue().find("mm"), std::string::npos) << width->StringValue();
    EXPECT_EQ(width->ToolTip(), EE::QorMeasurementGetValueString(100.0f, inch, false));
    EXPECT_EQ(width->ToolTip(), "3.937\"");
    // The model's own texts are those of the page.
    EXPECT_EQ(model->designWidthStr(), width->StringValue());
    EXPECT_EQ(model->designWidthTooltipStr(), width->ToolTip());

    // The fabric of the design's fabric type, in the suite's background colour, is shown behind it.
    const auto fabric = model->fabricTexture();
    ASSERT_NE(fabric, nullptr);
    const auto view = assistant->preview->ctrlPreview();
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->textureImage, nullptr);
    EXPECT_EQ(view->textureImage->Size().width, fabric->Size().width);
    EXPECT_EQ(view->textureImage->TIFFRepresentation(), fabric->TIFFRepresentation());

    // The sheet against its golden snapshot; QOR_WRITE_GOLDENS=1 writes it anew.
    const std::string golden = std::string(QOR_TEST_DATA_DIR) + "/QCABorderDesignPreview.png";
    const std::string shot = harness.ConfigFolder() + "/QCABorderDesignPreview.png";
    const char* write = std::getenv("QOR_WRITE_GOLDENS");
    if (write && std::string(write) == "1") {
        std::filesystem::create_directories(QOR_TEST_DATA_DIR);
        ASSERT_TRUE(harness.WriteSnapshotPng(*assistant->GetWindow(), golden));
    }
    ASSERT_TRUE(harness.WriteSnapshotPng(*assistant->GetWindow(), shot));
    EXPECT_TRUE(QorTest::SamePngPictures(golden, shot));
    document->EndSheet(assistant->GetWindow(), 0);
}

TEST_F(QCADesignPreviewScenario, PageAsksForADesignNotYetMade)
{
    model = QCAModel::Create(QCAModel::kModeGivenPicture);
    model->setInitialOutputDesignSize({100, 100});
    model->setType(QCAModel::kBorder);
    model->pictureModel()->setOriginalImage(ImageOf(*Frame(200, 100)));
    model->setBorderHasApplique(false);
    ASSERT_NE(model->thresholdedImage(), nullptr);
    ASSERT_EQ(model->designStitchCount(), 0);
    int notices = 0;
    bool onMain = true;
    auto token = QorPlatform::Foundation::Observe(model, "designStitchCount", QorPlatform::Foundation::kObserveNew,
                                                  [&](const QorPlatform::Foundation::ObservedChange&) {
                                                      ++notices;
                                                      onMain = onMain && QorPlatform::Foundation::IsMainThread();
                                                  });
    auto assistant = Make<PreviewAssistant>(model);
    document->BeginSheet(assistant->GetWindow(), [](long) {});
    harness.Click(assistant->button3());
    ASSERT_EQ(assistant->currentPage(), assistant->preview);
    // Built while the page's sheet ran, its statistics announced on the main thread.
    EXPECT_EQ(notices, 1);
    EXPECT_TRUE(onMain);
    EXPECT_GT(model->designStitchCount(), 0);
    EXPECT_EQ(Field(*assistant, "stitchCount")->IntegerValue(), model->designStitchCount());
    EXPECT_EQ(Field(*assistant, "widthStr")->StringValue(), model->designWidthStr());
    document->EndSheet(assistant->GetWindow(), 0);
}

} // namespace

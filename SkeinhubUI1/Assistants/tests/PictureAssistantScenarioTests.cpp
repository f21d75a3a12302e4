// A picture assistant of the four picture pages run as a sheet on a document window, as
// a user would: a PNG chosen in the open panel, Continue, a red-eye rectangle dragged
// and the saturation changed, the result saved (checked by an independent PNG tool),
// the size typed in inches, a flood fill undone and redone, and Done answering 1 with
// the edited picture read from the model. Each page is written as a snapshot.
#include "SkeinhubUI1/Assistants/Pages/QorPageChoosePicture.h"
#include "SkeinhubUI1/Assistants/Pages/QorPageDesignSize.h"
#include "SkeinhubUI1/Assistants/Pages/QorPagePictureOptions.h"
#include "SkeinhubUI1/Assistants/Pages/QorPageRemoveBackground.h"
#include "SkeinhubUI1/Assistants/Window/QorAssistantWindow.h"

#include "SkeinhubUI1/Assistants/tests/CaptureTestBackend.h"
#include "SkeinhubUI1/Assistants/tests/PageTestPictures.h"

#include "Localization/ProgramStrings.h"
#include "Platform/AppKit/Alert.h"
#include "Platform/AppKit/Backend.h"
#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/Headless/GTest/HeadlessTest.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/tests/CommandRunner.h"
#include "Platform/Foundation/tests/TempFolder.h"
#include "SkeinhubUI1/Core/MeasurementEditHelper.h"

#include <gtest/gtest.h>

#include <clocale>
#include <filesystem>
#include <fstream>

namespace {

using namespace PageTests;
using namespace QorPlatform::AppKit;
using QorPlatform::Foundation::ClassBuilder;
using QorPlatform::Foundation::Make;
using QorPlatform::Foundation::MakeRect;
using Point = QorPlatform::Foundation::Point;

// The assistant's model past the choice: the options work on the chosen picture, the
// size and background pages on the options' result.
class PictureAssistantModel : public QorPlatform::Foundation::Object,
                              public QorPictureEffectsModelProtocol,
                              public QorDesignSizeModelProtocol,
                              public QorRemoveBackgroundModelProtocol {
    QOR_OBJECT(PictureAssistantModel, QorPlatform::Foundation::Object)
public:
    using Image = QorPlatform::Graphics::Image;
    // The property names must match the ones the setters pass to SetObserved, so that a change is
    // reported under the name it is registered with.
    static void Describe(ClassBuilder<PictureAssistantModel>& c)
    {
        c.Property("outputDesignWidth", &PictureAssistantModel::outputDesignWidth, &PictureAssistantModel::setOutputDesignWidth)
            .Property("outputDesignHeight", &PictureAssistantModel::outputDesignHeight,
                      &PictureAssistantModel::setOutputDesignHeight);
    }
    std::shared_ptr<Image> pictureEffectsInput() override { return picture->originalImage(); }
    std::shared_ptr<Image> pictureEffectsOutput() override { return effects; }
    void setPictureEffectsOutput(std::shared_ptr<Image> image) override { effects = std::move(image); }
    void setPictureEffectsImage(Image& target, const std::shared_ptr<Image>& image) override { ReplaceContent(target, image); }

    // This is null until the options page has stored its result, so that page has to come earlier.
    std::shared_ptr<Image> designSizePreviewImage() override { return effects; }
    double outputDesignWidth() const override { return m_width; }
    void setOutputDesignWidth(double mm) override { QorPlatform::Foundation::SetObserved(*this, "outputDesignWidth", m_width, mm); }
    double outputDesignHeight() const override { return m_height; }
    void setOutputDesignHeight(double mm) override
    {
        QorPlatform::Foundation::SetObserved(*this, "outputDesignHeight", m_height, mm);
    }
    // Only the display is in inches; the stored width and height stay in millimetres.
    bool isMetric() const override { return false; }

    // The background page starts from the options' result and stores its own in a separate field,
    // so the erased picture never overwrites its input.
    std::shared_ptr<Image> removeBackgroundInput() override { return effects; }
    std::shared_ptr<Image> removeBackgroundOutput() override { return background; }
    void setRemoveBackgroundOutput(std::shared_ptr<Image> image) override { background = std::move(image); }
    void eraseBackground(Image& image, const std::vector<PointI>& points, QorPlatform::Foundation::Size size) override
    {
        QorClearSquaresInPicture(image, points, size);
    }
    void setRemoveBackgroundImage(Image& target, const std::shared_ptr<Image>& image) override { ReplaceContent(target, image); }

    // Made together with the model, because the assistant's constructor already hands it to the
    // choose page.
    std::shared_ptr<QorPictureModel> picture = Make<QorPictureModel>();
    std::shared_ptr<Image> effects, background;

private:
    // The starting 100 mm differs from the 25.4 mm the test types in, so the later check cannot
    // pass on an untouched value.
    double m_width = 100, m_height = 100;
};

class PictureAssistant : public QorAssistantWindow {
    QOR_OBJECT(PictureAssistant, QorAssistantWindow)
public:
    // The argument is moved into the member, so the body must use model and not m, which is empty
    // by then.
    explicit PictureAssistant(std::shared_ptr<PictureAssistantModel> m) : QorAssistantWindow("Picture", false), model(std::move(m))
    {
        setHelpIdentifier("PictureAssistant");
        choose = Make<QorPageChoosePicture>(model->picture, nullptr);
        options = Make<QorPagePictureOptions>(model);
        size = Make<QorPageDesignSize>(model);
        background = Make<QorPageRemoveBackground>(model);
        // The order of these calls is the order Continue walks through: each page reads what an
        // earlier one stored, and the last one shows Done.
        addPage(choose, true);
        addPage(options);
        addPage(size);
        addPage(background);
    }
    std::shared_ptr<PictureAssistantModel> model;
    std::shared_ptr<QorPageChoosePicture> choose;
    std::shared_ptr<QorPagePictureOptions> options;
    std::shared_ptr<QorPageDesignSize> size;
    std::shared_ptr<QorPageRemoveBackground> background;
};

class PictureAssistantScenario : public Headless::HeadlessTest {
protected:
    PictureAssistantScenario()
    {
        // Passing null only asks for the current locale. The answer is copied into a string
        // because the next setlocale call may overwrite it.
        m_locale = std::setlocale(LC_NUMERIC, nullptr);
        // The decimal sign is fixed to a point, so numbers read and written by the fields do not
        // depend on the machine's settings.
        std::setlocale(LC_NUMERIC, "C");
        QorSoftware::Localization::SetProgramStringsTable(QorSoftware::EmbroideryEditing::kMeasurementStringsTable,
                                                          QorSoftware::EmbroideryEditing::MeasurementStringsEnglish());
        document = Make<Window>(MakeRect(40, 40, 1000, 760));
        document->SetTitle("Design 1");
        document->MakeKeyAndOrderFront();
    }
    // The string table and the locale outlive the fixture, so both are put back for the tests that
    // follow.
    ~PictureAssistantScenario() override
    {
        QorSoftware::Localization::SetProgramStringsTable(QorSoftware::EmbroideryEditing::kMeasurementStringsTable, {});
        std::setlocale(LC_NUMERIC, m_locale.c_str());
    }
    void ExpectPassesPngcheck(const std::string& path)
    {
        // Where the tool is not installed the check is skipped, and the test still passes.
        if (!QorTest::HaveTool("pngcheck"))
            return;
        // The quotes keep a path with spaces together, and errors are joined to the output so that
        // a failure message shows them.
        const auto check = QorTest::RunCommand("pngcheck '" + path + "' 2>&1");
        EXPECT_TRUE(check.ok()) << check.output;
    }
    void Snapshot(Window& window, const std::string& name)
    {
        const auto path = (std::filesystem::path(harness.ConfigFolder()) / name).string();
        // A failed assertion here leaves only this helper; the calling test goes on.
        ASSERT_TRUE(harness.WriteSnapshotPng(window, path));
        ExpectPassesPngcheck(path);
    }
    void AnswerPanelWith(const std::string& path)
    {
        // Call this before the click that opens the panel. The path is captured by value because
        // the handler runs after this function has returned; a modal that is not a panel is
        // answered with 0.
        harness.AnswerModal([path](ModalRequest& r) -> long {
            if (!r.panel)
                return 0;
            r.panel->SetURLs({path});
            return kModalResponseOK;
        });
    }

    // The choose-picture page lists devices when its view loads: none here.
    CaptureTests::BackendInUse noDevices{std::make_shared<CaptureTests::FakeBackend>()};
    std::string m_locale;
    QorTest::TempFolder folder{"qor-picture-assistant"};
    std::shared_ptr<Window> document;
};

TEST_F(PictureAssistantScenario, APictureIsChosenImprovedSizedAndClearedThenHandedBack)
{
    // A red eye on a grey face with a white background, 700 x 500.
    const auto fixture = folder.file("portrait.png").string();
    {
        const auto png = PngBytes(*MakeBitmap(700, 500, [](int32_t x, int32_t y) {
            const int32_t dx = x - 350, dy = y - 250;
            // The face is a disc of radius 180 around (350, 250). Pixel (2, 2) has dx -348 and dy
            // -248, whose squares add up to 182608, more than 32400, so it is white.
            if (dx * dx + dy * dy > 180 * 180)
                return kWhite;
            // The eye covers x 300 to 329 and y 220 to 249, so (315, 235) lies in its middle while
            // (350, 250) is plain face.
            return x >= 300 && x < 330 && y >= 220 && y < 250 ? kRed : 0xFF6080A0u;
        }));
        // The stream is a temporary, so the file is written out and closed at the end of this
        // statement, before the panel hands it over.
        std::ofstream(fixture, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
    }
    auto model = Make<PictureAssistantModel>();
    model->picture->setAutolevels(false);
    auto assistant = Make<PictureAssistant>(model);
    std::vector<long> codes;
    std::shared_ptr<QorPlatform::Graphics::Image> handedBack;
    // The result is read from the model inside the callback, and only for the finishing code, so
    // handedBack stays null if the sheet ends any other way.
    document->BeginSheet(assistant->GetWindow(), [&](long code) {
        codes.push_back(code);
        if (code == QorAssistantWindow::kCodeFinished)
            handedBack = model->removeBackgroundOutput();
    });
    auto sheet = assistant->GetWindow();
    harness.RunUntilIdle();

    // Choose: nothing yet, so Continue waits for the picture.
    EXPECT_FALSE(assistant->button3()->IsEnabled());
    AnswerPanelWith(fixture);
    harness.Click(harness.ViewWithIdentifier(*sheet, "onSelectFilePressed:"));
    harness.RunUntilIdle();
    EXPECT_EQ(assistant->choose->imageName(), "portrait.png");
    // The rest depends on leaving this page, so the test stops here if the button is still
    // disabled.
    ASSERT_TRUE(assistant->button3()->IsEnabled());
    Snapshot(*sheet, "picture-assistant-choose.png");
    harness.Click(assistant->button3());
    ASSERT_EQ(assistant->currentPage(), assistant->options);

    // Options: red-eye removal on, a rectangle dragged from lower right to upper left.
    harness.Click(harness.ViewWithIdentifier(*sheet, "redEyeRemoval"));
    ASSERT_TRUE(assistant->options->redEyeRemoval());
    auto source = assistant->options->ctrlSource.lock();
    // Taken after the option is switched on but before any rectangle exists, so the later
    // comparison shows what the rectangle alone does.
    const auto before = Pixels(assistant->options->outputImage());
    ASSERT_TRUE(before);
    const auto frame = source->rectImage();
    const auto centre = QorPlatform::Foundation::Point{source->Bounds().size.width / 2, source->Bounds().size.height / 2};
    const double scale = source->Bounds().size.width / frame.size.width;
    // Turns a picture pixel into a view point, measured from the centre, with y reversed because
    // picture rows run down. At a scale of 0.5, pixel (340, 210) lies 5 points left of the centre
    // and 20 above it.
    const auto viewPoint = [&](double px, double py) { return Point{centre.x + (px - 350) * scale, centre.y - (py - 250) * scale}; };
    // The drag starts at x 340 and ends at x 290, so the page has to swap left and right. The
    // middle point must leave no trace in the final rectangle.
    harness.MouseDownAt(source, viewPoint(340, 210));
    harness.MouseDragTo(source, viewPoint(320, 235));
    harness.MouseUpAt(source, viewPoint(290, 260));
    ASSERT_EQ(assistant->options->redEyeRemovalRects().size(), 1u);
    const auto r = assistant->options->redEyeRemovalRects()[0];
    // The tolerance of 2 pixels allows for rounding between view points and picture pixels.
    EXPECT_NEAR(r.left, 290, 2) << r;
    EXPECT_NEAR(r.top, 210, 2) << r;
    EXPECT_NEAR(r.right, 340, 2) << r;
    EXPECT_NEAR(r.bottom, 260, 2) << r;
    EXPECT_LT(r.left, r.right);
    EXPECT_LT(r.top, r.bottom);
    auto levelled = Pixels(assistant->options->outputImage());
    ASSERT_TRUE(levelled);
    EXPECT_LT(Red(At(*levelled, 315, 235)), Red(At(*before, 315, 235))) << "the eye is less red";
    // The saturation slider: the result follows 0.2 s after the last step.
    assistant->options->setSaturation(-3);
    assistant->options->setSaturation(-6);
    // Moves the clock past the 0.2 s delay, so the changed saturation is in the result before it
    // is saved.
    harness.Advance(0.3);
    // Saved as PNG through the save panel.
    const auto saved = folder.file("improved.png").string();
    // A new answer is needed here, since the earlier one would give the path of the source
    // picture.
    AnswerPanelWith(saved);
    harness.Click(harness.ViewWithIdentifier(*sheet, "savePicture:"));
    harness.RunUntilIdle();
    ASSERT_TRUE(std::filesystem::exists(saved));
    ExpectPassesPngcheck(saved);
    Snapshot(*sheet, "picture-assistant-options.png");
    harness.Click(assistant->button3());
    ASSERT_EQ(assistant->currentPage(), assistant->size);
    // The size and background pages both read this image, so going on without it would be
    // pointless.
    ASSERT_TRUE(model->effects);

    // Size: the model is in inches; 1 inch stores 25.4 mm.
    auto width = assistant->size->ctrlWidthTF.lock();
    // The field must have the focus first, because the keys that follow go to the first responder.
    ASSERT_TRUE(sheet->MakeFirstResponder(width));
    // Selecting everything makes the typed 1 replace the old value instead of being added to it.
    harness.PressKey(0, kCommandKeyMask, "a");
    harness.Type("1");
    // Return ends the editing, which is what passes the value on to the model.
    harness.PressKey(KeyCode::kReturn, 0, "\r");
    harness.RunUntilIdle();
    EXPECT_NEAR(model->outputDesignWidth(), 25.4, 1e-4);
    Snapshot(*sheet, "picture-assistant-size.png");
    harness.Click(assistant->button3());
    ASSERT_EQ(assistant->currentPage(), assistant->background);

    // Background: a flood fill in the white corner, undone, and done again.
    harness.Click(harness.ViewWithIdentifier(*sheet, "isFloodFillSelected"));
    ASSERT_TRUE(assistant->background->isFloodFillSelected());
    auto preview = assistant->background->ctrlPreview.lock();
    const auto corner = [&] {
        assistant->background->qorResetCursorRects(*preview);
        // The view's y runs up, so height minus 5 is 5 points below the top edge. The fill spreads
        // through the connected white, so it also reaches pixel (2, 2), which the checks read.
        assistant->background->qorMouseDown(*preview, Point{5, preview->DocumentSize().height - 5});
        harness.RunUntilIdle();
    };
    corner();
    EXPECT_EQ(Alpha(At(*Pixels(assistant->background->outputImage()), 2, 2)), 0);
    harness.Click(harness.ViewWithIdentifier(*sheet, "onUndoPressed:"));
    // Alpha back at 255 shows that undo restored the pixel, and with the single step taken back
    // nothing is left to undo.
    EXPECT_EQ(Alpha(At(*Pixels(assistant->background->outputImage()), 2, 2)), 255);
    EXPECT_FALSE(assistant->background->canUndo());
    // The fill is repeated so that the picture handed back is the cleared one and not the restored
    // one.
    corner();
    Snapshot(*sheet, "picture-assistant-background.png");
    EXPECT_EQ(assistant->button3()->Title(), "Done");
    harness.Click(assistant->button3());
    // Comparing the whole list also proves that the sheet ended only once.
    EXPECT_EQ(codes, std::vector<long>{1});
    ASSERT_TRUE(handedBack);
    auto result = Pixels(handedBack);
    ASSERT_TRUE(result);
    EXPECT_EQ(Alpha(At(*result, 2, 2)), 0) << "the background is gone";
    // The face differs in colour from the white around it, so the fill stops at its edge and the
    // centre stays opaque.
    EXPECT_EQ(Alpha(At(*result, 350, 250)), 255) << "the face stays";
    // Finishing must also detach the sheet, leaving the document window free again.
    EXPECT_EQ(document->AttachedSheet(), nullptr);
}

} // namespace

/*
 * Drives the choose-picture page without a screen and checks what a picked, pasted, imported or
 * edited picture leaves behind in the page, in the picture model and in the assistant's continue
 * state. The fixture owns the model, the assistant, a temporary folder and a fake capture backend,
 * and Open puts a page on them in a window, with or without a drawing side. A test queues its
 * answers to panels, alerts and menus before the action that brings them up, then runs the main
 * loop until idle and compares the results. Where a worker takes part, idling is followed by a
 * timed wait for the result.
 */
#include "SkeinhubUI1/Assistants/Pages/QorPageChoosePicture.h"

#include "SkeinhubUI1/Assistants/ImageCapture/QorImageCapture.h"
#include "SkeinhubUI1/Assistants/tests/CaptureTestBackend.h"
#include "SkeinhubUI1/Assistants/tests/PageTestDoubles.h"
#include "SkeinhubUI1/Assistants/tests/PageTestPictures.h"

#include "Platform/AppKit/Alert.h"
#include "Platform/AppKit/Backend.h"
#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/Headless/GTest/HeadlessTest.h"
#include "Platform/AppKit/Menu.h"
#include "Platform/AppKit/Pasteboard.h"
#include "Platform/AppKit/PopUpButton.h"
#include "Platform/AppKit/View.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/tests/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>

namespace {

using namespace PageTests;
using namespace QorPlatform::AppKit;
using QorPlatform::Foundation::Make;
using QorPlatform::Foundation::MakeRect;
using Bytes = IDrawingPictures::Bytes;
using SizeI = QorSoftware::CommonTypes::SizeI;

// Binary mode keeps the bytes as given on platforms that translate line ends. The stream's
// destructor flushes and closes the file, so it is complete once this returns. Empty input still
// creates a file, of zero length.
void WriteFile(const std::filesystem::path& path, const Bytes& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// The model and the assistant live as long as the fixture, while Open may be called several times
// in one test. A later page therefore starts on the model the earlier one filled.
class ChoosePictureTest : public Headless::HeadlessTest {
protected:
    // Null stands for a page that has no drawing side. The fake is also kept in the fixture, so a
    // test can inspect or change the same object the page was given. The view is in a key window
    // before initializePage and activatePage run, which the sheet tests rely on: they expect
    // imports to attach to this window.
    void Open(std::shared_ptr<FakeDrawings> withDrawings)
    {
        drawings = std::move(withDrawings);
        page = Make<QorPageChoosePicture>(model, drawings);
        window = Make<Window>(MakeRect(40, 40, 600, 460));
        window->ContentView()->AddSubview(page->GetView());
        window->MakeKeyAndOrderFront();
        page->initializePage(assistant);
        page->activatePage();
    }
    // The next panel chooses the file (none: cancelled); the types it offered are kept.
    void AnswerPanelWith(const std::string& path)
    {
        // The path is captured by value because the answer runs later, when the page opens its
        // panel and this function has already returned.
        harness.AnswerModal([this, path](ModalRequest& r) -> long {
            if (!r.panel)
                return 0;
            // Recorded before the cancel check, so a cancelled panel also replaces the types of
            // the panel before it.
            offeredTypes = r.panel->AllowedFileTypes();
            if (path.empty())
                return 0;
            r.panel->SetURLs({path});
            return kModalResponseOK;
        });
    }
    // The next alert: its message is kept, answered with the code.
    void AnswerAlert(long code)
    {
        // The message is collected rather than checked here, so a test can also show that no alert
        // came up by finding the list empty. A modal that is no alert leaves a marker text, which
        // then fails the comparison with the expected message. The tests answer 1000 to go on and
        // 1001 to cancel.
        harness.AnswerModal([this, code](ModalRequest& r) -> long {
            alerts.push_back(r.alert ? r.alert->MessageText() : std::string("not an alert"));
            return code;
        });
    }
    // A name used twice in one test overwrites the earlier file, since opening the stream
    // truncates it.
    std::string Fixture(const std::string& name, const Bytes& bytes)
    {
        const auto path = folder.file(name);
        WriteFile(path, bytes);
        return path.string();
    }
    // One pixel word fills the whole bitmap, so a test that uses this tells pictures apart by
    // their size.
    std::string PngFixture(const std::string& name, int32_t w, int32_t h, uint32_t word = kGrey)
    {
        return Fixture(name, PngBytes(*MakeBitmap(w, h, [word](int32_t, int32_t) { return word; })));
    }
    // Runs the main loop while waiting instead of sleeping, because blocks that workers post back
    // to the main queue would otherwise not be run. The limit is five seconds, and callers test
    // the result so that a timeout shows as a failure.
    bool WaitFor(const std::function<bool()>& done)
    {
        return QorPlatform::Foundation::RunMainLoopUntil(done, std::chrono::milliseconds(5000));
    }
    std::shared_ptr<Button> ButtonOutlet(const std::weak_ptr<Button>& b) { return b.lock(); }
    // The browser lists these cameras and scanners from now on.
    void UseDevices(std::vector<QorPlatform::ImageCapture::CaptureDevice> list)
    {
        // The backend object stays the same and just its list changes, so a test can still empty
        // the list while a sheet is open.
        devices->devices = std::move(list);
        QorDeviceBrowser::SetBackendForTesting(devices);
    }
    // The user clicks the other-sources pop-up and chooses the item in its import submenu
    // (which the desktop fills as the pop-up opens).
    // The import submenu opened as the user would see it: an opening lists the devices on
    // a worker and shows those known when it opened, so a first opening in a fresh program
    // waits for its listing and opens again.
    void UpdateImportMenu()
    {
        auto menu = page->importImageMenu.lock();
        menu->Update();
        QorPlatform::Foundation::RunMainLoopUntil([] { return !QorDeviceBrowser::getDeviceBrowser()->isListing(); },
                                                  std::chrono::seconds(30));
        menu->Update();
    }
    // The listing comes first so that the item exists when the pop-up opens. The menu answer is
    // queued before the click because the click is what opens the menu. For "Cam A" the path
    // answered is "Import Picture/Cam A".
    void ChooseImportItem(const std::string& title)
    {
        UpdateImportMenu();
        harness.AnswerContextMenu("Import Picture/" + title);
        harness.Click(page->ctrlOtherSourcesPopUp.lock());
        harness.RunUntilIdle();
    }

    // Must stay declared before backendInUse, whose initializer uses it: members are built in
    // declaration order and destroyed in reverse.
    std::shared_ptr<CaptureTests::FakeBackend> devices = std::make_shared<CaptureTests::FakeBackend>();
    CaptureTests::BackendInUse backendInUse{devices};
    QorTest::TempFolder folder{"qor-choose-picture"};
    std::shared_ptr<QorPictureModel> model = Make<QorPictureModel>();
    std::shared_ptr<FakeAssistant> assistant = Make<FakeAssistant>();
    std::shared_ptr<FakeDrawings> drawings;
    std::shared_ptr<QorPageChoosePicture> page;
    std::shared_ptr<Window> window;
    std::vector<std::string> offeredTypes, alerts;
};

TEST_F(ChoosePictureTest, WithoutTheDrawingSideRasterPicturesStillWork)
{
    Open(nullptr);
    EXPECT_FALSE(page->canLaunchBrushwise());
    EXPECT_FALSE(page->createNewPictureButton.lock()->IsEnabled());
    EXPECT_FALSE(page->editPictureButton.lock()->IsEnabled());
    EXPECT_FALSE(assistant->continueEnabled());

    const auto path = PngFixture("flower.png", 700, 500);
    AnswerPanelWith(path);
    page->onSelectFilePressed(nullptr); harness.RunUntilIdle();
    // The two drawing formats are missing from the panel when there is no drawing side to read
    // them. Comparing counts instead of mere presence also catches a type listed twice.
    EXPECT_EQ(std::count(offeredTypes.begin(), offeredTypes.end(), "bwd"), 0);
    EXPECT_EQ(std::count(offeredTypes.begin(), offeredTypes.end(), "svg"), 0);
    EXPECT_EQ(std::count(offeredTypes.begin(), offeredTypes.end(), "png"), 1);
    ASSERT_TRUE(model->originalImage());
    EXPECT_EQ(model->originalImage()->Size().width, 700);
    EXPECT_EQ(page->imageName(), "flower.png");
    // Choosing a file makes its folder the model's default path.
    EXPECT_EQ(model->defaultPath(), folder.path().string());
    EXPECT_TRUE(page->currentBwdBytes().empty());
    EXPECT_TRUE(assistant->continueEnabled());
    // Continue needs a picture, while Edit needs a held drawing, so a raster picture enables the
    // first and not the second.
    EXPECT_FALSE(page->editPictureButton.lock()->IsEnabled());
    // No drawing is held: a second choice asks nothing.
    AnswerPanelWith("");
    page->onSelectFilePressed(nullptr); harness.RunUntilIdle();
    EXPECT_TRUE(alerts.empty());
}

TEST_F(ChoosePictureTest, LargePicturesAreRedrawnWithinTheDrawingLimitBeforeTheyBecomeDrawings)
{
    Open(std::make_shared<FakeDrawings>());
    // The longer side is brought to 2500 and the other follows in proportion, rounded: 2000 * 2500
    // / 3000 = 1666.7 gives 1667, and 1200 * 2500 / 3600 = 833.3 gives 833. A square of exactly
    // 2500 passes unchanged. One canvas per picture shows that the reduction is done before the
    // drawing side is asked, not by a second attempt.
    const struct {
        int32_t w, h;
        SizeI first;
        size_t conversions;
    } cases[] = {{3000, 2000, {2500, 1667}, 1}, {2500, 2500, {2500, 2500}, 1}, {1200, 3600, {833, 2500}, 1}};
    for (const auto& c : cases) {
        // The fake is shared by the cases, so its record is emptied to make index 0 the canvas of
        // this case.
        drawings->rasterCanvases.clear();
        auto picture = Picture(*MakeBitmap(c.w, c.h, [](int32_t x, int32_t) { return x % 2 ? kWhite : kGrey; }));
        ASSERT_TRUE(page->convertNSImageToBWD(picture)) << c.w << "x" << c.h;
        ASSERT_EQ(drawings->rasterCanvases.size(), c.conversions);
        EXPECT_EQ(drawings->rasterCanvases[0], c.first) << c.w << "x" << c.h;
        EXPECT_TRUE(FakeDrawings::IsDrawing(page->currentBwdBytes()));
    }
    // What the drawing side gets is that many pixels of PNG.
    int32_t w = 0, h = 0;
    // The model still holds the last case, the portrait one, so here the side that meets the 1500
    // limit is the height.
    auto rendered = Pixels(model->originalImage());
    ASSERT_TRUE(rendered);
    w = rendered->GetSize().width, h = rendered->GetSize().height;
    EXPECT_EQ(std::max(w, h), 1500) << "shown at most 1500 pixels wide";
}

TEST_F(ChoosePictureTest, LargeJpegsAreDecodedNoLargerThanTheirLaterUsesNeed)
{
    // A 3100 x 1600 photograph: without the drawing side the model keeps at most 1500
    // pixels a side, so the file is decoded at half size. The model's pictures then
    // differ from those of the whole decoding by resampling alone: on average at most
    // kMeanTolerance levels a channel. With the drawing side (2500) it is decoded whole.
    constexpr double kMeanTolerance = 1.5;
    // A finely patterned disc of radius 500 lies on slow gradients, giving the comparison both
    // sharp detail and smooth areas. The channel sums stay below 256, for example 120 + 3099 / 40
    // = 197 and 150 + 1599 / 20 = 229, so none spills into the next channel's bits.
    const auto photo = MakeBitmap(3100, 1600, [](int32_t x, int32_t y) {
        const int32_t dx = x - 1550, dy = y - 800;
        const bool disc = dx * dx + dy * dy < 500 * 500;
        return disc ? 0xFF000000u | uint32_t(40 + x % 97) | uint32_t(90 + y % 61) << 8 | 30u << 16
                    : 0xFF000000u | uint32_t(120 + x / 40) | uint32_t(150 + y / 20) << 8 | 200u << 16;
    });
    const auto picture = Picture(*photo);
    auto rep = std::dynamic_pointer_cast<QorPlatform::Graphics::BitmapImageRep>(picture->Representations().front());
    QorPlatform::Graphics::BitmapEncodeProperties properties;
    properties.compressionFactor = 0.9f;
    const auto jpeg = rep->RepresentationUsingType(QorPlatform::Graphics::BitmapFileType::Jpeg, properties);
    const auto path = Fixture("photo.jpg", jpeg);

    Open(nullptr);
    // The fit side is the largest side a later use needs, and it depends on whether a drawing side
    // is present. The end of this test opens a second page to check the other value.
    EXPECT_EQ(page->pictureFitSide(), kQorPictureModelMaximumSide);
    AnswerPanelWith(path);
    page->onSelectFilePressed(nullptr);
    harness.RunUntilIdle();
    ASSERT_TRUE(model->originalImage());
    // The reference: a second model, fed the full decoding of the same JPEG bytes without going
    // through the page.
    auto whole = Make<QorPictureModel>();
    whole->setOriginalImage(QorPlatform::Graphics::Image::WithData(jpeg.data(), jpeg.size()));
    // With autolevels on, both models hand out a picture scaled to the same size. With it off they
    // hand out the original, where the reduced decoding shows: 1550 x 800 pixels that still
    // measure 3100 points across, so layout by points is unaffected.
    for (const bool levels : {true, false}) {
        model->setAutolevels(levels);
        whole->setAutolevels(levels);
        const auto reduced = Pixels(model->originalImage()), full = Pixels(whole->originalImage());
        ASSERT_TRUE(reduced && full);
        // The plain original is the decoded file itself: half the pixels, the same points.
        EXPECT_EQ(reduced->GetSize(), levels ? full->GetSize() : (SizeI{1550, 800}));
        EXPECT_DOUBLE_EQ(model->originalImage()->Size().width, levels ? 1500 : 3100);
    }
    // The loop ended with autolevels off. They are turned on again because the pixel comparison
    // needs two pictures of equal size.
    model->setAutolevels(true);
    whole->setAutolevels(true);
    const auto reduced = Pixels(model->originalImage()), full = Pixels(whole->originalImage());
    // The height is 1600 * 1500 / 3100 = 774.2, rounded to 774. The half-size decoding gives the
    // same, as 800 * 1500 / 1550 is the same ratio.
    ASSERT_EQ(reduced->GetSize(), (SizeI{1500, 774}));
    ASSERT_EQ(full->GetSize(), reduced->GetSize());
    double difference = 0;
    const size_t n = size_t(1500) * 774;
    // Sums the absolute differences of the three colour channels, leaving the top byte out, and
    // divides by 3 * 1,161,000 samples. Both values are cast to int before subtracting, since an
    // unsigned difference would wrap when the second is larger.
    for (size_t i = 0; i < n; ++i)
        for (int c = 0; c < 3; ++c)
            difference += std::abs(int((reduced->GetData()[i] >> (8 * c)) & 0xFF) - int((full->GetData()[i] >> (8 * c)) & 0xFF));
    EXPECT_LE(difference / double(3 * n), kMeanTolerance);

    page = nullptr;
    Open(Make<FakeDrawings>());
    EXPECT_EQ(page->pictureFitSide(), QorPageChoosePicture::kMaxDrawingSide);
}

TEST_F(ChoosePictureTest, ABwdFileIsReadOnTheGlobalQueueAndShownOnTheMainQueue)
{
    Open(std::make_shared<FakeDrawings>());
    const auto drawing = FakeDrawings::Wrap(PngBytes(*MakeBitmap(600, 500, [](int32_t, int32_t) { return kRed; })));
    AnswerPanelWith(Fixture("rose.bwd", drawing));
    page->onSelectFilePressed(nullptr); harness.RunUntilIdle();
    EXPECT_EQ(std::count(offeredTypes.begin(), offeredTypes.end(), "bwd"), 1);
    // The file is read on a worker, so an idle main loop does not yet mean it has arrived. The
    // name serves as the sign that the drawing has been taken over.
    ASSERT_TRUE(WaitFor([&] { return page->imageName() == "rose.bwd"; }));
    EXPECT_FALSE(drawings->loadedOnMain);
    EXPECT_TRUE(drawings->renderedOnMain);
    EXPECT_EQ(page->currentBwdBytes(), drawing);
    EXPECT_TRUE(page->editPictureButton.lock()->IsEnabled());
    EXPECT_TRUE(assistant->continueEnabled());
    // Kept to compare by pointer later: the same image object must still be in the model after a
    // cancelled or failed choice.
    const auto shown = model->originalImage();

    // Now a drawing is held: choosing asks first, and Cancel ends there.
    AnswerAlert(1001);
    page->onSelectFilePressed(nullptr); harness.RunUntilIdle();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0], "This will overwrite your image. Do you want to continue?");
    // Shows that the queued alert answer was used up. No panel answer was queued, as Cancel must
    // end the choice before a panel opens.
    EXPECT_EQ(harness.PendingAnswers(), 0u);

    // OK, then a file the drawing side cannot read: nothing changes.
    AnswerAlert(1000);
    AnswerPanelWith(Fixture("broken.bwd", Bytes{'j', 'u', 'n', 'k'}));
    page->onSelectFilePressed(nullptr); harness.RunUntilIdle();
    // Waits until the fake has counted the second load. Without this the checks below could pass
    // simply because the worker had not reached the broken file yet.
    ASSERT_TRUE(WaitFor([&] { return drawings->loads == 2; }));
    // Lets the main loop run what the finished load may have posted back, so a wrong late change
    // would be seen.
    harness.RunUntilIdle();
    EXPECT_EQ(model->originalImage(), shown);
    EXPECT_EQ(page->currentBwdBytes(), drawing);
    EXPECT_EQ(page->imageName(), "rose.bwd");
}

TEST_F(ChoosePictureTest, SvgFilesBecomeDrawingsOrAreRefusedWithAnAlert)
{
    Open(std::make_shared<FakeDrawings>());
    const auto before = model->originalImage();
    AnswerPanelWith(Fixture("empty.svg", Bytes{'<', 's', 'v', 'g', '/', '>'}));
    page->onSelectFilePressed(nullptr); harness.RunUntilIdle();
    // The name is taken over even though the drawing is empty, so name and picture do not have to
    // change together.
    EXPECT_EQ(page->imageName(), "empty.svg");
    EXPECT_EQ(model->originalImage(), before) << "a drawing without content changes no picture";

    // Here the panel answer precedes the alert answer, the reverse of the overwrite question: the
    // refusal can come only after the file has been chosen and read. No drawing is held yet, so
    // the single alert counted is the refusal.
    AnswerPanelWith(Fixture("broken.svg", Bytes{'<'}));
    AnswerAlert(1000);
    page->onSelectFilePressed(nullptr); harness.RunUntilIdle();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0], "Cannot read the SVG file");
    // A refused file leaves the name of the one before it.
    EXPECT_EQ(page->imageName(), "empty.svg");

    // The file's bytes are the same as those of empty.svg. What the fake drawing side returns is
    // set here, and that alone makes this case succeed.
    drawings->svgDrawing = FakeDrawings::Wrap(PngBytes(*MakeBitmap(500, 500, [](int32_t, int32_t) { return kRed; })));
    AnswerPanelWith(Fixture("star.svg", Bytes{'<', 's', 'v', 'g', '/', '>'}));
    page->onSelectFilePressed(nullptr); harness.RunUntilIdle();
    // Drawing bytes and picture are awaited together, because the checks below need the finished
    // state.
    ASSERT_TRUE(WaitFor([&] { return !page->currentBwdBytes().empty() && model->originalImage(); }));
    EXPECT_EQ(page->imageName(), "star.svg");
    EXPECT_EQ(page->currentBwdBytes(), *drawings->svgDrawing);
}

TEST_F(ChoosePictureTest, FilesThatAreNotUsablePicturesLeaveTheModelWithoutAPicture)
{
    Open(nullptr);
    auto png = PngBytes(*MakeBitmap(520, 510, [](int32_t, int32_t) { return kGrey; }));
    // A PNG header claiming 100,000 x 100,000 pixels.
    auto huge = Bytes(png.begin(), png.begin() + 33);
    for (int i : {16, 20}) {
        huge[i] = 0x00, huge[i + 1] = 0x01, huge[i + 2] = 0x86, huge[i + 3] = 0xA0;
    }
    const struct {
        const char* name;
        Bytes bytes;
    } cases[] = {{"truncated.png", Bytes(png.begin(), png.begin() + Bytes::difference_type(png.size() / 2))},
                 {"zero.png", Bytes{}},
                 {"huge.png", huge},
                 {"letter.png", Bytes{'D', 'e', 'a', 'r', ' ', 'S', 'i', 'r'}}};
    // The cases share one page and model. Since none may leave a picture, each starts from the
    // same empty state as the first.
    for (const auto& c : cases) {
        AnswerPanelWith(Fixture(c.name, c.bytes));
        page->onSelectFilePressed(nullptr); harness.RunUntilIdle();
        EXPECT_FALSE(model->originalImage()) << c.name;
        EXPECT_FALSE(assistant->continueEnabled()) << c.name;
        EXPECT_TRUE(page->imageName().empty()) << c.name;
    }
}

TEST_F(ChoosePictureTest, APictureThatIsNotADrawingLetsGoOfTheEarlierDrawing)
{
    Open(std::make_shared<FakeDrawings>());
    ASSERT_TRUE(page->convertNSImageToBWD(Picture(*MakeBitmap(600, 600, [](int32_t, int32_t) { return kRed; }))));
    ASSERT_FALSE(page->currentBwdBytes().empty());
    const auto path = PngFixture("camera.png", 700, 500);

    // The camera, the pasteboard and a device import through the open panel stand-in.
    const struct {
        const char* source;
        std::function<void()> run;
        // The camera case is answered by an open panel, which stands in for the picture taker. The
        // pasteboard case puts no text beside the picture, so the page falls back to its fixed
        // name.
        std::string name;
    } cases[] = {{"camera", [&] { AnswerPanelWith(path); page->clickCamera(nullptr); harness.RunUntilIdle(); }, "Image from Camera."},
                 {"pasteboard",
                  [&] {
                      auto& pb = Pasteboard::General();
                      pb.ClearContents();
                      pb.SetData(PngBytes(*MakeBitmap(700, 500, [](int32_t, int32_t) { return kGrey; })), kPasteboardTypePNG);
                      page->clickPaste(nullptr);
                  },
                  "Image from Pasteboard."}};
    for (const auto& c : cases) {
        // Holds a drawing again before each source, as the source before it has just let go of it.
        ASSERT_TRUE(page->convertNSImageToBWD(Picture(*MakeBitmap(600, 600, [](int32_t, int32_t) { return kRed; }))));
        c.run();
        EXPECT_TRUE(page->currentBwdBytes().empty()) << c.source;
        EXPECT_FALSE(page->editPictureButton.lock()->IsEnabled()) << c.source;
        EXPECT_EQ(page->imageName(), c.name) << c.source;
        ASSERT_TRUE(model->originalImage()) << c.source;
        // The drawing was 600 wide and the new pictures are 700, so the width shows that the
        // picture was replaced and not merely kept.
        EXPECT_EQ(model->originalImage()->Size().width, 700) << c.source;
    }
}

TEST_F(ChoosePictureTest, ImportedPicturesBecomeDrawingsWhenTheyCanAndPlainPicturesOtherwise)
{
    for (const bool withDrawings : {true, false}) {
        Open(withDrawings ? std::make_shared<FakeDrawings>() : nullptr);
        std::shared_ptr<Window> sheetParent;
        // The importer calls its completion before returning, so the picture reaches the page
        // within importPicture. It also records the window it is given, which must be the page's
        // own so that a sheet can attach there.
        page->setImageImporter([&](const std::shared_ptr<Window>& w, QorPageChoosePicture::ImageCompletion done) {
            sheetParent = w;
            done(Picture(*MakeBitmap(800, 600, [](int32_t, int32_t) { return kGrey; })));
        });
        page->importPicture(nullptr); harness.RunUntilIdle();
        EXPECT_EQ(sheetParent, window);
        EXPECT_EQ(page->imageName(), "Imported Image");
        EXPECT_EQ(!page->currentBwdBytes().empty(), withDrawings);
        EXPECT_TRUE(assistant->continueEnabled());
        // Nothing arriving changes nothing.
        page->setImageImporter([](const std::shared_ptr<Window>&, QorPageChoosePicture::ImageCompletion done) { done(nullptr); });
        const auto shown = model->originalImage();
        page->importPicture(nullptr); harness.RunUntilIdle();
        EXPECT_EQ(model->originalImage(), shown);
    }
    // No device side given: the open panel stands in, as a sheet on the page's window.
    page->setImageImporter({});
    bool asSheet = false;
    harness.AnswerModal([&](ModalRequest& r) -> long {
        asSheet = r.asSheet;
        return 0;
    });
    page->importPicture(nullptr); harness.RunUntilIdle();
    EXPECT_TRUE(asSheet);
}

TEST_F(ChoosePictureTest, TheImportSubmenuListsTheDevicesAndPhotosRunsTheOpenPanelAsASheet)
{
    UseDevices({CaptureTests::Camera("Cam A"), CaptureTests::Scanner("Flatbed")});
    Open(nullptr);
    auto menu = page->importImageMenu.lock();
    ASSERT_TRUE(menu);
    UpdateImportMenu();
    std::string titles;
    // Joins the items into one string, so a single comparison checks titles, order and separators
    // together.
    for (const auto& item : menu->Items())
        titles += (item->IsSeparatorItem() ? std::string("---") : item->Title()) + "|";
    EXPECT_EQ(titles, "Photos...|---|Cameras|Cam A|---|Scanners|Flatbed|");
    // The devices and "Photos..." share one target and action, so the page has to tell them apart
    // by the item chosen.
    for (const char* title : {"Photos...", "Cam A", "Flatbed"}) {
        EXPECT_EQ(menu->ItemWithTitle(title)->Target(), page) << title;
        EXPECT_EQ(menu->ItemWithTitle(title)->Action(), QorPlatform::Foundation::Sel("importPicture:")) << title;
    }

    const auto path = PngFixture("photo.png", 640, 500);
    bool onPageWindow = false;
    harness.AnswerModal([&](ModalRequest& r) -> long {
        if (r.kind != ModalRequest::Kind::OpenPanel)
            return 0;
        // Looked up inside the answer because the panel is attached to the window only while it
        // runs.
        onPageWindow = r.asSheet && r.window && window->AttachedSheet() == r.window;
        r.panel->SetURLs({path});
        return kModalResponseOK;
    });
    ChooseImportItem("Photos...");
    EXPECT_TRUE(onPageWindow) << "the open panel stands in for the picture taker as a sheet";
    ASSERT_TRUE(model->originalImage());
    EXPECT_EQ(model->originalImage()->Size().width, 640);
    EXPECT_EQ(page->imageName(), "Imported Image");
    EXPECT_TRUE(assistant->continueEnabled());
    // A device left as current would stand in the way of the next import starting from the
    // submenu.
    EXPECT_FALSE(QorDeviceBrowser::getDeviceBrowser()->getCurrentDevice()) << "Photos... chooses no device";
}

TEST_F(ChoosePictureTest, ADeviceChosenInTheSubmenuDeliversItsPictureAndAVanishedOneChangesNothing)
{
    using QorPlatform::Graphics::BitmapImageRep;
    const auto scan = BitmapImageRep::Create(600, 500, 8, 3, false, false, QorPlatform::Graphics::ColorSpaceName::DeviceRGB, 0, 0, 0);
    // The table pairs a device with the steps done in its sheet. The returned flag selects which
    // expectations apply below, and the width is read only when a picture is to be delivered,
    // hence 0 in the last row.
    const struct {
        const char* name;
        QorPlatform::ImageCapture::CaptureDevice device;
        // Runs in the device's sheet; true when the import is to end with a picture.
        std::function<bool(QorImageCapture&)> run;
        double width;
    } cases[] = {
        {"scan", CaptureTests::Scanner("Flatbed"),
         [&](QorImageCapture& capture) {
             devices->scan.picture = scan;
             harness.Click(capture.scannerView()->firstButton()); // the scan ends the sheet by itself
             return true;
         },
         600},
        {"camera download", CaptureTests::Camera("Cam A"),
         [&](QorImageCapture& capture) {
             // Two files are offered, and the expected width of 640 shows that the first is the
             // one delivered.
             devices->download.files = {{"IMG_1.png", PngBytes(*MakeBitmap(640, 500, [](int32_t, int32_t) { return kRed; }))},
                                        {"IMG_2.png", PngBytes(*MakeBitmap(90, 90, [](int32_t, int32_t) { return kGrey; }))}};
             harness.Click(capture.cameraView()->firstButton());
             // Done is clicked only after the download has produced an image, since before that
             // there would be nothing to hand over.
             if (!WaitFor([&] { return capture.image() != nullptr; }))
                 return false;
             harness.Click(capture.doneButton());
             return true;
         },
         640},
        {"vanished scanner", CaptureTests::Scanner("Flatbed"),
         [&](QorImageCapture&) {
             // The device disappears from the backend while its sheet is open. Advancing the
             // harness by the watch interval lets the sheet notice this without a real wait.
             devices->devices.clear();
             harness.Advance(QorImageCapture::kDeviceWatchInterval);
             return false;
         },
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the previous case loaded into the shared fake, so a picture can come only
        // from the steps of this case.
        devices->scan = {};
        devices->download = {};
        UseDevices({c.device});
        Open(nullptr);
        // Gives the page a known picture and name, so that "nothing changed" can be told from
        // "nothing was ever there".
        page->takePlainPicture(Picture(*MakeBitmap(520, 500, [](int32_t, int32_t) { return kGrey; })), "earlier");
        const auto earlier = model->originalImage();
        ChooseImportItem(c.device.name);
        ASSERT_TRUE(WaitFor([&] { return window->AttachedSheet() != nullptr; }));
        auto capture = page->imageCapture();
        // Makes sure the attached sheet is the capture window before its buttons are clicked.
        ASSERT_EQ(window->AttachedSheet(), capture->GetWindow());
        const bool delivers = c.run(*capture);
        EXPECT_TRUE(WaitFor([&] { return !window->AttachedSheet(); })) << "the sheet ends";
        harness.RunUntilIdle();
        ASSERT_TRUE(model->originalImage());
        if (delivers) {
            EXPECT_EQ(model->originalImage()->Size().width, c.width);
            EXPECT_EQ(page->imageName(), "Imported Image");
        } else {
            EXPECT_EQ(model->originalImage(), earlier);
            EXPECT_EQ(page->imageName(), "earlier");
        }
        EXPECT_FALSE(QorDeviceBrowser::getDeviceBrowser()->getCurrentDevice()) << "the next import starts from the submenu";
    }
}

TEST_F(ChoosePictureTest, PasteIsOfferedForPicturesOnlyAndIgnoresDataThatDoesNotDecode)
{
    Open(nullptr);
    auto paste = Make<MenuItem>("Paste", QorPlatform::Foundation::Sel("clickPaste:"));
    // The second item has another action and must stay enabled whatever the pasteboard holds.
    auto other = Make<MenuItem>("Recent Pictures...", QorPlatform::Foundation::Sel("clickCameraPu:"));
    auto& pb = Pasteboard::General();
    pb.ClearContents();
    pb.SetString("just words");
    EXPECT_FALSE(page->validateMenuItem(paste));
    EXPECT_TRUE(page->validateMenuItem(other));

    pb.ClearContents();
    // The data is declared as TIFF but is plain text. Validation goes by the declared type, so
    // Paste is offered, and the failure shows up only when the click tries to decode it.
    pb.SetData({'n', 'o', 't', ' ', 'a', ' ', 't', 'i', 'f', 'f'}, kPasteboardTypeTIFF);
    EXPECT_TRUE(page->validateMenuItem(paste));
    page->clickPaste(nullptr);
    EXPECT_FALSE(model->originalImage());
    EXPECT_TRUE(page->imageName().empty());

    pb.ClearContents();
    pb.SetData(PngBytes(*MakeBitmap(510, 500, [](int32_t, int32_t) { return kRed; })), kPasteboardTypePNG);
    // Text lying beside a picture becomes the picture's name.
    pb.SetString("Poppy");
    page->clickPaste(nullptr);
    EXPECT_EQ(page->imageName(), "Poppy");
    ASSERT_TRUE(model->originalImage());
}

TEST_F(ChoosePictureTest, ANewDrawingIsEditedAndEachChangeReplacesThePicture)
{
    Open(std::make_shared<FakeDrawings>());
    page->onCreateNewPicture(nullptr); // no name shown: asks nothing
    harness.RunUntilIdle();
    EXPECT_TRUE(alerts.empty());
    EXPECT_EQ(drawings->editHelp, "DigitizingEditBackground");
    // A new drawing goes to the editor as the fake format's bare prefix, with no picture after it.
    EXPECT_EQ(drawings->editedBytes, (Bytes{'B', 'W', 'D', ':'}));
    ASSERT_TRUE(page->hoopSize());
    EXPECT_EQ(*page->hoopSize(), (SizeI{1000, 1000}));
    EXPECT_TRUE(page->isEditing());

    const auto changed = FakeDrawings::Wrap(PngBytes(*MakeBitmap(600, 400, [](int32_t, int32_t) { return kRed; })));
    // Sets a name so that finding it empty below proves that the change cleared it.
    page->setImageName("old");
    // The change is reported from another thread, as an editor's listener may do. Joining shows
    // only that the call returned. The page's state is awaited on the main loop, where the page
    // takes it over.
    std::thread listener([&] { drawings->onChange(changed, 0); });
    listener.join();
    ASSERT_TRUE(WaitFor([&] { return page->currentBwdBytes() == changed && model->originalImage(); }));
    EXPECT_TRUE(page->imageName().empty());
    EXPECT_TRUE(page->editPictureButton.lock()->IsEnabled());
    drawings->onEnd();
    // Checked without running the loop: onEnd, called here on the main thread, ends the editing
    // state before it returns.
    EXPECT_FALSE(page->isEditing());

    // With a name shown, a new picture asks first.
    page->setImageName("kept");
    AnswerAlert(1001);
    page->onCreateNewPicture(nullptr); harness.RunUntilIdle();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0], "This will overwrite your current image. Do you want to continue?");
    EXPECT_EQ(page->imageName(), "kept");
}

} // namespace

/*
 * Drives the choose-picture page inside a headless window. Pictures reach it from the open panel,
 * the pasteboard, the camera, an imaging device or a direct setNewImage call, and the tests
 * compare the picture as obtained with the prepared copy that is shown. The fixture holds the
 * page, its window, a fake device backend and a temporary folder, and records the page's
 * ImageSourceChanged posts. A test opens the page, queues the answer to a panel or menu before the
 * click that needs it, and lets the main loop run idle before it looks at names, pictures and
 * posts.
 */
#include "SkeinhubUI1/Assistants/PageContainer/ViewControllerChoosePicture.h"

#include "SkeinhubUI1/Assistants/ImageCapture/QorImageCapture.h"
#include "SkeinhubUI1/Assistants/tests/CaptureTestBackend.h"
#include "SkeinhubUI1/Assistants/tests/PageTestPictures.h"
#include "SkeinhubUI1/Pickers/PictureViews/QorViewPhoto.h"

#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/Headless/GTest/HeadlessTest.h"
#include "Platform/AppKit/Menu.h"
#include "Platform/AppKit/Pasteboard.h"
#include "Platform/AppKit/PopUpButton.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/AppKit/View.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/tests/CommandRunner.h"
#include "Platform/Foundation/tests/TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>

namespace {

using namespace PageTests;
using namespace QorPlatform::AppKit;
using QorPlatform::Foundation::Make;
using QorPlatform::Foundation::MakeRect;
using SizeI = QorSoftware::CommonTypes::SizeI;

// Members are built in the order written: the fake devices are in use before the owner exists, and
// the observer comes last, so it is made after and destroyed before the page and the list that its
// lambda uses.
class ChoosePictureViewTest : public Headless::HeadlessTest {
protected:
    // The page must be assigned before Show(), which puts the view of the current page into a new
    // window. A second call in one test replaces both.
    void Open(bool withAutoLevel)
    {
        page = Make<ViewControllerChoosePicture>();
        page->init(owner, withAutoLevel);
        Show();
    }
    // Separate from Open so that a test can pick another init and still put the page on screen.
    void Show()
    {
        window = Make<Window>(MakeRect(40, 40, 600, 460));
        window->ContentView()->AddSubview(page->GetView());
        window->MakeKeyAndOrderFront();
    }
    // The next open panel chooses the file (none: cancelled).
    void AnswerPanelWith(const std::string& path)
    {
        // Must be called before the click that opens the panel. The path is captured by value
        // because the answer runs after this function has returned. An empty path, or a request
        // that is not a panel, answers 0.
        harness.AnswerModal([path](ModalRequest& r) -> long {
            if (!r.panel || path.empty())
                return 0;
            r.panel->SetURLs({path});
            return kModalResponseOK;
        });
    }
    // The stream is closed as the function returns, so the caller gets the path of a complete
    // file. An empty vector makes an empty file.
    std::string Fixture(const std::string& name, const std::vector<uint8_t>& bytes)
    {
        const auto path = folder.file(name);
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        return path.string();
    }
    static std::shared_ptr<NSImage> Flat(int32_t w, int32_t h, uint32_t word = kGrey)
    {
        return Picture(*MakeBitmap(w, h, [word](int32_t, int32_t) { return word; }));
    }
    // Needs the page's label to exist, as the locked pointer is used straight away.
    std::string NameShown() const { return page->mImageName.lock()->StringValue(); }
    // A picture without readable pixels counts as 0 x 0, so a size check fails with both sizes
    // shown instead of using a null bitmap.
    static SizeI PixelSize(const std::shared_ptr<NSImage>& image)
    {
        auto b = Pixels(image);
        return b ? b->GetSize() : SizeI{0, 0};
    }
    // The limit of five seconds ends the wait when the condition does not come true; callers check
    // the result.
    bool WaitFor(const std::function<bool()>& done)
    {
        return QorPlatform::Foundation::RunMainLoopUntil(done, std::chrono::milliseconds(5000));
    }

    // Shared, so a test can change the device list or the scan while the page is using this same
    // backend.
    std::shared_ptr<CaptureTests::FakeBackend> devices = std::make_shared<CaptureTests::FakeBackend>();
    CaptureTests::BackendInUse backendInUse{devices};
    QorTest::TempFolder folder{"qor-choose-picture-view"};
    std::shared_ptr<WindowController> owner = Make<WindowController>();
    std::shared_ptr<ViewControllerChoosePicture> page;
    std::shared_ptr<Window> window;
    // Every "ImageSourceChanged" of the page, with the picture it had then.
    std::vector<std::shared_ptr<NSImage>> announced;
    // No sender is named in the registration, so a post from some other object would arrive too
    // and fail the check inside. The page is read when the post arrives, not at registration,
    // which covers pages that Open makes later.
    QorPlatform::Foundation::NotificationCenter::Token listening = QorPlatform::Foundation::NotificationCenter::Default().AddObserver(
        "ImageSourceChanged", nullptr, [this](const QorPlatform::Foundation::Notification& n) {
            EXPECT_EQ(n.object, page);
            announced.push_back(page->imageInput());
        });
};

// With two arguments removesTransparency comes out as the opposite of auto level: true gives false
// and false gives true. The three-argument cases set both flags alike, a combination the shorter
// form cannot produce.
TEST_F(ChoosePictureViewTest, TheInitialisersSetTheFlagsAndTheCheckBox)
{
    const struct {
        bool threeArguments, autoLevel, removeTransparency;
    } cases[] = {{false, true, false}, {false, false, true}, {true, true, true}, {true, false, false}};
    for (const auto& c : cases) {
        page = Make<ViewControllerChoosePicture>();
        if (c.threeArguments)
            page->init(owner, c.autoLevel, c.removeTransparency);
        else
            page->init(owner, c.autoLevel);
        Show();
        // The trace is two digits: "01" is the two-argument form with auto level on.
        SCOPED_TRACE(std::to_string(c.threeArguments) + std::to_string(c.autoLevel));
        EXPECT_EQ(page->controller(), owner);
        EXPECT_EQ(page->hasAutoLevel(), c.autoLevel);
        EXPECT_EQ(page->isAutoLevel(), c.autoLevel);
        EXPECT_EQ(page->removesTransparency(), c.removeTransparency);
        // A hidden check box must still follow the flag, so its state is checked in both cases.
        EXPECT_EQ(page->mBnAutoLevel.lock()->IsHidden(), !c.autoLevel);
        EXPECT_EQ(page->mBnAutoLevel.lock()->State(), c.autoLevel ? 1 : 0) << "bound to isAutoLevel";
        EXPECT_FALSE(page->imageInput());
        EXPECT_FALSE(page->imageModified());
        EXPECT_FALSE(page->getCurrentImage());
        EXPECT_TRUE(page->AcceptsFirstResponder());
    }
}

// The sizes fit a shorter side of at least 500 and a longer side of at most 1500, with the
// proportions kept. 3000 x 2000 is halved, 800 x 600 stays, and 200 x 100 grows five times to 1000
// x 500. 100 x 20 would need 25 times to reach 500, making it 2500 wide, so the upper limit wins
// and 15 times gives 1500 x 300.
TEST_F(ChoosePictureViewTest, WithoutAutoLevelThePageShowsACopyScaledIntoThePhotoLimits)
{
    Open(false);
    const struct {
        int32_t w, h;
        SizeI shown;
    } cases[] = {{3000, 2000, {1500, 1000}}, {800, 600, {800, 600}}, {200, 100, {1000, 500}}, {100, 20, {1500, 300}}};
    for (const auto& c : cases) {
        const auto input = Flat(c.w, c.h);
        page->setNewImage(input);
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        // The input stays the very object that was given; scaling goes into a separate picture.
        EXPECT_EQ(page->imageInput(), input);
        ASSERT_TRUE(page->imageModified());
        EXPECT_EQ(page->getCurrentImage(), page->imageModified());
        EXPECT_EQ(page->mPhotoView.lock()->photoInput(), page->imageModified());
        EXPECT_EQ(PixelSize(page->imageModified()), c.shown);
    }
    // Transparency becomes white.
    page->setNewImage(Picture(*MakeBitmap(600, 500, [](int32_t x, int32_t) { return x < 300 ? 0x00000000u : kRed; })));
    // 600 x 500 is already within the limits, so the columns are not moved by scaling: 10 lies in
    // the transparent half and 500 in the red one, either side of the edge at 300.
    const auto shown = Pixels(page->getCurrentImage());
    ASSERT_TRUE(shown);
    EXPECT_EQ(At(*shown, 10, 10), kWhite);
    EXPECT_EQ(At(*shown, 500, 10), kRed);
}

TEST_F(ChoosePictureViewTest, AutoLevelOffShowsThePictureAsObtainedAndOnAnAutoLevelledCopy)
{
    Open(true);
    // A dull picture: grey levels 100 to 150 only.
    const auto dull = Picture(*MakeBitmap(2000, 400, [](int32_t x, int32_t) {
        // x % 51 runs from 0 to 50, so v runs from 100 to 150. The same value in the three low
        // bytes makes a grey, and 0xFF in the top byte makes it opaque.
        const uint32_t v = 100 + uint32_t(x % 51);
        return 0xFF000000u | v | v << 8 | v << 16;
    }));
    // Switched off before the picture arrives, so no levelled copy has been made when the next
    // checks run.
    page->setIsAutoLevel(false);
    page->setNewImage(dull);
    EXPECT_EQ(page->getCurrentImage(), dull);
    EXPECT_FALSE(page->imageModified());

    harness.Click(page->mBnAutoLevel.lock()); // the check box switches it on through its binding
    ASSERT_TRUE(page->isAutoLevel());
    const auto levelled = page->getCurrentImage();
    ASSERT_TRUE(levelled);
    EXPECT_EQ(levelled, page->imageModified());
    const auto b = Pixels(levelled);
    ASSERT_TRUE(b);
    // The longer side goes from 2000 to 1500, a factor of 0.75, which takes 400 to 300.
    EXPECT_EQ(b->GetSize(), (SizeI{1500, 300}));
    // After scaling, the 51-column ramp is about 38 columns wide, so 200 columns of one row cover
    // about five ramps. Red alone will do because the picture is grey. The bounds 20 and 235 ask
    // for nearly the full range and leave some room for resampling.
    int lo = 255, hi = 0;
    for (int32_t x = 0; x < 200; ++x)
        lo = std::min(lo, Red(At(*b, x, 5))), hi = std::max(hi, Red(At(*b, x, 5)));
    EXPECT_LT(lo, 20);
    EXPECT_GT(hi, 235);

    // Switching back must give the original object again, which shows that levelling did not
    // overwrite the input.
    harness.Click(page->mBnAutoLevel.lock());
    EXPECT_FALSE(page->isAutoLevel());
    EXPECT_EQ(page->getCurrentImage(), dull);
}

// The sources are lambdas so that the panel answer or the pasteboard is set up right before its
// click, after the page has been put into a known state.
TEST_F(ChoosePictureViewTest, EverySourceNamesAnnouncesAndPreparesItsPicture)
{
    Open(false);
    auto& pb = Pasteboard::General();
    const auto png = PngBytes(*MakeBitmap(640, 500, [](int32_t, int32_t) { return kRed; }));
    const auto photo = Fixture("garden.png", png);
    // Plain text under a .png name: the extension alone cannot decide the result, the bytes have
    // to be read.
    const auto junk = Fixture("notes.png", {'n', 'o', 't', ' ', 'p', 'n', 'g'});
    const struct {
        const char* source;
        std::function<void()> run;
        const char* name;
        double width; // 0: no picture
    } cases[] = {
        {"file", [&] { AnswerPanelWith(photo); page->clickSelectFile(nullptr); }, "garden.png", 640},
        {"file that is not a picture", [&] { AnswerPanelWith(junk); page->clickSelectFile(nullptr); }, "notes.png", 0},
        {"pasteboard with text",
         [&] {
             // Text beside the picture becomes its name. The next case clears the pasteboard
             // first, or "Poppy" would still be there and hide the fixed name expected without
             // text.
             pb.ClearContents();
             pb.SetData(png, kPasteboardTypePNG);
             pb.SetString("Poppy");
             page->clickPaste(nullptr);
         },
         "Poppy", 640},
        {"pasteboard", [&] { pb.ClearContents(); pb.SetData(png, kPasteboardTypePNG); page->clickPaste(nullptr); },
         "Image from Pasteboard.", 640},
        {"camera", [&] { AnswerPanelWith(photo); page->clickCamera(nullptr); }, "Image from Camera.", 640},
        {"owner", [&] { page->setNewImage(Flat(520, 510)); }, "Image from Service", 520},
        {"owner with a name", [&] { page->setNewImage(Flat(530, 510), "tile 7"); }, "tile 7", 530},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        // A source that did nothing would leave "before" in place and fail the name check. This
        // call posts as well, so the list is cleared after it.
        page->setNewImage(Flat(900, 900), "before");
        announced.clear();
        c.run();
        // Lets queued work finish, so that a second, late post would be counted too.
        harness.RunUntilIdle();
        EXPECT_EQ(NameShown(), c.name);
        // Stops the test here if the list is empty, as the next line reads its first entry.
        ASSERT_EQ(announced.size(), 1u);
        EXPECT_EQ(announced[0], page->imageInput()) << "posted once the picture is replaced";
        // A file that cannot be read still replaces the earlier picture, with none, and is
        // announced; a cancelled panel leaves everything alone.
        if (c.width == 0) {
            EXPECT_FALSE(page->imageInput());
            EXPECT_FALSE(page->imageModified()) << "no prepared picture without a picture";
            continue;
        }
        ASSERT_TRUE(page->imageInput());
        // The width is that of the picture as obtained, before it is prepared for display.
        EXPECT_DOUBLE_EQ(page->imageInput()->Size().width, c.width);
        ASSERT_TRUE(page->imageModified());
        EXPECT_EQ(page->getCurrentImage(), page->imageModified());
    }
}

// Covers the ways a source can end without a picture; none may touch the picture, the name or the
// list of posts.
TEST_F(ChoosePictureViewTest, ACancelledOrEmptySourceChangesNothing)
{
    Open(false);
    auto& pb = Pasteboard::General();
    const auto kept = Flat(700, 600);
    page->setNewImage(kept, "kept");
    announced.clear();
    // The third run hands over a real picture with result 0, which counts as cancelled. The last
    // one offers TIFF data that cannot be decoded: unlike an unreadable file, it leaves the
    // current picture in place.
    const std::function<void()> runs[] = {
        [&] { AnswerPanelWith(""); page->clickSelectFile(nullptr); },
        [&] { AnswerPanelWith(""); page->clickCamera(nullptr); },
        [&] { page->pictureTakerFinished(Flat(600, 600), 0); },
        [&] { page->importImageComplete(nullptr); },
        [&] { pb.ClearContents(); pb.SetString("words only"); page->clickPaste(nullptr); },
        [&] { pb.ClearContents(); pb.SetData({'b', 'a', 'd'}, kPasteboardTypeTIFF); page->clickPaste(nullptr); },
    };
    for (const auto& run : runs) {
        run();
        harness.RunUntilIdle();
        EXPECT_EQ(page->imageInput(), kept);
        EXPECT_EQ(NameShown(), "kept");
    }
    // Checked once for the whole loop, and before reset(), so that a post from the reset could not
    // be mixed in.
    EXPECT_TRUE(announced.empty());

    page->reset();
    EXPECT_FALSE(page->imageInput());
    EXPECT_FALSE(page->imageModified());
    EXPECT_FALSE(page->getCurrentImage());
    page->switchImage(); // nothing to prepare
    EXPECT_FALSE(page->imageModified());
}

// The CRC of a PNG chunk (type and data), so that a patched header is still well formed.
uint32_t PngCrc(const uint8_t* bytes, size_t n)
{
    // The CRC-32 that PNG uses, computed bit by bit without a table: the register starts with all
    // bits set and is inverted at the end.
    uint32_t c = 0xFFFFFFFFu;
    for (size_t i = 0; i < n; ++i) {
        c ^= bytes[i];
        // 0 - (c & 1) is all ones when the low bit is set and zero otherwise, so the polynomial is
        // applied without a branch.
        for (int k = 0; k < 8; ++k)
            c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
    }
    return ~c;
}

// These files are chosen and named like good ones but must end with no picture, one post and no
// leftover of the picture before.
TEST_F(ChoosePictureViewTest, FilesThatGiveNoUsablePictureAreNamedButLeaveNoPicture)
{
    Open(false);
    const auto png = PngBytes(*MakeBitmap(64, 48, [](int32_t, int32_t) { return kRed; }));
    // The patching below writes up to byte 32, so the encoded file has to be longer than that.
    ASSERT_GT(png.size(), 40u);
    // The header claims 30,000 x 30,000 pixels: width and height at bytes 16 to 23, the
    // chunk's CRC (over type and data) at 29 to 32.
    auto huge = png;
    // PNG stores numbers with the high byte first: 30000 is 0x7530 and becomes 00 00 75 30, once
    // at 16 for the width and once at 20 for the height.
    for (int i = 0; i < 2; ++i) {
        const uint32_t side = 30000;
        for (int b = 0; b < 4; ++b)
            huge[size_t(16 + 4 * i + b)] = uint8_t(side >> (24 - 8 * b));
    }
    // Has to follow the patch. 17 bytes from offset 12 are the four of the chunk type and the 13
    // of its data, ending just before the CRC. With a matching CRC the file cannot be turned down
    // for its checksum, so the claimed size is what gets tested.
    const uint32_t crc = PngCrc(huge.data() + 12, 17);
    for (int b = 0; b < 4; ++b)
        huge[size_t(29 + b)] = uint8_t(crc >> (24 - 8 * b));
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
    } cases[] = {{"empty.png", {}},
                 {"truncated.png", std::vector<uint8_t>(png.begin(), png.begin() + std::ptrdiff_t(png.size() / 2))},
                 {"huge.png", huge},
                 {"words.jpg", {'J', 'F', 'I', 'F', ' ', 'n', 'o', 't'}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        page->setNewImage(Flat(600, 600), "before");
        announced.clear();
        // The same name serves for the file and for the label expected below.
        AnswerPanelWith(Fixture(c.name, c.bytes));
        page->clickSelectFile(nullptr);
        harness.RunUntilIdle();
        EXPECT_EQ(NameShown(), c.name);
        EXPECT_EQ(announced.size(), 1u);
        EXPECT_FALSE(page->imageInput());
        EXPECT_FALSE(page->imageModified());
        EXPECT_FALSE(page->getCurrentImage());
    }
    // A picture of no pixels from the owner is kept as given but cannot be prepared.
    const auto empty = std::make_shared<NSImage>();
    page->setNewImage(empty);
    EXPECT_EQ(page->imageInput(), empty);
    EXPECT_FALSE(page->imageModified());
}

TEST_F(ChoosePictureViewTest, PasteIsEnabledForPicturesAndTheOtherSourcesMenuIsRebuiltAsItOpens)
{
    auto& pb = Pasteboard::General();
    // Text goes on the pasteboard before the page opens, so the page starts out with nothing to
    // paste.
    pb.ClearContents();
    pb.SetString("words only");
    Open(false);
    EXPECT_FALSE(ViewControllerChoosePicture::pasteboardHasImage());
    EXPECT_FALSE(page->mBnPaste.lock()->IsEnabled());
    const auto popup = page->mBnServices.lock();
    ASSERT_TRUE(popup && popup->PullsDown());
    // Writes the menu as one string: its title, then title/tag for each item with "-off" or
    // "-hidden" where it applies. The menu is fetched anew on each call, so the same lambda
    // describes the rebuilt one later.
    const auto describe = [&] {
        std::string s = popup->GetMenu()->Title() + ":";
        for (const auto& item : popup->GetMenu()->Items())
            s += item->Title() + "/" + std::to_string(item->Tag()) + (item->IsEnabled() ? "" : "-off") +
                 (item->IsHidden() ? "-hidden" : "") + "|";
        return s;
    };
    // The first entry is the caption of a pull-down button. Paste is there but off, as the
    // pasteboard holds words.
    EXPECT_EQ(describe(), "Other Sources :Other Sources/0|Paste/1-off|Import Image/2|Services/0-hidden|");

    pb.ClearContents();
    pb.SetData(PngBytes(*MakeBitmap(600, 500, [](int32_t, int32_t) { return kRed; })), kPasteboardTypePNG);
    // The page is asked to look at the pasteboard again; the menu is not compared until it has
    // been opened below.
    page->checkPasteboard();
    EXPECT_TRUE(page->mBnPaste.lock()->IsEnabled());
    // Choosing Paste in the pop-up: the menu is rebuilt as it opens, and the item's tag
    // sends the pop-up's action to the paste.
    harness.AnswerContextMenu("Paste");
    harness.Click(popup);
    harness.RunUntilIdle();
    EXPECT_EQ(describe(), "Other Sources :Other Sources/0|Paste/1|Import Image/2|Services/0-hidden|");
    ASSERT_TRUE(page->imageInput());
    EXPECT_EQ(NameShown(), "Image from Pasteboard.");

    // A copy puts the picture as obtained back as TIFF.
    pb.ClearContents();
    page->clickCopy(nullptr);
    // The pasteboard was cleared just before the copy, so data found here was put there by the
    // page.
    const auto tiff = pb.DataForType(kPasteboardTypeTIFF);
    ASSERT_TRUE(tiff && !tiff->empty());
    EXPECT_EQ(PixelSize(NSImage::WithData(tiff->data(), tiff->size())), (SizeI{600, 500}));
}

// Runs twice, once with a scan delivered and once with the scanner gone while its sheet is open.
// In both rounds the sheet must close by itself.
TEST_F(ChoosePictureViewTest, ADeviceInTheImportSubmenuDeliversItsPictureAndAVanishedOneChangesNothing)
{
    using QorPlatform::Graphics::BitmapImageRep;
    const auto scan = BitmapImageRep::Create(600, 500, 8, 3, false, false, QorPlatform::Graphics::ColorSpaceName::DeviceRGB, 0, 0, 0);
    for (const bool vanishes : {false, true}) {
        SCOPED_TRACE(vanishes ? "vanished" : "scan");
        // Both rounds share one backend, so the device list and the scan are set afresh before the
        // page opens.
        devices->devices = {CaptureTests::Scanner("Flatbed")};
        devices->scan = {};
        QorDeviceBrowser::SetBackendForTesting(devices);
        Open(false);
        const auto earlier = Flat(520, 500);
        page->setNewImage(earlier, "earlier");
        announced.clear();
        // The pop-up rebuilds its menu as it opens (the page hears that first), and the
        // desktop fills the new submenu as it shows it.
        auto fills = QorPlatform::Foundation::NotificationCenter::Default().AddObserver(
            kPopUpButtonWillPopUpNotification, page->mBnServices.lock(), [this](const auto&) {
                page->mBnServices.lock()->GetMenu()->ItemWithTitle("Import Image")->Submenu()->Update();
            });
        // The slash leads into a submenu: Import Image first, then the entry for the device called
        // Flatbed.
        harness.AnswerContextMenu("Import Image/Flatbed");
        harness.Click(page->mBnServices.lock());
        harness.RunUntilIdle();
        // The sheet may come up after the click has returned, so the loop is run until it is
        // attached; the capture is fetched after that.
        ASSERT_TRUE(WaitFor([&] { return window->AttachedSheet() != nullptr; }));
        auto capture = page->imageCapture();
        if (vanishes) {
            devices->devices.clear();
            // The device list is emptied while the sheet is up; moving on by one watch interval
            // brings the check that notices it.
            harness.Advance(QorImageCapture::kDeviceWatchInterval);
        } else {
            // The scan has to be in place before the click that asks for it.
            devices->scan.picture = scan;
            harness.Click(capture->scannerView()->firstButton());
        }
        EXPECT_TRUE(WaitFor([&] { return !window->AttachedSheet(); }));
        harness.RunUntilIdle();
        if (vanishes) {
            EXPECT_EQ(page->imageInput(), earlier);
            EXPECT_EQ(NameShown(), "earlier");
            EXPECT_TRUE(announced.empty());
        } else {
            ASSERT_TRUE(page->imageInput());
            // The scan is 600 wide and the earlier picture 520, so the width tells which of them
            // the page holds.
            EXPECT_DOUBLE_EQ(page->imageInput()->Size().width, 600);
            EXPECT_EQ(NameShown(), "Imported Image");
            EXPECT_EQ(announced.size(), 1u);
        }
    }
}

TEST_F(ChoosePictureViewTest, TheViewDrawsIntoAWellFormedSnapshot)
{
    Open(true);
    // Squares of 40 pixels: x / 40 + y / 40 is even for white and odd for red, so (0, 0) is white
    // and (40, 0) red.
    page->setNewImage(Picture(*MakeBitmap(640, 480, [](int32_t x, int32_t y) { return (x / 40 + y / 40) % 2 ? kRed : kWhite; })),
                      "checks");
    const auto path = (std::filesystem::path(harness.ConfigFolder()) / "choose-picture-view.png").string();
    ASSERT_TRUE(harness.WriteSnapshotPng(*window, path));
    // pngcheck is an extra: where it is not installed, the successful write is the whole test.
    // 2>&1 brings its error text into the failure message.
    if (QorTest::HaveTool("pngcheck")) {
        const auto check = QorTest::RunCommand("pngcheck '" + path + "' 2>&1");
        EXPECT_TRUE(check.ok()) << check.output;
    }
}

} // namespace

// The import-picture submenu over a fake device list (items, highlighting, names), the
// open panel standing in for the picture taker, one import from a scanner and a camera
// (fake ones, SANE's test scanner through the submenu and libgphoto2's directory camera),
// and the failures: a session that does not open, a scan that fails, a device that
// leaves while its sheet is open.
#include "SkeinhubUI1/Assistants/ImageCapture/QorImageCapture.h"

#include "SkeinhubUI1/Assistants/tests/CaptureTestBackend.h"

#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Document.h"
#include "Platform/AppKit/DocumentController.h"
#include "Platform/AppKit/Headless/GTest/HeadlessTest.h"
#include "Platform/AppKit/TableView.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Graphics/Image.h"
#include "Platform/ImageCapture/tests/CaptureTestSetup.h"

#include <gtest/gtest.h>

#include <chrono>
#include <tuple>

namespace {

using namespace QorPlatform::AppKit;
using QorPlatform::Foundation::Make;
using QorPlatform::Foundation::MakeRect;
using QorPlatform::Foundation::Sel;
using QorPlatform::Foundation::Value;
namespace IC = QorPlatform::ImageCapture;

using CaptureTests::Camera;
using CaptureTests::FakeBackend;
using CaptureTests::Scanner;

// The real libraries, with extra devices in the list (the directory camera).
class SystemWithExtras : public IC::ICaptureBackend {
public:
    std::vector<IC::CaptureDevice> extras;
    std::vector<IC::CaptureDevice> Devices(uint32_t mask) override
    {
        auto out = IC::SystemCaptureBackend()->Devices(mask);
        for (const auto& e : extras)
            if (e.type & mask)
                out.push_back(e);
        return out;
    }
    bool Open(const IC::CaptureDevice& d, std::string& e) override { return IC::SystemCaptureBackend()->Open(d, e); }
    IC::ScanResult Scan(const IC::CaptureDevice& d) override { return IC::SystemCaptureBackend()->Scan(d); }
    IC::DownloadResult Download(const IC::CaptureDevice& d, std::size_t n) override
    {
        return IC::SystemCaptureBackend()->Download(d, n);
    }
};

// A host document: the submenu's items send importPicture:, the picture comes to importImage:.
class Host : public QorPlatform::Foundation::Object {
    QOR_OBJECT(Host, QorPlatform::Foundation::Object)
public:
    static void Describe(QorPlatform::Foundation::ClassBuilder<Host>& c)
    {
        c.Action("importPicture:", [](Host& h, const std::shared_ptr<Object>&) {
             h.capture->getImageWithCompletion(Sel("importImage:"), h.shared_from_this());
         }).Method("importImage:", [](Host& h, const Value& v) {
            ++h.calls;
            auto iv = v.As<ImageValue>();
            h.picture = iv ? iv->Image() : nullptr;
        });
    }
    std::shared_ptr<QorImageCapture> capture;
    int calls = 0;
    std::shared_ptr<QorPlatform::Graphics::Image> picture;
};

class ImageCapture : public Headless::HeadlessTest {
protected:
    ImageCapture()
    {
        document = Make<Window>(MakeRect(40, 40, 800, 600));
        document->MakeKeyAndOrderFront();
        host = Make<Host>();
        host->capture = Make<QorImageCapture>();
    }
    // A main menu whose second top-level menu holds the import submenu (one placeholder).
    std::shared_ptr<Menu> InstallMainMenu()
    {
        auto main = Make<Menu>("Main");
        main->AddItem("App", {})->SetSubmenu(Make<Menu>("App"));
        auto file = Make<Menu>("File");
        main->AddItem("File", {})->SetSubmenu(file);
        file->AddItem("Open...", Sel("openDocument:"));
        auto import = Make<Menu>("Import Picture");
        import->AddItem("None", {});
        file->AddItem("Import Picture", {})->SetSubmenu(import);
        Application::Shared()->SetMainMenu(main);
        return import;
    }

    std::string Items(Menu& menu)
    {
        std::string out;
        for (const auto& i : menu.Items()) {
            out += i->IsSeparatorItem() ? std::string("---") : i->Title();
            if (!i->IsSeparatorItem())
                out += std::string(i->IsEnabled() ? "" : " (off)") + (i->IndentationLevel() ? " >" : "");
            out += "|";
        }
        return out;
    }

    // The browser lists these devices now.
    void UseDevices(std::vector<IC::CaptureDevice> devices)
    {
        fake->devices = std::move(devices);
        QorDeviceBrowser::SetBackendForTesting(fake);
    }

    void PumpUntil(const std::function<bool()>& done)
    {
        QorPlatform::Foundation::RunMainLoopUntil(done, std::chrono::seconds(20));
        harness.RunUntilIdle();
    }

    std::shared_ptr<FakeBackend> fake = std::make_shared<FakeBackend>();
    CaptureTests::BackendInUse backendInUse{fake};
    std::shared_ptr<Window> document;
    std::shared_ptr<Host> host;
};

struct MenuCase {
    const char* name;
    std::vector<IC::CaptureDevice> devices;
    bool target;
    const char* items;
};

class ImportSubmenu : public ImageCapture, public testing::WithParamInterface<MenuCase> {};

TEST_P(ImportSubmenu, IsRebuiltFromTheDevicesWhenItOpens)
{
    UseDevices(GetParam().devices);
    auto menu = InstallMainMenu();
    host->capture->setImageCaptureMenu(nullptr, Sel("importPicture:"), GetParam().target ? host : nullptr);
    EXPECT_EQ(QorImageCapture::findImportImageMenu(1), menu);
    menu->Update();
    EXPECT_EQ(Items(*menu), GetParam().items);
}

INSTANTIATE_TEST_SUITE_P(
    Devices, ImportSubmenu,
    testing::Values(MenuCase{"OneCameraWithTarget", {Camera("Cam A")}, true,
                             "Photos...|---|Cameras (off)|Cam A >|---|Scanners (off)|None (off)|"},
                    MenuCase{"NoDevicesNoTarget", {}, false, "Photos...|---|Cameras (off)|None (off)|---|Scanners (off)|None (off)|"},
                    MenuCase{"TwoScannersOneCamera",
                             {Scanner("Flatbed"), Camera("Cam A"), Scanner("Sheet feeder")},
                             true,
                             "Photos...|---|Cameras (off)|Cam A >|---|Scanners (off)|Flatbed >|Sheet feeder >|"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ImageCapture, SubmenuShowsADeviceThatArrivedSinceItLastOpened)
{
    auto menu = InstallMainMenu();
    host->capture->setImageCaptureMenu(menu, Sel("importPicture:"), host);
    menu->Update();
    EXPECT_EQ(menu->Items().back()->Title(), "None");
    PumpUntil([] { return !QorDeviceBrowser::getDeviceBrowser()->isListing(); });
    fake->devices = {Scanner("Flatbed")};
    menu->Update();
    EXPECT_EQ(menu->Items().back()->Title(), "None") << "the new listing runs on a worker";
    PumpUntil([] { return !QorDeviceBrowser::getDeviceBrowser()->isListing(); });
    menu->Update();
    EXPECT_EQ(menu->Items().back()->Title(), "Flatbed");
    EXPECT_EQ(host->capture->getScannerNames(), std::vector<std::string>{"Flatbed"});
}

TEST_F(ImageCapture, ADocumentTargetIsReplacedByTheFirstOpenDocument)
{
    auto menu = InstallMainMenu();
    auto doc = Make<Document>();
    DocumentController::Shared()->AddDocument(doc);
    host->capture->setImageCaptureMenu(menu, Sel("importPicture:"), doc);
    UseDevices({Camera("Cam A")});
    menu->Update();
    EXPECT_EQ(menu->ItemWithTitle("Cam A")->Target(), doc);
    DocumentController::Shared()->RemoveDocument(doc);
}

TEST_F(ImageCapture, EachSubmenuKeepsItsOwnHostAndTheBrowserKeepsNoneAlive)
{
    UseDevices({Camera("Cam A")});
    auto program = InstallMainMenu();
    auto page = Make<Menu>("Import Picture");
    auto pageHost = Make<Host>();
    pageHost->capture = Make<QorImageCapture>();
    host->capture->setImageCaptureMenu(program, Sel("importPicture:"), host);
    pageHost->capture->setImageCaptureMenu(page, Sel("takePicture:"), pageHost);
    for (const auto& [menu, target, action] : {std::tuple{program, std::static_pointer_cast<Object>(host), "importPicture:"},
                                               std::tuple{page, std::static_pointer_cast<Object>(pageHost), "takePicture:"}}) {
        menu->Update();
        for (const char* title : {"Photos...", "Cam A"}) {
            EXPECT_EQ(menu->ItemWithTitle(title)->Target(), target) << title;
            EXPECT_EQ(menu->ItemWithTitle(title)->Action(), Sel(action)) << title;
        }
    }
    std::weak_ptr<Host> gone = pageHost;
    pageHost.reset();
    EXPECT_TRUE(gone.expired()) << "the process-wide browser holds no host";
    program->Update();
    EXPECT_EQ(program->ItemWithTitle("Cam A")->Target(), host);
}

TEST_F(ImageCapture, FindsNoImportMenuBeyondTheMainMenu)
{
    InstallMainMenu();
    EXPECT_EQ(QorImageCapture::findImportImageMenu(7), nullptr);
    EXPECT_EQ(QorImageCapture::findImportImageMenu(0), nullptr);
}

TEST_F(ImageCapture, HighlightingChoosesTheDeviceUnderThePointer)
{
    UseDevices({Camera("Cam A"), Scanner("Flatbed")});
    auto menu = InstallMainMenu();
    host->capture->setImageCaptureMenu(menu, Sel("importPicture:"), host);
    menu->Update();
    auto browser = QorDeviceBrowser::getDeviceBrowser();
    const std::vector<std::pair<std::string, std::optional<std::string>>> cases = {
        {"Flatbed", "Flatbed"}, {"Photos...", std::nullopt}, {"Cam A", "Cam A"}, {"Cameras", std::nullopt}, {"Scanners", std::nullopt}};
    for (const auto& [title, chosen] : cases) {
        browser->menuWillHighlightItem(menu->ItemWithTitle(title));
        EXPECT_EQ(host->capture->getSelectedDeviceName(), chosen) << title;
    }
}

TEST_F(ImageCapture, SelectingByNameFallsBackToThePreferredDevice)
{
    struct Case {
        std::vector<IC::CaptureDevice> devices;
        std::optional<std::string> name;
        bool answer;
        std::optional<std::string> chosen;
    };
    const std::vector<Case> cases = {
        {{Camera("Cam A"), Scanner("Flatbed")}, "Flatbed", true, "Flatbed"},
        {{Camera("Cam A"), Scanner("Flatbed")}, "Nowhere", true, "Cam A"},
        {{Camera("Cam A")}, std::nullopt, false, std::nullopt},
        {{}, "Nowhere", false, std::nullopt},
    };
    for (const auto& c : cases) {
        fake->devices = c.devices;
        QorDeviceBrowser::SetBackendForTesting(fake);
        EXPECT_EQ(host->capture->selectDeviceByName(c.name), c.answer) << c.name.value_or("nil");
        EXPECT_EQ(host->capture->getSelectedDeviceName(), c.chosen) << c.name.value_or("nil");
    }
}

struct PanelCase {
    const char* name;
    std::vector<uint8_t> bytes;
    long code;
    bool delivered;
};

class PictureTakerStandIn : public ImageCapture, public testing::WithParamInterface<PanelCase> {};

TEST_P(PictureTakerStandIn, OpenPanelOfPicturesAsASheetDeliversOnlyAPicture)
{
    QorTest::TempFolder folder("qor-capture");
    const auto file = folder.file("picture.png");
    QorTest::WriteBytes(file, GetParam().bytes);
    bool sheet = false;
    std::vector<std::string> types;
    harness.AnswerModal([&](ModalRequest& r) {
        sheet = r.asSheet && r.kind == ModalRequest::Kind::OpenPanel;
        types = r.panel->AllowedFileTypes();
        r.panel->SetURLs({file.string()});
        return GetParam().code;
    });
    host->capture->getImageWithCompletion(Sel("importImage:"), host);
    harness.RunUntilIdle();
    EXPECT_TRUE(sheet);
    EXPECT_NE(std::find(types.begin(), types.end(), "png"), types.end());
    EXPECT_EQ(host->calls, GetParam().delivered ? 1 : 0);
    if (GetParam().delivered) {
        ASSERT_TRUE(host->picture);
        EXPECT_EQ(host->picture->Size().width, 5);
    }
}

INSTANTIATE_TEST_SUITE_P(Answers, PictureTakerStandIn,
                         testing::Values(PanelCase{"Picture", QorTest::PngPicture(5, 3, 1), 1, true},
                                         PanelCase{"Cancelled", QorTest::PngPicture(5, 3, 1), 0, false},
                                         PanelCase{"NotAPicture", {'n', 'o', 'p', 'e'}, 1, false},
                                         PanelCase{"Empty", {}, 1, false},
                                         PanelCase{"Truncated", [] {
                                                       auto b = QorTest::PngPicture(5, 3, 1);
                                                       b.resize(b.size() / 2);
                                                       return b;
                                                   }(), 1, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ImageCapture, NoCompletionSelectorStartsNothing)
{
    fake->devices = {Scanner("Flatbed")};
    QorDeviceBrowser::SetBackendForTesting(fake);
    host->capture->getImageWithCompletion({}, host);
    harness.RunUntilIdle();
    EXPECT_FALSE(document->AttachedSheet());
    EXPECT_EQ(harness.PendingAnswers(), 0u);
}

// A fake scanner chosen and its sheet shown.
class FakeScannerImport : public ImageCapture {
protected:
    void Open()
    {
        fake->devices = {Scanner("Flatbed")};
        QorDeviceBrowser::SetBackendForTesting(fake);
        ASSERT_TRUE(host->capture->selectDeviceByName("Flatbed"));
        host->capture->getImageWithCompletion(Sel("importImage:"), host);
        harness.RunUntilIdle();
        ASSERT_EQ(document->AttachedSheet(), host->capture->GetWindow());
        ASSERT_FALSE(host->capture->scannerView()->IsHidden());
        EXPECT_TRUE(host->capture->cameraView()->IsHidden());
        EXPECT_EQ(host->capture->scannerView()->firstButton()->Title(), "Scan");
        EXPECT_EQ(host->capture->scannerView()->secondButton()->Title(), "Overview");
    }
};

TEST_F(FakeScannerImport, AScanHandsItsPictureOverAndEndsTheSheet)
{
    auto rep = QorPlatform::Graphics::BitmapImageRep::Create(8, 6, 8, 3, false, false,
                                                             QorPlatform::Graphics::ColorSpaceName::DeviceRGB, 0, 0, 0);
    fake->scan.picture = rep;
    Open();
    harness.Click(host->capture->scannerView()->firstButton());
    PumpUntil([&] { return host->calls > 0; });
    ASSERT_EQ(host->calls, 1);
    ASSERT_TRUE(host->picture);
    EXPECT_EQ(host->picture->Size().width, 8);
    EXPECT_FALSE(document->AttachedSheet());
    EXPECT_FALSE(QorDeviceBrowser::getDeviceBrowser()->getCurrentDevice()) << "the next import starts from the submenu";
}

TEST_F(FakeScannerImport, AFailedScanKeepsTheSheetAndDoneGivesNothing)
{
    fake->scan.error = IC::kScanFailedMessage;
    Open();
    harness.Click(host->capture->scannerView()->firstButton());
    PumpUntil([&] { return host->capture->scannerView()->statusText() == IC::kScanFailedMessage; });
    EXPECT_EQ(host->capture->scannerView()->statusText(), IC::kScanFailedMessage);
    EXPECT_EQ(document->AttachedSheet(), host->capture->GetWindow());
    harness.Click(host->capture->doneButton());
    harness.RunUntilIdle();
    EXPECT_EQ(host->calls, 1);
    EXPECT_FALSE(host->picture);
    EXPECT_FALSE(document->AttachedSheet());
}

TEST_F(FakeScannerImport, AScannerThatLeavesEndsTheImportWithNothing)
{
    Open();
    fake->devices.clear();
    harness.Advance(QorImageCapture::kDeviceWatchInterval);
    PumpUntil([&] { return host->calls > 0; });
    EXPECT_EQ(host->calls, 1);
    EXPECT_FALSE(host->picture);
    EXPECT_FALSE(document->AttachedSheet());
    EXPECT_TRUE(host->capture->getScannerNames().empty());
}

TEST_F(ImageCapture, ASessionThatDoesNotOpenIsReported)
{
    fake->devices = {Camera("Cam A")};
    fake->openError = "busy";
    QorDeviceBrowser::SetBackendForTesting(fake);
    std::string message;
    harness.AnswerModal([&](ModalRequest& r) {
        message = r.alert ? r.alert->MessageText() : std::string();
        return 1000L;
    });
    ASSERT_TRUE(host->capture->selectDeviceByName("Cam A"));
    host->capture->getImageWithCompletion(Sel("importImage:"), host);
    harness.RunUntilIdle();
    EXPECT_EQ(message, "Could not connect to 'Cam A'");
    EXPECT_FALSE(host->picture);
    EXPECT_FALSE(host->capture->IsWindowLoaded() && host->capture->GetWindow()->IsVisible());
}

TEST_F(ImageCapture, ADeviceNeitherCameraNorScannerCompletesWithNothingAtOnce)
{
    fake->devices = {{"Phone", "x:1", "", 0x100}};
    QorDeviceBrowser::SetBackendForTesting(fake);
    ASSERT_TRUE(host->capture->selectDeviceByName("Phone"));
    host->capture->getImageWithCompletion(Sel("importImage:"), host);
    harness.RunUntilIdle();
    EXPECT_EQ(host->calls, 1);
    EXPECT_FALSE(host->picture);
    EXPECT_FALSE(document->AttachedSheet());
}

TEST_F(ImageCapture, CameraKeepsTheFirstDownloadedFileUntilDone)
{
    fake->devices = {Camera("Cam A")};
    fake->download.files = {{"a.png", QorTest::PngPicture(7, 2, 1)}, {"b.png", QorTest::PngPicture(3, 2, 1)}};
    QorDeviceBrowser::SetBackendForTesting(fake);
    ASSERT_TRUE(host->capture->selectDeviceByName("Cam A"));
    host->capture->getImageWithCompletion(Sel("importImage:"), host);
    harness.RunUntilIdle();
    ASSERT_EQ(document->AttachedSheet(), host->capture->GetWindow());
    EXPECT_EQ(host->capture->cameraView()->firstButton()->Title(), "Download All");
    harness.Click(host->capture->cameraView()->firstButton());
    PumpUntil([&] { return host->capture->image() != nullptr; });
    EXPECT_EQ(host->calls, 0) << "camera downloads wait for Done";
    harness.Click(host->capture->doneButton());
    harness.RunUntilIdle();
    ASSERT_TRUE(host->picture);
    EXPECT_EQ(host->picture->Size().width, 7);
}

struct DownloadCase {
    const char* name;
    std::vector<uint8_t> bytes;
    bool picture;
};

class CameraDownload : public ImageCapture, public testing::WithParamInterface<DownloadCase> {};

// A PNG whose header claims 100,000 x 100,000 pixels.
std::vector<uint8_t> HugeClaimedPng()
{
    auto b = QorTest::PngPicture(4, 4, 1);
    for (int at : {16, 20}) { // IHDR width and height, big-endian
        b[std::size_t(at)] = 0x00;
        b[std::size_t(at) + 1] = 0x01;
        b[std::size_t(at) + 2] = 0x86;
        b[std::size_t(at) + 3] = 0xA0;
    }
    return b;
}

TEST_P(CameraDownload, OnlyADecodablePictureWithinTheLimitIsKept)
{
    fake->devices = {Camera("Cam A")};
    fake->download.files = {{"x.png", GetParam().bytes}};
    QorDeviceBrowser::SetBackendForTesting(fake);
    ASSERT_TRUE(host->capture->selectDeviceByName("Cam A"));
    host->capture->getImageWithCompletion(Sel("importImage:"), host);
    harness.RunUntilIdle();
    harness.Click(host->capture->cameraView()->firstButton());
    // The status line leaves "Downloading..." when the files have been handed over.
    PumpUntil([&] { return host->capture->cameraView()->statusText() != "Downloading..."; });
    harness.Click(host->capture->doneButton());
    harness.RunUntilIdle();
    EXPECT_EQ(host->calls, 1);
    EXPECT_EQ(host->picture != nullptr, GetParam().picture);
    EXPECT_FALSE(document->AttachedSheet());
}

INSTANTIATE_TEST_SUITE_P(Files, CameraDownload,
                         testing::Values(DownloadCase{"Picture", QorTest::PngPicture(4, 4, 1), true},
                                         DownloadCase{"Truncated", [] {
                                                          auto b = QorTest::PngPicture(4, 4, 1);
                                                          b.resize(30);
                                                          return b;
                                                      }(), false},
                                         DownloadCase{"ClaimsAHundredThousandSquare", HugeClaimedPng(), false},
                                         DownloadCase{"NotAPicture", {'G', 'I', 'F', '?'}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ImageCapture, ImportsFromTheDirectoryCamera)
{
    QorTest::TempFolder folder("qor-camera");
    QorTest::WriteBytes(folder.file("IMG_0001.png"), QorTest::PngPicture(9, 4, 50));
    auto system = std::make_shared<SystemWithExtras>();
    system->extras = {QorTest::DirectoryCamera(folder.path())};
    QorTest::SaneTestScanner noScanners({}, false);
    QorDeviceBrowser::SetBackendForTesting(system);
    ASSERT_TRUE(host->capture->selectDeviceByName("Folder Camera"));
    host->capture->getImageWithCompletion(Sel("importImage:"), host);
    PumpUntil([&] { return document->AttachedSheet() != nullptr; });
    ASSERT_EQ(document->AttachedSheet(), host->capture->GetWindow());
    harness.Click(host->capture->cameraView()->secondButton());
    PumpUntil([&] { return host->capture->image() != nullptr; });
    harness.Click(host->capture->doneButton());
    harness.RunUntilIdle();
    ASSERT_TRUE(host->picture);
    EXPECT_EQ(host->picture->Size().width, 9);
}

TEST_F(ImageCapture, ImportsFromTheSaneTestScannerThroughTheSubmenu)
{
    QorTest::SaneTestScanner sane({"mode Color"});
    const auto device = sane.Device();
    if (!device)
        GTEST_SKIP() << "SANE's test backend is not installed or not usable in this build";
    QorDeviceBrowser::SetBackendForTesting(IC::SystemCaptureBackend());
    auto menu = InstallMainMenu();
    host->capture->setImageCaptureMenu(nullptr, Sel("importPicture:"), host);
    menu->Update(); // the File menu opens
    ASSERT_TRUE(harness.ChooseMenuItem("File/Import Picture/" + device->name));
    PumpUntil([&] { return document->AttachedSheet() != nullptr; });
    ASSERT_EQ(document->AttachedSheet(), host->capture->GetWindow());
    harness.Click(host->capture->scannerView()->firstButton());
    PumpUntil([&] { return host->calls > 0; });
    ASSERT_TRUE(host->picture) << host->capture->scannerView()->statusText();
    EXPECT_NEAR(host->picture->Size().width, 315, 1);
    EXPECT_FALSE(document->AttachedSheet());
}

TEST_F(ImageCapture, WithNoDeviceTheSubmenuPhotosItemRunsTheOpenPanel)
{
    auto menu = InstallMainMenu();
    host->capture->setImageCaptureMenu(nullptr, Sel("importPicture:"), host);
    fake->devices = {Scanner("Flatbed")};
    menu->Update(); // the File menu opens
    QorTest::TempFolder folder("qor-capture");
    QorTest::WriteBytes(folder.file("p.png"), QorTest::PngPicture(4, 4, 9));
    harness.AnswerModal([&](ModalRequest& r) {
        r.panel->SetURLs({folder.file("p.png").string()});
        return 1L;
    });
    ASSERT_TRUE(harness.ChooseMenuItem("File/Import Picture/Photos..."));
    ASSERT_TRUE(host->picture) << "Photos... clears the chosen scanner";
    EXPECT_EQ(host->picture->Size().width, 4);
}

} // namespace

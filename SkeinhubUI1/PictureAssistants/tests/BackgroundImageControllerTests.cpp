/*
 * Drives the whole background assistant as a sheet on a document window and checks how the
 * controller leads from page to page. Open picks the starting mode, GivePicture feeds the
 * choose-picture page, and Press clicks the Next, Back or Quit button and lets the run loop
 * settle. Most tests then read the controller's status, and the sheet's end code arrives in the
 * fixture's returned field. The later tests follow a background to disk and examine the picture,
 * mask and description with outside tools, and the last one compares the pages with stored
 * snapshots.
 */
#include "SkeinhubUI1/PictureAssistants/BackgroundAssistant/BackgroundImageController.h"
#include "SkeinhubUI1/PictureAssistants/tests/BackgroundAssistantTestSupport.h"
#include "SkeinhubUI1/PictureAssistants/tests/CanvasSheetGoldens.h"

#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/Headless/GTest/HeadlessTest.h"
#include "Platform/AppKit/OutlineView.h"
#include "Platform/AppKit/Pasteboard.h"
#include "Platform/AppKit/PasteboardTypes.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/AppKit/View.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Graphics/BitmapImageRep.h"
#include "SkeinhubUI1/Assistants/PageContainer/PageContainer.h"
#include "SkeinhubUI1/Assistants/PageContainer/ViewControllerChoosePicture.h"
#include "SkeinhubUI1/Assistants/tests/CaptureTestBackend.h"
#include "SkeinhubUI1/PictureAssistants/BackgroundAssistant/BARotateCropController.h"
#include "SkeinhubUI1/PictureAssistants/BackgroundAssistant/ViewControllerBackgroundOption.h"
#include "SkeinhubUI1/PictureAssistants/BackgroundAssistant/ViewControllerLoadBackground.h"
#include "SkeinhubUI1/PictureAssistants/BackgroundAssistant/ViewControllerSetName.h"
#include "SkeinhubUI1/PictureAssistants/BackgroundAssistant/ViewControllerSetSize.h"
#include "SkeinhubUI1/Pickers/PictureViews/ViewBg.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace QorPlatform;
using namespace BackgroundAssistantTest;
using BIC = BackgroundImageController;
namespace fs = std::filesystem;

namespace {

// PNG bytes of a picture.
std::vector<uint8_t> PngOf(const Graphics::Image& image)
{
    // The image must have at least one representation, as the first is taken unchecked. If that
    // one is no bitmap the result is empty.
    auto rep = std::dynamic_pointer_cast<Graphics::BitmapImageRep>(image.Representations().front());
    return rep ? rep->RepresentationUsingType(Graphics::BitmapFileType::Png, {}) : std::vector<uint8_t>{};
}

// Holds one assistant at a time on one document window. A test that opens several in a loop has to
// end each sheet before the next Open and set returned back to -1, or the next round could pass on
// the old code.
class BackgroundAssistant : public AppKit::Headless::HeadlessTest {
protected:
    BackgroundAssistant()
    {
        document = Foundation::Make<AppKit::Window>(Foundation::MakeRect(50, 50, 900, 700));
        document->MakeKeyAndOrderFront();
    }
    ~BackgroundAssistant() override
    {
        // A test may stop with its sheet still open, for example at a failed assertion. Quitting
        // ends the sheet while the document still exists.
        if (assistant && document->AttachedSheet())
            assistant->clickQuit(nullptr);
        // Whatever the closing sheet has queued runs now, before the timers are stopped and the
        // members destroyed.
        harness.RunUntilIdle();
        Foundation::RunLoop::Main().InvalidateAllTimers();
    }
    // The assistant in the mode as a sheet on the document; `prepare` runs before the
    // window loads.
    void Open(int mode, const std::function<void(BIC&)>& prepare = {})
    {
        // The order is fixed: preset values such as a selected identifier or an imported picture
        // must be in the assistant before GetWindow is first called.
        assistant = BIC::initInMode(mode);
        if (prepare)
            prepare(*assistant);
        document->BeginSheet(assistant->GetWindow(), [this](long code) { returned = code; });
        harness.RunUntilIdle();
    }
    std::shared_ptr<AppKit::Button> Next() const { return assistant->mBnNext.lock(); }
    std::shared_ptr<AppKit::Button> Back() const { return assistant->mBnBack.lock(); }
    std::shared_ptr<AppKit::Button> Quit() const { return assistant->mBnQuit.lock(); }
    void Press(const std::shared_ptr<AppKit::Button>& button)
    {
        harness.Click(button);
        harness.RunUntilIdle();
    }
    // The choose-picture page given a picture as the pasteboard's Paste button would.
    void GivePicture(int w = 800, int h = 600, int border = 0)
    {
        // The picture travels as PNG, which keeps transparency, so a border asked for here is
        // still transparent when the page receives it. ClearContents removes what an earlier call
        // left on the shared pasteboard.
        auto& pasteboard = AppKit::Pasteboard::General();
        pasteboard.ClearContents();
        pasteboard.SetData(PngOf(*Picture(w, h, border)), AppKit::kPasteboardTypePNG);
        assistant->choosePicturePage()->clickPaste(nullptr);
        harness.RunUntilIdle();
    }
    void TypeInto(const std::shared_ptr<AppKit::View>& field, const std::string& text)
    {
        harness.Click(field);
        // Command-A selects the old text so that the new one replaces it, and Return ends the
        // entry.
        harness.PressKey(0, AppKit::kCommandKeyMask, "a");
        harness.Type(text);
        harness.PressKey(AppKit::KeyCode::kReturn, 0, "\r");
        harness.RunUntilIdle();
    }
    // The files of a folder, by name.
    std::vector<std::string> FilesIn(const std::string& folder) const
    {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(folder))
            names.push_back(e.path().filename().string());
        // A directory iterator gives the names in no particular order; sorted, they can be
        // compared with a fixed list.
        std::sort(names.begin(), names.end());
        return names;
    }
    // The choose-picture page lists devices: of the test's own, never the system's.
    CaptureTests::BackendInUse backendInUse{std::make_shared<CaptureTests::FakeBackend>()};
    // Declared before the document and the assistant, so the scratch roots are in place before
    // either exists and go only after both are gone.
    BackgroundHome home;
    std::shared_ptr<AppKit::Window> document;
    std::shared_ptr<BIC> assistant;
    // The sheet ends with 0 or 1 in these tests, so -1 means that it has not ended yet.
    long returned = -1;
};

} // namespace

TEST_F(BackgroundAssistant, ThePagesJoinTheContainerInOrderWithTheirKeysAndTitles)
{
    Open(0);
    const auto& pages = *assistant->pageContainer();
    // The order is the container's, not that of a visit: the fabric rotate-crop page stands last
    // although it is shown before the set-size page. The two rotate-crop pages share a title and
    // are told apart by key alone. The space at the end of one title is part of the expected text.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {BIC::kKeyChooseBackground, "Choose Background"},    {BIC::kKeyLoadBackground, "Load Background "},
        {BIC::kKeyChoosePicture, "Choose Picture"},          {BIC::kKeyRotateCrop, "Rotate and Crop Picture"},
        {BIC::kKeySetSize, "Set Size"},                      {BIC::kKeySetName, "Set Background Name"},
        {BIC::kKeyRotateCropFabric, "Rotate and Crop Picture"}};
    ASSERT_EQ(pages.countOfItems(), expected.size());
    for (size_t at = 0; at < expected.size(); ++at) {
        SCOPED_TRACE(expected[at].first);
        EXPECT_EQ(pages.keyStringAtIndex(at), expected[at].first);
        EXPECT_EQ(pages.pageAtIndex(at)->pageTitle(), expected[at].second);
        EXPECT_EQ(pages.pageAtIndex(at)->controller(), assistant);
    }
    EXPECT_TRUE(assistant->rotateCropFabricPage()->isFabricMode());
    EXPECT_FALSE(assistant->rotateCropPage()->isFabricMode());
    // Transparency has to survive this page, since the mask of a saved garment is made from it.
    EXPECT_TRUE(assistant->choosePicturePage()->removesTransparency() == false);
    EXPECT_FALSE(assistant->choosePicturePage()->hasAutoLevel());
}

TEST_F(BackgroundAssistant, LoadingAStoredBackgroundEndsWithItsIdentifierAndPath)
{
    home.dir.write("usr/Garments/Shirts/g1.qorres",
                   QorTest::Descriptor("garmentBackground", "G1", "Shirt", {{"image", "g1.png"}}));
    const auto png = PngOf(*Picture(20, 20));
    home.dir.write("usr/Garments/Shirts/g1.png", std::string(png.begin(), png.end()));
    // The identifier is set before the window loads and has to turn up on the load page later. G0
    // is deliberately not the stored G1, so the result at the end can only come from the new
    // choice.
    Open(0, [](BIC& a) { a.setSelectedUUID("G0"); });
    EXPECT_EQ(assistant->status(), BIC::kChooseBackground);
    EXPECT_EQ(Back()->Title(), "Quit");
    EXPECT_EQ(Next()->Title(), "Continue");
    // On the first page Back itself serves as Quit, so the separate Quit button is hidden; it
    // appears once Back really goes back.
    EXPECT_TRUE(Quit()->IsHidden());
    EXPECT_TRUE(Next()->IsEnabled());
    EXPECT_EQ(assistant->mTfTitle.lock()->StringValue(), "Background Assistant: Choose Background");
    EXPECT_EQ(assistant->helpButton.lock()->Identifier(), BIC::kKeyChooseBackground);

    Press(Next());
    EXPECT_EQ(assistant->status(), BIC::kLoadBackground);
    EXPECT_EQ(Next()->Title(), "Done");
    EXPECT_EQ(Back()->Title(), "Go Back");
    EXPECT_FALSE(Quit()->IsHidden());
    // The identifier handed in at the start does not count as a choice: Done waits until the load
    // page announces one.
    EXPECT_FALSE(Next()->IsEnabled());
    EXPECT_EQ(assistant->loadPage()->backgroundType(), 1u);
    EXPECT_EQ(assistant->loadPage()->backgroundUUID(), "G0");
    EXPECT_EQ(assistant->helpButton.lock()->Identifier(), BIC::kKeyLoadBackground);

    // The load page's choice, as its browser gives it.
    const std::string path = home.dir.path("usr/Garments/Shirts/g1.qorres");
    assistant->loadPage()->setBackgroundUUID("G1");
    assistant->loadPage()->setBackgroundQorResPath(path);
    // The page is the notification's sender. After this the button must be enabled without any
    // other action.
    Foundation::NotificationCenter::Default().Post(kImageSourceChangedNotification, assistant->loadPage());
    EXPECT_TRUE(Next()->IsEnabled());
    // Done ends the sheet with 1, and the assistant takes identifier and path over from the load
    // page.
    Press(Next());
    EXPECT_EQ(returned, 1);
    EXPECT_EQ(assistant->selectedUUID(), "G1");
    EXPECT_EQ(assistant->selectedQorResPath(), path);
    EXPECT_FALSE(document->AttachedSheet());
}

TEST_F(BackgroundAssistant, EachKindOfANewBackgroundGoesThroughItsRotateCropPageBothWays)
{
    // Garments and quilt blocks share one rotate-crop page, fabrics have their own. Both lead to
    // the same set-size page, and Back has to return to the one that was used.
    const struct {
        uint32_t kind;
        int rotateCrop;
    } cases[] = {{1, BIC::kRotateCrop}, {2, BIC::kRotateCrop}, {3, BIC::kRotateCropFabric}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        Open(0);
        assistant->optionPage()->setBackgroundType(c.kind);
        assistant->optionPage()->setLoadOption(ViewControllerBackgroundOption::kNewFromPicture);
        Press(Next());
        ASSERT_EQ(assistant->status(), BIC::kChoosePicture);
        EXPECT_FALSE(Next()->IsEnabled());
        EXPECT_FALSE(Quit()->IsHidden());
        EXPECT_EQ(Back()->Title(), "Go Back");
        GivePicture();
        EXPECT_TRUE(Next()->IsEnabled());
        Press(Next());
        EXPECT_EQ(assistant->status(), c.rotateCrop);
        // Saving the picture is offered on the fabric page only, and is hidden again on the
        // set-size page.
        EXPECT_EQ(assistant->savePictureIsVisible(), c.rotateCrop == BIC::kRotateCropFabric);
        const auto& page = c.rotateCrop == BIC::kRotateCrop ? assistant->rotateCropPage() : assistant->rotateCropFabricPage();
        // The page works on its own copy of the chosen picture.
        ASSERT_TRUE(page->inputImage());
        EXPECT_EQ(page->inputImage()->Size().width, assistant->choosePicturePage()->getCurrentImage()->Size().width);
        EXPECT_EQ(assistant->currentPage(), page);
        Press(Next());
        EXPECT_EQ(assistant->status(), BIC::kSetSize);
        // The very same image object is handed on, so the set-size page measures the turned and
        // cropped picture and not the chosen one.
        EXPECT_EQ(assistant->setSizePage()->imageInput(), page->modifiedImage());
        EXPECT_FALSE(assistant->savePictureIsVisible());
        Press(Back());
        EXPECT_EQ(assistant->status(), c.rotateCrop);
        Press(Back());
        EXPECT_EQ(assistant->status(), BIC::kChoosePicture);
        Press(Back());
        EXPECT_EQ(assistant->status(), BIC::kChooseBackground);
        Press(Back());
        EXPECT_EQ(returned, 0);
        // Without this, the next round's check for 0 would be met by this round's result.
        returned = -1;
    }
}

TEST_F(BackgroundAssistant, InModeOneThePictureComesFirstAndBackQuits)
{
    Open(1);
    EXPECT_EQ(assistant->status(), BIC::kChoosePicture);
    // This mode presets the choices that the skipped option page would otherwise ask for: kind 3,
    // a fabric, and option 1, a new picture.
    EXPECT_EQ(assistant->optionPage()->backgroundType(), 3u);
    EXPECT_EQ(assistant->optionPage()->loadOption(), 1u);
    EXPECT_EQ(Back()->Title(), "Quit");
    EXPECT_TRUE(Quit()->IsHidden());
    GivePicture();
    Press(Next());
    EXPECT_EQ(assistant->status(), BIC::kRotateCropFabric);
    Press(Back());
    EXPECT_EQ(assistant->status(), BIC::kChoosePicture);
    Press(Back());
    EXPECT_EQ(returned, 0);
}

TEST_F(BackgroundAssistant, QuitEndsWithZeroAndDropsTheNamedPicture)
{
    Open(0);
    // Option 1 leads to the choose-picture page, where the separate Quit button is visible and can
    // be clicked.
    assistant->optionPage()->setLoadOption(1);
    Press(Next());
    Press(Quit());
    EXPECT_EQ(returned, 0);
    EXPECT_FALSE(assistant->setNamePage()->imageInput());
}

TEST_F(BackgroundAssistant, TheSetSizePageKeepsNextDisabledUntilTheLineGivesAResolution)
{
    Open(1);
    GivePicture();
    Press(Next());
    Press(Next());
    ASSERT_EQ(assistant->status(), BIC::kSetSize);
    auto page = assistant->setSizePage();
    // A tenth of the picture's width to start with.
    EXPECT_EQ(page->lineLength(), 80u);
    auto photo = page->mPhotoView.lock();
    // With pixels * 25.4 / mm, 400 over 100 gives 101.6 and is accepted, 20 over 2000 gives 0.254
    // and is too low, and 1000 over 1 gives 25400 and is too high. A length of 0 on either side
    // gives no resolution. An accepted case stands last, because the test goes on from it.
    const struct {
        double pixels;
        uint64_t mm;
        bool enabled;
    } cases[] = {{0, 100, false}, {400, 100, true}, {400, 0, false}, {20, 2000, false}, {1000, 1, false}, {500, 10, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pixels);
        photo->setPointLeft({0, 0});
        photo->setPointRight({c.pixels, 0});
        // The length is set after both ends, so the button is read with the whole case in place.
        page->setLineLength(c.mm);
        EXPECT_EQ(Next()->IsEnabled(), c.enabled);
        if (c.enabled)
            continue;
        // Not even the action itself moves on.
        assistant->clickNext(nullptr);
        EXPECT_EQ(assistant->status(), BIC::kSetSize);
    }
    Press(Next());
    EXPECT_EQ(assistant->status(), BIC::kSetName);
    // Moving on has stored the resolution of the last case, 500 * 25.4 / 10 = 1270.
    EXPECT_FLOAT_EQ(page->imageDPI(), 1270.0f);
    // Back on the page with a line of no length, Next waits again.
    Press(Back());
    photo->setPointRight({0, 0});
    page->setLineLength(100);
    EXPECT_FALSE(Next()->IsEnabled());
}

TEST_F(BackgroundAssistant, ANewPictureResetsEveryPageAfterTheChoosePicturePage)
{
    Open(0);
    assistant->optionPage()->setLoadOption(1);
    Press(Next());
    GivePicture();
    Press(Next());
    Press(Next());
    Press(Next());
    ASSERT_EQ(assistant->status(), BIC::kSetName);
    // Both pages must hold a picture at this point, or finding them empty after the new picture
    // would prove nothing.
    ASSERT_TRUE(assistant->setSizePage()->imageInput());
    ASSERT_TRUE(assistant->rotateCropPage()->inputImage());
    for (int i = 0; i < 3; ++i)
        Press(Back());
    ASSERT_EQ(assistant->status(), BIC::kChoosePicture);
    // The new picture is wider than the first, 1000 against 800, so a page that kept the old one
    // would be found out by its width.
    GivePicture(1000, 750);
    EXPECT_FALSE(assistant->rotateCropPage()->inputImage());
    EXPECT_FALSE(assistant->setSizePage()->imageInput());
    EXPECT_EQ(assistant->setSizePage()->lineLength(), 0u);
    EXPECT_TRUE(Next()->IsEnabled());
    // Forward again, the pages take the new picture.
    Press(Next());
    Press(Next());
    EXPECT_EQ(assistant->setSizePage()->imageInput()->Size().width, 1000);
    // A change of the design size on the set-size page resets the pages after it only.
    Press(Back());
    Press(Back());
    // Changing the kind on the way sends the next steps through the fabric page, which fills it
    // with a picture for the check below.
    assistant->optionPage()->setBackgroundType(3);
    Press(Next());
    Press(Next());
    ASSERT_EQ(assistant->status(), BIC::kSetSize);
    ASSERT_TRUE(assistant->rotateCropFabricPage()->inputImage());
    // What counts as after is the container's order. The fabric page is its last item, so it is
    // emptied although the user has already passed it, while the set-size page in front keeps its
    // picture.
    Foundation::NotificationCenter::Default().Post(BIC::kDesignSizeChangedNotification);
    EXPECT_FALSE(assistant->rotateCropFabricPage()->inputImage());
    EXPECT_TRUE(assistant->setSizePage()->imageInput());
}

TEST_F(BackgroundAssistant, AServicesPictureReplacesThePictureOnlyOnTheChoosePicturePage)
{
    EXPECT_EQ(BIC::servicesSendTypes(), std::vector<std::string>{AppKit::kPasteboardTypeTIFF});
    EXPECT_EQ(BIC::servicesReturnTypes(), std::vector<std::string>{AppKit::kPasteboardTypeTIFF});
    Open(1);
    EXPECT_EQ(assistant->validRequestorForSendType(AppKit::kPasteboardTypeTIFF, AppKit::kPasteboardTypeTIFF), assistant);
    // Both types have to fit: a service that would return text is turned down even though it
    // accepts TIFF.
    EXPECT_EQ(assistant->validRequestorForSendType(AppKit::kPasteboardTypeTIFF, AppKit::kPasteboardTypeString), nullptr);
    auto service = AppKit::Pasteboard::WithUniqueName();
    service->SetString("no picture");
    EXPECT_FALSE(assistant->readSelectionFromPasteboard(*service));
    service->ClearContents();
    service->SetData(Picture(300, 200)->TIFFRepresentation(), AppKit::kPasteboardTypeTIFF);
    // The result only says that the pasteboard offers TIFF data, not that a picture was taken
    // over. It is also true below, on another page and for bytes that cannot be decoded.
    EXPECT_TRUE(assistant->readSelectionFromPasteboard(*service));
    ASSERT_TRUE(assistant->choosePicturePage()->imageInput());
    EXPECT_EQ(assistant->choosePicturePage()->imageInput()->Size().width, 300);
    EXPECT_TRUE(Next()->IsEnabled());
    Press(Next());
    // Elsewhere it is accepted and changes nothing.
    service->ClearContents();
    service->SetData(Picture(100, 50)->TIFFRepresentation(), AppKit::kPasteboardTypeTIFF);
    EXPECT_TRUE(assistant->readSelectionFromPasteboard(*service));
    EXPECT_EQ(assistant->choosePicturePage()->imageInput()->Size().width, 300);
    // Data that is no picture on the page changes nothing either.
    Press(Back());
    service->ClearContents();
    service->SetData({1, 2, 3}, AppKit::kPasteboardTypeTIFF);
    EXPECT_TRUE(assistant->readSelectionFromPasteboard(*service));
    EXPECT_EQ(assistant->choosePicturePage()->imageInput()->Size().width, 300);
}

TEST_F(BackgroundAssistant, AnImportedFabricKeepsAWellFormedIdentifierAndGetsANewOneOtherwise)
{
    if (!QorTest::HaveTool("identify"))
        GTEST_SKIP() << "identify missing";
    // Two forms are kept as they are, letter case included: 32 hexadecimal digits, or 36
    // characters with hyphens in the fixed places. The others each break one rule, such as a
    // letter g, a 33rd digit, a slash at the end or a digit where the first hyphen belongs. This
    // matters because the identifier becomes a file name.
    const struct {
        const char* uuid;
        bool kept;
    } cases[] = {{"0123456789abcdef0123456789ABCDEF", true},
                 {"01234567-89ab-cdef-0123-456789abcdef", true},
                 {"../../evil", false},
                 {"", false},
                 {"0123456789abcdef0123456789abcdeg", false},
                 {"0123456789abcdef0123456789abcdef0", false},
                 {"01234567-89ab-cdef-0123-456789abcde/", false},
                 {"01234567089ab-cdef-0123-456789abcdef", false}};
    const std::string mine = home.dir.path("usr/Fabrics/My Fabrics");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.uuid);
        // At 150 per inch the 300 pixels are exactly 144 points wide, so rounding to whole points
        // loses nothing and the file can be expected to read 150.
        Open(2, [&](BIC& a) { a.setImportedImage(Picture(300, 200, 0, 150), c.uuid); });
        EXPECT_EQ(assistant->status(), BIC::kSetName);
        // This mode starts on the last step, so there is no earlier page to go back to.
        EXPECT_FALSE(Back()->IsEnabled());
        EXPECT_EQ(Next()->Title(), "Done");
        EXPECT_FLOAT_EQ(assistant->setSizePage()->imageDPI(), 150.0f);
        EXPECT_EQ(assistant->setNamePage()->backgroundType(), 3u);
        Press(Next());
        ASSERT_EQ(returned, 1);
        returned = -1;
        const std::string uuid = assistant->selectedUUID();
        if (c.kept) {
            EXPECT_EQ(uuid, c.uuid);
        } else {
            EXPECT_EQ(uuid.size(), 32u);
            EXPECT_TRUE(BIC::IsWellFormedUUID(uuid));
        }
        EXPECT_EQ(fs::path(assistant->selectedQorResPath()).parent_path(), fs::path(mine));
        // A fabric's picture is filed as .ebkf, a garment's as .ebkg.
        EXPECT_TRUE(fs::exists(mine + "/" + uuid + ".ebkf"));
        EXPECT_EQ(Reading("identify -units PixelsPerInch -format '%x %y' " + Quoted(mine + "/" + uuid + ".ebkf")), "150 150");
    }
    // Nothing outside the user's own fabric folder.
    EXPECT_FALSE(fs::exists(home.dir.path("evil.qorres")));
    EXPECT_FALSE(fs::exists(home.dir.path("usr/evil.qorres")));
    size_t files = 0;
    // The walk covers the whole scratch folder, so a file that an odd identifier had sent
    // elsewhere would be found. Eight cases with two files each make 16.
    for (const auto& e : fs::recursive_directory_iterator(home.dir.path("")))
        if (e.is_regular_file()) {
            ++files;
            EXPECT_EQ(e.path().parent_path(), fs::path(mine)) << e.path();
        }
    EXPECT_EQ(files, 2 * std::size(cases)); // picture and description, no mask: opaque
}

TEST_F(BackgroundAssistant, ASaveThatCannotBeDoneEndsWithZero)
{
    // Each case takes away one thing that saving needs. Picture and identifier are otherwise good,
    // so the spoiled part is the only reason to fail.
    const struct {
        const char* what;
        std::function<void(BIC&)> spoil;
    } cases[] = {
        {"no picture", [](BIC& a) { a.setNamePage()->setImageInput(nullptr); }},
        {"no category", [](BIC& a) { a.setNamePage()->treeView()->DeselectAll(); }},
        {"a kind of none", [](BIC& a) { a.optionPage()->setBackgroundType(0); }},
        {"a resolution of 0", [](BIC& a) { a.setSizePage()->setImageDPI(0); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Open(2, [](BIC& a) { a.setImportedImage(Picture(64, 64), "0123456789abcdef0123456789abcdef"); });
        // Run after opening, since the spoiled values are those that the opened assistant has
        // filled in.
        c.spoil(*assistant);
        Press(Next());
        EXPECT_EQ(returned, 0);
        EXPECT_EQ(assistant->selectedUUID(), "");
        returned = -1;
    }
    // A failed save must not leave half of its work behind, such as a picture without its
    // description.
    EXPECT_TRUE(FilesIn(home.dir.path("usr/Fabrics/My Fabrics")).empty());
}

// A garment from a pasted picture with a transparent border, measured at 400 pixels to
// 100 mm, named and filed.
TEST_F(BackgroundAssistant, AGarmentMadeFromAPastedPictureIsFiledWithItsMaskAndDescription)
{
    for (const char* tool : {"identify", "exiftool", "pngcheck", "jq"})
        if (!QorTest::HaveTool(tool))
            GTEST_SKIP() << tool << " missing";
    Open(0);
    auto option = assistant->optionPage();
    option->setBackgroundType(1);
    option->setLoadOption(ViewControllerBackgroundOption::kNewFromPicture);
    Press(Next());
    // The border of 40 transparent pixels is what makes a mask necessary; the opaque fabrics above
    // get none.
    GivePicture(800, 600, 40);
    Press(Next());
    ASSERT_EQ(assistant->status(), BIC::kRotateCrop);
    assistant->rotateCropPage()->setAngleX10(90);
    harness.Advance(1.0);
    harness.RunUntilIdle();
    Press(Next());
    ASSERT_EQ(assistant->status(), BIC::kSetSize);
    auto setSize = assistant->setSizePage();
    auto photo = setSize->mPhotoView.lock();
    photo->setPointLeft({-200, 0});
    photo->setPointRight({200, 0});
    TypeInto(setSize->mTfLen.lock(), "100");
    EXPECT_EQ(setSize->lineLength(), 100u);
    ASSERT_TRUE(Next()->IsEnabled());
    Press(Next());
    ASSERT_EQ(assistant->status(), BIC::kSetName);
    EXPECT_NEAR(setSize->imageDPI(), 101.6f, 0.001f);
    auto setName = assistant->setNamePage();
    TypeInto(setName->GetView()->ViewWithIdentifier("name"), "Shirt");
    EXPECT_EQ(setName->name(), "Shirt");
    auto tree = setName->treeView();
    // Without a selection the row would be negative, and the conversion to an unsigned number
    // below would turn it into a huge one.
    ASSERT_GE(tree->SelectedRow(), 0);
    const auto row = tree->RectOfRow(uint64_t(tree->SelectedRow()));
    // The click falls on the row that is already selected, so the category stays My Garments.
    harness.ClickAt(tree, {row.origin.x + row.size.width / 2, row.origin.y + row.size.height / 2});
    Press(Next());
    ASSERT_EQ(returned, 1);

    const std::string folder = home.dir.path("usr/Garments/My Garments");
    const std::string uuid = assistant->selectedUUID();
    ASSERT_TRUE(BIC::IsWellFormedUUID(uuid));
    EXPECT_EQ(assistant->selectedQorResPath(), folder + "/" + uuid + ".qorres");
    EXPECT_EQ(FilesIn(folder), (std::vector<std::string>{uuid + ".ebkg", uuid + ".ebkm", uuid + ".qorres"}));
    // JPEG has no transparency, which is why the mask goes into a file of its own.
    const std::string picture = Quoted(folder + "/" + uuid + ".ebkg");
    EXPECT_EQ(Reading("identify -format '%m' " + picture), "JPEG");
    // JPEG stores whole numbers for its density, so the measured 101.6 reads as 102.
    EXPECT_EQ(Reading("identify -units PixelsPerInch -format '%x %y' " + picture), "102 102");
    EXPECT_EQ(Reading("exiftool -s3 -XResolution -YResolution " + picture), "102\n102");
    // The mask is a PNG in spite of its extension, and pngcheck goes through its structure.
    const auto mask = QorTest::RunCommand("pngcheck " + Quoted(folder + "/" + uuid + ".ebkm"));
    EXPECT_TRUE(mask.ok()) << mask.output;
    // jq prints each value on its own line, in the order asked for. The description names picture
    // and mask without a folder, so both are expected beside it.
    EXPECT_EQ(Reading("jq -r '.qorres.type, .qorres.displayName.en, .qorres.associatedFiles.image, .qorres.associatedFiles.mask' " +
                      Quoted(assistant->selectedQorResPath())),
              "garmentBackground\nShirt\n" + uuid + ".ebkg\n" + uuid + ".ebkm");
}

TEST_F(BackgroundAssistant, SnapshotsOfEachPage)
{
    // A stored garment with a picture gives the load page something to show, and its identifier is
    // selected in advance.
    home.dir.write("usr/Garments/Shirts/g1.qorres",
                   QorTest::Descriptor("garmentBackground", "G1", "Shirt", {{"image", "g1.png"}}));
    const auto png = PngOf(*Picture(120, 80, 10));
    home.dir.write("usr/Garments/Shirts/g1.png", std::string(png.begin(), png.end()));
    Open(0, [](BIC& a) { a.setSelectedUUID("G1"); });
    auto window = assistant->GetWindow();
    CanvasSheetTest::ExpectGolden(harness, *window, "BackgroundChooseBackground.png");
    Press(Next());
    CanvasSheetTest::ExpectGolden(harness, *window, "BackgroundLoadBackground.png");
    Press(Back());
    assistant->optionPage()->setLoadOption(1);
    Press(Next());
    GivePicture(400, 300, 20);
    CanvasSheetTest::ExpectGolden(harness, *window, "BackgroundChoosePicture.png");
    Press(Next());
    // The rotate-crop pages' own tests hold their goldens.
    EXPECT_TRUE(harness.WriteSnapshotPng(*window, harness.ConfigFolder() + "/BackgroundRotateCrop.png"));
    Press(Next());
    auto photo = assistant->setSizePage()->mPhotoView.lock();
    photo->setPointLeft({-100, 0});
    photo->setPointRight({100, 0});
    // The ends were set directly on the view, so a redraw is requested before the picture is
    // compared.
    photo->SetNeedsDisplay(true);
    CanvasSheetTest::ExpectGolden(harness, *window, "BackgroundSetSize.png");
    Press(Next());
    assistant->setNamePage()->setName("Shirt");
    CanvasSheetTest::ExpectGolden(harness, *window, "BackgroundSetName.png");
    // Three steps back lead from the name page over set-size and rotate-crop to the choose-picture
    // page. From there the changed kind takes Next to the fabric page instead.
    for (int i = 0; i < 3; ++i)
        Press(Back());
    assistant->optionPage()->setBackgroundType(3);
    Press(Next());
    EXPECT_EQ(assistant->status(), BIC::kRotateCropFabric);
    EXPECT_TRUE(harness.WriteSnapshotPng(*window, harness.ConfigFolder() + "/BackgroundRotateCropFabric.png"));
}

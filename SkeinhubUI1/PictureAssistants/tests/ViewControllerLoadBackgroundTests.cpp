/*
 * Runs the background page and the new category sheet against real files in a scratch folder. The
 * page's fixture writes descriptors and pictures, points the folder settings there and counts the
 * change notification. A test then sets kind and identifier, loads the view and looks at the
 * preview, or opens the browser, puts a choice into its model and ends it with OK or Cancel. The
 * category fixture shows its sheet on a parent window and records the end code. Settings and the
 * search cache outlast a test, so the fixtures set them up first and reset them afterwards.
 */
#include "SkeinhubUI1/PictureAssistants/BackgroundAssistant/ViewControllerLoadBackground.h"

#include "Fundamentals/QorResources/ResourceSearch.h"
#include "SkeinhubUI1/Assistants/tests/AssistantTestPages.h"
#include "Fundamentals/tests/ResourceTestFolder.h"
#include "Platform/AppKit/Alert.h"
#include "Platform/AppKit/Headless/GTest/HeadlessTest.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/AppKit/View.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Graphics/BitmapImageRep.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/Graphics/Image.h"
#include "SkeinhubUI1/Pickers/PictureViews/QorViewPhoto.h"
#include "SkeinhubUI1/Viewers/BackgroundBrowserModel.h"
#include "SkeinhubUI1/Viewers/QorFileViewer.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace QorPlatform;
using QorPlatform::AppKit::ModalRequest;

namespace {

// A PNG of the size; with `halves` a grey mask without alpha, the left half white and
// the right half black.
std::string Png(int w, int h, bool halves = false)
{
    const int samples = halves ? 3 : 4;
    // The closing zeros leave the row length to the bitmap, so the loop below steps by
    // BytesPerRow() and not by w * samples.
    auto rep = Graphics::BitmapImageRep::Create(w, h, 8, samples, !halves, false, Graphics::ColorSpaceName::SRGB, 0, 0, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = rep->BitmapData() + size_t(y) * size_t(rep->BytesPerRow()) + size_t(x) * size_t(samples);
            const uint8_t v = x < w / 2 ? 255 : 0;
            p[0] = halves ? v : 200, p[1] = halves ? v : 40, p[2] = halves ? v : 40;
            if (!halves)
                p[3] = 255;
        }
    const auto bytes = rep->RepresentationUsingType(Graphics::BitmapFileType::Png, {});
    return std::string(bytes.begin(), bytes.end());
}

// The alpha of the picture drawn at its size, at a pixel.
int AlphaAt(const Graphics::Image& image, int x, int y)
{
    const int w = int(image.Size().width), h = int(image.Size().height);
    std::vector<uint32_t> pixels(size_t(w) * size_t(h));
    auto context = Graphics::GraphicsContext::WithPixels(pixels.data(), w, h, 1);
    // Copy replaces the pixel instead of blending with it, so the top byte read below is the
    // picture's own alpha. The buffer starts at zero, which is also what a clear pixel reads as.
    context->DrawImage(image, {0, 0, double(w), double(h)}, Graphics::CompositingOperation::Copy, 1);
    context->Flush();
    return int(pixels[size_t(y) * size_t(w) + size_t(x)] >> 24);
}

// usr/Garments/Shirts: G1 (picture and mask), G2 (picture only), G3 (picture missing),
// G4 (mask missing), G5 (picture cut short), G6 (picture outside its folder);
// sys/Fabrics/Linen: F1; sys/QuiltBlocks/Stars: Q1.
class LoadBackgroundPage : public AppKit::Headless::HeadlessTest {
protected:
    LoadBackgroundPage()
    {
        // The search cache outlasts a test, so an item found in an earlier scratch folder could be
        // returned here. It is cleared before the settings point both roots at the new folder.
        QorSoftware::QorResources::ClearCacheForFindItem();
        QorTest::InstallSettings({{"SysBackgroundRootFolder", dir.wpath("sys")}, {"UsrBackgroundRootFolder", dir.wpath("usr")}});
        dir.write("usr/Garments/Shirts/g1.qorres",
                  QorTest::Descriptor("garmentBackground", "G1", "Masked", {{"image", "g1.png"}, {"mask", "g1m.png"}}));
        dir.write("usr/Garments/Shirts/g1.png", Png(40, 20));
        dir.write("usr/Garments/Shirts/g1m.png", Png(40, 20, true));
        dir.write("usr/Garments/Shirts/g2.qorres", QorTest::Descriptor("garmentBackground", "G2", "Plain", {{"image", "g2.png"}}));
        dir.write("usr/Garments/Shirts/g2.png", Png(30, 10));
        dir.write("usr/Garments/Shirts/g3.qorres", QorTest::Descriptor("garmentBackground", "G3", "Gone", {{"image", "g3.png"}}));
        // G4 borrows the picture of G2, which loads by itself, so its empty preview can be put
        // down to the mask.
        dir.write("usr/Garments/Shirts/g4.qorres",
                  QorTest::Descriptor("garmentBackground", "G4", "No mask", {{"image", "g2.png"}, {"mask", "gone.png"}}));
        dir.write("usr/Garments/Shirts/g5.qorres", QorTest::Descriptor("garmentBackground", "G5", "Cut", {{"image", "g5.png"}}));
        // Forty bytes take in the 8 byte PNG signature and the 25 byte header chunk, so the size
        // 30 by 10 is still readable but the pixels are not.
        dir.write("usr/Garments/Shirts/g5.png", Png(30, 10).substr(0, 40));
        dir.write("usr/Garments/Shirts/g6.qorres", QorTest::Descriptor("garmentBackground", "G6", "Out", {{"image", "../../g2.png"}}));
        dir.write("sys/Fabrics/Linen/f1.qorres", QorTest::Descriptor("fabricBackground", "F1", "Linen", {{"image", "f1.png"}}));
        dir.write("sys/Fabrics/Linen/f1.png", Png(16, 16));
        dir.write("sys/QuiltBlocks/Stars/q1.qorres", QorTest::Descriptor("quiltBlockBackground", "Q1", "Star", {{"image", "q1.png"}}));
        dir.write("sys/QuiltBlocks/Stars/q1.png", Png(12, 24));
        // No sender is given, so posts from anywhere are counted, and the sender's address is kept
        // to show who posted. That pointer is for comparison and owns nothing.
        posted = Foundation::NotificationCenter::Default().AddObserver(
            kImageSourceChangedNotification, nullptr, [this](const Foundation::Notification& n) {
                ++posts;
                postedBy = n.object.get();
            });
    }
    ~LoadBackgroundPage() override
    {
        // The observer captures this fixture, so it is cancelled before anything else is taken
        // down. The settings and the cache would otherwise carry paths of this scratch folder into
        // the next test.
        posted.Cancel();
        Foundation::RunLoop::Main().InvalidateAllTimers();
        QorTest::InstallSettings({});
        QorSoftware::QorResources::ClearCacheForFindItem();
    }
    std::shared_ptr<ViewControllerLoadBackground> Page(uint32_t type, const std::string& uuid)
    {
        // Kind and identifier are set while no view has been asked for, so the first GetView loads
        // the preview from them. The test that changes them later calls reloadPreview.
        auto page = ViewControllerLoadBackground::init(nullptr);
        page->setBackgroundType(type);
        page->setBackgroundUUID(uuid);
        return page;
    }
    // The page in a window, so that the browser can be its sheet.
    void Show(const std::shared_ptr<ViewControllerLoadBackground>& page)
    {
        window = Foundation::Make<AppKit::Window>(Foundation::MakeRect(100, 100, 620, 420));
        window->SetContentView(page->GetView());
        window->MakeKeyAndOrderFront();
    }
    // Stands in for a click in the browser's list by putting the item straight into the model. The
    // browser must be open, so callers check page.browser() first; the assertion here ends this
    // helper alone.
    void Choose(ViewControllerLoadBackground& page, const std::string& uuid, const std::string& path)
    {
        auto* model = dynamic_cast<QorBackgroundBrowserModel*>(page.browser()->model());
        ASSERT_TRUE(model);
        auto item = Foundation::Make<BackgroundItem>();
        item->uuid = uuid;
        item->qorResPath = path;
        model->setSelectedListItem(item);
    }
    QorTest::ScratchFolder dir;
    Foundation::NotificationCenter::Token posted{};
    int posts = 0;
    const Foundation::Object* postedBy = nullptr;
    std::shared_ptr<AppKit::Window> window;
};

} // namespace

TEST_F(LoadBackgroundPage, EachKindHasItsFolderAndBrowserType)
{
    const struct {
        uint32_t type;
        // 0 is a real browser type, used by kind 3, so having none needs an empty optional and not
        // a zero.
        std::optional<int32_t> folder, browser;
    } cases[] = {{1, 2, 1}, {2, 3, 2}, {3, 1, 0}, {0, {}, {}}, {4, {}, {}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(ViewControllerLoadBackground::KnownFolderForType(c.type), c.folder);
        EXPECT_EQ(ViewControllerLoadBackground::BrowserTypeForType(c.type), c.browser);
    }
}

TEST_F(LoadBackgroundPage, ThePreviewShowsTheChosenBackgroundOfTheKind)
{
    // Kinds 1, 2 and 3 find their items in the Garments, QuiltBlocks and Fabrics folders, and the
    // pictures shown come from both roots: G2 from the user's, F1 and Q1 from the system's. G2
    // asked for as kind 3 is not found, although it exists under Garments.
    const struct {
        uint32_t type;
        const char* uuid;
        double width, height; // 0: empty preview
    } cases[] = {{1, "G2", 30, 10}, {3, "F1", 16, 16}, {2, "Q1", 12, 24}, {1, "G3", 0, 0}, {3, "G2", 0, 0},
                 {1, "G4", 0, 0}, {1, "G5", 0, 0}, {1, "G6", 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.uuid);
        auto page = Page(c.type, c.uuid);
        page->GetView();
        const auto& picture = page->previewPicture();
        if (c.width == 0) {
            EXPECT_FALSE(picture);
            continue;
        }
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->Size().width, c.width);
        EXPECT_EQ(picture->Size().height, c.height);
        EXPECT_EQ(page->preview()->photoInput(), picture);
    }
}

TEST_F(LoadBackgroundPage, AMaskedBackgroundShowsOnlyWhatTheInvertedMaskKeeps)
{
    auto page = Page(1, "G1");
    page->GetView();
    ASSERT_TRUE(page->previewPicture());
    // The mask is white on the left: inverted, the left shows and the right is clear.
    EXPECT_EQ(AlphaAt(*page->previewPicture(), 5, 10), 255);
    EXPECT_EQ(AlphaAt(*page->previewPicture(), 35, 10), 0);
}

TEST_F(LoadBackgroundPage, TheResourcePathComesBeforeTheIdentifierAndUnknownOnesChangeNothing)
{
    auto page = Page(1, "G2");
    // This path names a fabric while kind and identifier name the garment G2, so a width of 16 and
    // not 30 shows that the path wins over both.
    page->setBackgroundQorResPath(dir.path("sys/Fabrics/Linen/f1.qorres"));
    page->GetView();
    ASSERT_TRUE(page->previewPicture());
    EXPECT_EQ(page->previewPicture()->Size().width, 16);
    // An identifier that names nothing, or a kind of none: the preview keeps its picture.
    const auto shown = page->previewPicture();
    page->setBackgroundQorResPath("");
    // First a valid kind with an unknown identifier, then a known identifier without a kind;
    // either one alone has to leave the preview as it was.
    for (uint32_t type : {1u, 0u}) {
        page->setBackgroundType(type);
        page->setBackgroundUUID(type ? "NOSUCH" : "G2");
        page->reloadPreview();
        EXPECT_EQ(page->previewPicture(), shown);
    }
    // A path to no file reads as an item without pictures: an empty preview, no message.
    page->setBackgroundQorResPath(dir.path("usr/none.qorres"));
    page->reloadPreview();
    EXPECT_FALSE(page->previewPicture());
}

TEST_F(LoadBackgroundPage, WithoutAKindTheSelectButtonDoesNothing)
{
    auto page = Page(0, "G2");
    Show(page);
    harness.Click(page->GetView()->ViewWithIdentifier("clickSelect:"));
    EXPECT_FALSE(window->AttachedSheet());
    EXPECT_FALSE(page->browser());
    EXPECT_EQ(posts, 0);
}

TEST_F(LoadBackgroundPage, CancellingTheBrowserKeepsTheChoiceAndPostsNothing)
{
    auto page = Page(1, "G2");
    Show(page);
    harness.Click(page->GetView()->ViewWithIdentifier("clickSelect:"));
    ASSERT_TRUE(page->browser());
    EXPECT_EQ(window->AttachedSheet(), page->browser()->GetWindow());
    // The choice is changed before cancelling, so that a page which read the model regardless
    // would end up with G1.
    Choose(*page, "G1", dir.path("usr/Garments/Shirts/g1.qorres"));
    page->browser()->pressCancel(nullptr);
    harness.RunUntilIdle();
    EXPECT_FALSE(window->AttachedSheet());
    EXPECT_FALSE(page->browser());
    EXPECT_EQ(page->backgroundUUID(), "G2");
    EXPECT_EQ(page->backgroundQorResPath(), "");
    EXPECT_EQ(page->previewPicture()->Size().width, 30);
    EXPECT_EQ(posts, 0);
}

TEST_F(LoadBackgroundPage, OKInTheBrowserTakesTheChoiceReloadsAndPostsOnce)
{
    auto page = Page(1, "G2");
    Show(page);
    harness.Click(page->GetView()->ViewWithIdentifier("clickSelect:"));
    ASSERT_TRUE(page->browser());
    const std::string path = dir.path("usr/Garments/Shirts/g1.qorres");
    Choose(*page, "G1", path);
    page->browser()->pressOK(nullptr);
    harness.RunUntilIdle();
    EXPECT_FALSE(window->AttachedSheet());
    EXPECT_FALSE(page->browser());
    EXPECT_EQ(page->backgroundUUID(), "G1");
    EXPECT_EQ(page->backgroundQorResPath(), path);
    ASSERT_TRUE(page->previewPicture());
    // G1 is 40 wide and G2 is 30, so the width shows that the preview was reloaded and not just
    // the identifier taken.
    EXPECT_EQ(page->previewPicture()->Size().width, 40);
    EXPECT_EQ(posts, 1);
    EXPECT_EQ(postedBy, page.get());
}

// ---- the new category sheet --------------------------------------------------------

class NewCategorySheet : public AppKit::Headless::HeadlessTest {
protected:
    NewCategorySheet() { QorTest::InstallSettings({{"UsrBackgroundRootFolder", dir.wpath("usr")}}); }
    ~NewCategorySheet() override { QorTest::InstallSettings({}); }
    void Open()
    {
        parent = Foundation::Make<AppKit::Window>(Foundation::MakeRect(100, 100, 600, 400));
        parent->MakeKeyAndOrderFront();
        sheetVC = Foundation::Make<NewBackgroundCategoryVC>();
        sheet = Foundation::Make<AppKit::Window>(Foundation::MakeRect(0, 0, 360, 120));
        sheet->SetContentView(sheetVC->GetView());
        parent->BeginSheet(sheet, [this](long code) { returned = code; });
        harness.RunUntilIdle();
    }
    std::shared_ptr<AppKit::View> Find(const char* id) { return sheetVC->GetView()->ViewWithIdentifier(id); }
    QorTest::ScratchFolder dir;
    std::shared_ptr<AppKit::Window> parent, sheet;
    std::shared_ptr<NewBackgroundCategoryVC> sheetVC;
    // -1 is neither OK's 1 nor Cancel's 0, so it means that the sheet has not ended.
    long returned = -1;
};

TEST_F(NewCategorySheet, OKCommitsTheTypedNameFirstAndEndsWithOne)
{
    Open();
    harness.Click(Find("categoryName"));
    harness.Type("Linen");
    // Typing alone leaves the name empty. The OK click has to end the editing before it closes the
    // sheet, or the typed name would be lost.
    EXPECT_EQ(sheetVC->categoryName(), "");
    harness.Click(Find("onOK:"));
    harness.RunUntilIdle();
    EXPECT_EQ(sheetVC->categoryName(), "Linen");
    EXPECT_EQ(returned, 1);
    EXPECT_FALSE(parent->AttachedSheet());
}

TEST_F(NewCategorySheet, AFieldThatRefusesItsEntryKeepsTheSheetOpen)
{
    Open();
    auto field = std::dynamic_pointer_cast<AppKit::TextField>(Find("categoryName"));
    ASSERT_TRUE(field);
    auto gate = Foundation::Make<AssistantTests::FieldGate>();
    // The delegate refuses to let the field end its editing, so OK cannot commit the name and must
    // not close the sheet. Once it accepts, the same text goes through on a second click without
    // being typed again.
    gate->accept = false;
    field->SetDelegate(gate);
    harness.Click(field);
    harness.Type("Wool");
    harness.Click(Find("onOK:"));
    harness.RunUntilIdle();
    EXPECT_EQ(returned, -1);
    EXPECT_EQ(parent->AttachedSheet(), sheet);
    gate->accept = true;
    harness.Click(Find("onOK:"));
    harness.RunUntilIdle();
    EXPECT_EQ(returned, 1);
    EXPECT_EQ(sheetVC->categoryName(), "Wool");
}

TEST_F(NewCategorySheet, CancelEndsWithZero)
{
    Open();
    harness.Click(Find("onCancel:"));
    harness.RunUntilIdle();
    EXPECT_EQ(returned, 0);
    EXPECT_FALSE(parent->AttachedSheet());
}

TEST_F(NewCategorySheet, ATypedNameBecomesAFolderOnlyInsideTheUsersRoot)
{
    std::filesystem::create_directories(dir.path("usr/Fabrics/Cotton"));
    std::filesystem::create_directories(dir.path("outside"));
    // A link inside the root that leads out of it: its path looks right as text, so the link has
    // to be followed to find out where a folder would land.
    std::filesystem::create_directory_symlink(dir.path("outside"), dir.path("usr/Fabrics/Out"));
    // Longer than a folder name may be.
    const std::string longName(300, 'x');
    // The parent is taken from the user's root despite its leading slash, and folders on the way
    // that do not exist yet are made as well, as with New/Sub. Spaces around a name are cut, so a
    // name of blanks counts as empty. Refused are a slash, dots at the end, control characters, a
    // name of 300 characters, and a parent that climbs above the root.
    const struct {
        const char* parent;
        const char* name;
        const char* made; // relative to usr; null: refused with a message
    } cases[] = {
        {"/Fabrics/Cotton", "Summer", "Fabrics/Cotton/Summer"},
        {"/Fabrics", "  Deep Blue  ", "Fabrics/Deep Blue"},
        {"/Fabrics/New/Sub", "Top", "Fabrics/New/Sub/Top"},
        {"/Fabrics", "", nullptr},
        {"/Fabrics", "   ", nullptr},
        {"/Fabrics", "a/b", nullptr},
        {"/Fabrics", "..", nullptr},
        {"/Fabrics", "up..", nullptr},
        {"/Fabrics", "tab\there", nullptr},
        {"/Fabrics", "bell\x07", nullptr},
        {"/../..", "Escape", nullptr},
        {"/Fabrics/Out", "Linked", nullptr},
        {"/Fabrics", longName.c_str(), nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int alerts = 0;
        // The handler counts by reference into this pass's variable, so it is set anew for each
        // case, and before the call because the alert is modal. A refusal must raise exactly one
        // alert and a success none.
        harness.AnswerModal([&](ModalRequest& request) {
            ++alerts;
            EXPECT_EQ(request.kind, ModalRequest::Kind::Alert);
            return long(AppKit::kAlertFirstButtonReturn);
        });
        const auto made = NewBackgroundCategoryVC::CreateCategoryFolder(c.parent, c.name);
        if (c.made) {
            ASSERT_TRUE(made);
            EXPECT_TRUE(std::filesystem::is_directory(dir.path(std::string("usr/") + c.made)));
            EXPECT_EQ(alerts, 0);
        } else {
            EXPECT_FALSE(made);
            EXPECT_EQ(alerts, 1);
        }
    }
    // A refusal reported to the caller is not enough: the link's target must not have gained a
    // folder either.
    EXPECT_FALSE(std::filesystem::exists(dir.path("outside/Linked")));
    EXPECT_FALSE(std::filesystem::exists(dir.path("Escape")));
}

TEST_F(LoadBackgroundPage, SnapshotsOfThePageAndTheSheet)
{
    auto page = Page(1, "G1");
    Show(page);
    harness.RunUntilIdle();
    const auto folder = std::filesystem::path(harness.ConfigFolder());
    // The pictures are written out and not compared with goldens, so a successful write is what
    // counts here.
    EXPECT_TRUE(harness.WriteSnapshotPng(*window, (folder / "load-background-page.png").string()));
    auto sheetVC = Foundation::Make<NewBackgroundCategoryVC>();
    auto sheet = Foundation::Make<AppKit::Window>(Foundation::MakeRect(0, 0, 360, 120));
    sheet->SetContentView(sheetVC->GetView());
    sheetVC->setCategoryName("Linen");
    sheet->MakeKeyAndOrderFront();
    harness.RunUntilIdle();
    EXPECT_TRUE(harness.WriteSnapshotPng(*sheet, (folder / "new-background-category.png").string()));
    EXPECT_GT(std::filesystem::file_size(folder / "new-background-category.png"), 0u);
}

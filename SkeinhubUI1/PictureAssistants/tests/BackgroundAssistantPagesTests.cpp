/*
 * Tests the pages of the background assistant one at a time, without the controller that links
 * them, and the function that saves a picture with a resolution. A test makes its page with init,
 * mostly puts the view in a window through Show, hands it a picture or a kind, acts through
 * setters or simulated clicks and keys, and reads the page's state back. The user's background
 * root lies in a scratch folder, so folders that a page creates can be checked on disk. Saved
 * pictures are read back with identify and exiftool, independently of the code that wrote them.
 */
#include "SkeinhubUI1/PictureAssistants/BackgroundAssistant/NSImageDPI.h"
#include "SkeinhubUI1/PictureAssistants/BackgroundAssistant/ViewControllerBackgroundOption.h"
#include "SkeinhubUI1/PictureAssistants/BackgroundAssistant/ViewControllerLoadBackground.h"
#include "SkeinhubUI1/PictureAssistants/BackgroundAssistant/ViewControllerSetName.h"
#include "SkeinhubUI1/PictureAssistants/BackgroundAssistant/ViewControllerSetSize.h"
#include "SkeinhubUI1/PictureAssistants/tests/BackgroundAssistantTestSupport.h"

#include "Fundamentals/TextEncodings.h"
#include "Platform/AppKit/Alert.h"
#include "Platform/AppKit/Headless/GTest/HeadlessTest.h"
#include "Platform/AppKit/Matrix.h"
#include "Platform/AppKit/OutlineView.h"
#include "Platform/AppKit/Slider.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/AppKit/View.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Graphics/BitmapImageRep.h"
#include "SkeinhubUI1/Core/SkeinhubUI1Locator.h"
#include "SkeinhubUI1/Pickers/PictureViews/QorViewPhoto.h"
#include "SkeinhubUI1/Pickers/PictureViews/ViewBg.h"
#include "SkeinhubUI1/Viewers/BackgroundBrowserModel.h"
#include "SkeinhubUI1/Viewers/FileViewerModels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

using namespace QorPlatform;
using namespace BackgroundAssistantTest;
namespace fs = std::filesystem;

namespace {

// The home is made before the test body runs, so the background roots already point into its
// scratch folder when a page is created. Members go in reverse order, so the window is released
// before those roots are taken away.
class BackgroundPages : public AppKit::Headless::HeadlessTest {
protected:
    // The main run loop is shared by the whole process, so a timer that a page left running could
    // still fire during a later test.
    ~BackgroundPages() override { Foundation::RunLoop::Main().InvalidateAllTimers(); }
    // The page's view in a window of its own.
    void Show(AppKit::ViewController& page)
    {
        // The window is kept in the fixture because clicks, keys and sheets need it after Show has
        // returned. It takes the size of the page's own frame.
        window = Foundation::Make<AppKit::Window>(page.GetView()->Frame());
        window->SetContentView(page.GetView());
        window->MakeKeyAndOrderFront();
        harness.RunUntilIdle();
    }
    BackgroundHome home;
    std::shared_ptr<AppKit::Window> window;
};

} // namespace

// ---- saving with a resolution ----------------------------------------------------------------

TEST_F(BackgroundPages, APictureIsSavedWithTheResolutionAskedFor)
{
    if (!QorTest::HaveTool("identify") || !QorTest::HaveTool("exiftool"))
        GTEST_SKIP() << "identify or exiftool missing";
    // PNG keeps pixels per metre.
    const char* const perInch = "-XResolution -YResolution";
    const char* const perMetre = "-PixelsPerUnitX -PixelsPerUnitY";
    // unitsPerInch turns what exiftool prints back into pixels per inch. A metre has 1000 / 25.4 =
    // 39.37 inches, so 72 per inch is about 2835 per metre in a PNG, and 2835 / 39.37 gives 72
    // again.
    const struct {
        Graphics::BitmapFileType type;
        const char* name;
        float dpi;
        const char* tags;
        double unitsPerInch;
    } cases[] = {{Graphics::BitmapFileType::Png, "a.png", 72, perMetre, 1000 / 25.4},
                 {Graphics::BitmapFileType::Png, "b.png", 150, perMetre, 1000 / 25.4},
                 {Graphics::BitmapFileType::Jpeg, "c.jpg", 300, perInch, 1},
                 {Graphics::BitmapFileType::Jpeg, "d.jpg", 96, perInch, 1},
                 {Graphics::BitmapFileType::Tiff, "e.tif", 200, perInch, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto picture = Picture(360, 240);
        ASSERT_TRUE(picture);
        const std::string path = home.dir.path(c.name);
        // Saving also changes the size of the picture it is given. For 150 on 360 pixels the width
        // is 360 * 72 / 150 = 172.8, rounded up to 173 points, so the file should hold 360 * 72 /
        // 173 = 149.8.
        ASSERT_TRUE(saveAsImageType(*picture, c.type, c.dpi, path));
        // The size in points follows: 360 pixels at the resolution, rounded up.
        EXPECT_EQ(picture->Size().width, std::ceil(360 * 72.0f / c.dpi));
        // The file holds the pixels over that whole number of points: 300 asked on 360
        // pixels gives 87 points and so 297.9.
        const double stored = 360 * 72.0 / picture->Size().width;
        const std::string identify = Reading("identify -units PixelsPerInch -format '%x %y' " + Quoted(path) + " 2>/dev/null");
        double x = 0, y = 0;
        // Reading gives an empty string when the tool fails. The scan then finds no two numbers
        // and the test stops here, instead of comparing values that were never read.
        ASSERT_EQ(std::sscanf(identify.c_str(), "%lf %lf", &x, &y), 2) << identify;
        EXPECT_NEAR(x, stored, 1.0);
        EXPECT_NEAR(y, stored, 1.0);
        const std::string exif = Reading(std::string("exiftool -s3 ") + c.tags + " " + Quoted(path));
        ASSERT_EQ(std::sscanf(exif.c_str(), "%lf %lf", &x, &y), 2) << exif;
        EXPECT_NEAR(x / c.unitsPerInch, stored, 1.0);
        EXPECT_NEAR(y / c.unitsPerInch, stored, 1.0);
    }
}

// An earlier file at the path has to survive the refusals, so its text is compared only after the
// last of them.
TEST_F(BackgroundPages, APictureWithoutABitmapOrAResolutionIsNotSavedAndAnEarlierFileStays)
{
    const std::string path = home.dir.write("keep.png", "earlier");
    Graphics::Image empty(Graphics::SizeF{10, 10});
    EXPECT_FALSE(saveAsImageType(empty, Graphics::BitmapFileType::Png, 72, path));
    // The picture is good here, so the resolution is the only ground for refusal. Infinity and NaN
    // are listed because a plain test for values of zero or less would let them through.
    for (float dpi : {0.0f, -5.0f, INFINITY, NAN}) {
        SCOPED_TRACE(dpi);
        auto picture = Picture(20, 20);
        EXPECT_FALSE(saveAsImageType(*picture, Graphics::BitmapFileType::Png, dpi, path));
    }
    auto picture = Picture(20, 20);
    // Picture and resolution are both good this time; only the folder is missing, and the failed
    // write has to come back as false.
    EXPECT_FALSE(saveAsImageType(*picture, Graphics::BitmapFileType::Png, 72, home.dir.path("missing/folder/x.png")));
    std::ifstream in(path);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(text, "earlier");
}

// ---- the option page -------------------------------------------------------------------------

TEST_F(BackgroundPages, TheOptionPageShowsThePictureOfEachKindAndKeepsItForOthers)
{
    auto page = ViewControllerBackgroundOption::init(nullptr);
    EXPECT_EQ(page->loadOption(), 0u);
    EXPECT_EQ(page->backgroundType(), 1u);
    // The order of the cases matters. The page starts with kind 1, so that kind comes last, where
    // its picture must differ from the one before. Kinds 0 and 7 follow kind 3 and must leave the
    // fabric picture in place, although the kind itself is taken over.
    const struct {
        uint32_t type;
        const char* resource; // null: the picture stays
    } cases[] = {{2, "bkgndChooseQuiltBlock"}, {3, "bkgndChooseFabric"}, {0, nullptr}, {7, nullptr}, {1, "bkgndChooseGarment"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        const auto before = page->backgroundTypeImage();
        page->setBackgroundType(c.type);
        EXPECT_EQ(page->backgroundType(), c.type);
        if (!c.resource) {
            EXPECT_EQ(page->backgroundTypeImage(), before);
            continue;
        }
        EXPECT_EQ(ViewControllerBackgroundOption::ImageResourceForType(c.type), std::string(c.resource));
        ASSERT_TRUE(page->backgroundTypeImage());
        EXPECT_NE(page->backgroundTypeImage(), before);
        // The pointers above only show that the picture has changed. The width of the same
        // resource, loaded here by name, ties it to the expected one.
        const auto file = SkeinhubUI1Locator::ImageForResource(c.resource, "png");
        ASSERT_TRUE(file);
        EXPECT_EQ(page->backgroundTypeImage()->Size().width, file->Size().width);
    }
}

TEST_F(BackgroundPages, TheOptionPagesRadioButtonsSetItsTwoChoices)
{
    auto page = ViewControllerBackgroundOption::init(nullptr);
    Show(*page);
    auto kinds = std::dynamic_pointer_cast<AppKit::Matrix>(page->GetView()->ViewWithIdentifier("backgroundType"));
    auto options = std::dynamic_pointer_cast<AppKit::Matrix>(page->GetView()->ViewWithIdentifier("loadOption"));
    ASSERT_TRUE(kinds && options);
    // The third row of the kinds, the second of the options.
    const auto kf = kinds->CellFrameAtRowColumn(2, 0), of = options->CellFrameAtRowColumn(1, 0);
    // Rows count from 0 while the kinds start at 1, so row 2 is kind 3; the options start at 0, so
    // row 1 is option 1. Each click lands 8 points in from the cell's left edge, at half its
    // height.
    harness.ClickAt(kinds, {kf.origin.x + 8, kf.origin.y + kf.size.height / 2});
    harness.ClickAt(options, {of.origin.x + 8, of.origin.y + of.size.height / 2});
    harness.RunUntilIdle();
    EXPECT_EQ(page->backgroundType(), 3u);
    EXPECT_EQ(page->loadOption(), 1u);
}

// ---- the set-size page ------------------------------------------------------------------------

TEST_F(BackgroundPages, TheLineAndTheLengthGivePixelsPerInchOnlyWithinTheLimits)
{
    // The resolution is pixels * 25.4 / mm, so 500 pixels over 100 mm give 127. At the low end
    // 0.04 over 1 gives 1.016 and is accepted, while 1 over 2000 gives 0.0127 and is refused. At
    // the high end 10000 is accepted and 40000 over 100, which is 10160, is refused. NaN must be
    // refused too, though it compares false with either limit.
    const struct {
        double pixels;
        uint64_t mm;
        float dpi; // 0: none
    } cases[] = {{500, 100, 127.0f}, {400, 100, 101.6f}, {254, 254, 25.4f}, {0, 100, 0}, {500, 0, 0},
                 {1, 2000, 0},       {39370.08, 100, 10000.0f}, {40000, 100, 0}, {0.04, 1, 1.016f}, {NAN, 10, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pixels);
        const auto dpi = ViewControllerSetSize::ResolutionFor(c.pixels, c.mm);
        // An expected 0 means that the result has to be empty, not that it holds a 0.
        if (c.dpi == 0) {
            EXPECT_FALSE(dpi);
            continue;
        }
        ASSERT_TRUE(dpi);
        EXPECT_NEAR(*dpi, c.dpi, 0.01f);
    }
}

TEST_F(BackgroundPages, TheSetSizePageMeasuresTheDrawnLineAndRefusesANarrowPicture)
{
    auto page = ViewControllerSetSize::init(nullptr);
    int told = 0;
    // The handler is set before the picture, so the count includes the change that the new picture
    // itself makes to the measure.
    page->setMeasureChangedHandler([&] { ++told; });
    Show(*page);
    page->setNewImage(Picture(1000, 600));
    // A tenth of the width in points.
    EXPECT_EQ(page->lineLength(), 100u);
    EXPECT_GT(told, 0);
    auto photo = page->mPhotoView.lock();
    ASSERT_TRUE(photo);
    EXPECT_EQ(photo->imageInput(), page->imageInput());
    auto slider = page->mSlider.lock();
    ASSERT_TRUE(slider);
    // The slider starts at the zoom in force once the picture is set and reaches eight times that
    // zoom, so its range depends on the picture shown.
    EXPECT_FLOAT_EQ(float(slider->MinValue()), photo->CurrentZoom());
    EXPECT_FLOAT_EQ(float(slider->MaxValue()), 8 * photo->CurrentZoom());
    // The ends are 500 apart and the length is still the 100 mm that came with the picture, so the
    // result is 500 * 25.4 / 100 = 127.
    photo->setPointLeft({-250, 0});
    photo->setPointRight({250, 0});
    ASSERT_TRUE(page->calculateDpi());
    EXPECT_FLOAT_EQ(page->imageDPI(), 127.0f);

    // A picture narrower than 10 points starts with a length of 0: no resolution, and the
    // one before stays.
    page->setNewImage(Picture(8, 8));
    EXPECT_EQ(page->lineLength(), 0u);
    EXPECT_FALSE(page->hasUsableResolution());
    EXPECT_FALSE(page->calculateDpi());
    EXPECT_FLOAT_EQ(page->imageDPI(), 127.0f);

    // The 127 outlived the narrow picture; reset is what clears it, together with the picture and
    // the length.
    page->reset();
    EXPECT_FALSE(page->imageInput());
    EXPECT_EQ(page->imageDPI(), 0.0f);
    EXPECT_EQ(page->lineLength(), 0u);
    page->uninitialize();
}

TEST_F(BackgroundPages, TheLengthFieldSetsTheLineLengthAsTheUserTypes)
{
    auto page = ViewControllerSetSize::init(nullptr);
    Show(*page);
    page->setNewImage(Picture(600, 400));
    auto field = page->mTfLen.lock();
    ASSERT_TRUE(field);
    int told = 0;
    // Set after the picture, so that only changes made by typing are counted.
    page->setMeasureChangedHandler([&] { ++told; });
    harness.Click(field);
    // The length starts at 60, a tenth of the 600 points. Command-A selects what the field holds,
    // so the typed digits replace it instead of joining it.
    harness.PressKey(0, AppKit::kCommandKeyMask, "a");
    // No Return follows: the length has to reach the page while the field is still being edited.
    harness.Type("250");
    harness.RunUntilIdle();
    EXPECT_EQ(page->lineLength(), 250u);
    EXPECT_GT(told, 0);
    // Unbound, the field no longer reaches the page.
    page->uninitialize();
    // The page's length becomes 30, yet the field must go on showing the typed 250, which shows
    // that the binding is cut in this direction too.
    page->setLineLength(30);
    EXPECT_NE(field->StringValue().find("250"), std::string::npos);
}

TEST_F(BackgroundPages, DraggingAnEndOfTheLineIsToldToThePage)
{
    auto page = ViewControllerSetSize::init(nullptr);
    Show(*page);
    page->setNewImage(Picture(600, 400));
    auto photo = page->mPhotoView.lock();
    int told = 0;
    // Set after the picture, so that the count can come only from the drag.
    page->setMeasureChangedHandler([&] { ++told; });
    const auto f = photo->Frame();
    harness.Drag(photo, {4, f.size.height / 2}, {f.size.width / 3, f.size.height / 2});
    harness.RunUntilIdle();
    EXPECT_GT(told, 0);
}

// ---- the set-name page ------------------------------------------------------------------------

TEST_F(BackgroundPages, TheSetNamePageNamesThePictureAndShowsIt)
{
    auto page = ViewControllerSetName::init(nullptr);
    // A single space is the name as long as there is no picture, and a null picture leaves it so.
    // The default name comes with the first real picture that brings none of its own.
    EXPECT_EQ(page->name(), " ");
    // The essential folders exist once the page is made.
    EXPECT_TRUE(fs::is_directory(home.dir.path("usr/Garments/My Garments")));
    EXPECT_TRUE(fs::is_directory(home.dir.path("usr/Fabrics/My Fabrics")));
    Show(*page);
    page->setNewImage(nullptr);
    EXPECT_EQ(page->name(), " ");
    auto picture = Picture(40, 30);
    page->setNewImage(picture);
    EXPECT_EQ(page->name(), ViewControllerSetName::kDefaultName);
    EXPECT_EQ(page->mPhotoView.lock()->photoInput(), picture);
    page->setNewImage(Picture(40, 30), "Denim");
    EXPECT_EQ(page->name(), "Denim");
}

TEST_F(BackgroundPages, EachKindSelectsTheUsersOwnFolderOfThatKind)
{
    auto page = ViewControllerSetName::init(nullptr);
    Show(*page);
    // Kind 9 comes after kind 3 has selected a folder, so the missing path shows that the old
    // selection is dropped and not merely left alone.
    const struct {
        uint32_t type;
        const char* mine; // relative to usr; null: nothing selected
    } cases[] = {{1, "Garments/My Garments"}, {2, "QuiltBlocks/My Quilt Blocks"}, {3, "Fabrics/My Fabrics"}, {9, nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        page->setBackgroundType(c.type);
        EXPECT_EQ(page->backgroundType(), c.type);
        const auto path = page->getSelectedCategoryPath();
        if (!c.mine) {
            EXPECT_FALSE(path);
            continue;
        }
        ASSERT_TRUE(path);
        // Both sides are resolved first, because the scratch folder may be reached through a
        // symbolic link and the same folder could then be spelled in two ways.
        EXPECT_EQ(fs::weakly_canonical(*path), fs::weakly_canonical(home.dir.path(std::string("usr/") + c.mine)));
        auto tree = page->treeView();
        ASSERT_TRUE(tree);
        auto* node = AsFileViewerTreeItem(tree->ItemAtRow(tree->SelectedRow()).AsObject());
        ASSERT_TRUE(node);
        EXPECT_EQ(node->title(), fs::path(c.mine).filename().string());
    }
}

TEST_F(BackgroundPages, ACategoryIsMadeOnlyInsideTheUsersRoot)
{
    fs::create_directories(home.dir.path("outside"));
    fs::create_directories(home.dir.path("usr/Fabrics"));
    // By its spelling, Fabrics/Out/x lies inside the user's root, but the link leads out of it. A
    // check of the text alone would accept it; the path has to be resolved to be refused.
    fs::create_directory_symlink(home.dir.path("outside"), home.dir.path("usr/Fabrics/Out"));
    const struct {
        const char* relative;
        const char* made; // relative to usr; null: refused
    } cases[] = {{"/Fabrics/Summer", "Fabrics/Summer"}, {"/Garments/A/B", "Garments/A/B"}, {"", ""},
                 {"/../escape", nullptr},              {"/Fabrics/Out/x", nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.relative);
        const auto made = ViewControllerSetName::makeCategoryIfNotExist(c.relative);
        if (!c.made) {
            EXPECT_FALSE(made);
            continue;
        }
        ASSERT_TRUE(made);
        EXPECT_TRUE(fs::is_directory(home.dir.path(std::string("usr/") + c.made)));
    }
    // A refusal must also leave nothing behind, neither beside the root nor behind the link.
    EXPECT_FALSE(fs::exists(home.dir.path("escape")));
    EXPECT_FALSE(fs::exists(home.dir.path("outside/x")));
    // A root that is a file gives no folder.
    home.dir.write("file-root", "x");
    // This replaces the installed settings. Nothing needs restoring, since the home's destructor
    // installs empty ones anyway.
    QorTest::InstallSettings({{"UsrBackgroundRootFolder", home.dir.wpath("file-root")}});
    EXPECT_FALSE(ViewControllerSetName::makeCategoryIfNotExist("/Fabrics/New"));
}

TEST_F(BackgroundPages, ANewCategoryIsMadeBelowTheSelectedOneAndSelected)
{
    auto page = ViewControllerSetName::init(nullptr);
    Show(*page);
    // Kind 1 selects My Garments, which is why the new folder is expected below it.
    page->setBackgroundType(1);
    harness.Click(page->GetView()->ViewWithIdentifier("onMakeNewCategory:"));
    harness.RunUntilIdle();
    auto dialog = page->categoryDialog();
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(window->AttachedSheet());
    dialog->setCategoryName("Shirts");
    dialog->onOK(nullptr);
    harness.RunUntilIdle();
    EXPECT_FALSE(window->AttachedSheet());
    EXPECT_FALSE(page->categoryDialog());
    const std::string made = home.dir.path("usr/Garments/My Garments/Shirts");
    EXPECT_TRUE(fs::is_directory(made));
    const auto selected = page->getSelectedCategoryPath();
    ASSERT_TRUE(selected);
    EXPECT_EQ(fs::weakly_canonical(*selected), fs::weakly_canonical(made));

    // A refused name shows the message and leaves the selection.
    harness.Click(page->GetView()->ViewWithIdentifier("onMakeNewCategory:"));
    harness.RunUntilIdle();
    ASSERT_TRUE(page->categoryDialog());
    int alerts = 0;
    // The answer has to be in place before onOK, because the alert for the refused name is modal
    // and is raised while that call or the run loop after it is at work.
    harness.AnswerModal([&](AppKit::ModalRequest&) {
        ++alerts;
        return long(AppKit::kAlertFirstButtonReturn);
    });
    page->categoryDialog()->setCategoryName("../up");
    page->categoryDialog()->onOK(nullptr);
    harness.RunUntilIdle();
    EXPECT_EQ(alerts, 1);
    EXPECT_EQ(fs::weakly_canonical(*page->getSelectedCategoryPath()), fs::weakly_canonical(made));
}

/*
 * Checks how embroidery files become viewer items and how the file viewer window shows them. The
 * loader tests cover file endings, thumbnail sizes and reading by content; the viewer tests fill
 * temporary folders and drive the window through the headless harness. Setting a folder builds the
 * items, clicks on them reach the delegate, and arrow keys or a new display style do not. Pictures
 * are made in the background and handed over on the main loop, so a test must pump that loop
 * before it looks at them.
 */
#include "SkeinhubUI1/Viewers/FileViewer.h"
#include "SkeinhubUI1/Viewers/QorFileViewer.h"

#include "Platform/AppKit/Alert.h"
#include "Platform/AppKit/Headless/GTest/HeadlessTest.h"
#include "Platform/AppKit/Indicators.h"
#include "Platform/AppKit/PopUpButton.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Graphics/Image.h"
#include "SharedCode/tests/TestDesigns.h"
#include "StitchList/SimpleDesign.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

using namespace QorPlatform;
using Foundation::Object;
namespace Testing = QorSoftware::Services::Testing;

namespace {

// Pumps the main loop until the item's load has been handed over.
bool WaitForImage(EmbroideryFVItem& item)
{
    // Asking for the picture starts the load; the result is not needed yet. The details are filled
    // in for a failed load too, so they mark the end either way. False means that 20 seconds
    // passed without them.
    item.image();
    return Foundation::RunMainLoopUntil([&] { return item.fileDetails().has_value(); }, std::chrono::seconds(20));
}

std::vector<std::string> Names(const std::vector<std::shared_ptr<Object>>& items)
{
    std::vector<std::string> names;
    // Expects embroidery items: an object of another class would give a null pointer here.
    for (const auto& item : items)
        names.push_back(std::dynamic_pointer_cast<EmbroideryFVItem>(item)->name());
    return names;
}

} // namespace

TEST(EmbroideryLoader, OnlyTheSupportedEndingsAreItemsWhateverTheirCase)
{
    const struct {
        const char* path;
        const char* ending;
        bool valid;
    } cases[] = {{"/x/a.PES", "pes", true}, {"/x/b.vp3", "vp3", true}, {"/x/c.qh4", "qh4", false},
                 {"/x/notes.txt", "txt", false}, {"/x/noending", "", false}, {"/x.dir/file", "", false},
                 {"/x/d.10o", "10o", true}, {"/x/e.DxW", "dxw", true}};
    // The ending comes back in lower case whether or not it is supported, as "qh4" shows. A dot in
    // a folder's name does not count, so "/x.dir/file" has no ending. An unsupported path gives a
    // null item.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(EmbroideryLoader::getExtensionLC(c.path), c.ending);
        EXPECT_EQ(EmbroideryLoader::isValidPath(c.path), c.valid);
        EXPECT_EQ(bool(EmbroideryFVItem::fileItemFromPath(c.path)), c.valid);
    }
}

TEST(EmbroideryLoader, ThumbnailsPut150PixelsOnTheShortSideAndCapTheLongOne)
{
    const struct {
        double w, h;
        int32_t pw, ph;
    } cases[] = {{400, 100, 600, 150}, {100, 400, 150, 600}, {300, 1, 1500, 5}, {1, 300, 5, 1500},
                 {0, 0, 1, 150}, {1000, 100, 1500, 150}, {1001, 100, 1500, 149}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
        // 400 x 100 is scaled by 1.5 to 600 x 150. 300 x 1 would become 45000 wide, so the long
        // side is held at 1500 and the short one becomes 5. 1001 x 100 would be 1501.5 wide; held
        // at 1500 its height is 149.85, which is cut to 149, not rounded. No side falls below 1,
        // even for 0 x 0.
        const auto [pw, ph] = EmbroideryLoader::ThumbnailSize(c.w, c.h);
        EXPECT_EQ(pw, c.pw);
        EXPECT_EQ(ph, c.ph);
    }
}

TEST(EmbroideryLoader, ReadsFilesByContentAndRendersThemOnceInTheBackground)
{
    Testing::TempFolder folder;
    const auto design = Testing::Blocks(2);
    ASSERT_TRUE(Testing::WriteMachineFile(folder / "a.pes", design));
    // PES content under a DST name: it can only be read if the bytes decide, not the ending.
    Testing::WriteBytes(folder / "lying.dst", Testing::ReadBytes(folder / "a.pes"));
    Testing::WriteBytes(folder / "bad.dst", {1, 2, 3});

    // The loader of the object list reads by content.
    EXPECT_EQ(LoadStitchFormats(Testing::ReadBytes(folder / "lying.dst"), "lying.dst", nullptr, 0), 0);
    // A result of 0 means success. Three stray bytes fail even though the ending is a supported
    // one.
    EXPECT_NE(LoadStitchFormats({1, 2, 3}, "bad.pes", nullptr, 0), 0);

    const auto details = EmbroideryLoader::embroideryLoader(folder / "lying.dst");
    ASSERT_TRUE(details);
    EXPECT_GT(*details->width, 10.0f);
    EXPECT_GT(*details->stitchCount, 10);
    // The direct loader call hands back the design itself, unlike the item below, which drops it
    // after drawing.
    ASSERT_TRUE(details->design);

    auto item = EmbroideryFVItem::fileItemFromPath(folder / "a.pes");
    ASSERT_TRUE(WaitForImage(*item));
    EXPECT_FALSE(item->isProcessing());
    ASSERT_TRUE(item->image());
    EXPECT_GT(item->image()->Size().width, 100);
    EXPECT_FALSE(item->fileDetails()->design); // let go once drawn
    EXPECT_TRUE(item->fileDetails()->stitchCount);

    // A file that does not read ends with the 1 x 1 picture and is not read again.
    auto bad = EmbroideryFVItem::fileItemFromPath(folder / "bad.dst");
    // The wait succeeds for the bad file as well; the failure shows in the missing stitch count.
    ASSERT_TRUE(WaitForImage(*bad));
    ASSERT_TRUE(bad->image());
    EXPECT_EQ(bad->image()->Size().width, 1);
    EXPECT_FALSE(bad->fileDetails()->stitchCount);
    EXPECT_FALSE(bad->isProcessing());
}

namespace {

class Told : public FileViewerDelegate {
public:
    // Keeps repeats, so a second click on the same item can be counted.
    void fileSelected(const std::string& path, FileViewer&) override { paths.push_back(path); }
    std::vector<std::string> paths;
};

class OlderFileViewer : public AppKit::Headless::HeadlessTest {
protected:
    // Timers on the shared main run loop would otherwise outlast the test and fire during the next
    // one.
    ~OlderFileViewer() override { Foundation::RunLoop::Main().InvalidateAllTimers(); }
};

} // namespace

TEST_F(OlderFileViewer, ThePathControlChangesTheFolderAndClicksTellTheDelegate)
{
    Testing::TempFolder folder;
    std::filesystem::create_directories(folder / "inner");
    const auto design = Testing::Blocks(2);
    ASSERT_TRUE(Testing::WriteMachineFile(folder / "inner/a.pes", design));
    // The item must be listed in spite of its upper-case ending, and its name must keep that case.
    std::filesystem::rename(folder / "inner/a.pes", folder / "inner/a.PES");
    ASSERT_TRUE(Testing::WriteMachineFile(folder / "inner/b.dst", design));
    // Neither this file nor the text file is an embroidery item, so the first listing has two
    // entries. Both count later, when test items are used.
    Testing::WriteBytes(folder / "inner/c.qh4", {0});
    Testing::WriteBytes(folder / "inner/notes.txt", {'x'});
    ASSERT_TRUE(Testing::WriteMachineFile(folder / "top.exp", design));

    auto viewer = FileViewer::init();
    auto told = std::make_shared<Told>();
    viewer->setDelegate(told);
    viewer->setFolder(folder / "inner");
    EXPECT_EQ(Names(viewer->fileItems()), (std::vector<std::string>{"a.PES", "b.dst"}));
    viewer->ShowWindow();
    harness.RunUntilIdle();
    auto grid = viewer->collectionView();
    ASSERT_EQ(grid->NumberOfItemsInSection(0), 2u);

    // The path control's component of the outer folder.
    auto path = viewer->pathControl();
    EXPECT_EQ(path->Path(), folder / "inner");
    const auto rects = path->ItemRects();
    ASSERT_GE(rects.size(), 2u);
    // The last rectangle is the shown folder and the one before it is its parent, hence the check
    // for at least two.
    const auto& outer = rects[rects.size() - 2];
    harness.ClickAt(path, {outer.origin.x + outer.size.width / 2, outer.origin.y + outer.size.height / 2});
    EXPECT_EQ(viewer->folder(), folder.path());
    // Only top.exp is left: the folder "inner" beside it is not an item.
    ASSERT_EQ(grid->NumberOfItemsInSection(0), 1u);

    // A click on an item tells the delegate; another click on it tells it again.
    const AppKit::Rect cell = grid->FrameForItemAtIndex(0);
    harness.ClickAt(grid, {cell.origin.x + 30, cell.origin.y + 30});
    // The item is already selected, so the delegate is told about the click itself and not about a
    // change of selection.
    harness.ClickAt(grid, {cell.origin.x + 30, cell.origin.y + 30});
    EXPECT_EQ(told->paths, (std::vector<std::string>{folder / "top.exp", folder / "top.exp"}));
    // A new display style (from the pop-up) restores the selection without telling the delegate.
    auto styles = viewer->displayStylePopUp();
    ASSERT_TRUE(styles);
    EXPECT_EQ(styles->IndexOfSelectedItem(), 2);
    styles->SelectItemAtIndex(1);
    // The handler is called directly with the pop-up, after its new choice has been set.
    viewer->btnDisplayStyle(styles);
    EXPECT_EQ(viewer->displayStyleIndex(), 1u);
    EXPECT_EQ(grid->CollectionViewLayout().itemSize.width, 90);
    EXPECT_EQ(told->paths.size(), 2u);
    // An index past the last style is ignored, so the item width stays at 90.
    viewer->selectDisplayStyle(9);
    EXPECT_EQ(grid->CollectionViewLayout().itemSize.width, 90);
    // The pictures arrive from the background and show in their cells.
    Foundation::RunMainLoopUntil([&] {
        // The first item is fetched anew on each pass; the wait ends when its details have
        // arrived.
        auto item = std::dynamic_pointer_cast<EmbroideryFVItem>(grid->Content().Array()->front().AsObject());
        return item && item->fileDetails().has_value();
    }, std::chrono::seconds(20));
    // Lets the cell take over the picture before its image view is looked up by tag.
    harness.RunUntilIdle();
    auto shown = grid->ItemAt(Foundation::IndexPath::ForItem(0, 0));
    ASSERT_TRUE(shown);
    auto picture = std::dynamic_pointer_cast<AppKit::ImageView>(shown->GetView()->ViewWithTag(kQorFileViewerImageTag));
    ASSERT_TRUE(picture);
    EXPECT_TRUE(picture->Image());
    // Test items take every regular file and show their own picture.
    viewer->setItemsClass([](const std::string& p) -> std::shared_ptr<Object> { return FileViewerTestItem::fileItemFromPath(p); });
    // The folder is set after the items class, so its files are built as test items: a.PES, b.dst,
    // c.qh4 and notes.txt make four.
    viewer->setFolder(folder / "inner");
    ASSERT_EQ(grid->NumberOfItemsInSection(0), 4u);
    harness.RunUntilIdle();
    auto first = grid->ItemAt(Foundation::IndexPath::ForItem(0, 0));
    ASSERT_TRUE(first);
    auto testPicture = std::dynamic_pointer_cast<AppKit::ImageView>(first->GetView()->ViewWithTag(kQorFileViewerImageTag));
    ASSERT_TRUE(testPicture && testPicture->Image());
    EXPECT_EQ(testPicture->Image()->Size().width, 100);
    viewer->Close();
}

TEST_F(OlderFileViewer, ArrowKeysSelectWithoutTellingTheDelegate)
{
    Testing::TempFolder folder;
    Testing::WriteBytes(folder / "a.txt", {'a'});
    Testing::WriteBytes(folder / "b.txt", {'b'});
    auto viewer = FileViewer::init();
    // Text files are not embroidery items, so without this class the grid would be empty.
    viewer->setItemsClass([](const std::string& p) -> std::shared_ptr<Object> { return FileViewerTestItem::fileItemFromPath(p); });
    auto told = std::make_shared<Told>();
    viewer->setDelegate(told);
    viewer->setFolder(folder.path());
    viewer->ShowWindow();
    harness.RunUntilIdle();
    auto grid = viewer->collectionView();
    ASSERT_EQ(grid->NumberOfItemsInSection(0), 2u);
    const AppKit::Rect first = grid->FrameForItemAtIndex(0);
    // Gives the arrow key a starting point: item 0 is selected and the delegate has been told
    // once.
    harness.ClickAt(grid, {first.origin.x + 30, first.origin.y + 30});
    EXPECT_EQ(told->paths, (std::vector<std::string>{folder / "a.txt"}));
    harness.PressKey(AppKit::KeyCode::kRightArrow);
    EXPECT_EQ(grid->SelectionIndexes()->FirstIndex(), 1u);
    // The key moved the selection to item 1, but the delegate still has only the clicked path.
    EXPECT_EQ(told->paths.size(), 1u);
    const AppKit::Rect second = grid->FrameForItemAtIndex(1);
    // The key has already selected this item, yet clicking it must still tell the delegate.
    harness.ClickAt(grid, {second.origin.x + 30, second.origin.y + 30});
    EXPECT_EQ(told->paths, (std::vector<std::string>{folder / "a.txt", folder / "b.txt"}));
    viewer->Close();
}

TEST_F(OlderFileViewer, TheFrameTextFollowsTheWindowAndAGivenOneIsWhereItOpens)
{
    auto viewer = FileViewer::init();
    viewer->setFolder(Testing::TempFolder().path());
    viewer->ShowWindow();
    auto window = viewer->GetWindow();
    EXPECT_EQ(viewer->frameAsString(), window->StringWithSavedFrame());
    EXPECT_FALSE(viewer->frameAsString().empty());
    window->SetFrame(Foundation::MakeRect(20, 30, 700, 500));
    // The text is x, y, width and height with spaces between them.
    EXPECT_EQ(viewer->frameAsString(), "20 30 700 500");
    // The same size moved by 5 points: a move alone must update the text too.
    window->SetFrame(Foundation::MakeRect(25, 30, 700, 500));
    EXPECT_EQ(viewer->frameAsString(), "25 30 700 500");

    auto again = FileViewer::init();
    // The text is given by key before the window is shown, so that it can decide where the window
    // opens.
    again->SetValueForKey(Foundation::Value(viewer->frameAsString()), "frameAsString");
    again->ShowWindow();
    EXPECT_EQ(again->GetWindow()->Frame(), Foundation::MakeRect(25, 30, 700, 500));
    viewer->Close();
    again->Close();
}

// The path control's panel: folders only, none made, the prompt "Choose folder"; the
// chosen folder is shown.
TEST_F(OlderFileViewer, ThePathControlsPanelChoosesAFolder)
{
    Testing::TempFolder folder;
    std::filesystem::create_directories(folder / "other");
    auto viewer = FileViewer::init();
    viewer->setFolder(folder.path());
    viewer->ShowWindow();
    // The answer is queued before the click, because the click opens the panel and needs the
    // answer while it is running.
    harness.AnswerModal([&](AppKit::ModalRequest& r) {
        auto* panel = static_cast<AppKit::OpenPanel*>(r.panel);
        EXPECT_EQ(r.kind, AppKit::ModalRequest::Kind::OpenPanel);
        EXPECT_EQ(panel->Prompt(), "Choose folder");
        EXPECT_FALSE(panel->CanChooseFiles());
        EXPECT_TRUE(panel->CanChooseDirectories());
        EXPECT_FALSE(panel->CanCreateDirectories());
        // The choice has to exist on disk, which is why "other" was created above.
        panel->SetURLs({folder / "other"});
        return 1L;
    });
    auto path = viewer->pathControl();
    ASSERT_TRUE(path->AllowsChoosing());
    // Past the last component.
    harness.ClickAt(path, {path->Bounds().size.width - 2, path->Bounds().size.height / 2});
    EXPECT_EQ(path->Path(), folder / "other");
    EXPECT_EQ(viewer->folder(), folder / "other");
    // No answer is left over, which shows that the panel really opened and took it.
    EXPECT_EQ(harness.PendingAnswers(), 0u);
    viewer->Close();
}

/*
 * Lays out a small system tree and a small user tree of background descriptors and pictures on
 * disk, then checks what the browser model makes of them. The model merges both trees into one
 * outline of categories, and each category yields a list of items for the grid. The later tests
 * start from an identifier, which the model turns into an expanded path, a selected category and a
 * preselected item. The last test runs the whole way through the viewer's sheet, from a click in
 * the grid to the identifier and descriptor path read back from the model. The settings must name
 * the two roots before a model is built.
 */
#include "SkeinhubUI1/Viewers/BackgroundBrowserModel.h"
#include "SkeinhubUI1/Viewers/QorFileViewer.h"

#include "Fundamentals/QorResources/ResourceSearch.h"
#include "Fundamentals/tests/ResourceTestFolder.h"
#include "Platform/AppKit/Headless/GTest/HeadlessTest.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Graphics/BitmapImageRep.h"
#include "Platform/Graphics/Image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

using namespace QorPlatform;
using Foundation::Object;
using QorSoftware::CQorBackgroundEnumerator;

namespace {

// Encodes a w by h picture with 8 bits for each of four samples. The bytes go into a string by
// iterator range, which keeps the zero bytes inside a PNG, so dir.write can take a picture just as
// it takes a descriptor's text.
std::string Png(int w, int h)
{
    auto rep = Graphics::BitmapImageRep::Create(w, h, 8, 4, true, false, Graphics::ColorSpaceName::SRGB, 0, 0, 0);
    const auto bytes = rep->RepresentationUsingType(Graphics::BitmapFileType::Png, {});
    return std::string(bytes.begin(), bytes.end());
}

// Keeps the order in which the node gives its children, so comparing the result checks the sorting
// of the categories as well as their names.
std::vector<std::string> ChildTitles(QorFileViewerTreeItemProtocol& node)
{
    std::vector<std::string> titles;
    for (uint64_t i = 0; i < node.numberOfChildren(); ++i)
        titles.push_back(AsFileViewerTreeItem(node.childAtIndex(i))->title());
    return titles;
}

// Searches one level only and gives null when no title matches. Several callers dereference the
// result directly, so the title they ask for has to exist in the fixture.
std::shared_ptr<QorFileViewerTreeModel> Child(QorFileViewerTreeItemProtocol& node, const std::string& title)
{
    for (uint64_t i = 0; i < node.numberOfChildren(); ++i)
        if (AsFileViewerTreeItem(node.childAtIndex(i))->title() == title)
            return std::dynamic_pointer_cast<QorFileViewerTreeModel>(node.childAtIndex(i));
    return nullptr;
}

// sys/Fabrics/Cotton: S1 (picture and mask), S2 (no picture), D twice, a garment, one
//   without identifier; sys/Fabrics/Images (only .ebkg files)
// usr/Fabrics/Cotton: U1; usr/Fabrics/Mine/Deep: U2; usr/Fabrics/Loop -> usr/Fabrics
class BackgroundBrowser : public AppKit::Headless::HeadlessTest {
protected:
    BackgroundBrowser()
    {
        // The find cache is not tied to a fixture object, so results from an earlier test are
        // dropped before this folder is filled.
        QorSoftware::QorResources::ClearCacheForFindItem();
        QorTest::InstallSettings({{"SysBackgroundRootFolder", dir.wpath("sys")}, {"UsrBackgroundRootFolder", dir.wpath("usr")}});
        dir.write("sys/Fabrics/Cotton/s1.qorres",
                  QorTest::Descriptor("fabricBackground", "S1", "Sky", {{"image", "s1.png"}, {"mask", "s1m.png"}}));
        // At 200 by 100 the picture is larger than the 64 by 64 cell used below, so the scaling of
        // masked pictures can be seen.
        dir.write("sys/Fabrics/Cotton/s1.png", Png(200, 100));
        dir.write("sys/Fabrics/Cotton/s1m.png", Png(200, 100));
        dir.write("sys/Fabrics/Cotton/s2.qorres", QorTest::Descriptor("fabricBackground", "S2", "Bare"));
        // Both descriptors carry the identifier D and name the same picture, so the width of 40
        // checked below holds whichever of the two is kept.
        dir.write("sys/Fabrics/Cotton/d.qorres", QorTest::Descriptor("fabricBackground", "D", "Twice", {{"image", "d.png"}}));
        dir.write("sys/Fabrics/Cotton/d2.qorres", QorTest::Descriptor("fabricBackground", "D", "Twice again", {{"image", "d.png"}}));
        dir.write("sys/Fabrics/Cotton/d.png", Png(40, 30));
        // A garment lying in a fabric folder: the folder matches but the resource type does not,
        // so only the type can keep it out of the list.
        dir.write("sys/Fabrics/Cotton/g.qorres", QorTest::Descriptor("garmentBackground", "G", "Shirt", {{"image", "d.png"}}));
        dir.write("sys/Fabrics/Cotton/noid.qorres", "{\"qorres\":{\"type\":\"fabricBackground\"}}");
        dir.write("sys/Fabrics/Images/a.ebkg", "x");
        dir.write("usr/Fabrics/Cotton/u1.qorres", QorTest::Descriptor("fabricBackground", "U1", "Mine", {{"image", "u1.png"}}));
        dir.write("usr/Fabrics/Cotton/u1.png", Png(20, 20));
        dir.write("usr/Fabrics/Mine/Deep/u2.qorres", QorTest::Descriptor("fabricBackground", "U2", "Deep one", {{"image", "u2.png"}}));
        dir.write("usr/Fabrics/Mine/Deep/u2.png", Png(20, 20));
        // Following this link would lead to Fabrics/Mine/Loop/Mine/Loop and so on without end.
        std::filesystem::create_directory_symlink(dir.path("usr/Fabrics"), dir.path("usr/Fabrics/Mine/Loop"));
    }
    ~BackgroundBrowser() override
    {
        // The main run loop, the settings and the find cache are shared between tests. Each is
        // emptied here, while dir still exists, because members are destroyed only after this
        // body.
        Foundation::RunLoop::Main().InvalidateAllTimers();
        QorTest::InstallSettings({});
        QorSoftware::QorResources::ClearCacheForFindItem();
    }
    // Keeps the order of the list. A missing list makes value() throw, so it cannot be mistaken
    // for an empty one.
    std::vector<std::string> Uuids(const std::optional<QorFileViewerListItems>& items)
    {
        std::vector<std::string> out;
        for (const auto& item : items.value())
            out.push_back(std::dynamic_pointer_cast<BackgroundItem>(item)->uuid);
        return out;
    }
    QorTest::ScratchFolder dir;
};

} // namespace

TEST_F(BackgroundBrowser, KindsMapToTheirFoldersAndResourceTypes)
{
    // Kinds 0 to 2 have a folder and type of their own. The values 5 and -1 stand for numbers
    // above and below these and fall back to the general folder with any resource type.
    const struct {
        int32_t type;
        CQorBackgroundEnumerator::KnownFolders folder;
        QorSoftware::QorResources::KnownTypes resource;
    } cases[] = {{0, CQorBackgroundEnumerator::Fabrics, QorSoftware::QorResources::FabricBackground},
                 {1, CQorBackgroundEnumerator::Garments, QorSoftware::QorResources::GarmentBackground},
                 {2, CQorBackgroundEnumerator::QuiltBlocks, QorSoftware::QorResources::QuiltBlockBackground},
                 {5, CQorBackgroundEnumerator::Backgrounds, QorSoftware::QorResources::Any},
                 {-1, CQorBackgroundEnumerator::Backgrounds, QorSoftware::QorResources::Any}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        auto model = QorBackgroundBrowserModel::initWithType(c.type);
        EXPECT_EQ(model->backgroundKnownFolder(), c.folder);
        EXPECT_EQ(model->backgroundKnownType(), c.resource);
    }
}

TEST_F(BackgroundBrowser, TheTwoTreesAreOneAndTheUsersBackgroundsComeFirst)
{
    QorBackgroundBrowserModel model;
    // Both settings point to a tree with a Fabrics folder, yet the model shows a single root for
    // the two.
    ASSERT_EQ(model.numberOfRootItems(), 1u);
    auto* root = AsFileViewerTreeItem(model.rootItemAtIndex(0));
    EXPECT_EQ(root->title(), "Fabrics");
    EXPECT_TRUE(root->initiallyExpanded());
    // "Images" of only system files is no category; the user's own folder is made.
    EXPECT_EQ(ChildTitles(*root), (std::vector<std::string>{"Cotton", "Mine", "My Fabrics"}));
    EXPECT_FALSE(Child(*root, "Cotton")->initiallyExpanded());
    // The link back up is not entered again.
    EXPECT_EQ(ChildTitles(*Child(*root, "Mine")), (std::vector<std::string>{"Deep"}));

    // Cotton exists in both trees and its node lists both. Of the seven descriptors there, the
    // garment, the one without identifier and one D drop out, which leaves four.
    const auto items = model.getItemsListForTreeItem(Child(*root, "Cotton"), {64, 64});
    // The user's first; no garment, no item without an identifier, one "D" left out.
    auto ids = Uuids(items);
    ASSERT_EQ(ids.size(), 4u);
    EXPECT_EQ(ids.front(), "U1");
    // Only the place of the user's item is fixed by this test. The system items after it are
    // sorted here so that their order does not matter.
    std::sort(ids.begin() + 1, ids.end());
    EXPECT_EQ(ids, (std::vector<std::string>{"U1", "D", "S1", "S2"}));
    std::map<std::string, std::shared_ptr<BackgroundItem>> byId;
    for (const auto& item : *items)
        byId[std::dynamic_pointer_cast<BackgroundItem>(item)->uuid] = std::dynamic_pointer_cast<BackgroundItem>(item);
    // Masked pictures are scaled to the cell; plain ones keep their size; none without a picture.
    ASSERT_TRUE(byId["S1"]->image());
    EXPECT_LE(byId["S1"]->image()->Size().width, 64);
    EXPECT_LE(byId["S1"]->image()->Size().height, 64);
    ASSERT_TRUE(byId["D"]->image());
    // The picture is smaller than the cell and is not enlarged to fill it.
    EXPECT_EQ(byId["D"]->image()->Size().width, 40);
    EXPECT_FALSE(byId["S2"]->image());
    EXPECT_EQ(byId["S2"]->title(), "Bare");
    EXPECT_TRUE(byId["S1"]->bufMaskPath);
    EXPECT_FALSE(byId["D"]->bufMaskPath);
    // Without a tree item the list is present but empty, so a caller can read it without a check.
    EXPECT_TRUE(model.getItemsListForTreeItem(nullptr, {64, 64})->empty());
}

TEST_F(BackgroundBrowser, AnIdentifierOpensItsCategoryAndPreselectsIt)
{
    // U2 lies two levels below the root, so the model has to find the descriptor first and then
    // mark the path that leads down to it.
    QorBackgroundBrowserModel model(QorBackgroundBrowserModel::initWithUUID, "U2", 0);
    EXPECT_EQ(model.selectedFolder(), dir.path("usr/Fabrics/Mine/Deep"));
    auto* root = AsFileViewerTreeItem(model.rootItemAtIndex(0));
    auto mine = Child(*root, "Mine");
    // A folder on the way is only expanded. The selection belongs to the folder that holds the
    // item itself.
    EXPECT_TRUE(mine->initiallyExpanded());
    EXPECT_FALSE(mine->initiallySelected());
    auto deep = Child(*mine, "Deep");
    EXPECT_TRUE(deep->initiallySelected());
    const auto items = model.getItemsListForTreeItem(deep, {64, 64});
    ASSERT_EQ(items->size(), 1u);
    EXPECT_TRUE(AsFileViewerListItem(items->front())->selected());

    // An identifier nothing carries selects nothing.
    QorBackgroundBrowserModel unknown(QorBackgroundBrowserModel::initWithUUID, "nobody", 0);
    EXPECT_EQ(unknown.selectedFolder(), "");
    for (const auto& title : ChildTitles(*AsFileViewerTreeItem(unknown.rootItemAtIndex(0))))
        EXPECT_FALSE(Child(*AsFileViewerTreeItem(unknown.rootItemAtIndex(0)), title)->initiallySelected());
    // No root for the kind: no node, and an empty grid.
    QorTest::InstallSettings({});
    // The model reads the emptied settings, so this has to come after the models that need the two
    // trees.
    QorBackgroundBrowserModel none(QorBackgroundBrowserModel::initWithUUID, "", 1);
    EXPECT_EQ(none.numberOfRootItems(), 0u);
}

TEST_F(BackgroundBrowser, TheSheetReturnsTheChosenIdentifier)
{
    auto parent = Foundation::Make<AppKit::Window>(Foundation::MakeRect(100, 100, 800, 600));
    parent->MakeKeyAndOrderFront();
    auto model = Foundation::Make<QorBackgroundBrowserModel>(QorBackgroundBrowserModel::initWithUUID, "U1", 0);
    auto viewer = QorFileViewer::initWithModel(model);
    // Starts at -1, which differs from the 1 that OK returns, so a sheet that never ended would
    // show.
    long returned = -1;
    parent->BeginSheet(viewer->GetWindow(), [&](long code) { returned = code; });
    harness.RunUntilIdle();
    auto outline = viewer->treeView();
    // The root expanded, Cotton selected, U1 preselected in the grid.
    ASSERT_GE(outline->SelectedRow(), 0);
    EXPECT_EQ(AsFileViewerTreeItem(outline->ItemAtRow(outline->SelectedRow()).AsObject())->title(), "Cotton");
    // U1 is at index 0 because the user's items come first. The count is asserted because the
    // search below indexes into this list.
    ASSERT_EQ(viewer->itemsList().size(), 4u);
    EXPECT_EQ(viewer->listView()->SelectionIndexes()->FirstIndex(), 0u);
    EXPECT_TRUE(model->hasSelection());
    // The user picks the system's S1.
    uint64_t s1 = 0;
    // The position of S1 among the system items is not fixed, so it is looked up. The loop has no
    // bound of its own and relies on S1 being in the list.
    while (std::dynamic_pointer_cast<BackgroundItem>(viewer->itemsList()[s1])->uuid != "S1")
        ++s1;
    const AppKit::Rect cell = viewer->listView()->FrameForItemAtIndex(s1);
    harness.ClickAt(viewer->listView(), {cell.origin.x + 10, cell.origin.y + 10});
    // The click alone updates the model; OK only ends the sheet.
    EXPECT_EQ(model->selectedUUID(), "S1");
    harness.Click(viewer->okButton());
    harness.RunUntilIdle();
    EXPECT_EQ(returned, 1);
    EXPECT_EQ(model->selectedQorResPath(), dir.path("sys/Fabrics/Cotton/s1.qorres"));
    // Passing null clears the choice, so the identifier is empty again although the sheet was
    // confirmed before.
    model->setSelectedListItem(nullptr);
    EXPECT_EQ(model->selectedUUID(), "");
    EXPECT_FALSE(model->hasSelection());
}

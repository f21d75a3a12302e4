/*
 * Checks the design browser from the folder model up to the sheet the user sees, and the pictures
 * drawn for ribbon designs. Tree fills a temporary folder with good, damaged, hidden and linked
 * entries, and the model and sheet tests rely on their exact names and number. In the sheet a
 * click on a tree row fills the grid, a click in the grid sets the model's selection and enables
 * OK, and the code the sheet ends with arrives in the fixture's `returned`. Clicks that change the
 * tree or end the sheet are followed by Settle before their results are read.
 */
#include "SkeinhubUI1/Viewers/FileViewerModels.h"
#include "SkeinhubUI1/Viewers/QorFileViewer.h"

#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/Headless/GTest/HeadlessTest.h"
#include "Platform/AppKit/Indicators.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Graphics/BitmapImageRep.h"
#include "Platform/Graphics/Image.h"
#include "Qh4/Emb/EmbSubDesign.h"
#include "Qh4/Emb/Qh4DesignData.h"
#include "Qh4/Emb/RecreationParams/EmbRibbonParam.h"
#include "Qh4/Emb/RecreationParams/EmbYarnPearlParam.h"
#include "SharedCode/tests/TestDesigns.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

using namespace QorPlatform;
using Foundation::Object;
using Foundation::Value;
namespace Testing = QorSoftware::Services::Testing;

namespace {

void WriteText(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

// No list and an empty list both come out as an empty vector, so tests that care about the
// difference look at the optional itself.
std::vector<std::string> Titles(const std::optional<QorFileViewerListItems>& items)
{
    std::vector<std::string> titles;
    if (items)
        for (const auto& item : *items)
            titles.push_back(AsFileViewerListItem(item)->title());
    return titles;
}

// Relies on the node's own count, so children that were filtered out or left out by the model do
// not appear.
std::vector<std::string> ChildTitles(QorFileViewerTreeItemProtocol& node)
{
    std::vector<std::string> titles;
    for (uint64_t i = 0; i < node.numberOfChildren(); ++i)
        titles.push_back(AsFileViewerTreeItem(node.childAtIndex(i))->title());
    return titles;
}

// root/  A.dst  b.pes  notes.txt  THUMBS.DB  .hidden  lying.txt (a PES file)  cut.pes (truncated)
//        broken -> missing   loop -> .   Sub/ (c.exp)   Sub2/Deep/   \xff\xfe.dst
struct Tree {
    // The order matters: the machine files are written first, because lying.txt, cut.pes and the
    // oddly named file are made from their bytes.
    Tree()
    {
        const auto design = Testing::Blocks(3);
        EXPECT_TRUE(Testing::WriteMachineFile(folder / "A.dst", design));
        EXPECT_TRUE(Testing::WriteMachineFile(folder / "b.pes", design));
        WriteText(folder / "notes.txt", "not a design");
        WriteText(folder / "THUMBS.DB", "cache");
        WriteText(folder / ".hidden", "hidden");
        const auto pes = Testing::ReadBytes(folder / "b.pes");
        // A real PES file under a text name, to show that the content and not the extension
        // decides about the thumbnail.
        Testing::WriteBytes(folder / "lying.txt", pes);
        const auto dst = Testing::ReadBytes(folder / "A.dst");
        // The first 24 bytes still begin like a PES file, but the design behind them is gone, so
        // reading has to fail cleanly with no picture.
        Testing::WriteBytes(folder / "cut.pes", std::vector<uint8_t>(pes.begin(), pes.begin() + 24));
        // A link may be created without its target; this one never resolves to a regular file.
        std::filesystem::create_symlink(folder / "missing", folder / "broken");
        // Points back to the folder that contains it. A tree that followed it would find the same
        // folder again inside itself without end.
        std::filesystem::create_directory_symlink(folder.path(), folder / "loop");
        std::filesystem::create_directories(folder / "Sub");
        EXPECT_TRUE(Testing::WriteMachineFile(folder / "Sub/c.exp", design));
        std::filesystem::create_directories(folder / "Sub2/Deep");
        // The bytes FF and FE never occur in valid UTF-8, so this name cannot be shown as it is.
        // It needs a file system that takes names as plain bytes.
        Testing::WriteBytes(folder / "\xff\xfe.dst", dst);
    }
    Testing::TempFolder folder;
};

} // namespace

TEST(DesignBrowserModel, ListsRegularFilesWithoutHiddenOnesOrThumbsDbInNameOrder)
{
    Tree tree;
    QorEmbroideryBrowserModel model(tree.folder.path());
    ASSERT_EQ(model.numberOfRootItems(), 1u);
    auto root = model.rootItemAtIndex(0);
    EXPECT_EQ(AsFileViewerTreeItem(root)->title(), std::filesystem::path(tree.folder.path()).filename().string());
    EXPECT_FALSE(AsFileViewerTreeItem(root)->initiallyExpanded());
    // Folders only, the link back up left out.
    EXPECT_EQ(ChildTitles(*AsFileViewerTreeItem(root)), (std::vector<std::string>{"Sub", "Sub2"}));
    // Sub holds only the file c.exp. Files do not count as children, so in the tree it is a leaf,
    // and an index past the end gives null.
    auto sub = AsFileViewerTreeItem(root)->childAtIndex(0);
    EXPECT_EQ(AsFileViewerTreeItem(sub)->numberOfChildren(), 0u);
    EXPECT_EQ(AsFileViewerTreeItem(sub)->childAtIndex(0), nullptr);

    // Besides the hidden file and THUMBS.DB, the folders and both links are missing from the list:
    // `broken` leads nowhere and `loop` leads to a folder.
    const auto items = model.getItemsListForTreeItem(root, {130, 130});
    // Case-insensitive order; the name that is not UTF-8 shows replacement characters.
    EXPECT_EQ(Titles(items), (std::vector<std::string>{"A.dst", "b.pes", "cut.pes", "lying.txt", "notes.txt",
                                                      "\xEF\xBF\xBD\xEF\xBF\xBD.dst"}));
    // ... and is opened by its bytes.
    auto odd = std::dynamic_pointer_cast<QorFileViewerListItem>(items->back());
    // The title is for display only. The path has to keep the original bytes, since a path made
    // from the replacement characters would name no existing file.
    EXPECT_EQ(odd->filePath(), tree.folder / "\xff\xfe.dst");
    EXPECT_TRUE(odd->image());

    // A node the model does not know, and a model without a root, give nothing.
    EXPECT_FALSE(model.getItemsListForTreeItem(nullptr, {130, 130}));
    // This node has the right class but was not made by this model, so it is refused like a null
    // one.
    EXPECT_FALSE(model.getItemsListForTreeItem(Foundation::Make<QorFileViewerTreeModel>(), {130, 130}));
    QorEmbroideryBrowserModel none;
    EXPECT_EQ(none.numberOfRootItems(), 0u);
    EXPECT_EQ(none.rootItemAtIndex(0), nullptr);
    // An empty folder lists nothing at all.
    EXPECT_FALSE(model.getItemsListForTreeItem(AsFileViewerTreeItem(root)->childAtIndex(1), {130, 130}));
}

TEST(DesignBrowserModel, ThumbnailsFollowTheContentAndBadFilesHaveNone)
{
    Tree tree;
    QorEmbroideryBrowserModel model(tree.folder.path());
    const auto items = model.getItemsListForTreeItem(model.rootItemAtIndex(0), {130, 130});
    ASSERT_TRUE(items);
    std::map<std::string, std::shared_ptr<QorFileViewerListItem>> byName;
    // Cast to the concrete item, because the loader is replaced through it further down.
    for (const auto& item : *items)
        byName[AsFileViewerListItem(item)->title()] = std::dynamic_pointer_cast<QorFileViewerListItem>(item);
    const struct {
        const char* name;
        bool picture;
    } cases[] = {{"A.dst", true}, {"b.pes", true}, {"lying.txt", true}, {"notes.txt", false}, {"cut.pes", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Throws if a name is missing, so a file that was not listed fails the test instead of
        // yielding a null item.
        const auto image = byName.at(c.name)->image();
        EXPECT_EQ(bool(image), c.picture);
        if (image) {
            // The size asked for, and the renderer's small margin.
            EXPECT_LE(image->Size().width, 130 * 1.1);
            EXPECT_LE(image->Size().height, 130 * 1.1);
            // Up to 130 * 1.1 = 143 is accepted on each side; the lower bound rules out a picture
            // that has shrunk to almost nothing.
            EXPECT_GT(image->Size().width, 10);
        }
    }
    // A picture is made once and kept; a failed one is tried again.
    int calls = 0;
    auto item = byName.at("notes.txt");
    // The loop above already asked this item once and got nothing. Both calls below still reach
    // the new loader, which shows that a failure is not remembered.
    item->setImageLoader([&](const std::string&) {
        ++calls;
        return QorFileViewerImage();
    });
    item->image();
    item->image();
    EXPECT_EQ(calls, 2);
    auto kept = byName.at("A.dst");
    const auto first = kept->image();
    // The picture was made before this loader was set. If it were not kept, the count would rise
    // to 3 and the result would be empty.
    kept->setImageLoader([&](const std::string&) {
        ++calls;
        return QorFileViewerImage();
    });
    EXPECT_EQ(kept->image(), first);
    EXPECT_EQ(calls, 2);
}

TEST(DesignBrowserModel, TheSelectionIsTheChosenFilesPath)
{
    Tree tree;
    QorEmbroideryBrowserModel model(tree.folder.path());
    const auto items = model.getItemsListForTreeItem(model.rootItemAtIndex(0), {130, 130});
    // The list is in name order, so its first item is A.dst.
    model.setSelectedListItem(items->front());
    EXPECT_TRUE(model.hasSelection());
    EXPECT_EQ(model.selectedPath(), tree.folder / "A.dst");
    model.setSelectedListItem(nullptr);
    EXPECT_FALSE(model.hasSelection());
    // Clearing the selection leaves the last path in place, so hasSelection has to be asked before
    // the path is used.
    EXPECT_EQ(model.selectedPath(), tree.folder / "A.dst");
}

TEST(DesignBrowserModel, TreeNodesAskTheirAssociatedFilterBeforeAddingChildren)
{
    class Filter : public Object, public QorFilterViewerItemFolderFilter {
    public:
        bool shouldAddChild(const Object& child) override
        {
            // The cast to a reference throws for a child of another class; this test adds only
            // tree models.
            return dynamic_cast<const QorFileViewerTreeModel&>(child).title() != "Images";
        }
    };
    auto parent = Foundation::Make<QorFileViewerTreeModel>("Fabrics", std::make_shared<Filter>(), true, false);
    // The parent asks its filter at this moment and silently drops a child that is refused: Cotton
    // stays, Images does not.
    parent->addChild(Foundation::Make<QorFileViewerTreeModel>("Cotton", nullptr, false, false));
    parent->addChild(Foundation::Make<QorFileViewerTreeModel>("Images", nullptr, false, false));
    EXPECT_EQ(ChildTitles(*parent), (std::vector<std::string>{"Cotton"}));
    // Without a filter the same title is accepted.
    auto plain = Foundation::Make<QorFileViewerTreeModel>("All", nullptr, false, false);
    plain->addChild(Foundation::Make<QorFileViewerTreeModel>("Images", nullptr, false, false));
    EXPECT_EQ(plain->numberOfChildren(), 1u);
    EXPECT_EQ(plain->childAtIndex(1), nullptr);
}

namespace {

class FileViewerTest : public AppKit::Headless::HeadlessTest {
protected:
    // The main run loop is shared by the tests of the process, so a timer left over from this
    // viewer could otherwise fire during a later test.
    ~FileViewerTest() override { Foundation::RunLoop::Main().InvalidateAllTimers(); }
    void Settle()
    {
        // Work done in one round may start a delay that only the next round sees end, hence three
        // rounds with 0.75 s in all. The run after the loop handles what the last advance set off.
        for (int i = 0; i < 3; ++i) {
            harness.RunUntilIdle();
            harness.Advance(0.25);
        }
        harness.RunUntilIdle();
    }
    // Goes through a real click so that the selection takes the same way as a user's. Only rows
    // now on show are searched: a folder under a collapsed parent is not found, and the failure is
    // recorded without ending the test.
    void SelectTreeRow(AppKit::OutlineView& outline, const std::string& title)
    {
        for (int64_t r = 0; r < int64_t(outline.NumberOfRows()); ++r)
            if (AsFileViewerTreeItem(outline.ItemAtRow(r).AsObject())->title() == title) {
                // The point lies 40 to the right of the cell's left edge and 5 below the row's
                // top, well inside the row.
                harness.ClickAt(std::static_pointer_cast<AppKit::View>(outline.shared_from_this()),
                                {outline.FrameOfCellAtColumnRow(0, uint64_t(r)).origin.x + 40,
                                 outline.RectOfRow(uint64_t(r)).origin.y + 5});
                return;
            }
        ADD_FAILURE() << "no row " << title;
    }
    // The browser of the tree as a sheet over a window; `returned` gets the sheet's code.
    std::shared_ptr<QorFileViewer> OpenSheet(const std::shared_ptr<Object>& model)
    {
        parent = Foundation::Make<AppKit::Window>(Foundation::MakeRect(100, 100, 800, 600));
        parent->MakeKeyAndOrderFront();
        auto viewer = QorFileViewer::initWithModel(model);
        EXPECT_TRUE(viewer->GetWindow());
        // The callback writes into this fixture, so the fixture has to outlive the sheet.
        parent->BeginSheet(viewer->GetWindow(), [this](long code) { returned = code; });
        Settle();
        return viewer;
    }
    std::shared_ptr<AppKit::Window> parent;
    // OK ends the sheet with 1 and Cancel with 0, so -1 means that it has not ended.
    long returned = -1;
};

} // namespace

// The browser as a sheet: two folders expanded, a folder chosen, thumbnails made as the
// cells show, a design clicked and OK pressed.
TEST_F(FileViewerTest, ChoosingADesignInTheSheetLeavesItsPathInTheModel)
{
    Tree tree;
    auto model = Foundation::Make<QorEmbroideryBrowserModel>(tree.folder.path());
    auto viewer = OpenSheet(model);
    auto outline = viewer->treeView();
    auto grid = viewer->listView();
    // The root shows collapsed, nothing selected, an empty grid and OK disabled.
    ASSERT_EQ(outline->NumberOfRows(), 1u);
    EXPECT_FALSE(outline->IsItemExpanded(outline->ItemAtRow(0)));
    EXPECT_TRUE(viewer->itemsList().empty());
    EXPECT_FALSE(viewer->okButton()->IsEnabled());
    // Mode 2 has cells of 130 with titles, as the table in the test of the view modes shows.
    EXPECT_EQ(viewer->fileViewMode(), 2u);

    outline->ExpandItem(outline->ItemAtRow(0));
    // Row 2 exists only once the root is expanded: the rows are then the root, Sub and Sub2.
    outline->ExpandItem(outline->ItemAtRow(2)); // Sub2
    EXPECT_EQ(outline->NumberOfRows(), 4u);     // root, Sub, Sub2, Deep
    SelectTreeRow(*outline, "Sub");
    Settle();
    ASSERT_EQ(viewer->itemsList().size(), 1u);
    SelectTreeRow(*outline, std::filesystem::path(tree.folder.path()).filename().string());
    Settle();
    // The six are A.dst, b.pes, cut.pes, lying.txt, notes.txt and the file whose name is not
    // UTF-8.
    ASSERT_EQ(viewer->itemsList().size(), 6u);
    // The cells that show have their pictures.
    auto cell = grid->ItemAt(Foundation::IndexPath::ForItem(0, 0));
    ASSERT_TRUE(cell);
    auto picture = std::dynamic_pointer_cast<AppKit::ImageView>(cell->GetView()->ViewWithTag(kQorFileViewerImageTag));
    ASSERT_TRUE(picture);
    EXPECT_TRUE(picture->Image());
    auto title = std::dynamic_pointer_cast<AppKit::TextField>(cell->GetView()->ViewWithTag(kQorFileViewerTitleTag));
    EXPECT_EQ(title->StringValue(), "A.dst");

    // Index 1 is b.pes in name order, which is the path expected at the end.
    const AppKit::Rect second = grid->FrameForItemAtIndex(1);
    harness.ClickAt(grid, {second.origin.x + 20, second.origin.y + 20});
    EXPECT_TRUE(model->hasSelection());
    EXPECT_TRUE(viewer->okButton()->IsEnabled());
    // The selected cell shows its highlight box, the others hide theirs.
    const auto highlight = [&](uint64_t i) {
        // The first box among the cell's subviews is taken as the highlight. The cell has to be on
        // show, since the item is used without a check.
        for (const auto& v : grid->ItemAt(Foundation::IndexPath::ForItem(i, 0))->GetView()->Subviews())
            if (auto box = std::dynamic_pointer_cast<AppKit::Box>(v))
                return !box->IsHidden();
        return false;
    };
    EXPECT_TRUE(highlight(1));
    EXPECT_FALSE(highlight(0));
    harness.Click(viewer->okButton());
    Settle();
    EXPECT_EQ(returned, 1);
    EXPECT_EQ(model->selectedPath(), tree.folder / "b.pes");
}

TEST_F(FileViewerTest, CancelEndsTheSheetWithZeroAndAnEmptyClickClearsTheSelection)
{
    Tree tree;
    auto model = Foundation::Make<QorEmbroideryBrowserModel>(tree.folder.path());
    auto viewer = OpenSheet(model);
    SelectTreeRow(*viewer->treeView(), std::filesystem::path(tree.folder.path()).filename().string());
    Settle();
    auto grid = viewer->listView();
    harness.ClickAt(grid, {20, 20});
    EXPECT_TRUE(model->hasSelection());
    // The corner lies outside the cells, and a click on empty ground drops the selection.
    harness.ClickAt(grid, {grid->Bounds().size.width - 5, grid->Bounds().size.height - 5});
    EXPECT_FALSE(model->hasSelection());
    harness.Click(std::dynamic_pointer_cast<AppKit::Button>(harness.ControlWithTitle(*viewer->GetWindow(), "Cancel")));
    Settle();
    EXPECT_EQ(returned, 0);
}

namespace {
// An editor that will not end its editing while `stubborn`.
class Stubborn : public AppKit::View {
    QOR_OBJECT(Stubborn, AppKit::View)
public:
    using View::View;
    // Without this the window would not give the view the focus, and the assertion on
    // MakeFirstResponder below would stop the test.
    bool AcceptsFirstResponder() const override { return true; }
    // A refusal here makes the window's own attempt to take over as first responder fail, which is
    // the state the test needs.
    bool ResignFirstResponder() override { return !stubborn; }
    bool stubborn = true;
};
} // namespace

TEST_F(FileViewerTest, OkAndCancelWaitWhileTheWindowCannotTakeFirstResponder)
{
    Tree tree;
    auto model = Foundation::Make<QorEmbroideryBrowserModel>(tree.folder.path());
    auto viewer = OpenSheet(model);
    auto window = viewer->GetWindow();
    auto editor = Foundation::Make<Stubborn>(Foundation::MakeRect(0, 0, 10, 10));
    window->ContentView()->AddSubview(editor);
    ASSERT_TRUE(window->MakeFirstResponder(editor));
    // Both actions are called directly, since a mouse click on a button could itself move the
    // focus.
    viewer->pressOK(nullptr);
    viewer->pressCancel(nullptr);
    Settle();
    // Still -1 and still attached: neither action ended the sheet or reported a code.
    EXPECT_EQ(returned, -1);
    EXPECT_EQ(parent->AttachedSheet(), window);
    editor->stubborn = false;
    // The same action works once the editor gives way, so the earlier refusals left the browser
    // usable.
    viewer->pressCancel(nullptr);
    Settle();
    EXPECT_EQ(returned, 0);
    EXPECT_FALSE(parent->AttachedSheet());
}

TEST_F(FileViewerTest, ViewModesGiveTheirCellSizesAndAskTheModelWithThem)
{
    class SizeModel : public QorEmbroideryBrowserModel {
    public:
        using QorEmbroideryBrowserModel::QorEmbroideryBrowserModel;
        std::optional<QorFileViewerListItems> getItemsListForTreeItem(const std::shared_ptr<Object>& node,
                                                                      Foundation::Size size) override
        {
            // Notes the size and then hands the call on, so the viewer still gets the real list.
            asked = size;
            return QorEmbroideryBrowserModel::getItemsListForTreeItem(node, size);
        }
        Foundation::Size asked{0, 0};
    };
    Tree tree;
    auto model = std::make_shared<SizeModel>(tree.folder.path());
    auto viewer = QorFileViewer::initWithModel(model);
    // Modes 2 and 3 share the side of 130 and differ only in the title.
    const struct {
        uint64_t mode;
        double side;
        bool titled;
    } cases[] = {{1, 180, true}, {2, 130, true}, {3, 130, false}, {4, 80, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        viewer->setFileViewMode(c.mode);
        EXPECT_EQ(viewer->fileViewMode(), c.mode);
        EXPECT_EQ(model->asked.width, c.side);
        EXPECT_EQ(viewer->listView()->CollectionViewLayout().itemSize.width, c.side);
        // Prototype returns a maker of cells, which is called at once to get a single cell to
        // measure.
        auto item = QorFileViewerCollectionItem::Prototype({c.side, c.side}, c.titled)();
        EXPECT_EQ(item->GetView()->Frame().size.width, c.side);
        EXPECT_EQ(bool(item->GetView()->ViewWithTag(kQorFileViewerTitleTag)), c.titled);
    }
    // Other modes are ignored.
    viewer->setFileViewMode(7);
    EXPECT_EQ(viewer->fileViewMode(), 4u);
}

namespace {

namespace Recreation = QorSoftware::Qh4::RecreationParams;

// A sub-design of the kind carrying the record.
std::shared_ptr<QorSoftware::Qh4::IEmbSubDesign> Decoration(QorSoftware::Qh4::EmbSubDesignType type,
                                                            std::shared_ptr<const QorSoftware::libQh4::RecreationParameters> record)
{
    // Kind and record are set independently of each other, so that a test can also pair a kind
    // with a record that does not belong to it.
    auto sub = std::make_shared<QorSoftware::Qh4::CEmbSubDesign>();
    sub->SetType(type);
    sub->SetRecreationParams(std::move(record));
    return sub;
}

std::shared_ptr<Recreation::CEmbRibbonParam> Ribbon(float x0, float y0, float x1, float y1)
{
    auto record = std::make_shared<Recreation::CEmbRibbonParam>();
    Recreation::RibbonObject ribbon;
    ribbon.Colour = {200, 30, 30};
    ribbon.Width = 40;
    // The middle point is the midpoint moved by 50 in y: from (0, 0) to (600, 0) the ribbon passes
    // through (300, 50).
    ribbon.points = {{{x0, y0}, 0}, {{(x0 + x1) / 2, (y0 + y1) / 2 + 50}, 0}, {{x1, y1}, 0}};
    record->ribbons.push_back(ribbon);
    return record;
}

// The picture drawn into pixels of its size; the count of pixels that are not blank.
std::size_t InkedPixels(const Graphics::Image& image)
{
    const auto rep = Graphics::BitmapImageRep::ImageRepWithData(image.TIFFRepresentation().data(), image.TIFFRepresentation().size());
    if (!rep)
        return 0;
    std::size_t inked = 0;
    for (int32_t y = 0; y < rep->PixelsHigh(); ++y)
        for (int32_t x = 0; x < rep->PixelsWide(); ++x) {
            uint8_t s[4];
            rep->GetSamples8(x, y, s);
            // Counts a pixel as soon as its fourth sample is not zero, so faint edges count too.
            inked += s[3] != 0;
        }
    return inked;
}

} // namespace

TEST(DecorationThumbnails, RibbonDesignsAreDrawnAsRibbonsAtTheSizeAskedFor)
{
    using Type = QorSoftware::Qh4::EmbSubDesignType;
    QorSoftware::Qh4::Qh4DesignData two;
    two.subDesigns = {Decoration(Type::Ribbon, Ribbon(0, 0, 600, 0)), Decoration(Type::Ribbon, Ribbon(0, 300, 600, 300))};
    // The size is deliberately not square, so that swapped sides would show. Width and height have
    // to match exactly here, with no margin allowed as for the stitched thumbnails.
    const auto image = QorEmbroideryBrowserModel::maybeMakeRibbonOnlyDesignImageWithQh4dd(two, {130, 100});
    ASSERT_TRUE(image);
    EXPECT_EQ(image->Size().width, 130);
    EXPECT_EQ(image->Size().height, 100);
    // The recording replays into the picture whenever it is drawn.
    EXPECT_GT(InkedPixels(*image), 100u);
    EXPECT_EQ(InkedPixels(*image), InkedPixels(*image));

    // A ribbon beside plain stitches, a yarn design and no design at all are no ribbon designs.
    QorSoftware::Qh4::Qh4DesignData mixed;
    // One sub-design of another kind is enough to refuse the whole design.
    mixed.subDesigns = {Decoration(Type::Ribbon, Ribbon(0, 0, 600, 0)), Decoration(Type::Embroidery, nullptr)};
    EXPECT_FALSE(QorEmbroideryBrowserModel::maybeMakeRibbonOnlyDesignImageWithQh4dd(mixed, {130, 130}));
    QorSoftware::Qh4::Qh4DesignData yarn;
    yarn.subDesigns = {Decoration(Type::Yarn, std::make_shared<Recreation::CEmbYarnParam>())};
    EXPECT_FALSE(QorEmbroideryBrowserModel::maybeMakeRibbonOnlyDesignImageWithQh4dd(yarn, {130, 130}));
    // A yarn record without objects has no bounds: no picture.
    EXPECT_FALSE(QorEmbroideryBrowserModel::maybeMakeYarnOnlyDesignImageWithQh4dd(yarn, {130, 130}));
    // The same yarn design is refused here for its kind, whereas above it is the right kind and
    // fails for having no objects.
    EXPECT_FALSE(QorEmbroideryBrowserModel::maybeMakePearlsOnlyDesignImageWithQh4dd(yarn, {130, 130}));
    QorSoftware::Qh4::Qh4DesignData empty;
    // An empty list needs a check of its own, because "all sub-designs are ribbons" is trivially
    // true for it.
    EXPECT_FALSE(QorEmbroideryBrowserModel::maybeMakeRibbonOnlyDesignImageWithQh4dd(empty, {130, 130}));
    // A ribbon record on a sub-design of another kind, and a sub-design that is missing.
    QorSoftware::Qh4::Qh4DesignData wrongRecord;
    // The kind says ribbon but the record is one for yarn, so the kind alone must not decide how
    // the record is read.
    wrongRecord.subDesigns = {Decoration(Type::Ribbon, std::make_shared<Recreation::CEmbYarnParam>())};
    EXPECT_FALSE(QorEmbroideryBrowserModel::maybeMakeRibbonOnlyDesignImageWithQh4dd(wrongRecord, {130, 130}));
    QorSoftware::Qh4::Qh4DesignData missing;
    // A null entry has to be noticed before its kind is asked for.
    missing.subDesigns = {nullptr};
    EXPECT_FALSE(QorEmbroideryBrowserModel::maybeMakeRibbonOnlyDesignImageWithQh4dd(missing, {130, 130}));
}

TEST(DesignBrowserModel, FilesLongerThanADesignCanBeAreNotRead)
{
    Testing::TempFolder folder;
    // Sparse: the length without the bytes.
    { std::ofstream(folder / "huge.dst", std::ios::binary); }
    // One byte over the limit is the smallest length that must be refused.
    std::filesystem::resize_file(folder / "huge.dst", kMaxDesignFileBytes + 1);
    EXPECT_FALSE(QorReadFileBytes(folder / "huge.dst", kMaxDesignFileBytes));
    // A file that is too long and one that does not exist end alike: no thumbnail and no
    // exception.
    EXPECT_FALSE(QorDesignThumbnail(folder / "huge.dst", {130, 130}));
    EXPECT_FALSE(QorDesignThumbnail(folder / "missing.dst", {130, 130}));
}

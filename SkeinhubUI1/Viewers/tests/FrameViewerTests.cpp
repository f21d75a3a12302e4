/*
 * Tests the choice of a frame or flourish shape, from the index arithmetic to the button that
 * opens a sheet. The fixture writes small font databases in which a picture's red value equals its
 * glyph code, so a test can tell from one pixel which shape it got. A frame type and subfolder
 * select a folder, the gallery makes one section per file found there, and the viewer hands the
 * chosen UUID and shape index back to the button on OK. Settings and the search cache are shared
 * by the whole process, so the fixture resets both around a test.
 */
#include "SkeinhubUI1/Viewers/FrameViewer.h"

#include "FontDataManager/FontDatabase.h"
#include "Fundamentals/QorResources/ResourceSearch.h"
#include "Fundamentals/TextEncodings.h"
#include "Fundamentals/tests/ResourceTestFolder.h"
#include "Platform/AppKit/Headless/GTest/HeadlessTest.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Graphics/BitmapImageRep.h"
#include "Platform/Graphics/Image.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>

using namespace QorPlatform;
using Foundation::Value;
namespace fs = std::filesystem;
namespace R = QorSoftware::QorResources;

namespace {

TEST(FrameChoices, GlyphCodesKindsAndFolders)
{
    // The nine shapes 0 to 8 map to the codes 65 to 73, for example 4 to 65 + 4 = 69. Any other
    // index has no code; the two extremes check that the range is tested without overflow.
    const struct {
        long index;
        std::optional<uint32_t> code;
    } codes[] = {{0, 65}, {4, 69}, {8, 73}, {9, std::nullopt}, {-1, std::nullopt}, {LONG_MAX, std::nullopt}, {LONG_MIN, std::nullopt}};
    for (const auto& c : codes)
        EXPECT_EQ(QorFrameGlyphCode(c.index), c.code) << c.index;

    EXPECT_EQ(QorFrameResourceKind(1), R::Frame);
    EXPECT_EQ(QorFrameResourceKind(2), R::Flourish);
    // Types other than 1 and 2 do not limit the kind, but they have no folder either, as the
    // checks below show.
    EXPECT_EQ(QorFrameResourceKind(0), R::Any);
    EXPECT_EQ(QorFrameResourceKind(3), R::Any);

    QorTest::InstallSettings({{"SysFramesRootFolder", L"/frames"}, {"SysFlourishesRootFolder", L"/flourishes"}});
    // Type 1 appends the subfolder to its root, while type 2 stays at its root whatever subfolder
    // is given.
    EXPECT_EQ(QorFrameFolder(1, ""), std::optional<std::string>("/frames"));
    EXPECT_EQ(QorFrameFolder(1, "Hearts"), std::optional<std::string>("/frames/Hearts"));
    EXPECT_EQ(QorFrameFolder(2, "Hearts"), std::optional<std::string>("/flourishes"));
    EXPECT_FALSE(QorFrameFolder(0, ""));
    EXPECT_FALSE(QorFrameFolder(-7, "x"));
    // With no root in the settings there is no folder, even for a valid type. This also leaves the
    // settings empty for the next test.
    QorTest::InstallSettings({});
    EXPECT_FALSE(QorFrameFolder(1, ""));
}

class Host : public Foundation::Object {
    QOR_OBJECT(Host, Foundation::Object)
public:
    static void Describe(Foundation::ClassBuilder<Host>& c)
    {
        c.Action("frameChanged:", [](Host& h, const std::shared_ptr<Object>&) { ++h.actions; });
    }
    // Counts the actions, so that a second one would be noticed as well as a missing one.
    int actions = 0;
};

// Sets up three frame files and one flourish file in a scratch folder, with a visible window for
// sheets.
class FramePicker : public AppKit::Headless::HeadlessTest {
protected:
    FramePicker()
    {
        QorTest::InstallSettings({{"SysFramesRootFolder", dir.wpath("frames")}, {"SysFlourishesRootFolder", dir.wpath("flourishes")}});
        // The tests use the same UUIDs in different scratch folders, so a cached result could
        // point to a folder of an earlier test.
        R::ClearCacheForFindItem();
        // Ovals is written before Hearts but lies in folder b, after a, so the path order differs
        // from the order of creation.
        Frame("frames/b/Ovals", "OVAL", "Ovals", {65, 66, 67, 68, 69, 70, 71, 72, 73});
        Frame("frames/a/Hearts", "HEART", "Hearts", {65, 67, 73}); // only three shapes
        // The file exists and its descriptor is valid, but it does not open as a database. That is
        // a different case from a shape that is not stored.
        dir.write("frames/c/Broken.efnt", "not a font");
        dir.write("frames/c/Broken.qorres", QorTest::Descriptor("frame", "BROKEN", "Broken", {{"file", "Broken.efnt"}}));
        Frame("flourishes/Swirls", "SWIRL", "Swirls", {65}, "flourish");
        window = Foundation::Make<AppKit::Window>(Foundation::MakeRect(100, 100, 600, 500));
        window->MakeKeyAndOrderFront();
    }
    ~FramePicker() override
    {
        // Timers go first, while the window and the folder still exist; the members are destroyed
        // after this body.
        Foundation::RunLoop::Main().InvalidateAllTimers();
        R::ClearCacheForFindItem();
        QorTest::InstallSettings({});
    }

    // A font database whose glyphs hold 2 x 1 pictures, red channel = code.
    void Frame(const std::string& base, const std::string& uuid, const std::string& name, const std::vector<uint32_t>& codes,
               const std::string& kind = "frame")
    {
        const std::string path = dir.path(base + ".efnt");
        fs::create_directories(fs::path(path).parent_path());
        QorSoftware::CFontDatabase db;
        ASSERT_TRUE(db.CreateFontDatabase(QorSoftware::Utf8ToUtf16(path)));
        for (uint32_t code : codes) {
            // Both pixels are opaque with the code in the lowest byte, which Red() reads back:
            // shape 9 has code 73 and so red 73.
            const uint32_t pixels[2] = {0xFF000000u | code, 0xFF000000u | code};
            ASSERT_TRUE(db.StoreBitmap(code, 2, 1, pixels));
        }
        ASSERT_TRUE(db.FlushChanges());
        db.CloseFontDatabase();
        const std::string file = fs::path(path).filename().string();
        // The descriptor would otherwise overwrite the font with an empty file.
        std::string text = QorTest::Descriptor(kind, uuid, name);
        // The file entry is put in by hand in front of the UUID. This relies on that text being in
        // the descriptor; if it were not found, insert() would throw.
        text.insert(text.find(",\"UUID\""), ",\"associatedFiles\":{\"file\":\"" + file + "\"}\n");
        dir.write(base + ".qorres", text);
    }

    // One line per section, with a minus after a shape that is dimmed: "Hearts: 1 3 9" or "Broken:
    // 1- 2- ...".
    std::vector<std::string> Shown(QorGalleryView& g)
    {
        std::vector<std::string> out;
        for (const auto& s : g.SectionsForEmptyState()) {
            std::string line = s->Name() + ":";
            for (const auto& v : s->Items()->ArrangedObjects()) {
                auto m = v.As<QorFrameViewerItemModel>();
                line += " " + m->name + (m->enabled ? "" : "-");
            }
            out.push_back(line);
        }
        return out;
    }

    // Reads the first pixel of the first representation. The image must not be null and must hold
    // a bitmap there.
    static uint8_t Red(const std::shared_ptr<Graphics::Image>& image)
    {
        auto rep = std::dynamic_pointer_cast<const Graphics::BitmapImageRep>(image->Representations().front());
        uint8_t samples[4];
        rep->GetSamples8(0, 0, samples);
        return samples[0];
    }

    QorTest::ScratchFolder dir;
    std::shared_ptr<AppKit::Window> window;
};

TEST_F(FramePicker, TheGalleryShowsTheShapesOfEachFrameFileInPathOrder)
{
    auto gallery = Foundation::Make<QorFrameGalleryView>(Foundation::MakeRect(0, 0, 500, 400));
    // The gallery is made in code and not loaded from a layout, so the call that follows loading
    // is made by hand.
    gallery->AwakeFromLayout();
    window->ContentView()->AddSubview(gallery);
    gallery->SetFrameType(1);
    // Shapes without a stored picture are not offered; a file that does not open gives
    // nine dimmed entries that cannot be chosen.
    EXPECT_EQ(Shown(*gallery), (std::vector<std::string>{"Hearts: 1 3 9", "Ovals: 1 2 3 4 5 6 7 8 9",
                                                         "Broken: 1- 2- 3- 4- 5- 6- 7- 8- 9-"}));
    // With no choice given, the first shape that can be selected is taken, here from Hearts.
    auto first = gallery->SelectedItem().As<QorFrameViewerItemModel>();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->uuid, "HEART");
    EXPECT_EQ(first->category, "Hearts");
    const auto broken = gallery->Sections()[2]->Items()->ArrangedObjects()[0];
    EXPECT_FALSE(gallery->CanItemBeSelected(broken));
    EXPECT_FALSE(broken.As<QorFrameViewerItemModel>()->Image());
    // Index 8 is the ninth shape: it shows as 9 and has code 65 + 8 = 73.
    auto nine = gallery->Sections()[1]->Items()->ArrangedObjects()[8].As<QorFrameViewerItemModel>();
    EXPECT_EQ(nine->shapeIndex, 8);
    ASSERT_TRUE(nine->Image());
    EXPECT_EQ(Red(nine->Image()), 73);

    auto item = Foundation::Make<QorFrameViewerCVI>();
    item->GetView();
    item->SetRepresentedObject(broken);
    EXPECT_EQ(item->ImageView()->AlphaValue(), 0.4);
    // The same item is used again for a usable shape, so the dimming left by the broken one must
    // be undone.
    item->SetRepresentedObject(Value(nine));
    EXPECT_EQ(item->ImageView()->AlphaValue(), 1.0);
    EXPECT_EQ(item->NameField()->StringValue(), "9");

    gallery->SetFrameTypeAndSubfolder(1, "b");
    EXPECT_EQ(Shown(*gallery), (std::vector<std::string>{"Ovals: 1 2 3 4 5 6 7 8 9"}));
    gallery->SetFrameTypeAndSubfolder(2, "b"); // flourishes ignore the subfolder
    EXPECT_EQ(Shown(*gallery), (std::vector<std::string>{"Swirls: 1"}));
    // Type 0 has no folder, so the list is emptied and does not keep the swirls.
    gallery->SetFrameType(0);
    EXPECT_TRUE(Shown(*gallery).empty());
}

TEST_F(FramePicker, TheButtonOpensTheSheetOnItsChoiceAndTakesTheNewOne)
{
    auto button = Foundation::Make<QorFrameButton>(Foundation::MakeRect(10, 10, 80, 80));
    window->ContentView()->AddSubview(button);
    auto host = Foundation::Make<Host>();
    button->SetTarget(host);
    button->SetAction(Foundation::Sel("frameChanged:"));
    // Shape 4 of Ovals has code 69, hence the red value below.
    button->SetFrameTypeSubfolderUUIDShapeIndex(1, "", "OVAL", 4);
    ASSERT_TRUE(button->Image());
    EXPECT_EQ(Red(button->Image()), 69);

    harness.Click(button);
    auto viewer = button->Viewer();
    ASSERT_TRUE(viewer);
    ASSERT_TRUE(window->AttachedSheet());
    auto gallery = viewer->CtrlFrames();
    auto selected = gallery->SelectedItem().As<QorFrameViewerItemModel>();
    ASSERT_TRUE(selected);
    EXPECT_EQ(selected->uuid, "OVAL");
    EXPECT_EQ(selected->shapeIndex, 4);

    // The user picks the third heart; Cancel first changes nothing.
    gallery->SetSelectedItemNow(gallery->Sections()[0]->Items()->ArrangedObjects()[1], true);
    // Gives the gallery's delayed selection action time to reach the viewer. The second entry of
    // Hearts is shape 3 with index 2, because shape 2 is not stored.
    harness.Advance(0.3);
    EXPECT_EQ(viewer->SelectedUUID(), "HEART");
    EXPECT_EQ(viewer->SelectedShapeIndex(), 2u);
    viewer->ClickCancel();
    EXPECT_FALSE(window->AttachedSheet());
    EXPECT_EQ(button->FrameUUID(), "OVAL");
    EXPECT_EQ(host->actions, 0);

    harness.Click(button);
    // The second click makes a new sheet, so the viewer has to be fetched again.
    viewer = button->Viewer();
    ASSERT_TRUE(viewer);
    viewer->SetSelectedUUID("HEART");
    viewer->SetSelectedShapeIndex(8);
    // The gallery follows the viewer's choice at once; no time has to pass in between.
    EXPECT_EQ(viewer->CtrlFrames()->SelectedItem().As<QorFrameViewerItemModel>()->shapeIndex, 8);
    viewer->ClickOK();
    EXPECT_EQ(button->FrameUUID(), "HEART");
    EXPECT_EQ(button->ShapeIndex(), 8u);
    EXPECT_EQ(Red(button->Image()), 73);
    // The action is sent during the click on OK, without a delay.
    EXPECT_EQ(host->actions, 1);
}

TEST_F(FramePicker, BadChoicesChooseNothing)
{
    auto button = Foundation::Make<QorFrameButton>(Foundation::MakeRect(10, 10, 80, 80));
    button->SetFrameTypeSubfolderUUIDShapeIndex(1, "a", "HEART", 0);
    ASSERT_TRUE(button->Image());
    // Hearts holds the codes 65, 67 and 73. Index 1 is in range but has no picture, while 9 and
    // ULONG_MAX are out of range; in all three cases the button shows nothing.
    button->SetShapeIndex(1); // B is not stored
    EXPECT_FALSE(button->Image());
    button->SetShapeIndex(9);
    EXPECT_FALSE(button->Image());
    button->SetShapeIndex(ULONG_MAX);
    EXPECT_FALSE(button->Image());
    button->SetShapeIndex(2);
    // The index is reset even though the UUID is the same as before. Code that wants a certain
    // shape must therefore set the UUID first and the index after it.
    button->SetFrameUUID("HEART"); // the index goes back to 0
    EXPECT_EQ(button->ShapeIndex(), 0u);
    EXPECT_EQ(Red(button->Image()), 65);
    // An unknown UUID gives way to the first usable frame.
    button->SetFrameUUID("GONE");
    EXPECT_EQ(button->FrameUUID(), "HEART");
    // Frame type 0 keeps the picture it has.
    const auto image = button->Image();
    button->SetFrameTypeAndSubfolder(0, "");
    EXPECT_EQ(button->Image(), image);

    // A sheet asked for a choice that is not there selects nothing new.
    auto viewer = Foundation::Make<QorFrameViewer>(1, "");
    viewer->GetView();
    viewer->SetSelectedUUID("NOPE");
    viewer->SetSelectedShapeIndex(99);
    // Neither the unknown UUID nor the index 99 moves the selection away from the first usable
    // frame.
    EXPECT_EQ(viewer->CtrlFrames()->SelectedItem().As<QorFrameViewerItemModel>()->uuid, "HEART");
}

} // namespace

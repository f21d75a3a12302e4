// The design browser under the desktop backend on Qt's offscreen platform: the window's
// grab equals the headless snapshot pixel for pixel.
#include "SkeinhubUI1/Viewers/QorFileViewer.h"

#include "Platform/AppKit/Window.h"
#include "SharedCode/tests/TestDesigns.h"
#include "SkeinhubUI1/Core/tests/DesktopGrab.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace AppKit = QorPlatform::AppKit;
namespace Foundation = QorPlatform::Foundation;
using Foundation::Value;

namespace {

// The design browser over a folder of two designs, the folder chosen in the tree.
struct BrowserScene {
    explicit BrowserScene(const std::string& folder)
    {
        model = Foundation::Make<QorEmbroideryBrowserModel>(folder);
        viewer = QorFileViewer::initWithModel(model);
        window = viewer->GetWindow();
        window->MakeKeyAndOrderFront();
        viewer->treeView()->SelectRowIndexes(Foundation::IndexSet(uint64_t(0)), false);
    }
    std::shared_ptr<QorEmbroideryBrowserModel> model;
    std::shared_ptr<QorFileViewer> viewer;
    std::shared_ptr<AppKit::Window> window;
};

} // namespace

TEST(FileViewerDesktop, TheOffscreenGrabEqualsTheHeadlessSnapshot)
{
    QorSoftware::Services::Testing::TempFolder designs;
    const auto design = QorSoftware::Services::Testing::Blocks(3);
    ASSERT_TRUE(QorSoftware::Services::Testing::WriteMachineFile(designs / "a.dst", design));
    ASSERT_TRUE(QorSoftware::Services::Testing::WriteMachineFile(designs / "b.pes", design));
    EXPECT_TRUE(QorTest::GrabEqualsHeadlessSnapshot<BrowserScene>(
        "filebrowser", [&] { return std::make_unique<BrowserScene>(designs.path()); }));
}

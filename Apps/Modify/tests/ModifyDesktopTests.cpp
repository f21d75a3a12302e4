// The stitch editor's window with its panels (the Design page listing the threads, the
// control strip with its thread bar, the rulers) under the desktop backend on Qt's
// offscreen platform: the grab equals the headless snapshot pixel for pixel.
#include "Apps/Modify/Doc/Document.h"
#include "Apps/Modify/ModifyProgram.h"
#include "Apps/Modify/View/ThreadVisibilityView.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/tests/TempFolder.h"
#include "Qh4/Emb/EmbIO.h"
#include "SharedCode/tests/TestDesigns.h"
#include "SkeinhubUI1/Core/tests/DesktopGrab.h"
#include "SkeinhubUI1/Core/tests/ScopedEnvironment.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

namespace AppKit = QorPlatform::AppKit;
using namespace QorSoftware;

struct ModifyWindowScene {
    explicit ModifyWindowScene(const std::vector<uint8_t>& file)
    {
        Modify::PrepareModifyApplication({});
        doc = Modify::MakeModifyDocument();
        std::string error;
        EXPECT_TRUE(doc->ReadFromData(file, Modify::kQh4DocumentType, error)) << error;
        doc->MakeWindowControllers();
        window = doc->WindowForSheet();
        if (window)
            window->MakeKeyAndOrderFront();
    }
    ~ModifyWindowScene() { doc->Close(); }
    // The thread bar has its picture, which its first drawing makes.
    bool Settled()
    {
        auto bar = doc->threadVisibilityView();
        if (bar && !bar->impl().image && window)
            window->Display();
        return bar && bar->impl().image;
    }
    std::shared_ptr<Modify::Document> doc;
    std::shared_ptr<AppKit::Window> window;
};

} // namespace

TEST(ModifyDesktop, TheWindowsGrabEqualsTheHeadlessSnapshot)
{
    QorTest::TempFolder home("qor-modify-desktop");
    ScopedEnv homeVariable("HOME", home.path().string());
    ScopedEnv configVariable("XDG_CONFIG_HOME", home.path().string() + "/config");
    ScopedEnv dataVariable("XDG_DATA_HOME", home.path().string() + "/data");
    ScopedEnv stateVariable("XDG_STATE_HOME", home.path().string() + "/state");
    Modify::RunStartupSteps();
    Qh4::EmbIO::RegisterExtraChunks();
    const std::string path = (home.path() / "three.qh4").string();
    // Two designs: the list shows them whole, so the backend's scrolling of the focused
    // item into view (which comes when the desktop's events do) cannot differ.
    ASSERT_TRUE(Services::Testing::WriteQh4(path,
                                            {Services::Testing::Blocks(3, {-300, -200}, 100, 200, true),
                                             Services::Testing::Blocks(4, {200, -200}, 80, 100, true)},
                                            "notes"));
    const auto file = Services::Testing::ReadBytes(path);
    ASSERT_FALSE(file.empty());
    EXPECT_TRUE(QorTest::GrabEqualsHeadlessSnapshot<ModifyWindowScene>(
        "modify-window", [&] { return std::make_unique<ModifyWindowScene>(file); },
        [](ModifyWindowScene& scene) { return scene.Settled(); }));
}

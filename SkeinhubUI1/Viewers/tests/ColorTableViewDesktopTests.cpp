// The colour table under the desktop backend on Qt's offscreen platform: the window's
// grab equals the headless snapshot pixel for pixel.
#include "SkeinhubUI1/Viewers/ColorTableView.h"

#include "Platform/AppKit/Window.h"
#include "Qh4Values/ColourEffect.h"
#include "SkeinhubUI1/Core/tests/DesktopGrab.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace AppKit = QorPlatform::AppKit;
namespace Foundation = QorPlatform::Foundation;
using QorSoftware::Qh4::CEmbThread;

namespace {

// Window and table in a fixed state, built wholly in the constructor so that each backend can draw
// the same scene from new objects.
struct ColorTableScene {
    ColorTableScene()
    {
        window = Foundation::Make<AppKit::Window>(Foundation::MakeRect(100, 100, 220, 120));
        table = Foundation::Make<QorColorTableView>(Foundation::MakeRect(0, 0, 220, 120));
        // Four rows of 25 take 100 of the 120 points in height, before any spacing, so the rows
        // and some empty table below them are drawn.
        table->SetRowHeight(25);
        window->SetContentView(table);
        table->awakeFromNib();
        // Red rises and green falls by row: row 0 has 0 and 200, row 3 has 180 and 80. A swapped
        // row or channel would therefore change the picture. The vector ends with the constructor,
        // so later drawing needs the table's own copy.
        std::vector<CEmbThread> threads;
        for (int i = 0; i < 4; ++i)
            threads.push_back(QorSoftware::Qh4::MakeEmbThread(uint8_t(60 * i), uint8_t(200 - 40 * i), 90, 40,
                                                              QorSoftware::Qh4::MaterialType::Rayon, "Maker",
                                                              std::to_string(i), "Thread"));
        table->setColors(&threads);
        window->MakeKeyAndOrderFront();
    }
    std::shared_ptr<AppKit::Window> window;
    std::shared_ptr<QorColorTableView> table;
};

} // namespace

// Hands over a factory instead of a finished scene, because windows can only be made once the
// backend that draws them is running.
TEST(ColorTableViewDesktop, TheOffscreenGrabEqualsTheHeadlessSnapshot)
{
    EXPECT_TRUE(QorTest::GrabEqualsHeadlessSnapshot<ColorTableScene>("colortable", [] { return std::make_unique<ColorTableScene>(); }));
}

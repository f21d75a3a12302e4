// The colour cells under the desktop backend on Qt's offscreen platform: the panel's grab
// equals its headless snapshot pixel for pixel, swatches drawn in their own colours included.
#include "SkeinhubUI1/Core/tests/DesktopGrab.h"
#include "SkeinhubUI1/Pickers/tests/ColorCellsPanel.h"

#include <gtest/gtest.h>

TEST(ColorCellsDesktop, TheOffscreenGrabEqualsTheHeadlessSnapshot)
{
    EXPECT_TRUE(QorTest::GrabEqualsHeadlessSnapshot<QorTest::ColorCellsPanel>(
        "colorcells", [] { return std::make_unique<QorTest::ColorCellsPanel>(); },
        [](QorTest::ColorCellsPanel&) { return true; }));
}

/*
 * Sets up one window with a segmented control, a button and a pop-up button, each drawn by its
 * colour cell over a swatch image. The constructor builds the controls, gives them their cells,
 * adds them to the content view and shows the window, so a panel is ready to be drawn once
 * constructed. The swatches share one colour, which lets a pixel check look for a single known
 * value.
 */
#pragma once
// A window of the three colour cells' controls with swatch images: a segmented control
// (enabled, selected, disabled and image-less segments), a button and a pop-up button.
#include "SkeinhubUI1/Pickers/Other/QORColorCells.h"

#include "Platform/AppKit/PopUpButton.h"
#include "Platform/AppKit/Window.h"
#include "Platform/AppKit/tests/ViewPixels.h"

namespace QorTest {

inline constexpr uint32_t kColorCellSwatch = 0xFFC04020u;

inline std::shared_ptr<QorPlatform::Graphics::Image> ColorCellSwatch(int32_t side = 8)
{
    return SwatchImage(side, side, kColorCellSwatch);
}

// Without the cell the same segments keep the control's default one, which gives a plain
// counterpart to compare with.
inline std::shared_ptr<QorPlatform::AppKit::SegmentedControl> ColorCellSegments(bool withCell)
{
    using namespace QorPlatform;
    auto c = Foundation::Make<AppKit::SegmentedControl>(Foundation::MakeRect(0, 0, 200, 28));
    c->SetSegmentCount(4);
    // Segments 0 to 2 get swatches: 0 is plain, 1 selected and 2 disabled. Segment 3 has a label
    // and no image.
    for (size_t i = 0; i < 3; ++i)
        c->SetImage(i, ColorCellSwatch());
    c->SetLabel(3, "Four");
    c->SetSelectedSegment(1);
    c->SetEnabled(2, false);
    if (withCell)
        c->SetCell(Foundation::Make<QORColorSegmentedCell>());
    return c;
}

struct ColorCellsPanel {
    ColorCellsPanel()
    {
        using namespace QorPlatform;
        window = Foundation::Make<AppKit::Window>(Foundation::MakeRect(0, 0, 240, 130));
        auto& content = *window->ContentView();
        auto segments = ColorCellSegments(true);
        segments->SetFrameOrigin({20, 90});
        content.AddSubview(segments);
        auto button = Foundation::Make<AppKit::Button>(Foundation::MakeRect(20, 50, 60, 30), AppKit::ButtonType::PushOnPushOff);
        button->SetImage(ColorCellSwatch());
        button->SetCell(Foundation::Make<QORColorButtonCell>());
        content.AddSubview(button);
        auto popup = Foundation::Make<AppKit::PopUpButton>(Foundation::MakeRect(20, 14, 140, 25));
        popup->AddItemWithTitle("Red")->SetImage(ColorCellSwatch(16));
        popup->SetCell(Foundation::Make<QORColorPopUpButtonCell>());
        content.AddSubview(popup);
        window->MakeKeyAndOrderFront();
    }
    std::shared_ptr<QorPlatform::AppKit::Window> window;
};

} // namespace QorTest

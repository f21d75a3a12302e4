// The ribbon, yarn and string-of-beads sheets under the desktop backend on Qt's offscreen
// platform: each window's grab equals its headless snapshot pixel for pixel.
#include "Apps/Embroidery/DialogTypeWindow/RibbonProperties.h"
#include "SkeinhubUI1/Core/tests/DesktopGrab.h"

#include <gtest/gtest.h>

#include <clocale>
#include <functional>

namespace {

namespace AppKit = QorPlatform::AppKit;
using namespace QorSoftware::Studio;

// Renders the ribbon, yarn and bead sheets with fixed settings and compares each window's grab
// with its headless snapshot. Scene packs the settings into a factory, and the test hands three
// such factories to the comparison. This struct keeps a sheet and its window alive together for as
// long as the scene exists.
struct LineSheetScene {
    std::shared_ptr<RibbonProperties> sheet;
    std::shared_ptr<AppKit::Window> window;
};

template <class Sheet> std::function<std::unique_ptr<LineSheetScene>()> Scene(int width, bool metric)
{
    // Width and unit are captured by value because the returned function outlives this call. Each
    // run builds a fresh sheet, so no state passes from one rendering to another.
    return [width, metric] {
        auto scene = std::make_unique<LineSheetScene>();
        scene->sheet = Sheet::create();
        scene->sheet->setColor({206, 155, 29});
        scene->sheet->setRibbonWidthInMm(width);
        scene->sheet->setDisplayUnitsAreMmNotInches(metric);
        scene->sheet->setShouldShowRibbonCalculation(true);
        scene->sheet->setLengthInDecimillimetres(12345);
        scene->window = scene->sheet->GetWindow();
        scene->window->MakeKeyAndOrderFront();
        return scene;
    };
}

} // namespace

TEST(EmbellishSheetsDesktop, EachLineSheetsGrabEqualsItsHeadlessSnapshot)
{
    // The locale is process-wide and decides the decimal sign of C library number formatting, so
    // it is fixed before a sheet is built.
    std::setlocale(LC_NUMERIC, "C");
    const struct {
        const char* name;
        std::function<std::unique_ptr<LineSheetScene>()> make;
    } sheets[] = {
        {"ribbon-sheet", Scene<RibbonProperties>(10, true)},
        {"yarn-sheet", Scene<YarnProperties>(4, false)},
        {"pearl-sheet", Scene<PearlProperties>(2, true)},
    };
    for (const auto& s : sheets)
        EXPECT_TRUE(QorTest::GrabEqualsHeadlessSnapshot<LineSheetScene>(s.name, s.make)) << s.name;
}

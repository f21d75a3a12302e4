// The colour cells: a swatch image drawn at its own size, centred on whole points, while
// the control is enabled and the piece not selected (or on); otherwise exactly the
// platform's drawing. Compared against the same controls without the cells.
#include "SkeinhubUI1/Pickers/Other/QORColorCells.h"
#include "SkeinhubUI1/Pickers/tests/ColorCellsPanel.h"

#include "Platform/AppKit/Headless/GTest/HeadlessTest.h"
#include "Platform/AppKit/Headless/PngSamples.h"
#include "Platform/AppKit/Matrix.h"
#include "Platform/AppKit/PopUpButton.h"
#include "Platform/Foundation/tests/CommandRunner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace QorPlatform;
using namespace QorPlatform::AppKit;
using Foundation::MakeRect;
using QorTest::PixelAt;
using QorTest::ViewPixels;

constexpr uint32_t kSwatch = QorTest::kColorCellSwatch;

std::shared_ptr<Graphics::Image> Swatch() { return QorTest::ColorCellSwatch(); }

// The pixels of a rectangle of the view, rows from the top.
std::vector<uint32_t> Region(const std::vector<uint32_t>& px, const View& v, Rect r)
{
    std::vector<uint32_t> out;
    for (int y = int(r.origin.y); y < int(r.origin.y + r.size.height); ++y)
        for (int x = int(r.origin.x); x < int(r.origin.x + r.size.width); ++x)
            out.push_back(PixelAt(px, v, {x + 0.5, y + 0.5}));
    return out;
}

TEST(QORColorCells, CoordinatesSnapToWholePointsUnlessAlmostThere)
{
    const struct {
        double in, out;
    } cases[] = {{10.3, 10}, {10.005, 10.005}, {9.995, 9.995}, {10.02, 10}, {10.5, 11}, {-10.5, -11}, {-2.3, -2}, {3, 3}};
    for (const auto& c : cases)
        EXPECT_EQ(QORSnappedCoordinate(c.in), c.out) << c.in;
    const auto image = Swatch();
    const Rect r = QORImageRectInFrame(*image, MakeRect(0, 0, 25, 20.6));
    EXPECT_EQ(r.origin.x, 9) << "8.5 rounds away from zero";
    EXPECT_EQ(r.origin.y, 6) << "6.3";
    EXPECT_EQ(r.size.width, 8);
    EXPECT_DOUBLE_EQ(QORImageRectInFrame(*image, MakeRect(1, 0, 10, 18.01)).origin.y, 5.005);
    EXPECT_EQ(QORImageRectInFrame(*image, MakeRect(1, 0, 10, 18.01)).origin.x, 2);
}

std::shared_ptr<SegmentedControl> Segments(bool withCell) { return QorTest::ColorCellSegments(withCell); }

TEST(QORColorCells, ASegmentShowsItsSwatchUntintedOnlyWhileEnabledAndUnselected)
{
    auto plain = Segments(false), colour = Segments(true);
    const auto a = ViewPixels(*plain), b = ViewPixels(*colour);
    const struct {
        size_t segment;
        bool ownDrawing;
    } cases[] = {{0, true}, {1, false}, {2, false}, {3, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.segment);
        const Rect r = plain->SegmentRect(c.segment);
        EXPECT_EQ(Region(a, *plain, r) != Region(b, *colour, r), c.ownDrawing);
    }
    // Its own size, centred: the swatch in the middle, bezel where the platform's
    // enlarged picture would reach.
    const Rect r = plain->SegmentRect(0);
    const Foundation::Point centre{r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2};
    EXPECT_EQ(PixelAt(b, *colour, centre), kSwatch);
    EXPECT_EQ(PixelAt(a, *plain, {centre.x - 8, centre.y}), kSwatch);
    EXPECT_NE(PixelAt(b, *colour, {centre.x - 8, centre.y}), kSwatch);
    // An enabled segment without image shows nothing, not even its label.
    auto unlabelled = Segments(false);
    unlabelled->SetLabel(3, "");
    const Rect last = plain->SegmentRect(3);
    EXPECT_EQ(Region(b, *colour, last), Region(ViewPixels(*unlabelled), *unlabelled, last));
    // A disabled control is the platform's everywhere.
    plain->SetEnabled(false);
    colour->SetEnabled(false);
    EXPECT_EQ(ViewPixels(*plain), ViewPixels(*colour));
}

TEST(QORColorCells, AButtonShowsItsSwatchUntintedOnlyWhileEnabledAndOff)
{
    const struct {
        const char* what;
        bool enabled;
        int state;
        bool ownDrawing;
    } cases[] = {
        {"enabled, off", true, kOffState, true},
        {"disabled", false, kOffState, false},
        {"on", true, kOnState, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::shared_ptr<Button> buttons[2];
        for (int i = 0; i < 2; ++i) {
            buttons[i] = Foundation::Make<Button>(MakeRect(0, 0, 60, 30), ButtonType::PushOnPushOff);
            buttons[i]->SetImage(Swatch());
            buttons[i]->SetState(c.state);
            buttons[i]->SetEnabled(c.enabled);
        }
        buttons[1]->SetCell(Foundation::Make<QORColorButtonCell>());
        const auto a = ViewPixels(*buttons[0]), b = ViewPixels(*buttons[1]);
        EXPECT_EQ(a != b, c.ownDrawing);
        if (c.ownDrawing) {
            EXPECT_EQ(PixelAt(b, *buttons[1], {30, 15}), kSwatch);
            EXPECT_NE(PixelAt(b, *buttons[1], {20, 15}), kSwatch) << "not enlarged to the platform's square";
            EXPECT_EQ(PixelAt(a, *buttons[0], {20, 15}), kSwatch);
        }
    }
}

TEST(QORColorCells, APopUpShowsItsSwatchOnWholePointsWhileEnabled)
{
    // 25 points high: the platform's picture starts half-way into a pixel row.
    std::shared_ptr<PopUpButton> popups[2];
    for (auto& p : popups) {
        p = Foundation::Make<PopUpButton>(MakeRect(0, 0, 140, 25));
        p->AddItemWithTitle("Red")->SetImage(QorTest::SwatchImage(16, 16, kSwatch));
    }
    popups[1]->SetCell(Foundation::Make<QORColorPopUpButtonCell>());
    const Rect platform = PopUpImageRect(popups[0]->Bounds());
    ASSERT_EQ(platform.origin.y, 4.5);
    const double x = platform.origin.x + 8;
    const auto a = ViewPixels(*popups[0]), b = ViewPixels(*popups[1]);
    // The top row, 20 to 21: full in the snapped picture (5 to 21), half in the other.
    EXPECT_EQ(PixelAt(b, *popups[1], {x, 20.5}), kSwatch);
    EXPECT_NE(PixelAt(a, *popups[0], {x, 20.5}), kSwatch);
    EXPECT_NE(PixelAt(b, *popups[1], {x, 4.5}), kSwatch);
    for (auto& p : popups)
        p->SetEnabled(false);
    EXPECT_EQ(ViewPixels(*popups[0]), ViewPixels(*popups[1])) << "disabled: the platform's";
}

TEST(QORColorCells, CopiesAreColourCellsWithTheSameSettings)
{
    QORColorButtonCell button("Swatch", ButtonType::PushOnPushOff);
    button.SetImage(Swatch());
    button.SetTag(7);
    const auto copy = std::dynamic_pointer_cast<QORColorButtonCell>(button.Copy());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->Image(), button.Image());
    EXPECT_EQ(copy->Tag(), 7);
    EXPECT_EQ(copy->GetButtonType(), ButtonType::PushOnPushOff);
    EXPECT_EQ(copy->Title(), "Swatch");
    EXPECT_TRUE(std::dynamic_pointer_cast<QORColorSegmentedCell>(QORColorSegmentedCell().Copy()));
    EXPECT_TRUE(std::dynamic_pointer_cast<QORColorPopUpButtonCell>(QORColorPopUpButtonCell().Copy()));
}

// The panel of the three controls as a window snapshot.
class ColorCellsSnapshot : public Headless::HeadlessTest {};

TEST_F(ColorCellsSnapshot, IsAValidPictureWithTheSwatches)
{
    QorTest::ColorCellsPanel panel;
    auto& window = *panel.window;
    harness.RunUntilIdle();
    const std::string png = ::testing::TempDir() + "/ColorCells.png";
    ASSERT_TRUE(harness.WriteSnapshotPng(window, png));
    if (QorTest::HaveTool("pngcheck")) {
        const auto check = QorTest::RunCommand("pngcheck '" + png + "' 2>&1");
        EXPECT_TRUE(check.ok()) << check.output;
    }
    int32_t w = 0, h = 0;
    const auto samples = QorTest::PngSamples(png, w, h);
    ASSERT_EQ(w, 240);
    ASSERT_EQ(h, 130);
    // The button's swatch at its own size in the button's middle (50, 65 from the bottom).
    const size_t at = (size_t(h - 1 - 65) * size_t(w) + 50) * 4;
    EXPECT_EQ(samples[at], 0xC0);
    EXPECT_EQ(samples[at + 1], 0x40);
    EXPECT_EQ(samples[at + 2], 0x20);
}

} // namespace

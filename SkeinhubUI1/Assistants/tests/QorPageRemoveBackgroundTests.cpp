/*
 * Drives the background removal page in a headless window and checks the picture it gives out,
 * pixel by pixel. A test puts a generated bitmap into the model, shows the page, selects a tool
 * and then either calls the page's mouse handlers directly or clicks through the harness. The
 * result is read back from outputImage, so undo, reset and leaving the page are judged by the
 * pixels they leave. Points for the mouse handlers count from the lower left, bitmap rows from the
 * top, so y is turned round where the two are compared.
 */
#include "SkeinhubUI1/Assistants/Pages/QorPageRemoveBackground.h"

#include "SkeinhubUI1/Assistants/tests/PageTestRemoveBackgroundModel.h"
#include "SkeinhubUI1/Assistants/tests/PageTestScreen.h"

#include "Platform/AppKit/Headless/GTest/HeadlessTest.h"
#include "Platform/AppKit/View.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/UndoManager.h"
#include "Platform/Foundation/tests/PythonCheck.h"
#include "Platform/Foundation/tests/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iterator>
#include <string>

namespace {

using namespace PageTests;
using namespace QorPlatform::AppKit;
using QorPlatform::Foundation::Make;
using QorPlatform::Foundation::MakeRect;
using Point = QorPlatform::Foundation::Point;

class RemoveBackgroundTest : public Headless::HeadlessTest {
protected:
    // Has to run before the other helpers: Choose and the mouse calls dereference the preview set
    // here. A second call in one test replaces the page and the window but keeps the model.
    void Show(const Bitmap& picture)
    {
        model->input = Picture(picture);
        page = Make<QorPageRemoveBackground>(model);
        window = Make<Window>(MakeRect(40, 40, 640, 440));
        window->ContentView()->AddSubview(page->GetView());
        window->MakeKeyAndOrderFront();
        page->initializePage(nullptr);
        page->activatePage();
        preview = page->ctrlPreview.lock();
    }
    void Choose(int64_t tool)
    {
        page->selectTool(tool);
        if (tool != QorPageRemoveBackground::kNoTool) {
            EXPECT_TRUE(page->qorResetCursorRects(*preview));
        }
    }
    std::unique_ptr<Bitmap> Output() { return Pixels(page->outputImage()); }
    // Takes the height above the lower edge. In a picture 500 high, yFromBottom 196 is row 303 and
    // 0 is the last row, 499.
    static bool Clear(const Bitmap& b, int32_t x, int32_t yFromBottom)
    {
        return Alpha(At(b, x, b.GetSize().height - 1 - yFromBottom)) == 0;
    }

    std::shared_ptr<BackgroundModel> model = std::make_shared<BackgroundModel>();
    std::shared_ptr<QorPageRemoveBackground> page;
    std::shared_ptr<Window> window;
    std::shared_ptr<QorViewPhoto> preview;
};

std::unique_ptr<Bitmap> Plain(int32_t w, int32_t h) { return MakeBitmap(w, h, [](int32_t, int32_t) { return kGrey; }); }

TEST_F(RemoveBackgroundTest, EachToolHasItsCursorAndEraserWidth)
{
    Show(*Plain(600, 500));
    EXPECT_FALSE(page->qorResetCursorRects(*preview)) << "no tool: the preview keeps its cursor";
    const struct {
        int64_t tool;
        int32_t width;
    } cases[] = {{QorPageRemoveBackground::kFloodFill, 22},
                 {QorPageRemoveBackground::kLargeEraser, 20},
                 {QorPageRemoveBackground::kMediumEraser, 8},
                 {QorPageRemoveBackground::kSmallEraser, 4}};
    for (const auto& c : cases) {
        Choose(c.tool);
        EXPECT_EQ(page->eraserSize(), c.width) << c.tool;
        const bool flags[4] = {page->isFloodFillSelected(), page->isLargeEraserSelected(), page->isMediumEraserSelected(),
                               page->isSamllEraserSelected()};
        // The flags stand in the order of the tool numbers 1 to 4, so the medium eraser, number 3,
        // must set flags[2] alone.
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(flags[i], i + 1 == c.tool) << c.tool;
    }
}

TEST_F(RemoveBackgroundTest, AClickWithAnEraserClearsOneSquareCentredOnIt)
{
    Show(*Plain(600, 500));
    Choose(QorPageRemoveBackground::kMediumEraser);
    page->qorMouseDown(*preview, Point{100, 200});
    auto out = Output();
    ASSERT_TRUE(out);
    int cleared = 0;
    for (int32_t y = 0; y < 500; ++y)
        for (int32_t x = 0; x < 600; ++x)
            cleared += Clear(*out, x, y);
    // The medium eraser is 8 wide, so 8 x 8 = 64 pixels go. Round the click at (100, 200) they run
    // from 96 to 103 across and from 196 to 203 up. Counting over the whole picture also catches
    // anything cleared elsewhere.
    EXPECT_EQ(cleared, 64);
    EXPECT_TRUE(Clear(*out, 96, 196));
    EXPECT_TRUE(Clear(*out, 103, 203));
    EXPECT_FALSE(Clear(*out, 95, 200));
    EXPECT_FALSE(Clear(*out, 104, 200));
    EXPECT_TRUE(page->canUndo());
}

TEST_F(RemoveBackgroundTest, AFastDragClearsAContinuousBandAsOneUndoStep)
{
    Show(*Plain(600, 500));
    Choose(QorPageRemoveBackground::kSmallEraser);
    page->qorMouseDown(*preview, Point{50, 100});
    page->qorMouseDragged(*preview, Point{450, 300}); // one jump far longer than the eraser
    auto out = Output();
    ASSERT_TRUE(out);
    // The drag rises one pixel for every two across, so its line passes (250, 200). Squares at the
    // two mouse points alone would leave the columns between them untouched.
    for (int32_t x = 50; x <= 450; ++x) {
        const int32_t y = 100 + (x - 50) / 2;
        EXPECT_TRUE(Clear(*out, x, y)) << x;
    }
    EXPECT_FALSE(Clear(*out, 250, 250));
    // One undo has to take back the press and the drag together, after which no step is left.
    page->onUndoPressed(nullptr);
    auto undone = Output();
    ASSERT_TRUE(undone);
    EXPECT_FALSE(Clear(*undone, 250, 200));
    EXPECT_FALSE(Clear(*undone, 50, 100));
    EXPECT_FALSE(page->canUndo());
}

TEST_F(RemoveBackgroundTest, StrokesFarOutsideThePictureAreCutToIt)
{
    Show(*Plain(600, 500));
    Choose(QorPageRemoveBackground::kLargeEraser);
    // The time limit stands for the amount of work: walking billions of points step by step would
    // miss it.
    const auto start = std::chrono::steady_clock::now();
    page->qorMouseDown(*preview, Point{300, 250});
    // 3e9 is past the largest 32-bit integer, 2147483647, and converting such a value to that type
    // is undefined, so the stroke has to be cut while its ends are still floating point.
    page->qorMouseDragged(*preview, Point{3e9, 250});
    page->qorMouseDragged(*preview, Point{-1e300, 1e300});
    page->qorMouseDragged(*preview, Point{5e9, 6e9}); // wholly outside
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    auto out = Output();
    ASSERT_TRUE(out);
    EXPECT_TRUE(Clear(*out, 599, 250)) << "the band reaches the picture's edge";
    EXPECT_TRUE(Clear(*out, 300, 250));
}

TEST_F(RemoveBackgroundTest, ResetThenUndoBringsBackTheEdit)
{
    Show(*Plain(600, 500));
    Choose(QorPageRemoveBackground::kLargeEraser);
    page->qorMouseDown(*preview, Point{300, 250});
    harness.RunUntilIdle(); // each press its own event, its own undo step
    ASSERT_TRUE(Clear(*Output(), 300, 250));
    // Reset is an undoable step of its own, so the undo below brings the erased square back
    // instead of going behind the stroke.
    page->onResetPressed(nullptr);
    harness.RunUntilIdle();
    EXPECT_FALSE(Clear(*Output(), 300, 250));
    EXPECT_TRUE(page->isLargeEraserSelected()) << "the tool stays";
    page->onUndoPressed(nullptr);
    EXPECT_TRUE(Clear(*Output(), 300, 250));

    // Leaving and coming back: the edited picture, no undo history.
    page->deactivatePage();
    // Leaving the page stores the edited picture in the model, and coming back starts from that
    // result rather than from the input.
    ASSERT_TRUE(model->output);
    page->activatePage();
    EXPECT_TRUE(Clear(*Output(), 300, 250));
    EXPECT_FALSE(page->canUndo());
    EXPECT_NE(page->outputImage(), model->output) << "a copy of the stored result";
}

// A background colour with deterministic noise of -12 ... 12 per channel, every 37th
// pixel 13 off in one channel (just outside the fill's reach), the pixel at (20, 20)
// exactly the background colour, and an opaque ring in the middle.
std::unique_ptr<Bitmap> NoisyBackground(int32_t w, int32_t h)
{
    uint32_t state = 12345;
    // n counts the pixels outside the ring only, because ring pixels return before it is raised.
    // It lives in the lambda, which must be mutable to keep the count between calls.
    return MakeBitmap(w, h, [&, n = 0](int32_t x, int32_t y) mutable {
        const int32_t dx = x - w / 2, dy = y - h / 2;
        const int32_t r2 = dx * dx + dy * dy;
        const int base[3] = {120, 160, 200};
        if (r2 > 60 * 60 && r2 < 80 * 80)
            return 0xFF202020u;
        uint32_t word = 0xFF000000u;
        const bool outlier = ++n % 37 == 0, seed = x == 20 && y == 20;
        for (int c = 0; c < 3; ++c) {
            state = state * 1664525u + 1013904223u;
            // Modulo 25 gives 0 to 24, so the noise is -12 to 12. The state moves on for the (20,
            // 20) pixel too, which merely ignores the number.
            int v = base[c] + (seed ? 0 : int((state >> 16) % 25) - 12);
            // The first outlier is n = 37: 37 % 3 picks channel 1 and 37 / 37 is odd, so that
            // channel becomes 160 + 13 = 173. All values stay between 107 and 213, so none spills
            // into its neighbour when shifted.
            if (outlier && c == n % 3)
                v = base[c] + ((n / 37) % 2 ? 13 : -13);
            word |= uint32_t(v) << (8 * c);
        }
        return word;
    });
}

TEST_F(RemoveBackgroundTest, FloodFillOnANoisyBackgroundMatchesAnIndependentFill)
{
    if (!QorTest::Python::HaveModules({"numpy"}))
        GTEST_SKIP() << "python3-numpy is not installed";
    const int32_t w = 600, h = 500;
    auto picture = NoisyBackground(w, h);
    Show(*picture);
    Choose(QorPageRemoveBackground::kFloodFill);
    // The halves put the click in the middle of the pixel, away from rounding at its edges: 500 x
    // (1 - 479.5 / 500) is 20.5, which truncates to row 20.
    const Point click{20.5, 479.5}; // pixel (20, 20) from the top, document origin lower left
    page->qorMouseDown(*preview, click);
    auto out = Output();
    ASSERT_TRUE(out);

    // The start pixel and the fill, by numpy over the same pixels.
    const int32_t sx = int32_t(w * (click.x / w)), sy = int32_t(h * (1 - click.y / h));
    QorTest::TempFolder folder("qor-flood-fill");
    const auto input = folder.file("input.rgba").string(), expected = folder.file("mask.bin").string();
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before Python opens it.
    std::ofstream(input, std::ios::binary).write(reinterpret_cast<const char*>(picture->GetData()), std::streamsize(w) * h * 4);
    // Marks the pixels whose four channels are all within 12 of the start pixel, then grows the
    // reached set by one step up, down, left and right until nothing is added. The widening to
    // int32 matters: in 8 bits, 5 - 250 would wrap to 11 and pass as near.
    const char* script = R"(
import sys
import numpy as np
path, out, w, h, sx, sy = sys.argv[1], sys.argv[2], *map(int, sys.argv[3:7])
img = np.fromfile(path, dtype=np.uint8).reshape(h, w, 4).astype(np.int32)
near = np.all(np.abs(img - img[sy, sx]) <= 12, axis=2)
reach = np.zeros((h, w), dtype=bool)
reach[sy, sx] = True
while True:
    grown = reach.copy()
    grown[1:, :] |= reach[:-1, :]
    grown[:-1, :] |= reach[1:, :]
    grown[:, 1:] |= reach[:, :-1]
    grown[:, :-1] |= reach[:, 1:]
    grown &= near
    if np.array_equal(grown, reach):
        break
    reach = grown
reach.astype(np.uint8).tofile(out)
print(int(reach.sum()))
)";
    const auto result = QorTest::Python::RunText(script, "'" + input + "' '" + expected + "' " + std::to_string(w) + " " +
                                                             std::to_string(h) + " " + std::to_string(sx) + " " + std::to_string(sy));
    ASSERT_TRUE(result.ok()) << result.output;
    std::ifstream in(expected, std::ios::binary);
    const std::vector<char> mask{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    ASSERT_EQ(mask.size(), size_t(w) * h);
    size_t differ = 0, filled = 0;
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            const bool clear = Alpha(At(*out, x, y)) == 0;
            filled += clear;
            differ += clear != (mask[size_t(y) * w + x] != 0);
        }
    EXPECT_EQ(differ, 0u);
    EXPECT_GT(filled, size_t(w) * h * 3 / 4) << "the background goes";
    // Index 36 is the 37th pixel and so the first outlier; with w = 600 it is (36, 0).
    EXPECT_EQ(Alpha(At(*out, 36 % w, 36 / w)), 255) << "a pixel 13 off stays";
    EXPECT_EQ(Alpha(At(*out, w / 2, h / 2)), 255) << "inside the ring stays";
}

TEST_F(RemoveBackgroundTest, FloodFillKeepsThePicturesOwnResolution)
{
    // Above the preview's 1500 pixels; one-pixel lines that a reduced copy would blur.
    const int32_t w = 2400, h = 1800;
    // The black columns begin at row 101. The rows above have none, so the white strips are all
    // joined at the top.
    Show(*MakeBitmap(w, h, [](int32_t x, int32_t y) { return x % 50 == 0 && y > 100 ? kBlack : kWhite; }));
    ASSERT_LT(preview->DocumentSize().width, w);
    Choose(QorPageRemoveBackground::kFloodFill);
    // Five points below the top edge lie in the rows without lines, so the fill runs along them
    // and down between the lines. With a preview 1500 wide, five points are eight picture rows.
    page->qorMouseDown(*preview, Point{preview->DocumentSize().width / 2 + 10, preview->DocumentSize().height - 5});
    auto out = Output();
    ASSERT_TRUE(out);
    EXPECT_EQ(out->GetSize().width, w);
    EXPECT_EQ(out->GetSize().height, h);
    EXPECT_EQ(At(*out, 1000, 900), kBlack) << "a one-pixel line keeps its colour";
    EXPECT_EQ(Alpha(At(*out, 1001, 900)), 0);
    EXPECT_EQ(Alpha(At(*out, 1010, 50)), 0);
    // The picture handed on is the full-size one.
    page->deactivatePage();
    EXPECT_EQ(Pixels(model->output)->GetSize().width, w);
}

// Words 0xAABBGGRR in the picture; the window's pixels are 0xAARRGGBB.
constexpr uint32_t kLeaf = 0xFF30A050u, kSea = 0xFFC04020u;
// Decides by margins, so a colour slightly changed in drawing still counts. Leaf has green 160
// against 80 + 40 and 48 + 40; sea has blue 192 against 32 + 60 and 64 + 60.
bool OfLeafAndSea(uint32_t argb)
{
    const int r = int((argb >> 16) & 0xFF), g = int((argb >> 8) & 0xFF), b = int(argb & 0xFF);
    return (g > r + 40 && g > b + 40) || (b > r + 60 && b > g + 60);
}

TEST_F(RemoveBackgroundTest, ClicksOnTheShownPictureFillAndEraseThePixelsUnderThemAtEverySize)
{
    const struct {
        int32_t w, h;
    } sizes[] = {{120, 90}, {90, 120}, {500, 500}, {760, 500}, {2400, 1600}, {1600, 2400}, {1800, 400}};
    for (const auto& s : sizes) {
        SCOPED_TRACE(std::to_string(s.w) + " x " + std::to_string(s.h));
        // A patch of sea (rows from the top) on a leaf-green picture.
        const int32_t block = std::max(6, std::min(s.w, s.h) / 5);
        const int32_t left = s.w / 5, top = s.h / 4;
        const auto inPatch = [&](int32_t x, int32_t y) { return x >= left && x < left + block && y >= top && y < top + block; };
        // Show replaces the window, so the one from the previous size is closed first; in the
        // first round there is none.
        if (window)
            window->Close();
        Show(*MakeBitmap(s.w, s.h, [&](int32_t x, int32_t y) { return inPatch(x, y) ? kSea : kLeaf; }));
        harness.RunUntilIdle();
        const auto shown = ShownPicture(*window, *preview, OfLeafAndSea);
        ASSERT_GT(shown.size.width, 0);
        EXPECT_NEAR(shown.size.width / shown.size.height * s.h / s.w, 1, 0.03) << "the whole picture shows, undistorted";
        const auto at = [&](double x, double y) { return ShownPicturePoint(*preview, shown, s.w, s.h, x, y); };

        // The patch shows before the fill and not after it.
        const auto seaShown = [&] {
            return ShownPicture(*window, *preview, [](uint32_t argb) {
                       const int r = int((argb >> 16) & 0xFF), g = int((argb >> 8) & 0xFF), b = int(argb & 0xFF);
                       return b > r + 60 && b > g + 60 && g < 0x80;
                   }).size.width;
        };
        EXPECT_GT(seaShown(), 0);
        Choose(QorPageRemoveBackground::kFloodFill);
        // This click goes through the harness to the view, so the way from a shown point to a
        // picture pixel is tested along with the fill.
        harness.ClickAt(preview, at(left + block / 2.0, top + block / 2.0));
        EXPECT_EQ(seaShown(), 0) << "the preview shows the cleared patch";
        const auto filled = Output();
        ASSERT_TRUE(filled);
        ASSERT_EQ(filled->GetSize().width, s.w);
        int64_t clearedInPatch = 0, clearedElsewhere = 0;
        for (int32_t y = 0; y < s.h; ++y)
            for (int32_t x = 0; x < s.w; ++x)
                if (Alpha(At(*filled, x, y)) == 0)
                    ++(inPatch(x, y) ? clearedInPatch : clearedElsewhere);
        EXPECT_EQ(clearedInPatch, int64_t(block) * block);
        EXPECT_EQ(clearedElsewhere, 0);
        page->onUndoPressed(nullptr);
        EXPECT_GT(seaShown(), 0) << "and the patch again after an undo";

        // The large eraser clears a square round the pixel under the click: its centre is
        // the pressed pixel within what one screen point covers.
        Choose(QorPageRemoveBackground::kLargeEraser);
        const double ex = s.w * 0.75, ey = s.h * 0.7;
        harness.ClickAt(preview, at(ex, ey));
        const auto erased = Output();
        ASSERT_TRUE(erased);
        // The bounds start inverted, so x1 stays -1 when nothing was erased. Pixels already clear
        // after the fill are left out, as they would pull the box towards the patch.
        int32_t x0 = s.w, x1 = -1, y0 = s.h, y1 = -1;
        for (int32_t y = 0; y < s.h; ++y)
            for (int32_t x = 0; x < s.w; ++x)
                if (Alpha(At(*erased, x, y)) == 0 && Alpha(At(*filled, x, y)) != 0)
                    x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
        ASSERT_GE(x1, 0) << "something is erased";
        // One and a half screen points in picture pixels, plus one: a picture 2400 wide shown over
        // 600 points would get 1.5 x 4 + 1 = 7.
        const double tolerance = 1.5 * s.w / shown.size.width + 1;
        // The box ends at the far side of its last pixel, hence the + 1: pixels 80 to 99 have
        // their centre at 90.
        EXPECT_NEAR((x0 + x1 + 1) / 2.0, ex, tolerance);
        EXPECT_NEAR((y0 + y1 + 1) / 2.0, ey, tolerance);
    }
}

} // namespace

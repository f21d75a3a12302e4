/*
 * Checks BARotateCropController from taking a picture through rotation and selection to the
 * finished result. Some tests call the static MakeResultBitmap and AutomaticCropRect on hand-made
 * bitmaps; others give a loaded page a picture and read back its images, stored rectangle and crop
 * tool. Many expected pixels come from the same graphics functions or the source bitmap, so the
 * tests check how the controller uses them. Delayed work waits for the test clock, which makes the
 * order of request, Advance and check part of each test. Differences of resultCount() tell how
 * often a result was computed.
 */
#include "SkeinhubUI1/PictureAssistants/BackgroundAssistant/BARotateCropController.h"

#include "PictureAssistantTestPictures.h"

#include "Graphics/ImageEnhance.h"
#include "Graphics/PerspectiveTransform.h"
#include "Maths/Rounding.h"
#include "Platform/AppKit/Headless/GTest/HeadlessTest.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Graphics/Image.h"
#include "SkeinhubUI1/Assistants/Picture/QorPerspectiveScaleTransformer.h"

#include <gtest/gtest.h>

#include <vector>

using namespace QorPlatform;
using namespace PictureAssistantTest;
namespace Gfx = QorSoftware::Graphics;
using QorSoftware::CommonTypes::RectI;
using QorSoftware::CommonTypes::SizeI;

namespace {

// The words hold alpha in the top byte and red in the lowest, so opaque red is 0xFF0000FF. kClear
// has no alpha at all.
constexpr uint32_t kRed = 0xFF0000FFu, kGreen = 0xFF00FF00u, kClear = 0;

// Copies the pixels so that two bitmaps can be compared as vectors. 600 x 500 and 500 x 600 have
// equally many words, so the shape has to be compared through GetSize.
std::vector<uint32_t> Words(const Bitmap& b)
{
    const SizeI s = b.GetSize();
    return {b.GetData(), b.GetData() + size_t(s.width) * size_t(s.height)};
}

// EXPECT is used since ASSERT needs a function returning void; a failed conversion is reported and
// the image is still returned.
std::shared_ptr<Graphics::Image> PictureOf(const Bitmap& b)
{
    auto image = std::make_shared<Graphics::Image>();
    EXPECT_TRUE(Gfx::NSImageFromCM32(*image, b, Gfx::eNSImageColorspace_CalibratedRGB, Gfx::eNSImageNotFlipped));
    return image;
}

// Every pixel different: red counts the column, green the row, opaque.
std::unique_ptr<Bitmap> Gradient(uint32_t w, uint32_t h)
{
    // Bits 8 to 11 of the column and the row go into the third byte, which keeps pixels distinct
    // for sides up to 4096. Column 300, row 2 gives 0xFF10022C: 0x2C and the 1 in 0x10 are the
    // column, 0x02 is the row.
    auto b = std::make_unique<Bitmap>(w, h);
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x)
            b->GetData()[size_t(y) * w + x] = 0xFF000000u | (y & 0xFFu) << 8 | (x & 0xFFu) | ((x >> 8) & 0xFu) << 20 |
                                              ((y >> 8) & 0xFu) << 16;
    return b;
}

// A block of the inner colour inside the outer one: columns x0..x1 and rows y0..y1 (ends
// excluded).
std::unique_ptr<Bitmap> Block(uint32_t w, uint32_t h, uint32_t outer, uint32_t inner, RectI r)
{
    // The rectangle must lie inside the bitmap, as the loops write without a check. {5, 2, 15, 8}
    // paints 10 x 6 pixels.
    auto b = Flat(w, h, outer);
    for (int32_t y = r.top; y < r.bottom; ++y)
        for (int32_t x = r.left; x < r.right; ++x)
            b->GetData()[size_t(y) * w + size_t(x)] = inner;
    return b;
}

// A missing image answers -1 x -1, which equals no real size, so a comparison fails with a message
// instead of following a null pointer.
SizeI SizeOf(const std::shared_ptr<Graphics::Image>& image)
{
    if (!image)
        return {-1, -1};
    return {int32_t(image->Size().width), int32_t(image->Size().height)};
}

class RotateCropLogic : public AppKit::Headless::HeadlessTest {
protected:
    // The main run loop is shared by the tests, so timers still waiting are removed before they
    // can fire during the next one.
    ~RotateCropLogic() override { Foundation::RunLoop::Main().InvalidateAllTimers(); }
    std::shared_ptr<BARotateCropController> Loaded()
    {
        // Asking for the view loads the layout, so the page has its controls before it gets a
        // picture.
        auto page = BARotateCropController::init(nullptr);
        page->GetView();
        return page;
    }
    // Moves the test clock by hand: delays of a second cost no real waiting, and a check can be
    // placed just before or after a timer is due.
    static void Advance(double seconds) { Foundation::RunLoop::Main().AdvanceTestClock(seconds); }
};

} // namespace

// Works on the record alone, without a page. One picture and bitmap fill all three pairs, so the
// checks after each setter show which pairs it has dropped.
TEST_F(RotateCropLogic, TheImagesRecordKeepsEachPairAndCachesTheBackgroundColourPerInput)
{
    BARotateCropImages images;
    auto white = std::shared_ptr<const Bitmap>(Block(20, 10, kWhite, kRed, {5, 2, 15, 8}));
    auto picture = PictureOf(*white);
    images.SetInput(picture, white);
    images.SetRotated(picture, white);
    images.SetModifiedImages(picture, white);
    // The call finds the colour of the white border and also stores it, which is why the optional
    // is expected to be filled on the next line.
    EXPECT_EQ(images.GetBackgroundColor(), kWhite);
    ASSERT_TRUE(images.backgroundColor);
    // A new rotation drops the result only.
    images.SetRotated(picture, white);
    EXPECT_FALSE(images.modifiedImage);
    EXPECT_FALSE(images.modifiedCm32);
    EXPECT_EQ(images.inputCm32, white);
    EXPECT_EQ(images.backgroundColor, kWhite);
    // A new input forgets everything, the colour included; with no bitmap it is 0.
    images.SetInput(nullptr, nullptr);
    EXPECT_FALSE(images.rotatedImage);
    EXPECT_FALSE(images.rotatedCm32);
    EXPECT_FALSE(images.backgroundColor);
    EXPECT_EQ(images.GetBackgroundColor(), 0u);
    // Once found the colour is kept, even when the bitmap is swapped behind it.
    auto green = std::shared_ptr<const Bitmap>(Flat(10, 10, kGreen));
    images.SetInput(PictureOf(*green), green);
    EXPECT_EQ(images.GetBackgroundColor(), kGreen);
    images.inputCm32 = white;
    EXPECT_EQ(images.GetBackgroundColor(), kGreen);
    // Moving the record takes the stored colour along with the bitmap: green stays although the
    // bitmap is now the white one.
    BARotateCropImages moved = std::move(images);
    EXPECT_EQ(moved.inputCm32, white);
    EXPECT_EQ(moved.backgroundColor, kGreen);
}

TEST_F(RotateCropLogic, ANewPictureIsTakenAsACopyWithSidesBetween500And1500)
{
    // 40 x 30 grows until its short side is 500: 40 * 500 / 30 = 666.67, cut to 666. 3000 x 1000
    // is halved. For 80 x 20 the long side decides: a height of 500 would need a width of 2000, so
    // it stops at 1500 x 375, below the lower bound.
    const struct {
        uint32_t w, h;
        int32_t cw, ch;
    } cases[] = {{600, 500, 600, 500}, {40, 30, 666, 500}, {3000, 1000, 1500, 500}, {80, 20, 1500, 375}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << " x " << c.h);
        auto page = Loaded();
        page->setNewImage(PictureOf(*Flat(c.w, c.h, kGreen)));
        ASSERT_TRUE(page->images().inputCm32);
        EXPECT_EQ(page->images().inputCm32->GetSize(), (SizeI{c.cw, c.ch}));
        EXPECT_EQ(SizeOf(page->inputImage()), (SizeI{c.cw, c.ch}));
        // Picture size, stored crop rectangle, crop tool and result follow the rotated copy.
        EXPECT_EQ(page->imageSize().width, c.cw);
        EXPECT_EQ(page->imageSize().height, c.ch);
        // A picture of a single colour leaves nothing to crop to, and the automatic crop keeps all
        // of it.
        EXPECT_EQ(page->rectCrop(), (RectI{0, 0, c.cw, c.ch}));
        EXPECT_EQ(page->cropPageToolLogic()->cropRect().size.width, c.cw);
        EXPECT_EQ(SizeOf(page->images().modifiedImage), (SizeI{c.cw, c.ch}));
    }
    // A picture that claims 30,000 x 30,000 is drawn into the largest copy, not read whole.
    auto page = Loaded();
    // At four bytes a pixel, the full size would need 30,000 * 30,000 * 4 = 3.6 billion bytes.
    page->setNewImage(std::make_shared<Graphics::Image>(Graphics::SizeF{30000, 30000}));
    EXPECT_EQ(SizeOf(page->inputImage()), (SizeI{1500, 1500}));
    EXPECT_EQ(SizeOf(page->modifiedImage()), (SizeI{1500, 1500}));
}

TEST_F(RotateCropLogic, AnAngleRotatesTheOpaqueCopyByMinusTheAngleInDegrees)
{
    auto source = Gradient(600, 500);
    // Half-transparent and fully transparent pixels: the first goes over white, the second stays.
    source->GetData()[0] = 0x800000FFu;
    source->GetData()[1] = 0x00123456u;
    const auto input = PictureOf(*source);
    // Read back from the picture and not taken from the source, so any change made by converting
    // to an image and back is in the expected pixels too.
    auto opaque = PixelsOf(*input);
    ASSERT_TRUE(opaque);
    Gfx::MakeOpaque(*opaque, 0xFFFFFF, uint8_t(1));
    EXPECT_EQ(opaque->GetData()[0] >> 24, 0xFFu);
    EXPECT_EQ(opaque->GetData()[1] >> 24, 0u);
    // Angles are tenths of a degree: 900 is a turn by -90 and swaps the sides. A size of {0, 0}
    // marks the slanted turn, for which the test asks just that the picture grows wider than 600.
    const struct {
        uint32_t angleX10;
        float degrees;
        SizeI size;
    } cases[] = {{0, 0, {600, 500}}, {900, -90, {500, 600}}, {2700, -270, {500, 600}}, {1800, -180, {600, 500}},
                 {450, -45, {0, 0}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.angleX10);
        auto page = Loaded();
        page->setNewImage(input);
        page->setAngleX10(c.angleX10);
        // The two steps bracket the rotation's delay: at 0.4 seconds the old size must still
        // stand, at 0.6 the turned picture must be there.
        Advance(0.4);
        EXPECT_EQ(page->images().rotatedCm32->GetSize(), (SizeI{600, 500})) << "before the delay";
        Advance(0.2);
        const auto& rotated = *page->images().rotatedCm32;
        if (c.angleX10 == 0) {
            // Only made opaque over white.
            EXPECT_EQ(Words(rotated), Words(*opaque));
        } else {
            auto expected = Gfx::CImageEnhance::RotateBitmap2(*opaque, 0, c.degrees);
            ASSERT_TRUE(expected);
            EXPECT_EQ(Words(rotated), Words(*expected));
            auto otherWay = Gfx::CImageEnhance::RotateBitmap2(*opaque, 0, -c.degrees);
            // Turning by 180 degrees either way gives the same picture, so this case cannot show
            // the direction.
            if (c.angleX10 != 1800) {
                EXPECT_NE(Words(rotated), Words(*otherWay));
            }
        }
        if (c.size.width > 0)
            EXPECT_EQ(rotated.GetSize(), c.size);
        else
            EXPECT_GT(rotated.GetSize().width, 600);
        // The rest follows the rotated picture.
        EXPECT_EQ(SizeOf(page->images().rotatedImage), rotated.GetSize());
        EXPECT_EQ(page->imageSize().width, rotated.GetSize().width);
        EXPECT_EQ(page->rectCrop().right, rotated.GetSize().width);
        Advance(0.1);
        ASSERT_TRUE(page->images().modifiedCm32);
        EXPECT_EQ(page->images().modifiedCm32->GetSize(), rotated.GetSize());
    }
}

TEST_F(RotateCropLogic, TheCropRectangleIsRoundedHalvesAwayFromZero)
{
    const auto rotated = Gradient(600, 500);
    // The four edges are rounded, not the width and height: x 10.5 with width 100 gives 11 and
    // 110.5, rounded to 111. In the fourth case the edges -0.5, -1.5, 49.5 and 48.5 become -1, -2,
    // 50 and 49, and clamping to the picture leaves {0, 0, 50, 49}.
    const struct {
        double x, y, w, h;
        RectI expected; // none: no result
        bool result;
    } cases[] = {
        {10.5, 20.5, 100, 50, {11, 21, 111, 71}, true},
        {10.4, 20.6, 100.2, 49.8, {10, 21, 111, 70}, true},
        {0.49, 0.5, 599.5, 499.4, {0, 1, 600, 500}, true},
        // Halves below zero go further down; the crop keeps inside the picture.
        {-0.5, -1.5, 50, 50, {0, 0, 50, 49}, true},
        {-20, -20, 700, 600, {0, 0, 600, 500}, true},
        // Outside the picture or of no area: no result.
        {700, 0, 10, 10, {}, false},
        {10, 10, 0, 20, {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y << ", " << c.w << ", " << c.h);
        auto result = BARotateCropController::MakeResultBitmap(*rotated, true, Foundation::MakeRect(c.x, c.y, c.w, c.h),
                                                               {}, 100);
        // A null result and a bitmap without pixels both count as no result.
        const bool hasPixels = result && result->GetSize().width > 0 && result->GetSize().height > 0;
        ASSERT_EQ(hasPixels, c.result);
        if (!c.result)
            continue;
        auto expected = rotated->CropBitmap(c.expected);
        EXPECT_EQ(result->GetSize(), expected->GetSize());
        EXPECT_EQ(Words(*result), Words(*expected));
    }
    // On the page a crop that gives nothing leaves no result behind, and no crash.
    auto page = Loaded();
    page->setNewImage(PictureOf(*rotated));
    page->setResultImage(nullptr);
    page->cropPageToolLogic()->setCropRect(Foundation::MakeRect(10, 10, 0, 20));
    page->updateResultImageAfterDelay(0);
    EXPECT_FALSE(page->images().modifiedImage);
    EXPECT_FALSE(page->modifiedImage());
    page->cropPageToolLogic()->setCropRect(Foundation::MakeRect(10.5, 20.5, 100, 50));
    // No clock step lies between setting the rectangle and asking for its result.
    EXPECT_EQ(SizeOf(page->modifiedImage()), (SizeI{100, 50}));
    // The first pixel comes from row 21, column 11, so the page rounds 10.5 and 20.5 the same way
    // as the static function.
    EXPECT_EQ(page->images().modifiedCm32->GetData()[0], rotated->GetData()[21 * 600 + 11]);
}

TEST_F(RotateCropLogic, ARectangleSetAtOnceIsStoredRoundedAndClampedAndComputedAtOnce)
{
    // Rounding comes first, then clamping. In the second case the left edge -3.5 becomes -4 and
    // then 0, and the right edge 696.5 becomes 697 and then 600.
    const struct {
        double x, y, w, h;
        RectI stored;
    } cases[] = {
        {2.5, 3.5, 10, 10, {3, 4, 13, 14}},
        {-3.5, -0.4, 700, 100, {0, 0, 600, 100}},
        {100.49, 50.5, 499.6, 449.5, {100, 51, 600, 500}},
        {0, 0, 600, 500, {0, 0, 600, 500}},
    };
    auto page = Loaded();
    page->setNewImage(PictureOf(*Gradient(600, 500)));
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        // The clock is not moved in this loop, so a count one higher proves that each of the two
        // delegate calls computed its result before returning.
        const uint32_t before = page->resultCount();
        page->cropRectIsUpdated(Foundation::MakeRect(c.x, c.y, c.w, c.h));
        EXPECT_EQ(page->rectCrop(), c.stored);
        EXPECT_EQ(page->resultCount(), before + 1);
        const uint32_t corners = page->resultCount();
        page->perspectiveRectIsUpdated(Foundation::MakeRect(c.x, c.y, c.w, c.h));
        EXPECT_EQ(page->resultCount(), corners + 1);
    }
}

TEST_F(RotateCropLogic, PerspectiveCornersOutsideThePictureAreClampedToItsEdges)
{
    const auto rotated = Gradient(600, 500);
    using P = Foundation::Point;
    // Corners run from the top left by way of the top right and bottom right to the bottom left.
    // The result for the whole picture is the reference for the clamped cases below.
    const CropPerspectivePoints full{P{0, 0}, P{600, 0}, P{600, 500}, P{0, 500}};
    const auto expected = BARotateCropController::MakeResultBitmap(*rotated, false, {}, full, 100);
    ASSERT_TRUE(expected);
    EXPECT_EQ(expected->GetSize(), (SizeI{600, 500}));
    // In the second case -0.5 rounds to -1 and is clamped to 0, 599.5 rounds up to 600, and 600.4
    // rounds down to it, so all four corners land on the picture's own.
    const struct {
        const char* name;
        CropPerspectivePoints corners;
    } cases[] = {
        {"beyond every edge", {P{-20, -20}, P{700, -5}, P{650, 560}, P{-1, 520}}},
        {"halves rounded away onto the edge", {P{-0.5, 0.4}, P{600.4, -0.5}, P{599.5, 500.4}, P{0.4, 499.5}}},
        {"far away", {P{-1e9, -1e9}, P{1e9, -1e9}, P{1e9, 1e9}, P{-1e9, 1e9}}},
    };
    for (const auto& c : cases) {
        const auto result = BARotateCropController::MakeResultBitmap(*rotated, false, {}, c.corners, 100);
        ASSERT_TRUE(result) << c.name;
        EXPECT_EQ(result->GetSize(), expected->GetSize()) << c.name;
        EXPECT_EQ(Words(*result), Words(*expected)) << c.name;
    }
    // A quadrilateral inside gives its own straightened picture of the estimated size.
    const CropPerspectivePoints inner{P{100, 100}, P{300, 100}, P{300, 200}, P{100, 200}};
    const auto part = BARotateCropController::MakeResultBitmap(*rotated, false, {}, inner, 100);
    ASSERT_TRUE(part);
    // The last argument, {300, 250}, is the middle of the 600 x 500 picture.
    const SizeI estimate = Gfx::EstimateDestImageSize({{{100, 100}, {300, 100}, {300, 200}, {100, 200}}}, {300, 250});
    EXPECT_EQ(part->GetSize(), estimate);
    // The first pixel must come from the first corner, row 100 and column 100. Just the colour
    // bits are compared, with alpha masked out.
    EXPECT_EQ(part->GetData()[0] & 0xFFFFFFu, rotated->GetData()[100 * 600 + 100] & 0xFFFFFFu);
}

TEST_F(RotateCropLogic, CornersThatCrossOrMeetGiveTheRotatedPicture)
{
    const auto rotated = Gradient(600, 500);
    using P = Foundation::Point;
    // The scale of 130 passed below must have no effect on the first three cases: they are
    // expected to return the rotated picture pixel for pixel, not a stretched one.
    const struct {
        const char* name;
        CropPerspectivePoints corners;
    } cases[] = {
        {"crossing", {P{0, 0}, P{600, 500}, P{600, 0}, P{0, 500}}},
        {"on one line", {P{0, 0}, P{100, 100}, P{200, 200}, P{300, 300}}},
        {"all zero, as without a tool", {}},
        {"nearly meeting", {P{0, 0}, P{600, 0}, P{301, 1}, P{299, 1}}},
    };
    for (const auto& c : cases) {
        const auto result = BARotateCropController::MakeResultBitmap(*rotated, false, {}, c.corners, 130);
        ASSERT_TRUE(result) << c.name;
        EXPECT_LE(result->GetSize().width, BARotateCropController::kMaximumPerspectiveSide) << c.name;
        EXPECT_LE(result->GetSize().height, BARotateCropController::kMaximumPerspectiveSide) << c.name;
        // The last shape is narrow but still a proper quadrilateral, with a lower edge 2 pixels
        // long. It gives a picture of its own, for which just the limit on the sides is checked.
        if (std::string(c.name) != "nearly meeting") {
            EXPECT_EQ(Words(*result), Words(*rotated)) << c.name;
        }
    }
}

TEST_F(RotateCropLogic, ThePerspectiveScaleStretchesTheResultByItsFactors)
{
    const auto rotated = Gradient(600, 500);
    using P = Foundation::Point;
    const CropPerspectivePoints corners{P{100, 100}, P{300, 100}, P{300, 200}, P{100, 200}};
    const auto crop = Foundation::MakeRect(100, 100, 200, 100);
    const auto unscaledCorners = BARotateCropController::MakeResultBitmap(*rotated, false, {}, corners, 100);
    // The straightened picture has an estimated size of its own, so the scaled sizes are worked
    // out from this base and not from the 200 x 100 between the corners.
    const SizeI base = unscaledCorners->GetSize();
    for (int32_t scale : {100, 50, 75, 150, 200}) {
        SCOPED_TRACE(scale);
        // At 100 the transformer answers no factors at all, and the test uses 1 for both.
        const auto factors = QorPerspectiveScaleTransformer::forwardTransformAsImageScale(float(scale));
        EXPECT_EQ(bool(factors), scale != 100);
        const float fw = factors ? factors->first : 1, fh = factors ? factors->second : 1;
        const auto rect = BARotateCropController::MakeResultBitmap(*rotated, true, crop, {}, scale);
        ASSERT_TRUE(rect);
        EXPECT_EQ(rect->GetSize(), (SizeI{QorSoftware::Maths::RoundHalfAwayFromZeroSingle(200 * fw),
                                          QorSoftware::Maths::RoundHalfAwayFromZeroSingle(100 * fh)}));
        const auto straight = BARotateCropController::MakeResultBitmap(*rotated, false, {}, corners, scale);
        ASSERT_TRUE(straight);
        EXPECT_EQ(straight->GetSize(), (SizeI{QorSoftware::Maths::RoundHalfAwayFromZeroSingle(float(base.width) * fw),
                                              QorSoftware::Maths::RoundHalfAwayFromZeroSingle(float(base.height) * fh)}));
        if (scale == 100) {
            // No resampling: the very pixels of the crop.
            EXPECT_EQ(Words(*rect), Words(*rotated->CropBitmap({100, 100, 300, 200})));
        }
    }
    // On the page the scale change asks for the result after half a second.
    auto page = Loaded();
    page->setNewImage(PictureOf(*rotated));
    page->cropPageToolLogic()->setCropRect(crop);
    page->setPerspectiveScale(200);
    page->perspectiveScaleChanged(nullptr);
    Advance(0.4);
    EXPECT_EQ(SizeOf(page->images().modifiedImage), (SizeI{600, 500}));
    Advance(0.2);
    // At scale 200 the 200 x 100 crop becomes 400 x 100: the width is doubled and the height kept.
    EXPECT_EQ(SizeOf(page->images().modifiedImage), (SizeI{400, 100}));
}

TEST_F(RotateCropLogic, TheAutomaticCropCutsTheBackgroundColourAboveWhiteWithoutAlphaElseTransparency)
{
    // A red block inside a white opaque ring inside a transparent ring.
    auto bitmap = Block(40, 30, kClear, kWhite, {4, 3, 36, 27});
    // The red block must not affect the cases that cut transparency: they stop at the white ring,
    // {4, 3, 36, 27}.
    for (int32_t y = 10; y < 20; ++y)
        for (int32_t x = 15; x < 25; ++x)
            bitmap->GetData()[size_t(y) * 40 + size_t(x)] = kRed;
    auto noTransparency = Block(40, 30, kWhite, kRed, {15, 10, 25, 20});
    // The first three colours have no alpha and give the same crop, so their colour bits do not
    // matter. White on the ringed picture cuts nothing, because the outermost pixels are
    // transparent, and green cuts nothing where no border is green.
    const struct {
        const Bitmap* picture;
        uint32_t colour;
        RectI crop;
    } cases[] = {
        {bitmap.get(), 0, {4, 3, 36, 27}},
        {bitmap.get(), 0xFFFFFF, {4, 3, 36, 27}},
        {bitmap.get(), 0x00FF00FF, {4, 3, 36, 27}},
        // An opaque colour: its borders, however the rest looks.
        {bitmap.get(), kWhite, {0, 0, 40, 30}},
        {noTransparency.get(), kWhite, {15, 10, 25, 20}},
        {noTransparency.get(), kGreen, {0, 0, 40, 30}},
        // Any alpha above none: the cropping matches the colour as opaque.
        {noTransparency.get(), 0x01FFFFFF, {15, 10, 25, 20}},
        {noTransparency.get(), 0, {0, 0, 40, 30}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BARotateCropController::AutomaticCropRect(*c.picture, c.colour), c.crop) << std::hex << c.colour;
}

TEST_F(RotateCropLogic, TheAutomaticButtonUsesTheInputsCachedBackgroundColour)
{
    const struct {
        uint32_t outer;
        uint32_t background; // as found in the input
        RectI crop;
    } cases[] = {
        // White borders go; transparent ones (after the opaque copy still transparent) too.
        {kWhite, kWhite, {100, 150, 400, 350}},
        {kClear, kClear, {100, 150, 400, 350}},
        {kGreen, kGreen, {100, 150, 400, 350}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.outer);
        auto page = Loaded();
        // 600 x 500 already fits the limits for a new picture, so the copy is not scaled and the
        // block's edges can be compared exactly.
        page->setNewImage(PictureOf(*Block(600, 500, c.outer, kRed, {100, 150, 400, 350})));
        // A new picture in automatic mode already took the automatic crop.
        ASSERT_TRUE(page->images().backgroundColor);
        EXPECT_EQ(*page->images().backgroundColor, c.background);
        const auto tool = page->cropPageToolLogic();
        EXPECT_EQ(tool->cropRect(), Foundation::MakeRect(100, 150, 300, 200));
        EXPECT_EQ(SizeOf(page->images().modifiedImage), (SizeI{300, 200}));
        // Select all, then the automatic crop again.
        page->clickSelectAll(nullptr);
        EXPECT_EQ(tool->cropRotateMode(), eCropRotateModeAll);
        EXPECT_EQ(tool->cropRect(), Foundation::MakeRect(0, 0, 600, 500));
        // The clock has not moved since the click, so the button itself must have led to the new
        // result.
        EXPECT_EQ(SizeOf(page->images().modifiedImage), (SizeI{600, 500}));
        page->clickAutomatic(nullptr);
        EXPECT_EQ(tool->cropRotateMode(), eCropRotateModeAutomatic);
        EXPECT_EQ(tool->cropRect(), Foundation::MakeRect(100, 150, 300, 200));
        // The stored rectangle has the same top edge as the tool's, 150: this page keeps y in the
        // tool's direction.
        EXPECT_EQ(page->rectCrop(), (RectI{100, 150, 400, 350}));
    }
}

TEST_F(RotateCropLogic, TheButtonsSetTheRectangleInRectangleModeAndTheCornersInPerspectiveMode)
{
    auto page = Loaded();
    page->setNewImage(PictureOf(*Block(600, 500, kWhite, kRed, {100, 150, 400, 350})));
    const auto tool = page->cropPageToolLogic();
    using P = Foundation::Point;
    // The block's corners in the tool's order, clockwise from the top left.
    const CropPerspectivePoints auto_{P{100, 150}, P{400, 150}, P{400, 350}, P{100, 350}};
    const CropPerspectivePoints all{P{0, 0}, P{600, 0}, P{600, 500}, P{0, 500}};
    // Taking a new picture sets the corners as well as the rectangle, although the page is still
    // in rectangle mode.
    EXPECT_EQ(tool->perspectivePoints(), auto_);
    // Perspective mode: the corners take the whole picture, the rectangle stays.
    page->setRectangularSelection(false);
    page->clickSelectAll(nullptr);
    EXPECT_EQ(tool->perspectivePoints(), all);
    EXPECT_EQ(tool->cropRect(), Foundation::MakeRect(100, 150, 300, 200));
    // The full size shows that the result follows the corners now, as the rectangle is still 300 x
    // 200.
    EXPECT_EQ(SizeOf(page->images().modifiedImage), (SizeI{600, 500}));
    page->clickAutomatic(nullptr);
    EXPECT_EQ(tool->perspectivePoints(), auto_);
    // Rectangle mode: the other way round.
    page->setRectangularSelection(true);
    page->clickSelectAll(nullptr);
    EXPECT_EQ(tool->cropRect(), Foundation::MakeRect(0, 0, 600, 500));
    EXPECT_EQ(tool->perspectivePoints(), auto_);
}

TEST_F(RotateCropLogic, TheDelegateAnswersAndTheLayoutsButtons)
{
    auto page = Loaded();
    // Asked before there is a picture: the answers must not depend on one.
    EXPECT_EQ(page->cropRatioWH(), (std::pair<float, float>{1, 1}));
    EXPECT_FALSE(page->cropToFixedOrientation());
    // 700 x 500 lies within the limits for a new picture, so the size reported is the picture's
    // own.
    page->setNewImage(PictureOf(*Flat(700, 500, kGreen)));
    EXPECT_EQ(page->imageSize().width, 700);
    EXPECT_EQ(page->imageSize().height, 500);
    const auto view = page->GetView();
    for (const char* id : {"selectAll", "automatic"})
        EXPECT_TRUE(view->ViewWithIdentifier(id)) << id;
}

// With no usable input the rotated pair holds a single transparent pixel, so the later steps
// always have a bitmap to work on, while inputImage() still answers null.
TEST_F(RotateCropLogic, PicturesThatCannotBeConvertedGiveTheOneByOnePlaceholder)
{
    const struct {
        const char* name;
        std::shared_ptr<Graphics::Image> picture;
    } cases[] = {
        {"none", nullptr},
        {"0 x 0", std::make_shared<Graphics::Image>(Graphics::SizeF{0, 0})},
        {"no pixels of its own", std::make_shared<Graphics::Image>()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto page = Loaded();
        page->setNewImage(c.picture);
        EXPECT_FALSE(page->inputImage());
        ASSERT_TRUE(page->images().rotatedCm32);
        EXPECT_EQ(page->images().rotatedCm32->GetSize(), (SizeI{1, 1}));
        EXPECT_EQ(page->images().rotatedCm32->GetData()[0], 0u);
        EXPECT_EQ(SizeOf(page->images().rotatedImage), (SizeI{1, 1}));
        EXPECT_EQ(page->imageSize().width, 1);
        // The angle finds no input to rotate; the automatic crop and the result still work.
        page->setAngleX10(900);
        Advance(1);
        EXPECT_EQ(page->images().rotatedCm32->GetSize(), (SizeI{1, 1}));
        page->clickAutomatic(nullptr);
        // Takes the single pixel through the corner mode too, after the automatic crop has run in
        // rectangle mode.
        page->setRectangularSelection(false);
        Advance(1);
        EXPECT_EQ(SizeOf(page->modifiedImage()), (SizeI{1, 1}));
    }
}

// Every kind of request is repeated at intervals shorter than its delay, and resultCount() must
// then rise by one alone.
TEST_F(RotateCropLogic, OnlyTheLatestOfABurstDoesTheWork)
{
    auto page = Loaded();
    page->setNewImage(PictureOf(*Gradient(600, 500)));
    Advance(1);
    const struct {
        const char* name;
        void (*request)(BARotateCropController&);
        double delay;
    } cases[] = {
        {"crop drag", [](BARotateCropController& p) { p.updateCrop(); }, BARotateCropController::kDragDelay},
        {"corner drag", [](BARotateCropController& p) { p.updatePerspective(); }, BARotateCropController::kDragDelay},
        {"scale", [](BARotateCropController& p) { p.perspectiveScaleChanged(nullptr); },
         BARotateCropController::kPerspectiveDelay},
        {"selection kind", [](BARotateCropController& p) { p.setRectangularSelection(!p.isRectangularSelection()); },
         BARotateCropController::kSelectionKindDelay},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const uint32_t before = page->resultCount();
        // Five requests lie 0.8 of a delay apart, so each comes before the previous one is due. By
        // the end four whole delays have passed without a result.
        for (int i = 0; i < 5; ++i) {
            c.request(*page);
            Advance(c.delay * 0.8);
        }
        EXPECT_EQ(page->resultCount(), before);
        // Makes 0.8 + 0.3 = 1.1 delays since the last request, just past its due time.
        Advance(c.delay * 0.3);
        EXPECT_EQ(page->resultCount(), before + 1);
        // A further second shows that the outdated requests do not come through late.
        Advance(1);
        EXPECT_EQ(page->resultCount(), before + 1);
    }
    // A burst of angles rotates once: as many results as a single change gives.
    uint32_t before = page->resultCount();
    page->setAngleX10(100);
    Advance(1);
    // A rotation may compute the result more than once, so the number for a single change is
    // measured and used as the reference for the burst.
    const uint32_t single = page->resultCount() - before;
    EXPECT_GE(single, 1u);
    before = page->resultCount();
    // The pauses of 0.3 seconds are shorter than the rotation's delay, which the angle test places
    // between 0.4 and 0.6 seconds.
    for (uint32_t a : {200u, 300u, 400u, 500u}) {
        page->setAngleX10(a);
        Advance(0.3);
    }
    Advance(1);
    EXPECT_EQ(page->resultCount() - before, single);
}

TEST_F(RotateCropLogic, DelayedWorkFromBeforeAResetOrANewPictureLeavesTheNewestPicture)
{
    // Different widths and colours tell the two pictures apart in every check below.
    const auto first = PictureOf(*Flat(600, 500, kRed));
    const auto second = PictureOf(*Flat(640, 500, kGreen));
    // Rotation, drag and scale requests pending when the page is reset and a picture comes.
    {
        auto page = Loaded();
        page->setNewImage(first);
        page->setAngleX10(900);
        page->updateCrop();
        page->perspectiveScaleChanged(nullptr);
        page->reset();
        EXPECT_FALSE(page->images().rotatedImage);
        // Shorter than the rotation's delay, so that request is still outstanding when the second
        // picture arrives.
        Advance(0.3);
        page->setNewImage(second);
        Advance(2);
        // reset() has put the angle back to 0 and the scale to 100, so late jobs find nothing to
        // turn or stretch.
        EXPECT_EQ(page->angleX10(), 0u);
        EXPECT_EQ(page->perspectiveScale(), 100);
        EXPECT_EQ(SizeOf(page->inputImage()), (SizeI{640, 500}));
        ASSERT_TRUE(page->images().modifiedCm32);
        EXPECT_EQ(page->images().modifiedCm32->GetSize(), (SizeI{640, 500}));
        EXPECT_EQ(page->images().modifiedCm32->GetData()[0], kGreen);
    }
    // Pending work when the page is reset and nothing comes: nothing comes back either.
    {
        auto page = Loaded();
        page->setNewImage(first);
        page->updatePerspective();
        page->setAngleX10(450);
        page->reset();
        Advance(2);
        EXPECT_FALSE(page->inputImage());
        EXPECT_FALSE(page->images().rotatedImage);
        EXPECT_FALSE(page->images().modifiedImage);
    }
    // A rotation asked for before a new picture turns the new one.
    {
        auto page = Loaded();
        page->setNewImage(first);
        page->setAngleX10(900);
        Advance(0.2);
        page->setNewImage(second);
        // Checked before the clock moves: the new picture is turned by the current angle as it is
        // taken, and 640 x 500 becomes 500 x 640. The same size after another second shows that
        // the pending rotation does not turn it again.
        EXPECT_EQ(page->images().rotatedCm32->GetSize(), (SizeI{500, 640}));
        Advance(1);
        EXPECT_EQ(page->images().rotatedCm32->GetSize(), (SizeI{500, 640}));
        EXPECT_EQ(page->images().modifiedCm32->GetSize(), (SizeI{500, 640}));
        EXPECT_EQ(page->images().modifiedCm32->GetData()[0], kGreen);
    }
}

TEST_F(RotateCropLogic, APendingJobOfAPageThatIsGoneDoesNothing)
{
    auto page = Loaded();
    page->setNewImage(PictureOf(*Flat(600, 500, kRed)));
    page->setAngleX10(900);
    page->updateCrop();
    // This is the shared_ptr's own reset: the test gives up its reference to the page, unlike
    // page->reset() above, which clears a living page.
    page.reset();
    Advance(2);
    // Reaching this line is the whole check: the timers ran without touching a page that is gone.
    SUCCEED();
}

TEST_F(RotateCropLogic, APremultipliedCopyStraightensToTheSamePixels)
{
    auto rotated = Gradient(600, 500);
    // Some see-through pixels, where the two forms differ.
    for (uint32_t i = 0; i < 600 * 500; i += 7)
        rotated->GetData()[i] = (rotated->GetData()[i] & 0x00FFFFFFu) | (i % 255) << 24;
    // A clone is converted because the plain bitmap is still needed as the input of both calls.
    auto premultiplied = rotated->Clone();
    premultiplied->ConvertToPremultipliedAlpha();
    using P = Foundation::Point;
    const CropPerspectivePoints corners{P{120, 80}, P{560, 30}, P{590, 470}, P{60, 420}};
    // 100 leaves the straightened picture unscaled, while 130 and 70 also send it through
    // stretching in both directions.
    for (int32_t scale : {100, 130, 70}) {
        SCOPED_TRACE(scale);
        const auto plain = BARotateCropController::MakeResultBitmap(*rotated, false, {}, corners, scale);
        const auto quick =
            BARotateCropController::MakeResultBitmap(*rotated, false, {}, corners, scale, premultiplied.get());
        ASSERT_TRUE(plain && quick);
        // The flag has to agree as well, since equal words stand for different colours in the two
        // forms.
        EXPECT_EQ(plain->premultiplied, quick->premultiplied);
        EXPECT_EQ(Words(*plain), Words(*quick));
    }
    // A copy of another size is not taken for the picture's.
    auto other = Gradient(10, 10);
    // A 10 x 10 copy cannot stand for a picture of 600 x 500; it must be ignored, leaving the same
    // pixels as a call without a copy.
    other->ConvertToPremultipliedAlpha();
    const auto plain = BARotateCropController::MakeResultBitmap(*rotated, false, {}, corners, 100);
    const auto wrong = BARotateCropController::MakeResultBitmap(*rotated, false, {}, corners, 100, other.get());
    EXPECT_EQ(Words(*plain), Words(*wrong));
}

// The left half is red and the right half green, so the first pixel tells whether the picture has
// been turned. The size cannot: a turn by 180 degrees keeps 600 x 500.
TEST_F(RotateCropLogic, PerspectiveResultsFollowEachNewRotation)
{
    auto page = Loaded();
    auto source = Block(600, 500, kGreen, kRed, {0, 0, 300, 500});
    page->setNewImage(PictureOf(*source));
    page->setRectangularSelection(false);
    page->clickSelectAll(nullptr);
    ASSERT_TRUE(page->images().modifiedCm32);
    EXPECT_EQ(page->images().modifiedCm32->GetSize(), (SizeI{600, 500}));
    EXPECT_EQ(page->images().modifiedCm32->GetData()[0], kRed);
    page->setAngleX10(1800);
    Advance(1);
    // The turned picture's corners: green now comes first.
    page->clickSelectAll(nullptr);
    // A result made from pixels kept from before the rotation would still have the right size, but
    // would start with red.
    EXPECT_EQ(page->images().modifiedCm32->GetSize(), (SizeI{600, 500}));
    EXPECT_EQ(page->images().modifiedCm32->GetData()[0], kGreen);
}

/*
 * Checks the passage of pixels between 32-bit colour maps and platform images in both directions.
 * Going out, words in ABGR or ARGB order become premultiplied bitmap samples; coming back, the
 * premultiplied flag already set on the destination selects the form of the result. Bitmaps in
 * simple layouts are copied, while other layouts and vector pages are drawn, and one test compares
 * copying with drawing. Cropping of transparent borders and reading a colour through a bitmap are
 * covered at the end.
 */
#include "Graphics/PlatformImageBridge.h"

#include "Platform/Graphics/PdfImageRep.h"
#include "Platform/Graphics/tests/PdfFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>

using namespace QorSoftware::Graphics;
namespace QP = QorPlatform::Graphics;

namespace {

const NSBitmapImageRep& FirstBitmap(const NSImage& image)
{
    // The image needs at least one representation, since front() on an empty list is undefined.
    // The reference cast throws std::bad_cast if the first one is not a bitmap, which fails the
    // test instead of reading wrong memory.
    return dynamic_cast<const NSBitmapImageRep&>(*image.Representations().front());
}

} // namespace

TEST(PlatformImageBridge, PixelsLandPremultipliedAndFlippedOnRequest)
{
    // Read as ABGR, the first word has alpha 0x80, blue 0x40, green 0x20 and red 0x10. Multiplied
    // by 128 / 255 the colours become 0x20, 0x10 and 0x08, and the samples come back in the order
    // red, green, blue, alpha.
    const uint32_t abgr[2] = {0x80402010u, 0xFF000000u};
    NSImage image;
    ASSERT_TRUE(NSImageFromABGR(image, 1, 2, abgr, false, eNSImageColorspace_CalibratedRGB, eNSImageFlipped));
    const NSBitmapImageRep& rep = FirstBitmap(image);
    uint8_t s[4];
    rep.GetSamples8(0, 1, s); // flipped: the first source row is the last bitmap row
    EXPECT_EQ(std::vector<uint8_t>(s, s + 4), (std::vector<uint8_t>{0x08, 0x10, 0x20, 0x80}));
    EXPECT_DOUBLE_EQ(image.Size().height, 2);

    // The same colour in ARGB order, with red and blue in exchanged places, so the expected
    // samples are the same as above.
    const uint32_t argb = 0x80102040u;
    NSImage fromArgb;
    ASSERT_TRUE(NSImageFromARGB(fromArgb, 1, 1, &argb, false, eNSImageColorspace_sRGB, eNSImageNotFlipped));
    FirstBitmap(fromArgb).GetSamples8(0, 0, s);
    EXPECT_EQ(std::vector<uint8_t>(s, s + 4), (std::vector<uint8_t>{0x08, 0x10, 0x20, 0x80}));
    EXPECT_EQ(FirstBitmap(fromArgb).GetColorSpaceName(), QP::ColorSpaceName::SRGB);

    NSImage none;
    // A picture without pixels is refused, and the image must not be left with an empty
    // representation.
    EXPECT_FALSE(NSImageFromABGR(none, 0, 0, abgr, false, eNSImageColorspace_CalibratedRGB, eNSImageNotFlipped));
    EXPECT_TRUE(none.Representations().empty());
}

TEST(PlatformImageBridge, CopyPixelsConvertsBetweenAlphaForms)
{
    auto rep = NSBitmapImageRep::Create(1, 1, 8, 4, true, false, QP::ColorSpaceName::DeviceRGB, 0, 4, 32);
    uint8_t* p = rep->BitmapData();
    p[0] = 64, p[1] = 0, p[2] = 0, p[3] = 128; // premultiplied source
    CColourMap32bit straight;
    ASSERT_TRUE(NSBitmapImageRepToCM32(*rep, straight));
    EXPECT_EQ(straight.GetData()[0] & 0xFF, 128u); // (64 x 255 + 64) / 128
    EXPECT_FALSE(straight.premultiplied);

    CColourMap32bit pm;
    // Set before the call, because the flag tells the copy which form to produce. Source and
    // destination are now both premultiplied, so red stays 64 (0x40).
    pm.premultiplied = true;
    CopyPixelsToCm32(*rep, pm);
    EXPECT_EQ(pm.GetData()[0], 0x80000040u);

    // Three samples and no alpha: the second pixel's bytes 4, 5, 6 land as red, green and blue
    // from the low byte up, with alpha filled in as 0xFF.
    auto rgb = NSBitmapImageRep::Create(2, 1, 8, 3, false, false, QP::ColorSpaceName::CalibratedRGB, 0, 6, 24);
    std::memcpy(rgb->BitmapData(), "\x01\x02\x03\x04\x05\x06", 6);
    CColourMap32bit out;
    ASSERT_TRUE(NSBitmapImageRepToCM32(*rgb, out));
    EXPECT_EQ(out.GetData()[1], 0xFF060504u);
}

TEST(PlatformImageBridge, OtherLayoutsAreDrawnInsteadOfCopied)
{
    // 16 bits per sample: not copied directly.
    auto rep = NSBitmapImageRep::Create(2, 2, 16, 4, true, false, QP::ColorSpaceName::DeviceRGB,
                                        QP::BitmapFormatAlphaNonpremultiplied, 0, 0);
    ASSERT_TRUE(rep);
    auto* s = reinterpret_cast<uint16_t*>(rep->BitmapData());
    // Two rows of BytesPerRow bytes, divided by two bytes per sample. Going by BytesPerRow fills
    // any row padding as well, whatever row length Create chose. With all samples at their maximum
    // the picture is opaque white, so the expected word does not depend on rounding from 16 to 8
    // bits.
    for (int i = 0; i < 2 * rep->BytesPerRow() / 2; ++i)
        s[i] = 0xFFFF;
    CColourMap32bit out;
    ASSERT_TRUE(NSBitmapImageRepToCM32(*rep, out));
    EXPECT_EQ(out.GetSize(), (SizeI{2, 2}));
    EXPECT_EQ(out.GetData()[0], 0xFFFFFFFFu);
}

TEST(PlatformImageBridge, BitmapsAtTheirOwnSizeAreCopiedAsDrawingGivesThem)
{
    // Pictures that need no scaling are copied; drawing them stays the check. Random
    // samples with every alpha, for straight and premultiplied results, and one picture
    // of several representations.
    struct Case {
        int32_t samples;
        uint32_t format;
        int32_t bitsPerPixel;
        bool premultipliedResult;
    };
    // Three samples are tried packed in 24 bits and padded to 32; four samples are tried straight
    // and premultiplied, each with both result forms.
    const Case cases[] = {{3, 0, 24, false}, {3, 0, 32, false}, {4, QP::BitmapFormatAlphaNonpremultiplied, 32, false},
                          {4, QP::BitmapFormatAlphaNonpremultiplied, 32, true}, {4, 0, 32, false}, {4, 0, 32, true}};
    std::mt19937 rng(5);
    for (const auto& c : cases) {
        const int32_t w = 83, h = 17;
        auto rep = NSBitmapImageRep::Create(w, h, 8, c.samples, c.samples == 4, false, QP::ColorSpaceName::DeviceRGB,
                                            c.format, 0, c.bitsPerPixel);
        ASSERT_TRUE(rep);
        // About a quarter of the bytes are forced to 255 so that opaque pixels are common among
        // the random alphas. In the premultiplied cases a colour may exceed its alpha, and copying
        // must match drawing even there.
        for (int32_t i = 0; i < rep->BytesPerRow() * h; ++i)
            rep->BitmapData()[i] = uint8_t(rng() % 4 == 0 ? 255 : rng());
        NSImage image(QP::SizeF{double(w) / 2, double(h) / 2}); // points other than pixels
        image.AddRepresentation(rep);
        if (c.premultipliedResult) // a smaller one beside it: the largest is the one used
            image.AddRepresentation(NSBitmapImageRep::Create(8, 2, 8, 3, false, false, QP::ColorSpaceName::DeviceRGB, 0, 0, 24));
        // The second pair of limits equals the picture's own sides, 17 and 83. It still needs no
        // scaling, so the direct copy has to hold right at the limits.
        for (const auto& [low, high] : {std::pair{0, 1 << 20}, std::pair{17, 83}}) {
            CColourMap32bit copied, drawn;
            // Both destinations need the same flag before the calls, or the two results would be
            // in different forms.
            copied.premultiplied = drawn.premultiplied = c.premultipliedResult;
            ASSERT_TRUE(NSImageToCM32LimitSize(image, copied, low, high));
            ASSERT_TRUE(NSImageToCM32LimitSizePlain(image, drawn, low, high));
            ASSERT_EQ(copied.GetSize(), (SizeI{w, h}));
            ASSERT_EQ(drawn.GetSize(), copied.GetSize());
            EXPECT_TRUE(std::equal(copied.GetData(), copied.GetData() + w * h, drawn.GetData()))
                << c.samples << ' ' << c.format << ' ' << c.premultipliedResult;
        }
    }
}

TEST(PlatformImageBridge, VectorPagesRenderAt600PixelsPerInchWithinLimits)
{
    const auto pdf = QorPlatform::Graphics::Testing::MakePdf(100, 50, 0, 0, 1);
    auto page = QP::PdfImageRep::WithData(pdf.data(), pdf.size());
    ASSERT_TRUE(page);
    NSImage image(page->Size());
    image.AddRepresentation(page);
    CColourMap32bit pic;
    ASSERT_TRUE(NSImageToCM32LimitSize(image, pic, 0, 1048576));
    // The page is 100 x 50 points at 72 points per inch: 100 * 600 / 72 = 833.3 and 50 * 600 / 72
    // = 416.7, both cut down to whole pixels.
    EXPECT_EQ(pic.GetSize(), (SizeI{833, 416}));
    EXPECT_EQ(pic.GetData()[200 * 833 + 400], 0xFFFF0000u); // opaque blue
    // 833 is over the upper limit of 200, so the longer side becomes 200 and the other follows the
    // page's 2 : 1 shape.
    ASSERT_TRUE(NSImageToCM32LimitSize(image, pic, 50, 200));
    EXPECT_EQ(pic.GetSize(), (SizeI{200, 100}));

    NSImage empty;
    // Starts with a size of its own so that the check below can tell an untouched destination from
    // a cleared one.
    CColourMap32bit unchanged(3, 3);
    EXPECT_FALSE(NSImageToCM32LimitSize(empty, unchanged, 0, 1048576));
    EXPECT_EQ(unchanged.GetSize(), (SizeI{3, 3}));
}

TEST(PlatformImageBridge, AutoCropRemovesTransparentBorders)
{
    // The test relies on a new picture being fully transparent. The opaque block covers columns 10
    // to 29 and rows 10 to 19, so 20 x 10 remains after cropping.
    CColourMap32bit pic(40, 30);
    for (int y = 10; y < 20; ++y)
        for (int x = 10; x < 30; ++x)
            pic.GetData()[y * 40 + x] = 0xFF00FF00u;
    auto image = std::make_shared<NSImage>();
    ASSERT_TRUE(NSImageFromCM32(*image, pic, eNSImageColorspace_CalibratedRGB, eNSImageNotFlipped));
    auto cropped = AutoCropTransparencyInNSImage(image);
    EXPECT_DOUBLE_EQ(cropped->Size().width, 20);
    EXPECT_DOUBLE_EQ(cropped->Size().height, 10);

    auto clear = std::make_shared<NSImage>();
    CColourMap32bit transparent(8, 6);
    ASSERT_TRUE(NSImageFromCM32(*clear, transparent, eNSImageColorspace_CalibratedRGB, eNSImageNotFlipped));
    // With no visible pixel there is nothing to crop to, so the image keeps its size. A null image
    // gives null back.
    EXPECT_DOUBLE_EQ(AutoCropTransparencyInNSImage(clear)->Size().width, 8);
    EXPECT_EQ(AutoCropTransparencyInNSImage(nullptr), nullptr);
}

TEST(PlatformImageBridge, ColourIsReadBackThroughABitmap)
{
    // Differs from both expected colours, so a conversion that fell back to it would be noticed.
    // In the second colour 0.5 * 255 = 127.5 comes back as 128.
    const RGBA fallback{1, 2, 3, 4};
    EXPECT_EQ(NSColorToRGBAViaBitmap(NSColor{1, 0, 0, 1}, fallback), (RGBA{255, 0, 0, 255}));
    EXPECT_EQ(NSColorToRGBAViaBitmap(NSColor{0, 0.5, 1, 1}, fallback), (RGBA{0, 128, 255, 255}));
}

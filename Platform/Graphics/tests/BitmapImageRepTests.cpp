/*
 * Exercises BitmapImageRep from creation and pixel layouts through conversion and drawing to
 * reading and writing PNG, TIFF and JPEG. Fast or direct ways are checked against a plainer one
 * given the same pixels, and random pixels come from fixed seeds, so a failure repeats. Some files
 * are made with the image libraries themselves, so that decoding is also tested on input this
 * class did not write. Drawing through GraphicsContext and a PDF page are checked by sampling the
 * bitmap they end up in.
 */
#include "Platform/Graphics/BitmapImageRep.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/Graphics/Image.h"
#include "Platform/Graphics/PdfImageRep.h"
#include "Platform/Graphics/tests/LibraryEncoders.h"
#include "Platform/Graphics/tests/PdfFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <random>
#include <tuple>
#include <utility>
#include <lcms2.h>
#include <png.h>

#include <cstdio>
#include <jpeglib.h>

#include <cstring>

using namespace QorPlatform::Graphics;

namespace {

// Straight RGBA in rows without padding. The four samples follow different formulas, so swapped
// channels or axes show: pixel (2, 3) holds 14, 33, 5 and 253.
std::shared_ptr<BitmapImageRep> Gradient(int w, int h)
{
    auto rep = BitmapImageRep::Create(w, h, 8, 4, true, false, ColorSpaceName::DeviceRGB,
                                      BitmapFormatAlphaNonpremultiplied, w * 4, 32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = rep->BitmapData() + y * w * 4 + x * 4;
            p[0] = uint8_t(x * 7), p[1] = uint8_t(y * 11), p[2] = uint8_t(x + y), p[3] = uint8_t(255 - x);
        }
    return rep;
}

// The representation drawn scaled, filtered and at part opacity over a grey target.
std::vector<uint32_t> DrawnOverGrey(const BitmapImageRep& rep, int32_t width, int32_t height, RectF rect, double opacity)
{
    // An opaque ground, so that an error in the source's alpha shows up as a different colour.
    std::vector<uint32_t> target(size_t(width) * size_t(height), 0xFF808080u);
    auto c = GraphicsContext::WithPixels(target.data(), width, height, 1.0);
    c->DrawRep(rep, rect, CompositingOperation::SourceOver, opacity);
    // The pixels are handed back right after this, so pending drawing has to be in them by now.
    c->Flush();
    return target;
}

} // namespace

TEST(BitmapImageRep, PngAndTiffRoundTripStraightPixelsAndResolution)
{
    auto rep = Gradient(13, 7);
    // A size in points is how a representation carries its density: 13 pixels at 300 dpi are 3.12
    // points wide.
    rep->SetSize({13 * 72.0 / 300.0, 7 * 72.0 / 300.0});
    for (auto type : {BitmapFileType::Png, BitmapFileType::Tiff}) {
        const std::vector<uint8_t> bytes = rep->RepresentationUsingType(type, {});
        ASSERT_FALSE(bytes.empty());
        auto back = BitmapImageRep::ImageRepWithData(bytes.data(), bytes.size());
        ASSERT_TRUE(back);
        EXPECT_EQ(back->PixelsWide(), 13);
        EXPECT_EQ(back->PixelsHigh(), 7);
        // Not exact, because PNG stores whole pixels per metre: 300 dpi becomes 11811, which reads
        // back as 299.9994.
        EXPECT_NEAR(back->Size().width, 13 * 72.0 / 300.0, 1e-3);
        for (int y = 0; y < 7; ++y)
            for (int x = 0; x < 13; ++x) {
                uint8_t a[4], b[4];
                rep->GetSamples8(x, y, a);
                back->GetSamples8(x, y, b);
                // Both formats are lossless, and straight alpha must not be multiplied in on the
                // way, so the bytes match exactly.
                EXPECT_EQ(std::memcmp(a, b, 4), 0) << x << "," << y;
            }
    }
}

TEST(BitmapImageRep, JpegKeepsSizeAndDensity)
{
    // Three samples in 32-bit pixels: the fourth byte is padding, so 16 pixels take 64 bytes a
    // row.
    auto rep = BitmapImageRep::Create(16, 8, 8, 3, false, false, ColorSpaceName::DeviceRGB, 0, 64, 32);
    std::memset(rep->BitmapData(), 200, 16 * 8 * 4);
    rep->SetSize({16 * 72.0 / 150.0, 8 * 72.0 / 150.0});
    BitmapEncodeProperties props;
    props.compressionFactor = 0.9f;
    const auto bytes = rep->RepresentationUsingType(BitmapFileType::Jpeg, props);
    ASSERT_GT(bytes.size(), 100u);
    auto back = BitmapImageRep::ImageRepWithData(bytes.data(), bytes.size());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->SamplesPerPixel(), 3);
    EXPECT_NEAR(back->Size().width, 16 * 72.0 / 150.0, 1e-3);
    uint8_t s[4];
    back->GetSamples8(5, 5, s);
    // JPEG is lossy, so even a uniform picture is compared with some slack.
    EXPECT_NEAR(s[0], 200, 2);
}

TEST(BitmapImageRep, JpegsAreDecodedReducedWhileTheLongerSideKeepsTheFitSide)
{
    // 100 x 60 pixels at 150 dpi: reduced by the largest of 2, 4 or 8 that keeps the
    // longer side (rounded up) at the fit side; the size in points stays the file's.
    auto rep = BitmapImageRep::Create(100, 60, 8, 3, false, false, ColorSpaceName::DeviceRGB, 0, 0, 24);
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 100; ++x) {
            uint8_t* p = rep->BitmapData() + y * rep->BytesPerRow() + x * 3;
            // Red and green are straight ramps, so the mean of a block equals the ramp at its
            // centre. They peak at 198 and 236 and do not wrap in 8 bits.
            p[0] = uint8_t(x * 2), p[1] = uint8_t(y * 4), p[2] = 90;
        }
    rep->SetSize({100 * 72.0 / 150.0, 60 * 72.0 / 150.0});
    BitmapEncodeProperties props;
    props.compressionFactor = 0.9f;
    const auto bytes = rep->RepresentationUsingType(BitmapFileType::Jpeg, props);
    // The longer side can become 50, 25 or 13 (12.5 rounded up). A fit side of 51 is more than 50,
    // so the picture stays whole; 26 allows 50 but not 25; 13 and below allow the largest
    // reduction. 0 asks for no reduction.
    const struct {
        uint32_t fitSide;
        int32_t width, height;
    } cases[] = {{0, 100, 60}, {101, 100, 60}, {100, 100, 60}, {51, 100, 60}, {50, 50, 30},
                 {26, 50, 30}, {25, 25, 15}, {13, 13, 8},  {1, 13, 8}};
    for (const auto& c : cases) {
        auto back = BitmapImageRep::ImageRepWithData(bytes.data(), bytes.size(), c.fitSide);
        ASSERT_TRUE(back) << c.fitSide;
        EXPECT_EQ(back->PixelsWide(), c.width) << c.fitSide;
        EXPECT_EQ(back->PixelsHigh(), c.height) << c.fitSide;
        // Fewer pixels must not shrink the picture on the page: it stays 48 by 28.8 points.
        EXPECT_NEAR(back->Size().width, 100 * 72.0 / 150.0, 1e-3) << c.fitSide;
        EXPECT_NEAR(back->Size().height, 60 * 72.0 / 150.0, 1e-3) << c.fitSide;
        // A reduced pixel has the mean of the pixels it stands for.
        const double d = c.width == 100 ? 1 : c.width == 50 ? 2 : c.width == 25 ? 4 : 8;
        // A pixel near the middle, away from the edges where a reduced pixel may stand for an
        // incomplete block.
        const int32_t px = c.width / 2, py = c.height / 2;
        uint8_t s[4];
        back->GetSamples8(px, py, s);
        // Reduced pixel px stands for source columns px * d to px * d + d - 1, whose mean is (px +
        // 0.5) * d - 0.5. For px = 12 and d = 4 these are columns 48 to 51, mean 49.5, so red
        // should be near 99.
        EXPECT_NEAR(s[0], 2 * ((px + 0.5) * d - 0.5), 8) << c.fitSide;
        EXPECT_NEAR(s[1], 4 * ((py + 0.5) * d - 0.5), 8) << c.fitSide;
    }
    // Other kinds are never reduced.
    const auto png = rep->RepresentationUsingType(BitmapFileType::Png, {});
    // A fit side of 10 would have reduced a JPEG of this size.
    auto fullPng = BitmapImageRep::ImageRepWithData(png.data(), png.size(), 10);
    ASSERT_TRUE(fullPng);
    EXPECT_EQ(fullPng->PixelsWide(), 100);
}

TEST(BitmapImageRep, CorruptTruncatedAndOversizedFilesAreRefused)
{
    auto rep = Gradient(40, 30);
    for (auto type : {BitmapFileType::Png, BitmapFileType::Tiff, BitmapFileType::Jpeg}) {
        std::vector<uint8_t> bytes = rep->RepresentationUsingType(type, {});
        ASSERT_FALSE(bytes.empty());
        // Cuts right at the start, halfway, and 3 bytes before the end. The last one is the
        // hardest to notice: in a PNG it damages just the closing chunk, in a JPEG it takes the
        // end marker and one byte more.
        for (size_t cut : {size_t(8), bytes.size() / 2, bytes.size() - 3})
            EXPECT_FALSE(BitmapImageRep::ImageRepWithData(bytes.data(), cut)) << int(type) << " cut " << cut;
        // Flips bits in each seventh byte from offset 20 on. Whether such a file still decodes is
        // left open, so the result is not looked at.
        std::vector<uint8_t> noisy = bytes;
        for (size_t i = 20; i < noisy.size(); i += 7)
            noisy[i] ^= 0x5A;
        (void)BitmapImageRep::ImageRepWithData(noisy.data(), noisy.size()); // must not crash
    }
    // A PNG header promising 40000 x 40000 pixels, with almost no data behind it.
    std::vector<uint8_t> png = rep->RepresentationUsingType(BitmapFileType::Png, {});
    // Big-endian 0x9C40 is 40000, given for width and height. They start at offset 16 of a PNG,
    // after the 8-byte signature and the length and type of the header chunk.
    const uint8_t huge[8] = {0x00, 0x00, 0x9C, 0x40, 0x00, 0x00, 0x9C, 0x40};
    std::memcpy(png.data() + 16, huge, 8);
    EXPECT_FALSE(BitmapImageRep::ImageRepWithData(png.data(), png.size()));
    // The pixel limit applies to every format.
    BitmapImageRep::SetMaxPixelsForTesting(100);
    std::vector<uint8_t> tiff = rep->RepresentationUsingType(BitmapFileType::Tiff, {});
    // One less than the picture has, to test the exact boundary.
    BitmapImageRep::SetMaxPixelsForTesting(40 * 30 - 1);
    EXPECT_FALSE(BitmapImageRep::ImageRepWithData(tiff.data(), tiff.size()));
    // The limit is shared by the whole process, so it is raised again before later tests decode
    // larger pictures.
    BitmapImageRep::SetMaxPixelsForTesting(100u * 1000u * 1000u);
    EXPECT_TRUE(BitmapImageRep::ImageRepWithData(tiff.data(), tiff.size()));
    EXPECT_FALSE(BitmapImageRep::ImageRepWithData(nullptr, 0));
}

TEST(BitmapImageRep, PremultipliedRgbaWordsEqualTheSampleBySampleForm)
{
    // 8-bit premultiplied RGBA is converted a row at a time; the same pixels in 16-bit
    // samples take the sample-by-sample form. Colour above alpha is clamped by both.
    std::mt19937 rng(3);
    // A single pixel, an odd width without padding, and rows with 12 spare bytes.
    for (const auto& [w, h, pad] : {std::tuple{1, 1, 0}, std::tuple{37, 5, 0}, std::tuple{16, 9, 12}}) {
        // Format 0 with alpha means premultiplied samples with alpha last, in both
        // representations.
        auto eight = BitmapImageRep::Create(w, h, 8, 4, true, false, ColorSpaceName::DeviceRGB, 0, w * 4 + pad, 32);
        auto sixteen = BitmapImageRep::Create(w, h, 16, 4, true, false, ColorSpaceName::DeviceRGB, 0, w * 8, 64);
        ASSERT_TRUE(eight && sixteen);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                for (int c = 0; c < 4; ++c) {
                    // Colour and alpha are drawn independently, so colour above alpha occurs
                    // often.
                    const uint8_t v = uint8_t(rng());
                    eight->BitmapData()[y * (w * 4 + pad) + x * 4 + c] = v;
                    // Multiplying by 257 repeats the byte, 0x12 becoming 0x1212, and takes 255 to
                    // 65535. Both representations therefore hold the same fractions of full scale.
                    const uint16_t wide = uint16_t(v * 257);
                    std::memcpy(sixteen->BitmapData() + y * w * 8 + x * 8 + c * 2, &wide, 2);
                }
        EXPECT_EQ(eight->ToPremultipliedARGB32(), sixteen->ToPremultipliedARGB32()) << w << 'x' << h;
    }
}

TEST(BitmapImageRep, RowLayoutsGiveTheWordsOfThePlainForm)
{
    // The 8-bit RGB and RGBA layouts read a row at a time, against the sample-at-a-time
    // form: every alpha value, padded rows, both ways of writing words.
    struct Layout {
        int32_t samples;
        bool alpha;
        uint32_t format;
        int32_t bitsPerPixel;
        int32_t pad;
    };
    // Three samples in 24 and 32 bits, then RGBA straight, premultiplied and as words of the
    // drawing target. The 5 spare bytes give rows of 61 * 3 + 5 = 188 bytes, and an odd width
    // leaves a remainder for code that takes several pixels at once.
    const Layout layouts[] = {{3, false, 0, 24, 0},  {3, false, 0, 24, 5},
                              {3, false, 0, 32, 0},  {4, true, BitmapFormatAlphaNonpremultiplied, 32, 0},
                              {4, true, BitmapFormatAlphaNonpremultiplied, 32, 8}, {4, true, 0, 32, 4},
                              {4, true, kBitmapFormatDrawingTarget, 32, 0}, {4, true, kBitmapFormatDrawingTarget, 32, 8}};
    std::mt19937 rng(11);
    for (const auto& l : layouts) {
        const int w = 61, h = 9;
        const int32_t row = w * (l.bitsPerPixel / 8) + l.pad;
        auto rep = BitmapImageRep::Create(w, h, 8, l.samples, l.alpha, false, ColorSpaceName::CalibratedRGB, l.format,
                                          row, l.bitsPerPixel);
        ASSERT_TRUE(rep) << l.samples << ' ' << l.bitsPerPixel;
        // Padding is filled with random bytes as well, so taking it for pixels would show.
        for (int32_t i = 0; i < row * h; ++i)
            rep->BitmapData()[i] = uint8_t(rng());
        if (l.alpha) // alpha 0 and 255 in every row besides random ones
            for (int y = 0; y < h; ++y) {
                // Bytes 3 and 7 are the alphas of the first two pixels, in the RGBA layouts and in
                // the drawing target's alike.
                rep->BitmapData()[y * row + 3] = 0;
                rep->BitmapData()[y * row + 7] = 255;
            }
        const auto plain = rep->ToPremultipliedARGB32Plain();
        EXPECT_EQ(rep->ToPremultipliedARGB32(), plain) << l.samples << ' ' << l.format << ' ' << l.pad;
        // Filled with a marker beforehand, so a word that the writing form leaves out is noticed.
        std::vector<uint32_t> into(size_t(w) * h, 0xDEADBEEFu);
        rep->ToPremultipliedARGB32(into.data());
        EXPECT_EQ(into, plain) << l.samples << ' ' << l.format << ' ' << l.pad;
    }
}

TEST(BitmapImageRep, CreateRefusesInconsistentLayouts)
{
    // In turn: no width, alpha with just three samples, rows of 8 bytes where four RGBA pixels
    // need 16, and a picture of 2 to the power of 40 pixels.
    EXPECT_FALSE(BitmapImageRep::Create(0, 5, 8, 4, true, false, ColorSpaceName::DeviceRGB, 0, 0, 0));
    EXPECT_FALSE(BitmapImageRep::Create(4, 4, 8, 3, true, false, ColorSpaceName::DeviceRGB, 0, 0, 0));
    EXPECT_FALSE(BitmapImageRep::Create(4, 4, 8, 4, true, false, ColorSpaceName::DeviceRGB, 0, 8, 0));
    EXPECT_FALSE(BitmapImageRep::Create(1 << 20, 1 << 20, 8, 4, true, false, ColorSpaceName::DeviceRGB, 0, 0, 0));
    // Word-order samples only in the drawing target's layout, with rows whole words apart.
    struct WordLayout {
        int32_t bitsPerSample, samples;
        bool alpha;
        ColorSpaceName space;
        uint32_t format;
        int32_t bytesPerRow;
    };
    // In turn: the byte order flag without the rest of the layout, straight alpha, 16-bit samples,
    // no alpha, grey, and rows of 18 bytes, which is not a whole number of words.
    const WordLayout refused[] = {
        {8, 4, true, ColorSpaceName::DeviceRGB, BitmapFormatThirtyTwoBitLittleEndian, 0},
        {8, 4, true, ColorSpaceName::DeviceRGB, kBitmapFormatDrawingTarget | BitmapFormatAlphaNonpremultiplied, 0},
        {16, 4, true, ColorSpaceName::DeviceRGB, kBitmapFormatDrawingTarget, 0},
        {8, 3, false, ColorSpaceName::DeviceRGB, kBitmapFormatDrawingTarget, 0},
        {8, 2, true, ColorSpaceName::DeviceWhite, kBitmapFormatDrawingTarget, 0},
        {8, 4, true, ColorSpaceName::DeviceRGB, kBitmapFormatDrawingTarget, 4 * 4 + 2},
    };
    for (const WordLayout& l : refused)
        EXPECT_FALSE(BitmapImageRep::Create(4, 4, l.bitsPerSample, l.samples, l.alpha, false, l.space, l.format,
                                            l.bytesPerRow, 0))
            << l.format << ' ' << l.bitsPerSample << ' ' << l.samples << ' ' << l.bytesPerRow;
    // Padding itself is allowed: 20 bytes are four pixels and one spare word.
    EXPECT_TRUE(BitmapImageRep::Create(4, 4, 8, 4, true, false, ColorSpaceName::SRGB, kBitmapFormatDrawingTarget, 20, 32));
    auto rep = BitmapImageRep::Create(3, 2, 8, 4, true, false, ColorSpaceName::CalibratedRGB, 0, 0, 0);
    ASSERT_TRUE(rep);
    // Zero lets Create choose the row length. Three pixels need 12 bytes, so rounding to multiples
    // of 16 has to add padding.
    EXPECT_EQ(rep->BytesPerRow() % 16, 0);
    EXPECT_EQ(rep->RetaggedWithColorSpace(ColorSpaceName::SRGB)->GetColorSpaceName(), ColorSpaceName::SRGB);
}

TEST(GraphicsContext, DrawsWithBottomLeftOriginAndWritesBack)
{
    auto rep = BitmapImageRep::Create(4, 4, 8, 4, true, false, ColorSpaceName::CalibratedRGB, 0, 0, 0);
    auto ctx = GraphicsContext::WithBitmapImageRep(rep);
    ASSERT_TRUE(ctx);
    ctx->FillRect({0, 0, 1, 1}, Color{0, 0, 1, 1}, CompositingOperation::SourceOver);
    // The bitmap holds RGBA bytes rather than the target's words, so it is read after the flush
    // has brought the drawing over.
    ctx->Flush();
    uint8_t s[4];
    rep->GetSamples8(0, 3, s); // bottom-left pixel is the last row
    EXPECT_EQ(s[2], 255);
    EXPECT_EQ(s[3], 255);
    // The top left pixel must stay empty; a flipped axis would have painted this one.
    rep->GetSamples8(0, 0, s);
    EXPECT_EQ(s[3], 0);
}

TEST(PdfImageRep, FirstPageHasItsSizeInPointsAndRenders)
{
    // A page of 100 by 50 points filled with red, drawn below into 20 x 10 pixels.
    const std::vector<uint8_t> pdf = QorPlatform::Graphics::Testing::MakePdf(100, 50, 1, 0, 0);
    auto image = Image::WithData(pdf.data(), pdf.size());
    ASSERT_TRUE(image);
    ASSERT_EQ(image->Representations().size(), 1u);
    EXPECT_EQ(image->Representations()[0]->GetKind(), ImageRep::Kind::Pdf);
    EXPECT_DOUBLE_EQ(image->Size().width, 100);
    auto rep = BitmapImageRep::Create(20, 10, 8, 4, true, false, ColorSpaceName::CalibratedRGB, 0, 0, 0);
    {
        // No flush here: leaving the block destroys the context, and the samples are read after
        // that.
        auto ctx = GraphicsContext::WithBitmapImageRep(rep);
        ctx->DrawImage(*image, {0, 0, 20, 10}, CompositingOperation::SourceOver, 1.0);
    }
    uint8_t s[4];
    rep->GetSamples8(10, 5, s);
    EXPECT_EQ(s[0], 255);
    EXPECT_EQ(s[3], 255);
    // The first third of the file lacks its end, where a PDF keeps the table of its objects.
    const std::vector<uint8_t> notPdf(pdf.begin(), pdf.begin() + pdf.size() / 3);
    EXPECT_FALSE(PdfImageRep::WithData(notPdf.data(), notPdf.size()));
}

namespace {

// An Adobe-style CMYK JPEG (inverted inks), written with libjpeg itself.
std::vector<uint8_t> CmykJpeg(uint8_t c, uint8_t m, uint8_t y, uint8_t k)
{
    // Each ink is stored as 255 minus its amount, so full cyan is written as 0 and absent inks as
    // 255.
    return QorTest::LibraryJpeg(8, 8, {JCS_CMYK, {}, false, false, 100}, [=](uint32_t, uint8_t* row) {
        for (int x = 0; x < 8; ++x) {
            row[x * 4] = uint8_t(255 - c), row[x * 4 + 1] = uint8_t(255 - m);
            row[x * 4 + 2] = uint8_t(255 - y), row[x * 4 + 3] = uint8_t(255 - k);
        }
    });
}


// A uniform grey RGB JPEG, arithmetic-coded or progressive, written with libjpeg itself.
std::vector<uint8_t> GreyJpeg(JDIMENSION w, JDIMENSION h, bool arithmetic, bool progressive)
{
    // One flat colour compresses to almost nothing, which is what the size checks on JPEGs need.
    return QorTest::LibraryJpeg(w, h, {JCS_RGB, {}, arithmetic, progressive, 0},
                                [w](uint32_t, uint8_t* row) { std::fill(row, row + size_t(w) * 3, uint8_t(128)); });
}

} // namespace

TEST(BitmapImageRep, InkJpegsBecomeRGB)
{
    // Full cyan takes away red and leaves green and blue. If the inversion were not undone, the
    // stored 0, 255, 255, 255 would mean full magenta, yellow and black, and the pixel would come
    // out dark.
    const auto cyan = CmykJpeg(255, 0, 0, 0);
    auto rep = BitmapImageRep::ImageRepWithData(cyan.data(), cyan.size());
    ASSERT_TRUE(rep);
    EXPECT_EQ(rep->SamplesPerPixel(), 3);
    uint8_t s[4];
    rep->GetSamples8(3, 3, s);
    // The margin of 3 allows for the loss of JPEG coding.
    EXPECT_LE(s[0], 3);
    EXPECT_GE(s[1], 252);
    EXPECT_GE(s[2], 252);
}

TEST(BitmapImageRep, EmbeddedRGBProfilesAreApplied)
{
    // A PNG carrying an sRGB profile: converting sRGB to sRGB keeps the colours.
    cmsHPROFILE srgb = cmsCreate_sRGBProfile();
    cmsUInt32Number len = 0;
    // Called with no buffer, Little CMS just reports the length; the second call fills the vector
    // made to fit.
    cmsSaveProfileToMem(srgb, nullptr, &len);
    std::vector<uint8_t> icc(len);
    cmsSaveProfileToMem(srgb, icc.data(), &len);
    cmsCloseProfile(srgb);

    const auto bytes = QorTest::LibraryPng(2, 1, 8, PNG_COLOR_TYPE_RGB, [](uint32_t, uint8_t* row) {
        const uint8_t samples[6] = {200, 100, 50, 10, 20, 30};
        std::copy(samples, samples + 6, row);
    }, icc);

    auto rep = BitmapImageRep::ImageRepWithData(bytes.data(), bytes.size());
    ASSERT_TRUE(rep);
    uint8_t s[4];
    rep->GetSamples8(0, 0, s);
    // One step of slack for rounding inside the colour conversion.
    EXPECT_NEAR(s[0], 200, 1);
    EXPECT_NEAR(s[1], 100, 1);
    EXPECT_NEAR(s[2], 50, 1);
    // The file has no alpha, so the fourth sample must read as opaque.
    EXPECT_EQ(s[3], 255);
}

TEST(BitmapImageRep, SmallJpegsOfLargeUniformPicturesFollowTheirCoding)
{
    // Arithmetic coding needs far less than a bit per block: 2000 x 2000 grey in a few
    // hundred bytes is a valid file.
    const auto arithmetic = GreyJpeg(2000, 2000, true, false);
    // Secures the premise: 2000 x 2000 pixels are 62,500 blocks of 8 x 8, here in fewer than 8,000
    // bits. A limit of one bit a block, applied to this coding, would refuse a valid file.
    ASSERT_LT(arithmetic.size(), 1000u);
    auto rep = BitmapImageRep::ImageRepWithData(arithmetic.data(), arithmetic.size());
    ASSERT_TRUE(rep);
    EXPECT_EQ(rep->PixelsWide(), 2000);

    const auto progressive = GreyJpeg(64, 48, false, true);
    // The unchanged file decodes, so the refusal below comes from the altered dimensions.
    ASSERT_TRUE(BitmapImageRep::ImageRepWithData(progressive.data(), progressive.size()));
    // The same progressive file claiming 10000 x 10000 pixels cannot hold a bit per block.
    std::vector<uint8_t> huge = progressive;
    // Starts after the 2-byte start marker and hops from segment to segment: 2 marker bytes plus a
    // big-endian length that counts itself. The search ends at FF C2, the frame header of a
    // progressive JPEG.
    size_t sof = 2;
    while (sof + 9 < huge.size() && !(huge[sof] == 0xFF && huge[sof + 1] == 0xC2))
        sof += 2 + (size_t(huge[sof + 2]) << 8 | huge[sof + 3]);
    // Makes sure the header was found, so that the copy below stays inside the vector.
    ASSERT_LT(sof + 9, huge.size());
    const uint8_t dims[4] = {0x27, 0x10, 0x27, 0x10}; // height, width: 10000 each
    // Height and width follow the marker (2 bytes), the length (2) and the sample precision (1),
    // hence offset 5.
    std::memcpy(huge.data() + sof + 5, dims, 4);
    EXPECT_FALSE(BitmapImageRep::ImageRepWithData(huge.data(), huge.size()));
}

// A representation in the drawing target's layout is drawn into and drawn from in place;
// premultiplied RGBA, converted to words and back, is its oracle. Both start zeroed, with
// random premultiplied pixels, or with colour above alpha written from outside.
TEST(BitmapImageRep, TheDrawingTargetLayoutDrawsAsTheConvertedCopyDoes)
{
    enum class Start { Zeroed, Premultiplied, ColourAboveAlpha };
    // The picture drawn by the scene has straight alpha from 60 to 242, so drawing it involves
    // premultiplying and blending.
    auto picture = BitmapImageRep::Create(5, 3, 8, 4, true, false, ColorSpaceName::SRGB,
                                          BitmapFormatAlphaNonpremultiplied, 0, 0);
    for (int i = 0; i < 5 * 3; ++i) {
        uint8_t* p = picture->BitmapData() + (i / 5) * picture->BytesPerRow() + (i % 5) * 4;
        p[0] = uint8_t(i * 17), p[1] = uint8_t(200 - i * 9), p[2] = 90, p[3] = uint8_t(60 + i * 13);
    }
    // Fills, strokes, thin stitch lines and a picture, under a transform and a clip.
    auto scene = [&](GraphicsContext& c) {
        c.FillRect({2, 3, 20, 9}, Color{0.9, 0.2, 0.4, 0.55}, CompositingOperation::SourceOver);
        c.SaveState();
        // Turned and slightly scaled, so edges fall between pixels and antialiasing takes part in
        // the comparison.
        c.ConcatTransform(AffineMatrix{0.8, 0.3, -0.3, 0.8, 6, 2});
        c.Fill(BezierPath::WithOval(3, 2, 18, 11), Color{0.1, 0.7, 0.3, 0.8});
        BezierPath lines;
        lines.SetLineWidth(1);
        for (int i = 0; i < 12; ++i) {
            lines.MoveToPoint({1.0 + i * 2.7, 1.5});
            lines.LineToPoint({30.0 - i * 1.9, 20.25 - i * 0.8});
        }
        // Twelve separate segments in one path, which crowd together and overlap as i grows.
        c.StrokeLineSegments(lines, Color{0.2, 0.1, 0.9, 0.7});
        c.RestoreState();
        // Set after the state is restored, so the rectangle is in untransformed coordinates and
        // limits just the curve and the picture.
        c.ClipToRect({4, 4, 25, 15});
        BezierPath curve;
        curve.SetLineWidth(2.5);
        curve.MoveToPoint({0, 20});
        curve.CurveToPoint({36, 1}, {10, -5}, {25, 30});
        c.Stroke(curve, Color{1, 0.8, 0, 0.6});
        c.DrawRep(*picture, {10, 6, 14, 9}, CompositingOperation::SourceOver, 0.75);
    };
    // Each drawn scaled, filtered and at part opacity over a grey target.
    auto drawnFrom = [](const BitmapImageRep& rep) { return DrawnOverGrey(rep, 53, 31, {1.5, 2, 50, 27}, 0.6); };
    std::mt19937 rng(23);
    const int w = 37, h = 23;
    for (const Start start : {Start::Zeroed, Start::Premultiplied, Start::ColourAboveAlpha})
        for (const int32_t pad : {0, 12}) {
            SCOPED_TRACE(testing::Message() << int(start) << ' ' << pad);
            auto words = BitmapImageRep::Create(w, h, 8, 4, true, false, ColorSpaceName::SRGB,
                                                kBitmapFormatDrawingTarget, w * 4 + pad, 32);
            auto plain = BitmapImageRep::Create(w, h, 8, 4, true, false, ColorSpaceName::SRGB, 0, 0, 32);
            ASSERT_TRUE(words && plain);
            // Secures the premise that the two representations take different ways; otherwise the
            // comparison would prove nothing.
            ASSERT_TRUE(words->HasDrawingTargetLayout() && !plain->HasDrawingTargetLayout());
            for (int y = 0; y < h && start != Start::Zeroed; ++y)
                for (int x = 0; x < w; ++x) {
                    // About a quarter of the alphas are forced to 0 or 255, the values a blending
                    // shortcut would treat apart.
                    const uint8_t a = uint8_t(rng() % 4 == 0 ? 255 * (rng() % 2) : rng());
                    uint8_t c[3];
                    // Premultiplied colour may not exceed alpha, and the remainder by a + 1 gives
                    // 0 to a. The third start leaves that bound out.
                    for (uint8_t& v : c)
                        v = uint8_t(start == Start::Premultiplied ? rng() % (a + 1u) : rng());
                    uint8_t* q = words->BitmapData() + y * words->BytesPerRow() + x * 4;
                    // One pixel in two byte orders: blue, green, red, alpha is the word 0xAARRGGBB
                    // on a little-endian machine, while the plain bitmap has red first.
                    q[0] = c[2], q[1] = c[1], q[2] = c[0], q[3] = a;
                    uint8_t* p = plain->BitmapData() + y * plain->BytesPerRow() + x * 4;
                    p[0] = c[0], p[1] = c[1], p[2] = c[2], p[3] = a;
                }
            // Compared before the scene as well, so a difference in the starting pixels is not
            // blamed on drawing.
            EXPECT_EQ(words->ToPremultipliedARGB32(), plain->ToPremultipliedARGB32Plain());
            EXPECT_EQ(drawnFrom(*words), drawnFrom(*plain));
            for (const auto& rep : {words, plain}) {
                auto c = GraphicsContext::WithBitmapImageRep(rep);
                ASSERT_TRUE(c);
                scene(*c);
                // Both bitmaps are read right afterwards, so the drawing has to have arrived in
                // them.
                c->Flush();
            }
            const auto drawn = plain->ToPremultipliedARGB32Plain();
            EXPECT_EQ(words->ToPremultipliedARGB32Plain(), drawn);
            // Two empty bitmaps would agree as well, so something must have been drawn.
            EXPECT_NE(drawn, std::vector<uint32_t>(drawn.size(), 0u));
            EXPECT_EQ(drawnFrom(*words), drawnFrom(*plain));
            uint8_t s[4], t[4];
            words->GetSamples8(12, 11, s);
            plain->GetSamples8(12, 11, t);
            // The drawing target reports alpha first and then red, green and blue; the RGBA bitmap
            // reports alpha last.
            EXPECT_EQ((std::vector<int>{s[0], s[1], s[2], s[3]}), (std::vector<int>{t[3], t[0], t[1], t[2]}));
        }
}

// The oracle is the RGBA bitmap that holds the same words in memory order (rows
// reversed for bottom-up), converted when drawn; the direct form must give its words
// and its drawn pixels on odd sizes, with colour above alpha, both ways up, with runs of
// empty pixels of every length and place.
TEST(BitmapImageRep, DrawingTargetFromRgbaWordsEqualsTheRgbaBitmapDrawn)
{
    std::mt19937 rng(41);
    for (const auto& [w, h] :
         {std::pair{1, 1}, std::pair{3, 7}, std::pair{17, 5}, std::pair{33, 2}, std::pair{70, 9}})
        for (const bool bottomUp : {false, true})
            for (const bool aboveAlpha : {false, true}) {
                SCOPED_TRACE(testing::Message() << w << 'x' << h << ' ' << bottomUp << ' ' << aboveAlpha);
                std::vector<uint32_t> rgba(size_t(w) * h);
                bool emptyRun = false;
                for (uint32_t& word : rgba) {
                    // Switches between empty and filled with a chance of 1 in 9 a pixel, so runs
                    // average nine pixels and may cross from one row into the next.
                    if (rng() % 9 == 0)
                        emptyRun = !emptyRun;
                    if (emptyRun) {
                        word = 0;
                        continue;
                    }
                    // As with the scene above, 0 and 255 are made frequent.
                    const uint32_t a = rng() % 4 == 0 ? 255 * (rng() % 2) : rng() % 256;
                    word = a << 24;
                    // Shifts 0, 8 and 16 set red, green and blue; with alpha in the top byte the
                    // word lies in little-endian memory as R, G, B, A.
                    for (int s = 0; s < 24; s += 8)
                        word |= (aboveAlpha ? rng() % 256 : rng() % (a + 1)) << s;
                }
                auto plain = BitmapImageRep::Create(w, h, 8, 4, true, false, ColorSpaceName::SRGB, 0, 0, 0);
                ASSERT_TRUE(plain);
                // Bottom-up input has its lowest row first, so with h = 7 row 0 of the bitmap is
                // taken from row 6. Copying row by row also steps over the padding Create may have
                // added.
                for (int y = 0; y < h; ++y)
                    std::memcpy(plain->BitmapData() + size_t(y) * plain->BytesPerRow(),
                                rgba.data() + size_t(bottomUp ? h - 1 - y : y) * w, size_t(w) * 4);
                const auto direct =
                    BitmapImageRep::DrawingTargetFromPremultipliedRGBA(rgba.data(), w, h, bottomUp, ColorSpaceName::SRGB);
                ASSERT_TRUE(direct);
                EXPECT_TRUE(direct->HasDrawingTargetLayout());
                EXPECT_EQ(direct->GetColorSpaceName(), ColorSpaceName::SRGB);
                EXPECT_EQ(direct->ToPremultipliedARGB32(), plain->ToPremultipliedARGB32Plain());
                // Scaled drawing reads neighbouring pixels too, so this also compares what is
                // sampled around the edges.
                EXPECT_EQ(DrawnOverGrey(*direct, 41, 29, {1.5, 2, 37, 25}, 0.8),
                          DrawnOverGrey(*plain, 41, 29, {1.5, 2, 37, 25}, 0.8));
            }
    const uint32_t one = 0x80FF2010u;
    // No pixels, no width and a negative height. The last is tried bottom-up, where rows are
    // counted back from the height.
    EXPECT_FALSE(BitmapImageRep::DrawingTargetFromPremultipliedRGBA(nullptr, 1, 1, false, ColorSpaceName::SRGB));
    EXPECT_FALSE(BitmapImageRep::DrawingTargetFromPremultipliedRGBA(&one, 0, 1, false, ColorSpaceName::SRGB));
    EXPECT_FALSE(BitmapImageRep::DrawingTargetFromPremultipliedRGBA(&one, 1, -1, true, ColorSpaceName::SRGB));
}

// Small pictures and those mapped in large pages start zeroed to their last byte, and
// copies and contexts reach all of it.
TEST(BitmapImageRep, NewPicturesOfEverySizeStartZeroed)
{
    for (const auto& [w, h, format] : {std::tuple{3, 2, 0u}, std::tuple{1600, 1400, 0u},
                                       std::tuple{1600, 1400, kBitmapFormatDrawingTarget}}) {
        SCOPED_TRACE(testing::Message() << w << 'x' << h << ' ' << format);
        auto rep = BitmapImageRep::Create(w, h, 8, 4, true, false, ColorSpaceName::SRGB, format, 0, 32);
        ASSERT_TRUE(rep);
        const size_t bytes = size_t(rep->BytesPerRow()) * size_t(h);
        // Ties the sizes to the threshold: 1600 x 1400 x 4 is 8,960,000 bytes and must reach it, 3
        // x 2 must not. If the constant grew past that, this line would fail instead of the large
        // case quietly going untested.
        EXPECT_EQ(bytes >= kLargePictureBytes, w > 3);
        const uint8_t* data = std::as_const(*rep).BitmapData();
        // Covers whole rows with their padding, not just the pixels.
        EXPECT_TRUE(std::all_of(data, data + bytes, [](uint8_t b) { return b == 0; }));
        auto context = GraphicsContext::WithBitmapImageRep(rep);
        ASSERT_TRUE(context);
        // The context has its origin at the bottom left, so y = 0 with the largest x is the last
        // pixel in memory.
        context->FillRect({double(w) - 1, 0, 1, 1}, Color{1, 0, 0, 1}, CompositingOperation::SourceOver);
        context->Flush();
        const auto copy = rep->Copy();
        uint8_t s[4];
        copy->GetSamples8(w - 1, h - 1, s); // the last pixel, bottom right
        // The sample looked at is alpha: index 0 in the drawing target's layout, index 3 in RGBA.
        EXPECT_EQ(s[format ? 0 : 3], 255);
        // data was fetched before drawing and is read again here, so drawing and copying must
        // leave the pixels where they were. Comparing whole buffers shows that the copy includes
        // the far end.
        EXPECT_EQ(std::vector<uint8_t>(data, data + bytes),
                  std::vector<uint8_t>(std::as_const(*copy).BitmapData(), std::as_const(*copy).BitmapData() + bytes));
    }
}

TEST(BitmapImageRep, DrawnPixelsReachTheLastByteLayoutAsTheyReachTheAlphaFirstOne)
{
    // Opaque, transparent, partly transparent and rounding cases, premultiplied words.
    const std::vector<uint32_t> argb{0xFFFF8000u, 0x00000000u, 0x80402010u, 0x01010101u, 0x7F7F7F7Fu,
                                     0xFE00FEFDu, 0x40FF0000u, 0xC0123456u};
    const int32_t w = int32_t(argb.size());
    // Once with premultiplied samples and once with straight ones, which takes a division by
    // alpha.
    for (const uint32_t straight : {0u, uint32_t(BitmapFormatAlphaNonpremultiplied)}) {
        SCOPED_TRACE(straight);
        auto last = BitmapImageRep::Create(w, 1, 8, 4, true, false, ColorSpaceName::SRGB, straight, 0, 0);
        auto first = BitmapImageRep::Create(w, 1, 8, 4, true, false, ColorSpaceName::SRGB,
                                            straight | BitmapFormatAlphaFirst, 0, 0);
        ASSERT_TRUE(last && first);
        last->FromPremultipliedARGB32(argb.data(), w);
        first->FromPremultipliedARGB32(argb.data(), w);
        for (int32_t x = 0; x < w; ++x) {
            SCOPED_TRACE(x);
            uint8_t a[4], b[4];
            last->GetSamples8(x, 0, a);
            first->GetSamples8(x, 0, b);
            // The same samples in another order: alpha moves from the end to the front while red,
            // green and blue keep theirs.
            EXPECT_EQ((std::vector<int>{a[3], a[0], a[1], a[2]}), (std::vector<int>{b[0], b[1], b[2], b[3]}));
        }
    }
    // A partly transparent premultiplied word in straight form: each colour / alpha, rounded.
    auto rep = BitmapImageRep::Create(1, 1, 8, 4, true, false, ColorSpaceName::SRGB,
                                      BitmapFormatAlphaNonpremultiplied, 0, 0);
    // Alpha is 128. Red 64 * 255 / 128 = 127.5 rounds to 128, green 32 gives 63.75 and so 64, blue
    // 16 gives 31.875 and so 32.
    const uint32_t half = 0x80402010u;
    rep->FromPremultipliedARGB32(&half, 1);
    uint8_t s[4];
    rep->GetSamples8(0, 0, s);
    EXPECT_EQ((std::vector<int>{s[0], s[1], s[2], s[3]}), (std::vector<int>{128, 64, 32, 128}));
}

// The direct row encoders against a representation holding the same rows: the JPEG the
// very same bytes (the fourth byte of each pixel unused), the grey PNG the same pixels as
// the RGBA form of the grey.
TEST(BitmapImageRep, DirectRowEncodersMatchTheRepresentation)
{
    // The cases vary size, row padding, density and quality together; a density of 0 or a factor
    // left empty means that none is given.
    struct Case {
        int32_t w, h, padPixels;
        double dpi;
        std::optional<float> factor;
    } cases[] = {
        {1, 1, 0, 0.0, {}}, {17, 9, 3, 299.5, 0.9f}, {64, 48, 0, 150.0, 1.0f}, {333, 7, 1, 1.0, 0.0f},
        {9, 200, 0, 9999.0, 0.5f},
    };
    uint32_t seed = 3;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << " x " << c.h << " pad " << c.padPixels);
        const int32_t stride = (c.w + c.padPixels) * 4;
        std::vector<uint8_t> rows(size_t(stride) * c.h), grey(size_t(c.w + c.padPixels) * c.h);
        for (auto* bytes : {&rows, &grey})
            for (uint8_t& b : *bytes) {
                // A linear congruential step, wrapping at 32 bits. The top byte is used because
                // the low bits of such a sequence repeat after short periods.
                seed = seed * 1664525u + 1013904223u;
                b = uint8_t(seed >> 24);
            }
        // Goes from pixels to points and back instead of using c.dpi as it is. The representation
        // is given its density as a size in points, and the rounding must be the same for the JPEG
        // files to agree byte for byte.
        const float dpi = c.dpi > 0 ? float(c.w * 72.0 / (c.w / c.dpi * 72.0)) : 0.0f;
        BitmapEncodeProperties props;
        props.compressionFactor = c.factor;

        auto rgb = BitmapImageRep::Create(c.w, c.h, 8, 3, false, false, ColorSpaceName::DeviceRGB, 0, stride, 32);
        ASSERT_TRUE(rgb);
        // Copies the padding too, which works because the representation was created with the same
        // stride.
        std::memcpy(rgb->BitmapData(), rows.data(), rows.size());
        auto rgba = BitmapImageRep::Create(c.w, c.h, 8, 4, true, false, ColorSpaceName::DeviceRGB,
                                           BitmapFormatAlphaNonpremultiplied, c.w * 4, 32);
        ASSERT_TRUE(rgba);
        for (int32_t y = 0; y < c.h; ++y)
            for (int32_t x = 0; x < c.w; ++x) {
                const uint8_t g = grey[size_t(y) * (c.w + c.padPixels) + x];
                uint8_t* p = rgba->BitmapData() + (size_t(y) * c.w + x) * 4;
                // Grey as opaque RGBA: equal colour samples and full alpha, the form the grey PNG
                // has to decode to.
                p[0] = p[1] = p[2] = g, p[3] = 255;
            }
        if (c.dpi > 0) {
            rgb->SetSize({c.w / c.dpi * 72.0, c.h / c.dpi * 72.0});
            rgba->SetSize({c.w / c.dpi * 72.0, c.h / c.dpi * 72.0});
        }

        const auto jpeg = BitmapImageRep::JpegFromRGBXRows(rows.data(), uint32_t(c.w), uint32_t(c.h), size_t(stride),
                                                           props, dpi);
        ASSERT_FALSE(jpeg.empty());
        // Even a different density field or quantization table would fail this, not just different
        // pixels.
        EXPECT_TRUE(jpeg == rgb->RepresentationUsingType(BitmapFileType::Jpeg, props));

        const auto plainPng = rgba->RepresentationUsingType(BitmapFileType::Png, {});
        auto plain = BitmapImageRep::ImageRepWithData(plainPng.data(), plainPng.size());
        ASSERT_TRUE(plain);
        // The compression level may change the size of the file but not its pixels or its density.
        for (int level : {0, 1, 3, 9}) {
            const auto png = BitmapImageRep::PngFromGreyRows(grey.data(), uint32_t(c.w), uint32_t(c.h),
                                                             size_t(c.w + c.padPixels), level, dpi);
            // Keeps the access to byte 25 on the next line within the vector.
            ASSERT_GT(png.size(), 25u);
            // In a PNG the colour type follows 8 bytes of signature, 8 of chunk length and type, 8
            // of width and height and 1 of bit depth.
            EXPECT_EQ(png[25], 0) << "colour type grey";
            auto back = BitmapImageRep::ImageRepWithData(png.data(), png.size());
            ASSERT_TRUE(back);
            EXPECT_EQ(back->Size().width, plain->Size().width);
            EXPECT_EQ(back->Size().height, plain->Size().height);
            EXPECT_TRUE(back->ToPremultipliedARGB32() == plain->ToPremultipliedARGB32()) << "level " << level;
        }
    }
}

TEST(BitmapImageRep, DirectRowEncodersRefuseImpossibleRows)
{
    // 64 bytes are enough for the small cases. The last call of the test claims 65,501 pixels, so
    // it has to be refused before a row is read.
    const std::vector<uint8_t> rows(16 * 4, 100);
    struct Case {
        const uint8_t* rows;
        uint32_t w, h;
        size_t stride;
    } cases[] = {{nullptr, 2, 2, 8}, {rows.data(), 0, 2, 8}, {rows.data(), 2, 0, 8}, {rows.data(), 2, 2, 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << " x " << c.h << " stride " << c.stride);
        EXPECT_TRUE(BitmapImageRep::JpegFromRGBXRows(c.rows, c.w, c.h, c.stride, {}, 0).empty());
        // Seven bytes are too short for two RGBX pixels but long enough for two grey ones, so the
        // grey encoder gets a stride of 1 in that case.
        EXPECT_TRUE(BitmapImageRep::PngFromGreyRows(c.rows, c.w, c.h, c.stride == 7 ? 1 : c.stride, 6, 0).empty());
    }
    // Beyond the JPEG format's side.
    EXPECT_TRUE(BitmapImageRep::JpegFromRGBXRows(rows.data(), 65501, 1, 65501 * 4, {}, 0).empty());
}

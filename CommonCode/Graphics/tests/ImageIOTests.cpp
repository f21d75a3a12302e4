/*
 * Checks how pictures get into and out of PNG, JPEG and TIFF: format recognition, pixel order,
 * resolution, quality, and the refusal of bad input. Most tests save a small generated picture to
 * a memory stream or a temporary file, load it again and compare words. CColourMap32bit keeps red
 * in the lowest byte and DIB_ARGB keeps blue there, so comparisons between the two go through
 * SwapRedBlue. Where a round trip could hide an error made on both sides, the result is held
 * against libjpeg, the plain encoder or command line tools. The pixel limit of NSBitmapImageRep is
 * shared state, so tests that lower it put the old value back.
 */
#include "Graphics/OSX/ImageIO.h"
#include "Graphics/PictureFileLimit.h"
#include "Graphics/PlatformImageBridge.h"
#include "Graphics/tests/Pictures.h"
#include "Platform/Foundation/tests/CommandRunner.h"
#include "Platform/Foundation/tests/TempFolder.h"
#include "Platform/Graphics/tests/LibraryEncoders.h"

#include <gtest/gtest.h>
#include <lcms2.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

#include <jpeglib.h>

using namespace QorSoftware;
using namespace QorSoftware::Graphics;

namespace {

// Blue grows by 20 per column and green by 30 per row over a constant red of 0x40, so neighbours
// differ and swapped axes or channels show up. With alpha 200 the pixel at x = 1, y = 1 is
// 0xC8141E40.
std::unique_ptr<CColourMap32bit> Sample(uint32_t w, uint32_t h, uint8_t alpha)
{
    auto p = std::make_unique<CColourMap32bit>(w, h);
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x)
            p->GetData()[y * w + x] = uint32_t(alpha) << 24 | (x * 20) << 16 | (y * 30) << 8 | 0x40;
    return p;
}

class RefusingStream final : public IArchiverStream {
public:
    size_t Read(void*, size_t) override { return 0; }
    // Reports half of what was asked for, a short write that the savers must notice from the
    // returned count.
    size_t Write(const void*, size_t count) override { return count / 2; }
    uint64_t GetPos() override { return 0; }
    void SetPos(uint64_t) override {}
    bool Flush() override { return true; }
    uint64_t GetSize() override { return 0; }
    bool IsEOF() override { return true; }
};

// A seeded JPEG written with libjpeg itself: grey, RGB or CMYK samples, optionally
// with an embedded colour profile.
std::vector<uint8_t> LibraryJpeg(JDIMENSION w, JDIMENSION h, J_COLOR_SPACE space, const std::vector<uint8_t>& icc)
{
    // Samples per pixel, which sets the row length: 1 for grey, 4 for CMYK and 3 for RGB.
    const size_t components = space == JCS_GRAYSCALE ? 1 : space == JCS_CMYK ? 4 : 3;
    // The state lives outside the row callback, which captures it by reference, so the noise runs
    // on from row to row instead of repeating.
    uint32_t seed = 77;
    return QorTest::LibraryJpeg(w, h, {space, icc, false, false, 0}, [&](uint32_t y, uint8_t* row) {
        for (size_t i = 0; i < size_t(w) * components; ++i) {
            seed = seed * 1664525u + 1013904223u;
            // A ramp along and down the picture plus noise of 0 to 15 from the top four bits; the
            // cast wraps the sum to a byte.
            row[i] = uint8_t(i * 3 + y * 2 + (seed >> 28));
        }
    });
}

// The library's own decoding to R G B bytes.
std::vector<uint8_t> LibraryRGB(const std::vector<uint8_t>& jpg)
{
    jpeg_decompress_struct cinfo;
    jpeg_error_mgr err;
    // The error manager has to be in place before the decompressor is created, as that call can
    // already report errors. The standard one ends the process on a fatal error, so this helper is
    // for sound files.
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, jpg.data(), jpg.size());
    jpeg_read_header(&cinfo, TRUE);
    // Reading the header picks a default output space, so the choice of RGB has to come after it
    // and before decompression starts.
    cinfo.out_color_space = JCS_RGB;
    jpeg_start_decompress(&cinfo);
    // The output size is valid once decompression has started, which is why the buffer is sized
    // here.
    std::vector<uint8_t> rgb(size_t(cinfo.output_width) * cinfo.output_height * 3);
    // jpeg_read_scanlines advances output_scanline, which both ends the loop and places the next
    // row.
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = rgb.data() + size_t(cinfo.output_scanline) * cinfo.output_width * 3;
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return rgb;
}

std::vector<uint8_t> SrgbProfile()
{
    cmsHPROFILE srgb = cmsCreate_sRGBProfile();
    cmsUInt32Number len = 0;
    // The first call, without a buffer, yields the length; the second fills a buffer of that size.
    cmsSaveProfileToMem(srgb, nullptr, &len);
    std::vector<uint8_t> icc(len);
    cmsSaveProfileToMem(srgb, icc.data(), &len);
    cmsCloseProfile(srgb);
    return icc;
}

} // namespace

TEST(ImageIO, RecognisesFormatsFromTheirFirstBytes)
{
    struct Case {
        std::vector<uint8_t> bytes;
        ImageFileFormat format;
    };
    // Two bytes are enough for JPEG, while PNG and TIFF need their longer signatures. The last
    // three cases are near misses: one byte off, or cut short, where the length must be checked
    // before the bytes are compared.
    const Case cases[] = {
        {{0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A}, ImageFileFormat::Png},
        {{0xFF, 0xD8}, ImageFileFormat::Jpeg},
        {{0x49, 0x49, 0x2A, 0x00}, ImageFileFormat::Tiff},
        {{0x4D, 0x4D, 0x00, 0x2A}, ImageFileFormat::Tiff},
        {{0x4D, 0x4D, 0x00, 0x2B}, ImageFileFormat::Other},
        {{0x89}, ImageFileFormat::Other},
        {{0x49, 0x49, 0x2A}, ImageFileFormat::Other},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RecogniseImageFileFormat(c.bytes.data(), c.bytes.size()), c.format);
}

TEST(ImageIO, JpegQualityMapsThroughTheFactorTable)
{
    ImageIOParameters p;
    // With neither a preset nor a quality set, the quality is 90.
    EXPECT_EQ(JpegQualityOf(p), 90);
    EXPECT_DOUBLE_EQ(JpegCompressionFactorForQuality(90), 0.675);
    EXPECT_DOUBLE_EQ(JpegCompressionFactorForQuality(100), 1.0);
    EXPECT_DOUBLE_EQ(JpegCompressionFactorForQuality(20), 0.0);
    // A preset of 1 means quality 80 and wins over the explicit 30.
    p.jpegQualityPreset = uint8_t(1);
    p.jpegQuality = uint8_t(30);
    EXPECT_EQ(JpegQualityOf(p), 80);
    EXPECT_NEAR(JpegCompressionFactorForQuality(80), 0.52, 1e-12);
    // With 7 as the preset the explicit quality counts, and values above 100 are cut to 100.
    p.jpegQualityPreset = uint8_t(7);
    EXPECT_EQ(JpegQualityOf(p), 30);
    p.jpegQuality = uint8_t(250);
    EXPECT_EQ(JpegQualityOf(p), 100);
    // The reverse mapping has to return the quality that produced the factor.
    EXPECT_EQ(JpegQualityForCompressionFactor(0.675), 90);
    EXPECT_EQ(JpegQualityForCompressionFactor(0.52), 80);
}

TEST(ImageIO, MakeOpaqueFlattensOverTheBackground)
{
    // One clear, one half clear and one opaque pixel. The clear one takes on the white background
    // whatever its colour, and black at alpha 128 gives 255 - 128 = 127, or 0x7F.
    const uint32_t px[3] = {0x00123456u, 0x80000000u, 0xFF010203u};
    const auto out = IImageIO::MakeOpaqueARGB({255, 255, 255}, 3, 1, reinterpret_cast<const uint8_t*>(px), 12, false);
    ASSERT_EQ(out.size(), 12u);
    uint32_t w[3];
    std::memcpy(w, out.data(), 12);
    EXPECT_EQ(w[0], 0xFFFFFFFFu);
    EXPECT_EQ(w[1], 0xFF7F7F7Fu);
    EXPECT_EQ(w[2], 0xFF010203u);
    // Rows that do not hold the width are refused, not read past.
    EXPECT_TRUE(IImageIO::MakeOpaqueARGB({0, 0, 0}, 3, 1, reinterpret_cast<const uint8_t*>(px), 8, false).empty());
}

TEST(ImageIO, DibConversionsSwapRedAndBlueAndKeepTheFlag)
{
    DIB_ARGB empty;
    EXPECT_EQ(Cm32FromDIB(std::move(empty)), nullptr);
    auto pic = Sample(3, 2, 200);
    pic->premultiplied = true;
    DIB_ARGB dib = DIBFromCm32(*pic);
    // Pixel 1 has different red and blue, 0x40 and 0x14, so a missing swap would be seen.
    EXPECT_EQ(dib.pixels[1], SwapRedBlue(pic->GetData()[1]));
    EXPECT_EQ(dib.format, ImageFileFormat::Other);
    auto back = Cm32FromDIB(std::move(dib));
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->premultiplied);
    EXPECT_TRUE(std::equal(back->GetData(), back->GetData() + 6, pic->GetData()));
    // At alpha 128 the value 0x20 becomes 32 x 255 / 128 = 63.75, rounded to 0x40. The second
    // pixel has alpha 0, so there is nothing to divide by and the result is a zero word.
    const uint32_t pm[2] = {0x80201008u, 0x00FFFFFFu};
    const auto straight = ConvertToNonPMA(reinterpret_cast<const uint8_t*>(pm), 2, 1, 8);
    uint32_t w[2];
    std::memcpy(w, straight.data(), 8);
    EXPECT_EQ(w[0], 0x80402010u);
    EXPECT_EQ(w[1], 0u);
}

TEST(ImageIO, PngRoundTripKeepsStraightPixelsAndResolution)
{
    auto pic = Sample(9, 5, 128);
    Archivers::MemoryStreamRW stream;
    ImageIOParameters params;
    // 254 dpi is exactly 10000 pixels per metre, the unit PNG stores, so rounding to a whole
    // number costs nothing.
    params.resolution = 254.0f;
    ASSERT_TRUE(SaveAsPng(*pic, stream, params));
    DIB_ARGB dib;
    auto io = MakeImageIO();
    const auto& bytes = stream.GetBytes();
    ASSERT_TRUE(io->CreateDIBFromImageFileBytes(bytes.data(), uint32_t(bytes.size()), dib));
    EXPECT_EQ(dib.format, ImageFileFormat::Png);
    EXPECT_EQ(dib.width, 9u);
    EXPECT_NEAR(dib.dpiX, 254.0f, 0.05f);
    EXPECT_EQ(dib.pixels[7], SwapRedBlue(pic->GetData()[7]));

    CColourMap32bit loaded;
    // Loads from the stream just as saving left it, without a rewind here.
    ASSERT_TRUE(LoadFromPng(loaded, stream));
    EXPECT_TRUE(std::equal(loaded.GetData(), loaded.GetData() + 45, pic->GetData()));

    // Asking for premultiplied pixels premultiplies them.
    DIB_ARGB pm;
    // The flag is read as a request, so it has to be set before the call.
    pm.premultiplied = true;
    ASSERT_TRUE(io->CreateDIBFromImageFileBytes(bytes.data(), uint32_t(bytes.size()), pm));
    EXPECT_EQ(pm.pixels[7], SwapRedBlue(PremultiplyARGB(pic->GetData()[7])));
}

// PNG written for speed is another file of the same pixels as the default one, the
// input's own where the picture is opaque.
TEST(ImageIO, PngForSpeedKeepsEveryPixel)
{
    constexpr uint32_t kW = 61, kH = 37;
    for (const bool opaque : {true, false}) {
        std::vector<uint32_t> argb(size_t(kW) * kH);
        uint32_t seed = 7;
        for (uint32_t& w : argb) {
            seed = seed * 1664525u + 1013904223u;
            // The opaque picture has noise in its colour channels alone; the other has noise in
            // alpha too, which includes pixels that are nearly or fully clear.
            w = opaque ? (seed >> 8) | 0xFF000000u : seed;
        }
        auto io = MakeImageIO();
        const auto* bytes = reinterpret_cast<const uint8_t*>(argb.data());
        ImageIOParameters fast;
        fast.fastPng = true;
        const std::vector<uint8_t> quick = io->EncodedPngBytesFromARGB(kW, kH, bytes, kW * 4, false, fast);
        const std::vector<uint8_t> small = io->EncodedPngBytesFromARGB(kW, kH, bytes, kW * 4, false, {});
        ASSERT_FALSE(quick.empty());
        // Different bytes show that the speed setting really changes the encoding; without this
        // the comparison of pixels below could pass with the setting ignored.
        EXPECT_NE(quick, small) << opaque;
        DIB_ARGB fromQuick, fromSmall;
        ASSERT_TRUE(io->CreateDIBFromImageFileBytes(quick.data(), uint32_t(quick.size()), fromQuick));
        ASSERT_TRUE(io->CreateDIBFromImageFileBytes(small.data(), uint32_t(small.size()), fromSmall));
        ASSERT_EQ(fromQuick.width, kW);
        ASSERT_EQ(fromQuick.height, kH);
        EXPECT_EQ(fromQuick.pixels, fromSmall.pixels) << opaque;
        // For varying alpha the test asks just that both files decode alike, not that the words
        // equal the input.
        if (opaque) {
            EXPECT_EQ(fromQuick.pixels, argb);
        }
    }
}

TEST(ImageIO, JpegFlattensTransparencyAndLoadsThroughLoadFromPng)
{
    auto pic = Sample(16, 16, 255);
    pic->GetData()[0] = 0x00000000u; // one transparent pixel: flattened over white
    Archivers::MemoryStreamRW stream;
    ImageIOParameters params;
    params.jpegQuality = uint8_t(100);
    ASSERT_TRUE(SaveAsJpg(*pic, stream, params));
    CColourMap32bit loaded;
    // LoadFromPng accepts JPEG bytes as well, in spite of its name.
    ASSERT_TRUE(LoadFromPng(loaded, stream));
    EXPECT_EQ(loaded.GetSize(), (SizeI{16, 16}));
    const uint32_t corner = loaded.GetData()[0];
    // JPEG has no alpha, so a clear black pixel that was not flattened would come back near 0. The
    // limit of 200 instead of 255 leaves room for the lossy coding, which mixes a pixel with its
    // neighbours.
    EXPECT_GT(corner & 0xFF, 200u);
    EXPECT_EQ(corner >> 24, 0xFFu);
}

TEST(ImageIO, JpegWordsAreExactlyTheLibraryDecoding)
{
    Archivers::MemoryStreamRW stream;
    ImageIOParameters params;
    params.resolution = 150.0f;
    ASSERT_TRUE(SaveAsJpg(*Testing::SeededPhoto(203, 150, 9), stream, params));
    const std::vector<uint8_t> ours(stream.GetBytes().begin(), stream.GetBytes().end());
    // Our own file next to grey and RGB ones from the library. None of them is CMYK, so LibraryRGB
    // can serve as the reference.
    const std::vector<uint8_t> plain[] = {ours, LibraryJpeg(37, 21, JCS_GRAYSCALE, {}), LibraryJpeg(64, 9, JCS_RGB, {})};
    auto io = MakeImageIO();
    for (const auto& jpg : plain) {
        const std::vector<uint8_t> rgb = LibraryRGB(jpg);
        // JPEG pixels are opaque, so premultiplying changes no word and the two runs differ in the
        // flag alone.
        for (bool premultiplied : {false, true}) {
            DIB_ARGB dib;
            dib.premultiplied = premultiplied;
            ASSERT_TRUE(io->CreateDIBFromImageFileBytes(jpg.data(), uint32_t(jpg.size()), dib));
            EXPECT_EQ(dib.format, ImageFileFormat::Jpeg);
            EXPECT_EQ(dib.premultiplied, premultiplied);
            ASSERT_EQ(dib.pixels.size() * 3, rgb.size());
            // The DIB word has red in bits 16 to 23; the picture loaded further down has it in the
            // lowest byte, hence the reversed indices there.
            for (size_t i = 0; i < dib.pixels.size(); ++i)
                ASSERT_EQ(dib.pixels[i], 0xFF000000u | uint32_t(rgb[i * 3]) << 16 | uint32_t(rgb[i * 3 + 1]) << 8 |
                                             rgb[i * 3 + 2])
                    << i;
        }
        Archivers::MemoryStreamRW in;
        in.Write(jpg.data(), jpg.size());
        CColourMap32bit picture;
        ASSERT_TRUE(LoadFromPng(picture, in));
        for (size_t i = 0; i < rgb.size() / 3; ++i)
            ASSERT_EQ(picture.GetData()[i], 0xFF000000u | uint32_t(rgb[i * 3 + 2]) << 16 |
                                                uint32_t(rgb[i * 3 + 1]) << 8 | rgb[i * 3])
                << i;
    }
    DIB_ARGB dib;
    ASSERT_TRUE(io->CreateDIBFromImageFileBytes(ours.data(), uint32_t(ours.size()), dib));
    EXPECT_EQ(dib.width, 203u);
    EXPECT_EQ(dib.height, 150u);
    // The resolution comes back by way of a size in points: 203 pixels at 150 dpi are 97.44
    // points. The expected values take the same steps in double and round to float at the end, so
    // that they can be compared exactly.
    const double points = 203 * 72.0 / 150.0, pointsHigh = 150 * 72.0 / 150.0;
    EXPECT_EQ(dib.dpiX, float(203 * 72.0 / points));
    EXPECT_EQ(dib.dpiY, float(150 * 72.0 / pointsHigh));

    // Ink and profiled files are converted before the copy into words.
    const std::vector<uint8_t> converted[] = {LibraryJpeg(19, 13, JCS_CMYK, {}),
                                              LibraryJpeg(19, 13, JCS_RGB, SrgbProfile())};
    // Raw library samples are no reference here because colours are converted, so the expected
    // words come from the image rep and CopyBitmapPixels.
    for (const auto& jpg : converted) {
        auto rep = NSBitmapImageRep::ImageRepWithData(jpg.data(), jpg.size());
        ASSERT_TRUE(rep);
        std::vector<uint32_t> expected(19 * 13);
        CopyBitmapPixels(*rep, expected.data(), false, true);
        DIB_ARGB words;
        ASSERT_TRUE(io->CreateDIBFromImageFileBytes(jpg.data(), uint32_t(jpg.size()), words));
        EXPECT_EQ(words.pixels, expected);
        EXPECT_EQ(words.dpiX, 72.0f); // no density recorded
    }
}

TEST(ImageIO, TiffLayoutsAndUnknownLayout)
{
    // Stored on a little-endian machine, these words lie in memory as R, G, B, A, which is the
    // layout named in the second call.
    const uint32_t abgr[2] = {0x80402010u, 0xFF0000FFu};
    auto io = MakeImageIO();
    const auto* px = reinterpret_cast<const uint8_t*>(abgr);
    // A layout value the encoder does not know gives no value at all, which callers can tell apart
    // from an empty result.
    EXPECT_FALSE(io->EncodedTiffBytesFromPixelData(2, 1, PixelDataFormat(4), px, 8, {}).has_value());
    auto tiff = io->EncodedTiffBytesFromPixelData(2, 1, ePixelData_RGBA_Straight, px, 8, {});
    ASSERT_TRUE(tiff.has_value());
    ASSERT_FALSE(tiff->empty());
    DIB_ARGB dib;
    ASSERT_TRUE(io->CreateDIBFromImageFileBytes(tiff->data(), uint32_t(tiff->size()), dib));
    EXPECT_EQ(dib.format, ImageFileFormat::Tiff);
    // The half clear pixel must keep its colour as written, which shows that TIFF output and input
    // both stay with straight alpha.
    EXPECT_EQ(dib.pixels[0], SwapRedBlue(abgr[0]));
    EXPECT_EQ(dib.pixels[1], SwapRedBlue(abgr[1]));
}

TEST(ImageIO, SaversFailOnEmptyPicturesShortWritesAndBadPaths)
{
    Archivers::MemoryStreamRW stream;
    EXPECT_FALSE(SaveAsPng(CColourMap32bit(), stream, {}));
    RefusingStream refusing;
    EXPECT_FALSE(SaveAsPng(*Sample(4, 4, 255), refusing, {}));
    EXPECT_FALSE(SaveAsJpg(*Sample(4, 4, 255), refusing, {}));
    EXPECT_FALSE(SaveAsPng(*Sample(4, 4, 255), "/nonexistent-dir/x.png", {}));

    const std::string path = (std::filesystem::temp_directory_path() / "qor_imageio.png").string();
    ASSERT_TRUE(SaveAsPng(*Sample(4, 4, 255), path, {}));
    CColourMap32bit loaded;
    ASSERT_TRUE(LoadFromPng(loaded, path));
    EXPECT_EQ(loaded.GetSize(), (SizeI{4, 4}));
    DIB_ARGB dib;
    // The path is widened character by character, which holds for ASCII paths.
    EXPECT_TRUE(MakeImageIO()->CreateDIBFromFilePath(std::wstring(path.begin(), path.end()), dib));
    std::filesystem::remove(path);
    // The same path that loaded a moment ago must now fail, as the file has been removed.
    EXPECT_FALSE(LoadFromPng(loaded, path));
    EXPECT_FALSE(MakeImageIO()->CreateDIBFromFilePath(L"/nonexistent/file.png", dib));
}

TEST(ImageIO, UndecodableBytesGiveFalse)
{
    // The first two bytes are enough to be taken for JPEG, but the segment that follows announces
    // 16 bytes and 6 are left. Recognising the format must not count as decoding it.
    const uint8_t junk[] = {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 'J', 'F', 'I', 'F'};
    DIB_ARGB dib;
    EXPECT_FALSE(MakeImageIO()->CreateDIBFromImageFileBytes(junk, sizeof junk, dib));
    EXPECT_FALSE(MakeImageIO()->CreateDIBFromImageFileBytes(nullptr, 0, dib));
    Archivers::MemoryStreamRW empty;
    CColourMap32bit pic;
    EXPECT_FALSE(LoadFromPng(pic, empty));
}

TEST(ImageIO, IndependentDecodersAcceptWhatWeWrite)
{
    // Both tools are optional on a machine, so the test is skipped and does not fail when one is
    // missing.
    if (!QorTest::HaveTool("pngcheck") || !QorTest::HaveTool("tiffinfo"))
        GTEST_SKIP() << "pngcheck or tiffinfo not installed";
    auto pic = Sample(7, 3, 128);
    ImageIOParameters params;
    params.resolution = 300.0f;
    const auto dir = std::filesystem::temp_directory_path();
    const std::string png = (dir / "qor_check.png").string(), tif = (dir / "qor_check.tif").string();
    ASSERT_TRUE(SaveAsPng(*pic, png, params));
    const auto pngCheck = QorTest::RunCommand("pngcheck -v " + png);
    const std::string& pngReport = pngCheck.output;
    EXPECT_TRUE(pngCheck.ok()) << pngReport;
    // 300 / 0.0254 = 11811.02, stored as a whole number of pixels per metre.
    EXPECT_NE(pngReport.find("11811 pixels/meter"), std::string::npos) << pngReport; // 300 dpi

    DIB_ARGB dib = DIBFromCm32(*pic);
    // DIB words have blue in the lowest byte, so in little-endian memory they read B, G, R, A. A
    // row takes 7 x 4 = 28 bytes.
    auto bytes = MakeImageIO()->EncodedTiffBytesFromPixelData(
        7, 3, ePixelData_BGRA_Straight, reinterpret_cast<const uint8_t*>(dib.pixels.data()), 28, params);
    ASSERT_TRUE(bytes.has_value());
    std::filesystem::remove(tif);
    {
        // The stream is a temporary that closes at the end of the statement, so the file is
        // complete on disk before tiffinfo opens it.
        std::ofstream(tif, std::ios::binary).write(reinterpret_cast<const char*>(bytes->data()),
                                                   std::streamsize(bytes->size()));
    }
    // Error output is joined to the normal output so that warnings appear in the report of a
    // failure.
    const auto tiffCheck = QorTest::RunCommand("tiffinfo " + tif + " 2>&1");
    const std::string& tiffReport = tiffCheck.output;
    EXPECT_TRUE(tiffCheck.ok()) << tiffReport;
    EXPECT_NE(tiffReport.find("Image Width: 7 Image Length: 3"), std::string::npos) << tiffReport;
    EXPECT_NE(tiffReport.find("Resolution: 300, 300 pixels/inch"), std::string::npos) << tiffReport;
    std::filesystem::remove(png);
    std::filesystem::remove(tif);
}

namespace {

// Seeded noise in every channel, alpha 255 unless a transparent pixel is asked for.
std::unique_ptr<CColourMap32bit> Noise(uint32_t w, uint32_t h, uint32_t seed, bool oneTransparent)
{
    auto p = std::make_unique<CColourMap32bit>(w, h);
    for (size_t i = 0; i < size_t(w) * h; ++i) {
        seed = seed * 1664525u + 1013904223u;
        p->GetData()[i] = 0xFF000000u | (seed >> 8);
    }
    // No channel exceeds the alpha of 0x40, so the pixel is valid both as straight and as
    // premultiplied, and tests can use it with either flag.
    if (oneTransparent)
        p->GetData()[size_t(w) * h / 2] = 0x40102030u;
    return p;
}

// The plain encoder, fed the picture as ARGB words.
std::vector<uint8_t> PlainJpeg(const CColourMap32bit& picture, const ImageIOParameters& parameters)
{
    // Hands over the picture's own premultiplied flag, because the encoder needs it to flatten
    // clear pixels correctly.
    const SizeI s = picture.GetSize();
    const DIB_ARGB dib = DIBFromCm32(picture);
    return MakeImageIO()->EncodedJpgBytesFromARGB(uint32_t(s.width), uint32_t(s.height),
                                                  reinterpret_cast<const uint8_t*>(dib.pixels.data()),
                                                  uint32_t(s.width) * 4, picture.premultiplied, parameters);
}

} // namespace

// An opaque picture is encoded from its own words; every picture still gives the very
// bytes of the plain encoder.
TEST(ImageIO, SaveAsJpgWritesThePlainEncodersBytes)
{
    // The cases mix sizes down to one pixel, both alpha flags, and pictures with one partly clear
    // pixel. Resolutions that are fractional, tiny, huge or negative have to end up in the file in
    // the same way on both routes.
    struct Case {
        uint32_t w, h;
        bool premultiplied, oneTransparent;
        std::optional<float> resolution;
        std::optional<uint8_t> quality;
    } cases[] = {
        {1, 1, false, false, {}, {}},           {17, 9, false, false, 299.5f, {}},
        {64, 48, true, false, 150.0f, 100},     {333, 7, false, false, 1.0f, 30},
        {9, 300, false, false, 9999.0f, {}},    {40, 40, false, true, 150.0f, {}},
        {40, 40, true, true, {}, 80},           {2, 2, false, false, -5.0f, {}},
    };
    uint32_t seed = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << " x " << c.h << (c.oneTransparent ? " transparent" : ""));
        // The seed moves on with each case, so no two cases share their noise.
        auto picture = Noise(c.w, c.h, seed++, c.oneTransparent);
        picture->premultiplied = c.premultiplied;
        ImageIOParameters parameters;
        // A missing value leaves the default of ImageIOParameters in place.
        if (c.resolution)
            parameters.resolution = *c.resolution;
        if (c.quality)
            parameters.jpegQuality = *c.quality;
        const std::vector<uint8_t> plain = PlainJpeg(*picture, parameters);
        ASSERT_FALSE(plain.empty());
        Archivers::MemoryStreamRW stream;
        ASSERT_TRUE(SaveAsJpg(*picture, stream, parameters));
        // Comparing inside EXPECT_TRUE keeps a failure from printing both byte arrays.
        EXPECT_TRUE(stream.GetBytes() == plain);
        const std::string path = (std::filesystem::temp_directory_path() / "qor_imageio_fast.jpg").string();
        // The overload that takes a path must write the same bytes as the one for streams.
        ASSERT_TRUE(SaveAsJpg(*picture, path, parameters));
        std::ifstream in(path, std::ios::binary);
        EXPECT_TRUE(std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {}) == plain);
        std::filesystem::remove(path);
    }
}

// A mask written as one grey channel reads back as SaveAsPng's picture of the grey in
// every channel, opaque, with the same resolution.
TEST(ImageIO, GreyPngsReadBackAsTheGreyInEveryChannel)
{
    struct Case {
        uint32_t w, h;
        std::optional<float> resolution;
    } cases[] = {{1, 1, {}}, {13, 7, 254.0f}, {300, 2, 101.6f}, {64, 64, 1.0f}, {3, 100, 9999.0f}};
    const std::string dir = std::filesystem::temp_directory_path().string();
    uint32_t seed = 9;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << " x " << c.h);
        std::vector<uint8_t> grey(size_t(c.w) * c.h);
        CColourMap32bit everyChannel(c.w, c.h);
        for (size_t i = 0; i < grey.size(); ++i) {
            seed = seed * 1664525u + 1013904223u;
            // Runs of clear and solid with a soft edge, as masks are, and some noise.
            const uint32_t x = uint32_t(i % c.w);
            // With a width of 13, columns 0 to 3 are clear, 4 and 5 are noise and the rest is
            // solid. With a width of 1 both limits are 0, so the single pixel is 255.
            grey[i] = x < c.w / 3 ? 0 : x < c.w / 2 ? uint8_t(seed >> 24) : 255;
            // The multiplication copies the grey into the three colour bytes: 0x50 becomes
            // 0x505050.
            everyChannel.GetData()[i] = 0xFF000000u | grey[i] * 0x010101u;
        }
        ImageIOParameters parameters;
        if (c.resolution)
            parameters.resolution = *c.resolution;
        const std::string greyPath = dir + "/qor_grey.png", plainPath = dir + "/qor_grey_plain.png";
        ASSERT_TRUE(SaveGreyAsPng(grey.data(), c.w, c.h, greyPath, parameters));
        ASSERT_TRUE(SaveAsPng(everyChannel, plainPath, parameters));
        DIB_ARGB saved, plain;
        ASSERT_TRUE(MakeImageIO()->CreateDIBFromFilePath(std::wstring(greyPath.begin(), greyPath.end()), saved));
        ASSERT_TRUE(MakeImageIO()->CreateDIBFromFilePath(std::wstring(plainPath.begin(), plainPath.end()), plain));
        EXPECT_EQ(saved.width, c.w);
        EXPECT_EQ(saved.height, c.h);
        EXPECT_EQ(saved.dpiX, plain.dpiX);
        EXPECT_EQ(saved.dpiY, plain.dpiY);
        EXPECT_TRUE(saved.pixels == plain.pixels);
        std::ifstream in(greyPath, std::ios::binary);
        const std::vector<uint8_t> bytes(std::istreambuf_iterator<char>(in), {});
        // Guards the two reads below. In a PNG the signature, chunk length, chunk type, width and
        // height take 8 + 4 + 4 + 4 + 4 = 24 bytes, so bit depth and colour type are at 24 and 25.
        ASSERT_GT(bytes.size(), 25u);
        EXPECT_EQ(bytes[24], 8);  // bit depth
        EXPECT_EQ(bytes[25], 0);  // colour type: grey
        if (QorTest::HaveTool("pngcheck")) {
            const auto check = QorTest::RunCommand("pngcheck " + greyPath + " 2>&1");
            EXPECT_TRUE(check.ok()) << check.output;
            EXPECT_NE(check.output.find("grayscale"), std::string::npos) << check.output;
        }
        std::filesystem::remove(greyPath);
        std::filesystem::remove(plainPath);
    }
}

TEST(ImageIO, GreyPngRefusesEmptyMasksAndKeepsTheOldFile)
{
    const std::string path = (std::filesystem::temp_directory_path() / "qor_grey_refused.png").string();
    const uint8_t grey[4] = {0, 80, 160, 255};
    // Puts a good file in place first, so that the refused calls have something they could damage.
    ASSERT_TRUE(SaveGreyAsPng(grey, 2, 2, path, {}));
    const auto before = std::filesystem::file_size(path);
    EXPECT_FALSE(SaveGreyAsPng(nullptr, 2, 2, path, {}));
    EXPECT_FALSE(SaveGreyAsPng(grey, 0, 2, path, {}));
    EXPECT_FALSE(SaveGreyAsPng(grey, 2, 0, path, {}));
    EXPECT_EQ(std::filesystem::file_size(path), before);
    EXPECT_FALSE(SaveGreyAsPng(grey, 2, 2, "/nonexistent-dir/x.png", {}));
    // Over the pixel limit both savers refuse, as the plain encoder does.
    const uint64_t limit = NSBitmapImageRep::MaxPixels();
    // Four pixels are now one too many. The limit applies to the whole process, so it is restored
    // below before the file is loaded, and the checks in between are EXPECT, which do not leave
    // the test early.
    NSBitmapImageRep::SetMaxPixelsForTesting(3);
    EXPECT_FALSE(SaveGreyAsPng(grey, 2, 2, path, {}));
    Archivers::MemoryStreamRW stream;
    EXPECT_FALSE(SaveAsJpg(*Noise(2, 2, 5, false), stream, {}));
    NSBitmapImageRep::SetMaxPixelsForTesting(limit);
    EXPECT_EQ(std::filesystem::file_size(path), before);
    CColourMap32bit loaded;
    ASSERT_TRUE(LoadFromPng(loaded, path));
    // The grey 80 is 0x50, so the first file's content is still there, not just a file of equal
    // size.
    EXPECT_EQ(loaded.GetData()[1], 0xFF505050u);
    std::filesystem::remove(path);
}

// A picture file is read only up to the length the codecs' pixel limit allows, so a
// sound picture followed by more than that (a padded or doctored file) is not read.
TEST(ImageIO, PictureFilesAreReadOnlyUpToTheCapOfThePixelLimit)
{
    QorTest::TempFolder folder;
    const std::string path = (folder.path() / "padded.png").string();
    ASSERT_TRUE(SaveAsPng(*Sample(4, 4, 255), path, {}));
    const uint64_t limit = NSBitmapImageRep::MaxPixels();
    // The picture has 16 pixels and stays well below this limit, so a refusal further down comes
    // from the file's length. The cap is derived from the limit and has to be asked for after the
    // limit is set.
    NSBitmapImageRep::SetMaxPixelsForTesting(1000);
    const uint64_t cap = MaxPictureFileBytes();
    EXPECT_LT(cap, uint64_t(17) << 20);
    const std::wstring wide(path.begin(), path.end());
    DIB_ARGB dib;
    // Sparse: the length without the bytes on disk.
    std::filesystem::resize_file(path, cap);
    EXPECT_TRUE(MakeImageIO()->CreateDIBFromFilePath(wide, dib));
    std::filesystem::resize_file(path, cap + 1);
    EXPECT_FALSE(MakeImageIO()->CreateDIBFromFilePath(wide, dib));
    // Later tests in the same process would otherwise run with a limit of 1000 pixels.
    NSBitmapImageRep::SetMaxPixelsForTesting(limit);
}

/*
 * Checks how a document takes on a background picture from an item descriptor, a UUID or a ready
 * record, and how it then reports, moves, turns and fades it. Small helpers encode a computed
 * pixel pattern as PNG, JPEG or TIFF and patch single header fields, so odd resolutions and
 * dimensions can be tried on otherwise valid files. The fixture writes those bytes beside a
 * descriptor in a scratch folder, and the tests load that path and read the result back through
 * CloneBackground and the getters. Expected sizes follow pixels / dpi * 254, tenths of a
 * millimetre. Tests that expect a refusal load a good background first, to show that it stays.
 */
#include "EmbroideryEditing/DocumentBackground.h"

#include "Fundamentals/QorResources/ResourceSearch.h"
#include "Fundamentals/tests/ResourceTestFolder.h"
#include "Graphics/OSX/ImageIO.h"
#include "Platform/Foundation/tests/CommandRunner.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>

using namespace QorSoftware::EmbroideryEditing;
using QorSoftware::CommonTypes::PointI;
using QorSoftware::CommonTypes::SizeI;
namespace Graphics = QorSoftware::Graphics;
namespace libQh4 = QorSoftware::libQh4;

namespace {

// Opaque ARGB test pattern, 4 bytes a pixel.
std::vector<uint32_t> Pattern(uint32_t width, uint32_t height)
{
    // Widening before the multiplication keeps the pixel count from wrapping at 32 bits.
    std::vector<uint32_t> px(size_t(width) * height);
    // The product is cut to 32 bits and its upper 24 become the colour, so neighbouring pixels
    // differ strongly and a shifted or swapped row shows up. Pixel 0 is 0xFF000000; pixel 1 is
    // 0x9E3779B1 >> 8 under full alpha, 0xFF9E3779.
    for (size_t i = 0; i < px.size(); ++i)
        px[i] = 0xFF000000u | uint32_t(i * 2654435761u) >> 8;
    return px;
}

// The pointer borrows from px. Passing a temporary Pattern works in the encoders below because the
// temporary lives until the full expression, encode call included, has ended.
const uint8_t* Bytes(const std::vector<uint32_t>& px) { return reinterpret_cast<const uint8_t*>(px.data()); }

std::string Str(const std::vector<uint8_t>& b) { return std::string(b.begin(), b.end()); }

// A dpi of 0 leaves the encoder's resolution parameter at its default, which is how the tests get
// a PNG without a stated resolution.
std::vector<uint8_t> Png(uint32_t width, uint32_t height, float dpi = 0)
{
    Graphics::ImageIOParameters p;
    if (dpi > 0)
        p.resolution = dpi;
    return Graphics::MakeImageIO()->EncodedPngBytesFromARGB(width, height, Bytes(Pattern(width, height)), width * 4,
                                                            false, p);
}

std::vector<uint8_t> Jpeg(uint32_t width, uint32_t height, float dpi)
{
    Graphics::ImageIOParameters p;
    p.resolution = dpi;
    return Graphics::MakeImageIO()->EncodedJpgBytesFromARGB(width, height, Bytes(Pattern(width, height)), width * 4,
                                                            false, p);
}

// The encoder's result is dereferenced unchecked, so the sizes passed here must be ones it can
// encode.
std::vector<uint8_t> Tiff(uint32_t width, uint32_t height, float dpi)
{
    Graphics::ImageIOParameters p;
    p.resolution = dpi;
    return *Graphics::MakeImageIO()->EncodedTiffBytesFromPixelData(width, height, Graphics::ePixelData_BGRA_Straight,
                                                                   Bytes(Pattern(width, height)), width * 4, p);
}

// The CRC that PNG chunks carry, worked out bit by bit: register preset to all ones, lowest bit
// first, result inverted. A decoder that checks CRCs would otherwise refuse a patched chunk before
// looking at its values.
uint32_t Crc32(const uint8_t* p, size_t n)
{
    uint32_t c = 0xFFFFFFFFu;
    for (size_t i = 0; i < n; ++i) {
        c ^= p[i];
        // 0u - (c & 1) is all ones when the low bit is set and 0 otherwise, so the polynomial is
        // applied without a branch.
        for (int k = 0; k < 8; ++k)
            c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1)));
    }
    return ~c;
}

// Most significant byte first, as PNG stores numbers: 0x01020304 becomes 01 02 03 04. The caller
// must make sure that four bytes exist from at onwards.
void PutBE(std::vector<uint8_t>& b, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = uint8_t(v >> (24 - 8 * i));
}

// Rewrites the first two 32-bit values of a PNG chunk (IHDR: width and height;
// pHYs: pixels per unit on both axes) and its CRC.
std::vector<uint8_t> PatchPngChunk(std::vector<uint8_t> png, const char* type, uint32_t a, uint32_t b)
{
    // Chunks start after the 8-byte signature. Each has 12 bytes around its data: length, type and
    // CRC. IHDR at 8 holds 13 data bytes, so the next chunk starts at 8 + 12 + 13 = 33.
    for (size_t at = 8; at + 12 <= png.size();) {
        const uint32_t length = uint32_t(png[at]) << 24 | png[at + 1] << 16 | png[at + 2] << 8 | png[at + 3];
        if (std::memcmp(&png[at + 4], type, 4) == 0) {
            // The chunk needs at least 8 data bytes. What follows them, such as the unit byte of
            // pHYs, stays as the encoder wrote it.
            PutBE(png, at + 8, a);
            PutBE(png, at + 12, b);
            // Must come after both values are written, since the CRC covers the type and the data
            // (length + 4 bytes from at + 4) but not the length field.
            PutBE(png, at + 8 + length, Crc32(&png[at + 4], length + 4));
            return png;
        }
        at += 12 + length;
    }
    // Marks the test as failed but carries on, handing back the unpatched picture.
    ADD_FAILURE() << "no " << type << " chunk";
    return png;
}

// Rewrites the XResolution and YResolution rationals of a TIFF's first directory.
std::vector<uint8_t> PatchTiffResolution(std::vector<uint8_t> tiff, uint32_t numerator, uint32_t denominator)
{
    // A TIFF starts with "II" for little-endian or "MM" for big-endian, and the order holds for
    // every number read or written below.
    const bool le = tiff.at(0) == 'I';
    // Reads n bytes as a number in the file's order. Going through at() makes a bad offset throw
    // instead of reading past the end.
    const auto get = [&](size_t at, int n) {
        uint32_t v = 0;
        for (int i = 0; i < n; ++i)
            v |= uint32_t(tiff.at(at + (le ? i : n - 1 - i))) << (8 * i);
        return v;
    };
    const auto put = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            tiff.at(at + (le ? i : 3 - i)) = uint8_t(v >> (8 * i));
    };
    // Bytes 4 to 7 of the header hold the offset of the first directory.
    const uint32_t ifd = get(4, 4);
    int patched = 0;
    for (uint32_t i = 0, n = get(ifd, 2); i < n; ++i) {
        // A directory is a 2-byte entry count followed by 12-byte entries. With the directory at
        // 8, the entries start at 10, 22, 34 and so on.
        const size_t entry = ifd + 2 + size_t(i) * 12;
        const uint32_t tag = get(entry, 2);
        // 282 is XResolution and 283 YResolution. A rational takes 8 bytes and does not fit the
        // entry's 4-byte value field, so that field holds the offset of the numerator, with the
        // denominator 4 bytes on.
        if (tag == 282 || tag == 283) {
            const uint32_t at = get(entry + 8, 4);
            put(at, numerator);
            put(at + 4, denominator);
            ++patched;
        }
    }
    // Both axes must have been found, or the cases built on this would be testing the encoder's
    // own resolution.
    EXPECT_EQ(patched, 2);
    return tiff;
}

// Gives each test its own folder of descriptors and pictures, and undoes the shared lookup state
// afterwards.
class DocumentBackgroundItems : public ::testing::Test {
protected:
    void TearDown() override
    {
        // Settings and the item cache are reached through free functions and not held by the
        // fixture, so they are reset here to keep one test's folders from answering another's UUID
        // lookup.
        QorTest::InstallSettings({});
        QorSoftware::QorResources::ClearCacheForFindItem();
    }

    // A descriptor in its own folder with the picture files given (name, bytes).
    std::wstring Item(const std::string& name, const std::string& kind, const std::string& uuid,
                      const std::map<std::string, std::string>& files, const std::string& extra = {})
    {
        std::map<std::string, std::string> assoc;
        for (const auto& [key, bytes] : files) {
            // The extension is the same for PNG, JPEG and TIFF, so it gives no hint of the kind;
            // that has to come from the bytes.
            assoc[key] = key + ".pic";
            m_dir.write(name + "/" + assoc[key], bytes);
        }
        // The extra text goes to the descriptor as raw JSON, which is why callers that use it
        // begin with a comma.
        m_dir.write(name + "/item.qorres", QorTest::Descriptor(kind, uuid, name, assoc, extra));
        return m_dir.wpath(name + "/item.qorres");
    }

    QorTest::ScratchFolder m_dir;
};

} // namespace

// 600 pixels at 300 dpi are 2 inches, and 2 * 254 = 508 tenths of a millimetre; 300 pixels give
// 254.
TEST_F(DocumentBackgroundItems, GarmentPngAt300DpiHasItsPrintedSize)
{
    const auto png = Png(600, 300, 300);
    CDocumentBackground bg;
    ASSERT_EQ(bg.SetBackgroundFromQorResPath(Item("g", "garmentBackground", "u-g", {{"image", Str(png)}})),
              EBackgroundStatus::Ok);
    const auto r = bg.CloneBackground();
    ASSERT_TRUE(r);
    EXPECT_EQ(r->Type, 0);
    EXPECT_EQ(r->ImageFormat, 1);
    EXPECT_EQ(r->IsTiled, 0);
    EXPECT_EQ(r->Alpha, 255);
    EXPECT_EQ(r->Rotation, 0);
    EXPECT_EQ(r->Thickness, 0);
    EXPECT_EQ(r->ImageOffset, (libQh4::Qh4Point{0, 0}));
    EXPECT_NEAR(r->RenderingSize.cx, 508.0f, 0.1f);
    EXPECT_NEAR(r->RenderingSize.cy, 254.0f, 0.1f);
    EXPECT_EQ(bg.BackgroundUUID(), L"u-g");
    EXPECT_TRUE(r->MaskData.empty());

    // The stored bytes are a PNG of the same pixels.
    Graphics::DIB_ARGB dib;
    ASSERT_TRUE(Graphics::MakeImageIO()->CreateDIBFromImageFileBytes(r->ImageData.data(),
                                                                     uint32_t(r->ImageData.size()), dib));
    EXPECT_EQ(dib.format, Graphics::ImageFileFormat::Png);
    EXPECT_EQ(dib.pixels, Pattern(600, 300));
}

// Kind and resolution of each picture file, and what the record holds.
TEST_F(DocumentBackgroundItems, PictureKindsAndResolutions)
{
    // format is the record's ImageFormat number, while stored is the kind recognised from the
    // bytes it holds. They are checked separately because a TIFF goes in but a PNG is kept.
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        uint8_t format;
        Graphics::ImageFileFormat stored;
        float width, height;
    } cases[] = {
        // No pHYs: the default resolution.
        {"plain", Png(72, 144), 1, Graphics::ImageFileFormat::Png, 254.0f, 508.0f},
        {"jpeg", Jpeg(150, 75, 150), 2, Graphics::ImageFileFormat::Jpeg, 254.0f, 127.0f},
        // TIFF is kept, as PNG, at its own resolution.
        {"tiff", Tiff(200, 100, 200), 1, Graphics::ImageFileFormat::Png, 254.0f, 127.0f},
        // A pHYs of 0 counts as none.
        {"phys0", PatchPngChunk(Png(72, 72, 300), "pHYs", 0, 0), 1, Graphics::ImageFileFormat::Png, 254.0f, 254.0f},
        // TIFF resolutions of 0 and of 0 / 0: the default.
        {"tiffres0", PatchTiffResolution(Tiff(72, 36, 300), 0, 1), 1, Graphics::ImageFileFormat::Png, 254.0f, 127.0f},
        {"tiffres00", PatchTiffResolution(Tiff(72, 36, 300), 0, 0), 1, Graphics::ImageFileFormat::Png, 254.0f, 127.0f},
    };
    for (const Case& c : cases) {
        // Names the case in failure messages. An ASSERT that fails inside the loop ends the whole
        // test, so later cases do not run.
        SCOPED_TRACE(c.name);
        CDocumentBackground bg;
        ASSERT_EQ(bg.SetBackgroundFromQorResPath(Item(c.name, "garmentBackground", "u", {{"image", Str(c.bytes)}})),
                  EBackgroundStatus::Ok);
        const auto r = bg.CloneBackground();
        EXPECT_EQ(r->ImageFormat, c.format);
        EXPECT_NEAR(r->RenderingSize.cx, c.width, 0.1f);
        EXPECT_NEAR(r->RenderingSize.cy, c.height, 0.1f);
        ASSERT_FALSE(r->ImageData.empty());
        EXPECT_EQ(Graphics::RecogniseImageFileFormat(r->ImageData.data(), r->ImageData.size()), c.stored);
    }
    // The TIFF's pixels survive exactly.
    CDocumentBackground bg;
    ASSERT_EQ(bg.SetBackgroundFromQorResPath(Item("t2", "quiltBlockBackground", "u", {{"image", Str(Tiff(9, 4, 96))}})),
              EBackgroundStatus::Ok);
    std::vector<uint8_t> image, mask;
    ASSERT_TRUE(bg.GetBackgroundImageData(image, mask));
    Graphics::DIB_ARGB dib;
    ASSERT_TRUE(Graphics::MakeImageIO()->CreateDIBFromImageFileBytes(image.data(), uint32_t(image.size()), dib));
    EXPECT_EQ(dib.pixels, Pattern(9, 4));
    EXPECT_EQ(bg.CloneBackground()->Type, 1);
}

// One object is loaded again and again here, so each successful load also shows that it replaces
// the one before.
TEST_F(DocumentBackgroundItems, MaskFabricKindsAndOverride)
{
    CDocumentBackground bg;
    ASSERT_EQ(bg.SetBackgroundFromQorResPath(Item("m", "garmentBackground", "u",
                                                  {{"image", Str(Png(10, 10))}, {"mask", Str(Png(10, 10))}})),
              EBackgroundStatus::Ok);
    // A mask changes the format number too: the same kind of PNG without one gives 1.
    EXPECT_EQ(bg.CloneBackground()->ImageFormat, 3);
    EXPECT_FALSE(bg.CloneBackground()->MaskData.empty());

    ASSERT_EQ(bg.SetBackgroundFromQorResPath(Item("f", "fabricBackground", "u", {{"image", Str(Png(10, 10))}})),
              EBackgroundStatus::Ok);
    EXPECT_EQ(bg.CloneBackground()->Type, 2);
    EXPECT_TRUE(bg.IsBackgrountTiled());

    // A usable override stands in for the picture's resolution; a bad one is ignored.
    ASSERT_EQ(bg.SetBackgroundFromQorResPath(
                  Item("o", "garmentBackground", "u", {{"image", Str(Png(100, 50, 300))}}, ",\"dpiOverride\":\"50\"\n")),
              EBackgroundStatus::Ok);
    // At the override of 50 dpi, 100 pixels give 100 / 50 * 254 = 508. The picture's own 300 dpi
    // would have given about 84.
    EXPECT_EQ(bg.BackgroundSize(), (SizeI{508, 254}));
    ASSERT_EQ(bg.SetBackgroundFromQorResPath(
                  Item("o2", "garmentBackground", "u", {{"image", Str(Png(300, 300, 300))}}, ",\"dpiOverride\":\"0\"\n")),
              EBackgroundStatus::Ok);
    EXPECT_EQ(bg.BackgroundSize(), (SizeI{254, 254}));

    // Kinds that are no background give none and keep the current one.
    for (const char* kind : {"bead", "font", ""}) {
        SCOPED_TRACE(kind);
        // The refused items carry the UUID "other", so a background replaced by mistake would show
        // in the next check.
        EXPECT_EQ(bg.SetBackgroundFromQorResPath(Item(std::string("k") + kind, kind, "other", {{"image", Str(Png(4, 4))}})),
                  EBackgroundStatus::NotABackground);
        EXPECT_EQ(bg.BackgroundUUID(), L"u");
    }
    EXPECT_EQ(bg.SetBackgroundFromQorResPath(m_dir.wpath("none/item.qorres")), EBackgroundStatus::NoItem);
    // A descriptor that exists but names no picture gives NoImage, as distinct from NoItem above,
    // where there is no descriptor at all.
    EXPECT_EQ(bg.SetBackgroundFromQorResPath(Item("noimg", "garmentBackground", "x", {})), EBackgroundStatus::NoImage);
    EXPECT_EQ(bg.BackgroundUUID(), L"u");
}

// Picture files from outside: a status, the background unchanged, no huge allocation.
TEST_F(DocumentBackgroundItems, BadPictureFilesGiveStatus)
{
    const auto good = Png(16, 8, 300);
    // "empty" is a file of no bytes, hence unreadable and not NoImage. "header" is cut to the bare
    // PNG signature. "huge" claims 30000 x 30000 pixels, 3.6 GB at 4 bytes each, under a correct
    // CRC, so the checksum cannot be what rejects it.
    struct Case {
        const char* name;
        std::string image, mask;
        EBackgroundStatus status;
    } cases[] = {
        {"empty", "", "", EBackgroundStatus::ImageUnreadable},
        {"truncated", Str(good).substr(0, good.size() / 2), "", EBackgroundStatus::ImageUnreadable},
        {"header", Str(good).substr(0, 8), "", EBackgroundStatus::ImageUnreadable},
        {"huge", Str(PatchPngChunk(good, "IHDR", 30000, 30000)), "", EBackgroundStatus::ImageUnreadable},
        {"text", "not a picture at all", "", EBackgroundStatus::ImageUnreadable},
        {"tifftrunc", Str(Tiff(8, 8, 72)).substr(0, 40), "", EBackgroundStatus::ImageUnreadable},
        {"jpegtrunc", Str(Jpeg(8, 8, 72)).substr(0, 30), "", EBackgroundStatus::ImageUnreadable},
        {"badmask", Str(good), Str(good).substr(0, 20), EBackgroundStatus::MaskUnreadable},
    };
    CDocumentBackground bg;
    ASSERT_EQ(bg.SetBackgroundFromQorResPath(Item("keep", "garmentBackground", "kept", {{"image", Str(good)}})),
              EBackgroundStatus::Ok);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::map<std::string, std::string> files{{"image", c.image}};
        // An empty mask string means that no mask is listed, so only "badmask" reaches the mask
        // status; its image is good.
        if (!c.mask.empty())
            files["mask"] = c.mask;
        EXPECT_EQ(bg.SetBackgroundFromQorResPath(Item(c.name, "garmentBackground", c.name, files)), c.status);
        EXPECT_EQ(bg.BackgroundUUID(), L"kept");
    }
    // The largest pHYs: decoded, a tiny but finite size.
    ASSERT_EQ(bg.SetBackgroundFromQorResPath(Item("physmax", "garmentBackground", "m",
                                                  {{"image", Str(PatchPngChunk(good, "pHYs", 0xFFFFFFFFu,
                                                                               0xFFFFFFFFu))}})),
              EBackgroundStatus::Ok);
    // pHYs counts pixels per metre, so 4294967295 is about 109 million dpi and 16 pixels come to
    // roughly 0.00004. As whole numbers the size is then 0 by 0.
    const auto r = bg.CloneBackground();
    EXPECT_TRUE(std::isfinite(r->RenderingSize.cx));
    EXPECT_GE(r->RenderingSize.cx, 0.0f);
    EXPECT_LT(r->RenderingSize.cx, 1.0f);
    EXPECT_EQ(bg.BackgroundSize(), (SizeI{0, 0}));
}

// Pictures from an independent encoder: ImageMagick's density in pHYs, in the JFIF
// header and in the TIFF resolution tags, and a PNG without any.
TEST_F(DocumentBackgroundItems, ImageMagickPicturesKeepTheirResolution)
{
    if (!QorTest::HaveTool("convert"))
        GTEST_SKIP() << "ImageMagick's convert is not installed";
    // Sizes follow from 60 x 30 pixels: at 300 dpi, 60 / 300 * 254 = 50.8. Without pHYs the
    // default of 72 dpi applies.
    struct Case {
        const char* file;
        const char* options;
        uint8_t format;
        float width, height;
    } cases[] = {
        {"a300.png", "-units PixelsPerInch -density 300", 1, 50.8f, 25.4f},
        {"nophys.png", "-define png:exclude-chunk=pHYs", 1, 60 / 72.0f * 254, 30 / 72.0f * 254},
        {"b150.jpg", "-units PixelsPerInch -density 150", 2, 101.6f, 50.8f},
        {"c200.tif", "-units PixelsPerInch -density 200", 1, 76.2f, 38.1f},
    };
    m_dir.mkdir("im");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string path = m_dir.path(std::string("im/") + c.file);
        // Error output is merged into the captured text so that a failed conversion explains
        // itself in the assertion.
        const auto made =
            QorTest::RunCommand("convert -size 60x30 gradient:red-blue " + std::string(c.options) + " '" + path + "' 2>&1");
        ASSERT_TRUE(made.ok()) << made.output;
        std::ifstream in(path, std::ios::binary);
        // The extra parentheses around the first iterator keep the line from being parsed as a
        // function declaration.
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        CDocumentBackground bg;
        ASSERT_EQ(bg.SetBackgroundFromQorResPath(Item(std::string("im-") + c.file, "garmentBackground", "u",
                                                      {{"image", bytes}})),
                  EBackgroundStatus::Ok);
        const auto r = bg.CloneBackground();
        EXPECT_EQ(r->ImageFormat, c.format);
        // The tolerance absorbs rounding in the file: 300 dpi is stored in pHYs as 11811 pixels
        // per metre, which reads back as 299.9994.
        EXPECT_NEAR(r->RenderingSize.cx, c.width, 0.05f);
        EXPECT_NEAR(r->RenderingSize.cy, c.height, 0.05f);
        EXPECT_FALSE(r->ImageData.empty());
    }
}

TEST_F(DocumentBackgroundItems, UuidPrefersTheUserFolder)
{
    // The two items sharing a UUID differ in kind, so the record's Type tells which folder won: 0
    // for the user's garment, 2 for the system's fabric.
    Item("usr/a", "garmentBackground", "same", {{"image", Str(Png(72, 72))}});
    Item("sys/a", "fabricBackground", "same", {{"image", Str(Png(72, 72))}});
    Item("sys/b", "quiltBlockBackground", "only-sys", {{"image", Str(Png(72, 72))}});
    // The roots must be set before the first lookup by UUID, as these settings are what point it
    // at the scratch folders.
    QorTest::InstallSettings({{"UsrBackgroundRootFolder", m_dir.wpath("usr")},
                              {"SysBackgroundRootFolder", m_dir.wpath("sys")}});
    CDocumentBackground bg;
    EXPECT_EQ(bg.SetBackground(std::wstring{}), EBackgroundStatus::NoItem);
    ASSERT_EQ(bg.SetBackground(std::wstring(L"same")), EBackgroundStatus::Ok);
    EXPECT_EQ(bg.CloneBackground()->Type, 0);
    ASSERT_EQ(bg.SetBackground(std::wstring(L"only-sys")), EBackgroundStatus::Ok);
    EXPECT_EQ(bg.CloneBackground()->Type, 1);
    // A failed lookup leaves the background found before it in place.
    EXPECT_EQ(bg.SetBackground(std::wstring(L"missing")), EBackgroundStatus::NoItem);
    EXPECT_EQ(bg.BackgroundUUID(), L"only-sys");
}

TEST(DocumentBackground, RenderingSizeNeverDividesByZero)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Besides zero, negatives, NaN and infinity, a finite but absurd 1e300 also falls back to the
    // default, so 72 pixels measure one inch, 254.
    for (double dpi : {0.0, -3.0, nan, std::numeric_limits<double>::infinity(), 1e300}) {
        SCOPED_TRACE(dpi);
        EXPECT_EQ(BackgroundDpiOrDefault(dpi), kDefaultBackgroundDpi);
        const auto s = BackgroundRenderingSize(72, 144, dpi, dpi);
        EXPECT_FLOAT_EQ(s.cx, 254.0f);
        EXPECT_FLOAT_EQ(s.cy, 508.0f);
    }
    const auto s = BackgroundRenderingSize(3000, 1500, 300, 300);
    EXPECT_FLOAT_EQ(s.cx, 2540.0f);
    EXPECT_FLOAT_EQ(s.cy, 1270.0f);
}

// Works on records made in memory, without files. The steps build on each other: offset, angle and
// alpha carry over until SetBackground is called again.
TEST(DocumentBackground, MovesTurnsAndFades)
{
    CDocumentBackground bg;
    // Without a background nothing changes.
    EXPECT_FALSE(bg.SetBackgroundRotation(10));
    EXPECT_FALSE(bg.OffsetBackground(1, 1));
    EXPECT_FALSE(bg.SetBackgroundAlph(1));
    EXPECT_FALSE(bg.SetBackground(std::shared_ptr<libQh4::Background>{}));
    EXPECT_FALSE(bg.HasBackground());
    EXPECT_FALSE(bg.CloneBackground());
    EXPECT_EQ(bg.BackgroundCenter(), (PointI{0, 0}));
    EXPECT_EQ(bg.BackgroundSize(), (SizeI{0, 0}));
    EXPECT_EQ(bg.BackgroundRotation(), 0.0f);
    EXPECT_EQ(bg.BackgroundAlpha(), 0.0f);
    EXPECT_EQ(bg.BackgroundUUID(), L"");
    EXPECT_FALSE(bg.IsBackgrountTiled());
    // Filled beforehand so that the checks can tell "left alone" from "cleared" when there is no
    // background.
    std::vector<uint8_t> image{1}, mask{2};
    EXPECT_FALSE(bg.GetBackgroundImageData(image, mask));
    EXPECT_EQ(image, std::vector<uint8_t>{1});
    EXPECT_EQ(mask, std::vector<uint8_t>{2});

    auto record = std::make_shared<libQh4::Background>();
    record->ImageOffset = {100, -100};
    // Fractions on both sides of zero show that BackgroundSize truncates towards zero: 2540.9
    // gives 2540 and -12.7 gives -12, not -13.
    record->RenderingSize = {2540.9f, -12.7f};
    record->ImageData = {7, 8};
    ASSERT_TRUE(bg.SetBackground(record));
    record->ImageData.clear(); // the document keeps its own copy
    EXPECT_TRUE(bg.GetBackgroundImageData(image, mask));
    EXPECT_EQ(image, (std::vector<uint8_t>{7, 8}));
    EXPECT_TRUE(mask.empty());

    // The record keeps the angle in whole tenths of a degree, so 12.34 is stored as 123 and read
    // back as 12.3. A NaN is refused and the 123 stays.
    ASSERT_TRUE(bg.SetBackgroundRotation(12.34f));
    EXPECT_EQ(bg.CloneBackground()->Rotation, 123);
    EXPECT_FLOAT_EQ(bg.BackgroundRotation(), 12.3f);
    EXPECT_FALSE(bg.SetBackgroundRotation(std::numeric_limits<float>::quiet_NaN()));
    EXPECT_EQ(bg.CloneBackground()->Rotation, 123);

    // 0.5 * 255 = 127.5 is cut to 127, so the alpha read back is about 0.498 and not the 0.5 that
    // was set.
    ASSERT_TRUE(bg.SetBackgroundAlph(0.5f));
    EXPECT_EQ(bg.CloneBackground()->Alpha, 127);
    EXPECT_FLOAT_EQ(bg.BackgroundAlpha(), 127 / 255.0f);

    ASSERT_TRUE(bg.OffsetBackground(-20, 15));
    EXPECT_EQ(bg.BackgroundCenter(), (PointI{80, -85}));
    // 16-bit sums wrap.
    ASSERT_TRUE(bg.OffsetBackground(32767, 0));
    // 80 + 32767 = 32847 is beyond the 16-bit maximum of 32767 and comes out as -32689.
    EXPECT_EQ(bg.BackgroundCenter().x, 80 + 32767 - 65536);

    EXPECT_EQ(bg.BackgroundSize(), (SizeI{2540, -12}));
    // A record from a file with sizes no int holds.
    record->RenderingSize = {std::numeric_limits<float>::quiet_NaN(), 1e30f};
    ASSERT_TRUE(bg.SetBackground(record));
    // NaN becomes 0 and a value too large is held at the int maximum, since converting either
    // directly to an int is undefined in C++.
    EXPECT_EQ(bg.BackgroundSize(), (SizeI{0, std::numeric_limits<int32_t>::max()}));

    // Clones are deep.
    auto clone = bg.CloneBackground();
    clone->Alpha = 1;
    // 0 is the alpha of the record set last, which replaced the earlier 127; the 1 written to the
    // clone has not reached the document.
    EXPECT_EQ(bg.CloneBackground()->Alpha, 0);
    bg.DeleteBackground();
    EXPECT_FALSE(bg.HasBackground());
}

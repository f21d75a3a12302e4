/*
 * Checks the 32-bit picture class as a pixel store: alpha premultiplication, the operations that
 * replace or hand over its pixels, and its binary dump form. The size, the pixels and the
 * premultiplied flag have to move together through clone, swap and detach. DumpToBytes and
 * UnDumpFromBytes run the FILE-based dump functions on memory, so the exact bytes can be compared
 * and then damaged on purpose. A load that fails must throw and leave the target as it was.
 */
#include "Graphics/ColourMap32bit.h"

#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>
#include <vector>

using namespace QorSoftware::Graphics;

namespace {

std::vector<uint8_t> DumpToBytes(const CColourMap32bit& image)
{
    char* buffer = nullptr;
    size_t size = 0;
    FILE* f = open_memstream(&buffer, &size);
    // The stream owns a growing buffer; its address and size are dependable only after the fclose
    // below, and the caller then has to free it.
    image.Dump(f);
    std::fclose(f);
    std::vector<uint8_t> bytes(buffer, buffer + size);
    std::free(buffer);
    return bytes;
}

// Takes the bytes by value because fmemopen wants a writable pointer. It returns void because
// ASSERT_NE can only be used in a void function.
void UnDumpFromBytes(CColourMap32bit& image, std::vector<uint8_t> bytes)
{
    FILE* f = fmemopen(bytes.data(), bytes.size(), "rb");
    ASSERT_NE(f, nullptr);
    try {
        image.UnDump(f);
    } catch (...) {
        // Closes the stream before passing the exception on, so the refusal tests can inspect it
        // without leaking a FILE.
        std::fclose(f);
        throw;
    }
    std::fclose(f);
}

} // namespace

TEST(ColourMap32bit, PremultiplyRoundsAndUnpremultiplyRestores)
{
    EXPECT_EQ(PremultiplyARGB(0x80402010u), 0x80201008u);
    // Rounding makes the round trip exact: 0x40 becomes 64 * 128 / 255 = 32.1, so 0x20, and back
    // 32 * 255 / 128 = 63.75, which must round up to 64.
    EXPECT_EQ(UnPremultiplyARGB(0x80201008u), 0x80402010u);
    EXPECT_EQ(PremultiplyARGB(0x00FFFFFFu), 0u);
    // With alpha 0 the colour is lost for good, so the way back yields 0 and not the original
    // word.
    EXPECT_EQ(UnPremultiplyARGB(PremultiplyARGB(0x00123456u)), 0u);
    EXPECT_EQ(PremultiplyARGB(0xFF123456u), 0xFF123456u);

    uint8_t a = 128, r = 0x10, g = 0x20, b = 0x40;
    PremultiplyARGB(a, r, g, b);
    EXPECT_EQ(a, 128);
    EXPECT_EQ(r, 0x08);
    EXPECT_EQ(g, 0x10);
    EXPECT_EQ(b, 0x20);
    UnPremultiplyARGB(a, r, g, b);
    EXPECT_EQ(b, 0x40);
}

TEST(ColourMap32bit, PictureConversionsRunOnceAndKeepTheFlagTruthful)
{
    CColourMap32bit image(2, 1);
    image.GetData()[0] = 0x80402010u;
    image.GetData()[1] = 0xFF010203u;
    image.ConvertToPremultipliedAlpha();
    // The flag turns the second call into a no-op; otherwise the blue 0x20 would be halved again
    // to 0x10.
    image.ConvertToPremultipliedAlpha();
    EXPECT_TRUE(image.premultiplied);
    EXPECT_EQ(image.GetData()[0], 0x80201008u);
    EXPECT_EQ(image.GetData()[1], 0xFF010203u);
    image.ConvertToUnPremultipliedAlpha();
    EXPECT_FALSE(image.premultiplied);
    EXPECT_EQ(image.GetData()[0], 0x80402010u);
}

TEST(ColourMap32bit, StoreOperationsKeepSizeAndPixelsTogether)
{
    CColourMap32bit empty;
    EXPECT_EQ(empty.GetData(), nullptr);
    // An empty picture counts as fully transparent and yet as having no transparency, so the two
    // answers are not opposites.
    EXPECT_TRUE(empty.IsFullyTransparent());
    EXPECT_FALSE(empty.HasTransparency());

    const uint32_t px[6] = {1, 2, 3, 4, 5, 0xFF000006u};
    CColourMap32bit image;
    image.SetData(px, 3, 2);
    EXPECT_EQ(image.GetSize(), (SizeI{3, 2}));
    EXPECT_EQ(image.GetData()[5], 0xFF000006u);
    EXPECT_TRUE(image.HasTransparency());
    image.Fill(0xFFFFFFFFu);
    EXPECT_FALSE(image.HasTransparency());

    image.premultiplied = true;
    auto clone = image.Clone();
    EXPECT_TRUE(clone->premultiplied);
    EXPECT_EQ(clone->GetSize(), (SizeI{3, 2}));

    CColourMap32bit other(1, 1);
    other.swap(image);
    EXPECT_EQ(other.GetSize(), (SizeI{3, 2}));
    EXPECT_TRUE(other.premultiplied);
    EXPECT_EQ(image.GetSize(), (SizeI{1, 1}));

    // Detaching hands the pixels and size to the caller and leaves an empty 0 x 0 picture with no
    // store.
    auto d = other.detach();
    EXPECT_EQ(d.pixels.size(), 6u);
    EXPECT_EQ(d.size, (SizeI{3, 2}));
    EXPECT_EQ(other.GetSize(), (SizeI{0, 0}));
    EXPECT_EQ(other.GetData(), nullptr);

    // The members of the returned value refer to the picture itself, so setting them changes its
    // size. ResizeAndFill takes a pixel count, not a size; until it runs, the 2 x 2 size does not
    // match the single stored pixel.
    auto ref = image.ImplData();
    ref.width = 2;
    ref.height = 2;
    image.ResizeAndFill(4, 0x11u);
    EXPECT_EQ(image.GetSize(), (SizeI{2, 2}));
    EXPECT_EQ(image.GetData()[3], 0x11u);
}

TEST(ColourMap32bit, DumpFormIsMagicSizeAndLittleEndianPixels)
{
    CColourMap32bit image(1, 1);
    image.GetData()[0] = 0x11223344u;
    const std::vector<uint8_t> expected = {
        'C', 'C', 'o', 'l', 'o', 'u', 'r', 'M', 'a', 'p', '3', '2', 'b', 'i', 't', // magic, no terminator
        0x01, 0x00, 0x00, 0x00,                                                   // width
        0x01, 0x00, 0x00, 0x00,                                                   // height
        0x44, 0x33, 0x22, 0x11,                                                   // pixel: R G B A
    };
    EXPECT_EQ(DumpToBytes(image), expected);
    // An empty picture still writes its header: 15 magic bytes plus two 4-byte sizes make 23.
    EXPECT_EQ(DumpToBytes(CColourMap32bit()).size(), 23u);

    CColourMap32bit back;
    UnDumpFromBytes(back, expected);
    EXPECT_EQ(back.GetSize(), (SizeI{1, 1}));
    EXPECT_EQ(back.GetData()[0], 0x11223344u);
}

TEST(ColourMap32bit, UnDumpRefusesBadMagicTruncationAndWrappingSizes)
{
    CColourMap32bit source(3, 2);
    source.Fill(0xFF00FF00u);
    const std::vector<uint8_t> good = DumpToBytes(source);

    std::vector<uint8_t> badMagic = good;
    badMagic[0] = 'X';
    std::vector<uint8_t> truncated(good.begin(), good.end() - 1);
    // 20 bytes end one byte into the height field, after 15 for the magic and 4 for the width.
    std::vector<uint8_t> headerOnly(good.begin(), good.begin() + 20);
    // 65536 x 65536 wraps to 0 pixels in 32 bits.
    std::vector<uint8_t> wrapping(good.begin(), good.begin() + 15);
    // A product taken in 32 bits would ask for no pixels, and this file without pixels would then
    // look complete.
    wrapping.insert(wrapping.end(), {0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x00});
    // 40000 x 40000 promised, no pixels given: refused without a 6 GB allocation.
    std::vector<uint8_t> huge(good.begin(), good.begin() + 15);
    huge.insert(huge.end(), {0x40, 0x9C, 0x00, 0x00, 0x40, 0x9C, 0x00, 0x00, 1, 2, 3, 4});

    for (const auto& bytes : {badMagic, truncated, headerOnly, wrapping, huge}) {
        // The target starts with a known pixel, so the checks after the throw show that a refused
        // load changes neither size nor content.
        CColourMap32bit target(1, 1);
        target.GetData()[0] = 0xAABBCCDDu;
        try {
            UnDumpFromBytes(target, bytes);
            ADD_FAILURE() << "accepted " << bytes.size() << " bytes";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "Unable to load CColourMap32bit");
        }
        EXPECT_EQ(target.GetSize(), (SizeI{1, 1}));
        EXPECT_EQ(target.GetData()[0], 0xAABBCCDDu);
    }
}

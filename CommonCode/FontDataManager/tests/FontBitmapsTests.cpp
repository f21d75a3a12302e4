/*
 * Checks how a font database keeps glyph pictures: the byte layout of the bitmap block, the choice
 * among sizes, replacement, conversion of old pictures, and damage. The tests build fonts in
 * memory, store pictures or plant them in raw bytes, and read them back through LoadBitmapForGlyph
 * or ReadBitmaps. Where bytes matter, Detach closes the font and hands over its storage, and the
 * bytes are compared, or altered and opened again through MemoryFont.
 */
#include "FontFixtures.h"

#include "FontDataManager/FontBitmaps.h"

#include <gtest/gtest.h>

using namespace FontFixtures;
using QorSoftware::FdbBmpSet;

namespace {

// A writable font in memory.
struct MemoryFont {
    MemoryFont() { db.CreateFontDatabaseInMemory(); }
    // Despite the name of the call, a font opened this way accepts changes; the conversion test
    // below writes a block into one.
    explicit MemoryFont(const std::vector<uint8_t>& bytes) { db.OpenReadOnlyMemoryDatabase(bytes.data(), bytes.size()); }
    CFontDatabase db;
};

// Seeds keep test pictures apart: pixel i is the seed plus i times 0x01010101, wrapping at 32
// bits, so two seeds differ at every index.
std::vector<uint32_t> Pixels(uint32_t w, uint32_t h, uint32_t seed)
{
    std::vector<uint32_t> p(std::size_t(w) * h);
    for (std::size_t i = 0; i < p.size(); ++i)
        p[i] = seed + uint32_t(i) * 0x01010101u;
    return p;
}

// A font without a bitmap block whose old offset of the letter A holds a 2 x 2 picture.
std::vector<uint8_t> FontWithOldPicture()
{
    auto bytes = MakeFont({{65, 1}});
    // Taken before the append, so it is the offset at which the picture will start.
    const uint32_t at = uint32_t(bytes.size());
    // Check word, then width and height as 16-bit little-endian numbers; the pixels follow at
    // once.
    const uint8_t picture[] = {0xAA, 0xAA, 0xAA, 0xAA, 2, 0, 2, 0};
    bytes.insert(bytes.end(), picture, picture + sizeof picture);
    // Pixel n holds the bytes 4n to 4n + 3, so pixel 1 reads as 0x07060504.
    for (uint8_t i = 0; i < 16; ++i)
        bytes.push_back(i);
    PutLe32(bytes, 304, at); // oldBitmapOffsets[0]
    return bytes;
}

// Folds the three outcomes into one number: 0 for a loaded picture, -1 when there is none,
// otherwise the code of the exception.
int LoadCode(CFontDatabase& db, uint32_t code)
{
    uint32_t w = 1, h = 1;
    std::vector<uint32_t> pixels;
    try {
        return db.LoadBitmapForGlyph(code, w, h, pixels) ? 0 : -1;
    } catch (const CFontDatabase::Exception& e) {
        return e.code;
    }
}

} // namespace

// Check word, directory (code, width, height, offset) for (65, 2 x 1) and (66, 1 x 1)
// with offsets 32 and 40, the zero code, then the pixels: 44 bytes.
TEST(GlyphBitmaps, BlockOfTwoPicturesIsCheckWordDirectoryThenPixels)
{
    MemoryFont font;
    const uint32_t a[2] = {0x04030201, 0x08070605};
    const uint32_t b[1] = {0x0C0B0A09};
    ASSERT_TRUE(font.db.StoreBitmap(65, 2, 1, a));
    ASSERT_TRUE(font.db.StoreBitmap(66, 1, 1, b));
    // Read after the second store, so that it names the block holding both pictures, and before
    // Detach closes the font.
    const uint32_t at = font.db.header.bitmapBlockOffset;
    const auto bytes = BytesOf(font.db.Detach());
    // Picture offsets count from the check word: 4 bytes for it, 24 for two entries and 4 for the
    // end code make 32, and the 8 bytes of the first picture put the second at 40.
    const std::vector<uint8_t> expected = {
        0xAA, 0xAA, 0xAA, 0xAA,                         // check word
        0x41, 0, 0, 0, 0x02, 0, 0x01, 0, 0x20, 0, 0, 0, // 65, 2 x 1, at 32
        0x42, 0, 0, 0, 0x01, 0, 0x01, 0, 0x28, 0, 0, 0, // 66, 1 x 1, at 40
        0, 0, 0, 0,                                     // end of the directory
        1, 2, 3, 4, 5, 6, 7, 8,                         // the pixels of 65
        9, 10, 11, 12,                                  // the pixels of 66
    };
    ASSERT_GE(bytes.size(), at + expected.size());
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + at, bytes.begin() + at + 44), expected);
    EXPECT_EQ(Le32(bytes, 376), at);

    MemoryFont again(bytes);
    FdbBmpSet pictures;
    // An empty list of codes asks for every picture. The next call names 66 and must replace what
    // the set already holds, not add to it.
    ASSERT_TRUE(QorSoftware::ReadBitmaps(again.db, pictures, {}));
    EXPECT_EQ(pictures.size(), 2u);
    ASSERT_TRUE(QorSoftware::ReadBitmaps(again.db, pictures, {66}));
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_EQ(pictures.begin()->pixels, (std::vector<uint8_t>{9, 10, 11, 12}));
}

TEST(GlyphBitmaps, NearestSizeWinsAndTheSmallerOnEqualDistance)
{
    MemoryFont font;
    const auto small = Pixels(32, 32, 1), large = Pixels(64, 64, 2);
    // The larger picture goes in first, so the tie at 48, which is 16 away from both sizes, is not
    // won by being stored first.
    font.db.StoreBitmap(65, 64, 64, large.data());
    font.db.StoreBitmap(65, 32, 32, small.data());
    struct Case {
        uint32_t asked, got;
    } cases[] = {{40, 32}, {48, 32}, {60, 64}, {1000, 64}, {0, 32}};
    for (const Case& c : cases) {
        // Width and height go in as the wanted size and come back as the size of the picture
        // found.
        uint32_t w = c.asked, h = c.asked;
        std::vector<uint32_t> pixels;
        ASSERT_TRUE(font.db.LoadBitmapForGlyph(65, w, h, pixels));
        EXPECT_EQ(w, c.got) << c.asked;
        EXPECT_EQ(h, c.got) << c.asked;
        EXPECT_EQ(pixels, c.got == 32 ? small : large) << c.asked;
    }
    EXPECT_EQ(LoadCode(font.db, 66), -1);
}

TEST(GlyphBitmaps, StoringAKnownSizeReplacesItAndOtherSizesAdd)
{
    MemoryFont font;
    const auto one = Pixels(2, 2, 1), two = Pixels(2, 2, 9), three = Pixels(3, 3, 5);
    font.db.StoreBitmap(70, 2, 2, one.data());
    font.db.StoreBitmap(70, 2, 2, two.data());
    font.db.StoreBitmap(70, 3, 3, three.data());
    EXPECT_TRUE(font.db.IsDirty());
    FdbBmpSet pictures;
    QorSoftware::ReadBitmaps(font.db, pictures, {});
    ASSERT_EQ(pictures.size(), 2u);
    uint32_t w = 2, h = 2;
    std::vector<uint32_t> pixels;
    font.db.LoadBitmapForGlyph(70, w, h, pixels);
    EXPECT_EQ(pixels, two);
    // Code 0 would end the directory: refused, and so are sizes beyond 16 bits.
    EXPECT_FALSE(font.db.StoreBitmap(0, 2, 2, one.data()));
    EXPECT_FALSE(font.db.StoreBitmap(71, 70000, 1, one.data()));
    // The refused calls must leave the stored pictures as they were, hence the second count.
    QorSoftware::ReadBitmaps(font.db, pictures, {});
    EXPECT_EQ(pictures.size(), 2u);

    CFontDatabase closed;
    EXPECT_FALSE(closed.StoreBitmap(65, 2, 2, one.data()));
    EXPECT_EQ(LoadCode(closed, 65), -1);
}

TEST(GlyphBitmaps, OldPicturesLoadAndConvertIntoABlockOnce)
{
    const auto bytes = FontWithOldPicture();
    MemoryFont font(bytes);
    uint32_t w = 50, h = 50;
    std::vector<uint32_t> pixels;
    ASSERT_TRUE(font.db.LoadBitmapForGlyph(65, w, h, pixels)); // the asked size is ignored
    EXPECT_EQ(w, 2u);
    EXPECT_EQ(h, 2u);
    ASSERT_EQ(pixels.size(), 4u);
    EXPECT_EQ(pixels[1], 0x07060504u);
    EXPECT_EQ(LoadCode(font.db, 66), -1);
    // Slots count from 65, so 100 would need slot 35 at byte 304 + 35 * 4 = 444, past the 408-byte
    // header.
    EXPECT_EQ(LoadCode(font.db, 100), -1);

    // The answer is 0 for converted, 1 for nothing to convert and 3 for a font that cannot be
    // changed, here a closed one.
    EXPECT_EQ(font.db.TryConvertOldTypeBitmaps(), 0);
    EXPECT_EQ(font.db.header.oldBitmapOffsets[0], 0u);
    EXPECT_NE(font.db.header.bitmapBlockOffset, 0u);
    std::vector<uint32_t> converted;
    w = h = 2;
    ASSERT_TRUE(font.db.LoadBitmapForGlyph(65, w, h, converted));
    EXPECT_EQ(converted, pixels);
    EXPECT_EQ(font.db.TryConvertOldTypeBitmaps(), 1);

    MemoryFont none(MakeFont({{65, 1}}));
    EXPECT_EQ(none.db.TryConvertOldTypeBitmaps(), 1);
    CFontDatabase closed;
    EXPECT_EQ(closed.TryConvertOldTypeBitmaps(), 3);
}

TEST(GlyphBitmaps, DamagedPicturesRaiseCodeTwo)
{
    // One picture only: its entry starts at byte 4 of the block, with width at 8, height at 10 and
    // pixel offset at 12.
    auto block = [] {
        MemoryFont font;
        const auto p = Pixels(2, 2, 1);
        font.db.StoreBitmap(65, 2, 2, p.data());
        return BytesOf(font.db.Detach());
    }();
    const uint32_t at = Le32(block, 376);
    auto badCheck = block;
    badCheck[at] = 0;
    auto huge = block;
    huge[at + 8] = huge[at + 9] = huge[at + 10] = huge[at + 11] = 0xFF; // 65535 x 65535
    auto pastEnd = block;
    PutLe32(pastEnd, at + 12, 0x7FFFFFFF);
    auto cutDirectory = block;
    // Ten bytes keep the check word, the code and the width, but end before the height.
    cutDirectory.resize(at + 10);
    PutLe32(cutDirectory, 300, 0); // no letter map there any more
    auto oldHuge = FontWithOldPicture();
    const uint32_t oldAt = Le32(oldHuge, 304);
    oldHuge[oldAt + 4] = oldHuge[oldAt + 5] = oldHuge[oldAt + 6] = oldHuge[oldAt + 7] = 0xFF;
    auto oldBadCheck = FontWithOldPicture();
    oldBadCheck[Le32(oldBadCheck, 304)] = 1;
    struct Case {
        const char* name;
        const std::vector<uint8_t>* bytes;
    } cases[] = {{"check word", &badCheck}, {"oversized", &huge},     {"past the end", &pastEnd},
                 {"cut directory", &cutDirectory}, {"old oversized", &oldHuge}, {"old check word", &oldBadCheck}};
    for (const Case& c : cases) {
        // Opening happens outside the try block of LoadCode, so it must succeed for every case;
        // the damage may only show when the picture is loaded.
        MemoryFont font(*c.bytes);
        EXPECT_EQ(LoadCode(font.db, 65), 2) << c.name;
    }
    MemoryFont font(badCheck);
    FdbBmpSet pictures;
    EXPECT_THROW(QorSoftware::ReadBitmaps(font.db, pictures, {}), CFontDatabase::Exception);
    const auto p = Pixels(1, 1, 1);
    // Storing another picture fails too, because the pictures of the existing block have to be
    // carried along.
    EXPECT_THROW(font.db.StoreBitmap(66, 1, 1, p.data()), CFontDatabase::Exception);
    MemoryFont old(oldBadCheck);
    EXPECT_THROW(old.db.TryConvertOldTypeBitmaps(), CFontDatabase::Exception);
    EXPECT_NE(old.db.header.oldBitmapOffsets[0], 0u); // nothing changed
}

/*
 * Checks how image areas and their colour list are stored, read back and copied. Serialize works
 * in both directions depending on the archiver, and the combined form puts the colours before the
 * areas. Tests build areas with SampleArea, turn them into bytes with Written, and then read those
 * bytes whole, shortened or altered. Damaged input must be refused without sizing a list from an
 * unchecked count. CopyImageAreas is covered last, as it keeps only what the record keeps.
 */
#include "QuickDesign/ImageToStitches/ImageArea.h"
#include "QuickDesign/ImageToStitches/StitchCreators.h"

#include "CanFileManager/ColourDataArchive.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

using namespace QorSoftware;
using Bytes = std::vector<uint8_t>;

namespace {

// Fills stored and unstored members alike with values other than their defaults, so a test can
// tell which ones pass through the record. The two set pixels match pixelCount.
std::shared_ptr<CImageArea> SampleArea()
{
    auto a = std::make_shared<CImageArea>();
    a->bitmap = std::make_unique<Graphics::BWMap>(3, 2);
    a->bitmap->SetPixel(0, 0);
    a->bitmap->SetPixel(2, 1);
    a->offset = {10, -2};
    a->startPixel = {2, 1};
    a->noInteriorPixel = false;
    a->colourIndex = 4;
    a->pixelCount = 2;
    // The 9 is in the low 32 bits and the 7 in the high 32 bits, which do not survive storage.
    a->flags = 0x700000009ull;
    a->linkStitchType = 2;
    a->linkPoints = {{1, 1}, {2, 2}};
    a->creator = std::make_unique<StitchCreatorClasses::CNullCreator>();
    a->stitchStart = {1, 0};
    a->areaIndex = 5;
    return a;
}

// Takes any callable that writes to a CBaseArchiver, so the same helper serves a single area, a
// list of areas and the combined form.
template <class Writer>
Bytes Written(Writer write)
{
    MemoryWriteArchiverT<CBaseArchiver> out;
    write(out);
    return out.GetBytes();
}

// Makes a colour with one entry. The length of 300 is chosen above 127, so its varint needs two
// bytes.
ColourData Thread(uint32_t colour, const char* code)
{
    ColourData c;
    c.colourCount = 1;
    c.colours[0] = colour;
    c.lengths[0] = 300;
    c.materialType = 8;
    c.weightIndex = 5;
    // A full field, possibly without its terminator, as older writers left it.
    std::memcpy(c.code, code, std::min(std::strlen(code), sizeof c.code));
    std::strncpy(c.name, "Red", sizeof c.name - 1);
    return c;
}

} // namespace

TEST(ImageArea, RecordKeepsStoredFieldsOnly)
{
    ImageAreaList list{SampleArea()};
    const Bytes bytes = Written([&](CBaseArchiver& ar) { Serialize(list, ar); });
    ImageAreaList back;
    MemoryReadArchiverT<CBaseArchiver> in(bytes);
    ASSERT_TRUE(Serialize(back, in));
    ASSERT_EQ(back.size(), 1u);
    const CImageArea& a = *back[0];
    // Compares the bitmaps by content; the reader has made one of its own.
    EXPECT_EQ(*a.bitmap, *list[0]->bitmap);
    EXPECT_EQ(a.offset, (PointI{10, -2}));
    EXPECT_EQ(a.startPixel, (PointI{2, 1}));
    EXPECT_FALSE(a.noInteriorPixel);
    EXPECT_EQ(a.colourIndex, 4u);
    EXPECT_EQ(a.pixelCount, 2u);
    EXPECT_EQ(a.flags, 9u); // the high half is cleared
    // From here on the members are not in the record, so they keep the defaults of a new
    // CImageArea.
    EXPECT_EQ(a.linkStitchType, 0);
    EXPECT_TRUE(a.linkPoints.empty());
    EXPECT_EQ(a.creator, nullptr);
    EXPECT_EQ(a.stitchStart, (PointI{}));
    EXPECT_EQ(a.areaIndex, 0);
}

TEST(ImageArea, AreaAndColourListBytes)
{
    auto area = std::make_shared<CImageArea>();
    area->bitmap = std::make_unique<Graphics::BWMap>(1, 1);
    area->bitmap->SetPixel(0, 0);
    area->offset = {1, 2};
    area->colourIndex = 1;
    area->pixelCount = 1;
    area->flags = CImageArea::kNoStitches;
    ImageAreaList areas{area};
    ColourData none;
    none.colourCount = 0;
    none.materialType = 8;
    none.weightIndex = 5;
    // One colour without entries and one whose code fills its field to the last character cover
    // both ends of the format.
    std::vector<ColourData> colours{none, Thread(0x0000FF, "ABCDEFGHIJKLMN")};
    const Bytes bytes = Written([&](CBaseArchiver& ar) { Serialize(areas, colours, ar); });
    // The length 300 is 2 x 128 + 44, stored low part first: 44 with the continuation bit is AC,
    // then 02. Texts carry their length in front and no terminator. In the bitmap the first pixel
    // is the top bit of its byte, 80.
    const Bytes expected{
        0x02, 0x00, 0x00, 0x00,                   // two colours
        0x00,                                     // no colour entries
        0x08, 0x05, 0x00,                         // material 8, weight 5, not blended
        0x00, 0x00, 0x00,                         // empty code, name, manufacturer
        0x01,                                     // one colour entry
        0xFF, 0x00, 0x00, 0x00, 0xAC, 0x02,       // red, length 300
        0x08, 0x05, 0x00,                         // material, weight, flag
        0x0D, 'A', 'B', 'C', 'D', 'E', 'F', 'G',  // code: 13 of its 14 characters
        'H', 'I', 'J', 'K', 'L', 'M',
        0x03, 'R', 'e', 'd',                      // name
        0x00,                                     // manufacturer
        0x01, 0x00, 0x00, 0x00,                   // one area
        0x01, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x80, // bitmap 1 x 1
        'C', 'I', 'm', 'a', 'g', 'e', 'A', 'r', 'e', 'a', 0x00, 0x00,                  // header
        0x03, 0x00,                               // version 3
        0x01, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, // offset
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, // start pixel
        0x01,                                     // no interior pixel
        0x01, 0x00, 0x00, 0x00,                   // colour index
        0x01, 0x00, 0x00, 0x00,                   // pixel count
        0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, // flags: no stitches
    };
    EXPECT_EQ(bytes, expected);

    ImageAreaList backAreas;
    std::vector<ColourData> backColours;
    MemoryReadArchiverT<CBaseArchiver> in(bytes);
    ASSERT_TRUE(Serialize(backAreas, backColours, in));
    ASSERT_EQ(backColours.size(), 2u);
    EXPECT_EQ(backColours[0].colourCount, 0u);
    EXPECT_STREQ(backColours[1].code, "ABCDEFGHIJKLM");
    EXPECT_STREQ(backColours[1].name, "Red");
    EXPECT_EQ(backColours[1].lengths[0], 300u);
    ASSERT_EQ(backAreas.size(), 1u);
    EXPECT_EQ(backAreas[0]->flags, uint64_t(CImageArea::kNoStitches));
}

TEST(ImageArea, OlderVersionsAndBadRecords)
{
    Bytes v3 = Written([&](CBaseArchiver& ar) { SampleArea()->Serialize(ar); });
    // The text header thus starts at byte 14 and the version at 14 + 12 = 26. Offset and start
    // pixel take the 16 bytes from 28 to 43.
    const size_t header = 12 + 2; // after the bitmap of 3 x 2: its sizes and two bytes
    // Version 1: no interior byte, no flags.
    Bytes v1(v3.begin(), v3.begin() + ptrdiff_t(header + 12 + 2 + 16));
    v1[header + 12] = 1;
    // Byte 44, the interior flag, is left out, and the next eight bytes, colour index and pixel
    // count, are appended. The copy stops before the flags and ends with 52 bytes instead of 61.
    v1.insert(v1.end(), v3.begin() + ptrdiff_t(header + 12 + 2 + 16 + 1), v3.begin() + ptrdiff_t(header + 12 + 2 + 16 + 9));
    CImageArea a;
    // Both members get values that are not defaults, to show what reading version 1 does to them:
    // the interior flag is set to true, while the flags are left alone.
    a.flags = 0x40;
    a.noInteriorPixel = false;
    {
        MemoryReadArchiverT<CBaseArchiver> in(v1);
        ASSERT_TRUE(a.Serialize(in));
    }
    EXPECT_TRUE(a.noInteriorPixel);
    EXPECT_EQ(a.flags, 0x40u);
    EXPECT_EQ(a.colourIndex, 4u);

    Bytes badHeader = v3;
    badHeader[header + 1] = 'X';
    Bytes badVersion = v3;
    badVersion[header + 12] = 4;
    Bytes version0 = v3;
    version0[header + 12] = 0;
    // Covers a wrong letter in the header, versions above and below the accepted range, a record
    // without its last byte and one that ends inside the header text.
    for (const Bytes& bad : {badHeader, badVersion, version0, Bytes(v3.begin(), v3.end() - 1), Bytes(v3.begin(), v3.begin() + 20)}) {
        CImageArea b;
        MemoryReadArchiverT<CBaseArchiver> in(bad);
        EXPECT_FALSE(b.Serialize(in));
    }
}

TEST(ImageArea, ListReadsResizeAndStopAtTheFirstBadRecord)
{
    ImageAreaList two{SampleArea(), SampleArea()};
    const Bytes bytes = Written([&](CBaseArchiver& ar) { Serialize(two, ar); });
    // The list is longer than the stored one, so the read has to shrink it and not merely
    // overwrite its first entries.
    ImageAreaList longer{SampleArea(), SampleArea(), SampleArea(), SampleArea()};
    {
        MemoryReadArchiverT<CBaseArchiver> in(bytes);
        ASSERT_TRUE(Serialize(longer, in));
        EXPECT_EQ(longer.size(), 2u);
    }
    // The second record cut short: the first stays, no empty entry remains.
    ImageAreaList cut;
    MemoryReadArchiverT<CBaseArchiver> in(Bytes(bytes.begin(), bytes.end() - 3));
    EXPECT_FALSE(Serialize(cut, in));
    // A failed read does not empty this list, so a caller has to look at the result and not at the
    // size.
    ASSERT_EQ(cut.size(), 1u);
    EXPECT_NE(cut[0], nullptr);
}

TEST(ImageArea, CountsBeyondTheBytesAreRefusedBeforeSizing)
{
    // The count claims 4294967295 areas with one byte behind it. It has to be compared with the
    // remaining bytes before the list is resized, or the resize alone could exhaust memory.
    const Bytes hugeAreas{0xFF, 0xFF, 0xFF, 0xFF, 0x00};
    ImageAreaList areas{SampleArea()};
    MemoryReadArchiverT<CBaseArchiver> in(hugeAreas);
    EXPECT_FALSE(Serialize(areas, in));
    // The same for the colour list, which comes first in the combined form: 2147483647 colours in
    // seven bytes.
    const Bytes hugeColours{0xFF, 0xFF, 0xFF, 0x7F, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
    std::vector<ColourData> colours;
    MemoryReadArchiverT<CBaseArchiver> in2(hugeColours);
    EXPECT_FALSE(Serialize(areas, colours, in2));
    EXPECT_TRUE(colours.empty());
}

TEST(CompactColourRecord, SurplusEntriesAndLongVarints)
{
    // Twelve entries: the first ten are kept, the rest read and dropped.
    Bytes twelve{0x0C};
    // An entry is a four-byte colour and a varint length. Lengths 1 to 12 fit in one byte, so an
    // entry takes five bytes here.
    for (uint8_t i = 0; i < 12; ++i)
        twelve.insert(twelve.end(), {i, 0x00, 0x00, 0x00, uint8_t(i + 1)});
    // Material, weight, blended flag, empty code, empty name and the manufacturer "Ma". The final
    // EE belongs to no field.
    twelve.insert(twelve.end(), {0x08, 0x05, 0x01, 0x00, 0x00, 0x02, 'M', 'a', 0xEE});
    ColourData c;
    {
        MemoryReadArchiverT<CBaseArchiver> in(twelve);
        Read(in, c);
        // Only the EE may be left. If the two surplus entries were not read through, the fields
        // behind them would be taken from the wrong bytes.
        EXPECT_EQ(in.BytesRemaining(), 1u);
    }
    EXPECT_EQ(c.colourCount, 10u);
    EXPECT_EQ(c.colours[9], 9u);
    EXPECT_EQ(c.lengths[9], 10u);
    EXPECT_EQ(c.blended, 1);
    EXPECT_STREQ(c.manufacturer, "Ma");

    struct Case {
        const char* what;
        Bytes bytes;
    };
    // A varint holds seven bits a byte, so the fifth byte starts at bit 28 and its 10 would be bit
    // 32. The first case is too long although its value is 0. FF FF FF FF 0F is a valid 32-bit
    // number, but no such count of entries fits in the data.
    const Case bad[] = {
        {"six-byte varint", {0x80, 0x80, 0x80, 0x80, 0x80, 0x00, 0x08, 0x05, 0x00, 0x00, 0x00, 0x00}},
        {"fifth byte past 32 bits", {0x80, 0x80, 0x80, 0x80, 0x10, 0x08, 0x05, 0x00, 0x00, 0x00, 0x00}},
        {"text longer than the bytes", {0x00, 0x08, 0x05, 0x00, 0x7F, 'A'}},
        {"count beyond the bytes", {0xFF, 0xFF, 0xFF, 0xFF, 0x0F}},
        {"truncated entry", {0x01, 0xFF, 0x00}},
    };
    for (const Case& k : bad) {
        ColourData d = Thread(0x123456, "X");
        MemoryReadArchiverT<CBaseArchiver> in(k.bytes);
        EXPECT_ANY_THROW(Read(in, d)) << k.what;
        // The exception must leave the colour as it was, so the reader may not write into it
        // before the whole record has been read.
        EXPECT_EQ(d.colours[0], 0x123456u) << k.what;
    }
    // Through the list reader, the same records are a refusal.
    Bytes list{0x01, 0x00, 0x00, 0x00};
    list.insert(list.end(), bad[0].bytes.begin(), bad[0].bytes.end());
    ImageAreaList areas;
    std::vector<ColourData> colours;
    MemoryReadArchiverT<CBaseArchiver> in(list);
    // The list reader turns the exception into a false result, so its callers need no handler for
    // damaged colours.
    EXPECT_FALSE(Serialize(areas, colours, in));
}

TEST(ImageArea, CopyIsDeepAndThroughTheRecord)
{
    ImageAreaList source{SampleArea(), SampleArea()};
    // A different index in the second area shows that the copy keeps the order.
    source[1]->colourIndex = 7;
    ImageAreaList copy;
    ASSERT_TRUE(CopyImageAreas(source, copy));
    ASSERT_EQ(copy.size(), 2u);
    EXPECT_NE(copy[0], source[0]);
    EXPECT_NE(copy[0]->bitmap.get(), source[0]->bitmap.get());
    EXPECT_EQ(copy[1]->colourIndex, 7u);
    // The copy goes through the stored form, so creator and areaIndex fall back to their defaults.
    // Code that needs them has to set them again on the copy.
    EXPECT_EQ(copy[0]->creator, nullptr);
    EXPECT_EQ(copy[0]->areaIndex, 0);
    EXPECT_EQ(source[0]->areaIndex, 5);
}

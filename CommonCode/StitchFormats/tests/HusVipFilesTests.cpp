/*
 * Checks the Hus and Vip file formats by saving a small fixed record list to memory, looking at
 * chosen bytes, and loading the result back. Most tests start from a good saved file and overwrite
 * header fields, offsets or colour entries at known places, then expect a particular load status.
 * This ties the tests to the header layout: the counts at bytes 4 and 8, the extents from 12 and
 * the three section offsets at 20, 24 and 28. Saving and loading need the compression codec, and
 * loading also gets a character encoding.
 */
#include "StitchFormats/FormatTable.h"
#include "StitchFormats/HusVipHelpers.h"
#include "StitchFormats/MachinePalettes.h"

#include "StitchFormatsTestSupport.h"

#include <gtest/gtest.h>

using namespace StitchFormatsTest;

namespace {

// The moves are relative to the previous record. The single colour change makes two colour blocks,
// which is why the tests pass two colours.
const std::vector<CStitch> kRecords = {{kStitchNormal, 10, 5},  {kStitchNormal, -20, 30}, {kStitchJump, 80, 0},
                                       {kStitchNormal, 3, -4},  {kStitchColour, 0, 0},    {kStitchTrim, 0, 0},
                                       {kStitchNormal, -50, -60}, {kStitchEnd, 0, 0}};

std::vector<std::uint8_t> SaveStore(Format f, const std::vector<unsigned>& colours, const std::wstring& note = L"")
{
    CStitches store(1);
    Fill(store, kRecords, colours);
    store.SetNote(note);
    MemoryRetriever out;
    auto codec = MakeHusVipCodec();
    EXPECT_EQ(store.Save(out, f, nullptr, codec.get()), SaveOk);
    return out.Bytes();
}

// The support structure holds plain pointers to the codec and the encoding, so both owners stay in
// scope until Load has returned.
int LoadBytes(const std::vector<std::uint8_t>& bytes, Format f, CStitches& store)
{
    Archivers::MemoryStreamRW in(bytes);
    auto codec = MakeHusVipCodec();
    auto enc = MakeWin1252Encoding();
    DesignDecodingSupport support;
    support.codec = codec.get();
    support.charEncoding = enc.get();
    DesignInfo info;
    return store.Load(in, f, support, info);
}

// Overwrites two bytes in place, low byte first: 0xFFF0 is stored as F0 FF. The vector must
// already reach at + 1.
void Put16(std::vector<std::uint8_t>& b, size_t at, unsigned v)
{
    b[at] = static_cast<std::uint8_t>(v);
    b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}
void Put32(std::vector<std::uint8_t>& b, size_t at, std::uint32_t v)
{
    Put16(b, at, v & 0xFFFF);
    Put16(b, at + 2, v >> 16);
}

} // namespace

TEST(HusVipFiles, HusRoundTripKeepsRecordsAndPaletteColours)
{
    const unsigned red = GetBrennRGB(3), blue = GetBrennRGB(7);
    const auto bytes = SaveStore(Hus, {red, blue});
    // Code number 0xFC5D, version 200, 8 records, 2 colours, hoop 0.
    const std::vector<std::uint8_t> head = {0x5D, 0xFC, 0xC8, 0x00, 8, 0, 0, 0, 2, 0, 0, 0};
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 12), head);
    // Colour table: Brennmark indices 3 and 7.
    EXPECT_EQ(bytes[42], 3);
    EXPECT_EQ(bytes[44], 7);
    CStitches back(2);
    ASSERT_EQ(LoadBytes(bytes, Hus, back), LoadOk);
    EXPECT_EQ(Records(back), kRecords);
    EXPECT_EQ(back.GetColour(0), red);
    EXPECT_EQ(back.GetColour(1), blue);
    EXPECT_EQ(back.GetManufacturer(0), 2);
}

TEST(HusVipFiles, VipRoundTripKeepsExactColoursManufacturersAndNote)
{
    const std::wstring note = L"Rose \U0001F339 ok";
    const auto bytes = SaveStore(Vip, {0x123456, 0xABCDEF}, note);
    // After the code number comes version 0x0190, which is 400.
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 4),
              (std::vector<std::uint8_t>{0x5D, 0xFC, 0x90, 0x01}));
    // The colour table is enciphered: the plain bytes 56 34 12 00 do not appear at 46.
    EXPECT_FALSE(bytes[46] == 0x56 && bytes[47] == 0x34 && bytes[48] == 0x12);
    CStitches back(2);
    ASSERT_EQ(LoadBytes(bytes, Vip, back), LoadOk);
    EXPECT_EQ(Records(back), kRecords);
    EXPECT_EQ(back.GetColour(0), 0x123456u);
    EXPECT_EQ(back.GetColour(1), 0xABCDEFu);
    // The note comes back with the surrogate pair as two wide characters.
    std::wstring expected = L"Rose ";
    // U+1F339 less 0x10000 is 0xF339. Its upper bits 0x3C give 0xD83C and its lower ten bits 0x339
    // give 0xDF39. The pair is added by hand because a literal would hold one character where
    // wchar_t has 32 bits.
    expected += static_cast<wchar_t>(0xD83C);
    expected += static_cast<wchar_t>(0xDF39);
    expected += L" ok";
    EXPECT_EQ(back.GetNote(), expected);
}

TEST(HusVipFiles, HeaderChecksComeInTheirOrder)
{
    auto hus = SaveStore(Hus, {0, 0});
    Put16(hus, 0, 0x1234); // the code number is not checked
    CStitches a(1);
    EXPECT_EQ(LoadBytes(hus, Hus, a), LoadOk);

    auto vip = SaveStore(Vip, {0, 0});
    CStitches b(1);
    DesignInfo info;
    // The temporary stream lives until the whole call has ended. Empty support is enough, as the
    // file is refused before a codec matters.
    EXPECT_EQ(HusFileFormat().Read(b, *std::make_unique<Archivers::MemoryStreamRW>(vip), {}, info),
              LoadUnrecognizedFormat);
    auto badExtents = vip;
    // Version 300 in place of 400 is accepted too, since the result is the later coordinate error.
    Put16(badExtents, 2, 300);
    // Read as signed 16 bits this is -16, below the smallest x of -10 in the records.
    Put16(badExtents, 12, 0xFFF0); // largest x below smallest x
    CStitches c(1);
    Archivers::MemoryStreamRW in(badExtents);
    EXPECT_EQ(VipFileFormat().Read(c, in, {}, info), LoadBadCoordinates);
    auto manyColours = hus;
    Put16(manyColours, 8, 2001);
    CStitches d(1);
    EXPECT_EQ(LoadBytes(manyColours, Hus, d), LoadCorrupt);
    auto shortFile = hus;
    // Thirty bytes end inside the third section offset, which occupies bytes 28 to 31.
    shortFile.resize(30);
    CStitches e(1);
    EXPECT_EQ(LoadBytes(shortFile, Hus, e), LoadCorrupt);
}

TEST(HusVipFiles, SectionsOutsideTheFileOrOfTheWrongLengthAreCorrupt)
{
    for (const Format format : {Hus, Vip}) {
        const auto good = SaveStore(format, {0, 0});
        auto pastEnd = good;
        Put32(pastEnd, 28, static_cast<std::uint32_t>(good.size() + 100));
        auto wrongCount = good;
        // The sections hold 8 values, and decompression to 9 fails because the length has to match
        // exactly.
        Put32(wrongCount, 4, 9);
        auto negative = good;
        // As a signed number the command offset becomes -16.
        Put32(negative, 20, 0xFFFFFFF0u);
        for (const auto* bytes : {&pastEnd, &wrongCount, &negative}) {
            CStitches s(1);
            EXPECT_EQ(LoadBytes(*bytes, format, s), LoadCorrupt) << format;
            // A failed load must not leave some of the records in the store.
            EXPECT_EQ(s.GetCount(), 0);
        }
    }
    const auto hus = SaveStore(Hus, {0, 0});
    // Without a codec every section fails.
    CStitches s(1);
    // The status differs from that of a damaged section: a missing codec is reported as
    // LoadOutOfMemory.
    Archivers::MemoryStreamRW in(hus);
    DesignInfo info;
    EXPECT_EQ(HusFileFormat().Read(s, in, {}, info), LoadOutOfMemory);
}

TEST(HusVipFiles, SectionsAreFoundWhateverTheirOrder)
{
    // Rebuild the file with the sections stored y, x, command.
    const auto hus = SaveStore(Hus, {0, 0});
    auto u32 = [&](size_t at) {
        return static_cast<size_t>(hus[at] | (hus[at + 1] << 8) | (hus[at + 2] << 16) | (hus[at + 3] << 24));
    };
    // A saved file stores command, x and y in this order, so a section ends where the next begins
    // and y runs to the end of the file.
    const size_t c = u32(20), x = u32(24), y = u32(28);
    std::vector<std::uint8_t> out(hus.begin(), hus.begin() + static_cast<long>(c));
    const size_t ny = out.size();
    out.insert(out.end(), hus.begin() + static_cast<long>(y), hus.end());
    const size_t nx = out.size();
    out.insert(out.end(), hus.begin() + static_cast<long>(x), hus.begin() + static_cast<long>(y));
    const size_t nc = out.size();
    out.insert(out.end(), hus.begin() + static_cast<long>(c), hus.begin() + static_cast<long>(x));
    // The offsets have to follow the moved sections. With two colours y now starts at 46, where
    // the command section was.
    Put32(out, 20, static_cast<std::uint32_t>(nc));
    Put32(out, 24, static_cast<std::uint32_t>(nx));
    Put32(out, 28, static_cast<std::uint32_t>(ny));
    CStitches s(1);
    ASSERT_EQ(LoadBytes(out, Hus, s), LoadOk);
    EXPECT_EQ(Records(s), kRecords);
}

TEST(HusVipFiles, OutOfPaletteIndicesLoadAsBlackAndNotesCanBeAbsent)
{
    auto hus = SaveStore(Hus, {0xFFFFFF, 0xFFFFFF});
    // Neither 29 nor 0xFFFF names a palette entry, and both load as black instead of failing the
    // file.
    Put16(hus, 42, 29);
    Put16(hus, 44, 0xFFFF);
    CStitches s(1);
    ASSERT_EQ(LoadBytes(hus, Hus, s), LoadOk);
    EXPECT_EQ(s.GetColour(0), 0u);
    EXPECT_EQ(s.GetColour(1), 0u);

    auto vip = SaveStore(Vip, {1, 2}, L"note");
    // The note's offset is at byte 42; zero there means that the file has no note, even though its
    // bytes are still present.
    Put32(vip, 42, 0);
    CStitches v(1);
    ASSERT_EQ(LoadBytes(vip, Vip, v), LoadOk);
    EXPECT_TRUE(v.GetNote().empty());
}

TEST(HusVipFiles, UnicodeNoteReaderRefusesTruncatedAndHugeCounts)
{
    // The block starts at offset 4, because offset 0 stands for no note. It announces 3 units, or
    // 6 bytes, but only 4 follow.
    std::vector<std::uint8_t> b = {0, 0, 0, 0, 3, 0, 0, 0, 'a', 0, 'b', 0};
    std::wstring text;
    Archivers::MemoryStreamRW in(b);
    EXPECT_EQ(HusVipHelpers::ReadUnicodeCharacters(in, 4, text), 3);
    // These two bytes complete the terminating unit. The read then succeeds, and the terminator is
    // not part of the text.
    b.push_back(0);
    b.push_back(0);
    Archivers::MemoryStreamRW in2(b);
    EXPECT_EQ(HusVipHelpers::ReadUnicodeCharacters(in2, 4, text), 0);
    EXPECT_EQ(text, L"ab");
    // A million units would take 2,000,000 bytes, far more than the stream holds, so the count is
    // refused.
    Put32(b, 4, 1000000);
    Archivers::MemoryStreamRW in3(b);
    EXPECT_EQ(HusVipHelpers::ReadUnicodeCharacters(in3, 4, text), 3);
    EXPECT_EQ(HusVipHelpers::ReadUnicodeCharacters(in3, 0, text), 2);
}

TEST(HusVipFiles, HeaderAndVipTableBytes)
{
    // Extents of the records with the origin: x -10..73, y -29..35.
    const std::vector<std::uint8_t> extents = {73, 0, 35, 0, 0xF6, 0xFF, 0xE3, 0xFF}; // max x, max y, min x, min y
    const auto hus = SaveStore(Hus, {GetBrennRGB(3), GetBrennRGB(7)});
    // The running positions are x 10, -10, 70, 73, 23 and y 5, 35, 35, 31, -29, which give the
    // extents above.
    EXPECT_EQ(std::vector<std::uint8_t>(hus.begin() + 12, hus.begin() + 20), extents);
    // Command section right after the 2-byte colour indices; x and y follow in order.
    const auto u32 = [](const std::vector<std::uint8_t>& b, size_t at) {
        return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (std::uint32_t(b[at + 3]) << 24);
    };
    // 42 header bytes and two colour indices of 2 bytes each make 46.
    EXPECT_EQ(u32(hus, 20), 46u);
    EXPECT_GT(u32(hus, 24), u32(hus, 20));
    EXPECT_GT(u32(hus, 28), u32(hus, 24));
    EXPECT_LT(u32(hus, 28), hus.size());
    EXPECT_EQ(std::vector<std::uint8_t>(hus.begin() + 32, hus.begin() + 42), std::vector<std::uint8_t>(10, 0)); // name, word

    const auto vip = SaveStore(Vip, {0x123456, 0xABCDEF}, L"ab");
    EXPECT_EQ(std::vector<std::uint8_t>(vip.begin() + 12, vip.begin() + 20), extents);
    EXPECT_EQ(u32(vip, 42), 62u); // note after 42 + 4 + 2 x 4 + 2 x 4 bytes
    // A second store filled with the same colours tells which manufacturers the saved one had.
    CStitches store(1);
    Fill(store, kRecords, {0x123456, 0xABCDEF});
    // The manufacturer table is not enciphered.
    EXPECT_EQ(u32(vip, 54), static_cast<std::uint32_t>(store.GetManufacturer(0)));
    EXPECT_EQ(u32(vip, 58), static_cast<std::uint32_t>(store.GetManufacturer(1)));
    // Note block: 3 units with the terminating 0, UTF-16LE; the command section follows.
    EXPECT_EQ(std::vector<std::uint8_t>(vip.begin() + 62, vip.begin() + 72),
              (std::vector<std::uint8_t>{3, 0, 0, 0, 'a', 0, 'b', 0, 0, 0}));
    // The note block takes 4 + 3 x 2 = 10 bytes from 62, so the command section starts at 72.
    EXPECT_EQ(u32(vip, 20), 72u);
}

/*
 * Tests the ART reader on files built in memory, so that one layer at a time can be changed or
 * damaged. The builders work from the inside out: Content puts a checked header before the point
 * codes, Scramble packs and scrambles that, PropertySet describes the colour blocks, and Compound
 * wraps both in a compound file. Load then runs the result through the store. Some tests skip the
 * outer layers and call the point decoder, the header check or the unpacking directly.
 */
#include "StitchFormats/BerninaArt.h"

#include "StitchFormatsTestSupport.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>

using namespace StitchFormatsTest;
using namespace QorSoftware::StitchFormats::BerninaART;

namespace {

// Appends the low byte first whatever the host's byte order, so 0x112233 becomes 33 22 11 00.
void Put32(std::vector<std::uint8_t>& b, std::uint32_t v)
{
    for (int k = 0; k < 4; ++k)
        b.push_back(static_cast<std::uint8_t>(v >> (8 * k)));
}
// Overwrites four bytes in place and never grows the vector, so at + 4 must lie within it. Serves
// for sizes and offsets that are known only after later data has been appended.
void Poke32(std::vector<std::uint8_t>& b, size_t at, std::uint32_t v)
{
    for (int k = 0; k < 4; ++k)
        b[at + static_cast<size_t>(k)] = static_cast<std::uint8_t>(v >> (8 * k));
}
void PutF64(std::vector<std::uint8_t>& b, double d)
{
    // The bits are copied into an integer so that the shifts below give the same byte order on
    // every host.
    std::uint64_t v;
    std::memcpy(&v, &d, 8);
    for (int k = 0; k < 8; ++k)
        b.push_back(static_cast<std::uint8_t>(v >> (8 * k)));
}

// The 116-byte content header with its checksum, then the point data.
std::vector<std::uint8_t> Content(const std::vector<std::uint8_t>& points, int count, std::uint32_t word16 = 0)
{
    // The signature and seven words make 32 bytes, the zeros bring that to 112, and the checksum
    // ends the header at 116. The word16 argument lands at offset 16.
    std::vector<std::uint8_t> c = {0xDE, 0x66, 0x38, 0x19};
    Put32(c, 116);
    Put32(c, 7);
    Put32(c, 9);
    Put32(c, word16);
    Put32(c, static_cast<std::uint32_t>(count));
    Put32(c, 116);
    Put32(c, static_cast<std::uint32_t>(points.size()));
    c.insert(c.end(), 80, 0);
    // Adds the 28 little-endian words before the checksum and keeps the low 32 bits. The top byte
    // is widened before its shift, since a value of 0x80 or more would not fit a signed int.
    std::uint64_t sum = 0;
    for (int i = 0; i < 28; ++i)
        sum += c[4 * i] | (c[4 * i + 1] << 8) | (c[4 * i + 2] << 16) | (std::uint64_t(c[4 * i + 3]) << 24);
    Put32(c, static_cast<std::uint32_t>(sum));
    c.insert(c.end(), points.begin(), points.end());
    return c;
}

// Length word and zlib data, scrambled the way the reader undoes it.
std::vector<std::uint8_t> Scramble(const std::vector<std::uint8_t>& content, std::uint32_t lengthWord = 0)
{
    std::vector<std::uint8_t> packed(compressBound(content.size()));
    // Goes in as the room available and comes back as the packed size, to which the buffer is then
    // cut.
    uLongf n = packed.size();
    compress(packed.data(), &n, content.data(), content.size());
    packed.resize(n);
    std::vector<std::uint8_t> b;
    // Zero stands for the true size; another value lets a test claim a length the data does not
    // have.
    Put32(b, lengthWord ? lengthWord : static_cast<std::uint32_t>(content.size()));
    b.insert(b.end(), packed.begin(), packed.end());
    // Mask first, then rotate right by one bit, so undoing it means rotating left and then
    // masking. A masked value of 0x03 becomes 0x81. The length word is scrambled along with the
    // packed data.
    for (auto& v : b) {
        const std::uint8_t d = static_cast<std::uint8_t>(v ^ kDescrambleMask);
        v = static_cast<std::uint8_t>((d >> 1) | (d << 7));
    }
    return b;
}

// Property set: colour blocks (points, colour), unit conversion 0.1 and a longest stitch.
std::vector<std::uint8_t> PropertySet(const std::vector<std::pair<int, unsigned>>& blocks, int longest)
{
    std::vector<std::uint8_t> h = {0xFE, 0xFF, 0, 0, 0, 0, 0, 0,   0x16, 0x2D, 0xE1, 0xD8, 0x20, 0x12, 0x99, 0x86,
                                   0x5A, 0x71, 0x91, 0x81, 0x89, 0x5C, 0x1B, 0x63};
    Put32(h, 1);
    h.insert(h.end(), 16, 0xAB);
    // Where the section starts: 24 bytes, the count, 16 filler bytes and this word make 48.
    // Offsets inside the section are counted from its own start.
    Put32(h, 48);
    std::vector<std::uint8_t> s;
    // Placeholder for the section size, filled in once everything has been appended.
    Put32(s, 0);
    Put32(s, 4);
    const size_t pairs = s.size();
    s.insert(s.end(), 32, 0);
    // Notes the current end of the section as the property's offset, so it has to be called just
    // before that property's data is appended. Property 0 starts at 8 + 32 = 40.
    const auto pair = [&](int i, std::uint32_t id) {
        Poke32(s, pairs + 8 * static_cast<size_t>(i), id);
        Poke32(s, pairs + 8 * static_cast<size_t>(i) + 4, static_cast<std::uint32_t>(s.size()));
    };
    pair(0, 0);
    const char* names[] = {"sequence list", "unit conversion info", "longest stitch in design"};
    Put32(s, 3);
    for (std::uint32_t id = 2; id < 5; ++id) {
        const char* n = names[id - 2];
        Put32(s, id);
        // The length counts the closing zero. The three names take 14 + 21 + 25 = 60 bytes, so the
        // dictionary is 4 + 24 + 60 = 88 long and the sequence list starts at 128.
        Put32(s, static_cast<std::uint32_t>(std::strlen(n) + 1));
        s.insert(s.end(), n, n + std::strlen(n) + 1);
    }
    pair(1, 2);
    Put32(s, 65);
    Put32(s, static_cast<std::uint32_t>(796 * blocks.size()));
    for (const auto& [points, colour] : blocks) {
        std::vector<std::uint8_t> block(796, 0);
        Poke32(block, 8, static_cast<std::uint32_t>(points));
        Poke32(block, 792, colour);
        s.insert(s.end(), block.begin(), block.end());
    }
    pair(2, 3);
    Put32(s, 65);
    Put32(s, 16);
    PutF64(s, 0.1);
    PutF64(s, 1.0);
    pair(3, 4);
    Put32(s, 3);
    Put32(s, static_cast<std::uint32_t>(longest));
    Poke32(s, 0, static_cast<std::uint32_t>(s.size()));
    h.insert(h.end(), s.begin(), s.end());
    return h;
}

// A compound file: FAT in sector 0, directory in 1, mini FAT in 2, then the mini
// stream (property set and AUX_INFO, 64-byte mini sectors) and the Contents sectors.
std::vector<std::uint8_t> Compound(const std::vector<std::uint8_t>& propertySet, std::uint32_t mode,
                                   const std::vector<std::uint8_t>& contents)
{
    // Rounds up, so 65 bytes need two 64-byte sectors.
    const auto sectorsOf = [](size_t n, size_t size) { return static_cast<std::uint32_t>((n + size - 1) / size); };
    std::vector<std::uint8_t> mini = propertySet;
    const std::uint32_t propMini = sectorsOf(mini.size(), 64);
    // Padded to whole mini sectors so that AUX_INFO begins exactly at mini sector propMini, the
    // start its directory entry gives.
    mini.resize(propMini * 64, 0);
    std::vector<std::uint8_t> aux;
    Put32(aux, mode);
    aux.push_back(0);
    mini.insert(mini.end(), aux.begin(), aux.end());
    mini.resize((propMini + 1) * 64, 0);
    const std::uint32_t rootSectors = sectorsOf(mini.size(), 512);
    const std::uint32_t contentSectors = sectorsOf(contents.size(), 512);
    // 128 entries of four bytes fill one sector, so the whole file has to stay within 128 sectors.
    std::vector<std::uint32_t> fat(128, 0xFFFFFFFF);
    fat[0] = 0xFFFFFFFD;
    fat[1] = kEndOfChain;
    fat[2] = kEndOfChain;
    // Each entry names the next sector of the chain: three sectors give 4, 5 and end of chain in
    // entries 3 to 5.
    for (std::uint32_t i = 0; i < rootSectors; ++i)
        fat[3 + i] = i + 1 < rootSectors ? 4 + i : kEndOfChain;
    const std::uint32_t contentStart = 3 + rootSectors;
    for (std::uint32_t i = 0; i < contentSectors; ++i)
        fat[contentStart + i] = i + 1 < contentSectors ? contentStart + i + 1 : kEndOfChain;
    std::vector<std::uint32_t> miniFat(128, 0xFFFFFFFF);
    for (std::uint32_t i = 0; i < propMini; ++i)
        miniFat[i] = i + 1 < propMini ? i + 1 : kEndOfChain;
    miniFat[propMini] = kEndOfChain;

    std::vector<std::uint8_t> f(512, 0);
    const std::uint8_t sig[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    std::memcpy(f.data(), sig, 8);
    // Sector sizes are stored as powers of two: 9 gives 512 bytes and, below, 6 gives 64.
    f[30] = 9;
    f[32] = 6;
    Poke32(f, 48, 1);
    Poke32(f, 56, 4096);
    Poke32(f, 60, 2);
    Poke32(f, 64, 1);
    Poke32(f, 68, kEndOfChain);
    Poke32(f, 72, 0);
    Poke32(f, 76, 0);
    for (int i = 1; i < 109; ++i)
        Poke32(f, 76 + 4 * static_cast<size_t>(i), 0xFFFFFFFF);
    for (std::uint32_t v : fat)
        Put32(f, v);
    std::vector<std::uint8_t> dir(512, 0);
    // Four entries of 128 bytes fill the directory sector. Only the name in UTF-16, the start and
    // the size are set; the other fields stay zero.
    const auto entry = [&](int i, const std::u16string& name, std::uint32_t start, std::uint32_t size) {
        for (size_t k = 0; k < name.size(); ++k) {
            dir[128 * static_cast<size_t>(i) + 2 * k] = static_cast<std::uint8_t>(name[k]);
            dir[128 * static_cast<size_t>(i) + 2 * k + 1] = static_cast<std::uint8_t>(name[k] >> 8);
        }
        Poke32(dir, 128 * static_cast<size_t>(i) + 116, start);
        Poke32(dir, 128 * static_cast<size_t>(i) + 120, size);
    };
    entry(0, u"Root Entry", 3, static_cast<std::uint32_t>(mini.size()));
    entry(1, std::u16string(1, char16_t(5)) + u"WilcomDesignInformationDDD", 0,
          static_cast<std::uint32_t>(propertySet.size()));
    entry(2, u"AUX_INFO", propMini, 5);
    // Streams shorter than the 4096 set in the header belong to the mini stream. Giving exactly
    // that size sends the reader to the ordinary sectors, where the data is placed.
    entry(3, u"Contents", contentStart, 4096);
    // The order of appending has to match the sector numbers used above. Sector n begins at 512 *
    // (n + 1), after the header.
    f.insert(f.end(), dir.begin(), dir.end());
    for (std::uint32_t v : miniFat)
        Put32(f, v);
    mini.resize(rootSectors * 512, 0);
    f.insert(f.end(), mini.begin(), mini.end());
    std::vector<std::uint8_t> c = contents;
    c.resize(contentSectors * 512, 0);
    f.insert(f.end(), c.begin(), c.end());
    return f;
}

// Four points (1,0), (2,0), (3,2), (4,4) from codes below 8.
const std::vector<std::uint8_t> kPoints = {0x02, 0x00, 0x40, 0x00};

int Load(const std::vector<std::uint8_t>& bytes, CStitches& store)
{
    Archivers::MemoryStreamRW in(bytes);
    auto zlib = MakeCustomZLib();
    DesignDecodingSupport support;
    // Only a raw pointer is passed on, so the local owner has to stay alive until the load
    // returns.
    support.zlib = zlib.get();
    DesignInfo info;
    return store.Load(in, Art, support, info);
}

} // namespace

TEST(BerninaArt, PointCodesDecodeAsSecondOrderDifferences)
{
    // In the first case both codes change the step by (-1, +1). The steps are then (-1, 1) and
    // (-2, 2), which puts the points at (-1, 1) and (-3, 3). In the third case the extension bytes
    // carry seven bits each, low part first: 1 + 128 = 129, doubled to 258.
    struct Case {
        std::vector<std::uint8_t> bytes;
        std::vector<int> x, y;
    } cases[] = {{{0x21, 0x21}, {-1, -3}, {1, 3}},
                 {{0x08, 0x01}, {2}, {0}},
                 {{0x08, 0x81, 0x01}, {258}, {0}},
                 {{0x09, 0x00}, {-1}, {0}},
                 {{0x80, 0x03}, {0}, {6}}};
    for (const Case& c : cases) {
        std::vector<int> x, y;
        DecodingStitchData(c.bytes.data(), c.bytes.size(), x, y, 10);
        EXPECT_EQ(x, c.x);
        EXPECT_EQ(y, c.y);
    }
    // An extension that would start beyond the data ends the decoding.
    std::vector<int> x, y;
    // The first code gives a point; the second asks for an extension byte that is not there.
    const std::uint8_t cut[] = {0x02, 0x08};
    DecodingStitchData(cut, 2, x, y, 10);
    EXPECT_EQ(x.size(), 1u);
}

TEST(BerninaArt, ReadsColourBlocksAndScaledPoints)
{
    // Relative to the first point and with y halved, the points are (0,0), (1,0), (2,1), (3,2).
    // The records hold moves between them, and the second block opens with a colour change and a
    // jump to its first point.
    const auto file = Compound(PropertySet({{2, 0x112233}, {2, 0x445566}}, 100), 1, Scramble(Content(kPoints, 4)));
    CStitches store(1);
    ASSERT_EQ(Load(file, store), LoadOk);
    // Moved to the first point; y at half the x scale.
    EXPECT_EQ(Records(store), (std::vector<CStitch>{{kStitchNormal, 1, 0},
                                                     {kStitchColour, 0, 0},
                                                     {kStitchJump, 1, 1},
                                                     {kStitchNormal, 1, 1}}));
    ASSERT_EQ(store.GetNumberColours(), 2);
    EXPECT_EQ(store.GetColour(1), 0x445566u);
    EXPECT_EQ(store.GetManufacturer(0), 3);
}

TEST(BerninaArt, AuxiliaryModeDecidesWhetherPointsAreRead)
{
    // The same content serves both modes, so only the mode can explain the difference: 2 loads the
    // colours without stitches, 3 is refused.
    const auto content = Scramble(Content(kPoints, 4));
    CStitches two(1);
    Archivers::MemoryStreamRW in2(Compound(PropertySet({{4, 0x112233}}, 100), 2, content));
    ASSERT_EQ(BerninaLoad(two, in2, MakeCustomZLib().get()), LoadOk);
    EXPECT_EQ(two.GetCount(), 0);
    EXPECT_EQ(two.GetNumberColours(), 1);
    CStitches three(1);
    EXPECT_EQ(Load(Compound(PropertySet({{4, 0}}, 100), 3, content), three), LoadUnrecognizedFormat);
}

TEST(BerninaArt, DamagedContentOfADesignToReadIsCorrupt)
{
    auto bad = Content(kPoints, 4);
    // Changed before packing, so the data still unpacks and only the checksum is wrong.
    bad[112] ^= 1; // checksum
    CStitches a(1);
    EXPECT_EQ(Load(Compound(PropertySet({{4, 0}}, 100), 1, Scramble(bad)), a), LoadCorrupt);
    auto broken = Scramble(Content(kPoints, 4));
    // Byte 8 lies past the four-byte length word and the two-byte zlib header, inside the
    // compressed data.
    broken[8] ^= 0x55; // zlib data
    CStitches b(1);
    EXPECT_EQ(Load(Compound(PropertySet({{4, 0}}, 100), 1, broken), b), LoadCorrupt);
    // A length word beyond the limit gives no needle points.
    EXPECT_TRUE(DecompressData(Scramble(Content(kPoints, 4), 50000001).data(), 40, MakeCustomZLib().get()).empty());
}

TEST(BerninaArt, ContentHeaderChecks)
{
    struct Case {
        std::uint32_t word16;
        bool ok;
    } cases[] = {{72, true}, {58275170, true}, {73, false}, {58275169, false}};
    for (const Case& c : cases) {
        // The checksum is computed over the changed word too, so a refusal can only come from the
        // word itself.
        const auto content = Content(kPoints, 4, c.word16);
        EXPECT_EQ(VerifyContentDataHeader(content.data(), content.size()), c.ok) << c.word16;
    }
    // A header with a matching checksum but no points behind it is refused as well.
    const auto content = Content({}, 0);
    EXPECT_FALSE(VerifyContentDataHeader(content.data(), 116));
}

TEST(BerninaArt, NotACompoundFileAndBrokenContainers)
{
    auto file = Compound(PropertySet({{2, 0}, {2, 0}}, 100), 1, Scramble(Content(kPoints, 4)));
    CStitches shortFile(1);
    // One byte less than the 512-byte header.
    EXPECT_EQ(Load(std::vector<std::uint8_t>(file.begin(), file.begin() + 511), shortFile), LoadUnrecognizedExtension);
    // A DIFAT sector that cannot be read.
    auto difat = file;
    // Claims one DIFAT sector at number 5000, far beyond the end of this small file.
    Poke32(difat, 68, 5000);
    Poke32(difat, 72, 1);
    CStitches d(1);
    EXPECT_EQ(Load(difat, d), LoadCorrupt);
    // A FAT chain that loops onto itself leaves the directory unread.
    auto loop = file;
    // The FAT begins at 512, so this is entry 1, the directory's own sector, made to point at
    // itself. The load has to end and give an empty design.
    Poke32(loop, 512 + 4, 1);
    CStitches l(1);
    Archivers::MemoryStreamRW in(loop);
    EXPECT_EQ(BerninaLoad(l, in, MakeCustomZLib().get()), LoadOk);
    EXPECT_EQ(l.GetCount(), 0);
}

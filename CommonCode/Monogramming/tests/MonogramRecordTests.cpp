/*
 * Checks the byte layout of a saved monogram description, the result codes of Load and Save, and
 * what a description holds after a load that fails. Saved and Loaded pass a description through
 * in-memory archivers, so a test can cut or change the bytes before they are read back. Expected
 * bytes are either written out as hex in the test or built by Packed, which holds a second field
 * list in Python; without python3 those comparisons are skipped. The codes tested are 0 for
 * success, 1 for a bad or incomplete mark, 2 for a missing file, 3 for a failed save and 4 for a
 * refused version or damaged contents.
 */
#include "Monogramming/MonogramData.h"

#include "CanFileManager/ShapeListLimits.h"
#include "Fundamentals/BaseArchiver.h"
#include "Fundamentals/FileSystem.h"
#include "Platform/Foundation/tests/PythonCheck.h"
#include "Qh4/Emb/EmbThreadChunk.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

using namespace QorSoftware;
using namespace QorSoftware::Lettering::Monogramming;

namespace {

using Bytes = std::vector<uint8_t>;

// Skips everything that is not a hex digit, so fixtures can group their bytes with blanks. Digits
// are paired only after that filtering, so a blank inside a pair does no harm.
Bytes Hex(const std::string& text)
{
    Bytes out;
    std::string digits;
    for (char c : text)
        if (std::isxdigit(static_cast<unsigned char>(c)))
            digits.push_back(c);
    // The bound i + 1 makes a pair complete before it is read: with five digits, i takes 0 and 2
    // and the fifth digit is dropped.
    for (size_t i = 0; i + 1 < digits.size(); i += 2)
        out.push_back(uint8_t(std::stoi(digits.substr(i, 2), nullptr, 16)));
    return out;
}

// Gives two lowercase digits per byte, high half first, so 0x2d becomes "2d". Comparing such
// strings makes a failed test print readable bytes, and the same form goes to Python's
// bytes.fromhex.
std::string ToHex(const Bytes& bytes)
{
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (uint8_t b : bytes) {
        out.push_back(digits[b >> 4]);
        out.push_back(digits[b & 15]);
    }
    return out;
}

// Takes the description by non-const reference because Save may change it: after a load of version
// 256, saving fills the font's own thread list. The check is an EXPECT, as gtest's ASSERT macros
// cannot be used in a function that returns a value.
Bytes Saved(Data& d)
{
    MemoryWriteArchiverT<CBaseArchiver> ar;
    EXPECT_EQ(d.Save(ar), 0);
    return ar.GetBytes();
}

// Hands the result code back unchecked, since many callers expect a failure and then look at what
// is left in the description.
int Loaded(Data& d, const Bytes& bytes)
{
    MemoryReadArchiverT<CBaseArchiver> ar(bytes);
    return d.Load(ar);
}

// Lets the thread's own writer make the chunk, so a change to the chunk's inner layout reaches the
// expected and the actual bytes together and these tests stay about the record around it.
Bytes ThreadChunk(const Qh4::CEmbThread& thread)
{
    Archivers::MemoryStreamRW stream;
    Qh4::SerializeWriteAsChunk(thread, stream);
    return stream.GetBytes();
}

// Payload of a list without objects. The Python font() repeats it four times, once for each shape
// list that follows a font's colour blocks.
Bytes EmptyShapeList()
{
    MemoryWriteArchiverT<CBaseArchiver> ar;
    ShapeListObjects::CShapeList().SerializeWriteV1(ar, ShapeListObjects::SchemaWriteVersion::Current);
    return ar.GetBytes();
}

// The serial numbers "100" and "200" are what the tests use to tell the two threads apart after a
// load.
const Qh4::CEmbThread kRed = Qh4::MakeEmbThread(255, 0, 0, 40, Qh4::MaterialType::Rayon, "Maker", "100", "Red");
const Qh4::CEmbThread kBlue = Qh4::MakeEmbThread(0, 0, 255, 40, Qh4::MaterialType::Rayon, "Maker", "200", "Blue");

// Record fixtures are packed by python3's struct module from the field list; the thread
// chunks and shape-list payloads, which other modules own, go in as hex (T, L).
bool HavePython() { return QorTest::Python::HaveModules({}); }

// The body is a Python expression that yields bytes, such as record(257, lettering(), font(),
// font()). It is pasted between "sys.stdout.write(" and ".hex())", so the script prints the record
// as hex and Hex turns that back into bytes.
Bytes Packed(const std::string& body)
{
    // The "<" in the struct formats means little-endian without padding, so each value follows the
    // last one directly. In font(), "<H?iiiI" is 2 + 1 + 4 + 4 + 4 + 4 = 19 bytes ahead of the
    // thread chunks. The argument n must be the number of colour blocks, not of chunks: version
    // 257 has two chunks per block, version 256 has one.
    const std::string program = R"(
import struct, sys
T = {"soldier": bytes.fromhex(sys.argv[1]), "red": bytes.fromhex(sys.argv[2]), "blue": bytes.fromhex(sys.argv[3])}
L = bytes.fromhex(sys.argv[4])
def ws(units): 
    b = "".join(chr(u) for u in units).encode("utf-8", "surrogatepass")
    return struct.pack("<I", len(b)) + b
def lettering(letters=(0x41, 0x42, 0x43), layout=84): return ws(letters) + struct.pack("<I", layout) + ws(()) + ws(())
def font(chunks=b"", n=0): return struct.pack("<H?iiiI", 0, False, 500, 0, 500, n) + chunks + L * 4
def border(kind=0):
    return (struct.pack("<HiBB", 0, 60, 1, 0) + struct.pack("<iiB", 4, 30, 1) + struct.pack("<ii", 15, 15)
            + struct.pack("<IIIBIBIQ", 575, 80, 80, 0, 60, 0, 0, 0) + T["soldier"] + struct.pack("<B", 0)
            + struct.pack("<BBBBIIH", kind, 250, 250, 240, 7, 0, 0) + struct.pack("<ff", 1.0, 1.0)
            + struct.pack("<Biii", 0, 10, 20, 20))
def record(version, lettering_part, large, small, kind=0):
    return (b"%emng%" + struct.pack("<H", version) + lettering_part + struct.pack("<?ii", True, 20, 20)
            + large + small + struct.pack("<H", 1) + border(kind))
sys.stdout.write()" + body + R"(.hex())
)";
    // The order must match sys.argv in the script: Soldier Blue, red, blue, then the empty shape
    // list. Hex text has no blanks, so a blank can separate the arguments.
    const auto result = QorTest::Python::RunText(program, ToHex(ThreadChunk(Qh4::MakeSoldierBlue())) + " " +
                                                              ToHex(ThreadChunk(kRed)) + " " + ToHex(ThreadChunk(kBlue)) +
                                                              " " + ToHex(EmptyShapeList()));
    EXPECT_TRUE(result.ok()) << result.output;
    return Hex(result.output);
}

} // namespace

TEST(MonogramRecord, DefaultRecordOpensWithMarkVersionAndLetteringPart)
{
    Data d;
    const Bytes bytes = Saved(d);
    const Bytes head = Hex("25 65 6d 6e 67 25"   // "%emng%"
                           "01 01"               // version 257
                           "03 00 00 00 41 42 43" // letters "ABC": byte count, UTF-8
                           "54 00 00 00"         // layout 84
                           "00 00 00 00"         // envelope category: empty
                           "00 00 00 00"         // envelope name: empty
                           "01"                  // separate small font
                           "14 00 00 00 14 00 00 00" // spacing 20, 20
                           "00 00 00"            // large font: id count 0, not a user font
                           "f4 01 00 00 00 00 00 00 f4 01 00 00" // size 500, reserved 0, width 500
                           "00 00 00 00");       // no colour blocks
    // Must stop the test when it fails, because the next check forms an iterator head.size() bytes
    // into the record.
    ASSERT_GE(bytes.size(), head.size());
    EXPECT_EQ(ToHex(Bytes(bytes.begin(), bytes.begin() + head.size())), ToHex(head));
    // The border part ends with the appliqué selection and options.
    const Bytes tail = Hex("00"                   // not appliqué
                           "00 fa fa f0"          // kind 0, colour 250, 250, 240
                           "07 00 00 00 00 00 00 00" // fabric 7, second number 0
                           "00 00"                // texture name: empty
                           "00 00 80 3f 00 00 80 3f" // scales 1.0, 1.0
                           "00 0a 00 00 00 14 00 00 00 14 00 00 00"); // method 0, margins 10, 20, 20
    // Counting back from the end avoids the length of the shape lists and the thread chunk in the
    // middle. The tail is 1 + 4 + 8 + 2 + 8 + 13 = 36 bytes.
    EXPECT_EQ(ToHex(Bytes(bytes.end() - tail.size(), bytes.end())), ToHex(tail));

    // Letters and margin are set to values the record does not hold, so the checks below pass only
    // if Load overwrites them. Saving again and comparing the bytes also covers the stored fields
    // that are not compared one by one.
    Data back;
    back.m_lettering.m_letters = L"Z";
    back.m_monogram.m_border.m_margin = 1;
    EXPECT_EQ(Loaded(back, bytes), 0);
    EXPECT_EQ(back.m_lettering, d.m_lettering);
    EXPECT_EQ(back.m_monogram.m_border.m_margin, 60);
    EXPECT_EQ(Saved(back), bytes);
}

TEST(MonogramRecord, DefaultRecordIsTheFieldListByteForByte)
{
    if (!HavePython())
        GTEST_SKIP() << "python3 is not installed";
    Data d;
    EXPECT_EQ(ToHex(Saved(d)), ToHex(Packed("record(257, lettering(), font(), font())")));
}

// The letter U+1F600 is split into the UTF-16 units D83D and DE00, and each is encoded by itself
// in three bytes, where plain UTF-8 would use four bytes for the whole letter. Load must join the
// two units again.
TEST(MonogramRecord, LetterOutsideTheBasicPlaneIsTwoThreeByteSequences)
{
    Data d;
    d.m_lettering.m_letters = L"\U0001F600";
    const Bytes bytes = Saved(d);
    // The letters begin after the 6-byte mark and the 2-byte version, at offset 8. The 4-byte
    // count and the 6 text bytes then end at 18.
    EXPECT_EQ(ToHex(Bytes(bytes.begin() + 8, bytes.begin() + 18)),
              "06000000" "eda0bd" "edb880"); // count 6, D83D and DE00 each as UTF-8
    Data back;
    ASSERT_EQ(Loaded(back, bytes), 0);
    EXPECT_EQ(back.m_lettering.m_letters, L"\U0001F600");
}

TEST(MonogramRecord, WideStringFieldInSixteenBitMode)
{
    MemoryWriteArchiverT<CBaseArchiver> ar;
    // With the last argument true a character is cut to 16 bits instead of being split: 0x1F600
    // becomes 0xF600, which takes three UTF-8 bytes. With one byte for "A" the count is 4.
    Write(ar, L"\U0001F600A", true);
    EXPECT_EQ(ToHex(ar.GetBytes()), "04000000" "ef9880" "41"); // low 16 bits F600, then "A"
    std::wstring text;
    MemoryReadArchiverT<CBaseArchiver> in(Hex("06000000 eda0bd edb880"));
    // Reading in the same mode leaves the two surrogate units apart, so the text has two
    // characters and not one joined letter.
    ASSERT_TRUE(Read(in, text, true));
    EXPECT_EQ(text, (std::wstring{wchar_t(0xD83D), wchar_t(0xDE00)}));
    MemoryReadArchiverT<CBaseArchiver> zero(Hex("03000000 41 00 42"));
    ASSERT_TRUE(Read(zero, text, false));
    EXPECT_EQ(text, L"A"); // the text ends at the first unit 0
    // The count claims 4294967295 bytes while one byte is left. The read must fail without
    // touching the target, which is why the text is set to "kept" first.
    MemoryReadArchiverT<CBaseArchiver> longCount(Hex("ffffffff 41"));
    text = L"kept";
    EXPECT_FALSE(Read(longCount, text, false));
    EXPECT_EQ(text, L"kept");
}

// An index picks the same position in both lists, and a block is written as font thread, then
// chosen thread. Indexes 0, 1, 0 therefore give red blue, blue red, red blue. On loading, the
// repeated pair is stored once, so three blocks come back as two entries per list and the same
// indexes.
TEST(MonogramRecord, ColourIndicesWriteOnePairPerBlock)
{
    Data d;
    Font& f = d.m_monogram.m_largeFont;
    f.m_fontThreads = {kRed, kBlue};
    f.m_threads = {kBlue, kRed};
    f.m_colourIndex = {0, 1, 0};
    const Bytes bytes = Saved(d);
    if (HavePython()) {
        EXPECT_EQ(ToHex(bytes), ToHex(Packed("record(257, lettering(), font(T['red'] + T['blue'] + T['blue'] + "
                                             "T['red'] + T['red'] + T['blue'], 3), font())")));
    }
    Data back;
    ASSERT_EQ(Loaded(back, bytes), 0);
    const Font& g = back.m_monogram.m_largeFont;
    // The sizes are asserted, not just expected, because the lines below index into both lists.
    ASSERT_EQ(g.m_fontThreads.size(), 2u);
    ASSERT_EQ(g.m_threads.size(), 2u);
    EXPECT_EQ(g.m_fontThreads[0].serialNumber, "100");
    EXPECT_EQ(g.m_threads[0].serialNumber, "200");
    EXPECT_EQ(g.m_colourIndex, (std::vector<int32_t>{0, 1, 0}));
}

// Version 256 stores one chunk per block, so red, blue, red becomes the threads red and blue with
// the indexes 0, 1, 0, and no font threads are known.
TEST(MonogramRecord, OldVersionReadsSingleThreadsAndIsWrittenAsCurrent)
{
    if (!HavePython())
        GTEST_SKIP() << "python3 is not installed";
    // Version 256, large font with the chunks red, blue, red.
    const Bytes old = Packed("record(256, lettering(), font(T['red'] + T['blue'] + T['red'], 3), font())");
    Data d;
    d.m_monogram.m_largeFont.m_threads = {kBlue, kBlue, kBlue}; // what it held before is replaced
    d.m_monogram.m_largeFont.m_fontThreads = {kBlue};
    ASSERT_EQ(Loaded(d, old), 0);
    const Font& f = d.m_monogram.m_largeFont;
    ASSERT_EQ(f.m_threads.size(), 2u);
    EXPECT_EQ(f.m_threads[0].serialNumber, "100");
    EXPECT_EQ(f.m_threads[1].serialNumber, "200");
    // Has to be checked before the Saved call below, which fills this list.
    EXPECT_TRUE(f.m_fontThreads.empty());
    EXPECT_EQ(f.m_colourIndex, (std::vector<int32_t>{0, 1, 0}));
    // With no font threads loaded, the chosen thread is written for both halves of a pair, so
    // every block of this record holds the same colour twice.
    EXPECT_EQ(ToHex(Saved(d)), ToHex(Packed("record(257, lettering(), font(T['red'] + T['red'] + T['blue'] + "
                                            "T['blue'] + T['red'] + T['red'], 3), font())")));
    EXPECT_EQ(d.m_monogram.m_largeFont.m_fontThreads.size(), 2u);
}

// Save replaces kind, colour and fabric in the bytes alone: kind 2, colour 1, 2, 3 and fabric 9 go
// out as 0, 250, 250, 240 and 7. The rotation, 45 or 0x2d, is not part of the replacement.
TEST(MonogramRecord, PictureAppliqueIsStoredAsThePlainDefault)
{
    Data d;
    AppliqueSelection& s = d.m_monogram.m_border.m_appliqueSelection;
    s.kindIndex = 2;
    s.quickColour = {1, 2, 3};
    s.quickTexture = 9;
    s.rotation = 45;
    const Bytes bytes = Saved(d);
    const Bytes selection = Hex("00 fa fa f0"  // kind 2 written as kind 0 with colour 250, 250, 240
                                "07 00 00 00"  // and fabric 7
                                "2d 00 00 00"); // the second number as it is
    // Steps back over what follows the selection: 13 bytes of method and margins, 8 of the two
    // scales and 2 of the empty texture name. With its own 12 bytes the selection starts 35 bytes
    // before the end.
    const auto at = bytes.end() - 13 - 8 - 2 - selection.size();
    EXPECT_EQ(ToHex(Bytes(at, at + selection.size())), ToHex(selection));
    EXPECT_EQ(s.kindIndex, 2); // the description itself keeps its kind
    Data back;
    ASSERT_EQ(Loaded(back, bytes), 0);
    const AppliqueSelection& r = back.m_monogram.m_border.m_appliqueSelection;
    EXPECT_EQ(r.kindIndex, 0);
    EXPECT_EQ(r.quickColour, (Qh4::AppliqueData::RGB{250, 250, 240}));
    EXPECT_EQ(r.quickTexture, 7);
    EXPECT_EQ(r.rotation, 45);
    if (HavePython()) {
        // A kind 2 read from a current record becomes the plain default; an old one keeps it.
        Data fromCurrent, fromOld;
        // Packed is needed to get a record with kind 2, because Save writes that kind as 0.
        ASSERT_EQ(Loaded(fromCurrent, Packed("record(257, lettering(), font(), font(), kind=2)")), 0);
        EXPECT_EQ(fromCurrent.m_monogram.m_border.m_appliqueSelection.kindIndex, 0);
        ASSERT_EQ(Loaded(fromOld, Packed("record(256, lettering(), font(), font(), kind=2)")), 0);
        EXPECT_EQ(fromOld.m_monogram.m_border.m_appliqueSelection.kindIndex, 2);
    }
}

// A result of 0 does not prove that anything was read: versions 1 and 255 give 0 and leave the
// description alone. The version is little-endian, so "ff 00" is 255 and "02 01" is 258, one above
// the version that Save writes.
TEST(MonogramRecord, MarkAndVersionDecideTheResult)
{
    Data d;
    const Bytes good = Saved(d);
    struct Case {
        const char* head; // mark and version
        int result;
        bool read; // the record's parts were read over the description
    };
    const Case cases[] = {
        {"25 65 6d 6e 67 25 01 01", 0, true},  // 257
        {"25 65 6d 6e 67 25 00 01", 0, true},  // 256
        {"25 65 6d 6e 67 25 ff 00", 0, false}, // 255: answered, nothing read
        {"25 65 6d 6e 67 25 01 00", 0, false}, // 1: answered, nothing read
        {"25 65 6d 6e 67 25 02 01", 4, false}, // 258
        {"25 65 6d 6e 67 25 00 00", 4, false}, // 0
        {"25 45 6d 6e 67 25 01 01", 1, false}, // wrong mark
        {"25 65 6d", 1, false},                // mark cut short
        {"25 65 6d 6e 67 25 01", 4, false},    // version cut short
    };
    for (const Case& c : cases) {
        Bytes bytes = Hex(c.head);
        // Only a complete head of 6 + 2 bytes gets the rest of the good record; the shortened
        // heads stand alone as the whole input. The same rest serves version 256, since the
        // default fonts have no colour blocks whose chunk count would differ.
        if (bytes.size() == 8)
            bytes.insert(bytes.end(), good.begin() + 8, good.end());
        Data target;
        target.m_lettering.m_letters = L"kept";
        EXPECT_EQ(Loaded(target, bytes), c.result) << c.head;
        EXPECT_EQ(target.m_lettering.m_letters, c.read ? L"ABC" : L"kept") << c.head;
    }
}

TEST(MonogramRecord, TruncatedOrHostileRecordsLeaveTheDescription)
{
    // The record carries a thread, two colour blocks and a shape, so that the cuts and changes
    // below also fall inside those parts. Its letters XYZ differ from the default ABC, which
    // exposes a partly applied load.
    Data d;
    d.m_lettering.m_letters = L"XYZ";
    d.m_monogram.m_largeFont.m_threads = {kRed};
    d.m_monogram.m_largeFont.m_colourIndex = {0, 0};
    d.m_monogram.m_smallFont.m_shapeLists[1].push_back(std::unique_ptr<ShapeListObjects::MyObject>(std::make_unique<ShapeListObjects::SRunningStitch>()));
    const Bytes good = Saved(d);
    // Tries every length short of the full record, from no bytes at all to one byte missing. Each
    // must fail, and even a cut near the end must not leave letters or threads from the parts
    // before it.
    for (size_t n = 0; n < good.size(); ++n) {
        Data target;
        const int result = Loaded(target, Bytes(good.begin(), good.begin() + n));
        EXPECT_TRUE(result == 1 || result == 4) << n;
        EXPECT_EQ(target.m_lettering.m_letters, L"ABC") << n;
        EXPECT_TRUE(target.m_monogram.m_largeFont.m_threads.empty()) << n;
    }
    // Bytes changed at random: a result code every time, a kept description on failure.
    uint32_t seed = 12345;
    // The fixed seed makes each run change the same bytes, so a failing i can be repeated. One to
    // four changes are made per round, and unsigned arithmetic lets the seed wrap at 32 bits.
    for (int i = 0; i < 3000; ++i) {
        Bytes bad = good;
        for (int k = 0; k < 1 + i % 4; ++k) {
            seed = seed * 1103515245u + 12345u;
            bad[(seed >> 8) % bad.size()] = uint8_t(seed >> 24);
        }
        Data target;
        const int result = Loaded(target, bad);
        EXPECT_TRUE(result == 0 || result == 1 || result == 4) << i;
        // A changed record may still load, for instance with another letter in it, so the letters
        // are checked only after a failure.
        if (result != 0) {
            EXPECT_EQ(target.m_lettering.m_letters, L"ABC") << i;
        }
    }
    // Counts the remaining data cannot hold: the letters' byte count, the font id's count
    // and the colour-block count.
    for (size_t offset : {size_t(8), size_t(8 + 7 + 12 + 9), size_t(8 + 7 + 12 + 9 + 2 + 1 + 12)}) {
        Bytes bad = good;
        bad[offset] = 0xff;
        bad[offset + 1] = 0xff;
        // The font id's count has only two bytes and becomes 65535. The other two counts have four
        // and become 0x7fffffff, or 2147483647.
        if (offset != 8 + 7 + 12 + 9) {
            bad[offset + 2] = 0xff;
            bad[offset + 3] = 0x7f;
        }
        Data target;
        EXPECT_EQ(Loaded(target, bad), 4) << offset;
        EXPECT_EQ(target.m_lettering.m_letters, L"ABC") << offset;
    }
}

TEST(MonogramRecord, ShapeListsBeyondTheObjectLimitAreRefused)
{
    const uint32_t limit = ShapeListObjects::kMaxRecordObjects;
    // Tests both sides of the boundary: a list of exactly the limit loads whole, one object more
    // makes the record bad.
    for (const uint32_t n : {limit, limit + 1}) {
        Data d;
        d.m_lettering.m_letters = L"XYZ";
        auto& list = d.m_monogram.m_smallFont.m_shapeLists[2];
        for (uint32_t i = 0; i < n; ++i)
            list.push_back(std::make_shared<ShapeListObjects::SRunningStitch>());
        // Saved expects the result 0 for both sizes, so the limit is applied by Load and not by
        // Save.
        const Bytes bytes = Saved(d);
        Data target;
        if (n <= limit) {
            EXPECT_EQ(Loaded(target, bytes), 0);
            EXPECT_EQ(target.m_monogram.m_smallFont.m_shapeLists[2].size(), size_t(n));
            EXPECT_EQ(target.m_lettering.m_letters, L"XYZ");
        } else {
            // Not cut short and read on from the middle of the list: the record is bad.
            EXPECT_EQ(Loaded(target, bytes), 4);
            EXPECT_EQ(target.m_lettering.m_letters, L"ABC");
            EXPECT_TRUE(target.m_monogram.m_smallFont.m_shapeLists[2].empty());
        }
    }
}

TEST(MonogramRecord, PathFormsWriteTheSameBytes)
{
    // The process id keeps test runs that go on at the same time out of each other's folder.
    const std::string folder = testing::TempDir() + "/monogram_files_" + std::to_string(::getpid());
    std::filesystem::create_directories(folder);
    // Widens byte by byte, which gives the right path only for an ASCII folder name. The accented
    // letter is added afterwards as a wide character, so the file name still tests the conversion
    // to UTF-8.
    const std::wstring wideFolder(folder.begin(), folder.end());
    const std::wstring path = wideFolder + L"/m\u00e9.mng";
    Data d;
    d.m_lettering.m_letters = L"Q";
    ASSERT_EQ(d.Save(path), 0);
    std::ifstream in(WidePathToUtf8(path), std::ios::binary);
    // The extra parentheses round the first iterator keep the line from being parsed as a function
    // declaration.
    const Bytes onDisk((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(onDisk, Saved(d));
    Data back;
    EXPECT_EQ(back.Load(path), 0);
    EXPECT_EQ(back.m_lettering.m_letters, L"Q");
    EXPECT_EQ(back.Load(path + L".missing"), 2);
    EXPECT_EQ(d.Save(wideFolder + L"/no/such/folder.mng"), 3);
    // A failed save leaves the old file as it was.
    std::filesystem::permissions(folder, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    d.m_lettering.m_letters = L"R";
    // A user such as root can write in spite of the folder's permissions, so the failure is
    // expected only where access is really denied.
    if (::access(folder.c_str(), W_OK) != 0) {
        EXPECT_EQ(d.Save(path), 3);
    }
    // Write permission has to come back before remove_all, which could not delete the file from a
    // read-only folder.
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
    EXPECT_EQ(back.Load(path), 0);
    EXPECT_EQ(back.m_lettering.m_letters, L"Q");
    std::filesystem::remove_all(folder);
}

// QOR_MONOGRAM_SEED_DIR=<folder> writes the record cases above there as fuzz seeds.
TEST(MonogramRecord, WritesFuzzSeedsWhenAsked)
{
    const char* folder = std::getenv("QOR_MONOGRAM_SEED_DIR");
    if (folder == nullptr)
        GTEST_SKIP() << "QOR_MONOGRAM_SEED_DIR is not set";
    // Opening for output replaces a seed of the same name but does not create the folder, which
    // has to exist beforehand.
    auto put = [&](const std::string& name, const Bytes& bytes) {
        std::ofstream(std::string(folder) + "/" + name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    };
    Data plain;
    put("default_v257", Saved(plain));
    Data emoji;
    emoji.m_lettering.m_letters = L"\U0001F600";
    put("non_bmp_letter", Saved(emoji));
    Data colours;
    colours.m_monogram.m_largeFont.m_fontThreads = {kRed, kBlue};
    colours.m_monogram.m_largeFont.m_threads = {kBlue, kRed};
    colours.m_monogram.m_largeFont.m_colourIndex = {0, 1, 0};
    colours.m_monogram.m_smallFont.m_shapeLists[0].push_back(
        std::unique_ptr<ShapeListObjects::MyObject>(std::make_unique<ShapeListObjects::SRunningStitch>()));
    put("colour_indices_010", Saved(colours));
    // Values the engine must survive: a border type without a line, a layout of no
    // letter count, no letters, the largest margin, indexes naming no thread.
    Data odd;
    odd.m_monogram.m_border.m_type = 7;
    odd.m_lettering.m_layout = 8;
    odd.m_monogram.m_border.m_margin = 2147483647;
    odd.m_monogram.m_largeFont.m_colourIndex = {5, -1};
    put("border_7_layout_8_margin_max", Saved(odd));
    // The description is used again, so this seed also keeps layout 8, the largest margin and the
    // indexes 5 and -1 from the one before.
    odd.m_monogram.m_border.m_type = 2;
    odd.m_monogram.m_largeFont.m_size = 2147483647;
    odd.m_monogram.m_largeFont.m_widthPercent = 2147483647;
    put("size_and_width_max", Saved(odd));
    Data none;
    none.m_lettering.m_letters.clear();
    none.m_monogram.m_largeFont.m_size = 2147483647;
    put("no_letters_huge_size", Saved(none));
    if (HavePython())
        put("old_v256_red_blue_red",
            Packed("record(256, lettering(), font(T['red'] + T['blue'] + T['red'], 3), font())"));
}

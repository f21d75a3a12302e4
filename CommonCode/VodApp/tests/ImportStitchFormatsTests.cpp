/*
 * Checks the import of stitch files from memory: the table of formats, the choice of a reader by
 * extension or type identifier, the errors made from a load status, and the Windows-1252 text
 * conversion. LoadStitchFormats returns a status and hands a design to its callback on success. A
 * status other than success then goes through ErrorForLoadStatus, which adds a suffix to the error
 * domain and picks the suggestion. The damaged files are built byte by byte so that a given check
 * in the reader is the one that fails.
 */
#include "VodApp/Utility/ImportStitchFormats.h"

#include "Fundamentals/ArchiverStream.h"
#include "Fundamentals/TextConversions.h"
#include "StitchFormats/LoadSave.h"
#include "StitchFormats/ReadWriteContracts.h"
#include "StitchList/SimpleDesign.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>

using namespace QorSoftware;
using StitchFormats::Format;

namespace {

// The base domain; the error functions append ".loadNonVp3" or ".loadVp3" to it.
const std::string kDomain = "net.qorsoftware.vorn4.edoappsupport.readembroidery.error";

// Gives an outside reference for the code page by running the iconv command. The result holds four
// bytes for each character, low byte first and without a byte order mark, and is empty if the pipe
// cannot be opened.
std::string IconvFromCp1252(const std::string& bytes)
{
    // Each byte becomes a three-digit octal escape, 0x80 for instance \200, so that a quote or a
    // zero byte cannot end the shell string early.
    const std::string command = "printf '" + [&] {
        std::string escaped;
        char buffer[8];
        for (unsigned char b : bytes) {
            std::snprintf(buffer, sizeof buffer, "\\%03o", b);
            escaped += buffer;
        }
        return escaped;
    }() + "' | iconv -f CP1252 -t UTF-32LE 2>/dev/null";
    // The deleter is pclose, as a stream from popen must not be closed with fclose. A null pointer
    // is left alone by unique_ptr, and the loop below tests for it.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    std::string out;
    char c;
    while (pipe && std::fread(&c, 1, 1, pipe.get()) == 1)
        out.push_back(c);
    return out;
}

} // namespace

TEST(ImportStitchFormats, TheTableHoldsSixteenRowsInTheDigitizersOrder)
{
    const auto rows = GetQorEmbroideryFormatsAndUTIs({});
    // This has to stop the test on failure, because the loop below uses the row index on two lists
    // of sixteen entries.
    ASSERT_EQ(rows.size(), 16u);
    const std::vector<std::pair<const char*, const char*>> expected = {
        {"qh4", "net.qorsoftware.files.qh4"}, {"vp3", "net.qorsoftware.vorn.vp3"}, {"vip", "net.qorsoftware.vorn.vip"},
        {"10o", "net.qorsoftware.vorn.10o"},  {"art", "net.qorsoftware.vorn.art"}, {"dst", "net.qorsoftware.vorn.dst"},
        {"exp", "exp"},                       {"hus", "net.qorsoftware.vorn.hus"}, {"jef", "net.qorsoftware.vorn.jef"},
        {"pcs", "net.qorsoftware.vorn.pcs"},  {"pec", "net.qorsoftware.vorn.pec"}, {"pes", "net.qorsoftware.vorn.pes"},
        {"sew", "net.qorsoftware.vorn.sew"},  {"xxx", "net.qorsoftware.vorn.xxx"}, {"shv", "net.qorsoftware.vorn.shv"},
        {"dxw", "net.qorsoftware.vorn.dxw"},
    };
    // Pins the number of each format by table row: row 0, qh4, is 15 and row 2, vip, is 0. The
    // numbers do not follow the order of the table.
    const std::vector<int> formats = {15, 14, 0, 3, 13, 2, 5, 1, 9, 4, 7, 6, 8, 10, 11, 12};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].extension, expected[i].first) << i;
        EXPECT_EQ(rows[i].uti, expected[i].second) << i;
        EXPECT_EQ(int(rows[i].format), formats[i]) << i;
    }
    // The formats passed in are left out. The two named here fill rows 0 and 1, so the remaining
    // fourteen must match from row 2 on, in unchanged order.
    const auto without = GetQorEmbroideryFormatsAndUTIs({Format::Vp3, Format::Qh4});
    EXPECT_EQ(without, std::vector<UtiExtensionType>(rows.begin() + 2, rows.end()));
}

TEST(ImportStitchFormats, TypesMatchExactlyAndOnlyASuccessReachesTheCallback)
{
    struct Case {
        std::string type;
        std::vector<std::uint8_t> bytes;
        int status;
    };
    // Upper case, a trailing space and an empty type are all unknown, as the comparison is exact.
    // The last two rows show that the identifier and the bare extension reach the same reader,
    // which then fails on the bytes and not on the type.
    const std::vector<Case> cases = {
        {"EXP", {}, kImportTypeUnknown},
        {"PES", {}, kImportTypeUnknown},
        {"vp3 ", {}, kImportTypeUnknown},
        {"", {}, kImportTypeUnknown},
        {std::string(1000, 'x'), {}, kImportTypeUnknown},
        {"net.qorsoftware.vorn.hus", {}, StitchFormats::LoadCorrupt}, // 0 bytes: no header
        {"hus", {1, 2, 3}, StitchFormats::LoadCorrupt},
    };
    for (const Case& c : cases) {
        // Cut to 30 characters so that the type of 1000 letters does not flood a failure message.
        SCOPED_TRACE(c.type.substr(0, 30));
        bool called = false;
        EXPECT_EQ(LoadStitchFormats(c.bytes, c.type, [&](const CSimpleDesign&) { called = true; }, 0), c.status);
        EXPECT_FALSE(called);
    }
    // "exp" reaches the Melco reader: a file of one stitch record reads.
    bool called = false;
    EXPECT_EQ(LoadStitchFormats({0x0A, 0x0A, 0x0A, 0x0A}, "exp", [&](const CSimpleDesign&) { called = true; }, 0), 0);
    EXPECT_TRUE(called);
}

TEST(ImportStitchFormats, ADamagedHusFileGivesTheNonVp3ErrorWithItsSuggestion)
{
    // The callback is left empty, which works here because a failed load does not call it.
    const int status = LoadStitchFormats({0x5B, 0xAF, 0xC8}, "hus", {}, 0);
    const Error error = ErrorForLoadStatus(kDomain, status);
    EXPECT_EQ(error.domain, "net.qorsoftware.vorn4.edoappsupport.readembroidery.error.loadNonVp3");
    EXPECT_EQ(error.code, 5);
    EXPECT_EQ(error.recoverySuggestion, std::optional<std::string>("Stitch file is corrupt."));
}

namespace {

// A HUS header (42 bytes) of one stitch and one colour, extents -10 ... 10, whose
// sections point past the end of the file.
std::vector<std::uint8_t> HusHeader(std::int16_t version, std::int16_t maxX, std::int16_t minX)
{
    std::vector<std::uint8_t> h(42 + 2, 0);
    // Writes the low byte first: 200 becomes C8 00 and -10 becomes F6 FF.
    const auto put16 = [&](std::size_t at, std::int16_t v) {
        h[at] = std::uint8_t(v & 0xFF);
        h[at + 1] = std::uint8_t((v >> 8) & 0xFF);
    };
    put16(0, 0x5B);
    put16(2, version);
    put16(4, 1);  // stitches
    put16(8, 1);  // colours
    put16(12, maxX);
    put16(14, 10); // maxY
    put16(16, minX);
    put16(18, -10); // minY
    // The vector is only 44 bytes long, so these three positions lie outside it. They stand four
    // bytes apart and put16 sets two of them, leaving the upper two zero.
    put16(20, 900); // command, x and y sections
    put16(24, 950);
    put16(28, 990);
    return h;
}

} // namespace

// One damaged file a status, read by the digitizer's loader, each giving the exact
// error the import shows.
TEST(ImportStitchFormats, DamagedFilesGiveTheErrorOfTheirStatus)
{
    struct Case {
        const char* what;
        std::string type;
        std::vector<std::uint8_t> bytes;
        int status;
        const char* suggestion;
    };
    // The three HUS rows also show the order of the checks. The sections of each point past the
    // end, yet version 100 gives 2 and a largest x of -10 below a smallest of 5 gives 6. Version
    // and extents are therefore judged before the sections, which give 5 only when both pass.
    const std::vector<Case> cases = {
        {"a HUS header of another version", "hus", HusHeader(100, 10, -10), 2, "Unrecognized file format."},
        {"a PCS file of two bytes", "pcs", {'2', 0}, 3, "Cannot open stitch file."},
        {"an ART file that is no compound file", "art", std::vector<std::uint8_t>(600, 0x41), 4,
         "Unrecognized file extension."},
        {"a HUS header whose sections lie past the end", "hus", HusHeader(200, 10, -10), 5, "Stitch file is corrupt."},
        {"a HUS header whose largest x is below its smallest", "hus", HusHeader(200, -10, 5), 6,
         "Stitch file XY coordinates incorrect."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bool called = false;
        const int status = LoadStitchFormats(c.bytes, c.type, [&](const CSimpleDesign&) { called = true; }, 0);
        EXPECT_EQ(status, c.status);
        EXPECT_FALSE(called);
        const Error error = ErrorForLoadStatus(kDomain, status);
        EXPECT_EQ(error.domain, kDomain + ".loadNonVp3");
        EXPECT_EQ(error.code, c.status);
        EXPECT_EQ(error.recoverySuggestion, std::optional<std::string>(c.suggestion));
    }

    // Status 1 comes only from a reader without its section decoder, which the
    // digitizer's loader always passes: the HUS reader run without one.
    const std::vector<std::uint8_t> hus = HusHeader(200, 10, -10);
    Archivers::MemoryStreamRW stream(hus);
    CSimpleDesign design;
    StitchFormats::DesignInfo info;
    // The support structure takes raw pointers from these two owners, so both must live until Load
    // returns.
    const auto encoding = StitchFormats::MakeWin1252Encoding();
    const auto zlib = StitchFormats::MakeCustomZLib();
    // These are the same bytes that give status 5 above; with the middle pointer null, the missing
    // decoder is noticed before the section positions are.
    const int status = StitchFormats::Load(design, stream, 0, Format::Hus,
                                           StitchFormats::DesignDecodingSupport{encoding.get(), nullptr, zlib.get()}, info);
    EXPECT_EQ(status, 1);
    const Error error = ErrorForLoadStatus(kDomain, status);
    EXPECT_EQ(error.domain, kDomain + ".loadNonVp3");
    EXPECT_EQ(error.code, 1);
    EXPECT_EQ(error.recoverySuggestion, std::optional<std::string>("Not enough memory available to perform function."));
}

TEST(ImportStitchFormats, ErrorObjectsCarryTheMessageOfTheirStatus)
{
    // Statuses outside 1 to 6 keep their number as the code but carry no suggestion. The null
    // message stands for that and must not reach the std::string constructor.
    const std::vector<std::pair<int, const char*>> nonVp3 = {
        {1, "Not enough memory available to perform function."}, {2, "Unrecognized file format."},
        {3, "Cannot open stitch file."}, {4, "Unrecognized file extension."}, {5, "Stitch file is corrupt."},
        {6, "Stitch file XY coordinates incorrect."}, {-1, nullptr}, {7, nullptr}};
    for (const auto& [status, message] : nonVp3) {
        const Error e = ErrorForLoadStatus("d", status);
        EXPECT_EQ(e.code, status);
        EXPECT_EQ(e.recoverySuggestion, message ? std::optional<std::string>(message) : std::nullopt) << status;
    }
    // A VP3 status can also mean that there is no error at all: 0, 2 and 3 give an empty optional.
    // Status 7 gets the general message, unlike in the list above.
    const std::vector<std::pair<unsigned, const char*>> vp3 = {
        {0, nullptr}, {2, nullptr}, {3, nullptr}, {1, "Unknown error."}, {4, "Embroidery is corrupt."},
        {5, "Embroidery is corrupt."}, {6, "Unrecognized file format."}, {7, "Unknown error."}};
    for (const auto& [status, message] : vp3) {
        const auto e = ErrorForVp3LoadFailure("d", status);
        ASSERT_EQ(e.has_value(), message != nullptr) << status;
        if (e) {
            EXPECT_EQ(e->domain, "d.loadVp3");
            EXPECT_EQ(e->recoverySuggestion, std::optional<std::string>(message));
        }
    }
    const Error plain = ErrorWithRecoverySuggestion("d", std::nullopt, 3, std::nullopt);
    EXPECT_EQ(plain.domain, "d");
    EXPECT_FALSE(plain.recoverySuggestion);
}

TEST(ImportStitchFormats, Windows1252TextFollowsTheCodePageBothWays)
{
    struct Case {
        std::wstring text;
        int replacement;
        std::string bytes;
    };
    // The replacement is a character code, 63 being "?", and -1 drops what the code page lacks.
    // The last row needs a wchar_t wider than 16 bits to hold 0x110000.
    const std::vector<Case> cases = {
        {L"a\u20ACb", -1, "\x61\x80\x62"},
        {L"a\u4E2Db", 63, "a?b"},
        {L"a\u4E2Db", -1, "ab"},
        {std::wstring{L'a', wchar_t(0xD83D), wchar_t(0xDE00), L'b'}, 63, "a?b"}, // one "?" for a pair
        {std::wstring{wchar_t(0xDC00), L'x'}, 63, "x"},                            // lone low surrogate
        {std::wstring{wchar_t(0xD800), L'x'}, 63, "?x"},                           // lone high surrogate
        {std::wstring{wchar_t(0x110000), L'x'}, 63, "?x"},                         // above U+10FFFF
    };
    for (const Case& c : cases)
        EXPECT_EQ(UnicodeToWin1252(c.text.c_str(), c.replacement), c.bytes);
    EXPECT_EQ(UnicodeToWin1252(static_cast<const wchar_t*>(nullptr), 63), "");

    const auto encoding = StitchFormats::MakeWin1252Encoding();
    EXPECT_EQ(encoding->ConvertToChars(L"a\u4E2D"), "a?");
    // The length is passed because the text contains a zero byte. Decoding stops there, so the B
    // after it is lost, and the undefined 0x81 becomes "?".
    const std::wstring decoded = encoding->ConvertToWChars(std::string("\x41\x81\x00\x42", 4));
    EXPECT_EQ(decoded, L"A?");
    // Against iconv: every byte the code page defines decodes to the same character.
    for (int b = 0x80; b <= 0xFF; ++b) {
        const std::string bytes(1, char(b));
        const std::string utf32 = IconvFromCp1252(bytes);
        if (utf32.size() != 4)
            continue; // undefined in iconv's table
        char32_t expected = 0;
        // Copies the four bytes as they stand, which fits a little-endian machine: 0x80 comes back
        // as AC 20 00 00 and reads as 0x20AC.
        std::memcpy(&expected, utf32.data(), 4);
        EXPECT_EQ(char32_t(encoding->ConvertToWChars(bytes).at(0)), expected) << b;
    }
}

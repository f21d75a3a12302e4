/*
 * Checks the font database and its two storage back ends, file and memory. Most tests follow a
 * round trip: create or fabricate a font, save glyphs, take the bytes by Detach or from disk, and
 * open them again in a second database. Saved glyphs are appended, and the letter map decides
 * which record counts; header and map changes stay in memory until a flush, Detach, closing or the
 * destructor writes them. Fabricated bytes with single fields altered show which exception code a
 * kind of damage gives, and whether it appears at opening or only when a glyph is loaded.
 */
#include "FontFixtures.h"

#include "Fundamentals/FileSystem.h"

#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>

using namespace FontFixtures;
using QorSoftware::FontFileImpl_File;
using QorSoftware::FontFileImpl_Mem;
using QorSoftware::FontHeader;

namespace {

std::wstring W(const std::filesystem::path& p) { return QorSoftware::Utf8PathToWide(p.string()); }

// Opens the bytes and answers the exception code, 0 when they open.
int OpenCode(const std::vector<uint8_t>& bytes)
{
    CFontDatabase db;
    try {
        db.OpenReadOnlyMemoryDatabase(bytes.data(), bytes.size());
        return 0;
    } catch (const CFontDatabase::Exception& e) {
        // A failed opening must leave nothing behind: the database is closed and its letter map is
        // empty.
        EXPECT_FALSE(db.IsOpen());
        EXPECT_EQ(db.GetAvailableChars(true, nullptr), 0u);
        return e.code;
    }
}

// The 420-byte older header: the magic, then a block whose bytes 336 and 337 are 0x09 0x80.
std::vector<uint8_t> OlderHeader()
{
    std::vector<uint8_t> b{'%', 'F', 'N', 'T'};
    // The zeros also give a letter map offset of 0, so this font opens without letters, and they
    // end the name copied below.
    b.resize(420, 0);
    // Offsets in the older form count from behind the magic, so block byte n is file byte n + 4.
    uint8_t* block = b.data() + 4;
    block[0] = 1;     // quadLists
    block[2] = 7;     // baselineOffset
    block[14] = 33;   // heightGuides[2] (block offset 10 + 4)
    block[62] = 1;    // engineFlag
    block[64] = 0x42; // reserved42
    std::memcpy(block + 72, "Old Script", 10);
    block[336] = 0x09;
    block[337] = 0x80;
    block[344] = 0x55; // oldBitmapOffsets[0]
    return b;
}

} // namespace

TEST(FontStorage, FileBackEndWithoutFileRefusesEveryStreamOperation)
{
    // A default-made file back end has no stream. Reading, writing and asking for position or
    // length throw, while SeekToEnd returns quietly.
    FontFileImpl_File closed;
    EXPECT_FALSE(closed.isOpen());
    EXPECT_TRUE(closed.readOnly);
    closed.SeekToEnd(); // does nothing
    uint8_t b = 0;
    try {
        closed.Read(&b, 1);
        FAIL();
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "FileStreamRW file op - m_file (FILE*) cannot be nullptr.");
    }
    EXPECT_THROW(closed.Write(&b, 1), std::invalid_argument);
    EXPECT_THROW(closed.GetPos(), std::invalid_argument);
    EXPECT_THROW(closed.GetLength(), std::invalid_argument);
    // A path that cannot be opened gives a closed object, not an exception; callers have to ask
    // isOpen.
    EXPECT_FALSE(FontFileImpl_File(L"/nonexistent/font.efnt", FontFileImpl_File::ReadOnlyLongLived).isOpen());
    EXPECT_FALSE(FontFileImpl_File(L"/tmp", 9).isOpen()); // an unknown open type opens nothing
}

TEST(FontStorage, FileSizeLeavesThePositionAndMemoryEndIsItsLength)
{
    TempFolder folder;
    WriteFile(folder.File("f"), {1, 2, 3, 4, 5});
    FontFileImpl_File file(W(folder.File("f")), FontFileImpl_File::ReadWrite);
    ASSERT_TRUE(file.isOpen());
    EXPECT_FALSE(file.readOnly);
    // The position is set away from both ends, so a length query that moved it would be noticed.
    file.SetPos(2);
    EXPECT_EQ(file.GetLength(), 5u);
    EXPECT_EQ(file.GetPos(), 2u);
    // A write goes to the current position; without this step it would overwrite the byte at 2 and
    // the size would stay 5.
    file.SeekToEnd();
    const uint8_t more = 6;
    EXPECT_EQ(file.Write(&more, 1), 1u);
    EXPECT_EQ(file.GetSize(), 6u);

    FontFileImpl_Mem memory;
    memory.SeekToEnd();
    EXPECT_EQ(memory.GetPos(), 0u);
    EXPECT_TRUE(memory.isOpen());
    EXPECT_FALSE(memory.readOnly);
}

// A fresh font: "%FNT", version 11, zeros, the letter map offset 408 at 300, then the
// letter map of count 0 at 408.
TEST(FontDatabase, FreshFontIsHeaderThenEmptyLetterMap)
{
    // 408 bytes of header and 4 for the count of an empty letter map.
    std::vector<uint8_t> expected(412, 0);
    const uint8_t head[] = {0x25, 0x46, 0x4E, 0x54, 0x0B, 0x00};
    std::memcpy(expected.data(), head, sizeof head);
    expected[300] = 0x98; // 408 = 0x0198
    expected[301] = 0x01;

    CFontDatabase memory;
    ASSERT_TRUE(memory.CreateFontDatabaseInMemory());
    EXPECT_EQ(BytesOf(memory.Detach()), expected);
    EXPECT_FALSE(memory.IsOpen());
    // The first Detach gave the storage away and closed the font, so there is nothing left to hand
    // over.
    EXPECT_EQ(memory.Detach(), nullptr);

    TempFolder folder;
    CFontDatabase disk;
    ASSERT_TRUE(disk.CreateFontDatabase(W(folder.File("a.efnt"))));
    EXPECT_TRUE(disk.CloseFontDatabase());
    // Both back ends must produce the same bytes for the same font.
    EXPECT_EQ(ReadFile(folder.File("a.efnt")), expected);
    // The answer is true only for an open font whose changes were written, so a second close gives
    // false.
    EXPECT_FALSE(disk.CloseFontDatabase());
    EXPECT_FALSE(disk.CreateFontDatabase(L"/nonexistent/folder/a.efnt"));
    EXPECT_FALSE(disk.IsOpen());
}

TEST(FontDatabase, SavingACodeTwiceAppendsAndLoadsTheNewerRecord)
{
    CFontDatabase db;
    db.CreateFontDatabaseInMemory();
    Quad q;
    FillRuns(q.lists[0], 1);
    ASSERT_TRUE(db.SaveGlyph(q.quad, 65));
    FillRuns(q.lists[0], 3);
    ASSERT_TRUE(db.SaveGlyph(q.quad, 65));
    const auto bytes = BytesOf(db.Detach());
    int checkWords = 0;
    // Looks at every byte offset, not just multiples of four, since a record may begin anywhere.
    // Both records are still present, although the map points to one.
    for (std::size_t i = 0; i + 4 <= bytes.size(); ++i)
        checkWords += Le32(bytes, i) == QorSoftware::uFileCheckWord;
    EXPECT_EQ(checkWords, 2);

    CFontDatabase again;
    again.OpenReadOnlyMemoryDatabase(bytes.data(), bytes.size());
    Quad out;
    // The target starts with five objects, so the three found afterwards show that loading
    // replaces a list's contents and does not append to them.
    FillRuns(out.lists[0], 5);
    ASSERT_TRUE(again.LoadGlyph(out.quad, 65));
    EXPECT_EQ(out.lists[0].size(), 3u);
    EXPECT_FALSE(again.LoadGlyph(out.quad, 66));
    EXPECT_EQ(out.lists[0].size(), 3u); // untouched by a missing code
}

TEST(FontDatabase, DiskFontRoundTripsGlyphsHeaderAndDeletions)
{
    TempFolder folder;
    const auto path = W(folder.File("f.efnt"));
    {
        CFontDatabase db;
        ASSERT_TRUE(db.CreateFontDatabase(path));
        // Set before the first save, so that the records take all four lists and not just the
        // first.
        db.header.quadLists = 1;
        db.header.minLetterSize = 12;
        db.SetFontName("Block");
        Quad q;
        for (int i = 0; i < 4; ++i)
            FillRuns(q.lists[i], i + 1);
        ASSERT_TRUE(db.SaveGlyph(q.quad, 65));
        ASSERT_TRUE(db.SaveGlyph(q.quad, 66));
        ASSERT_TRUE(db.FlushChanges());
        EXPECT_FALSE(db.IsDirty());
        // Done after the flush, so the only thing that can still bring the deletion to disk is the
        // destructor.
        EXPECT_TRUE(db.DeleteLetter(66));
        EXPECT_FALSE(db.DeleteLetter(67));
    } // the destructor writes the deletion
    CFontDatabase db;
    db.OpenFontDatabase(path, false);
    EXPECT_EQ(db.header.quadLists, 1);
    EXPECT_EQ(db.header.minLetterSize, 12);
    EXPECT_STREQ(db.header.fontName.data(), "Block");
    EXPECT_FALSE(db.IsLetterAvailable(66));
    Quad q;
    ASSERT_TRUE(db.LoadGlyph(q.quad, 65));
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(q.lists[i].size(), std::size_t(i + 1));
    // The second argument is the smallest number of objects each list must hold. The lists hold 1,
    // 2, 3 and 4, so a minimum of 2 fails at the first.
    EXPECT_TRUE(db.ValidateGlyph(65, 1));
    EXPECT_FALSE(db.ValidateGlyph(65, 2)); // the first list holds one object
    // A code that is not in the map is invalid even with a minimum of 0.
    EXPECT_FALSE(db.ValidateGlyph(66, 0));
}

// A four-list font whose lists hold 3, 4, 5 and 6 objects: each list is checked from
// its own start, whatever the minimum.
TEST(FontDatabase, ValidateChecksEveryListOfAFourListFont)
{
    const auto bytes = MakeFont({{65, 3}}, true);
    CFontDatabase db;
    db.OpenReadOnlyMemoryDatabase(bytes.data(), bytes.size());
    for (uint32_t minimum : {0u, 1u, 3u})
        EXPECT_TRUE(db.ValidateGlyph(65, minimum)) << minimum;
    EXPECT_FALSE(db.ValidateGlyph(65, 4));
}

TEST(FontDatabase, AvailableCharsLeavePrivateCodesOutUnlessAsked)
{
    // The codes go in out of order, yet they come back ascending; the template code 0xF000 is the
    // private one.
    const auto bytes = MakeFont({{66, 1}, {QorSoftware::kPropertyTemplateCode, 1}, {65, 1}});
    CFontDatabase db;
    db.OpenReadOnlyMemoryDatabase(bytes.data(), bytes.size());
    EXPECT_EQ(db.GetAvailableChars(false, nullptr), 2u);
    // A null target only counts. The second call writes one entry per letter, so the buffer must
    // have been sized with the same flag.
    std::vector<uint32_t> codes(db.GetAvailableChars(true, nullptr));
    ASSERT_EQ(codes.size(), 3u);
    db.GetAvailableChars(true, codes.data());
    EXPECT_EQ(codes, (std::vector<uint32_t>{65, 66, 0xF000}));
}

TEST(FontDatabase, GuidesAndNameKeepToTheirFields)
{
    CFontDatabase db;
    db.CreateFontDatabaseInMemory();
    // There are six guides, 0 to 5. An index outside them stores nothing and reads as -1.
    struct Case {
        int index;
        bool stored;
    } cases[] = {{0, true}, {5, true}, {6, false}, {-1, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(db.SetWidthGuides(70000, c.index), c.stored) << c.index;
        EXPECT_EQ(db.SetHeightGuides(9, c.index), c.stored) << c.index;
        EXPECT_EQ(db.GetWidthGuides(c.index), c.stored ? 4464 : -1) << c.index; // 70000 & 0xFFFF
        EXPECT_EQ(db.GetHeightGuides(c.index), c.stored ? 9 : -1) << c.index;
    }
    // A marker in the last byte shows whether a long name spills into it: of 300 characters, the
    // first 255 are kept.
    db.header.fontName[255] = 'z';
    db.SetFontName(std::string(300, 'n').c_str());
    // The length is passed because no zero ends the name at this point; the marker still follows
    // it.
    EXPECT_EQ(std::string(db.header.fontName.data(), 255), std::string(255, 'n'));
    EXPECT_EQ(db.header.fontName[255], 'z'); // the last byte keeps its value
    db.SetFontName("ab");
    EXPECT_EQ(db.header.fontName[2], '\0');
    // A shorter name clears the rest of the field up to byte 254, so nothing of the long name
    // remains behind the terminator.
    EXPECT_EQ(db.header.fontName[254], '\0');
}

// The older header is converted on opening and, once flushed, is written in the current
// layout with the version bytes 0x09 0x80; it opens again as the current form.
TEST(FontDatabase, OlderHeaderIsConvertedAndFlushedInTheCurrentLayout)
{
    const auto older = OlderHeader();
    CFontDatabase db;
    db.OpenReadOnlyMemoryDatabase(older.data(), older.size());
    EXPECT_EQ(db.header.version, FontHeader::kVersionConverted);
    EXPECT_EQ(db.header.quadLists, 1);
    EXPECT_EQ(db.header.baselineOffset, 7);
    // Block bytes 14 and 15 hold this guide: the height guides start at 10 and take two bytes
    // each.
    EXPECT_EQ(db.header.heightGuides[2], 33);
    EXPECT_EQ(db.header.engineFlag, 1);
    EXPECT_EQ(db.header.reserved42, 0x42);
    EXPECT_STREQ(db.header.fontName.data(), "Old Script");
    EXPECT_EQ(db.header.oldBitmapOffsets[0], 0x55u);
    // The older block has no such field, so conversion has to supply the zero.
    EXPECT_EQ(db.header.bitmapBlockOffset, 0u);
    // Changes the header, so that Detach has something to write.
    db.SetHeightGuides(34, 2);
    const auto bytes = BytesOf(db.Detach());
    // The current header needs only 408 bytes, but new data is appended at the end, so the letter
    // map lands at 420 and not at 408.
    ASSERT_EQ(bytes.size(), 424u); // the 420 bytes, then the empty letter map
    const std::vector<uint8_t> head(bytes.begin(), bytes.begin() + 10);
    EXPECT_EQ(head, (std::vector<uint8_t>{0x25, 0x46, 0x4E, 0x54, 0x09, 0x80, 0x01, 0x00, 0x07, 0x00}));
    // The changed guide: the fields start at file byte 6, and this one lies 14 bytes further on.
    EXPECT_EQ(bytes[20], 34);
    EXPECT_EQ(bytes[40], 1);    // engineFlag
    EXPECT_EQ(bytes[42], 0x42); // reserved42
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bytes[44])), "Old Script");
    EXPECT_EQ(Le32(bytes, 300), 420u);
    // The picture offset moved from file byte 348 in the older layout to 304 in the current one.
    EXPECT_EQ(Le32(bytes, 304), 0x55u);
    EXPECT_EQ(Le32(bytes, 420), 0u);

    CFontDatabase again;
    again.OpenReadOnlyMemoryDatabase(bytes.data(), bytes.size());
    // The version bytes now stand at file bytes 4 and 5, and reading must go by the current layout
    // instead of converting a second time.
    EXPECT_EQ(again.header.version, FontHeader::kVersionConverted);
    EXPECT_EQ(again.header.quadLists, 1);
    EXPECT_EQ(again.header.heightGuides[2], 34);
    EXPECT_EQ(again.header.letterMapOffset, 420u);
}

// The tenth old picture offset lies at 340; its low bytes 0x09 0x80 do not make a
// current header look like the older form.
TEST(FontDatabase, CurrentHeaderWithTheOlderMarkInAnOffsetStaysCurrent)
{
    auto bytes = MakeFont({{65, 2}});
    // The older form keeps its mark here too: block byte 336 behind the four magic bytes is file
    // byte 340.
    bytes[340] = 0x09;
    bytes[341] = 0x80;
    CFontDatabase db;
    db.OpenReadOnlyMemoryDatabase(bytes.data(), bytes.size());
    EXPECT_EQ(db.header.version, FontHeader::kVersion);
    EXPECT_EQ(db.header.oldBitmapOffsets[9], 0x8009u);
    Quad q;
    EXPECT_TRUE(db.LoadGlyph(q.quad, 65));
    EXPECT_EQ(q.lists[0].size(), 2u);
}

// Code 1 stands for bytes without a complete font header, code 2 for a letter map that does not
// fit into the bytes.
TEST(FontDatabase, BadBytesOpenWithTheirCodeAndLeaveTheDatabaseClosed)
{
    const auto good = MakeFont({{65, 1}, {66, 2}});
    const uint32_t mapAt = Le32(good, 300);
    // Both helpers work on a copy, so each case differs from the good font in one field only.
    auto withMap = [&](uint32_t offset) {
        auto b = good;
        PutLe32(b, 300, offset);
        return b;
    };
    // The map starts with its count, followed by eight bytes for each letter, code then offset.
    // The good font has two letters, so a count of 3 asks for a pair past the end.
    auto withCount = [&](uint32_t count) {
        auto b = good;
        PutLe32(b, mapAt, count);
        return b;
    };
    auto older = OlderHeader();
    // One byte short of the complete older header.
    older.resize(419);
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        int code;
    } cases[] = {
        {"empty", {}, 1},
        {"short magic", {'%', 'F', 'N'}, 1},
        {"other magic", std::vector<uint8_t>(good.begin(), good.end()) , 0},
        {"truncated header", std::vector<uint8_t>(good.begin(), good.begin() + 200), 1},
        {"truncated older header", older, 1},
        {"map beyond the end", withMap(uint32_t(good.size()) + 10), 2},
        {"map count beyond the bytes", withCount(0x7FFFFFFF), 2},
        {"map one pair short", withCount(3), 2},
        {"map ends early", std::vector<uint8_t>(good.begin(), good.end() - 3), 2},
        {"good", good, 0},
    };
    // This case began as a copy of the good bytes; the magic is spoiled here, since the
    // initializer cannot alter a single element.
    cases[2].bytes[1] = 'X';
    cases[2].code = 1;
    for (const Case& c : cases)
        EXPECT_EQ(OpenCode(c.bytes), c.code) << c.name;
}

TEST(FontDatabase, DamagedGlyphRecordsRaiseCodeTwoAndEmptyTheCallersLists)
{
    auto bytes = MakeFont({{65, 2}, {66, 2}}, true);
    CFontDatabase probe;
    probe.OpenReadOnlyMemoryDatabase(bytes.data(), bytes.size());
    // Offsets of the records within the bytes, where the two kinds of damage are placed.
    const uint32_t at65 = probe.GetLetterMap().entries.at(65);
    const uint32_t at66 = probe.GetLetterMap().entries.at(66);

    auto badCheck = bytes;
    badCheck[at65] = 0xAB;
    auto badList = bytes;
    // The count follows the 4-byte check word of the record. It announces far more objects than
    // the bytes can hold.
    PutLe32(badList, at66 + 4, 0x00FFFFFF); // the first list's object count
    for (const auto* b : {&badCheck, &badList}) {
        CFontDatabase db;
        db.OpenReadOnlyMemoryDatabase(b->data(), b->size());
        Quad q;
        // The lists start filled, so that empty ones afterwards are the work of the failed load.
        for (auto& list : q.lists)
            FillRuns(list, 2);
        try {
            // The address tells the two cases apart, and each loads the letter whose record is
            // damaged.
            db.LoadGlyph(q.quad, b == &badCheck ? 65 : 66);
            ADD_FAILURE() << "a damaged glyph loaded";
        } catch (const CFontDatabase::Exception& e) {
            EXPECT_EQ(e.code, 2);
        }
        // Only here must the caller's lists come back empty; nothing is asked of them after a bad
        // check word.
        if (b == &badList) {
            for (auto& list : q.lists)
                EXPECT_TRUE(list.empty());
        }
    }
    CFontDatabase db;
    db.OpenReadOnlyMemoryDatabase(badCheck.data(), badCheck.size());
    EXPECT_THROW(db.ValidateGlyph(65, 1), CFontDatabase::Exception);
    // A letter map pointing past the end is refused the same way.
    auto past = bytes;
    // Behind the 4-byte count comes the first pair, code then offset, so the offset of letter 65
    // lies at byte 8 of the map. Opening accepts it, and the load fails.
    PutLe32(past, Le32(past, 300) + 8, uint32_t(past.size()) + 100);
    CFontDatabase pastDb;
    pastDb.OpenReadOnlyMemoryDatabase(past.data(), past.size());
    Quad q;
    EXPECT_THROW(pastDb.LoadGlyph(q.quad, 65), CFontDatabase::Exception);
}

TEST(FontDatabase, ReadOnlyFontRefusesChangesAndLeavesTheFileAsItWas)
{
    TempFolder folder;
    const auto file = folder.File("r.efnt");
    WriteFile(file, MakeFont({{65, 1}}));
    const auto before = ReadFile(file);
    CFontDatabase db;
    db.OpenFontDatabase(W(file), true);
    ASSERT_TRUE(db.IsOpen());
    EXPECT_TRUE(db.GetStorage()->readOnly);
    Quad q;
    FillRuns(q.lists[0], 1);
    EXPECT_FALSE(db.SaveGlyph(q.quad, 66));
    EXPECT_FALSE(db.DeleteLetter(65));
    // The refused deletion must not have touched the map in memory either.
    EXPECT_TRUE(db.IsLetterAvailable(65));
    const uint32_t pixel = 0xFF0000FF;
    EXPECT_FALSE(db.StoreBitmap(65, 1, 1, &pixel));
    // A read-only font gives the same answer as a closed one.
    EXPECT_EQ(db.TryConvertOldTypeBitmaps(), 3);
    // The header in memory may still be changed; the refusal comes when the change is to be
    // written.
    EXPECT_TRUE(db.SetHeightGuides(5, 0));
    EXPECT_FALSE(db.FlushChanges());
    EXPECT_FALSE(db.CloseFontDatabase()); // closed, but the change was not written
    EXPECT_FALSE(db.IsOpen());
    EXPECT_EQ(ReadFile(file), before);

    // The same object can be opened again after closing.
    db.OpenFontDatabase_ReadOnly_Long(W(file));
    EXPECT_TRUE(db.GetStorage()->readOnly);
    EXPECT_TRUE(db.LoadGlyph(q.quad, 65));
    // A missing file gives code 4 in both modes, so opening for writing does not create one.
    for (bool readOnly : {true, false}) {
        try {
            db.OpenFontDatabase(W(folder.File("missing.efnt")), readOnly);
            ADD_FAILURE();
        } catch (const CFontDatabase::Exception& e) {
            EXPECT_EQ(e.code, 4);
        }
    }
    EXPECT_THROW(db.OpenFontDatabase_ReadOnly_Long(W(folder.File("missing.efnt"))), CFontDatabase::Exception);
    // The font opened above is gone as well: a failed opening does not leave the earlier one in
    // place.
    EXPECT_FALSE(db.IsOpen());
}

// /dev/full takes writes into the C library's buffer and refuses them on flushing.
TEST(FontDatabase, WritesTheDeviceRefusesAreWriteFailures)
{
    if (!std::filesystem::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full";
    // The destructor later runs on the same full device; an exception leaving it would end the
    // program, because destructors are noexcept by default.
    CFontDatabase db;
    ASSERT_TRUE(db.CreateFontDatabase(L"/dev/full"));
    Quad q;
    FillRuns(q.lists[0], 2);
    try {
        // Either call may be the one that throws, depending on when the buffered bytes go to the
        // device, so both stand in the try block.
        db.SaveGlyph(q.quad, 65);
        db.FlushChanges();
        ADD_FAILURE() << "a refused write was reported as written";
    } catch (const CFontDatabase::Exception& e) {
        EXPECT_EQ(e.code, 3);
    }
}

TEST(FontDatabase, DetachedMemoryFontOpensFromItsBytes)
{
    CFontDatabase db;
    db.CreateFontDatabaseInMemory();
    db.SetFontName("Mem");
    Quad q;
    FillRuns(q.lists[0], 4);
    // A code above 255, to show that codes are kept whole and not cut to one byte.
    db.SaveGlyph(q.quad, 0x263A);
    auto storage = db.Detach();
    ASSERT_NE(storage, nullptr);
    EXPECT_FALSE(db.IsOpen());
    // BytesOf takes over the storage, so the bytes live on in a vector of their own.
    const auto bytes = BytesOf(std::move(storage));
    CFontDatabase again;
    again.OpenReadOnlyMemoryDatabase(bytes.data(), bytes.size());
    EXPECT_STREQ(again.header.fontName.data(), "Mem");
    Quad out;
    ASSERT_TRUE(again.LoadGlyph(out.quad, 0x263A));
    EXPECT_EQ(out.lists[0].size(), 4u);
}

// A file's glyph lists are read into memory first; the plain read from the storage, which
// a memory font always takes, is the reference for every glyph, damaged ones included.
TEST(FontDatabase, FileLoadsMatchTheLoadsOfTheSameBytesInMemory)
{
    auto bytes = MakeFont({{65, 1}, {66, 3}, {67, 2}}, true);
    // Used only to find the record of letter 67, whose object count is then spoiled.
    CFontDatabase probe;
    probe.OpenReadOnlyMemoryDatabase(bytes.data(), bytes.size());
    PutLe32(bytes, probe.GetLetterMap().entries.at(67) + 4, 0x00FFFFFF); // a damaged count
    TempFolder folder;
    // Written after the damage, so file and memory hold the same bytes.
    WriteFile(folder.File("f.efnt"), bytes);
    CFontDatabase file, memory;
    file.OpenFontDatabase(W(folder.File("f.efnt")), true);
    memory.OpenReadOnlyMemoryDatabase(bytes.data(), bytes.size());
    // Reduces a load to something comparable: the four list sizes, or a single element of 100 plus
    // the exception code, which cannot be confused with four sizes.
    auto load = [](CFontDatabase& db, uint32_t code) {
        Quad q;
        std::vector<std::size_t> sizes;
        try {
            db.LoadGlyph(q.quad, code);
        } catch (const CFontDatabase::Exception& e) {
            return std::vector<std::size_t>{std::size_t(100 + e.code)};
        }
        for (const auto& list : q.lists)
            sizes.push_back(list.size());
        return sizes;
    };
    // 68 is not in the font; nothing is loaded, and both sides give four empty lists.
    for (uint32_t code : {65u, 66u, 67u, 68u})
        EXPECT_EQ(load(file, code), load(memory, code)) << code;
    // Fixed values as well, because two back ends failing in the same way would still agree with
    // each other.
    EXPECT_EQ(load(file, 66), (std::vector<std::size_t>{3, 4, 5, 6}));
    // 100 plus code 2, the code for a damaged record.
    EXPECT_EQ(load(file, 67), (std::vector<std::size_t>{102}));
}

/*
 * Checks the measuring of dead space in font files and the compaction that removes it. The helpers
 * write a font with abandoned records, letter maps and bitmap blocks, and Read reduces a file to
 * comparable contents, so a test can take them before and after CompressFontDatabase. Compaction
 * replaces the file under its own name, which is why the earlier state must be read first and why
 * failures are judged by the file's bytes. The last test builds a file in the older header layout
 * by hand.
 */
#include "FontFixtures.h"

#include "FontDataManager/EditableGlyphProperties.h"
#include "FontDataManager/FontBitmaps.h"
#include "Fundamentals/FileSystem.h"
#include "Platform/Foundation/SaveTransaction.h"

#include <gtest/gtest.h>

#include <cerrno>

using namespace FontFixtures;

namespace {

std::wstring W(const std::filesystem::path& p) { return QorSoftware::Utf8PathToWide(p.string()); }

// Every glyph as the bytes of its objects, and every picture.
struct Contents {
    // The objects of a glyph stand in one row, list after list, under the glyph's code.
    std::map<uint32_t, std::vector<std::vector<uint8_t>>> glyphs;
    std::vector<std::tuple<uint32_t, uint16_t, uint16_t, std::vector<uint8_t>>> pictures;
    uint16_t quadLists = 0;
    std::string name;
    friend bool operator==(const Contents&, const Contents&) = default;
};

Contents Read(const std::filesystem::path& file)
{
    Contents c;
    CFontDatabase db;
    // Opened for reading only, so that taking the contents cannot change the file being compared.
    db.OpenFontDatabase(W(file), true);
    c.quadLists = db.header.quadLists;
    c.name = db.header.fontName.data();
    for (const auto& entry : db.GetLetterMap().entries) {
        Quad q;
        EXPECT_TRUE(db.LoadGlyph(q.quad, entry.first));
        auto& objects = c.glyphs[entry.first];
        // ListCount follows the header: one list, or four when quadLists is set.
        for (int i = 0; i < db.ListCount(); ++i)
            for (const auto& e : q.lists[i].entries())
                objects.push_back(QorSoftware::VodPropsBytes(*e->object));
    }
    QorSoftware::FdbBmpSet pictures;
    QorSoftware::ReadBitmaps(db, pictures, {});
    for (const auto& p : pictures)
        c.pictures.emplace_back(p.code, p.width, p.height, p.pixels);
    return c;
}

// A font with dead space: A saved twice, B deleted, two bitmap blocks, several flushes.
void WriteFontWithDeadSpace(const std::filesystem::path& file)
{
    CFontDatabase db;
    ASSERT_TRUE(db.CreateFontDatabase(W(file)));
    db.SetFontName("Dead Space");
    Quad q;
    // A, B and C get 2, 3 and 4 objects. The second save of A leaves its first record without a
    // map entry, and each flush writes a letter map that the next one supersedes.
    for (uint32_t code : {65u, 66u, 67u, 65u}) {
        FillRuns(q.lists[0], int(code - 63), int32_t(code));
        db.SaveGlyph(q.quad, code);
        db.FlushChanges();
    }
    // Deleting takes the code out of the map; the record's bytes stay in the file as dead space.
    db.DeleteLetter(66);
    const uint32_t pixels[4] = {1, 2, 3, 4};
    db.StoreBitmap(65, 2, 2, pixels);
    db.StoreBitmap(67, 1, 1, pixels);
    ASSERT_TRUE(db.CloseFontDatabase());
}

// Makes the rename of a save fail, so the transaction must put nothing in place.
class FailingRename : public QorPlatform::Foundation::SaveFileCalls {
public:
    // Fails without touching the disk and sets errno as a real rename would, so the finished
    // temporary file never takes the target's name.
    int Rename(const char*, const char*) override
    {
        errno = EIO;
        return -1;
    }
};

} // namespace

TEST(FontCompaction, RedundantShareCountsRecordsNoMapPointsTo)
{
    TempFolder folder;
    const auto once = folder.File("once.efnt");
    WriteFile(once, MakeFont({{65, 2}, {66, 3}}));
    EXPECT_EQ(CFontDatabase::CalculateRedundantSpace(W(once)), 0.0f);

    CFontDatabase db;
    db.CreateFontDatabaseInMemory();
    Quad q;
    FillRuns(q.lists[0], 2);
    db.SaveGlyph(q.quad, 65);
    db.SaveGlyph(q.quad, 65);
    // The map holds the newer record's offset; it must be read before Detach closes the font.
    const uint32_t second = db.GetLetterMap().entries.at(65);
    const auto bytes = BytesOf(db.Detach());
    const auto twice = folder.File("twice.efnt");
    WriteFile(twice, bytes);
    // The dead bytes are the first record, from the end of the header to the start of the second,
    // as a percentage of the whole file.
    EXPECT_FLOAT_EQ(CFontDatabase::CalculateRedundantSpace(W(twice)),
                    float(double(second - QorSoftware::FontHeader::kSize) * 100.0 / double(bytes.size())));

    // Four bytes of 0xAA inside a glyph count as a record start too.
    CFontDatabase marked;
    marked.CreateFontDatabaseInMemory();
    q.lists[0].clear();
    // The list takes ownership of the object. Its value has the same four bytes as a check word,
    // at a place no map entry points to.
    q.lists[0].push_back(std::unique_ptr<ShapeListObjects::MyObject>(FontFixtures::Run(0, 0xAAAAAAAA))); // its stitch length
    marked.SaveGlyph(q.quad, 65);
    const auto markedFile = folder.File("marked.efnt");
    WriteFile(markedFile, BytesOf(marked.Detach()));
    EXPECT_GT(CFontDatabase::CalculateRedundantSpace(W(markedFile)), 0.0f);

    WriteFile(folder.File("text.efnt"), {'n', 'o'});
    // -1 lies outside the range of a percentage, so an unreadable or missing file differs from a
    // font without dead space.
    EXPECT_EQ(CFontDatabase::CalculateRedundantSpace(W(folder.File("text.efnt"))), -1.0f);
    EXPECT_EQ(CFontDatabase::CalculateRedundantSpace(W(folder.File("missing.efnt"))), -1.0f);
}

TEST(FontCompaction, CompactedFontHasNoDeadSpaceAndTheSameGlyphsAndPictures)
{
    TempFolder folder;
    const auto file = folder.File("f.efnt");
    WriteFontWithDeadSpace(file);
    const Contents before = Read(file);
    // A and C remain, each with one picture; B was deleted.
    ASSERT_EQ(before.glyphs.size(), 2u);
    ASSERT_EQ(before.pictures.size(), 2u);
    // Without dead space to begin with, the zero after compaction would prove nothing.
    EXPECT_GT(CFontDatabase::CalculateRedundantSpace(W(file)), 0.0f);
    const auto sizeBefore = std::filesystem::file_size(file);

    ASSERT_TRUE(CFontDatabase::CompressFontDatabase(W(file)));
    EXPECT_EQ(CFontDatabase::CalculateRedundantSpace(W(file)), 0.0f);
    EXPECT_EQ(Read(file), before);
    EXPECT_LT(std::filesystem::file_size(file), sizeBefore);
}

TEST(FontCompaction, EmptyFontCompactsToHeaderAndEmptyLetterMap)
{
    TempFolder folder;
    const auto file = folder.File("e.efnt");
    CFontDatabase db;
    db.CreateFontDatabase(W(file));
    db.SetFontName("E");
    // Puts a first letter map on disk, so that the map written at closing makes this one dead.
    db.FlushChanges();
    db.SetFontName("Empty"); // a second letter map
    db.CloseFontDatabase();
    ASSERT_TRUE(CFontDatabase::CompressFontDatabase(W(file)));
    const auto bytes = ReadFile(file);
    // 408 bytes of header and the 4-byte count of an empty letter map.
    ASSERT_EQ(bytes.size(), 412u);
    EXPECT_EQ(Le32(bytes, 300), 408u);
    EXPECT_EQ(Le32(bytes, 408), 0u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bytes[44])), "Empty");
}

TEST(FontCompaction, FailureLeavesTheFileByteForByte)
{
    TempFolder folder;
    const auto file = folder.File("f.efnt");
    WriteFontWithDeadSpace(file);
    const auto before = ReadFile(file);

    FailingRename failing;
    EXPECT_FALSE(CFontDatabase::CompressFontDatabase(W(file), &failing));
    EXPECT_EQ(ReadFile(file), before);
    // The font is alone in its folder, so a count of one shows that the failed save cleaned up
    // after itself.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(file.parent_path()),
                            std::filesystem::directory_iterator{}),
              1); // no temporary file left

    auto damaged = before;
    // Finds the record of C, which is still in the map, so compaction has to read it and meets the
    // broken check word.
    CFontDatabase probe;
    probe.OpenReadOnlyMemoryDatabase(damaged.data(), damaged.size());
    damaged[probe.GetLetterMap().entries.at(67)] = 0; // its check word
    WriteFile(file, damaged);
    EXPECT_FALSE(CFontDatabase::CompressFontDatabase(W(file)));
    EXPECT_EQ(ReadFile(file), damaged);
    EXPECT_FALSE(CFontDatabase::CompressFontDatabase(W(folder.File("missing.efnt"))));
}

// A four-list font in the older header form keeps its four lists, its name and its
// older pictures once compacted.
TEST(FontCompaction, OlderFormSourceKeepsItsHeaderAndPictures)
{
    std::vector<uint8_t> older{'%', 'F', 'N', 'T'};
    older.resize(420, 0);
    older[4] = 1; // quadLists
    std::memcpy(&older[4 + 72], "Four", 4);
    older[4 + 336] = 0x09;
    older[4 + 337] = 0x80;
    CFontDatabase build;
    // The hand-made header has no letters; opening it converts it, and the glyph is then appended
    // behind its 420 bytes.
    build.OpenReadOnlyMemoryDatabase(older.data(), older.size());
    ASSERT_EQ(build.ListCount(), 4);
    Quad q;
    for (int i = 0; i < 4; ++i)
        FillRuns(q.lists[i], i + 1);
    build.SaveGlyph(q.quad, 65);
    auto bytes = BytesOf(build.Detach());
    // Back into the older layout: the letter map offset at block 340, no pictures.
    std::vector<uint8_t> block(416, 0);
    // From quadLists on, the first 34 bytes have the same order in both layouts, starting at file
    // byte 6 here and at block byte 0 there.
    std::memcpy(&block[0], &bytes[6], 34);
    std::memcpy(&block[72], &bytes[44], 256);
    block[336] = 0x09;
    block[337] = 0x80;
    std::memcpy(&block[340], &bytes[300], 4);
    // An older picture of the letter B after everything else.
    const uint32_t pictureAt = uint32_t(bytes.size());
    // Slot 1 belongs to B. The offset counts from the start of the file and was taken before the
    // picture is appended.
    PutLe32(block, 344 + 4, pictureAt);
    // Covers the file bytes 4 to 419, which ends just before the glyph record.
    std::memcpy(&bytes[4], block.data(), block.size());
    const uint8_t picture[] = {0xAA, 0xAA, 0xAA, 0xAA, 1, 0, 1, 0, 9, 8, 7, 6};
    bytes.insert(bytes.end(), picture, picture + sizeof picture);

    TempFolder folder;
    const auto file = folder.File("old.efnt");
    WriteFile(file, bytes);
    ASSERT_TRUE(CFontDatabase::CompressFontDatabase(W(file)));
    CFontDatabase db;
    db.OpenFontDatabase(W(file), true);
    EXPECT_EQ(db.header.quadLists, 1);
    EXPECT_STREQ(db.header.fontName.data(), "Four");
    Quad out;
    ASSERT_TRUE(db.LoadGlyph(out.quad, 65));
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(out.lists[i].size(), std::size_t(i + 1));
    uint32_t w = 0, h = 0;
    std::vector<uint32_t> pixels;
    ASSERT_TRUE(db.LoadBitmapForGlyph(66, w, h, pixels));
    EXPECT_EQ(pixels, (std::vector<uint32_t>{0x06070809}));
    // The picture now lives in a bitmap block, so its old slot is empty.
    EXPECT_EQ(db.header.oldBitmapOffsets[1], 0u);
}

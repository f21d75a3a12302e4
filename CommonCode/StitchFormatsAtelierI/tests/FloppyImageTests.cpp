/*
 * Checks the track image under the file system: its checksum, the bytes of a formatted disk,
 * sector reads and writes, error codes and the saving of changes. Formatting writes a file and
 * leaves the image closed, so each test opens it before using sectors and closes it before looking
 * at changed bytes on disk. A side of a track is 12494 bytes, made of a 146-byte lead-in and 18
 * records of 686 bytes, and the offsets in the tests follow from that. The error code and function
 * id are kept in the image object until they are read.
 */
#include "StitchFormatsAtelierI/FAT12/LLImage.h"
#include "Platform/Foundation/SaveTransaction.h"

#include "MediaTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace QorSoftware::AtelierI;
using namespace MediaTest;

namespace {
// Feeds the listed bytes and then a run of zeros through one checksum that starts at FFFF, so a
// formatted sector needs no 512-element list.
std::uint16_t CrcOf(std::initializer_list<std::uint8_t> bytes, std::size_t zeros = 0)
{
    cLLCRC crc;
    crc.cLLCRC_Init(0xFFFF);
    for (auto b : bytes)
        crc.cLLCRC_Add1(b);
    for (std::size_t i = 0; i < zeros; ++i)
        crc.cLLCRC_Add1(0);
    return crc.cLLCRC_Get();
}

// Checksums are stored high byte first. The casts keep bytes above 7F from being sign-extended
// into the result.
std::uint16_t Be16(const std::string& bytes, std::size_t at)
{
    return static_cast<std::uint16_t>((static_cast<std::uint8_t>(bytes[at]) << 8) | static_cast<std::uint8_t>(bytes[at + 1]));
}
} // namespace

TEST(FloppyImage, CrcCheckValues)
{
    // The three A1 bytes and the mark byte count towards the checksum, for the sector header here
    // and for the data below.
    EXPECT_EQ(CrcOf({0xA1, 0xA1, 0xA1, 0xFE, 0, 0, 1, 2}), 0xCA6F);
    EXPECT_EQ(CrcOf({0xA1, 0xA1, 0xA1, 0xFB}, 512), 0xDA6E);
    EXPECT_EQ(CrcOf({'1', '2', '3', '4', '5', '6', '7', '8', '9'}), 0x29B1); // the CCITT-FALSE check value
}

TEST(FloppyImage, NewDiskHasEveryTrackAndSectorRecordInPlace)
{
    TempFolder tmp;
    cLL_Image image;
    ASSERT_TRUE(image.LL_ImageFileFormatNewDisk(tmp.wide("a.bin")));
    EXPECT_FALSE(image.IsOpen());
    const std::string bytes = ReadBytes(tmp.path() / "a.bin");
    // 80 tracks times two sides of 12494 bytes.
    ASSERT_EQ(bytes.size(), 1999040u);
    for (unsigned c = 0; c < 80; ++c)
        for (unsigned h = 0; h < 2; ++h) {
            // Side 1 follows side 0 of the same track, so a whole track spans 24988 bytes.
            const std::size_t track = c * 24988 + h * 12494;
            ASSERT_EQ(bytes.substr(track, 80), std::string(80, '\x4E'));
            ASSERT_EQ(bytes.substr(track + 92, 4), "\xC2\xC2\xC2\xFC");
            ASSERT_EQ(bytes.substr(track + 96, 50), std::string(50, '\x4E'));
            for (unsigned s = 0; s < 18; ++s) {
                // Offsets in a record: header mark at 12, track, side, sector and size code from
                // 16, their checksum at 20, data mark at 56, data at 60, its checksum at 572, then
                // filler up to 686.
                const std::size_t rec = track + 146 + 686 * s;
                ASSERT_EQ(bytes.substr(rec + 12, 4), "\xA1\xA1\xA1\xFE");
                ASSERT_EQ(static_cast<unsigned>(static_cast<std::uint8_t>(bytes[rec + 16])), c);
                ASSERT_EQ(static_cast<unsigned>(bytes[rec + 17]), h);
                ASSERT_EQ(static_cast<unsigned>(bytes[rec + 18]), s + 1);
                // Size code 2 stands for 128 << 2, or 512 bytes.
                ASSERT_EQ(bytes[rec + 19], 2);
                ASSERT_EQ(Be16(bytes, rec + 20), CrcOf({0xA1, 0xA1, 0xA1, 0xFE, std::uint8_t(c), std::uint8_t(h), std::uint8_t(s + 1), 2}));
                ASSERT_EQ(bytes.substr(rec + 56, 4), "\xA1\xA1\xA1\xFB");
                ASSERT_EQ(bytes.substr(rec + 60, 512), std::string(512, '\0'));
                ASSERT_EQ(Be16(bytes, rec + 572), 0xDA6E);
                ASSERT_EQ(bytes.substr(rec + 574, 112), std::string(112, '\x4E'));
            }
        }
}

TEST(FloppyImage, SectorsReadBackWhatWasWrittenEvenWithDamagedMarks)
{
    TempFolder tmp;
    cLL_Image image;
    ASSERT_TRUE(image.LL_ImageFileFormatNewDisk(tmp.wide("a.bin")));
    ASSERT_TRUE(image.LL_ImageFileOpen(tmp.wide("a.bin")));
    std::uint8_t data[512], back[512];
    for (int i = 0; i < 512; ++i)
        data[i] = static_cast<std::uint8_t>(i * 7);
    // The first and last sectors of the last track. Calls count sectors from 0, while the headers
    // on the disk count from 1.
    for (unsigned s : {0u, 17u}) {
        ASSERT_TRUE(image.LL_WriteSector(79, 1, s, data));
        ASSERT_TRUE(image.LL_ReadSector(79, 1, s, back));
        EXPECT_EQ(std::memcmp(data, back, 512), 0);
    }
    // Sectors reach the file on closing, so the raw bytes cannot be checked before this.
    ASSERT_TRUE(image.LL_ImageFileClose());
    std::string bytes = ReadBytes(tmp.path() / "a.bin");
    const std::size_t track = 79 * 24988 + 12494;
    EXPECT_EQ(bytes.substr(track + 96, 50), std::string(50, '\x4E'));
    // 206 is the 146-byte lead-in plus the 60 bytes before the data of the first record.
    EXPECT_EQ(bytes.substr(track + 206, 512), std::string(reinterpret_cast<char*>(data), 512));
    EXPECT_EQ(Be16(bytes, track + 206 + 512), [&] {
        cLLCRC crc;
        crc.cLLCRC_Init(0xFFFF);
        for (std::uint8_t b : {0xA1, 0xA1, 0xA1, 0xFB})
            crc.cLLCRC_Add1(b);
        for (auto b : data)
            crc.cLLCRC_Add1(b);
        return crc.cLLCRC_Get();
    }());
    // Damage the marks and CRCs of that sector: reading does not look at them.
    for (std::size_t i = 0; i < 60; ++i)
        bytes[track + 146 + i] = 0x55;
    bytes[track + 206 + 512] = 0;
    WriteBytes(tmp.path() / "a.bin", bytes);
    ASSERT_TRUE(image.LL_ImageFileOpen(tmp.wide("a.bin")));
    ASSERT_TRUE(image.LL_ReadSector(79, 1, 0, back));
    EXPECT_EQ(std::memcmp(data, back, 512), 0);
}

TEST(FloppyImage, BadArgumentsFailWithTheirBitAndTouchNothing)
{
    TempFolder tmp;
    cLL_Image image;
    ASSERT_TRUE(image.LL_ImageFileFormatNewDisk(tmp.wide("a.bin")));
    const std::string before = ReadBytes(tmp.path() / "a.bin");
    ASSERT_TRUE(image.LL_ImageFileOpen(tmp.wide("a.bin")));
    std::uint8_t data[512] = {1};
    struct Case {
        unsigned track, head, sector;
        std::uint32_t bit;
    };
    // Each case is one past the limit in a single argument: 80 tracks, 2 sides, 18 sectors.
    for (const Case& c : {Case{80, 0, 0, 0x100}, Case{0, 2, 0, 0x200}, Case{0, 0, 18, 0x400}}) {
        for (int repeat = 0; repeat < 2; ++repeat) { // the same bit still pending
            EXPECT_FALSE(image.LL_WriteSector(c.track, c.head, c.sector, data));
            EXPECT_FALSE(image.LL_ReadSector(c.track, c.head, c.sector, data));
        }
        // Reading the code also clears it, or the second case would still carry the first one's
        // 0x100.
        EXPECT_EQ(image.LL_GetErrorCode(), c.bit);
        EXPECT_NE(image.LL_GetFunctionID() & 0x30, 0u);
    }
    EXPECT_FALSE(image.LL_ImageFileFormatTrack(80, 0));
    EXPECT_EQ(image.LL_GetErrorCode(), 0x100u);

    // Opening and creating are both refused while an image is open, with the same bit, and the
    // open image stays usable.
    EXPECT_FALSE(image.LL_ImageFileOpen(tmp.wide("a.bin")));
    EXPECT_FALSE(image.LL_ImageFileCreate(tmp.wide("b.bin")));
    EXPECT_EQ(image.LL_GetErrorCode(), 0x4u);
    // Create and open, plus the ids the earlier sector and track calls added to the current id.
    EXPECT_EQ(image.LL_GetFunctionID(), 0x37u);
    EXPECT_TRUE(image.IsOpen());
    EXPECT_TRUE(image.LL_ImageFileClose());
    EXPECT_FALSE(image.LL_ImageFileClose());
    EXPECT_EQ(image.LL_GetErrorCode(), 0x8u);
    EXPECT_EQ(image.LL_GetFunctionID(), 0x40u);
    EXPECT_EQ(ReadBytes(tmp.path() / "a.bin"), before);
    EXPECT_FALSE(fs::exists(tmp.path() / "b.bin"));

    EXPECT_FALSE(image.LL_ImageFileOpen(tmp.wide("missing.bin")));
    EXPECT_EQ(image.LL_GetErrorCode(), 0x1u);
    // The failed open left no image behind, so reading reports the same bit as closing a closed
    // image.
    EXPECT_FALSE(image.LL_ReadSector(0, 0, 0, data));
    EXPECT_EQ(image.LL_GetErrorCode(), 0x8u);
}

TEST(FloppyImage, ShortImageFailsToReadInsteadOfReturningStaleBytes)
{
    TempFolder tmp;
    WriteBytes(tmp.path() / "short.bin", std::string(30000, '\0'));
    cLL_Image image;
    // Opening does not check the length. 30000 bytes cover both sides of track 0, 24988 bytes, but
    // track 40 starts at 999520.
    ASSERT_TRUE(image.LL_ImageFileOpen(tmp.wide("short.bin")));
    std::uint8_t data[512];
    EXPECT_TRUE(image.LL_ReadSector(0, 0, 0, data));
    EXPECT_FALSE(image.LL_ReadSector(40, 0, 0, data));
    EXPECT_EQ(image.LL_GetErrorCode(), 0x40u);
}

TEST(FloppyImage, LogCutsTextsAndWritesValuesInHex)
{
    TempFolder tmp;
    {
        cHL_Log log((tmp.path() / "log.txt").c_str());
        log.cHL_AddEntry(std::string(100, 'x').c_str());
        log.cHL_AddEntry(255u);
    }
    // Each entry begins with its own line break, text is cut at 64 characters, and a number is
    // written as eight hex digits.
    EXPECT_EQ(ReadBytes(tmp.path() / "log.txt"), "\r\n" + std::string(64, 'x') + "\r\n000000FF");
    cHL_Log nowhere((tmp.path() / "missing/log.txt").c_str());
    // A log whose file could not be opened still accepts entries and drops them.
    nowhere.cHL_AddEntry("ignored");
}

namespace {
// Refuses to put any file in place, as a full or failing medium would.
class FailingRename : public QorPlatform::Foundation::SaveFileCalls {
public:
    int Rename(const char*, const char*) override { return -1; }
};
} // namespace

TEST(FloppyImage, AFailedSaveLeavesTheOldImageIntact)
{
    TempFolder tmp;
    cLL_Image image;
    ASSERT_TRUE(image.LL_ImageFileFormatNewDisk(tmp.wide("a.bin")));
    const std::string before = ReadBytes(tmp.path() / "a.bin");
    std::uint8_t data[512];
    for (int i = 0; i < 512; ++i)
        data[i] = static_cast<std::uint8_t>(i * 3 + 1);

    // Sectors written to an open image reach the file only when it is closed.
    ASSERT_TRUE(image.LL_ImageFileOpen(tmp.wide("a.bin")));
    ASSERT_TRUE(image.LL_WriteSector(0, 0, 0, data));
    EXPECT_EQ(ReadBytes(tmp.path() / "a.bin"), before);
    // Declared after the image and so destroyed before it; the pointer is reset to null below
    // before that happens.
    FailingRename failing;
    image.SetSaveCalls(&failing);
    EXPECT_FALSE(image.LL_ImageFileClose());
    // The bit is masked out because other bits may be set with it.
    EXPECT_NE(image.LL_GetErrorCode() & cLL_Image::kCloseFailed, 0u);
    EXPECT_EQ(ReadBytes(tmp.path() / "a.bin"), before);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(tmp.path()), {}), 1); // no temporary left

    // Formatting a new disk over it fails the same way, keeping the old image.
    EXPECT_FALSE(image.LL_ImageFileFormatNewDisk(tmp.wide("a.bin")));
    EXPECT_EQ(ReadBytes(tmp.path() / "a.bin"), before);

    image.SetSaveCalls(nullptr);
    ASSERT_TRUE(image.LL_ImageFileOpen(tmp.wide("a.bin")));
    // The sector has to be written again, since the failed close never brought it into the file.
    ASSERT_TRUE(image.LL_WriteSector(0, 0, 0, data));
    ASSERT_TRUE(image.LL_ImageFileClose());
    EXPECT_EQ(ReadBytes(tmp.path() / "a.bin").substr(206, 512), std::string(reinterpret_cast<char*>(data), 512));
}

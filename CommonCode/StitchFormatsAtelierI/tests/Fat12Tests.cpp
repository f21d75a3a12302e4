/*
 * Formats a fresh 1.44 MB FAT12 image for each test and drives HL_FAT12 through files, folders and
 * deliberate damage. The fixture's helpers write and read whole files through the sector calls,
 * while Sector and FatEntry look at the raw disk, so a result is checked both through the
 * interface and in the bytes. The layout behind the numbers is the boot sector at 0, FAT copies at
 * 1 and 10, the root directory at 19 and data from 33, which leaves 2847 clusters of one sector.
 * Status bits pile up in the shared HL_FAT12 object, so tests clear them before the call whose
 * bits they compare.
 */
#include "StitchFormatsAtelierI/FAT12/HLFat12.h"

#include "MediaTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace QorSoftware::AtelierI;
using namespace MediaTest;

namespace {

// GoogleTest builds a new fixture for each test, so every test starts with its own folder and an
// empty disk, and the first cluster handed out is 2.
class Fat12 : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(m_fat.FormatNewDisk(m_tmp.wide("v.bin")) & HL_FAT12::kError, 0u);
        // A null name selects the root directory; the tests come back to it the same way after
        // working in a folder.
        ASSERT_TRUE(m_fat.OpenDirectory(nullptr));
    }
    // Reads and clears the status in one go. The two bits that merely say a disk is open and
    // formatted are masked out, so a test can compare the rest with an exact value.
    std::uint32_t TakeStatus()
    {
        std::uint32_t s = 0, e = 0, f = 0;
        m_fat.GetAndResetStatus(s, e, f);
        return s & ~HL_FAT12::kImageOpen & ~HL_FAT12::kFormatted;
    }
    bool Write(const char* name, const std::string& bytes)
    {
        // The size is declared up front and fixes how many sectors may follow. An empty file
        // therefore skips the loop and is just opened and closed.
        if (!m_fat.OpenFileWrite(name, static_cast<std::uint32_t>(bytes.size())))
            return false;
        for (std::size_t at = 0; at < bytes.size(); at += 512) {
            // The buffer is zeroed for each sector, so the tail of the last one is padding: 1000
            // bytes become 512 and 488 plus 24 zeros.
            std::uint8_t sector[512] = {};
            std::memcpy(sector, bytes.data() + at, std::min<std::size_t>(512, bytes.size() - at));
            if (!m_fat.WriteFileSector(sector))
                return false;
        }
        m_fat.CloseFile();
        return true;
    }
    // Every sector the reader hands out, and the size the entry gives.
    std::string ReadAll(const char* name, std::uint32_t& size)
    {
        std::string out;
        // The word returned here is shorter than a sector, so it cannot be mistaken for file
        // contents, which come in multiples of 512.
        if (!m_fat.OpenFileRead(name, size))
            return "missing";
        std::uint8_t sector[512];
        // The guard lies above the 2880 sectors of a disk, so it stops a runaway chain without
        // cutting off a valid file.
        for (int guard = 0; guard < 4000 && m_fat.ReadFileSector(sector); ++guard)
            out.append(reinterpret_cast<char*>(sector), 512);
        m_fat.CloseFile();
        return out;
    }
    std::vector<std::uint8_t> Sector(std::uint32_t lba)
    {
        std::vector<std::uint8_t> s(512);
        // EXPECT is used because ASSERT returns without a value and so does not compile in a
        // function that returns one.
        EXPECT_TRUE(m_fat.ReadLBA(lba, s.data()));
        return s;
    }
    std::uint16_t FatEntry(std::uint32_t fatStart, std::uint16_t c)
    {
        std::vector<std::uint8_t> fat;
        // All nine sectors are joined first because an entry can straddle two of them: entry 341
        // starts at byte 511.
        for (std::uint32_t i = 0; i < 9; ++i) {
            auto s = Sector(fatStart + i);
            fat.insert(fat.end(), s.begin(), s.end());
        }
        // Two entries share three bytes, so entry c starts at byte c * 1.5, rounded down. With the
        // bytes 03 F0 FF from offset 3, entry 2 is the low 12 bits of F003, which is 3, and entry
        // 3 is the high 12 bits of FFF0, which is FFF.
        const std::uint16_t word = static_cast<std::uint16_t>(fat[c + c / 2] | (fat[c + c / 2 + 1] << 8));
        return (c & 1) ? word >> 4 : word & 0xFFF;
    }
    std::vector<std::string> List()
    {
        std::vector<std::string> names;
        tDIRENTRY e;
        for (bool ok = m_fat.FindFirstDirEntry(e); ok; ok = m_fat.FindNextDirEntry(e)) {
            // The stored name is 11 bytes, padded with blanks and without a dot or terminator, so
            // expected names must be padded too.
            const std::string name(reinterpret_cast<const char*>(e.bytes), 11);
            if (name == std::string(11, ' '))
                break;
            names.push_back(name);
        }
        return names;
    }

    TempFolder m_tmp;
    HL_FAT12 m_fat;
};

} // namespace

TEST_F(Fat12, NewDiskHasTheBootSectorEmptyFatsAndAllClustersFree)
{
    const auto boot = Sector(0);
    EXPECT_TRUE(std::equal(boot.begin(), boot.end(), byBPB.begin()));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&boot[43]), 11), "7306218-04 ");
    EXPECT_EQ(boot[510], 0x55);
    EXPECT_EQ(boot[511], 0xAA);
    for (std::uint32_t lba : {1u, 10u}) {
        const auto fat = Sector(lba);
        // The first three bytes hold the media byte F0 and the two reserved entries. Cluster 2,
        // the first usable one, begins at byte 3.
        EXPECT_EQ(fat[0], 0xF0);
        EXPECT_EQ(fat[1], 0xFF);
        EXPECT_EQ(fat[2], 0xFF);
        EXPECT_EQ(fat[3], 0);
    }
    // The root's first entry is the volume label the boot sector names; listings skip it.
    const auto root = Sector(19);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(root.data()), 11), "7306218-04 ");
    EXPECT_EQ(root[11], 0x08);
    EXPECT_TRUE(std::all_of(root.begin() + 12, root.end(), [](std::uint8_t b) { return b == 0; }));
    EXPECT_TRUE(List().empty());
    // 2880 sectors less 33 for boot sector, FATs and root leave 2847, times 512 bytes.
    EXPECT_EQ(m_fat.FreeSpace(), 1457664u);
}

TEST_F(Fat12, FileOfTwoSectorsTakesTwoChainedClustersInBothFats)
{
    std::string bytes(1000, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(i * 31);
    ASSERT_TRUE(Write("A.TXT", bytes));
    for (std::uint32_t fat : {1u, 10u}) {
        // The chain runs 2 to 3 and ends there with FFF; the entry for cluster 4 stays 0, which
        // means free.
        EXPECT_EQ(FatEntry(fat, 2), 3);
        EXPECT_EQ(FatEntry(fat, 3), 0xFFF);
        EXPECT_EQ(FatEntry(fat, 4), 0);
    }
    const auto root = Sector(19); // entry 0 is the volume label
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(root.data() + 32), 11), "A       TXT");
    // Within a 32-byte entry, bytes 26 and 27 hold the first cluster and the size starts at 28,
    // low byte first.
    EXPECT_EQ(root[32 + 26] | (root[32 + 27] << 8), 2);
    EXPECT_EQ(root[32 + 28] | (root[32 + 29] << 8), 1000);
    std::uint32_t size = 0;
    const std::string back = ReadAll("A.TXT", size);
    EXPECT_EQ(size, 1000u);
    ASSERT_EQ(back.size(), 1024u);
    EXPECT_EQ(back.substr(0, 1000), bytes);
    EXPECT_EQ(m_fat.FreeSpace(), 1457664u - 1024u);

    ASSERT_TRUE(Write("EMPTY", ""));
    EXPECT_EQ(ReadAll("EMPTY", size), "");
    EXPECT_EQ(size, 0u);
    // Cluster 4 is still free: an empty file has a directory entry but takes no cluster.
    EXPECT_EQ(FatEntry(1, 4), 0);
}

TEST_F(Fat12, NamesBecomeEightDotThree)
{
    struct Case {
        const char* name;
        const char* stored;
    };
    // The name is split at its first dot, so "A.B.C" has the extension "B.C", and a leading dot
    // leaves the base blank.
    for (const Case& c : {Case{"ABCDEFGHI.TXT", "ABCDEFGHTXT"}, // a long base keeps its extension
                          Case{"A.B.C", "A       B.C"}, Case{"NOEXT", "NOEXT      "}, Case{".HID", "        HID"}}) {
        std::uint8_t out[11];
        HL_FAT12::Parse83Name(out, c.name);
        EXPECT_EQ(std::string(reinterpret_cast<char*>(out), 11), c.stored) << c.name;
    }
    // Room for eight characters, a dot, three more and the terminator. The dot is left out when
    // the extension is blank.
    char text[13];
    HL_FAT12::Parse83NameInv(text, reinterpret_cast<const std::uint8_t*>("DES01   SHV"));
    EXPECT_STREQ(text, "DES01.SHV");
    HL_FAT12::Parse83NameInv(text, reinterpret_cast<const std::uint8_t*>("MENU_01    "));
    EXPECT_STREQ(text, "MENU_01");
    EXPECT_FALSE(HL_FAT12::DirEntryCmpName(nullptr, reinterpret_cast<const std::uint8_t*>("X")));
}

TEST_F(Fat12, ExistingNamesAreRefusedWithTheirBits)
{
    ASSERT_TRUE(Write("F.TXT", "x"));
    ASSERT_TRUE(m_fat.MakeDirectory("D"));
    TakeStatus();
    EXPECT_FALSE(Write("F.TXT", "y"));
    EXPECT_EQ(TakeStatus(), 0x80002000u);
    // Files and folders share one set of names, so a folder's name also blocks a file.
    EXPECT_FALSE(Write("D", "y"));
    EXPECT_EQ(TakeStatus(), 0x80002000u);
    EXPECT_FALSE(m_fat.MakeDirectory("F.TXT"));
    EXPECT_EQ(TakeStatus(), 0x80001000u);
    // Fourteen characters are more than the twelve of a full 8.3 name.
    EXPECT_FALSE(m_fat.OpenDirectory("ABCDEFGHIJKLMN"));
    EXPECT_EQ(TakeStatus(), 0x81000000u);
}

TEST_F(Fat12, RootHoldsTheLabelAndTwoHundredTwentyThreeEntries)
{
    // The files are empty, so directory entries run out here and not clusters: 14 root sectors of
    // 16 entries make 224, and the label has one.
    for (int i = 0; i < 223; ++i)
        ASSERT_TRUE(Write(("F" + std::to_string(i)).c_str(), "")) << i;
    TakeStatus();
    EXPECT_FALSE(Write("ONEMORE", ""));
    EXPECT_EQ(TakeStatus(), 0x80080000u);
}

TEST_F(Fat12, SubdirectoryGrowsByOneClusterWhenItsEntriesAreTaken)
{
    // Fill the root (label and files) up to its last entry so the folder's entry lies there.
    for (int i = 0; i < 222; ++i)
        ASSERT_TRUE(Write(("F" + std::to_string(i)).c_str(), ""));
    ASSERT_TRUE(m_fat.MakeDirectory("SUB"));
    ASSERT_TRUE(m_fat.OpenDirectory("SUB"));
    const std::uint16_t sub = m_fat.CurrentDirCluster();
    // The 222 files are empty and took no cluster, so the folder gets the first one.
    EXPECT_EQ(sub, 2);
    // One sector holds 16 entries; "." and ".." use two, which leaves 14.
    for (int i = 0; i < 14; ++i)
        ASSERT_TRUE(Write(("G" + std::to_string(i)).c_str(), ""));
    EXPECT_EQ(FatEntry(1, sub), 0xFFF);
    ASSERT_TRUE(Write("G14", "")); // the 15th file needs a second cluster
    EXPECT_EQ(FatEntry(1, sub), 3);
    EXPECT_EQ(FatEntry(10, sub), 3);
    EXPECT_EQ(FatEntry(1, 3), 0xFFF);
    const auto names = List();
    ASSERT_EQ(names.size(), 17u);
    EXPECT_EQ(names[0], ".          ");
    EXPECT_EQ(names[1], "..         ");
    EXPECT_EQ(names[16], "G14        ");

    // ".." of a first-level folder leads back to the root itself.
    ASSERT_TRUE(m_fat.OpenDirectory(".."));
    EXPECT_EQ(m_fat.CurrentDirCluster(), 0);
    EXPECT_EQ(List().size(), 223u);
}

TEST_F(Fat12, DeletingFilesAndFolders)
{
    ASSERT_TRUE(Write("A.TXT", std::string(600, 'a')));
    ASSERT_TRUE(m_fat.MakeDirectory("D"));
    ASSERT_TRUE(m_fat.OpenDirectory("D"));
    ASSERT_TRUE(Write("IN", "x"));
    ASSERT_TRUE(m_fat.OpenDirectory(nullptr));
    TakeStatus();

    // Deleting an absent file counts as success and only leaves a note in the status, while an
    // absent folder below is an error with the same note plus the top bit.
    EXPECT_TRUE(m_fat.DeleteFile("NONE"));
    EXPECT_EQ(TakeStatus(), 0x00200000u);
    // D still holds IN, so it is refused and both entries stay listed.
    EXPECT_FALSE(m_fat.DeleteDirectory("D"));
    EXPECT_EQ(TakeStatus() & 0x80000300u, 0x80000300u);
    EXPECT_EQ(List().size(), 2u);
    EXPECT_FALSE(m_fat.DeleteDirectory("NONE"));
    EXPECT_EQ(TakeStatus(), 0x80200000u);

    ASSERT_TRUE(m_fat.DeleteFile("A.TXT"));
    // One link is checked in each FAT copy, which covers both clusters of the 600-byte file and
    // both copies.
    EXPECT_EQ(FatEntry(1, 2), 0);
    EXPECT_EQ(FatEntry(10, 3), 0);
    ASSERT_TRUE(m_fat.OpenDirectory("D"));
    ASSERT_TRUE(m_fat.DeleteFile("IN"));
    ASSERT_TRUE(m_fat.OpenDirectory(nullptr));
    ASSERT_TRUE(m_fat.DeleteDirectory("D"));
    EXPECT_TRUE(List().empty());
    EXPECT_EQ(m_fat.FreeSpace(), 1457664u);
}

TEST_F(Fat12, ListingSkipsDeletedEntriesAndTheVolumeLabel)
{
    ASSERT_TRUE(Write("KEEP", ""));
    ASSERT_TRUE(Write("GONE", ""));
    ASSERT_TRUE(m_fat.DeleteFile("GONE"));
    auto root = Sector(19);
    // Byte 64 starts entry 2, after the disk's label and KEEP. Attribute 0x08 in byte 11 of an
    // entry marks it as a volume label.
    std::memcpy(&root[64], "LABEL      ", 11);
    root[64 + 11] = 0x08;
    ASSERT_TRUE(m_fat.WriteLBA(19, root.data()));
    EXPECT_EQ(List(), std::vector<std::string>{"KEEP       "});
}

TEST_F(Fat12, WrongModeAndMissingBuffersAreRefused)
{
    std::uint8_t sector[512] = {};
    ASSERT_TRUE(m_fat.OpenFileWrite("W", 512));
    EXPECT_FALSE(m_fat.ReadFileSector(sector));
    // The bits combine a failed call with its reason: 0x100000 read and 0x40000 write, with 0x4000
    // for the wrong mode and 0x800 for a null buffer.
    EXPECT_EQ(TakeStatus(), 0x80104000u);
    EXPECT_FALSE(m_fat.WriteFileSector(nullptr));
    EXPECT_EQ(TakeStatus(), 0x80040800u);
    EXPECT_FALSE(m_fat.OpenFileWrite("OTHER", 1)); // a file is already open
    EXPECT_EQ(TakeStatus(), 0x80010000u);
    // The refused second open left W open and its one sector still unwritten.
    ASSERT_TRUE(m_fat.WriteFileSector(sector));
    EXPECT_FALSE(m_fat.WriteFileSector(sector)); // all sectors written
    m_fat.CloseFile();
    std::uint32_t size = 0;
    ASSERT_TRUE(m_fat.OpenFileRead("W", size));
    EXPECT_FALSE(m_fat.WriteFileSector(sector));
    EXPECT_EQ(TakeStatus(), 0x80044000u);
    EXPECT_FALSE(m_fat.ReadFileSector(nullptr));
    EXPECT_EQ(TakeStatus(), 0x80100800u);
}

// Damaged FATs and entries must end walks and reads, never run past the disk.
TEST_F(Fat12, DamagedChainsEndInsteadOfLoopingOrLeavingTheDisk)
{
    ASSERT_TRUE(Write("LOOP", std::string(1024, 'l')));
    ASSERT_TRUE(m_fat.SetClusterEnt(3, 2)); // 2 -> 3 -> 2 -> ...
    std::uint32_t size = 0;
    const std::string back = ReadAll("LOOP", size);
    // The helper's guard would let 4000 sectors through, so this limit holds only if the reader
    // stops by itself.
    EXPECT_LE(back.size(), 2847u * 512u);
    EXPECT_TRUE(m_fat.DeleteFile("LOOP"));
    EXPECT_EQ(m_fat.FreeSpace(), 1457664u);

    ASSERT_TRUE(Write("WILD", std::string(1024, 'w')));
    ASSERT_TRUE(m_fat.SetClusterEnt(2, 0xB30)); // beyond the last cluster
    // Valid clusters run from 2 to 2848, and 0xB30 is 2864. The walk answers 0, as CluToSect does,
    // so reading ends after the one sector of cluster 2.
    EXPECT_EQ(m_fat.FindNextFileCluster(2), 0);
    EXPECT_EQ(ReadAll("WILD", size).size(), 512u);
    EXPECT_EQ(HL_FAT12::CluToSect(4000), 0u);

    // A folder whose chain loops onto itself: listing and searches end.
    ASSERT_TRUE(m_fat.MakeDirectory("CYC"));
    ASSERT_TRUE(m_fat.OpenDirectory("CYC"));
    const std::uint16_t c = m_fat.CurrentDirCluster();
    ASSERT_TRUE(m_fat.SetClusterEnt(c, c));
    EXPECT_LE(List().size(), 16u * 2880u);
    EXPECT_FALSE(m_fat.OpenDirectory("NOTHERE"));

    // An entry pointing outside the data area is refused.
    ASSERT_TRUE(m_fat.OpenDirectory(nullptr));
    auto root = Sector(19);
    for (int i = 0; i < 16; ++i)
        if (std::memcmp(&root[32 * i], "CYC", 3) == 0) {
            // Low byte first, this makes the folder's first cluster 0xFFF, or 4095.
            root[32 * i + 26] = 0xFF;
            root[32 * i + 27] = 0x0F;
        }
    ASSERT_TRUE(m_fat.WriteLBA(19, root.data()));
    EXPECT_FALSE(m_fat.OpenDirectory("CYC"));
    EXPECT_FALSE(m_fat.ReadLBA(2880, root.data()));
}

TEST_F(Fat12, FreeSpaceOfAnUnreadableImageIsZero)
{
    m_fat.CloseDisk();
    // Clears whatever closing the disk left in the status, so the bits below belong to FreeSpace.
    TakeStatus();
    EXPECT_EQ(m_fat.FreeSpace(), 0u);
    EXPECT_EQ(TakeStatus() & 0x80800000u, 0x80800000u);
}

TEST_F(Fat12, RenameKeepsTheClustersAndRefusesATakenName)
{
    ASSERT_TRUE(Write("OLD", "abc"));
    ASSERT_TRUE(Write("TAKEN", "d"));
    EXPECT_FALSE(m_fat.RenameFile("OLD", "TAKEN"));
    // This also shows that the refused rename left OLD under its own name.
    ASSERT_TRUE(m_fat.RenameFile("OLD", "NEW.TXT"));
    std::uint32_t size = 0;
    EXPECT_EQ(ReadAll("NEW.TXT", size).substr(0, 3), "abc");
    EXPECT_EQ(ReadAll("OLD", size), "missing");
}

/*
 * Exercises a FAT12 floppy image kept in a temporary folder: names, file contents, free space,
 * replacement, error codes and the folder listing. The fixture opens a fresh image before each
 * test, and tests put host files into it and take them out again. Calls report success as a bool,
 * with the reason read from GetLastError. Where raw sectors, the lister or an outside tool look at
 * the image, it is closed first. The last tests convert between this image layout and a plain one,
 * so that dosfstools and mtools can judge the result.
 */
#include "StitchFormatsAtelierI/FAT12/VFDImage.h"

#include "MediaTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <unistd.h>

using namespace QorSoftware::AtelierI;
using namespace MediaTest;

namespace {

class VfdImage : public ::testing::Test {
protected:
    // A failed ASSERT in SetUp keeps the test body from running, so tests can rely on an open,
    // empty image.
    void SetUp() override { ASSERT_TRUE(m_vfd.OpenNewVFD(Image())); }
    std::wstring Image() const { return m_tmp.wide("VFD01.bin"); }
    // Returns the path it has just written, so the call can stand as PutFile's source. Using a
    // name again replaces the earlier host file.
    std::wstring Host(const std::string& name, const std::string& bytes)
    {
        WriteBytes(m_tmp.path() / name, bytes);
        return m_tmp.wide(name);
    }
    std::vector<std::wstring> Names(const std::wstring& folder)
    {
        std::vector<std::wstring> names;
        tFILEENTRY e;
        // The entry also carries the search position: FindNextDirEntry gets nothing else, so the
        // same e must be passed on unchanged.
        for (bool ok = m_vfd.FindFirstDirEntry(folder, e); ok; ok = m_vfd.FindNextDirEntry(e))
            names.push_back(std::wstring(e.base) + (e.extension[0] ? L"." + std::wstring(e.extension) : L""));
        return names;
    }

    // Declared before the image, the folder is destroyed after it and so outlives any file the
    // image still has open.
    TempFolder m_tmp;
    VFDImage m_vfd;
};

std::string Pattern(std::size_t size, int seed)
{
    std::string s(size, '\0');
    // The bytes depend only on size and seed, so a test can compute the expected contents again
    // instead of keeping them. The pattern repeats after 2048 bytes, so neighbouring 512-byte
    // sectors differ and a swapped pair would show.
    for (std::size_t i = 0; i < size; ++i)
        s[i] = static_cast<char>((i * 131 + seed * 7) >> 3);
    return s;
}

} // namespace

TEST_F(VfdImage, PathsAndNamesAreCheckedAndUpperCased)
{
    const std::wstring src = Host("src", "x");
    struct Case {
        std::wstring path;
        bool ok;
        std::uint32_t error;
    };
    const std::wstring long99 = L"\\" + std::wstring(98, L'A');
    // Error 0x200 marks a character that is not allowed, here a space or an accented letter. 0x100
    // marks a bad path or length: no leading backslash, no name after the last one, or a name that
    // is too long, such as the 13 letters here.
    for (const Case& c : std::vector<Case>{{L"\\readme.txt", true, 0},
                                           {L"\\My File.txt", false, 0x200},
                                           {L"\\ABCDEFGHIJKLM", false, 0x100},
                                           {L"\\DIR\\", false, 0x100},
                                           {L"noslash", false, 0x100},
                                           {L"\\" + std::wstring(99, L'A'), false, 0x100},
                                           {long99, false, 0x100}, // length passes, its 98-character name does not
                                           {L"\\N\xE9.TXT", false, 0x200}}) {
        EXPECT_EQ(m_vfd.PutFile(src, c.path, false), c.ok);
        EXPECT_EQ(m_vfd.GetLastError(nullptr), c.error);
    }
    // Only the first case was stored, in upper case; the refused ones left no entry behind.
    EXPECT_EQ(Names(L"\\"), std::vector<std::wstring>{L"README.TXT"});
    // A trailing backslash is refused for a folder, while the root is written as a lone backslash.
    EXPECT_FALSE(m_vfd.SetCurrentDir(L"\\DIR\\"));
    EXPECT_EQ(m_vfd.GetLastError(nullptr), 0x100u);
    EXPECT_TRUE(m_vfd.SetCurrentDir(L"\\"));
    std::wstring name = L"menu_01", folder;
    EXPECT_TRUE(m_vfd.CheckName(name));
    EXPECT_EQ(name, L"MENU_01");
    // Both outputs are upper-cased, and the folder comes back without a trailing backslash.
    EXPECT_TRUE(m_vfd.SplitNameAndPath(L"\\A\\b.c", name, folder));
    EXPECT_EQ(folder, L"\\A");
    EXPECT_EQ(name, L"B.C");
}

TEST_F(VfdImage, FilesRoundTripThroughFolders)
{
    ASSERT_TRUE(m_vfd.MakeDir(L"\\MENU_01"));
    ASSERT_TRUE(m_vfd.MakeDir(L"\\MENU_01\\INNER"));
    // The sizes lie on both sides of the 512-byte sector, with an empty file and one of many
    // clusters at the ends.
    for (std::size_t size : {0u, 1u, 511u, 512u, 513u, 70000u}) {
        const std::string bytes = Pattern(size, static_cast<int>(size));
        const std::wstring inImage = L"\\MENU_01\\INNER\\F" + std::to_wstring(size);
        ASSERT_TRUE(m_vfd.PutFile(Host("in", bytes), inImage, false)) << size;
        ASSERT_TRUE(m_vfd.GetFile(inImage, m_tmp.wide("out"))) << size;
        EXPECT_EQ(ReadBytes(m_tmp.path() / "out"), bytes) << size;
    }
    // The two folders take a sector each. The files take 0, 1, 1, 1, 2 and 137 sectors, since
    // 70000 bytes need 136 full sectors and part of one more. The empty file uses no space.
    EXPECT_EQ(m_vfd.DrvSpace(), 1457664u - 2 * 512u - (1 + 1 + 1 + 2 + 137) * 512u);
    ASSERT_TRUE(m_vfd.CloseVFD());

    // Reopened, the contents are all there.
    VFDImage again;
    ASSERT_TRUE(again.OpenVFD(Image()));
    ASSERT_TRUE(again.GetFile(L"\\menu_01\\inner\\f513", m_tmp.wide("out")));
    EXPECT_EQ(ReadBytes(m_tmp.path() / "out"), Pattern(513, 513));
    // MENU_01 still holds INNER, and a folder that is not empty cannot be deleted.
    EXPECT_FALSE(again.DelDir(L"\\MENU_01"));
    EXPECT_TRUE(again.DelFile(L"\\MENU_01\\INNER\\F0"));
}

TEST_F(VfdImage, TheLastSectorIsPaddedWithZerosNotEarlierBytes)
{
    // Exactly two sectors of S fill clusters 2 and 3. If a sector buffer were used again without
    // clearing, those letters would follow the four bytes of TINY.
    ASSERT_TRUE(m_vfd.PutFile(Host("big", std::string(1024, 'S')), L"\\SECRET", false));
    ASSERT_TRUE(m_vfd.PutFile(Host("small", "tiny"), L"\\TINY", false));
    ASSERT_TRUE(m_vfd.CloseVFD());
    // TINY got cluster 4, the third sector of the data area.
    cLL_Image image;
    ASSERT_TRUE(image.LL_ImageFileOpen(Image()));
    std::uint8_t sector[512];
    // Cluster 2 is sector 33 of the disk, hence the 31. Cluster 4 is sector 35, which with 18
    // sectors a side and two sides gives track 0, side 1, sector 17 counted from 0.
    ASSERT_TRUE(image.LL_ReadSector((4 + 31) / 36, ((4 + 31) / 18) % 2, (4 + 31) % 18, sector));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(sector), 4), "tiny");
    EXPECT_EQ(std::string(reinterpret_cast<char*>(sector) + 4, 508), std::string(508, '\0'));
}

TEST_F(VfdImage, ReplaceKeepsTheOldFileUntilTheNewOneIsWritten)
{
    ASSERT_TRUE(m_vfd.PutFile(Host("v1", "version one"), L"\\DES01.SHV", false));
    EXPECT_FALSE(m_vfd.PutFile(Host("v2", "version two"), L"\\DES01.SHV", false));
    tERROR details;
    EXPECT_EQ(m_vfd.GetLastError(&details), 0x80000000u);
    // The returned code has only the top bit, while the details also carry 0x2000, so the status
    // is masked to test just these two.
    EXPECT_EQ(details.status & 0x80002000u, 0x80002000u);
    ASSERT_TRUE(m_vfd.PutFile(m_tmp.wide("v2"), L"\\DES01.SHV", true));
    ASSERT_TRUE(m_vfd.GetFile(L"\\DES01.SHV", m_tmp.wide("out")));
    EXPECT_EQ(ReadBytes(m_tmp.path() / "out"), "version two");
    // The new file was written as a second entry before the first was freed. That order protects
    // the old contents, and it leaves the first entry free for FILL below.
    EXPECT_EQ(Names(L"\\"), std::vector<std::wstring>{L"DES01.SHV"});

    // A replacement that cannot fit leaves the old file whole.
    ASSERT_TRUE(m_vfd.PutFile(Host("fill", std::string(1457664 - 2 * 512, 'f')), L"\\FILL", false));
    EXPECT_FALSE(m_vfd.PutFile(Host("v3", std::string(2000, '3')), L"\\DES01.SHV", true));
    m_vfd.GetLastError(nullptr);
    ASSERT_TRUE(m_vfd.GetFile(L"\\DES01.SHV", m_tmp.wide("out")));
    EXPECT_EQ(ReadBytes(m_tmp.path() / "out"), "version two");
    EXPECT_EQ(Names(L"\\"), (std::vector<std::wstring>{L"FILL", L"DES01.SHV"})); // FILL took the freed first entry
    EXPECT_EQ(m_vfd.DrvSpace(), 512u);
}

TEST_F(VfdImage, HostFileProblemsAreReported)
{
    const std::wstring readOnly = Host("ro", "read only source");
    // The source has to be opened for reading only; asking for write access as well would fail on
    // this file.
    fs::permissions(m_tmp.path() / "ro", fs::perms::owner_read);
    EXPECT_TRUE(m_vfd.PutFile(readOnly, L"\\RO", false));
    EXPECT_FALSE(m_vfd.PutFile(m_tmp.wide("missing"), L"\\MISSING", false));
    EXPECT_EQ(m_vfd.GetLastError(nullptr), VFDImage::kHostFile);

    // A file that is not in the image leaves an existing host file alone.
    const std::wstring keep = Host("keep", "keep me");
    // The name must be looked up in the image before the host file is opened for writing, because
    // opening it first would already have emptied it. The same order keeps the file "new" from
    // being created below.
    EXPECT_FALSE(m_vfd.GetFile(L"\\NOPE", keep));
    EXPECT_EQ(m_vfd.GetLastError(nullptr), 0x10u);
    EXPECT_EQ(ReadBytes(m_tmp.path() / "keep"), "keep me");
    EXPECT_FALSE(m_vfd.GetFile(L"\\NOPE", m_tmp.wide("new")));
    EXPECT_EQ(m_vfd.GetLastError(nullptr), 0x10u);
    EXPECT_FALSE(fs::exists(m_tmp.path() / "new"));
    // RO is in the image, so the error can only come from the host side, where the folder does not
    // exist.
    EXPECT_FALSE(m_vfd.GetFile(L"\\RO", m_tmp.wide("no/such/folder/x")));
    EXPECT_EQ(m_vfd.GetLastError(nullptr), VFDImage::kHostFile);
}

TEST_F(VfdImage, OpenStatesAreChecked)
{
    EXPECT_FALSE(m_vfd.OpenVFD(Image()));
    EXPECT_EQ(m_vfd.GetLastError(nullptr), 0x40u);
    ASSERT_TRUE(m_vfd.CloseVFD());
    EXPECT_FALSE(m_vfd.CloseVFD());
    EXPECT_EQ(m_vfd.GetLastError(nullptr), 0x20u);
    // Zero is also what a full disk gives, so a caller has to ask GetLastError to tell the two
    // apart.
    EXPECT_EQ(m_vfd.DrvSpace(), 0u);
    EXPECT_EQ(m_vfd.GetLastError(nullptr), 0x20u);
    EXPECT_FALSE(m_vfd.OpenVFD(m_tmp.wide("missing.bin")));
    EXPECT_EQ(m_vfd.GetLastError(nullptr), 0x80000000u);
    EXPECT_FALSE(m_vfd.IsOpen());

    // An image cut short: no free space is claimed, and the failure is reported.
    WriteBytes(m_tmp.path() / "short.bin", std::string(300, 0));
    ASSERT_TRUE(m_vfd.OpenVFD(m_tmp.wide("short.bin")));
    EXPECT_EQ(m_vfd.DrvSpace(), 0u);
    EXPECT_EQ(m_vfd.GetLastError(nullptr), 0x80000000u);
    EXPECT_FALSE(m_vfd.PutFile(Host("x", "x"), L"\\X", false));
}

TEST_F(VfdImage, DirectoryListingPutsEveryFolderAfterItsContents)
{
    ASSERT_TRUE(m_vfd.MakeDir(L"\\D1"));
    ASSERT_TRUE(m_vfd.MakeDir(L"\\D1\\D2"));
    const std::wstring src = Host("src", "x");
    ASSERT_TRUE(m_vfd.PutFile(src, L"\\F1", false));
    ASSERT_TRUE(m_vfd.PutFile(src, L"\\D1\\F2", false));
    ASSERT_TRUE(m_vfd.PutFile(src, L"\\D1\\D2\\F3", false));
    ASSERT_TRUE(m_vfd.CloseVFD());
    CVFDDir dir;
    ASSERT_TRUE(dir.Dir(Image()));
    // For each folder the list gives what lies in its subfolders, then its own files, then the
    // names of the subfolders. Deleting in this order would find each folder already empty, which
    // DelDir requires.
    EXPECT_EQ(dir.m_list, (std::vector<std::wstring>{L"\\D1\\D2\\F3", L"\\D1\\F2", L"\\D1\\D2\\", L"\\F1", L"\\D1\\"}));
    EXPECT_FALSE(dir.Dir(m_tmp.wide("missing.bin")));

    VFDImage fresh;
    ASSERT_TRUE(fresh.OpenNewVFD(m_tmp.wide("empty.bin")));
    ASSERT_TRUE(fresh.CloseVFD());
    ASSERT_TRUE(dir.Dir(m_tmp.wide("empty.bin")));
    // The same lister held five entries earlier, so an empty list shows that nothing is carried
    // over from one call to the next.
    EXPECT_TRUE(dir.m_list.empty());
}

TEST_F(VfdImage, AFolderThatContainsItselfEndsTheWalk)
{
    ASSERT_TRUE(m_vfd.MakeDir(L"\\LOOP"));
    ASSERT_TRUE(m_vfd.CloseVFD());
    // Point a second entry of LOOP back at LOOP's own cluster (2): LOOP\LOOP\LOOP...
    HL_FAT12 fat;
    fat.OpenDisk(Image());
    std::uint8_t sector[512];
    ASSERT_TRUE(fat.ReadLBA(33, sector));
    // A directory entry is 32 bytes and the first two are "." and "..", so offset 64 is the third.
    // The name is padded to 11 bytes, byte 11 marks a folder with 0x10, and byte 26 is the low
    // byte of its first cluster.
    std::memcpy(sector + 64, "AGAIN      ", 11);
    sector[64 + 11] = 0x10;
    sector[64 + 26] = 2;
    // With two entries that lead back, the number of paths doubles at each level, over a million
    // after 20. A limit on depth alone would therefore not end the walk soon.
    std::memcpy(sector + 96, sector + 64, 32);
    sector[96] = 'B';
    ASSERT_TRUE(fat.WriteLBA(33, sector));
    // Closed before the listing opens the same image, so that it reads the changed sector.
    fat.CloseDisk();
    CVFDDir dir;
    EXPECT_FALSE(dir.Dir(Image()));
}

// Outside checks: the images we write are sound for dosfstools and mtools, and images
// they make read back through our code.
class VfdImageOutsideTools : public VfdImage {
protected:
    void SetUp() override
    {
        // tools/deps.txt carries both packages: a missing tool is a broken set-up, not a skip.
        for (const char* tool : {"fsck.fat", "mdir", "mcopy", "mformat", "mkfs.fat", "mmd"})
            ASSERT_TRUE(HaveTool(tool)) << tool << " is not installed (tools/deps.txt: dosfstools, mtools)";
        VfdImage::SetUp();
    }
    static std::string Mtools(const std::string& command)
    {
        // An empty configuration keeps the user's own mtools settings out of the test, and the
        // other variable turns off mtools' own checks of the disk's geometry.
        return "MTOOLS_SKIP_CHECK=1 MTOOLSRC=/dev/null " + command;
    }
};

TEST_F(VfdImageOutsideTools, OurImagesPassFsckAndReadInMtools)
{
    ASSERT_TRUE(m_vfd.MakeDir(L"\\MENU_01"));
    ASSERT_TRUE(m_vfd.MakeDir(L"\\MENU_02"));
    // Twenty files plus "." and ".." make 22 entries, more than the 16 that fit in a sector, so
    // MENU_01 has to grow to a second cluster. The sizes run from 3977 to 22540 bytes.
    for (int i = 1; i <= 20; ++i)
        ASSERT_TRUE(m_vfd.PutFile(Host("d", Pattern(3000 + 977 * i, i)), L"\\MENU_01\\DES01_" + std::to_wstring(10 + i) + L".SHV", false));
    ASSERT_TRUE(m_vfd.PutFile(Host("sel", Pattern(700, 99)), L"\\MENU_SEL.PHV", false));
    ASSERT_TRUE(m_vfd.PutFile(Host("e", ""), L"\\MENU_02\\EMPTY", false));
    // Deleting from the middle leaves a used directory entry and a gap of free clusters for fsck
    // to judge.
    ASSERT_TRUE(m_vfd.DelFile(L"\\MENU_01\\DES01_13.SHV"));
    ASSERT_TRUE(m_vfd.CloseVFD());

    const fs::path plain = m_tmp.path() / "plain.img";
    // The outside tools expect sectors in plain order, so the image is converted before they see
    // it.
    ASSERT_TRUE(TrackImageToPlain(m_tmp.path() / "VFD01.bin", plain));
    const auto fsck = RunTool(Tool("fsck.fat") + " -n " + Quote(plain));
    // Sound as dosfstools sees it: the root holds the volume label the boot sector names.
    EXPECT_EQ(fsck.status, 0) << fsck.output;
    std::string problems;
    std::istringstream lines(fsck.output);
    // Two kinds of line are expected, the program's banner and the summary that starts with the
    // image's path. Whatever else fsck prints counts as a problem, even if its exit status is 0.
    for (std::string line; std::getline(lines, line);)
        if (!line.empty() && line.rfind("fsck.fat ", 0) != 0 && line.rfind(plain.string() + ": ", 0) != 0)
            problems += line + "\n";
    EXPECT_EQ(problems, "") << fsck.output;
    const auto root = RunTool(Mtools("mdir -i " + Quote(plain) + " ::"));
    ASSERT_EQ(root.status, 0) << root.output;
    EXPECT_NE(root.output.find("Volume in drive : is 7306218-04"), std::string::npos) << root.output;
    // Our own listing passes over the label.
    CVFDDir ours;
    ASSERT_TRUE(ours.Dir(Image()));
    EXPECT_EQ(std::count(ours.m_list.begin(), ours.m_list.end(), L"\\MENU_SEL.PHV"), 1);
    for (const auto& entry : ours.m_list)
        EXPECT_EQ(entry.find(L"7306218"), std::wstring::npos);

    const auto mdir = RunTool(Mtools("mdir -i " + Quote(plain) + " ::MENU_01"));
    ASSERT_EQ(mdir.status, 0) << mdir.output;
    EXPECT_NE(mdir.output.find("DES01_11 SHV"), std::string::npos) << mdir.output;
    EXPECT_EQ(mdir.output.find("DES01_13"), std::string::npos) << mdir.output;
    // DES01_30 is the largest file, 22540 bytes: 44 full sectors and 12 bytes. Reading it back
    // follows a long chain and tests the exact length at its end.
    const auto copy = RunTool(Mtools("mcopy -n -i " + Quote(plain) + " ::MENU_01/DES01_30.SHV " + Quote(m_tmp.path() / "via-mtools")));
    ASSERT_EQ(copy.status, 0) << copy.output;
    EXPECT_EQ(ReadBytes(m_tmp.path() / "via-mtools"), Pattern(3000 + 977 * 20, 20));
}

TEST_F(VfdImageOutsideTools, ImagesMadeByMformatAndMkfsReadBack)
{
    WriteBytes(m_tmp.path() / "payload.bin", Pattern(5000, 5));
    WriteBytes(m_tmp.path() / "note.txt", "hello");
    const fs::path a = m_tmp.path() / "mformat.img";
    const fs::path b = m_tmp.path() / "mkfs.img";
    ASSERT_EQ(RunTool(Mtools("mformat -C -f 1440 -i " + Quote(a) + " ::")).status, 0);
    ASSERT_EQ(RunTool(Tool("mkfs.fat") + " -C -F 12 " + Quote(b) + " 1440 >/dev/null").status, 0);
    // Both images get the same contents through mtools, so one set of checks covers either maker's
    // layout.
    for (const fs::path& plain : {a, b}) {
        ASSERT_EQ(RunTool(Mtools("mmd -i " + Quote(plain) + " ::SUB")).status, 0);
        ASSERT_EQ(RunTool(Mtools("mcopy -i " + Quote(plain) + " " + Quote(m_tmp.path() / "payload.bin") + " ::SUB/PAYLOAD.BIN")).status, 0);
        ASSERT_EQ(RunTool(Mtools("mcopy -i " + Quote(plain) + " " + Quote(m_tmp.path() / "note.txt") + " ::NOTE.TXT")).status, 0);
        const fs::path track = m_tmp.path() / "from-tool.bin";
        ASSERT_TRUE(PlainToTrackImage(plain, track));
        CVFDDir dir;
        ASSERT_TRUE(dir.Dir(QorSoftware::makeWString(track.string()))) << plain;
        EXPECT_EQ(dir.m_list, (std::vector<std::wstring>{L"\\SUB\\PAYLOAD.BIN", L"\\NOTE.TXT", L"\\SUB\\"})) << plain;
        VFDImage image;
        ASSERT_TRUE(image.OpenVFD(QorSoftware::makeWString(track.string())));
        ASSERT_TRUE(image.GetFile(L"\\SUB\\PAYLOAD.BIN", m_tmp.wide("back")));
        EXPECT_EQ(ReadBytes(m_tmp.path() / "back"), Pattern(5000, 5));
        // And our writes land in their file system as mtools expects.
        ASSERT_TRUE(image.PutFile(m_tmp.wide("note.txt"), L"\\SUB\\OURS.TXT", false));
        // The image must be closed before it is converted back, so that the new file is complete
        // in what mtools reads.
        ASSERT_TRUE(image.CloseVFD());
        ASSERT_TRUE(TrackImageToPlain(track, plain));
        const auto out = RunTool(Mtools("mtype -i " + Quote(plain) + " ::SUB/OURS.TXT"));
        EXPECT_EQ(out.output, "hello") << plain;
    }
}

/*
 * Exercises the path, file and volume helpers that the disk classes build on, mostly on small
 * trees laid out in a temporary folder. Paths go in as wide strings with either kind of slash, and
 * the results are checked through the standard file system library. Two tests replace global
 * state, the free-space query and the volume roots, and have to reset it afterwards, or later
 * tests would see the fakes.
 */
#include "StitchFormatsAtelierI/DMVHelpers.h"

#include "MediaTestSupport.h"

#include "Platform/Foundation/Volumes.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace QorSoftware;
using namespace QorSoftware::AtelierI;
using namespace MediaTest;
namespace pf = QorPlatform::Foundation;

TEST(DMVHelpers, PathEditingFollowsTheSlashRules)
{
    struct Case {
        std::wstring path, more, expected;
    };
    for (const Case& c : std::vector<Case>{{L"/Volumes/STICK", L"\\VFD01.bin", L"/Volumes/STICK/VFD01.bin"},
                                           {L"", L"/a", L"a"},
                                           {L"x/", L"y", L"x/y"},
                                           {L"x\\", L"y", L"x\\/y"},
                                           {L"x", L"", L"x/"}}) {
        std::wstring path = c.path;
        CDMVHelpers::PathAppend(path, c.more);
        EXPECT_EQ(path, c.expected) << std::string(c.path.begin(), c.path.end());
    }
    std::wstring empty;
    // An empty path stays empty, since a slash added to it would name the root.
    CDMVHelpers::AddBackslash(empty);
    EXPECT_EQ(empty, L"");
    std::wstring twice = L"a//";
    CDMVHelpers::RemoveBackslash(twice);
    EXPECT_EQ(twice, L"a/");

    std::wstring dotted = L"old.dir/file";
    CDMVHelpers::RemoveExtension(dotted);
    EXPECT_EQ(dotted, L"old");
    std::wstring plain = L"file";
    CDMVHelpers::RemoveExtension(plain);
    EXPECT_EQ(plain, L"file");

    EXPECT_EQ(CDMVHelpers::FindFileName(L"/Volumes/STICK/DES01.SHV"), L"DES01");
    EXPECT_EQ(CDMVHelpers::FindExtension(L"/Volumes/STICK/DES01.SHV"), L"SHV");
    EXPECT_EQ(CDMVHelpers::FindExtension(L"/Volumes/STICK/README"), L"");
    // FindFileName splits at '/' alone, so a backslash path comes back whole; HostPath is what
    // converts the separators.
    EXPECT_EQ(CDMVHelpers::FindFileName(L"C:\\A\\B"), L"C:\\A\\B"); // unchanged path
    EXPECT_EQ(CDMVHelpers::HostPath(L"C:\\A\\B"), "C:/A/B");
    EXPECT_EQ(CDMVHelpers::FormatString(L"MENU_%02d/%ls", 7, L"x"), L"MENU_07/x");
}

TEST(DMVHelpers, FileOperationsTakeBackslashPaths)
{
    TempFolder tmp;
    const std::wstring root = tmp.wide();
    std::wstring back = root + L"\\A\\B";
    EXPECT_TRUE(CDMVHelpers::MakeDirectory(back));
    EXPECT_TRUE(fs::is_directory(tmp.path() / "A/B"));
    EXPECT_TRUE(CDMVHelpers::IsDirectory(back));
    // FileExists answers false for a folder, while PathAccess with mode 0 asks only whether
    // something is there and answers 0, as access does.
    EXPECT_FALSE(CDMVHelpers::FileExists(back));
    EXPECT_EQ(CDMVHelpers::PathAccess(back, 0), 0);

    const std::wstring missing = root + L"/none";
    EXPECT_FALSE(CDMVHelpers::IsDirectory(missing));
    EXPECT_FALSE(CDMVHelpers::FileExists(missing));
    EXPECT_EQ(CDMVHelpers::PathAccess(missing, 0), -1);
    EXPECT_EQ(CDMVHelpers::DeleteFile(missing), -1);

    WriteBytes(tmp.path() / "A/B/f.txt", "x");
    EXPECT_TRUE(CDMVHelpers::FileExists(root + L"\\A\\B\\f.txt"));
    EXPECT_EQ(CDMVHelpers::DeleteDirectory(root + L"\\A"), 0);
    EXPECT_FALSE(fs::exists(tmp.path() / "A"));
}

TEST(DMVHelpers, CopyReplacesOnlyAfterACompleteCopy)
{
    TempFolder tmp;
    WriteBytes(tmp.path() / "src", "new");
    WriteBytes(tmp.path() / "dst", "old");
    // True as the last argument forbids replacing, so an existing destination makes the copy fail
    // and both files stay as they were.
    EXPECT_FALSE(CDMVHelpers::CopyFile(tmp.wide("src").c_str(), tmp.wide("dst").c_str(), true));
    EXPECT_EQ(ReadBytes(tmp.path() / "dst"), "old");
    EXPECT_EQ(ReadBytes(tmp.path() / "src"), "new");

    // A copy that cannot be made leaves the destination in place.
    EXPECT_FALSE(CDMVHelpers::CopyFile(tmp.wide("missing").c_str(), tmp.wide("dst").c_str(), false));
    EXPECT_EQ(ReadBytes(tmp.path() / "dst"), "old");

    EXPECT_TRUE(CDMVHelpers::CopyFile(tmp.wide("src").c_str(), tmp.wide("dst").c_str(), false));
    EXPECT_EQ(ReadBytes(tmp.path() / "dst"), "new");

    // Folders are copied with their contents, also over an existing folder.
    WriteBytes(tmp.path() / "tree/a/one", "1");
    WriteBytes(tmp.path() / "copy/stale", "s");
    // An existing folder is replaced, not merged, so copy/stale must be gone.
    EXPECT_TRUE(CDMVHelpers::CopyFile(tmp.wide("tree").c_str(), tmp.wide("copy").c_str(), false));
    EXPECT_EQ(ReadBytes(tmp.path() / "copy/a/one"), "1");
    EXPECT_FALSE(fs::exists(tmp.path() / "copy/stale"));
    // Counts entries beginning with ".~" left beside the destination; rfind from position 0 tests
    // the prefix only.
    std::size_t leftovers = 0;
    for (const auto& entry : fs::directory_iterator(tmp.path()))
        leftovers += entry.path().filename().string().rfind(".~", 0) == 0;
    EXPECT_EQ(leftovers, 0u);
}

TEST(DMVHelpers, ClearFolderEmptiesButKeepsTheFolder)
{
    TempFolder tmp;
    WriteBytes(tmp.path() / "f/one", "1");
    WriteBytes(tmp.path() / "f/.hidden", "h");
    WriteBytes(tmp.path() / "f/sub/two", "2");
    EXPECT_TRUE(CDMVHelpers::ClearFolder(tmp.wide("f").c_str()));
    EXPECT_TRUE(fs::is_directory(tmp.path() / "f"));
    EXPECT_TRUE(fs::is_empty(tmp.path() / "f"));
    // A folder that does not exist counts as already empty.
    EXPECT_TRUE(CDMVHelpers::ClearFolder(tmp.wide("missing").c_str()));
}

TEST(DMVHelpers, FileFindMatchesWildcardsCaseSensitively)
{
    TempFolder tmp;
    for (const char* name : {"DES01.SHV", "DES02.SHV", "DES03.SHV", "des04.shv", "MENU.MHV"})
        WriteBytes(tmp.path() / name, "x");
    auto count = [&](const std::wstring& pattern) {
        CDMVHelpers::CFileFind find;
        int n = 0;
        // FindFile already stands on the first match, so the name is read before FindNextFile is
        // called. After the last match GetFileName is empty.
        for (bool more = find.FindFile(tmp.wide() + L"\\" + pattern); more; more = find.FindNextFile()) {
            EXPECT_EQ(find.GetFilePath(), tmp.wide() + L"/" + find.GetFileName());
            ++n;
        }
        EXPECT_EQ(find.GetFileName(), L"");
        return n;
    };
    // des04.shv fails on its case, so both patterns find 3 of the 5 files.
    EXPECT_EQ(count(L"DES*.SHV"), 3);
    EXPECT_EQ(count(L"DES0?.SHV"), 3);
    EXPECT_EQ(count(L"*"), 5);
    EXPECT_EQ(count(L"X*"), 0);
    // The second star has to take "yb": stopping at the first b would leave one over, so the
    // matcher must try again further on.
    EXPECT_TRUE(WildcardMatch(L"*a*b", L"xxaybb"));
    EXPECT_FALSE(WildcardMatch(L"?", L""));
}

TEST(DMVHelpers, DirListPutsEveryFolderAfterItsContents)
{
    TempFolder tmp;
    WriteBytes(tmp.path() / "R/one", "1");
    WriteBytes(tmp.path() / "R/Sub/inner", "2");
    WriteBytes(tmp.path() / "R/two", "3");
    // A link back up the tree is listed, never followed.
    fs::create_directory_symlink(tmp.path() / "R", tmp.path() / "R/Sub/loop");
    const std::wstring r = tmp.wide("R");
    CDirList list(r.c_str());
    // With each folder behind its contents, a caller can delete the entries in list order. Folders
    // end in '/', the link does not.
    const std::vector<std::wstring> expected = {r + L"/Sub/inner", r + L"/Sub/loop", r + L"/Sub/", r + L"/one", r + L"/two", r + L"/"};
    EXPECT_EQ(list.m_FileList, expected);

    CDirList none(L"");
    EXPECT_TRUE(none.m_FileList.empty());
    EXPECT_FALSE(none.Reset(tmp.wide("missing").c_str()));
}

TEST(DMVHelpers, DiskSpaceThresholdIsFourteenMebibytes)
{
    // Static, because the lambda below captures nothing and can still reach these.
    static std::uint64_t free = 0;
    static bool ok = true;
    CDMVHelpers::SetFreeSpaceQueryForTesting([](const std::string&, bool& good) {
        good = ok;
        return free;
    });
    // 0xE00000 is 14 x 1048576 = 14680064 bytes, and exactly that much is enough. A failed query
    // counts as no space, whatever amount came with it.
    free = 0xE00000;
    EXPECT_TRUE(CDMVHelpers::CheckForDiskSpace(L"/x"));
    free = 0xDFFFFF;
    EXPECT_FALSE(CDMVHelpers::CheckForDiskSpace(L"/x"));
    free = 0xFFFFFFFF;
    ok = false;
    EXPECT_FALSE(CDMVHelpers::CheckForDiskSpace(L"/x"));
    CDMVHelpers::SetFreeSpaceQueryForTesting(nullptr);
}

TEST(DMVHelpers, WorkingFolderIsPrivateAndRemovedWithItsContents)
{
    std::wstring path;
    {
        // The block ends the folder's life before its path, kept outside, is checked again. The
        // file in sub shows that the whole tree goes.
        CDMVHelpers::CWorkingFolder folder;
        ASSERT_TRUE(folder.IsValid());
        path = folder.Path();
        struct stat info {};
        ASSERT_EQ(::stat(CDMVHelpers::HostPath(path).c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0700u);
        WriteBytes(fs::path(CDMVHelpers::HostPath(path)) / "sub/file", "x");
    }
    EXPECT_FALSE(fs::exists(CDMVHelpers::HostPath(path)));
    EXPECT_TRUE(CDMVHelpers::IsDirectory(CDMVHelpers::GetTempFolder()));
    EXPECT_EQ(CDMVHelpers::CreateUUID().size(), 36u);
}

// A fake mount table: a floppy-sized FAT, a stick-sized FAT, an HFS stick and an exFAT one.
class FakeRemovableMounts : public ::testing::Test {
protected:
    void SetUp() override
    {
        const fs::path sys = m_tmp.path() / "sys";
        WriteBytes(sys / "devices/usb/block/sdb/removable", "1\n");
        fs::create_directories(sys / "dev/block");
        // The link leads from device number 8:16, which all four mounts name, to the sdb folder
        // whose removable file says 1. Its target is relative to dev/block, so ../../ arrives at
        // sys.
        fs::create_symlink("../../devices/usb/block/sdb", sys / "dev/block/8:16");
        m_media = (m_tmp.path() / "media").string();
        for (const char* name : {"floppy", "stick", "mac", "other"})
            fs::create_directories(m_tmp.path() / "media" / name);
        // The file system type follows the lone dash in each row. The stream is a temporary,
        // closed at the end of the statement, so the table is complete before it is used.
        std::ofstream(m_tmp.path() / "mountinfo") << "30 20 8:16 / " << m_media << "/floppy rw - vfat /dev/sdb rw\n"
                                                  << "31 20 8:16 / " << m_media << "/stick rw - vfat /dev/sdb rw\n"
                                                  << "32 20 8:16 / " << m_media << "/mac rw - hfsplus /dev/sdb rw\n"
                                                  << "33 20 8:16 / " << m_media << "/other rw - exfat /dev/sdb rw\n";
        pf::VolumeRootsForTesting roots;
        roots.mountInfoPath = (m_tmp.path() / "mountinfo").string();
        roots.sysfsRoot = sys.string();
        const std::string media = m_media;
        // 1474560 bytes are 2880 sectors of 512, a 1.44 MB floppy; the other mounts report 64 MiB.
        roots.sizeOfPath = [media](const std::string& path) -> std::optional<std::uint64_t> {
            return path == media + "/floppy" ? 1474560 : 64u << 20;
        };
        pf::SetVolumeRootsForTesting(roots);
    }
    void TearDown() override { pf::SetVolumeRootsForTesting({}); }

    TempFolder m_tmp;
    std::string m_media;
};

TEST_F(FakeRemovableMounts, ListsFloppiesAndSticksByKind)
{
    const std::wstring media = makeWString(m_media);
    EXPECT_EQ(CDMVHelpers::GetRemovableMounts(CDMVHelpers::Floppy), std::vector<std::wstring>{media + L"/floppy"});
    // The floppy and the stick are both vfat, so their size alone separates them. HFS+ is listed
    // as a stick too, exFAT in neither list.
    EXPECT_EQ(CDMVHelpers::GetRemovableMounts(CDMVHelpers::UsbStick), (std::vector<std::wstring>{media + L"/stick", media + L"/mac"}));
    EXPECT_TRUE(CDMVHelpers::GetRemovableMounts(static_cast<CDMVHelpers::RemovableMountsType>(2)).empty());
    EXPECT_TRUE(CDMVHelpers::IsUSBDrive(media + L"/stick"));
    // A trailing slash is enough to miss the mount point.
    EXPECT_FALSE(CDMVHelpers::IsUSBDrive(media + L"/stick/"));
    EXPECT_FALSE(CDMVHelpers::IsUSBDrive(media + L"/other"));
}

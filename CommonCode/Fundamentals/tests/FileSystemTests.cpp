/*
 * Checks that wide paths open files with UTF-8 names, that removable writable volumes are found
 * and classified, and that trace text reaches the log unchanged. The volume tests never touch the
 * machine's real mounts: their fixture builds a small sysfs tree and a mount table in a temporary
 * folder and points the platform layer at them. Single tests then swap those roots or overwrite
 * the table. The roots and the log sink are shared by the whole process, so they are reset after
 * use.
 */
#include "Fundamentals/FileSystem.h"
#include "Fundamentals/TextConversions.h"

#include "Platform/Foundation/Log.h"
#include "Platform/Foundation/Volumes.h"
#include "Platform/Foundation/tests/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

using namespace QorSoftware;
namespace fs = std::filesystem;
namespace pf = QorPlatform::Foundation;

namespace {
// Supplies the constructor argument, so that the folder can be a plain member of the fixture.
struct TempFolder : QorTest::TempFolder {
    TempFolder() : QorTest::TempFolder("qor-fs") {}
};

// Creates missing parent folders first. The stream is a temporary, so the text is flushed and the
// file closed when the statement ends.
void WriteFile(const fs::path& file, const std::string& text)
{
    fs::create_directories(file.parent_path());
    std::ofstream(file) << text;
}
} // namespace

TEST(FileSystem, WidePathsWithSurrogatePairsOpenTheUtf8Name)
{
    TempFolder tmp;
    const fs::path file = tmp.path() / "pic\xF0\x9F\x98\x80.txt";
    WriteFile(file, "x");

    std::wstring wide = makeWString(tmp.path().string()) + L"/pic";
    // The pair stands for one character: 0x10000 + 0x3D * 0x400 + 0x200 = 0x1F600, which is F0 9F
    // 98 80 in UTF-8, the bytes in the file's name. Converting each half by itself would give a
    // different name.
    wide += std::wstring{0xD83D, 0xDE00};
    wide += L".txt";
    EXPECT_TRUE(waccess_read(wide.c_str()));
    FILE* f = wfopen(wide.c_str(), L"r");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(std::fgetc(f), 'x');
    std::fclose(f);

    const std::wstring missing = makeWString(tmp.path().string()) + L"/none";
    EXPECT_FALSE(waccess_read(missing.c_str()));
    EXPECT_EQ(wfopen(missing.c_str(), L"r"), nullptr);
    EXPECT_EQ(wfopen(nullptr, L"r"), nullptr);
}

// Provides eight well-formed mounts and one garbage line. Four mounts qualify; the others are on a
// fixed disk, read-only, or on a system folder.
class RemovableMounts : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Disk sdb is removable, its partition sdb1 has no flag of its own; sda is fixed.
        const fs::path sys = m_tmp.path() / "sys";
        WriteFile(sys / "devices/usb/block/sdb/removable", "1\n");
        WriteFile(sys / "devices/usb/block/sdb/sdb1/partition", "1\n");
        WriteFile(sys / "devices/usb/block/sdc/removable", "1\n");
        WriteFile(sys / "devices/ata/block/sda/removable", "0\n");
        fs::create_directories(sys / "dev/block");
        // The link is named after the major:minor field of the mount table, and its target is
        // relative to sys/dev/block. 8:17 leads to the partition, so the removable flag has to be
        // found on the disk above it; 8:32 leads straight to a disk.
        fs::create_symlink("../../devices/usb/block/sdb/sdb1", sys / "dev/block/8:17");
        fs::create_symlink("../../devices/usb/block/sdc", sys / "dev/block/8:32");
        fs::create_symlink("../../devices/ata/block/sda", sys / "dev/block/8:0");

        for (const char* name : {"floppy", "big fat", "mac", "stick", "readonly", "fixed"})
            fs::create_directories(m_tmp.path() / "media" / name);
        const std::string media = (m_tmp.path() / "media").string();
        // The fields before the lone hyphen vary in number: the floppy row has no optional tags,
        // the next one has two. In the file a space in a mount point is written as \040.
        std::ofstream(m_tmp.path() / "mountinfo")
            << "20 1 8:0 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n"
            << "30 20 8:17 / " << media << "/floppy rw - vfat /dev/sdb1 rw\n"
            << "31 20 8:17 / " << media << "/big\\040fat rw shared:5 master:2 - vfat /dev/sdb1 rw\n"
            << "32 20 8:32 / " << media << "/mac rw - hfsplus /dev/sdc rw\n"
            << "33 20 8:32 / " << media << "/stick rw - exfat /dev/sdc rw\n"
            << "34 20 8:32 / " << media << "/readonly ro - vfat /dev/sdc ro\n"
            << "35 20 8:0 / " << media << "/fixed rw - vfat /dev/sda2 rw\n"
            << "36 20 8:17 / /boot/efi rw - vfat /dev/sdb1 rw\n"
            << "garbage line\n";

        pf::VolumeRootsForTesting roots;
        roots.mountInfoPath = (m_tmp.path() / "mountinfo").string();
        roots.sysfsRoot = sys.string();
        // Puts the two FAT volumes on either side of the limit: 2097152 still counts as
        // floppy-sized, one more does not. media is captured by copy because the function is
        // called after SetUp has returned.
        roots.sizeOfPath = [media](const std::string& path) -> std::optional<std::uint64_t> {
            if (path == media + "/floppy")
                return 2097152; // exactly the floppy limit
            if (path == media + "/big fat")
                return 2097153;
            return 1;
        };
        pf::SetVolumeRootsForTesting(roots);
        m_media = media;
    }
    void TearDown() override
    {
        // Runs after a failed ASSERT too, so neither the fake roots nor a sink that refers to a
        // test's local vector is left for the next test.
        pf::SetVolumeRootsForTesting({});
        pf::SetLogSinkForTesting({});
    }

    TempFolder m_tmp;
    std::string m_media;
};

TEST_F(RemovableMounts, ListsRemovableWritableVolumesWithTheirKind)
{
    std::vector<std::string> log;
    pf::SetLogSinkForTesting([&](const std::string& line) { log.push_back(line); });
    const auto mounts = FileSystem::EnumerateRemovableWritableMounts(true);
    // The mounts come in table order, which the indexes below rely on.
    ASSERT_EQ(mounts.size(), 4u);
    EXPECT_EQ(mounts[0].first, pf::Url::FileUrlWithPath(m_media + "/floppy"));
    EXPECT_EQ(mounts[0].second, FileSystem::FloppySizedFat);
    EXPECT_EQ(mounts[1].first.path, m_media + "/big fat"); // octal escape decoded
    EXPECT_EQ(mounts[1].second, FileSystem::LargeFatOrHfs);
    EXPECT_EQ(mounts[2].second, FileSystem::LargeFatOrHfs); // hfs whatever its size
    // exFAT is neither of the recognised kinds, although the volume is removable and writable.
    EXPECT_EQ(mounts[3].second, FileSystem::Other);

    // Five lines for each of the four listed volumes, so the mounts left out add nothing to the
    // log.
    ASSERT_EQ(log.size(), 20u);
    EXPECT_EQ(log[0], m_media + "/floppy");
    EXPECT_EQ(log[1], "  isRemovable=1");
    EXPECT_EQ(log[2], "  isWritable=1");
    EXPECT_EQ(log[3], "  description=vfat");
    EXPECT_EQ(log[4], "  type=msdos");
}

TEST_F(RemovableMounts, RemovableDiskOnASystemFolderIsNotOffered)
{
    const auto info = pf::FileSystemInfoForPath("/boot/efi");
    ASSERT_TRUE(info);
    // The volume is removable and mounted rw, so the system flag is what keeps it out of the list.
    EXPECT_TRUE(info->removable);
    EXPECT_TRUE(info->system);
    EXPECT_EQ(info->device, "/dev/sdb1");
    EXPECT_FALSE(pf::FileSystemInfoForPath(m_media + "/floppy")->system);
    for (const auto& [url, kind] : FileSystem::EnumerateRemovableWritableMounts(false))
        EXPECT_NE(url.path, "/boot/efi");
}

TEST_F(RemovableMounts, UnreadableSizeMakesFatFloppySized)
{
    // This replaces the fixture's whole set of roots, so the mount table and sysfs paths have to
    // be given again along with the size function.
    pf::VolumeRootsForTesting roots;
    roots.mountInfoPath = (m_tmp.path() / "mountinfo").string();
    roots.sysfsRoot = (m_tmp.path() / "sys").string();
    roots.sizeOfPath = [](const std::string&) { return std::optional<std::uint64_t>(); };
    pf::SetVolumeRootsForTesting(roots);
    const auto mounts = FileSystem::EnumerateRemovableWritableMounts(false);
    ASSERT_EQ(mounts.size(), 4u);
    // Index 1 is "big fat", which counts as large when its size can be read.
    EXPECT_EQ(mounts[1].second, FileSystem::FloppySizedFat);
}

TEST_F(RemovableMounts, MissingMountTableListsNothing)
{
    pf::VolumeRootsForTesting roots;
    roots.mountInfoPath = (m_tmp.path() / "no-such-file").string();
    pf::SetVolumeRootsForTesting(roots);
    EXPECT_TRUE(FileSystem::EnumerateRemovableWritableMounts(false).empty());
}

TEST_F(RemovableMounts, MalformedMountTableLinesAreSkipped)
{
    // An overlong line, a device field that climbs out of sysfs, and a cut-off line.
    std::ofstream(m_tmp.path() / "mountinfo")
        << "40 20 8:32 / " << m_media << "/" << std::string(100000, 'x') << " rw - vfat /dev/sdc rw\n"
        << "41 20 ../../devices/usb/block/sdc / " << m_media << "/stick rw - vfat /dev/sdc rw\n"
        << "30 20 8:17 / " << m_media << "/floppy rw - vfat /dev/sdb1 rw\n"
        << "42 20 8:32 / " << m_media << "/mac rw -";
    // The fixture's table was truncated and replaced by these four lines. The device field of the
    // second would lead from sys/dev/block to the real folder of a removable disk, so it has to be
    // refused for its form and not because nothing is found there.
    const auto mounts = FileSystem::EnumerateRemovableWritableMounts(false);
    ASSERT_EQ(mounts.size(), 1u);
    EXPECT_EQ(mounts[0].first.path, m_media + "/floppy");
}

TEST(Debugging, TraceAlwaysGoesToThePlatformLog)
{
    std::vector<std::string> log;
    pf::SetLogSinkForTesting([&](const std::string& line) { log.push_back(line); });
    // The text is not treated as a format string: %s stays as it is and no argument is looked for.
    Debugging::TraceAlways0("trace %s text");
    // Removed before the checks, since a failed ASSERT would leave the test with the sink still
    // referring to the local vector.
    pf::SetLogSinkForTesting({});
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0], "trace %s text");
}

/*
 * Drives CEmbroideryStickDevice through finding, formatting, reading, packing and rewriting a
 * stick, and checks the layout of the selection file byte by byte. The fixture redirects the
 * volume lookup and the free-space query, so a device under test sees only the two folders it sets
 * up. A device unpacks a stick into USBExtracted below its working folder, and packs images from
 * there or from a folder the caller names. ImageNames and the raw file bytes then show what landed
 * in an image.
 */
#include "StitchFormatsAtelierI/EmbroideryStickDevice.h"

#include "MediaTestSupport.h"

#include "Platform/Foundation/Volumes.h"
#include "StitchFormatsAtelierI/DMVHelpers.h"
#include "StitchFormatsAtelierI/FAT12/VFDImage.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace QorSoftware;
using namespace QorSoftware::AtelierI;
using namespace MediaTest;
namespace pf = QorPlatform::Foundation;

namespace {

// Two fake USB sticks (plain folders) in a fake mount table, with plenty of free space.
class StickDevice : public ::testing::Test {
protected:
    void SetUp() override
    {
        const fs::path sys = m_tmp.path() / "sys";
        // Both mount lines carry device number 8:16, which leads through the link in dev/block to
        // sdb, whose removable file says 1. The link target is relative to dev/block, so it stays
        // inside the fake sys folder.
        WriteBytes(sys / "devices/usb/block/sdb/removable", "1\n");
        fs::create_directories(sys / "dev/block");
        fs::create_symlink("../../devices/usb/block/sdb", sys / "dev/block/8:16");
        m_a = m_tmp.path() / "media/STICK_A";
        m_b = m_tmp.path() / "media/STICK_B";
        fs::create_directories(m_a);
        fs::create_directories(m_b);
        // The temporary stream is closed at the end of the statement, so the table is complete on
        // disk before the volume code is pointed at it.
        std::ofstream(m_tmp.path() / "mountinfo") << "30 20 8:16 / " << m_a.string() << " rw - vfat /dev/sdb rw\n"
                                                  << "31 20 8:16 / " << m_b.string() << " rw - vfat /dev/sdb rw\n";
        pf::VolumeRootsForTesting roots;
        roots.mountInfoPath = (m_tmp.path() / "mountinfo").string();
        roots.sysfsRoot = sys.string();
        roots.sizeOfPath = [](const std::string&) -> std::optional<std::uint64_t> { return 64u << 20; };
        pf::SetVolumeRootsForTesting(roots);
        CDMVHelpers::SetFreeSpaceQueryForTesting([](const std::string&, bool& ok) {
            ok = true;
            return std::uint64_t{64} << 20;
        });
    }
    void TearDown() override
    {
        // Neither override belongs to the fixture object; left in place, later tests in the same
        // process would still get the fake table and free space.
        pf::SetVolumeRootsForTesting({});
        CDMVHelpers::SetFreeSpaceQueryForTesting(nullptr);
    }
    static std::wstring W(const fs::path& p) { return makeWString(p.string()); }

    TempFolder m_tmp;
    fs::path m_a, m_b;
    int m_steps = 0;
    int m_work = 0;
    CEmbroideryStickDevice::Callback m_step = [this](int n) { m_steps += n; };
    CEmbroideryStickDevice::Callback m_add = [this](int n) { m_work += n; };
};

std::string ImageNames(const fs::path& image)
{
    CVFDDir dir;
    // An image without entries gives an empty string, so a failed read needs a text of its own to
    // be told apart from it.
    if (!dir.Dir(makeWString(image.string())))
        return "unreadable";
    std::string out;
    for (const auto& e : dir.m_list)
        out += Utf16ToUtf8(e) + " ";
    return out;
}

} // namespace

TEST_F(StickDevice, WorkingFolderIsPrivateAndGoesWithTheDevice)
{
    std::wstring folder;
    {
        // The inner scope ends the device's life, and with it the working folder has to disappear.
        CEmbroideryStickDevice device(nullptr, nullptr);
        folder = device.TempLocalFolder();
        ASSERT_FALSE(folder.empty());
        EXPECT_EQ(folder.back(), L'/');
        struct stat info {};
        ASSERT_EQ(::stat(Utf16ToUtf8(folder).c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0700u);
        EXPECT_EQ(device.SetTempLocalFolder(W(m_tmp.path() / "missing")), StickFolderMissing);
        EXPECT_EQ(device.TempLocalFolder(), folder);
    }
    EXPECT_FALSE(fs::exists(Utf16ToUtf8(folder)));

    // A folder the caller hands over stays the caller's.
    WriteBytes(m_tmp.path() / "mine/keep", "x");
    {
        CEmbroideryStickDevice device(nullptr, nullptr);
        // The private folder is noted before it is replaced, since it must be gone at the end too,
        // while the caller's folder and its contents remain.
        const std::wstring own = device.TempLocalFolder();
        ASSERT_EQ(device.SetTempLocalFolder(W(m_tmp.path() / "mine")), StickOk);
        EXPECT_EQ(device.TempLocalFolder(), W(m_tmp.path() / "mine") + L"/");
        folder = own;
    }
    EXPECT_EQ(ReadBytes(m_tmp.path() / "mine/keep"), "x");
    EXPECT_FALSE(fs::exists(Utf16ToUtf8(folder)));
}

TEST_F(StickDevice, FindsExactlyOneEmbroideryStick)
{
    CEmbroideryStickDevice device(nullptr, nullptr);
    EXPECT_EQ(device.FindEmbroideryStick(false), StickNotFound);
    // One byte is enough here: with false the contents of VFD.bin do not matter, with true the
    // design disk images must be there too.
    WriteBytes(m_a / "VFD.bin", "x");
    EXPECT_EQ(device.FindEmbroideryStick(false), StickOk);
    EXPECT_EQ(device.StickPath(), W(m_a));
    EXPECT_EQ(CEmbroideryStickDevice::CheckForVFDFiles(W(m_a), true), StickImagesMissing);
    EXPECT_EQ(device.FindEmbroideryStick(true), StickNotFound);
    WriteBytes(m_b / "VFD.bin", "x");
    EXPECT_EQ(device.FindEmbroideryStick(false), StickSeveralSticks);
    EXPECT_TRUE(device.StickPath().empty());
}

TEST_F(StickDevice, FormatMakesARootDiskAndTwelveEmptyDesignDisks)
{
    CEmbroideryStickDevice device(&m_step, &m_add);
    EXPECT_EQ(device.FormatUSBStick(L"", false), StickBadTarget);
    EXPECT_EQ(device.FormatUSBStick(W(m_tmp.path()), false), StickBadTarget); // not a mounted stick
    // A lone design disk image does not count as a formatted stick, so it is replaced even with
    // false. The complete set made here is refused further down unless true is passed.
    WriteBytes(m_a / "VFD03.bin", "old disk");
    WriteBytes(m_a / "mine.txt", "not ours");
    ASSERT_EQ(device.FormatUSBStick(W(m_a), false), StickOk);
    EXPECT_EQ(CEmbroideryStickDevice::CheckForVFDFiles(W(m_a), true), StickOk);
    EXPECT_EQ(ReadBytes(m_a / "mine.txt"), "not ours");
    EXPECT_EQ(ImageNames(m_a / "VFD.bin"), "\\DISK_SEL.UHV ");
    EXPECT_EQ(ImageNames(m_a / "VFD03.bin"), "");
    EXPECT_EQ(fs::file_size(m_a / "VFD11.bin"), 1999040u);
    // Read before the next calls, as the device keeps adding to the same counters. The announced
    // range equals the steps made: 12 disks of 15 and 1 more, 181.
    EXPECT_EQ(m_work, 180 + 1);
    EXPECT_EQ(m_steps, 12 * 15 + 1);

    EXPECT_EQ(device.FormatUSBStick(W(m_a), false), StickRefused);
    EXPECT_EQ(device.FormatUSBStick(W(m_a), true), StickOk);

    // 0xDFFFFF is one byte less than 14 MiB. The second stick is still unformatted, so the refusal
    // to overwrite plays no part.
    CDMVHelpers::SetFreeSpaceQueryForTesting([](const std::string&, bool& ok) {
        ok = true;
        return std::uint64_t{0xDFFFFF};
    });
    EXPECT_EQ(device.FormatUSBStick(W(m_b), false), StickNoSpace);
}

TEST_F(StickDevice, ReadUnpackPackAndWriteRoundTrip)
{
    {
        CEmbroideryStickDevice formatter(nullptr, nullptr);
        ASSERT_EQ(formatter.FormatUSBStick(W(m_a), false), StickOk);
    }
    // Only VFD.bin and VFD03.bin remain, and the latter is unpacked as VFD04.bin. The eleven
    // removed disks still count in the progress, which ends at 181 as for a full stick.
    for (int k : {0, 1, 2, 4, 5, 6, 7, 8, 9, 10, 11})
        fs::remove(m_a / ("VFD" + std::string(k < 10 ? "0" : "") + std::to_string(k) + ".bin"));

    CEmbroideryStickDevice device(&m_step, &m_add);
    const std::wstring stick = W(m_a);
    ASSERT_EQ(device.ReadFromUSBToLocalFolder(&stick), StickOk);
    const fs::path extracted = fs::path(Utf16ToUtf8(device.TempLocalFolder())) / "USBExtracted";
    EXPECT_TRUE(fs::is_regular_file(extracted / "VFD.bin/DISK_SEL.UHV"));
    EXPECT_TRUE(fs::is_directory(extracted / "VFD04.bin"));
    EXPECT_FALSE(fs::exists(extracted / "VFD01.bin"));
    EXPECT_EQ(m_work, 180 + 1);
    EXPECT_EQ(m_steps, 12 * 15 + 1);

    WriteBytes(extracted / "VFD04.bin/MENU_01/DES01_01.SHV", std::string(5000, 's'));
    WriteBytes(extracted / "VFD04.bin/MENU_SEL.PHV", "menu");
    ASSERT_EQ(device.WriteToUSBFromLocalFolder(), StickOk);
    EXPECT_EQ(ImageNames(m_a / "VFD03.bin"), "\\MENU_01\\DES01_01.SHV \\MENU_SEL.PHV \\MENU_01\\ ");

    // A second device has a working folder of its own, so what it returns comes from the images.
    CEmbroideryStickDevice again(nullptr, nullptr);
    ASSERT_EQ(again.ReadFromUSBToLocalFolder(&stick), StickOk);
    const fs::path back = fs::path(Utf16ToUtf8(again.TempLocalFolder())) / "USBExtracted/VFD04.bin";
    EXPECT_EQ(ReadBytes(back / "MENU_01/DES01_01.SHV"), std::string(5000, 's'));
    EXPECT_EQ(ReadBytes(back / "MENU_SEL.PHV"), "menu");
}

TEST_F(StickDevice, AFolderTooBigForAFloppyNamesItsDisk)
{
    CEmbroideryStickDevice device(nullptr, nullptr);
    const fs::path unpack = m_tmp.path() / "unpack";
    fs::create_directories(unpack / "VFD.bin");
    WriteBytes(unpack / "VFD01.bin/A", "a");
    // The two files make 2,000,000 bytes, more than the 1,999,040 of a whole image file.
    WriteBytes(unpack / "VFD05.bin/BIG1", std::string(1000000, 'b'));
    WriteBytes(unpack / "VFD05.bin/BIG2", std::string(1000000, 'c'));
    // The disk's index is added to the error code. Images finished before the failure stay: the
    // folder VFD01.bin has already become VFD00.bin.
    EXPECT_EQ(device.WriteAllFilesToVFDs(W(unpack), W(m_tmp.path() / "images")), StickImageFull + 4); // VFD05.bin is design disk 4
    EXPECT_TRUE(fs::exists(m_tmp.path() / "images/VFD00.bin"));
    EXPECT_EQ(device.WriteAllFilesToVFDs(W(m_tmp.path() / "none"), W(m_tmp.path() / "images")), StickFolderMissing);
}

TEST_F(StickDevice, NamesFromADamagedImageNeverLeaveTheUnpackFolder)
{
    const fs::path image = m_tmp.path() / "bad.bin";
    {
        VFDImage vfd;
        ASSERT_TRUE(vfd.OpenNewVFD(W(image)));
        WriteBytes(m_tmp.path() / "f", "x");
        ASSERT_TRUE(vfd.PutFile(W(m_tmp.path() / "f"), L"\\QXXXXXXX.EVL", false));
        ASSERT_TRUE(vfd.CloseVFD());
    }
    HL_FAT12 fat;
    fat.OpenDisk(W(image));
    std::uint8_t root[512];
    // On a 1.44 MB FAT12 floppy the root directory starts at sector 19, after one boot sector and
    // two tables of 9. Entries take 32 bytes, so offset 32 is the second one; the 8 bytes copied
    // replace its name and leave the extension EVL.
    ASSERT_TRUE(fat.ReadLBA(19, root));
    std::memcpy(root + 32, "Q/../../", 8); // \Q/../../.EVL (entry 0 is the volume label)
    ASSERT_TRUE(fat.WriteLBA(19, root));
    fat.CloseDisk();

    CEmbroideryStickDevice device(nullptr, nullptr);
    // Joined to this folder, the name would resolve to deep/inner/.EVL: the first .. cancels Q and
    // the second cancels unpack. The entry has to be reported as failed, with no file at that
    // place or one level higher.
    const fs::path into = m_tmp.path() / "deep/inner/unpack";
    EXPECT_EQ(device.ReadFilesFromVFD(W(image), W(into) + L"/"), StickImageEntryFailed);
    EXPECT_FALSE(fs::exists(m_tmp.path() / "deep/.EVL"));
    EXPECT_FALSE(fs::exists(m_tmp.path() / "deep/inner/.EVL"));
}

TEST_F(StickDevice, DiskSelectionFileLayout)
{
    DiskSelectionInfo info;
    CEmbroideryStickDevice::ClearDiskSelectionInfo(info);
    info.disks[0] = {L"Flowers", 3};
    // A name gets 24 bytes: 30 letters are cut to 24, and exactly 24 fill the field without a
    // closing zero. In the entry for disk 3, 23 letters and a two-byte character would make 25, so
    // the character is dropped whole and a zero byte follows the letters.
    info.disks[1] = {std::wstring(30, L'N'), 255};
    info.disks[2] = {std::wstring(24, L'E'), 0};
    info.disks[3] = {std::wstring(23, L'a') + L"\xE9", 1}; // the two-byte character does not fit
    // The literal is split because the e would otherwise be read as another digit of \xDF.
    info.disks[4] = {L"Gr\xFC\xDF" L"e", 2};
    const fs::path file = m_tmp.path() / "DISK_SEL.uhv";
    ASSERT_EQ(CEmbroideryStickDevice::WriteDiskSelectionFile(W(file), info), StickOk);
    const std::string bytes = ReadBytes(file);
    ASSERT_EQ(bytes.size(), 4710u);
    EXPECT_EQ(bytes.substr(0, 73), CEmbroideryStickDevice::IdentificationText());
    EXPECT_EQ(bytes[73], 0x01);
    EXPECT_EQ(bytes[74], 0x0C);
    // One byte per disk fills offsets 75 to 86, zeros follow up to 100, then each disk has 16
    // copies of its 24-byte name, 384 bytes. 100 + 12 * 384 = 4708, and two closing bytes make
    // 4710.
    EXPECT_EQ(bytes.substr(75, 5), std::string("\x03\xFF\x00\x01\x02", 5));
    EXPECT_EQ(bytes.substr(87, 13), std::string(13, '\0'));
    for (int slot = 0; slot < 16; ++slot) {
        EXPECT_EQ(bytes.substr(100 + 24 * slot, 24), std::string("Flowers") + std::string(17, '\0'));
        EXPECT_EQ(bytes.substr(100 + 384 + 24 * slot, 24), std::string(24, 'N'));
    }
    EXPECT_EQ(bytes.substr(100 + 3 * 384, 24), std::string(23, 'a') + '\0');
    EXPECT_EQ(bytes.substr(4708), "\x07\xD3");

    DiskSelectionInfo back;
    ASSERT_EQ(CEmbroideryStickDevice::ReadDiskSelectionFile(W(file), back), StickOk);
    EXPECT_EQ(back.disks[0].name, L"Flowers");
    EXPECT_EQ(back.disks[0].value, 3);
    EXPECT_EQ(back.disks[1].name, std::wstring(24, L'N'));
    EXPECT_EQ(back.disks[1].value, -1);
    EXPECT_EQ(back.disks[2].name, std::wstring(24, L'E'));
    EXPECT_EQ(back.disks[3].name, std::wstring(23, L'a'));
    EXPECT_EQ(back.disks[4].name, L"Gr\xFC\xDF" L"e"); // read as the UTF-8 it was written as

    std::string damaged = bytes;
    // Byte 10 lies in the 73 bytes of identification text, where one changed bit rejects the file.
    // The result is then in its cleared state, with 255 and not the -1 that an FF byte read from a
    // file gives.
    damaged[10] ^= 1;
    WriteBytes(file, damaged);
    EXPECT_EQ(CEmbroideryStickDevice::ReadDiskSelectionFile(W(file), back), StickBadSelectionFile);
    EXPECT_EQ(back.disks[0].name, L"");
    EXPECT_EQ(back.disks[0].value, 255);
    // 200 bytes hold the header and the first copies of disk 0's name. Disk 1's copies would start
    // at 484, so its name stays empty, and the short file still counts as read.
    WriteBytes(file, bytes.substr(0, 200));
    EXPECT_EQ(CEmbroideryStickDevice::ReadDiskSelectionFile(W(file), back), StickOk);
    EXPECT_EQ(back.disks[0].name, L"Flowers");
    EXPECT_EQ(back.disks[1].name, L"");
    EXPECT_EQ(CEmbroideryStickDevice::ReadDiskSelectionFile(W(m_tmp.path() / "none"), back), StickFileAccessFailed);

    std::wstring text;
    // The length alone ends the text, so the zero stays in it. E9 by itself is not valid UTF-8 and
    // becomes the single character U+00E9.
    const std::uint8_t raw[3] = {'A', 0, 0xE9};
    CEmbroideryStickDevice::DataToString(text, raw, 3);
    EXPECT_EQ(text, std::wstring(L"A\0\xE9", 3));
}

TEST_F(StickDevice, WriteDiskRefusesToOverwriteDesigns)
{
    CEmbroideryStickDevice device(nullptr, nullptr);
    ASSERT_EQ(device.FormatUSBStick(W(m_a), false), StickOk);
    // WriteDisk takes no stick path, so the stick has to be found first.
    ASSERT_EQ(device.FindEmbroideryStick(true), StickOk);
    const fs::path source = m_tmp.path() / "disk";
    WriteBytes(source / "MENU_01/DES01_01.SHV", "design");
    // Disk indexes run from 0 to 11, so 12 is one past the end.
    EXPECT_EQ(device.WriteDisk(W(source), 12, L"x", 1, false), StickBadTarget);
    // Index 7 is the image VFD07.bin and the unpacked folder VFD08.bin. The formatted disk is
    // still empty, so false is enough here; once it holds a design, only true replaces it.
    ASSERT_EQ(device.WriteDisk(W(source), 7, L"Roses", 4, false), StickOk);
    EXPECT_EQ(ImageNames(m_a / "VFD07.bin"), "\\MENU_01\\DES01_01.SHV \\MENU_01\\ ");
    const std::string before = ReadBytes(m_a / "VFD07.bin");
    WriteBytes(source / "MENU_01/DES01_01.SHV", "other");
    EXPECT_EQ(device.WriteDisk(W(source), 7, L"Tulips", 5, false), StickRefused);
    EXPECT_EQ(ReadBytes(m_a / "VFD07.bin"), before);
    ASSERT_EQ(device.WriteDisk(W(source), 7, L"Tulips", 5, true), StickOk);

    CEmbroideryStickDevice reader(nullptr, nullptr);
    const std::wstring stick = W(m_a);
    ASSERT_EQ(reader.ReadFromUSBToLocalFolder(&stick), StickOk);
    DiskSelectionInfo info;
    const fs::path sel = fs::path(Utf16ToUtf8(reader.TempLocalFolder())) / "USBExtracted/VFD.bin/DISK_SEL.UHV";
    ASSERT_EQ(CEmbroideryStickDevice::ReadDiskSelectionFile(W(sel), info), StickOk);
    EXPECT_EQ(info.disks[7].name, L"Tulips");
    EXPECT_EQ(info.disks[7].value, 5);
    EXPECT_EQ(ReadBytes(fs::path(Utf16ToUtf8(reader.TempLocalFolder())) / "USBExtracted/VFD08.bin/MENU_01/DES01_01.SHV"), "other");
}

TEST_F(StickDevice, MakeEmptyFolderKeepsOnlyTheFolder)
{
    WriteBytes(m_tmp.path() / "f/a/b/c", "1");
    WriteBytes(m_tmp.path() / "f/d", "2");
    EXPECT_EQ(CEmbroideryStickDevice::MakeEmptyFolder(W(m_tmp.path() / "f")), StickOk);
    EXPECT_TRUE(fs::is_directory(m_tmp.path() / "f"));
    EXPECT_TRUE(fs::is_empty(m_tmp.path() / "f"));
    // A missing folder counts as done and is not created.
    EXPECT_EQ(CEmbroideryStickDevice::MakeEmptyFolder(W(m_tmp.path() / "none")), StickOk);
    EXPECT_FALSE(fs::exists(m_tmp.path() / "none"));
}

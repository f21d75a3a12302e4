/*
 * Takes a stick tree through reading, changing, writing and reading again, to show that designs,
 * disk names and the selection file survive the trip. MakeStick fills an unpacked folder tree and
 * has CEmbroideryStickDevice pack it into images; CDMVUSB then reads those images into twelve
 * disks and a Dxw menu. The tests clear a tree with DeleteData first, and it has to be read before
 * WriteToStick accepts it. What was written is checked through a second CDMVUSB, so the result
 * comes from the stick and not from memory.
 */
#include "StitchFormatsAtelierI/DMVUSB.h"

#include "MediaTestSupport.h"
#include "StitchFormatsAtelierI/DMVHelpers.h"
#include "StitchFormats/tests/StitchFormatsTestSupport.h"

#include <gtest/gtest.h>

using namespace QorSoftware;
using namespace QorSoftware::AtelierI;
using namespace MediaTest;
using StitchFormatsTest::Colour;
using StitchFormatsTest::Stitch;

namespace {

// A stick folder with the root disk (selection file, Dxw designs 1 and 5) and design
// disks 1 and 3, packed as the device packs them.
void MakeStick(const fs::path& work, const fs::path& stick)
{
    // The ASSERT_ macros return from this helper alone, so after a failure here the calling test
    // still goes on.
    const fs::path unpack = work / "unpack";
    fs::create_directories(unpack / "VFD.bin");
    DiskSelectionInfo info;
    CEmbroideryStickDevice::ClearDiskSelectionInfo(info);
    ASSERT_EQ(CEmbroideryStickDevice::WriteDiskSelectionFile(makeWString((unpack / "VFD.bin/DISK_SEL.uhv").string()), info), 0);
    for (int n : {1, 5}) {
        CDMVSHVDataFile dxw;
        ASSERT_EQ(dxw.LoadFromDesign(SmallDesign(100 * n), L"Dxw" + std::to_wstring(n)), 1);
        ASSERT_EQ(dxw.WriteTo(makeWString((unpack / ("VFD.bin/D_MEM0" + std::to_string(n) + ".DXW")).string())), 1);
    }
    for (int disk : {1, 3}) {
        CDMVFDD floppy;
        floppy.DeleteData();
        floppy.m_Name = L"Disk of " + std::to_wstring(disk);
        ASSERT_EQ(floppy.Menu(0).ReadObjFromDesignToIndex(SmallDesign(), 0, nullptr), 1);
        // Unpacked folders are numbered one higher than the stick's images: the folder VFD01.bin
        // is packed into the image VFD00.bin and read back as Disk(0), VFD03.bin into VFD02.bin
        // and read back as Disk(2).
        ASSERT_EQ(floppy.WriteTo(makeWString((unpack / ("VFD0" + std::to_string(disk) + ".bin")).string())), 1);
    }
    CEmbroideryStickDevice device(nullptr, nullptr);
    ASSERT_EQ(device.WriteAllFilesToVFDs(makeWString(unpack.string()), makeWString(stick.string())), 0);
}

} // namespace

TEST(UsbStickNode, ReadsDisksAndDxwDesigns)
{
    TempFolder tmp;
    const fs::path stick = tmp.path() / "stick";
    MakeStick(tmp.path(), stick);
    CDMVUSB usb;
    usb.DeleteData();
    EXPECT_FALSE(usb.m_DxwMenu.CanInitFrom({&usb.Disk(0)}));
    ASSERT_EQ(usb.ReadFrom(makeWString(stick.string()), 0), 1);
    EXPECT_TRUE(usb.CheckStatus(CDMVObject::HasData));
    EXPECT_TRUE(usb.Disk(0).CheckStatus(CDMVObject::HasData));
    EXPECT_EQ(usb.Disk(0).m_Name, L"Disk of 1");
    EXPECT_FALSE(usb.Disk(1).CheckStatus(CDMVObject::HasData));
    // A disk without data is named after its position, index + 1 in two digits.
    EXPECT_EQ(usb.Disk(1).m_Name, L"Disk02");
    EXPECT_EQ(usb.Disk(11).m_Name, L"Disk12");
    EXPECT_TRUE(usb.Disk(2).CheckStatus(CDMVObject::HasData));
    EXPECT_TRUE(usb.m_DxwMenu.Slot(0).CheckStatus(CDMVObject::DxwDesign));
    EXPECT_TRUE(usb.m_DxwMenu.Slot(4).CheckStatus(CDMVObject::DxwDesign));
    EXPECT_FALSE(usb.m_DxwMenu.Slot(1).CheckStatus(CDMVObject::HasData));
    EXPECT_FALSE(usb.m_DxwMenu.Slot(0).CheckStatus(CDMVObject::AddedDesign));
    EXPECT_EQ(usb.GetNumberOfObjectsWithFlag(CDMVObject::HasData, CDMVFolder::CountChildren), 2u + 2u);
    // Two Dxw designs, and one design on each of the two filled disks.
    EXPECT_EQ(CDMVUSB::GetFileCount(usb.m_Path), 2u + 2u);
}

TEST(UsbStickNode, WritesChangedDisksBackToTheStick)
{
    TempFolder tmp;
    const fs::path stick = tmp.path() / "stick";
    MakeStick(tmp.path(), stick);
    CDMVUSB usb;
    usb.DeleteData();
    ASSERT_EQ(usb.ReadFrom(makeWString(stick.string()), 0), 1);
    const std::wstring tulip = L"Tulip";
    ASSERT_EQ(usb.Disk(4).Menu(1).ReadObjFromDesignToIndex(SmallDesign(300), 2, &tulip), 1);
    // Longer than the 24 bytes a name has in the selection file, so the last 6 letters are lost
    // there.
    usb.Disk(4).m_Name = std::wstring(30, L'T');
    ASSERT_TRUE(usb.WriteToStick(makeWString(stick.string())));

    CDMVUSB back;
    back.DeleteData();
    ASSERT_EQ(back.ReadFrom(makeWString(stick.string()), 0), 1);
    EXPECT_EQ(back.Disk(4).Menu(1).Slot(2).m_Name, L"Tulip");
    EXPECT_EQ(back.Disk(0).Menu(0).GetNumberOfObjectsWithFlag(CDMVObject::HasData, 1), 1u);
    EXPECT_TRUE(back.m_DxwMenu.Slot(4).CheckStatus(CDMVObject::DxwDesign)); // kept as they were

    DiskSelectionInfo info;
    // m_Path ends in a separator and names the unpacked tree: there VFD.bin is a folder, while on
    // the stick it is an image file.
    std::wstring selection = back.m_Path + L"VFD.bin/DISK_SEL.UHV";
    ASSERT_EQ(CEmbroideryStickDevice::ReadDiskSelectionFile(selection, info), 0);
    EXPECT_EQ(fs::file_size(CDMVHelpers::HostPath(selection)), 4710u);
    EXPECT_EQ(info.disks[0].value, 1);
    EXPECT_EQ(info.disks[1].value, -1); // 255: no design
    EXPECT_EQ(info.disks[4].value, 1);
    EXPECT_EQ(info.disks[4].name, std::wstring(24, L'T'));
}

TEST(UsbStickNode, FailuresOfTheStickAreReported)
{
    TempFolder tmp;
    CDMVUSB usb;
    usb.DeleteData();
    // A missing folder gives a plain 0 without an error flag; an existing folder without images
    // sets StickReadFailed as well. Flags add up, so the check for 0 has to come first.
    EXPECT_EQ(usb.ReadFrom(tmp.wide("missing"), 0), 0);
    EXPECT_EQ(usb.m_ErrorFlags, 0u);
    EXPECT_FALSE(usb.WriteToStick(tmp.wide("missing"))); // never read: nothing to write
    fs::create_directories(tmp.path() / "plain");
    EXPECT_EQ(usb.ReadFrom(tmp.wide("plain"), 0), 0); // no embroidery-stick images
    EXPECT_EQ(usb.m_ErrorFlags, std::uint64_t{CDMVObject::StickReadFailed});

    // The selection file of a stick with a font disk and an empty one.
    usb.Disk(0).m_IsFontDisk = false;
    ASSERT_EQ(usb.Disk(0).Menu(0).ReadObjFromDesignToIndex(SmallDesign(), 0, nullptr), 1);
    ASSERT_EQ(usb.Disk(1).Menu(0).ReadObjFromDesignToIndex(SmallDesign(), 0, nullptr), 1);
    usb.Disk(1).m_IsFontDisk = true;
    ASSERT_EQ(usb.WriteSelectionFile(tmp.wide("DISK_SEL.uhv")), 1);
    const std::string bytes = ReadBytes(tmp.path() / "DISK_SEL.uhv");
    ASSERT_EQ(bytes.size(), 4710u);
    // The disk bytes start at offset 75: 01 for the filled design disk, 02 for the filled font
    // disk, FF for the third disk, which has no data.
    EXPECT_EQ(bytes.substr(75, 3), std::string("\x01\x02\xFF", 3));
    EXPECT_EQ(usb.WriteSelectionFile(tmp.wide("no/such/DISK_SEL.uhv")), 0);
}

// Design disks 1 and 12 of the tree go into the stick's images VFD00.bin and VFD11.bin and
// come back to the same disks; dosfstools finds every image sound and mtools finds the
// designs where the machine looks for them.
TEST(UsbStickNode, FirstAndLastDesignDisksKeepTheirImagesAndPassFsck)
{
    for (const char* tool : {"fsck.fat", "mdir"})
        ASSERT_TRUE(HaveTool(tool)) << tool << " is not installed (tools/deps.txt: dosfstools, mtools)";
    TempFolder tmp;
    const fs::path stick = tmp.path() / "stick";
    MakeStick(tmp.path(), stick);
    CDMVUSB usb;
    usb.DeleteData();
    ASSERT_EQ(usb.ReadFrom(makeWString(stick.string()), 0), 1);
    const std::wstring first = L"First", last = L"Last";
    ASSERT_EQ(usb.Disk(0).Menu(0).ReadObjFromDesignToIndex(SmallDesign(200), 1, &first), 1);
    ASSERT_EQ(usb.Disk(11).Menu(0).ReadObjFromDesignToIndex(SmallDesign(300), 0, &last), 1);
    ASSERT_TRUE(usb.WriteToStick(makeWString(stick.string())));

    // MTOOLSRC gives the tool an empty configuration in place of the user's own, and
    // MTOOLS_SKIP_CHECK turns off its sanity checks on the image's format.
    const auto mtools = [](const std::string& c) { return RunTool("MTOOLS_SKIP_CHECK=1 MTOOLSRC=/dev/null " + c); };
    // mdir prints name and extension in separate columns, hence the space where the dot would be.
    // Slot 0 of a disk's first menu is DES01_01, slot 1 is DES01_02.
    const struct {
        const char* image;
        const char* holds; // a design file the image's first menu holds, or none
    } images[] = {{"VFD.bin", nullptr}, {"VFD00.bin", "DES01_02 SHV"}, {"VFD01.bin", nullptr},
                  {"VFD02.bin", "DES01_01 SHV"}, {"VFD11.bin", "DES01_01 SHV"}};
    for (const auto& i : images) {
        SCOPED_TRACE(i.image);
        const fs::path plain = tmp.path() / (std::string(i.image) + ".img");
        ASSERT_TRUE(TrackImageToPlain(stick / i.image, plain));
        const auto fsck = RunTool(Tool("fsck.fat") + " -n " + Quote(plain));
        EXPECT_EQ(fsck.status, 0) << fsck.output;
        // "abel" matches both Label and label, so a remark on the volume label fails the test even
        // when the exit status is 0.
        EXPECT_EQ(fsck.output.find("abel"), std::string::npos) << fsck.output;
        if (i.holds) {
            const auto listing = mtools("mdir -i " + Quote(plain) + " ::MENU_01");
            ASSERT_EQ(listing.status, 0) << listing.output;
            EXPECT_NE(listing.output.find(i.holds), std::string::npos) << listing.output;
        }
    }

    CDMVUSB back;
    back.DeleteData();
    ASSERT_EQ(back.ReadFrom(makeWString(stick.string()), 0), 1);
    EXPECT_EQ(back.Disk(0).Menu(0).Slot(1).m_Name, L"First");
    EXPECT_EQ(back.Disk(11).Menu(0).Slot(0).m_Name, L"Last");
    EXPECT_TRUE(back.Disk(2).CheckStatus(CDMVObject::HasData)) << "the stick's design disk 3 stays in place";
    EXPECT_FALSE(back.Disk(1).CheckStatus(CDMVObject::HasData));
    // Disk 1 now holds its old design and First, disks 3 and 12 hold one each: 2 + 1 + 1 = 4.
    EXPECT_EQ(CDMVUSB::GetFileCount(back.m_Path), 2u + 4u); // two Dxw designs, four on the design disks
}

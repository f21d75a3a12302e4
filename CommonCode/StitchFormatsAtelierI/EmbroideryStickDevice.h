#pragma once
// An embroidery stick: a USB stick holding the root floppy image VFD.bin (with the disk
// selection file) and the twelve design disk images VFD00.bin to VFD11.bin. The device
// finds and formats sticks and moves their content between the stick and a private
// working folder, unpacked into ordinary folders and packed back into images.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace QorSoftware::AtelierI {

inline constexpr int kStickDesignDisks = 12;

struct DiskSelectionInfo {
    struct Entry {
        std::wstring name;
        int value = 255;
    };
    Entry disks[kStickDesignDisks];
};

// What the device's operations answer (an int, so the values are fixed).
enum StickResult : int {
    StickOk = 0,
    StickImageEntryFailed = 1, // a file or folder could not be put into an image or taken out
    StickBadTarget = 2,        // a disk index above 11, an empty stick path, or no mounted stick there
    StickImagesMissing = 4,    // VFD.bin (with the full check: or a design disk image) is missing
    StickSeveralSticks = 5,    // more than one embroidery stick is mounted
    StickFileAccessFailed = 7, // a file, image or folder could not be opened, made, copied or deleted
    StickNotFound = 8,         // no USB stick, or no embroidery stick, is mounted
    StickNoWorkingFolder = 9,
    StickNoStickPath = 10,
    StickFolderMissing = 11,   // a folder the operation needs does not exist
    StickRefused = 13,         // the stick or disk holds designs and neither force nor overwrite was given
    StickBadSelectionFile = 15, // the disk selection file lacks the identification text
    StickNoSpace = 16,         // too little free space on the stick
    // An image is full: this plus the design disk's number (0 to 11) when all disks are
    // packed; this alone for the root disk and for a single image.
    StickImageFull = 17,
};
class CEmbroideryStickDevice {
public:
    using Callback = std::function<void(int)>;

    static constexpr const wchar_t* m_szTempUSBSubfolder = L"USB";
    static constexpr const wchar_t* m_szTempUSBFilesSubfolder = L"USBExtracted";
    static constexpr const wchar_t* m_szTempUSBFormatFilesSubfolder = L"onedisktemp";

    // The callbacks are owned by the caller and may be null.
    CEmbroideryStickDevice(const Callback* step, const Callback* addWork);
    // Removes the working folder it made, with everything in it; a folder given through
    // SetTempLocalFolder belongs to the caller and stays.
    virtual ~CEmbroideryStickDevice();
    CEmbroideryStickDevice(const CEmbroideryStickDevice&) = delete;
    CEmbroideryStickDevice& operator=(const CEmbroideryStickDevice&) = delete;

    // A new private folder (mode 0700) under the system temporary folder.
    static bool GetTempPathDirectory(std::wstring& path);
    int SetTempLocalFolder(const std::wstring& path);
    const std::wstring& TempLocalFolder() const { return m_tempFolder; }
    const std::wstring& StickPath() const { return m_stickPath; }

    int FindEmbroideryStick(bool fullCheck);
    int GetUSBDeviceDriversLetter(std::vector<std::wstring>& sticks);
    static int CheckForVFDFiles(const std::wstring& volume, bool fullCheck);
    static void GetUSBPath(const std::wstring& folder, std::wstring& out);
    static void GetUSBExtractedPath(const std::wstring& folder, std::wstring& out);
    static int MakeEmptyFolder(const std::wstring& folder);
    int CopyAllVirtualFiles(const std::wstring& source, const std::wstring& destination, bool countEntries);

    int ReadFromUSBToLocalFolder(const std::wstring* stick = nullptr);
    int WriteToUSBFromLocalFolder(const std::wstring* stick = nullptr);
    int ReadAllFilesFromVFDs(const std::wstring& images, const std::wstring& unpack);
    int WriteAllFilesToVFDs(const std::wstring& unpack, const std::wstring& images);
    int ReadFilesFromVFD(const std::wstring& image, const std::wstring& folder);
    int WriteFilesToVFD(const std::wstring& folder, const std::wstring& image);

    static void ClearDiskSelectionInfo(DiskSelectionInfo& info);
    static int ReadDiskSelectionFile(const std::wstring& path, DiskSelectionInfo& info);
    static int WriteDiskSelectionFile(const std::wstring& path, const DiskSelectionInfo& info);
    static void DataToString(std::wstring& out, const std::uint8_t* bytes, std::size_t count);

    // The 73 bytes the disk selection file starts with. The machines' own text is not
    // known here, so it is a setting; the default is a placeholder of the right length.
    static const std::string& IdentificationText();
    static void SetIdentificationText(const std::string& utf8);

    int WriteDisk(const std::wstring& source, unsigned index, const std::wstring& name, int value, bool overwrite);
    int FormatUSBStick(const std::wstring& stick, bool force);
    static int DeleteAllVFDFiles(const std::wstring& stick);

private:
    void Step(int amount) const;
    void AddWork(int amount) const;

    const Callback* m_step = nullptr;
    const Callback* m_addWork = nullptr;
    std::wstring m_tempFolder;
    std::wstring m_stickPath;
    std::wstring m_ownedFolder;
};

} // namespace QorSoftware::AtelierI

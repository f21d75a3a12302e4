#pragma once
// One floppy image by paths inside it: a formatted new image or an existing one, host
// files copied in and out, folders made and removed, listings and free space. Names
// are checked and upper-cased into 8.3 names; paths use backslashes and start with one.
#include "StitchFormatsAtelierI/FAT12/HLFat12.h"

#include <cstdint>
#include <string>
#include <vector>

namespace QorSoftware::AtelierI {

struct tFILEENTRY {
    wchar_t base[9] = {};
    wchar_t extension[4] = {};
    std::uint8_t attributes = 0;
    std::uint32_t size = 0;
};

struct tERROR {
    std::uint32_t status = 0;
    std::uint32_t imageError = 0;
    std::uint32_t failedFunctions = 0;
};

class VFDImage {
public:
    enum Error : std::uint32_t {
        kNoSpace = 0x00000004,
        kHostFile = 0x00000008, // the host file could not be opened, read or written
        kNotFound = 0x00000010,
        kNotOpen = 0x00000020,
        kAlreadyOpen = 0x00000040,
        kMissingArgument = 0x00000080,
        kBadPath = 0x00000100,
        kBadCharacter = 0x00000200,
        kLayer = 0x80000000,
    };

    VFDImage() = default;
    ~VFDImage();
    VFDImage(const VFDImage&) = delete;
    VFDImage& operator=(const VFDImage&) = delete;

    bool OpenNewVFD(const std::wstring& hostPath);
    bool OpenVFD(const std::wstring& hostPath);
    bool CloseVFD();
    bool IsOpen() const { return m_open; }

    // With replace an existing file is only removed once the new one is complete.
    bool PutFile(const std::wstring& hostPath, const std::wstring& imagePath, bool replace);
    // The host file is written through a save transaction: on failure an old file there
    // stays as it was and no partial file is left.
    bool GetFile(const std::wstring& imagePath, const std::wstring& hostPath, bool flag = false);
    bool DelFile(const std::wstring& imagePath);
    bool MakeDir(const std::wstring& imagePath);
    bool DelDir(const std::wstring& imagePath);
    bool FindFirstDirEntry(const std::wstring& folder, tFILEENTRY& entry);
    bool FindNextDirEntry(tFILEENTRY& entry);
    // Free bytes; 0 with an error bit when the image is closed or cannot be read.
    std::uint32_t DrvSpace();
    std::uint32_t GetLastError(tERROR* details);

    bool SplitNameAndPath(const std::wstring& full, std::wstring& name, std::wstring& folder);
    bool SetCurrentDir(const std::wstring& folder);
    bool CheckName(std::wstring& name);

private:
    bool Fill(const tDIRENTRY& raw, tFILEENTRY& entry);
    bool Enter(const std::wstring& imagePath, std::string& name);
    // The checks every path operation makes, then the operation on the name.
    template <class Op>
    bool OnPath(const std::wstring& imagePath, Op op);
    bool WriteInto(std::FILE* host, const std::string& name, std::uint32_t size);

    HL_FAT12 m_fat;
    bool m_open = false;
    std::uint8_t m_buffer[512] = {};
    std::uint32_t m_error = 0;
};

class CVFDDir {
public:
    CVFDDir() = default;
    virtual ~CVFDDir() = default;
    bool Dir(const std::wstring& hostPath);
    bool DoSearch();
    bool DoSearchInternal(VFDImage& image, const std::wstring& folder);

    std::vector<std::wstring> m_list;
    std::wstring m_path;

private:
    int m_depth = 0;
    std::uint32_t m_folders = 0;
};

} // namespace QorSoftware::AtelierI

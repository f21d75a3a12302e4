#pragma once
// A 3.5-inch high-density floppy kept as a track image: every track as the drive sees
// it after decoding (gaps, sync runs, address marks, sector headers and CRCs in the
// IBM System 34 layout), read and written one 512-byte sector at a time.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace QorPlatform::Foundation {
class SaveFileCalls;
}

namespace QorSoftware::AtelierI {

namespace LLGeometry {
constexpr unsigned kTracks = 80;
constexpr unsigned kHeads = 2;
constexpr unsigned kSectorsPerTrack = 18;
constexpr unsigned kSectorSize = 512;
constexpr std::size_t kTrackBytes = 12494;
constexpr std::size_t kCylinderBytes = 24988;
constexpr std::size_t kImageBytes = 1999040;
constexpr std::size_t kIndexFieldBytes = 96;
constexpr std::size_t kSectorRecordBytes = 686;
constexpr std::size_t kFirstSectorOffset = 146;
// Offset of a sector's data inside its track record.
constexpr std::size_t SectorDataOffset(unsigned sector) { return 206 + kSectorRecordBytes * sector; }
} // namespace LLGeometry

// CRC-16/CCITT-FALSE, added one byte at a time.
class cLLCRC {
public:
    cLLCRC() = default;
    void cLLCRC_Init(std::uint16_t value) { m_value = value; }
    void cLLCRC_Add1(std::uint8_t byte);
    std::uint16_t cLLCRC_Get() const { return m_value; }

private:
    std::uint16_t m_value = 0;
};

// Index field: gap, sync, index mark.
class cLLIAF {
public:
    cLLIAF();
    const std::uint8_t* cLLIAF_Get(std::size_t& length) const;

private:
    std::uint8_t m_bytes[96];
};

// Address field: the 50-byte gap in front of the first sector, then sync, ID mark,
// C H R N, ID CRC and the 22-byte gap.
class cLLAF {
public:
    cLLAF();
    void cLLAF_Set(unsigned track, unsigned head, unsigned sector);
    const std::uint8_t* cLLAF_Get(std::size_t& length, bool notFirst) const;

private:
    std::uint8_t m_bytes[94];
};

// Data field: sync, data mark, 512 data bytes, data CRC, 112-byte gap.
class cLLDF {
public:
    cLLDF();
    void cLLDF_Set(const std::uint8_t* data);
    const std::uint8_t* cLLDF_Get(std::size_t& length) const;
    static constexpr std::size_t cLLDF_DataOffset = 16;

private:
    std::uint8_t m_bytes[642];
};

class cLL_Image {
public:
    enum FunctionId : std::uint32_t {
        kCreate = 0x01,
        kOpen = 0x02,
        kFormatTrack = 0x04,
        kFormatNewDisk = 0x08,
        kWriteSector = 0x10,
        kReadSector = 0x20,
        kClose = 0x40,
    };
    enum ErrorBit : std::uint32_t {
        kCannotOpen = 0x0001,
        kAlreadyOpen = 0x0004,
        kNotOpen = 0x0008,
        kCloseFailed = 0x0010,
        kWriteFailed = 0x0020,
        kReadFailed = 0x0040,
        kBadTrack = 0x0100,
        kBadHead = 0x0200,
        kBadSector = 0x0400,
        kFormatFailed = 0x10000,
    };

    cLL_Image() = default;
    ~cLL_Image();
    cLL_Image(const cLL_Image&) = delete;
    cLL_Image& operator=(const cLL_Image&) = delete;

    bool LL_ImageFileCreate(const std::wstring& path);
    bool LL_ImageFileOpen(const std::wstring& path);
    // Saves the image if it changed: a close that reports success means the image is on
    // the medium; a failed one leaves the file as it was before the image was opened.
    bool LL_ImageFileClose();
    bool LL_ImageFileFormatTrack(unsigned track, unsigned head);
    bool LL_ImageFileFormatNewDisk(const std::wstring& path);
    bool LL_WriteSector(unsigned track, unsigned head, unsigned sector, const std::uint8_t* data);
    bool LL_ReadSector(unsigned track, unsigned head, unsigned sector, std::uint8_t* buffer);

    std::uint32_t LL_GetErrorCode();
    std::uint32_t LL_GetFunctionID();
    void LL_AddErrorFlag(std::uint32_t bits);
    bool IsOpen() const { return m_open; }
    // The system calls of the saves on closing (tests inject failures); null for POSIX.
    void SetSaveCalls(QorPlatform::Foundation::SaveFileCalls* calls) { m_saveCalls = calls; }

private:
    bool OpenWithMode(const std::wstring& path, const wchar_t* mode, std::uint32_t id);
    bool CheckArguments(unsigned track, unsigned head, unsigned sector, bool checkSector);
    bool WriteBytes(std::size_t offset, const std::uint8_t* bytes, std::size_t length);

    // The image is edited in memory and put in place of the file, whole, through the
    // save transaction when it is closed: a failed save leaves the old image as it was.
    std::vector<std::uint8_t> m_bytes;
    std::wstring m_path;
    bool m_dirty = false;
    QorPlatform::Foundation::SaveFileCalls* m_saveCalls = nullptr;
    bool m_open = false;
    std::uint32_t m_function = 0;
    std::uint32_t m_error = 0;
    std::uint32_t m_failedFunctions = 0;
};

// A plain diagnostics log: CR LF before every entry, texts cut at 64 characters.
class cHL_Log {
public:
    explicit cHL_Log(const char* path);
    ~cHL_Log();
    cHL_Log(const cHL_Log&) = delete;
    cHL_Log& operator=(const cHL_Log&) = delete;
    void cHL_AddEntry(const char* text);
    void cHL_AddEntry(std::uint32_t value);

private:
    std::FILE* m_file = nullptr;
};

} // namespace QorSoftware::AtelierI

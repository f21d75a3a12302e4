#pragma once
// The FAT12 file system of a 1.44 MB floppy inside a track image: format, directories,
// and files read and written one sector at a time. Nothing is cached: every step reads
// what it needs from the image and writes back what it changed. Names are narrow 8.3
// names the caller has already checked and upper-cased.
#include "StitchFormatsAtelierI/FAT12/LLImage.h"

#include <array>
#include <cstdint>
#include <string>

namespace QorSoftware::AtelierI {

namespace Fat12Layout {
constexpr std::uint32_t kSectors = 2880;
constexpr std::uint32_t kFirstFatSector = 1;
constexpr std::uint32_t kSecondFatSector = 10;
constexpr std::uint32_t kFatSectors = 9;
constexpr std::uint32_t kRootSector = 19;
constexpr std::uint32_t kLastRootSector = 32;
constexpr std::uint16_t kFirstCluster = 2;
constexpr std::uint16_t kLastCluster = 2848;
constexpr std::uint32_t kClusterCount = kLastCluster - kFirstCluster + 1;
} // namespace Fat12Layout

// One raw 32-byte directory entry.
struct tDIRENTRY {
    std::uint8_t bytes[32];
    const std::uint8_t* Name() const { return bytes; }
    std::uint8_t Attributes() const { return bytes[11]; }
    std::uint16_t FirstCluster() const { return static_cast<std::uint16_t>(bytes[26] | (bytes[27] << 8)); }
    std::uint32_t Size() const
    {
        return static_cast<std::uint32_t>(bytes[28]) | (static_cast<std::uint32_t>(bytes[29]) << 8) | (static_cast<std::uint32_t>(bytes[30]) << 16) |
               (static_cast<std::uint32_t>(bytes[31]) << 24);
    }
};

// The 512-byte boot sector every new image gets.
extern const std::array<std::uint8_t, 512> byBPB;

class HL_FAT12 {
public:
    enum Status : std::uint32_t {
        kImageOpen = 0x00000001,
        kFormatted = 0x00000002,
        kError = 0x80000000,
        kOpenFailed = 0x80010000,
        kFormatFailed = 0x80020000,
        kBadName = 0x81000000,
        kReadFailed = 0x80100000,
        kReadNoBuffer = 0x80100800,
        kReadWrongMode = 0x80104000,
        kWriteFailed = 0x80040000,
        kWriteNoBuffer = 0x80040800,
        kWriteWrongMode = 0x80044000,
        kNoClusterForSector = 0x800C0000,
        kDiskFull = 0x80080000,
        kFatReadFailed = 0x80800000,
        kFileExists = 0x80002000,
        kDirectoryExists = 0x80001000,
        kNoSuchFile = 0x00200000,
        kNoSuchDirectory = 0x80200000,
        kDeleteFailed = 0x80000200,
        kDirectoryNotEmpty = 0x80000300,
    };

    HL_FAT12() = default;

    std::uint32_t OpenDisk(const std::wstring& path);
    std::uint32_t FormatNewDisk(const std::wstring& path);
    std::uint32_t FormatDisk();
    bool AddFormatData();
    std::uint32_t CloseDisk();
    void GetAndResetStatus(std::uint32_t& status, std::uint32_t& imageError, std::uint32_t& failedFunctions);
    bool IsImageOpen() const { return m_image.IsOpen(); }

    // The lowest free cluster, or 0.
    std::uint16_t FindFreeFileCluster();
    // The next cluster of a chain, or 0 at its end or where the entry is not a cluster
    // of the data area.
    std::uint16_t FindNextFileCluster(std::uint16_t cluster);
    bool SetClusterEnt(std::uint16_t cluster, std::uint16_t value);
    bool DeleteClusterChain(std::uint16_t first);
    // Free bytes; 0 (with the status bit, and ok false) when the FAT cannot be read.
    std::uint32_t FreeSpace(bool* ok = nullptr);
    std::uint32_t FindNextDirCluster();

    static void Parse83Name(std::uint8_t out[11], const char* name);
    static void Parse83NameInv(char* out, const std::uint8_t in[11]);
    static bool DirEntryCmpName(const std::uint8_t* a, const std::uint8_t* b);
    static std::uint32_t CluToSect(std::uint16_t cluster);
    static unsigned Track(std::uint32_t lba) { return lba / 36; }
    static unsigned Head(std::uint32_t lba) { return (lba / 18) % 2; }
    static unsigned RelSector(std::uint32_t lba) { return lba % 18; }

    bool OpenDirectory(const char* name);
    bool OpenFileRead(const char* name, std::uint32_t& size);
    bool OpenFileWrite(const char* name, std::uint32_t size);
    bool WriteFileSector(const std::uint8_t* data);
    bool ReadFileSector(std::uint8_t* buffer);
    void CloseFile();
    bool MakeDirectory(const char* name);
    bool DeleteFile(const char* name);
    bool DeleteDirectory(const char* name);
    // Gives a file of the current directory a new name; fails when the new name is taken.
    bool RenameFile(const char* from, const char* to);
    bool CurrentDirEmpty();
    bool FindFirstDirEntry(tDIRENTRY& entry);
    bool FindNextDirEntry(tDIRENTRY& entry);

    // The first cluster of the current directory (0 for the root).
    std::uint16_t CurrentDirCluster() const { return m_dir.firstCluster; }

    bool ReadLBA(std::uint32_t lba, std::uint8_t* buffer);
    bool WriteLBA(std::uint32_t lba, const std::uint8_t* buffer);

private:
    struct DirState {
        bool open = false;
        std::string name;
        std::uint16_t firstCluster = 0;
        std::uint32_t firstSector = 0;
        std::uint16_t cluster = 0;
        std::uint32_t sector = 0;
        std::uint32_t count = 0;
        bool IsRoot() const { return firstCluster == 0; }
    };
    enum class Walk { Found, NotFound, ReadError };
    struct Hit {
        std::uint32_t lba = 0;
        int index = 0;
        std::uint8_t sector[512];
    };

    void Raise(std::uint32_t bits) { m_status |= bits; }
    void Rewind(DirState& dir) const;
    bool StepSector(DirState& dir);
    template <class Pred>
    Walk FindEntry(DirState& dir, Pred pred, Hit& hit);
    bool NeedDirectoryNoFile(const char* name, bool needName);
    bool ReadFat(std::uint32_t first, std::uint8_t* fat);
    bool WriteFat(std::uint32_t first, const std::uint8_t* fat);
    static std::uint16_t GetEntry(const std::uint8_t* fat, std::uint16_t cluster);
    static void SetEntry(std::uint8_t* fat, std::uint16_t cluster, std::uint16_t value);
    bool SetClusterEnts(std::uint16_t c1, std::uint16_t v1, std::uint16_t c2, std::uint16_t v2);
    bool FindFreeEntry(DirState& walk, Hit& hit, bool& rootFull);
    void EnterDirectory(const std::uint8_t name[11], std::uint16_t cluster);
    bool RemoveEntry(Hit& hit);
    bool ReadyForSector(const void* buffer, int mode, std::uint32_t noBuffer, std::uint32_t notOpen, std::uint32_t wrongMode);

    cLL_Image m_image;
    std::uint32_t m_status = 0;

    struct FileState {
        std::string name;
        std::uint32_t firstSector = 0;
        std::uint16_t cluster = 0;
        std::uint32_t sector = 0;
        std::uint32_t done = 0;
        std::uint32_t total = 0;
        std::uint32_t size = 0;
        int mode = 0;
    } m_file;

    DirState m_dir;
    DirState m_list;
    bool m_listing = false;
    std::uint8_t m_listBuffer[512] = {};
    int m_listIndex = 0;
};

} // namespace QorSoftware::AtelierI

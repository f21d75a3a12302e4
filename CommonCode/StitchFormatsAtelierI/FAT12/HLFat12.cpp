#include "StitchFormatsAtelierI/FAT12/HLFat12.h"

#include <cstring>

namespace QorSoftware::AtelierI {

using namespace Fat12Layout;

namespace {

std::array<std::uint8_t, 512> MakeBootSector()
{
    std::array<std::uint8_t, 512> b{};
    const std::uint8_t head[62] = {
        0xEB, 0x3E, 0x90, ')', 'h', 'z', '1', 'r', 'I', 'H', 'C', // jump, OEM name
        0x00, 0x02, 0x01, 0x01, 0x00, 0x02, 0xE0, 0x00,           // 512 bytes, 1 per cluster, 1 reserved, 2 FATs, 224 root entries
        0x40, 0x0B, 0xF0, 0x09, 0x00, 0x12, 0x00, 0x02, 0x00,     // 2880 sectors, media 0xF0, 9 per FAT, 18 per track, 2 heads
        0, 0, 0, 0, 0, 0, 0, 0,                                   // hidden and large total sectors
        0x00, 0x00, 0x29, 0x59, 0x3D, 0xFD, 0x0F,                 // drive, reserved, signature, serial number
        '7', '3', '0', '6', '2', '1', '8', '-', '0', '4', ' ',    // volume label
        'F', 'A', 'T', '1', '2', ' ', ' ', ' '};                  // file system type
    std::memcpy(b.data(), head, sizeof head);
    b[62] = 0x00;
    b[63] = 0x90;
    const std::uint8_t loader[54] = {0xFA, 0xB8, 0x30, 0x00, 0x8E, 0xD0, 0xBC, 0xFC, 0x00, 0xFB, 0x0E, 0x1F, 0xBB, 0x07,
                                     0x00, 0xBE, 0x76, 0x7C, 0x90, 0x8A, 0x04, 0x46, 0x3C, 0x00, 0x74, 0x08, 0xB4, 0x0E,
                                     0x56, 0xCD, 0x10, 0x5E, 0xEB, 0xF1, 0xB4, 0x01, 0xCD, 0x16, 0x74, 0x06, 0xB4, 0x00,
                                     0xCD, 0x16, 0xEB, 0xF4, 0xB4, 0x00, 0xCD, 0x16, 0x33, 0xD2, 0xCD, 0x19};
    std::memcpy(b.data() + 64, loader, sizeof loader);
    const char message[] = "\r\nThis disk can't boot: it was\r\nformatted without the /S (system) option.\r\n\r\n"
                           "To make it bootable, use the DOS utility SYS x:\r\n\r\nChange disks & press a key.\r\n\n";
    static_assert(sizeof message - 1 == 158);
    std::memcpy(b.data() + 118, message, 158);
    b[510] = 0x55;
    b[511] = 0xAA;
    return b;
}

bool IsDotEntry(const std::uint8_t* name)
{
    if (name[0] != '.')
        return false;
    std::size_t i = 1;
    if (name[1] == '.')
        i = 2;
    for (; i < 11; ++i)
        if (name[i] != ' ')
            return false;
    return true;
}

bool IsUsed(const std::uint8_t* entry)
{
    return entry[0] != 0x00 && entry[0] != 0xE5;
}

bool NameFits(const char* name)
{
    return name != nullptr && std::strlen(name) <= 13;
}

void PutLe16(std::uint8_t* at, std::uint16_t v)
{
    at[0] = static_cast<std::uint8_t>(v);
    at[1] = static_cast<std::uint8_t>(v >> 8);
}

void PutLe32(std::uint8_t* at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

bool IsDataCluster(std::uint32_t c)
{
    return c >= kFirstCluster && c <= kLastCluster;
}

// No directory or chain of a 2880-sector disk can take more steps than this; a longer
// walk is a cycle in a damaged FAT.
constexpr std::uint32_t kMaxWalk = kSectors;

} // namespace

const std::array<std::uint8_t, 512> byBPB = MakeBootSector();
constexpr std::size_t kBootVolumeLabel = 43;

std::uint32_t HL_FAT12::CluToSect(std::uint16_t cluster)
{
    return IsDataCluster(cluster) ? cluster + 31u : 0u;
}

bool HL_FAT12::ReadLBA(std::uint32_t lba, std::uint8_t* buffer)
{
    if (lba >= kSectors)
        return false;
    return m_image.LL_ReadSector(Track(lba), Head(lba), RelSector(lba), buffer);
}

bool HL_FAT12::WriteLBA(std::uint32_t lba, const std::uint8_t* buffer)
{
    if (lba >= kSectors)
        return false;
    return m_image.LL_WriteSector(Track(lba), Head(lba), RelSector(lba), buffer);
}

std::uint32_t HL_FAT12::OpenDisk(const std::wstring& path)
{
    if (m_image.LL_ImageFileOpen(path))
        m_status |= kImageOpen;
    else
        Raise(kOpenFailed);
    return m_status;
}

bool HL_FAT12::AddFormatData()
{
    if (!WriteLBA(0, byBPB.data()))
        return false;
    std::uint8_t fat[512] = {0xF0, 0xFF, 0xFF};
    const bool first = WriteLBA(kFirstFatSector, fat);
    const bool second = WriteLBA(kSecondFatSector, fat);
    // The root holds the volume label the boot sector names, as FAT checkers expect; the
    // listings skip it.
    std::uint8_t root[512] = {};
    std::memcpy(root, byBPB.data() + kBootVolumeLabel, 11);
    root[11] = 0x08;
    const bool label = WriteLBA(kRootSector, root);
    return first && second && label;
}

std::uint32_t HL_FAT12::FormatNewDisk(const std::wstring& path)
{
    if (m_status & kError)
        return m_status;
    if (m_image.LL_ImageFileFormatNewDisk(path) && m_image.LL_ImageFileOpen(path) && AddFormatData())
        m_status |= kFormatted | kImageOpen;
    else
        Raise(kFormatFailed);
    if (m_image.IsOpen())
        m_status |= kImageOpen;
    return m_status;
}

std::uint32_t HL_FAT12::FormatDisk()
{
    if (!m_image.IsOpen() || (m_status & kError)) {
        Raise(kFormatFailed);
        return m_status;
    }
    for (unsigned head = 0; head < LLGeometry::kHeads; ++head)
        for (unsigned track = 0; track < LLGeometry::kTracks; ++track)
            if (!m_image.LL_ImageFileFormatTrack(track, head)) {
                Raise(kFormatFailed);
                return m_status;
            }
    if (AddFormatData())
        m_status |= kFormatted;
    else
        Raise(kFormatFailed);
    return m_status;
}

std::uint32_t HL_FAT12::CloseDisk()
{
    if (m_image.LL_ImageFileClose())
        m_status &= ~kImageOpen;
    else if (!m_image.IsOpen())
        m_status &= ~kImageOpen;
    m_dir = DirState();
    m_list = DirState();
    m_listing = false;
    m_file = FileState();
    return m_status;
}

void HL_FAT12::GetAndResetStatus(std::uint32_t& status, std::uint32_t& imageError, std::uint32_t& failedFunctions)
{
    status = m_status;
    imageError = m_image.LL_GetErrorCode();
    failedFunctions = m_image.LL_GetFunctionID();
    // The open bit describes the image, not a past event: it stays while the image is open.
    m_status = m_image.IsOpen() ? std::uint32_t{kImageOpen} : 0u;
}

bool HL_FAT12::ReadFat(std::uint32_t first, std::uint8_t* fat)
{
    for (std::uint32_t i = 0; i < kFatSectors; ++i)
        if (!ReadLBA(first + i, fat + 512 * i))
            return false;
    return true;
}

bool HL_FAT12::WriteFat(std::uint32_t first, const std::uint8_t* fat)
{
    for (std::uint32_t i = 0; i < kFatSectors; ++i)
        if (!WriteLBA(first + i, fat + 512 * i))
            return false;
    return true;
}

std::uint16_t HL_FAT12::GetEntry(const std::uint8_t* fat, std::uint16_t cluster)
{
    const std::size_t at = cluster + cluster / 2u;
    const std::uint16_t word = static_cast<std::uint16_t>(fat[at] | (fat[at + 1] << 8));
    return (cluster & 1) ? static_cast<std::uint16_t>(word >> 4) : static_cast<std::uint16_t>(word & 0x0FFF);
}

void HL_FAT12::SetEntry(std::uint8_t* fat, std::uint16_t cluster, std::uint16_t value)
{
    const std::size_t at = cluster + cluster / 2u;
    std::uint16_t word = static_cast<std::uint16_t>(fat[at] | (fat[at + 1] << 8));
    if (cluster & 1)
        word = static_cast<std::uint16_t>((word & 0x000F) | ((value & 0x0FFF) << 4));
    else
        word = static_cast<std::uint16_t>((word & 0xF000) | (value & 0x0FFF));
    fat[at] = static_cast<std::uint8_t>(word);
    fat[at + 1] = static_cast<std::uint8_t>(word >> 8);
}

std::uint16_t HL_FAT12::FindFreeFileCluster()
{
    std::uint8_t fat[kFatSectors * 512];
    if (!ReadFat(kFirstFatSector, fat)) {
        Raise(kFatReadFailed);
        return 0;
    }
    for (std::uint16_t c = kFirstCluster; c <= kLastCluster; ++c)
        if (GetEntry(fat, c) == 0)
            return c;
    return 0;
}

std::uint16_t HL_FAT12::FindNextFileCluster(std::uint16_t cluster)
{
    if (!IsDataCluster(cluster))
        return 0;
    std::uint8_t fat[kFatSectors * 512];
    if (!ReadFat(kFirstFatSector, fat)) {
        Raise(kFatReadFailed);
        return 0;
    }
    const std::uint16_t next = GetEntry(fat, cluster);
    return IsDataCluster(next) ? next : 0;
}

bool HL_FAT12::SetClusterEnts(std::uint16_t c1, std::uint16_t v1, std::uint16_t c2, std::uint16_t v2)
{
    std::uint8_t fat[kFatSectors * 512];
    for (const std::uint32_t first : {kFirstFatSector, kSecondFatSector}) {
        if (!ReadFat(first, fat)) {
            Raise(kReadFailed);
            return false;
        }
        if (IsDataCluster(c1))
            SetEntry(fat, c1, v1);
        if (IsDataCluster(c2))
            SetEntry(fat, c2, v2);
        if (!WriteFat(first, fat)) {
            Raise(kWriteFailed);
            return false;
        }
    }
    return true;
}

bool HL_FAT12::SetClusterEnt(std::uint16_t cluster, std::uint16_t value)
{
    if (!IsDataCluster(cluster))
        return false;
    return SetClusterEnts(cluster, value, 0, 0);
}

bool HL_FAT12::DeleteClusterChain(std::uint16_t first)
{
    if (first == 0)
        return true;
    std::uint8_t fat[kFatSectors * 512];
    for (const std::uint32_t start : {kFirstFatSector, kSecondFatSector}) {
        if (!ReadFat(start, fat)) {
            Raise(kReadFailed);
            return false;
        }
        std::uint16_t c = first;
        for (std::uint32_t steps = 0; IsDataCluster(c) && steps < kClusterCount; ++steps) {
            const std::uint16_t next = GetEntry(fat, c);
            SetEntry(fat, c, 0);
            c = next;
        }
        if (!WriteFat(start, fat)) {
            Raise(kWriteFailed);
            return false;
        }
    }
    return true;
}

std::uint32_t HL_FAT12::FreeSpace(bool* ok)
{
    std::uint8_t fat[kFatSectors * 512];
    const bool read = ReadFat(kFirstFatSector, fat);
    if (ok != nullptr)
        *ok = read;
    if (!read) {
        Raise(kFatReadFailed);
        return 0;
    }
    std::uint32_t free = 0;
    for (std::uint16_t c = kFirstCluster; c <= kLastCluster; ++c)
        if (GetEntry(fat, c) == 0)
            ++free;
    return free * 512;
}

void HL_FAT12::Rewind(DirState& dir) const
{
    dir.cluster = dir.firstCluster;
    dir.sector = dir.firstSector;
    dir.count = 0;
}

bool HL_FAT12::StepSector(DirState& dir)
{
    if (dir.count + 1 >= kMaxWalk)
        return false;
    if (dir.IsRoot()) {
        if (dir.sector > kLastRootSector - 1)
            return false;
        ++dir.sector;
    } else {
        const std::uint16_t next = FindNextFileCluster(dir.cluster);
        if (next == 0)
            return false;
        dir.cluster = next;
        dir.sector = CluToSect(next);
    }
    ++dir.count;
    return true;
}

std::uint32_t HL_FAT12::FindNextDirCluster()
{
    if (!m_dir.open)
        return 0;
    return StepSector(m_dir) ? m_dir.sector : 0;
}

template <class Pred>
HL_FAT12::Walk HL_FAT12::FindEntry(DirState& dir, Pred pred, Hit& hit)
{
    Rewind(dir);
    do {
        if (!ReadLBA(dir.sector, hit.sector)) {
            Raise(kReadFailed);
            return Walk::ReadError;
        }
        for (int i = 0; i < 16; ++i)
            if (pred(hit.sector + 32 * i)) {
                hit.lba = dir.sector;
                hit.index = i;
                return Walk::Found;
            }
    } while (StepSector(dir));
    return Walk::NotFound;
}

void HL_FAT12::Parse83Name(std::uint8_t out[11], const char* name)
{
    std::memset(out, ' ', 11);
    if (name == nullptr)
        return;
    // The two dot entries are stored as they are written.
    if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) {
        std::memcpy(out, name, std::strlen(name));
        return;
    }
    const char* p = name;
    int n = 0;
    while (*p != 0 && *p != '.') {
        if (n < 8)
            out[n++] = static_cast<std::uint8_t>(*p);
        ++p;
    }
    // A base longer than eight characters is cut, but keeps its extension.
    if (*p != '.')
        return;
    ++p;
    for (int e = 0; e < 3 && *p != 0; ++e, ++p)
        out[8 + e] = static_cast<std::uint8_t>(*p);
}

void HL_FAT12::Parse83NameInv(char* out, const std::uint8_t in[11])
{
    int n = 0;
    for (int i = 0; i < 8 && in[i] != ' '; ++i)
        out[n++] = static_cast<char>(in[i]);
    if (in[8] != ' ' && in[8] != 0) {
        out[n++] = '.';
        for (int i = 8; i < 11 && in[i] != ' ' && in[i] != 0; ++i)
            out[n++] = static_cast<char>(in[i]);
    }
    out[n] = 0;
}

bool HL_FAT12::DirEntryCmpName(const std::uint8_t* a, const std::uint8_t* b)
{
    return a != nullptr && b != nullptr && std::memcmp(a, b, 11) == 0;
}

void HL_FAT12::EnterDirectory(const std::uint8_t name[11], std::uint16_t cluster)
{
    m_dir.open = true;
    // ".." of a first-level folder points at cluster 0: that is the root.
    if (!IsDataCluster(cluster)) {
        m_dir.name = "/";
        m_dir.firstCluster = 0;
        m_dir.firstSector = kRootSector;
    } else {
        m_dir.name.assign(reinterpret_cast<const char*>(name), 11);
        m_dir.firstCluster = cluster;
        m_dir.firstSector = CluToSect(cluster);
    }
    Rewind(m_dir);
}

bool HL_FAT12::OpenDirectory(const char* name)
{
    if (name == nullptr) {
        EnterDirectory(nullptr, 0);
        return true;
    }
    if (!NameFits(name)) {
        Raise(kBadName);
        return false;
    }
    if (!m_dir.open) {
        Raise(kOpenFailed);
        return false;
    }
    std::uint8_t wanted[11];
    Parse83Name(wanted, name);
    DirState walk = m_dir;
    Hit hit;
    const Walk result = FindEntry(walk, [&](const std::uint8_t* e) { return IsUsed(e) && (e[11] & 0x10) && DirEntryCmpName(e, wanted); }, hit);
    if (result != Walk::Found)
        return false;
    const auto* entry = reinterpret_cast<const tDIRENTRY*>(hit.sector + 32 * hit.index);
    if (entry->FirstCluster() != 0 && !IsDataCluster(entry->FirstCluster())) {
        Raise(kReadFailed);
        return false;
    }
    EnterDirectory(wanted, entry->FirstCluster());
    return true;
}

bool HL_FAT12::NeedDirectoryNoFile(const char* name, bool needName)
{
    if (!m_dir.open || !m_file.name.empty()) {
        Raise(kOpenFailed);
        return false;
    }
    if (needName && !NameFits(name)) {
        Raise(kBadName);
        return false;
    }
    return true;
}

bool HL_FAT12::OpenFileRead(const char* name, std::uint32_t& size)
{
    if (!NeedDirectoryNoFile(name, true))
        return false;
    std::uint8_t wanted[11];
    Parse83Name(wanted, name);
    DirState walk = m_dir;
    Hit hit;
    if (FindEntry(walk, [&](const std::uint8_t* e) { return IsUsed(e) && !(e[11] & 0x18) && DirEntryCmpName(e, wanted); }, hit) != Walk::Found)
        return false;
    const auto* entry = reinterpret_cast<const tDIRENTRY*>(hit.sector + 32 * hit.index);
    m_file = FileState();
    m_file.name.assign(name, std::min<std::size_t>(std::strlen(name), 10));
    m_file.cluster = entry->FirstCluster();
    m_file.firstSector = CluToSect(m_file.cluster);
    m_file.sector = m_file.firstSector;
    m_file.size = entry->Size();
    m_file.mode = 0;
    size = m_file.size;
    return true;
}

bool HL_FAT12::FindFreeEntry(DirState& walk, Hit& hit, bool& rootFull)
{
    rootFull = false;
    const Walk result = FindEntry(walk, [](const std::uint8_t* e) { return !IsUsed(e); }, hit);
    if (result == Walk::Found)
        return true;
    if (result == Walk::ReadError)
        return false;
    if (walk.IsRoot()) {
        rootFull = true;
        return false;
    }
    // A full folder grows by one zero-filled cluster linked behind its last one.
    const std::uint16_t added = FindFreeFileCluster();
    if (added == 0) {
        Raise(kDiskFull);
        return false;
    }
    if (!SetClusterEnts(walk.cluster, added, added, 0xFFF)) {
        Raise(kOpenFailed);
        return false;
    }
    std::memset(hit.sector, 0, sizeof hit.sector);
    if (!WriteLBA(CluToSect(added), hit.sector)) {
        Raise(kWriteFailed);
        return false;
    }
    hit.lba = CluToSect(added);
    hit.index = 0;
    return true;
}

bool HL_FAT12::OpenFileWrite(const char* name, std::uint32_t size)
{
    if (!NeedDirectoryNoFile(name, true))
        return false;
    std::uint8_t wanted[11];
    Parse83Name(wanted, name);
    DirState walk = m_dir;
    Hit hit;
    const Walk same = FindEntry(walk, [&](const std::uint8_t* e) { return IsUsed(e) && DirEntryCmpName(e, wanted); }, hit);
    if (same == Walk::Found)
        Raise(kFileExists);
    if (same != Walk::NotFound)
        return false;
    bool rootFull = false;
    walk = m_dir;
    if (!FindFreeEntry(walk, hit, rootFull)) {
        if (rootFull)
            Raise(kDiskFull);
        return false;
    }
    std::uint16_t first = 0;
    if (size > 0) {
        first = FindFreeFileCluster();
        if (first == 0) {
            Raise(kDiskFull);
            return false;
        }
        if (!SetClusterEnt(first, 0xFFF))
            return false;
    }
    std::uint8_t* entry = hit.sector + 32 * hit.index;
    std::memset(entry, 0, 32);
    std::memcpy(entry, wanted, 11);
    PutLe16(entry + 26, first);
    PutLe32(entry + 28, size);
    if (!WriteLBA(hit.lba, hit.sector)) {
        Raise(kWriteFailed);
        return false;
    }
    m_file = FileState();
    m_file.name.assign(name, std::min<std::size_t>(std::strlen(name), 10));
    if (m_file.name.empty())
        m_file.name = " ";
    m_file.cluster = first;
    m_file.firstSector = CluToSect(first);
    m_file.sector = m_file.firstSector;
    m_file.total = size / 512 + (size % 512 != 0 ? 1 : 0);
    m_file.size = size;
    m_file.mode = 1;
    return true;
}

bool HL_FAT12::ReadyForSector(const void* buffer, int mode, std::uint32_t noBuffer, std::uint32_t notOpen, std::uint32_t wrongMode)
{
    if (buffer == nullptr) {
        Raise(noBuffer);
        return false;
    }
    if (m_file.name.empty()) {
        Raise(notOpen);
        return false;
    }
    if (m_file.mode != mode) {
        Raise(wrongMode);
        return false;
    }
    // Sector 0: every sector of the file is done.
    return m_file.sector != 0;
}

bool HL_FAT12::WriteFileSector(const std::uint8_t* data)
{
    if (!ReadyForSector(data, 1, kWriteNoBuffer, kWriteFailed, kWriteWrongMode))
        return false;
    if (!WriteLBA(m_file.sector, data)) {
        Raise(kWriteFailed);
        return false;
    }
    ++m_file.done;
    if (m_file.done >= m_file.total) {
        m_file.sector = 0;
        return true;
    }
    const std::uint16_t next = FindFreeFileCluster();
    if (next == 0) {
        Raise(kNoClusterForSector);
        return false;
    }
    if (!SetClusterEnts(m_file.cluster, next, next, 0xFFF)) {
        Raise(kWriteFailed);
        return false;
    }
    m_file.cluster = next;
    m_file.sector = CluToSect(next);
    return true;
}

bool HL_FAT12::ReadFileSector(std::uint8_t* buffer)
{
    if (!ReadyForSector(buffer, 0, kReadNoBuffer, kReadFailed, kReadWrongMode))
        return false;
    if (!ReadLBA(m_file.sector, buffer)) {
        Raise(kReadFailed);
        return false;
    }
    ++m_file.done;
    // A chain longer than the data area is a cycle: the file ends there.
    const std::uint16_t next = m_file.done < kClusterCount ? FindNextFileCluster(m_file.cluster) : 0;
    m_file.cluster = next;
    m_file.sector = CluToSect(next);
    return true;
}

void HL_FAT12::CloseFile()
{
    m_file = FileState();
}

bool HL_FAT12::MakeDirectory(const char* name)
{
    if (!NeedDirectoryNoFile(name, true))
        return false;
    std::uint8_t wanted[11];
    Parse83Name(wanted, name);
    DirState walk = m_dir;
    Hit hit;
    const Walk same = FindEntry(walk, [&](const std::uint8_t* e) { return IsUsed(e) && DirEntryCmpName(e, wanted); }, hit);
    if (same == Walk::Found)
        Raise(kDirectoryExists);
    if (same != Walk::NotFound)
        return false;
    bool rootFull = false;
    walk = m_dir;
    if (!FindFreeEntry(walk, hit, rootFull))
        return false;
    const std::uint16_t cluster = FindFreeFileCluster();
    if (cluster == 0) {
        Raise(kDiskFull);
        return false;
    }
    if (!SetClusterEnt(cluster, 0xFFF))
        return false;
    std::uint8_t* entry = hit.sector + 32 * hit.index;
    std::memset(entry, 0, 32);
    std::memcpy(entry, wanted, 11);
    entry[11] = 0x10;
    PutLe16(entry + 26, cluster);
    if (!WriteLBA(hit.lba, hit.sector)) {
        Raise(kWriteFailed);
        return false;
    }
    std::uint8_t sector[512] = {};
    std::memset(sector, ' ', 11);
    sector[0] = '.';
    sector[11] = 0x10;
    PutLe16(sector + 26, cluster);
    std::memset(sector + 32, ' ', 11);
    sector[32] = '.';
    sector[33] = '.';
    sector[32 + 11] = 0x10;
    PutLe16(sector + 32 + 26, m_dir.firstCluster);
    if (!WriteLBA(CluToSect(cluster), sector)) {
        Raise(kWriteFailed);
        return false;
    }
    return true;
}

bool HL_FAT12::RemoveEntry(Hit& hit)
{
    // The entry is marked deleted before its chain is freed.
    std::uint8_t* entry = hit.sector + 32 * hit.index;
    const std::uint16_t first = reinterpret_cast<const tDIRENTRY*>(entry)->FirstCluster();
    entry[0] = 0xE5;
    if (!WriteLBA(hit.lba, hit.sector) || !DeleteClusterChain(first)) {
        Raise(kDeleteFailed);
        return false;
    }
    return true;
}

bool HL_FAT12::DeleteFile(const char* name)
{
    if (!NeedDirectoryNoFile(name, true))
        return false;
    std::uint8_t wanted[11];
    Parse83Name(wanted, name);
    DirState walk = m_dir;
    Hit hit;
    const Walk result = FindEntry(walk, [&](const std::uint8_t* e) { return IsUsed(e) && !(e[11] & 0x18) && DirEntryCmpName(e, wanted); }, hit);
    if (result == Walk::ReadError)
        return false;
    if (result == Walk::NotFound) {
        Raise(kNoSuchFile);
        return true;
    }
    return RemoveEntry(hit);
}

bool HL_FAT12::RenameFile(const char* from, const char* to)
{
    if (!NeedDirectoryNoFile(from, true) || !NeedDirectoryNoFile(to, true))
        return false;
    std::uint8_t oldName[11], newName[11];
    Parse83Name(oldName, from);
    Parse83Name(newName, to);
    DirState walk = m_dir;
    Hit hit;
    const Walk taken = FindEntry(walk, [&](const std::uint8_t* e) { return IsUsed(e) && DirEntryCmpName(e, newName); }, hit);
    if (taken == Walk::Found)
        Raise(kFileExists);
    if (taken != Walk::NotFound)
        return false;
    walk = m_dir;
    if (FindEntry(walk, [&](const std::uint8_t* e) { return IsUsed(e) && !(e[11] & 0x18) && DirEntryCmpName(e, oldName); }, hit) != Walk::Found)
        return false;
    std::memcpy(hit.sector + 32 * hit.index, newName, 11);
    if (!WriteLBA(hit.lba, hit.sector)) {
        Raise(kWriteFailed);
        return false;
    }
    return true;
}

bool HL_FAT12::CurrentDirEmpty()
{
    DirState walk = m_dir;
    Hit hit;
    const Walk result = FindEntry(walk, [](const std::uint8_t* e) { return IsUsed(e) && !(e[11] & 0x08) && !IsDotEntry(e); }, hit);
    if (result == Walk::Found)
        Raise(kFileExists);
    return result == Walk::NotFound;
}

bool HL_FAT12::DeleteDirectory(const char* name)
{
    if (!m_dir.open) {
        Raise(kError);
        return false;
    }
    if (!NameFits(name)) {
        Raise(kBadName);
        return false;
    }
    std::uint8_t wanted[11];
    Parse83Name(wanted, name);
    DirState walk = m_dir;
    Hit hit;
    const Walk result = FindEntry(walk, [&](const std::uint8_t* e) { return IsUsed(e) && (e[11] & 0x10) && !IsDotEntry(e) && DirEntryCmpName(e, wanted); }, hit);
    if (result != Walk::Found) {
        if (result == Walk::NotFound)
            Raise(kNoSuchDirectory);
        return false;
    }
    const DirState saved = m_dir;
    const bool entered = OpenDirectory(name);
    const bool empty = entered && CurrentDirEmpty();
    m_dir = saved;
    if (!entered) {
        Raise(kDeleteFailed);
        return false;
    }
    if (!empty) {
        Raise(kDirectoryNotEmpty);
        return false;
    }
    return RemoveEntry(hit);
}

bool HL_FAT12::FindFirstDirEntry(tDIRENTRY& entry)
{
    if (!m_dir.open) {
        Raise(kOpenFailed);
        return false;
    }
    m_list = m_dir;
    Rewind(m_list);
    m_listing = false;
    if (!ReadLBA(m_list.sector, m_listBuffer)) {
        Raise(kReadFailed);
        return false;
    }
    m_listing = true;
    m_listIndex = -1;
    return FindNextDirEntry(entry);
}

bool HL_FAT12::FindNextDirEntry(tDIRENTRY& entry)
{
    if (!m_listing) {
        Raise(kOpenFailed);
        return false;
    }
    for (;;) {
        ++m_listIndex;
        if (m_listIndex > 15) {
            if (!StepSector(m_list)) {
                std::memset(entry.bytes, 0, sizeof entry.bytes);
                std::memset(entry.bytes, ' ', 11);
                m_listIndex = 15;
                return true;
            }
            if (!ReadLBA(m_list.sector, m_listBuffer)) {
                Raise(kReadFailed);
                m_listing = false;
                return false;
            }
            m_listIndex = 0;
        }
        const std::uint8_t* e = m_listBuffer + 32 * m_listIndex;
        if (IsUsed(e) && !(e[11] & 0x08)) {
            std::memcpy(entry.bytes, e, 32);
            return true;
        }
    }
}

} // namespace QorSoftware::AtelierI

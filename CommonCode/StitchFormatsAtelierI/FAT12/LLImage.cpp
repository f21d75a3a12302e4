/*
 * Keeps a whole floppy track image in a byte vector and edits it at computed offsets. Small
 * builders lay out the index, address and data fields with their marks, two of them with CRCs; the
 * image class joins these bytes into track or sector records and copies them into the vector.
 * Opening loads the file, or starts empty for a new one; writing sets a dirty flag, and closing
 * saves a dirty vector as one file. Track and sector calls need an open image. Failures gather in
 * two bit masks that stay until read.
 */
#include "StitchFormatsAtelierI/FAT12/LLImage.h"

#include "Fundamentals/FileSystem.h"
#include "Platform/Foundation/SaveTransaction.h"

#include <cstring>
#include <unistd.h>

namespace QorSoftware::AtelierI {

using namespace LLGeometry;

// Folds one byte in without a table or bit loop: the register's halves are swapped, then shifts
// and XORs apply the polynomial. From 0xFFFF, byte 0xA1 gives 0xFF5E after the first XOR and
// 0x443B at the end.
void cLLCRC::cLLCRC_Add1(std::uint8_t byte)
{
    std::uint16_t v = static_cast<std::uint16_t>((m_value >> 8) | (m_value << 8));
    v ^= byte;
    v ^= static_cast<std::uint16_t>((v & 0xFF) >> 4);
    v ^= static_cast<std::uint16_t>(v << 12);
    v ^= static_cast<std::uint16_t>((v & 0xFF) << 5);
    m_value = v;
}

namespace {
std::uint16_t Crc(const std::uint8_t* bytes, std::size_t length)
{
    cLLCRC crc;
    crc.cLLCRC_Init(0xFFFF);
    for (std::size_t i = 0; i < length; ++i)
        crc.cLLCRC_Add1(bytes[i]);
    return crc.cLLCRC_Get();
}
} // namespace

cLLIAF::cLLIAF()
{
    std::memset(m_bytes, 0x4E, 80);
    std::memset(m_bytes + 80, 0x00, 12);
    const std::uint8_t mark[4] = {0xC2, 0xC2, 0xC2, 0xFC};
    std::memcpy(m_bytes + 92, mark, 4);
}

const std::uint8_t* cLLIAF::cLLIAF_Get(std::size_t& length) const
{
    length = sizeof m_bytes;
    return m_bytes;
}

// Bytes 0-49 are the leading gap, 50-61 sync, 62-65 the mark, 66-69 the sector ID, 70-71 its CRC
// and 72-93 the trailing gap. Later calls of cLLAF_Set change just the ID and CRC.
cLLAF::cLLAF()
{
    std::memset(m_bytes, 0x4E, 50);
    std::memset(m_bytes + 50, 0x00, 12);
    const std::uint8_t mark[4] = {0xA1, 0xA1, 0xA1, 0xFE};
    std::memcpy(m_bytes + 62, mark, 4);
    std::memset(m_bytes + 66, 0, 6);
    std::memset(m_bytes + 72, 0x4E, 22);
    cLLAF_Set(0, 0, 0);
}

void cLLAF::cLLAF_Set(unsigned track, unsigned head, unsigned sector)
{
    m_bytes[66] = static_cast<std::uint8_t>(track);
    m_bytes[67] = static_cast<std::uint8_t>(head);
    m_bytes[68] = static_cast<std::uint8_t>(sector + 1);
    m_bytes[69] = 2;
    // Covers the 4 mark bytes and 4 ID bytes, so it must come after they are set; the high byte is
    // stored first.
    const std::uint16_t crc = Crc(m_bytes + 62, 8);
    m_bytes[70] = static_cast<std::uint8_t>(crc >> 8);
    m_bytes[71] = static_cast<std::uint8_t>(crc);
}

// Sectors after the first skip the 50-byte gap, since the gap ending the previous data field
// already separates them: 94 - 50 = 44 bytes. The pointer leads into this object, whose bytes
// change with the next cLLAF_Set.
const std::uint8_t* cLLAF::cLLAF_Get(std::size_t& length, bool notFirst) const
{
    length = notFirst ? 44 : 94;
    return notFirst ? m_bytes + 50 : m_bytes;
}

cLLDF::cLLDF()
{
    std::memset(m_bytes, 0x00, 12);
    const std::uint8_t mark[4] = {0xA1, 0xA1, 0xA1, 0xFB};
    std::memcpy(m_bytes + 12, mark, 4);
    std::memset(m_bytes + 530, 0x4E, 112);
    cLLDF_Set(nullptr);
}

void cLLDF::cLLDF_Set(const std::uint8_t* data)
{
    if (data != nullptr)
        std::memcpy(m_bytes + 16, data, kSectorSize);
    else
        std::memset(m_bytes + 16, 0, kSectorSize);
    const std::uint16_t crc = Crc(m_bytes + 12, 516);
    m_bytes[528] = static_cast<std::uint8_t>(crc >> 8);
    m_bytes[529] = static_cast<std::uint8_t>(crc);
}

const std::uint8_t* cLLDF::cLLDF_Get(std::size_t& length) const
{
    length = sizeof m_bytes;
    return m_bytes;
}

// Larger files are no image of ours; reading them would only fill memory.
constexpr std::size_t kMaxImageFileBytes = 16 * LLGeometry::kImageBytes;

// An image left open is closed (and saved) as the file used to be on destruction.
cLL_Image::~cLL_Image()
{
    if (m_open)
        LL_ImageFileClose();
}

// Also records m_function, so a method must set its function bit before the first check that can
// fail.
void cLL_Image::LL_AddErrorFlag(std::uint32_t bits)
{
    m_error |= bits;
    m_failedFunctions |= m_function;
}

std::uint32_t cLL_Image::LL_GetErrorCode()
{
    const std::uint32_t value = m_error;
    m_error = 0;
    return value;
}

std::uint32_t cLL_Image::LL_GetFunctionID()
{
    const std::uint32_t value = m_failedFunctions;
    m_failedFunctions = 0;
    return value;
}

// A mode starting with 'w' touches no file here: the image begins empty, and an unusable path
// shows up only on closing. Other modes load the file whole; a failed load leaves the image closed
// with an empty buffer.
bool cLL_Image::OpenWithMode(const std::wstring& path, const wchar_t* mode, std::uint32_t id)
{
    m_function = id;
    if (m_open) {
        LL_AddErrorFlag(kAlreadyOpen);
        return false;
    }
    m_bytes.clear();
    const bool create = mode[0] == L'w';
    if (!create) {
        // Opened for update as before, so a file that cannot be written is refused now,
        // then read whole; nothing is written to it until the image is saved.
        std::FILE* file = wfopen(path.c_str(), mode);
        if (file == nullptr) {
            LL_AddErrorFlag(kCannotOpen);
            return false;
        }
        bool ok = std::fseek(file, 0, SEEK_END) == 0;
        const long size = ok ? std::ftell(file) : -1;
        // The size is tested before the resize, so an oversized file costs no allocation. A file
        // shorter than a full image is accepted; sectors beyond its end fail when read.
        ok = ok && size >= 0 && static_cast<std::size_t>(size) <= kMaxImageFileBytes && std::fseek(file, 0, SEEK_SET) == 0;
        if (ok) {
            m_bytes.resize(static_cast<std::size_t>(size));
            ok = std::fread(m_bytes.data(), 1, m_bytes.size(), file) == m_bytes.size();
        }
        std::fclose(file);
        if (!ok) {
            m_bytes.clear();
            LL_AddErrorFlag(kCannotOpen);
            return false;
        }
    }
    m_path = path;
    m_dirty = create; // a created image is saved even when nothing is written to it
    m_open = true;
    return true;
}

bool cLL_Image::LL_ImageFileCreate(const std::wstring& path)
{
    return OpenWithMode(path, L"wb+", kCreate);
}

bool cLL_Image::LL_ImageFileOpen(const std::wstring& path)
{
    return OpenWithMode(path, L"rb+", kOpen);
}

bool cLL_Image::LL_ImageFileClose()
{
    m_function = kClose;
    if (!m_open) {
        LL_AddErrorFlag(kNotOpen);
        return false;
    }
    // Marked closed before the save, so a failed save also ends the session: the edits are dropped
    // and another close reports kNotOpen.
    m_open = false;
    bool ok = true;
    if (m_dirty) {
        QorPlatform::Foundation::SaveTransaction save(m_saveCalls);
        ok = save.Stage(WidePathToUtf8(m_path), std::span<const std::uint8_t>(m_bytes)) && save.Commit();
    }
    m_bytes.clear();
    m_bytes.shrink_to_fit();
    m_dirty = false;
    if (!ok) {
        LL_AddErrorFlag(kCloseFailed);
        return false;
    }
    return true;
}

// Runs every test instead of stopping at the first, so one call can report several bits, such as
// 0x0100 | 0x0400 for a bad track and sector.
bool cLL_Image::CheckArguments(unsigned track, unsigned head, unsigned sector, bool checkSector)
{
    bool ok = true;
    if (track >= kTracks) {
        LL_AddErrorFlag(kBadTrack);
        ok = false;
    }
    if (head >= kHeads) {
        LL_AddErrorFlag(kBadHead);
        ok = false;
    }
    if (checkSector && sector >= kSectorsPerTrack) {
        LL_AddErrorFlag(kBadSector);
        ok = false;
    }
    if (!m_open) {
        LL_AddErrorFlag(kNotOpen);
        ok = false;
    }
    return ok;
}

bool cLL_Image::WriteBytes(std::size_t offset, const std::uint8_t* bytes, std::size_t length)
{
    // Past the end the image grows with zeros, as a file written beyond its end does.
    if (m_bytes.size() < offset + length)
        m_bytes.resize(offset + length, 0);
    std::memcpy(m_bytes.data() + offset, bytes, length);
    m_dirty = true;
    return true;
}

bool cLL_Image::LL_ImageFileFormatTrack(unsigned track, unsigned head)
{
    // The bit is added, not assigned, so a failure here also reports the functions used since the
    // last open.
    m_function |= kFormatTrack;
    if (!CheckArguments(track, head, 0, false))
        return false;
    // One whole track record built in memory and written in one go.
    std::uint8_t record[kTrackBytes];
    std::size_t at = 0, length = 0;
    const cLLIAF index;
    const std::uint8_t* bytes = index.cLLIAF_Get(length);
    std::memcpy(record, bytes, length);
    at += length;
    cLLAF address;
    const cLLDF data;
    // The pieces must add up to the record size: 96 + (94 + 642) + 17 * (44 + 642) = 12494. The
    // data field stays as constructed, so formatting fills each sector with zeros.
    for (unsigned s = 0; s < kSectorsPerTrack; ++s) {
        address.cLLAF_Set(track, head, s);
        bytes = address.cLLAF_Get(length, s != 0);
        std::memcpy(record + at, bytes, length);
        at += length;
        bytes = data.cLLDF_Get(length);
        std::memcpy(record + at, bytes, length);
        at += length;
    }
    if (!WriteBytes(track * kCylinderBytes + head * kTrackBytes, record, sizeof record)) {
        LL_AddErrorFlag(kWriteFailed);
        return false;
    }
    return true;
}

bool cLL_Image::LL_ImageFileFormatNewDisk(const std::wstring& path)
{
    if (!OpenWithMode(path, L"wb+", kCreate))
        return false;
    for (unsigned head = 0; head < kHeads; ++head)
        for (unsigned track = 0; track < kTracks; ++track)
            if (!LL_ImageFileFormatTrack(track, head)) {
                m_function = kFormatNewDisk;
                LL_AddErrorFlag(kFormatFailed);
                return false;
            }
    return LL_ImageFileClose(); // the new image is in place only when saved
}

bool cLL_Image::LL_WriteSector(unsigned track, unsigned head, unsigned sector, const std::uint8_t* data)
{
    m_function |= kWriteSector;
    if (!CheckArguments(track, head, sector, true))
        return false;
    std::uint8_t record[94 + 642];
    cLLAF address;
    address.cLLAF_Set(track, head, sector);
    std::size_t addressLength = 0, dataLength = 0;
    const std::uint8_t* bytes = address.cLLAF_Get(addressLength, sector != 0);
    std::memcpy(record, bytes, addressLength);
    cLLDF field;
    field.cLLDF_Set(data);
    bytes = field.cLLDF_Get(dataLength);
    std::memcpy(record + addressLength, bytes, dataLength);
    // Sector 0 starts at its leading gap, right behind the index field; the others start at their
    // sync bytes. Track 2, head 1, sector 3 gives 49976 + 12494 + 146 + 2058 = 64674, and its data
    // follows 60 bytes later, where LL_ReadSector looks for it.
    const std::size_t start = track * kCylinderBytes + head * kTrackBytes + (sector == 0 ? kIndexFieldBytes : kFirstSectorOffset + kSectorRecordBytes * sector);
    if (!WriteBytes(start, record, addressLength + dataLength)) {
        LL_AddErrorFlag(kWriteFailed);
        return false;
    }
    return true;
}

// A null buffer makes this a check of the arguments and open state only. Otherwise the data is
// located by position alone, from SectorDataOffset.
bool cLL_Image::LL_ReadSector(unsigned track, unsigned head, unsigned sector, std::uint8_t* buffer)
{
    m_function |= kReadSector;
    if (!CheckArguments(track, head, sector, true))
        return false;
    const std::size_t start = track * kCylinderBytes + head * kTrackBytes + SectorDataOffset(sector);
    if (buffer == nullptr)
        return true;
    if (start + kSectorSize > m_bytes.size()) {
        LL_AddErrorFlag(kReadFailed);
        return false;
    }
    std::memcpy(buffer, m_bytes.data() + start, kSectorSize);
    return true;
}

// An existing file is emptied. With a null path or a failed open, m_file stays null and later
// entries are dropped silently.
cHL_Log::cHL_Log(const char* path)
{
    if (path != nullptr)
        m_file = std::fopen(path, "w+");
}

cHL_Log::~cHL_Log()
{
    if (m_file != nullptr)
        std::fclose(m_file);
}

void cHL_Log::cHL_AddEntry(const char* text)
{
    if (m_file == nullptr || text == nullptr)
        return;
    std::fprintf(m_file, "\r\n%.64s", text);
}

void cHL_Log::cHL_AddEntry(std::uint32_t value)
{
    if (m_file != nullptr)
        std::fprintf(m_file, "\r\n%08X", static_cast<unsigned>(value));
}

} // namespace QorSoftware::AtelierI

/*
 * Opens, edits and saves a font kept in a file or in memory: a header at position 0, glyph
 * records, and a letter map from code to record offset. Opening reads the header and then the map;
 * glyphs are read when asked for. Changes append records and alter the map and header in memory,
 * marked by m_dirty. WritePendingChanges then appends the map and rewrites the header to point at
 * it, so a record counts once both are written. Failed opens, closing and detaching go through
 * ResetToClosed, which leaves an empty closed database.
 */
#include "FontDataManager/FontDatabase.h"

#include "CanFileManager/ShapeList.h"
#include "FontDataManager/FontFileImpl.h"
#include "FontDataManager/FontStorageWrites.h"
#include "Fundamentals/BaseArchiver.h"
#include "Platform/Foundation/Log.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace QorSoftware {

namespace {

// Older header form: the magic, then this block.
constexpr std::size_t kOlderBlockSize = 416;
// Where the older block keeps the bytes 0x09 0x80 that mark it.
constexpr std::size_t kOlderMarkAt = 336;
// Read as a word, low byte first, the mark is 0x8009; FromOlderForm moves it into the version
// field.
constexpr uint8_t kOlderMark[2] = {0x09, 0x80};
// The bytes of a current header that follow the magic.
constexpr std::size_t kCurrentRest = FontHeader::kSize - kFontMagic.size();

void Put16(uint8_t* at, uint16_t v)
{
    at[0] = uint8_t(v);
    at[1] = uint8_t(v >> 8);
}
void Put32(uint8_t* at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        at[i] = uint8_t(v >> (8 * i));
}
// The reverse of Put16: bytes 34 12 (hex) give 0x1234.
uint16_t Get16(const uint8_t* at) { return uint16_t(at[0] | (at[1] << 8)); }
uint32_t Get32(const uint8_t* at) { return uint32_t(at[0]) | uint32_t(at[1]) << 8 | uint32_t(at[2]) << 16 | uint32_t(at[3]) << 24; }

// Byte offsets of the current header.
namespace At {
// The gaps are the field sizes: 28 - 16 = 12 bytes hold the 16-bit height guides, 300 - 44 = 256
// the name, and 376 - 304 = 72 the 32-bit picture offsets. ToBytes, FromBytes and FromOlderForm
// all depend on these numbers.
constexpr std::size_t version = 4, quadLists = 6, baselineOffset = 8, letterMode = 10, minLetterSize = 12,
                      maxLetterSize = 14, heightGuides = 16, widthGuides = 28, engineFlag = 40, reserved42 = 42,
                      fontName = 44, letterMapOffset = 300, oldBitmapOffsets = 304, bitmapBlockOffset = 376,
                      reserved = 380;
} // namespace At

// The version words every header this system writes holds; only a header with another
// word there can be of the older form.
bool IsCurrentVersionWord(uint16_t word) { return word == FontHeader::kVersion || word == FontHeader::kVersionConverted; }

// The bytes of `lists` shape lists from the stream's position, each a u32 count and that
// many object records of an 8-byte head (type, schema, body length) and a body, read in
// as few pieces as their heads allow. False when a count or a body does not fit the
// bytes left.
bool ReadListsBytes(IArchiverStream& stream, int lists, std::vector<uint8_t>& bytes)
{
    // Walks the records by their heads alone, keeping pos <= left so that left - pos cannot wrap.
    // The stream is left wherever the last piece ended, so a caller that reads on must set the
    // position again.
    constexpr uint64_t kCountSize = 4, kHeadSize = 8, kFirstPiece = 16384;
    const uint64_t start = stream.GetPos(), size = stream.GetSize();
    if (start > size)
        return false;
    const uint64_t left = size - start;
    bytes.clear();
    // Makes the first `need` bytes present; false past the end of the stream.
    auto have = [&](uint64_t need) {
        if (need > left)
            return false;
        if (need <= bytes.size())
            return true;
        // Grows to at least twice the present size, so many small records do not mean many small
        // reads. The first piece is 16384 bytes, or what is left if that is less.
        const uint64_t want = std::min(left, std::max(need, std::max<uint64_t>(kFirstPiece, 2 * bytes.size())));
        const std::size_t old = bytes.size();
        bytes.resize(std::size_t(want));
        return stream.Read(bytes.data() + old, bytes.size() - old) == bytes.size() - old;
    };
    uint64_t pos = 0;
    for (int l = 0; l < lists; ++l) {
        if (!have(pos + kCountSize))
            return false;
        const uint32_t count = Get32(&bytes[pos]);
        pos += kCountSize;
        // Each record needs at least its head, so a damaged count fails at once: with 100 bytes
        // left in all and pos 4, 96 / 8 allows 12 records and 13 is refused.
        if (count > (left - pos) / kHeadSize)
            return false;
        for (uint32_t i = 0; i < count; ++i) {
            if (!have(pos + kHeadSize))
                return false;
            // The length is the last 4 bytes of the 8-byte head.
            const uint32_t length = Get32(&bytes[pos + 4]);
            pos += kHeadSize;
            // The body is stepped over here and fetched by a later call of have.
            if (length > left - pos)
                return false;
            pos += length;
        }
    }
    // The last body may reach beyond what has been fetched so far.
    if (!have(pos))
        return false;
    // Pieces may run on into whatever follows the lists; that is cut off.
    bytes.resize(std::size_t(pos));
    return true;
}

} // namespace

// Writes field by field, so the stored form depends neither on the padding of the struct nor on
// the host's byte order.
std::array<uint8_t, FontHeader::kSize> FontHeader::ToBytes() const
{
    std::array<uint8_t, kSize> b{};
    std::memcpy(b.data(), magic.data(), magic.size());
    Put16(&b[At::version], version);
    Put16(&b[At::quadLists], quadLists);
    Put16(&b[At::baselineOffset], baselineOffset);
    Put16(&b[At::letterMode], letterMode);
    Put16(&b[At::minLetterSize], minLetterSize);
    Put16(&b[At::maxLetterSize], maxLetterSize);
    for (int i = 0; i < kGuideCount; ++i) {
        Put16(&b[At::heightGuides + 2 * i], heightGuides[i]);
        Put16(&b[At::widthGuides + 2 * i], widthGuides[i]);
    }
    Put16(&b[At::engineFlag], engineFlag);
    Put16(&b[At::reserved42], reserved42);
    std::memcpy(&b[At::fontName], fontName.data(), kNameSize);
    Put32(&b[At::letterMapOffset], letterMapOffset);
    for (int i = 0; i < kOldBitmapCount; ++i)
        Put32(&b[At::oldBitmapOffsets + 4 * i], oldBitmapOffsets[i]);
    Put32(&b[At::bitmapBlockOffset], bitmapBlockOffset);
    std::memcpy(&b[At::reserved], reserved.data(), reserved.size());
    return b;
}

// The caller must supply kSize readable bytes; neither the magic nor the version is checked here.
FontHeader FontHeader::FromBytes(const uint8_t* b)
{
    FontHeader h;
    std::memcpy(h.magic.data(), b, h.magic.size());
    h.version = Get16(&b[At::version]);
    h.quadLists = Get16(&b[At::quadLists]);
    h.baselineOffset = Get16(&b[At::baselineOffset]);
    h.letterMode = Get16(&b[At::letterMode]);
    h.minLetterSize = Get16(&b[At::minLetterSize]);
    h.maxLetterSize = Get16(&b[At::maxLetterSize]);
    for (int i = 0; i < kGuideCount; ++i) {
        h.heightGuides[i] = Get16(&b[At::heightGuides + 2 * i]);
        h.widthGuides[i] = Get16(&b[At::widthGuides + 2 * i]);
    }
    h.engineFlag = Get16(&b[At::engineFlag]);
    h.reserved42 = Get16(&b[At::reserved42]);
    std::memcpy(h.fontName.data(), &b[At::fontName], kNameSize);
    h.letterMapOffset = Get32(&b[At::letterMapOffset]);
    for (int i = 0; i < kOldBitmapCount; ++i)
        h.oldBitmapOffsets[i] = Get32(&b[At::oldBitmapOffsets + 4 * i]);
    h.bitmapBlockOffset = Get32(&b[At::bitmapBlockOffset]);
    std::memcpy(h.reserved.data(), &b[At::reserved], h.reserved.size());
    return h;
}

FontHeader FontHeader::FromOlderForm(const uint8_t* block)
{
    // (block offset, length, current offset); the rest of the block is dropped and the
    // current header keeps the fresh values elsewhere.
    struct Move {
        std::size_t from, length, to;
    };
    // The first move takes several fields at once: 34 bytes from offset 6 end at 40, covering
    // quadLists to widthGuides. That works because these fields have the same order and sizes in
    // both forms.
    static constexpr Move kMoves[] = {
        {0, 34, At::quadLists},   {62, 2, At::engineFlag},      {64, 2, At::reserved42},
        {72, 256, At::fontName},  {336, 2, At::version},        {340, 4, At::letterMapOffset},
        {344, 72, At::oldBitmapOffsets},
    };
    auto bytes = FontHeader{}.ToBytes();
    for (const Move& m : kMoves)
        std::memcpy(&bytes[m.to], block + m.from, m.length);
    return FromBytes(bytes.data());
}

// Stored as a count and then pairs of code and offset, 8 bytes each. Loading replaces the entries,
// and of equal codes the first pair stays, as emplace does not overwrite.
void LetterMapImpl::Serialize(CBaseArchiver& ar)
{
    constexpr uint64_t kPairSize = 8;
    if (ar.IsStoring()) {
        ar.Wui32(uint32_t(entries.size()));
        for (const auto& [code, offset] : entries) {
            ar.Wui32(code);
            ar.Wui32(offset);
        }
        return;
    }
    entries.clear();
    uint32_t count = 0;
    ar.Rui32(count, true);
    // Checked before the loop, so a damaged count is refused: with 80 bytes remaining, 10 pairs
    // pass and 11 throw.
    if (count > ar.BytesRemaining() / kPairSize)
        throw CFontDatabase::Exception{CFontDatabase::kUnreadableData};
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t code = 0, offset = 0;
        ar.Rui32(code, true);
        ar.Rui32(offset, true);
        entries.emplace(code, offset);
    }
}

// Starts with a file storage that has no path, so m_storage is not null before the first open.
CFontDatabase::CFontDatabase() : m_storage(std::make_unique<FontFileImpl_File>()) {}

// An exception must not leave a destructor, so a failed write ends in the log. Call
// CloseFontDatabase to learn the outcome.
CFontDatabase::~CFontDatabase()
{
    if (!m_open)
        return;
    try {
        CloseFontDatabase();
    } catch (...) {
        QorPlatform::Foundation::Log("Font database: the pending changes could not be written on closing.\n");
    }
}

// Drops pending changes without writing them; callers that want them kept write first.
void CFontDatabase::ResetToClosed()
{
    m_storage = std::make_unique<FontFileImpl_File>();
    header = FontHeader{};
    m_letterMap.entries.clear();
    m_open = false;
    m_dirty = false;
}

// Leaves the position just behind the header, so whoever appends next must seek to the end first.
void CFontDatabase::WriteHeader()
{
    const auto bytes = header.ToBytes();
    m_storage->SetPos(0);
    if (m_storage->Write(bytes.data(), bytes.size()) != bytes.size())
        throw Exception{kWriteFailure};
}

// Appends the letter map before the header is touched. Until WriteHeader runs, the header in the
// file still points at the former map, which has not been overwritten.
void CFontDatabase::WritePendingChanges()
{
    m_storage->SeekToEnd();
    const uint64_t at = m_storage->GetPos();
    // Offsets in the file are 32 bits wide, so nothing may begin beyond 4294967295.
    if (at > std::numeric_limits<uint32_t>::max())
        throw Exception{kWriteFailure};
    FontStorageWrites out(*m_storage);
    CBaseArchiver ar(&out, true);
    try {
        m_letterMap.Serialize(ar);
    } catch (...) {
        throw Exception{kWriteFailure};
    }
    // Asked separately, because a write that falls short need not come out of Serialize as an
    // exception.
    if (out.ShortWrite())
        throw Exception{kWriteFailure};
    header.letterMapOffset = uint32_t(at);
    WriteHeader();
    if (!m_storage->Flush())
        throw Exception{kWriteFailure};
    // Cleared last, so after a failure the changes still count as pending and can be written
    // again.
    m_dirty = false;
}

// On failure the object ends up closed, even if another font was open before; that font's pending
// changes are not written.
bool CFontDatabase::CreateFontDatabase(const std::wstring& path)
{
    auto storage = std::make_unique<FontFileImpl_File>(path, FontFileImpl_File::Create);
    if (!storage->isOpen()) {
        ResetToClosed();
        return false;
    }
    m_storage = std::move(storage);
    header = FontHeader{};
    m_letterMap.entries.clear();
    try {
        WriteHeader();
    } catch (const Exception&) {
        ResetToClosed();
        return false;
    }
    // Dirty from the start, so a new font gets its letter map on closing even if nothing is added.
    m_open = m_dirty = true;
    return true;
}

bool CFontDatabase::CreateFontDatabaseInMemory()
{
    m_storage = std::make_unique<FontFileImpl_Mem>();
    header = FontHeader{};
    m_letterMap.entries.clear();
    WriteHeader();
    m_open = m_dirty = true;
    return true;
}

// Recognises both header forms and leaves the position behind the one found. On false, header
// keeps its former value.
bool CFontDatabase::ReadFontHeader()
{
    if (!m_storage || !m_storage->isOpen())
        return false;
    try {
        m_storage->SetPos(0);
        // The sum comes to the magic plus the 416 bytes of the older block, so either form fits.
        std::array<uint8_t, FontHeader::kSize + (kOlderBlockSize - kCurrentRest)> bytes{};
        if (m_storage->Read(bytes.data(), kFontMagic.size()) != kFontMagic.size() ||
            !std::equal(kFontMagic.begin(), kFontMagic.end(), bytes.begin()))
            return false;
        uint8_t* block = bytes.data() + kFontMagic.size();
        const std::size_t got = m_storage->Read(block, kOlderBlockSize);
        // The mark alone is not enough: in a current header the same place, 4 + 336 = 340, lies
        // inside the older picture offsets, and one of them could hold these bytes. The word
        // behind the magic decides, being the version in a current header.
        const bool older = got > kOlderMarkAt + 1 && block[kOlderMarkAt] == kOlderMark[0] &&
                           block[kOlderMarkAt + 1] == kOlderMark[1] && !IsCurrentVersionWord(Get16(block));
        if (older) {
            // An older header cut short is refused; the current form may be shorter than this
            // block.
            if (got < kOlderBlockSize)
                return false;
            header = FontHeader::FromOlderForm(block);
            m_storage->SetPos(kFontMagic.size() + kOlderBlockSize);
            return true;
        }
        if (got < kCurrentRest)
            return false;
        header = FontHeader::FromBytes(bytes.data());
        m_storage->SetPos(FontHeader::kSize);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// Expects m_storage to be set. An offset of 0 means a font without letters, not an error. Both
// failures reset before throwing, so the caller is left with a closed database.
void CFontDatabase::ReadDatabase()
{
    m_letterMap.entries.clear();
    if (!ReadFontHeader()) {
        ResetToClosed();
        throw Exception{kNotAFontFile};
    }
    if (header.letterMapOffset != 0) {
        try {
            m_storage->SetPos(header.letterMapOffset);
            CBaseArchiver ar(m_storage.get(), false);
            m_letterMap.Serialize(ar);
        } catch (...) {
            ResetToClosed();
            throw Exception{kUnreadableData};
        }
    }
    m_open = true;
    m_dirty = false;
}

// Replaces the storage without writing pending changes, so close an open font first.
void CFontDatabase::OpenFile(const std::wstring& path, int openType)
{
    m_storage = std::make_unique<FontFileImpl_File>(path, openType);
    m_open = m_dirty = false;
    if (!m_storage->isOpen()) {
        ResetToClosed();
        throw Exception{kCannotOpen};
    }
    ReadDatabase();
}

void CFontDatabase::OpenFontDatabase(const std::wstring& path, bool readOnly)
{
    OpenFile(path, readOnly ? FontFileImpl_File::ReadOnly : FontFileImpl_File::ReadWrite);
}

void CFontDatabase::OpenFontDatabase_ReadOnly_Long(const std::wstring& path)
{
    OpenFile(path, FontFileImpl_File::ReadOnlyLongLived);
}

// The bytes are copied, so the caller may free them afterwards. Null gives an empty storage, which
// fails for want of the magic.
void CFontDatabase::OpenReadOnlyMemoryDatabase(const void* bytes, std::size_t length)
{
    const auto* b = static_cast<const uint8_t*>(bytes);
    m_storage = std::make_unique<FontFileImpl_Mem>(b != nullptr ? std::vector<uint8_t>(b, b + length)
                                                                : std::vector<uint8_t>{});
    m_open = m_dirty = false;
    ReadDatabase();
}

// True also when there was nothing to write. A failed write throws; false stands for a closed or
// read-only database.
bool CFontDatabase::FlushChanges()
{
    if (!m_open || !m_storage || !m_storage->isOpen())
        return false;
    if (!m_dirty)
        return true;
    if (m_storage->readOnly)
        return false; // the changes cannot reach the file
    WritePendingChanges();
    return true;
}

// False if nothing was open or if changes to a read-only font were dropped. When writing fails,
// the exception passes before the reset, so the font stays open and dirty and closing can be tried
// again.
bool CFontDatabase::CloseFontDatabase()
{
    if (!m_open)
        return false;
    bool written = true;
    if (m_dirty && m_storage && m_storage->isOpen()) {
        if (m_storage->readOnly)
            written = false;
        else
            WritePendingChanges();
    }
    ResetToClosed();
    return written;
}

// Hands the storage to the caller with pending changes written, and leaves this object closed.
// Changes to a read-only storage are dropped.
std::unique_ptr<CFontDatabase::FontFileImpl> CFontDatabase::Detach()
{
    if (!m_open)
        return nullptr;
    if (m_dirty && m_storage && m_storage->isOpen() && !m_storage->readOnly)
        WritePendingChanges();
    auto storage = std::move(m_storage);
    ResetToClosed();
    return storage;
}

// Checks that a record begins at the offset and leaves the storage right behind its check word,
// where LoadGlyph and ValidateGlyph go on reading.
void CFontDatabase::EnterRecord(uint32_t offset)
{
    uint32_t check = 0;
    try {
        m_storage->SetPos(offset);
        CBaseArchiver ar(m_storage.get(), false);
        ar.Rui32(check, true);
    } catch (...) {
        throw Exception{kUnreadableData};
    }
    if (check != uFileCheckWord)
        throw Exception{kUnreadableData};
}

// False means the letter is not in the map; a damaged record throws, with the lists used emptied.
bool CFontDatabase::LoadGlyph(CShapeListQuad& quad, uint32_t code)
{
    if (!m_open || !m_storage)
        return false;
    const auto it = m_letterMap.entries.find(code);
    if (it == m_letterMap.entries.end())
        return false;
    const int n = ListCount();
    std::array<ShapeListObjects::CShapeList, 4> scratch;
    std::array<ShapeListObjects::CShapeList*, 4> lists{};
    // The lists lie one after another without an index, so one the caller does not want is still
    // read, into scratch, to reach the next.
    for (int i = 0; i < n; ++i)
        lists[i] = quad.lists[i] ? quad.lists[i] : &scratch[i];
    EnterRecord(it->second);
    const uint64_t listsAt = m_storage->GetPos();
    auto readLists = [&](IArchiverStream& stream) {
        CBaseArchiver ar(&stream, false);
        for (int i = 0; i < n; ++i) {
            // Also wipes what a failed first attempt left behind before the second one reads.
            lists[i]->clear();
            lists[i]->SerializeReadV1(ar);
        }
    };
    // A file is read field by field through the C library, which is slow: the lists are
    // taken into memory in a few large reads first. Any failure there is left to the plain read
    // from the storage, which stays the reference.
    if (!m_storage->InPlaceBytes()) {
        try {
            std::vector<uint8_t> bytes;
            if (ReadListsBytes(*m_storage, n, bytes)) {
                Archivers::BufferStreamRO memory(bytes.data(), bytes.size());
                readLists(memory);
                return true;
            }
        } catch (...) {
        }
    }
    try {
        // The attempt above may have moved the position, so the read starts again from the first
        // list.
        m_storage->SetPos(listsAt);
        readLists(*m_storage);
    } catch (...) {
        for (int i = 0; i < n; ++i)
            lists[i]->clear();
        throw Exception{kUnreadableData};
    }
    return true;
}

// Appends a new record even for a code that exists; the former bytes stay unused until compaction.
// The map and header reach the storage later, through WritePendingChanges.
bool CFontDatabase::SaveGlyph(const CShapeListQuad& quad, uint32_t code)
{
    if (!m_open || !m_storage || !m_storage->isOpen() || m_storage->readOnly)
        return false;
    m_dirty = true;
    m_storage->SeekToEnd();
    const uint64_t at = m_storage->GetPos();
    if (at > std::numeric_limits<uint32_t>::max())
        throw Exception{kWriteFailure};
    const ShapeListObjects::CShapeList empty;
    FontStorageWrites out(*m_storage);
    CBaseArchiver ar(&out, true);
    try {
        ar.Wui32(uFileCheckWord);
        // A missing list is written as an empty one, since LoadGlyph expects ListCount() lists in
        // a record.
        for (int i = 0; i < ListCount(); ++i)
            (quad.lists[i] ? *quad.lists[i] : empty).SerializeWriteV1(ar, ShapeListObjects::SchemaWriteVersion::Current);
    } catch (...) {
        throw Exception{kWriteFailure};
    }
    if (out.ShortWrite())
        throw Exception{kWriteFailure};
    // Entered once the record is complete, so a failed save leaves the old glyph.
    m_letterMap.entries[code] = uint32_t(at);
    return true;
}

// True if every list can be read and holds at least minimumObjects. Damage in the lists gives
// false, but a wrong check word throws from EnterRecord.
bool CFontDatabase::ValidateGlyph(uint32_t code, uint32_t minimumObjects)
{
    if (!m_open || !m_storage)
        return false;
    const auto it = m_letterMap.entries.find(code);
    if (it == m_letterMap.entries.end())
        return false;
    EnterRecord(it->second);
    const int n = ListCount();
    CBaseArchiver ar(m_storage.get(), false);
    for (int i = 0; i < n; ++i) {
        ShapeListObjects::CShapeList scratch;
        try {
            // Earlier lists are read in full, so the next one is checked from its start.
            if (i + 1 < n)
                scratch.SerializeReadV1(ar);
            else
                scratch.SerializeReadV1(ar, minimumObjects);
        } catch (...) {
            return false;
        }
        if (scratch.size() < minimumObjects)
            return false;
    }
    return true;
}

bool CFontDatabase::IsLetterAvailable(uint32_t code) const { return m_letterMap.entries.count(code) != 0; }

// Removes the map entry and leaves the record's bytes where they are. A closed database has an
// empty map, so the result is false.
bool CFontDatabase::DeleteLetter(uint32_t code)
{
    if (m_storage && m_storage->readOnly)
        return false; // the change could never be written
    if (m_letterMap.entries.erase(code) == 0)
        return false;
    m_dirty = true;
    return true;
}

// Pass null to get the number, then a buffer of that many codes with the same includePrivate. Both
// ends of the private range belong to it.
uint32_t CFontDatabase::GetAvailableChars(bool includePrivate, uint32_t* codes) const
{
    uint32_t n = 0;
    for (const auto& entry : m_letterMap.entries) {
        const uint32_t code = entry.first;
        if (!includePrivate && code >= kFirstPrivateCode && code <= kLastPrivateCode)
            continue;
        if (codes)
            codes[n] = code;
        ++n;
    }
    return n;
}

namespace {
// -1 cannot be mistaken for a guide, as stored values run from 0 to 65535.
int GuideAt(const std::array<uint16_t, FontHeader::kGuideCount>& guides, int index)
{
    return index >= 0 && index < FontHeader::kGuideCount ? guides[index] : -1;
}
} // namespace

int CFontDatabase::GetHeightGuides(int index) const { return GuideAt(header.heightGuides, index); }
int CFontDatabase::GetWidthGuides(int index) const { return GuideAt(header.widthGuides, index); }

bool CFontDatabase::SetHeightGuides(int value, int index)
{
    if (index < 0 || index >= FontHeader::kGuideCount)
        return false;
    // Keeps the low 16 bits: -1 is stored as 65535 and 65536 as 0.
    header.heightGuides[index] = uint16_t(value);
    m_dirty = true;
    return true;
}

bool CFontDatabase::SetWidthGuides(int value, int index)
{
    if (index < 0 || index >= FontHeader::kGuideCount)
        return false;
    header.widthGuides[index] = uint16_t(value);
    m_dirty = true;
    return true;
}

// Copies at most kNameSize - 1 bytes and cuts longer names without notice; null gives an empty
// name.
void CFontDatabase::SetFontName(const char* name)
{
    constexpr std::size_t kCopied = FontHeader::kNameSize - 1;
    const std::size_t n = name ? strnlen(name, kCopied) : 0;
    std::memcpy(header.fontName.data(), name ? name : "", n);
    // Clears the tail of a longer former name. The last byte of the field is not written and keeps
    // its value.
    std::fill(header.fontName.begin() + n, header.fontName.begin() + kCopied, '\0');
    m_dirty = true;
}

} // namespace QorSoftware

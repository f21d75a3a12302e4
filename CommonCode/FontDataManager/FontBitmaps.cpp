/*
 * Stores, finds and converts the ready-made pictures of a font's glyphs. ReadBitmaps turns the
 * block at header.bitmapBlockOffset into a set; WriteBitmaps appends a set as a new block and
 * moves that offset to it, so adding one picture rewrites them all. Fonts without a block may hold
 * one older picture per code, reached through header.oldBitmapOffsets, which
 * TryConvertOldTypeBitmaps moves into a block. The readers share the position of the storage and
 * set it themselves before they begin.
 */
#include "FontDataManager/FontBitmaps.h"

#include "Fundamentals/BaseArchiver.h"

#include <algorithm>
#include <limits>

namespace QorSoftware {

namespace {

// Inclusive: the last code that has a slot in header.oldBitmapOffsets.
constexpr uint32_t kLastOldBitmapCode = FontHeader::kFirstOldBitmapCode + FontHeader::kOldBitmapCount - 1;

// Low byte first whatever the host's byte order: 0x01020304 goes out as 04 03 02 01.
void Put32(std::vector<uint8_t>& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(uint8_t(v >> (8 * i)));
}
void Put16(std::vector<uint8_t>& out, uint16_t v)
{
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}

// Reads the check word at the position (Exception 2 when it is not there).
void ReadCheckWord(CBaseArchiver& ar)
{
    uint32_t check = 0;
    try {
        ar.Rui32(check, true);
    } catch (const Archivers::ReadRanOutOfBytes&) {
        throw CFontDatabase::Exception{CFontDatabase::kUnreadableData};
    }
    if (check != uFileCheckWord)
        throw CFontDatabase::Exception{CFontDatabase::kUnreadableData};
}

// Packs stored bytes into words with the first byte lowest: hex 10 20 30 FF becomes 0xFF302010.
// BytesOfWords is the reverse, and the two must change together.
std::vector<uint32_t> WordsOf(const std::vector<uint8_t>& bytes)
{
    std::vector<uint32_t> words(bytes.size() / kBytesPerPixel);
    for (std::size_t i = 0; i < words.size(); ++i) {
        const uint8_t* p = &bytes[i * kBytesPerPixel];
        words[i] = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
    }
    return words;
}

// With a count of 0 words is not touched, so StoreBitmap may pass null for an empty picture.
std::vector<uint8_t> BytesOfWords(const uint32_t* words, std::size_t count)
{
    std::vector<uint8_t> bytes;
    bytes.reserve(count * kBytesPerPixel);
    for (std::size_t i = 0; i < count; ++i)
        for (int b = 0; b < 4; ++b)
            bytes.push_back(uint8_t(words[i] >> (8 * b)));
    return bytes;
}

} // namespace

// Walks the directory and fetches the pixels of wanted entries as it goes. Without a block it
// returns before pictures is cleared, so the caller's set keeps what it held.
bool ReadBitmaps(CFontDatabase& database, FdbBmpSet& pictures, const std::vector<uint32_t>& codes)
{
    CFontDatabase::FontFileImpl* storage = database.GetStorage();
    if (database.header.bitmapBlockOffset == 0 || !storage)
        return false;
    const uint64_t start = database.header.bitmapBlockOffset;
    const uint64_t length = storage->GetLength();
    storage->SetPos(start);
    pictures.clear();
    CBaseArchiver ar(storage, false);
    ReadCheckWord(ar);
    // Pictures of a sound block lie side by side, so together they never hold more
    // bytes than the storage: this bounds what a damaged directory can make us read.
    uint64_t taken = 0;
    constexpr uint64_t kEntryRest = kBitmapDirectoryEntrySize - 4;
    for (;;) {
        // A directory that meets the end of the storage without its zero code counts as ended, not
        // as damaged.
        if (ar.BytesRemaining() < 4)
            break;
        uint32_t code = 0;
        ar.Rui32(code, true);
        if (code == 0)
            break;
        if (ar.BytesRemaining() < kEntryRest)
            throw CFontDatabase::Exception{CFontDatabase::kUnreadableData};
        FdbBmp picture;
        picture.code = code;
        ar.Rui16(picture.width, true);
        ar.Rui16(picture.height, true);
        ar.Rui32(picture.offset, true);
        // Unwanted codes are passed over before their bounds are checked, so a damaged entry of
        // another code does not stop the loading of one glyph.
        if (!codes.empty() && std::find(codes.begin(), codes.end(), code) == codes.end())
            continue;
        // The set compares code, width and height, so this lookup works before the pixels are
        // read.
        if (pictures.count(picture) != 0)
            continue; // the first of equal entries wins
        // Worked out in 64 bits, because 65535 * 65535 * 4 does not fit in 32.
        const uint64_t bytes = uint64_t(picture.width) * picture.height * kBytesPerPixel;
        const uint64_t at = start + picture.offset;
        taken += bytes;
        // at > length is ruled out first, so length - at cannot wrap. With length 1000, at 900 and
        // 200 bytes, 200 > 100 throws.
        if (at > length || bytes > length - at || taken > length)
            throw CFontDatabase::Exception{CFontDatabase::kUnreadableData};
        // The archiver reads from this same storage: without going back, the next entry would be
        // read from pixel data.
        const uint64_t back = storage->GetPos();
        picture.pixels.resize(std::size_t(bytes));
        storage->SetPos(at);
        if (storage->Read(picture.pixels.data(), picture.pixels.size()) != picture.pixels.size())
            throw CFontDatabase::Exception{CFontDatabase::kUnreadableData};
        storage->SetPos(back);
        pictures.insert(std::move(picture));
    }
    return !pictures.empty();
}

void WriteBitmaps(CFontDatabase& database, FontHeader& header, const FdbBmpSet& pictures)
{
    if (pictures.empty()) {
        header.bitmapBlockOffset = 0;
        return;
    }
    CFontDatabase::FontFileImpl* storage = database.GetStorage();
    storage->SeekToEnd();
    const uint64_t at = storage->GetPos();
    // The check word and the closing zero take 8 bytes and an entry 12, so for two pictures the
    // pixels begin at 8 + 24 = 32.
    uint64_t offset = 8 + kBitmapDirectoryEntrySize * pictures.size();
    uint64_t total = offset;
    for (const FdbBmp& p : pictures)
        total += p.pixels.size();
    // The header field and the directory offsets are 32 bits wide; beyond that nothing is written.
    if (at > std::numeric_limits<uint32_t>::max() || total > std::numeric_limits<uint32_t>::max())
        throw CFontDatabase::Exception{CFontDatabase::kWriteFailure};
    std::vector<uint8_t> block;
    block.reserve(std::size_t(total));
    Put32(block, uFileCheckWord);
    // Entries and pixels are written in the same set order, which is what makes the running offset
    // match.
    for (const FdbBmp& p : pictures) {
        Put32(block, p.code);
        Put16(block, p.width);
        Put16(block, p.height);
        Put32(block, uint32_t(offset));
        offset += p.pixels.size();
    }
    Put32(block, 0);
    for (const FdbBmp& p : pictures)
        block.insert(block.end(), p.pixels.begin(), p.pixels.end());
    if (storage->Write(block.data(), block.size()) != block.size())
        throw CFontDatabase::Exception{CFontDatabase::kWriteFailure};
    // Set after the write, so a failure leaves the header pointing at the former block, whose
    // bytes are still in place.
    header.bitmapBlockOffset = uint32_t(at);
}

// Adds a picture or replaces the one of equal code and size. The former block stays behind as
// unused bytes until CompressFontDatabase, and the new offset reaches the file with the next
// WritePendingChanges.
bool CFontDatabase::StoreBitmap(uint32_t code, uint32_t width, uint32_t height, const uint32_t* pixels)
{
    if (!m_open || !m_storage || !m_storage->isOpen() || m_storage->readOnly)
        return false;
    // Code 0 would end the directory and hide every picture after it; the sizes must
    // fit their 16-bit fields.
    constexpr uint32_t kMaxSide = std::numeric_limits<uint16_t>::max();
    // The sides are tested first, so width * height cannot overflow: 65535 * 65535 is 4294836225,
    // which still fits in 32 bits.
    if (code == 0 || width > kMaxSide || height > kMaxSide || (!pixels && width * height != 0))
        return false;
    FdbBmpSet pictures;
    // False means there is nothing to carry over; a damaged block throws before a new one is
    // written.
    ReadBitmaps(*this, pictures, {});
    FdbBmp picture;
    picture.code = code;
    picture.width = uint16_t(width);
    picture.height = uint16_t(height);
    picture.pixels = BytesOfWords(pixels, std::size_t(width) * height);
    // insert leaves an equal element in place, so the former picture has to go first.
    pictures.erase(picture);
    pictures.insert(std::move(picture));
    m_dirty = true;
    WriteBitmaps(*this, header, pictures);
    return true;
}

// False means the code has no older picture, while a slot pointing at damaged data throws. The
// outputs are set last and keep their values in both cases.
bool CFontDatabase::LoadOldTypeBitmap(uint32_t code, uint32_t& width, uint32_t& height, std::vector<uint32_t>& pixels)
{
    if (code < FontHeader::kFirstOldBitmapCode || code > kLastOldBitmapCode)
        return false;
    const uint32_t at = header.oldBitmapOffsets[code - FontHeader::kFirstOldBitmapCode];
    if (at == 0)
        return false;
    m_storage->SetPos(at);
    CBaseArchiver ar(m_storage.get(), false);
    ReadCheckWord(ar);
    uint16_t w = 0, h = 0;
    try {
        ar.Rui16(w, true);
        ar.Rui16(h, true);
    } catch (const Archivers::ReadRanOutOfBytes&) {
        throw Exception{kUnreadableData};
    }
    const uint64_t bytes = uint64_t(w) * h * kBytesPerPixel;
    // Checked before the buffer is sized, so damaged sizes cannot ask for more memory than the
    // storage has bytes left.
    if (bytes > ar.BytesRemaining())
        throw Exception{kUnreadableData};
    std::vector<uint8_t> raw(static_cast<std::size_t>(bytes));
    ar.Read(raw.size(), raw.data());
    width = w;
    height = h;
    pixels = WordsOf(raw);
    return true;
}

// width and height go in as the wanted size and come out as the size found; nothing is scaled. An
// older picture is returned whatever size was asked for.
bool CFontDatabase::LoadBitmapForGlyph(uint32_t code, uint32_t& width, uint32_t& height, std::vector<uint32_t>& pixels)
{
    if (!m_open || !m_storage)
        return false;
    if (header.bitmapBlockOffset == 0)
        return LoadOldTypeBitmap(code, width, height, pixels);
    FdbBmpSet pictures;
    if (!ReadBitmaps(*this, pictures, {code}))
        return false;
    // The nearest size; of equal distances the first in set order (smaller width,
    // then smaller height).
    const FdbBmp* best = nullptr;
    int64_t bestDistance = 0;
    for (const FdbBmp& p : pictures) {
        const int64_t dw = int64_t(p.width) - int64_t(width), dh = int64_t(p.height) - int64_t(height);
        // For a wanted 32 x 32, a 24 x 24 picture scores 64 + 64 = 128 and a 48 x 48 one 256 + 256
        // = 512, so the smaller is taken.
        const int64_t distance = dw * dw + dh * dh;
        if (!best || distance < bestDistance) {
            best = &p;
            bestDistance = distance;
        }
    }
    // best is not null here, since ReadBitmaps returns true for a non-empty set only.
    width = best->width;
    height = best->height;
    pixels = WordsOf(best->pixels);
    return true;
}

bool CFontDatabase::CollectOldTypeBitmaps(FdbBmpSet& pictures)
{
    for (int i = 0; i < FontHeader::kOldBitmapCount; ++i) {
        if (header.oldBitmapOffsets[i] == 0)
            continue;
        const uint32_t code = FontHeader::kFirstOldBitmapCode + uint32_t(i);
        uint32_t width = 0, height = 0;
        std::vector<uint32_t> words;
        if (!LoadOldTypeBitmap(code, width, height, words))
            return false;
        FdbBmp picture;
        picture.code = code;
        picture.width = uint16_t(width);
        picture.height = uint16_t(height);
        picture.pixels = BytesOfWords(words.data(), words.size());
        pictures.insert(std::move(picture));
    }
    return true;
}

// The order is block, offsets, header. If the block cannot be written, the exception leaves the
// header still naming the older pictures, in memory and in the file. The header goes out at once,
// so m_dirty is not needed.
int CFontDatabase::TryConvertOldTypeBitmaps()
{
    enum : int { kConverted = 0, kNothingToDo = 1, kNotLoaded = 2, kNotWritable = 3 };
    if (!m_storage || !m_open || m_storage->readOnly)
        return kNotWritable;
    if (header.bitmapBlockOffset != 0 ||
        std::all_of(header.oldBitmapOffsets.begin(), header.oldBitmapOffsets.end(), [](uint32_t o) { return o == 0; }))
        return kNothingToDo;
    FdbBmpSet pictures;
    if (!CollectOldTypeBitmaps(pictures))
        return kNotLoaded;
    WriteBitmaps(*this, header, pictures);
    header.oldBitmapOffsets.fill(0);
    WriteHeader();
    return kConverted;
}

} // namespace QorSoftware

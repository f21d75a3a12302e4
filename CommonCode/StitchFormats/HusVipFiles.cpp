// HUS and VIP: a 42-byte header, a colour table (VIP: enciphered, with a manufacturer
// table and a UTF-16 note) and three compressed sections holding the record types,
// x moves and y moves column by column.
#include "StitchFormats/FormatTable.h"
#include "Fundamentals/ArchiverStream.h"
#include "Fundamentals/ByteReader.h"
#include "Fundamentals/TextEncodings.h"
#include "StitchFormats/CryptoBlackBox.h"
#include "StitchFormats/HusVipHelpers.h"
#include "StitchFormats/MachinePalettes.h"
#include "StitchFormats/ReaderChecks.h"
#include "StitchFormats/StitchRuns.h"
#include "StitchFormats/Stitches.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace QorSoftware::StitchFormats {

namespace HusVipHelpers {

namespace {
void Put32(IArchiverStream& out, std::uint32_t v)
{
    std::uint8_t b[4];
    ByteOrder::StoreLE(b, v);
    out.Write(b, 4);
}
} // namespace

// Takes the stream position only after compressing has succeeded, so a missing codec or a failure
// leaves offset unchanged and writes nothing. WriteHusVip passes a memory stream that holds the
// file from its first byte, which makes the position a file offset.
bool WriteCompressedData(IArchiverStream& out, int& offset, const std::uint8_t* bytes, std::size_t length,
                         const char* sectionName, const IHusVipCodec* codec)
{
    if (codec == nullptr)
        return false;
    std::vector<std::uint8_t> packed;
    if (!codec->Compress(sectionName, bytes, length, packed))
        return false;
    offset = static_cast<int>(out.GetPos());
    return packed.empty() || out.Write(packed.data(), packed.size()) == packed.size();
}

// Hands the codec the packed bytes from start up to, not including, end. It seeks to start by
// itself, so the sections may be read in any order. If start equals end, the codec gets zero bytes
// and decides the outcome.
bool ReadCompressedStitchData(IArchiverStream& in, long start, long end, std::uint8_t* output,
                              std::size_t outputLength, const char* sectionName, const IHusVipCodec* codec)
{
    if (codec == nullptr)
        return false;
    // Offsets come from the file: a section must start inside it and end after it starts.
    const std::uint64_t size = in.GetSize();
    if (start < 0 || end < start || static_cast<std::uint64_t>(end) > size)
        return false;
    std::vector<std::uint8_t> packed(static_cast<size_t>(end - start), 0);
    in.SetPos(static_cast<std::uint64_t>(start));
    if (!packed.empty())
        in.Read(packed.data(), packed.size());
    return codec->Decompress(sectionName, packed.data(), packed.size(), output, outputLength);
}

// A section's length is not stored, so it ends at the nearest following section or at the end of
// the stream. With a size of 1000 and sections at 100, 400 and 700, start 100 gives 400 and start
// 700 gives 1000. A start beyond the stream gives an end below start, which
// ReadCompressedStitchData refuses.
long GetEndOfCompressedBuffer(IArchiverStream& in, long start, long other1, long other2)
{
    long result = static_cast<long>(in.GetSize());
    if (other1 > start && other1 < result)
        result = other1;
    if (other2 > start && other2 < result)
        result = other2;
    return result;
}

// The count is of 16-bit units, not characters: AB becomes the count 3 and the bytes 41 00 42 00
// 00 00. Empty text still writes a count of 1 and a lone 0 unit, which ReadUnicodeCharacters
// reports as 1.
bool WriteUnicodeCharacters(IArchiverStream& out, const std::wstring& text, int& offset)
{
    std::basic_string<char32_t> points;
    for (wchar_t c : text)
        points.push_back(static_cast<char32_t>(c));
    const std::basic_string<unsigned short> units = MakeUtf16(points);
    offset = static_cast<int>(out.GetPos());
    Put32(out, static_cast<std::uint32_t>(units.size() + 1));
    std::vector<std::uint8_t> bytes;
    bytes.reserve(units.size() * 2 + 2);
    for (unsigned short u : units) {
        bytes.resize(bytes.size() + 2);
        ByteOrder::StoreLE(bytes.data() + bytes.size() - 2, static_cast<std::uint16_t>(u));
    }
    bytes.push_back(0);
    bytes.push_back(0);
    out.Write(bytes.data(), bytes.size());
    return true;
}

// Text is cleared first and assigned last, so each early return leaves it empty. Units behind the
// first 0 are dropped, and a text without a closing 0 is accepted up to its count.
int ReadUnicodeCharacters(IArchiverStream& in, int offset, std::wstring& text)
{
    text.clear();
    if (offset < 1)
        return 2;
    in.SetPos(static_cast<std::uint64_t>(offset));
    std::uint8_t b[4];
    if (in.Read(b, 4) != 4)
        return 3;
    const std::uint32_t n = ByteOrder::LoadLE<std::uint32_t>(b);
    if (n == 0)
        return 1;
    // The count comes from the file, so it is limited before anything is allocated for it.
    if (n >= 1000000)
        return 3;
    const std::uint64_t pos = in.GetPos();
    const std::uint64_t size = in.GetSize();
    // Testing pos against size first keeps size - pos from wrapping, and 2ull widens the byte
    // count to 64 bits. A count of 10 needs 20 bytes left in the stream.
    if (pos > size || size - pos < 2ull * n)
        return 3;
    std::vector<std::uint8_t> bytes(2ull * n);
    if (in.Read(bytes.data(), bytes.size()) != bytes.size())
        return 3;
    std::wstring result;
    for (std::uint32_t i = 0; i < n; ++i) {
        const wchar_t u = static_cast<wchar_t>(ByteOrder::LoadLE<std::uint16_t>(bytes.data() + 2 * i));
        if (u == 0)
            break;
        result.push_back(u);
    }
    if (result.empty())
        return 1;
    text = result;
    return 0;
}

} // namespace HusVipHelpers

namespace {

constexpr int kHeaderSize = 42;

using ByteOrder::LoadLE;
using ByteOrder::StoreLE;

std::int16_t S16(const std::uint8_t* p)
{
    return LoadLE<std::int16_t>(p);
}
void Poke16(std::uint8_t* p, unsigned v)
{
    StoreLE(p, static_cast<std::uint16_t>(v));
}

// Takes the 42 header bytes apart at fixed little-endian positions. FormatHeader is its mirror
// image, so a field moved or resized here must change there too. The name is eight raw bytes with
// no terminator added.
void ParseHeader(const std::uint8_t* p, CStitches::FileHeader& h)
{
    h.codeNumber = static_cast<std::uint16_t>(S16(p));
    h.version = S16(p + 2);
    h.numberOfStitches = LoadLE<std::uint32_t>(p + 4);
    h.numberOfColours = S16(p + 8);
    h.hoopNumber = S16(p + 10);
    h.maxX = S16(p + 12);
    h.maxY = S16(p + 14);
    h.minX = S16(p + 16);
    h.minY = S16(p + 18);
    h.commandOffset = LoadLE<std::uint32_t>(p + 20);
    h.xOffset = LoadLE<std::uint32_t>(p + 24);
    h.yOffset = LoadLE<std::uint32_t>(p + 28);
    std::memcpy(h.name, p + 32, 8);
    h.afterName = static_cast<std::uint16_t>(S16(p + 40));
}

void FormatHeader(const CStitches::FileHeader& h, std::uint8_t* p)
{
    Poke16(p, h.codeNumber);
    Poke16(p + 2, static_cast<std::uint16_t>(h.version));
    StoreLE<std::uint32_t>(p + 4, h.numberOfStitches);
    Poke16(p + 8, static_cast<std::uint16_t>(h.numberOfColours));
    Poke16(p + 10, static_cast<std::uint16_t>(h.hoopNumber));
    Poke16(p + 12, static_cast<std::uint16_t>(h.maxX));
    Poke16(p + 14, static_cast<std::uint16_t>(h.maxY));
    Poke16(p + 16, static_cast<std::uint16_t>(h.minX));
    Poke16(p + 18, static_cast<std::uint16_t>(h.minY));
    StoreLE<std::uint32_t>(p + 20, h.commandOffset);
    StoreLE<std::uint32_t>(p + 24, h.xOffset);
    StoreLE<std::uint32_t>(p + 28, h.yOffset);
    std::memcpy(p + 32, h.name, 8);
    Poke16(p + 40, h.afterName);
}

// The extents are only checked, never used: many programs store the smallest x and y
// as distances from the origin (like the largest ones), so only extents that fit
// neither reading contradict each other.
bool ExtentsContradict(const CStitches::FileHeader& h)
{
    // A largest value of 50 with a smallest of 80 passes, as both can be distances. Largest -10
    // with smallest 20 fails, because a negative number cannot be a distance and the order is
    // wrong as well.
    const auto axis = [](int largest, int smallest) { return largest < smallest && (largest < 0 || smallest < 0); };
    return axis(h.maxX, h.minX) || axis(h.maxY, h.minY);
}

// The colour-table password of VIP files, built from the key integers.
std::string VipPassword(const CStitches& store)
{
    // Joins seven numbers without separators, so keys 1, 2 and 3 would give 1232132. Loading and
    // saving must build the same password, or the colour table would not decipher. Seven 32-bit
    // integers take at most 77 characters, which fits the buffer.
    char text[96];
    std::snprintf(text, sizeof text, "%d%d%d%d%d%d%d", store.Key(0), store.Key(1), store.Key(2), store.Key(1),
                  store.Key(0), store.Key(2), store.Key(1));
    return text;
}

// Each section must expand to one byte for each stitch the header counts. The callers check
// numberOfStitches against kMaxStitchRecords beforehand, as it sets the size of both allocations
// here.
bool ReadHusVipSections(CStitches& store, IArchiverStream& in, const IHusVipCodec* codec)
{
    const long c = store.Header().commandOffset, x = store.Header().xOffset, y = store.Header().yOffset;
    const size_t n = store.Header().numberOfStitches;
    // The three columns side by side, every byte written by a decoding that succeeds.
    const auto columns = std::make_unique_for_overwrite<std::uint8_t[]>(3 * n);
    std::uint8_t* const types = columns.get();
    std::uint8_t* const dx = types + n;
    std::uint8_t* const dy = dx + n;
    const bool ok =
        HusVipHelpers::ReadCompressedStitchData(in, c, HusVipHelpers::GetEndOfCompressedBuffer(in, c, x, y), types, n,
                                                "Command", codec) &&
        HusVipHelpers::ReadCompressedStitchData(in, x, HusVipHelpers::GetEndOfCompressedBuffer(in, x, c, y), dx, n,
                                                "X data", codec) &&
        HusVipHelpers::ReadCompressedStitchData(in, y, HusVipHelpers::GetEndOfCompressedBuffer(in, y, c, x), dy, n,
                                                "Y data", codec);
    if (!ok) {
        // A record needs its type and both moves, so one failed section makes the others useless
        // and no partial design is kept.
        store.ClearStitches();
        return false;
    }
    // Straight into the store's records, measured on the way.
    StitchRecords records(n);
    CStitch* to = records.data();
    CStitches::RecordWalk walk;
    for (size_t i = 0; i < n; ++i) {
        const CStitch r{types[i], static_cast<std::int8_t>(dx[i]), static_cast<std::int8_t>(dy[i])};
        to[i] = r;
        walk.Add(r);
    }
    store.AssignRecords(std::move(records), walk.Result());
    return true;
}

// Parses the header straight into the store, so a later refusal leaves those fields changed. The
// counts are checked before they size any buffer. The colour table has no offset of its own and is
// read from right behind the header.
int BrennmarkLoad(CStitches& store, IArchiverStream& in, const ICharEncoding* encoding, const IHusVipCodec* codec)
{
    if (IsCanFileData(in))
        return LoadCorrupt;
    in.SetPos(0);
    std::uint8_t raw[kHeaderSize];
    if (in.Read(raw, kHeaderSize) != kHeaderSize)
        return LoadCorrupt;
    ParseHeader(raw, store.Header());
    if (store.Header().version != 200)
        return LoadUnrecognizedFormat;
    if (ExtentsContradict(store.Header()))
        return LoadBadCoordinates;
    if (!ValidateNumCols(store.Header().numberOfColours) ||
        store.Header().numberOfStitches > static_cast<std::uint32_t>(kMaxStitchRecords))
        return LoadCorrupt;
    const int colours = store.Header().numberOfColours;
    store.SetNumberColours(colours);
    std::vector<std::uint8_t> table(2 * static_cast<size_t>(colours), 0);
    if (!table.empty())
        in.Read(table.data(), table.size());
    for (int i = 0; i < colours; ++i) {
        store.SetColour(i, GetBrennRGB(S16(&table[2 * i])));
        store.SetManufacturer(i, store.GetDefaultManufacturer());
    }
    if (encoding != nullptr) {
        char name[9] = {};
        store.GetNotes(name);
        store.SetNote(encoding->ConvertToWChars(name));
    }
    // A section that does not decode is damage; only a missing codec is not the file's fault.
    if (!ReadHusVipSections(store, in, codec))
        return codec != nullptr ? LoadCorrupt : LoadOutOfMemory;
    return LoadOk;
}

// Differs from BrennmarkLoad in four more header bytes for the note offset, version 400, and two
// tables of four bytes a colour in place of palette numbers. With 5 colours the enciphered colours
// take bytes 46 to 65 and the manufacturers 66 to 85.
int VIPLoad(CStitches& store, IArchiverStream& in, const IHusVipCodec* codec)
{
    CryptoBlackBox cipher;
    if (IsCanFileData(in))
        return LoadCorrupt;
    in.SetPos(0);
    std::uint8_t raw[kHeaderSize + 4];
    if (in.Read(raw, sizeof raw) != sizeof raw)
        return LoadCorrupt;
    ParseHeader(raw, store.Header());
    // Read as signed, so that a value with the top bit set becomes negative and
    // ReadUnicodeCharacters treats it as no note.
    const int noteOffset = static_cast<std::int32_t>(LoadLE<std::uint32_t>(raw + kHeaderSize));
    if (ExtentsContradict(store.Header()))
        return LoadBadCoordinates;
    if (!ValidateNumCols(store.Header().numberOfColours) ||
        store.Header().numberOfStitches > static_cast<std::uint32_t>(kMaxStitchRecords))
        return LoadCorrupt;
    if (store.Header().version != 400)
        return LoadUnrecognizedFormat;
    const int colours = store.Header().numberOfColours;
    store.SetNumberColours(colours);
    // Password and mode must match those WriteHusVip sets, with the direction reversed. The whole
    // table goes through in one call, as it did when saved; the manufacturer table is not
    // enciphered.
    cipher.SetPassword(VipPassword(store));
    cipher.SetDir(CryptoBlackBox::Decrypt);
    cipher.SetMode(CryptoBlackBox::Chained);
    std::vector<std::uint8_t> table(4 * static_cast<size_t>(colours), 0), makers(table.size(), 0);
    if (!table.empty()) {
        in.Read(table.data(), table.size());
        cipher.TransformBuf(table.data(), static_cast<int>(table.size()));
        in.Read(makers.data(), makers.size());
    }
    for (int i = 0; i < colours; ++i) {
        // The top byte is no part of the colour: 0xFF112233 becomes 0x00112233.
        store.SetColour(i, LoadLE<std::uint32_t>(&table[4 * i]) & 0x00FFFFFF);
        store.SetManufacturer(i, static_cast<std::int32_t>(LoadLE<std::uint32_t>(&makers[4 * i])));
    }
    std::wstring note;
    // The result is not looked at: a missing or damaged note gives an empty one and the design
    // still loads. The stream position left behind does not matter, since the sections are found
    // by offset.
    HusVipHelpers::ReadUnicodeCharacters(in, noteOffset, note);
    store.SetNote(note);
    // A section that does not decode is damage; only a missing codec is not the file's fault.
    if (!ReadHusVipSections(store, in, codec))
        return codec != nullptr ? LoadCorrupt : LoadOutOfMemory;
    return LoadOk;
}

// Builds the file front to back: header, colour table, for VIP the manufacturers and the note,
// then the sections. The offsets are unknown until the sections are packed, so the header is
// written once to hold its place and copied over at the end. A codec failure returns before the
// real stream has received a byte.
int WriteHusVip(CStitches& store, IArchiverRetriever& out, const IHusVipCodec* codec, bool vip)
{
    IArchiverStream* stream = out.GetArchiver();
    if (stream == nullptr || !out.IsArchiverValid())
        return SaveCannotWrite;
    CryptoBlackBox cipher;
    store.SizeDesign();
    store.Header().numberOfStitches = static_cast<std::uint32_t>(store.GetCount());
    store.Header().numberOfColours = static_cast<std::int16_t>(store.GetNumberColours());
    store.Header().version = vip ? 400 : 200;

    // The file is put together in memory and handed over in one write.
    Archivers::MemoryStreamRW file;
    std::uint8_t raw[kHeaderSize + 4] = {};
    FormatHeader(store.Header(), raw);
    // Takes up 46 bytes for VIP or 42 for HUS now, so that each position noted later is already
    // the final one. A HUS file with 3 colours has its first section at 42 + 6 = 48.
    file.Write(raw, vip ? kHeaderSize + 4 : kHeaderSize);
    const int colours = store.GetNumberColours();
    int noteOffset = 0;
    if (vip) {
        std::vector<std::uint8_t> table(4 * static_cast<size_t>(colours)), makers(table.size());
        for (int i = 0; i < colours; ++i) {
            StoreLE<std::uint32_t>(&table[4 * i], store.Colours()[i] & 0x00FFFFFF);
            StoreLE<std::uint32_t>(&makers[4 * i], static_cast<std::uint32_t>(store.GetManufacturer(i)));
        }
        cipher.SetPassword(VipPassword(store));
        cipher.SetDir(CryptoBlackBox::Encrypt);
        cipher.SetMode(CryptoBlackBox::Chained);
        cipher.TransformBuf(table.data(), static_cast<int>(table.size()));
        file.Write(table.data(), table.size());
        file.Write(makers.data(), makers.size());
        HusVipHelpers::WriteUnicodeCharacters(file, store.GetNote(), noteOffset);
    } else {
        for (int i = 0; i < colours; ++i) {
            std::uint8_t b[2];
            // A palette number is all that HUS stores for a colour, so the exact RGB value and the
            // manufacturer are not kept.
            Poke16(b, static_cast<std::uint16_t>(StitchFormats::GetClosestBrennToRGB(store.Colours()[i])));
            file.Write(b, 2);
        }
    }
    const size_t n = static_cast<size_t>(store.GetCount());
    // The three columns side by side, taken from the records in one pass; the moves
    // are stored as their two's-complement bytes.
    const auto columns = std::make_unique_for_overwrite<std::uint8_t[]>(3 * n);
    std::uint8_t* const types = columns.get();
    std::uint8_t* const dx = types + n;
    std::uint8_t* const dy = dx + n;
    SplitRecords(store.Records(), n, types, dx, dy);
    int c = 0, x = 0, y = 0;
    if (!HusVipHelpers::WriteCompressedData(file, c, types, n, "Command", codec) ||
        !HusVipHelpers::WriteCompressedData(file, x, dx, n, "X data", codec) ||
        !HusVipHelpers::WriteCompressedData(file, y, dy, n, "Y data", codec))
        return SaveCodecFailed;
    store.Header().commandOffset = static_cast<std::uint32_t>(c);
    store.Header().xOffset = static_cast<std::uint32_t>(x);
    store.Header().yOffset = static_cast<std::uint32_t>(y);
    FormatHeader(store.Header(), raw);
    // Done for both formats, but HUS copies back just the first 42 bytes below; copying 46 would
    // overwrite its first two colour numbers.
    StoreLE<std::uint32_t>(raw + kHeaderSize, static_cast<std::uint32_t>(noteOffset));
    std::vector<std::uint8_t>& bytes = file.GetBytes();
    std::memcpy(bytes.data(), raw, vip ? kHeaderSize + 4 : kHeaderSize);
    if (stream->Write(bytes.data(), bytes.size()) != bytes.size())
        return SaveCannotWrite;
    return SaveOk;
}

int BrennmarkSave(CStitches& store, IArchiverRetriever& out, const IHusVipCodec* codec)
{
    return WriteHusVip(store, out, codec, false);
}

int VIPSave(CStitches& store, IArchiverRetriever& out, const IHusVipCodec* codec)
{
    return WriteHusVip(store, out, codec, true);
}

} // namespace

// The format object is made on the first call and lives to the end of the program, so callers may
// keep the reference. VIP takes no character encoding, because its note is UTF-16.
const CStoreFormat& VipFileFormat()
{
    static const CStoreFunctionsFormat format(
        [](CStitches& s, IArchiverStream& in, const DesignDecodingSupport& support, DesignInfo&) {
            return VIPLoad(s, in, support.codec);
        },
        [](CStitches& s, IArchiverRetriever& out, const ISaveInformation*, const IHusVipCodec* codec) {
            return VIPSave(s, out, codec);
        },
        true);
    return format;
}

const CStoreFormat& HusFileFormat()
{
    static const CStoreFunctionsFormat format(
        [](CStitches& s, IArchiverStream& in, const DesignDecodingSupport& support, DesignInfo&) {
            return BrennmarkLoad(s, in, support.charEncoding, support.codec);
        },
        [](CStitches& s, IArchiverRetriever& out, const ISaveInformation*, const IHusVipCodec* codec) { return BrennmarkSave(s, out, codec); });
    return format;
}

} // namespace QorSoftware::StitchFormats

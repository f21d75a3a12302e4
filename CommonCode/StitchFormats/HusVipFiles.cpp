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
#include "StitchFormats/Stitches.h"

#include <cstdio>
#include <cstring>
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

long GetEndOfCompressedBuffer(IArchiverStream& in, long start, long other1, long other2)
{
    long result = static_cast<long>(in.GetSize());
    if (other1 > start && other1 < result)
        result = other1;
    if (other2 > start && other2 < result)
        result = other2;
    return result;
}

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
    if (n >= 1000000)
        return 3;
    const std::uint64_t pos = in.GetPos();
    const std::uint64_t size = in.GetSize();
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

} // namespace

std::string CStitches::VipPassword() const
{
    char text[96];
    std::snprintf(text, sizeof text, "%d%d%d%d%d%d%d", m_keys[0], m_keys[1], m_keys[2], m_keys[1], m_keys[0],
                  m_keys[2], m_keys[1]);
    return text;
}

bool CStitches::ReadHusVipSections(IArchiverStream& in, const IHusVipCodec* codec)
{
    const long c = m_header.commandOffset, x = m_header.xOffset, y = m_header.yOffset;
    const size_t n = m_header.numberOfStitches;
    std::vector<std::uint8_t> types(n), dx(n), dy(n);
    const bool ok =
        HusVipHelpers::ReadCompressedStitchData(in, c, HusVipHelpers::GetEndOfCompressedBuffer(in, c, x, y),
                                                types.data(), n, "Command", codec) &&
        HusVipHelpers::ReadCompressedStitchData(in, x, HusVipHelpers::GetEndOfCompressedBuffer(in, x, c, y),
                                                dx.data(), n, "X data", codec) &&
        HusVipHelpers::ReadCompressedStitchData(in, y, HusVipHelpers::GetEndOfCompressedBuffer(in, y, c, x),
                                                dy.data(), n, "Y data", codec);
    if (!ok) {
        ClearStitches();
        return false;
    }
    m_types = std::move(types);
    m_dx.assign(dx.begin(), dx.end());
    m_dy.assign(dy.begin(), dy.end());
    m_count = static_cast<long>(n);
    return true;
}

int CStitches::BrennmarkLoad(IArchiverStream& in, const ICharEncoding* encoding, const IHusVipCodec* codec)
{
    if (IsCanFileData(in))
        return LoadCorrupt;
    in.SetPos(0);
    std::uint8_t raw[kHeaderSize];
    if (in.Read(raw, kHeaderSize) != kHeaderSize)
        return LoadCorrupt;
    ParseHeader(raw, m_header);
    if (m_header.version != 200)
        return LoadUnrecognizedFormat;
    if (m_header.maxX < m_header.minX || m_header.maxY < m_header.minY)
        return LoadBadCoordinates;
    if (!ValidateNumCols(m_header.numberOfColours) ||
        m_header.numberOfStitches > static_cast<std::uint32_t>(kMaxStitchRecords))
        return LoadCorrupt;
    const int colours = m_header.numberOfColours;
    SetNumberColours(colours);
    std::vector<std::uint8_t> table(2 * static_cast<size_t>(colours), 0);
    if (!table.empty())
        in.Read(table.data(), table.size());
    for (int i = 0; i < colours; ++i) {
        SetColour(i, GetBrennRGB(S16(&table[2 * i])));
        SetManufacturer(i, m_defaultManufacturer);
    }
    if (encoding != nullptr) {
        char name[9] = {};
        GetNotes(name);
        m_note = encoding->ConvertToWChars(name);
    }
    if (!ReadHusVipSections(in, codec))
        return LoadOutOfMemory;
    return LoadOk;
}

int CStitches::VIPLoad(IArchiverStream& in, const IHusVipCodec* codec)
{
    CryptoBlackBox cipher;
    if (IsCanFileData(in))
        return LoadCorrupt;
    in.SetPos(0);
    std::uint8_t raw[kHeaderSize + 4];
    if (in.Read(raw, sizeof raw) != sizeof raw)
        return LoadCorrupt;
    ParseHeader(raw, m_header);
    const int noteOffset = static_cast<std::int32_t>(LoadLE<std::uint32_t>(raw + kHeaderSize));
    if (m_header.maxX < m_header.minX || m_header.maxY < m_header.minY)
        return LoadBadCoordinates;
    if (!ValidateNumCols(m_header.numberOfColours) ||
        m_header.numberOfStitches > static_cast<std::uint32_t>(kMaxStitchRecords))
        return LoadCorrupt;
    if (m_header.version != 400)
        return LoadUnrecognizedFormat;
    const int colours = m_header.numberOfColours;
    SetNumberColours(colours);
    cipher.SetPassword(VipPassword());
    cipher.SetDir(CryptoBlackBox::Decrypt);
    cipher.SetMode(CryptoBlackBox::Chained);
    std::vector<std::uint8_t> table(4 * static_cast<size_t>(colours), 0), makers(table.size(), 0);
    if (!table.empty()) {
        in.Read(table.data(), table.size());
        cipher.TransformBuf(table.data(), static_cast<int>(table.size()));
        in.Read(makers.data(), makers.size());
    }
    for (int i = 0; i < colours; ++i) {
        SetColour(i, LoadLE<std::uint32_t>(&table[4 * i]) & 0x00FFFFFF);
        SetManufacturer(i, static_cast<std::int32_t>(LoadLE<std::uint32_t>(&makers[4 * i])));
    }
    std::wstring note;
    HusVipHelpers::ReadUnicodeCharacters(in, noteOffset, note);
    m_note = note;
    if (!ReadHusVipSections(in, codec))
        return LoadOutOfMemory;
    return LoadOk;
}

int CStitches::WriteHusVip(IArchiverRetriever& out, const IHusVipCodec* codec, bool vip)
{
    IArchiverStream* stream = out.GetArchiver();
    if (stream == nullptr || !out.IsArchiverValid())
        return SaveCannotWrite;
    CryptoBlackBox cipher;
    SizeDesign();
    m_header.numberOfStitches = static_cast<std::uint32_t>(m_count);
    m_header.numberOfColours = static_cast<std::int16_t>(GetNumberColours());
    m_header.version = vip ? 400 : 200;

    // The file is put together in memory and handed over in one write.
    Archivers::MemoryStreamRW file;
    std::uint8_t raw[kHeaderSize + 4] = {};
    FormatHeader(m_header, raw);
    file.Write(raw, vip ? kHeaderSize + 4 : kHeaderSize);
    const int colours = GetNumberColours();
    int noteOffset = 0;
    if (vip) {
        std::vector<std::uint8_t> table(4 * static_cast<size_t>(colours)), makers(table.size());
        for (int i = 0; i < colours; ++i) {
            StoreLE<std::uint32_t>(&table[4 * i], m_colours[i] & 0x00FFFFFF);
            StoreLE<std::uint32_t>(&makers[4 * i], static_cast<std::uint32_t>(m_manufacturers[i]));
        }
        cipher.SetPassword(VipPassword());
        cipher.SetDir(CryptoBlackBox::Encrypt);
        cipher.SetMode(CryptoBlackBox::Chained);
        cipher.TransformBuf(table.data(), static_cast<int>(table.size()));
        file.Write(table.data(), table.size());
        file.Write(makers.data(), makers.size());
        HusVipHelpers::WriteUnicodeCharacters(file, m_note, noteOffset);
    } else {
        for (int i = 0; i < colours; ++i) {
            std::uint8_t b[2];
            Poke16(b, static_cast<std::uint16_t>(StitchFormats::GetClosestBrennToRGB(m_colours[i])));
            file.Write(b, 2);
        }
    }
    const size_t n = static_cast<size_t>(m_count);
    std::vector<std::uint8_t> dx(m_dx.begin(), m_dx.begin() + n), dy(m_dy.begin(), m_dy.begin() + n);
    int c = 0, x = 0, y = 0;
    if (!HusVipHelpers::WriteCompressedData(file, c, m_types.data(), n, "Command", codec) ||
        !HusVipHelpers::WriteCompressedData(file, x, dx.data(), n, "X data", codec) ||
        !HusVipHelpers::WriteCompressedData(file, y, dy.data(), n, "Y data", codec))
        return SaveCodecFailed;
    m_header.commandOffset = static_cast<std::uint32_t>(c);
    m_header.xOffset = static_cast<std::uint32_t>(x);
    m_header.yOffset = static_cast<std::uint32_t>(y);
    FormatHeader(m_header, raw);
    StoreLE<std::uint32_t>(raw + kHeaderSize, static_cast<std::uint32_t>(noteOffset));
    std::vector<std::uint8_t>& bytes = file.GetBytes();
    std::memcpy(bytes.data(), raw, vip ? kHeaderSize + 4 : kHeaderSize);
    if (stream->Write(bytes.data(), bytes.size()) != bytes.size())
        return SaveCannotWrite;
    return SaveOk;
}

int CStitches::BrennmarkSave(IArchiverRetriever& out, const IHusVipCodec* codec)
{
    return WriteHusVip(out, codec, false);
}

int CStitches::VIPSave(IArchiverRetriever& out, const IHusVipCodec* codec)
{
    return WriteHusVip(out, codec, true);
}

const CStoreFormat& VipFileFormat()
{
    static const CStoreFunctionsFormat format(
        [](CStitches& s, IArchiverStream& in, const DesignDecodingSupport& support, DesignInfo&) {
            return s.VIPLoad(in, support.codec);
        },
        [](CStitches& s, IArchiverRetriever& out, const ISaveInformation*, const IHusVipCodec* codec) {
            return s.VIPSave(out, codec);
        },
        true);
    return format;
}

const CStoreFormat& HusFileFormat()
{
    static const CStoreFunctionsFormat format(
        [](CStitches& s, IArchiverStream& in, const DesignDecodingSupport& support, DesignInfo&) {
            return s.BrennmarkLoad(in, support.charEncoding, support.codec);
        },
        [](CStitches& s, IArchiverRetriever& out, const ISaveInformation*, const IHusVipCodec* codec) { return s.BrennmarkSave(out, codec); });
    return format;
}

} // namespace QorSoftware::StitchFormats

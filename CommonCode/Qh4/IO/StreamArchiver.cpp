/*
 * Turns typed values into little-endian bytes and back. Numbers pass through WriteLE and ReadLE,
 * which use WriteBytes and ReadBytes; points, sizes, rectangles and colours are chains of those
 * number calls, so the order in a chain is the order in the file. Byte runs and strings are read
 * through Rvui8, which checks the count against Remaining() first. The position is kept by the
 * stream alone, so whatever moves it changes what is read next.
 */
#include "Qh4/IO/StreamArchiver.h"

#include "Fundamentals/ByteReader.h"
#include "Fundamentals/Uuid.h"

#include <cstdlib>
#include <cstring>

namespace QorSoftware::libQh4 {

namespace {
[[noreturn]] void ThrowCode(int32_t code) { throw Qh4Exception{code}; }

} // namespace

void StreamArchiver::WriteBytes(const void* data, size_t count)
{
    if (count)
        m_stream->Write(data, count);
}

// A short read throws -2 instead of returning a half-filled value. A count of zero does not touch
// the stream, so an empty vector's data pointer may be passed.
void StreamArchiver::ReadBytes(void* data, size_t count)
{
    if (count && m_stream->Read(data, count) != count)
        ThrowCode(-2);
}

template <class T>
void StreamArchiver::WriteLE(T v)
{
    uint8_t bytes[sizeof(T)];
    ByteOrder::StoreLE(bytes, v);
    WriteBytes(bytes, sizeof(T));
}

// `v` is assigned only after all its bytes have arrived; when the read throws, it keeps its old
// value.
template <class T>
void StreamArchiver::ReadLE(T& v)
{
    uint8_t bytes[sizeof(T)];
    ReadBytes(bytes, sizeof(T));
    v = ByteOrder::LoadLE<T>(bytes);
}

// A position past the end counts as nothing left. Plain unsigned subtraction would wrap to a huge
// number there and let any count pass the check in Rvui8.
size_t StreamArchiver::Remaining() const
{
    const size_t size = m_stream->GetSize();
    const size_t pos = m_stream->GetPos();
    return pos < size ? size - pos : 0;
}

// ---- writing ----------------------------------------------------------------------

IStreamArchiver& StreamArchiver::WriteChunkHeader(const std::string& tag, uint32_t version, uint32_t size)
{
    char name[4] = {0, 0, 0, 0};
    // A shorter tag is filled up with zero bytes and a longer one is cut, since the field is four
    // bytes wide: "ab" is stored as 61 62 00 00.
    std::memcpy(name, tag.data(), std::min<size_t>(4, tag.size()));
    WriteBytes(name, 4);
    Wui32(version);
    return Wui32(size);
}

IStreamArchiver& StreamArchiver::WriteUUID(const std::string& text)
{
    // Ids in the platform's hyphenated form are the same 16 bytes; cutting them at 32
    // characters would store another id.
    if (const auto bytes = ParseUuidText(text))
        return Wvui8(std::vector<uint8_t>(bytes->begin(), bytes->end()));
    // Other text is taken as up to 32 hex digits, padded with zeros on the left so that short ids
    // keep their value: "1f" gives fifteen zero bytes and then 1F.
    std::string digits = text.substr(0, 32);
    digits.insert(0, 32 - digits.size(), '0');
    std::vector<uint8_t> bytes(16);
    for (size_t i = 0; i < 16; ++i) {
        const char pair[3] = {digits[2 * i], digits[2 * i + 1], 0};
        bytes[i] = uint8_t(std::strtoul(pair, nullptr, 16));
    }
    return Wvui8(bytes);
}

IStreamArchiver& StreamArchiver::Wvui8(const std::vector<uint8_t>& bytes)
{
    WriteBytes(bytes.data(), bytes.size());
    return *this;
}

IStreamArchiver& StreamArchiver::Wstr(const std::string& text)
{
    // Refused before the length goes out, so no part of the string reaches the stream.
    if (text.size() > 0xFFFF)
        ThrowCode(-4);
    Wui16(uint16_t(text.size()));
    WriteBytes(text.data(), text.size());
    return *this;
}

// The comma operator writes the value first and then yields the archiver, which lets calls be
// chained.
IStreamArchiver& StreamArchiver::Wi8(int8_t v) { return WriteLE(v), *this; }
IStreamArchiver& StreamArchiver::Wui8(uint8_t v) { return WriteLE(v), *this; }
IStreamArchiver& StreamArchiver::Wi16(int16_t v) { return WriteLE(v), *this; }
IStreamArchiver& StreamArchiver::Wui16(uint16_t v) { return WriteLE(v), *this; }
IStreamArchiver& StreamArchiver::Wi32(int32_t v) { return WriteLE(v), *this; }
IStreamArchiver& StreamArchiver::Wui32(uint32_t v) { return WriteLE(v), *this; }
IStreamArchiver& StreamArchiver::Wfloat(float v) { return WriteLE(v), *this; }
IStreamArchiver& StreamArchiver::Wdouble(double v) { return WriteLE(v), *this; }

IStreamArchiver& StreamArchiver::WPoint(const Qh4Point& v) { return Wi16(v.x).Wi16(v.y); }
IStreamArchiver& StreamArchiver::WPointL(const Qh4PointL& v) { return Wi32(v.x).Wi32(v.y); }
IStreamArchiver& StreamArchiver::WPointF(const Qh4PointF& v) { return Wfloat(v.x).Wfloat(v.y); }
// The casts change the type but not the four bytes, so RSize gets the same unsigned values back
// through Rui32.
IStreamArchiver& StreamArchiver::WSize(const Qh4Size& v) { return Wi32(int32_t(v.cx)).Wi32(int32_t(v.cy)); }
IStreamArchiver& StreamArchiver::WSizeF(const Qh4SizeF& v) { return Wfloat(v.cx).Wfloat(v.cy); }
IStreamArchiver& StreamArchiver::WRect(const Qh4Rect& v)
{
    return Wi16(v.left).Wi16(v.top).Wi16(v.right).Wi16(v.bottom);
}
IStreamArchiver& StreamArchiver::WRgb(const Qh4Rgb& v) { return Wui8(v.r).Wui8(v.g).Wui8(v.b); }

// ---- reading ----------------------------------------------------------------------

IStreamArchiver& StreamArchiver::ReadChunkHeader(std::string& tag, uint32_t& version, uint32_t& size)
{
    char name[4];
    ReadBytes(name, 4);
    // The explicit length keeps zero bytes: a tag read back has four characters even if it was
    // written from a shorter one.
    tag.assign(name, 4);
    Rui32(version);
    return Rui32(size);
}

// The text comes back as 32 lower-case digits without hyphens, whichever form WriteUUID was given;
// sixteen zero bytes come back as empty text.
IStreamArchiver& StreamArchiver::ReadUUID(std::string& text)
{
    std::vector<uint8_t> bytes;
    Rvui8(bytes, 16);
    text.clear();
    bool allZero = true;
    for (uint8_t b : bytes)
        allZero = allZero && b == 0;
    if (allZero)
        return *this;
    static const char hex[] = "0123456789abcdef";
    for (uint8_t b : bytes) {
        // High half first: the byte DF gives 13 and 15, hence "df".
        text += hex[b >> 4];
        text += hex[b & 15];
    }
    return *this;
}

IStreamArchiver& StreamArchiver::Rvui8(std::vector<uint8_t>& bytes, uint32_t count)
{
    bytes.clear();
    if (count == 0)
        return *this;
    // A count from the file is checked against what is there before it is allocated.
    if (count > Remaining())
        ThrowCode(-2);
    if (const uint8_t* in = m_stream->InPlaceBytes()) {
        // Copied out of memory once, without zero-filling the vector first.
        const uint64_t pos = m_stream->GetPos();
        bytes.assign(in + pos, in + pos + count);
        // Copying from memory goes round Read, so the position has to be moved by hand, or the
        // next field would read these bytes again.
        m_stream->SetPos(pos + count);
        return *this;
    }
    bytes.resize(count);
    ReadBytes(bytes.data(), count);
    return *this;
}

// `text` is replaced only once all its bytes are read; when the length exceeds what is left, -2 is
// thrown and the old text stays.
IStreamArchiver& StreamArchiver::Rstr(std::string& text)
{
    uint16_t length = 0;
    Rui16(length);
    std::vector<uint8_t> bytes;
    Rvui8(bytes, length);
    text.assign(bytes.begin(), bytes.end());
    return *this;
}

IStreamArchiver& StreamArchiver::Ri8(int8_t& v) { return ReadLE(v), *this; }
IStreamArchiver& StreamArchiver::Rui8(uint8_t& v) { return ReadLE(v), *this; }
IStreamArchiver& StreamArchiver::Ri16(int16_t& v) { return ReadLE(v), *this; }
IStreamArchiver& StreamArchiver::Rui16(uint16_t& v) { return ReadLE(v), *this; }
IStreamArchiver& StreamArchiver::Ri32(int32_t& v) { return ReadLE(v), *this; }
IStreamArchiver& StreamArchiver::Rui32(uint32_t& v) { return ReadLE(v), *this; }
IStreamArchiver& StreamArchiver::Rfloat(float& v) { return ReadLE(v), *this; }
IStreamArchiver& StreamArchiver::Rdouble(double& v) { return ReadLE(v), *this; }

IStreamArchiver& StreamArchiver::RPoint(Qh4Point& v) { return Ri16(v.x).Ri16(v.y); }
IStreamArchiver& StreamArchiver::RPointL(Qh4PointL& v) { return Ri32(v.x).Ri32(v.y); }
IStreamArchiver& StreamArchiver::RPointF(Qh4PointF& v) { return Rfloat(v.x).Rfloat(v.y); }
IStreamArchiver& StreamArchiver::RSize(Qh4Size& v) { return Rui32(v.cx).Rui32(v.cy); }
IStreamArchiver& StreamArchiver::RSizeF(Qh4SizeF& v) { return Rfloat(v.cx).Rfloat(v.cy); }
IStreamArchiver& StreamArchiver::RRect(Qh4Rect& v) { return Ri16(v.left).Ri16(v.top).Ri16(v.right).Ri16(v.bottom); }
IStreamArchiver& StreamArchiver::RRgb(Qh4Rgb& v) { return Rui8(v.r).Rui8(v.g).Rui8(v.b); }

// Only the position moves; the count is not compared with the end here.
void StreamArchiver::Skip(uint32_t count) { m_stream->SetPos(m_stream->GetPos() + count); }

// The new archiver takes over the direction but shares no position with this one, as that belongs
// to the stream passed in.
std::unique_ptr<IStreamArchiver> StreamArchiver::Clone(IStream& stream) const
{
    return std::make_unique<StreamArchiver>(stream, m_storing);
}

} // namespace QorSoftware::libQh4

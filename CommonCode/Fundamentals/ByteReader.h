#pragma once
// The one checked reader and writer of file bytes. Readers take a span (or the rest of
// a stream, read into memory once) and decode little- or big-endian values from it;
// every read is bounded and a false return is the end-of-data signal, the position
// then unchanged. Writers assemble a file in memory and hand it to a stream in one
// checked write. LoadLE/LoadBE and StoreLE/StoreBE are the byte order of every
// reader and writer of the engine.
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

namespace QorSoftware {

class IArchiverStream;

namespace ByteOrder {

// Unsigned integers, or float and double by their IEEE bits.
template <class T>
struct BitsOf {
    using type = std::make_unsigned_t<T>;
};
template <>
struct BitsOf<float> {
    using type = std::uint32_t;
};
template <>
struct BitsOf<double> {
    using type = std::uint64_t;
};
template <class T>
using Bits = typename BitsOf<T>::type;

template <class T>
T FromBits(Bits<T> u)
{
    if constexpr (std::is_floating_point_v<T>) {
        T v;
        std::memcpy(&v, &u, sizeof v);
        return v;
    } else {
        return static_cast<T>(u);
    }
}

template <class T>
Bits<T> ToBits(T v)
{
    if constexpr (std::is_floating_point_v<T>) {
        Bits<T> u;
        std::memcpy(&u, &v, sizeof v);
        return u;
    } else {
        return static_cast<Bits<T>>(v);
    }
}

// Reverses the bytes of an unsigned integer.
template <class U>
U Swapped(U u)
{
    if constexpr (sizeof(U) == 1)
        return u;
    else if constexpr (sizeof(U) == 2)
        return static_cast<U>(__builtin_bswap16(u));
    else if constexpr (sizeof(U) == 4)
        return static_cast<U>(__builtin_bswap32(u));
    else
        return static_cast<U>(__builtin_bswap64(u));
}

// One unaligned load or store each (a byte loop here cost every reader and writer a
// dozen instructions a byte). The caller has checked that sizeof(T) bytes are there.
template <class T>
T LoadLE(const std::uint8_t* p)
{
    Bits<T> u;
    std::memcpy(&u, p, sizeof u);
    if constexpr (std::endian::native == std::endian::big)
        u = Swapped(u);
    return FromBits<T>(u);
}

template <class T>
T LoadBE(const std::uint8_t* p)
{
    Bits<T> u;
    std::memcpy(&u, p, sizeof u);
    if constexpr (std::endian::native == std::endian::little)
        u = Swapped(u);
    return FromBits<T>(u);
}

template <class T>
void StoreLE(std::uint8_t* p, T v)
{
    Bits<T> u = ToBits(v);
    if constexpr (std::endian::native == std::endian::big)
        u = Swapped(u);
    std::memcpy(p, &u, sizeof u);
}

template <class T>
void StoreBE(std::uint8_t* p, T v)
{
    Bits<T> u = ToBits(v);
    if constexpr (std::endian::native == std::endian::little)
        u = Swapped(u);
    std::memcpy(p, &u, sizeof u);
}

// Bounded loads at an offset of a span: false (v untouched) when the bytes are not all there.
template <class T>
bool PeekLE(std::span<const std::uint8_t> bytes, std::size_t at, T& v)
{
    if (at > bytes.size() || bytes.size() - at < sizeof(T))
        return false;
    v = LoadLE<T>(bytes.data() + at);
    return true;
}

template <class T>
bool PeekBE(std::span<const std::uint8_t> bytes, std::size_t at, T& v)
{
    if (at > bytes.size() || bytes.size() - at < sizeof(T))
        return false;
    v = LoadBE<T>(bytes.data() + at);
    return true;
}

} // namespace ByteOrder

class ByteReader {
public:
    ByteReader() = default;
    // Reads the caller's bytes, which must outlive the reader.
    explicit ByteReader(std::span<const std::uint8_t> bytes) : m_bytes(bytes) {}
    // Owns its bytes; copies are whole copies, so look ahead with Pos and SetPos.
    explicit ByteReader(std::vector<std::uint8_t> bytes) : m_own(std::move(bytes)), m_bytes(m_own) {}
    ByteReader(const ByteReader&) = delete;
    ByteReader& operator=(const ByteReader&) = delete;
    // A moved vector keeps its buffer, so the span stays valid.
    ByteReader(ByteReader&&) = default;
    ByteReader& operator=(ByteReader&&) = default;
    // The bytes from the stream's position to its end.
    static ByteReader FromStream(IArchiverStream& stream);
    // The whole stream, read from position 0.
    static ByteReader WholeStream(IArchiverStream& stream);

    std::size_t Size() const { return m_bytes.size(); }
    std::size_t Pos() const { return m_pos; }
    void SetPos(std::size_t pos) { m_pos = pos; }
    std::size_t Remaining() const { return m_pos < m_bytes.size() ? m_bytes.size() - m_pos : 0; }
    bool AtEnd() const { return m_pos >= m_bytes.size(); }
    const std::uint8_t* Data() const { return m_bytes.data(); }
    std::span<const std::uint8_t> Bytes() const { return m_bytes; }
    // Whether n bytes lie at the offset (overflow-safe).
    bool Has(std::size_t at, std::size_t n) const { return at <= m_bytes.size() && m_bytes.size() - at >= n; }

    bool Get8(std::uint8_t& v) { return GetLE(v); }
    bool Get(void* out, std::size_t n)
    {
        if (Remaining() < n)
            return false;
        if (n != 0)
            std::memcpy(out, m_bytes.data() + m_pos, n);
        m_pos += n;
        return true;
    }
    bool Get16(std::uint16_t& v) { return GetLE(v); }
    bool Get32(std::uint32_t& v) { return GetLE(v); }
    bool Get16BE(std::uint16_t& v) { return GetBE(v); }
    bool Get32BE(std::uint32_t& v) { return GetBE(v); }
    template <class T>
    bool GetLE(T& v)
    {
        if (Remaining() < sizeof(T))
            return false;
        v = ByteOrder::LoadLE<T>(m_bytes.data() + m_pos);
        m_pos += sizeof(T);
        return true;
    }
    template <class T>
    bool GetBE(T& v)
    {
        if (Remaining() < sizeof(T))
            return false;
        v = ByteOrder::LoadBE<T>(m_bytes.data() + m_pos);
        m_pos += sizeof(T);
        return true;
    }
    // Values at an offset, the position untouched.
    template <class T>
    bool PeekLE(std::size_t at, T& v) const
    {
        return ByteOrder::PeekLE(m_bytes, at, v);
    }
    template <class T>
    bool PeekBE(std::size_t at, T& v) const
    {
        return ByteOrder::PeekBE(m_bytes, at, v);
    }
    bool Skip(std::size_t n)
    {
        if (Remaining() < n)
            return false;
        m_pos += n;
        return true;
    }

private:
    std::vector<std::uint8_t> m_own;
    std::span<const std::uint8_t> m_bytes;
    std::size_t m_pos = 0;
};

// Sanitizer builds check every cursor write against the end of its room; the others
// trust the writer's sizing (the room is reckoned from the records beforehand).
#ifndef QOR_CHECKED_CURSORS
#if defined(__SANITIZE_ADDRESS__)
#define QOR_CHECKED_CURSORS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QOR_CHECKED_CURSORS 1
#endif
#endif
#endif
#ifndef QOR_CHECKED_CURSORS
#define QOR_CHECKED_CURSORS 0
#endif

[[noreturn]] inline void ByteCursorOverrun()
{
    std::fputs("ByteCursor: a write past the end of its room\n", stderr);
    std::abort();
}

// Writes into room made beforehand (ByteWriter::Room): a local cursor keeps its
// pointer in a register, where a vector's end is reloaded after every byte stored.
struct ByteCursor {
    std::uint8_t* p;
    std::uint8_t* end; // one past the room

    void Put8(unsigned v)
    {
        if (QOR_CHECKED_CURSORS && p >= end)
            ByteCursorOverrun();
        *p++ = static_cast<std::uint8_t>(v);
    }
    void Put(const void* data, std::size_t n)
    {
        if (QOR_CHECKED_CURSORS && n > static_cast<std::size_t>(end - p))
            ByteCursorOverrun();
        std::memcpy(p, data, n);
        p += n;
    }
    std::size_t Left() const { return static_cast<std::size_t>(end - p); }
};

class ByteWriter {
public:
    std::vector<std::uint8_t>& Bytes() { return m_bytes; }
    std::size_t Size() const { return m_bytes.size(); }
    void Put8(unsigned v) { m_bytes.push_back(static_cast<std::uint8_t>(v)); }
    void Put16(unsigned v) { PutLE(static_cast<std::uint16_t>(v)); }
    void Put24(unsigned v)
    {
        Put16(v & 0xFFFF);
        Put8((v >> 16) & 0xFF);
    }
    void Put32(std::uint32_t v) { PutLE(v); }
    void Put16BE(unsigned v) { PutBE(static_cast<std::uint16_t>(v)); }
    void Put32BE(std::uint32_t v) { PutBE(v); }
    template <class T>
    void PutLE(T v)
    {
        std::uint8_t b[sizeof(T)];
        ByteOrder::StoreLE(b, v);
        for (std::uint8_t x : b)
            m_bytes.push_back(x);
    }
    template <class T>
    void PutBE(T v)
    {
        std::uint8_t b[sizeof(T)];
        ByteOrder::StoreBE(b, v);
        for (std::uint8_t x : b)
            m_bytes.push_back(x);
    }
    void Put(const void* data, std::size_t n)
    {
        const auto* p = static_cast<const std::uint8_t*>(data);
        if (n <= 4) {
            // The records' few bytes: cheaper than a range insert. Copied first, as the
            // source may lie in the buffer itself.
            std::uint8_t few[4];
            for (std::size_t i = 0; i < n; ++i)
                few[i] = p[i];
            for (std::size_t i = 0; i < n; ++i)
                m_bytes.push_back(few[i]);
            return;
        }
        m_bytes.insert(m_bytes.end(), p, p + n);
    }
    void Put(const std::string& text) { Put(text.data(), text.size()); }
    // Room for n more bytes, written by the caller through the pointer (valid until the
    // next call), for bulk encoders; Truncate then gives back what they did not use.
    std::uint8_t* Extend(std::size_t n)
    {
        const std::size_t at = m_bytes.size();
        m_bytes.resize(at + n);
        return m_bytes.data() + at;
    }
    void Truncate(std::size_t size)
    {
        if (size < m_bytes.size())
            m_bytes.resize(size);
    }
    // Room for at most n bytes written through the cursor; Commit keeps what it wrote.
    ByteCursor Room(std::size_t n)
    {
        std::uint8_t* at = Extend(n);
        return ByteCursor{at, at + n};
    }
    // A cursor whose writer went past its room (by a pointer of its own) is a fault.
    void Commit(const ByteCursor& cursor)
    {
        if (cursor.p > cursor.end)
            ByteCursorOverrun();
        Truncate(static_cast<std::size_t>(cursor.p - m_bytes.data()));
    }
    void Fill(unsigned byte, std::size_t n) { m_bytes.insert(m_bytes.end(), n, static_cast<std::uint8_t>(byte)); }
    // Overwrites bytes already written (the caller knows they are there).
    void Poke16(std::size_t at, unsigned v) { ByteOrder::StoreLE(m_bytes.data() + at, static_cast<std::uint16_t>(v)); }
    void Poke24(std::size_t at, unsigned v)
    {
        Poke16(at, v & 0xFFFF);
        m_bytes[at + 2] = static_cast<std::uint8_t>(v >> 16);
    }
    void Poke32(std::size_t at, std::uint32_t v) { ByteOrder::StoreLE(m_bytes.data() + at, v); }
    void Poke32BE(std::size_t at, std::uint32_t v) { ByteOrder::StoreBE(m_bytes.data() + at, v); }
    // One write of everything; false when the stream took fewer bytes.
    bool WriteTo(IArchiverStream& stream) const;
    // The same, handing the buffer over where the stream can take it whole (its bytes
    // are then used up).
    bool MoveTo(IArchiverStream& stream);

private:
    std::vector<std::uint8_t> m_bytes;
};

} // namespace QorSoftware

#pragma once
// Big-endian fields of the pattern files' records, read from and written to
// memory. The reader never moves past its bytes: a read that does not fit fails
// and leaves the value as it was.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

class SDByteReader {
public:
    SDByteReader(const unsigned char* p, std::size_t n) : m_p(p), m_left(p ? n : 0) {}
    bool u8(std::uint8_t& v)
    {
        if (m_left < 1) return false;
        v = m_p[0];
        advance(1);
        return true;
    }
    bool s8(std::int8_t& v)
    {
        std::uint8_t u = 0;
        if (!u8(u)) return false;
        v = static_cast<std::int8_t>(u);
        return true;
    }
    bool u16(std::uint16_t& v)
    {
        if (m_left < 2) return false;
        v = static_cast<std::uint16_t>((m_p[0] << 8) | m_p[1]);
        advance(2);
        return true;
    }
    bool u32(std::uint32_t& v)
    {
        if (m_left < 4) return false;
        v = (std::uint32_t(m_p[0]) << 24) | (std::uint32_t(m_p[1]) << 16) | (std::uint32_t(m_p[2]) << 8) | m_p[3];
        advance(4);
        return true;
    }
    bool i32(int& v)
    {
        std::uint32_t u = 0;
        if (!u32(u)) return false;
        v = static_cast<int>(u);
        return true;
    }
    bool bytes(unsigned char* out, std::size_t n)
    {
        if (n > m_left) return false;
        if (n) std::memcpy(out, m_p, n);
        advance(n);
        return true;
    }
    // Whether count items of the given size can still be there, before any is read.
    bool fits(std::size_t count, std::size_t itemSize) const { return itemSize == 0 || count <= m_left / itemSize; }
    std::size_t left() const { return m_left; }
    std::size_t consumed() const { return m_used; }

private:
    void advance(std::size_t n)
    {
        m_p += n;
        m_left -= n;
        m_used += n;
    }
    const unsigned char* m_p;
    std::size_t m_left;
    std::size_t m_used = 0;
};

class SDByteWriter {
public:
    explicit SDByteWriter(std::vector<unsigned char>& out) : m_out(out) {}
    void u8(unsigned v) { m_out.push_back(static_cast<unsigned char>(v)); }
    void u16(unsigned v)
    {
        u8((v >> 8) & 0xFF);
        u8(v & 0xFF);
    }
    void u32(std::uint32_t v)
    {
        u16(v >> 16);
        u16(v & 0xFFFF);
    }
    void i32(int v) { u32(static_cast<std::uint32_t>(v)); }
    void bytes(const unsigned char* p, std::size_t n)
    {
        if (n) m_out.insert(m_out.end(), p, p + n);
    }
    // A class header (u16 id, u8 version, u32 size) whose size patch() fills in.
    std::size_t header(std::uint16_t id, std::uint8_t version)
    {
        u16(id);
        u8(version);
        const std::size_t at = m_out.size();
        u32(0);
        return at;
    }
    void patch(std::size_t at)
    {
        const std::uint32_t size = static_cast<std::uint32_t>(m_out.size() - at - 4);
        for (int i = 0; i < 4; ++i) m_out[at + static_cast<std::size_t>(i)] = static_cast<unsigned char>(size >> (24 - 8 * i));
    }

private:
    std::vector<unsigned char>& m_out;
};

#pragma once
// Readers take the rest of a stream into memory once and decode from there; writers
// assemble a file in memory and hand it to the stream in one checked write.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace QorSoftware {
class IArchiverStream;
}

namespace QorSoftware::StitchFormats {

class ByteReader {
public:
    ByteReader() = default;
    explicit ByteReader(std::vector<std::uint8_t> bytes) : m_bytes(std::move(bytes)) {}
    // Owns its bytes; copies are whole copies, so look ahead with Pos and SetPos.
    ByteReader(const ByteReader&) = delete;
    ByteReader& operator=(const ByteReader&) = delete;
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

    bool Get8(std::uint8_t& v)
    {
        if (m_pos >= m_bytes.size())
            return false;
        v = m_bytes[m_pos++];
        return true;
    }
    bool Get(void* out, std::size_t n)
    {
        if (Remaining() < n)
            return false;
        std::memcpy(out, m_bytes.data() + m_pos, n);
        m_pos += n;
        return true;
    }
    bool Get16(std::uint16_t& v)
    {
        std::uint8_t b[2];
        if (!Get(b, 2))
            return false;
        v = static_cast<std::uint16_t>(b[0] | (b[1] << 8));
        return true;
    }
    bool Get32(std::uint32_t& v)
    {
        std::uint8_t b[4];
        if (!Get(b, 4))
            return false;
        v = b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<std::uint32_t>(b[3]) << 24);
        return true;
    }
    bool Skip(std::size_t n)
    {
        if (Remaining() < n)
            return false;
        m_pos += n;
        return true;
    }

private:
    std::vector<std::uint8_t> m_bytes;
    std::size_t m_pos = 0;
};

class ByteWriter {
public:
    std::vector<std::uint8_t>& Bytes() { return m_bytes; }
    std::size_t Size() const { return m_bytes.size(); }
    void Put8(unsigned v) { m_bytes.push_back(static_cast<std::uint8_t>(v)); }
    void Put16(unsigned v)
    {
        Put8(v & 0xFF);
        Put8((v >> 8) & 0xFF);
    }
    void Put24(unsigned v)
    {
        Put16(v & 0xFFFF);
        Put8((v >> 16) & 0xFF);
    }
    void Put32(std::uint32_t v)
    {
        Put16(v & 0xFFFF);
        Put16(v >> 16);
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
    void Fill(unsigned byte, std::size_t n) { m_bytes.insert(m_bytes.end(), n, static_cast<std::uint8_t>(byte)); }
    void Poke16(std::size_t at, unsigned v)
    {
        m_bytes[at] = static_cast<std::uint8_t>(v & 0xFF);
        m_bytes[at + 1] = static_cast<std::uint8_t>((v >> 8) & 0xFF);
    }
    void Poke32(std::size_t at, std::uint32_t v)
    {
        Poke16(at, v & 0xFFFF);
        Poke16(at + 2, v >> 16);
    }
    // One write of everything; false when the stream took fewer bytes.
    bool WriteTo(IArchiverStream& stream) const;

private:
    std::vector<std::uint8_t> m_bytes;
};

} // namespace QorSoftware::StitchFormats

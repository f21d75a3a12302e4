#pragma once
// Builds container bytes by hand for tests: little-endian fields and chunk frames.
#include <cstdint>
#include <string>
#include <vector>

namespace Qh4Test {

using Bytes = std::vector<uint8_t>;

class ChunkBuilder {
public:
    ChunkBuilder& U8(uint8_t v)
    {
        m_bytes.push_back(v);
        return *this;
    }
    ChunkBuilder& U16(uint16_t v) { return U8(uint8_t(v)).U8(uint8_t(v >> 8)); }
    ChunkBuilder& U32(uint32_t v) { return U16(uint16_t(v)).U16(uint16_t(v >> 16)); }
    ChunkBuilder& I32(int32_t v) { return U32(uint32_t(v)); }
    ChunkBuilder& Str(const std::string& s)
    {
        U16(uint16_t(s.size()));
        m_bytes.insert(m_bytes.end(), s.begin(), s.end());
        return *this;
    }
    ChunkBuilder& Raw(const Bytes& b)
    {
        m_bytes.insert(m_bytes.end(), b.begin(), b.end());
        return *this;
    }
    // A complete chunk: tag, version, body size, body.
    ChunkBuilder& Chunk(const std::string& tag, uint32_t version, const Bytes& body)
    {
        return Header(tag, version, uint32_t(body.size())).Raw(body);
    }
    // A header alone, with any size (for truncated or lying frames).
    ChunkBuilder& Header(const std::string& tag, uint32_t version, uint32_t size)
    {
        for (size_t i = 0; i < 4; ++i)
            U8(i < tag.size() ? uint8_t(tag[i]) : 0);
        return U32(version).U32(size);
    }
    const Bytes& Get() const { return m_bytes; }
    operator Bytes() const { return m_bytes; }

private:
    Bytes m_bytes;
};

} // namespace Qh4Test

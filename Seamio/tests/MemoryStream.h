#pragma once
// A stream in memory behind the C entry points' callback record, for the tests
// and the fuzzers.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "Seamio/CInterface/SeamioCInterface.h"

// A stream in memory behind the callback record; `readLimit` makes reads short.
struct MemoryStream {
    std::vector<unsigned char> bytes;
    std::uint32_t pos = 0;
    std::uint32_t readLimit = 0xFFFFFFFFu;
    bool lie = false; // Read claims more than it was asked for

    Seamio_Stream record()
    {
        Seamio_Stream s{};
        s.size = sizeof(Seamio_Stream);
        s.context = this;
        s.Flush = [](void*) { return true; };
        s.IsEOF = [](void* c) {
            auto* m = static_cast<MemoryStream*>(c);
            return m->pos >= m->bytes.size();
        };
        s.GetSize = [](void* c) { return static_cast<std::uint32_t>(static_cast<MemoryStream*>(c)->bytes.size()); };
        s.Read = [](void* c, std::uint8_t* buffer, std::uint32_t count) -> std::uint32_t {
            auto* m = static_cast<MemoryStream*>(c);
            if (m->lie) return count + 1;
            const std::uint32_t left = m->pos < m->bytes.size() ? static_cast<std::uint32_t>(m->bytes.size()) - m->pos : 0;
            const std::uint32_t n = std::min({count, left, m->readLimit});
            if (n) std::memcpy(buffer, m->bytes.data() + m->pos, n);
            m->pos += n;
            return n;
        };
        s.Write = [](void* c, const std::uint8_t* buffer, std::uint32_t count) -> std::uint32_t {
            auto* m = static_cast<MemoryStream*>(c);
            if (m->pos + count > m->bytes.size()) m->bytes.resize(m->pos + count);
            std::memcpy(m->bytes.data() + m->pos, buffer, count);
            m->pos += count;
            return count;
        };
        s.Tell = [](void* c) { return static_cast<MemoryStream*>(c)->pos; };
        s.SetPos = [](void* c, std::uint32_t p) { static_cast<MemoryStream*>(c)->pos = p; };
        return s;
    }
};


#pragma once
// The input of a fuzz entry point read as fields: bytes and big-endian words, zero
// once the input is used up, so that every input is a complete set of fields.
#include <cstddef>
#include <cstdint>

namespace QorFuzz {

struct Reader {
    const uint8_t* data;
    size_t size;
    size_t at = 0;
    uint8_t byte() { return at < size ? data[at++] : 0; }
    uint32_t word()
    {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i)
            v = (v << 8) | byte();
        return v;
    }
};

} // namespace QorFuzz

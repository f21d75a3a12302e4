// Picture dump bytes through UnDump.
#include "Graphics/ColourMap32bit.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <vector>

// Reads the input as an in-memory file through UnDump; a std::runtime_error counts as a refusal
// and still reaches the fclose.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<uint8_t> copy(data, data + size);
    copy.push_back(0); // fmemopen wants a non-empty buffer
    // Only an empty input exposes the added zero byte to the reader.
    FILE* f = fmemopen(copy.data(), size ? size : 1, "rb");
    if (!f)
        return 0;
    QorSoftware::Graphics::CColourMap32bit image;
    try {
        image.UnDump(f);
    } catch (const std::runtime_error&) {
    }
    std::fclose(f);
    return 0;
}

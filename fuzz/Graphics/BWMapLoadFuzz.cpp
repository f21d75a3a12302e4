// One-bit map bytes through the archived form and, with a size from the first bytes,
// through the run-length reader.
#include "Graphics/BWMapStorage.h"
#include "Graphics/ValueArchiver.h"

#include <cstddef>
#include <cstdint>
#include <stdexcept>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace QorSoftware;
    {
        Archivers::MemoryStreamRW stream(data, size);
        Graphics::CStreamValueArchiver archiver(stream, false);
        Graphics::BWMap map;
        try {
            map.Serialize(archiver);
            std::vector<uint8_t> codes;
            Graphics::CompressRLE(map, codes);
        } catch (const std::exception&) {
        }
    }
    if (size >= 2) {
        // Bounded sizes: the run-length form carries none of its own.
        const unsigned width = data[0] * 4u, height = data[1] % 64u;
        Graphics::BWMap map;
        Graphics::DecompressRLE(map, width, height, std::vector<uint8_t>(data + 2, data + size));
    }
    return 0;
}

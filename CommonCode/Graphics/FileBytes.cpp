/*
 * Reads a file in 64 KiB chunks into the caller's vector and gives up as soon as the size limit
 * would be passed.
 */
#include "Graphics/FileBytes.h"

#include <cstdio>

namespace QorSoftware::Graphics {

bool ReadFileBytes(const std::string& utf8Path, std::vector<uint8_t>& bytes, uint64_t limit)
{
    bytes.clear();
    FILE* f = std::fopen(utf8Path.c_str(), "rb");
    if (!f)
        return false;
    uint8_t chunk[1 << 16];
    size_t n;
    bool ok = true;
    while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) {
        // On refusal the chunks already appended stay in bytes.
        if (bytes.size() + n > limit) {
            ok = false;
            break;
        }
        bytes.insert(bytes.end(), chunk, chunk + n);
    }
    if (std::ferror(f))
        ok = false;
    std::fclose(f);
    return ok;
}

} // namespace QorSoftware::Graphics

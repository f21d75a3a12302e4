// Loads arbitrary bytes as a whole design, as an info block alone and as a JSON
// dump. Any input must end in a status; never a crash, hang or huge allocation.
#include "Qh4/Emb/EmbIO.h"

#include <cstddef>
#include <cstdint>
#include <vector>

using namespace QorSoftware::Qh4;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::vector<uint8_t> bytes(data, data + size);
    Qh4DesignData design;
    if (EmbIO::Load(bytes, design)) {
        // What loads must save and load again.
        std::vector<uint8_t> again;
        if (EmbIO::Save(again, design, EmbIO::OverwriteCountsAndBounds)) {
            Qh4DesignData reloaded;
            if (!EmbIO::Load(again, reloaded))
                __builtin_trap();
        }
    }
    QorSoftware::libQh4::Info info;
    (void)EmbIO::Load(bytes, info);
    std::string json;
    QorSoftware::libQh4::BufferStreamRO stream(data, size);
    (void)EmbIO::DumpToJson(stream, json);
    return 0;
}

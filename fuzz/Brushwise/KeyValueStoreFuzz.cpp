// Any bytes as the drawing library's key/value form V1, with and without its magic:
// a KVSIOException or a store, never a crash or a block beyond the cap; a store read is
// written, read and written again to the same bytes (NaN values compare unequal).
#include "Brushwise/Draw/IO/KeyValueStore.h"
#include "Fundamentals/ArchiverStream.h"

#include <cstddef>
#include <cstdint>

using namespace QorSoftware;
using namespace QorSoftware::Brushwise;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    for (std::uint32_t flags : {0u, kKVSWithMagic}) {
        Archivers::BufferStreamRO in(data, size);
        KeyValueStore store;
        try {
            store = SerializeReadV1(in, KVSReadParams{flags});
        } catch (const KVSIOException&) {
            continue;
        }
        Archivers::MemoryStreamRW out;
        SerializeWriteV1(store, out, KVSWriteParams{flags});
        out.SetPos(0);
        Archivers::MemoryStreamRW again;
        SerializeWriteV1(SerializeReadV1(out, KVSReadParams{flags}), again, KVSWriteParams{flags});
        if (again.Bytes() != out.Bytes())
            __builtin_trap();
    }
    return 0;
}

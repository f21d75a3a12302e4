// Any bytes as a machine hand-over record: entries or a DeserializeException, never
// a crash or a buffer beyond the bytes; what reads is written and read again the same.
#include "Fundamentals/serializing/KeyValueStore.h"

#include <cstddef>
#include <cstdint>

using namespace QorSoftware::KeyValueStore;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const Bytes bytes(data, data + size);
    Container container;
    try {
        Deserialize(bytes, container);
    } catch (const DeserializeException&) {
        return 0;
    }
    // Compared as bytes: a NaN double is not equal to itself.
    const Bytes written = Serialize(container, SerializeVersion::Version1);
    Container again;
    Deserialize(written, again);
    if (Serialize(again, SerializeVersion::Version1) != written)
        __builtin_trap();
    return 0;
}

// Any bytes as a drawing's root chunk: a read result, never a crash, a deep recursion
// or a list sized beyond the bytes; what reads is written and read again to the same bytes.
#include "Brushwise/Draw/IO/Chunks.h"
#include "Brushwise/Draw/Node.h"
#include "Fundamentals/ArchiverStream.h"

#include <cstddef>
#include <cstdint>

using namespace QorSoftware;
using namespace QorSoftware::Brushwise;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Archivers::BufferStreamRO in(data, size);
    CRoot root;
    if (Chunks::ReadRootChunkV0(root, in).error)
        return 0;
    Archivers::MemoryStreamRW out;
    Chunks::WriteRootChunkV0(root, out);
    CRoot again;
    Archivers::BufferStreamRO back(out.Bytes().data(), out.Bytes().size());
    const Chunks::ReadRootResult second = Chunks::ReadRootChunkV0(again, back);
    Archivers::MemoryStreamRW out2;
    Chunks::WriteRootChunkV0(again, out2);
    if (second.error || second.warnings || out2.Bytes() != out.Bytes())
        __builtin_trap();
    return 0;
}

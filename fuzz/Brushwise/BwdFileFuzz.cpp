// Any bytes as a BWD document: an error value or a document, never a crash or a
// buffer beyond the bytes; what reads is written and read again to the same bytes.
#include "Brushwise/Application/BwdFormat.h"
#include "Fundamentals/ArchiverStream.h"

#include <cstddef>
#include <cstdint>

using namespace QorSoftware;
using namespace QorSoftware::Brushwise;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Every option once: plain, then new identities with the style fix.
    {
        Archivers::BufferStreamRO plain(data, size);
        (void)LoadPFFF(plain, LoadPFFFParams{});
    }
    Archivers::BufferStreamRO in(data, size);
    const LoadPFFFResult first = LoadPFFF(in, LoadPFFFParams{true, true, static_cast<EFixUnexpectedStyles>(2)});
    if (first.error)
        return 0;
    SavePFFFSource source;
    source.documentSize = first.documentSize;
    source.backgroundFileBytes = first.backgroundFileBytes;
    source.backgroundSize = first.backgroundSize;
    source.root = first.root.get();
    Archivers::MemoryStreamRW out;
    if (SavePFFFV1(out, source))
        __builtin_trap();
    Archivers::BufferStreamRO again(out.Bytes().data(), out.Bytes().size());
    const LoadPFFFResult second = LoadPFFF(again, {});
    Archivers::MemoryStreamRW out2;
    source.root = second.root.get();
    if (second.error || SavePFFFV1(out2, source) || out2.Bytes() != out.Bytes())
        __builtin_trap();
    return 0;
}

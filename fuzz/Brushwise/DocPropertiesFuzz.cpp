// Any bytes as a drawing's property chunk followed by its notes chunk: false or a
// block, never a crash or a list sized beyond the bytes; what reads is written and read
// again to the same block.
#include "Brushwise/Draw/IO/VectorDrawingDocProperties.h"
#include "Fundamentals/ArchiverStream.h"

#include <cstddef>
#include <cstdint>

using namespace QorSoftware;
using namespace QorSoftware::Brushwise;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Archivers::BufferStreamRO in(data, size);
    CVectorDrawingDocProperties props;
    const bool properties = props.ReadChunk(in);
    const bool notes = props.ReadNotesChunk(in);
    if (!properties && !notes)
        return 0;
    Archivers::MemoryStreamRW out;
    props.WriteChunk(out);
    props.WriteNotesChunk(out);
    CVectorDrawingDocProperties again;
    Archivers::BufferStreamRO back(out.Bytes().data(), out.Bytes().size());
    if (!again.ReadChunk(back) || !again.ReadNotesChunk(back))
        __builtin_trap();
    Archivers::MemoryStreamRW out2;
    again.WriteChunk(out2);
    again.WriteNotesChunk(out2);
    if (out2.Bytes() != out.Bytes())
        __builtin_trap();
    return 0;
}

/*
 * Moves a thread in and out of a stream by converting it to the container's own thread record and
 * leaving the bytes to the chunk code.
 */
#include "Qh4/Emb/EmbThreadChunk.h"

#include "Qh4/Emb/IOConversion.h"
#include "Qh4/IO/BaseArchiver.h"
#include "Qh4/IO/Qh4Chunk.h"

namespace QorSoftware::Qh4 {

void SerializeWriteAsChunk(const CEmbThread& thread, IArchiverStream& stream)
{
    libQh4::StreamArchiver ar(stream, true);
    const libQh4::Thread record = IOConversion::ConvertThread(thread);
    auto chunk = libQh4::Qh4Chunk::CreateChunk(typeid(libQh4::Thread));
    if (!chunk)
        return;
    chunk->Set(record);
    try {
        libQh4::Qh4Chunk::WriteChunk(ar, chunk.get());
    } catch (const libQh4::Qh4Exception&) {
        // a thread the container cannot hold leaves nothing behind
    }
}

bool SerializeReadAsChunk(CEmbThread& thread, IArchiverStream& stream)
{
    libQh4::StreamArchiver ar(stream, false);
    auto chunk = libQh4::Qh4Chunk::ReadChunk(ar, typeid(libQh4::Thread));
    if (!chunk)
        return false;
    // Filled separately, so the caller's thread is assigned only once the chunk has been read and
    // a failure before that leaves it as it was.
    libQh4::Thread record;
    chunk->Get(record);
    thread = IOConversion::ConvertThread(record);
    return true;
}

} // namespace QorSoftware::Qh4

#pragma once
// A thread stored as one complete container "thrd" chunk inside an older archiver
// stream, as object records keep their threads.
#include "Fundamentals/ArchiverStream.h"
#include "Qh4Values/EmbThread.h"

namespace QorSoftware::Qh4 {

// Writes nothing when the chunk cannot be made or its writer refuses.
void SerializeWriteAsChunk(const CEmbThread& thread, IArchiverStream& stream);
// False (thread unchanged) when the chunk was skipped or its version declined;
// a truncated chunk throws libQh4::Qh4Exception -2.
bool SerializeReadAsChunk(CEmbThread& thread, IArchiverStream& stream);

} // namespace QorSoftware::Qh4

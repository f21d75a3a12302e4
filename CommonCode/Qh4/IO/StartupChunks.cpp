#include "Qh4/IO/Qh4Chunk.h"

namespace QorSoftware::libQh4 {

// The container's own chunk classes, in registry order ("info", "nttn", "hoop", "bkgd",
// "sbds", "sbdn", "thrd", the seven colour effects, "aplq", "splt", "muhp", "cut_",
// "cuts"). Each record's chunk class adds its RegisterChunkClass line here.
void RegisterStartupChunks() {}

} // namespace QorSoftware::libQh4

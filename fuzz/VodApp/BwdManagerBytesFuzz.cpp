// Any bytes as a stored background drawing: a manager always, bytes kept as given
// when they read, and a bitmap query that never crashes.
#include "VodApp/bwd/BwdManager.h"

#include <cstddef>
#include <cstdint>

using namespace QorSoftware;
using namespace QorSoftware::VodApp;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::vector<uint8_t> bytes(data, data + size);
    const auto outcome = CBwdManager::FromBwdBytesWithError({400, 300}, bytes);
    if (!outcome.manager.GetDocument() || (!outcome.error && outcome.manager.GetBwdFileBytes() != bytes))
        __builtin_trap();
    (void)outcome.manager.GetBitmapForHoopArea({400, 300}, false);
    return 0;
}

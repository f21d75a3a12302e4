// Fuzzed bytes loaded as a pattern file through the file manager, from a file
// in memory: every load ends with a pattern or an error code, never beyond the
// bytes there are.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "Seamio/Config/QORSDLibCfg.h"
#include "Seamio/Interfaces/ifcSDPattern.h"
#include "Seamio/Storage/ifcSDFileManager.h"
#include "Seamio/tests/MemoryFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool started = InitializeSDLibrary() == 0;
    if (!started) std::abort();
    ifcSDFileManager* manager = ifcSDFileManager::Instance();
    const std::vector<unsigned char> bytes(data, data + size);
    MemoryFile file(bytes);
    std::unique_ptr<ifcSDPattern> pattern(manager->LoadPattern(&file, ".spx"));
    if (!pattern && manager->GetErrorCode() == 0) std::abort();
    if (file.Tell() > size) std::abort();
    return 0;
}

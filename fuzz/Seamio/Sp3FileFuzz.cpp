// Fuzzed bytes loaded as a ".sp3" pattern file through the file manager, from a
// file in memory: every load ends with a pattern or a failure, never beyond the
// bytes there are; a pattern that loads is saved again as a pattern file.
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
    MemoryFile file(std::vector<unsigned char>(data, data + size));
    std::unique_ptr<ifcSDPattern> pattern(manager->LoadPattern(&file, ".sp3"));
    if (file.Tell() > size) std::abort();
    if (pattern) {
        MemoryFile out;
        manager->SavePattern(&out, ".spx", pattern.get());
    }
    return 0;
}

// Fuzzed bytes loaded as a pattern file through the file manager, from a file
// in memory: every load ends with a pattern or an error code, never beyond the
// bytes there are. Each input is loaded with the brand lock on and off, so the
// pattern classes of both brands' layouts are reached.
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
    for (bool locked : {true, false}) {
        manager->SetBrandLock(locked);
        MemoryFile file(bytes);
        std::unique_ptr<ifcSDPattern> pattern(manager->LoadPattern(&file, ".spx"));
        if (!pattern && manager->GetErrorCode() == 0) std::abort();
        if (file.Tell() > size) std::abort();
    }
    manager->SetBrandLock(true);
    return 0;
}

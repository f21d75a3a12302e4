// Fuzzed bytes loaded as a ".vp3" design through the file manager, from a file
// in memory: every load ends with a design or a failure, never beyond the bytes
// there are; a design that loads is saved again into memory.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "Seamio/Config/QORSDLibCfg.h"
#include "Seamio/Interfaces/ifcSDDesign.h"
#include "Seamio/Qor3/SDF_QORVP3Load.h"
#include "Seamio/Storage/ifcSDFileManager.h"
#include "Seamio/tests/MemoryFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool started = InitializeSDLibrary() == 0;
    if (!started) std::abort();
    ifcSDFileManager* manager = ifcSDFileManager::Instance();
    const std::vector<unsigned char> bytes(data, data + size);
    MemoryFile file(bytes);
    std::unique_ptr<ifcSDDesign> design(manager->LoadDesign(&file, ".vp3"));
    if (file.Tell() > size) std::abort();
    if (design) {
        MemoryFile out;
        manager->SaveDesign(&out, ".vp3", design.get());
    }
    MemoryFile summary(bytes);
    SD_DESIGN_PROPERTIES properties;
    SDF_QORVP3Load().Load(&summary, properties);
    return 0;
}

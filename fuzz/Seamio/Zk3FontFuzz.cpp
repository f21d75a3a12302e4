// Fuzzed bytes loaded as an embroidery font through the ".zk3" loader, every
// letter read and the font saved again.
#include "FontFileFuzz.h"
#include "Seamio/Interfaces/ifcSDDesign.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return FuzzFontFile<ifcSDDesign>(data, size, ".zk3");
}

// Fuzzed bytes loaded as a sewing font through the ".sfx" loader, every
// character read and the font saved again.
#include "FontFileFuzz.h"
#include "Seamio/Interfaces/ifcSDPattern.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return FuzzFontFile<ifcSDPattern>(data, size, ".sfx");
}

// One machine stitch-file reader fed arbitrary bytes through the byte load entry
// point; the file name (and so the reader) is fixed per target at build time.
#include "StitchFormats/LoadSave.h"
#include "StitchFormats/Stitches.h"

#include <cstddef>
#include <cstdint>
#include <vector>

#ifndef QOR_FUZZ_FILE_NAME
#error "QOR_FUZZ_FILE_NAME selects the reader"
#endif

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace QorSoftware::StitchFormats;
    const std::vector<std::uint8_t> bytes(data, data + size);
    DesignList designs;
    DesignInfo info;
    const LoadReturn result = Load(bytes, QOR_FUZZ_FILE_NAME, designs, 0, info);
    // A successful load must give a design that saves again.
    if (result.Succeeded() && !designs.empty()) {
        CStitches store(1);
        store.ConvertFromAbsolute(*designs.front(), false);
    }
    return 0;
}

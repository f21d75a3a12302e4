// The fill-pattern icon list: the bytes are read as the list and looked up for a range
// of keys and sizes. Any input must end in records or none; never a crash or a hang.
#include "CanFileManager/SystemFills.h"
#include "Fundamentals/tests/ResourceTestFolder.h"

#include <cstdint>
#include <fstream>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static QorTest::ScratchFolder folder;
    const std::string path = folder.path("icons.txt");
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), std::streamsize(size));
    QorTest::InstallSettings({{"SysFillsIconify", folder.wpath("icons.txt")}});
    auto fills = ShapeListObjects::MakeSystemFills();
    for (int key = -2; key < 40; ++key)
        for (int side : {-1, 0, 39, 40, 48})
            fills->LookupIconify(key, side, side + 8);
    return 0;
}

// Bytes as a stored hoop reference; what reads writes back to the same leading bytes.
#include "Databases/HoopCatalogue.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace QorSoftware::Hoops;
    const std::vector<std::uint8_t> bytes(data, data + size);
    const auto ref = HoopRefFromBytes(bytes, nullptr);
    if (!ref)
        return 0;
    const auto again = HoopRefToBytes(*ref);
    if (!again || again->size() > bytes.size() || !std::equal(again->begin(), again->end(), bytes.begin()))
        std::abort();
    return 0;
}

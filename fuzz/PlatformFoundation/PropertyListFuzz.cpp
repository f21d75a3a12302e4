// Property-list text through the strict reader; what it accepts must write and read back
// to the same value.
#include "Platform/Foundation/Object.h"
#include "Platform/Foundation/PropertyList.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace QorPlatform::Foundation;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto value = ReadPropertyList(text);
    if (!value)
        return 0;
    const auto written = WritePropertyList(*value);
    if (!written)
        __builtin_trap();
    const auto back = ReadPropertyList(*written);
    if (!back || !(*back == *value))
        __builtin_trap();
    return 0;
}

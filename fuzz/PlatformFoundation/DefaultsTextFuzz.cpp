// The line form of a defaults file: whatever the reader keeps writes out as text that
// reads back to the same text again.
#include "Platform/Foundation/UserDefaults.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace QorPlatform::Foundation;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::size_t damaged = 0;
    const auto values = ReadDefaultsText(text, &damaged);
    if (damaged > size)
        __builtin_trap();
    // Compared as text: a number that is no number never equals itself.
    const std::string written = WriteDefaultsText(values);
    std::size_t damagedAgain = 0;
    const auto back = ReadDefaultsText(written, &damagedAgain);
    if (damagedAgain != 0 || back.size() != values.size() || WriteDefaultsText(back) != written)
        __builtin_trap();
    return 0;
}

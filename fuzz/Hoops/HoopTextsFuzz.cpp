// Bytes as the multipart and overlap-area texts of a hoop record: parts come in pairs
// of the pieces that the area reading counts one by one.
#include "Hoops/HoopDatabase.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace QorSoftware::Hoops;
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto parts = ParseMultiparts(text);
    const auto rects = ParseRects(text);
    if ((!parts.empty() && parts.size() * 2 != rects.size()) || rects.size() > size)
        std::abort();
    return 0;
}

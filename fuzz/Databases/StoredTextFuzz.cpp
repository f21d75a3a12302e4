// Column text through the stored-form decoder; what it decodes encodes and decodes
// back to the same bytes.
#include "Databases/StoredTextForm.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace QorSoftware::Data;
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto bytes = ConvertStoredTextToBinary(text);
    if (bytes.size() > 3 * size) // a marker stands for three bytes
        std::abort();
    if (ConvertStoredTextToBinary(ConvertBinaryToStoredText(bytes.data(), bytes.size())) != bytes)
        std::abort();
    std::uint64_t length = 0;
    unsigned char* copy = Db_ConvertTextToBinary(text.c_str(), &length);
    Db_FreeBinary(copy);
    return 0;
}

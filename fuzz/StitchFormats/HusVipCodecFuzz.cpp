// The HUS/VIP decoder fed arbitrary bytes: the first two bytes give the expected size.
#include "StitchFormats/HusVipCompressor/HusVipCodec.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    const size_t expected = static_cast<size_t>(data[0] | (data[1] << 8));
    std::vector<std::uint8_t> out(expected + 1);
    auto codec = QorSoftware::StitchFormats::MakeHusVipCodec();
    codec->Decompress("Command", data + 2, size - 2, out.data(), expected);
    return 0;
}

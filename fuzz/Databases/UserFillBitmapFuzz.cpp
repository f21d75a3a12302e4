// A user fill row from bytes: width and height (16 bits each, little-endian), then the
// Base64 data text. A picture comes back only at the row's own size.
#include "Databases/UserFills.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace QorSoftware::Data;
    if (size < 4)
        return 0;
    UserFillData row;
    row.Width = int16_t(data[0] | (data[1] << 8));
    row.Height = int16_t(data[2] | (data[3] << 8));
    row.Data.assign(reinterpret_cast<const char*>(data + 4), size - 4);
    row.CompressedDataSize = int(size - 4);
    if (const auto picture = GetBitmap(row))
        if (picture->GetSize().width != row.Width || picture->GetSize().height != row.Height)
            std::abort();
    return 0;
}

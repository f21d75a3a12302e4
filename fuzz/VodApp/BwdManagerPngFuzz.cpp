// Any bytes as a placed picture file: a manager with a picture, never a crash; the
// first four bytes pick the placement scale so that both paths are reached.
#include "VodApp/bwd/BwdManager.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

using namespace QorSoftware;
using namespace QorSoftware::VodApp;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    float scale = 1.0f;
    if (size >= 4) {
        std::memcpy(&scale, data, 4);
        data += 4;
        size -= 4;
    }
    const std::vector<uint8_t> png(data, data + size);
    const CBwdManager m = CBwdManager::FromPngFileBytesAndTransform(png, {scale, 0, 0, scale, 0, 0}, 72, 72, {300, 200});
    if (!m.GetDocument() || !m.GetDocument()->Bitmap().GetBitmap().image)
        __builtin_trap();
    return 0;
}

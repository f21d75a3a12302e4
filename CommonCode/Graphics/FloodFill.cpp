#include "Graphics/FloodFill.h"

#include "Graphics/ImageEnhance.h"
#include "Graphics/PlatformImageBridge.h"

#include <cstring>

namespace QorSoftware::Graphics {

void CImageEnhance::FloodFill(CColourMap32bit* image, uint32_t x, uint32_t y, RGBA colour, int tolerance)
{
    if (image == nullptr)
        return;
    const SizeI size = image->GetSize();
    if (x >= uint32_t(size.width) || y >= uint32_t(size.height) || image->GetData() == nullptr)
        return;
    uint32_t fill;
    std::memcpy(&fill, &colour, 4);
    FloodFillImpl::SimplePixelReader<uint32_t> reader{image->GetData(), size.width};
    const uint32_t seed = FloodFillImpl::GetAt(reader, int32_t(x), int32_t(y));
    const CommonTypes::PointI start{int32_t(x), int32_t(y)};
    auto getScan = [](const FloodFillImpl::SimplePixelReader<uint32_t>& r, int32_t row) {
        return FloodFillImpl::GetScan(r, row);
    };
    auto getAt = [](FloodFillImpl::SimplePixelReader<uint32_t>& r, int32_t px, int32_t py) -> uint32_t& {
        return FloodFillImpl::GetAt(r, px, py);
    };
    if (tolerance == 0) {
        FloodFill4(reader, getScan, [seed](uint32_t p) { return p == seed; }, reader, getAt, start, 0, 0,
                   size.width - 1, size.height - 1, fill);
        return;
    }
    const int w = static_cast<int>(static_cast<double>(tolerance) / 100.0 * 255.0);
    int lo[4], hi[4];
    for (int b = 0; b < 4; ++b) {
        const int v = (seed >> (8 * b)) & 0xFF;
        lo[b] = v - w;
        hi[b] = v + w;
    }
    auto near = [lo, hi](uint32_t p) {
        for (int b = 0; b < 4; ++b) {
            const int v = (p >> (8 * b)) & 0xFF;
            if (v < lo[b] || v > hi[b])
                return false;
        }
        return true;
    };
    FloodFill4(reader, getScan, near, reader, getAt, start, 0, 0, size.width - 1, size.height - 1, fill);
}

} // namespace QorSoftware::Graphics

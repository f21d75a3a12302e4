#pragma once
// The one picture type of the graphics library: width, height, a premultiplied flag
// and rows of 32-bit words 0xAABBGGRR (memory order red, green, blue, alpha), top
// row first, no padding.
#include "Fundamentals/CommonTypes.h"
#include "Fundamentals/Optional.h"

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace QorSoftware::Graphics {

using CommonTypes::PointI;
using CommonTypes::RectI;
using CommonTypes::SizeI;

// Premultiplication of the three colour channels by alpha. The channels are treated
// alike, so both pixel layouts are served; alpha never changes.
uint32_t PremultiplyARGB(uint32_t word);
void PremultiplyARGB(uint8_t& alpha, uint8_t& c0, uint8_t& c1, uint8_t& c2);
uint32_t UnPremultiplyARGB(uint32_t word);
void UnPremultiplyARGB(uint8_t& alpha, uint8_t& c0, uint8_t& c1, uint8_t& c2);

// ABGR <-> ARGB: exchanges the red and blue bytes, keeps green and alpha.
constexpr uint32_t SwapRedBlue(uint32_t w)
{
    return (w & 0xFF00FF00u) | ((w & 0xFFu) << 16) | ((w >> 16) & 0xFFu);
}

class CColourMap32bit {
public:
    using PixelStore = std::vector<uint32_t>;

    struct Detached {
        PixelStore pixels;
        SizeI size;
        bool premultiplied = false;
    };
    struct ImplDataRef {
        uint32_t& width;
        uint32_t& height;
        bool& premultiplied;
        PixelStore& pixels;
    };

    CColourMap32bit();
    CColourMap32bit(uint32_t width, uint32_t height);
    CColourMap32bit(const CColourMap32bit&) = delete;
    CColourMap32bit& operator=(const CColourMap32bit&) = delete;
    virtual ~CColourMap32bit();

    void InitImpl();
    void DeinitImpl();

    SizeI GetSize() const;
    uint32_t* GetData();
    const uint32_t* GetData() const;
    void SetData(const uint32_t* source, uint32_t width, uint32_t height);
    void ResizeAndFill(uint32_t count, uint32_t value);
    void Fill(uint32_t word);
    ImplDataRef ImplData();
    Detached detach();
    void swap(CColourMap32bit& other);
    std::unique_ptr<CColourMap32bit> Clone() const;

    void ConvertToPremultipliedAlpha();
    void ConvertToUnPremultipliedAlpha();
    bool IsFullyTransparent() const;
    bool HasTransparency() const;

    // Dump form: "CColourMap32bit", width, height, pixels (little-endian words).
    void Dump(FILE* stream) const;
    // Throws std::runtime_error("Unable to load CColourMap32bit") on a wrong magic, a
    // size whose pixel count does not fit 32 bits, or a file that ends early; the
    // picture is then unchanged.
    void UnDump(FILE* stream);

    // Geometry.
    std::unique_ptr<CColourMap32bit> CropBitmap(const RectI& rect) const;
    RectI MakeAutoCroppingForTransparent(CColourMap32bit* output) const;
    RectI MakeAutoCropping(uint32_t colour, CColourMap32bit* output) const;
    void FlipX();
    void FlipY();
    bool ResizeNearestColour(SizeI newSize);
    void CopyRectangleAreaTo(CColourMap32bit& destination, const RectI& source, PointI position) const;
    void DrawParallelLine(uint32_t colour, int32_t x, int32_t y, int32_t dx, int32_t dy, int32_t error);
    void DrawThickenedLine(uint32_t colour, int32_t x0, int32_t y0, int32_t x1, int32_t y1, double thickness);

    // Transparency and colour queries.
    void RemoveTransparency(uint8_t red, uint8_t green, uint8_t blue);
    void RemoveTransparency(uint32_t colour);
    bool FindBackgroundColor(uint32_t& colour) const;
    optional<uint32_t> FindOneUnusedSolidColour(optional<uint32_t> preferred) const;

    bool premultiplied = false;

private:
    void SetPixelClipped(int32_t x, int32_t y, uint32_t colour);

    std::unique_ptr<PixelStore> m_store;
    uint32_t m_width = 0;
    uint32_t m_height = 0;
};

// Background criteria of the automatic cropping.
struct FullyTransparentCriteria {
    bool operator()(uint32_t word) const { return word <= 0x00FFFFFFu; }
};
struct ExactMatchCriteria {
    uint32_t colour;
    bool operator()(uint32_t word) const { return word == colour; }
};

template <class Criteria>
RectI MakeAutoCroppedWithBackgroundCriteriaT(const CColourMap32bit& image, Criteria isBackground,
                                             CColourMap32bit* output)
{
    const SizeI size = image.GetSize();
    const int32_t w = size.width, h = size.height;
    int32_t minX = w + 1, minY = h + 1, maxX = -1, maxY = -1;
    const uint32_t* px = image.GetData();
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            if (isBackground(px[static_cast<size_t>(y) * w + x]))
                continue;
            if (x < minX) minX = x;
            if (x + 1 > maxX) maxX = x + 1;
            if (y < minY) minY = y;
            if (y + 1 > maxY) maxY = y + 1;
        }
    RectI result{0, 0, w, h};
    if (maxX >= minX && maxY >= minY)
        result = RectI{minX, minY, maxX, maxY};
    if (output) {
        if (auto crop = image.CropBitmap(result)) {
            const SizeI cs = crop->GetSize();
            output->SetData(crop->GetData(), cs.width, cs.height);
        }
    }
    return result;
}

RectI MakeAutoCroppedWithBackgroundCriteria(const CColourMap32bit& image,
                                            const std::function<bool(uint32_t)>& isBackground,
                                            CColourMap32bit* output);

// Composites pixels of alpha at least minimumAlpha (0 when absent) over the colour.
void MakeOpaque(CColourMap32bit& image, uint32_t colour, optional<uint8_t> minimumAlpha);
// Null when every alpha is already 0 or 255; otherwise a copy with alpha above the
// threshold made opaque and the rest fully transparent.
std::unique_ptr<CColourMap32bit> CreateBitmapWithPixelsFullyOpaqueOrFullyTransparent(const CColourMap32bit& image,
                                                                                     uint8_t threshold);

} // namespace QorSoftware::Graphics

#pragma once
// A bitmap representation of a picture: rows of samples in memory order with a colour
// space, an alpha layout and a size in points, decoded from and encoded to PNG, JPEG
// and TIFF bytes. Colour profiles and ink pictures are converted to sRGB on decoding.
#include "Platform/Graphics/ImageRep.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <new>
#include <optional>
#include <type_traits>
#include <vector>

namespace QorPlatform::Graphics {

enum BitmapFormat : uint32_t {
    BitmapFormatAlphaFirst = 1,
    BitmapFormatAlphaNonpremultiplied = 2,
    BitmapFormatFloatingPoint = 4,
    // The samples of a 32-bit pixel are the bytes of one little-endian word, the first
    // sample in its highest byte.
    BitmapFormatThirtyTwoBitLittleEndian = 1u << 9,
};
// The drawing target's own layout (cairo's ARGB32): 8-bit premultiplied alpha, red, green
// and blue in one native word. Contexts draw into it and it is drawn from without a
// converted copy; Create takes it with 8-bit RGB samples and alpha only.
inline constexpr uint32_t kBitmapFormatDrawingTarget = BitmapFormatAlphaFirst | BitmapFormatThirtyTwoBitLittleEndian;

enum class BitmapFileType { Tiff, Png, Jpeg };

struct BitmapEncodeProperties {
    // 0.0 smallest file to 1.0 best quality (JPEG only).
    std::optional<float> compressionFactor;
    // How the factor becomes the encoder's 0-100 quality; 100 x factor when empty.
    std::function<int(float)> qualityForFactor;
    // PNG only: written for speed (a low zlib level and one row filter) rather than size;
    // the pixels are the same.
    bool fastPng = false;
};

// Zeroed bytes, as fresh pages that the system zeroes when they are first touched, so a
// new picture is not zeroed twice and its pages are touched where it is drawn. Blocks of
// kLargePictureBytes and more are mapped in large pages: drawing walks a big picture
// across its rows, a page apart each, and small pages would miss the address cache at
// nearly every step. Null when the system has no memory.
void* AllocateZeroedPictureBytes(size_t bytes) noexcept;
void FreePictureBytes(void* p, size_t bytes) noexcept;
inline constexpr size_t kLargePictureBytes = size_t(8) << 20;

// Elements are value-initialised by that zeroing; vectors of it must only grow into
// fresh allocations (never after shrinking).
template <class T>
struct ZeroedAllocator {
    static_assert(std::is_trivial_v<T>);
    using value_type = T;
    ZeroedAllocator() = default;
    template <class U>
    ZeroedAllocator(const ZeroedAllocator<U>&) noexcept
    {
    }
    T* allocate(size_t n)
    {
        if (n > SIZE_MAX / sizeof(T))
            throw std::bad_alloc();
        if (void* p = AllocateZeroedPictureBytes(n * sizeof(T)))
            return static_cast<T*>(p);
        throw std::bad_alloc();
    }
    void deallocate(T* p, size_t n) noexcept { FreePictureBytes(p, n * sizeof(T)); }
    template <class U>
    void construct(U*) noexcept
    {
    }
    template <class U, class... Args>
    void construct(U* p, Args&&... args)
    {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
    template <class U>
    bool operator==(const ZeroedAllocator<U>&) const noexcept
    {
        return true;
    }
};
using ZeroedBytes = std::vector<uint8_t, ZeroedAllocator<uint8_t>>;

class BitmapImageRep final : public ImageRep {
public:
    // Decoded pictures larger than this many pixels are refused.
    static uint64_t MaxPixels();
    static void SetMaxPixelsForTesting(uint64_t limit);

    // Null when the layout is inconsistent, the size is not positive or over the limit.
    // bytesPerRow and bitsPerPixel 0 let the representation choose.
    static std::shared_ptr<BitmapImageRep> Create(int32_t pixelsWide, int32_t pixelsHigh, int32_t bitsPerSample,
                                                  int32_t samplesPerPixel, bool hasAlpha, bool isPlanar,
                                                  ColorSpaceName colorSpace, uint32_t bitmapFormat,
                                                  int32_t bytesPerRow, int32_t bitsPerPixel);
    // Decodes PNG, JPEG or TIFF bytes; null when they cannot be decoded.
    static std::shared_ptr<BitmapImageRep> ImageRepWithData(const uint8_t* bytes, size_t count);
    // The same, where a JPEG may be decoded reduced by 2, 4 or 8 while its longer side
    // keeps at least fitSide pixels (0: never reduced); the size in points stays the
    // file's.
    static std::shared_ptr<BitmapImageRep> ImageRepWithData(const uint8_t* bytes, size_t count, uint32_t fitSide);
    // JPEG bytes straight into opaque 32-bit words (argb: red in the third byte, else in
    // the lowest), the same pixels and size in points that ImageRepWithData gives, without
    // its copy. NeedsConversion: ink or profiled colour; decode through ImageRepWithData.
    enum class WordsResult { Decoded, NeedsConversion, Failed };
    // A bitmap in the drawing target's layout from premultiplied 8-bit words with red in
    // the lowest byte and alpha in the highest (RGBA bytes in memory), rows `width` words
    // apart; bottomUp puts the last given row at the top. Colour above alpha is clamped,
    // as drawing an RGBA bitmap of those bytes clamps it, so drawing converts nothing.
    // Null for a size that is not positive or over the limit, or no words.
    static std::shared_ptr<BitmapImageRep> DrawingTargetFromPremultipliedRGBA(const uint32_t* rgba, int32_t width,
                                                                              int32_t height, bool bottomUp,
                                                                              ColorSpaceName colorSpace);
    static WordsResult DecodeJpegToWords(const uint8_t* bytes, size_t count, bool argb, std::vector<uint32_t>& words,
                                         int32_t& width, int32_t& height, SizeF& points);

    Kind GetKind() const override { return Kind::Bitmap; }
    int32_t PixelsWide() const override { return m_width; }
    int32_t PixelsHigh() const override { return m_height; }
    ColorSpaceName GetColorSpaceName() const override { return m_colorSpace; }
    void Draw(cairo_t* cr, double x, double y, double width, double height, double opacity) const override;

    int32_t BitsPerSample() const { return m_bitsPerSample; }
    int32_t SamplesPerPixel() const { return m_samples; }
    int32_t BitsPerPixel() const { return m_bitsPerPixel; }
    int32_t BytesPerRow() const { return m_bytesPerRow; }
    bool HasAlpha() const { return m_hasAlpha; }
    bool IsPlanar() const { return m_planar; }
    uint32_t GetBitmapFormat() const { return m_format; }
    // Writing through the mutable form may leave colour above alpha, which a
    // representation in the drawing target's layout then checks for before it is drawn.
    uint8_t* BitmapData()
    {
        m_wordsKeptPremultiplied = false;
        return m_data.data();
    }
    const uint8_t* BitmapData() const { return m_data.data(); }
    bool HasDrawingTargetLayout() const { return (m_format & BitmapFormatThirtyTwoBitLittleEndian) != 0; }
    // In the drawing target's layout: the words for a context to draw into in place, any
    // colour above alpha first clamped, as the conversion to premultiplied words clamps it.
    // Rows are BytesPerRow apart. Null in other layouts.
    uint32_t* DrawingTargetWords();

    void SetSize(SizeF points) override;

    std::shared_ptr<BitmapImageRep> Copy() const;
    // The same pixels tagged with another RGB colour space.
    std::shared_ptr<BitmapImageRep> RetaggedWithColorSpace(ColorSpaceName colorSpace) const;
    // File bytes; empty when the representation cannot be encoded so.
    std::vector<uint8_t> RepresentationUsingType(BitmapFileType type, const BitmapEncodeProperties& properties) const;
    // File bytes straight from 8-bit rows of the caller's, stride bytes apart, without the
    // copies of a representation: JPEG from R G B X bytes (the fourth unused), as
    // RepresentationUsingType encodes an RGB representation; PNG from one grey byte a
    // pixel at a zlib level 0-9. dpi <= 0 records no resolution. Empty on failure.
    static std::vector<uint8_t> JpegFromRGBXRows(const uint8_t* rows, uint32_t width, uint32_t height, size_t stride,
                                                 const BitmapEncodeProperties& properties, float dpi);
    static std::vector<uint8_t> PngFromGreyRows(const uint8_t* rows, uint32_t width, uint32_t height, size_t stride,
                                                int zlibLevel, float dpi);

    // The first four samples of one pixel as 8-bit values, 0 where absent (row 0 at the top).
    void GetSamples8(int32_t x, int32_t y, uint8_t samples[4]) const;
    // Whole picture as cairo's premultiplied ARGB32 words, and back.
    std::vector<uint32_t> ToPremultipliedARGB32() const;
    // The same into PixelsWide x PixelsHigh words of the caller's.
    void ToPremultipliedARGB32(uint32_t* out) const;
    // The same words a sample at a time for every layout: the check of the row loops
    // that ToPremultipliedARGB32 runs for 8-bit RGB and RGBA.
    std::vector<uint32_t> ToPremultipliedARGB32Plain() const;
    void FromPremultipliedARGB32(const uint32_t* argb, int32_t stridePixels);

private:
    // 8-bit RGB, or RGBA with alpha last: read a row at a time.
    bool HasRowLayout() const;
    // In the drawing target's layout: no colour above alpha in any word.
    bool WordsArePremultiplied() const;
    BitmapImageRep() = default;

    ZeroedBytes m_data;
    int32_t m_width = 0;
    int32_t m_height = 0;
    int32_t m_bitsPerSample = 8;
    int32_t m_samples = 4;
    int32_t m_bitsPerPixel = 32;
    int32_t m_bytesPerRow = 0;
    bool m_hasAlpha = true;
    bool m_planar = false;
    bool m_sizeSet = false;
    // No outside write since the zeroed start, so every word is premultiplied as
    // contexts leave it.
    bool m_wordsKeptPremultiplied = true;
    uint32_t m_format = 0;
    ColorSpaceName m_colorSpace = ColorSpaceName::CalibratedRGB;
};

} // namespace QorPlatform::Graphics

/*
 * Holds pictures as rows of 8- or 16-bit samples and moves them between encoded files, cairo and
 * the caller. Premultiplied 0xAARRGGBB words are the common currency: conversion turns the stored
 * layouts into them, and drawing and most encoding start from them. Decoders write through an
 * allocation callback into a buffer that the finished picture takes over, after any colour
 * conversion. The drawing target layout already holds such words, so it is copied, handed out or
 * drawn directly, but only after a check or clamp that no colour exceeds alpha, unless the picture
 * is flagged as keeping that rule.
 */
#include "Platform/Graphics/BitmapImageRep.h"

#include "Platform/Graphics/CodecShims.h"

#include <lcms2.h>
#include <sys/mman.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace QorPlatform::Graphics {

// Bytes are also picked by position below: alpha is read as the fourth byte of a word, and the
// high half of a 16-bit sample at offset 1. Both hold in little-endian order only.
static_assert(std::endian::native == std::endian::little, "cairo's native words are the drawing layout's");

namespace {

// 2 MiB, used both as the alignment of a large block and as the unit of its length.
constexpr size_t kLargePage = size_t(2) << 20;

// Rounds up to whole large pages, so 3 MiB becomes 4 MiB. Allocation and release both use it, so
// they agree on the mapped length without storing it.
size_t LargeMappingBytes(size_t bytes) { return (bytes + kLargePage - 1) / kLargePage * kLargePage; }

} // namespace

// Small blocks come from calloc and large ones from an anonymous mapping; both start out zero,
// which the picture code relies on. Returns null on failure and does not throw. The block must go
// back through FreePictureBytes with the same byte count.
void* AllocateZeroedPictureBytes(size_t bytes) noexcept
{
    // A request for 0 bytes still asks for one, because calloc(0) may return null and that would
    // look like a failure.
    if (bytes < kLargePictureBytes)
        return std::calloc(bytes ? bytes : 1, 1);
    // Rounding up adds less than one large page and the mapping below adds one more, so this bound
    // keeps both sums from wrapping round.
    if (bytes > SIZE_MAX - 2 * kLargePage)
        return nullptr;
    // Mapped a large page more than needed, then cut to start on a large page.
    const size_t length = LargeMappingBytes(bytes);
    void* mapped = mmap(nullptr, length + kLargePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        return nullptr;
    auto* raw = static_cast<uint8_t*>(mapped);
    // The first large-page boundary at or after raw. If raw is at 5 MiB, start is at 6 MiB: the 1
    // MiB in front is unmapped, and so is the 1 MiB left over behind the block. If raw is already
    // aligned, the whole spare page goes from the end.
    auto* start = reinterpret_cast<uint8_t*>((reinterpret_cast<uintptr_t>(raw) + kLargePage - 1) / kLargePage * kLargePage);
    if (start > raw)
        munmap(raw, size_t(start - raw));
    if (const size_t tail = size_t(raw + length + kLargePage - (start + length)))
        munmap(start + length, tail);
    // Only advice: without large pages the block is ordinary zeroed memory.
    madvise(start, length, MADV_HUGEPAGE);
    return start;
}

// The size chooses between free and munmap and gives the length to unmap, so it must be the one
// passed at allocation. A different size could hand a mapping to free or leave part of it mapped.
void FreePictureBytes(void* p, size_t bytes) noexcept
{
    if (!p)
        return;
    if (bytes < kLargePictureBytes)
        std::free(p);
    else
        munmap(p, LargeMappingBytes(bytes));
}

namespace {

// One limit for the whole process, 100 million pixels at the start. Atomic, so a decode on one
// thread may read it while another changes it.
std::atomic<uint64_t> g_maxPixels{100u * 1000u * 1000u};

bool IsRGBSpace(ColorSpaceName cs)
{
    return cs == ColorSpaceName::CalibratedRGB || cs == ColorSpaceName::DeviceRGB || cs == ColorSpaceName::SRGB;
}

// Samples per pixel without alpha: 3 for the RGB spaces, 4 for CMYK, and 1 for every other space,
// which is handled as grey.
int ColourSamples(ColorSpaceName cs)
{
    if (IsRGBSpace(cs))
        return 3;
    if (cs == ColorSpaceName::DeviceCMYK)
        return 4;
    return 1;
}

// Releases what the decoder left in d on every way out of a function, including the early returns
// after a failed decode.
struct DecodedGuard {
    qor_decoded d{};
    ~DecodedGuard() { qor_decoded_free(&d); }
};

struct BufferGuard {
    qor_buffer b{};
    ~BufferGuard() { qor_buffer_free(&b); }
};

// Copies the encoder's output into a vector while the guard still owns the buffer. A failed encode
// and a missing buffer both give an empty vector, which is how callers see the failure.
std::vector<uint8_t> EncodedBytes(int ok, const BufferGuard& g)
{
    if (!ok || !g.b.data)
        return {};
    return std::vector<uint8_t>(g.b.data, g.b.data + g.b.size);
}

// The encoder's 0-100 quality for the properties' compression factor.
int JpegQuality(const BitmapEncodeProperties& properties)
{
    // Without a factor 0.75 is used, which gives quality 75. A caller's own mapping replaces the
    // multiplication by 100, but its result is clamped as well: a factor of 1.5 gives 150 and ends
    // as 100.
    const float factor = properties.compressionFactor.value_or(0.75f);
    const int quality = properties.qualityForFactor ? properties.qualityForFactor(factor)
                                                    : int(std::lround(double(factor) * 100.0));
    return std::clamp(quality, 0, 100);
}

// Converts ink or profiled colour into sRGB in place; false when the profile is unusable
// for these pixels (they are then taken as they are, or by the plain ink formula).
bool TransformWithProfile(qor_decoded& d, ZeroedBytes& rgba)
{
    // An ICC profile starts with a 128-byte header, so anything shorter cannot be one. The upper
    // bound keeps the size within the 32-bit parameter that it is cast to.
    if (!d.icc || d.icc_size < 128 || d.icc_size > 0x7FFFFFFF)
        return false;
    cmsHPROFILE in = cmsOpenProfileFromMem(d.icc, static_cast<cmsUInt32Number>(d.icc_size));
    if (!in)
        return false;
    const cmsColorSpaceSignature space = cmsGetColorSpace(in);
    cmsHPROFILE out = cmsCreate_sRGBProfile();
    cmsHTRANSFORM t = nullptr;
    const size_t count = size_t(d.width) * d.height;
    // The profile must describe the kind of pixels that were decoded. A grey profile, or a CMYK
    // profile on RGB pixels, matches neither branch, so t stays null and the result is false.
    if (d.is_cmyk && space == cmsSigCmykData) {
        // Inverted files store 255 for no ink; the REV format lets lcms turn the values round
        // while reading. The output is four bytes per pixel, so the caller has to drop the fourth
        // to get RGB.
        t = cmsCreateTransform(in, d.cmyk_inverted ? TYPE_CMYK_8_REV : TYPE_CMYK_8, out, TYPE_RGBA_8,
                               INTENT_PERCEPTUAL, 0);
        if (t) {
            rgba.assign(count * 4, 0xFF);
            for (uint32_t y = 0; y < d.height; ++y)
                cmsDoTransform(t, d.pixels + size_t(y) * d.width * 4, rgba.data() + size_t(y) * d.width * 4,
                               d.width);
            for (size_t i = 0; i < count; ++i)
                rgba[i * 4 + 3] = 0xFF;
        }
    } else if (!d.is_cmyk && space == cmsSigRgbData) {
        const cmsUInt32Number fmt = d.channels == 4 ? TYPE_RGBA_8 : TYPE_RGB_8;
        t = cmsCreateTransform(in, fmt, out, fmt, INTENT_PERCEPTUAL, d.channels == 4 ? cmsFLAGS_COPY_ALPHA : 0);
        if (t) {
            // The samples are copied first and then transformed in place, row by row. This works
            // because input and output use the same pixel format, and d.pixels stays as decoded.
            rgba.assign(d.pixels, d.pixels + count * d.channels);
            for (uint32_t y = 0; y < d.height; ++y) {
                uint8_t* row = rgba.data() + size_t(y) * d.width * d.channels;
                cmsDoTransform(t, row, row, d.width);
            }
        }
    }
    // Reached with or without a transform, so both profiles are closed in each case. The transform
    // goes first, then the profiles it was made from.
    if (t)
        cmsDeleteTransform(t);
    cmsCloseProfile(out);
    cmsCloseProfile(in);
    return t != nullptr;
}

} // namespace

uint64_t BitmapImageRep::MaxPixels() { return g_maxPixels.load(); }
void BitmapImageRep::SetMaxPixelsForTesting(uint64_t limit) { g_maxPixels.store(limit); }

// Checks the layout, fills in defaults and returns a zeroed picture, or null for a layout that the
// rest of the class does not handle. A bitsPerPixel or bytesPerRow of 0 means that it is worked
// out here.
std::shared_ptr<BitmapImageRep> BitmapImageRep::Create(int32_t w, int32_t h, int32_t bps, int32_t spp, bool hasAlpha,
                                                       bool isPlanar, ColorSpaceName cs, uint32_t format,
                                                       int32_t bytesPerRow, int32_t bitsPerPixel)
{
    // Both sizes are known to be positive after this test, so the unsigned casts further down keep
    // their values.
    if (w <= 0 || h <= 0 || isPlanar || (bps != 8 && bps != 16) || (format & BitmapFormatFloatingPoint))
        return nullptr;
    // Word-order samples only as the drawing target keeps them, rows whole words apart.
    if ((format & BitmapFormatThirtyTwoBitLittleEndian) &&
        (format != kBitmapFormatDrawingTarget || bps != 8 || !hasAlpha || !IsRGBSpace(cs) ||
         (bitsPerPixel != 0 && bitsPerPixel != 32) || bytesPerRow % 4 != 0))
        return nullptr;
    // The sample count must fit the colour space exactly: RGB takes 3, or 4 with alpha, and CMYK
    // takes 4 or 5. Later code finds alpha at the last sample through this count.
    if (spp != ColourSamples(cs) + (hasAlpha ? 1 : 0))
        return nullptr;
    // Multiplied in 64 bits, since two large 32-bit sides would overflow an int32_t product.
    if (uint64_t(w) * uint64_t(h) > MaxPixels())
        return nullptr;
    const int32_t minBpp = bps * spp;
    if (bitsPerPixel == 0)
        bitsPerPixel = minBpp;
    // A pixel may be wider than its samples, such as RGB in 32 bits with a spare byte, but it must
    // be whole bytes because pixels are addressed by byte steps.
    if (bitsPerPixel < minBpp || bitsPerPixel % 8 != 0 || bitsPerPixel > 128)
        return nullptr;
    const uint64_t minRow = uint64_t(w) * (bitsPerPixel / 8);
    // Rows are padded to 16 bytes: 5 pixels of 4 bytes need 20 and get 32. A row that needs more
    // than INT32_MAX is cut to that value here, and the next test then refuses it.
    if (bytesPerRow == 0)
        bytesPerRow = int32_t(std::min<uint64_t>((minRow + 15) / 16 * 16, INT32_MAX));
    if (uint64_t(bytesPerRow) < minRow)
        return nullptr;
    auto rep = std::shared_ptr<BitmapImageRep>(new BitmapImageRep());
    rep->m_data.resize(size_t(bytesPerRow) * size_t(h));
    rep->m_width = w;
    rep->m_height = h;
    rep->m_bitsPerSample = bps;
    rep->m_samples = spp;
    rep->m_bitsPerPixel = bitsPerPixel;
    rep->m_bytesPerRow = bytesPerRow;
    rep->m_hasAlpha = hasAlpha;
    rep->m_format = format;
    rep->m_colorSpace = cs;
    // One point per pixel, that is 72 dpi, until SetSize says otherwise.
    rep->m_size = SizeF{double(w), double(h)};
    return rep;
}

// Takes tightly packed words 0xAABBGGRR, top row first or last, and builds a picture in the
// drawing target layout. Null comes back for null input and for whatever Create refuses, including
// a colour space that is not RGB.
std::shared_ptr<BitmapImageRep> BitmapImageRep::DrawingTargetFromPremultipliedRGBA(const uint32_t* rgba, int32_t width,
                                                                                   int32_t height, bool bottomUp,
                                                                                   ColorSpaceName colorSpace)
{
    if (!rgba)
        return nullptr;
    auto rep = Create(width, height, 8, 4, true, false, colorSpace, kBitmapFormatDrawingTarget, 0, 32);
    if (!rep)
        return nullptr;
    const size_t rowWords = size_t(width);
    for (size_t row = 0; row < size_t(height); ++row) {
        // Source rows are exactly width words apart. With bottomUp and a height of 3, row 0 reads
        // source row 2 and row 2 reads source row 0.
        const uint32_t* from = rgba + (bottomUp ? size_t(height) - 1 - row : row) * rowWords;
        // The destination stride comes from Create and can be longer than the row, so it is
        // applied in bytes. It is a multiple of 16, so each row starts on a whole word.
        uint32_t* to = reinterpret_cast<uint32_t*>(rep->m_data.data() + row * size_t(rep->m_bytesPerRow));
        // The new picture is zero already: runs of empty pixels are skipped, unwritten (and
        // their pages untouched).
        constexpr size_t kRun = 16;
        // A width of 20 gives one run of 16 and one of 4. A run is skipped only when the OR of its
        // words is 0; one non-empty pixel makes the whole run be written.
        for (size_t x0 = 0; x0 < rowWords; x0 += kRun) {
            const size_t x1 = std::min(rowWords, x0 + kRun);
            uint32_t any = 0;
            for (size_t x = x0; x < x1; ++x)
                any |= from[x];
            if (any == 0)
                continue;
            // For example 0x80FF2010 has alpha 0x80, red 0x10, green 0x20 and blue 0xFF. Blue is
            // cut to 0x80 and the stored word is 0x80102080.
            for (size_t x = x0; x < x1; ++x) {
                // Red and blue swapped, each colour at most alpha: branch-free so that it vectorizes.
                const uint32_t w = from[x], a = w >> 24;
                to[x] = a << 24 | std::min(w & 0xFFu, a) << 16 | std::min((w >> 8) & 0xFFu, a) << 8 |
                        std::min((w >> 16) & 0xFFu, a);
            }
        }
    }
    return rep;
}

std::shared_ptr<BitmapImageRep> BitmapImageRep::ImageRepWithData(const uint8_t* bytes, size_t count)
{
    return ImageRepWithData(bytes, count, 0);
}

// Picks a decoder by the first bytes, converts the result to RGB or RGBA samples and moves them
// into a new picture. Null means an unknown signature, a failed decode or a size that does not
// fit. A fitSide of 0 is what the shorter overload passes.
std::shared_ptr<BitmapImageRep> BitmapImageRep::ImageRepWithData(const uint8_t* bytes, size_t count, uint32_t fitSide)
{
    // The signature tests below read four bytes without looking at the count again.
    if (!bytes || count < 4)
        return nullptr;
    DecodedGuard g;
    // The decoders write straight into the vector that the representation keeps.
    ZeroedBytes decoded;
    // The lambda captures nothing, so it converts to the plain function pointer that the decoder
    // calls; the vector reaches it through alloc_context. Running out of memory becomes a null
    // return, so that the exception does not unwind through the decoder.
    g.d.alloc = [](void* context, size_t bytes) -> uint8_t* {
        auto* v = static_cast<ZeroedBytes*>(context);
        try {
            // A fresh block each time, zeroed as the allocator gives it.
            ZeroedBytes(bytes).swap(*v);
        } catch (const std::bad_alloc&) {
            return nullptr;
        }
        return v->data();
    };
    g.d.alloc_context = &decoded;
    g.d.fit_side = fitSide;
    const uint64_t limit = MaxPixels();
    int ok = 0;
    if (count > 7 && bytes[0] == 0x89 && bytes[1] == 'P' && bytes[2] == 'N' && bytes[3] == 'G')
        ok = qor_png_decode(bytes, count, limit, &g.d);
    else if (bytes[0] == 0xFF && bytes[1] == 0xD8)
        ok = qor_jpeg_decode(bytes, count, limit, &g.d);
    else if ((bytes[0] == 'I' && bytes[1] == 'I' && bytes[2] == 0x2A && bytes[3] == 0) ||
             (bytes[0] == 'M' && bytes[1] == 'M' && bytes[2] == 0 && bytes[3] == 0x2A))
        ok = qor_tiff_decode(bytes, count, limit, &g.d);
    // Only 1 counts as success; -1 or any other value is a failure here. The size test comes
    // before the narrowing casts to int32_t further down.
    if (ok != 1 || g.d.width > INT32_MAX || g.d.height > INT32_MAX)
        return nullptr;
    qor_decoded& d = g.d;
    const size_t pixels = size_t(d.width) * d.height;

    ZeroedBytes converted;
    // Fills converted only when it returns true. On false the decoded samples are untouched, and
    // the branches below decide what becomes of them.
    const bool profiled = TransformWithProfile(d, converted);
    int32_t samples = int32_t(d.channels);
    if (d.is_cmyk) {
        samples = 3;
        if (!profiled) {
            // Without a profile: the plain ink formula.
            converted.assign(pixels * 3, 0);
            for (size_t i = 0; i < pixels; ++i) {
                const uint8_t* p = d.pixels + i * 4;
                // Brings both storage conventions to 0 for no ink. Each colour is then what its
                // own ink and black let through: cyan 51 with black 55 gives red 204 * 200 / 255 =
                // 160.
                uint32_t ink[4];
                for (int c = 0; c < 4; ++c)
                    ink[c] = d.cmyk_inverted ? 255u - p[c] : p[c];
                for (int c = 0; c < 3; ++c)
                    converted[i * 3 + c] = uint8_t((255 - ink[c]) * (255 - ink[3]) / 255);
            }
        } else {
            // The transform wrote RGBA; keep three samples.
            ZeroedBytes rgb(pixels * 3);
            for (size_t i = 0; i < pixels; ++i)
                std::memcpy(&rgb[i * 3], &converted[i * 4], 3);
            converted.swap(rgb);
        }
    } else if (!profiled) {
        // Unprofiled RGB or RGBA samples change owner without a copy. After this the samples are
        // in converted in every case, as the size test below expects.
        converted.swap(decoded);
    }

    const bool alpha = samples == 4;
    // The accessors compute offsets from width, height and sample count without looking at the
    // buffer's length, so a buffer of another size must not get into a picture.
    if (converted.size() != pixels * size_t(samples))
        return nullptr;
    auto rep = std::shared_ptr<BitmapImageRep>(new BitmapImageRep());
    rep->m_data.swap(converted);
    rep->m_width = int32_t(d.width);
    rep->m_height = int32_t(d.height);
    rep->m_samples = samples;
    rep->m_bitsPerPixel = 8 * samples;
    // Decoded rows are packed without padding, unlike those from Create.
    rep->m_bytesPerRow = int32_t(d.width) * samples;
    rep->m_hasAlpha = alpha;
    // Decoded alpha is kept straight, with colours not multiplied by it, and is multiplied in only
    // when words are asked for.
    rep->m_format = alpha ? uint32_t(BitmapFormatAlphaNonpremultiplied) : 0u;
    const double dpiX = d.dpi_x > 0 ? d.dpi_x : 72.0, dpiY = d.dpi_y > 0 ? d.dpi_y : 72.0;
    // A reduced decoding covers the points of the whole file.
    const double fullW = d.full_width ? d.full_width : d.width, fullH = d.full_height ? d.full_height : d.height;
    // A file 600 pixels wide at 300 dpi covers 144 points. A missing or non-positive resolution
    // counts as 72, which makes one point per pixel.
    rep->m_size = SizeF{fullW * 72.0 / dpiX, fullH * 72.0 / dpiY};
    return rep;
}

// Lets the JPEG decoder write 32-bit pixels straight into a word vector, skipping the separate
// picture and its conversion. The output arguments change only when the result is Decoded;
// NeedsConversion tells the caller that this direct form does not apply to the file.
BitmapImageRep::WordsResult BitmapImageRep::DecodeJpegToWords(const uint8_t* bytes, size_t count, bool argb,
                                                              std::vector<uint32_t>& words, int32_t& width,
                                                              int32_t& height, SizeF& points)
{
    DecodedGuard g;
    std::vector<uint32_t> decoded;
    g.d.alloc = [](void* context, size_t bytes) -> uint8_t* {
        auto* v = static_cast<std::vector<uint32_t>*>(context);
        // The buffer is a vector of words, so a byte count that is not a multiple of 4 cannot be
        // met exactly and is refused.
        if (bytes % 4 != 0)
            return nullptr;
        try {
            v->resize(bytes / 4);
        } catch (const std::bad_alloc&) {
            return nullptr;
        }
        return reinterpret_cast<uint8_t*>(v->data());
    };
    g.d.alloc_context = &decoded;
    g.d.words = argb ? 1 : 2;
    const int ok = bytes && count >= 4 ? qor_jpeg_decode(bytes, count, MaxPixels(), &g.d) : 0;
    if (ok == -1)
        return WordsResult::NeedsConversion;
    const qor_decoded& d = g.d;
    // Besides success, the decoder must report that it wrote words with four channels, and the
    // vector must hold exactly one word per pixel. Otherwise the caller's data stays as it was.
    if (ok != 1 || d.words == 0 || d.channels != 4 || d.width > INT32_MAX || d.height > INT32_MAX ||
        decoded.size() != size_t(d.width) * d.height)
        return WordsResult::Failed;
    // The caller's old vector moves into the local one and is released on return.
    words.swap(decoded);
    width = int32_t(d.width);
    height = int32_t(d.height);
    // As ImageRepWithData records it.
    const double dpiX = d.dpi_x > 0 ? d.dpi_x : 72.0, dpiY = d.dpi_y > 0 ? d.dpi_y : 72.0;
    points = SizeF{d.width * 72.0 / dpiX, d.height * 72.0 / dpiY};
    return WordsResult::Decoded;
}

// Changes only the size in points, not the pixels. The flag makes RepresentationUsingType derive a
// resolution from this size and pass it to the encoder.
void BitmapImageRep::SetSize(SizeF points)
{
    m_size = points;
    m_sizeSet = true;
}

std::shared_ptr<BitmapImageRep> BitmapImageRep::Copy() const
{
    return std::shared_ptr<BitmapImageRep>(new BitmapImageRep(*this));
}

// Changes the colour space name on a copy and leaves the sample values alone, so no colour
// conversion takes place. It is limited to the RGB names, which share one sample layout; any other
// pair gives null.
std::shared_ptr<BitmapImageRep> BitmapImageRep::RetaggedWithColorSpace(ColorSpaceName colorSpace) const
{
    if (!IsRGBSpace(m_colorSpace) || !IsRGBSpace(colorSpace))
        return nullptr;
    auto copy = Copy();
    copy->m_colorSpace = colorSpace;
    return copy;
}

// Gives up to four samples of one pixel as 8-bit values in storage order. Outside the picture, and
// for samples that it lacks, the values are 0. A fifth sample is not returned, so
// ToPremultipliedARGB32Plain reads CMYK with alpha itself.
void BitmapImageRep::GetSamples8(int32_t x, int32_t y, uint8_t samples[4]) const
{
    std::memset(samples, 0, 4);
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        return;
    const uint8_t* p = m_data.data() + size_t(y) * m_bytesPerRow + size_t(x) * (m_bitsPerPixel / 8);
    if (HasDrawingTargetLayout()) {
        // Reads the word from its high byte down: 0x80102030 gives 0x80, 0x10, 0x20, 0x30, so
        // alpha comes first and then red, green and blue.
        for (int s = 0; s < 4; ++s)
            samples[s] = p[3 - s];
        return;
    }
    for (int s = 0; s < std::min(m_samples, 4); ++s) {
        if (m_bitsPerSample == 8) {
            samples[s] = p[s];
        } else {
            uint16_t v;
            // Copied rather than read through a uint16_t pointer, because a pixel may start at an
            // odd address. Only the high byte is kept: 0xABCD becomes 0xAB.
            std::memcpy(&v, p + 2 * s, 2);
            samples[s] = uint8_t(v >> 8);
        }
    }
}

// True for the layouts that the row loops can read with fixed offsets: 8-bit RGB in 3 or 4 bytes,
// or RGBA in 4 bytes with alpha last. Everything else goes through the slower form that reads
// single samples.
bool BitmapImageRep::HasRowLayout() const
{
    const bool alphaFirst = (m_format & BitmapFormatAlphaFirst) != 0;
    const int32_t step = m_bitsPerPixel / 8;
    if (m_bitsPerSample != 8 || ColourSamples(m_colorSpace) != 3)
        return false;
    return (!m_hasAlpha && m_samples == 3 && (step == 3 || step == 4)) ||
           (m_hasAlpha && m_samples == 4 && step == 4 && !alphaFirst);
}

std::vector<uint32_t> BitmapImageRep::ToPremultipliedARGB32() const
{
    if (!HasRowLayout() && !HasDrawingTargetLayout())
        return ToPremultipliedARGB32Plain();
    std::vector<uint32_t> out(size_t(m_width) * m_height);
    ToPremultipliedARGB32(out.data());
    return out;
}

namespace {

// A premultiplied word with no colour above its alpha.
uint32_t ClampedToAlpha(uint32_t w)
{
    const uint32_t a = w >> 24;
    return a << 24 | std::min((w >> 16) & 0xFFu, a) << 16 | std::min((w >> 8) & 0xFFu, a) << 8 | std::min(w & 0xFFu, a);
}

} // namespace

// Assumes the drawing target layout, four bytes per pixel with alpha in the fourth. It looks at
// whole rows and stops after the first one with a colour above its alpha.
bool BitmapImageRep::WordsArePremultiplied() const
{
    for (int32_t y = 0; y < m_height; ++y) {
        const uint8_t* p = m_data.data() + size_t(y) * m_bytesPerRow;
        // Bytes blue, green, red, alpha: branch-free so that the loop vectorizes.
        uint32_t above = 0;
        for (int32_t x = 0; x < m_width; ++x, p += 4)
            above |= uint32_t(p[0] > p[3]) | uint32_t(p[1] > p[3]) | uint32_t(p[2] > p[3]);
        if (above)
            return false;
    }
    return true;
}

// Gives direct access to the stored words, or null for other layouts. The pointer refers to the
// picture's own storage, and rows are m_bytesPerRow bytes apart, which may be more than the width.
uint32_t* BitmapImageRep::DrawingTargetWords()
{
    if (!HasDrawingTargetLayout())
        return nullptr;
    // The scan comes first so that a picture which already keeps the rule is only read; the
    // clamping pass writes every word back.
    if (!m_wordsKeptPremultiplied && !WordsArePremultiplied())
        for (int32_t y = 0; y < m_height; ++y) {
            uint8_t* row = m_data.data() + size_t(y) * m_bytesPerRow;
            for (int32_t x = 0; x < m_width; ++x) {
                uint32_t w;
                std::memcpy(&w, row + size_t(x) * 4, 4);
                w = ClampedToAlpha(w);
                std::memcpy(row + size_t(x) * 4, &w, 4);
            }
        }
    return reinterpret_cast<uint32_t*>(m_data.data());
}

// Writes width times height words without gaps between rows, whatever the stored stride is, so out
// must have room for that many.
void BitmapImageRep::ToPremultipliedARGB32(uint32_t* out) const
{
    // Tested before the row layouts, because those loops read red from the first byte while a
    // drawing target word has blue there.
    if (HasDrawingTargetLayout()) {
        // The words themselves; clamped as the sample-at-a-time form clamps them.
        const bool kept = m_wordsKeptPremultiplied;
        for (int32_t y = 0; y < m_height; ++y) {
            const uint8_t* p = m_data.data() + size_t(y) * m_bytesPerRow;
            uint32_t* o = out + size_t(y) * m_width;
            std::memcpy(o, p, size_t(m_width) * 4);
            if (!kept)
                for (int32_t x = 0; x < m_width; ++x)
                    o[x] = ClampedToAlpha(o[x]);
        }
        return;
    }
    if (!HasRowLayout()) {
        const auto words = ToPremultipliedARGB32Plain();
        std::copy(words.begin(), words.end(), out);
        return;
    }
    // The 8-bit RGB layouts that decoders and drawing targets give are read a row at a
    // time; the words are those of the sample-at-a-time form.
    const bool rgb = !m_hasAlpha;
    const bool straight = (m_format & BitmapFormatAlphaNonpremultiplied) != 0;
    const int32_t step = m_bitsPerPixel / 8;
    for (int32_t y = 0; y < m_height; ++y) {
        const uint8_t* p = m_data.data() + size_t(y) * m_bytesPerRow;
        uint32_t* o = out + size_t(y) * m_width;
        if (rgb) {
            // The step may be 4 for pixels with a spare byte; that byte is skipped and alpha is
            // set to 255.
            for (int32_t x = 0; x < m_width; ++x, p += step)
                o[x] = 0xFF000000u | uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
        } else if (straight) {
            for (int32_t x = 0; x < m_width; ++x, p += 4) {
                const uint32_t a = p[3];
                uint32_t r = p[0], g = p[1], b = p[2];
                if (a != 255) {
                    // Adding 127 rounds to the nearest value: 200 at alpha 128 gives 25727 / 255 =
                    // 100. At alpha 0 each colour becomes 0.
                    r = (r * a + 127) / 255;
                    g = (g * a + 127) / 255;
                    b = (b * a + 127) / 255;
                }
                o[x] = a << 24 | r << 16 | g << 8 | b;
            }
        } else {
            // Premultiplied samples never exceed alpha in a consistent picture.
            for (int32_t x = 0; x < m_width; ++x, p += 4) {
                const uint32_t a = p[3];
                o[x] = a << 24 | std::min<uint32_t>(p[0], a) << 16 | std::min<uint32_t>(p[1], a) << 8 |
                       std::min<uint32_t>(p[2], a);
            }
        }
    }
}

// Handles every layout that Create accepts by fetching one pixel at a time, so the faster row
// loops must give the same words as this one.
std::vector<uint32_t> BitmapImageRep::ToPremultipliedARGB32Plain() const
{
    std::vector<uint32_t> out(size_t(m_width) * m_height);
    const int colours = ColourSamples(m_colorSpace);
    const bool alphaFirst = (m_format & BitmapFormatAlphaFirst) != 0;
    const bool straight = (m_format & BitmapFormatAlphaNonpremultiplied) != 0;
    for (int32_t y = 0; y < m_height; ++y)
        for (int32_t x = 0; x < m_width; ++x) {
            uint8_t s[4];
            GetSamples8(x, y, s);
            uint32_t a = 255;
            const uint8_t* c = s;
            uint8_t five[5] = {};
            // GetSamples8 stops at four samples, which would lose alpha when it is last. For
            // 16-bit samples the byte at offset 1 is the high one.
            if (m_samples == 5) { // CMYK with alpha: read the fifth sample too
                const uint8_t* p = m_data.data() + size_t(y) * m_bytesPerRow + size_t(x) * (m_bitsPerPixel / 8);
                for (int i = 0; i < 5; ++i)
                    five[i] = m_bitsPerSample == 8 ? p[i] : p[2 * i + 1];
                c = five;
            }
            if (m_hasAlpha) {
                // With alpha in front, c is moved past it, so the colour samples start at c[0] for
                // both orders.
                a = alphaFirst ? c[0] : c[m_samples - 1];
                if (alphaFirst)
                    ++c;
            }
            uint32_t r, g, b;
            if (colours == 3) {
                r = c[0], g = c[1], b = c[2];
            } else if (colours == 4) {
                r = (255u - c[0]) * (255u - c[3]) / 255u;
                g = (255u - c[1]) * (255u - c[3]) / 255u;
                b = (255u - c[2]) * (255u - c[3]) / 255u;
            } else {
                r = g = b = c[0];
            }
            if (straight && a != 255) {
                r = (r * a + 127) / 255;
                g = (g * a + 127) / 255;
                b = (b * a + 127) / 255;
            } else {
                // Premultiplied samples never exceed alpha in a consistent picture.
                r = std::min(r, a), g = std::min(g, a), b = std::min(b, a);
            }
            out[size_t(y) * m_width + x] = a << 24 | r << 16 | g << 8 | b;
        }
    return out;
}

// Stores the caller's words in this picture's own layout; stridePixels counts words, not bytes.
// Pictures with 16-bit samples and CMYK pictures are left unchanged.
void BitmapImageRep::FromPremultipliedARGB32(const uint32_t* argb, int32_t stridePixels)
{
    const int colours = ColourSamples(m_colorSpace);
    if (m_bitsPerSample != 8 || colours == 4)
        return;
    const bool alphaFirst = (m_format & BitmapFormatAlphaFirst) != 0;
    const bool straight = (m_format & BitmapFormatAlphaNonpremultiplied) != 0;
    const int32_t step = m_bitsPerPixel / 8;
    if (HasDrawingTargetLayout()) {
        // The words as they are: what the sample-at-a-time form below writes in word order.
        m_wordsKeptPremultiplied = false;
        for (int32_t y = 0; y < m_height; ++y)
            std::memcpy(m_data.data() + size_t(y) * m_bytesPerRow, argb + size_t(y) * stridePixels,
                        size_t(m_width) * 4);
        return;
    }
    if (colours == 3 && step == 4 && m_hasAlpha && !alphaFirst) {
        // The layout every drawing target has: the same bytes as below, row by row.
        for (int32_t y = 0; y < m_height; ++y) {
            const uint32_t* row = argb + size_t(y) * stridePixels;
            uint8_t* p = m_data.data() + size_t(y) * m_bytesPerRow;
            for (int32_t x = 0; x < m_width; ++x, p += 4) {
                const uint32_t w = row[x];
                uint32_t a = w >> 24, r = (w >> 16) & 0xFF, g = (w >> 8) & 0xFF, b = w & 0xFF;
                if (straight && a != 255 && a != 0) {
                    // Undoes the multiplication with rounding: 100 at alpha 128 gives 25564 / 128
                    // = 199, so a value that began as 200 can lose a level. The minimum catches
                    // colours above alpha, such as 200 at alpha 100, which would give 510. Alpha 0
                    // is kept out because it would divide by zero.
                    r = std::min(255u, (r * 255 + a / 2) / a);
                    g = std::min(255u, (g * 255 + a / 2) / a);
                    b = std::min(255u, (b * 255 + a / 2) / a);
                }
                // The four bytes in memory order as one little-endian word.
                static_assert(std::endian::native == std::endian::little);
                const uint32_t bytes = r | g << 8 | b << 16 | a << 24;
                std::memcpy(p, &bytes, 4);
            }
        }
        return;
    }
    for (int32_t y = 0; y < m_height; ++y)
        for (int32_t x = 0; x < m_width; ++x) {
            const uint32_t w = argb[size_t(y) * stridePixels + x];
            uint32_t a = w >> 24, r = (w >> 16) & 0xFF, g = (w >> 8) & 0xFF, b = w & 0xFF;
            if (!m_hasAlpha && a != 255 && a != 0) {
                // Without alpha the picture shows what was drawn over black.
            } else if (straight && a != 255 && a != 0) {
                r = std::min(255u, (r * 255 + a / 2) / a);
                g = std::min(255u, (g * 255 + a / 2) / a);
                b = std::min(255u, (b * 255 + a / 2) / a);
            }
            // Only the samples are written; a spare byte in a wider pixel keeps its old value.
            uint8_t* p = m_data.data() + size_t(y) * m_bytesPerRow + size_t(x) * step;
            if (m_hasAlpha && alphaFirst)
                *p++ = uint8_t(a);
            // For grey the weights 30, 59 and 11 add up to 100, so white stays 255, and pure red
            // gives 7650 / 100 = 76.
            if (colours == 3) {
                p[0] = uint8_t(r), p[1] = uint8_t(g), p[2] = uint8_t(b);
                p += 3;
            } else {
                *p++ = uint8_t((r * 30 + g * 59 + b * 11) / 100);
            }
            if (m_hasAlpha && !alphaFirst)
                *p = uint8_t(a);
        }
}

namespace {
// Cairo tells user data entries apart by the address of the key, so this object's contents do not
// matter, but setter and getter must share it.
const cairo_user_data_key_t kInterpolationKey{};
} // namespace

// The setting belongs to the cairo context itself and not to the state that cairo_save keeps, so
// cairo_restore does not bring back an earlier value.
void SetImageInterpolation(cairo_t* cr, ImageInterpolation interpolation)
{
    // Stored as the value plus one, so that no entry reads as Default.
    cairo_set_user_data(cr, &kInterpolationKey, reinterpret_cast<void*>(uintptr_t(interpolation) + 1), nullptr);
}

ImageInterpolation GetImageInterpolation(cairo_t* cr)
{
    const auto stored = reinterpret_cast<uintptr_t>(cairo_get_user_data(cr, &kInterpolationKey));
    return stored == 0 ? ImageInterpolation::Default : ImageInterpolation(stored - 1);
}

void DrawPremultipliedARGB32(cairo_t* cr, const uint32_t* argb, int32_t pixelsWide, int32_t pixelsHigh, double x, double y,
                             double width, double height, double opacity)
{
    // For tightly packed rows. The bound keeps the row length in bytes within int32_t; a wider
    // picture is not drawn.
    if (pixelsWide > 0 && pixelsWide <= INT32_MAX / 4)
        DrawPremultipliedARGB32(cr, argb, pixelsWide, pixelsHigh, pixelsWide * 4, x, y, width, height, opacity);
}

void DrawPremultipliedARGB32(cairo_t* cr, const uint32_t* argb, int32_t pixelsWide, int32_t pixelsHigh,
                             int32_t bytesPerRow, double x, double y, double width, double height, double opacity)
{
    // Written as !(width > 0) so that NaN is turned away along with zero and negative sizes.
    if (pixelsWide <= 0 || pixelsHigh <= 0 || !(width > 0) || !(height > 0))
        return;
    // The surface borrows the pixels instead of copying them, so argb must stay valid during the
    // call. It serves only as a source, which is why casting away const does not lead to writes.
    cairo_surface_t* s = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(const_cast<uint32_t*>(argb)),
                                                             CAIRO_FORMAT_ARGB32, pixelsWide, pixelsHigh, bytesPerRow);
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        return;
    }
    cairo_save(cr);
    // The clip is set in the caller's coordinates, before the translation and scale. It is needed
    // because the padded source below covers the whole plane and the paint would otherwise go
    // beyond the rectangle.
    cairo_rectangle(cr, x, y, width, height);
    cairo_clip(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, width / pixelsWide, height / pixelsHigh);
    cairo_set_source_surface(cr, s, 0, 0);
    // At the border a smoothing filter samples outside the picture. Padding repeats the edge
    // pixels there, where the default would mix in transparency and leave soft edges. Extend and
    // filter belong to the pattern that cairo_set_source_surface has just made, so they must
    // follow it.
    cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
    cairo_pattern_set_filter(cairo_get_source(cr), GetImageInterpolation(cr) == ImageInterpolation::None
                                                        ? CAIRO_FILTER_NEAREST
                                                        : CAIRO_FILTER_GOOD);
    cairo_paint_with_alpha(cr, opacity);
    cairo_restore(cr);
    // Pending drawing on the target is finished while the source surface and the borrowed pixels
    // still exist.
    cairo_surface_flush(cairo_get_target(cr));
    cairo_surface_destroy(s);
}

// Draws the stored words without a copy when they already keep colours within alpha. Otherwise a
// converted, clamped copy is drawn, since this const method may not repair the stored ones as
// DrawingTargetWords does.
void BitmapImageRep::Draw(cairo_t* cr, double x, double y, double width, double height, double opacity) const
{
    if (m_width <= 0 || m_height <= 0 || !(width > 0) || !(height > 0))
        return;
    if (HasDrawingTargetLayout() && (m_wordsKeptPremultiplied || WordsArePremultiplied())) {
        DrawPremultipliedARGB32(cr, reinterpret_cast<const uint32_t*>(m_data.data()), m_width, m_height, m_bytesPerRow, x,
                                y, width, height, opacity);
        return;
    }
    const std::vector<uint32_t> argb = ToPremultipliedARGB32();
    DrawPremultipliedARGB32(cr, argb.data(), m_width, m_height, x, y, width, height, opacity);
}

// Brings the picture to packed straight RGBA, which all three encoders take, and returns the
// file's bytes. An empty vector means an empty picture or a failed encode.
std::vector<uint8_t> BitmapImageRep::RepresentationUsingType(BitmapFileType type,
                                                             const BitmapEncodeProperties& properties) const
{
    if (m_width <= 0 || m_height <= 0)
        return {};
    // Straight RGBA rows (for JPEG the alpha byte is ignored).
    std::vector<uint8_t> rgba(size_t(m_width) * m_height * 4);
    // These two layouts already hold straight samples and are copied as they are. Going through
    // premultiplied words would lose precision in translucent pixels.
    const bool plainRGBA = m_bitsPerSample == 8 && m_samples == 4 && m_hasAlpha && IsRGBSpace(m_colorSpace) &&
                           m_format == BitmapFormatAlphaNonpremultiplied;
    const bool plainRGB = m_bitsPerSample == 8 && m_samples == 3 && IsRGBSpace(m_colorSpace);
    if (plainRGBA || plainRGB) {
        const int32_t step = m_bitsPerPixel / 8;
        for (int32_t y = 0; y < m_height; ++y) {
            const uint8_t* src = m_data.data() + size_t(y) * m_bytesPerRow;
            uint8_t* dst = rgba.data() + size_t(y) * m_width * 4;
            for (int32_t x = 0; x < m_width; ++x, src += step, dst += 4) {
                std::memcpy(dst, src, 3);
                dst[3] = plainRGBA ? src[3] : 255;
            }
        }
    } else {
        const std::vector<uint32_t> argb = ToPremultipliedARGB32();
        for (size_t i = 0; i < argb.size(); ++i) {
            const uint32_t w = argb[i], a = w >> 24;
            uint32_t r = (w >> 16) & 0xFF, g = (w >> 8) & 0xFF, b = w & 0xFF;
            // Opaque pixels need no division, and at alpha 0 there is nothing to divide by, so
            // those colours are passed on unchanged.
            if (a != 255 && a != 0) {
                r = std::min(255u, (r * 255 + a / 2) / a);
                g = std::min(255u, (g * 255 + a / 2) / a);
                b = std::min(255u, (b * 255 + a / 2) / a);
            }
            rgba[i * 4] = uint8_t(r), rgba[i * 4 + 1] = uint8_t(g), rgba[i * 4 + 2] = uint8_t(b),
                     rgba[i * 4 + 3] = uint8_t(a);
        }
    }
    // A resolution is worked out only after SetSize, and from the width alone: 600 pixels over 144
    // points give 300 dpi. Otherwise the encoder receives 0.
    const float dpi = (m_sizeSet && m_size.width > 0) ? float(m_width * 72.0 / m_size.width) : 0.0f;
    BufferGuard g;
    int ok = 0;
    const size_t stride = size_t(m_width) * 4;
    switch (type) {
    case BitmapFileType::Png:
        // Level 2 with the up filter on every row: about an eighth of the default's time
        // on a photo, for a file about a sixth larger.
        ok = properties.fastPng
                 ? qor_png_encode_with(rgba.data(), uint32_t(m_width), uint32_t(m_height), stride, 2, 2, dpi, &g.b)
                 : qor_png_encode(rgba.data(), uint32_t(m_width), uint32_t(m_height), stride, dpi, &g.b);
        break;
    case BitmapFileType::Tiff:
        ok = qor_tiff_encode(rgba.data(), uint32_t(m_width), uint32_t(m_height), stride, dpi, &g.b);
        break;
    case BitmapFileType::Jpeg:
        ok = qor_jpeg_encode(rgba.data(), uint32_t(m_width), uint32_t(m_height), stride, JpegQuality(properties),
                             dpi, &g.b);
        break;
    }
    return EncodedBytes(ok, g);
}

std::vector<uint8_t> BitmapImageRep::JpegFromRGBXRows(const uint8_t* rows, uint32_t width, uint32_t height,
                                                      size_t stride, const BitmapEncodeProperties& properties,
                                                      float dpi)
{
    // Each pixel takes four bytes, so a shorter stride would make rows overlap and the last one
    // run past the caller's data. A longer stride is accepted.
    if (stride < size_t(width) * 4)
        return {};
    BufferGuard g;
    // The guard is passed by reference and EncodedBytes reads it only after the encoder has
    // returned, so the order in which the arguments are evaluated does not matter.
    return EncodedBytes(qor_jpeg_encode(rows, width, height, stride, JpegQuality(properties), dpi, &g.b), g);
}

std::vector<uint8_t> BitmapImageRep::PngFromGreyRows(const uint8_t* rows, uint32_t width, uint32_t height,
                                                     size_t stride, int zlibLevel, float dpi)
{
    // Grey rows have one byte per pixel, so the least stride is the width itself.
    if (stride < width)
        return {};
    BufferGuard g;
    return EncodedBytes(qor_png_encode_grey(rows, width, height, stride, zlibLevel, dpi, &g.b), g);
}

} // namespace QorPlatform::Graphics

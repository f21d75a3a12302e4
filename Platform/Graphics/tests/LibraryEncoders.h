#pragma once
// Pictures encoded into memory by the codec libraries themselves, for tests that need
// files of forms our own writers never make (ink, 16-bit samples, profiles, arithmetic
// coding). `fill` writes the samples of one row, top down. libjpeg marks CMYK files in
// the Adobe way, so their samples are inverted inks (255 is no ink).
#include <jpeglib.h>
#include <png.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

namespace QorTest {

using SampleRowFiller = std::function<void(uint32_t row, uint8_t* samples)>;

struct LibraryJpegOptions {
    J_COLOR_SPACE space = JCS_RGB;
    std::vector<uint8_t> icc;
    bool arithmetic = false;
    bool progressive = false;
    int quality = 0; // 1 to 100; 0 keeps the library's default
};

inline std::vector<uint8_t> LibraryJpeg(uint32_t w, uint32_t h, const LibraryJpegOptions& options,
                                        const SampleRowFiller& fill)
{
    jpeg_compress_struct cinfo;
    jpeg_error_mgr err;
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    unsigned char* mem = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &mem, &size);
    cinfo.image_width = w;
    cinfo.image_height = h;
    cinfo.input_components = options.space == JCS_GRAYSCALE ? 1 : options.space == JCS_CMYK ? 4 : 3;
    cinfo.in_color_space = options.space;
    jpeg_set_defaults(&cinfo);
    if (options.quality > 0)
        jpeg_set_quality(&cinfo, options.quality, TRUE);
    cinfo.arith_code = options.arithmetic ? TRUE : FALSE;
    if (options.progressive)
        jpeg_simple_progression(&cinfo);
    jpeg_start_compress(&cinfo, TRUE);
    if (!options.icc.empty())
        jpeg_write_icc_profile(&cinfo, options.icc.data(), unsigned(options.icc.size()));
    std::vector<uint8_t> row(size_t(w) * cinfo.input_components);
    while (cinfo.next_scanline < h) {
        fill(cinfo.next_scanline, row.data());
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&cinfo, &r, 1);
    }
    jpeg_finish_compress(&cinfo);
    std::vector<uint8_t> bytes(mem, mem + size);
    jpeg_destroy_compress(&cinfo);
    free(mem);
    return bytes;
}

// bitDepth 8 or 16 (samples big-endian), colourType one of libpng's PNG_COLOR_TYPE_*.
inline std::vector<uint8_t> LibraryPng(uint32_t w, uint32_t h, int bitDepth, int colourType,
                                       const SampleRowFiller& fill, const std::vector<uint8_t>& icc = {})
{
    std::vector<uint8_t> bytes;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(
        png, &bytes,
        [](png_structp p, png_bytep data, size_t n) {
            auto* v = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(p));
            v->insert(v->end(), data, data + n);
        },
        nullptr);
    png_set_IHDR(png, info, w, h, bitDepth, colourType, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (!icc.empty())
        png_set_iCCP(png, info, "sRGB", 0, icc.data(), png_uint_32(icc.size()));
    png_write_info(png, info);
    std::vector<uint8_t> row(png_get_rowbytes(png, info));
    for (uint32_t y = 0; y < h; ++y) {
        fill(y, row.data());
        png_write_row(png, row.data());
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return bytes;
}

} // namespace QorTest

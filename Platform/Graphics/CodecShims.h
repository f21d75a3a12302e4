#pragma once
/* Small C layers over libpng, libjpeg and libtiff. The libraries report errors by
 * long jumps; these never leave the shim, which returns a status instead. Sizes are
 * checked in 64-bit arithmetic against a pixel limit and against what the input can
 * hold before any pixel buffer is allocated. */
#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct qor_decoded {
    uint8_t* pixels;   /* malloc'd, rows top first, width * channels bytes per row */
    uint32_t width;
    uint32_t height;
    uint32_t channels; /* 3: R G B; 4: R G B A (straight) or C M Y K */
    int is_cmyk;       /* channels holds C M Y K */
    int cmyk_inverted; /* Adobe JPEG: 0 means full ink */
    float dpi_x;       /* 0 when the file records none */
    float dpi_y;
    uint8_t* icc;      /* malloc'd embedded colour profile, or null */
    size_t icc_size;
    /* When set before decoding, pixel memory comes from here and belongs to the
     * caller (it is not freed by the shim); otherwise it is malloc'd. */
    uint8_t* (*alloc)(void* context, size_t bytes);
    void* alloc_context;
    /* JPEG only, set before decoding: 1 asks for B G R A bytes (ARGB words), 2 for
     * R G B A (picture words), alpha 255, straight from the library (channels 4). A
     * file that needs colour conversion (ink, embedded profile) is then not decoded. */
    int words;
    /* JPEG only, set before decoding: when not 0 the picture may come out reduced by 2, 4
     * or 8 (the library's own scaled decoding) as long as its longer side keeps at least
     * this many pixels. full_width and full_height are the file's own size. */
    uint32_t fit_side;
    uint32_t full_width;
    uint32_t full_height;
} qor_decoded;

typedef struct qor_buffer {
    uint8_t* data;
    size_t size;
    size_t capacity;
    int failed;
} qor_buffer;

/* 1 on success; 0 otherwise, with the pixels and profile released (the allocator
 * fields are kept). */
int qor_png_decode(const uint8_t* data, size_t size, uint64_t max_pixels, qor_decoded* out);
/* The same with every row through libpng: the oracle of the plain files' fast rows. */
int qor_png_decode_by_libpng(const uint8_t* data, size_t size, uint64_t max_pixels, qor_decoded* out);
/* JPEG: -1 when words were asked for and the file needs colour conversion. */
int qor_jpeg_decode(const uint8_t* data, size_t size, uint64_t max_pixels, qor_decoded* out);
int qor_tiff_decode(const uint8_t* data, size_t size, uint64_t max_pixels, qor_decoded* out);
void qor_decoded_free(qor_decoded* d);
/* Pixel memory through the caller's allocator or malloc. */
uint8_t* qor_decoded_alloc_pixels(qor_decoded* d, size_t bytes);

/* rgba: 4 bytes per pixel R G B A, straight alpha; rows stride bytes apart.
 * dpi <= 0 records no resolution. 1 on success, bytes in *out. */
int qor_png_encode(const uint8_t* rgba, uint32_t width, uint32_t height, size_t stride, float dpi, qor_buffer* out);
/* The same with a zlib level 0-9 and one row filter for every row (0 none, 1 sub, 2 up,
 * 3 average, 4 Paeth); -1 leaves either to libpng. */
int qor_png_encode_with(const uint8_t* rgba, uint32_t width, uint32_t height, size_t stride, int level, int filter,
                        float dpi, qor_buffer* out);
/* grey: one byte per pixel; level: the zlib level 0-9 (9 above). */
int qor_png_encode_grey(const uint8_t* grey, uint32_t width, uint32_t height, size_t stride, int level, float dpi,
                        qor_buffer* out);
/* rgbx: 4 bytes per pixel R G B and a padding byte. quality 0-100. */
int qor_jpeg_encode(const uint8_t* rgbx, uint32_t width, uint32_t height, size_t stride, int quality, float dpi,
                    qor_buffer* out);
int qor_tiff_encode(const uint8_t* rgba, uint32_t width, uint32_t height, size_t stride, float dpi, qor_buffer* out);
void qor_buffer_free(qor_buffer* b);

#ifdef __cplusplus
}
#endif

/* PNG through libpng, from and to memory. */
#include "CodecShims.h"

#include <png.h>
#include <setjmp.h>
#include <stdlib.h>
#include <string.h>

/* Deflate expands at most about 1032:1; a file shorter than its image data could
 * possibly compress to is truncated, and is refused before the rows are allocated. */
#define QOR_DEFLATE_MAX_RATIO 1032u

int qor_buffer_append(qor_buffer* b, const void* bytes, size_t count);
void qor_decoded_reset(qor_decoded* d);

void qor_decoded_free(qor_decoded* d)
{
    if (!d)
        return;
    if (!d->alloc)
        free(d->pixels);
    free(d->icc);
    uint8_t* (*alloc)(void*, size_t) = d->alloc;
    void* context = d->alloc_context;
    memset(d, 0, sizeof(*d));
    d->alloc = alloc;
    d->alloc_context = context;
}

uint8_t* qor_decoded_alloc_pixels(qor_decoded* d, size_t bytes)
{
    return d->alloc ? d->alloc(d->alloc_context, bytes) : (uint8_t*)malloc(bytes);
}

/* Clears the record for a new decoding, keeping the caller's allocator. */
void qor_decoded_reset(qor_decoded* d)
{
    uint8_t* (*alloc)(void*, size_t) = d->alloc;
    void* context = d->alloc_context;
    memset(d, 0, sizeof(*d));
    d->alloc = alloc;
    d->alloc_context = context;
}

void qor_buffer_free(qor_buffer* b)
{
    if (!b)
        return;
    free(b->data);
    memset(b, 0, sizeof(*b));
}

int qor_buffer_append(qor_buffer* b, const void* bytes, size_t count)
{
    if (b->failed)
        return 0;
    if (count > SIZE_MAX - b->size) {
        b->failed = 1;
        return 0;
    }
    if (b->size + count > b->capacity) {
        size_t cap = b->capacity ? b->capacity : 4096;
        while (cap < b->size + count) {
            if (cap > SIZE_MAX / 2) {
                b->failed = 1;
                return 0;
            }
            cap *= 2;
        }
        uint8_t* p = (uint8_t*)realloc(b->data, cap);
        if (!p) {
            b->failed = 1;
            return 0;
        }
        b->data = p;
        b->capacity = cap;
    }
    memcpy(b->data + b->size, bytes, count);
    b->size += count;
    return 1;
}

typedef struct {
    const uint8_t* data;
    size_t size;
    size_t pos;
} png_source;

static void png_read_mem(png_structp png, png_bytep out, size_t count)
{
    png_source* src = (png_source*)png_get_io_ptr(png);
    if (count > src->size - src->pos)
        png_error(png, "read past end");
    memcpy(out, src->data + src->pos, count);
    src->pos += count;
}

static void png_quiet_warning(png_structp png, png_const_charp msg)
{
    (void)png;
    (void)msg;
}

static void png_fail(png_structp png, png_const_charp msg)
{
    (void)msg;
    png_longjmp(png, 1);
}

int qor_png_decode(const uint8_t* data, size_t size, uint64_t max_pixels, qor_decoded* out)
{
    qor_decoded_reset(out);
    if (!data || size < 8 || png_sig_cmp(data, 0, 8) != 0)
        return 0;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, NULL, png_fail, png_quiet_warning);
    if (!png)
        return 0;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, NULL, NULL);
        return 0;
    }
    png_source src = {data, size, 0};
    /* Volatile: modified between setjmp and a possible longjmp. */
    uint8_t* volatile pixels = NULL;
    uint8_t* volatile icc = NULL;
    if (setjmp(png_jmpbuf(png))) {
        if (!out->alloc)
            free(pixels);
        free(icc);
        png_destroy_read_struct(&png, &info, NULL);
        qor_decoded_reset(out);
        return 0;
    }
    png_set_read_fn(png, &src, png_read_mem);
    png_set_user_limits(png, 0x7FFFFFFF, 0x7FFFFFFF);
    png_set_chunk_malloc_max(png, 64u * 1024u * 1024u);
    png_read_info(png, info);

    png_uint_32 w = 0, h = 0;
    int bit_depth = 0, colour_type = 0, interlace = 0;
    png_get_IHDR(png, info, &w, &h, &bit_depth, &colour_type, &interlace, NULL, NULL);
    const uint64_t count = (uint64_t)w * h;
    if (w == 0 || h == 0 || count > max_pixels)
        png_longjmp(png, 1);
    {
        const uint64_t channels = png_get_channels(png, info);
        const uint64_t raw = h * (1 + ((uint64_t)w * channels * (uint64_t)bit_depth + 7) / 8);
        if ((uint64_t)size * QOR_DEFLATE_MAX_RATIO < raw)
            png_longjmp(png, 1);
    }

    {
        png_uint_32 rx = 0, ry = 0;
        int unit = 0;
        if (png_get_pHYs(png, info, &rx, &ry, &unit) && unit == PNG_RESOLUTION_METER) {
            out->dpi_x = (float)(rx * 0.0254);
            out->dpi_y = (float)(ry * 0.0254);
        }
    }
    {
        png_charp name = NULL;
        png_bytep profile = NULL;
        png_uint_32 len = 0;
        int comp = 0;
        if (png_get_iCCP(png, info, &name, &comp, &profile, &len) && profile && len > 0) {
            icc = (uint8_t*)malloc(len);
            if (icc) {
                memcpy(icc, profile, len);
                out->icc_size = len;
            }
        }
    }

    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != (size_t)w * 4)
        png_longjmp(png, 1);

    pixels = qor_decoded_alloc_pixels(out, (size_t)count * 4);
    if (!pixels)
        png_longjmp(png, 1);
    for (int p = 0; p < passes; ++p)
        for (png_uint_32 y = 0; y < h; ++y)
            png_read_row(png, pixels + (size_t)y * w * 4, NULL);
    png_read_end(png, NULL);

    out->pixels = pixels;
    out->icc = icc;
    out->width = w;
    out->height = h;
    out->channels = 4;
    png_destroy_read_struct(&png, &info, NULL);
    return 1;
}

static void png_write_mem(png_structp png, png_bytep bytes, size_t count)
{
    qor_buffer* b = (qor_buffer*)png_get_io_ptr(png);
    if (!qor_buffer_append(b, bytes, count))
        png_error(png, "out of memory");
}

static void png_flush_mem(png_structp png) { (void)png; }

/* level: a zlib level 0-9, or -1 for libpng's default. filter: one PNG row filter
 * (0 none to 4 Paeth) for every row, or -1 for libpng's choice per row. */
static int png_encode_rows(const uint8_t* rows, uint32_t width, uint32_t height, size_t stride, int colour_type,
                           int level, int filter, float dpi, qor_buffer* out)
{
    memset(out, 0, sizeof(*out));
    if (!rows || width == 0 || height == 0 || width > 0x7FFFFFFF || height > 0x7FFFFFFF)
        return 0;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, NULL, png_fail, png_quiet_warning);
    if (!png)
        return 0;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, NULL);
        return 0;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        qor_buffer_free(out);
        return 0;
    }
    png_set_write_fn(png, out, png_write_mem, png_flush_mem);
    if (level >= 0)
        png_set_compression_level(png, level > 9 ? 9 : level);
    static const int filters[] = {PNG_FILTER_NONE, PNG_FILTER_SUB, PNG_FILTER_UP, PNG_FILTER_AVG, PNG_FILTER_PAETH};
    if (filter >= 0 && filter <= 4)
        png_set_filter(png, PNG_FILTER_TYPE_BASE, filters[filter]);
    png_set_IHDR(png, info, width, height, 8, colour_type, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (dpi > 0) {
        const png_uint_32 ppm = (png_uint_32)(dpi / 0.0254 + 0.5);
        png_set_pHYs(png, info, ppm, ppm, PNG_RESOLUTION_METER);
    }
    png_write_info(png, info);
    for (uint32_t y = 0; y < height; ++y)
        png_write_row(png, (png_const_bytep)(rows + (size_t)y * stride));
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    if (out->failed) {
        qor_buffer_free(out);
        return 0;
    }
    return 1;
}

int qor_png_encode(const uint8_t* rgba, uint32_t width, uint32_t height, size_t stride, float dpi, qor_buffer* out)
{
    return png_encode_rows(rgba, width, height, stride, PNG_COLOR_TYPE_RGB_ALPHA, -1, -1, dpi, out);
}

int qor_png_encode_with(const uint8_t* rgba, uint32_t width, uint32_t height, size_t stride, int level, int filter,
                        float dpi, qor_buffer* out)
{
    return png_encode_rows(rgba, width, height, stride, PNG_COLOR_TYPE_RGB_ALPHA, level, filter, dpi, out);
}

int qor_png_encode_grey(const uint8_t* grey, uint32_t width, uint32_t height, size_t stride, int level, float dpi,
                        qor_buffer* out)
{
    return png_encode_rows(grey, width, height, stride, PNG_COLOR_TYPE_GRAY, level < 0 ? 0 : level, 0, dpi, out);
}

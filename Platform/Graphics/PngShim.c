/* PNG through libpng, from and to memory. */
#include "CodecShims.h"

#include <png.h>
#include <setjmp.h>
#include <stdlib.h>
#include <string.h>
#include <libdeflate.h>
#include <stdint.h>
#include <zlib.h>
/* The vector kernels' switch, as the engine's: the build option QOR_SIMD=OFF compiles the
 * plain Paeth below alone (tools/test-scalar runs the PNG tests on it). */
#if (!defined(QOR_SIMD) || QOR_SIMD) && defined(__SSE2__)
#define QOR_PNG_SSE2 1
#include <emmintrin.h>
#else
#define QOR_PNG_SSE2 0
#endif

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


/* The rows of a plain 8-bit RGB or RGBA file read without libpng's row machinery: the
 * image data inflated and unfiltered here (Paeth four lanes at a time), which
 * is most of the decoding time of large pictures. It reads only; anything it does not
 * expect (another chunk among the image data, a bad check value, a stream that ends
 * early or goes on, a file without its end chunk) answers 0 and libpng reads the file
 * as it always has, so every outcome but the time is libpng's. */

static uint32_t png_fast_be32(const uint8_t* p)
{
    return (uint32_t)p[0] << 24 | (uint32_t)p[1] << 16 | (uint32_t)p[2] << 8 | (uint32_t)p[3];
}

typedef struct {
    const uint8_t* data;
    size_t size;
    size_t at; /* the header of the current chunk */
} png_fast_chunks;

/* The chunk at c->at: 1 when it lies within the bytes and its check value holds. */
static int png_fast_chunk_ok(const png_fast_chunks* c, uint32_t* length)
{
    if (c->size - c->at < 12)
        return 0;
    const uint32_t len = png_fast_be32(c->data + c->at);
    if (len > 0x7FFFFFFFu || (size_t)len > c->size - c->at - 12)
        return 0;
    const uLong crc = crc32(crc32(0L, Z_NULL, 0), c->data + c->at + 4, (uInt)len + 4);
    if (crc != png_fast_be32(c->data + c->at + 8 + len))
        return 0;
    *length = len;
    return 1;
}

#if defined(__GNUC__)
#define QOR_PNG_INLINE static inline __attribute__((always_inline))
#else
#define QOR_PNG_INLINE static inline
#endif

/* Called with a constant bpp, so the pixel loads and stores are single moves. */
QOR_PNG_INLINE void png_fast_unfilter_paeth_bpp(uint8_t* row, const uint8_t* up, size_t bytes, const size_t bpp)
{
#if QOR_PNG_SSE2
    const __m128i zero = _mm_setzero_si128();
    __m128i a = zero, c = zero;
    for (size_t i = 0; i < bytes; i += bpp) {
        int32_t upWord = 0, rowWord = 0;
        memcpy(&upWord, up + i, bpp);
        memcpy(&rowWord, row + i, bpp);
        const __m128i b = _mm_unpacklo_epi8(_mm_cvtsi32_si128(upWord), zero);
        __m128i x = _mm_unpacklo_epi8(_mm_cvtsi32_si128(rowWord), zero);
        /* p = a + b - c: |p - a| = |b - c|, |p - b| = |a - c|, |p - c| = |a + b - 2c| */
        __m128i pa = _mm_sub_epi16(b, c), pb = _mm_sub_epi16(a, c);
        __m128i pc = _mm_add_epi16(pa, pb);
        pa = _mm_max_epi16(pa, _mm_sub_epi16(zero, pa));
        pb = _mm_max_epi16(pb, _mm_sub_epi16(zero, pb));
        pc = _mm_max_epi16(pc, _mm_sub_epi16(zero, pc));
        const __m128i smallest = _mm_min_epi16(pc, _mm_min_epi16(pa, pb));
        const __m128i isA = _mm_cmpeq_epi16(smallest, pa), isB = _mm_cmpeq_epi16(smallest, pb);
        const __m128i bOrC = _mm_or_si128(_mm_and_si128(isB, b), _mm_andnot_si128(isB, c));
        const __m128i nearest = _mm_or_si128(_mm_and_si128(isA, a), _mm_andnot_si128(isA, bOrC));
        /* Bytewise: each sum stays in its own lane's low byte. */
        x = _mm_add_epi8(x, nearest);
        rowWord = _mm_cvtsi128_si32(_mm_packus_epi16(x, x));
        memcpy(row + i, &rowWord, bpp);
        a = x;
        c = b;
    }
#else
    for (size_t i = 0; i < bytes; ++i) {
        const int a = i >= bpp ? row[i - bpp] : 0, b = up[i], c = i >= bpp ? up[i - bpp] : 0;
        const int p = b - c, q = a - c;
        const int pa = abs(p), pb = abs(q), pc = abs(p + q);
        row[i] = (uint8_t)(row[i] + (pa <= pb && pa <= pc ? a : pb <= pc ? b : c));
    }
#endif
}

static void png_fast_unfilter_paeth(uint8_t* row, const uint8_t* up, size_t bytes, int bpp)
{
    if (bpp == 4)
        png_fast_unfilter_paeth_bpp(row, up, bytes, 4);
    else
        png_fast_unfilter_paeth_bpp(row, up, bytes, 3);
}

/* One filtered row in place over the row above (zeros above the first). */
static int png_fast_unfilter(uint8_t filter, uint8_t* row, const uint8_t* up, size_t bytes, int bpp)
{
    switch (filter) {
    case 0:
        return 1;
    case 1:
        for (size_t i = (size_t)bpp; i < bytes; ++i)
            row[i] = (uint8_t)(row[i] + row[i - bpp]);
        return 1;
    case 2:
        for (size_t i = 0; i < bytes; ++i)
            row[i] = (uint8_t)(row[i] + up[i]);
        return 1;
    case 3:
        for (size_t i = 0; i < (size_t)bpp; ++i)
            row[i] = (uint8_t)(row[i] + (up[i] >> 1));
        for (size_t i = (size_t)bpp; i < bytes; ++i)
            row[i] = (uint8_t)(row[i] + ((row[i - bpp] + up[i]) >> 1));
        return 1;
    case 4:
        png_fast_unfilter_paeth(row, up, bytes, bpp);
        return 1;
    default:
        return 0;
    }
}

/* The rows into pixels (RGBA, 4 bytes a pixel; RGB gets alpha 255 as libpng's filler
 * gives); `first_data` is where the first image data chunk's bytes start. The image data
 * is inflated in one piece, which is about twice as fast as zlib's inflating. */
static int png_fast_rows(const uint8_t* data, size_t size, size_t first_data, uint32_t w, uint32_t h, int bpp,
                         uint8_t* pixels)
{
    if (first_data < 8 || first_data > size || memcmp(data + first_data - 4, "IDAT", 4) != 0)
        return 0;
    png_fast_chunks chunks = {data, size, first_data - 8};
    uint32_t length = 0;
    if (!png_fast_chunk_ok(&chunks, &length))
        return 0;
    /* The run of image data chunks, each checked. */
    const size_t firstIdat = chunks.at;
    size_t total = length, idats = 1;
    for (;;) {
        chunks.at += 12 + (size_t)length;
        if (!png_fast_chunk_ok(&chunks, &length))
            return 0;
        if (memcmp(data + chunks.at + 4, "IDAT", 4) != 0)
            break;
        total += length;
        ++idats;
    }
    const size_t bytes = (size_t)w * (size_t)bpp;
    if (bytes + 1 > SIZE_MAX / h)
        return 0;
    const size_t rawSize = (bytes + 1) * h;
    uint8_t* joined = idats > 1 ? (uint8_t*)malloc(total ? total : 1) : NULL;
    uint8_t* raw = (uint8_t*)malloc(rawSize);
    uint8_t* zeros = (uint8_t*)calloc(bytes, 1);
    struct libdeflate_decompressor* inflater = libdeflate_alloc_decompressor();
    int ok = raw && zeros && inflater && (idats == 1 || joined);
    const uint8_t* stream = data + firstIdat + 8;
    if (ok && joined) {
        size_t at = firstIdat, filled = 0;
        for (size_t i = 0; i < idats; ++i) {
            const uint32_t n = png_fast_be32(data + at);
            memcpy(joined + filled, data + at + 8, n);
            filled += n;
            at += 12 + (size_t)n;
        }
        stream = joined;
    }
    if (ok) {
        size_t used = 0;
        /* The whole stream, nothing after it, exactly the rows' bytes. */
        ok = libdeflate_zlib_decompress_ex(inflater, stream, total, raw, rawSize, &used, NULL) == LIBDEFLATE_SUCCESS &&
             used == total;
    }
    const uint8_t* up = zeros;
    for (uint32_t y = 0; ok && y < h; ++y) {
        uint8_t* row = raw + (size_t)y * (bytes + 1) + 1;
        ok = png_fast_unfilter(row[-1], row, up, bytes, bpp);
        if (!ok)
            break;
        uint8_t* to = pixels + (size_t)y * w * 4;
        if (bpp == 4) {
            memcpy(to, row, bytes);
        } else {
            for (uint32_t x = 0; x < w; ++x) {
                to[4 * x] = row[3 * x];
                to[4 * x + 1] = row[3 * x + 1];
                to[4 * x + 2] = row[3 * x + 2];
                to[4 * x + 3] = 0xFF;
            }
        }
        up = row;
    }
    if (inflater)
        libdeflate_free_decompressor(inflater);
    free(joined);
    free(raw);
    free(zeros);
    if (!ok)
        return 0;
    /* The rest of the file: ancillary chunks only, then the end chunk. */
    for (;;) {
        const uint8_t* type = data + chunks.at + 4;
        if (memcmp(type, "IEND", 4) == 0)
            return 1;
        if (!(type[0] & 0x20))
            return 0;
        chunks.at += 12 + (size_t)length;
        if (!png_fast_chunk_ok(&chunks, &length))
            return 0;
    }
}

static int png_decode(const uint8_t* data, size_t size, uint64_t max_pixels, qor_decoded* out, int fast)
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
    const int plain = passes == 1 && bit_depth == 8 &&
                      (colour_type == PNG_COLOR_TYPE_RGB_ALPHA ||
                       (colour_type == PNG_COLOR_TYPE_RGB && !png_get_valid(png, info, PNG_INFO_tRNS)));
    if (!(fast && plain && png_fast_rows(data, size, src.pos, w, h, colour_type == PNG_COLOR_TYPE_RGB ? 3 : 4, pixels))) {
        for (int p = 0; p < passes; ++p)
            for (png_uint_32 y = 0; y < h; ++y)
                png_read_row(png, pixels + (size_t)y * w * 4, NULL);
        png_read_end(png, NULL);
    }

    out->pixels = pixels;
    out->icc = icc;
    out->width = w;
    out->height = h;
    out->channels = 4;
    png_destroy_read_struct(&png, &info, NULL);
    return 1;
}

int qor_png_decode(const uint8_t* data, size_t size, uint64_t max_pixels, qor_decoded* out)
{
    return png_decode(data, size, max_pixels, out, 1);
}

int qor_png_decode_by_libpng(const uint8_t* data, size_t size, uint64_t max_pixels, qor_decoded* out)
{
    return png_decode(data, size, max_pixels, out, 0);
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

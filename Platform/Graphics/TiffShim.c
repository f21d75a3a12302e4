/* TIFF through libtiff, from and to memory. */
#include "CodecShims.h"

#include <stdlib.h>
#include <string.h>
#include <tiffio.h>

int qor_buffer_append(qor_buffer* b, const void* bytes, size_t count);
void qor_decoded_reset(qor_decoded* d);

/* Largest expansion we accept from compressed strips (LZW and Deflate stay far below). */
#define QOR_TIFF_MAX_RATIO 8192u

/* The state behind libtiff's client handle: a file in memory with a position. Decoding sets data
   and size and leaves out null; encoding sets out, and size follows the buffer as it grows. The
   pointer left null is what makes tiff_read deliver nothing while encoding and tiff_write fail
   while decoding. */
typedef struct {
    const uint8_t* data; /* reading */
    qor_buffer* out;     /* writing */
    uint64_t size;
    uint64_t pos;
} tiff_mem;

/* Copies what is left when less than n remains: with 3 bytes left and 10 asked for it returns 3.
   tiff_seek may have put the position beyond the end; testing for that first keeps the subtraction
   below from wrapping. */
static tmsize_t tiff_read(thandle_t h, void* buf, tmsize_t n)
{
    tiff_mem* m = (tiff_mem*)h;
    if (!m->data || n < 0 || m->pos >= m->size)
        return 0;
    uint64_t avail = m->size - m->pos;
    uint64_t take = (uint64_t)n < avail ? (uint64_t)n : avail;
    memcpy(buf, m->data + m->pos, (size_t)take);
    m->pos += take;
    return (tmsize_t)take;
}

/* First extends the buffer with zeros up to the end of the write, then copies over them. With 100
   bytes held, position 96 and n = 8, 4 zeros are appended and the 8 bytes land at 96. A gap left
   by a seek beyond the end is zeroed by the same step. */
static tmsize_t tiff_write(thandle_t h, void* buf, tmsize_t n)
{
    tiff_mem* m = (tiff_mem*)h;
    if (!m->out || n < 0)
        return -1;
    /* Writes may land inside the data after a seek back (directory offsets). */
    uint64_t end = m->pos + (uint64_t)n;
    if (end > m->out->size) {
        size_t grow = (size_t)(end - m->out->size);
        uint8_t* zeros = (uint8_t*)calloc(grow, 1);
        if (!zeros)
            return -1;
        int ok = qor_buffer_append(m->out, zeros, grow);
        free(zeros);
        if (!ok)
            return -1;
    }
    memcpy(m->out->data + m->pos, buf, (size_t)n);
    m->pos = end;
    /* SEEK_END and tiff_size answer from this field, so it has to keep up with the buffer. */
    if (m->out->size > m->size)
        m->size = m->out->size;
    return n;
}

/* An origin other than SEEK_CUR and SEEK_END counts from 0. With both parts at most UINT64_MAX / 2
   the sum cannot wrap; as the offset is unsigned, a negative one arrives as a huge number and is
   refused. A position past the end is allowed, and the read and write callbacks deal with it. */
static toff_t tiff_seek(thandle_t h, toff_t off, int whence)
{
    tiff_mem* m = (tiff_mem*)h;
    uint64_t base = whence == SEEK_CUR ? m->pos : whence == SEEK_END ? m->size : 0;
    if (off > UINT64_MAX / 2 || base > UINT64_MAX / 2)
        return (toff_t)-1;
    m->pos = base + off;
    return m->pos;
}

/* Nothing to release: the tiff_mem is a local of the decoder or encoder, and the bytes belong to
   their callers. */
static int tiff_close(thandle_t h)
{
    (void)h;
    return 0;
}

static toff_t tiff_size(thandle_t h) { return ((tiff_mem*)h)->size; }

/* Zero tells libtiff that there is no mapping, so it reads through tiff_read. */
static int tiff_map(thandle_t h, void** base, toff_t* size)
{
    (void)h;
    (void)base;
    (void)size;
    return 0;
}

static void tiff_unmap(thandle_t h, void* base, toff_t size)
{
    (void)h;
    (void)base;
    (void)size;
}

/* Returning 1 marks the message as handled, which keeps libtiff from passing it on to the global
   handler. */
static int tiff_quiet(TIFF* tif, void* user, const char* module, const char* fmt, va_list ap)
{
    (void)tif;
    (void)user;
    (void)module;
    (void)fmt;
    (void)ap;
    return 1;
}

/* The callbacks keep the address of mem, so it must outlive the returned handle. The options are
   needed for the open call alone and are freed whether or not it succeeded. */
static TIFF* tiff_open(const char* mode, tiff_mem* mem)
{
    TIFFOpenOptions* opts = TIFFOpenOptionsAlloc();
    if (!opts)
        return NULL;
    TIFFOpenOptionsSetErrorHandlerExtR(opts, tiff_quiet, NULL);
    TIFFOpenOptionsSetWarningHandlerExtR(opts, tiff_quiet, NULL);
    TIFFOpenOptionsSetMaxSingleMemAlloc(opts, 256 * 1024 * 1024);
    TIFF* tif = TIFFClientOpenExt("memory", mode, (thandle_t)mem, tiff_read, tiff_write, tiff_seek, tiff_close,
                                  tiff_size, tiff_map, tiff_unmap, opts);
    TIFFOpenOptionsFree(opts);
    return tif;
}

/* Zero stands for an unknown density. Written as !(value > 0), the test refuses NaN too. 100 dots
   a centimetre give 254 dpi; a resolution without an absolute unit gives 0. */
static float tiff_dpi(float value, uint16_t unit)
{
    if (!(value > 0) || value > 1e6f)
        return 0;
    if (unit == RESUNIT_CENTIMETER)
        return value * 2.54f;
    if (unit == RESUNIT_INCH)
        return value;
    return 0;
}

static int tiff_read_rows(TIFF* tif, qor_decoded* out, uint32_t w, uint32_t h)
{
    /* Rows are read straight into packed output, so a row has to be exactly 4 bytes a pixel: a
       longer one would run over the next row and, at the end, past the buffer. */
    if (TIFFScanlineSize(tif) != (tmsize_t)w * 4)
        return 0;
    out->pixels = qor_decoded_alloc_pixels(out, (size_t)w * h * 4);
    if (!out->pixels)
        return 0;
    for (uint32_t y = 0; y < h; ++y)
        if (TIFFReadScanline(tif, out->pixels + (size_t)y * w * 4, y, 0) < 0)
            return 0;
    return 1;
}

/* Checks the claimed dimensions against the limit and the file size before allocating pixels, then
   either reads rows as they are stored or lets libtiff convert to RGBA. A failure once the file is
   open goes through done, which frees what out has received by then. */
int qor_tiff_decode(const uint8_t* data, size_t size, uint64_t max_pixels, qor_decoded* out)
{
    qor_decoded_reset(out);
    if (!data || size < 8)
        return 0;
    tiff_mem mem = {data, NULL, size, 0};
    TIFF* tif = tiff_open("rm", &mem);
    if (!tif)
        return 0;
    int ok = 0;
    uint32_t w = 0, h = 0;
    uint16_t spp = 1, bps = 1, photometric = 0, planar = PLANARCONFIG_CONTIG, compression = COMPRESSION_NONE;
    uint16_t inkset = INKSET_CMYK, unit = RESUNIT_INCH;
    float xres = 0, yres = 0;
    TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &w);
    TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &h);
    TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &spp);
    TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &bps);
    TIFFGetFieldDefaulted(tif, TIFFTAG_PLANARCONFIG, &planar);
    TIFFGetFieldDefaulted(tif, TIFFTAG_COMPRESSION, &compression);
    TIFFGetFieldDefaulted(tif, TIFFTAG_INKSET, &inkset);
    TIFFGetFieldDefaulted(tif, TIFFTAG_RESOLUTIONUNIT, &unit);
    TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &photometric);
    /* Two 32-bit sides multiply without overflow in 64 bits, so the comparison with max_pixels is
       exact. */
    const uint64_t count = (uint64_t)w * h;
    const uint64_t raw = count * spp * bps / 8;
    if (w == 0 || h == 0 || count > max_pixels)
        goto done;
    /* An uncompressed file must be at least as large as its pixels. A compressed one may expand
       8192 times: 10000 x 10000 RGBA at 8 bits is 400,000,000 bytes, and divided by 8192 that is
       48,828, so a file smaller than this is refused. */
    if (compression == COMPRESSION_NONE ? raw > size : raw / QOR_TIFF_MAX_RATIO > size)
        goto done;
    if (TIFFGetField(tif, TIFFTAG_XRESOLUTION, &xres) && TIFFGetField(tif, TIFFTAG_YRESOLUTION, &yres)) {
        out->dpi_x = tiff_dpi(xres, unit);
        out->dpi_y = tiff_dpi(yres, unit);
    }
    {
        uint32_t len = 0;
        void* profile = NULL;
        /* The profile's memory belongs to the TIFF handle and goes with TIFFClose, hence the copy.
           If the copy cannot be allocated, the picture is still decoded, just without a profile. */
        if (TIFFGetField(tif, TIFFTAG_ICCPROFILE, &len, &profile) && profile && len > 0 && len < size) {
            out->icc = (uint8_t*)malloc(len);
            if (out->icc) {
                memcpy(out->icc, profile, len);
                out->icc_size = len;
            }
        }
    }
    uint16_t extraCount = 0;
    uint16_t* extraKinds = NULL;
    TIFFGetFieldDefaulted(tif, TIFFTAG_EXTRASAMPLES, &extraCount, &extraKinds);
    /* The row reader needs four interleaved 8-bit samples in strips; libtiff does not read tiled
       files by scanline. */
    const int contig8x4 = spp == 4 && bps == 8 && planar == PLANARCONFIG_CONTIG && !TIFFIsTiled(tif);
    const int straightRGBA =
        photometric == PHOTOMETRIC_RGB && extraCount == 1 && extraKinds && extraKinds[0] == EXTRASAMPLE_UNASSALPHA;
    const int inks = photometric == PHOTOMETRIC_SEPARATED && inkset == INKSET_CMYK;
    if (contig8x4 && (straightRGBA || inks)) {
        /* Read as stored: straight alpha (the general reader would premultiply it) or
         * ink values (so that an embedded profile can convert them). */
        if (!tiff_read_rows(tif, out, w, h))
            goto done;
        out->is_cmyk = inks;
        out->channels = 4;
    } else {
        char message[1024];
        /* Tells beforehand whether the RGBA reader can handle this kind of file; libtiff expects
           room for 1024 characters of message. */
        if (!TIFFRGBAImageOK(tif, message))
            goto done;
        out->pixels = qor_decoded_alloc_pixels(out, (size_t)count * 4);
        if (!out->pixels)
            goto done;
        /* The final 1 makes libtiff stop at the first read error instead of carrying on with a
           partial picture. */
        if (!TIFFReadRGBAImageOriented(tif, w, h, (uint32_t*)out->pixels, ORIENTATION_TOPLEFT, 1))
            goto done;
        /* The library hands back premultiplied colour; the record is straight. */
        for (uint64_t i = 0; i < count; ++i) {
            uint8_t* p = out->pixels + i * 4;
            const unsigned a = p[3];
            if (a == 255)
                continue;
            /* Without alpha there is no colour to recover, and the division below needs a value
               other than 0. */
            if (a == 0) {
                p[0] = p[1] = p[2] = 0;
                continue;
            }
            for (int c = 0; c < 3; ++c) {
                /* Division rounded to nearest: colour 64 at alpha 128 gives (16320 + 64) / 128 =
                   128. Colour above alpha would pass 255, as 200 at alpha 100 gives 510, so it is
                   capped. */
                unsigned v = (p[c] * 255u + a / 2) / a;
                p[c] = (uint8_t)(v > 255 ? 255 : v);
            }
        }
        out->channels = 4;
    }
    out->width = w;
    out->height = h;
    ok = 1;
done:
    TIFFClose(tif);
    if (!ok)
        qor_decoded_free(out);
    return ok;
}

/* Writes uncompressed straight RGBA. stride is in bytes and may exceed width * 4; what lies beyond
   the pixels of a row is not written. out is cleared without being freed, so it must not hold a
   buffer still in use. After success the bytes belong to the caller. */
int qor_tiff_encode(const uint8_t* rgba, uint32_t width, uint32_t height, size_t stride, float dpi, qor_buffer* out)
{
    memset(out, 0, sizeof(*out));
    if (!rgba || width == 0 || height == 0)
        return 0;
    tiff_mem mem = {NULL, out, 0, 0};
    TIFF* tif = tiff_open("w", &mem);
    if (!tif)
        return 0;
    int ok = 0;
    uint16_t extra = EXTRASAMPLE_UNASSALPHA;
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, width);
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, height);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 4);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
    /* Marks the fourth sample as straight alpha. qor_tiff_decode looks for this mark to read the
       rows back unchanged. */
    TIFFSetField(tif, TIFFTAG_EXTRASAMPLES, 1, &extra);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_NONE);
    TIFFSetField(tif, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
    /* The default depends on the length of a row, so width, samples and bits have to be set before
       it is asked for. */
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(tif, 0));
    if (dpi > 0) {
        TIFFSetField(tif, TIFFTAG_XRESOLUTION, dpi);
        TIFFSetField(tif, TIFFTAG_YRESOLUTION, dpi);
        TIFFSetField(tif, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
    }
    for (uint32_t y = 0; y < height; ++y)
        if (TIFFWriteScanline(tif, (void*)(rgba + (size_t)y * stride), y, 0) < 0)
            goto done;
    /* Written here rather than left to TIFFClose, which returns nothing and so could not report a
       failure. */
    if (!TIFFWriteDirectory(tif))
        goto done;
    ok = !out->failed;
done:
    TIFFClose(tif);
    if (!ok)
        qor_buffer_free(out);
    return ok;
}

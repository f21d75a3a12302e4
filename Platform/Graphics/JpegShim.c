/* JPEG through libjpeg(-turbo), from and to memory. */
#include "CodecShims.h"

#include <stdio.h> /* before jpeglib.h, which uses FILE */

#include <jpeglib.h>
#include <jerror.h>
#include <setjmp.h>
#include <stdlib.h>
#include <string.h>

int qor_buffer_append(qor_buffer* b, const void* bytes, size_t count);
void qor_decoded_reset(qor_decoded* d);

/* Working memory of the library (progressive coefficient buffers) is capped too. */
#define QOR_JPEG_MAX_MEMORY (768L * 1024L * 1024L)
/* The largest of the reductions (1/2, 1/4, 1/8) that the library decodes directly. */
#define QOR_JPEG_MAX_REDUCTION 8u

typedef struct {
    struct jpeg_error_mgr base;
    jmp_buf jump;
    int premature_end;
} qor_jpeg_error;

static void jpeg_fail(j_common_ptr cinfo)
{
    qor_jpeg_error* err = (qor_jpeg_error*)cinfo->err;
    longjmp(err->jump, 1);
}

static void jpeg_quiet(j_common_ptr cinfo, int level)
{
    qor_jpeg_error* err = (qor_jpeg_error*)cinfo->err;
    if (level < 0 && err->base.msg_code == JWRN_JPEG_EOF)
        err->premature_end = 1;
}

static struct jpeg_error_mgr* jpeg_errors(qor_jpeg_error* err)
{
    memset(err, 0, sizeof(*err));
    jpeg_std_error(&err->base);
    err->base.error_exit = jpeg_fail;
    err->base.emit_message = jpeg_quiet;
    return &err->base;
}

int qor_jpeg_decode(const uint8_t* data, size_t size, uint64_t max_pixels, qor_decoded* out)
{
    const int words = out->words;
    const uint32_t fit_side = out->fit_side;
    qor_decoded_reset(out);
    if (!data || size < 4 || data[0] != 0xFF || data[1] != 0xD8 || size > (size_t)0xFFFFFFFFu)
        return 0;
    struct jpeg_decompress_struct cinfo;
    qor_jpeg_error err;
    uint8_t* volatile pixels = NULL;
    memset(&cinfo, 0, sizeof(cinfo));
    cinfo.err = jpeg_errors(&err);
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&cinfo);
        if (!out->alloc)
            free(pixels);
        qor_decoded_free(out);
        return 0;
    }
    jpeg_create_decompress(&cinfo);
    cinfo.mem->max_memory_to_use = QOR_JPEG_MAX_MEMORY;
    jpeg_mem_src(&cinfo, data, (unsigned long)size);
    jpeg_save_markers(&cinfo, JPEG_APP0 + 2, 0xFFFF);
    if (jpeg_read_header(&cinfo, TRUE) != JPEG_HEADER_OK)
        longjmp(err.jump, 1);

    const uint64_t count = (uint64_t)cinfo.image_width * cinfo.image_height;
    if (cinfo.image_width == 0 || cinfo.image_height == 0 || count > max_pixels)
        longjmp(err.jump, 1);
    /* Huffman coding spends at least two bits on every 8x8 block of a sequential scan, and
     * at least one bit per block of the component coded by a progressive file's first
     * (DC) scan; a header promising more blocks than the bytes can hold is refused before
     * the library allocates for it. Arithmetic coding can go below a bit per block. */
    if (!cinfo.arith_code) {
        if (!cinfo.progressive_mode) {
            const uint64_t blocks = ((uint64_t)cinfo.image_width + 7) / 8 * (((uint64_t)cinfo.image_height + 7) / 8);
            if ((uint64_t)size * 4 < blocks)
                longjmp(err.jump, 1);
        } else {
            uint64_t fewest = UINT64_MAX;
            for (int ci = 0; ci < cinfo.num_components; ++ci) {
                const jpeg_component_info* comp = &cinfo.comp_info[ci];
                const uint64_t blocks = (uint64_t)comp->width_in_blocks * comp->height_in_blocks;
                if (blocks < fewest)
                    fewest = blocks;
            }
            if ((uint64_t)size * 8 < fewest)
                longjmp(err.jump, 1);
        }
    }

    if (cinfo.density_unit == 1) {
        out->dpi_x = cinfo.X_density;
        out->dpi_y = cinfo.Y_density;
    } else if (cinfo.density_unit == 2) {
        out->dpi_x = (float)(cinfo.X_density * 2.54);
        out->dpi_y = (float)(cinfo.Y_density * 2.54);
    }
    {
        JOCTET* icc = NULL;
        unsigned int len = 0;
        if (jpeg_read_icc_profile(&cinfo, &icc, &len) && icc && len > 0) {
            out->icc = (uint8_t*)icc;
            out->icc_size = len;
        } else {
            free(icc);
        }
    }

    const int ink = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
    if (words && (ink || out->icc)) {
        jpeg_destroy_decompress(&cinfo);
        qor_decoded_free(out);
        return -1;
    }
    if (words) {
        /* The library's own colour conversion, in the word's byte order: no copy. */
        cinfo.out_color_space = words == 1 ? JCS_EXT_BGRA : JCS_EXT_RGBA;
        out->channels = 4;
        out->words = words;
    } else if (ink) {
        cinfo.out_color_space = JCS_CMYK;
        out->is_cmyk = 1;
        out->cmyk_inverted = cinfo.saw_Adobe_marker;
        out->channels = 4;
    } else {
        cinfo.out_color_space = JCS_RGB;
        out->channels = 3;
    }
    if (fit_side > 0) {
        /* The largest reduction whose longer side still reaches fit_side, rounded up as
         * the library rounds its scaled sizes. */
        const uint32_t longer = cinfo.image_width > cinfo.image_height ? cinfo.image_width : cinfo.image_height;
        unsigned int denom = 1;
        while (denom < QOR_JPEG_MAX_REDUCTION && (longer + 2 * denom - 1) / (2 * denom) >= fit_side)
            denom *= 2;
        cinfo.scale_num = 1;
        cinfo.scale_denom = denom;
    }
    out->full_width = cinfo.image_width;
    out->full_height = cinfo.image_height;
    jpeg_start_decompress(&cinfo);
    if (cinfo.output_components != (int)out->channels)
        longjmp(err.jump, 1);
    const size_t row = (size_t)cinfo.output_width * out->channels;
    pixels = qor_decoded_alloc_pixels(out, row * cinfo.output_height);
    if (!pixels)
        longjmp(err.jump, 1);
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW rowp = pixels + (size_t)cinfo.output_scanline * row;
        if (jpeg_read_scanlines(&cinfo, &rowp, 1) != 1)
            longjmp(err.jump, 1);
    }
    /* A file that ended early is filled with grey by the library and flagged by a
     * warning; it counts as corrupt. */
    if (err.premature_end)
        longjmp(err.jump, 1);
    jpeg_finish_decompress(&cinfo);
    out->width = cinfo.output_width;
    out->height = cinfo.output_height;
    out->pixels = pixels;
    jpeg_destroy_decompress(&cinfo);
    return 1;
}

int qor_jpeg_encode(const uint8_t* rgbx, uint32_t width, uint32_t height, size_t stride, int quality, float dpi,
                    qor_buffer* out)
{
    memset(out, 0, sizeof(*out));
    if (!rgbx || width == 0 || height == 0 || width > 65500 || height > 65500)
        return 0;
    struct jpeg_compress_struct cinfo;
    qor_jpeg_error err;
    /* The library updates these through their addresses, so they live in memory. */
    unsigned char* target = NULL;
    unsigned long memSize = 0;
    memset(&cinfo, 0, sizeof(cinfo));
    cinfo.err = jpeg_errors(&err);
    if (setjmp(err.jump)) {
        jpeg_destroy_compress(&cinfo);
        free(target);
        return 0;
    }
    jpeg_create_compress(&cinfo);
    jpeg_mem_dest(&cinfo, &target, &memSize);
    cinfo.image_width = width;
    cinfo.image_height = height;
    cinfo.input_components = 4;
    cinfo.in_color_space = JCS_EXT_RGBX;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality < 0 ? 0 : quality > 100 ? 100 : quality, TRUE);
    if (dpi > 0) {
        const double d = dpi + 0.5;
        cinfo.density_unit = 1;
        cinfo.X_density = cinfo.Y_density = (UINT16)(d > 65535 ? 65535 : d);
        cinfo.write_JFIF_header = TRUE;
    }
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW rowp = (JSAMPROW)(rgbx + (size_t)cinfo.next_scanline * stride);
        jpeg_write_scanlines(&cinfo, &rowp, 1);
    }
    jpeg_finish_compress(&cinfo);
    const int ok = qor_buffer_append(out, target, memSize);
    jpeg_destroy_compress(&cinfo);
    free(target);
    if (!ok) {
        qor_buffer_free(out);
        return 0;
    }
    return 1;
}

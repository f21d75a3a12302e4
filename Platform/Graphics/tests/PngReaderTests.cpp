// The PNG reader's own rows for plain 8-bit RGB and RGBA files against libpng's rows:
// files made here with every row filter, split image data and extra chunks, then
// damaged in many ways; both readers agree on success and on every pixel.
#include "Platform/Graphics/CodecShims.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

// Most significant byte first, as PNG stores its integers: 0x0B13 becomes 00 00 0B 13.
void PutBigEndian32(std::vector<uint8_t>& out, uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(uint8_t(v >> shift));
}

// The type must have four characters. The checksum covers type and body but not the length, so its
// start is noted only after the length is written; for an empty body it runs over the four type
// bytes alone.
void PutPngChunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& body)
{
    PutBigEndian32(out, uint32_t(body.size()));
    const size_t typeAt = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), body.begin(), body.end());
    PutBigEndian32(out, uint32_t(crc32(0, out.data() + typeAt, uInt(body.size() + 4))));
}

// For a valid file, filtered holds height * (1 + width * channels) bytes. Nothing checks this,
// which lets the damage tests pass too few or too many rows.
struct HandPng {
    uint32_t width = 1, height = 1;
    int colourType = 6; // 2 RGB, 6 RGBA
    std::vector<uint8_t> filtered; // filter byte and samples, row after row
    int level = 6;
    size_t idatPiece = 1 << 20;
    bool textBetweenIdats = false;
    bool textAfterIdats = false;
    bool withEnd = true;
    std::vector<uint8_t> extraCompressed; // appended to the zlib stream's bytes
};

std::vector<uint8_t> MakeHandPng(const HandPng& p)
{
    std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    std::vector<uint8_t> ihdr;
    PutBigEndian32(ihdr, p.width);
    PutBigEndian32(ihdr, p.height);
    ihdr.insert(ihdr.end(), {8, uint8_t(p.colourType), 0, 0, 0});
    PutPngChunk(out, "IHDR", ihdr);
    PutPngChunk(out, "pHYs", {0, 0, 0x0B, 0x13, 0, 0, 0x0B, 0x13, 1});
    // compressBound gives the worst-case size; compress2 replaces it with the real length, to
    // which the buffer is then cut before the extra bytes are added.
    uLongf zsize = compressBound(uLong(p.filtered.size()));
    std::vector<uint8_t> z(zsize);
    compress2(z.data(), &zsize, p.filtered.data(), uLong(p.filtered.size()), p.level);
    z.resize(zsize);
    z.insert(z.end(), p.extraCompressed.begin(), p.extraCompressed.end());
    // Cuts the stream into pieces: 250 bytes with a piece of 97 give chunks of 97, 97 and 56. The
    // "at == 0" condition writes one chunk even for an empty stream, and the break below then ends
    // the loop.
    for (size_t at = 0; at < z.size() || at == 0; at += p.idatPiece) {
        const size_t n = std::min(p.idatPiece, z.size() - at);
        PutPngChunk(out, "IDAT", std::vector<uint8_t>(z.begin() + long(at), z.begin() + long(at + n)));
        // Lands between image chunks only if the stream needs more than one piece; otherwise it
        // simply follows the single chunk.
        if (p.textBetweenIdats && at == 0)
            PutPngChunk(out, "tEXt", {'k', 0, 'v'});
        if (n == 0)
            break;
    }
    if (p.textAfterIdats)
        PutPngChunk(out, "tEXt", {'k', 0, 'v'});
    if (p.withEnd)
        PutPngChunk(out, "IEND", {});
    return out;
}

// Filtered rows of random samples and random filters: any bytes are a valid filtering.
std::vector<uint8_t> RandomFilteredRows(std::mt19937& rng, uint32_t w, uint32_t h, int channels, int filter)
{
    std::vector<uint8_t> rows;
    for (uint32_t y = 0; y < h; ++y) {
        // A negative filter draws one of the five PNG filters, 0 to 4, anew for each row; any
        // other value is used for all rows.
        rows.push_back(uint8_t(filter >= 0 ? filter : int(rng() % 5)));
        for (uint32_t i = 0; i < w * uint32_t(channels); ++i)
            rows.push_back(uint8_t(rng()));
    }
    return rows;
}

// A failed decode leaves these zeros and the empty vector, so two failures compare equal field by
// field.
struct Decoded {
    int ok = 0;
    std::vector<uint8_t> pixels;
    uint32_t width = 0, height = 0, channels = 0;
    float dpiX = 0;
};

Decoded DecodeWith(int (*decode)(const uint8_t*, size_t, uint64_t, qor_decoded*), const std::vector<uint8_t>& file)
{
    qor_decoded d;
    // The struct is also passed to qor_decoded_free after a failed decode, so it must start out
    // cleared.
    std::memset(&d, 0, sizeof d);
    Decoded r;
    r.ok = decode(file.data(), file.size(), uint64_t(1) << 28, &d);
    if (r.ok) {
        // The pixels are copied out here because the decoder's result is released before
        // returning.
        r.pixels.assign(d.pixels, d.pixels + size_t(d.width) * d.height * d.channels);
        r.width = d.width;
        r.height = d.height;
        r.channels = d.channels;
        r.dpiX = d.dpi_x;
    }
    qor_decoded_free(&d);
    return r;
}

void ExpectSameAsLibpng(const std::vector<uint8_t>& file, const std::string& what)
{
    const Decoded fast = DecodeWith(&qor_png_decode, file);
    const Decoded plain = DecodeWith(&qor_png_decode_by_libpng, file);
    // Agreement is what counts, so two refusals pass. A failed ASSERT leaves only this helper, and
    // the calling test goes on to its next file.
    ASSERT_EQ(fast.ok, plain.ok) << what;
    EXPECT_EQ(fast.width, plain.width) << what;
    EXPECT_EQ(fast.height, plain.height) << what;
    EXPECT_EQ(fast.channels, plain.channels) << what;
    EXPECT_EQ(fast.dpiX, plain.dpiX) << what;
    EXPECT_TRUE(fast.pixels == plain.pixels) << what;
}

} // namespace

TEST(PngReader, PlainFilesReadAsLibpngReadsThem)
{
    std::mt19937 rng(11);
    struct Size {
        uint32_t w, h;
    };
    // A 1x1 image has no left or upper neighbour, so each filter works from zeros there; the wider
    // sizes reach the neighbour cases.
    for (const Size s : {Size{1, 1}, Size{2, 3}, Size{17, 5}, Size{64, 33}, Size{301, 7}})
        for (const int colourType : {2, 6})
            for (const int filter : {-1, 0, 1, 2, 3, 4}) {
                HandPng p;
                p.width = s.w;
                p.height = s.h;
                p.colourType = colourType;
                p.filtered = RandomFilteredRows(rng, s.w, s.h, colourType == 2 ? 3 : 4, filter);
                p.level = int(rng() % 10);
                // Pieces of 1 to 200 bytes let the splits fall anywhere in the stream, even inside
                // a row or the zlib header.
                p.idatPiece = 1 + rng() % 200;
                p.textAfterIdats = rng() % 2 != 0;
                const std::string what = std::to_string(s.w) + "x" + std::to_string(s.h) + " type " +
                                         std::to_string(colourType) + " filter " + std::to_string(filter);
                const std::vector<uint8_t> file = MakeHandPng(p);
                ExpectSameAsLibpng(file, what);
                // The comparison alone would also pass if both readers refused the file, so
                // success is asked for separately.
                EXPECT_EQ(DecodeWith(&qor_png_decode, file).ok, 1) << what;
            }
    // Our own writer's files, libpng choosing each row's filter.
    std::vector<uint8_t> rgba(40 * 30 * 4);
    for (size_t i = 0; i < rgba.size(); ++i)
        rgba[i] = uint8_t((i * 7) ^ (i >> 5));
    for (const int filter : {-1, 0, 1, 2, 3, 4}) {
        qor_buffer b;
        // 160 is the row length in bytes, 40 pixels of 4 channels.
        ASSERT_TRUE(qor_png_encode_with(rgba.data(), 40, 30, 160, 6, filter, 300, &b));
        ExpectSameAsLibpng(std::vector<uint8_t>(b.data, b.data + b.size), "writer filter " + std::to_string(filter));
        qor_buffer_free(&b);
    }
}

TEST(PngReader, DamagedPlainFilesGetLibpngsAnswer)
{
    std::mt19937 rng(5);
    HandPng good;
    good.width = 23;
    good.height = 9;
    good.filtered = RandomFilteredRows(rng, 23, 9, 4, -1);
    good.idatPiece = 97;
    const std::vector<uint8_t> file = MakeHandPng(good);

    // The first cut leaves an empty file, and the last still lacks at least one byte of the whole.
    for (size_t n = 0; n < file.size(); n += 5)
        ExpectSameAsLibpng(std::vector<uint8_t>(file.begin(), file.begin() + long(n)), "cut at " + std::to_string(n));
    // Starts behind the eight signature bytes, so the damage falls on chunk lengths, types, bodies
    // and checksums.
    for (size_t at = 8; at < file.size(); at += 3) {
        std::vector<uint8_t> flipped = file;
        // The mask is 1 to 255 and never 0, so the byte really changes.
        flipped[at] ^= uint8_t(1 + rng() % 255);
        ExpectSameAsLibpng(flipped, "byte changed at " + std::to_string(at));
    }

    struct Variant {
        const char* what;
        void (*change)(HandPng&);
    };
    // A row here is 23 * 4 + 1 = 93 bytes, filter byte first. Erasing or adding 93 bytes therefore
    // shifts the data by exactly one row, and index 93 * 3 = 279 is the filter byte of the fourth
    // row, where 5 lies just past the defined filters.
    const Variant variants[] = {
        {"no end chunk", [](HandPng& p) { p.withEnd = false; }},
        {"text among the image data", [](HandPng& p) { p.textBetweenIdats = true; }},
        {"bytes after the stream", [](HandPng& p) { p.extraCompressed = {1, 2, 3}; }},
        {"a row short", [](HandPng& p) { p.filtered.erase(p.filtered.end() - (23 * 4 + 1), p.filtered.end()); }},
        {"a row more", [](HandPng& p) { p.filtered.insert(p.filtered.end(), 23 * 4 + 1, uint8_t(0)); }},
        {"a byte short", [](HandPng& p) { p.filtered.pop_back(); }},
        {"filter 5", [](HandPng& p) { p.filtered[(23 * 4 + 1) * 3] = 5; }},
        {"one byte a chunk", [](HandPng& p) { p.idatPiece = 1; }},
    };
    for (const Variant& v : variants) {
        // Each variant changes a fresh copy, so the damage does not pile up from one to the next.
        HandPng p = good;
        v.change(p);
        ExpectSameAsLibpng(MakeHandPng(p), v.what);
    }
    // These bytes follow the finished file, unlike extraCompressed, which lies inside the image
    // chunks behind the zlib stream.
    std::vector<uint8_t> trailing = file;
    trailing.insert(trailing.end(), {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
    ExpectSameAsLibpng(trailing, "bytes after the end chunk");
}

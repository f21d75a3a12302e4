/*
 * Writes and reads 32-bit uncompressed TGA data. The writers all go through Build, which assembles
 * the complete file in memory, and then pass the bytes to a stream or an atomic file write.
 * Pictures hold red in the low byte and may be premultiplied, so Build converts them to straight
 * alpha in blue, green, red, alpha order; raw ARGB words already have that order and are written
 * unchanged. Loading checks the sizes in the header against the data before reading pixels and
 * reverses the channel swap.
 */
#include "Graphics/TgaFile.h"

#include "Graphics/PictureFileLimit.h"
#include "Platform/Foundation/RegularFile.h"
#include "Platform/Foundation/AtomicFile.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace QorSoftware::Graphics {

namespace {

constexpr size_t kHeaderSize = 18;
constexpr uint32_t kMaxSide = 65535;

// The 16-bit fields are stored low byte first, and Build has already refused sides that would not
// fit them.
void AppendHeader(std::vector<uint8_t>& out, uint32_t width, uint32_t height)
{
    const uint8_t header[kHeaderSize] = {
        0,    // ID length
        0,    // colour map type
        2,    // uncompressed true-colour
        0,    0, 0, 0, 0, // colour map: first entry, length, entry size
        0,    0,        // x origin
        0,    0,        // y origin
        uint8_t(width), uint8_t(width >> 8), uint8_t(height), uint8_t(height >> 8),
        32,   // bits per pixel
        0x28, // top-left origin, 8 alpha bits
    };
    out.insert(out.end(), header, header + kHeaderSize);
}

// Eight zero bytes, meaning no extension or developer area, and the 18-byte signature with its
// terminator make up the 26 bytes that Build reserves.
void AppendFooter(std::vector<uint8_t>& out, TGAVersion version)
{
    if (version != eTGAVersion1)
        return;
    static const char signature[] = "TRUEVISION-XFILE.";
    const uint8_t offsets[8] = {};
    out.insert(out.end(), offsets, offsets + 8);
    out.insert(out.end(), signature, signature + sizeof signature); // with its zero byte
}

// fromPicture marks words with red in the low byte; premultiplied matters only together with it. A
// null pointer is accepted when the area is zero, and the output is then just the header and the
// optional footer. Refusal happens before anything is appended to out.
bool Build(const uint32_t* words, uint32_t width, uint32_t height, TGAVersion version, bool fromPicture,
           bool premultiplied, std::vector<uint8_t>& out)
{
    // The area is computed in 64 bits because two 32-bit sides could wrap to zero and let a null
    // pointer through.
    if (width > kMaxSide || height > kMaxSide || (!words && uint64_t(width) * height > 0))
        return false;
    const size_t count = size_t(width) * height;
    out.reserve(kHeaderSize + count * 4 + 26);
    AppendHeader(out, width, height);
    for (size_t i = 0; i < count; ++i) {
        uint32_t w = words[i];
        if (fromPicture) {
            if (premultiplied) {
                // Dividing by alpha restores the straight colour: 64 at alpha 128 becomes 64 * 255
                // / 128 = 127. Zero alpha has no colour to restore, and testing for it avoids a
                // division by zero. Alpha itself is carried over unchanged.
                const uint32_t a = w >> 24;
                uint32_t s = w & 0xFF000000u;
                for (int c = 0; c < 24; c += 8) {
                    const uint32_t v = (w >> c) & 0xFF;
                    // Truncating, as the reader of these files expects; inconsistent
                    // input (colour above alpha) is limited to 255.
                    const uint32_t u = v == 0 ? 0 : a == 0 ? 0 : std::min<uint32_t>(255, v * 255 / a);
                    s |= u << c;
                }
                w = s;
            }
            // Must follow the alpha step, which leaves the channels in picture order. Opaque red
            // 0xFF0000FF becomes 0xFFFF0000 and is written as 00 00 FF FF.
            w = SwapRedBlue(w);
        }
        // Splitting the word by shifts fixes the byte order in the file whatever the byte order of
        // the machine.
        const uint8_t b[4] = {uint8_t(w), uint8_t(w >> 8), uint8_t(w >> 16), uint8_t(w >> 24)};
        out.insert(out.end(), b, b + 4);
    }
    AppendFooter(out, version);
    return true;
}

bool WriteAll(IArchiverStream& stream, const std::vector<uint8_t>& bytes)
{
    // A stream that takes only some of the bytes counts as failure, although those bytes have
    // already gone out.
    return stream.Write(bytes.data(), bytes.size()) == bytes.size();
}

bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    return QorPlatform::Foundation::WriteFileAtomically(path, bytes);
}

} // namespace

bool SaveAsTga(const CColourMap32bit& image, IArchiverStream& stream, TGAVersion version)
{
    std::vector<uint8_t> bytes;
    const SizeI s = image.GetSize();
    return Build(image.GetData(), uint32_t(s.width), uint32_t(s.height), version, true, image.premultiplied, bytes) &&
           WriteAll(stream, bytes);
}

bool SaveAsTga(const uint32_t* argb, uint32_t width, uint32_t height, IArchiverStream& stream, TGAVersion version)
{
    std::vector<uint8_t> bytes;
    return Build(argb, width, height, version, false, false, bytes) && WriteAll(stream, bytes);
}

bool SaveAsTga(const std::vector<uint32_t>& argb, uint32_t width, uint32_t height, IArchiverStream& stream,
               TGAVersion version)
{
    // The pointer overload cannot know how many words there are, so the length is checked here. A
    // longer vector is fine; its surplus is ignored.
    if (uint64_t(width) * height > argb.size())
        return false;
    return SaveAsTga(argb.data(), width, height, stream, version);
}

bool SaveAsTga(const CColourMap32bit& image, const std::string& path, TGAVersion version)
{
    std::vector<uint8_t> bytes;
    const SizeI s = image.GetSize();
    return Build(image.GetData(), uint32_t(s.width), uint32_t(s.height), version, true, image.premultiplied, bytes) &&
           WriteFile(path, bytes);
}

bool SaveAsTga(const std::vector<uint32_t>& argb, uint32_t width, uint32_t height, const std::string& path,
               TGAVersion version)
{
    std::vector<uint8_t> bytes;
    // The length test comes first and stops the chain, so Build never reads past a short vector,
    // and no file is touched unless Build succeeds.
    return uint64_t(width) * height <= argb.size() && Build(argb.data(), width, height, version, false, false, bytes) &&
           WriteFile(path, bytes);
}

bool LoadFromTgaARGB32(CColourMap32bit& image, const uint8_t* bytes, size_t count)
{
    if (!bytes || count < kHeaderSize)
        return false;
    const uint8_t idLength = bytes[0];
    const uint8_t mapType = bytes[1];
    const uint8_t type = bytes[2];
    const uint32_t mapLength = bytes[5] | bytes[6] << 8;
    const uint32_t mapEntryBits = bytes[7];
    const uint32_t width = bytes[12] | bytes[13] << 8;
    const uint32_t height = bytes[14] | bytes[15] << 8;
    const uint8_t depth = bytes[16];
    const uint8_t descriptor = bytes[17];
    if ((type != 2 && type != 3) || depth != 32 || mapType > 1)
        return false;
    // The pixels start after the fixed header, the ID field and the colour map. The map fields
    // count only when the map type is 1.
    uint64_t offset = kHeaderSize + uint64_t(idLength);
    if (mapType == 1)
        offset += (uint64_t(mapLength) * mapEntryBits + 7) / 8;
    const uint64_t pixelBytes = uint64_t(width) * height * 4;
    // Testing offset first keeps count - offset from wrapping below zero. Data after the pixels,
    // such as a footer, is allowed.
    if (offset > count || pixelBytes > count - offset)
        return false;
    const uint8_t* src = bytes + offset;
    std::vector<uint32_t> words(size_t(width) * height);
    const bool topFirst = (descriptor & 0x20) != 0;
    const bool rightToLeft = (descriptor & 0x10) != 0;
    for (uint32_t y = 0; y < height; ++y) {
        // Files with a bottom origin store the lowest row first: with height 3, file row 0 goes to
        // picture row 2. Columns are mirrored likewise when the right-to-left bit is set.
        const uint32_t row = topFirst ? y : height - 1 - y;
        for (uint32_t x = 0; x < width; ++x) {
            const uint8_t* p = src + (size_t(y) * width + x) * 4;
            const uint32_t col = rightToLeft ? width - 1 - x : x;
            const uint32_t w = p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24;
            words[size_t(row) * width + col] = SwapRedBlue(w);
        }
    }
    // The image is first touched here, after all checks, which is why a failed load leaves it
    // unchanged.
    image.SetData(words.data(), width, height);
    return true;
}

bool LoadFromTgaARGB32(CColourMap32bit& image, const std::string& path)
{
    const QorPlatform::Foundation::FileReadResult read =
        QorPlatform::Foundation::ReadRegularFile(path, MaxPictureFileBytes());
    // The read is capped at the picture size limit, and its bytes are parsed only if it succeeded.
    return read.Succeeded() && LoadFromTgaARGB32(image, read.bytes.data(), read.bytes.size());
}

} // namespace QorSoftware::Graphics

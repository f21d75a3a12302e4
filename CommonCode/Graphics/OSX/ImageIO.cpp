/*
 * Moves pictures between encoded bytes, DIB_ARGB records and CColourMap32bit, leaving the actual
 * decoding and encoding to NSBitmapImageRep. The two pixel forms differ in channel order: a
 * record's words have blue first in memory, a picture's have red first, so SwapRedBlue runs at
 * each crossing between them. Savers go through EncodePicture, which hands opaque JPEGs straight
 * to the encoder and sends the rest through an ImageIO_OSX object, whose encoders build a bitmap,
 * set its resolution and compress it. Loaders recognise the format from the leading bytes and take
 * the shortest decoding route that fits. Encoders report failure as an empty byte vector, which
 * the savers turn into false before anything is written.
 */
#include "Graphics/OSX/ImageIO.h"

#include "Fundamentals/TextConversions.h"
#include "Fundamentals/Tokenize.h"
#include "Graphics/PictureFileLimit.h"
#include "Graphics/PlatformImageBridge.h"
#include "Platform/Foundation/AtomicFile.h"
#include "Platform/Foundation/RegularFile.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace QorSoftware::Graphics {

namespace QP = QorPlatform::Graphics;

namespace {

// Quality to the platform encoder's compression factor: factor, then quality.
constexpr const char* kJpegQualityTable =
    "0.0 28\n"
    "0.1 30\n"
    "0.2 36\n"
    "0.3 52\n"
    "0.35 53\n"
    "0.4 64\n"
    "0.5 78\n"
    "0.55 83\n"
    "0.65 89\n"
    "0.7 91\n"
    "0.75 93\n"
    "0.8 94\n"
    "0.9 96\n"
    "0.95 97\n"
    "1.0 100\n";

// One line of the table. Both columns rise from row to row, and the two lookups below rely on that
// when they search for the enclosing pair of rows.
struct QualityRow {
    double factor;
    double quality;
};

std::vector<QualityRow> ParseQualityTable()
{
    // Newlines count as separators like spaces, so the table becomes one flat list in which even
    // entries are factors and odd ones qualities.
    const std::vector<std::string> pieces = Tokenize(kJpegQualityTable, " \t\r\n", false);
    std::vector<QualityRow> rows;
    // Testing i + 1 drops an unpaired last token instead of reading past the end.
    for (size_t i = 0; i + 1 < pieces.size(); i += 2)
        rows.push_back({std::strtod(pieces[i].c_str(), nullptr), std::strtod(pieces[i + 1].c_str(), nullptr)});
    return rows;
}

// Rows bytesPerRow apart, each at least width words, all inside a 64-bit size.
bool RowsFit(uint32_t width, uint32_t height, const uint8_t* pixels, uint32_t bytesPerRow)
{
    // Each product is widened before multiplying. In 32 bits a width of 0x40000000 times 4 would
    // wrap to 0 and any stride would pass.
    return pixels && width > 0 && height > 0 && uint64_t(bytesPerRow) >= uint64_t(width) * 4 &&
           uint64_t(width) * height <= NSBitmapImageRep::MaxPixels();
}

inline uint32_t UnpremultiplyForEncoding(uint32_t w)
{
    // Alpha sits in the top byte. At alpha 0 there is no colour to recover by division, so the
    // whole word becomes 0; at 255 both forms are equal and the word passes unchanged.
    const uint32_t a = w >> 24;
    if (a == 0)
        return 0;
    return a == 255 ? w : UnPremultiplyARGB(w);
}

inline uint32_t LoadWord(const uint8_t* p)
{
    // Copied bytewise because a row may start at any address: bytesPerRow need not be a multiple
    // of 4, so a cast to a word pointer could be misaligned.
    uint32_t w;
    std::memcpy(&w, p, 4);
    return w;
}

// The 8-bit RGBA bitmap of the PNG routine, filled from ARGB rows.
std::shared_ptr<NSBitmapImageRep> MakeRGBABitmapFromARGB(uint32_t width, uint32_t height, const uint8_t* pixels,
                                                         uint32_t bytesPerRow, bool premultiplied, bool swap)
{
    // The bitmap is declared non-premultiplied with red first and rows of exactly width * 4 bytes.
    // The loop below has to deliver that form whatever the source's stride, alpha form and channel
    // order are.
    auto rep = NSBitmapImageRep::Create(int32_t(width), int32_t(height), 8, 4, true, false,
                                        QP::ColorSpaceName::DeviceRGB, QP::BitmapFormatAlphaNonpremultiplied,
                                        int32_t(width * 4), 32);
    if (!rep)
        return nullptr;
    for (uint32_t y = 0; y < height; ++y) {
        const uint8_t* src = pixels + size_t(y) * bytesPerRow;
        // Source rows advance by the caller's stride, target rows by the packed width, so any
        // padding in the source is left out.
        uint8_t* dst = rep->BitmapData() + size_t(y) * width * 4;
        for (uint32_t x = 0; x < width; ++x) {
            uint32_t w = LoadWord(src + size_t(x) * 4);
            if (premultiplied)
                w = UnpremultiplyForEncoding(w);
            if (swap)
                w = SwapRedBlue(w);
            std::memcpy(dst + size_t(x) * 4, &w, 4);
        }
    }
    return rep;
}

void ApplyResolution(NSBitmapImageRep& rep, const ImageIOParameters& parameters, uint32_t width, uint32_t height)
{
    // The size is in points, 72 to the inch: 600 pixels at 300 per inch give 600 / 300 * 72 = 144
    // points. An absent, zero or negative resolution leaves the size the bitmap was created with.
    if (parameters.resolution && *parameters.resolution > 0)
        rep.SetSize(QP::SizeF{width / double(*parameters.resolution) * 72.0,
                              height / double(*parameters.resolution) * 72.0});
}

// The resolution the encoder records for a representation sized by ApplyResolution: the
// same round trip through its size in points, so the direct encoders record the same.
float EncoderResolution(const ImageIOParameters& parameters, uint32_t width)
{
    // Written as a negated comparison so that a NaN resolution is also treated as absent.
    if (!parameters.resolution || !(*parameters.resolution > 0))
        return 0.0f;
    const double points = width / double(*parameters.resolution) * 72.0;
    // An infinite resolution makes points 0, and the test keeps that out of the division.
    return points > 0 ? float(width * 72.0 / points) : 0.0f;
}

QP::BitmapEncodeProperties JpegProperties(const ImageIOParameters& parameters)
{
    // The quality travels as a factor, with a function to turn it back. Quality 90 lies between
    // the rows 89 and 91, so the factor is 0.65 + 0.05 * 1 / 2 = 0.675, and the way back gives 89
    // + 2 * 0.025 / 0.05 = 90. Rounding there absorbs the loss from storing the factor as a float.
    QP::BitmapEncodeProperties props;
    props.compressionFactor = float(JpegCompressionFactorForQuality(JpegQualityOf(parameters)));
    props.qualityForFactor = [](float f) { return JpegQualityForCompressionFactor(f); };
    return props;
}

// zlib level of grey PNGs (transparency masks: long runs, which a fast level packs
// nearly as well as the default).
constexpr int kGreyPngZlibLevel = 3;

// Holds no state between calls, so a new object for each use costs little and behaves the same.
class ImageIO_OSX final : public IImageIO {
public:
    bool CreateDIBFromImageFileBytes(const uint8_t* bytes, uint32_t count, DIB_ARGB& dib) override
    {
        if (RecogniseImageFileFormat(bytes, count) == ImageFileFormat::Jpeg) {
            // Opaque words straight from the decoder (premultiplied or not is the same).
            std::vector<uint32_t> words;
            int32_t w = 0, h = 0;
            QP::SizeF points;
            // Three outcomes: a failed decode ends the call, a JPEG that needs conversion leaves
            // the switch for the general route below, and a decoded one is finished here without
            // an intermediate bitmap.
            switch (NSBitmapImageRep::DecodeJpegToWords(bytes, count, true, words, w, h, points)) {
            case NSBitmapImageRep::WordsResult::Failed:
                return false;
            case NSBitmapImageRep::WordsResult::NeedsConversion:
                break;
            case NSBitmapImageRep::WordsResult::Decoded:
                dib.format = ImageFileFormat::Jpeg;
                dib.width = uint32_t(w);
                dib.height = uint32_t(h);
                // Pixels per inch come from the size in points: 600 pixels across 144 points give
                // 600 * 72 / 144 = 300. A size of 0 points is reported as 0 rather than divided
                // by.
                dib.dpiX = points.width > 0 ? float(dib.width * 72.0 / points.width) : 0.0f;
                dib.dpiY = points.height > 0 ? float(dib.height * 72.0 / points.height) : 0.0f;
                dib.pixels = std::move(words);
                return true;
            }
        }
        auto rep = NSBitmapImageRep::ImageRepWithData(bytes, count);
        if (!rep)
            return false;
        // Set before the conversion that can still fail, so after a false return the record may
        // already hold a format; its contents count only when the result is true.
        dib.format = RecogniseImageFileFormat(bytes, count);
        const QP::SizeF points = rep->Size();
        if (IsDirectlyCopyable(*rep)) {
            // Straight into the record's words, in the form the caller asked for.
            dib.width = uint32_t(rep->PixelsWide());
            dib.height = uint32_t(rep->PixelsHigh());
            dib.dpiX = points.width > 0 ? float(dib.width * 72.0 / points.width) : 0.0f;
            dib.dpiY = points.height > 0 ? float(dib.height * 72.0 / points.height) : 0.0f;
            dib.pixels.resize(size_t(dib.width) * dib.height);
            // dib.premultiplied is read here as the caller's wish, so it must be set before
            // decoding starts.
            CopyBitmapPixels(*rep, dib.pixels.data(), dib.premultiplied, true);
            return true;
        }
        CColourMap32bit picture;
        if (!NSBitmapImageRepToCM32(*rep, picture))
            return false;
        const SizeI s = picture.GetSize();
        dib.width = uint32_t(s.width);
        dib.height = uint32_t(s.height);
        dib.dpiX = points.width > 0 ? float(s.width * 72.0 / points.width) : 0.0f;
        dib.dpiY = points.height > 0 ? float(s.height * 72.0 / points.height) : 0.0f;
        // Noted before detach() gives the pixel storage away, since the loop below needs to know
        // which form the words are in.
        const bool picturePremultiplied = picture.premultiplied;
        dib.pixels = picture.detach().pixels;
        // Alpha is converted only when the picture's form differs from the requested one; the swap
        // then applies to every word, because the picture has red first and the record blue first.
        for (uint32_t& w : dib.pixels) {
            if (dib.premultiplied && !picturePremultiplied)
                w = PremultiplyARGB(w);
            else if (!dib.premultiplied && picturePremultiplied)
                w = UnPremultiplyARGB(w);
            w = SwapRedBlue(w);
        }
        return true;
    }

    bool CreateDIBFromFilePath(const std::wstring& path, DIB_ARGB& dib) override
    {
        // A file longer than any picture within the codecs' pixel limit is not read.
        const uint64_t cap = std::min<uint64_t>(MaxPictureFileBytes(), UINT32_MAX);
        // The cap never exceeds UINT32_MAX because the decoder takes a 32-bit count; the cast of
        // the size below therefore loses nothing.
        const QorPlatform::Foundation::FileReadResult read =
            QorPlatform::Foundation::ReadRegularFile(Utf16ToUtf8(path), cap);
        return read.Succeeded() && CreateDIBFromImageFileBytes(read.bytes.data(), uint32_t(read.bytes.size()), dib);
    }

    std::vector<uint8_t> EncodedPngBytesFromARGB(uint32_t width, uint32_t height, const uint8_t* pixels,
                                                 uint32_t bytesPerRow, bool premultiplied,
                                                 ImageIOParameters parameters) override
    {
        // The first flag passes on the alpha form; the second asks for the red and blue swap, as
        // ARGB words have blue first in memory and the bitmap has red first.
        return EncodeRGBA(width, height, pixels, bytesPerRow, premultiplied, true, parameters,
                          QP::BitmapFileType::Png);
    }

    std::vector<uint8_t> EncodedJpgBytesFromARGB(uint32_t width, uint32_t height, const uint8_t* pixels,
                                                 uint32_t bytesPerRow, bool premultiplied,
                                                 ImageIOParameters parameters) override
    {
        // Must come first: the opacity scan below reads the rows directly.
        if (!RowsFit(width, height, pixels, bytesPerRow))
            return {};
        std::vector<uint8_t> flattened;
        bool transparent = false;
        // The break leaves only the inner loop; the test of transparent in the outer one ends the
        // scan at the first pixel that is not opaque.
        for (uint32_t y = 0; y < height && !transparent; ++y)
            for (uint32_t x = 0; x < width; ++x)
                if (pixels[size_t(y) * bytesPerRow + size_t(x) * 4 + 3] != 255) {
                    transparent = true;
                    break;
                }
        // JPEG has no alpha, so such pictures are composited first, over white if no background is
        // given. The result keeps the source's stride, so pixels can be redirected while
        // bytesPerRow stays valid. The buffer is declared outside this block because the copy loop
        // still reads from it.
        if (transparent) {
            const ImageIOParameters::RGB white{255, 255, 255};
            flattened = MakeOpaqueARGB(parameters.background ? *parameters.background : white, width, height, pixels,
                                       bytesPerRow, premultiplied);
            if (flattened.empty())
                return {};
            pixels = flattened.data();
        }
        // Three samples in 32-bit pixels: the fourth byte is carried along but is not declared as
        // alpha. By now every pixel is opaque, so the premultiplied flag no longer matters.
        auto rep = NSBitmapImageRep::Create(int32_t(width), int32_t(height), 8, 3, false, false,
                                            QP::ColorSpaceName::DeviceRGB, 0, int32_t(width * 4), 32);
        if (!rep)
            return {};
        for (uint32_t y = 0; y < height; ++y) {
            const uint8_t* src = pixels + size_t(y) * bytesPerRow;
            uint8_t* dst = rep->BitmapData() + size_t(y) * width * 4;
            for (uint32_t x = 0; x < width; ++x) {
                const uint32_t w = SwapRedBlue(LoadWord(src + size_t(x) * 4));
                std::memcpy(dst + size_t(x) * 4, &w, 4);
            }
        }
        ApplyResolution(*rep, parameters, width, height);
        return rep->RepresentationUsingType(QP::BitmapFileType::Jpeg, JpegProperties(parameters));
    }

    optional<std::vector<uint8_t>> EncodedTiffBytesFromPixelData(uint32_t width, uint32_t height,
                                                                 PixelDataFormat format, const uint8_t* pixels,
                                                                 uint32_t bytesPerRow,
                                                                 ImageIOParameters parameters) override
    {
        // The layout becomes two flags, premultiplied and swap; only the BGRA layouts need the
        // swap. A value outside the four yields nullopt, whereas a failed encode yields an
        // optional holding an empty vector, so a caller has to check both.
        switch (format) {
        case ePixelData_RGBA_Straight:
            return EncodeRGBA(width, height, pixels, bytesPerRow, false, false, parameters, QP::BitmapFileType::Tiff);
        case ePixelData_RGBA_Premultiplied:
            return EncodeRGBA(width, height, pixels, bytesPerRow, true, false, parameters, QP::BitmapFileType::Tiff);
        case ePixelData_BGRA_Straight:
            return EncodeRGBA(width, height, pixels, bytesPerRow, false, true, parameters, QP::BitmapFileType::Tiff);
        case ePixelData_BGRA_Premultiplied:
            return EncodeRGBA(width, height, pixels, bytesPerRow, true, true, parameters, QP::BitmapFileType::Tiff);
        }
        return nullopt;
    }

private:
    static std::vector<uint8_t> EncodeRGBA(uint32_t width, uint32_t height, const uint8_t* pixels,
                                           uint32_t bytesPerRow, bool premultiplied, bool swap,
                                           const ImageIOParameters& parameters, QP::BitmapFileType type)
    {
        if (!RowsFit(width, height, pixels, bytesPerRow))
            return {};
        auto rep = MakeRGBABitmapFromARGB(width, height, pixels, bytesPerRow, premultiplied, swap);
        if (!rep)
            return {};
        // The size has to be set before encoding, as the encoder derives the recorded resolution
        // from it.
        ApplyResolution(*rep, parameters, width, height);
        QP::BitmapEncodeProperties properties;
        properties.fastPng = parameters.fastPng;
        return rep->RepresentationUsingType(type, properties);
    }
};

bool AllOpaque(const uint32_t* words, size_t count)
{
    // The top byte stays 0xFF only if every word has all its alpha bits set: one alpha of 0x80
    // leaves 0x80. A count of 0 returns true, so the caller rules out empty pictures first.
    uint32_t all = 0xFF000000u;
    for (size_t i = 0; i < count; ++i)
        all &= words[i];
    return (all >> 24) == 0xFF;
}

std::vector<uint8_t> EncodePicture(const CColourMap32bit& picture, const ImageIOParameters& parameters, bool jpeg)
{
    const SizeI s = picture.GetSize();
    const uint32_t* px = picture.GetData();
    if (!px || s.width <= 0 || s.height <= 0)
        return {};
    // An opaque picture's words are already the encoder's R G B X rows: no copy. Anything
    // else takes the plain path below (which encodes an opaque picture to the same bytes).
    const auto width = uint32_t(s.width), height = uint32_t(s.height);
    const auto* rows = reinterpret_cast<const uint8_t*>(px);
    if (jpeg && RowsFit(width, height, rows, width * 4) && AllOpaque(px, size_t(width) * height))
        return NSBitmapImageRep::JpegFromRGBXRows(rows, width, height, size_t(width) * 4, JpegProperties(parameters),
                                                  EncoderResolution(parameters, width));
    // The picture is const and the encoders expect blue first, so the swap is done on a copy.
    std::vector<uint32_t> argb(px, px + size_t(uint32_t(s.width)) * uint32_t(s.height));
    for (uint32_t& w : argb)
        w = SwapRedBlue(w);
    auto io = MakeImageIO();
    const auto* bytes = reinterpret_cast<const uint8_t*>(argb.data());
    return jpeg ? io->EncodedJpgBytesFromARGB(uint32_t(s.width), uint32_t(s.height), bytes, uint32_t(s.width) * 4,
                                              picture.premultiplied, parameters)
                : io->EncodedPngBytesFromARGB(uint32_t(s.width), uint32_t(s.height), bytes, uint32_t(s.width) * 4,
                                              picture.premultiplied, parameters);
}

bool SaveToStream(const CColourMap32bit& picture, IArchiverStream& stream, const ImageIOParameters& parameters,
                  bool jpeg)
{
    // Encoding finishes before the first write, so a failed encode puts nothing into the stream.
    const std::vector<uint8_t> bytes = EncodePicture(picture, parameters, jpeg);
    if (bytes.empty())
        return false;
    // A short write is a failure, not only a write of nothing.
    return stream.Write(bytes.data(), bytes.size()) == bytes.size();
}

bool SaveToPath(const CColourMap32bit& picture, const std::string& path, const ImageIOParameters& parameters,
                bool jpeg)
{
    // An empty result returns before the path is touched, so a failed encode cannot replace an
    // existing file.
    const std::vector<uint8_t> bytes = EncodePicture(picture, parameters, jpeg);
    if (bytes.empty())
        return false;
    return QorPlatform::Foundation::WriteFileAtomically(path, bytes);
}

} // namespace

std::unique_ptr<IImageIO> MakeImageIO() { return std::make_unique<ImageIO_OSX>(); }

ImageFileFormat RecogniseImageFileFormat(const uint8_t* b, size_t n)
{
    // The length tests go with the signatures: 8 bytes for PNG, 2 for JPEG, 4 for TIFF. Three
    // bytes starting FF D8 are thus still a JPEG, while three bytes of a TIFF header give Other,
    // and no comparison reads past the end.
    static const uint8_t png[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    if (!b)
        return ImageFileFormat::Other;
    if (n > 7 && std::memcmp(b, png, 8) == 0)
        return ImageFileFormat::Png;
    if (n < 2)
        return ImageFileFormat::Other;
    if (b[0] == 0xFF && b[1] == 0xD8)
        return ImageFileFormat::Jpeg;
    if (n <= 3)
        return ImageFileFormat::Other;
    // TIFF marks its byte order with MM or II, and the number 42 follows in that order: 00 2A or
    // 2A 00.
    if ((b[0] == 'M' && b[1] == 'M' && b[2] == 0 && b[3] == 0x2A) || (b[0] == 'I' && b[1] == 'I' && b[2] == 0x2A && b[3] == 0))
        return ImageFileFormat::Tiff;
    return ImageFileFormat::Other;
}

int JpegQualityOf(const ImageIOParameters& parameters)
{
    // A preset of 0 or 1 wins over an explicit quality. Any other preset is ignored and falls
    // through to jpegQuality, where 255, for example, is cut to 100.
    if (parameters.jpegQualityPreset) {
        if (*parameters.jpegQualityPreset == 0)
            return 90;
        if (*parameters.jpegQualityPreset == 1)
            return 80;
    }
    if (parameters.jpegQuality)
        return std::min<int>(*parameters.jpegQuality, 100);
    return 90;
}

double JpegCompressionFactorForQuality(int quality)
{
    // Interpolates linearly between the rows around the quality: 85 lies between 83 and 89, giving
    // 0.55 + 0.1 * 2 / 6, about 0.583. Anything below 28 gets the first factor, 0.0. Above 100 no
    // pair matches and 0.7 is returned, which JpegQualityOf avoids by its limit.
    const std::vector<QualityRow> rows = ParseQualityTable();
    if (rows.size() < 2)
        return 0.7;
    const double q = quality;
    if (q < rows.front().quality)
        return rows.front().factor;
    for (size_t i = 0; i + 1 < rows.size(); ++i) {
        const QualityRow& a = rows[i];
        const QualityRow& b = rows[i + 1];
        // Both ends are inclusive, so a quality equal to a row is taken by the earlier pair with
        // the same result. The equality test prevents a division by zero if two rows share a
        // quality.
        if (a.quality <= q && q <= b.quality)
            return b.quality == a.quality ? a.factor : a.factor + (b.factor - a.factor) * (q - a.quality) / (b.quality - a.quality);
    }
    return 0.7;
}

int JpegQualityForCompressionFactor(double factor)
{
    // The inverse of the lookup above, rounded to a whole quality. It is not exact below the
    // table: quality 10 becomes factor 0.0, which comes back as 28. Factors above the last row
    // give 100.
    const std::vector<QualityRow> rows = ParseQualityTable();
    if (rows.size() < 2)
        return int(std::lround(factor * 100));
    if (factor <= rows.front().factor)
        return int(rows.front().quality);
    for (size_t i = 0; i + 1 < rows.size(); ++i) {
        const QualityRow& a = rows[i];
        const QualityRow& b = rows[i + 1];
        if (a.factor <= factor && factor <= b.factor && b.factor > a.factor)
            return int(std::lround(a.quality + (b.quality - a.quality) * (factor - a.factor) / (b.factor - a.factor)));
    }
    return int(rows.back().quality);
}

std::vector<uint8_t> IImageIO::MakeOpaqueARGB(ImageIOParameters::RGB background, uint32_t width, uint32_t height,
                                              const uint8_t* pixels, uint32_t bytesPerRow, bool premultiplied)
{
    if (!RowsFit(width, height, pixels, bytesPerRow))
        return {};
    // Copies whole rows, padding included, so the source must be readable for the full height *
    // bytesPerRow bytes, even after the last pixel. Opaque pixels then need no further work.
    std::vector<uint8_t> out(pixels, pixels + size_t(height) * bytesPerRow);
    // Memory order of an ARGB word: blue, green, red, alpha.
    const uint32_t bg[3] = {background.blue, background.green, background.red};
    for (uint32_t y = 0; y < height; ++y) {
        uint8_t* row = out.data() + size_t(y) * bytesPerRow;
        for (uint32_t x = 0; x < width; ++x) {
            uint8_t* p = row + size_t(x) * 4;
            const uint32_t a = p[3];
            if (a == 255)
                continue;
            // Computes p + bg * (255 - a) / 255, rounded, in one division. With p 64, a 128 and bg
            // 255 this is (319 * 255 - 128 * 255 + 127) / 255 = 191. The subtraction cannot go
            // below zero, since a is at most 255; the limit of 255 catches colour values larger
            // than their alpha allows.
            if (premultiplied) {
                for (int c = 0; c < 3; ++c)
                    p[c] = uint8_t(std::min<uint32_t>(255, ((p[c] + bg[c]) * 255 - a * bg[c] + 127) / 255));
            } else {
                // Straight colour is weighted by alpha here. Scaling by 255.99 and truncating lets
                // full intensity reach 255: p 255 with a 128 over black gives about 128.5, stored
                // as 128.
                const float alpha = float(a) * 0.003921569f;
                for (int c = 0; c < 3; ++c) {
                    const float v = (float(p[c]) / 255.0f * alpha + float(bg[c]) / 255.0f * (1.0f - alpha)) * 255.99f;
                    p[c] = uint8_t(std::clamp(int(v), 0, 255));
                }
            }
            p[3] = 255;
        }
    }
    return out;
}

std::unique_ptr<CColourMap32bit> Cm32FromDIB(DIB_ARGB&& dib)
{
    // The product is taken in 64 bits and must match the word count exactly. On a mismatch the
    // record is left as it was, although it was passed as an rvalue.
    if (dib.pixels.empty() || uint64_t(dib.width) * dib.height != dib.pixels.size())
        return nullptr;
    auto picture = std::make_unique<CColourMap32bit>();
    for (uint32_t& w : dib.pixels)
        w = SwapRedBlue(w);
    // The record's words become the picture's: no second copy of a large picture.
    const CColourMap32bit::ImplDataRef store = picture->ImplData();
    // The members of store refer to the picture's own fields, so these assignments fill the
    // picture. Size and alpha flag must be set along with the words to describe them correctly.
    store.pixels = std::move(dib.pixels);
    store.width = dib.width;
    store.height = dib.height;
    store.premultiplied = dib.premultiplied;
    // A moved-from vector has unspecified contents; clearing it leaves the record definitely
    // empty.
    dib.pixels.clear();
    return picture;
}

DIB_ARGB DIBFromCm32(const CColourMap32bit& picture)
{
    DIB_ARGB dib;
    const SizeI s = picture.GetSize();
    dib.width = uint32_t(s.width);
    dib.height = uint32_t(s.height);
    // A picture without data gives an empty pixel vector but keeps its width and height, and
    // Cm32FromDIB rejects such a record. The resolution fields stay 0.
    if (const uint32_t* px = picture.GetData())
        dib.pixels.assign(px, px + size_t(dib.width) * dib.height);
    for (uint32_t& w : dib.pixels)
        w = SwapRedBlue(w);
    dib.premultiplied = picture.premultiplied;
    dib.format = ImageFileFormat::Other;
    return dib;
}

std::vector<uint8_t> ConvertToNonPMA(const uint8_t* pixels, uint32_t width, uint32_t height, uint32_t bytesPerRow)
{
    // A size of zero is not an error here: the result is a zeroed buffer of height * bytesPerRow
    // bytes, which is empty when height is 0. This comes before RowsFit, which would refuse it.
    if (width == 0 || height == 0)
        return std::vector<uint8_t>(size_t(height) * bytesPerRow, 0);
    if (!RowsFit(width, height, pixels, bytesPerRow))
        return {};
    // The stride is kept, but padding bytes come out as 0 instead of being copied from the source.
    std::vector<uint8_t> out(size_t(height) * bytesPerRow, 0);
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x) {
            const size_t at = size_t(y) * bytesPerRow + size_t(x) * 4;
            const uint32_t w = UnpremultiplyForEncoding(LoadWord(pixels + at));
            std::memcpy(out.data() + at, &w, 4);
        }
    return out;
}

bool SaveAsPng(const CColourMap32bit& picture, IArchiverStream& stream, ImageIOParameters parameters)
{
    // The last argument picks the format, false for PNG. Alpha is kept, with premultiplied colours
    // divided out on the way.
    return SaveToStream(picture, stream, parameters, false);
}

bool SaveAsPng(const CColourMap32bit& picture, const std::string& path, ImageIOParameters parameters)
{
    return SaveToPath(picture, path, parameters, false);
}

bool SaveAsJpg(const CColourMap32bit& picture, IArchiverStream& stream, ImageIOParameters parameters)
{
    // Transparent pixels are lost in this format: they are blended over parameters.background, or
    // white, before encoding.
    return SaveToStream(picture, stream, parameters, true);
}

bool SaveAsJpg(const CColourMap32bit& picture, const std::string& path, ImageIOParameters parameters)
{
    return SaveToPath(picture, path, parameters, true);
}

bool SaveGreyAsPng(const uint8_t* grey, uint32_t width, uint32_t height, const std::string& path,
                   ImageIOParameters parameters)
{
    // The product is widened to 64 bits so that large dimensions cannot wrap below the pixel
    // limit.
    if (!grey || width == 0 || height == 0 || uint64_t(width) * height > NSBitmapImageRep::MaxPixels())
        return false;
    // Rows are packed, hence width as the stride. There is no bitmap to size here, so the
    // resolution goes in as a number.
    const std::vector<uint8_t> bytes = NSBitmapImageRep::PngFromGreyRows(grey, width, height, width, kGreyPngZlibLevel,
                                                                         EncoderResolution(parameters, width));
    return !bytes.empty() && QorPlatform::Foundation::WriteFileAtomically(path, bytes);
}

bool LoadFromPng(CColourMap32bit& picture, IArchiverStream& stream)
{
    const uint64_t size = stream.GetSize();
    // The decoder's count has 32 bits, so a larger stream is refused rather than cut short.
    if (size == 0 || size > UINT32_MAX)
        return false;
    // Reads from the start whatever the current position, so the picture must be the stream's
    // entire content.
    stream.SetPos(0);
    std::vector<uint8_t> bytes(size);
    if (stream.Read(bytes.data(), bytes.size()) != bytes.size())
        return false;
    DIB_ARGB dib;
    // Asks for straight alpha, which is the form the words have when they reach the picture.
    dib.premultiplied = false;
    if (!MakeImageIO()->CreateDIBFromImageFileBytes(bytes.data(), uint32_t(bytes.size()), dib))
        return false;
    for (uint32_t& w : dib.pixels)
        w = SwapRedBlue(w);
    // The picture is first changed here, so any earlier failure leaves it as it was.
    picture.SetData(dib.pixels.data(), dib.width, dib.height);
    return true;
}

bool LoadFromPng(CColourMap32bit& picture, const std::string& path)
{
    // Binary mode keeps the bytes untranslated. The stream overload goes by content, so the file's
    // extension plays no part.
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return false;
    Archivers::FileStreamRW stream(f, true);
    return LoadFromPng(picture, stream);
}

} // namespace QorSoftware::Graphics

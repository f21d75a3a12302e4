#pragma once
// The picture codec: PNG, JPEG and TIFF bytes to ARGB pixel records and back, and the
// picture-level savers and loader built on it.
#include "Fundamentals/ArchiverStream.h"
#include "Fundamentals/Optional.h"
#include "Graphics/ColourMap32bit.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace QorSoftware::Graphics {

enum class ImageFileFormat : uint32_t { Png = 0, Jpeg = 1, Tiff = 2, Other = 3 };

// Decoded picture: ARGB words 0xAARRGGBB (memory order blue, green, red, alpha).
struct DIB_ARGB {
    std::vector<uint32_t> pixels;
    uint32_t width = 0;
    uint32_t height = 0;
    float dpiX = 0;
    float dpiY = 0;
    ImageFileFormat format = ImageFileFormat::Other;
    // Before decoding: the form the caller wants; after: the form of pixels.
    bool premultiplied = false;
};

struct ImageIOParameters {
    struct RGB {
        uint8_t red = 0;
        uint8_t green = 0;
        uint8_t blue = 0;
    };
    optional<float> resolution;
    optional<RGB> background;
    optional<uint8_t> jpegQualityPreset;
    optional<uint8_t> jpegQuality;
    // PNG written for speed rather than size, the same pixels (pictures stored again as
    // they are chosen, such as documents' backgrounds).
    bool fastPng = false;
};

// Pixel layout for the TIFF encoder; values above 3 are refused.
enum PixelDataFormat : uint32_t {
    ePixelData_RGBA_Straight = 0,
    ePixelData_RGBA_Premultiplied = 1,
    ePixelData_BGRA_Straight = 2,
    ePixelData_BGRA_Premultiplied = 3,
};

class IImageIO {
public:
    virtual ~IImageIO() = default;
    virtual bool CreateDIBFromImageFileBytes(const uint8_t* bytes, uint32_t count, DIB_ARGB& dib) = 0;
    virtual bool CreateDIBFromFilePath(const std::wstring& path, DIB_ARGB& dib) = 0;
    virtual std::vector<uint8_t> EncodedPngBytesFromARGB(uint32_t width, uint32_t height, const uint8_t* pixels,
                                                         uint32_t bytesPerRow, bool premultiplied,
                                                         ImageIOParameters parameters) = 0;
    virtual std::vector<uint8_t> EncodedJpgBytesFromARGB(uint32_t width, uint32_t height, const uint8_t* pixels,
                                                         uint32_t bytesPerRow, bool premultiplied,
                                                         ImageIOParameters parameters) = 0;
    virtual optional<std::vector<uint8_t>> EncodedTiffBytesFromPixelData(uint32_t width, uint32_t height,
                                                                         PixelDataFormat format, const uint8_t* pixels,
                                                                         uint32_t bytesPerRow,
                                                                         ImageIOParameters parameters) = 0;

    // Composites non-opaque pixels over the background; empty when the rows do not fit.
    static std::vector<uint8_t> MakeOpaqueARGB(ImageIOParameters::RGB background, uint32_t width, uint32_t height,
                                               const uint8_t* pixels, uint32_t bytesPerRow, bool premultiplied);
};

std::unique_ptr<IImageIO> MakeImageIO();

// Kind of picture bytes, from their first bytes.
ImageFileFormat RecogniseImageFileFormat(const uint8_t* bytes, size_t count);
// The JPEG quality of the parameters (preset, quality, or 90).
int JpegQualityOf(const ImageIOParameters& parameters);
// Compression factor handed to the platform encoder for a quality 0-100, and back.
double JpegCompressionFactorForQuality(int quality);
int JpegQualityForCompressionFactor(double factor);

std::unique_ptr<CColourMap32bit> Cm32FromDIB(DIB_ARGB&& dib);
DIB_ARGB DIBFromCm32(const CColourMap32bit& picture);
std::vector<uint8_t> ConvertToNonPMA(const uint8_t* pixels, uint32_t width, uint32_t height, uint32_t bytesPerRow);

// True only when every encoded byte was accepted. Path forms replace the file
// atomically, so a failure leaves an existing file as it was.
bool SaveAsPng(const CColourMap32bit& picture, IArchiverStream& stream, ImageIOParameters parameters);
bool SaveAsPng(const CColourMap32bit& picture, const std::string& path, ImageIOParameters parameters);
bool SaveAsJpg(const CColourMap32bit& picture, IArchiverStream& stream, ImageIOParameters parameters);
bool SaveAsJpg(const CColourMap32bit& picture, const std::string& path, ImageIOParameters parameters);
// One grey byte a pixel, rows width bytes long (a transparency mask), as a grey PNG: it
// reads back as SaveAsPng's picture of that grey in every channel, opaque, would.
bool SaveGreyAsPng(const uint8_t* grey, uint32_t width, uint32_t height, const std::string& path,
                   ImageIOParameters parameters);
// Any decodable format; the picture's premultiplied flag is left as it is.
bool LoadFromPng(CColourMap32bit& picture, IArchiverStream& stream);
bool LoadFromPng(CColourMap32bit& picture, const std::string& path);

} // namespace QorSoftware::Graphics

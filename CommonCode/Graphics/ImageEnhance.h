#pragma once
// The picture enhancement operations: tone and colour, convolution and blurs, rotation,
// cropping and resampling, palette remapping. A class without state.
#include "Fundamentals/CommonTypes.h"
#include "Fundamentals/Optional.h"
#include "Graphics/ColorMatrix.h"
#include "Graphics/ColourMap32bit.h"
#include "Graphics/EffectMask.h"

#include <memory>
#include <vector>

namespace QorSoftware::Graphics {

struct RGBA;
class CRgn;

using CommonTypes::RectF;
using CommonTypes::SizeF;

// Nine weights in row order, a divisor and an offset added after the division.
struct CConvMatrix {
    int32_t weights[9] = {0, 0, 0, 0, 1, 0, 0, 0, 0};
    int32_t divisor = 1;
    int32_t offset = 0;
};

// Fractions of the picture's width and height.
struct BitmapRatioRect {
    float left = 0;
    float top = 0;
    float right = 1;
    float bottom = 1;
};

// The fill colour word itself (0 transparent, 0xFFFFFFFF opaque white, ...).
using RotateBitmapBackgroundColour = uint32_t;

class CImageEnhance {
public:
    struct ImageEnhanceParams {
        double sharpness = 0;
        double contrast = 0;
        double brightness = 0;
        double saturation = 1;
        double hue = 0;
        double gamma = 1;
    };

    enum ConvFilterType : int32_t {
        eConvNone = 0,
        eConvMean = 1,
        eConvLightBlur = 2,
        eConvStrongSharpen = 3,
        eConvSharpen = 4,
        eConvEdgeDetect = 5,
        eConvHorizontalEdges = 6,
        eConvInvertedEdges = 7,
        eConvSoftBlur = 8,
        eConvLightBlur2 = 9,
        eConvMean2 = 10,
        eConvMildSharpen = 11,
        eConvMediumSharpen = 12,
        eConvStrongSharpen2 = 13,
    };

    // Tone and colour.
    static void ProcessImage(CColourMap32bit* image, const ImageEnhanceParams& params);
    static void ApplyColorMatrix(CColourMap32bit& image, const ColorMatrix& matrix);
    static void ApplyGammaCorrection(CColourMap32bit* image, double power);
    static void MakeGrayscaleBitmap(CColourMap32bit* image);
    static void MakeMonochromeBitmap(CColourMap32bit* image, uint8_t threshold);
    static void ApplyAutoColour(CColourMap32bit& image, optional<EffectMask> mask, bool perChannel);
    static void Colorize(CColourMap32bit& image, uint32_t colour, float blendMultiplyOverlay, float blendSolid);
    // The kernel that ProcessImage uses for a sharpness value (clamped to -100..100).
    static CConvMatrix SharpnessKernel(double sharpness);

    // Neighbourhood filters.
    static void Conv3x3(CColourMap32bit* image, CConvMatrix matrix);
    static void ApplyConvolutionFilters(CColourMap32bit* image, ConvFilterType type, bool onLuminance);
    static void GaussianBlur(CColourMap32bit& image, float sigma);
    static std::unique_ptr<CColourMap32bit> ApplyBilateralFilter(const CColourMap32bit& source, int diameter,
                                                                 double sigmaColour, double sigmaSpace);
    static void ApplyEdgeEnhance1(CColourMap32bit* image);
    static void ApplyEdgeEnhance2(CColourMap32bit* image);
    static void BitmapSubstractFrom(CColourMap32bit* target, const CColourMap32bit* source, bool keepTransparent);

    // Rotation, cropping and resampling.
    static SizeF GetRotateSize(SizeF size, float degrees);
    static std::unique_ptr<CColourMap32bit> RotateBitmap2(const CColourMap32bit& image,
                                                          RotateBitmapBackgroundColour colour, float degrees);
    static std::unique_ptr<CColourMap32bit> RotateBitmapWithPreFlatten(const CColourMap32bit& image,
                                                                       uint32_t flattenColour, uint32_t fillWord,
                                                                       float degrees);
    static std::unique_ptr<CColourMap32bit> RotateBitmap(const CColourMap32bit* image, uint32_t fillWord,
                                                         float degrees);
    static std::unique_ptr<CColourMap32bit> CropBitmap(const CColourMap32bit* image, const BitmapRatioRect& rect);
    static std::unique_ptr<CColourMap32bit> ResampleBitmap(const CColourMap32bit* image, SizeI size,
                                                           bool keepAspect, bool highQuality);
    static std::unique_ptr<CColourMap32bit> ScaleRotateAndCropImage(const CColourMap32bit* image, float degrees,
                                                                    uint32_t fillWord, RectF crop, float scale);
    static std::unique_ptr<CColourMap32bit> ScaleRotateAndCropImage(const CColourMap32bit* image, float degrees,
                                                                    uint32_t fillWord, RectF crop, int minSize,
                                                                    int maxSize);

    // Palette remapping.
    static void ColourErrorDiffusion(CColourMap32bit* image, const uint32_t* palette, int32_t count,
                                     bool skipTransparent, std::vector<int32_t>* indices);
    // The same pictures and indices by a search of the palette in index order for each
    // colour: the check of ColourErrorDiffusion's pruned search.
    static void ColourErrorDiffusionPlain(CColourMap32bit* image, const uint32_t* palette, int32_t count,
                                          bool skipTransparent, std::vector<int32_t>* indices);
    static void RemapNearestColour(CColourMap32bit* image, const uint32_t* palette, int32_t count);

    // Flood fill (FloodFill.cpp): the 4-connected area of the seed's colour, each byte
    // within tolerance percent x 255 of the seed's. Null pictures and seeds outside are
    // ignored. RGBA comes from PlatformImageBridge.h.
    static void FloodFill(CColourMap32bit* image, uint32_t x, uint32_t y, RGBA colour, int tolerance);
    // The same area by a span fill that tests pixels as it reaches them: the check of
    // FloodFill's marking pass.
    static void FloodFillPlain(CColourMap32bit* image, uint32_t x, uint32_t y, RGBA colour, int tolerance);

    // Distance dilation and pixel-line offsetting (DistanceDilation.cpp). Grids hold one
    // int per cell, row by row; 1 marks an object cell before a transform.
    struct DilateDiff {
        int32_t dx = 0;
        int32_t dy = 0;
        int32_t cost = 0;
    };
    enum DilateStyle : int32_t { DilateRound = 0, DilateSquare = 1, DilateDiamond = 2 };
    static const std::vector<DilateDiff>& RoundDilateMask();
    static const std::vector<DilateDiff>& SquareDilateMask();
    static void TwoPassDilateDistanceMarking(std::vector<int32_t>& grid, uint32_t width, uint32_t height);
    static void FourPassDilateDistanceMarking(std::vector<int32_t>& grid, uint32_t width, uint32_t height,
                                              const std::vector<DilateDiff>& mask, int32_t scale);
    static void DilateBWBitmapByN(std::vector<int32_t>& grid, uint32_t width, uint32_t height, uint32_t n,
                                  DilateStyle style);
    static void OffsetShapePixelLinesZorv(std::vector<PointI>& lines, std::vector<int32_t>& lengths,
                                          int32_t distance, DilateStyle style);

    // Red-eye correction (RedEye.cpp) inside a rectangle (right and bottom exclusive),
    // optionally only where a region holds; a rectangle not wholly inside is ignored.
    static void ApplyRedEyeCorrection(CColourMap32bit& image, const RectI& rect, const CRgn* region);
    static void RemoveRedEyeEllipseSelection(CColourMap32bit& image, const RectI& rect);
    static void RemoveRedEyeFreehandSelection(CColourMap32bit& image, const RectI& rect, const PointI* points,
                                              int count);
};

// Contrast, brightness, saturation and hue through one colour matrix.
void ApplyColourCorrection(CColourMap32bit& image, const CImageEnhance::ImageEnhanceParams& params);

} // namespace QorSoftware::Graphics

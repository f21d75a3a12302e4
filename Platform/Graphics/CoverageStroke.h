#pragma once
// A solid stroke a few device pixels wide painted in one pass: each segment's coverage
// (from the distance of a pixel's centre to it: round joins, butt or round ends) is kept
// as the largest per pixel in a mask, which is then blended once through the thin-line
// raster's tables. Where segments of one stroke meet or cross, a translucent stroke is as
// dark as anywhere else, as one shape would be, without building the stroke's outline.
#include "Platform/Graphics/BezierPath.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace QorPlatform::Graphics {

class LineRaster;

class CoverageStroke {
public:
    // Widths in device pixels it draws; thinner lines would come out too heavy from the
    // one-pixel ramp, wider ones with their joins visibly rounder than a miter.
    static constexpr double kMinWidth = 1.0;
    static constexpr double kMaxWidth = 6.0;
    // Curves are cut into straight pieces at most this far from them (device pixels) ...
    static constexpr double kFlatness = 0.1;
    // ... and into at most this many.
    static constexpr int kMaxCurvePieces = 512;
    // The mask covers the stroke's box within the clip; a larger box is refused.
    static constexpr size_t kMaxMaskPixels = size_t(1) << 24;
    // Points farther out (device pixels) are refused: a pixel's distance to such a segment
    // loses its fraction.
    static constexpr double kMaxCoordinate = double(1 << 22);
    // Longer straight segments are cut (device pixels), for the coverage's float offsets.
    static constexpr double kMaxPieceLength = 1024;
    // Strokes whose pieces within the clip are longer than this on average (device
    // pixels) are better left to the general stroke: every pixel near a piece costs a
    // distance here, while its scan conversion takes a long edge a row at a time.
    static constexpr double kMaxMeanPieceLength = 48;

    // Takes the path under `toDevice` at `width` device pixels within the device clip
    // [x0, x1) x [y0, y1). False (and nothing kept) for a width or cap it does not draw,
    // points that are not finite or too far out, or a box too large for the mask.
    bool Start(const BezierPath& path, const AffineMatrix& toDevice, double width, int32_t x0, int32_t y0, int32_t x1,
               int32_t y1);
    // Whether the started stroke's pieces are short enough for it to be the faster way.
    bool Worthwhile() const { return meanLength_ <= kMaxMeanPieceLength; }
    // Blends the started stroke into the raster's pixels in its colour and clip.
    void Paint(const LineRaster& raster);
    // The same coverage found pixel by pixel against every segment: the oracle of Paint.
    void PaintPlain(const LineRaster& raster);

    struct Segment {
        double ax = 0, ay = 0, bx = 0, by = 0, dx = 0, dy = 0; // ends, and the second less the first
        double ux = 0, uy = 0, length = 0; // unit direction and length
        float fux = 0, fuy = 0, flength = 0, fdx = 0, fdy = 0; // the same for the pixels' coverage
        bool buttStart = false, buttEnd = false;
    };

private:
    static constexpr int kChunkShift = 4; // the mask is blended in runs of 16 pixels
    void AddSubpath(bool closed, bool butt);
    void Cover(const Segment& s);
    void BlendChunks(const LineRaster& raster);

    std::vector<PointD> points_; // the subpath being flattened
    std::vector<Segment> segments_;
    double reach_ = 0; // half the width plus the half-pixel ramp
    double meanLength_ = 0; // of the pieces kept
    double cull_[4] = {}; // the clip grown by more than the reach: pieces outside it are left out
    int32_t rx0_ = 0, ry0_ = 0, rx1_ = 0, ry1_ = 0; // the mask's box in device pixels
    // Coverage 0 ... 256 per pixel of the box, all zero between strokes (a paint clears
    // what it blended), and which 16-pixel runs of each row hold any.
    std::vector<uint16_t> mask_;
    std::vector<uint64_t> chunks_;
    size_t chunkWords_ = 0;
};

// Strokes drawn in this thread while one lives go through CoverageStroke where it can draw
// them (solid, one colour, a pixel surface without layer, shadow or clip other than one
// whole-pixel rectangle); others are stroked as before. Recording is unchanged.
class CoverageStrokeScope {
public:
    CoverageStrokeScope();
    ~CoverageStrokeScope();
    CoverageStrokeScope(const CoverageStrokeScope&) = delete;
    CoverageStrokeScope& operator=(const CoverageStrokeScope&) = delete;
    static bool Active();

private:
    bool was_;
};

} // namespace QorPlatform::Graphics

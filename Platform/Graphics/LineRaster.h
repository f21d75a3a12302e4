#pragma once
// Thin straight lines painted source over in one colour into premultiplied native-endian
// ARGB32 pixels inside a clip: each segment's area coverage, column by column along its
// major axis, in 1/256 steps; segments are blended one after the other.
#include "Platform/Graphics/Color.h"

#include <cstddef>
#include <cstdint>

namespace QorPlatform::Graphics {

class LineRaster {
public:
    static constexpr int32_t kPrefetchColumns = 8;
    static constexpr size_t kPrefetchSurfaceBytes = size_t(32) << 20;

    uint32_t* pixels = nullptr;
    bool prefetch = false;
    int32_t stride = 0; // in pixels
    int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;

    // Tables for the colour; kept when it is the one set last.
    void SetColour(const Color& colour);
    bool HasColour(const Color& colour) const
    {
        return coloured_ && colour.red == colour_.red && colour.green == colour_.green && colour.blue == colour_.blue &&
               colour.alpha == colour_.alpha;
    }
    // The segment at `width` device pixels, in device pixels (y down).
    void Segment(double ax, double ay, double bx, double by, double width);
    // The same pixels, one column and one pixel at a time: the oracle of Segment.
    void SegmentPlain(double ax, double ay, double bx, double by, double width);
    // An upright rectangle's area coverage, in device pixels (y down).
    void Box(double left, double top, double right, double bottom);
    // n neighbouring pixels at coverages k (0 ... 256 each; 0 leaves a pixel as it is).
    void BlendSpan(uint32_t* p, const uint16_t* k, int n) const;

private:
    // The most rows a column of a line at most 1.5 pixels wide can reach.
    static constexpr int kRunRows = 4;
    static constexpr int kRunColumns = 64;
    void Draw(double ax, double ay, double bx, double by, double width, bool plain);
    void Blend(uint32_t& d, uint32_t k) const;
    void Column(uint32_t* column, size_t vStep, int64_t v, int64_t half, uint64_t share, int64_t limit0,
                int64_t limit1) const;
    void BlendColumn(uint32_t* p, size_t vStep, const uint16_t* k, int rows) const;
    void BlendRow(uint32_t* p, uint32_t k, int32_t n) const;
    static int ColumnCover(int64_t v, int64_t half, int64_t limit0, int64_t limit1, int64_t& rowTop, uint16_t* k,
                           size_t kStep);
    void Straight(uint32_t* column, size_t uStep, size_t vStep, int32_t count, int64_t v, int64_t half, int64_t limit0,
                  int64_t limit1) const;
    template <bool kAhead>
    void RunsAlongX(uint32_t* column, int64_t v, int64_t step, int64_t half, int64_t limit0, int64_t limit1,
                    int32_t count, int32_t vLimit0, int32_t vLimit1) const;
    template <bool kAhead>
    void RowsAlongY(uint32_t* column, int64_t v, int64_t step, int64_t half, int64_t limit0, int64_t limit1,
                    int32_t count, int32_t vLimit0, int32_t vLimit1) const;

    Color colour_;
    bool coloured_ = false;
    uint64_t source[257] = {}; // the premultiplied colour at coverage k / 256, a channel a 16-bit lane
    uint64_t keep[257] = {};   // 256 x (1 - alpha x k / 256)
    // The same in the order of the pixel's bytes (blue, green, red, alpha), for the vector form.
    uint64_t sourceLanes[257] = {};
    uint64_t keepLanes[257] = {};
};

} // namespace QorPlatform::Graphics

#pragma once
// How a ribbon, yarn or pearl decoration is drawn: the view transform, the drawing
// mode and the callbacks through which every line, curve, fill and bitmap goes, so
// the decoration code never touches a canvas.
#include "Fundamentals/CommonTypes.h"
#include "Maths/AffineTransform.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace QorSoftware::Qh4::RecreationParams {

struct DrawLineStyle {
    float width = 1;
    uint32_t value1 = 0;
    uint32_t value2 = 0;
};

struct DrawRibbonParams {
    // The line width and style a line or curve callback draws with.
    using LineParams = DrawLineStyle;
    using LineFn = std::function<void(const std::vector<CommonTypes::PointF>&, const uint8_t&, const uint8_t&,
                                      const uint8_t&, const uint8_t&, const DrawLineStyle&)>;
    using FillFn = std::function<void(const std::vector<CommonTypes::PointF>&, const uint8_t&, const uint8_t&,
                                      const uint8_t&, const uint8_t&)>;
    using BitmapFn = std::function<void(const std::vector<uint32_t>&, const CommonTypes::SizeI&, const float&,
                                        const float&, const float&, const float&)>;

    Maths::AffineTransform transform; // design to view coordinates
    LineFn line;                      // open polyline
    LineFn curve;                     // chain of cubic Bézier segments
    FillFn fill;                      // closed Bézier chain; may be empty
    BitmapFn bitmap;                  // ARGB pixels placed at left, top, right, bottom; may be empty
    uint32_t mode = 0;                // 0 ... 4
    float scale = 1;                  // the view's zoom
    bool clip = false;
    CommonTypes::RectI clipRect;
};

} // namespace QorSoftware::Qh4::RecreationParams

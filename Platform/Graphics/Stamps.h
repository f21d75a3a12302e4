#pragma once
// One look drawn at many places in one call (GraphicsContext::DrawStamps): a small shape
// painted by a few fills and strokes (an editing handle) or a picture (a marker). Each
// place lands on the nearest whole device pixel. On a pixel surface each look is drawn
// once into device pixels and composited at every place; a recording keeps one entry and
// expands it, when read, into the operations of drawing each place on its own.
#include "Platform/Graphics/AffineMatrix.h"
#include "Platform/Graphics/BezierPath.h"
#include "Platform/Graphics/Color.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace QorPlatform::Graphics {

class Image;

struct StampStep {
    enum class Kind { Fill, Stroke };
    Kind kind = Kind::Fill;
    Color colour;
    double lineWidth = 0; // strokes, in user units
};

struct Stamp {
    // Around the place, in user units: the shape (its winding rule, caps and joins) and
    // its steps in order ...
    BezierPath shape;
    std::vector<StampStep> steps;
    // ... or, when set, a picture in this rectangle around the place, at this opacity.
    std::shared_ptr<Image> picture;
    RectF pictureRect;
    double fraction = 1.0;
};

struct StampPlace {
    PointD at;          // user space
    uint32_t stamp = 0; // index into the stamps; a place naming none is skipped
};

// Stamps larger than this many device pixels a side are drawn place by place.
inline constexpr int32_t kMaxStampPixels = 256;

// A recorded DrawStamps call: where it stands in the recording and what it drew.
struct RecordedStamps {
    size_t position = 0;
    AffineMatrix transform;
    std::vector<Stamp> stamps;
    std::vector<StampPlace> places;
};

} // namespace QorPlatform::Graphics

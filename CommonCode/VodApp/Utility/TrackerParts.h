#pragma once
// The handles of the selection tracker: their types, groups and shapes, how they are
// built around a transformed rectangle, hit tested and invalidated.
#include "Fundamentals/CommonTypes.h"
#include "Platform/Graphics/AffineMatrix.h"
#include "Platform/Graphics/BezierPath.h"

#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

namespace QorSoftware::VodApp::Trackers {

using QorPlatform::Graphics::AffineMatrix;
using QorPlatform::Graphics::BezierPath;
using QorPlatform::Graphics::PointD;
using QorPlatform::Graphics::RectF;

enum class TrackerPartType : int32_t {
    TopLeft = 0,
    TopRight = 1,
    BottomLeft = 2,
    BottomRight = 3,
    Rotate = 4,
    RotateOrigin = 5,
    FlipVertical = 6,
    FlipHorizontal = 7,
    Move = 8,
    SkewHorizontal = 9,
    SkewVertical = 10,
    None = 11,
};

// Handles that give way together when they crowd others, and that stay while one of
// them is dragged.
using TrackerGroup = std::set<TrackerPartType>;
extern const TrackerGroup skewGroup;
extern const TrackerGroup flipGroup;
extern const TrackerGroup scaleGroup;
extern const TrackerGroup rotateGroup;
// Each member type to its group; Move and None have none.
extern const std::map<TrackerPartType, const TrackerGroup*> trackerToGroup;

// Stands for a part's points when no part of the dragged type exists: far enough away
// that any drag with it fails.
inline constexpr PointD sillyPoint{double(std::numeric_limits<float>::max() / 4), 0};

class TrackerPart {
public:
    // Only Make can build the tag, so parts exist only as shared constant parts.
    class OnlyConstructThroughMake {
        OnlyConstructThroughMake() = default;
        friend class TrackerPart;
    };

    static std::shared_ptr<const TrackerPart> Make(TrackerPartType type, BezierPath path,
                                                   std::optional<BezierPath> roundPath, PointD anchor, PointD centre,
                                                   PointD handle, std::optional<BezierPath> markerPath);
    TrackerPart(OnlyConstructThroughMake, TrackerPartType type, PointD anchor, PointD centre, PointD handle,
                std::optional<BezierPath> markerPath);

    // Stores the paths; `bounds` becomes the box of `path` (all zero when it is empty).
    void SetPath(BezierPath path, std::optional<BezierPath> roundPath);

    BezierPath path;                       // hit testing and square drawing
    std::optional<BezierPath> roundPath;   // drawn instead of `path` in round style
    RectF bounds;                          // the box of `path`
    std::optional<BezierPath> markerPath;  // stroked, never filled
    PointD anchor, centre, handle;         // in the tracked rectangle's own coordinates
    TrackerPartType type = TrackerPartType::None;
};

using TrackerPartPtr = std::shared_ptr<const TrackerPart>;
using TrackerParts = std::vector<TrackerPartPtr>;

namespace TransformHelpers {
// x grows by k * y.
AffineMatrix SkewX(double k);
// y grows by k * x.
AffineMatrix SkewY(double k);
// a first, then b, c and d where given.
AffineMatrix Multiply(const AffineMatrix& a, const std::optional<AffineMatrix>& b = {},
                      const std::optional<AffineMatrix>& c = {}, const std::optional<AffineMatrix>& d = {});
AffineMatrix Inverted(const AffineMatrix& m);
} // namespace TransformHelpers

// A square of side `size` centred on the point, sheared about it by one: twice as wide
// as high when horizontal, twice as high as wide otherwise.
BezierPath SkewXY(PointD point, double size, bool horizontal);
inline constexpr double tan60 = 1.7320508;
// An equilateral triangle whose base of length 2 r is centred on the point, its apex
// r * sqrt(3) away in the direction the angle turns "up" to.
BezierPath Triangle(PointD centre, double radius, double angle);

// The parts around `rect` under the object transform, in list order, with the types in
// `exclude` left out and crowded groups removed (never the group of `active`).
TrackerParts GetParts(const std::vector<TrackerPartType>& exclude, float viewScale, const CommonTypes::RectI& rect,
                      const AffineMatrix& objectTransform, float angle, float scaleX, float scaleY, float rotateOriginX,
                      float rotateOriginY, const std::optional<AffineMatrix>& skew, TrackerPartType active);

// Whether the point lies in the part's path grown about its centre by the line width,
// in width and in height.
bool HitTest(const TrackerPart& part, PointD point, double lineWidth);

// The part's area and its marker's, each grown by two screen pixels on every side.
void InvalidateTrackerPart(const TrackerPart& part, float viewScale,
                           const std::function<void(const RectF&)>& invalidateRect);

} // namespace QorSoftware::VodApp::Trackers

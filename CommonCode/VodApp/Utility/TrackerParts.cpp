/*
 * Builds the handles around a transformed rectangle, tests points against them and reports the
 * areas they cover. GetParts lays out drafts in the rectangle's coordinates, drops the excluded
 * types, carries the paths through the object transform, thins out handles that a shear rules out
 * or that crowd each other, and then turns the drafts into shared constant parts. In a finished
 * part the path and bounds are therefore transformed, while anchor, centre and handle are not. The
 * group tables decide which handles disappear together.
 */
#include "VodApp/Utility/TrackerParts.h"

#include <algorithm>
#include <cmath>

namespace QorSoftware::VodApp::Trackers {

const TrackerGroup skewGroup{TrackerPartType::SkewHorizontal, TrackerPartType::SkewVertical};
const TrackerGroup flipGroup{TrackerPartType::FlipVertical, TrackerPartType::FlipHorizontal};
const TrackerGroup scaleGroup{TrackerPartType::TopLeft, TrackerPartType::TopRight, TrackerPartType::BottomLeft,
                              TrackerPartType::BottomRight};
const TrackerGroup rotateGroup{TrackerPartType::Rotate, TrackerPartType::RotateOrigin};
// Holds the addresses of the groups above. Each type in the removal list of
// RemoveCrowdedTrackerParts needs an entry here, because that code uses the group without a null
// check when it erases.
const std::map<TrackerPartType, const TrackerGroup*> trackerToGroup{
    {TrackerPartType::TopLeft, &scaleGroup},        {TrackerPartType::TopRight, &scaleGroup},
    {TrackerPartType::BottomLeft, &scaleGroup},     {TrackerPartType::BottomRight, &scaleGroup},
    {TrackerPartType::Rotate, &rotateGroup},        {TrackerPartType::RotateOrigin, &rotateGroup},
    {TrackerPartType::FlipVertical, &flipGroup},    {TrackerPartType::FlipHorizontal, &flipGroup},
    {TrackerPartType::SkewHorizontal, &skewGroup},  {TrackerPartType::SkewVertical, &skewGroup},
};

// Public because make_shared has to call it; the tag keeps other callers out. Path, round path and
// bounds are left for SetPath.
TrackerPart::TrackerPart(OnlyConstructThroughMake, TrackerPartType type_, PointD anchor_, PointD centre_,
                         PointD handle_, std::optional<BezierPath> markerPath_)
    : markerPath(std::move(markerPath_)), anchor(anchor_), centre(centre_), handle(handle_), type(type_)
{
}

std::shared_ptr<const TrackerPart> TrackerPart::Make(TrackerPartType type, BezierPath path,
                                                     std::optional<BezierPath> roundPath, PointD anchor,
                                                     PointD centre, PointD handle,
                                                     std::optional<BezierPath> markerPath)
{
    // Made non-constant so that SetPath can still run; the pointer becomes one to a constant part
    // on return.
    auto part = std::make_shared<TrackerPart>(OnlyConstructThroughMake(), type, anchor, centre, handle,
                                              std::move(markerPath));
    part->SetPath(std::move(path), std::move(roundPath));
    return part;
}

void TrackerPart::SetPath(BezierPath path_, std::optional<BezierPath> roundPath_)
{
    path = std::move(path_);
    roundPath = std::move(roundPath_);
    // Read from the stored path, as the argument has been moved from. HitTest and
    // InvalidateTrackerPart rely on the box matching the path.
    bounds = path.Bounds();
}

namespace TransformHelpers {

AffineMatrix SkewX(double k)
{
    return {1, 0, k, 1, 0, 0};
}

AffineMatrix SkewY(double k)
{
    return {1, k, 0, 1, 0, 0};
}

AffineMatrix Multiply(const AffineMatrix& a, const std::optional<AffineMatrix>& b,
                      const std::optional<AffineMatrix>& c, const std::optional<AffineMatrix>& d)
{
    AffineMatrix m = a;
    // An absent matrix counts as no change, so GetParts can pass its optional inverse shear
    // straight in. The order matters, since these products do not commute.
    for (const auto* next : {&b, &c, &d})
        if (*next)
            m = m.Then(**next);
    return m;
}

AffineMatrix Inverted(const AffineMatrix& m)
{
    return m.Inverted();
}

} // namespace TransformHelpers

BezierPath SkewXY(PointD point, double size, bool horizontal)
{
    // tan 45 degrees as the platform computes it, one unit in the last place below 1.
    static const double kShear = std::tan(45.0 * std::acos(-1.0) / 180.0);
    BezierPath path = BezierPath::WithRect(point.x - size / 2, point.y - size / 2, size, size);
    const AffineMatrix shear = horizontal ? TransformHelpers::SkewX(kShear) : TransformHelpers::SkewY(kShear);
    // Shearing acts about (0, 0), so the square is moved there and back to keep its centre on the
    // point. With size 12 and a horizontal shear, x runs from about -12 to 12 around the point and
    // y from -6 to 6.
    path.Transform(TransformHelpers::Multiply(AffineMatrix::Translation(-point.x, -point.y), shear,
                                              AffineMatrix::Translation(point.x, point.y)));
    return path;
}

// The apex lies along (sin, -cos) of the angle: angle 0 points towards smaller y, and 3 pi / 2
// towards smaller x. Each side is 2 r long, as the apex is r * sqrt(3) above a base of half-length
// r.
BezierPath Triangle(PointD centre, double r, double angle)
{
    const double s = std::sin(angle), c = std::cos(angle);
    BezierPath path;
    path.MoveToPoint({centre.x + c * r, centre.y + s * r});
    path.LineToPoint({centre.x + s * r * tan60, centre.y - c * r * tan60});
    path.LineToPoint({centre.x - c * r, centre.y - s * r});
    path.ClosePath();
    return path;
}

namespace {

// Handle sizes in screen pixels.
constexpr double kCornerSide = 12, kRotateDiameter = 14, kOriginDiameter = 11, kOriginCross = 5.5;
constexpr double kFlipRadius = 9, kSkewSide = 12, kSkewGap = 6, kLineMoveGrowth = 10;
// 3 pi / 2 as the flip handle's angle is given.
constexpr double kFlipLeftAngle = 4.712389;
// Below this a rotation or a shear counts as none.
constexpr double kNoAngle = 0.001;

// A part before it is made: its paths are still changed.
struct TrackerPartDraft {
    TrackerPartType type;
    // In the rectangle's coordinates until GetParts transforms it, except for the rotation origin,
    // which is placed directly.
    BezierPath path;
    std::optional<BezierPath> roundPath;
    // Stay in the rectangle's coordinates, because the drags apply the current transform to them.
    PointD anchor, centre, handle;
    std::optional<BezierPath> markerPath;
};

// Boxes that merely touch do not overlap: 0 to 12 and 12 to 24 are apart.
bool TrackerBoxesOverlap(const RectF& a, const RectF& b)
{
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

const TrackerGroup* GroupOfTrackerPart(TrackerPartType type)
{
    const auto it = trackerToGroup.find(type);
    return it == trackerToGroup.end() ? nullptr : it->second;
}

// Goes through the handles in a fixed order and erases the whole group of one that overlaps
// another. At view scale 1, on an upright selection 24 high, the rotate handle spans 5 to 19 and
// the top right corner handle -6 to 6, so Rotate goes and takes RotateOrigin with it.
void RemoveCrowdedTrackerParts(std::vector<TrackerPartDraft>& drafts, float angle, TrackerPartType active)
{
    std::map<TrackerPartType, RectF> boxes;
    // Turning the paths back makes the boxes fit the handles. The box of a square of side 12 at 45
    // degrees would be about 17 wide and report overlaps that are not there.
    const AffineMatrix unturn = AffineMatrix::Rotation(-double(angle));
    for (const TrackerPartDraft& d : drafts) {
        BezierPath upright = d.path;
        upright.Transform(unturn);
        boxes[d.type] = upright.Bounds();
    }
    auto present = [&](TrackerPartType type) {
        return std::any_of(drafts.begin(), drafts.end(), [&](const TrackerPartDraft& d) { return d.type == type; });
    };
    const TrackerGroup* activeGroup = GroupOfTrackerPart(active);
    // Earlier entries give way first, so skew handles go before corners. An erased handle no
    // longer crowds the later ones, which is why presence is checked again for each entry.
    for (TrackerPartType entry :
         {TrackerPartType::SkewHorizontal, TrackerPartType::SkewVertical, TrackerPartType::Rotate,
          TrackerPartType::FlipVertical, TrackerPartType::FlipHorizontal, TrackerPartType::TopLeft,
          TrackerPartType::TopRight, TrackerPartType::BottomLeft, TrackerPartType::BottomRight}) {
        const TrackerGroup* group = GroupOfTrackerPart(entry);
        // The group being dragged stays even when crowded, but its handles still count as
        // neighbours for the others.
        if (!present(entry) || (group && activeGroup && *group == *activeGroup))
            continue;
        // Move covers the whole selection and would crowd every handle, so it is left out, as is
        // the rotation origin. Members of the same group do count: two corners that overlap remove
        // all four.
        const bool crowded = std::any_of(drafts.begin(), drafts.end(), [&](const TrackerPartDraft& other) {
            return other.type != TrackerPartType::RotateOrigin && other.type != TrackerPartType::Move &&
                   other.type != entry && TrackerBoxesOverlap(boxes[entry], boxes[other.type]);
        });
        if (crowded)
            std::erase_if(drafts, [&](const TrackerPartDraft& d) { return group->count(d.type) != 0; });
    }
}

} // namespace

// The list order sets priority, since hit testing takes the first part hit: corners come first and
// Move last, so a handle wins over the area beneath it. Both scales must be non-zero, as each
// handle is divided by them.
TrackerParts GetParts(const std::vector<TrackerPartType>& exclude, float viewScale, const CommonTypes::RectI& rect,
                      const AffineMatrix& objectTransform, float angle, float scaleX, float scaleY, float rotateOriginX,
                      float rotateOriginY, const std::optional<AffineMatrix>& skew, TrackerPartType active)
{
    using T = TrackerPartType;
    const double s = viewScale;
    // In double: the far corners of a rectangle near the integer range would overflow.
    const double left = rect.left, top = rect.top, right = rect.right, bottom = rect.bottom;
    const double width = right - left, height = bottom - top;
    const double cx = (left + right) / 2, cy = (top + bottom) / 2;
    std::vector<TrackerPartDraft> drafts;
    const PointD none{};

    if (width == 0 || height == 0) {
        // A line has no area to grab, so its Move area is widened on each side by 10 screen
        // pixels, rounded up to whole units and at least 1. At view scale 4 that is ceil(2.5) = 3
        // units.
        const double d = std::max(1.0, std::ceil(kLineMoveGrowth / s));
        drafts.push_back({T::Move, BezierPath::WithRect(left - d, top - d, width + 2 * d, height + 2 * d), {}, none,
                          none, none, {}});
    } else {
        // Divided by the view scale to keep the size on screen: at view scale 2 the side is 6
        // units, again 12 pixels.
        const double side = kCornerSide / s;
        auto corner = [&](T type, double x, double y, PointD anchor) {
            drafts.push_back({type, BezierPath::WithRect(x - side / 2, y - side / 2, side, side),
                              BezierPath::WithOval(x - side / 2, y - side / 2, side, side), anchor, {cx, cy},
                              {x, y}, {}});
        };
        corner(T::TopLeft, left, top, {right, bottom});
        corner(T::TopRight, right, top, {left, bottom});
        corner(T::BottomLeft, left, bottom, {right, top});
        corner(T::BottomRight, right, bottom, {left, top});

        const double rd = kRotateDiameter / s;
        drafts.push_back({T::Rotate, BezierPath::WithOval(right - rd / 2, cy - rd / 2, rd, rd), {}, {cx, cy}, {cx, cy},
                          {right, cy}, {}});

        // The rotation origin is already in transformed coordinates, so its circle and cross are
        // built in place and skipped by the transform loop below.
        const double ox = rotateOriginX, oy = rotateOriginY, od = kOriginDiameter / s, arm = kOriginCross / s;
        BezierPath cross;
        cross.MoveToPoint({ox - arm, oy});
        cross.LineToPoint({ox + arm, oy});
        cross.MoveToPoint({ox, oy - arm});
        cross.LineToPoint({ox, oy + arm});
        drafts.push_back(
            {T::RotateOrigin, BezierPath::WithOval(ox - od / 2, oy - od / 2, od, od), {}, none, none, none, cross});

        // Skew handles are offered while there is no rotation, because the object transform uses
        // either a shear or the rotation.
        if (std::abs(angle) < kNoAngle && width > 1 && height > 1) {
            const double skewSide = kSkewSide / s;
            // b holds the vertical shear and c the horizontal one, so a selection sheared on one
            // axis is not offered the handle of the other.
            if (!skew || std::abs(skew->b) < kNoAngle) {
                const double w = SkewXY({}, skewSide, true).Bounds().width;
                // The offset from the corner is divided by the object scale, which the transform
                // multiplies back in. At view scale 1 and scaleX 2, (6 + 12 + 6) / 2 = 12 units
                // become 24 after scaling.
                const double x = right - (kSkewGap + w / 2 + kSkewGap / s) / scaleX;
                drafts.push_back({T::SkewHorizontal, SkewXY({x, bottom}, skewSide, true), {}, none, none,
                                  {x, bottom}, {}});
            }
            if (!skew || std::abs(skew->c) < kNoAngle) {
                const double h = SkewXY({}, skewSide, false).Bounds().height;
                const double y = bottom - (kSkewGap + h / 2 + kSkewGap / s) / scaleY;
                drafts.push_back({T::SkewVertical, SkewXY({right, y}, skewSide, false), {}, none, none,
                                  {right, y}, {}});
            }
        }

        const double fr = kFlipRadius / s;
        drafts.push_back({T::FlipVertical, Triangle({cx, top}, fr, 0), {}, none, none, {cx, top}, {}});
        drafts.push_back({T::FlipHorizontal, Triangle({left, cy}, fr, kFlipLeftAngle), {}, none, none, {left, cy}, {}});
        drafts.push_back({T::Move, BezierPath::WithRect(left, top, width, height), {}, none, none, none, {}});
    }

    // Done before the crowding test, so that excluded types cannot push out others.
    std::erase_if(drafts, [&](const TrackerPartDraft& d) {
        return std::find(exclude.begin(), exclude.end(), d.type) != exclude.end();
    });

    // The outline follows the object transform; each handle moves and turns with it but
    // keeps its size on screen and is never sheared.
    const std::optional<AffineMatrix> unskew =
        skew ? std::optional<AffineMatrix>(TransformHelpers::Inverted(*skew)) : std::nullopt;
    for (TrackerPartDraft& d : drafts) {
        if (d.type == T::RotateOrigin)
            continue;
        AffineMatrix t = objectTransform;
        if (d.type != T::Move) {
            const PointD p = objectTransform.Apply(d.handle);
            // Moves the handle's place p to (0, 0) and undoes rotation, shear and scale there, in
            // the reverse of the order in which they were applied; the rotation is then put back
            // and the handle returned to p. At scaleX 3 an upright corner square 12 wide becomes
            // 36 and is brought back to 12.
            t = TransformHelpers::Multiply(t, AffineMatrix::Translation(-p.x, -p.y), AffineMatrix::Rotation(-angle),
                                           unskew);
            t = TransformHelpers::Multiply(t, AffineMatrix::Scaling(1 / double(scaleX), 1 / double(scaleY)),
                                           AffineMatrix::Rotation(angle), AffineMatrix::Translation(p.x, p.y));
        }
        d.path.Transform(t);
        if (d.roundPath)
            d.roundPath->Transform(t);
    }

    if (skew) {
        // The corner drag has no term for a shear, so a sheared selection keeps just Move and the
        // handle of its shear. If both shears are below the limit, Move alone stays.
        const T kept = std::abs(skew->c) >= kNoAngle ? T::SkewHorizontal
                       : std::abs(skew->b) >= kNoAngle ? T::SkewVertical
                                                       : T::None;
        std::erase_if(drafts, [&](const TrackerPartDraft& d) { return d.type != T::Move && d.type != kept; });
    }

    // Runs after the transform, because overlaps depend on where the handles end up.
    RemoveCrowdedTrackerParts(drafts, angle, active);

    TrackerParts parts;
    parts.reserve(drafts.size());
    for (TrackerPartDraft& d : drafts)
        parts.push_back(TrackerPart::Make(d.type, std::move(d.path), std::move(d.roundPath), d.anchor, d.centre,
                                          d.handle, std::move(d.markerPath)));
    return parts;
}

bool HitTest(const TrackerPart& part, PointD point, double lineWidth)
{
    // Growing the path about its centre is shrinking the point towards it.
    const RectF& b = part.bounds;
    const double cx = b.x + b.width / 2, cy = b.y + b.height / 2;
    // Half the line width is added on each side. For a box from 0 to 10 and a width of 10 the
    // factor is 2: a point at 14 maps to 9.5 and is inside, one at 16 maps to 10.5 and is outside.
    // A box without extent would divide by zero, so the factor falls back to 1.
    double fx = (b.width + lineWidth) / b.width, fy = (b.height + lineWidth) / b.height;
    if (!std::isfinite(fx) || fx <= 0)
        fx = 1;
    if (!std::isfinite(fy) || fy <= 0)
        fy = 1;
    const PointD q{cx + (point.x - cx) / fx, cy + (point.y - cy) / fy};
    // The box rejects most points before the exact path test. The negated form also rejects NaN,
    // for which each comparison is false.
    if (!(q.x >= b.x && q.x <= b.x + b.width && q.y >= b.y && q.y <= b.y + b.height))
        return false;
    return part.path.ContainsPoint(q);
}

void InvalidateTrackerPart(const TrackerPart& part, float viewScale,
                           const std::function<void(const RectF&)>& invalidateRect)
{
    double g = 2 / double(viewScale);
    if (!std::isfinite(g) || g < 0)
        g = 0; // a view without a size yet: the bare areas
    auto grown = [g](const RectF& r) { return RectF{r.x - g, r.y - g, r.width + 2 * g, r.height + 2 * g}; };
    invalidateRect(grown(part.bounds));
    // The bounds cover the filled path alone, so the marker's area is reported separately.
    if (part.markerPath)
        invalidateRect(grown(part.markerPath->Bounds()));
}

} // namespace QorSoftware::VodApp::Trackers

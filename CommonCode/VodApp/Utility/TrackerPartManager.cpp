/*
 * Builds, draws and hit-tests the handles around a rectangle. Setup fetches the rectangle when a
 * flag asks for it, then rebuilds the part list from it, the current transform values and the
 * zoom; drawing, hit tests and searches only read that list and so show the state of the last
 * successful rebuild. List order matters: a hit test takes the first match, while drawing runs
 * from last to first, so the part hit is the one seen on top. A reset empties the list and makes
 * the next setup fetch again.
 */
#include "VodApp/Utility/TrackerPartManager.h"

#include "Maths/Rounding.h"
#include "Platform/Graphics/GraphicsContext.h"

#include <cmath>

namespace QorSoftware::VodApp::Trackers {

using QorPlatform::Graphics::Color;
using QorPlatform::Graphics::GraphicsContext;

namespace {
// Shears at most this small count as none.
constexpr double kNoShear = 1e-8;
// Halo and line of the handles' outlines, in screen pixels.
constexpr double kHaloWidth = 1.8, kLineWidth = 1;
constexpr double kDimmedMoveAlpha = 0.4;

// The value -1 that reset stores fails this test, as do NaN, infinity and 0.
bool UsableViewScale(float viewScale)
{
    return std::isfinite(viewScale) && viewScale > 0;
}
} // namespace

// Built on the first call and kept until the program ends, so the reference may be held.
const Color& resizeBlue()
{
    static const Color colour = Color::FromSRGB(107 / 255.0, 143 / 255.0, 237 / 255.0, 1);
    return colour;
}

const Color& groupOrange()
{
    static const Color colour = Color::FromSRGB(1, 144 / 255.0, 0, 1);
    return colour;
}

// Only one kind of turn is used: a shear in x goes before one in y, and either replaces the
// rotation. With skewX 0.2 and an angle set, the angle has no effect on the matrix.
AffineMatrix TrackerPartManager::Ops::Make() const
{
    AffineMatrix turn;
    if (std::abs(skewX) > kNoShear)
        turn = TransformHelpers::SkewX(skewX);
    else if (std::abs(skewY) > kNoShear)
        turn = TransformHelpers::SkewY(skewY);
    else
        turn = AffineMatrix::Rotation(angle);
    return TransformHelpers::Multiply(AffineMatrix::Scaling(scaleX, scaleY), turn,
                                      AffineMatrix::Translation(translateX, translateY));
}

// Tests the shears in the same order and with the same limit as Make, so the two agree on which
// applies; no value means neither does.
std::optional<AffineMatrix> TrackerPartManager::Ops::MakeSkew() const
{
    if (std::abs(skewX) > kNoShear)
        return TransformHelpers::SkewX(skewX);
    if (std::abs(skewY) > kNoShear)
        return TransformHelpers::SkewY(skewY);
    return std::nullopt;
}

void TrackerPartManager::reset()
{
    TrackerParts().swap(parts); // the storage goes too
    rect = {};
    needsSetup = true;
    activePart = TrackerPartType::None;
    viewScale = -1;
    lastPoint = {};
    cornerOffset = {};
    rotateOrigin = {};
    originMoved = false;
    ops = Ops{};
}

// The edges are rounded, not the size: x 0.4 with width 10.3 gives 0 and 11, where rounding the
// width alone would give 10. Edges that are not finite have no whole number and give no rectangle.
std::optional<CommonTypes::RectI> TrackerPartManager::RoundedRect() const
{
    const double right = rect.x + rect.width, bottom = rect.y + rect.height;
    if (!std::isfinite(rect.x) || !std::isfinite(rect.y) || !std::isfinite(right) || !std::isfinite(bottom))
        return std::nullopt;
    return CommonTypes::RectI{Maths::RoundHalfAwayFromZero(rect.x), Maths::RoundHalfAwayFromZero(rect.y),
                              Maths::RoundHalfAwayFromZero(right), Maths::RoundHalfAwayFromZero(bottom)};
}

bool TrackerPartManager::SetupTrackerParts(const std::vector<TrackerPartType>& exclude, bool /*flag*/,
                                           float newViewScale, const GetRect& getRect)
{
    if (needsSetup) {
        // The callback fills a copy, so a failed fetch changes nothing and the flag stays set for
        // another try.
        RectF fetched = rect;
        if (!getRect(fetched))
            return false;
        rect = fetched;
        // The centre becomes the rotation origin only after a fetch, so an origin moved since then
        // survives later rebuilds.
        rotateOrigin = {float(rect.x + rect.width / 2), float(rect.y + rect.height / 2)};
    }
    // A view without a size yet has no zoom: every handle size would divide by it.
    if (UsableViewScale(newViewScale)) {
        viewScale = newViewScale;
        const std::optional<CommonTypes::RectI> r = RoundedRect();
        // A rectangle of no size is accepted, but one turned inside out or not finite leaves the
        // previous parts in place.
        if (r && r->right >= r->left && r->bottom >= r->top)
            parts = GetParts(exclude, viewScale, *r, ops.Make(), ops.angle, ops.scaleX, ops.scaleY, rotateOrigin.x,
                             rotateOrigin.y, ops.MakeSkew(), activePart);
    }
    // Cleared even when the zoom was unusable; a later call with a usable one builds from the
    // rectangle already stored.
    needsSetup = false;
    return true;
}

void TrackerPartManager::DrawTracker(float drawScale, ETrackerHandleStyle style, bool dimMove,
                                     bool squareHandles) const
{
    const std::shared_ptr<GraphicsContext> context = GraphicsContext::CurrentContext();
    if (!context || !UsableViewScale(drawScale))
        return;
    const Color white{1, 1, 1, 1}, black{0, 0, 0, 1};
    const Color fill = style == ETrackerHandleStyle::ResizeHandles  ? resizeBlue()
                       : style == ETrackerHandleStyle::GroupHandles ? groupOrange()
                                                                    : white;
    context->SaveState();
    // Backwards, so that the first part, which HitTest prefers, is painted last and lies on top.
    for (auto it = parts.rbegin(); it != parts.rend(); ++it) {
        const TrackerPart& part = **it;
        const bool move = part.type == TrackerPartType::Move;
        const double alpha = move && dimMove ? kDimmedMoveAlpha : 1;
        // The path is taken by value because its line width is changed; the stored part stays
        // untouched. At a scale of 2 the widths are 0.9 and 0.5, and the white halo goes first to
        // show on both sides of the black line.
        auto outline = [&](BezierPath path) {
            path.SetLineWidth(kHaloWidth / drawScale);
            context->Stroke(path, white.WithAlpha(alpha));
            path.SetLineWidth(kLineWidth / drawScale);
            context->Stroke(path, black.WithAlpha(alpha));
        };
        const BezierPath& drawn = !squareHandles && part.roundPath ? *part.roundPath : part.path;
        // The move part gets an outline only, as a fill would hide what lies inside it.
        if (!move)
            context->Fill(drawn, fill);
        outline(drawn);
        if (part.markerPath)
            outline(*part.markerPath);
    }
    context->RestoreState();
}

// Returns an index into the current list, good only until the next setup or reset, or -1 for no
// hit.
int TrackerPartManager::HitTest(PointD point, double lineWidth) const
{
    for (size_t i = 0; i < parts.size(); ++i)
        if (Trackers::HitTest(*parts[i], point, lineWidth))
            return int(i);
    return -1;
}

const TrackerPart* TrackerPartManager::FindPart(TrackerPartType type) const
{
    for (const TrackerPartPtr& part : parts)
        if (part->type == type)
            return part.get();
    return nullptr;
}

TrackerCornerBounds TrackerPartManager::GetBoundsOfTrackerCorners() const
{
    // The box starts inside out, so the first corner replaces all four limits. A quarter of the
    // largest float keeps differences between the limits finite even when no corner was found.
    const float far = std::numeric_limits<float>::max() / 4;
    TrackerCornerBounds b{false, far, far, -far, -far};
    for (const TrackerPartPtr& part : parts) {
        if (!scaleGroup.count(part->type))
            continue;
        // The centre of each handle counts, so the box does not depend on how large the handles
        // are at the current zoom.
        const float x = float(part->bounds.x + part->bounds.width / 2);
        const float y = float(part->bounds.y + part->bounds.height / 2);
        b.found = true;
        b.minX = std::min(b.minX, x), b.minY = std::min(b.minY, y);
        b.maxX = std::max(b.maxX, x), b.maxY = std::max(b.maxY, y);
    }
    return b;
}

} // namespace QorSoftware::VodApp::Trackers

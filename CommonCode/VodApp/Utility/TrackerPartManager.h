#pragma once
// The selection tracker: the transform its handles show, their set-up and drawing, and
// the drags that change the transform. It never touches the objects; it tells its owner
// through callbacks, and the owner applies each committed transform and resets it.
#include "VodApp/Utility/TrackerParts.h"

#include "Platform/Graphics/Color.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace QorSoftware::VodApp::Trackers {

enum class ETrackerHandleStyle : int32_t { PlainHandles = 0, ResizeHandles = 1, GroupHandles = 2 };
// The fills of resize and group handles, made on first use.
const QorPlatform::Graphics::Color& resizeBlue();
const QorPlatform::Graphics::Color& groupOrange();

// The smallest and largest x and y of the corner handles' centres.
struct TrackerCornerBounds {
    bool found = false;
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
};

class TrackerPartManager {
public:
    // The selection's transform: scale, then a shear or the rotation, then translation.
    struct Ops {
        float scaleX = 1, scaleY = 1;
        float angle = 0; // radians
        float translateX = 0, translateY = 0;
        float skewX = 0, skewY = 0;

        // The object transform; a shear wins over the rotation.
        AffineMatrix Make() const;
        // The shear alone, or none.
        std::optional<AffineMatrix> MakeSkew() const;
    };

    using GetRect = std::function<bool(RectF&)>;
    using Invalidate = std::function<void()>;
    using Rebuild = std::function<void(bool)>;
    using Commit = std::function<void(TrackerPartType)>;
    using Flip = std::function<void(bool)>;

    TrackerPartManager() { reset(); }

    void reset();
    // Builds the parts; false only when getRect declined. The flag is not used.
    bool SetupTrackerParts(const std::vector<TrackerPartType>& exclude, bool flag, float viewScale,
                           const GetRect& getRect);
    // Into the current graphics context, last part first.
    void DrawTracker(float viewScale, ETrackerHandleStyle style, bool dimMove, bool squareHandles) const;
    // The index of the first part hit, or -1.
    int HitTest(PointD point, double lineWidth) const;

    // Starts a drag on the first part hit; a flip handle flips at once.
    bool TrackerMouseDown(PointD point, const Flip& flip, double lineWidth);
    // One drag step of the active part. The view scale is not used.
    void TrackerMouseDragged(float viewScale, PointD point, uint64_t modifierFlags, const Invalidate& invalidate,
                             const Rebuild& rebuild, const Commit& commit);
    // Turns the transform by the angle about the origin; the rotation origin stays.
    void doRotateWithAngle2(float angle, float originX, float originY, uint64_t modifierFlags,
                            const Invalidate& invalidate, const Rebuild& rebuild, const Commit& commit);
    // Scales proportionally about the centre.
    void doScale(float factor, uint64_t modifierFlags, const Invalidate& invalidate, const Rebuild& rebuild,
                 const Commit& commit);
    // Multiplies both scale factors, keeping the transformed centre.
    void doScaleDelta(float factor, const Invalidate& invalidate, const Rebuild& rebuild, const Commit& commit);
    TrackerCornerBounds GetBoundsOfTrackerCorners() const;

    TrackerParts parts;
    RectF rect;
    bool needsSetup = true;
    TrackerPartType activePart = TrackerPartType::None;
    float viewScale = -1;
    PointD lastPoint;
    CommonTypes::PointF cornerOffset; // transformed bottom-right corner minus the mouse-down point
    CommonTypes::PointF rotateOrigin;
    bool originMoved = false;
    Ops ops;

private:
    const TrackerPart* FindPart(TrackerPartType type) const;
    // The tracked rectangle in whole units, or none when it cannot be (not finite).
    std::optional<CommonTypes::RectI> RoundedRect() const;
};

// The new translation and scale that put the handle H on the mouse point M while F
// stays, or none when the geometry is degenerate.
struct CornerDragResult {
    float translateX, translateY, scaleX, scaleY;
};
std::optional<CornerDragResult> CornerDragMath(float angle, float tx, float ty, float sx, float sy, PointD fixed,
                                               PointD handle, PointD mouse, bool proportional);

// The midpoint of the transformed top-left and bottom-right handles, when both exist.
void UpdateRotateOrigin(CommonTypes::PointF& origin, const TrackerParts& parts, const AffineMatrix& transform);

} // namespace QorSoftware::VodApp::Trackers

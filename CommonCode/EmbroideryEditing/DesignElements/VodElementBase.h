#pragma once
// The content and editing state of an element made from an object file, and the
// tracker geometry that every transformable element shares.
#include "EmbroideryEditing/DesignElements/ElementInterfaces.h"

namespace QorSoftware::EmbroideryEditing {

class __attribute__((visibility("default"))) CVodElementBase {
public:
    // The colour set of a rotate tracker.
    enum ERotateDrawColour : int32_t { RotateColourResize = 0, RotateColourRescale = 1, RotateColourObjects = 2 };

    struct GetTrackerPointsImplInfo {
        // Untransformed to hoop coordinates.
        Maths::AffineTransform elementTransform;
        // The untransformed rectangle the tracker frames.
        CommonTypes::RectI trackerRectangle;
        // The rotate handle, rotation centre and edge handles are not on screen.
        bool handlesHidden = false;
        // In hoop coordinates.
        CommonTypes::PointF rotationCentre;
    };

    static IDrawContext::TrackerParamsType TrackerKindOf(ERotateDrawColour colour);
    // The corner a corner tool drags; (0, 0) for any other tool.
    static CommonTypes::PointI GetHitPointImpl(ExtendedEnum tool, const CommonTypes::RectI& rect);
    // The tool under a point in hoop coordinates: a handle, the body, or nothing.
    static ExtendedEnum GetTrackerPointsImpl(CommonTypes::PointI point, float zoom, bool testHandles,
                                             const GetTrackerPointsImplInfo& info);
    static void DrawRotateTracker(IDrawContext& context, float zoom, ERotateDrawColour colour,
                                  const CommonTypes::RectI& rect, const Maths::AffineTransform& elementTransform,
                                  CommonTypes::PointF rotationCentre);
    // The same drawing in the colours of any tracker kind (groups use their own).
    static void DrawRotateTrackerOfKind(IDrawContext& context, float zoom, IDrawContext::TrackerParamsType kind,
                                        const CommonTypes::RectI& rect, const Maths::AffineTransform& elementTransform,
                                        CommonTypes::PointF rotationCentre);
};

} // namespace QorSoftware::EmbroideryEditing

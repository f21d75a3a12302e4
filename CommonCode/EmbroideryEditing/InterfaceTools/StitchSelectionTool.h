#pragma once
// The selection frame of stitch-edit mode: a rectangle around the selected stitches
// with corner scale handles, a rotate handle, a movable rotation centre and two mirror
// handles. The stitch-edit view owns it and offers it every press before the current
// tool. A drag only changes the preview; the release changes the stitches once.
#include "EmbroideryEditing/InterfaceTools/EmbroideryTool.h"
#include "Maths/AffineTransform.h"

namespace QorSoftware::EmbroideryEditing {

class CEmbroideryStitchEditView;

class StitchSelectionTool : public Tool {
public:
    // Tracker codes of the frame.
    enum : int {
        kNothing = 0,
        kBody = 1,
        kFlipTopBottom = 2,
        kFlipLeftRight = 3,
        kRotate = 4,
        kRotationCentre = 5,
        kTopLeft = 28,
        kTopRight = 29,
        kBottomRight = 30,
        kBottomLeft = 31,
    };

    explicit StitchSelectionTool(CEmbroideryViewBase* view);

    void Update(CommonTypes::RectI rect, bool resizeMode, bool pointSelectMode, bool resetCentre);
    CommonTypes::RectI GetSelectionRect(float zoom) const;
    int GetTrackerPoints(CommonTypes::PointI point, float zoom) const;
    CommonTypes::PointF GetAnchorForScaleOperation(int code, bool aboutCentre) const;
    void ScaleSelection(int x, int y, int code, bool shift, bool aboutCentre);

    bool Draw(IDrawContext& context) override;
    bool OnLButtonDown(ModifiersFlag flags, CommonTypes::PointI point) override;
    bool OnMouseMove(ModifiersFlag flags, CommonTypes::PointI point) override;
    bool OnLButtonUp(ModifiersFlag flags, CommonTypes::PointI point) override;
    bool OnRButtonUp(ModifiersFlag, CommonTypes::PointI) override { return false; }
    bool OnSetCursor(ModifiersFlag flags, CommonTypes::PointI point) override;

    CommonTypes::PointF RotationCentre() const { return rotationCentre; }
    bool IsDragging() const { return dragging; }
    const Maths::AffineTransform& PreviewTransform() const { return previewTransform; }
    const Maths::AffineTransform& ScaleTransform() const { return scaleTransform; }
    const Maths::AffineTransform& RotationTransform() const { return rotationTransform; }
    void SetCornerHandlesOnly(bool only) { cornerHandlesOnly = only; }

private:
    float Zoom() const;
    CEmbroideryStitchEditView* EditView() const;
    void ResetTransforms();

    CommonTypes::RectI selectionRect{0, 0, 0, 0};
    CommonTypes::PointF rotationCentre{0.0f, 0.0f};
    bool centrePlaced = false;
    bool cornerHandlesOnly = true;
    bool pointSelectMode = false;
    bool resizeMode = false;
    bool dragging = false;
    int trackerCode = kNothing;
    CommonTypes::PointI pressPoint{0, 0};
    Maths::AffineTransform previewTransform;
    Maths::AffineTransform rotationTransform;
    Maths::AffineTransform scaleTransform;
};

} // namespace QorSoftware::EmbroideryEditing

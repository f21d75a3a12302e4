#pragma once
// The crop tool of the rotate-and-crop pages: a crop rectangle or four free perspective
// corners over the picture of a tool view, drawn with their handles, a cursor for each
// handle, and mouse drags turned into a new rectangle or new corners under the ratio
// rules. It owns no picture: its delegate gives the picture size and the crop options,
// hears of every change, and crops, straightens and previews the picture itself.
//
// Two coordinate systems, both in pixels of the delegate's current picture (W x H):
// image coordinates, (0, 0) at the first corner and y downwards as the flipped tool view
// shows it, and centred coordinates, image coordinates less (W/2, H/2), in which the view
// reports mouse points and the handle areas are kept. Sizes that look the same at every
// zoom are divided by the view's zoom scale.
#include "Fundamentals/Optional.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/Object.h"
#include "SkeinhubUI1/Pickers/ToolView/QorToolView.h"

#include <array>
#include <memory>
#include <utility>
#include <vector>

namespace QorPlatform::AppKit {
class Cursor;
}
namespace QorPlatform::Graphics {
class Image;
}

// The handles, in the values the pages and the cursor table use.
enum ECropHandle : int {
    eCropHandleTopLeft = 0,
    eCropHandleTopRight = 1,
    eCropHandleBottomLeft = 2,
    eCropHandleBottomRight = 3,
    eCropHandleLeft = 4,
    eCropHandleTop = 5,
    eCropHandleRight = 6,
    eCropHandleBottom = 7,
    eCropHandlePerspective0 = 8, // top-left
    eCropHandlePerspective1 = 9, // top-right
    eCropHandlePerspective2 = 10, // bottom-right
    eCropHandlePerspective3 = 11, // bottom-left
    eCropHandleMove = 12,
};
constexpr int kCropHandleCount = 13;

// Kinds of handle areas.
enum ECropHandleKind : int { eCropHandleKindEdgeOrMove = 0, eCropHandleKindCorner = 1, eCropHandleKindPerspective = 2 };

// The crop modes: the selection follows the automatic crop or the whole picture on every
// new picture, or is the user's own.
enum ECropRotateMode : int { eCropRotateModeAutomatic = 1, eCropRotateModeAll = 2, eCropRotateModeManual = 3 };

// One handle as laid out for the current state; its area is in centred coordinates.
struct CropHandle {
    int order = 0;
    ECropHandle handle = eCropHandleTopLeft;
    QorPlatform::Foundation::Rect rect;
    int kind = eCropHandleKindEdgeOrMove;
};

// Corners in the order top-left, top-right, bottom-right, bottom-left, image coordinates.
using CropPerspectivePoints = std::array<QorPlatform::Foundation::Point, 4>;

struct CropRotateState {
    int m_mode = eCropRotateModeAutomatic;
    QorPlatform::Foundation::Rect m_cropRect{};
    CropPerspectivePoints m_perspectivePoints{};
};

// What the page that owns the tool answers and hears. Main thread only.
class CropPageToolLogicDelegate {
public:
    using Rect = QorPlatform::Foundation::Rect;
    using Size = QorPlatform::Foundation::Size;
    virtual ~CropPageToolLogicDelegate() = default;
    // The size in pixels of the picture being cropped.
    virtual Size imageSize() = 0;
    // True: rectangle cropping; false: four-corner perspective cropping.
    virtual bool rectangularSelection() = 0;
    // True keeps the crop rectangle at the ratio of cropRatioWH (width share, height share).
    virtual bool cropToFixedOrientation() = 0;
    virtual std::pair<float, float> cropRatioWH() = 0;
    // After each drag step that changed the rectangle, or a corner.
    virtual void updateCrop() = 0;
    virtual void updatePerspective() = 0;
    // After a whole-picture or automatic selection.
    virtual void cropRectIsUpdated(Rect rect) = 0;
    virtual void perspectiveRectIsUpdated(Rect rect) = 0;
    // A new picture arrived in mode 2 or 1; the tool passes scope 0 (rectangle and corners).
    virtual void performSelectAll(int scope) = 0;
    virtual void performSelectAutomatic(int scope) = 0;
};

class CropPageToolLogic : public QorPlatform::Foundation::Object, public QorToolViewDelegate {
    QOR_OBJECT(CropPageToolLogic, QorPlatform::Foundation::Object)
public:
    using Point = QorPlatform::Foundation::Point;
    using Rect = QorPlatform::Foundation::Rect;
    using Size = QorPlatform::Foundation::Size;
    using Image = QorPlatform::Graphics::Image;
    using Cursor = QorPlatform::AppKit::Cursor;

    // Screen points (divided by the zoom scale): half the side of a corner handle, half
    // the width of an edge strip, the inset of the move area.
    static constexpr double kCornerHalfSide = 5, kEdgeHalfWidth = 8, kMoveAreaInset = 4;
    // Screen points of the drawing: handle outline, the two strokes of the crop outline
    // and its dash.
    static constexpr double kHandleLineWidth = 1, kOutlineOuterWidth = 2.5, kOutlineInnerWidth = 1.5;
    static constexpr double kDashOn = 5, kDashOff = 2;
    // The tool view's document is the picture and this many pixels more on each axis.
    static constexpr double kDocumentMargin = 10;
    // The hot spot of the two diagonal picture cursors.
    static constexpr Point kDiagonalCursorHotSpot{9, 9};
    static constexpr const char* kCursorTopLeft2BottomRight = "Cursor_TopLeft2BottomRight";
    static constexpr const char* kCursorTopRight2BottomLeft = "Cursor_TopRight2BottomLeft";

    CropPageToolLogic() = default;
    ~CropPageToolLogic() override;

    // Keeps the view weakly, becomes its delegate and redraws it.
    void setToolView(const std::shared_ptr<QorToolView>& view);
    std::shared_ptr<QorToolView> toolView() const { return m_toolView.lock(); }
    void setDelegate(const std::shared_ptr<CropPageToolLogicDelegate>& d) { m_delegate = d; }
    std::shared_ptr<CropPageToolLogicDelegate> delegate() const { return m_delegate.lock(); }

    // Plain accessors of the state: setting neither redraws nor notifies.
    Rect cropRect() const { return m_cropRotateState.m_cropRect; }
    void setCropRect(Rect rect) { m_cropRotateState.m_cropRect = rect; }
    CropPerspectivePoints perspectivePoints() const { return m_cropRotateState.m_perspectivePoints; }
    void setPerspectivePoints(const CropPerspectivePoints& points) { m_cropRotateState.m_perspectivePoints = points; }
    int cropRotateMode() const { return m_cropRotateState.m_mode; }
    void setCropModeAll() { m_cropRotateState.m_mode = eCropRotateModeAll; }
    void setCropModeAutomatic() { m_cropRotateState.m_mode = eCropRotateModeAutomatic; }
    void setCropModeManual() { m_cropRotateState.m_mode = eCropRotateModeManual; }
    void setPerspectivePointsForRect(Rect rect);
    void constrainPerspectivePointsForFullImageSize();

    // Installs a new picture (the delegate already answers its size): the document size,
    // the selection the mode asks for, and the picture shown at its own size.
    void setDataForNewSourceImage(const std::shared_ptr<Image>& image);
    // Applies a rectangle the page chose. Scope 0 sets the rectangle and the corners, 1
    // the rectangle, 2 the corners. The mode is the caller's.
    void selectAllOrAuto_setCropRect(Rect rect, int scope);

    // Geometry.
    std::vector<CropHandle> rectsForHandles() const;
    Rect makeCropProportional(Rect rect, bool keepArea, float widthRatio, float heightRatio, Point fixedPoint) const;
    Rect moveToImageRect(Rect rect) const;
    Point clampToImage(Point p) const;

    // From the tool view. The drag is driven by the view's events: mouse-down grabs,
    // each dragged event is one step, mouse-up (or the window closing) lets go.
    void mouseDownFromView(QorToolView& view, QorToolViewPointPair pair) override;
    void mouseDraggedFromView(QorToolView& view, QorToolViewPointPair pair) override;
    void mouseUpFromView(QorToolView& view, QorToolViewPointPair pair) override;
    void handleMouseDownFromView(QorToolView& view, QorToolViewPointPair pair);
    void handleMouseDraggedFromView(QorToolView& view, QorToolViewPointPair pair);
    void resetCursorRectsFromView(QorToolView& view) override;
    // Layer 1 only, into the current graphics context.
    void drawRectFromView(QorToolView& view, int layer, Rect dirty) override;

    // The handle held by the drag in progress; empty between drags.
    QorSoftware::optional<ECropHandle> hitHandle() const { return m_hitHandle; }
    // Each handle's cursor, made on first use and kept.
    static std::shared_ptr<Cursor> cursorForHandle(ECropHandle handle);

private:
    Size ImageSize() const;
    float ZoomScale() const;
    void EndGrab();
    void Changed(QorToolView& view);

    CropRotateState m_cropRotateState;
    QorSoftware::optional<ECropHandle> m_hitHandle;
    Point m_ptLastMouse{};
    std::weak_ptr<QorToolView> m_toolView;
    std::weak_ptr<CropPageToolLogicDelegate> m_delegate;
    QorPlatform::Foundation::NotificationCenter::Token m_windowClosing;
};

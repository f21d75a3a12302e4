#pragma once
// Tools that change nothing in the design: zooming to a dragged rectangle and measuring
// a length between two points.
#include "Apps/Modify/Tools/BaseToolWithCP.h"

#include <array>
#include <cstdint>
#include <string>

namespace Modify {

inline constexpr int32_t kToolLengthOfArea = 8560;
// Below this width or height (design units) a drag rectangle is neither drawn nor
// invalidated, and a measurement draws nothing.
inline constexpr double kToolTinyLength = 0.01;

// One-shot: zooms the view to the dragged rectangle (or one step in on a click) and
// returns to the selection tool.
class ZoomDragTool : public BaseToolWithCP {
    QOR_OBJECT(Modify::ZoomDragTool, BaseToolWithCP)
public:
    static void Describe(QorPlatform::Foundation::ClassBuilder<ZoomDragTool>& c);
    std::string toolName() const { return "Zoom To Rectangle"; }
    void assignTool() override;
    void resignTool() override;
    void mouseDown(const QorPlatform::AppKit::Event& e);
    void mouseDragged(const QorPlatform::AppKit::Event& e);
    void mouseUp(const QorPlatform::AppKit::Event& e);
    void drawRect(QorPlatform::Foundation::Rect rect, int32_t layer, QorPlatform::Graphics::GraphicsContext& context);
    QorPlatform::Foundation::Rect dragRect() const;
    void setNeedsDisplayForDragRect() const;

    QorPlatform::Foundation::Point ptDown, ptDrag;
};

// A double-headed arrow from the press to the pointer with the length in millimetres
// and inches beside its end; Shift snaps the direction to multiples of 45 degrees.
class LengthOfAreaTool : public BaseToolWithCP {
    QOR_OBJECT(Modify::LengthOfAreaTool, BaseToolWithCP)
public:
    static void Describe(QorPlatform::Foundation::ClassBuilder<LengthOfAreaTool>& c);
    std::string toolName() const { return "Get Length"; }
    void assignTool() override;
    void resignTool() override;
    void mouseDown(const QorPlatform::AppKit::Event& e);
    void mouseDragged(const QorPlatform::AppKit::Event& e);
    void drawRect(QorPlatform::Foundation::Rect rect, int32_t layer, QorPlatform::Graphics::GraphicsContext& context);

    using Rects = std::array<QorPlatform::Foundation::Rect, 2>;
    // The arrow area and the label area; drawn into `context` when it is given, else
    // only measured.
    Rects drawOrEstimate(QorPlatform::Graphics::GraphicsContext* context) const;
    // The label's area (the box grown by its shadow's reach).
    QorPlatform::Foundation::Rect drawTooltipInQuadrant(int quadrant, QorPlatform::Foundation::Point at,
                                                        const std::string& text,
                                                        QorPlatform::Graphics::GraphicsContext* context) const;
    // The length's text, in the user's unit first.
    std::string lengthText() const;
    void setNeedsDisplayWithRects(const Rects& rects) const;
    void setNeedsDisplayLast() const { setNeedsDisplayWithRects(_lastDrawRects); }
    void setNeedsDisplayNext() const;
    // The end moved onto the nearest multiple of 45 degrees round the start, keeping the
    // length; halfway goes to the larger angle.
    static QorPlatform::Foundation::Point SnappedEnd(QorPlatform::Foundation::Point start, QorPlatform::Foundation::Point end);
    static QorPlatform::Graphics::Color toolTipColor();

    std::array<QorPlatform::Foundation::Point, 2> pt{};
    Rects _lastDrawRects{};
};

} // namespace Modify

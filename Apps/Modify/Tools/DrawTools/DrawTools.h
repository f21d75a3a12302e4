#pragma once
// The fixed parts of the design view's picture, one layer each: the background with the
// fabric texture, the hoop, the stitches of all designs (the active one on top) and
// the grid.
#include "Apps/Modify/Tools/BaseToolWithCP.h"
#include "Apps/Modify/Tools/Drawing/StitchDrawing.h"

#include <memory>
#include <utility>

namespace Modify {

class Document;

// The texture covers the hoop and this margin round it (design units).
inline constexpr double kTextureMargin = 200.0;
// The grid setting is in millimetres, the spacing in design units.
inline constexpr float kGridUnitsPerMillimetre = 10.0f;
// The visible rectangle grows by this many device pixels a side.
inline constexpr double kVisibleRectMarginPixels = 2.0;

class DrawToolBase : public BaseToolWithCP {
    QOR_OBJECT(Modify::DrawToolBase, BaseToolWithCP)
public:
    static void Describe(QorPlatform::Foundation::ClassBuilder<DrawToolBase>& c);
    std::shared_ptr<Document> document() const;
    virtual void drawRect(QorPlatform::Foundation::Rect rect, int32_t layer,
                          QorPlatform::Graphics::GraphicsContext& context) = 0;
};

class DrawGridTool : public DrawToolBase {
    QOR_OBJECT(Modify::DrawGridTool, DrawToolBase)
public:
    void drawRect(QorPlatform::Foundation::Rect rect, int32_t layer, QorPlatform::Graphics::GraphicsContext& context) override;
};

class DrawHoopTool : public DrawToolBase {
    QOR_OBJECT(Modify::DrawHoopTool, DrawToolBase)
public:
    void drawRect(QorPlatform::Foundation::Rect rect, int32_t layer, QorPlatform::Graphics::GraphicsContext& context) override;
};

class DrawStitchesTool : public DrawToolBase {
    QOR_OBJECT(Modify::DrawStitchesTool, DrawToolBase)
public:
    void drawRect(QorPlatform::Foundation::Rect rect, int32_t layer, QorPlatform::Graphics::GraphicsContext& context) override;
    bool isZoomSliding() const { return m_isZoomSliding; }
    void setIsZoomSliding(bool on) { m_isZoomSliding = on; }
    bool isScrolling() const { return m_isScrolling; }
    void setIsScrolling(bool on) { m_isScrolling = on; }
    bool isRangeScrolling() const { return m_isRangeScrolling; }
    void setIsRangeScrolling(bool on) { m_isRangeScrolling = on; }
    // In design units and in device pixels; both empty without a view.
    std::pair<QorPlatform::Foundation::Rect, QorPlatform::Foundation::Rect> calculateVisibleRect() const;
    // The same on whole pixels of a context with this transform from design units.
    std::pair<QorPlatform::Foundation::Rect, QorPlatform::Foundation::Rect>
    calculateVisibleRect(const QorPlatform::Graphics::AffineMatrix& toDevice) const;
    // The choice of cache for the next drawing (tests).
    struct CachingChoice {
        CacheMap* cache = nullptr;
        bool useCache = true;
        bool activeUsesCache = true;
        bool visibleRectsEmpty = false;
    };
    CachingChoice ChooseCaching() const;

private:
    bool m_isZoomSliding = false, m_isScrolling = false, m_isRangeScrolling = false;
};

class DrawBackgroundWithTextureTool : public DrawToolBase {
    QOR_OBJECT(Modify::DrawBackgroundWithTextureTool, DrawToolBase)
public:
    void drawRect(QorPlatform::Foundation::Rect rect, int32_t layer, QorPlatform::Graphics::GraphicsContext& context) override;
    // The settings' texture, kept its size on screen at the zoom, over the rectangle.
    static void drawTextureWithCurrentZoom(float zoom, QorPlatform::Foundation::Rect rect,
                                           QorPlatform::Graphics::GraphicsContext& context);
};

} // namespace Modify

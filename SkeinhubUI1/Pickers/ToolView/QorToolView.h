#pragma once
// A zoomable view an owner's tool draws on and handles the mouse through: a colour or
// texture background, an optional picture and rendered designs, two drawing layers, and a
// 0 ... 1000 zoom slider binding with a flat stretch around 1:1.
#include "SkeinhubUI1/Core/ZoomView.h"

#include "Fundamentals/Optional.h"
#include "Platform/Graphics/Color.h"

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace QorPlatform::Graphics {
class Image;
}
namespace QorSoftware::Qh4 {
class IEmbSubDesign;
}

class QorToolView;

// A mouse point relative to the document centre, and the same in document coordinates.
struct QorToolViewPointPair {
    QorPlatform::Foundation::Point fromCentre, inDocument;
};

struct QorToolViewImageProperties {
    bool centreHorizontally = false, centreVertically = false;
    QorSoftware::optional<uint32_t> unused;
};

enum QorToolViewImageRenderMode : int { kQorToolViewImageFillsDocument = 0, kQorToolViewImageOwnSize = 1 };

class QorToolViewDelegate {
public:
    virtual ~QorToolViewDelegate() = default;
    virtual void mouseDownFromView(QorToolView&, QorToolViewPointPair) {}
    virtual void mouseUpFromView(QorToolView&, QorToolViewPointPair) {}
    virtual void mouseDraggedFromView(QorToolView&, QorToolViewPointPair) {}
    virtual void resetCursorRectsFromView(QorToolView&) {}
    // Into the current graphics context, which is the view's while it draws.
    virtual void drawRectFromView(QorToolView&, int /*layer*/, QorPlatform::Foundation::Rect /*dirty*/) {}
    virtual void zoomChangedFromView(QorToolView&) {}
    virtual bool shouldAcceptFirstMouseFromQorToolView(QorToolView&, const QorPlatform::AppKit::Event&) { return false; }
};

// The slider map: 0 ... 450 to min ... mid - 0.001, 450 ... 550 across mid +- 0.001,
// 550 ... 1000 to mid + 0.001 ... max; outside 0 ... 1000 the nearest end.
std::function<float(float)> MakeFn_0_1000_to_MinMidMax(float min, float mid, float max);
// Its inverse by bisection; 500 when no position is found.
float Convert_MinMidMax_to_0_1000(float min, float mid, float max, float value);

class QorToolView : public QORZoomView {
    QOR_OBJECT(QorToolView, QORZoomView)
public:
    using Image = QorPlatform::Graphics::Image;
    using Designs = std::vector<std::shared_ptr<QorSoftware::Qh4::IEmbSubDesign>>;
    using DesignDrawing = std::pair<std::shared_ptr<Image>, Rect>;
    // The longer side of rendered designs, in pixels.
    static constexpr int kDesignPictureSide = 1500;

    static void Describe(QorPlatform::Foundation::ClassBuilder<QorToolView>& c);
    using QORZoomView::QORZoomView;

    QorToolView& qorzoomview() { return *this; }
    bool IsFlipped() const override { return true; }

    void setImage(std::shared_ptr<Image> image) { m_image = std::move(image); }
    void setImageRenderMode(int mode) { m_imageRenderMode = mode; }
    void setDesignsForDrawing(const QorSoftware::optional<Designs>& designs, QorToolViewImageProperties properties);
    const QorSoftware::optional<DesignDrawing>& designDrawing() const { return m_designDrawing; }
    static DesignDrawing makeImageOfDesign(Designs designs, QorToolViewImageProperties properties);

    void setDocumentSize(Size size);
    void setDocumentSizeToContainRectangle(Rect r);
    void setZoomPercentage(float percent) { ZoomPercentOfRealSize(percent, true); }
    float vtvCurrentPercentOfRealSize() const { return CurrentPercentOfRealSize(); }
    void setVtvCurrentPercentOfRealSize(float percent) { ZoomPercentOfRealSize(percent, true); }
    float vtvCurrentZoomScale() const { return CurrentZoom(); }
    void setModeToZoomFit() { SetZoomViewMode(kZoomFit); }
    void setModeToZoomFitOrRealSize() { SetZoomViewMode(kZoomFitNotBeyondRealSize); }
    void setModeToZoomScale() { SetZoomViewMode(kZoomFree); }
    void setZoomMinMax(std::pair<float, float> minMax, bool shouldValidateZoomLevel);
    float vtvCurrentZoomScaleForBinding_0_1000() const;
    void setVtvCurrentZoomScaleForBinding_0_1000(float position);

    Rect adjustedRectForAddCursorRect(Rect rect, bool rectIsPositionedWith00AtViewCentre) const;
    void invalidateCursorRects();
    QorToolViewPointPair pointPairFromEvent(const QorPlatform::AppKit::Event& e) const;

    QorSoftware::optional<QorPlatform::Graphics::Color> backgroundColour;
    bool shouldRenderTextureImage = false;
    std::shared_ptr<QorToolViewDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(const std::shared_ptr<QorToolViewDelegate>& d) { m_delegate = d; }

    void renderTextureImage(QorPlatform::Graphics::GraphicsContext& context);
    void DrawRect(const Rect& dirty, QorPlatform::Graphics::GraphicsContext& context) override;
    void ZoomDidChange() override;
    void MouseDown(const QorPlatform::AppKit::Event& e) override;
    void MouseUp(const QorPlatform::AppKit::Event& e) override;
    void MouseDragged(const QorPlatform::AppKit::Event& e) override;
    void ResetCursorRects() override;
    bool AcceptsFirstMouse(const QorPlatform::AppKit::Event& e) const override;

private:
    std::shared_ptr<Image> m_image;
    QorSoftware::optional<int> m_imageRenderMode;
    QorSoftware::optional<DesignDrawing> m_designDrawing;
    std::vector<uint32_t> m_texture;
    int32_t m_textureWidth = 0, m_textureHeight = 0;
    bool m_textureMade = false;
    std::weak_ptr<QorToolViewDelegate> m_delegate;
};

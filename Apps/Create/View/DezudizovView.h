#pragma once
// The digitizer's canvas: the hoop area in design units (0.1 mm, (0, 0) at the hoop's
// centre), painted in layers by the document's draw tools and its current tool, which
// also gets every mouse, key and gesture event.
#include "Platform/Foundation/NotificationCenter.h"
#include "SkeinhubUI1/Core/HoopIdentifier.h"
#include "SkeinhubUI1/Core/ZoomView.h"
#include "Fundamentals/CommonTypes.h"
#include "Platform/Graphics/ImageRep.h"
#include "VodApp/Drawing/DrawStitches2dDirect.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace QorSoftware::Create {

class AllTools;
class DezudizovDocument;

// The document flags the canvas redraws on: visibility, selection, groups.
inline constexpr uint32_t kCanvasRedrawFlags = 0x25;

class DezudizovView : public QORZoomView {
    QOR_OBJECT(DezudizovView, QORZoomView)
public:
    using QORZoomView::QORZoomView;
    ~DezudizovView() override;

    bool IsFlipped() const override { return true; }
    bool AcceptsFirstResponder() const override { return true; }
    void DrawRect(const Rect& dirty, GraphicsContext& context) override;
    // Layer 0 copies an opaque background colour over all it is asked to draw, so the
    // clip view below need not fill first.
    bool IsOpaque() const override;

    // The document's calls.
    void setDocument(const std::shared_ptr<DezudizovDocument>& document);
    std::shared_ptr<DezudizovDocument> document() const { return m_document.lock(); }
    // Hoop plus the margin, in 0.1 mm; the zoom stays the document's percentage.
    void setDocumentSize(Size size);
    void setNeedsDisplay(bool on)
    {
        ++m_displayRequests;
        SetNeedsDisplay(on);
    }
    std::size_t DisplayRequests() const { return m_displayRequests; }
    float CurrentZoom() const override { return m_zoomForTesting ? *m_zoomForTesting : QORZoomView::CurrentZoom(); }
    void SetZoomForTesting(std::optional<float> zoom) { m_zoomForTesting = zoom; }
    void setImageInterpolationForDrawMode(int32_t drawMode) { m_interpolationDrawMode = drawMode; }
    QorPlatform::Graphics::ImageInterpolation imageInterpolationForDrawMode() const
    {
        return QorPlatform::Graphics::ImageInterpolation(m_interpolationDrawMode);
    }
    void setForceFastImageInterpolation(bool on) { m_forceFastInterpolation = on; }
    bool forceFastImageInterpolation() const { return m_forceFastInterpolation; }
    // Where the flat stitch pictures go: the platform renderer, kept as well when asked.
    VodApp::FlatStitchOutput flatStitchOutput();
    float currentZoom() const { return CurrentZoom(); }
    // View points to design units with (0, 0) at the hoop centre, and back.
    Point adjustPointToZoomAnd00(Point viewPoint) const;
    Point adjustPointFromZoomAnd00(Point designPoint) const;
    // No context menu until the canvas issue.
    std::shared_ptr<QorPlatform::AppKit::Menu> MenuForEvent(const QorPlatform::AppKit::Event&) override { return nullptr; }
    void bumpOverviewWindow() {}

    // ---- events: to the document's dispatcher; the four with an answer fall back to the
    // zoom view's own handling when no tool took them.
    void MouseDown(const QorPlatform::AppKit::Event& e) override;
    void MouseDragged(const QorPlatform::AppKit::Event& e) override;
    void MouseUp(const QorPlatform::AppKit::Event& e) override;
    void MouseMoved(const QorPlatform::AppKit::Event& e) override;
    void FlagsChanged(const QorPlatform::AppKit::Event& e) override;
    void BeginGestureWithEvent(const QorPlatform::AppKit::Event& e) override;
    void RotateWithEvent(const QorPlatform::AppKit::Event& e) override;
    void EndGestureWithEvent(const QorPlatform::AppKit::Event& e) override;
    void MagnifyWithEvent(const QorPlatform::AppKit::Event& e) override;
    void RightMouseDown(const QorPlatform::AppKit::Event& e) override;
    void KeyDown(const QorPlatform::AppKit::Event& e) override;
    void KeyUp(const QorPlatform::AppKit::Event& e) override;
    // Mouse moved, entered and exited over the bounds, so moves arrive without a button.
    void UpdateTrackingAreas() override;

    // Redraws asked for by document changes (tests).
    std::size_t BumpRedraws() const { return m_bumpRedraws; }

    int32_t imageInterpolationDrawMode() const { return m_interpolationDrawMode; }

    // Tests: the flat stitch pictures the 2D mode drew, kept while asked.
    struct FlatPictureRecord {
        unsigned width = 0, height = 0;
        std::vector<uint32_t> pixels;
        QorSoftware::CommonTypes::RectF rect{};
    };
    void KeepFlatPictures(bool on) { m_keepFlatPictures = on; }
    const std::vector<FlatPictureRecord>& FlatPictures() const { return m_flatPictures; }

private:
    void DocBumped(const QorPlatform::Foundation::Notification& note);
    void ApplyDocumentZoom();
    std::shared_ptr<AllTools> Tools() const;

    std::weak_ptr<DezudizovDocument> m_document;
    QorPlatform::Foundation::NotificationCenter::Token m_bumpObserver;
    int32_t m_interpolationDrawMode = 1;
    bool m_forceFastInterpolation = false;
    std::size_t m_bumpRedraws = 0;
    std::size_t m_displayRequests = 0;
    std::optional<float> m_zoomForTesting;
    std::shared_ptr<QorPlatform::AppKit::TrackingArea> m_trackingArea;
    bool m_keepFlatPictures = false;
    std::vector<FlatPictureRecord> m_flatPictures;
};

} // namespace QorSoftware::Create

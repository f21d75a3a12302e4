#pragma once
// Binds a zoom percentage control to a zoom view: "zoom", "minZoom" and "maxZoom" for the
// control's bindings; setting "zoom" zooms the view (as a percentage of real size for a
// photo preview that shows stitches), and a photo preview reports its zoom back.
#include "Platform/Foundation/Object.h"

#include <memory>

class QORZoomView;

class QORZoomViewPercentageHelper : public QorPlatform::Foundation::Object {
    QOR_OBJECT(QORZoomViewPercentageHelper, QorPlatform::Foundation::Object)
public:
    static constexpr float kInitialMaxZoom = 100;
    static constexpr double kMinZoomOfCurrent = 0.8, kMaxZoomOfCurrent = 8;
    // Relative differences below this are not reported back.
    static constexpr float kReportTolerance = 1e-4f;

    static void Describe(QorPlatform::Foundation::ClassBuilder<QORZoomViewPercentageHelper>& c);

    std::shared_ptr<QORZoomView> ZoomView() const { return m_zoomView.lock(); }
    // The old view's "controller" is cleared, the new one's set to this helper.
    void SetZoomView(const std::shared_ptr<QORZoomView>& view);
    float Zoom() const { return m_zoom; }
    void SetZoom(float zoom);
    float MinZoom() const { return m_minZoom; }
    void SetMinZoom(float zoom);
    float MaxZoom() const { return m_maxZoom; }
    void SetMaxZoom(float zoom);

    // Sent by a photo preview when its zoom changed.
    void SetZoomPercentageFromViewScale();
    void PhotoInputChanged();

private:
    std::weak_ptr<QORZoomView> m_zoomView;
    float m_zoom = 0, m_minZoom = 0, m_maxZoom = kInitialMaxZoom;
};

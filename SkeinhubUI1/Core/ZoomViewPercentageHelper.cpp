/*
 * Keeps a zoom value and its range in step with a zoom view held through a weak pointer. A value
 * set here is stored, announced to observers and then pushed to the view, while a zoom reported by
 * the view is only stored and announced. For a view that shows no photo with stitches, a new photo
 * input derives range and zoom afresh from the view's present scale.
 */
#include "SkeinhubUI1/Core/ZoomViewPercentageHelper.h"

#include "SkeinhubUI1/Core/QorViewPhotoInterface.h"
#include "SkeinhubUI1/Core/ZoomView.h"

#include <cmath>

using QorPlatform::Foundation::Value;

namespace {

constexpr const char* kControllerKey = "controller";

bool HasController(const QORZoomView& view) { return view.Class().FindProperty(kControllerKey) != nullptr; }

const IQorViewPhoto* Photo(const std::shared_ptr<QORZoomView>& view) { return dynamic_cast<const IQorViewPhoto*>(view.get()); }

} // namespace

void QORZoomViewPercentageHelper::Describe(QorPlatform::Foundation::ClassBuilder<QORZoomViewPercentageHelper>& c)
{
    using H = QORZoomViewPercentageHelper;
    c.Property("zoomView", &H::ZoomView, &H::SetZoomView)
        .Property("zoom", &H::Zoom, &H::SetZoom)
        .Property("minZoom", &H::MinZoom, &H::SetMinZoom)
        .Property("maxZoom", &H::MaxZoom, &H::SetMaxZoom);
}

void QORZoomViewPercentageHelper::SetZoomView(const std::shared_ptr<QORZoomView>& view)
{
    QorPlatform::Foundation::KeyValueChange change(*this, "zoomView");
    // The old view is cleared before the new one is set, so passing the same view again still
    // leaves this helper as its controller.
    if (auto old = m_zoomView.lock(); old && HasController(*old))
        old->SetValueForKey(Value(), kControllerKey);
    m_zoomView = view;
    if (view && HasController(*view))
        view->SetValueForKey(Value(shared_from_this()), kControllerKey);
}

void QORZoomViewPercentageHelper::SetZoom(float zoom)
{
    // Stored before the view is looked up, so the value is kept even when no view is set or it is
    // gone.
    QorPlatform::Foundation::SetObserved(*this, "zoom", m_zoom, zoom);
    auto view = m_zoomView.lock();
    if (!view)
        return;
    if (const IQorViewPhoto* photo = Photo(view); photo && photo->HasStitch())
        view->ZoomPercentOfRealSize(zoom, true);
    else
        view->ZoomSet(zoom, true);
    view->SetNeedsDisplay();
}

void QORZoomViewPercentageHelper::SetMinZoom(float zoom) { QorPlatform::Foundation::SetObserved(*this, "minZoom", m_minZoom, zoom); }

void QORZoomViewPercentageHelper::SetMaxZoom(float zoom) { QorPlatform::Foundation::SetObserved(*this, "maxZoom", m_maxZoom, zoom); }

void QORZoomViewPercentageHelper::SetZoomPercentageFromViewScale()
{
    auto view = m_zoomView.lock();
    if (!view || !Photo(view))
        return;
    // The difference is relative: with 100 stored, 100.005 is dropped (about 0.00005) and 100.02
    // is reported (about 0.0002). The negated test also drops a NaN, as when both values are 0.
    const float current = view->CurrentPercentOfRealSize();
    // Only a change the control can show; the view is not zoomed again.
    if (!(std::fabs(m_zoom - current) / current >= kReportTolerance))
        return;
    QorPlatform::Foundation::SetObserved(*this, "zoom", m_zoom, current);
}

void QORZoomViewPercentageHelper::PhotoInputChanged()
{
    auto view = m_zoomView.lock();
    if (!view)
        return;
    if (const IQorViewPhoto* photo = Photo(view); photo && photo->HasStitch())
        return;
    const double current = view->CurrentZoom();
    // A current zoom of 50 gives a range of 40 to 400. The range goes first, so that observers of
    // the zoom find limits that already hold it.
    SetMinZoom(float(current * kMinZoomOfCurrent));
    SetMaxZoom(float(current * kMaxZoomOfCurrent));
    SetZoom(float(current));
}

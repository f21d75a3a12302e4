#pragma once
// The base of every zoomable document view: the document's size in document units, the
// zoom factor (view points per document unit) and its limits, click steps, fitting into
// what shows, real size, keeping a document point in the middle, panning, pinches, and
// buddy views kept at the same zoom and position. It lives as the document view of a
// scroll view and draws nothing itself: a subclass draws in document units after
// CorrectDrawForZooming.
#include "Fundamentals/Optional.h"
#include "Platform/AppKit/View.h"
#include "Platform/Foundation/NotificationCenter.h"

#include <cstdint>
#include <memory>
#include <string>

class QORZoomView : public QorPlatform::AppKit::View {
    QOR_OBJECT(QORZoomView, QorPlatform::AppKit::View)
public:
    using Point = QorPlatform::Foundation::Point;
    using Size = QorPlatform::Foundation::Size;
    using Rect = QorPlatform::Foundation::Rect;
    using Value = QorPlatform::Foundation::Value;
    using GraphicsContext = QorPlatform::Graphics::GraphicsContext;

    // Posted with the view whose zoom or scroll position changed.
    static constexpr const char* kBuddyChangeNotification = "QORZoomViewBuddyChange";

    enum ZoomViewMode : uint64_t { kZoomFree = 0, kZoomFit = 1, kZoomFitNotBeyondRealSize = 2 };

    static constexpr double kDefaultDocumentWidth = 2400, kDefaultDocumentHeight = 1500;
    static constexpr float kDefaultZoomMin = 0.0625f, kDefaultZoomMax = 32;
    static constexpr float kDefaultZoomClickIn = 1.2f, kDefaultZoomClickOut = 1 / 1.2f;
    // Document sides are kept inside 0 ... this (design units: 1 km).
    static constexpr double kMaxDocumentSide = 1e7;
    // setBounds is tried at most this often to reach an absolute zoom.
    static constexpr int kZoomSetAttempts = 2;
    // Nested runs of the resize handler.
    static constexpr unsigned kMaxSuperviewFrameDidChangeDepth = 2;

    static void Describe(QorPlatform::Foundation::ClassBuilder<QORZoomView>& c);

    // Views are made through Make (or by a layout), which sets them up as they start.
    explicit QORZoomView(Rect frame = {});
    ~QORZoomView() override;
    template <class T = QORZoomView, class... Args> static std::shared_ptr<T> Make(Args&&... args)
    {
        auto view = std::make_shared<T>(std::forward<Args>(args)...);
        view->CommonInit();
        return view;
    }

    // Zoom and fit.
    virtual float CurrentZoom() const;
    void ZoomBy(float factor, bool documentCentring);
    void ZoomSet(float zoom, bool documentCentring);
    void ZoomInWithDefault();
    void ZoomOutWithDefault();
    void ZoomFit();
    virtual float ZoomForZoomFit() const;
    // Empty documentSize: the view's own.
    float ZoomForZoomFitWithPadding(Size padding, Size viewPadding,
                                    QorSoftware::optional<Size> documentSize = QorSoftware::nullopt) const;
    virtual void ScaleForZoomFit();
    void ScaleForZoomFitWithPadding(Size viewPadding);
    void ScaleForZoomFitWithPadding(Size padding, Size viewPadding);
    // A rectangle covering fewer square points than the threshold is a click.
    void ZoomToDocumentRect(Rect rect, float dragAreaThreshold);
    // Subclasses whose document units are not design units answer their own.
    virtual float RealSizeFixFactor() const { return 1; }
    void ZoomPercentOfRealSize(float percent, bool documentCentring);
    float CurrentPercentOfRealSize() const;
    void ZoomFitOrRealScale();
    void ZoomFitOrRealSizeWithAlternativeDocument(Size size);
    virtual bool AutomaticPinchZoom() const { return true; }
    void MagnifyWithEvent(const QorPlatform::AppKit::Event& e) override;
    // The view's bounds, then ZoomDidChange.
    virtual void SetBounds(Rect bounds);
    // Overriders call this one, which tells the buddies.
    virtual void ZoomDidChange();

    // Document size and coordinates.
    Size DocumentSize() const { return m_documentSize; }
    void SetDocumentSize(Size size) { SetDocumentSize(size, true); }
    void SetDocumentSize(Size size, bool zoomFitAfterSet);
    float ZoomMin() const { return m_zoomMin; }
    void SetZoomMin(float zoom);
    float ZoomMax() const { return m_zoomMax; }
    void SetZoomMax(float zoom);
    float DefaultZoomClickIn() const { return m_defaultZoomClickIn; }
    void SetDefaultZoomClickIn(float factor);
    float DefaultZoomClickOut() const { return m_defaultZoomClickOut; }
    void SetDefaultZoomClickOut(float factor);
    uint64_t GetZoomViewMode() const { return m_zoomViewMode; }
    void SetZoomViewMode(uint64_t mode) { m_zoomViewMode = mode; }
    // Views with equal identifiers are buddies; empty: none.
    const std::string& ZoomBuddyIdentifier() const { return m_zoomBuddyIdentifier; }
    void SetZoomBuddyIdentifier(std::string identifier) { m_zoomBuddyIdentifier = std::move(identifier); }

    Size CorrectDrawOffsetForZooming() const;
    void CorrectDrawForZooming(GraphicsContext& context) const;
    Point CorrectPointToView(Point p) const;
    Point CentrePoint() const;
    void ScrollCentreAsPoint(Point p);
    void PanDocumentPoint(Point from, Point to);
    virtual void ContextToHoop00(GraphicsContext& context) const;
    Rect AdjustRectFrom00(Rect r) const;
    Rect AdjustRectTo00(Rect r) const;
    Rect AdjustRectFromZoom(Rect r) const;
    Rect AdjustRectToZoom(Rect r) const;
    QorPlatform::Foundation::ValueDictionary GetViewSyncObj() const;
    void ApplyViewSyncObj(const Value& record);

    // The clip view scrolled.
    virtual void ViewDidScroll();
    // The clip view's frame changed: the zoom follows by the mode.
    void SuperviewFrameDidChange();
    unsigned SuperviewFrameDidChangeCount() const { return m_superviewFrameDidChangeCount; }
    Size ValidSuperFrameSize() const { return m_validSuperFrameSize; }
    // The calibration read from the appearance settings when set up in a superview.
    int64_t RealSizeCalibration() const { return m_realSize; }

    void ViewWillMoveToWindow(const std::shared_ptr<QorPlatform::AppKit::Window>& window) override;
    void ViewDidMoveToWindow() override;
    void AwakeFromLayout() override;

protected:
    void CommonInit();
    void SendBuddyNotificationIfNecessary();

private:
    void SetupSuperviewStuff();
    void CleanupSuperviewObservers();
    void BuddyZoomChanged(const QorPlatform::Foundation::Notification& note);
    // 100 / calibration x fix factor; empty when it cannot be computed.
    QorSoftware::optional<float> RealSizeZoom() const;
    float ClampedZoom(float zoom) const;

    Size m_documentSize{kDefaultDocumentWidth, kDefaultDocumentHeight};
    float m_zoomMin = kDefaultZoomMin, m_zoomMax = kDefaultZoomMax;
    float m_defaultZoomClickIn = kDefaultZoomClickIn, m_defaultZoomClickOut = kDefaultZoomClickOut;
    Size m_validSuperFrameSize;
    unsigned m_superviewFrameDidChangeCount = 0;
    int m_buddyZoomChangeGuard = 0;
    int64_t m_realSize;
    bool m_hasSetupSuperviewStuff = false;
    int m_inApplySync = 0;
    std::string m_zoomBuddyIdentifier;
    uint64_t m_zoomViewMode = kZoomFit;
    // What CurrentZoom answers while frame or bounds have no width.
    float m_lastZoom = 1;
    bool m_commonInitDone = false;
    QorPlatform::Foundation::NotificationCenter::Token m_buddyObservation, m_frameObservation, m_boundsObservation;
};

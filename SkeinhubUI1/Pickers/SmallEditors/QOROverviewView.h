#pragma once
// A small overview of a large canvas: the whole canvas scaled to fit, a frame round the
// part the main view shows (the viewport), and drags that scroll the main view. What the
// canvas holds is drawn, and drags are carried out, by the delegates of one process-wide
// registry; each acts only when the overview's `context` is its own.
#include "Platform/AppKit/Controllers.h"
#include "Platform/AppKit/View.h"
#include "Platform/Graphics/AffineMatrix.h"

#include <cstdint>
#include <memory>
#include <vector>

class QOROverviewView;

class QOROverviewViewDelegate {
public:
    virtual ~QOROverviewViewDelegate() = default;
    // The transform from canvas to view is set on `ctx`; draw in canvas units.
    virtual void drawOverviewWndForView(QOROverviewView& view, void* context, float drawScale,
                                        QorPlatform::Graphics::GraphicsContext& ctx) = 0;
    // Scroll the main view by this distance in canvas units.
    virtual void implementDragForView(QOROverviewView& view, void* context, QorPlatform::Foundation::Size dragSize) = 0;
};

class __attribute__((visibility("default"))) QOROverviewViewDelegates : public QorPlatform::Foundation::Object,
                                                                        public QOROverviewViewDelegate {
    QOR_OBJECT(QOROverviewViewDelegates, QorPlatform::Foundation::Object)
public:
    static void Describe(QorPlatform::Foundation::ClassBuilder<QOROverviewViewDelegates>& c);
    static std::shared_ptr<QOROverviewViewDelegates> sharedDelegates();
    QOROverviewViewDelegates();
    ~QOROverviewViewDelegates() override;

    // Held weakly, once each; the state grows by one on every call.
    void addDelegate(const std::shared_ptr<QorPlatform::Foundation::Object>& delegate);
    void removeDelegate(const std::shared_ptr<QorPlatform::Foundation::Object>& delegate);
    // The delegates still alive, in the order they came.
    std::vector<std::shared_ptr<QorPlatform::Foundation::Object>> delegates() const;
    // Observable: changes with every add and remove (wrapping).
    uint32_t incrementingState() const { return m_incrementingState; }

    // Passed to every live delegate.
    void drawOverviewWndForView(QOROverviewView& view, void* context, float drawScale,
                                QorPlatform::Graphics::GraphicsContext& ctx) override;
    void implementDragForView(QOROverviewView& view, void* context, QorPlatform::Foundation::Size dragSize) override;

private:
    struct Impl;
    void Bump();
    Impl* pImpl;
    uint32_t m_incrementingState = 0;
};

class __attribute__((visibility("default"))) QOROverviewView : public QorPlatform::AppKit::View {
    QOR_OBJECT(QOROverviewView, QorPlatform::AppKit::View)
public:
    static constexpr double kInset = 2;
    static void Describe(QorPlatform::Foundation::ClassBuilder<QOROverviewView>& c);
    explicit QOROverviewView(QorPlatform::Foundation::Rect frame = {});

    // The default area shown and the default viewport, in canvas units.
    static QorPlatform::Foundation::Rect DefaultCanvas();
    static QorPlatform::Foundation::Rect DefaultViewport();

    QorPlatform::Foundation::Rect canvas() const { return m_canvas; }
    void setCanvas(QorPlatform::Foundation::Rect r);
    QorPlatform::Foundation::Rect viewport() const { return m_viewport; }
    void setViewport(QorPlatform::Foundation::Rect r);
    // Not owned; null shows nothing.
    void* context() const { return m_context; }
    void setContext(void* context);
    // An owner that goes away clears its context here.
    void nilContextIfMe(void* context);
    QorPlatform::Foundation::Point ptDown() const { return m_ptDown; }
    void bump() { SetNeedsDisplay(); }

    // Canvas to view: the canvas scaled to fit the bounds less the inset, centred.
    QorPlatform::Graphics::AffineMatrix transform(float& scale) const;
    QorPlatform::Foundation::Point pointFromEvent(const QorPlatform::AppKit::Event& e) const;

    bool IsFlipped() const override { return true; }
    bool AcceptsFirstMouse(const QorPlatform::AppKit::Event&) const override { return true; }
    void DrawRect(const QorPlatform::Foundation::Rect& dirty, QorPlatform::Graphics::GraphicsContext& ctx) override;
    void MouseDown(const QorPlatform::AppKit::Event& e) override;
    void MouseDragged(const QorPlatform::AppKit::Event& e) override;
    void MouseUp(const QorPlatform::AppKit::Event&) override {}

private:
    QorPlatform::Foundation::Rect m_canvas, m_viewport;
    void* m_context = nullptr;
    QorPlatform::Foundation::Point m_ptDown;
    QorPlatform::Foundation::ObservationToken m_registryObserver;
};

class __attribute__((visibility("default"))) QOROverviewVC : public QorPlatform::AppKit::ViewController {
    QOR_OBJECT(QOROverviewVC, QorPlatform::AppKit::ViewController)
public:
    static constexpr const char* kLayoutName = "QorOverviewView";
    static void Describe(QorPlatform::Foundation::ClassBuilder<QOROverviewVC>& c);
    QOROverviewVC();
    std::shared_ptr<QOROverviewView> overviewView() const { return m_overviewView.lock(); }

private:
    std::weak_ptr<QOROverviewView> m_overviewView;
};

void RegisterOverviewLayout();

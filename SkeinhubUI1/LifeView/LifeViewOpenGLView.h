#pragma once
// The OpenGL view of the life view window: a 3.2 core context, a 1 ms redraw timer that
// only asks for frames while the demo runs or an effect moves, mouse, pinch and wheel
// input forwarded to the renderer, and frames rendered off screen for pictures and
// videos. It reaches its controller only through QorLVOpenGLViewProtocol.
#include "Platform/AppKit/OpenGL/OpenGLView.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace QorPlatform::Foundation {
class Timer;
}

namespace QorSoftware {
class CLifeView;
}

class QorLVOpenGLViewProtocol {
public:
    virtual ~QorLVOpenGLViewProtocol() = default;
    virtual void onDraw() = 0;
    virtual void onDrawAtTimepoint(double seconds) = 0;
    virtual void onResize(QorPlatform::AppKit::Size size) = 0;
    // May be null.
    virtual QorSoftware::CLifeView* lifeView() = 0;
};

inline constexpr double kLifeViewRedrawInterval = 0.001;

class QorLVOpenGLView : public QorPlatform::AppKit::OpenGLView {
    QOR_OBJECT(QorLVOpenGLView, QorPlatform::AppKit::OpenGLView)
public:
    // Double buffer, colour 32, depth 32, 3.2 core.
    static const std::vector<uint32_t>& PixelFormatAttributes();

    explicit QorLVOpenGLView(QorPlatform::AppKit::Rect frame = {},
                             std::shared_ptr<QorPlatform::AppKit::OpenGLPixelFormat> format = nullptr);
    ~QorLVOpenGLView() override;

    // Pixel format and context, made current; LifeViewException when either cannot be had.
    void awakeFromNib_SetupOpenGL();
    // The set-up, then the redraw timer in the default and event-tracking modes.
    void awakeFromNib();
    void timerFired();

    bool disableDrawRect() const { return m_disableDrawRect; }
    void setDisableDrawRect(bool on) { m_disableDrawRect = on; }
    std::shared_ptr<QorLVOpenGLViewProtocol> lifeViewWC() const { return m_controller.lock(); }
    void setLifeViewWC(const std::shared_ptr<QorLVOpenGLViewProtocol>& controller) { m_controller = controller; }
    bool doFinalUpdate() const { return m_doFinalUpdate; }
    const std::shared_ptr<QorPlatform::Foundation::Timer>& renderTimer() const { return m_renderTimer; }

    // One frame of the view's size drawn off screen (the demo at that time, when given):
    // sRGB-encoded, premultiplied RGBA words, rows from the top. Nothing for a view of
    // no area or an incomplete framebuffer.
    std::optional<std::vector<uint32_t>> imageAtTimePoint(std::optional<double> seconds);

    void DrawRect(const QorPlatform::AppKit::Rect& dirty) override;
    void Reshape() override;
    void MouseDown(const QorPlatform::AppKit::Event& e) override;
    void MouseUp(const QorPlatform::AppKit::Event& e) override;
    void MouseDragged(const QorPlatform::AppKit::Event& e) override;
    void MagnifyWithEvent(const QorPlatform::AppKit::Event& e) override;
    void ScrollWheel(const QorPlatform::AppKit::Event& e) override;
    void ViewDidMoveToWindow() override;
    bool AcceptsFirstResponder() const override { return true; }

private:
    // The renderer, unless there is none or its demo runs (input is then ignored).
    QorSoftware::CLifeView* InteractiveRenderer() const;

    std::shared_ptr<QorPlatform::Foundation::Timer> m_renderTimer;
    std::weak_ptr<QorLVOpenGLViewProtocol> m_controller;
    bool m_doFinalUpdate = false, m_disableDrawRect = false;
};

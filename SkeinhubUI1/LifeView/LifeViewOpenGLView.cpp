/*
 * Connects a window's OpenGL view to the life view renderer, which it reaches through the window
 * controller on each call. Set-up creates the context and starts a repeating timer that requests
 * redraws while a demo or an effect transition runs. Mouse, pinch and wheel events change the
 * renderer's camera and then request a redraw, except during a demo. Drawing goes through the
 * controller, either to the window or to an offscreen image.
 */
#include "SkeinhubUI1/LifeView/LifeViewOpenGLView.h"

#include "SkeinhubUI1/LifeView/LifeView.h"
#include "SkeinhubUI1/LifeView/LifeViewException.h"

#include "Platform/AppKit/Cursor.h"
#include "Platform/AppKit/OpenGL/GLError.h"
#include "Platform/Foundation/Log.h"
#include "Platform/Foundation/RunLoop.h"

#include <cmath>

using namespace QorPlatform;
using namespace QorPlatform::AppKit;
using QorSoftware::CLifeView;

const std::vector<uint32_t>& QorLVOpenGLView::PixelFormatAttributes()
{
    static const std::vector<uint32_t> attributes{kOpenGLPFADoubleBuffer, kOpenGLPFAColorSize, 32, kOpenGLPFADepthSize, 32,
                                                  kOpenGLPFAOpenGLProfile, kOpenGLProfileVersion3_2Core, kOpenGLPFATerminator};
    return attributes;
}

QorLVOpenGLView::QorLVOpenGLView(Rect frame, std::shared_ptr<OpenGLPixelFormat> format) : OpenGLView(frame, std::move(format))
{
    // The renderer writes linear light; the window shows it encoded.
    SetUsesSRGBColorBuffer(true);
}

QorLVOpenGLView::~QorLVOpenGLView()
{
    // The callback holds the view weakly, so without this the timer could go on firing with
    // nothing to do.
    if (m_renderTimer)
        m_renderTimer->Invalidate();
}

void QorLVOpenGLView::awakeFromNib_SetupOpenGL()
{
    std::string reason;
    auto format = OpenGLPixelFormat::Create(PixelFormatAttributes(), &reason);
    if (!format) {
        Foundation::Log("No OpenGL pixel format: %s\n", reason.c_str());
        QorSoftware::RaiseLifeViewException1("-[NSOpenGLPixelFormat initWithAttributes:] failed.");
    }
    std::shared_ptr<OpenGLContext> context;
    try {
        context = OpenGLContext::Create(format);
    } catch (const GLError& e) {
        // Logged and left null, so that callers get a LifeViewException here too, not a GLError.
        Foundation::Log("No OpenGL context: %s\n", e.what());
    }
    if (!context)
        QorSoftware::RaiseLifeViewException1("-[NSOpenGLContext initWithFormat:shareContext:] failed.");
    SetPixelFormat(format);
    SetOpenGLContext(context);
    context->MakeCurrentContext();
    context->SetSwapInterval(-1);
}

void QorLVOpenGLView::awakeFromNib()
{
    // Comes first: if it throws, no timer is started.
    awakeFromNib_SetupOpenGL();
    // Needs a view already owned by a shared_ptr, so this cannot move to the constructor. A strong
    // capture would let the timer keep its own view alive.
    std::weak_ptr<QorLVOpenGLView> weak = std::static_pointer_cast<QorLVOpenGLView>(shared_from_this());
    m_renderTimer = Foundation::Timer::Scheduled(
        kLifeViewRedrawInterval, true,
        [weak](Foundation::Timer&) {
            if (auto view = weak.lock())
                view->timerFired();
        },
        Foundation::kDefaultModes | Foundation::kEventTrackingModes);
    m_doFinalUpdate = false;
}

void QorLVOpenGLView::timerFired()
{
    // Each tick of a running animation sets m_doFinalUpdate. The first tick after it stops draws
    // once more, so the end state reaches the screen, and later ticks request nothing.
    auto controller = lifeViewWC();
    CLifeView* renderer = controller ? controller->lifeView() : nullptr;
    if (renderer && (renderer->IsDemoMode() || renderer->InTransition())) {
        m_doFinalUpdate = true;
        SetNeedsDisplay(true);
    } else if (m_doFinalUpdate) {
        m_doFinalUpdate = false;
        SetNeedsDisplay(true);
    }
}

void QorLVOpenGLView::DrawRect(const Rect&)
{
    if (m_disableDrawRect)
        return;
    if (auto controller = lifeViewWC())
        controller->onDraw();
    if (auto context = HasOpenGLContext() ? GetOpenGLContext() : nullptr)
        context->FlushBuffer();
}

void QorLVOpenGLView::Reshape()
{
    if (auto controller = lifeViewWC())
        controller->onResize(Bounds().size);
}

// Null without a controller or renderer, and also during a demo, so that user input does not
// disturb the flight.
CLifeView* QorLVOpenGLView::InteractiveRenderer() const
{
    auto controller = lifeViewWC();
    CLifeView* renderer = controller ? controller->lifeView() : nullptr;
    return renderer && !renderer->IsDemoMode() ? renderer : nullptr;
}

void QorLVOpenGLView::MouseDown(const Event& e)
{
    OpenGLView::MouseDown(e);
    Cursor::Crosshair()->Set();
}

void QorLVOpenGLView::MouseUp(const Event& e)
{
    OpenGLView::MouseUp(e);
    Cursor::Arrow()->Set();
}

void QorLVOpenGLView::MouseDragged(const Event& e)
{
    CLifeView* renderer = InteractiveRenderer();
    if (!renderer)
        return;
    // Drops the fraction towards zero, so -3.7 becomes -3 and 0.9 becomes 0. The clamp keeps the
    // cast within int32_t, and NaN or infinity counts as no movement.
    const auto truncated = [](double d) { return std::isfinite(d) ? int32_t(std::clamp(d, -1e6, 1e6)) : 0; };
    renderer->OnMouseMove(truncated(e.deltaX), truncated(e.deltaY), (e.modifierFlags & kShiftKeyMask) != 0);
    OpenGLView::MouseDragged(e);
    SetNeedsDisplay(true);
}

void QorLVOpenGLView::MagnifyWithEvent(const Event& e)
{
    CLifeView* renderer = InteractiveRenderer();
    if (!renderer)
        return;
    renderer->DoZoom(float(e.magnification), false);
    OpenGLView::MagnifyWithEvent(e);
    SetNeedsDisplay(true);
}

void QorLVOpenGLView::ScrollWheel(const Event& e)
{
    CLifeView* renderer = InteractiveRenderer();
    if (!renderer)
        return;
    // Truncated, then kept to 16 bits as a wheel delta is.
    const double d = std::isfinite(e.deltaY) ? std::trunc(e.deltaY) : 0;
    // The clamp keeps the cast to int64_t defined; the narrowing then keeps the low 16 bits, so
    // 70000 becomes 4464.
    renderer->OnMouseWheel(int16_t(int64_t(std::clamp(d, -1e15, 1e15))));
    OpenGLView::ScrollWheel(e);
    SetNeedsDisplay(true);
}

void QorLVOpenGLView::ViewDidMoveToWindow()
{
    OpenGLView::ViewDidMoveToWindow();
    // A view taken out of its window detaches the context from its drawable but keeps the context
    // itself.
    if (!GetWindow() && HasOpenGLContext())
        GetOpenGLContext()->ClearDrawable();
}

std::optional<std::vector<uint32_t>> QorLVOpenGLView::imageAtTimePoint(std::optional<double> seconds)
{
    auto controller = lifeViewWC();
    if (!controller)
        return std::nullopt;
    const Size size = Bounds().size;
    try {
        // Draws through the controller directly, so m_disableDrawRect has no say here. Without a
        // time, the current state is drawn. Only a GLError turns into an empty result; a
        // LifeViewException is not caught here.
        return RenderOffscreenWords(size, [&] {
            if (seconds)
                controller->onDrawAtTimepoint(*seconds);
            else
                controller->onDraw();
        });
    } catch (const GLError& e) {
        Foundation::Log("Life view: no frame: %s\n", e.what());
        return std::nullopt;
    }
}

#pragma once
// OpenGL contexts on EGL's surfaceless platform: no window surface, every frame goes into
// a framebuffer object of the view. A core profile of at least the pixel format's version;
// contexts may share objects. Main thread only: a call from another thread is refused
// with a log line.
#include "Platform/AppKit/OpenGL/OpenGLPixelFormat.h"

#include <memory>
#include <string>

namespace QorPlatform::AppKit {

class OpenGLView;

class OpenGLContext : public std::enable_shared_from_this<OpenGLContext> {
public:
    // Raises GLError when EGL does not start, no context is made, or the driver's version
    // is below the one asked (both named).
    static std::shared_ptr<OpenGLContext> Create(const std::shared_ptr<OpenGLPixelFormat>& format,
                                                 const std::shared_ptr<OpenGLContext>& share = nullptr);
    ~OpenGLContext();
    OpenGLContext(const OpenGLContext&) = delete;
    OpenGLContext& operator=(const OpenGLContext&) = delete;

    // False when EGL refused or the call came from another thread.
    bool MakeCurrentContext();
    static void ClearCurrentContext();
    static std::shared_ptr<OpenGLContext> CurrentContext();
    // Finishes the commands sent so far; the view reads the frame back itself.
    void FlushBuffer();
    // The drawable changed: the view makes its framebuffer again at the next frame.
    void Update();
    std::shared_ptr<OpenGLView> View() const { return m_view.lock(); }
    void SetView(const std::shared_ptr<OpenGLView>& view);
    void ClearDrawable();
    // Kept for callers that set it; there is no surface to swap.
    void SetSwapInterval(int interval) { m_swapInterval = interval; }
    int SwapInterval() const { return m_swapInterval; }

    const std::shared_ptr<OpenGLPixelFormat>& PixelFormat() const { return m_format; }
    std::shared_ptr<OpenGLContext> ShareContext() const { return m_share; }
    int MajorVersion() const { return m_major; }
    int MinorVersion() const { return m_minor; }
    const std::string& Vendor() const { return m_vendor; }
    const std::string& Renderer() const { return m_renderer; }
    // The EGLContext.
    void* Handle() const { return m_context; }

private:
    OpenGLContext() = default;

    std::shared_ptr<OpenGLPixelFormat> m_format;
    std::shared_ptr<OpenGLContext> m_share;
    std::weak_ptr<OpenGLView> m_view;
    void* m_context = nullptr;
    int m_major = 0, m_minor = 0, m_swapInterval = 1;
    std::string m_vendor, m_renderer;
};

// False (with a log line naming the call) off the main thread.
bool OnMainThreadForGL(const char* call);

} // namespace QorPlatform::AppKit

/*
 * Makes EGL contexts without surfaces, tracks which one is current and destroys them. Create makes
 * the new context current just long enough to read the driver's strings and version, then puts the
 * earlier one back. MakeCurrentContext and ClearCurrentContext keep EGL's current context and the
 * two statics in step, and CurrentContext answers from the statics. A context holds its view only
 * weakly and tells it when the surface changes.
 */
#include "Platform/AppKit/OpenGL/OpenGLContext.h"
#include "Platform/AppKit/OpenGL/Egl.h"
#include "Platform/AppKit/OpenGL/GLError.h"
#include "Platform/AppKit/OpenGL/OpenGLView.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Log.h"

#include <epoxy/gl.h>

namespace QorPlatform::AppKit {

namespace {

// Main thread only, so plain statics.
std::weak_ptr<OpenGLContext> g_current;
// Compared but not dereferenced. It is needed beside g_current because a weak_ptr has already
// expired when the destructor runs, so only the address can tell that the dying context was the
// current one.
const OpenGLContext* g_currentRaw = nullptr;

std::string Text(GLenum name)
{
    const auto* s = reinterpret_cast<const char*>(glGetString(name));
    return s ? s : "";
}

std::string VersionText(int major, int minor) { return std::to_string(major) + "." + std::to_string(minor); }

// The version of a context made with no version asked: what the driver gives.
std::string DriverVersion(EGLDisplay display, EGLConfig config, bool core)
{
    const EGLint coreAttributes[] = {EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT, EGL_NONE};
    EGLContext probe = eglCreateContext(display, config, EGL_NO_CONTEXT, core ? coreAttributes : nullptr);
    if (probe == EGL_NO_CONTEXT)
        return "none";
    EGLContext previous = eglGetCurrentContext();
    std::string version = "unknown";
    if (eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, probe)) {
        GLint major = 0, minor = 0;
        glGetIntegerv(GL_MAJOR_VERSION, &major);
        glGetIntegerv(GL_MINOR_VERSION, &minor);
        version = VersionText(major, minor);
    }
    // The probe is let go before it is destroyed, because EGL puts off destroying a context that
    // is still current. A previous of EGL_NO_CONTEXT simply releases it.
    eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, previous);
    eglDestroyContext(display, probe);
    return version;
}

} // namespace

bool OnMainThreadForGL(const char* call)
{
    if (Foundation::IsMainThread())
        return true;
    Foundation::Log("OpenGL: %s refused off the main thread\n", call);
    return false;
}

std::shared_ptr<OpenGLContext> OpenGLContext::Create(const std::shared_ptr<OpenGLPixelFormat>& format,
                                                     const std::shared_ptr<OpenGLContext>& share)
{
    if (!OnMainThreadForGL("OpenGLContext::Create"))
        throw GLError("an OpenGL context is made on the main thread only", EGL_SUCCESS, "", "");
    if (!format)
        throw GLError("no pixel format for the OpenGL context", EGL_SUCCESS, "", "");
    const Egl::Display& display = Egl::Get();
    if (!eglBindAPI(EGL_OPENGL_API))
        throw GLError("EGL offers no desktop OpenGL", eglGetError(), display.vendor, display.driver);
    const OpenGLPixelFormatDescription& d = format->Description();
    std::vector<EGLint> attributes;
    // A legacy format adds no attributes, so the driver picks the version, which is checked
    // against 2.1 further down.
    if (d.CoreProfile())
        attributes = {EGL_CONTEXT_MAJOR_VERSION, d.MajorVersion(), EGL_CONTEXT_MINOR_VERSION, d.MinorVersion(),
                      EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT};
    attributes.push_back(EGL_NONE);
    auto config = static_cast<EGLConfig>(format->Config());
    EGLContext context = eglCreateContext(display.display, config, share ? share->m_context : EGL_NO_CONTEXT, attributes.data());
    const std::string asked = "OpenGL " + VersionText(d.MajorVersion(), d.MinorVersion()) + (d.CoreProfile() ? " core" : "");
    if (context == EGL_NO_CONTEXT) {
        // Read before DriverVersion runs, whose own EGL calls would replace the error.
        const EGLint error = eglGetError();
        throw GLError(asked + " asked, the driver gives " + DriverVersion(display.display, config, d.CoreProfile()), error,
                      display.vendor, display.driver);
    }
    // From here the object owns the EGL context, so a throw below destroys it through the
    // destructor.
    auto out = std::shared_ptr<OpenGLContext>(new OpenGLContext);
    out->m_format = format;
    out->m_share = share;
    out->m_context = context;
    EGLContext previous = eglGetCurrentContext();
    if (!eglMakeCurrent(display.display, EGL_NO_SURFACE, EGL_NO_SURFACE, context))
        throw GLError("eglMakeCurrent failed for a new context", eglGetError(), display.vendor, display.driver);
    out->m_vendor = Text(GL_VENDOR);
    out->m_renderer = Text(GL_RENDERER);
    GLint major = 0, minor = 0;
    glGetIntegerv(GL_MAJOR_VERSION, &major);
    glGetIntegerv(GL_MINOR_VERSION, &minor);
    out->m_major = major;
    out->m_minor = minor;
    eglMakeCurrent(display.display, EGL_NO_SURFACE, EGL_NO_SURFACE, previous);
    // Major and minor are joined for the comparison: 3.2 asked is 32, so a driver giving 3.1 (31)
    // is refused and 4.6 (46) passes.
    if (major * 10 + minor < d.MajorVersion() * 10 + d.MinorVersion())
        throw GLError(asked + " asked, the driver gives " + VersionText(major, minor), EGL_SUCCESS, out->m_vendor, out->m_renderer);
    return out;
}

OpenGLContext::~OpenGLContext()
{
    const Egl::Display* display = Egl::IfOpen();
    if (!display || !m_context)
        return;
    // EGL is asked as well, since the context may have been made current without
    // MakeCurrentContext.
    if (g_currentRaw == this || eglGetCurrentContext() == m_context) {
        eglMakeCurrent(display->display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        g_currentRaw = nullptr;
        g_current.reset();
    }
    eglDestroyContext(display->display, static_cast<EGLContext>(m_context));
}

bool OpenGLContext::MakeCurrentContext()
{
    if (!OnMainThreadForGL("MakeCurrentContext"))
        return false;
    const Egl::Display* display = Egl::IfOpen();
    if (!display)
        return false;
    // Both must agree: other code may have switched EGL's context without telling the statics, and
    // then the switch is made again.
    if (g_currentRaw == this && eglGetCurrentContext() == m_context)
        return true;
    if (!eglMakeCurrent(display->display, EGL_NO_SURFACE, EGL_NO_SURFACE, static_cast<EGLContext>(m_context))) {
        Foundation::Log("OpenGL: eglMakeCurrent failed (%s)\n", EglErrorName(eglGetError()).c_str());
        return false;
    }
    g_current = weak_from_this();
    g_currentRaw = this;
    return true;
}

void OpenGLContext::ClearCurrentContext()
{
    if (!OnMainThreadForGL("ClearCurrentContext"))
        return;
    // Releases whatever context is current on this thread, even one the statics do not know. The
    // statics are cleared even when EGL is not open.
    if (const Egl::Display* display = Egl::IfOpen())
        eglMakeCurrent(display->display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    g_current.reset();
    g_currentRaw = nullptr;
}

std::shared_ptr<OpenGLContext> OpenGLContext::CurrentContext()
{
    if (!OnMainThreadForGL("CurrentContext"))
        return nullptr;
    return g_current.lock();
}

void OpenGLContext::FlushBuffer()
{
    if (!OnMainThreadForGL("FlushBuffer"))
        return;
    // glFlush acts on the current context, so without this test another context's commands would
    // be flushed. It does not wait for them to complete.
    if (g_currentRaw == this)
        glFlush();
}

void OpenGLContext::Update()
{
    if (!OnMainThreadForGL("Update"))
        return;
    if (auto view = m_view.lock())
        view->SurfaceChanged();
}

void OpenGLContext::SetView(const std::shared_ptr<OpenGLView>& view)
{
    if (OnMainThreadForGL("SetView"))
        m_view = view;
}

void OpenGLContext::ClearDrawable()
{
    if (!OnMainThreadForGL("ClearDrawable"))
        return;
    // The view is told before the link is dropped, since afterwards it can no longer be reached
    // from here.
    if (auto view = m_view.lock())
        view->SurfaceChanged();
    m_view.reset();
}

} // namespace QorPlatform::AppKit

/*
 * Builds the exception for failed EGL work: one line of text made from the message, the error's
 * name and the driver's strings, with the parts also kept as members.
 */
#include "Platform/AppKit/OpenGL/GLError.h"

#include <epoxy/egl.h>

#include <cstdio>

namespace QorPlatform::AppKit {

namespace {
// An early failure with empty strings reads: eglInitialize failed (EGL_NOT_INITIALIZED; vendor "",
// renderer "").
std::string Compose(const std::string& message, int eglError, const std::string& vendor, const std::string& renderer)
{
    return message + " (" + EglErrorName(eglError) + "; vendor \"" + vendor + "\", renderer \"" + renderer + "\")";
}
} // namespace

// The base class is initialised before the members, so the text is composed while vendor and
// renderer still hold their values; only then are they moved.
GLError::GLError(const std::string& message, int eglError, std::string vendor, std::string renderer)
    : std::runtime_error(Compose(message, eglError, vendor, renderer)), m_eglError(eglError), m_vendor(std::move(vendor)),
      m_renderer(std::move(renderer))
{
}

// A code outside the list comes back in hex: 12345 gives "EGL error 0x3039".
std::string EglErrorName(int code)
{
    switch (code) {
    case EGL_SUCCESS: return "EGL_SUCCESS";
    case EGL_NOT_INITIALIZED: return "EGL_NOT_INITIALIZED";
    case EGL_BAD_ACCESS: return "EGL_BAD_ACCESS";
    case EGL_BAD_ALLOC: return "EGL_BAD_ALLOC";
    case EGL_BAD_ATTRIBUTE: return "EGL_BAD_ATTRIBUTE";
    case EGL_BAD_CONFIG: return "EGL_BAD_CONFIG";
    case EGL_BAD_CONTEXT: return "EGL_BAD_CONTEXT";
    case EGL_BAD_CURRENT_SURFACE: return "EGL_BAD_CURRENT_SURFACE";
    case EGL_BAD_DISPLAY: return "EGL_BAD_DISPLAY";
    case EGL_BAD_MATCH: return "EGL_BAD_MATCH";
    case EGL_BAD_NATIVE_PIXMAP: return "EGL_BAD_NATIVE_PIXMAP";
    case EGL_BAD_NATIVE_WINDOW: return "EGL_BAD_NATIVE_WINDOW";
    case EGL_BAD_PARAMETER: return "EGL_BAD_PARAMETER";
    case EGL_BAD_SURFACE: return "EGL_BAD_SURFACE";
    case EGL_CONTEXT_LOST: return "EGL_CONTEXT_LOST";
    default: break;
    }
    char text[32];
    std::snprintf(text, sizeof text, "EGL error 0x%04x", unsigned(code));
    return text;
}

} // namespace QorPlatform::AppKit

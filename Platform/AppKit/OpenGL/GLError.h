#pragma once
// What the OpenGL layer raises when EGL cannot start or a context cannot be made: the
// EGL error and, where known, the driver's vendor and renderer strings.
#include <stdexcept>
#include <string>

namespace QorPlatform::AppKit {

class GLError : public std::runtime_error {
public:
    GLError(const std::string& message, int eglError, std::string vendor, std::string renderer);
    int EglError() const { return m_eglError; }
    const std::string& Vendor() const { return m_vendor; }
    const std::string& Renderer() const { return m_renderer; }

private:
    int m_eglError;
    std::string m_vendor, m_renderer;
};

// "EGL_BAD_MATCH" and the like; the number in hex for codes EGL does not define.
std::string EglErrorName(int code);

} // namespace QorPlatform::AppKit

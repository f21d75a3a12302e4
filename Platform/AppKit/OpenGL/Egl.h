#pragma once
// The process's one EGL display, opened on first use (private to the OpenGL layer).
#include <epoxy/egl.h>

#include <string>

namespace QorPlatform::AppKit::Egl {

struct Display {
    EGLDisplay display = EGL_NO_DISPLAY;
    std::string vendor, driver;
};

// Raises GLError when no display opens (tried again at the next call).
const Display& Get();
// The display when it is open, else null; never opens it.
const Display* IfOpen();

} // namespace QorPlatform::AppKit::Egl

/*
 * Opens an EGL display on first demand and keeps it, with its vendor and driver names, for later
 * callers. Get returns the kept display or goes through choosing a platform, initialising it and
 * asking for the names. A failure throws before anything is kept, so the next call starts afresh.
 * IfOpen only looks at the same slot.
 */
#include "Platform/AppKit/OpenGL/Egl.h"
#include "Platform/AppKit/OpenGL/GLError.h"

#include <cstring>
#include <optional>
#include <vector>

namespace QorPlatform::AppKit::Egl {

namespace {

// Empty until Get succeeds. Nothing here empties it again, so references from Get stay good.
std::optional<Display>& Shared()
{
    static std::optional<Display> display;
    return display;
}

// Matches whole words of the space-separated list: "EGL_EXT_device" inside
// "EGL_EXT_device_enumeration" is followed by an underscore and does not count. A null list means
// no client extensions.
bool HasClientExtension(const char* name)
{
    const char* all = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (!all)
        return false;
    const std::size_t n = std::strlen(name);
    for (const char* p = all; (p = std::strstr(p, name)) != nullptr; p += n)
        if ((p == all || p[-1] == ' ') && (p[n] == ' ' || p[n] == '\0'))
            return true;
    return false;
}

// A GPU's render node where one is present, else the software rasteriser; the first
// enumerated device where the surfaceless platform is missing.
EGLDisplay OpenDisplay()
{
    if (HasClientExtension("EGL_MESA_platform_surfaceless"))
        return eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (HasClientExtension("EGL_EXT_platform_device") && HasClientExtension("EGL_EXT_device_enumeration")) {
        // The first query gives only the number of devices; the second fills the array and sets
        // the count to what it wrote.
        EGLint count = 0;
        if (eglQueryDevicesEXT(0, nullptr, &count) && count > 0) {
            std::vector<EGLDeviceEXT> devices(static_cast<std::size_t>(count));
            if (eglQueryDevicesEXT(count, devices.data(), &count) && count > 0)
                return eglGetPlatformDisplayEXT(EGL_PLATFORM_DEVICE_EXT, devices[0], nullptr);
        }
    }
    return EGL_NO_DISPLAY;
}

} // namespace

const Display& Get()
{
    auto& shared = Shared();
    if (shared)
        return *shared;
    EGLDisplay d = OpenDisplay();
    if (d == EGL_NO_DISPLAY)
        throw GLError("no EGL display opens on the surfaceless or the device platform", eglGetError(), "", "");
    EGLint major = 0, minor = 0;
    if (!eglInitialize(d, &major, &minor))
        throw GLError("eglInitialize failed", eglGetError(), "", "");
    Display out;
    out.display = d;
    if (const char* v = eglQueryString(d, EGL_VENDOR))
        out.vendor = v;
    // Looked up by hand: the loader's own dispatch misses this Mesa entry point.
    using DriverName = const char* (*)(EGLDisplay);
    // Asked first because eglGetProcAddress may return a pointer even for a function the display
    // does not support.
    if (epoxy_has_egl_extension(d, "EGL_MESA_query_driver"))
        if (auto f = reinterpret_cast<DriverName>(eglGetProcAddress("eglGetDisplayDriverName")))
            if (const char* name = f(d))
                out.driver = name;
    shared = std::move(out);
    return *shared;
}

const Display* IfOpen() { return Shared() ? &*Shared() : nullptr; }

} // namespace QorPlatform::AppKit::Egl

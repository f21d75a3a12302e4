/*
 * Reads identity strings and size limits from whichever OpenGL context is current and formats them
 * as text. CurrentGLInfo asks EGL first and returns the struct's defaults without a context,
 * because GL queries need one. DescribeGLInfo works on the struct alone and needs no context.
 */
#include "Platform/AppKit/OpenGL/GLInfo.h"

#include <epoxy/egl.h>
#include <epoxy/gl.h>

namespace QorPlatform::AppKit {

namespace {
std::string Text(GLenum name)
{
    // glGetString returns null on an error, and a std::string must not be built from null.
    const auto* s = reinterpret_cast<const char*>(glGetString(name));
    return s ? s : "";
}
int32_t Integer(GLenum name)
{
    // A failed query leaves v untouched, so the result is then 0.
    GLint v = 0;
    glGetIntegerv(name, &v);
    return v;
}
} // namespace

GLInfo CurrentGLInfo()
{
    GLInfo info;
    if (eglGetCurrentContext() == EGL_NO_CONTEXT)
        return info;
    info.vendor = Text(GL_VENDOR);
    info.renderer = Text(GL_RENDERER);
    info.version = Text(GL_VERSION);
    info.shadingLanguageVersion = Text(GL_SHADING_LANGUAGE_VERSION);
    info.maxTextureSize = Integer(GL_MAX_TEXTURE_SIZE);
    info.maxRenderbufferSize = Integer(GL_MAX_RENDERBUFFER_SIZE);
    info.maxSamples = Integer(GL_MAX_SAMPLES);
    return info;
}

std::string DescribeGLInfo(const GLInfo& info)
{
    return "vendor: " + info.vendor + "\nrenderer: " + info.renderer + "\nversion: " + info.version +
           "\nshading language: " + info.shadingLanguageVersion + "\nmax texture size: " + std::to_string(info.maxTextureSize) +
           "\nmax renderbuffer size: " + std::to_string(info.maxRenderbufferSize) + "\nmax samples: " + std::to_string(info.maxSamples) +
           "\n";
}

} // namespace QorPlatform::AppKit

#pragma once
// What the current OpenGL context offers.
#include <cstdint>
#include <string>

namespace QorPlatform::AppKit {

struct GLInfo {
    std::string vendor, renderer, version, shadingLanguageVersion;
    int32_t maxTextureSize = 0, maxRenderbufferSize = 0, maxSamples = 0;
};

// Of the current context; empty without one.
GLInfo CurrentGLInfo();
// One line each: "renderer: ...".
std::string DescribeGLInfo(const GLInfo& info);

} // namespace QorPlatform::AppKit

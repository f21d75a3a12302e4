#pragma once
// OpenGL in tests: Mesa's software rasteriser on EGL's surfaceless platform, set here
// before the first EGL call. QOR_NO_GL skips every GL test; otherwise a missing EGL
// device fails the test with the EGL error.
#include "Platform/AppKit/OpenGL/GLError.h"
#include "Platform/AppKit/OpenGL/GLInfo.h"
#include "Platform/AppKit/OpenGL/OpenGLContext.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace QorTest {

inline bool GLSkipped() { return std::getenv("QOR_NO_GL") != nullptr; }

inline void UseSoftwareGL()
{
    ::setenv("EGL_PLATFORM", "surfaceless", 1);
    ::setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
}

// A 3.2 core context of the default pixel format, made current, with the driver's
// description printed once per program.
inline std::shared_ptr<QorPlatform::AppKit::OpenGLContext> MakeTestContext()
{
    using namespace QorPlatform::AppKit;
    UseSoftwareGL();
    std::string reason;
    auto format = OpenGLPixelFormat::Create({kOpenGLPFADoubleBuffer, kOpenGLPFAColorSize, 32, kOpenGLPFADepthSize, 24,
                                             kOpenGLPFAOpenGLProfile, kOpenGLProfileVersion3_2Core},
                                            &reason);
    if (!format) {
        ADD_FAILURE() << "no pixel format: " << reason;
        return nullptr;
    }
    auto context = OpenGLContext::Create(format);
    context->MakeCurrentContext();
    static bool printed = false;
    if (!printed) {
        printed = true;
        std::printf("%s", DescribeGLInfo(CurrentGLInfo()).c_str());
    }
    return context;
}

} // namespace QorTest

// Skips the test under QOR_NO_GL; otherwise makes sure a context can be made, failing
// the test with the EGL error when none can.
#define QOR_REQUIRE_GL()                                                                                                   \
    do {                                                                                                                   \
        if (::QorTest::GLSkipped())                                                                                        \
            GTEST_SKIP() << "QOR_NO_GL is set";                                                                            \
        try {                                                                                                              \
            ASSERT_NE(::QorTest::MakeTestContext(), nullptr);                                                              \
        } catch (const ::QorPlatform::AppKit::GLError& e) {                                                                \
            FAIL() << "no OpenGL: " << e.what();                                                                           \
        }                                                                                                                  \
        ::QorPlatform::AppKit::OpenGLContext::ClearCurrentContext();                                                       \
    } while (false)

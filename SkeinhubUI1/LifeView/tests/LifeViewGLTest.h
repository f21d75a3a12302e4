#pragma once
// A fixture with a current 3.2 core context on Mesa's software rasteriser and, for the
// tests that draw, a framebuffer object of the given size read back as RGBA.
#include "Platform/AppKit/OpenGL/Framebuffer.h"
#include "Platform/AppKit/OpenGL/tests/GLTestSupport.h"

#include <epoxy/gl.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

namespace QorTest {

class LifeViewGLTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (GLSkipped())
            GTEST_SKIP() << "QOR_NO_GL is set";
        // Mesa's software renderer draws on the calling thread: with its worker threads
        // alive at exit, LeakSanitizer's exit check died in its own tracer on a loaded
        // machine. The pixels do not depend on the thread count.
        ::setenv("LP_NUM_THREADS", "0", 0);
        try {
            m_context = MakeTestContext();
        } catch (const QorPlatform::AppKit::GLError& e) {
            FAIL() << "no OpenGL: " << e.what();
        }
        ASSERT_NE(m_context, nullptr);
    }
    void TearDown() override
    {
        m_framebuffer.reset();
        if (m_context)
            QorPlatform::AppKit::OpenGLContext::ClearCurrentContext();
    }
    // Bound for drawing; sRGB, as the life view draws.
    void MakeFramebuffer(int32_t width, int32_t height)
    {
        std::string reason;
        QorPlatform::AppKit::FramebufferOptions options;
        options.srgb = true;
        m_framebuffer = QorPlatform::AppKit::Framebuffer::Make(width, height, options, reason);
        ASSERT_TRUE(m_framebuffer) << reason;
        m_framebuffer->Bind();
        glViewport(0, 0, width, height);
    }
    // RGBA, bottom row first.
    std::vector<uint8_t> ReadPixels()
    {
        std::vector<uint8_t> pixels;
        std::string reason;
        const size_t size = size_t(m_framebuffer->Width()) * m_framebuffer->Height() * 4;
        EXPECT_TRUE(m_framebuffer->ReadBack([&](const uint8_t* p) { pixels.assign(p, p + size); }, reason)) << reason;
        return pixels;
    }
    std::shared_ptr<QorPlatform::AppKit::OpenGLContext> m_context;
    std::unique_ptr<QorPlatform::AppKit::Framebuffer> m_framebuffer;
};

} // namespace QorTest

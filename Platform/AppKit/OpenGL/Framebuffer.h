#pragma once
// A framebuffer object with colour and depth-stencil renderbuffers, a single-sample
// buffer that a multisampled one resolves into, and a pixel-buffer object for reading
// the frame back (private to the OpenGL layer). Everything made is deleted in reverse
// order, on failure as on destruction. The context must be current.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace QorPlatform::AppKit {

struct FramebufferOptions {
    bool srgb = false;
    uint32_t depthBits = 24, stencilBits = 8, samples = 0;
};

class Framebuffer {
public:
    // Null with the reason for a GL error or an incomplete framebuffer.
    static std::unique_ptr<Framebuffer> Make(int32_t width, int32_t height, const FramebufferOptions& options, std::string& reason);
    ~Framebuffer();
    Framebuffer(const Framebuffer&) = delete;
    Framebuffer& operator=(const Framebuffer&) = delete;

    // For drawing.
    void Bind() const;
    // Resolves, reads the frame into the pixel buffer and hands its mapped bytes (RGBA,
    // bottom row first) to `use`; false with the reason on a GL error or a lost context.
    bool ReadBack(const std::function<void(const uint8_t*)>& use, std::string& reason);
    // The context is gone or not current: the names go with the context, nothing is deleted.
    void Abandon() { m_cleanup.clear(); }
    int32_t Width() const { return m_width; }
    int32_t Height() const { return m_height; }
    const FramebufferOptions& Options() const { return m_options; }

private:
    Framebuffer() = default;
    int32_t m_width = 0, m_height = 0;
    FramebufferOptions m_options;
    uint32_t m_fbo = 0, m_resolveFbo = 0, m_pbo = 0;
    std::vector<std::function<void()>> m_cleanup;
};

// The first GL error since the last call ("GL_INVALID_VALUE"), empty when none; drains the rest.
std::string TakeGLError();
// True when the context reports a reset (where it can tell).
bool GLContextLost();

} // namespace QorPlatform::AppKit

#pragma once
// Pixel formats: an attribute list in the platform's order (boolean attributes alone,
// the others followed by their value, an optional terminator 0), checked and matched to
// an EGL configuration. Depth, stencil and samples describe the view's framebuffer
// object, which is where every frame is drawn.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace QorPlatform::AppKit {

enum OpenGLPixelFormatAttribute : uint32_t {
    kOpenGLPFATerminator = 0,
    kOpenGLPFADoubleBuffer = 5,
    kOpenGLPFAColorSize = 8,
    kOpenGLPFAAlphaSize = 11,
    kOpenGLPFADepthSize = 12,
    kOpenGLPFAStencilSize = 13,
    kOpenGLPFASampleBuffers = 55,
    kOpenGLPFASamples = 56,
    kOpenGLPFAAccelerated = 73,
    kOpenGLPFAAllowOfflineRenderers = 96,
    kOpenGLPFAOpenGLProfile = 99,
};

enum OpenGLProfile : uint32_t {
    kOpenGLProfileVersionLegacy = 0x1000,
    kOpenGLProfileVersion3_2Core = 0x3200,
    kOpenGLProfileVersion4_1Core = 0x4100,
};

// Limits of the values an attribute list may ask for.
constexpr uint32_t kMaxColorSize = 32, kMaxAlphaSize = 8, kMaxDepthSize = 32, kMaxStencilSize = 8, kMaxSamples = 32;

struct OpenGLPixelFormatDescription {
    bool doubleBuffer = false, accelerated = false, allowOfflineRenderers = false;
    uint32_t colorSize = 0, alphaSize = 0, depthSize = 0, stencilSize = 0, sampleBuffers = 0, samples = 0;
    uint32_t profile = kOpenGLProfileVersionLegacy;
    int MajorVersion() const { return profile == kOpenGLProfileVersionLegacy ? 2 : int(profile >> 12); }
    int MinorVersion() const { return profile == kOpenGLProfileVersionLegacy ? 1 : int(profile >> 8 & 0xF); }
    bool CoreProfile() const { return profile != kOpenGLProfileVersionLegacy; }
    bool Multisampled() const { return sampleBuffers > 0 && samples > 1; }
};

// False with the reason for unknown, repeated, valueless, out-of-range or contradictory
// entries; entries after a terminator are ignored.
bool ParseOpenGLPixelFormatAttributes(const std::vector<uint32_t>& attributes, OpenGLPixelFormatDescription& out,
                                      std::string& reason);

class OpenGLPixelFormat {
public:
    // Null, with the reason (the EGL error named where EGL refused), for a list that
    // cannot be satisfied.
    static std::shared_ptr<OpenGLPixelFormat> Create(const std::vector<uint32_t>& attributes, std::string* reason = nullptr);
    const OpenGLPixelFormatDescription& Description() const { return m_description; }
    // An attribute's value as the list gave it (1 for a boolean that is set).
    uint32_t Value(OpenGLPixelFormatAttribute attribute) const;
    // The EGL configuration (EGLConfig).
    void* Config() const { return m_config; }

private:
    OpenGLPixelFormat() = default;
    OpenGLPixelFormatDescription m_description;
    void* m_config = nullptr;
};

} // namespace QorPlatform::AppKit

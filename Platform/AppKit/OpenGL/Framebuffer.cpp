/*
 * Builds an off-screen OpenGL framebuffer and reads its frames back through a pixel buffer. Make
 * registers a clean-up step for each object as it is created, and the destructor runs these steps
 * backwards, so a half-built framebuffer is undone like a finished one. ReadBack resolves a
 * multisampled frame first, then maps the pixels for the caller's function. Errors go through
 * TakeGLError, which turns OpenGL's error flags into text for the reason strings.
 */
#include "Platform/AppKit/OpenGL/Framebuffer.h"

#include <epoxy/gl.h>

#include <cstdio>

namespace QorPlatform::AppKit {

namespace {

// glGetError never stops on some drivers after a loss.
constexpr int kMaxDrainedErrors = 64;

// A status outside the list is given in hex, so the reason still identifies it.
std::string StatusName(GLenum status)
{
    switch (status) {
    case GL_FRAMEBUFFER_UNDEFINED: return "GL_FRAMEBUFFER_UNDEFINED";
    case GL_FRAMEBUFFER_INCOMPLETE_ATTACHMENT: return "GL_FRAMEBUFFER_INCOMPLETE_ATTACHMENT";
    case GL_FRAMEBUFFER_INCOMPLETE_MISSING_ATTACHMENT: return "GL_FRAMEBUFFER_INCOMPLETE_MISSING_ATTACHMENT";
    case GL_FRAMEBUFFER_UNSUPPORTED: return "GL_FRAMEBUFFER_UNSUPPORTED";
    case GL_FRAMEBUFFER_INCOMPLETE_MULTISAMPLE: return "GL_FRAMEBUFFER_INCOMPLETE_MULTISAMPLE";
    default: break;
    }
    char text[32];
    std::snprintf(text, sizeof text, "status 0x%04x", unsigned(status));
    return text;
}

// 0 means no depth-stencil buffer. Otherwise the format is a combined one, since Make attaches it
// to the joint depth-stencil point: 16 depth bits without stencil still give 24 and 8, and 32
// depth bits give the float format.
GLenum DepthFormat(const FramebufferOptions& o)
{
    if (o.depthBits == 0 && o.stencilBits == 0)
        return 0;
    return o.depthBits > 24 ? GL_DEPTH32F_STENCIL8 : GL_DEPTH24_STENCIL8;
}

// The caller owns the name returned. Binding 0 afterwards replaces whatever renderbuffer was bound
// before.
GLuint Renderbuffer(GLenum format, GLsizei samples, GLsizei width, GLsizei height)
{
    GLuint rb = 0;
    glGenRenderbuffers(1, &rb);
    glBindRenderbuffer(GL_RENDERBUFFER, rb);
    if (samples > 1)
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, width, height);
    else
        glRenderbufferStorage(GL_RENDERBUFFER, format, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    return rb;
}

} // namespace

// glGetError hands out one flag per call, so the loop goes on after the first error to clear the
// others, within the limit above.
std::string TakeGLError()
{
    std::string first;
    for (int i = 0; i < kMaxDrainedErrors; ++i) {
        const GLenum e = glGetError();
        if (e == GL_NO_ERROR)
            break;
        if (!first.empty())
            continue;
        switch (e) {
        case GL_INVALID_ENUM: first = "GL_INVALID_ENUM"; break;
        case GL_INVALID_VALUE: first = "GL_INVALID_VALUE"; break;
        case GL_INVALID_OPERATION: first = "GL_INVALID_OPERATION"; break;
        case GL_INVALID_FRAMEBUFFER_OPERATION: first = "GL_INVALID_FRAMEBUFFER_OPERATION"; break;
        case GL_OUT_OF_MEMORY: first = "GL_OUT_OF_MEMORY"; break;
        case GL_CONTEXT_LOST: first = "GL_CONTEXT_LOST"; break;
        default: first = "GL error " + std::to_string(e); break;
        }
    }
    return first;
}

// False also means that the context cannot tell: the query needs OpenGL 4.5 (epoxy reports 45) or
// the robustness extension.
bool GLContextLost()
{
    if (epoxy_gl_version() < 45 && !epoxy_has_gl_extension("GL_KHR_robustness"))
        return false;
    return glGetGraphicsResetStatus() != GL_NO_ERROR;
}

// Clears old errors before it creates anything, so that the check at the end speaks of this call's
// work. Each early return destroys the partial object, whose clean-up list deletes what exists so
// far.
std::unique_ptr<Framebuffer> Framebuffer::Make(int32_t width, int32_t height, const FramebufferOptions& options, std::string& reason)
{
    // A failure leaves no GL error behind; the first one is part of the reason.
    auto failed = [&](std::string why) -> std::unique_ptr<Framebuffer> {
        if (std::string e = TakeGLError(); !e.empty())
            why += " after " + e;
        reason = std::move(why);
        return nullptr;
    };
    // The constructor is private, so std::make_unique could not call it.
    std::unique_ptr<Framebuffer> fb(new Framebuffer);
    fb->m_width = width;
    fb->m_height = height;
    fb->m_options = options;
    (void)TakeGLError();
    const GLenum colourFormat = options.srgb ? GL_SRGB8_ALPHA8 : GL_RGBA8;
    // 0 and 1 both mean a plain buffer, which needs no resolve step.
    const GLsizei samples = options.samples > 1 ? GLsizei(options.samples) : 0;
    // Colour first: its clean-up, run last, also binds the default framebuffer again.
    const GLuint colour = Renderbuffer(colourFormat, samples, width, height);
    fb->m_cleanup.push_back([colour] {
        glDeleteRenderbuffers(1, &colour);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    });
    glGenFramebuffers(1, &fb->m_fbo);
    fb->m_cleanup.push_back([id = fb->m_fbo] { glDeleteFramebuffers(1, &id); });
    glBindFramebuffer(GL_FRAMEBUFFER, fb->m_fbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
    if (const GLenum depthFormat = DepthFormat(options)) {
        const GLuint depth = Renderbuffer(depthFormat, samples, width, height);
        fb->m_cleanup.push_back([depth] { glDeleteRenderbuffers(1, &depth); });
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth);
    }
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        return failed("incomplete framebuffer of " + std::to_string(width) + " x " + std::to_string(height) + " (" + StatusName(status) + ")");
    }
    // glReadPixels cannot read a multisampled framebuffer, so a second one with a single sample
    // takes the resolved colours. It has the same size and colour format, and no depth, because
    // only colour is read back.
    if (samples > 1) {
        const GLuint resolved = Renderbuffer(colourFormat, 0, width, height);
        fb->m_cleanup.push_back([resolved] { glDeleteRenderbuffers(1, &resolved); });
        glGenFramebuffers(1, &fb->m_resolveFbo);
        fb->m_cleanup.push_back([id = fb->m_resolveFbo] { glDeleteFramebuffers(1, &id); });
        glBindFramebuffer(GL_FRAMEBUFFER, fb->m_resolveFbo);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, resolved);
        const GLenum resolveStatus = glCheckFramebufferStatus(GL_FRAMEBUFFER);
        if (resolveStatus != GL_FRAMEBUFFER_COMPLETE) {
            return failed("incomplete resolve framebuffer (" + StatusName(resolveStatus) + ")");
        }
    }
    glGenBuffers(1, &fb->m_pbo);
    fb->m_cleanup.push_back([id = fb->m_pbo] { glDeleteBuffers(1, &id); });
    glBindBuffer(GL_PIXEL_PACK_BUFFER, fb->m_pbo);
    // The width is widened first, so the product does not overflow a 32-bit int: 30000 x 20000 x 4
    // is 2.4 billion bytes. No data is given; this only reserves the room.
    glBufferData(GL_PIXEL_PACK_BUFFER, GLsizeiptr(width) * height * 4, nullptr, GL_STREAM_READ);
    glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    // On success the drawing framebuffer stays bound, not the resolve one.
    glBindFramebuffer(GL_FRAMEBUFFER, fb->m_fbo);
    if (std::string e = TakeGLError(); !e.empty())
        return failed("framebuffer of " + std::to_string(width) + " x " + std::to_string(height) + " not made (" + e + ")");
    return fb;
}

// After Abandon the list is empty and no OpenGL call is made here.
Framebuffer::~Framebuffer()
{
    for (auto it = m_cleanup.rbegin(); it != m_cleanup.rend(); ++it)
        (*it)();
}

void Framebuffer::Bind() const { glBindFramebuffer(GL_FRAMEBUFFER, m_fbo); }

// The bytes are valid only while `use` runs, because the buffer is unmapped straight after. The
// drawing framebuffer is bound again before the errors are checked, so drawing can go on after a
// failed read too.
bool Framebuffer::ReadBack(const std::function<void(const uint8_t*)>& use, std::string& reason)
{
    if (GLContextLost()) {
        reason = "the OpenGL context was lost";
        return false;
    }
    GLuint source = m_fbo;
    if (m_resolveFbo) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, m_fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m_resolveFbo);
        // Both rectangles are equal, as a multisample resolve does not scale.
        glBlitFramebuffer(0, 0, m_width, m_height, 0, 0, m_width, m_height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        source = m_resolveFbo;
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, source);
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    // Pack settings belong to the context and may have been changed elsewhere. These two give rows
    // of exactly width x 4 bytes, without padding.
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    glBindBuffer(GL_PIXEL_PACK_BUFFER, m_pbo);
    // With a pixel buffer bound the last argument is an offset into it, so null means its start.
    glReadPixels(0, 0, m_width, m_height, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // Mapping waits until the read has finished.
    const void* mapped = glMapBufferRange(GL_PIXEL_PACK_BUFFER, 0, GLsizeiptr(m_width) * m_height * 4, GL_MAP_READ_BIT);
    bool ok = mapped != nullptr;
    if (ok) {
        use(static_cast<const uint8_t*>(mapped));
        glUnmapBuffer(GL_PIXEL_PACK_BUFFER);
    }
    // Left bound, it would make a later glReadPixels take its pointer for an offset.
    glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, m_fbo);
    // An error can turn up after `use` has run, so false does not mean that it was not called.
    if (std::string e = TakeGLError(); !ok || !e.empty()) {
        reason = "the frame was not read back (" + (e.empty() ? std::string("no mapping") : e) + ")";
        return false;
    }
    return true;
}

} // namespace QorPlatform::AppKit

/*
 * Draws a view with OpenGL into a framebuffer object, reads the pixels back and paints them as an
 * image through the graphics context. A frame goes from the pixel size to a current context, a
 * matching surface, Reshape if the geometry changed, the drawing itself, and the read-back.
 * Context and surface are made on demand and kept between frames, and the surface must be dropped
 * before its context. The off-screen calls share the context but use a temporary framebuffer.
 */
#include "Platform/AppKit/OpenGL/OpenGLView.h"
#include "Platform/AppKit/OpenGL/FramePixels.h"
#include "Platform/AppKit/OpenGL/Framebuffer.h"
#include "Platform/AppKit/OpenGL/GLError.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/Log.h"
#include "Platform/Graphics/BitmapImageRep.h"
#include "Platform/Graphics/GraphicsContext.h"

#include <epoxy/egl.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace QorPlatform::AppKit {

namespace {

// Guards the size arithmetic against NaN and infinity as well as empty sides.
bool Usable(const Rect& r)
{
    return std::isfinite(r.origin.x) && std::isfinite(r.origin.y) && std::isfinite(r.size.width) && std::isfinite(r.size.height) &&
           r.size.width > 0 && r.size.height > 0;
}

// Halves away from zero; 0 for what is not a positive finite number.
int64_t Side(double v) { return std::isfinite(v) && v > 0 ? int64_t(std::min(std::round(v), 1e12)) : 0; }

FramebufferOptions OptionsFor(const OpenGLPixelFormatDescription& d, bool srgb)
{
    FramebufferOptions o;
    o.srgb = srgb;
    o.depthBits = d.depthSize;
    o.stencilBits = d.stencilSize;
    o.samples = d.Multisampled() ? d.samples : 0;
    return o;
}

// Restores the caller's framebuffer and viewport around an off-screen frame.
class BindingGuard {
public:
    // Needs a current context for its whole life, and the same one at both ends.
    BindingGuard()
    {
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &m_framebuffer);
        glGetIntegerv(GL_VIEWPORT, m_viewport);
    }
    ~BindingGuard()
    {
        glBindFramebuffer(GL_FRAMEBUFFER, GLuint(m_framebuffer));
        glViewport(m_viewport[0], m_viewport[1], m_viewport[2], m_viewport[3]);
    }
    BindingGuard(const BindingGuard&) = delete;
    BindingGuard& operator=(const BindingGuard&) = delete;

private:
    GLint m_framebuffer = 0;
    GLint m_viewport[4] = {};
};

} // namespace

std::shared_ptr<OpenGLPixelFormat> OpenGLView::DefaultPixelFormat()
{
    return OpenGLPixelFormat::Create({kOpenGLPFADoubleBuffer, kOpenGLPFAColorSize, 32, kOpenGLPFADepthSize, 24, kOpenGLPFAOpenGLProfile,
                                      kOpenGLProfileVersion3_2Core, kOpenGLPFATerminator});
}

OpenGLView::OpenGLView(Rect frame, std::shared_ptr<OpenGLPixelFormat> format)
    : View(frame), m_format(std::move(format)), m_frame(std::make_shared<FrameImageRep>())
{
}

OpenGLView::~OpenGLView()
{
    // The framebuffer's GL names belong to this context, so it has to be current while they are
    // deleted.
    if (m_surface && m_context && m_context->MakeCurrentContext())
        m_surface.reset();
    // Without a current context the names cannot be deleted; they go with the context.
    if (m_surface)
        m_surface->Abandon();
    m_surface.reset();
}

void OpenGLView::SetPixelFormat(std::shared_ptr<OpenGLPixelFormat> format)
{
    // The context was made from the old format, so it goes first. The next GetOpenGLContext makes
    // one from the new format, or from the built-in default when the format is null.
    ClearGLContext();
    m_format = std::move(format);
}

// Made on first use and then kept; raises GLError when no format or context can be had.
// shared_from_this needs a shared_ptr to own the view already, so a constructor cannot call this.
std::shared_ptr<OpenGLContext> OpenGLView::GetOpenGLContext()
{
    if (m_context)
        return m_context;
    if (!m_format) {
        std::string reason;
        m_format = OpenGLPixelFormat::Create({kOpenGLPFADoubleBuffer, kOpenGLPFAColorSize, 32, kOpenGLPFADepthSize, 24,
                                              kOpenGLPFAOpenGLProfile, kOpenGLProfileVersion3_2Core},
                                             &reason);
        if (!m_format)
            throw GLError("no OpenGL pixel format: " + reason, EGL_SUCCESS, "", "");
    }
    m_context = OpenGLContext::Create(m_format);
    m_context->SetView(std::static_pointer_cast<OpenGLView>(shared_from_this()));
    // A new context starts without the view's GL state, so PrepareOpenGL and Reshape must run
    // again.
    m_prepared = false;
    m_reshaped.reset();
    return m_context;
}

void OpenGLView::SetOpenGLContext(std::shared_ptr<OpenGLContext> context)
{
    // The old surface is dropped while its own context is still held. The parameter keeps the
    // given context alive even if it is the one being cleared.
    ClearGLContext();
    m_context = std::move(context);
    if (m_context) {
        m_format = m_context->PixelFormat();
        m_context->SetView(std::static_pointer_cast<OpenGLView>(shared_from_this()));
    }
}

void OpenGLView::ClearGLContext()
{
    if (m_surface && m_context && m_context->MakeCurrentContext())
        m_surface.reset();
    if (m_surface)
        m_surface->Abandon();
    m_surface.reset();
    if (m_context && OpenGLContext::CurrentContext() == m_context)
        OpenGLContext::ClearCurrentContext();
    m_context.reset();
    m_prepared = false;
    m_reshaped.reset();
}

void OpenGLView::SetWantsBestResolutionOpenGLSurface(bool on)
{
    if (on != m_wantsBestResolution) {
        m_wantsBestResolution = on;
        // No stale flag is needed: a changed scale gives the next frame a new pixel size, and
        // EnsureSurface compares sizes.
        SetNeedsDisplay();
    }
}

void OpenGLView::SetUsesSRGBColorBuffer(bool on)
{
    if (on != m_srgb) {
        m_srgb = on;
        m_surfaceStale = true;
        SetNeedsDisplay();
    }
}

Rect OpenGLView::ConvertRectToBacking(Rect rect) const
{
    const auto window = GetWindow();
    // The window's factor applies here even when best resolution is off, unlike in SurfaceScale.
    // At factor 2 a side of 10 becomes 20.
    const double scale = window ? window->BackingScaleFactor() : 1;
    const Rect r = ConvertRectToView(rect, nullptr);
    return Foundation::MakeRect(r.origin.x * scale, r.origin.y * scale, r.size.width * scale, r.size.height * scale);
}

Rect OpenGLView::ConvertRectFromBacking(Rect rect) const
{
    const auto window = GetWindow();
    const double scale = window ? window->BackingScaleFactor() : 1;
    // The steps of ConvertRectToBacking in reverse: the factor is divided out first, then window
    // coordinates become the view's.
    return ConvertRectFromView(Foundation::MakeRect(rect.origin.x / scale, rect.origin.y / scale, rect.size.width / scale,
                                                    rect.size.height / scale),
                               nullptr);
}

double OpenGLView::SurfaceScale() const
{
    const auto window = GetWindow();
    return m_wantsBestResolution && window ? window->BackingScaleFactor() : 1;
}

int32_t OpenGLView::RenderbufferLimit() const
{
    // The driver's limit once a context has told it, never above the backing store's.
    return m_renderbufferLimit > 0 ? std::min(m_renderbufferLimit, kMaxBackingStoreSide) : kMaxBackingStoreSide;
}

// Gives 0 x 0 for a hidden view or one with an unusable frame or bounds, which DrawRect takes as
// nothing to draw.
void OpenGLView::SurfacePixelSize(int32_t& width, int32_t& height) const
{
    width = height = 0;
    const Rect b = Bounds();
    if (IsHiddenOrHasHiddenAncestor() || !Usable(b) || !Usable(Frame()))
        return;
    const Rect inWindow = ConvertRectToView(b, nullptr);
    const double scale = SurfaceScale();
    // Rounded, not truncated: 100.5 at scale 1 gives 101 pixels, and anything under half a pixel
    // gives 0.
    const int64_t w = Side(inWindow.size.width * scale), h = Side(inWindow.size.height * scale);
    if (w <= 0 || h <= 0)
        return;
    const int32_t limit = RenderbufferLimit();
    // Each side is clamped alone, so with a limit of 8192 a surface of 10000 x 500 becomes 8192 x
    // 500. DrawRect still spreads it over the whole bounds.
    width = int32_t(std::min<int64_t>(w, limit));
    height = int32_t(std::min<int64_t>(h, limit));
    if ((w > limit || h > limit) && m_clampLogged != std::pair{width, height}) {
        m_clampLogged = {width, height};
        Foundation::Log("OpenGL view: framebuffer of %lld x %lld clamped to %d x %d pixels\n", (long long)w, (long long)h, int(width),
                        int(height));
    }
}

// Logs a reason only when it differs from the last, so a failure repeated on each frame gives one
// line. DrawRect clears m_lastError after a good frame, which lets the same failure be logged
// again.
void OpenGLView::Fail(std::string reason)
{
    if (reason != m_lastError)
        Foundation::Log("OpenGL view: %s\n", reason.c_str());
    m_lastError = std::move(reason);
}

bool OpenGLView::EnsureContextCurrent()
{
    const bool fresh = !m_context;
    GetOpenGLContext();
    if (!m_context->MakeCurrentContext()) {
        Fail("the OpenGL context could not be made current");
        return false;
    }
    if (fresh || !m_prepared) {
        GLint limit = 0;
        glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &limit);
        m_renderbufferLimit = limit;
        // Set before the call, so a PrepareOpenGL that leads back here does not run a second time.
        m_prepared = true;
        PrepareOpenGL();
    }
    return true;
}

bool OpenGLView::EnsureSurface(int32_t width, int32_t height)
{
    const FramebufferOptions want = OptionsFor(m_format->Description(), m_srgb);
    // The sample count is left out of this test because it may be clamped below; comparing it with
    // the count asked could then rebuild the surface on every frame.
    if (m_surface && !m_surfaceStale && m_surface->Width() == width && m_surface->Height() == height &&
        m_surface->Options().srgb == want.srgb)
        return true;
    // Freed before the new one is made, so the two are not held at once. If making fails, the
    // missing surface lets the next frame try again.
    m_surface.reset();
    m_surfaceStale = false;
    FramebufferOptions o = want;
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    // With a driver limit of 8, 16 samples become 8. The max keeps a negative limit from turning
    // into a huge unsigned number.
    if (o.samples > uint32_t(std::max(maxSamples, 0))) {
        Foundation::Log("OpenGL view: %u samples clamped to %d\n", o.samples, int(maxSamples));
        o.samples = uint32_t(std::max(maxSamples, 0));
    }
    std::string reason;
    m_surface = Framebuffer::Make(width, height, o, reason);
    if (!m_surface) {
        Fail(reason);
        return false;
    }
    return true;
}

void OpenGLView::DrawRect(const Rect& dirty, Graphics::GraphicsContext& context)
{
    int32_t width = 0, height = 0;
    SurfacePixelSize(width, height);
    // Nothing usable to draw into: no GL call at all.
    if (width <= 0 || height <= 0)
        return;
    try {
        if (!EnsureContextCurrent())
            return;
    } catch (const GLError& e) {
        Fail(e.what());
        return;
    }
    // The limit may only now be known.
    SurfacePixelSize(width, height);
    if (!EnsureSurface(width, height))
        return;
    m_surface->Bind();
    glViewport(0, 0, width, height);
    const auto window = GetWindow();
    const Geometry now{Frame().size, Bounds(), window ? window->BackingScaleFactor() : 1, width, height};
    // Reshape runs for the first frame of a context and whenever the frame size, bounds, backing
    // factor or pixel size differ from the last call.
    if (m_reshaped != now) {
        m_reshaped = now;
        Reshape();
        // Reshape may have bound another framebuffer.
        m_surface->Bind();
    }
    DrawRect(dirty);
    // A GL error is only logged; the frame is still read back.
    if (std::string e = TakeGLError(); !e.empty())
        Foundation::Log("OpenGL view: %s while drawing\n", e.c_str());
    std::string reason;
    uint32_t* words = m_frame->Reset(width, height);
    if (!m_surface->ReadBack([&](const uint8_t* rgba) { GLRowsToPremultipliedARGB32(rgba, width, height, words); }, reason)) {
        // Dropped so that the next frame starts with a new framebuffer.
        m_surface.reset();
        Fail(reason);
        return;
    }
    // Later GL calls should not land in the view's framebuffer.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    const Rect b = Bounds();
    // The image replaces the whole bounds, whatever the dirty rectangle was.
    context.DrawRep(*m_frame, Graphics::RectF{b.origin.x, b.origin.y, b.size.width, b.size.height}, Graphics::CompositingOperation::Copy, 1);
    m_lastError.clear();
    ++m_framesShown;
}

// The context stays, so PrepareOpenGL does not run again just because the view returns to a
// window.
void OpenGLView::ViewDidMoveToWindow()
{
    // Leaving the window lets the framebuffer go; a new one is made at the next frame.
    if (!GetWindow() && m_surface && m_context && m_context->MakeCurrentContext())
        m_surface.reset();
}

// Draws one frame into a framebuffer of its own, leaving m_surface and the shown image alone.
// Oversized requests are refused, not clamped as on screen. The view's context is made if needed
// and stays current afterwards.
std::optional<std::vector<uint32_t>> OpenGLView::RenderOffscreenWords(Size pixelSize, const std::function<void()>& draw,
                                                                      std::string* reason)
{
    auto fail = [&](std::string why) -> std::optional<std::vector<uint32_t>> {
        Foundation::Log("OpenGL view: no off-screen frame: %s\n", why.c_str());
        if (reason)
            *reason = std::move(why);
        return std::nullopt;
    };
    if (!OnMainThreadForGL("RenderOffscreen"))
        return fail("off the main thread");
    const int64_t w = Side(pixelSize.width), h = Side(pixelSize.height);
    if (w <= 0 || h <= 0 || w > kMaxOffscreenSide || h > kMaxOffscreenSide)
        return fail("unusable frame size " + std::to_string(w) + " x " + std::to_string(h) + " (1 to " +
                    std::to_string(kMaxOffscreenSide) + " pixels a side)");
    if (!EnsureContextCurrent())
        return fail("the OpenGL context could not be made current");
    // EnsureContextCurrent reads the driver's limit, so this test has to come after it.
    if (w > m_renderbufferLimit || h > m_renderbufferLimit)
        return fail("frame size " + std::to_string(w) + " x " + std::to_string(h) + " beyond the renderbuffer limit " +
                    std::to_string(m_renderbufferLimit));
    const int32_t width = int32_t(w), height = int32_t(h);
    // Declared before fb and so destroyed after it: the temporary framebuffer goes first, then the
    // caller's binding and viewport return.
    BindingGuard guard;
    std::string why;
    FramebufferOptions o = OptionsFor(m_format->Description(), false);
    // Off-screen frames take no multisampling, whatever the format asks.
    o.samples = 0;
    auto fb = Framebuffer::Make(width, height, o, why);
    if (!fb)
        return fail(why);
    fb->Bind();
    glViewport(0, 0, width, height);
    if (draw)
        draw();
    if (std::string e = TakeGLError(); !e.empty())
        Foundation::Log("OpenGL view: %s while drawing an off-screen frame\n", e.c_str());
    std::vector<uint32_t> words(std::size_t(width) * std::size_t(height));
    if (!fb->ReadBack([&](const uint8_t* rgba) { GLRowsToEncodedRGBAWords(rgba, width, height, words.data()); }, why))
        return fail(why);
    return words;
}

std::shared_ptr<Graphics::BitmapImageRep> OpenGLView::RenderOffscreen(Size pixelSize, const std::function<void()>& draw, std::string* reason)
{
    auto words = RenderOffscreenWords(pixelSize, draw, reason);
    if (!words)
        return nullptr;
    // The same rounding as in RenderOffscreenWords, so the bitmap and the words agree in size.
    const auto w = int32_t(Side(pixelSize.width)), h = int32_t(Side(pixelSize.height));
    auto rep = Graphics::BitmapImageRep::Create(w, h, 8, 4, true, false, Graphics::ColorSpaceName::SRGB, 0, w * 4, 32);
    if (!rep) {
        if (reason)
            *reason = "no bitmap of " + std::to_string(w) + " x " + std::to_string(h);
        return nullptr;
    }
    // One copy is enough because the bitmap is asked for with rows of w * 4 bytes and no padding,
    // matching w words: 3 pixels take 12 bytes.
    std::memcpy(rep->BitmapData(), words->data(), words->size() * sizeof(uint32_t));
    return rep;
}

} // namespace QorPlatform::AppKit

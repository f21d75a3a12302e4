#pragma once
// A view that draws with OpenGL into a framebuffer object the size of its backing pixels;
// each frame is read back into the window's backing store, so every backend shows the
// same picture and a view with no window on screen can still serve frames.
#include "Platform/AppKit/OpenGL/OpenGLContext.h"
#include "Platform/AppKit/OpenGL/OpenGLPixelFormat.h"
#include "Platform/AppKit/View.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace QorPlatform::Graphics {
class BitmapImageRep;
}

namespace QorPlatform::AppKit {

class Framebuffer;
class FrameImageRep;

// Off-screen frames are at most this many pixels on a side.
constexpr int32_t kMaxOffscreenSide = 16384;

class OpenGLView : public View {
    QOR_OBJECT(OpenGLView, View)
public:
    // Double buffer, colour 32, depth 24, 3.2 core; null when EGL has no match.
    static std::shared_ptr<OpenGLPixelFormat> DefaultPixelFormat();
    explicit OpenGLView(Rect frame = {}, std::shared_ptr<OpenGLPixelFormat> format = nullptr);
    ~OpenGLView() override;

    const std::shared_ptr<OpenGLPixelFormat>& PixelFormat() const { return m_format; }
    // Drops the context and framebuffer made with the old format.
    void SetPixelFormat(std::shared_ptr<OpenGLPixelFormat> format);
    // Made on first use (raises GLError); PrepareOpenGL follows once it is current.
    std::shared_ptr<OpenGLContext> GetOpenGLContext();
    bool HasOpenGLContext() const { return m_context != nullptr; }
    void SetOpenGLContext(std::shared_ptr<OpenGLContext> context);
    void ClearGLContext();

    // Called once the context exists and is current.
    virtual void PrepareOpenGL() {}
    // After a change of frame, bounds or backing scale, before the next frame is drawn,
    // with the context current, the framebuffer bound and the viewport covering it.
    virtual void Reshape() {}
    // Draws a frame: the context is current and the framebuffer bound.
    virtual void DrawRect(const Rect& dirty) { (void)dirty; }
    // The context's drawable changed: the framebuffer is made again at the next frame.
    virtual void Update() { SurfaceChanged(); }
    void SurfaceChanged() { m_surfaceStale = true; }

    // Bounds x backing scale when set (off: one pixel per point).
    bool WantsBestResolutionOpenGLSurface() const { return m_wantsBestResolution; }
    void SetWantsBestResolutionOpenGLSurface(bool on);
    // An sRGB8 alpha 8 colour buffer instead of RGBA8.
    bool UsesSRGBColorBuffer() const { return m_srgb; }
    void SetUsesSRGBColorBuffer(bool on);
    // View coordinates to backing pixels of the window (y up) and back.
    Rect ConvertRectToBacking(Rect rect) const;
    Rect ConvertRectFromBacking(Rect rect) const;
    // The framebuffer's size for the current geometry: 0 x 0 when unusable, clamped to
    // the renderbuffer limit.
    void SurfacePixelSize(int32_t& width, int32_t& height) const;

    // One frame of pixelSize (rounded, halves away from zero) drawn by `draw` into a
    // framebuffer of its own, with or without a window: the words are RGBA bytes,
    // sRGB-encoded by table, premultiplied, rows from the top. Nothing, with the reason,
    // for an unusable size or an incomplete framebuffer; GLError when no context is made.
    std::optional<std::vector<uint32_t>> RenderOffscreenWords(Size pixelSize, const std::function<void()>& draw,
                                                              std::string* reason = nullptr);
    // The same frame as an sRGB bitmap (premultiplied RGBA, 8 bits a sample).
    std::shared_ptr<Graphics::BitmapImageRep> RenderOffscreen(Size pixelSize, const std::function<void()>& draw,
                                                              std::string* reason = nullptr);

    // Why the last frame was not shown; empty after a good one.
    const std::string& LastError() const { return m_lastError; }
    // Frames read back into the window since the view was made.
    uint64_t FramesShown() const { return m_framesShown; }

    // Reads the frame back after DrawRect(dirty); subclasses override the one-argument form.
    void DrawRect(const Rect& dirty, Graphics::GraphicsContext& context) final;
    void ViewDidMoveToWindow() override;

private:
    struct Geometry {
        Size frame;
        Rect bounds;
        double scale = 0;
        int32_t width = 0, height = 0;
        bool operator==(const Geometry&) const = default;
    };
    bool EnsureContextCurrent();
    bool EnsureSurface(int32_t width, int32_t height);
    void Fail(std::string reason);
    double SurfaceScale() const;
    int32_t RenderbufferLimit() const;

    std::shared_ptr<OpenGLPixelFormat> m_format;
    std::shared_ptr<OpenGLContext> m_context;
    std::unique_ptr<Framebuffer> m_surface;
    std::shared_ptr<FrameImageRep> m_frame;
    std::optional<Geometry> m_reshaped;
    mutable int32_t m_renderbufferLimit = 0;
    mutable std::pair<int32_t, int32_t> m_clampLogged{0, 0};
    bool m_prepared = false, m_surfaceStale = false, m_wantsBestResolution = false, m_srgb = false;
    std::string m_lastError;
    uint64_t m_framesShown = 0;
};

} // namespace QorPlatform::AppKit

#pragma once
// A drawing context on a bitmap representation or on a caller's pixel buffer, through a
// cairo image surface. Coordinates are in points with the origin at the bottom left and
// y upwards, under the current transform; Flush (and destruction) writes what was drawn
// back into a bitmap (one in the drawing target's layout is drawn into in place). A
// recording context also keeps each operation with its device-space bounds.
#include "Platform/Graphics/AffineMatrix.h"
#include "Platform/Graphics/BezierPath.h"
#include "Platform/Graphics/Color.h"
#include "Platform/Graphics/ImageRep.h"
#include "Platform/Graphics/Stamps.h"
#include "Platform/Graphics/TextLayout.h"

#include <string>

#include <memory>
#include <optional>
#include <vector>

namespace QorPlatform::Graphics {

class BitmapImageRep;
class DevicePictureCache;
class DrawingHandlerImageRep;
class Image;
class LineRaster;

enum class CompositingOperation { Copy, SourceOver };

// One drawing operation as a recording keeps it.
struct DrawOperation {
    enum class Kind { FillRect, FillPath, StrokePath, Image, ClipRect, ClipPath, Text };
    Kind kind = Kind::FillRect;
    RectF deviceBounds; // device pixels, y down, before clipping
    Color colour;
    // Strokes only: the width and dash in device pixels, as drawn; no dash when solid.
    double lineWidth = 0;
    std::vector<double> lineDash;
    double lineDashPhase = 0;
    // Text only: what was shown, its lines, and whether its ink reached past the clip.
    std::string text;
    int lines = 0;
    bool cut = false;
};
std::string DrawOperationName(DrawOperation::Kind kind);

class GraphicsContext : public std::enable_shared_from_this<GraphicsContext> {
public:
    // Null when the bitmap's layout cannot be drawn into (16-bit or ink samples).
    static std::shared_ptr<GraphicsContext> WithBitmapImageRep(std::shared_ptr<BitmapImageRep> rep);
    // Over width x height premultiplied native-endian ARGB32 pixels the caller keeps,
    // `scale` device pixels per point. Null for a size cairo refuses.
    static std::shared_ptr<GraphicsContext> WithPixels(uint32_t* argb, int32_t width, int32_t height, double scale);
    // Over a page of a vector surface (PDF) of width x height points; the context holds
    // a reference to the surface.
    static std::shared_ptr<GraphicsContext> WithVectorSurface(cairo_surface_t* surface, double width, double height);
    ~GraphicsContext();
    GraphicsContext(const GraphicsContext&) = delete;
    GraphicsContext& operator=(const GraphicsContext&) = delete;

    void Flush();
    void DrawRep(const ImageRep& rep, RectF rect, CompositingOperation op, double fraction);
    // Draws the image's best representation; nothing when it has none. A drawing
    // handler runs in this context, which is current for the call (at full opacity,
    // with the context's compositing).
    void DrawImage(const Image& image, RectF rect, CompositingOperation op, double fraction);
    // DrawImage source over at full opacity, through the picture resampled into device
    // pixels once for this transform, rectangle and sampling: later draws composite it at
    // whole pixels. Under a clip that is not one whole-pixel rectangle, on a surface
    // other than pixels, or for a drawing handler, it is DrawImage.
    void DrawImage(const Image& image, RectF rect, DevicePictureCache& cache);
    void FillRect(RectF rect, Color colour, CompositingOperation op);
    void Fill(const BezierPath& path, Color colour);
    void Stroke(const BezierPath& path, Color colour);
    // Stroke for paths of many short straight segments (the stitches of a design): solid
    // lines at most kThinLineWidth device pixels wide on a pixel surface, without layer
    // or clip other than one whole-pixel rectangle, are drawn by a rasterizer of its own
    // (each segment's area coverage, butt ends across the major axis, segments blended
    // one after the other; a shadow's mask from the same coverage); anything else is
    // Stroke. Recorded as Stroke is.
    void StrokeLineSegments(const BezierPath& path, Color colour);
    static constexpr double kThinLineWidth = 1.5;
    // Many small rectangles in one colour (needle points): each one's area coverage blended
    // in turn over what the ones before drew, on a pixel surface without layer, shadow or
    // clip other than one whole-pixel rectangle, under a transform that keeps them
    // upright; anything else is Fill of the rectangles' path. Recorded as that Fill.
    void FillRects(const std::vector<RectF>& rects, Color colour);
    // Fills with a tile of premultiplied ARGB32 pixels repeated in device pixels from the
    // device origin, sampled nearest, so its cells stay one device pixel at any scale.
    void FillWithDeviceTile(const BezierPath& path, const std::vector<uint32_t>& tile, int32_t width, int32_t height);
    // The same tile as a pattern placed by `patternMatrix`, from the tile's own space
    // (pixels, origin at its bottom left, y up) to the context's base space (points, y
    // up, before any transform was concatenated), sampled bilinearly unless the matrix
    // only moves it by whole device pixels, painted at opacity `alpha`.
    void FillWithDeviceTile(const BezierPath& path, const std::vector<uint32_t>& tile, int32_t width, int32_t height,
                            const AffineMatrix& patternMatrix, double alpha);
    // Each place's stamp in turn, moved so that the place lands on the nearest whole
    // device pixel (Stamps.h): on a pixel surface without layer, shadow or clip other than
    // one whole-pixel rectangle, each stamp is drawn once and its pixels composited source
    // over at every place; elsewhere it is DrawStampsPlain. Recorded as DrawStampsPlain
    // records, expanded when the recording is read.
    void DrawStamps(const std::vector<Stamp>& stamps, const std::vector<StampPlace>& places);
    // The same by a fill, stroke or DrawImage for each step at each place.
    void DrawStampsPlain(const std::vector<Stamp>& stamps, const std::vector<StampPlace>& places);

    // The state stack of this context: transform and clip.
    void SaveState();
    void RestoreState();
    // What is drawn until the matching end is composited at once, at `alpha` (0 ... 1).
    // Each begin saves the state and each end restores it.
    void BeginTransparencyLayer(double alpha);
    void EndTransparencyLayer();
    // Applies `m` before the current transform (user space of the caller).
    void ConcatTransform(const AffineMatrix& m);
    // User space to device pixels (y down).
    AffineMatrix CurrentTransform() const { return m_ctm; }
    void ClipToRect(RectF rect);
    void ClipToPath(const BezierPath& path);
    // The box around the clip in user space (the whole surface when nothing clips).
    RectF ClipBoundingBox() const;
    void SetAntialias(bool on);
    // How fills and strokes meet what is there (drawn over it or replacing it within the
    // shape); part of the saved state. Pictures and rectangles take their own operation.
    void SetCompositingOperation(CompositingOperation op);
    CompositingOperation GetCompositingOperation() const;
    // How pictures drawn at another size are sampled; part of the saved state.
    void SetImageInterpolation(ImageInterpolation interpolation);
    ImageInterpolation GetImageInterpolation() const { return m_interpolation; }
    // Fills and strokes cast this shadow until cleared: an offset in points (y up), a
    // blur radius in points, a colour. Part of the saved state.
    void SetShadow(double offsetX, double offsetY, double blurRadius, Color colour);
    void ClearShadow() { m_shadow.reset(); }
    // Shadows are blurred in a mask of the device part the shape can reach; on, in a mask
    // of the whole surface as before, for the check that both give the same pixels.
    static void SetWholeSurfaceShadowMasksForTesting(bool on);
    // Text wrapped at the rectangle's width from its top edge, clipped to it, upright
    // under the current transform; sizes in user units.
    void DrawText(const std::vector<TextRun>& runs, RectF rect);
    void DrawText(const std::vector<TextRun>& runs, RectF rect, const TextLayoutOptions& options);
    // A text laid out before (unbounded, one line a paragraph) shown as it was measured,
    // aligned in the rectangle; the colour is the recording's.
    void DrawText(const TextMeasure& measure, RectF rect, TextAlignment alignment, Color colour);
    SizeF MeasureText(const std::vector<TextRun>& runs, double width);
    // The inked size of the runs set on one line.
    SizeF MeasureTextInk(const std::vector<TextRun>& runs);
    // The UTF-8 bytes of the runs' text on the lines that, wrapped at `width`, end
    // within `height` from the top.
    std::size_t VisibleTextBytes(const std::vector<TextRun>& runs, double width, double height);
    // The runs laid out once, wrapped at `width` (none when 0), for several measures.
    std::unique_ptr<TextMeasure> MeasureTextOnce(const std::vector<TextRun>& runs, double width);

    void SetRecording(bool on)
    {
        m_recording = on;
        m_recordOnly = m_recordOnly && on;
    }
    // Records as SetRecording does and draws nothing: fills, strokes and pictures are
    // kept with their bounds only (clips, state and text still act on the surface), for
    // callers that check what would be drawn.
    void SetRecordOnly(bool on)
    {
        m_recording = on;
        m_recordOnly = on;
    }
    const std::vector<DrawOperation>& Recording() const
    {
        if (!m_recordedStamps.empty())
            const_cast<GraphicsContext*>(this)->ExpandRecordedStamps();
        return m_operations;
    }
    void ClearRecording()
    {
        m_operations.clear();
        m_recordedStamps.clear();
    }

    // The current context of this thread, with a stack of saved states.
    static void SaveGraphicsState();
    static void RestoreGraphicsState();
    static void SetCurrentContext(std::shared_ptr<GraphicsContext> context);
    static std::shared_ptr<GraphicsContext> CurrentContext();

private:
    GraphicsContext() = default;
    void ToDevice(RectF rect, double& x, double& y, double& w, double& h) const;
    void SetPath(const BezierPath& path);
    void FillWithTile(const BezierPath& path, const std::vector<uint32_t>& tile, int32_t width, int32_t height,
                      const AffineMatrix& tileToDevice, bool nearest, double alpha);
    bool AtBase() const
    {
        return m_ctm.a == m_base.a && m_ctm.b == 0 && m_ctm.c == 0 && m_ctm.d == m_base.d && m_ctm.tx == 0 && m_ctm.ty == m_base.ty;
    }
    void RunDrawingHandler(const DrawingHandlerImageRep& rep, RectF rect);
    void Record(DrawOperation::Kind kind, const BezierPath& path, Color colour, double outset);
    void RecordStroke(const BezierPath& path, Color colour, double deviceWidth, const std::vector<double>& dash,
                      double phase);
    // The one clip rectangle in whole device pixels, or false when the clip is another shape.
    bool WholePixelClip(int32_t& x0, int32_t& y0, int32_t& x1, int32_t& y1) const;
    // Whether the thin-line raster can draw in this colour here; sets its clip.
    bool OwnRasterDraws(const Color& colour, LineRaster& raster) const;
    void StartOwnRaster(const Color& colour, LineRaster& raster);
    // Runs `show` in text space: origin at the rectangle's top left, y down, clipped to it.
    template <class Show>
    void ShowText(RectF rect, Color colour, Show&& show);
    // Notes the shown layout, drawn at `x` in text space, on the recorded text operation.
    void RecordShownText(PangoLayout* layout, double x);
    // Paints the shadow of what `shape` (path and fill or stroke, in device space) covers.
    void CastShadow(const BezierPath& path, bool stroke);
    // The stamps' sprites composited at the places; false when this surface or state
    // needs DrawStampsPlain.
    bool CompositeStamps(const std::vector<Stamp>& stamps, const std::vector<StampPlace>& places);
    // Replaces each recorded DrawStamps entry by what DrawStampsPlain records.
    void ExpandRecordedStamps();
    struct Shadow {
        double dx = 0, dy = 0, blur = 0;
        Color colour;
    };

    std::shared_ptr<BitmapImageRep> m_rep;
    std::vector<uint32_t> m_pixels;
    cairo_surface_t* m_surface = nullptr;
    cairo_t* m_cr = nullptr;
    double m_scaleX = 1, m_scaleY = 1;
    int32_t m_deviceWidth = 0, m_deviceHeight = 0;
    std::optional<Shadow> m_shadow;
    std::vector<std::optional<Shadow>> m_savedShadows;
    ImageInterpolation m_interpolation = ImageInterpolation::Default;
    std::vector<ImageInterpolation> m_savedInterpolations;
    AffineMatrix m_base, m_ctm;
    std::vector<AffineMatrix> m_saved;
    std::vector<double> m_layers;
    bool m_recording = false;
    bool m_recordOnly = false;
    std::vector<DrawOperation> m_operations;
    std::vector<RecordedStamps> m_recordedStamps;
};

// Makes a context this thread's current one until the scope ends, for drawing code
// that draws into the current context as the platform's own does.
class CurrentContextScope {
public:
    explicit CurrentContextScope(std::shared_ptr<GraphicsContext> context)
    {
        GraphicsContext::SaveGraphicsState();
        GraphicsContext::SetCurrentContext(std::move(context));
    }
    ~CurrentContextScope() { GraphicsContext::RestoreGraphicsState(); }
    CurrentContextScope(const CurrentContextScope&) = delete;
    CurrentContextScope& operator=(const CurrentContextScope&) = delete;
};

} // namespace QorPlatform::Graphics

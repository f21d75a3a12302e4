#pragma once
// The drawing interfaces of the digitizer's drawing layer: a context that strokes and
// fills CBezierPath values, the factory of its colours, images and contexts, and the
// drawing operations every client shares. One implementation draws through the
// platform's current graphics context.
#include "VodApp/Drawing/CBezierPath.h"

#include "Fundamentals/InstalledSlot.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace QorSoftware::VodApp::Drawing {

class IDrawingFactory;
class IGraphicsContext;

class IColor {
public:
    virtual ~IColor() = default;
    virtual std::unique_ptr<IColor> Clone() const = 0;
    virtual std::unique_ptr<IColor> CloneWithAlpha(uint8_t alpha) const = 0;
    // The factor replaces the colour's alpha: (int)(a x 255.99) & 0xFF.
    virtual std::unique_ptr<IColor> CloneWithAlphaF(float alpha) const;
    virtual std::string DumpColor() const = 0;
};
using ColorPtr = std::shared_ptr<IColor>;

class IImage {
public:
    virtual ~IImage() = default;
    // Points, half away from zero; 0 without a platform image.
    virtual int GetWidth() const = 0;
    virtual int GetHeight() const = 0;
};
using ImagePtr = std::shared_ptr<IImage>;

enum class EImageNames : int32_t {
    AppliqueHandlesOrigin = 0,
    AppliqueHandlesRotateRadius = 1,
    EmbossHandles0 = 2,
    EmbossHandles1 = 3,
    WaveLineHandles0 = 4,
    WaveLineHandles1 = 5,
    CanSpecialMarkers0 = 6,
    CanSpecialMarkers1 = 7,
    CanSpecialMarkers2 = 8,
    CommandMarkerAlignLarge = 9,
    CommandMarkerStopLarge = 10,
    CommandMarkerColorLarge = 11,
};
inline constexpr int kImageNameCount = 12;

class IImageNames {
public:
    virtual ~IImageNames() = default;
    // Empty outside the table.
    virtual std::string_view NameFromEnum(EImageNames e) const = 0;
};
std::unique_ptr<IImageNames> DefaultImageNames();

struct SStrokeStyle {
    // 0 solid, 1 dashes of 2 on / 8 off, 2 dashes of 3 on / 3 off (screen pixels).
    int32_t dashKind = 0;
    // Divides the dash lengths further.
    float scale = 1.0f;
    // The path is a stitch run of short straight lines (lineToPoint only): the platform's
    // thin-line raster draws it where it applies (solid, thin, a pixel surface).
    bool stitchLines = false;
};

// One look of an editing handle: its path made at a point (into an empty path), then
// painted by the steps in order.
struct SHandleStep {
    bool fill = false; // else a solid stroke at the width
    float width = 0;
    ColorPtr colour;
};
struct SHandleLook {
    std::function<void(CBezierPath& path, PointF at)> shapeAt;
    std::vector<SHandleStep> steps;
};
struct SHandlePlace {
    PointF at;
    uint32_t look = 0; // a place naming no look is skipped
};

class IGraphicsContext {
public:
    // 2 turns antialiasing off; the others turn it on.
    enum class LineQuality : int32_t { Default = 0, High = 1, Aliased = 2 };

    explicit IGraphicsContext(IDrawingFactory& factory) : m_factory(factory) {}
    virtual ~IGraphicsContext() = default;
    virtual void SaveGraphicsState() = 0;
    virtual void RestoreGraphicsState() = 0;
    virtual void SetLineQuality(LineQuality quality) = 0;
    virtual void* GetUnderlyingPtr() = 0;
    virtual void ConcatTransform(const Maths::AffineTransform& t) = 0;
    virtual void FillRects(const RectF* rects, size_t count, const ColorPtr& colour) = 0;
    virtual void StrokePath(const BezierPathPtr& path, float width, const ColorPtr& colour, SStrokeStyle style) = 0;
    virtual void FillPath(const BezierPathPtr& path, const ColorPtr& colour) = 0;
    virtual void DrawImage(const ImagePtr& image, RectF rect, float fraction) = 0;
    virtual void Flush() = 0;
    // Each place's handle in turn: by default its path made there and a fill or stroke
    // per step. The platform context draws each look once and places copies on whole
    // device pixels.
    virtual void DrawHandles(const std::vector<SHandleLook>& looks, const std::vector<SHandlePlace>& places);

    IDrawingFactory& Factory() const { return m_factory; }

private:
    IDrawingFactory& m_factory;
};

class IDrawingFactory {
public:
    virtual ~IDrawingFactory() = default;
    virtual std::unique_ptr<IColor> MakeColor(uint8_t r, uint8_t g, uint8_t b, uint8_t a) = 0;
    virtual ColorPtr MakeShColor(uint8_t r, uint8_t g, uint8_t b, int a);
    // Null when there is no context to draw into.
    virtual std::unique_ptr<IGraphicsContext> MakeGraphicsContext(void* platformContext) = 0;
    // Throws "m_imageNames is nullptr!" without a table.
    virtual const IImageNames& ImageNames() const = 0;
    // width x height RGBA bytes; an image without contents when the count differs.
    virtual ImagePtr MakeImage(const std::vector<uint8_t>& bytes, int width, int height) = 0;
    // Null when no picture has that name.
    virtual ImagePtr MakeImage(std::string_view name) = 0;
};

} // namespace QorSoftware::VodApp::Drawing

namespace QorPlatform::Graphics {
class GraphicsContext;
class Image;
} // namespace QorPlatform::Graphics

namespace QorSoftware::VodApp::Drawing {

// Where the platform factory finds its pictures by name: installed by a program at
// start (its data folder's pictures) or by a test; without one every picture is missing.
using NamedImageSource = std::function<std::shared_ptr<QorPlatform::Graphics::Image>(std::string_view name)>;
void InstallNamedImageSource(NamedImageSource source);
// The installed source's picture of that name; none without a source or a picture.
std::shared_ptr<QorPlatform::Graphics::Image> NamedPlatformImage(std::string_view name);
// The pictures "<name>.png" of a folder (the suite's data folder), each read once; a name
// that is not a plain file name, a missing file or one that is no picture gives none.
NamedImageSource MakeFolderImageSource(std::filesystem::path folder);

std::unique_ptr<IDrawingFactory> MakeFactory_NSGraphicsContext();
// Null when the thread has no current platform context.
std::unique_ptr<IGraphicsContext> MakeContext_NSGraphicsContext(IDrawingFactory& factory);
// A context over the given platform context, whoever's current it is.
std::unique_ptr<IGraphicsContext> MakeContext_NSGraphicsContext(
    IDrawingFactory& factory, std::shared_ptr<QorPlatform::Graphics::GraphicsContext> platform);

// The context pointer lives as long as the holder; null outside drawing.
std::pair<IGraphicsContext*, std::shared_ptr<void>> CreateGC_OSX();
// Calls fn with a context of the current platform context, when there is one.
void WithGC_OSX(const std::function<void(IGraphicsContext&)>& fn);

std::string_view ImageName(const IGraphicsContext& gc, EImageNames e);

// Strokes the edge (when given) at edgeWidth, then the line at width.
void DrawEdgedLine(IGraphicsContext& gc, const BezierPathPtr& path, float width, float edgeWidth,
                   const ColorPtr& colour, const ColorPtr& edgeColour);

enum class EBezierCurveHandle : int32_t { Square = 0, Round = 1 };

struct PointVariant {
    std::variant<PointI, PointF> point;
    PointVariant(PointI p) : point(p) {}
    PointVariant(PointF p) : point(p) {}
    PointF AsFloat() const;
};

// One path reused by the handle drawing from call to call; the caller owns it.
struct DrawingOpsCacheData;
using DrawingOpsCache = std::unique_ptr<DrawingOpsCacheData, void (*)(DrawingOpsCacheData*)>;
// An empty cache whose deleter does nothing (for callers that keep none).
DrawingOpsCache MakeNullDrawingOpsCache();

struct EDrawBezierCurveHandleColors {
    ColorPtr light; // opaque white when empty
    ColorPtr dark;  // opaque black when empty
    ColorPtr fill;  // optional
};

std::optional<RectF> RectForBezierCurveHandle(EBezierCurveHandle kind, PointVariant point, float scale);
void DrawBezierCurveHandle(IGraphicsContext& gc, EBezierCurveHandle kind, PointVariant point, float scale,
                           DrawingOpsCache& cache, EDrawBezierCurveHandleColors& colours);
// The look DrawBezierCurveHandle draws (the colours' defaults filled in), for drawing
// many with DrawHandles; and whether it draws anything at the point (a finite size).
SHandleLook BezierCurveHandleLook(IGraphicsContext& gc, EBezierCurveHandle kind, float scale,
                                  EDrawBezierCurveHandleColors& colours);
bool BezierCurveHandleDrawable(EBezierCurveHandle kind, PointVariant point, float scale);

} // namespace QorSoftware::VodApp::Drawing

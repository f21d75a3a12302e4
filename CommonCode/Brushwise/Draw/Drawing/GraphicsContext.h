#pragma once
// The drawing target the node renderer paints into: graphics paths, brushes and pens,
// the abstract context with its two primitives, and its one implementation over the
// platform's current graphics context (a view's, or a new offscreen bitmap's).
//
// cairo has no colour management: the sRGB and the device colour makers give the same
// colours, and retagging a bitmap as sRGB only tags it.
#include "Brushwise/Draw/FillLineProperties.h"
#include "Brushwise/Draw/PathBase.h"
#include "Fundamentals/CommonTypes.h"
#include "Maths/Matrix3x3.h"
#include "Platform/Graphics/BezierPath.h"
#include "Platform/Graphics/Color.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <vector>

namespace QorPlatform::Graphics {
class BitmapImageRep;
class GraphicsContext;
} // namespace QorPlatform::Graphics

namespace QorSoftware::Graphics {
class CColourMap32bit;
}

namespace QorSoftware::Brushwise {

// Curves in drawing coordinates, each a list of pieces (line pieces draw to their last
// point, cubic pieces of four points) and a closed flag.
struct GraphicsPath {
    struct Curve {
        CurveSections pieces;
        bool closed = false;
    };
    std::vector<Curve> curves;
    std::int32_t fillMode = 0; // 0 non-zero winding, 1 even-odd

    void AddCurveBits(const CurveSections& pieces, bool closed) { curves.push_back({pieces, closed}); }
};

class Brush {
public:
    virtual ~Brush() = default;
    virtual std::unique_ptr<Brush> Clone() const = 0;
    virtual int GetType() const = 0;
};

class SolidBrush final : public Brush {
public:
    explicit SolidBrush(Color c) : color(c) {}
    std::unique_ptr<Brush> Clone() const override { return std::make_unique<SolidBrush>(color); }
    int GetType() const override { return 0; }
    Color color;
};

// A colour at a position along a gradient.
struct InterpolationEntry {
    float position = 0;
    Color color = 0;
};
static_assert(sizeof(InterpolationEntry) == 8);

class InterpolationBrush : public Brush {
public:
    int GetType() const override { return 1; }
    std::vector<InterpolationEntry> entries;
};

// Nothing produces one yet: gradient fills are not painted.
class PathGradientBrush final : public InterpolationBrush {
public:
    // The path is copied once; copies of the brush share that copy.
    explicit PathGradientBrush(const GraphicsPath& path) : m_path(std::make_shared<const GraphicsPath>(path)) {}
    std::unique_ptr<Brush> Clone() const override { return std::make_unique<PathGradientBrush>(*this); }
    int GetType() const override { return 3; }
    const std::shared_ptr<const GraphicsPath>& Path() const { return m_path; }
    PointF centre{0, 0};

private:
    std::shared_ptr<const GraphicsPath> m_path;
};

struct Pen {
    Color color = 0xFF000000;
    float width = 1.0f;
    float miterLimit = 10.0f;
    std::int32_t dashStyle = 0; // 0-4
    std::int32_t startCap = 0; // 0 flat, 2 round, 3 flat (no platform cap set)
    std::int32_t endCap = 0;
    std::int32_t lineJoin = 2; // 0 miter, 1 bevel, 2 round, 3 miter
};

enum GraphicsContextCompositingMode : std::int32_t { SourceOver = 0, SourceCopy = 1 };

class IGraphicsContext {
public:
    virtual ~IGraphicsContext() = default;
    virtual void FillPath(const Brush* brush, const GraphicsPath* path) = 0;
    virtual void DrawPath(const Pen* pen, const GraphicsPath* path) = 0;
    virtual GraphicsContextCompositingMode GetCompositingMode() = 0;
    virtual void SetCompositingMode(GraphicsContextCompositingMode mode) = 0;
};

struct DrawRendererSettings {
    enum class Option : std::uint8_t { SRGB = 1, NoAntialiasing = 2 };
    float scaleX = 1, scaleY = 1, offsetX = 0, offsetY = 0;
    std::set<Option> options;

    bool Has(Option o) const { return options.count(o) != 0; }
};

class GraphicsContextOSX final : public IGraphicsContext {
public:
    using ColorMaker = std::function<QorPlatform::Graphics::Color(Color)>;
    enum class ColorMakerKind { SRGB, Device };

    // No bitmap, the sRGB colour maker.
    GraphicsContextOSX();
    GraphicsContextOSX(std::shared_ptr<QorPlatform::Graphics::BitmapImageRep> bitmap,
                       std::shared_ptr<QorPlatform::Graphics::GraphicsContext> target, ColorMakerKind maker);
    ~GraphicsContextOSX() override;

    static ColorMaker Make_sRGBColorMaker();
    static ColorMaker Make_DeviceColorMaker();

    // Both act on the thread's current graphics context; nothing without one.
    void FillPath(const Brush* brush, const GraphicsPath* path) override;
    void DrawPath(const Pen* pen, const GraphicsPath* path) override;
    GraphicsContextCompositingMode GetCompositingMode() override;
    void SetCompositingMode(GraphicsContextCompositingMode mode) override;

    // Premultiplied pixels (untouched ones all zero), or none without a bitmap.
    std::unique_ptr<Graphics::CColourMap32bit> ExtractBitmap();
    // PNG file bytes of the bitmap, or none without one.
    std::optional<std::vector<std::uint8_t>> ExtractNSData();

    const std::shared_ptr<QorPlatform::Graphics::BitmapImageRep>& Bitmap() const { return m_bitmap; }
    ColorMakerKind GetColorMakerKind() const { return m_makerKind; }
    const ColorMaker& GetColorMaker() const { return m_colorMaker; }

private:
    void FlushTarget();

    std::shared_ptr<QorPlatform::Graphics::BitmapImageRep> m_bitmap;
    std::shared_ptr<QorPlatform::Graphics::GraphicsContext> m_target;
    ColorMakerKind m_makerKind = ColorMakerKind::SRGB;
    ColorMaker m_colorMaker;
};

// Solid for kind 1; other kinds only when the gradient points meet under the matrix.
std::unique_ptr<Brush> CreateBrush(const FillProperties& fill, const CMatrix3x3& ctm);
Pen CreatePen(const LineProperties& line);
// One platform path for all curves; none for a path that adds no element.
std::optional<QorPlatform::Graphics::BezierPath> CreateCardinalPath(const GraphicsPath& path, float unused);

std::unique_ptr<IGraphicsContext> MakeCocoaGraphicsContext(const DrawRendererSettings& settings);
// Leaves the bitmap's context current; none (and nothing changed) for a bitmap that
// cannot be made.
std::unique_ptr<IGraphicsContext> MakeCocoaGraphicsContextOnBitmap(CommonTypes::SizeI size,
                                                                   const DrawRendererSettings& settings);
std::unique_ptr<Graphics::CColourMap32bit> ExtractBitmapFromCocoaGraphicsContext(IGraphicsContext& context);
std::optional<std::vector<std::uint8_t>> ExtractPngFromCocoaGraphicsContext(IGraphicsContext& context);
void CocoaGraphicsContextSaveState();
void CocoaGraphicsContextRestoreState();

struct PlatformBitmapRenderer {
    std::function<void()> SaveState;
    std::function<std::unique_ptr<IGraphicsContext>(CommonTypes::SizeI, const DrawRendererSettings&)> MakeContext;
    std::function<std::unique_ptr<Graphics::CColourMap32bit>(IGraphicsContext&)> ExtractBitmap;
    std::function<void()> RestoreState;
};
PlatformBitmapRenderer MakePlatformBitmapRenderer();

} // namespace QorSoftware::Brushwise

/*
 * Paints drawing paths through the platform's current graphics context and reads the result back
 * as a picture or PNG. Fills and strokes look up the current context on each call, not the stored
 * target, so the wanted context must be current while drawing. For an offscreen picture the order
 * is save state, make the context on a bitmap, draw, extract, restore. The stored bitmap and
 * target serve only flushing and extraction; a context made over an existing current one has
 * neither and extracts nothing.
 */
#include "Brushwise/Draw/Drawing/GraphicsContext.h"

#include "Graphics/ColourMap32bit.h"
#include "Graphics/PlatformImageBridge.h"
#include "Platform/Graphics/BitmapImageRep.h"
#include "Platform/Graphics/GraphicsContext.h"

namespace QorSoftware::Brushwise {

namespace QPG = QorPlatform::Graphics;

namespace {

// Takes alpha from the top byte, then red, green and blue, and leaves the colours unmultiplied:
// 0x80FF0000 becomes red 1, green 0, blue 0, alpha about 0.502.
QPG::Color ColourFromArgbWord(Color c)
{
    return QPG::Color{double((c >> 16) & 0xFF) / 255.0, double((c >> 8) & 0xFF) / 255.0, double(c & 0xFF) / 255.0,
                      double(c >> 24) / 255.0};
}

GraphicsContextOSX::ColorMaker ColourMakerOfKind(GraphicsContextOSX::ColorMakerKind kind)
{
    return kind == GraphicsContextOSX::ColorMakerKind::SRGB ? GraphicsContextOSX::Make_sRGBColorMaker()
                                                            : GraphicsContextOSX::Make_DeviceColorMaker();
}

QPG::PointD DrawingToPlatformPoint(PointF p) { return {double(p.x), double(p.y)}; }

} // namespace

GraphicsContextOSX::GraphicsContextOSX() : m_colorMaker(Make_sRGBColorMaker()) {}

GraphicsContextOSX::GraphicsContextOSX(std::shared_ptr<QPG::BitmapImageRep> bitmap,
                                       std::shared_ptr<QPG::GraphicsContext> target, ColorMakerKind maker)
    : m_bitmap(std::move(bitmap)), m_target(std::move(target)), m_makerKind(maker), m_colorMaker(ColourMakerOfKind(maker))
{
}

GraphicsContextOSX::~GraphicsContextOSX() = default;

// Both makers give the same colours: the platform's colours are sRGB and unmanaged.
GraphicsContextOSX::ColorMaker GraphicsContextOSX::Make_sRGBColorMaker() { return ColourFromArgbWord; }
GraphicsContextOSX::ColorMaker GraphicsContextOSX::Make_DeviceColorMaker() { return ColourFromArgbWord; }

// Only the first piece of a curve sets a start point; later pieces continue from where the last
// one ended, and their own first points are not read. A cubic piece without exactly four points,
// or a line piece without points, adds nothing.
std::optional<QPG::BezierPath> CreateCardinalPath(const GraphicsPath& path, float)
{
    if (path.curves.empty())
        return std::nullopt;
    QPG::BezierPath out;
    for (const GraphicsPath::Curve& curve : path.curves) {
        bool first = true;
        for (const CurveSection& piece : curve.pieces) {
            const std::vector<PointF>& pts = piece.first;
            if (first) {
                first = false;
                if (pts.empty())
                    continue;
                out.MoveToPoint(DrawingToPlatformPoint(pts.front()));
            } else if (out.IsEmpty()) {
                continue; // nothing to draw from yet
            }
            // The platform call takes the end point first, then the two control points. Point 0 is
            // left out because the path already stands there.
            if (piece.second == PathCurveCubic && pts.size() == 4)
                out.CurveToPoint(DrawingToPlatformPoint(pts[3]), DrawingToPlatformPoint(pts[1]), DrawingToPlatformPoint(pts[2]));
            else if (piece.second == PathCurveLine && !pts.empty())
                out.LineToPoint(DrawingToPlatformPoint(pts.back()));
        }
        if (curve.closed && !out.IsEmpty())
            out.ClosePath();
    }
    if (out.IsEmpty())
        return std::nullopt;
    return out;
}

void GraphicsContextOSX::FillPath(const Brush* brush, const GraphicsPath* path)
{
    const std::shared_ptr<QPG::GraphicsContext> current = QPG::GraphicsContext::CurrentContext();
    if (!path || !current)
        return;
    std::optional<QPG::BezierPath> platformPath = CreateCardinalPath(*path, 0);
    if (!platformPath)
        return;
    // Any other brush takes the platform's default fill colour, black.
    QPG::Color colour{0, 0, 0, 1};
    // Type 0 is what SolidBrush reports, which is what makes the static cast valid; a new brush
    // class must not return 0. A null brush keeps the black as well.
    if (brush && brush->GetType() == 0)
        colour = m_colorMaker(static_cast<const SolidBrush*>(brush)->color);
    // Other fill modes leave the rule the platform path was created with.
    if (path->fillMode == 1)
        platformPath->SetWindingRule(QPG::WindingRule::EvenOdd);
    current->Fill(*platformPath, colour);
}

// Unlike a fill, which falls back to black without a brush, a stroke without a pen draws nothing.
void GraphicsContextOSX::DrawPath(const Pen* pen, const GraphicsPath* path)
{
    const std::shared_ptr<QPG::GraphicsContext> current = QPG::GraphicsContext::CurrentContext();
    if (!pen || !path || !current)
        return;
    std::optional<QPG::BezierPath> platformPath = CreateCardinalPath(*path, 0);
    if (!platformPath)
        return;
    platformPath->SetLineWidth(pen->width);
    // The start cap is applied to the whole path. Value 3, which CreatePen gives for line cap 1,
    // matches no case and leaves the path's own cap in place.
    switch (pen->startCap) {
    case 0: platformPath->SetLineCap(QPG::LineCap::Butt); break;
    case 1: platformPath->SetLineCap(QPG::LineCap::Square); break;
    case 2: platformPath->SetLineCap(QPG::LineCap::Round); break;
    default: break;
    }
    switch (pen->lineJoin) {
    case 0:
    case 3: platformPath->SetLineJoin(QPG::LineJoin::Miter); break;
    case 1: platformPath->SetLineJoin(QPG::LineJoin::Bevel); break;
    case 2: platformPath->SetLineJoin(QPG::LineJoin::Round); break;
    default: break;
    }
    // Dash, end cap and miter limit are not applied, as the renderer always drew.
    current->Stroke(*platformPath, m_colorMaker(pen->color));
}

// Reports SourceOver for any operation other than Copy, and also when no context is current, so
// the answer alone doesn't show that a context exists.
GraphicsContextCompositingMode GraphicsContextOSX::GetCompositingMode()
{
    const std::shared_ptr<QPG::GraphicsContext> current = QPG::GraphicsContext::CurrentContext();
    if (current && current->GetCompositingOperation() == QPG::CompositingOperation::Copy)
        return SourceCopy;
    return SourceOver;
}

void GraphicsContextOSX::SetCompositingMode(GraphicsContextCompositingMode mode)
{
    const std::shared_ptr<QPG::GraphicsContext> current = QPG::GraphicsContext::CurrentContext();
    if (!current)
        return;
    if (mode == SourceOver)
        current->SetCompositingOperation(QPG::CompositingOperation::SourceOver);
    else if (mode == SourceCopy)
        current->SetCompositingOperation(QPG::CompositingOperation::Copy);
}

void GraphicsContextOSX::FlushTarget()
{
    if (m_target)
        m_target->Flush();
}

// Reads the words directly when the bitmap has the drawing target's layout, and otherwise leaves
// the conversion to the image bridge, returning null if that fails.
std::unique_ptr<Graphics::CColourMap32bit> GraphicsContextOSX::ExtractBitmap()
{
    if (!m_bitmap)
        return nullptr;
    // Drawing still pending in the target has to reach the bitmap before its pixels are read.
    FlushTarget();
    auto picture = std::make_unique<Graphics::CColourMap32bit>();
    picture->ImplData().premultiplied = true;
    if (m_bitmap->HasDrawingTargetLayout()) {
        // Native ARGB words to the picture's ABGR words, premultiplied as drawn.
        const std::int32_t w = m_bitmap->PixelsWide();
        const std::int32_t h = m_bitmap->PixelsHigh();
        const std::uint32_t* words = m_bitmap->DrawingTargetWords();
        // Rows may be padded, so the source advances by bytes per row while the output is packed.
        // With 16-byte rows and a width of 3, the source steps 4 words and the output 3.
        const std::size_t stride = std::size_t(m_bitmap->BytesPerRow()) / 4;
        std::vector<std::uint32_t> out(std::size_t(w) * std::size_t(h));
        for (std::int32_t y = 0; y < h; ++y) {
            const std::uint32_t* row = words + std::size_t(y) * stride;
            std::uint32_t* dst = out.data() + std::size_t(y) * std::size_t(w);
            for (std::int32_t x = 0; x < w; ++x)
                dst[x] = Graphics::SwapRedBlue(row[x]);
        }
        picture->SetData(out.data(), std::uint32_t(w), std::uint32_t(h));
        picture->ImplData().premultiplied = true;
        return picture;
    }
    if (!Graphics::NSBitmapImageRepToCM32(*m_bitmap, *picture))
        return nullptr;
    return picture;
}

std::optional<std::vector<std::uint8_t>> GraphicsContextOSX::ExtractNSData()
{
    if (!m_bitmap)
        return std::nullopt;
    FlushTarget();
    std::vector<std::uint8_t> png = m_bitmap->RepresentationUsingType(QPG::BitmapFileType::Png, {});
    // An empty result counts as a failed encoding, so a caller never receives a PNG of no bytes.
    if (png.empty())
        return std::nullopt;
    return png;
}

std::unique_ptr<Brush> CreateBrush(const FillProperties& fill, const CMatrix3x3& ctm)
{
    if (fill.kind == 1)
        return std::make_unique<SolidBrush>(fill.color);
    // Compared after the transform and exactly, so a matrix that collapses the gradient to a point
    // also yields the solid fill colour.
    const PointF a = ctm.Transform(fill.gradientStart);
    const PointF b = ctm.Transform(fill.gradientEnd);
    if (a.x == b.x && a.y == b.y)
        return std::make_unique<SolidBrush>(fill.color);
    return nullptr; // gradients are not painted
}

// Translates line properties through tables indexed by their values: cap 1 becomes 3, join 0
// becomes 3 and style 5 becomes 0. The unsigned cast turns a negative value into a huge one, so a
// single comparison rejects both ends of the range. A rejected value keeps the Pen default, for
// example the round join.
Pen CreatePen(const LineProperties& line)
{
    static constexpr std::int32_t kDash[] = {0, 1, 2, 3, 4, 0};
    static constexpr std::int32_t kCap[] = {0, 3, 2};
    static constexpr std::int32_t kJoin[] = {3, 1, 2, 0};
    Pen pen;
    pen.color = line.color;
    pen.width = line.width;
    pen.miterLimit = line.miterLimit;
    if (std::uint32_t(line.style) < std::size(kDash))
        pen.dashStyle = kDash[line.style];
    if (std::uint32_t(line.cap) < std::size(kCap))
        pen.startCap = pen.endCap = kCap[line.cap];
    if (std::uint32_t(line.join) < std::size(kJoin))
        pen.lineJoin = kJoin[line.join];
    return pen;
}

// Changes the transform and antialiasing of the context that is already current, and the changes
// stay until the caller restores its state. A second call multiplies its transform onto the first.
// With no current context the object is still returned, but the settings are not applied.
std::unique_ptr<IGraphicsContext> MakeCocoaGraphicsContext(const DrawRendererSettings& settings)
{
    auto context = std::make_unique<GraphicsContextOSX>();
    if (const std::shared_ptr<QPG::GraphicsContext> current = QPG::GraphicsContext::CurrentContext()) {
        current->ConcatTransform(
            QPG::AffineMatrix{settings.scaleX, 0, 0, settings.scaleY, settings.offsetX, settings.offsetY});
        if (settings.Has(DrawRendererSettings::Option::NoAntialiasing))
            current->SetAntialias(false);
    }
    return context;
}

std::unique_ptr<IGraphicsContext> MakeCocoaGraphicsContextOnBitmap(CommonTypes::SizeI size,
                                                                   const DrawRendererSettings& settings)
{
    const bool srgb = settings.Has(DrawRendererSettings::Option::SRGB);
    if (size.width <= 0 || size.height <= 0)
        return nullptr;
    std::shared_ptr<QPG::BitmapImageRep> bitmap =
        QPG::BitmapImageRep::Create(size.width, size.height, 8, 4, true, false, QPG::ColorSpaceName::DeviceRGB,
                                    QPG::kBitmapFormatDrawingTarget, 0, 0);
    // Must come before the target is created: the retagged bitmap replaces the first one, and the
    // target has to draw into the same bitmap that is extracted later.
    if (bitmap && srgb)
        bitmap = bitmap->RetaggedWithColorSpace(QPG::ColorSpaceName::SRGB);
    if (!bitmap)
        return nullptr;
    std::shared_ptr<QPG::GraphicsContext> target = QPG::GraphicsContext::WithBitmapImageRep(bitmap);
    if (!target)
        return nullptr;
    if (settings.Has(DrawRendererSettings::Option::NoAntialiasing))
        target->SetAntialias(false);
    // Done only after every step that can fail, and needed because the draw calls use the current
    // context. It replaces the previous one, so callers save the state beforehand. The transform
    // below flips y: with height 32, scale 0.5 and offset 8.25, y = 0 lands 23.75 above the bottom
    // edge, which is 8.25 rows from the top.
    QPG::GraphicsContext::SetCurrentContext(target);
    // Pixel rows from the top: the context's user space has y up from the bottom edge.
    target->ConcatTransform(QPG::AffineMatrix{settings.scaleX, 0, 0, -double(settings.scaleY), settings.offsetX,
                                              double(size.height) - double(settings.offsetY)});
    return std::make_unique<GraphicsContextOSX>(
        std::move(bitmap), std::move(target),
        srgb ? GraphicsContextOSX::ColorMakerKind::SRGB : GraphicsContextOSX::ColorMakerKind::Device);
}

std::unique_ptr<Graphics::CColourMap32bit> ExtractBitmapFromCocoaGraphicsContext(IGraphicsContext& context)
{
    // Other implementations of the interface have no platform bitmap to read, so they give null
    // instead of a failed cast.
    auto* osx = dynamic_cast<GraphicsContextOSX*>(&context);
    return osx ? osx->ExtractBitmap() : nullptr;
}

std::optional<std::vector<std::uint8_t>> ExtractPngFromCocoaGraphicsContext(IGraphicsContext& context)
{
    auto* osx = dynamic_cast<GraphicsContextOSX*>(&context);
    return osx ? osx->ExtractNSData() : std::nullopt;
}

// These two must be called in pairs around making and using a context, so that the caller's own
// context and transform come back.
void CocoaGraphicsContextSaveState() { QPG::GraphicsContext::SaveGraphicsState(); }
void CocoaGraphicsContextRestoreState() { QPG::GraphicsContext::RestoreGraphicsState(); }

PlatformBitmapRenderer MakePlatformBitmapRenderer()
{
    // Filled by position in the order the struct declares. The filmstrip's renderer struct holds
    // the same four functions in a different order, so carry them over by name.
    return PlatformBitmapRenderer{CocoaGraphicsContextSaveState, MakeCocoaGraphicsContextOnBitmap,
                                  ExtractBitmapFromCocoaGraphicsContext, CocoaGraphicsContextRestoreState};
}

} // namespace QorSoftware::Brushwise

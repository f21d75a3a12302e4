/*
 * Carries the drawing interfaces for colours, images, paths and contexts over to the platform's
 * graphics classes. A factory makes colours, images and contexts, and a context accepts only the
 * colours and images of its own classes, drawing nothing for others. Paths are converted into
 * platform paths kept inside the context, which are reused between calls. Named pictures come from
 * one source installed for the whole program, for instance one reading a folder. The helpers at
 * the end build a factory and a context together and keep the factory alive while the context is
 * used.
 */
#include "VodApp/Drawing/GraphicsContext.h"

#include "Platform/Graphics/BitmapImageRep.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/Graphics/Image.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <cstdio>
#include <stdexcept>

namespace QorSoftware::VodApp::Drawing {

namespace PG = QorPlatform::Graphics;

// The factor 255.99 lets 1.0 reach 255 without rounding up lower values: 0.5 gives 127.995 and so
// 127. Alpha is expected in 0 to 1, since the mask wraps anything larger.
std::unique_ptr<IColor> IColor::CloneWithAlphaF(float alpha) const
{
    return CloneWithAlpha(uint8_t(int(alpha * 255.99f) & 0xFF));
}

// Keeps the low eight bits of a, so 255 stays opaque while 256 would become 0.
ColorPtr IDrawingFactory::MakeShColor(uint8_t r, uint8_t g, uint8_t b, int a)
{
    return ColorPtr(MakeColor(r, g, b, uint8_t(a & 0xFF)));
}

namespace {

// Indexed by the numeric value of EImageNames, so the order here has to follow the enum.
constexpr std::string_view kDefaultImageNames[kImageNameCount] = {
    "AppliqueHandlesOrigin",  "AppliqueHandlesRotateRadius", "EmbossHandles0",         "EmbossHandles1",
    "WaveLineHandles0",       "WaveLineHandles1",            "CanSpecialMarkers0",     "CanSpecialMarkers1",
    "CanSpecialMarkers2",     "CommandMarkerAlignLarge",     "CommandMarkerStopLarge", "CommandMarkerColorLarge",
};

class CDefaultImageNames final : public IImageNames {
public:
    std::string_view NameFromEnum(EImageNames e) const override
    {
        // A value outside the table gives an empty name instead of reading past its end.
        const int i = int(e);
        return i >= 0 && i < kImageNameCount ? kDefaultImageNames[i] : std::string_view();
    }
};

// Stores alpha first, and the constructor takes it first too, whereas the factory's MakeColor
// takes it last. The values do not change after construction; a different alpha means a new
// object.
class CPlatformColor final : public IColor {
public:
    CPlatformColor(uint8_t a, uint8_t r, uint8_t g, uint8_t b) : m_argb{a, r, g, b} {}
    std::unique_ptr<IColor> Clone() const override { return std::make_unique<CPlatformColor>(*this); }
    std::unique_ptr<IColor> CloneWithAlpha(uint8_t alpha) const override
    {
        return std::make_unique<CPlatformColor>(alpha, m_argb[1], m_argb[2], m_argb[3]);
    }
    std::string DumpColor() const override
    {
        // Four values of up to three digits make 21 characters and the terminating zero, which
        // fits.
        char text[32];
        std::snprintf(text, sizeof text, "ARGB(%3d,%3d,%3d,%3d)", m_argb[0], m_argb[1], m_argb[2], m_argb[3]);
        return text;
    }
    PG::Color ToPlatform() const
    {
        // Moves alpha from the front to the end and scales the bytes to 0 to 1.
        return PG::Color{m_argb[1] / 255.0, m_argb[2] / 255.0, m_argb[3] / 255.0, m_argb[0] / 255.0};
    }

private:
    uint8_t m_argb[4];
};

// May hold no picture at all; it then reports a size of 0 by 0, and DrawImage skips it.
class CPlatformImage final : public IImage {
public:
    explicit CPlatformImage(std::shared_ptr<PG::Image> image) : m_image(std::move(image)) {}
    int GetWidth() const override { return m_image ? int(std::lround(m_image->Size().width)) : 0; }
    int GetHeight() const override { return m_image ? int(std::lround(m_image->Size().height)) : 0; }
    const std::shared_ptr<PG::Image>& Platform() const { return m_image; }

private:
    std::shared_ptr<PG::Image> m_image;
};

// A local static is built at the first call, so a source can be installed from another file's
// static initialisation.
QorSoftware::InstalledSlot<NamedImageSource>& NamedImages()
{
    static QorSoftware::InstalledSlot<NamedImageSource> slot;
    return slot;
}

// A curve is its start point followed by groups of two control points and an end point. Seven
// points therefore give two segments, ending at p[3] and p[6]. Points left over after the last
// full group are ignored. The target is emptied first, so one platform path can be used again and
// again.
void ToPlatformPath(const CBezierPath& path, PG::BezierPath& out)
{
    out.RemoveAllPoints();
    for (const auto& curve : path.Curves()) {
        const std::vector<PointF>& p = curve->Points();
        if (p.empty())
            continue;
        out.MoveToPoint(PG::PointD{p[0].x, p[0].y});
        // The platform call takes the end point first and the two control points after it.
        for (size_t i = 3; i < p.size(); i += 3)
            out.CurveToPoint(PG::PointD{p[i].x, p[i].y}, PG::PointD{p[i - 2].x, p[i - 2].y},
                             PG::PointD{p[i - 1].x, p[i - 1].y});
        if (curve->IsClosed())
            out.ClosePath();
    }
}

class CPlatformFactory;

// Shares ownership of the platform context and keeps two scratch paths between calls, so one
// object must not draw from several threads at once. The factory is held by the base class and has
// to outlive it.
class CPlatformContext final : public IGraphicsContext {
public:
    CPlatformContext(IDrawingFactory& factory, std::shared_ptr<PG::GraphicsContext> platform)
        : IGraphicsContext(factory), m_gc(std::move(platform))
    {
    }
    void SaveGraphicsState() override { m_gc->SaveState(); }
    void RestoreGraphicsState() override { m_gc->RestoreState(); }
    // Every quality other than Aliased turns smoothing on.
    void SetLineQuality(LineQuality quality) override { m_gc->SetAntialias(quality != LineQuality::Aliased); }
    void* GetUnderlyingPtr() override { return m_gc.get(); }
    void ConcatTransform(const Maths::AffineTransform& t) override
    {
        m_gc->ConcatTransform(PG::AffineMatrix{t.m0, t.m1, t.m2, t.m3, t.m4, t.m5});
    }
    // Tries the quicker route for equal small squares first and fills the rectangles one by one
    // when that declines.
    void FillRects(const RectF* rects, size_t count, const ColorPtr& colour) override
    {
        const CPlatformColor* c = Own(colour);
        if (c == nullptr || rects == nullptr)
            return;
        const PG::Color pc = c->ToPlatform();
        if (FillSquaresAsLines(rects, count, pc))
            return;
        m_gc->SaveState();
        for (size_t i = 0; i < count; ++i)
            m_gc->FillRect(PG::RectF{rects[i].left, rects[i].top, rects[i].width, rects[i].height}, pc,
                           PG::CompositingOperation::SourceOver);
        m_gc->RestoreState();
    }
    // Undashed stitch lines go to the platform as straight segments; everything else, dashed
    // stitch lines included, takes the general stroke through Prepare.
    void StrokePath(const BezierPathPtr& path, float width, const ColorPtr& colour, SStrokeStyle style) override
    {
        PG::Color c;
        if (!std::isfinite(width))
            return;
        if (style.stitchLines && style.dashKind == 0) {
            const CPlatformColor* own = Own(colour);
            if (!path || own == nullptr)
                return;
            // Its curves are lines (made by lineToPoint): their end points as straight
            // segments, which the thin-line raster takes.
            m_lines.RemoveAllPoints();
            for (const auto& curve : path->Curves()) {
                const std::vector<PointF>& p = curve->Points();
                if (p.empty())
                    continue;
                m_lines.MoveToPoint(PG::PointD{p[0].x, p[0].y});
                for (size_t i = 3; i < p.size(); i += 3)
                    m_lines.LineToPoint(PG::PointD{p[i].x, p[i].y});
            }
            m_lines.SetLineWidth(width);
            m_gc->StrokeLineSegments(m_lines, own->ToPlatform());
            return;
        }
        PG::BezierPath* platformPath = Prepare(path, colour, c);
        if (platformPath == nullptr)
            return;
        platformPath->SetLineWidth(width);
        std::vector<double> dash;
        // The pattern lengths are divided by the current scale so that they look the same at any
        // zoom. With a = 0.25 and style.scale 1, kind 1 becomes 8 on and 32 off in user units,
        // which the transform shrinks back to 2 and 8. An a of 0, as after a quarter turn, counts
        // as 1.
        if (style.dashKind == 1 || style.dashKind == 2) {
            const double on = style.dashKind == 1 ? 2 : 3, off = style.dashKind == 1 ? 8 : 3;
            double a = std::fabs(m_gc->CurrentTransform().a);
            if (!(a > 0) || !std::isfinite(a))
                a = 1;
            const double s = style.scale;
            // A scale that cannot divide leaves the lengths as they are.
            const double divisor = a * (s > 0 && std::isfinite(s) ? s : 1.0);
            dash = {on / divisor, off / divisor};
        }
        // Set even when the pattern is empty: the converted path is kept between calls and would
        // otherwise still carry the dashes of an earlier stroke.
        platformPath->SetLineDash(std::move(dash), 0);
        m_gc->Stroke(*platformPath, c);
    }
    // Shares the converted path with StrokePath, so filling and then stroking the same shape
    // converts it once.
    void FillPath(const BezierPathPtr& path, const ColorPtr& colour) override
    {
        PG::Color c;
        PG::BezierPath* platformPath = Prepare(path, colour, c);
        if (platformPath == nullptr)
            return;
        platformPath->SetWindingRule(PG::WindingRule::NonZero);
        m_gc->Fill(*platformPath, c);
    }
    void DrawImage(const ImagePtr& image, RectF rect, float fraction) override
    {
        const auto* own = dynamic_cast<const CPlatformImage*>(image.get());
        if (own == nullptr || !own->Platform())
            return;
        const PG::AffineMatrix m = m_gc->CurrentTransform();
        // Device space runs y down: a positive determinant means the user space is
        // flipped, where the picture is turned upright about its rectangle.
        const bool flipped = m.a * m.d - m.b * m.c > 0;
        if (!flipped) {
            m_gc->DrawImage(*own->Platform(), PG::RectF{rect.left, rect.top, rect.width, rect.height},
                            PG::CompositingOperation::SourceOver, fraction);
            return;
        }
        m_gc->SaveState();
        // Turns y over within the rectangle: with top 10 and height 20, picture row 0 lands at 30
        // and row 20 at 10. The save and restore keep this from leaking into later drawing.
        m_gc->ConcatTransform(PG::AffineMatrix{1, 0, 0, -1, rect.left, double(rect.top) + rect.height});
        m_gc->DrawImage(*own->Platform(), PG::RectF{0, 0, rect.width, rect.height}, PG::CompositingOperation::SourceOver,
                        fraction);
        m_gc->RestoreState();
    }
    void Flush() override { m_gc->Flush(); }
    // Each look's path made at the origin becomes one platform stamp: drawn once, then
    // composited at every place (a recording expands it into the plain calls' operations).
    void DrawHandles(const std::vector<SHandleLook>& looks, const std::vector<SHandlePlace>& places) override
    {
        // One stamp per look, even for a look without a shape, because a place refers to its look
        // by index; leaving one out would shift the others.
        std::vector<PG::Stamp> stamps(looks.size());
        CBezierPath shape;
        for (size_t i = 0; i < looks.size(); ++i) {
            if (!looks[i].shapeAt)
                continue;
            shape.removeAllPoints();
            // The shape is made at the origin, as the place's position is added when the stamp is
            // put down.
            looks[i].shapeAt(shape, PointF{0, 0});
            ToPlatformPath(shape, stamps[i].shape);
            stamps[i].shape.SetWindingRule(PG::WindingRule::NonZero);
            for (const SHandleStep& step : looks[i].steps) {
                // As StrokePath and FillPath: another factory's colour or a width that is
                // not a number draws nothing.
                const CPlatformColor* c = Own(step.colour);
                if (c == nullptr || (!step.fill && !std::isfinite(step.width)))
                    continue;
                stamps[i].steps.push_back(PG::StampStep{step.fill ? PG::StampStep::Kind::Fill : PG::StampStep::Kind::Stroke,
                                                        c->ToPlatform(), double(step.width)});
            }
        }
        std::vector<PG::StampPlace> at;
        at.reserve(places.size());
        for (const SHandlePlace& place : places)
            at.push_back(PG::StampPlace{PG::PointD{place.at.x, place.at.y}, place.look});
        m_gc->DrawStamps(stamps, at);
    }

private:
    // Squares of one side under an unturned, evenly scaled transform (the needle dots) as
    // lines across their middles as wide as they are long: the thin-line raster covers
    // each square's area and blends them one after the other, as the fills do, without a
    // general fill each. False for anything else.
    bool FillSquaresAsLines(const RectF* rects, size_t count, const PG::Color& colour)
    {
        // A turned or unevenly scaled transform would not leave the squares as squares, so those
        // go to the general fill.
        const PG::AffineMatrix m = m_gc->CurrentTransform();
        if (count == 0 || m.b != 0 || m.c != 0 || std::fabs(m.a) != std::fabs(m.d))
            return false;
        const float side = rects[0].width;
        // Wider dots would be stroked as one shape, which blends overlaps once.
        if (!(side > 0) || !std::isfinite(side) || side * std::fabs(m.a) > PG::GraphicsContext::kThinLineWidth)
            return false;
        // All squares are checked before the first is added, so a return of false means that
        // nothing has been drawn and the caller can fill the whole list.
        for (size_t i = 0; i < count; ++i)
            if (rects[i].width != side || rects[i].height != side || !std::isfinite(rects[i].left) ||
                !std::isfinite(rects[i].top))
                return false;
        m_lines.RemoveAllPoints();
        m_lines.SetLineWidth(side);
        for (size_t i = 0; i < count; ++i) {
            // A square at left 10, top 20 with side 4 becomes a line from (10, 22) to (14, 22) of
            // width 4, which covers rows 20 to 24.
            const double y = double(rects[i].top) + side / 2.0;
            m_lines.MoveToPoint(PG::PointD{rects[i].left, y});
            m_lines.LineToPoint(PG::PointD{double(rects[i].left) + side, y});
        }
        m_gc->StrokeLineSegments(m_lines, colour);
        return true;
    }
    // Null for an empty pointer as well as for a colour of another class; callers take both as
    // nothing to draw.
    const CPlatformColor* Own(const ColorPtr& colour) const { return dynamic_cast<const CPlatformColor*>(colour.get()); }
    // The platform form of the path, converted once while the path is unchanged (a
    // handle or an edged line is stroked and filled several times); null for a null path
    // or a colour another factory made.
    PG::BezierPath* Prepare(const BezierPathPtr& path, const ColorPtr& colour, PG::Color& c)
    {
        const CPlatformColor* own = Own(colour);
        if (!path || own == nullptr)
            return nullptr;
        // One conversion is remembered. The stamp stands for the geometry alone, so width, dash
        // and winding rule set by a previous call are still on the path and each caller sets what
        // it depends on. The returned pointer refers to m_converted, whose content the next
        // different path replaces.
        const uint64_t stamp = path->GeometryStamp();
        if (stamp != m_convertedStamp) {
            ToPlatformPath(*path, m_converted);
            m_convertedStamp = stamp;
        }
        c = own->ToPlatform();
        return &m_converted;
    }
    std::shared_ptr<PG::GraphicsContext> m_gc;
    PG::BezierPath m_converted;
    PG::BezierPath m_lines; // a stitch run's straight segments
    uint64_t m_convertedStamp = 0; // no path has stamp 0
};

// Contexts made here refer back to this object, so it has to live longer than they do.
class CPlatformFactory final : public IDrawingFactory {
public:
    CPlatformFactory() : m_imageNames(DefaultImageNames()) {}
    std::unique_ptr<IColor> MakeColor(uint8_t r, uint8_t g, uint8_t b, uint8_t a) override
    {
        return std::make_unique<CPlatformColor>(a, r, g, b);
    }
    std::unique_ptr<IGraphicsContext> MakeGraphicsContext(void* platformContext) override
    {
        std::shared_ptr<PG::GraphicsContext> gc;
        // The untyped pointer must be a platform context that a shared_ptr already owns, since
        // shared_from_this relies on that. With a null pointer the context current at this moment
        // is taken.
        if (platformContext != nullptr)
            gc = static_cast<PG::GraphicsContext*>(platformContext)->shared_from_this();
        else
            gc = PG::GraphicsContext::CurrentContext();
        if (!gc)
            return nullptr;
        return std::make_unique<CPlatformContext>(*this, std::move(gc));
    }
    const IImageNames& ImageNames() const override
    {
        if (!m_imageNames)
            throw std::runtime_error("m_imageNames is nullptr!");
        return *m_imageNames;
    }
    ImagePtr MakeImage(const std::vector<uint8_t>& bytes, int width, int height) override;
    // Gives null when no source is installed or the name is unknown, whereas the overload taking
    // bytes gives an image object without a picture.
    ImagePtr MakeImage(std::string_view name) override
    {
        const NamedImageSource source = NamedImages().Get();
        if (!source)
            return nullptr;
        std::shared_ptr<PG::Image> image = source(name);
        if (!image)
            return nullptr;
        return std::make_shared<CPlatformImage>(std::move(image));
    }

private:
    std::unique_ptr<IImageNames> m_imageNames;
};

} // namespace

ImagePtr CPlatformFactory::MakeImage(const std::vector<uint8_t>& bytes, int width, int height)
{
    // The division comes first so that a huge width and height cannot pass through an overflowing
    // product. It alone is too lax: 25 bytes for 2 by 3 pixels give 25 / 4 / 2 = 3, and the exact
    // comparison with 24 then rejects them.
    if (width <= 0 || height <= 0 || bytes.size() / 4 / size_t(width) != size_t(height) ||
        bytes.size() != size_t(width) * size_t(height) * 4)
        return std::make_shared<CPlatformImage>(nullptr);
    auto rep = PG::BitmapImageRep::Create(width, height, 8, 4, true, false, PG::ColorSpaceName::SRGB,
                                          PG::BitmapFormatAlphaNonpremultiplied, width * 4, 32);
    if (!rep)
        return std::make_shared<CPlatformImage>(nullptr);
    // Copied row by row because the target's row length is asked for rather than assumed to equal
    // the source's.
    for (int y = 0; y < height; ++y)
        std::copy_n(bytes.data() + size_t(y) * size_t(width) * 4, size_t(width) * 4,
                    rep->BitmapData() + size_t(y) * size_t(rep->BytesPerRow()));
    auto image = std::make_shared<PG::Image>(PG::SizeF{double(width), double(height)});
    image->AddRepresentation(rep);
    return std::make_shared<CPlatformImage>(std::move(image));
}

std::unique_ptr<IImageNames> DefaultImageNames() { return std::make_unique<CDefaultImageNames>(); }

// Replaces the source for the whole program: factories ask for it at each MakeImage call, so
// existing ones use the new source from then on.
void InstallNamedImageSource(NamedImageSource source) { NamedImages().Set(std::move(source)); }

std::shared_ptr<PG::Image> NamedPlatformImage(std::string_view name)
{
    const NamedImageSource source = NamedImages().Get();
    return source ? source(name) : nullptr;
}

// The returned function and its copies share one folder, lock and cache through the shared_ptr,
// which lives as long as the last copy.
NamedImageSource MakeFolderImageSource(std::filesystem::path folder)
{
    struct Pictures {
        std::filesystem::path folder;
        std::mutex lock;
        std::map<std::string, std::shared_ptr<PG::Image>, std::less<>> read;
    };
    auto pictures = std::make_shared<Pictures>();
    pictures->folder = std::move(folder);
    return [pictures](std::string_view name) -> std::shared_ptr<PG::Image> {
        constexpr size_t kMaxPictureBytes = size_t(1) << 20; // marker pictures are a few hundred bytes
        // Dots and slashes are not accepted, so a name cannot lead out of the folder or bring its
        // own extension. The cast to unsigned char is needed because isalnum is undefined for
        // negative values.
        const bool plain = !name.empty() && name.size() < 128 && std::all_of(name.begin(), name.end(), [](char c) {
            // Cursor pictures carry their hot spot in brackets: "Cursor_Zoom_(3-3)".
            return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '(' || c == ')';
        });
        if (!plain)
            return nullptr;
        // Held through the file read as well, so two threads asking for the same name read it
        // once; the price is that requests for other names wait too.
        std::lock_guard<std::mutex> hold(pictures->lock);
        if (auto it = pictures->read.find(name); it != pictures->read.end())
            return it->second;
        std::shared_ptr<PG::Image> image;
        std::error_code ec;
        const std::filesystem::path file = pictures->folder / (std::string(name) + ".png");
        // The overloads with an error code report failures without throwing. The size is checked
        // before reading, to avoid loading a huge file, and again on the bytes read, because the
        // file can change in between.
        if (std::filesystem::is_regular_file(file, ec) && std::filesystem::file_size(file, ec) <= kMaxPictureBytes && !ec) {
            std::ifstream in(file, std::ios::binary);
            const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            if (bytes.size() <= kMaxPictureBytes)
                image = PG::Image::WithData(bytes.data(), bytes.size());
        }
        // A failed read is stored as null too, so a missing picture is looked for once, and a file
        // added later is not noticed by this source.
        pictures->read.emplace(std::string(name), image);
        return image;
    };
}

std::unique_ptr<IDrawingFactory> MakeFactory_NSGraphicsContext() { return std::make_unique<CPlatformFactory>(); }

// Null when no platform context is current.
std::unique_ptr<IGraphicsContext> MakeContext_NSGraphicsContext(IDrawingFactory& factory)
{
    return factory.MakeGraphicsContext(nullptr);
}

std::unique_ptr<IGraphicsContext> MakeContext_NSGraphicsContext(IDrawingFactory& factory,
                                                                std::shared_ptr<PG::GraphicsContext> platform)
{
    if (!platform)
        return nullptr;
    // Passing the raw pointer does not lose ownership: the factory takes a new share from it
    // before the parameter goes away.
    return factory.MakeGraphicsContext(platform.get());
}

namespace {
struct GCHolder {
    std::unique_ptr<IDrawingFactory> factory;
    std::unique_ptr<IGraphicsContext> context;
    ~GCHolder() { context.reset(); } // the context never outlives its factory
};
} // namespace

// The first value is borrowed from the second and valid only while that is held. It is null when
// no platform context is current, though the holder is still returned. The holder's type is hidden
// behind void, but its destructor still runs.
std::pair<IGraphicsContext*, std::shared_ptr<void>> CreateGC_OSX()
{
    auto holder = std::make_shared<GCHolder>();
    holder->factory = MakeFactory_NSGraphicsContext();
    holder->context = holder->factory->MakeGraphicsContext(nullptr);
    IGraphicsContext* gc = holder->context.get();
    return {gc, std::move(holder)};
}

// Does not call fn when there is no current context. The holder stays in scope until fn returns,
// so the reference must not be kept beyond the call.
void WithGC_OSX(const std::function<void(IGraphicsContext&)>& fn)
{
    auto [gc, holder] = CreateGC_OSX();
    if (gc != nullptr)
        fn(*gc);
}

std::string_view ImageName(const IGraphicsContext& gc, EImageNames e) { return gc.Factory().ImageNames().NameFromEnum(e); }

} // namespace QorSoftware::VodApp::Drawing

/*
 * Turns the stored points of motifs into small stroked pictures for the picker and exposes the
 * picker's items to bindings. A MotifItem owns two cached images, plain and selected, and is
 * itself their maker: when one asks for its picture, make tells them apart by address and draws
 * with the colour captured at creation. Drawing reads the points under the database lock, builds a
 * path, fits it to the thumbnail and strokes it into a bitmap.
 */
#include "SkeinhubUI1/ObjectViews/OtherUI/MotifPicker/MotifItems.h"

#include "CanFileManager/LineGenerators.h"
#include "GeometryDrawing/CurveToPath.h"
#include "MotifManager/MultiMotifCachedDb.h"
#include "Platform/AppKit/Theme.h"
#include "Platform/Graphics/AffineMatrix.h"
#include "Platform/Graphics/BitmapImageRep.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/Graphics/Image.h"

#include <algorithm>
#include <cmath>
#include <limits>

using namespace QorPlatform;
using Foundation::Value;
using QorSoftware::CommonTypes::PointI;

namespace {

// Thumbnails are small: anything past this edge is refused rather than allocated.
constexpr double kMaxThumbnailEdge = 4096;
constexpr int kSizingPasses = 5;

// Starts inside out, with the minimum at plus and the maximum at minus infinity, so the first
// point sets all four edges. If no point is added, x1 stays below x0, which OutlineBoundsSize uses
// to detect an empty box.
struct Bounds {
    double x0 = std::numeric_limits<double>::infinity(), y0 = x0;
    double x1 = -std::numeric_limits<double>::infinity(), y1 = x1;
    void Add(Graphics::PointD p)
    {
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
};

// The box of every point of the path, its curves' control points included.
Bounds PathBounds(const Graphics::BezierPath& path)
{
    Bounds b;
    for (const auto& e : path.Elements()) {
        // A curve carries two control points and an end point, a close carries none and the other
        // kinds one. A curve lies within the hull of its points, so the box may be too large but
        // never too small.
        const int count = e.kind == Graphics::PathElementKind::CurveTo ? 3
                          : e.kind == Graphics::PathElementKind::ClosePath ? 0
                                                                           : 1;
        for (int i = 0; i < count; ++i)
            b.Add(e.points[i]);
    }
    return b;
}

// The motif of the databases (no fallback), its points and corner flags read under the lock.
bool ReadMotifPoints(int64_t motifID, std::vector<PointI>& points, std::vector<int32_t>& corners)
{
    points.clear();
    corners.clear();
    // The identifier takes 32 bits, so a larger number would be cut down to some other motif's id.
    if (motifID < std::numeric_limits<int32_t>::min() || motifID > std::numeric_limits<int32_t>::max())
        return false;
    // Held until the function returns. The motif is declared later and so is released before the
    // lock is, and callers work on copied points without holding it.
    MotifRun::CMultiMotifDbLock lock;
    auto* db = lock.get();
    if (!db)
        return false;
    auto motif = db->MakeMotifByID(MotifRun::MotifIdentifier(true, int32_t(motifID)), false);
    if (!motif)
        return false;
    MotifRun::CMotifHelper::ExtractPoints(*motif, points, corners);
    return true;
}

Graphics::Color FromPalette(const Graphics::Color& c) { return c; }

} // namespace

// Both colours are read from the current palette at each call, so a new look shows at the next
// call, while an existing MotifItem keeps the colours it was made with.
Graphics::Color MotifControlTextColour() { return FromPalette(AppKit::Theme::CurrentPalette().text); }
Graphics::Color MotifSelectedControlTextColour() { return FromPalette(AppKit::Theme::CurrentPalette().accentText); }

// CachedImageGridItem asks for "image" and "imageSelected" by these very names, so they must
// change together.
void MotifItem::Describe(Foundation::ClassBuilder<MotifItem>& c)
{
    c.Property("index", [](const MotifItem& i) { return Value(i.m_index); })
        .Property("motifID", [](const MotifItem& i) { return Value(i.m_motifID); })
        .Property("imageSize", [](const MotifItem& i) { return Value(i.imageSize()); })
        .Property("image", [](const MotifItem& i) { return Value(i.m_image); })
        .Property("imageSelected", [](const MotifItem& i) { return Value(i.m_imageSelected); })
        .Property("tooltip", &MotifItem::tooltip)
        .Property("description", &MotifItem::description);
}

std::shared_ptr<MotifItem> MotifItem::motifItemWithIndex(int index, int motifID, Foundation::Size imageSize)
{
    auto item = Foundation::Make<MotifItem>();
    item->m_index = index;
    item->m_motifID = motifID;
    item->setImageSize(imageSize);
    // Read here on the main thread: the look may change there while a thumbnail is drawn.
    item->m_colour = MotifControlTextColour();
    item->m_selectedColour = MotifSelectedControlTextColour();
    // The item owns both cached images, so they get it as their maker only through a weak pointer;
    // a strong one would form a cycle that is never freed.
    const std::weak_ptr<QorCachedImageMake> maker = std::static_pointer_cast<QorCachedImageMake>(item);
    item->m_image = Foundation::Make<QorCachedImage>(maker);
    item->m_imageSelected = Foundation::Make<QorCachedImage>(maker);
    return item;
}

// Returns a copy taken under the lock, as the size may be set while a thumbnail is being drawn on
// another thread.
Foundation::Size MotifItem::imageSize() const
{
    std::lock_guard lock(m_sizeLock);
    return m_imageSize;
}

void MotifItem::setImageSize(Foundation::Size size)
{
    std::lock_guard lock(m_sizeLock);
    m_imageSize = size;
}

std::string MotifItem::description() const
{
    return "index = " + std::to_string(m_index) + "; motifID = " + std::to_string(m_motifID);
}

void MotifItem::setIsDoneWith()
{
    for (const auto& cached : {m_image, m_imageSelected})
        if (cached)
            cached->setState(QorCachedImage::kDoneWith);
}

// Any cached image that is not one of this item's two gets null.
std::shared_ptr<Graphics::Image> MotifItem::make(QorCachedImage& cached)
{
    if (&cached == m_image.get())
        return makeImage(false);
    if (&cached == m_imageSelected.get())
        return makeImage(true);
    return nullptr;
}

std::shared_ptr<Graphics::Image> MotifItem::makeImage(bool selected) const
{
    return imageFromMotif(m_motifID, imageSize(), selected ? m_selectedColour : m_colour, logicalPixelScale,
                          devicePixelScale);
}

// The result of the read can be ignored because ReadMotifPoints clears both lists first, so a
// failure shows up as an empty point list.
bool MotifItem::pointsForMotifID(int motifID, std::vector<PointI>& points, std::vector<int>& corners)
{
    std::vector<int32_t> flags;
    ReadMotifPoints(motifID, points, flags);
    corners.assign(flags.begin(), flags.end());
    return !points.empty() && points.size() == corners.size();
}

std::shared_ptr<Graphics::Image> MotifItem::imageFromMotif(int64_t motifID, Foundation::Size imageSize,
                                                           Graphics::Color colour, float logicalPixelScale,
                                                           float devicePixelScale)
{
    std::vector<PointI> points;
    std::vector<int32_t> corners;
    if (!ReadMotifPoints(motifID, points, corners))
        return nullptr;
    // Sizes are rounded to whole pixels, halves upwards: 47.5 becomes 48.
    return StrokedOutlineImage(points, corners, std::floor(imageSize.width + 0.5), std::floor(imageSize.height + 0.5),
                               colour, logicalPixelScale, devicePixelScale);
}

namespace {

Graphics::BezierPath OutlinePath(const std::vector<PointI>& points, const std::vector<int32_t>& corners)
{
    return QorSoftware::ObjC::DrawCurveToPath(points.data(), corners.data(), int32_t(points.size()), false, false,
                                              false);
}

} // namespace

// Measures the path without its line width. The negated test catches the inside-out box of an
// empty path, while a straight level line passes with a height of 0.
Foundation::Size OutlineBoundsSize(const std::vector<PointI>& points, const std::vector<int32_t>& corners)
{
    if (points.empty() || points.size() != corners.size())
        return {0, 0};
    const Bounds b = PathBounds(OutlinePath(points, corners));
    if (!(b.x1 >= b.x0 && b.y1 >= b.y0))
        return {0, 0};
    return {b.x1 - b.x0, b.y1 - b.y0};
}

std::shared_ptr<Graphics::Image> StrokedOutlineImage(const std::vector<PointI>& points,
                                                     const std::vector<int32_t>& corners, double W, double H,
                                                     Graphics::Color colour, float logicalPixelScale,
                                                     float devicePixelScale)
{
    if (points.empty() || points.size() != corners.size())
        return nullptr;
    // One pixel is kept free on each side, so an edge of 3 leaves a single pixel to draw in.
    // Written as a negated test so that NaN is refused too.
    if (!(W >= 3 && H >= 3 && W <= kMaxThumbnailEdge && H <= kMaxThumbnailEdge))
        return nullptr;
    auto path = OutlinePath(points, corners);
    const Bounds b = PathBounds(path);
    double rx = 0, ry = 0, rw = 0, rh = 0;
    float s = 0;
    // The line width depends on the scale and the scale on the stroked bounds: a few
    // rounds settle both.
    for (int pass = 0; pass < kSizingPasses; ++pass) {
        // A stroke reaches half its width beyond the path, so the box grows by that much on every
        // side.
        const double half = path.LineWidth() / 2;
        rx = b.x0 - half;
        ry = b.y0 - half;
        rw = b.x1 - b.x0 + 2 * half;
        rh = b.y1 - b.y0 + 2 * half;
        // The tighter direction decides: a stroked box 196 wide and 98 high in a 100 by 100
        // thumbnail gives min(98 / 98, 98 / 196) = 0.5.
        s = float(std::min((H - 2) / rh, (W - 2) / rw));
        // A single point with no line width would divide by zero; the infinite scale is caught
        // here.
        if (!std::isfinite(s) || s <= 0)
            return nullptr;
        // The width is in path units and is scaled when drawn. At a scale of 0.5, a
        // devicePixelScale of 1 adds 2 units, which come out as 1 pixel, while logicalPixelScale
        // shrinks and grows with the motif.
        path.SetLineWidth(double(devicePixelScale) / s + logicalPixelScale);
    }
    auto rep = Graphics::BitmapImageRep::Create(int32_t(W), int32_t(H), 8, 4, true, false,
                                                Graphics::ColorSpaceName::CalibratedRGB, 0, int32_t(W) * 4, 32);
    auto context = rep ? Graphics::GraphicsContext::WithBitmapImageRep(rep) : nullptr;
    if (!context)
        return nullptr;
    // Moves the middle of the stroked box to the origin, scales it with y turned over, then moves
    // it to the middle of the bitmap: for a width of 100, 98 / 2 + 1 = 50. The order matters,
    // since scaling first would scale the offset too.
    const auto transform = Graphics::AffineMatrix::Translation(-(rx + rw / 2), -(ry + rh / 2))
                               .Then(Graphics::AffineMatrix::Scaling(s, -s))
                               .Then(Graphics::AffineMatrix::Translation((W - 2) / 2 + 1, (H - 2) / 2 + 1));
    context->ConcatTransform(transform);
    context->Stroke(path, colour);
    // The context is let go before the bitmap goes to the image, so nothing here can still draw
    // into it.
    context.reset();
    auto image = std::make_shared<Graphics::Image>(Graphics::SizeF{W, H});
    // The same size as the image, so one pixel of the bitmap covers one unit.
    rep->SetSize({W, H});
    image->AddRepresentation(rep);
    return image;
}

void CategoryItem::Describe(Foundation::ClassBuilder<CategoryItem>& c)
{
    c.Property("categoryName", [](const CategoryItem& i) { return Value(i.categoryName); })
        .Property("categoryID", [](const CategoryItem& i) { return Value(int64_t(i.categoryID)); })
        .Property("description", &CategoryItem::description);
}

// Nil stays nil, and a number counts as the selected flag, with 0 giving the plain text colour. A
// value of another kind comes back as the name of its class, not as a colour.
Value TextColorForSelected::Transform(const Value& v) const
{
    if (v.IsNil())
        return {};
    if (!v.IsNumber())
        return Value(ClassNameOf(v));
    const auto c = v.AsBool() ? MotifSelectedControlTextColour() : MotifControlTextColour();
    return Value(Foundation::Colour{c.red, c.green, c.blue, c.alpha});
}

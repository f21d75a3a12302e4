/*
 * Draws the editing view's shapes, selection handles, design pictures and stitch markers on a
 * platform graphics context. Shapes become a BezierPath and reach the context through Fill and
 * Stroke, while pictures become a CCachedImage and reach it through DrawDesignBitmap. Both ways do
 * nothing without a context. Tracker colours, handle sizes and dashes come from one palette looked
 * up by kind, which DrawRectTrackers combines with the handle methods. Handle sizes are given in
 * screen units and divided by the zoom passed to each call; m_zoom only sets the resolution of
 * generated design pictures.
 */
#include "EmbroideryEditing/Window/DrawContext.h"

#include "EmbroideryEditing/ConfigureSettings.h"
#include "GeometryDrawing/CurveToPath.h"
#include "GeometryDrawing/MeasurementArrow.h"
#include "Fundamentals/TextEncodings.h"
#include "Graphics/ColourMap32bit.h"
#include "Graphics/PlatformImageBridge.h"
#include "Qh4/Drawing/DesignBitmap.h"
#include "Qh4/Drawing/DesignBounds.h"
#include "Qh4/Emb/EmbSubDesign.h"
#include "Platform/Graphics/BitmapImageRep.h"
#include "Platform/Graphics/Image.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <map>

namespace QorSoftware::EmbroideryEditing {

using CommonTypes::PointF;
using CommonTypes::PointI;
using CommonTypes::RectF;
using CommonTypes::RectI;
using CommonTypes::SizeI;
using Maths::AffineTransform;
using QorPlatform::Graphics::AffineMatrix;
using QorPlatform::Graphics::BezierPath;
using QorPlatform::Graphics::Color;
using QorPlatform::Graphics::PointD;
using dcRGBA = IDrawContext::dcRGBA;

namespace {

// Straight-alpha words 0xAABBGGRR, top row first; null for an empty picture.
std::shared_ptr<QorPlatform::Graphics::Image> ImageFromPixels(const uint32_t* pixels, SizeI size,
                                                              bool premultiplied = false)
{
    // The length of the buffer is not known here: the caller must make sure that pixels holds
    // width * height words.
    if (pixels == nullptr || size.width <= 0 || size.height <= 0)
        return nullptr;
    auto image = std::make_shared<QorPlatform::Graphics::Image>();
    if (!Graphics::NSImageFromABGR(*image, uint32_t(size.width), uint32_t(size.height), pixels, premultiplied,
                                   Graphics::eNSImageColorspace_sRGB, Graphics::eNSImageNotFlipped))
        return nullptr;
    return image;
}

constexpr dcRGBA kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr dcRGBA kBlack{0.0f, 0.0f, 0.0f, 1.0f};
constexpr double kDegreesToRadians = 0.017453292522222223;
// The marker pictures are this many pixels square.
constexpr int32_t kMarkerSize = 16;

// Maps 0 to 255 onto 0 to 1 with full opacity; Dimmed lowers the alpha later for inactive
// trackers.
constexpr dcRGBA TrackerRgb255(int r, int g, int b) { return dcRGBA{float(r) / 255.0f, float(g) / 255.0f, float(b) / 255.0f, 1.0f}; }

// The suite's trackers: black frames; green handles on designs (2, 4, 5), orange on
// groups (6, 7; 7 the dashed group outline), the selection tools' own colours, and a
// white (black for the bead shape tool's) stroke under the outlines of the busy kinds.
const std::map<int32_t, TrackerParams>& TrackerPalette()
{
    const dcRGBA green = TrackerRgb255(60, 148, 1), orange = TrackerRgb255(255, 144, 0), yellow = TrackerRgb255(255, 255, 0);
    // A row gives line colour, fill colour, optional underneath colour, handle size, dash pattern
    // and whether the edge triangles are drawn. The table is built on the first call and stays in
    // place, so pointers into it remain valid.
    static const std::map<int32_t, TrackerParams> table{
        {0, {kBlack, kWhite, {}, 5.0f, {}, true}},
        {1, {kBlack, TrackerRgb255(107, 143, 237), {}, 5.0f, {}, true}},
        {2, {kBlack, green, kWhite, 5.0f, {}, true}},
        {3, {kBlack, TrackerRgb255(194, 237, 166), {}, 5.0f, {}, true}},
        {4, {kBlack, green, kWhite, 5.0f, {}, true}},
        {5, {kBlack, green, kWhite, 5.0f, {}, true}},
        {6, {kBlack, orange, kWhite, 5.0f, {}, false}},
        {7, {kBlack, orange, kWhite, 5.0f, {5.0, 5.0}, false}},
        {8, {kBlack, TrackerRgb255(233, 79, 216), {}, 5.0f, {}, true}},
        {9, {kBlack, yellow, kWhite, 5.0f, {}, false}},
        {10, {TrackerRgb255(0, 255, 255), kBlack, kBlack, 5.0f, {}, false}},
        {11, {TrackerRgb255(255, 0, 0), kBlack, kBlack, 5.0f, {}, false}},
        {12, {kBlack, kWhite, {}, 5.0f, {}, true}},
        {13, {kBlack, yellow, {}, 5.0f, {}, true}},
    };
    return table;
}

// Replaces the alpha rather than scaling it, so every inactive colour ends up equally faint.
dcRGBA Dimmed(dcRGBA colour, bool active)
{
    if (!active)
        colour.alpha = kInactiveAlpha;
    return colour;
}

Color ToColor(dcRGBA c) { return Color{c.red, c.green, c.blue, c.alpha}; }

// Applies the matrix to the offset (a, b) and adds the result to the centre. With a quarter turn
// (m0 = 0, m1 = 1, m2 = -1, m3 = 0), centre (100, 50) and offset (5, 0) give (100, 55).
PointF Offset(PointF centre, const AffineTransform& t, float a, float b)
{
    // The centre is moved, not transformed.
    return PointF{centre.x + t.m4 + t.m0 * a + t.m2 * b, centre.y + t.m5 + t.m1 * a + t.m3 * b};
}

// Rounds halves away from zero on both sides: 2.5 gives 3 and -2.5 gives -3. A plain floor(v +
// 0.5) would turn -2.5 into -2, so mirrored shapes would round differently.
float RoundHalfAway(float v) { return v < 0 ? -std::floor(-v + 0.5f) : std::floor(v + 0.5f); }

// The path closes itself, so callers list each corner once.
BezierPath PolygonPath(const std::vector<PointF>& points)
{
    BezierPath path;
    for (size_t i = 0; i < points.size(); ++i) {
        if (i == 0)
            path.MoveToPoint({points[i].x, points[i].y});
        else
            path.LineToPoint({points[i].x, points[i].y});
    }
    path.ClosePath();
    return path;
}

std::vector<uint32_t> MakeMarker(int32_t stitchType)
{
    // Pixels start fully transparent, and the ones outside a marker's shape stay that way.
    std::vector<uint32_t> px(size_t(kMarkerSize * kMarkerSize), 0);
    // The centre is 7.5, between the two middle pixels, which keeps the pictures symmetric. The
    // stop bar thus covers rows 6 to 9 and columns 3 to 12.
    const float c = (kMarkerSize - 1) / 2.0f;
    for (int32_t y = 0; y < kMarkerSize; ++y)
        for (int32_t x = 0; x < kMarkerSize; ++x) {
            const float dx = float(x) - c, dy = float(y) - c, r = std::hypot(dx, dy);
            uint32_t& p = px[size_t(y * kMarkerSize + x)];
            if (stitchType == 1 && r <= 7.5f && r >= 3.0f) {
                // A ring of four thread colours.
                static constexpr std::array<uint32_t, 4> quadrant{0xFF2020E0u, 0xFF20C020u, 0xFFE04020u, 0xFF20D0F0u};
                // The index adds 1 left of the centre and 2 where dy is negative. Pixel (12, 3)
                // has dx 4.5 and dy -4.5, a radius of about 6.4, and takes entry 2.
                p = quadrant[size_t((dx >= 0 ? 0 : 1) + (dy >= 0 ? 0 : 2))];
            } else if (stitchType == 2 && r <= 7.5f) {
                // A red disc with a white bar.
                p = (std::abs(dy) <= 1.5f && std::abs(dx) <= 4.5f) ? 0xFFFFFFFFu : 0xFF1010D0u;
            } else if (stitchType == 3 && (std::abs(dx - dy) <= 1.0f || std::abs(dx + dy) <= 1.0f) && r <= 7.5f) {
                // A black cross.
                p = 0xFF000000u;
            }
        }
    return px;
}

} // namespace

// Returns null for a kind outside the palette; the callers then use black, the default handle
// size, triangles and no underneath stroke.
const TrackerParams* TrackerParamsOf(IDrawContext::TrackerParamsType kind)
{
    const auto it = TrackerPalette().find(kind);
    return it == TrackerPalette().end() ? nullptr : &it->second;
}

// Pictures for types 1 to 3 are made together on the first call. Any other type gets an empty
// vector, and the reference stays valid in both cases.
const std::vector<uint32_t>& CommandMarkerPicture(int32_t stitchType)
{
    static const std::array<std::vector<uint32_t>, 3> markers{MakeMarker(1), MakeMarker(2), MakeMarker(3)};
    static const std::vector<uint32_t> none;
    return stitchType >= 1 && stitchType <= 3 ? markers[size_t(stitchType - 1)] : none;
}

// Null means that the type has no marker. These names are also the keys CommandMarkerImageNamed
// searches by, so both must cover the same types.
const char* CommandMarkerName(int32_t stitchType)
{
    switch (stitchType) {
    case 1:
        return "CommandMarkerColorLarge";
    case 2:
        return "CommandMarkerStopLarge";
    case 3:
        return "CommandMarkerTrimLarge";
    default:
        return nullptr;
    }
}

std::shared_ptr<QorPlatform::Graphics::Image> CommandMarkerImageNamed(std::string_view name)
{
    // Made once: the markers are drawn for every stitch command of every pass.
    static const std::array<std::shared_ptr<QorPlatform::Graphics::Image>, 3> images{
        ImageFromPixels(CommandMarkerPicture(1).data(), SizeI{kMarkerSize, kMarkerSize}),
        ImageFromPixels(CommandMarkerPicture(2).data(), SizeI{kMarkerSize, kMarkerSize}),
        ImageFromPixels(CommandMarkerPicture(3).data(), SizeI{kMarkerSize, kMarkerSize})};
    // The loop stays within the types that have a name, because comparing a string_view with a
    // null pointer is not allowed.
    for (int32_t type = 1; type <= 3; ++type)
        if (name == CommandMarkerName(type))
            return images[size_t(type - 1)];
    return nullptr;
}

// A zoom that is zero, negative or NaN becomes 1. The context may be null: the methods that use it
// test it first.
CDrawContext::CDrawContext(std::shared_ptr<QorPlatform::Graphics::GraphicsContext> context, float zoom)
    : m_context(std::move(context)), m_zoom(zoom > 0 ? zoom : 1.0f)
{
}

optional<RectI> CDrawContext::GetDrawingRectangle()
{
    if (!m_context)
        return {};
    const QorPlatform::Graphics::RectF clip = m_context->ClipBoundingBox();
    // Rounds outwards so that partly covered units are included: x 1.5 with width 10 gives left 1
    // and right 12.
    const double left = std::floor(clip.x), top = std::floor(clip.y);
    const double right = std::ceil(clip.x + clip.width), bottom = std::ceil(clip.y + clip.height);
    // The negated test refuses NaN as well as an empty clip. The limits are tested before the
    // casts, since converting a double outside the int32_t range is undefined.
    if (!(right > left && bottom > top) || left < INT32_MIN || top < INT32_MIN || right > INT32_MAX ||
        bottom > INT32_MAX)
        return {};
    return RectI{int32_t(left), int32_t(top), int32_t(right), int32_t(bottom)};
}

// Sets the width on the caller's path, which is why the path is not const. A dash pattern set
// earlier stays in force, so dashed shapes set theirs before calling.
void CDrawContext::Stroke(BezierPath& path, dcRGBA colour, double width)
{
    if (!m_context)
        return;
    path.SetLineWidth(width);
    m_context->Stroke(path, ToColor(colour));
}

void CDrawContext::Fill(const BezierPath& path, dcRGBA colour)
{
    if (m_context)
        m_context->Fill(path, ToColor(colour));
}

void CDrawContext::DrawHandle(const BezierPath& shape, float zoom, dcRGBA line, dcRGBA fill,
                              optional<dcRGBA> underneath)
{
    // A copy is needed because Stroke changes the path.
    BezierPath path = shape;
    // One screen unit at the given zoom: at zoom 4 the line is 0.25 units wide. The zoom must not
    // be zero here or in the handle methods.
    const double width = 1.0 / zoom;
    if (underneath)
        Stroke(path, *underneath, width);
    // The fill goes down before the line, so it cannot cover the inner half of the outline.
    Fill(path, fill);
    Stroke(path, line, width);
}

std::unique_ptr<ICachedImage> CDrawContext::GenerateDesignBitmap(const Qh4::IEmbSubDesign& design, float,
                                                                 const AffineTransform& scale)
{
    // The scale only decides how many pixels the picture gets; its rectangle stays in design
    // units. The float argument is ignored.
    return DesignPicture(design, scale, {});
}

std::unique_ptr<ICachedImage> CDrawContext::GenerateDesignBitmap(const Qh4::IEmbSubDesign& design,
                                                                 Qh4::Drawing::StitchFilter filter)
{
    // An identity scale leaves the resolution to m_zoom alone.
    return DesignPicture(design, AffineTransform{}, std::move(filter));
}

std::unique_ptr<ICachedImage> CDrawContext::DesignPicture(const Qh4::IEmbSubDesign& design,
                                                          const AffineTransform& scale,
                                                          Qh4::Drawing::StitchFilter filter)
{
    const RectI bounds = Qh4::GetBoundsIncludingOtherDrawables(design, 0);
    // Converting to double before subtracting keeps very wide bounds from overflowing int32_t.
    const double w = double(bounds.right) - bounds.left, h = double(bounds.bottom) - bounds.top;
    if (!(w > 0) || !(h > 0))
        return nullptr;
    // Screen pixels per design unit under the element's scale, within the size limit.
    const double scaleFactor = std::sqrt(std::abs(double(scale.m0) * scale.m3 - double(scale.m1) * scale.m2));
    // The factor is the square root of the determinant: scales of 2 and 8 give 4, and a pure
    // rotation gives 1. A collapsed matrix gives 0, which is replaced by 1 so that the zoom does
    // not vanish.
    double zoom = double(m_zoom) * (scaleFactor > 0 ? scaleFactor : 1.0);
    // Pixel count grows with the square of the zoom, hence the root. With w and h of 992 the
    // padded area is 1000 by 1000, so the zoom is held to sqrt(kMaxDesignPicturePixels) / 1000.
    zoom = std::min(zoom, std::sqrt(kMaxDesignPicturePixels / ((w + 8) * (h + 8))));
    auto params = Qh4::Drawing::EmbStitchDrawingParams::Make3D(Qh4::Drawing::CutOutFill{}, -1.0f,
                                                               Qh4::Drawing::NoFlags, {});
    // Uses the same box the zoom limit was worked out from.
    params.boundsOverride = bounds;
    params.stitchFilter = std::move(filter);
    std::vector<uint32_t> pixels;
    SizeI size;
    Qh4::BitmapFromDesignTransform mapping;
    Make3dBitmapFromDesigns(Qh4::COneOrManyDesigns(design), params, float(zoom), pixels, size, 0u, &mapping);
    // ImageFromPixels cannot check the buffer, so its length is tested here. The factors are
    // widened before multiplying, so the product is not computed in 32 bits.
    if (size.width <= 0 || size.height <= 0 || pixels.size() < size_t(size.width) * size_t(size.height))
        return nullptr;
    // These pixels are passed as already multiplied by alpha, unlike those of the markers and of
    // DrawBitmap.
    auto image = ImageFromPixels(pixels.data(), size, true);
    if (!image)
        return nullptr;
    // The picture's corners in design units.
    float x0 = 0, y0 = 0, x1 = float(size.width), y1 = float(size.height);
    mapping.TransformPoint(x0, y0, true);
    mapping.TransformPoint(x1, y1, true);
    // The rectangle carries the placement, so DrawDesignBitmap needs neither the zoom nor the
    // mapping.
    return std::make_unique<CCachedImage>(std::move(image), RectF{x0, y0, x1 - x0, y1 - y0});
}

// The picture keeps its own size, one unit per pixel from the origin; the transform given when
// drawing has to place it.
std::unique_ptr<ICachedImage> CDrawContext::GenerateDesignBitmap(const Graphics::CColourMap32bit& picture)
{
    const SizeI size = picture.GetSize();
    if (size.width <= 0 || size.height <= 0)
        return nullptr;
    auto image = std::make_shared<QorPlatform::Graphics::Image>();
    if (!Graphics::NSImageFromCM32(*image, picture, Graphics::eNSImageColorspace_sRGB, Graphics::eNSImageNotFlipped))
        return nullptr;
    return std::make_unique<CCachedImage>(std::move(image), RectF{0, 0, float(size.width), float(size.height)});
}

void CDrawContext::DrawDesignBitmap(const AffineTransform& transform, const ICachedImage& image)
{
    // Only images of this class can be drawn; another ICachedImage is skipped without notice.
    const auto* cached = dynamic_cast<const CCachedImage*>(&image);
    if (cached == nullptr || !m_context)
        return;
    // With top 10 and height 20 the flip below maps y to 40 - y, which swaps 10 and 30: the
    // picture turns over but stays within its rectangle.
    const RectF r = cached->GetRect();
    // Saving and restoring the state keeps both transforms from reaching later drawing.
    m_context->SaveState();
    m_context->ConcatTransform(AffineMatrix{transform.m0, transform.m1, transform.m2, transform.m3, transform.m4,
                                            transform.m5});
    // Pictures are drawn upright in a y-up space: turn the top row to the rectangle's top.
    m_context->ConcatTransform(AffineMatrix{1, 0, 0, -1, 0, double(r.top) * 2 + r.height});
    m_context->DrawImage(cached->GetImage(), QorPlatform::Graphics::RectF{r.left, r.top, r.width, r.height},
                         QorPlatform::Graphics::CompositingOperation::SourceOver, 1.0);
    m_context->RestoreState();
}

// Takes straight-alpha pixels and draws them into rect in current coordinates. The image is built
// anew for each call, and a buffer shorter than the size requires draws nothing.
void CDrawContext::DrawBitmap(const std::vector<uint32_t>& pixels, SizeI size, const RectF& rect)
{
    if (size.width <= 0 || size.height <= 0 || pixels.size() < size_t(size.width) * size_t(size.height))
        return;
    auto image = ImageFromPixels(pixels.data(), size);
    if (!image)
        return;
    DrawDesignBitmap(AffineTransform{}, CCachedImage(std::move(image), rect));
}

void CDrawContext::DrawCurveShape(const std::vector<PointF>& points, const std::vector<int32_t>& kinds, size_t count,
                                  dcRGBA lineColour, float lineWidth, optional<dcRGBA> fillColour, bool closed,
                                  bool threePointCurves, optional<dcRGBA> underneath)
{
    // The count is cut to the shorter of the two lists, so a mismatch cannot read past either.
    count = std::min({count, points.size(), kinds.size()});
    if (count == 0)
        return;
    // Works on a copy with whole-unit coordinates. The triangle handles come through here too, so
    // their corners are rounded, while square handles are not.
    std::vector<PointF> rounded(points.begin(), points.begin() + ptrdiff_t(count));
    for (PointF& p : rounded)
        p = PointF{RoundHalfAway(p.x), RoundHalfAway(p.y)};
    BezierPath path = ObjC::DrawCurveToPath(rounded.data(), kinds.data(), count, closed, false, threePointCurves);
    if (fillColour)
        Fill(path, *fillColour);
    // The wider stroke shows on both sides of the line: a line width of 2 gives 5 underneath,
    // leaving 1.5 visible on each side.
    if (underneath)
        Stroke(path, *underneath, lineWidth * 2.5);
    Stroke(path, lineColour, lineWidth);
}

void CDrawContext::DrawDashCurveShape(const std::vector<PointI>& points, const std::vector<int32_t>& kinds,
                                      size_t count, dcRGBA lineColour, float lineWidth, bool closed,
                                      bool threePointCurves, optional<dcRGBA> underneath, optional<dcRGBA> gaps)
{
    count = std::min({count, points.size(), kinds.size()});
    if (count == 0)
        return;
    std::vector<PointF> pointsF;
    for (size_t i = 0; i < count; ++i)
        pointsF.push_back(PointF{float(points[i].x), float(points[i].y)});
    BezierPath path = ObjC::DrawCurveToPath(pointsF.data(), kinds.data(), count, closed, false, threePointCurves);
    // The lengths are in path units and are not divided by a zoom, unlike the tracker dashes.
    path.SetLineDash({5.0, 5.0}, 0.0);
    if (underneath)
        Stroke(path, *underneath, lineWidth);
    Stroke(path, lineColour, lineWidth);
    if (gaps) {
        // Starting 5 units into the pattern begins with a gap, so this stroke falls exactly
        // between the dashes already drawn.
        path.SetLineDash({5.0, 5.0}, 5.0);
        Stroke(path, *gaps, lineWidth);
    }
}

namespace {
BezierPath CubicPath(const std::vector<PointF>& points, size_t count)
{
    BezierPath path;
    count = std::min(count, points.size());
    if (count == 0)
        return path;
    path.MoveToPoint({points[0].x, points[0].y});
    // The first point starts the path and each further three make one segment of two controls and
    // an end. Four points give one segment and seven give two; six give one, with the last two
    // ignored. Writing i + 2 < count avoids an unsigned subtraction that would wrap for short
    // lists.
    for (size_t i = 1; i + 2 < count; i += 3)
        path.CurveToPoint({points[i + 2].x, points[i + 2].y}, {points[i].x, points[i].y},
                          {points[i + 1].x, points[i + 1].y});
    return path;
}
} // namespace

void CDrawContext::DrawPolyCubicBezier(const std::vector<PointF>& points, size_t count, dcRGBA lineColour,
                                       float lineWidth, optional<dcRGBA> fillColour, bool closed, bool,
                                       optional<dcRGBA> underneath)
{
    BezierPath path = CubicPath(points, count);
    if (path.IsEmpty())
        return;
    // Closing before any drawing gives the stroke a closing edge as well.
    if (closed)
        path.ClosePath();
    if (fillColour)
        Fill(path, *fillColour);
    if (underneath)
        Stroke(path, *underneath, lineWidth);
    Stroke(path, lineColour, lineWidth);
}

void CDrawContext::FillPolyCubicBezier(const std::vector<PointF>& points, size_t count, dcRGBA colour)
{
    const BezierPath path = CubicPath(points, count);
    if (!path.IsEmpty())
        Fill(path, colour);
}

void CDrawContext::DrawSquareCenteredOnPoint(PointF centre, const AffineTransform& rotation, float zoom,
                                             dcRGBA lineColour, dcRGBA fillColour, float halfSide,
                                             optional<dcRGBA> underneath)
{
    // Keeps the handle's size on screen constant: a half side of 5 at zoom 2 is 2.5 units, so the
    // square still measures 10 on screen. The rotation turns the corners about the centre.
    const float s = halfSide / zoom;
    DrawHandle(PolygonPath({Offset(centre, rotation, -s, -s), Offset(centre, rotation, s, -s),
                            Offset(centre, rotation, s, s), Offset(centre, rotation, -s, s)}),
               zoom, lineColour, fillColour, underneath);
}

void CDrawContext::DrawEllipseCenteredOnPoint(PointF centre, float zoom, dcRGBA lineColour, dcRGBA fillColour,
                                              float radiusX, float radiusY, optional<dcRGBA> underneath)
{
    // The oval is built from its corner and full size, hence centre minus radius and twice the
    // radius.
    const double rx = radiusX / zoom, ry = radiusY / zoom;
    DrawHandle(BezierPath::WithOval(centre.x - rx, centre.y - ry, 2 * rx, 2 * ry), zoom, lineColour, fillColour,
               underneath);
}

void CDrawContext::DrawCircleCenteredOnPoint(PointF centre, float zoom, dcRGBA lineColour, dcRGBA fillColour,
                                             float radius, optional<dcRGBA> underneath)
{
    DrawEllipseCenteredOnPoint(centre, zoom, lineColour, fillColour, radius, radius, underneath);
}

void CDrawContext::DrawCircleAndCrossCenteredOnPoint(PointF centre, float zoom, dcRGBA lineColour, dcRGBA fillColour,
                                                     float, optional<dcRGBA> underneath)
{
    // The size argument is ignored: the circle has a radius of 6 screen units, and the arms reach
    // 3 beyond it on each side.
    const double r = 6.0 / zoom, arm = 9.0 / zoom;
    BezierPath path = BezierPath::WithOval(centre.x - r, centre.y - r, 2 * r, 2 * r);
    path.MoveToPoint({centre.x - arm, centre.y});
    path.LineToPoint({centre.x + arm, centre.y});
    path.MoveToPoint({centre.x, centre.y - arm});
    path.LineToPoint({centre.x, centre.y + arm});
    DrawHandle(path, zoom, lineColour, fillColour, underneath);
}

void CDrawContext::DrawTriangle(PointF centre, const AffineTransform& rotation, float zoom, dcRGBA line, dcRGBA fill,
                                float halfSize, optional<dcRGBA> underneath, bool up)
{
    // The middle of the base lies on the given point and the tip stands 1.5 * s away, towards
    // negative y for the top handle and negative x for the left one, before rotation. A half size
    // of 6 at zoom 1 puts the tip 9 units out.
    const float s = halfSize / zoom;
    const std::vector<PointF> points =
        up ? std::vector<PointF>{Offset(centre, rotation, -s, 0), Offset(centre, rotation, 0, -1.5f * s),
                                 Offset(centre, rotation, s, 0), Offset(centre, rotation, -s, 0)}
           : std::vector<PointF>{Offset(centre, rotation, 0, s), Offset(centre, rotation, -1.5f * s, 0),
                                 Offset(centre, rotation, 0, -s), Offset(centre, rotation, 0, s)};
    // All four points are corners, so the sides are straight. The last repeats the first, so
    // closing adds no further point.
    DrawCurveShape(points, std::vector<int32_t>(4, 1), 4, line, 1.0f / zoom, fill, true, false, underneath);
}

void CDrawContext::DrawTriangleCenteredOnPointTop(PointF centre, const AffineTransform& rotation, float zoom,
                                                  dcRGBA lineColour, dcRGBA fillColour, float halfSize,
                                                  optional<dcRGBA> underneath)
{
    DrawTriangle(centre, rotation, zoom, lineColour, fillColour, halfSize, underneath, true);
}

void CDrawContext::DrawTriangleCenteredOnPointLeft(PointF centre, const AffineTransform& rotation, float zoom,
                                                   dcRGBA lineColour, dcRGBA fillColour, float halfSize,
                                                   optional<dcRGBA> underneath)
{
    DrawTriangle(centre, rotation, zoom, lineColour, fillColour, halfSize, underneath, false);
}

void CDrawContext::DrawRectTrackers(const AffineTransform& transform, const AffineTransform& rotation,
                                    const RectI& rect, PointF rotatePoint, float zoom, bool squareHandles,
                                    bool active, TrackerParamsType kind, bool& smallOnScreen)
{
    // Turns left, top, right and bottom into left, top, width and height; the other overload does
    // the drawing.
    DrawRectTrackers(transform, rotation,
                     RectF{float(rect.left), float(rect.top), float(rect.right - rect.left),
                           float(rect.bottom - rect.top)},
                     rotatePoint, zoom, squareHandles, active, kind, smallOnScreen);
}

void CDrawContext::DrawRectTrackers(const AffineTransform& transform, const AffineTransform& rotation,
                                    const RectF& rect, PointF rotatePoint, float zoom, bool squareHandles,
                                    bool active, TrackerParamsType kind, bool& smallOnScreen)
{
    // The kind decides the look, and a kind outside the palette still gets a plain black tracker.
    // The frame is drawn first so that the handles lie over it.
    const TrackerParams* params = TrackerParamsOf(kind);
    const float size = params ? params->handleSize : kDefaultHandleSize;
    const bool triangles = params ? params->triangles : true;
    const dcRGBA line = getLineColor(kind, active);
    const dcRGBA fill = getFillColor(kind, active);
    const optional<dcRGBA> under = getUnderneathColor(kind, active);
    optional<int32_t> style;
    // Only a kind with dashes passes a style on; the line method looks the pattern up again by
    // that kind.
    if (params && !params->dash.empty())
        style = kind;
    DrawRectangleTrackerLine(rect, transform, zoom, line, 1.0f, style, under);

    // The order is top left, top right, bottom right, bottom left; the side lengths below depend
    // on it.
    const PointF corners[4] = {transform.Apply({rect.left, rect.top}),
                               transform.Apply({rect.left + rect.width, rect.top}),
                               transform.Apply({rect.left + rect.width, rect.top + rect.height}),
                               transform.Apply({rect.left, rect.top + rect.height})};
    for (const PointF& c : corners) {
        // Round handles drop the fraction of their centre, so 12.7 becomes 12; square ones keep
        // the exact corner.
        if (squareHandles)
            DrawSquareCenteredOnPoint(c, rotation, zoom, line, fill, size, under);
        else
            DrawCircleCenteredOnPoint(PointF{std::trunc(c.x), std::trunc(c.y)}, zoom, line, fill, size, under);
    }
    // Sides are measured after the transform and in screen units: 30 units at zoom 0.5 count as
    // 15.
    const float top = std::hypot(corners[1].x - corners[0].x, corners[1].y - corners[0].y) * zoom;
    const float left = std::hypot(corners[3].x - corners[0].x, corners[3].y - corners[0].y) * zoom;
    // If either side is too short, only the frame and corner handles are drawn, and the flag tells
    // the caller that the others are absent.
    if (top < kMinimumTrackerSide || left < kMinimumTrackerSide) {
        smallOnScreen = true;
        return;
    }
    // The rotation point is used as given, without the transform that the other handle positions
    // pass through.
    DrawCircleAndCrossCenteredOnPoint(rotatePoint, zoom, line, fill, size + 1, under);
    if (triangles) {
        DrawTriangleCenteredOnPointTop(transform.Apply({rect.left + rect.width / 2, rect.top}), rotation, zoom, line,
                                       fill, size + 1, under);
        DrawTriangleCenteredOnPointLeft(transform.Apply({rect.left, rect.top + rect.height / 2}), rotation, zoom,
                                        line, fill, size + 1, under);
    }
    // The handle at the middle of the right edge does not depend on the triangles setting.
    DrawCircleCenteredOnPoint(transform.Apply({rect.left + rect.width, rect.top + rect.height / 2}), zoom, line, fill,
                              size + 1, under);
    smallOnScreen = false;
}

void CDrawContext::DrawRectangleTrackerLine(const RectF& rect, const AffineTransform& transform, float zoom,
                                            dcRGBA lineColour, float lineWidth, optional<int32_t> lineStyle,
                                            optional<dcRGBA> underneath)
{
    // Dash lengths are screen units: {5, 5} at zoom 2 becomes {2.5, 2.5}. An unknown style leaves
    // the list empty and the line solid.
    std::vector<double> dash;
    if (lineStyle)
        if (const TrackerParams* params = TrackerParamsOf(*lineStyle))
            for (double d : params->dash)
                dash.push_back(d / zoom); // screen units
    BezierPath path = PolygonPath({transform.Apply({rect.left, rect.top + rect.height}),
                                   transform.Apply({rect.left, rect.top}),
                                   transform.Apply({rect.left + rect.width, rect.top}),
                                   transform.Apply({rect.left + rect.width, rect.top + rect.height})});
    const double width = lineWidth / zoom;
    if (underneath) {
        // Starting one dash length in puts the underneath colour into the gaps of the main line
        // instead of below its dashes.
        if (!dash.empty())
            path.SetLineDash(dash, dash.front());
        Stroke(path, *underneath, width);
    }
    // The path still carries the shifted pattern from the stroke above, so the start must be set
    // back to 0.
    if (!dash.empty())
        path.SetLineDash(dash, 0.0);
    Stroke(path, lineColour, width);
}

void CDrawContext::DrawLine(PointF from, PointF to, float zoom, dcRGBA lineColour, optional<dcRGBA> underneath)
{
    BezierPath path;
    path.MoveToPoint({from.x, from.y});
    path.LineToPoint({to.x, to.y});
    if (underneath)
        Stroke(path, *underneath, 1.0 / zoom);
    Stroke(path, lineColour, 1.0 / zoom);
}

// Types other than 1 to 3 have no name and draw nothing. The name must be tested before the
// lookup, since a string_view cannot be made from a null pointer. The shared marker image is
// stretched over rect.
void CDrawContext::DrawStitchCommand(int32_t stitchType, const RectF& rect)
{
    const char* name = CommandMarkerName(stitchType);
    const auto image = name ? CommandMarkerImageNamed(name) : nullptr;
    if (image)
        DrawDesignBitmap(AffineTransform{}, CCachedImage(image, rect));
}

void CDrawContext::DrawTiltingHandler(PointF centre, float angle, float zoom, dcRGBA lineColour, dcRGBA fillColour)
{
    // One local unit is 2 screen units, so the star's points at 3 lie 6 from the centre.
    const float u = 2.0f / zoom;
    const double theta = double(angle) * kDegreesToRadians;
    const float c = float(std::cos(theta)), s = float(std::sin(theta));
    // Turns a local point by the angle, scales it and moves it to the centre. At 90 degrees and
    // zoom 1, local (15, 0) lands 30 units from the centre along y.
    auto local = [&](float a, float b) {
        return PointF{centre.x + u * (a * c - b * s), centre.y + u * (a * s + b * c)};
    };
    static constexpr float kStar[20][2] = {{-2, -3}, {-1, -2}, {0, -3}, {1, -2},  {2, -3},  {3, -2}, {2, -1},
                                           {3, 0},   {2, 1},   {3, 2},  {2, 3},   {1, 2},   {0, 3},  {-1, 2},
                                           {-2, 3},  {-3, 2},  {-2, 1}, {-3, 0},  {-2, -1}, {-3, -2}};
    std::vector<PointF> star;
    for (const auto& p : kStar)
        star.push_back(local(p[0], p[1]));
    BezierPath path = PolygonPath(star);
    // The bar begins at 3.5, just clear of the star's reach of 3 along that axis, and ends at 15.
    // It is 1 local unit thick.
    BezierPath bar = PolygonPath({local(3.5f, -0.5f), local(15, -0.5f), local(15, 0.5f), local(3.5f, 0.5f)});
    for (BezierPath* p : {&path, &bar}) {
        Fill(*p, fillColour);
        Stroke(*p, lineColour, 1.0 / zoom);
    }
    // The knob's position comes from a separate function, so changing the bar's length here does
    // not move it.
    DrawCircleCenteredOnPoint(GetTiltingRotateHandlerPosition(centre, angle, zoom), zoom, lineColour, fillColour,
                              4.5f, fillColour);
}

void CDrawContext::DrawMeasurementLine(PointI from, PointI to, float scale, int32_t length)
{
    if (!m_context)
        return;
    // Read on each call, so a changed unit preference shows at the next drawing.
    const bool metric = ConfigureSettings::get()->isMetric();
    // The label comes from length, not from the distance between the points; a length of 254 is
    // formatted as 25.4.
    const std::wstring text =
        Utf8ToUtf16(QorMeasurementGetValueString(float(length) / 10.0f, QorMakeHiFormatter(metric), true));
    QORMeasurementArrow().DrawArrow(*m_context, PointD{double(from.x), double(from.y)},
                                    PointD{double(to.x), double(to.y)}, scale, text);
}

IDrawContext::dcRGBA CDrawContext::getLineColor(TrackerParamsType kind, bool active)
{
    const TrackerParams* params = TrackerParamsOf(kind);
    // An unknown kind gets black, which is dimmed like any other colour when inactive.
    return Dimmed(params ? params->line : kBlack, active);
}

IDrawContext::dcRGBA CDrawContext::getFillColor(TrackerParamsType kind, bool active)
{
    const TrackerParams* params = TrackerParamsOf(kind);
    return Dimmed(params ? params->fill : kBlack, active);
}

optional<IDrawContext::dcRGBA> CDrawContext::getUnderneathColor(TrackerParamsType kind, bool active)
{
    const TrackerParams* params = TrackerParamsOf(kind);
    // An empty result means no stroke underneath, so the drawing methods skip that pass instead of
    // using a substitute colour.
    if (!params || !params->underneath)
        return {};
    return Dimmed(*params->underneath, active);
}

} // namespace QorSoftware::EmbroideryEditing

/*
 * Draws yarn and pearl objects through the caller's callbacks, one object at a time. An ObjectFn
 * maps an object to drawing coordinates, makes its stitches and returns them with thread and
 * width; the drawing passes call it by index and know nothing of how the stitches arise. Yarn is
 * painted as a translucent band, then a thin line or a stitch bitmap, then control lines in modes
 * 3 and 4. Pearls get filled discs with the stitch bitmap over them, followed in modes 1 to 4 by
 * error marks.
 */
#include "Qh4/Emb/RecreationParams/DrawYarnAndPearls.h"

#include "Maths/CurveToPolyCubicBezier.h"
#include "Qh4/Drawing/DesignBitmap.h"
#include "Qh4/Drawing/SinglePixelBitmap.h"
#include "Qh4/Emb/EmbSubDesign.h"
#include "Qh4/Emb/EmbellishmentThread.h"
#include "Qh4/Emb/RecreationParams/PearlLinesCollisions.h"
#include "Qh4/Emb/RecreationParams/PearlStitches.h"
#include "Qh4/Emb/RecreationParams/YarnStitches.h"
#include "Qh4/Emb/SubDesignQueries.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <tuple>

namespace QorSoftware::Qh4::RecreationParams {

using CommonTypes::PointF;
using CommonTypes::PointI;

namespace {

enum class EStitchStyle { Flat = 0, Realistic = 1 };

using ObjectDrawing = std::tuple<CEmbThread, std::vector<CEmbStitch>, float>;
using ObjectFn = std::function<ObjectDrawing(size_t)>;

// The environment is read on the first call and the answer kept for the life of the process, so
// later changes have no effect. Only the first character counts: "1" and "10" switch the circles
// on, "true" does not.
bool ShouldDrawPearlCollisionCircles()
{
    static const bool s_shouldDrawPearlCollisionCircles = [] {
        const char* v = std::getenv("QOR_PEARLS_DRAW_COLLISION_CIRCLES");
        return v != nullptr && v[0] == '1';
    }();
    return s_shouldDrawPearlCollisionCircles;
}

struct Colour {
    uint8_t r, g, b;
};

// The lowest byte is red: 0x0000FF is pure red here. A thread with no colours falls back to black.
Colour ThreadColour(const CEmbThread& t)
{
    const uint32_t c = t.colours.empty() ? 0 : t.colours.front().rgb;
    return Colour{uint8_t(c), uint8_t(c >> 8), uint8_t(c >> 16)};
}

// Mapping happens before stitches are made, so the stitch makers work in drawing coordinates and
// their output needs no further transform. Size, colour and corner flags keep the record's values.
YarnOrPearlObject Mapped(const YarnOrPearlObject& o, const Maths::AffineTransform& t)
{
    YarnOrPearlObject m = o;
    for (auto& p : m.points) {
        const auto q = t.Apply(PointF{p.x, p.y});
        p.x = q.x;
        p.y = q.y;
    }
    return m;
}

std::vector<PointF> Points(const std::vector<CEmbStitch>& stitches)
{
    std::vector<PointF> out;
    out.reserve(stitches.size());
    for (const auto& s : stitches)
        out.push_back(PointF{float(s.pt.x), float(s.pt.y)});
    return out;
}

void Line(const DrawRibbonParams& p, const std::vector<PointF>& pts, Colour c, uint8_t alpha, float width)
{
    const DrawLineStyle style{width, 0, 0};
    p.line(pts, c.r, c.g, c.b, alpha, style);
}

// The callback and the list must describe the same objects in the same order: stitches and thread
// come from object(i), but the band's width comes from objects[i].
void DrawFadedLineFromStitches(size_t count, const ObjectFn& object, const DrawRibbonParams& params,
                               const std::vector<YarnOrPearlObject>& objects)
{
    for (size_t i = 0; i < count; ++i) {
        const auto [thread, stitches, width] = object(i);
        // Skipped so that the line callback is not handed an empty point list.
        if (stitches.empty())
            continue;
        Line(params, Points(stitches), ThreadColour(thread), 192, float(objects[i].size));
    }
}

// Renders each object as a bitmap of its own, so the resolution limit and the clip test apply per
// object. The Pearl variant also fills a disc between stitches that lie far enough apart.
template <bool Pearl>
void DrawStitches(const ObjectFn& object, const DrawRibbonParams& params, EStitchStyle style, size_t count,
                  const DecorationRenderers& renderers)
{
    const auto& render = style == EStitchStyle::Flat ? renderers.flat : renderers.realistic;
    for (size_t i = 0; i < count; ++i) {
        const auto [thread, stitches, width] = object(i);
        CEmbSubDesign sub;
        // A colour change stitch is added together with the object's thread, which is how the
        // design learns its colour; the others are copied as they are.
        for (const auto& s : stitches) {
            if (s.stitchType == EmbStitchType::ColourChange)
                sub.AddColourStitch(thread, s.pt);
            else
                sub.AddStitch(s);
        }
        std::vector<PointF> midpoints;
        if constexpr (Pearl) {
            // A disc belongs to a gap, not to a stitch. Stitches at (0,0) and (40,0) give one
            // centred at (20,0), while steps of 10 units or less, such as small tie stitches, give
            // none.
            for (size_t k = 1; k < stitches.size(); ++k) {
                const float dx = float(stitches[k].pt.x) - float(stitches[k - 1].pt.x);
                const float dy = float(stitches[k].pt.y) - float(stitches[k - 1].pt.y);
                if (std::sqrt(dx * dx + dy * dy) > 10.0f)
                    midpoints.push_back(PointF{(float(stitches[k].pt.x) + float(stitches[k - 1].pt.x)) * 0.5f,
                                               (float(stitches[k].pt.y) + float(stitches[k - 1].pt.y)) * 0.5f});
            }
        }
        const auto b = GetBounds(sub, EGetBounds::Stitches);
        // Widened to 64 bits so that subtracting extreme coordinates cannot overflow. The minimum
        // of 1 keeps the division below defined for a flat or single-point design.
        const float bw = float(std::max<int64_t>(int64_t(b.right) - b.left, 1));
        const float bh = float(std::max<int64_t>(int64_t(b.bottom) - b.top, 1));
        // Limits the picture's area to about 1048576 pixels. Bounds of 2048 x 2048 give sqrt(0.25)
        // = 0.5. The result is then held to at most 1 and at most the view's zoom, so no more
        // detail is rendered than the view can show.
        float s = std::sqrt(1048576.0f / (bw * bh));
        s = std::min(s, 1.0f);
        s = std::min(s, params.scale);

        const auto& c = params.clipRect;
        // The clip rectangle is compared with stitch bounds, so it must be in drawing coordinates
        // too. The comparisons are strict: an object that merely touches the edge is still
        // rendered.
        const bool clipped =
            params.clip && (c.left > b.right || c.right < b.left || c.bottom < b.top || c.top > b.bottom);
        std::vector<uint32_t> pixels;
        CommonTypes::SizeI size{0, 0};
        DecorationRenderers::Placement placement;
        bool made = false;
        // An empty renderer is tolerated: the object then has no bitmap, but its discs are still
        // filled.
        if (!clipped && render) {
            render(sub, s, pixels, size, placement);
            made = true;
        }
        if constexpr (Pearl) {
            // The discs go out before the bitmap, so the stitches appear on top of them.
            if (params.fill && !midpoints.empty()) {
                // Built once around the origin, then copied and shifted to each midpoint.
                const auto circle = CircleControlPoints(width, 0, 0);
                const Colour col = ThreadColour(thread);
                for (const auto& m : midpoints) {
                    std::vector<PointF> moved = circle;
                    for (auto& q : moved) {
                        q.x += m.x;
                        q.y += m.y;
                    }
                    const uint8_t alpha = 255;
                    params.fill(moved, col.r, col.g, col.b, alpha);
                }
            }
        }
        if (made && !pixels.empty()) {
            if (!params.bitmap)
                return;
            const float left = placement.tx, top = placement.ty;
            // Pixel size times the placement's factor, plus its offset: 512 pixels at factor 2 and
            // offset -100 put the right edge at 924.
            const float right = float(size.width) * placement.sx + placement.tx;
            const float bottom = float(size.height) * placement.sy + placement.ty;
            params.bitmap(pixels, size, left, top, right, bottom);
        }
    }
}

// Takes the objects unmapped and applies mapPoint as the curve builder asks for each point, so no
// mapped copy is needed. Passing objects that were already mapped would transform them twice.
void DrawControlLines(const std::vector<YarnOrPearlObject>& objects, const DrawRibbonParams& params,
                      const std::function<void(float&, float&)>& mapPoint)
{
    for (const auto& o : objects) {
        const auto chain = Maths::QorCurveToPolyCubicBezier(
            [&](uint32_t k) {
                float x = o.points[k].x, y = o.points[k].y;
                mapPoint(x, y);
                return PointF{x, y};
            },
            [&](uint32_t k) { return o.points[k].corner != 0; }, uint32_t(o.points.size()), 0.6f);
        // Widths are divided by the zoom to stay 3 and 1 pixels on screen: at scale 4 they are
        // 0.75 and 0.25 units. The halo is sent first so that the black line lies over it.
        const DrawLineStyle halo{3 / params.scale, 0, 0}, line{1 / params.scale, 0, 0};
        const uint8_t white = 255, black = 0, half = 128, full = 255;
        params.curve(chain, white, white, white, half, halo);
        params.curve(chain, black, black, black, full, line);
    }
}

// The returned function holds references to both arguments, so it must not outlive them. Nothing
// is cached: each call maps and stitches the object again, which yarn mode 0 does twice per
// object, for the band and for the thin line.
ObjectFn YarnObjects(const std::vector<YarnOrPearlObject>& objects, const DrawRibbonParams& params)
{
    return [&objects, &params](size_t i) {
        const auto o = Mapped(objects[i], params.transform);
        return ObjectDrawing{MakeEmbellishmentThread(EmbellishmentThreadType::Yarn, o.red, o.green, o.blue),
                             YarnStitches(o), float(o.size)};
    };
}

// Like YarnObjects, this keeps references and recomputes on each call. Size 40 is drawn with discs
// 35 wide; other sizes use their own value. Errors are not checked here because DrawErrorMarks
// collects them in a separate run.
ObjectFn PearlObjects(const std::vector<YarnOrPearlObject>& objects, const DrawRibbonParams& params)
{
    return [&objects, &params](size_t i) {
        const auto o = Mapped(objects[i], params.transform);
        return ObjectDrawing{MakeEmbellishmentThread(PearlThreadType(o.size), o.red, o.green, o.blue),
                             PearlStitches(o, EPearlStitchesErrorCalculation::NoErrorCheck).pearlStitches,
                             o.size == 40 ? 35.0f : float(o.size)};
    };
}

// Error drawings are recorded as functions that take the drawing callbacks, so both sources,
// faults within one line and collisions between lines, are replayed through the same f.
void DrawErrorMarks(const std::vector<YarnOrPearlObject>& objects, const DrawRibbonParams& params)
{
    PearlStitchesResult::DrawFunctions f;
    f.drawLine = [&params](std::vector<PointI> pts, PearlStitchesResult::DrawFunctions::RGB rgb) {
        std::vector<PointF> line;
        line.reserve(pts.size());
        for (const auto& p : pts)
            line.push_back(PointF{float(p.x), float(p.y)});
        Line(params, line, Colour{255, 255, 255}, 128, 10 / params.scale);
        Line(params, line, Colour{rgb.red, rgb.green, rgb.blue}, 255, 9 / params.scale);
    };
    std::vector<YarnOrPearlObject> mapped;
    mapped.reserve(objects.size());
    for (const auto& o : objects) {
        // The mapped objects are kept because the collision search below compares all the lines
        // with one another, in the same coordinates as the stitches.
        mapped.push_back(Mapped(o, params.transform));
        auto r = PearlStitches(mapped.back(), EPearlStitchesErrorCalculation::CollectErrors);
        if (r.hasErrors)
            for (const auto& d : r.errorDrawings)
                d(f);
    }
    // Runs after the loop, once the list is complete. The index goes unused, since each drawing
    // already carries its own points and colour.
    if (const auto collisions = FindPearlLinesCollisions(mapped))
        for (const auto& [index, drawings] : *collisions)
            for (const auto& d : drawings)
                d(f);
}

// Shows the gap between neighbouring stitches as a circle at its midpoint. Gaps under 30 units get
// none, those from 30 to just under 40 a diameter of 70, and those from 40 up a diameter of 100; a
// gap of 35 thus draws 70.
void DrawSpacingCircles(const std::vector<YarnOrPearlObject>& objects, const DrawRibbonParams& params)
{
    const auto object = PearlObjects(objects, params);
    for (size_t i = 0; i < objects.size(); ++i) {
        const auto [thread, stitches, width] = object(i);
        for (size_t k = 1; k < stitches.size(); ++k) {
            const PointI p = stitches[k - 1].pt, q = stitches[k].pt;
            // Converted to double before subtracting, so distant integer coordinates cannot
            // overflow.
            const double d = std::hypot(double(q.x) - p.x, double(q.y) - p.y);
            if (d < 30)
                continue;
            const auto circle = CircleControlPoints(d < 40 ? 70.0f : 100.0f, (float(p.x) + float(q.x)) * 0.5f,
                                                    (float(p.y) + float(q.y)) * 0.5f);
            const uint8_t black = 0, alpha = 128;
            params.curve(circle, black, black, black, alpha, DrawLineStyle{3.0f, 0, 0});
        }
    }
}

} // namespace

// Returns 13 points: a start and three more for each of four cubic segments, with the last equal
// to the first so that the chain closes. The handle length k is the usual one for approximating a
// quarter circle: diameter 100 gives r = 50 and k of about 27.6.
std::vector<PointF> CircleControlPoints(float diameter, float cx, float cy)
{
    const float r = diameter / 2, k = 0.5522848f * r;
    std::vector<PointF> pts{{0, -r}, {k, -r}, {r, -k}, {r, 0},  {r, k},   {k, r},  {0, r},
                            {-k, r}, {-r, k}, {-r, 0}, {-r, -k}, {-k, -r}, {0, -r}};
    for (auto& p : pts) {
        p.x += cx;
        p.y += cy;
    }
    return pts;
}

DecorationRenderers DecorationRenderers::Default()
{
    // Only a factor and an offset per axis are carried over, which is enough for callers to
    // compute an upright rectangle. The lambda is captured by value below because the renderers
    // outlive this call.
    auto place = [](const BitmapFromDesignTransform& t, Placement& p) {
        p = Placement{t.bitmapToDesign.scaleX, t.bitmapToDesign.scaleY, t.bitmapToDesign.offsetX,
                      t.bitmapToDesign.offsetY};
    };
    DecorationRenderers r;
    r.flat = [place](const IEmbSubDesign& d, float zoom, std::vector<uint32_t>& pixels, CommonTypes::SizeI& size,
                     Placement& p) {
        BitmapFromDesignTransform t;
        MakeSinglePixel2dBitmapFromDesign(d, zoom, false, pixels, size, 0, &t, -1.0f);
        place(t, p);
    };
    r.realistic = [place](const IEmbSubDesign& d, float zoom, std::vector<uint32_t>& pixels,
                          CommonTypes::SizeI& size, Placement& p) {
        BitmapFromDesignTransform t;
        const auto params =
            Drawing::EmbStitchDrawingParams::Make3D(Drawing::CutOutFill(), -1.0f, Drawing::NoFlags, {});
        Make3dBitmapFromDesigns(COneOrManyDesigns(d), params, zoom, pixels, size, 0, &t);
        place(t, p);
    };
    return r;
}

void DrawYarnElement(const std::vector<YarnOrPearlObject>& objects, const DrawRibbonParams& params)
{
    DrawYarnElement(objects, params, DecorationRenderers::Default());
}

void DrawPearlElement(const std::vector<YarnOrPearlObject>& objects, const DrawRibbonParams& params)
{
    DrawPearlElement(objects, params, DecorationRenderers::Default());
}

void DrawYarnElement(const std::vector<YarnOrPearlObject>& objects, const DrawRibbonParams& params,
                     const DecorationRenderers& renderers)
{
    if (params.mode > 4)
        return;
    const auto object = YarnObjects(objects, params);
    // Painted before the switch so that the band lies beneath the thin line or the stitches.
    DrawFadedLineFromStitches(objects.size(), object, params, objects);
    switch (params.mode) {
    case 0:
        for (size_t i = 0; i < objects.size(); ++i) {
            const auto [thread, stitches, width] = object(i);
            Line(params, Points(stitches), ThreadColour(thread), 255, 1.0f);
        }
        break;
    case 1:
    case 3:
        DrawStitches<false>(object, params, EStitchStyle::Flat, objects.size(), renderers);
        break;
    // Only modes 2 and 4 arrive here, since higher ones have already returned.
    default:
        DrawStitches<false>(object, params, EStitchStyle::Realistic, objects.size(), renderers);
        break;
    }
    // Last, so that the editable curve stays visible above the stitches. It receives the original
    // objects, hence the mapping passed along.
    if (params.mode == 3 || params.mode == 4)
        DrawControlLines(objects, params, [&params](float& x, float& y) {
            const auto q = params.transform.Apply(PointF{x, y});
            x = q.x;
            y = q.y;
        });
}

// Pearls have no band and no control lines, so modes 3 and 4 look like 1 and 2. Mode 0 is the
// realistic picture without error marks.
void DrawPearlElement(const std::vector<YarnOrPearlObject>& objects, const DrawRibbonParams& params,
                      const DecorationRenderers& renderers)
{
    if (params.mode > 4)
        return;
    const auto object = PearlObjects(objects, params);
    switch (params.mode) {
    case 0:
        DrawStitches<true>(object, params, EStitchStyle::Realistic, objects.size(), renderers);
        break;
    case 1:
    case 3:
        DrawStitches<true>(object, params, EStitchStyle::Flat, objects.size(), renderers);
        DrawErrorMarks(objects, params);
        break;
    default:
        DrawStitches<true>(object, params, EStitchStyle::Realistic, objects.size(), renderers);
        // The diagnostic circles come before the error marks, which therefore stay on top.
        if (ShouldDrawPearlCollisionCircles())
            DrawSpacingCircles(objects, params);
        DrawErrorMarks(objects, params);
        break;
    }
}

} // namespace QorSoftware::Qh4::RecreationParams

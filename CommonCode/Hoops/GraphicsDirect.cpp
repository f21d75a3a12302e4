/*
 * Paints drawing calls into the context that is current when the object is made. Figure calls
 * collect in m_path, pen and brush calls only set members, and RenderPath brings the two together,
 * filling first so that the stroke stays on top. Transforms go straight to the context and
 * accumulate there. Without a context the path is still built but nothing is drawn.
 */
#include "Hoops/GraphicsDirect.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace QorSoftware::Drawing::OSX {

namespace Gfx = QorPlatform::Graphics;

namespace {

// Below this a pen width stands for one device pixel.
constexpr float kHairlineWidth = 1e-8f;
constexpr int kOverlapTileSize = 2;
// Premultiplied ARGB: opaque white on one diagonal, grey 64 at alpha 25 on the other.
constexpr std::uint32_t kOverlapWhite = 0xFFFFFFFF;
// Premultiplied, 64 * 25 / 255 is about 6, hence 06 in the three colour bytes and 0x19 = 25 as
// alpha.
constexpr std::uint32_t kOverlapGrey = 0x19060606;

Gfx::Color ToColor(std::uint32_t argb)
{
    return {((argb >> 16) & 0xFF) / 255.0, ((argb >> 8) & 0xFF) / 255.0, (argb & 0xFF) / 255.0,
            ((argb >> 24) & 0xFF) / 255.0};
}

Gfx::PointD Point(const CommonTypes::PointF& p) { return {p.x, p.y}; }

} // namespace

Gfx::AffineMatrix FitTransform(const Hoops::FRect& graphic, const Hoops::FRect* target, bool rotate)
{
    const Gfx::AffineMatrix quarterTurn{0, -1, 1, 0, 0, 0}; // (x, y) to (y, -x)
    if (target == nullptr)
        return rotate ? quarterTurn : Gfx::AffineMatrix{};
    const double gw = double(graphic.right) - graphic.left, gh = double(graphic.bottom) - graphic.top;
    const double tw = double(target->right) - target->left, th = double(target->bottom) - target->top;
    // After a quarter turn the graphic's height runs along the target's width, so the ratios cross
    // over. A 100 by 50 graphic in a 100 by 200 target gets scale 1 upright and 2 when turned.
    double s = rotate ? std::min(tw / gh, th / gw) : std::min(tw / gw, th / gh);
    if (!std::isfinite(s)) // a graphic without extent is only moved
        s = 1;
    // Turning and scaling work about the origin, so the graphic's centre is moved there first and
    // on to the target's centre last. Another order would shift the result off centre.
    Gfx::AffineMatrix m = Gfx::AffineMatrix::Translation(-(double(graphic.left) + graphic.right) / 2,
                                                         -(double(graphic.top) + graphic.bottom) / 2);
    if (rotate)
        m = m.Then(quarterTurn);
    return m.Then(Gfx::AffineMatrix::Scaling(s, s))
        .Then(Gfx::AffineMatrix::Translation((double(target->left) + target->right) / 2,
                                             (double(target->top) + target->bottom) / 2));
}

void FillPathWithOverlapBrush(Gfx::GraphicsContext& context, const Gfx::BezierPath& path)
{
    static const std::vector<std::uint32_t> tile = {kOverlapWhite, kOverlapGrey, kOverlapGrey, kOverlapWhite};
    context.FillWithDeviceTile(path, tile, kOverlapTileSize, kOverlapTileSize);
}

GraphicsDirect::GraphicsDirect() : m_context(Gfx::GraphicsContext::CurrentContext())
{
    if (m_context)
        m_context->SaveState();
}

// Undoes the one save of the constructor, so PushTransform and PopTransform must balance in
// between.
GraphicsDirect::~GraphicsDirect()
{
    if (m_context)
        m_context->RestoreState();
}

// Adds to the transform already in force, so a second call builds on the first unless PopTransform
// has undone it.
void GraphicsDirect::SetTransform(Hoops::FRect graphic, const Hoops::FRect* target, bool rotate)
{
    if (m_context)
        m_context->ConcatTransform(FitTransform(graphic, target, rotate));
}

// The path, pen and brush are members here and are not touched by a push or pop.
void GraphicsDirect::PushTransform()
{
    if (m_context)
        m_context->SaveState();
}

void GraphicsDirect::PopTransform()
{
    if (m_context)
        m_context->RestoreState();
}

void GraphicsDirect::StartFigure(float x, float y)
{
    // A figure left open is closed before the next begins, so its stroke gets the closing edge
    // too.
    if (!m_path.IsEmpty() && m_path.Elements().back().kind != Gfx::PathElementKind::ClosePath)
        m_path.ClosePath();
    m_path.MoveToPoint({x, y});
    // The figure has its start now, so the next AddLines or AddBeziers runs a line from here to
    // its first point.
    m_newFigure = false;
}

void GraphicsDirect::BeginAt(const CommonTypes::PointF& point)
{
    // A figure that is due starts at the point; otherwise a line runs to it.
    if (m_newFigure) {
        m_path.MoveToPoint(Point(point));
        m_newFigure = false;
    } else {
        m_path.LineToPoint(Point(point));
    }
}

void GraphicsDirect::AddLines(const CommonTypes::PointF* points, int count)
{
    if (count <= 0)
        return;
    BeginAt(points[0]);
    for (int i = 1; i < count; ++i)
        m_path.LineToPoint(Point(points[i]));
}

void GraphicsDirect::AddBeziers(const CommonTypes::PointF* points, int count)
{
    if (count <= 0)
        return;
    BeginAt(points[0]);
    // A count of 7 gives the start and two curves; with 6 the incomplete second group is dropped.
    // CurveToPoint takes the end point first, then the two controls.
    for (int i = 1; i + 2 < count; i += 3)
        m_path.CurveToPoint(Point(points[i + 2]), Point(points[i]), Point(points[i + 1]));
}

void GraphicsDirect::AddRectangle(const CommonTypes::RectF& r) { m_path.AppendRect(r.left, r.top, r.width, r.height); }

void GraphicsDirect::AddEllipse(const CommonTypes::RectF& r) { m_path.AppendOval(r.left, r.top, r.width, r.height); }

void GraphicsDirect::Reset()
{
    // The rule lives in the path object, so it is carried over to the new one; otherwise
    // SetFillMode would be forgotten with each Reset.
    const Gfx::WindingRule rule = m_path.GetWindingRule();
    m_path = Gfx::BezierPath();
    m_path.SetWindingRule(rule);
}

void GraphicsDirect::SetFillMode(FillMode mode)
{
    m_path.SetWindingRule(mode == FillMode::EvenOdd ? Gfx::WindingRule::EvenOdd : Gfx::WindingRule::NonZero);
}

void GraphicsDirect::CloseFigure()
{
    m_path.ClosePath();
    m_newFigure = true;
}

void GraphicsDirect::SetPenVisibility(bool visible) { m_penVisible = visible; }
void GraphicsDirect::SetPenColor(std::uint32_t argb) { m_penColour = argb; }

void GraphicsDirect::SetPenWidth(float width)
{
    m_penWidth = width;
    m_penWidthSet = true;
}

void GraphicsDirect::SetBrushVisibility(bool visible) { m_brushVisible = visible; }

// A plain colour and a special brush exclude each other, and whichever was set last is used. If
// neither was set, FillPath paints nothing even with a visible brush.
void GraphicsDirect::SetBrushColor(std::uint32_t argb)
{
    m_brushColour = argb;
    m_brushColourSet = true;
    m_specialBrush.reset();
}

void GraphicsDirect::SetSpecialBrush(SpecialBrush brush)
{
    m_specialBrush = brush;
    m_brushColourSet = false;
}

void GraphicsDirect::RenderPath()
{
    if (!m_context)
        return;
    if (m_brushVisible)
        FillPath();
    if (m_penVisible)
        DrawPath();
}

void GraphicsDirect::FillPath()
{
    if (m_brushColourSet)
        m_context->Fill(m_path, ToColor(m_brushColour));
    else if (m_specialBrush == SpecialBrush::Overlap)
        FillPathWithOverlapBrush(*m_context, m_path);
}

void GraphicsDirect::DrawPath()
{
    // Until a width is set the stroke is the context's default, opaque black.
    const Gfx::Color colour = m_penWidthSet ? ToColor(m_penColour) : Gfx::Color{};
    double width = m_penWidth;
    if (width < kHairlineWidth) {
        const Gfx::AffineMatrix t = m_context->CurrentTransform();
        // Upright transforms scale through a and d, quarter turns through b and c, so the larger
        // average is the zoom in both cases. At zoom 4 the width becomes 0.25 units, which is one
        // device pixel.
        const double scale = std::max((std::fabs(t.a) + std::fabs(t.d)) / 2, (std::fabs(t.b) + std::fabs(t.c)) / 2);
        width = scale > 0 ? 1 / scale : 1;
    }
    // The width is set on a copy, so the collected path stays as it was for another RenderPath.
    Gfx::BezierPath path = m_path;
    path.SetLineWidth(width);
    m_context->Stroke(path, colour);
}

std::unique_ptr<IGraphics> MakeOSXGraphics1() { return std::make_unique<GraphicsDirect>(); }

} // namespace QorSoftware::Drawing::OSX

/*
 * Turns path nodes into curves in drawing coordinates and paints them as fills and strokes.
 * DrawFromRoot searches the tree for units, which are paths or nodes whose multiply matches the
 * given one, and hands them to DrawFromRootRecursive; that finds the paths inside, drops those
 * outside the clip and calls Draw. Draw prepares the geometry and lets CPathBase_Draw choose brush
 * and pen. A multiplied unit is painted first, then cloned for its copy matrices, and the clones
 * go the same way with a ghost factor.
 */
#include "Brushwise/Draw/Drawing/DrawNodes.h"

#include <cmath>
#include <set>

namespace QorSoftware::Brushwise {

namespace {

// Closedness is tested on the node's own points before they are transformed, by exact equality, so
// any gap leaves a curve open. One closed curve is enough to set closed for the whole path. Curves
// that break up into nothing are left out, so the result can be a path without curves.
template <class States>
std::unique_ptr<GraphicsPath> PrepareDrawNodePath(const CPathBaseT<States>& node, bool& closed, const CMatrix3x3& m)
{
    closed = false;
    if (node.curves.empty())
        return nullptr;
    auto path = std::make_unique<GraphicsPath>();
    path->fillMode = node.fill.fillRule == 0 ? 1 : 0;
    const CMatrix3x3 n = m * node.GetCTM();
    for (const auto& curve : node.curves) {
        CurveSections pieces = node.BreakupCurve(curve);
        if (pieces.empty() || pieces.front().first.empty() || pieces.back().first.empty())
            continue;
        const PointF first = pieces.front().first.front();
        const PointF last = pieces.back().first.back();
        const bool curveClosed = first.x == last.x && first.y == last.y;
        closed = closed || curveClosed;
        for (CurveSection& piece : pieces)
            for (PointF& p : piece.first)
                p = n.Transform(p);
        path->curves.push_back({std::move(pieces), curveClosed});
    }
    return path;
}

// Alpha must fit a byte, since the shift drops higher bits; the callers cap it first.
Color DrawColourWithAlpha(Color c, std::uint32_t alpha) { return (c & 0x00FFFFFFu) | (alpha << 24); }

// The set holds the nodes whose counter matched in DrawFromRoot's search; plain paths found by the
// same search are absent from it and get no copies.
bool IsCopyUnit(const CNode& n, const std::set<const CNode*>& multiplied)
{
    return multiplied.count(&n) != 0 && n.GetMultiply() != nullptr;
}

} // namespace

Color MakeGhostOutColor(float factor, Color colour)
{
    // With factor 0.6 an opaque colour, alpha 255, comes out at 153. Negative, infinite and NaN
    // products give 0.
    const float a = float(colour >> 24) * factor;
    // Factors outside 0..1 keep the alpha within a byte.
    const std::uint32_t alpha = std::isfinite(a) && a > 0 ? std::uint32_t(std::fmin(a, 255.0f)) : 0;
    return DrawColourWithAlpha(colour, alpha);
}

std::unique_ptr<GraphicsPath> CPathBase_PreparePath(const CPathBaseT<StatesCornerNonCorner>& path, bool& closed,
                                                    const CMatrix3x3& m)
{
    return PrepareDrawNodePath(path, closed, m);
}

std::unique_ptr<GraphicsPath> CPathBase_PreparePath(const CPathBaseT<StatesBezierPoint>& path, bool& closed,
                                                    const CMatrix3x3& m)
{
    return PrepareDrawNodePath(path, closed, m);
}

void CPathBase_Draw(const CPathBase& node, const GraphicsPath& path, bool closed, IGraphicsContext& context,
                    const CMatrix3x3& ctm, EDrawStyle style, optional<float> ghost)
{
    const FillProperties& fill = node.fill;
    const LineProperties& line = node.line;
    // The fill goes down before the stroke, so the line stays visible on top. A ghost takes
    // precedence over FaintFill and uses a plain solid colour whatever the fill kind.
    if (style != OutlineOnly && closed && fill.kind != 0 && fill.kind != 3) {
        std::unique_ptr<Brush> brush;
        if (ghost) {
            brush = std::make_unique<SolidBrush>(MakeGhostOutColor(*ghost, fill.color));
        } else if (style == FaintFill) {
            // Alpha 255 drops to 64, while an alpha already below that, say 40, is kept.
            FillProperties faint = fill;
            faint.color = DrawColourWithAlpha(fill.color, std::min<std::uint32_t>(fill.color >> 24, kFaintFillMaxAlpha));
            brush = CreateBrush(faint, ctm);
        } else {
            brush = CreateBrush(fill, ctm);
        }
        if (brush)
            context.FillPath(brush.get(), &path);
    }
    if (line.enabled) {
        Pen pen = CreatePen(line);
        if (ghost)
            pen.color = MakeGhostOutColor(*ghost, pen.color);
        // A line of style 5 is drawn just while its node is selected; other styles are drawn
        // regardless.
        const bool selected = (node.GetFlags() & kDrawNodeSelected) != 0;
        if (selected || line.style != 5)
            context.DrawPath(&pen, &path);
        return;
    }
    if (closed && fill.kind != 0)
        return; // the fill alone shows the shape
    // Reached with the line disabled, for open paths and for closed ones of fill kind 0, which
    // would otherwise leave no mark.
    Pen hairline; // opaque black, width 1, caps 0, round join
    if (ghost)
        hairline.color = MakeGhostOutColor(*ghost, 0xFF000000u);
    context.DrawPath(&hairline, &path);
}

void Draw(IGraphicsContext& context, const CPathBase& path, EDrawStyle style, optional<float> ghost)
{
    bool closed = false;
    std::unique_ptr<GraphicsPath> prepared;
    if (const auto* cn = dynamic_cast<const CPathBaseT<StatesCornerNonCorner>*>(&path))
        prepared = CPathBase_PreparePath(*cn, closed, CMatrix3x3::Identity());
    else if (const auto* bp = dynamic_cast<const CPathBaseT<StatesBezierPoint>*>(&path))
        prepared = CPathBase_PreparePath(*bp, closed, CMatrix3x3::Identity());
    if (!prepared)
        return;
    CPathBase_Draw(path, *prepared, closed, context, path.GetCTM(), style, ghost);
}

void DrawFromRootRecursive(IGraphicsContext& context, const CNode& node, bool isCopy, const CNode* leftOut,
                           optional<RectF> clip, EDrawStyle style)
{
    // The search only reads; the overlap test fills the curves' cached boxes.
    CNode& top = const_cast<CNode&>(node);
    const std::vector<CNode*> paths =
        TopMostByNodesMeetingCriteria(top, [](CNode* n) { return dynamic_cast<CPathBase*>(n) != nullptr; });
    const optional<float> ghost = isCopy ? optional<float>(kMultiplyGhostFactor) : optional<float>();
    for (CNode* n : paths) {
        if (n == leftOut)
            continue;
        auto* path = static_cast<CPathBase*>(n);
        if (clip && !path->PathOverlapsRect(*clip))
            continue;
        Draw(context, *path, style, ghost);
    }
}

void DrawFromRoot(IGraphicsContext& context, const CNode& root, const std::shared_ptr<const Multiply>& multiply,
                  EDrawStyle style, optional<RectF> clip, const CNode* leftOut)
{
    std::set<const CNode*> multiplied;
    CNode& top = const_cast<CNode&>(root);
    const std::vector<CNode*> units = TopMostByNodesMeetingCriteria(top, [&](CNode* n) {
        // Tested before the path check, so that a path carrying the matching multiply itself is
        // also recorded for copying. Multiplies are matched by counter, not by address.
        if (multiply && n->GetMultiply() && n->GetMultiply()->counter == multiply->counter) {
            multiplied.insert(n);
            return true;
        }
        return dynamic_cast<CPathBase*>(n) != nullptr;
    });
    for (CNode* unit : units) {
        // Skipping here also skips the unit's copies, because they are made further down.
        if (unit == leftOut)
            continue;
        DrawFromRootRecursive(context, *unit, false, leftOut, clip, style);
        if (!IsCopyUnit(*unit, multiplied))
            continue;
        // The clone is not put into the tree, so the unit's PTM is folded into its transform. q
        // multiplies from the left and so acts on the unit as already placed.
        const CMatrix3x3 placed = unit->GetPTM() * unit->GetTransform();
        for (const CMatrix3x3& q : unit->GetMultiply()->GetMatrices()) {
            std::unique_ptr<CNode> clone = unit->Clone();
            clone->SetTransform(q * placed);
            DrawFromRootRecursive(context, *clone, true, leftOut, clip, style);
        }
    }
}

} // namespace QorSoftware::Brushwise

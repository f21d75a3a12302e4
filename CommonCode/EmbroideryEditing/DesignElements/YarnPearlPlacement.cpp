// Where a yarn or pearl element stands: its rectangles, moving, rotating, scaling,
// mirroring and new lines. Every change drops the finished design, so that the design
// that saving, sending and the in-hoop test see is always where the element is.
#include "EmbroideryEditing/DesignElements/ElementGeometry.h"
#include "EmbroideryEditing/DesignElements/EmbellishmentGeometry.h"
#include "EmbroideryEditing/DesignElements/YarnPearlElement.h"
#include "EmbroideryEditing/EditingTools.h"
#include "EmbroideryEditing/ScaleOperation.h"
#include "Maths/AffineTransformOps.h"
#include "Maths/Rounding.h"
#include "Qh4/Emb/RecreationParams/PearlStitches.h"
#include "Qh4/Emb/RecreationParams/YarnStitches.h"
#include "Qh4/Emb/SubDesignQueries.h"

#include <algorithm>
#include <cmath>

namespace QorSoftware::EmbroideryEditing {

using CommonTypes::PointF;
using CommonTypes::PointI;
using CommonTypes::RectI;
using Maths::AffineTransform;
using EmbellishmentGeometry::ScaleAbout;
using Maths::RoundHalfAwayFromZero;

namespace {

// The rectangles of an element without points.
constexpr RectI kNoLinesRect{-1, -1, 1, 1};

// Factors that would collapse the lines or fill them with non-numbers change nothing.
bool UsableFactors(float sx, float sy) { return std::isfinite(sx) && std::isfinite(sy) && sx > 0.0f && sy > 0.0f; }

// Rounds the point half away from zero, so 2.5 becomes 3 and -2.5 becomes -3, and grows r in place
// to take it in. r never shrinks here, so the rectangle a caller starts with decides what the
// result is when no point follows.
void Widen(RectI& r, double x, double y)
{
    const int32_t ix = RoundHalfAwayFromZero(x), iy = RoundHalfAwayFromZero(y);
    r.left = std::min(r.left, ix);
    r.top = std::min(r.top, iy);
    r.right = std::max(r.right, ix);
    r.bottom = std::max(r.bottom, iy);
}

} // namespace

// Maps the lines' own coordinates to design coordinates. It is put together on each call, so a
// change to placement or rotation shows at once; callers that need the new position must change
// the state first.
AffineTransform CYarnPearlElementBase::GetTransform() const { return Maths::Concat(state->placement, state->rotation); }

// The translation of the placement alone, which need not be the centre of the lines. SetPosition
// writes the same two fields.
PointF CYarnPearlElementBase::GetPosition() { return PointF{state->placement.m4, state->placement.m5}; }

// ---- rectangles ----------------------------------------------------------------------

RectI CYarnPearlElementBase::GetUnderlyingDesignRectangle()
{
    // The points are taken in their own coordinates, before GetTransform and without the line's
    // width. ResetRotationPoint maps the centre of this rectangle out to the design.
    RectI r = EmbellishmentGeometry::kEmptyRect;
    bool any = false;
    for (const auto& line : GetLines())
        for (const auto& p : line.points) {
            Widen(r, p.x, p.y);
            any = true;
        }
    // Lines may exist and still hold no points, so the flag decides here and not the number of
    // lines.
    return any ? r : kNoLinesRect;
}

// Covers the strips that the stitches paint in design coordinates: the stitches are generated for
// every line, and each stretch between two of them is widened by half the line's size to both
// sides.
RectI CYarnPearlElementBase::GetDisplayRectangle()
{
    if (GetLines().empty())
        return kNoLinesRect;
    RectI r = EmbellishmentGeometry::kStartBounds;
    const bool yarn = IsYarn();
    for (const auto& line : LinesInDesignCoordinates()) {
        std::vector<Qh4::CEmbStitch> stitches;
        if (yarn) {
            stitches = Qh4::RecreationParams::YarnStitches(line);
        } else {
            auto result =
                Qh4::RecreationParams::PearlStitches(line, Qh4::RecreationParams::EPearlStitchesErrorCalculation::NoErrorCheck);
            // A pearl calculation that fails still counts with its pearlStitches, so the line is
            // measured by those.
            stitches = result.success ? std::move(result.stitches) : std::move(result.pearlStitches);
        }
        const double w = double(line.size) * 0.5;
        for (size_t i = 1; i < stitches.size(); ++i) {
            const PointI a = stitches[i - 1].pt, b = stitches[i].pt;
            // Two stitches on one spot have no direction, and the division by length below would
            // be by zero.
            if (a == b)
                continue;
            const double dx = double(b.x) - a.x, dy = double(b.y) - a.y;
            const double length = std::hypot(dx, dy);
            // (-dy, dx) / length is the unit normal, scaled to half the line's size. From (0,0) to
            // (30,40) with size 10 the length is 50 and the normal (-4,3), so the corners are
            // (-4,3), (4,-3), (26,43) and (34,37).
            const double nx = -dy / length * w, ny = dx / length * w;
            Widen(r, a.x + nx, a.y + ny);
            Widen(r, a.x - nx, a.y - ny);
            Widen(r, b.x + nx, b.y + ny);
            Widen(r, b.x - nx, b.y - ny);
        }
    }
    return r;
}

RectI CYarnPearlElementBase::GetDisplayStitchesRectangle()
{
    // Measures the stitches of the finished design, without the half line size that
    // GetDisplayRectangle adds on both sides.
    return Qh4::GetBounds(*GetTemporaryFinishedDesignC(false), Qh4::EGetBounds::Stitches);
}

// ---- moving --------------------------------------------------------------------------

void CYarnPearlElementBase::Offset(float dx, float dy, bool)
{
    State& s = MutatedState();
    s.placement.m4 += dx;
    s.placement.m5 += dy;
    s.finishedDesign.reset();
    // Comes after the placement has changed, because the new centre is computed from it. A
    // rotation point that was moved by hand keeps its place in the design while the element moves.
    ResetRotationPoint(false);
}

// Replaces the translation where Offset adds to it; rotation and lines stay, and the rotation
// point follows under the same rule as in Offset.
void CYarnPearlElementBase::SetPosition(float x, float y)
{
    State& s = MutatedState();
    s.placement.m4 = x;
    s.placement.m5 = y;
    s.finishedDesign.reset();
    ResetRotationPoint(false);
}

// ---- rotating ------------------------------------------------------------------------

bool CYarnPearlElementBase::CalculateRotation(float angle, PointF* centre)
{
    if (ElementGeometry::RefusedAngle(angle))
        return false;
    // Without a centre the stored rotation point serves. It is not recomputed after the turn, so
    // the steps of one drag share a pivot until CalculateRotationEnd.
    const PointF pivot = centre ? *centre : state->rotationPoint;
    State& s = MutatedState();
    ElementGeometry::RotateAbout(angle, pivot, s.placement, s.rotation);
    s.finishedDesign.reset();
    return true;
}

// Closes a series of CalculateRotation calls by putting the rotation point back on the centre of
// the lines, unless it was moved by hand.
bool CYarnPearlElementBase::CalculateRotationEnd()
{
    ResetRotationPoint(false);
    return true;
}

void CYarnPearlElementBase::SetRotateAngle(float angle, PointF* centre)
{
    // Turns an absolute angle into the step still missing, in radians: at a present angle of 0.5,
    // a wanted angle of 2.0 gives a turn of 1.5. A given centre is used as the pivot.
    CalculateRotation(angle - std::atan2(state->rotation.m1, state->rotation.m0), centre);
    // Forced, so a rotation point moved by hand is given up, also when the angle was refused.
    ResetRotationPoint(true);
}

// Puts the rotation point on the centre of the lines as mapped into the design. rotationPointMoved
// guards a point set through OffsetRotatePoint; force overrides the guard and clears the flag.
void CYarnPearlElementBase::ResetRotationPoint(bool force)
{
    if (state->rotationPointMoved && !force)
        return;
    const PointF centre = EmbellishmentGeometry::CentreUnder(GetTransform(), GetUnderlyingDesignRectangle());
    State& s = MutatedState();
    s.rotationPoint = centre;
    s.rotationPointMoved = false;
}

// The pivot is no part of the stitches, so the finished design is kept. The flag makes later moves
// and scalings leave the point alone until a forced reset, as in SetRotateAngle or AddLine.
void CYarnPearlElementBase::OffsetRotatePoint(float dx, float dy)
{
    State& s = MutatedState();
    s.rotationPoint.x += dx;
    s.rotationPoint.y += dy;
    s.rotationPointMoved = true;
}

// ---- scaling and mirroring -----------------------------------------------------------

void CYarnPearlElementBase::TransformLines(const AffineTransform& t)
{
    // t works on the stored points in their own coordinates; placement and rotation stay. Line
    // size and corner flags are not touched, so scaling stretches the path but does not thicken
    // the line.
    auto [s, lines] = MutatedStateWithEditableObjects();
    for (auto& line : *lines)
        for (auto& p : line.points) {
            // Both coordinates are mapped before either is written, since a general transform
            // needs the old x for the new y.
            const PointF q = t.Apply(PointF{p.x, p.y});
            p.x = q.x;
            p.y = q.y;
        }
    s->finishedDesign.reset();
}

void CYarnPearlElementBase::ScaleOperation(int x, int y, ExtendedEnum tool, bool proportional, bool fromCentre)
{
    // The rectangle, and with it the anchor, is in the lines' own coordinates, which is where
    // TransformLines applies the scale.
    const RectI r = GetUnderlyingDesignRectangle();
    AffineTransform scale;
    PointF anchor{0.0f, 0.0f};
    if (const auto handle = CornerHandleOf(tool, r)) {
        anchor = fromCentre ? ElementGeometry::CentreOf(r) : handle->anchor;
        // Only the factors are wanted: the placement stays.
        AffineTransform copy = state->placement;
        AdjustForScaleOperation(PointI{x, y}, anchor, handle->corner, proportional, r, copy, scale, state->rotation);
    }
    // With unusable factors, as with a tool that is no corner handle, the scale is the identity:
    // the points stay and only the finished design is dropped.
    if (!UsableFactors(scale.m0, scale.m3))
        scale = AffineTransform{};
    TransformLines(ScaleAbout(anchor, scale.m0, scale.m3));
}

// Scales about the centre of the lines, which stays in place. The adjusted copy of the placement
// is discarded and only the factors are used. The rotation point is left for EndScaleOp.
bool CYarnPearlElementBase::ScaleOperation(float factor)
{
    if (!UsableFactors(factor, factor))
        return false;
    const PointF c = ElementGeometry::CentreOf(GetUnderlyingDesignRectangle());
    AffineTransform copy = state->placement, scale;
    AdjustForScaleOperation(c, factor, copy, scale, state->rotation);
    TransformLines(ScaleAbout(c, scale.m0, scale.m3));
    return true;
}

// The design-space scale seen in the turned frame of the lines, diagonal only, so that
// no shear arises; the local origin stays, the translation moves.
void CYarnPearlElementBase::ScaleOperation(PointF centre, float sx, float sy)
{
    if (!UsableFactors(sx, sy))
        return;
    const double theta = std::atan2(state->rotation.m1, state->rotation.m0);
    // The squares of cosine and sine share the two design factors out between the turned axes.
    // With sx 2 and sy 1, a quarter turn gives 1 and 2 for the local axes, and 45 degrees gives
    // 1.5 for both.
    const float c2 = float(std::cos(theta) * std::cos(theta));
    const float s2 = float(std::sin(theta) * std::sin(theta));
    TransformLines(AffineTransform{sx * c2 + sy * s2, 0.0f, 0.0f, sx * s2 + sy * c2, 0.0f, 0.0f});
    State& s = MutatedState();
    // The distance from the centre grows by the factor: with centre.x 100, m4 130 and sx 2 the new
    // m4 is 160.
    s.placement.m4 = centre.x + sx * (s.placement.m4 - centre.x);
    s.placement.m5 = centre.y + sy * (s.placement.m5 - centre.y);
}

// The factors apply to the lines as they stand now: two calls with 2 make them four times as
// large.
void CYarnPearlElementBase::SetScale(float sx, float sy)
{
    if (!UsableFactors(sx, sy))
        return;
    TransformLines(ScaleAbout(ElementGeometry::CentreOf(GetUnderlyingDesignRectangle()), sx, sy));
}

// Ends a series of scalings. The scaling methods leave the rotation point alone, so it moves to
// the new centre here.
void CYarnPearlElementBase::EndScaleOp()
{
    MutatedState().finishedDesign.reset();
    ResetRotationPoint(false);
}

void CYarnPearlElementBase::FlipLeftToRight(bool leftRight)
{
    // Without lines the flags stay too, so they tell only of mirrorings that were carried out on
    // points.
    if (GetLines().empty())
        return;
    const RectI r = GetUnderlyingDesignRectangle();
    // Halves are kept in float so that the rectangle maps onto itself: with left 0 and right 5, cx
    // is 2.5 and x becomes 5 - x. The axis lies in the lines' own coordinates and turns with the
    // element.
    const float cx = (float(r.left) + float(r.right)) / 2.0f;
    const float cy = (float(r.top) + float(r.bottom)) / 2.0f;
    if (leftRight)
        TransformLines(AffineTransform{-1.0f, 0.0f, 0.0f, 1.0f, 2.0f * cx, 0.0f});
    else
        TransformLines(AffineTransform{1.0f, 0.0f, 0.0f, -1.0f, 0.0f, 2.0f * cy});
    State& s = MutatedState();
    if (leftRight)
        s.flippedLeftRight = !s.flippedLeftRight;
    else
        s.flippedTopBottom = !s.flippedTopBottom;
}

void CYarnPearlElementBase::SetFlipLeftRight(bool flip)
{
    // The flag is compared first because FlipLeftToRight toggles; asking twice for the same state
    // mirrors once.
    if (flip != state->flippedLeftRight)
        FlipLeftToRight(true);
}

void CYarnPearlElementBase::SetFlipTopBottom(bool flip)
{
    if (flip != state->flippedTopBottom)
        FlipLeftToRight(false);
}

// ---- new line ------------------------------------------------------------------------

void CYarnPearlElementBase::AddLine(const CYarnPearlProperties& properties, const std::vector<PointI>& points,
                                    const std::vector<int>& corners)
{
    // The points come in design coordinates but lines are stored in their own, so each point goes
    // through the inverse of this transform.
    const AffineTransform m = GetTransform();
    const double det = double(m.m0) * m.m3 - double(m.m1) * m.m2;
    Line line;
    line.red = properties.red;
    line.green = properties.green;
    line.blue = properties.blue;
    line.size = properties.width;
    line.points.reserve(points.size());
    for (size_t i = 0; i < points.size(); ++i) {
        const double dx = double(points[i].x) - m.m4, dy = double(points[i].y) - m.m5;
        Qh4::RecreationParams::YarnOrPearlPoint p;
        // The inverse written out. For a quarter turn (m0 0, m1 1, m2 -1, m3 0) with translation
        // (100,50), det is 1 and the design point (90,70) gives dx -10, dy 20 and the local point
        // (20,10).
        p.x = float((m.m3 * dx - m.m2 * dy) / det);
        p.y = float((m.m0 * dy - m.m1 * dx) / det);
        // A missing corner entry counts as a curve point.
        p.corner = i < corners.size() && corners[i] != 0 ? 1 : 0;
        line.points.push_back(p);
    }
    auto [s, lines] = MutatedStateWithEditableObjects();
    lines->push_back(std::move(line));
    s->finishedDesign.reset();
    // A new line shifts the centre of the whole element, so even a rotation point moved by hand is
    // reset.
    ResetRotationPoint(true);
}

namespace {

// Shifts the points fn picks by a design offset: each mapped out, moved, mapped back.
// Nothing for a transform without an inverse.
template <class Fn>
void ShiftLocalPoints(CYarnPearlElementBase& e, float dx, float dy, Fn fn)
{
    const AffineTransform m = e.GetTransform();
    const auto back = Maths::Inverse(m);
    // Leaves before the state is touched, so the finished design remains as well.
    if (!back)
        return;
    auto [s, lines] = e.MutatedStateWithEditableObjects();
    fn(*lines, [&](Qh4::RecreationParams::YarnOrPearlPoint& p) {
        // Adding the offset between the two mappings makes dx and dy design units whatever the
        // rotation. In an element turned by a quarter, a design offset of (10,0) moves the local
        // point by (0,-10).
        const PointF q = m.Apply(PointF{p.x, p.y});
        const PointF r = back->Apply(PointF{q.x + dx, q.y + dy});
        p.x = r.x;
        p.y = r.y;
    });
    s->finishedDesign.reset();
}

} // namespace

void CYarnPearlElementBase::OffsetHandle(int line, int handle, float dx, float dy, bool corner)
{
    const auto& current = GetLines();
    // Both indices are checked here because the lambda below uses them unchecked.
    if (line < 0 || size_t(line) >= current.size() || handle < 0 ||
        size_t(handle) >= current[size_t(line)].points.size())
        return;
    ShiftLocalPoints(*this, dx, dy, [&](Lines& lines, const auto& shift) {
        auto& p = lines[size_t(line)].points[size_t(handle)];
        // Written whatever the offset, so a call with a zero offset can change a point between
        // corner and curve.
        p.corner = corner ? 1 : 0;
        shift(p);
    });
}

void CYarnPearlElementBase::OffsetSelectedLines(float dx, float dy)
{
    // With nothing selected the finished design is kept.
    if (GetSelectedLineCount().selectedCount == 0)
        return;
    ShiftLocalPoints(*this, dx, dy, [](Lines& lines, const auto& shift) {
        for (auto& l : lines)
            if (l.selected)
                for (auto& p : l.points)
                    shift(p);
    });
}

} // namespace QorSoftware::EmbroideryEditing

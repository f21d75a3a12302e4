/*
 * Turns one bead record into data that can be drawn and hit-tested. PrepareLine reads the record
 * and fills in the picture, scales, anchor, handles, placements and bounds, and drawing and hit
 * tests then work from these alone. BeadFrame maps picture pixels to element-local coordinates, so
 * the beads, their frames and their hit boxes agree. Invalidate marks the line stale, but neither
 * drawing nor hit-testing looks at that mark, so the caller has to prepare the line first.
 */
#include "EmbroideryEditing/DesignElements/BeadsLine.h"

#include "EmbroideryEditing/DesignElements/EmbellishmentGeometry.h"
#include "Maths/AffineTransformOps.h"
#include "Maths/PolygonMeasures.h"
#include "Maths/Rounding.h"
#include "Qh4/Drawing/BeadRendering.h"

#include <algorithm>
#include <cmath>

namespace QorSoftware::EmbroideryEditing {

using CommonTypes::PointF;
using CommonTypes::PointI;
using CommonTypes::RectF;
using CommonTypes::RectI;
using Maths::AffineTransform;
using StitchCreation::Beads::PlacementAndAngle;

namespace {

constexpr double kRadiansPerDegree = 0.017453292522222223;
// The tracker colours of a selected bead line.
constexpr IDrawContext::TrackerParamsType kBeadLineTrackerKind = 12;
// In screen units: half the side of a handle's hit square, the margin of a bead's hit
// box and of its drawn frame.
constexpr float kHandleHitHalfSide = 8.0f;
constexpr float kBeadHitMargin = 5.0f;
constexpr float kBeadFrameMargin = 2.0f;


} // namespace

VPointF::VPointF(const PointI* points, size_t count)
{
    reserve(count);
    for (size_t i = 0; i < count; ++i)
        push_back(PointF{float(points[i].x), float(points[i].y)});
}

// Shares the bead picture and copies the other values. The class has no copy constructor, so a new
// member has to be added here by hand or the clone keeps its default. The clone of a stale line is
// stale too.
std::unique_ptr<CBeadsLine> CBeadsLine::Clone() const
{
    auto copy = std::make_unique<CBeadsLine>();
    copy->beadPicture = beadPicture;
    copy->placements = placements;
    copy->points = points;
    copy->pointKinds = pointKinds;
    copy->bounds = bounds;
    copy->selected = selected;
    copy->needsPreparing = needsPreparing;
    copy->horizontalScale = horizontalScale;
    copy->verticalScale = verticalScale;
    copy->anchorX = anchorX;
    copy->anchorY = anchorY;
    copy->pixelWidth = pixelWidth;
    copy->pixelHeight = pixelHeight;
    return copy;
}

bool CBeadsLine::PrepareLine(const Qh4::RecreationParams::BeadsElement& record)
{
    bounds = EmbellishmentGeometry::kEmptyRect;
    // Red goes into the lowest byte: red 1, green 2 and blue 3 give 0x030201.
    const uint32_t colour = uint32_t(record.Colour.r) | uint32_t(record.Colour.g) << 8 | uint32_t(record.Colour.b) << 16;
    beadPicture = Qh4::GetBeadImage(record.BeadType, record.Size, colour, "en");
    // The handles always follow the record, with or without a picture, so that hit
    // tests never answer for points that are gone.
    points.clear();
    pointKinds.clear();
    for (const auto& [p, corner] : record.points) {
        // Handles lose their fractions here; the placements are worked out from the record itself
        // and do not depend on these points.
        points.push_back(PointI{Maths::TruncateToInt(p.x), Maths::TruncateToInt(p.y)});
        pointKinds.push_back(corner != 0 ? 1 : 0);
    }
    placements.clear();
    if (beadPicture) {
        const auto size = beadPicture->image.GetSize();
        pixelWidth = uint32_t(size.width);
        pixelHeight = uint32_t(size.height);
        // Local units per picture pixel: 40 pixels rendered 20 units wide give 0.5. A picture with
        // no width or height gets 1, which avoids a division by zero.
        horizontalScale = pixelWidth ? beadPicture->renderingSizeX / float(pixelWidth) : 1.0f;
        verticalScale = pixelHeight ? beadPicture->renderingSizeY / float(pixelHeight) : 1.0f;
        anchorX = beadPicture->imgCentreX;
        anchorY = beadPicture->imgCentreY;
        // The step from a bead's position to the top left corner of its box. With anchor 10 and
        // scale 0.5, dx is -5, so a bead at x 20.7 has its left edge at 15.
        const int32_t dx = Maths::TruncateToInt(-float(anchorX) * horizontalScale);
        const int32_t dy = Maths::TruncateToInt(-float(anchorY) * verticalScale);
        const int32_t w = Maths::TruncateToInt(beadPicture->renderingSizeX);
        const int32_t h = Maths::TruncateToInt(beadPicture->renderingSizeY);
        StitchCreation::Beads::PerformOpForEachBead(record, [&](const PlacementAndAngle& bead, unsigned, unsigned) {
            const int32_t left = Maths::TruncateToInt(bead.position.x) + dx;
            const int32_t top = Maths::TruncateToInt(bead.position.y) + dy;
            EmbellishmentGeometry::Unite(bounds, RectI{left, top, left + w, top + h});
            placements.push_back(bead);
        });
    } else {
        // Without a picture a bead is its position.
        pixelWidth = pixelHeight = 0;
        // Unit scales and a zero anchor reduce BeadFrame to a turn and a move, so hit tests still
        // work around the bare position.
        horizontalScale = verticalScale = 1.0f;
        anchorX = anchorY = 0;
        StitchCreation::Beads::PerformOpForEachBead(record, [&](const PlacementAndAngle& bead, unsigned, unsigned) {
            const int32_t x = Maths::TruncateToInt(bead.position.x), y = Maths::TruncateToInt(bead.position.y);
            EmbellishmentGeometry::Unite(bounds, RectI{x, y, x, y});
            placements.push_back(bead);
        });
    }
    needsPreparing = false;
    return true;
}

void CBeadsLine::Invalidate()
{
    needsPreparing = true;
    // The image has to go here: PrepareLine does not touch it and Draw makes one only when there
    // is none, so a recoloured bead would otherwise keep its old look.
    cachedPicture.reset();
}

AffineTransform CBeadsLine::BeadFrame(const PlacementAndAngle& bead) const
{
    const double a = double(uint32_t(bead.angle)) * kRadiansPerDegree;
    const float c = float(std::cos(a)), s = float(std::sin(a));
    // The picture's corner relative to the anchor, after scaling. Turning it with the picture puts
    // the anchor pixel exactly on the bead's position at every angle: with anchor 10, scale 0.5
    // and angle 0, sx is -5 and pixel 10 lands at 10 * 0.5 - 5 = 0 from the position.
    const float sx = -float(anchorX) * horizontalScale, sy = -float(anchorY) * verticalScale;
    return AffineTransform{c * horizontalScale, s * horizontalScale, -s * verticalScale, c * verticalScale,
                           sx * c - sy * s + bead.position.x, sx * s + sy * c + bead.position.y};
}

void CBeadsLine::Draw(const AffineTransform& elementTransform, IDrawContext& context)
{
    // Made on the first draw and reused afterwards. If the context cannot make it, nothing is
    // drawn and the next call tries again.
    if (!cachedPicture) {
        if (!beadPicture)
            return;
        cachedPicture = context.GenerateDesignBitmap(beadPicture->image);
        if (!cachedPicture)
            return;
    }
    for (const auto& bead : placements)
        context.DrawDesignBitmap(Maths::Concat(elementTransform, BeadFrame(bead)), *cachedPicture);
}

void CBeadsLine::DrawTracker(const AffineTransform& elementTransform, IDrawContext& context, float zoom)
{
    const IDrawContext::dcRGBA fill = context.getFillColor(kBeadLineTrackerKind, true);
    const IDrawContext::dcRGBA line = context.getLineColor(kBeadLineTrackerKind, true);
    const float g = kBeadFrameMargin / zoom;
    const float w = float(pixelWidth), h = float(pixelHeight);
    for (const auto& bead : placements) {
        const AffineTransform t = Maths::Concat(elementTransform, BeadFrame(bead));
        context.DrawRectangleTrackerLine(RectF{-g, -g, w + g, h + g}, t, zoom, line, 2.0f, {}, {});
        context.DrawRectangleTrackerLine(RectF{-1.0f - g, -1.0f - g, w + g + 2.0f, h + g + 2.0f}, t, zoom, fill, 1.0f,
                                         {}, {});
    }
    if (points.size() > 1) {
        std::vector<PointI> mapped;
        for (const PointI p : points) {
            const PointF q = elementTransform.Apply(PointF{float(p.x), float(p.y)});
            mapped.push_back(PointI{Maths::TruncateToInt(q.x), Maths::TruncateToInt(q.y)});
        }
        const VPointF curve(mapped.data(), mapped.size());
        context.DrawCurveShape(curve, pointKinds, curve.size(), line, 1.0f / zoom, {}, false, false, {});
    }
    // Handles are drawn last so that they lie over the frames and the path.
    std::vector<PointF> handles;
    for (const PointI p : points)
        handles.push_back(elementTransform.Apply(PointF{float(p.x), float(p.y)}));
    EmbellishmentGeometry::DrawPointHandles(context, handles, pointKinds, zoom,
                                            EmbellishmentGeometry::LineHandleLook{line, fill, {}, false});
}

int CBeadsLine::GetSelectedTracker(PointI point, int& handle, float zoom, bool withHandles) const
{
    handle = -1;
    // Handles are tested before beads, so a handle wins over a bead beneath it, and the lowest
    // index wins where handles overlap. The reach shrinks as zoom grows: at zoom 2 it is 4 units
    // to each side. zoom must be above zero.
    if (withHandles) {
        const float e = kHandleHitHalfSide / zoom;
        for (size_t i = 0; i < points.size(); ++i) {
            const RectF square{float(points[i].x) - e, float(points[i].y) - e, 2.0f * e, 2.0f * e};
            if (Maths::IsPointInsideRect(square, point)) {
                handle = int(i);
                return kHandleHit;
            }
        }
    }
    const float o = kBeadHitMargin / zoom;
    const float w = float(pixelWidth), h = float(pixelHeight);
    for (const auto& bead : placements) {
        const AffineTransform f = BeadFrame(bead);
        // Testing against the four mapped corners, not an upright box, lets the hit area turn with
        // the bead.
        if (Maths::IsPointInsideRect(f.Apply(PointF{-o, -o}), f.Apply(PointF{w + o, -o}),
                                     f.Apply(PointF{w + o, h + o}), f.Apply(PointF{-o, h + o}), point))
            return kBeadHit;
    }
    return 0;
}

} // namespace QorSoftware::EmbroideryEditing

/*
 * Computes bounding boxes for design objects, from their outline points and curves or from their
 * stitches. Point groups are collected from an object and sorted by kind, and curves are turned
 * into Bezier chains to measure them; stitches are read with the margin of the thread in force at
 * each one. Both routes end in ProcessWide, which adds the box's own margin and grows one shared
 * box. BoundObjPts starts from a reset box, while BoundStitches extends the box it is called on.
 * GetOutlinePointBounds is separate: it keeps its own box, without margin, and reports whether any
 * point was found.
 */
#include "VodApp/CanObj/Bounds.h"

#include "CanFileManager/DesignObjectsReverse.h"
#include "CanFileManager/ObjectViews.h"
#include "CanFileManager/VodCurves.h"
#include "Maths/BezierChain.h"
#include "Maths/BezierSubdivision.h"
#include "Maths/InterpolatedCurve.h"
#include "Maths/LinePrimitives.h"
#include "Qh4/Drawing/DesignBounds.h"
#include "Qh4/Emb/AppliqueData.h"

#include <span>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace QorSoftware::VodApp {

using CommonTypes::PointF;
using CommonTypes::RectI;
using ShapeListObjects::ECurvePointType;
using ShapeListObjects::EnumData;
using ShapeListObjects::MyObject;
using ShapeListObjects::PointI;

namespace {

int32_t SaturateToInt32(int64_t v)
{
    return int32_t(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// Half away from zero, kept inside what 64 bits hold.
int64_t RoundBoundCoordinate(double v)
{
    // NaN compares false with 0, so it goes to the upper limit together with plus infinity; minus
    // infinity goes to the lower one.
    if (!std::isfinite(v))
        return v < 0 ? std::numeric_limits<int32_t>::min() : std::numeric_limits<int32_t>::max();
    // The limit is well inside 64 bits, so margins can still be added or taken away without
    // overflow.
    return int64_t(std::clamp(std::round(v), -9.0e15, 9.0e15));
}

// Drops the fraction towards zero: 7.9 gives 7 and -7.9 gives -7. Non-finite values are treated as
// in the rounding version.
int64_t TruncateBoundCoordinate(double v)
{
    if (!std::isfinite(v))
        return v < 0 ? std::numeric_limits<int32_t>::min() : std::numeric_limits<int32_t>::max();
    return int64_t(std::clamp(std::trunc(v), -9.0e15, 9.0e15));
}

} // namespace

// Widens the point by margin on each side and extends the box to cover it. The sums are made in 64
// bits and cut to 32 afterwards, so a point near the limit stays at the limit instead of wrapping
// to the other side. With margin 3, x = 10 extends the box to 7 and 13.
void Bounds::ProcessWide(int64_t x, int64_t y)
{
    minX = std::min(minX, SaturateToInt32(x - margin));
    minY = std::min(minY, SaturateToInt32(y - margin));
    maxX = std::max(maxX, SaturateToInt32(x + margin));
    maxY = std::max(maxY, SaturateToInt32(y + margin));
}

// Starts with the minimum and maximum at their reset values, ready for the comparisons in
// ProcessWide. A caller that finds no points gets these values back.
Bounds Bounds::ResetState()
{
    Bounds b;
    b.minX = b.minY = kResetMin;
    b.maxX = b.maxY = kResetMax;
    return b;
}

// The result is 0 for every point and carries no information.
int Bounds::Process(const PointI& point)
{
    ProcessWide(point.x, point.y);
    return 0;
}

// Measures the curve itself, not its points. Missing arrays, a count of 0 or one beyond 32 bits,
// and a curve that cannot be converted all leave the box unchanged.
void Bounds::ProcessCurve(const PointI* points, const ECurvePointType* types, size_t count)
{
    if (!points || !types || count == 0 || count > size_t(std::numeric_limits<int32_t>::max()))
        return;
    const auto chain = ShapeListObjects::VodCurveToPolyCubicBezier(
        points, ShapeListObjects::PointTypeView(types), int32_t(count),
        ShapeListObjects::EVodCurveCloseBehaviour::CloseBezier);
    if (!chain || chain->empty())
        return;
    const CommonTypes::RectF r = Maths::BoundsOfPolyCubicBezier(chain->data(), uint32_t(chain->size()));
    ProcessWide(RoundBoundCoordinate(r.left), RoundBoundCoordinate(r.top));
    // The far corner is added up in double, because a float sum could lose units at large
    // coordinates.
    ProcessWide(RoundBoundCoordinate(double(r.left) + r.width), RoundBoundCoordinate(double(r.top) + r.height));
}

// Adds what the group's kind draws, then each of its points, so the box can be larger than the
// curve alone. Expects a group with at least one point, which Process checks before calling.
void Bounds::ProcessGroup(const EnumPointDataHelperRO::SomePoints& group)
{
    const std::vector<PointI>& pts = group.points;
    const size_t n = pts.size();
    // Types are used when there is one for each point. Otherwise the typed kinds fall back to the
    // plain points at the end.
    const bool typed = group.types.size() == n;
    switch (group.data.type) {
    case EnumData::Type::ClosedOutline:
        if (typed) {
            std::vector<PointI> closed = pts;
            std::vector<ECurvePointType> types = group.types;
            const int32_t first = int32_t(types[0]);
            // Closes the outline by repeating the first point as a corner: A, B, C becomes A, B,
            // C, A. Outlines that already end where they began, have fewer than three points or
            // start with another type go through as they are.
            if (n >= 3 && !(pts.back() == pts.front()) && (first == 0 || first == 1)) {
                closed.push_back(pts.front());
                types.push_back(ECurvePointType::CornerPoint);
            }
            ProcessCurve(closed.data(), types.data(), closed.size());
        }
        break;
    case EnumData::Type::OpenLine:
        if (typed)
            ProcessCurve(pts.data(), group.types.data(), n);
        break;
    case EnumData::Type::SatinColumn:
        if (typed) {
            const ShapeListObjects::ColumnSides sides = ShapeListObjects::ExtractColumnSides(group.data, false);
            // Each side of the column is a curve of its own; joined into one, they would gain a
            // stretch running from one side to the other.
            for (const ShapeListObjects::ColumnSide* side : {&sides.first, &sides.second}) {
                if (side->empty())
                    continue;
                std::vector<PointI> sidePoints;
                std::vector<ECurvePointType> sideTypes;
                for (const auto& entry : *side) {
                    sidePoints.push_back(entry.point);
                    sideTypes.push_back(entry.type);
                }
                ProcessCurve(sidePoints.data(), sideTypes.data(), sidePoints.size());
            }
        }
        break;
    case EnumData::Type::LegacyEightPoints:
        if (typed)
            for (size_t j = 0; j < 2; ++j) {
                std::vector<PointI> half;
                for (size_t i = j; i < n; i += 2)
                    half.push_back(pts[i]);
                if (half.size() < 2 || half.size() > size_t(std::numeric_limits<int32_t>::max()))
                    continue;
                const RectI r = Maths::GetInterpolatedCurveBound(half.data(), int32_t(half.size()));
                ProcessWide(r.left, r.top);
                ProcessWide(r.right, r.bottom);
            }
        break;
    case EnumData::Type::LegacyRing:
        // Point 0 is the centre and each later point lies on a circle around it. Adding 1 before
        // truncating keeps the whole radius covered: centre (0, 0) and point (3, 4) give radius 5
        // and a box from -6 to 6.
        for (size_t i = 1; i < n; ++i) {
            const double r = Maths::DistanceBetween2Points(pts[0], pts[i]);
            const int64_t k = TruncateBoundCoordinate(r + 1);
            ProcessWide(int64_t(pts[0].x) - k, int64_t(pts[0].y) - k);
            ProcessWide(int64_t(pts[0].x) + k, int64_t(pts[0].y) + k);
        }
        break;
    default:
        break;
    }
    for (const PointI& p : pts)
        Process(p);
}

// A null names takes every group. Otherwise names is a run of zero-terminated prefixes ended by an
// empty one, such as "ab\0c\0\0". A group that matches two prefixes is processed twice, which does
// not change the box.
void Bounds::Process(const EnumPointDataHelperRO& receiver, const char* names)
{
    const auto take = [this](const EnumPointDataHelperRO::SomePoints& group) {
        if (outlineOnly && !(group.data.flags & EnumData::kFlagGeometry))
            return;
        if (group.data.count == 0 || group.points.empty())
            return;
        ProcessGroup(group);
    };
    if (!names) {
        for (const auto& group : receiver.groups)
            take(*group);
        return;
    }
    for (const char* prefix = names; *prefix; prefix += std::strlen(prefix) + 1)
        for (const auto& group : receiver.groups)
            if (group->name.compare(0, std::strlen(prefix), prefix) == 0)
                take(*group);
}

Bounds Bounds::BoundObjPts(const MyObject& object, const ShapeListObjects::EnumPointParameters& parameters,
                           bool outlineOnly)
{
    Bounds b = ResetState();
    b.outlineOnly = outlineOnly;
    EnumPointDataHelperRO receiver;
    receiver.CollectFrom(object, parameters);
    b.Process(receiver, nullptr);
    return b;
}

Bounds Bounds::BoundObjPts(const ShapeListObjects::CShapeList& list,
                           const ShapeListObjects::EnumPointParameters& parameters, bool outlineOnly)
{
    Bounds b = ResetState();
    b.outlineOnly = outlineOnly;
    for (const auto& entry : list.entries()) {
        if (!entry || !entry->object)
            continue;
        // A fresh receiver for each object, so groups collected from earlier ones are not gone
        // through again.
        EnumPointDataHelperRO receiver;
        receiver.CollectFrom(*entry->object, parameters);
        b.Process(receiver, nullptr);
    }
    return b;
}

namespace {

// Empty for a null object, for one that is not a colour change and for one without the colour
// view, so callers can pass any entry.
QorSoftware::optional<Qh4::CEmbThread> ThreadOfColourChange(const MyObject* object)
{
    if (object && object->ObjectName() == ShapeListObjects::ObjectTypes::ColourStitch)
        if (const auto* colour = dynamic_cast<const ShapeListObjects::IColourChangeView*>(object))
            return colour->GetEmbThread();
    return {};
}

} // namespace

void Bounds::BoundStitches(const std::vector<std::shared_ptr<const MyObject>>& objects, const MyObject& object,
                           int angle, QorSoftware::optional<float> scale)
{
    QorSoftware::optional<Qh4::CEmbThread> start;
    // The last colour change before the object wins. The object is found by address; if it is not
    // in the list, the last colour change of the whole list is used.
    for (const auto& o : objects) {
        if (o.get() == &object)
            break;
        if (auto thread = ThreadOfColourChange(o.get()))
            start = thread;
    }
    BoundStitchesFrom(start, object, angle, scale);
}

namespace {

// The thread of the last colour change before the object's entry.
QorSoftware::optional<Qh4::CEmbThread> StartThreadOfEntries(const ShapeListObjects::CShapeList::Entries& entries,
                                                             const MyObject& object)
{
    QorSoftware::optional<Qh4::CEmbThread> start;
    for (const auto& w : entries) {
        if (w && w->object.get() == &object)
            break;
        if (auto thread = ThreadOfColourChange(w ? w->object.get() : nullptr))
            start = thread;
    }
    return start;
}

} // namespace

void Bounds::BoundStitches(const ShapeListObjects::CShapeList::Entries& entries, const MyObject& object, int angle)
{
    BoundStitchesFrom(StartThreadOfEntries(entries, object), object, angle, QorSoftware::nullopt);
}

void Bounds::BoundStitches(const ShapeListObjects::CShapeList::Entries& entries, const MyObject& object, float scale,
                           int angle)
{
    // Passing a scale of 1 differs from passing none: the scaled path pads by 6 instead of 4 and
    // takes an applique stitch by its own position.
    BoundStitchesFrom(StartThreadOfEntries(entries, object), object, angle, scale);
}

void Bounds::BoundStitchesFrom(const QorSoftware::optional<Qh4::CEmbThread>& startThread, const MyObject& object,
                               int angle, QorSoftware::optional<float> scale)
{
    constexpr uint32_t kMaxCopied = 1073741824;
    std::vector<Qh4::CEmbThread> colours;
    // The stitches are read in place, under the buffer's lock.
    ShapeListObjects::StitchBufferHandle buffer = object.GetStitchBuffer();
    if (!buffer.get())
        return;
    const Qh4::CEmbStitch* const first = buffer->BeginStitch();
    const Qh4::CEmbStitch* const last = buffer->EndStitch();
    if (!first || first == last)
        return;
    // The first call asks for the number of colours and the second fills the array. The last
    // resize trims it to the number really written.
    const uint32_t colourCount = buffer->GetColours(nullptr, kMaxCopied);
    colours.resize(colourCount);
    colours.resize(buffer->GetColours(colours.data(), colourCount));
    // A scale of no size or no number would divide by zero: bound unscaled.
    if (scale && !(std::isfinite(*scale) && *scale > 0))
        scale = QorSoftware::nullopt;
    Qh4::DrawablesMargin effect;
    if (startThread)
        effect.UpdateMarginForColour(*startThread, angle);
    size_t nextColour = 0;
    // A colour change updates the margin before its own stitch is measured, so the new thread's
    // margin already applies there. Once the colours run out, the last margin stays in force.
    for (const Qh4::CEmbStitch& s : std::span(first, last)) {
        if (s.stitchType == Qh4::EmbStitchType::ColourChange && nextColour < colours.size())
            effect.UpdateMarginForColour(colours[nextColour++], angle);
        const int64_t mx = effect.hasMargin ? effect.margin.x : 0;
        const int64_t my = effect.hasMargin ? effect.margin.y : 0;
        if (scale) {
            // Positions and margin are divided by the scale, and the padding grows with it. At
            // scale 0.5, inv is 2 and pad is 8, so x = 100 with margin 3 covers 186 to 214.
            const double inv = 1.0 / double(*scale);
            const double pad = 4.0 + 2.0 * inv;
            ProcessWide(TruncateBoundCoordinate(s.pt.x * inv - double(mx) * inv - pad),
                        TruncateBoundCoordinate(s.pt.y * inv - double(my) * inv - pad));
            ProcessWide(TruncateBoundCoordinate(s.pt.x * inv + double(mx) * inv + pad),
                        TruncateBoundCoordinate(s.pt.y * inv + double(my) * inv + pad));
            continue;
        }
        if (s.stitchType == Qh4::EmbStitchType::Applique) {
            if (const auto* applique = dynamic_cast<const Qh4::AppliqueData*>(s.GetEmbStitchData())) {
                // Starts inverted, so that if the applique adds nothing the rectangle stays
                // inverted and the test below leaves it out.
                RectI r{std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::max(),
                        std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::min()};
                applique->UpdateBounds(r);
                if (r.right >= r.left && r.bottom >= r.top) {
                    ProcessWide(int64_t(r.left) - mx - 4, int64_t(r.top) - my - 4);
                    ProcessWide(int64_t(r.right) + mx + 4, int64_t(r.bottom) + my + 4);
                }
            }
            // An applique counts by its shape; its stitch position is not added, even when it has
            // no data.
            continue;
        }
        ProcessWide(int64_t(s.pt.x) - mx - 4, int64_t(s.pt.y) - my - 4);
        ProcessWide(int64_t(s.pt.x) + mx + 4, int64_t(s.pt.y) + my + 4);
    }
}

namespace {

class OutlineAccumulator {
public:
    void Add(const PointI& p)
    {
        // The first point becomes both corners, so no artificial starting value can end up in the
        // result.
        if (!m_result.valid) {
            m_result = {true, p, p};
            return;
        }
        m_result.min = {std::min(m_result.min.x, p.x), std::min(m_result.min.y, p.y)};
        m_result.max = {std::max(m_result.max.x, p.x), std::max(m_result.max.y, p.y)};
    }
    void AddAll(const std::vector<PointI>& points)
    {
        for (const PointI& p : points)
            Add(p);
    }
    void AddGroup(const EnumData& group);
    const OutlinePointBounds& Result() const { return m_result; }

private:
    OutlinePointBounds m_result;
};

// Adds the points of a geometry group and, for curve kinds, the points along the traced curve,
// since a curve can bulge beyond the points it is built from.
void OutlineAccumulator::AddGroup(const EnumData& group)
{
    if (!(group.flags & EnumData::kFlagGeometry) || !group.points || group.count == 0)
        return;
    const bool curveKind = group.type == EnumData::Type::ClosedOutline || group.type == EnumData::Type::OpenLine ||
                           group.type == EnumData::Type::SatinColumn;
    const ShapeListObjects::PointTypeView types = group.Types();
    if (!curveKind || types.empty()) {
        // Without types a curve group counts as its plain points.
        for (uint32_t i = 0; i < group.count; ++i)
            Add(group.points[i]);
        return;
    }
    const int32_t first = types[0];
    if (ShapeListObjects::IsBezierFamily(first)) {
        // Takes indices 1, 4, 7 and so on. The points between them count just through the curve
        // they shape.
        for (uint32_t i = 1; i < group.count; i += 3)
            Add(group.points[i]);
    } else if (first == 0 || first == 1) {
        for (uint32_t i = 0; i < group.count; ++i)
            Add(group.points[i]);
    } else {
        // A curve starting with any other type adds nothing at all, neither points nor curve.
        return;
    }
    if (group.count > uint32_t(std::numeric_limits<int32_t>::max()))
        return;
    if (group.type == EnumData::Type::SatinColumn) {
        const ShapeListObjects::ColumnSides sides = ShapeListObjects::ExtractColumnSides(group, true);
        for (const ShapeListObjects::ColumnSide* side : {&sides.first, &sides.second})
            if (const auto chain = ShapeListObjects::VodCurveToPolyCubicBezier(group, *side))
                AddAll(Maths::PolyBezierToPolyline(*chain, false, false));
        return;
    }
    const auto close = group.type == EnumData::Type::ClosedOutline
                           ? ShapeListObjects::EVodCurveCloseBehaviour::CloseQorCurve
                           : ShapeListObjects::EVodCurveCloseBehaviour::CloseBezier;
    // When no line can be made, the points added above still count.
    if (const auto line = ShapeListObjects::VodCurveToPixels(group.points, types, int32_t(group.count), close,
                                                             ShapeListObjects::EVodCurvePixelsOrPolyline::Polyline))
        AddAll(*line);
}

} // namespace

OutlinePointBounds GetOutlinePointBounds(const std::vector<IVodObject<const MyObject*>>& entries, bool selectedOnly)
{
    OutlineAccumulator bounds;
    for (const auto& entry : entries) {
        // With selectedOnly set and nothing selected, the result stays invalid, so callers must
        // check valid before using the corners.
        if ((selectedOnly && !entry.selected) || !entry.object)
            continue;
        entry.object->EnumPointDataRO(
            [&bounds](const std::string&, const EnumData& group, const MyObject*) { bounds.AddGroup(group); }, nullptr,
            ShapeListObjects::EnumPointParameters{});
    }
    return bounds.Result();
}

} // namespace QorSoftware::VodApp

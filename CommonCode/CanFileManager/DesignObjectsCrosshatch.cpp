/*
 * Fills a shape with crossing rows, either straight ones at one or two angles or curved ones whose
 * bulge is set by four draggable handles. Both fills scale their contours, translate their
 * settings for a generator and sew within Private::StitchFrame. CalculateCurveRadiusPoints ties
 * the curved fill together: EnumPointData shows its handles, SetPoint turns a dragged handle back
 * into a radius, and CreateStitches uses its offsets as bulges. The archive formats depend on
 * order, so reading and writing have to change together.
 */
#include "CanFileManager/DesignObjectsCrosshatch.h"

#include "CanFileManager/DecorativeFillsCommon.h"
#include "CanFileManager/DesignObjectsLineType.h"
#include "CanFileManager/ObjectHelpers.h"
#include "CanFileManager/StitchManager.h"
#include "CanFileManager/do/adjusted_schemas.h"
#include "Maths/PolygonMeasures.h"

#include <algorithm>
#include <cmath>

namespace ShapeListObjects {

using QorSoftware::CBaseArchiver;
using QorSoftware::Maths::RoundHalfAwayFromZero;

namespace {

constexpr double kDegree = 3.141592654 / 180;

// The order of the tests matters: 90 and 90 also add up to 180 but count as equal, type 2. 0 with
// 90 gives 0, a mirrored pair such as 60 and 120 gives 1, and the default 60 and 150 gives 3.
int32_t AngleType(int32_t a1, int32_t a2)
{
    if (a1 == a2)
        return 2;
    if (a1 == 0 && a2 == 90)
        return 0;
    if (a1 == 180 - a2)
        return 1;
    return 3;
}

} // namespace

// SCrosshatchFill

SCrosshatchFill::SCrosshatchFill() { SetDefaults(); }

SCrosshatchFill::SCrosshatchFill(const PointI* points, PointTypeView types, int32_t count) : SCrosshatchFill()
{
    SetFillPoints(points, types, count);
}

SCrosshatchFill::~SCrosshatchFill() = default;

void SCrosshatchFill::SetDefaults()
{
    gap = 50;
    angles[0] = 60;
    angles[1] = 150;
    stitchLengthInner = 20;
    zigzagWidth = 6;
    stitchType = 0;
}

int32_t SCrosshatchFill::DetermineAngleType() const { return AngleType(angles[0], angles[1]); }

void SCrosshatchFill::CopyProperties(const MyObject* other)
{
    // An object of another type gives null here and leaves the settings as they are.
    const auto* o = Private::SameType<SCrosshatchFill>(other, kObjectType);
    if (!o)
        return;
    gap = o->gap;
    angles[0] = o->angles[0];
    angles[1] = o->angles[1];
    stitchLengthInner = o->stitchLengthInner;
    stitchType = o->stitchType;
    zigzagWidth = o->zigzagWidth;
}

std::unique_ptr<MyObject> SCrosshatchFill::ConvertObject(unsigned target, unsigned) const
{
    // The object already has this type, so null tells the caller that nothing was converted.
    if (target == unsigned(kObjectType))
        return nullptr;
    return ConvertBetweenFillTypes(target, Shape(), true, this);
}

std::unique_ptr<MyObject> SCrosshatchFill::Clone() const
{
    // The copy starts from the shape alone; CopyProperties then adds the settings, so a new
    // setting must be added there to survive cloning.
    auto copy = CopyOfShape(*this);
    copy->CopyProperties(this);
    return copy;
}

QorSoftware::optional<unsigned> SCrosshatchFill::AdjustedWriteSchema(SchemaTriple schema) const
{
    return AdjustedWriteSchemaFor(kObjectType, schema.version);
}

void SCrosshatchFill::Serialize(CBaseArchiver& ar, SchemaTriple schema)
{
    if (ar.IsStoring()) {
        // The 2 is the number of angles that follow. Both are written even when the second is -1,
        // so an absent angle survives the round trip.
        ar << gap << uint32_t(2) << angles[0] << angles[1] << stitchLengthInner << stitchType << zigzagWidth;
        Shape()->Serialize(ar);
        return;
    }
    if (schema.readSchema > 1)
        throw CBaseArchiver::BadSchema{};
    Private::ReadChecked(ar, gap);
    // The count comes from the archive, so the size check multiplies it in 64 bits; in 32 bits a
    // count of 0x40000000 times 4 would wrap to 0 and pass.
    uint32_t n = 0;
    Private::ReadChecked(ar, n);
    // Angles beyond the second are read and dropped; a count beyond the bytes left is
    // refused before reading.
    if (uint64_t(n) * 4 > ar.BytesRemaining())
        throw QorSoftware::Archivers::ReadRanOutOfBytes{};
    for (uint32_t i = 0; i < n; ++i) {
        int32_t a = 0;
        Private::ReadChecked(ar, a);
        if (i < 2)
            angles[i] = a;
    }
    // -1 marks the second angle as absent, the value StitchShapeImpl tests for. A count of 0
    // leaves both angles as they were.
    if (n == 1)
        angles[1] = -1;
    Private::ReadChecked(ar, stitchLengthInner, stitchType, zigzagWidth);
    Shape()->Serialize(ar);
    SetDirty(true);
}

void SCrosshatchFill::WriteKeyValue(IKeyValueTreeWriter& writer) const
{
    AutoKVTScope scope(writer, "SCrosshatchFill");
    writer.WriteKeyValue("gap", ToString(gap));
    {
        AutoKVTScope a(writer, "angles");
        writer.WriteKeyValue("0", ToString(angles[0]));
        writer.WriteKeyValue("1", ToString(angles[1]));
    }
    writer.WriteKeyValue("stitchLengthInner", ToString(stitchLengthInner));
    writer.WriteKeyValue("stitchType", ToString(stitchType));
    writer.WriteKeyValue("zigzagWidth", ToString(zigzagWidth));
    WriteStartEndIndex(writer, *this);
    WriteSelfPointData(writer, "pointData", *this, StandardSelfPointFilter);
}

void SCrosshatchFill::CreateStitches(ICreateStitchesContext& ctx) const
{
    Private::StitchFrame(*this, ctx, [&] { StitchShapeImpl(ctx); });
}

void SCrosshatchFill::StitchShapeImpl(ICreateStitchesContext& ctx) const
{
    // Without any contour points there is nothing to fill, and the object adds no stitches.
    const QorSoftware::FillShapeInfo info = Private::ScaledClosedContours(ctx, *Shape());
    if (info.points.empty())
        return;
    PointI start{0, 0}, end{0, 0};
    Private::ScaledStartEnd(ctx, *Shape(), start, end);
    QorSoftware::CCrossHatchFill g;
    g.SetShapeInfo(info.points, info.types, info.counts, info.startIndex, info.endIndex);
    // Types 0 and 3 ask the generator for a single pass. Type 3 gets its weight later, when the
    // path is sewn as a triple run.
    g.singlePass = stitchType == 0 || stitchType == 3;
    std::vector<int32_t> list{angles[0]};
    // An absent second angle, or one equal to the first, is left out so that the same rows aren't
    // laid twice.
    if (angles[1] != -1 && angles[1] != angles[0])
        list.push_back(angles[1]);
    g.angles.clear();
    // Reverses the sense of rotation for the generator: 60 becomes 300 and 150 becomes 210.
    for (int32_t a : list)
        g.angles.push_back(360 - a);
    g.gap = int32_t(gap);
    // The width counts for type 2 only; with any other type the generator gets 0, whatever the
    // setting holds.
    g.zigzagWidth = stitchType == 2 ? int32_t(zigzagWidth) : 0;
    g.travelStitchLength = stitchLengthEdge;
    g.stitchLengthInner = int32_t(stitchLengthInner);
    std::vector<int32_t> types;
    const std::vector<PointI> path = g.MakeCrosshatchFill(types, start, end);
    // SewPoints takes one type per path point, so lists of unequal length are not sewn.
    if (path.empty() || path.size() != types.size())
        return;
    CStitchManager::EnsureNeedleDown(ctx, path.front(), EIsFirstStitch::Yes);
    // The generator only supplies the path; whether each stretch is sewn once or as a triple run
    // is decided here.
    Private::SewPoints(ctx, path, types, stitchLengthInner, stitchType == 3 ? ERunType::Triple : ERunType::Running);
}

// Curve-radius guides

CurveRadiusGuides CalculateCurveRadiusPoints(const std::vector<PointI>& outline, int32_t angle1, int32_t angle2,
                                             const float radii[4])
{
    // Zeroed guides mean no bulge, which is the answer for an empty outline.
    CurveRadiusGuides out{};
    if (outline.empty())
        return out;
    const auto box = QorSoftware::Maths::GetBoundingRectangle(outline.data(), int(outline.size()));
    const double r1 = angle1 * kDegree;
    // The second direction is turned back by a right angle, so perpendicular angles share one
    // frame: 60 and 150 both give 60 degrees. Its rows are then measured across the frame's left
    // and right edges, the first direction's across top and bottom.
    const double r2 = (angle2 - 90) * kDegree;
    auto rotate = [](double x, double y, double r) {
        return std::pair<double, double>{x * std::cos(r) - y * std::sin(r), x * std::sin(r) + y * std::cos(r)};
    };
    // Turns the corners of the upright bounding box, not the outline itself, so the result can be
    // larger than the turned outline needs.
    auto rotatedBox = [&](double r) {
        const PointI corners[4] = {{box.left, box.top}, {box.right, box.top}, {box.right, box.bottom},
                                   {box.left, box.bottom}};
        PointI rc[4];
        for (int i = 0; i < 4; ++i) {
            const auto [x, y] = rotate(corners[i].x, corners[i].y, r);
            rc[i] = {RoundHalfAwayFromZero(x), RoundHalfAwayFromZero(y)};
        }
        return QorSoftware::Maths::GetBoundingRectangle(rc, 4);
    };
    const auto b2 = rotatedBox(r2);
    const float hh = float(b2.bottom - b2.top) * 0.5f;
    const float cy = float(b2.top + b2.bottom) * 0.5f;
    const auto b1 = rotatedBox(r1);
    const float hw = float(b1.right - b1.left) * 0.5f;
    const float cx = float(b1.left + b1.right) * 0.5f;
    // Undoes the turn, bringing points from a turned frame back to the outline's coordinates.
    auto back = [&](double x, double y, double r) {
        const auto [bx, by] = rotate(x, y, -r);
        return std::pair<double, double>{bx, by};
    };
    using D = std::pair<double, double>;
    // Each guide is centred on the middle of one box edge, crosses it at a right angle and reaches
    // half the box's other dimension either way. If b2 spans 0 to 100 by 0 to 40, guide 0 runs
    // from (-20, 20) to (20, 20) and guide 2 from (80, 20) to (120, 20) in the turned frame.
    // Entries 0 and 2 belong to the second direction, 1 and 3 to the first.
    const std::pair<D, D> seg[4] = {
        {back(b2.left - hh, cy, r2), back(b2.left + hh, cy, r2)},
        {back(cx, b1.top - hw, r1), back(cx, b1.top + hw, r1)},
        {back(b2.right - hh, cy, r2), back(b2.right + hh, cy, r2)},
        {back(cx, b1.bottom - hw, r1), back(cx, b1.bottom + hw, r1)},
    };
    for (int i = 0; i < 4; ++i) {
        const auto [s, e] = seg[i];
        out.segments[size_t(i)] = {{RoundHalfAwayFromZero(s.first), RoundHalfAwayFromZero(s.second)},
                                   {RoundHalfAwayFromZero(e.first), RoundHalfAwayFromZero(e.second)}};
        // A handle lies on its segment (as dragging keeps it); a record's radius beyond
        // that, or NaN, would bulge the rows off to the coordinate limits.
        const double radius = std::isnan(radii[i]) ? 0.0 : std::clamp(double(radii[i]), -1.0, 1.0);
        // Maps the radius from -1..1 to a fraction 0..1 of the guide, so 0 puts the handle in the
        // middle, which means straight rows.
        const double o = (radius + 1) * 0.5;
        const double hx = s.first + o * (e.first - s.first);
        const double hy = s.second + o * (e.second - s.second);
        out.handles[size_t(i)] = {RoundHalfAwayFromZero(hx), RoundHalfAwayFromZero(hy)};
        const double toHandle = std::hypot(s.first - hx, s.second - hy);
        const double length = std::hypot(s.first - e.first, s.second - e.second);
        // Signed distance of the handle from the guide's middle. On a guide 40 long, radius 0.5
        // puts the handle 30 from the start and gives 10; radius -1 gives -20.
        out.offsets[size_t(i)] = RoundHalfAwayFromZero(toHandle - length * 0.5);
    }
    return out;
}

// SCurvedCrosshatchFill

SCurvedCrosshatchFill::SCurvedCrosshatchFill() : m_params(std::make_unique<CurvedCrosshatchParams>())
{
    // Writes through m_params, which is why the initialiser list has to create that block first.
    SetDefaults();
}

SCurvedCrosshatchFill::SCurvedCrosshatchFill(const PointI* points, PointTypeView types, int32_t count)
    : SCurvedCrosshatchFill()
{
    SetFillPoints(points, types, count);
}

SCurvedCrosshatchFill::~SCurvedCrosshatchFill() = default;

void SCurvedCrosshatchFill::SetDefaults()
{
    *m_params = CurvedCrosshatchParams{};
    isSingleRun = true;
    motifWidth = 80;
    motifHeight = 80;
    minimumGap = 0;
    fitToLine = false;
    motifId = 575;
    reverse = false;
    mirror = false;
    kerning = false;
}

int32_t SCurvedCrosshatchFill::DetermineAngleType() const
{
    // Without a second angle the rows run one way only, so the answer is the same as for two equal
    // angles.
    if (m_params->angle2 == -1)
        return 2;
    return AngleType(m_params->angle1, m_params->angle2);
}

// Offers the base class's groups first and then the four radius handles. The handles are worked
// out from the outline, angles and radii on each call, so they follow when the outline changes.
void SCurvedCrosshatchFill::EnumPointData(const EnumCallback& callback, const char* group,
                                          const EnumPointParameters& parameters)
{
    // An empty group name is treated like a null one.
    const char* name = group && *group ? group : nullptr;
    MyObjectFillCommon::EnumPointData(callback, name, parameters);
    const auto& outline = Shape()->outline;
    if (!outline || !Private::GroupAsked(name, "curveRadius"))
        return;
    const auto guides = CalculateCurveRadiusPoints(outline->points, m_params->angle1, m_params->angle2,
                                                   m_params->curveRadius);
    std::copy(guides.handles.begin(), guides.handles.end(), m_params->curveRadiusPoints);
    // The callback edits this separate copy. The radii change only when it returns true and the
    // points are passed back through SetPoint.
    PointI moved[4];
    std::copy(guides.handles.begin(), guides.handles.end(), moved);
    EnumData d;
    d.points = moved;
    d.count = 4;
    d.type = EnumData::Type::SeparatePoints;
    d.flags = 2;
    if (!callback("curveRadius", d, this))
        return;
    for (int i = 0; i < 4; ++i)
        SetPoint(StrPointIx("curveRadius." + std::to_string(i)), &moved[i], CurvePointType{}, EnumPointParameters{});
}

// The inverse of the handle calculation: a dragged point is dropped onto its guide and its place
// there becomes the radius. Paths of other groups are left to the base class.
void SCurvedCrosshatchFill::SetPoint(const StrPointIx& path, const PointI* point, const CurvePointType& type,
                                     const EnumPointParameters& parameters)
{
    MyObjectFillCommon::SetPoint(path, point, type, parameters);
    const auto& outline = Shape()->outline;
    const std::string& p = path.str();
    // The prefix has 12 characters, so a valid path needs at least 13, with the handle's digit at
    // position 12 as in curveRadius.2.
    if (path.empty() || !outline || !point || p.rfind("curveRadius.", 0) != 0 || p.size() < 13)
        return;
    const char c = p[12];
    if (c < '0' || c > '3')
        return;
    const int i = c - '0';
    // Only the guide segments are used here. They depend on the outline and angles but not on the
    // radii, so a handle slides along a fixed line while it is dragged.
    const auto guides = CalculateCurveRadiusPoints(outline->points, m_params->angle1, m_params->angle2,
                                                   m_params->curveRadius);
    const auto [s, e] = guides.segments[size_t(i)];
    const double dx = double(e.x) - s.x, dy = double(e.y) - s.y;
    const double len2 = dx * dx + dy * dy;
    // Projects the point onto the guide as a fraction of its length. For a guide from (0, 0) to
    // (40, 0) and a point at (30, 7), t is 1200 / 1600 = 0.75 and the radius 0.5. A guide of no
    // length gives the middle, radius 0; points past the ends are clamped to -1 or 1.
    const double t = len2 == 0 ? 0.5 : ((double(point->x) - s.x) * dx + (double(point->y) - s.y) * dy) / len2;
    m_params->curveRadius[i] = float(std::min(std::max(2 * t - 1, -1.0), 1.0));
    SetDirty(true);
}

std::vector<ExposedPointGroup> SCurvedCrosshatchFill::ExposedPoints() const
{
    // The curveRadius name must stay the same as the one EnumPointData offers and SetPoint parses.
    return {{7, "outline"}, {8, "hole"}, {3, "curveRadius"}, {1, "startEndIndex"}};
}

// Copies the contents of the parameter block, not the pointer, so each object keeps its own block
// and later edits don't reach the other.
void SCurvedCrosshatchFill::CopyProperties(const MyObject* other)
{
    const auto* o = Private::SameType<SCurvedCrosshatchFill>(other, kObjectType);
    if (!o)
        return;
    *m_params = *o->m_params;
    isSingleRun = o->isSingleRun;
    motifWidth = o->motifWidth;
    motifHeight = o->motifHeight;
    minimumGap = o->minimumGap;
    fitToLine = o->fitToLine;
    motifId = o->motifId;
    reverse = o->reverse;
    mirror = o->mirror;
    kerning = o->kerning;
}

std::unique_ptr<MyObject> SCurvedCrosshatchFill::ConvertObject(unsigned target, unsigned) const
{
    if (target == unsigned(kObjectType))
        return nullptr;
    return ConvertBetweenFillTypes(target, Shape(), true, this);
}

std::unique_ptr<MyObject> SCurvedCrosshatchFill::Clone() const
{
    auto copy = CopyOfShape(*this);
    copy->CopyProperties(this);
    return copy;
}

QorSoftware::optional<unsigned> SCurvedCrosshatchFill::AdjustedWriteSchema(SchemaTriple schema) const
{
    return AdjustedWriteSchemaFor(kObjectType, schema.version);
}

void SCurvedCrosshatchFill::Serialize(CBaseArchiver& ar, SchemaTriple schema)
{
    CurvedCrosshatchParams& p = *m_params;
    if (ar.IsStoring()) {
        // Five switches share one byte; the reading side tests the same bits 1, 2, 4, 8 and 16.
        const uint8_t flags = uint8_t((reverse ? 1 : 0) | (mirror ? 2 : 0) | (fitToLine ? 4 : 0) |
                                      (kerning ? 8 : 0) | (isSingleRun ? 16 : 0));
        // The angles are stored as signed 16-bit values, so the -1 for an absent angle survives.
        ar << p.spacing << int16_t(p.angle1) << int16_t(p.angle2) << p.innerStitchLength << uint32_t(p.stitchType);
        for (float r : p.curveRadius)
            ar << r;
        // The motif height goes before the width here, and the reading side follows the same
        // order.
        ar << motifHeight << motifWidth << motifId << minimumGap << flags;
        Shape()->Serialize(ar);
        return;
    }
    if (schema.readSchema > 1)
        throw CBaseArchiver::BadSchema{};
    // Read at their stored 16-bit width first and widened afterwards; reading straight into the
    // wider members would take the wrong number of bytes.
    int16_t a1 = 0, a2 = 0;
    uint32_t type = 0;
    Private::ReadChecked(ar, p.spacing, a1, a2, p.innerStitchLength, type);
    p.angle1 = a1;
    p.angle2 = a2;
    p.stitchType = ECurvedCrosshatchFillType(type);
    for (float& r : p.curveRadius)
        Private::ReadChecked(ar, r);
    uint8_t flags = 0;
    Private::ReadChecked(ar, motifHeight, motifWidth, motifId, minimumGap, flags);
    reverse = flags & 1;
    mirror = flags & 2;
    fitToLine = flags & 4;
    kerning = flags & 8;
    isSingleRun = flags & 16;
    Shape()->Serialize(ar);
    SetDirty(true);
}

void SCurvedCrosshatchFill::WriteKeyValue(IKeyValueTreeWriter& writer) const
{
    AutoKVTScope scope(writer, "SCurvedCrosshatchFill");
    WriteSelfPointData(writer, "pointData", *this, StandardSelfPointFilter);
}

void SCurvedCrosshatchFill::CreateStitches(ICreateStitchesContext& ctx) const
{
    Private::StitchFrame(*this, ctx, [&] {
        const MyObjShapeWithHoles& shape = *Shape();
        if (!shape.outline)
            return;
        const QorSoftware::FillShapeInfo info = Private::ScaledContours(ctx, shape);
        const CurvedCrosshatchParams& p = *m_params;
        // Stays zero, and the rows straight, when the first contour has no points.
        CurveRadiusGuides guides{};
        if (!info.points.empty() && info.counts.front() > 0) {
            PointI start, end;
            Private::ScaledStartEnd(ctx, shape, start, end);
            CStitchManager::EnsureNeedleDown(ctx, start, EIsFirstStitch::Yes);
            // The first contour is the outline; holes follow it and don't affect the guides. Using
            // scaled points gives the bulges in the same scale as the rows, unlike the editing
            // handles, which come from the unscaled outline.
            const std::vector<PointI> first(info.points.begin(), info.points.begin() + info.counts.front());
            guides = CalculateCurveRadiusPoints(first, p.angle1, p.angle2, p.curveRadius);
        }
        QorSoftware::CCurvedCrossHatchFill g;
        g.optimise = true;
        g.SetShapePoints(info.points, info.types, info.counts, info.startIndex, info.endIndex, false);
        // Offsets 0 and 2 come from the second direction's guides and 1 and 3 from the first's, so
        // the order here must follow the segment order in CalculateCurveRadiusPoints.
        g.secondStartBulge = guides.offsets[0];
        g.secondEndBulge = guides.offsets[2];
        g.firstStartBulge = guides.offsets[1];
        g.firstEndBulge = guides.offsets[3];
        // A negative angle is passed on as -1 and not converted to radians.
        g.firstAngle = p.angle1 < 0 ? -1 : p.angle1 * kDegree;
        // Adding 270 is the same turn as the 90 subtracted for the guides, but can't make a valid
        // angle negative: 150 becomes 420 degrees, equal to 60, and 0 becomes 270 instead of -90.
        g.secondAngle = p.angle2 < 0 ? -1 : (p.angle2 + 270) * kDegree;
        // Capped before the cast, as a larger unsigned value would turn negative in the
        // generator's signed field.
        g.spacing = int32_t(std::min<uint32_t>(uint32_t(p.spacing), INT32_MAX));
        g.stitchLength = int32_t(std::min<uint32_t>(uint32_t(p.innerStitchLength), INT32_MAX));
        g.lineType = int32_t(p.stitchType);
        // Motif rows use the geometry set above plus a record of motif settings, in which
        // isSingleRun becomes a run value of 0 when set and 1 otherwise.
        if (p.stitchType == ECurvedCrosshatchFillType::Motif) {
            // In the order of the record: id, width, height, reverse, mirror, gap, fit, run, length, kerning.
            const MotifParameters::MotifLineParams m{{uint32_t(motifId), uint32_t(motifWidth), uint32_t(motifHeight), reverse, mirror},
                                                     uint32_t(minimumGap), fitToLine, isSingleRun ? 0u : 1u, uint32_t(p.innerStitchLength), kerning};
            g.MakeMotifStitches(ctx, m);
        } else {
            g.MakeStitches(ctx);
        }
    });
}

} // namespace ShapeListObjects

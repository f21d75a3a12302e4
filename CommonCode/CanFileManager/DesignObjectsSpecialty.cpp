/*
 * Turns a closed shape into decorative stitching by one of five fill generators, chosen by
 * subType, and keeps, copies, stores and lists the settings they draw on. Stitching scales the
 * contours, puts the needle down at the start point, then fills in one generator's parameters.
 * Some generators write to the context themselves, while the stipple and contour ones return
 * points that the OutputStitches helpers send out. The settings are shared between the kinds, so
 * one field can mean different things: singleDensity is a spacing for the radial and shape fills
 * and a density for the contour fill. The stored field order is the file format, so writing and
 * reading must change together.
 */
#include "CanFileManager/DesignObjectsSpecialty.h"

#include "CanFileManager/DecorativeFillsCommon.h"
#include "CanFileManager/DesignObjectsFactory.h"
#include "CanFileManager/DesignObjectsLineType.h"
#include "CanFileManager/ObjectHelpers.h"
#include "CanFileManager/PointRecords.h"
#include "CanFileManager/StitchManager.h"
#include "CanFileManager/do/adjusted_schemas.h"
#include "Maths/PolygonMeasures.h"

#include <algorithm>
#include <cstdint>

namespace ShapeListObjects {

using QorSoftware::CBaseArchiver;
using QorSoftware::Maths::RoundHalfAwayFromZero;
using QorSoftware::Qh4::CEmbStitch;
using QorSoftware::Qh4::EmbStitchType;

namespace {

// Looks the name up by position, so the order of the table must follow the subType numbers. A
// number outside 0 to 4 gives an empty name instead of reading past the table.
const char* SubTypeName(int32_t subType)
{
    static const char* const names[] = {"Stipple", "Radial", "Spiral", "Shape", "Contour"};
    return subType >= 0 && subType < 5 ? names[subType] : "";
}

// The larger side of the shape's bounds (at least 1, at most the largest int32).
int64_t StippleSpacingLimit(const QorSoftware::FillShapeInfo& info)
{
    // The early 1 keeps the result usable as the upper bound of a clamp whose lower bound is 1.
    if (info.points.empty())
        return 1;
    // The bounds are 64-bit because the difference of two int32 coordinates may not fit in 32
    // bits: from -2000000000 to 2000000000 it is 4000000000, which the clamp brings down to the
    // int32 maximum.
    int64_t minX = info.points[0].x, maxX = minX, minY = info.points[0].y, maxY = minY;
    for (const PointI& p : info.points) {
        minX = std::min<int64_t>(minX, p.x), maxX = std::max<int64_t>(maxX, p.x);
        minY = std::min<int64_t>(minY, p.y), maxY = std::max<int64_t>(maxY, p.y);
    }
    // Bounds of 300 by 120 give 300; a shape shrunk to one point gives 0, raised to 1.
    return std::clamp<int64_t>(std::max(maxX - minX, maxY - minY), 1, INT32_MAX);
}

// The stipple path: straight segments between its points, or one run.
void OutputStitches(ICreateStitchesContext& ctx, const std::vector<PointI>& path, uint32_t length, bool triple,
                    bool asRun)
{
    if (path.empty())
        return;
    // The first point goes out on its own before either form, so a path of a single point still
    // yields output.
    CStitchManager::StitchOutPut(ctx, path.front(), EmbStitchType::Stitch, EmbStitchType::Stitch, length);
    if (asRun) {
        if (path.size() < 2)
            return;
        Private::SewPoints(ctx, path, length, triple ? ERunType::Triple : ERunType::Running);
        return;
    }
    for (size_t i = 0; i + 1 < path.size(); ++i) {
        const PointI &p = path[i], &q = path[i + 1];
        CStitchManager::StitchOutPut(ctx, p, q, EmbStitchType::Stitch, EmbStitchType::Stitch, length);
        // Forward, back and forward again leaves the needle at q, which is where the next segment
        // begins.
        if (triple) {
            CStitchManager::StitchOutPut(ctx, q, p, EmbStitchType::Stitch, EmbStitchType::Stitch, length);
            CStitchManager::StitchOutPut(ctx, p, q, EmbStitchType::Stitch, EmbStitchType::Stitch, length);
        }
    }
}

// The contour runs, each begun with a stitch at its first point.
void OutputStitches(ICreateStitchesContext& ctx, const std::vector<std::vector<PointI>>& runs, uint32_t length)
{
    for (const auto& run : runs) {
        if (run.empty())
            continue;
        // The move to a new run is handed over as a single stitch with no length applied; the
        // points of the run then go through StitchOutPut with the stitch length.
        ctx.Add(CEmbStitch(run.front(), EmbStitchType::Stitch, true, true));
        for (const PointI& p : run)
            CStitchManager::StitchOutPut(ctx, p, EmbStitchType::Stitch, EmbStitchType::Stitch, length);
    }
}

} // namespace

SSpecialityFill::SSpecialityFill() { SetDefaults(); }

// Delegating first means that the defaults are in place before the shape, the radial point and the
// length replace theirs.
SSpecialityFill::SSpecialityFill(const PointI* points, PointTypeView types, int32_t count,
                                 QorSoftware::optional<int32_t> length)
    : SSpecialityFill()
{
    SetFillPoints(points, types, count);
    if (count > 0) {
        // The radial point starts at the middle of the bounding rectangle. The sum is 64-bit so
        // that two large coordinates cannot overflow, and halving drops the fraction: 100 and 301
        // give 200. With no points it stays at 0, 0.
        const auto r = QorSoftware::Maths::GetBoundingRectangle(points, count);
        radialPoint = {int32_t((int64_t(r.left) + r.right) / 2), int32_t((int64_t(r.top) + r.bottom) / 2)};
    }
    stitchLength = length ? uint32_t(*length) : 15;
}

SSpecialityFill::~SSpecialityFill() = default;

// Leaves spiralDensity as it is and does not mark the object dirty, so a caller that resets an
// existing object has to deal with both itself.
void SSpecialityFill::SetDefaults()
{
    subType = ShapeFill;
    stitchLength = 15;
    spacing = 50;
    curveLine = true;
    singleRun = true;
    width = 80;
    height = 80;
    minimumGap = 0;
    fitToLine = false;
    patternNumber = 575;
    reverse = false;
    mirror = false;
    kerning = false;
    radialPoint = {0, 0};
    shapeNumber = 10;
    useMotif = false;
    stitchType = 1;
    singleDensity = 20;
}

// Fills in just these three values; anything else in out keeps its content.
void SSpecialityFill::GetSpiralDensityData(Properties::FillDensityData2& out) const
{
    out.markers = spiralDensity.markers;
    out.mode = spiralDensity.mode;
    out.baseDensity = spiralDensity.baseDensity;
}

void SSpecialityFill::SetSpiralDensityData(const Properties::FillDensityData2& data)
{
    // Marks the object dirty even when the new data equals the old.
    SetDirty(true);
    spiralDensity.markers = data.markers;
    spiralDensity.mode = data.mode;
    spiralDensity.baseDensity = data.baseDensity;
}

void SSpecialityFill::AdjustSpiralDensityData(const std::function<void(Properties::FillDensityData2&)>& adjust)
{
    // The function works on a copy, so the object is untouched if it throws. An empty function is
    // skipped, since calling it would throw, but the data is still stored back and the object
    // marked dirty.
    Properties::FillDensityData2 data;
    GetSpiralDensityData(data);
    if (adjust)
        adjust(data);
    SetSpiralDensityData(data);
}

void SSpecialityFill::EnumPointData(const EnumCallback& callback, const char* group,
                                    const EnumPointParameters& parameters)
{
    // An empty group name is treated like a null one, both for the base call and for the test
    // below.
    const char* name = group && *group ? group : nullptr;
    MyObjectFillCommon::EnumPointData(callback, name, parameters);
    // The stipple and contour fills do not use the centre in StitchShapeImpl, so the point is not
    // offered for them.
    if (!Private::GroupAsked(name, "radialPoint") || subType == Stipple || subType == Contour)
        return;
    EnumData d;
    d.points = &radialPoint;
    d.count = 1;
    d.type = EnumData::Type::SeparatePoints;
    d.flags = 0;
    // The callback gets a pointer to the member itself and can move the point in place; returning
    // true marks the object dirty.
    if (callback("radialPoint", d, this))
        SetDirty(true);
}

void SSpecialityFill::SetPoint(const StrPointIx& path, const PointI* point, const CurvePointType& type,
                               const EnumPointParameters& parameters)
{
    MyObjectFillCommon::SetPoint(path, point, type, parameters);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // The base class has already been given the same path.
    if (!path.empty() && point && path.str().rfind("radialPoint.0", 0) == 0) {
        radialPoint = *point;
        SetDirty(true);
    }
}

std::vector<ExposedPointGroup> SSpecialityFill::ExposedPoints() const
{
    auto groups = MyObjectFillCommon::ExposedPoints();
    groups.push_back({0, "radialPoint"});
    return groups;
}

// Takes over the settings but not the radial point, which is a place in this object's own shape
// and would land elsewhere if taken from another. The object stays unchanged when SameType gives
// null.
void SSpecialityFill::CopyProperties(const MyObject* other)
{
    const auto* o = Private::SameType<SSpecialityFill>(other, kObjectType);
    if (!o)
        return;
    const PointI keep = radialPoint;
    subType = o->subType;
    stitchLength = o->stitchLength;
    spacing = o->spacing;
    curveLine = o->curveLine;
    singleRun = o->singleRun;
    width = o->width;
    height = o->height;
    minimumGap = o->minimumGap;
    fitToLine = o->fitToLine;
    patternNumber = o->patternNumber;
    reverse = o->reverse;
    mirror = o->mirror;
    kerning = o->kerning;
    shapeNumber = o->shapeNumber;
    useMotif = o->useMotif;
    stitchType = o->stitchType;
    singleDensity = o->singleDensity;
    // Writes straight into this object's density data, bypassing the setter and its dirty mark.
    o->GetSpiralDensityData(spiralDensity);
    radialPoint = keep;
}

std::unique_ptr<MyObject> SSpecialityFill::ConvertObject(unsigned target, unsigned) const
{
    if (target == unsigned(kObjectType))
        return nullptr;
    return ConvertBetweenFillTypes(target, Shape(), true, this);
}

std::unique_ptr<MyObject> SSpecialityFill::Clone() const
{
    auto copy = CopyOfShape(*this);
    copy->CopyProperties(this);
    // CopyProperties leaves the radial point out, so the clone has to take it here.
    copy->radialPoint = radialPoint;
    return copy;
}

QorSoftware::optional<unsigned> SSpecialityFill::AdjustedWriteSchema(SchemaTriple schema) const
{
    return AdjustedWriteSchemaFor(kObjectType, schema.version);
}

void SSpecialityFill::Serialize(CBaseArchiver& ar, SchemaTriple schema)
{
    MyObjShapeWithHoles& shape = *Shape();
    if (ar.IsStoring()) {
        // Flags are stored as one byte each, and kerning comes before mirror, unlike in the
        // copying and default code. The reading half below repeats this order exactly.
        ar << uint32_t(subType) << spacing << stitchLength << uint8_t(curveLine) << uint8_t(singleRun) << width
           << height << minimumGap << uint8_t(fitToLine) << patternNumber << uint8_t(reverse) << uint8_t(kerning)
           << uint8_t(mirror);
        WritePoint(ar, radialPoint);
        ar << shapeNumber << uint8_t(useMotif) << stitchType << singleDensity;
        shape.Serialize(ar);
        // Schema 2 holds the density data in another form than the later ones; the test on reading
        // must stay the counterpart of this one.
        if (schema.writeSchema == 2)
            spiralDensity.SerializeCD(ar);
        else
            spiralDensity.SerializeEmb(ar);
        return;
    }
    const unsigned s = schema.readSchema;
    // Rejected before anything is read, so an unsupported schema leaves the object as it was.
    if (s < 2 || s > 4)
        throw CBaseArchiver::BadSchema{};
    uint32_t sub = 0;
    Private::ReadChecked(ar, sub, spacing, stitchLength);
    // A number that matches no kind is kept as read; StitchShapeImpl then adds nothing after the
    // needle-down.
    subType = int32_t(sub);
    curveLine = Private::ReadFlag(ar);
    singleRun = Private::ReadFlag(ar);
    Private::ReadChecked(ar, width, height, minimumGap);
    fitToLine = Private::ReadFlag(ar);
    Private::ReadChecked(ar, patternNumber);
    reverse = Private::ReadFlag(ar);
    kerning = Private::ReadFlag(ar);
    mirror = Private::ReadFlag(ar);
    radialPoint = ReadPoint(ar);
    Private::ReadChecked(ar, shapeNumber);
    useMotif = Private::ReadFlag(ar);
    Private::ReadChecked(ar, stitchType, singleDensity);
    shape.Serialize(ar);
    if (s == 2)
        spiralDensity.SerializeCD(ar);
    else
        spiralDensity.SerializeEmb(ar);
    // Reached only when the whole record was read; an exception on the way skips it.
    SetDirty(true);
}

void SSpecialityFill::WriteKeyValue(IKeyValueTreeWriter& writer) const
{
    AutoKVTScope scope(writer, "SSpecialityFill");
    // Writes number and name together, such as "1 Radial"; an unknown 7 is written as the number
    // and a space.
    writer.WriteKeyValue("specialityStyle", ToString(uint32_t(subType)) + " " + SubTypeName(subType));
    writer.WriteKeyValue("spacing", ToString(spacing));
    writer.WriteKeyValue("stitchLength", ToString(stitchLength));
    writer.WriteKeyValue("curveLine", ToString(curveLine));
    writer.WriteKeyValue("isSingleRun", ToString(singleRun));
    writer.WriteKeyValue("width", ToString(width));
    writer.WriteKeyValue("height", ToString(height));
    writer.WriteKeyValue("minimumGap", ToString(minimumGap));
    writer.WriteKeyValue("fitToLine", ToString(fitToLine));
    writer.WriteKeyValue("patternNumber", ToString(patternNumber));
    writer.WriteKeyValue("reverse", ToString(reverse));
    writer.WriteKeyValue("kerning", ToString(kerning));
    writer.WriteKeyValue("mirror", ToString(mirror));
    // The address of the point and the one after it form a range of one, which lets the array
    // formatter write a single point.
    writer.WriteKeyValue("radialPoint", PointArrayToString(&radialPoint, &radialPoint + 1));
    writer.WriteKeyValue("shapeID", ToString(shapeNumber));
    writer.WriteKeyValue("useMotif", ToString(useMotif));
    writer.WriteKeyValue("stitchType", ToString(stitchType));
    writer.WriteKeyValue("singleDensity", ToString(singleDensity));
    WriteDensityData2(writer, "densityData", spiralDensity);
    WriteSelfPointData(writer, "pointData", *this, StandardSelfPointFilter);
}

ExposePropertiesResult SSpecialityFill::ExposeProperties(const ExposeCallback& callback, KeepAlive&)
{
    return SelfExposeAsSubType(*this, callback);
}

void SSpecialityFill::CreateStitches(ICreateStitchesContext& ctx) const
{
    Private::StitchFrame(*this, ctx, [&] { StitchShapeImpl(ctx); });
}

void SSpecialityFill::StitchShapeImpl(ICreateStitchesContext& ctx) const
{
    const double sx = ctx.GetSx(), sy = ctx.GetSy();
    const QorSoftware::FillShapeInfo info = Private::ScaledContours(ctx, *Shape());
    PointI start{0, 0}, end{0, 0};
    // Without an outline there is no start point to put the needle down on.
    if (!Private::ScaledStartEnd(ctx, *Shape(), start, end))
        return;
    CStitchManager::EnsureNeedleDown(ctx, start, EIsFirstStitch::Yes);
    const bool handling = ShapePointsQorCurve2Handling();
    // The contours are already scaled, so the centre must be scaled too or it would sit off the
    // shape. Halves round away from zero: 101 at a scale of 2.5 is 252.5 and becomes 253, and -101
    // becomes -253.
    const PointI centre{RoundHalfAwayFromZero(sx * radialPoint.x), RoundHalfAwayFromZero(sy * radialPoint.y)};
    auto setShape = [&](QorSoftware::CTrimmedShape& g, bool reversed) {
        g.SetShapePoints(info.points, info.types, info.counts, info.startIndex, info.endIndex, reversed);
    };
    switch (subType) {
    case Stipple: {
        QorSoftware::CVermicelliFill g;
        g.curveHandling = handling;
        g.curveLine = curveLine;
        g.startIndex = info.startIndex;
        g.endIndex = info.endIndex;
        // The cap comes before the cast because a larger unsigned value would not fit in the
        // signed field. The same pattern protects the other conversions below.
        g.stitchLength = int32_t(std::min<uint32_t>(stitchLength, INT32_MAX));
        // No cell is wider than the shape itself, whatever spacing the file stored;
        // a spacing of 0 is one unit.
        const int32_t d = int32_t(std::clamp<int64_t>(spacing, 1, StippleSpacingLimit(info)));
        g.cellWidth = d;
        // The height of an equilateral triangle with side d, rounded: a d of 50 gives 43.3 and so
        // 43, and a d of 1 still gives 1.
        g.rowHeight = int32_t(d * 1.7320508075688772 * 0.5 + 0.5);
        g.oddRowShift = d / 2;
        // Both halves are whole-number divisions: with d 50 and rowHeight 43 this is 4 * 21 * 25 =
        // 2100. The 64-bit factor keeps the product from overflowing for large cells.
        g.fullCellValue = 4 * int64_t(g.rowHeight / 2) * (d / 2);
        std::vector<PointI> path = g.MakeStitches(info);
        // Drops neighbouring repeats, so the segment-by-segment output gets no segments of zero
        // length.
        path.erase(std::unique(path.begin(), path.end()), path.end());
        // With curveLine the points are joined segment by segment, without it they are sewn as one
        // run; in both cases singleRun turned off makes the stitching triple.
        OutputStitches(ctx, path, stitchLength, !singleRun, !curveLine);
        // Added even when the path is empty, so the stipple fill finishes at the shape's end
        // point.
        ctx.Add(CEmbStitch(end, EmbStitchType::Stitch, true, true));
        break;
    }
    case Radial: {
        QorSoftware::CRadialFill g;
        setShape(g, false);
        g.spacing = double(singleDensity);
        g.centre = centre;
        g.MakeStitches(ctx);
        break;
    }
    case Spiral: {
        QorSoftware::CSpiralFill g;
        setShape(g, true);
        g.centre = centre;
        Properties::FillDensityData2 d;
        GetSpiralDensityData(d);
        // Mode 2 is replaced by 1 in the local copy only; the stored setting keeps its 2 and is
        // saved that way.
        if (d.mode == 2)
            d.mode = 1;
        g.SetDensity(d);
        g.direction = false;
        g.MakeStitches(ctx);
        break;
    }
    case ShapeFill: {
        QorSoftware::CShapeFill g;
        g.optimise = true;
        g.shapeIndex = int32_t(std::min<uint32_t>(shapeNumber, INT32_MAX));
        setShape(g, true);
        g.spacing = double(singleDensity);
        g.centre = centre;
        g.direction = false;
        if (!useMotif) {
            g.MakeStitches(ctx);
            break;
        }
        // Replaces the plain spacing set above, making room for the motif's height between the
        // lines: the defaults give 20 + 80 = 100. Converting before adding avoids unsigned
        // wraparound.
        g.spacing = double(singleDensity) + double(height);
        // In the order of the record: id, width, height, reverse, mirror, gap, fit, run, length, kerning.
        const MotifParameters::MotifLineParams m{{patternNumber, width, height, reverse, mirror},
                                                 uint32_t(minimumGap), fitToLine, singleRun ? 0u : 1u, stitchLength, kerning};
        g.MakeMotifStitches(ctx, m);
        break;
    }
    case Contour: {
        QorSoftware::CContourSpiralFill g;
        g.curveHandling = handling;
        g.startIndex = info.startIndex;
        g.endIndex = info.endIndex;
        g.density = int32_t(std::min<uint32_t>(singleDensity, INT32_MAX));
        g.stitchLength = int32_t(std::min<uint32_t>(stitchLength, INT32_MAX));
        // Higher numbers are not passed on, and the generator then keeps its own initial value.
        if (stitchType <= 2)
            g.stitchType = int32_t(stitchType);
        const auto runs = g.MakeStitches(info);
        if (!runs.empty())
            OutputStitches(ctx, runs, stitchLength);
        break;
    }
    default: break;
    }
}

} // namespace ShapeListObjects

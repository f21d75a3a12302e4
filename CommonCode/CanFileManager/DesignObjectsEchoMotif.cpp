/*
 * Turns the settings of the echo fill and the motif fill into stitches, and moves those settings
 * between objects, archives and key-value output. Both CreateStitches methods do their work in a
 * callback run by Private::StitchFrame. The echo fill passes its scaled contours to CEchoFill and
 * sews the rings it gets back one by one, with ties and a trim between them. The motif fill passes
 * its shape and settings through MotifParameters::CopySettings to a helper that returns a single
 * polyline. In both Serialize methods the reading half must follow the exact field order of the
 * storing half.
 */
#include "CanFileManager/DesignObjectsEchoMotif.h"

#include "CanFileManager/CreateStitches/CurveRep.h"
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
using QorSoftware::Qh4::CEmbStitch;
using QorSoftware::Qh4::EmbStitchType;

// SEchoFill

SEchoFill::SEchoFill() { SetDefaults(); }

// Delegates to the default constructor, so the settings have their defaults before the points are
// set.
SEchoFill::SEchoFill(const PointI* points, PointTypeView types, int32_t count) : SEchoFill()
{
    SetFillPoints(points, types, count);
}

SEchoFill::~SEchoFill() = default;

// Repeats the values of the initialisers in the header, so change both together. The shape is left
// alone, which lets this reset an object in use.
void SEchoFill::SetDefaults()
{
    gap = 50;
    echoCount = 5;
    echoStyle = 0;
    echoDirection = 0;
    stitchType = 0;
    stitchLength = 15;
}

// Copies settings only, not the shape. An object of another type leaves this one unchanged. Clone
// relies on this method, so a new setting that is missing here is also lost in clones.
void SEchoFill::CopyProperties(const MyObject* other)
{
    const auto* o = Private::SameType<SEchoFill>(other, kObjectType);
    if (!o)
        return;
    gap = o->gap;
    echoCount = o->echoCount;
    echoStyle = o->echoStyle;
    echoDirection = o->echoDirection;
    stitchType = o->stitchType;
    stitchLength = o->stitchLength;
}

std::unique_ptr<MyObject> SEchoFill::ConvertObject(unsigned target, unsigned) const
{
    // A request for the type it already has gives nullptr and not a copy, so the caller must
    // expect null.
    if (target == unsigned(kObjectType))
        return nullptr;
    return ConvertBetweenFillTypes(target, Shape(), true, this);
}

std::unique_ptr<MyObject> SEchoFill::Clone() const
{
    // The copy is made in two halves: the shape comes first with the new object, then
    // CopyProperties brings the settings.
    auto copy = CopyOfShape(*this);
    copy->CopyProperties(this);
    return copy;
}

QorSoftware::optional<unsigned> SEchoFill::AdjustedWriteSchema(SchemaTriple schema) const
{
    return AdjustedWriteSchemaFor(kObjectType, schema.version);
}

void SEchoFill::Serialize(CBaseArchiver& ar, SchemaTriple schema)
{
    if (ar.IsStoring()) {
        ar << gap << echoCount << echoStyle << echoDirection << stitchType << stitchLength;
        Shape()->Serialize(ar);
        return;
    }
    // Checked before anything is read, so a rejected archive leaves the fields as they were.
    // Schemas 0 and 1 are read with the same layout.
    if (schema.readSchema > 1)
        throw CBaseArchiver::BadSchema{};
    Private::ReadChecked(ar, gap, echoCount, echoStyle, echoDirection, stitchType, stitchLength);
    Shape()->Serialize(ar);
    // The fields were overwritten directly, so the object has to be marked dirty by hand.
    SetDirty(true);
}

void SEchoFill::WriteKeyValue(IKeyValueTreeWriter& writer) const
{
    AutoKVTScope scope(writer, "SEchoFill");
    writer.WriteKeyValue("gap", ToString(gap));
    writer.WriteKeyValue("echoCount", ToString(echoCount));
    writer.WriteKeyValue("echoStyle", ToString(echoStyle));
    writer.WriteKeyValue("echoDirection", ToString(echoDirection));
    writer.WriteKeyValue("stitchType", ToString(stitchType));
    writer.WriteKeyValue("stitchLength", ToString(stitchLength));
    WriteStartEndIndex(writer, *this);
    WriteSelfPointData(writer, "pointData", *this, StandardSelfPointFilter);
}

void SEchoFill::CreateStitches(ICreateStitchesContext& ctx) const
{
    Private::StitchFrame(*this, ctx, [&] { StitchShapeImpl(ctx); });
}

void SEchoFill::StitchShapeImpl(ICreateStitchesContext& ctx) const
{
    const QorSoftware::FillShapeInfo info = Private::ScaledClosedContours(ctx, *Shape());
    // With no points there is nothing to sew, and the code below needs a first contour to measure.
    if (info.points.empty())
        return;
    QorSoftware::CEchoFill g;
    g.SetShapeInfo(info.points.data(), info.types.data(), info.counts.data(), int32_t(info.counts.size()),
                   info.startIndex, info.endIndex);
    g.includeShapeLines = false;
    // Directions 0 to 3 pass through and anything larger counts as 1, so a stored 7 is sewn as
    // internal. In the same way an unknown style falls back to 0, the circle.
    const int32_t mode = echoDirection < 4 ? int32_t(echoDirection) : 1;
    g.echoStyle = echoStyle == 2 ? 2 : echoStyle == 1 ? 1 : 0;
    // Settings from a file beyond the int range count as the largest int.
    const auto toInt = [](uint32_t v) { return int32_t(std::min<uint32_t>(v, uint32_t(INT32_MAX))); };
    g.gap = toInt(gap);
    if (mode != 0) {
        g.echoCount = toInt(echoCount);
    } else {
        // The gap is the divisor below, so zero has to leave first.
        if (gap == 0)
            return;
        // Internal without limit takes its ring count from the first contour alone: half the
        // shorter side of its bounding box, divided by the gap. A box of 1000 by 600 with gap 50
        // gives 300 / 50 = 6 rings, and the echoCount setting is ignored.
        const auto r = QorSoftware::Maths::GetBoundingRectangle(info.points.data(), info.counts.front());
        const int32_t half = std::min(r.right - r.left, r.bottom - r.top) / 2;
        g.echoCount = toInt(uint32_t(half) / gap);
    }
    g.echoDirection = mode;
    g.useCurveSections = false;
    const auto rings = g.MakeEchoFillPixelLines();
    for (size_t i = 0; i < rings.size(); ++i) {
        const auto& ring = rings[i];
        if (ring.empty())
            continue;
        // Ties are sewn only between rings. The first ring gets no tie at its start here, and the
        // last gets neither a tie at its end nor a trim.
        CStitchManager::EnsureNeedleDown(ctx, ring.front(), i == 0 ? EIsFirstStitch::Yes : EIsFirstStitch::No);
        if (i > 0)
            AddSmartTieStitch(ctx, ring.data(), ring.size(), true, 10);
        // The stitch calls take signed 32-bit values, so count and length are capped before the
        // cast, which could otherwise turn a huge value negative.
        const int32_t count = int32_t(std::min<size_t>(ring.size(), size_t(INT32_MAX)));
        const int32_t length = int32_t(std::min<uint32_t>(stitchLength, uint32_t(INT32_MAX)));
        if (stitchType == 2)
            CStitchManager::TripleStitchFromPixelLine(ctx, ring.data(), count, length);
        else if (stitchType == 1)
            CStitchManager::DoubleStitchFromPixelLine(ctx, ring.data(), count, length, 0, false);
        else if (stitchType == 0)
            CStitchManager::RunningStitchFromPixelLine(ctx, ring.data(), count, length);
        // Secures the thread before it is cut. Both the tie and the trim sit at the ring's first
        // point, but this tie takes its direction from the end of the ring.
        if (i + 1 < rings.size()) {
            AddSmartTieStitch(ctx, ring.data(), ring.size(), false, 10);
            ctx.Add(CEmbStitch(ring.front(), EmbStitchType::Trim, true, true));
        }
    }
}

// Looks for a ring point far enough from the first one to give a direction, then sews out and back
// along that direction and finishes on the first point. If the ring has no such point, no tie is
// sewn.
void SEchoFill::AddSmartTieStitch(ICreateStitchesContext& ctx, const PointI* points, size_t count, bool atStart,
                                  int32_t length)
{
    if (!points || count < 2 || length <= 0)
        return;
    const PointI b = points[0];
    // The division is done in integers: length 10 gives 20 / 3 = 6. Points nearer than that are
    // passed over, as they would give a poor direction.
    const double d = double((2 * length) / 3);
    auto distance = [&](const PointI& p) { return std::hypot(double(p.x) - b.x, double(p.y) - b.y); };
    const PointI* target = nullptr;
    if (atStart) {
        for (size_t i = 1; i < count && !target; ++i)
            if (distance(points[i]) >= d)
                target = &points[i];
    } else {
        // The index is decremented inside the test, so the unsigned loop visits count - 1 down to
        // 0 and stops without using a wrapped value.
        for (size_t i = count; i-- > 0 && !target;)
            if (distance(points[i]) >= d)
                target = &points[i];
    }
    if (!target)
        return;
    const double vx = double(target->x) - b.x, vy = double(target->y) - b.y;
    const double len = std::hypot(vx, vy);
    // The direction is scaled so that the tie is `length` long, whatever the distance to the
    // target.
    const double wx = length * vx / len, wy = length * vy / len;
    double qx = wx, qy = wy, nearF = 0, farF = 1;
    // Rounds each component toward zero to a multiple of 3, so that thirds of it land on whole
    // units. With length 10 straight along x, 10 becomes 9 and the needle goes to 9, back to 3,
    // out to 6 and back to 0. Ties with both components under 3 are too short for this and simply
    // go out and back twice.
    if (std::fabs(wx) >= 3 || std::fabs(wy) >= 3) {
        qx = RoundHalfAwayFromZero(wx) / 3 * 3;
        qy = RoundHalfAwayFromZero(wy) / 3 * 3;
        nearF = 0.33;
        farF = 0.66;
    }
    auto at = [&](double f) { return PointI{b.x + RoundHalfAwayFromZero(f * qx), b.y + RoundHalfAwayFromZero(f * qy)}; };
    PointI current = b;
    for (const PointI& p : {at(1), at(nearF), at(farF), b}) {
        // Points that round to the current position are left out, so no stitch of zero length is
        // sewn.
        if (p == current)
            continue;
        CStitchManager::StitchOutPut(ctx, current, p, EmbStitchType::Stitch, EmbStitchType::Stitch, 80);
        current = p;
    }
}

// SMotifFill

SMotifFill::SMotifFill() { SetDefaults(); }

SMotifFill::SMotifFill(const PointI* points, PointTypeView types, int32_t count, int32_t a) : SMotifFill()
{
    SetFillPoints(points, types, count);
    // Set after the delegated constructor, whose SetDefaults would otherwise put the angle back to
    // 0.
    angle = a;
}

SMotifFill::~SMotifFill() = default;

void SMotifFill::SetDefaults()
{
    motifs[0] = motifs[1] = MotifFillMotif{};
    angle = 0;
    isTripleRun = false;
    stitchLength = 20;
    gapHeight = gapWidth = offsetHeight = offsetWidth = 0;
    usingMotif2 = false;
    centreOnMotif = false;
}

void SMotifFill::CopyProperties(const MyObject* other)
{
    const auto* o = Private::SameType<SMotifFill>(other, kObjectType);
    if (!o)
        return;
    // Both motifs are copied even when usingMotif2 is off, so switching it on later finds the
    // second one intact.
    motifs[0] = o->motifs[0];
    motifs[1] = o->motifs[1];
    angle = o->angle;
    isTripleRun = o->isTripleRun;
    stitchLength = o->stitchLength;
    gapHeight = o->gapHeight;
    gapWidth = o->gapWidth;
    offsetHeight = o->offsetHeight;
    offsetWidth = o->offsetWidth;
    usingMotif2 = o->usingMotif2;
    centreOnMotif = o->centreOnMotif;
}

std::unique_ptr<MyObject> SMotifFill::ConvertObject(unsigned target, unsigned) const
{
    if (target == unsigned(kObjectType))
        return nullptr;
    return ConvertBetweenFillTypes(target, Shape(), true, this);
}

std::unique_ptr<MyObject> SMotifFill::Clone() const
{
    auto copy = CopyOfShape(*this);
    copy->CopyProperties(this);
    return copy;
}

QorSoftware::optional<unsigned> SMotifFill::AdjustedWriteSchema(SchemaTriple schema) const
{
    return AdjustedWriteSchemaFor(kObjectType, schema.version);
}

void SMotifFill::Serialize(CBaseArchiver& ar, SchemaTriple schema)
{
    if (ar.IsStoring()) {
        // The signed angle is stored through an unsigned cast and cast back on reading: -1 is
        // stored as 4294967295 and comes back as -1.
        ar << uint32_t(angle);
        // Height goes before width and motifId, unlike the order in the struct. The two flags
        // share a byte, reverse as 1 and mirror as 2, so both set gives 3.
        for (const auto& m : motifs)
            ar << m.height << m.width << m.motifId << uint8_t((m.bReverse ? 1 : 0) | (m.bMirror ? 2 : 0));
        ar << uint8_t(isTripleRun) << stitchLength << gapHeight << gapWidth << offsetHeight << offsetWidth
           << uint8_t(usingMotif2) << uint8_t(centreOnMotif);
        Shape()->Serialize(ar);
        return;
    }
    // Only schemas 2 and 3 are accepted, and both are read with the same layout.
    if (schema.readSchema != 2 && schema.readSchema != 3)
        throw CBaseArchiver::BadSchema{};
    uint32_t a = 0;
    Private::ReadChecked(ar, a);
    angle = int32_t(a);
    for (auto& m : motifs) {
        uint8_t flags = 0;
        Private::ReadChecked(ar, m.height, m.width, m.motifId, flags);
        m.bReverse = flags & 1;
        m.bMirror = flags & 2;
    }
    isTripleRun = Private::ReadFlag(ar);
    Private::ReadChecked(ar, stitchLength, gapHeight, gapWidth, offsetHeight, offsetWidth);
    usingMotif2 = Private::ReadFlag(ar);
    centreOnMotif = Private::ReadFlag(ar);
    Shape()->Serialize(ar);
    SetDirty(true);
}

void SMotifFill::WriteKeyValue(IKeyValueTreeWriter& writer) const
{
    AutoKVTScope scope(writer, "SMotifFill");
    writer.WriteKeyValue("angle", ToString(angle));
    writer.WriteKeyValue("centreOnMotif", ToString(centreOnMotif));
    writer.WriteKeyValue("gapHeight", ToString(gapHeight));
    writer.WriteKeyValue("gapWidth", ToString(gapWidth));
    writer.WriteKeyValue("isTripleRun", ToString(isTripleRun));
    writer.WriteKeyValue("offsetWidth", ToString(offsetWidth));
    writer.WriteKeyValue("offsetHeight", ToString(offsetHeight));
    writer.WriteKeyValue("stitchLength", ToString(stitchLength));
    writer.WriteKeyValue("usingMotif2", ToString(usingMotif2));
    for (int i = 0; i < 2; ++i) {
        // Gives keys such as "motifs.0.width" and "motifs.1.width". Both motifs are written
        // whether or not the second is in use.
        const std::string k = "motifs." + std::to_string(i) + ".";
        writer.WriteKeyValue(k + "motifId", ToString(motifs[i].motifId));
        writer.WriteKeyValue(k + "width", ToString(motifs[i].width));
        writer.WriteKeyValue(k + "height", ToString(motifs[i].height));
        writer.WriteKeyValue(k + "bReverse", ToString(motifs[i].bReverse));
        writer.WriteKeyValue(k + "bMirror", ToString(motifs[i].bMirror));
    }
    WriteStartEndIndex(writer, *this);
    WriteSelfPointData(writer, "pointData", *this, StandardSelfPointFilter);
}

void SMotifFill::CreateStitches(ICreateStitchesContext& ctx) const
{
    Private::StitchFrame(*this, ctx, [&] {
        PointI start, end;
        if (!Private::ScaledStartEnd(ctx, *Shape(), start, end))
            return;
        CStitchManager::EnsureNeedleDown(ctx, start, EIsFirstStitch::Yes);
        MotifRun::CMotifFillHelper helper;
        MotifParameters::CopySettings(*this, helper);
        MotifRun::CSimpleGetMotif source;
        std::vector<PointI> points;
        const double sx = ctx.GetSx(), sy = ctx.GetSy();
        // CopySettings passes the shape unscaled, so the scale goes in here, while `start` is
        // already scaled. If no fill can be made, one stitch to the end point still carries the
        // needle to where the object ends.
        if (helper.MakeMotifFill(&source, sx, sy, false, points, 1.0, false))
            CStitchManager::PolylineOutPut(ctx, start, points.data(), points.size(), EmbStitchType::Stitch, false);
        else
            ctx.Add(CEmbStitch(end, EmbStitchType::Stitch, true, true));
    });
}

// Adds the outline and holes first, then the settings. The helper takes width before height for
// motif size, gap and offset, while the fill declares the heights first, so mind the order when
// editing.
void MotifParameters::CopySettings(const SMotifFill& fill, MotifRun::CMotifFillHelper& helper)
{
    const MyObjShapeWithHoles& shape = *fill.Shape();
    const auto runs = shape.OutlineAndHoles();
    for (std::size_t i = 0; i < runs.size(); ++i) {
        const MyObjPtsWithCorners& run = *runs[i];
        // The first run is the outer outline only when the shape has one. Without it, run 0 is
        // already a hole.
        const bool hole = !shape.outline || i > 0;
        // Every run goes over as a closed Bézier run where it converts to one.
        CCurveRep rep(run.points.data(), run.types.data(), std::min(run.points.size(), run.types.size()), true);
        const auto bezier = rep.AsClosedPolyCubicBezier();
        const std::vector<PointI>& points = bezier ? bezier->first : run.points;
        const std::vector<int32_t> types = Private::IntTypes(bezier ? bezier->second : run.types);
        int32_t start = 0, end = 0;
        if (!hole) {
            // On a run converted to Bézier form the start and end indices move down by one and
            // stop at 0: 4 becomes 3, and 0 stays 0. Holes pass 0 for both.
            const int32_t shift = bezier ? 1 : 0;
            start = std::max(shape.CheckedStartIndex() - shift, 0);
            end = std::max(shape.CheckedEndIndex() - shift, 0);
        }
        // The shorter of the two arrays sets the count, so neither is read past its end.
        helper.AddOutline(points.data(), int(std::min(points.size(), types.size())), types.data(), hole, start, end);
    }
    for (int i = 0; i < 2; ++i) {
        const auto& m = fill.motifs[i];
        helper.SetMotif(i, MotifRun::MotifIdentifier{true, int32_t(m.motifId)},
                        {int32_t(m.width), int32_t(m.height)}, m.bReverse, m.bMirror);
    }
    // The helper asks for the opposite of the stored flag: running stitch is on when triple run is
    // off.
    helper.SetRunningStitch(!fill.isTripleRun);
    helper.SetUsingMotif2(fill.usingMotif2, fill.centreOnMotif);
    helper.SetGap(fill.gapWidth, fill.gapHeight);
    helper.SetOffset(fill.offsetWidth, fill.offsetHeight);
    helper.SetAngle(fill.angle);
    helper.SetStitchLength(int32_t(fill.stitchLength));
}

} // namespace ShapeListObjects

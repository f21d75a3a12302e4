/*
 * Sews a satin column, a shape whose points pair up across two sides into rungs, and loads, stores
 * and copies its settings. CreateStitches drives the work: it scales the column, widens it by the
 * compensation, lays the optional edge walk and then the optional zigzag, and sews the cover last
 * so that it lies on top. Both underlays go through GetShrinkLines, the edge walk for its path and
 * the zigzag only to learn whether the column is long enough. A multi-colour column also switches
 * threads at its start and puts the earlier one back at its end.
 */
#include "CanFileManager/ContinuousColumn.h"
#include "CanFileManager/CreateStitches/CurveRep.h"
#include "CanFileManager/DesignObjectsLineType.h"
#include "CanFileManager/DesignObjectsSatinType.h"
#include "CanFileManager/SatinColumnCommon.h"
#include "CanFileManager/ObjectHelpers.h"
#include "CanFileManager/StitchManager.h"
#include "CanFileManager/do/adjusted_schemas.h"
#include "Maths/CurveToPixels.h"
#include "Maths/Rounding.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace ShapeListObjects {

using QorSoftware::CBaseArchiver;
using QorSoftware::Maths::RoundHalfAwayFromZero;
using QorSoftware::Qh4::CEmbStitch;
using QorSoftware::Qh4::CEmbThread;
using QorSoftware::Qh4::EmbStitchType;

namespace {

// Distance each edge walk point moves from its side towards the other, in scaled units;
// GetShrinkLines caps it at half the width there.
constexpr int32_t kEdgeWalkInset = 4;
constexpr int32_t kEdgeWalkTrim = 4;
constexpr uint32_t kEdgeWalkStitchLength = 15;
constexpr int32_t kZigzagInset = 0x100000; // every point moves to the middle
constexpr int32_t kZigzagTrim = 5;
constexpr int32_t kZigzagDensity = -40;    // negative: the generator's zigzag form
// Taken from the compensation to get the zigzag's own widening, so the underlay stays narrower
// than the cover.
constexpr int32_t kZigzagNarrowing = 5;
constexpr double kTravelLength = 80;


// One type per point for the generator; points without a type count as corners.
std::vector<int32_t> IntTypes(const MyObjPtsWithCorners& c)
{
    // Starting from 1, the corner type, covers a types list shorter than the points.
    std::vector<int32_t> out(c.points.size(), 1);
    for (size_t i = 0; i < out.size() && i < c.types.size(); ++i)
        out[i] = int32_t(c.types[i]);
    return out;
}

// Every rung widened by percent of its width on either side; in a Bézier column the
// handles move with their nodes.
void WidenColumn(std::vector<PointI>& p, bool bezier, int32_t percent)
{
    // Here the points alternate between the sides, so the rungs are (0, 1), (2, 3) and so on; an
    // odd last point has no partner and stays put.
    if (!bezier) {
        for (size_t k = 0; k + 1 < p.size(); k += 2)
            CStitchManager::WidenStitch(p[k], p[k + 1], percent);
        return;
    }
    // A Bézier rung takes six points: handle, node, handle on one side, then the same on the
    // other. For i = 5 the nodes are 1 and 4 and the handles 0, 2, 3 and 5. An incomplete last
    // group is left alone.
    for (size_t i = 5; i < p.size(); i += 6) {
        // Kept because WidenStitch moves the nodes in place. The second node's shift d then serves
        // both sides: its own handles add it and the opposite handles subtract it, as the widening
        // is equal on either side.
        const PointI before = p[i - 1];
        CStitchManager::WidenStitch(p[i - 4], p[i - 1], percent);
        const PointI d{p[i - 1].x - before.x, p[i - 1].y - before.y};
        for (size_t j : {i - 5, i - 3})
            p[j] = {p[j].x - d.x, p[j].y - d.y};
        for (size_t j : {i - 2, i})
            p[j] = {p[j].x + d.x, p[j].y + d.y};
    }
}

// One side of the column in a form that can be walked finely. Entry k of indices belongs to rung k
// on both sides, which is what lets GetShrinkLines pair positions across the column.
struct ShrinkSide {
    std::vector<PointI> line;     // dense line along the side
    std::vector<int32_t> indices; // line index of every rung point
};

ShrinkSide MakeShrinkSide(const std::vector<PointI>& points, const std::vector<int32_t>& types, bool bezier)
{
    ShrinkSide side;
    std::vector<PointI> rungs;
    // A Bézier side holds handle, node, handle triples, so its rung points are 1, 4, 7 and so on;
    // otherwise every point of the side is a rung point.
    if (bezier) {
        CCurveRep rep(points.data(), PointTypeView(types.data()), points.size(), false);
        side.line = rep.Polyline(false).first;
        for (size_t i = 1; i < points.size(); i += 3)
            rungs.push_back(points[i]);
    } else {
        side.line = QorSoftware::Maths::QorCurveToPixels(points.data(), types.data(), int(points.size()));
        rungs = points;
    }
    // GenerateIndices writes through a raw pointer, so the room must exist before the call.
    side.indices.resize(rungs.size());
    CStitchManager::GenerateIndices(side.line.data(), int32_t(side.line.size()), rungs.data(), int32_t(rungs.size()),
                                    side.indices.data());
    return side;
}

// A fresh record set to one density, made once per thread for the density last asked:
// the columns of a design mostly share theirs.
const Properties::FillDensityData2& FreshSingleDensity(int32_t density)
{
    // Being thread-local, the record needs no lock. The returned reference shows a different
    // density once the same thread asks for one, so use it at once and don't keep it.
    thread_local Properties::FillDensityData2 record;
    thread_local bool made = false;
    thread_local int32_t madeFor = 0;
    // Without the made flag a first request for density 0 would match the initial madeFor and
    // return a record that was never set.
    if (!made || madeFor != density) {
        record = Properties::FillDensityData2();
        record.SetSingleDensity(density);
        made = true;
        madeFor = density;
    }
    return record;
}

// Points i from trim + 1 to n - 1 - trim that are multiples of 3, and the last of them.
std::vector<PointI> Thin(const std::vector<PointI>& line, int32_t trim)
{
    std::vector<PointI> out;
    // Signed, so a short line gives an empty range instead of wrapping. With trim 4, 20 points
    // give last = 15 and keep 6, 9, 12 and 15; 10 points keep only 5; 9 or fewer keep none.
    const int64_t last = int64_t(line.size()) - 1 - trim;
    for (int64_t i = int64_t(trim) + 1; i <= last; ++i)
        if (i % 3 == 0 || i == last)
            out.push_back(line[size_t(i)]);
    return out;
}

} // namespace

SContinuousSatin::SContinuousSatin() { SetDefaults(); }

SContinuousSatin::~SContinuousSatin() = default;

void SContinuousSatin::AdjustDensityData(const std::function<void(Properties::FillDensityData2&)>& rebuild)
{
    // The callback edits a copy, so one that throws leaves the stored data as it was. An empty
    // callback still marks the object dirty.
    Properties::FillDensityData2 copy = densityData;
    if (rebuild)
        rebuild(copy);
    SetDirty(true);
    densityData = std::move(copy);
}

void SContinuousSatin::SetDefaults()
{
    compensation = 0;
    patternNumber = 0;
    flags = 0;
    densityData.SetSingleDensity({4, 16});
}

bool SContinuousSatin::SetInternalThreadAt(uint32_t index, const CEmbThread& thread)
{
    // A refused index changes nothing, so the object isn't marked dirty for it.
    if (!densityData.SetInternalThreadAt(index, thread))
        return false;
    SetDirty(true);
    return true;
}

// Takes over the settings only; the column's points stay, and an object of another type is
// ignored.
void SContinuousSatin::CopyProperties(const MyObject* other)
{
    const auto* o = Private::SameType<SContinuousSatin>(other, kObjectType);
    if (!o)
        return;
    compensation = o->compensation;
    patternNumber = o->patternNumber;
    flags = o->flags;
    densityData = o->densityData;
}

std::unique_ptr<MyObject> SContinuousSatin::Clone() const { return Private::CloneColumn(*this); }

QorSoftware::optional<unsigned> SContinuousSatin::AdjustedWriteSchema(SchemaTriple schema) const
{
    return AdjustedWriteSchemaFor(kObjectType, schema.version);
}

// These four 32-bit values open the satin's own part in every schema, so their order must match
// the reads in Serialize.
void SContinuousSatin::SerializeWV0(CBaseArchiver& ar)
{
    ar << uint32_t(densityData.baseDensity) << uint32_t(compensation) << uint32_t(patternNumber) << flags;
}

void SContinuousSatin::Serialize(CBaseArchiver& ar, SchemaTriple schema)
{
    if (ar.IsStoring()) {
        SContinuousSatinBase::Serialize(ar, schema);
        SerializeWV0(ar);
        // Schema 0 ends after the four values and keeps only the base density; later ones append
        // the full density record.
        if (schema.writeSchema != 0)
            densityData.SerializeEmb(ar);
        return;
    }
    const unsigned s = schema.readSchema;
    // Checked before the base class reads, so an unknown schema consumes nothing from the archive.
    if (s > 3)
        throw CBaseArchiver::BadSchema{};
    SContinuousSatinBase::Serialize(ar, schema);
    uint32_t density = 0, comp = 0, pattern = 0, bits = 0;
    ar.ReadT(density, true);
    ar.ReadT(comp, true);
    ar.ReadT(pattern, true);
    ar.ReadT(bits, true);
    // Written as unsigned bits; the cast back restores a negative compensation.
    compensation = int32_t(comp);
    flags = bits;
    // Only schema 0 uses the density value just read and translates its pattern number. Later
    // schemas read that value merely to stay in step, then take the density from the record that
    // follows: one form for schema 1, another for 2 and 3.
    if (s == 0) {
        densityData.SetSingleDensity(int32_t(density));
        patternNumber = int32_t(MapToNewPatternNumber(pattern));
    } else {
        patternNumber = int32_t(pattern);
        if (s == 1)
            densityData.SerializeCD(ar);
        else
            densityData.SerializeEmb(ar);
    }
    SetDirty(true);
}

void SContinuousSatin::WriteKeyValue(IKeyValueTreeWriter& writer) const
{
    AutoKVTScope scope(writer, "SContinuousSatin");
    writer.WriteKeyValue("density", ToString(int32_t(densityData.baseDensity)));
    writer.WriteKeyValue("compensation", ToString(uint32_t(compensation)));
    writer.WriteKeyValue("patternNumber", ToString(uint32_t(patternNumber)));
    writer.WriteKeyValue("edgewalkUnderlay", ToString(EdgeWalkUnderlay()));
    writer.WriteKeyValue("zigzagUnderlay", ToString(ZigzagUnderlay()));
    WriteDensityData2(writer, "densityData", densityData);
    WriteSelfPointData(writer, "pointData", *this, StandardSelfPointFilter);
}

std::pair<std::vector<PointI>, std::vector<PointI>>
SContinuousSatin::GetShrinkLines(std::vector<PointI> scaled, int32_t compensationPercent, int32_t inset,
                                 int32_t trim) const
{
    // Works on its own copy of the points: splits them into two sides, turns each side into a
    // dense line, and moves every line point towards its partner across the column. Both results
    // run in the column's direction, thinned and trimmed at the ends by Thin.
    const auto& column = Column();
    // Cut to the shorter of the two lists, because types is indexed alongside the points below.
    const size_t n = std::min(scaled.size(), column.types.size());
    scaled.resize(n);
    const bool bezier = n > 0 && IsBezierFamily(int32_t(column.types[0]));
    if (compensationPercent != 0)
        WidenColumn(scaled, bezier, compensationPercent);

    std::vector<PointI> pts[2];
    std::vector<int32_t> types[2];
    for (size_t i = 0; i < n; ++i) {
        // Bézier points 0 to 2 of each six belong to side 0 and 3 to 5 to side 1; otherwise even
        // points are side 0 and odd ones side 1.
        const int s = bezier ? (i % 6 < 3 ? 0 : 1) : int(i % 2);
        pts[s].push_back(scaled[i]);
        types[s].push_back(int32_t(column.types[i]));
    }
    const ShrinkSide sides[2] = {MakeShrinkSide(pts[0], types[0], bezier), MakeShrinkSide(pts[1], types[1], bezier)};
    const size_t rungs = std::min(sides[0].indices.size(), sides[1].indices.size());

    std::vector<PointI> shrunk[2];
    for (int s = 0; s < 2; ++s) {
        const ShrinkSide& here = sides[s];
        const ShrinkSide& there = sides[1 - s];
        for (size_t k = 1; k < rungs; ++k) {
            const int32_t a0 = here.indices[k - 1], a1 = here.indices[k];
            const int32_t b0 = there.indices[k - 1], b1 = there.indices[k];
            // Stretches where the index doesn't advance are skipped, which also keeps the divisor
            // a1 - a0 positive. The walk stops before a1, so a rung shared by two stretches is
            // taken once.
            if (a0 >= a1 || a0 < 0 || size_t(a1) > here.line.size())
                continue;
            for (int32_t t = a0; t < a1; ++t) {
                // Finds the partner by proportion: with a0 = 10, a1 = 20, b0 = 30 and b1 = 50,
                // point 15 pairs with 30 + 5 * 20 / 10 = 40.
                const int64_t u = int64_t(b0) + CStitchManager::MulDiv(t - a0, b1 - b0, a1 - a0);
                if (u < 0 || size_t(u) >= there.line.size())
                    continue; // indices of a degenerate side
                const PointI p = here.line[size_t(t)];
                const PointI q = there.line[size_t(u)];
                const double vx = double(q.x) - p.x, vy = double(q.y) - p.y;
                const double len = std::hypot(vx, vy);
                // The sides touch here, so there is no direction to move in and dividing by len
                // would fail.
                if (len == 0) {
                    shrunk[s].push_back(p);
                    continue;
                }
                // Half the width is the limit, so the sides can meet but not cross. An inset of 4
                // moves a point 4 across a width of 20, but only 3 across a width of 6.
                const double move = std::min(double(inset), len / 2) / len;
                shrunk[s].push_back({int32_t(p.x + RoundHalfAwayFromZero(vx * move)),
                                     int32_t(p.y + RoundHalfAwayFromZero(vy * move))});
            }
        }
    }
    return {Thin(shrunk[0], trim), Thin(shrunk[1], trim)};
}

// Runs up one side, back down the other and closes at the start. CreateStitches passes the widened
// points, so the inset counts from the compensated edge. A side too short to survive trimming
// gives false and no stitches.
bool SContinuousSatin::MakeEdgewalkUnderlay(ICreateStitchesContext& ctx, const std::vector<PointI>& scaled) const
{
    auto [left, right] = GetShrinkLines(scaled, 0, kEdgeWalkInset, kEdgeWalkTrim);
    if (left.empty() || right.empty())
        return false;
    std::vector<PointI> loop = left;
    loop.insert(loop.end(), right.rbegin(), right.rend());
    loop.push_back(left.front());
    std::vector<int32_t> types(loop.size(), 0);
    // Corners hold the turns sharp at both ends of each side and at the closing point. With 4 left
    // and 3 right points the loop has 8, and the corners are 0, 3, 4, 6 and 7.
    for (size_t i : {size_t(0), left.size() - 1, left.size(), left.size() + right.size() - 1, loop.size() - 1})
        types[i] = 1;
    ctx.Add(CEmbStitch(loop.front(), EmbStitchType::Stitch, true, true));
    CStitchManager::RunningStitch(ctx, loop.data(), types.data(), int32_t(loop.size()), int32_t(kEdgeWalkStitchLength),
                                  EQorCurveHandling::CornerFlagCurve);
    return true;
}

bool SContinuousSatin::MakeZigzagUnderlay(ICreateStitchesContext& ctx, const std::vector<PointI>& scaled) const
{
    // Only a length test: with trim 5 a side needs at least 12 line points, or no zigzag is made.
    // The shrunk lines themselves are dropped.
    if (GetShrinkLines(scaled, 0, kZigzagInset, kZigzagTrim).first.empty())
        return false;
    // Scaled afresh: the underlay is narrowed from the column, not from its widening.
    std::vector<PointI> points = Column().GetScaledPoints(ctx.GetSx(), ctx.GetSy());
    const auto& types = Column().types;
    const bool bezier = !types.empty() && IsBezierFamily(int32_t(types[0]));
    // A compensation of 3 gives -2 and narrows the column; 5 or more leaves the plain scaled
    // width. The subtraction is done in 64 bits because the lowest 32-bit value would overflow.
    const int64_t narrowing = int64_t(compensation) - kZigzagNarrowing;
    if (narrowing < 0)
        WidenColumn(points, bezier, int32_t(std::max<int64_t>(narrowing, INT32_MIN)));
    // Point 0 of a Bézier column is a handle, so the first real position is point 1.
    const size_t start = bezier ? 1 : 0;
    if (start < points.size())
        CStitchManager::StitchOutPut(ctx, points[start], EmbStitchType::Stitch, EmbStitchType::Stitch, kTravelLength);
    const std::vector<int32_t> intTypes = IntTypes(Column());
    CStitchManager::ContinuousColumn(ctx, points.data(), intTypes.data(), int32_t(points.size()), kZigzagDensity,
                                     patternNumber, {}, nullptr);
    return true;
}

void SContinuousSatin::CreateStitches(ICreateStitchesContext& ctx) const
{
    Private::StitchFrame(*this, ctx, [&] {
        std::vector<PointI> scaled = Column().GetScaledPoints(ctx.GetSx(), ctx.GetSy());
        if (scaled.empty())
            return;
        const auto& types = Column().types;
        // Any first type from 2 on counts as Bézier here; the underlays know 2 to 5 only.
        const bool bezier = !types.empty() && uint32_t(types[0]) >= 2;
        const size_t n = scaled.size();
        // A Bézier column begins and ends with a handle, so its end nodes are points 1 and n - 2.
        // Both are taken before the widening, so the needle enters and leaves at the uncompensated
        // ends.
        const PointI first = bezier && n > 1 ? scaled[1] : scaled[0];
        const PointI last = bezier && n > 1 ? scaled[n - 2] : scaled[n - 1];
        if (compensation != 0)
            WidenColumn(scaled, bezier, compensation);

        // The markers must not be empty, since the first one's thread is read below.
        const bool multiColour =
            densityData.mode == Properties::FillDensityData2::MultiColour && !densityData.markers.empty();
        CEmbThread remembered;
        if (multiColour) {
            CEmbThread current;
            if (ctx.GetRecentColours(1, &current) == 1) {
                remembered = current;
                // A colour change is put out only when the first marker's thread differs from the
                // current one.
                if (!QorSoftware::Qh4::Equal_Simple(current, densityData.markers[0].thread, false))
                    CStitchManager::ColourOutPut(ctx, densityData.markers[0].thread, first);
            }
        }

        if (EdgeWalkUnderlay() || ZigzagUnderlay())
            CStitchManager::EnsureNeedleDown(ctx, first, EIsFirstStitch::Yes);
        if (EdgeWalkUnderlay())
            MakeEdgewalkUnderlay(ctx, scaled);
        if (ZigzagUnderlay())
            MakeZigzagUnderlay(ctx, scaled);
        // Repeated because the underlays can leave the needle away from the column's start.
        CStitchManager::EnsureNeedleDown(ctx, first, EIsFirstStitch::Yes);

        // A single density walks with fresh markers of that density.
        const Properties::FillDensityData2& density =
            densityData.mode == Properties::FillDensityData2::SingleDensity ? FreshSingleDensity(densityData.baseDensity)
                                                                           : densityData;
        const std::vector<int32_t> intTypes = IntTypes(Column());
        CStitchManager::ContinuousColumn(ctx, scaled.data(), types.empty() ? nullptr : intTypes.data(), int32_t(n),
                                         densityData.baseDensity, patternNumber, {}, &density);
        CStitchManager::EnsureNeedleDown(ctx, last, EIsFirstStitch::No);

        if (multiColour) {
            CEmbThread now;
            // A column that ends on the thread it began with needs no change back. Otherwise the
            // end is tied off first, provided two recent stitches exist and the second one
            // returned is a plain stitch.
            if (ctx.GetRecentColours(1, &now) == 1 && !QorSoftware::Qh4::Equal_Simple(now, remembered, false)) {
                CEmbStitch recent[2];
                if (ctx.GetRecentStitches(2, recent) == 2 && recent[1].stitchType == EmbStitchType::Stitch)
                    CStitchManager::AutoTieStitch(ctx, nullptr);
                CStitchManager::ColourOutPut(ctx, remembered);
            }
        }
    });
}

} // namespace ShapeListObjects

/*
 * Turns a satin column into separate bars joined by running stitches, and stores, copies and
 * describes the settings for this. CreateStitches scales the column, lets the generator produce
 * bar end points, travel points and travel counts, and passes them to StitchBars, which alternates
 * bars and travels. MakeSatinColumnBar then sews one bar: first the underlays that the flags and
 * the width allow, then the satin over them. The geometry is worked out in 64-bit integers and
 * narrowed to 32 bits when a point is made.
 */
#include "CanFileManager/DesignObjectsSatinType.h"
#include "CanFileManager/SatinColumnCommon.h"

#include "CanFileManager/CreateStitches/CurveRep.h"
#include "CanFileManager/DecorativeFillsCommon.h"
#include "CanFileManager/DesignObjectsLineType.h"
#include "CanFileManager/LineGenerators.h"
#include "CanFileManager/ObjectHelpers.h"
#include "CanFileManager/RichelieuBars.h"
#include "CanFileManager/StitchManager.h"
#include "CanFileManager/do/adjusted_schemas.h"
#include "Maths/Rounding.h"

#include <algorithm>
#include <cmath>

namespace ShapeListObjects {

using QorSoftware::CBaseArchiver;
using QorSoftware::Maths::RoundHalfAwayFromZero;
using QorSoftware::Qh4::EmbStitchType;

namespace {

constexpr double kTravelLength = 80;
constexpr double kEdgeWalkLength = 15;
// The full width of the zigzag; half of it, 3, goes to either side of the line.
constexpr int32_t kZigzagAmplitude = 6;

PointI At(int64_t x, int64_t y) { return {int32_t(x), int32_t(y)}; }

void Travel(ICreateStitchesContext& ctx, const PointI& from, const PointI& to, double maxLength = kTravelLength)
{
    CStitchManager::StitchOutPut(ctx, from, to, EmbStitchType::Stitch, EmbStitchType::Stitch, maxLength);
}

void TravelAlong(ICreateStitchesContext& ctx, const std::vector<PointI>& path)
{
    for (size_t i = 1; i < path.size(); ++i)
        Travel(ctx, path[i - 1], path[i]);
}

// A sideways offset (x, y) pair; p + offset is (p.x - x, p.y + y), p - offset the other side.
struct Offset {
    int64_t x = 0, y = 0;
};

// The sign differs only on x because Normal gives (h·dy, h·dx) over the length; negating x turns
// that into the true perpendicular.
PointI Plus(const PointI& p, const Offset& o) { return At(p.x - o.x, p.y + o.y); }
PointI Minus(const PointI& p, const Offset& o) { return At(p.x + o.x, p.y - o.y); }

// A bar from a to b: its direction and length, in 64 bits so that no difference of
// two coordinates overflows.
struct Bar {
    // Equal ends give a length of 0, and Normal divides by it, so no offset may be taken from such
    // a bar.
    Bar(const PointI& from, const PointI& to)
        : a(from), b(to), dx(int64_t(to.x) - from.x), dy(int64_t(to.y) - from.y), length(std::hypot(double(dx), double(dy)))
    {
    }
    // The perpendicular offset of size h, each part truncated.
    Offset Normal(double h) const
    {
        // For a bar running (30, 40), with length 50, and h = 10 the offset is (8, 6), so Plus
        // moves a point by (-8, +6), at a right angle to the bar.
        return {int64_t(std::trunc(h * double(dy) / length)), int64_t(std::trunc(h * double(dx) / length))};
    }
    // a + trunc(d * num / den) per coordinate in integer arithmetic.
    PointI Along(int64_t num, int64_t den) const { return At(a.x + dx * num / den, a.y + dy * num / den); }
    // The points of a run from a to b in steps of at most 20.
    int64_t Steps() const { return int64_t(std::ceil(length / 20)); }

    PointI a, b;
    int64_t dx, dy;
    // Initialised from dx and dy, so it has to stay declared after them.
    double length;
};

PointI Add(const PointI& p, int64_t x, int64_t y) { return At(p.x + x, p.y + y); }

// p + (q - p) * i / m per coordinate in integer arithmetic.
PointI Toward(const PointI& p, const PointI& q, int64_t i, int64_t m)
{
    // Multiplying before dividing keeps the fraction: i = 0 gives p itself and i = m gives q. m
    // must not be 0.
    return At(p.x + (int64_t(q.x) - p.x) * i / m, p.y + (int64_t(q.y) - p.y) * i / m);
}

void ColumnStitch(ICreateStitchesContext& ctx, const PointI (&points)[4], int32_t density)
{
    // Without registered generators no satin is sewn and the caller simply carries on.
    if (ILineGenerators* generators = GetLineGenerators())
        generators->ColumnStitch(ctx, points, uint32_t(density), 0);
}

} // namespace

SRichelieuBars::SRichelieuBars() { SetDefaults(); }

SRichelieuBars::~SRichelieuBars() = default;

void SRichelieuBars::SetDefaults()
{
    // At width 20 both width limits are met, so with the flags below the edge walk and two
    // parallel runs are sewn under each bar.
    satinWidth = 20;
    satinDensity = 4;
    // Type 0 spaces the bars by minGapSize, type 1 uses barCount; CreateStitches makes no bars for
    // other values.
    type = 0;
    minGapSize = 60;
    barCount = 6;
    includeFirstLastBar = edgeWalkUnderlay = additionalDZRUnderlay = withLinkStitchUnderlay = true;
}

// Copies only the bar settings declared by this class. The column's points and the base class's
// values are not touched here, and an object of another type changes nothing.
void SRichelieuBars::CopyProperties(const MyObject* other)
{
    const auto* o = Private::SameType<SRichelieuBars>(other, kObjectType);
    if (!o)
        return;
    satinWidth = o->satinWidth;
    satinDensity = o->satinDensity;
    type = o->type;
    minGapSize = o->minGapSize;
    barCount = o->barCount;
    includeFirstLastBar = o->includeFirstLastBar;
    edgeWalkUnderlay = o->edgeWalkUnderlay;
    additionalDZRUnderlay = o->additionalDZRUnderlay;
    withLinkStitchUnderlay = o->withLinkStitchUnderlay;
}

std::unique_ptr<MyObject> SRichelieuBars::Clone() const { return Private::CloneColumn(*this); }

QorSoftware::optional<unsigned> SRichelieuBars::AdjustedWriteSchema(SchemaTriple schema) const
{
    return AdjustedWriteSchemaFor(kObjectType, schema.version);
}

void SRichelieuBars::Serialize(CBaseArchiver& ar, SchemaTriple schema)
{
    if (ar.IsStoring()) {
        SContinuousSatinBase::Serialize(ar, schema);
        ar << uint32_t(satinWidth) << uint32_t(satinDensity) << uint32_t(type) << uint32_t(minGapSize)
           << uint32_t(barCount);
        ar.Wbool(includeFirstLastBar);
        ar.Wbool(edgeWalkUnderlay);
        ar.Wbool(additionalDZRUnderlay);
        ar.Wbool(withLinkStitchUnderlay);
        return;
    }
    // Tested before anything is read, so an unknown schema leaves the object as it was.
    if (schema.readSchema > 1)
        throw CBaseArchiver::BadSchema{};
    SContinuousSatinBase::Serialize(ar, schema);
    uint32_t v[5] = {};
    // Read into temporaries first; if the data ends early, these five settings keep their former
    // values. The order must match the one used for storing.
    Private::ReadChecked(ar, v[0], v[1], v[2], v[3], v[4]);
    // Kept as stored, also where they make no bars.
    satinWidth = int32_t(v[0]);
    satinDensity = int32_t(v[1]);
    type = int32_t(v[2]);
    minGapSize = int32_t(v[3]);
    barCount = int32_t(v[4]);
    includeFirstLastBar = Private::ReadFlag(ar);
    edgeWalkUnderlay = Private::ReadFlag(ar);
    additionalDZRUnderlay = Private::ReadFlag(ar);
    withLinkStitchUnderlay = Private::ReadFlag(ar);
    SetDirty(true);
}

void SRichelieuBars::WriteKeyValue(IKeyValueTreeWriter& writer) const
{
    AutoKVTScope scope(writer, "SRichelieuBars");
    // Written as unsigned, matching the stored form: a value of -1 appears as 4294967295.
    writer.WriteKeyValue("satinWidth", ToString(uint32_t(satinWidth)));
    writer.WriteKeyValue("satinDensity", ToString(uint32_t(satinDensity)));
    writer.WriteKeyValue("type", ToString(uint32_t(type)));
    writer.WriteKeyValue("minGapSize", ToString(uint32_t(minGapSize)));
    writer.WriteKeyValue("barCount", ToString(uint32_t(barCount)));
    writer.WriteKeyValue("includeFirstLastBar", ToString(includeFirstLastBar));
    writer.WriteKeyValue("edgeWalkUnderlay", ToString(edgeWalkUnderlay));
    writer.WriteKeyValue("additionalDZRUnderlay", ToString(additionalDZRUnderlay));
    writer.WriteKeyValue("withLinkStitchUnderlay", ToString(withLinkStitchUnderlay));
    WriteSelfPointData(writer, "pointData", *this, StandardSelfPointFilter);
}

void SRichelieuBars::CreateStitches(ICreateStitchesContext& ctx) const
{
    Private::StitchFrame(*this, ctx, [&] {
        const std::vector<PointI> scaled = Column().GetScaledPoints(ctx.GetSx(), ctx.GetSy());
        if (scaled.empty())
            return;
        // Filled with zeros first, so a column with fewer types than points still gets one flag
        // per point.
        std::vector<int32_t> flags(scaled.size(), 0);
        const auto& types = Column().types;
        for (size_t i = 0; i < flags.size() && i < types.size(); ++i)
            flags[i] = int32_t(types[i]);
        // A Bézier column ends on the node before its last handle.
        const bool bezier = !types.empty() && uint32_t(types[0]) >= 2;
        const PointI last = bezier && scaled.size() >= 2 ? scaled[scaled.size() - 2] : scaled.back();

        QorSoftware::CRichelieuBars generator;
        // When the conversion gives no result, the scaled points and their types go to the
        // generator unchanged.
        if (auto curve = QorBezierColumnPtsToQorCurveColumnPts(scaled.data(), flags.data(), scaled.size())) {
            generator.shapePoints = std::move(curve->first);
            generator.shapeFlags = std::move(curve->second);
        } else {
            generator.shapePoints = scaled;
            generator.shapeFlags = flags;
        }
        generator.includeFirstLastBar = includeFirstLastBar;
        generator.travelStitchLength = 20;
        std::vector<PointI> bars, travel;
        std::vector<int32_t> counts;
        // The generator refuses a gap of 0 or less and a negative count.
        if (type == 0)
            generator.GetRichelieuBars(double(minGapSize), bars, travel, counts);
        else if (type == 1)
            generator.GetRichelieuBars(barCount, bars, travel, counts);
        // A bar needs two points. With none, the object still puts its needle point at the
        // column's end.
        if (bars.size() < 2) {
            CStitchManager::AddNeedlePoint0(ctx, last);
            return;
        }
        StitchBars(ctx, bars, travel, counts, last);
    });
}

// Bar i lies at bars[2i] and bars[2i + 1]. With first and last bar on, three bars and counts {3,
// 4}, the order is bar 0, travel points 0-2, bar 1, travel points 3-6, bar 2. With them off, a
// travel comes first and a travel or a run to the last point comes at the end.
void SRichelieuBars::StitchBars(ICreateStitchesContext& ctx, const std::vector<PointI>& bars,
                                const std::vector<PointI>& travel, const std::vector<int32_t>& counts,
                                const PointI& last) const
{
    // Each travel is a slice of the travel points; counts beyond them are cut short.
    size_t next = 0;
    // Must be called with rising k, since the start of a slice is where the previous one ended. A
    // negative count is taken as 0, and a slice of one point adds no stitch but is still used up.
    auto travelSegment = [&](size_t k) {
        const size_t count = k < counts.size() ? size_t(std::max(counts[k], 0)) : 0;
        const size_t begin = std::min(next, travel.size());
        const size_t end = begin + std::min(count, travel.size() - begin);
        for (size_t j = begin + 1; j < end; ++j)
            Travel(ctx, travel[j - 1], travel[j]);
        next = end;
    };
    const size_t barsGiven = bars.size() / 2;
    size_t made = 0;
    if (includeFirstLastBar) {
        CStitchManager::EnsureNeedleDown(ctx, bars[0], EIsFirstStitch::Yes);
        MakeSatinColumnBar(ctx, bars[0], bars[1], satinWidth, satinDensity);
        made = 1;
    } else if (!travel.empty()) {
        CStitchManager::EnsureNeedleDown(ctx, travel[0], EIsFirstStitch::Yes);
    }
    travelSegment(0);
    for (size_t k = 1; k < counts.size(); ++k) {
        // When there are more counts than bars, the remaining travels are still sewn without bars
        // between them.
        if (made < barsGiven) {
            MakeSatinColumnBar(ctx, bars[2 * made], bars[2 * made + 1], satinWidth, satinDensity);
            ++made;
        }
        travelSegment(k);
    }
    if (includeFirstLastBar) {
        if (made < barsGiven) {
            const PointI& a = bars[2 * made];
            const PointI& b = bars[2 * made + 1];
            // The needle ends on the side of the column's last point either way.
            if (made % 2 == 1) {
                // For an odd bar index the needle crosses to b first and the satin comes back, so
                // it ends on a; for an even index it ends on b.
                Travel(ctx, a, b);
                MakeSatinColumnBar(ctx, b, a, satinWidth, satinDensity);
            } else {
                MakeSatinColumnBar(ctx, a, b, satinWidth, satinDensity);
            }
        }
    } else if (made % 2 == 0) {
        // After an even number of bars a stitched run leads to the last point; after an odd number
        // only the closing needle point is added.
        CStitchManager::StitchOutPut(ctx, last, EmbStitchType::Stitch, EmbStitchType::Stitch, kTravelLength);
    }
    CStitchManager::AddNeedlePoint0(ctx, last);
}

// The underlays come before the satin because later stitches lie on top. For a bar from (0, 0) to
// (100, 0) with width 20 the satin corners are (0, -10), (0, 10), (100, -10) and (100, 10), and
// the final travel brings the needle from the last corner to b.
void SRichelieuBars::MakeSatinColumnBar(ICreateStitchesContext& ctx, const PointI& a, const PointI& b,
                                        int32_t width, int32_t density) const
{
    if (a == b)
        return;
    if (edgeWalkUnderlay)
        MakeEdgeWalkUnderlayForColumnBar(ctx, a, b, width);
    // Width 15 is the smallest that gives a parallel run, as (15 - 10) / 5 is 1.
    if (width >= 15 && additionalDZRUnderlay)
        MakeParallelRunsForColumnBar(ctx, a, b, width);
    if (withLinkStitchUnderlay)
        MakeDZRwithLinkingStitch(ctx, a, b, width, kZigzagAmplitude);
    const Bar bar(a, b);
    const Offset n = bar.Normal(width * 0.5);
    const PointI rungs[4] = {Minus(a, n), Plus(a, n), Minus(b, n), Plus(b, n)};
    ColumnStitch(ctx, rungs, density);
    Travel(ctx, rungs[3], b);
}

void SRichelieuBars::MakeParallelRunsForColumnBar(ICreateStitchesContext& ctx, const PointI& a, const PointI& b,
                                                  int32_t width)
{
    const Bar bar(a, b);
    // The outer runs lie 7 inside the satin edges: at width 20 they are 3 from the centre line.
    const Offset o = bar.Normal((width - 14) * 0.5);
    // One run per 5 units of width beyond 10, at most ten: width 20 gives 2, width 30 gives 4, and
    // from width 60 on it stays at 10.
    const int64_t n = std::min<int64_t>((int64_t(width) - 10) / 5, 10);
    const PointI a1 = Plus(a, o), b1 = Plus(b, o), a2 = Minus(a, o), b2 = Minus(b, o);
    if (n % 2 == 0) {
        // Evenly from the a1 side to the a2 side, then back to a.
        PointI from = a;
        for (int64_t i = 0; i < n; ++i) {
            // Going from a1 to a2 is twice the offset with the signs of Minus, hence +x and -y; i
            // / (n - 1) is the share of the way. As n is even and at least 2 when the loop runs,
            // the divisor is not 0.
            const int64_t x = i * 2 * o.x / (n - 1), y = i * 2 * -o.y / (n - 1);
            const PointI p = Add(a1, x, y), q = Add(b1, x, y);
            Travel(ctx, from, p);
            MakeDoulbeZZRForColumnBar(ctx, p, q, kZigzagAmplitude);
            from = p;
        }
        Travel(ctx, from, a);
        return;
    }
    if (n == 1) {
        MakeDoulbeZZRForColumnBar(ctx, a, b, kZigzagAmplitude);
        return;
    }
    // An odd number splits into m runs on either side and one in the centre. With n = 5, m is 2:
    // on each side one run at the outer line and one halfway in. The centre is left out of side()
    // because i stays below m.
    const int64_t m = (n - 1) / 2;
    auto side = [&](const PointI& sa, const PointI& sb) {
        PointI from = a;
        for (int64_t i = 0; i < m; ++i) {
            const PointI p = Toward(sa, a, i, m), q = Toward(sb, b, i, m);
            Travel(ctx, from, p);
            MakeDoulbeZZRForColumnBar(ctx, p, q, kZigzagAmplitude);
            from = p;
        }
    };
    side(a1, b1);
    MakeDoulbeZZRForColumnBar(ctx, a, b, kZigzagAmplitude);
    side(a2, b2);
}

void SRichelieuBars::MakeEdgeWalkUnderlayForColumnBar(ICreateStitchesContext& ctx, const PointI& a, const PointI& b,
                                                      int32_t width)
{
    if (width < 10 || a == b)
        return;
    const Bar bar(a, b);
    // Both ends are drawn in by 4, so on a bar of 8 or less the two ends of the rectangle would
    // meet or cross.
    if (bar.length <= 8)
        return;
    const double ux = 4 * double(bar.dx) / bar.length, uy = 4 * double(bar.dy) / bar.length;
    const PointI a4 = Add(a, RoundHalfAwayFromZero(ux), RoundHalfAwayFromZero(uy));
    const PointI b4 = Add(b, RoundHalfAwayFromZero(-ux), RoundHalfAwayFromZero(-uy));
    // Keeps the walk 4 inside the satin edges. From (0, 0) to (100, 0) at width 20 it visits (4,
    // 6), (96, 6), (96, -6) and (4, -6), and returns to a.
    const Offset o = bar.Normal((width - 8) * 0.5);
    const PointI corners[] = {a, Plus(a4, o), Plus(b4, o), Minus(b4, o), Minus(a4, o), a};
    for (size_t i = 1; i < std::size(corners); ++i)
        Travel(ctx, corners[i - 1], corners[i], kEdgeWalkLength);
}

// Sews straight to b and returns in a zigzag, so the needle ends where it started. From (0, 0) to
// (60, 0) with amplitude 6 it goes over x = 20 and 40, then back through (40, 3) and (20, -3).
void SRichelieuBars::MakeDoulbeZZRForColumnBar(ICreateStitchesContext& ctx, const PointI& a, const PointI& b,
                                               int32_t amplitude)
{
    if (a == b)
        return;
    const Bar bar(a, b);
    // A length of 20 or less would give a single step with no inner point to displace, so it is
    // sewn as a plain line out and back.
    if (bar.length <= 20) {
        Travel(ctx, a, b);
        Travel(ctx, b, a);
        return;
    }
    const int64_t k = bar.Steps();
    std::vector<PointI> run;
    run.reserve(size_t(k) + 1);
    for (int64_t j = 0; j <= k; ++j)
        run.push_back(bar.Along(j, k));
    TravelAlong(ctx, run);
    const Offset o = bar.Normal(amplitude / 2.0);
    // The straight run has been sewn by now, so its points can be displaced in place. Both ends
    // are left out, which keeps the run tied to a and b.
    for (int64_t j = 1; j < k; ++j) {
        PointI& p = run[size_t(j)];
        p = j % 2 == 1 ? At(p.x + o.x, p.y - o.y) : At(p.x - o.x, p.y + o.y);
    }
    std::reverse(run.begin(), run.end());
    TravelAlong(ctx, run);
}

// Sews a closed path: out along the centre with a wide bracket at the far end, and back in a
// zigzag. From (0, 0) to (80, 0) at width 20 and amplitude 6 it visits (0, 6), (20, 6), (30, 0),
// (50, 0), (60, 6), (80, 6), (80, -6), (60, -6), (40, 3), (20, -6), (0, -6) and then a.
void SRichelieuBars::MakeDZRwithLinkingStitch(ICreateStitchesContext& ctx, const PointI& a, const PointI& b,
                                              int32_t width, int32_t amplitude)
{
    const Bar bar(a, b);
    if (bar.length <= 20) {
        Travel(ctx, a, b);
        Travel(ctx, b, a);
        return;
    }
    // Two thirds of the width, at least 6. The halving further down is in integers, so width 20
    // gives 13 and an offset of 6.
    const int64_t amp = std::max<int64_t>(2 * int64_t(width) / 3, 6);
    const int64_t k = bar.Steps();
    const Offset n = bar.Normal(double(amp / 2));
    const PointI a1 = Plus(a, n), a2 = Minus(a, n), b1 = Plus(b, n), b2 = Minus(b, n);
    const int64_t sx = bar.dx / k, sy = bar.dy / k;
    const int64_t tx = (k - 1) * bar.dx / k, ty = (k - 1) * bar.dy / k;
    const Offset z = bar.Normal(amplitude / 2.0);

    std::vector<PointI> path = {a, a1, Add(a1, sx, sy)};
    path.reserve(size_t(2 * k) + 8);
    // These centre points fall halfway between steps, at (2i + 1) / 2k of the length, so they do
    // not coincide with the zigzag's points on the way back.
    for (int64_t i = 1; i <= k - 2; ++i)
        path.push_back(bar.Along(2 * i + 1, 2 * k));
    // Parity decides which side the bracket ends on, so that the zigzag starts on the opposite
    // one. With k = 4 it ends on the a2 side and step 2 lies on the a1 side; with k = 5 both are
    // swapped.
    if (k % 2 == 0)
        path.insert(path.end(), {Add(a1, tx, ty), b1, b2, Add(a2, tx, ty)});
    else
        path.insert(path.end(), {Add(a2, tx, ty), b2, b1, Add(a1, tx, ty)});
    // Stops at step 2 because step 1 is taken by the wide point beside a2 that follows. Step 2
    // lies on the a1 side, so the alternation holds to the end; for k below 4 the loop adds
    // nothing.
    for (int64_t j = k - 2; j >= 2; --j) {
        const PointI c = bar.Along(j, k);
        path.push_back(j % 2 == 1 ? At(c.x + z.x, c.y - z.y) : At(c.x - z.x, c.y + z.y));
    }
    path.insert(path.end(), {Add(a2, sx, sy), a2, a});
    // Equal neighbours add nothing: the travel between them is empty.
    TravelAlong(ctx, path);
}

} // namespace ShapeListObjects

/*
 * Holds the two point chains of a lettering envelope, lays a side out again when its kind or count
 * changes, and turns the sides into Bézier chains, polylines, archive records and a text dump. The
 * state sits in one store behind m_impl. Changes here go through MakeImplForUpdating or, on
 * loading, through a finished replacement, so a tracker copy that still holds the old store sees
 * nothing of them. Points are in tracker coordinates: GetPolyBezierF applies the transform, while
 * GetTopBottomPolyline only divides by a scale. A new tracker has two empty sides, to be filled by
 * a layout pass, a loaded record or the style set-up in InitializeTrackerBounds.
 */
#include "Lettering/Trackers/LLBlockTracker.h"

#include "Fundamentals/BaseArchiver.h"
#include "Lettering/Trackers/BlockConstraints.h"
#include "Lettering/Trackers/BlockTrackerPresets.h"
#include "Maths/AffineTransformOps.h"
#include "Maths/BezierChain.h"
#include "Maths/CardinalSpline.h"
#include "Maths/CurveToPolyCubicBezier.h"

#include <algorithm>
#include <cmath>
#include <ostream>

namespace LetterLib {

namespace {

constexpr std::size_t kArchPoints = 3;
constexpr std::size_t kDiamondPoints = 3;
constexpr std::size_t kDoubleDiamondPoints = 4;
constexpr std::size_t kLinePoints = 2;
// A side given coinciding ends is opened this far to the right before its peak is set.
constexpr float kOpenedSide = 100.0f;
// New points of a growing side follow the last one at this step.
constexpr float kAppendStep = 25.0f;
// A peak stands this share of its side's length away from it.
constexpr float kPeakShare = 0.25f;
constexpr float kOneThird = 0.33333334f;
constexpr float kTwoThirds = 0.6666667f;
// A curve side needs this many points before points can be added or removed.
constexpr std::size_t kMinimumCurveForAdding = 4;
// One more than adding needs, so RemovePoint leaves at least four points and AddPoints still works
// on the rest.
constexpr std::size_t kMinimumCurveForRemoving = 5;
constexpr float kSimpleRectTolerance = 0.001f;
constexpr uint16_t kBlockVersion = 0;

PointF Add(PointF a, PointF b) { return PointF{a.x + b.x, a.y + b.y}; }
PointF Sub(PointF a, PointF b) { return PointF{a.x - b.x, a.y - b.y}; }
float Distance(PointF a, PointF b) { return std::hypot(a.x - b.x, a.y - b.y); }

// Missing points go on at the end, the first of an empty side at the origin: an empty side grown
// to 3 becomes (0,0), (25,0), (50,0). Surplus points are cut from the end, so the old last point
// is lost, which is why SideLayoutPass saves both ends first.
void Resize(std::vector<PointF>& side, std::size_t wanted)
{
    while (side.size() < wanted)
        side.push_back(side.empty() ? PointF{} : Add(side.back(), PointF{kAppendStep, 0}));
    side.resize(wanted);
}

// The peak pushed away from the lettering: to the left of the way from first to last.
PointF PeakOffset(PointF d) { return PointF{d.y * kPeakShare, -d.x * kPeakShare}; }

const char* TypeName(EBlockTrackerType type)
{
    switch (type) {
    case EBlockTrackerType::line:
        return "line";
    case EBlockTrackerType::diamond:
        return "diamond";
    case EBlockTrackerType::doubleDiamond:
        return "doubleDiamond";
    case EBlockTrackerType::arch:
        return "arch";
    case EBlockTrackerType::simpleQorCurve:
        return "simpleQorCurve";
    }
    // Reached by type bytes above simpleQorCurve, which loading accepts and keeps.
    return "???";
}

// A stored record whose sides could not be drawn: every side needs its two ends, an
// arch its three points.
bool IsDrawable(const BlockTrackerImpl& store)
{
    for (std::size_t s = 0; s < 2; ++s) {
        const std::size_t n = store.points[s].size();
        // A diamond with only two points still passes, because BlockSideChain connects whatever
        // points the types other than the arch hold.
        if (n < kLinePoints || (store.sideTypes[s] == EBlockTrackerType::arch && n < kArchPoints))
            return false;
    }
    return true;
}

template <class T>
void ReadNeeded(QorSoftware::CBaseArchiver& ar, T& value)
{
    ar.ReadT(value, true);
}

} // namespace

// The pointers lead into the store's own vectors, so they hold only until a side is resized or the
// store goes away. With 3 top and 2 bottom points, the first bottom entry gets index 3,
// indexOnSide 0 and indexFromEnd 1.
std::vector<AllPointsT<PointF>> BlockTrackerImpl::AllPointsImpl()
{
    std::vector<AllPointsT<PointF>> out;
    out.reserve(PointCount());
    uint32_t index = 0;
    for (std::size_t s = 0; s < 2; ++s) {
        const uint32_t n = uint32_t(points[s].size());
        for (uint32_t i = 0; i < n; ++i)
            out.push_back({&points[s][i], index++, i, n - 1 - i, EBlockSide(s)});
    }
    return out;
}

std::vector<AllPointsT<const PointF>> BlockTrackerImpl::AllPointsImpl() const
{
    std::vector<AllPointsT<const PointF>> out;
    out.reserve(PointCount());
    uint32_t index = 0;
    for (std::size_t s = 0; s < 2; ++s) {
        const uint32_t n = uint32_t(points[s].size());
        for (uint32_t i = 0; i < n; ++i)
            out.push_back({&points[s][i], index++, i, n - 1 - i, EBlockSide(s)});
    }
    return out;
}

PointF* BlockTrackerImpl::PointAt(uint32_t index)
{
    // The const overload does the lookup. Casting its result back is legal because this object is
    // itself not const.
    return const_cast<PointF*>(static_cast<const BlockTrackerImpl&>(*this).PointAt(index));
}

const PointF* BlockTrackerImpl::PointAt(uint32_t index) const
{
    const std::size_t nTop = points[0].size();
    if (index < nTop)
        return &points[0][index];
    // index is at least nTop here, so the subtraction cannot wrap. With 3 top points, index 4
    // means the second bottom point.
    if (index - nTop < points[1].size())
        return &points[1][index - nTop];
    return nullptr;
}

std::vector<PointF> BlockSideChain(const std::vector<PointF>& points, EBlockTrackerType type,
                                   const std::function<PointF(PointF)>& map)
{
    // An arch is drawn through its first three points and ignores further ones. With fewer it
    // takes the general path below.
    if (type == EBlockTrackerType::arch && points.size() >= kArchPoints) {
        std::vector<PointF> chain =
            QorSoftware::Maths::CardinalSplineToCubicBezier(points.data(), int(kArchPoints), true, kBlockCurveTension);
        // The map is applied to the finished control points here, but to the input points below.
        // For an affine map, the kind passed in from this file, a cardinal spline comes out the
        // same either way; another kind of map would bend the arch differently.
        for (PointF& p : chain)
            p = map(p);
        return chain;
    }
    const uint32_t n = uint32_t(points.size());
    const bool allCorners = type != EBlockTrackerType::simpleQorCurve;
    // Only a free curve has inner points that are not corners: of its five points, 0 and 4 are
    // corners and 1 to 3 are not. In the other types every point is a corner, so peaks stay sharp.
    return QorSoftware::Maths::QorCurveToPolyCubicBezier(
        [&](uint32_t i) { return map(points[i]); }, [&](uint32_t i) { return i == 0 || allCorners || i == n - 1; }, n,
        kBlockCurveTension);
}

// The flag is raised so that the first InitializeTrackerBounds sets up the empty sides. m_impl is
// filled here and later only replaced by another store, so methods may use it without a null test.
LLBlockTracker::LLBlockTracker() : m_impl(std::make_shared<BlockTrackerImpl>()) { reinitHandles = true; }

BlockTrackerImpl& LLBlockTracker::MakeImplForUpdating()
{
    // The copy is made even when nobody else holds the store. A reference taken from m_impl
    // earlier then belongs to the old store, which may already be destroyed, so callers must fetch
    // theirs after this call, and again after each further one.
    m_impl = std::make_shared<BlockTrackerImpl>(*m_impl);
    return *m_impl;
}

// An index past the side's end throws std::out_of_range from at(), whereas SetPoint ignores it.
PointF LLBlockTracker::GetPoint(ESide side, uint32_t i) const { return m_impl->points[std::size_t(side)].at(i); }

void LLBlockTracker::SetPoint(ESide side, uint32_t i, PointF point)
{
    // Tested before the store is copied, so a call that changes nothing leaves it shared.
    if (i >= m_impl->points[std::size_t(side)].size())
        return;
    MakeImplForUpdating().points[std::size_t(side)][i] = point;
}

std::vector<PointI> LLBlockTracker::PointsOnSide(ESide side) const
{
    std::vector<PointI> out;
    for (const PointF& p : m_impl->points[std::size_t(side)])
        out.push_back(RoundTrackerPoint(p));
    return out;
}

BlockSideInfo LLBlockTracker::GetSideInfo(ESide side) const
{
    return BlockSideInfo{m_impl->sideTypes[std::size_t(side)], uint32_t(m_impl->points[std::size_t(side)].size())};
}

// Gives one side its new type and the points that type needs. Existing ends are kept unless they
// coincide, but peaks are computed afresh from them, so a peak moved by hand is replaced. The
// count matters to the free curve alone. A type beyond the known ones is stored without a new
// layout.
void LLBlockTracker::SideLayoutPass(int s, EBlockTrackerType type, uint32_t count)
{
    BlockTrackerImpl& store = MakeImplForUpdating();
    store.sideTypes[std::size_t(s)] = type;
    std::vector<PointF>& side = store.points[std::size_t(s)];
    std::optional<std::pair<PointF, PointF>> ends;
    // Copied by value, since Resize may drop the last point or move the whole vector. A side with
    // fewer than two points has no ends to save and keeps the spread that Resize gives it.
    if (side.size() >= 2)
        ends = std::make_pair(side.front(), side.back());
    const bool isBottom = s == int(ESide::bottom);
    auto putBackEnds = [&] {
        if (ends) {
            side.front() = ends->first;
            side.back() = ends->second;
        }
    };
    auto openIfClosed = [&] {
        if (Distance(side.front(), side.back()) < kBlockPointsCoincide)
            side.back() = Add(side.front(), PointF{kOpenedSide, 0});
    };
    switch (type) {
    case EBlockTrackerType::line:
        Resize(side, kLinePoints);
        putBackEnds();
        break;
    case EBlockTrackerType::diamond:
    case EBlockTrackerType::arch: {
        Resize(side, kDiamondPoints);
        putBackEnds();
        // PeakOffset points to the left of the way walked, so the bottom is walked from right to
        // left to turn its peak away from the top. A side from (0,0) to (100,0) gets its peak at
        // (50,-25) on top and at (50,25) at the bottom. The second reversal restores the stored
        // order.
        if (isBottom)
            std::reverse(side.begin(), side.end());
        // Must come before d is taken: with coinciding ends d would be zero and the peak would
        // fall onto them.
        openIfClosed();
        const PointF d = Sub(side[2], side[0]);
        side[1] = Add(PointF{(side[0].x + side[2].x) / 2, (side[0].y + side[2].y) / 2}, PeakOffset(d));
        if (isBottom)
            std::reverse(side.begin(), side.end());
        break;
    }
    case EBlockTrackerType::doubleDiamond: {
        Resize(side, kDoubleDiamondPoints);
        putBackEnds();
        if (isBottom)
            std::reverse(side.begin(), side.end());
        openIfClosed();
        const PointF d = Sub(side[3], side[0]);
        // The peaks stand at one and two thirds of the side. On top, from (0,0) to (90,0), they
        // land near (30,-22.5) and (60,-22.5).
        side[1] = Add(Add(side[0], PointF{d.x * kOneThird, d.y * kOneThird}), PeakOffset(d));
        side[2] = Add(Add(side[0], PointF{d.x * kTwoThirds, d.y * kTwoThirds}), PeakOffset(d));
        if (isBottom)
            std::reverse(side.begin(), side.end());
        break;
    }
    case EBlockTrackerType::simpleQorCurve: {
        std::optional<std::vector<PointF>> outline;
        if (!side.empty()) {
            // The outline comes in design coordinates while the store holds tracker coordinates,
            // hence the way back through the inverse. It must be taken before the side is resized,
            // and as the new type is already set, it is a free curve through the old points.
            if (const auto inverse = QorSoftware::Maths::Inverse(GetTransform())) {
                outline = GetPolyBezierF(s);
                for (PointF& p : *outline)
                    p = inverse->Apply(p);
                // A nearly flat transform throws the outline far out; traced pixel by
                // pixel it would not fit in memory, so the side keeps its spread points.
                if (!std::all_of(outline->begin(), outline->end(), IsStorablePoint))
                    outline.reset();
            }
        }
        // The outline came from the current store, which is the one being changed.
        std::vector<PointF>& curve = m_impl->points[std::size_t(s)];
        const std::size_t wanted = std::min<std::size_t>(count, kMaxBlockSidePoints);
        // A curve only grows here: a side that already has the wanted count or more keeps all its
        // points.
        if (curve.size() < wanted) {
            Resize(curve, wanted);
            if (outline) {
                const std::vector<PointI> v = QorSoftware::Maths::PolyBezierToPolyline(*outline, true, false);
                if (v.size() > 2)
                    for (std::size_t i = 0; i < wanted; ++i) {
                        // Picks points at equal index steps, both ends included: from 101 polyline
                        // points with 5 wanted it takes 0, 25, 50, 75 and 100. An outline exists
                        // only if the side had a point, and wanted is larger than that, so the
                        // divisor is at least 1. The results are whole tracker units, as the
                        // polyline is integer.
                        const PointI q = v[(v.size() - 1) * i / (wanted - 1)];
                        curve[i] = PointF{float(q.x), float(q.y)};
                    }
            }
        }
        break;
    }
    default:
        break;
    }
    // Done last, on the finished points, since the layout above would overwrite a spacing made
    // before it.
    if (m_impl->constraints.evenDistribution)
        ForceEvenDistribution(*m_impl, s);
}

void LLBlockTracker::SetSideInfo(ESide side, EBlockTrackerType type, uint32_t count)
{
    SideLayoutPass(int(side), type, count);
    // The other side gets the same type and count. This calls the pass directly, because
    // SetSideInfo would bounce between the two sides without end.
    if (m_impl->reflectTopBottom)
        SideLayoutPass(1 - int(side), type, count);
}

void LLBlockTracker::SetIsReflectTopBottom(bool reflect)
{
    MakeImplForUpdating().reflectTopBottom = reflect;
    // The flag is already set, so this lays out the bottom with the top's type and count and then
    // the top again with its own.
    if (reflect)
        SetSideInfo(ESide::bottom, m_impl->sideTypes[0], uint32_t(m_impl->points[0].size()));
}

void LLBlockTracker::SetConstraints(BlockConstraints constraints)
{
    const bool wasEven = m_impl->constraints.evenDistribution;
    BlockTrackerImpl& store = MakeImplForUpdating();
    store.constraints = constraints;
    // Spacing is forced only when the option goes from off to on; setting it again leaves the
    // points alone.
    if (!wasEven && constraints.evenDistribution)
        ForceEvenDistribution(store, std::nullopt);
}

void LLBlockTracker::SetBlockTrackerStyle(EBlockTrackerStyle style)
{
    // Noted for InitializeTrackerBounds, which uses it once reinitHandles is raised; this method
    // does not raise it. For now the sides take only types and point counts from the preset, or
    // become two lines if the style has no entry or no shape. The store copies made on the way
    // carry the note along.
    MakeImplForUpdating().pendingStyle = style;
    const auto entry = BlockTrackerPresets::MakeTrackers().Lookup(style);
    const auto shape = BlockTrackerPresets::ShapeOf(style);
    if (entry && shape) {
        SetSideInfo(ESide::top, entry->topType.value_or(EBlockTrackerType::line), uint32_t(shape->top.size()));
        SetSideInfo(ESide::bottom, entry->bottomType.value_or(EBlockTrackerType::line), uint32_t(shape->bottom.size()));
    } else {
        SetSideInfo(ESide::top, EBlockTrackerType::line, uint32_t(kLinePoints));
        SetSideInfo(ESide::bottom, EBlockTrackerType::line, uint32_t(kLinePoints));
    }
}

void LLBlockTracker::SetConstraintsByStyle(EBlockTrackerStyle style) { ApplyStyleConstraints(MakeImplForUpdating(), style); }

bool LLBlockTracker::AddPoints(ESide side, uint32_t count)
{
    const std::vector<PointF>& current = m_impl->points[std::size_t(side)];
    // count is held against the room left: a side of 65530 points takes at most five more. All
    // tests stand before the copy, because current refers into the old store and must not be used
    // after it.
    if (m_impl->sideTypes[std::size_t(side)] != EBlockTrackerType::simpleQorCurve ||
        current.size() < kMinimumCurveForAdding || count > kMaxBlockSidePoints - current.size())
        return false;
    BlockTrackerImpl& store = MakeImplForUpdating();
    std::vector<PointF>& points = store.points[std::size_t(side)];
    const PointF last = points.back();
    points.pop_back();
    const PointF p = points.back();
    const PointF d = Sub(last, p);
    // The new points split the last stretch evenly and leave the others in place: three between
    // (0,0) and (100,0) land at x = 25, 50 and 75. The end point was taken off first and goes back
    // after them.
    for (uint32_t i = 1; i <= count; ++i)
        points.push_back(PointF{p.x + d.x * float(i) / float(count + 1), p.y + d.y * float(i) / float(count + 1)});
    points.push_back(last);
    if (store.constraints.evenDistribution)
        ForceEvenDistribution(store, int32_t(side));
    return true;
}

bool LLBlockTracker::RemovePoint(ESide side)
{
    if (m_impl->sideTypes[std::size_t(side)] != EBlockTrackerType::simpleQorCurve ||
        m_impl->points[std::size_t(side)].size() < kMinimumCurveForRemoving)
        return false;
    BlockTrackerImpl& store = MakeImplForUpdating();
    std::vector<PointF>& points = store.points[std::size_t(side)];
    // The next to last point goes, so both ends of the side stay where they are.
    points.erase(points.end() - 2);
    if (store.constraints.evenDistribution)
        ForceEvenDistribution(store, int32_t(side));
    return true;
}

bool LLBlockTracker::IsSimpleRect() const
{
    if (!m_impl || m_impl->PointCount() != 4)
        return false;
    // With two points on each side the order is top-left, top-right, bottom-left, bottom-right, so
    // 1 to 2 and 3 to 0 are the diagonals. Equal opposite sides with equal diagonals make a
    // rectangle, and equal y on top makes it level: at 100 by 50 both diagonals are about 111.8.
    // Tracker coordinates are compared, so the transform plays no part.
    const PointF p0 = *m_impl->PointAt(0), p1 = *m_impl->PointAt(1), p2 = *m_impl->PointAt(2), p3 = *m_impl->PointAt(3);
    auto same = [](float a, float b) { return std::fabs(a - b) < kSimpleRectTolerance; };
    return same(Distance(p0, p1), Distance(p2, p3)) && same(Distance(p1, p2), Distance(p3, p0)) && same(p0.y, p1.y) &&
           same(Distance(p0, p2), Distance(p1, p3));
}

std::vector<PointF> LLBlockTracker::GetPolyBezierF(std::optional<int32_t> which)
{
    const AffineTransform t = GetTransform();
    const auto map = [&t](PointF p) { return t.Apply(p); };
    auto chainOf = [&](int s) { return BlockSideChain(m_impl->points[std::size_t(s)], m_impl->sideTypes[std::size_t(s)], map); };
    if (which) {
        if (*which == int32_t(ESide::top) || *which == int32_t(ESide::bottom))
            return chainOf(*which);
        // An unknown side number gives an empty chain, not the whole envelope.
        return {};
    }
    std::vector<PointF> out = chainOf(0);
    const std::vector<PointF> bottomChain = chainOf(1);
    if (!bottomChain.empty())
        out.insert(out.end(), 3, bottomChain.back());
    // Both sides are stored left to right. The bottom is turned round so that the outline runs
    // back towards the start of the top.
    out.insert(out.end(), bottomChain.rbegin(), bottomChain.rend());
    if (!out.empty() && Distance(out.front(), out.back()) >= kBlockPointsCoincide) {
        const PointF first = out.front();
        out.insert(out.end(), 3, first);
    }
    return out;
}

std::vector<PointI> LLBlockTracker::GetPolyBezier(std::optional<int32_t> which)
{
    std::vector<PointI> out;
    for (const PointF& p : GetPolyBezierF(which))
        out.push_back(RoundTrackerPoint(p));
    return out;
}

std::pair<std::vector<PointI>, std::vector<PointI>> LLBlockTracker::GetTopBottomPolyline(float scale) const
{
    // A scale that is zero, infinite or not a number gives two empty lines.
    if (!std::isfinite(scale) || scale == 0)
        return {};
    std::array<std::vector<PointI>, 2> lines;
    for (std::size_t s = 0; s < 2; ++s) {
        std::vector<PointF> scaled;
        for (const PointF& p : m_impl->points[s])
            scaled.push_back(PointF{p.x / scale, p.y / scale});
        // A tiny scale spreads the envelope over kilometres, its polylines with it.
        if (!WithinEnvelopeSpan(scaled))
            return {};
        // The identity map leaves the transform out, so these lines stay in scaled tracker
        // coordinates.
        const std::vector<PointF> chain = BlockSideChain(scaled, m_impl->sideTypes[s], [](PointF p) { return p; });
        lines[s] = QorSoftware::Maths::PolyBezierToPolyline(chain, false, false);
    }
    return {std::move(lines[0]), std::move(lines[1])};
}

void LLBlockTracker::InitializeTrackerBounds(RectI bounds)
{
    LLBaseTracker::InitializeTrackerBounds(bounds);
    // The sides are built from a style once for each time the flag is raised, so later calls with
    // new bounds do not lay edited points out again. Without a pending style, style 0 is taken.
    if (reinitHandles) {
        reinitHandles = false;
        BlockTrackerImpl& store = MakeImplForUpdating();
        SetupTrackerByStyle(bounds, store, store.pendingStyle.value_or(EBlockTrackerStyle(0)));
        store.pendingStyle.reset();
    }
    UpdateScale();
    ResetRotationPoint();
}

bool LLBlockTracker::Serialize(QorSoftware::CBaseArchiver& ar)
{
    // Both sides are tested before the first write, so a refused save leaves no partial record
    // behind.
    if (ar.IsStoring()) {
        // A wrapped count would misread every byte after it.
        if (m_impl->points[0].size() > kMaxBlockSidePoints || m_impl->points[1].size() > kMaxBlockSidePoints)
            return false;
        uint16_t version = kBlockVersion;
        if (!SerializeBaseAndVersion(ar, version))
            return false;
        const BlockTrackerImpl& s = *m_impl;
        // The loading branch reads these fields in the same order and widths, so the two must
        // change together, along with the version. pendingStyle is not part of the record.
        ar << uint8_t(s.constraints.kind) << uint8_t(s.constraints.evenDistribution ? 1 : 0)
           << uint8_t(s.reflectTopBottom ? 1 : 0);
        for (std::size_t side = 0; side < 2; ++side) {
            ar << uint8_t(s.sideTypes[side]) << uint16_t(s.points[side].size());
            for (const PointF& p : s.points[side]) {
                ar.Write(sizeof p.x, &p.x);
                ar.Write(sizeof p.y, &p.y);
            }
        }
        return true;
    }
    uint16_t version = kBlockVersion;
    if (!SerializeBaseAndVersion(ar, version) || version != kBlockVersion)
        return false;
    // Read into a copy: the tracker takes it only when all of it is there and drawable.
    BlockTrackerImpl store = *m_impl;
    uint8_t kind = 0, even = 0, reflect = 0;
    ReadNeeded(ar, kind);
    ReadNeeded(ar, even);
    store.constraints = BlockConstraints{EBlockConstraint(kind), even != 0};
    ReadNeeded(ar, reflect);
    store.reflectTopBottom = reflect != 0;
    bool sound = true;
    for (std::size_t side = 0; side < 2; ++side) {
        uint8_t type = 0;
        ReadNeeded(ar, type);
        store.sideTypes[side] = EBlockTrackerType(type);
        uint16_t n = 0;
        ReadNeeded(ar, n);
        // Tested before the allocation. A point takes 8 bytes, so the largest count, 65535, needs
        // 524280 bytes to be present.
        if (ar.BytesRemaining() < uint64_t(n) * 2 * sizeof(float))
            throw QorSoftware::Archivers::ReadRanOutOfBytes{};
        std::vector<PointF>& points = store.points[side];
        points.assign(n, PointF{});
        for (PointF& p : points) {
            ar.Read(sizeof p.x, &p.x);
            ar.Read(sizeof p.y, &p.y);
            // An unusable point does not stop the loop: the rest of the record is still read, so
            // the archive stands behind it when false is returned.
            sound = sound && IsStorablePoint(p);
        }
    }
    if (!sound || !IsDrawable(store))
        return false;
    m_impl = std::make_shared<BlockTrackerImpl>(std::move(store));
    // Otherwise the next InitializeTrackerBounds would lay a style over the loaded points.
    reinitHandles = false;
    return true;
}

// Points are printed as stored, in tracker coordinates without the transform.
std::ostream& operator<<(std::ostream& os, const LLBlockTracker& tracker)
{
    const BlockTrackerImpl& s = *tracker.m_impl;
    os << "LLBlockTracker\n";
    os << "ReflectTopBottom = " << std::boolalpha << s.reflectTopBottom << "\n";
    const char* names[] = {"Top Side", "Bottom Side"};
    for (std::size_t side = 0; side < 2; ++side) {
        os << names[side] << " = " << TypeName(s.sideTypes[side]) << "; pts = ";
        for (const PointF& p : s.points[side])
            os << p << ", ";
        os << "\n";
    }
    return os;
}

} // namespace LetterLib

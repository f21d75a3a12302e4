/*
 * Turns a satin line into stitches and edits a satin column kept as one point list. The line
 * stores its settings beside its points and passes both to a border maker. The column interleaves
 * its two sides: in a plain column points 2k and 2k+1 face each other, in a Bezier column the
 * sides take turns with triples of handle, node and handle. Inserting on one side therefore also
 * adds a partner on the other, at about the same fraction of the way along. The type of the
 * column's first point decides which of the two insertions runs.
 */
#include "CanFileManager/DesignObjectsSatinType.h"

#include "CanFileManager/BorderMaker.h"
#include "CanFileManager/CreateStitches/CurveRep.h"
#include "CanFileManager/DesignObjects.h"
#include "CanFileManager/DesignObjectsFactory.h"
#include "CanFileManager/DesignObjectsLineType.h"
#include "CanFileManager/DesignObjectsSatinLike.h"
#include "CanFileManager/ObjectHelpers.h"
#include "CanFileManager/PointEditing.h"
#include "CanFileManager/StitchManager.h"
#include "Maths/BezierChain.h"
#include "Maths/CurveToPixels.h"
#include "Maths/FastPixelLookup.h"
#include "Maths/Rounding.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

namespace ShapeListObjects {

using QorSoftware::CBaseArchiver;
using QorSoftware::Maths::RoundHalfAwayFromZero;
using QorSoftware::Qh4::CEmbStitch;
using QorSoftware::Qh4::EmbStitchType;

namespace {

// Only the marker value selects the fallback; a given 0 stays 0.
uint32_t OrDefault(uint32_t value, uint32_t fallback) { return value == kUseDefaultValue ? fallback : value; }

void ReadBool(CBaseArchiver& ar, bool& value)
{
    // Read as a byte and compared with 0, so any non-zero byte counts as true.
    uint8_t b = 0;
    ar.ReadT(b, true);
    value = b != 0;
}

void ReadMitre(CBaseArchiver& ar, LineEndMiterType& type, uint32_t& angle)
{
    // The type comes as one byte, then the angle, in the order Serialize writes them.
    uint8_t t = 0;
    ar.ReadT(t, true);
    type = LineEndMiterType(t);
    ar.ReadT(angle, true);
}

bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

} // namespace

// SSatinLine

SSatinLine::SSatinLine(const PointI* points, PointTypeView types, int32_t count, uint32_t width_, uint32_t density_)
    : LineObjectT(points, types, count)
{
    // Points without types, or a positive count without points, are refused; an empty line needs
    // neither.
    if (count > 0 && (!points || types.empty()))
        throw std::out_of_range("Bad access in MyObjPtsWithCorners");
    // The order turns round here: the constructor takes width before density, SetDefaults takes
    // density before width. Both are uint32_t, so a mix-up would compile.
    SetDefaults(density_, width_);
}

void SSatinLine::SetDefaults(uint32_t density_, uint32_t width_)
{
    underlay = true;
    density = OrDefault(density_, kDefaultDensity);
    width = OrDefault(width_, kDefaultWidth);
    mitreFrontType = mitreBackType = LineEndMiterType::None;
    mitreFrontAngle = mitreBackAngle = 45;
}

void SSatinLine::CopyProperties(const MyObject* other)
{
    // An object of another kind, for which SameType gives null, changes nothing.
    const auto* o = Private::SameType<SSatinLine>(other, kObjectType);
    if (!o)
        return;
    underlay = o->underlay;
    density = o->density;
    width = o->width;
    mitreFrontType = o->mitreFrontType;
    mitreFrontAngle = o->mitreFrontAngle;
    mitreBackType = o->mitreBackType;
    mitreBackAngle = o->mitreBackAngle;
}

std::unique_ptr<MyObject> SSatinLine::Clone() const
{
    auto c = std::make_unique<SSatinLine>(GetPoints(), GetCorners(), int32_t(GetCount()), width, density);
    // The constructor sets the underlay and mitres to defaults and replaces a width or density
    // equal to kUseDefaultValue. Copying the properties afterwards restores the exact values.
    c->CopyProperties(this);
    return c;
}

void SSatinLine::Serialize(CBaseArchiver& ar, SchemaTriple schema)
{
    if (ar.IsStoring()) {
        const unsigned s = schema.writeSchema;
        if (s > 2)
            return;
        ar.Wbool(underlay);
        ar << density << width;
        // Schemas 0 and 1 share one layout without mitres; only schema 2 places them between the
        // width and the points. The reading half must follow the same order.
        if (s == 2) {
            ar << uint8_t(mitreFrontType) << mitreFrontAngle;
            ar << uint8_t(mitreBackType) << mitreBackAngle;
        }
        Store().Serialize(ar);
        return;
    }
    // Emptied before the schema is checked, so a refused record leaves a line without points.
    Store().points.clear();
    Store().types.clear();
    const unsigned s = schema.readSchema;
    if (s > 2)
        throw CBaseArchiver::BadSchema{};
    ReadBool(ar, underlay);
    ar.ReadT(density, true);
    ar.ReadT(width, true);
    // For schemas 0 and 1 the mitre fields keep the values they had before the load.
    if (s == 2) {
        ReadMitre(ar, mitreFrontType, mitreFrontAngle);
        ReadMitre(ar, mitreBackType, mitreBackAngle);
    }
    ReadPoints(ar);
    SetDirty(true);
}

void SSatinLine::WriteKeyValue(IKeyValueTreeWriter& writer) const
{
    AutoKVTScope scope(writer, "SSatinLine");
    writer.WriteKeyValue("width", ToString(width));
    writer.WriteKeyValue("underlay", ToString(underlay));
    writer.WriteKeyValue("density", ToString(density));
    writer.WriteKeyValue("mitreFrontAngle", ToString(mitreFrontAngle));
    writer.WriteKeyValue("mitreFrontType", ToStringE(mitreFrontType));
    writer.WriteKeyValue("mitreBackAngle", ToString(mitreBackAngle));
    writer.WriteKeyValue("mitreBackType", ToStringE(mitreBackType));
    WriteSelfPointData(writer, "pointData", *this, StandardSelfPointFilter);
}

void SSatinLine::StitchLine(ICreateStitchesContext& ctx, const std::vector<PointI>& scaled) const
{
    // The scaled points are paired with this line's own types, so the caller must pass one scaled
    // point for each stored point, in the same order.
    CCurveRep rep(scaled.data(), GetCorners(), scaled.size(), false);
    const auto& curve = rep.AsQorCurve();
    QorSoftware::CBorderMaker maker;
    maker.SetupPoints(curve.first.data(), curve.second.data(), int32_t(curve.first.size()), int32_t(width),
                      int32_t(density), CurveHandlingFromAreaDivivirion(ctx), underlay ? 1u : 0u);
    maker.SetLastRandom(ctx.GetSatinBorderLastRandom());
    // Comes before any border stitch is added, so the needle is already down at the line's first
    // point. It stays in effect even if the border turns out empty.
    CStitchManager::EnsureNeedleDown(ctx, rep.GetTruePoint0(), EIsFirstStitch::Yes);
    std::vector<PointI> border = maker.MakeBorder(MiteredEndParams{uint8_t(mitreFrontType), mitreFrontAngle},
                                                  MiteredEndParams{uint8_t(mitreBackType), mitreBackAngle});
    if (border.empty())
        return;
    // A line of one point has no last point to end on.
    if (const PointI* last = GetLastPoint(nullptr))
        border.push_back(Private::Scaled(ctx, *last));
    // Removes neighbouring repeats only, so A, A, B, A becomes A, B, A. This also drops the end
    // point just appended when the border already finished there, which avoids a stitch of zero
    // length.
    border.erase(std::unique(border.begin(), border.end()), border.end());
    for (const PointI& p : border)
        ctx.Add(CEmbStitch(p, EmbStitchType::Stitch, true, true));
}

// SContinuousSatinBase

SContinuousSatinBase::SContinuousSatinBase()
    : m_column(std::make_unique<MyObjPtsWithCorners>()), m_emboss(std::make_unique<Private::MyObjMultiLines>())
{
}

SContinuousSatinBase::~SContinuousSatinBase() = default;

void SContinuousSatinBase::SetSatinPoints(const PointI* points, PointTypeView types, int32_t count)
{
    // A null pointer or a count of 0 or less means an empty column.
    const size_t n = count > 0 && points ? size_t(count) : 0;
    // Checked before the column is touched, so the old points survive the exception.
    if (n > 0 && types.empty())
        throw std::out_of_range("Bad access in MyObjPtsWithCorners");
    m_column->points.assign(points, points + n);
    m_column->types.resize(n);
    for (size_t i = 0; i < n; ++i)
        m_column->types[i] = ECurvePointType(types[i]);
    EnforceCornerPolicy();
}

// Turns plain curve points among the first two and last two into corners, which in a plain column
// are the two end rungs. Other types, such as Bezier handles, are left alone.
void SContinuousSatinBase::EnforceCornerPolicy()
{
    auto& t = m_column->types;
    const size_t n = std::min(t.size(), m_column->points.size());
    if (n < 2)
        return;
    // With 2 or 3 points some of these indices coincide, which only repeats the same test. The
    // early return for fewer than 2 keeps n - 2 from wrapping round.
    for (size_t i : {size_t(0), size_t(1), n - 2, n - 1})
        if (t[i] == ECurvePointType::CurvePoint)
            t[i] = ECurvePointType::CornerPoint;
}

const PointI* SContinuousSatinBase::GetPoints() const
{
    // Null stands for an empty column, so callers need not rely on what data() gives for an empty
    // vector.
    return m_column->points.empty() ? nullptr : m_column->points.data();
}

const ECurvePointType* SContinuousSatinBase::GetCorners() const
{
    return m_column->types.empty() ? nullptr : m_column->types.data();
}

uint32_t SContinuousSatinBase::GetCount() const { return uint32_t(m_column->points.size()); }

bool SContinuousSatinBase::ModifyPointGroup(const StrPointIx& path, const PointI* points, PointTypeView types,
                                            int32_t count, EModifyPointGroupOperation operation)
{
    // The path must be exactly "column"; a single point such as "column.3" is refused here.
    if (path.str() != "column" ||
        (operation != EModifyPointGroupOperation::Add && operation != EModifyPointGroupOperation::Replace))
        return false;
    // Add and Replace both overwrite the whole column. Missing points or types empty it here,
    // whereas SetSatinPoints throws when points come without types.
    const size_t n = count > 0 && points && !types.empty() ? size_t(count) : 0;
    m_column->points.assign(points, points + n);
    m_column->types.resize(n);
    for (size_t i = 0; i < n; ++i)
        m_column->types[i] = ECurvePointType(types[i]);
    SetDirty(true);
    return true;
}

bool SContinuousSatinBase::DeletePoint(const StrPointIx& path)
{
    if (DeletePoint_Column(path.str(), "column.", m_column.get(), PtsRequiredOnLine{4, 12}, false) !=
        EPointHelperResult::Done)
        return false;
    EnforceCornerPolicy();
    SetDirty(true);
    return true;
}

bool SContinuousSatinBase::InsertPoint(const StrPointIx& path, const PointI& point, const CurvePointType& type,
                                       EInsertPointMode)
{
    const std::string& p = path.str();
    if (!StartsWith(p, "column.") || m_column->points.empty() || m_column->types.empty())
        return false;
    // Skips the 7 characters of "column.", so "column.5" leaves "5".
    const auto index = PointIndexFromRest(p.substr(7));
    const int32_t first = int32_t(m_column->types.front());
    bool done = false;
    // A plain column gets a new pair of points and a Bezier column six; with any other first type
    // nothing is inserted. The given type matters only to the plain form.
    if (first == 0 || first == 1)
        done = InsertRung(index, point, type.Effective());
    else if (IsBezierFamily(first))
        done = InsertPoint_SContinuousSatinBase_QorBezierCurve(index, point);
    if (!done)
        return false;
    EnforceCornerPolicy();
    SetDirty(true);
    return true;
}

// Adds one rung to a plain column. Both sides are turned into pixel lines, the pixel nearest to
// the given point is found on the clicked side, and the same fraction of the matching stretch
// gives the partner. The column is not changed until every check has passed.
bool SContinuousSatinBase::InsertRung(QorSoftware::optional<int32_t> index, const PointI& point, int32_t type)
{
    auto& c = *m_column;
    const int64_t n = int64_t(c.points.size());
    // An even count of at least 4 gives each side two points, so there is a stretch between two
    // rungs to insert into.
    if (!index || *index >= n || n % 2 != 0 || n < 4 || c.types.size() != c.points.size())
        return false;
    const int32_t N = *index;

    struct Side {
        std::vector<PointI> pixels;
        std::vector<int32_t> indices; // pixel index of every side point
    } sides[2];
    for (int s = 0; s < 2; ++s) {
        std::vector<PointI> pts;
        std::vector<int32_t> types;
        // Even indices form one side and odd indices the other, hence the step of 2 from s.
        for (int64_t i = s; i < n; i += 2) {
            pts.push_back(c.points[size_t(i)]);
            types.push_back(int32_t(c.types[size_t(i)]));
        }
        QorSoftware::Maths::QorCurveToPixels2(sides[s].pixels, pts.data(), types.data(), int(pts.size()), nullptr);
        sides[s].indices.resize(pts.size());
        // Finds where each side point lies in its pixel line, so a stretch between two rungs
        // becomes a range of pixel indices.
        CStitchManager::GenerateIndices(sides[s].pixels.data(), int32_t(sides[s].pixels.size()), pts.data(),
                                        int32_t(pts.size()), sides[s].indices.data());
    }
    const int clicked = N % 2;
    // The index names the far end of the stretch. For index 5 of 8 points, clicked is 1 and k is
    // 1, so the stretch runs from rung 1 to rung 2 and the new pair goes in at index 4. Indices
    // below 4 use the first stretch.
    const int32_t k = std::max<int32_t>((N - 2) / 2, 0);
    const Side& here = sides[clicked];
    const Side& there = sides[1 - clicked];
    const int32_t a = here.indices[size_t(k)], b = here.indices[size_t(k) + 1];
    // An empty stretch would leave nothing to search and a zero divisor in GetOppositeSidePoint;
    // an end beyond the pixels would read outside the vector.
    if (b <= a || a < 0 || int64_t(b) >= int64_t(here.pixels.size()))
        return false;
    int32_t m = a;
    int64_t best = INT64_MAX;
    for (int32_t i = a; i <= b; ++i) {
        const int64_t dx = std::llabs(int64_t(here.pixels[size_t(i)].x) - point.x);
        const int64_t dy = std::llabs(int64_t(here.pixels[size_t(i)].y) - point.y);
        // Approximates the distance without a square root: the larger difference plus half the
        // smaller. For 3 and 4 this is 4 + 1 = 5. On a tie the earlier pixel stays.
        const int64_t d = std::max(dx, dy) + std::min(dx, dy) / 2;
        if (d < best) {
            best = d;
            m = i;
        }
    }
    PointI opposite;
    if (!SContinuousSatinBaseImpl::GetOppositeSidePoint(opposite, m, a, b, there.pixels, there.indices[size_t(k)],
                                                        there.indices[size_t(k) + 1]))
        return false;
    // The pair is stored with the even side first whichever side was clicked, which keeps the
    // sides interleaved.
    const PointI left = clicked == 0 ? point : opposite;
    const PointI right = clicked == 0 ? opposite : point;
    const size_t at = size_t(2 * k + 2);
    c.points.insert(c.points.begin() + std::ptrdiff_t(at), {left, right});
    c.types.insert(c.types.begin() + std::ptrdiff_t(at), 2, ECurvePointType(type));
    return true;
}

namespace {

// The weights are q for a and p for b, and callers pass q = 1 - p.
PointI Lerp(float q, float p, const PointI& a, const PointI& b)
{
    return {RoundHalfAwayFromZero(q * float(a.x) + p * float(b.x)), RoundHalfAwayFromZero(q * float(a.y) + p * float(b.y))};
}

} // namespace

// Adds a rung of two triples to a Bezier column. Each side's curve is split at one shared
// parameter, then the clicked side's new triple is moved onto the given point. An index outside
// the column throws inside and ends with the old column restored.
bool SContinuousSatinBase::InsertPoint_SContinuousSatinBase_QorBezierCurve(QorSoftware::optional<int32_t> index,
                                                                           const PointI& point)
{
    if (!index)
        return false;
    // Numbers the triples, which alternate between the sides. Triples 0 and 1 form the first rung,
    // with no earlier rung to split from, so they are refused.
    const int32_t t = *index / 3;
    if (t < 2)
        return false;
    auto& c = *m_column;
    const MyObjPtsWithCorners backup = c;
    try {
        // First index of the clicked rung. Point 14 is in triple 4, so r is 12 and the clicked
        // side is 0.
        const size_t r = size_t(6 * (t / 2));
        if (r > c.points.size() || c.types.size() != c.points.size())
            throw std::out_of_range("column");
        static constexpr ECurvePointType kTypes[6] = {
            ECurvePointType::BezierHandle, ECurvePointType::BezierSmooth, ECurvePointType::BezierHandle,
            ECurvePointType::BezierHandle, ECurvePointType::BezierSmooth, ECurvePointType::BezierHandle};
        c.points.insert(c.points.begin() + std::ptrdiff_t(r), 6, point);
        c.types.insert(c.types.begin() + std::ptrdiff_t(r), std::begin(kTypes), std::end(kTypes));
        auto& P = c.points;
        auto at = [&](size_t i) -> PointI& {
            if (i >= P.size())
                throw std::out_of_range("column");
            return P[i];
        };
        // Per side: previous node and outgoing handle, next incoming handle and node,
        // and the new triple's first index.
        struct Segment {
            size_t prevNode, prevOut, nextIn, nextNode, triple;
        };
        // Indices after the insertion. With r = 12 the first side runs from node 7 and handle 8 to
        // handle 18 and node 19, which were 12 and 13 before the six new points moved them.
        const Segment seg[2] = {{r - 5, r - 4, r + 6, r + 7, r}, {r - 2, r - 1, r + 9, r + 10, r + 3}};
        const int clicked = t % 2;
        const Segment& cs = seg[clicked];
        const std::vector<PointI> chain = {at(cs.prevNode), at(cs.prevOut), at(cs.nextIn), at(cs.nextNode)};
        const std::vector<PointI> polyline = QorSoftware::Maths::PolyBezierToPolyline(chain, true, false);
        float p = 0.5f;
        if (polyline.size() == 1) {
            p = 0;
        } else if (polyline.size() > 1) {
            QorSoftware::Maths::CFastPixelLookup lookup;
            lookup.SetPoints(polyline.data(), int(polyline.size()));
            // The nearest point's position as a fraction of the polyline: entry 5 of 11 gives 5 /
            // 10 = 0.5. One fraction serves both sides, so the new nodes face each other.
            p = float(lookup.GetNearestPoint(point)) / float(polyline.size() - 1);
        }
        for (int s = 0; s < 2; ++s) {
            const Segment& g = seg[s];
            const PointI P0 = at(g.prevNode), P1 = at(g.prevOut), P2 = at(g.nextIn), P3 = at(g.nextNode);
            if (p > 0 && p < 1) {
                const float q = 1 - p;
                // De Casteljau's split, which keeps the curve's shape apart from rounding. With p
                // = 0.5 and points (0,0), (0,40), (80,40), (80,0), the outer handles become (0,20)
                // and (80,20) and the new triple is (20,30), (40,30), (60,30).
                const PointI Q0 = Lerp(q, p, P0, P1), Q1 = Lerp(q, p, P1, P2), Q2 = Lerp(q, p, P2, P3);
                const PointI R0 = Lerp(q, p, Q0, Q1), R1 = Lerp(q, p, Q1, Q2);
                const PointI S = Lerp(q, p, R0, R1);
                at(g.prevOut) = Q0;
                at(g.triple) = R0;
                at(g.triple + 1) = S;
                at(g.triple + 2) = R1;
                at(g.nextIn) = Q2;
            } else {
                // A split at either end would put the new node on an existing one. The clicked
                // side uses the given point instead, the other side the middle between its
                // neighbouring nodes, with handles a tenth of the node distance to each side.
                const PointI target =
                    s == clicked ? point
                                 : PointI{RoundHalfAwayFromZero((double(P0.x) + P3.x) / 2),
                                          RoundHalfAwayFromZero((double(P0.y) + P3.y) / 2)};
                const PointI d{RoundHalfAwayFromZero((double(P3.x) - P0.x) / 10),
                               RoundHalfAwayFromZero((double(P3.y) - P0.y) / 10)};
                at(g.triple) = {target.x - d.x, target.y - d.y};
                at(g.triple + 1) = target;
                at(g.triple + 2) = {target.x + d.x, target.y + d.y};
            }
        }
        // The clicked side's new node lies exactly on the given point.
        const PointI node = at(cs.triple + 1);
        const int64_t mx = int64_t(point.x) - node.x, my = int64_t(point.y) - node.y;
        // All three points move by the same amount, so the handles keep their position relative to
        // the node. The other side stays where the split put it.
        for (size_t i = cs.triple; i < cs.triple + 3; ++i)
            at(i) = {int32_t(at(i).x + mx), int32_t(at(i).y + my)};
    } catch (const std::out_of_range&) {
        // The six points may already be inserted at this stage, for instance when no rung follows,
        // so the whole column is put back.
        c = backup;
        return false;
    }
    return true;
}

void SContinuousSatinBase::SetPoint(const StrPointIx& path, const PointI* point, const CurvePointType& type,
                                    const EnumPointParameters&)
{
    const std::string& p = path.str();
    // Cuts after 6 characters, not 7 as InsertPoint does, so the helper receives ".5" with its dot
    // for "column.5".
    if (!StartsWith(p, "column.") || !SetPointFn_Column(m_column.get(), p.substr(6), point, type.Effective()))
        return;
    EnforceCornerPolicy();
    SetDirty(true);
}

void SContinuousSatinBase::EnumPointData(const EnumCallback& callback, const char* group,
                                         const EnumPointParameters&)
{
    if (!Private::GroupAsked(group, "column"))
        return;
    EnumData d;
    d.points = m_column->points.data();
    // Types are offered only when there is one for every point; otherwise null keeps the callback
    // from reading past their end.
    d.curveTypes = m_column->types.size() >= m_column->points.size() ? m_column->types.data() : nullptr;
    d.count = uint32_t(m_column->points.size());
    d.type = EnumData::Type::SatinColumn;
    d.flags = EnumData::kFlagGeometry;
    // The callback gets pointers into the live column, and its true result reports an edit, so the
    // end corners are enforced again and the object is marked.
    if (!callback("column", d, this))
        return;
    EnforceCornerPolicy();
    SetDirty(true);
}

// Only the column's points are handled here; the emboss lines are stored by the wrapper after this
// record.
void SContinuousSatinBase::Serialize(CBaseArchiver& ar, SchemaTriple) { m_column->Serialize(ar); }

const PointI* SContinuousSatinBase::GetFirstPoint(std::string* path) const
{
    return GetFirstLastPointIndexPath(m_column.get(), path, EFirstLastIndexType::First, "column");
}

const PointI* SContinuousSatinBase::GetLastPoint(std::string* path) const
{
    return GetFirstLastPointIndexPath(m_column.get(), path, EFirstLastIndexType::Last, "column");
}

namespace SContinuousSatinBaseImpl {

// Maps a position in one pixel range to the same fraction of another, truncating the division.
// Position 25 in 10 to 40, mapped to 20 to 80, gives 20 + 60 * 15 / 30 = 50. An empty source range
// or a result outside the pixels returns false and leaves out as it was.
bool GetOppositeSidePoint(PointI& out, int32_t position, int32_t rangeStart, int32_t rangeEnd,
                          const std::vector<PointI>& otherPixels, int32_t otherStart, int32_t otherEnd)
{
    if (rangeStart == rangeEnd)
        return false;
    // 64 bits, so that long pixel lines cannot overflow the product.
    const int64_t index = int64_t(otherStart) + (int64_t(otherEnd) - otherStart) * (int64_t(position) - rangeStart) /
                                                    (int64_t(rangeEnd) - rangeStart);
    if (index < 0 || index >= int64_t(otherPixels.size()))
        return false;
    out = otherPixels[size_t(index)];
    return true;
}

// Copies emboss lines to a target that can hold them and returns the target, so the call can be
// chained. Null lines, or a target of another kind, leave it unchanged.
MyObject& CopyEmbossTo(const SelfEmboss* emboss, MyObject& target)
{
    if (!emboss)
        return target;
    SelfEmboss* destination = nullptr;
    if (target.ObjectName() == ObjectTypes::Area)
        destination = target.GetSelfEmboss();
    else if (SContinuousSatinBase* column = target.GetAsContinuousSatinBase())
        destination = column->GetSelfEmboss();
    else if (target.GetAsContinuousSatinLike())
        destination = target.GetSelfEmboss(); // the wrapper answers with its column's lines
    if (destination)
        emboss->CopyTo(*destination);
    return target;
}

} // namespace SContinuousSatinBaseImpl

} // namespace ShapeListObjects

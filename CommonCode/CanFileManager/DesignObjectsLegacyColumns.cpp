/*
 * Keeps the old column and circle objects usable: they can be edited by point path, read, written,
 * stitched and, for the column types, converted to newer satins. The four column types share a
 * point list template for paths, scaling and the record body, while the two circle types hold
 * their points as members. Conversions go through the installed area objects factory and give null
 * without it. Stitching follows one path throughout: scale the points, widen them where
 * compensation asks for it, put the needle down at the first point, then call the installed line
 * generator.
 */
#include "CanFileManager/DesignObjectsLegacyColumns.h"
#include "CanFileManager/Lagrange4ToCardinal.h"

#include "CanFileManager/AreaObjectsFactory.h"
#include "CanFileManager/CreateStitches/CreateStitchesContext.h"
#include "CanFileManager/DesignObjectsFactory.h"
#include "CanFileManager/DesignObjectsLineType.h"
#include "CanFileManager/LineGenerators.h"
#include "CanFileManager/ObjectHelpers.h"
#include "CanFileManager/PointRecords.h"
#include "CanFileManager/StitchManager.h"
#include "CanFileManager/do/adjusted_schemas.h"
#include "StitchFormats/MoveLimits.h"

#include <algorithm>
#include <initializer_list>
#include <type_traits>
#include <utility>

namespace ShapeListObjects {

using Private::GroupAsked;
using Private::SameType;
using Private::Scaled;
using Private::StitchFrame;
using QorSoftware::CBaseArchiver;
using QorSoftware::Qh4::EmbStitchType;

namespace {

// Used by the readers here, which each accept exactly one schema number.
[[noreturn]] void Refuse() { throw CBaseArchiver::BadSchema{}; }

// One type per point, where 1 is a corner. The eight points run in pairs across the column, so the
// first and last pair are corners and the two pairs between them are curve points.
constexpr int32_t kColumnTypes[4] = {1, 1, 1, 1};
constexpr int32_t kEightPointTypes[8] = {1, 1, 0, 0, 0, 0, 1, 1};

// Only the marker value is replaced: 0 is a real setting and stays 0. The column and circle column
// constructors use this; the curved types store what they are given.
uint32_t OrDefault(uint32_t value, uint32_t fallback) { return value == kUseDefaultValue ? fallback : value; }

// The digit after a seven-character prefix ("column.", "circle."), or -1.
int PathDigit(const StrPointIx& path, const char* prefix)
{
    // The length test comes first so that s[7] exists. One digit is enough because no list here
    // offers more than eight points: "column.3" gives 3, while "column." and "column.x" give -1.
    const std::string& s = path.str();
    if (s.size() < 8 || s.compare(0, 7, prefix) != 0 || s[7] < '0' || s[7] > '9')
        return -1;
    return s[7] - '0';
}

// A satin column of the points; for 37 its own wrapper, the satin itself dropped.
std::unique_ptr<MyObject> SatinOf(unsigned target, unsigned option, const PointI* points, const int32_t* types,
                                  uint32_t count, uint32_t density, uint32_t compensation, uint32_t patternNumber)
{
    IAreaObjectsFactory* factory = GetAreaObjectsFactory();
    if (!factory)
        return nullptr;
    auto satin = factory->MakeContinuousSatin(points, types, count, density, compensation, patternNumber);
    // A null satin leaves by this return as well. Any target other than the wrapper type gets the
    // plain satin, so callers must check the target beforehand.
    if (!satin || target != unsigned(ObjectTypes::ContinuousSatinLike))
        return satin;
    // The wrapper is made by the satin's own conversion, and the satin is destroyed on return, so
    // the result has to stand on its own.
    return satin->ConvertObject(unsigned(ObjectTypes::ContinuousSatinLike), option);
}

std::unique_ptr<MyObject> WrappedFeatheredSatin(unsigned option, const PointI* points, uint32_t density,
                                                uint32_t stitchLength, int32_t featherSide)
{
    IAreaObjectsFactory* factory = GetAreaObjectsFactory();
    if (!factory)
        return nullptr;
    // Always passes eight points, so the caller must have checked that the list holds that many.
    auto satin = factory->MakeFeatheredSatin(points, kEightPointTypes, 8, density, stitchLength, featherSide);
    if (!satin)
        return nullptr;
    return satin->ConvertObject(unsigned(ObjectTypes::ContinuousSatinLike), option);
}

template <class T>
std::unique_ptr<T> WithPoints(std::unique_ptr<T> object, const MyObjPts& points)
{
    // Replaces the whole point list of the new object and hands the object back, so calls can be
    // chained.
    object->Points().points = points.points;
    return object;
}

// Another eight-point legacy type over the same points with the density, its other
// settings at their defaults.
template <class T>
std::unique_ptr<MyObject> SamePointsAs(const MyObjPts& points, uint32_t density)
{
    // A conversion among the legacy types carries the points and the density only. Compensation,
    // pattern number, stitch length and side do not cross over. The points are copied whatever
    // their number.
    auto o = WithPoints(std::make_unique<T>(), points);
    o->density = density;
    return o;
}

// A copy with the same points and settings.
template <class T>
std::unique_ptr<MyObject> CloneWithPoints(const T& self)
{
    // The points are copied separately because CopyProperties carries settings only. A short or
    // empty list is cloned as it is.
    auto c = WithPoints(std::make_unique<T>(), self.Points());
    c->CopyProperties(&self);
    return c;
}

// One setting of a record body, written or read.
template <class T>
void Field(CBaseArchiver& ar, T& value)
{
    // The archive's direction decides between writing and reading, and the signedness of the field
    // selects the reading call at compile time. Changing a field's type can therefore change how
    // it is read.
    if (ar.IsStoring())
        ar << value;
    else if constexpr (std::is_signed_v<T>)
        ar.Ri32(value, true);
    else
        ar.ReadT(value, true);
}

// The settings as decimal keys in order, then the point groups.
void Describe(IKeyValueTreeWriter& writer, const char* name, const MyObject& object,
              std::initializer_list<std::pair<const char*, std::string>> settings)
{
    AutoKVTScope scope(writer, name);
    for (const auto& [key, value] : settings)
        writer.WriteKeyValue(key, value);
    // Written while the scope is still open, so the points land under the same name as the
    // settings.
    WriteSelfPointData(writer, "pointData", object, StandardSelfPointFilter);
}

// Density, compensation and pattern number of the satin columns 11, 12 and 15.
template <class T>
void SatinSettings(CBaseArchiver& ar, T& o)
{
    // This order is the record layout of the three types. Writing and reading both pass through
    // here, so they cannot drift apart, but a change of order would break existing records.
    Field(ar, o.density);
    Field(ar, o.compensation);
    Field(ar, o.patternNumber);
}

template <class T>
void DescribeSatin(IKeyValueTreeWriter& writer, const char* name, const T& o)
{
    Describe(writer, name, o,
             {{"density", ToString(o.density)},
              {"compensation", ToString(o.compensation)},
              {"patternNumber", ToString(o.patternNumber)}});
}

template <class T>
void CopySatinSettings(T& to, const MyObject* other)
{
    // With an object of another type the target keeps its settings.
    if (const auto* o = SameType<T>(other, to.ObjectName())) {
        to.density = o->density;
        to.compensation = o->compensation;
        to.patternNumber = o->patternNumber;
    }
}

bool IsSatinTarget(unsigned target)
{
    return target == unsigned(ObjectTypes::ContinuousSatin) || target == unsigned(ObjectTypes::ContinuousSatinLike);
}

} // namespace

// LegacyPointListT

template <ObjectTypes Id, uint32_t N>
LegacyPointListT<Id, N>::LegacyPointListT(const PointI* points, int32_t count) : LegacyPointListT()
{
    // A null pointer or a count of zero or less leaves the list as the default constructor made
    // it.
    if (points && count > 0)
        m_points->points.assign(points, points + count);
}

template <ObjectTypes Id, uint32_t N>
const PointI* LegacyPointListT<Id, N>::GetPoints() const
{
    // An empty list gets a single point at the origin, so the returned pointer can always be read
    // at index 0. The point stays in the list although the method is const, and GetFirstPoint
    // finds it from then on. The list remains too short to be enumerated or stitched. The pointer
    // holds only until the list changes.
    if (m_points->points.empty())
        m_points->points.push_back({0, 0});
    return m_points->points.data();
}

template <ObjectTypes Id, uint32_t N>
void LegacyPointListT<Id, N>::SetPoint(const StrPointIx& path, const PointI* point, const CurvePointType&,
                                       const EnumPointParameters&)
{
    // "column.3" moves the fourth point. A null point, or a digit of N or more, changes nothing
    // and leaves the object unmarked.
    const int digit = PathDigit(path, "column.");
    // A short list has no point at the index the digit names.
    if (!point || digit < 0 || uint32_t(digit) >= N || size_t(digit) >= m_points->points.size())
        return;
    m_points->points[size_t(digit)] = *point;
    this->SetDirty(true);
}

template <ObjectTypes Id, uint32_t N>
void LegacyPointListT<Id, N>::EnumPointData(const MyObject::EnumCallback& callback, const char* group,
                                            const EnumPointParameters&)
{
    // The callback is promised N points, so a shorter list is not offered at all. A longer one is
    // offered with its first N points.
    if (!GroupAsked(group, "column") || m_points->points.size() < N)
        return;
    int32_t types[N];
    // The types are a local copy that lives only for this call, so a callback must not keep the
    // pointer. The points are those of the list itself and are edited in place.
    std::copy_n(N == 4 ? kColumnTypes : kEightPointTypes, N, types);
    EnumData d;
    d.points = m_points->points.data();
    d.intTypes = types;
    d.count = N;
    d.type = N == 4 ? EnumData::Type::SatinColumn : EnumData::Type::LegacyEightPoints;
    d.flags = EnumData::kFlagGeometry;
    if (callback("column", d, this))
        this->SetDirty(true);
}

template <ObjectTypes Id, uint32_t N>
QorSoftware::optional<unsigned> LegacyPointListT<Id, N>::AdjustedWriteSchema(SchemaTriple schema) const
{
    return AdjustedWriteSchemaFor(Id, schema.version);
}

template <ObjectTypes Id, uint32_t N>
const PointI* LegacyPointListT<Id, N>::GetFirstPoint(std::string* path) const
{
    if (m_points->points.empty())
        return nullptr;
    return Helpers::GetOnePoint(m_points->points.front(), path, "column.0");
}

template <ObjectTypes Id, uint32_t N>
const PointI* LegacyPointListT<Id, N>::GetLastPoint(std::string* path) const
{
    if (m_points->points.empty())
        return nullptr;
    // The name follows the actual length: a list of eight ends in "column.7".
    const std::string name = "column." + std::to_string(m_points->points.size() - 1);
    return Helpers::GetOnePoint(m_points->points.back(), path, name.c_str());
}

template <ObjectTypes Id, uint32_t N>
bool LegacyPointListT<Id, N>::ScaledPoints(const ICreateStitchesContext& ctx, PointI (&out)[N]) const
{
    // On false, out has not been written, so callers must stop there. Points beyond N are ignored.
    if (m_points->points.size() < N)
        return false;
    for (uint32_t i = 0; i < N; ++i)
        out[i] = Scaled(ctx, m_points->points[i]);
    return true;
}

template <ObjectTypes Id, uint32_t N>
void LegacyPointListT<Id, N>::SerializeBody(CBaseArchiver& ar, SchemaTriple schema,
                                            const std::function<void()>& settings)
{
    const bool reading = !ar.IsStoring();
    // Only schema 0 can be read, and the test comes before the first read so that a refused record
    // leaves the object as it was. When writing, the schema is not looked at.
    if (reading && schema.readSchema != 0)
        Refuse();
    // The settings stand before the points in the record. The callable does the reading or writing
    // itself, in its type's own field order.
    settings();
    m_points->Serialize(ar);
    if (reading)
        this->SetDirty(true);
}

// The template's bodies are defined in this source file, so another id or point count needs its
// own line here or it will not link.
template class LegacyPointListT<ObjectTypes::LegacyColumnStitch, 4>;
template class LegacyPointListT<ObjectTypes::LegacyCurvedColumn, 8>;
template class LegacyPointListT<ObjectTypes::LegacyCurvedFeather, 8>;
template class LegacyPointListT<ObjectTypes::LegacyCurvedFeatherOneSide, 8>;

// _Legacy_SColumnStitch

_Legacy_SColumnStitch::_Legacy_SColumnStitch(const PointI (&points)[4], uint32_t d, uint32_t pattern,
                                             uint32_t comp)
    : LegacyPointListT(points, 4)
{
    SetDefaults(d, pattern, comp);
}

_Legacy_SColumnStitch::_Legacy_SColumnStitch(uint32_t d, uint32_t pattern, uint32_t comp)
{
    SetDefaults(d, pattern, comp);
}

void _Legacy_SColumnStitch::SetDefaults(uint32_t d, uint32_t pattern, uint32_t comp)
{
    // With all three values left at the marker, the column has density 4, pattern 0 and
    // compensation 0.
    density = OrDefault(d, 4);
    patternNumber = OrDefault(pattern, 0);
    compensation = OrDefault(comp, 0);
}

void _Legacy_SColumnStitch::CopyProperties(const MyObject* other)
{
    CopySatinSettings(*this, other);
}

std::unique_ptr<MyObject> _Legacy_SColumnStitch::ConvertObject(unsigned target, unsigned option) const
{
    // The four fixed types belong to exactly four points, so a list of another length cannot be
    // converted.
    if (!IsSatinTarget(target) || GetCount() != 4)
        return nullptr;
    return SatinOf(target, option, Points().points.data(), kColumnTypes, 4, density, compensation, patternNumber);
}

std::unique_ptr<MyObject> _Legacy_SColumnStitch::Clone() const
{
    auto c = std::make_unique<_Legacy_SColumnStitch>();
    // Only a complete list is carried over; otherwise the clone keeps the points it was created
    // with. The settings are copied in both cases.
    if (GetCount() == 4)
        c->Points().points = Points().points;
    c->CopyProperties(this);
    return c;
}

void _Legacy_SColumnStitch::Serialize(CBaseArchiver& ar, SchemaTriple schema)
{
    SerializeBody(ar, schema, [&] { SatinSettings(ar, *this); });
}

void _Legacy_SColumnStitch::WriteKeyValue(IKeyValueTreeWriter& writer) const
{
    DescribeSatin(writer, "_Legacy_SColumnStitch", *this);
}

void _Legacy_SColumnStitch::CreateStitches(ICreateStitchesContext& ctx) const
{
    StitchFrame(*this, ctx, [&] {
        PointI p[4];
        if (!ScaledPoints(ctx, p))
            return;
        ILineGenerators* generators = GetLineGenerators();
        // Taken before the widening, which moves the points in p in place; it is the target of the
        // closing stitch.
        const PointI end = p[3];
        if (compensation != 0) {
            // Each call widens one end of the column, as a pair of points. This must come before
            // the needle goes down, so that the first stitch already lies on the widened edge.
            CStitchManager::WidenStitch(p[0], p[1], int32_t(compensation));
            CStitchManager::WidenStitch(p[2], p[3], int32_t(compensation));
        }
        CStitchManager::EnsureNeedleDown(ctx, p[0], EIsFirstStitch::Yes);
        // Without installed generators the object still puts the needle down, and with
        // compensation still makes the closing stitch.
        if (generators)
            generators->ColumnStitch(ctx, p, density, patternNumber);
        // Back from the widened last point to the true one.
        if (compensation != 0)
            CStitchManager::StitchOutPut(ctx, p[3], end, EmbStitchType::Stitch, EmbStitchType::Stitch, QorSoftware::StitchFormats::kMaxMoveLength);
    });
}

// _Legacy_SCurvedColumn

_Legacy_SCurvedColumn::_Legacy_SCurvedColumn(const PointI* points, uint32_t d, uint32_t pattern, uint32_t comp,
                                             int32_t count)
    : LegacyPointListT(points, count), density(d), compensation(comp), patternNumber(pattern)
{
}

void _Legacy_SCurvedColumn::CopyProperties(const MyObject* other)
{
    CopySatinSettings(*this, other);
}

std::unique_ptr<MyObject> _Legacy_SCurvedColumn::ConvertObject(unsigned target, unsigned option) const
{
    const auto& pts = Points().points;
    // The two feather types are handled before the length check, since they take over the points
    // unchanged.
    if (target == unsigned(ObjectTypes::LegacyCurvedFeather))
        return SamePointsAs<_Legacy_SCurvedFeather>(Points(), density);
    if (target == unsigned(ObjectTypes::LegacyCurvedFeatherOneSide))
        return SamePointsAs<_Legacy_SCurvedFeatherOneSide>(Points(), density);
    if (!IsSatinTarget(target) || pts.size() != 8)
        return nullptr;
    // With the lowest option bit clear, the eight points become the satin's points directly. With
    // it set, both sides are first refitted as curves with their own number of points.
    if ((option & 1) == 0)
        return SatinOf(target, option, pts.data(), kEightPointTypes, 8, density, compensation, patternNumber);

    IAreaObjectsFactory* factory = GetAreaObjectsFactory();
    if (!factory)
        return nullptr;
    // Even indices lie on one side of the column and odd ones on the other, so each side becomes a
    // list of four.
    const PointI railA[4] = {pts[0], pts[2], pts[4], pts[6]};
    const PointI railB[4] = {pts[1], pts[3], pts[5], pts[7]};
    std::vector<PointI> a, b;
    Lagrange4ToCardinal(railA, railB, a, b);
    // The fitting gives both sides as many points; interleave only what pairs up.
    const size_t n = 2 * std::min(a.size(), b.size());
    // Fewer than two pairs cannot form a column with a start and an end.
    if (n < 4)
        return nullptr;
    std::vector<PointI> points(n);
    std::vector<int32_t> types(n, 0);
    // Restores the paired order: a[0], b[0], a[1], b[1] and so on.
    for (size_t i = 0; i < n; ++i)
        points[i] = i % 2 == 0 ? a[i / 2] : b[i / 2];
    // Only the first and last pair are corners, as in kEightPointTypes. With 14 points these are
    // indices 0, 1, 12 and 13; with 4 points all are corners. The test for n above keeps n - 2
    // within the list.
    types[0] = types[1] = types[n - 2] = types[n - 1] = 1;
    return SatinOf(target, option, points.data(), types.data(), uint32_t(n), density, compensation, patternNumber);
}

std::unique_ptr<MyObject> _Legacy_SCurvedColumn::Clone() const
{
    return CloneWithPoints(*this);
}

void _Legacy_SCurvedColumn::Serialize(CBaseArchiver& ar, SchemaTriple schema)
{
    SerializeBody(ar, schema, [&] { SatinSettings(ar, *this); });
}

void _Legacy_SCurvedColumn::WriteKeyValue(IKeyValueTreeWriter& writer) const
{
    DescribeSatin(writer, "_Legacy_SCurvedColumn", *this);
}

void _Legacy_SCurvedColumn::CreateStitches(ICreateStitchesContext& ctx) const
{
    StitchFrame(*this, ctx, [&] {
        PointI p[8];
        if (!ScaledPoints(ctx, p))
            return;
        ILineGenerators* generators = GetLineGenerators();
        // The true last point, kept because the loop below widens the pairs 0-1, 2-3, 4-5 and 6-7
        // in place.
        const PointI end = p[7];
        if (compensation != 0)
            for (int rung = 0; rung < 4; ++rung)
                CStitchManager::WidenStitch(p[2 * rung], p[2 * rung + 1], int32_t(compensation));
        CStitchManager::EnsureNeedleDown(ctx, p[0], EIsFirstStitch::Yes);
        if (generators)
            generators->CurvedColumn(ctx, p, density, patternNumber);
        // Leads from the widened last point back to the true one, so that the object ends where
        // its point list says.
        if (compensation != 0)
            CStitchManager::StitchOutPut(ctx, p[7], end, EmbStitchType::Stitch, EmbStitchType::Stitch, QorSoftware::StitchFormats::kMaxMoveLength);
    });
}

// _Legacy_SCurvedFeather

_Legacy_SCurvedFeather::_Legacy_SCurvedFeather(const PointI* points, uint32_t d, uint32_t length, int32_t count)
    : LegacyPointListT(points, count), density(d), stitchLength(length)
{
}

void _Legacy_SCurvedFeather::CopyProperties(const MyObject* other)
{
    // Settings only; the points of either object are not involved.
    if (const auto* o = SameType<_Legacy_SCurvedFeather>(other, ObjectName())) {
        density = o->density;
        stitchLength = o->stitchLength;
    }
}

std::unique_ptr<MyObject> _Legacy_SCurvedFeather::ConvertObject(unsigned target, unsigned option) const
{
    switch (ObjectTypes(target)) {
    case ObjectTypes::ContinuousSatinLike:
        // The wrapper conversion reads eight points, so a list of any other length gives null. The
        // legacy targets below have no such limit.
        if (GetCount() != 8)
            return nullptr;
        // The last argument is the feather side; this type has no side setting of its own and
        // passes 0.
        return WrappedFeatheredSatin(option, Points().points.data(), density, stitchLength, 0);
    case ObjectTypes::LegacyCurvedFeatherOneSide:
        return SamePointsAs<_Legacy_SCurvedFeatherOneSide>(Points(), density);
    case ObjectTypes::LegacyCurvedColumn:
        return SamePointsAs<_Legacy_SCurvedColumn>(Points(), density);
    default:
        return nullptr;
    }
}

std::unique_ptr<MyObject> _Legacy_SCurvedFeather::Clone() const
{
    return CloneWithPoints(*this);
}

void _Legacy_SCurvedFeather::Serialize(CBaseArchiver& ar, SchemaTriple schema)
{
    // Density comes before stitch length in this record; the order is fixed by existing data.
    SerializeBody(ar, schema, [&] {
        Field(ar, density);
        Field(ar, stitchLength);
    });
}

void _Legacy_SCurvedFeather::WriteKeyValue(IKeyValueTreeWriter& writer) const
{
    Describe(writer, "_Legacy_SCurvedFeather", *this,
             {{"density", ToString(density)}, {"stitchLength", ToString(stitchLength)}});
}

void _Legacy_SCurvedFeather::CreateStitches(ICreateStitchesContext& ctx) const
{
    StitchFrame(*this, ctx, [&] {
        PointI p[8];
        if (!ScaledPoints(ctx, p))
            return;
        CStitchManager::EnsureNeedleDown(ctx, p[0], EIsFirstStitch::Yes);
        // The generator gets ten times the stored length, so 4 becomes 40, whereas the conversion
        // above hands on the stored value. Direction 0 sets this type apart from the one-sided
        // one, which passes 1 or -1.
        if (ILineGenerators* generators = GetLineGenerators())
            generators->FeatherColumn(ctx, p, density, stitchLength * 10, 0);
    });
}

// _Legacy_SCurvedFeatherOneSide

_Legacy_SCurvedFeatherOneSide::_Legacy_SCurvedFeatherOneSide(const PointI* points, uint32_t d, uint32_t length,
                                                             int32_t s, int32_t count)
    : LegacyPointListT(points, count), side(s), density(d), stitchLength(length)
{
}

void _Legacy_SCurvedFeatherOneSide::CopyProperties(const MyObject* other)
{
    if (const auto* o = SameType<_Legacy_SCurvedFeatherOneSide>(other, ObjectName())) {
        side = o->side;
        density = o->density;
        stitchLength = o->stitchLength;
    }
}

std::unique_ptr<MyObject> _Legacy_SCurvedFeatherOneSide::ConvertObject(unsigned target, unsigned option) const
{
    switch (ObjectTypes(target)) {
    case ObjectTypes::ContinuousSatinLike: {
        if (GetCount() != 8)
            return nullptr;
        const auto& p = Points().points;
        // The side setting is relative to how the first pair of points lies, so it has to be
        // translated. With side 1, a first point of lower y gives feather side 1, otherwise 2;
        // side -1 swaps the two, and any other value gives 1. For side -1 with y values 10 and 50
        // the result is 2.
        const bool rising = p[0].y < p[1].y;
        const int32_t featherSide = side == 1 ? (rising ? 1 : 2) : side == -1 ? (rising ? 2 : 1) : 1;
        return WrappedFeatheredSatin(option, p.data(), density, stitchLength, featherSide);
    }
    case ObjectTypes::LegacyCurvedFeather:
        return SamePointsAs<_Legacy_SCurvedFeather>(Points(), density);
    case ObjectTypes::LegacyCurvedColumn:
        return SamePointsAs<_Legacy_SCurvedColumn>(Points(), density);
    default:
        return nullptr;
    }
}

std::unique_ptr<MyObject> _Legacy_SCurvedFeatherOneSide::Clone() const
{
    return CloneWithPoints(*this);
}

void _Legacy_SCurvedFeatherOneSide::Serialize(CBaseArchiver& ar, SchemaTriple schema)
{
    // The side stands first in this record, ahead of the two settings that the two-sided feather
    // also has.
    SerializeBody(ar, schema, [&] {
        Field(ar, side);
        Field(ar, density);
        Field(ar, stitchLength);
    });
}

void _Legacy_SCurvedFeatherOneSide::WriteKeyValue(IKeyValueTreeWriter& writer) const
{
    Describe(writer, "_Legacy_SCurvedFeatherOneSide", *this,
             {{"density", ToString(density)}, {"side", ToString(side)}, {"stitchLength", ToString(stitchLength)}});
}

void _Legacy_SCurvedFeatherOneSide::CreateStitches(ICreateStitchesContext& ctx) const
{
    StitchFrame(*this, ctx, [&] {
        PointI p[8];
        if (!ScaledPoints(ctx, p))
            return;
        // The first pair decides the sign. For side 1 with y values 10 and 50 the direction is -1,
        // and for any other side value it is 1. The second test uses <= so that the two cases stay
        // opposite even when both y values are equal.
        int32_t direction;
        if (side == 1)
            direction = p[0].y > p[1].y ? 1 : -1;
        else
            direction = p[0].y <= p[1].y ? 1 : -1;
        CStitchManager::EnsureNeedleDown(ctx, p[0], EIsFirstStitch::Yes);
        if (ILineGenerators* generators = GetLineGenerators())
            generators->FeatherColumn(ctx, p, density, stitchLength * 10, direction);
    });
}

// _Legacy_SCircleColumn

_Legacy_SCircleColumn::_Legacy_SCircleColumn(PointI a, PointI b, PointI c, uint32_t d, uint32_t pattern,
                                             uint32_t comp)
    : p0(a), p1(b), p2(c)
{
    // Runs after the points are set and touches only the three settings, replacing marker values
    // by defaults.
    SetDefaults(d, pattern, comp);
}

_Legacy_SCircleColumn::_Legacy_SCircleColumn(uint32_t d, uint32_t pattern, uint32_t comp)
{
    SetDefaults(d, pattern, comp);
}

void _Legacy_SCircleColumn::SetDefaults(uint32_t d, uint32_t pattern, uint32_t comp)
{
    density = OrDefault(d, 4);
    patternNumber = OrDefault(pattern, 0);
    compensation = OrDefault(comp, 0);
}

void _Legacy_SCircleColumn::SetPoint(const StrPointIx& path, const PointI* point, const CurvePointType&,
                                     const EnumPointParameters&)
{
    const int digit = PathDigit(path, "circle.");
    // Path numbers do not follow the member names: "circle.0" is p1, "circle.1" is p2 and
    // "circle.2" is p0. EnumPointData lists the points in the same order, and both must change
    // together.
    PointI* const targets[3] = {&p1, &p2, &p0};
    if (!point || digit < 0 || digit > 2)
        return;
    *targets[digit] = *point;
    SetDirty(true);
}

void _Legacy_SCircleColumn::EnumPointData(const EnumCallback& callback, const char* group, const EnumPointParameters&)
{
    if (!GroupAsked(group, "circle"))
        return;
    // The points are gathered in path order into a local array, so a callback's edits count only
    // if it returns true; otherwise they are dropped with the array.
    PointI copy[3] = {p1, p2, p0};
    EnumData d;
    d.points = copy;
    d.count = 3;
    d.type = EnumData::Type::LegacyRing;
    d.flags = EnumData::kFlagGeometry;
    if (callback("circle", d, this)) {
        p1 = copy[0];
        p2 = copy[1];
        p0 = copy[2];
        SetDirty(true);
    }
}

void _Legacy_SCircleColumn::CopyProperties(const MyObject* other)
{
    CopySatinSettings(*this, other);
}

std::unique_ptr<MyObject> _Legacy_SCircleColumn::Clone() const
{
    auto c = std::make_unique<_Legacy_SCircleColumn>(p0, p1, p2, density, patternNumber, compensation);
    c->CopyProperties(this); // the marker value stored as a setting survives the copy
    return c;
}

QorSoftware::optional<unsigned> _Legacy_SCircleColumn::AdjustedWriteSchema(SchemaTriple schema) const
{
    return AdjustedWriteSchemaFor(ObjectName(), schema.version);
}

void _Legacy_SCircleColumn::Serialize(CBaseArchiver& ar, SchemaTriple schema)
{
    // Tested before the settings are read, so a refused record changes nothing.
    if (!ar.IsStoring() && schema.readSchema != 0)
        Refuse();
    SatinSettings(ar, *this);
    // The record holds the points in member order, not in the order of the paths.
    for (PointI* p : {&p0, &p1, &p2}) {
        if (ar.IsStoring())
            WritePoint(ar, *p);
        else
            *p = ReadPoint(ar);
    }
    if (!ar.IsStoring())
        SetDirty(true);
}

void _Legacy_SCircleColumn::WriteKeyValue(IKeyValueTreeWriter& writer) const
{
    DescribeSatin(writer, "_Legacy_SCircleColumn", *this);
}

const PointI* _Legacy_SCircleColumn::GetFirstPoint(std::string* path) const
{
    // The path of p0 in the order that EnumPointData and SetPoint use; p2 below is "circle.1" for
    // the same reason.
    return Helpers::GetOnePoint(p0, path, "circle.2");
}

const PointI* _Legacy_SCircleColumn::GetLastPoint(std::string* path) const
{
    return Helpers::GetOnePoint(p2, path, "circle.1");
}

void _Legacy_SCircleColumn::CreateStitches(ICreateStitchesContext& ctx) const
{
    StitchFrame(*this, ctx, [&] {
        PointI p[3] = {Scaled(ctx, p0), Scaled(ctx, p1), Scaled(ctx, p2)};
        // The unwidened last point, kept for the closing stitch. Compensation widens the pair p0
        // and p2 only; p1 goes to the generator as scaled.
        const PointI end = p[2];
        if (compensation != 0)
            CStitchManager::WidenStitch(p[0], p[2], int32_t(compensation));
        CStitchManager::EnsureNeedleDown(ctx, p[0], EIsFirstStitch::Yes);
        if (ILineGenerators* generators = GetLineGenerators())
            generators->CircleColumn(ctx, p, density, patternNumber);
        // Returns from the widened p2 to the true one; without compensation the two are equal and
        // no stitch is needed.
        if (compensation != 0)
            CStitchManager::StitchOutPut(ctx, p[2], end, EmbStitchType::Stitch, EmbStitchType::Stitch, 8.0);
    });
}

// _Legacy_SCircleStitch

_Legacy_SCircleStitch::_Legacy_SCircleStitch(PointI a, PointI b, uint32_t length)
    : stitchLength(length), p0(a), p1(b)
{
}

void _Legacy_SCircleStitch::SetPoint(const StrPointIx& path, const PointI* point, const CurvePointType&,
                                     const EnumPointParameters&)
{
    const std::string& s = path.str();
    // Behind the prefix only a 0 selects p1. Any other character, or none at all, selects p0, so
    // "circle.1" and a bare "circle." both move p0.
    if (!point || s.compare(0, 7, "circle.") != 0)
        return;
    (s.size() > 7 && s[7] == '0' ? p1 : p0) = *point;
    SetDirty(true);
}

void _Legacy_SCircleStitch::EnumPointData(const EnumCallback& callback, const char* group, const EnumPointParameters&)
{
    if (!GroupAsked(group, "circle"))
        return;
    // Index 0 is p1 and index 1 is p0, matching SetPoint. As with the circle column, the edits are
    // written back only when the callback returns true.
    PointI copy[2] = {p1, p0};
    EnumData d;
    d.points = copy;
    d.count = 2;
    d.type = EnumData::Type::LegacyRing;
    d.flags = EnumData::kFlagGeometry;
    if (callback("circle", d, this)) {
        p1 = copy[0];
        p0 = copy[1];
        SetDirty(true);
    }
}

void _Legacy_SCircleStitch::CopyProperties(const MyObject* other)
{
    if (const auto* o = SameType<_Legacy_SCircleStitch>(other, ObjectName()))
        stitchLength = o->stitchLength;
}

std::unique_ptr<MyObject> _Legacy_SCircleStitch::Clone() const
{
    // The constructor stores its three arguments unchanged, so this copies the whole state without
    // a call to CopyProperties.
    return std::make_unique<_Legacy_SCircleStitch>(p0, p1, stitchLength);
}

QorSoftware::optional<unsigned> _Legacy_SCircleStitch::AdjustedWriteSchema(SchemaTriple schema) const
{
    return AdjustedWriteSchemaFor(ObjectName(), schema.version);
}

void _Legacy_SCircleStitch::Serialize(CBaseArchiver& ar, SchemaTriple schema)
{
    if (ar.IsStoring()) {
        ar << stitchLength;
        WritePoint(ar, p0);
        WritePoint(ar, p1);
        return;
    }
    // This type reads schema 1, unlike the other legacy types, which read schema 0. The length
    // comes first, then p0 and p1, as written above.
    if (schema.readSchema != 1)
        Refuse();
    ar.ReadT(stitchLength, true);
    p0 = ReadPoint(ar);
    p1 = ReadPoint(ar);
    SetDirty(true);
}

void _Legacy_SCircleStitch::WriteKeyValue(IKeyValueTreeWriter& writer) const
{
    Describe(writer, "_Legacy_SCircleStitch", *this, {{"stitchLength", ToString(stitchLength)}});
}

const PointI* _Legacy_SCircleStitch::GetFirstPoint(std::string* path) const
{
    // First and last point are both p0, so a neighbouring object sees this one begin and end at
    // the same place.
    return Helpers::GetOnePoint(p0, path, "circle.1");
}

const PointI* _Legacy_SCircleStitch::GetLastPoint(std::string* path) const
{
    return Helpers::GetOnePoint(p0, path, "circle.1");
}

void _Legacy_SCircleStitch::CreateStitches(ICreateStitchesContext& ctx) const
{
    StitchFrame(*this, ctx, [&] {
        // p0 comes first because the needle goes down there. There is no compensation in this
        // type, hence no widening and no closing stitch.
        const PointI p[2] = {Scaled(ctx, p0), Scaled(ctx, p1)};
        CStitchManager::EnsureNeedleDown(ctx, p[0], EIsFirstStitch::Yes);
        if (ILineGenerators* generators = GetLineGenerators())
            generators->CircleStitch(ctx, p, stitchLength);
    });
}

} // namespace ShapeListObjects

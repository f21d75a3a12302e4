/*
 * Keeps a design as an ordered list of shared wrappers and copies, edits, stores, queries and
 * measures it. Edits go through AlterPoints, which hands the objects' own points to a callback;
 * the matrix and scaling helpers are built on it, while the bounds helpers use the read-only
 * enumeration and leave the objects unchanged. The binary form has one shared reader and one
 * shared writer with a switch for group identifiers, so both payload versions follow the same
 * path. Conversion to a composite type hands back a new object and leaves the swap to the caller.
 */
#include "CanFileManager/ShapeList.h"
#include "CanFileManager/ShapeListStitchPass.h"
#include "CanFileManager/ShapeListTransform.h"

#include "CanFileManager/MyObjectRW.h"
#include "CanFileManager/ObjectViews.h"
#include "Maths/PolygonMeasures.h"
#include "Maths/Rounding.h"
#include "Qh4/Emb/ColourDataConversion.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <stdexcept>

namespace ShapeListObjects {

using namespace QorSoftware;

// Copies deeply: the new wrapper gets its own clone of the object, so editing one does not touch
// the other. A wrapper without an object gives a copy that has the flags and group but still no
// object.
std::shared_ptr<MyObjectWrapper> MyObjectWrapper::Clone() const
{
    auto copy = std::make_shared<MyObjectWrapper>();
    copy->flags = flags;
    copy->group = group;
    if (object)
        copy->object = std::shared_ptr<MyObject>(object->Clone());
    return copy;
}

void CShapeList::push_back(MyObject* object)
{
    // Ownership is taken before the wrapper is allocated, so the object is still freed if that
    // allocation throws.
    std::unique_ptr<MyObject> owned(object);
    auto wrapper = std::make_shared<MyObjectWrapper>();
    wrapper->object = std::shared_ptr<MyObject>(std::move(owned));
    m_entries.push_back(std::move(wrapper));
}

void CShapeList::push_back(std::shared_ptr<MyObject> object)
{
    m_entries.push_back(std::make_shared<MyObjectWrapper>(std::move(object)));
}

void CShapeList::push_back(std::shared_ptr<MyObjectWrapper> wrapper) { m_entries.push_back(std::move(wrapper)); }

void CShapeList::pop_back()
{
    if (!m_entries.empty())
        m_entries.pop_back();
}

// Changes points in place, object by object in list order. Entries without a wrapper or object are
// passed over, and with skipAuxiliary the point sets flagged auxiliary keep their values.
void CShapeList::AlterPoints(const std::function<void(PointI&)>& alter, bool skipAuxiliary)
{
    for (auto& entry : m_entries) {
        if (!entry || !entry->object)
            continue;
        entry->object->EnumPointData(
            [&](const std::string&, EnumData& data, const MyObject*) {
                if (skipAuxiliary && (data.flags & EnumData::kFlagAuxiliary))
                    return false;
                if (!data.points || data.count == 0)
                    return false;
                for (uint32_t i = 0; i < data.count; ++i)
                    alter(data.points[i]);
                // True reports the object as changed, which makes it drop its stitches; the early
                // exits return false so that a set left alone does not count as an edit.
                return true;
            },
            "", EnumPointParameters{});
    }
}

void CShapeList::AlterPoints(IAlterer& alterer, bool skipAuxiliary)
{
    AlterPoints([&](PointI& p) { alterer(p); }, skipAuxiliary);
}

// Replaces the list with the archive's entries; a storing archive leaves it as it was. A record
// that yields no object is dropped together with its group, so the list can end up shorter than
// the count. A throw midway keeps the entries read up to then.
void CShapeList::SerializeRead(CBaseArchiver& ar, optional<uint32_t> limit, bool withGroups)
{
    if (ar.IsStoring())
        return;
    m_entries.clear();
    uint32_t n = 0;
    ar.Rui32(n, true);
    // The limit caps what is read, not what is stored: with 50 entries stored and a limit of 10,
    // the other 40 records stay unread in the archive.
    const uint32_t count = limit ? std::min(*limit, n) : n;
    // Each entry is at least an empty record (and a group length): a count the bytes
    // cannot hold is refused before anything is read by it.
    const uint64_t smallest = withGroups ? 10 : 8;
    // With groups and 100 bytes left, a count of 10 passes and 11 throws.
    if (count > ar.BytesRemaining() / smallest)
        throw Archivers::ReadRanOutOfBytes{};
    for (uint32_t i = 0; i < count; ++i) {
        std::string group;
        if (withGroups) {
            uint16_t length = 0;
            ar.Rui16(length, true);
            // Tested before the string grows, so a length the archive cannot satisfy throws
            // without allocating for it.
            if (ar.BytesRemaining() < length)
                throw Archivers::ReadRanOutOfBytes{};
            group.resize(length);
            if (length && ar.Read(length, group.data()) != length)
                throw Archivers::ReadRanOutOfBytes{};
        }
        auto object = ReadObject(ar);
        if (!object)
            continue;
        // The new entry goes to the end of the list, which is why back() below reaches it to set
        // the group.
        push_back(object.release());
        m_entries.back()->group = std::move(group);
    }
}

void CShapeList::SerializeReadV1(CBaseArchiver& ar, optional<uint32_t> limit) { SerializeRead(ar, limit, false); }
void CShapeList::SerializeReadV2(CBaseArchiver& ar, optional<uint32_t> limit) { SerializeRead(ar, limit, true); }

void CShapeList::SerializeWrite(CBaseArchiver& ar, SchemaWriteVersion version, bool withGroups) const
{
    if (!ar.IsStoring())
        return;
    if (m_entries.size() > std::numeric_limits<uint32_t>::max())
        throw std::length_error("too many objects for a shape list payload");
    // The group lengths are checked in a pass of their own ahead of the first write, so a throw
    // leaves no partial payload behind.
    if (withGroups)
        for (const auto& entry : m_entries)
            if (entry && entry->group.size() > std::numeric_limits<uint16_t>::max())
                throw std::length_error("group identifier longer than 65,535 bytes");
    ar.Wui32(uint32_t(m_entries.size()));
    SchemaTriple schema;
    schema.version = version;
    // An entry without a wrapper or object still writes a record, with an empty group if the
    // wrapper is absent, so the records match the count written above.
    for (const auto& entry : m_entries) {
        if (withGroups) {
            const std::string empty;
            const std::string& group = entry ? entry->group : empty;
            ar.Wui16(uint16_t(group.size()));
            ar.Write(group.size(), group.data());
        }
        WriteObject(ar, entry ? entry->object.get() : nullptr, schema);
    }
}

void CShapeList::SerializeWriteV1(CBaseArchiver& ar, SchemaWriteVersion version) const { SerializeWrite(ar, version, false); }
void CShapeList::SerializeWriteV2(CBaseArchiver& ar, SchemaWriteVersion version) const { SerializeWrite(ar, version, true); }

// Searches from the back, so the first hit is the last colour change. An object of the colour type
// that does not offer the colour view is passed over and the search goes on to earlier entries.
bool CShapeList::GetLastColour(Qh4::CEmbThread& thread) const
{
    for (auto it = m_entries.rbegin(); it != m_entries.rend(); ++it) {
        if (!*it || !(*it)->object)
            continue;
        if ((*it)->object->ObjectName() != ObjectTypes::ColourStitch)
            continue;
        if (const auto* colour = dynamic_cast<const IColourChangeView*>((*it)->object.get())) {
            thread = colour->GetEmbThread();
            return true;
        }
    }
    return false;
}

bool CShapeList::GetLastColour(ColourData& colour) const
{
    Qh4::CEmbThread thread;
    if (!GetLastColour(thread))
        return false;
    colour = Qh4::ConvertEmbThreadToColourData(thread);
    return true;
}

namespace {

// A null object belongs to no set.
bool InSet(const MyObject* object, const std::set<uint32_t>& ids)
{
    return object && ids.count(uint32_t(object->ObjectName())) != 0;
}

} // namespace

bool CShapeList::ContainsCompositeTypeObject() const
{
    static const std::set<uint32_t> composite{30, 36, 37};
    return std::any_of(m_entries.begin(), m_entries.end(),
                       [](const auto& e) { return e && InSet(e->object.get(), composite); });
}

bool CShapeList::ContainsNonCompositeTypeObject() const
{
    // Not the complement of the composite set: types such as 2, 7 and 15 are in neither, so a list
    // holding just those gets false from both queries.
    static const std::set<uint32_t> others{13, 18, 19, 20, 21, 22, 23, 24, 25, 33, 40, 41, 42,
                                           3,  4,  5,  6,  16, 39, 29, 31, 32, 35};
    return std::any_of(m_entries.begin(), m_entries.end(),
                       [](const auto& e) { return e && InSet(e->object.get(), others); });
}

// Empties the target, then appends a clone of each object in order. Every entry must have a
// wrapper and an object, as neither is tested here. With ObjectsOnly the flags and groups stay as
// a new wrapper has them.
void CShapeList::CloneTo(CShapeList& target, ECloneToMode mode) const
{
    target.clear();
    for (const auto& entry : m_entries) {
        target.push_back(entry->object->Clone().release());
        if (mode == ECloneToMode::WithFlagsAndGroups) {
            target.m_entries.back()->flags = entry->flags;
            target.m_entries.back()->group = entry->group;
        }
    }
}

// Clones like CloneTo with ObjectsOnly, but leaves out the listed types, so positions in the
// target can differ from those in this list.
void CShapeList::CloneToNewStyle(CShapeList& target) const
{
    static const std::set<uint32_t> leftOut{2, 10, 11, 12, 15};
    target.clear();
    for (const auto& entry : m_entries)
        if (!InSet(entry->object.get(), leftOut))
            target.push_back(entry->object->Clone().release());
}

// Tries type 37 first and falls back to 30. Types 11, 12 and 37 are refused at once, and the
// column types 29, 31, 32 and 35 get no fallback: a type 31 object without a 37 form gives an
// empty result, where a type 5 object would still be tried as 30.
std::shared_ptr<MyObject> ConvertToCompositeType(const std::shared_ptr<MyObject>& object)
{
    if (!object)
        return {};
    const uint32_t type = uint32_t(object->ObjectName());
    if (type == 11 || type == 12 || type == 37)
        return {};
    std::shared_ptr<MyObject> result(object->ConvertObject(37, 0));
    const bool column = type == 29 || type == 31 || type == 32 || type == 35;
    if (!result && !column)
        result = std::shared_ptr<MyObject>(object->ConvertObject(30, 0));
    return result;
}

optional<int32_t> DefaultFeltingNeedleLength() { return int32_t(4); }

CreateStitchesParams StandardStitchParams()
{
    CreateStitchesParams params;
    params.autoTies = true;
    params.minGap = MinGapForTieTrims(10);
    params.removeRedundantColours = true;
    // This optional holds a value, so objects in a felting block get the felting processing unless
    // the caller clears it.
    params.feltingNeedleLength = DefaultFeltingNeedleLength();
    params.progress = nullptr;
    params.scale.sx = 1.0f;
    params.scale.sy = 1.0f;
    return params;
}

namespace Helpers {

optional<RectI> GetBoundingRect(const CShapeList& list)
{
    // The edges start crossed, left far above right, so the first box replaces all four through
    // min and max.
    RectI r{0x1FFFFFFF, 0x1FFFFFFF, -0x20000000, -0x20000000};
    for (const auto& entry : list.entries()) {
        if (!entry || !entry->object)
            continue;
        entry->object->EnumPointDataRO(
            [&](const std::string&, const EnumData& data, const MyObject*) {
                if (!(data.flags & EnumData::kFlagGeometry) || !data.points || data.count == 0)
                    return;
                const RectI b = Maths::GetBoundingRectangle(data.points, int(data.count));
                r.left = std::min(r.left, b.left);
                r.top = std::min(r.top, b.top);
                r.right = std::max(r.right, b.right);
                r.bottom = std::max(r.bottom, b.bottom);
            },
            "", EnumPointParameters{});
    }
    // Still crossed means that no geometry points were found. Testing one axis is enough because
    // both are filled together, and a single point, with width 0, still counts as a result.
    if (int64_t(r.right) - r.left < 0)
        return {};
    return r;
}

namespace {

// Rounds halves away from zero on both sides: 2.5 becomes 3 and -2.5 becomes -3.
int32_t RoundHalfAway(double v) { return v > 0 ? int32_t(std::trunc(v + 0.5)) : -int32_t(std::trunc(0.5 - v)); }

// Measures one axis for both the width and height helpers. Either output pointer may be null.
int32_t Extent(const CShapeList& list, int32_t* minimum, int32_t* maximum, bool horizontal)
{
    int32_t lo = 0x3FFFFFFF;
    int32_t hi = -0x3FFFFFFF;
    auto take = [&](int32_t v) {
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    };
    for (const auto& entry : list.entries()) {
        if (!entry || !entry->object)
            continue;
        const uint32_t type = uint32_t(entry->object->ObjectName());
        // Read-only: the receiver never reports a change, so no object drops its stitches.
        entry->object->EnumPointDataRO(
            [&](const std::string&, const EnumData& data, const MyObject*) {
                if (!data.points || !(data.flags & EnumData::kFlagGeometry))
                    return;
                const PointI* p = data.points;
                // These two point sets describe a circle by its centre, p[0], and a point on its
                // rim, so the centre and radius are measured instead of the points. Centre (10, 0)
                // with rim point (13, 4) gives radius 5, hence 5 to 15 horizontally and -5 to 5
                // vertically.
                const uint32_t rim = type == 15 && data.count == 3 ? 2 : type == 7 && data.count == 2 ? 1 : 0;
                if (rim) {
                    const double dx = double(p[rim].x) - p[0].x;
                    const double dy = double(p[rim].y) - p[0].y;
                    const int32_t radius = RoundHalfAway(std::sqrt(dx * dx + dy * dy));
                    const int32_t centre = horizontal ? p[0].x : p[0].y;
                    take(centre - radius);
                    take(centre + radius);
                    return;
                }
                for (uint32_t i = 0; i < data.count; ++i)
                    take(horizontal ? p[i].x : p[i].y);
            },
            "", EnumPointParameters{});
    }
    if (minimum)
        *minimum = lo;
    if (maximum)
        *maximum = hi;
    // Without a point the extremes stay crossed (a union with them changes nothing),
    // and the list is 0 wide.
    return hi < lo ? 0 : int32_t(int64_t(hi) - lo);
}

} // namespace

int32_t GetShapeListWidth(const CShapeList& list, int32_t* minimum, int32_t* maximum)
{
    return Extent(list, minimum, maximum, true);
}

int32_t GetShapeListHeight(const CShapeList& list, int32_t* minimum, int32_t* maximum)
{
    return Extent(list, minimum, maximum, false);
}

// Applies a 2 by 3 matrix stored row by row, with the offsets in m[2] and m[5]: {2, 0, 5, 0, 1, 0}
// takes (10, 4) to (25, 4). Auxiliary point sets are left as they are.
void TransformPointsByMatrix(CShapeList& list, const float (&m)[6])
{
    list.AlterPoints(
        [&m](PointI& p) {
            // Both inputs are saved first, since the new y needs the old x after p.x has been
            // overwritten.
            const float x = float(p.x);
            const float y = float(p.y);
            const float nx = m[0] * x + m[1] * y + m[2];
            const float ny = m[3] * x + m[4] * y + m[5];
            p.x = QorSoftware::Maths::RoundHalfAwayFromZero(nx);
            p.y = QorSoftware::Maths::RoundHalfAwayFromZero(ny);
        },
        true);
}

// Scales a copy, so the source list keeps its points. Unlike the matrix helper it also scales
// auxiliary point sets.
void CloneScaled(const CShapeList& list, double scale, CShapeList& scaled)
{
    list.CloneTo(scaled, CShapeList::ECloneToMode::WithFlagsAndGroups);
    scaled.AlterPoints(
        [scale](PointI& p) {
            p = {QorSoftware::Maths::RoundHalfAwayFromZero(p.x * scale),
                 QorSoftware::Maths::RoundHalfAwayFromZero(p.y * scale)};
        },
        false);
}

} // namespace Helpers

} // namespace ShapeListObjects

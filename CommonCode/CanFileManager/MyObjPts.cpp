/*
 * Stores, reads and edits the points of lines, shapes with holes and multi-line groups, where
 * types[i] belongs to points[i]. Typed lines share one record format, written by WriteTyped and
 * read by ReadTyped, which shapes and multi-line stores repeat behind their own counts. Reading
 * tests a count against the bytes left before anything is sized by it. Edits of a single point run
 * through SetPointCommon: it parses the index, applies the type change, then moves the point by
 * the type it now has, alone or as a member of a Bézier triple.
 */
#include "CanFileManager/MyObjPts.h"

#include "CanFileManager/PointConversions.h"
#include "CanFileManager/PointRecords.h"
#include "Maths/BezierCurve.h"
#include "Maths/Rounding.h"

#include <cmath>
#include <stdexcept>

namespace ShapeListObjects {

using QorSoftware::CBaseArchiver;
using QorSoftware::Maths::RoundHalfAwayFromZero;

namespace {

// Refuses a count that the bytes left cannot hold before anything is sized by it.
void CheckCount(CBaseArchiver& ar, uint32_t count, uint64_t minBytesEach)
{
    // The product is formed in 64 bits so that a huge count cannot wrap to a small one:
    // 2,000,000,000 points of at least 3 bytes need 6,000,000,000, more than 32 bits hold.
    if (uint64_t(count) * minBytesEach > ar.BytesRemaining())
        throw QorSoftware::Archivers::ReadRanOutOfBytes{};
}

uint32_t ReadCount(CBaseArchiver& ar)
{
    uint32_t count = 0;
    ar.ReadT(count, true);
    return count;
}

[[noreturn]] void BadAccess() { throw std::out_of_range("Bad access in MyObjPtsWithCorners"); }

void ReadTyped(CBaseArchiver& ar, MyObjPtsWithCorners& store)
{
    const uint32_t count = ReadCount(ar);
    // The Part's reader fails on a count that is negative as a signed value.
    if (int32_t(count) < 0)
        throw QorSoftware::Archivers::ReadRanOutOfBytes{};
    // Allows two bytes at the least for the point and one for its type, so both resizes below stay
    // in proportion to the input.
    CheckCount(ar, count, 3);
    store.points.resize(count);
    store.types.resize(count);
    Private::PointRecordReader r(ar);
    for (uint32_t i = 0; i < count; ++i) {
        store.points[i] = r.Point();
        store.types[i] = ECurvePointType(r.Byte());
    }
    r.Finish();
}

void WriteTyped(CBaseArchiver& ar, const MyObjPtsWithCorners& store)
{
    const uint32_t count = uint32_t(store.points.size());
    ar << count;
    if (int32_t(count) <= 0)
        return;
    Private::PointRecordWriter w(ar);
    for (uint32_t i = 0; i < count; ++i) {
        w.Point(store.points[i]);
        if (i >= store.types.size()) {
            w.Flush();
            BadAccess();
        }
        w.Byte(uint8_t(int32_t(store.types[i])));
    }
    w.Flush();
}

// Leading dots skipped, then a decimal index; none means the last point.
bool ParseIndex(const std::string& rest, size_t count, size_t& index)
{
    // With 5 points, ".3" gives 3, ".5" fails, and "" or "." gives 4. Whatever follows the digits
    // is ignored, so ".3.7" also gives 3.
    size_t i = 0;
    while (i < rest.size() && rest[i] == '.')
        ++i;
    if (i < rest.size() && rest[i] >= '0' && rest[i] <= '9') {
        int64_t v = 0;
        for (; i < rest.size() && rest[i] >= '0' && rest[i] <= '9'; ++i) {
            v = v * 10 + (rest[i] - '0');
            // Tested after every digit, which keeps v far below the 64-bit limit however long the
            // run of digits is.
            if (v > INT32_MAX)
                return false;
        }
        if (size_t(v) >= count)
            return false;
        index = size_t(v);
        return true;
    }
    if (count == 0)
        return false;
    index = count - 1;
    return true;
}

enum class TypeChange { Changed, Unchanged, NotAsked };

// The rules shared by both functions: nodes change kind among themselves, program
// curve points among themselves; nothing else changes.
TypeChange ChangeType(MyObjPtsWithCorners& store, size_t index, int32_t newType)
{
    const int32_t t = int32_t(store.TypeAt(index));
    if (IsBezierNode(newType)) {
        if (IsBezierNode(t) && t != newType)
            store.SetTypeAt(index, ECurvePointType(newType));
        // Answers that a node type was asked for, even where the point is no node or has that type
        // already and nothing was written.
        return TypeChange::Changed;
    }
    if (newType == 0 || newType == 1) {
        if (t < 2)
            store.SetTypeAt(index, ECurvePointType(newType));
        return TypeChange::Changed;
    }
    return TypeChange::NotAsked;
}

using Private::ToF;
using Private::ToI;

// Loads the triples whose first point index the list gives, while the triple's last
// point lies inside the line; moves one member and writes that triple back.
void MoveInTriples(MyObjPtsWithCorners& store, const std::vector<size_t>& tripleStarts, size_t railTriple,
                   size_t member, const PointI& newPoint)
{
    using namespace QorSoftware::Maths;
    std::vector<PointTriple> triples;
    for (size_t start : tripleStarts) {
        if (start + 2 >= store.points.size())
            break;
        PointTriple t;
        t.type = EPointTripleType(int32_t(store.TypeAt(start + 1)));
        t.before = ToF(store.points[start]);
        t.point = ToF(store.points[start + 1]);
        t.after = ToF(store.points[start + 2]);
        triples.push_back(t);
    }
    if (triples.empty())
        return;
    CQorBezierCurve curve(std::move(triples));
    curve.MovePoint(railTriple, EPointTripleIndex(int32_t(member)), ToF(newPoint));
    const PointTriple& moved = curve.Triples()[railTriple];
    const size_t start = tripleStarts[railTriple];
    // Moving one member can shift the others of its triple, so all three are stored again. The
    // other triples served the curve as input and are not written back.
    store.points[start] = ToI(moved.before);
    store.points[start + 1] = ToI(moved.point);
    store.points[start + 2] = ToI(moved.after);
}

bool SetPointCommon(MyObjPtsWithCorners* store, const std::string& rest, const PointI* newPoint, int32_t newType,
                    bool column)
{
    if (!store)
        return false;
    size_t index = 0;
    if (!ParseIndex(rest, store->points.size(), index))
        return false;
    const TypeChange change = ChangeType(*store, index, newType);
    // Without a new point the type change was the whole job. A column answers true for any valid
    // index, an outline only if a type was asked for.
    if (!newPoint)
        return column || change != TypeChange::NotAsked;

    const int32_t t = int32_t(store->TypeAt(index));
    // Points with a type below 2 move on their own; types 2 to 5 take the way through their
    // triple.
    if (t < 2) {
        store->points[index] = *newPoint;
        return true;
    }
    if (t > 5)
        return true;
    std::vector<size_t> starts;
    // In an outline the triples follow one another, so point 7 is member 1 of triple 2, which
    // begins at point 6.
    size_t railTriple = index / 3;
    if (!column) {
        for (size_t s = 0; s + 2 < store->points.size(); s += 3)
            starts.push_back(s);
    } else {
        // Triples 0, 2, 4, ... are the first rail, 1, 3, 5, ... the second.
        const size_t rail = (index / 3) % 2;
        for (size_t s = 3 * rail; s + 2 < store->points.size(); s += 6)
            starts.push_back(s);
        // Starts on the same rail are six points apart. Point 10 lies in triple 3, thus on rail 1
        // with the starts 3, 9, 15; 10 / 6 = 1 picks start 9, and member 10 % 3 = 1 leads to point
        // 10 again.
        railTriple = index / 6;
    }
    MoveInTriples(*store, starts, railTriple, index % 3, *newPoint);
    return true;
}

} // namespace

std::vector<PointI> MyObjPts::GetScaledPoints(double sx, double sy) const
{
    std::vector<PointI> out;
    out.reserve(points.size());
    for (const auto& p : points)
        out.push_back({RoundHalfAwayFromZero(p.x * sx), RoundHalfAwayFromZero(p.y * sy)});
    return out;
}

void MyObjPts::Serialize(CBaseArchiver& ar)
{
    if (ar.IsStoring()) {
        const uint32_t count = uint32_t(points.size());
        ar << count;
        if (int32_t(count) <= 0)
            return;
        Private::PointRecordWriter w(ar);
        for (const auto& p : points)
            w.Point(p);
        w.Flush();
        return;
    }
    const uint32_t count = ReadCount(ar);
    if (int32_t(count) < 0)
        throw QorSoftware::Archivers::ReadRanOutOfBytes{};
    CheckCount(ar, count, 2);
    points.resize(count);
    Private::PointRecordReader r(ar);
    for (auto& p : points)
        p = r.Point();
    r.Finish();
}

ECurvePointType MyObjPtsWithCorners::TypeAt(size_t index) const
{
    if (index >= types.size())
        BadAccess();
    return types[index];
}

void MyObjPtsWithCorners::SetTypeAt(size_t index, ECurvePointType type)
{
    if (index >= types.size())
        BadAccess();
    types[index] = type;
}

PointI MyObjPtsWithCorners::PerpendicularAt(uint32_t index, double length) const
{
    const size_t n = points.size();
    if (n >= 2 && int32_t(index) >= 0 && index < n) {
        // Adding n before subtracting keeps the unsigned index from falling below zero at point 0,
        // whose previous point is the last one.
        const PointI& prev = points[(n + index - 1) % n];
        const PointI& next = points[(n + index + 1) % n];
        const double dx = double(next.x) - prev.x;
        const double dy = double(next.y) - prev.y;
        if (dx != 0 || dy != 0) {
            const double scale = length / std::sqrt(dx * dx + dy * dy);
            // The step from the previous to the next point, turned a quarter and scaled: for
            // neighbours (0, 0) and (30, 40) and length 10 the scale is 10 / 50 = 0.2, giving (-8,
            // 6).
            return {RoundHalfAwayFromZero(-dy * scale), RoundHalfAwayFromZero(dx * scale)};
        }
    }
    // Reached when there is no direction to turn: fewer than two points, an index outside the
    // line, or neighbours in the same place. The last holds for both points of a two-point line,
    // whose previous and next point are one. The answer then lies along x.
    return {QorSoftware::Maths::TruncateToInt(length + 0.5), 0};
}

void MyObjPtsWithCorners::Serialize(CBaseArchiver& ar)
{
    if (ar.IsStoring())
        WriteTyped(ar, *this);
    else
        ReadTyped(ar, *this);
}

// The outline is owned through a unique_ptr, so it is cloned; an absent outline stays absent.
MyObjShapeWithHoles::MyObjShapeWithHoles(const MyObjShapeWithHoles& other)
    : outline(other.outline ? std::make_unique<MyObjPtsWithCorners>(*other.outline) : nullptr),
      holes(other.holes), startIndex(other.startIndex), endIndex(other.endIndex)
{
}

MyObjShapeWithHoles& MyObjShapeWithHoles::operator=(const MyObjShapeWithHoles& other)
{
    if (this != &other) {
        // The copy is complete before the move, so an exception while copying leaves this object
        // as it was.
        MyObjShapeWithHoles copy(other);
        *this = std::move(copy);
    }
    return *this;
}

void MyObjShapeWithHoles::SetOutline(const MyObjPtsWithCorners& store)
{
    outline = std::make_unique<MyObjPtsWithCorners>(store);
}

bool MyObjShapeWithHoles::RemoveHole(uint32_t index)
{
    if (index >= holes.size())
        return false;
    // Holes behind the removed one move down, so an index kept by a caller then names the next
    // hole.
    holes.erase(holes.begin() + std::ptrdiff_t(index));
    return true;
}

// The pointers lead into this object and last until the outline is replaced or the hole list
// changes.
std::vector<const MyObjPtsWithCorners*> MyObjShapeWithHoles::OutlineAndHoles() const
{
    std::vector<const MyObjPtsWithCorners*> out;
    if (outline)
        out.push_back(outline.get());
    for (const auto& h : holes)
        out.push_back(&h);
    return out;
}

bool MyObjShapeWithHoles::SetHole(int32_t index, const MyObjPtsWithCorners& store)
{
    if (index < 0 || size_t(index) >= holes.size())
        return false;
    holes[size_t(index)] = store;
    return true;
}

void MyObjShapeWithHoles::CopyHoleData(const MyObjShapeWithHoles* source)
{
    if (!source || source == this)
        return;
    outline = source->outline ? std::make_unique<MyObjPtsWithCorners>(*source->outline) : nullptr;
    holes = source->holes;
}

void MyObjShapeWithHoles::Serialize(CBaseArchiver& ar)
{
    if (ar.IsStoring()) {
        if (outline) {
            WriteTyped(ar, *outline);
            ar << uint32_t(holes.size());
            for (const auto& h : holes)
                WriteTyped(ar, h);
        } else {
            // Two zero counts, for an empty outline and no holes, keep the layout the reader
            // expects. Reading them back yields an outline without points, not a null one.
            ar << uint32_t(0) << uint32_t(0);
        }
        ar << uint32_t(startIndex) << uint32_t(endIndex);
        return;
    }
    outline.reset();
    holes.clear();
    auto read = std::make_unique<MyObjPtsWithCorners>();
    ReadTyped(ar, *read);
    // Handed over once the read has succeeded, so a throwing read leaves outline null.
    outline = std::move(read);
    const uint32_t holeCount = ReadCount(ar);
    CheckCount(ar, holeCount, 4);
    holes.reserve(holeCount);
    for (uint32_t i = 0; i < holeCount; ++i) {
        MyObjPtsWithCorners hole;
        ReadTyped(ar, hole);
        holes.push_back(std::move(hole));
    }
    ar.ReadViaTmp<uint32_t>(startIndex, true);
    ar.ReadViaTmp<uint32_t>(endIndex, true);
}

namespace Private {

bool MyObjMultiLines::RemoveLine(uint32_t index)
{
    if (index >= lines.size())
        return false;
    lines.erase(lines.begin() + index);
    return true;
}

void MyObjMultiLines::CopyTo(MyObjMultiLines& target) const
{
    if (&target != this)
        target.lines = lines;
}

namespace {

bool Refused(PointTypeView types, int32_t count, EIsQorBezierCurveAllowed allowed)
{
    if (count < 0)
        return true;
    if (allowed != EIsQorBezierCurveAllowed::No)
        return false;
    // The order of the tests matters: types[0] is read only after the view and the count proved
    // not empty. The first type speaks for the whole line.
    return types.empty() || count == 0 || IsBezierFamily(types[0]);
}

// Leaves types as long as points, which TypeAt and WriteTyped depend on. Null points or a count of
// 0 give an empty line; types, when given, must cover all count points.
MyObjPtsWithCorners MakeLine(const PointI* points, PointTypeView types, int32_t count)
{
    MyObjPtsWithCorners line;
    if (count > 0 && points) {
        line.points.assign(points, points + count);
        line.types.resize(size_t(count), ECurvePointType::CurvePoint);
        if (!types.empty())
            for (int32_t i = 0; i < count; ++i)
                line.types[size_t(i)] = ECurvePointType(types[size_t(i)]);
    }
    return line;
}

} // namespace

bool MyObjMultiLines::AddLine(const PointI* points, PointTypeView types, int32_t count,
                              EIsQorBezierCurveAllowed allowed)
{
    if (Refused(types, count, allowed))
        return false;
    lines.push_back(MakeLine(points, types, count));
    return true;
}

bool MyObjMultiLines::ReplaceLine(uint32_t index, const PointI* points, PointTypeView types, int32_t count,
                                  EIsQorBezierCurveAllowed allowed)
{
    if (Refused(types, count, allowed) || index >= lines.size())
        return false;
    lines[index] = MakeLine(points, types, count);
    return true;
}

void MyObjMultiLines::Serialize(CBaseArchiver& ar, ReadSchemaType schema)
{
    if (ar.IsStoring()) {
        ar << uint32_t(lines.size());
        for (const auto& line : lines)
            WriteTyped(ar, line);
        return;
    }
    // Tested before the first byte is read, so a refused schema leaves lines untouched.
    if (schema != ReadSchemaType::Schema0)
        throw CBaseArchiver::BadSchema{};
    const uint32_t count = ReadCount(ar);
    CheckCount(ar, count, 4);
    for (uint32_t i = 0; i < count; ++i) {
        MyObjPtsWithCorners line;
        ReadTyped(ar, line);
        if (!line.points.empty())
            lines.push_back(std::move(line));
    }
}

} // namespace Private

bool SetPointFn_Outline(MyObjPtsWithCorners* store, const std::string& rest, const PointI* newPoint,
                        int32_t newType)
{
    return SetPointCommon(store, rest, newPoint, newType, false);
}

bool SetPointFn_Column(MyObjPtsWithCorners* store, const std::string& rest, const PointI* newPoint,
                       int32_t newType)
{
    return SetPointCommon(store, rest, newPoint, newType, true);
}

} // namespace ShapeListObjects

/*
 * Reads and writes catalogues of outline shapes and owns one process-wide catalogue behind a lock.
 * The Load overloads narrow step by step: a settings key becomes a path, the path a FILE, the FILE
 * a memory buffer, and the buffer an archiver handed to Serialize. Serialize checks mark, version
 * and count, then lets each shape read or write its own record. Byte counts are checked before
 * memory is reserved, and a short read travels as an exception until Load turns it into a status.
 * Code that wants the shared catalogue holds a Lock and calls get() on it.
 */
#include "Databases/BorderDatabase.h"

#include "Databases/SettingsPaths.h"
#include "Fundamentals/CriticalSection.h"
#include "Fundamentals/FileSystem.h"
#include "Maths/PolygonMeasures.h"

#include <cmath>
#include <cstring>
#include <stdexcept>

namespace QorSoftware::Databases {

namespace {

constexpr char kFileMark[13] = "QOR_BrdrShps"; // twelve characters and the zero byte
constexpr std::size_t kFileMarkSize = sizeof(kFileMark);
constexpr std::uint16_t kVersion0100 = 0x0100;

// Bytes of the smallest record and of one point, by version: they bound every count
// against the bytes left before anything is allocated.
constexpr std::uint64_t kMinRecord0300 = 4 + 1 + 8 + 1; // count, centre flag, factor, extra flag
// Exact size, not a minimum: x, y and the corner flag make 9 bytes, because the centre and factor
// are stored once per record.
constexpr std::uint64_t kPoint0300 = 4 + 4 + 1;
constexpr std::uint64_t kMinRecord0200 = 4;
// Size of a point without a centre, 18 bytes; a point that carries the centre takes 26.
constexpr std::uint64_t kMinPoint0200 = 4 + 4 + 1 + 1 + 8;
constexpr std::uint64_t kExtraPoint = 4 + 4;

// Throws the same exception type as a short read, so callers handle a refused count and a
// truncated file alike.
void Need(CBaseArchiver& ar, std::uint64_t bytes)
{
    if (ar.BytesRemaining() < bytes)
        throw Archivers::ReadRanOutOfBytes{};
}

template <class T>
T Get(CBaseArchiver& ar)
{
    T value{};
    ar.ReadT(value, true);
    return value;
}

// Reads a count of items of at least `itemBytes` each, refused when the bytes left
// cannot hold them.
std::uint32_t GetCount(CBaseArchiver& ar, std::uint64_t itemBytes)
{
    const auto count = Get<std::uint32_t>(ar);
    // The product is formed in 64 bits: a count of 4294967295 with 18-byte items would wrap in 32
    // bits and could pass the check.
    Need(ar, std::uint64_t(count) * itemBytes);
    return count;
}

// The factor scales a stitch distance: one that is not a number would not compare equal
// to itself once saved and read back, and would make no stitches.
double GetStepFactor(CBaseArchiver& ar)
{
    const auto factor = Get<double>(ar);
    if (!std::isfinite(factor))
        throw Archivers::ReadRanOutOfBytes{};
    return factor;
}

// Separate statements fix the order, x before y, that PutPoint writes.
PointI GetPoint(CBaseArchiver& ar)
{
    PointI p;
    p.x = Get<std::int32_t>(ar);
    p.y = Get<std::int32_t>(ar);
    return p;
}

void PutPoint(CBaseArchiver& ar, const PointI& p) { ar << p.x << p.y; }

// The function-local static is built on first use, so a call from another file's static
// initialisation still finds a finished lock.
CriticalSection& BorderShapesCS()
{
    static CriticalSection cs(nullptr);
    return cs;
}
// Made when the library loads, as the catalogue's users expect.
const bool s_lockBuilt = (BorderShapesCS(), true);

} // namespace

SizeI CBorderShape::GetBoundingSize() const
{
    if (m_points.size() < 2)
        return {1, 1};
    // Differences of the edges, without adding one: x from 94 to 1905 gives a width of 1811.
    const auto r = Maths::GetBoundingRectangle(m_points.data(), int(m_points.size()));
    return {r.right - r.left, r.bottom - r.top};
}

// Record order: point count, centre flag, centre if flagged, factor, the points with their corner
// flags, extra flag, extra data if flagged. Both halves must stay in step, and a change of layout
// also changes the minimum sizes above.
void CBorderShape::Serialize_0300(CBaseArchiver& ar)
{
    if (ar.IsStoring()) {
        ar << std::uint32_t(m_points.size());
        ar << std::uint8_t(m_centre ? 1 : 0);
        if (m_centre)
            PutPoint(ar, *m_centre);
        ar << m_stepFactor;
        for (std::size_t i = 0; i < m_points.size(); ++i) {
            PutPoint(ar, m_points[i]);
            // A corner list shorter than the points is written as curve points, so after loading
            // there is one flag for each point.
            ar << std::uint8_t(i < m_corners.size() && m_corners[i] ? 1 : 0);
        }
        ar << std::uint8_t(m_extra ? 1 : 0);
        if (m_extra) {
            for (const std::int32_t v : m_extra->values)
                ar << v;
            ar << std::uint32_t(m_extra->points.size());
            for (const PointI& p : m_extra->points)
                PutPoint(ar, p);
        }
        return;
    }
    m_points.clear();
    m_corners.clear();
    // Read without GetCount because the centre and factor stand between the count and the points;
    // the size check has to wait until they are consumed.
    const auto count = Get<std::uint32_t>(ar);
    m_centre.reset();
    if (Get<std::uint8_t>(ar) == 1)
        m_centre = GetPoint(ar);
    m_stepFactor = GetStepFactor(ar);
    // The added byte is the extra flag that follows the points: 3 points need 3 * 9 + 1 = 28
    // bytes.
    Need(ar, std::uint64_t(count) * kPoint0300 + 1);
    m_points.reserve(count);
    m_corners.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        m_points.push_back(GetPoint(ar));
        m_corners.push_back(Get<std::uint8_t>(ar) != 0 ? 1 : 0);
    }
    m_extra.reset();
    if (Get<std::uint8_t>(ar) == 1) {
        CBorderShapeExtra extra;
        for (std::int32_t& v : extra.values)
            v = Get<std::int32_t>(ar);
        const std::uint32_t points = GetCount(ar, kExtraPoint);
        extra.points.reserve(points);
        for (std::uint32_t i = 0; i < points; ++i)
            extra.points.push_back(GetPoint(ar));
        // Assigned only once complete, so a throw while reading the extra data leaves m_extra
        // absent.
        m_extra = std::move(extra);
    }
}

// The older layout has no place for m_extra, so saving drops it. Centre and factor travel only
// with points: a shape without points is written as a bare zero count and reads back with no
// centre and a factor of 1.0.
void CBorderShape::Serialize_0200(CBaseArchiver& ar)
{
    if (ar.IsStoring()) {
        ar << std::uint32_t(m_points.size());
        for (std::size_t i = 0; i < m_points.size(); ++i) {
            PutPoint(ar, m_points[i]);
            ar << std::uint8_t(i < m_corners.size() && m_corners[i] ? 1 : 0);
            ar << std::uint8_t(m_centre ? 1 : 0);
            if (m_centre)
                PutPoint(ar, *m_centre);
            ar << m_stepFactor;
        }
        return;
    }
    m_points.clear();
    m_corners.clear();
    m_centre.reset();
    m_stepFactor = 1.0;
    m_extra.reset();
    // Only a lower bound, since the centre flags are not known yet; 10 points need at least 180
    // bytes, and 80 more if each repeats the centre.
    const std::uint32_t count = GetCount(ar, kMinPoint0200);
    m_points.reserve(count);
    m_corners.reserve(count);
    // Centre and factor repeat with every point; the last point's win.
    for (std::uint32_t i = 0; i < count; ++i) {
        m_points.push_back(GetPoint(ar));
        m_corners.push_back(Get<std::uint8_t>(ar) != 0 ? 1 : 0);
        if (Get<std::uint8_t>(ar) == 1)
            m_centre = GetPoint(ar);
        else
            m_centre.reset();
        m_stepFactor = GetStepFactor(ar);
    }
}

// The vector is made here and never replaced or released before destruction, so the other methods
// use m_shapes without a null check.
CBorderDatabase::CBorderDatabase() : m_shapes(std::make_unique<std::vector<ShapePtr>>()) {}

CBorderDatabase::~CBorderDatabase() = default;

// Returns a shared pointer, so the shape outlives its removal from the catalogue for as long as
// the caller keeps it.
CBorderDatabase::ShapePtr CBorderDatabase::GetItem(std::uint32_t index) const
{
    return index < m_shapes->size() ? (*m_shapes)[index] : nullptr;
}

void CBorderDatabase::RemoveAt(std::uint64_t index)
{
    if (index >= m_shapes->size())
        throw std::out_of_range("CBorderDatabase::RemoveAt");
    // Erasing moves later entries down by one: after RemoveAt(1), the former entry 2 is entry 1.
    // Loops that remove must allow for this, and for the count staying the same at an empty entry.
    if ((*m_shapes)[index])
        m_shapes->erase(m_shapes->begin() + std::ptrdiff_t(index));
}

// A null pointer is accepted and becomes an empty entry.
void CBorderDatabase::AddShape(ShapePtr shape) { m_shapes->push_back(std::move(shape)); }

void CBorderDatabase::RemoveCurvedShapes()
{
    std::erase_if(*m_shapes, [](const ShapePtr& s) {
        if (!s)
            return true;
        // One zero flag is enough to drop the shape. A shape with no flags at all is kept, because
        // the loop finds nothing.
        for (const std::uint8_t c : s->m_corners)
            if (c == 0)
                return true;
        return false;
    });
}

// When reading, the mark, version and count are checked before the catalogue is touched, and
// failures there are returned as a status. Later short records throw, so a direct caller must be
// ready for exceptions that Load would catch.
int CBorderDatabase::Serialize(CBaseArchiver& ar, optional<std::uint16_t> version)
{
    if (ar.IsStoring()) {
        ar.Write(kFileMarkSize, kFileMark);
        const std::uint16_t chosen = version ? *version : kBorderVersion0300;
        if (chosen != kBorderVersion0200 && chosen != kBorderVersion0300)
            return kBorderBadVersion;
        ar << chosen << std::uint32_t(m_shapes->size());
        for (const ShapePtr& shape : *m_shapes) {
            // The record methods also load and are therefore not const, while the catalogue holds
            // const shapes; hence the copy. An empty entry is written as a default shape, which
            // keeps the count right but comes back as a shape without points.
            CBorderShape copy = shape ? *shape : CBorderShape{};
            if (chosen == kBorderVersion0200)
                copy.Serialize_0200(ar);
            else
                copy.Serialize_0300(ar);
        }
        return kBorderOk;
    }
    char mark[kFileMarkSize] = {};
    if (ar.Read(kFileMarkSize, mark) != kFileMarkSize || std::memcmp(mark, kFileMark, kFileMarkSize) != 0)
        return kBorderBadFile;
    const auto fileVersion = Get<std::uint16_t>(ar);
    // 0x0100 and every version this code does not know are refused, catalogue unchanged.
    if (fileVersion == kVersion0100 || (fileVersion != kBorderVersion0200 && fileVersion != kBorderVersion0300))
        return kBorderBadVersion;
    const auto count = Get<std::uint32_t>(ar);
    const std::uint64_t minRecord = fileVersion == kBorderVersion0200 ? kMinRecord0200 : kMinRecord0300;
    // Keeps a damaged count from forcing a huge resize: 100 records of version 0x0300 need at
    // least 1400 bytes.
    if (ar.BytesRemaining() < std::uint64_t(count) * minRecord)
        return kBorderBadFile;
    m_shapes->resize(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        // Filled apart from the catalogue and stored only when complete. If record i throws,
        // entries before i are new, and those from i on keep what resize left there: an older
        // shape or an empty pointer.
        auto shape = std::make_shared<CBorderShape>();
        if (fileVersion == kBorderVersion0200)
            shape->Serialize_0200(ar);
        else
            shape->Serialize_0300(ar);
        (*m_shapes)[i] = std::move(shape);
    }
    return kBorderOk;
}

int CBorderDatabase::Save(CBaseArchiver& ar, std::uint16_t version)
{
    if (!ar.IsStoring())
        return kBorderNotOpened;
    return Serialize(ar, version);
}

int CBorderDatabase::Load(CBaseArchiver& ar)
{
    if (ar.IsStoring())
        return kBorderNotOpened;
    // Covers failed allocations as well as short reads; the caller sees one status for both.
    try {
        return Serialize(ar, nullopt);
    } catch (...) {
        return kBorderBadFile;
    }
}

int CBorderDatabase::Load(std::FILE* file)
{
    if (file == nullptr)
        return kBorderNotOpened;
    // Read into memory once (the bytes the file has) so that the record checks do not
    // seek the file for every value.
    Archivers::FileStreamRW stream(file, false);
    const std::uint64_t pos = stream.GetPos();
    const std::uint64_t size = stream.GetSize();
    // Reading starts at the file's current position. The comparison avoids an unsigned wrap when
    // the position is at or past the end.
    std::vector<std::uint8_t> bytes(size > pos ? std::size_t(size - pos) : 0);
    // Shrinks to what was really read, so the record checks never count bytes that did not arrive.
    bytes.resize(stream.Read(bytes.data(), bytes.size()));
    Archivers::BufferStreamRO memory(bytes.data(), bytes.size());
    CBaseArchiver ar(&memory, false);
    return Load(ar);
}

int CBorderDatabase::Load(const std::wstring& path)
{
    std::FILE* file = wfopen(path.c_str(), L"rb");
    if (file == nullptr)
        return kBorderNotOpened;
    const int status = Load(file);
    std::fclose(file);
    return status;
}

// A key without a path gives the same status as a file that cannot be opened.
int CBorderDatabase::LoadKeyed(const char* key)
{
    const auto path = Data::KeyedPath(key);
    return path ? Load(*path) : kBorderNotOpened;
}

int CBorderDatabase::Load() { return LoadKeyed("BorderShapes"); }

int CBorderDatabase::LoadDireve() { return LoadKeyed("DireveShapes"); }

CBorderDatabase::Lock::Lock() { BorderShapesCS().enter(); }

CBorderDatabase::Lock::~Lock() { BorderShapesCS().leave(); }

// Both statics are initialised once, so loading is tried a single time per process, even if it
// fails. The reference stays valid after the Lock ends, but the exclusion does not, so use it only
// while the Lock lives.
CBorderDatabase& CBorderDatabase::Lock::get()
{
    static CBorderDatabase catalogue;
    static const bool loaded = (catalogue.Load(), true); // a failed load leaves it empty
    (void)loaded;
    return catalogue;
}

void LoadWithTestShapes(CBorderDatabase& catalogue)
{
    auto rectangle = std::make_shared<CBorderShape>();
    // The first point is repeated at the end to close the outline; the round shape below does the
    // same.
    rectangle->m_points = {{1001, 1909}, {94, 1909}, {94, 95}, {1905, 95}, {1905, 1909}, {1001, 1909}};
    rectangle->m_corners.assign(rectangle->m_points.size(), 1);
    rectangle->m_stepFactor = 1.2;
    catalogue.AddShape(rectangle);

    auto round = std::make_shared<CBorderShape>();
    round->m_points = {{922, 1628},  {782, 1628},  {642, 1604},  {508, 1553},  {387, 1479},  {278, 1384},
                       {188, 1267},  {123, 1139},  {81, 999},    {67, 850},    {79, 704},    {121, 563},
                       {187, 432},   {275, 317},   {383, 221},   {506, 147},   {638, 96},    {777, 70},
                       {919, 70},    {1059, 96},   {1191, 146},  {1313, 219},  {1421, 315},  {1510, 431},
                       {1576, 561},  {1617, 702},  {1631, 845},  {1618, 993},  {1577, 1135}, {1511, 1265},
                       {1423, 1380}, {1316, 1476}, {1192, 1551}, {1061, 1600}, {984, 1619},  {922, 1628}};
    // All curve points, so RemoveCurvedShapes drops this shape and keeps the rectangle. Its factor
    // stays at the default 1.0.
    round->m_corners.assign(round->m_points.size(), 0);
    catalogue.AddShape(round);
}

} // namespace QorSoftware::Databases

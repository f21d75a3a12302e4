/*
 * Stores path nodes as binary chunks, reads them back, appends curves to them and answers
 * geometric questions about them. A reader goes from ReadPathChunk, which checks the frame,
 * through ReadPathBody and ReadPathHead to the ReadChunk overload for one curve. The writers put
 * out the same fields in the same order, so a change to one side needs the matching change on the
 * other. BreakupCurve turns a stored curve into line and cubic sections, and the overlap and
 * open-line tests work on those sections rather than on the raw points. The overlap test keeps a
 * box in each curve, which stays valid until a point or state list of that curve changes. The last
 * part calls a handler chosen by a node's concrete kind.
 */
#include "Brushwise/Draw/PathBase.h"

#include "Brushwise/Draw/IO/Chunks.h"
#include "Fundamentals/ArchiverStream.h"
#include "Fundamentals/ByteReader.h"
#include "Maths/CurveToPolyCubicBezier.h"
#include "Maths/PolygonMeasures.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace QorSoftware::Brushwise {

namespace {

// Fewest stored bytes behind one point: two 32-bit floats. Its state takes a further bit or byte,
// which this lower bound leaves out.
constexpr std::uint64_t kMinPointBytes = 8;
// An empty curve is stored as its packed point count and nothing else, so one byte is the least a
// curve can take.
constexpr std::uint64_t kMinCurveBytes = 1;

// Stores the bit patterns of the floats, so every value, NaN included, comes back unchanged. Point
// i starts at byte 8 * i with x, and y follows four bytes later: point 2 has x at 16 and y at 20.
void WriteCurvePoints(const std::vector<PointF>& points, IArchiverStream& out)
{
    std::vector<std::uint8_t> bytes(points.size() * 8);
    for (std::size_t i = 0; i < points.size(); ++i) {
        ByteOrder::StoreLE(bytes.data() + 8 * i, std::bit_cast<std::uint32_t>(points[i].x));
        ByteOrder::StoreLE(bytes.data() + 8 * i + 4, std::bit_cast<std::uint32_t>(points[i].y));
    }
    Chunks::WriteExact(out, bytes.data(), bytes.size());
}

// The count sizes the buffer before a single byte is read, so it must already be limited. Both
// callers take it from ReadPackedCount together with the chunk's end.
std::vector<PointF> ReadCurvePoints(std::size_t n, IArchiverStream& in)
{
    std::vector<std::uint8_t> bytes(n * 8);
    Chunks::ReadExact(in, bytes.data(), bytes.size());
    std::vector<PointF> points(n);
    for (std::size_t i = 0; i < n; ++i)
        points[i] = {std::bit_cast<float>(ByteOrder::LoadLE<std::uint32_t>(bytes.data() + 8 * i)),
                     std::bit_cast<float>(ByteOrder::LoadLE<std::uint32_t>(bytes.data() + 8 * i + 4))};
    return points;
}

// How a path chunk begins before its fill and line records.
enum class PathBasics {
    Transform, // version 0: six floats m0..m5, no id or name
    Record,    // the node basics record
    RecordAndFlags, // the record, then a word that replaces the draw flags
};

// Version 0 means a bare transform for every kind that accepts it. Version 2 has the extra flags
// word only for a caller passing flagsVersion2, which the cardinal path does and the Bezier path
// does not.
PathBasics BasicsOfCornerPath(std::uint16_t version, bool flagsVersion2)
{
    if (version == 0)
        return PathBasics::Transform;
    return flagsVersion2 && version == 2 ? PathBasics::RecordAndFlags : PathBasics::Record;
}

// Node basics, fill, line: the common head of the path bodies; a non-zero low half
// of either record is returned at once.
template <class States>
std::uint32_t ReadPathHead(CPathBaseT<States>& path, IArchiverStream& in, std::uint64_t end, std::uint32_t& warnings,
                           PathBasics basics = PathBasics::Record)
{
    // The six floats fill the upper two rows row by row, so k = 4 lands in m[1][1]. Starting from
    // the node's present matrix leaves the third row as it was.
    if (basics == PathBasics::Transform) {
        CMatrix3x3 t = path.GetTransform();
        for (int k = 0; k < 6; ++k)
            t.m[k / 3][k % 3] = Chunks::ReadF32(in);
        path.SetTransform(t);
    } else {
        path.ReadChunkBasic(in);
        // The word stands between the basics record and the fill, where WritePathHead puts it.
        // Reading it later would shift every field after it.
        if (basics == PathBasics::RecordAndFlags)
            path.SetFlags(Chunks::ReadU32(in));
    }
    // A fill that fails ends the head here, so the line record is not read and the node keeps the
    // line it had.
    const std::uint32_t f = path.fill.ReadChunk(in, end);
    if (f & 0xFFFF)
        return f;
    const std::uint32_t l = path.line.ReadChunk(in, end);
    if (l & 0xFFFF)
        return l;
    // Both low halves are zero by now, so this merges the high-half bits of the two records. It is
    // reached only on success, which is why the caller starts its warnings at 0.
    warnings = (f | l) & 0xFFFF0000u;
    return 0;
}

// The head, then the packed curve count and each curve through readCurve.
template <class States, class ReadCurve>
std::uint32_t ReadPathBody(CPathBaseT<States>& path, IArchiverStream& in, std::uint64_t end, ReadCurve&& readCurve,
                           PathBasics basics = PathBasics::Record)
{
    std::uint32_t warnings = 0;
    if (const std::uint32_t r = ReadPathHead(path, in, end, warnings, basics))
        return r;
    const auto n = static_cast<std::size_t>(Chunks::ReadPackedCount(in, end, kMinCurveBytes));
    // Curves are read into a local list and handed over only when the last one is complete. If a
    // curve throws, path.curves keeps its earlier content, although the basics, fill and line have
    // already been replaced. The final move passes on the whole buffer, so the curves stay at
    // their addresses and their hooks stay valid.
    std::vector<typename CPathBaseT<States>::Curve> read(n);
    for (auto& c : read)
        readCurve(c);
    path.curves = std::move(read);
    return warnings;
}

// Ends with the curve count, so a caller has only the curves themselves left to write. The
// optional flags word belongs to version 2 of the cardinal chunk; the other writers leave it out.
template <class States>
void WritePathHead(const CPathBaseT<States>& path, IArchiverStream& out, optional<DrawNodeFlags> flagsWord = {})
{
    path.WriteChunkBasic(out);
    if (flagsWord)
        Chunks::WriteU32(out, *flagsWord);
    path.fill.WriteChunk(out);
    path.line.WriteChunk(out);
    Chunks::WritePackedUInteger(out, path.curves.size());
}

// The frame rules of the path readers; readBody reads what follows the header, given
// the chunk's end and version. Without moveToEnd the stream stays where the body ended.
template <class ReadBody>
std::uint32_t ReadPathChunk(IArchiverStream& in, INodeReadInspector* inspector, std::uint16_t type,
                            std::uint16_t lowestVersion, std::uint16_t highestVersion, ReadBody&& readBody,
                            bool moveToEnd = true)
{
    std::uint64_t start = 0;
    Chunks::ChunkHeader header;
    if (!Chunks::ReadNodeChunkHeader(in, inspector, start, header))
        return Chunks::kReadWarningTruncated;
    // The chunk size counts from the start of the header, so start + size is the first byte after
    // the chunk. Seeking there lets the caller go on with whatever follows a chunk of the wrong
    // type.
    if (header.type != type) {
        in.SetPos(start + header.size);
        return Chunks::kReadErrorUnreadable;
    }
    // A version outside the range gives a warning instead of an error, and the chunk is passed
    // over whole with the node unchanged by this function.
    if (header.version < lowestVersion || header.version > highestVersion) {
        in.SetPos(start + header.size);
        return Chunks::kReadWarningSkipped;
    }
    const std::uint64_t end = Chunks::ChunkLimit(start, header);
    try {
        // A non-zero low half is a failure and leaves the stream where the body stopped. High-half
        // warnings alone count as success: the stream moves on and the warnings are returned.
        const std::uint32_t r = readBody(end, header.version);
        if (r & 0xFFFF)
            return r;
        // Skips bytes that the body did not use, so data after the last curve does not disturb the
        // next read.
        if (moveToEnd)
            in.SetPos(end);
        return r;
    } catch (const Chunks::ChunkDataEnded&) {
        // The Chunks helpers report missing or bad data by throwing, and this is where it becomes
        // a return code. The stream is not moved to the chunk's end on this way out.
        return Chunks::kReadNodeCutShort;
    } catch (const Chunks::ChunkUnreadable&) {
        return Chunks::kReadErrorUnreadable;
    }
}

// Both corner-curve kinds append curves the same way: reserved lists filled a point
// and a state at a time.
void AddCornerCurve(CPathBaseT<StatesCornerNonCorner>& path, const PointF* points, const int* cornerFlags,
                    std::size_t count)
{
    // The curve is appended before the input is checked, so a zero count or a null list still adds
    // an empty curve and later curves keep their expected index.
    auto& curve = path.curves.emplace_back();
    if (count == 0 || !points || !cornerFlags)
        return;
    curve.points.reserve(count);
    curve.states.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        curve.points.push_back(points[i]);
        // The enum runs opposite to the flag: Corner is 0 and NonCorner is 1. Flags 1, 0, 1 become
        // states 0, 1, 0, so a plain cast would swap corners and smooth points.
        curve.states.push_back(cornerFlags[i] != 0 ? Corner : NonCorner);
    }
}

// A null list gives an empty result whatever the count. Callers that pass the count on must
// therefore test the original pointer themselves. Integers beyond 2^24 in size may be rounded, as
// a float cannot hold all of them.
std::vector<PointF> PointsAsFloats(const PointI* points, std::size_t count)
{
    std::vector<PointF> converted;
    if (points) {
        converted.reserve(count);
        for (std::size_t i = 0; i < count; ++i)
            converted.push_back({static_cast<float>(points[i].x), static_cast<float>(points[i].y)});
    }
    return converted;
}

// The cubics of the smooth curve through the points, straight from the chain's walk.
CurveSections CubicsOfCornerCurve(const CCurve<StatesCornerNonCorner>& curve,
                                  Maths::EQorCurveToPolyCubicBezierBehaviour behaviour)
{
    CurveSections sections;
    const PointF* p = curve.points.data();
    const StatesCornerNonCorner* s = curve.states.data();
    // Takes the shorter of the two lists, because the walk indexes both through bare pointers.
    // Points without a state are left out of the smooth curve.
    const auto count = static_cast<std::uint32_t>(std::min(curve.points.size(), curve.states.size()));
    // An open chain through count points has count - 1 pieces. The guard also keeps an empty curve
    // from wrapping the unsigned subtraction round to a huge reservation.
    if (count >= 2)
        sections.reserve(count - 1);
    Maths::ForEachQorCurveToPolyCubicBezier2Piece(
        [p](std::uint32_t i) { return p[i]; }, [s](std::uint32_t i) { return s[i] == Corner; }, count, behaviour,
        [&](PointF a, PointF b, PointF c, PointF d) {
            sections.emplace_back(std::vector<PointF>{a, b, c, d}, PathCurveCubic);
        });
    return sections;
}

// The box of each curve (cached in the curve), grown by the drawn line, mapped by the
// node's matrix and tested against the rectangle; touching edges overlap.
template <class States>
bool PathOverlapsRectImpl(CPathBaseT<States>& path, const RectF& rect)
{
    // The extremes start inverted, minimum high and maximum low, so the first point replaces them
    // and a curve without pieces can be recognised afterwards.
    constexpr float kStart = 4.2535293e37f;
    std::vector<RectF> boxes;
    for (auto& curve : path.curves) {
        // A box from an earlier call is reused as it is. Any change to the curve's points or
        // states resets it through their hooks, so nothing has to be compared here.
        if (!curve.bounds) {
            float minX = kStart, minY = kStart, maxX = -kStart, maxY = -kStart;
            for (const CurveSection& piece : path.BreakupCurve(curve)) {
                const std::vector<PointF>& q = piece.first;
                if (piece.second == PathCurveLine) {
                    for (const PointF& pt : q) {
                        minX = std::min(minX, pt.x);
                        minY = std::min(minY, pt.y);
                        maxX = std::max(maxX, pt.x);
                        maxY = std::max(maxY, pt.y);
                    }
                } else if (piece.second == PathCurveCubic) {
                    float xs[4] = {}, ys[4] = {};
                    // The piece's own size limits the loop as well, so a section of fewer than
                    // four points is not read past its end.
                    for (std::size_t k = 0; k < 4 && k < q.size(); ++k) {
                        xs[k] = q[k].x;
                        ys[k] = q[k].y;
                    }
                    Maths::UpdateBoundsWithCubicBezier(xs, ys, minX, minY, maxX, maxY);
                }
            }
            // Still inverted means that the curve has no pieces, for example because it is empty.
            // It then adds no box and cannot cause a hit. Equality passes, so a vertical or
            // horizontal curve keeps its box of zero width or height.
            if (!(minX <= maxX && minY <= maxY))
                continue;
            curve.bounds = RectF{minX, minY, maxX - minX, maxY - minY};
        }
        // Works on a copy, because the line can change without running the curve's hooks and so
        // must stay out of the cached box. The full line width is added on each side: left 10 and
        // width 20 with a line of 2 become left 8 and width 24.
        RectF b = *curve.bounds;
        if (path.line.enabled) {
            const float w = path.line.width;
            b = {b.left - w, b.top - w, b.width + 2 * w, b.height + 2 * w};
        }
        boxes.push_back(b);
    }
    const CMatrix3x3 ctm = path.GetCTM();
    for (const RectF& b : boxes) {
        // All four corners are mapped, since a rotation or shear can make any of them the
        // outermost. The upright box around them can be larger than the shape: a square of side 10
        // turned by 45 degrees gets one about 14.14 wide. The test may therefore answer true for a
        // rectangle that the curve itself misses.
        const PointF corners[4] = {ctm.Transform({b.left, b.top}), ctm.Transform({b.left + b.width, b.top}),
                                   ctm.Transform({b.left, b.top + b.height}),
                                   ctm.Transform({b.left + b.width, b.top + b.height})};
        float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
        for (const PointF& c : corners) {
            minX = std::min(minX, c.x);
            maxX = std::max(maxX, c.x);
            minY = std::min(minY, c.y);
            maxY = std::max(maxY, c.y);
        }
        if (minX <= rect.left + rect.width && rect.left <= maxX && minY <= rect.top + rect.height && rect.top <= maxY)
            return true;
    }
    return false;
}

} // namespace

// The point list sets the length of the record. A point without a state is stored as NonCorner,
// and states beyond the last point are dropped.
void WriteChunk(const CCurve<StatesCornerNonCorner>& curve, IArchiverStream& out, bool packed)
{
    const std::size_t n = curve.points.size();
    Chunks::WritePackedUInteger(out, n);
    if (n == 0)
        return;
    // Rounds up to whole bytes, so 9 points take 2 bytes when packed. The zero fill is needed
    // because the packed branch only ever sets bits.
    std::vector<std::uint8_t> states(packed ? (n + 7) / 8 : n, 0);
    for (std::size_t i = 0; i < n; ++i) {
        const bool corner = i < curve.states.size() && curve.states[i] == Corner;
        // The two forms have opposite senses: a set bit means Corner, while in the byte form
        // Corner is 0. Three points with corners at 0 and 2 pack to the byte 5, or are stored as
        // the bytes 0, 1, 0. Point 10 would be bit 2 of byte 1.
        if (packed)
            states[i / 8] |= corner ? std::uint8_t(1u << (i % 8)) : 0;
        else
            states[i] = corner ? Corner : NonCorner;
    }
    Chunks::WriteExact(out, states.data(), states.size());
    WriteCurvePoints(curve.points, out);
}

// The caller has to know whether the states are packed, since nothing in the record tells. Both
// lists are read in full before the curve is touched, so a read that throws leaves it as it was.
void ReadChunk(CCurve<StatesCornerNonCorner>& curve, IArchiverStream& in, bool packed, std::uint64_t chunkEnd)
{
    const auto n = static_cast<std::size_t>(Chunks::ReadPackedCount(in, chunkEnd, kMinPointBytes));
    std::vector<std::uint8_t> bytes(packed ? (n + 7) / 8 : n);
    Chunks::ReadExact(in, bytes.data(), bytes.size());
    std::vector<StatesCornerNonCorner> states(n);
    for (std::size_t i = 0; i < n; ++i) {
        // In the byte form any value other than 0 reads as NonCorner, so the resulting states are
        // always one of the two enum values.
        const bool corner = packed ? (bytes[i / 8] >> (i % 8)) & 1 : bytes[i] == Corner;
        states[i] = corner ? Corner : NonCorner;
    }
    // Whole lists assigned at once: each hook runs once, not once a point.
    curve.points = ReadCurvePoints(n, in);
    curve.states = std::move(states);
}

// States always take one byte each here, as there are four of them and a single bit cannot tell
// them apart. A point without a state is stored as ControlPoint.
void WriteChunk(const CCurve<StatesBezierPoint>& curve, IArchiverStream& out)
{
    const std::size_t n = curve.points.size();
    Chunks::WritePackedUInteger(out, n);
    std::vector<std::uint8_t> states(n, ControlPoint);
    for (std::size_t i = 0; i < n && i < curve.states.size(); ++i)
        states[i] = curve.states[i];
    Chunks::WriteExact(out, states.data(), states.size());
    WriteCurvePoints(curve.points, out);
}

void ReadChunk(CCurve<StatesBezierPoint>& curve, IArchiverStream& in, std::uint64_t chunkEnd)
{
    const auto n = static_cast<std::size_t>(Chunks::ReadPackedCount(in, chunkEnd, kMinPointBytes));
    std::vector<std::uint8_t> bytes(n);
    Chunks::ReadExact(in, bytes.data(), bytes.size());
    std::vector<StatesBezierPoint> states(n);
    // The enum is one byte wide, so each stored value converts unchanged and is written back as
    // the same byte.
    for (std::size_t i = 0; i < n; ++i)
        states[i] = static_cast<StatesBezierPoint>(bytes[i]);
    curve.points = ReadCurvePoints(n, in);
    curve.states = std::move(states);
}

void Chunks::WriteCornerCurvePathWithoutFlags(const CPathBaseT<StatesCornerNonCorner>& path, std::uint32_t typeVersion,
                                              IArchiverStream& out)
{
    // The low half of typeVersion is the chunk type and the high half its version: 0x00010113
    // gives type 0x0113, version 1.
    const SizePatch chunk = BeginChunk(out, static_cast<std::uint16_t>(typeVersion & 0xFFFF),
                                       static_cast<std::uint16_t>(typeVersion >> 16));
    WritePathHead(path, out);
    // Each curve is written with packed states, and the readers of the corner paths pass true to
    // match. Changing one side alone would misplace all the points that follow.
    for (const auto& curve : path.curves)
        Brushwise::WriteChunk(curve, out, true);
}

void CQorBezierPath::WriteChunk(IArchiverStream& out) const
{
    const Chunks::SizePatch chunk = Chunks::BeginChunk(out, Chunks::kTypeQorBezierPath, 1);
    WritePathHead(*this, out);
    // The qualification is required: inside a member function the name WriteChunk finds the member
    // first, which hides the free overloads for curves.
    for (const auto& curve : curves)
        Brushwise::WriteChunk(curve, out);
}

std::uint32_t CQorBezierPath::ReadChunk(IArchiverStream& in, INodeReadInspector* inspector)
{
    // Versions 0 and 1 share one layout for this kind, so the version handed to the body is
    // ignored. A version 0 chunk has the ordinary basics record here, not the bare transform that
    // the cardinal and older Bezier paths expect.
    return ReadPathChunk(in, inspector, Chunks::kTypeQorBezierPath, 0, 1, [&](std::uint64_t end, std::uint16_t) {
        return ReadPathBody(*this, in, end, [&](Curve& c) { Brushwise::ReadChunk(c, in, end); });
    });
}

void CQorCurvePath::WriteChunk(IArchiverStream& out) const
{
    Chunks::WriteCornerCurvePathWithoutFlags(*this, Chunks::ChunkTypeVersion(Chunks::kTypeQorCurvePath, 1), out);
}

std::uint32_t CQorCurvePath::ReadChunk(IArchiverStream& in, INodeReadInspector* inspector)
{
    return ReadPathChunk(in, inspector, Chunks::kTypeQorCurvePath, 1, 1, [&](std::uint64_t end, std::uint16_t) {
        return ReadPathBody(*this, in, end, [&](Curve& c) { Brushwise::ReadChunk(c, in, true, end); });
    });
}

void CQorBezierPath::AddCurveWithPointTriples(const PointF* points, const StatesBezierPoint* states, std::size_t count)
{
    // Tested before anything is appended, so 4 or 5 points leave the path unchanged. A count of 0
    // passes and, like a null list, adds an empty curve.
    if (count % 3 != 0)
        return;
    Curve& curve = curves.emplace_back();
    if (count == 0 || !points || !states)
        return;
    curve.points.assign(points, points + count);
    curve.states.assign(states, states + count);
}

void CQorBezierPath::AddCurveWithPointTriples(const PointI* points, const StatesBezierPoint* states, std::size_t count)
{
    // Follows the order of checks in the float overload, so both accept and refuse the same counts
    // and add an empty curve in the same cases.
    if (count % 3 != 0)
        return;
    Curve& curve = curves.emplace_back();
    if (count == 0 || !points || !states)
        return;
    curve.points.reserve(count);
    curve.states.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        curve.points.push_back({static_cast<float>(points[i].x), static_cast<float>(points[i].y)});
        curve.states.push_back(states[i]);
    }
}

bool CQorBezierPath::AddBezierSplitUpCurve(const std::vector<PointF>& points, const std::vector<int>& flags)
{
    if (points.size() != flags.size())
        return false;
    // The whole list is converted before the path changes, so a malformed one appends nothing. An
    // empty list is well formed: it adds an empty curve and answers true. The result always holds
    // whole triples, so the count check in AddCurveWithPointTriples cannot refuse it.
    const optional<PointTripleLists> lists =
        GetPointTriplesFromBezierSplitUpCurve(points.data(), flags.data(), points.size());
    if (!lists)
        return false;
    AddCurveWithPointTriples(lists->points.data(), lists->states.data(), lists->points.size());
    return true;
}

bool CQorBezierPath::AddBezierSplitUpCurve(const std::vector<PointI>& points, const std::vector<int>& flags)
{
    return AddBezierSplitUpCurve(PointsAsFloats(points.data(), points.size()), flags);
}

bool CPathBase::IsAreaAllOpenLines() const
{
    constexpr float kClosedWithin = 0.05f;
    // Sections are used only if they have a known type and at least one point, which is what makes
    // the front and back calls below valid.
    const auto usable = [](const CurveSection& s) {
        return (s.second == PathCurveLine || s.second == PathCurveCubic) && !s.first.empty();
    };
    for (std::size_t i = 0; i < GetCurveCount(); ++i) {
        const CurveSections pieces = BreakupCurveAtIndex(i);
        // A curve of a single piece is passed over, so one cubic whose two ends meet still counts
        // as open.
        if (pieces.size() < 2 || !usable(pieces.front()) || !usable(pieces.back()))
            continue;
        const PointF a = pieces.front().first.front(), b = pieces.back().first.back();
        // Measured in the node's own coordinates, without its matrix. Ends at (0, 0) and (0.03,
        // 0.03) are about 0.042 apart and close the curve; at (0.04, 0.04) the gap is about 0.057
        // and it stays open. One closed curve settles the answer for the whole path.
        if (std::hypot(b.x - a.x, b.y - a.y) < kClosedWithin)
            return false;
    }
    return true;
}

void CQorBezierPath::ReplaceCurveWithBezierManager(std::size_t index, const Tools::CBezierCurveManager& manager)
{
    if (index >= curves.size())
        return;
    const CMatrix3x3 c = GetCTM();
    const float a = c.m[0][0], b = c.m[0][1], cx = c.m[0][2];
    const float d = c.m[1][0], e = c.m[1][1], f = c.m[1][2];
    const float det = a * e - b * d;
    // The translation is not part of the determinant and needs its own check. Returning here,
    // before any list is built, leaves the old curve in place.
    if (det == 0.0f || !std::isfinite(det) || !std::isfinite(cx) || !std::isfinite(f))
        return;
    // Solves x = a * u + b * v + cx and y = d * u + e * v + f for the node point (u, v). With a
    // scale of 2 and a shift of 10 in x, det is 4 and the document point (14, 6) gives u = (28 -
    // 20) / 4 = 2 and v = 12 / 4 = 3.
    const auto toNode = [&](PointF p) {
        return PointF{(e * p.x - b * p.y + b * f - e * cx) / det, (a * p.y - d * p.x + d * cx - a * f) / det};
    };
    std::vector<PointF> points;
    std::vector<StatesBezierPoint> states;
    points.reserve(3 * manager.Triples().size());
    states.reserve(3 * manager.Triples().size());
    for (const Tools::BezierTriple& t : manager.Triples()) {
        points.insert(points.end(), {toNode(t.in), toNode(t.anchor), toNode(t.out)});
        // Kind 0 becomes a corner and 3 a symmetric anchor; any other value falls to smooth.
        const StatesBezierPoint kind = t.kind == 0   ? CornerAnchor
                                       : t.kind == 3 ? SymmetricAnchor
                                                     : SmoothAnchor;
        states.insert(states.end(), {ControlPoint, kind, ControlPoint});
    }
    // Both lists are complete before they replace the old ones, and the assignments also drop the
    // curve's cached box.
    curves[index].points = std::move(points);
    curves[index].states = std::move(states);
}

StatesBezierPoint DetermineBezierCurveEndType(PointF incoming, PointF anchor, PointF outgoing)
{
    constexpr float kTiny = 0.001f;
    constexpr float kCos175 = -0.996194698f;
    const float ux = incoming.x - anchor.x, uy = incoming.y - anchor.y;
    const float vx = outgoing.x - anchor.x, vy = outgoing.y - anchor.y;
    const float d = ux * vx + uy * vy;
    // A dot product near zero means handles at about a right angle, or a handle lying on the
    // anchor. Either way they do not run straight through.
    if (std::fabs(d) < kTiny)
        return CornerAnchor;
    // Both lengths are divisors below, so very short handles are settled here as corners.
    const float lu = std::hypot(ux, uy), lv = std::hypot(vx, vy);
    if (lu < kTiny || lv < kTiny)
        return CornerAnchor;
    const float c = d / (lu * lv);
    // Written as "not below" so that NaN handles stay corners.
    if (!(c < kCos175))
        return CornerAnchor;
    // The tolerance is 1 % of the longer handle on this axis, but at least 0.001. Handles of (-10,
    // 0) and (10.05, 0) sum to 0.05 against a limit of about 0.1 and give symmetric. With (12, 0)
    // the sum of 2 exceeds 0.12 and gives smooth.
    const float tx = std::max(kTiny, std::max(std::fabs(vx), std::fabs(ux)) / 100.0f);
    if (std::fabs(ux + vx) > tx)
        return SmoothAnchor;
    const float ty = std::max(kTiny, std::max(std::fabs(vy), std::fabs(uy)) / 100.0f);
    return std::fabs(uy + vy) <= ty ? SymmetricAnchor : SmoothAnchor;
}

// Walks from anchor to anchor and gives each its two handles. Flags 1 0 0 0 0 0 1 stop at points
// 0, 3 and 6 and yield three triples; point 3 has flag 0 but is an anchor by its position, so it
// is classified from its handles.
optional<PointTripleLists> GetPointTriplesFromBezierSplitUpCurve(const PointF* p, const int* f, std::size_t n)
{
    PointTripleLists lists;
    // An empty list is valid and returns empty lists, which callers can tell from the missing
    // result given for a malformed one.
    if (n == 0)
        return lists;
    if (!p || !f || f[0] == 0)
        return {};
    // Exact when every piece is curved: 3m + 1 points make m + 1 triples, or 3m + 3 points.
    // Straight pieces need more room, and the lists then grow.
    lists.points.reserve(n + 2);
    lists.states.reserve(n + 2);
    std::size_t e = 0;
    while (e < n) {
        PointF in, out;
        StatesBezierPoint kind;
        std::size_t step;
        // On a side with no control point beside it, a corner's handle is the anchor itself. A
        // straight piece moves on by one point, a curved one by three, over its two control
        // points.
        if (f[e] != 0) {
            in = e >= 1 && f[e - 1] == 0 ? p[e - 1] : p[e];
            kind = CornerAnchor;
            const bool curved = e + 1 < n && f[e + 1] == 0;
            out = curved ? p[e + 1] : p[e];
            step = curved ? 3 : 1;
        } else {
            // The list starts with a corner, and this branch is reached only after a step of
            // three. The point before is therefore the last control point of the preceding piece
            // and always exists; only the one after needs a test.
            if (e + 1 >= n)
                return {};
            in = p[e - 1];
            out = p[e + 1];
            kind = DetermineBezierCurveEndType(in, p[e], out);
            step = 3;
        }
        // A curved piece ends at an anchor inside the list.
        if (step == 3 && e + step >= n)
            return {};
        lists.points.insert(lists.points.end(), {in, p[e], out});
        lists.states.insert(lists.states.end(), {ControlPoint, kind, ControlPoint});
        e += step;
    }
    return lists;
}

CurveSections SplitUpBezierPointCurve(const CCurve<StatesBezierPoint>& curve)
{
    CurveSections sections;
    const std::vector<PointF>& p = curve.points;
    // Each cubic takes an anchor, its out-control, then the next triple's in-control and anchor.
    // The first in-control and the last out-control are left out: two triples, 6 points, give one
    // cubic from points 1 to 4. States play no part.
    for (std::size_t k = 0; 3 * k + 4 < p.size(); ++k)
        sections.emplace_back(std::vector<PointF>{p[3 * k + 1], p[3 * k + 2], p[3 * k + 3], p[3 * k + 4]},
                              PathCurveCubic);
    return sections;
}

CurveSections CQorBezierPath::BreakupCurve(const Curve& curve) const
{
    return SplitUpBezierPointCurve(curve);
}

std::unique_ptr<CNode> CQorBezierPath::CloneSelf() const
{
    auto copy = std::make_unique<CQorBezierPath>();
    // Copies the fill, the line and the curves only; nothing that belongs to the CNode base is
    // carried over here.
    copy->CopyPathFrom(*this);
    return copy;
}

void CQorCurvePath::AddCurve(const PointF* points, const int* cornerFlags, std::size_t count)
{
    AddCornerCurve(*this, points, cornerFlags, count);
}

void CQorCurvePath::AddCurve(const PointI* points, const int* cornerFlags, std::size_t count)
{
    const std::vector<PointF> converted = PointsAsFloats(points, count);
    // The test of points is needed because a null input gives an empty list, whose data pointer
    // need not be null. Passing that with the original count would read past its end.
    AddCornerCurve(*this, points ? converted.data() : nullptr, cornerFlags, count);
}

CurveSections CQorCurvePath::BreakupCurve(const Curve& curve) const
{
    // The behaviour passed here is what sets this kind apart from the cardinal path, which always
    // leaves its ends open.
    return CubicsOfCornerCurve(curve, Maths::WrapAroundIfEndsMeet);
}

bool CQorCurvePath::PathOverlapsRect(const RectF& rect)
{
    return PathOverlapsRectImpl(*this, rect);
}

bool CQorBezierPath::PathOverlapsRect(const RectF& rect)
{
    return PathOverlapsRectImpl(*this, rect);
}

// Cardinal and older Bezier paths inherit this answer, so true from them says nothing about where
// they lie.
bool CPathBase::PathOverlapsRect(const RectF&)
{
    return true;
}

std::vector<PointF> CornerCurveToPolyCubicBezier(const CCurve<StatesCornerNonCorner>& curve,
                                                 Maths::EQorCurveToPolyCubicBezierBehaviour behaviour)
{
    std::vector<PointF> chain;
    AppendCornerCurvePolyCubicBezier(curve, behaviour, chain);
    return chain;
}

void AppendCornerCurvePolyCubicBezier(const CCurve<StatesCornerNonCorner>& curve,
                                      Maths::EQorCurveToPolyCubicBezierBehaviour behaviour, std::vector<PointF>& out)
{
    const PointF* p = curve.points.data();
    const StatesCornerNonCorner* s = curve.states.data();
    // Limits the walk to indices that both lists have, since the callbacks do no range check of
    // their own.
    const auto count = static_cast<std::uint32_t>(std::min(curve.points.size(), curve.states.size()));
    Maths::AppendQorCurveToPolyCubicBezier2([p](std::uint32_t i) { return p[i]; },
                                            [s](std::uint32_t i) { return s[i] == Corner; }, count, behaviour, out);
}

CurveSections SplitUpCornerNonCornerCurve(const CCurve<StatesCornerNonCorner>& curve)
{
    CurveSections sections;
    ForEachCornerNonCornerPiece(
        curve, [&](PointF a, PointF b) { sections.emplace_back(std::vector<PointF>{a, b}, PathCurveLine); },
        [&](const PointF* q) { sections.emplace_back(std::vector<PointF>(q, q + 4), PathCurveCubic); });
    return sections;
}

// With five points and corners at 0, 1 and 4, the result is a line section of p0 and p1, then a
// cubic section of p1 to p4.
CurveSections SplitUpCornerNonCornerCurveIntoRuns(const CCurve<StatesCornerNonCorner>& curve)
{
    const std::vector<PointF>& p = curve.points;
    const std::vector<StatesCornerNonCorner>& s = curve.states;
    const std::size_t n = p.size();
    CurveSections sections;
    if (n == 0)
        return sections;
    auto isCorner = [&s](std::size_t i) { return i < s.size() && s[i] == Corner; };
    // Holds the polyline not yet emitted. Its last point is always the first point of the current
    // run, so each run adds only the points after that one.
    std::vector<PointF> pending{p[0]};
    auto flush = [&] {
        // A single point is just the start of a run and makes no line, so it is dropped.
        if (pending.size() >= 2)
            sections.emplace_back(std::move(pending), PathCurveLine);
        pending.clear();
    };
    // The run is p[runStart..i]; a corner ending a run also begins the next one.
    std::size_t runStart = 0;
    for (std::size_t i = 0; i < n; ++i) {
        // The last point ends its run whether or not it is a corner.
        if (i + 1 != n && !isCorner(i))
            continue;
        const std::size_t k = i - runStart + 1;
        // Happens only when the very first point is a corner, as a run of one point has nothing to
        // draw.
        if (k == 1)
            continue;
        if (k <= 3) {
            pending.insert(pending.end(), p.begin() + std::ptrdiff_t(runStart + 1), p.begin() + std::ptrdiff_t(i + 1));
        } else {
            // The polyline gathered so far comes before this run and must be emitted first to keep
            // the sections in drawing order. Collecting then starts again from the shared end
            // point.
            flush();
            sections.emplace_back(
                std::vector<PointF>(p.begin() + std::ptrdiff_t(runStart), p.begin() + std::ptrdiff_t(i + 1)),
                PathCurveCubic);
            pending.assign(1, p[i]);
        }
        runStart = i;
    }
    flush();
    return sections;
}

// The two lists may differ in length: breaking up and writing the curve both treat a point without
// a state as NonCorner.
void CBezierPath::AddSplitUpCurve(const std::vector<PointF>& points, const std::vector<StatesCornerNonCorner>& states)
{
    Curve& curve = curves.emplace_back();
    curve.points.assign(points.begin(), points.end());
    curve.states.assign(states.begin(), states.end());
}

void CBezierPath::AddSplitUpCurve(const std::vector<PointI>& points, const std::vector<StatesCornerNonCorner>& states)
{
    AddSplitUpCurve(PointsAsFloats(points.data(), points.size()), states);
}

void CBezierPath::WriteChunk(IArchiverStream& out) const
{
    Chunks::WriteCornerCurvePathWithoutFlags(*this, Chunks::ChunkTypeVersion(Chunks::kTypeBezierPath, 1), out);
}

std::uint32_t CBezierPath::ReadChunk(IArchiverStream& in, INodeReadInspector* inspector)
{
    return ReadPathChunk(
        in, inspector, Chunks::kTypeBezierPath, 0, 1,
        [&](std::uint64_t end, std::uint16_t version) {
            // The false stands for a kind without a flags word; versions end at 1 here, and
            // version 0 starts with the transform.
            return ReadPathBody(*this, in, end, [&](Curve& c) { Brushwise::ReadChunk(c, in, true, end); },
                                BasicsOfCornerPath(version, false));
        },
        false);
}

std::unique_ptr<CNode> CBezierPath::CloneSelf() const
{
    auto copy = std::make_unique<CBezierPath>();
    copy->CopyPathFrom(*this);
    return copy;
}

void CCardinalPath::AddCurve(const PointF* points, const int* cornerFlags, std::size_t count)
{
    AddCornerCurve(*this, points, cornerFlags, count);
}

void CCardinalPath::AddCurve(const PointI* points, const int* cornerFlags, std::size_t count)
{
    const std::vector<PointF> converted = PointsAsFloats(points, count);
    AddCornerCurve(*this, points ? converted.data() : nullptr, cornerFlags, count);
}

CurveSections CCardinalPath::BreakupCurve(const Curve& curve) const
{
    return CubicsOfCornerCurve(curve, Maths::OpenEnds);
}

void CCardinalPath::WriteChunk(IArchiverStream& out) const
{
    // Version 2 is used only when there is a flag to store, so other cardinal paths keep the
    // shorter version 1 layout.
    if (!(GetFlags() & kCardinalStoredFlag)) {
        Chunks::WriteCornerCurvePathWithoutFlags(*this, Chunks::ChunkTypeVersion(Chunks::kTypeCardinalPath, 1), out);
        return;
    }
    const Chunks::SizePatch chunk = Chunks::BeginChunk(out, Chunks::kTypeCardinalPath, 2);
    // The mask leaves just the one bit, so the word written is 0x10 and the node's other draw
    // flags are not in it.
    WritePathHead(*this, out, GetFlags() & kCardinalStoredFlag);
    for (const auto& curve : curves)
        Brushwise::WriteChunk(curve, out, true);
}

std::uint32_t CCardinalPath::ReadChunk(IArchiverStream& in, INodeReadInspector* inspector)
{
    return ReadPathChunk(in, inspector, Chunks::kTypeCardinalPath, 0, 2, [&](std::uint64_t end, std::uint16_t version) {
        // The version picks the head: 0 the bare transform, 1 the basics record, 2 the record
        // followed by the flags word. The curves after it are read the same way in all three.
        return ReadPathBody(*this, in, end, [&](Curve& c) { Brushwise::ReadChunk(c, in, true, end); },
                            BasicsOfCornerPath(version, true));
    });
}

std::unique_ptr<CNode> CCardinalPath::CloneSelf() const
{
    auto copy = std::make_unique<CCardinalPath>();
    copy->CopyPathFrom(*this);
    return copy;
}

std::unique_ptr<CNode> CQorCurvePath::CloneSelf() const
{
    auto copy = std::make_unique<CQorCurvePath>();
    copy->CopyPathFrom(*this);
    return copy;
}

std::unique_ptr<CBezierPath> MakeBezierPath()
{
    return std::make_unique<CBezierPath>();
}

std::unique_ptr<CCardinalPath> MakeCardinalPath()
{
    return std::make_unique<CCardinalPath>();
}

std::unique_ptr<CQorBezierPath> MakeQorBezierPath()
{
    return std::make_unique<CQorBezierPath>();
}

std::unique_ptr<CQorCurvePath> MakeQorCurvePath()
{
    return std::make_unique<CQorCurvePath>();
}

} // namespace QorSoftware::Brushwise

namespace QorSoftware::Brushwise {

namespace {

// Serves both constnesses with one body. The aliases add const to the target types when the node
// is const, because dynamic_cast may not remove it.
template <class NodeT, class V>
void VisitLeafOf(NodeT& node, const V& visitor)
{
    using Cardinal = std::conditional_t<std::is_const_v<NodeT>, const CCardinalPath, CCardinalPath>;
    using Curve = std::conditional_t<std::is_const_v<NodeT>, const CQorCurvePath, CQorCurvePath>;
    using Bezier = std::conditional_t<std::is_const_v<NodeT>, const CQorBezierPath, CQorBezierPath>;
    // The kind is settled before the handler is looked at, so a cardinal path without a handler
    // ends here and is not offered to the others. The inner tests are needed because calling an
    // empty std::function throws.
    if (auto* cardinal = dynamic_cast<Cardinal*>(&node)) {
        if (visitor.cardinal)
            visitor.cardinal(*cardinal);
    } else if (auto* curve = dynamic_cast<Curve*>(&node)) {
        if (visitor.curve)
            visitor.curve(*curve);
    } else if (auto* bezier = dynamic_cast<Bezier*>(&node)) {
        if (visitor.bezier)
            visitor.bezier(*bezier);
    }
}

} // namespace

void VisitLeafNode(CNode& node, const Visitor<false>& visitor)
{
    VisitLeafOf(node, visitor);
}

void VisitLeafNode(const CNode& node, const Visitor<true>& visitor)
{
    VisitLeafOf(node, visitor);
}

} // namespace QorSoftware::Brushwise

#include "Brushwise/Draw/PathBase.h"

#include "Brushwise/Draw/IO/Chunks.h"
#include "Fundamentals/ArchiverStream.h"
#include "Fundamentals/ByteReader.h"
#include "Maths/CurveToPolyCubicBezier.h"

#include <algorithm>
#include <bit>

namespace QorSoftware::Brushwise {

namespace {

constexpr std::uint64_t kMinPointBytes = 8;
constexpr std::uint64_t kMinCurveBytes = 1;

void WriteCurvePoints(const std::vector<PointF>& points, IArchiverStream& out)
{
    std::vector<std::uint8_t> bytes(points.size() * 8);
    for (std::size_t i = 0; i < points.size(); ++i) {
        ByteOrder::StoreLE(bytes.data() + 8 * i, std::bit_cast<std::uint32_t>(points[i].x));
        ByteOrder::StoreLE(bytes.data() + 8 * i + 4, std::bit_cast<std::uint32_t>(points[i].y));
    }
    Chunks::WriteExact(out, bytes.data(), bytes.size());
}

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

// Node basics, fill, line: the common head of both path bodies; a non-zero low half
// of either record is returned at once.
template <class States>
std::uint32_t ReadPathHead(CPathBaseT<States>& path, IArchiverStream& in, std::uint64_t end, std::uint32_t& warnings)
{
    path.ReadChunkBasic(in);
    const std::uint32_t f = path.fill.ReadChunk(in, end);
    if (f & 0xFFFF)
        return f;
    const std::uint32_t l = path.line.ReadChunk(in, end);
    if (l & 0xFFFF)
        return l;
    warnings = (f | l) & 0xFFFF0000u;
    return 0;
}

// The head, then the packed curve count and each curve through readCurve.
template <class States, class ReadCurve>
std::uint32_t ReadPathBody(CPathBaseT<States>& path, IArchiverStream& in, std::uint64_t end, ReadCurve&& readCurve)
{
    std::uint32_t warnings = 0;
    if (const std::uint32_t r = ReadPathHead(path, in, end, warnings))
        return r;
    const auto n = static_cast<std::size_t>(Chunks::ReadPackedCount(in, end, kMinCurveBytes));
    std::vector<typename CPathBaseT<States>::Curve> read(n);
    for (auto& c : read)
        readCurve(c);
    path.curves = std::move(read);
    return warnings;
}

template <class States>
void WritePathHead(const CPathBaseT<States>& path, IArchiverStream& out)
{
    path.WriteChunkBasic(out);
    path.fill.WriteChunk(out);
    path.line.WriteChunk(out);
    Chunks::WritePackedUInteger(out, path.curves.size());
}

// The frame rules of both path readers; readBody reads what follows the header.
template <class ReadBody>
std::uint32_t ReadPathChunk(IArchiverStream& in, INodeReadInspector* inspector, std::uint16_t type,
                            std::uint16_t lowestVersion, std::uint16_t highestVersion, ReadBody&& readBody)
{
    std::uint64_t start = 0;
    Chunks::ChunkHeader header;
    if (!Chunks::ReadNodeChunkHeader(in, inspector, start, header))
        return Chunks::kReadWarningTruncated;
    if (header.type != type) {
        in.SetPos(start + header.size);
        return Chunks::kReadErrorUnreadable;
    }
    if (header.version < lowestVersion || header.version > highestVersion) {
        in.SetPos(start + header.size);
        return Chunks::kReadWarningSkipped;
    }
    const std::uint64_t end = Chunks::ChunkLimit(start, header);
    try {
        const std::uint32_t r = readBody(end);
        if (r & 0xFFFF)
            return r;
        in.SetPos(end);
        return r;
    } catch (const Chunks::ChunkDataEnded&) {
        return Chunks::kReadWarningTruncated;
    } catch (const Chunks::ChunkUnreadable&) {
        return Chunks::kReadErrorUnreadable;
    }
}

} // namespace

void WriteChunk(const CCurve<StatesCornerNonCorner>& curve, IArchiverStream& out, bool packed)
{
    const std::size_t n = curve.points.size();
    Chunks::WritePackedUInteger(out, n);
    if (n == 0)
        return;
    std::vector<std::uint8_t> states(packed ? (n + 7) / 8 : n, 0);
    for (std::size_t i = 0; i < n; ++i) {
        const bool corner = i < curve.states.size() && curve.states[i] == Corner;
        if (packed)
            states[i / 8] |= corner ? std::uint8_t(1u << (i % 8)) : 0;
        else
            states[i] = corner ? Corner : NonCorner;
    }
    Chunks::WriteExact(out, states.data(), states.size());
    WriteCurvePoints(curve.points, out);
}

void ReadChunk(CCurve<StatesCornerNonCorner>& curve, IArchiverStream& in, bool packed, std::uint64_t chunkEnd)
{
    const auto n = static_cast<std::size_t>(Chunks::ReadPackedCount(in, chunkEnd, kMinPointBytes));
    std::vector<std::uint8_t> bytes(packed ? (n + 7) / 8 : n);
    Chunks::ReadExact(in, bytes.data(), bytes.size());
    std::vector<StatesCornerNonCorner> states(n);
    for (std::size_t i = 0; i < n; ++i) {
        const bool corner = packed ? (bytes[i / 8] >> (i % 8)) & 1 : bytes[i] == Corner;
        states[i] = corner ? Corner : NonCorner;
    }
    // Whole lists assigned at once: each hook runs once, not once a point.
    curve.points = ReadCurvePoints(n, in);
    curve.states = std::move(states);
}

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
    for (std::size_t i = 0; i < n; ++i)
        states[i] = static_cast<StatesBezierPoint>(bytes[i]);
    curve.points = ReadCurvePoints(n, in);
    curve.states = std::move(states);
}

void Chunks::WriteCornerCurvePathWithoutFlags(const CPathBaseT<StatesCornerNonCorner>& path, std::uint32_t typeVersion,
                                              IArchiverStream& out)
{
    const SizePatch chunk = BeginChunk(out, static_cast<std::uint16_t>(typeVersion & 0xFFFF),
                                       static_cast<std::uint16_t>(typeVersion >> 16));
    WritePathHead(path, out);
    for (const auto& curve : path.curves)
        Brushwise::WriteChunk(curve, out, true);
}

void CQorBezierPath::WriteChunk(IArchiverStream& out) const
{
    const Chunks::SizePatch chunk = Chunks::BeginChunk(out, Chunks::kTypeQorBezierPath, 1);
    WritePathHead(*this, out);
    for (const auto& curve : curves)
        Brushwise::WriteChunk(curve, out);
}

std::uint32_t CQorBezierPath::ReadChunk(IArchiverStream& in, INodeReadInspector* inspector)
{
    return ReadPathChunk(in, inspector, Chunks::kTypeQorBezierPath, 0, 1, [&](std::uint64_t end) {
        return ReadPathBody(*this, in, end, [&](Curve& c) { Brushwise::ReadChunk(c, in, end); });
    });
}

void CQorCurvePath::WriteChunk(IArchiverStream& out) const
{
    Chunks::WriteCornerCurvePathWithoutFlags(*this, Chunks::ChunkTypeVersion(Chunks::kTypeQorCurvePath, 1), out);
}

std::uint32_t CQorCurvePath::ReadChunk(IArchiverStream& in, INodeReadInspector* inspector)
{
    return ReadPathChunk(in, inspector, Chunks::kTypeQorCurvePath, 1, 1, [&](std::uint64_t end) {
        return ReadPathBody(*this, in, end, [&](Curve& c) { Brushwise::ReadChunk(c, in, true, end); });
    });
}

void CQorBezierPath::AddCurveWithPointTriples(const PointF* points, const StatesBezierPoint* states, std::size_t count)
{
    Curve& curve = curves.emplace_back();
    if (count == 0 || !points || !states)
        return;
    curve.points.assign(points, points + count);
    curve.states.assign(states, states + count);
}

void CQorBezierPath::AddCurveWithPointTriples(const PointI* points, const StatesBezierPoint* states, std::size_t count)
{
    Curve& curve = curves.emplace_back();
    if (count == 0 || !points || !states)
        return;
    curve.points.reserve(count);
    for (std::size_t i = 0; i < count; ++i)
        curve.points.push_back({static_cast<float>(points[i].x), static_cast<float>(points[i].y)});
    curve.states.assign(states, states + count);
}

CurveSections SplitUpBezierPointCurve(const CCurve<StatesBezierPoint>& curve)
{
    CurveSections sections;
    const std::vector<PointF>& p = curve.points;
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
    copy->CopyPathFrom(*this);
    return copy;
}

void CQorCurvePath::AddCurve(const PointF* points, const int* cornerFlags, std::size_t count)
{
    Curve& curve = curves.emplace_back();
    if (count == 0 || !points || !cornerFlags)
        return;
    curve.points.reserve(count);
    curve.states.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        curve.points.push_back(points[i]);
        curve.states.push_back(cornerFlags[i] != 0 ? Corner : NonCorner);
    }
}

void CQorCurvePath::AddCurve(const PointI* points, const int* cornerFlags, std::size_t count)
{
    std::vector<PointF> converted;
    if (points)
        for (std::size_t i = 0; i < count; ++i)
            converted.push_back({static_cast<float>(points[i].x), static_cast<float>(points[i].y)});
    AddCurve(points ? converted.data() : nullptr, cornerFlags, count);
}

CurveSections CQorCurvePath::BreakupCurve(const Curve& curve) const
{
    const std::vector<PointF>& p = curve.points;
    const std::vector<StatesCornerNonCorner>& s = curve.states;
    const auto count = static_cast<std::uint32_t>(std::min(p.size(), s.size()));
    const std::vector<PointF> chain = Maths::QorCurveToPolyCubicBezier2(
        [&p](std::uint32_t i) { return p[i]; }, [&s](std::uint32_t i) { return s[i] == Corner; }, count,
        Maths::WrapAroundIfEndsMeet);
    CurveSections sections;
    for (std::size_t k = 0; 3 * k + 3 < chain.size(); ++k)
        sections.emplace_back(std::vector<PointF>{chain[3 * k], chain[3 * k + 1], chain[3 * k + 2], chain[3 * k + 3]},
                              PathCurveCubic);
    return sections;
}

std::unique_ptr<CNode> CQorCurvePath::CloneSelf() const
{
    auto copy = std::make_unique<CQorCurvePath>();
    copy->CopyPathFrom(*this);
    return copy;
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

/*
 * Traces the connected area around a seed pixel into line objects for a shape list. ProcessSilent
 * checks its input, builds a bordered map with InitBWMap and starts BeginProcess, whose stages
 * work one after another on that same map: the flood fill isolates the area, the thinning reduces
 * it, and ProcessPaths lets the engine read paths from it and create the objects. The setters
 * store the trace type and engine settings, so they must be called before a run. Between stages
 * the reporter is told the progress and asked whether to stop.
 */
#include "CanFileManager/SatinTrace/QuickSatin.h"

#include "CanFileManager/SatinTrace/QuickSatinImpl.h"
#include "CanFileManager/SatinTrace/SatinTrace.h"
#include "CanFileManager/ShapeList.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace QorSoftware {

namespace {

// The engine settings the tracer starts it with.
constexpr int32_t kTracerStitchLength = 15;
constexpr int32_t kTracerSatinWidth = 10;
constexpr int32_t kTracerSatinDensity = 4;
constexpr int32_t kTracerSatinUnderlay = 0;

// Stage percentages of a run.
constexpr int kPercentComponent = 10;
constexpr int kPercentPrepare = 20;
constexpr int kPercentThin = 30;
constexpr int kPercentPaths = 40;

// The map's width and height for a bitmap of this size; false when the size is not
// positive or the map's pixel count does not fit 32 bits.
bool MapDimensions(SizeI size, int32_t& width, int32_t& height)
{
    if (size.width <= 0 || size.height <= 0)
        return false;
    const int64_t w = int64_t(size.width) + 2 * CQuickSatin::kMargin;
    const int64_t h = int64_t(size.height) + 2 * CQuickSatin::kMargin;
    // Each side can fit while the product does not: 50000 by 50000 is 2.5 billion pixels, above
    // 2147483647. Later code multiplies the two as 32-bit values and relies on this test.
    if (w > std::numeric_limits<int32_t>::max() || h > std::numeric_limits<int32_t>::max() ||
        w * h > std::numeric_limits<int32_t>::max())
        return false;
    width = int32_t(w);
    height = int32_t(h);
    return true;
}

// The last point of the list's last object; the point itself when there is none.
PointI ResolveUnset(PointI p, const ShapeListObjects::CShapeList& list)
{
    if (!SatinTrace::IsUnset(p) || list.empty())
        return p;
    const auto& last = list.entries().back();
    if (!last || !last->object)
        return p;
    const PointI* point = last->object->GetLastPoint(nullptr);
    return point != nullptr ? *point : p;
}

} // namespace

CQuickSatin::CQuickSatin() : m_engine(std::make_unique<CQuickSatin_Impl>())
{
    for (int32_t i = 0; i < kElementCount; ++i) {
        m_elements[size_t(i)].SetSimple();
        m_elements[size_t(i)].SetInfo(GetSimpInitInfoList(i));
    }
    m_pendingSeeds.reserve(kPendingSeedReserve);
    m_engine->runningStitchLength = kTracerStitchLength;
    m_engine->satinWidth = kTracerSatinWidth;
    m_engine->satinDensity = kTracerSatinDensity;
    m_engine->satinUnderlay = kTracerSatinUnderlay;
    m_engine->controlPointReduction = SatinTrace::kDefaultTracePrecision;
}

CQuickSatin::~CQuickSatin() = default;

// The last of these setters called decides the trace type. Engine values that it does not set keep
// what the constructor or an earlier call left there, such as the satin width after a change from
// border to double.
void CQuickSatin::SetDoubleTraceParams(int32_t stitchLength)
{
    m_traceType = kTraceDouble;
    m_engine->runningStitchLength = stitchLength;
}

void CQuickSatin::SetQuadTraceParams(int32_t stitchLength)
{
    m_traceType = kTraceQuadruple;
    m_engine->runningStitchLength = stitchLength;
}

void CQuickSatin::SetBorderParams(int32_t density, int32_t width, int32_t underlay, int32_t stitchLength)
{
    m_traceType = kTraceSatinLine;
    m_engine->satinDensity = density;
    m_engine->satinWidth = width;
    m_engine->satinUnderlay = underlay;
    m_engine->runningStitchLength = stitchLength;
}

void CQuickSatin::SetSingleTraceParams(int32_t stitchLength)
{
    m_traceType = kTraceSingle;
    m_engine->runningStitchLength = stitchLength;
}

void CQuickSatin::SetMotifParams(const ShapeListObjects::MotifParameters::MotifLineParams& params)
{
    m_traceType = kTraceMotif;
    m_engine->motifParams = params;
}

void CQuickSatin::SetReduceControlPoints(optional<Maths::ReduceControlPointsPrecision> precision)
{
    m_engine->controlPointReduction = precision;
}

// CopyUnprocessedPath starts the box again at the seed, so a box set before ProcessSilent does not
// survive the run.
void CQuickSatin::SetBox(RectI box)
{
    m_left = box.left;
    m_top = box.top;
    m_right = box.right;
    m_bottom = box.bottom;
}

bool CQuickSatin::ProcessSilent(const int32_t* bitmap, SizeI size, PointI seed, ShapeListObjects::CShapeList& list,
                                bool flag, PointI start, PointI end)
{
    int32_t width = 0;
    int32_t height = 0;
    if (bitmap == nullptr || !MapDimensions(size, width, height))
        return false;
    // A seed outside the picture would start the flood fill outside the map.
    if (seed.x < 0 || seed.y < 0 || seed.x >= size.width || seed.y >= size.height)
        return false;
    // InitBWMap reads the size from the member, so this has to be stored first.
    m_inputSize = size;
    m_seed = seed;
    if (!InitBWMap(bitmap))
        return false;

    QSThreadData data;
    data.list = &list;
    data.tracer = this;
    data.flag = flag;
    // An unset point becomes the last point of the list's last object, so new lines can follow on
    // from it. With no such object it stays unset, and ProcessPaths then skips the split for it.
    data.start = ResolveUnset(start, list);
    data.end = ResolveUnset(end, list);
    return BeginProcess(data);
}

bool CQuickSatin::BeginProcess(QSThreadData& data)
{
    // The list is handed on no earlier than ProcessPaths, which gives it to the engine as its last
    // step; a stop before that leaves the list as it was.
    if (m_traceType == kTraceUnset || data.list == nullptr || m_map.empty())
        return false;
    ReportProgress(kPercentComponent);
    if (ToStop())
        return false;
    CopyUnprocessedPath(m_seed.x + kMargin, m_seed.y + kMargin);
    ReportProgress(kPercentPrepare);
    if (ToStop())
        return false;
    ProcessForGoodThinning();
    ReportProgress(kPercentThin);
    if (ToStop())
        return false;
    if (!ProcessSThin())
        return false;
    ReportProgress(kPercentPaths);
    if (ToStop())
        return false;
    const ProgressBlock whole{0.0, 1.0};
    const bool result = ProcessPaths(*data.list, data.start, data.end, &whole);
    AssignProgressPosition(&whole, 1.0);
    return result;
}

bool CQuickSatin::InitBWMap(const int32_t* bitmap)
{
    int32_t width = 0;
    int32_t height = 0;
    if (bitmap == nullptr || !MapDimensions(m_inputSize, width, height))
        return false;
    DeleteMaps();
    m_mapWidth = width;
    m_mapHeight = height;
    m_pixelCount = width * height;
    m_map.assign(size_t(m_pixelCount), kBackground);
    m_marks.assign(size_t(m_pixelCount), kUnmarked);
    const size_t w = size_t(m_inputSize.width);
    for (int32_t y = 0; y < m_inputSize.height; ++y) {
        const int32_t* row = bitmap + size_t(y) * w;
        // Picture pixel (x, y) sits at (x + kMargin, y + kMargin) in the map. Nonzero pixels begin
        // as kUnreached and become kInk when the fill gets to them.
        uint8_t* out = &MapAt(kMargin, y + kMargin);
        for (size_t x = 0; x < w; ++x)
            if (row[x] != 0)
                out[x] = kUnreached;
    }
    return true;
}

void CQuickSatin::DeleteMaps()
{
    // Swapping with an empty vector releases the memory, which clear() would keep.
    std::vector<uint8_t>().swap(m_map);
    std::vector<uint8_t>().swap(m_marks);
}

void CQuickSatin::CUP_FloodFill(int32_t x, int32_t y)
{
    if (MapAt(x, y) != kUnreached)
        return;
    // The budget bounds the recursion depth, and with it the stack. Once it is used up, unreached
    // pixels are queued instead of filled. One pixel may be queued several times; the test above
    // makes the later entries do nothing.
    if (m_floodBudget >= kFloodBudget) {
        m_pendingSeeds.push_back({x, y});
        return;
    }
    // The pixel is marked before its neighbours are visited, or they would call back here without
    // end.
    MapAt(x, y) = kInk;
    ++m_floodBudget;
    m_left = std::min(m_left, x);
    m_right = std::max(m_right, x);
    m_top = std::min(m_top, y);
    m_bottom = std::max(m_bottom, y);
    for (int32_t dy = -1; dy <= 1; ++dy)
        for (int32_t dx = -1; dx <= 1; ++dx) {
            if (dx == 0 && dy == 0)
                continue;
            const int32_t nx = x + dx;
            const int32_t ny = y + dy;
            if (nx >= 0 && ny >= 0 && nx < m_mapWidth && ny < m_mapHeight)
                CUP_FloodFill(nx, ny);
        }
}

void CQuickSatin::CUP_FillController(int32_t x, int32_t y)
{
    for (;;) {
        // Each queued pixel gets a fresh budget, and the area is complete once a fill leaves
        // nothing in the queue. The entry is copied and removed before the next fill, which may
        // add to the same vector.
        m_floodBudget = 0;
        CUP_FloodFill(x, y);
        if (m_pendingSeeds.empty())
            return;
        x = m_pendingSeeds.back().x;
        y = m_pendingSeeds.back().y;
        m_pendingSeeds.pop_back();
    }
}

void CQuickSatin::CopyUnprocessedPath(int32_t x, int32_t y)
{
    m_left = m_right = x;
    m_top = m_bottom = y;
    CUP_FillController(x, y);
    if (m_left > kBoxWidening - 1)
        m_left -= kBoxWidening;
    if (m_top > kBoxWidening - 1)
        m_top -= kBoxWidening;
    // Near the far edge the box ends at the map's width or height, one past the last pixel, while
    // a left or top too close to 0 stays where it is.
    m_right = m_right < m_mapWidth - kBoxWidening ? m_right + kBoxWidening : m_mapWidth;
    m_bottom = m_bottom < m_mapHeight - kBoxWidening ? m_bottom + kBoxWidening : m_mapHeight;
    // Pixels the fill never reached belong to other areas and are erased, so the thinning and path
    // search see this one alone. A seed on background leaves the map empty.
    for (uint8_t& pixel : m_map)
        if (pixel != kInk)
            pixel = kBackground;
}

bool CQuickSatin::ProcessSThin()
{
    clean();
    acuteAngleEmphasis();
    if (!ZSThinning())
        return false;
    for (int32_t i = 0; i < kSimplifySweeps; ++i)
        Simplify(m_map, kSimplifyElements);
    return true;
}

bool CQuickSatin::ProcessPaths(ShapeListObjects::CShapeList& list, PointI start, PointI end, const ProgressBlock* block)
{
    CQuickSatin_Impl& engine = *m_engine;
    engine.traceType = m_traceType;
    if (!engine.GetPaths(m_map.data(), Box(), {m_mapWidth, m_mapHeight}, kMaxJunctions))
        return false;
    AssignProgressPosition(block, 0.5);
    if (ToStop())
        return false;
    // The engine read map coordinates, while start and end are in picture coordinates; the margin
    // has to come off before the closest path is sought.
    engine.OffsetPaths({-kMargin, -kMargin});
    AssignProgressPosition(block, 0.6);
    if (ToStop())
        return false;
    if (!SatinTrace::IsUnset(start))
        engine.SplitClosestPath(start);
    AssignProgressPosition(block, 0.7);
    if (ToStop())
        return false;
    if (!SatinTrace::IsUnset(end))
        engine.SplitClosestPath(end);
    AssignProgressPosition(block, 0.8);
    if (ToStop())
        return false;
    // This follows both splits so that it works on the paths as they finally stand.
    engine.FindPathDivivirivity();
    AssignProgressPosition(block, 0.9);
    if (ToStop())
        return false;
    engine.CreateCanObjects(list, start, end);
    return true;
}

std::pair<bool, std::vector<std::vector<PointI>>> CQuickSatin::ProcessPathsToPixelLinesOnly(const int32_t* bitmap,
                                                                                           SizeI size)
{
    std::pair<bool, std::vector<std::vector<PointI>>> failed{false, {}};
    int32_t width = 0;
    int32_t height = 0;
    if (bitmap == nullptr || !MapDimensions(size, width, height))
        return failed;
    const size_t count = size_t(size.width) * size_t(size.height);
    // The seed is the first pixel of value exactly 1, although the map counts any nonzero value as
    // ink; only the area containing that seed is traced. In a picture 100 wide, index 250 is the
    // seed (50, 2).
    const int32_t* first = std::find(bitmap, bitmap + count, 1);
    if (first == bitmap + count)
        return failed;
    const size_t index = size_t(first - bitmap);

    CQuickSatin tracer;
    tracer.m_traceType = kTraceDouble;
    tracer.m_inputSize = size;
    tracer.m_seed = {int32_t(index % size_t(size.width)), int32_t(index / size_t(size.width))};
    tracer.InitBWMap(bitmap);
    tracer.CopyUnprocessedPath(tracer.m_seed.x + kMargin, tracer.m_seed.y + kMargin);
    tracer.ProcessForGoodThinning();
    if (!tracer.ProcessSThin())
        return failed;
    CQuickSatin_Impl& engine = *tracer.m_engine;
    engine.traceType = kTraceDouble;
    if (!engine.GetPaths(tracer.m_map.data(), tracer.Box(), {tracer.m_mapWidth, tracer.m_mapHeight}, kMaxJunctions))
        return failed;
    engine.OffsetPaths({-kMargin, -kMargin});
    if (tracer.ToStop())
        return failed;
    // The paths are copied because the engine goes away with the local tracer.
    std::vector<std::vector<PointI>> paths(engine.Paths().begin(), engine.Paths().end());
    return {true, std::move(paths)};
}

void CQuickSatin::AssignProgressPosition(const ProgressBlock* block, double position)
{
    m_reporter.ReportAt(block, position);
}

void CQuickSatin::ReportProgress(int percent) { m_reporter.Report(percent); }

bool CQuickSatin::ToStop() { return m_reporter.ToStop(); }

int32_t CQuickSatin::ToBinary(const std::string& text)
{
    // The first character becomes the highest bit, so "101" gives 5; anything but '1' counts as 0.
    // Beyond 32 characters the earliest bits are shifted out, which is well defined for an
    // unsigned value.
    uint32_t value = 0;
    for (char c : text)
        value = (value << 1) | (c == '1' ? 1u : 0u);
    return int32_t(value);
}

void CQuickSatin::SwapBits(int32_t& value, int32_t i, int32_t j)
{
    // Positions count from 1 at the lowest bit and must lie within 1 to 32, since a shift by 32 or
    // more is undefined. Equal bits need no change; unequal ones are both flipped: 5 (101) with
    // positions 1 and 2 becomes 6 (110).
    const uint32_t v = uint32_t(value);
    const uint32_t bi = (v >> (i - 1)) & 1u;
    const uint32_t bj = (v >> (j - 1)) & 1u;
    if (bi != bj)
        value = int32_t(v ^ ((1u << (i - 1)) | (1u << (j - 1))));
}

} // namespace QorSoftware

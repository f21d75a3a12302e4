#include "Seamio/Containers/SDC_StitchDataContainer.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "Seamio/Containers/ThreadPortionCalculator.h"
#include "Seamio/Interfaces/ifcSDStitchXy.h"
#include "Seamio/Interfaces/ifcSDStitchXyz.h"
#include "Seamio/Services/FloatingPointUtility.h"
#include "Seamio/Services/TraceFile.h"

namespace {
using SeamioDetail::add32;
using SeamioDetail::mul32;

// A chunk from a file may carry any resolution: products wrap instead of trapping.
int scaled(int step, int resolution) { return mul32(step, resolution); }

// The look-ahead the thread-portion calculator needs before its first stitch.
constexpr int kCalculatorLead = 2;
} // namespace

SDC_StitchDataContainer::SDC_StitchDataContainer() { initRelations(); }

SDC_StitchDataContainer::SDC_StitchDataContainer(SD_STITCH_DATA d)
    : RCObject(kGuardPriority),
      m_containerType(d.containerType),
      m_version(d.version),
      m_resolutionX(d.resolutionX),
      m_resolutionY(d.resolutionY),
      m_resolutionZ(d.resolutionZ),
      m_data(d.data),
      m_size(d.data ? d.size : 0)
{
    initRelations();
}

SDC_StitchDataContainer::SDC_StitchDataContainer(const SDC_StitchDataContainer* source) : RCObject(kGuardPriority)
{
    initRelations();
    if (!source) return;
    m_containerType = source->m_containerType;
    m_version = source->m_version;
    m_resolutionX = source->m_resolutionX;
    m_resolutionY = source->m_resolutionY;
    m_resolutionZ = source->m_resolutionZ;
    m_size = source->m_size;
    if (source->m_data && m_size) {
        m_data = new unsigned char[m_size];
        std::memcpy(m_data, source->m_data, m_size);
    } else {
        m_size = 0;
    }
    *itsSDS_PatternProperties = *source->itsSDS_PatternProperties;
}

SDC_StitchDataContainer::~SDC_StitchDataContainer()
{
    delete[] m_data;
    cleanUpRelations();
}

SDS_PatternProperties* SDC_StitchDataContainer::newItsSDS_PatternProperties()
{
    delete itsSDS_PatternProperties;
    itsSDS_PatternProperties = new SDS_PatternProperties();
    return itsSDS_PatternProperties;
}

void SDC_StitchDataContainer::deleteItsSDS_PatternProperties()
{
    delete itsSDS_PatternProperties;
    itsSDS_PatternProperties = nullptr;
}

SD_DYNAMIC_PROPERTIES SDC_StitchDataContainer::GetDynamicProperties() const
{
    return itsSDS_PatternProperties->GetDynamicProperties();
}

SD_GEOMETRIC_PROPERTIES SDC_StitchDataContainer::GetGeometricProperties() const
{
    return itsSDS_PatternProperties->GetGeometricProperties();
}

void SDC_StitchDataContainer::PostInitialize() { updateProperties(); }

void SDC_StitchDataContainer::SetStartingPosition(int x)
{
    SD_GEOMETRIC_PROPERTIES g = itsSDS_PatternProperties->GetGeometricProperties();
    g.startPosition = x;
    itsSDS_PatternProperties->SetGeometricProperties(g);
}

SD_STITCH_DATA SDC_StitchDataContainer::GetStitchDataInfo() const
{
    SD_STITCH_DATA d;
    d.containerType = m_containerType;
    d.version = m_version;
    d.resolutionX = m_resolutionX;
    d.resolutionY = m_resolutionY;
    d.resolutionZ = m_resolutionZ;
    d.data = m_data;
    d.size = m_size;
    return d;
}

std::size_t SDC_StitchDataContainer::bytesAfter(const unsigned char* p) const
{
    std::uintptr_t a = address(p), start = address(m_data);
    if (!m_data || a < start || a >= start + m_size) return 0;
    return start + m_size - a;
}

std::size_t SDC_StitchDataContainer::bytesBefore(const unsigned char* p) const
{
    std::uintptr_t a = address(p), start = address(m_data);
    if (!m_data || a < start || a > start + m_size) return 0;
    return a - start;
}

int SDC_StitchDataContainer::decodeForward(RecordDecoder decode, unsigned char*& p, int& isStitch, short& dx,
    short& dy, short& dz, SD_COMMAND& command) const
{
    if (!p) {
        isStitch = 0;
        return kDecodeEnd;
    }
    if (isDoneFWD(p)) return kDecodeEnd;
    // A position before the chunk has no bytes to read.
    return decodeAt(decode, p, bytesAfter(p), isStitch, dx, dy, dz, command);
}

int SDC_StitchDataContainer::decodeBackward(RecordDecoder decode, RecordStartFinder findStart, unsigned char*& p,
    int& isStitch, short& dx, short& dy, short& dz, SD_COMMAND& command) const
{
    if (!p) {
        isStitch = 0;
        return kDecodeEnd;
    }
    if (IsDone(p, SD_DIRECTION_BACKWARD)) return kDecodeEnd;
    std::size_t before = bytesBefore(p);
    if (before < 2) {
        // A lone byte at the start is no record; the walk has passed the start.
        p = moved(p, -2);
        return kDecodeEnd;
    }
    const unsigned char* pair = p - 2;
    if (pair[0] != kEscape) {
        decodeShortStitch(pair, isStitch, dx, dy, dz, command);
        p -= 2;
        return kDecodeOk;
    }
    const unsigned char* start = findStart(pair, before - 2);
    if (!start || !decode(start, bytesAfter(start), isStitch, dx, dy, dz, command)) return kDecodeMalformed;
    p = const_cast<unsigned char*>(start);
    return kDecodeOk;
}

bool SDC_StitchDataContainer::IsRewinded(const unsigned char* p, SD_DIRECTION direction) const
{
    if (direction == SD_DIRECTION_FORWARD) return address(p) < address(m_data);
    return address(p) > address(m_data) + m_size;
}

unsigned char* SDC_StitchDataContainer::GetFirstStitchData(SD_DIRECTION direction) const
{
    if (direction == SD_DIRECTION_FORWARD) return m_data;
    unsigned char* p = moved(m_data, m_size);
    ifcSDStitchXyz scratch;
    GetNextStitch(p, SD_DIRECTION_BACKWARD, scratch);
    return p;
}

bool SDC_StitchDataContainer::IsFirstStitch(const unsigned char* p, SD_DIRECTION direction) const
{
    if (direction == SD_DIRECTION_FORWARD) return p == m_data;
    return p == GetFirstStitchData(SD_DIRECTION_BACKWARD);
}

int SDC_StitchDataContainer::nextRecord(unsigned char*& p, SD_DIRECTION direction, short& dx, short& dy, short& dz,
    SD_COMMAND& command) const
{
    if (IsRewinded(p, direction)) {
        p = GetFirstStitchData(direction);
        return 0;
    }
    int isStitch = 0;
    return getStitchCoord(p, direction, isStitch, dx, dy, dz, command) == kDecodeOk ? 1 : -1;
}

bool SDC_StitchDataContainer::GetNextStitch(unsigned char*& p, SD_DIRECTION direction, ifcSDStitchXyz& stitch) const
{
    short dx = 0, dy = 0, dz = 0;
    SD_COMMAND command = 0;
    int got = nextRecord(p, direction, dx, dy, dz, command);
    if (got == 1) {
        stitch.setM_command(command);
        stitch.setM_x(static_cast<float>(scaled(dx, m_resolutionX)));
        stitch.setM_y(static_cast<float>(scaled(dy, m_resolutionY)));
        stitch.setM_z(static_cast<float>(scaled(dz, m_resolutionZ)));
    }
    return got < 0;
}

bool SDC_StitchDataContainer::GetNextStitch(unsigned char*& p, SD_DIRECTION direction, SD_STITCH_UM& stitch) const
{
    short dx = 0, dy = 0, dz = 0;
    SD_COMMAND command = 0;
    int got = nextRecord(p, direction, dx, dy, dz, command);
    if (got == 1) {
        stitch.command = command;
        stitch.x = VFIXED(scaled(dx, m_resolutionX));
        stitch.y = VFIXED(scaled(dy, m_resolutionY));
        stitch.z = VFIXED(scaled(dz, m_resolutionZ));
    }
    return got < 0;
}

bool SDC_StitchDataContainer::GetNextStitch(unsigned char*& p, SD_DIRECTION direction, ifcSDStitchXy& stitch) const
{
    short dx = 0, dy = 0, dz = 0;
    SD_COMMAND command = 0;
    int got = nextRecord(p, direction, dx, dy, dz, command);
    if (got == 1) {
        stitch.setM_command(command);
        stitch.setM_x(VFIXED(scaled(dx, m_resolutionX)));
        stitch.setM_y(VFIXED(scaled(dy, m_resolutionY)));
    }
    return got < 0;
}

unsigned char* SDC_StitchDataContainer::GoToStitch(bool (*skip)(SD_COMMAND), unsigned int n,
    SD_STITCH_UM& position) const
{
    int sumX = 0, sumY = 0, sumZ = 0;
    unsigned char* current = m_data;
    unsigned char* ahead = m_data;
    unsigned int i = 1;
    if (skip) {
        while (!isDoneFWD(current)) {
            int isStitch = 0;
            short dx = 0, dy = 0, dz = 0;
            SD_COMMAND command = 0;
            if (nextFWD(ahead, isStitch, dx, dy, dz, command) != kDecodeOk) {
                sumX = sumY = sumZ = 0;
                break;
            }
            if (!skip(command)) {
                if (n <= i) break;
                ++i;
            }
            sumX = add32(sumX, dx);
            sumY = add32(sumY, dy);
            sumZ = add32(sumZ, dz);
            current = ahead;
        }
    }
    position.x = VFIXED(scaled(m_resolutionX, sumX)) + scaled(m_resolutionZ, sumZ);
    position.y = VFIXED(scaled(m_resolutionY, sumY));
    return current;
}

void SDC_StitchDataContainer::GetCoveredArea(AffineTransform const& transform, Rect_T<int>& area) const
{
    getCoveredAreaFwd(transform, area);
}

void SDC_StitchDataContainer::GetCoveredArea(AffineTransform const& transform, Rect_T<int>& area,
    SD_DIRECTION direction) const
{
    if (direction == SD_DIRECTION_FORWARD) getCoveredAreaFwd(transform, area);
    else getCoveredAreaBwd(transform, area);
}

namespace {
struct Bounds {
    int minX, maxX, minY, maxY;
    explicit Bounds(const Coordinate_T<int>& p) : minX(p.x), maxX(p.x), minY(p.y), maxY(p.y) {}
    void widen(const Coordinate_T<int>& p)
    {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    void store(Rect_T<int>& area) const { area.SetBounds(minX, minY, maxX, maxY); }
};
} // namespace

void SDC_StitchDataContainer::coveredArea(AffineTransform const& transform, Rect_T<int>& area,
    SD_DIRECTION direction) const
{
    int X = 0, Y = 0;
    Coordinate_T<int> point(0, 0);
    transform.TransformPoint(point);
    Bounds bounds(point);
    // Backward the walk starts behind the last record; the steps add up the same way.
    unsigned char* p = direction == SD_DIRECTION_FORWARD ? m_data : moved(m_data, m_size);
    while (!IsDone(p, direction)) {
        int isStitch = 0;
        short dx = 0, dy = 0, dz = 0;
        SD_COMMAND command = 0;
        int result = direction == SD_DIRECTION_FORWARD ? nextFWD(p, isStitch, dx, dy, dz, command)
                                                       : getStitchCoord(p, direction, isStitch, dx, dy, dz, command);
        if (result != kDecodeOk) break;
        X = add32(X, add32(scaled(dx, m_resolutionX), scaled(dz, m_resolutionZ)));
        Y = add32(Y, scaled(dy, m_resolutionY));
        point.set(X, Y);
        transform.TransformPoint(point);
        bounds.widen(point);
    }
    bounds.store(area);
}

void SDC_StitchDataContainer::getCoveredAreaFwd(AffineTransform const& transform, Rect_T<int>& area) const
{
    coveredArea(transform, area, SD_DIRECTION_FORWARD);
}

void SDC_StitchDataContainer::getCoveredAreaBwd(AffineTransform const& transform, Rect_T<int>& area) const
{
    coveredArea(transform, area, SD_DIRECTION_BACKWARD);
}

void SDC_StitchDataContainer::GetThreadFeed(AffineTransform const& transform, ThreadPortionCalculatorEmb* calc,
    int& feed, int* traceFlag) const
{
    if (!calc) return;
    feed = 0;
    calc->Reset();
    ThreadPortionCalculatorInputParams in;
    ThreadPortionCalculatorOutputParamsEmb out;
    int index = 1;
    int lookAhead = 0;
    bool tracing = traceFlag && *traceFlag && gTraceFile;
    const bool identity = transform.IsIdentity();

    // The next plain stitch as a transformed vector; false at the end or a bad record.
    unsigned char* p = m_data;
    auto nextPlain = [&](Coordinate_T<int>& vector) {
        while (!isDoneFWD(p)) {
            int isStitch = 0;
            short dx = 0, dy = 0, dz = 0;
            SD_COMMAND command = 0;
            if (nextFWD(p, isStitch, dx, dy, dz, command) != kDecodeOk) return -1;
            if (command != 0) continue;
            vector.set(add32(scaled(dx, m_resolutionX), scaled(dz, m_resolutionZ)), scaled(dy, m_resolutionY));
            if (!identity) transform.TransformVector(vector);
            return 1;
        }
        return 0;
    };
    auto trace = [&]() {
        if (!tracing) return;
        gTraceFile->Lock();
        std::snprintf(gBuf, sizeof gBuf, "stitch index = %i", index);
        gTraceFile->WriteUnlocked(gBuf, traceFlag);
        std::snprintf(gBuf, sizeof gBuf, "x = %.2f", static_cast<double>(in.GetX()) / 1000.0);
        gTraceFile->WriteUnlocked(gBuf, traceFlag);
        std::snprintf(gBuf, sizeof gBuf, "y = %.2f", static_cast<double>(in.GetY()) / 1000.0);
        gTraceFile->WriteUnlocked(gBuf, traceFlag);
        std::snprintf(gBuf, sizeof gBuf, "stitch_length_comp = %.2f", static_cast<double>(out.stitch_length_comp) / 1000.0);
        gTraceFile->WriteUnlocked(gBuf, traceFlag);
        gTraceFile->Unlock();
    };
    auto calculate = [&]() {
        in.stitch_index = index;
        calc->Calculate(in, out);
        feed = add32(feed, out.stitch_length_comp);
        trace();
        ++index;
    };

    Coordinate_T<int> vector;
    while (lookAhead < kCalculatorLead) {
        int got = nextPlain(vector);
        if (got < 0) return;
        if (got == 0) break;
        in.AddStitch(vector.x, vector.y);
        ++lookAhead;
    }
    for (;;) {
        int got = nextPlain(vector);
        if (got < 0) return;
        if (got == 0) break;
        in.AddStitch(vector.x, vector.y);
        calculate();
    }
    // With fewer stitches than the lead the window is shifted on until the first
    // stitch is the current one, so a lone stitch is measured rather than the zero
    // vector before it.
    for (int missing = lookAhead; missing < kCalculatorLead; ++missing) in.AddStitch(0, 0);
    while (lookAhead > 0) {
        in.AddStitch(0, 0);
        --lookAhead;
        calculate();
    }
}

void SDC_StitchDataContainer::updateProperties()
{
    const int resX = m_resolutionX, resY = m_resolutionY, resZ = m_resolutionZ;
    int sumX = 0, sumY = 0;
    short sumZ = 0;
    int xsMin = 0, xsMax = 0, needleMin = 0, needleMax = 0, yMin = 0, yMax = 0;
    // Magnitudes kept in ints: a 16-bit |dx| of -32768 or a feed change of
    // 65535 units would wrap.
    int maxAbsDx = -32768, maxFeedChange = -32768;
    short maxDy = 0, minDy = 0, maxDz = 0, minDz = 0;
    int stitchCount = 0;
    unsigned int totalLength = 0;
    short firstDy = 0, prevDy = 0;
    bool sideMotion = false, has2 = false, has4 = false, has8 = false, has11 = false;
    bool lengthComputed = (resX == resY || resX == -resY) && resZ == 0;

    unsigned char* p = m_data;
    while (!isDoneFWD(p)) {
        int isStitch = 0;
        short dx = 0, dy = 0, dz = 0;
        SD_COMMAND command = 0;
        if (nextFWD(p, isStitch, dx, dy, dz, command) != kDecodeOk) return;
        has2 |= command == 2;
        has4 |= command == 4;
        has8 |= command == 8;
        has11 |= command == 11;
        if (!isStitch) continue;
        if (stitchCount == 0) firstDy = prevDy = dy;
        ++stitchCount;
        if (!sideMotion && dz != 0) {
            // From here on the extent with side motion is held in micrometres, in order.
            int a = scaled(xsMin, resX), b = scaled(xsMax, resX);
            xsMin = std::min(a, b);
            xsMax = std::max(a, b);
            sideMotion = true;
        }
        sumX = add32(sumX, dx);
        sumY = add32(sumY, dy);
        sumZ = static_cast<short>(sumZ + dz);
        int xs = sideMotion ? add32(scaled(sumZ, resZ), scaled(resX, sumX)) : sumX;
        xsMin = std::min(xsMin, xs);
        xsMax = std::max(xsMax, xs);
        needleMin = std::min(needleMin, sumX);
        needleMax = std::max(needleMax, sumX);
        yMin = std::min(yMin, sumY);
        yMax = std::max(yMax, sumY);
        int change = dy - prevDy;
        maxFeedChange = std::max(maxFeedChange, change < 0 ? -change : change);
        prevDy = dy;
        maxAbsDx = std::max(maxAbsDx, dx < 0 ? -static_cast<int>(dx) : static_cast<int>(dx));
        maxDy = std::max(maxDy, dy);
        minDy = std::min(minDy, dy);
        maxDz = std::max(maxDz, dz);
        minDz = std::min(minDz, dz);
        if (lengthComputed) {
            unsigned int length = 0;
            GetStitchLength(dx, dy, length);
            totalLength += length;
        }
    }
    if (stitchCount == 0) {
        xsMin = xsMax = needleMin = needleMax = yMin = yMax = 0;
        maxAbsDx = maxFeedChange = 0;
        firstDy = prevDy = 0;
    }
    if (resX < 0) {
        if (!sideMotion) std::swap(xsMin, xsMax);
        std::swap(needleMin, needleMax);
    }
    if (resY < 0) std::swap(yMin, yMax);

    SD_GEOMETRIC_PROPERTIES g = itsSDS_PatternProperties->GetGeometricProperties();
    g.minX = sideMotion ? xsMin : scaled(xsMin, resX);
    g.maxX = sideMotion ? xsMax : scaled(xsMax, resX);
    g.minY = scaled(yMin, resY);
    g.maxY = scaled(yMax, resY);
    g.endX = scaled(resX, sumX);
    g.endY = scaled(resY, sumY);
    g.endZ = scaled(sumZ, resZ);
    g.stitchCount = stitchCount;
    g.hasCommand11 = has11;
    g.hasSideMotion = sideMotion;
    g.minNeedleX = scaled(needleMin, resX);
    g.maxNeedleX = scaled(needleMax, resX);
    g.totalStitchLength = lengthComputed ? scaled(resX, static_cast<int>(totalLength)) : 0;
    itsSDS_PatternProperties->SetGeometricProperties(g);

    SD_DYNAMIC_PROPERTIES d;
    d.maxStepX = scaled(maxAbsDx, resX);
    d.maxFeedChange = scaled(maxFeedChange, resY);
    d.maxForwardFeed = scaled(maxDy < 0 ? -maxDy : maxDy, resY);
    d.maxBackwardFeed = scaled(minDy < 0 ? -minDy : minDy, resY);
    d.maxSideStep = scaled(maxDz, resZ);
    d.minSideStep = scaled(minDz, resZ);
    d.firstFeed = scaled(resY, firstDy);
    d.lastFeed = scaled(resY, prevDy);
    d.hasCommand2 = has2;
    d.hasCommand4 = has4;
    d.hasCommand8 = has8;
    // The repeat rule on the steps in units, each magnitude scaled by its axis.
    auto mag = [](int v) { return v < 0 ? SeamioDetail::sub32(0, v) : v; };
    if (sumX == 0) {
        d.maxStepXRepeated = d.maxStepX;
        d.maxFeedChangeRepeated = std::max(scaled(mag(prevDy - firstDy), resY), d.maxFeedChange);
    } else {
        d.maxStepXRepeated = std::max(scaled(mag(sumX), resX), d.maxStepX);
        d.maxFeedChangeRepeated = std::max({scaled(mag(prevDy), resY), scaled(mag(firstDy), resY), d.maxFeedChange});
    }
    itsSDS_PatternProperties->SetDynamicProperties(d);
}

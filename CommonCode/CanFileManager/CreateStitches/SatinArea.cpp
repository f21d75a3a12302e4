/*
 * Holds the direction lines of a satin area next to a geometry object that turns outline positions
 * into pixels, and keeps the process-wide slots where another geometry, stitcher or line generator
 * can replace the built-in one. Adding or moving a line by points asks the geometry first; with
 * the built-in geometry the line's points are then computed again from its index and fraction.
 * Recalculation takes no outline, so the geometry has to be told of a change through
 * MarkPixelLineAsOld beforehand. The two factories run under their slot's mutex, while the
 * stitcher is a plain atomic pointer.
 */
#include "CanFileManager/CreateStitches/SatinArea.h"

#include "CanFileManager/CreateStitches/SatinArea-Impl.h"
#include "CanFileManager/CreateStitches/SatinArea/SatinArea.h"
#include "CanFileManager/CreateStitches/SatinArea/SatinAreaDLG.h"

#include "Maths/Rounding.h"

#include <atomic>
#include <cmath>
#include <mutex>

namespace ShapeListObjects {

using QorSoftware::Maths::RoundHalfAwayFromZero;

namespace {

struct ImplSlot {
    std::mutex lock;
    CSatinArea_Impl::ImplFactory factory;
};

// A function-local static is built on first use, so Install may be called from the static
// initialiser of another source file.
ImplSlot& TheImplSlot()
{
    static ImplSlot slot;
    return slot;
}

// Null stands for the library's own stitcher. The pointer is not owned, so an installed object has
// to outlive every use.
std::atomic<ISatinAreaStitchShape*> g_stitchShape{nullptr};

struct DLGSlot {
    std::mutex lock;
    SatinAreaDLGFactory factory;
};

DLGSlot& TheDLGSlot()
{
    static DLGSlot slot;
    return slot;
}

} // namespace

void CSatinArea_Impl::Install(ImplFactory factory)
{
    auto& slot = TheImplSlot();
    std::lock_guard<std::mutex> guard(slot.lock);
    slot.factory = std::move(factory);
}

CSatinArea_Impl::CSatinArea_Impl()
{
    auto& slot = TheImplSlot();
    std::lock_guard<std::mutex> guard(slot.lock);
    // The factory runs with the slot locked, so it must not call Install or construct another
    // CSatinArea_Impl: the mutex is not recursive. A factory that returns null falls through to
    // the built-in geometry.
    if (slot.factory)
        m_impl = slot.factory();
    if (!m_impl)
        m_impl = MakePixelLineGeometry();
}

CSatinArea_Impl::~CSatinArea_Impl() = default;

void CSatinArea_Impl::MarkPixelLineAsOld(const PointI* points, const int32_t* types, int32_t first, int32_t count)
{
    m_impl->MarkPixelLineAsOld(points, types, first, count);
}

PointI CSatinArea_Impl::GetEdgePoint(int32_t segment, double fraction)
{
    return m_impl->GetEdgePoint(segment, fraction);
}

void CSatinArea_Impl::RecalculateLinePos(SatinAreaDirectionLine& line)
{
    line.point1 = line.edgePoint1 = GetEdgePoint(line.index1, line.fraction1);
    line.point2 = line.edgePoint2 = GetEdgePoint(line.index2, line.fraction2);
}

bool CSatinArea_Impl::AddDirectionLine(const PointI& from, const PointI& to)
{
    auto line = m_impl->FindDirectionLine(from, to);
    if (!line)
        return false;
    if (PixelLine())
        RecalculateLinePos(*line);
    m_lines.push_back(*line);
    return true;
}

bool CSatinArea_Impl::AddDirectionLine(double from, double to)
{
    SatinAreaDirectionLine line;
    // Floor keeps the fraction in [0, 1): 3.25 becomes index 3 and fraction 0.25.
    const double fs = std::floor(from), ts = std::floor(to);
    line.index1 = int32_t(fs);
    line.fraction1 = from - fs;
    line.index2 = int32_t(ts);
    line.fraction2 = to - ts;
    RecalculateLinePos(line);
    m_lines.push_back(line);
    return true;
}

void CSatinArea_Impl::RemoveLastDirectionLine()
{
    if (!m_lines.empty())
        m_lines.pop_back();
}

bool CSatinArea_Impl::AreDirectionLinesOK() { return m_impl->AreDirectionLinesOK(m_lines); }

bool CSatinArea_Impl::SetOnePoint(const PointI& point, int32_t line, int32_t end)
{
    if (line < 0 || size_t(line) >= m_lines.size() || end < 0 || end > 1)
        return false;
    const SatinAreaDirectionLine saved = m_lines[size_t(line)];
    const IImpl::EMoved how = m_impl->SetOnePoint(m_lines, line, point, end);
    if (how == IImpl::EMoved::No)
        return false;
    // Looked up after the call, because SetOnePoint receives the vector itself and could
    // reallocate it.
    SatinAreaDirectionLine& moved = m_lines[size_t(line)];
    if (PixelLine())
        RecalculateLinePos(moved);
    // The rules are asked once the points are refreshed, so they judge the line as it would be
    // stored. A single line or an AlongCurve move skips them.
    if (how == IImpl::EMoved::ToCheck && m_lines.size() >= 2 && !AreDirectionLinesOK()) {
        moved = saved;
        return false;
    }
    return true;
}

CSatinArea_Data* CSatinArea_Impl::PixelLine() { return PixelLineData(*m_impl); }

void CSatinArea_Impl::RepositionAllDirectionLines()
{
    for (auto it = m_lines.rbegin(); it != m_lines.rend(); ++it)
        RecalculateLinePos(*it);
}

void CSatinArea_Impl::RecalculateAllDirectionLines()
{
    // An end that moved less than this stayed on its part of the outline.
    constexpr double kKeptEndDistance = 3.0;
    const std::vector<SatinAreaDirectionLine> old = std::move(m_lines);
    m_lines.clear();
    // The limit is strict: an end that moved by (2, 2), about 2.83, counts as near, one that moved
    // by (3, 0) does not.
    auto near = [&](PointI a, PointI b) { return std::hypot(double(a.x) - b.x, double(a.y) - b.y) < kKeptEndDistance; };
    for (const auto& line : old) {
        SatinAreaDirectionLine copy = line;
        RecalculateLinePos(copy);
        // The second pair accepts a line whose two ends have changed places.
        const bool kept = (near(line.edgePoint1, copy.edgePoint1) && near(line.edgePoint2, copy.edgePoint2)) ||
                          (near(line.edgePoint1, copy.edgePoint2) && near(line.edgePoint2, copy.edgePoint1));
        if (kept)
            m_lines.push_back(copy);
        else
            (void)AddDirectionLine(line.point1, line.point2);
    }
    // A line that could not be found again has been dropped by now, so the old set comes back with
    // its positions read on the new outline.
    if (m_lines.size() < 2) {
        m_lines = old;
        RepositionAllDirectionLines();
    }
}

void CSatinArea_Impl::Copy(const CSatinArea_Impl& other)
{
    if (&other == this)
        return;
    m_lines = other.m_lines;
    m_impl = other.m_impl->Clone();
}

ISatinAreaStitchShape* GetSatinAreaStitchShape()
{
    ISatinAreaStitchShape* installed = g_stitchShape.load();
    return installed ? installed : &DefaultSatinAreaStitchShape();
}
void SetSatinAreaStitchShape(ISatinAreaStitchShape* generator) { g_stitchShape.store(generator); }

void CSatinArea_StitchShape(std::vector<std::vector<PointI>>& lines, const PointI* points, const int32_t* types,
                            int32_t count, const SSatinArea& area,
                            const std::vector<SatinAreaDirectionLine>& directionLines,
                            const CStitchManager::PatternInfo& pattern, bool curveHandling)
{
    if (auto* generator = GetSatinAreaStitchShape())
        generator->StitchShape(lines, points, types, count, area, directionLines, pattern, curveHandling);
}

void ISatinAreaDLG::GenerateArbitraryDirectionLine(ISatinArea& area)
{
    const MyObjPtsWithCorners* outline = area.GetOutline();
    if (!outline || outline->points.size() < 3)
        return;
    SatinAreaDirectionLine line;
    // Only the indices are set; fractions and points stay zero. With 7 outline points the line
    // runs from 0 to 3.
    line.index1 = 0;
    line.index2 = int32_t(outline->points.size() / 2);
    area.ReplaceDirectionLine0(line);
}

void InstallSatinAreaDLG(SatinAreaDLGFactory factory)
{
    auto& slot = TheDLGSlot();
    std::lock_guard<std::mutex> guard(slot.lock);
    slot.factory = std::move(factory);
}

std::unique_ptr<ISatinAreaDLG> MakeSatinAreaDLG()
{
    auto& slot = TheDLGSlot();
    std::lock_guard<std::mutex> guard(slot.lock);
    std::unique_ptr<ISatinAreaDLG> made;
    if (slot.factory)
        made = slot.factory();
    if (!made)
        made = MakeDefaultSatinAreaDLG();
    return made;
}

} // namespace ShapeListObjects

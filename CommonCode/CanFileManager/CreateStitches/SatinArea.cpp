#include "CanFileManager/CreateStitches/SatinArea.h"

#include "Maths/Rounding.h"

#include <atomic>
#include <cmath>
#include <mutex>

namespace ShapeListObjects {

using QorSoftware::Maths::RoundHalfAwayFromZero;

namespace {

// Without the generator subsystem: the outline's control points joined by straight
// segments, closed; no line finding, no layout rules.
class StraightSegments final : public CSatinArea_Impl::IImpl {
public:
    void MarkPixelLineAsOld(const PointI* points, const int32_t*, int32_t first, int32_t count) override
    {
        m_points.clear();
        if (points && count > 0 && first >= 0)
            m_points.assign(points + first, points + first + count);
    }
    PointI GetEdgePoint(int32_t segment, double fraction) override
    {
        const int32_t n = int32_t(m_points.size());
        if (segment < 0 || segment >= n || !(fraction >= 0 && fraction <= 1))
            return {0, 0};
        const PointI& a = m_points[size_t(segment)];
        const PointI& b = m_points[size_t((segment + 1) % n)];
        return {RoundHalfAwayFromZero(a.x + (double(b.x) - a.x) * fraction),
                RoundHalfAwayFromZero(a.y + (double(b.y) - a.y) * fraction)};
    }
    QorSoftware::optional<SatinAreaDirectionLine> FindDirectionLine(const PointI&, const PointI&) override
    {
        return {};
    }
    bool AreDirectionLinesOK(const std::vector<SatinAreaDirectionLine>&) override { return true; }
    bool SetOnePoint(SatinAreaDirectionLine&, const PointI&, int32_t) override { return false; }
    std::unique_ptr<IImpl> Clone() const override { return std::make_unique<StraightSegments>(*this); }

private:
    std::vector<PointI> m_points;
};

struct ImplSlot {
    std::mutex lock;
    CSatinArea_Impl::ImplFactory factory;
};

ImplSlot& TheImplSlot()
{
    static ImplSlot slot;
    return slot;
}

std::atomic<ISatinAreaStitchShape*> g_stitchShape{nullptr};

class BuiltInDLG final : public ISatinAreaDLG {
public:
    bool GenerateDirectionLines(ISatinArea&) override { return false; }
};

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
    if (slot.factory)
        m_impl = slot.factory();
    if (!m_impl)
        m_impl = std::make_unique<StraightSegments>();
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
    line.startPoint = line.startPoint2 = GetEdgePoint(line.startSegment, line.startFraction);
    line.endPoint = line.endPoint2 = GetEdgePoint(line.endSegment, line.endFraction);
}

bool CSatinArea_Impl::AddDirectionLine(const PointI& from, const PointI& to)
{
    auto line = m_impl->FindDirectionLine(from, to);
    if (!line)
        return false;
    m_lines.push_back(*line);
    return true;
}

bool CSatinArea_Impl::AddDirectionLine(double from, double to)
{
    SatinAreaDirectionLine line;
    const double fs = std::floor(from), ts = std::floor(to);
    line.startSegment = int32_t(fs);
    line.startFraction = from - fs;
    line.endSegment = int32_t(ts);
    line.endFraction = to - ts;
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
    return m_impl->SetOnePoint(m_lines[size_t(line)], point, end);
}

void CSatinArea_Impl::Copy(const CSatinArea_Impl& other)
{
    if (&other == this)
        return;
    m_lines = other.m_lines;
    m_impl = other.m_impl->Clone();
}

ISatinAreaStitchShape* GetSatinAreaStitchShape() { return g_stitchShape.load(); }
void SetSatinAreaStitchShape(ISatinAreaStitchShape* generator) { g_stitchShape.store(generator); }

void CSatinArea_StitchShape(std::vector<std::vector<PointI>>& lines, const PointI* points, const int32_t* types,
                            int32_t count, const SSatinArea& area,
                            const std::vector<SatinAreaDirectionLine>& directionLines,
                            const CStitchManager::PatternInfo& pattern, bool curveHandling)
{
    lines.clear();
    if (auto* generator = GetSatinAreaStitchShape())
        generator->StitchShape(lines, points, types, count, area, directionLines, pattern, curveHandling);
}

void ISatinAreaDLG::GenerateArbitraryDirectionLine(ISatinArea& area)
{
    const MyObjPtsWithCorners* outline = area.GetOutline();
    if (!outline || outline->points.size() < 3)
        return;
    SatinAreaDirectionLine line;
    line.startSegment = 0;
    line.endSegment = int32_t(outline->points.size() / 2);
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
        made = std::make_unique<BuiltInDLG>();
    return made;
}

} // namespace ShapeListObjects

#include "Brushwise/Draw/PathBase.h"

#include "Brushwise/Draw/IO/Chunks.h"
#include "Maths/CurveToPolyCubicBezier.h"

#include <algorithm>

namespace QorSoftware::Brushwise {

void CPathBase::WriteChunk(IArchiverStream&) const
{
    throw Chunks::ChunkWriteError();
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

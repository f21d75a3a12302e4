#include "Platform/Graphics/BezierPath.h"

namespace QorPlatform::Graphics {

void BezierPath::MoveToPoint(PointD p)
{
    m_elements.push_back(PathElement{PathElementKind::MoveTo, {p, {}, {}}});
    m_current = m_subpathStart = p;
}

void BezierPath::LineToPoint(PointD p)
{
    m_elements.push_back(PathElement{PathElementKind::LineTo, {p, {}, {}}});
    m_current = p;
}

void BezierPath::CurveToPoint(PointD end, PointD control1, PointD control2)
{
    m_elements.push_back(PathElement{PathElementKind::CurveTo, {control1, control2, end}});
    m_current = end;
}

void BezierPath::ClosePath()
{
    m_elements.push_back(PathElement{PathElementKind::ClosePath, {}});
    m_current = m_subpathStart;
}

} // namespace QorPlatform::Graphics

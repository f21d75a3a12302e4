/*
 * Answers reads for generated shapes through two hooks of the derived class: refreshLine makes the
 * line and getCurveCoordinates delivers its points. Operations that do not apply are logged under
 * the derived class's name and return null, 0 or an invalid status.
 */
#include "Seamio/Shapes/SDE_EmbroideryShapeGenerated.h"

#include <string>

#include "Seamio/Framework/LogError.h"

namespace {

ifcSDEmbroideryShape::ControlPoint_T endPoint(ifcSDEmbroideryShape::ControlPoint_T p)
{
    // An end is reported as sharp and connected however the line itself stores it.
    p.parameter = VFIXED(0);
    p.endPoint = 1;
    p.connected = 1;
    p.closed = 0;
    return p;
}

} // namespace

void SDE_EmbroideryShapeGenerated::notSupported(const char* operation) const
{
    // Building a std::string from null is undefined, so a null name is dropped without a log
    // entry.
    if (!operation) return;
    const std::string text = std::string(operation) + "() not supported";
    LogError(m_source, __LINE__, text.c_str());
}

void SDE_EmbroideryShapeGenerated::GetLine(std::list<LinePoint_T>& line) const
{
    line.clear();
    refreshLine();
    std::list<ControlPoint_T> points;
    getCurveCoordinates(points);
    // Every point is marked connected, as the line is one stroke without jumps.
    for (ControlPoint_T const& p : points) line.push_back({p.x, p.y, true});
}

void SDE_EmbroideryShapeGenerated::GetControlPoints(std::list<ControlPoint_T>& points) const
{
    points.clear();
    refreshLine();
    std::list<ControlPoint_T> line;
    getCurveCoordinates(line);
    // An empty line still has its two ends, at the origin.
    ControlPoint_T none;
    points.push_back(endPoint(line.empty() ? none : line.front()));
    points.push_back(endPoint(line.empty() ? none : line.back()));
}

int SDE_EmbroideryShapeGenerated::GetControlPointAt(int index, ControlPoint_T& point) const
{
    std::list<ControlPoint_T> points;
    GetControlPoints(points);
    // There are always exactly two points, so front and back are valid. Index 0 gives the start, 1
    // and -1 the end; 2 or -2 returns 0.
    if (index == 0) {
        point = points.front();
        return 1;
    }
    if (index == -1 || static_cast<unsigned int>(index) < points.size()) {
        point = points.back();
        return 1;
    }
    return 0;
}

void SDE_EmbroideryShapeGenerated::Transform(AffineTransform const& transform)
{
    // The identity would change nothing, so it passes without a report.
    if (!transform.IsIdentity()) notSupported("Transform");
}

Curve<float> const* SDE_EmbroideryShapeGenerated::GetCurve() const
{
    notSupported("GetCurve");
    return nullptr;
}

ifcSDEmbroideryShapeSegment* SDE_EmbroideryShapeGenerated::CreateSegment()
{
    notSupported("CreateSegment");
    return nullptr;
}

SDE_IfcEmbroideryShape* SDE_EmbroideryShapeGenerated::Clone() const
{
    notSupported("Clone");
    return nullptr;
}

int SDE_EmbroideryShapeGenerated::Align(bool, std::list<Window_T<float>>&)
{
    notSupported("Align");
    return kAlignInvalid;
}

int SDE_EmbroideryShapeGenerated::operator==(ifcSDEmbroideryShape const&) const
{
    notSupported("operator==");
    return 0;
}

#pragma once
// A shape of straight segments between its control points, standing in for
// the curve shapes in tests: its line has a point every step micrometres along
// each segment (exact on axis-parallel segments), and it lays windows along
// that line by the width and height alignment and the gap.
#include <algorithm>
#include <cmath>
#include <list>
#include <utility>
#include <vector>

#include "Seamio/Interfaces/ifcSDEmbroideryShapeFactory.h"
#include "Seamio/Shapes/SDE_IfcEmbroideryShape.h"

namespace shapetest {

using ControlPoint = ifcSDEmbroideryShape::ControlPoint_T;
using LinePoint = ifcSDEmbroideryShape::LinePoint_T;

inline ControlPoint Point(int x, int y, bool sharp = true, bool connected = true, bool closed = false)
{
    ControlPoint p;
    p.x = x;
    p.y = y;
    p.parameter = VFIXED(1);
    p.endPoint = sharp ? 1 : 0;
    p.connected = connected ? 1 : 0;
    p.closed = closed ? 1 : 0;
    return p;
}

class PolylineShape : public SDE_IfcEmbroideryShape {
public:
    explicit PolylineShape(std::vector<ControlPoint> points = {}, int step = 1000) : m_points(std::move(points)), m_step(step)
    {
        if (!m_points.empty()) m_points.back().connected = 0;
    }

    int fragments = 0;
    std::vector<AffineTransform> transforms;

    PolylineShape* Clone() const override { return new PolylineShape(*this); }
    SDE_IfcEmbroideryShape& operator=(ifcSDEmbroideryShape const& other) override
    {
        if (auto const* o = dynamic_cast<PolylineShape const*>(&other)) *this = *o;
        return *this;
    }
    PolylineShape& operator=(PolylineShape const&) = default;
    PolylineShape(PolylineShape const&) = default;

    void GetAlignment(SD_ALIGNMENT_WIDTH& w, SD_ALIGNMENT_HEIGHT& h, int& gap) const override
    {
        w = m_width;
        h = m_height;
        gap = m_gap;
    }
    void GetAlignmentFixAngle(bool& fixed, short& angle) const override
    {
        fixed = m_fixed;
        angle = m_fixedAngle;
    }
    void GetAlignmentGap(int& gap) const override { gap = m_gap; }
    void GetAlignmentHeight(SD_ALIGNMENT_HEIGHT& h) const override { h = m_height; }
    void GetAlignmentSide(SD_ALIGNMENT_SIDE& side) const override { side = m_side; }
    void GetAlignmentWidth(SD_ALIGNMENT_WIDTH& w) const override { w = m_width; }
    int GetControlPointAt(int index, ControlPoint& point) const override
    {
        if (index < 0 || index >= static_cast<int>(m_points.size())) return 0;
        point = m_points[static_cast<std::size_t>(index)];
        return 1;
    }
    void GetControlPoints(std::list<ControlPoint>& points) const override { points.assign(m_points.begin(), m_points.end()); }
    void GetLine(std::list<LinePoint>& line) const override
    {
        line.clear();
        const std::vector<ControlPoint> points = drawn();
        for (std::size_t i = 0; i < points.size(); ++i) {
            ControlPoint const& a = points[i];
            line.push_back({a.x, a.y, i + 1 == points.size() || a.connected != 0});
            if (i + 1 == points.size() || !a.connected) continue;
            ControlPoint const& b = points[i + 1];
            const double len = std::hypot(double(b.x - a.x), double(b.y - a.y));
            for (double s = m_step; s < len; s += m_step)
                line.push_back({static_cast<int>(std::lround(a.x + (b.x - a.x) * s / len)),
                    static_cast<int>(std::lround(a.y + (b.y - a.y) * s / len)), true});
        }
    }
    void GetLineLength(unsigned int& length) const override
    {
        double total = 0;
        for (auto const& [a, b] : segments()) total += std::hypot(b.first - a.first, b.second - a.second);
        length = static_cast<unsigned int>(std::lround(total));
    }
    void GetName(OMString&) const override {}
    void GetNodeId(unsigned int& id) const override { id = 0; }
    void GetType(Shape_T& type) const override { type = m_type; }
    void GetUserId(unsigned int& id) const override { id = m_userId; }
    void SetAlignment(SD_ALIGNMENT_WIDTH w, SD_ALIGNMENT_HEIGHT h, int gap) override
    {
        m_width = w;
        m_height = h;
        m_gap = gap;
    }
    void SetAlignmentFixAngle(bool fixed, short angle) override
    {
        m_fixed = fixed;
        m_fixedAngle = angle;
    }
    void SetAlignmentGap(int gap) override { m_gap = gap; }
    void SetAlignmentHeight(SD_ALIGNMENT_HEIGHT h) override { m_height = h; }
    void SetAlignmentSide(SD_ALIGNMENT_SIDE side) override { m_side = side; }
    void SetAlignmentWidth(SD_ALIGNMENT_WIDTH w) override { m_width = w; }
    void SetControlPoints(std::list<ControlPoint> const& points) override { m_points.assign(points.begin(), points.end()); }
    void SetLineFragments(int f) override { fragments = f; }
    void SetUserId(unsigned int id) override { m_userId = id; }
    void SetType(Shape_T type) override { m_type = type; }
    void Transform(AffineTransform const& t) override
    {
        transforms.push_back(t);
        for (ControlPoint& p : m_points) {
            Coordinate_T<int> c(p.x, p.y);
            t.PreciseTransformPoint(c, c);
            p.x = c.x;
            p.y = c.y;
        }
    }
    int operator==(ifcSDEmbroideryShape const& other) const override { return &other == this; }

    int Align(bool, std::list<Window_T<float>>& windows) override
    {
        const auto segs = segments();
        if (windows.empty() || segs.empty()) return kAlignInvalid;
        if (m_width == SD_ALIGNMENT_WIDTH_NONE) return kAlignUnsupported;
        double length = 0;
        for (auto const& [a, b] : segs) length += std::hypot(b.first - a.first, b.second - a.second);
        double total = -m_gap;
        for (auto const& w : windows) total += w.Width + m_gap;
        std::vector<Window_T<float>*> order;
        for (auto& w : windows) order.push_back(&w);
        double s = 0;
        if (m_width == SD_ALIGNMENT_WIDTH_END) {
            std::reverse(order.begin(), order.end());
        } else if (m_width != SD_ALIGNMENT_WIDTH_START) {
            s = std::max(0.0, (length - total) / 2);
        }
        int answer = kAlignFits;
        for (Window_T<float>* w : order) {
            double at = s + w->Width / 2;
            s += w->Width + m_gap;
            if (at + w->Width / 2 > length + 1e-6) {
                answer = kAlignLineTooShort;
                at = length;
            }
            if (m_width == SD_ALIGNMENT_WIDTH_END) at = length - at;
            place(segs, at, *w);
        }
        return answer;
    }

private:
    using Pt = std::pair<double, double>;
    // A closed shape whose points stop short of the start is drawn back to it.
    std::vector<ControlPoint> drawn() const
    {
        std::vector<ControlPoint> points = m_points;
        if (points.size() > 2 && points.back().closed &&
            (points.back().x != points.front().x || points.back().y != points.front().y)) {
            points.back().connected = 1;
            points.push_back(points.front());
            points.back().connected = 0;
        }
        return points;
    }
    std::vector<std::pair<Pt, Pt>> segments() const
    {
        const std::vector<ControlPoint> points = drawn();
        std::vector<std::pair<Pt, Pt>> out;
        for (std::size_t i = 0; i + 1 < points.size(); ++i)
            if (points[i].connected) out.push_back({{points[i].x, points[i].y}, {points[i + 1].x, points[i + 1].y}});
        return out;
    }
    void place(std::vector<std::pair<Pt, Pt>> const& segs, double at, Window_T<float>& w) const
    {
        for (std::size_t i = 0; i < segs.size(); ++i) {
            auto const& [a, b] = segs[i];
            const double len = std::hypot(b.first - a.first, b.second - a.second);
            if (at > len && i + 1 < segs.size()) {
                at -= len;
                continue;
            }
            const double ux = len > 0 ? (b.first - a.first) / len : 1, uy = len > 0 ? (b.second - a.second) / len : 0;
            const double t = std::min(at, len);
            double across = 0;
            if (m_height == SD_ALIGNMENT_HEIGHT_BOTTOM) across = w.Height / 2;
            if (m_height == SD_ALIGNMENT_HEIGHT_TOP) across = -w.Height / 2;
            w.CentreX = static_cast<float>(a.first + ux * t - uy * across);
            w.CentreY = static_cast<float>(a.second + uy * t + ux * across);
            double degrees = std::atan2(uy, ux) * 180 / M_PI;
            if (degrees < 0) degrees += 360;
            w.Angle = static_cast<std::int16_t>(degrees + 0.5);
            return;
        }
    }

    std::vector<ControlPoint> m_points;
    int m_step;
    SD_ALIGNMENT_WIDTH m_width = SD_ALIGNMENT_WIDTH_SPREAD;
    SD_ALIGNMENT_HEIGHT m_height = SD_ALIGNMENT_HEIGHT_CENTRE;
    SD_ALIGNMENT_SIDE m_side = SD_ALIGNMENT_SIDE_0;
    int m_gap = 0;
    bool m_fixed = false;
    short m_fixedAngle = 0;
    unsigned int m_userId = 0;
    Shape_T m_type = static_cast<Shape_T>(0);
};

// Straight line from (0, 0) along x.
inline PolylineShape Line(int length, int step = 1000) { return PolylineShape({Point(0, 0), Point(length, 0)}, step); }

// A closed square from (0, 0), every corner sharp; the start repeated at the end or not.
inline PolylineShape Square(int side, bool repeatStart)
{
    std::vector<ControlPoint> p = {Point(0, 0, true, true, true), Point(side, 0, true, true, true),
        Point(side, side, true, true, true), Point(0, side, true, true, true)};
    if (repeatStart) p.push_back(Point(0, 0, true, true, true));
    PolylineShape shape(p);
    return shape;
}

// A registered shape factory for the test's life, making empty polyline shapes.
class PolylineShapeFactory : public ifcSDEmbroideryShapeFactory {
public:
    SDE_IfcEmbroideryShape* Create() override { return new PolylineShape(); }
};

} // namespace shapetest

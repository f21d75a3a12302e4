#pragma once
// A run of control points a caller assembles before handing it to a curve
// shape, part by part: each part is x, y pairs whose ends are anchors.
#include <list>

class ifcSDEmbroideryShapeSegment {
public:
    virtual ~ifcSDEmbroideryShapeSegment() = default;
    virtual void AddPart(std::list<int> const& coordinates) = 0;
    virtual void SetClosed(bool closed) = 0;
};

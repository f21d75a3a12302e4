#pragma once
// The point alterers that bend letters into a bridge or a side slope, one shape list
// at a time.
#include "CanFileManager/ShapeList.h"
#include "Fundamentals/CommonTypes.h"

namespace LetterLib {

using QorSoftware::CommonTypes::PointI;
using QorSoftware::CommonTypes::RectI;

// Each column of the box is stretched so its middle line follows the middle list and its
// top and bottom edges the top and bottom lists; points outside the columns take the
// nearest one.
class BridgeShapeTransform : public ShapeListObjects::CShapeList::IAlterer {
public:
    BridgeShapeTransform(int32_t columnCount, const PointI* top, const PointI* middle, const PointI* bottom,
                         const RectI& box);
    void operator()(PointI& p) override;

    double halfHeight;
    int32_t middleY;
    int32_t left;
    int32_t columnCount;
    const PointI* top;
    const PointI* middle;
    const PointI* bottom;
};

// The box mapped onto the quad (corners top left, top right, bottom left, bottom right):
// the sides may slant, the top and bottom stay level at corners 0 and 2.
class SideSlopeShapeTransform : public ShapeListObjects::CShapeList::IAlterer {
public:
    SideSlopeShapeTransform(const PointI* quad, const RectI& box);
    void operator()(PointI& p) override;

    double boxLeft, boxTop, boxWidth, boxHeight;
    double x0, x1, leftSlant, rightSlant;
    const PointI* quad;
};

// Both need a box of some height (and the side slope some width) and, for the bridge,
// at least one column; otherwise the list is left as it is.
void CalculateBridgeShape(ShapeListObjects::CShapeList& list, int32_t columnCount, const PointI* top,
                          const PointI* middle, const PointI* bottom, const RectI& box);
void CalculateSideSlopeShape(ShapeListObjects::CShapeList& list, const PointI* quad, const RectI& box);

} // namespace LetterLib

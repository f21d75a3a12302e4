#pragma once
// What automatic digitizing needs of the outline-to-satin converter: an area's outlines
// triangulated, the widths across them, and its satin objects. The converter module
// installs its maker; until then no area is measured (every measured area fills) and
// forced satin falls back to fills.
#include "Fundamentals/CommonTypes.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace ShapeListObjects {
class CShapeList;
}

namespace QorSoftware {

using CommonTypes::PointI;

class ISatinConverter {
public:
    virtual ~ISatinConverter() = default;
    virtual bool Triangulate() = 0;
    // Pairs of outline points across the shape.
    virtual std::vector<std::pair<PointI, PointI>> GetTriangulationWidthEdges(bool toPictureUnits) = 0;
    virtual void EvaluateSatinQuality() = 0;
    virtual void ProcessSatin(ShapeListObjects::CShapeList& list, PointI start, PointI end, bool flag,
                              uint32_t option) = 0;
};

// The outline settings of one area, taken from the digitizing parameters; the maker
// copies them into the converter's own parameter record.
struct SatinOutlineSettings {
    int32_t packingFillDensity = 0;
    int32_t underlayMode = 0;
    int32_t satinLikeFillDensity = 0;
    uint32_t satinLikeFillUnderlay = 0;
    int32_t satinLikeFillCompensation = 0;
    uint8_t controlPointPrecision = 0;
    int32_t satinDensity = 0;
    int32_t satinCompensation = 0;
    bool zigZagUnderlay = false;
    bool edgeWalkUnderlay = false;
    int32_t tramlineRunLength = 0;
    int32_t travelRunLength = 0;
    int32_t otherRunLength = 0;
    int32_t outerOutlineStep = 0;
    int32_t innerOutlineStep = 0;
    int32_t widthLimit = 0;
    PointI pictureOffset;
};

struct SatinConverterRequest {
    // Entry 0 the outer border, then the holes; local to the area's bitmap.
    const std::vector<std::vector<PointI>>* outlines = nullptr;
    PointI offset;
    SatinOutlineSettings settings;
};

// Builds the data source and an initialized converter; null when either fails.
using SatinConverterMaker = std::function<std::unique_ptr<ISatinConverter>(const SatinConverterRequest&)>;

void SetSatinConverterMaker(SatinConverterMaker maker);
const SatinConverterMaker& GetSatinConverterMaker();

} // namespace QorSoftware

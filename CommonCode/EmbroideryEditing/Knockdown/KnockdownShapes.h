#pragma once
// The outlines a knockdown fill covers, in design coordinates (hoop centre at the
// origin): the designs' own outlines moved outward or inward (trace), or one chosen
// shape fitted into the hoop or scaled around the selected designs (shape).
#include "CanFileManager/PointTypes.h"
#include "Databases/HoopCatalogue.h"
#include "EmbroideryEditing/Knockdown/KnockdownProperties.h"
#include "Fundamentals/CommonTypes.h"
#include "Fundamentals/Optional.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace QorSoftware::Qh4 {
class IEmbSubDesign;
}

namespace QorSoftware::EmbroideryEditing {
class CDesignElementList;
}

namespace QorSoftware::EmbroideryEditing::Knockdown {

// One outline with its holes: all contours' points one after another.
struct ShapeInfo {
    std::vector<CommonTypes::PointI> points;
    std::vector<ShapeListObjects::ECurvePointType> pointTypes;
    std::vector<int32_t> contourSizes; // the first is the outer outline, further ones holes

    // All points flattened as one polyline.
    std::vector<CommonTypes::PointI> ExtractAsPolygon() const;
};

// The knockdown panel shows "Error (%d) - could not create the result." with the value.
enum ECreateKnockdownStatus : int32_t {
    Success = 0,
    NoHoop = 1,
    InvalidShape = 2,
    ShapeTooSmall = 3,
    ReferenceOutsideShape = 4,
    NoDesignOutline = 5,
    // The margin (or trace offset) leaves no room in the hoop, or is beyond any hoop.
    MarginTooLarge = 6,
    // Every size-correction pass gave an element that does not fit the hoop.
    DoesNotFitHoop = 7,
};

// The largest margin or trace offset taken, in 0.1 mm: the shape never grows beyond
// 500 mm, and larger offsets would only make the outline search huge.
inline constexpr int32_t kMaxKnockdownDistance = 5000;

// The status is written on every path when given.
std::vector<ShapeInfo> GetKnockdownShapes(const KnockdownProperties& settings, const CDesignElementList& list,
                                          const optional<Hoops::HoopRef>& hoop, ECreateKnockdownStatus* status);

// Appends the settings' shape; false, appending nothing, without contours, with an empty
// first contour or with point and kind counts that differ.
bool SetupKnockdownShapes(const KnockdownProperties& settings, std::vector<ShapeInfo>& shapes);

// The bounds of the curves (not of their control points); empty for no points.
CommonTypes::RectI FindKnockdownShapesBoundingRect(const std::vector<ShapeInfo>& shapes);
CommonTypes::RectI CalculateShapeBound(const ShapeInfo& shape);

// The designs' outlines grown by distance (0.1 mm; negative shrinks), one outline with
// its holes per entry.
std::vector<ShapeInfo> GetExpandedEmbroideryShapes(const std::vector<std::shared_ptr<Qh4::IEmbSubDesign>>& designs,
                                                   int32_t distance, bool withHoles);

// (p - reference) * scale + centre, in single precision, rounded.
std::vector<CommonTypes::PointI> AlignShapeToDesignCentreAndApplyScaling(
    const std::vector<CommonTypes::PointI>& polyline, CommonTypes::PointI reference, CommonTypes::PointI centre,
    float scaleX, float scaleY);

} // namespace QorSoftware::EmbroideryEditing::Knockdown

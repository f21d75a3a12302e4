#pragma once
// A word sculpt outline: catalogue number, category and name, with the outline as
// corner-flag curves or as closed Bézier contours of node triples (in-handle, anchor,
// out-handle), and the catalogue of built-in outlines.
#include "Fundamentals/CommonTypes.h"
#include "Fundamentals/Optional.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace QorSoftware::WordSculpt {

using CommonTypes::PointI;
using CommonTypes::SizeI;

enum class EBezierCurvePointType : int32_t {
    Handle = 2,
    CornerAnchor = 3,
    SmoothAnchor = 4,
};

// Per point a flag: non-zero a corner, zero smooth.
using QorCurve = std::pair<std::vector<PointI>, std::vector<int32_t>>;
using QorCurves = std::vector<QorCurve>;
using QorBezierCurve = std::pair<std::vector<PointI>, std::vector<EBezierCurvePointType>>;
using QorBezierCurves = std::vector<QorBezierCurve>;

enum class EShapeCategory : int32_t {
    AnimalsBirds = 0,
    AnimalsFarm,
    AnimalsGarden,
    AnimalsMythical,
    AnimalsPets,
    AnimalsUnderwater,
    AnimalsWild,
    Buildings,
    Dinosaurs,
    FoodAndDrink,
    Holidays,
    Home,
    Lettering,
    Music,
    Objects,
    People,
    PlantsAndTrees,
    ShapesAndSymbols,
    Transport,
};

// Whether a Bézier contour can be read as node triples: a point count that is a
// non-zero multiple of three, as many types, handle types around anchor types.
bool IsWellFormedBezierContour(const QorBezierCurve& contour);

struct Shape {
    int32_t id = 0;
    EShapeCategory category = EShapeCategory(0);
    std::shared_ptr<const std::string> categoryName;
    std::string name;
    optional<QorCurves> curves;
    optional<QorBezierCurves> bezierCurves;

    // Bounding box of the outline (the corner-flag form where both are present),
    // rotated first when a rotation is given; (1, 1) without an outline, (0, 0) for an
    // outline without a segment.
    SizeI Size(optional<int> rotation = {}) const;

    // The outline scaled to width x height, mirrored in x and rotated about the origin;
    // empty when the shape lacks that form or its outline has no extent.
    optional<QorCurves> GetAdjustedQorCurves(bool mirror, int rotation, int width, int height) const;
    optional<QorBezierCurves> GetAdjustedQorBezierCurves(bool mirror, int rotation, int width, int height) const;

    static Shape Square1000x(const char* name);
    static Shape Triangle(const char* name);
};

// The built-in catalogue in table order, decoded afresh on every call.
std::vector<Shape> MakeShapes();

} // namespace QorSoftware::WordSculpt

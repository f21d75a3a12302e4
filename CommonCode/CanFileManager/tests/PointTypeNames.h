#pragma once
// Short names of the point types for the tests' tables.
#include "CanFileManager/PointTypes.h"

namespace PointTypeNames {
constexpr auto C = ShapeListObjects::ECurvePointType::CurvePoint;
constexpr auto K = ShapeListObjects::ECurvePointType::CornerPoint;
constexpr auto H = ShapeListObjects::ECurvePointType::BezierHandle;
constexpr auto BC = ShapeListObjects::ECurvePointType::BezierCorner;
constexpr auto BS = ShapeListObjects::ECurvePointType::BezierSmooth;
constexpr auto BY = ShapeListObjects::ECurvePointType::BezierSymmetric;
} // namespace PointTypeNames

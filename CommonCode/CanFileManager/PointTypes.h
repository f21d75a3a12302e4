#pragma once
// The per-point type of typed point lines and the views and arguments that carry it.
#include "Fundamentals/Optional.h"

#include <cstdint>

namespace ShapeListObjects {

enum class ECurvePointType : int32_t {
    CurvePoint = 0,
    CornerPoint = 1,
    BezierHandle = 2,
    BezierCorner = 3,
    BezierSmooth = 4,
    BezierSymmetric = 5,
};

// Passed to the point-setting functions: the point keeps its type.
inline constexpr int32_t kKeepPointType = -1;

inline bool IsBezierFamily(int32_t type) { return type >= 2 && type <= 5; }
inline bool IsBezierNode(int32_t type) { return type >= 3 && type <= 5; }
inline bool IsProgramCurveFamily(int32_t type) { return type < 2; }

// A non-owning view of the types of a point array: the ECurvePointType pointer when
// set, else the integer pointer; both empty means no types.
template <class IntT, class CurveT>
struct PointTypeViewT {
    IntT* intTypes = nullptr;
    CurveT* curveTypes = nullptr;

    PointTypeViewT() = default;
    PointTypeViewT(std::nullptr_t) {}
    PointTypeViewT(IntT* types) : intTypes(types) {}
    PointTypeViewT(CurveT* types) : curveTypes(types) {}

    bool empty() const { return intTypes == nullptr && curveTypes == nullptr; }
    int32_t operator[](size_t i) const
    {
        return curveTypes ? static_cast<int32_t>(curveTypes[i]) : static_cast<int32_t>(intTypes[i]);
    }
};

using PointTypeView = PointTypeViewT<const int32_t, const ECurvePointType>;

// The type argument of SetPoint and InsertPoint.
struct CurvePointType {
    QorSoftware::optional<ECurvePointType> type;
    QorSoftware::optional<ECurvePointType> overrideType;

    // The type handed to the point-setting functions.
    int32_t Effective() const
    {
        if (overrideType)
            return static_cast<int32_t>(*overrideType);
        if (type)
            return static_cast<int32_t>(*type);
        return kKeepPointType;
    }
};

} // namespace ShapeListObjects

namespace ShapeListObjects {

// The form of a typed line, decided by its first point's type.
enum class ECurveType : int32_t { ProgramCurve = 0, BezierCurve = 1 };

} // namespace ShapeListObjects

#pragma once
// Design points to the curve maths' float points and back, rounding half away from zero.
#include "Fundamentals/CommonTypes.h"
#include "Maths/Rounding.h"

namespace ShapeListObjects::Private {

inline QorSoftware::CommonTypes::PointF ToF(const QorSoftware::CommonTypes::PointI& p)
{
    return {float(p.x), float(p.y)};
}

inline QorSoftware::CommonTypes::PointI ToI(const QorSoftware::CommonTypes::PointF& p)
{
    return {QorSoftware::Maths::RoundHalfAwayFromZero(p.x), QorSoftware::Maths::RoundHalfAwayFromZero(p.y)};
}

} // namespace ShapeListObjects::Private

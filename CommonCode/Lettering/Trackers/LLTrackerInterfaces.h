#pragma once
// The small interfaces through which the lettering engine reads an envelope, and the
// handle identifiers every tracker answers with.
#include "Fundamentals/CommonTypes.h"
#include "Fundamentals/ExtendedEnum.h"

#include <cstddef>
#include <cstdint>

namespace LetterLib {

using QorSoftware::CommonTypes::PointF;
using QorSoftware::CommonTypes::PointI;
using QorSoftware::CommonTypes::RectF;
using QorSoftware::CommonTypes::RectI;

// Handle identifiers; values are stored by owners, so they never change.
enum eLLAnchor_ : uint32_t {
    NotDecided = 0,
    Outside = 1,
    Inside = 2,
    TopLeft = 3,
    TopRight = 4,
    BottomRight = 5,
    BottomLeft = 6,
    BottomCentre = 7,
    TopCentre = 8,
    RotateHandle = 9,
    RotationPoint = 10,
    TopEdge = 11,
    LeftEdge = 12,
    RadiusPoint1 = 13,
    RadiusPoint2 = 14,
    CurveTop0 = 15,
    CurveTop1 = 16,
    CurveTop2 = 17,
    CurveTop3 = 18,
    CurveBottom0 = 19,
    CurveBottom1 = 20,
    CurveBottom2 = 21,
    CurveBottom3 = 22,
    WaveTop0 = 23,
    WaveTop1 = 24,
    WaveTop2 = 25,
    WaveTop3 = 26,
    WaveTop4 = 27,
    WaveTop5 = 28,
    WaveBottom0 = 29,
    WaveBottom1 = 30,
    WaveBottom2 = 31,
    WaveBottom3 = 32,
    WaveBottom4 = 33,
    WaveBottom5 = 34,
    StartPoint = 35,
    StepPoint = 36,
    FirstControlPoint = 37,
    LastControlPoint = 38,
    ControlPoint1 = 39,
    ControlPoint2 = 40,
    ControlPoint3 = 41,
    BlockPoint = 42,
    FontMenu = 43,
};

// An anchor with its extra value (the point index of BlockPoint).
using LLAnchor = QorSoftware::ExtendedEnum;

// Carries shared type names; no behaviour.
class CCTypeDefs {};

class IBaseTracker {
public:
    virtual ~IBaseTracker() = default;
    virtual bool IsTrackerDeprecatedForLp2() const = 0;
};

class IEnvelopeTracker : public IBaseTracker {
public:
    virtual RectF GetTrackerRect() = 0;
    virtual void GetTopBtmPoints(PointI** top, PointI** bottom, size_t* count, double divisor) = 0;
    virtual void Free(PointI* points) = 0;
};

class ICircleTracker : public IBaseTracker {
public:
    virtual uint8_t GetCircleStyle() = 0;
    virtual PointF GetRadiusPoint1() = 0;
    virtual PointF GetRadiusPoint2() = 0;
    virtual PointF GetCentrePoint() = 0;
};

class ISideSlopeTracker : public IBaseTracker {
public:
    virtual void GetPointQuad(PointI quad[4]) = 0;
};

class IWavyLineTracker : public IBaseTracker {
public:
    virtual int GetSplineControlPoints(PointI* points) = 0;
    virtual bool IsSteppedTracker() const = 0;
    virtual void GetStepVector(double* dx, double* dy) = 0;
    virtual int32_t GetStartIndex() const = 0;
};

} // namespace LetterLib

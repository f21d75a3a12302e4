#pragma once
// The drags of a Direve circle arrangement: move its centre, widen or narrow the band
// of copies, or stretch the circle into an ellipse by the horizontal radius handle. It
// knows no view: radii and centre are read and written through the delegate.
#include "Fundamentals/CommonTypes.h"
#include "Fundamentals/Optional.h"

#include <memory>
#include <utility>

namespace QorSoftware::EmbroideryEditing {

class IDireveEllipseDelegate {
public:
    virtual ~IDireveEllipseDelegate() = default;
    // Vertical radii of the band, writable.
    virtual float* GetRadiusInner() = 0;
    virtual float* GetRadiusMiddle() = 0;
    virtual float* GetRadiusOuter() = 0;
    // The outer radius in the horizontal direction, once the circle has been set up.
    virtual optional<float>* GetRadiusOuter2() = 0;
    virtual float GetLargestDesignHeight() const = 0;
    virtual CommonTypes::PointI* GetCenter() = 0;
};

// Pointers into the owner's fields; the owner outlives the delegate.
struct EEMLDelegateDivivirion {
    float* inner = nullptr;
    float* middle = nullptr;
    float* outer = nullptr;
    optional<float>* outer2 = nullptr;
    float largestDesignHeight = 0.0f;
    CommonTypes::PointI* centre = nullptr;
};

class DireveEllipseMouseLogic {
public:
    enum Mode : int { eCentre = 0, eBand = 1, eRadiusHandle = 2, eNone = 255 };

    explicit DireveEllipseMouseLogic(IDireveEllipseDelegate* delegate) : m_delegate(delegate) {}

    int CurrentMode() const { return m_mode; }
    optional<int> TestEllipseHit(float zoom, CommonTypes::PointF p) const;
    // 0 nothing hit, 1 hit and changed, 2 hit and unchanged.
    int MouseDown(float zoom, CommonTypes::PointI p);
    // 0 no drag mode, 1 changed, 2 unchanged.
    int MouseMove(float zoom, CommonTypes::PointI p);
    // 0 no drag mode, 1 changed, 2 nothing to do.
    int MouseUp(float zoom, CommonTypes::PointI p);

private:
    int RadiusHandleStep(CommonTypes::PointI p);
    void UpdateOuter2AfterBand(float oldOuter, float newOuter);

    IDireveEllipseDelegate* m_delegate = nullptr; // not owned
    float m_lastDistance = 0.0f;
    int m_offsetX = 0;
    int m_offsetY = 0;
    int m_mode = eNone;
};

std::pair<std::unique_ptr<DireveEllipseMouseLogic>, std::unique_ptr<IDireveEllipseDelegate>> MakeEEML(
    const EEMLDelegateDivivirion& fields);

} // namespace QorSoftware::EmbroideryEditing

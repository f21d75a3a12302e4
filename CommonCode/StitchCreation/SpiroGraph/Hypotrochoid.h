#pragma once
// Closed hypotrochoids: the curve of a pen in a circle rolling inside a fixed circle
// whose radii stand in the ratio m : n, traced as an 8-connected pixel line or as a
// polyline that is dense where the curve bends. Design units, centred on the origin,
// turned by a rotation in degrees. No state; any thread.
#include <cstdint>
#include <vector>

namespace QorSoftware::StitchCreation {

struct ClosedSpirographParam {
    float Radius = 0;              // R, the fixed circle
    uint32_t NumberOfPetals = 0;   // n
    uint32_t VariationNumber = 0;  // m: turns round the centre until the curve closes
    float PenDistance = 0;         // d, from the rolling circle's centre
};

struct CPoint {
    int32_t x = 0;
    int32_t y = 0;
    friend bool operator==(const CPoint&, const CPoint&) = default;
};

struct CPointF {
    float x = 0;
    float y = 0;
    friend bool operator==(const CPointF&, const CPointF&) = default;
};

// r = m R / n, in single precision.
float RollingRadius(const ClosedSpirographParam& param);

// Expects 1 <= m < n with m and n coprime; n = 0 gives nothing.
std::vector<CPoint> GenerateClosedHypotrochoidPixelLine(const ClosedSpirographParam& param, float rotation);
std::vector<CPoint> GenerateClosedHypotrochoidPolyline(const ClosedSpirographParam& param, float rotation,
                                                       const unsigned& minLength, const unsigned& maxLength);

// Ascending cut points of the first petal [0, r/R] at the curvature's sign changes.
std::vector<float> GetFirstSectionTValuesOfHypotrochoid(const float& R, const float& r, const float& d);

// t counts turns of the rolling circle's centre; the result is rotated.
std::vector<CPointF> GetPolylineOfHypotrochoidSection(const float& R, const float& r, const float& d, const float& t0,
                                                      const float& t1, const unsigned& minLength,
                                                      const unsigned& maxLength, const float& rotation);

} // namespace QorSoftware::StitchCreation

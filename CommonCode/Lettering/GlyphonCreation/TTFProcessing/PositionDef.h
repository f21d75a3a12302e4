#pragma once
// A place on a contour of a pairing: the contour (0 the outline, i + 1 hole i) and the
// contour parameter t = section index + fraction along it, cyclic over the contour's
// section count n ([0, n) is the normal range; n is the same place as 0).
#include "Lettering/GlyphonCreation/TTFProcessing/BaseMathFns.h"

namespace BaseMathFns {

// Whether t lies in the range start..end of a closed contour of n sections, the range
// wrapping past the contour's end when end is below start; with `inside` false the
// answer is the opposite.
inline bool IsInTRange(double start, double end, double t, int n, bool inside)
{
    if (start > end)
        end += n;
    if (start > t)
        t += n;
    if (t > end)
        t -= n;
    const bool within = start <= t && t <= end;
    return inside ? within : !within;
}

struct CPositionDef {
    CBaseMathVector inVector;
    CBaseMathVector outVector;
    int contourIndex = 0;
    double t = 0;

    CPositionDef() = default;
    CPositionDef(int contour, double parameter) : contourIndex(contour), t(parameter) {}

    // Exact comparison of t.
    bool operator==(const CPositionDef& other) const;
    bool operator!=(const CPositionDef& other) const { return !(*this == other); }
    bool IsOnSameSection(const CPositionDef& other) const;
    // The same section or cyclic neighbours on one contour.
    bool IsOnAdjacentSection(const CPositionDef& other, int n) const;
    // Section index in [0, n) (0 for n < 1) and the parameter within it in [0, 1];
    // negative t counts back from the end.
    int GetSection(int n) const;
    double GetSectionPos() const;
    // Into [0, n) by repeated subtraction or addition; nothing for n < 1 or a t that
    // is not finite.
    void CorrectToRange(int n);
    // The middle of the stretch forward from this position to the other.
    CPositionDef GetMidPoint(CPositionDef other, int n) const;
};

} // namespace BaseMathFns

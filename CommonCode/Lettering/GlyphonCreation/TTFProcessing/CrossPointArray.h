#pragma once
// The cross points of one side of a satin column: positions on a contour in stitching
// order, with the lengths of that contour's sections as a speed graph, so positions
// can be found and interpolated by parameter or by arc length. Parameters wrap at the
// contour's section count n.
#include "Lettering/GlyphonCreation/TTFProcessing/OptimizedArray.h"
#include "Lettering/GlyphonCreation/TTFProcessing/PositionDef.h"

#include <memory>

namespace BaseMathFns {

class CCrossPointArray {
public:
    // Tolerances of the span test and of the linear scan.
    static constexpr double kSpanTolerance = 1e-10;
    static constexpr double kScanTolerance = 1e-15;
    // Arc-length bisection: stop when the span or the proportion error is below this.
    static constexpr double kProportionTolerance = 0.0001;

    COptimizedArray<CPositionDef> positions;
    double startT = 0;
    double endT = 0;
    std::unique_ptr<double[]> sectionLengths;
    int sectionLengthCount = 0;
    bool ascending = true;

    CCrossPointArray() = default;
    virtual ~CCrossPointArray() { CleanUp(); }
    CCrossPointArray(const CCrossPointArray&) = delete;
    CCrossPointArray& operator=(const CCrossPointArray&) = delete;

    // Frees the section lengths; the positions stay.
    void CleanUp();
    void SetupSectionLengths(int count, const double* lengths);
    static bool IsInTRange(double start, double end, double t, int n, bool inside)
    {
        return BaseMathFns::IsInTRange(start, end, t, n, inside);
    }
    double GetCalculatedPosition(int n, int index, double fraction) const;
    // index -1 (fraction untouched) when t lies outside the array's span.
    void FindPosition(double t, int n, int& index, double& fraction) const { FindPositionBSearch(t, n, index, fraction); }
    void FindPositionBSearch(double t, int n, int& index, double& fraction) const;
    // The linear scan, for comparison with the binary search.
    void FindPositionSlow(double t, int n, int& index, double& fraction) const;
    // Arc length forward along the contour from parameter a to parameter b.
    double GetAreaUnderSpeedGraph(double a, double b) const;
    double GetTForProportion(int index, double proportion) const;

private:
    double Unwrap(double t, double first, int n) const;
    double SectionLength(long section) const;
};

} // namespace BaseMathFns

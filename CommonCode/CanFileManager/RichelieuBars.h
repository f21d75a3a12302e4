#pragma once
// The Richelieu bars generator: CRichelieuBars holds the column and the options its
// caller sets; GetRichelieuBars forwards to the installed implementation, by default
// this library's own (MakeRichelieuBars on a copy).
#include "CanFileManager/ColumnCentreLine.h"
#include "Fundamentals/CommonTypes.h"

#include <cstdint>
#include <vector>

namespace QorSoftware {

using CommonTypes::PointI;

class CRichelieuBars {
public:
    // Outputs: the two ends of every bar in sewing order (first the end on the needle's
    // side), the points of all travels, and the number of points of each travel.
    // Bars lie l / (trunc(l / gap) + 1) apart along the centre line of length l. A gap
    // that is not above 0, a column without points or no installed generator leave
    // the outputs as they were.
    void GetRichelieuBars(double gap, std::vector<PointI>& bars, std::vector<PointI>& travel,
                          std::vector<int32_t>& counts) const;
    // count inner bars, l / (count + 1) apart; a negative count leaves the outputs.
    void GetRichelieuBars(int32_t count, std::vector<PointI>& bars, std::vector<PointI>& travel,
                          std::vector<int32_t>& counts) const;

    // The generator itself, on a working copy: the same outputs, and nothing when the
    // column gives no centre line. The parts are never more than the centre points.
    void MakeRichelieuBars(double gap, std::vector<PointI>& bars, std::vector<PointI>& travel,
                           std::vector<int32_t>& counts);
    void MakeRichelieuBars(int32_t count, std::vector<PointI>& bars, std::vector<PointI>& travel,
                           std::vector<int32_t>& counts);
    void CreateRichelieuBars(const std::vector<PointI>& centre, const std::vector<int32_t>& centreCounts,
                             const std::vector<double>& lengths, double spacing, std::vector<PointI>& bars,
                             std::vector<PointI>& travel, std::vector<int32_t>& counts) const;
    // Travel along one side between two (segment, index) positions, stitch points
    // appended to out; false when the start lies after the end.
    bool CollectTravelingPixels(bool onA, int32_t fromSegment, int32_t fromIndex, int32_t toSegment, int32_t toIndex,
                                std::vector<PointI>& out) const;
    // Stitch points about length apart, on every corner, the line's last pixel last.
    static void AddStitchPointAlongPixelLine(const std::vector<PointI>& line, const std::vector<int32_t>& corners,
                                             std::vector<PointI>& out, int32_t length, bool addFirst);

    std::vector<PointI> shapePoints; // corner-flag column: side A and side B points alternate
    std::vector<int32_t> shapeFlags; // 1 corner
    bool includeFirstLastBar = true; // a bar across each end as well
    bool startOnSideA = true;
    int32_t travelStitchLength = 20;
    // Filled by the generator: each side segment after segment, with per-segment counts.
    std::vector<PointI> sideAPixels, sideBPixels;
    std::vector<int32_t> sideACounts, sideBCounts;

private:
    // The centre line, its segment lengths and total; false without one.
    bool Prepare(ColumnCentreLine& line, std::vector<double>& lengths, double& total);
};

// The implementation the speciality-fill subsystem installs; called only with a gap
// above 0 or a count of 0 or more, and a column with points.
class IRichelieuBarsGenerator {
public:
    virtual ~IRichelieuBarsGenerator() = default;
    virtual void GetRichelieuBars(const CRichelieuBars& g, double gap, std::vector<PointI>& bars,
                                  std::vector<PointI>& travel, std::vector<int32_t>& counts) = 0;
    virtual void GetRichelieuBars(const CRichelieuBars& g, int32_t count, std::vector<PointI>& bars,
                                  std::vector<PointI>& travel, std::vector<int32_t>& counts) = 0;
};

// The installed generator (not owned), else this library's own; null restores it.
IRichelieuBarsGenerator* GetRichelieuBarsGenerator();
void SetRichelieuBarsGenerator(IRichelieuBarsGenerator* generator);

} // namespace QorSoftware

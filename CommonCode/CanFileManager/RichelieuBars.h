#pragma once
// The Richelieu bars generator of the speciality-fill subsystem, which lives above the
// object core: CRichelieuBars holds the column and the options its caller sets, and
// GetRichelieuBars forwards to the implementation that subsystem installs here.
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

    std::vector<PointI> shapePoints; // corner-flag column: side A and side B points alternate
    std::vector<int32_t> shapeFlags; // 1 corner
    bool includeFirstLastBar = true; // a bar across each end as well
    bool startOnSideA = true;
    int32_t travelStitchLength = 20;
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

// Null until installed; not owned.
IRichelieuBarsGenerator* GetRichelieuBarsGenerator();
void SetRichelieuBarsGenerator(IRichelieuBarsGenerator* generator);

} // namespace QorSoftware

#pragma once
// The tapered-motifs generator of the speciality-fill subsystem, which lives above the
// object core: CTaperedMotifs holds the column, the motif and the settings a column
// object hands it; GetTaperedMotifs forwards to the implementation that subsystem
// installs here and answers no points without one.
#include "Fundamentals/CommonTypes.h"

#include <cstdint>
#include <vector>

namespace QorSoftware {

class CTaperedMotifs {
public:
    // A corner-flag column: side points alternating, flag 1 a corner.
    void SetShapeData(const CommonTypes::PointI* points, const int32_t* flags, int32_t count);
    // Kept as given; the generator reverses and mirrors.
    void SetMotif(const std::vector<CommonTypes::PointI>& points, const std::vector<int32_t>& flags, bool reverse,
                  bool mirror);
    // The needle points of every copy in order, copies at least the gap apart; out is
    // emptied first and stays empty when nothing fits.
    void GetTaperedMotifs(double minGap, std::vector<CommonTypes::PointI>& out) const;
    // The same with that many copies.
    void GetTaperedMotifs(int32_t count, std::vector<CommonTypes::PointI>& out) const;

    std::vector<CommonTypes::PointI> shapePoints;
    std::vector<int32_t> shapeFlags;
    std::vector<CommonTypes::PointI> motifPoints;
    std::vector<int32_t> motifFlags;
    bool motifReverse = false;
    bool motifMirror = false;
    int32_t stitchLength = 60;
    bool tripleStitch = false;
    bool proportional = true;
    int32_t fixedWidth = 150;
    bool fitToLine = false;
};

class ITaperedMotifsGenerator {
public:
    virtual ~ITaperedMotifsGenerator() = default;
    virtual void GetTaperedMotifs(const CTaperedMotifs& g, double minGap, std::vector<CommonTypes::PointI>& out) = 0;
    virtual void GetTaperedMotifs(const CTaperedMotifs& g, int32_t count, std::vector<CommonTypes::PointI>& out) = 0;
};

// Null until installed; not owned.
ITaperedMotifsGenerator* GetTaperedMotifsGenerator();
void SetTaperedMotifsGenerator(ITaperedMotifsGenerator* generator);

} // namespace QorSoftware

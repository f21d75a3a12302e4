#pragma once
// Plans how a sewing machine reaches a list of points drawn along a seam with
// its three motions: the needle swing within its band, the side feed in whole
// steps, and the feed along the seam in limited steps.
#include <cstdint>
#include <vector>

#include "Seamio/CInterface/SeamioCInterface.h"

namespace QorSoftware::Spx {

struct CMachineMotion {
    int needle = 0;   // absolute, within the needle band
    int sideFeed = 0; // relative
    int feed = 0;     // relative
    bool operator==(const CMachineMotion&) const = default;
};

class CCalcMotions {
public:
    // Limits in the coordinate unit, shared by every calculation; each
    // constructor puts them back to those of a unit of 0.1 mm.
    static double UNIT;
    static int ZZ_MAX;
    static int ZZ_MIN;
    static int QFEED_UNIT;
    static int MAX_TRANSPORT;

    // Motions beyond what one stitch chunk can hold are not planned: a
    // calculation that would need more fails.
    static std::size_t MaxMotions();

    CCalcMotions();
    void SetCoordinateUnit(double unit);
    // False, with the motions untouched, for no points. An end needle outside
    // the band places no constraint on the last point.
    bool Calculate(const PointI* points, int count, std::vector<CMachineMotion>& motions, int startNeedle,
                   int endNeedle);
    // Spreads the rest of a point's side feed over the points before it, longer
    // segments taking more; points that coincide spread nothing.
    void DistributeQFeed(const PointI* points, int* barrier, int index, int* sideFeeds, int* rest, int* offset,
                         bool weighted);
    // False when the motions would be more than MaxMotions.
    bool ComputeMotions(const PointI* points, int count, std::vector<int> const& sideFeeds, int startNeedle,
                        std::vector<CMachineMotion>& motions);
};

} // namespace QorSoftware::Spx

#pragma once
// Short-stitch removal on sub-designs and on the stitch editor's stitch vectors: in runs
// of ordinary stitches, stitches whose segments are short and that lie nearly on the
// straight path between their neighbours are removed. First and last stitches of a run
// and command stitches always stay; no stitch moves.
#include "Qh4/Emb/EmbSubDesign.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace QorSoftware::StitchAlgorithms {

// Which ordinary stitches a stitch-editor optimisation works on.
enum class ProcessingScope : int32_t { Visible = 0, Selected = 1 };

// sqrt of (x1 - x2)^2 formed in double plus (y1 - y2)^2 formed in single precision.
double DistanceBetween2Points(float x1, float y1, float x2, float y2);

class CRemoveShortStitchesQh4 {
public:
    CRemoveShortStitchesQh4() = default;
    CRemoveShortStitchesQh4(int angle, int minLength) : m_minLength(minLength), m_angle(double(angle)) {}
    virtual ~CRemoveShortStitchesQh4() = default;

    // Thins every block of in-scope ordinary stitches of the vector in place.
    bool RemoveShortStitches(std::vector<Qh4::CEmbStitch>& stitches, const std::pair<unsigned, unsigned>& range,
                             ProcessingScope scope) const;
    // Clears keep[k] for every stitch of the run that the thinning removes; the number removed.
    size_t MarkRemovals(const Qh4::CEmbStitch* stitches, size_t count, const std::pair<unsigned, unsigned>& range,
                        ProcessingScope scope, uint8_t* keep) const;
    void ProcessBlock(std::vector<Qh4::CEmbStitch>& block, std::vector<Qh4::CEmbStitch>& out) const;
    void RemoveShortStitchesInBlock(std::vector<Qh4::CEmbStitch>& block) const;
    double GetScoreFromCurrentPosition(const std::vector<Qh4::CEmbStitch>& block, int index) const;
    double Score(const float& px, const float& py, const float& cx, const float& cy, const float& nx,
                 const float& ny) const;
    // What Score gives for the points' float values, without the round trip through
    // float where that is exact.
    double ScorePoints(const CommonTypes::PointI& p, const CommonTypes::PointI& c, const CommonTypes::PointI& n) const;

    int32_t m_minLength = 8;
    double m_angle = 160.0;
};

// Blocks sewn with a cutwork or a felting needle keep their short stitches.
bool IsBlockKeptFromShortStitchRemoval(const Qh4::CEmbThread& thread);

// Every colour block of the sub-design except cutwork- and felting-needle ones. True
// when a stitch was removed; false for null, no colours or nothing removed (the design
// is then untouched). Should writing the result fail, the design gets its old stitches
// and threads back before the exception passes on.
bool RemoveShortStitches(Qh4::IEmbSubDesign* design, int angle, int minLength, bool selectedOnly);

// The stitch editor's entry points; both always answer true.
bool RemoveShortStitchesInVisible(std::vector<Qh4::CEmbStitch>& stitches, std::pair<unsigned, unsigned>& range,
                                  int angle, int minLength);
bool RemoveShortStitchesInSelected(std::vector<Qh4::CEmbStitch>& stitches, std::pair<unsigned, unsigned>& range,
                                   int angle, int minLength);

} // namespace QorSoftware::StitchAlgorithms

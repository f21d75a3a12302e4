#pragma once
// Reuse of a pattern fill's stitches for the fills that repeat it at a whole-unit
// shift (a tile design sews thousands of equal tiles).
//
// Why it is exact: after the router has turned a fill's outline (RotateFillArea, run
// for every fill), everything it does depends only on differences of integer
// coordinates, provided the outline's pixel lines are straight (every point a corner:
// Bresenham lines) and no sum leaves the int range: the scan lines, compensation, the
// bitmap placed at the pixel box, groups, route, the pattern tiled from the tile
// origin, and the stitches turned back about the turning centre are all in the
// bitmap's frame. Two fills whose turned outline, tile origin (both less the turning
// centre), point types, contour counts, indices and settings are equal therefore give
// the same stitches in that frame and the same turned start point; each is written at
// its own offset (its start less the turned start), as the plain path writes it. The
// pattern comes from the fill databases, which can change: a reused fill is taken only
// while the pattern bitmap made for it now equals the one it was sewn with.
#include "CanFileManager/FillPatternImpl.h"
#include "Fundamentals/CommonTypes.h"

#include <cstdint>
#include <vector>

namespace ShapeListObjects {

using QorSoftware::CommonTypes::PointI;
using QorSoftware::CommonTypes::SizeI;

struct PatternFillKey {
    std::vector<PointI> points; // turned outline less the turning centre
    std::vector<int32_t> types;
    std::vector<int32_t> counts;
    PointI tileOrigin{0, 0}; // turned, less the turning centre
    int32_t startIndex = 0;
    int32_t endIndex = 0;
    int32_t angle = 0;
    int32_t compensation = 0;
    int32_t pattern = 0;
    int32_t density = 0;
    bool underlay = false;
    friend bool operator==(const PatternFillKey&, const PatternFillKey&) = default;
};

struct ReusedPatternFill {
    PatternFillKey key;
    uint64_t hash = 0;
    int32_t patternNumber = 0;
    SizeI patternSize{0, 0};
    PointI patternOrigin{0, 0};
    QorSoftware::Graphics::BWMap patternMap;
    std::vector<PointI> needlePoints; // in the router's bitmap frame
    std::vector<double> maxStitchLengths;
    PointI turnedStart{0, 0}; // in the same frame
};

// The last fills sewn on this thread (kReusedFills of them, the oldest replaced).
class CPatternFillReuse {
public:
    static constexpr size_t kReusedFills = 256;
    // Coordinates beyond this are never reused (no sum may overflow).
    static constexpr int32_t kCoordinateLimit = int32_t(1) << 29;
    // Only small fills are kept (tiles), so the kept fills stay within a few megabytes.
    static constexpr size_t kMaxOutlinePoints = 128;
    static constexpr size_t kMaxStitches = 1024;
    static constexpr size_t kMaxPatternBytes = 8192;

    // Whether the router's results for this turned outline can be reused at all.
    static bool Eligible(const std::vector<PointI>& turned, const std::vector<int32_t>& types, PointI centre,
                         PointI tileOrigin);
    static uint64_t Hash(const PatternFillKey& key);
    // The fill sewn with this key whose pattern is still the same, or null.
    const ReusedPatternFill* Find(const PatternFillKey& key, uint64_t hash) const;
    // Fills beyond the size limits are not kept.
    void Store(ReusedPatternFill fill);
    // Fills this thread took from another so far.
    uint64_t Reused() const { return m_reused; }

    // The calling thread's reuse, or null while reuse is off.
    static CPatternFillReuse* ForThisThread();
    // On by default; off sews every fill (the plain path, for comparisons).
    static void SetEnabled(bool enabled);

private:
    std::vector<ReusedPatternFill> m_fills;
    size_t m_next = 0;
    mutable uint64_t m_reused = 0;
};

} // namespace ShapeListObjects

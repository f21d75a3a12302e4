#pragma once
// Nearest point of a set under an approximate integer distance, fast for large sets:
// the points are sorted in rows of equal y, and the search visits the rows outwards from
// the query's, each from the query's x outwards.
#include "Fundamentals/CommonTypes.h"

#include <memory>
#include <vector>

namespace QorSoftware::Maths {

using CommonTypes::PointI;

class CFastPixelLookup {
public:
    CFastPixelLookup() = default;
    ~CFastPixelLookup() = default;
    CFastPixelLookup(const CFastPixelLookup&) = delete;
    CFastPixelLookup& operator=(const CFastPixelLookup&) = delete;

    void ResetLookup();
    // Keeps pointers into points: the caller keeps the array alive and unchanged.
    void SetPoints(const PointI* points, int count);

    // Index of the nearest point in the array given to SetPoints; 0 when empty. With
    // rowsVisited, the rows of points the search looked at are added to it: a query far
    // from every point looks at many, which a caller with a work budget counts.
    int GetNearestPoint(PointI query, int64_t* rowsVisited = nullptr) const;
    // The same point when it lies within maxDistance (in ApproxDistance), else -1;
    // rows beyond that distance are never looked at.
    int GetNearestPointWithin(PointI query, int maxDistance, int64_t* rowsVisited = nullptr) const;

    struct SlowResult {
        bool found = false;
        int index = 0;
    };
    // Full scan, ties to the lower index; the reference for GetNearestPoint.
    SlowResult GetNearestPointSlow(PointI query) const;

    // |dx| + |dy| - min(|dx|, |dy|) / 2, never below max(|dx|, |dy|).
    static int ApproxDistance(int dx, int dy);

private:
    static int ApproxDistance64(int64_t dx, int64_t dy);
    // The chosen point at an ApproxDistance below bound, or null.
    const PointI* Nearest(PointI query, int bound, int64_t* rowsVisited) const;

    std::unique_ptr<const PointI*[]> m_sorted;
    const PointI** m_sortedEnd = nullptr;
    const PointI* m_base = nullptr;
    // Row r is m_sorted[m_rowStart[r] .. m_rowStart[r + 1]), all at y m_rowY[r]: the
    // search steps from row to row without searching for their ends.
    std::vector<int> m_rowY;
    std::vector<int> m_rowStart;
};

} // namespace QorSoftware::Maths

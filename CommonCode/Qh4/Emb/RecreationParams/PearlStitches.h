#pragma once
// The needle points that sew a pearl string down, at the pearl spacing along the
// pixel line of its curve, with tie stitches at both ends; on request the string is
// checked for sharp corners and for pearls of the string running into each other.
#include "Fundamentals/CommonTypes.h"
#include "Qh4Values/EmbStitch.h"
#include "Qh4/Emb/RecreationParams/YarnOrPearlObject.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace QorSoftware::Qh4::RecreationParams {

enum class EPearlStitchesErrorCalculation { NoErrorCheck = 0, StopAtFirstError = 1, CollectErrors = 2 };

struct PearlStitchesResult {
    struct DrawFunctions {
        struct RGB {
            uint8_t red = 0, green = 0, blue = 0;
            friend bool operator==(const RGB&, const RGB&) = default;
        };
        std::function<void(std::vector<CommonTypes::PointI>, RGB)> drawLine;
    };
    using ErrorDrawing = std::function<void(DrawFunctions&)>;

    bool success = false;
    std::vector<CEmbStitch> stitches;      // the sewing stitches, on success only
    std::vector<CEmbStitch> pearlStitches; // computed in every mode
    bool hasErrors = false;
    std::vector<ErrorDrawing> errorDrawings;
};

PearlStitchesResult PearlStitches(const YarnOrPearlObject& object, EPearlStitchesErrorCalculation mode);

// The tie step on its own: ten lead-in points before the first needle point and six
// beyond the last, along the given unit directions.
std::vector<CommonTypes::PointI> PearlStitchAddTie(float startX, float startY,
                                                   const std::vector<CommonTypes::PointI>& needlePoints, float endX,
                                                   float endY);

// A run of consecutive segments of one kind (0 none, 1 sharp corner, 2 collision).
class ErrorLine {
public:
    ErrorLine() = default;
    explicit ErrorLine(int kindOfError) : kind(kindOfError) {}
    ErrorLine& AddPointPair(CommonTypes::PointI a, CommonTypes::PointI b);
    // This line's points, then the other's without its first one; this line's kind.
    ErrorLine Concat(const ErrorLine& other) const;

    std::vector<CommonTypes::PointI> points;
    int kind = 0;
};

// One line per segment of `points` (kind from `kindOf(s)`), consecutive lines of
// equal kind joined.
std::vector<ErrorLine> JoinedErrorLines(const std::vector<CommonTypes::PointI>& points,
                                        const std::function<int(size_t)>& kindOf);

// Points bucketed in square cells, so that the pairs of pearl segments that may touch
// are found without testing every pair; a query gives the indices of the points in
// the 3 x 3 cells around a position, ascending.
class PointGrid {
public:
    PointGrid(const std::vector<CommonTypes::PointF>& points, double cellSize);
    void Near(CommonTypes::PointF p, std::vector<uint32_t>& out) const;

private:
    uint64_t Key(int64_t cx, int64_t cy) const;
    int64_t CellOf(float v) const;
    double m_cell;
    std::vector<std::pair<uint64_t, uint32_t>> m_sorted; // (cell key, point index)
};

} // namespace QorSoftware::Qh4::RecreationParams

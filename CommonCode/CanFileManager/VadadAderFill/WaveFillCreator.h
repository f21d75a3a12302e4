#pragma once
// The multi-wave fill: parallel copies of the first and last guide lines on their outer
// sides and morphing transitions between neighbouring guide lines, every copy extended
// along its chord by repeats until it spans the shape; a fill pattern or motifs along
// the curves give the canvas.
#include "CanFileManager/FillPatternImpl.h"
#include "CanFileManager/TrimmedShape.h"

#include <algorithm>
#include <deque>
#include <memory>
#include <vector>

namespace QorSoftware {

class CWaveFill : public CTrimmedShape {
public:
    CWaveFill();
    ~CWaveFill() override;
    // A copy gets a pattern of its own (the pattern is set up by each canvas).
    CWaveFill(const CWaveFill& other);
    CWaveFill& operator=(const CWaveFill& other);

    void MakeCanvasStitchPoints(std::vector<PointI>& canvas) override;
    void MakeMotifCanvas(std::vector<PointI>& canvas, MotifLineParams& params) override;
    std::unique_ptr<Qh4::IEmbSubDesign> CreateDesignFromStitchPoints(std::vector<PointI>& canvas) override;

    // True when every line was accepted.
    bool SetGuideLines(const std::deque<std::vector<PointI>>& lines, const std::deque<std::vector<int32_t>>& types);
    // The filling curves in sewing order; false when the first guide line is unusable.
    bool MakeShapeWave(std::deque<std::vector<PointI>>& curves, std::deque<std::vector<int32_t>>& types) const;
    // The guide line repeated along its chord until it reaches radius beyond the
    // projection of centre on both sides.
    bool PrepareFillingCurve(const std::vector<PointI>& line, const std::vector<int32_t>& types,
                             std::vector<PointI>& outPoints, std::vector<int32_t>& outTypes, PointI centre,
                             double radius) const;
    // The indices of the parallel copies (the curve moved by -k (dx, dy)) that cross rect.
    static void DecideFillRange(const std::vector<PointI>& curve, double dx, double dy, const RectI& rect, int32_t& low,
                                int32_t& high);
    static void CreateFillingCurves(const std::vector<PointI>& curve, const std::vector<int32_t>& types, int32_t from,
                                    int32_t to, double dx, double dy, std::deque<std::vector<PointI>>& curves,
                                    std::deque<std::vector<int32_t>>& curveTypes);
    bool GetTwoLineTransitionStitches(std::vector<PointI>& output, const std::vector<PointI>& a,
                                      const std::vector<int32_t>& typesA, const std::vector<PointI>& b,
                                      const std::vector<int32_t>& typesB, bool boundary) const;
    static bool CheckGuideLineIntersectRectangle(const std::vector<PointI>& line, const RectI& rect);
    static bool CheckGuideLineIntersectRectangle(const std::vector<PointI>& line, const CommonTypes::RectF& rect);
    static bool GetGuideLineOffset(const std::vector<PointI>& line, double length, double& dx, double& dy);
    static bool ProjectPointToLine(PointI a, PointI b, PointI p, PointI& foot);

    int32_t fillPattern = 3;
    RectI patternRect{0, 0, 0, 0};
    PointI patternOrigin{0, 0};
    std::unique_ptr<FillPatternImpl> pattern;
    std::deque<std::vector<PointI>> guideLines;
    std::deque<std::vector<int32_t>> guideTypes;
    double density = 0; // between wave lines; below 1 counts as 1
    bool mirror = true;
    bool flip = true;
    int32_t stitchLength = 40;
    bool randomize = true;
    int32_t smooth = 0;
    bool regeneratePoints = false;
};

// The rectangle of all non-empty lines (a first line without area counts for nothing
// once another comes); (0, 0, 0, 0) for none.
RectI GetBoundingRectangle(const std::deque<std::vector<PointI>>& lines);

// Keeps the first of every run of equal consecutive points with its value.
template <class T>
void unique_adjacent(std::vector<PointI>& points, std::vector<T>& values)
{
    size_t kept = 0;
    for (size_t i = 0; i < points.size(); ++i) {
        if (kept > 0 && points[i] == points[kept - 1])
            continue;
        points[kept] = points[i];
        if (i < values.size() && kept < values.size())
            values[kept] = values[i];
        ++kept;
    }
    points.resize(kept);
    values.resize(std::min(values.size(), kept));
}

} // namespace QorSoftware

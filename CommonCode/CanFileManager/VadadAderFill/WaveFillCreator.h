#pragma once
// The multi-wave fill: parallel copies of the first and last guide lines on their outer
// sides and morphing transitions between neighbouring guide lines, every copy extended
// along its chord by repeats until it spans the shape; a fill pattern or motifs along
// the curves give the canvas.
#include "CanFileManager/FillPatternImpl.h"
#include "CanFileManager/TrimmedShape.h"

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

} // namespace QorSoftware

#include "CanFileManager/VadadAderFill/WaveFillCreator.h"

namespace QorSoftware {

CWaveFill::CWaveFill() : pattern(std::make_unique<FillPatternImpl>()) {}
CWaveFill::~CWaveFill() = default;

CWaveFill::CWaveFill(const CWaveFill& other)
    : CTrimmedShape(other), fillPattern(other.fillPattern), patternRect(other.patternRect),
      patternOrigin(other.patternOrigin), pattern(std::make_unique<FillPatternImpl>()), guideLines(other.guideLines),
      guideTypes(other.guideTypes), density(other.density), mirror(other.mirror), flip(other.flip),
      stitchLength(other.stitchLength), randomize(other.randomize), smooth(other.smooth),
      regeneratePoints(other.regeneratePoints)
{
}

CWaveFill& CWaveFill::operator=(const CWaveFill& other)
{
    CTrimmedShape::operator=(other);
    fillPattern = other.fillPattern;
    patternRect = other.patternRect;
    patternOrigin = other.patternOrigin;
    guideLines = other.guideLines;
    guideTypes = other.guideTypes;
    density = other.density;
    mirror = other.mirror;
    flip = other.flip;
    stitchLength = other.stitchLength;
    randomize = other.randomize;
    smooth = other.smooth;
    regeneratePoints = other.regeneratePoints;
    return *this;
}

void CWaveFill::MakeCanvasStitchPoints(std::vector<PointI>&) {}
void CWaveFill::MakeMotifCanvas(std::vector<PointI>&, MotifLineParams&) {}
std::unique_ptr<Qh4::IEmbSubDesign> CWaveFill::CreateDesignFromStitchPoints(std::vector<PointI>&) { return nullptr; }

bool CWaveFill::SetGuideLines(const std::deque<std::vector<PointI>>& lines,
                              const std::deque<std::vector<int32_t>>& types)
{
    guideLines = lines;
    guideTypes = types;
    return true;
}

} // namespace QorSoftware

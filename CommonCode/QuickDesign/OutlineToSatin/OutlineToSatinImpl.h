#pragma once
// The facade's working half: the parameters it points at, the stitchable area, the
// coordinate divisor and whether the area was simplified since Initialize.
#include "QuickDesign/OutlineToSatin/OutlineToSatin.h"
#include "QuickDesign/OutlineToSatin/StitchableArea.h"

namespace QorSoftware {

class COutlineToSatin_Impl {
public:
    explicit COutlineToSatin_Impl(const COutlineToSatin::CParameters* parameters) : m_parameters(parameters) {}

    bool Initialize(const IOutlineDataSource* source);
    bool Triangulate();
    bool EvaluateSatinQuality() { return true; }
    void Simplify();
    void StitchEverythingTogether(ShapeListObjects::CShapeList& list, const CommonTypes::PointI& start,
                                  const CommonTypes::PointI& end, bool connect);
    void GetTriangulationWidthEdges(std::vector<std::pair<CommonTypes::PointI, CommonTypes::PointI>>& out,
                                    double threshold) const;

    const COutlineToSatin::CParameters* m_parameters;
    CStitchableArea m_area;
    int m_coordDivide = 1;
    bool m_simplified = false;
};

} // namespace QorSoftware

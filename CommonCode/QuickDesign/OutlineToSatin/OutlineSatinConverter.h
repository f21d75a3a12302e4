#pragma once
// The outline-to-satin converter as automatic digitizing reads it: one area's traced
// outlines triangulated, measured across and turned into satin objects.
#include "QuickDesign/OutlineToSatin/SatinConverter.h"
#include "QuickDesign/OutlineToSatin/OutlineDataSource.h"
#include "QuickDesign/OutlineToSatin/OutlineToSatin.h"

#include <memory>

namespace QorSoftware {

class COutlineSatinConverter : public ISatinConverter {
public:
    // Null when the outlines give no data source or the converter cannot take it.
    static std::unique_ptr<ISatinConverter> Make(const SatinConverterRequest& request);
    static COutlineToSatin::CParameters ParametersFrom(const SatinOutlineSettings& settings);

    bool Triangulate() override;
    std::vector<std::pair<PointI, PointI>> GetTriangulationWidthEdges(bool toPictureUnits) override;
    void EvaluateSatinQuality() override;
    void ProcessSatin(ShapeListObjects::CShapeList& list, PointI start, PointI end, bool connect,
                      uint32_t option) override;

private:
    explicit COutlineSatinConverter(const COutlineToSatin::CParameters& parameters) : m_converter(parameters) {}

    // The converter reads its outlines from the source until it is dropped.
    CImageDataSource m_source;
    COutlineToSatin m_converter;
};

// Gives automatic digitizing this converter; made by the engine set-up.
void InstallOutlineSatinConverter();

} // namespace QorSoftware

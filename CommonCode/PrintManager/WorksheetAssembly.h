#pragma once
// Worksheets assembled from their parameters: each builder appends one bordered section
// of modules to a print manager, which owns every module it is handed.
#include "PrintManager/ContentBlockDesign.h"
#include "PrintManager/InformationModules.h"
#include "PrintManager/TextModules.h"

#include <string>
#include <vector>

namespace QorSoftware::Graphics {
class CColourMap32bit;
}
namespace QorSoftware::PrintManager {
class CPrintManager;
}

namespace QorSoftware::PrintManager::PrintModule {

// One overview sheet; the caller fills every field. Nothing here is owned.
struct OverviewSheetParams {
    std::wstring title; // empty: the default title
    DesignPointers designs;
    DesignPointers beadDesigns;
    DesignPointers ribbonDesigns;
    DesignPointers yarnDesigns;
    DesignPointers pearlDesigns;
    int32_t scaleMode = 0;
    SizeI hoopSize{0, 0};
    bool hoopOrientationKnown = false;
    bool hoopInNatural = false;
    bool showGrid = true;
    const Graphics::CColourMap32bit* picture = nullptr;
    RectI pictureRect{0, 0, 0, 0}; // design coordinates
    float pictureAngle = 0;        // degrees
    bool tilePicture = false;
};

void AddStandardSingleDesignWorksheet(CPrintManager* manager, const DesignWorksheetParams* params);
void AddMultiPartHoopWorksheet(CPrintManager* manager, const DesignWorksheetParams* params);
// rect: where the designs are placed, design coordinates.
void AddMultiDesignsInRectangleWorksheet(CPrintManager* manager, const DesignWorksheetParams* params, RectI rect);

void AddVisionOverviewWorksheet(CPrintManager* manager, const OverviewSheetParams* params);
void AddMultiDesignOverview(CPrintManager* manager, const OverviewSheetParams* params);
// The union of the designs' bounds, design coordinates; (0, 0, 0, 0) without designs.
RectI GetOverallBoundingRect(const DesignPointers& designs, const DesignPointers& beadDesigns,
                             const DesignPointers& ribbonDesigns, const DesignPointers& yarnDesigns,
                             const DesignPointers& pearlDesigns);

// The factories' results belong to the caller.
CContentBlockDesign* MakeStandardSingleDesignModule(const CPrintManager* manager, const DesignWorksheetParams* params);
CContentBlockDesign* MakeMultiPartHoopDesignsModule(const CPrintManager* manager, const DesignWorksheetParams* params);
CContentBlockDesign* MakeMultiDesignsInRectangleModule(const CPrintManager* manager,
                                                       const DesignWorksheetParams* params, RectI rect);

CTitleModule* MakeTitleModule(const CPrintManager* manager, const std::vector<std::wstring>& titles);
CDimensionsModule* MakeDimensionsModule(const CPrintManager* manager, const Qh4::IEmbSubDesign* design, bool metric);
CHoopInfoModule* MakeHoopInfoModule(const CPrintManager* manager, std::wstring firstLine, std::wstring secondLine);
CNotesModule* MakeNotesModule(const CPrintManager* manager, const Qh4::IEmbSubDesign* design);
CSettingsModule* MakeSettingsModule(const CPrintManager* manager, const Qh4::IEmbSubDesign* design);
CExportOptionModule* MakeExportOptionInfoModule(const CPrintManager* manager, bool combine, bool removeOverlap,
                                                bool colourSort, bool optimiseStitchLength);
CTechInfoModule* MakeTechInfoModule(const CPrintManager* manager, const Qh4::IEmbSubDesign* design, bool metric,
                                    bool fromCentre);
// Empty, name included, without a manager or formatter.
CSingleLineTextModule* MakeDesignNameTextModule(const CPrintManager* manager, const wchar_t* name);
CSingleLineTextModule* MakeCenteredTitleModule(const std::wstring& title, unsigned style);

} // namespace QorSoftware::PrintManager::PrintModule

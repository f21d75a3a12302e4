#pragma once
// The working state of one automatic digitizing run (its own copies of the areas, the
// thread colours and the parameters) and the choice of every area's stitch creator.
#include "CanFileManager/ShapeListIO.h"
#include "Fundamentals/Optional.h"
#include "Graphics/ColourMap32bit.h"
#include "Fundamentals/SubThreadProgress.h"
#include "Maths/BorderTracer.h"
#include "QuickDesign/ImageToStitches/ITCParameters.h"
#include "QuickDesign/ImageToStitches/ImageArea.h"
#include "QuickDesign/ImageToStitches/ImageToCanConverter.h"
#include "QuickDesign/OutlineToSatin/SatinConverter.h"
#include "StitchList/ColourData.h"

#include <bitset>
#include <memory>
#include <vector>

namespace QorSoftware {

class COrderStitchObjects;
using CommonTypes::RectI;
using CommonTypes::SizeI;

class CImageToStitches {
public:
    enum TraceOption : int32_t { LightRunningLine = 0, HeavyRunningLine = 1, SatinBorder = 2 };
    // Bit of warningFlags: a border or run could not be traced.
    static constexpr size_t kTraceWarning = 0;
    // Borders shorter than this are not traced.
    static constexpr int kLeastBorderPoints = 10;
    // Strokes up to this width (mm) are running lines, blocks over the second are fills.
    static constexpr double kThinStroke = 0.8;
    static constexpr double kWideBlock = 8.0;
    // The border width (mm) a measured running line or border starts with.
    static constexpr double kStartBorderWidth = 2.0;

    bool Initialize(const CITCParameters& parameters, const ImageAreaList& areas, const std::vector<ColourData>& colours);
    void Cleanup() { areas.clear(); }
    SizeI GetStitchAreaSize() const;
    int FindLightestThreadColour() const;
    // The area's thread when the colour list holds it, else the lightest thread.
    uint32_t CheckedColourIndex(uint32_t index) const;

    static std::unique_ptr<Maths::CBorderTracer> RunBorderTrace(const CImageArea& area,
                                                                const optional<PointI>& start = {});
    void DetermineStitchType(CImageArea& area, const CITCParameters& p) const;
    void ForceSatinStitchType(CImageArea& area, const CITCParameters& p) const;
    void ForceAreasToQuickType(CImageToCanConverter::ObjectType kind, ISubThreadProgress* progress);
    void ForceAreasToQuickBorder() { ForceAreasToQuickType(CImageToCanConverter::QuickSatinLine, nullptr); }
    // 2 double lines, 3 triple lines, anything else running lines.
    void ForceAreasToQuickRun(int running);
    void ForceAreasToQuickMotif() { ForceAreasToQuickType(CImageToCanConverter::QuickMotifLine, nullptr); }
    void ForceAreasToTrace(TraceOption option);

    // The driver's steps after Initialize: the stitch type of area index (which then
    // knows its index), the sewing order, and every creator's objects with colour
    // changes and links.
    void DetermineStitchType(size_t index);
    void ForceSatinStitchType(size_t index);
    void OrderStitchObjects(ISubThreadProgress* progress);
    void OrderQuickBorderObjects(ISubThreadProgress* progress);
    void CreateCanObjs(ShapeListObjects::CShapeList& list, bool centreFirstColour, ISubThreadProgress* progress);
    void LinkToNextObject(ShapeListObjects::CShapeList& list, const CImageArea& area) const;
    void AddDesignAreaObjects(ShapeListObjects::CShapeList& list, const ColourData& colour) const;

    static RectI GetBoundingRectangle(const RectI& rect, const CImageArea& area);
    RectI GetPrepareBitmapRect() const;
    // Opaque white with every area in its thread; picture coordinates.
    std::unique_ptr<Graphics::CColourMap32bit> PrepareBitmap(const ImageAreaList& list, RectI& rect) const;
    void DrawImageArea(const CImageArea& area, Graphics::CColourMap32bit& picture) const;
    static std::unique_ptr<Graphics::CColourMap32bit> AddSpacingToBmp(const Graphics::CColourMap32bit& picture,
                                                                      SizeI margin);
    // The objects fitted into the hoop around the picture, saved as an object file. False
    // when the picture is empty or the file cannot be written; an old file then stays.
    static bool SaveCanFile(const ShapeListObjects::CShapeList& list, const Graphics::CColourMap32bit& picture,
                            const std::string& utf8Path, const ShapeListObjects::HoopInfo& hoop, SizeI margin);
    static bool SaveCanFile(const ShapeListObjects::CShapeList& list, const Graphics::CColourMap32bit& picture,
                            const std::string& utf8Path, double scale, const ShapeListObjects::HoopInfo& hoop,
                            SizeI margin);
    bool SaveCanFile(const ShapeListObjects::CShapeList& list, const std::string& utf8Path, double scale, SizeI margin,
                     const ShapeListObjects::HoopInfo& hoop) const;

    std::bitset<64> warningFlags;
    ImageAreaList areas;
    std::vector<ColourData> colours;
    CITCParameters parameters;

    // The thread of an area; a default record when the run has none.
    ColourData ThreadOf(const CImageArea& area) const;

private:
    void Order(ISubThreadProgress* progress, void (COrderStitchObjects::*ordering)());
    // Triangulated outlines of the area (null when they cannot be had); hole and outer
    // point counts through the arguments.
    std::unique_ptr<ISatinConverter> MakeSatinConverter(const CImageArea& area, const CITCParameters& p,
                                                        Maths::CBorderTracer& tracer, int& holes,
                                                        int& outerPoints) const;
};

namespace ImageToStitches_DTS {

enum Decision : int32_t { RunningLine = 0, SatinBorder = 1, Fill = 2, SatinColumn = 3, Undecided = 1000 };

int FastTestRunningOrFillType(const CImageArea& area, double thin, double wide);
int SetupStitchTypeFromHistogram(CImageArea& area, ISatinConverter& converter, const CITCParameters& p,
                                 double& borderWidth, int holeCount, int outerPointCount, int satinFillBias);
void CopyParameters(const CITCParameters& p, SatinOutlineSettings& settings);

void SetForNullStitches(CImageArea& area);
void SetForUnderlayStitches(CImageArea& area, const CITCParameters& p, std::unique_ptr<Maths::CBorderTracer> tracer);
void SetForFillStitches(CImageArea& area, const CITCParameters& p, const std::vector<ColourData>& colours,
                        std::unique_ptr<Maths::CBorderTracer> tracer);
void SetForSatinStitches(CImageArea& area, const CITCParameters& p);
void SetForBorderStitches(CImageArea& area, const CITCParameters& p, double width);
void SetForRunStitches(CImageArea& area, const CITCParameters& p, double width);
void SetForRunStitches(CImageArea& area, const CITCParameters& p, bool quadTrace);

} // namespace ImageToStitches_DTS

} // namespace QorSoftware

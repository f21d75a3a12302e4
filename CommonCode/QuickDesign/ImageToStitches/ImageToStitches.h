#pragma once
// The working state of one automatic digitizing run (its own copies of the areas, the
// thread colours and the parameters) and the choice of every area's stitch creator.
#include "Fundamentals/Optional.h"
#include "Fundamentals/SubThreadProgress.h"
#include "Maths/BorderTracer.h"
#include "QuickDesign/ImageToStitches/ITCParameters.h"
#include "QuickDesign/ImageToStitches/ImageArea.h"
#include "QuickDesign/ImageToStitches/ImageToCanConverter.h"
#include "QuickDesign/ImageToStitches/SatinConverter.h"
#include "StitchList/ColourData.h"

#include <bitset>
#include <memory>
#include <vector>

namespace QorSoftware {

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

    std::unique_ptr<Maths::CBorderTracer> RunBorderTrace(const CImageArea& area,
                                                         const optional<PointI>& start = {}) const;
    void DetermineStitchType(CImageArea& area, const CITCParameters& p) const;
    void ForceSatinStitchType(CImageArea& area, const CITCParameters& p) const;
    void ForceAreasToQuickType(CImageToCanConverter::ObjectType kind, ISubThreadProgress* progress);
    void ForceAreasToQuickBorder() { ForceAreasToQuickType(CImageToCanConverter::QuickSatinLine, nullptr); }
    // 2 double lines, 3 triple lines, anything else running lines.
    void ForceAreasToQuickRun(int running);
    void ForceAreasToQuickMotif() { ForceAreasToQuickType(CImageToCanConverter::QuickMotifLine, nullptr); }
    void ForceAreasToTrace(TraceOption option);

    std::bitset<64> warningFlags;
    ImageAreaList areas;
    std::vector<ColourData> colours;
    CITCParameters parameters;

private:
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

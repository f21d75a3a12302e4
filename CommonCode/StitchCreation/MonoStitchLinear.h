#pragma once
// The linear one-colour photo stitch: the picture dithered on a grid turned to the
// band angle, one running line snaking band by band through the dark pixels, turned
// back and clipped to the picture area.
#include "Fundamentals/CommonTypes.h"
#include "Fundamentals/SubThreadProgress.h"
#include "Graphics/ColourMap32bit.h"
#include "Graphics/Region.h"
#include "StitchList/SimpleDesign.h"

#include <memory>
#include <vector>

namespace QorSoftware::StitchCreation {

using CommonTypes::PointI;
using CommonTypes::RectI;
using CommonTypes::SizeI;
using Graphics::CColourMap32bit;

// One weight of an error-diffusion kernel; offsets for a left-to-right scan.
struct MatrixUnit {
    int32_t dx = 0;
    int32_t dy = 0;
    double weight = 0;
};

class CMonoStitchLinear {
public:
    explicit CMonoStitchLinear(ISubThreadProgress* progress = nullptr) : m_progress(progress) {}

    std::unique_ptr<IDesign> CreateMonoLinearDesign(const CColourMap32bit* picture, float angle, SizeI designSize,
                                                    bool elliptical, const ColourData& thread, int pixelSize,
                                                    int bandHeight, bool detail);
    bool ToStop();
    void ReportProgress(int percent);
    void AssignProgressPosition(const ProgressBlock* block, double fraction);

    static void EnhancedBmpSineCurve(CColourMap32bit* image);
    // Kernels 0 Floyd-Steinberg, 1 Atkinson, 2 Stucki, 3 Sierra, 4 Sierra Lite.
    static bool ErrorDiffusionBW(CColourMap32bit* image, int kernelType, bool leftToRight);
    static void ReadBWBitmapToIntArray(const CColourMap32bit* image, std::vector<int>& ink);
    static void LineDither(const std::vector<int>& ink, SizeI grid, std::vector<PointI>& points, int bandHeight);
    static std::unique_ptr<IDesign> CreateClippedDesign(const std::vector<PointI>& points, float angle,
                                                        const RectI& area, bool elliptical, const ColourData& thread,
                                                        int pixelSize);
    static PointI FindEdgePoint(PointI start, PointI end, const Graphics::CRgn* region);

private:
    ISubThreadProgress* m_progress = nullptr;
};

} // namespace QorSoftware::StitchCreation

#pragma once
// The motif run maker: repeats one motif along a pixel line, joins the repeats with
// running stitches and records where each complete motif ends.
#include "CanFileManager/LineGenerators.h"
#include "Fundamentals/ArrayMFC.h"
#include "MotifManager/MotifHelpers.h"
#include "MotifManager/MotifPointRun.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Win32 {
// a·b / c rounded half away from zero, exactly; c must not be 0.
int MulDiv(int a, int b, int c);
} // namespace Win32

namespace MotifRun {

using QorSoftware::CArray_MFC;

class CMotifRunMaker {
public:
    // Thrown when the placement stops advancing (a spacing that leads back to the same pixel).
    struct ProcessGeneralException {};

    // 0 the curve's own point types; 1 and 2 every point a corner.
    enum CornerOption : int { UseCurveTypes = 0, AllCorners = 1, AllCornersToo = 2 };

    static constexpr int kDefaultStitchLength = 50;
    // The largest motif width or height (design units, 10 m) a maker prepares.
    static constexpr double kMaxMotifExtent = 100000.0;
    // Gradients are sampled about this many pixels apart and blended in between.
    static constexpr int kGradientSmoothingStep = 12;

    CMotifRunMaker() = default;

    // Fetches the chosen motif (the source's default when it names none), resizes it to
    // its size times scale and flips it as chosen.
    bool SetupMotif(IGetMotifByID* source, const Motif& chosen, double scale);
    void SetFitToCurve(bool fit);
    SizeI GetMotifSize() const;
    std::unique_ptr<CBaseMotif> CloneMotif() const;

    void SetupCurve_QorCurve(const PointI* points, int count, CornerOption option, const int* types,
                             EQorCurveHandling handling);
    void SetupCurve_Pixels(const PointI* pixels, unsigned long count, bool constantGradient);
    void SetupHorizontalLine(int xFrom, int xTo, int y);
    // The row is lengthened by the motif's length so a motif starting near its end fits whole.
    void ProcessHorizontalLine(int xFrom, int xTo, int y);
    void ProcessGeneral();
    // Running stitches no longer than stitchLength from the pixel to the line's end.
    void FinishWithRun(const PointI* from);
    static void ApplyGradientSmoothing(DPoint* gradients, int count, int step);

    std::vector<PointI> pixels;
    bool overlapTest = true;
    CBaseMotif* motif = nullptr; // not owned
    std::unique_ptr<CBaseMotif> ownedMotif;
    CArray_MFC<int> motifEnds;   // output points after each complete motif
    CArray_MFC<int> pointTypes;  // one per output point: 1 corner, 0 curve
    CArray_MFC<DPoint> gradients; // one per pixel
    const PointI* pixelStart = nullptr;
    int pixelCount = 0;
    CArray_MFC<PointI> points;
    int stitchLength = kDefaultStitchLength;
    double spacing = 0.0; // pixels of running stitch between two motifs
};

// The placement loop over count pixels; throws CMotifRunMaker::ProcessGeneralException
// after 100 rounds without advancing.
void MotifRunMaker_ProcessGeneral(const PointI* pixels, int count, const CBaseMotif* motif, double spacing,
                                  CArray_MFC<int>& types, CArray_MFC<PointI>& points, CArray_MFC<int>& ends,
                                  const DPoint* gradients, bool overlapTest);

// A running stitch along the pixel line from first to last (indices into pixels).
void AddRun(const PointI* pixels, int first, int last, CArray_MFC<PointI>& points, CArray_MFC<int>& types);

} // namespace MotifRun

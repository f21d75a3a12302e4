#pragma once
// Motif lines: a base line along which one motif is repeated with running stitches
// between the repeats, with best-fit spacing and slanted or pointed ends; and the
// helpers that extract motif points, measure lines for repeated motifs and build the
// stored form of a drawn motif.
#include "CanFileManager/LineGenerators.h"
#include "Fundamentals/CommonTypes.h"
#include "Fundamentals/Optional.h"
#include "MotifManager/MotifPointRun.h"
#include "MotifManager/MotifRun.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ShapeListObjects {
class CCurveRep;
class SMotifLine;
} // namespace ShapeListObjects

namespace MotifRun {

using ShapeListObjects::MiteredEndParams;

struct CMotifRunHelper_Impl {
    std::vector<PointI> outline;
    std::vector<int> pointTypes; // 1 corner, 0 curve
    Motif motif;
    int runningLength = 0; // -1: the motif's own, taken at the next generation
    bool usingKerning = false;
    bool fitToCurve = false;
    int spacing = 0;
    Motif cachedMotifSpec;
    double cachedScale = 0.0;
    std::unique_ptr<CBaseMotif> cachedMotif; // prepared for cachedMotifSpec at cachedScale
};

class CMotifRunHelper {
public:
    CMotifRunHelper();
    ~CMotifRunHelper();
    CMotifRunHelper(const CMotifRunHelper&) = delete;
    CMotifRunHelper& operator=(const CMotifRunHelper&) = delete;

    void SetOutline_QorCurve(const PointI* points, int count, const int* types, double sx, double sy);
    // Every point a corner.
    void SetOutline_Polyline(const PointI* points, int count);
    void SetMotif(const MotifIdentifier& identifier, const SizeI& size, bool mirrorX, bool mirrorY);
    int GetRunningLength() const;
    void SetRunningLength(int length);
    void SetRunningLengthFromMotif();
    void SetUsingKerning(bool kerning);
    void SetSpacing(int spacing);
    void SetFitToCurve(bool fit);

    // The number of complete motifs placed, 0 on failure (the output then as it was,
    // or empty when the fitted placement failed). A generation lengthens a mitered
    // line's outline in place: one helper is meant for one generation.
    int GenerateMotifRunningLine(IGetMotifByID* source, std::vector<PointI>& output, bool fitToLength,
                                 EQorCurveHandling handling, double scale,
                                 const QorSoftware::optional<MiteredEndParams>& startMiter,
                                 const QorSoftware::optional<MiteredEndParams>& endMiter);
    // Appends the stitches up to the end of the first complete motif.
    bool GenerateSingleMotif(IGetMotifByID* source, std::vector<PointI>& output, bool addFirst);

    CMotifRunHelper_Impl& Impl() { return *m_impl; }
    const CMotifRunHelper_Impl& Impl() const { return *m_impl; }

private:
    std::unique_ptr<CMotifRunHelper_Impl> m_impl;
};

// Prepares the maker with the helper's motif (cached in the helper) and places the
// motifs along its outline; false without a motif or when the placement stalls.
bool SetupMotifCreator(IGetMotifByID* source, CMotifRunMaker& maker, CMotifRunHelper_Impl* impl,
                       int& runningLength, double scale, EQorCurveHandling handling);
// Searches a spacing between sA and sB that places target motifs ending on endPoint.
void FindBestFitSpacingInRange(CMotifRunHelper_Impl* impl, CMotifRunMaker& maker, double sA, double sB, int nA,
                               int nB, int target, bool closed, const PointI& endPoint);
// Running stitches along the motif points, every curve piece's end a needle point; a
// stitch length below 1 counts as 1.
void RunningStitch(const PointI* points, const int* types, int count, int stitchLength, std::vector<PointI>& output,
                   bool addFirst);
int GetLengthToFitRepeatedMotifs(int count, int motifId, int motifWidth, int gap);
// The Base64 text of the stored form; empty on failure.
std::string MakeMotifForDbStorage(const PointI* points, int count, const int* types);

} // namespace MotifRun

namespace ShapeListObjects::MotifParameters {

// The motif line's settings and its flattened curve, handed to the motif line generator.
void CopySettings(const SMotifLine& line, MotifRun::CMotifRunHelper& helper, CCurveRep& curve);

} // namespace ShapeListObjects::MotifParameters

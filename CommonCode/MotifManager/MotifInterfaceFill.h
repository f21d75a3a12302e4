#pragma once
// The motif fill generator behind CMotifFillHelper: the area turned by the fill angle
// into pixel outlines, the two motifs prepared as straight stitches, the row layout of
// the fill core, the fill run and turned back; and the fill's preview.
#include "CanFileManager/SpecialityFills.h"
#include "MotifManager/MotifFill.h"
#include "MotifManager/MotifPointRun.h"
#include "MotifManager/MotifRun.h"

#include <memory>
#include <vector>

namespace MotifRun {

// The angle's degrees to radians, with pi taken as 3.1415926536.
inline constexpr double kFillDegreesToRadians = 0.017453292522222223;
// The fill core's short-stitch limit while it fills an area.
inline constexpr int kFillShortStitchLimit = 10;
// Room around an area's turned outline for the curves' overshoot and the fill raster's border.
inline constexpr int64_t kFillRasterMargin = 64;

// The scaled, turned pixel outline of a curve (types as the outline's) with the indices
// of its corners in out; returns the number of pixels.
int GetPixelOutlines(const PointI* points, const int* types, int count, std::vector<PointI>& out, const double& sx,
                     const double& sy, const double& sine, const double& cosine, std::vector<int>& corners,
                     bool useCurveSections);

// Sized, flipped and padded copies of the two motifs, point-run motifs turned into
// straight stitches; false when either is missing or cannot be prepared.
bool PrepareMotifs(CMotifFillHelper_Impl* impl, IGetMotifByID* source, std::unique_ptr<CBaseMotif>& motif1,
                   std::unique_ptr<CBaseMotif>& motif2);
bool PrepareMotifs(CMotifFillHelper_Impl* impl, const CBaseMotif* source1, const CBaseMotif* source2,
                   std::unique_ptr<CBaseMotif>& motif1, std::unique_ptr<CBaseMotif>& motif2);
std::unique_ptr<CBaseMotif> PrepareMotifSingle(const CBaseMotif& motif, bool mirrorX, const SizeI& size,
                                               unsigned stitchLength, int padWidth, bool mirrorY);
// The motif's curve as straight stitches of at most stitchLength, its full height kept.
void ConvertMotif(CPointRunMotif& motif, int stitchLength);
void BreakUpStitchesAccurate(const PointI* first, const PointI* last, std::vector<PointI>& out, int stitchLength);
void BreakUpStitchesFinal(const PointI* first, const PointI* last, std::vector<PointI>& out, int stitchLength);
// The makers and the row layout of the fill core for the two prepared motifs (not owned).
void PrepareMotifFillSettings(CMotifFillHelper_Impl* impl, CMotifFill& fill, CMotifRunMaker& maker1,
                              CMotifRunMaker& maker2, CBaseMotif& motif1, CBaseMotif& motif2);

// The helper's generation and preview; installed by InstallMotifManager.
bool MakeMotifFill(CMotifFillHelper_Impl& impl, IGetMotifByID* source, double sx, double sy, bool scaleMotifs,
                   std::vector<PointI>& out, double motifScale, bool useCurveSections);
void DrawPreviewMotifFill(CMotifFillHelper_Impl& impl, IDrawInterface* target, const RectI& rect,
                          const CBaseMotif* motif1, const CBaseMotif* motif2);

} // namespace MotifRun

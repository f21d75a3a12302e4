#pragma once
// The stitched marks that let each hooping of a split design be placed against the
// previous one: needle visits to the hoop corners, corner marks or a basting
// rectangle after the section, and a cross in a section without stitches.
#include "Fundamentals/CommonTypes.h"
#include "Qh4/Emb/EmbSubDesign.h"

#include <memory>
#include <utility>
#include <vector>

namespace QorSoftware::StitchAlgorithms::Splitting {

using CommonTypes::PointI;
using CommonTypes::RectI;

enum SplitAlignment : int { AlignNone = 0, AlignCorners = 1, AlignBaste = 2 };
enum NeedlePoint : int { NeedleDefault = 0 };
enum Draw : int { DrawVisible = 0, DrawHidden = 1 };

inline constexpr int kCornerLeg = 40;
inline constexpr int kBasteLength = 100;
inline constexpr int kCrossArm = 100;

void AddStitch(Qh4::IEmbSubDesign& d, PointI p, NeedlePoint needle, Draw draw);
// An L of two legs pointing into the hoop from corner 0 (top left) ... 3 (bottom left).
void AddCorner(Qh4::IEmbSubDesign& d, PointI p, int corner);
void AddBaste(Qh4::IEmbSubDesign& d, PointI from, PointI to);
std::shared_ptr<Qh4::IEmbSubDesign> MakeCrossDesign(const Qh4::CEmbThread& thread, PointI centre, int size);

// (before, after): the marks sewn before and after a hooping's content; either may be null.
using AlignmentDesigns = std::pair<std::unique_ptr<Qh4::IEmbSubDesign>, std::unique_ptr<Qh4::IEmbSubDesign>>;
AlignmentDesigns MakeAlignmentDesigns(const Qh4::CEmbThread& thread, RectI hoop, SplitAlignment kind, int overlap);

} // namespace QorSoftware::StitchAlgorithms::Splitting

namespace QorSoftware::Qh4::StitchAlgorithms {

// Rebuilds d from the stitches, giving each colour change the next thread; the
// threads must hold one per colour change (std::out_of_range otherwise).
void AssignStitchesAndColours(IEmbSubDesign& d, const std::vector<CEmbStitch>& stitches,
                              const std::vector<CEmbThread>& threads);

} // namespace QorSoftware::Qh4::StitchAlgorithms

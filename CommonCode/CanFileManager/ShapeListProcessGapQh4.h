#pragma once
// What the final stitch pass sews between two objects: moves, tie-offs, trims and
// tie-ins, with colour changes and stops moved to the start of the next object.
#include "Fundamentals/CommonTypes.h"
#include "Fundamentals/Optional.h"
#include "Qh4Values/EmbStitch.h"
#include "Qh4/Emb/EmbSubDesign.h"
#include "Qh4Values/EmbThread.h"

#include <functional>
#include <vector>

namespace ShapeListObjects {

using QorSoftware::CommonTypes::PointI;

// The design's last stitch; empty on an empty design, whose value is then the default
// stitch ((0, 0), type 0, both flags set, no supplementary data).
QorSoftware::optional<QorSoftware::Qh4::CEmbStitch> LastStitch(const QorSoftware::Qh4::IEmbSubDesign& design);

// A thread that carries the felting-needle effect: no ties or trims while it is in force.
bool IsFeltingNeedleThread(const QorSoftware::optional<QorSoftware::Qh4::CEmbThread>& thread);

// Four stitches from the design's last stitch L towards P and back: len, len/4,
// 3len/4, then L. Empty for a null design, a design without stitches, or P == L.
template <class Design>
std::function<void(Design&)> MakeAddDirectionalTieOffFunc(const Design* design, PointI towards, double length);

extern template std::function<void(QorSoftware::Qh4::IEmbSubDesign&)>
MakeAddDirectionalTieOffFunc<QorSoftware::Qh4::IEmbSubDesign>(const QorSoftware::Qh4::IEmbSubDesign*, PointI, double);

// A tie-off along the last stitches and/or a trim at the end of the design. False on
// an empty design; nothing is added after a colour change or a trim.
bool AddTieAndTrim(QorSoftware::Qh4::IEmbSubDesign& design, bool tie, double tieLength, bool trim);

// Bridges the design's end to target, the first stitch of the next object. The
// object's stitches and colours (one per colour change) lose their leading colour
// change when it is placed here; pending stitches may be flushed into the design.
void ProcessGapBeforeCurrentObject(QorSoftware::Qh4::IEmbSubDesign& design, PointI target,
                                   std::vector<QorSoftware::Qh4::CEmbStitch>& objectStitches,
                                   std::vector<QorSoftware::Qh4::CEmbThread>& objectColours,
                                   QorSoftware::optional<QorSoftware::Qh4::CEmbThread> thread,
                                   std::vector<QorSoftware::Qh4::CEmbStitch>& pending, const bool& autoTies,
                                   const int& minGap, const double& tieLength);

} // namespace ShapeListObjects

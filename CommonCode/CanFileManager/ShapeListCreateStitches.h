#pragma once
// Objects to the stitches of one sub-design: the incremental layer that regenerates
// dirty objects per colour block and streams their buffers, and the final pass that
// breaks areas apart and sews gaps, ties, trims and colour changes between objects.
#include "CanFileManager/ShapeListStitchPass.h"
#include "Qh4Values/EmbStitch.h"
#include "Qh4/Emb/EmbSubDesign.h"
#include "Qh4Values/EmbThread.h"

#include <functional>
#include <vector>

namespace ShapeListObjects {

class MyObject;
class _SGroup_;

// (is a colour change, stitch, the object's thread of that colour change or null).
using StitchSink =
    std::function<void(bool, const QorSoftware::Qh4::CEmbStitch&, const QorSoftware::Qh4::CEmbThread*)>;

// Brings every buffer up to date; with a design, appends every buffered stitch to it.
void CreateStitches(const std::vector<const MyObject*>& objects, const CreateStitchesParams& params,
                    QorSoftware::Qh4::IEmbSubDesign* design);
// Hands every buffered stitch to the sink; a design (only tested for null) forces the
// streaming when nothing was regenerated.
void CreateStitches(const CreateStitchesParams& params, const std::vector<const MyObject*>& objects,
                    QorSoftware::Qh4::IEmbSubDesign* design, const StitchSink& sink);
void CreateStitches(_SGroup_& group, const CreateStitchesParams& params, QorSoftware::Qh4::IEmbSubDesign* design);

// Appends the final stitches to what the design holds.
void CreateStitchesFinal(const std::vector<const MyObject*>& objects, const CreateStitchesParams& params,
                         QorSoftware::Qh4::IEmbSubDesign& design);
void CreateStitchesFinal(_SGroup_& group, const CreateStitchesParams& params, QorSoftware::Qh4::IEmbSubDesign& design);

// Runs the invokers of the colour blocks in parallel on the global queue.
CreateStitchesParams::Executor MakeGlobalQueueExecutor();

} // namespace ShapeListObjects

namespace QorSoftware::Qh4::StitchAlgorithms {

// Removes each colour change that another colour change follows directly, with its
// colour block; true when something was removed.
bool RemoveRedundantColours(IEmbSubDesign& design);

} // namespace QorSoftware::Qh4::StitchAlgorithms

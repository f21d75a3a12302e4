#pragma once
// The created stitches of a run of objects cut into colour blocks, each with its
// thread, for drawing; an area's parts can be shown with the trims a machine would make.
#include "CanFileManager/MyObjectWrapper.h"
#include "CanFileManager/ShapeListStitchPass.h"
#include "Fundamentals/Optional.h"
#include "Qh4Values/EmbStitch.h"
#include "Qh4Values/EmbThread.h"

#include <functional>
#include <memory>
#include <vector>

namespace ShapeListObjects {

class SArea;

// One colour block; every pointer is valid only while the presenter runs.
struct ThreadsAndStitches_t {
    const MyObjectWrapper* object = nullptr;
    const QorSoftware::Qh4::CEmbThread* thread = nullptr;
    const QorSoftware::Qh4::CEmbStitch* colourStitch = nullptr; // the opening colour change, if any
    const QorSoftware::Qh4::CEmbStitch* begin = nullptr;
    const QorSoftware::Qh4::CEmbStitch* end = nullptr;
};

using NextObjectForStitches = std::function<const std::shared_ptr<MyObjectWrapper>&()>;
using PresentColourBlock = std::function<void(const ThreadsAndStitches_t&)>;

// Calls present for every block of the objects next hands out, until it hands out an
// empty pointer. Each object's lock is held while its blocks are presented. A block
// without a thread (no colour before it) ends the walk.
void EnumerateColourSequencedStitches(const NextObjectForStitches& next, const PresentColourBlock& present,
                                      QorSoftware::optional<MinGapForTieTrims> minGap);

// Presents the area's block from scratch with a trim before every part that starts at
// least the gap away from where the part before ended; false (nothing presented,
// scratch untouched) when no part qualifies.
bool PresentWithSimulatedTrims(const std::shared_ptr<const SArea>& area, ThreadsAndStitches_t block,
                               MinGapForTieTrims minGap, const PresentColourBlock& present,
                               std::vector<QorSoftware::Qh4::CEmbStitch>& scratch);

} // namespace ShapeListObjects

#pragma once
// The stitches of an object list or of one sub-design drawn flat: every colour block
// rasterised into an indexed bitmap of its own on the global queue, the blocks merged
// with later ones on top, and the merged picture handed to an output function.
#include "CanFileManager/ShapeListStitchPass.h"
#include "Fundamentals/CommonTypes.h"
#include "Fundamentals/Optional.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace QorSoftware::Qh4 {
class IEmbSubDesign;
}

namespace QorSoftware::VodApp {

class CVodList;

// Order and repeats of a flag list do not matter.
enum class DrawStitches2dFlags : uint32_t {
    NoTrimMarkers = 0,   // also no simulated-trim markers
    NoStopMarkers = 1,
    NoNeedleMarks = 2,
    SolidJumpLines = 3,  // the line after a trim, solid
    DashedJumpLines = 4, // the line after a trim, dashed (3 wins)
};

// Which entries are drawn, by their flag bits; any value outside the table draws all.
enum class EdosToDisplay : uint32_t {
    NotEditedNotHidden = 0,
    EditedOnly = 1,
    NotHidden = 2,
};

// body(i) once for every first <= i < last; returns when all have returned.
using StitchForEacher = std::function<void(size_t first, size_t last, const std::function<void(size_t)>& body)>;
// width x height ABGR words, row y0 first, valid during the call; rect is the design
// area the picture covers.
using FlatStitchOutput =
    std::function<void(unsigned width, unsigned height, const uint32_t* pixels, CommonTypes::RectF rect)>;
using DesignToDevice = std::function<CommonTypes::PointF(CommonTypes::PointF)>;

// Device coordinates are clamped to this before any walk, so a line never walks further.
inline constexpr int32_t kFlatDeviceCoordinateLimit = 1 << 29;
// The largest target drawn (device pixels): an 8K view with margin; larger is drawn empty.
inline constexpr int64_t kMaxFlatTargetPixels = int64_t(8200) * 8200;

// False (nothing output) when the list gives no temporary shape list; true after the
// output has been called once.
bool DrawStitches2dDirect(const CVodList& list, EdosToDisplay which, float scale,
                          QorSoftware::optional<ShapeListObjects::MinGapForTieTrims> minGap,
                          const CommonTypes::RectF& rect, const FlatStitchOutput& output, StitchForEacher forEach,
                          DesignToDevice transform, const std::vector<DrawStitches2dFlags>& flags);
bool DrawStitches2dDirect(const Qh4::IEmbSubDesign& design, float scale, const CommonTypes::RectF& rect,
                          const FlatStitchOutput& output, StitchForEacher forEach, DesignToDevice transform,
                          const std::vector<DrawStitches2dFlags>& flags);

StitchForEacher MakeForEacher_Sequential();
// DispatchApply over the global queue, waiting for every iteration.
StitchForEacher MakeForEacher_OS();
// Draws the pixels as a picture into rect of the current platform context (source
// over, opacity 1, upright in flipped contexts); nothing without a current context.
FlatStitchOutput MakeCocoaRenderer();

} // namespace QorSoftware::VodApp

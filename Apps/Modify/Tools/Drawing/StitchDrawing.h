#pragma once
// The stitches of a design entry drawn into the design view: the active one in full
// (its visible stitches, the highlighted colour lit while it is drawn, with its hidden
// stitches as a ghost of their own when asked), the others as pale ghosts. Coordinates
// are design units; the view has set up the transform, so every size is taken from the
// scale to keep a fixed size on screen. The fronts go through the picture caches.
#include "Platform/Foundation/Geometry.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Qh4/Drawing/EmbStitchDrawingParams.h"
#include "StEdCommon/ZudizoRuzodeDesign.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace Modify {

class CModifyDesign;
class CacheMap;

enum ModifyDesignDrawMode : int32_t { Draw3d = 0, Draw2dWithPoints = 1, Draw2dWithoutPoints = 2 };
inline constexpr int32_t kDrawModeRealistic = Draw3d;
inline constexpr int32_t kDrawModeFlatWithPoints = Draw2dWithPoints;
inline constexpr int32_t kDrawModeFlat = Draw2dWithoutPoints;

// The other designs show through at this opacity, the active design's ghost at the other.
inline constexpr float kNonActiveOpacity = 0.25f;
inline constexpr float kActiveGhostOpacity = 0.75f;

// The visible part of the view, in the view's coordinates and in device pixels; it keys
// the visible-view cache. Both zero for whole-design pictures.
struct NSRect_ViewDevice {
    QorPlatform::Foundation::Rect viewRect;
    QorPlatform::Foundation::Rect deviceRect;
    friend bool operator==(const NSRect_ViewDevice&, const NSRect_ViewDevice&) = default;
};

struct DrawingParams {
    float scale = 1; // view points per design unit
    bool ghost = false;
    int32_t drawMode = Draw3d;
    bool showCommands = true;
    QorPlatform::Foundation::Rect clipRect; // design units
    NSRect_ViewDevice viewDevice;
    bool useCache = false;
    CacheMap* cache = nullptr;
    uint32_t isActive = 0;
    // Where to draw; the cache makers point their copy at the picture's context.
    QorPlatform::Graphics::GraphicsContext* context = nullptr;
};

// The sizes around a stitch point, in design units, for a view scale.
struct DrawThings {
    explicit DrawThings(float scale);
    float dotSize, markerSize, lineWidth, largeMarkerSize;
};
// The largest extent of anything drawn around a stitch point, rounded up. A scale that
// is not a positive finite number, or whose sizes leave 32 bits, answers the largest.
inline constexpr int32_t kLargestDrawThing = 1 << 30;
int32_t SizeOfBiggestDrawThing(float scale);

// Inclusive stitch index ranges, ascending.
struct StitchRange {
    int32_t first = 0, last = 0;
    friend bool operator==(const StitchRange&, const StitchRange&) = default;
};
// One range per switched-on colour block, in stitch order.
std::vector<StitchRange> GetColourOnRanges(const QorSoftware::StitchEditing::CZudizoRuzodeDesign& design);
// Stitches a thread looks through for block starts at least: a list in memory longer than
// this is searched in pieces of this many or more on several threads.
inline constexpr size_t kColourScanPieceStitches = 1 << 17;
// The same with the pieces' least size given (for the tests).
std::vector<StitchRange> GetColourOnRanges(const QorSoftware::StitchEditing::CZudizoRuzodeDesign& design,
                                           size_t pieceStitches);
// The same a stitch at a time through the walk every sub-design gives (the check of the
// form above, which looks for the block starts of a stitch list in memory).
std::vector<StitchRange> GetColourOnRangesPlain(const QorSoftware::StitchEditing::CZudizoRuzodeDesign& design);
// The stitches in [first, last] whose colour is on, as maximal runs (adjacent switched-on
// blocks merge); empty for first after last or a negative index.
std::vector<StitchRange> GetVisibleStitchesRanges(const QorSoftware::StitchEditing::CZudizoRuzodeDesign& design,
                                                  int32_t first, int32_t last);
// The intersection of sorted ranges with [first, last]; empty when the ranges are not
// sorted (each starting after the end of the one before).
std::vector<StitchRange> IntersectStitchRanges(const std::vector<StitchRange>& ranges, int32_t first, int32_t last);

// The visible-stitch test of the design (range and colour visibility) and its negation.
QorSoftware::Qh4::Drawing::StitchFilter VisibleStitchFilter(const QorSoftware::StitchEditing::CZudizoRuzodeDesign& design);
QorSoftware::Qh4::Drawing::StitchFilter GhostStitchFilter(const QorSoftware::StitchEditing::CZudizoRuzodeDesign& design);

// The flat drawing parameters of the active design: lines of the scale's width, dashed
// after trims and for cutwork moves, the visible stitches only, and the per-stitch
// callback for markers and needle dots only when it has something to draw. The dots go
// into `dots` when given (filled as rectangles in chunks), else each is filled at once.
QorSoftware::Qh4::Drawing::EmbStitchDrawingParams
FlatActiveParams(const QorSoftware::StitchEditing::CZudizoRuzodeDesign& design, QorPlatform::Foundation::Rect clip,
                 int32_t mode, bool showCommands, float scale, QorPlatform::Graphics::GraphicsContext& context,
                 std::vector<QorPlatform::Graphics::RectF>* dots = nullptr);

// The cache fronts: through `params.cache` when `useCache`, else directly.
void DrawActive(const std::shared_ptr<CModifyDesign>& design, const DrawingParams& params);
void DrawNonActive(const std::shared_ptr<CModifyDesign>& design, const DrawingParams& params);
// The direct drawers, which the cache makers call too.
void DrawActive1(CModifyDesign& design, const DrawingParams& params);
void DrawNonActive1(CModifyDesign& design, const DrawingParams& params);

void DrawZudizoRuzodeDesign(QorPlatform::Graphics::GraphicsContext& context,
                            const QorSoftware::StitchEditing::CZudizoRuzodeDesign& design,
                            QorPlatform::Foundation::Rect clip, int32_t mode, bool showCommands, float scale,
                            float opacity);
void DrawGhostDesign(QorPlatform::Graphics::GraphicsContext& context,
                     const QorSoftware::StitchEditing::CZudizoRuzodeDesign& design, bool active, int32_t mode,
                     QorPlatform::Foundation::Rect clip, float scale, float opacity);

// The realistic clip: the rectangle grown by one unit, each side truncated towards zero;
// none when it leaves 32 bits.
std::optional<QorSoftware::CommonTypes::RectI> RealisticClip(QorPlatform::Foundation::Rect clip);

// A test hook: called before each direct drawing of a design (it may throw, as a failed
// allocation would). Null in the program.
using DrawHook = void (*)(const CModifyDesign&);
void SetDrawHookForTesting(DrawHook hook);

} // namespace Modify

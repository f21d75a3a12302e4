#pragma once
// The stitches of a design entry drawn into the design view: the active one in full
// (its visible stitches, the highlighted colour lit while it is drawn), the others as
// faint ghosts. Coordinates are design units; the view has set up the transform.
#include "Platform/Graphics/GraphicsContext.h"
#include "StEdCommon/ZudizoRuzodeDesign.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace Modify {

class CModifyDesign;
class CacheMap;

// Drawing modes of the document: realistic, flat with stitch points, flat without.
inline constexpr int32_t kDrawModeRealistic = 0;
inline constexpr int32_t kDrawModeFlatWithPoints = 1;
inline constexpr int32_t kDrawModeFlat = 2;
// The other designs show through at this opacity.
inline constexpr float kNonActiveOpacity = 0.25f;

struct DrawingParams {
    float viewScale = 1;
    bool ghostMode = false;
    int32_t drawMode = kDrawModeRealistic;
    bool showCommands = true;
    double dirtyRect[4] = {};      // design units: x, y, width, height
    double visibleRect[4] = {};    // design units
    double visibleRectPx[4] = {};  // device pixels
    bool useCache = false;
    CacheMap* cache = nullptr;
    uint32_t active = 0;
    // Where to draw (not part of the recorded parameters).
    QorPlatform::Graphics::GraphicsContext* context = nullptr;
};

// Inclusive stitch index ranges, ascending.
struct StitchRange {
    int32_t first = 0, last = 0;
    friend bool operator==(const StitchRange&, const StitchRange&) = default;
};
// The stitches in [low, high] whose colour block is visible, one range per block run.
std::vector<StitchRange> GetVisibleStitchesRanges(const QorSoftware::StitchEditing::CZudizoRuzodeDesign& design,
                                                  int32_t low, int32_t high);

void DrawActive(const std::shared_ptr<CModifyDesign>& design, const DrawingParams& params);
void DrawNonActive(const std::shared_ptr<CModifyDesign>& design, const DrawingParams& params);

} // namespace Modify

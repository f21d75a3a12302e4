#pragma once
// Platform colours to the engine's packed colour words (red in the lowest byte).
#include "Graphics/PlatformImageBridge.h"

namespace QorSoftware::Graphics {

// Null gives 0xFF808080 (grey 128, opaque). Each component is scaled by 256,
// truncated and limited to 0 ... 255, so 1.0 and 0.999 give 255 and 0.5 gives 128.
RGBA NSColorToRGBA(const NSColor* colour);

} // namespace QorSoftware::Graphics

#pragma once
// Whether a loader hides long stitches itself, for callers that run that pass with one
// more pass of their own (see HideIrrelevantLongStitches).
#include <cstdint>

namespace QorSoftware::Qh4 {

enum class LongStitchPass : uint8_t { Run, Skip };

} // namespace QorSoftware::Qh4

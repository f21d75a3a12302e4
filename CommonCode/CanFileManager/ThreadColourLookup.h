#pragma once
// The three built-in default threads that new objects and density records start with.
#include "Qh4Values/EmbThread.h"
#include "StitchList/ColourData.h"

#include <cstdint>

namespace QorSoftware {

// 0 the first gradient thread, 1 the second; 2 and every other value the default
// object thread.
enum class ELookupThread : int32_t { Gradient1 = 0, Gradient2 = 1, DefaultObject = 2 };

// The built-in records, built once per process on first use: a copy of the colour
// record, the thread itself for good (callers copy it only where they keep it).
ColourData LookupThreadZorv(ELookupThread which);
const Qh4::CEmbThread& LookupThreadZorw(ELookupThread which);

} // namespace QorSoftware

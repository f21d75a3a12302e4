#pragma once
// The three built-in default threads that new objects and density records start with.
#include "Qh4Values/EmbThread.h"
#include "StitchList/ColourData.h"

#include <cstdint>

namespace QorSoftware {

// 0 the first gradient thread, 1 the second; 2 and every other value the default
// object thread.
enum class ELookupThread : int32_t { Gradient1 = 0, Gradient2 = 1, DefaultObject = 2 };

// Copies of the built-in records, built once per process on first use.
ColourData LookupThreadZorv(ELookupThread which);
Qh4::CEmbThread LookupThreadZorw(ELookupThread which);

} // namespace QorSoftware

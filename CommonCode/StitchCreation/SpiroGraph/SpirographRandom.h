#pragma once
// The draws of the random spirograph settings: the C library's process-wide rand()
// unless a test installs its own sequence.
#include <functional>

namespace QorSoftware::StitchCreation {

// One draw, 0 ... RAND_MAX.
int SpirographRand();

// An empty function restores rand().
void SetSpirographRandomSource(std::function<int()> source);

} // namespace QorSoftware::StitchCreation

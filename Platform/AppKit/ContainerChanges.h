#pragma once
// Changes of containers that tell delegates (tab selection, popovers showing and
// closing): a change begun while another change's notices run waits until that change
// has finished, so the notices of two changes never interleave. Main thread only.
#include <functional>

namespace QorPlatform::AppKit {

// Runs the change now, or after the change now running has finished.
void PerformContainerChange(std::function<void()> change);
// True while a change runs (its notices included).
bool IsInContainerChange();

} // namespace QorPlatform::AppKit

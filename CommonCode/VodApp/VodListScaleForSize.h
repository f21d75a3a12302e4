#pragma once
// The uniform scale at which the stitched design has a wanted width or height, found by
// trials on scaled copies of the list.
#include "VodApp/VodList.h"
#include "Fundamentals/Optional.h"

#include <cstdint>
#include <functional>

namespace QorSoftware::VodApp {

struct ScaleForSizeResult {
    bool found = false;
    float scale = 1.0f;
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};

// Sees the factor of every trial, for tests and diagnostics.
using ScaleTrialObserver = std::function<void(float)>;

// Sizes in design units; a size that is not positive can never be met and makes no trial.
ScaleForSizeResult CalculateScaleForSize(const CVodList& list, QorSoftware::optional<int32_t> width,
                                         QorSoftware::optional<int32_t> height, unsigned iterations,
                                         const ScaleTrialObserver& observer = {});

} // namespace QorSoftware::VodApp

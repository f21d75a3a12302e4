/*
 * Searches for the largest uniform scale at which the stitched design still fits the wanted width,
 * height or both. Each trial scales a copy of the list, stitches it, measures it and records the
 * outcome in a shared search state. That state holds the largest factor that fitted and the
 * smallest that was too big, and from it the trial proposes the next factor. Stitches are
 * regenerated each time, so the size is measured rather than calculated from the scale.
 */
#include "VodApp/VodListScaleForSize.h"

#include "VodApp/VodListObjectEdits.h"
#include "CanFileManager/ShapeList.h"
#include "Qh4/Emb/EmbSubDesign.h"
#include "Qh4/Emb/SubDesignQueries.h"

#include <algorithm>

namespace QorSoftware::VodApp {

namespace {

// bestBounds belongs to bestFit and means nothing until bestFit is set.
struct ScaleSearchState {
    QorSoftware::optional<float> bestFit;
    CommonTypes::RectI bestBounds;
    QorSoftware::optional<float> tooBig;
};

struct ScaleTrialResult {
    float proposal = 1.0f;
    bool valid = false;
    int32_t w = 0;
    int32_t h = 0;
};

// The smaller of (size + margin) / measured over the given sizes.
float SmallestSizeRatio(QorSoftware::optional<int32_t> width, QorSoftware::optional<int32_t> height, int32_t w,
                        int32_t h, float margin)
{
    float f = 0;
    bool any = false;
    if (width) {
        // The margin aims slightly beside the target: for a wanted width of 100 and a measured 50,
        // +5 gives 2.1 and -5 gives 1.9.
        f = (float(*width) + margin) / float(w);
        any = true;
    }
    if (height) {
        const float g = (float(*height) + margin) / float(h);
        f = any ? std::min(f, g) : g;
    }
    return f;
}

ScaleTrialResult ScaleTrial(const CVodList& list, float s, QorSoftware::optional<int32_t> width,
                            QorSoftware::optional<int32_t> height, ScaleSearchState& state,
                            const ScaleTrialObserver& observer)
{
    if (observer)
        observer(s);
    // Stitching and scaling happen on this copy, with a checkpointer that records nothing, so
    // trials leave no undo steps.
    CVodList copy;
    for (const VodListObj& entry : list.items)
        if (entry.object)
            copy.push_back(*entry.object);
    copy.SetCheckpointer(NoCheckpointer);
    ScaleTrialResult result;
    // A refused transform (a size beyond the coordinate range) is an invalid trial.
    bool valid = TransformPoints(copy, Maths::AffineTransform{s, 0, 0, s, 0, 0}, {}, ETransformPointsInfo::GeometryOnly) ||
                 copy.items.empty();
    CommonTypes::RectI bounds;
    if (valid) {
        Qh4::CEmbSubDesign design;
        copy.CreateStitches(ShapeListObjects::StandardStitchParams(), design);
        bounds = Qh4::GetBounds(design, Qh4::EGetBounds::StitchesAndApplique);
        // The differences are taken in 64 bits because extreme bounds could overflow 32. Requiring
        // positive sizes also keeps SmallestSizeRatio from dividing by zero.
        const int64_t w = int64_t(bounds.right) - bounds.left;
        const int64_t h = int64_t(bounds.bottom) - bounds.top;
        valid = w > 0 && h > 0 && w <= INT32_MAX && h <= INT32_MAX;
        if (valid) {
            result.w = int32_t(w);
            result.h = int32_t(h);
        }
    }
    result.valid = valid;
    if (valid) {
        // A size equal to the wanted one fits, and exceeding either given size is enough to be too
        // big.
        if ((width && *width < result.w) || (height && *height < result.h)) {
            state.tooBig = state.tooBig ? std::min(s, *state.tooBig) : s;
        } else if (!state.bestFit || s > *state.bestFit) {
            state.bestFit = s;
            state.bestBounds = bounds;
        }
    }
    // With both limits known the search bisects: a fit at 1.0 and a miss at 1.5 propose 1.25. With
    // one limit it aims just past the target to find the other, or doubles or halves after an
    // invalid trial. With neither, no trial has been valid yet and the factor grows eightfold.
    if (state.bestFit && state.tooBig)
        result.proposal = (*state.bestFit + *state.tooBig) * 0.5f;
    else if (state.bestFit)
        result.proposal = s * (valid ? SmallestSizeRatio(width, height, result.w, result.h, 5.0f) : 2.0f);
    else if (state.tooBig)
        result.proposal = s * (valid ? SmallestSizeRatio(width, height, result.w, result.h, -5.0f) : 0.5f);
    else
        result.proposal = s * 8.0f;
    return result;
}

} // namespace

ScaleForSizeResult CalculateScaleForSize(const CVodList& list, QorSoftware::optional<int32_t> width,
                                         QorSoftware::optional<int32_t> height, unsigned iterations,
                                         const ScaleTrialObserver& observer)
{
    if (!width && !height)
        return {};
    if ((width && *width <= 0) || (height && *height <= 0))
        return {};
    ScaleSearchState state;
    const ScaleTrialResult first = ScaleTrial(list, 1.0f, width, height, state, observer);
    float factor = 1.0f;
    if (first.valid) {
        // These two trials try to bracket the target at once. If size follows scale, 1.9 and 2.1
        // from the example above measure 95 and 105 against 100, and the loop starts at 2.0.
        ScaleTrial(list, SmallestSizeRatio(width, height, first.w, first.h, -5.0f), width, height, state, observer);
        factor = ScaleTrial(list, SmallestSizeRatio(width, height, first.w, first.h, 5.0f), width, height, state,
                            observer)
                     .proposal;
    }
    ScaleTrialResult previous; // invalid and zero: the first iteration never stops
    for (unsigned i = 0; i < iterations; ++i) {
        const ScaleTrialResult trial = ScaleTrial(list, factor, width, height, state, observer);
        // Two valid trials in a row with the same measured size mean that further steps no longer
        // change the stitched result.
        if (previous.valid && trial.valid == previous.valid && trial.w == previous.w && trial.h == previous.h)
            break;
        factor = trial.proposal;
        previous = trial;
    }
    if (!state.bestFit)
        return {};
    ScaleForSizeResult result;
    result.found = true;
    result.scale = *state.bestFit;
    result.left = state.bestBounds.left;
    result.top = state.bestBounds.top;
    result.right = state.bestBounds.right;
    result.bottom = state.bestBounds.bottom;
    return result;
}

} // namespace QorSoftware::VodApp

#pragma once
// The remaining time of an encoding: a least-squares line through (percent, elapsed
// seconds) samples read at 100 %. At most about 50 evenly spaced samples enter the fit,
// so each report costs the same however long the encoding runs.
#include "Fundamentals/Optional.h"

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace QorSoftware::Clipcast {

struct ProgressEstimate {
    size_t samples = 0;
    bool hasFit = false;
    float remainingSeconds = 0;
    float percent = 0;
};

constexpr size_t kMostFitSamples = 50;
// More recorded samples than this before an estimate is shown.
constexpr size_t kSamplesBeforeEstimate = 10;

struct ProgressEstimator {
    using Clock = std::chrono::steady_clock;

    optional<Clock::time_point> start;
    std::vector<float> progressSamples;
    std::vector<float> timeSamples;
    std::vector<float> thinnedProgress;
    std::vector<float> thinnedTimes;
    std::function<bool(float elapsedSeconds, float percent)> sampleFilter; // empty: record all

    ProgressEstimate Report(float percent, Clock::time_point now);
};

// The video window's estimator: nothing is recorded in the first ten seconds or
// before 1 %.
ProgressEstimator MakeEncodingEstimator(ProgressEstimator::Clock::time_point start);

// "Rendering Video: %d%%", with "  Estimated time to complete: %dm %ds" once more than
// ten samples give a fit.
std::string ProgressText(const ProgressEstimate& estimate);

// Halves away from zero.
int RoundHalfAway(float value);

} // namespace QorSoftware::Clipcast

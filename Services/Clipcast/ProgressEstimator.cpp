#include "Services/Clipcast/ProgressEstimator.h"

#include "Maths/LinearCurveFit.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace QorSoftware::Clipcast {

namespace {

constexpr float kFilterSeconds = 10.0f;
constexpr float kFilterPercent = 1.0f;
constexpr float kFullPercent = 100.0f;
constexpr int kSecondsPerMinute = 60;

} // namespace

int RoundHalfAway(float value)
{
    return int(std::lround(value));
}

ProgressEstimate ProgressEstimator::Report(float percent, Clock::time_point now)
{
    ProgressEstimate e;
    e.percent = percent;
    const auto nanoseconds =
        start ? std::chrono::duration_cast<std::chrono::nanoseconds>(now - *start).count() : int64_t(0);
    const float elapsed = float(nanoseconds / 1000000) / 1000.0f; // whole milliseconds
    if (!sampleFilter || sampleFilter(elapsed, percent)) {
        progressSamples.push_back(percent);
        timeSamples.push_back(elapsed);
    }
    const size_t n = progressSamples.size();
    e.samples = n;
    if (n == 0)
        return e;
    thinnedProgress.clear();
    thinnedTimes.clear();
    const float step = std::max(float(n) / float(kMostFitSamples), 1.0f);
    for (size_t k = 0;; ++k) {
        const size_t i = size_t(float(k) * step);
        if (i >= n)
            break;
        thinnedProgress.push_back(progressSamples[i]);
        thinnedTimes.push_back(timeSamples[i]);
    }
    const auto line =
        Maths::LinearCurveFit(thinnedProgress.begin(), thinnedProgress.end(), thinnedTimes.begin(), thinnedTimes.end());
    if (line) {
        e.hasFit = true;
        e.remainingSeconds = line(kFullPercent) - timeSamples.back();
    }
    return e;
}

ProgressEstimator MakeEncodingEstimator(ProgressEstimator::Clock::time_point start)
{
    ProgressEstimator e;
    e.start = start;
    e.sampleFilter = [](float elapsed, float percent) { return elapsed > kFilterSeconds && percent > kFilterPercent; };
    return e;
}

std::string ProgressText(const ProgressEstimate& e)
{
    char text[128];
    if (e.samples > kSamplesBeforeEstimate && e.hasFit) {
        const int s = RoundHalfAway(e.remainingSeconds);
        std::snprintf(text, sizeof text, "Rendering Video: %d%%  Estimated time to complete: %dm %ds",
                      RoundHalfAway(e.percent), s / kSecondsPerMinute, s % kSecondsPerMinute);
    } else {
        std::snprintf(text, sizeof text, "Rendering Video: %d%%", RoundHalfAway(e.percent));
    }
    return text;
}

} // namespace QorSoftware::Clipcast

#pragma once
// Sizes, spacings, scales and units that callers set are made usable here: a value that
// is not a number becomes the fallback, others are clamped into their range, and each
// change is one log line naming the setting and its owner.
#include <string>

namespace QorPlatform::AppKit {

double ClampedSetting(double value, double low, double high, double fallback, const char* setting, const std::string& owner);

} // namespace QorPlatform::AppKit

#pragma once
// Numbers that callers set on views (spacings, thicknesses, sizes): an unusable one (not a
// number, out of range) is clamped, with one log line naming it.
namespace QorPlatform::AppKit {

// `value` within [lo, hi]; not a number becomes `fallback`. `what` names it in the log
// line ("stack view: spacing").
double ClampedWithLog(double value, double lo, double hi, double fallback, const char* what);

} // namespace QorPlatform::AppKit

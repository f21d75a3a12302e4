#pragma once
// Running stitches along a drawn line for machine stitch patterns and motifs: the
// line's pixels walked in steps of about the stitch length, every segment end kept.
#include "Fundamentals/CommonTypes.h"

#include <cstdint>
#include <vector>

namespace QorSoftware::Brushwise {

// A line whose points lie farther apart in all than this (in document units; a
// curve's pixels stay within a small multiple of it) is not flattened: its points come
// from files, and its pixels would be unbounded.
inline constexpr std::int64_t kRunningStitchLargestLength = 4000000;

// Appends the first point, the stitches and the last pixel (non-zero flags mark
// corners). A step of 0 appends the first point and the last pixel only; fewer than
// two pixels, or a line longer than kRunningStitchLargestLength, append nothing.
void RunningStitch(const CommonTypes::PointI* points, const std::int32_t* cornerFlags, int count, std::uint32_t step,
                   std::vector<CommonTypes::PointI>& output);

} // namespace QorSoftware::Brushwise

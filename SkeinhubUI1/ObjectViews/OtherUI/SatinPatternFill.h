#pragma once
// What the pattern fill and satin views share about fill patterns: whether a typed
// number is a pattern, and the realistic preview of a pattern's stitch points.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace QorPlatform::Graphics {
class Image;
}

// 0: a fill, where pattern 0 is no pattern; 1: a satin, where 0 is plain satin.
enum class FillSatin : int32_t { Fill = 0, Satin = 1 };

bool IsValidPattern(int32_t pattern, FillSatin kind);

// What a view reports for a pattern number it does not take.
struct InvalidPatternError {
    std::string domain;
    int32_t code = 0;
    std::string localizedDescription, localizedRecoverySuggestion;
};
// The same error for both kinds.
InvalidPatternError ErrorForInvalidPattern(FillSatin kind);

// 200 pixels wide at the points' aspect ratio; points of no width or height are taken
// as one unit across, so the scale stays finite and the stitches they have show.
std::shared_ptr<QorPlatform::Graphics::Image>
CreateFillPreviewWith3D(const std::vector<std::pair<int32_t, int32_t>>& points);

#pragma once
// Small additions the digitizer's commands and panels share: a thread selector with
// effects in the settings' units, colours as ARGB bytes, transform copies and the lines
// of a text that a list mentions.
#include "Platform/Graphics/AffineMatrix.h"
#include "Platform/Graphics/Color.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class ThreadSelectorViewController;

namespace QorSoftware::Create {

std::shared_ptr<ThreadSelectorViewController> ThreadSelectorNewWithEffects();

struct ARGBBytes {
    uint8_t alpha = 0, red = 0, green = 0, blue = 0;
    friend bool operator==(const ARGBBytes&, const ARGBBytes&) = default;
};
std::optional<ARGBBytes> getColorAsARGB(const QorPlatform::Graphics::Color& colour);

// An independent copy, and a copy inverted.
QorPlatform::Graphics::AffineMatrix duplicate(const QorPlatform::Graphics::AffineMatrix& transform);
QorPlatform::Graphics::AffineMatrix transformWithInverse(const QorPlatform::Graphics::AffineMatrix& transform);

// The lines of the text (split at "\n") found inside at least one string of the list
// (an empty line counts when the list has any), joined with "\n"; the text itself when
// no line is kept.
std::string stringWithLinesMatching(const std::string& text, const std::vector<std::string>& list);

} // namespace QorSoftware::Create

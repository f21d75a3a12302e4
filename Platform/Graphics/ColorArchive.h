#pragma once
// A platform colour kept as bytes in the preferences: a short text of its colour
// space and components, numbers in the classic locale.
#include "Platform/Graphics/Color.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace QorPlatform::Graphics {

std::vector<uint8_t> ArchiveColor(const Color& colour);
// Nothing when the bytes hold no archived colour.
std::optional<Color> UnarchiveColor(const std::vector<uint8_t>& bytes);

} // namespace QorPlatform::Graphics

#pragma once
// The outline that makes a filmstrip thumbnail stand out on any strip colour: an
// opaque grey ring right around everything not transparent and a half-transparent
// white ring outside it, then the picture cropped to its content.
#include <cstddef>
#include <cstdint>

namespace QorSoftware::Graphics {
class CColourMap32bit;
}

namespace QorSoftware::EmbroideryEditing {

inline constexpr unsigned kEdgerPadding = 2;
// Thumbnails are at most a few hundred pixels a side; far larger pictures are refused
// (left as they are, with a log line) rather than doubled in memory.
inline constexpr std::size_t kMaxEdgedPixels = std::size_t(4096) * 4096;

// Whether a picture of this size can be edged: not empty, and its padded copy within
// the limit. Logs the reason when it cannot.
bool EdgerAcceptsSize(std::int64_t width, std::int64_t height);

// Changes the image in place; an empty or oversized image is left as it is.
void ApplyEmbroideryImageEdgerAlgorithm(Graphics::CColourMap32bit& image);

} // namespace QorSoftware::EmbroideryEditing

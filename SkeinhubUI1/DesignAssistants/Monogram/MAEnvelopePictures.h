#pragma once
// The pictures of the envelope gallery: the letters A, B and C (as many as the envelope's
// layout has, the small ones in their own colour) set by the envelope's own script, so
// every picture shows what the engine does with that envelope. tools/make-envelope-pictures
// writes them into the library's pictures, one "<envelope name>.png" each.
#include "Monogramming/Envelopes/Envelopes.h"

#include <cstdint>
#include <string>
#include <vector>

namespace MAEnvelopePictures {

// Pixels of one picture: the picture area of the gallery's item.
inline constexpr int32_t kWidth = 71, kHeight = 57;

// The picture as PNG bytes; empty when the script does not run.
std::vector<uint8_t> DrawEnvelope(const QorSoftware::Lettering::Monogramming::Envelope& envelope);

// One picture per envelope name (the first envelope of a name in catalogue order, as the
// gallery looks pictures up by name) into the folder, all or none; pictures of names the
// catalogue no longer has are removed with them. The number written, or -1 on failure.
int WriteAll(const QorSoftware::Lettering::Monogramming::EnvelopeData& catalogue, const std::string& folder);

} // namespace MAEnvelopePictures

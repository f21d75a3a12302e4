#pragma once
// A sub-design made smaller for the cloud: the fabric pictures of its appliqué pieces
// replaced by generated fabric textures in one colour.
#include "Qh4/Emb/EmbSubDesign.h"

#include <cstdint>
#include <memory>

namespace QorSoftware::Qh4 {

struct OptimizeQh4Parameters {
    bool perPictureColours = false; // each distinct picture its own light colour
    bool clearRecreationParameters = false;
    std::uint8_t red = 0, green = 0, blue = 0;
    std::uint8_t fabricType = 0; // Graphics::FabricTypes; other values are treated as 0
    bool apply = false;
};

// The same pointer when nothing changed, else a changed clone; null gives null. The
// colours drawn for the pictures are the same on every call.
std::shared_ptr<IEmbSubDesign> OptimizeDesign(const std::shared_ptr<IEmbSubDesign>& design,
                                              const OptimizeQh4Parameters& parameters);

} // namespace QorSoftware::Qh4

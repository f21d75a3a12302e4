#pragma once
// Pieces of the placement templates of bead decorations: beads grouped by colour and
// the marker outline cut or drawn around each bead.
#include "Fundamentals/Json/JsonNode.h"
#include "Fundamentals/Optional.h"
#include "Graphics/Vectors/VectorShape.h"
#include "Qh4/Emb/RecreationParams/EmbBeadParam.h"

#include <memory>
#include <vector>

namespace QorSoftware::StitchAlgorithmsQh4 {

// Sorts the record's elements stably, darker colours first (by red + green + blue,
// then red, then green), and groups the elements of one colour, in that order.
std::vector<std::vector<Qh4::RecreationParams::BeadsElement>>
DivideDecorationIntoColourGroups(const std::shared_ptr<Qh4::RecreationParams::CEmbBeadParam>& beads);

// The marker around one bead from its decoration's description (0.2 mm larger than the
// bead on each side, turned with it): an ellipse for "layoutShape" "ellipse", else a
// rectangle. None when the description lacks the bead's size or has a wrong type.
optional<Graphics::VectorShape> MakeDecorationMarker(const Json::CShNode& description,
                                                     const Qh4::RecreationParams::BeadsElement& bead);

} // namespace QorSoftware::StitchAlgorithmsQh4

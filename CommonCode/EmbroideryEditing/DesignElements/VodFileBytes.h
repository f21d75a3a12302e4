#pragma once
// Object container bytes that the editor hands to the digitizer: an element's objects
// with its look built in, and the container of a new, empty design.
#include "CanFileManager/ShapeListIO.h"
#include "Fundamentals/Optional.h"

#include <cstdint>
#include <vector>

namespace QorSoftware::EmbroideryEditing {

class CVodElementBase;

// The element's objects with its thread choices, scale, mirroring, rotation and
// position written into their points, its notes and settings as the text fields and
// the given hoop; picture, drawing and extra blocks of its bytes are kept. None when
// the element holds no object bytes or they do not load and save again.
optional<std::vector<uint8_t>> ExtractTransformedVodFileBytesFromVodElement(const CVodElementBase& element,
                                                                            const ShapeListObjects::HoopInfo& hoop);

// A new container: one colour object in the default thread, no texts.
std::vector<uint8_t> VodFileBytesForEmbroideryCreateInDigitizing();

} // namespace QorSoftware::EmbroideryEditing

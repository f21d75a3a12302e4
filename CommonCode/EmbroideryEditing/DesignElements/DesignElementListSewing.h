#pragma once
// What the design list hands to sending, printing, the player, splitting and export:
// the summed-up in-hoop warning and the pearl-line failure of collecting the designs.
// The preparation itself, its records and its processing live with the stitch-editing
// core, which both editors share.
#include "StEdCommon/Application/PrepareDesignsForSewing.h"

#include <cstdint>

namespace QorSoftware::EmbroideryEditing {

// The user's message for the whole list's position in the hoop.
enum class HoopAreaWarning : int32_t {
    EmbellishmentDesignCannotBeSplit = 0,
    RibbonOutsideAttachmentArea = 1,
    YarnOutsideAttachmentArea = 2,
    PearlsOutsideAttachmentArea = 3,
    EmbellishmentOutsideAttachmentArea = 4,
    DesignIsTooLarge = 5,
};

// Thrown inside preparation when pearl lines collide; never leaves the list.
struct PrepareDesignCrossingPearlsException {};

} // namespace QorSoftware::EmbroideryEditing

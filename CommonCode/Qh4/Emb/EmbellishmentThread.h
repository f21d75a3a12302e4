#pragma once
// The thread that marks a decoration's colour block; the rest of the suite recognises
// the decoration by the thread's manufacturer and name texts.
#include "Qh4Values/EmbThread.h"

#include <cstdint>

namespace QorSoftware::Qh4 {

enum class EmbellishmentThreadType : uint32_t { Ribbon = 0, Yarn = 1, Beads2mm = 2, Beads4mm = 3 };

// The bead thread of a pearl string of this size (0.1 mm): the one it is sewn with and
// drawn with, so the screen shows what the machine sews.
constexpr EmbellishmentThreadType PearlThreadType(uint16_t size)
{
    return size == 20 ? EmbellishmentThreadType::Beads2mm : EmbellishmentThreadType::Beads4mm;
}

// One colour entry, rayon 40; a kind outside the table gives grey with empty texts.
CEmbThread MakeEmbellishmentThread(EmbellishmentThreadType kind, uint8_t red, uint8_t green, uint8_t blue);

} // namespace QorSoftware::Qh4

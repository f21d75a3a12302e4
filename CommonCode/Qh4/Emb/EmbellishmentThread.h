#pragma once
// The thread that marks a decoration's colour block; the rest of the suite recognises
// the decoration by the thread's manufacturer and name texts.
#include "Qh4Values/EmbThread.h"

#include <cstdint>

namespace QorSoftware::Qh4 {

enum class EmbellishmentThreadType : uint32_t { Ribbon = 0, Yarn = 1, Beads2mm = 2, Beads4mm = 3 };

// One colour entry, rayon 40; a kind outside the table gives grey with empty texts.
CEmbThread MakeEmbellishmentThread(EmbellishmentThreadType kind, uint8_t red, uint8_t green, uint8_t blue);

} // namespace QorSoftware::Qh4

#pragma once
// The digitizer's thread colours: one colour database for the process, the nearest
// thread of a chart and the thread a design starts with when no chart answers.
#include "Databases/ColourDBEx.h"
#include "Qh4Values/EmbThread.h"

#include <cstdint>
#include <string>

namespace QorSoftware::Create {

class ThreadColours {
public:
    // Made and opened (system, then user database) on first call; never closed.
    static Data::ColourDBs::Handle getDB();
    // False, the thread untouched, when there is no lookup or the chart has no thread.
    static bool nearestColourWithRed(uint8_t red, uint8_t green, uint8_t blue, const std::string& manufacturer,
                                     Qh4::CEmbThread& thread);
    // Robison-Anton Rayon 40, 2527, Soldier Blue.
    static Qh4::CEmbThread fallbackColour();
};

} // namespace QorSoftware::Create

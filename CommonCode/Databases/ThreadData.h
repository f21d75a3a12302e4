#pragma once
// How a thread colour is stored in a thread table row: the variegation text, the needle
// effects and the row identifier.
#include "Qh4Values/EmbThread.h"
#include "StitchList/ColourData.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace QorSoftware::Data {

// A thread row holds 1 to 10 colour entries.
inline constexpr std::size_t kMaxThreadColours = 10;

enum NeedleType : std::int32_t {
    kNeedleTypeNone = 0,
    kNeedleTypeFelting = 1,
    kNeedleTypeCutwork = 2,
};

// A new random identifier: 32 lower-case hex digits.
std::string CreateUUIDForThreadTable();

// 2: a cutwork-needle effect numbered by the code when that reads as 1 to 4; 1: a
// felting-needle effect in the first colour; anything else leaves the thread as it is.
void UpdateColorEffect(std::int64_t needleType, Qh4::CEmbThread& thread);
// The needle type a thread is stored with: by its effect, 0 for none or any other.
std::int32_t NeedleTypeOf(const Qh4::CEmbThread& thread);

namespace ThreadData {

// Comma-separated lower-case hex: the blend flag, the first entry's length, then
// colour and length of every further entry; empty for fewer than two entries.
std::string ConvertVariegationToString(const Qh4::CEmbThread& thread);

// Reads that text into a thread that holds its first colour as its one entry: piece 0
// sets the blend kind, odd pieces the length of the next entry, even pieces from the
// third on append an entry. Pieces that are no hex number read as 0; entries beyond
// the tenth are not added.
void FillVariegationFromString(Qh4::CEmbThread& thread, const std::string& text);
// The same text into the legacy colour record, whose colour 0 and count stay: colours
// 1 to 9 are cleared and every length set to 10 first; reading stops after length 9.
void FillVariegationFromString(ColourData& data, const std::string& text);

} // namespace ThreadData

} // namespace QorSoftware::Data

#pragma once
// The older colour record in object records: its fields in order, little-endian,
// the texts as their fixed-size byte fields.
#include "Qh4/IO/BaseArchiver.h"
#include "StitchList/ColourData.h"

namespace QorSoftware {

// The size of one colour record.
inline constexpr uint64_t kColourDataRecordBytes = 4 + 40 + 4 + 4 + 1 + 40 + 14 + 30 + 40;

void Write(CBaseArchiver& ar, const ColourData& record);
// Checked: too few bytes throw Archivers::ReadRanOutOfBytes before anything is read.
void Read(CBaseArchiver& ar, ColourData& record);

} // namespace QorSoftware

#pragma once
// The compact colour record that object records and the digitizing area lists store
// their thread colours in: unsigned base-128 varints (lowest group first) for the
// counts, lengths and codes, each colour word as 4 little-endian bytes, and the three
// texts as a varint length and their bytes without a terminator.
#include "Qh4/IO/BaseArchiver.h"
#include "StitchList/ColourData.h"

#include <stdexcept>

namespace QorSoftware {

// A varint longer than the 32 bits it stands for.
struct CorruptColourRecord : std::runtime_error {
    CorruptColourRecord() : std::runtime_error("corrupt colour record") {}
};

// The least bytes of one record: no colours and empty texts.
inline constexpr uint64_t kColourDataLeastBytes = 7;

void Write(CBaseArchiver& ar, const ColourData& record);
// Too few bytes throw Archivers::ReadRanOutOfBytes, an over-long varint
// CorruptColourRecord; the record is changed only by a complete read. Colour entries
// past the record's ten slots and text bytes that would fill a field's last byte
// are read and dropped.
void Read(CBaseArchiver& ar, ColourData& record);

} // namespace QorSoftware

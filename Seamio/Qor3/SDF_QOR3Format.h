#pragma once
// The container's format code, its error texts and the typed field reads every
// class reader uses. Every integer of the container is big-endian, as the typed
// reads and writes of ifcVFile store it.
#include <cstdint>

class ifcVFile;

inline constexpr char SDF_QOR3_FILE_HEADER[] = "%qor%";
inline constexpr unsigned SDF_QOR3_FILE_HEADER_SIZE = 5;
inline constexpr std::uint8_t SDF_QOR3_FORMAT_VERSION = 0;
// Fraction bits of the fixed-point numbers every file holds.
inline constexpr std::uint8_t SDF_QOR3_VFIXED_BITS = 12;
// The class id, version and byte count in front of every record body.
inline constexpr std::uint32_t SDF_QOR3_CLASS_HEADER_SIZE = 7;
// Nothing in the library reports these; they are there for callers.
extern const char* const SDF_E_1000;
extern const char* const SDF_E_1001;
extern const char* const SDF_E_1002;
extern const char* const SDF_E_1003;
extern const char* const SDF_E_1004;
extern const char* const SDF_E_1005;
extern const char* const SDF_E_1006;
extern const char* const SDF_E_1007;
extern const char* const SDF_E_1008;
extern const char* const SDF_E_1009;
extern const char* const SDF_E_1010;
extern const char* const SDF_E_1011;

// One integer of the named width; false when the file held too few bytes. The
// label names the field for a reader of the code and does nothing.
bool QOR3Read_u8(ifcVFile* file, std::uint8_t& value, const char* label);
bool QOR3Read_i8(ifcVFile* file, std::int8_t& value, const char* label);
bool QOR3Read_u16(ifcVFile* file, std::uint16_t& value, const char* label);
bool QOR3Read_i16(ifcVFile* file, std::int16_t& value, const char* label);
bool QOR3Read_u32(ifcVFile* file, std::uint32_t& value, const char* label);
bool QOR3Read_i32(ifcVFile* file, std::int32_t& value, const char* label);

// The bytes between the current position and the end of the file, 0 when the
// position is unknown or past the end.
std::uint32_t QOR3BytesLeft(ifcVFile* file);
// Moves forward by count bytes, as the readers skip a record they do not take;
// false when the record would end beyond the file.
bool QOR3Skip(ifcVFile* file, std::uint32_t count);

// Halves away from zero, truncating.
int SDF_Round(float x);

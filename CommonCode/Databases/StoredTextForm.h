#pragma once
// The text form in which motif and user-fill bytes are stored in database columns:
// Base64 in which each run "AAAA" may be written "@" and each run "////" "*" (both
// outside the alphabet, so the form reads back exactly). Plain Base64 is valid too.
// Every buffer returned here is released only by the matching free function.
#include <cstdint>
#include <string>
#include <vector>

extern "C" {
char* Db_ConvertBinaryToText(const unsigned char* bytes, std::int32_t length);
// The decoded bytes with one spare byte after them; never null.
unsigned char* Db_ConvertTextToBinary(const char* text, std::uint64_t* length);
void Db_FreeText(char* text);
void Db_FreeBinary(unsigned char* bytes);
}

namespace QorSoftware::Data {

// The same two conversions over owned values.
std::string ConvertBinaryToStoredText(const std::uint8_t* bytes, std::size_t length);
std::vector<std::uint8_t> ConvertStoredTextToBinary(const std::string& text);

} // namespace QorSoftware::Data

#pragma once
// The short code made from a thread range name that prefixes the serial numbers of
// copied user threads ("Madeira Rayon 40" gives "MaRa5", so 123 becomes MaRa5-123).
#include <string>

namespace QorSoftware::Data {

// Normally five characters of the name; an empty name gives "?????". UTF-8 in and out.
std::string GenerateAbbreviation(const std::string& name);

// True when the text is at least 7 bytes long and starts with five ASCII letters or
// digits and a hyphen.
bool AlreadyHasAbbreviationPrefix(const std::string& serialNumber);

} // namespace QorSoftware::Data

#pragma once
// Texts in records as a byte count and the bytes, kept as they are.
#include "Qh4/IO/BaseArchiver.h"

#include <string>

namespace QorSoftware {

// Checked: too few bytes for the count or for the text throw
// Archivers::ReadRanOutOfBytes before anything is allocated.
std::string ReadStdStringAsCountAndBytes32(CBaseArchiver& ar, bool checked);
std::string ReadStdStringAsCountAndBytes16(CBaseArchiver& ar, bool checked);
// The 16-bit form cuts a longer text rather than leave it unreadable.
void WriteStdStringAsCountAndBytes32(CBaseArchiver& ar, const std::string& text);
void WriteStdStringAsCountAndBytes16(CBaseArchiver& ar, const std::string& text);

} // namespace QorSoftware

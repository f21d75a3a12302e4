#pragma once
// Design notes: the split into free notes and the "Settings:" part, and the name part
// of a path. Line breaks and Windows-1252 are in Fundamentals/TextConversions.h.
#include <string>

namespace QorSoftware {

// Splits at the first "Settings:"; both outputs are always assigned.
void SplitIntoNotesAndSettings(const std::wstring& text, std::wstring& notes, std::wstring& settings);

// The text after the last '/', without what follows its last '.'.
std::wstring GetFilenameFromPath(const std::wstring& path);

} // namespace QorSoftware

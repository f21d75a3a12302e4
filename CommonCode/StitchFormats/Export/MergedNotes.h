#pragma once
// Notes of two designs merged into one notes text, free notes and settings apart.
#include <string>

namespace QorSoftware {

// b empty gives a, a empty gives b; otherwise the free notes and the settings of both
// are each joined with a line feed and recombined with one "Settings:" marker.
std::wstring MakeMergedNotes(const std::wstring& a, const std::wstring& b, bool unused);

} // namespace QorSoftware

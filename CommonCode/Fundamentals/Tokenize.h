#pragma once
// Splitting of narrow text at any of a set of delimiter bytes.
#include <string>
#include <vector>

namespace QorSoftware {

// Splits at every byte that occurs in delimiters. With keepEmpty every delimiter
// ends a piece (so a trailing delimiter yields a final empty piece); without it
// empty pieces are dropped. Pieces are not trimmed; an empty text yields nothing.
std::vector<std::string> Tokenize(const std::string& text, const std::string& delimiters, bool keepEmpty);

} // namespace QorSoftware

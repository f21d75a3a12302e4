#pragma once
// Splitting of text at any of a set of delimiter characters.
#include <string>
#include <vector>

namespace QorSoftware {

// Splits at every character that occurs in delimiters. With keepEmpty every delimiter
// ends a piece (so a trailing delimiter yields a final empty piece); without it
// empty pieces are dropped. Pieces are not trimmed; an empty text yields nothing.
template <class Ch>
std::vector<std::basic_string<Ch>> Tokenize(const std::basic_string<Ch>& text, const std::basic_string<Ch>& delimiters,
                                            bool keepEmpty)
{
    using String = std::basic_string<Ch>;
    std::vector<String> pieces;
    if (text.empty())
        return pieces;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find_first_of(delimiters, start);
        if (end == String::npos) {
            if (start < text.size() || keepEmpty)
                pieces.push_back(text.substr(start));
            break;
        }
        if (end > start || keepEmpty)
            pieces.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return pieces;
}

// The narrow form, which literals and std::string arguments reach.
std::vector<std::string> Tokenize(const std::string& text, const std::string& delimiters, bool keepEmpty);

} // namespace QorSoftware

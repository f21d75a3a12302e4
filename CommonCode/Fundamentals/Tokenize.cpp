#include "Fundamentals/Tokenize.h"

namespace QorSoftware {

std::vector<std::string> Tokenize(const std::string& text, const std::string& delimiters, bool keepEmpty)
{
    std::vector<std::string> pieces;
    if (text.empty())
        return pieces;
    size_t start = 0;
    for (;;) {
        const size_t end = text.find_first_of(delimiters, start);
        if (end == std::string::npos) {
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

} // namespace QorSoftware

/*
 * Forwards narrow text to the template; naming char explicitly avoids calling itself.
 */
#include "Fundamentals/Tokenize.h"

namespace QorSoftware {

std::vector<std::string> Tokenize(const std::string& text, const std::string& delimiters, bool keepEmpty)
{
    return Tokenize<char>(text, delimiters, keepEmpty);
}

} // namespace QorSoftware

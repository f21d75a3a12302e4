#pragma once
// Text compared the way lists and searches compare it: case folded and with marks
// removed through ICU, or in the user's collation with numbers in numeric order.
#include <string>
#include <string_view>

namespace QorPlatform::Foundation {

// UTF-32 so that matching never splits a character.
std::u32string FoldedText(std::string_view utf8, bool caseInsensitive, bool diacriticInsensitive);
// The same always through ICU (plain ASCII takes a short way above); the oracle of that way.
std::u32string FoldedTextByIcu(std::string_view utf8, bool caseInsensitive, bool diacriticInsensitive);
// The same folded text as UTF-8, whose byte order is the code points' order.
std::string FoldedUtf8(std::string_view utf8, bool caseInsensitive, bool diacriticInsensitive);
// Negative, zero or positive. Case-insensitive, digits compared as numbers.
int CompareLocalizedStandard(std::string_view a, std::string_view b);

} // namespace QorPlatform::Foundation

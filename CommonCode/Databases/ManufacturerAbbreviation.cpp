/*
 * Derives a five-character code from a thread range name and recognises serial numbers that
 * already carry such a prefix. A name of three or four words ending in a known weight gives two
 * characters for the maker, two for the line and a weight digit. Other names take letters from
 * their words in turn until five are reached.
 */
#include "Databases/ManufacturerAbbreviation.h"

#include "Fundamentals/TextConversions.h"
#include "Fundamentals/TextEncodings.h"
#include "Fundamentals/Tokenize.h"

#include <algorithm>
#include <map>

namespace QorSoftware::Data {

namespace {

constexpr std::size_t kCodeLength = 5;
constexpr std::size_t kPartLength = 2;
constexpr std::size_t kMaxWords = 5;
constexpr int kRounds = 25;
constexpr char32_t kUnknown = U'?';

// The last word of a thread range name that names its weight, and the code's digit.
const std::map<std::u32string, char32_t>& WeightDigits()
{
    // Neighbouring weights may share a digit, so the digit cannot be turned back into a weight.
    // The whole word must match: "40" is found, "40wt" is not.
    static const std::map<std::u32string, char32_t> table = {
        {U"12", U'0'}, {U"15", U'1'}, {U"18", U'1'}, {U"25", U'2'}, {U"28", U'2'}, {U"30", U'3'},
        {U"35", U'4'}, {U"40", U'5'}, {U"50", U'6'}, {U"60", U'7'}, {U"80", U'8'}, {U"100", U'9'},
    };
    return table;
}

// The C locale's lower case: A to Z only, every other character kept.
char32_t LowerAscii(char32_t c) { return c >= U'A' && c <= U'Z' ? c - U'A' + U'a' : c; }

std::string ToUtf8(const std::u32string& text)
{
    std::string out;
    for (char32_t c : text)
        AppendUtf8(static_cast<unsigned>(c), out);
    return out;
}

// The second character comes from after a hyphen when there is one: "Robison-Anton" gives "Ra",
// "Madeira" gives "Ma".
std::u32string ManufacturerPart(const std::u32string& word)
{
    if (word.size() < kPartLength)
        return std::u32string(kPartLength, kUnknown);
    const std::size_t hyphen = word.find(U'-');
    const char32_t second = hyphen != std::u32string::npos && hyphen + 1 < word.size() ? word[hyphen + 1] : word[1];
    return {word[0], LowerAscii(second)};
}

// Needs three or four words. Three give the first two characters of the middle word, four the
// initials of the two middle words: "Madeira Poly Neon 40" gives "PN".
std::u32string LinePart(const std::vector<std::u32string>& words)
{
    std::u32string part = words.size() == 3 ? words[1].substr(0, kPartLength)
                                            : words[1].substr(0, 1) + words[2].substr(0, 1);
    part.resize(kPartLength, kUnknown);
    return part;
}

// Each round lengthens one word's share by one, in turn: "Sulky Rayon" goes through "SR", "SuR"
// and "SuRa" to "SulRa". As a round adds at most one character, the result never exceeds five.
std::u32string GeneralRule(const std::vector<std::u32string>& words)
{
    const std::size_t m = std::min(words.size(), kMaxWords);
    std::vector<std::size_t> take(m, 1);
    std::u32string candidate;
    for (int r = 0; r < kRounds; ++r) {
        candidate.clear();
        for (std::size_t j = 0; j < m; ++j) {
            candidate += words[j].substr(0, take[j]);
            if (candidate.size() >= kCodeLength)
                return candidate;
        }
        ++take[std::size_t(r) % m];
    }
    candidate.resize(kCodeLength, kUnknown);
    return candidate;
}

} // namespace

std::string GenerateAbbreviation(const std::string& name)
{
    if (name == "My Threads")
        return "MyThr";
    // Working on whole code points keeps the cuts below from splitting a UTF-8 sequence.
    const std::u32string text = ExpandUtf8<char32_t>(name);
    const auto words = Tokenize(text, std::u32string(U" "), false);
    if (words.empty())
        return std::string(kCodeLength, '?');
    if (words.size() == 3 || words.size() == 4) {
        const auto digit = WeightDigits().find(words.back());
        if (digit != WeightDigits().end())
            return ToUtf8(ManufacturerPart(words[0]) + LinePart(words) + digit->second);
    }
    return ToUtf8(GeneralRule(words));
}

bool AlreadyHasAbbreviationPrefix(const std::string& serialNumber)
{
    if (serialNumber.size() < kCodeLength + 2)
        return false;
    for (std::size_t i = 0; i < kCodeLength; ++i) {
        const unsigned char c = static_cast<unsigned char>(serialNumber[i]);
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
            return false;
    }
    return serialNumber[kCodeLength] == '-';
}

} // namespace QorSoftware::Data

/*
 * Turns a marked JSON document of character sets into code lists held as UTF-8, and looks up
 * built-in sets by name. The reader walks the JSON keys, expands each code-list text into code
 * points and encodes them; a single allowance of codes is shared by the whole document. The
 * built-in document goes through the same reader once, on first look-up, and the resulting list is
 * then only searched and copied from. Malformed or oversized input surfaces as an exception inside
 * the reader, which turns it into a false result.
 */
#include "Lettering/GXCharsets/GXCharsets.h"

#include "Fundamentals/Json/JsonParser.h"
#include "Fundamentals/TextConversions.h"

#include <cstdint>
#include <cstring>
#include <exception>
#include <mutex>
#include <stdexcept>

namespace QorSoftware::Lettering {

namespace {

constexpr unsigned kNotFoundRefChar = 65;
// Numbers saturate here while they are read; anything this large is out of range.
constexpr int64_t kNumberSaturation = int64_t(1) << 40;

// An array, not a pointer, so that sizeof gives the length of the text.
const char kBuiltInDocument[] =
#include "Lettering/GXCharsets/GXCharsetsDocument.inc"
    ;

// Returns -1 for a character that is no digit of the base: 'a' is 10 in base 16 but -1 in base 10,
// because 10 is not below the base.
int DigitValue(char c, int base)
{
    int v = -1;
    if (c >= '0' && c <= '9')
        v = c - '0';
    else if (c >= 'a' && c <= 'f')
        v = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F')
        v = c - 'A' + 10;
    return v < base ? v : -1;
}

// "0x" (lower-case x) begins a hexadecimal number, anything else is decimal; the
// longest number at the start is read, leading blanks and a plus sign allowed as the
// C library reads numbers; nothing readable is 0.
int64_t ReadNumber(const std::string& part)
{
    size_t i = 0;
    int base = 10;
    // The prefix counts only at the very start of the part, before blanks are skipped: "0x41"
    // reads as 65.
    if (part.size() >= 2 && part[0] == '0' && part[1] == 'x') {
        base = 16;
        i = 2;
    }
    while (i < part.size() && (part[i] == ' ' || (part[i] >= '\t' && part[i] <= '\r')))
        ++i;
    if (i < part.size() && part[i] == '+')
        ++i;
    int64_t value = 0;
    for (; i < part.size(); ++i) {
        const int d = DigitValue(part[i], base);
        if (d < 0)
            break;
        // With value held at 2^40 or less, times 16 plus 15 stays below 2^45, so the
        // multiplication cannot overflow however many digits follow. A saturated value still
        // exceeds the highest code, so CheckCode rejects it.
        value = value * base + d;
        if (value > kNumberSaturation)
            value = kNumberSaturation;
    }
    return value;
}

void CheckCode(int64_t code)
{
    if (code > int64_t(kMaxCharsetCode))
        throw std::out_of_range("character code beyond U+10FFFF");
}

// Appends the whole range first to last or throws before adding any of it. Callers pass a positive
// first that is not above last, so checking last covers the range.
void AddCodes(std::u32string& codes, int64_t first, int64_t last, std::size_t maxCodes)
{
    CheckCode(last);
    const auto n = static_cast<std::size_t>(last - first + 1);
    // Testing n first keeps maxCodes - n from wrapping around. With a limit of 10 and 8 codes
    // present, n of 3 gives 8 > 7 and throws.
    if (n > maxCodes || codes.size() > maxCodes - n)
        throw std::out_of_range("too many character codes");
    for (int64_t c = first; c <= last; ++c)
        codes.push_back(static_cast<char32_t>(c));
}

void AppendCodes(std::string& target, const std::u32string& codes)
{
    for (char32_t c : codes)
        AppendUtf8(static_cast<unsigned>(c), target);
}

std::vector<GXCharset>& BuiltInSets()
{
    static std::vector<GXCharset> sets;
    static std::once_flag once;
    // Concurrent first callers wait until the one fill is finished; afterwards the vector is only
    // read, so no further locking is needed.
    std::call_once(once, [] {
        unsigned count = 0;
        ReadQorCharsetFromString(BuiltInCharsetDocument(), sets, count, kCharsetMagicRequired);
    });
    return sets;
}

} // namespace

namespace Details {

// Splits the text at spaces and expands every token: "65-67 97" gives 65, 66, 67, 97. Empty tokens
// from repeated spaces are skipped.
std::u32string ParseChars(const std::string& text, std::size_t maxCodes)
{
    std::u32string codes;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find(' ', start);
        if (end == std::string::npos)
            end = text.size();
        if (end > start) {
            const std::string token = text.substr(start, end - start);
            const size_t dash = token.find('-');
            const std::string firstPart = token.substr(0, dash);
            const std::string secondPart = dash == std::string::npos ? std::string() : token.substr(dash + 1);
            // -1 marks an absent part, which keeps it apart from the 0 that ReadNumber returns for
            // unreadable text.
            const int64_t a = firstPart.empty() ? -1 : ReadNumber(firstPart);
            const int64_t b = secondPart.empty() ? -1 : ReadNumber(secondPart);
            // An ascending pair adds its range, and a lone number, or one with nothing after its
            // dash, adds itself. Other tokens add nothing: "67-65" descends, "-65" has no first
            // part, and "65-z" has a second part of 0.
            if (a > 0 && b > 0 && a < b)
                AddCodes(codes, a, b, maxCodes);
            else if (a > 0 && b < 0)
                AddCodes(codes, a, a, maxCodes);
        }
        // After the last token end equals the text size, so this moves start past it and ends the
        // loop.
        start = end + 1;
    }
    return codes;
}

} // namespace Details

const std::string& BuiltInCharsetDocument()
{
    // The length is given explicitly, less one for the literal's terminating zero.
    static const std::string document(kBuiltInDocument, sizeof kBuiltInDocument - 1);
    return document;
}

bool ReadQorCharsetFromString(const std::string& document, std::vector<GXCharset>& sets, unsigned& count,
                              EFontCharsetExpectsMagic expectsMagic)
{
    if (document.empty())
        return false;
    const size_t brace = document.find('{');
    if (brace == std::string::npos)
        return false;
    // The marker must stand before the first brace; one inside the JSON does not count.
    if (expectsMagic == kCharsetMagicRequired &&
        document.substr(0, brace).find(kQorCharsetMagic) == std::string::npos)
        return false;
    try {
        const Json::CShNode root = Json::Parse(document.substr(brace));
        if (root.empty())
            return false;
        // Every code costs at least its own bytes of text, up to the allowance.
        std::size_t budget = document.size() + kCharsetCodeAllowance;
        // ParseChars throws before exceeding the budget it is given, so the subtraction cannot
        // wrap. The budget spans all lists of all sets: a 1,000-byte document may yield 1,000 +
        // 1,114,112 codes in total.
        auto parse = [&budget](const Json::CShNode& node) {
            std::u32string codes = Details::ParseChars(node.asString(), budget);
            budget -= codes.size();
            return codes;
        };
        for (const std::string& key : root.keys(true)) {
            const Json::CShNode set = root[key];
            GXCharset charset;
            charset.name = key;
            charset.displayName = set["displayName"].asString();
            charset.displayAbbreviation = set["displayAbbreviation"].asString();
            // The reference character uses the same code-list syntax, draws on the same budget,
            // and only its first code is kept.
            const std::u32string ref = parse(set["refChar"]);
            charset.refChar = ref.empty() ? 0 : static_cast<unsigned>(ref[0]);
            AppendCodes(charset.characters, parse(set["characters"]));
            AppendCodes(charset.upper, parse(set["upper"]));
            AppendCodes(charset.lower, parse(set["lower"]));
            AppendCodes(charset.other, parse(set["other"]));
            // The set is appended only once all its members have been read, so a failure midway
            // leaves no partial set and count stays in step.
            sets.push_back(std::move(charset));
            ++count;
        }
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

// Returns a copy, so callers may change it without touching the shared list.
GXCharset GetGXCharset(const std::string& name)
{
    for (const GXCharset& set : BuiltInSets()) {
        if (set.name == name)
            return set;
    }
    GXCharset none;
    none.refChar = kNotFoundRefChar;
    return none;
}

// The names in these accessors must match the document's keys exactly; a mismatch yields the empty
// fallback set instead of an error.
GXCharset GetGXCharset_Extended() { return GetGXCharset("Extended"); }
GXCharset GetGXCharset_SuperExtended() { return GetGXCharset("Super Extended"); }
GXCharset GetGXCharset_Latin1() { return GetGXCharset("Latin 1"); }
GXCharset GetGXCharset_Western1() { return GetGXCharset("Western 1"); }
GXCharset GetGXCharset_Western2() { return GetGXCharset("Western 2"); }
GXCharset GetGXCharset_Western3() { return GetGXCharset("Western 3"); }
GXCharset GetGXCharset_Western4() { return GetGXCharset("Western 4"); }
GXCharset GetGXCharset_Cyrillic1() { return GetGXCharset("Cyrillic 1"); }
GXCharset GetGXCharset_Cyrillic2() { return GetGXCharset("Cyrillic 2"); }
GXCharset GetGXCharset_Cyrillic3() { return GetGXCharset("Cyrillic 3"); }
GXCharset GetGXCharset_Hiragana1() { return GetGXCharset("Hiragana 1"); }
GXCharset GetGXCharset_Hiragana2() { return GetGXCharset("Hiragana 2"); }
GXCharset GetGXCharset_Greek1() { return GetGXCharset("Greek 1"); }
GXCharset GetGXCharset_Hebrew1() { return GetGXCharset("Hebrew 1"); }
GXCharset GetGXCharset_SpecialCharacters() { return GetGXCharset("Special Characters"); }

} // namespace QorSoftware::Lettering

#pragma once
// Character sets of the font creation program: named code lists with an
// abbreviation, a reference character and the division into upper-case, lower-case
// and other characters. Fifteen are built in; any character-set document can be read.
#include <cstddef>
#include <string>
#include <vector>

namespace QorSoftware::Lettering {

struct GXCharset {
    std::string name;
    std::string displayAbbreviation;
    std::string displayName;
    // The code members hold UTF-8 text: every code of the list encoded in turn.
    std::string characters;
    std::string upper;
    std::string lower;
    std::string other;
    unsigned refChar = 65;
};

enum EFontCharsetExpectsMagic : int { kCharsetMagicOptional = 0, kCharsetMagicRequired = 1 };

// The marker a character-set document carries before its JSON object.
inline constexpr const char* kQorCharsetMagic = "#%QorCharset2%";
// Codes beyond the last Unicode code point end the reading of a document.
inline constexpr unsigned kMaxCharsetCode = 0x10FFFF;
// A document yields at most this many codes beyond one per byte of its text, so a
// range can name all of Unicode once but no document can multiply it.
inline constexpr std::size_t kCharsetCodeAllowance = kMaxCharsetCode + 1;

// A copy of the built-in set of that name (exact, case-sensitive); a set with empty
// texts and reference character 65 when none bears it.
GXCharset GetGXCharset(const std::string& name);
GXCharset GetGXCharset_Extended();
GXCharset GetGXCharset_SuperExtended();
GXCharset GetGXCharset_Latin1();
GXCharset GetGXCharset_Western1();
GXCharset GetGXCharset_Western2();
GXCharset GetGXCharset_Western3();
GXCharset GetGXCharset_Western4();
GXCharset GetGXCharset_Cyrillic1();
GXCharset GetGXCharset_Cyrillic2();
GXCharset GetGXCharset_Cyrillic3();
GXCharset GetGXCharset_Hiragana1();
GXCharset GetGXCharset_Hiragana2();
GXCharset GetGXCharset_Greek1();
GXCharset GetGXCharset_Hebrew1();
GXCharset GetGXCharset_SpecialCharacters();

// The built-in document, as the library reads it.
const std::string& BuiltInCharsetDocument();

// Appends the sets of the document to `sets`, one added to `count` per set; neither
// is reset. False for empty text, no "{", a missing marker when it is required, bad
// JSON, a set that lacks a member, a code beyond U+10FFFF or a document that yields
// more codes than kCharsetCodeAllowance plus its size; sets read before stay.
bool ReadQorCharsetFromString(const std::string& document, std::vector<GXCharset>& sets, unsigned& count,
                              EFontCharsetExpectsMagic expectsMagic);

namespace Details {

// The codes of a code-list text in token order, duplicates kept. Throws
// std::out_of_range for a code beyond U+10FFFF or when the text yields more than
// maxCodes codes, before anything of that size is allocated.
std::u32string ParseChars(const std::string& text, std::size_t maxCodes = kCharsetCodeAllowance);

} // namespace Details

} // namespace QorSoftware::Lettering

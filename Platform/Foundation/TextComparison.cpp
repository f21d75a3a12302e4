/*
 * Folds UTF-8 text for matching and orders two strings the way the user's language does.
 * FoldedText tries the ASCII way first and goes through ICU once a byte of 0x80 or above turns up;
 * FoldedUtf8 encodes that result as UTF-8 again. CompareLocalizedStandard asks a collator kept per
 * thread and falls back to comparing folded text when there is no collator or its comparison
 * fails.
 */
#include "Platform/Foundation/TextComparison.h"

#include <memory>

#include <unicode/coll.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

namespace QorPlatform::Foundation {

namespace {

// Plain ASCII folds to itself with A-Z lowered and has no marks: the same text ICU gives,
// without the conversions that searches over thousands of list entries would pay.
bool FoldedAscii(std::string_view utf8, bool caseInsensitive, std::u32string& out)
{
    // The whole text is checked before out is touched, so a false return leaves out as it was.
    for (const char c : utf8)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    out.resize(utf8.size());
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const char32_t c = char32_t(static_cast<unsigned char>(utf8[i]));
        out[i] = caseInsensitive && c >= U'A' && c <= U'Z' ? c + (U'a' - U'A') : c;
    }
    return true;
}

} // namespace

std::u32string FoldedText(std::string_view utf8, bool caseInsensitive, bool diacriticInsensitive)
{
    if (std::u32string ascii; FoldedAscii(utf8, caseInsensitive, ascii))
        return ascii;
    return FoldedTextByIcu(utf8, caseInsensitive, diacriticInsensitive);
}

std::u32string FoldedTextByIcu(std::string_view utf8, bool caseInsensitive, bool diacriticInsensitive)
{
    icu::UnicodeString text = icu::UnicodeString::fromUTF8(icu::StringPiece(utf8.data(), int32_t(utf8.size())));
    if (caseInsensitive)
        text.foldCase();
    // NFD splits a letter from its marks so that the loop below can drop them: "É" is folded to
    // "é", becomes "e" plus U+0301 and ends as "e".
    if (diacriticInsensitive) {
        UErrorCode status = U_ZERO_ERROR;
        const icu::Normalizer2* nfd = icu::Normalizer2::getNFDInstance(status);
        if (U_SUCCESS(status)) {
            // Normalized into a second string, so that a failure leaves the folded text whole.
            icu::UnicodeString decomposed = nfd->normalize(text, status);
            if (U_SUCCESS(status))
                text = decomposed;
        }
    }
    std::u32string out;
    out.reserve(std::size_t(text.length()));
    for (int32_t i = 0; i < text.length();) {
        const UChar32 c = text.char32At(i);
        // The text is UTF-16: a character above U+FFFF takes two units, and stepping by one would
        // read its second half as another character.
        i += U16_LENGTH(c);
        if (diacriticInsensitive && u_charType(c) == U_NON_SPACING_MARK)
            continue;
        out.push_back(char32_t(c));
    }
    return out;
}

std::string FoldedUtf8(std::string_view utf8, bool caseInsensitive, bool diacriticInsensitive)
{
    std::string out;
    for (char32_t c : FoldedText(utf8, caseInsensitive, diacriticInsensitive)) {
        if (c < 0x80) {
            out.push_back(char(c));
        } else if (c < 0x800) {
            // The lead byte holds the top bits and each following byte six more: U+00E9 gives 0xC3
            // 0xA9.
            out.push_back(char(0xC0 | (c >> 6)));
            out.push_back(char(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.push_back(char(0xE0 | (c >> 12)));
            out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(char(0x80 | (c & 0x3F)));
        } else {
            out.push_back(char(0xF0 | (c >> 18)));
            out.push_back(char(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(char(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

namespace {
// Collators are costly to open; one per thread, as they are not shared safely.
icu::Collator* StandardCollator()
{
    // Made at the thread's first comparison and kept until the thread ends. A failure is kept too,
    // as null, and the thread then uses the fallback each time.
    thread_local std::unique_ptr<icu::Collator> collator = [] {
        UErrorCode status = U_ZERO_ERROR;
        // Without a language set ICU picks the POSIX locale, whose order is byte order.
        icu::Locale locale = icu::Locale::getDefault();
        if (std::string_view(locale.getName()) == "en_US_POSIX")
            locale = icu::Locale::getRoot();
        std::unique_ptr<icu::Collator> c(icu::Collator::createInstance(locale, status));
        if (U_FAILURE(status) || !c)
            return std::unique_ptr<icu::Collator>();
        // Secondary strength ignores case but not accents: "A" equals "a", while "e" and "é"
        // differ.
        c->setStrength(icu::Collator::SECONDARY);
        // Runs of digits compare by value, so "file2" comes before "file10".
        c->setAttribute(UCOL_NUMERIC_COLLATION, UCOL_ON, status);
        return c;
    }();
    return collator.get();
}
} // namespace

int CompareLocalizedStandard(std::string_view a, std::string_view b)
{
    if (icu::Collator* c = StandardCollator()) {
        UErrorCode status = U_ZERO_ERROR;
        const UCollationResult r = c->compareUTF8(icu::StringPiece(a.data(), int32_t(a.size())),
                                                  icu::StringPiece(b.data(), int32_t(b.size())), status);
        if (U_SUCCESS(status))
            return r;
    }
    // The fallback orders by folded code points, with case ignored and marks kept, as the
    // collator's strength does.
    const std::u32string fa = FoldedText(a, true, false), fb = FoldedText(b, true, false);
    return fa.compare(fb) < 0 ? -1 : fa == fb ? 0 : 1;
}

} // namespace QorPlatform::Foundation

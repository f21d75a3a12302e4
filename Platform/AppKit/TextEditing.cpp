/*
 * Stateless helpers for editing UTF-8 text: they filter input, find character and word edges, turn
 * caret commands into ranges and match offsets to x positions. Offsets count bytes, while a
 * character here is one lead byte with its continuation bytes. PrevBoundary and NextBoundary carry
 * the stepping, and the word, deletion, caret and hit-testing functions build on them. Nothing
 * here changes the caller's text; it gets back an offset, range or new string to apply.
 */
#include "Platform/AppKit/TextEditing.h"

#include "Platform/AppKit/Pasteboard.h"

#include <algorithm>
#include <vector>

namespace QorPlatform::AppKit::TextEditing {

std::size_t PrevBoundary(std::string_view s, std::size_t i)
{
    if (i == 0)
        return 0;
    i = std::min(i, s.size()) - 1;
    while (i > 0 && IsContinuation(static_cast<unsigned char>(s[i])))
        --i;
    return i;
}

std::size_t NextBoundary(std::string_view s, std::size_t i)
{
    if (i >= s.size())
        return s.size();
    ++i;
    while (i < s.size() && IsContinuation(static_cast<unsigned char>(s[i])))
        ++i;
    return i;
}

std::size_t ToBoundary(std::string_view s, std::size_t i)
{
    i = std::min(i, s.size());
    // The end of the text already is a boundary, so only an offset inside the text backs up: 1 in
    // a two-byte character becomes 0.
    while (i > 0 && i < s.size() && IsContinuation(static_cast<unsigned char>(s[i])))
        --i;
    return i;
}

std::size_t CountCharacters(std::string_view s)
{
    std::size_t n = 0;
    // Each code point has one byte that is not a continuation, so a letter with a separate
    // combining accent counts as two.
    for (const char c : s)
        n += !IsContinuation(static_cast<unsigned char>(c));
    return n;
}

std::string PrefixCharacters(const std::string& s, std::size_t count)
{
    std::size_t i = 0;
    for (std::size_t n = 0; i < s.size() && n < count; ++n)
        i = NextBoundary(s, i);
    return s.substr(0, i);
}

std::string Clean(const std::string& in, bool multiline)
{
    std::string out;
    out.reserve(in.size());
    for (std::size_t i = 0; i < in.size();) {
        const unsigned char c = static_cast<unsigned char>(in[i]);
        // The lead byte gives the sequence length; 0 marks a byte that cannot start one.
        std::size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        bool ok = n > 0 && i + n <= in.size();
        for (std::size_t k = 1; ok && k < n; ++k)
            ok = IsContinuation(static_cast<unsigned char>(in[i + k]));
        if (!ok) {
            // Only one byte is dropped, so reading resumes at the next byte that can start a
            // character.
            ++i;
            continue;
        }
        // "a\r\nb" becomes "a\nb" here; in single-line text both control bytes are dropped, giving
        // "ab".
        if (multiline && c == '\r') {
            out.push_back('\n');
            i += i + 1 < in.size() && in[i + 1] == '\n' ? 2 : 1;
            continue;
        }
        if (n > 1 || (c >= 0x20 && c != 0x7F) || (multiline && (c == '\n' || c == '\t')))
            out.append(in, i, n);
        i += n;
    }
    return out;
}

std::pair<std::size_t, std::size_t> WordAt(std::string_view s, std::size_t offset)
{
    offset = ToBoundary(s, offset);
    std::size_t a = offset, b = offset;
    auto word = [&](std::size_t i) { return i < s.size() && IsWordByte(static_cast<unsigned char>(s[i])); };
    // An offset just past a word takes that word: in "ab cd", 2 gives {0, 2}.
    if (!word(offset) && offset > 0 && word(PrevBoundary(s, offset)))
        a = b = PrevBoundary(s, offset);
    if (word(a)) {
        while (a > 0 && word(PrevBoundary(s, a)))
            a = PrevBoundary(s, a);
        while (b < s.size() && word(b))
            b = NextBoundary(s, b);
    } else {
        // Off any word the range is one character, or empty at the end of the text.
        b = NextBoundary(s, a);
    }
    return {a, b};
}

TextRange DeletionRange(std::string_view text, TextRange selection, std::size_t caret, bool forward)
{
    if (selection.length)
        return selection;
    if (forward)
        return {caret, NextBoundary(text, caret) - std::min(caret, text.size())};
    const std::size_t from = PrevBoundary(text, caret);
    return {from, caret - from};
}

std::size_t StepLeft(std::string_view text, TextRange selection, std::size_t caret, bool extend)
{
    // Without extending, a selection collapses to its near edge instead of moving the caret.
    return !extend && selection.length ? selection.location : PrevBoundary(text, caret);
}

std::size_t StepRight(std::string_view text, TextRange selection, std::size_t caret, bool extend)
{
    return !extend && selection.length ? selection.End() : NextBoundary(text, caret);
}

bool IsPrintable(const Event& e)
{
    if (e.characters.empty() || (e.modifierFlags & (kCommandKeyMask | kControlKeyMask)))
        return false;
    // The first byte decides, so multibyte characters pass.
    const unsigned char c = static_cast<unsigned char>(e.characters[0]);
    return c >= 0x20 && c != 0x7F;
}

void CopySelection(const std::string& text, TextRange selection)
{
    // Returning before the clear keeps the pasteboard's contents when nothing is selected.
    if (!selection.length || selection.End() > text.size())
        return;
    Pasteboard& pasteboard = Pasteboard::General();
    pasteboard.ClearContents();
    pasteboard.SetString(text.substr(selection.location, selection.length), kPasteboardTypeString);
}

double XForOffset(std::string_view line, std::size_t offset, const TextStyle& style)
{
    offset = ToBoundary(line, std::min(offset, line.size()));
    return offset == 0 ? 0 : Theme::MeasureText(std::string(line.substr(0, offset)), style).width;
}

std::size_t OffsetForX(std::string_view line, double x, const TextStyle& style)
{
    std::vector<std::size_t> bounds{0};
    for (std::size_t i = 0; i < line.size();)
        bounds.push_back(i = NextBoundary(line, i));
    // Widths grow with the prefix: the last boundary whose middle lies left of x.
    std::size_t lo = 0, hi = bounds.size() - 1;
    while (lo < hi) {
        // Rounding up keeps mid above lo, so the search ends and mid - 1 is valid. With characters
        // 10 wide, x = 14 gives offset 1 and x = 15 gives 2.
        const std::size_t mid = (lo + hi + 1) / 2;
        const double left = XForOffset(line, bounds[mid - 1], style), right = XForOffset(line, bounds[mid], style);
        if ((left + right) / 2 <= x)
            lo = mid;
        else
            hi = mid - 1;
    }
    return bounds[lo];
}

} // namespace QorPlatform::AppKit::TextEditing

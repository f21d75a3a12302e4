#pragma once
// What the field editor and the text view share: UTF-8 steps on character boundaries,
// cleaning of typed and pasted text, and the measuring of one line's offsets and widths.
#include "Platform/AppKit/Event.h"
#include "Platform/AppKit/Theme.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace QorPlatform::AppKit {

// Byte offsets into UTF-8 text, always on character boundaries.
struct TextRange {
    std::size_t location = 0, length = 0;
    std::size_t End() const { return location + length; }
    friend bool operator==(const TextRange&, const TextRange&) = default;
};

namespace TextEditing {

inline bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }
std::size_t PrevBoundary(std::string_view s, std::size_t i);
std::size_t NextBoundary(std::string_view s, std::size_t i);
// At or before i.
std::size_t ToBoundary(std::string_view s, std::size_t i);
std::size_t CountCharacters(std::string_view s);
// The first `count` characters.
std::string PrefixCharacters(const std::string& s, std::size_t count);
inline bool IsWordByte(unsigned char c) { return c >= 0x80 || std::isalnum(c) || c == '_'; }
// Valid UTF-8: invalid sequences and control characters are dropped; line breaks (CR LF
// and CR become LF) and tabs stay when `multiline`.
std::string Clean(const std::string& in, bool multiline);
// The word (or the one other character) around an offset: [first, second).
std::pair<std::size_t, std::size_t> WordAt(std::string_view s, std::size_t offset);

// The width of the line's first `offset` bytes, and the boundary nearest x.
double XForOffset(std::string_view line, std::size_t offset, const TextStyle& style);
std::size_t OffsetForX(std::string_view line, double x, const TextStyle& style);

// The selection between an anchor and a caret.
inline TextRange Between(std::size_t anchor, std::size_t caret)
{
    return anchor < caret ? TextRange{anchor, caret - anchor} : TextRange{caret, anchor - caret};
}
// What Delete (backward) or Forward Delete removes: the selection, else the character
// before or after the caret; empty at an end.
TextRange DeletionRange(std::string_view text, TextRange selection, std::size_t caret, bool forward);
// Where the caret goes by one character left or right: a selection collapses to its
// side unless it is being extended.
std::size_t StepLeft(std::string_view text, TextRange selection, std::size_t caret, bool extend);
std::size_t StepRight(std::string_view text, TextRange selection, std::size_t caret, bool extend);

// A key that types its characters (no Command or Control, no control character).
bool IsPrintable(const Event& e);
// Command-A, C, X and V on an editor (the field editor or a text view); false for
// other keys.
template <class Editor> bool PerformEditingCommand(Editor& editor, const Event& e)
{
    if (!(e.modifierFlags & kCommandKeyMask))
        return false;
    const std::string& ch = e.charactersIgnoringModifiers.empty() ? e.characters : e.charactersIgnoringModifiers;
    if (ch == "a")
        editor.SelectAll();
    else if (ch == "c")
        editor.Copy();
    else if (ch == "x")
        editor.Cut();
    else if (ch == "v")
        editor.Paste();
    else
        return false;
    return true;
}
// The selected part of the text onto the general pasteboard; nothing when empty.
void CopySelection(const std::string& text, TextRange selection);

} // namespace TextEditing
} // namespace QorPlatform::AppKit

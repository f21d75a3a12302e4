/*
 * Builds summary text in two forms behind the same calls: RTF in CMiniRtf and plain text in
 * CPlainText. Both gather text in a member as paragraphs are opened, filled and closed, and
 * GetText assembles the finished string from a copy. Escapize is a separate step that turns a
 * character beyond ASCII into RTF escapes. It suits finished RTF, since AddText would double the
 * backslashes it writes.
 */
#include "ObjectSummary/TextFormatter.h"

#include "Fundamentals/TextConversions.h"

#include <array>
#include <charconv>
#include <cstdint>

namespace QorSoftware::CanFileManager::Private {

namespace {

constexpr const wchar_t* kLineEnd = L"\r\n";

// Text inside an RTF group: a backslash or brace would be read as markup.
void AppendRtfText(std::wstring& body, const std::wstring& text)
{
    for (wchar_t c : text) {
        if (c == L'\\' || c == L'{' || c == L'}')
            body += L'\\';
        body += c;
    }
}

} // namespace

void AppendDecimal(std::wstring& out, long long value)
{
    // The longest 64-bit value, -9223372036854775808, takes 20 characters, so to_chars cannot run
    // out of room.
    char digits[24];
    const auto r = std::to_chars(digits, digits + sizeof digits, value);
    for (const char* p = digits; p != r.ptr; ++p)
        out += static_cast<wchar_t>(*p);
}

const std::wstring& CMiniRtf::FamilyWord(FontType type)
{
    static const std::array<std::wstring, 5> words = {L"nil", L"roman", L"swiss", L"modern", L"script"};
    static const std::wstring none;
    const auto index = static_cast<unsigned>(type);
    // The result is a reference, so an unknown type needs a static empty string to refer to.
    return index < words.size() ? words[index] : none;
}

void CMiniRtf::StartParagraph(const std::wstring& fontName, FontType fontType, int fontSize, int leftIndent)
{
    // A font's index here is the number written after \f, and GetText lists the table in the same
    // order, so entries must not be moved or removed. The same name with another type counts as
    // another font.
    size_t font = 0;
    while (font < m_fonts.size() && !(m_fonts[font].first == fontName && m_fonts[font].second == fontType))
        ++font;
    if (font == m_fonts.size())
        m_fonts.emplace_back(fontName, fontType);
    m_body += L"{\\pard\\f";
    AppendDecimal(m_body, static_cast<long long>(font));
    m_body += L"\\fs";
    AppendDecimal(m_body, fontSize);
    if (leftIndent != 0) {
        m_body += L"\\li";
        AppendDecimal(m_body, leftIndent);
    }
    // The line end also closes the last control word; without it, size 20 followed by the text "5"
    // would read as \fs205.
    m_body += kLineEnd;
}

void CMiniRtf::EndParagraph()
{
    m_body += L"\\par}";
    m_body += kLineEnd;
}

void CMiniRtf::AddNewLine()
{
    m_body += L"\\line";
    m_body += kLineEnd;
}

void CMiniRtf::AddText(const std::wstring& text, bool newLine)
{
    AppendRtfText(m_body, text);
    if (newLine)
        AddNewLine();
}

void CMiniRtf::AddSpecialText(const std::wstring& text, SpecialText kind, bool newLine)
{
    m_body += L'{';
    // The space ends the control word and is not shown.
    if (kind & Bold)
        m_body += L"\\b ";
    if (kind & Italic)
        m_body += L"\\i ";
    AppendRtfText(m_body, text);
    m_body += L'}';
    m_body += kLineEnd;
    if (newLine)
        AddNewLine();
}

// The font table must precede the body but is known only once the paragraphs are written, which is
// why the body is collected separately.
std::wstring CMiniRtf::GetText()
{
    std::wstring text = L"{\\rtf1\\ansi\\deff0";
    text += kLineEnd;
    text += L"{\\fonttbl";
    text += kLineEnd;
    for (size_t i = 0; i < m_fonts.size(); ++i) {
        text += L"{\\f";
        AppendDecimal(text, static_cast<long long>(i));
        text += L"\\f";
        text += FamilyWord(m_fonts[i].second);
        AppendRtfText(text, m_fonts[i].first);
        text += L";}";
        text += kLineEnd;
    }
    text += L'}';
    text += kLineEnd;
    text += L"\\deflang1033\\widowctrl";
    text += kLineEnd;
    text += m_body;
    text += kLineEnd;
    text += L'}';
    text += kLineEnd;
    return text;
}

} // namespace QorSoftware::CanFileManager::Private

void CPlainText::EndParagraph() { m_text += L"\r\n"; }

// Items of one paragraph share a line in plain text, separated by commas.
void CPlainText::AddNewLine() { m_text += L", "; }

void CPlainText::BreakIfPlain() { m_text += L"\r\n"; }

void CPlainText::AddText(const std::wstring& text, bool newLine)
{
    m_text += text;
    if (newLine)
        AddNewLine();
}

void CPlainText::AddSpecialText(const std::wstring& text, SpecialText, bool newLine) { AddText(text, newLine); }

std::wstring CPlainText::GetText()
{
    std::wstring text = m_text;
    // Drops the separator left after a paragraph's last item: "A, B, \r\n" becomes "A, B\r\n". It
    // must come before the trim, which would remove the final line end this match needs.
    QorSoftware::findAndReplace(text, L", \r\n", L"\r\n");
    return QorSoftware::trim(text, L"\r\n");
}

namespace QorSoftware::CanFileManager::SummaryText {

namespace {

constexpr uint32_t kLastAscii = 127;
constexpr uint32_t kLastBmp = 0xFFFF;
constexpr uint32_t kLastCodePoint = 0x10FFFF;
constexpr uint32_t kReplacementCharacter = 0xFFFD;

// \uN? with N the unit read as a signed 16-bit number, "?" the reader's fallback.
void AppendUnicodeEscape(uint32_t unit, std::wstring& out)
{
    out += L"\\u";
    Private::AppendDecimal(out, static_cast<int16_t>(static_cast<uint16_t>(unit)));
    out += L'?';
}

} // namespace

void Escapize(wchar_t c, std::wstring* out)
{
    if (out == nullptr)
        return;
    // A negative wchar_t becomes a huge number here and ends in the last branch.
    const auto code = static_cast<uint32_t>(c);
    if (code <= kLastAscii) {
        out->push_back(c);
    } else if (code <= kLastBmp) {
        AppendUnicodeEscape(code, *out);
    } else if (code <= kLastCodePoint) {
        const uint32_t v = code - 0x10000;
        AppendUnicodeEscape(0xD800 + (v >> 10), *out);
        AppendUnicodeEscape(0xDC00 + (v & 0x3FF), *out);
    } else {
        AppendUnicodeEscape(kReplacementCharacter, *out); // no character at all
    }
}

} // namespace QorSoftware::CanFileManager::SummaryText

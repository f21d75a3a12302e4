#pragma once
// The two layouts of an object summary: a small RTF document or plain text. The
// summary writes one sequence of operations to either, so both carry the same content.
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace QorSoftware::CanFileManager::Private {

class ITextFormatter {
public:
    // RTF font families, by their value.
    enum FontType : int { Nil = 0, Roman = 1, Swiss = 2, Modern = 3, Script = 4 };
    // Bit set: 1 bold, 2 italic.
    enum SpecialText : int { Plain = 0, Bold = 1, Italic = 2, BoldItalic = 3 };

    virtual ~ITextFormatter() = default;
    // Size in half-points, indent in twips.
    virtual void StartParagraph(const std::wstring& fontName, FontType fontType, int fontSize, int leftIndent) = 0;
    virtual void EndParagraph() = 0;
    virtual void AddNewLine() = 0;
    virtual void BreakIfPlain() = 0;
    virtual void AddText(const std::wstring& text, bool newLine) = 0;
    virtual void AddSpecialText(const std::wstring& text, SpecialText kind, bool newLine) = 0;
    virtual std::wstring GetText() = 0;
    virtual std::string GetFormatterName() const = 0;
};

// Appends the decimal digits of a number, whatever the process locale.
void AppendDecimal(std::wstring& out, long long value);

class CMiniRtf : public ITextFormatter {
public:
    void StartParagraph(const std::wstring& fontName, FontType fontType, int fontSize, int leftIndent) override;
    void EndParagraph() override;
    void AddNewLine() override;
    void BreakIfPlain() override {}
    void AddText(const std::wstring& text, bool newLine) override;
    void AddSpecialText(const std::wstring& text, SpecialText kind, bool newLine) override;
    std::wstring GetText() override;
    std::string GetFormatterName() const override { return "CMiniRtf"; }

    // The family word of a font type; empty outside the five types.
    static const std::wstring& FamilyWord(FontType type);

private:
    std::vector<std::pair<std::wstring, FontType>> m_fonts; // position = RTF font number
    std::wstring m_body;
};

} // namespace QorSoftware::CanFileManager::Private

class CPlainText : public QorSoftware::CanFileManager::Private::ITextFormatter {
public:
    void StartParagraph(const std::wstring&, FontType, int, int) override {}
    void EndParagraph() override;
    void AddNewLine() override;
    void BreakIfPlain() override;
    void AddText(const std::wstring& text, bool newLine) override;
    void AddSpecialText(const std::wstring& text, SpecialText kind, bool newLine) override;
    // One line per paragraph: the separator before each line break and the breaks at
    // either end removed.
    std::wstring GetText() override;
    std::string GetFormatterName() const override { return "CPlainText"; }

private:
    std::wstring m_text;
};

namespace QorSoftware::CanFileManager::SummaryText {

// Appends what the writer puts into a wide stream. The stream has the classic locale,
// so numbers never take a digit grouping or decimal comma from the process.
template <class Target, class Writer>
void APPEND_FORMAT(Target& target, Writer&& writer)
{
    std::wostringstream stream;
    stream.imbue(std::locale::classic());
    std::forward<Writer>(writer)(stream);
    target += stream.str();
}

// Appends one character of a finished RTF document: ASCII as it is, anything else as
// an RTF Unicode escape (a surrogate pair of escapes above U+FFFF). Null does nothing.
void Escapize(wchar_t c, std::wstring* out);

} // namespace QorSoftware::CanFileManager::SummaryText

/*
 * Checks the RTF and plain text formatters by writing short sequences of operations and comparing
 * the whole text they return. RTF is put together on reading: the header, a font table gathered
 * from the paragraphs started so far, then the body. Plain text drops fonts and emphasis and trims
 * separators and breaks on reading. The last tests take the two helpers alone, the escape for
 * single characters and the number output that ignores the process locale.
 */
#include "ObjectSummary/TextFormatter.h"
#include "ObjectSummary/tests/SummaryTestSupport.h"

#include <gtest/gtest.h>

#include <locale>

using QorSoftware::CanFileManager::Private::CMiniRtf;
using QorSoftware::CanFileManager::Private::ITextFormatter;
using QorSoftware::CanFileManager::SummaryText::APPEND_FORMAT;
using QorSoftware::CanFileManager::SummaryText::Escapize;

namespace {
// This leaves two groups open, the document and its font table. The tests put the font rows after
// it; the next constant closes the table, and the final brace closes the document.
const std::wstring kHeader = L"{\\rtf1\\ansi\\deff0\r\n{\\fonttbl\r\n";
const std::wstring kAfterFonts = L"}\r\n\\deflang1033\\widowctrl\r\n";
} // namespace

// Name and family together identify a font, while size does not: the first two paragraphs share
// \f0 and the Roman one gets \f1. An indent of 0 writes no \li, but a negative one is written.
TEST(MiniRtf, FontTableHoldsEachNameAndFamilyOnceInOrderOfUse)
{
    CMiniRtf rtf;
    rtf.StartParagraph(L"Arial", ITextFormatter::Swiss, 16, 113);
    rtf.EndParagraph();
    rtf.StartParagraph(L"Arial", ITextFormatter::Swiss, 18, 0);
    rtf.EndParagraph();
    rtf.StartParagraph(L"Arial", ITextFormatter::Roman, 20, -5);
    rtf.EndParagraph();
    const std::wstring text = rtf.GetText();
    EXPECT_EQ(text, kHeader + L"{\\f0\\fswissArial;}\r\n{\\f1\\fromanArial;}\r\n" + kAfterFonts +
                        L"{\\pard\\f0\\fs16\\li113\r\n\\par}\r\n"
                        L"{\\pard\\f0\\fs18\r\n\\par}\r\n"
                        L"{\\pard\\f1\\fs20\\li-5\r\n\\par}\r\n"
                        L"\r\n}\r\n");
    EXPECT_EQ(rtf.GetText(), text); // reading changes nothing
    EXPECT_EQ(rtf.GetFormatterName(), "CMiniRtf");
}

TEST(MiniRtf, EmptyDocumentHasAnEmptyFontTableAndBody)
{
    CMiniRtf rtf;
    EXPECT_EQ(rtf.GetText(), kHeader + kAfterFonts + L"\r\n}\r\n");
    EXPECT_TRUE(SummaryTest::RtfBalanced(rtf.GetText()));
}

// The line break follows the closing brace, so it lies outside the bold or italic group.
TEST(MiniRtf, SpecialTextMarksBoldAndItalicAndBreaksWhenAsked)
{
    struct Case {
        ITextFormatter::SpecialText kind;
        bool newLine;
        const wchar_t* body;
    } cases[] = {
        {ITextFormatter::Plain, false, L"{T}\r\n"},
        {ITextFormatter::Bold, false, L"{\\b T}\r\n"},
        {ITextFormatter::Italic, true, L"{\\i T}\r\n\\line\r\n"},
        {ITextFormatter::BoldItalic, false, L"{\\b \\i T}\r\n"},
    };
    for (const Case& c : cases) {
        CMiniRtf rtf;
        rtf.AddSpecialText(L"T", c.kind, c.newLine);
        EXPECT_EQ(rtf.GetText(), kHeader + kAfterFonts + c.body + L"\r\n}\r\n") << int(c.kind);
    }
}

// Font names are escaped as well as texts. The typed \par becomes \\par, which a reader shows as
// text instead of ending the paragraph.
TEST(MiniRtf, BackslashesAndBracesInTextAreEscapedSoTheDocumentStaysBalanced)
{
    CMiniRtf rtf;
    rtf.StartParagraph(L"A{r}ial\\", ITextFormatter::Swiss, 16, 0);
    rtf.AddText(L"Gap {x}=\\par", true);
    rtf.AddSpecialText(L"}", ITextFormatter::Italic, false);
    rtf.EndParagraph();
    const std::wstring text = rtf.GetText();
    EXPECT_NE(text.find(L"{\\f0\\fswissA\\{r\\}ial\\\\;}"), std::wstring::npos);
    EXPECT_NE(text.find(L"Gap \\{x\\}=\\\\par\\line\r\n{\\i \\}}\r\n"), std::wstring::npos);
    EXPECT_TRUE(SummaryTest::RtfBalanced(text));
    // This runs the external unrtf program, which has to be installed: the helper gives an empty
    // string when it fails, and the search then finds nothing.
    EXPECT_NE(SummaryTest::UnrtfText(text).find("Gap {x}=\\par"), std::string::npos);
}

// A formatter derived from the RTF form gets its own line break from AddText.
TEST(MiniRtf, TextBreaksThroughTheVirtualNewLine)
{
    struct Marked : CMiniRtf {
        // The inner call passes false for the break; with true it would call this override again
        // without end.
        void AddNewLine() override { CMiniRtf::AddText(L"|", false); }
    } rtf;
    rtf.AddText(L"a", true);
    rtf.AddSpecialText(L"b", ITextFormatter::Bold, true);
    EXPECT_EQ(rtf.GetText(), kHeader + kAfterFonts + L"a|{\\b b}\r\n|\r\n}\r\n");
}

// An item ends with a separator and the paragraph with a break; reading removes the separator
// before each break. Text added after the first GetText still continues the same content, so the
// trimming works on a copy.
TEST(PlainText, ParagraphIsOneLineWithoutTrailingSeparatorOrBreaks)
{
    CPlainText plain;
    plain.StartParagraph(L"Arial", ITextFormatter::Swiss, 16, 113);
    plain.AddText(L"Title: ", false);
    plain.AddText(L"A=1", true);
    plain.AddSpecialText(L"B=2", ITextFormatter::BoldItalic, true);
    plain.EndParagraph();
    EXPECT_EQ(plain.GetText(), L"Title: A=1, B=2");
    plain.AddText(L"C=3", true);
    plain.EndParagraph();
    EXPECT_EQ(plain.GetText(), L"Title: A=1, B=2\r\nC=3");
    EXPECT_EQ(plain.GetFormatterName(), "CPlainText");
}

// Breaks at either end vanish, while the one between x and y stays.
TEST(PlainText, BreakIfPlainAloneGivesEmptyText)
{
    CPlainText plain;
    plain.BreakIfPlain();
    EXPECT_EQ(plain.GetText(), L"");
    plain.AddText(L"x", false);
    plain.BreakIfPlain();
    plain.AddText(L"y", true);
    plain.BreakIfPlain();
    EXPECT_EQ(plain.GetText(), L"x\r\ny");
}

// 127 is the last value passed through. Above 32767 the number turns negative, as RTF reads it as
// signed 16 bits: DBFF for U+10FFFF is 56319 - 65536 = -9217. The question mark is what readers
// without Unicode show.
TEST(Escapize, AsciiPassesAndEverythingElseBecomesAUnicodeEscape)
{
    struct Case {
        wchar_t in;
        const wchar_t* out;
    } cases[] = {
        {L'a', L"a"},
        {L'\\', L"\\"}, // control words of the finished document stay intact
        {L'{', L"{"},
        {wchar_t(127), L"\x7F"},
        {wchar_t(128), L"\\u128?"},
        {wchar_t(0xE9), L"\\u233?"},
        {wchar_t(0x20AC), L"\\u8364?"},
        {wchar_t(0xFFFD), L"\\u-3?"},
        {wchar_t(0x1F600), L"\\u-10179?\\u-8704?"}, // a surrogate pair, D83D DE00
        {wchar_t(0x10FFFF), L"\\u-9217?\\u-8193?"},
        {wchar_t(0x110000), L"\\u-3?"}, // no character: the replacement character
        {wchar_t(-1), L"\\u-3?"},
    };
    for (const Case& c : cases) {
        // The leading character shows that the escape is appended and the earlier content kept.
        std::wstring out = L">";
        Escapize(c.in, &out);
        EXPECT_EQ(out, std::wstring(L">") + c.out) << unsigned(c.in);
    }
    Escapize(L'x', nullptr); // no target: nothing happens
}

TEST(AppendFormat, NumbersIgnoreTheProcessLocale)
{
    struct Grouping : std::numpunct<wchar_t> {
        wchar_t do_thousands_sep() const override { return L'.'; }
        std::string do_grouping() const override { return "\3"; }
    };
    // With groups of three and a dot between them, a stream using the global locale would write
    // -1.234.567. The locale owns the facet and deletes it, so there is no delete here.
    const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new Grouping));
    std::wstring text = L"n=";
    APPEND_FORMAT(text, [](std::wostream& s) { s << -1234567 << L' ' << 42u; });
    std::locale::global(previous);
    EXPECT_EQ(text, L"n=-1234567 42");
}

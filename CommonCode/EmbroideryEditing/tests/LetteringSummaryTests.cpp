/*
 * Checks the text AddToSettings builds to describe a lettering, including its \r\n line ends. The
 * tests set scales, spacing, alignment or envelope on a lettering in the test font, or write set,
 * frame and flourish items into the fixture's folder, and then compare the text. MakeStitches is
 * not called: the text comes from the parameters and from the item found for the UUID, so that
 * item must exist when the text is asked for.
 */
#include "CanFileManager/LineObjects.h"
#include "EmbroideryEditing/ConfigureSettings.h"
#include "EmbroideryEditing/DesignElements/Lettering.h"
#include "EmbroideryEditing/tests/support/LetteringFolder.h"

#include <gtest/gtest.h>

#include <limits>

using namespace QorSoftware;
using namespace QorSoftware::EmbroideryEditing;
using LetteringFonts::LetteringFolder;

namespace {

class LetteringSummary : public LetteringFolder {
protected:
    // Size and alignment keep their initial values, which is why the expected texts show 25 mm
    // and, unless a test changes it, Center. Envelope kind 19 prints as Fit To Straight Line.
    std::unique_ptr<CLettering> Font(const std::wstring& letters)
    {
        auto l = CLettering::CreateElement();
        EXPECT_TRUE(l->SetUUID(Utf8ToUtf16(LetteringFonts::kFontUUID), CLettering::FontLettering));
        l->SetLetterEnvelope({19, false, 0});
        l->SetLetters(letters);
        return l;
    }
};

} // namespace

TEST_F(LetteringSummary, FontLetteringHead)
{
    auto l = Font(L"Abc");
    l->SetLetterWidth(1.155);
    l->SetLetterHeight(0.5);
    l->SetLetterGap(7);
    l->SetLineSpacing(2.25);
    EXPECT_EQ(l->AddToSettings(), L"Lettering: \r\n"
                                  L"Letters: Abc\r\n"
                                  L"Category: Script\r\n"
                                  L"Font: Test Font, Size: 25 mm, Gap: 7\r\n"
                                  L"Width: 115%, Height: 50%\r\n"
                                  L"Line type: Fit To Straight Line\r\n"
                                  L"Alignment: Center, Line Spacing: 2.2 mm\r\n");
}

TEST_F(LetteringSummary, AlignmentLineSpacingAndEnvelopeNames)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Alignments 0 and 5 both print as Left. As doubles, 12.35 lies just below its decimal value
    // and prints 12.3, while 0.05 lies just above and prints 0.1. Kind 22 prints its block style's
    // name, Rocket for 28, when the flag is true, and Horizontal when it is false; kind 21 has an
    // empty name.
    const struct {
        int alignment;
        double spacing;
        LetterLib::EnvelopeValue envelope;
        const wchar_t* line;
    } cases[] = {
        {2, 1.0, {0, false, 0}, L"Line type: Horizontal\r\nAlignment: Right, Line Spacing: 1.0 mm\r\n"},
        {5, 0.05, {21, false, 0}, L"Line type: \r\nAlignment: Left, Line Spacing: 0.1 mm\r\n"},
        {0, 12.35, {22, true, 28}, L"Line type: Rocket\r\nAlignment: Left, Line Spacing: 12.3 mm\r\n"},
        {1, 0, {22, false, 3}, L"Line type: Horizontal\r\nAlignment: Center, Line Spacing: 0.0 mm\r\n"},
        {1, -1.25, {4, false, 0}, L"Line type: Full Circle\r\nAlignment: Center, Line Spacing: -1.2 mm\r\n"},
        {1, nan, {4, false, 0}, L"Line type: Full Circle\r\nAlignment: Center, Line Spacing: nan mm\r\n"},
    };
    for (const auto& c : cases) {
        auto l = Font(L"b");
        l->SetAlignment(LetterLib::HAlignment(c.alignment));
        l->SetLineSpacing(c.spacing);
        l->SetLetterEnvelope(c.envelope);
        const std::wstring text = l->AddToSettings();
        EXPECT_NE(text.find(c.line), std::wstring::npos) << c.alignment << " " << c.spacing;
    }
}

TEST_F(LetteringSummary, OddScalesAndLongTexts)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    auto l = Font(std::wstring(100000, L'x'));
    // Neither factor gives a percentage that fits an int, so both must print as 0%; converting
    // such a double directly would be undefined behaviour.
    l->SetLetterWidth(nan);
    l->SetLetterHeight(-1e300);
    const std::wstring text = l->AddToSettings();
    EXPECT_NE(text.find(L"Width: 0%, Height: 0%\r\n"), std::wstring::npos);
    EXPECT_GT(text.size(), 100000u);
    // The letters look like format specifiers and must come out unchanged, so they may not be used
    // as a format string.
    auto odd = Font(L"%s %d %%");
    EXPECT_NE(odd->AddToSettings().find(L"Letters: %s %d %%\r\n"), std::wstring::npos);
}

TEST_F(LetteringSummary, UnknownItemGivesAnEmptyText)
{
    auto l = Font(L"Abc");
    EXPECT_FALSE(l->AddToSettings().empty());
    // The font uninstalled.
    std::filesystem::remove(m_fontPath.parent_path() / "Test Font.qorres");
    // Clearing the cache makes the next AddToSettings search again; otherwise the removed item
    // could still be found.
    QorResources::ClearCacheForFindItem();
    EXPECT_EQ(l->AddToSettings(), L"");
    auto fresh = CLettering::CreateElement();
    fresh->SetLetters(L"Abc");
    EXPECT_EQ(fresh->AddToSettings(), L"");
}

TEST_F(LetteringSummary, SetsFramesAndFlourishes)
{
    const std::string styles = ",\"setName\":{\"en\":\"Garden Set\"},\"styleCount\":\"2\","
                               "\"styleNames\":{\"en\":{\"1\":\"Classic\",\"2\":\"Bold\"}}\n";
    WriteItem("SuperDesigns", "superDesign", "SD", "Garden", "superDesignFile", styles);
    WriteItem("SuperDesigns", "superDesign", "SD0", "Plain", "superDesignFile", ",\"setName\":{\"en\":\"Plain\"}\n");
    WriteItem("Frames", "frame", "FR", "Oval", "file");
    WriteItem("Flourishes", "flourish", "FL", "Swirl", "file");
    auto make = [](const wchar_t* uuid, CLettering::shapeTypeContained type, int ref) {
        auto l = CLettering::CreateElement();
        EXPECT_TRUE(l->SetUUID(uuid, type));
        // The printed number is the reference plus one: 10 prints as 11 and 0 as 1.
        l->SetRefChar(ref);
        l->SetLetterSize(40);
        return l;
    };
    EXPECT_EQ(make(L"SD", CLettering::SuperDesign, 10)->AddToSettings(),
              L"SuperDesign: \r\nCategory: Garden\r\nSuperDesign Set: Garden Set, Number 11, Style: Bold\r\n"
              L"Size: 40 mm, Width: 100%, Height: 100%\r\n");
    // Reference 18 of the same set prints no style, and the comma before it goes too.
    EXPECT_EQ(make(L"SD", CLettering::SuperDesign, 18)->AddToSettings(),
              L"SuperDesign: \r\nCategory: Garden\r\nSuperDesign Set: Garden Set, Number 19\r\n"
              L"Size: 40 mm, Width: 100%, Height: 100%\r\n");
    EXPECT_EQ(make(L"SD0", CLettering::SuperDesign, 0)->AddToSettings(),
              L"SuperDesign: \r\nCategory: Plain\r\nSuperDesign Set: Plain, Number 1\r\n"
              L"Size: 40 mm, Width: 100%, Height: 100%\r\n");
    EXPECT_EQ(make(L"FR", CLettering::Frame, 2)->AddToSettings(),
              L"Frame Design: \r\nCategory: Oval\r\nFrame Oval, Number: 3, Size: 40 mm\r\nWidth: 100%, Height: 100%\r\n");
    EXPECT_EQ(make(L"FL", CLettering::Flourish, 0)->AddToSettings(),
              L"Flourish Design: \r\nFlourish: Swirl, Number: 1, Size: 40 mm\r\nWidth: 100%, Height: 100%\r\n");
}

TEST_F(LetteringSummary, StitchPropertiesFollowTheHead)
{
    auto l = Font(L"Abc");
    const std::wstring head = l->AddToSettings();
    ShapeListObjects::CShapeList properties;
    properties.push_back(std::unique_ptr<ShapeListObjects::MyObject>(LetteringFonts::Box(0, 0, 10, 10)));
    l->SetShapeListProperties(&properties);
    const std::wstring text = l->AddToSettings();
    // At least two characters past the head put text[size - 2] inside the added part, so the last
    // two checks see the ending of the properties, a bare \n, and not the head's \r\n.
    ASSERT_GT(text.size(), head.size() + 1);
    EXPECT_EQ(text.substr(0, head.size()), head);
    EXPECT_EQ(text.back(), L'\n');
    EXPECT_NE(text[text.size() - 2], L'\r');
}

TEST_F(LetteringSummary, WidthAndHeightPercentagesAreTruncated)
{
    // Percentages are cut toward zero: 1.155 gives 115.5 and prints 115, and -0.505 gives -50.5
    // and prints -50, where rounding down would give -51. GetLetterProperties rounds instead, so
    // the two can differ by one.
    const struct {
        double width, height;
        const wchar_t* line;
    } cases[] = {
        {1.155, 1.0, L"Width: 115%, Height: 100%\r\n"}, {0.999, 0.5, L"Width: 99%, Height: 50%\r\n"},
        {2.0, 0.014, L"Width: 200%, Height: 1%\r\n"},    {-0.505, 0, L"Width: -50%, Height: 0%\r\n"},
        {1e30, -1e30, L"Width: 0%, Height: 0%\r\n"},
    };
    for (const auto& c : cases) {
        auto l = Font(L"b");
        l->SetLetterWidth(c.width);
        l->SetLetterHeight(c.height);
        EXPECT_NE(l->AddToSettings().find(c.line), std::wstring::npos) << c.width << " " << c.height;
    }
}

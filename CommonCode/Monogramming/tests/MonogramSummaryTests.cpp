// The monogram's summary texts: the catalogue's lookup order, the placeholder rule, the
// dimension texts, and the settings summary of a description in millimetres and inches.
#include "ObjectSummary/ObjectSummary.h"
#include "Localization/ILocalization.h"
#include "Monogramming/MonogramSummary/SummaryTextOSX.h"
#include "Monogramming/tests/MonogramFontFolder.h"

#include <gtest/gtest.h>

#include <thread>

using namespace QorSoftware::Lettering::Monogramming;
namespace Summary = QorSoftware::CanFileManager::SummaryText;

// The digits after a "%" are read as one number counted from 1, so "%10" is the tenth argument and
// not the first followed by "0". A doubled "%" gives one percent sign, while a single one without
// digits vanishes. A number with no matching argument leaves nothing behind and is no error.
TEST(MonogramSummary, PlaceholdersAreFilledByNumber)
{
    struct Case {
        const wchar_t* format;
        std::vector<std::wstring> args;
        const wchar_t* out;
    } cases[] = {
        {L"Width %1%%", {L"100"}, L"Width 100%"},
        {L"%2 and %1", {L"a", L"b"}, L"b and a"},
        {L"%3!", {L"a"}, L"!"},       // no third argument
        {L"%x%", {L"a"}, L"x"},       // a "%" without digits is dropped
        {L"%0%12", {L"a", L"b"}, L""}, // no argument 0 or 12
        {L"%10", {L"1", L"2", L"3", L"4", L"5", L"6", L"7", L"8", L"9", L"ten"}, L"ten"},
        {L"", {}, L""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QorFormatString(c.format, c.args), c.out) << c.format;
}

// Lengths are in tenths of a millimetre. Millimetres get one decimal and inches two: 65 is 6.5 mm,
// and 65 / 254 = 0.256 gives 0.26.
TEST(MonogramSummary, DimensionsInMillimetresOrInches)
{
    EXPECT_EQ(GetDimensionText(65, true), L"6.5 mm");
    EXPECT_EQ(GetDimensionText(65, false), L"0.26 \"");
    EXPECT_EQ(GetDimensionText(20, false), L"0.08 \"");
    EXPECT_EQ(GetDimensionText(-5, true), L"-0.5 mm");
}

// GetString looks for the key among the monogram texts, then in the object-summary catalogue, and
// falls back on the text the identifier carries. The constructor argument only chooses between
// millimetres and inches.
TEST(MonogramSummary, MonogramTextsComeBeforeTheObjectSummaryCatalogue)
{
    SummaryTextOSX monogram(true);
    Summary::SummaryTextOSX objects(false);
    const std::pair<const StringId& (*)(), const wchar_t*> notes[] = {
        {&sid_IDS_NOTES_LETTER_SMALL, L"S"},
        {&sid_IDS_NOTES_LETTER_FULL, L"F"},
        {&sid_IDS_NOTES_LETTERING, L"Monogram: %1 (%2) %3, %4"},
        {&sid_IDS_NOTES_SPACING, L"Spacing(%1): %2"},
        {&sid_IDS_NOTES_BORDER, L"Border Margin: %1, Round Corners %2, Individual Letter Border %3"},
        {&sid_IDS_NOTES_STATUS_ON, L"On"},
        {&sid_IDS_NOTES_STATUS_OFF, L"Off"},
        {&sid_IDS_NOTES_FONT, L"Font: %1, %2"},
        {&sid_IDS_NOTES_FONT_SIZE, L"Size %1"},
        {&sid_IDS_NOTES_FONT_WIDTH, L"Width %1%%"},
    };
    for (const auto& [id, text] : notes) {
        EXPECT_EQ(monogram.GetString(id()), text) << id().key;
        EXPECT_EQ(id().key, id().fallback);
        EXPECT_EQ(&id(), &id()); // one object for the process
    }
    // The object-summary catalogue has no entry for this key, so the fallback appears, which for
    // the monogram identifiers is the key itself.
    EXPECT_EQ(objects.GetString(sid_IDS_NOTES_FONT()), L"IDS_NOTES_FONT");
    // Every object-summary identifier comes back as the object-summary catalogue has it.
    for (const auto& entry : Summary::SummaryStringCatalogue())
        EXPECT_EQ(monogram.GetString(entry.accessor()), objects.GetString(entry.accessor())) << entry.accessor().key;
    // Keys must match exactly: another case or a trailing blank counts as unknown and gives the
    // fallback. For a known key the fallback is ignored, as the last of these four lines shows.
    EXPECT_EQ(monogram.GetString(Summary::StringId("IDS_OTHER", "Other text")), L"Other text");
    EXPECT_EQ(monogram.GetString(Summary::StringId("ids_notes_font", "lower")), L"lower");
    EXPECT_EQ(monogram.GetString(Summary::StringId("IDS_NOTES_FONT ", "blank")), L"blank");
    EXPECT_EQ(monogram.GetString(Summary::StringId("IDS_NOTES_FONT", "ignored")), L"Font: %1, %2");
    EXPECT_TRUE(monogram.IsMetric());
    EXPECT_FALSE(objects.IsMetric());
}

// Pins the exact wording, including that the heading has the accented letter while the method
// names are spelled without it.
TEST(MonogramSummary, ProgramWordingOfTheObjectSummaryCatalogue)
{
    Summary::SummaryTextOSX objects(true);
    const std::pair<const Summary::StringId& (*)(), const wchar_t*> texts[] = {
        {&Summary::sid_IDS_SUMMARY_AREA_APPLIQUE, L"Appliqu\u00e9"},
        {&Summary::sid_IDS_SUMMARY_AREA_APPLIQUE_0, L"None"},
        {&Summary::sid_IDS_SUMMARY_AREA_APPLIQUE_1, L"Applique - Standard Applique"},
        {&Summary::sid_IDS_SUMMARY_AREA_APPLIQUE_2, L"Applique - Pre-cut Piece"},
        {&Summary::sid_IDS_SUMMARY_AREA_APPLIQUE_3, L"Applique - Pre-placed Piece"},
        {&Summary::sid_IDS_SUMMARY_AREA_APPLIQUE_4, L"Applique - Cut-out"},
        {&Summary::sid_IDS_SUMMARY_ALIGNSTCH_TYPE_POINT, L"Alignment Stitch"},
        {&Summary::sid_IDS_SUMMARY_FDD_DENSITY_SINGLE, L"Single Density"},
        {&Summary::sid_IDS_SUMMARY_CURVED_CROSSHATCHFILL_L2_CURVEOUT, L"Curved Crosshatch - Line2 Curve Out"},
    };
    for (const auto& [id, text] : texts)
        EXPECT_EQ(objects.GetString(id()), text) << id().key;
}

TEST(MonogramSummary, TranslationsReplaceTheEnglishTexts)
{
    // Returning nullopt keeps the English text, whereas an empty string counts as a translation
    // and is shown as it is.
    QorSoftware::Localization::SetEnglishTextHook(
        [](const std::string& english) -> QorSoftware::optional<std::string> {
            if (english == "On")
                return std::string("Ein");
            if (english == "Off")
                return std::string("");
            return QorSoftware::nullopt;
        });
    SummaryTextOSX text(true);
    EXPECT_EQ(text.GetString(sid_IDS_NOTES_STATUS_ON()), L"Ein");
    EXPECT_EQ(text.GetString(sid_IDS_NOTES_STATUS_OFF()), L""); // an empty translation stays empty
    // The hook outlives this test unless it is cleared, and later tests that expect "On" would
    // then get "Ein". The checks above are EXPECTs, so a failure there does not skip this line.
    QorSoftware::Localization::SetEnglishTextHook({});
}

TEST(MonogramSummary, IdentifiersAreBuiltOnceUnderConcurrentFirstUse)
{
    // The list has its full size before the threads start, so each thread writes to its own
    // element and nothing is moved. The results are read only after the joins.
    std::vector<const StringId*> seen(8);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < seen.size(); ++i)
        threads.emplace_back([&seen, i] { seen[i] = &sid_IDS_NOTES_SPACING(); });
    for (auto& t : threads)
        t.join();
    for (const StringId* p : seen)
        EXPECT_EQ(p, seen.front());
}

// The low bits of the layout give the number of letters, and 16, 32 and 64 mark the first, second
// and third as small. The default 84 = 4 + 16 + 64 is S,F,S, and 2 + 32 is two letters with the
// second small. The summary shows the whole letter text even when the layout uses fewer.
TEST(MonogramSummary, LetteringSummaryNamesLayoutAndEnvelope)
{
    SummaryTextOSX text(true);
    Lettering l;
    l.m_envelopeCategory = L"Classic1";
    l.m_envelopeName = L"F_Classic01";
    EXPECT_EQ(l.GetSettingsString(text), L"Monogram: ABC (S,F,S) Classic1, F_Classic01");
    l.m_layout = 2 | 32;
    EXPECT_EQ(l.GetSettingsString(text), L"Monogram: ABC (F,S) Classic1, F_Classic01");
    l.m_layout = 1;
    EXPECT_EQ(l.GetSettingsString(text), L"Monogram: ABC (F) Classic1, F_Classic01");
}

using MonogramFonts::MonogramEngine;

TEST_F(MonogramEngine, SettingsSummaryInMillimetresAndInches)
{
    m_data.m_lettering.m_envelopeCategory = L"Classic1";
    m_data.m_lettering.m_envelopeName = L"F_Classic01";
    m_data.m_monogram.m_border.m_type = 2;
    // The summary finds fonts through a provider of its own: here the system's folder.
    FontFixtures::WriteFontItem(SysRoot(), "Mine", "Small Hand", MonogramFonts::kSmall,
                                MonogramFonts::FontBytes(MonogramFonts::Letters()));
    m_data.m_monogram.m_smallFont.m_isUserFont = false;
    // Taken after the border type is set to 2. The expected last line is made with
    // GetObjectSummary itself, so the test fixes where the border's summary stands and not its
    // wording.
    const auto border = m_data.GetBorderProperties();
    SummaryTextOSX metric(true), inches(false);
    const std::wstring borderLine = Summary::GetObjectSummary(*border, metric, true, true);
    EXPECT_EQ(m_data.GetSettingsString(metric),
              L"Monogram: ABC (S,F,S) Classic1, F_Classic01\r\n"
              L"Spacing(1): 2.0 mm Spacing(2): 2.0 mm\r\n"
              L"Font: Block, Block Large, Size 10.0 mm, Width 100%\r\n"
              L"Font: Mine, Small Hand, Width 100%\r\n"
              L"Border Margin: 6.0 mm, Round Corners On, Individual Letter Border Off\r\n" +
                  borderLine);
    // A font that is not found loses its name but keeps its width, which leaves a line starting
    // with a comma. Without a border object the summary ends after the margin line, with no line
    // break behind it.
    m_data.m_monogram.m_smallFont.m_fontId = "not there";
    m_data.m_monogram.m_border.m_type = 9; // no border object
    m_data.m_monogram.m_border.m_individual = true;
    EXPECT_EQ(m_data.GetSettingsString(inches),
              L"Monogram: ABC (S,F,S) Classic1, F_Classic01\r\n"
              L"Spacing(1): 0.08 \" Spacing(2): 0.08 \"\r\n"
              L"Font: Block, Block Large, Size 0.39 \", Width 100%\r\n"
              L", Width 100%\r\n"
              L"Border Margin: 0.24 \", Round Corners On, Individual Letter Border On");
    // The font's stitch properties follow its width, one summary each.
    m_data.m_monogram.m_largeFont.m_shapeLists[0].push_back(
        std::unique_ptr<ShapeListObjects::MyObject>(MonogramFonts::Box(0, 0, 10, 10)));
    // Passing false leaves the size out, as in the small font's line of the full summary.
    const std::wstring font = m_data.m_monogram.m_largeFont.GetSettingsString(metric, false);
    EXPECT_EQ(font, L"Font: Block, Block Large, Width 100%, " +
                        Summary::GetObjectSummary(*m_data.m_monogram.m_largeFont.m_shapeLists[0].entries().back()->object,
                                                  metric, true, true));
}

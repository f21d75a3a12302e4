/*
 * Tests the English table, the two translation hooks and number formatting through the public
 * interface. Hooks are process-wide, so the shared fixture removes both after each test. The hook
 * tests record what they are asked, which checks the order and number of calls as well as the
 * returned texts.
 */
#include "Localization/ILocalization.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace QorSoftware;
using namespace QorSoftware::Localization;

namespace {
class EnglishTable : public ::testing::Test {
protected:
    // The hooks installed below capture local variables by reference. Clearing them here keeps a
    // later test from calling into variables that no longer exist, even when an assertion ends a
    // test early.
    void TearDown() override
    {
        SetLocalizationHook({});
        SetEnglishTextHook({});
    }
    std::unique_ptr<ILocalization> loc = MakeEnglishOnlyLocalization();
};
} // namespace

TEST_F(EnglishTable, HoldsEveryTextByIdentifier)
{
    EXPECT_EQ(loc->GetLocalizedString(StringID::Yes), "Yes");
    // The numeric casts pin the identifier values, so inserting or reordering enumerators shows up
    // here even though the named lookups would still pass.
    EXPECT_EQ(loc->GetLocalizedString(static_cast<StringID>(0)), "Cut around the appliqu\xC3\xA9");
    EXPECT_EQ(loc->GetLocalizedString(static_cast<StringID>(13)), "Border Margin: %2.1f mm\r\n");
    EXPECT_EQ(loc->GetLocalizedString(static_cast<StringID>(149)),
              "Cross Size: %1%\nWidth (crosses): %2%\nHeight (crosses): %3%\nDesign Area: %4% x %5%\n"
              "Crosses Thread Count: %6%\nBackstitch Thread Count: %7%\nTop Thread Direction: %8%");
    EXPECT_EQ(loc->GetLocalizedString(static_cast<StringID>(72)), loc->GetLocalizedString(static_cast<StringID>(94)));
    EXPECT_EQ(loc->GetLocalizedString(StringID::Diamond_127), "Diamond");
    for (int id = 0; id < kStringIDCount; ++id)
        EXPECT_FALSE(loc->GetLocalizedString(static_cast<StringID>(id)).empty()) << id;
    // 150 is one past the last text, 149, and must give an empty string.
    EXPECT_EQ(loc->GetLocalizedString(static_cast<StringID>(150)), "");
    EXPECT_EQ(loc->GetLocalizedWString(StringID::AppliqueFabric), L"Appliqu\u00e9 Fabric");
    EXPECT_EQ(MakeDefaultOSLocalization()->GetLocalizedString(StringID::No), "No");
    EXPECT_TRUE(DeprecatedStringIDs().empty());
}

TEST_F(EnglishTable, HookIsAskedFirstInBothForms)
{
    std::vector<HookContext> contexts;
    SetLocalizationHook([&](StringID id, HookContext context) -> optional<std::string> {
        contexts.push_back(context);
        if (id == StringID::No)
            return std::string("Nein \xF0\x9F\x98\x80");
        return nullopt;
    });
    EXPECT_EQ(loc->GetLocalizedString(StringID::No), "Nein \xF0\x9F\x98\x80");
    // The emoji lies beyond 16 bits, so the wide form holds it as the surrogate pair D83D DE00,
    // one unit per element.
    EXPECT_EQ(loc->GetLocalizedWString(StringID::No), (std::wstring{L'N', L'e', L'i', L'n', L' ', 0xD83D, 0xDE00}));
    EXPECT_EQ(loc->GetLocalizedString(StringID::Yes), "Yes");
    // Two lookups of No and one of Yes: each asks the hook exactly once, the wide form included.
    ASSERT_EQ(contexts.size(), 3u);
    EXPECT_EQ(contexts[0], HookContext::EnglishTable);
    SetLocalizationHook({});
    EXPECT_EQ(loc->GetLocalizedString(StringID::No), "No");
}

TEST_F(EnglishTable, EnglishTextHookTranslatesByTheEnglishForm)
{
    EXPECT_FALSE(TranslateEnglishText("Angle").has_value()); // no hook: no translation
    std::vector<std::string> asked;
    SetEnglishTextHook([&](const std::string& english) -> optional<std::string> {
        asked.push_back(english);
        if (english == "Appliqu\xC3\xA9")
            return std::string("Applikation");
        return nullopt;
    });
    EXPECT_EQ(TranslateEnglishText("Appliqu\xC3\xA9").value_or(""), "Applikation");
    EXPECT_FALSE(TranslateEnglishText("Angle").has_value());
    // The hook sees each text unchanged and in order, including the one it has no translation for.
    EXPECT_EQ(asked, (std::vector<std::string>{"Appliqu\xC3\xA9", "Angle"}));
    // The identifier-keyed table is not affected.
    EXPECT_EQ(loc->GetLocalizedString(StringID::Yes), "Yes");
    SetEnglishTextHook({});
    EXPECT_FALSE(TranslateEnglishText("Appliqu\xC3\xA9").has_value());
}

TEST_F(EnglishTable, FormatsFloatingPointWithRounding)
{
    struct Case {
        double value;
        unsigned decimals;
        ILocalization::Round round;
        const wchar_t* text;
    } cases[] = {
        {2.371, 2, ILocalization::Up, L"2.38"},
        {2.371, 2, ILocalization::Down, L"2.37"},
        {2.371, 2, ILocalization::Nearest, L"2.37"},
        {2.371, 2, ILocalization::None, L"2.37"},
        {2.379, 2, ILocalization::None, L"2.38"}, // fixed notation rounds when writing
        {-2.5, 0, ILocalization::Nearest, L"-3"},
        {2.5, 0, ILocalization::Nearest, L"3"},
        {-2.371, 1, ILocalization::Down, L"-2.4"},
        {1, 3, ILocalization::None, L"1.000"},
        {2.371, 2, static_cast<ILocalization::Round>(9), L"2.37"},
    };
    // Traced for two decimals, 2.371 becomes 237.1, which Up takes to 238 and Down to 237. Mode 9
    // is not in the enum and must behave as None.
    for (const auto& c : cases)
        EXPECT_EQ(loc->FormatFloatingPoint(c.value, c.decimals, c.round), c.text) << c.value << " " << c.round;
    // Beyond the 32-bit range the result is clamped, not undefined.
    EXPECT_FALSE(loc->FormatFloatingPoint(1e12, 2, ILocalization::Nearest).empty());
}

TEST_F(EnglishTable, FormatCallbackPreparesTheStream)
{
    // Replaces only the decimal point; the other number rules come from the base facet.
    struct Comma : std::numpunct<wchar_t> {
        wchar_t do_decimal_point() const override { return L','; }
    };
    // The new locale copies the stream's own and takes ownership of the facet, so nothing here
    // deletes it. 1.25 is exact in binary, which leaves no rounding in the expected text.
    const auto text = FormatFloatingPoint(1.25, 2, ILocalization::None,
                                          [](std::wostringstream& s) { s.imbue(std::locale(s.getloc(), new Comma)); });
    EXPECT_EQ(text, L"1,25");
}

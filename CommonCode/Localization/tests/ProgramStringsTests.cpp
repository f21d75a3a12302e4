/*
 * Checks the order in which a program string is looked up, and clears the shared tables and hook
 * at the end of each test so that the next one starts without them.
 */
#include "Localization/ProgramStrings.h"

#include "Localization/ILocalization.h"

#include <gtest/gtest.h>

using namespace QorSoftware::Localization;

TEST(ProgramStrings, AnswersTheTableTextElseTheDefaultElseTheKey)
{
    SetProgramStringsTable("Sample", {{"OK", "Bien"}, {"Empty", ""}});
    EXPECT_EQ(ProgramLocalizedString("OK", "", "Sample"), "Bien");
    EXPECT_EQ(ProgramLocalizedString("Empty", "", "Sample"), ""); // present but empty
    EXPECT_EQ(ProgramLocalizedString("Missing", "", "Sample"), "Missing");
    EXPECT_EQ(ProgramLocalizedString("Missing", "Fallback", "Sample"), "Fallback");
    EXPECT_EQ(ProgramLocalizedString("OK"), "OK"); // another table
    // An empty table replaces the earlier one whole, so the key itself comes back.
    SetProgramStringsTable("Sample", {});
    EXPECT_EQ(ProgramLocalizedString("OK", "", "Sample"), "OK");
}

TEST(ProgramStrings, TheDefaultTableAsksTheProgramsTranslationsFirst)
{
    SetEnglishTextHook([](const std::string& english) -> QorSoftware::optional<std::string> {
        if (english == "Cancel")
            return std::string("Annuler");
        // An empty optional means no translation, so "OK" goes on to the table.
        return {};
    });
    SetProgramStringsTable(kDefaultStringsTable, {{"Cancel", "unused"}, {"OK", "D'accord"}});
    EXPECT_EQ(ProgramLocalizedString("Cancel"), "Annuler");
    EXPECT_EQ(ProgramLocalizedString("OK"), "D'accord");
    // The hook serves only the default table, so "Cancel" stays untranslated for another one.
    EXPECT_EQ(ProgramLocalizedString("Cancel", "", "Other"), "Cancel");
    SetEnglishTextHook({});
    SetProgramStringsTable(kDefaultStringsTable, {});
}

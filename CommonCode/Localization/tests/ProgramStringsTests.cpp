#include "Localization/ProgramStrings.h"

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
    SetProgramStringsTable("Sample", {});
    EXPECT_EQ(ProgramLocalizedString("OK", "", "Sample"), "OK");
}

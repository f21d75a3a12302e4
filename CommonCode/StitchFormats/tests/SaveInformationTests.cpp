/*
 * Stores save options by name and type, reads them back, and checks the text of the dump and of
 * the trace log. Each type has its own map, so one key is set and looked up per type.
 */
#include "StitchFormats/SaveInformation.h"

#include "Platform/Foundation/Log.h"

#include <gtest/gtest.h>

#include <vector>

using namespace QorSoftware::StitchFormats;

TEST(SaveInformation, TypedMapsAreIndependent)
{
    auto info = MakeSaveInformation(false);
    info->SetI("k", 1);
    info->SetI("k", 2);
    info->SetB("b", true);
    int i = 0;
    EXPECT_TRUE(info->GetIntParameter("k", i));
    EXPECT_EQ(i, 2);
    // A failed lookup must leave the caller's value alone, so a default set beforehand survives.
    i = 77;
    EXPECT_FALSE(info->GetIntParameter("b", i));
    EXPECT_EQ(i, 77);
    std::string s = "keep";
    EXPECT_FALSE(info->GetStringParameter("k", s));
    EXPECT_EQ(s, "keep");
}

TEST(SaveInformation, DumpOrdersBoolsTextsIntsFloats)
{
    auto info = MakeSaveInformation(false);
    EXPECT_EQ(info->Dump("  "), "");
    info->SetI("a", 3);
    info->SetS("c", "text");
    info->SetB("b", true);
    info->SetF("f", 1.5f);
    info->SetF("g", 100.0f);
    EXPECT_EQ(info->Dump("  "), "  b = true\n  c = text\n  a = 3\n  f = 1.5\n  g = 100\n");
}

TEST(SaveInformation, TraceLogsEachSetter)
{
    std::vector<std::string> lines;
    QorPlatform::Foundation::SetLogSinkForTesting([&](const std::string& l) { lines.push_back(l); });
    auto info = MakeSaveInformation(true);
    info->SetB("k", false);
    info->SetI("n", -4);
    // The sink holds a reference to lines, so it is removed before an assertion can leave the test
    // early.
    QorPlatform::Foundation::SetLogSinkForTesting({});
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "CustomSaveInformation.k <= false");
    EXPECT_EQ(lines[1], "CustomSaveInformation.n <= -4");
}

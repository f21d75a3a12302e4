#include "StitchFormats/Format.h"

#include <gtest/gtest.h>

using namespace QorSoftware::StitchFormats;

TEST(StitchFormatIdentification, ExtensionDecidesTheFormatWithoutRegardToCase)
{
    struct Case {
        const wchar_t* name;
        Format format;
        const wchar_t* extension;
    } cases[] = {
        {L"/home/u/ROSE.DST", Tajima, L".dst"}, {L"a.10O", Toyota, L".10o"}, {L"b.pcs", Molne, L".pcs"},
        {L".exp", Melco, L".exp"},              {L"c.PeS", Pes, L".pes"},    {L"d.zqv", Molne, L".zqv"},
        {L"e.vip", Vip, L".vip"},               {L"f.Hus", Hus, L".hus"},    {L"g.art", Art, L".art"},
    };
    for (const auto& c : cases) {
        Format f = Qh4;
        std::wstring ext;
        ASSERT_TRUE(GetFormat(c.name, f, ext)) << c.name;
        EXPECT_EQ(f, c.format) << c.name;
        EXPECT_EQ(ext, c.extension);
    }
}

TEST(StitchFormatIdentification, OtherNamesLeaveTheOutputsUntouched)
{
    for (const wchar_t* name : {L"x.vp3", L"x.qh4", L"x.pes.bak", L"dst", L"", L"exp"}) {
        Format f = Qh4;
        std::wstring ext = L"keep";
        EXPECT_FALSE(GetFormat(name, f, ext)) << name;
        EXPECT_EQ(f, Qh4);
        EXPECT_EQ(ext, L"keep");
    }
}

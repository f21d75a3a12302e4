// Manufacturer abbreviations, the variegation text, needle effects and file URLs.
#include "Databases/ManufacturerAbbreviation.h"
#include "Databases/ThreadData.h"
#include "Databases/UriEncodePath.h"
#include "Qh4Values/ColourEffect.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

using namespace QorSoftware;
using namespace QorSoftware::Data;

TEST(ManufacturerAbbreviation, RangeNamesGiveTheirCodes)
{
    const struct {
        const char* name;
        const char* code;
    } cases[] = {
        {"My Threads", "MyThr"},
        {"my threads", "mythr"},
        {"Madeira Rayon 40", "MaRa5"},
        {"Robison-Anton Rayon 40", "RaRa5"},
        {"Sulky Poly Deco 40", "SuPD5"},
        {"Madeira Rayon 100", "MaRa9"},
        {"Madeira Rayon 45", "MaRa4"},
        {"Isacord 40", "Isa40"},
        {"A Rayon 40", "??Ra5"},
        {"Madeira R 40", "MaR?5"},
        {"Arc", "Arc??"},
        {"Madeira", "Madei"},
        {"A D E F G H", "ADEFG"},
        {"", "?????"},
        {"   ", "?????"},
        {"Coats & Clark", "Co&Cl"},
        {"Hyphen- Rayon 40", "Hy" "Ra5"},   // a hyphen at the end of the word is no marker
        {"MADEIRA Rayon 40", "MaRa5"},      // only the second letter is lowered
        {"\xC3\x84RGER Rayon 40", "\xC3\x84rRa5"},
        {"\xC3\x96\xC3\x84 Rayon 40", "\xC3\x96\xC3\x84Ra5"}, // non-ASCII letters keep their case
        {"Tab\tName Rayon 40", "TaRa5"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GenerateAbbreviation(c.name), c.code) << c.name;
}

TEST(ManufacturerAbbreviation, PrefixIsFiveAsciiLettersOrDigitsAndAHyphen)
{
    EXPECT_TRUE(AlreadyHasAbbreviationPrefix("MaRa5-123"));
    EXPECT_TRUE(AlreadyHasAbbreviationPrefix("12345-6"));
    EXPECT_FALSE(AlreadyHasAbbreviationPrefix("MaRa5-"));
    EXPECT_FALSE(AlreadyHasAbbreviationPrefix("MaR?5-12"));
    EXPECT_FALSE(AlreadyHasAbbreviationPrefix("MaRa512345"));
    EXPECT_FALSE(AlreadyHasAbbreviationPrefix("Co&Cl-123"));
    EXPECT_FALSE(AlreadyHasAbbreviationPrefix(""));
}

TEST(ThreadVariegation, TextRoundTripsEntriesLengthsAndBlend)
{
    Qh4::CEmbThread thread;
    thread.colours = {{0x0000FF, 1}, {0x00FF00, 2}};
    thread.blend = 0;
    EXPECT_EQ(ThreadData::ConvertVariegationToString(thread), "0,1,ff00,2");

    thread.colours = {{0x123456, 100}, {0xFF0000, 50}, {0xABCDEF, 7}};
    thread.blend = 1;
    const std::string text = ThreadData::ConvertVariegationToString(thread);
    EXPECT_EQ(text, "1,64,ff0000,32,abcdef,7");
    Qh4::CEmbThread back;
    back.colours = {{0x123456, 1}};
    ThreadData::FillVariegationFromString(back, text);
    EXPECT_EQ(back.colours, thread.colours);
    EXPECT_EQ(back.blend, 1);

    Qh4::CEmbThread plain;
    EXPECT_EQ(ThreadData::ConvertVariegationToString(plain), "");
}

TEST(ThreadVariegation, OddTextsReadSafely)
{
    const struct {
        const char* text;
        std::size_t entries;
        std::uint8_t blend;
    } cases[] = {
        {",,0", 1, 0},
        {"", 1, 0},
        {"7", 1, 1},
        {"1,zz,ff", 2, 1},          // a piece that is no hex number reads as 0
        {"0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24,25,26,27,28,29", 10, 0},
    };
    for (const auto& c : cases) {
        Qh4::CEmbThread thread;
        thread.colours = {{0x10, 1}};
        ThreadData::FillVariegationFromString(thread, c.text);
        EXPECT_EQ(thread.colours.size(), c.entries) << c.text;
        EXPECT_EQ(thread.blend, c.blend) << c.text;
    }
    Qh4::CEmbThread thread;
    thread.colours = {{0x10, 1}};
    ThreadData::FillVariegationFromString(thread, "1,zz,ff");
    EXPECT_EQ(thread.colours[0].length, 0u);
    EXPECT_EQ(thread.colours[1].rgb, 0xFFu);
}

TEST(ThreadNeedleEffects, NeedleTypesGiveTheirEffects)
{
    const struct {
        std::int64_t type;
        const char* code;
        int cutworkNeedle; // 0: no cutwork effect
        bool felting;
    } cases[] = {
        {2, "3", 3, false}, {2, "  4 rest", 4, false}, {2, "5", 0, false}, {2, "abc", 0, false},
        {2, "0", 0, false}, {1, "x", 0, true},         {0, "3", 0, false}, {7, "3", 0, false},
    };
    for (const auto& c : cases) {
        Qh4::CEmbThread thread;
        thread.colours = {{0x112233, 1}};
        thread.serialNumber = c.code;
        UpdateColorEffect(c.type, thread);
        const auto* cutwork = dynamic_cast<const Qh4::CE_CutworkNeedle*>(thread.colourEffect.get());
        const auto* felting = dynamic_cast<const Qh4::CE_FeltingNeedle*>(thread.colourEffect.get());
        EXPECT_EQ(cutwork ? cutwork->needleType : 0, c.cutworkNeedle) << c.type << " " << c.code;
        EXPECT_EQ(felting != nullptr, c.felting) << c.type << " " << c.code;
        if (felting) {
            EXPECT_EQ(felting->colour, 0x112233u);
        }
        EXPECT_EQ(NeedleTypeOf(thread), c.cutworkNeedle ? 2 : c.felting ? 1 : 0);
    }
}

TEST(ThreadTableIdentifier, IsThirtyTwoLowerCaseHexDigitsAndNew)
{
    const std::string a = CreateUUIDForThreadTable(), b = CreateUUIDForThreadTable();
    EXPECT_EQ(a.size(), 32u);
    EXPECT_EQ(a.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_NE(a, b);
}

TEST(UriEncodePath, GivesAbsoluteFileUrlsSqliteReadsBack)
{
    EXPECT_EQ(*UriEncodePath("/tmp/a b/c.sqlite"), "file:///tmp/a%20b/c.sqlite");
    EXPECT_EQ(*UriEncodePath("/x/100%/q?#/it's"), "file:///x/100%25/q%3F%23/it's");
    EXPECT_EQ(*UriEncodePath("/x/\xC3\xA9"), "file:///x/%C3%A9");
    const std::string cwd = std::filesystem::current_path().string();
    EXPECT_EQ(*UriEncodePath("rel.sqlite"), "file://" + cwd + "/rel.sqlite");
    const std::string tmp = std::filesystem::temp_directory_path().string();
    EXPECT_EQ(UriEncodePath(tmp.c_str())->back(), '/'); // an existing folder
    EXPECT_FALSE(UriEncodePath("/x/\xC3"));            // not UTF-8
    EXPECT_FALSE(UriEncodePath(nullptr));
}

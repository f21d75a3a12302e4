/*
 * Checks the pure functions that turn a card style's sub-styles into ordered choices and then into
 * one effective style. The sort keys fix the order, the listing functions apply it and drop
 * repeats, the keep-or-replace step settles a selection against a new list, and the final lookup
 * maps a pair of choices back to a record. The functions share no state, so the tests can run in
 * any order. Text is matched byte for byte throughout.
 */
#include "SkeinhubUI1/DesignAssistants/ProjectInTheHoop/PithCardVariations.h"

#include "SkeinhubUI1/DesignAssistants/tests/PithFixture.h"

#include <gtest/gtest.h>

using namespace QorPithCards;
using PithTest::MakeCardStyle;
using Strings = std::vector<std::string>;

TEST(PithCardVariations, RanksFromTheirTablesAndOneThousandOtherwise)
{
    // One text is ranked against two separate tables: "Postcard" has rank 1 among card types but
    // falls to 1000 as an orientation. The wrong-case and trailing-space rows show that nothing is
    // trimmed or folded before the lookup.
    struct Case {
        const char* text;
        int cardRank, orientationRank;
    } cases[] = {
        {"Folding Card", 0, 1000}, {"Folding", 0, 1000}, {"Postcard", 1, 1000}, {"Portrait", 1000, 0},
        {"Square", 1000, 1},       {"Landscape", 1000, 2}, {"postcard", 1000, 1000}, {"", 1000, 1000},
        {"Folding Card ", 1000, 1000},
    };
    for (const auto& c : cases) {
        // The key pairs rank with text, so entries that share rank 1000 still have a definite
        // order.
        EXPECT_EQ(Variation1SortKey(c.text), SortKey(c.cardRank, c.text)) << c.text;
        EXPECT_EQ(Variation2SortKey(c.text), SortKey(c.orientationRank, c.text)) << c.text;
    }
    EXPECT_EQ(LookupOrDefault("x", {}), 1000);
    // With "x" listed under both 3 and 4, the earlier entry wins, so the order of a table matters.
    EXPECT_EQ(LookupOrDefault("x", {{7, "y"}, {3, "x"}, {4, "x"}}), 3);
}

TEST(PithCardVariations, ListsInDisplayOrderWithoutRepeats)
{
    struct Case {
        std::vector<std::pair<std::string, std::string>> variations;
        Strings cardTypes;
        // An input, not an expectation: it selects which sub-styles the orientations below are
        // gathered from.
        std::string cardType;
        Strings orientations;
    } cases[] = {
        {{}, {}, "Postcard", {}},
        {{{"Postcard", "Square"}, {"Tri-fold", "Square"}, {"Folding Card", "Square"}},
         {"Folding Card", "Postcard", "Tri-fold"}, "Postcard", {"Square"}},
        // Both outside the table: by their bytes, capitals first.
        {{{"zigzag", "Square"}, {"Zigzag", "Square"}, {"Banner", "Square"}}, {"Banner", "Zigzag", "zigzag"}, "Banner",
         {"Square"}},
        {{{"Postcard", "Landscape"}, {"Postcard", "Diagonal"}, {"Postcard", "Portrait"}, {"Postcard", "Square"}},
         {"Postcard"}, "Postcard", {"Portrait", "Square", "Landscape", "Diagonal"}},
        // Ten sub-styles over two card types.
        {{{"Postcard", "Portrait"}, {"Folding", "Portrait"}, {"Postcard", "Square"}, {"Folding", "Square"},
          {"Postcard", "Landscape"}, {"Folding", "Landscape"}, {"Postcard", "Portrait"}, {"Folding", "Portrait"},
          {"Postcard", "Square"}, {"Folding", "Square"}},
         {"Folding", "Postcard"}, "Folding", {"Portrait", "Square", "Landscape"}},
        // Exact bytes only.
        {{{"Postcard", "Portrait"}}, {"Postcard"}, "postcard", {}},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto style = MakeCardStyle(cases[i].variations);
        EXPECT_EQ(CardTypesOf(style), cases[i].cardTypes) << i;
        EXPECT_EQ(CardOrientationsOf(style, cases[i].cardType), cases[i].orientations) << i;
    }
}

TEST(PithCardVariations, AChoiceStaysWhileOfferedElseTheFirstEntry)
{
    struct Case {
        // An empty optional means no choice. When nothing is offered the result is empty too, even
        // if a choice was held.
        std::optional<std::string> choice;
        Strings offered;
        std::optional<std::string> result;
    } cases[] = {
        {"Portrait", {"Portrait", "Landscape"}, "Portrait"},
        {"Portrait", {"Landscape"}, "Landscape"},
        {std::nullopt, {"Square", "Landscape"}, "Square"},
        {"Portrait", {}, std::nullopt},
        {std::nullopt, {}, std::nullopt},
        {"portrait", {"Portrait"}, "Portrait"},
    };
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(KeepOrReplaceIfNil(cases[i].choice, cases[i].offered), cases[i].result) << i;
}

TEST(PithCardVariations, EffectiveStyleIsTheMatchingSubStyleElseTheStyle)
{
    // Postcard/Portrait appears twice under the same name, so this style cannot show which of the
    // two was returned; the renamed pair further down can.
    const auto style = MakeCardStyle({{"Postcard", "Portrait"}, {"Folding Card", "Landscape"}, {"Postcard", "Portrait"}});
    struct Case {
        const char *type, *orientation, *styleName;
    } cases[] = {
        {"Folding Card", "Landscape", "Folding Card/Landscape"},
        {"Postcard", "Portrait", "Postcard/Portrait"},
        {"Postcard", "Landscape", "Card One"}, // no such pair
        {"", "Portrait", "Card One"},
        {"Postcard", "", "Card One"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StyleAfterSubStyles(style, c.type, c.orientation).styleName, c.styleName) << c.type << c.orientation;

    // Of two equal pairs the first in stored order wins.
    auto twice = MakeCardStyle({{"Postcard", "Square"}, {"Postcard", "Square"}});
    // Each sub-style owns its own record, so renaming this one leaves the first as
    // "Postcard/Square".
    twice.subStyles[1].style->styleName = "second";
    EXPECT_EQ(StyleAfterSubStyles(twice, "Postcard", "Square").styleName, "Postcard/Square");

    EXPECT_TRUE(IsCardStyle(style));
    // Only the category identifier changes here, so the sub-styles cannot be what decides the
    // answer. The identifiers tried are near misses of "Card" in case, spacing and number.
    auto other = style;
    for (const char* id : {"card", "Card ", "Cards", ""}) {
        other.categoryId = id;
        EXPECT_FALSE(IsCardStyle(other)) << id;
    }
}

/*
 * Runs a table of formats through the formatter and compares the text, then repeats a few under a
 * German numeric locale. Conversions that have no matching argument or are not known must come
 * back as written, and a huge field width must be cut to the limit.
 */
#include "Platform/Foundation/StringFormat.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

namespace QorPlatform::Foundation {
namespace {

TEST(LocalizedStringWithFormat, FillsConversionsInOrderAndByPosition)
{
    // In the row with three widths, 1.005f is stored slightly below 1.005 and gives 1.00, while
    // 2.25 is an exact tie that rounds to the even digit, 2.2.
    struct Case {
        const char* format;
        ValueArray arguments;
        // Not compared for the huge-width row, where only the length is checked.
        const char* text;
    } cases[] = {
        {"%g mm", {Value(12.5)}, "12.5 mm"},
        {"%1$g mm (%2$g\")", {Value(25.4), Value(1.0)}, "25.4 mm (1\")"},
        {"%2$g\" (%1$g mm)", {Value(25.4), Value(1.0)}, "1\" (25.4 mm)"},
        {"'%@' is %d%%", {Value("abc"), Value(7)}, "'abc' is 7%"},
        {"%.2f|%5.1f|%-4d|", {Value(1.005f), Value(2.25), Value(3)}, "1.00|  2.2|3   |"},
        {"%ld %lld %u", {Value(-1), Value(2), Value(3)}, "-1 2 3"},
        {"%g and %g", {Value(1)}, "1 and %g"},  // no second argument
        {"%3$g", {Value(1)}, "%3$g"},            // no third argument
        {"%q %", {Value(1)}, "%q %"},            // unknown conversion, a lone percent sign
        {"%999999999999g", {Value(1.0)}, ""},   // the width is capped (checked below)
    };
    for (const auto& c : cases) {
        const std::string text = LocalizedStringWithFormat(c.format, c.arguments);
        if (std::string(c.format) == "%999999999999g")
            EXPECT_EQ(text.size(), size_t(kMaxFormatFieldWidth)) << c.format;
        else
            EXPECT_EQ(text, c.text) << c.format;
    }
}

TEST(LocalizedStringWithFormat, UsesTheDecimalPointOfTheNumericLocale)
{
    // Copied into a string because a later setlocale call may overwrite the buffer it returned.
    const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr)
        GTEST_SKIP() << "no German locale installed";
    EXPECT_EQ(LocalizedStringWithFormat("%g mm, %.1f", {Value(12.5), Value(3.25)}), "12,5 mm, 3,2");
    // The locale is process-wide, so it is put back before other tests format numbers.
    std::setlocale(LC_NUMERIC, previous.c_str());
    EXPECT_EQ(LocalizedStringWithFormat("%g mm", {Value(12.5)}), "12.5 mm");
}

} // namespace
} // namespace QorPlatform::Foundation

/*
 * Builds predicates from format strings, blocks or constants and evaluates them against small
 * dictionaries, then sorts value arrays with descriptors and compares two text folding functions.
 * The filter and descriptor tests share one record builder, and results are read back through key
 * paths such as name or info.code. Bad formats have to throw while the predicate is being built,
 * before any value is evaluated. The ordering tests go down to CompareValues, because a sort is
 * only well defined when that comparison is consistent across mixed kinds.
 */
#include "Platform/Foundation/Predicate.h"
#include "Platform/Foundation/SortDescriptor.h"
#include "Platform/Foundation/TextComparison.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace QorPlatform::Foundation;

namespace {

// The nested info dictionary gives dotted key paths something to reach. Its code is the weight cut
// to an integer, so a weight of 40 can be matched both as a double and as an integer.
Value Thread(const char* name, double weight, const char* brand = "Sulky")
{
    return Value(ValueDictionary{{"name", Value(name)}, {"weight", Value(weight)}, {"brand", Value(brand)},
                                 {"info", Value(ValueDictionary{{"code", Value(static_cast<long long>(weight))}})}});
}

// The arguments fill the % placeholders in order. The test for bad formats reads only the format
// and the arguments, so expected is just a filler there.
struct FormatCase {
    const char* format;
    ValueArray arguments;
    bool expected;
};

TEST(Predicate, FormatsEvaluateAsWritten)
{
    const Value t = Thread("Crème Brûlée", 40);
    // [c] ignores case but keeps accents, so 'CRÈME BRÛLÉE' matches while 'brule' needs [cd].
    // BETWEEN includes its bounds: 40 lies in {30, 40} but not in 41 to 50. %d cuts 40.7 to 40,
    // which equals info.code. A missing key reads as nil, even further down the path, and
    // comparing a number with 'forty' gives false instead of raising.
    const FormatCase cases[] = {
        {"name == 'Crème Brûlée'", {}, true},
        {"name = \"crème brûlée\"", {}, false},
        {"name ==[c] 'CRÈME BRÛLÉE'", {}, true},
        {"name ==[cd] 'creme brulee'", {}, true},
        {"%K contains[cd] %@", {Value("name"), Value("BRULE")}, true},
        {"%K contains[c] %@", {Value("name"), Value("brule")}, false},
        {"name CONTAINS 'rème'", {}, true},
        {"name BEGINSWITH[cd] 'creme'", {}, true},
        {"name ENDSWITH 'lée'", {}, true},
        {"name ENDSWITH 'Crème Brûlée and more'", {}, false},
        {"name LIKE 'Cr?me*'", {}, true},
        {"name LIKE[cd] '*BRULEE'", {}, true},
        {"name LIKE 'C*x'", {}, false},
        {"weight > 30 AND weight < 50", {}, true},
        {"weight >= 40 && weight <= 40", {}, true},
        {"weight != 40 OR brand == 'Sulky'", {}, true},
        {"weight <> 40", {}, false},
        {"NOT weight = 40", {}, false},
        {"!(weight = 41)", {}, true},
        {"weight BETWEEN {30, 40}", {}, true},
        {"weight BETWEEN %@", {Value(ValueArray{Value(41), Value(50)})}, false},
        {"brand IN {'Madeira', 'Sulky'}", {}, true},
        {"brand IN %@", {Value(ValueArray{Value("madeira")})}, false},
        {"brand IN[c] %@", {Value(ValueArray{Value("SULKY")})}, true},
        {"brand NOT IN {'Madeira'}", {}, true},
        {"info.code == %d", {Value(40.7)}, true},
        {"weight == %f", {Value(40)}, true},
        {"TRUEPREDICATE", {}, true},
        {"FALSEPREDICATE OR (TRUEPREDICATE AND weight > 1)", {}, true},
        {"missing == nil", {}, true},
        {"missing.deeper == NIL", {}, true},
        {"weight == 'forty'", {}, false},
        {"weight < 'forty'", {}, false},
        {"name == -3.5", {}, false},
    };
    for (const FormatCase& c : cases)
        EXPECT_EQ(Predicate::WithFormat(c.format, c.arguments)->Evaluate(t), c.expected) << c.format;
}

TEST(Predicate, BadFormatsRaiseAtTheCall)
{
    // Placeholders and arguments must match in number both ways: %@ with no argument throws, and
    // so does one %@ with two. %K also needs a string, so the number 3 is refused as a key.
    const FormatCase cases[] = {
        {"name == 'open", {}, false},
        {"(name == 'a'", {}, false},
        {"name == 'a')", {}, false},
        {"name MATCHES 'a'", {}, false},
        {"name ~ 'a'", {}, false},
        {"name == %@", {}, false},
        {"name == %@", {Value("a"), Value("b")}, false},
        {"name ==[x] 'a'", {}, false},
        {"%K == 1", {Value(3)}, false},
        {"name ==", {}, false},
        {"AND", {}, false},
        {"weight IN {1, 2", {}, false},
        {"name == %q", {}, false},
    };
    for (const FormatCase& c : cases)
        EXPECT_THROW(Predicate::WithFormat(c.format, c.arguments), PredicateError) << c.format;
}

TEST(Predicate, NestingIsCapped)
{
    // Wraps one comparison in the given number of balanced parentheses, so that depth is the only
    // thing that can make the format fail.
    const auto nested = [](int depth) {
        return std::string(std::size_t(depth), '(') + "weight = 1" + std::string(std::size_t(depth), ')');
    };
    // The cap is inclusive: exactly kMaxPredicateNesting levels still parse, and one more throws.
    EXPECT_NO_THROW(Predicate::WithFormat(nested(kMaxPredicateNesting)));
    EXPECT_THROW(Predicate::WithFormat(nested(kMaxPredicateNesting + 1)), PredicateError);
    std::string nots;
    // The loop runs from 0 through the cap, which adds one NOT more than allowed. Prefix operators
    // therefore count as nesting just as parentheses do.
    for (int i = 0; i <= kMaxPredicateNesting; ++i)
        nots += "NOT ";
    EXPECT_THROW(Predicate::WithFormat(nots + "weight = 1"), PredicateError);
}

TEST(Predicate, LikeDoesNotBlowUpOnManyStars)
{
    // The text has no 'b', so the match must fail, but a matcher that backtracks over each star
    // would first try an enormous number of ways to place 200 letters among 5000.
    const std::string text(5000, 'a');
    std::string pattern;
    for (int i = 0; i < 200; ++i)
        pattern += "*a";
    pattern += "b";
    const auto p = Predicate::WithFormat("SELF LIKE %@", {Value(pattern)});
    EXPECT_FALSE(p->Evaluate(Value(text)));
    // Without the final 'b' the same pattern matches, since 5000 letters easily supply the 200 it
    // asks for. This shows that the quick refusal above is not a refusal of long patterns as such.
    EXPECT_TRUE(Predicate::WithFormat("SELF LIKE %@", {Value(pattern.substr(0, pattern.size() - 1))})->Evaluate(Value(text)));
}

TEST(Predicate, FiltersArraysAndBlocksAndKeyPaths)
{
    const ValueArray threads{Thread("Red", 40), Thread("Rose", 30, "Madeira"), Thread("Blue", 60)};
    // Red and Rose both begin with r when case is ignored, but Rose has the brand Madeira, so only
    // Red is kept. The lower-case 'and' checks that keywords may be written in either case.
    const auto p = Predicate::WithFormat("%K beginswith[c] %@ and brand = 'Sulky'", {Value("name"), Value("r")});
    const ValueArray kept = p->FilteredArray(threads);
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(ValueAtKeyPath(kept[0], "name"), Value("Red"));
    // A key given through %K is listed like one written in the format, in order of appearance.
    EXPECT_EQ(p->KeyPaths(), (std::vector<std::string>{"name", "brand"}));
    const auto heavy = Predicate::WithBlock([](const Value& v) { return ValueAtKeyPath(v, "weight").AsDouble() > 35; });
    // Red at 40 and Blue at 60 pass the limit of 35; Rose at 30 does not.
    EXPECT_EQ(heavy->FilteredArray(threads).size(), 2u);
    EXPECT_TRUE(Predicate::WithValue(true)->Evaluate(Value()));
    EXPECT_FALSE(Predicate::WithValue(false)->Evaluate(Value()));
}

// Reduces records to their names, so that a sorted order can be compared as a plain list of
// strings.
std::vector<std::string> Names(const ValueArray& values)
{
    std::vector<std::string> out;
    for (const Value& v : values)
        out.push_back(ValueAtKeyPath(v, "name").AsString());
    return out;
}

TEST(SortDescriptor, AppliesDescriptorsInOrder)
{
    struct Case {
        std::vector<SortDescriptor> descriptors;
        std::vector<std::string> expected;
    };
    const ValueArray threads{Thread("b10", 40, "Sulky"), Thread("B2", 30, "Madeira"), Thread("a", 40, "Madeira"),
                             Thread("C", 30, "Sulky")};
    // Compare puts capitals before small letters, giving B2, C, a, b10. CaseInsensitive still goes
    // character by character, so b10 precedes B2 because '1' is below '2'; LocalizedStandard reads
    // the digits as numbers and puts 2 before 10. With weight then descending brand, the two
    // records at 30 come first, and Sulky (C) precedes Madeira (B2). No descriptors leave the
    // order as it was.
    const Case cases[] = {
        {{{"name", true, SortComparison::Compare}}, {"B2", "C", "a", "b10"}},
        {{{"name", true, SortComparison::CaseInsensitive}}, {"a", "b10", "B2", "C"}},
        {{{"name", true, SortComparison::LocalizedStandard}}, {"a", "B2", "b10", "C"}},
        {{{"name", false, SortComparison::LocalizedStandard}}, {"C", "b10", "B2", "a"}},
        {{{"weight", true}, {"brand", false}}, {"C", "B2", "b10", "a"}},
        {{{"info.code", false}, {"name", true}}, {"a", "b10", "B2", "C"}},
        {{}, {"b10", "B2", "a", "C"}},
    };
    for (const Case& c : cases) {
        // SortArray works in place, so each case starts from a fresh copy of the unsorted records.
        ValueArray sorted = threads;
        SortArray(sorted, c.descriptors);
        EXPECT_EQ(Names(sorted), c.expected);
    }
}

TEST(SortDescriptor, MixedKindsFormAStrictWeakOrder)
{
    // NaN compares false with every number under the plain operators, which would break the
    // ordering rules a sort relies on, so CompareValues has to give it a fixed place.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    ValueArray values;
    // Makes 200 values with many ties: the strings repeat every seven rounds, and doubles meet
    // equal integers, such as 39.0 and 39.
    for (int i = 0; i < 40; ++i) {
        values.push_back(Value(nan));
        values.push_back(Value("t" + std::to_string(i % 7)));
        values.push_back(Value());
        values.push_back(Value(double(40 - i)));
        values.push_back(Value(i));
    }
    ValueArray sorted = values;
    // The key path "self" sorts by the value itself, not by a member of it.
    SortArray(sorted, {{"self", true}});
    ASSERT_EQ(sorted.size(), values.size());
    // Nil sorts before everything else and NaN after everything else, numbers and strings
    // included.
    EXPECT_TRUE(sorted.front().IsNil());
    EXPECT_TRUE(std::isnan(sorted.back().AsDouble()));
    for (std::size_t i = 1; i < sorted.size(); ++i)
        EXPECT_LE(CompareValues(sorted[i - 1], sorted[i]), 0) << i;
    // Irreflexive and antisymmetric on every pair kind.
    for (const Value& a : {Value(nan), Value(), Value(1), Value("x"), Value(2.5)})
        for (const Value& b : {Value(nan), Value(), Value(1), Value("x"), Value(2.5)})
            EXPECT_EQ(CompareValues(a, b), -CompareValues(b, a));
}

} // namespace

TEST(TextComparison, AsciiFoldsAsIcuFoldsIt)
{
    std::string every;
    // Starts at 1, so the string holds each ASCII character except NUL.
    for (int c = 1; c < 0x80; ++c)
        every.push_back(char(c));
    // Besides ASCII, the list has an empty string and one with accented letters in UTF-8, so both
    // sides of any ASCII shortcut are compared, under all four flag combinations.
    for (const std::string& text : {every, std::string(), std::string("Rayon 40 ABC xyz"), std::string("caf\xC3\xA9 \xC3\x89")})
        for (const bool c : {false, true})
            for (const bool d : {false, true})
                EXPECT_EQ(QorPlatform::Foundation::FoldedText(text, c, d), QorPlatform::Foundation::FoldedTextByIcu(text, c, d))
                    << text << " " << c << d;
}

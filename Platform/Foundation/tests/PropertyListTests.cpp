/*
 * Writes values as property list text, reads them back, and checks what the writer and the strict
 * reader refuse. Refusal shows as an empty result, with a message from the reader when the caller
 * asks for one. The last test covers how values convert between strings, numbers and booleans, and
 * when two kinds count as equal.
 */
#include "Platform/Foundation/Object.h"
#include "Platform/Foundation/PropertyList.h"

#include <gtest/gtest.h>

using namespace QorPlatform::Foundation;

TEST(PropertyList, RoundTripKeepsKindsApart)
{
    const Value v(ValueDictionary{{"b", Value(true)},
                                  {"i", Value(42)},
                                  {"f", Value(1.5f)},
                                  {"d", Value(2.0)},
                                  {"s", Value("tab\t\"q\" \xC3\xA9\n")},
                                  {"x", Value(std::vector<uint8_t>{0, 0xAB})},
                                  {"t", Value(Date{1700000000.5})},
                                  {"a", Value(ValueArray{Value(), Value(-7)})}});
    const auto text = WritePropertyList(v);
    ASSERT_TRUE(text);
    const auto back = ReadPropertyList(*text);
    ASSERT_TRUE(back) << *text;
    EXPECT_EQ(*back, v);
    // Equality alone would not notice a changed kind, since an integer 3 equals a double 3.0, so
    // the kinds are checked one by one.
    const auto& d = *back->Dictionary();
    EXPECT_EQ(d.at("f").GetKind(), Value::Kind::Float);
    EXPECT_EQ(d.at("d").GetKind(), Value::Kind::Double);
    EXPECT_EQ(d.at("i").GetKind(), Value::Kind::Integer);
    EXPECT_EQ(d.at("b").GetKind(), Value::Kind::Bool);
}

TEST(PropertyList, WriterRefusesNonListValues)
{
    // A point and an object have no property list form, so the writer gives no text at all.
    EXPECT_FALSE(WritePropertyList(Value(Point{1, 2})));
    EXPECT_FALSE(WritePropertyList(Value(std::make_shared<Object>())));
}

TEST(PropertyList, StrictReaderRefusesBadText)
{
    // Includes numbers that overflow their type (1e39f is above the float limit of about 3.4e38),
    // a key given twice, a lone surrogate, a byte that is never valid UTF-8, and a second value
    // after the first.
    const char* bad[] = {"", "(", "(1,", "{\"a\" = 1}", "{a = 1;}", "\"open", "<abc>", "<zz>", "yes", "1 2",
                         "\"\\q\"", "\"\\u12\"", "\"\xFF\"", "{\"a\" = 1; \"a\" = 2;}", "1e999", "@x", "--1",
                         "99999999999999999999", "\"\\ud800\"", "(1 2)", "\"a\nb\"", "1e39f"};
    for (const char* text : bad) {
        // Declared inside the loop so that a message from an earlier case cannot satisfy the
        // check.
        std::string error;
        EXPECT_FALSE(ReadPropertyList(text, &error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
}

TEST(PropertyList, NestingIsBounded)
{
    auto nested = [](int depth) { return std::string(size_t(depth), '(') + std::string(size_t(depth), ')'); };
    EXPECT_TRUE(ReadPropertyList(nested(kMaxPropertyListNesting)));
    EXPECT_FALSE(ReadPropertyList(nested(kMaxPropertyListNesting + 2)));
    // Far deeper than any stack could take recursively: refused, not crashed.
    EXPECT_FALSE(ReadPropertyList(nested(1'000'000)));
}

TEST(ValueCoercion, FollowsThePlatformRules)
{
    // Text converts by its leading number: none gives 0, "12px" gives 12, and leading space is
    // skipped. Doubles no integer can hold, such as 1e300 and NaN, give 0.
    EXPECT_EQ(Value("abc").AsInteger(), 0);
    EXPECT_EQ(Value("12px").AsInteger(), 12);
    EXPECT_DOUBLE_EQ(Value(" 2.5").AsDouble(), 2.5);
    EXPECT_TRUE(Value("YES").AsBool());
    EXPECT_FALSE(Value("NO").AsBool());
    EXPECT_EQ(Value(1e300).AsInteger(), 0);
    EXPECT_EQ(Value(std::nan("")).AsInteger(), 0);
    EXPECT_EQ(Value(3), Value(3.0));
    EXPECT_EQ(Value(true).AsString(), "1");
}

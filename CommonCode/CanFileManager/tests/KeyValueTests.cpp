/*
 * Checks the text side of design objects: the writers that turn key and value calls into indented
 * text or JSON, the conversions of single values, the dump to the log and the ordering of objects
 * by their settings. Objects describe themselves to a writer through nested scopes, so the tests
 * compare the finished text or parse it again. The property comparer depends on the process-wide
 * object factory, and its tests therefore run in a fixture that registers PairStitch first.
 */
#include "FakeObjects.h"

#include "CanFileManager/DesignObjects.h"
#include "CanFileManager/DesignObjectsFactory.h"
#include "Fundamentals/Json/JsonParser.h"
#include "Fundamentals/Json/JsonWriter.h"
#include "Platform/Foundation/Log.h"

#include <gtest/gtest.h>

using namespace ShapeListObjects;
using namespace FakeObjects;

TEST(KeyValueWriters, IndentedText)
{
    StringKeyValueTreeWriter w;
    w.OpenScope("SJumpStitch");
    w.WriteKeyValue("a", "1");
    w.CloseScope("SJumpStitch");
    w.WriteKeyValue("b", "2");
    // Each open scope indents by two spaces, and closing it brings the next key back to the
    // margin. A scope line keeps a space after its colon.
    EXPECT_EQ(w.text, "SJumpStitch: \n  a: 1\nb: 2\n");
}

TEST(KeyValueWriters, JsonThroughTheJsonWriter)
{
    JSONKeyValueTreeWriter w;
    // The JSON writer must be given its indent and line ending by InitWriter before a scope can be
    // opened.
    EXPECT_THROW(w.OpenScope("x"), std::logic_error);
    w.InitWriter(2, "\n");
    PairStitch s({10, 20}, {30, 40}, 60);
    s.WriteKeyValue(w);
    // The expected text comes from the plain JSON writer with the same settings, so the test fixes
    // the order and nesting of keys and not the layout of the JSON.
    QorSoftware::Json::Writer expected(2, "\n");
    expected.OpenScope("PairStitch");
    expected.WriteKeyValue("stitchLength", "60");
    expected.OpenScope("pointData");
    expected.WriteKeyValue("outline", "10,20,1;30,40,1;");
    expected.CloseScope("pointData");
    expected.CloseScope("PairStitch");
    EXPECT_EQ(w.buffer(), expected.text());

    // Texts from files are escaped, so the output stays JSON.
    JSONKeyValueTreeWriter quoted;
    quoted.InitWriter(2, "\n");
    quoted.OpenScope("SStopStitch");
    quoted.WriteKeyValue("stopText", "say \"now\"\n");
    quoted.CloseScope("SStopStitch");
    // The buffer holds a bare member without an enclosing object, so braces are added to make it a
    // document the parser accepts.
    const auto root = QorSoftware::Json::Parse("{" + quoted.buffer() + "}");
    EXPECT_EQ(root["SStopStitch"]["stopText"].asString(), "say \"now\"\n") << quoted.buffer();
}

TEST(KeyValueValues, TextForms)
{
    EXPECT_EQ(ToString(true), "1");
    EXPECT_EQ(ToString(false), "0");
    EXPECT_EQ(ToString(int32_t(-5)), "-5");
    EXPECT_EQ(ToString(uint32_t(4294967295u)), "4294967295");
    // Enumeration values are written as their number, not their name.
    EXPECT_EQ(ToStringE(ECurvePointType::BezierSmooth), "4");
    EXPECT_EQ(ToString(uint64_t(18446744073709551615ull)), "18446744073709551615");
    EXPECT_EQ(ToString(uint16_t(65535)), "65535");
    // Floats have six significant digits without trailing zeros: 123456 fits as it is, while
    // 1234567 is rounded to 1.23457e+06. Small values change to an exponent between 0.0001 and
    // 0.00001.
    const std::pair<float, const char*> floats[] = {{0.5f, "0.5"},          {2.0f, "2"},       {1.0f / 3, "0.333333"},
                                                    {1234567.0f, "1.23457e+06"}, {0.00001f, "1e-05"}, {-0.25f, "-0.25"},
                                                    {123456.0f, "123456"},  {0.0001f, "0.0001"}};
    for (const auto& [v, text] : floats)
        EXPECT_EQ(ToString(v), text) << text;

    // startEndIndex is refused with or without a number after it, directionLine just with one.
    // Other numbered groups such as hole.1 pass.
    const std::pair<const char*, bool> filter[] = {
        {"startEndIndex", false}, {"startEndIndex.0", false}, {"directionLine.3", false},
        {"directionLine", true},  {"outline", true},          {"hole.1", true},
    };
    for (const auto& [name, accepted] : filter)
        EXPECT_EQ(StandardSelfPointFilter(name), accepted) << name;

    const PointI pts[] = {{0, 0}, {25, -7}};
    const int32_t types[] = {1, 0};
    // The types run parallel to the points and supply the third number of each entry, so that
    // array needs at least as many elements as there are points.
    EXPECT_EQ(PointCornerArrayToString(pts, pts + 2, types), "0,0,1;25,-7,0;");
    EXPECT_EQ(PointArrayToString(pts, pts + 2), "0,0;25,-7;");
    EXPECT_EQ(PointArrayToString(pts, pts), "");
}

TEST(KeyValueValues, SelfPointDataWritesOnlyOwnNonEmptyAcceptedGroups)
{
    struct Groups : Plain<ObjectTypes(28)> {
        PointI pts[2] = {{1, 2}, {3, 4}};
        PairStitch part;
        // Offers four groups that differ in one respect at a time: an accepted name, a refused
        // name, no points, and an owner other than the object itself.
        void EnumPointData(const EnumCallback& cb, const char*, const EnumPointParameters&) override
        {
            EnumData d;
            d.points = pts;
            d.count = 2;
            cb("single", d, this);
            cb("startEndIndex", d, this);
            d.count = 0;
            cb("empty", d, this);
            d.count = 1;
            cb("part.outline", d, &part); // a part's group
        }
    } object;
    StringKeyValueTreeWriter w;
    WriteSelfPointData(w, "pointData", object, StandardSelfPointFilter);
    EXPECT_EQ(w.text, "pointData: \n  single: 1,2;3,4;\n");
    StringKeyValueTreeWriter all;
    WriteSelfPointData(all, "p", object, {});
    // An empty filter lets startEndIndex through, but the empty group and the part's group are
    // still left out: those two rules do not depend on the filter.
    EXPECT_EQ(all.text, "p: \n  single: 1,2;3,4;\n  startEndIndex: 1,2;3,4;\n");
}

TEST(KeyValueValues, ScopeClosesDuringUnwinding)
{
    // Closing is recorded instead of carried out, so the test can see the call made by the scope's
    // destructor.
    struct Recorder : StringKeyValueTreeWriter {
        std::vector<std::string> closed;
        void CloseScope(std::string name) override { closed.push_back(name); }
    } w;
    try {
        AutoKVTScope scope(w, "SNormalStitch");
        // The scope is destroyed while the exception travels to the handler, so its name is
        // already in the list when the handler runs.
        throw std::runtime_error("x");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(w.closed, (std::vector<std::string>{"SNormalStitch"}));
}

TEST(ObjectDump, SendsAcceptedLinesToTheLog)
{
    std::vector<std::string> lines;
    // The sink refers to the local vector, so it must not stay installed longer than the vector
    // lives.
    QorPlatform::Foundation::SetLogSinkForTesting([&](const std::string& l) { lines.push_back(l); });
    PairStitch s({1, 2}, {3, 4}, 60);
    Dump(s, true);
    EXPECT_TRUE(lines.empty());
    Dump(s, false);
    // Header, four lines of description, and the empty piece after the last line feed.
    ASSERT_EQ(lines.size(), 6u);
    // The last piece may hold line feeds and nothing else.
    EXPECT_EQ(lines[5].find_first_not_of("\n"), std::string::npos);
    EXPECT_EQ(lines[0].rfind("MyObject (FakeObjects::PairStitch): ", 0), 0u) << lines[0];
    EXPECT_NE(lines[1].find("PairStitch: "), std::string::npos);
    EXPECT_NE(lines[4].find("outline: 1,2,1;3,4,1;"), std::string::npos);
    lines.clear();
    // The filter sees single lines, the header included, so just the line with the stitch length
    // is left of the six.
    Dump(s, false, [](const std::string& l) { return l.find("stitchLength") != std::string::npos; });
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("  stitchLength: 60"), std::string::npos);
    QorPlatform::Foundation::SetLogSinkForTesting({});
}

namespace {
// Registers PairStitch with the shared factory for the length of one test and removes it again, so
// that the entry does not reach tests that expect the type to be unknown. The factory lock is held
// around each change.
struct Comparer : ::testing::Test {
    void SetUp() override
    {
        Factory::FactoryLock lock;
        Factory::FactorySingleton::instance().Register(uint32_t(kPairType), &Factory::ProductCreatorT<PairStitch>);
    }
    void TearDown() override
    {
        Factory::FactoryLock lock;
        Factory::FactorySingleton::instance().UnRegister(uint32_t(kPairType));
    }
};
} // namespace

TEST_F(Comparer, OrdersBySettingsNotPoints)
{
    auto cmp = MakePropertyComparer();
    PairStitch a({0, 0}, {1, 1}, 60), b({50, 50}, {-9, 9}, 60), c({0, 0}, {1, 1}, 70);
    // Neither object is less than the other, which makes them equivalent although their points
    // differ.
    EXPECT_FALSE(cmp->LessThan(&a, &b));
    EXPECT_FALSE(cmp->LessThan(&b, &a));
    EXPECT_TRUE(cmp->LessThan(&a, &c));
    EXPECT_FALSE(cmp->LessThan(&c, &a));
    // Null sorts before an object and is equivalent to itself, so the comparer gives a consistent
    // order for lists with empty entries.
    EXPECT_FALSE(cmp->LessThan(&a, nullptr));
    EXPECT_TRUE(cmp->LessThan(nullptr, &a));
    EXPECT_FALSE(cmp->LessThan(nullptr, nullptr));
    // An object the factory does not make has the empty form.
    Plain<ObjectTypes(28)> unknown;
    // The empty form sorts first, so a known object is not less than an unknown one.
    EXPECT_FALSE(cmp->LessThan(&a, &unknown));
}

TEST_F(Comparer, CacheHoldsTheFirstFormOfEachObject)
{
    auto cmp = MakePropertyComparer();
    PairStitch a({0, 0}, {1, 1}, 60), b({0, 0}, {1, 1}, 65);
    EXPECT_TRUE(cmp->LessThan(&a, &b));
    // With a fresh form 80 would no longer be less than 65; the unchanged answer shows that the
    // form stored for 60 is used. Objects must therefore not change while a comparer is in use.
    a.stitchLength = 80;
    EXPECT_TRUE(cmp->LessThan(&a, &b));
}

TEST_F(Comparer, ANewObjectAtAFreedAddressIsNotConfusedWithTheOld)
{
    auto cmp = MakePropertyComparer();
    PairStitch reference({0, 0}, {1, 1}, 65);
    // Raw storage lets two objects be built in turn at the same address. It has no destructor
    // calls of its own, so both objects are destroyed by hand.
    alignas(PairStitch) unsigned char storage[sizeof(PairStitch)];
    auto* first = new (storage) PairStitch({0, 0}, {1, 1}, 60);
    EXPECT_TRUE(cmp->LessThan(first, &reference));
    first->~PairStitch();
    auto* second = new (storage) PairStitch({0, 0}, {1, 1}, 70);
    ASSERT_EQ(static_cast<void*>(first), static_cast<void*>(second));
    // If the stored form of the first object, with 60, were used for the second, this would be
    // true; its own value of 70 is above 65.
    EXPECT_FALSE(cmp->LessThan(second, &reference));
    EXPECT_TRUE(cmp->LessThan(&reference, second));
    second->~PairStitch();
}

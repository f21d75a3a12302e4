// The cloud client's JSON nodes, writer, template filler and message reader.
#include "Skeinhub/CloudJson.h"

#include "Platform/Foundation/tests/CommandRunner.h"
#include "Platform/Foundation/tests/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace QorSoftware::Skeinhub;

TEST(CloudJson, NodesReadObjectsArraysAndScalars)
{
    EXPECT_EQ(ParseJson("[]")->array_size(), 0u);
    EXPECT_EQ(ParseJson("{}")->string(), "");
    const auto n = ParseJson("42");
    EXPECT_EQ(n->string(), "42");
    EXPECT_EQ(n->as_double(), 42.0);

    const auto doc = ParseJson(R"({"a": {"b": "x"}, "a.b": "dotted", "list": [10, 20, 30], "e": 1.5e2,
                                   "w": "words", "f": false, "t": "maybe"})");
    EXPECT_TRUE(doc->has("a.b"));
    EXPECT_EQ((*doc)["a.b"]->string(), "x");
    const auto list = (*doc)["list"];
    EXPECT_EQ(list->array_size(), 3u);
    EXPECT_EQ((*list)[2u]->string(), "30");
    EXPECT_FALSE(list->has(3u));
    try {
        (*list)[3u];
        ADD_FAILURE() << "no throw";
    } catch (const JsonNodeBadOperation& e) {
        EXPECT_STREQ(e.what(), "Bad path (index): 3");
    }
    try {
        (*doc)["missing"];
        ADD_FAILURE() << "no throw";
    } catch (const JsonNodeBadOperation& e) {
        EXPECT_STREQ(e.what(), "Bad path: missing");
    }
    EXPECT_EQ((*doc)["e"]->as_double(), 150.0);
    EXPECT_THROW((*doc)["w"]->as_double(), std::runtime_error);
    EXPECT_FALSE((*doc)["f"]->as_bool());
    EXPECT_THROW((*doc)["t"]->as_bool(), std::runtime_error);
}

TEST(CloudJson, ParseRefusesBadOversizedAndDeepText)
{
    const std::string deep = std::string(kMaxCloudJsonDepth + 1, '[') + std::string(kMaxCloudJsonDepth + 1, ']');
    const std::string fine = std::string(kMaxCloudJsonDepth, '[') + std::string(kMaxCloudJsonDepth, ']');
    const std::string big = "\"" + std::string(kMaxCloudJsonBytes, 'x') + "\"";
    for (const std::string& bad : {std::string("<html>no</html>"), std::string("{\"a\": 1"), std::string("{} x"), deep, big,
                                   std::string("")}) {
        EXPECT_THROW(ParseJson(bad), std::runtime_error);
        EXPECT_FALSE(TryParseJson(bad));
    }
    EXPECT_TRUE(TryParseJson(fine));
    // Brackets inside strings are not nesting.
    EXPECT_TRUE(TryParseJson("\"" + std::string(200, '[') + "\""));
}

TEST(CloudJson, WriterEscapesAndFormats)
{
    EXPECT_EQ(CreateJson({{"sequence-number", "17"}}, false), "{\"sequence-number\":\"17\"}\n");
    EXPECT_EQ(CreateJson({{"sequence-number", "17"}}, true), "{\n    \"sequence-number\": \"17\"\n}\n");
    EXPECT_EQ(CreateJson({{"k", "1"}, {"k", "2"}}, false), "{\"k\":\"2\"}\n");
    EXPECT_EQ(CreateJson({{"a.b", "x"}}, false), "{\"a\":{\"b\":\"x\"}}\n");
    EXPECT_EQ(CreateJson({{"p", "a/b"}}, false), "{\"p\":\"a\\/b\"}\n");
    EXPECT_EQ(CreateJson({{"c", std::string("\x01\n", 2)}}, false), "{\"c\":\"\\u0001\\n\"}\n");
    EXPECT_THROW(CreateJson({{"a", "1"}, {"a.b", "2"}}, false), std::runtime_error);
}

TEST(CloudJson, TemplateValuesAndWrite)
{
    using V = JsonWriter::TemplateValue;
    struct Case {
        V value;
        std::string json;
    };
    const Case cases[] = {
        {V{std::pair(2.5, 2u), {}, {}}, "2.50"},
        {V{std::pair(7.0, 0u), {}, {}}, "7"},
        {V{{}, 12, {}}, "12"},
        {V{{}, {}, std::string("a\nb\"/")}, "\"a\\nb\\\"\\/\""},
        // Every control byte escaped, so a device name never breaks the message.
        {V{{}, {}, std::string("x\x02\x1f", 3)}, "\"x\\u0002\\u001F\""},
        {V{}, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.value.ToJsonString(), c.json);
    // A later placeholder is sought in what earlier ones put in, too.
    EXPECT_EQ(JsonWriter::TemplateWrite("{\"a\": $A, \"b\": $B, \"c\": $A}",
                                        {{"$A", V{{}, {}, std::string("$B")}}, {"$B", V{{}, 2, {}}}, {"", V{{}, 5, {}}}}),
              "{\"a\": \"2\", \"b\": 2, \"c\": \"2\"}");
}

TEST(CloudJson, WrittenJsonIsValidForJq)
{
    if (!QorTest::HaveTool("jq"))
        GTEST_SKIP() << "jq is not installed";
    QorTest::TempFolder folder;
    std::string all;
    for (int c = 0; c < 0x20; ++c)
        all += char(c);
    all += "\"\\/\x7f\xc3\xa9";
    std::ofstream(folder.file("a.json")) << CreateJson({{"name", all}, {"n.m", "v"}}, true);
    const auto r = QorTest::RunCommand("jq -e '.n.m == \"v\" and (.name | length) == 37' '" +
                                       folder.file("a.json").string() + "' 2>&1");
    EXPECT_TRUE(r.ok()) << r.output;
    std::ofstream(folder.file("b.json")) << JsonWriter::TemplateWrite("{\"d\": $D}", {{"$D", {{}, {}, all}}});
    EXPECT_TRUE(QorTest::RunCommand("jq -e '.d | length == 37' '" + folder.file("b.json").string() + "' >/dev/null 2>&1").ok());
}

TEST(CloudJson, EmbeddedDesignKinds)
{
    using K = EMachineDesignCapability;
    const auto both = check_embedded_embroidery(*ParseJson(
        R"([{"id": "other", "parameters": ["qh4-data-in-base64"]},
            {"id": "load-embedded-design", "parameters": ["hoop-id", "vp3-data-in-base64", "qh4-data-in-base64"]},
            {"id": "load-embedded-design", "parameters": []}])"));
    ASSERT_TRUE(both);
    EXPECT_EQ(*both, (std::set<K>{K::Vp3Design, K::Qh4Design}));
    EXPECT_FALSE(check_embedded_embroidery(*ParseJson(R"([{"id": "other", "parameters": []}])")));
    const auto none = check_embedded_embroidery(*ParseJson(R"([{"id": "load-embedded-design", "parameters": []}])"));
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->empty());
    EXPECT_FALSE(check_embedded_embroidery(*ParseJson(R"("scalar")")));
}

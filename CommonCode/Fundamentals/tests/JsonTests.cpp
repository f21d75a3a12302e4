/*
 * Checks the JSON tree, its parser, its writer and the lookups by path. A CShNode is a handle that
 * may be empty, and an empty handle is not the same as a node without members: reading through the
 * former throws. Text is kept in its escaped form from the parser through the tree to the writer;
 * asString unescapes it, and whoever adds a value escapes it first. Members carry an order number
 * besides their name, so they can be listed by name or in document order, and several tests depend
 * on which line of the text a member stands on.
 */
#include "Fundamentals/Json/JsonNode.h"
#include "Fundamentals/Json/JsonParser.h"
#include "Fundamentals/Json/JsonPath.h"
#include "Fundamentals/Json/JsonWriter.h"
#include "Platform/Foundation/tests/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>

using namespace QorSoftware::Json;
using Strings = std::vector<std::string>;

namespace {

// Takes the text as it would stand between the quotes in a file, escapes included; nothing is
// unescaped on the way in.
CShNode Leaf(const std::string& escaped)
{
    return CShNode::New(escaped);
}

// Checks the message too, since out_of_range is also what a number that is too large throws. Any
// other exception type passes through and fails the calling test.
void ExpectZeroPointer(const std::function<void()>& f)
{
    try {
        f();
        FAIL() << "no exception";
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "Accessing a zero pointer.");
    }
}

} // namespace

TEST(JsonNode, IndexingAMissingNameAddsAnEmptyMember)
{
    CShNode n = CShNode::New();
    // TryGetNodeForKey only looks, so the name is still missing afterwards. The index operator on
    // the next lines puts the name in with an empty handle as its value, which is why contains
    // turns true while the member stays empty.
    EXPECT_TRUE(n.TryGetNodeForKey("x").empty());
    EXPECT_FALSE(n.contains("x"));
    EXPECT_TRUE(n["x"].empty());
    EXPECT_TRUE(n.contains("x"));
    EXPECT_EQ(n.keys(false), Strings{"x"});
    EXPECT_EQ(n.keys2(false)[0].order, 0u);
    // A numeric index is turned into its decimal text, so 3 and "3" name the same member.
    EXPECT_TRUE(n[uint64_t{3}].empty());
    EXPECT_TRUE(n.contains("3"));
}

TEST(JsonNode, EmptyHandleThrowsExceptForTryGet)
{
    // A default-constructed handle points at no node, unlike CShNode::New(), which makes a node
    // without members.
    CShNode e;
    EXPECT_TRUE(e.TryGetNodeForKey("a").empty());
    ExpectZeroPointer([&] { e["a"]; });
    ExpectZeroPointer([&] { e[uint64_t{0}]; });
    ExpectZeroPointer([&] { e.contains("a"); });
    ExpectZeroPointer([&] { e.keys(true); });
    ExpectZeroPointer([&] { e.seqLength(); });
    ExpectZeroPointer([&] { e.asString(); });
    ExpectZeroPointer([&] { e.asInt(); });
    ExpectZeroPointer([&] { e.asDouble(); });
    ExpectZeroPointer([&] { e.setString("x"); });
    ExpectZeroPointer([&] { CShNode::AddValue(e, "a", "b"); });
    ExpectZeroPointer([&] { asHex(e); });
}

TEST(JsonNode, AsStringUnescapesStoredText)
{
    // The surrogate pair shows the arithmetic: 0xD83D and 0xDE00 give 0x10000 + (0x3D << 10) +
    // 0x200 = 0x1F600, which is F0 9F 98 80 in UTF-8. Taken alone, 0xD83D is encoded like any
    // three-byte character, as ED A0 BD.
    struct Case {
        std::string stored, expected;
    } cases[] = {
        {"a\\\"b", "a\"b"},
        {"\\/\\\\\\b\\f\\n\\r\\t", "/\\\b\f\n\r\t"},
        {"\\u0041\\u00e9\\u20AC", "A\xC3\xA9\xE2\x82\xAC"},
        {"\\ud83d\\ude00", "\xF0\x9F\x98\x80"},       // pair joined into one character
        {"a\\ud83db", "ab"},                           // lone surrogate among others dropped
        {"\\ud83d", "\xED\xA0\xBD"},                   // a lone surrogate alone keeps its encoding
        {"x\\u0000y", std::string("x\0y", 3)},         // a zero stays unless surrogates are repaired
        {"x\\u0000\\ud83d\\ude00", "x"},               // the repair cuts at the zero
        {"\\x41", "\\x41"},                            // unknown escape kept
        {"\\u12", "\\u12"},                            // too few digits kept
        {"\\u12g4", "\\u12g4"},
        {"end\\", "end\\"},
        {"plain", "plain"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Leaf(c.stored).asString(), c.expected) << c.stored;
    CShNode n = Leaf("");
    // setString stores its argument unchanged, so it expects escaped text: rawValue gives back the
    // backslash and asString removes it.
    n.setString("q\\\"");
    EXPECT_EQ(n.rawValue(), "q\\\"");
    EXPECT_EQ(n.asString(), "q\"");
}

TEST(JsonNode, NumbersAreReadFromText)
{
    // Leading blanks are skipped and reading stops at the first character that is no digit. No
    // number at all and a number beyond the int range throw different exceptions, so callers can
    // tell them apart.
    EXPECT_EQ(Leaf(" 12abc").asInt(), 12);
    EXPECT_EQ(Leaf("-7").asInt(), -7);
    EXPECT_THROW(Leaf("abc").asInt(), std::invalid_argument);
    EXPECT_THROW(Leaf("99999999999").asInt(), std::out_of_range);
    // The text is read as a float and then widened, so 0.1 comes back as about 0.1000000015. A
    // value such as -2.5, which a float holds exactly, is not changed.
    EXPECT_EQ(Leaf("0.1").asDouble(), static_cast<double>(0.1f));
    EXPECT_NE(Leaf("0.1").asDouble(), 0.1);
    EXPECT_EQ(Leaf(" -2.5mm").asDouble(), -2.5);
    EXPECT_THROW(Leaf("mm").asDouble(), std::invalid_argument);
    // 1e99 would fit a double but lies beyond the float range of about 3.4e38, so it throws.
    EXPECT_THROW(Leaf("1e99").asDouble(), std::out_of_range);
    EXPECT_EQ(asHex(Leaf("FF8000")), 0xFF8000u);
    // Unlike asInt, asHex does not throw when there are no digits; it returns 0.
    EXPECT_EQ(asHex(Leaf("zz")), 0u);
}

TEST(JsonNode, KeysInNameAndDocumentOrder)
{
    CShNode n = CShNode::New();
    n.get()->insert(Key{"b", 1}, Leaf("1"));
    n.get()->insert(Key{"a", 2}, Leaf("2"));
    n.get()->insert(Key{"10", 3}, Leaf("3"));
    n.get()->insert(Key{"9", 4}, Leaf("4"));
    // Names compare as text, so "10" comes before "9".
    EXPECT_EQ(n.keys(false), (Strings{"10", "9", "a", "b"}));
    EXPECT_EQ(n.keys(true), (Strings{"b", "a", "10", "9"}));
    // A member added by indexing gets order number 0, which puts it ahead of the members numbered
    // 1 to 4.
    n["added"];
    EXPECT_EQ(n.keys(true).front(), "added");
}

TEST(JsonNode, SeqLength)
{
    // Counts the names "0", "1", "2" and so on up to the first gap: {"0", "2"} gives 1, and {"1",
    // "2"} gives 0 because "0" is missing. The last case below has eleven names, where "10" sorts
    // right after "1" as text, so a walk in name order would miscount.
    auto withNames = [](const Strings& names) {
        CShNode n = CShNode::New();
        for (const auto& name : names)
            n.get()->insert(Key{name, 0}, Leaf("v"));
        return n.seqLength();
    };
    EXPECT_EQ(withNames({"0", "1", "2"}), 3u);
    EXPECT_EQ(withNames({"0", "2"}), 1u);
    EXPECT_EQ(withNames({"1", "2"}), 0u);
    EXPECT_EQ(withNames({}), 0u);
    EXPECT_EQ(withNames({"0", "1", "x"}), 2u);
    EXPECT_EQ(withNames({"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}), 11u);
}

TEST(JsonNode, AddValueOrdersAndKeepsExisting)
{
    CShNode n = CShNode::New();
    CShNode::AddValue(n, "a", "1");
    CShNode::AddValue(n, "b", "2");
    // The name is taken already, so this call changes neither the value nor the order numbers, and
    // only two keys remain.
    CShNode::AddValue(n, "a", "3");
    const auto keys = n.keys2(true);
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys[0].order, 0u);
    EXPECT_EQ(keys[1].order, 1u);
    EXPECT_EQ(n["a"].asString(), "1");
}

TEST(JsonParser, ReadsObjectsAndStrings)
{
    const CShNode root = Parse(" \r\n{\n \"a\":\"1\",\n \"b\":{\n  \"c\":\"x\\\"y\"\n },\n \"\\u0041k\":\"2\"\n}\n ");
    // The order number follows the line a member stands on. These three stand on lines of their
    // own and keep their order, though by name "Ak" would come first. The escape in the third name
    // is resolved when it becomes a key.
    EXPECT_EQ(root.keys(true), (Strings{"a", "b", "Ak"}));
    EXPECT_EQ(root["b"]["c"].asString(), "x\"y");
    EXPECT_EQ(root["b"]["c"].rawValue(), "x\\\"y");
    EXPECT_EQ(Parse("{}").keys(false), Strings{});
    // All three share one line and so tie on their order number; the name then decides, giving a,
    // b, c instead of b, a, c.
    EXPECT_EQ(Parse("{\"b\":\"1\",\"a\":\"2\",\"c\":\"3\"}").keys(true), (Strings{"a", "b", "c"}));
    EXPECT_EQ(Parse("{\"k\":{}}")["k"].keys(false), Strings{});
}

TEST(JsonParser, LineEndsCountForDocumentOrder)
{
    // CR, LF and CRLF line ends all keep the document order.
    for (const char* eol : {"\n", "\r", "\r\n"}) {
        const std::string e = eol;
        // The names run against the alphabet, so a line end that was not counted would show up as
        // a, m, z.
        const CShNode root = Parse("{" + e + "\"z\":\"1\"" + e + ",\"m\":\"2\"" + e + ",\"a\":\"3\"" + e + "}");
        EXPECT_EQ(root.keys(true), (Strings{"z", "m", "a"}));
    }
}

TEST(JsonParser, DuplicateNamesKeepTheFirst)
{
    const CShNode root = Parse("{\"a\":\"1\",\"a\":\"2\",\"o\":{\"x\":\"1\"},\"o\":{\"y\":\"2\"}}");
    EXPECT_EQ(root["a"].asString(), "1");
    // The second "o" is read to its end but its members are not merged into the first, hence no
    // "y".
    EXPECT_EQ(root["o"].keys(false), Strings{"x"});
    // A second top-level object is dropped.
    EXPECT_EQ(Parse("{\"a\":\"1\"} {\"b\":\"2\"}").keys(false), Strings{"a"});
}

TEST(JsonParser, OtherValueTypesAreValuesNotOutOfStep)
{
    // Numbers, booleans and null stand for themselves and the next member keeps its value.
    const CShNode root = Parse("{\"n\":-12.5e1,\"t\":true,\"f\":false,\"z\":null,\"s\":\"text\"}");
    EXPECT_EQ(root["n"].rawValue(), "-12.5e1");
    EXPECT_EQ(root["n"].asDouble(), -125.0);
    EXPECT_EQ(root["t"].asString(), "true");
    EXPECT_EQ(root["f"].asString(), "false");
    EXPECT_EQ(root["z"].asString(), "null");
    EXPECT_EQ(root["s"].asString(), "text");
    EXPECT_EQ(Parse("{\"size\":5}")["size"].asInt(), 5);

    // Arrays become sequences with index names.
    const CShNode arr = Parse("{\"a\":[\"x\", 2, {\"k\":\"v\"}, [true]],\"b\":\"after\"}");
    // Each element is stored under its index as the name, so the same calls serve arrays and
    // objects.
    EXPECT_EQ(arr["a"].seqLength(), 4u);
    EXPECT_EQ(arr["a"][uint64_t{0}].asString(), "x");
    EXPECT_EQ(arr["a"][uint64_t{1}].asInt(), 2);
    EXPECT_EQ(arr["a"][uint64_t{2}]["k"].asString(), "v");
    EXPECT_EQ(arr["a"][uint64_t{3}][uint64_t{0}].asString(), "true");
    EXPECT_EQ(arr["b"].asString(), "after");
    EXPECT_EQ(Parse("{\"e\":[]}")["e"].seqLength(), 0u);
    std::string many = "{\"a\":[";
    for (int i = 0; i < 12; ++i)
        many += (i ? "," : "") + std::to_string(i);
    // All twelve elements share one line, so their order cannot come from line ends. By name the
    // last would be "9", because "10" and "11" sort after "1".
    const CShNode seq = Parse(many + "]}")["a"];
    EXPECT_EQ(seq.keys(true).back(), "11"); // document order follows the elements
}

TEST(JsonParser, MalformedTextThrowsBadParse)
{
    // Turns the outcome into text, so that accepted input also gives a readable mismatch.
    auto message = [](const std::string& text) -> std::string {
        try {
            Parse(text);
        } catch (const BadParse& e) {
            return e.what();
        }
        return "no error";
    };
    // The top level has to be an object with nothing but blanks or further objects and braces
    // after it. A lone "{" is refused here, while an object left open after a member is accepted.
    for (const char* text : {"", "  \n", "x{}", "{", "}", "[1]", "{} x"})
        EXPECT_EQ(message(text), "Not Json Data") << text;
    // The message quotes the text from the place where reading stopped, here the name that has no
    // colon after it.
    EXPECT_EQ(message("{\"abc\"}"), "Unexpected format while reading template data, at '\"abc\"}'");
    for (const char* text : {"{\"a\":}", "{\"a\":hello}", "{\"a\":1x}", "{\"a\" \"b\":\"c\"}", "{\"a\":[1,}]}",
                             "{\"a\":[1}", "{]}", "{\"a\":\"1\" [}", "{\"a\":-}", "{\"a\":01}", "{\"unterminated}"})
        EXPECT_EQ(message(text).rfind("Unexpected format while reading template data, at '", 0), 0u) << text;
    // The brackets are balanced and the text is otherwise well formed, so it is the nesting depth
    // alone that gets it refused.
    const std::string deep = std::string(600, '[');
    EXPECT_EQ(message("{\"a\":" + deep + std::string(600, ']') + "}").rfind("Unexpected format", 0), 0u);
    std::string deepObjects;
    for (int i = 0; i < 600; ++i)
        deepObjects += "{\"a\":";
    EXPECT_EQ(message(deepObjects + std::string(600, '}') + "}").rfind("Unexpected format", 0), 0u);
}

TEST(JsonParser, LenientWhereTheSuiteFilesNeedIt)
{
    // Open objects at the end and stray closing braces do not fail.
    EXPECT_EQ(Parse("{\"a\":{\"b\":\"1\"}")["a"]["b"].asString(), "1");
    EXPECT_EQ(Parse("{\"a\":\"1\"}}}")["a"].asString(), "1");
    // An unterminated string value ends with the text.
    EXPECT_EQ(Parse("{\"a\":\"1}")["a"].rawValue(), "1}");
    // A trailing comma is skipped.
    EXPECT_EQ(Parse("{\"a\":\"1\",}")["a"].asString(), "1");
}

TEST(JsonParser, ReadStringModes)
{
    const std::string text = "\"a\\\"b\\u00\" : x";
    size_t pos = 0;
    std::string out;
    // In this mode, used for names, reading goes on past the closing quote, blanks and colon; with
    // false it stops right after the quote.
    readString(text, pos, true, out);
    EXPECT_EQ(out, text.substr(1));
    // The \u takes four bytes whatever they are, so the quote after 00 is copied.
    EXPECT_EQ(pos, text.size());
    const std::string v = "\"ab\"cd";
    pos = 0;
    // The output is replaced, not appended to: out still held the text of the first call.
    readString(v, pos, false, out);
    EXPECT_EQ(out, "ab");
    EXPECT_EQ(pos, 4u);
    const std::string k = "\"ab\" :x";
    pos = 0;
    readString(k, pos, true, out);
    // The quote is at 3, the blank at 4 and the colon at 5, so reading resumes at 6, on the x.
    EXPECT_EQ(pos, 6u);
    const std::string cut = "\"ab\\u1";
    pos = 0;
    readString(cut, pos, false, out);
    // The escape wants four bytes and one is left. What there is gets copied, and the position
    // stops at the end of the text instead of beyond it.
    EXPECT_EQ(out, "ab\\u1");
    EXPECT_EQ(pos, cut.size());
}

TEST(JsonParser, Utf8Utilities)
{
    char buf[6];
    // The function returns the position after the last byte written, so the difference is the
    // encoded length: 1, 2 and 3 bytes here, 4 below.
    EXPECT_EQ(append(0x41, buf) - buf, 1);
    EXPECT_EQ(append(0xE9, buf) - buf, 2);
    EXPECT_EQ(append(0x20AC, buf) - buf, 3);
    EXPECT_EQ(std::string(buf, append(0x1F600, buf)), "\xF0\x9F\x98\x80");
    EXPECT_EQ(asHex('7'), 7);
    EXPECT_EQ(asHex('b'), 11);
    EXPECT_EQ(asHex('F'), 15);
    EXPECT_EQ(asHex('g'), -1);
    std::vector<uint32_t> cps;
    UTF8Decode4BytesUnicode("A\xC3\xA9\xF0\x9F\x98\x80\x80\xE2\x82", cps);
    // Damaged input gives values instead of an error. A stray 0x80 stands for itself, and the cut
    // E2 82 yields the bits it has: 0xE2 & 0x0F = 2 and 0x82 & 0x3F = 2, joined to 0x82.
    EXPECT_EQ(cps, (std::vector<uint32_t>{0x41, 0xE9, 0x1F600, 0x80, (0x2u << 6) | 0x2u}));
}

TEST(JsonParser, FilesAndStreams)
{
    const QorTest::TempFolder folder("json_files");
    const auto& dir = folder.path();
    const auto good = (dir / "good.json").string();
    // The unnamed stream is closed at the end of the statement, so the file is complete before it
    // is parsed.
    std::ofstream(good) << "{\"a\":\"" << std::string(5000, 'x') << "\"}";
    EXPECT_EQ(ParseFromFile(good)["a"].asString().size(), 5000u);
    // A missing file gives an empty handle, while a file with the wrong content throws; callers
    // have to handle both.
    EXPECT_TRUE(ParseFromFile((dir / "missing.json").string()).empty());
    const auto bad = (dir / "bad.json").string();
    std::ofstream(bad) << "not json";
    EXPECT_THROW(ParseFromFile(bad), BadParse);
    EXPECT_TRUE(ParseFP(nullptr).empty());
}

TEST(JsonWriter, StreamingLayout)
{
    Writer w(2, "\r");
    w.OpenScope("");
    w.WriteKeyValue("a", "1");
    w.OpenScope("o");
    w.OpenScope("");
    w.CloseScope("");
    w.CloseScope("o");
    w.CloseScope("");
    // The comma belongs to the later member and stands after its indent, so "a" ends without one
    // and "o" starts with it. The first entry of a scope gets none, as the inner scope shows.
    EXPECT_EQ(w.text(), "{\r  \"a\":\"1\"\r  ,\"o\":{\r    {\r    }\r  }\r}\r");
    // Quotize only puts quotes around the text. A quote inside stays as it is, so values have to
    // be escaped before they get here.
    EXPECT_EQ(Writer::Quotize("a\"b"), "\"a\"b\"");
    Writer flat(0, "\n");
    flat.OpenScope("");
    flat.WriteKeyValue("k", "v");
    flat.CloseScope("");
    EXPECT_EQ(flat.text(), "{\n\"k\":\"v\"\n}\n");
}

TEST(JsonWriter, EscapizeForJson)
{
    EXPECT_EQ(EscapizeForJson("\b\t\n\f\r\"/\\\x01\xC3\xA9"), "\\b\\t\\n\\f\\r\\\"\\/\\\\\\u0001\xC3\xA9");
    // The length is given because the text holds a zero byte, which would otherwise end it. 0x1F
    // is the last control character to be escaped; 0x7F is copied.
    EXPECT_EQ(EscapizeForJson(std::string("a\0b\x1F\x7F", 5)), "a\\u0000b\\u001F\x7F");
}

TEST(JsonWriter, WriteToStringLayoutAndRoundTrip)
{
    const CShNode tree = Parse("{\n\"a\":\"1\"\n,\"b\":{\n\"c\":\"2\"\n}\n}");
    EXPECT_EQ(WriteToString(tree, 4, "\n"), "{\n    \"a\":\"1\"\n    ,\"b\":{\n        \"c\":\"2\"\n    }\n}\n");
    EXPECT_EQ(WriteToString(Leaf("v"), 4, "\n"), "\"v\"\n");
    // A node without members is written as its own text, so an empty object comes back as an empty
    // string.
    EXPECT_EQ(WriteToString(Parse("{\"e\":{}}"), 0, "\n"), "{\n\"e\":\"\"\n}\n");

    CShNode built = CShNode::New();
    // AddValue stores escaped text and the writer adds only quotes, so the escaping has to happen
    // here for the quotes and the line end to survive the round trip.
    CShNode::AddValue(built, "q", EscapizeForJson("say \"hi\"\\\nnext/"));
    const CShNode back = Parse(WriteToString(built, 2, "\r"));
    EXPECT_EQ(back["q"].asString(), "say \"hi\"\\\nnext/");

    CShNode withHole = CShNode::New();
    // Leaves a name with an empty handle in the tree, which the writer reports by throwing instead
    // of leaving the member out.
    withHole["missing"];
    ExpectZeroPointer([&] { WriteToString(withHole, 2, "\n"); });
    ExpectZeroPointer([&] { WriteToString(CShNode(), 2, "\n"); });
}

TEST(JsonPath, TokenizeDropsEmptyTokens)
{
    EXPECT_EQ(Tokenize("a..b.", "."), (Strings{"a", "b"}));
    // Every character of the second argument is a separator by itself, not the string as a whole.
    EXPECT_EQ(Tokenize(".a/b", "./"), (Strings{"a", "b"}));
    EXPECT_EQ(Tokenize("", "."), Strings{});
    EXPECT_EQ(Tokenize("...", "."), Strings{});
    EXPECT_EQ(Tokenize("a.b", ""), Strings{"a.b"});
}

TEST(JsonPath, GetNodeAndTypedValues)
{
    const CShNode root = Parse("{\"a\":{\"b\":{\"c\":\"42px\",\"s\":\"x\\/y\",\"d\":\"2.5\",\"p\":\"px\"}},\"3\":\"three\"}");
    EXPECT_EQ(OldAPI::GetNode(root, "a.b.c", ".").asString(), "42px");
    EXPECT_EQ(OldAPI::GetNode(root, "..a..b.c.", ".").asString(), "42px");
    // With no tokens left there is no step to take, so the result is the starting node itself.
    EXPECT_EQ(OldAPI::GetNode(root, "", "."), root);
    EXPECT_EQ(OldAPI::GetInt(root, "a.b.c", "."), 42);
    // Where asInt would throw on "px", the typed lookup returns 0, so a caller cannot tell that
    // from a stored zero.
    EXPECT_EQ(OldAPI::GetInt(root, "a.b.p", "."), 0);
    EXPECT_EQ(OldAPI::GetDouble(root, "a.b.d", "."), 2.5);
    EXPECT_EQ(OldAPI::GetDouble(root, "a.b.p", "."), 0.0);
    EXPECT_EQ(OldAPI::GetString(root, "a.b.s", "."), "x/y");
    EXPECT_EQ(OldAPI::GetNode(root, 3, false).asString(), "three");
    // The last argument asks for an empty handle instead of an exception when the index is
    // missing.
    EXPECT_TRUE(OldAPI::GetNode(root["a"], 3, true).empty());
    EXPECT_TRUE(OldAPI::GetNodeNoThrow(root, "a.x.c", ".").empty());
    EXPECT_TRUE(OldAPI::GetNodeNoThrow(CShNode(), "a", ".").empty());
    try {
        OldAPI::GetString(root, "a.x", ".");
        FAIL();
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "Couldn't access element in node in Json at a.x");
    }
    // Lookups add nothing, and an empty member met on the way is not used as a node.
    EXPECT_FALSE(root["a"].contains("x"));
    root["hole"];
    EXPECT_THROW(OldAPI::GetNode(root, "hole.x", "."), std::out_of_range);
    // Kids come in name order; in the text above they stand as c, s, d, p.
    EXPECT_EQ(OldAPI::GetKids(root["a"]["b"]), (Strings{"c", "d", "p", "s"}));
}

/*
 * Tests the JSON dump of a container at two levels. The upper tests save a design to bytes, dump
 * them and parse the text again, so the values are compared after the full path of writing,
 * reading, escaping and comma removal. The lower ones feed hand-made bytes to JsonArchiver, which
 * fills variables and appends text in the same call, and compare the output character by
 * character. There trailing commas are still present, because a later step over the whole text
 * takes them out.
 */
#include "Fundamentals/Json/JsonParser.h"
#include "Qh4/Emb/EmbIO.h"
#include "Qh4/IO/JsonArchiver.h"

#include "RichDesign.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace QorSoftware;
using namespace QorSoftware::Qh4;
using namespace QorSoftware::Qh4::EmbIO;
using CommonTypes::PointI;

namespace {

// A failed save is reported but does not stop the test here, since the fatal ASSERT forms cannot
// be used in a function that returns a value.
std::vector<uint8_t> Bytes(const Qh4DesignData& d)
{
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(Save(bytes, d, OverwriteCountsAndBounds));
    return bytes;
}

bool Dump(const std::vector<uint8_t>& bytes, std::string& json)
{
    libQh4::BufferStreamRO stream(bytes.data(), bytes.size());
    return DumpToJson(stream, json);
}

// getline drops the line ends and adds no empty line for a final one, so the last element is the
// closing brace either way.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

} // namespace

TEST(JsonDump, RichDesignDumpIsValidJsonWithTheContainerValues)
{
    std::string json;
    ASSERT_TRUE(Dump(Bytes(Qh4Test::MakeRichDesign()), json));
    const auto lines = Lines(json);
    // Guards the fixed line numbers used below; with a shorter dump they would read outside the
    // vector.
    ASSERT_GT(lines.size(), 4u);
    EXPECT_EQ(lines[0], "{");
    EXPECT_EQ(lines[1], "\t\t\"Version\": 1,");
    EXPECT_EQ(lines[3], "\t\t\"DevelopmentVersion\": 174158669,");
    EXPECT_EQ(lines.back(), "}");

    Json::CShNode root;
    // The parse is fatal on failure because the lookups that follow need a complete tree.
    ASSERT_NO_THROW(root = Json::Parse(json));
    EXPECT_EQ(root["info"]["SubDesignCount"].asInt(), 2);
    EXPECT_EQ(root["hoop"]["ID"].asString(), "BCMolne_240x150_Special_Techniques_Hoop");
    EXPECT_TRUE(root.contains("bkgd"));
    EXPECT_TRUE(root.contains("splt"));
    auto sub = root["sbds"]["SubDesigns"][0ull]["sbdn"];
    EXPECT_EQ(sub["GroupID"].asString(), "00112233445566778899aabbccddeeff");
    auto blocks = sub["ColorBlocks"];
    EXPECT_EQ(blocks.seqLength(), 7u);
    auto first = blocks[0ull]["ColourBlock-StitchData"];
    EXPECT_EQ(first[0ull]["Stitch"]["x"].asInt(), -29);
    // Stop texts keep their quotes, backslashes and line breaks through the escaping.
    const auto stop = first[first.seqLength() - 1]["Stop"]["text"].asString();
    EXPECT_EQ(stop, "change to \"0\"\n\\ok");
    EXPECT_EQ(sub["nttn"]["Blocks"][0ull]["Block-Text"].asString(), "line one\xE2\x80\xA8line two");
}

TEST(JsonDump, CommaCleanUpNeverTouchesStringValues)
{
    // A text that looks like a trailing comma before a closing brace stays as it is.
    auto d = std::make_shared<CEmbSubDesign>();
    // The thread texts contain what the comma removal searches for, a comma, white space and a
    // closing bracket, plus a quote, a backslash and a control character. A search that ignored
    // string limits would alter them.
    d->AddColourStitch(MakeEmbThread(1, 2, 3, 40, MaterialType::Poly, "a,\t}", ",\n]", "q\"\\\x01"), {0, 0});
    Qh4DesignData design;
    design.subDesigns = {d};
    std::string json;
    ASSERT_TRUE(Dump(Bytes(design), json));
    Json::CShNode root;
    ASSERT_NO_THROW(root = Json::Parse(json));
    auto thread = root["sbds"]["SubDesigns"][0ull]["sbdn"]["ColorBlocks"][0ull]["thrd"];
    EXPECT_EQ(thread["Manufacturer"].asString(), "a,\t}");
    EXPECT_EQ(thread["Identifier"].asString(), ",\n]");
    EXPECT_EQ(thread["Name"].asString(), "q\"\\\x01");
    // No comma stands before a closing bracket, and a blank keeps its place.
    EXPECT_EQ(json.find(",\n\t\t}"), std::string::npos);
    EXPECT_NE(json.find(" \n}"), std::string::npos);
}

TEST(JsonDump, EmptyBlocksBoolsAndNonContainers)
{
    auto d = std::make_shared<CEmbSubDesign>();
    // A colour change with no stitch after it gives a colour block with an empty stitch list, the
    // case examined here.
    d->AddColourStitch(MakeSoldierBlue(), {0, 0});
    Qh4DesignData design;
    design.subDesigns = {d};
    std::vector<uint8_t> bytes = Bytes(design);
    std::string json;
    ASSERT_TRUE(Dump(bytes, json));
    // The array's opening line is followed directly by its closing line.
    const std::string open = "\"ColourBlock-StitchData\": [\n";
    size_t p = json.find(open);
    ASSERT_NE(p, std::string::npos);
    // Skips the opening text and then the tabs, so the check does not depend on how deep the array
    // is nested. The blank after the bracket is the place of a removed comma.
    p += open.size();
    while (p < json.size() && json[p] == '\t')
        ++p;
    EXPECT_EQ(json.substr(p, 3), "] \n");

    // Bytes that are no container give false and leave the caller's string as it was, so an
    // earlier result is not lost.
    std::string untouched = "keep";
    const std::vector<uint8_t> notQh4 = {'n', 'o', 't', ' ', 'a', ' ', 'f', 'i', 'l', 'e'};
    EXPECT_FALSE(Dump(notQh4, untouched));
    EXPECT_EQ(untouched, "keep");
}

TEST(JsonDump, EscapingAndCommaRemoval)
{
    EXPECT_EQ(libQh4::JsonEscapize("a\"b\\c\r\n\td\x01\xC3\xA9\xFF"), "a\\\"b\\\\c\\r\\n\\td\\u0001\xC3\xA9\\u00ff");
    // The first comma lies within quotes and stays. The second stands before the closing brace and
    // is replaced by a blank rather than cut out, so the text keeps its length.
    EXPECT_EQ(libQh4::RemoveTrailingCommas("{ \"a\": \",\n}\",\n}"), "{ \"a\": \",\n}\" \n}");
    EXPECT_EQ(libQh4::RemoveTrailingCommas("[1,2,\n\t]"), "[1,2 \n\t]");
}

TEST(JsonDump, ValuesAsTheArchiverWritesThem)
{
    // bool byte 2, float 0.5, float 1e6, double NaN, signed byte -3
    const std::vector<uint8_t> bytes = {0x02, 0x00, 0x00, 0x00, 0x3F, 0x00, 0x24, 0x74, 0x49, 0x00, 0x00, 0x00,
                                        0x00, 0x00, 0x00, 0xF8, 0x7F, 0xFD};
    libQh4::BufferStreamRO stream(bytes.data(), bytes.size());
    std::string out;
    // The last argument is the starting depth, here one tab before the names.
    libQh4::JsonArchiver ar(stream, out, 1);
    uint8_t b = 0;
    float f = 0, g = 0;
    double d = 0;
    int8_t s = 0;
    // The calls must follow the byte layout exactly, 1 + 4 + 4 + 8 + 1 = 18 bytes, as nothing in
    // the data marks where a value begins. The variable keeps the raw byte 2 while the text says
    // true, and NaN becomes null because JSON has no number for it.
    ar.RboolEx("B", b).RfloatEx("F", f).RfloatEx("G", g).RdoubleEx("D", d).Ri8Ex("S", s);
    EXPECT_EQ(b, 2);
    EXPECT_EQ(out, "\t\"B\": true,\n\t\"F\": 0.5,\n\t\"G\": 1e+06,\n\t\"D\": null,\n\t\"S\": -3,\n");
}

TEST(JsonDump, ChunksListsAndADroppedBlockAsTheArchiverWritesThem)
{
    // A notation whose one block has an unknown tag: the block is dropped on reading
    // and still shows as a closed list item.
    const std::vector<uint8_t> bytes = {'n',  't',  't',  'n',  // tag
                                        0x00, 0x00, 0x00, 0x00, // version 0
                                        0x09, 0x00, 0x00, 0x00, // body size
                                        0x01, 0x00,             // NumberOfBlocks
                                        'x',  'x',  'x',  'x',  // Block-Type
                                        0x01, 0x00, 'b'};       // Block-Text
    libQh4::BufferStreamRO stream(bytes.data(), bytes.size());
    std::string out;
    libQh4::JsonArchiver ar(stream, out, 1);
    // ReadChunk takes the header and Get the body. The body size 9 is made up of 2 bytes for the
    // count, 4 for the tag, 2 for the text length and 1 for the text; changing the text means
    // changing both lengths.
    auto chunk = libQh4::Qh4Chunk::ReadChunk(ar, typeid(libQh4::Notation));
    ASSERT_TRUE(chunk);
    libQh4::Notation n;
    chunk->Get(n);
    EXPECT_TRUE(n.blocks.empty());
    // Version and body size do not appear in the text. The count still says 1 although no block
    // was kept, since it is printed as read.
    EXPECT_EQ(out, "\t\"nttn\": {\n"
                   "\t\t\"NumberOfBlocks\": 1,\n"
                   "\t\t\"Blocks\": [\n"
                   "\t\t\t{\n"
                   "\t\t\t\t\"Block-Type\": \"xxxx\",\n"
                   "\t\t\t\t\"Block-Text\": \"b\",\n"
                   "\t\t\t},\n"
                   "\t\t],\n"
                   "\t},\n");
}

// The line-based XML writer and reader of pattern documents: the lines it
// writes, the row shapes it decodes, sections and value lookups.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdint>
#include <string>
#include <vector>

#include "Seamio/Xml/XMLHelper.h"
#include "XmlTestSupport.h"

// Begin indents the lines after it by two more spaces and End takes them back before writing its
// own tag. Doubles get six decimals, booleans become TRUE or FALSE, and 5000000000 needs more than
// 32 bits.
TEST(XmlHelper, WritesOneIndentedElementPerLine)
{
    XMLHelper xml;
    xml.Header();
    xml.Begin("Root");
    xml.WriteInt("Count", -42);
    xml.Begin("Inner");
    xml.WriteLong("Big", 5000000000LL);
    xml.WriteDouble("Ratio", 2.5);
    xml.WriteBool("On", true);
    xml.WriteBool("Off", false);
    xml.Comment("note");
    xml.End("Inner");
    xml.WriteStr("Name", "plain");
    xml.End("Root");
    EXPECT_EQ(xml.GetXMLData().str(),
              "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?>\n"
              "<Root>\n"
              "  <Count>-42</Count>\n"
              "  <Inner>\n"
              "    <Big>5000000000</Big>\n"
              "    <Ratio>2.500000</Ratio>\n"
              "    <On>TRUE</On>\n"
              "    <Off>FALSE</Off>\n"
              "    <!-- note -->\n"
              "  </Inner>\n"
              "  <Name>plain</Name>\n"
              "</Root>\n");
    // Level 0 shows that each Begin was matched by an End.
    EXPECT_EQ(xml.getIndentLevel(), 0);
    // a new document replaces the old one
    xml.Header();
    EXPECT_EQ(xml.GetXMLData().str(), "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?>\n");
}

TEST(XmlHelper, NumbersIgnoreTheLocale)
{
    // a locale with a decimal comma must not reach the document
    const std::string before = std::setlocale(LC_NUMERIC, nullptr);
    // setlocale returns null when a locale is not installed, so the second name is tried only if
    // the first is missing.
    const bool switched = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") || std::setlocale(LC_NUMERIC, "fr_FR.UTF-8");
    XMLHelper xml;
    xml.WriteDouble("D", -1234.5678);
    xml.WriteDouble("Z", 0.0);
    xml.WriteDouble("Tiny", 1e-7);
    // Six decimals are the limit of the format: 1e-7 is written as 0.000000 and its value is lost.
    EXPECT_EQ(xml.GetXMLData().str(), "<D>-1234.567800</D>\n<Z>0.000000</Z>\n<Tiny>0.000000</Tiny>\n");
    EXPECT_DOUBLE_EQ(XMLHelper::decimalNumber("-1234.5678"), -1234.5678);
    // The locale belongs to the whole process, so it has to be put back for the tests that follow.
    std::setlocale(LC_NUMERIC, before.c_str());
    if (!switched) GTEST_LOG_(INFO) << "no locale with a decimal comma installed; checked in the classic locale";
}

TEST(XmlHelper, EscapesMarkupCharactersAndDecodesEveryEntity)
{
    EXPECT_EQ(XMLHelper::CheckChars("a<b>&c\"'").str(), "a&lt;b&gt;&amp;c\"'");
    struct Case {
        const char* text;
        const char* decoded;
    };
    // The numeric forms are turned into UTF-8: E9 becomes the two bytes C3 A9 and 1F600 takes
    // four. Whatever cannot be decoded is kept letter for letter, so no text is lost. Decoding
    // "&amp;amp;" must stop at "&amp;", because a second pass would change a text that really
    // contained an entity.
    const Case cases[] = {
        {"&amp;&lt;&gt;&quot;&apos;", "&<>\"'"},
        {"&#65;&#x42;&#X43;", "ABC"},
        {"&#xE9;", "\xC3\xA9"},
        {"&#x1F600;", "\xF0\x9F\x98\x80"},
        {"a & b", "a & b"},          // a lone ampersand stays
        {"&unknown;", "&unknown;"},  // so does an unknown name
        {"&#0;&#xD800;&#x110000;", "&#0;&#xD800;&#x110000;"}, // no such characters
        {"&amp", "&amp"},            // no semicolon
        {"&amp;amp;", "&amp;"},      // decoded once
    };
    for (const Case& c : cases) EXPECT_EQ(XMLHelper::decodeEntities(c.text), c.decoded) << c.text;
}

TEST(XmlHelper, TextsWithMarkupCharactersRoundTrip)
{
    const char* texts[] = {"a<b", "x > y", "Tom & Jerry", "&amp;", "<<>>&&", "plain"};
    XMLHelper xml;
    xml.Header();
    xml.Begin("S");
    for (int i = 0; i < 6; ++i) xml.WriteStr(OMString("K" + std::to_string(i)), texts[i]);
    // Section names are escaped on writing as well, and are later asked for in their plain form.
    xml.Begin("Odd<&>Name");
    xml.WriteInt("V", 7);
    xml.End("Odd<&>Name");
    xml.End("S");
    xmltest::LoadRows(xml, xml.GetXMLData().str());
    ASSERT_TRUE(xml.SetScoope("S", 0));
    for (int i = 0; i < 6; ++i) {
        // A fresh variable for each key, so a lookup that stores nothing cannot pass with the
        // previous text.
        OMString value;
        ASSERT_TRUE(xml.GetScoopeValue("", OMString("K" + std::to_string(i)), value)) << i;
        EXPECT_EQ(value.str(), texts[i]);
    }
    ASSERT_TRUE(xml.SubScoopeBegin("Odd<&>Name"));
    std::int32_t v = 0;
    EXPECT_TRUE(xml.GetScoopeValue("", "V", v));
    EXPECT_EQ(v, 7);
}

TEST(XmlHelper, DecodesTheRowShapes)
{
    struct Case {
        const char* row;
        int kind;
        const char* name;
        const char* value;
    };
    // The kind is decided last: ROW_NONE rows still report the name and value decoded up to the
    // fault, as "Key" and "a" for the raw "<". A carriage return is harmless after a closing tag
    // but spoils a row that holds only a begin tag. A comment counts as a begin row whose name is
    // the comment text.
    const Case cases[] = {
        {"<Begin>", XMLHelper::ROW_BEGIN, "Begin", ""},
        {"    <Indented>", XMLHelper::ROW_BEGIN, "Indented", ""},
        {"</End>", XMLHelper::ROW_END, "End", ""},
        {"<Key>12</Key>", XMLHelper::ROW_VALUE, "Key", "12"},
        {"<Key>12</KEY>", XMLHelper::ROW_VALUE, "Key", "12"},      // closing name differs in case only
        {"<Key>12</Key>\r", XMLHelper::ROW_VALUE, "Key", "12"},    // bytes after the closing tag ignored
        {"<Key></Key>", XMLHelper::ROW_VALUE, "Key", ""},
        {"<K>a &amp; b</K>", XMLHelper::ROW_VALUE, "K", "a & b"},
        {"<?xml version=\"1.0\" ?>", XMLHelper::ROW_DECLARATION, "?xml version=\"1.0\" ?", ""},
        {"<!-- note -->", XMLHelper::ROW_BEGIN, "!-- note --", ""},
        {"<Begin> ", XMLHelper::ROW_NONE, "Begin", " "},           // not alone on its line
        {"<Begin>\r", XMLHelper::ROW_NONE, "Begin", "\r"},
        {"<Key>12</Other>", XMLHelper::ROW_NONE, "Key", "12"},
        {"</Key>12</Key>", XMLHelper::ROW_NONE, "Key", "12"},      // opens with a closing tag
        {"<Key>12<Key>", XMLHelper::ROW_NONE, "Key", "12"},
        {"<Key>a<b</Key>", XMLHelper::ROW_NONE, "Key", "a"},       // a raw "<" ends the text
        {"<Key>12</Key", XMLHelper::ROW_NONE, "Key", "12"},
        {"<Unclosed", XMLHelper::ROW_NONE, "Unclosed", ""},
        {"<", XMLHelper::ROW_NONE, "", ""},
        {"</", XMLHelper::ROW_NONE, "", ""},
        {"<>", XMLHelper::ROW_BEGIN, "", ""},
    };
    for (const Case& c : cases) {
        // A new helper for each row, since a line without "<" leaves the name and value of the row
        // before in place.
        XMLHelper xml;
        OMString name;
        EXPECT_EQ(xml.DecodeRow(c.row, name), c.kind) << c.row;
        EXPECT_EQ(name.str(), c.name) << c.row;
        EXPECT_EQ(xml.getRowValue().str(), c.value) << c.row;
    }
    // a line without "<" keeps the previous name and value
    XMLHelper xml;
    xml.DecodeRow("<A>1</A>");
    EXPECT_EQ(xml.DecodeRow("no tag"), XMLHelper::ROW_NONE);
    EXPECT_EQ(xml.getRowName().str(), "A");
    EXPECT_EQ(xml.getRowValue().str(), "1");
}

TEST(XmlHelper, ValueReadersConvertLikeTheWriters)
{
    struct Case {
        const char* text;
        std::uint32_t integer;
        double number;
        bool truth;
    };
    // The integer reader takes leading digits and stops at the first other character: "12.75"
    // gives 12 and "1e400" gives 1, while the same text is out of range as a double and gives 0.
    // 4294967297 is 2^32 + 1, so 1 remains, and -5 wraps to 2^32 - 5. TRUE counts only in
    // capitals, and no other number than 1 is true.
    const Case cases[] = {
        {"0", 0, 0.0, false},
        {"1", 1, 1.0, true},
        {"TRUE", 1, 1.0, true},
        {"FALSE", 0, 0.0, false},
        {"true", 0, 0.0, false},
        {"  +17xyz", 17, 17.0, false},
        {"-5", 0xFFFFFFFBu, -5.0, false},
        {"4294967297", 1, 4294967297.0, false},    // the low 32 bits
        {"-2147483648", 0x80000000u, -2147483648.0, false},
        {"12.75", 12, 12.75, false},
        {"-0.5e2", 0, -50.0, false},
        {"abc", 0, 0.0, false},
        {"", 0, 0.0, false},
        {"nan", 0, 0.0, false},
        {"inf", 0, 0.0, false},
        {"1e400", 1, 0.0, false},
        {"0x1A", 0, 0.0, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(XMLHelper::decimalInteger(c.text), c.integer) << c.text;
        EXPECT_DOUBLE_EQ(XMLHelper::decimalNumber(c.text), c.number) << c.text;
        EXPECT_EQ(XMLHelper::truthValue(c.text), c.truth) << c.text;
    }
}

TEST(XmlHelper, TypedLookupsKeepTheirWidthAndLeaveTheVariableOnFailure)
{
    XMLHelper xml;
    xml.Begin("S");
    xml.WriteLong("Wide", 70000);
    xml.WriteInt("Neg", -1);
    xml.WriteDouble("F", 0.1);
    // Written out in full digits, but far beyond the range of a float; the lookup into f must give
    // the largest float.
    xml.WriteDouble("Huge", 1e300);
    xml.WriteBool("B", true);
    xml.End("S");
    xmltest::LoadRows(xml, xml.GetXMLData().str());
    ASSERT_TRUE(xml.SetScoope("S", 0));
    std::uint32_t u32 = 0;
    std::uint16_t u16 = 0;
    std::uint8_t u8 = 0;
    std::int8_t i8 = 0;
    std::int32_t i32 = 0;
    float f = 0.0f;
    bool b = false;
    EXPECT_TRUE(xml.GetScoopeValue("", "Wide", u32));
    EXPECT_EQ(u32, 70000u);
    EXPECT_TRUE(xml.GetScoopeValue("", "Wide", u16));
    // Narrow targets take the low bits without an error: 70000 is 0x11170, which leaves 0x1170
    // (4464) in 16 bits and 0x70 (112) in 8. Callers must choose a type wide enough for the value.
    EXPECT_EQ(u16, 70000 & 0xFFFF);
    EXPECT_TRUE(xml.GetScoopeValue("", "Wide", u8));
    EXPECT_EQ(u8, 70000 & 0xFF);
    EXPECT_TRUE(xml.GetScoopeValue("", "Neg", i8));
    EXPECT_EQ(i8, -1);
    EXPECT_TRUE(xml.GetScoopeValue("", "Neg", i32));
    EXPECT_EQ(i32, -1);
    EXPECT_TRUE(xml.GetScoopeValue("", "F", f));
    EXPECT_EQ(f, 0.1f);
    EXPECT_TRUE(xml.GetScoopeValue("", "Huge", f));
    EXPECT_EQ(f, std::numeric_limits<float>::max());
    EXPECT_TRUE(xml.GetScoopeValue("", "B", b));
    EXPECT_TRUE(b);
    EXPECT_TRUE(xml.GetScoopeValue("", "B", i32));
    // The row holds the text TRUE, which the integer conversion reads as 1.
    EXPECT_EQ(i32, 1);
    // A value that no row contains, so an overwrite by the failed lookup would show.
    i32 = 99;
    EXPECT_FALSE(xml.GetScoopeValue("", "Missing", i32));
    EXPECT_EQ(i32, 99);
    EXPECT_FALSE(xml.GetScoopeValue("Nowhere", "Wide", u32));
}

TEST(XmlHelper, LookupsStayInsideTheirSection)
{
    XMLHelper xml;
    xml.Header();
    xml.Begin("Root");
    xml.Begin("A");
    xml.WriteInt("X", 1);
    xml.Begin("Nested");
    xml.WriteInt("Deep", 2);
    xml.End("Nested");
    xml.End("A");
    xml.WriteInt("After", 3);
    xml.Begin("Item");
    xml.WriteInt("N", 10);
    xml.End("Item");
    xml.Begin("Item");
    xml.WriteInt("N", 20);
    xml.End("Item");
    xml.End("Root");
    xmltest::LoadRows(xml, xml.GetXMLData().str());

    // A covers the rows from its begin tag to its end tag, Nested included; After stands in Root
    // but behind that end tag.
    ASSERT_TRUE(xml.SetScoope("A", 0));
    std::int32_t v = 0;
    EXPECT_TRUE(xml.GetScoopeValue("", "Deep", v)); // inside a nested section counts
    EXPECT_EQ(v, 2);
    EXPECT_FALSE(xml.GetScoopeValue("", "After", v)); // only after the end row
    // a named section is searched for from the current section's begin row on
    EXPECT_FALSE(xml.GetScoopeValue("Root", "After", v));
    // Root begins above A, so the search that started at A could not reach it; selecting it from
    // row 0 does.
    ASSERT_TRUE(xml.SetScoope("Root", 0));
    EXPECT_TRUE(xml.GetScoopeValue("", "After", v));
    EXPECT_EQ(v, 3);

    // from the current row, successive sections of one name
    ASSERT_TRUE(xml.SetScoope("Item", 0));
    // With the last argument true the lookup goes on from the current row and is not held to the
    // first Item. Moving the row index one on after each hit gives 10, then 20, then a failure,
    // which is how a caller walks through repeated sections.
    EXPECT_TRUE(xml.GetScoopeValue("", "N", v, true));
    EXPECT_EQ(v, 10);
    xml.SetRowIndex(xml.GetRowIndex() + 1);
    EXPECT_TRUE(xml.GetScoopeValue("", "N", v, true));
    EXPECT_EQ(v, 20);
    xml.SetRowIndex(xml.GetRowIndex() + 1);
    EXPECT_FALSE(xml.GetScoopeValue("", "N", v, true));
}

TEST(XmlHelper, SubSectionsPairAndRestore)
{
    XMLHelper xml;
    xml.Begin("Top");
    xml.Begin("Sub");
    xml.WriteInt("V", 5);
    xml.End("Sub");
    xml.End("Top");
    xml.Begin("Later");
    xml.End("Later");
    xmltest::LoadRows(xml, xml.GetXMLData().str());

    ASSERT_TRUE(xml.SetScoope("Top", 0));
    // The rows are numbered from 0: Top 0, Sub 1, V 2, the two end tags 3 and 4, then Later at 5
    // and 6. Both indexes name the tag rows themselves.
    EXPECT_EQ(xml.GetScoopeStartIndex(), 0);
    EXPECT_EQ(xml.GetScoopeEndIndex(), 4);
    ASSERT_TRUE(xml.SubScoopeBegin("Sub"));
    EXPECT_EQ(xml.GetScoopeStartIndex(), 1);
    EXPECT_EQ(xml.GetScoopeEndIndex(), 3);
    // Leaving Sub brings back the section that was current before, so each successful
    // SubScoopeBegin needs its SubScoopeEnd.
    EXPECT_TRUE(xml.SubScoopeEnd("Sub"));
    EXPECT_EQ(xml.GetScoopeStartIndex(), 0);

    // a name that occurs only after the end row: nothing changes
    EXPECT_FALSE(xml.SubScoopeBegin("Later"));
    EXPECT_EQ(xml.GetScoopeStartIndex(), 0);
    EXPECT_FALSE(xml.PopScoope()); // the stack is as it was: empty

    // without a current section a failed entry takes nothing an earlier caller saved
    ASSERT_TRUE(xml.SetScoope("Top", 0));
    // Top is saved here by the caller. The failed SubScoopeBegin below must not pop this entry, or
    // the PopScoope after it would find nothing to restore.
    xml.PushScoope();
    EXPECT_FALSE(xml.SetScoope("", 0));
    EXPECT_FALSE(xml.SubScoopeBegin("Sub"));
    EXPECT_TRUE(xml.PopScoope());
    EXPECT_EQ(xml.GetScoopeStartIndex(), 0);
    EXPECT_FALSE(xml.PopScoope());
}

TEST(XmlHelper, RowAccessAndSearchBounds)
{
    XMLHelper xml;
    for (const char* row : {"<A>", "bad row", "<B>1</B>", "</A>"}) xml.AddRow(row);
    EXPECT_EQ(xml.GetXMLRow(2).str(), "<B>1</B>");
    EXPECT_EQ(xml.GetXMLRow(-1).str(), "");
    EXPECT_EQ(xml.GetXMLRow(4).str(), "");
    xml.SetRowIndex(2);
    EXPECT_EQ(xml.GetRowIndex(), 2);
    xml.SetRowIndex(4);
    // 4 is one past the last row, so the call is ignored and the index stays at 2.
    EXPECT_EQ(xml.GetRowIndex(), 2);
    EXPECT_EQ(xml.GetRowName(1).str(), ""); // decodes to nothing: the row index stays
    EXPECT_EQ(xml.GetRowIndex(), 2);
    EXPECT_EQ(xml.GetRowName(3).str(), "A");
    EXPECT_EQ(xml.GetRowIndex(), 3);
    // The type of the third argument matters: an int is the last row to search and finds begin
    // rows, while a bool chooses between end rows (true) and begin rows (false). So the end tag in
    // row 3 is found with true but not with 3. A last row beyond the data or a negative start
    // gives -1.
    EXPECT_EQ(xml.FindSection("A", 0, 3), 0);
    EXPECT_EQ(xml.FindSection("A", 1, 3), -1);
    EXPECT_EQ(xml.FindSection("A", 1, true), 3);
    EXPECT_EQ(xml.FindSection("A", 1, false), -1);
    EXPECT_EQ(xml.FindSection("A", 0, 9), -1);
    EXPECT_EQ(xml.FindSection("A", -1, true), -1);
    EXPECT_EQ(XMLHelper::StrPos("abcabc", "ca"), 2);
    // An empty search text is never found, unlike with std::string::find, which would return 0.
    EXPECT_EQ(XMLHelper::StrPos("abc", ""), -1);
    EXPECT_EQ(XMLHelper::StrPos("ab", "abc"), -1);
    xml.ClearRows();
    // Without rows there is no current row, and the index says so with -1.
    EXPECT_EQ(xml.GetRowIndex(), -1);
    EXPECT_TRUE(xml.GetXMLRows().empty());
}

TEST(XmlHelper, UnbalancedEndDropsIndentationUntilPositive)
{
    XMLHelper xml;
    xml.End("X");
    xml.WriteInt("A", 1);
    xml.Begin("Y");
    xml.WriteInt("B", 2);
    xml.Begin("Z");
    xml.WriteInt("C", 3);
    // The extra End takes the level to -1, which prints without indentation. Begin of Y raises it
    // to 0 and Begin of Z to 1, so C is the first line that gets two spaces.
    EXPECT_EQ(xml.GetXMLData().str(), "</X>\n<A>1</A>\n<Y>\n<B>2</B>\n<Z>\n  <C>3</C>\n");
    EXPECT_EQ(xml.IndentStr().str(), "  ");
}

// The event-driven XML reader: events in document order with text runs in one piece, and
// bad input (not well-formed, truncated, too deep, too large, entities, an external DTD)
// an error that loads and expands nothing.
#include "Platform/Foundation/XmlParser.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

using namespace QorPlatform::Foundation;

// Flattens the callbacks into one string, so a single comparison checks both the order of events
// and how text is divided. Each text run gets its own brackets: "ab" in one piece logs as [ab],
// but as [a][b] if the reader splits it.
struct Recorder : XmlParserDelegate {
    std::string log;
    void DidStartElement(const std::string& name, const std::vector<std::pair<std::string, std::string>>& attributes) override
    {
        log += "<" + name;
        for (const auto& [k, v] : attributes)
            log += " " + k + "=" + v;
        log += ">";
    }
    void DidEndElement(const std::string& name) override { log += "</" + name + ">"; }
    void FoundCharacters(const std::string& text) override { log += "[" + text + "]"; }
};

XmlParseResult Parse(const std::string& xml, Recorder& r, XmlParserLimits limits = {})
{
    return ParseXml(xml.data(), xml.size(), r, limits);
}

TEST(XmlParser, ReportsElementsAndWholeTextRunsInOrder)
{
    Recorder r;
    // The escaped ampersand, the CDATA section and the character reference all sit between the
    // same two tags, so they must arrive as one run. Character 233 comes out as the two UTF-8
    // bytes C3 A9, and the empty element b still reports both a start and an end.
    const auto result = Parse("<?xml version=\"1.0\"?><a k=\"v\">Fish &amp; chips<![CDATA[<x>]]>&#233;<b/>tail</a>", r);
    EXPECT_TRUE(result.ok) << result.error;
    EXPECT_EQ(r.log, "<a k=v>[Fish & chips<x>\xC3\xA9]<b></b>[tail]</a>");
}

// Entity a is ten letters and each of b to j is ten references to the one before, so b stands for
// 100 letters, c for 1,000 and j for 10,000,000,000. The document itself stays tiny, which means
// only a reader that refuses the nesting finishes this quickly.
std::string NestedEntityBomb()
{
    std::string laughs = "<!DOCTYPE r [<!ENTITY a \"aaaaaaaaaa\">";
    // The first pass writes ten bare ampersands as placeholders in each value, and the second
    // turns each into a full reference.
    for (char c = 'b'; c <= 'j'; ++c)
        laughs += std::string("<!ENTITY ") + c + " \"" + std::string(10, '&') + "\">";
    // The opening text, the entity's letter, a space and a quote take 12 characters, so the search
    // result plus 12 is the first placeholder. Replacing one character by three pushes the rest
    // along, which puts placeholder n at 3n from there.
    for (char c = 'b'; c <= 'j'; ++c) // each entity ten references to the one before
        for (std::size_t at = laughs.find(std::string("<!ENTITY ") + c) + 12, n = 0; n < 10; ++n)
            laughs.replace(at + n * 3, 1, std::string("&") + char(c - 1) + ";");
    return laughs + "]><r>&j;</r>";
}

// Writes a real file, since a missing one would hide a reader that does try to load it. The
// temporary stream closes at the end of its statement, so the content is on disk before the path
// is returned. The process id keeps parallel runs apart, and the caller removes the file.
std::string TempDtdWithSecret()
{
    const std::string dtd = (std::filesystem::temp_directory_path() / ("qor-xml-" + std::to_string(getpid()) + ".dtd")).string();
    std::ofstream(dtd) << "<!ENTITY secret \"FROM-THE-DTD\">";
    return dtd;
}

TEST(XmlParser, BadInputIsAnErrorThatExpandsAndLoadsNothing)
{
    const std::string dtd = TempDtdWithSecret();
    std::string deep;
    for (int i = 0; i < 64; ++i)
        deep += "<d>";
    for (int i = 0; i < 64; ++i)
        deep += "</d>";
    const std::string laughs = NestedEntityBomb();
    const struct {
        const char* what;
        std::string xml;
        // What the log must begin with, not the whole of it: elements ahead of the error may
        // already have been delivered. An empty string accepts any log.
        const char* partial;
    } rows[] = {
        {"empty", "", ""},
        {"not well-formed", "<a><b></a>", "<a><b>"},
        {"truncated", "<a><b>text", "<a><b>"},
        {"64 levels deep", deep, ""},
        {"an internal entity", "<!DOCTYPE r [<!ENTITY e \"EXPANDED\">]><r>&e;</r>", "<r>"},
        {"nested entities", laughs, "<r>"},
        {"an external DTD's entity", "<!DOCTYPE r SYSTEM \"" + dtd + "\"><r>&secret;</r>", "<r>"},
        {"an undeclared entity", "<r>&nothing;</r>", "<r>"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        Recorder r;
        const auto result = Parse(row.xml, r);
        EXPECT_FALSE(result.ok);
        EXPECT_FALSE(result.error.empty());
        EXPECT_EQ(r.log.find("EXPANDED"), std::string::npos);
        EXPECT_EQ(r.log.find("FROM-THE-DTD"), std::string::npos);
        // Four letters in a row can only come from expanding entity a, so this catches even one
        // level of the nested case.
        EXPECT_EQ(r.log.find("aaaa"), std::string::npos);
        // Searching backwards from position 0 can match only at the start, which makes this a
        // prefix test.
        EXPECT_EQ(r.log.rfind(row.partial, 0), 0u) << r.log;
    }
    // 64 levels: the outer 32 reach the delegate, then the reader stops.
    Recorder r;
    Parse(deep, r);
    EXPECT_EQ(r.log, [] { std::string s; for (int i = 0; i < 32; ++i) s += "<d>"; return s; }());
    std::remove(dtd.c_str());
}

TEST(XmlParser, FilesOverTheCapOrMissingAreRefusedUnread)
{
    const std::string path = (std::filesystem::temp_directory_path() / ("qor-xml-" + std::to_string(getpid()) + ".xml")).string();
    {
        // The inner scope closes the stream, so the whole file is written before it is parsed.
        std::ofstream out(path);
        out << "<r>" << std::string(10u << 20, 'x') << "</r>";
    }
    Recorder r;
    auto result = ParseXmlFile(path, r);
    EXPECT_FALSE(result.ok);
    // An empty log shows that the refusal came before the first event, and it lets the same
    // recorder serve the next parse.
    EXPECT_EQ(r.log, "");
    XmlParserLimits roomy;
    roomy.maxBytes = 11u << 20;
    result = ParseXmlFile(path, r, roomy);
    EXPECT_TRUE(result.ok) << result.error;
    // The 9 is three characters for the start tag, four for the end tag and two brackets. A second
    // text run would add two more, so the size also proves that 10 MiB of text arrived in one
    // piece.
    EXPECT_EQ(r.log.size(), (10u << 20) + 9);
    std::remove(path.c_str());
    result = ParseXmlFile(path, r);
    EXPECT_FALSE(result.ok);
}

// Overrides the prefixed callbacks without passing them on to the plain ones, so each element is
// logged once. A bar joins prefix and local name in place of the colon, showing that the reader
// split the name.
struct QualifiedRecorder : Recorder {
    bool comments = true;
    void DidStartQualifiedElement(const std::string& prefix, const std::string& localName,
                                  const std::vector<QualifiedAttribute>& attributes) override
    {
        log += "<" + (prefix.empty() ? "" : prefix + "|") + localName;
        for (const auto& a : attributes)
            log += " " + (a.prefix.empty() ? "" : a.prefix + "|") + a.localName + "=" + a.value;
        log += ">";
    }
    void DidEndQualifiedElement(const std::string& prefix, const std::string& localName) override
    {
        log += "</" + (prefix.empty() ? "" : prefix + "|") + localName + ">";
    }
    bool WantsCommentsAndInstructions() const override { return comments; }
    void FoundComment(const std::string& text) override { log += "{!" + text + "}"; }
    void FoundProcessingInstruction(const std::string& target, const std::string& data) override
    {
        log += "{?" + target + " " + data + "}";
    }
};

// Holds a comment and an instruction both inside the DTD and in the content; the expected logs
// contain only those in the content, and no namespace declarations among the attributes. The
// comment between x and y splits the text for a delegate that asks for comments, but not for a
// plain one.
constexpr const char* kPrefixedXml =
    "<?xml version=\"1.1\" standalone=\"yes\"?><!DOCTYPE s [<!-- in the DTD --><?dtd pi?>]>"
    "<svg:s xmlns:svg=\"urn:s\" xmlns:xlink=\"urn:x\"><svg:rect xlink:href=\"#a\" w=\"1\">x<!-- c -->y"
    "<?app do it?></svg:rect></svg:s>";

TEST(XmlParser, PrefixesCommentsAndInstructionsReachADelegateThatAsks)
{
    QualifiedRecorder q;
    const auto result = Parse(kPrefixedXml, q);
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(q.log, "<svg|s><svg|rect xlink|href=#a w=1>[x]{! c }[y]{?app do it}</svg|rect></svg|s>");
    // A delegate of the plain calls hears local names and whole text runs, as before.
    Recorder r;
    ASSERT_TRUE(Parse(kPrefixedXml, r).ok);
    EXPECT_EQ(r.log, "<s><rect href=#a w=1>[xy]</rect></s>");
}

TEST(XmlParser, ResultCarriesTheDeclarationsVersionAndStandaloneFlag)
{
    // An absent declaration gives an empty version, and an absent standalone attribute reads the
    // same as "no".
    const struct {
        const char* xml;
        const char* version;
        bool standalone;
    } rows[] = {
        {"<r/>", "", false},
        {"<?xml version=\"1.0\"?><r/>", "1.0", false},
        {"<?xml version=\"1.0\" standalone=\"yes\"?><r/>", "1.0", true},
        {"<?xml version=\"1.0\" standalone=\"no\"?><r/>", "1.0", false},
        {"<?xml version=\"1.1\" encoding=\"UTF-8\"?><r/>", "1.1", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.xml);
        Recorder r;
        const auto result = Parse(row.xml, r);
        ASSERT_TRUE(result.ok) << result.error;
        EXPECT_EQ(result.version, row.version);
        EXPECT_EQ(result.standalone, row.standalone);
    }
}

TEST(XmlParser, PlainInternalEntitiesExpandOnlyWhenAllowedAndWithinTheLimits)
{
    // Uses entities in a namespace declaration, an attribute and text, because each place has to
    // expand them. In the text, two expansions around an escaped ampersand must still form one
    // run.
    const std::string plain = "<!DOCTYPE r [<!ENTITY e \"EXPANDED\"><!ENTITY ns \"urn:n\">]>"
                              "<r xmlns=\"&ns;\" a=\"[&e;]\">&e;&amp;&e;</r>";
    Recorder off;
    EXPECT_FALSE(Parse(plain, off).ok);
    EXPECT_EQ(off.log.find("EXPANDED"), std::string::npos);

    XmlParserLimits on;
    on.internalEntities = true;
    Recorder r;
    const auto result = Parse(plain, r, on);
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(r.log, "<r a=[EXPANDED]>[EXPANDED&EXPANDED]</r>");

    const std::string dtd = TempDtdWithSecret();
    std::string many = "<!DOCTYPE r [";
    // Counts from e0 to e1000, which is 1,001 declarations. None is referenced, so declaring them
    // is enough to be refused.
    for (int i = 0; i <= 1000; ++i)
        many += "<!ENTITY e" + std::to_string(i) + " \"x\">";
    many += "]><r/>";
    // Each entity of 60,000 characters is below 64 KB, so that limit does not trigger; three
    // references would yield 180,000 characters from a document of little over 60,000.
    std::string amplified = "<!DOCTYPE r [<!ENTITY big \"" + std::string(60000, 'B') + "\">]><r>";
    for (int i = 0; i < 3; ++i)
        amplified += "&big;";
    amplified += "</r>";
    const struct {
        const char* what;
        std::string xml;
    } refused[] = {
        {"nested entities", NestedEntityBomb()},
        {"an external DTD's entity", "<!DOCTYPE r SYSTEM \"" + dtd + "\"><r>&secret;</r>"},
        {"an external entity", "<!DOCTYPE r [<!ENTITY x SYSTEM \"" + dtd + "\">]><r>&x;</r>"},
        {"a parameter entity", "<!DOCTYPE r [<!ENTITY % p \"<!ENTITY q 'EXPANDED'>\"> %p;]><r>&q;</r>"},
        {"an unparsed entity", "<!DOCTYPE r [<!NOTATION n SYSTEM \"n\"><!ENTITY u SYSTEM \"u\" NDATA n>]><r a=\"&u;\"/>"},
        {"markup in an entity", "<!DOCTYPE r [<!ENTITY m \"<b>EXPANDED</b>\">]><r>&m;</r>"},
        {"1,001 declarations", many},
        {"an entity over 64 KB", "<!DOCTYPE r [<!ENTITY e \"" + std::string(70000, 'B') + "\">]><r>&e;</r>"},
        {"more expanded than read", amplified},
    };
    for (const auto& row : refused) {
        SCOPED_TRACE(row.what);
        Recorder bad;
        const auto failed = Parse(row.xml, bad, on);
        EXPECT_FALSE(failed.ok);
        EXPECT_FALSE(failed.error.empty());
        EXPECT_EQ(bad.log.find("EXPANDED"), std::string::npos);
        EXPECT_EQ(bad.log.find("FROM-THE-DTD"), std::string::npos);
        EXPECT_EQ(bad.log.find("aaaa"), std::string::npos);
        // Some text may be delivered before the error, but never as much as three full copies of
        // the large entity.
        EXPECT_LT(bad.log.size(), std::size_t(3 * 60000)) << bad.log.size();
    }
    std::remove(dtd.c_str());
}

} // namespace

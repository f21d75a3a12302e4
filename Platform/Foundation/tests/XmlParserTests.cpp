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
    const auto result = Parse("<?xml version=\"1.0\"?><a k=\"v\">Fish &amp; chips<![CDATA[<x>]]>&#233;<b/>tail</a>", r);
    EXPECT_TRUE(result.ok) << result.error;
    EXPECT_EQ(r.log, "<a k=v>[Fish & chips<x>\xC3\xA9]<b></b>[tail]</a>");
}

TEST(XmlParser, BadInputIsAnErrorThatExpandsAndLoadsNothing)
{
    const std::string dtd = (std::filesystem::temp_directory_path() / ("qor-xml-" + std::to_string(getpid()) + ".dtd")).string();
    std::ofstream(dtd) << "<!ENTITY secret \"FROM-THE-DTD\">";
    std::string deep;
    for (int i = 0; i < 64; ++i)
        deep += "<d>";
    for (int i = 0; i < 64; ++i)
        deep += "</d>";
    std::string laughs = "<!DOCTYPE r [<!ENTITY a \"aaaaaaaaaa\">";
    for (char c = 'b'; c <= 'j'; ++c)
        laughs += std::string("<!ENTITY ") + c + " \"" + std::string(10, '&') + "\">";
    for (char c = 'b'; c <= 'j'; ++c) // each entity ten references to the one before
        for (std::size_t at = laughs.find(std::string("<!ENTITY ") + c) + 12, n = 0; n < 10; ++n)
            laughs.replace(at + n * 3, 1, std::string("&") + char(c - 1) + ";");
    laughs += "]><r>&j;</r>";
    const struct {
        const char* what;
        std::string xml;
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
        EXPECT_EQ(r.log.find("aaaa"), std::string::npos);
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
        std::ofstream out(path);
        out << "<r>" << std::string(10u << 20, 'x') << "</r>";
    }
    Recorder r;
    auto result = ParseXmlFile(path, r);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(r.log, "");
    XmlParserLimits roomy;
    roomy.maxBytes = 11u << 20;
    result = ParseXmlFile(path, r, roomy);
    EXPECT_TRUE(result.ok) << result.error;
    EXPECT_EQ(r.log.size(), (10u << 20) + 9);
    std::remove(path.c_str());
    result = ParseXmlFile(path, r);
    EXPECT_FALSE(result.ok);
}

} // namespace

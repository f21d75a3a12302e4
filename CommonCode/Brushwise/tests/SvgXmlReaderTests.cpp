// The pull XML reader over the house parser: the walk of elements, text and comments,
// names with prefixes, attributes in file order, the declaration, and bad input that
// fails with the reader left untouched.
#include "Brushwise/Draw/IO/XmlReader.h"

#include "Fundamentals/TextEncodings.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

using namespace QorSoftware;
using namespace QorSoftware::Xml;
using QorSoftware::Brushwise::ReadAttributes;

// A failed creation is recorded with at most 200 characters of the XML, and the pointer comes back
// null. Callers check it with ASSERT before using it.
std::unique_ptr<IXmlReader> ReaderOver(const std::string& xml)
{
    std::unique_ptr<IXmlReader> reader;
    EXPECT_EQ(CreateXmlReaderOnBytes(reader, xml.data(), xml.size()), kXmlReaderOk) << xml.substr(0, 200);
    return reader;
}

// The whole walk as text: "E name", "T value", "/E name", "? " for a node that leaves
// the type as it was, then the result of one more Read after the end.
std::string Walk(IXmlReader& reader)
{
    std::string log;
    // The limit turns a reader that does not reach its end into a readable result instead of a
    // test that hangs.
    for (int guard = 0; guard < 1000; ++guard) {
        // Reset for each step to a value that is no node type. Otherwise a node that leaves the
        // type alone would be logged as a repeat of the one before it.
        XmlNodeType type = XmlNodeType(-7);
        const std::int32_t r = reader.Read(&type);
        if (r == kXmlReaderNoMoreNodes) {
            log += "end";
            // The end has to be stable: a further Read must report it again and not start over or
            // give another node.
            log += reader.Read(&type) == kXmlReaderNoMoreNodes ? "" : " (then more)";
            return log;
        }
        if (type == Element)
            log += "E " + reader.GetElementName()->Combined() + (reader.IsEmptyElement() ? " (empty)" : "") + ", ";
        else if (type == EndElement)
            log += "/E " + reader.GetElementName()->Combined() + ", ";
        else if (type == Text)
            log += "T " + *reader.GetValue() + ", ";
        else
            log += "?, ";
    }
    return log + "no end";
}

TEST(SvgXmlReader, WalksElementsTextAndCommentsInDocumentOrder)
{
    const struct {
        const char* xml;
        // An empty element gives two steps, an Element with IsEmptyElement true and then its own
        // EndElement, so code that counts depth can treat it like any other. Comments and
        // processing instructions take a step too, shown as "?". The names keep the prefix written
        // in the file.
        const char* walk;
    } rows[] = {
        {"<svg/>", "E svg (empty), /E svg, end"},
        {"<a>t<b/></a>", "E a, T t, E b (empty), /E b, /E a, end"},
        {"<r><a/><!-- note --><b/></r>", "E r, E a (empty), /E a, ?, E b (empty), /E b, /E r, end"},
        {"<r><?app data?></r>", "E r, ?, /E r, end"},
        // White-space-only runs are dropped, so a group with a line break is empty.
        {"<svg>\n  <g>\n</g>\n</svg>", "E svg, E g (empty), /E g, /E svg, end"},
        {"<s:svg xmlns:s=\"urn:s\"><s:rect/></s:svg>", "E s:svg, E s:rect (empty), /E s:rect, /E s:svg, end"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.xml);
        auto reader = ReaderOver(row.xml);
        ASSERT_TRUE(reader);
        EXPECT_EQ(Walk(*reader), row.walk);
    }
}

TEST(SvgXmlReader, NamesAttributesAndValuesFollowTheCursor)
{
    // The rectangle holds text directly and also inside a child, which shows that the value of an
    // element joins the text of its descendants: "in" and "side" become "inside".
    auto reader = ReaderOver("<svg:svg xmlns:svg=\"urn:s\" xmlns:xlink=\"urn:x\"><svg:rect xlink:href=\"#a\" w=\"1\">"
                             "in<b>side</b></svg:rect><plain/></svg:svg>");
    ASSERT_TRUE(reader);
    // Before any Read there is no node and no attribute.
    EXPECT_FALSE(reader->GetElementName());
    EXPECT_FALSE(reader->MoveToNextAttribute());
    EXPECT_FALSE(reader->MoveToElement());
    XmlNodeType type{};
    ASSERT_EQ(reader->Read(&type), kXmlReaderOk);
    ASSERT_EQ(reader->Read(nullptr), kXmlReaderOk); // a null type pointer still advances
    const auto name = reader->GetElementName();
    ASSERT_TRUE(name);
    EXPECT_EQ(name->prefix, "svg");
    EXPECT_EQ(name->localName, "rect");
    EXPECT_EQ(name->Combined(), "svg:rect");
    // An empty prefix adds no colon, so the combined name is just the local one.
    EXPECT_EQ((ElementName{"", "rect"}.Combined()), "rect");

    const auto attributes = ReadAttributes(reader.get());
    // Only the two attributes written on the rectangle count. The namespace declarations belong to
    // the root and do not show up here.
    ASSERT_EQ(attributes.size(), 2u);
    EXPECT_EQ(attributes[0].name.prefix, "xlink");
    EXPECT_EQ(attributes[0].name.localName, "href");
    EXPECT_EQ(*attributes[0].value, "#a");
    EXPECT_EQ(attributes[1].name.Combined(), "w");
    EXPECT_EQ(*attributes[1].value, "1");
    // After ReadAttributes the value is the element's text and no attribute is left.
    EXPECT_EQ(*reader->GetValue(), "inside");
    EXPECT_FALSE(reader->GetAttribute());
    EXPECT_TRUE(reader->MoveToElement());
    EXPECT_FALSE(reader->IsDefault());

    // Reading the attributes has not moved the reader through the document, so the next node is
    // the first text inside the rectangle.
    ASSERT_EQ(reader->Read(&type), kXmlReaderOk);
    ASSERT_EQ(type, Text);
    EXPECT_FALSE(reader->MoveToFirstAttribute());
    // On a text node the name is present but empty, unlike before the first Read, when there is
    // none at all.
    EXPECT_EQ(reader->GetElementName()->Combined(), "");
    // Skips the rest of the rectangle. The loop also ends when Read stops giving kXmlReaderOk, so
    // a missing element makes the checks below fail and does not hang.
    while (reader->Read(&type) == kXmlReaderOk && !(type == Element && reader->GetElementName()->localName == "plain")) {
    }
    // No attributes is a normal case: the result is an empty list and not an exception.
    EXPECT_TRUE(ReadAttributes(reader.get()).empty());
    EXPECT_FALSE(reader->MoveToFirstAttribute());
}

// Announces one attribute more than it gives.
struct ShortReader final : IXmlReader {
    // Both counters are read by the test or by the reader itself: calls decides which answer
    // GetAttribute gives, and moveToElement shows whether ReadAttributes went back to the element.
    int calls = 0, moveToElement = 0;
    bool MoveToFirstAttribute() override { return true; }
    optional<ElementName> GetElementName() override { return nullopt; }
    bool IsDefault() override { return false; }
    optional<std::vector<Attribute>> GetXmlDeclarationAttributes() override { return nullopt; }
    optional<Attribute> GetAttribute() override
    {
        // Only the first call has an attribute. As MoveToNextAttribute keeps answering true,
        // ReadAttributes must stop at the missing one or it would loop forever.
        if (calls++ == 0)
            return Attribute{{"", "a"}, std::string("1")};
        return nullopt;
    }
    optional<std::string> GetValue() override { return nullopt; }
    bool MoveToNextAttribute() override { return true; }
    bool MoveToElement() override { return ++moveToElement, true; }
    std::int32_t Read(XmlNodeType*) override { return kXmlReaderNoMoreNodes; }
    bool IsEmptyElement() override { return true; }
};

TEST(SvgXmlReader, ReadAttributesThrowsWhenAnAnnouncedAttributeIsMissing)
{
    ShortReader reader;
    try {
        ReadAttributes(&reader);
        FAIL() << "no exception";
    } catch (const XmlReaderException& e) {
        EXPECT_EQ(e.message, "Failed during ReadAttributes in function expecting attributes.");
        // The literal is too large for a signed 32-bit integer, so it is cast to the type of the
        // code, where it is negative.
        EXPECT_EQ(e.code, std::int32_t(0x80004005u));
    }
    // The exception leaves before the step back to the element, so after a failure the reader is
    // still among the attributes.
    EXPECT_EQ(reader.moveToElement, 0);
}

// The order of the result is fixed and not that of the file, where version comes first. A missing
// standalone reads as "no". Without any declaration there are still two entries, and the version
// is empty.
TEST(SvgXmlReader, DeclarationGivesStandaloneThenVersion)
{
    const struct {
        const char* xml;
        const char* standalone;
        const char* version;
    } rows[] = {
        {"<?xml version=\"1.0\" standalone=\"yes\"?><svg/>", "yes", "1.0"},
        {"<?xml version=\"1.1\" standalone=\"no\"?><svg/>", "no", "1.1"},
        {"<?xml version=\"1.0\"?><svg/>", "no", "1.0"},
        {"<svg/>", "no", ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.xml);
        auto reader = ReaderOver(row.xml);
        ASSERT_TRUE(reader);
        // Asked before any Read: the declaration is available from the start and is not a node of
        // the walk.
        const auto declaration = reader->GetXmlDeclarationAttributes();
        ASSERT_TRUE(declaration);
        ASSERT_EQ(declaration->size(), 2u);
        EXPECT_EQ((*declaration)[0].name.Combined(), "standalone");
        EXPECT_EQ(*(*declaration)[0].value, row.standalone);
        EXPECT_EQ((*declaration)[1].name.Combined(), "version");
        EXPECT_EQ(*(*declaration)[1].value, row.version);
    }
}

TEST(SvgXmlReader, FileWithEntityNamespacesAndADoctypeReadsWithoutLoadingAnything)
{
    std::unique_ptr<IXmlReader> reader;
    const std::string path = std::string(QOR_TEST_DATA_DIR) + "/svg/prefixed_entities.svg";
    ASSERT_EQ(CreateXmlReaderOnFile(reader, Utf8ToUtf16(path).c_str()), kXmlReaderOk);
    // The walk starts at the root element, so the DOCTYPE takes no step of its own.
    EXPECT_EQ(Walk(*reader), "E svg:svg, ?, E svg:rect (empty), /E svg:rect, E svg:use (empty), /E svg:use, /E svg:svg, end");
    // The walk has used up the first reader, which only moves forward, so the attributes need a
    // second one over the same file.
    auto again = std::unique_ptr<IXmlReader>();
    ASSERT_EQ(CreateXmlReaderOnFile(again, Utf8ToUtf16(path).c_str()), kXmlReaderOk);
    XmlNodeType type{};
    // Three steps reach the rectangle: the root, the node shown as "?" in the walk above, and then
    // the rectangle itself.
    again->Read(&type);
    again->Read(&type);
    again->Read(&type);
    ASSERT_EQ(again->GetElementName()->localName, "rect");
    const auto attributes = ReadAttributes(again.get());
    ASSERT_EQ(attributes.size(), 5u);
    EXPECT_EQ(*attributes[4].value, "fill:#ff0000;stroke:blue");
}

TEST(SvgXmlReader, BadInputFailsAndLeavesTheReaderUntouched)
{
    // The process id in the name keeps test runs that go on at the same time from sharing a file.
    const std::string dtd = (std::filesystem::temp_directory_path() / ("qor-svgxml-" + std::to_string(getpid()) + ".dtd")).string();
    // The temporary stream is closed at the end of this statement, so the DTD is complete on disk
    // before a parser could look for it. The entity in it must not be resolved, and the document
    // that uses it has to fail.
    std::ofstream(dtd) << "<!ENTITY secret \"FROM-THE-DTD\">";
    // The inner entity is ten letters and the outer one repeats it ten times, only 100 characters
    // in all. The document must be refused even at this small size.
    std::string bomb = "<!DOCTYPE r [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">]><r>&b;</r>";
    std::string deep;
    for (int i = 0; i < 10000; ++i)
        deep += "<g>";
    for (int i = 0; i < 10000; ++i)
        deep += "</g>";
    // Many attributes on one element are accepted, in contrast to the deep nesting above, which
    // must be refused.
    std::string manyAttributes = "<r";
    for (int i = 0; i < 100000; ++i)
        manyAttributes += " a" + std::to_string(i) + "=\"1\"";
    manyAttributes += "/>";
    const struct {
        const char* what;
        std::string xml;
        int ok; // 1 reads, 0 fails, -1 either (the reader stays untouched on a failure)
    } rows[] = {
        {"0 bytes", "", 0},
        {"not well-formed", "<a><b></a>", 0},
        {"truncated inside a tag", "<svg><rect x=\"1", 0},
        {"an attribute repeated", "<svg a=\"1\" a=\"2\"/>", 0},
        {"an external DTD's entity", "<!DOCTYPE r SYSTEM \"" + dtd + "\"><r>&secret;</r>", 0},
        {"the nested-entity bomb", bomb, 0},
        {"10,000 nested elements", deep, 0},
        {"a name that is not UTF-8", "<r\xff/>", 0},
        {"a DOCTYPE with public and system identifiers", "<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 1.1//EN\" \"" + dtd + "\"><svg/>", 1},
        {"declared UTF-16 but written in 8 bits", "<?xml version=\"1.0\" encoding=\"UTF-16\"?><svg/>", -1},
        {"ISO-8859-1", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><svg t=\"\xe9\"/>", 1},
        {"a byte-order mark", "\xEF\xBB\xBF<svg/>", 1},
        {"100,000 attributes", manyAttributes, 1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // The pointer starts out holding a reader, and its address is remembered. A failed
        // creation must leave that same object in place, neither replaced nor reset to null.
        auto sentinel = std::unique_ptr<IXmlReader>(new Brushwise::XmlReaderOSX({}));
        IXmlReader* before = sentinel.get();
        const std::int32_t r = CreateXmlReaderOnBytes(sentinel, row.xml.data(), row.xml.size());
        if (row.ok == 0) {
            EXPECT_EQ(r, kXmlReaderFailed);
        }
        // Rows marked -1 may go either way, but a failure must still be kXmlReaderFailed with the
        // old reader kept. So this branch follows the actual result and not the table.
        if (r != kXmlReaderOk) {
            EXPECT_EQ(r, kXmlReaderFailed);
            EXPECT_EQ(sentinel.get(), before);
        } else {
            ASSERT_EQ(r, kXmlReaderOk);
            EXPECT_NE(Walk(*sentinel).find("end"), std::string::npos);
        }
    }
    std::remove(dtd.c_str());
}

TEST(SvgXmlReader, FilesUnreadableOrOverTheCapFail)
{
    const std::string path = (std::filesystem::temp_directory_path() / ("qor-svgxml-" + std::to_string(getpid()) + ".svg")).string();
    {
        std::ofstream out(path, std::ios::binary);
        // The two tags take 5 and 6 characters, hence the 11: the file is exactly one byte over
        // the cap. It is well-formed, so its size is the only reason to refuse it.
        out << "<svg>" << std::string(kXmlReaderMaxBytes + 1 - 11, ' ') << "</svg>";
    }
    EXPECT_EQ(std::filesystem::file_size(path), kXmlReaderMaxBytes + 1);
    std::unique_ptr<IXmlReader> reader;
    EXPECT_EQ(CreateXmlReaderOnFile(reader, Utf8ToUtf16(path).c_str()), kXmlReaderFailed);
    EXPECT_FALSE(reader);
    std::remove(path.c_str());
    // The same path again, now that the file is deleted, and then a null path. All three failures
    // give the same code.
    EXPECT_EQ(CreateXmlReaderOnFile(reader, Utf8ToUtf16(path).c_str()), kXmlReaderFailed);
    EXPECT_EQ(CreateXmlReaderOnFile(reader, nullptr), kXmlReaderFailed);
    // Still null after the three calls, so none of them left a partly built reader behind.
    EXPECT_FALSE(reader);
}

} // namespace

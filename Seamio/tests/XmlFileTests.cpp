// ".xml" pattern documents: the header around the class section, the brand's
// format state, the refusals of the loader and the checked reads and writes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "MemoryFile.h"
#include "Platform/Foundation/tests/CommandRunner.h"
#include "SeamioTestLibrary.h"
#include "TempHome.h"
#include "Seamio/Interfaces/ifcSDNormalPatternFactory.h"
#include "Seamio/PatternModel/SDLibraryLimits.h"
#include "Seamio/Spx/SDF_SPxFormat.h"
#include "Seamio/Storage/SDF_Storage.h"
#include "Seamio/Xml/SDF_XMLFile.h"
#include "Seamio/Xml/SDF_XMLLoad.h"
#include "Seamio/Xml/SDF_XMLParser.h"
#include "Seamio/Xml/SDF_XMLSave.h"
#include "Seamio/Xml/XMLHelper.h"
#include "XmlTestSupport.h"

namespace {
// The bytes a saved document must start with; header() also builds loadable documents from them.
// The line feed belongs to the constant because the reader counts a row only where a line feed
// ends it.
constexpr const char* kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?>\n";

// A class section that records the format state it was written under; reading
// it back checks that the loader set the same state again.
class StampParser : public SDF_XMLParser {
public:
    using SDF_XMLParser::SDF_XMLParser;
    using SDF_XMLParser::Deserialize;
    // Static because makeStamp builds the parser inside a save or load, where the test holds no
    // pointer to it. SetUp clears both switches, so a value set by one test does not reach the
    // next.
    static inline bool failSerialize = false;
    static inline bool failDeserialize = false;
    int Serialize(XMLHelper* xml, ifcSDPattern*) override
    {
        xml->Begin("PT001");
        serializeDataHeader(xml, getClassId(), getVersion());
        // US001 is a global that follows the brand, so the number written here shows which state
        // was in force during the save: 1 for brand 1, 2 for brand 2.
        xml->WriteInt("Stamp", SDF_SPX_VERSION_US001);
        xml->End("PT001");
        // The failure comes after the whole section has been written, so the caller can learn of
        // it only from the returned 0.
        return failSerialize ? 0 : 1;
    }
    bool Deserialize(XMLHelper* xml, ifcSDPattern*& pattern) override
    {
        std::int32_t stamp = -1;
        // A missing Stamp and a different one both count as failure. A document stamped 2 parses
        // only if the loader has already set US001 to 2 from the file class.
        if (!xml->GetScoopeValue("", "Stamp", stamp) || stamp != SDF_SPX_VERSION_US001) return false;
        pattern = ifcSDNormalPatternFactory::Instance()->Create();
        // With the switch on, the pattern already exists when false is returned, so the loader
        // meets a result it must not pass on.
        return !failDeserialize;
    }
};
// One maker serves both class ids that SetUp installs, since the id and version arrive as
// arguments and go straight into the parser.
SDF_XMLParser* makeStamp(std::uint16_t classId, std::uint8_t version) { return new StampParser(classId, version); }

// A file that reads a few bytes, then fails without reaching its end.
class FailingReadFile : public MemoryFile {
public:
    using MemoryFile::MemoryFile;
    using MemoryFile::Read;
    unsigned int Read(unsigned char* buffer, unsigned int count) override
    {
        // The first call hands over at most 10 bytes, each later one none. Of a saved document
        // that is "<?xml vers", which holds no line feed and therefore makes no row.
        if (m_reads++ > 0) return 0;
        return MemoryFile::Read(buffer, count < 10 ? count : 10);
    }
    // The end is denied forever, so a reader that waits only for the end of the file would loop;
    // it has to stop at the read of 0 bytes.
    int IsEOF() override { return 0; }

private:
    int m_reads = 0;
};

// A file that takes fewer bytes than it is given.
class ShortWriteFile : public MemoryFile {
public:
    using MemoryFile::Write;
    unsigned int Write(unsigned char* buffer, unsigned int count) override
    {
        // One byte is held back from each write: 100 bytes offered are passed on as 99, and a
        // single byte as none. A writer notices only if it compares the returned count with the
        // one it passed.
        return count > 1 ? MemoryFile::Write(buffer, count - 1) : 0;
    }
};

// A file that claims more bytes than a document may hold.
class HugeFile : public MemoryFile {
public:
    using MemoryFile::MemoryFile;
    // One above the limit is the smallest size that must be refused. The bytes behind it may form
    // a valid document, so the refusal has to come from the size.
    void GetSize(unsigned int& size) override { size = SDF_XMLFile::kMaxDocumentSize + 1; }
};

std::vector<unsigned char> bytesOf(const std::string& text) { return {text.begin(), text.end()}; }
std::string textOf(const std::vector<unsigned char>& bytes) { return {bytes.begin(), bytes.end()}; }

// Wraps the given value lines in a complete SPXHeader but leaves the root open. The caller adds
// classSection(), which closes the root, or another ending to get a broken document.
std::string header(const std::string& values)
{
    return std::string(kDeclaration) + "<SeamRoot>\n  <SPXHeader>\n" + values + "  </SPXHeader>\n";
}
// 1793 is 0x0701, one of the ids that have makeStamp installed. The fixed Stamp of 2 fits file
// class 258; under 257 the loader sets US001 to 1 and StampParser would refuse the section.
std::string classSection(int classId = 1793, const std::string& extra = "    <Version>1</Version>\n")
{
    return "  <PT001>\n    <ClassId>" + std::to_string(classId) + "</ClassId>\n" + extra +
           "    <Stamp>2</Stamp>\n  </PT001>\n</SeamRoot>\n"; // a brand-2 file's user-settings version
}
} // namespace

// Runs the storage, the saver and the loader against StampParser instead of the real class
// parsers, so the tests see only the document around the class section. The parser makers, the
// produced-by text and the format versions are global state: SetUp puts the first two in place and
// TearDown takes them back, while the versions are set by each save or load.
class XmlFile : public TempHome {
protected:
    void SetUp() override
    {
        TempHome::SetUp();
        SD_PRODUCED_BY_STR = "Produced with QOR_SD library";
        // The returned makers are kept in installation order: previous[0] belongs to 0x0701 and
        // previous[1] to 0x0702, and TearDown relies on those positions.
        for (std::uint16_t id : {0x0701, 0x0702}) previous.push_back(SDF_XMLParser::InstallParserMaker(id, makeStamp));
        storage.SetBrandLock(false);
        StampParser::failSerialize = StampParser::failDeserialize = false;
    }
    void TearDown() override
    {
        // The makers outlive the fixture object, so without this step later tests in the same
        // process would still get StampParser.
        SDF_XMLParser::InstallParserMaker(0x0701, previous[0]);
        SDF_XMLParser::InstallParserMaker(0x0702, previous[1]);
        SD_PRODUCED_BY_STR = nullptr;
        TempHome::TearDown();
    }
    // Takes a plain int so that tests can also ask for brands that must be refused, such as 0 and
    // 3.
    std::unique_ptr<ifcSDPattern> pattern(int brand)
    {
        std::unique_ptr<ifcSDPattern> p(ifcSDNormalPatternFactory::Instance()->Create());
        p->SetBrand(static_cast<SL_PRODUCT_BRAND>(brand));
        return p;
    }
    std::string saved(int brand)
    {
        MemoryFile file;
        auto p = pattern(brand);
        // EXPECT and not ASSERT, because a fatal assertion needs a function that returns void.
        // After a failed save the caller gets whatever bytes were written.
        EXPECT_EQ(storage.SavePattern(&file, ".xml", p.get()), 0);
        return textOf(file.bytes());
    }
    // The loader's result and code for a document.
    std::pair<bool, int> load(const std::string& document)
    {
        MemoryFile file(bytesOf(document));
        ifcSDPattern* read = nullptr;
        const bool ok = loader.Load(&file, read);
        // Checked on each load: success comes with a pattern and failure with none. A loader that
        // fails but still hands out a pattern is caught here.
        EXPECT_EQ(ok, read != nullptr);
        delete read;
        return {ok, loader.GetErrorCode()};
    }
    void setMachineBrand(unsigned short brand)
    {
        // Reads the whole configuration, changes the brand and writes it back, so the other
        // settings keep their values.
        SERVICE_LAYER_CFG_T cfg = ifcServiceLayerLib::Instance()->GetConfiguration();
        cfg.productBrand = brand;
        ifcServiceLayerLib::Instance()->SetConfiguration(cfg);
    }

    std::vector<SDF_XMLParser::Maker> previous;
    // Members are built in the order of declaration and destroyed in reverse, so the library
    // exists before the storage, saver and loader and goes after them.
    SeamioTestLibrary library{true};
    SDF_Storage storage;
    SDF_XMLSave saver;
    SDF_XMLLoad loader;
};

TEST_F(XmlFile, GoldenDocumentOfTheHeaderAroundTheClassSection)
{
    // Compared byte for byte, indentation and line feeds included. 257 is 0x0101, whose low byte
    // is the brand, and 1793 is the class id 0x0701 in decimal.
    const std::string golden = std::string(kDeclaration) +
                               "<SeamRoot>\n"
                               "  <SPXHeader>\n"
                               "    <SPX_FormatCode>%spx%</SPX_FormatCode>\n"
                               "    <SPX_CLASS_ID_ZQV>257</SPX_CLASS_ID_ZQV>\n"
                               "    <SPX_CLASS_VERSION_ZQV>1</SPX_CLASS_VERSION_ZQV>\n"
                               "    <ProducedBy>Produced with QOR_SD library</ProducedBy>\n"
                               "  </SPXHeader>\n"
                               "  <PT001>\n"
                               "    <ClassId>1793</ClassId>\n"
                               "    <Version>1</Version>\n"
                               "    <Stamp>1</Stamp>\n"
                               "  </PT001>\n"
                               "</SeamRoot>\n";
    EXPECT_EQ(saved(SL_PRODUCT_BRAND_MOLNE), golden);
    EXPECT_EQ(saver.GetErrorCode(), 0);
    xmltest::Seed("brand1.xml", golden);
    xmltest::Seed("brand2.xml", saved(SL_PRODUCT_BRAND_BC));
    // a save refused for want of a parser leaves the next document as it was
    auto sequenceless = pattern(SL_PRODUCT_BRAND_MOLNE);
    // Installing null takes the parser away and returns the maker that was there, which is put
    // back before the last save.
    const SDF_XMLParser::Maker pt001 = SDF_XMLParser::InstallParserMaker(0x0701, nullptr);
    MemoryFile refused;
    EXPECT_FALSE(saver.Save(&refused, sequenceless.get()));
    EXPECT_EQ(saver.GetErrorCode(), 3);
    // No byte reaches the file, so the parser must be looked up before writing starts.
    EXPECT_TRUE(refused.bytes().empty());
    SDF_XMLParser::InstallParserMaker(0x0701, pt001);
    EXPECT_EQ(saved(SL_PRODUCT_BRAND_MOLNE), golden);

    // The temporary MemoryFile lives until the end of the full expression, so the raw pointer
    // stays valid for the whole call. The upper-case extension must find the same loader.
    std::unique_ptr<ifcSDPattern> back(storage.LoadPattern(std::make_unique<MemoryFile>(bytesOf(golden)).get(), ".XML"));
    EXPECT_NE(back, nullptr);
    EXPECT_EQ(storage.GetErrorCode(), 0);
}

TEST_F(XmlFile, BrandDecidesTheFileClassAndTheSettingsVersions)
{
    struct Case {
        int patternBrand;
        bool locked;
        unsigned short machineConfig; // the configuration's code: 1 is brand 2, 2 is brand 1
        const char* fileClass; // null: refused with code 4
        int us001, us002, op001;
    };
    // Unlocked, the pattern's brand decides; locked, the machine's does, so {1, true, 1} is a
    // brand 1 pattern that is saved as brand 2 with file class 258 (0x0102). The brand that
    // decides gets no substitute: pattern brand 0 is refused although the machine has a valid one,
    // and so is machine code 0 under the lock.
    const Case cases[] = {
        {1, false, 2, "257", 1, 2, 1},
        {2, false, 1, "258", 2, 2, 2},
        {1, true, 1, "258", 2, 2, 2},
        {2, true, 2, "257", 1, 2, 1},
        {0, false, 2, nullptr, 0, 0, 0},
        {3, false, 2, nullptr, 0, 0, 0},
        {1, true, 0, nullptr, 0, 0, 0},
    };
    for (const Case& c : cases) {
        setMachineBrand(c.machineConfig);
        storage.SetBrandLock(c.locked);
        MemoryFile file;
        auto p = pattern(c.patternBrand);
        const bool ok = saver.Save(&file, p.get());
        // Fatal because the lines below build a string from c.fileClass, which is null in the rows
        // that expect a refusal.
        ASSERT_EQ(ok, c.fileClass != nullptr) << c.patternBrand << c.locked;
        if (!ok) {
            EXPECT_EQ(saver.GetErrorCode(), 4);
            EXPECT_TRUE(file.bytes().empty());
            continue;
        }
        const std::string doc = textOf(file.bytes());
        EXPECT_NE(doc.find(std::string("<SPX_CLASS_ID_ZQV>") + c.fileClass + "</SPX_CLASS_ID_ZQV>"), std::string::npos);
        EXPECT_EQ(SDF_SPX_VERSION_US001, c.us001);
        EXPECT_EQ(SDF_SPX_VERSION_US002, c.us002);
        EXPECT_EQ(SDF_SPX_VERSION_OP001, c.op001);
        // the same brand decision on loading brings the same state back
        SDF_SPX_VERSION_US001 = 9;
        // No row uses the version 9 set just before, so StampParser accepts its Stamp only if the
        // loader has replaced the 9 before the parser runs.
        EXPECT_EQ(load(doc), std::make_pair(true, 0)) << doc;
    }
    // With both arguments null the code is 1, so the file is checked first; a null pattern with a
    // usable file gives 4, the same code as a pattern without a valid brand.
    EXPECT_FALSE(saver.Save(nullptr, static_cast<ifcSDPattern*>(nullptr)));
    EXPECT_EQ(saver.GetErrorCode(), 1);
    MemoryFile file;
    EXPECT_FALSE(saver.Save(&file, static_cast<ifcSDPattern*>(nullptr)));
    EXPECT_EQ(saver.GetErrorCode(), 4);
}

TEST_F(XmlFile, LoaderRefusalsAndTheirCodes)
{
    const std::string goodHeader = "    <SPX_FormatCode>%spx%</SPX_FormatCode>\n"
                                   "    <SPX_CLASS_ID_ZQV>258</SPX_CLASS_ID_ZQV>\n"
                                   "    <SPX_CLASS_VERSION_ZQV>1</SPX_CLASS_VERSION_ZQV>\n"
                                   "    <ProducedBy>x</ProducedBy>\n";
    // Builds the header with the older key names ClassId and ClassVersion in place of the SPX_
    // keys, and can leave out ProducedBy.
    auto values = [](const char* id, const char* version, bool producedBy = true) {
        return std::string("    <ClassId>") + id + "</ClassId>\n    <ClassVersion>" + version + "</ClassVersion>\n" +
               (producedBy ? "    <ProducedBy>p</ProducedBy>\n" : "");
    };
    std::string crlf = header(goodHeader) + classSection();
    // The insertion moves the line feed one place on, so the search resumes two places after the
    // old position: in "a\nb" it is found at 1, stands at 2 afterwards, and the next search starts
    // at 3. Resuming any earlier would find the same line feed again.
    for (std::size_t at = 0; (at = crlf.find('\n', at)) != std::string::npos; at += 2) crlf.insert(at, "\r");
    struct Case {
        std::string document;
        bool ok;
        int code;
        const char* what;
    };
    // Code 3 stands for a class or version that is absent or has no match, code 4 for a broken
    // document or a failed parse. The brand check sits between them: 259 is 0x0103, the right file
    // class with an unsupported brand, and gives 4, while 513 is 0x0201, a different class, and
    // gives 3. The carriage return case fails because a begin tag must stand alone on its row.
    const Case cases[] = {
        {header(goodHeader) + classSection(), true, 0, "the saver's header keys"},
        {header(values("258", "1")) + classSection(), true, 0, "the older header keys"},
        {header(values("258", "2")) + classSection(), false, 3, "file class version too new"},
        {header(values("259", "1")) + classSection(), false, 4, "no brand 3"},
        {header(values("513", "1")) + classSection(), false, 3, "low byte 1, but not the file class"},
        {header("    <ClassVersion>1</ClassVersion>\n    <ProducedBy>p</ProducedBy>\n") + classSection(), false, 3,
         "no file class id"},
        {header("    <ClassId>258</ClassId>\n    <ProducedBy>p</ProducedBy>\n") + classSection(), false, 3,
         "no file class version"},
        {header(values("258", "1", false)) + classSection(), false, 4, "no produced-by text"},
        {"", false, 4, "empty file"},
        {"<?xml version=\"1.0\" ?>", false, 4, "no line feed: no row at all"},
        {"<SeamRoot>\n" + header(goodHeader).substr(std::string(kDeclaration).size()), false, 4, "no declaration"},
        {std::string(kDeclaration) + "<seamroot>\n  <SPXHeader>\n" + goodHeader + "  </SPXHeader>\n" + classSection(),
         false, 4, "root name in other letter case"},
        {crlf, false, 4, "carriage returns before the line feeds"},
        {std::string(kDeclaration) + "<SeamRoot>\n" + classSection(), false, 4, "no header"},
        {header(goodHeader) + "</SeamRoot>\n", false, 4, "a header without a class section"},
        {header(goodHeader), false, 4, "header only"},
        {std::string(kDeclaration) + "<SeamRoot>\n  <SPXHeader>\n" + goodHeader, false, 4, "header never closed"},
        {header(goodHeader) + "  <PT001>\n    <ClassId>1793</ClassId>\n  </PT001>\n</SeamRoot>\n", false, 4,
         "class section without a version"},
        {header(goodHeader) + classSection(0x0706), false, 3, "no parser for the class"},
        {header(goodHeader) + classSection(0x070F), false, 3, "no XML form of the seven-part button hole"},
        {header(goodHeader) + "  <PT001>\n    <ClassId>1793</ClassId>\n    <Version>1</Version>\n  </PT001>\n</SeamRoot>\n",
         false, 4, "the class parser fails"},
    };
    for (const Case& c : cases) EXPECT_EQ(load(c.document), std::make_pair(c.ok, c.code)) << c.what;
    xmltest::Seed("older_header_keys.xml", cases[1].document);
    // The seeds are picked by position, so a row inserted further up in the table shifts both
    // indexes.
    xmltest::Seed("no_class_section.xml", cases[14].document);

    // The document is the valid one from the first row, so only the parser's false return can
    // cause the refusal; load() also checks that the pattern it had created is not handed out.
    StampParser::failDeserialize = true;
    EXPECT_EQ(load(header(goodHeader) + classSection()), std::make_pair(false, 4)) << "a pattern of a failed parse";
    ifcSDPattern* untouched = nullptr;
    EXPECT_FALSE(loader.Load(nullptr, untouched));
    EXPECT_EQ(loader.GetErrorCode(), 1);
}

TEST_F(XmlFile, TwoLoadsInARowReadOnlyTheirOwnFile)
{
    const std::string doc = saved(SL_PRODUCT_BRAND_BC);
    EXPECT_EQ(load(doc), std::make_pair(true, 0));
    // This header has no class version. Rows left from the load before could supply one and hide
    // the fault, so the refusal shows that they are gone.
    EXPECT_EQ(load(header("    <ClassId>258</ClassId>\n") + "</SeamRoot>\n"), std::make_pair(false, 3));
    EXPECT_EQ(load(doc), std::make_pair(true, 0));
    // 14 rows are one document: declaration, root, eight for the header section, five minus the
    // shared root end for PT001, and that root end. Rows kept from the earlier loads would raise
    // the number.
    EXPECT_EQ(loader.getItsXMLHelper()->GetXMLRows().size(), 14u);
}

TEST_F(XmlFile, ReadsEndAtAFailedReadAndRefuseOversizedFiles)
{
    const std::string doc = saved(SL_PRODUCT_BRAND_BC);
    FailingReadFile failing(bytesOf(doc));
    ifcSDPattern* read = nullptr;
    // The document itself is valid; it is refused because the 10 bytes that arrive hold no
    // complete row.
    EXPECT_FALSE(loader.Load(&failing, read));
    EXPECT_EQ(loader.GetErrorCode(), 4);
    EXPECT_EQ(read, nullptr);

    HugeFile huge(bytesOf(doc));
    EXPECT_FALSE(loader.Load(&huge, read));
    EXPECT_EQ(loader.GetErrorCode(), 4);
    // The size is refused before a row is stored, and rows of an earlier load do not remain
    // either.
    EXPECT_TRUE(loader.getItsXMLHelper()->GetXMLRows().empty());

    // rows: a line feed ends each one; a carriage return stays, the rest after the last feed goes
    MemoryFile file(bytesOf("a\r\n\nlong " + std::string(70000, 'x') + "\ntail"));
    std::vector<OMString> rows;
    SDF_XMLFile reader;
    // Three line feeds give three rows, and "tail" has none and is dropped. The 70005 bytes of the
    // third row exceed what a 16-bit length could hold.
    ASSERT_EQ(reader.Deserialize(&file, rows), 3);
    EXPECT_EQ(rows[0].str(), "a\r");
    EXPECT_EQ(rows[1].str(), "");
    EXPECT_EQ(rows[2].GetLength(), 5 + 70000);
    EXPECT_EQ(reader.Deserialize(nullptr, rows), -1);
}

TEST_F(XmlFile, WritesAreChecked)
{
    auto p = pattern(SL_PRODUCT_BRAND_MOLNE);
    ShortWriteFile file;
    // The pattern and the parser are fine here, so the failure can only come from the short write
    // count.
    EXPECT_FALSE(saver.Save(&file, p.get()));
    EXPECT_EQ(saver.GetErrorCode(), 4);

    // a failed save by path leaves the old file byte for byte
    writeHostFile("keep.xml", "old bytes");
    // StampParser still writes its full section and then reports failure, so the old file survives
    // only if the new document does not replace it before the result is known.
    StampParser::failSerialize = true;
    EXPECT_NE(storage.SavePattern("/x/keep.xml", p.get()), 0);
    EXPECT_EQ(storage.GetErrorCode(), 4);
    EXPECT_EQ(readHostFile("keep.xml"), "old bytes");
    StampParser::failSerialize = false;
    EXPECT_EQ(storage.SavePattern("/x/keep.xml", p.get()), 0);
    // rfind with position 0 tries only the very start, so this is a starts-with check: the new
    // document has replaced the old bytes.
    EXPECT_EQ(readHostFile("keep.xml").rfind(kDeclaration, 0), 0u);
}

TEST_F(XmlFile, MarkupCharactersInTheProducedByTextAreReadByIndependentTools)
{
    SD_PRODUCED_BY_STR = "Tom & Jerry <studio> \"x\"";
    auto p = pattern(SL_PRODUCT_BRAND_BC);
    ASSERT_EQ(storage.SavePattern("/x/marked.xml", p.get()), 0);
    const std::string doc = readHostFile("marked.xml");
    // Ampersand and angle brackets are escaped; the quotes stay, since XML allows them in element
    // text.
    EXPECT_NE(doc.find("<ProducedBy>Tom &amp; Jerry &lt;studio&gt; \"x\"</ProducedBy>"), std::string::npos);
    std::unique_ptr<ifcSDPattern> back(storage.LoadPattern("/x/marked.xml"));
    EXPECT_NE(back, nullptr);
    OMString producedBy;
    XMLHelper* xml = loader.getItsXMLHelper();
    // The values are looked up in the current section, so the header section has to be selected
    // first. The rows are those that the load through storage has just read.
    ASSERT_TRUE(xml->SetScoope("SPXHeader", 0));
    ASSERT_TRUE(xml->GetScoopeValue("", "ProducedBy", producedBy));
    EXPECT_EQ(producedBy.str(), SD_PRODUCED_BY_STR);

    const std::string path = hostPath("marked.xml");
    // The outside tools are optional: without them the test still passes on the checks above.
    if (QorTest::HaveTool("xmllint")) {
        const QorTest::CommandResult lint = QorTest::RunCommand("xmllint --noout '" + path + "' 2>&1");
        EXPECT_TRUE(lint.ok()) << lint.output;
        const QorTest::CommandResult text =
            QorTest::RunCommand("xmllint --xpath 'string(/SeamRoot/SPXHeader/ProducedBy)' '" + path + "' 2>&1");
        std::string out = text.output;
        // xmllint ends the printed string with a line feed that is not part of the text, so one is
        // removed before comparing.
        if (!out.empty() && out.back() == '\n') out.pop_back();
        EXPECT_EQ(out, SD_PRODUCED_BY_STR);
    }
    if (QorTest::HaveTool("python3")) {
        const QorTest::CommandResult parsed = QorTest::RunCommand(
            "python3 -c 'import sys, xml.etree.ElementTree as E; r = E.parse(sys.argv[1]).getroot(); "
            "print(r.tag, r.find(\"PT001/ClassId\").text)' '" + path + "' 2>&1");
        // print adds the line feed. The result shows that another parser sees the same root and
        // finds ClassId inside PT001.
        EXPECT_EQ(parsed.output, "SeamRoot 1793\n");
    }
}

TEST_F(XmlFile, HandlesTheExtensionInAnyCase)
{
    for (const char* e : {".xml", ".XML", ".Xml"}) {
        EXPECT_TRUE(saver.Handles(e)) << e;
        EXPECT_TRUE(loader.Handles(e)) << e;
    }
    // The dot is required and the whole extension must match: ".xm" rules out a comparison by the
    // shorter length and ".xmlx" one by prefix.
    for (const char* e : {"xml", ".xm", ".xmlx", ""}) {
        EXPECT_FALSE(saver.Handles(e)) << e;
        EXPECT_FALSE(loader.Handles(e)) << e;
    }
}

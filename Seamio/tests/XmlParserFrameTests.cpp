// The frame of the XML class parsers: dispatch by class id and by SD type, the
// data header, fabric ids, presser-foot codes, the look-up table and the plain
// stitch list.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ColourBlockTestSupport.h"
#include "MemoryFile.h"
#include "SeamioTestLibrary.h"
#include "Seamio/Interfaces/ifcSDNormalPatternCreate.h"
#include "Seamio/Interfaces/ifcSDNormalPatternFactory.h"
#include "Seamio/Interfaces/ifcSDStitchIterator.h"
#include "Seamio/Interfaces/ifcSDStitchXyz.h"
#include "Seamio/Config/SDS_IteratorSetUp.h"
#include "Seamio/Spx/SDF_SPxFormat.h"
#include "Seamio/Xml/SDF_XMLParser.h"
#include "Seamio/Xml/XMLHelper.h"
#include "XmlTestSupport.h"

namespace {
// Adds nothing but the inherited constructors, so a parser of this type keeps the id and version
// passed to it and otherwise acts as the frame does. It lets the dispatch tests run without the
// real class parsers.
class MarkedParser : public SDF_XMLParser {
public:
    using SDF_XMLParser::SDF_XMLParser;
};
// Has the signature the maker slots expect. The object comes from new, so whoever asks for a
// parser owns it; the tests put it into a unique_ptr.
SDF_XMLParser* makeMarked(std::uint16_t classId, std::uint8_t version) { return new MarkedParser(classId, version); }

// Puts a maker into every class slot for the test's lifetime.
class AllMakers {
public:
    AllMakers()
    {
        // Installing hands back the maker that was in the slot, kept here for the destructor.
        // 0x0706 has no slot and yields null, but that null is stored too, so that entry i still
        // belongs to id 0x0701 + i.
        for (std::uint16_t id = 0x0701; id <= 0x070E; ++id) m_previous.push_back(SDF_XMLParser::InstallParserMaker(id, makeMarked));
    }
    // in reverse: the four part-pattern classes share one slot
    ~AllMakers()
    {
        // The id counts down in step with the reverse walk. Of the ids sharing a slot, the first
        // saved the real maker and the later ones saved makeMarked, so undoing the first one last
        // leaves the real maker in place.
        std::uint16_t id = 0x070E;
        for (auto m = m_previous.rbegin(); m != m_previous.rend(); ++m) SDF_XMLParser::InstallParserMaker(id--, *m);
    }

private:
    // One entry for each id from 0x0701 to 0x070E, fourteen in the order of installing.
    std::vector<SDF_XMLParser::Maker> m_previous;
};


// Builds the bytes of a binary table, four per value with the high byte first: 0x0102 becomes 00
// 00 01 02.
std::vector<unsigned char> be32s(std::initializer_list<std::uint32_t> values)
{
    std::vector<unsigned char> out;
    // The shift has to be signed, since the inner loop ends when it drops from 0 to -8.
    for (std::uint32_t v : values)
        for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<unsigned char>(v >> shift));
    return out;
}
} // namespace

TEST(XmlParserFrame, DispatchByClassIdKeepsTheIdAndVersion)
{
    AllMakers makers;
    struct Case {
        std::uint16_t classId;
        bool made;
    };
    // 0x0706 stays without a parser although AllMakers offered it a maker. 0x0700 and 0x070F lie
    // just outside the range, and 0x0801 has a known low byte under another high byte.
    const Case cases[] = {
        {0x0701, true}, {0x0702, true}, {0x0703, true}, {0x0704, true}, {0x0705, true}, {0x0706, false},
        {0x0707, true}, {0x0708, true}, {0x0709, true}, {0x070A, true}, {0x070B, true}, {0x070C, true},
        {0x070D, true}, {0x070E, true}, {0x070F, false}, {0x0700, false}, {0x0801, false}, {0x0000, false},
    };
    for (const Case& c : cases) {
        std::unique_ptr<SDF_XMLParser> parser(SDF_XMLParser::CreateParser(c.classId, std::uint8_t{5}));
        ASSERT_EQ(parser != nullptr, c.made) << std::hex << c.classId;
        if (!parser) continue;
        EXPECT_EQ(parser->getClassId(), c.classId);
        EXPECT_EQ(parser->getVersion(), 5);
    }
}

TEST(XmlParserFrame, DispatchBySDTypeWritesVersionOne)
{
    // The makers must be in their slots before the first parser is asked for, and stay there until
    // the test ends.
    AllMakers makers;
    struct Case {
        std::uint16_t sdType;
        std::uint16_t classId; // 0: no parser
    };
    // The SD types do not map to the class ids by a formula, so the pairs are spelled out. The
    // last four types have no parser even with the slots filled.
    const Case cases[] = {
        {SD_TYPE_SEQUENCE, 0x0703},   {SD_TYPE_PATTERN, 0x0701},       {SD_TYPE_BUTTONHOLE4, 0x0702},
        {SD_TYPE_BUTTONHOLE6, 0x0707}, {SD_TYPE_DARNING, 0x0708},      {SD_TYPE_FONTCHAR_SEW, 0x0704},
        {SD_TYPE_BARTACK, 0x0709},    {SD_TYPE_SEWBUTTON, 0x070A},     {SD_TYPE_4DIR, 0x070B},
        {SD_TYPE_FREEMOTION, 0x070C}, {SD_TYPE_STAPLING, 0x070D},      {SD_TYPE_OUTLINE, 0x0705},
        {SD_TYPE_DIVIVIRIONPATTERN, 0x070E}, {SD_TYPE_FONTCHAR_EMB, 0}, {SD_TYPE_BUTTONHOLE7, 0},
        {SD_TYPE_NORMAL_DESIGN, 0},   {SD_TYPE_INVALID, 0},
    };
    for (const Case& c : cases) {
        std::unique_ptr<SDF_XMLParser> parser(SDF_XMLParser::CreateParser(c.sdType));
        ASSERT_EQ(parser != nullptr, c.classId != 0) << c.sdType;
        if (!parser) continue;
        EXPECT_EQ(parser->getClassId(), c.classId) << c.sdType;
        EXPECT_EQ(parser->getVersion(), 1) << c.sdType;
    }
}

TEST(XmlParserFrame, NoMakerNoParserAndTheFrameReadsNothing)
{
    // A null maker empties the slot. The old one is put back by hand below, which is why the
    // checks in between are EXPECTs: an ASSERT would leave the test early and the slot empty for
    // later tests.
    const SDF_XMLParser::Maker previous = SDF_XMLParser::InstallParserMaker(0x0701, nullptr);
    EXPECT_EQ(SDF_XMLParser::CreateParser(0x0701, std::uint8_t{1}), nullptr);
    EXPECT_EQ(SDF_XMLParser::InstallParserMaker(0x0706, makeMarked), nullptr); // no slot for command items
    EXPECT_EQ(SDF_XMLParser::CreateParser(0x0706, std::uint8_t{1}), nullptr);
    SDF_XMLParser::InstallParserMaker(0x0701, previous);

    SDF_XMLParser frame(0x0701, 1);
    XMLHelper xml;
    // Merely a non-null address to recognise again. It must not be dereferenced, as no pattern
    // lies there; the comparison below shows that a refused read leaves the caller's pointer
    // alone.
    ifcSDPattern* pattern = reinterpret_cast<ifcSDPattern*>(&xml); // never touched
    EXPECT_EQ(frame.Serialize(&xml, nullptr), 0);
    EXPECT_FALSE(frame.Deserialize(&xml, pattern));
    // The cast picks the overload for binary files, which a bare nullptr would not settle.
    EXPECT_EQ(frame.Deserialize(static_cast<ifcVFile*>(nullptr), pattern), 0);
    EXPECT_EQ(pattern, reinterpret_cast<ifcSDPattern*>(&xml));
    EXPECT_TRUE(xml.GetXMLData().IsEmpty());
}

TEST(XmlParserFrame, DataHeaderWritesAndReadsClassIdAndVersion)
{
    XMLHelper xml;
    xml.Begin("US001");
    EXPECT_EQ(SDF_XMLParser::serializeDataHeader(&xml, 0x0501, 2), 0);
    xml.End("US001");
    // The class id is written in decimal: 0x0501 is 5 * 256 + 1 = 1281.
    EXPECT_EQ(xml.GetXMLData().str(), "<US001>\n  <ClassId>1281</ClassId>\n  <Version>2</Version>\n</US001>\n");

    struct Case {
        const char* document;
        int result;
        std::uint16_t classId;
        std::uint8_t version;
    };
    // The values 99 are the presets from the loop, so they mark an output the reader did not
    // store. 65537 is 0x10001 and leaves 1 in sixteen bits; 258 is 0x102 and leaves 2 in eight.
    const Case cases[] = {
        {"<C>\n<ClassId>1281</ClassId>\n<Version>2</Version>\n</C>\n", 1, 0x0501, 2},
        {"<C>\n<ClassId>1281</ClassId>\n</C>\n", 0, 0x0501, 99},        // id stored, version missing
        {"<C>\n<Version>2</Version>\n</C>\n", 0, 99, 99},
        {"<C>\n<ClassId>65537</ClassId>\n<Version>258</Version>\n</C>\n", 1, 1, 2}, // low bits kept
        {"<C>\n<Inner>\n<ClassId>7</ClassId>\n<Version>1</Version>\n</Inner>\n</C>\n", 1, 7, 1}, // nested counts
        {"<C>\n</C>\n<ClassId>7</ClassId>\n<Version>1</Version>\n", 0, 99, 99}, // after the end row
    };
    for (const Case& c : cases) {
        XMLHelper reader;
        xmltest::LoadRows(reader, c.document);
        // The header is looked up within the section chosen here, which is why the rows behind the
        // closing row of C are not found in the last case.
        ASSERT_TRUE(reader.SetScoope("C", 0));
        std::uint16_t classId = 99;
        std::uint8_t version = 99;
        // The reader takes this argument but must leave it as it was, whether the read succeeds or
        // not.
        std::uint32_t unused = 1234;
        EXPECT_EQ(SDF_XMLParser::deserializeDataHeader(&reader, classId, version, unused), c.result) << c.document;
        EXPECT_EQ(classId, c.classId) << c.document;
        EXPECT_EQ(version, c.version) << c.document;
        EXPECT_EQ(unused, 1234u);
    }
}

TEST(XmlParserFrame, FabricIdsAndPresserFootCodes)
{
    // The id is the fabric plus one, so that fabric -1, the fabric-independent set, becomes 0 and
    // fits an unsigned field.
    const std::pair<SD_FABRIC, std::uint32_t> fabrics[] = {{-1, 0}, {0, 1}, {3, 4}, {7, 8}};
    for (auto [fabric, id] : fabrics) {
        EXPECT_EQ(SDF_XMLParser::fabric2Id(fabric), id);
        EXPECT_EQ(SDF_XMLParser::id2Fabric(id), fabric);
    }
    // Feet 0 to 11 become codes 1 to 12, and the others tried here become 0.
    const std::pair<int, int> toCode[] = {{0, 1}, {5, 6}, {11, 12}, {12, 0}, {13, 0}, {-1, 0}};
    for (auto [foot, code] : toCode)
        EXPECT_EQ(static_cast<int>(SDF_XMLParser::getSPxPresserfoot(static_cast<SD_P_FOOT_TYPE>(foot))), code) << foot;
    // The way back is not a full inverse: codes outside 1 to 12 give foot 12. Foot 13 is thus
    // written as 0 and read as 12.
    const std::pair<int, int> toFoot[] = {{1, 0}, {6, 5}, {12, 11}, {0, 12}, {13, 12}, {255, 12}};
    for (auto [code, foot] : toFoot)
        EXPECT_EQ(static_cast<int>(SDF_XMLParser::getSDPresserfoot(
                      static_cast<SDF_SPxParser::SDF_SPX_PRESSERFOOT_TYPE>(code))),
                  foot)
            << code;
}

TEST(XmlParserFrame, LookUpTableAppendsToTheCallersList)
{
    SeamioTestLibrary library(true);
    using Entry = SDF_SPxParser::SDF_SPX_LUT_DATA; // fabric id, user settings, optional parameters, stitch data
    // An entry from before the call, to show that createLUT appends and does not clear the list.
    std::vector<Entry> table = {{42, 0, 0, 0}};
    EXPECT_EQ(SDF_XMLParser::createLUT(nullptr, table), Entry{});
    EXPECT_EQ(table, (std::vector<Entry>{{42, 0, 0, 0}})); // untouched

    std::unique_ptr<ifcSDPatternCreate> p(ifcSDNormalPatternFactory::Instance()->Create());
    ASSERT_TRUE(p->GetNormalPatternCreateIfc()->AddStitchdata(colourblocktest::Chunk({{100, 0}, {0, 100}})));
    // Gives the pattern a second set beside the fabric-independent one, hence two new entries in
    // the table.
    ASSERT_TRUE(p->CreateFabric(4));
    // The returned entry is a summary, not a row of the table: its fabricId holds the number of
    // entries added, 2, while the table has 3 with the caller's own.
    const Entry summary = SDF_XMLParser::createLUT(p.get(), table);
    ASSERT_EQ(table.size(), 3u);
    EXPECT_EQ(table[0].fabricId, 42u);
    EXPECT_EQ(table[1], (Entry{0, 1, 1, 1}));
    // Fabric 4 is stored as id 5, by the same plus-one rule as in fabric2Id.
    EXPECT_EQ(table[2].fabricId, 5u);
    EXPECT_EQ(summary.fabricId, 2u); // the entries of this pattern
}

TEST(XmlParserFrame, BinaryLookUpTableReadsOnlyWhatTheFileHolds)
{
    using Entry = SDF_SPxParser::SDF_SPX_LUT_DATA;
    // count, then fabric id, optional parameters, user settings, stitch data
    MemoryFile whole(be32s({2, 0, 1, 2, 3, 4, 0, 5, 0}));
    std::vector<Entry> table;
    EXPECT_EQ(SDF_XMLParser::deserializeLUT001(&whole, 1, table), 1);
    // The file puts optional parameters before user settings and the entry has them the other way
    // round, so 0, 1, 2, 3 is read as {0, 2, 1, 3}.
    EXPECT_EQ(table, (std::vector<Entry>{{0, 2, 1, 3}, {4, 5, 0, 0}}));

    // The count promises far more entries than the sixteen bytes behind it hold. The read fails
    // but keeps the one entry it got, and the two from the read before are gone.
    MemoryFile huge(be32s({0xFFFFFFFFu, 1, 1, 1, 1}));
    EXPECT_EQ(SDF_XMLParser::deserializeLUT001v01(&huge, table), 0);
    EXPECT_EQ(table, (std::vector<Entry>{{1, 1, 1, 1}}));
    MemoryFile empty;
    // Even without a count to read, the list is emptied, so old entries do not pass for a result.
    EXPECT_EQ(SDF_XMLParser::deserializeLUT001v01(&empty, table), 0);
    EXPECT_TRUE(table.empty());
    EXPECT_EQ(SDF_XMLParser::deserializeLUT001v01(nullptr, table), 0);

    // the binary writers of the pattern-file shape write nothing here
    MemoryFile untouched;
    EXPECT_EQ(SDF_XMLParser::serializeLUT001(table, &untouched), 0);
    EXPECT_EQ(SDF_XMLParser::serializeLUT001v01(table, &untouched), 1);
    EXPECT_TRUE(untouched.bytes().empty());
}

TEST(XmlParserFrame, LengthPatchCountsTheBytesAfterTheField)
{
    // A marker byte, the four-byte length field at offset 1, and three bytes of content. The
    // length is 8 - (1 + 4) = 3, stored high byte first.
    MemoryFile file(std::vector<unsigned char>{0xAA, 0, 0, 0, 0, 1, 2, 3});
    file.Seek(0, 2);
    EXPECT_EQ(SDF_XMLParser::updateSerializedDataHeader(&file, 1), 1);
    EXPECT_EQ(file.bytes(), (std::vector<unsigned char>{0xAA, 0, 0, 0, 3, 1, 2, 3}));
    // The position is at the end again after the patch, so a writer can go on appending.
    EXPECT_EQ(file.Tell(), 8u);
    EXPECT_EQ(SDF_XMLParser::updateSerializedDataHeader(nullptr, 0), 0);
}

TEST(XmlParserFrame, PlainStitchListNumbersFromOne)
{
    SeamioTestLibrary library(true);
    // Paired with SDS_UninstallIterators at the end of the test; the stitch iterator is created
    // and released between the two.
    SDS_InstallIterators();
    std::unique_ptr<ifcSDPatternCreate> p(ifcSDNormalPatternFactory::Instance()->Create());
    ASSERT_TRUE(p->GetNormalPatternCreateIfc()->AddStitchdata(colourblocktest::Chunk({{1000, 0}, {0, -2500}, {-300, 0}})));
    std::unique_ptr<ifcSDStitchIterator> stitches(p->CreateStitchIterator());
    ASSERT_NE(stitches, nullptr);
    XMLHelper xml;
    SDF_XMLParser::serializePattern(stitches.get(), &xml);
    const std::string doc = xml.GetXMLData().str();
    // Searching backwards from position 0 can match only at the very start, so this tests what the
    // document begins with.
    EXPECT_EQ(doc.rfind("<!-- ==== Stitches ==== -->\n<Stitches>\n  <Stitch_1>\n    <X>", 0), 0u) << doc;
    EXPECT_NE(doc.find("  <Stitch_3>\n"), std::string::npos);
    EXPECT_EQ(doc.find("Stitch_4"), std::string::npos);
    EXPECT_EQ(doc.find("Stitch_0"), std::string::npos);
    const std::string tail = "  </Stitch_3>\n</Stitches>\n";
    ASSERT_GE(doc.size(), tail.size());
    EXPECT_EQ(doc.substr(doc.size() - tail.size()), tail);
    // each section holds the iterator's coordinates cut toward zero
    xmltest::LoadRows(xml, doc);
    int n = 0;
    // Writing has already walked this iterator, so it is sent back to the first stitch before the
    // comparison.
    for (stitches->First(SD_DIRECTION_FORWARD); !stitches->IsDone(SD_DIRECTION_FORWARD);
         stitches->NextStitch(SD_DIRECTION_FORWARD)) {
        ifcSDStitchXyz s;
        stitches->GetCurrentStitch(s);
        ASSERT_TRUE(xml.SetScoope(OMString("Stitch_" + std::to_string(++n)), 0));
        // Preset to 1 so that a coordinate of 0 in the document has to be read and cannot be a
        // leftover.
        std::int32_t x = 1, y = 1, z = 1;
        EXPECT_TRUE(xml.GetScoopeValue("", "X", x));
        EXPECT_TRUE(xml.GetScoopeValue("", "Y", y));
        EXPECT_TRUE(xml.GetScoopeValue("", "Z", z));
        EXPECT_EQ(x, static_cast<std::int32_t>(s.GetX()));
        EXPECT_EQ(y, static_cast<std::int32_t>(s.GetY()));
        EXPECT_EQ(z, static_cast<std::int32_t>(s.GetZ()));
    }
    EXPECT_EQ(n, 3);

    // Without an iterator the heading and an empty Stitches element are still written, so the
    // document stays well formed.
    XMLHelper empty;
    SDF_XMLParser::serializePattern(nullptr, &empty);
    EXPECT_EQ(empty.GetXMLData().str(), "<!-- ==== Stitches ==== -->\n<Stitches>\n</Stitches>\n");
    // The iterator is let go before the iterators are uninstalled.
    stitches.reset();
    SDS_UninstallIterators();
}

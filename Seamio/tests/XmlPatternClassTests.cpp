// The pattern class sections of the XML form: the rows every class writes in
// both brands' forms and reads back, the sequence's items, the font-character
// rows, and the refusals of the writers and readers.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "MemoryFile.h"
#include "PatternKindsTestSupport.h"
#include "Platform/Foundation/tests/CommandRunner.h"
#include "Platform/Foundation/tests/TempFolder.h"
#include "Seamio/Config/QORSDLibCfg.h"
#include "Seamio/Interfaces/ifcSDButtonHolePattern.h"
#include "Seamio/Interfaces/ifcSDCommand.h"
#include "Seamio/Interfaces/ifcSDPatternIterator.h"
#include "Seamio/Interfaces/ifcSDPatternSequence.h"
#include "Seamio/Interfaces/ifcSDPatternSequenceFactory.h"
#include "Seamio/Interfaces/ifcSDProgrammablePattern.h"
#include "Seamio/PatternModel/SDLibraryLimits.h"
#include "Seamio/Spx/SDF_SPxFormat.h"
#include "Seamio/Spx/SDF_SPxPatternParsers.h"
#include "Seamio/Storage/ifcSDFileManager.h"
#include "Seamio/Xml/SDF_XMLPatternParsers.h"
#include "Seamio/Xml/XMLHelper.h"
#include "XmlTestSupport.h"

namespace {
// Takes the bytes over one for one without any conversion, so comparing the texts compares the
// files.
std::string textOf(const std::vector<unsigned char>& bytes) { return {bytes.begin(), bytes.end()}; }
// The reverse of textOf, used to hand an edited document back to the loader.
std::vector<unsigned char> bytesOfText(const std::string& text) { return {text.begin(), text.end()}; }

// The rows of a document at the class section's own two levels (its element
// and its direct rows), from its opening row to its closing row.
std::vector<std::string> classRows(const std::string& document, const std::string& element)
{
    std::vector<std::string> rows;
    bool inside = false;
    std::size_t start = 0;
    // Steps from line end to line end, so text after the last newline is not looked at.
    for (std::size_t nl; (nl = document.find('\n', start)) != std::string::npos; start = nl + 1) {
        const std::string row = document.substr(start, nl - start);
        if (row == "  <" + element + ">") inside = true;
        // Two spaces are the element's own rows and four its direct rows; deeper rows, the
        // contents of the records, are dropped. A blank row gives npos and is dropped too.
        const std::size_t indent = row.find_first_not_of(' ');
        if (inside && (indent == 2 || indent == 4)) rows.push_back(row);
        // Checked after the row is stored, so the closing row is part of the result.
        if (row == "  </" + element + ">") break;
    }
    return rows;
}

// The items of a sequence as text: a pattern's kind and stitches, or a command's kind.
std::string itemsOf(ifcSDPattern* p)
{
    // A null pattern and a pattern of another kind give the same text, so a comparison fails with
    // a readable message and does not crash.
    ifcSDPatternSequence* sequence = p ? p->GetPatternSequenceIfc() : nullptr;
    if (!sequence) return "not a sequence";
    std::unique_ptr<ifcSDPatternIterator> it(sequence->CreatePatternIterator(0x80));
    std::string out;
    for (it->First(SD_DIRECTION_FORWARD); !it->IsDone(SD_DIRECTION_FORWARD); it->Next(SD_DIRECTION_FORWARD)) {
        // An item is either a pattern or a command, and the two are told apart by which interface
        // the iterator returns. A normal pattern followed by a stop reads as "6[...]cmd1", with
        // the stitches between the brackets.
        if (ifcSDPattern* item = it->GetPatternIfc())
            out += std::to_string(item->GetStaticParameters().sdType) + "[" + patternkinds::stitchesOf(item) + "]";
        else if (ifcSDCommand* c = it->GetCommandIfc()) out += "cmd" + std::to_string(c->GetCommandType());
    }
    return out;
}

// The document with the first row text replaced.
std::string replacedIn(std::string document, const std::string& from, const std::string& to)
{
    // A text that is not found fails the test here. Otherwise a refusal test would go on with an
    // unchanged document and blame the reader. Only the first match is replaced, which matters
    // where rows such as ClassId repeat.
    const std::size_t at = document.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? document : document.replace(at, from.size(), to);
}

// Counts matches that do not overlap, since the search goes on behind the match: "aa" is found
// twice in "aaaa". The sought text must not be empty, or the position would not advance.
std::size_t count(const std::string& text, const std::string& sought)
{
    std::size_t n = 0;
    for (std::size_t at = 0; (at = text.find(sought, at)) != std::string::npos; at += sought.size()) ++n;
    return n;
}

// Restores the file class the writers take their form from.
class FileClass {
public:
    // The file class is a global, so a test that sets it would otherwise change how later tests
    // write.
    FileClass() : m_saved(SDF_SPX_CLASS_ID_ZQV_INSTANCE) {}
    ~FileClass() { SDF_SPX_CLASS_ID_ZQV_INSTANCE = m_saved; }
    // Not copyable, because a copy would write the saved value back a second time, at a moment of
    // its own.
    FileClass(const FileClass&) = delete;
    FileClass& operator=(const FileClass&) = delete;

private:
    // The value found at construction, written back by the destructor.
    std::uint16_t m_saved;
};
} // namespace

// Gives each test a freshly initialised library and the helpers for a round trip: build a pattern,
// save it to text in one brand's form, edit the text, and load it again. The patterns are locals
// of the test bodies, so they are gone before TearDown closes the library.
class XmlPatternClass : public ::testing::Test {
protected:
    void SetUp() override
    {
        // An ASSERT in SetUp keeps the test body from running, so no test works on a library that
        // failed to start.
        ASSERT_EQ(InitializeSDLibrary(), 0);
        manager = ifcSDFileManager::Instance();
        // Lifted because the tests save and load patterns of two brands in one run.
        manager->SetBrandLock(false);
    }
    void TearDown() override { TearDownSDLibrary(); }

    // A four-part button hole as machines sew it: a column up, the upper bar, a
    // column down and the lower bar, ten repetitions in each column; its slit
    // set by size, or left where the repetitions put it.
    static std::unique_ptr<ifcSDPatternCreate> buttonHole(unsigned int slitSize)
    {
        auto p = patternkinds::Make<ifcSDButtonHole4PatternFactory>();
        ifcSDPartPatternCreate* create = p->GetPartPatternCreateIfc();
        // Each pair of bytes is signed. The first column's 0x05, 0xFC is 0.5 mm in x and -0.4 mm
        // in y, and the other column's 0xFB, 0x04 is the same stitch reversed. The bars go 1.0 mm
        // out and back in x.
        const struct {
            bool bar;
            std::vector<unsigned char> bytes; // stitches of 0.1 mm: x, y
        } parts[] = {{false, {0x05, 0xFC, 0x00, 0x00}},
                     {true, {0xF6, 0x00, 0x0A, 0x00}},
                     {false, {0xFB, 0x04, 0x00, 0x00}},
                     {true, {0x0A, 0x00, 0xF6, 0x00}}};
        // The number ties a part to its stitches: the part data and the stitch data of one part
        // carry the same n, counted from 1 to 4.
        unsigned int n = 0;
        for (const auto& part : parts) {
            SD_PART_DATA d;
            d.stitchDataNumber = ++n;
            // A bar is sewn once and has no repetitions; a column is repeated, and its repetitions
            // are what makes the slit longer.
            d.notRepeatable = part.bar ? 1 : 0;
            d.numberOfRepetitions = part.bar ? 0 : 10;
            create->AddPartdata(d);
            SD_PART_STITCH_DATA s;
            s.stitchDataNumber = n;
            s.stitchData = patternkinds::chunk(part.bytes);
            create->AddPartStitchdata(s);
        }
        // Done after the four parts are in, as the size is set on the finished button hole. A size
        // of 0 skips the call and leaves the slit that ten repetitions give.
        if (slitSize) EXPECT_EQ(p->GetProgrammablePatternIfc()->GetButtonHolePatternIfc()->SlitSizeSet(slitSize, 1), 1);
        return p;
    }
    // For button holes only: the chain of interfaces is followed without checks, so a pattern of
    // another kind must not be passed.
    static int slitOf(ifcSDPattern* p) { return p->GetProgrammablePatternIfc()->GetButtonHolePatternIfc()->GetSlitSize(); }

    // A pattern of the kind with stitches its records can write.
    std::unique_ptr<ifcSDPatternCreate> ofType(std::uint16_t sdType)
    {
        // The slit of 12000 is one the second form can write exactly, so the pattern survives a
        // round trip unchanged. A size between the steps would be fitted and the documents would
        // differ.
        if (sdType == SD_TYPE_BUTTONHOLE4) return buttonHole(12000);
        if (sdType != SD_TYPE_FONTCHAR_SEW) return patternkinds::OfType(sdType);
        SD_FONT_CHARACTER_PARAMETERS f;
        // The first argument is the fourth part of the id and the last is the first part, as the
        // rows FCPUnique1 to FCPUnique4 show. The value with its bits all set tests the sign: it
        // is written as -1 and must be read back as 0xFFFFFFFF.
        f.uniqueFontId = ifcSDFontUniqueVal(0xFFFFFFFFu, 3, 2, 1);
        f.unicode = 0xE9;
        // One negative and one positive kerning, so a lost sign or swapped rows would show.
        f.kerningBefore = -12;
        f.kerningAfter = 7;
        auto p = patternkinds::Make<ifcSDFontCharacterPatternFactory>();
        p->GetFontCharacterPatternCreateIfc()->AddStitchdata(
            MakeStitchData(SD_STITCH_DATA_SDC001, {0x10, 0x05, 0xF0, 0x05}, 100, 100, 0));
        p->GetFontCharacterPatternCreateIfc()->SetFontCharParameters(f);
        return p;
    }
    // The plain pattern most tests here start from. The caller owns it, and hands it over with
    // release() when it goes into a sequence.
    std::unique_ptr<ifcSDPatternCreate> normal()
    {
        auto p = patternkinds::Make<ifcSDNormalPatternFactory>();
        p->GetNormalPatternCreateIfc()->AddStitchdata(
            MakeStitchData(SD_STITCH_DATA_SDC001, {0x10, 0x05, 0xF0, 0x05, 0x00, 0x0A}, 100, 100, 0));
        return p;
    }
    std::string saved(ifcSDPattern* p, SL_PRODUCT_BRAND brand, unsigned char expected = 0)
    {
        // Changes the pattern passed in, not a copy: it keeps this brand afterwards. The brand
        // decides which of the two forms is written.
        p->SetBrand(brand);
        MemoryFile file;
        // A wrong return code fails the test, but the text written so far is still returned.
        EXPECT_EQ(manager->SavePattern(&file, ".xml", p), expected);
        return textOf(file.bytes());
    }
    std::unique_ptr<ifcSDPattern> loaded(const std::string& document)
    {
        // A refused document comes back as a null pointer. The reason is asked from the manager
        // right after the call, before another load or save can replace it.
        MemoryFile file(bytesOfText(document));
        return std::unique_ptr<ifcSDPattern>(manager->LoadPattern(&file, ".xml"));
    }
    // What the independent reader says of a document.
    static std::string lint(const std::string& document)
    {
        // Where xmllint is not installed the answer is the same as for a good document, so the
        // tests pass there without this check.
        if (!QorTest::HaveTool("xmllint")) return "";
        QorTest::TempFolder folder("seamio_xml");
        const std::string path = (folder.path() / "p.xml").string();
        // The stream is a temporary and closes at the end of this statement, so the file is
        // complete before the command reads it.
        std::ofstream(path, std::ios::binary) << document;
        // With --noout the tool prints only its complaints, and these go to the error stream,
        // which is joined to the output here so that a failed test can show them.
        const QorTest::CommandResult r = QorTest::RunCommand("xmllint --noout '" + path + "' 2>&1");
        // The status is added so that a failure with no output still gives a text that is not
        // empty.
        return r.ok() ? "" : r.output + "(status " + std::to_string(r.status) + ")";
    }

    // The library's shared instance, fetched anew in SetUp and not owned by the fixture.
    ifcSDFileManager* manager = nullptr;
};

TEST_F(XmlPatternClass, GoldenNormalPatternInTheFirstBrandsForm)
{
    auto p = normal();
    const std::string document = saved(p.get(), SL_PRODUCT_BRAND_MOLNE);
    // the fourteen rows of the class section around its three record elements
    EXPECT_EQ(classRows(document, "PT001"), (std::vector<std::string>{
                                                 "  <PT001>",
                                                 "    <ClassId>1793</ClassId>",
                                                 "    <Version>1</Version>",
                                                 "    <NumbersOfLUT>0</NumbersOfLUT>",
                                                 "    <!-- ===== Optional params ===== -->",
                                                 "    <NumbersOfOP>1</NumbersOfOP>",
                                                 "    <OP001>",
                                                 "    </OP001>",
                                                 "    <!-- ===== User settings ===== -->",
                                                 "    <NumbersOfUS>1</NumbersOfUS>",
                                                 "    <US001>",
                                                 "    </US001>",
                                                 "    <!-- ===== Stitchdata ===== -->",
                                                 "    <NumbersOfSD>1</NumbersOfSD>",
                                                 "    <SD001>",
                                                 "    </SD001>",
                                                 "  </PT001>",
                                             }));
    // Opened in binary mode, so line ends are compared as they are stored.
    std::ifstream in(SEAMIO_XML_GOLDEN "/PT001_brand1.xml", std::ios::binary);
    const std::string golden((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A golden file that cannot be opened reads as empty text. Stopping here tells that apart from
    // a document that differs.
    ASSERT_FALSE(golden.empty());
    EXPECT_EQ(document, golden);
    EXPECT_EQ(lint(document), "");
}

TEST_F(XmlPatternClass, EveryClassRoundTripsInBothForms)
{
    struct Case {
        std::uint16_t sdType;
        const char* element;
        int classId;
    };
    // The ids are the decimal form of 0x0701 to 0x070E. 1795, the sequence, and 1798, the command,
    // have tests of their own. Four types share the element PT008To11, so there the ClassId row
    // alone tells the reader which kind to build.
    const Case cases[] = {
        {SD_TYPE_PATTERN, "PT001", 1793},     {SD_TYPE_BUTTONHOLE4, "PT002", 1794},
        {SD_TYPE_FONTCHAR_SEW, "PT004", 1796}, {SD_TYPE_OUTLINE, "PT005", 1797},
        {SD_TYPE_BUTTONHOLE6, "PT007", 1799}, {SD_TYPE_DARNING, "PT008To11", 1800},
        {SD_TYPE_BARTACK, "PT008To11", 1801}, {SD_TYPE_SEWBUTTON, "PT008To11", 1802},
        {SD_TYPE_4DIR, "PT008To11", 1803},    {SD_TYPE_FREEMOTION, "PT012", 1804},
        {SD_TYPE_STAPLING, "PT013", 1805},    {SD_TYPE_DIVIVIRIONPATTERN, "PT014", 1806},
    };
    for (const Case& c : cases) {
        for (SL_PRODUCT_BRAND brand : {SL_PRODUCT_BRAND_MOLNE, SL_PRODUCT_BRAND_BC}) {
            SCOPED_TRACE(std::string(c.element) + " type " + std::to_string(c.sdType) + " brand " + std::to_string(brand));
            // Built anew for each brand, because saving sets the brand on the pattern itself.
            auto p = ofType(c.sdType);
            ASSERT_NE(p, nullptr);
            // Read, changed and set as a whole, so the other settings keep the values the kind
            // starts with.
            SD_SETTING user = p->GetUserSettings();
            user.threadTension = 33;
            user.lengthMirrored = 1;
            p->SetUserSettings(user);
            // Only the normal pattern is required to take the value. Other kinds may not keep user
            // settings, so further down the loaded pattern is compared with what this one reports
            // and not with 33.
            if (c.sdType == SD_TYPE_PATTERN) {
                ASSERT_EQ(p->GetUserSettings().threadTension, 33);
            }
            const std::string document = saved(p.get(), brand);
            EXPECT_NE(document.find("  <" + std::string(c.element) + ">\n    <ClassId>" + std::to_string(c.classId) +
                                    "</ClassId>\n    <Version>1</Version>\n"),
                      std::string::npos);
            EXPECT_EQ(lint(document), "");
            // Of the four types that share PT008To11, the sew button alone passes its documents on
            // as seeds.
            if (c.sdType != SD_TYPE_BARTACK && c.sdType != SD_TYPE_4DIR && c.sdType != SD_TYPE_DARNING)
                xmltest::Seed(std::string(c.element) + "_type" + std::to_string(c.sdType) + "_brand" + std::to_string(brand) + ".xml",
                              document);
            std::unique_ptr<ifcSDPattern> back = loaded(document);
            ASSERT_NE(back, nullptr) << document;
            EXPECT_EQ(manager->GetErrorCode(), 0);
            // Compared by SD type, which the reader must have worked out from the class id in the
            // document.
            EXPECT_EQ(back->GetStaticParameters().sdType, p->GetStaticParameters().sdType);
            EXPECT_EQ(back->GetBrand(), brand);
            // and saved again, the same document
            EXPECT_EQ(saved(back.get(), brand), document);
            EXPECT_EQ(patternkinds::stitchesOf(back.get()), patternkinds::stitchesOf(p.get()));
            // as far as the kind keeps user settings of its own
            EXPECT_EQ(back->GetUserSettings().threadTension, p->GetUserSettings().threadTension);
            // Compared as true or false, as a flag need not come back with the same non-zero
            // number.
            EXPECT_EQ(back->GetUserSettings().lengthMirrored != 0, p->GetUserSettings().lengthMirrored != 0);
            EXPECT_EQ(back->GetScaleSettings().lengthDefault, p->GetScaleSettings().lengthDefault);
            if (c.sdType == SD_TYPE_FONTCHAR_SEW) {
                const SD_FONT_CHARACTER_PARAMETERS f = back->GetFontCharacterPatternIfc()->GetFontCharParameters();
                const SD_FONT_CHARACTER_PARAMETERS g = p->GetFontCharacterPatternIfc()->GetFontCharParameters();
                EXPECT_EQ(f.uniqueFontId.getUnique1(), g.uniqueFontId.getUnique1());
                // The row holds -1, so this fails if the reader does not turn it back into the
                // unsigned value.
                EXPECT_EQ(f.uniqueFontId.getUnique4(), 0xFFFFFFFFu);
                EXPECT_EQ(f.unicode, 0xE9);
                EXPECT_EQ(f.kerningBefore, -12);
                EXPECT_EQ(f.kerningAfter, 7);
            }
        }
    }
}

TEST_F(XmlPatternClass, FontCharacterRowsFollowTheLookUpRow)
{
    auto p = ofType(SD_TYPE_FONTCHAR_SEW);
    const std::string document = saved(p.get(), SL_PRODUCT_BRAND_MOLNE);
    // The rows stand between the look-up row and the optional parameters. The fourth id part
    // appears as a signed number, and the code point 0xE9 as decimal 233.
    EXPECT_NE(document.find("    <NumbersOfLUT>0</NumbersOfLUT>\n"
                            "    <FCPUnique1>1</FCPUnique1>\n"
                            "    <FCPUnique2>2</FCPUnique2>\n"
                            "    <FCPUnique3>3</FCPUnique3>\n"
                            "    <FCPUnique4>-1</FCPUnique4>\n"
                            "    <FCPUnicode>233</FCPUnicode>\n"
                            "    <FCPKerningBefore>-12</FCPKerningBefore>\n"
                            "    <FCPKerningAfter>7</FCPKerningAfter>\n"
                            "    <!-- ===== Optional params ===== -->\n"),
              std::string::npos)
        << document;
    // a row missing: the reader takes none of them
    std::string broken = document;
    // Takes out the whole row with its newline, so the document stays well formed and the missing
    // value is the sole reason for the refusal.
    broken.erase(broken.find("    <FCPKerningAfter>"), std::string("    <FCPKerningAfter>7</FCPKerningAfter>\n").size());
    EXPECT_EQ(loaded(broken), nullptr);
    EXPECT_EQ(manager->GetErrorCode(), 4);
}

TEST_F(XmlPatternClass, SecondFormNumbersOneElementPerSet)
{
    auto p = normal();
    ASSERT_TRUE(p->CreateFabric(2));
    ASSERT_TRUE(p->CreateFabric(5));
    // Stitches go to the selected fabric, so this makes the set of fabric 5 differ from the other
    // two.
    ASSERT_TRUE(p->SelectFabric(5, 1));
    ASSERT_TRUE(p->GetNormalPatternCreateIfc()->AddStitchdata(
        MakeStitchData(SD_STITCH_DATA_SDC001, {0x06, 0x05}, 100, 100, 0)));
    // Back to the fabric-independent set before saving; the check further down shows that the save
    // leaves this choice alone.
    ASSERT_TRUE(p->SelectFabric(-1, 1));
    std::vector<SDF_SPxParser::SDF_SPX_LUT_DATA> table;
    // The expected counts come from the same table the frame builds. In the summary the fields
    // hold how many sets of each kind there are, and fabricId holds the number of look-up entries:
    // fabric -1, 2 and 5 make 3.
    const SDF_SPxParser::SDF_SPX_LUT_DATA sets = SDF_XMLParser::createLUT(p.get(), table);
    ASSERT_EQ(sets.fabricId, 3u);

    const std::string document = saved(p.get(), SL_PRODUCT_BRAND_BC);
    EXPECT_NE(document.find("    <LUT>3</LUT>\n"), std::string::npos);
    EXPECT_NE(document.find("<NumbersOfOP>" + std::to_string(sets.optionalParametersIndex) + "</NumbersOfOP>"), std::string::npos);
    EXPECT_NE(document.find("<NumbersOfUS>" + std::to_string(sets.userSettingsIndex) + "</NumbersOfUS>"), std::string::npos);
    EXPECT_NE(document.find("<NumbersOfSD>" + std::to_string(sets.stitchDataIndex) + "</NumbersOfSD>"), std::string::npos);
    // The wrapping elements are numbered from 0, each holding one OP001 record. With three sets
    // they would be OP0, OP1 and OP2, and the check after the loop makes sure that no further one
    // follows.
    for (std::uint32_t k = 0; k < sets.optionalParametersIndex; ++k)
        EXPECT_EQ(count(document, "    <OP" + std::to_string(k) + ">\n      <OP001>\n"), 1u) << k;
    EXPECT_EQ(count(document, "<OP" + std::to_string(sets.optionalParametersIndex) + ">"), 0u);
    EXPECT_EQ(count(document, "      <US001>\n"), sets.userSettingsIndex);
    EXPECT_EQ(count(document, "      <SD001>\n"), sets.stitchDataIndex);
    EXPECT_EQ(lint(document), "");
    // the fabric-independent set is read back; the pattern passed in kept its fabric
    EXPECT_EQ(p->GetCurrentFabric(), -1);
    std::unique_ptr<ifcSDPattern> back = loaded(document);
    ASSERT_NE(back, nullptr);
    // Both patterns have the fabric-independent set selected, so this does not compare the
    // stitches of fabric 5.
    EXPECT_EQ(patternkinds::stitchesOf(back.get()), patternkinds::stitchesOf(p.get()));

    // without its sets a second-form section holds no pattern
    std::string setless = document;
    // Cuts from the opening row of OP0 to behind its closing row. The count row stays and now
    // promises a set that is gone.
    const std::size_t op0 = setless.find("    <OP0>\n");
    const std::size_t end = setless.find("    </OP0>\n") + std::string("    </OP0>\n").size();
    setless.erase(op0, end - op0);
    EXPECT_EQ(loaded(setless), nullptr);
    EXPECT_EQ(manager->GetErrorCode(), 4);
}

TEST_F(XmlPatternClass, SequenceWritesItsItemsAndCommands)
{
    auto s = patternkinds::Make<ifcSDPatternSequenceFactory>();
    // Borrowed from the sequence, so it is valid only as long as s is.
    ifcSDPatternSequence* items = s->GetPatternSequenceIfc();
    // With release() the sequence becomes the owner; keeping the unique_ptr would delete the
    // pattern twice.
    items->PushBack(normal().release());
    items->PushBack(SD_CMD_STOP);
    items->PushBack(normal().release());
    for (SL_PRODUCT_BRAND brand : {SL_PRODUCT_BRAND_MOLNE, SL_PRODUCT_BRAND_BC}) {
        const std::string document = saved(s.get(), brand);
        xmltest::Seed("PT003_brand" + std::to_string(brand) + ".xml", document);
        EXPECT_NE(document.find("  <PT003>\n    <ClassId>1795</ClassId>\n"), std::string::npos);
        EXPECT_NE(document.find("    <!-- ===== Sequence ===== -->\n    <NumberOfItems>3</NumberOfItems>\n    <PT001>\n"),
                  std::string::npos)
            << document;
        // A command has no element of its own. It is three rows directly among the items: class id
        // 1798, which is 0x0706, the version, and the command's code, 1 for a stop.
        EXPECT_NE(document.find("    </PT001>\n    <ClassId>1798</ClassId>\n    <Version>1</Version>\n"
                                "    <CommandAttribute>1</CommandAttribute>\n    <PT001>\n"),
                  std::string::npos);
        // Two pattern items, so the command between them is not written as a pattern section.
        EXPECT_EQ(count(document, "    <PT001>\n"), 2u);
        // the first form has no stitch-data rows of its own, the second a count of none
        EXPECT_EQ(count(document, "    <NumbersOfSD>0</NumbersOfSD>\n    <!-- ===== Sequence"), brand == 2 ? 1u : 0u);
        EXPECT_EQ(lint(document), "");
        std::unique_ptr<ifcSDPattern> back = loaded(document);
        ASSERT_NE(back, nullptr) << document;
        EXPECT_EQ(itemsOf(back.get()), itemsOf(s.get()));
        EXPECT_EQ(saved(back.get(), brand), document);
    }

    // the whole item count, and a failing item ends the save after the items before it
    auto many = patternkinds::Make<ifcSDPatternSequenceFactory>();
    // More items than one byte can count: cut to eight bits, 300 would be written as 44.
    for (int i = 0; i < 300; ++i) many->GetPatternSequenceIfc()->PushBack(SD_CMD_CUT);
    EXPECT_NE(saved(many.get(), SL_PRODUCT_BRAND_MOLNE).find("<NumberOfItems>300</NumberOfItems>"), std::string::npos);
    auto failing = patternkinds::Make<ifcSDPatternSequenceFactory>();
    failing->GetPatternSequenceIfc()->PushBack(normal().release());
    // an item of a kind without an XML form
    auto unwritable = normal();
    SD_PATTERN_STATIC_PARAMETERS parameters = unwritable->GetStaticParameters();
    // The stitches stay valid, but no parser exists for this type, so the writer fails on the item
    // and not on its contents.
    parameters.sdType = SD_TYPE_BUTTONHOLE7;
    unwritable->SetStaticParameters(parameters);
    failing->GetPatternSequenceIfc()->PushBack(unwritable.release());
    // Makes sure the sequence took the odd item. Otherwise the failure expected below could not
    // come from it.
    ASSERT_EQ(failing->GetPatternSequenceIfc()->GetNumberOfItems(), 2u);
    failing->SetBrand(SL_PRODUCT_BRAND_MOLNE);
    XMLHelper xml;
    // The parser is called directly here, without the manager's save, so the test itself selects
    // the form.
    SDF_SPxSetBrandSettings(SL_PRODUCT_BRAND_MOLNE);
    SDF_XMLParserPT003 parser(0x0703, 1);
    EXPECT_EQ(parser.Serialize(&xml, failing.get()), 0);
    // Indented by two and not four, as there is no root element around the section. The count of 1
    // shows that the item before the failing one stays in the document.
    EXPECT_EQ(count(xml.xmlData(), "  <PT001>\n"), 1u);
    // The closing row with its newline is nine characters long. It is written even though the save
    // failed.
    EXPECT_EQ(xml.xmlData().substr(xml.xmlData().size() - 9), "</PT003>\n");
    // Level 0 means that each element opened was closed again, also those of the failed item.
    EXPECT_EQ(xml.getIndentLevel(), 0);
}

TEST_F(XmlPatternClass, WriterFailuresCloseWhatTheyOpened)
{
    // Must exist before the first change of the file class, so that it saves the value from before
    // the test.
    FileClass restore;
    SDF_SPxSetBrandSettings(SL_PRODUCT_BRAND_MOLNE);
    struct Case {
        std::uint16_t classId;
        std::uint16_t fileClass;
        bool withPattern;
        const char* rows; // what the writer leaves in the document
    };
    // The writers differ in when they check. PT001 with no pattern leaves nothing, while PT005 has
    // already opened its element and must close it. With file class 0 both classes tried get as
    // far as the data header.
    const Case cases[] = {
        {0x0701, 0x0101, false, ""}, // opens only after its checks
        {0x0705, 0x0101, false, "<PT005>\n</PT005>\n"},
        {0x0701, 0x0000, true, "<PT001>\n  <ClassId>1793</ClassId>\n  <Version>1</Version>\n</PT001>\n"},
        {0x070A, 0x0000, true, "<PT008To11>\n  <ClassId>1802</ClassId>\n  <Version>1</Version>\n</PT008To11>\n"},
    };
    for (const Case& c : cases) {
        // Set before the parser is made and used, since the writers read the global.
        SDF_SPX_CLASS_ID_ZQV_INSTANCE = c.fileClass;
        // The pattern must suit the class, or the writer would refuse its kind before reaching the
        // failure this case is about.
        auto p = c.classId == 0x070A ? ofType(SD_TYPE_SEWBUTTON) : normal();
        std::unique_ptr<SDF_XMLParser> parser(SDF_XMLParser::CreateParser(c.classId, std::uint8_t{1}));
        ASSERT_NE(parser, nullptr);
        XMLHelper xml;
        EXPECT_EQ(parser->Serialize(&xml, c.withPattern ? p.get() : nullptr), 0);
        // Compares the whole text, so a stray row or an element left open would show.
        EXPECT_EQ(xml.xmlData(), c.rows) << std::hex << c.classId;
        EXPECT_EQ(xml.getIndentLevel(), 0);
    }
    // a normal-pattern class refuses another kind without a row
    SDF_SPX_CLASS_ID_ZQV_INSTANCE = 0x0101;
    // A real, writable pattern, refused only because its kind does not belong to this class. The
    // check comes before the opening row, so nothing is left to close.
    auto outline = ofType(SD_TYPE_OUTLINE);
    XMLHelper xml;
    SDF_XMLParserPT001 pt001(0x0701, 1);
    EXPECT_EQ(pt001.Serialize(&xml, outline.get()), 0);
    EXPECT_TRUE(xml.xmlData().empty());
}

TEST_F(XmlPatternClass, ReaderRefusals)
{
    auto p = normal();
    const std::string document = saved(p.get(), SL_PRODUCT_BRAND_MOLNE);
    // Each case starts from the same good document and changes one thing, so a refusal has a
    // single cause.
    auto replaced = [&](const std::string& from, const std::string& to) { return replacedIn(document, from, to); };
    struct Case {
        std::string document;
        const char* what;
    };
    // 1537 is 0x0601 and 1538 is 0x0602, so the third case changes the class of a record inside
    // the section and not that of the section itself.
    const Case cases[] = {
        {replaced("<NumbersOfOP>1</NumbersOfOP>", "<NumbersOfOP>2</NumbersOfOP>"), "two optional-parameter sets"},
        {replaced("<NumbersOfLUT>0</NumbersOfLUT>", "<NumbersOfLUT>1</NumbersOfLUT>"), "a table in the first form"},
        {replaced("      <ClassId>1537</ClassId>", "      <ClassId>1538</ClassId>"), "a record of another class"},
        {replaced("<NumbersOfOP>1</NumbersOfOP>", ""), "no optional-parameter count"},
        {replaced("    <OP001>\n", "    <OPX>\n"), "the counted record missing"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(loaded(c.document), nullptr) << c.what;
        EXPECT_EQ(manager->GetErrorCode(), 4) << c.what;
    }
    // a section without settings records reads as the factory's pattern
    std::unique_ptr<ifcSDPattern> bare = loaded(replaced("<NumbersOfOP>1</NumbersOfOP>", "<NumbersOfOP>0</NumbersOfOP>"));
    EXPECT_NE(bare, nullptr);

    EXPECT_EQ(SDF_XMLParserPT003::getSPxCommand(SD_CMD_NONE), 0);
    EXPECT_EQ(SDF_XMLParserPT003::getSPxCommand(SD_CMD_CUT), 2);
    // A code the command table does not hold falls back to SD_CMD_FIX and is not an error.
    EXPECT_EQ(SDF_XMLParserPT003::getCommand(255), SD_CMD_FIX);
    EXPECT_EQ(SDF_XMLParserPT003::getCommand(1), SD_CMD_STOP);
    XMLHelper xml;
    xmltest::LoadRows(xml, document);
    // An address used as a marker, not a pattern. The rows loaded are those of a normal pattern,
    // so the sequence reader must refuse them and leave the pointer as it is.
    ifcSDPattern* untouched = reinterpret_cast<ifcSDPattern*>(&xml);
    SDF_XMLParserPT003 sequence(0x0703, 1);
    EXPECT_FALSE(sequence.Deserialize(&xml, untouched));
    EXPECT_EQ(untouched, reinterpret_cast<ifcSDPattern*>(&xml));
}

TEST_F(XmlPatternClass, SequencesReadBackAndSaveAgainTheSame)
{
    struct Case {
        const char* what;
        // Commands are shifted below zero so that command 0 does not look like a pattern type:
        // command 0 is stored as -1 and command 1 as -2.
        std::vector<int> items; // a pattern's SD type, or -1 - a command
    };
    const Case cases[] = {
        {"no items", {}},
        {"commands only", {-1 - SD_CMD_FIX, -1 - SD_CMD_STOP, -1 - SD_CMD_CUT}},
        {"patterns of several kinds", {SD_TYPE_PATTERN, SD_TYPE_FONTCHAR_SEW, SD_TYPE_FONTCHAR_SEW, SD_TYPE_PATTERN}},
        {"patterns between commands", {-1 - SD_CMD_CUT, SD_TYPE_FONTCHAR_SEW, -1 - SD_CMD_STOP, SD_TYPE_PATTERN, -1 - SD_CMD_FIX}},
    };
    for (const Case& c : cases) {
        auto s = patternkinds::Make<ifcSDPatternSequenceFactory>();
        for (int item : c.items) {
            // The same formula undoes the shift: -1 - (-2) = 1.
            if (item < 0) s->GetPatternSequenceIfc()->PushBack(static_cast<SD_CMD_PATTERN>(-1 - item));
            else s->GetPatternSequenceIfc()->PushBack(ofType(static_cast<std::uint16_t>(item)).release());
        }
        // The sequence may turn an item down, so the count is checked before anything is concluded
        // from the saved text.
        ASSERT_EQ(s->GetPatternSequenceIfc()->GetNumberOfItems(), c.items.size()) << c.what;
        for (SL_PRODUCT_BRAND brand : {SL_PRODUCT_BRAND_MOLNE, SL_PRODUCT_BRAND_BC}) {
            SCOPED_TRACE(std::string(c.what) + " brand " + std::to_string(brand));
            const std::string document = saved(s.get(), brand);
            std::unique_ptr<ifcSDPattern> back = loaded(document);
            ASSERT_NE(back, nullptr) << document;
            EXPECT_EQ(manager->GetErrorCode(), 0);
            EXPECT_EQ(back->GetBrand(), brand);
            // Compares kinds, stitches, commands and their order in one text. The second save
            // after it also covers the settings the text leaves out.
            EXPECT_EQ(itemsOf(back.get()), itemsOf(s.get()));
            EXPECT_EQ(saved(back.get(), brand), document);
        }
    }
}

TEST_F(XmlPatternClass, SequenceReaderRefusals)
{
    auto s = patternkinds::Make<ifcSDPatternSequenceFactory>();
    s->GetPatternSequenceIfc()->PushBack(normal().release());
    s->GetPatternSequenceIfc()->PushBack(SD_CMD_STOP);
    const std::string document = saved(s.get(), SL_PRODUCT_BRAND_MOLNE);
    auto replaced = [&](const std::string& from, const std::string& to) { return replacedIn(document, from, to); };
    // the sequence's own first record moved among its items' rows
    std::string ownRecordAfterItems = document;
    {
        // The record is cut out first and the place for it searched afterwards, in the shortened
        // text. A position found before the cut would be off by the record's length.
        const std::size_t begin = ownRecordAfterItems.find("    <OP003>\n");
        const std::size_t end = ownRecordAfterItems.find("    </OP003>\n") + std::string("    </OP003>\n").size();
        const std::string record = ownRecordAfterItems.substr(begin, end - begin);
        ownRecordAfterItems.erase(begin, end - begin);
        ownRecordAfterItems.insert(ownRecordAfterItems.find("    <CommandAttribute>"), record);
    }
    // Each document differs from a good one in a single point. The counts of 3 and 1 surround the
    // true 2: too few rows for the count is refused, and so are rows left over.
    const struct {
        std::string document;
        const char* what;
    } cases[] = {
        {replaced("<NumberOfItems>2</NumberOfItems>", "<NumberOfItems>3</NumberOfItems>"), "more items counted"},
        {replaced("<NumberOfItems>2</NumberOfItems>", "<NumberOfItems>1</NumberOfItems>"), "fewer items counted"},
        {replaced("    <NumberOfItems>2</NumberOfItems>\n", ""), "no item count"},
        {replaced("    <ClassId>1798</ClassId>", "    <ClassId>1799</ClassId>"), "a command of another class"},
        {replaced("    <CommandAttribute>1</CommandAttribute>\n", ""), "a command without its code"},
        {replaced("    <Version>1</Version>\n    <CommandAttribute>", "    <CommandAttribute>"), "a command without its version"},
        {replaced("    </PT001>\n", ""), "an item section left open"},
        {replaced("    <PT001>\n      <ClassId>1793</ClassId>", "    <PT005>\n      <ClassId>1793</ClassId>"),
         "an item section named for another class"},
        {replaced("    <PT001>\n      <ClassId>1793</ClassId>", "    <PT001>\n      <ClassId>1794</ClassId>"),
         "an item naming another class"},
        {replaced("    <PT001>\n      <ClassId>1793</ClassId>", "    <PT001>\n      <ClassId>1798</ClassId>"),
         "an item of the command class"},
        {replaced("    <CommandAttribute>1</CommandAttribute>\n", "    <CommandAttribute>1</CommandAttribute>\n    <X>1</X>\n"),
         "a stray row among the items"},
        {replaced("  </PT003>\n", ""), "the section left open"},
        {ownRecordAfterItems, "the sequence's record among its items"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(loaded(c.document), nullptr) << c.what;
        // Asks only for some error code, as these documents fail at different stages of loading.
        EXPECT_NE(manager->GetErrorCode(), 0) << c.what;
    }
    // a button hole is no item a sequence takes
    auto hole = ofType(SD_TYPE_BUTTONHOLE4);
    // The button hole is saved by itself first, so the section put into the sequence is one the
    // reader accepts elsewhere.
    const std::string holeDocument = saved(hole.get(), SL_PRODUCT_BRAND_MOLNE);
    const std::size_t begin = holeDocument.find("  <PT002>\n");
    const std::size_t end = holeDocument.find("  </PT002>\n") + std::string("  </PT002>\n").size();
    // The section takes the place of the command's three rows, so the item count of 2 still holds
    // and only the kind of the item can be at fault.
    const std::string withHole =
        replaced("    <ClassId>1798</ClassId>\n    <Version>1</Version>\n    <CommandAttribute>1</CommandAttribute>\n",
                 holeDocument.substr(begin, end - begin));
    EXPECT_EQ(loaded(withHole), nullptr);
    // a comment among the items is passed over, a command code beyond the table reads as the first
    std::unique_ptr<ifcSDPattern> back =
        loaded(replaced("    <CommandAttribute>1</CommandAttribute>\n",
                        "    <CommandAttribute>300</CommandAttribute>\n    <!-- a note -->\n"));
    ASSERT_NE(back, nullptr);
    // 6 is the SD type of the normal pattern, and cmd0 is what code 300 turns into. Both items are
    // there, so the comment row was not counted as one.
    EXPECT_EQ(itemsOf(back.get()), "6[" + patternkinds::stitchesOf(normal().get()) + "]cmd0");
}

TEST_F(XmlPatternClass, NestedSequencesAreReadNoDeeperThanTheyAreWritten)
{
    auto s = patternkinds::Make<ifcSDPatternSequenceFactory>();
    s->GetPatternSequenceIfc()->PushBack(SD_CMD_STOP);
    const std::string document = saved(s.get(), SL_PRODUCT_BRAND_MOLNE);
    // every level is the sequence's own rows up to its count, holding the next level as its one item
    const std::size_t open = document.find("  <PT003>\n");
    // This local hides the helper function count, which cannot be called in this test.
    const std::string count = "    <NumberOfItems>1</NumberOfItems>\n";
    const std::size_t items = document.find(count) + count.size();
    const std::size_t close = document.find("  </PT003>\n");
    ASSERT_NE(open, std::string::npos);
    // One level's worth of rows. Its count of 1 is right for each level, since the next sequence,
    // or the command in the innermost, is the one item.
    const std::string head = document.substr(open, items - open);
    const std::string command = document.substr(items, close - items);
    // Builds the document without running the writer, which keeps to the nesting limit. For two
    // levels it is the start of the file, the head twice, the command, two closing rows and the
    // end of the root.
    auto nested = [&](int levels) {
        std::string d = document.substr(0, open);
        for (int i = 0; i < levels; ++i) d += head;
        d += command;
        for (int i = 0; i < levels; ++i) d += "  </PT003>\n";
        return d + "</SeamRoot>\n";
    };
    // Exactly at the limit the document must still load; one level more, below, must not.
    std::unique_ptr<ifcSDPattern> shallow = loaded(nested(SDF_SPX_MAX_SEQUENCE_NESTING));
    ASSERT_NE(shallow, nullptr);
    // a sequence taken into a sequence gives it its items
    EXPECT_EQ(itemsOf(shallow.get()), "cmd1");
    EXPECT_EQ(loaded(nested(SDF_SPX_MAX_SEQUENCE_NESTING + 1)), nullptr);
    EXPECT_EQ(manager->GetErrorCode(), 4);
    xmltest::Seed("PT003_nested_deep.xml", nested(SDF_SPX_MAX_SEQUENCE_NESTING + 2));
    // Far beyond the limit, to show that the reader stops at it. Going down one call per level
    // through 20000 levels could use up the stack.
    EXPECT_EQ(loaded(nested(20000)), nullptr);
    EXPECT_EQ(manager->GetErrorCode(), 4);
}

TEST_F(XmlPatternClass, SecondFormFitsAFourPartButtonHolesSlitToTheMillimetre)
{
    struct Case {
        const char* what;
        unsigned int slitSize; // set by size; 0: where the repetitions put it
        int slit, writtenSlit;
        const char* repetitions; // of the columns as written
    };
    // Both written slits are 375 for each repetition: 32 * 375 = 12000 and 11 * 375 = 4125. The
    // ten repetitions the pattern was built with give 3750, which the second form writes with
    // eleven.
    const Case cases[] = {
        {"set by size", 12000, 12000, 12000, "<NumbersOfRepetitions>32</NumbersOfRepetitions>"},
        {"between the steps", 0, 3750, 4125, "<NumbersOfRepetitions>11</NumbersOfRepetitions>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto p = buttonHole(c.slitSize);
        // Checked before saving, so the same check after it shows that the fitting worked on
        // something other than this pattern.
        EXPECT_EQ(slitOf(p.get()), c.slit);
        const std::string document = saved(p.get(), SL_PRODUCT_BRAND_BC);
        // Found twice because there are two columns; the bars have no repetitions.
        EXPECT_EQ(count(document, c.repetitions), 2u) << document;
        // the pattern saved is left as it was
        EXPECT_EQ(slitOf(p.get()), c.slit);
        std::unique_ptr<ifcSDPattern> back = loaded(document);
        ASSERT_NE(back, nullptr);
        // The loaded slit follows the repetitions as written, not the CurrentLength row, which
        // still says 3750 in the second case.
        EXPECT_EQ(slitOf(back.get()), c.writtenSlit);
        const std::string again = saved(back.get(), SL_PRODUCT_BRAND_BC);
        // A slit on the steps comes back the same. One between them is written
        // fitted, beside the length the pattern had: the repetitions it had are
        // not in the document, so the second save holds the fitted length, and
        // from there on every save is the same.
        if (c.slitSize) {
            EXPECT_EQ(again, document);
        } else {
            EXPECT_NE(document.find("<CurrentLength>3750</CurrentLength>"), std::string::npos);
            // The length row is the single difference between the first and the second save.
            EXPECT_EQ(replacedIn(document, "<CurrentLength>3750</CurrentLength>", "<CurrentLength>4125</CurrentLength>"),
                      again);
            // A third round from the fitted document must change nothing more.
            std::unique_ptr<ifcSDPattern> third = loaded(again);
            ASSERT_NE(third, nullptr);
            EXPECT_EQ(saved(third.get(), SL_PRODUCT_BRAND_BC), again);
        }
    }
}

/*
 * Tests the parts of the QOR3 format that the record classes share: file header, record frames,
 * parser creation, thread and stitch-data blocks, and the walk over nested design records.
 * Expected bytes are written out by hand or built with frame(), so the layout is checked
 * independently of the library's writer. Parser makers and feature switches are library-wide
 * state, so tests that change them put the earlier value back before they end.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "MemoryFile.h"
#include "Seamio/Config/QORSDLibCfg.h"
#include "Seamio/Containers/SDC_StitchDataContainer.h"
#include "Seamio/Interfaces/ifcSDCompositeDesignFactory.h"
#include "Seamio/Interfaces/ifcSDDesignCreate.h"
#include "Seamio/Interfaces/ifcSDNormalDesignFactory.h"
#include "Seamio/Interfaces/ifcSDCharacterDesignFactory.h"
#include "Seamio/Interfaces/ifcSDPatternDesignFactory.h"
#include "Seamio/Interfaces/ifcSDTextDesignFactory.h"
#include "Seamio/Interfaces/ifcSDThread.h"
#include "Seamio/Interfaces/ifcSDThreadColour.h"
#include "Seamio/Interfaces/ifcSDThreadFactory.h"
#include "Seamio/PatternModel/SDC_Thread.h"
#include "Seamio/Qor3/SDF_QOR3Format.h"
#include "Seamio/Qor3/SDF_QOR3Load.h"
#include "Seamio/Qor3/SDF_QOR3Parser.h"
#include "Seamio/Qor3/SDF_QOR3Save.h"
#include "Seamio/Qor3/SDF_QOR3Version.h"
#include "Seamio/Spx/SDF_SPxFormat.h"
#include "Seamio/Storage/ifcSDFileManager.h"

namespace {
using Bytes = std::vector<unsigned char>;

// Copies the left operand and appends to the copy, so concatenations can be nested without
// changing their inputs.
Bytes operator+(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
Bytes be16(unsigned v) { return {static_cast<unsigned char>(v >> 8), static_cast<unsigned char>(v)}; }
Bytes be32(unsigned v) { return be16(v >> 16) + be16(v & 0xFFFF); }
// The size counts the body only, not the seven bytes before it: an empty record of class 2 is 00
// 02 00 00 00 00 00.
Bytes frame(unsigned id, unsigned version, const Bytes& body) { return be16(id) + Bytes{static_cast<unsigned char>(version)} + be32(static_cast<unsigned>(body.size())) + body; }

// Starts and stops the library around each test. If the start fails, GoogleTest does not run the
// test body.
class Qor3Container : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(InitializeSDLibrary(), 0); }
    void TearDown() override { TearDownSDLibrary(); }
};
} // namespace

TEST_F(Qor3Container, HeaderAndDefaultProducedByText)
{
    MemoryFile file;
    SDF_QOR3Save save;
    // The header must be written before the text, since the reader expects them in that order.
    ASSERT_TRUE(save.writeQORHeader(&file));
    ASSERT_TRUE(save.writeProducedByStr(&file));
    const Bytes bytes = file.bytes();
    // format code, version 0, byte count 78, then 39 code units
    const Bytes head{'%', 'q', 'o', 'r', '%', 0x00, 0x00, 0x4E};
    ASSERT_EQ(bytes.size(), head.size() + 78);
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 8), head);
    std::string text;
    // The text is stored as two-byte units, high byte first, so for plain ASCII the first byte of
    // each pair is 0.
    for (size_t i = 8; i < bytes.size(); i += 2) {
        EXPECT_EQ(bytes[i], 0);
        text += static_cast<char>(bytes[i + 1]);
    }
    // There is no separator between the library text and the date: 28 and 11 characters give the
    // 39 units counted above.
    EXPECT_EQ(text, "Produced with QOR_SD libraryMar  7 2012");

    // Goes back to the start so that the reader sees exactly what was just written.
    file.Seek(0, 1);
    SDF_QOR3Load load;
    EXPECT_TRUE(load.readQORHeader(&file));
    EXPECT_TRUE(load.readProducedByStr(&file));
}

TEST_F(Qor3Container, BadHeadersAndProducedByCountsAreRefused)
{
    // A valid header is the five-character code and a version byte of 0, six bytes in all. Rows
    // that test the text begin with it.
    const Bytes good{'%', 'q', 'o', 'r', '%', 0};
    struct Case {
        const char* what;
        Bytes bytes;
        bool header;
        // Only looked at when the header is accepted. The count is in bytes, so 3 is refused for
        // splitting a two-byte unit, and 8 for asking more than the two bytes that are there,
        // while 0 is a valid empty text.
        bool producedBy;
    } cases[] = {
        {"five bytes", Bytes{'%', 'q', 'o', 'r', '%'}, false, false},
        {"upper case", Bytes{'%', 'Q', 'O', 'R', '%', 0}, false, false},
        {"last character", Bytes{'%', 'q', 'o', 'r', '#', 0}, false, false},
        {"version 1", Bytes{'%', 'q', 'o', 'r', '%', 1}, false, false},
        {"empty text", good + be16(0), true, true},
        {"odd count", good + be16(3) + Bytes{0, 'a', 0}, true, false},
        {"count beyond the file", good + be16(8) + Bytes{0, 'a'}, true, false},
    };
    for (const Case& c : cases) {
        MemoryFile file(c.bytes);
        SDF_QOR3Load load;
        const bool header = load.readQORHeader(&file);
        EXPECT_EQ(header, c.header) << c.what;
        if (header) {
            EXPECT_EQ(load.readProducedByStr(&file), c.producedBy) << c.what;
        }
    }
    SDF_QOR3Load load;
    // A null file has to be reported as a failed read.
    EXPECT_FALSE(load.readQORHeader(nullptr));
}

TEST_F(Qor3Container, CurrentClassVersions)
{
    // Pairs of class id and the version byte expected for it. A version changed in the library has
    // to be changed here too.
    const std::pair<std::uint16_t, std::uint8_t> cases[] = {{6, 1}, {2, 0}, {38, 0}, {11, 255}, {32, 1}, {18, 1}, {19, 0}};
    for (auto [id, version] : cases) EXPECT_EQ(SDF_QOR3Version::GetCurrentVersion(id), version) << id;
}

TEST_F(Qor3Container, RecordByteCountCoversTheNestedRecords)
{
    MemoryFile file;
    // The returned value marks the open record and goes back to updateSerializedDataHeader, which
    // fills in the size once the body is written.
    std::uint32_t at = SDF_QOR3Parser::serializeDataHeader(&file, 2, 0);
    ASSERT_TRUE(SDF_QOR3Parser::updateSerializedDataHeader(&file, at));
    EXPECT_EQ(file.bytes(), frame(2, 0, {}));

    MemoryFile nested;
    at = SDF_QOR3Parser::serializeDataHeader(&nested, 4, 0);
    nested.Write(static_cast<unsigned short>(2));
    for (int i = 0; i < 2; ++i)
        SDF_QOR3Parser::updateSerializedDataHeader(&nested, SDF_QOR3Parser::serializeDataHeader(&nested, 7, 0));
    // The outer record is closed last, because its size has to cover the finished inner ones.
    ASSERT_TRUE(SDF_QOR3Parser::updateSerializedDataHeader(&nested, at));
    EXPECT_EQ(nested.bytes(), frame(4, 0, be16(2) + frame(7, 0, {}) + frame(7, 0, {})));
    // Lowest byte of the size: 2 for the child count plus two empty frames of 7 each.
    EXPECT_EQ(nested.bytes()[6], 16);
}

TEST_F(Qor3Container, FactoryHonoursTheSwitches)
{
    auto maker = [](std::uint16_t id, std::uint16_t, const ifcSDFontUniqueVal&) -> SDF_QOR3Parser* { return new SDF_QOR3Parser(id); };
    // Installing returns the maker that was there before, which is kept so it can be put back at
    // the end.
    const SDF_QOR3Parser::Maker effect = SDF_QOR3Parser::InstallParserMaker(0x0023, maker);
    const SDF_QOR3Parser::Maker shape = SDF_QOR3Parser::InstallParserMaker(0x0026, maker);
    {
        // The maker is installed, yet no parser is made, because the colour effect switch is still
        // off.
        std::unique_ptr<SDF_QOR3Parser> none(SDF_QOR3Parser::CreateParser(0x0023));
        EXPECT_EQ(none, nullptr);
        // Setting the switch returns its previous state, so the second call below both restores it
        // and confirms that it was on.
        const bool before = SDF_QOR3Parser::UsesColourEffect(true);
        std::unique_ptr<SDF_QOR3Parser> made(SDF_QOR3Parser::CreateParser(0x0023));
        EXPECT_NE(made, nullptr);
        EXPECT_TRUE(SDF_QOR3Parser::UsesColourEffect(before));

        std::unique_ptr<SDF_QOR3Parser> noShape(SDF_QOR3Parser::CreateParser(0x0026));
        EXPECT_EQ(noShape, nullptr);
        // The switch stays on for the lifetime of this object, which is why these checks sit in a
        // block of their own.
        SDF_EmbeddedShapeEnabler on(true);
        std::unique_ptr<SDF_QOR3Parser> withShape(SDF_QOR3Parser::CreateParser(0x0026));
        EXPECT_NE(withShape, nullptr);
        // Class 7 gets no parser even while the shape switch is on.
        std::unique_ptr<SDF_QOR3Parser> never(SDF_QOR3Parser::CreateParser(0x0007));
        EXPECT_EQ(never, nullptr);
    }
    // The enabler went out of scope with the block, so the switch has to be off again.
    EXPECT_FALSE(SDF_QOR3Parser::MayUseEmbeddedShape());
    SDF_QOR3Parser::InstallParserMaker(0x0023, effect);
    SDF_QOR3Parser::InstallParserMaker(0x0026, shape);
}

TEST_F(Qor3Container, DesignsAreStoredUnderTheirClass)
{
    auto classOf = [](ifcSDDesign* design) {
        // Starts at a value that no case expects, so a call that leaves the id untouched is
        // noticed.
        std::uint16_t id = 0xFFFF;
        SDF_QOR3Parser::designToClassId(design, id);
        // Each design is made only for its one check, so the helper takes ownership. Deleting null
        // does nothing, which lets the null case use the same path.
        delete design;
        return id;
    };
    EXPECT_EQ(classOf(ifcSDNormalDesignFactory::Instance()->Create()), 0x0003);
    EXPECT_EQ(classOf(ifcSDCompositeDesignFactory::Instance()->Create()), 0x0004);
    EXPECT_EQ(classOf(ifcSDCharacterDesignFactory::Instance()->Create()), 0x0011);
    EXPECT_EQ(classOf(ifcSDTextDesignFactory::Instance()->Create()), 0x0013);
    EXPECT_EQ(classOf(ifcSDPatternDesignFactory::Instance()->Create()), 0x0022);
    EXPECT_EQ(classOf(nullptr), 0);
}

TEST_F(Qor3Container, ThreadRoundTripsAndKeepsAtMost255Colours)
{
    std::unique_ptr<ifcSDThread> thread(ifcSDThreadFactory::Instance()->Create());
    // Clears colours a new thread may already have, so that index i below is the colour just
    // added.
    thread->DeleteAllThreadColours();
    thread->SetVariegationBlend(3);
    thread->SetMaterialType(4);
    thread->SetThreadWeight(40);
    thread->SetSerialNr("1801");
    thread->SetNickname("Red");
    thread->SetManufacturer("Maker");
    for (int i = 0; i < 300; ++i) {
        thread->AddThreadColour();
        RGB_T rgb;
        // The index is stored as red to make each kept colour recognisable. It wraps at 256, but
        // only indexes up to 254 are kept.
        rgb.red = static_cast<unsigned char>(i);
        rgb.green = 20;
        rgb.blue = 30;
        thread->GetThreadColour(static_cast<unsigned short>(i))->SetColour(rgb);
        thread->GetThreadColour(static_cast<unsigned short>(i))->SetDistanceResolution(-2);
        thread->GetThreadColour(static_cast<unsigned short>(i))->SetVariegationLength(500);
    }
    MemoryFile file;
    SDF_QOR3Parser parser(5);
    ASSERT_TRUE(parser.serializeThread(&file, thread.get()));
    // The colour count is a single byte, so the writer stops at 255 of the 300 colours instead of
    // letting the count wrap to 44.
    EXPECT_EQ(file.bytes()[0], 255);
    // count, blend, 255 colours, material, weight, three counted texts
    EXPECT_EQ(file.bytes().size(), 2u + 255 * 6 + 2 + (2 + 4) + (2 + 3) + (2 + 5));

    file.Seek(0, 1);
    // The slot has to be null before the call; the reader fills it, and the caller then owns the
    // thread.
    ifcSDThread* read = nullptr;
    ASSERT_TRUE(parser.deserializeThread(&file, 0, read));
    std::unique_ptr<ifcSDThread> owned(read);
    EXPECT_EQ(read->GetNumberOfColours(), 255);
    unsigned char value = 0;
    read->GetThreadWeight(value);
    EXPECT_EQ(value, 40);
    OMString text;
    read->GetNickname(text);
    EXPECT_TRUE(text == "Red");
    RGB_T rgb;
    read->GetThreadColour(254)->GetColour(rgb);
    // The last colour kept has index 254, so a shift anywhere in the colour list would show up
    // here.
    EXPECT_EQ(rgb.red, 254);
    unsigned short length = 0;
    read->GetThreadColour(254)->GetVariegationLength(length);
    EXPECT_EQ(length, 500);

    ifcSDThread* again = read;
    file.Seek(0, 1);
    EXPECT_FALSE(parser.deserializeThread(&file, 0, again)); // slot already taken
    // The slot is cleared within the call, so the refusal is due to version 1 and not to an
    // occupied slot.
    EXPECT_FALSE(parser.deserializeThread(&file, 1, again = nullptr));
    const Bytes whole = file.bytes();
    // The count and blend bytes plus six colours take 38 bytes, so a cut at 40 falls inside the
    // seventh colour.
    MemoryFile truncated(Bytes(whole.begin(), whole.begin() + 40));
    EXPECT_FALSE(parser.deserializeThread(&truncated, 0, again));
}

TEST_F(Qor3Container, StitchDataBlockFields)
{
    // The size field counts three resolution bytes and then the data. A size of 3 leaves no data
    // and is refused; limit + 3 means exactly limit data bytes, which is already too many; limit +
    // 2 is the largest accepted.
    const unsigned limit = SDF_MaxStitchDataSize();
    struct Case {
        const char* what;
        unsigned type;
        unsigned size;
        signed char resolution;
        bool ok;
        unsigned containerType;
        int micrometres;
    } cases[] = {
        {"size 3", 0, 3, 10, false, 0, 0},
        {"at the limit", 1, limit + 3, 10, false, 0, 0},
        {"below the limit", 1, limit + 2, 10, true, SD_STITCH_DATA_DESIGN, 100},
        {"container type 2", 2, 13, 10, true, SD_STITCH_DATA_NONE, 100},
        {"common, byte 0 keeps the resolution", 0, 13, 0, true, SD_STITCH_DATA_COMMON, 77},
    };
    for (const Case& c : cases) {
        // The file holds just the ten header bytes, so the reader has to accept the block without
        // looking for the data its size announces.
        MemoryFile file(be16(c.type) + Bytes{1} + be32(c.size) +
                        Bytes{static_cast<unsigned char>(c.resolution), static_cast<unsigned char>(c.resolution), 0});
        SD_STITCH_DATA data;
        // 77 is a marker: a resolution byte of 0 has to leave it in place, while a byte of 10
        // replaces it with 1000 / 10 = 100.
        data.resolutionX = data.resolutionY = 77;
        SDF_QOR3Parser parser(5);
        ASSERT_EQ(parser.deserializeStitchData(&file, 0, data), c.ok) << c.what;
        if (!c.ok) continue;
        // A stored type of 2 does not fail here; it is turned into the type for no stitch data.
        EXPECT_EQ(data.containerType, c.containerType) << c.what;
        EXPECT_EQ(data.resolutionX, c.micrometres) << c.what;
        EXPECT_EQ(data.resolutionY, c.micrometres) << c.what;
        EXPECT_EQ(data.size, c.size - 3) << c.what;
        EXPECT_EQ(file.Tell(), 10u) << c.what; // the data bytes are the class reader's
    }
}

TEST_F(Qor3Container, StitchDataWriterRefusesResolutionsItsByteCannotCarry)
{
    unsigned char chunk[2] = {0xAB, 0xCD};
    SD_STITCH_DATA data;
    data.containerType = SD_STITCH_DATA_DESIGN;
    data.version = 1;
    data.data = chunk;
    data.size = 2;
    // Different values for X and Y show that the two bytes are not swapped: 100 micrometres become
    // 10 units per millimetre, and 10 become 100.
    data.resolutionX = 100;
    data.resolutionY = 10;
    MemoryFile file;
    ASSERT_TRUE(SDF_QOR3Parser::serializeStitchData(&file, data));
    // type 1, version 1, size 5, 10 and 100 units per millimetre, Z 0, the data
    EXPECT_EQ(file.bytes(), be16(1) + Bytes{1} + be32(5) + Bytes({10, 100, 0, 0xAB, 0xCD}));

    // Y stays valid, so X alone causes the refusal. 0 cannot be divided by, 1 would need 1000
    // units, 7 does not divide 1000 evenly, 1001 is less than one unit, and -10 is negative.
    for (int resolution : {0, 1, 7, 1001, -10}) {
        data.resolutionX = resolution;
        MemoryFile refused;
        EXPECT_FALSE(SDF_QOR3Parser::serializeStitchData(&refused, data)) << resolution;
    }
}

TEST_F(Qor3Container, ChildrenWithoutParserAreSkippedByTheirByteCount)
{
    auto maker = [](std::uint16_t id, std::uint16_t, const ifcSDFontUniqueVal&) -> SDF_QOR3Parser* {
        struct Child : SDF_QOR3Parser {
            using SDF_QOR3Parser::SDF_QOR3Parser;
            using SDF_QOR3Parser::Deserialize;
            bool Deserialize(ifcVFile* file, std::uint8_t, ifcSDDesignCreate*& design, ifcSDDesign*) override
            {
                std::uint8_t b = 0;
                if (!QOR3Read_u8(file, b, "child")) return false;
                // The slot is passed by reference, so a design is made only if it is still empty.
                if (!design) design = ifcSDNormalDesignFactory::Instance()->Create();
                return b == 0x5A;
            }
        };
        return new Child(id);
    };
    const SDF_QOR3Parser::Maker previous = SDF_QOR3Parser::InstallParserMaker(0x0003, maker);
    SDF_QOR3Parser parser(4);
    {
        // The first child has no parser and the third has version 1 with bytes that Child would
        // refuse, yet the whole call has to succeed. The final 0xEE belongs to no child.
        MemoryFile file(be16(3) + frame(7, 0, {1, 2, 3}) + frame(3, 0, {0x5A}) + frame(3, 1, {9, 9}) + Bytes{0xEE});
        ifcSDDesignCreate* design = nullptr;
        EXPECT_TRUE(parser.deserializeDesignChildren(&file, 0, design, nullptr));
        EXPECT_NE(design, nullptr);
        // Reading has to stop right before the extra byte, which shows that the skipped children
        // were passed by their exact sizes: 2 + 10 + 8 + 9 = 29.
        EXPECT_EQ(file.Tell(), file.bytes().size() - 1);
        delete design;
    }
    {
        // a child whose count runs beyond the file
        MemoryFile file(be16(1) + be16(7) + Bytes{0} + be32(1000) + Bytes{1});
        ifcSDDesignCreate* design = nullptr;
        // Skipping must not run past the end: the child claims 1000 bytes and the file has one.
        EXPECT_FALSE(parser.deserializeDesignChildren(&file, 0, design, nullptr));
    }
    // The maker table outlives this test, so the earlier maker for class 3 goes back in.
    SDF_QOR3Parser::InstallParserMaker(0x0003, previous);
}

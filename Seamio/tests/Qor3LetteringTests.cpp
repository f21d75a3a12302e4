// Lettering in the container: letter designs with their baseline, text designs
// with their font, text and letters through ".vp3".
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "MemoryFile.h"
#include "Qor3DesignTestSupport.h"
#include "TempHome.h"
#include "Seamio/Config/QORSDLibCfg.h"
#include "Seamio/DesignElements/SDE_CompositeDesign.h"
#include "Seamio/Interfaces/ifcSDCharacterDesign.h"
#include "Seamio/Interfaces/ifcSDCharacterDesignCreate.h"
#include "Seamio/Interfaces/ifcSDCharacterDesignFactory.h"
#include "Seamio/Interfaces/ifcSDCompositeDesign.h"
#include "Seamio/Interfaces/ifcSDCompositeDesignCreate.h"
#include "Seamio/Interfaces/ifcSDFontUniqueVal.h"
#include "Seamio/Interfaces/ifcSDTextDesign.h"
#include "Seamio/Interfaces/ifcSDTextDesignCreate.h"
#include "Seamio/Interfaces/ifcSDTextDesignFactory.h"
#include "Seamio/Qor3/SDF_IfcQOR3PCSoftwareFileFixer.h"
#include "Seamio/Qor3/SDF_QOR3Format.h"
#include "Seamio/Qor3/SDF_QOR3Parser.h"
#include "Seamio/Qor3/SDF_QOR3ParserC017.h"
#include "Seamio/Qor3/SDF_QOR3ParserC019.h"
#include "Seamio/Storage/ifcSDFileManager.h"

using namespace qor3test;

namespace {
using Design = std::unique_ptr<ifcSDDesign>;

// Takes a by value, so the left operand of a chain stays unchanged and field lists can be written
// as one sum.
Bytes operator+(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
// Both readers take big-endian bytes and do not check the index, so a caller must know that i + 1
// or i + 3 is still inside. The bytes 00 11 give 17.
unsigned at16(const Bytes& b, std::size_t i) { return (b[i] << 8) | b[i + 1]; }
unsigned at32(const Bytes& b, std::size_t i) { return (at16(b, i) << 16) | at16(b, i + 2); }

// Four different values, so a swapped or repeated part shows in the byte checks and in the
// getUnique calls.
const ifcSDFontUniqueVal kFontId(44, 33, 22, 11); // unique 1 to 4: 11, 22, 33, 44

std::unique_ptr<ifcSDDesignCreate> letter(unsigned short code, SD_FONT_CHARACTER_BASELINE baseline = {})
{
    return letterDesign(code, kFontId, baseline);
}

// A text of the letters.
std::unique_ptr<ifcSDDesignCreate> text(const std::vector<unsigned short>& codes)
{
    std::unique_ptr<ifcSDDesignCreate> design(ifcSDTextDesignFactory::Instance()->Create());
    ifcSDCompositeDesignCreate* composite = design->GetCompositeDesignCreateIfc();
    // A negative gap also tests the sign on the way through the file: -250 is written as FF FF FF
    // 06.
    composite->SetShapeGap(-250);
    std::vector<SD_DESIGN_CHARACTER> entries;
    for (std::size_t i = 0; i < codes.size(); ++i) {
        // The index goes into the baseline, so letters that change places are noticed after
        // reading. Letter 2 runs from (2, -1) to (100, 2).
        auto l = letter(codes[i], {Coordinate_T<int>(int(i), -1), Coordinate_T<int>(100, int(i))});
        // The node id has to be taken before release() below, which leaves l null. The entry ties
        // the code to its child by that id.
        entries.push_back({l->GetNodeId(), codes[i]});
        composite->AddChildDesign(l.release());
    }
    composite->GetTextDesignCreateIfc()->SetText(entries, nullptr);
    composite->GetTextDesignCreateIfc()->SetFont(kFontId, OMString("Script"));
    return design;
}

// The children themselves: the iterator hands out stand-ins it owns.
std::vector<ifcSDDesign*> childrenOf(ifcSDDesign* design)
{
    std::vector<ifcSDDesign*> out;
    // The cast gives null for a design that is not a composite, which then counts as having no
    // children.
    auto* composite = dynamic_cast<SDE_CompositeDesign*>(SDE_Design::FromInterface(design));
    if (!composite) return out;
    for (auto it = composite->getItsChildDesign(); it != composite->getItsChildDesignEnd(); ++it) out.push_back(*it);
    return out;
}

// The text design of a design read back: itself or its one child.
ifcSDDesign* textIn(ifcSDDesign* design)
{
    // Each interface is tested before the next is asked for, because a design may be no composite
    // and a composite may be no text.
    auto isText = [](ifcSDDesign* d) { return d && d->GetCompositeDesignIfc() && d->GetCompositeDesignIfc()->GetTextDesignIfc(); };
    // A null design comes back as null, so the result of a failed load can be passed in directly.
    if (!design || isText(design)) return design;
    const auto children = childrenOf(design);
    // Two or more children, or a single child that is no text, give null, which callers must
    // check.
    return children.size() == 1 && isText(children[0]) ? children[0] : nullptr;
}

// Runs each test with an initialised library inside its own temporary home. The helpers go two
// ways: saved and loaded use the file manager and whole ".vp3" files, record and readRecord use
// one parser and one framed record.
class Lettering : public TempHome {
protected:
    void SetUp() override
    {
        TempHome::SetUp();
        // A failed assertion here keeps the test body from running without a library.
        ASSERT_EQ(InitializeSDLibrary(), 0);
        manager = ifcSDFileManager::Instance();
    }
    void TearDown() override
    {
        // The reverse of SetUp: the library is shut down while the temporary home still exists.
        TearDownSDLibrary();
        TempHome::TearDown();
    }
    Bytes saved(ifcSDDesign* design)
    {
        MemoryFile file;
        // EXPECT instead of ASSERT, because a function that returns a value cannot use the fatal
        // form. After a failed save the caller gets whatever was written so far.
        EXPECT_EQ(manager->SaveDesign(&file, ".vp3", design), SD_STATUS_NOERR);
        return file.bytes();
    }
    Design loaded(const Bytes& bytes)
    {
        MemoryFile file(bytes);
        return Design(manager->LoadDesign(&file, ".vp3"));
    }
    // One record written by the class's parser, frame included.
    static Bytes record(std::uint16_t classId, ifcSDDesign* design)
    {
        MemoryFile file;
        std::unique_ptr<SDF_QOR3Parser> parser(SDF_QOR3Parser::CreateParser(classId));
        EXPECT_NE(parser, nullptr);
        // The null test comes first, so an unknown class id fails the test instead of crashing it.
        EXPECT_TRUE(parser && parser->Serialize(&file, design, nullptr));
        return file.bytes();
    }
    // The record's body read by a parser made for the code and font.
    static Design readRecord(const Bytes& bytes, std::uint16_t code, const ifcSDFontUniqueVal& id)
    {
        MemoryFile file(bytes);
        std::uint16_t classId = 0;
        std::uint8_t version = 0;
        std::uint32_t size = 0;
        // Reading the frame leaves the file at the first byte of the body, where Deserialize has
        // to begin. The version found here is handed on to it.
        if (!SDF_QOR3Parser::deserializeDataHeader(&file, classId, version, size)) return nullptr;
        // The class id comes from the record itself, while code and font come from the caller,
        // since a letter record does not carry them.
        std::unique_ptr<SDF_QOR3Parser> parser(SDF_QOR3Parser::CreateParser(classId, code, id));
        ifcSDDesignCreate* slot = nullptr;
        if (!parser || !parser->Deserialize(&file, version, slot, nullptr)) return nullptr;
        // The caller takes ownership of the design that Deserialize put into the slot.
        return Design(slot);
    }

    ifcSDFileManager* manager = nullptr;
};
} // namespace

// Checks the letter record byte by byte, then reads it back under another code and font to show
// which values come from the file and which from the parser.
TEST_F(Lettering, ALetterRecordIsItsBaselineInFrontOfANormalDesign)
{
    // Negative numbers show the sign handling, and 0x12345678 has four different bytes, so a wrong
    // byte order cannot pass.
    auto l = letter('Q', {Coordinate_T<int>(-300, 40), Coordinate_T<int>(-1, 0x12345678)});
    const Bytes b = record(SD_TYPE_FONTCHAR_EMB, l.get());
    // The frame is 7 bytes, 2 for the class id, 1 for the version and 4 for the size; the baseline
    // is four 32-bit numbers, 16 bytes. The checks below index into both.
    ASSERT_GT(b.size(), 7u + 16u);
    EXPECT_EQ(at16(b, 0), 17u); // class id
    EXPECT_EQ(b[2], 0);         // version
    // The size field counts the body only, without the 7 bytes of the frame.
    EXPECT_EQ(at32(b, 3), b.size() - 7);
    EXPECT_EQ(Bytes(b.begin() + 7, b.begin() + 23),
              (Bytes{0xFF, 0xFF, 0xFE, 0xD4, 0x00, 0x00, 0x00, 0x28,     // start -300, 40
                     0xFF, 0xFF, 0xFF, 0xFF, 0x12, 0x34, 0x56, 0x78})); // end -1, 0x12345678
    // the rest is the normal design's body
    auto plain = normalDesign({0, 0}, {{{0, 0}, {0, 0, 'Q', 3}, {1, 2, 3}, "Letter"}});
    const Bytes normal = record(SD_TYPE_NORMAL_DESIGN, plain.get());
    // The baseline ends at 7 + 16 = 23. From there on the body must equal that of a normal design
    // holding the same block, whose own frame is 7 bytes.
    EXPECT_EQ(Bytes(b.begin() + 23, b.end()), Bytes(normal.begin() + 7, normal.end()));

    // read back, the letter takes the code and font it is read for, not those it had
    auto* fixer = thePCSoftwareFileFixer();
    ASSERT_NE(fixer, nullptr);
    Design back = readRecord(b, 'R', ifcSDFontUniqueVal(8, 7, 6, 5));
    ASSERT_NE(back, nullptr);
    ifcSDCharacterDesign* c = characterOf(back.get());
    ASSERT_NE(c, nullptr);
    SD_FONT_CHARACTER_BASELINE baseline;
    c->GetBaseLine(baseline);
    EXPECT_EQ(baseline.start.x, -300);
    EXPECT_EQ(baseline.start.y, 40);
    EXPECT_EQ(baseline.end.x, -1);
    EXPECT_EQ(baseline.end.y, 0x12345678);
    const SD_FONT_CHARACTER_PARAMETERS p = c->GetFontCharParameters();
    EXPECT_EQ(p.unicode, 'R');
    // The constructor takes the parts from 4 down to 1, so (8, 7, 6, 5) has 5 as unique 1 and 8 as
    // unique 4.
    EXPECT_EQ(p.uniqueFontId.getUnique1(), 5u);
    EXPECT_EQ(p.uniqueFontId.getUnique4(), 8u);
    EXPECT_EQ(p.kerningBefore, 0); // the new design's
    const auto blocks = blocksOf(back.get());
    ASSERT_EQ(blocks.size(), 1u);
    // The stitch chunk still holds 'Q', because it comes from the record; only the character
    // parameters follow the parser.
    EXPECT_EQ(blocks[0].chunk, (Bytes{0, 0, 'Q', 3}));
}

// The field writers must refuse a design of the wrong kind, or a null file, before they write
// anything; all refusals but the null one share a file, which has to stay empty.
TEST_F(Lettering, OnlyLettersAndTextsAreWrittenByTheirClasses)
{
    auto plain = normalDesign({0, 0}, {});
    auto t = text({'a'});
    auto l = letter('a');
    MemoryFile file;
    SDF_QOR3ParserC017 letters;
    SDF_QOR3ParserC019 texts;
    EXPECT_FALSE(letters.serializeFontCharParams(&file, plain.get()));
    EXPECT_FALSE(letters.serializeFontCharParams(&file, t.get()));
    EXPECT_FALSE(letters.serializeFontCharParams(nullptr, l.get()));
    EXPECT_FALSE(texts.serializeFontAndTextInformation(&file, plain.get()));
    EXPECT_FALSE(texts.serializeFontAndTextInformation(&file, l.get()));
    EXPECT_TRUE(file.bytes().empty());
    // a letter's fields read into a design that is no letter read nothing
    MemoryFile in(Bytes(16, 0));
    // Sixteen bytes would be enough for a baseline, so the refusal is due to the design, and the
    // unmoved position shows that it comes before any reading.
    EXPECT_FALSE(letters.deserializeFontCharParams(&in, plain.get()));
    EXPECT_EQ(in.Tell(), 0u);
}

// Saves and loads a whole file and compares font, gap, text and children. The letter 0x00E9 lies
// outside 7-bit codes and the three codes differ, so order and width both count.
TEST_F(Lettering, ATextKeepsItsFontTextAndLettersThroughVp3)
{
    auto t = text({'H', 0x00E9, 'y'});
    const Bytes bytes = saved(t.get());
    Design back = loaded(bytes);
    ASSERT_NE(back, nullptr);
    // The loaded design may be the text or a composite around it; textIn accepts both.
    ifcSDDesign* read = textIn(back.get());
    ASSERT_NE(read, nullptr);
    ifcSDTextDesign* readText = read->GetCompositeDesignIfc()->GetTextDesignIfc();
    ifcSDFontUniqueVal id;
    OMString name;
    readText->GetFont(id, name);
    EXPECT_EQ(name.str(), "Script");
    EXPECT_EQ(id.getUnique1(), 11u);
    EXPECT_EQ(id.getUnique2(), 22u);
    EXPECT_EQ(id.getUnique3(), 33u);
    EXPECT_EQ(id.getUnique4(), 44u);
    int gap = 0;
    read->GetCompositeDesignIfc()->GetShapeGap(gap);
    EXPECT_EQ(gap, -250);

    std::vector<SD_DESIGN_CHARACTER> letters;
    readText->GetText(letters);
    ASSERT_EQ(letters.size(), 3u);
    const std::vector<unsigned short> codes{'H', 0x00E9, 'y'};
    const auto children = childrenOf(read);
    ASSERT_EQ(children.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(letters[i].unicode, codes[i]) << i;
        // The text refers to its letters by node id, so the ids it returns must be those of the
        // children just read, in the same order.
        EXPECT_EQ(letters[i].nodeId, children[i]->GetNodeId()) << i;
        // each letter is the character of the text and of the text's font
        ifcSDCharacterDesign* c = characterOf(children[i]);
        ASSERT_NE(c, nullptr) << i;
        const SD_FONT_CHARACTER_PARAMETERS p = c->GetFontCharParameters();
        EXPECT_EQ(p.unicode, codes[i]) << i;
        EXPECT_EQ(p.uniqueFontId.getUnique1(), 11u) << i;
        EXPECT_EQ(p.uniqueFontId.getUnique4(), 44u) << i;
        SD_FONT_CHARACTER_BASELINE baseline;
        c->GetBaseLine(baseline);
        EXPECT_EQ(baseline.start.x, int(i)) << i;
        EXPECT_EQ(baseline.end.y, int(i)) << i;
        // The chunk carries only the low seven bits of the code: 0x00E9 & 0x7F is 0x69, while 'H'
        // and 'y' stay as they are.
        EXPECT_EQ(blocksOf(children[i]).at(0).chunk, (Bytes{0, 0, static_cast<unsigned char>(codes[i] & 0x7F), 3})) << i;
    }
    // saved again, the same bytes
    EXPECT_EQ(saved(read), saved(textIn(loaded(saved(read)).get())));
}

// Pins down the order of the fields that the text class adds after the common design base.
TEST_F(Lettering, TheTextRecordHoldsGapFontTextAndChildren)
{
    auto t = text({'A', 'b'});
    const Bytes b = record(SD_TYPE_EMBTEXT, t.get());
    EXPECT_EQ(at16(b, 0), 19u);
    EXPECT_EQ(b[2], 0);
    EXPECT_EQ(at32(b, 3), b.size() - 7);
    // past the design base: gap, font name, unique value, text, child count
    MemoryFile baseOnly;
    SDF_QOR3ParserC019 parser;
    // The base is written alone only to learn its length. The text's own fields start after the
    // 7-byte frame plus that length.
    ASSERT_TRUE(parser.serializeBase(&baseOnly, t.get(), nullptr));
    const std::size_t at = 7 + baseOnly.bytes().size();
    // Both strings have a 16-bit length in bytes, not in characters: "Script" gives 6, and the two
    // 16-bit codes 'A' and 'b' give 4.
    const Bytes fields = Bytes{0xFF, 0xFF, 0xFF, 0x06}                                   // gap -250
                         + Bytes{0x00, 0x06, 'S', 'c', 'r', 'i', 'p', 't'}                // font name
                         + Bytes{0, 0, 0, 11, 0, 0, 0, 22, 0, 0, 0, 33, 0, 0, 0, 44}     // unique 1 to 4
                         + Bytes{0x00, 0x04, 0x00, 'A', 0x00, 'b'}                        // text
                         + Bytes{0x00, 0x02};                                             // children
    ASSERT_GE(b.size(), at + fields.size());
    EXPECT_EQ(Bytes(b.begin() + at, b.begin() + at + fields.size()), fields);
    EXPECT_EQ(at16(b, at + fields.size()), 17u); // the first letter's record follows
}

// Covers the two lower limits: a text without letters, and files that end too early.
TEST_F(Lettering, AnEmptyTextAndCutFiles)
{
    auto empty = text({});
    const Bytes b = record(SD_TYPE_EMBTEXT, empty.get());
    // text of no bytes, no children
    EXPECT_EQ(Bytes(b.end() - 4, b.end()), (Bytes{0, 0, 0, 0}));
    Design back = loaded(saved(empty.get()));
    ASSERT_NE(textIn(back.get()), nullptr);
    // Starts with one entry, so the check below also shows that GetText replaces the content of
    // the list.
    std::vector<SD_DESIGN_CHARACTER> letters{{1, 1}};
    textIn(back.get())->GetCompositeDesignIfc()->GetTextDesignIfc()->GetText(letters);
    EXPECT_TRUE(letters.empty());

    // every cut of a file with a text fails or reads what is whole, and never more
    auto t = text({'x', 'y'});
    const Bytes whole = saved(t.get());
    // Tries each length from 0 up to one byte short of the whole file.
    for (std::size_t size = 0; size < whole.size(); ++size) {
        Design cut = loaded(Bytes(whole.begin(), whole.begin() + static_cast<long>(size)));
        // A failed load gives null here and is accepted; a design that was read may hold at most
        // the two letters saved.
        if (ifcSDDesign* read = textIn(cut.get())) {
            std::vector<SD_DESIGN_CHARACTER> some;
            read->GetCompositeDesignIfc()->GetTextDesignIfc()->GetText(some);
            EXPECT_LE(some.size(), 2u) << size;
        }
    }
}

// Uses no fixture, so the library is not initialised and the factories must be null, also when
// tests with the fixture ran earlier in the same process.
TEST(LetteringWithoutFactories, NoLetterOrTextIsMade)
{
    ASSERT_EQ(ifcSDCharacterDesignFactory::Instance(), nullptr);
    ASSERT_EQ(ifcSDTextDesignFactory::Instance(), nullptr);
    SDF_QOR3ParserC017 letters('a', kFontId);
    SDF_QOR3ParserC019 texts;
    EXPECT_EQ(letters.createDesign(), nullptr);
    EXPECT_EQ(texts.createDesign(), nullptr);
    // The file has content, so the parsers do not fail just because they meet an empty file.
    MemoryFile file(Bytes(64, 0));
    ifcSDDesignCreate* slot = nullptr;
    EXPECT_FALSE(letters.Deserialize(&file, 0, slot, nullptr));
    EXPECT_FALSE(texts.Deserialize(&file, 0, slot, nullptr));
    // A failed read must leave the slot null, so the caller has nothing to delete.
    EXPECT_EQ(slot, nullptr);
}

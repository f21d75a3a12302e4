// Embroidery fonts: letters held as copies, letters read from the font's file
// when first asked for, and ".zk3" files through the file manager.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "MemoryFile.h"
#include "Qor3DesignTestSupport.h"
#include "TempHome.h"
#include "Seamio/Config/QORSDLibCfg.h"
#include "Seamio/Interfaces/ifcSDEmbFontFactory.h"
#include "Seamio/Interfaces/ifcSDFontCreate.h"
#include "Seamio/Qor3/SDF_QOR3Parser.h"
#include "Seamio/Qor3/SDF_QOREmbroideryFont.h"
#include "Seamio/Qor3/SDF_QORZK3Load.h"
#include "Seamio/Qor3/SDF_QORZK3Save.h"
#include "Seamio/Storage/ifcSDFileManager.h"

using namespace qor3test;

namespace {
using Design = std::unique_ptr<ifcSDDesign>;
using Font = std::unique_ptr<ifcSDFontCreate>;

// The constructor takes the values from the fourth to the first, so getUnique1() gives 1 and
// getUnique4() gives 4. Four different numbers let a swapped order show up in the tests.
const ifcSDFontUniqueVal kFontId(4, 3, 2, 1);

// The left side is taken by value, so the caller's bytes stay as they are and chains such as
// be16(6) + be16('E') build one new vector.
Bytes operator+(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Starts the library once the temporary home is set up and shuts it down before the home is taken
// away, so the library runs wholly within the home's lifetime.
class EmbroideryFont : public TempHome {
protected:
    void SetUp() override
    {
        TempHome::SetUp();
        ASSERT_EQ(InitializeSDLibrary(), 0);
        manager = ifcSDFileManager::Instance();
        // The helpers below call the factory without a check, so a missing one has to stop the
        // test here.
        ASSERT_NE(ifcSDEmbFontFactory::Instance(), nullptr);
    }
    void TearDown() override
    {
        TearDownSDLibrary();
        TempHome::TearDown();
    }
    // The fixed header values are the ones the file tests expect back byte for byte; a change here
    // has to be made there too.
    static Font emptyFont()
    {
        Font f(ifcSDEmbFontFactory::Instance()->Create());
        f->SetFontName({'E', 'm', 'b'});
        f->SetCharSet(OMString("Latin"));
        f->SetSize(30);
        f->SetFontStyle(2);
        f->SetFontUniqueValue(kFontId);
        return f;
    }
    // Each letter is a temporary that is gone after its AddToFont call, so whatever the font shows
    // later cannot lean on the caller's design. EXPECT is used because ASSERT cannot stand in a
    // function that returns a value.
    static Font font(const std::vector<unsigned short>& codes)
    {
        Font f = emptyFont();
        for (unsigned short code : codes) EXPECT_TRUE(f->AddToFont(letterDesign(code, kFontId).get())) << code;
        return f;
    }
    // The vector starts empty on purpose: GetAllCharactersInFont appends to what it is given.
    static std::vector<unsigned short> codesOf(ifcSDFont* f)
    {
        std::vector<unsigned short> codes;
        EXPECT_TRUE(f->GetAllCharactersInFont(codes));
        return codes;
    }
    // The letter's code, font and stitches as a copy handed out shows them.
    static void expectLetter(ifcSDFont* f, unsigned short code)
    {
        ifcSDDesign* read = nullptr;
        ASSERT_TRUE(f->GetFontChar(code, read)) << code;
        // The design handed out belongs to the caller, so it goes into an owner before the first
        // check that could leave the function.
        Design d(read);
        ifcSDCharacterDesign* c = characterOf(d.get());
        // A failed ASSERT leaves just this helper; the test that called it runs on.
        ASSERT_NE(c, nullptr) << code;
        EXPECT_EQ(c->GetFontCharParameters().unicode, code);
        EXPECT_EQ(c->GetFontCharParameters().uniqueFontId.getUnique1(), 1u);
        EXPECT_EQ(c->GetFontCharParameters().uniqueFontId.getUnique4(), 4u);
        EXPECT_EQ(blocksOf(d.get()).at(0).chunk, (Bytes{0, 0, static_cast<unsigned char>(code & 0x7F), 3})) << code;
    }
    // Letter records one after the other; the table gives each one's place.
    static Bytes letterRecords(const std::vector<unsigned short>& codes, std::map<unsigned short, unsigned int>& table)
    {
        MemoryFile file;
        for (unsigned short code : codes) {
            // Taken before the record is written, so it is the record's first byte, counted from
            // the first letter: the first code gets 0, the second the length of the first record.
            table[code] = file.Tell();
            std::unique_ptr<SDF_QOR3Parser> parser(SDF_QOR3Parser::CreateParser(SD_TYPE_FONTCHAR_EMB));
            // the record holds no font id: each is written without one and read with the font's
            EXPECT_TRUE(parser->Serialize(&file, letterDesign(code, ifcSDFontUniqueVal()).get(), nullptr));
        }
        return file.bytes();
    }

    // Shared library instance, used but not owned by the fixture.
    ifcSDFileManager* manager = nullptr;
};
} // namespace

TEST_F(EmbroideryFont, AFontInMemoryKeepsCopiesOfItsLetters)
{
    Font f = emptyFont();
    EXPECT_TRUE(codesOf(f.get()).empty());
    auto b = letterDesign('b', kFontId);
    ASSERT_TRUE(f->AddToFont(b.get()));
    ASSERT_TRUE(f->AddToFont(letterDesign('a', kFontId).get()));
    // the caller's design is its own: changing it changes nothing in the font
    b->GetNormalDesignCreateIfc()->GetCharacterDesignCreateIfc()->SetBaseLine({Coordinate_T<int>(5, 5), {}});
    // The 7 put in beforehand shows that the call appends. 'b' was added before 'a' and still
    // comes out behind it, as the codes are listed in ascending order.
    std::vector<unsigned short> behind{7};
    f->GetAllCharactersInFont(behind);
    EXPECT_EQ(behind, (std::vector<unsigned short>{7, 'a', 'b'}));

    // Two requests for one code must give two separate designs: moving the baseline of the first
    // to 9 may show neither in the second nor in the font.
    ifcSDDesign* one = nullptr;
    ifcSDDesign* two = nullptr;
    ASSERT_TRUE(f->GetFontChar('b', one));
    ASSERT_TRUE(f->GetFontChar('b', two));
    Design first(one), second(two);
    EXPECT_NE(first.get(), second.get());
    SD_FONT_CHARACTER_BASELINE line;
    characterOf(first.get())->GetBaseLine(line);
    EXPECT_EQ(line.start.x, 0);
    dynamic_cast<ifcSDDesignCreate*>(first.get())->GetNormalDesignCreateIfc()->GetCharacterDesignCreateIfc()->SetBaseLine({Coordinate_T<int>(9, 9), {}});
    characterOf(second.get())->GetBaseLine(line);
    EXPECT_EQ(line.start.x, 0);
    expectLetter(f.get(), 'b');

    // refused: a second letter of a held code (the first stays), a design that
    // is no letter, no design, and patterns
    auto other = letterDesign('b', kFontId, {Coordinate_T<int>(1, 1), {}});
    EXPECT_FALSE(f->AddToFont(other.get()));
    EXPECT_FALSE(f->AddToFont(normalDesign({0, 0}, {}).get()));
    // The casts choose the overload, since a bare nullptr would fit both the design and the
    // pattern form.
    EXPECT_FALSE(f->AddToFont(static_cast<ifcSDDesign*>(nullptr)));
    EXPECT_FALSE(f->AddToFont(static_cast<ifcSDPattern*>(nullptr)));
    ifcSDPattern* pattern = nullptr;
    EXPECT_FALSE(f->GetFontChar('b', pattern));
    // Preset with a live pointer, to show that a lookup that fails leaves the caller's variable
    // alone and does not null it. It is a second view of the design that first owns.
    ifcSDDesign* untouched = first.get();
    EXPECT_FALSE(f->GetFontChar('z', untouched));
    EXPECT_EQ(untouched, first.get());
    // Three baselines are in play: the font's copy starts at 0, the caller's changed design at 5
    // and the refused second letter at 1. Reading 0 shows that the first copy is still the one
    // held.
    ifcSDDesign* kept = nullptr;
    ASSERT_TRUE(f->GetFontChar('b', kept));
    Design keptOwned(kept);
    characterOf(kept)->GetBaseLine(line);
    EXPECT_EQ(line.start.x, 0);

    EXPECT_TRUE(f->Remove('b'));
    // Removing a code that is not there counts as success, and 'a' stays.
    EXPECT_TRUE(f->Remove('q')); // not held
    EXPECT_EQ(codesOf(f.get()), (std::vector<unsigned short>{'a'}));
    EXPECT_FALSE(f->LoadFont()); // nothing to read from
}

TEST_F(EmbroideryFont, ABoundFontReadsEachLetterWhenFirstAskedFor)
{
    std::map<unsigned short, unsigned int> table;
    // The table counts from the first record, not from the start of the file that is put together
    // next.
    const Bytes records = letterRecords({'a', 'b', 'c', 'd'}, table);
    MemoryFile file(Bytes{9, 9, 9} + records); // the letters start behind three bytes
    // Declared after the file and so destroyed before it: the font goes on reading from that file
    // after Initialize returns.
    Font f = emptyFont();
    f->SetOffsetTable(table);
    // The 3 is added to each offset of the table: 'a' has offset 0 and is read at byte 3 of the
    // file.
    ASSERT_TRUE(f->Initialize(&file, 3, SD_TYPE_FONTCHAR_EMB));
    // The concrete class is needed to see which letters are held, which the font interface does
    // not tell.
    auto* emb = dynamic_cast<SDF_QOREmbroideryFont*>(f.get());
    ASSERT_NE(emb, nullptr);
    // These codes come from the table alone; the next check finds no letter held yet.
    EXPECT_EQ(codesOf(f.get()), (std::vector<unsigned short>{'a', 'b', 'c', 'd'}));
    EXPECT_EQ(emb->getItsSDF_QOR3FontCharacterDesignHandler(), emb->getItsSDF_QOR3FontCharacterDesignHandlerEnd());

    // read with the code asked for and the font's id
    expectLetter(f.get(), 'c');
    // This pointer is compared after the second request below. The same handler means that the
    // letter was taken from memory and not read again.
    SDF_QOR3FontCharacterDesignHandler* held = emb->getItsSDF_QOR3FontCharacterDesignHandler('c');
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(held->getCharacterCode(), 'c');
    expectLetter(f.get(), 'c');
    EXPECT_EQ(emb->getItsSDF_QOR3FontCharacterDesignHandler('c'), held); // read once
    // Asking for 'c' must not have pulled in its neighbours.
    EXPECT_EQ(emb->getItsSDF_QOR3FontCharacterDesignHandler('a'), nullptr);
    ifcSDDesign* none = nullptr;
    EXPECT_FALSE(f->GetFontChar('e', none)); // not in the table
    EXPECT_EQ(none, nullptr);

    // removed, it is read again; added or removed, the list is the file's
    EXPECT_TRUE(f->Remove('c'));
    EXPECT_EQ(emb->getItsSDF_QOR3FontCharacterDesignHandler('c'), nullptr);
    // While a file is bound the list comes from its table, so 'q' is held but not listed, and the
    // removed 'c' still is.
    ASSERT_TRUE(f->AddToFont(letterDesign('q', kFontId).get()));
    EXPECT_EQ(codesOf(f.get()), (std::vector<unsigned short>{'a', 'b', 'c', 'd'}));
    expectLetter(f.get(), 'b');

    // reading the whole font after letters were asked for takes the rest and lets the file go
    EXPECT_TRUE(f->LoadFont());
    EXPECT_FALSE(emb->hasFile());
    // now the letters held: the one added in memory too
    EXPECT_EQ(codesOf(f.get()), (std::vector<unsigned short>{'a', 'b', 'c', 'd', 'q'}));
    for (unsigned short code : {'a', 'b', 'c', 'd'}) expectLetter(f.get(), code);
    // With the file let go there is nothing left to load, so a second call reports failure
    // although the letters are all held.
    EXPECT_FALSE(f->LoadFont());
}

TEST_F(EmbroideryFont, LettersThatDoNotReadAreNotHeld)
{
    std::map<unsigned short, unsigned int> table;
    Bytes records = letterRecords({'a'}, table);
    // The length of the one good record is the offset at which the next record starts.
    const unsigned int good = static_cast<unsigned int>(records.size());
    // a normal design, a record of no class, and a letter cut short
    MemoryFile other;
    std::unique_ptr<SDF_QOR3Parser> normal(SDF_QOR3Parser::CreateParser(SD_TYPE_NORMAL_DESIGN));
    ASSERT_TRUE(normal->Serialize(&other, normalDesign({0, 0}, {{{0, 0}, {0, 0, 1, 1}, {1, 1, 1}, "N"}}).get(), nullptr));
    table['n'] = good;
    records = records + other.bytes();
    table['x'] = static_cast<unsigned int>(records.size());
    // A complete record but for its class: class 0x7777, version 0, size 1 and one body byte. With
    // the size right, it is the class that gets it refused.
    records = records + Bytes{0x77, 0x77, 0, 0, 0, 0, 1, 0};
    table['y'] = static_cast<unsigned int>(records.size());
    // The first 30 bytes of the good letter, 7 of frame and 23 of body, put at the very end of the
    // file. Its size field still names the full body, which the file no longer has.
    records = records + Bytes(records.begin(), records.begin() + 30);
    // Close to the 32-bit limit: adding 16 or more to it in 32 bits would wrap round to the start
    // of the file, where a good letter stands.
    table['z'] = 0xFFFFFFF0u; // beyond the file
    MemoryFile file(records);
    Font f = emptyFont();
    f->SetOffsetTable(table);
    f->Initialize(&file, 0, SD_TYPE_FONTCHAR_EMB);
    // The codes are asked for one by one, and a refused letter must leave the caller's pointer
    // null.
    for (unsigned short code : {'n', 'x', 'y', 'z'}) {
        ifcSDDesign* read = nullptr;
        EXPECT_FALSE(f->GetFontChar(code, read)) << code;
        EXPECT_EQ(read, nullptr) << code;
    }
    // The four refusals before it must not keep the good letter from being read.
    expectLetter(f.get(), 'a');
    EXPECT_FALSE(f->LoadFont()); // the first letter that does not read ends it
    // The file is let go even when the load fails, so a font cannot go back to it for letters it
    // has not read.
    EXPECT_FALSE(dynamic_cast<SDF_QOREmbroideryFont*>(f.get())->hasFile());
}

namespace {
// Big-endian, without a bounds check: the caller must know that i + 1 lies within the bytes. The
// bytes 0x01, 0x02 give 258.
unsigned at16(const Bytes& b, std::size_t i) { return (b[i] << 8) | b[i + 1]; }
unsigned at32(const Bytes& b, std::size_t i) { return (at16(b, i) << 16) | at16(b, i + 2); }
// The casts keep the low eight bits of each part, so a value above 0xFFFF loses its upper bits:
// 0x1234 gives 0x12, 0x34.
Bytes be16(unsigned v) { return {static_cast<unsigned char>(v >> 8), static_cast<unsigned char>(v)}; }
Bytes be32(unsigned v) { return be16(v >> 16) + be16(v & 0xFFFF); }

class Zk3Files : public EmbroideryFont {
protected:
    // The name is the bare one on the host; the same file is "/x/" plus that name to the file
    // manager.
    Bytes bytesOf(const std::string& name)
    {
        const std::string text = readHostFile(name);
        return Bytes(text.begin(), text.end());
    }
    // Goes to the saver directly and not through the file manager, so the bytes can be altered and
    // loaded again without a file on disk.
    static Bytes savedFont(ifcSDFont* f)
    {
        MemoryFile file;
        SDF_QORZK3Save save;
        EXPECT_TRUE(save.Save(&file, f));
        unsigned int size = 0;
        file.GetSize(size);
        EXPECT_EQ(file.Tell(), size); // the saver leaves the file at its end
        return file.bytes();
    }
    // Where the root frame starts: behind the format code and the produced-by text.
    static std::size_t rootOf(const Bytes& b) { return 8 + at16(b, 6); }
};
} // namespace

TEST_F(Zk3Files, FileHoldsHeaderTableAndOneLetterRecordPerCharacter)
{
    // Added out of order, so that the ascending order in the table below is the saver's doing.
    Font f = font({'C', 'A', 'B'});
    f->SetMaxHeight(120);
    f->SetMaxWidth(80);
    ASSERT_EQ(manager->SaveFont("/x/f.zk3", f.get()), SD_STATUS_NOERR) << manager->GetErrorCode();
    const Bytes b = bytesOf("f.zk3");
    // rootOf reads the bytes at 6 and 7, so a shorter file has to end the test first.
    ASSERT_GT(b.size(), 8u);
    EXPECT_EQ(Bytes(b.begin(), b.begin() + 6), (Bytes{'%', 'q', 'o', 'r', '%', 0}));
    std::size_t i = rootOf(b);
    EXPECT_EQ(at16(b, i), 29u); // embroidery font, version 0
    EXPECT_EQ(b[i + 2], 0);
    // The size does not count the frame's own 7 bytes: 2 for the class, 1 for the version and 4
    // for the size.
    EXPECT_EQ(at32(b, i + 3), b.size() - (i + 7)); // the record runs to the end
    i += 7;
    // The parts add up to 8 + 6 + 3 + 16 + 4 + 2 = 39 bytes, so the offset table starts 39 bytes
    // behind the frame. Tests further down reach single fields by the same sums.
    const Bytes header = be16(6) + be16('E') + be16('m') + be16('b') // name, its count in bytes
                         + Bytes{5, 'L', 'a', 't', 'i', 'n'}         // character set
                         + be16(30) + Bytes{2}                       // size, style
                         + be32(1) + be32(2) + be32(3) + be32(4)     // unique 1 to 4
                         + be16(120) + be16(80)                      // largest letter
                         + be16(3);                                  // letters
    ASSERT_EQ(Bytes(b.begin() + i, b.begin() + i + header.size()), header);
    const std::size_t table = i + header.size();
    // A table entry is 6 bytes, a two-byte code and a four-byte offset, so three letters take 18.
    // The offsets count from the end of the table.
    const std::size_t data = table + 3 * 6;
    EXPECT_EQ(at32(b, table + 2), 0u); // the first letter starts the data
    for (unsigned k = 0; k < 3; ++k) {
        EXPECT_EQ(at16(b, table + 6 * k), 'A' + k); // ascending codes
        const unsigned offset = at32(b, table + 6 * k + 2);
        EXPECT_EQ(at16(b, data + offset), 17u) << k; // a letter record
        EXPECT_EQ(b[data + offset + 2], 0) << k;
        // records follow each other to the end of the file
        const std::size_t end = data + offset + 7 + at32(b, data + offset + 3);
        // The last letter has no following entry, so it is measured against the end of the file.
        // Together the turns show that there are neither gaps nor overlaps.
        const std::size_t next = k < 2 ? data + at32(b, table + 6 * (k + 1) + 2) : b.size();
        EXPECT_EQ(end, next) << k;
    }

    std::unique_ptr<ifcSDFont> back(manager->LoadFont("/x/f.zk3"));
    ASSERT_NE(back, nullptr) << manager->GetErrorCode();
    // These start empty or at zero, values that differ from the expected ones, so a getter that
    // sets nothing is noticed.
    std::vector<unsigned short> name;
    OMString charSet;
    unsigned short size = 0, height = 0, width = 0;
    unsigned char style = 0;
    ifcSDFontUniqueVal id;
    back->GetFontName(name);
    back->GetCharSet(charSet);
    back->GetSize(size);
    back->GetFontStyle(style);
    back->GetFontUniqueValue(id);
    back->GetMaxHeight(height);
    back->GetMaxWidth(width);
    EXPECT_EQ(name, (std::vector<unsigned short>{'E', 'm', 'b'}));
    EXPECT_EQ(charSet.str(), "Latin");
    EXPECT_EQ(size, 30);
    EXPECT_EQ(style, 2);
    EXPECT_EQ(id.getUnique1(), 1u);
    EXPECT_EQ(id.getUnique4(), 4u);
    EXPECT_EQ(height, 120);
    EXPECT_EQ(width, 80);
    auto* emb = dynamic_cast<SDF_QOREmbroideryFont*>(back.get());
    ASSERT_NE(emb, nullptr);
    EXPECT_TRUE(emb->hasFile()); // read lazily: no letter yet
    EXPECT_EQ(emb->getItsSDF_QOR3FontCharacterDesignHandler(), emb->getItsSDF_QOR3FontCharacterDesignHandlerEnd());
    EXPECT_EQ(codesOf(back.get()), (std::vector<unsigned short>{'A', 'B', 'C'}));
    expectLetter(back.get(), 'B');
    // The letter just read was 'B'; 'A' in front of it is still left in the file.
    EXPECT_EQ(emb->getItsSDF_QOR3FontCharacterDesignHandler('A'), nullptr);
    EXPECT_TRUE(back->LoadFont());
    EXPECT_FALSE(emb->hasFile());
    for (unsigned short code : {'A', 'B', 'C'}) expectLetter(back.get(), code);

    // the building form of the load gives the same font
    std::unique_ptr<ifcSDFontCreate> built(manager->LoadFontCreate("/x/f.zk3"));
    ASSERT_NE(built, nullptr);
    expectLetter(built.get(), 'C');
}

TEST_F(Zk3Files, SavedToItsOwnFileItKeepsEveryLetter)
{
    Font f = font({'a', 'b', 'c', 'd'});
    ASSERT_EQ(manager->SaveFont("/x/f.zk3", f.get()), SD_STATUS_NOERR);
    std::unique_ptr<ifcSDFont> lazy(manager->LoadFont("/x/f.zk3"));
    ASSERT_NE(lazy, nullptr);
    // Brings in one letter, so the save that follows starts with 'c' in memory and 'a', 'b' and
    // 'd' still in the file.
    expectLetter(lazy.get(), 'c');
    // The target is the file the font still reads from. The letters not yet held must be fetched
    // before the old contents go, or they would be lost.
    ASSERT_EQ(manager->SaveFont("/x/f.zk3", lazy.get()), SD_STATUS_NOERR) << manager->GetErrorCode();
    std::unique_ptr<ifcSDFont> back(manager->LoadFont("/x/f.zk3"));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(codesOf(back.get()), (std::vector<unsigned short>{'a', 'b', 'c', 'd'}));
    // Asked for in reverse, so each letter has to be found by its own offset and not by reading on
    // from the one before.
    for (unsigned short code : {'d', 'c', 'b', 'a'}) expectLetter(back.get(), code);
}

TEST_F(Zk3Files, BothHandlersTakeTheExtensionInAnyCase)
{
    SDF_QORZK3Load load;
    SDF_QORZK3Save save;
    // The match takes the dot and the whole length: ".zk" falls short of the extension, ".zk31"
    // runs past it, and "zk3" lacks the dot.
    const struct {
        const char* extension;
        bool handled;
    } cases[] = {{".zk3", true}, {".ZK3", true}, {".Zk3", true}, {"zk3", false}, {".zk", false}, {".zk31", false}, {"", false}};
    for (const auto& c : cases) {
        EXPECT_EQ(load.Handles(OMString(c.extension)), c.handled) << c.extension;
        EXPECT_EQ(save.Handles(OMString(c.extension)), c.handled) << c.extension;
    }
}

TEST_F(Zk3Files, AFontWithoutLettersIsNotSaved)
{
    // Known old contents, so that a save which fails after it has emptied the target shows up.
    writeHostFile("keep.zk3", "old");
    Font f = emptyFont();
    EXPECT_NE(manager->SaveFont("/x/keep.zk3", f.get()), SD_STATUS_NOERR);
    EXPECT_EQ(readHostFile("keep.zk3"), "old");
    // patterns and designs are no fonts
    MemoryFile file;
    SDF_QORZK3Save save;
    EXPECT_FALSE(save.Save(&file, f.get()));
    EXPECT_FALSE(save.Save(&file, static_cast<ifcSDPattern*>(nullptr)));
    EXPECT_FALSE(save.Save(&file, letterDesign('a', kFontId).get()));
    // Being handed the wrong kind of object is a plain refusal: no error code is set and not a
    // byte is written.
    EXPECT_EQ(save.GetErrorCode(), 0);
    EXPECT_TRUE(file.bytes().empty());
    auto d = letterDesign('a', kFontId);
    EXPECT_NE(manager->SaveDesign("/x/keep.zk3", d.get()), SD_STATUS_NOERR);
    EXPECT_EQ(readHostFile("keep.zk3"), "old");

    // such a file, made by hand, does not load: it ends after its table
    Font one = font({'a'});
    Bytes b = savedFont(one.get());
    // Offset of the letter count: the frame of 7, the name of 2 + 6, the character set of 1 + 5,
    // size and style 3, the ids 16, the largest letter 4. That is 44 bytes behind the root.
    const std::size_t count = rootOf(b) + 7 + (2 + 6) + (1 + 5) + 3 + 16 + 4;
    ASSERT_EQ(at16(b, count), 1u);
    b.resize(count + 2);
    // The count was 1, so its high byte is already 0 and clearing the low byte makes it 0.
    b[count + 1] = 0;
    // The record's size is set to the shortened body of 39 bytes. Otherwise the load would fail on
    // the length and the test would say nothing about a count of 0.
    const Bytes size = be32(static_cast<unsigned>(b.size() - rootOf(b) - 7));
    std::copy(size.begin(), size.end(), b.begin() + static_cast<long>(rootOf(b) + 3));
    MemoryFile in(b);
    SDF_QORZK3Load load;
    Font before = emptyFont();
    // The slot starts on a font that before still owns. The load has to clear the pointer without
    // deleting the font, or it would be deleted twice.
    ifcSDFont* read = before.get();
    EXPECT_FALSE(load.Load(&in, read)); // the slot is emptied
    EXPECT_EQ(read, nullptr);

    // a name or a character set its count cannot carry fails the save
    Font longName = font({'a'});
    // 32768 characters are 65536 bytes, one more than a two-byte count can hold. The character
    // set's count is one byte, so 256 is one too many there.
    longName->SetFontName(std::vector<unsigned short>(32768, 'n'));
    Font longCharSet = font({'a'});
    longCharSet->SetCharSet(OMString(std::string(256, 'c').c_str()));
    for (ifcSDFont* bad : {static_cast<ifcSDFont*>(longName.get()), static_cast<ifcSDFont*>(longCharSet.get())}) {
        EXPECT_NE(manager->SaveFont("/x/keep.zk3", bad), SD_STATUS_NOERR);
        EXPECT_EQ(readHostFile("keep.zk3"), "old");
    }
    Font longest = font({'a'});
    // 32767 characters are 65534 bytes, the longest name that still fits.
    longest->SetFontName(std::vector<unsigned short>(32767, 'n'));
    EXPECT_EQ(manager->SaveFont("/x/keep.zk3", longest.get()), SD_STATUS_NOERR);
}

TEST_F(Zk3Files, TheLoaderRefusesOtherRootsAndCutOrOversizedFiles)
{
    Font f = font({'a', 'b'});
    const Bytes good = savedFont(f.get());
    const std::size_t root = rootOf(good);
    SDF_QORZK3Load load;
    // Each case overwrites bytes at one offset of a good file, so the length stays the same. The
    // first case writes back what is there already and shows that the patching itself does no
    // harm.
    struct Case {
        const char* what;
        std::size_t at;
        Bytes bytes;
        bool loads;
    } cases[] = {
        {"as written", root, be16(29), true},
        {"version 1", root + 2, Bytes{1}, true},
        {"sewing font", root, be16(30), false},
        {"version 2", root + 2, Bytes{2}, false},
        {"record beyond the file", root + 3, be32(static_cast<unsigned>(good.size())), false},
        {"name beyond the file", root + 7, be16(0xFFFF), false},
        {"table beyond the file", root + 7 + 8 + 6 + 3 + 16 + 4, be16(0xFFFF), false},
        {"format code", 0, Bytes{'%', 'Q'}, false},
        {"format version", 5, Bytes{1}, false},
        {"produced-by text beyond the file", 6, be16(0xFFFE), false},
    };
    for (const Case& c : cases) {
        // A new copy for each case, so that the patches do not add up.
        Bytes bytes = good;
        std::copy(c.bytes.begin(), c.bytes.end(), bytes.begin() + static_cast<long>(c.at));
        MemoryFile in(bytes);
        ifcSDFontCreate* read = nullptr;
        EXPECT_EQ(load.Load(&in, read), c.loads) << c.what;
        EXPECT_EQ(read != nullptr, c.loads) << c.what;
        // A refused file sets no error code; the return value and the null pointer tell of it.
        EXPECT_EQ(load.GetErrorCode(), 0) << c.what;
        Font owned(read);
        if (read) {
            expectLetter(read, 'a');
            // Takes the file away from the font before in goes out of scope at the end of the
            // turn.
            read->Initialize(nullptr, 0, 0);
        }
    }
    // Tries each length short of the full file. The root record's size names the end of the file,
    // so even a loss of one byte in the last letter must be noticed at load and not when that
    // letter is asked for.
    for (std::size_t size = 0; size < good.size(); ++size) {
        MemoryFile in(Bytes(good.begin(), good.begin() + static_cast<long>(size)));
        ifcSDFont* read = nullptr;
        EXPECT_FALSE(load.Load(&in, read)) << size;
        delete read;
    }
}

TEST_F(Zk3Files, NamesAreCountedInBytes)
{
    SDF_QORZK3Load load;
    const struct {
        // The count is in bytes and a character takes two. A count of 3 therefore gives one
        // character, and reading goes on at 2 + 2 = 4, not at 5.
        Bytes bytes;
        bool reads;
        std::vector<unsigned short> name;
        unsigned int next; // where the next field starts
    } cases[] = {
        {be16(4) + be16('h') + be16('i') + Bytes{0x42}, true, {'h', 'i'}, 6},
        {be16(3) + be16('h') + Bytes{0x42}, true, {'h'}, 4}, // the odd byte is the next field's
        {be16(0) + Bytes{0x42}, true, {}, 2},
        {be16(6) + be16('h'), false, {}, 0},
        {Bytes{0x00}, false, {}, 0},
    };
    for (const auto& c : cases) {
        MemoryFile in(c.bytes);
        ifcVFile* file = &in;
        std::vector<unsigned short> name;
        EXPECT_EQ(load.readUNICODE_VEC(file, name), c.reads);
        // After a refusal neither the name nor the position in the file is looked at, so the last
        // two values of those cases mean nothing.
        if (!c.reads) continue;
        EXPECT_EQ(name, c.name);
        EXPECT_EQ(in.Tell(), c.next);
    }
    MemoryFile out;
    SDF_QORZK3Save save;
    // The writer has to count the same way: two characters are stored with a count of 4.
    ASSERT_TRUE(save.WriteUNICODE_VEC(&out, {'h', 'i'}));
    EXPECT_EQ(out.bytes(), be16(4) + be16('h') + be16('i'));
}

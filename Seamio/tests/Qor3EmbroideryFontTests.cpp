// Embroidery fonts: letters held as copies, letters read from the font's file
// when first asked for, and ".zk3" files through the file manager.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

#include "MemoryFile.h"
#include "Qor3DesignTestSupport.h"
#include "TempHome.h"
#include "Seamio/Config/QORSDLibCfg.h"
#include "Seamio/Interfaces/ifcSDEmbFontFactory.h"
#include "Seamio/Interfaces/ifcSDFontCreate.h"
#include "Seamio/Qor3/SDF_QOR3Parser.h"
#include "Seamio/Qor3/SDF_QOREmbroideryFont.h"
#include "Seamio/Storage/ifcSDFileManager.h"

using namespace qor3test;

namespace {
using Design = std::unique_ptr<ifcSDDesign>;
using Font = std::unique_ptr<ifcSDFontCreate>;

const ifcSDFontUniqueVal kFontId(4, 3, 2, 1);

Bytes operator+(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

class EmbroideryFont : public TempHome {
protected:
    void SetUp() override
    {
        TempHome::SetUp();
        ASSERT_EQ(InitializeSDLibrary(), 0);
        manager = ifcSDFileManager::Instance();
        ASSERT_NE(ifcSDEmbFontFactory::Instance(), nullptr);
    }
    void TearDown() override
    {
        TearDownSDLibrary();
        TempHome::TearDown();
    }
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
    static Font font(const std::vector<unsigned short>& codes)
    {
        Font f = emptyFont();
        for (unsigned short code : codes) EXPECT_TRUE(f->AddToFont(letterDesign(code, kFontId).get())) << code;
        return f;
    }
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
        Design d(read);
        ifcSDCharacterDesign* c = characterOf(d.get());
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
            table[code] = file.Tell();
            std::unique_ptr<SDF_QOR3Parser> parser(SDF_QOR3Parser::CreateParser(SD_TYPE_FONTCHAR_EMB));
            // the record holds no font id: each is written without one and read with the font's
            EXPECT_TRUE(parser->Serialize(&file, letterDesign(code, ifcSDFontUniqueVal()).get(), nullptr));
        }
        return file.bytes();
    }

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
    std::vector<unsigned short> behind{7};
    f->GetAllCharactersInFont(behind);
    EXPECT_EQ(behind, (std::vector<unsigned short>{7, 'a', 'b'}));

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
    EXPECT_FALSE(f->AddToFont(static_cast<ifcSDDesign*>(nullptr)));
    EXPECT_FALSE(f->AddToFont(static_cast<ifcSDPattern*>(nullptr)));
    ifcSDPattern* pattern = nullptr;
    EXPECT_FALSE(f->GetFontChar('b', pattern));
    ifcSDDesign* untouched = first.get();
    EXPECT_FALSE(f->GetFontChar('z', untouched));
    EXPECT_EQ(untouched, first.get());
    ifcSDDesign* kept = nullptr;
    ASSERT_TRUE(f->GetFontChar('b', kept));
    Design keptOwned(kept);
    characterOf(kept)->GetBaseLine(line);
    EXPECT_EQ(line.start.x, 0);

    EXPECT_TRUE(f->Remove('b'));
    EXPECT_TRUE(f->Remove('q')); // not held
    EXPECT_EQ(codesOf(f.get()), (std::vector<unsigned short>{'a'}));
    EXPECT_FALSE(f->LoadFont()); // nothing to read from
}

TEST_F(EmbroideryFont, ABoundFontReadsEachLetterWhenFirstAskedFor)
{
    std::map<unsigned short, unsigned int> table;
    const Bytes records = letterRecords({'a', 'b', 'c', 'd'}, table);
    MemoryFile file(Bytes{9, 9, 9} + records); // the letters start behind three bytes
    Font f = emptyFont();
    f->SetOffsetTable(table);
    ASSERT_TRUE(f->Initialize(&file, 3, SD_TYPE_FONTCHAR_EMB));
    auto* emb = dynamic_cast<SDF_QOREmbroideryFont*>(f.get());
    ASSERT_NE(emb, nullptr);
    EXPECT_EQ(codesOf(f.get()), (std::vector<unsigned short>{'a', 'b', 'c', 'd'}));
    EXPECT_EQ(emb->getItsSDF_QOR3FontCharacterDesignHandler(), emb->getItsSDF_QOR3FontCharacterDesignHandlerEnd());

    // read with the code asked for and the font's id
    expectLetter(f.get(), 'c');
    SDF_QOR3FontCharacterDesignHandler* held = emb->getItsSDF_QOR3FontCharacterDesignHandler('c');
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(held->getCharacterCode(), 'c');
    expectLetter(f.get(), 'c');
    EXPECT_EQ(emb->getItsSDF_QOR3FontCharacterDesignHandler('c'), held); // read once
    EXPECT_EQ(emb->getItsSDF_QOR3FontCharacterDesignHandler('a'), nullptr);
    ifcSDDesign* none = nullptr;
    EXPECT_FALSE(f->GetFontChar('e', none)); // not in the table
    EXPECT_EQ(none, nullptr);

    // removed, it is read again; added or removed, the list is the file's
    EXPECT_TRUE(f->Remove('c'));
    EXPECT_EQ(emb->getItsSDF_QOR3FontCharacterDesignHandler('c'), nullptr);
    ASSERT_TRUE(f->AddToFont(letterDesign('q', kFontId).get()));
    EXPECT_EQ(codesOf(f.get()), (std::vector<unsigned short>{'a', 'b', 'c', 'd'}));
    expectLetter(f.get(), 'b');

    // reading the whole font after letters were asked for takes the rest and lets the file go
    EXPECT_TRUE(f->LoadFont());
    EXPECT_FALSE(emb->hasFile());
    // now the letters held: the one added in memory too
    EXPECT_EQ(codesOf(f.get()), (std::vector<unsigned short>{'a', 'b', 'c', 'd', 'q'}));
    for (unsigned short code : {'a', 'b', 'c', 'd'}) expectLetter(f.get(), code);
    EXPECT_FALSE(f->LoadFont());
}

TEST_F(EmbroideryFont, LettersThatDoNotReadAreNotHeld)
{
    std::map<unsigned short, unsigned int> table;
    Bytes records = letterRecords({'a'}, table);
    const unsigned int good = static_cast<unsigned int>(records.size());
    // a normal design, a record of no class, and a letter cut short
    MemoryFile other;
    std::unique_ptr<SDF_QOR3Parser> normal(SDF_QOR3Parser::CreateParser(SD_TYPE_NORMAL_DESIGN));
    ASSERT_TRUE(normal->Serialize(&other, normalDesign({0, 0}, {{{0, 0}, {0, 0, 1, 1}, {1, 1, 1}, "N"}}).get(), nullptr));
    table['n'] = good;
    records = records + other.bytes();
    table['x'] = static_cast<unsigned int>(records.size());
    records = records + Bytes{0x77, 0x77, 0, 0, 0, 0, 1, 0};
    table['y'] = static_cast<unsigned int>(records.size());
    records = records + Bytes(records.begin(), records.begin() + 30);
    table['z'] = 0xFFFFFFF0u; // beyond the file
    MemoryFile file(records);
    Font f = emptyFont();
    f->SetOffsetTable(table);
    f->Initialize(&file, 0, SD_TYPE_FONTCHAR_EMB);
    for (unsigned short code : {'n', 'x', 'y', 'z'}) {
        ifcSDDesign* read = nullptr;
        EXPECT_FALSE(f->GetFontChar(code, read)) << code;
        EXPECT_EQ(read, nullptr) << code;
    }
    expectLetter(f.get(), 'a');
    EXPECT_FALSE(f->LoadFont()); // the first letter that does not read ends it
    EXPECT_FALSE(dynamic_cast<SDF_QOREmbroideryFont*>(f.get())->hasFile());
}

// Sewing fonts: the font header and character table, characters read from the
// file when first asked for, fonts built in memory, and ".sfx" files through the
// file manager, with their refusals.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "MemoryFile.h"
#include "StitchDataTestSupport.h"
#include "TempHome.h"
#include "Seamio/Config/QORSDLibCfg.h"
#include "Seamio/Containers/SDS_PatternProperties.h"
#include "Seamio/PatternModel/SDPatternRecords.h"
#include "Seamio/Interfaces/ifcSDFontCharacterPattern.h"
#include "Seamio/Interfaces/ifcSDFontCharacterPatternCreate.h"
#include "Seamio/Interfaces/ifcSDFontCharacterPatternFactory.h"
#include "Seamio/Interfaces/ifcSDNormalPatternCreate.h"
#include "Seamio/Interfaces/ifcSDNormalPatternFactory.h"
#include "Seamio/Interfaces/ifcSDSewFontFactory.h"
#include "Seamio/Qor3/SDF_QOR3FontLoad.h"
#include "Seamio/Qor3/SDF_QOR3Parser.h"
#include "Seamio/Qor3/SDF_QORSFxLoad.h"
#include "Seamio/Qor3/SDF_QORSFxSave.h"
#include "Seamio/Qor3/SDF_QORSewFont.h"
#include "Seamio/Sequences/SDS_FontCharacterPattern.h"
#include "Seamio/Storage/ifcSDFileManager.h"

namespace {
using Bytes = std::vector<unsigned char>;
using Font = std::unique_ptr<ifcSDFont>;
using Pattern = std::unique_ptr<ifcSDPattern>;

// Works on its own copy of the left side, so chains of + build up a file image without changing
// their parts.
Bytes operator+(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
// High byte first, so be16(0x0041) gives 0x00, 0x41. be32 puts the upper half before the lower one
// in the same way.
Bytes be16(unsigned v) { return {static_cast<unsigned char>(v >> 8), static_cast<unsigned char>(v)}; }
Bytes be32(unsigned v) { return be16(v >> 16) + be16(v & 0xFFFF); }
// The reverse of be16 and be32. Neither reader checks the index: at16 needs i + 1 inside the
// vector and at32 needs i + 3, so tests compare the size or use files they have just saved.
unsigned at16(const Bytes& b, std::size_t i) { return (b[i] << 8) | b[i + 1]; }
unsigned at32(const Bytes& b, std::size_t i) { return (at16(b, i) << 16) | at16(b, i + 2); }

// The constructor takes the fourth value first: getUnique1() gives 1 and getUnique4() gives 4, and
// the file stores them in the order 1 to 4.
const ifcSDFontUniqueVal kFontId(4, 3, 2, 1);

// The stitches of a character, one chunk per code so that they tell characters apart.
Bytes stitchesFor(unsigned short code) { return {0x05, static_cast<unsigned char>(code & 0x7F), 0x07, 0x03}; }

// Gives an empty vector for a character without stitch data. The pattern has to be a font
// character, as its interface is used without a check.
Bytes stitchesOf(ifcSDPattern* p)
{
    const SD_STITCH_DATA d = p->GetFontCharacterPatternIfc()->GetStitchdata();
    return d.data ? Bytes(d.data, d.data + d.size) : Bytes();
}

// Runs each test with the library started and a temporary home in place. A font saved through the
// manager as "/x/f.sfx" is found by the host file helpers as "f.sfx".
class SewFont : public TempHome {
protected:
    void SetUp() override
    {
        // The library is started before the home is set up, and TearDown undoes the two in the
        // opposite order.
        ASSERT_EQ(InitializeSDLibrary(), 0);
        TempHome::SetUp();
        manager = ifcSDFileManager::Instance();
        ASSERT_NE(manager, nullptr);
    }
    void TearDown() override
    {
        TempHome::TearDown();
        TearDownSDLibrary();
    }

    // Side motion 0 keeps the needle's x as the pattern's.
    static ifcSDPattern* character(unsigned short code, const Bytes& stitches, int resolution = 100, int side = 100)
    {
        ifcSDPatternCreate* p = ifcSDFontCharacterPatternFactory::Instance()->Create();
        p->GetFontCharacterPatternCreateIfc()->AddStitchdata(
            MakeStitchData(SD_STITCH_DATA_SDC001, stitches, resolution, resolution, side));
        SD_FONT_CHARACTER_PARAMETERS parameters;
        parameters.uniqueFontId = kFontId;
        parameters.unicode = code;
        parameters.kerningBefore = -5;
        parameters.kerningAfter = 7;
        p->GetFontCharacterPatternCreateIfc()->SetFontCharParameters(parameters);
        return p;
    }
    // Builds a font in memory from the codes in the order given. AddToFont takes each character
    // over when it returns true, so nothing is deleted here. The fixed name, character set, size
    // and style are the values the file tests expect to find again.
    static std::unique_ptr<ifcSDFontCreate> font(const std::vector<unsigned short>& codes)
    {
        std::unique_ptr<ifcSDFontCreate> f(ifcSDSewFontFactory::Instance()->Create());
        f->SetFontName({'S', 'e', 'w'});
        f->SetCharSet(OMString("Latin"));
        f->SetSize(12);
        f->SetFontStyle(3);
        f->SetFontUniqueValue(kFontId);
        for (unsigned short code : codes) EXPECT_TRUE(f->AddToFont(character(code, stitchesFor(code))));
        return f;
    }
    std::vector<unsigned short> codesOf(ifcSDFont* f)
    {
        // GetAllCharactersInFont adds to the vector it is given, so an empty one is needed to get
        // just the codes of this font. The call has to succeed for an empty font as well.
        std::vector<unsigned short> codes;
        EXPECT_TRUE(f->GetAllCharactersInFont(codes));
        return codes;
    }
    Bytes bytesOf(const std::string& name)
    {
        const std::string text = readHostFile(name);
        return Bytes(text.begin(), text.end());
    }
    // Asks for each code in the order listed and compares it with what character() and
    // stitchesFor() put in. A missing character ends this helper through ASSERT, but the test that
    // called it goes on.
    void expectCharacters(ifcSDFont* f, const std::vector<unsigned short>& codes)
    {
        for (unsigned short code : codes) {
            ifcSDPattern* read = nullptr;
            ASSERT_TRUE(f->GetFontChar(code, read)) << code;
            // Each character handed out is the caller's to delete.
            Pattern p(read);
            EXPECT_EQ(p->GetFontCharacterPatternIfc()->GetFontCharParameters().unicode, code);
            EXPECT_EQ(p->GetFontCharacterPatternIfc()->GetFontCharParameters().kerningAfter, 7);
            EXPECT_EQ(stitchesOf(p.get()), stitchesFor(code)) << code;
        }
    }

    ifcSDFileManager* manager = nullptr;
};

// Stands in for the container's font-character class: reads one byte, the count
// of characters it makes, each under the code and font it was created for.
class CharacterRecordParser : public SDF_QOR3Parser {
public:
    // The code and the font id come from the caller because the record itself holds neither;
    // Deserialize puts them into each pattern it makes.
    CharacterRecordParser(std::uint16_t code, const ifcSDFontUniqueVal& id)
        : SDF_QOR3Parser(SD_TYPE_FONTCHAR_SEW), m_code(code), m_id(id)
    {
    }
    // Fails only if the count byte cannot be read. A count of 0 succeeds without adding a pattern,
    // and a count of 2 adds two patterns under the same code, a case the font has to refuse.
    bool Deserialize(ifcVFile* file, std::uint8_t, PatternList& patterns) override
    {
        std::uint8_t count = 0;
        if (file->Read(count) != 1) return false;
        for (std::uint8_t i = 0; i < count; ++i) {
            ifcSDPatternCreate* p = ifcSDFontCharacterPatternFactory::Instance()->Create();
            SD_FONT_CHARACTER_PARAMETERS parameters;
            parameters.uniqueFontId = m_id;
            parameters.unicode = m_code;
            p->GetFontCharacterPatternCreateIfc()->SetFontCharParameters(parameters);
            patterns.push_back(p);
        }
        return true;
    }
    // Has the signature that InstallParserMaker expects. The first argument is not needed, and
    // whoever calls it gets the new parser.
    static SDF_QOR3Parser* make(std::uint16_t, std::uint16_t code, const ifcSDFontUniqueVal& id)
    {
        return new CharacterRecordParser(code, id);
    }

private:
    std::uint16_t m_code;
    ifcSDFontUniqueVal m_id;
};
} // namespace

TEST_F(SewFont, FileHoldsHeaderTableAndOnePatternFilePerCharacter)
{
    // The codes are added out of order, so that the ascending table further down proves sorting.
    auto f = font({0x43, 0x41, 0x42});
    ASSERT_EQ(manager->SaveFont("/x/f.sfx", f.get()), SD_STATUS_NOERR) << manager->GetErrorCode();
    const Bytes b = bytesOf("f.sfx");
    ASSERT_GT(b.size(), 8u);
    EXPECT_EQ(Bytes(b.begin(), b.begin() + 6), (Bytes{'%', 'q', 'o', 'r', '%', 0}));
    // Six bytes of format code and two of text length make 8, and the text length itself is read
    // at 6.
    std::size_t i = 8 + at16(b, 6); // past the produced-by text
    EXPECT_EQ(at16(b, i), 0x001Eu);  // root class: sewing font, version 0
    EXPECT_EQ(b[i + 2], 0);
    EXPECT_EQ(at32(b, i + 3), b.size() - (i + 3) - 4); // the record runs to the end
    // Skips the root frame: two bytes of class, one of version and four of length.
    i += 7;
    const Bytes header = be16(3) + be16('S') + be16('e') + be16('w') // name in code units
                         + Bytes{5, 'L', 'a', 't', 'i', 'n'}         // character set in bytes
                         + be16(12) + Bytes{3}                       // size, style
                         + be32(1) + be32(2) + be32(3) + be32(4);    // unique 1 to 4
    ASSERT_EQ(Bytes(b.begin() + i, b.begin() + i + header.size()), header);
    // Two 16-bit values. They depend on the stitches and are not compared here.
    i += header.size() + 4; // maximum height and width
    ASSERT_EQ(at16(b, i), 3u);
    const std::size_t table = i + 2;
    // Each table entry takes 6 bytes, two of code and four of offset. Offsets count from the end
    // of the table, so the first character has offset 0.
    const std::size_t data = table + 3 * 6;
    unsigned previous = 0;
    for (unsigned k = 0; k < 3; ++k) {
        EXPECT_EQ(at16(b, table + 6 * k), 0x41u + k); // ascending codes
        const unsigned offset = at32(b, table + 6 * k + 2);
        if (k == 0) EXPECT_EQ(offset, 0u);
        else EXPECT_GT(offset, previous);
        EXPECT_EQ(Bytes(b.begin() + data + offset, b.begin() + data + offset + 5), (Bytes{'%', 's', 'p', 'x', '%'}));
        previous = offset;
    }

    Font back(manager->LoadFont("/x/f.sfx"));
    ASSERT_NE(back, nullptr) << manager->GetErrorCode();
    std::vector<unsigned short> name;
    OMString charSet;
    unsigned short size = 0;
    unsigned char style = 0;
    ifcSDFontUniqueVal id;
    back->GetFontName(name);
    back->GetCharSet(charSet);
    back->GetSize(size);
    back->GetFontStyle(style);
    back->GetFontUniqueValue(id);
    EXPECT_EQ(name, (std::vector<unsigned short>{'S', 'e', 'w'}));
    EXPECT_EQ(charSet.str(), "Latin");
    EXPECT_EQ(size, 12);
    EXPECT_EQ(style, 3);
    EXPECT_EQ(id.getUnique1(), 1u);
    EXPECT_EQ(id.getUnique4(), 4u);
    EXPECT_EQ(codesOf(back.get()), (std::vector<unsigned short>{0x41, 0x42, 0x43}));
    // The codes are asked for in a different order from the one in the file, so each read has to
    // go to its own offset.
    expectCharacters(back.get(), {0x42, 0x41, 0x43});
}

// A loaded font knows its codes from the table but holds no character until one is asked for, and
// getItsFontChar() shows which ones it holds.
TEST_F(SewFont, CharactersAreReadWhenFirstAskedFor)
{
    auto f = font({0x41, 0x42, 0x43});
    ASSERT_EQ(manager->SaveFont("/x/f.sfx", f.get()), SD_STATUS_NOERR);
    Font back(manager->LoadFont("/x/f.sfx"));
    ASSERT_NE(back, nullptr);
    auto* sew = dynamic_cast<SDF_QORSewFont*>(back.get());
    ASSERT_NE(sew, nullptr);
    EXPECT_EQ(sew->getItsFontChar(0x41), nullptr);
    EXPECT_TRUE(back->IsInFont(0x42)); // from the table, nothing read
    EXPECT_FALSE(back->IsInFont(0x44));

    // A code that is not in the table must leave the caller's pointer as it was.
    ifcSDPattern* none = nullptr;
    EXPECT_FALSE(back->GetFontChar(0x44, none));
    EXPECT_EQ(none, nullptr);
    ifcSDPattern* first = nullptr;
    ifcSDPattern* second = nullptr;
    ASSERT_TRUE(back->GetFontChar(0x42, first));
    // Remembered so that the second request can be shown to use the same held character instead of
    // reading it again.
    SDF_QOR3FontCharacterPatternHandler* held = sew->getItsFontChar(0x42);
    ASSERT_NE(held, nullptr);
    ASSERT_TRUE(back->GetFontChar(0x42, second));
    Pattern a(first), b(second);
    EXPECT_NE(a.get(), b.get()); // two copies of one character read once
    EXPECT_EQ(sew->getItsFontChar(0x42), held);
    EXPECT_EQ(sew->getItsFontChar(0x41), nullptr);

    // Reading all characters after one was asked for takes the rest and lets the file go.
    EXPECT_TRUE(back->LoadFont());
    EXPECT_FALSE(sew->hasFile());
    EXPECT_EQ(codesOf(back.get()), (std::vector<unsigned short>{0x41, 0x42, 0x43}));
    expectCharacters(back.get(), {0x41, 0x42, 0x43});
    EXPECT_FALSE(back->LoadFont()); // no file any more
}

// Three of the four characters are still only in the file when the font is saved over it. They
// have to be read before the old content is replaced, or they would be lost.
TEST_F(SewFont, SavedToItsOwnFileItKeepsEveryCharacter)
{
    auto f = font({0x41, 0x42, 0x43, 0x44});
    ASSERT_EQ(manager->SaveFont("/x/f.sfx", f.get()), SD_STATUS_NOERR);
    Font lazy(manager->LoadFont("/x/f.sfx"));
    ASSERT_NE(lazy, nullptr);
    ifcSDPattern* one = nullptr;
    ASSERT_TRUE(lazy->GetFontChar(0x43, one));
    // Deletes only the caller's copy; the font still has its own.
    delete one;

    ASSERT_EQ(manager->SaveFont("/x/f.sfx", lazy.get()), SD_STATUS_NOERR) << manager->GetErrorCode();
    // After the save the font no longer depends on the file and serves all characters from memory.
    EXPECT_FALSE(dynamic_cast<SDF_QORSewFont*>(lazy.get())->hasFile());
    expectCharacters(lazy.get(), {0x41, 0x42, 0x43, 0x44});
    Font back(manager->LoadFont("/x/f.sfx"));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(codesOf(back.get()), (std::vector<unsigned short>{0x41, 0x42, 0x43, 0x44}));
    expectCharacters(back.get(), {0x44, 0x43, 0x42, 0x41});
}

TEST_F(SewFont, AFontWithoutCharactersEndsAfterItsCount)
{
    auto f = font({});
    ASSERT_EQ(manager->SaveFont("/x/empty.sfx", f.get()), SD_STATUS_NOERR);
    const Bytes b = bytesOf("empty.sfx");
    const std::size_t root = 8 + at16(b, 6);
    // root frame, 3-unit name, 5-byte character set, size, style, unique value, height, width, count 0
    ASSERT_EQ(b.size(), root + 7 + (2 + 6) + (1 + 5) + 3 + 16 + 4 + 2);
    EXPECT_EQ(at16(b, b.size() - 2), 0u);
    Font back(manager->LoadFont("/x/empty.sfx"));
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(codesOf(back.get()).empty());
    // With no characters to read, LoadFont reports false even though the font came from a file.
    EXPECT_FALSE(back->LoadFont());
}

TEST_F(SewFont, AFontInMemoryTakesFontCharactersOnce)
{
    auto f = font({0x62, 0x61});
    EXPECT_EQ(codesOf(f.get()), (std::vector<unsigned short>{0x61, 0x62}));
    // Starts with one entry to show that the codes are added behind what is already there.
    std::vector<unsigned short> behind{7};
    f->GetAllCharactersInFont(behind);
    EXPECT_EQ(behind, (std::vector<unsigned short>{7, 0x61, 0x62}));

    // Held by a Pattern because a refused character is not taken over. Its stitches differ from
    // those of the first, so the check below would notice if it had replaced it.
    Pattern twice(character(0x61, {0x01, 0x02}));
    EXPECT_FALSE(f->AddToFont(twice.get())); // the first stays, the caller keeps this one
    expectCharacters(f.get(), {0x61});
    std::unique_ptr<ifcSDPatternCreate> plain(ifcSDNormalPatternFactory::Instance()->Create());
    EXPECT_FALSE(f->AddToFont(plain.get()));
    // The type of this null pointer selects the overloads for designs, which a font of patterns
    // refuses.
    ifcSDDesign* design = nullptr;
    EXPECT_FALSE(f->GetFontChar(0x61, design));
    EXPECT_FALSE(f->AddToFont(design));
    // Remove reports false and the character has to stay in the font.
    EXPECT_FALSE(f->Remove(0x61));
    EXPECT_TRUE(f->IsInFont(0x61));
    EXPECT_FALSE(f->LoadFont()); // nothing to read from
}

TEST_F(SewFont, TheLargestCharacterIsRoundedToWholeMillimetres)
{
    // a character sewn w micrometres wide and 100 long widens the font to whole millimetres
    struct Case {
        // Rounding adds 500 and divides by 1000 without remainder: 12499 gives 12999 / 1000 = 12,
        // and 12500 gives 13000 / 1000 = 13. In the same way 499 gives 0 and 500 gives 1.
        unsigned int width;
        unsigned short millimetres;
    } cases[] = {{12499, 12}, {12500, 13}, {499, 0}, {500, 1}};
    for (const Case& c : cases) {
        std::unique_ptr<ifcSDFontCreate> f(ifcSDSewFontFactory::Instance()->Create());
        ifcSDPattern* p = character(0x41, {0x00, 0x01, 0x0A, 0x01}, 100, 0);
        auto* create = dynamic_cast<ifcSDPatternCreate*>(p);
        SD_SCALE_SETTINGS scale = p->GetScaleSettings();
        // The limits are opened to 1 and 20000 so that each width in the table lies between them.
        scale.widthMin = 1;
        scale.widthDefault = c.width;
        scale.widthMax = 20000;
        create->SetScaleSettings(scale);
        SD_SETTING user = p->GetUserSettings();
        user.width = c.width;
        create->SetUserSettings(user);
        // The geometric properties have to be worked out again after the width was changed, and
        // before the font takes its maximum from them.
        dynamic_cast<SDS_FontCharacterPattern*>(p)->updateProperties();
        const SD_GEOMETRIC_PROPERTIES g = p->GetGeometricProperties();
        EXPECT_EQ(static_cast<unsigned>(g.maxX - g.minX), c.width);
        ASSERT_TRUE(f->AddToFont(p));
        // No case expects 99, so a getter that left its argument alone would be noticed.
        unsigned short width = 99;
        unsigned short height = 99;
        f->GetMaxWidth(width);
        f->GetMaxHeight(height);
        EXPECT_EQ(width, c.millimetres) << c.width;
        EXPECT_EQ(height, (g.maxY - g.minY + 500) / 1000) << c.width;
    }
}

TEST_F(SewFont, TheTableKeepsTheFirstOffsetOfACodeListedTwice)
{
    // Code 0x41 is listed with offsets 10 and 20, and 0x40 follows out of order with offset 5.
    MemoryFile file(be16(3) + be16(0x41) + be32(10) + be16(0x41) + be32(20) + be16(0x40) + be32(5) + Bytes{0});
    SDF_QOR3FontLoad load;
    std::unique_ptr<ifcSDFontCreate> f(ifcSDSewFontFactory::Instance()->Create());
    ifcVFile* at = &file;
    ASSERT_TRUE(load.readOffsetTable(at, f.get()));
    EXPECT_TRUE(f->IsInFont(0x40));
    EXPECT_TRUE(f->IsInFont(0x41));
    auto* sew = dynamic_cast<SDF_QORSewFont*>(f.get());
    // The characters' data is set to start at 0, so the position after seeking is the offset
    // itself: 10 from the first entry, not 20 from the second.
    sew->Initialize(&file, 0, SD_TYPE_PATTERN_DESIGN);
    ASSERT_TRUE(sew->seekToCharacter(0x41));
    EXPECT_EQ(file.Tell(), 10u);
    EXPECT_EQ(codesOf(f.get()), (std::vector<unsigned short>{0x40, 0x41}));
    // The file belongs to the test, so the font is made to let go of it.
    sew->Initialize(nullptr, 0, 0);

    // an entry cut short, and a count beyond the file
    MemoryFile cut(be16(2) + be16(0x41) + be32(10) + be16(0x42));
    at = &cut;
    EXPECT_FALSE(load.readOffsetTable(at, f.get()));
    // The count promises 65535 entries of 6 bytes, yet only one follows.
    MemoryFile huge(be16(0xFFFF) + be16(0x41) + be32(10));
    at = &huge;
    EXPECT_FALSE(load.readOffsetTable(at, f.get()));
}

TEST_F(SewFont, TheLoaderRefusesOtherRootsAndCutFiles)
{
    // Damages a file that loads, first in single fields of the root record and then by cutting it
    // at each length.
    auto f = font({0x41, 0x42});
    MemoryFile file;
    SDF_QORSFxSave save;
    ASSERT_TRUE(save.Save(&file, f.get()));
    const Bytes good = file.bytes();
    const std::size_t root = 8 + at16(good, 6);
    SDF_QORSFxLoad load;
    {
        MemoryFile whole(good);
        ifcSDFont* read = nullptr;
        // Shows first that the unchanged bytes load, so that the refusals below come from the
        // damage.
        ASSERT_TRUE(load.Load(&whole, read));
        Font owned(read);
        expectCharacters(read, {0x41, 0x42});
    }
    // Offsets are relative to the root record: class at 0, version at 2, length at 3 and the count
    // of the name at 7. The bytes overwrite what is there, so the file keeps its size. The new
    // length equals the whole file and so reaches past its end, and a name of 0xFFFF units would
    // need 131070 bytes.
    struct Case {
        const char* what;
        std::size_t at;
        Bytes bytes;
    } cases[] = {
        {"embroidery font", root, be16(0x001D)},
        {"version 1", root + 2, Bytes{1}},
        {"record beyond the file", root + 3, be32(static_cast<unsigned>(good.size()))},
        {"name beyond the file", root + 7, be16(0xFFFF)},
    };
    for (const Case& c : cases) {
        Bytes bad = good;
        std::copy(c.bytes.begin(), c.bytes.end(), bad.begin() + static_cast<long>(c.at));
        MemoryFile in(bad);
        ifcSDFont* read = nullptr;
        EXPECT_FALSE(load.Load(&in, read)) << c.what;
        EXPECT_EQ(read, nullptr) << c.what;
        EXPECT_EQ(load.GetErrorCode(), 0) << c.what;
    }
    for (std::size_t size = 0; size < good.size(); ++size) {
        MemoryFile in(Bytes(good.begin(), good.begin() + static_cast<long>(size)));
        ifcSDFont* read = nullptr;
        EXPECT_FALSE(load.Load(&in, read)) << size;
        // Does nothing when the load was refused as expected, and avoids a leak if one wrongly
        // succeeds.
        delete read;
    }
}

TEST_F(SewFont, ACharacterOffsetBeyondTheFileReadsNothing)
{
    auto f = font({0x41, 0x42});
    MemoryFile file;
    SDF_QORSFxSave save;
    ASSERT_TRUE(save.Save(&file, f.get()));
    Bytes bad = file.bytes();
    const std::size_t root = 8 + at16(bad, 6);
    // The same sum of field sizes as for the font without characters, which here ends where the
    // table begins. The second entry lies at table + 6, with its code first and its offset at
    // table + 8.
    const std::size_t table = root + 7 + (2 + 6) + (1 + 5) + 3 + 16 + 4 + 2;
    ASSERT_EQ(at16(bad, table + 6), 0x42u);
    // Added in 32 bits to a start of 16 or more, this offset would wrap round to a small position:
    // 0xFFFFFFF0 + 0x40 gives 0x30. The read must fail instead of landing somewhere inside the
    // file.
    const Bytes beyond = be32(0xFFFFFFF0u);
    std::copy(beyond.begin(), beyond.end(), bad.begin() + static_cast<long>(table + 8));
    MemoryFile in(bad);
    SDF_QORSFxLoad load;
    ifcSDFont* read = nullptr;
    // Loading succeeds because an offset only matters once its character is asked for. The other
    // character stays readable, while LoadFont, which needs them all, reports failure.
    ASSERT_TRUE(load.Load(&in, read));
    Font owned(read);
    ifcSDPattern* p = nullptr;
    EXPECT_FALSE(read->GetFontChar(0x42, p));
    expectCharacters(read, {0x41});
    EXPECT_FALSE(read->LoadFont());
}

TEST_F(SewFont, OnlyFontsAreSavedAsSewingFonts)
{
    // The old content serves as a marker: a save that fails must not have touched the file.
    writeHostFile("keep.sfx", "old");
    Pattern p(character(0x41, stitchesFor(0x41)));
    EXPECT_NE(manager->SavePattern("/x/keep.sfx", p.get()), SD_STATUS_NOERR);
    EXPECT_EQ(readHostFile("keep.sfx"), "old");

    MemoryFile file;
    SDF_QORSFxSave save;
    // Patterns and designs are refused by the saver before it writes a byte, and its error code
    // stays 0.
    EXPECT_FALSE(save.Save(&file, p.get()));
    EXPECT_FALSE(save.Save(&file, static_cast<ifcSDDesign*>(nullptr)));
    EXPECT_EQ(save.GetErrorCode(), 0);
    EXPECT_TRUE(file.bytes().empty());

    // a name or a character set its count cannot carry fails the save and the old file stays
    auto longName = font({0x41});
    // The name is counted in 16 bits, at most 65535 units, and the character set in 8 bits, at
    // most 255 bytes. A length of 256 would be stored as 0.
    longName->SetFontName(std::vector<unsigned short>(70000, 'a'));
    auto longCharSet = font({0x41});
    longCharSet->SetCharSet(OMString(std::string(256, 'c').c_str()));
    for (ifcSDFont* f : {static_cast<ifcSDFont*>(longName.get()), static_cast<ifcSDFont*>(longCharSet.get())}) {
        EXPECT_NE(manager->SaveFont("/x/keep.sfx", f), SD_STATUS_NOERR);
        EXPECT_EQ(readHostFile("keep.sfx"), "old");
    }
}

TEST_F(SewFont, CharactersStoredAsClassRecordsAreReadByTheirClassParser)
{
    // The table of makers is shared by the whole library, so the previous one is kept and put back
    // at the end of the test.
    const SDF_QOR3Parser::Maker previous =
        SDF_QOR3Parser::InstallParserMaker(SD_TYPE_FONTCHAR_SEW, &CharacterRecordParser::make);
    // records of one character, of two and of an unknown class, one after the other
    MemoryFile file(be16(SD_TYPE_FONTCHAR_SEW) + Bytes{0} + be32(1) + Bytes{1}     // at 0
                    + be16(SD_TYPE_FONTCHAR_SEW) + Bytes{0} + be32(1) + Bytes{2}   // at 8
                    + be16(0x7777) + Bytes{0} + be32(1) + Bytes{1});               // at 16
    std::unique_ptr<ifcSDFontCreate> f(ifcSDSewFontFactory::Instance()->Create());
    f->SetFontUniqueValue(kFontId);
    f->SetOffsetTable({{0x41, 0}, {0x42, 8}, {0x43, 16}});
    // The last argument says how the characters are stored, here as class records, and the offsets
    // count from position 0.
    f->Initialize(&file, 0, SD_TYPE_FONTCHAR_SEW);
    ifcSDPattern* read = nullptr;
    ASSERT_TRUE(f->GetFontChar(0x41, read));
    Pattern p(read);
    // The record holds no font id, so this value shows that the font passed its own to the parser.
    EXPECT_EQ(p->GetFontCharacterPatternIfc()->GetFontCharParameters().uniqueFontId.getUnique4(), 4u);
    ifcSDPattern* none = nullptr;
    EXPECT_FALSE(f->GetFontChar(0x42, none)); // two patterns for one character
    EXPECT_FALSE(f->GetFontChar(0x43, none));
    // a type the font does not know reads nothing
    f->Initialize(&file, 0, SD_TYPE_PATTERN);
    EXPECT_FALSE(f->GetFontChar(0x42, none));
    // Detaches the font from the file, which belongs to the test, before the maker is put back.
    f->Initialize(nullptr, 0, 0);
    SDF_QOR3Parser::InstallParserMaker(SD_TYPE_FONTCHAR_SEW, previous);
}

// The sewing fonts' character class of the container: kerning in front of a
// pattern record, written and read back, read by a sewing font, and the
// records it refuses.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "MemoryFile.h"
#include "StitchDataTestSupport.h"
#include "TempHome.h"
#include "Seamio/Config/QORSDLibCfg.h"
#include "Seamio/Interfaces/ifcSDFontCharacterPattern.h"
#include "Seamio/Interfaces/ifcSDFontCharacterPatternCreate.h"
#include "Seamio/Interfaces/ifcSDFontCharacterPatternFactory.h"
#include "Seamio/Interfaces/ifcSDNormalPatternCreate.h"
#include "Seamio/Interfaces/ifcSDNormalPatternFactory.h"
#include "Seamio/Interfaces/ifcSDSewFontFactory.h"
#include "Seamio/PatternModel/SDC_ChunkConverter.h"
#include "Seamio/PatternModel/SDPatternRecords.h"
#include "Seamio/Qor3/SDF_QOR3Parser.h"
#include "Seamio/Qor3/SDF_QOR3ParserC018.h"
#include "Seamio/Qor3/SDF_QORSewFont.h"

namespace {
using Bytes = std::vector<unsigned char>;
using Pattern = std::unique_ptr<ifcSDPattern>;

Bytes operator+(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
Bytes be16(unsigned v) { return {static_cast<unsigned char>(v >> 8), static_cast<unsigned char>(v)}; }
Bytes be32(unsigned v) { return be16(v >> 16) + be16(v & 0xFFFF); }
// The bytes are made unsigned before the shift, because 0x80 or more shifted by 24 would not fit a
// signed int. The caller must know that i + 3 lies within the bytes.
unsigned at32(const Bytes& b, std::size_t i)
{
    return (unsigned(b[i]) << 24) | (unsigned(b[i + 1]) << 16) | (unsigned(b[i + 2]) << 8) | b[i + 3];
}

// The id given to the reader. The characters are built with 9, 9, 9, 9 instead, so a test can tell
// which of the two a pattern read back carries.
const ifcSDFontUniqueVal kFontId(4, 3, 2, 1);
// Frame, then four unused values and the two kerning values.
constexpr std::size_t kBody = 7 + 24;

// The code's low seven bits go into the second byte, so characters with different letters have
// different stitches.
Bytes stitchesFor(unsigned short code) { return {0x05, static_cast<unsigned char>(code & 0x7F), 0x07, 0x03}; }

// Builds characters, writes them to bytes and reads bytes back, with the library started inside
// the temporary home's lifetime.
class FontCharacterClass : public TempHome {
protected:
    void SetUp() override
    {
        TempHome::SetUp();
        ASSERT_EQ(InitializeSDLibrary(), 0);
    }
    void TearDown() override
    {
        TearDownSDLibrary();
        TempHome::TearDown();
    }
    // A character with its kerning, and stitches unless none are asked for.
    static Pattern character(unsigned short code, bool withStitches = true, int needleStart = 0)
    {
        ifcSDFontCharacterPatternCreate* p = ifcSDFontCharacterPatternFactory::Instance()->Create();
        if (withStitches) p->AddStitchdata(MakeStitchData(SD_STITCH_DATA_SDC001, stitchesFor(code), 100, 100, 100));
        SD_FONT_CHARACTER_PARAMETERS parameters;
        parameters.uniqueFontId = ifcSDFontUniqueVal(9, 9, 9, 9);
        parameters.unicode = code;
        // One negative value and one beyond 16 bits: a reader that drops the sign or keeps just
        // two bytes gets one of them wrong.
        parameters.kerningBefore = -5;
        parameters.kerningAfter = 70000;
        p->SetFontCharParameters(parameters);
        // The settings are read, changed in one field and put back, so the others keep their
        // values. The same set then goes in as the user's settings.
        SD_SETTING settings = p->GetSettings();
        settings.needleStartPos = needleStart;
        p->SetSettings(settings);
        p->SetUserSettings(settings);
        return Pattern(p);
    }
    // The class can be chosen so that one character can be written both as a font character and as
    // a plain pattern, and the two records compared.
    static Bytes record(ifcSDPattern* p, std::uint16_t classId = SD_TYPE_FONTCHAR_SEW)
    {
        MemoryFile file;
        std::unique_ptr<SDF_QOR3Parser> parser(SDF_QOR3Parser::CreateParser(classId));
        EXPECT_TRUE(parser && parser->Serialize(&file, p));
        return file.bytes();
    }
    // The record's body read for the code and the font; null when refused.
    static Pattern read(const Bytes& bytes, unsigned short code = 'R')
    {
        MemoryFile file(bytes);
        // The frame is read first because its class decides which parser is made. The parser is
        // given the code and the font id at creation, since the record holds neither.
        std::uint16_t classId = 0;
        std::uint8_t version = 0;
        std::uint32_t size = 0;
        if (!SDF_QOR3Parser::deserializeDataHeader(&file, classId, version, size)) return nullptr;
        std::unique_ptr<SDF_QOR3Parser> parser(SDF_QOR3Parser::CreateParser(classId, code, kFontId));
        SDF_QOR3Parser::PatternList patterns;
        const bool ok = parser && parser->Deserialize(&file, version, patterns);
        // The patterns in the list are plain pointers left to the caller. The first goes into an
        // owner, the loop below deletes the others, and so a refused record that had already
        // produced patterns leaks none.
        Pattern first(patterns.empty() ? nullptr : patterns.front());
        for (auto it = patterns.begin(); it != patterns.end(); ++it)
            if (it != patterns.begin()) delete *it;
        // Reading must succeed and give exactly one pattern. Otherwise null comes back and first
        // deletes what it holds.
        return ok && patterns.size() == 1 ? std::move(first) : nullptr;
    }
    // Meant for font characters: the interface is used without a null check. No stitch data gives
    // an empty vector.
    static Bytes stitchesOf(ifcSDPattern* p)
    {
        const SD_STITCH_DATA d = p->GetFontCharacterPatternIfc()->GetStitchdata();
        return d.data ? Bytes(d.data, d.data + d.size) : Bytes();
    }
    // What a character's stitches look like after a trip through a record. They go in as SDC001
    // and come back in the common form, so tests compare with this and not with stitchesFor.
    static Bytes common(unsigned short code)
    {
        SD_STITCH_DATA in = MakeStitchData(SD_STITCH_DATA_SDC001, stitchesFor(code), 100, 100, 100);
        SD_STITCH_DATA out;
        SDC_ChunkConverter converter;
        EXPECT_TRUE(converter.copySDC001ToCommon(in, out));
        Bytes b(out.data, out.data + out.size);
        // Both buffers are the caller's and came as arrays, hence delete[], once the bytes have
        // been copied out.
        delete[] in.data;
        delete[] out.data;
        return b;
    }
};
} // namespace

TEST_F(FontCharacterClass, TheRecordIsTheKerningInFrontOfThePatternBody)
{
    Pattern p = character('Q');
    const Bytes b = record(p.get());
    ASSERT_GT(b.size(), kBody);
    EXPECT_EQ(Bytes(b.begin(), b.begin() + 3), (Bytes{0x00, 0x12, 0x01})); // class 18, version 1
    // The size leaves out the 7 bytes of the frame.
    EXPECT_EQ(at32(b, 3), b.size() - 7);
    // Six values of four bytes: 16 zero bytes, then the kerning as signed 32-bit numbers, where -5
    // is stored as 2^32 - 5 = 0xFFFFFFFB.
    EXPECT_EQ(Bytes(b.begin() + 7, b.begin() + kBody),
              Bytes(16, 0) + be32(0xFFFFFFFBu) + be32(70000)); // unused, kerning -5 and 70000
    // the rest is the plain pattern body
    const Bytes plain = record(p.get(), SD_TYPE_PATTERN);
    // The font character's body starts at byte 31 and the plain pattern's at byte 7. From there on
    // both must match to the end.
    EXPECT_EQ(Bytes(b.begin() + kBody, b.end()), Bytes(plain.begin() + 7, plain.end()));

    // read back: the code and font it is read for, its own kerning and stitches
    Pattern back = read(b, 'R');
    ASSERT_NE(back, nullptr);
    ifcSDFontCharacterPattern* c = back->GetFontCharacterPatternIfc();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(back->GetStaticParameters().sdType, SD_TYPE_FONTCHAR_SEW);
    const SD_FONT_CHARACTER_PARAMETERS parameters = c->GetFontCharParameters();
    EXPECT_EQ(parameters.unicode, 'R');
    EXPECT_EQ(parameters.uniqueFontId.getUnique1(), 1u);
    EXPECT_EQ(parameters.uniqueFontId.getUnique4(), 4u);
    EXPECT_EQ(parameters.kerningBefore, -5);
    EXPECT_EQ(parameters.kerningAfter, 70000);
    EXPECT_EQ(stitchesOf(back.get()), common('Q'));
    // and written again, the same record
    SD_FONT_CHARACTER_PARAMETERS same = parameters;
    same.unicode = 'Q';
    dynamic_cast<ifcSDFontCharacterPatternCreate*>(back.get())->SetFontCharParameters(same);
    // The pattern now carries the reader's font id and not the 9s it was first written with, yet
    // the bytes are the same, as the id is not part of the record.
    EXPECT_EQ(record(back.get()), b);
}

TEST_F(FontCharacterClass, ACharacterWithoutStitchesHasNoStitchDataSet)
{
    Pattern p = character('a', false);
    const Bytes b = record(p.get());
    EXPECT_EQ(b.back(), 0); // no set
    Pattern back = read(b);
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(stitchesOf(back.get()).empty());
    // a pattern that is no font character has no kerning to write
    std::unique_ptr<ifcSDPatternCreate> plain(ifcSDNormalPatternFactory::Instance()->Create());
    // Made directly and not through CreateParser, as the call under test is this class refusing a
    // pattern without the font character interface.
    SDF_QOR3ParserC018 parser('a', kFontId);
    MemoryFile none;
    EXPECT_FALSE(parser.Serialize(&none, plain.get()));
}

TEST_F(FontCharacterClass, TheSewScaleSetsTheUsersSizeAndTheNeedleStart)
{
    // without stitches the record ends in the sew-scale flag 0 and the set count 0
    Pattern p = character('s', false, 300);
    // Without stitches the record's end is known, so a sew scale can be put in by hand without
    // counting through a stitch-data set.
    const Bytes b = record(p.get());
    ASSERT_EQ(Bytes(b.end() - 2, b.end()), (Bytes{0, 0}));
    // length 1, width 0.5, needle 1003: 1003 / 0.5 = 2006, to a step of 5 is 2005
    const Bytes scale = Bytes{1} + Bytes{1, '1'} + Bytes{0} + Bytes{3, '0', '.', '5'} + Bytes{0} + be32(1003);
    // Drops the old flag and the set count. The scale brings its own flag of 1, and a new set
    // count of 0 goes behind it.
    Bytes scaled(b.begin(), b.end() - 2);
    scaled = scaled + scale + Bytes{0};
    // The body has grown by 12 bytes, 14 added and 2 dropped, so the size in the frame is written
    // anew to match.
    const Bytes size = be32(static_cast<unsigned>(scaled.size() - 7));
    std::copy(size.begin(), size.end(), scaled.begin() + 3);
    Pattern back = read(scaled);
    ASSERT_NE(back, nullptr);
    const SD_SETTING user = back->GetUserSettings();
    // Lengths and widths are held in millionths: "1" becomes 1000000 and "0.5" becomes 500000.
    EXPECT_EQ(user.length, 1000000u);
    EXPECT_EQ(user.width, 500000u);
    EXPECT_EQ(user.needleStartPos, 2005);

    // a width factor of 0 has nothing to divide the needle start by
    Bytes zero(b.begin(), b.end() - 2);
    zero = zero + Bytes{1} + Bytes{1, '1'} + Bytes{0} + Bytes{0} + Bytes{0} + be32(1003) + Bytes{0};
    EXPECT_EQ(read(zero), nullptr);

    // with a set and no sew scale the needle start is stored in the set's units
    Pattern withStitches = character('s', true, 300);
    Pattern needle = read(record(withStitches.get()));
    ASSERT_NE(needle, nullptr);
    EXPECT_EQ(needle->GetSettings().needleStartPos, 300);
}

TEST_F(FontCharacterClass, RecordsThatNameNoRecordOrRunShortAreRefused)
{
    Pattern p = character('x');
    const Bytes good = record(p.get());
    // The record must read as it stands, or the refusals below would say nothing about the altered
    // bytes.
    ASSERT_NE(read(good), nullptr);
    // field offsets from the end of the kerning: dependent count, its record of 10 bytes, independent count
    const std::size_t dependent = kBody + 1;
    const std::size_t independentCount = dependent + 10;
    // the stitch-data set is last: count, u16 type, u8 version, u32 size, 6 bytes, the chunk
    const std::size_t chunk = common('x').size();
    // Counted from the end, because the last set closes the record: the chunk, the 6 bytes before
    // it, then the 4 bytes of the size. The check that follows confirms the sum before anything is
    // patched.
    const std::size_t setSize = good.size() - chunk - 6 - 4;
    ASSERT_EQ(at32(good, setSize), chunk + 6);
    // Further back come 3 bytes of type and version, the set count of 1 byte and the sew-scale
    // flag itself. The flag for the extra pair is the byte in front of it.
    const std::size_t sewScale = good.size() - chunk - 6 - 4 - 3 - 1 - 1;
    const std::size_t extraPair = sewScale - 1;
    // One field is overwritten per case. Records and sets are numbered from 1, so with one of each
    // both 0 and 2 name nothing, and the flags take just 0 or 1.
    struct Case {
        const char* what;
        std::size_t at;
        Bytes bytes;
    } cases[] = {
        {"no record for fabric 1", dependent, Bytes{2}},
        {"fabric-independent record 0", dependent + 1, Bytes{0}},
        {"fabric-independent record beyond the count", dependent + 1, Bytes{2}},
        {"stitch-data set beyond the count", dependent + 2, Bytes{2}},
        {"fabric-independent count 0", independentCount, Bytes{0}},
        {"extra pair flag 2", extraPair, Bytes{2}},
        {"sew-scale flag 2", sewScale, Bytes{2}},
        {"set beyond the file", setSize, be32(0x7FFFFFF0u)},
        {"set of no chunk", setSize, be32(6)},
    };
    for (const Case& c : cases) {
        Bytes bad = good;
        // std::copy does not check bounds, so a wrong offset has to end the test before it writes
        // past the vector.
        ASSERT_LE(c.at + c.bytes.size(), bad.size()) << c.what;
        std::copy(c.bytes.begin(), c.bytes.end(), bad.begin() + static_cast<long>(c.at));
        EXPECT_EQ(read(bad), nullptr) << c.what;
    }
    // Starts at 7, where the frame is whole, so it is the missing body that must be noticed, at
    // each length short of the full one.
    for (std::size_t size = 7; size < good.size(); ++size)
        EXPECT_EQ(read(Bytes(good.begin(), good.begin() + static_cast<long>(size))), nullptr) << size;
}

TEST_F(FontCharacterClass, ASewingFontReadsItsCharacterRecordsOnDemand)
{
    MemoryFile file;
    std::map<unsigned short, unsigned int> table;
    for (unsigned short code : {'a', 'b'}) {
        table[code] = file.Tell();
        Pattern p = character(code);
        std::unique_ptr<SDF_QOR3Parser> parser(SDF_QOR3Parser::CreateParser(SD_TYPE_FONTCHAR_SEW));
        ASSERT_TRUE(parser->Serialize(&file, p.get()));
    }
    // a record whose body reaches into the next one's
    const Bytes bytes = file.bytes();
    Bytes shortened = bytes;
    // Makes the first record claim 8 bytes less than it needs. The bytes themselves are still
    // there, so a reader that ignores the size would run on and succeed.
    const Bytes one = be32(at32(bytes, 3) - 8);
    std::copy(one.begin(), one.end(), shortened.begin() + 3);
    // The first turn reads the good file and the second the altered one, each with a new font that
    // has nothing held.
    for (bool cut : {false, true}) {
        MemoryFile in(cut ? shortened : bytes);
        std::unique_ptr<ifcSDFontCreate> f(ifcSDSewFontFactory::Instance()->Create());
        f->SetFontUniqueValue(kFontId);
        f->SetOffsetTable(table);
        f->Initialize(&in, 0, SD_TYPE_FONTCHAR_SEW);
        ifcSDPattern* readA = nullptr;
        // The result is compared with 0 to make it a bool: the character must be read in the first
        // turn and refused in the second.
        EXPECT_EQ(f->GetFontChar('a', readA) != 0, !cut);
        Pattern a(readA);
        if (!cut) {
            ASSERT_NE(a, nullptr);
            EXPECT_EQ(a->GetFontCharacterPatternIfc()->GetFontCharParameters().unicode, 'a');
            EXPECT_EQ(a->GetFontCharacterPatternIfc()->GetFontCharParameters().uniqueFontId.getUnique4(), 4u);
            EXPECT_EQ(a->GetFontCharacterPatternIfc()->GetFontCharParameters().kerningAfter, 70000);
            EXPECT_EQ(stitchesOf(a.get()), common('a'));
        }
        ifcSDPattern* readB = nullptr;
        // Must work in both turns: 'b' is found by its own offset, so the refusal of 'a' before it
        // makes no difference.
        ASSERT_TRUE(f->GetFontChar('b', readB));
        Pattern b(readB);
        EXPECT_EQ(stitchesOf(b.get()), common('b'));
        // Unbinds the font from in, which goes out of scope at the end of the turn.
        f->Initialize(nullptr, 0, 0);
    }
}

TEST(FontUniqueValue, AssignmentCopiesAllFourValues)
{
    ifcSDFontUniqueVal a(4, 3, 2, 1);
    ifcSDFontUniqueVal b;
    // The target starts with default values, so the four checks see what the assignment put there.
    b = a;
    EXPECT_EQ(b.getUnique1(), 1u);
    EXPECT_EQ(b.getUnique2(), 2u);
    EXPECT_EQ(b.getUnique3(), 3u);
    EXPECT_EQ(b.getUnique4(), 4u);
    // The reference makes this an assignment of b to itself, which must leave its values as they
    // were.
    ifcSDFontUniqueVal& self = b;
    b = self;
    EXPECT_EQ(b.getUnique4(), 4u);
    EXPECT_EQ(b.getUnique1(), 1u);
}

/*
 * Exercises the parsers that turn sewing patterns into byte records and back, working on in-memory
 * files. Input comes from two directions: a Record builds a body by hand, byte by byte, for
 * readBody to parse, while pattern() makes a live pattern that written() serializes. Serialized
 * output begins with a seven-byte header that Deserialize does not expect, so tests that feed
 * output back skip those bytes first. The fixture starts the library before a test and shuts it
 * down afterwards. The last test stands apart from the records and checks which software file
 * fixer is registered.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "MemoryFile.h"
#include "StitchDataTestSupport.h"
#include "Seamio/Config/QORSDLibCfg.h"
#include "Seamio/Interfaces/ifcSDCompositeDesign.h"
#include "Seamio/Interfaces/ifcSDCompositeDesignFactory.h"
#include "Seamio/Interfaces/ifcSDDesignCreate.h"
#include "Seamio/Interfaces/ifcSDNormalDesignFactory.h"
#include "Seamio/Interfaces/ifcSDNormalPattern.h"
#include "Seamio/Interfaces/ifcSDNormalPatternCreate.h"
#include "Seamio/Interfaces/ifcSDNormalPatternFactory.h"
#include "Seamio/Interfaces/ifcSDPatternDesign.h"
#include "Seamio/Interfaces/ifcSDThread.h"
#include "Seamio/PatternModel/SDC_ChunkConverter.h"
#include "Seamio/Qor3/SDF_IfcQOR3PCSoftwareFileFixer.h"
#include "Seamio/Qor3/SDF_QOR3Format.h"
#include "Seamio/Qor3/SDF_QOR3ParserCommand.h"
#include "Seamio/Qor3/SDF_QOR3ParserPartPattern.h"
#include "Seamio/Qor3/SDF_QOR3ParserPattern.h"

namespace {
using Bytes = std::vector<unsigned char>;
// The left operand is taken by value, so a chain such as be16(0) + Bytes{1} + payload grows a
// private copy and leaves named operands unchanged.
Bytes operator+(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
// High byte first: be16(900) gives 0x03, 0x84. The casts drop any bits above the sixteenth.
Bytes be16(unsigned v) { return {static_cast<unsigned char>(v >> 8), static_cast<unsigned char>(v)}; }
Bytes be32(unsigned v) { return be16(v >> 16) + be16(v & 0xFFFF); }
// A length byte and then the characters, with no terminator: text("0.5") gives 3, '0', '.', '5'.
// The length has one byte, so this suits strings of up to 255 characters.
Bytes text(const std::string& s)
{
    if (s.empty()) return {0};
    return Bytes{static_cast<unsigned char>(s.size())} + Bytes(s.begin(), s.end());
}

// One SDC001 chunk of a few stitches at 100 micrometres per unit.
SD_STITCH_DATA sdc001() { return MakeStitchData(SD_STITCH_DATA_SDC001, {0x05, 0xFB, 0x80, 0x06}, 100, 100, 100); }

// The stitches of sdc001() after conversion to the common encoding, used both as the payload of
// handmade records and as the expected result of a round trip. Both raw buffers are owned here, so
// the bytes are copied into the result before the unique_ptrs free them.
Bytes commonPayload()
{
    SD_STITCH_DATA in = sdc001();
    std::unique_ptr<unsigned char[]> own(in.data);
    SD_STITCH_DATA out;
    EXPECT_TRUE(SDC_ChunkConverter().copySDC001ToCommon(in, out));
    std::unique_ptr<unsigned char[]> converted(out.data);
    return Bytes(out.data, out.data + out.size);
}

// A record body of the pattern class as the Parts lay it out.
struct Record {
    // A value of 3 still gives a readable record, but the pattern then holds no stitches.
    unsigned char fabric = 1;
    // A zero in either makes the read fail. With 200 here, a lengthScale of 100 reads as half the
    // length maximum.
    unsigned char a = 200, b = 200;
    // Signed and counted in stitch units, so the byte spans -128 to 127.
    signed char needle = 30;
    unsigned char lengthScale = 100, widthScale = 100;
    // Has to agree with the version passed to readBody: true goes with version 1, false with
    // version 0.
    bool version1 = true;
    Bytes sewScale; // empty: flag 0
    // Written as the count byte and also used as the number of blocks appended, so the two agree.
    unsigned char blocks = 1;
    // In steps of ten micrometres: 10 reads back as a stitch resolution of 100. Zero is refused.
    unsigned char resolution = 10;

    // Fields follow one another without padding, so adding or resizing one shifts the meaning of
    // all bytes behind it. BadRecordsAreRefused also finds the payload count by its distance from
    // the end and depends on the block layout used here.
    Bytes body() const
    {
        const Bytes dependent{fabric, 1, 1, 5, lengthScale, widthScale, 3, 2, 4, 0x3C};
        const Bytes thread = Bytes{0, 0, 0, 0} + be16(0) + be16(0) + be16(0);
        // The needle byte is followed by a two-byte value. Further on, 0xFE taken as a signed byte
        // is the length balance of -2 that the field test expects, and 7 is its width baseline.
        Bytes independent = thread + Bytes{a, b, 200, 200, 0, 0, static_cast<unsigned char>(needle)} + be16(900) +
                            Bytes{1, 0xFE, 0, 7, 0x22, 0};
        if (version1) independent = independent + Bytes{0x02, 0, 0, 0, 0, 0, 0};
        Bytes out = Bytes{1} + dependent + Bytes{1} + independent + Bytes{0};
        out = out + (sewScale.empty() ? Bytes{0} : Bytes{1} + sewScale);
        out = out + Bytes{blocks};
        // The four-byte count ahead of a payload includes the six bytes that start with the two
        // resolutions, hence size() + 6.
        const Bytes payload = commonPayload();
        for (unsigned i = 0; i < blocks; ++i)
            out = out + be16(0) + Bytes{1} + be32(static_cast<unsigned>(payload.size() + 6)) + Bytes{resolution, resolution, 10, 0, 0, 0} + payload;
        return out;
    }
};

// The layout is length, empty text, width, empty text and a four-byte needle value. A negative
// needle passes through the unsigned cast as two's complement, so -5 is stored as FF FF FF FB.
Bytes sewScale(const std::string& length, const std::string& width, int scaledNeedle)
{
    return text(length) + text("") + text(width) + text("") + be32(static_cast<unsigned>(scaledNeedle));
}

class Qor3PatternClass : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running on an uninitialised library.
    void SetUp() override { ASSERT_EQ(InitializeSDLibrary(), 0); }
    // Runs after the test body has returned, so patterns held by local unique_ptrs are already
    // destroyed when the library shuts down.
    void TearDown() override { TearDownSDLibrary(); }

    // The pattern a record body reads into, or null when the read fails.
    static std::unique_ptr<ifcSDPattern> readBody(const Bytes& body, std::uint16_t classId = SD_TYPE_PATTERN, std::uint8_t version = 1)
    {
        MemoryFile file(body);
        std::unique_ptr<SDF_QOR3Parser> parser(SDF_QOR3Parser::CreateParser(classId));
        SDF_QOR3Parser::PatternList list;
        // A class id without a parser yields null, which counts as a failed read rather than a
        // crash.
        const bool ok = parser && parser->Deserialize(&file, version, list);
        // The list holds raw pointers. The first is adopted even if the read failed, so a partly
        // filled list is released on either path.
        std::unique_ptr<ifcSDPattern> first(list.empty() ? nullptr : list.front());
        // The step is 0 for an empty list, because moving past end() would be undefined.
        for (auto it = std::next(list.begin(), list.empty() ? 0 : 1); it != list.end(); ++it) delete *it;
        return ok ? std::move(first) : nullptr;
    }
    static std::unique_ptr<ifcSDNormalPatternCreate> pattern()
    {
        std::unique_ptr<ifcSDNormalPatternCreate> p(ifcSDNormalPatternFactory::Instance()->Create());
        p->AddStitchdata(sdc001());
        return p;
    }
    // Returns the whole record, header included: class id high byte first, version byte, then four
    // more bytes. Callers that want the body start at offset 7.
    static Bytes written(ifcSDPattern* p, std::uint16_t classId = SD_TYPE_PATTERN)
    {
        SDF_QOR3ParserPattern parser(classId);
        MemoryFile file;
        EXPECT_TRUE(parser.Serialize(&file, p));
        return file.bytes();
    }
};
} // namespace

// Settings are given values that differ from one another, so two fields swapped between writer and
// reader would show. The needle start of 3000 is 30 units of 100 micrometres and therefore fits
// its signed byte exactly.
TEST_F(Qor3PatternClass, PatternRoundTripsWithSettingsThreadAndStitches)
{
    auto p = pattern();
    SD_SETTING s = p->GetSettings();
    s.density = 9;
    s.threadTension = 4;
    s.presserFootPressure = 2;
    s.needleStartPos = 3000;
    s.lengthBalance = -3;
    s.maxNumberOfRepetitions = 1;
    p->SetSettings(s);
    // The user's settings are made equal to the pattern's own, so the two sets do not disagree
    // when the record is written.
    p->SetUserSettings(s);
    SD_SEW_RECOMMENDATIONS r = p->GetRecommendations();
    r.flags = SD_RECOMMEND_STABILIZER | SD_RECOMMEND_GLIDE_PLATE | SD_RECOMMEND_NO_TOP_FEEDER;
    r.presserFoot = static_cast<SD_P_FOOT_TYPE>(3);
    r.needleType = 4;
    p->SetRecommendations(r);
    p->CreateThread();
    p->GetThread()->SetNickname("Blue");
    p->GetThread()->AddThreadColour();

    const Bytes bytes = written(p.get());
    ASSERT_GT(bytes.size(), 7u);
    EXPECT_EQ(bytes[0], 0x00);
    EXPECT_EQ(bytes[1], 0x06);
    EXPECT_EQ(bytes[2], 1); // current version of the pattern classes

    MemoryFile file(bytes);
    // Deserialize starts at the body, so the position moves past the header first.
    file.Seek(7, 1);
    SDF_QOR3Parser::PatternList list;
    std::unique_ptr<SDF_QOR3Parser> parser(SDF_QOR3Parser::CreateParser(SD_TYPE_PATTERN));
    ASSERT_TRUE(parser->Deserialize(&file, 1, list));
    ASSERT_EQ(list.size(), 1u);
    std::unique_ptr<ifcSDPattern> back(list.front());
    // Ending exactly at the last byte shows that reader and writer agree on the record's length as
    // well as on its values.
    EXPECT_EQ(file.Tell(), bytes.size());

    EXPECT_EQ(back->GetStaticParameters().sdType, SD_TYPE_PATTERN);
    const SD_SETTING b = back->GetSettings();
    EXPECT_EQ(b.density, 9);
    EXPECT_EQ(b.threadTension, 4);
    EXPECT_EQ(b.presserFootPressure, 2);
    EXPECT_EQ(b.needleStartPos, 3000);
    EXPECT_EQ(b.lengthBalance, -3);
    EXPECT_EQ(b.maxNumberOfRepetitions, 1u);
    const SD_SEW_RECOMMENDATIONS br = back->GetRecommendations();
    EXPECT_EQ(br.flags, r.flags);
    EXPECT_EQ(br.presserFoot, 3);
    EXPECT_EQ(br.needleType, 4u);
    OMString nickname;
    back->GetThread()->GetNickname(nickname);
    EXPECT_TRUE(nickname == "Blue");
    EXPECT_EQ(back->GetThread()->GetNumberOfColours(), 1);

    // the stitches come back in the common encoding
    const SD_STITCH_DATA d = back->GetNormalPatternIfc()->GetStitchdata();
    EXPECT_EQ(d.containerType, SD_STITCH_DATA_COMMON);
    EXPECT_EQ(d.resolutionX, 100);
    EXPECT_EQ(Bytes(d.data, d.data + d.size), commonPayload());
}

// The mirror flags are sampled before and after serializing, because a writer that changes the
// pattern while working has to restore it. The same pattern is then written under two class ids,
// so the size difference comes from the class version alone.
TEST_F(Qor3PatternClass, WritingLeavesTheMirrorStateAndWritesNoSewScaleForUnchangedSizes)
{
    auto p = pattern();
    p->LengthMirror();
    const SD_SETTING before = p->GetSettings();
    p->SetUserSettings(before);
    const Bytes bytes = written(p.get());
    EXPECT_EQ(p->GetSettings().lengthMirrored, before.lengthMirrored);
    EXPECT_EQ(p->GetSettings().widthMirrored, before.widthMirrored);
    // class 33 has version 0: no second flags byte and no six zero bytes
    EXPECT_EQ(written(p.get(), SD_TYPE_DIVIVIRIONPATTERN).size(), bytes.size() - 7);
}

// Floats are stored as length-prefixed decimal text. The sign is lost, so -0.25 is written as
// "0.25" and reads back positive, and zero becomes an empty text, the single byte 0.
TEST_F(Qor3PatternClass, FloatTexts)
{
    const struct {
        float value;
        Bytes bytes;
    } cases[] = {
        {0.5f, text("0.5")}, {1.0f, text("1")}, {10.0f, text("10")}, {-0.25f, text("0.25")}, {0.0f, Bytes{0}},
    };
    SDF_QOR3ParserPattern parser;
    for (const auto& c : cases) {
        MemoryFile file;
        ASSERT_TRUE(parser.writeFloat(&file, c.value));
        EXPECT_EQ(file.bytes(), c.bytes) << c.value;
        file.Seek(0, 1);
        // Starts at a value that no case expects, so a readFloat that reports success without
        // storing anything is noticed.
        float back = -1.0f;
        ASSERT_TRUE(parser.readFloat(&file, back));
        EXPECT_FLOAT_EQ(back, c.value < 0 ? -c.value : c.value);
    }
    // In turn: no length byte at all, a length of 3 with only two characters behind it, and text
    // that is not a number.
    for (const Bytes& bad : {Bytes{}, Bytes{3, '0', '.'}, Bytes{2, 'x', 'y'}}) {
        MemoryFile file(bad);
        float back = 0.0f;
        EXPECT_FALSE(parser.readFloat(&file, back));
    }
}

// The result is 200 * value / maximum, held at 255. The second case works out to 256 and is
// capped, and a maximum of zero gives 255 instead of a division by zero.
TEST_F(Qor3PatternClass, ScaleBytes)
{
    EXPECT_EQ(SDF_QOR3ParserPattern::scaleByte(1000000, 1000000), 200);
    EXPECT_EQ(SDF_QOR3ParserPattern::scaleByte(1280000, 1000000), 255);
    EXPECT_EQ(SDF_QOR3ParserPattern::scaleByte(500000, 0), 255);
    EXPECT_EQ(SDF_QOR3ParserPattern::scaleByte(500000, 1000000), 100);
}

TEST_F(Qor3PatternClass, RecordFieldsReadIntoThePattern)
{
    Record r;
    auto p = readBody(r.body());
    ASSERT_NE(p, nullptr);
    // scale bytes are two-hundredths: 100 of 200 is half the maximum (the
    // pattern turns the millionths into micrometres of its stitches' extent)
    const SD_SCALE_SETTINGS scale = p->GetScaleSettings();
    EXPECT_GT(scale.lengthMax, 0u);
    EXPECT_EQ(scale.lengthDefault * 2, scale.lengthMax);
    EXPECT_EQ(p->GetSettings().length, scale.lengthDefault);
    // 30 stitch units at 100 micrometres per unit
    EXPECT_EQ(p->GetSettings().needleStartPos, 3000);
    EXPECT_EQ(p->GetSettings().lengthBalance, -2);
    EXPECT_EQ(p->GetStaticParameters().widthBaseline, 7u);
    EXPECT_EQ(p->GetSettings().lengthMirrored, 1);
    EXPECT_EQ(p->GetSettings().widthMirrored, 0);
    EXPECT_EQ(p->GetSettings().maxNumberOfRepetitions, 1u);
    EXPECT_EQ(p->GetRecommendations().needleType, 4u);
    EXPECT_TRUE(p->GetRecommendations().flags & SD_RECOMMEND_NO_TOP_FEEDER);
    EXPECT_EQ(p->GetNormalPatternIfc()->GetStitchdata().resolutionX, 100);

    // The flag and the version argument change together: without the seven extra bytes the record
    // only fits a version 0 read. The class id passed in, not anything in the body, decides the
    // resulting sdType.
    r.version1 = false;
    EXPECT_NE(readBody(r.body(), SD_TYPE_STAPLING, 0), nullptr);
    auto stapling = readBody(r.body(), SD_TYPE_STAPLING, 0);
    ASSERT_NE(stapling, nullptr);
    EXPECT_EQ(stapling->GetStaticParameters().sdType, SD_TYPE_STAPLING);
}

// At 100 micrometres per unit the byte is needle / 100, so -12800 and 12700 are the exact ends,
// -128 and 127. For 20000 the quotient is 200, which would wrap to -56 in a signed byte; the
// expected 12700 shows it held at 127.
TEST_F(Qor3PatternClass, NegativeAndLargeNeedleStartsReadBackAsWritten)
{
    for (int needle : {-3000, 3000, 12700, -12800}) {
        auto p = pattern();
        SD_SETTING s = p->GetSettings();
        s.needleStartPos = needle;
        p->SetSettings(s);
        p->SetUserSettings(s);
        const Bytes bytes = written(p.get());
        auto back = readBody(Bytes(bytes.begin() + 7, bytes.end()));
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->GetSettings().needleStartPos, needle);
    }
    // beyond the byte: held at its end instead of turning negative
    auto p = pattern();
    SD_SETTING s = p->GetSettings();
    s.needleStartPos = 20000;
    p->SetSettings(s);
    p->SetUserSettings(s);
    const Bytes bytes = written(p.get());
    EXPECT_EQ(readBody(Bytes(bytes.begin() + 7, bytes.end()))->GetSettings().needleStartPos, 12700);
}

// The needle start is the stored value divided by the width ratio and rounded to the nearest
// multiple of five: 2500 / 0.2 = 12500, 2501 / 0.2 = 12505, while at ratio 1 a stored 13 becomes
// 15 and 12 becomes 10. An empty width text reads as zero and is refused, since it would be the
// divisor. The largest float drives the needle to 0 and its width is held at the maximum.
TEST_F(Qor3PatternClass, SewScaleRecords)
{
    const struct {
        const char* what;
        Bytes record;
        bool ok;
        int needle;
        double widthRatio; // of the width maximum; 0: at most the maximum
    } cases[] = {
        {"needle start", sewScale("1", "0.2", 2500), true, 12500, 0.2},
        {"rounded up to five", sewScale("1", "0.2", 2500 + 1), true, 12505, 0.2},
        {"12.5 becomes 15", sewScale("1", "1", 13), true, 15, 1.0},
        {"12.4 becomes 10", sewScale("1", "1", 12), true, 10, 1.0},
        {"zero width ratio", sewScale("1", "", 2500), false, 0, 0},
        {"largest float", sewScale("1", "340282346638528859811704183484516925440", -5), true, 0, 0},
    };
    for (const auto& c : cases) {
        Record r;
        r.sewScale = c.record;
        auto p = readBody(r.body());
        ASSERT_EQ(p != nullptr, c.ok) << c.what;
        if (!p) continue;
        EXPECT_EQ(p->GetUserSettings().needleStartPos, c.needle) << c.what;
        const unsigned maximum = p->GetScaleSettings().widthMax;
        // The tolerance of one unit absorbs the rounding of the width to a whole number.
        if (c.widthRatio > 0)
            EXPECT_NEAR(p->GetUserSettings().width, c.widthRatio * maximum, 1.0) << c.what;
        else
            EXPECT_LE(p->GetUserSettings().width, maximum) << c.what;
    }
}

// Each case changes one field of an otherwise readable record, so a refusal can be traced to that
// field.
TEST_F(Qor3PatternClass, BadRecordsAreRefused)
{
    const struct {
        const char* what;
        Record record;
        bool ok;
    } cases[] = {
        {"zero length denominator", [] { Record r; r.a = 0; return r; }(), false},
        {"zero width denominator", [] { Record r; r.b = 0; return r; }(), false},
        {"no stitch-data block", [] { Record r; r.blocks = 0; return r; }(), false},
        {"zero resolution byte", [] { Record r; r.resolution = 0; return r; }(), false},
        {"fabric 3 only", [] { Record r; r.fabric = 3; return r; }(), true},
    };
    for (const auto& c : cases) EXPECT_EQ(readBody(c.record.body()) != nullptr, c.ok) << c.what;

    Record fabric3;
    fabric3.fabric = 3;
    auto p = readBody(fabric3.body());
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->GetNormalPatternIfc()->GetStitchdata().size, 0u);

    // a payload count far beyond the file allocates nothing
    Bytes huge = Record().body();
    const Bytes payload = commonPayload();
    // Counting back from the end, the payload, the six bytes before it and the count's own four
    // bytes lead to the start of the count. Overwriting it in place keeps the record's length, so
    // only the count is wrong.
    const size_t sizeAt = huge.size() - payload.size() - 6 - 4;
    const Bytes big = be32(0x7FFFFFF0);
    std::copy(big.begin(), big.end(), huge.begin() + static_cast<long>(sizeAt));
    EXPECT_EQ(readBody(huge), nullptr);

    const Bytes whole = Record().body();
    // Cuts the record at each length from zero to one byte short of complete; the reader has to
    // notice the missing data wherever it falls.
    for (size_t n = 0; n < whole.size(); ++n) EXPECT_EQ(readBody(Bytes(whole.begin(), whole.begin() + n)), nullptr) << n;
}

// Writing succeeds, but the block count is zero, so the same record is refused on reading, just
// like the handmade one with no block.
TEST_F(Qor3PatternClass, PatternWithoutStitchDataHasNoBlocks)
{
    std::unique_ptr<ifcSDNormalPatternCreate> empty(ifcSDNormalPatternFactory::Instance()->Create());
    const Bytes bytes = written(empty.get());
    EXPECT_EQ(readBody(Bytes(bytes.begin() + 7, bytes.end())), nullptr);
    auto full = pattern();
    EXPECT_LT(bytes.size(), written(full.get()).size());
}

// The slot is both input and output, and its content decides what happens: null receives a new
// pattern design, a composite with children gains one more, and a normal design makes the read
// fail. The test deletes whatever the slot holds afterwards.
TEST_F(Qor3PatternClass, DesignFormWrapsThePatternInAPatternDesign)
{
    const Bytes body = Record().body();
    // Opens a new file on each call, so every read starts at the first byte of the same body.
    auto readInto = [&](ifcSDDesignCreate*& slot) {
        MemoryFile file(body);
        std::unique_ptr<SDF_QOR3Parser> parser(SDF_QOR3Parser::CreateParser(SD_TYPE_PATTERN));
        return parser->Deserialize(&file, 1, slot, nullptr);
    };
    ifcSDDesignCreate* slot = nullptr;
    ASSERT_TRUE(readInto(slot));
    ASSERT_NE(slot->GetPatternDesignIfc(), nullptr);
    EXPECT_NE(slot->GetPatternDesignIfc()->GetPatternIfc(), nullptr);
    delete slot;

    slot = ifcSDCompositeDesignFactory::Instance()->Create(); // an empty composite is replaced
    ASSERT_TRUE(readInto(slot));
    EXPECT_NE(slot->GetPatternDesignIfc(), nullptr);
    delete slot;

    slot = ifcSDCompositeDesignFactory::Instance()->Create();
    slot->GetCompositeDesignIfc()->AddChildDesign(ifcSDNormalDesignFactory::Instance()->Create());
    ASSERT_TRUE(readInto(slot));
    EXPECT_EQ(slot->GetCompositeDesignIfc()->GetNumChildren(), 2u);
    delete slot;

    slot = ifcSDNormalDesignFactory::Instance()->Create(); // kept, the read fails
    ifcSDDesignCreate* kept = slot;
    EXPECT_FALSE(readInto(slot));
    EXPECT_EQ(slot, kept);
    delete slot;
}

// Two flag bits choose the meaning of the last two bytes. With 0x04 or 0x08 they are a repetition
// count, and 0x04 also marks the part as not repeatable; with neither they name the associated
// part. Both bits together are refused.
TEST_F(Qor3PatternClass, PartDataRecords)
{
    const struct {
        unsigned char flags;
        unsigned value;
        bool ok;
        unsigned repetitions;
        int associated;
        unsigned notRepeatable;
    } cases[] = {
        {0x04, 3, true, 3, -1, 1}, {0x08, 4, true, 4, -1, 0}, {0x00, 2, true, 0, 2, 0}, {0x0C, 1, false, 0, 0, 0},
    };
    SDF_QOR3ParserC010 parser;
    for (const auto& c : cases) {
        // 0xFF is a signed start position of -1. Bit 0x02 is added in every case and accounts for
        // scaleYDisabled.
        MemoryFile file(be16(7) + Bytes{0xFF, 0x21, static_cast<unsigned char>(c.flags | 0x02)} + be16(c.value));
        SD_PART_DATA part;
        ASSERT_EQ(parser.deserializePartData(&file, 1, part), c.ok) << int(c.flags);
        EXPECT_EQ(file.Tell(), 7u);
        EXPECT_EQ(part.stitchDataNumber, 7u);
        EXPECT_EQ(part.startPositionX, -1);
        EXPECT_EQ(part.positionAndDirection, 0x21);
        EXPECT_EQ(part.scaleXDisabled, 0u);
        EXPECT_EQ(part.scaleYDisabled, 1u);
        // A refused record has still been read to its seventh byte with the fields above filled
        // in; the fields that depend on the flags are compared only on success.
        if (!c.ok) continue;
        EXPECT_EQ(part.numberOfRepetitions, c.repetitions);
        EXPECT_EQ(part.associatedPart, c.associated);
        EXPECT_EQ(part.notRepeatable, c.notRepeatable);
    }
}

// Both forms of Deserialize succeed without moving the file position, so the three bytes stay
// unread and no pattern is produced.
TEST_F(Qor3PatternClass, CommandsReadNothing)
{
    for (std::uint16_t id : {SD_TYPE_FIX, SD_TYPE_STOP, SD_TYPE_CUT}) {
        MemoryFile file(Bytes{1, 2, 3});
        std::unique_ptr<SDF_QOR3Parser> parser(SDF_QOR3Parser::CreateParser(id));
        ASSERT_NE(parser, nullptr);
        SDF_QOR3Parser::PatternList list;
        EXPECT_TRUE(parser->Deserialize(&file, 0, list));
        ifcSDDesignCreate* design = nullptr;
        EXPECT_TRUE(parser->Deserialize(&file, 0, design, nullptr));
        EXPECT_EQ(file.Tell(), 0u);
        EXPECT_TRUE(list.empty());
    }
}

namespace {
// Supplies the overrides needed to create a fixer, with empty reports. The two translation getters
// forward to the base class, so the test sees the base defaults.
class QuietFixer : public SDF_IfcQOR3PCSoftwareFileFixer {
public:
    void GetColourBlockTranslation(Coordinate_T<int>& t) override { SDF_IfcQOR3PCSoftwareFileFixer::GetColourBlockTranslation(t); }
    void GetDesignTranslation(Coordinate_T<int>& t) override { SDF_IfcQOR3PCSoftwareFileFixer::GetDesignTranslation(t); }
    bool IsActivated() const override { return false; }
    void ReportColourBlockOffset(const Coordinate_T<int>) override {}
    void ReportColourBlockStitchData(SD_STITCH_DATA&) override {}
    void ReportDesignOffset(const Coordinate_T<int>) override {}
    void ReportRootChildren(ifcVFile*, std::uint16_t) override {}
    void Reset() override {}
};
} // namespace

// Construction registers a fixer and replaces the current one. This is not a stack: once the
// second is destroyed the pointer is null, although the first still exists.
TEST(PCSoftwareFileFixer, TheLatestFixerIsRegisteredAndDefaultsMoveNothing)
{
    SDF_IfcQOR3PCSoftwareFileFixer* before = thePCSoftwareFileFixer();
    {
        QuietFixer first;
        EXPECT_EQ(thePCSoftwareFileFixer(), &first);
        {
            QuietFixer second;
            EXPECT_EQ(thePCSoftwareFileFixer(), &second);
            Coordinate_T<int> t;
            second.GetDesignTranslation(t);
            second.GetColourBlockTranslation(t);
            EXPECT_EQ(t.x, 0);
            EXPECT_EQ(t.y, 0);
        }
        EXPECT_EQ(thePCSoftwareFileFixer(), nullptr);
    }
    // A fixer registered before the test is not reinstated, so the pointer may equal its old value
    // only if that was null.
    EXPECT_TRUE(before == nullptr || before != thePCSoftwareFileFixer());
}

// The pattern-class records of pattern files: every kind of pattern through a
// whole file in both brands' layouts, font characters and sequences with their
// command items, and the records' refusals.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "MemoryFile.h"
#include "PatternKindsTestSupport.h"
#include "StitchDataTestSupport.h"
#include "SeamioTestLibrary.h"
#include "Seamio/Interfaces/ifcSDButtonHolePattern.h"
#include "Seamio/Interfaces/ifcSDFontCharacterPattern.h"
#include "Seamio/Interfaces/ifcSDFontCharacterPatternCreate.h"
#include "Seamio/Interfaces/ifcSDFontCharacterPatternFactory.h"
#include "Seamio/Interfaces/ifcSDNormalPattern.h"
#include "Seamio/Interfaces/ifcSDNormalPatternCreate.h"
#include "Seamio/Interfaces/ifcSDNormalPatternFactory.h"
#include "Seamio/Interfaces/ifcSDOutlinePattern.h"
#include "Seamio/Interfaces/ifcSDOutlinePatternCreate.h"
#include "Seamio/Interfaces/ifcSDOutlinePatternFactory.h"
#include "Seamio/Interfaces/ifcSDPartPattern.h"
#include "Seamio/Interfaces/ifcSDPartPatternCreate.h"
#include "Seamio/Interfaces/ifcSDPatternIterator.h"
#include "Seamio/Interfaces/ifcSDPatternSequence.h"
#include "Seamio/Interfaces/ifcSDPatternSequenceFactory.h"
#include "Seamio/Interfaces/ifcSDCommand.h"
#include "Seamio/Interfaces/ifcSDStaplingPatternFactory.h"
#include "Seamio/OutlinePatterns/SDOutlineRecords.h"
#include "Seamio/PatternModel/SDLibraryLimits.h"
#include "Seamio/Sequences/SDS_FontCharacterPattern.h"
#include "Seamio/Sequences/SDS_PatternSequence.h"
#include "Seamio/Spx/SDF_SPxFormat.h"
#include "Seamio/Spx/SDF_SPxLoad.h"
#include "Seamio/Spx/SDF_SPxPatternParsers.h"
#include "Seamio/Spx/SDF_SPxSave.h"
#include "Seamio/Storage/SDF_Storage.h"

using Bytes = std::vector<unsigned char>;
using Pattern = std::unique_ptr<ifcSDPattern>;

namespace {
std::uint32_t at32(const Bytes& b, std::size_t i)
{
    return (std::uint32_t(b[i]) << 24) | (std::uint32_t(b[i + 1]) << 16) | (std::uint32_t(b[i + 2]) << 8) | b[i + 3];
}

using patternkinds::addParts;
using patternkinds::chunk;
using patternkinds::bytesOf;

// With SEAMIO_FUZZ_SEEDS naming a folder, the files a test wrote become seeds
// of the pattern-file fuzzer.
void seed(const std::string& name, const Bytes& file)
{
    const char* folder = std::getenv("SEAMIO_FUZZ_SEEDS");
    if (!folder || !*folder) return;
    std::ofstream out(std::string(folder) + "/" + name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
}

using patternkinds::stitchesOf;

// Restores the layout and the record versions a test changes.
class FormatState {
public:
    FormatState() : m_layout(SDF_SPX_CLASS_ID_ZQV_INSTANCE) {}
    ~FormatState() { SDF_SPX_CLASS_ID_ZQV_INSTANCE = m_layout; }
    FormatState(const FormatState&) = delete;
    FormatState& operator=(const FormatState&) = delete;

private:
    std::uint16_t m_layout;
};
} // namespace

class SpxPatternClasses : public ::testing::Test {
protected:
    void SetUp() override
    {
        SD_PRODUCED_BY_STR = "Produced with QOR_SD library";
        storage.SetBrandLock(false);
    }
    void TearDown() override { SD_PRODUCED_BY_STR = nullptr; }

    template <class Factory>
    std::unique_ptr<ifcSDPatternCreate> make()
    {
        return patternkinds::Make<Factory>();
    }
    std::unique_ptr<ifcSDPatternCreate> plain(unsigned char first = 0x05) { return patternkinds::Plain(first); }
    std::unique_ptr<ifcSDPatternCreate> fontCharacter(SD_FONT_CHARACTER_PARAMETERS const& parameters)
    {
        return patternkinds::FontCharacter(parameters);
    }
    std::unique_ptr<ifcSDPatternCreate> ofType(std::uint16_t sdType) { return patternkinds::OfType(sdType); }
    Bytes save(ifcSDPattern* p, SL_PRODUCT_BRAND brand, unsigned char* status = nullptr)
    {
        p->SetBrand(brand);
        MemoryFile file;
        const unsigned char s = storage.SavePattern(&file, ".spx", p);
        if (status) *status = s;
        return s == 0 ? file.bytes() : Bytes();
    }
    Pattern load(const Bytes& bytes)
    {
        MemoryFile file(bytes);
        return Pattern(storage.LoadPattern(&file, ".spx"));
    }
    // Where the pattern-class record starts in a saved file.
    static std::size_t recordAt(const Bytes& file) { return 14 + ((file[12] << 8) | file[13]); }

    SeamioTestLibrary library{true};
    SDS_StaplingPatternFactory stapling;
    SDS_PatternSequenceFactory sequences;
    SDS_FontCharacterPatternFactory characters;
    SDF_Storage storage;
    SDF_SPxSave saver;
    SDF_SPxLoad loader;
    FormatState state;
};

TEST_F(SpxPatternClasses, EveryKindRoundTripsInBothLayouts)
{
    struct Case {
        std::uint16_t sdType;
        std::uint16_t classId;
        std::uint16_t readBackAs; // the kind the class's factory makes
    } cases[] = {
        {SD_TYPE_PATTERN, 0x0701, SD_TYPE_PATTERN},       {SD_TYPE_BUTTONHOLE4, 0x0702, SD_TYPE_BUTTONHOLE4},
        {SD_TYPE_FONTCHAR_SEW, 0x0704, SD_TYPE_FONTCHAR_SEW}, {SD_TYPE_OUTLINE, 0x0705, SD_TYPE_OUTLINE},
        {SD_TYPE_BUTTONHOLE6, 0x0707, SD_TYPE_BUTTONHOLE6}, {SD_TYPE_DARNING, 0x0708, SD_TYPE_DARNING},
        {SD_TYPE_BARTACK, 0x0709, SD_TYPE_BARTACK},       {SD_TYPE_SEWBUTTON, 0x070A, SD_TYPE_SEWBUTTON},
        {SD_TYPE_4DIR, 0x070B, SD_TYPE_4DIR},             {SD_TYPE_FREEMOTION, 0x070C, SD_TYPE_PATTERN},
        {SD_TYPE_STAPLING, 0x070D, SD_TYPE_STAPLING},     {SD_TYPE_DIVIVIRIONPATTERN, 0x070E, SD_TYPE_DIVIVIRIONPATTERN},
        {SD_TYPE_BUTTONHOLE7, 0x070F, SD_TYPE_BUTTONHOLE7},
    };
    for (SL_PRODUCT_BRAND brand : {SL_PRODUCT_BRAND_MOLNE, SL_PRODUCT_BRAND_BC}) {
        for (const Case& c : cases) {
            const std::string what = std::to_string(c.sdType) + " brand " + std::to_string(brand);
            auto p = ofType(c.sdType);
            ASSERT_NE(p, nullptr) << what;
            SD_SETTING settings = p->GetSettings();
            settings.needleStartPos = 125;
            p->SetSettings(settings);
            SD_SETTING user = p->GetUserSettings();
            user.threadTension = 7;
            user.maxNumberOfRepetitions = 3;
            p->SetUserSettings(user);
            const std::string stitches = stitchesOf(p.get());
            const Bytes file = save(p.get(), brand);
            ASSERT_FALSE(file.empty()) << what << " error " << storage.GetErrorCode();
            char name[32];
            std::snprintf(name, sizeof name, "class_%04x_layout_%d", c.classId, static_cast<int>(brand));
            seed(name, file);
            const std::size_t record = recordAt(file);
            EXPECT_EQ((file[record] << 8) | file[record + 1], c.classId) << what;
            EXPECT_EQ(at32(file, record + 3), file.size() - record - 7) << what;
            EXPECT_EQ(file[record + 7], brand == SL_PRODUCT_BRAND_BC ? 1 : 0) << what; // look-up tables

            Pattern back = load(file);
            ASSERT_NE(back, nullptr) << what << " error " << storage.GetErrorCode();
            EXPECT_EQ(back->GetStaticParameters().sdType, c.readBackAs) << what;
            EXPECT_EQ(back->GetBrand(), brand) << what;
            ASSERT_TRUE(back->SelectFabric(-1, 0)) << what;
            EXPECT_EQ(stitchesOf(back.get()), stitches) << what;
            EXPECT_EQ(back->GetUserSettings().threadTension, 7) << what;
            EXPECT_EQ(back->GetUserSettings().maxNumberOfRepetitions, 3u) << what;
            if (c.sdType != SD_TYPE_OUTLINE && !p->GetPartPatternIfc()) {
                EXPECT_EQ(back->GetSettings().needleStartPos, 125) << what;
            }
        }
    }
}

TEST_F(SpxPatternClasses, SecondLayoutKeepsEveryFabricsOwnSettingsAndStitches)
{
    auto p = plain(0x05);
    SD_SETTING settings = p->GetSettings();
    settings.needleStartPos = 250;
    p->SetSettings(settings);
    ASSERT_TRUE(p->CreateFabric(2));
    ASSERT_TRUE(p->CreateFabric(5));
    ASSERT_TRUE(p->SelectFabric(5, 1));
    p->GetNormalPatternCreateIfc()->AddStitchdata(chunk({0x06, 0xFB}));
    SD_SETTING user = p->GetUserSettings();
    user.threadTension = 9;
    p->SetUserSettings(user);
    ASSERT_TRUE(p->SelectFabric(2, 1));
    user = p->GetUserSettings();
    user.threadTension = 4;
    p->SetUserSettings(user);
    ASSERT_TRUE(p->SelectFabric(-1, 1));

    const Bytes file = save(p.get(), SL_PRODUCT_BRAND_BC);
    ASSERT_FALSE(file.empty());
    EXPECT_EQ(p->GetCurrentFabric(), -1); // the caller's pattern keeps its fabric
    seed("fabrics_layout_2", file);
    Pattern back = load(file);
    ASSERT_NE(back, nullptr);
    ASSERT_TRUE(back->SelectFabric(5, 0));
    EXPECT_EQ(back->GetUserSettings().threadTension, 9);
    EXPECT_EQ(stitchesOf(back.get()), "6,251,");
    ASSERT_TRUE(back->SelectFabric(2, 0));
    EXPECT_EQ(back->GetUserSettings().threadTension, 4);
    EXPECT_EQ(stitchesOf(back.get()), "5,251,128,6,");
    EXPECT_EQ(back->GetSettings().needleStartPos, 250); // taken from the default fabric's stitch data
    ASSERT_TRUE(back->SelectFabric(-1, 0));
    EXPECT_EQ(back->GetSettings().needleStartPos, 250);

    // the first layout keeps the current fabric's alone
    const Bytes first = save(p.get(), SL_PRODUCT_BRAND_MOLNE);
    Pattern one = load(first);
    ASSERT_NE(one, nullptr);
    EXPECT_FALSE(one->SelectFabric(5, 0));
}

TEST_F(SpxPatternClasses, FirstLayoutRecordAndWhatItsReaderRefuses)
{
    auto p = plain();
    const Bytes file = save(p.get(), SL_PRODUCT_BRAND_MOLNE);
    ASSERT_FALSE(file.empty());
    const std::size_t body = recordAt(file) + 7;
    // look-up tables 0, then count 1 and a record of each class, nothing after
    EXPECT_EQ(file[body], 0);
    EXPECT_EQ(file[body + 1], 1);
    EXPECT_EQ((file[body + 2] << 8) | file[body + 3], 0x0601);
    const std::size_t us = body + 2 + 7 + at32(file, body + 5);
    EXPECT_EQ(file[us], 1);
    EXPECT_EQ((file[us + 1] << 8) | file[us + 2], 0x0501);
    const std::size_t sd = us + 1 + 7 + at32(file, us + 4);
    EXPECT_EQ(file[sd], 1);
    EXPECT_EQ((file[sd + 1] << 8) | file[sd + 2], 0x0301);
    EXPECT_EQ(sd + 1 + 7 + at32(file, sd + 4), file.size());

    struct Case {
        const char* what;
        std::size_t at;
        unsigned char value;
        bool ok;
    } cases[] = {
        {"good", body, 0, true},          {"look-up table", body, 1, false},  {"no OP", body + 1, 0, false},
        {"two OP", body + 1, 2, false},   {"two SD", sd, 2, false},           {"SD version 2", sd + 3, 2, false},
        {"OP version 3, judged short by its reader", body + 4, 3, false}, {"US class", us + 2, 0x02, false},
    };
    for (const Case& c : cases) {
        Bytes b = file;
        b[c.at] = c.value;
        EXPECT_EQ(load(b) != nullptr, c.ok) << c.what;
    }
}

TEST_F(SpxPatternClasses, SecondLayoutCountsAndIndexes)
{
    auto p = plain();
    ASSERT_TRUE(p->CreateFabric(1));
    const Bytes file = save(p.get(), SL_PRODUCT_BRAND_BC);
    ASSERT_FALSE(file.empty());
    const std::size_t lut = recordAt(file) + 8;
    const std::size_t op = lut + 7 + at32(file, lut + 3);
    ASSERT_EQ(file[op], 2); // the default fabric and fabric 1 own their parameters
    std::size_t at = op + 1;
    for (int i = 0; i < 2; ++i) at += 7 + at32(file, at + 3);
    const std::size_t us = at;
    EXPECT_NE(load(file), nullptr);

    Bytes noSd = file;
    // the SD count follows the US records
    std::size_t sd = us + 1;
    for (int i = 0; i < file[us]; ++i) sd += 7 + at32(file, sd + 3);
    ASSERT_EQ(file[sd], 1);
    noSd[sd] = 0;
    EXPECT_EQ(load(noSd), nullptr);
    Bytes index3 = file;
    index3[op] = 3; // asks for an index no entry carries
    EXPECT_EQ(load(index3), nullptr);
    Bytes noOp = file;
    noOp[op] = 0; // no OP records: the next byte is read as the US count
    noOp.erase(noOp.begin() + static_cast<long>(op + 1), noOp.begin() + static_cast<long>(us));
    noOp[11] = 0; // sizes are not checked by the reader
    EXPECT_NE(load(noOp), nullptr);
}

TEST_F(SpxPatternClasses, ParserLimitsAndFactories)
{
    std::unique_ptr<SDF_SPxPatternParser> wrong(new SDF_SPxParserPT007(0x0708, 1));
    EXPECT_EQ(wrong->createPattern(), nullptr);
    MemoryFile file({0, 0, 0});
    ifcSDPattern* out = nullptr;
    EXPECT_FALSE(wrong->Deserialize(&file, out));
    EXPECT_EQ(out, nullptr);

    SDF_SPX_CLASS_ID_ZQV_INSTANCE = 0;
    SDF_SPxParserPT001 parser(0x0701, 1);
    auto p = plain();
    MemoryFile written;
    EXPECT_FALSE(parser.Serialize(&written, p.get()));
    EXPECT_EQ(written.bytes(), (Bytes{0x07, 0x01, 0x01, 0, 0, 0, 0}));
    EXPECT_FALSE(parser.Serialize(nullptr, p.get()));
    EXPECT_FALSE(parser.Serialize(&written, static_cast<ifcSDPattern*>(nullptr)));

    for (std::uint16_t id : {0x0701, 0x0702, 0x0703, 0x0704, 0x0705, 0x0707, 0x0708, 0x0709, 0x070A, 0x070B, 0x070C,
                             0x070D, 0x070E, 0x070F}) {
        std::unique_ptr<SDF_SPxParser> made(SDF_SPxParser::CreateParser(id, 1));
        ASSERT_NE(made, nullptr) << id;
        EXPECT_EQ(made->getClassId(), id);
        auto* member = dynamic_cast<SDF_SPxPatternParser*>(made.get());
        ASSERT_NE(member, nullptr);
        Pattern created(member->createPattern());
        EXPECT_NE(created, nullptr) << id;
    }
}

TEST_F(SpxPatternClasses, FontCharacterParametersBlock)
{
    struct Case {
        ifcSDFontUniqueVal id;
        unsigned short code;
        int before, after;
        Bytes bytes;
    } cases[] = {
        {ifcSDFontUniqueVal(4, 3, 2, 1), 0x0041, -5, 7,
         {0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0, 4, 0, 0x41, 0xFF, 0xFF, 0xFF, 0xFB, 0, 0, 0, 7}},
        {ifcSDFontUniqueVal(0, 0, 0, 0xFFFFFFFFu), 0xFFFF, -2147483647 - 1, 2147483647,
         {0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0x80, 0, 0, 0, 0x7F, 0xFF, 0xFF, 0xFF}},
    };
    for (const Case& c : cases) {
        SD_FONT_CHARACTER_PARAMETERS p;
        p.uniqueFontId = c.id;
        p.unicode = c.code;
        p.kerningBefore = c.before;
        p.kerningAfter = c.after;
        MemoryFile file;
        ASSERT_TRUE(SDF_SPxParserPT004::serializeFCP(&file, p));
        EXPECT_EQ(file.bytes(), c.bytes);
        for (SL_PRODUCT_BRAND brand : {SL_PRODUCT_BRAND_MOLNE, SL_PRODUCT_BRAND_BC}) {
            auto character = fontCharacter(p);
            const Bytes saved = save(character.get(), brand);
            ASSERT_FALSE(saved.empty());
            // the block stands right before the first OP count
            std::size_t block = recordAt(saved) + 8;
            if (brand == SL_PRODUCT_BRAND_BC) block += 7 + at32(saved, block + 3);
            EXPECT_EQ(Bytes(saved.begin() + static_cast<long>(block), saved.begin() + static_cast<long>(block + 26)), c.bytes);
            Pattern back = load(saved);
            ASSERT_NE(back, nullptr);
            const SD_FONT_CHARACTER_PARAMETERS read = back->GetFontCharacterPatternIfc()->GetFontCharParameters();
            EXPECT_EQ(read.uniqueFontId.getUnique1(), p.uniqueFontId.getUnique1());
            EXPECT_EQ(read.uniqueFontId.getUnique4(), p.uniqueFontId.getUnique4());
            EXPECT_EQ(read.unicode, c.code);
            EXPECT_EQ(read.kerningBefore, c.before);
            EXPECT_EQ(read.kerningAfter, c.after);
        }
    }
    SD_FONT_CHARACTER_PARAMETERS p;
    MemoryFile shortBlock(Bytes(25, 0));
    EXPECT_FALSE(SDF_SPxParserPT004::deserializeFCP(&shortBlock, p));
}

// ---------------------------------------------------------------- sequences

namespace {
// The items of a sequence as text: a pattern's stitches or a command's kind.
std::string itemsOf(ifcSDPattern* p)
{
    ifcSDPatternSequence* sequence = p->GetPatternSequenceIfc();
    if (!sequence) return "not a sequence";
    std::unique_ptr<ifcSDPatternIterator> it(sequence->CreatePatternIterator(0x80));
    std::string out;
    for (it->First(SD_DIRECTION_FORWARD); !it->IsDone(SD_DIRECTION_FORWARD); it->Next(SD_DIRECTION_FORWARD)) {
        if (ifcSDPattern* item = it->GetPatternIfc()) out += "[" + stitchesOf(item) + "]";
        else if (ifcSDCommand* c = it->GetCommandIfc()) out += "cmd" + std::to_string(c->GetCommandType());
    }
    return out;
}
} // namespace

class SpxSequences : public SpxPatternClasses {
protected:
    std::unique_ptr<ifcSDPatternCreate> sequence()
    {
        auto s = make<ifcSDPatternSequenceFactory>();
        s->GetPatternSequenceIfc()->PushBack(plain(0x05).release());
        s->GetPatternSequenceIfc()->PushBack(SD_CMD_STOP);
        s->GetPatternSequenceIfc()->PushBack(plain(0x07).release());
        return s;
    }
    // Where the item count stands in a saved sequence.
    static std::size_t itemsAt(const Bytes& file)
    {
        std::size_t at = recordAt(file) + 7;
        const bool second = file[at] == 1;
        ++at;
        if (second) at += 7 + at32(file, at + 3);
        for (int group = 0; group < 2; ++group) {
            const int n = file[at++];
            for (int i = 0; i < n; ++i) at += 7 + at32(file, at + 3);
        }
        if (second) ++at; // the SD count
        return at;
    }
};

TEST_F(SpxSequences, PatternsAndCommandsRoundTripInBothLayouts)
{
    for (SL_PRODUCT_BRAND brand : {SL_PRODUCT_BRAND_MOLNE, SL_PRODUCT_BRAND_BC}) {
        auto s = sequence();
        s->GetPatternSequenceIfc()->PushBack(fontCharacter(SD_FONT_CHARACTER_PARAMETERS()).release());
        s->GetPatternSequenceIfc()->PushBack(SD_CMD_CUT);
        const std::string items = itemsOf(s.get());
        EXPECT_EQ(items, "[5,251,128,6,]cmd1[7,251,128,6,][5,251,7,]cmd2");
        const Bytes file = save(s.get(), brand);
        ASSERT_FALSE(file.empty()) << brand;
        seed("sequence_layout_" + std::to_string(brand), file);
        const std::size_t record = recordAt(file);
        EXPECT_EQ((file[record] << 8) | file[record + 1], 0x0703);
        // layout A: OP003 and US003, layout B: OP001 and US001 and an SD count of 0
        const std::size_t op = record + 7 + 1 + (brand == SL_PRODUCT_BRAND_BC ? 7 + at32(file, record + 8 + 3) : 0);
        EXPECT_EQ(file[op + 2], brand == SL_PRODUCT_BRAND_BC ? 0x01 : 0x03);
        const std::size_t items0 = itemsAt(file);
        if (brand == SL_PRODUCT_BRAND_BC) {
            EXPECT_EQ(file[items0 - 1], 0);
        }
        ASSERT_EQ(file[items0], 5);
        std::size_t at = items0 + 1;
        EXPECT_EQ((file[at] << 8) | file[at + 1], 0x0701);
        at += 7 + at32(file, at + 3);
        EXPECT_EQ(Bytes(file.begin() + static_cast<long>(at), file.begin() + static_cast<long>(at + 8)),
                  (Bytes{0x07, 0x06, 0x01, 0, 0, 0, 1, 1})); // the stop command
        Pattern back = load(file);
        ASSERT_NE(back, nullptr) << storage.GetErrorCode();
        EXPECT_EQ(itemsOf(back.get()), items);
    }
}

TEST_F(SpxSequences, CommandRecordsAreReadAsOneCodeByte)
{
    auto s = sequence();
    const Bytes file = save(s.get(), SL_PRODUCT_BRAND_MOLNE);
    ASSERT_FALSE(file.empty());
    std::size_t command = itemsAt(file) + 1;
    command += 7 + at32(file, command + 3);
    Bytes five = file;
    five[command + 7] = 5;
    Pattern fix = load(five);
    ASSERT_NE(fix, nullptr);
    EXPECT_EQ(itemsOf(fix.get()), "[5,251,128,6,]cmd0[7,251,128,6,]");
    Bytes sized = file;
    sized[command + 6] = 4; // the size is not used: the next item follows the code byte
    Pattern same = load(sized);
    ASSERT_NE(same, nullptr);
    EXPECT_EQ(itemsOf(same.get()), itemsOf(s.get()));
}

TEST_F(SpxSequences, CountsTheRecordCannotCarryAreRefused)
{
    auto empty = make<ifcSDPatternSequenceFactory>();
    const Bytes none = save(empty.get(), SL_PRODUCT_BRAND_MOLNE);
    ASSERT_FALSE(none.empty());
    EXPECT_EQ(none[itemsAt(none)], 0);
    EXPECT_EQ(load(none), nullptr); // an empty sequence cannot be read back

    // 256 items would be written as a count of 0 followed by every item
    auto many = make<ifcSDPatternSequenceFactory>();
    for (int i = 0; i < 255; ++i) many->GetPatternSequenceIfc()->PushBack(SD_CMD_FIX);
    ASSERT_FALSE(save(many.get(), SL_PRODUCT_BRAND_BC).empty());
    many->GetPatternSequenceIfc()->PushBack(SD_CMD_STOP);
    unsigned char status = 0;
    EXPECT_TRUE(save(many.get(), SL_PRODUCT_BRAND_BC, &status).empty());
    EXPECT_NE(status, 0);

    auto s = sequence();
    const Bytes file = save(s.get(), SL_PRODUCT_BRAND_BC);
    Bytes withSd = file;
    withSd[itemsAt(file) - 1] = 1;
    EXPECT_EQ(load(withSd), nullptr);
}

TEST_F(SpxSequences, DeeplyNestedSequencesFailWithoutRunningTheStackOut)
{
    // Every level is the head of a sequence record whose one item is the next level.
    auto s = make<ifcSDPatternSequenceFactory>();
    s->GetPatternSequenceIfc()->PushBack(SD_CMD_STOP);
    const Bytes file = save(s.get(), SL_PRODUCT_BRAND_MOLNE);
    ASSERT_FALSE(file.empty());
    const std::size_t record = recordAt(file);
    const std::size_t items = itemsAt(file);
    const Bytes head(file.begin() + static_cast<long>(record), file.begin() + static_cast<long>(items + 1));
    const Bytes tail(file.begin() + static_cast<long>(items + 1), file.end());
    auto nested = [&](int levels) {
        Bytes b(file.begin(), file.begin() + static_cast<long>(record));
        for (int i = 0; i < levels; ++i) b.insert(b.end(), head.begin(), head.end());
        b.insert(b.end(), tail.begin(), tail.end());
        return b;
    };
    Pattern shallow = load(nested(SDF_SPX_MAX_SEQUENCE_NESTING));
    ASSERT_NE(shallow, nullptr);
    EXPECT_EQ(itemsOf(shallow.get()), "cmd1"); // nested sequences join their items into the outer one
    EXPECT_EQ(load(nested(SDF_SPX_MAX_SEQUENCE_NESTING + 1)), nullptr);
    const Bytes deep = nested(100000);
    seed("sequence_nested_deep", nested(SDF_SPX_MAX_SEQUENCE_NESTING + 2));
    EXPECT_EQ(load(deep), nullptr);
    EXPECT_NE(storage.GetErrorCode(), 0);
}

TEST_F(SpxSequences, EveryClassTruncatedAtEveryByteFails)
{
    std::vector<Bytes> files;
    for (SL_PRODUCT_BRAND brand : {SL_PRODUCT_BRAND_MOLNE, SL_PRODUCT_BRAND_BC}) {
        for (std::uint16_t type : {SD_TYPE_PATTERN, SD_TYPE_BUTTONHOLE4, SD_TYPE_FONTCHAR_SEW, SD_TYPE_OUTLINE,
                                   SD_TYPE_DARNING, SD_TYPE_BUTTONHOLE7})
            files.push_back(save(ofType(type).get(), brand));
        files.push_back(save(sequence().get(), brand));
    }
    for (const Bytes& file : files) {
        ASSERT_FALSE(file.empty());
        for (std::size_t n = recordAt(file); n < file.size(); ++n)
            EXPECT_EQ(load(Bytes(file.begin(), file.begin() + static_cast<long>(n))), nullptr) << n;
    }
}

namespace {
int plainParsersMade = 0;
SDF_SPxParser* countingMaker(std::uint16_t classId, std::uint8_t version)
{
    ++plainParsersMade;
    return SDF_MakePatternParser(classId, version);
}
} // namespace

TEST_F(SpxSequences, ConsecutiveItemsOfOneClassShareTheirParser)
{
    auto s = make<ifcSDPatternSequenceFactory>();
    ifcSDPatternSequence* items = s->GetPatternSequenceIfc();
    items->PushBack(plain(0x05).release());
    items->PushBack(plain(0x06).release());
    items->PushBack(SD_CMD_STOP); // a command between keeps the parser
    items->PushBack(plain(0x07).release());
    items->PushBack(fontCharacter(SD_FONT_CHARACTER_PARAMETERS()).release());
    items->PushBack(plain(0x08).release());
    const SDF_SPxParser::Maker previous = SDF_SPxParser::InstallParserMaker(SDF_SPX_CLASS_ID_PT001, countingMaker);
    plainParsersMade = 0;
    const Bytes file = save(s.get(), SL_PRODUCT_BRAND_BC);
    const int written = plainParsersMade;
    plainParsersMade = 0;
    Pattern back = load(file);
    const int read = plainParsersMade;
    SDF_SPxParser::InstallParserMaker(SDF_SPX_CLASS_ID_PT001, previous);
    ASSERT_FALSE(file.empty());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(written, 2);
    EXPECT_EQ(read, 2);
    EXPECT_EQ(itemsOf(back.get()), itemsOf(s.get()));
}

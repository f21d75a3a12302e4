// The SPx text records.
#include <gtest/gtest.h>

#include <vector>

#include "MemoryFile.h"
#include "Seamio/Spx/SDF_AsciiText.h"
#include "Seamio/Spx/SDF_UnicodeText.h"

using Bytes = std::vector<unsigned char>;

TEST(UnicodeText, WritesByteCountThenBigEndianUnits)
{
    struct Case {
        const char* text;
        Bytes bytes;
    } cases[] = {{"", {0, 0}}, {"SPx", {0, 6, 0, 0x53, 0, 0x50, 0, 0x78}}, {"\xE9", {0, 2, 0, 0xE9}}};
    for (const Case& c : cases) {
        SDF_UnicodeText text;
        text = c.text;
        MemoryFile file;
        ASSERT_TRUE(text.Serialize(&file));
        EXPECT_EQ(file.bytes(), c.bytes) << c.text;
        file.Seek(0, 1);
        SDF_UnicodeText back;
        ASSERT_TRUE(back.DeSerialize(&file));
        EXPECT_TRUE(back == text);
        OMString narrow;
        back.GetText(narrow);
        EXPECT_EQ(narrow, OMString(c.text));
    }
}

TEST(UnicodeText, LengthLimitAndLetters)
{
    SDF_UnicodeText text;
    for (int i = 0; i < 32767; ++i) text += static_cast<std::uint16_t>('a');
    MemoryFile file;
    ASSERT_TRUE(text.Serialize(&file));
    EXPECT_EQ(file.bytes()[0], 0xFF);
    EXPECT_EQ(file.bytes()[1], 0xFE);
    text += static_cast<std::uint16_t>('a');
    MemoryFile refused;
    EXPECT_FALSE(text.Serialize(&refused));
    EXPECT_TRUE(refused.bytes().empty());
    EXPECT_EQ(text.GetLetter(text.GetLength()), 0);
    EXPECT_EQ(text.GetLetter(0), 'a');
    EXPECT_FALSE(text.Serialize(nullptr));
}

TEST(UnicodeText, ReadingRefusesBadCountsAndKeepsTheOldText)
{
    struct Case {
        Bytes bytes;
        bool ok;
        int length;
    } cases[] = {
        {{0, 4, 0, 0x41, 0, 0}, true, 1},  // a stored 0 is dropped
        {{0, 3, 0, 0x41, 0, 0}, false, 2}, // odd count
        {{0, 6, 0, 0x41, 0, 0}, false, 2}, // beyond the end
        {{0xFF, 0xFE}, false, 2},          // oversized against the file
        {{0}, false, 2},                   // truncated count
        {{}, false, 2},
    };
    for (const Case& c : cases) {
        SDF_UnicodeText text;
        text = "ok";
        MemoryFile file(c.bytes);
        EXPECT_EQ(text.DeSerialize(&file), c.ok);
        EXPECT_EQ(text.GetLength(), c.length);
    }
}

TEST(AsciiText, WithAndWithoutCount)
{
    SDF_AsciiText code;
    code = OMString("%spx%");
    MemoryFile file;
    ASSERT_TRUE(code.Serialize(&file, 0));
    EXPECT_EQ(file.bytes(), (Bytes{0x25, 0x73, 0x70, 0x78, 0x25}));
    file.Seek(0, 1);
    SDF_AsciiText back;
    ASSERT_TRUE(back.Deserialize(&file, 5));
    EXPECT_STREQ(back.c_str(), "%spx%");

    MemoryFile counted;
    ASSERT_TRUE(code.Serialize(&counted, 1));
    EXPECT_EQ(counted.bytes().size(), 7u);
    counted.Seek(0, 1);
    ASSERT_TRUE(back.Deserialize(&counted));
    EXPECT_STREQ(back.c_str(), "%spx%");

    MemoryFile shortFile({'a', 0, 'b'});
    ASSERT_TRUE(back.Deserialize(&shortFile, 10)); // keeps what the file had, zeros dropped
    EXPECT_STREQ(back.c_str(), "ab");
    EXPECT_FALSE(back.Deserialize(nullptr, 1));
}

// ---------------------------------------------------------------- the container

#include <thread>

#include "SeamioTestLibrary.h"
#include "Seamio/Interfaces/ifcSDNormalPatternFactory.h"
#include "Seamio/PatternModel/SDLibraryLimits.h"
#include "Seamio/Spx/SDF_SPxFormat.h"
#include "Seamio/Spx/SDF_SPxLoad.h"
#include "Seamio/Spx/SDF_SPxParser.h"
#include "Seamio/Spx/SDF_SPxSave.h"
#include "Seamio/Storage/SDF_Storage.h"

namespace {
// A normal-pattern class whose body is the file class id the format state held
// while it was written; reading checks that the state matches the file again.
class StampParser : public SDF_SPxParser {
public:
    using SDF_SPxParser::SDF_SPxParser;
    using SDF_SPxParser::Deserialize;
    using SDF_SPxParser::Serialize;
    bool Serialize(ifcVFile* file, ifcSDPattern*) override
    {
        const std::uint32_t p = serializeDataHeader(file, getClassId(), getVersion());
        if (!p) return false;
        std::this_thread::yield();
        file->Write(static_cast<unsigned short>(SDF_SPX_CLASS_ID_ZQV_INSTANCE));
        return updateSerializedDataHeader(file, p);
    }
    bool Deserialize(ifcVFile* file, ifcSDPattern*& pattern) override
    {
        unsigned short stamp = 0;
        if (file->Read(stamp) != 2) return false;
        std::this_thread::yield();
        if (stamp != SDF_SPX_CLASS_ID_ZQV_INSTANCE) return false;
        pattern = ifcSDNormalPatternFactory::Instance()->Create();
        return true;
    }
};

SDF_SPxParser* makeStamp(std::uint16_t classId, std::uint8_t version) { return new StampParser(classId, version); }

Bytes header(std::uint16_t fileClass, std::uint8_t version, std::uint16_t patternClass)
{
    Bytes b = {'%', 's', 'p', 'x', '%', static_cast<unsigned char>(fileClass >> 8),
               static_cast<unsigned char>(fileClass), version, 0, 0, 0, 13, 0, 2, 0, 'P'};
    for (unsigned char c : {static_cast<unsigned char>(patternClass >> 8), static_cast<unsigned char>(patternClass),
                            static_cast<unsigned char>(1), static_cast<unsigned char>(0), static_cast<unsigned char>(0),
                            static_cast<unsigned char>(0), static_cast<unsigned char>(2),
                            static_cast<unsigned char>(fileClass >> 8), static_cast<unsigned char>(fileClass)})
        b.push_back(c);
    return b;
}
} // namespace

class SpxContainer : public ::testing::Test {
protected:
    void SetUp() override
    {
        SD_PRODUCED_BY_STR = "Produced with QOR_SD library";
        previousMaker = SDF_SPxParser::InstallParserMaker(SDF_SPX_CLASS_ID_PT001, makeStamp);
        storage.SetBrandLock(false);
    }
    void TearDown() override
    {
        SDF_SPxParser::InstallParserMaker(SDF_SPX_CLASS_ID_PT001, previousMaker);
        SD_PRODUCED_BY_STR = nullptr;
    }
    SDF_SPxParser::Maker previousMaker = nullptr;
    std::unique_ptr<ifcSDPattern> pattern(SL_PRODUCT_BRAND brand)
    {
        std::unique_ptr<ifcSDPattern> p(ifcSDNormalPatternFactory::Instance()->Create());
        p->SetBrand(brand);
        return p;
    }
    ifcSDPattern* load(const Bytes& bytes)
    {
        MemoryFile file(bytes);
        return storage.LoadPattern(&file, ".spx");
    }

    SeamioTestLibrary library{true};
    SDF_Storage storage;
    SDF_SPxSave saver;
    SDF_SPxLoad loader;
};

TEST_F(SpxContainer, SavesTheHeaderProducedByTextAndPatchedSizes)
{
    MemoryFile file;
    auto p = pattern(SL_PRODUCT_BRAND_BC);
    ASSERT_EQ(storage.SavePattern(&file, ".SPX", p.get()), 0);
    const Bytes bytes = file.bytes();
    ASSERT_GE(bytes.size(), 14u);
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 8), (Bytes{'%', 's', 'p', 'x', '%', 0x01, 0x02, 0x01}));
    const unsigned size = (bytes[8] << 24) | (bytes[9] << 16) | (bytes[10] << 8) | bytes[11];
    EXPECT_EQ(size, bytes.size() - 12);
    const unsigned textBytes = (bytes[12] << 8) | bytes[13];
    EXPECT_EQ(textBytes, 2 * std::string("Produced with QOR_SD library").size());
    const std::size_t record = 14 + textBytes;
    EXPECT_EQ(bytes[record], 0x07);
    EXPECT_EQ(bytes[record + 1], 0x01);
    EXPECT_EQ(bytes[record + 6], 2); // the record's size is its body
    EXPECT_EQ(bytes.size(), record + 7 + 2);

    std::unique_ptr<ifcSDPattern> back(load(bytes));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetBrand(), SL_PRODUCT_BRAND_BC);
    EXPECT_EQ(SDF_SPX_VERSION_OP001, 3); // a load leaves the settings versions at 3
}

TEST_F(SpxContainer, BrandChoosesTheSettingsVersions)
{
    struct Case {
        SL_PRODUCT_BRAND brand;
        unsigned char extended;
        Bytes versions;
    } cases[] = {{SL_PRODUCT_BRAND_MOLNE, 0, {1, 2, 1, 1, 2, 1}},
                 {SL_PRODUCT_BRAND_BC, 0, {2, 2, 2, 2, 2, 2}},
                 {SL_PRODUCT_BRAND_MOLNE, 1, {3, 3, 3, 3, 3, 3}}};
    for (const Case& c : cases) {
        SERVICE_LAYER_CFG_T cfg = ifcServiceLayerLib::Instance()->GetConfiguration();
        cfg.threadPortionCalculation = c.extended;
        ifcServiceLayerLib::Instance()->SetConfiguration(cfg);
        MemoryFile file;
        auto p = pattern(c.brand);
        ASSERT_EQ(storage.SavePattern(&file, ".spx", p.get()), 0);
        EXPECT_EQ((Bytes{SDF_SPX_VERSION_OP001, SDF_SPX_VERSION_OP002, SDF_SPX_VERSION_OP003, SDF_SPX_VERSION_US001,
                         SDF_SPX_VERSION_US002, SDF_SPX_VERSION_US003}),
                  c.versions);
    }
}

TEST_F(SpxContainer, SaveFailuresLeaveTheirCodes)
{
    MemoryFile file;
    auto p = pattern(SL_PRODUCT_BRAND_MOLNE);
    SDF_SPxParser::InstallParserMaker(SDF_SPX_CLASS_ID_PT001, nullptr);
    EXPECT_EQ(storage.SavePattern(&file, ".spx", p.get()), SD_STATUS_NOT_IMPL);
    EXPECT_EQ(storage.GetErrorCode(), 3);
    const Bytes bytes = file.bytes(); // header and produced-by text, size still 0
    EXPECT_EQ(bytes.size(), 12u + 2 + 2 * std::string("Produced with QOR_SD library").size());
    EXPECT_EQ(bytes[11], 0);

    p->SetBrand(static_cast<SL_PRODUCT_BRAND>(3));
    MemoryFile other;
    EXPECT_EQ(storage.SavePattern(&other, ".spx", p.get()), SD_STATUS_NOT_IMPL);
    EXPECT_EQ(storage.GetErrorCode(), 4);
    EXPECT_TRUE(other.bytes().empty());
}

TEST_F(SpxContainer, HeadersThatAreRefused)
{
    struct Case {
        const char* what;
        Bytes bytes;
        int error;
    } cases[] = {
        {"good", header(0x0102, 1, 0x0701), 0},
        {"version 0", header(0x0101, 0, 0x0701), 0},
        {"version 2", header(0x0102, 2, 0x0701), 3},
        {"brand 3", header(0x0103, 1, 0x0701), 4},
        {"no parser", header(0x0102, 1, 0x0706), 3},
        {"unknown class", header(0x0102, 1, 0x0999), 3},
    };
    for (const Case& c : cases) {
        std::unique_ptr<ifcSDPattern> p(load(c.bytes));
        EXPECT_EQ(p != nullptr, c.error == 0) << c.what;
        EXPECT_EQ(storage.GetErrorCode(), c.error) << c.what;
    }
    Bytes upper = header(0x0102, 1, 0x0701);
    upper[1] = 'S';
    EXPECT_EQ(load(upper), nullptr);
    EXPECT_EQ(storage.GetErrorCode(), 4);
}

TEST_F(SpxContainer, BrandLockTakesTheMachineBrand)
{
    storage.SetBrandLock(true); // the machine is brand 1
    EXPECT_EQ(load(header(0x0102, 1, 0x0701)), nullptr);
    EXPECT_EQ(storage.GetErrorCode(), 3);
    std::unique_ptr<ifcSDPattern> p(load(header(0x0101, 1, 0x0701)));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->GetBrand(), SL_PRODUCT_BRAND_MOLNE);

    MemoryFile file;
    auto bc = pattern(SL_PRODUCT_BRAND_BC);
    ASSERT_EQ(storage.SavePattern(&file, ".sh7", bc.get()), 0);
    EXPECT_EQ(file.bytes()[6], 0x01);
}

TEST_F(SpxContainer, TruncatedOversizedAndLongTextsNeverCrash)
{
    MemoryFile saved;
    auto p = pattern(SL_PRODUCT_BRAND_BC);
    ASSERT_EQ(storage.SavePattern(&saved, ".spx", p.get()), 0);
    const Bytes good = saved.bytes();
    for (std::size_t n = 0; n < good.size(); ++n) {
        EXPECT_EQ(load(Bytes(good.begin(), good.begin() + static_cast<long>(n))), nullptr) << n;
        EXPECT_NE(storage.GetErrorCode(), 0) << n;
    }
    Bytes oversized = good;
    oversized[12] = 0xFF; // produced-by text beyond the file
    oversized[13] = 0xFE;
    EXPECT_EQ(load(oversized), nullptr);
    EXPECT_EQ(storage.GetErrorCode(), 4);

    // a produced-by text of 64 KB is read and passed over
    Bytes longText = {'%', 's', 'p', 'x', '%', 1, 2, 1, 0, 0, 0, 0, 0xFF, 0xFE};
    longText.resize(longText.size() + 0xFFFE, 0x41);
    const Bytes tail(good.begin() + 14 + ((good[12] << 8) | good[13]), good.end());
    longText.insert(longText.end(), tail.begin(), tail.end());
    std::unique_ptr<ifcSDPattern> loaded(load(longText));
    EXPECT_NE(loaded, nullptr);
}

TEST_F(SpxContainer, RecordsLongerThanTheirReaderAreSkippedToTheirEnd)
{
    // a record of size 6 whose reader took 2 bytes, then a byte of the next record
    MemoryFile file({0, 0, 0, 0, 0, 0, 0x2A});
    file.Seek(2, 1);
    SDF_SPxParser::handleVersionSizeDifference(&file, 6, 2);
    unsigned char next = 0;
    ASSERT_EQ(file.Read(next), 1u);
    EXPECT_EQ(next, 0x2A);
    // a size beyond the file stops at its end
    MemoryFile shortFile({1, 2, 3});
    SDF_SPxParser::handleVersionSizeDifference(&shortFile, 0x7FFFFFFF, 0);
    EXPECT_EQ(shortFile.Tell(), 3u);

    SDF_SPxParser parser;
    MemoryFile counted({0, 0x06, 0x01, 1, 0, 0, 0, 0});
    EXPECT_FALSE(parser.deserializeClass(&counted, 1, true, true, 0x0601, 0, nullptr));
    EXPECT_EQ(counted.Tell(), 1u); // a count of 0 reads no header
    MemoryFile unknown({0x06, 0x01, 1, 0, 0, 0, 0});
    EXPECT_FALSE(parser.deserializeClass(&unknown, 1, false, false, 0x0601, 0, nullptr)); // no pattern to read into
}

TEST_F(SpxContainer, ParserFactoriesByClassAndBySDType)
{
    EXPECT_EQ(SDF_SPxParser::ClassIdForSDType(SD_TYPE_SATIN), 0);
    EXPECT_EQ(SDF_SPxParser::ClassIdForSDType(SD_TYPE_BUTTONHOLE7), 0x070F);
    EXPECT_EQ(SDF_SPxParser::ClassIdForSDType(SD_TYPE_SEQUENCE), 0x0703);
    std::unique_ptr<SDF_SPxParser> normal(SDF_SPxParser::CreateParser(SD_TYPE_PATTERN));
    ASSERT_NE(normal, nullptr);
    EXPECT_EQ(normal->getClassId(), 0x0701);
    EXPECT_EQ(SDF_SPxParser::CreateParser(0x0706, 1), nullptr);
    EXPECT_EQ(SDF_SPxParser::CreateParser(SD_TYPE_SATIN), nullptr);
}

TEST_F(SpxContainer, ConcurrentLoadsAndSavesKeepTheirOwnLayouts)
{
    // each thread its own unlinked handlers: their error codes are theirs alone
    SDF_SPxSave saverA, saverB;
    SDF_SPxLoad loaderA, loaderB;
    for (SDF_ExtensionSave* s : {static_cast<SDF_ExtensionSave*>(&saverA), static_cast<SDF_ExtensionSave*>(&saverB)})
        s->setItsSDF_Storage(nullptr);
    for (SDF_ExtensionLoad* l : {static_cast<SDF_ExtensionLoad*>(&loaderA), static_cast<SDF_ExtensionLoad*>(&loaderB)})
        l->setItsSDF_Storage(nullptr);
    auto a1 = pattern(SL_PRODUCT_BRAND_MOLNE);
    auto b1 = pattern(SL_PRODUCT_BRAND_BC);
    auto work = [](SDF_SPxSave& saver, SDF_SPxLoad& loader, ifcSDPattern* p, int& good) {
        for (int i = 0; i < 200; ++i) {
            MemoryFile file;
            if (!saver.Save(&file, p)) continue;
            file.Seek(0, 1);
            ifcSDPattern* back = nullptr;
            if (loader.Load(&file, back) && back) ++good;
            delete back;
        }
    };
    int goodA = 0;
    int goodB = 0;
    std::thread a(work, std::ref(saverA), std::ref(loaderA), a1.get(), std::ref(goodA));
    std::thread b(work, std::ref(saverB), std::ref(loaderB), b1.get(), std::ref(goodB));
    a.join();
    b.join();
    EXPECT_EQ(goodA, 200);
    EXPECT_EQ(goodB, 200);
}

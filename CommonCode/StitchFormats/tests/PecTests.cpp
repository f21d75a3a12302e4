// The PEC stitch block, its thumbnails and PEC files.
#include "StitchFormats/MachinePalettes.h"
#include "StitchFormats/PecStitchData.h"
#include "StitchFormats/PecThumbnails.h"
#include "StitchFormats/SaveInformation.h"
#include "StitchFormats/StoplessStitches.h"
#include "StitchFormatsTestSupport.h"

#include "Graphics/BWMap.h"
#include "Maths/Rounding.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <tuple>

using namespace StitchFormatsTest;

namespace {
using Bytes = std::vector<std::uint8_t>;

Bytes Block(const std::vector<CStitch>& records, const std::vector<unsigned>& colours, std::uint8_t* list = nullptr)
{
    CStitches store(1);
    Fill(store, records, colours);
    ByteWriter out;
    std::uint8_t scratch[464] = {};
    EXPECT_TRUE(SaveBrotherCardData(store, out, list ? list : scratch, FlipNone, nullptr, nullptr));
    return out.Bytes();
}

// The command bytes after the 20-byte block head.
Bytes Commands(const Bytes& block) { return Bytes(block.begin() + 20, block.end()); }
} // namespace

TEST(PecStitchBlock, EmptyDesignHasTheFixedBytesOnly)
{
    std::uint8_t list[464] = {};
    const Bytes b = Block({}, {0x000000}, list);
    const Bytes expected{0x00, 0x00,             // block start
                         23,   0x00, 0x00,       // length 23, 24-bit little-endian
                         0x31, 0xFF, 0xF0,       // fixed
                         0x00, 0x00, 0x00, 0x00, // width, height
                         0xE0, 0x01, 0xB0, 0x01, // fixed
                         0x90, 0x00, 0x90, 0x00, // start jump (0, 0)
                         0x00, 0x00,             // closing zero stitch
                         0xFF};                  // end of data
    EXPECT_EQ(b, expected);
    EXPECT_EQ(list[0], 0);
    EXPECT_EQ(list[1], 20); // black is Brother entry 19, stored plus 1
}

TEST(PecStitchBlock, JumpMergesIntoTheNextStitchExceptAfterAColourChange)
{
    // Inside a block: one 12-bit stitch (100 = 0x064, y flipped).
    EXPECT_EQ(Commands(Block({{kStitchNormal, 1, 0}, {kStitchJump, 60, 0}, {kStitchNormal, 40, 0}}, {0})),
              (Bytes{0x01, 0x00, 0x80, 0x64, 0x00, 0xFF}));
    // Right after a colour change: jump pieces then a zero stitch.
    EXPECT_EQ(Commands(Block({{kStitchNormal, 1, 0}, {kStitchColour, 0, 0}, {kStitchJump, 60, 0}, {kStitchNormal, 40, 0}},
                             {0, 0})),
              (Bytes{0x01, 0x00, 0xFE, 0xB0, 0x02, 0x90, 0x64, 0x90, 0x00, 0x00, 0x00, 0xFF}));
}

TEST(PecStitchBlock, ColourChangesAlternateAndLongMovesSplit)
{
    EXPECT_EQ(Commands(Block({{kStitchColour, 0, 0}, {kStitchColour, 0, 0}, {kStitchColour, 0, 0}}, {0, 0, 0, 0})),
              (Bytes{0xFE, 0xB0, 0x02, 0x90, 0x00, 0x90, 0x00, 0xFE, 0xB0, 0x01, 0x90, 0x00, 0x90, 0x00, 0xFE, 0xB0,
                     0x02, 0x90, 0x00, 0x90, 0x00, 0x00, 0x00, 0xFF}));
    struct Case {
        int move;
        std::vector<int> pieces;
    } cases[] = {{5000, {1666, 1666, 1668}}, {4095, {1365, 1365, 1365}}, {8191, {1638, 1638, 1638, 1638, 1639}}};
    for (const auto& c : cases) {
        std::vector<std::uint8_t> out;
        bool pending = true;
        WriteLeftOverJump(pending, c.move, 0, FlipNone, out);
        ASSERT_EQ(out.size(), 4 * c.pieces.size()) << c.move;
        for (size_t i = 0; i < c.pieces.size(); ++i)
            EXPECT_EQ(GetSignedTwelve(out[4 * i], out[4 * i + 1]), c.pieces[i]);
        EXPECT_FALSE(pending);
    }
}

TEST(PecStitchBlock, StitchesAtTheSevenBitLimitsAnywhereInALongRun)
{
    // Each value at or just past the 7-bit range, in x or y, at places across the runs
    // of short stitches the writer takes several at a time.
    for (const int v : {-65, -64, 63, 64, 127, -128})
        for (const bool inY : {false, true})
            for (const int at : {0, 7, 15, 16, 31, 39}) {
                std::vector<CStitch> records(40, CStitch{kStitchNormal, 1, -1});
                records[static_cast<size_t>(at)] = inY ? CStitch{kStitchNormal, 0, static_cast<std::int8_t>(v)}
                                                       : CStitch{kStitchNormal, static_cast<std::int8_t>(v), 0};
                std::vector<std::uint8_t> expected;
                for (const CStitch& r : records) {
                    WriteStitch(r.dx, expected);
                    WriteStitch(-r.dy, expected);
                }
                expected.push_back(0xFF);
                EXPECT_EQ(Commands(Block(records, {0})), expected) << v << " " << inY << " " << at;
            }
}

TEST(PecStitchBlock, TrimsBecomeTrimFeeds)
{
    // Trim then stitch: the stitch's move as trim feeds and the one zero stitch it lands with.
    EXPECT_EQ(Commands(Block({{kStitchNormal, 1, 0}, {kStitchTrim, 0, 0}, {kStitchNormal, 5, 0}}, {0})),
              (Bytes{0x01, 0x00, 0xA0, 0x05, 0xA0, 0x00, 0x00, 0x00, 0xFF}));
    // A trim as the last record writes nothing more than the closing bytes.
    EXPECT_EQ(Commands(Block({{kStitchNormal, 1, 0}, {kStitchTrim, 0, 0}}, {0})), (Bytes{0x01, 0x00, 0x00, 0x00, 0xFF}));
}

TEST(PecStitchBlock, ReadingDropsTheStartJumpOnlyInStandAloneBlocks)
{
    const Bytes block = Block({{kStitchNormal, 1, 2}, {kStitchTrim, 0, 0}, {kStitchJump, 30, 0}, {kStitchNormal, 2, 2}},
                              {0});
    {
        ByteReader in(block);
        CStitchBuildingArray records;
        const auto [status, count] = ReadCardData(in, records, false, true);
        EXPECT_EQ(status, 0);
        // The trim's feeds carry the jump and the stitch; the zero stitch they land with
        // is the block's last stitch, so the end adds no other.
        EXPECT_EQ(records.Records(), (std::vector<CStitch>{{kStitchNormal, 1, 2}, {kStitchTrim, 0, 0},
                                                           {kStitchJump, 32, 2}, {kStitchNormal, 0, 0},
                                                           {kStitchEnd, 0, 0}}));
        EXPECT_EQ(count, 5);
    }
    {
        ByteReader in(block);
        CStitchBuildingArray records;
        EXPECT_EQ(ReadCardData(in, records, false, false).first, 0);
        EXPECT_EQ(records.Records().front().type, kStitchJump); // start jump kept
        EXPECT_NE(records.Records().back().type, kStitchEnd);
    }
    Bytes bad = Block({{kStitchNormal, 1, 0}}, {0});
    bad[20] = 0xC0;
    ByteReader in(bad);
    CStitchBuildingArray records;
    EXPECT_EQ(ReadCardData(in, records, false, true).first, LoadCorrupt);
}

TEST(PecStitchBlock, FourTrimFeedPairsGiveOneTrim)
{
    Bytes b{0x00, 0x00, 0, 0, 0, 0x31, 0xFF, 0xF0, 0, 0, 0, 0, 0xE0, 0x01, 0xB0, 0x01, 0x90, 0x00, 0x90, 0x00, 0x01, 0x01};
    for (int i = 0; i < 4; ++i)
        b.insert(b.end(), {0xA0, 0x10, 0xA0, 0x00});
    b.push_back(0xFF);
    ByteReader in(b);
    CStitchBuildingArray records;
    ASSERT_EQ(ReadCardData(in, records, false, true).first, 0);
    const auto& r = records.Records();
    ASSERT_EQ(r.size(), 7u);
    EXPECT_EQ(r[1].type, kStitchTrim);
    for (int i = 2; i < 6; ++i)
        EXPECT_EQ(r[i], (CStitch{kStitchJump, 16, 0}));
}

TEST(PecStitchBlock, ARecordCutAtTheEndReadsItsMissingBytesAsZero)
{
    // Each cut record against the whole one it reads as: a missing second byte is zero,
    // a missing y keeps the last one (as a command byte there does).
    const std::vector<std::pair<Bytes, Bytes>> cases{
        {{0x05}, {0x05, 0xFE}},
        {{0x81}, {0x81, 0x00, 0xFE}},
        {{0x81, 0x23}, {0x81, 0x23, 0xFE}},
        {{0x81, 0x23, 0x85}, {0x81, 0x23, 0x85, 0x00}},
        {{0x91}, {0x91, 0x00, 0xFE}},
        {{0x91, 0x10}, {0x91, 0x10, 0xFE}},
        {{0x91, 0x10, 0xA0}, {0x91, 0x10, 0xA0, 0x00}},
        {{0xB0}, {0xB0, 0x00}},
        {{0xE0}, {0xE0, 0x00}},
    };
    const Bytes head{0x00, 0x00, 0, 0, 0, 0x31, 0xFF, 0xF0, 0, 0, 0, 0, 0xE0, 0x01, 0xB0, 0x01, 0x01, 0x02};
    for (const auto& [cut, whole] : cases) {
        Bytes atEnd = head;
        atEnd.insert(atEnd.end(), cut.begin(), cut.end());
        Bytes inside = head;
        inside.insert(inside.end(), whole.begin(), whole.end());
        inside.insert(inside.end(), {0xFE, 0xFE, 0xFE, 0xFE, 0xFF});
        ByteReader a(atEnd), b(inside);
        CStitchBuildingArray ra, rb;
        ASSERT_EQ(ReadCardData(a, ra, false, false).first, 0) << int(cut[0]);
        ASSERT_EQ(ReadCardData(b, rb, false, false).first, 0) << int(cut[0]);
        EXPECT_EQ(ra.Records(), rb.Records()) << int(cut[0]) << " " << cut.size();
        EXPECT_EQ(a.Pos(), atEnd.size());
        EXPECT_EQ(b.Pos(), inside.size());
    }
}

TEST(PecStitchBlock, ReadingIntoTheStoreVectorMatchesTheListAndItsMeasures)
{
    // Runs longer than the reader's buffer, long moves split into pieces, trims, colour
    // changes; whole, turned, cut at every length and with a bad command byte.
    std::vector<CStitch> design;
    for (int i = 0; i < 700; ++i)
        design.push_back(CStitch{kStitchNormal, static_cast<std::int8_t>(i % 7 - 3), static_cast<std::int8_t>(i % 5)});
    design.insert(design.end(), {{kStitchJump, 120, -90}, {kStitchJump, 127, 127}, {kStitchNormal, 70, -60},
                                 {kStitchTrim, 0, 0}, {kStitchJump, -100, 40}, {kStitchNormal, 2, 2},
                                 {kStitchColour, 0, 0}, {kStitchJump, -128, -128}, {kStitchNormal, -50, 3}});
    for (int i = 0; i < 300; ++i)
        design.push_back(CStitch{kStitchNormal, static_cast<std::int8_t>(-(i % 9)), static_cast<std::int8_t>(i % 3 - 1)});
    const Bytes whole = Block(design, {0, 1});
    std::vector<Bytes> inputs{whole};
    for (std::size_t n = 0; n < 40; ++n)
        inputs.emplace_back(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(n));
    for (std::size_t n = 1390; n < whole.size(); ++n)
        inputs.emplace_back(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(n));
    Bytes bad = whole;
    bad[1500] = 0xC0;
    inputs.push_back(bad);
    for (const Bytes& input : inputs)
        for (const bool swap : {false, true})
            for (const bool standAlone : {false, true}) {
                ByteReader a(input), b(input);
                CStitchBuildingArray list;
                StitchRecords records;
                CStitches::Measures measures;
                const auto expected = ReadCardData(a, list, swap, standAlone);
                ASSERT_EQ(ReadCardData(b, records, measures, swap, standAlone), expected) << input.size();
                EXPECT_EQ(b.Pos(), a.Pos());
                if (expected.first != 0)
                    continue;
                ASSERT_TRUE(std::equal(records.begin(), records.end(), list.Records().begin(), list.Records().end()))
                    << input.size();
                const CStitches::Measures m = CStitches::MeasureRecords(records.data(), records.size());
                EXPECT_TRUE(measures.valid);
                EXPECT_EQ(std::tie(measures.minX, measures.maxX, measures.minY, measures.maxY, measures.endX,
                                   measures.endY, measures.colourChanges),
                          std::tie(m.minX, m.maxX, m.minY, m.maxY, m.endX, m.endY, m.colourChanges))
                    << input.size();
            }
}

TEST(PecStitchBlock, NamesAndJointAngles)
{
    char label[9] = {};
    EXPECT_EQ(PutName(label, "/x/My.Design.pec"), 2);
    EXPECT_EQ(std::string(label, 2), "My");
    EXPECT_EQ(PutName(label, "C:\\d\\Flowers-large.pec"), 8);
    EXPECT_EQ(std::string(label, 8), "Flowers-");
    EXPECT_DOUBLE_EQ(AngleTri(3, 4, 3, 4), 180.0);
    EXPECT_DOUBLE_EQ(AngleTri(1, 0, 2, 0), 179.99999997649687);
    EXPECT_DOUBLE_EQ(AngleTri(1, 0, 0, 1), 89.99999998824843);
    EXPECT_DOUBLE_EQ(AngleTri(1, 0, -1, 0), 0.0);
}

TEST(PecThumbnails, OutlineKeepsTheBorderOfAFilledSquare)
{
    std::uint8_t image[5] = {0x00, 0x70, 0x70, 0x70, 0x00}; // 3 x 3 square inside a 8 x 5 image
    GetOutline(image, 5, 1);
    EXPECT_EQ(image[1], 0x70);
    EXPECT_EQ(image[2], 0x50);
    EXPECT_EQ(image[3], 0x70);
    std::uint8_t run[1] = {0x03}; // a run that reaches the row's end keeps its first pixel
    GetOutline(run, 1, 1);
    EXPECT_EQ(run[0], 0x03); // the vertical pass marks both (each is its column's run start)
    EXPECT_TRUE(CheckBitSet(0x00, 9));
    std::uint8_t b = 0;
    SetBit(b, -3);
    EXPECT_EQ(b, 1);
}

TEST(PecFile, SavedFileHasHeaderBlockAndOneThumbnail)
{
    CStitches store(1);
    Fill(store, {{kStitchNormal, 20, 10}, {kStitchStop, 0, 0}, {kStitchNormal, -20, 10}, {kStitchEnd, 0, 0}},
         {0x0000FF, 0x0000FF});
    MemoryRetriever r;
    ASSERT_EQ(store.Save(r, Pec, nullptr, nullptr), SaveOk);
    const Bytes& b = r.Bytes();
    EXPECT_EQ(std::string(b.begin(), b.begin() + 8), "#PEC0001");
    EXPECT_EQ(std::string(b.begin() + 8, b.begin() + 11), "LA:");
    EXPECT_EQ(b[8 + 3], 0x00);
    EXPECT_EQ(b[8 + 4], ' ');
    EXPECT_EQ(b[8 + 19], 0x0D);
    EXPECT_EQ(Bytes(b.begin() + 8 + 32, b.begin() + 8 + 36), (Bytes{0xFF, 0x00, 0x06, 0x26}));
    // The stop became a colour change: two colour blocks of the same palette colour.
    EXPECT_EQ(b[8 + 48], 1);
    EXPECT_EQ(b[8 + 49], b[8 + 50]);
    const size_t length = b[520 + 2] | (b[520 + 3] << 8) | (b[520 + 4] << 16);
    EXPECT_EQ(b.size(), 8 + 512 + length + 228);

    CStitches back(1);
    Archivers::MemoryStreamRW stream(b);
    DesignInfo info;
    ASSERT_EQ(back.Load(stream, Pec, DesignDecodingSupport{}, info), LoadOk);
    // A colour change to the thread that is sewing reads back as the stop it was.
    EXPECT_EQ(Records(back), (std::vector<CStitch>{{kStitchNormal, 20, 10}, {kStitchStop, 0, 0},
                                                   {kStitchNormal, -20, 10}, {kStitchEnd, 0, 0}}));
    EXPECT_EQ(back.GetNumberColours(), 1);
}

TEST(PecFile, NegativeSizeFieldsOfAnotherProgramStillLoad)
{
    CStitches store(1);
    Fill(store, {{kStitchNormal, 20, 10}, {kStitchNormal, -20, 10}, {kStitchEnd, 0, 0}}, {0x0000FF});
    MemoryRetriever r;
    ASSERT_EQ(store.Save(r, Pec, nullptr, nullptr), SaveOk);
    Bytes b = r.Bytes();
    const auto legacyLoad = [](const Bytes& bytes) {
        Archivers::MemoryStreamRW in(bytes);
        DesignInfo info;
        CSimpleDesign legacy;
        EXPECT_EQ(Load(legacy, in, 0, Pec, DesignDecodingSupport{}, info), LoadOk);
        std::vector<PointI> points;
        for (const CAbsStitch& st : Stitches(legacy))
            points.push_back(st.position);
        return points;
    };
    const auto asWritten = legacyLoad(b);
    ASSERT_EQ(Bytes(b.begin() + 525, b.begin() + 528), (Bytes{0x31, 0xFF, 0xF0}));
    // Width and height of the stitch block, as int16 -10 each.
    for (size_t at : {528, 530}) {
        b[at] = 0xF6;
        b[at + 1] = 0xFF;
    }
    CStitches back(1);
    Archivers::MemoryStreamRW stream(b);
    DesignInfo info;
    ASSERT_EQ(back.Load(stream, Pec, DesignDecodingSupport{}, info), LoadOk);
    EXPECT_EQ(Records(back), (std::vector<CStitch>{{kStitchNormal, 20, 10}, {kStitchNormal, -20, 10}, {kStitchEnd, 0, 0}}));
    // The older stitch list reads the same block.
    EXPECT_EQ(legacyLoad(b), asWritten);
}

TEST(PecFile, AStopAnywhereGivesTheFileOfTheStoplessCopy)
{
    // Also a stop after the end record, where the block itself ends.
    struct Case {
        std::vector<CStitch> records;
        int colourChanges; // in the header: the stops before the end among them
    } cases[] = {
        {{{kStitchNormal, 20, 10}, {kStitchEnd, 0, 0}, {kStitchStop, 0, 0}, {kStitchNormal, 5, 5}}, 0},
        {{{kStitchNormal, 20, 10}, {kStitchColour, 0, 0}, {kStitchEnd, 0, 0}, {kStitchStop, 0, 0}}, 1},
        {{{kStitchNormal, 1, 0}, {kStitchJump, 60, 0}, {kStitchStop, 0, 0}, {kStitchNormal, 40, 0},
          {kStitchColour, 0, 0}, {kStitchStop, 0, 0}, {kStitchEnd, 0, 0}},
         3},
        {{{kStitchNormal, 1, 0}, {kStitchColour, 0, 0}, {kStitchNormal, 2, 0}, {kStitchEnd, 0, 0}}, 1},
    };
    // A filled area: its thumbnail differs from its outline, which several blocks give.
    for (int i = 0; i < 60; ++i)
        cases[0].records.insert(cases[0].records.begin(), CStitch{kStitchNormal, static_cast<std::int8_t>(i % 2 ? 40 : -40), 1});
    for (const Case& c : cases) {
        // A colour per block: a stop makes one more.
        std::vector<unsigned> colours{0x0000FF};
        for (const CStitch& rec : c.records)
            if (rec.type == kStitchColour)
                colours.push_back(0x00FF00);
        CStitches store(1);
        Fill(store, c.records, colours);
        MemoryRetriever r;
        ASSERT_EQ(store.Save(r, Pec, nullptr, nullptr), SaveOk);
        CStitches copy(1);
        MakeStopless(store, copy, CountStops(store));
        MemoryRetriever rc;
        ASSERT_EQ(copy.Save(rc, Pec, nullptr, nullptr), SaveOk);
        EXPECT_EQ(r.Bytes(), rc.Bytes()) << c.colourChanges;
        EXPECT_EQ(r.Bytes()[8 + 48], c.colourChanges);
    }
}

TEST(PecFile, OtherMagicIsRefused)
{
    CStitches store(1);
    Archivers::MemoryStreamRW stream(Bytes{'#', 'P', 'E', 'S', '0', '0', '0', '1'});
    DesignInfo info;
    EXPECT_EQ(store.Load(stream, Pec, DesignDecodingSupport{}, info), LoadUnrecognizedExtension);
}

TEST(PecThumbnails, EmptyDesignHoldsTheFrameAlone)
{
    CStitches store(1);
    Fill(store, {{kStitchEnd, 0, 0}}, {0});
    ByteWriter out;
    ASSERT_TRUE(WriteDisplayData(store, 38, 6, false, out, nullptr, nullptr));
    // 48 x 38 pixels, pixel x in bit x mod 8 of byte x / 8: an octagon with corners cut
    // by 3 pixels, from (1, 4) over (4, 1), (43, 1), (46, 4) and round again.
    const Bytes top{0xF0, 0xFF, 0xFF, 0xFF, 0xFF, 0x0F};    // pixels 4 to 43
    const Bytes second{0x08, 0x00, 0x00, 0x00, 0x00, 0x10}; // pixels 3 and 44
    const Bytes third{0x04, 0x00, 0x00, 0x00, 0x00, 0x20};  // pixels 2 and 45
    const Bytes side{0x02, 0x00, 0x00, 0x00, 0x00, 0x40};   // pixels 1 and 46
    const Bytes blank(6, 0x00);
    Bytes expected = blank;                                 // row 0
    for (const Bytes* row : {&top, &second, &third})
        expected.insert(expected.end(), row->begin(), row->end());
    for (int y = 4; y <= 33; ++y)
        expected.insert(expected.end(), side.begin(), side.end());
    for (const Bytes* row : {&third, &second, &top, &blank}) // rows 34 to 37
        expected.insert(expected.end(), row->begin(), row->end());
    EXPECT_EQ(out.Bytes(), expected);
}

TEST(PecFile, LabelAndVersionDigits)
{
    CStitches store(1);
    Fill(store, {{kStitchNormal, 20, 10}, {kStitchEnd, 0, 0}}, {0});
    auto options = MakeSaveInformation(false);
    options->SetS("Filename", "C:\\designs\\Flowers-large.pec");
    MemoryRetriever r;
    ASSERT_EQ(store.Save(r, Pec, options.get(), nullptr), SaveOk);
    Bytes b = r.Bytes();
    // Header bytes 0 to 19: "LA:", 8 characters of the name, spaces to 18, CR.
    EXPECT_EQ(std::string(b.begin() + 8, b.begin() + 28), std::string("LA:Flowers-        \r"));
    // The four digits after "#PEC" are not compared.
    std::copy_n("0100", 4, b.begin() + 4);
    CStitches back(1);
    Archivers::MemoryStreamRW stream(b);
    DesignInfo info;
    ASSERT_EQ(back.Load(stream, Pec, DesignDecodingSupport{}, info), LoadOk);
    EXPECT_EQ(Records(back), (std::vector<CStitch>{{kStitchNormal, 20, 10}, {kStitchEnd, 0, 0}}));
}

namespace {

// A picture drawn line by line with the pen over the records, the way the thumbnails
// were first drawn, to hold the table-drawn ones against.
Bytes PenPicture(CStitches& store, int rows, int bytesPerRow, int first, int end, bool drawAll, const int* areaW,
                 const int* areaH, int& x, int& y)
{
    const int W = 8 * bytesPerRow, H = rows;
    Graphics::BWMap map(W, H);
    const int frame[9][2] = {{1, 4}, {4, 1}, {W - 5, 1}, {W - 2, 4}, {W - 2, H - 5}, {W - 5, H - 2}, {4, H - 2},
                             {1, H - 5}, {1, 4}};
    for (int i = 0; i < 8; ++i)
        map.DrawOnePixelLine(frame[i][0], frame[i][1], frame[i + 1][0], frame[i + 1][1], true, true);
    const bool area = areaW != nullptr && areaH != nullptr;
    const double dw = area ? 10.0 * *areaW : store.GetMaxX() - store.GetMinX();
    const double dh = area ? 10.0 * *areaH : store.GetMaxY() - store.GetMinY();
    int aw = W - 9, ah = H - 7;
    if (dw / dh > static_cast<double>(aw) / ah)
        ah = Maths::TruncateToInt(aw * dh / dw);
    else
        aw = Maths::TruncateToInt(ah * dw / dh);
    ah -= ah % 2;
    aw -= aw % 2;
    const double left = area ? -5.0 * *areaW : store.GetMinX(), top = area ? 5.0 * *areaH : store.GetMaxY();
    const auto toPixel = [&](int vx, int vy) {
        return std::pair{Maths::TruncateToInt((vx - left) * (aw / dw) + 0.5) + (W - aw) / 2 - 1,
                         Maths::TruncateToInt((top - vy) * (ah / dh) + 0.5) + (H - ah) / 2 - 1};
    };
    if (first < end) {
        RecordPen pen(toPixel(x, y), drawAll);
        for (int i = first; i < end; ++i) {
            const CStitch r = PecDesignAccess<CStitches>::At(store, i);
            x += r.dx;
            y += r.dy;
            const auto [px, py] = toPixel(x, y);
            pen.MoveTo(map, r.type, px, py, true);
        }
    }
    return map.GetBits();
}

} // namespace

TEST(PecThumbnails, PicturesMatchThePenDrawingLineByLine)
{
    struct Case {
        int step;        // largest move per record
        int areaMm;      // 0: the design's extent
        bool drawAll;    // also the first stitch after a jump
        int pastTheEnd;  // records asked for beyond the design's
    };
    // Tiny designs scale up to long lines, large steps and small areas put lines
    // across and outside the picture.
    const Case cases[] = {{2, 0, true, 0},   {6, 0, true, 0},   {40, 0, true, 0},  {40, 0, false, 0},
                          {127, 0, true, 0}, {40, 4, true, 0},  {127, 2, false, 0}, {40, 100, true, 0},
                          {3, 1, true, 0},   {40, 0, true, 3}};
    for (const Case& c : cases) {
        std::mt19937 rng(static_cast<unsigned>(c.step * 31 + c.areaMm));
        std::vector<CStitch> records;
        for (int i = 0; i < 3000; ++i) {
            const int roll = static_cast<int>(rng() % 100);
            const std::uint8_t type = roll < 5 ? kStitchJump : roll < 6 ? kStitchColour : kStitchNormal;
            const auto move = [&] { return static_cast<std::int8_t>(static_cast<int>(rng() % (2 * c.step + 1)) - c.step); };
            const std::int8_t dx = move();
            records.push_back(CStitch{type, dx, move()});
        }
        records.push_back(CStitch{kStitchEnd, 0, 0});
        CStitches store(1);
        Fill(store, records, {0, 0});
        const int count = static_cast<int>(records.size());
        const int* area = c.areaMm > 0 ? &c.areaMm : nullptr;
        for (const auto& [rows, bytesPerRow] : {std::pair{38, 6}, std::pair{69, 11}}) {
            int rx = 7, ry = -3, tx = 7, ty = -3;
            for (int first = 0; first < count; first += 1000) {
                const int end = std::min(first + 1000, count) + (first + 1000 >= count ? c.pastTheEnd : 0);
                const Bytes expected = PenPicture(store, rows, bytesPerRow, first, end, c.drawAll, area, area, rx, ry);
                Bytes picture(expected.size());
                MakeCardBmp(store, rows, bytesPerRow, first, end, tx, ty, &tx, &ty, c.drawAll, picture.data(), area, area);
                ASSERT_EQ(picture, expected) << c.step << " " << c.areaMm << " " << first << " " << rows;
                EXPECT_EQ(std::pair(tx, ty), std::pair(rx, ry));
            }
        }
    }
}

TEST(PecThumbnails, AOnePointDesignDrawsRecordsPastItsEnd)
{
    // An empty extent scales by infinity: the pixels off the point saturate, and the
    // walk goes on past the design's records (each reads as a (-1, -1) move).
    CStitches store(1);
    Fill(store, {{kStitchNormal, 0, 0}, {kStitchNormal, 0, 0}}, {0});
    Bytes picture(38 * 6);
    int x = 0, y = 0;
    MakeCardBmp(store, 38, 6, 0, 5, x, y, &x, &y, true, picture.data(), nullptr, nullptr);
    EXPECT_EQ(std::pair(x, y), std::pair(-3, -3));
    EXPECT_EQ(picture[6 + 1], 0xFF); // the frame's top edge
}

TEST(PecStitchBlock, ShortStitchRunsReadAsSingleMoves)
{
    // Seven-bit pairs, some long enough to be split into pieces, between twelve-bit
    // stitches and colour changes, read turned and not.
    struct Move {
        bool colour;
        int x, y;
    };
    std::mt19937 rng(3);
    Bytes commands;
    std::vector<Move> moves; // what each command reads as
    const auto pair = [&](int x, int y) {
        commands.insert(commands.end(), {static_cast<std::uint8_t>(x & 0x7F), static_cast<std::uint8_t>(y & 0x7F)});
        moves.push_back({false, x, y});
    };
    // Moves split into pieces and moves of about a piece's length (80), at places in runs of
    // eight and sixteen.
    for (const auto& [x, y] : {std::pair{-64, -64}, std::pair{63, 63}, std::pair{48, -64}, std::pair{-64, 40}})
        for (const int at : {0, 3, 7, 8, 15})
            for (int k = 0; k < 16; ++k)
                k == at ? pair(x, y) : pair(1, 1);
    for (int i = 0; i < 2000; ++i) {
        const int roll = static_cast<int>(rng() % 50);
        if (roll == 0) {
            commands.insert(commands.end(), {0x81, 0x20, 0x85, 0x10});
            moves.push_back({false, 0x120, 0x510});
        } else if (roll == 1) {
            commands.insert(commands.end(), {0xFE, 0xB0, 0x02});
            moves.push_back({true, 0, 0});
        } else {
            const int x = static_cast<int>(rng() % 128), y = static_cast<int>(rng() % 128);
            pair(x >= 64 ? x - 128 : x, y >= 64 ? y - 128 : y);
        }
    }
    commands.push_back(0x05); // cut short: its y is the last one
    for (const bool swap : {false, true}) {
        Bytes b{0x00, 0x00, 0, 0, 0, 0x31, 0xFF, 0xF0, 0, 0, 0, 0, 0xE0, 0x01, 0xB0, 0x01, 0x90, 0x00, 0x90, 0x00};
        b.insert(b.end(), commands.begin(), commands.end());
        ByteReader in(b);
        CStitchBuildingArray records;
        ASSERT_EQ(ReadCardData(in, records, swap, false).first, 0);
        std::vector<CStitch> expected;
        int lastY = 0;
        const auto stitch = [&](int x, int y) {
            AppendLongMove(expected, swap ? y : x, swap ? x : -y, 80.0, kStitchNormal, true);
        };
        for (const Move& m : moves) {
            if (m.colour) {
                expected.push_back(CStitch{kStitchColour, 0, 0});
            } else {
                stitch(m.x, m.y);
                lastY = m.y;
            }
        }
        stitch(5, lastY);
        EXPECT_EQ(records.Records(), expected) << swap;
    }
}

namespace {

// A PEC file around a stitch block from its byte 12 on: the label part, a colour list of
// `changes` colour changes and the block's head (width and height zero).
Bytes PecFileAround(const Bytes& fromTwelve, int changes)
{
    Bytes f(520, 0x20);
    std::memcpy(f.data(), "#PEC0001", 8);
    f[56] = static_cast<std::uint8_t>(changes);
    for (int k = 0; k <= changes; ++k)
        f[57 + static_cast<size_t>(k)] = static_cast<std::uint8_t>(k + 1);
    const size_t length = 12 + fromTwelve.size();
    const Bytes head{0x00, 0x00, static_cast<std::uint8_t>(length), static_cast<std::uint8_t>(length >> 8), 0x00,
                     0x31, 0xFF, 0xF0, 0x00, 0x00, 0x00, 0x00};
    f.insert(f.end(), head.begin(), head.end());
    f.insert(f.end(), fromTwelve.begin(), fromTwelve.end());
    return f;
}

int LoadPec(const Bytes& file, CStitches& store)
{
    Archivers::MemoryStreamRW stream(file);
    DesignInfo info;
    return store.Load(stream, Pec, DesignDecodingSupport{}, info);
}

std::vector<CAbsStitch> LoadPecStitches(const Bytes& file)
{
    Archivers::MemoryStreamRW in(file);
    DesignInfo info;
    CSimpleDesign d;
    EXPECT_EQ(Load(d, in, 0, Pec, DesignDecodingSupport{}, info), LoadOk);
    return Stitches(d);
}

Bytes SavePec(CStitches& store)
{
    MemoryRetriever r;
    EXPECT_EQ(store.Save(r, Pec, nullptr, nullptr), SaveOk);
    return r.Bytes();
}

// The commands of the stitch block of a saved PEC file, from byte 12 of the block on.
Bytes BlockCommands(const Bytes& file)
{
    const size_t length = file[522] | (file[523] << 8) | (file[524] << 16);
    return Bytes(file.begin() + 532, file.begin() + 520 + static_cast<std::ptrdiff_t>(length));
}

} // namespace

TEST(PecStitchBlock, ATrimFeedAfterAColourChangeIsTheMoveAPlainFeedIs)
{
    // 10-unit stitches to (30, 0); colour change; the 200-unit travel as trim feeds
    // (A0 C8 A0 00: x 200, y 0, bit 0x20) or as plain feeds (90 C8 90 00), landing with
    // a zero stitch at (230, 0); three more stitches.
    const auto block = [](std::uint8_t feed) {
        return Bytes{0xE0, 0x01, 0xB0, 0x01, 0x90, 0x00, 0x90, 0x00, 0x0A, 0x00, 0x0A, 0x00, 0x0A, 0x00,
                     0xFE, 0xB0, 0x02, feed, 0xC8, feed, 0x00, 0x00, 0x00, 0x0A, 0x00, 0x0A, 0x00, 0x0A, 0x00, 0xFF};
    };
    const Bytes trimFeed = PecFileAround(block(0xA0), 1), plainFeed = PecFileAround(block(0x90), 1);
    CStitches a(1), b(1);
    ASSERT_EQ(LoadPec(trimFeed, a), LoadOk);
    ASSERT_EQ(LoadPec(plainFeed, b), LoadOk);
    EXPECT_EQ(Records(a), Records(b));
    const auto stitches = LoadPecStitches(trimFeed);
    const auto asPairs = [](const std::vector<CAbsStitch>& v) {
        std::vector<std::tuple<int, int, int>> out;
        for (const CAbsStitch& st : v)
            out.emplace_back(st.position.x, st.position.y, st.command);
        return out;
    };
    EXPECT_EQ(asPairs(stitches), asPairs(LoadPecStitches(plainFeed)));
    bool changeSeen = false;
    for (size_t i = 0; i < stitches.size(); ++i) {
        // The first is the design's opening colour.
        if (i > 0 && stitches[i].command == uint8_t(EAbsStitchCommand::ColourChange)) {
            EXPECT_EQ(stitches[i].position, (PointI{230, 0}));
            changeSeen = true;
        }
        if (i > 0 && stitches[i].command == uint8_t(EAbsStitchCommand::Stitch)) {
            EXPECT_LE(std::abs(stitches[i].position.x - stitches[i - 1].position.x), 10) << i;
        }
    }
    EXPECT_TRUE(changeSeen);
}

TEST(PecStitchBlock, FeedsOfEveryFirstByteAfterAColourChangeAndAfterAStop)
{
    // Two 10-unit stitches; a colour change (FE B0 02), to another thread or to the same
    // one (a stop); a record opening with `first`, then 64, y's first byte and 00: as a
    // feed pair, a move of (100 + 256 * low nibble, 0); a zero stitch, a 10-unit stitch
    // and the end. y's byte has the flags of `first` (0x9_ plain, 0xA_ trim), or `y`.
    const auto file = [](std::uint8_t first, bool stop, int y = -1) {
        const auto yByte = static_cast<std::uint8_t>(y >= 0 ? y : 0x90 | (first & 0x30));
        Bytes f = PecFileAround({0xE0, 0x01, 0xB0, 0x01, 0x90, 0x00, 0x90, 0x00, 0x0A, 0x00, 0x0A, 0x00, 0xFE, 0xB0,
                                 0x02, first, 0x64, yByte, 0x00, 0x00, 0x00, 0x0A, 0x00, 0xFF},
                                1);
        if (stop)
            f[58] = f[57]; // the same thread again
        return f;
    };
    const CStitch kFirst{kStitchNormal, 10, 0};
    // 0xB0 after a stop, even with a plain y: the move with its trim, as other programs
    // read it.
    {
        CStitches store(1);
        ASSERT_EQ(LoadPec(file(0xB0, true, 0x90), store), LoadOk);
        const std::vector<CStitch> expected{kFirst,
                                            {kStitchNormal, 10, 0},
                                            {kStitchStop, 0, 0},
                                            {kStitchTrim, 0, 0},
                                            {kStitchJump, 80, 0},
                                            {kStitchJump, 20, 0},
                                            {kStitchNormal, 0, 0},
                                            {kStitchNormal, 10, 0},
                                            {kStitchEnd, 0, 0}};
        EXPECT_EQ(Records(store), expected);
    }
    for (const bool stop : {false, true}) {
        for (int first = 0x80; first <= 0xFF; ++first) {
            SCOPED_TRACE(testing::Message() << std::hex << first << (stop ? " after a stop" : " after a change"));
            CStitches store(1);
            const int status = LoadPec(file(static_cast<std::uint8_t>(first), stop), store);
            const int kind = first >> 4;
            if (kind < 0x9 || kind > 0xB) {
                // Stitches, the end and unknown commands: read or refused, never more.
                EXPECT_TRUE(status == LoadOk || status == LoadCorrupt);
                continue;
            }
            ASSERT_EQ(status, LoadOk);
            // A trim feed pair (0xA_, or 0xB_ with both flags) is the move a plain one
            // (0x9_) is; after a stop it also keeps its trim, after a colour change it
            // cuts nothing more.
            CStitches plain(1);
            ASSERT_EQ(LoadPec(file(static_cast<std::uint8_t>(0x90 | (first & 0x0F)), stop), plain), LoadOk);
            std::vector<CStitch> expected = Records(plain);
            ASSERT_GE(expected.size(), 4u);
            EXPECT_EQ(expected[2].type, stop ? kStitchStop : kStitchColour);
            if (kind != 0x9 && stop)
                expected.insert(expected.begin() + 3, CStitch{kStitchTrim, 0, 0});
            EXPECT_EQ(Records(store), expected);
        }
    }
}

TEST(PecStitchBlock, ALongMoveLandsWithOneZeroStitch)
{
    // Two stitches, then a trim and a move of 50 up (A0 00 AF CE: x 0, y -50 as block
    // trim feeds) landing with 00 00, then the end.
    const Bytes file = PecFileAround(
        {0xE0, 0x01, 0xB0, 0x01, 0x90, 0x00, 0x90, 0x00, 0x0A, 0x00, 0x0A, 0x00, 0xA0, 0x00, 0xAF, 0xCE, 0x00, 0x00, 0xFF},
        0);
    CStitches store(1);
    ASSERT_EQ(LoadPec(file, store), LoadOk);
    const Bytes saved = SavePec(store);
    const Bytes commands = BlockCommands(saved);
    ASSERT_GE(commands.size(), 7u);
    EXPECT_EQ(Bytes(commands.end() - 7, commands.end()), (Bytes{0xA0, 0x00, 0xAF, 0xCE, 0x00, 0x00, 0xFF}));
    // And that is where the saves settle.
    CStitches back(1);
    ASSERT_EQ(LoadPec(saved, back), LoadOk);
    EXPECT_EQ(SavePec(back), saved);
}

TEST(PecStitchBlock, TheBlockStartAsOtherProgramsWriteIt)
{
    // The block after the label and header: 00 00, length, 31 FF F0, width and height
    // (negative here: from the stitches), the two fixed words at 12 (byte-swapped or not),
    // at 16 a start jump of any flag nibble or none, then stitches 00 00, 03 05, 03 7B, a
    // colour change and 0D 7B.
    const auto block = [](const Bytes& words, const Bytes& start) {
        Bytes b{0x00, 0x00, 0x00, 0x00, 0x00, 0x31, 0xFF, 0xF0, 0x55, 0xFE, 0x6B, 0xFE};
        b.insert(b.end(), words.begin(), words.end());
        b.insert(b.end(), start.begin(), start.end());
        b.insert(b.end(), {0x00, 0x00, 0x03, 0x05, 0x03, 0x7B, 0xFE, 0xB0, 0x02, 0x0D, 0x7B, 0xFF});
        b[2] = static_cast<std::uint8_t>(b.size());
        return b;
    };
    const Bytes swapped{0x01, 0xE0, 0x01, 0xB0}, usual{0xE0, 0x01, 0xB0, 0x01};
    const std::vector<CStitch> expected{{kStitchNormal, 0, 0}, {kStitchNormal, 3, -5}, {kStitchNormal, 3, 5},
                                        {kStitchColour, 0, 0}, {kStitchNormal, 13, 5}, {kStitchEnd, 0, 0}};
    std::vector<Bytes> starts{{0xFE, 0x55, 0xFE, 0x6B}, {0xFD, 0xBC, 0xFE, 0x50}, {0x90, 0x00, 0x90, 0x00}, {}};
    for (int nibble = 0x8; nibble <= 0xF; ++nibble)
        starts.push_back({static_cast<std::uint8_t>(nibble << 4 | 0x0B), 0x12, 0xFE, 0x50});
    for (const Bytes& words : {swapped, usual})
        for (const Bytes& start : starts) {
            const Bytes whole = block(words, start);
            {
                ByteReader in(whole);
                CStitchBuildingArray records;
                ASSERT_EQ(ReadCardData(in, records, false, true).first, 0) << int(start.empty() ? 0 : start[0]);
                EXPECT_EQ(records.Records(), expected) << int(start.empty() ? 0 : start[0]);
            }
            // Cut at every byte: refused, or the records before the cut.
            for (size_t n = 0; n < whole.size(); ++n) {
                const Bytes cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(n));
                for (const bool standAlone : {false, true}) {
                    ByteReader in(cut);
                    CStitchBuildingArray records;
                    const int status = ReadCardData(in, records, false, standAlone).first;
                    ASSERT_TRUE(status == 0 || status == LoadUnrecognizedExtension || status == LoadCorrupt) << n;
                    if (status != 0 || !standAlone)
                        continue;
                    const auto& got = records.Records();
                    ASSERT_LE(got.size(), expected.size()) << n;
                    for (size_t i = 0; i + 1 < got.size(); ++i)
                        ASSERT_EQ(got[i], expected[i]) << n << " " << i << " " << int(start.empty() ? 0 : start[0]) << " " << int(words[0]);
                }
            }
        }
    // As a whole file, the swapped words read as the usual ones.
    CStitches a(1), b(1);
    const Bytes first = block(swapped, starts[1]), second = block(usual, starts[0]);
    ASSERT_EQ(LoadPec(PecFileAround(Bytes(first.begin() + 12, first.end()), 1), a), LoadOk);
    ASSERT_EQ(LoadPec(PecFileAround(Bytes(second.begin() + 12, second.end()), 1), b), LoadOk);
    EXPECT_EQ(Records(a), Records(b));
}

// Byte layouts and round trips of the DST, EXP, 10O, XXX and JEF files.
#include "StitchFormats/JanomeJef.h"
#include "StitchFormats/MachinePalettes.h"
#include "StitchFormats/SaveInformation.h"
#include "StitchFormats/TajimaTriplets.h"
#include "StitchFormatsTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

using namespace StitchFormatsTest;

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Tail(const Bytes& b, size_t from) { return Bytes(b.begin() + static_cast<std::ptrdiff_t>(from), b.end()); }

int LoadBytes(CStitches& store, Format format, const Bytes& bytes)
{
    Archivers::MemoryStreamRW stream(bytes);
    DesignInfo info;
    return store.Load(stream, format, DesignDecodingSupport{}, info);
}

// Saves the records, loads them back and returns the loaded records.
std::vector<CStitch> RoundTrip(Format format, const std::vector<CStitch>& records, const std::vector<unsigned>& colours,
                               int* status = nullptr)
{
    CStitches store(1);
    Fill(store, records, colours);
    MemoryRetriever r;
    EXPECT_EQ(store.Save(r, format, nullptr, nullptr), SaveOk);
    CStitches back(1);
    const int s = LoadBytes(back, format, r.Bytes());
    if (status)
        *status = s;
    EXPECT_EQ(s, LoadOk);
    return Records(back);
}

} // namespace

TEST(TajimaFile, TripletsAreBalancedTernary)
{
    CStitches store(1);
    Fill(store, {{kStitchNormal, 5, -13}, {kStitchJump, 3, 0}, {kStitchNormal, 127, 0}, {kStitchEnd, 0, 0}}, {0});
    MemoryRetriever r;
    auto options = MakeSaveInformation(false);
    options->SetS("Filename", "/designs/Rose.dst");
    ASSERT_EQ(store.Save(r, Tajima, options.get(), nullptr), SaveOk);
    const Bytes& b = r.Bytes();
    ASSERT_EQ(b.size(), 512u + 3 * 6 + 1);
    // Label line: "LA:", the name padded to 16, CR.
    EXPECT_EQ(std::string(b.begin(), b.begin() + 20), std::string("LA:Rose            \r"));
    EXPECT_EQ(std::string(b.begin() + 20, b.begin() + 31), std::string("ST:      4\r"));
    EXPECT_EQ(std::string(b.begin() + 84, b.begin() + 94), std::string("AY:     0\r"));
    EXPECT_EQ(b[124], 0x1A);
    const Bytes data = Tail(b, 512);
    const Bytes expected{
        0x00, 0x00, 0x83, // zero jump opening the data
        0x56, 0x42, 0x03, // (5, -13): x +9 -3 -1, y -9 -3 -1
        0x00, 0x01, 0x83, // jump (3, 0)
        0x04, 0x08, 0x07, // 127 halved: (63, 0) = x +81 -27 +9
        0x05, 0x08, 0x07, // then (64, 0) = x +81 -27 +9 +1
        0x00, 0x00, 0xF3, 0x1A}; // end triplet and EOF byte
    EXPECT_EQ(data, expected);
    // 127 is too long for one triplet: 63 then 64.
    CStitches back(1);
    ASSERT_EQ(LoadBytes(back, Tajima, b), LoadOk);
    const auto rec = Records(back);
    ASSERT_GE(rec.size(), 4u);
    EXPECT_EQ(rec[2], (CStitch{kStitchNormal, 63, 0}));
    EXPECT_EQ(rec[3], (CStitch{kStitchNormal, 64, 0}));
}

TEST(TajimaFile, ExtentLinesAreRightAligned)
{
    CStitches store(1);
    Fill(store, {{kStitchJump, -100, 0}, {kStitchJump, -100, 0}, {kStitchJump, -100, 0}, {kStitchNormal, 100, 0},
                 {kStitchNormal, 100, 0}, {kStitchNormal, 100, 0}, {kStitchNormal, 100, 0}, {kStitchNormal, 100, 0},
                 {kStitchNormal, 100, 0}, {kStitchNormal, 100, 0}, {kStitchNormal, 100, 0}, {kStitchEnd, 0, 0}},
         {0});
    MemoryRetriever r;
    ASSERT_EQ(store.Save(r, Tajima, nullptr, nullptr), SaveOk);
    const Bytes& b = r.Bytes();
    EXPECT_EQ(std::string(b.begin(), b.begin() + 20), "LA:" + std::string(16, ' ') + "\r"); // no name
    EXPECT_EQ(std::string(b.begin() + 38, b.begin() + 47), "+X:  500\r");
    EXPECT_EQ(std::string(b.begin() + 47, b.begin() + 56), "-X:  300\r");
    EXPECT_EQ(std::string(b.begin() + 114, b.begin() + 124), "PD:******\r");
}

TEST(TajimaFile, ColourChangesStopsAndTrimsRoundTrip)
{
    const auto rec = RoundTrip(Tajima,
                               {{kStitchNormal, 10, 0}, {kStitchColour, 0, 0}, {kStitchNormal, 10, 0}, {kStitchStop, 0, 0},
                                {kStitchNormal, 10, 0}, {kStitchTrim, 0, 0}, {kStitchJump, 40, 0}, {kStitchNormal, 1, 0},
                                {kStitchEnd, 0, 0}},
                               {1, 2, 3});
    // The stop comes back as a colour change; the trim signal as a trim before its jumps.
    const std::vector<CStitch> expected{{kStitchNormal, 10, 0}, {kStitchColour, 0, 0}, {kStitchNormal, 10, 0},
                                        {kStitchColour, 0, 0},  {kStitchNormal, 10, 0}, {kStitchTrim, 0, 0},
                                        {kStitchJump, 3, 0},    {kStitchJump, -2, 0},   {kStitchJump, -1, 0},
                                        {kStitchJump, 40, 0},   {kStitchNormal, 1, 0},  {kStitchEnd, 0, 0}};
    EXPECT_EQ(rec, expected);
}

TEST(TajimaFile, TrimsComeInWhereInsertTrimPutsThem)
{
    // Jumps of every length (zero ones are dropped on reading) after stitches and colour
    // changes: the reader's trims are those InsertTrim gives for the other records.
    std::mt19937 rng(8);
    std::vector<CStitch> records;
    bool sewn = true;
    for (int i = 0; i < 3000; ++i) {
        const int r = static_cast<int>(rng() % 10);
        // A block that sews nothing reads back as a stop: each block sews.
        if (r == 4 && !sewn)
            records.push_back(CStitch{kStitchNormal, 4, -3});
        records.push_back(r < 4    ? CStitch{kStitchJump, static_cast<std::int8_t>(r == 0 ? 0 : 9), 0}
                          : r == 4 ? CStitch{kStitchColour, 0, 0}
                                   : CStitch{kStitchNormal, 4, -3});
        sewn = r > 4 || (sewn && r < 4);
    }
    records.push_back(CStitch{kStitchEnd, 0, 0});
    // The records one triplet each, as other programs write them (the writer puts short
    // travels so that no trim is read).
    Bytes file(512, ' ');
    for (const CStitch& r : records) {
        file.resize(file.size() + 3);
        std::uint8_t* t = file.data() + file.size() - 3;
        if (r.type == kStitchColour || r.type == kStitchEnd) {
            t[0] = t[1] = 0;
            t[2] = r.type == kStitchColour ? 0xC3 : 0xF3;
        } else {
            DstTriplets::PutTriplet(t, r.dx, r.dy, r.type == kStitchJump);
        }
    }
    CStitches back(1);
    ASSERT_EQ(LoadBytes(back, Tajima, file), LoadOk);
    const std::vector<CStitch> loaded = Records(back);
    std::vector<CStitch> untrimmed;
    for (const CStitch& r : loaded)
        if (r.type != kStitchTrim)
            untrimmed.push_back(r);
    ASSERT_GT(loaded.size(), untrimmed.size());
    CStitches expected(1);
    Fill(expected, untrimmed, {0});
    expected.InsertTrim();
    EXPECT_EQ(loaded, Records(expected));

    // Written by the writer, the same records read back without a trim, each needle
    // point in its place.
    const std::vector<CStitch> written = RoundTrip(Tajima, records, std::vector<unsigned>(3000, 0));
    const auto needlePoints = [](const std::vector<CStitch>& v) {
        std::vector<std::pair<int, int>> points;
        int x = 0, y = 0;
        for (const CStitch& r : v) {
            EXPECT_NE(r.type, kStitchTrim);
            x += r.dx, y += r.dy;
            if (r.type != kStitchJump)
                points.emplace_back(x, y);
        }
        return points;
    };
    EXPECT_EQ(needlePoints(written), needlePoints(untrimmed));
}

TEST(TajimaFile, ManyColourChangesStayReadable)
{
    // 120 colour changes: the store's colour check must still pass.
    std::vector<CStitch> records;
    for (int i = 0; i < 120; ++i) {
        records.push_back({kStitchNormal, 5, 5});
        records.push_back({kStitchColour, 0, 0});
    }
    records.push_back({kStitchNormal, 5, 5});
    records.push_back({kStitchEnd, 0, 0});
    int status = -1;
    const auto rec = RoundTrip(Tajima, records, std::vector<unsigned>(121, 0), &status);
    EXPECT_EQ(status, LoadOk);
    EXPECT_EQ(rec.size(), records.size());
}

TEST(TajimaFile, ControlTripletsAndRepeatedColourChanges)
{
    CStitches store(1);
    Fill(store,
         {{kStitchNormal, 1, 0}, {kStitchColour, 0, 0}, {kStitchStop, 0, 0}, {kStitchTrim, 0, 0}, {kStitchEnd, 0, 0}},
         {0, 0});
    MemoryRetriever r;
    ASSERT_EQ(store.Save(r, Tajima, nullptr, nullptr), SaveOk);
    EXPECT_EQ(Tail(r.Bytes(), 512), (Bytes{0x00, 0x00, 0x83,      // zero jump opening the data
                                           0x01, 0x00, 0x03,      // stitch (1, 0): x +1
                                           0x00, 0x00, 0xC3,      // colour change
                                           0x00, 0x00, 0xC3,      // the stop, written as a colour change
                                           0x00, 0x01, 0x83,      // trim signal: jump x +3
                                           0x01, 0x02, 0x83,      //   jump x -2 (+1 -3)
                                           0x02, 0x00, 0x83,      //   jump x -1
                                           0x00, 0x00, 0xF3, 0x1A})); // end triplet and EOF byte
    // Two colour-change triplets in a row sew nothing between them: the first can only
    // be a stop, and loads as one, before the colour change.
    Bytes file(512, ' ');
    const Bytes data{0x01, 0x00, 0x03, 0x00, 0x00, 0xC3, 0x00, 0x00, 0xC3, 0x01, 0x00, 0x03, 0x00, 0x00, 0xF3};
    file.insert(file.end(), data.begin(), data.end());
    CStitches back(1);
    ASSERT_EQ(LoadBytes(back, Tajima, file), LoadOk);
    EXPECT_EQ(Records(back), (std::vector<CStitch>{{kStitchNormal, 1, 0}, {kStitchStop, 0, 0}, {kStitchColour, 0, 0},
                                                   {kStitchNormal, 1, 0}, {kStitchEnd, 0, 0}}));
    EXPECT_EQ(back.GetNumberColours(), 2);
}

namespace {

// A file of stitches with a colour change after each but the last, in one format's bytes.
struct ChangesFile {
    Format format;
    Bytes head, stitch, change, tail;
    Bytes Make(int changes) const
    {
        Bytes file = head;
        for (int k = 0; k < changes; ++k) {
            file.insert(file.end(), stitch.begin(), stitch.end());
            file.insert(file.end(), change.begin(), change.end());
        }
        file.insert(file.end(), stitch.begin(), stitch.end());
        file.insert(file.end(), tail.begin(), tail.end());
        return file;
    }
};

const ChangesFile kDstChanges{Tajima, Bytes(512, ' '), {0x01, 0x00, 0x03}, {0x00, 0x00, 0xC3}, {0x00, 0x00, 0xF3}};
const ChangesFile k10oChanges{Toyota, {}, {0x80, 0x01, 0x01}, {0x85, 0x00, 0x00}, {0x87, 0x00, 0x00}};

} // namespace

TEST(MachineFiles, UnnamedThreadsCycleThroughTheOldPalette)
{
    // Colour k takes old-palette number (k mod 28) + 1: DST, 10O, and XXX without a
    // trailer when every change names the next slot.
    const ChangesFile cases[] = {
        kDstChanges,
        k10oChanges,
        {Xxx, Bytes(256, 0), {0x01, 0x01}, {0x7F, 0x08, 0x00, 0x00}, {0x7F, 0x7F}},
    };
    for (const ChangesFile& c : cases) {
        CStitches store(1);
        ASSERT_EQ(LoadBytes(store, c.format, c.Make(30)), LoadOk) << c.format;
        ASSERT_EQ(store.GetNumberColours(), 31) << c.format;
        for (int k : {0, 1, 27, 28, 29, 30})
            EXPECT_EQ(store.GetColour(k), GetBrennRGB(k % 28 + 1)) << c.format << " colour " << k;
    }
}

TEST(MachineFiles, ColourChangesUpToTheSystemLimit)
{
    // 2,000 colours load; one colour more is corrupt data.
    const ChangesFile cases[] = {kDstChanges, k10oChanges, {Melco, {}, {0x01, 0x01}, {0x80, 0x01, 0x00, 0x00}, {}}};
    for (const ChangesFile& c : cases)
        for (const int changes : {1999, 2000}) {
            CStitches store(1);
            EXPECT_EQ(LoadBytes(store, c.format, c.Make(changes)), changes < 2000 ? LoadOk : LoadCorrupt)
                << c.format << " " << changes;
        }
}

TEST(MachineFiles, FilesWithoutStitchesAreCorrupt)
{
    const struct {
        Format format;
        Bytes bytes;
    } cases[] = {
        {Tajima, {}}, {Tajima, Bytes(512, ' ')}, {Melco, {}}, {Toyota, {}}, {Xxx, {}}, {Xxx, Bytes(256, 0)},
    };
    for (const auto& c : cases) {
        CStitches store(1);
        EXPECT_EQ(LoadBytes(store, c.format, c.bytes), LoadCorrupt) << c.format << " of " << c.bytes.size();
    }
}

TEST(TajimaFile, ObjectFilesAreRefused)
{
    Bytes b(600, 0);
    const std::string marker = "SColourStitch";
    std::copy(marker.begin(), marker.end(), b.begin() + 100);
    CStitches store(1);
    EXPECT_EQ(LoadBytes(store, Tajima, b), LoadCorrupt);
}

// Travels of three jumps and a landing stitch after a stitch, and longer ones, starting on
// every record around the writers' block edges, after stitches or after records that fill
// the room a block has for them (trims): the short ones read back as two jumps and a
// stitch without a trim, the long ones with one trim, every needle point in place.
TEST(TajimaFile, TravelsAroundTheWritersBlockEdgesKeepTheirNeedlePointsAndTrims)
{
    for (const Format format : {Tajima, Melco})
        for (const bool longer : {false, true})
            for (const bool filled : {false, true}) {
                SCOPED_TRACE(std::to_string(static_cast<int>(format)) + (longer ? " longer" : " short") +
                             (filled ? " filled" : ""));
                std::vector<CStitch> records;
                int travels = 0;
                for (int start = 4080; start < 4110; ++start) {
                    // There and back, so that the design stays small.
                    const auto way = static_cast<std::int8_t>(travels % 2 == 0 ? 1 : -1);
                    while (static_cast<int>(records.size()) < start + 12 * travels) {
                        const auto step = static_cast<std::int8_t>(records.size() % 2 ? 1 : -1);
                        if (filled)
                            records.push_back(CStitch{kStitchTrim, 0, 0});
                        if (!filled || format == Melco)
                            records.push_back(CStitch{kStitchNormal, static_cast<std::int8_t>(3 * step), step});
                    }
                    records.push_back(CStitch{kStitchNormal, 2, 0});
                    for (int k = 0; k < (longer ? 6 : 3); ++k)
                        records.push_back(CStitch{kStitchJump, static_cast<std::int8_t>(80 * way), -2});
                    records.push_back(CStitch{kStitchNormal, static_cast<std::int8_t>(60 * way), 0});
                    ++travels;
                }
                records.push_back(CStitch{kStitchEnd, 0, 0});
                const std::vector<CStitch> back = RoundTrip(format, records, {0});
                const auto needlePoints = [](const std::vector<CStitch>& v, int& trims) {
                    std::vector<std::pair<int, int>> points;
                    int x = 0, y = 0;
                    trims = 0;
                    for (const CStitch& r : v) {
                        trims += r.type == kStitchTrim;
                        x += r.dx, y += r.dy;
                        if (r.type == kStitchNormal)
                            points.emplace_back(x, y);
                    }
                    return points;
                };
                int trimsWritten = 0, trimsRead = 0;
                EXPECT_EQ(needlePoints(back, trimsRead), needlePoints(records, trimsWritten));
                if (!filled) {
                    EXPECT_EQ(trimsRead, longer ? travels : 0);
                }
            }
}

TEST(MelcoFile, EscapesForColourJumpAndTrim)
{
    // Colour change with its zero pair, then a jump of 20.
    CStitches a(1);
    ASSERT_EQ(LoadBytes(a, Melco, {0x05, 0x00, 0x80, 0x01, 0x00, 0x00, 0x80, 0x04, 0x14, 0x00, 0x01, 0x00}), LoadOk);
    EXPECT_EQ(Records(a), (std::vector<CStitch>{{kStitchNormal, 5, 0}, {kStitchColour, 0, 0}, {kStitchJump, 20, 0},
                                                {kStitchNormal, 1, 0}, {kStitchEnd, 0, 0}}));
    EXPECT_EQ(a.GetNumberColours(), 2);
    // Stitches then three escaped jumps: one trim, three jumps; a fourth adds no trim.
    CStitches b(1);
    ASSERT_EQ(LoadBytes(b, Melco, {0x01, 0x01, 0x80, 0x04, 0x05, 0x00, 0x80, 0x04, 0x05, 0x00, 0x80, 0x04, 0x05, 0x00,
                                    0x80, 0x04, 0x05, 0x00}),
              LoadOk);
    const auto rb = Records(b);
    ASSERT_EQ(rb.size(), 7u);
    EXPECT_EQ(rb[1].type, kStitchTrim);
    EXPECT_EQ(rb[5].type, kStitchJump);
}

TEST(MelcoFile, ADiagonalStitchAfterAColourChangeIsKept)
{
    // (10, -10) adds up to zero but is a real stitch: it must not vanish.
    CStitches a(1);
    ASSERT_EQ(LoadBytes(a, Melco, {0x05, 0x00, 0x80, 0x01, 0x0A, 0xF6, 0x03, 0x00}), LoadOk);
    EXPECT_EQ(Records(a), (std::vector<CStitch>{{kStitchNormal, 5, 0}, {kStitchColour, 0, 0}, {kStitchNormal, 10, -10},
                                                {kStitchNormal, 3, 0}, {kStitchEnd, 0, 0}}));
    // A trailing colour change is undone: one colour fewer than changes plus one.
    CStitches b(1);
    ASSERT_EQ(LoadBytes(b, Melco, {0x05, 0x00, 0x80, 0x01, 0x00, 0x00}), LoadOk);
    EXPECT_EQ(Records(b), (std::vector<CStitch>{{kStitchNormal, 5, 0}, {kStitchNormal, 0, 0}, {kStitchEnd, 0, 0}}));
    EXPECT_EQ(b.GetNumberColours(), 1);
}

TEST(MelcoFile, RoundTripKeepsStitchesColoursAndTrims)
{
    const std::vector<CStitch> in{{kStitchNormal, 10, -10}, {kStitchColour, 0, 0}, {kStitchNormal, 20, 5},
                                  {kStitchTrim, 0, 0},      {kStitchJump, 30, 0},  {kStitchNormal, -7, 7},
                                  {kStitchEnd, 0, 0}};
    const auto rec = RoundTrip(Melco, in, {1, 2});
    // The trim goes as the format's own trim code, so it comes back as it was.
    EXPECT_EQ(rec, in);
    // A stitch straight after a trim goes as the jump behind the trim code and a needle
    // point where it lands.
    CStitches store(1);
    Fill(store, {{kStitchNormal, 1, 0}, {kStitchTrim, 0, 0}, {kStitchNormal, 30, 0}, {kStitchEnd, 0, 0}}, {0});
    MemoryRetriever r;
    ASSERT_EQ(store.Save(r, Melco, nullptr, nullptr), SaveOk);
    EXPECT_EQ(r.Bytes(), (Bytes{0x01, 0x00,             // stitch (1, 0)
                                0x80, 0x80, 0x07, 0x00, // trim code
                                0x1E, 0x00,             // the jump it is followed by
                                0x00, 0x00}));          // the needle point there
    CStitches back(1);
    ASSERT_EQ(LoadBytes(back, Melco, r.Bytes()), LoadOk);
    EXPECT_EQ(Records(back), (std::vector<CStitch>{{kStitchNormal, 1, 0}, {kStitchTrim, 0, 0}, {kStitchJump, 30, 0},
                                                   {kStitchNormal, 0, 0}, {kStitchEnd, 0, 0}}));
}

TEST(ToyotaFile, FlagByteCarriesSignsAndKind)
{
    CStitches a(1);
    ASSERT_EQ(LoadBytes(a, Toyota, {0x60, 0x05, 0x03, 0x10, 0x00, 0x7F, 0x85, 0, 0, 0x87, 0, 0, 0x80, 1, 1}), LoadOk);
    EXPECT_EQ(Records(a), (std::vector<CStitch>{{kStitchNormal, -3, -5}, {kStitchJump, 127, 0}, {kStitchColour, 0, 0},
                                                {kStitchEnd, 0, 0}}));
    EXPECT_EQ(a.GetNumberColours(), 2);
    EXPECT_EQ(a.GetColour(1), GetBrennRGB(2));
    const std::vector<CStitch> in{{kStitchNormal, -3, 4}, {kStitchJump, 50, -50}, {kStitchStop, 0, 0},
                                  {kStitchTrim, 0, 0},    {kStitchColour, 0, 0}, {kStitchNormal, 1, 1},
                                  {kStitchEnd, 0, 0}};
    EXPECT_EQ(RoundTrip(Toyota, in, {1, 2}), in);
}

TEST(XxxFile, ShortAndLongStitchForms)
{
    CStitches store(1);
    Fill(store, {{kStitchNormal, 120, -127}, {kStitchNormal, 121, 0}, {kStitchEnd, 0, 0}}, {0x0000FF});
    MemoryRetriever r;
    ASSERT_EQ(store.Save(r, Xxx, nullptr, nullptr), SaveOk);
    const Bytes& b = r.Bytes();
    const Bytes data(b.begin() + 256, b.begin() + 256 + 7);
    EXPECT_EQ(data, (Bytes{0x78, 0x81, 0x7D, 0x79, 0x00, 0x00, 0x00}));
    // Trailer offset at 252 points at the end code.
    const std::uint32_t trailer = b[252] | (b[253] << 8) | (b[254] << 16) | (b[255] << 24);
    EXPECT_EQ(b[trailer], 0x7F);
    EXPECT_EQ(b[trailer + 1], 0x7F);
}

TEST(XxxFile, CollinearJumpsMergeIntoOneLongMove)
{
    CStitches store(1);
    Fill(store, {{kStitchJump, 10, 0}, {kStitchJump, 20, 0}, {kStitchJump, 30, 0}, {kStitchNormal, 5, 0},
                 {kStitchEnd, 0, 0}},
         {0});
    MemoryRetriever r;
    ASSERT_EQ(store.Save(r, Xxx, nullptr, nullptr), SaveOk);
    // The jumps go as one long jump; the needle point after them is a stitch of its own.
    EXPECT_EQ(Bytes(r.Bytes().begin() + 256, r.Bytes().begin() + 263), (Bytes{0x7E, 60, 0, 0, 0, 0x05, 0x00}));
    CStitches back(1);
    ASSERT_EQ(LoadBytes(back, Xxx, r.Bytes()), LoadOk);
    int x = 0, needles = 0;
    for (const CStitch& rec : Records(back)) {
        x += rec.dx;
        needles += rec.type == kStitchNormal;
    }
    EXPECT_EQ(x, 65);
    EXPECT_EQ(needles, 1);
}

TEST(XxxFile, NeedlePointsInTheJumpsDirectionStayThroughEverySave)
{
    // A 60 mm jump into the last block, whose 21 needle points go on the same way.
    std::vector<CStitch> in{{kStitchNormal, 10, 10}, {kStitchNormal, 10, 0}, {kStitchColour, 0, 0}};
    for (int k = 0; k < 5; ++k)
        in.push_back({kStitchJump, 120, 0});
    for (int k = 0; k < 21; ++k)
        in.push_back({kStitchNormal, 10, 0});
    in.push_back({kStitchEnd, 0, 0});
    const auto needles = [](const std::vector<CStitch>& records) {
        return std::count_if(records.begin(), records.end(), [](CStitch r) { return r.type == kStitchNormal; });
    };
    CStitches store(1);
    Fill(store, in, {0x0000FF, 0xFF0000});
    std::vector<Bytes> saves;
    for (int save = 0; save < 3; ++save) {
        SCOPED_TRACE(save);
        MemoryRetriever r;
        ASSERT_EQ(store.Save(r, Xxx, nullptr, nullptr), SaveOk);
        saves.push_back(r.Bytes());
        CStitches back(1);
        ASSERT_EQ(LoadBytes(back, Xxx, r.Bytes()), LoadOk);
        const auto records = Records(back);
        EXPECT_EQ(needles(records), 23);
        Fill(store, records, {back.GetColour(0), back.GetColour(1)});
    }
    EXPECT_EQ(saves[1], saves[0]);
    EXPECT_EQ(saves[2], saves[1]);
}

TEST(XxxFile, ColourCodesNameTrailerSlots)
{
    // Colours red, blue, red: two slots; the first change uses "next", the second names slot 0.
    CStitches store(1);
    Fill(store, {{kStitchNormal, 1, 0}, {kStitchColour, 0, 0}, {kStitchNormal, 1, 0}, {kStitchColour, 0, 0},
                 {kStitchNormal, 1, 0}, {kStitchEnd, 0, 0}},
         {0x0000FF, 0xFF0000, 0x0000FF});
    MemoryRetriever r;
    ASSERT_EQ(store.Save(r, Xxx, nullptr, nullptr), SaveOk);
    const Bytes& b = r.Bytes();
    EXPECT_EQ(Bytes(b.begin() + 258, b.begin() + 262), (Bytes{0x7F, 0x08, 0x00, 0x00}));
    EXPECT_EQ(Bytes(b.begin() + 264, b.begin() + 268), (Bytes{0x7F, 0x09, 0x00, 0x00}));
    CStitches back(1);
    ASSERT_EQ(LoadBytes(back, Xxx, b), LoadOk);
    ASSERT_EQ(back.GetNumberColours(), 3);
    EXPECT_EQ(back.GetColour(1), 0xFF0000u);
    EXPECT_EQ(back.GetColour(2), 0x0000FFu);
}

TEST(XxxFile, ColourCodeAfterColourCodeCollapses)
{
    Bytes b(256, 0);
    const Bytes data{0x01, 0x01, 0x7F, 0x0A, 0x00, 0x00, 0x7F, 0x0B, 0x05, 0x05, 0x7F, 0x7F};
    b.insert(b.end(), data.begin(), data.end());
    CStitches store(1);
    ASSERT_EQ(LoadBytes(store, Xxx, b), LoadOk);
    EXPECT_EQ(Records(store), (std::vector<CStitch>{{kStitchNormal, 1, 1}, {kStitchColour, 0, 0}, {kStitchJump, 5, 5},
                                                    {kStitchEnd, 0, 0}}));
    ASSERT_EQ(store.GetNumberColours(), 2);
    EXPECT_EQ(store.GetColour(1), GetBrennRGB(3)); // slot 2 of the old palette
}

TEST(JefFile, LongJumpsAndColourChangeWords)
{
    Bytes out;
    ByteWriter w;
    EXPECT_EQ(InsertSewLongJump(w, 130, 0), 6);
    EXPECT_EQ(w.Bytes(), (Bytes{0x80, 0x02, 43, 0, 0x80, 0x02, 43, 0, 0x80, 0x02, 44, 0}));
    const std::vector<CStitch> in{{kStitchJump, 60, 0}, {kStitchNormal, 10, 10}, {kStitchColour, 0, 0},
                                  {kStitchNormal, 0, 0}, {kStitchNormal, -5, 3}, {kStitchEnd, 0, 0}};
    const auto rec = RoundTrip(Jef, in, {0x000000, 0xFFFFFF});
    // The zero word belongs to the colour change; a stitch of length zero after it is a
    // word of its own. The reader appends no end record.
    EXPECT_EQ(rec, (std::vector<CStitch>{{kStitchJump, 60, 0}, {kStitchNormal, 10, 10}, {kStitchColour, 0, 0},
                                         {kStitchNormal, 0, 0}, {kStitchNormal, -5, 3}}));
    EXPECT_EQ(RoundTrip(Jef, {{kStitchNormal, 10, 10}, {kStitchColour, 0, 0}, {kStitchNormal, -5, 3}, {kStitchEnd, 0, 0}},
                        {0x000000, 0xFFFFFF}),
              (std::vector<CStitch>{{kStitchNormal, 10, 10}, {kStitchColour, 0, 0}, {kStitchNormal, -5, 3}}));
}

TEST(JefFile, HeaderForTheDefaultHoop)
{
    CStitches store(1);
    Fill(store, {{kStitchNormal, 100, 100}, {kStitchNormal, 100, 100}, {kStitchEnd, 0, 0}}, {0x000000});
    MemoryRetriever r;
    auto options = MakeSaveInformation(false);
    options->SetS("JEFSaveTime", "20240102030405");
    ASSERT_EQ(store.Save(r, Jef, options.get(), nullptr), SaveOk);
    const Bytes& b = r.Bytes();
    auto u32 = [&](size_t at) { return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (std::uint32_t(b[at + 3]) << 24); };
    EXPECT_EQ(u32(0), 124u);  // stitch data at 116 + 8
    EXPECT_EQ(u32(4), 20u);   // hoop id 10 is a version-20 hoop
    EXPECT_EQ(std::string(b.begin() + 8, b.begin() + 22), "20240102030405");
    EXPECT_EQ(u32(24), 1u);   // colours
    EXPECT_EQ(u32(28), 3u);   // two stitches and the end word
    EXPECT_EQ(u32(32), 3u);   // hoop code
    EXPECT_EQ(u32(44), 200u); // right extent
    EXPECT_EQ(static_cast<int>(u32(52)), 550);         // 110 x 110 margins: 550 + min x
    EXPECT_EQ(static_cast<int>(u32(56)), 550 - 200);   // version 20: 550 - max x
    EXPECT_EQ(static_cast<int>(u32(68)), 250);         // 50 x 50 block present
    EXPECT_EQ(u32(116), 1u);                           // black is palette entry 0
    EXPECT_EQ(u32(120), 13u);
}

TEST(JefFile, LeadingJumpsAndAColourChangeBeforeAnyRecord)
{
    auto file = [](const Bytes& data) {
        ByteWriter w;
        w.Put32(116 + 8 * 2); // stitch data offset
        w.Put32(20);          // version
        w.Fill('0', 14);      // save time
        w.Fill(0, 2);
        w.Put32(2);           // colours
        w.Put32(0);           // word count: not read
        w.Put32(3);           // hoop code
        w.Fill(0, 116 - 36);  // extents and margin blocks: not read
        w.Put32(1), w.Put32(3);   // thread indices
        w.Put32(13), w.Put32(13); // thread types
        w.Put(data.data(), data.size());
        return w.Bytes();
    };
    struct Case {
        Bytes data;
        std::vector<CStitch> records;
        int colours;
    } cases[] = {
        // 180 units of leading jumps come back in pieces of at most 80.
        {{0x80, 0x02, 0x3C, 0x00, 0x80, 0x02, 0x3C, 0x00, 0x80, 0x02, 0x3C, 0x00, // three jumps (60, 0)
          0x0A, 0x00,                                                             // stitch (10, 0)
          0x80, 0x10},                                                            // end
         {{kStitchJump, 80, 0}, {kStitchJump, 80, 0}, {kStitchJump, 20, 0}, {kStitchNormal, 10, 0}},
         1},
        // A colour change before any record only moves the thread index on; its zero
        // word goes with it.
        {{0x80, 0x01, 0x00, 0x00, // colour change, zero word
          0x0A, 0x00,             // stitch (10, 0)
          0x80, 0x10},            // end
         {{kStitchNormal, 10, 0}},
         1},
    };
    for (const Case& c : cases) {
        CStitches store(1);
        ASSERT_EQ(LoadBytes(store, Jef, file(c.data)), LoadOk);
        EXPECT_EQ(Records(store), c.records);
        ASSERT_EQ(store.GetNumberColours(), c.colours);
        EXPECT_EQ(store.GetColour(0), GetExtendedSewRGB(0));
    }
}

TEST(JefFile, MarginBlocksByFitClass)
{
    auto u32 = [](const Bytes& b, size_t at) {
        return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (std::uint32_t(b[at + 3]) << 24);
    };
    // 40 x 40 mm in the default hoop: all four blocks, the last repeating the 140 x 200 one.
    {
        CStitches store(1);
        Fill(store, {{kStitchNormal, 100, 100}, {kStitchNormal, 100, 100}, {kStitchEnd, 0, 0}}, {0});
        MemoryRetriever r;
        ASSERT_EQ(store.Save(r, Jef, nullptr, nullptr), SaveOk);
        const Bytes& b = r.Bytes();
        const std::uint32_t v20[4] = {700 + 0, 1000 - 200, 700 - 200, 1000 + 0}; // minX, maxX, maxY, minY
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(u32(b, 84 + 4 * i), v20[i]) << i;  // 140 x 200 margins
            EXPECT_EQ(u32(b, 100 + 4 * i), v20[i]) << i; // version 20 repeats them
        }
    }
    // 120 x 190 mm centred in the 140 x 200 hoop: it fits, but in version 20 only a
    // largest y of at most 700 gives class C, so all four blocks are -1.
    {
        std::vector<CStitch> records(10, CStitch{kStitchJump, -60, -95});
        records.insert(records.end(), 20, CStitch{kStitchNormal, 60, 95});
        records.push_back({kStitchEnd, 0, 0});
        CStitches store(1);
        Fill(store, records, {0});
        auto options = MakeSaveInformation(false);
        options->SetI("JEFSaveHoopWidth", 140);
        options->SetI("JEFSaveHoopHeight", 200);
        options->SetI("JEFSaveMachineType", 0);
        options->SetI("JEFSaveHoopID", 11);
        options->SetB("JEFSaveRotate90", false);
        MemoryRetriever r;
        ASSERT_EQ(store.Save(r, Jef, options.get(), nullptr), SaveOk);
        const Bytes& b = r.Bytes();
        EXPECT_EQ(u32(b, 4), 20u);  // version
        EXPECT_EQ(u32(b, 32), 2u);  // hoop code of id 11
        for (size_t at = 52; at < 116; at += 4)
            EXPECT_EQ(u32(b, at), 0xFFFFFFFFu) << at;
    }
}

TEST(JefFile, HoopShapesRefuseDesignsOutside)
{
    CStitches store(1);
    Fill(store, {{kStitchNormal, 100, 100}, {kStitchNormal, 100, 100}, {kStitchEnd, 0, 0}}, {0});
    EXPECT_FALSE(DesignFitJanomeHoop(14, store));
    EXPECT_TRUE(DesignFitJanomeHoop(28, store));
    EXPECT_TRUE(DesignFitJanomeHoop(51, store));
    EXPECT_TRUE(DesignFitJanomeHoop(10, store));
    EXPECT_FALSE(DesignFitJanomeHoop(45, store)); // 34 mm circle: (200, 200) is outside
    MemoryRetriever r;
    auto options = MakeSaveInformation(false);
    options->SetI("JEFSaveHoopWidth", 34);
    options->SetI("JEFSaveHoopHeight", 34);
    options->SetI("JEFSaveMachineType", 0);
    options->SetI("JEFSaveHoopID", 14);
    options->SetB("JEFSaveRotate90", false);
    EXPECT_EQ(store.Save(r, Jef, options.get(), nullptr), SaveTooLarge);
    EXPECT_TRUE(r.streams.empty());
}

TEST(JefFile, SmallestUsualHoopHoldsTheExtent)
{
    const struct {
        int width, height; // 0.1 mm
        JanomeHoopId hoop;
    } cases[] = {
        {1, 1, 13},       {500, 500, 13},   {501, 400, 0},    {1000, 900, 8},   {1000, 1000, 10},
        {1260, 1100, 10}, {1300, 1300, 1},  {1400, 1801, 11}, {1500, 1500, 6},  {2000, 2000, 12},
        {2200, 2200, 4},  {2300, 2300, 2},  {2300, 3000, 3},  {3000, 3000, 3},  {5000, 100, 3},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SmallestJanomeHoopHolding(c.width, c.height), c.hoop) << c.width << " x " << c.height;
}

TEST(MachineFiles, InvalidRetrieverIsRefusedWithoutWriting)
{
    for (Format f : {Tajima, Melco, Toyota, Xxx, Jef}) {
        CStitches store(1);
        Fill(store, {{kStitchNormal, 1, 1}, {kStitchEnd, 0, 0}}, {0});
        MemoryRetriever r;
        r.SetValid(false);
        EXPECT_EQ(store.Save(r, f, nullptr, nullptr), SaveCannotWrite) << f;
        for (size_t i = 0; i < r.Count(); ++i)
            EXPECT_TRUE(r.Bytes(i).empty());
    }
}

// Runs of plain stitches are written and read many at a time: a command at any place of
// a run, with stitch bytes next to the command codes, keeps every needle point.
TEST(MachineFiles, CommandAtEveryPlaceOfAStitchRun)
{
    const int moves[] = {120, -127, 1, -1, 0x78, 125, 37, -53, 64, 99};
    auto needles = [](const std::vector<CStitch>& records, int& changes) {
        std::vector<PointI> out;
        int x = 0, y = 0;
        changes = 0;
        for (const CStitch& r : records) {
            if (r.type == kStitchNormal || r.type == kStitchJump) {
                x += r.dx;
                y += r.dy;
            }
            if (r.type == kStitchNormal)
                out.push_back({x, y});
            changes += r.type == kStitchColour;
        }
        return out;
    };
    for (Format format : {Jef, Xxx}) {
        for (std::uint8_t command : {kStitchJump, kStitchColour}) {
            for (int at = 1; at <= 40; ++at) {
                SCOPED_TRACE(::testing::Message() << format << " command " << int(command) << " at " << at);
                std::vector<CStitch> in;
                for (int i = 0; i < 50; ++i) {
                    if (i == at)
                        in.push_back(command == kStitchJump ? CStitch{kStitchJump, 30, -20} : CStitch{kStitchColour, 0, 0});
                    // There and back, so that the design stays small.
                    const int sign = i % 2 ? -1 : 1, k = i / 2;
                    in.push_back(CStitch{kStitchNormal, static_cast<std::int8_t>(sign * moves[k % 10]),
                                         static_cast<std::int8_t>(sign * moves[(k * 3 + 1) % 10])});
                }
                in.push_back(CStitch{kStitchEnd, 0, 0});
                const std::vector<CStitch> back = RoundTrip(format, in, {0x0000FF, 0xFF0000});
                int changesIn = 0, changesBack = 0;
                EXPECT_EQ(needles(back, changesBack), needles(in, changesIn));
                EXPECT_EQ(changesBack, changesIn);
            }
        }
    }
}

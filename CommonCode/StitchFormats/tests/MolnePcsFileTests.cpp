#include "StitchFormats/MachinePalettes.h"

#include "StitchFormatsTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

using namespace StitchFormatsTest;

namespace {

std::vector<std::uint8_t> Save(const std::vector<CStitch>& records, const std::vector<unsigned>& colours,
                               int expected = SaveOk)
{
    CStitches store(1);
    Fill(store, records, colours);
    MemoryRetriever out;
    EXPECT_EQ(store.Save(out, Molne, nullptr, nullptr), expected);
    return out.streams.empty() ? std::vector<std::uint8_t>{} : out.Bytes();
}

int Load(const std::vector<std::uint8_t>& bytes, CStitches& store)
{
    Archivers::MemoryStreamRW in(bytes);
    DesignDecodingSupport support;
    DesignInfo info;
    return store.Load(in, Molne, support, info);
}

struct PcsFile {
    std::vector<std::uint8_t> b;
    size_t countAt = 0;
    explicit PcsFile(char version, std::vector<unsigned> palette = {})
    {
        b.push_back(static_cast<std::uint8_t>(version));
        if (version == '2') {
            b.push_back(3);
            b.push_back(static_cast<std::uint8_t>(palette.size()));
            b.push_back(0);
            for (unsigned c : palette) {
                b.push_back(static_cast<std::uint8_t>(RedOf(c)));
                b.push_back(static_cast<std::uint8_t>(GreenOf(c)));
                b.push_back(static_cast<std::uint8_t>(BlueOf(c)));
                b.push_back(0);
            }
        }
        countAt = b.size();
        b.push_back(0);
        b.push_back(0);
    }
    void Count(unsigned n)
    {
        b[countAt] = static_cast<std::uint8_t>(n);
        b[countAt + 1] = static_cast<std::uint8_t>(n >> 8);
    }
    // Position in 0.1 mm, stored as sixths of a millimetre times 256.
    void Stitch(int x, int y)
    {
        for (int v : {x, y}) {
            const auto p = static_cast<std::uint32_t>(static_cast<std::int32_t>(v / 1.6667 * 256.0));
            for (int k = 0; k < 4; ++k)
                b.push_back(static_cast<std::uint8_t>(p >> (8 * k)));
        }
        b.push_back(0);
    }
    void Colour(int index, std::uint8_t flags = 3)
    {
        b.push_back(static_cast<std::uint8_t>(index));
        b.insert(b.end(), 7, 0);
        b.push_back(flags);
    }
};

} // namespace

TEST(MolnePcsFile, RoundTripIsCentredOnTheOrigin)
{
    const std::vector<CStitch> records = {{kStitchNormal, 40, 20},  {kStitchNormal, -20, 10},
                                          {kStitchColour, 0, 0},    {kStitchNormal, 30, -50},
                                          {kStitchStop, 0, 0},      {kStitchNormal, -10, 0},
                                          {kStitchEnd, 0, 0}};
    const auto bytes = Save(records, {0x0000FF, 0x00FF00});
    // Version "2", hoop code 3, 15 palette entries.
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 4),
              (std::vector<std::uint8_t>{0x32, 0x03, 0x0F, 0x00}));
    // Stitch count (colour records not counted): 4.
    EXPECT_EQ(bytes[64], 4);
    EXPECT_EQ(bytes[65], 0);
    // Colour record of palette entry 0, then the first stitch centred on (600, 575): the
    // points written run x 20..50, y -20..30 (the origin, where the records start, is
    // none of them), so x 40 - 35 + 600 = 605, y 20 - 5 + 575 = 590, in sixths of a mm
    // times 256.
    const std::vector<std::uint8_t> firstRecords = {0, 0, 0, 0, 0, 0, 0, 0, 3,        // colour record
                                                    0xFE, 0x6A, 0x01, 0x00,           // x 92926
                                                    0xFE, 0x61, 0x01, 0x00,           // y 90622
                                                    0};                               // stitch record
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin() + 66, bytes.begin() + 84), firstRecords);
    CStitches back(1);
    ASSERT_EQ(Load(bytes, back), LoadOk);
    // The centre (35, 5) becomes the new origin.
    const std::vector<CStitch> expected = {{kStitchNormal, 5, 15}, {kStitchNormal, -20, 10},
                                           {kStitchColour, 0, 0},   {kStitchNormal, 30, -50},
                                           {kStitchStop, 0, 0},     {kStitchNormal, -10, 0},
                                           {kStitchEnd, 0, 0}};
    // The stop was written as a colour record repeating its block's entry, and reads
    // back as the stop it was.
    EXPECT_EQ(Records(back), expected);
    ASSERT_EQ(back.GetNumberColours(), 2);
    EXPECT_EQ(back.GetColour(0), 0x0000FFu);
    EXPECT_EQ(back.GetColour(1), 0x00FF00u);
}

TEST(MolnePcsFile, JumpsMergeIntoTheNextStitchAndSizeIsLimited)
{
    const auto bytes = Save({{kStitchNormal, 0, 0}, {kStitchJump, 80, 0}, {kStitchJump, 20, 0},
                             {kStitchNormal, 5, 0}, {kStitchEnd, 0, 0}},
                            {0});
    EXPECT_EQ(bytes[64], 2); // the first stitch, then one record at 105
    std::vector<CStitch> wide = {{kStitchNormal, 0, 0}};
    for (int i = 0; i < 12; ++i)
        wide.push_back({kStitchNormal, 100, 0});
    wide.push_back({kStitchEnd, 0, 0});
    Save(wide, {0}); // 1200 wide
    wide.insert(wide.begin() + 1, CStitch{kStitchNormal, 1, 0});
    Save(wide, {0}, SaveTooLarge);
}

TEST(MolnePcsFile, StitchLimitWithColourAndStopRecords)
{
    // 65,535 stitches, the most a file holds, among stops and colour changes.
    const auto design = [](int stitches) {
        std::vector<CStitch> r;
        for (int i = 0; i < stitches; ++i) {
            r.push_back({kStitchNormal, static_cast<std::int8_t>(i % 2 ? -10 : 10), 0});
            if (i % 300 == 7)
                r.push_back({i % 600 == 7 ? kStitchStop : kStitchColour, 0, 0});
        }
        r.push_back({kStitchEnd, 0, 0});
        return r;
    };
    const auto full = design(65535);
    const size_t others = static_cast<size_t>(
        std::count_if(full.begin(), full.end(), [](const CStitch& s) { return s.type == kStitchStop || s.type == kStitchColour; }));
    const auto bytes = Save(full, std::vector<unsigned>(200, 0x336699));
    ASSERT_EQ(bytes.size(), 66 + 9 * (65535 + 1 + others));
    EXPECT_EQ(bytes[64] | bytes[65] << 8, 65535);
    CStitches back(1);
    EXPECT_EQ(Load(bytes, back), LoadOk);
    Save(design(65536), std::vector<unsigned>(200, 0x336699), SaveTooManyStitches);
}

TEST(MolnePcsFile, TwentyColoursKeepTheFirstFifteenDistinct)
{
    std::vector<CStitch> records;
    std::vector<unsigned> colours;
    for (int i = 0; i < 20; ++i) {
        if (i > 0)
            records.push_back({kStitchColour, 0, 0});
        records.push_back({kStitchNormal, 1, 0});
        colours.push_back(MakeRgb(static_cast<unsigned>(i * 12), static_cast<unsigned>(255 - i * 12), 7));
    }
    records.push_back({kStitchEnd, 0, 0});
    const auto bytes = Save(records, colours);
    for (int i = 0; i < 15; ++i) {
        EXPECT_EQ(bytes[4 + 4 * i], i * 12) << i;
        EXPECT_EQ(bytes[5 + 4 * i], 255 - i * 12) << i;
    }
}

TEST(MolnePcsFile, ReaderColourRules)
{
    // Version 1: no palette, colour records ignored, one black block.
    PcsFile v1('1');
    v1.Count(2);
    v1.Stitch(0, 0);
    v1.Colour(1);
    v1.Stitch(50, 0);
    CStitches a(1);
    ASSERT_EQ(Load(v1.b, a), LoadOk);
    EXPECT_EQ(a.GetNumberColours(), 1);
    EXPECT_EQ(a.GetActualColourCount(), 0);

    // A colour record before the first stitch chooses the first block's entry.
    PcsFile v2('2', {0x111111, 0x222222});
    v2.Count(2);
    v2.Colour(1);
    v2.Stitch(600, 575);
    v2.Colour(0);
    v2.Stitch(650, 575);
    CStitches b(1);
    ASSERT_EQ(Load(v2.b, b), LoadOk);
    ASSERT_EQ(b.GetNumberColours(), 2);
    EXPECT_EQ(b.GetColour(0), 0x222222u);
    EXPECT_EQ(b.GetColour(1), 0x111111u);
    // The first stitch lies on the start position: a needle point there, without a move.
    EXPECT_EQ(Records(b), (std::vector<CStitch>{{kStitchNormal, 0, 0}, {kStitchColour, 0, 0}, {kStitchNormal, 50, 0},
                                                {kStitchEnd, 0, 0}}));
}

TEST(MolnePcsFile, BadInputIsRefused)
{
    CStitches s(1);
    EXPECT_EQ(Load({0x32, 0x03}, s), LoadCannotOpen);
    CStitches t(1);
    EXPECT_EQ(Load({0x33, 0, 0, 0}, t), LoadUnrecognizedFormat);
    CStitches u(1);
    EXPECT_EQ(Load({0x32, 4, 0, 0}, u), LoadUnrecognizedFormat);
    CStitches v(1);
    EXPECT_EQ(Load({0x32, 0, 17, 0}, v), LoadCorrupt);
    // A stitch count larger than the records present ends at the end of the file.
    PcsFile cut('2', {0x111111});
    cut.Count(500);
    cut.Stitch(600, 575);
    cut.Stitch(610, 575);
    CStitches x(1);
    ASSERT_EQ(Load(cut.b, x), LoadOk);
    EXPECT_EQ(Records(x), (std::vector<CStitch>{{kStitchNormal, 0, 0}, {kStitchNormal, 10, 0}, {kStitchEnd, 0, 0}}));
}

TEST(MolnePcsFile, LongMovesSplitWithTrimsBeforeLongJumpRunsAndTheirMeasures)
{
    // Stitches, moves of one to a dozen 8 mm pieces, zero moves and colour records
    // (also right before a long move, where no trim goes).
    std::mt19937 rng(5);
    PcsFile f('2', {0x111111, 0x222222, 0x333333});
    int x = 600, y = 575, stitches = 0, colour = 0;
    for (int i = 0; i < 3000; ++i) {
        const unsigned kind = rng() % 20;
        if (kind == 0) {
            // Another thread each time: a record of the thread that is sewing is a stop.
            colour = (colour + 1 + static_cast<int>(rng() % 2)) % 3;
            f.Colour(colour);
            continue;
        }
        const int reach = kind == 1 ? 1000 : kind < 4 ? 260 : kind < 6 ? 0 : 60;
        if (reach > 0) {
            x = std::clamp(x + static_cast<int>(rng() % (2 * reach + 1)) - reach, 0, 1200);
            y = std::clamp(y + static_cast<int>(rng() % (2 * reach + 1)) - reach, 0, 1150);
        }
        f.Stitch(x, y);
        ++stitches;
    }
    f.Count(static_cast<unsigned>(stitches));
    CStitches s(1);
    ASSERT_EQ(Load(f.b, s), LoadOk);
    ExpectMeasuresOfRecords(s);
    std::vector<CStitch> untrimmed;
    int trims = 0, jumps = 0;
    for (const CStitch& r : Records(s)) {
        trims += r.type == kStitchTrim;
        jumps += r.type == kStitchJump;
        if (r.type != kStitchTrim)
            untrimmed.push_back(r);
    }
    EXPECT_GT(trims, 20);
    EXPECT_GT(jumps, 500);
    CStitches reference(1);
    reference.AssignRecords(untrimmed);
    reference.InsertTrim();
    EXPECT_EQ(Records(s), Records(reference));
}

TEST(MolnePcsFile, FewerColoursListedThanColourChanges)
{
    // As another program writes it: one colour listed, 120 colour records with flags 1
    // (bit 0x01 without 0x02) naming entries 1, 2, 3, ... and a stitch after each.
    // Every colour change is kept; entries past the list are the default palette's it was
    // laid over, and past sixteen they repeat.
    for (const std::uint8_t flags : {std::uint8_t{1}, std::uint8_t{3}}) {
        PcsFile f('2', {0x123456});
        f.Count(121);
        f.Stitch(600, 575);
        for (int k = 0; k < 120; ++k) {
            f.Colour(k + 1, flags);
            f.Stitch(600 + 10 * (k % 2 + 1), 575);
        }
        CStitches s(1);
        ASSERT_EQ(Load(f.b, s), LoadOk) << int(flags);
        ASSERT_EQ(s.GetNumberColours(), 121) << int(flags);
        std::uint8_t defaults[64];
        SetToPcsCols(defaults);
        for (int k = 0; k < 121; ++k) {
            const int e = k % 16;
            const unsigned expected = e == 0 ? 0x123456u : MakeRgb(defaults[4 * e], defaults[4 * e + 1], defaults[4 * e + 2]);
            EXPECT_EQ(s.GetColour(k), expected) << k;
        }
        const auto records = Records(s);
        EXPECT_EQ(std::count_if(records.begin(), records.end(), [](const CStitch& r) { return r.type == kStitchColour; }),
                  120);
        EXPECT_EQ(std::count_if(records.begin(), records.end(), [](const CStitch& r) { return r.type == kStitchNormal; }),
                  121);
        // Cut at every byte past the header: loads what comes before the cut, never more.
        for (size_t n = 6; n < f.b.size(); n += 1) {
            CStitches c(1);
            const std::vector<std::uint8_t> cut(f.b.begin(), f.b.begin() + static_cast<std::ptrdiff_t>(n));
            const int status = Load(cut, c);
            ASSERT_TRUE(status == LoadOk || status == LoadCorrupt) << n;
            if (status == LoadOk)
                ASSERT_LE(c.GetCount(), s.GetCount()) << n;
        }
    }
}

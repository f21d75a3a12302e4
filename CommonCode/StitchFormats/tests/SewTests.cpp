// SEW files: header words, pictures, start jump and the split into twelve-colour files.
#include "StitchFormats/JanomeJef.h"
#include "StitchFormatsTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>

using namespace StitchFormatsTest;

namespace {
using Bytes = std::vector<std::uint8_t>;
unsigned U16(const Bytes& b, size_t at) { return b[at] | (b[at + 1] << 8); }
// FNV-1a over a file's bytes, for pinning pictures.
unsigned long long Digest(const Bytes& bytes)
{
    unsigned long long h = 1469598103934665603ull;
    for (std::uint8_t b : bytes) {
        h ^= b;
        h *= 1099511628211ull;
    }
    return h;
}
} // namespace

TEST(SewFile, OneStitchDesignLayout)
{
    CStitches store(1);
    Fill(store, {{kStitchNormal, 10, 0}, {kStitchEnd, 0, 0}}, {0x000000});
    MemoryRetriever r;
    ASSERT_EQ(store.Save(r, Sew, nullptr, nullptr), SaveOk);
    ASSERT_EQ(r.streams.size(), 1u);
    EXPECT_EQ(r.NumberedCalls(), 0);
    const Bytes& b = r.Bytes();
    EXPECT_EQ(U16(b, 0), 1u);        // colours
    EXPECT_EQ(U16(b, 2), 1u);        // black: palette entry 0, stored plus 1
    EXPECT_EQ(U16(b, 26), 7u);       // thread type of the used slot
    EXPECT_EQ(U16(b, 28), 0u);       // unused slot
    EXPECT_EQ(U16(b, 50), 7u);       // six start-jump words and the stitch in place
    EXPECT_EQ(b[74], 6);             // first picture: 6 bytes per row
    EXPECT_EQ(b[75], 32);            // 32 rows
    EXPECT_EQ(b[268], 3);            // per-colour pictures
    EXPECT_EQ(b[1084], 8);
    EXPECT_EQ(b[1470], 8);
    // The design is placed by its needle point, which the stitch from the start reaches:
    // the start jump (174, -100) goes there as (58, -33), (58, -33), (58, -34), then a
    // stitch in place and the end.
    const Bytes data(b.begin() + 7544, b.end());
    EXPECT_EQ(data, (Bytes{0x80, 0x02, 58, 0xDF, 0x80, 0x02, 58, 0xDF, 0x80, 0x02, 58, 0xDE, 0x00, 0x00, 0x80, 0x10}));
    // Slots beyond the colours repeat the last picture drawn.
    EXPECT_EQ(Bytes(b.begin() + 268, b.begin() + 336), Bytes(b.begin() + 336, b.begin() + 404));
}

TEST(SewFile, ReadingBackCentresTheDesign)
{
    CStitches store(1);
    Fill(store, {{kStitchNormal, 40, 20}, {kStitchColour, 0, 0}, {kStitchNormal, 0, 0}, {kStitchNormal, 30, -10},
                 {kStitchEnd, 0, 0}},
         {0x000000, 0xFFFFFF});
    MemoryRetriever r;
    ASSERT_EQ(store.Save(r, Sew, nullptr, nullptr), SaveOk);
    CStitches back(1);
    Archivers::MemoryStreamRW stream(r.Bytes());
    DesignInfo info;
    ASSERT_EQ(back.Load(stream, Sew, DesignDecodingSupport{}, info), LoadOk);
    // The needle points lie at x 40..70 (centre 55) and y 10..20 (centre 15): the first,
    // (40, 20), comes back reached by the start jump (-15, 5) and marked in place.
    const auto rec = Records(back);
    ASSERT_EQ(rec.size(), 5u);
    EXPECT_EQ(rec[0], (CStitch{kStitchJump, -15, 5}));
    EXPECT_EQ(rec[1], (CStitch{kStitchNormal, 0, 0}));
    EXPECT_EQ(rec[2].type, kStitchColour);
    EXPECT_EQ(rec[3], (CStitch{kStitchNormal, 0, 0})); // one zero stitch, not two
    EXPECT_EQ(back.GetNumberColours(), 2);
    EXPECT_EQ(back.GetColour(1), 0xFFFFFFu);
}

TEST(SewFile, DesignsBeyondTheAreaAreRefused)
{
    for (int width : {1220, 1221}) {
        // Needle points from the origin to `width` right of it.
        std::vector<CStitch> records = {{kStitchNormal, 0, 0}};
        for (int left = width; left > 0; left -= 100)
            records.push_back({kStitchNormal, static_cast<std::int8_t>(std::min(left, 100)), 0});
        records.push_back({kStitchEnd, 0, 0});
        CStitches store(1);
        Fill(store, records, {0});
        MemoryRetriever r;
        EXPECT_EQ(store.Save(r, Sew, nullptr, nullptr), width == 1220 ? SaveOk : SaveTooLarge);
        if (width > 1220) {
            EXPECT_TRUE(r.streams.empty());
        }
    }
}

TEST(SewFile, TwelveColoursOrMoreSplitIntoNumberedFiles)
{
    for (int colours : {12, 13, 25}) {
        std::vector<CStitch> records;
        for (int c = 0; c < colours; ++c) {
            if (c > 0)
                records.push_back({kStitchColour, 0, 0});
            records.push_back({kStitchNormal, 10, 1});
        }
        records.push_back({kStitchEnd, 0, 0});
        CStitches store(1);
        Fill(store, records, std::vector<unsigned>(static_cast<size_t>(colours), 0));
        MemoryRetriever r;
        ASSERT_EQ(store.Save(r, Sew, nullptr, nullptr), SaveOk);
        const size_t files = static_cast<size_t>((colours - 1) / 12 + 1);
        ASSERT_EQ(r.streams.size(), files) << colours;
        EXPECT_EQ(r.NumberedCalls(), static_cast<int>(files));
        EXPECT_EQ(U16(r.Bytes(files - 1), 0), static_cast<unsigned>(colours - 12 * static_cast<int>(files - 1)));
    }
}

TEST(SewFile, LaterSplitFilesStartFromTheCentreOfTheWholeDesign)
{
    // 13 colour blocks of one stitch (10, 1): the design spans x 0..130, y 0..13, centre
    // (65, 6); the 13th block starts at (120, 12).
    std::vector<CStitch> records;
    for (int c = 0; c < 13; ++c) {
        if (c > 0)
            records.push_back({kStitchColour, 0, 0});
        records.push_back({kStitchNormal, 10, 1});
    }
    records.push_back({kStitchEnd, 0, 0});
    CStitches store(1);
    Fill(store, records, std::vector<unsigned>(13, 0));
    MemoryRetriever r;
    ASSERT_EQ(store.Save(r, Sew, nullptr, nullptr), SaveOk);
    ASSERT_EQ(r.streams.size(), 2u);
    const Bytes& b = r.Bytes(1);
    EXPECT_EQ(U16(b, 0), 1u);  // one colour left for the second file
    EXPECT_EQ(U16(b, 50), 9u); // eight start-jump words and the stitch
    // Start jump (120 - 65 + 174, 12 - 6 - 100) = (229, -94): four pieces (57, -23) x 3
    // and the rest (58, -25).
    EXPECT_EQ(Bytes(b.begin() + 7544, b.end()), (Bytes{0x80, 0x02, 0x39, 0xE9,   // jump (57, -23)
                                                       0x80, 0x02, 0x39, 0xE9,   // jump (57, -23)
                                                       0x80, 0x02, 0x39, 0xE9,   // jump (57, -23)
                                                       0x80, 0x02, 0x3A, 0xE7,   // jump (58, -25)
                                                       0x0A, 0x01,               // stitch (10, 1)
                                                       0x80, 0x10}));            // end
}

// The pictures' bytes over designs whose lines take the rarer ways: lines of many pixels,
// lines leaving a picture. Stored extents that fall short of the records change nothing:
// the save measures the design it places.
TEST(SewFile, PicturesOfLongLinesAndStaleExtentsArePinned)
{
    struct Case {
        int maxMove;
        int shrinkX, shrinkY; // how far the stored extents fall short of the records
        unsigned long long digest;
    };
    for (const Case& c : {Case{127, 0, 0, 0xde97b9afdebaf7a1ull}, Case{40, 40, 30, 0x3a0ddb59b565c2e1ull},
                         Case{9, 0, 25, 0xa06425772f0527c6ull}}) {
        std::mt19937 rng(static_cast<unsigned>(c.maxMove));
        std::vector<CStitch> records;
        int x = 0, y = 0;
        for (int i = 0; i < 3000; ++i) {
            const unsigned r = rng() % 100;
            if (r < 1 && i > 0) {
                records.push_back({kStitchColour, 0, 0});
                continue;
            }
            int dx = static_cast<int>(rng() % (2 * c.maxMove + 1)) - c.maxMove;
            int dy = static_cast<int>(rng() % (2 * c.maxMove + 1)) - c.maxMove;
            if (std::abs(x + dx) > 580)
                dx = -dx;
            if (std::abs(y + dy) > 420)
                dy = -dy;
            x += dx;
            y += dy;
            records.push_back({r < 5 ? kStitchJump : kStitchNormal, static_cast<std::int8_t>(dx), static_cast<std::int8_t>(dy)});
        }
        records.push_back({kStitchEnd, 0, 0});
        CStitches store(1);
        Fill(store, records, std::vector<unsigned>(11, 0x102030));
        MemoryRetriever fresh;
        ASSERT_EQ(store.Save(fresh, Sew, nullptr, nullptr), SaveOk);
        store.Header().maxX = static_cast<std::int16_t>(store.GetMaxX() - c.shrinkX);
        store.Header().minY = static_cast<std::int16_t>(store.GetMinY() + c.shrinkY);
        MemoryRetriever r;
        ASSERT_EQ(store.Save(r, Sew, nullptr, nullptr), SaveOk);
        const unsigned long long h = Digest(r.Bytes());
        EXPECT_EQ(h, c.digest) << c.maxMove << std::hex << " 0x" << h;
        EXPECT_EQ(h, Digest(fresh.Bytes()));
    }
}

// A dense fill that each colour sews over the same ground again, so that the pictures of
// the blocks share most of their lines, between two saves of a sparse design: what one
// save leaves behind must not show in the next.
TEST(SewFile, PicturesOfOverlappingBlocksArePinnedAndRepeatable)
{
    const auto fill = [](unsigned seed, int colours, int perColour) {
        std::mt19937 rng(seed);
        std::vector<CStitch> records;
        int x = 0, y = 0, dir = 1;
        for (int c = 0; c < colours; ++c) {
            if (c > 0)
                records.push_back({kStitchColour, 0, 0});
            for (int i = 0; i < perColour; ++i) {
                int dx = dir * (20 + static_cast<int>(rng() % 20)), dy = static_cast<int>(rng() % 3) - 1;
                if (std::abs(x + dx) > 500) {
                    dir = -dir;
                    dx = 0;
                    dy = 5;
                }
                if (y + dy < -300)
                    dy = 1;
                if (y + dy > 300) {
                    // Back to the bottom in jumps the records can hold.
                    for (int k = 0; k < 5; ++k)
                        records.push_back({kStitchJump, 0, -120});
                    y -= 600;
                }
                x += dx;
                y += dy;
                records.push_back({rng() % 500 == 0 ? kStitchJump : kStitchNormal, static_cast<std::int8_t>(dx),
                                   static_cast<std::int8_t>(dy)});
            }
        }
        records.push_back({kStitchEnd, 0, 0});
        return records;
    };
    const auto save = [](const std::vector<CStitch>& records, int colours) {
        CStitches store(1);
        Fill(store, records, std::vector<unsigned>(static_cast<size_t>(colours), 0x405060));
        MemoryRetriever r;
        EXPECT_EQ(store.Save(r, Sew, nullptr, nullptr), SaveOk);
        return Digest(r.Bytes());
    };
    const auto dense = fill(3, 6, 25000);
    // Small and sparse: pictures of few pixels, where lines left over would show; long
    // enough to be drawn the way long designs are.
    std::vector<CStitch> other;
    for (int i = 0; i < 140000; ++i)
        other.push_back({i % 16000 == 15999 ? kStitchColour : kStitchNormal, static_cast<std::int8_t>(i % 2 ? 9 : -9),
                         static_cast<std::int8_t>(i % 20 < 10 ? 3 : -3)});
    other.push_back({kStitchEnd, 0, 0});
    const unsigned long long sparse = save(other, 9);
    EXPECT_EQ(sparse, 0x9186a97bd23241a1ull) << std::hex << " 0x" << sparse;
    const unsigned long long d = save(dense, 6);
    EXPECT_EQ(d, 0x7ed96791c97af2acull) << std::hex << " 0x" << d;
    EXPECT_EQ(save(other, 9), sparse);
}

TEST(SewFile, ADesignAwayFromItsOriginIsWrittenAgainAsItWasRead)
{
    // Far from the origin, reached by jumps, then by a stitch of several pieces: read
    // back and saved again, the same bytes (the start, the pictures, the counts).
    std::vector<CStitch> records(5, CStitch{kStitchJump, 100, 80});
    for (CStitch r : {CStitch{kStitchNormal, 60, 0}, CStitch{kStitchNormal, 60, 10}, CStitch{kStitchNormal, 20, 0},
                      CStitch{kStitchNormal, 0, 20}, CStitch{kStitchColour, 0, 0}, CStitch{kStitchNormal, 30, 30},
                      CStitch{kStitchNormal, -20, 0}, CStitch{kStitchEnd, 0, 0}})
        records.push_back(r);
    CStitches store(1);
    Fill(store, records, {0x000000, 0x00FF00});
    MemoryRetriever first;
    ASSERT_EQ(store.Save(first, Sew, nullptr, nullptr), SaveOk);
    Bytes bytes = first.Bytes();
    for (int round = 0; round < 2; ++round) {
        CStitches back(1);
        Archivers::MemoryStreamRW stream(bytes);
        DesignInfo info;
        ASSERT_EQ(back.Load(stream, Sew, DesignDecodingSupport{}, info), LoadOk);
        MemoryRetriever again;
        ASSERT_EQ(back.Save(again, Sew, nullptr, nullptr), SaveOk);
        EXPECT_EQ(again.Bytes(), bytes) << round;
        bytes = again.Bytes();
    }
}

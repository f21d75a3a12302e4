/*
 * Checks the compact byte form of stitch commands in both directions. A plain move is two signed
 * bytes, and the byte 0x80 in first place starts an escape whose next byte selects stop (0), long
 * move (1), trim (3) or appliqué (4). Callers pass absolute positions while the bytes hold
 * differences, so writer and reader must start from the same point, set with Init. Recorder turns
 * the decoded calls into text, which lets a whole command sequence be compared as one string.
 */
#include "Qh4/IO/StitchReadWrite.h"

#include "ChunkBuilder.h"

#include <gtest/gtest.h>

#include <random>
#include <sstream>

using namespace QorSoftware::libQh4;
using Qh4Test::Bytes;

namespace {

// Records every command as one line of text.
class Recorder : public IStitchReader {
public:
    void OnCmdStitch(int16_t x, int16_t y) override { out << "S" << x << "," << y << ";"; }
    void OnCmdTrim(int16_t x, int16_t y) override { out << "T" << x << "," << y << ";"; }
    void OnCmdStop(int16_t x, int16_t y, std::string text) override
    {
        out << "P" << x << "," << y << ":" << text << ";";
    }
    void OnCmdApplique(int16_t x, int16_t y, const Applique& a) override
    {
        out << "A" << x << "," << y << ":" << int(a.Type) << ";";
    }
    std::ostringstream out;
};

// The bytes are taken by value because StitchReadWrite works on the container it is given. The
// returned text also holds the commands decoded before a failure; ok tells whether the whole input
// was read.
std::string Decode(Bytes bytes, int16_t x = 0, int16_t y = 0, bool* ok = nullptr)
{
    StitchReadWrite rw(bytes);
    rw.Init(x, y);
    Recorder r;
    const bool result = rw.ReadStitches(&r);
    if (ok)
        *ok = result;
    return r.out.str();
}

} // namespace

TEST(StitchByteCode, ShortAndLongMoves)
{
    Bytes bytes;
    StitchReadWrite rw(bytes);
    rw.WriteStitch(127, -127);
    EXPECT_EQ(bytes, (Bytes{0x7F, 0x81}));
    rw.WriteStitch(127 + 128, -127);
    EXPECT_EQ(bytes, (Bytes{0x7F, 0x81, 0x80, 0x01, 0x80, 0x00, 0x00, 0x00})); // escape, long, dx 128, dy 0
    Bytes other;
    StitchReadWrite rw2(other);
    // As a single byte, -128 would be 0x80, the escape mark itself, so the short form ends at
    // -127.
    rw2.WriteStitch(-128, 0);
    EXPECT_EQ(other, (Bytes{0x80, 0x01, 0x80, 0xFF, 0x00, 0x00})); // -128 takes the long form
}

TEST(StitchByteCode, StopsTrimsAndTheirDecoding)
{
    Bytes bytes;
    StitchReadWrite rw(bytes);
    rw.WriteStop("");
    rw.WriteStop("x");
    rw.WriteTrim();
    EXPECT_EQ(bytes, (Bytes{0x80, 0x00, 0x00, 0x00, 0x80, 0x00, 0x01, 0x00, 0x78, 0x80, 0x03}));
    // The move +5, -5 leads from (10, 10) to (15, 5). The trim has no coordinates of its own and
    // reports the current position.
    EXPECT_EQ(Decode({0x05, 0xFB, 0x80, 0x03}, 10, 10), "S15,5;T15,5;");
}

TEST(StitchByteCode, TruncatedAndInvalidCommandsFailAfterWhatCameBefore)
{
    struct Case {
        Bytes bytes;
        bool ok;
        std::string calls;
    };
    // No bytes at all is a success. The failures are a lone escape, the unknown commands 2 and 5,
    // half a move, a stop text shorter than its length, cut long moves and a broken appliqué
    // chunk.
    const Case cases[] = {
        {{}, true, ""},
        {{0x01, 0x01, 0x80}, false, "S1,1;"},
        {{0x80, 0x02}, false, ""},
        {{0x80, 0x05}, false, ""},
        {{0x01}, false, ""},
        {{0x80, 0x00, 0x05, 0x00, 'a'}, false, ""},
        {{0x80, 0x01, 0x01}, false, ""},
        {{0x02, 0x03, 0x80, 0x01, 0x01, 0x00, 0x02}, false, "S2,3;"},
        {{0x80, 0x04, 'a', 'p'}, false, ""},
    };
    for (const auto& c : cases) {
        // Starting from the opposite value proves that Decode really sets it.
        bool ok = !c.ok;
        EXPECT_EQ(Decode(c.bytes, 0, 0, &ok), c.calls);
        EXPECT_EQ(ok, c.ok);
    }
    Bytes none;
    // A null reader is refused even for empty input, which succeeds with a real one.
    EXPECT_FALSE(StitchReadWrite(none).ReadStitches(nullptr));
}

TEST(StitchByteCode, AppliqueTravelsAsChunkAndARefusedOneLeavesNothing)
{
    Bytes bytes;
    StitchReadWrite rw(bytes);
    rw.Init(100, 100);
    Applique a;
    a.Type = 2;
    EXPECT_TRUE(rw.WriteApplique(a));
    rw.WriteStitch(101, 100);
    Applique bad;
    // One default-made shape is enough for the writer to refuse the appliqué. The unchanged size
    // and the decoding below show that the earlier commands stay readable.
    bad.shapes.resize(1);
    const size_t before = bytes.size();
    EXPECT_FALSE(rw.WriteApplique(bad));
    EXPECT_EQ(bytes.size(), before);
    EXPECT_EQ(Decode(bytes, 100, 100), "A100,100:2;S101,100;");
}

TEST(StitchByteCode, MovesWrapIn16Bits)
{
    Bytes bytes;
    StitchReadWrite rw(bytes);
    rw.Init(32000, 0);
    // The difference -64000 does not fit 16 bits and is stored as 1536; 32000 + 1536 wraps back to
    // -32000.
    rw.WriteStitch(-32000, 0);
    EXPECT_EQ(Decode(bytes, 32000, 0), "S-32000,0;");
}

namespace {

// Takes plain stitches eight at a time where the decoder offers them so.
class BatchRecorder : public Recorder {
public:
    // The array holds eight x, y pairs, 16 numbers. They are written in the format of OnCmdStitch,
    // so both ways of reading give equal text.
    void OnCmdStitches(const int32_t* points)
    {
        for (int i = 0; i < 8; ++i)
            out << "S" << points[2 * i] << "," << points[2 * i + 1] << ";";
    }
};

} // namespace

TEST(StitchByteCode, ReadersTakingEightStitchesAtOnceSeeTheSameCommands)
{
    // Runs of every length around escapes at every offset, -128 as a second half,
    // moves wrapping at the 16-bit edge, and tails cut anywhere.
    std::mt19937 random(20261219);
    for (int round = 0; round < 3000; ++round) {
        Bytes bytes;
        // The limit is drawn anew on each pass, so lengths vary and long inputs are rare.
        while (bytes.size() < size_t(random() % 120)) {
            const unsigned pick = random() % 16;
            if (pick < 11) {
                // The first byte lies between -126 and 126 and so never starts an escape; 5 * -1
                // becomes 0xFB.
                bytes.push_back(uint8_t(random() % 0x7F * (random() % 2 ? 1 : -1)));
                bytes.push_back(pick == 0 ? 0x80 : uint8_t(random()));
            } else if (pick < 13) {
                const Bytes move{0x80, 0x01, uint8_t(random()), uint8_t(random()), 0x00, 0x7F};
                bytes.insert(bytes.end(), move.begin(), move.end());
            } else if (pick == 13) {
                bytes.insert(bytes.end(), {0x80, 0x03});
            } else if (pick == 14) {
                bytes.insert(bytes.end(), {0x80, 0x00, 0x01, 0x00, 'q'});
            } else {
                // A lone escape takes the first byte of the next piece as its command, which
                // shifts the meaning of what follows.
                bytes.push_back(0x80);
            }
        }
        if (round % 3 == 0 && !bytes.empty())
            bytes.resize(random() % bytes.size());
        const int16_t x = int16_t(random()), y = int16_t(random());
        bool one = false;
        // The one-at-a-time reader sets the expected result; the batch reader must match it in
        // text and return value, also for input that fails midway.
        const std::string expected = Decode(bytes, x, y, &one);
        StitchReadWrite rw(bytes);
        rw.Init(x, y);
        BatchRecorder batch;
        EXPECT_EQ(rw.ReadStitchesTo(batch), one) << round;
        EXPECT_EQ(batch.out.str(), expected) << round;
    }
}

/*
 * Encodes lists of stitches, given as relative moves in micrometres, and compares the chunks with
 * fixed bytes, with a Python reference encoder or with what the container decodes. Two routes are
 * covered: GenerateFromStitches, which works in steps of 100 um in a chosen format, and
 * GenerateSDC001, which takes a resolution for each axis and can refuse. Byte comparisons mostly
 * go through Encode, which frees the writer's buffer, and Hex, which makes mismatches readable;
 * tests that read a chunk back pass its record to the container instead. The writer is reached
 * through one Instance(), so it is also called from several threads at once.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <algorithm>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "Platform/Foundation/tests/PythonCheck.h"
#include "Platform/Foundation/tests/TempFolder.h"
#include "Seamio/PatternModel/SDC_DesignChunkWriter.h"
#include "StitchDataTestSupport.h"

namespace {
using Bytes = std::vector<unsigned char>;

// Takes whole micrometres. The side move comes last, after the command, so a side move without a
// command is written Move(0, 0, 0, 300).
SD_STITCH_UM Move(int x, int y, SD_COMMAND command = 0, int z = 0)
{
    SD_STITCH_UM s;
    s.x = VFIXED(x);
    s.y = VFIXED(y);
    s.z = VFIXED(z);
    s.command = command;
    return s;
}

// The chunk's bytes; the record's buffer is freed.
Bytes Encode(const std::deque<SD_STITCH_UM>& stitches, SD_DATA_FORMAT format, SD_STITCH_DATA* info = nullptr)
{
    SD_STITCH_DATA d;
    SDC_DesignChunkWriter::Instance()->GenerateFromStitches(stitches, format, d);
    Bytes bytes(d.data, d.data + d.size);
    // The record is copied before its buffer is freed, so the copy's data pointer is dead on
    // return; read only fields such as containerType and the resolutions from it.
    if (info) *info = d;
    delete[] d.data;
    return bytes;
}

std::string Hex(const Bytes& bytes)
{
    std::string s;
    char buf[3];
    for (unsigned char b : bytes) {
        std::snprintf(buf, sizeof buf, "%02x", b);
        s += buf;
    }
    return s;
}
} // namespace

TEST(ChunkWriter, EncodesEachStitchFormInBothFormats)
{
    struct Case {
        std::deque<SD_STITCH_UM> stitches;
        // 12800 um is 128 units, one more than a short step allows, so x becomes 0x00 0x80 under
        // the opening byte 0x29, which closes as 0x09, while y keeps its single byte.
        Bytes sdc001;
        // The long form widens both axes, so a y of 5 becomes 0x00 0x05. Command 11 is dropped in
        // this format while its move stays.
        Bytes s001;
    } cases[] = {
        // 127 units is short; 128 takes 16 bits on that axis alone (SDC001) or the long form (S001).
        {{Move(12700, -12700)}, {0x7F, 0x81}, {0x7F, 0x81}},
        {{Move(12800, 500)}, {0x80, 0x29, 0x00, 0x80, 0x05, 0x80, 0x09}, {0x80, 0x01, 0x00, 0x80, 0x00, 0x05, 0x80, 0x02}},
        {{Move(-300, -12800)}, {0x80, 0x25, 0xFD, 0xFF, 0x80, 0x80, 0x05}, {0x80, 0x01, 0xFF, 0xFD, 0xFF, 0x80, 0x80, 0x02}},
        // Command 11 with steps (5, -3): extension byte, carried only by SDC001.
        {{Move(500, -300, 11)}, {0x80, 0x31, 0x10, 0x05, 0xFD, 0x80, 0x11}, {0x05, 0xFD}},
        // Side motion folds into x: x 0 and z 300 is an x step of 3.
        {{Move(0, 0, 0, 300)}, {0x03, 0x00}, {0x03, 0x00}},
        // A still command 8.
        {{Move(0, 0, 8)}, {0x80, 0x02}, {0x80, 0x41}},
        // Command 3 is only a move in SDC001.
        {{Move(100, 0, 3)}, {0x01, 0x00}, {0x01, 0x00, 0x80, 0x03}},
        // A moving command keeps its move in a stitch of its own before it.
        {{Move(200, 100, 1), Move(100, 0)}, {0x02, 0x01, 0x80, 0x04, 0x01, 0x00}, {0x02, 0x01, 0x80, 0x40, 0x01, 0x00}},
        {{Move(0, 0, 2), Move(0, 0, 4)}, {0x80, 0x06, 0x80, 0x08}, {0x80, 0x00, 0x80, 0x42}},
    };
    for (const Case& c : cases) {
        SD_STITCH_DATA info;
        EXPECT_EQ(Hex(Encode(c.stitches, SD_DATA_FORMAT_SDC001, &info)), Hex(c.sdc001));
        EXPECT_EQ(info.containerType, unsigned(SD_STITCH_DATA_SDC001));
        EXPECT_EQ(info.resolutionX, 100);
        // Side motion has been folded into x, so the chunk states no side unit.
        EXPECT_EQ(info.resolutionZ, 0);
        EXPECT_EQ(Hex(Encode(c.stitches, SD_DATA_FORMAT_DEFAULT)), Hex(c.sdc001));
        EXPECT_EQ(Hex(Encode(c.stitches, SD_DATA_FORMAT_S001, &info)), Hex(c.s001));
        EXPECT_EQ(info.containerType, unsigned(SD_STITCH_DATA_DESIGN));
    }
}

TEST(ChunkWriter, CarriesTheRoundingRemainder)
{
    // 149 um is one step and 150 two; fifty 50 um moves make exactly 25 steps.
    EXPECT_EQ(Hex(Encode({Move(149, 150)}, SD_DATA_FORMAT_SDC001)), "0102");
    // A move of 50 um is half a step. Rounded one by one, all fifty would give the same step and
    // sum to 0 or 50; carrying the remainder into the next move gives 25.
    std::deque<SD_STITCH_UM> small(50, Move(50, -50));
    Bytes bytes = Encode(small, SD_DATA_FORMAT_SDC001);
    int sumX = 0, sumY = 0;
    // Steps this small are short stitches, so the chunk is plain pairs of signed bytes.
    for (std::size_t i = 0; i < bytes.size(); i += 2) {
        sumX += static_cast<signed char>(bytes[i]);
        sumY += static_cast<signed char>(bytes[i + 1]);
    }
    EXPECT_EQ(sumX, 25);
    EXPECT_EQ(sumY, -25);
}

TEST(ChunkWriter, EmptyListsAndUnknownFormats)
{
    // An empty list gives the single pair 0, 0 in the common encoding whatever the format, even
    // for the unknown value 7.
    for (SD_DATA_FORMAT format : {SD_DATA_FORMAT_S001, SD_DATA_FORMAT_SDC001, static_cast<SD_DATA_FORMAT>(7)}) {
        SD_STITCH_DATA info;
        EXPECT_EQ(Hex(Encode({}, format, &info)), "0000");
        EXPECT_EQ(info.containerType, unsigned(SD_STITCH_DATA_COMMON));
        EXPECT_EQ(info.resolutionX, 1);
        EXPECT_EQ(info.resolutionZ, 1000);
    }
    // With a stitch to encode, an unknown format must leave the record alone; losing the 77 would
    // reveal a write.
    SD_STITCH_DATA untouched;
    untouched.containerType = 77;
    SDC_DesignChunkWriter::Instance()->GenerateFromStitches(std::list<SD_STITCH_UM> {Move(100, 100)},
        static_cast<SD_DATA_FORMAT>(7), untouched);
    EXPECT_EQ(untouched.containerType, 77u);
    EXPECT_EQ(untouched.data, nullptr);
}

TEST(ChunkWriter, ListAndDequeGiveTheSameChunkAndTheContainerReadsItBack)
{
    std::mt19937 random(3);
    std::deque<SD_STITCH_UM> deque;
    std::list<SD_STITCH_UM> list;
    const SD_COMMAND commands[] = {0, 0, 0, 0, 1, 2, 4, 5, 7, 8, 9, 10, 11};
    // Moves reach 20000 um, or 200 units, either way, so short and 16-bit steps both occur.
    for (int i = 0; i < 500; ++i) {
        SD_STITCH_UM s = Move(static_cast<int>(random() % 40001) - 20000, static_cast<int>(random() % 40001) - 20000,
            commands[random() % 13]);
        deque.push_back(s);
        list.push_back(s);
    }
    SD_STITCH_DATA a, b;
    SDC_DesignChunkWriter::Instance()->GenerateFromStitches(deque, SD_DATA_FORMAT_SDC001, a);
    SDC_DesignChunkWriter::Instance()->GenerateFromStitches(list, SD_DATA_FORMAT_SDC001, b);
    ASSERT_EQ(a.size, b.size);
    // std::equal reads as many bytes of b as a has, so the sizes must have matched first.
    EXPECT_TRUE(std::equal(a.data, a.data + a.size, b.data));
    delete[] b.data;
    SDC_StitchDataContainerSDC001 container(a);
    container.PostInitialize();
    // The decoded moves sum to the input to within the last rounding.
    long long x = 0, y = 0;
    for (const SD_STITCH_UM& s : deque) {
        x += static_cast<int>(s.x);
        y += static_cast<int>(s.y);
    }
    SD_GEOMETRIC_PROPERTIES g = container.GetGeometricProperties();
    // The remainder left after the last stitch is at most half a unit of 100 um, hence 50, however
    // many stitches there are.
    EXPECT_NEAR(g.endX, x, 50);
    EXPECT_NEAR(g.endY, y, 50);
    int end = 0;
    std::vector<DecodedRecord> forward = WalkRecords(container, SD_DIRECTION_FORWARD, end);
    EXPECT_EQ(end, SDC_StitchDataContainer::kDecodeEnd);
    std::vector<DecodedRecord> backward = WalkRecords(container, SD_DIRECTION_BACKWARD, end);
    std::reverse(backward.begin(), backward.end());
    EXPECT_EQ(forward, backward);
}

TEST(ChunkWriter, ConcurrentCallsEachGetTheirOwnChunk)
{
    std::vector<std::deque<SD_STITCH_UM>> lists(4);
    std::vector<std::string> expected(4), got(4);
    for (int t = 0; t < 4; ++t) {
        for (int i = 0; i < 3000; ++i) lists[t].push_back(Move((t + 1) * 100 + i % 7, -(i % 300), i % 50 == 0 ? 8 : 0));
        expected[t] = Hex(Encode(lists[t], SD_DATA_FORMAT_SDC001));
    }
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        // t is captured by value because the loop goes on changing it. Each thread writes its own
        // element of got, which already has its full size, so no two threads write the same
        // string.
        threads.emplace_back([&, t] {
            for (int round = 0; round < 5; ++round) got[t] = Hex(Encode(lists[t], SD_DATA_FORMAT_SDC001));
        });
    }
    for (std::thread& t : threads) t.join();
    EXPECT_EQ(got, expected);
}

TEST(ChunkWriter, AgreesWithTheReferenceEncoder)
{
    const QorTest::TempFolder folder("seamio_sdc001");
    const std::string input = folder.file("stitches.txt").string();
    std::mt19937 random(11);
    const SD_COMMAND commands[] = {0, 0, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    for (int round = 0; round < 8; ++round) {
        std::deque<SD_STITCH_UM> stitches;
        std::ofstream file(input);
        int count = 1 + static_cast<int>(random() % 400);
        for (int i = 0; i < count; ++i) {
            // Raw fixed-point values with fractions, around both short-step edges.
            int range = round % 2 ? 30000 : 1400;
            SD_STITCH_UM s;
            // The larger span, 2 * 30000 * 4096 + 1 = 245760001, still fits an int, and
            // subtracting range * 4096 centres the values on zero.
            s.x = VFIXED::fromRaw(static_cast<int>(random() % (2 * range * 4096 + 1)) - range * 4096);
            s.y = VFIXED::fromRaw(static_cast<int>(random() % (2 * range * 4096 + 1)) - range * 4096);
            s.z = VFIXED::fromRaw(random() % 3 == 0 ? static_cast<int>(random() % 8193) - 4096 : 0);
            s.command = commands[random() % 17];
            stitches.push_back(s);
            // Raw integers carry the fractions to the reference encoder without loss.
            file << s.x.raw() << ' ' << s.y.raw() << ' ' << s.z.raw() << ' ' << s.command << '\n';
        }
        // Closing flushes the file, which the Python script reads next.
        file.close();
        auto [status, reference] =
            QorTest::Python::RunFile(SEAMIO_SDC001_REFERENCE, "'" + input + "'", QorTest::Python::Errors::Shown);
        ASSERT_EQ(status, 0);
        while (!reference.empty() && reference.back() == '\n') reference.pop_back();
        EXPECT_EQ(Hex(Encode(stitches, SD_DATA_FORMAT_SDC001)), reference) << "round " << round;
    }
}

TEST(ChunkWriter, OwnResolutionKeepsSideStepsAndEachAxisScale)
{
    struct Case {
        std::deque<SD_STITCH_UM> stitches;
        int resX, resY, resZ;
        // A step is the move divided by its axis's resolution: 300 um is 30 (0x1E) at 10 um and 6
        // at 50 um. The moves in this table are whole multiples, so the sums below can be compared
        // exactly.
        Bytes sdc001;
    } cases[] = {
        // 1 um per unit: 37 um is 37 steps, not rounded to tenths of a millimetre.
        {{Move(37, -5)}, 1, 1, 0, {0x25, 0xFB}},
        // X in 10 um and Y in 50 um units.
        {{Move(300, 300)}, 10, 50, 0, {0x1E, 0x06}},
        // A side step of 2 units (z 20 at 10 um): flags 0x23, steps 1 and 0, side byte, closing pair.
        {{Move(100, 0, 0, 20)}, 100, 100, 10, {0x80, 0x23, 0x01, 0x00, 0x02, 0x80, 0x03}},
        // A side step alone before a command keeps its own record.
        {{Move(0, 0, 8, -30)}, 100, 100, 10, {0x80, 0x23, 0x00, 0x00, 0xFD, 0x80, 0x03, 0x80, 0x02}},
        // No side resolution: side motion folds into x as the plain writer does.
        {{Move(0, 0, 0, 300)}, 100, 100, 0, {0x03, 0x00}},
    };
    for (const Case& c : cases) {
        SD_STITCH_DATA d;
        ASSERT_TRUE(SDC_DesignChunkWriter::Instance()->GenerateSDC001(c.stitches, d, c.resX, c.resY, c.resZ));
        EXPECT_EQ(Hex(Bytes(d.data, d.data + d.size)), Hex(c.sdc001));
        EXPECT_EQ(d.containerType, unsigned(SD_STITCH_DATA_SDC001));
        EXPECT_EQ(d.resolutionX, c.resX);
        EXPECT_EQ(d.resolutionY, c.resY);
        EXPECT_EQ(d.resolutionZ, c.resZ);
        // The container gives every move back in micrometres.
        SDC_StitchDataContainerSDC001 container(d);
        container.PostInitialize();
        unsigned char* p = container.GetFirstStitchData(SD_DIRECTION_FORWARD);
        long long x = 0, y = 0, z = 0, inX = 0, inY = 0, inZ = 0;
        while (!container.IsDone(p, SD_DIRECTION_FORWARD)) {
            SD_STITCH_UM s;
            ASSERT_FALSE(container.GetNextStitch(p, SD_DIRECTION_FORWARD, s));
            x += static_cast<int>(s.x);
            y += static_cast<int>(s.y);
            z += static_cast<int>(s.z);
        }
        for (const SD_STITCH_UM& s : c.stitches) {
            inX += static_cast<int>(s.x);
            inY += static_cast<int>(s.y);
            inZ += static_cast<int>(s.z);
        }
        // With no side resolution the side move comes back in x: 0 and 300 return as 300 and 0.
        // The sum of x and z holds either way, and z alone is checked only when it has a
        // resolution.
        EXPECT_EQ(x + z, inX + inZ);
        EXPECT_EQ(y, inY);
        if (c.resZ) {
            EXPECT_EQ(z, inZ);
        }
    }
}

TEST(ChunkWriter, OwnResolutionRefusesWhatNoRecordHolds)
{
    struct Case {
        std::deque<SD_STITCH_UM> stitches;
        // 32768 units are refused in both directions, although two bytes could hold -32768. The
        // side step has a single byte, so 1290 um at 10 um, or 129 units, is too much. A resZ of 0
        // is allowed, a negative one is not.
        int resX, resY, resZ;
    } cases[] = {
        {{}, 100, 100, 0},                       // nothing to encode
        {{Move(32768, 0)}, 1, 1, 0},             // beyond a 16-bit step
        {{Move(0, -32768)}, 1, 1, 0},
        {{Move(0, 0, 0, 1290)}, 100, 100, 10},   // a side step of 129 units
        {{Move(100, 0)}, 0, 100, 0},             // no resolution
        {{Move(100, 0)}, 100, 100, -1},
    };
    for (const Case& c : cases) {
        SD_STITCH_DATA d;
        // The 77 and the null pointer show that a refusal leaves the record as it was, with no
        // buffer to free.
        d.containerType = 77;
        EXPECT_FALSE(SDC_DesignChunkWriter::Instance()->GenerateSDC001(c.stitches, d, c.resX, c.resY, c.resZ));
        EXPECT_EQ(d.containerType, 77u);
        EXPECT_EQ(d.data, nullptr);
    }
}

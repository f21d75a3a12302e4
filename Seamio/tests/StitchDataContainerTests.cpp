/*
 * Checks the stitch data containers of three byte encodings by building small chunks from byte
 * lists and comparing decoded records, properties, positions and areas with values worked out by
 * hand. The record table serves three tests: each row alone, rows strung together at random, and
 * rows cut short. Later tests build a chunk of their own for one service of the container, such as
 * GoToStitch or GetThreadFeed. Steps in a chunk count resolution units, 100 micrometres unless a
 * test passes something else, while the expected extents and positions are in micrometres. The
 * last two tests cover the factory and its registration.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "Seamio/Containers/ThreadPortionCalculator.h"
#include "Seamio/Interfaces/ifcSDStitchXy.h"
#include "Seamio/Interfaces/ifcSDStitchXyz.h"
#include "Seamio/PatternModel/SDC_StitchDataContainerFactory.h"
#include "StitchDataTestSupport.h"

namespace {
using Bytes = std::vector<unsigned char>;
constexpr int kOk = SDC_StitchDataContainer::kDecodeOk;
constexpr int kBad = SDC_StitchDataContainer::kDecodeMalformed;
constexpr int kEnd = SDC_StitchDataContainer::kDecodeEnd;

// A row holds one complete record, so it can be decoded alone or joined to other rows with no
// separator. The decoded steps are in resolution units, before any scaling.
struct RecordCase {
    unsigned int type;
    Bytes bytes;
    DecodedRecord record;
};

// One record of each kind of each encoding, and what it decodes to.
const RecordCase kRecordCases[] = {
    // common: short stitch; command 2; 6-byte extended with command 5; 16-bit with side motion
    {SD_STITCH_DATA_COMMON, {0x05, 0xFB}, {1, 5, -5, 0, 0}},
    {SD_STITCH_DATA_COMMON, {0x80, 0x02}, {0, 0, 0, 0, 2}},
    {SD_STITCH_DATA_COMMON, {0x80, 0x95, 0x7F, 0x81, 0x80, 0x85}, {1, 127, -127, 0, 5}},
    {SD_STITCH_DATA_COMMON, {0x80, 0xF0, 0xC0, 0x10, 0x00, 0x20, 0x80, 0xE0}, {1, -16368, 32, -1, 0}},
    // common 6-byte with side motion: x is 7 bits, bit 7 the side step's sign
    {SD_STITCH_DATA_COMMON, {0x80, 0xB3, 0x41, 0x02, 0x80, 0xA3}, {1, -63, 2, 1, 3}},
    // design: long stitch; command 8; unknown command byte
    {SD_STITCH_DATA_DESIGN, {0x80, 0x01, 0xFF, 0x38, 0x00, 0xC8, 0x80, 0x02}, {1, -200, 200, 0, 0}},
    {SD_STITCH_DATA_DESIGN, {0x80, 0x41}, {0, 0, 0, 0, 8}},
    {SD_STITCH_DATA_DESIGN, {0x80, 0x07}, {0, 0, 0, 0, 0}},
    {SD_STITCH_DATA_DESIGN, {0x7F, 0x81}, {1, 127, -127, 0, 0}},
    // SDC001: command 11 with steps (5, -3); command records; 16-bit x only; side step
    {SD_STITCH_DATA_SDC001, {0x80, 0x31, 0x10, 0x05, 0xFD, 0x80, 0x11}, {1, 5, -3, 0, 11}},
    {SD_STITCH_DATA_SDC001, {0x80, 0x02}, {0, 0, 0, 0, 8}},
    {SD_STITCH_DATA_SDC001, {0x80, 0x08}, {0, 0, 0, 0, 4}},
    {SD_STITCH_DATA_SDC001, {0x80, 0x0A}, {0, 0, 0, 0, 0}},
    {SD_STITCH_DATA_SDC001, {0x80, 0x29, 0x00, 0x80, 0x7F, 0x80, 0x09}, {1, 128, 127, 0, 0}},
    {SD_STITCH_DATA_SDC001, {0x80, 0x3F, 0x04, 0xFF, 0x80, 0x01, 0x00, 0xFE, 0x80, 0x1F}, {1, -128, 256, -2, 9}},
};
} // namespace

// Each row becomes a chunk of its own and is walked from both ends. Both walks must give the same
// signs, because a backward walk returns the steps as stored and does not negate them. Long
// records can be entered from behind because they close with a pair of their own: the SDC001 head
// 0x80 0x31 ends in 0x80 0x11, which is the head byte with bit 0x20 cleared.
TEST(StitchDataContainer, DecodesEachRecordKindBothWays)
{
    for (const RecordCase& c : kRecordCases) {
        RCPtr<SDC_StitchDataContainer> container = MakeContainer(c.type, c.bytes);
        int end = 0;
        std::vector<DecodedRecord> forward = WalkRecords(*container, SD_DIRECTION_FORWARD, end);
        EXPECT_EQ(end, kEnd);
        // A wrong count has to stop the test here, since indexing an empty vector below would be
        // undefined. The second byte in the message is enough to tell the rows of one type apart.
        ASSERT_EQ(forward.size(), 1u) << c.type << " " << int(c.bytes[1]);
        EXPECT_EQ(forward[0], c.record) << c.type << " " << int(c.bytes[1]);
        std::vector<DecodedRecord> backward = WalkRecords(*container, SD_DIRECTION_BACKWARD, end);
        EXPECT_EQ(end, kEnd);
        ASSERT_EQ(backward.size(), 1u) << c.type << " " << int(c.bytes[1]);
        EXPECT_EQ(backward[0], c.record);
    }
}

// Joins whole records without separators and checks that both walks find the same boundaries. A
// decoder that took one byte too many or too few would shift everything behind it, which the
// single-record test cannot show.
TEST(StitchDataContainer, ForwardEqualsReversedBackwardOverMixedChunks)
{
    // The fixed seed and the plain remainders below give the same chunks on every run and standard
    // library, so a round number in a failure message can be reproduced.
    std::mt19937 random(7);
    for (int round = 0; round < 60; ++round) {
        Bytes bytes;
        // Records of every kind of every encoding, in a random order.
        unsigned int type = round % 3;
        // The pool relies on the three encoding constants being 0, 1 and 2, like the remainder
        // that picks the type. A type without rows would leave the pool empty and make the
        // remainder by its size a division by zero.
        std::vector<const RecordCase*> pool;
        for (const RecordCase& c : kRecordCases) {
            if (c.type == type) pool.push_back(&c);
        }
        // At least one record, at most 40, so no round tests an empty chunk.
        int count = 1 + static_cast<int>(random() % 40);
        for (int i = 0; i < count; ++i) {
            const RecordCase* c = pool[random() % pool.size()];
            bytes.insert(bytes.end(), c->bytes.begin(), c->bytes.end());
        }
        RCPtr<SDC_StitchDataContainer> container = MakeContainer(type, bytes);
        int endF = 0, endB = 0;
        std::vector<DecodedRecord> forward = WalkRecords(*container, SD_DIRECTION_FORWARD, endF);
        std::vector<DecodedRecord> backward = WalkRecords(*container, SD_DIRECTION_BACKWARD, endB);
        EXPECT_EQ(endF, kEnd);
        EXPECT_EQ(endB, kEnd);
        // The count is checked on its own because two walks could agree with each other and still
        // both merge or split a record.
        EXPECT_EQ(static_cast<int>(forward.size()), count);
        // The backward walk lists the last record first, so it is turned round before the
        // comparison.
        std::reverse(backward.begin(), backward.end());
        EXPECT_EQ(forward, backward) << "type " << type << " round " << round;
    }
}

TEST(StitchDataContainer, TruncatedAndMalformedRecordsAreRefusedWithoutReadingPastTheChunk)
{
    // Every record cut at every byte: each cut chunk is a fresh buffer of that size,
    // so ASan sees any read beyond it.
    for (const RecordCase& c : kRecordCases) {
        // The cut runs from 1 to one byte less than the record, so neither an empty chunk nor a
        // complete record gets in.
        for (std::size_t cut = 1; cut < c.bytes.size(); ++cut) {
            Bytes head(c.bytes.begin(), c.bytes.begin() + cut);
            // The tail keeps the closing bytes and loses the head, which is the harder case for a
            // backward walk.
            Bytes tail(c.bytes.end() - cut, c.bytes.end());
            RCPtr<SDC_StitchDataContainer> cutShort = MakeContainer(c.type, head);
            int end = 0;
            // The records are dropped, as only the result that ended the walk counts. Going
            // forward, each cut record must be refused.
            WalkRecords(*cutShort, SD_DIRECTION_FORWARD, end);
            EXPECT_EQ(end, kBad) << c.type << " cut at " << cut;
            // No result is expected from the backward walk or from the tails, because a fragment
            // can look like valid records. Cut at four bytes, the common record 0x80 0x95 0x7F
            // 0x81 0x80 0x85 leaves a tail that starts with 0x7F 0x81, a short stitch. These walks
            // only have to end and stay inside the buffer.
            WalkRecords(*cutShort, SD_DIRECTION_BACKWARD, end);
            RCPtr<SDC_StitchDataContainer> cutAhead = MakeContainer(c.type, tail);
            WalkRecords(*cutAhead, SD_DIRECTION_FORWARD, end);
            WalkRecords(*cutAhead, SD_DIRECTION_BACKWARD, end);
        }
    }
    struct Malformed {
        unsigned int type;
        Bytes bytes;
    } cases[] = {
        {SD_STITCH_DATA_SDC001, {0x80, 0x11}},             // a closing pair where a head belongs
        {SD_STITCH_DATA_SDC001, {0x01, 0x02, 0x80, 0x03}}, // the same after a stitch
        {SD_STITCH_DATA_SDC001, {0x05}},                   // an odd last byte
        {SD_STITCH_DATA_COMMON, {0x01, 0x02, 0x03}},
        {SD_STITCH_DATA_DESIGN, {0x80, 0x01, 0x00}},
    };
    for (const Malformed& m : cases) {
        RCPtr<SDC_StitchDataContainer> container = MakeContainer(m.type, m.bytes);
        unsigned char* p = const_cast<unsigned char*>(container->getData());
        int isStitch = 0;
        short dx, dy, dz;
        SD_COMMAND command;
        int result = kOk;
        // Counts the decode calls. The longest case needs two, one good stitch and then the bad
        // record, so ten is ample.
        int steps = 0;
        // The walk ends on the bad record instead of spinning on it.
        while (result == kOk && steps < 10) {
            result = container->getStitchCoordFWD(p, isStitch, dx, dy, dz, command);
            ++steps;
        }
        // If the decoder kept reporting success without moving on, the loop would leave at ten
        // steps with kOk and both checks would fail.
        EXPECT_EQ(result, kBad) << int(m.bytes[0]);
        EXPECT_LT(steps, 10);
    }
    // A backward walk meeting a closing pair whose head is missing stops at 4 and stays.
    RCPtr<SDC_StitchDataContainer> broken = MakeContainer(SD_STITCH_DATA_SDC001, {0x01, 0x02, 0x80, 0x11});
    // Four bytes in is the end of the chunk, where a backward walk starts. The pair 0x80 0x11
    // closes a record of seven bytes in the table above, but only four are there.
    unsigned char* end = const_cast<unsigned char*>(broken->getData()) + 4;
    unsigned char* p = end;
    int isStitch = 0;
    short dx, dy, dz;
    SD_COMMAND command;
    EXPECT_EQ(broken->getStitchCoord(p, SD_DIRECTION_BACKWARD, isStitch, dx, dy, dz, command), kBad);
    // The pointer must not move on failure, so that a caller who tries again gets the same answer
    // instead of decoding from the middle of a record.
    EXPECT_EQ(p, end);
}

TEST(StitchDataContainer, NullAndEmptyChunksEndAtOnce)
{
    for (unsigned int type : {0u, 1u, 2u}) {
        RCPtr<SDC_StitchDataContainer> empty = MakeContainer(type, {});
        // An empty byte list gives a container without a data pointer, so null is the matching
        // walk position.
        unsigned char* p = nullptr;
        // Starts at 5 so that the check for 0 below proves the call cleared it even though there
        // was nothing to decode.
        int isStitch = 5;
        short dx, dy, dz;
        SD_COMMAND command;
        EXPECT_EQ(empty->getStitchCoord(p, SD_DIRECTION_BACKWARD, isStitch, dx, dy, dz, command), kEnd);
        EXPECT_EQ(isStitch, 0);
        EXPECT_TRUE(empty->IsDone(empty->GetFirstStitchData(SD_DIRECTION_FORWARD), SD_DIRECTION_FORWARD));
        EXPECT_EQ(empty->GetGeometricProperties(), SD_GEOMETRIC_PROPERTIES {});
        EXPECT_EQ(empty->GetDynamicProperties(), SD_DYNAMIC_PROPERTIES {});
        AffineTransform shift;
        shift.Translate(10.0f, -20.0f);
        Rect_T<int> area;
        empty->GetCoveredArea(shift, area, SD_DIRECTION_BACKWARD);
        // With no stitches the area shrinks to the start point (0, 0), and the transform still
        // applies, which puts all four edges at (10, -20).
        EXPECT_EQ(area.x1, 10);
        EXPECT_EQ(area.x2, 10);
        EXPECT_EQ(area.y1, -20);
        EXPECT_EQ(area.y2, -20);
    }
}

TEST(StitchDataContainer, PropertiesOfAStitchRun)
{
    // Stitches (2, 3), (-5, 1), command 2, (3, -4) in units of 100 um.
    RCPtr<SDC_StitchDataContainer> c =
        MakeContainer(SD_STITCH_DATA_SDC001, {0x02, 0x03, 0xFB, 0x01, 0x80, 0x06, 0x03, 0xFC});
    // The position runs through x 2, -3, 0 and y 3, 4, 0 units, so the stitches end where they
    // began. The command pair in the middle moves nothing.
    SD_GEOMETRIC_PROPERTIES g = c->GetGeometricProperties();
    EXPECT_EQ(g.minX, -300);
    EXPECT_EQ(g.maxX, 200);
    EXPECT_EQ(g.minY, 0);
    EXPECT_EQ(g.maxY, 400);
    EXPECT_EQ(g.endX, 0);
    EXPECT_EQ(g.endY, 0);
    // Only the three stitches count, not the command pair.
    EXPECT_EQ(g.stitchCount, 3);
    EXPECT_EQ(g.minNeedleX, -300);
    EXPECT_EQ(g.maxNeedleX, 200);
    // max + min / 2 per stitch: 3 + 1, 5 + 0, 4 + 1 units.
    EXPECT_EQ(g.totalStitchLength, 1400);
    SD_DYNAMIC_PROPERTIES d = c->GetDynamicProperties();
    EXPECT_EQ(d.maxStepX, 500);
    // The feeds are 300, 100 and -400, so the changes are 200 and 500. The second change spans the
    // command, which therefore does not break the sequence.
    EXPECT_EQ(d.maxFeedChange, 500);
    EXPECT_EQ(d.maxForwardFeed, 300);
    // The backward feed is given as a magnitude, while lastFeed keeps its sign.
    EXPECT_EQ(d.maxBackwardFeed, 400);
    EXPECT_EQ(d.firstFeed, 300);
    EXPECT_EQ(d.lastFeed, -400);
    EXPECT_EQ(d.hasCommand2, 1); // SDC001 command code 3
    EXPECT_EQ(d.maxStepXRepeated, 500);
    EXPECT_EQ(d.maxFeedChangeRepeated, 700); // back to x = 0: |last - first|
    // Resolutions that differ: no total length.
    RCPtr<SDC_StitchDataContainer> uneven = MakeContainer(SD_STITCH_DATA_COMMON, {0x02, 0x03}, 100, 50);
    EXPECT_EQ(uneven->GetGeometricProperties().totalStitchLength, 0);
    // The extents still scale each axis by its own resolution: 3 units of 50 make 150.
    EXPECT_EQ(uneven->GetGeometricProperties().maxY, 150);
}

TEST(StitchDataContainer, CommandOnlyChunksSetFlagsAndNothingElse)
{
    // In the common encoding the command byte is the command number itself. In SDC001 it is not:
    // there 0x02 stands for command 8 and 0x06 for command 2.
    RCPtr<SDC_StitchDataContainer> c = MakeContainer(SD_STITCH_DATA_COMMON, {0x80, 0x02, 0x80, 0x04, 0x80, 0x08});
    SD_GEOMETRIC_PROPERTIES g = c->GetGeometricProperties();
    SD_DYNAMIC_PROPERTIES d = c->GetDynamicProperties();
    EXPECT_EQ(g.stitchCount, 0);
    EXPECT_EQ(g.maxX, 0);
    EXPECT_EQ(d.maxStepX, 0);
    EXPECT_EQ(d.maxFeedChange, 0);
    EXPECT_EQ(d.hasCommand2, 1);
    EXPECT_EQ(d.hasCommand4, 1);
    EXPECT_EQ(d.hasCommand8, 1);
}

// A negative resolution turns a positive step into a negative move, so the smallest and largest
// values have to be found after scaling. Taking them from the raw units would swap the two ends.
TEST(StitchDataContainer, NegativeResolutionsAndSideMotionKeepExtentsInOrder)
{
    // x units 2 then 3, resolution -1: x runs 0, -2, -5 micrometres.
    RCPtr<SDC_StitchDataContainer> mirrored = MakeContainer(SD_STITCH_DATA_COMMON, {0x02, 0x00, 0x03, 0x00}, -1, 1);
    SD_GEOMETRIC_PROPERTIES g = mirrored->GetGeometricProperties();
    EXPECT_EQ(g.minX, -5);
    EXPECT_EQ(g.maxX, 0);
    EXPECT_EQ(g.minNeedleX, -5);
    EXPECT_EQ(g.maxNeedleX, 0);
    // Side motion: 6-byte common records with z +1 (bit 7 of X clear) at 300 um.
    RCPtr<SDC_StitchDataContainer> side =
        MakeContainer(SD_STITCH_DATA_COMMON, {0x04, 0x00, 0x80, 0xB0, 0x01, 0x00, 0x80, 0xA0}, -100, 100, 300);
    g = side->GetGeometricProperties();
    EXPECT_EQ(g.hasSideMotion, 1);
    EXPECT_LE(g.minX, g.maxX);
    // The first stitch reaches -400 before the side step; the second ends at -500 + 300.
    EXPECT_EQ(g.minX, -400);
    EXPECT_EQ(g.maxX, 0);
    EXPECT_EQ(g.endZ, 300);
    // The x resolution is -100 and the y resolution 100. They differ in sign only, and that is
    // enough to leave the total at 0.
    EXPECT_EQ(g.totalStitchLength, 0);
}

// The count starts at 1 and the result points at the nth kept record, with the position reached
// before that record is sewn. A filter returns true for commands to pass over.
TEST(StitchDataContainer, GoToStitchCountsRecordsTheFilterKeeps)
{
    RCPtr<SDC_StitchDataContainer> c =
        MakeContainer(SD_STITCH_DATA_SDC001, {0x02, 0x03, 0x80, 0x06, 0x01, 0x01, 0x04, 0x00});
    auto skipNone = [](SD_COMMAND) { return false; };
    auto skipCommands = [](SD_COMMAND command) { return command != 0; };
    const unsigned char* data = c->getData();
    SD_STITCH_UM position;
    // Both 0 and 1 mean the first record, before any movement.
    for (unsigned int n : {0u, 1u}) {
        // The unary plus turns the lambda into a plain function pointer.
        EXPECT_EQ(c->GoToStitch(+skipNone, n, position), data);
        EXPECT_EQ(static_cast<int>(position.x), 0);
    }
    // Record three is the stitch (1, 1) at offset 4. Before it lie the stitch (2, 3) and the
    // command, hence 200 and 300.
    EXPECT_EQ(c->GoToStitch(+skipNone, 3, position), data + 4);
    EXPECT_EQ(static_cast<int>(position.x), 200);
    EXPECT_EQ(static_cast<int>(position.y), 300);
    // The command is passed over and its (zero) move taken along.
    EXPECT_EQ(c->GoToStitch(+skipCommands, 3, position), data + 6);
    EXPECT_EQ(static_cast<int>(position.x), 300);
    // A number beyond the data gives the end of the chunk and the sum of all moves: 2 + 1 + 4
    // units in x make 700.
    EXPECT_EQ(c->GoToStitch(+skipNone, 99, position), data + 8);
    EXPECT_EQ(static_cast<int>(position.x), 700);
    // Without a filter there is no search, and the start of the data comes back.
    EXPECT_EQ(c->GoToStitch(nullptr, 3, position), data);
    // A bad record stops the search there with a zero position.
    RCPtr<SDC_StitchDataContainer> bad = MakeContainer(SD_STITCH_DATA_SDC001, {0x02, 0x03, 0x80, 0x11, 0x01, 0x01});
    EXPECT_EQ(bad->GoToStitch(+skipNone, 5, position), bad->getData() + 2);
    EXPECT_EQ(position.x.raw(), 0);
}

// GetNextStitch returns false while it delivers a stitch and true once the walk is done, and it
// moves the pointer it is given. The same walk goes on here through two different stitch types.
TEST(StitchDataContainer, GetNextStitchFillsEachStitchFormAndRewinds)
{
    RCPtr<SDC_StitchDataContainer> c = MakeContainer(SD_STITCH_DATA_COMMON, {0x02, 0xFD, 0x80, 0xB4, 0x81, 0x01, 0x80, 0xA4}, 100, 100, 50);
    unsigned char* p = const_cast<unsigned char*>(c->getData());
    ifcSDStitchXyz xyz;
    EXPECT_FALSE(c->GetNextStitch(p, SD_DIRECTION_FORWARD, xyz));
    EXPECT_EQ(xyz.GetX(), 200.0f);
    EXPECT_EQ(xyz.GetY(), -300.0f);
    SD_STITCH_UM um;
    EXPECT_FALSE(c->GetNextStitch(p, SD_DIRECTION_FORWARD, um));
    // With side motion the X byte 0x81 splits into a step of 1 in its lower seven bits and a set
    // top bit, which makes the side step -1. At 50 micrometres that gives z = -50.
    EXPECT_EQ(static_cast<int>(um.x), 100);
    EXPECT_EQ(static_cast<int>(um.z), -50);
    EXPECT_EQ(um.command, 4);
    EXPECT_TRUE(c->GetNextStitch(p, SD_DIRECTION_FORWARD, um));
    // From before the start a forward walk starts over without decoding.
    ifcSDStitchXy xy;
    // Null serves as the position before the start. The call only places the pointer on the first
    // record, so the stitch itself comes with the next call.
    unsigned char* before = nullptr;
    EXPECT_FALSE(c->GetNextStitch(before, SD_DIRECTION_FORWARD, xy));
    EXPECT_EQ(before, c->getData());
    // Backward, the first record is the last one.
    unsigned char* last = c->GetFirstStitchData(SD_DIRECTION_BACKWARD);
    // The last record is the six-byte one, which starts behind the two bytes of the short stitch.
    // The pointer marks the beginning of the record, not its end.
    EXPECT_EQ(last, c->getData() + 2);
    EXPECT_TRUE(c->IsFirstStitch(last, SD_DIRECTION_BACKWARD));
}

// The two areas agree in size but not in place: 1500 wide in both, from -500 to 1000 forward and
// from -1500 to 0 backward. Each walk starts at (0, 0) and adds the stored steps in its own order.
TEST(StitchDataContainer, CoveredAreaIsTheSameInBothDirectionsAndFollowsTheTransform)
{
    RCPtr<SDC_StitchDataContainer> c = MakeContainer(SD_STITCH_DATA_SDC001, {0x0A, 0x00, 0x00, 0x14, 0xF1, 0x00});
    AffineTransform identity;
    Rect_T<int> forward, backward;
    c->GetCoveredArea(identity, forward);
    c->GetCoveredArea(identity, backward, SD_DIRECTION_BACKWARD);
    EXPECT_EQ(forward.x1, -500);
    EXPECT_EQ(forward.x2, 1000);
    EXPECT_EQ(forward.y1, 0);
    EXPECT_EQ(forward.y2, 2000);
    // Backward sums the same steps from the last: (-1500, 0), (-1500, 2000), (-500, 2000).
    EXPECT_EQ(backward.x1, -1500);
    // No sum in the backward walk has x above -500, so the 0 shows that the start point belongs to
    // the area.
    EXPECT_EQ(backward.x2, 0);
    EXPECT_EQ(backward.y2, 2000);
    AffineTransform doubled;
    doubled.Scale(2.0f, 2.0f);
    c->GetCoveredArea(doubled, forward);
    EXPECT_EQ(forward.x2, 2000);
    EXPECT_EQ(forward.y2, 4000);
}

TEST(StitchDataContainer, ThreadFeedCalculatesEachPlainStitchOnce)
{
    ThreadPortionCalculatorEmb calc;
    calc.Init();
    AffineTransform identity;
    // Starts at -1 to show that a call without a calculator leaves the value alone.
    int feed = -1;
    RCPtr<SDC_StitchDataContainer> none = MakeContainer(SD_STITCH_DATA_SDC001, {0x0A, 0x00});
    none->GetThreadFeed(identity, nullptr, feed, nullptr);
    EXPECT_EQ(feed, -1);
    // Three plain stitches of 1 mm along +x with a command between: all straight,
    // 1000 um each with the regular curve of sector 3 at 1 mm (+500 - 700/1500*1000).
    RCPtr<SDC_StitchDataContainer> c =
        MakeContainer(SD_STITCH_DATA_SDC001, {0x0A, 0x00, 0x80, 0x06, 0x0A, 0x00, 0x0A, 0x00});
    c->GetThreadFeed(identity, &calc, feed, nullptr);
    int one = 0;
    calc.getCT()->dir_regular[3].Interpolate(1000, one);
    EXPECT_EQ(feed, 3 * (1000 + one));
    // The index counts stitches given to the calculator. The command between them is left out, so
    // it reaches 3 and not 4.
    EXPECT_EQ(calc.getLastStitchIndex(), 3);
    // One plain stitch: one prefetch push and one drain calculation.
    RCPtr<SDC_StitchDataContainer> single = MakeContainer(SD_STITCH_DATA_SDC001, {0x0A, 0x00});
    // The calculator and feed are used again without a reset. The result for one stitch shows that
    // each call starts afresh and does not add to the earlier total.
    single->GetThreadFeed(identity, &calc, feed, nullptr);
    EXPECT_EQ(feed, 1000 + one);
    EXPECT_EQ(calc.getLastStitchIndex(), 1);
}

TEST(StitchDataContainer, CloneCopiesBytesAndProperties)
{
    RCPtr<SDC_StitchDataContainer> c = MakeContainer(SD_STITCH_DATA_DESIGN, {0x80, 0x01, 0x01, 0x00, 0x00, 0x10, 0x80, 0x02});
    // The start position is not part of the bytes, so finding -700 in the copy proves that the
    // properties were copied and not just worked out again from the data.
    c->SetStartingPosition(-700);
    RCPtr<SDC_StitchDataContainer> copy(c->Clone());
    EXPECT_NE(copy->getData(), c->getData());
    EXPECT_TRUE(std::equal(c->getData(), c->getData() + c->getSize(), copy->getData()));
    EXPECT_EQ(copy->GetGeometricProperties(), c->GetGeometricProperties());
    EXPECT_EQ(copy->GetGeometricProperties().startPosition, -700);
    // The x step is 0x0100, or 256 units of 100 micrometres.
    EXPECT_EQ(copy->GetGeometricProperties().maxX, 25600);
    EXPECT_EQ(copy->GetStitchDataInfo().containerType, SD_STITCH_DATA_DESIGN);
}

TEST(StitchDataContainerFactory, MakesTheEncodingsContainerAndRefusesOthers)
{
    SDC_StitchDataContainerFactory factory;
    EXPECT_EQ(ifcSDStitchDataContainerFactory::Instance(), &factory);
    // The two bytes 0x05 0x02 are a plain stitch in all three encodings, so the same chunk suits
    // each type.
    for (unsigned int type : {0u, 1u, 2u}) {
        RCPtr<SDC_StitchDataContainer> c = factory.Create(MakeStitchData(type, {0x05, 0x02}));
        ASSERT_NE(c.get(), nullptr);
        EXPECT_EQ(c->getContainerType(), type);
        EXPECT_EQ(c->GetGeometricProperties().stitchCount, 1);
    }
    // On refusal the factory does not take over the buffer, which is why this test has to free it.
    SD_STITCH_DATA other = MakeStitchData(3, {0x05, 0x02});
    EXPECT_EQ(factory.Create(other).get(), nullptr);
    delete[] other.data; // stays with the caller
}

TEST(StitchDataContainerFactory, RegistrationClearsWithTheFactory)
{
    {
        SDC_StitchDataContainerFactory first;
        // A later factory does not replace the one already registered. The two are destroyed in
        // reverse order, so the registered one goes last, and its slot is then free for a new
        // factory.
        SDC_StitchDataContainerFactory second;
        EXPECT_EQ(ifcSDStitchDataContainerFactory::Instance(), &first);
    }
    EXPECT_EQ(ifcSDStitchDataContainerFactory::Instance(), nullptr);
    SDC_StitchDataContainerFactory again;
    EXPECT_EQ(ifcSDStitchDataContainerFactory::Instance(), &again);
}

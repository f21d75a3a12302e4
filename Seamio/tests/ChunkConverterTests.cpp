// Stitch-data chunks rewritten between the common and SDC001 encodings, and the
// two edits of design chunks.
#include <gtest/gtest.h>

#include <cstring>
#include <tuple>
#include <vector>

#include "Seamio/Containers/SDC_StitchDataContainerCommon.h"
#include "Seamio/PatternModel/SDC_ChunkConverter.h"
#include "Seamio/PatternModel/SDC_StitchDataContainerSDC001.h"

using Bytes = std::vector<unsigned char>;

namespace {
// A record over the test's bytes; the buffer stays the test's.
SD_STITCH_DATA chunk(Bytes& bytes, unsigned type)
{
    // The record borrows the vector's buffer, so the vector must outlive it and an in-place edit
    // shows in the vector.
    SD_STITCH_DATA d;
    d.containerType = type;
    d.resolutionX = d.resolutionY = d.resolutionZ = 100;
    d.data = bytes.empty() ? nullptr : bytes.data();
    d.size = static_cast<unsigned>(bytes.size());
    return d;
}

// Frees the buffer with delete[], so it takes records filled by the converter, not those made by
// chunk(). Clearing the pointer lets the caller reuse the record for another result.
Bytes take(SD_STITCH_DATA& d)
{
    Bytes b(d.data, d.data + d.size);
    delete[] d.data;
    d.data = nullptr;
    return b;
}

// Converts and hands back the bytes, or nothing when the conversion failed.
bool toSDC001(Bytes in, Bytes& out)
{
    SD_STITCH_DATA result;
    SD_STITCH_DATA source = chunk(in, SD_STITCH_DATA_COMMON);
    if (!SDC_ChunkConverter().copyCommonToSDC001(source, result)) return false;
    EXPECT_EQ(result.containerType, static_cast<unsigned>(SD_STITCH_DATA_SDC001));
    EXPECT_EQ(result.version, 0);
    EXPECT_EQ(result.resolutionX, 100);
    out = take(result);
    return true;
}

bool toCommon(Bytes in, Bytes& out)
{
    SD_STITCH_DATA result;
    SD_STITCH_DATA source = chunk(in, SD_STITCH_DATA_SDC001);
    if (!SDC_ChunkConverter().copySDC001ToCommon(source, result)) return false;
    EXPECT_EQ(result.containerType, static_cast<unsigned>(SD_STITCH_DATA_COMMON));
    out = take(result);
    return true;
}

using Decoded = std::vector<std::tuple<int, short, short, short, int>>;

// Every record as the container of the encoding decodes it.
template <class Container>
Decoded decode(const Bytes& bytes, unsigned type)
{
    SD_STITCH_DATA d;
    d.containerType = type;
    d.resolutionX = d.resolutionY = d.resolutionZ = 1;
    d.size = static_cast<unsigned>(bytes.size());
    // The container gets a writable copy, since the vector is const; this function does not delete
    // it.
    d.data = new unsigned char[bytes.size()];
    std::memcpy(d.data, bytes.data(), bytes.size());
    Container c(d);
    Decoded out;
    unsigned char* p = d.data;
    int isStitch = 0;
    short x = 0, y = 0, z = 0;
    SD_COMMAND command = 0;
    // The call moves p past each record it decodes. End and error both stop the loop, so a
    // malformed record shortens the list instead of failing.
    while (c.getStitchCoordFWD(p, isStitch, x, y, z, command) == 0)
        out.emplace_back(isStitch, x, y, z, static_cast<int>(command));
    return out;
}
} // namespace

TEST(ChunkConverter, RecordsOfBothEncodings)
{
    struct Case {
        const char* what;
        // A common stitch opens with 0x80 and 0x90 | command, plus 0x40 for 16-bit steps and 0x20
        // for a side step, and closes with the same byte less 0x10: 0xD7 closes as 0xC7. The side
        // step has no byte of its own; the top bit of x is its sign and the other bits are x. In
        // 0x7B that bit is 0 and 1111011 is -5, so side +1 and x = -5.
        Bytes common;
        // An SDC001 stitch opens with 0x21, plus 0x08 for a 16-bit x, 0x04 for a 16-bit y, 0x02
        // for a side byte and 0x10 for an extension byte. It closes with 0x20 cleared: 0x3D closes
        // as 0x1D. Commands 5, 7, 9 and 10 are bits 0x01, 0x02, 0x04 and 0x08 of the extension
        // byte. A lone command is an even byte 2n, with n = 2, 3, 4 and 1 for commands 1, 2, 4 and
        // 8.
        Bytes sdc001;
    } cases[] = {
        {"short stitch and command 2", {0x05, 0xFB, 0x80, 0x02}, {0x05, 0xFB, 0x80, 0x06}},
        {"commands 1, 4, 8", {0x80, 0x01, 0x80, 0x04, 0x80, 0x08}, {0x80, 0x04, 0x80, 0x08, 0x80, 0x02}},
        {"8-bit stitch with command 5", {0x80, 0x95, 0x7F, 0x81, 0x80, 0x85}, {0x80, 0x31, 0x01, 0x7F, 0x81, 0x80, 0x11}},
        // x = -16368 with side step -1, y = 32
        {"16-bit side step",
         {0x80, 0xF0, 0xC0, 0x10, 0x00, 0x20, 0x80, 0xE0},
         {0x80, 0x2F, 0xC0, 0x10, 0x00, 0x20, 0xFF, 0x80, 0x0F}},
        {"8-bit side step +1, x = -5", {0x80, 0xB0, 0x7B, 0x03, 0x80, 0xA0}, {0x80, 0x23, 0xFB, 0x03, 0x01, 0x80, 0x03}},
        {"commands 7, 9, 10 on 16-bit stitches",
         {0x80, 0xD7, 0x01, 0x00, 0xFF, 0x00, 0x80, 0xC7, 0x80, 0xD9, 0, 1, 0, 2, 0x80, 0xC9, 0x80, 0xDA, 0, 3, 0, 4, 0x80, 0xCA},
         {0x80, 0x3D, 0x02, 0x01, 0x00, 0xFF, 0x00, 0x80, 0x1D, 0x80, 0x3D, 0x04, 0, 1, 0, 2, 0x80, 0x1D,
          0x80, 0x3D, 0x08, 0, 3, 0, 4, 0x80, 0x1D}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes sdc, common;
        ASSERT_TRUE(toSDC001(c.common, sdc));
        EXPECT_EQ(sdc, c.sdc001);
        ASSERT_TRUE(toCommon(sdc, common));
        EXPECT_EQ(common, c.common);
    }
}

// Common has one width flag for both axes, so the byte coordinate is sign-extended: -5 goes from
// 0xFB to 0xFF 0xFB. Only this direction is compared, because a 16-bit common stitch converts back
// with both coordinates wide.
TEST(ChunkConverter, SDC001StitchesWithOneWideCoordinate)
{
    struct Case {
        Bytes sdc001;
        Bytes common;
    } cases[] = {
        // x 16-bit = 300, y a byte = 5 or -5
        {{0x80, 0x29, 0x01, 0x2C, 0x05, 0x80, 0x09}, {0x80, 0xD0, 0x01, 0x2C, 0x00, 0x05, 0x80, 0xC0}},
        {{0x80, 0x29, 0x01, 0x2C, 0xFB, 0x80, 0x09}, {0x80, 0xD0, 0x01, 0x2C, 0xFF, 0xFB, 0x80, 0xC0}},
        // x a byte = -5, y 16-bit = 300
        {{0x80, 0x25, 0xFB, 0x01, 0x2C, 0x80, 0x05}, {0x80, 0xD0, 0xFF, 0xFB, 0x01, 0x2C, 0x80, 0xC0}},
    };
    for (const Case& c : cases) {
        Bytes common;
        ASSERT_TRUE(toCommon(c.sdc001, common));
        EXPECT_EQ(common, c.common);
    }
}

TEST(ChunkConverter, SideStepsConvertExactly)
{
    // x of 64 or more (and below -64) with a side step takes the common 16-bit
    // form; a side step of 0 is none; only the sign of a larger one survives.
    struct Case {
        const char* what;
        Bytes sdc001;
        // False marks a stitch that common cannot hold. The side sign leaves 15 bits for a 16-bit
        // x, -16384 to 16383, so 16384 and -16385 are refused; without a side step 16384 fits.
        bool ok;
        Bytes common;
    } cases[] = {
        {"x 100, z +1", {0x80, 0x23, 0x64, 0x05, 0x01, 0x80, 0x03}, true, {0x80, 0xF0, 0x00, 0x64, 0x00, 0x05, 0x80, 0xE0}},
        {"x 64, z -1", {0x80, 0x23, 0x40, 0x05, 0xFF, 0x80, 0x03}, true, {0x80, 0xF0, 0x80, 0x40, 0x00, 0x05, 0x80, 0xE0}},
        {"x -100, z -1", {0x80, 0x23, 0x9C, 0x05, 0xFF, 0x80, 0x03}, true, {0x80, 0xF0, 0xFF, 0x9C, 0x00, 0x05, 0x80, 0xE0}},
        {"x 63, z +1", {0x80, 0x23, 0x3F, 0x05, 0x01, 0x80, 0x03}, true, {0x80, 0xB0, 0x3F, 0x05, 0x80, 0xA0}},
        {"x 100, z 0", {0x80, 0x23, 0x64, 0x05, 0x00, 0x80, 0x03}, true, {0x80, 0x90, 0x64, 0x05, 0x80, 0x80}},
        {"x 5, z +3", {0x80, 0x23, 0x05, 0x05, 0x03, 0x80, 0x03}, true, {0x80, 0xB0, 0x05, 0x05, 0x80, 0xA0}},
        {"16-bit x 16384, z 0", {0x80, 0x2F, 0x40, 0x00, 0x00, 0x01, 0x00, 0x80, 0x0F}, true,
         {0x80, 0xD0, 0x40, 0x00, 0x00, 0x01, 0x80, 0xC0}},
        {"16-bit x 16383, z +1", {0x80, 0x2F, 0x3F, 0xFF, 0x00, 0x01, 0x01, 0x80, 0x0F}, true,
         {0x80, 0xF0, 0x3F, 0xFF, 0x00, 0x01, 0x80, 0xE0}},
        {"16-bit x 16384, z +1", {0x80, 0x2F, 0x40, 0x00, 0x00, 0x01, 0x01, 0x80, 0x0F}, false, {}},
        {"16-bit x -16385, z -1", {0x80, 0x2F, 0xBF, 0xFF, 0x00, 0x01, 0xFF, 0x80, 0x0F}, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes common;
        ASSERT_EQ(toCommon(c.sdc001, common), c.ok);
        if (!c.ok) continue;
        EXPECT_EQ(common, c.common);
        // the stitch itself, as each container decodes it
        Decoded from = decode<SDC_StitchDataContainerSDC001>(c.sdc001, SD_STITCH_DATA_SDC001);
        Decoded to = decode<SDC_StitchDataContainerCommon>(common, SD_STITCH_DATA_COMMON);
        ASSERT_EQ(from.size(), 1u);
        ASSERT_EQ(to.size(), 1u);
        short& z = std::get<3>(from[0]);
        // z refers into from, so this changes the record compared below. Common keeps only the
        // sign of a side step, and +3 has to match +1.
        z = static_cast<short>(z < 0 ? -1 : z > 0 ? 1 : 0);
        EXPECT_EQ(to, from);
    }
}

TEST(ChunkConverter, EveryRecordKindRoundTrips)
{
    // every kind of common record, then back from SDC001, byte for byte; and the
    // SDC001 chunk decodes to the same stitches
    Bytes common = {0x05, 0xFB, 0x7F, 0x81};                       // short stitches
    for (unsigned char k : {1, 2, 4, 8}) common.insert(common.end(), {0x80, k}); // commands
    // Command 0 gives plain stitches. The x bytes lie on both sides of changes in bits 6 and 7,
    // which with a side step are the sign of x and the sign of the step.
    for (unsigned char command : {0, 5, 7, 9, 10})
        for (unsigned char x : {0x00, 0x3F, 0x40, 0x7F, 0x80, 0xBF, 0xC0, 0xFF}) {
            // Clearing 0x10 gives the closing byte, 0x95 and 0x85 for command 5. The casts are
            // needed because bit operations yield int, which would narrow inside the braced list.
            const unsigned char f = static_cast<unsigned char>(0x90 | command);
            common.insert(common.end(), {0x80, f, x, 0x11, 0x80, static_cast<unsigned char>(f & ~0x10)});
            const unsigned char s = static_cast<unsigned char>(f | 0x20);
            common.insert(common.end(), {0x80, s, x, 0xEF, 0x80, static_cast<unsigned char>(s & ~0x10)});
            for (unsigned char wide : {0x40, 0x60}) {
                const unsigned char w = static_cast<unsigned char>(f | wide);
                common.insert(common.end(), {0x80, w, x, 0x5A, 0x81, 0x02, 0x80, static_cast<unsigned char>(w & ~0x10)});
            }
        }
    Bytes sdc, back;
    ASSERT_TRUE(toSDC001(common, sdc));
    ASSERT_TRUE(toCommon(sdc, back));
    EXPECT_EQ(back, common);
    // Byte equality alone would miss one mistake made alike in both directions, so each container
    // decodes its own encoding independently.
    EXPECT_EQ(decode<SDC_StitchDataContainerSDC001>(sdc, SD_STITCH_DATA_SDC001),
              decode<SDC_StitchDataContainerCommon>(common, SD_STITCH_DATA_COMMON));
}

TEST(ChunkConverter, RefusedInputLeavesNoBuffer)
{
    Bytes unknownExtension = {0x80, 0x31, 0x10, 0x01, 0x02, 0x80, 0x11}; // command 11
    Bytes commonCommand3 = {0x80, 0x03};
    // 0x01 lacks the opening bit 0x20, so it can close a stitch but not start one.
    Bytes notHead = {0x80, 0x01, 0x01, 0x02, 0x80, 0x01};
    // 0x2F announces two bytes each for x and y, a side byte and a closing pair, but the chunk
    // ends after x.
    Bytes truncated = {0x80, 0x2F, 0x40, 0x00};
    Bytes odd = {0x05, 0xFB, 0x01};
    Bytes sdcCommand = {0x80, 0x0A}; // n = 5
    Bytes out;
    EXPECT_FALSE(toCommon(unknownExtension, out));
    EXPECT_FALSE(toSDC001(commonCommand3, out));
    EXPECT_FALSE(toCommon(notHead, out));
    EXPECT_FALSE(toCommon(truncated, out));
    EXPECT_FALSE(toSDC001({0x80, 0xD0, 0x01}, out));
    EXPECT_FALSE(toSDC001(odd, out));
    EXPECT_FALSE(toCommon(sdcCommand, out));

    // These bytes are a valid short stitch in either encoding, so the refusals below come from the
    // container type, the zero size or the null pointer, not from the contents.
    Bytes some = {0x05, 0xFB};
    SD_STITCH_DATA result;
    SDC_ChunkConverter converter;
    EXPECT_FALSE(converter.copyCommonToSDC001(chunk(some, SD_STITCH_DATA_SDC001), result));
    EXPECT_FALSE(converter.copySDC001ToCommon(chunk(some, SD_STITCH_DATA_COMMON), result));
    SD_STITCH_DATA empty = chunk(some, SD_STITCH_DATA_COMMON);
    empty.size = 0;
    EXPECT_FALSE(converter.copyCommonToSDC001(empty, result));
    empty.data = nullptr;
    empty.size = 2;
    EXPECT_FALSE(converter.copyCommonToSDC001(empty, result));
    EXPECT_EQ(result.data, nullptr);
}

TEST(ChunkConverter, AutoTrimPutsATrimBeforeEveryRunOfLongStitches)
{
    // The long design form is 0x80 0x01, then x and y as 16-bit values with the high byte first,
    // then 0x80 0x02. This one is x = 256, y = 16.
    const Bytes longStitch = {0x80, 0x01, 0x01, 0x00, 0x00, 0x10, 0x80, 0x02};
    Bytes in;
    for (int i = 0; i < 3; ++i) in.insert(in.end(), longStitch.begin(), longStitch.end());
    in.insert(in.end(), {0x05, 0x05});
    in.insert(in.end(), longStitch.begin(), longStitch.end());
    SD_STITCH_DATA out;
    ASSERT_TRUE(SDC_ChunkConverter().autoTrim(chunk(in, SD_STITCH_DATA_DESIGN), out));
    EXPECT_EQ(out.containerType, static_cast<unsigned>(SD_STITCH_DATA_DESIGN));
    // Three long stitches in a row share one trim, 0x80 0x03. The short stitch ends the run, so
    // the last long stitch gets its own: 34 bytes become 38.
    Bytes expected = {0x80, 0x03};
    for (int i = 0; i < 3; ++i) expected.insert(expected.end(), longStitch.begin(), longStitch.end());
    expected.insert(expected.end(), {0x05, 0x05, 0x80, 0x03});
    expected.insert(expected.end(), longStitch.begin(), longStitch.end());
    EXPECT_EQ(take(out), expected);

    // a long stitch cut short by the end neither starts a run nor reads beyond it
    Bytes cut = {0x05, 0x05, 0x80, 0x01, 0x01};
    ASSERT_TRUE(SDC_ChunkConverter().autoTrim(chunk(cut, SD_STITCH_DATA_DESIGN), out));
    EXPECT_EQ(take(out), cut);
    EXPECT_FALSE(SDC_ChunkConverter().autoTrim(chunk(cut, SD_STITCH_DATA_COMMON), out));
}

TEST(ChunkConverter, FirstVectorTakenOutOfADesignChunk)
{
    struct Case {
        Bytes in;
        int x, y;
        // The vector is the steps times the resolution of 100: 0x0A 0xF6 is 10 and -10, giving
        // 1000 and -1000, and 0xFF38 is -200, giving -20000. The steps taken out are zeroed in
        // place, so the chunk keeps its length.
        Bytes after;
    } cases[] = {
        {{0x0A, 0xF6, 0x01, 0x01}, 1000, -1000, {0x00, 0x00, 0x01, 0x01}},
        {{0x80, 0x41, 0x01, 0x01}, 0, 0, {0x80, 0x41, 0x01, 0x01}},
        {{0x80, 0x01, 0xFF, 0x38, 0x00, 0xC8, 0x80, 0x02}, -20000, 20000, {0x80, 0x01, 0, 0, 0, 0, 0x80, 0x02}},
        {{0x80, 0x01, 0xFF, 0x38, 0x00, 0xC8, 0x80, 0x07}, 7, 7, {0x80, 0x01, 0xFF, 0x38, 0x00, 0xC8, 0x80, 0x07}},
        {{0x80, 0x01, 0xFF}, 7, 7, {0x80, 0x01, 0xFF}},
    };
    for (Case& c : cases) {
        // 7, 7 tells a vector left alone from one set to 0, 0. A long stitch that is cut short or
        // lacks its closing 0x80 0x02 counts as success but changes neither vector nor bytes.
        Coordinate_T<int> v(7, 7);
        SD_STITCH_DATA d = chunk(c.in, SD_STITCH_DATA_DESIGN);
        ASSERT_TRUE(SDC_ChunkConverter().extract1stVector(d, v));
        EXPECT_EQ(v, Coordinate_T<int>(c.x, c.y));
        EXPECT_EQ(c.in, c.after);
    }
    Bytes some = {0x0A, 0xF6};
    SD_STITCH_DATA wrong = chunk(some, SD_STITCH_DATA_SDC001);
    Coordinate_T<int> v;
    EXPECT_FALSE(SDC_ChunkConverter().extract1stVector(wrong, v));
}

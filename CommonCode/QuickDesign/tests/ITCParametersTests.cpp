/*
 * Pins down the stored record of CITCParameters and the rules for defaults and copies. Write and
 * Read run the same Serialize method, whose direction comes from the archiver, so one change there
 * affects both saving and loading. The record tests start from the bytes of a default object,
 * change or shorten them, and check what a reader accepts and which fields it leaves alone. The
 * last two tests cover members kept by SetITCDefaults and the ownership of the applique record.
 */
#include "QuickDesign/ImageToStitches/ITCParameters.h"

#include <gtest/gtest.h>

#include <vector>

using namespace QorSoftware;
using Bytes = std::vector<uint8_t>;

namespace {

// The parameters come by value because Serialize also reads and so needs an object it may change;
// the caller's object stays as it is.
Bytes Write(CITCParameters p)
{
    MemoryWriteArchiverT<CBaseArchiver> out;
    EXPECT_TRUE(p.Serialize(out));
    return out.GetBytes();
}

// The result is handed on without a check, so a test can expect a refusal and then look at what p
// still holds.
bool Read(const Bytes& bytes, CITCParameters& p)
{
    MemoryReadArchiverT<CBaseArchiver> in(bytes);
    return p.Serialize(in);
}

} // namespace

TEST(ITCParameters, DefaultRecordBytes)
{
    // The bytes are spelled out because a round trip alone would not notice a layout changed in
    // both directions at once. Numbers are little-endian: E8 03 is 3 x 256 + 232 = 1000. An empty
    // designWidth is written as 0, and the flags reverse and mirror share one byte, as do kern and
    // fit to line.
    const Bytes expected{
        0x49, 0x54, 0x43, 0x50, 0x00,                   // "ITCP" and a zero
        0x67, 0x00, 0x00, 0x00,                         // version 103
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF0, 0x3F, // mmPerPixel 1.0
        0x00, 0x00, 0x00, 0x00,                         // designWidth slot 0 (empty)
        0xE8, 0x03, 0x00, 0x00,                         // designHeight 1000
        0x00,                                           // sizeByWidth
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, // fillUnderlay, 64 bits
        0x00, 0x00, 0x00, 0x00,                         // satinCompensation
        0x00, 0x00, 0x00, 0x00,                         // fillCompensation
        0x02, 0x00, 0x00, 0x00,                         // curvePrecision as i32
        0x03, 0x00, 0x00, 0x00,                         // fillPattern
        0x02, 0x00, 0x00, 0x00,                         // fillDensity
        0x05, 0x00, 0x00, 0x00,                         // satinDensity
        0x14, 0x00, 0x00, 0x00,                         // runLength 20
        0x0F, 0x00, 0x00, 0x00,                         // borderRunLength 15
        0x01, 0x01,                                     // zig-zag and edge-walk underlay
        0x28, 0x00, 0x00, 0x00,                         // underlayDensity 40
        0x02, 0x00, 0x00, 0x00,                         // underlayMode
        0x50, 0x00, 0x00, 0x00,                         // satinFillBias 80
        0x01,                                           // motif line present
        0x3F, 0x02, 0x00, 0x00,                         // motif 575
        0x05, 0x00, 0x00, 0x00,                         // motif width 5
        0x50, 0x00, 0x00, 0x00,                         // motif height 80
        0x00,                                           // reverse, mirror
        0x3C, 0x00, 0x00, 0x00,                         // stitch length 60
        0x00,                                           // kern, fit to line
        0x00, 0x00, 0x00, 0x00,                         // minimum gap
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, // motif stitch type, 64 bits
        0x28, 0x00, 0x00, 0x00,                         // satinWidth 40
        0x00, 0x00, 0x00, 0x00,                         // satinUnderlay
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, // quickType, 64 bits
    };
    const Bytes bytes = Write(CITCParameters{});
    // The bytes above add up to 127. A field added to the record has to be added to kRecordBytes
    // too.
    EXPECT_EQ(bytes.size(), CITCParameters::kRecordBytes);
    EXPECT_EQ(bytes, expected);
}

TEST(ITCParameters, RoundTripKeepsEveryStoredField)
{
    // The stored values set here differ from the defaults, so a field that is not written or not
    // read shows up as its default. The negative compensation also checks that the sign survives.
    CITCParameters p;
    p.mmPerPixel = 0.25;
    p.designWidth = 1234u;
    p.sizeByWidth = true;
    p.fillUnderlay = 3;
    p.satinCompensation = -4;
    p.fillCompensation = 6;
    p.curvePrecision = 3;
    p.zigZagUnderlay = false;
    p.satinFillBias = 120;
    p.motifLine.motifId = 12;
    p.motifLine.mirror = true;
    p.motifLine.fitToLine = true;
    p.motifLine.motifStitchType = 1;
    p.satinWidth = 33;
    p.quickType = 2;
    p.resizeOutput = false; // not stored
    CITCParameters back;
    ASSERT_TRUE(Read(Write(p), back));
    EXPECT_EQ(back.mmPerPixel, 0.25);
    EXPECT_EQ(back.designWidth, optional<uint32_t>(1234u));
    EXPECT_TRUE(back.sizeByWidth);
    EXPECT_EQ(back.fillUnderlay, 3u);
    EXPECT_EQ(back.satinCompensation, -4);
    EXPECT_EQ(back.fillCompensation, 6);
    EXPECT_EQ(back.curvePrecision, 3);
    EXPECT_FALSE(back.zigZagUnderlay);
    EXPECT_EQ(back.satinFillBias, 120);
    EXPECT_EQ(back.motifLine.motifId, 12u);
    EXPECT_TRUE(back.motifLine.mirror);
    EXPECT_TRUE(back.motifLine.fitToLine);
    EXPECT_EQ(back.motifLine.motifStitchType, 1u);
    EXPECT_EQ(back.satinWidth, 33);
    EXPECT_EQ(back.quickType, 2u);
    // The writer had false, but the reader's own default of true remains because the record has no
    // place for this field.
    EXPECT_TRUE(back.resizeOutput);

    CITCParameters defaults;
    ASSERT_TRUE(Read(Write(CITCParameters{}), defaults));
    // The record cannot tell an empty width from a width of 0, so a default object does not come
    // back quite equal to itself.
    EXPECT_EQ(defaults.designWidth, optional<uint32_t>(0u)); // engaged now
}

TEST(ITCParameters, AbsentMotifLineKeepsTheCurrentOne)
{
    Bytes bytes = Write(CITCParameters{});
    // Drop the 30 motif bytes and clear the presence byte before them.
    const size_t presence = 80;
    ASSERT_EQ(bytes[presence], 1);
    bytes[presence] = 0;
    // Removes indexes 81 to 110 and leaves 97 bytes. The fields after the motif line move up
    // directly behind the presence byte.
    bytes.erase(bytes.begin() + presence + 1, bytes.begin() + presence + 31);
    CITCParameters p;
    p.motifLine.motifId = 9;
    p.motifLine.kern = true;
    ASSERT_TRUE(Read(bytes, p));
    EXPECT_EQ(p.motifLine.motifId, 9u);
    EXPECT_TRUE(p.motifLine.kern);
    // A reader that still skipped or expected the motif bytes would take satinWidth from the wrong
    // place or run out of data.
    EXPECT_EQ(p.satinWidth, 40);
}

TEST(ITCParameters, ShortRecordsAreRefusedAndChangeNothingWhileMarkAndVersionGoUnchecked)
{
    const Bytes good = Write(CITCParameters{});
    // The first record lacks only its last byte, the second ends inside the mark and the third is
    // empty.
    for (const Bytes& bad : {Bytes(good.begin(), good.end() - 1), Bytes(good.begin(), good.begin() + 3), Bytes{}}) {
        CITCParameters p;
        p.runLength = 77;
        EXPECT_FALSE(Read(bad, p));
        // In the record that is one byte short, runLength itself is complete. That it still stays
        // 77 shows that values are taken over only once the whole record has been read.
        EXPECT_EQ(p.runLength, 77);
    }
    Bytes foreign = good;
    foreign[3] = 'X';
    Bytes noZero = good;
    noZero[4] = 1;
    Bytes oldVersion = good;
    // This is the low byte of the version, so 103 becomes 90. The record is still read in the same
    // layout.
    oldVersion[5] = 90;
    for (const Bytes& other : {foreign, noZero, oldVersion}) {
        CITCParameters p;
        p.runLength = 77;
        EXPECT_TRUE(Read(other, p));
        // The 77 is replaced by the 20 from the record, so the read really took place.
        EXPECT_EQ(p.runLength, CITCParameters{}.runLength);
    }
}

TEST(ITCParameters, DefaultsKeepAppliqueAndUnderlayColour)
{
    CITCParameters p;
    p.applique.enabled() = false;
    p.applique.prototype().SetAppliquePieceMargin(7);
    p.underlayColour = 3u;
    p.runLength = 1;
    p.designWidth = 5u;
    // Resets the run length and empties the width, but passes over the applique settings and the
    // underlay colour, which a caller keeps through a reset.
    CITCParameters::SetITCDefaults(p);
    EXPECT_EQ(p.runLength, 20);
    EXPECT_FALSE(p.designWidth.has_value());
    EXPECT_FALSE(p.applique.enabled());
    EXPECT_EQ(p.applique.prototype().GetAppliquePieceMargin(), 7);
    EXPECT_EQ(p.underlayColour, optional<uint32_t>(3u));
}

TEST(ITCParameters, CopiesOwnTheirAppliqueRecord)
{
    CITCParameters a;
    EXPECT_TRUE(a.applique.enabled());
    EXPECT_EQ(a.applique.prototype().GetAppliqueMethod(), 1);
    // Copy construction is tested here and assignment further down, since each has to duplicate
    // the record on its own.
    CITCParameters b = a;
    b.applique.enabled() = false;
    b.applique.prototype().SetAppliqueMethod(3);
    EXPECT_TRUE(a.applique.enabled());
    EXPECT_EQ(a.applique.prototype().GetAppliqueMethod(), 1);
    a = b;
    EXPECT_FALSE(a.applique.enabled());
    EXPECT_EQ(a.applique.prototype().GetAppliqueMethod(), 3);
    // The values are equal after the assignment, so only the addresses can show that no record is
    // shared.
    EXPECT_NE(&a.applique.prototype(), &b.applique.prototype());
}

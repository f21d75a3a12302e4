/*
 * Checks the binary reader and writer beneath the container: scalars, compound values, strings,
 * ids and chunk headers. Written runs a lambda against a storing archiver and returns the bytes,
 * which are compared with literal ones or read back through a BufferStreamRO. The format has no
 * field marks, so reads must follow the order and types of the writes. Failures arrive as
 * exceptions, and CodeOf turns them into numbers: -2 for data that is too short, -4 for a text
 * that is too long.
 */
#include "Qh4/IO/StreamArchiver.h"

#include <gtest/gtest.h>

using namespace QorSoftware::libQh4;

namespace {
using Bytes = std::vector<uint8_t>;

template <class Fn>
Bytes Written(Fn&& fn)
{
    MemoryStream s;
    StreamArchiver ar(s, true);
    fn(ar);
    return s.Bytes();
}

// Returns 0 when nothing was thrown, so 0 stands for success. Exceptions of other types pass
// through and fail the test.
int32_t CodeOf(const std::function<void()>& fn)
{
    try {
        fn();
    } catch (const Qh4Exception& e) {
        return e.code;
    }
    return 0;
}
} // namespace

TEST(StreamArchiver, ScalarsAreLittleEndianAndUnpadded)
{
    const Bytes b = Written([](IStreamArchiver& ar) {
        ar.Wi8(-1).Wui16(0x0102).Wi32(-2).Wfloat(1.0f).Wdouble(-2.0).Wbool(1).Wangle(3600);
    });
    const Bytes expected = {
        0xFF,                                           // i8 -1
        0x02, 0x01,                                     // u16 0x0102
        0xFE, 0xFF, 0xFF, 0xFF,                         // i32 -2
        0x00, 0x00, 0x80, 0x3F,                         // float 1.0
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xC0, // double -2.0
        0x01,                                           // bool
        0x10, 0x0E,                                     // angle 3600
    };
    EXPECT_EQ(b, expected);

    BufferStreamRO in(b.data(), b.size());
    StreamArchiver ar(in, false);
    int8_t i8;
    uint16_t u16, angle;
    int32_t i32;
    float f;
    double d;
    uint8_t flag;
    // The name given to RangeEx is not part of the data: the value was written by Wangle without
    // one. 3600 comes back as it is and is not reduced to 0.
    ar.Ri8(i8).Rui16(u16).Ri32(i32).Rfloat(f).Rdouble(d).Rbool(flag).RangleEx("Angle", angle);
    EXPECT_EQ(i8, -1);
    EXPECT_EQ(u16, 0x0102);
    EXPECT_EQ(i32, -2);
    EXPECT_EQ(f, 1.0f);
    EXPECT_EQ(d, -2.0);
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(angle, 3600);
    // The seven values take 1 + 2 + 4 + 4 + 8 + 1 + 2 = 22 bytes, and reading them uses up the
    // stream exactly.
    EXPECT_TRUE(ar.IsEOF());
}

TEST(StreamArchiver, CompoundsWriteTheirPartsInOrder)
{
    EXPECT_EQ(Written([](IStreamArchiver& ar) { ar.WRect(Qh4Rect{1, 2, 3, 4}); }),
              (Bytes{0x01, 0x00, 0x02, 0x00, 0x03, 0x00, 0x04, 0x00}));
    EXPECT_EQ(Written([](IStreamArchiver& ar) { ar.WRgb(Qh4Rgb{1, 2, 3}).WPoint(Qh4Point{-1, 2}); }),
              (Bytes{0x01, 0x02, 0x03, 0xFF, 0xFF, 0x02, 0x00}));

    const Bytes b = Written([](IStreamArchiver& ar) {
        ar.WPointL({-5, 6}).WPointF({0.5f, -1.5f}).WSize({7, 0xFFFFFFFF}).WSizeF({2.0f, 3.0f});
    });
    // Four pairs of 32-bit values make 4 * 8 bytes, whereas WPoint above uses 16 bits per
    // coordinate.
    EXPECT_EQ(b.size(), 32u);
    BufferStreamRO in(b.data(), b.size());
    StreamArchiver ar(in, false);
    Qh4PointL pl;
    Qh4PointF pf;
    Qh4Size sz;
    Qh4SizeF szf;
    ar.RPointL(pl).RPointF(pf).RSize(sz).RSizeF(szf);
    EXPECT_EQ(pl, (Qh4PointL{-5, 6}));
    EXPECT_EQ(pf, (Qh4PointF{0.5f, -1.5f}));
    EXPECT_EQ(sz, (Qh4Size{7, 0xFFFFFFFF})); // written signed, read unsigned: same bytes
    EXPECT_EQ(szf, (Qh4SizeF{2.0f, 3.0f}));
}

TEST(StreamArchiver, StringsCarryASixteenBitLength)
{
    const std::string text(300, 'x');
    const Bytes b = Written([&](IStreamArchiver& ar) { ar.Wstr(text).Wstr(""); });
    ASSERT_EQ(b.size(), 2u + 300u + 2u);
    EXPECT_EQ(b[0], 0x2C); // 300 = 0x012C
    EXPECT_EQ(b[1], 0x01);
    // Index 302 follows the two length bytes and 300 characters; the empty string consists of its
    // length alone.
    EXPECT_EQ(b[302], 0x00);
    EXPECT_EQ(b[303], 0x00);
    BufferStreamRO in(b.data(), b.size());
    StreamArchiver ar(in, false);
    std::string a, e;
    ar.Rstr(a).RstrEx("Name", e);
    EXPECT_EQ(a, text);
    EXPECT_EQ(e, "");

    // 70000 is above 65535, the largest 16-bit length, and is refused instead of being stored with
    // a wrapped length.
    EXPECT_EQ(CodeOf([] { Written([](IStreamArchiver& ar) { ar.Wstr(std::string(70000, 'y')); }); }), -4);
}

TEST(StreamArchiver, UuidTextAndBytes)
{
    EXPECT_EQ(Written([](IStreamArchiver& ar) { ar.WriteUUID(""); }), Bytes(16, 0));
    Bytes one(16, 0);
    one[15] = 1;
    // Short texts are padded on the left, so "1" ends up in the last byte. Digits after the 32nd
    // are dropped, as the next check shows.
    EXPECT_EQ(Written([](IStreamArchiver& ar) { ar.WriteUUID("1"); }), one);
    const std::string digits = "000102030405060708090a0b0c0d0e0f";
    EXPECT_EQ(Written([&](IStreamArchiver& ar) { ar.WriteUUID(digits + "ff"); }),
              Written([&](IStreamArchiver& ar) { ar.WriteUUID(digits); }));

    struct Case {
        Bytes bytes;
        std::string text;
    };
    Bytes ascending(16);
    for (int i = 0; i < 16; ++i)
        ascending[i] = uint8_t(i);
    // An id is read back with all its 32 digits, so the short form "1" is not restored; sixteen
    // zero bytes give an empty text.
    const Case cases[] = {{Bytes(16, 0), ""}, {one, std::string(31, '0') + "1"}, {ascending, digits}};
    for (const auto& c : cases) {
        BufferStreamRO in(c.bytes.data(), c.bytes.size());
        StreamArchiver ar(in, false);
        // Starting with other text proves that the read replaces it, also when the result is
        // empty.
        std::string text = "junk";
        ar.ReadUUIDEx("FabricId", text);
        EXPECT_EQ(text, c.text);
    }
}

TEST(StreamArchiver, HyphenatedIdsKeepAllSixteenBytes)
{
    // The hyphenated form has 36 characters. Cutting it at 32 before taking out the hyphens would
    // lose the end of the id.
    const std::string plain = "d1fdd49f71d14790975df307ab549e1e";
    const Bytes bytes = {0xd1, 0xfd, 0xd4, 0x9f, 0x71, 0xd1, 0x47, 0x90,
                         0x97, 0x5d, 0xf3, 0x07, 0xab, 0x54, 0x9e, 0x1e};
    auto written = [](const std::string& text) { return Written([&](IStreamArchiver& ar) { ar.WriteUUID(text); }); };
    // Either form, either case: the same id, read back in the plain form.
    for (const std::string& text : {plain, std::string("d1fdd49f-71d1-4790-975d-f307ab549e1e"),
                                   std::string("D1FDD49F-71D1-4790-975D-F307AB549E1E")}) {
        SCOPED_TRACE(text);
        const Bytes out = written(text);
        EXPECT_EQ(out, bytes);
        BufferStreamRO in(out.data(), out.size());
        StreamArchiver ar(in, false);
        std::string back;
        ar.ReadUUID(back);
        EXPECT_EQ(back, plain);
    }

    // Texts of every length and with stray characters keep the plain rule (cut at 32,
    // padded on the left, pairs read as hex numbers) and write 16 bytes.
    struct Case {
        std::string text;
        Bytes bytes;
    };
    Bytes fifteenThenAb(16, 0);
    fifteenThenAb[15] = 0xab;
    Bytes strayHalf(16, 0);
    strayHalf[15] = 0x01; // "1g": the number stops at the stray letter
    // In the last case both texts are longer than 32 characters and agree up to the cut, so they
    // must give the same bytes whatever the misplaced hyphens turn into.
    const Case cases[] = {
        {"ab", fifteenThenAb},
        {"0ab", fifteenThenAb},
        {std::string(30, '0') + "1g", strayHalf},
        {std::string(30, '0') + "g1", Bytes(16, 0)},
        // A hyphen in the wrong place is not the hyphenated form.
        {"d1fdd49f7-1d1-4790-975d-f307ab549e1e", written("d1fdd49f7-1d1-4790-975d-f307ab549e")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(written(c.text), c.bytes) << c.text;
    // Lengths 0 to 40 cover both 32 and 36, where the handling changes. Only the size is checked,
    // because the fields that follow rely on an id filling 16 bytes.
    for (size_t length = 0; length <= 40; ++length) {
        EXPECT_EQ(written(std::string(length, '-')).size(), 16u);
        EXPECT_EQ(written(std::string(length, 'f')).size(), 16u);
        EXPECT_EQ(written(std::string(length, '{')).size(), 16u);
    }
}

TEST(StreamArchiver, ShortDataAndOversizedCountsAreFormatErrors)
{
    const Bytes three = {1, 2, 3};
    // Each call opens a new stream on the same three bytes, so one check cannot use up data needed
    // by the next.
    auto reader = [&](auto fn) {
        return CodeOf([&] {
            BufferStreamRO in(three.data(), three.size());
            StreamArchiver ar(in, false);
            fn(ar);
        });
    };
    EXPECT_EQ(reader([](StreamArchiver& ar) {
                  uint32_t v;
                  ar.Rui32(v);
              }),
              -2);
    EXPECT_EQ(reader([](StreamArchiver& ar) {
                  std::string tag;
                  uint32_t v, s;
                  // A header needs 12 bytes, so three do not even fill the tag.
                  ar.ReadChunkHeader(tag, v, s);
              }),
              -2);
    // A count far beyond the data is refused before anything is allocated.
    EXPECT_EQ(reader([](StreamArchiver& ar) {
                  std::vector<uint8_t> v;
                  ar.Rvui8(v, 0xFFFFFFF0u);
              }),
              -2);
    // A string length beyond the data.
    const Bytes longString = {0xFF, 0xFF, 'a'};
    // The length FF FF announces 65535 characters, but only one follows.
    EXPECT_EQ(CodeOf([&] {
                  BufferStreamRO in(longString.data(), longString.size());
                  StreamArchiver ar(in, false);
                  std::string s;
                  ar.Rstr(s);
              }),
              -2);
    EXPECT_EQ(reader([](StreamArchiver& ar) {
                  std::vector<uint8_t> v;
                  // Skipping all three bytes is allowed and leaves the stream at its end, where a
                  // count of zero must still succeed.
                  ar.Skip(3);
                  ar.Rvui8(v, 0); // nothing to read, nothing needed
                  EXPECT_TRUE(v.empty());
              }),
              0);
}

TEST(StreamArchiver, BoolKeepsItsStoredByteAndCloneKeepsDirection)
{
    const Bytes two = {2};
    BufferStreamRO in(two.data(), two.size());
    StreamArchiver ar(in, false);
    uint8_t flag = 0;
    // The stored byte 2 is kept and not turned into 1, so writing the flag again gives the same
    // data.
    ar.Rbool(flag);
    EXPECT_EQ(flag, 2);
    MemoryStream other;
    // A clone takes its direction from the archiver it is made from and its stream from the
    // argument: the same stream gives a reading clone here and a storing one below.
    EXPECT_FALSE(ar.Clone(other)->IsStoring());
    StreamArchiver writer(other, true);
    EXPECT_TRUE(writer.Clone(other)->IsStoring());
}

TEST(StreamArchiver, ChunkHeaderAndSkip)
{
    const Bytes b = Written([](IStreamArchiver& ar) { ar.WriteChunkHeader("info", 1, 2).Wui16(0xBEEF).Wui8(7); });
    const Bytes expected = {'i', 'n', 'f', 'o', // tag
                            1,   0,   0,   0,   // version
                            2,   0,   0,   0,   // body size
                            0xEF, 0xBE, 7};
    EXPECT_EQ(b, expected);
    BufferStreamRO in(b.data(), b.size());
    StreamArchiver ar(in, false);
    std::string tag;
    uint32_t version, size;
    // FinishChunkHeader takes no bytes from the stream: the skip below starts right after the
    // 12-byte header.
    ar.ReadChunkHeader(tag, version, size).FinishChunkHeader();
    EXPECT_EQ(tag, "info");
    // The size counts the body only, here the two bytes of 0xBEEF, so skipping it lands on the 7
    // behind the chunk. A reader can pass over a body this way without understanding it.
    ar.Skip(size);
    uint8_t last;
    ar.Rui8(last);
    EXPECT_EQ(last, 7);
}

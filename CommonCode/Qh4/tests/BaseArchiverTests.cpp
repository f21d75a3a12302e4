/*
 * Checks the in-memory archivers byte by byte, then two layers that build on serialized bytes: a
 * thread sent as a chunk, and a bitmap sent through the value archiver adapter. Round trips are
 * paired with short or unknown input, where the stream position and the target's old value matter
 * as much as the result.
 */
#include "Qh4Values/ColourEffect.h"
#include "Qh4/Emb/EmbThreadChunk.h"
#include "Qh4/IO/BaseArchiver.h"
#include "Qh4/IO/ValueArchiverAdapter.h"
#include "Graphics/BWMap.h"

#include "ChunkBuilder.h"

#include <gtest/gtest.h>

using namespace QorSoftware;
using Qh4Test::Bytes;

TEST(BaseArchiver, ScalarsAreLittleEndian)
{
    MemoryWriteArchiverT<CBaseArchiver> w;
    w << uint32_t(0x12345678) << int16_t(-2) << 1.5f;
    w.Wbool(true);
    w.Wui16(7u);
    // In order: four bytes of the integer, lowest first; -2 as FE FF; 1.5f, whose bits are
    // 3FC00000, as 00 00 C0 3F; one byte for the bool; two for the 7. Nothing pads the fields.
    EXPECT_EQ(w.GetBytes(), (Bytes{0x78, 0x56, 0x34, 0x12, 0xFE, 0xFF, 0x00, 0x00, 0xC0, 0x3F, 0x01, 0x07, 0x00}));
    EXPECT_TRUE(w.IsStoring());

    MemoryReadArchiverT<CBaseArchiver> r(w.GetBytes());
    uint32_t u = 0;
    int16_t i = 0;
    float f = 0;
    bool b = false;
    uint16_t s = 0;
    r >> u >> i >> f;
    r.Rbool(b, true);
    r.Rui16(s, true);
    EXPECT_EQ(u, 0x12345678u);
    EXPECT_EQ(i, -2);
    EXPECT_EQ(f, 1.5f);
    EXPECT_TRUE(b);
    EXPECT_EQ(s, 7);
}

TEST(BaseArchiver, SkipsAndCheckedReadsStopAtTheEnd)
{
    MemoryReadArchiverT<CBaseArchiver> r(Bytes(10, 7));
    r.SetPos(6);
    // A null target skips bytes. Asked for 10 with 4 left, it reports 4 and stops at the end.
    EXPECT_EQ(r.Read(10, nullptr), 4u);
    EXPECT_EQ(r.GetPos(), 10u);

    MemoryReadArchiverT<CBaseArchiver> three(Bytes{1, 2, 3});
    uint32_t v = 0xAABBCCDD;
    // True demands the full width: with three bytes for a four-byte value it throws and consumes
    // nothing.
    EXPECT_THROW(three.ReadT(v, true), Archivers::ReadRanOutOfBytes);
    EXPECT_EQ(three.GetPos(), 0u);
    // False takes what is there. Bytes 1, 2, 3 replace the three low bytes and the top AA stays
    // from the old value, giving AA030201.
    three.ReadT(v, false);
    EXPECT_EQ(v, 0xAA030201u);

    MemoryReadArchiverT<CBaseArchiver> seven(Bytes{7});
    bool b = false;
    seven.Rbool(b, true);
    // The stored byte is 7, so true is not limited to 1.
    EXPECT_TRUE(b);

    MemoryReadArchiverT<CBaseArchiver> empty(Bytes{});
    EXPECT_EQ(empty.BytesRemaining(), 0u);
    EXPECT_FALSE(empty.IsStoring());
}

TEST(BaseArchiver, ThreadTravelsAsThrdChunk)
{
    Qh4::CEmbThread t = Qh4::MakeEmbThread(1, 2, 3, 40, Qh4::MaterialType::Silk, "M", "12", "name");
    // With an effect attached, the round trip also covers the chunk nested in the thread's chunk.
    auto wing = std::make_shared<Qh4::CE_WingNeedle>();
    wing->width = 4;
    t.colourEffect = wing;
    Archivers::MemoryStreamRW stream;
    Qh4::SerializeWriteAsChunk(t, stream);
    ASSERT_GE(stream.GetBytes().size(), 12u);
    EXPECT_EQ(std::string(stream.GetBytes().begin(), stream.GetBytes().begin() + 4), "thrd");
    stream.SetPos(0);
    Qh4::CEmbThread back;
    ASSERT_TRUE(Qh4::SerializeReadAsChunk(back, stream));
    EXPECT_TRUE(Qh4::Equal_Simple(t, back, true));
    EXPECT_EQ(back.nickName, "name");

    // An unknown optional chunk is skipped: false, thread unchanged, stream behind it.
    Archivers::MemoryStreamRW other(Qh4Test::ChunkBuilder().Chunk("zzzz", 0, Bytes{1, 2, 3}).Get());
    Qh4::CEmbThread kept = t;
    EXPECT_FALSE(Qh4::SerializeReadAsChunk(kept, other));
    EXPECT_EQ(kept.nickName, "name");
    // A chunk header of 12 bytes plus 3 bytes of content: the reader stands right behind the
    // skipped chunk, so reading could go on.
    EXPECT_EQ(other.GetPos(), 15u);
}

TEST(BaseArchiver, ServesTheGraphicsValueArchiver)
{
    Graphics::BWMap map(10, 3);
    // Opposite corners are set, so a shift in rows or columns would show.
    map.SetPixel(0, 0);
    map.SetPixel(9, 2);
    Archivers::MemoryStreamRW plain;
    Graphics::CStreamValueArchiver plainOut(plain, true);
    map.Serialize(plainOut);

    MemoryWriteArchiverT<CBaseArchiver> w;
    CValueArchiverAdapter out(w);
    EXPECT_TRUE(out.IsStoring());
    map.Serialize(out);
    // The adapter must produce the same bytes as the plain stream archiver, so that data written
    // through one can be read through the other.
    EXPECT_EQ(w.GetBytes(), plain.GetBytes());

    MemoryReadArchiverT<CBaseArchiver> r(w.GetBytes());
    CValueArchiverAdapter in(r);
    EXPECT_FALSE(in.IsStoring());
    Graphics::BWMap back;
    back.Serialize(in);
    EXPECT_EQ(back, map);

    // A cut archive is an exception and leaves the map as it was.
    Bytes cut = w.GetBytes();
    cut.resize(cut.size() - 1);
    MemoryReadArchiverT<CBaseArchiver> shortRead(cut);
    CValueArchiverAdapter shortIn(shortRead);
    // Differs in size from the stored 10 by 3 map, so a partial load would be noticed.
    Graphics::BWMap kept(2, 2);
    EXPECT_THROW(kept.Serialize(shortIn), Graphics::CArchiverException);
    EXPECT_EQ(kept, Graphics::BWMap(2, 2));
}

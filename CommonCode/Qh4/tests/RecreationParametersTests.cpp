/*
 * Tests how recreation records are stored, transformed and shared by sub-designs. Two record types
 * stand in for real ones: one with an anchor and rotation that follows transforms, and a plain one
 * from the container layer that does not. The first has a chunk class, registered during static
 * initialization, so it can travel inside a sub-design chunk. WriteSubDesign and ReadSubDesign
 * move single sub-design records to and from bytes, while the transform tests work on
 * CEmbSubDesign directly. The remaining tests cover recognising ribbon and yarn colours and record
 * kinds.
 */
#include "Qh4/Emb/EmbSubDesign.h"
#include "Qh4/Emb/RecreationParams/EmbBeadParam.h"
#include "Qh4/Emb/RecreationParams/EmbRecreationParameters.h"
#include "Qh4/Emb/RecreationParams/EmbRibbonParam.h"
#include "Qh4/Emb/RecreationParams/EmbYarnPearlParam.h"
#include "Qh4/Emb/SubDesignQueries.h"
#include "Qh4/IO/chunks/SubDesignRecords.h"

#include "ChunkBuilder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

using namespace QorSoftware;
using namespace QorSoftware::Qh4;
using namespace QorSoftware::Qh4::RecreationParams;
using QorSoftware::libQh4::Qh4Chunk;

namespace {

// A record of the design-model layer: an anchor and a rotation.
class CTestAnchorParam : public CEmbRecreationParameters {
public:
    // Lets a transform work on a copy, which matters because sub-designs may share one record.
    std::unique_ptr<libQh4::RecreationParameters> Clone() const override
    {
        return std::make_unique<CTestAnchorParam>(*this);
    }
    // Pushes out the right edge only, and only if that enlarges it. An anchor at x = 15.7 is cut
    // to 15 and asks for at least 1015.
    void UpdateBounds(CommonTypes::RectI& r) const override { r.right = std::max(r.right, int32_t(anchor.x) + 1000); }
    void Transform(const Maths::AffineTransform& t) override
    {
        anchor = TransformAnchor(t, anchor);
        rotation = TransformRotation(rotation, t);
    }
    CommonTypes::PointF anchor;
    // In tenths of a degree: 900 is a quarter turn and 3600 a full one.
    uint16_t rotation = 0;
};

// Stores the anchor and then the rotation, both branches in the same order. Only version 0 is
// accepted, which the version test further down relies on.
class TestAnchorParam : public RecreationParamChunk<TestAnchorParam, CTestAnchorParam> {
public:
    static const char* _GetName() { return "tanc"; }
    uint32_t GetWriteVersion() const override { return 0; }
    bool Serialize(libQh4::IStreamArchiver& ar, int version) override
    {
        if (version != 0)
            return false;
        if (ar.IsStoring()) {
            ar.WPointF({m_record.anchor.x, m_record.anchor.y}).Wangle(m_record.rotation);
        } else {
            // The archiver has its own point type, so the coordinates are copied one by one in
            // both directions.
            libQh4::Qh4PointF p;
            ar.RPointFEx("Anchor", p).RangleEx("Rotation", m_record.rotation);
            m_record.anchor = {p.x, p.y};
        }
        return true;
    }
};

// A record of the container layer only: transforms pass it by.
class CPlainParam : public libQh4::RecreationParameters {
public:
    std::unique_ptr<libQh4::RecreationParameters> Clone() const override
    {
        return std::make_unique<CPlainParam>(*this);
    }
};

struct RegisterTestRecords {
    RegisterTestRecords() { RegisterRecreationChunk<TestAnchorParam, CTestAnchorParam>(); }
};
// Built before main runs, so the chunk class is known by the time the first test starts.
const RegisterTestRecords s_register;

// Matrix in the order cos, sin, -sin, cos, then a zero translation. 90 degrees gives about {0, 1,
// -1, 0, 0, 0}.
Maths::AffineTransform Rotation(double degrees)
{
    const double r = degrees * 3.141592654 / 180.0;
    return {float(std::cos(r)), float(std::sin(r)), float(-std::sin(r)), float(std::cos(r)), 0, 0};
}

std::vector<uint8_t> WriteSubDesign(const libQh4::SubDesign& record)
{
    std::vector<uint8_t> bytes;
    libQh4::MemoryStreamWrapper stream(bytes);
    libQh4::StreamArchiver ar(stream, true);
    auto chunk = Qh4Chunk::CreateChunk(typeid(libQh4::SubDesign));
    chunk->Set(record);
    EXPECT_TRUE(Qh4Chunk::WriteChunk(ar, chunk.get()));
    return bytes;
}

// Empty when the reader returns no chunk; a Qh4Exception goes on to the caller.
optional<libQh4::SubDesign> ReadSubDesign(const std::vector<uint8_t>& bytes)
{
    libQh4::BufferStreamRO stream(bytes.data(), bytes.size());
    libQh4::StreamArchiver ar(stream, false);
    optional<libQh4::SubDesign> out;
    if (auto chunk = Qh4Chunk::ReadChunk(ar, typeid(libQh4::SubDesign))) {
        libQh4::SubDesign r;
        chunk->Get(r);
        out = std::move(r);
    }
    return out;
}

} // namespace

// Turning adds ten units per degree: 3500 and 20 degrees make 3700, which stays above a full turn
// of 3600. A sum below zero cannot be held in the unsigned field, so 0 and -30 degrees give 3300,
// that is 3600 - 300.
TEST(RecreationParameters, RotationFollowsTheTransformWithoutReduction)
{
    struct Case {
        uint16_t stored;
        double degrees;
        uint16_t expected;
    };
    for (const Case c : {Case{3500, 20, 3700}, Case{0, -30, 3300}, Case{900, 0, 900}, Case{0, 90, 900}}) {
        SCOPED_TRACE(c.stored);
        EXPECT_EQ(TransformRotation(c.stored, Rotation(c.degrees)), c.expected);
    }
}

// A transform must not write into a record that another sub-design may hold. It attaches a changed
// clone to the one being moved, while the original and the other sub-design keep their values.
TEST(RecreationParameters, TransformOfSubDesignAttachesATransformedCloneAndLeavesOthers)
{
    auto original = std::make_shared<CTestAnchorParam>();
    original->anchor = {10, 0};
    CEmbSubDesign a, b;
    a.SetRecreationParams(original);
    b.SetRecreationParams(original); // shared by two sub-designs
    // Identity with a shift of (5, 7), so the anchor goes from (10, 0) to (15, 7).
    StitchAlgorithms::Transform(a, Maths::AffineTransform{1, 0, 0, 1, 5, 7});
    auto moved = std::dynamic_pointer_cast<const CTestAnchorParam>(a.GetRecreationParams());
    ASSERT_TRUE(moved);
    EXPECT_NE(moved.get(), original.get());
    EXPECT_FLOAT_EQ(moved->anchor.x, 15);
    EXPECT_FLOAT_EQ(moved->anchor.y, 7);
    EXPECT_FLOAT_EQ(original->anchor.x, 10);
    EXPECT_EQ(b.GetRecreationParams().get(), original.get());

    auto plain = std::make_shared<CPlainParam>();
    CEmbSubDesign c;
    c.SetRecreationParams(plain);
    StitchAlgorithms::Transform(c, Maths::AffineTransform{1, 0, 0, 1, 5, 7});
    // The very same object is expected: a record without a transform of its own is not even
    // cloned.
    EXPECT_EQ(c.GetRecreationParams().get(), plain.get());
}

TEST(RecreationParameters, RecordTravelsAsNestedChunkAndComesBackAsSeparateCopy)
{
    libQh4::SubDesign record;
    auto param = std::make_unique<CTestAnchorParam>();
    param->anchor = {1.5f, -2};
    param->rotation = 450;
    record.recreationParams = std::move(param);
    const auto bytes = WriteSubDesign(record);
    // sbdn header (12), Type, GroupID (16), nttn chunk (12 + 2), HasRecreationParameters, then the record chunk.
    const size_t flag = 12 + 1 + 16 + 14;
    // Keeps the accesses below in range: the flag is at index 43 and the tag takes 44 to 47, so at
    // least 48 bytes are needed.
    ASSERT_GT(bytes.size(), flag + 4);
    EXPECT_EQ(bytes[flag], 1);
    EXPECT_EQ(std::memcmp(&bytes[flag + 1], "tanc", 4), 0);

    auto back = ReadSubDesign(bytes);
    ASSERT_TRUE(back);
    // The record comes back through its base pointer; the cast shows that the tag led to the right
    // concrete type.
    auto* read = dynamic_cast<CTestAnchorParam*>(back->recreationParams.get());
    ASSERT_TRUE(read);
    EXPECT_FLOAT_EQ(read->anchor.x, 1.5f);
    EXPECT_EQ(read->rotation, 450);
    EXPECT_NE(read, record.recreationParams.get());
}

TEST(RecreationParameters, WithoutRecordOnlyTheFlagIsWritten)
{
    const auto bytes = WriteSubDesign(libQh4::SubDesign{});
    const size_t flag = 12 + 1 + 16 + 14;
    // 43 + 1 + 4 = 48 bytes, so no empty record chunk may follow the zero flag.
    ASSERT_EQ(bytes.size(), flag + 1 + 4); // flag, then the zero colour-block count
    EXPECT_EQ(bytes[flag], 0);
}

TEST(RecreationParameters, UnreadableRecordVersionDropsOnlyTheRecord)
{
    using Qh4Test::ChunkBuilder;
    // A sub-design body built by hand, because the writer would give the record version 0. Its
    // record claims version 2, which TestAnchorParam refuses, and the reader has to step over its
    // 10 bytes to find the colour-block count behind them.
    const auto body = ChunkBuilder()
                          .U8(2) // Type
                          .Raw(std::vector<uint8_t>(16, 0)) // GroupID
                          .Chunk("nttn", 0, ChunkBuilder().U16(0)) // notation
                          .U8(1) // HasRecreationParameters
                          .Chunk("tanc", 2, std::vector<uint8_t>(10, 0)) // record, version 2
                          .U32(1) // one colour block
                          .U16(5)
                          .U16(6) // start
                          .Chunk("thrd", 0,
                                 ChunkBuilder().Str("M").Str("1").Str("N").U8(8).U8(40).U8(1).U8(2).U8(3).U8(0).U8(0))
                          .U32(2)
                          .U8(1)
                          .U8(1); // stitch data
    const auto file = ChunkBuilder().Chunk("sbdn", 0, body).Get();
    auto back = ReadSubDesign(file);
    ASSERT_TRUE(back);
    EXPECT_FALSE(back->recreationParams);
    EXPECT_EQ(back->Type, 2);
    // These fields lie behind the dropped record, so they come out right only if it was skipped by
    // its exact size.
    ASSERT_EQ(back->colourBlocks.size(), 1u);
    EXPECT_EQ(back->colourBlocks[0].thread.Manufacturer, "M");
    EXPECT_EQ(back->colourBlocks[0].stitchData, (std::vector<uint8_t>{1, 1}));
}

// Together with the static registration this makes three calls for the same pair, and the tag may
// still appear just once.
TEST(RecreationParameters, RegisteringTwiceKeepsOneEntry)
{
    RegisterRecreationChunk<TestAnchorParam, CTestAnchorParam>();
    RegisterRecreationChunk<TestAnchorParam, CTestAnchorParam>();
    int count = 0;
    for (const auto& e : libQh4::RegisteredChunks())
        count += std::strcmp(e.getName(), "tanc") == 0;
    EXPECT_EQ(count, 1);
}

// Manufacturer and name must both match in full. A shortened name, a trailing space or a ribbon
// name under the yarn manufacturer is enough for a refusal.
TEST(RecreationParameters, RibbonAndYarnColoursAreRecognisedByExactTexts)
{
    auto make = [](const char* manufacturer, const char* name) {
        ColourData c;
        std::strncpy(c.manufacturer, manufacturer, sizeof c.manufacturer - 1);
        std::strncpy(c.name, name, sizeof c.name - 1);
        return c;
    };
    EXPECT_TRUE(IsRibbon(make("Ribbon Attachment", "Ribbon Attachment")));
    EXPECT_FALSE(IsRibbon(make("Ribbon Attachment", "Ribbon")));
    EXPECT_FALSE(IsRibbon(make("Ribbon Attachment ", "Ribbon Attachment")));
    EXPECT_TRUE(IsYarn(make("Embellishment Attachment - Yarn", "Yarn")));
    EXPECT_FALSE(IsYarn(make("Embellishment Attachment - Yarn", "Ribbon Attachment")));
}

// Attaches records of four kinds in turn, each replacing the one before. The kind follows the
// attached record, and with none attached all four queries are false.
TEST(RecreationParameters, SubDesignReportsTheKindOfItsRecordAndSharesIt)
{
    CEmbSubDesign d;
    EXPECT_FALSE(d.IsBeadParams() || d.IsRibbonParams() || d.IsYarnParams() || d.IsPearlParams());
    auto ribbon = std::make_shared<CEmbRibbonParam>();
    d.SetRecreationParams(ribbon);
    EXPECT_TRUE(d.IsRibbonParams());
    EXPECT_FALSE(d.IsYarnParams());
    // The same object and not a copy; a getter for another kind returns null, as the next line
    // shows.
    EXPECT_EQ(d.GetRibbonParams().get(), ribbon.get());
    EXPECT_FALSE(d.GetPearlParams());
    d.SetRecreationParams(std::make_shared<CEmbYarnParam>());
    EXPECT_TRUE(d.IsYarnParams());
    d.SetRecreationParams(std::make_shared<CEmbPearlParam>());
    EXPECT_TRUE(d.IsPearlParams());
    d.SetRecreationParams(std::make_shared<CEmbBeadParam>());
    EXPECT_TRUE(d.IsBeadParams());
    EXPECT_FALSE(d.GetRibbonParams());
}

/*
 * Writes designs to in-memory records, checks single bytes at fixed offsets and reads the records
 * back. A reduced parser, installed in place of the makers for normal and composite designs, ends
 * a normal design after its BASE record, so sizes and offsets can be stated exactly. The fixture
 * keeps the makers it displaced and puts them back before the library goes down. A test builds a
 * design, turns it into bytes with written() and passes those to read(), which consumes the frame
 * before it parses the body.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "MemoryFile.h"
#include "Seamio/Config/QORSDLibCfg.h"
#include "Seamio/Interfaces/SDDesignSetting.h"
#include "Seamio/Interfaces/ifcSDCompositeDesign.h"
#include "Seamio/Interfaces/ifcSDCompositeDesignFactory.h"
#include "Seamio/Interfaces/ifcSDDesignCreate.h"
#include "Seamio/Interfaces/ifcSDNormalDesignFactory.h"
#include "Seamio/Qor3/SDF_QOR3Format.h"
#include "Seamio/Qor3/SDF_QOR3ParserDesign.h"
#include "Seamio/Services/ifcVFile.h"

namespace {
using Bytes = std::vector<unsigned char>;

// Normal designs (class 3) as a BASE record alone, composites (class 4) as a
// BASE record and their children.
class BaseOnlyParser : public SDF_QOR3ParserDesign {
public:
    using SDF_QOR3ParserDesign::SDF_QOR3ParserDesign;
    // The class id given to the constructor decides which kind of design is made, and the same
    // check steers deserialize and serialize, so one parser object serves one class.
    ifcSDDesignCreate* createDesign() override
    {
        return composite() ? ifcSDCompositeDesignFactory::Instance()->Create() : ifcSDNormalDesignFactory::Instance()->Create();
    }
    bool deserialize(ifcVFile* file, std::uint8_t version, ifcSDDesignCreate*& design, ifcSDDesign* reference) override
    {
        if (!deserializeBase(file, version, design, reference)) return false;
        // The child count is not read here: deserializeDesignChildren has to take it from the file
        // itself, while serialize below writes it separately.
        return !composite() || deserializeDesignChildren(file, version, design, reference);
    }
    bool serialize(ifcVFile* file, ifcSDDesign* design, ifcSDDesign* reference) override
    {
        if (!serializeBase(file, design, reference)) return false;
        if (!composite()) return true;
        // The count is 16 bits wide and must stand between BASE and the first child; one child
        // gives the bytes 0, 1.
        file->Write(static_cast<unsigned short>(design->GetCompositeDesignIfc()->GetNumChildren()));
        serializeDesignChildren(file, design, reference);
        return true;
    }

private:
    bool composite() const { return getClassId() == SD_TYPE_SEQUENCE; }
};

SDF_QOR3Parser* makeBaseOnly(std::uint16_t id, std::uint16_t, const ifcSDFontUniqueVal&) { return new BaseOnlyParser(id); }

// Joins four bytes, highest first, into a signed value: FF FF FE 0C gives -500. The top byte is
// widened to unsigned before the shift, because shifting a value of 128 or more by 24 would
// overflow an int. The caller makes sure that four bytes exist from at onwards.
std::int32_t be32At(const Bytes& b, size_t at)
{
    return static_cast<std::int32_t>((static_cast<std::uint32_t>(b[at]) << 24) | (b[at + 1] << 16) | (b[at + 2] << 8) | b[at + 3]);
}

// Offsets inside a record: the frame, then the BASE fields.
constexpr size_t kBody = 7;
// The two 32-bit coordinates, x then y, take the first eight bytes of the body.
constexpr size_t kMirror = kBody + 8;
// Two bytes, x then y, each a scale in percent.
constexpr size_t kScale = kBody + 37;
// Four 32-bit matrix values in fixed point, where 4096 is 1.0; their 16 bytes reach exactly to
// kLimits.
constexpr size_t kMatrix = kBody + 39;
constexpr size_t kLimits = kBody + 55;

class Qor3DesignBase : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(InitializeSDLibrary(), 0);
        // Installing a maker returns the one it replaces. Both must be kept, since the table
        // outlives a single test and TearDown has to restore it.
        previousNormal = SDF_QOR3Parser::InstallParserMaker(SD_TYPE_NORMAL_DESIGN, makeBaseOnly);
        previousComposite = SDF_QOR3Parser::InstallParserMaker(SD_TYPE_SEQUENCE, makeBaseOnly);
    }
    void TearDown() override
    {
        SDF_QOR3Parser::InstallParserMaker(SD_TYPE_NORMAL_DESIGN, previousNormal);
        SDF_QOR3Parser::InstallParserMaker(SD_TYPE_SEQUENCE, previousComposite);
        TearDownSDLibrary();
    }

    // Settings and transform are handed over side by side and neither is derived from the other
    // here, so a test of mirroring or scaling has to supply both consistently.
    static std::unique_ptr<ifcSDDesignCreate> normal(SD_DESIGN_SETTING settings, const AffineTransform& t = AffineTransform())
    {
        std::unique_ptr<ifcSDDesignCreate> d(ifcSDNormalDesignFactory::Instance()->Create());
        d->SetSetUp(settings, t);
        return d;
    }
    // The class id is derived from the design, so the same helper writes normal and composite
    // designs. The null reference makes the stored position absolute: 1000 is written as 1000.
    // EXPECT is used because the ASSERT macros can't be used in a function that returns a value.
    static Bytes written(ifcSDDesign* design)
    {
        std::uint16_t id = 0;
        SDF_QOR3Parser::designToClassId(design, id);
        std::unique_ptr<SDF_QOR3Parser> parser(SDF_QOR3Parser::CreateParser(id));
        MemoryFile file;
        EXPECT_TRUE(parser && parser->Serialize(&file, design, nullptr));
        return file.bytes();
    }
    // The header must be read first: it supplies the class id and version for the parser and
    // leaves the file at the start of the body. With expectOk false the parse has to fail.
    static std::unique_ptr<ifcSDDesignCreate> read(const Bytes& bytes, bool expectOk = true)
    {
        MemoryFile file(bytes);
        std::uint16_t id = 0;
        std::uint8_t version = 0;
        std::uint32_t size = 0;
        EXPECT_TRUE(SDF_QOR3Parser::deserializeDataHeader(&file, id, version, size));
        std::unique_ptr<SDF_QOR3Parser> parser(SDF_QOR3Parser::CreateParser(id));
        ifcSDDesignCreate* design = nullptr;
        EXPECT_EQ(parser && parser->Deserialize(&file, version, design, nullptr), expectOk);
        // Ownership is taken after a failed parse as well, so a design left in the pointer is
        // freed.
        return std::unique_ptr<ifcSDDesignCreate>(design);
    }

    SDF_QOR3Parser::Maker previousNormal = nullptr;
    SDF_QOR3Parser::Maker previousComposite = nullptr;
};
} // namespace

TEST_F(Qor3DesignBase, AbsolutePositionRoundTrips)
{
    SD_DESIGN_SETTING s;
    s.Position = Coordinate_T<int>(1000, -500);
    auto design = normal(s);
    const Bytes bytes = written(design.get());
    // The size is asserted before any byte is indexed, because be32At doesn't check its range.
    ASSERT_EQ(bytes.size(), kBody + 63);
    EXPECT_EQ(be32At(bytes, 3), 63);
    EXPECT_EQ(be32At(bytes, kBody), 1000);
    EXPECT_EQ(be32At(bytes, kBody + 4), -500);
    auto back = read(bytes);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetSettings().Position.x, 1000);
    EXPECT_EQ(back->GetSettings().Position.y, -500);
}

TEST_F(Qor3DesignBase, MirrorFlags)
{
    // Width mirroring is bit 1 and length mirroring bit 2, so both together store 3.
    const struct {
        int length, width;
        unsigned char flags;
    } cases[] = {{0, 0, 0}, {1, 0, 2}, {0, 1, 1}, {1, 1, 3}};
    for (const auto& c : cases) {
        SD_DESIGN_SETTING s;
        s.LengthMirrored = c.length;
        s.WidthMirrored = c.width;
        AffineTransform t;
        // The matrix has to agree with the flags: mirrored width negates the first diagonal value,
        // mirrored length the second. The case {1, 0, 2} therefore uses the diagonal 1, -1.
        t.SetTransform(c.width ? -1.0f : 1.0f, 0.0f, 0.0f, c.length ? -1.0f : 1.0f, 0.0f, 0.0f);
        auto design = normal(s, t);
        const Bytes bytes = written(design.get());
        EXPECT_EQ(bytes[kMirror], c.flags);
        auto back = read(bytes);
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->GetSettings().LengthMirrored, c.length);
        EXPECT_EQ(back->GetSettings().WidthMirrored, c.width);
        AffineTransform r;
        back->GetTransform(r);
        EXPECT_NEAR(r.GetMatrixValue(0, 0), c.width ? -1.0f : 1.0f, 1e-3);
        EXPECT_NEAR(r.GetMatrixValue(1, 1), c.length ? -1.0f : 1.0f, 1e-3);
    }
}

TEST_F(Qor3DesignBase, RotatedScaledTransformIsStoredAsItsScalesAndRebuilt)
{
    const float c = std::cos(30.0f * 3.14159265f / 180.0f);
    const float s = 0.5f;
    SD_DESIGN_SETTING settings;
    settings.Angle = 30;
    settings.ScaleX = 1.25f;
    settings.ScaleY = 0.995f;
    AffineTransform t;
    // This is a scale of 1.5 by 0.8 followed by a turn of 30 degrees. With c near 0.866 the values
    // are 1.299, 0.75, -0.4 and 0.693, the same four that are expected after reading.
    t.SetTransform(1.5f * c, 1.5f * s, -0.8f * s, 0.8f * c, 0.0f, 0.0f);
    auto design = normal(settings, t);
    const Bytes bytes = written(design.get());
    // The stored matrix no longer holds the rotation, only the scales on its diagonal: 1.5 becomes
    // 6144. The tolerance of 0.002 allows for about eight fixed-point units.
    EXPECT_NEAR(be32At(bytes, kMatrix) / 4096.0, 1.5, 2e-3);
    EXPECT_NEAR(be32At(bytes, kMatrix + 4) / 4096.0, 0.0, 2e-3);
    EXPECT_NEAR(be32At(bytes, kMatrix + 8) / 4096.0, 0.0, 2e-3);
    EXPECT_NEAR(be32At(bytes, kMatrix + 12) / 4096.0, 0.8, 2e-3);
    // The percent bytes come from the settings, not from the matrix: 1.25 gives 125, and 0.995 is
    // rounded up to 100 where truncation would give 99.
    EXPECT_EQ(bytes[kScale], 125);
    EXPECT_EQ(bytes[kScale + 1], 100);
    EXPECT_EQ(Bytes(bytes.begin() + kLimits, bytes.begin() + kLimits + 4), (Bytes{120, 120, 80, 80}));

    auto back = read(bytes);
    ASSERT_NE(back, nullptr);
    AffineTransform r;
    back->GetTransform(r);
    EXPECT_NEAR(r.GetMatrixValue(0, 0), 1.299, 3e-3);
    EXPECT_NEAR(r.GetMatrixValue(0, 1), 0.75, 3e-3);
    EXPECT_NEAR(r.GetMatrixValue(1, 0), -0.4, 3e-3);
    EXPECT_NEAR(r.GetMatrixValue(1, 1), 0.693, 3e-3);
    EXPECT_EQ(back->GetSettings().Angle, 30);
    // After reading, the scales are those of the matrix, 1.5 and 0.8. The percent bytes 125 and
    // 100 don't come back as settings.
    EXPECT_NEAR(back->GetSettings().ScaleX, 1.5f, 3e-3);
    EXPECT_NEAR(back->GetSettings().ScaleY, 0.8f, 3e-3);
}

TEST_F(Qor3DesignBase, CompositeRecordHasNoProducedByText)
{
    std::unique_ptr<ifcSDDesignCreate> composite(ifcSDCompositeDesignFactory::Instance()->Create());
    SD_DESIGN_SETTING s;
    s.Position = Coordinate_T<int>(30, 40);
    // The child is released because the composite takes it over.
    composite->GetCompositeDesignIfc()->AddChildDesign(normal(s).release());
    const Bytes bytes = written(composite.get());
    // BASE of 60 bytes, the child count, one normal design record of 63 bytes
    ASSERT_EQ(bytes.size(), kBody + 60 + 2 + kBody + 63);
    // This is the low byte of the big-endian child count, which starts at kBody + 60.
    EXPECT_EQ(bytes[kBody + 61], 1);

    auto back = read(bytes);
    ASSERT_NE(back, nullptr);
    ASSERT_NE(back->GetCompositeDesignIfc(), nullptr);
    EXPECT_EQ(back->GetCompositeDesignIfc()->GetNumChildren(), 1u);
}

TEST_F(Qor3DesignBase, DeeplyNestedDesignsAreRefused)
{
    // Wraps one normal design in depth composites, from the inside out, so the result holds depth
    // + 1 designs along one line. Each level is released into its new parent before top moves on
    // to that parent.
    auto nested = [](int depth) {
        std::unique_ptr<ifcSDDesignCreate> top(ifcSDNormalDesignFactory::Instance()->Create());
        for (int i = 0; i < depth; ++i) {
            std::unique_ptr<ifcSDDesignCreate> outer(ifcSDCompositeDesignFactory::Instance()->Create());
            outer->GetCompositeDesignIfc()->AddChildDesign(top.release());
            top = std::move(outer);
        }
        return top;
    };
    // One less than the limit in composites, plus the normal design inside, comes to exactly the
    // limit and must still be read.
    auto shallow = nested(SDF_QOR3_MAX_DESIGN_NESTING - 1);
    EXPECT_NE(read(written(shallow.get())), nullptr);
    auto deep = nested(SDF_QOR3_MAX_DESIGN_NESTING + 4);
    // written() expects its own success here too, so the refusal belongs to reading alone.
    read(written(deep.get()), false);
}

TEST_F(Qor3DesignBase, TruncatedRecordsNeverCrash)
{
    std::unique_ptr<ifcSDDesignCreate> composite(ifcSDCompositeDesignFactory::Instance()->Create());
    composite->GetCompositeDesignIfc()->AddChildDesign(normal(SD_DESIGN_SETTING()).release());
    composite->GetCompositeDesignIfc()->AddChildDesign(normal(SD_DESIGN_SETTING()).release());
    const Bytes bytes = written(composite.get());
    // Each proper prefix is tried, from a body of no bytes up to one byte short. The frame is 7
    // bytes, so the whole record has 7 + 60 + 2 + 2 * 70 = 209 bytes and the loop runs 202 times.
    for (size_t n = kBody; n < bytes.size(); ++n) {
        MemoryFile file(Bytes(bytes.begin(), bytes.begin() + n));
        file.Seek(static_cast<int>(kBody), 1);
        std::unique_ptr<SDF_QOR3Parser> parser(SDF_QOR3Parser::CreateParser(SD_TYPE_SEQUENCE));
        ifcSDDesignCreate* design = nullptr;
        // The result is ignored on purpose: what counts is that the call returns and that whatever
        // it left in design, null included, can be deleted.
        parser->Deserialize(&file, 0, design, nullptr);
        delete design;
    }
}

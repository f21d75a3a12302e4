// The appliqué entry point against a recording drawing.
#include "StitchCreation/Applique/CreateAppliqueStitches.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace QorSoftware;
using CommonTypes::PointI;
using Qh4::AppliqueData;
using Qh4::AppliqueType;
using StitchCreation::CreateAppliqueStitches;

namespace {

// Writes every call as one line and answers with an appliqué stitch at the first
// outline point, unless told to answer none.
class RecordingDrawing : public StitchCreation::IAppliqueDrawing {
public:
    // The log is held by reference and the destructor still writes to it, so the stream must
    // outlive the drawing.
    RecordingDrawing(std::ostringstream& log, bool answer) : m_log(log), m_answer(answer) {}
    ~RecordingDrawing() override { m_log << "destroyed\n"; }
    // Reads the first point and the first type without a check, so both lists need at least one
    // entry. The rejection test below expects that no drawing is made for empty lists.
    void SetOutlinePointsCorners(const PointI* p, const int32_t* types, size_t count) override
    {
        m_first = p[0];
        m_log << "outline " << count << " " << p[0].x << "," << p[0].y << " type " << types[0] << "\n";
    }
    void SetAppliqueOriginFromOutline() override { m_log << "origin\n"; }
    void SetPieceMargin(optional<int32_t> m) override
    {
        m_log << "margin " << (m ? std::to_string(*m) : "none") << "\n";
    }
    void SetAplqType(AppliqueType t) override { m_log << "type " << int(t) << "\n"; }
    void SetAplqFabricUUID(const std::string& u) override { m_log << "uuid " << u << "\n"; }
    void SetAplqSharedImageBytes(const std::shared_ptr<const std::vector<uint8_t>>& b) override
    {
        m_log << "bytes " << b->size() << "\n";
    }
    void SetAplqImageType(int32_t t) override { m_log << "image " << t << "\n"; }
    void SetAplqFabricRotation(int32_t d) override { m_log << "rotation " << d << "\n"; }
    void SetAplqTileRenderSize(CommonTypes::SizeF s) override { m_log << "tile " << s.width << "x" << s.height << "\n"; }
    // The stream keeps its number base, so it is set back to decimal; otherwise the numbers logged
    // by later calls would come out in hex.
    void SetAplqRGBForQuickType(uint32_t c) override { m_log << "rgb " << std::hex << c << std::dec << "\n"; }
    void SetAplqFabricForQuickType(uint8_t t) override { m_log << "texture " << int(t) << "\n"; }
    optional<Qh4::CEmbStitch> CreateAppliqueStitch(float sx, float sy, Maths::ReduceControlPointsPrecision p) override
    {
        m_log << "create " << sx << " " << sy << " " << int(p) << "\n";
        // An empty answer plays a drawing that fails, which the entry point has to pass on as no
        // stitch.
        if (!m_answer)
            return {};
        Qh4::CEmbStitch s(m_first, Qh4::EmbStitchType::Applique, true, false);
        auto data = std::make_unique<AppliqueData>();
        // Differs from the fab-1 in the input, so a test can tell that the stitch carries the
        // drawing's own data and not a copy of the settings passed in.
        data->fabricUUID = "made";
        s.stitchData = std::move(data);
        return s;
    }

private:
    std::ostringstream& m_log;
    bool m_answer;
    PointI m_first;
};

struct AppliqueStitchesTest : ::testing::Test {
    std::ostringstream log;
    bool answer = true;
    void SetUp() override
    {
        // The maker captures the fixture and reads answer each time a drawing is made, so a test
        // can switch to failing drawings halfway through.
        StitchCreation::SetAppliqueDrawingMaker([this] { return std::make_unique<RecordingDrawing>(log, answer); });
    }
    // The installed maker points into this fixture, so it has to go before the fixture does; a
    // later test would otherwise call into a dead object.
    void TearDown() override { StitchCreation::SetAppliqueDrawingMaker({}); }

    std::vector<PointI> outline{{10, 20}, {110, 20}, {60, 90}};
    // One type for each outline point; lists of different length are rejected.
    std::vector<int32_t> types{1, 0, 1};

    // Takes the type as a plain number so that a test can also ask for one beyond the four
    // handled, such as 4. Without bytes, imageData is left as the constructor set it.
    static AppliqueData Data(uint32_t type, bool withBytes)
    {
        AppliqueData d;
        d.type = AppliqueType(type);
        if (withBytes)
            d.imageData = std::make_shared<const std::vector<uint8_t>>(std::vector<uint8_t>{1, 2, 3});
        d.fabricUUID = "fab-1";
        // In tenths of a degree: 455 reaches the drawing as 45, the half degree being dropped.
        d.rotation = 455;
        d.renderingSize = {64, 32};
        d.imageType = AppliqueData::ImageType::Jpeg;
        d.quickAppliqueColor = {0x11, 0x22, 0x33};
        d.quickAppliqueTexture = AppliqueData::TextureType::Silk;
        return d;
    }
};

} // namespace

// Compares the whole log as one string, so a missing, extra or reordered call fails. Type 0 loads
// the fabric id, picture, rotation and tile size, type 1 only the picture and tile size, type 2
// nothing beyond the margin, and type 3 a colour and a texture. The colour 11, 22, 33 arrives as
// 332211, with its first part in the lowest byte.
TEST_F(AppliqueStitchesTest, EachTypeLoadsItsOwnSettingsInOrder)
{
    const std::string head = "outline 3 10,20 type 1\norigin\n";
    struct Case {
        uint32_t type;
        std::string calls;
    } cases[] = {
        {0, "margin 25\ntype 0\nuuid fab-1\nbytes 3\nimage 2\nrotation 45\ntile 64x32\n"},
        {1, "margin 25\ntype 1\nbytes 3\ntile 64x32\nimage 2\n"},
        {2, "margin 25\ntype 2\n"},
        {3, "margin 25\ntype 3\nrgb 332211\ntexture 5\n"},
    };
    for (const auto& c : cases) {
        // All cases share one log, so it is emptied first to leave only the calls of this case.
        log.str("");
        const auto stitch = CreateAppliqueStitches(outline, types, Data(c.type, true), 25,
                                                   Maths::ReduceControlPointsPrecision::Coarse);
        ASSERT_TRUE(stitch) << c.type;
        // The line destroyed comes last, which shows that the drawing is released after the stitch
        // is made and before the result is checked here. The stitch must therefore not depend on
        // the drawing any more.
        EXPECT_EQ(log.str(), head + c.calls + "create 1 1 3\ndestroyed\n");
        EXPECT_EQ(stitch->stitchType, Qh4::EmbStitchType::Applique);
        EXPECT_EQ(stitch->pt, (PointI{10, 20}));
        EXPECT_FALSE(stitch->visible);
        const auto* data = dynamic_cast<const AppliqueData*>(stitch->GetEmbStitchData());
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(data->fabricUUID, "made");
    }
}

// Rotation is cut down to whole degrees, not rounded: 3599 gives 359 and 5 gives 0. Png is passed
// as 1, while NoImage and the unlisted value 7 both arrive as 2, the number Jpeg has in the test
// above.
TEST_F(AppliqueStitchesTest, RotationAndImageTypeConversions)
{
    struct Case {
        uint16_t tenths;
        AppliqueData::ImageType image;
        std::string rotation, imageLine;
    } cases[] = {{3599, AppliqueData::ImageType::Png, "rotation 359\n", "image 1\n"},
                 {5, AppliqueData::ImageType::NoImage, "rotation 0\n", "image 2\n"},
                 {0, AppliqueData::ImageType(7), "rotation 0\n", "image 2\n"}};
    for (const auto& c : cases) {
        log.str("");
        auto d = Data(0, true);
        d.rotation = c.tenths;
        d.imageType = c.image;
        ASSERT_TRUE(CreateAppliqueStitches(outline, types, d, {}, Maths::ReduceControlPointsPrecision::Fine));
        // The searched text includes the line end, so rotation 0 cannot match the beginning of a
        // longer number.
        EXPECT_NE(log.str().find(c.rotation), std::string::npos) << log.str();
        EXPECT_NE(log.str().find(c.imageLine), std::string::npos) << log.str();
        EXPECT_NE(log.str().find("margin none\n"), std::string::npos);
    }
}

// Covers the bad lists first, then missing pictures, an unlisted type and a drawing that gives no
// stitch. The order matters, because the log must still be empty when the list checks are done.
TEST_F(AppliqueStitchesTest, RejectionsGiveNothing)
{
    const auto p = Maths::ReduceControlPointsPrecision::Fine;
    EXPECT_FALSE(CreateAppliqueStitches({}, {}, Data(2, false), {}, p));
    EXPECT_FALSE(CreateAppliqueStitches(outline, {1, 0}, Data(2, false), {}, p));
    EXPECT_FALSE(CreateAppliqueStitches(outline, {}, Data(2, false), {}, p));
    EXPECT_TRUE(log.str().empty()); // no drawing was made for bad lists
    EXPECT_FALSE(CreateAppliqueStitches(outline, types, Data(0, false), {}, p));
    EXPECT_FALSE(CreateAppliqueStitches(outline, types, Data(1, false), {}, p));
    // A byte list that exists but holds nothing counts as no picture, just like a missing one.
    auto emptyBytes = Data(1, false);
    emptyBytes.imageData = std::make_shared<const std::vector<uint8_t>>();
    EXPECT_FALSE(CreateAppliqueStitches(outline, types, emptyBytes, {}, p));
    EXPECT_FALSE(CreateAppliqueStitches(outline, types, Data(4, false), {}, p));
    EXPECT_TRUE(CreateAppliqueStitches(outline, types, Data(2, false), {}, p)); // cut-out needs no picture
    EXPECT_TRUE(CreateAppliqueStitches(outline, types, Data(3, false), {}, p));
    answer = false;
    EXPECT_FALSE(CreateAppliqueStitches(outline, types, Data(2, false), {}, p));
    // Every drawing that was made was also destroyed.
    const std::string all = log.str();
    // The origin line is written once for each drawing that gets its outline, so it serves as the
    // count of drawings made. Stepping one character past each find lets the search move on.
    size_t made = 0, destroyed = 0;
    for (size_t at = 0; (at = all.find("origin\n", at)) != std::string::npos; ++at)
        ++made;
    for (size_t at = 0; (at = all.find("destroyed\n", at)) != std::string::npos; ++at)
        ++destroyed;
    EXPECT_EQ(made, destroyed);
    // Without a stand-in the object model's drawing makes the stitch, carrying the outline.
    StitchCreation::SetAppliqueDrawingMaker({});
    const auto real = CreateAppliqueStitches(outline, types, Data(2, false), {}, p);
    ASSERT_TRUE(real);
    EXPECT_EQ(real->stitchType, Qh4::EmbStitchType::Applique);
    const auto* data = dynamic_cast<const Qh4::AppliqueData*>(real->GetEmbStitchData());
    ASSERT_TRUE(data);
    EXPECT_FALSE(data->shapes.empty());
}

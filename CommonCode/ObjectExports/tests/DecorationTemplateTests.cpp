#include "CanFileManager/DesignObjects1.h"
#include "Fundamentals/Json/JsonParser.h"
#include "ShapeListPassFake.h"
#include "Graphics/Vectors/MultipleAppliques.h"
#include "StitchAlgorithms/ExportDecorationTemplate/DecorationTemplate.h"
#include "ObjectExports/ExportDecorationTemplate.h"
#include "Platform/Foundation/tests/TempFolder.h"
#include "Platform/Foundation/tests/CommandRunner.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace QorSoftware;
using namespace QorSoftware::StitchAlgorithmsQh4;
using QorSoftware::CommonTypes::PointF;
using QorSoftware::Qh4::RecreationParams::BeadsElement;
using QorSoftware::Qh4::RecreationParams::CEmbBeadParam;

namespace {

// The size is the key looked up under availableBeads2d, not a length, and the rotation is in
// tenths of a degree.
BeadsElement Bead(uint8_t r, uint8_t g, uint8_t b, float x = 0, float y = 0, uint16_t size = 3,
                  uint16_t rotation = 0)
{
    BeadsElement e;
    e.ElemType = 0;
    e.PtIndividual = {x, y};
    e.Size = size;
    e.Colour = {r, g, b};
    e.Rotation = rotation;
    return e;
}

// The sizes are pasted in as raw JSON, so they must be a complete value of their own.
Json::CShNode Description(const std::string& shape, const std::string& sizes)
{
    return Json::Parse("{\"layoutShape\":\"" + shape + "\",\"availableBeads2d\":" + sizes + "}");
}

// Marker points come out of float arithmetic, so they are compared with a small tolerance.
void ExpectNear(PointF a, PointF b)
{
    EXPECT_NEAR(a.x, b.x, 1e-3f);
    EXPECT_NEAR(a.y, b.y, 1e-3f);
}

} // namespace

TEST(DecorationColourGroups, DarkerColoursFirstAndEachColourOnce)
{
    auto beads = std::make_shared<CEmbBeadParam>();
    beads->elements = {Bead(0, 0, 40, 1), Bead(10, 10, 10, 2), Bead(30, 0, 0, 3), Bead(10, 10, 10, 4),
                       Bead(0, 30, 0, 5)};
    // Three of the four colours add up to 30, so the sum alone cannot order them: red decides
    // next, putting green (red 0) before grey (red 10) and red (red 30). Blue, with a sum of 40,
    // comes last.
    const auto groups = DivideDecorationIntoColourGroups(beads);
    // Keys (sum, red, green): (30,0,30), (30,10,10), (30,30,0), (40,0,0).
    ASSERT_EQ(groups.size(), 4u);
    EXPECT_EQ(groups[0][0].Colour, (libQh4::Qh4Rgb{0, 30, 0}));
    ASSERT_EQ(groups[1].size(), 2u);
    EXPECT_EQ(groups[1][0].PtIndividual.x, 2.0f); // equal colours keep their order
    EXPECT_EQ(groups[1][1].PtIndividual.x, 4.0f);
    EXPECT_EQ(groups[2][0].Colour, (libQh4::Qh4Rgb{30, 0, 0}));
    EXPECT_EQ(groups[3][0].Colour, (libQh4::Qh4Rgb{0, 0, 40}));
    // The record's own list is left sorted.
    EXPECT_EQ(beads->elements[0].Colour, (libQh4::Qh4Rgb{0, 30, 0}));
    // A null record gives no groups and does not fail.
    EXPECT_TRUE(DivideDecorationIntoColourGroups(nullptr).empty());
}

TEST(DecorationMarkers, RectanglesAndEllipsesAroundTheBead)
{
    // The key "3" matches the default size of Bead, so both markers below find their dimensions.
    const auto sizes = std::string("{\"3\":{\"renderingSizeX\":20,\"renderingSizeY\":10}}");
    const auto rectangle = MakeDecorationMarker(Description("square", sizes), Bead(0, 0, 0, 100, 50));
    ASSERT_TRUE(rectangle.has_value());
    ASSERT_EQ(rectangle->polygons.size(), 1u);
    const auto& r = rectangle->polygons[0];
    ASSERT_EQ(r.size(), 6u);
    // The bead of 20 by 10 has half sizes 10 and 5; two units more on each side give 12 and 7, so
    // the corner lies at 100 - 12 and 50 - 7.
    ExpectNear(r[0], {88, 43}); // half sizes 12 and 7: 0.2 mm beyond the bead
    ExpectNear(r[2], {112, 43});
    ExpectNear(r[3], {112, 57});
    ASSERT_TRUE(rectangle->curves.has_value());
    EXPECT_EQ((*rectangle->curves)[0].second, std::vector<int32_t>(6, 1));

    const auto ellipse = MakeDecorationMarker(Description("ellipse", sizes), Bead(0, 0, 0, 100, 50));
    ASSERT_TRUE(ellipse.has_value());
    // The polygon takes 20 steps round the ellipse and repeats its start as point 21. Five steps
    // are a quarter turn, from (112, 50) to (100, 57).
    EXPECT_EQ(ellipse->polygons[0].size(), 21u);
    ExpectNear(ellipse->polygons[0][0], {112, 50});
    ExpectNear(ellipse->polygons[0][5], {100, 57});
    const auto& curve = (*ellipse->curves)[0];
    EXPECT_EQ(curve.first.size(), 11u);
    // Ellipse points are of kind 0, in contrast to the 1 of the rectangle above.
    EXPECT_EQ(curve.second, std::vector<int32_t>(11, 0));

    // Rotation 900 turns the marker by a right angle about the bead.
    const auto turned = MakeDecorationMarker(Description("ellipse", sizes), Bead(0, 0, 0, 100, 50, 3, 900));
    ASSERT_TRUE(turned.has_value());
    // The first point lies 12 to the right of the centre before the turn and 12 along y after it:
    // 50 + 12 = 62.
    ExpectNear(turned->polygons[0][0], {100, 62});
    ExpectNear((*turned->curves)[0].first[0], {100, 62});
}

TEST(DecorationMarkers, UnreadableDescriptionsGiveNoMarker)
{
    // Each case spoils one thing in an otherwise usable description for a bead of size 3. The
    // second text names the defect in the failure message.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"{\"availableBeads2d\":{\"3\":{\"renderingSizeX\":20,\"renderingSizeY\":10}}}", "no layout shape"},
        {"{\"layoutShape\":\"ellipse\"}", "no sizes"},
        {"{\"layoutShape\":\"ellipse\",\"availableBeads2d\":{\"4\":{\"renderingSizeX\":20,\"renderingSizeY\":10}}}",
         "not this size"},
        {"{\"layoutShape\":\"ellipse\",\"availableBeads2d\":{\"3\":{\"renderingSizeX\":20}}}", "no height"},
        {"{\"layoutShape\":\"ellipse\",\"availableBeads2d\":{\"3\":{\"renderingSizeX\":\"wide\",\"renderingSizeY\":1}}}",
         "text for a number"},
        {"{\"layoutShape\":\"ellipse\",\"availableBeads2d\":{\"3\":{\"renderingSizeX\":{},\"renderingSizeY\":1}}}",
         "object for a number"},
        {"{\"layoutShape\":\"ellipse\",\"availableBeads2d\":[1,2]}", "list of sizes"},
    };
    for (const auto& [json, why] : cases)
        EXPECT_FALSE(MakeDecorationMarker(Json::Parse(json), Bead(0, 0, 0)).has_value()) << why;
    // An empty node is what a lookup returns for an unknown decoration.
    EXPECT_FALSE(MakeDecorationMarker(Json::CShNode(), Bead(0, 0, 0)).has_value());
}

TEST(DecorationMarkers, FrameShapesHoldOnePolylineOnly)
{
    const std::vector<PointF> frame = {{0, 0}, {10, 0}, {10, 10}, {0, 0}};
    const auto shape = Graphics::VectorShape::FromSinglePolyline(frame);
    ASSERT_EQ(shape.polygons.size(), 1u);
    EXPECT_EQ(shape.polygons[0], frame);
    // Having no curves is what sends the frame through the polygon branch when an FCM file is
    // written.
    EXPECT_FALSE(shape.curves.has_value());
    EXPECT_FALSE(shape.renderParameters.has_value());
}

TEST(DecorationTemplateNames, SizesInMillimetresRoundUpAndInchesUseACommaBetweenTwoDecimals)
{
    // 1234 units are 123.4 mm and round up to 124, while 560 units are exactly 56 mm and stay. In
    // inches, 123.4 / 25.4 is about 4.858, shown as 4,86.
    const std::vector<std::tuple<float, bool, std::string>> cases = {
        {1234, true, "124"}, {560, true, "56"}, {1234, false, "4,86"}, {2540, false, "10,00"}};
    for (const auto& [size, metric, text] : cases)
        EXPECT_EQ(Graphics::AppliqueSizeText(size, metric), text) << size;
}

namespace {

// Holds the input of an export and counts the questions asked. Tests adjust data and beads first,
// as Export reads them at the time of the call.
class DecorationTemplateExport : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Three different colours make three groups, and the positions span 400 by 300 units.
        beads.elements = {Bead(10, 10, 10, 0, 0), Bead(30, 0, 0, 400, 0), Bead(0, 0, 40, 0, 300)};
        for (auto& e : beads.elements)
            e.BeadType = "known";
        // If this bead got a marker, the frame would stretch to its far position and all expected
        // names would change. It shares the first bead's colour, so it adds no group either.
        beads.elements.push_back(Bead(10, 10, 10, 5000, 5000)); // unknown decoration: no marker
        beads.elements.back().BeadType = "unknown";
        data.units = {Graphics::VectorWriteUnits::Millimetres, {}};
    }

    std::unique_ptr<Qh4::IEmbSubDesign> Export(const DecorationReplaceCallback& replace)
    {
        return ExportDecorationTemplate(data, true, beads, (folder / "deco").wstring(), replace, lookup);
    }
    // Gives bare names in sorted order, whatever order the folder is read in. The folder must
    // exist, or the iterator throws.
    std::set<std::string> Files() const
    {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            names.insert(entry.path().filename().string());
        return names;
    }
    static std::string Read(const std::filesystem::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    // Must stay above folder: members are initialised in the order they are declared, and folder
    // takes its path from this one.
    const QorTest::TempFolder m_temp{"qor_decoration"};
    const std::filesystem::path folder = m_temp.path();
    CEmbBeadParam beads;
    ExportDecorationTemplateData data;
    DecorationLookup lookup = [](const std::string& uuid) {
        return uuid == "known" ? Description("square", "{\"3\":{\"renderingSizeX\":20,\"renderingSizeY\":20}}")
                               : Json::CShNode();
    };
    // Both callbacks add to this count, so a test that exports twice has to reset it in between.
    int questions = 0;
    DecorationReplaceCallback yes = [this](const std::wstring&) { ++questions; return true; };
    DecorationReplaceCallback no = [this](const std::wstring&) { ++questions; return false; };
};

} // namespace

TEST_F(DecorationTemplateExport, OneFilePerColourFramedTenMillimetresAroundTheMarkers)
{
    data.separateTemplatesByColor = true;
    EXPECT_EQ(Export(yes), nullptr); // no alignment marks asked for
    // Markers of 24 units around beads spanning 400 x 300, plus 200 of frame.
    EXPECT_EQ(Files(), (std::set<std::string>{"deco_Color1_63x53mm.svg", "deco_Color2_63x53mm.svg",
                                              "deco_Color3_63x53mm.svg"}));
    // The folder was empty, so there was nothing to ask about.
    EXPECT_EQ(questions, 0);
    // The XML check runs only where the tool is installed; the other checks do not depend on it.
    if (QorTest::HaveTool("xmllint")) {
        for (const auto& name : Files())
            EXPECT_EQ(std::system(("xmllint --noout '" + (folder / name).string() + "'").c_str()), 0) << name;
    }
    // Outlines are drawn, not filled.
    EXPECT_NE(Read(folder / "deco_Color1_63x53mm.svg").find("stroke"), std::string::npos);

    data.separateTemplatesByColor = false;
    // The colour files are removed so that the second listing shows only what the single template
    // wrote. The folder is made again because Files needs it.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    Export(yes);
    EXPECT_EQ(Files(), (std::set<std::string>{"deco_63x53mm.svg"}));
}

TEST_F(DecorationTemplateExport, OneQuestionAndADeclineLeavesTheFileAsItWas)
{
    data.separateTemplatesByColor = true;
    data.fileFormat = 1;
    // Two of the three colour files exist beforehand. That shows that one question covers both and
    // that the third file is simply added.
    std::ofstream(folder / "deco_Color1_63x53mm.dxf") << "old one";
    std::ofstream(folder / "deco_Color2_63x53mm.dxf") << "old two";
    try {
        Export(no);
        ADD_FAILURE() << "no exception";
    } catch (const ExportDecorationTemplateException& e) {
        EXPECT_EQ(e.code, ExportDecorationTemplateException::Declined);
        // The exception names the first file, the one the question was about.
        EXPECT_EQ(e.path, (folder / "deco_Color1_63x53mm.dxf").wstring());
    }
    EXPECT_EQ(Read(folder / "deco_Color1_63x53mm.dxf"), "old one");
    EXPECT_EQ(questions, 1);

    questions = 0;
    Export(yes);
    // The yes for the first file also lets the second be replaced without a new question.
    EXPECT_EQ(questions, 1);
    EXPECT_NE(Read(folder / "deco_Color1_63x53mm.dxf"), "old one");
    EXPECT_NE(Read(folder / "deco_Color2_63x53mm.dxf"), "old two");
    EXPECT_EQ(Files().size(), 3u);
}

TEST_F(DecorationTemplateExport, TooBigForTheCutterKeepsTheOldFile)
{
    data.fileFormat = 2;
    // The markers now reach from -12 to 4012, so the width is 4024 + 200 = 4224 units, or 423 in
    // the name; the height stays at 53.
    beads.elements[1].PtIndividual = {4000, 0};
    const std::string name = "deco_423x53mm.fcm";
    std::ofstream(folder / name) << "old";
    try {
        // The callback agrees to the replacement, so the old content survives only because the
        // size check comes before the write.
        Export(yes);
        ADD_FAILURE() << "no exception";
    } catch (const ExportDecorationTemplateException& e) {
        EXPECT_EQ(e.code, ExportDecorationTemplateException::TooBigForFcm);
    }
    EXPECT_EQ(Read(folder / name), "old");

    beads.elements[1].PtIndividual = {400, 0};
    Export(yes);
    EXPECT_TRUE(Files().count("deco_63x53mm.fcm"));
}

TEST_F(DecorationTemplateExport, NothingIsWrittenWithoutMarkersOrWithoutACallback)
{
    // Here there are markers and a file base, so the missing callback alone stops the export.
    EXPECT_EQ(ExportDecorationTemplate(data, true, beads, (folder / "deco").wstring(), nullptr, lookup), nullptr);
    for (auto& e : beads.elements)
        e.BeadType = "unknown";
    // Marks are asked for, but without markers there is no frame to place them on.
    data.alignmentOption = 1;
    EXPECT_EQ(Export(yes), nullptr);
    EXPECT_TRUE(Files().empty());
}

TEST_F(DecorationTemplateExport, CornerMarksPointIntoTheFrame)
{
    data.alignmentOption = 1;
    const auto marks = ExportDecorationTemplate(data, true, beads, nullopt, yes, lookup);
    ASSERT_NE(marks, nullptr);
    EXPECT_TRUE(Files().empty()); // no file base, no file
    EXPECT_EQ(marks->GetType(), Qh4::EmbSubDesignType::AlignmentLast);
    // One colour change and five stitches for each of the four corners.
    ASSERT_EQ(marks->GetStitchCount(), 21u);
    EXPECT_EQ(marks->GetStitchAt(0).stitchType, Qh4::EmbStitchType::ColourChange);
    // Frame from (-112, -112) to (512, 412).
    const std::vector<std::pair<unsigned, CommonTypes::PointI>> expected = {
        {0, {-112, -112}}, {2, {-112, -32}}, {4, {-32, -112}}, {7, {512, -32}}, {9, {432, -112}},
        {12, {512, 332}},  {14, {432, 412}}, {17, {-112, 332}}, {19, {-32, 412}}, {20, {-112, 412}}};
    for (const auto& [index, point] : expected)
        EXPECT_EQ(marks->GetStitchAt(index).pt, point) << index;

    data.makeAlignmentStitches = false;
    EXPECT_EQ(ExportDecorationTemplate(data, true, beads, nullopt, yes, lookup), nullptr);
}

TEST_F(DecorationTemplateExport, OutlineMarksAreARunningStitchAlongTheFrameSewnByTheListPass)
{
    data.alignmentOption = 2;
    data.thread = Qh4::MakeCrimson();
    {
        // Without stand-ins the real pass sews the frame: the colour change in the marks'
        // thread, then running stitches of at most 8 mm that keep every corner.
        const auto real = ExportDecorationTemplate(data, true, beads, nullopt, yes, lookup);
        ASSERT_NE(real, nullptr);
        EXPECT_EQ(real->GetStitchAt(0).stitchType, Qh4::EmbStitchType::ColourChange);
        std::vector<CommonTypes::PointI> sewn;
        for (unsigned i = 0; i < real->GetStitchCount(); ++i)
            sewn.push_back(real->GetStitchAt(i).pt);
        for (const CommonTypes::PointI corner : {CommonTypes::PointI{512, -112}, CommonTypes::PointI{512, 412},
                                                  CommonTypes::PointI{-112, 412}})
            EXPECT_NE(std::find(sewn.begin(), sewn.end(), corner), sewn.end());
        // The limit is 8 mm plus one unit, as whole coordinates can make a stitch slightly longer
        // than 80.
        for (size_t i = 1; i < sewn.size(); ++i)
            EXPECT_LE(std::hypot(double(sewn[i].x) - sewn[i - 1].x, double(sewn[i].y) - sewn[i - 1].y), 81.0) << i;
        EXPECT_EQ(sewn.back(), (CommonTypes::PointI{-112, -112}));
    }

    FakeGenerators::Lines lines;
    ShapeListFakes::FakeStitchPass pass;
    const auto marks = ExportDecorationTemplate(data, true, beads, nullopt, yes, lookup);
    ASSERT_NE(marks, nullptr);
    EXPECT_EQ(marks->GetType(), Qh4::EmbSubDesignType::AlignmentLast);
    ASSERT_EQ(pass.calls.size(), 1u);
    const auto& p = pass.calls[0];
    EXPECT_FALSE(p.autoTies);
    EXPECT_EQ(p.minGap.distance, 16777216);
    // The marks code does not set this one, so the value is the default of the parameters.
    EXPECT_TRUE(p.removeRedundantColours);
    EXPECT_EQ(p.feltingNeedleLength, ShapeListObjects::DefaultFeltingNeedleLength());
    EXPECT_EQ(p.scale.sx, 1.0f);
    EXPECT_EQ(p.scale.sy, 1.0f);

    // Frame from (-112, -112) to (512, 412), as for the corner marks.
    const std::vector<CommonTypes::PointI> frame = {{-112, -112}, {512, -112}, {512, 412}, {-112, 412}, {-112, -112}};
    const auto& list = pass.lists[0];
    // The order counts: the colour change must come before the line that is sewn in its thread.
    ASSERT_EQ(list.size(), 2u);
    const auto* colour = dynamic_cast<const ShapeListObjects::SColourStitch*>(list[0].get());
    ASSERT_NE(colour, nullptr);
    EXPECT_EQ(colour->point, frame[0]);
    EXPECT_EQ(colour->GetEmbThread().serialNumber, Qh4::MakeCrimson().serialNumber);
    const auto* run = dynamic_cast<const ShapeListObjects::SRunningStitch*>(list[1].get());
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(run->stitchLength, 80u);
    // The frame is a plain running stitch, unlike the cutwork lines made from the same class.
    EXPECT_FALSE(run->isCutworkNeedle);
    EXPECT_EQ(run->Store().points, frame);
    EXPECT_EQ(run->Store().types, std::vector<ShapeListObjects::ECurvePointType>(
                                      5, ShapeListObjects::ECurvePointType::CornerPoint));

    // The design holds what the pass sewed: the colour change in the marks' thread first.
    ASSERT_GT(marks->GetStitchCount(), 5u);
    EXPECT_EQ(marks->GetStitchAt(0).stitchType, Qh4::EmbStitchType::ColourChange);
    EXPECT_EQ(marks->GetStitchAt(0).pt, frame[0]);
    EXPECT_EQ(marks->GetColour(0).serialNumber, Qh4::MakeCrimson().serialNumber);

    // The switch for alignment stitches overrides the option, which still asks for an outline.
    data.makeAlignmentStitches = false;
    EXPECT_EQ(ExportDecorationTemplate(data, true, beads, nullopt, yes, lookup), nullptr);
}

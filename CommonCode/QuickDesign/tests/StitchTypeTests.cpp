#include "DrawnAreas.h"
#include "QuickDesign/ImageToStitches/AreaOutlines.h"
#include "QuickDesign/ImageToStitches/ImageAreaClassification.h"
#include "QuickDesign/ImageToStitches/ImageToStitches.h"
#include "QuickDesign/ImageToStitches/StitchCreators.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace QorSoftware;
using namespace QorSoftware::TestAreas;
namespace DTS = QorSoftware::ImageToStitches_DTS;
namespace SC = StitchCreatorClasses;

namespace {

using Edges = std::vector<CImageAreaClassification::WidthEdge>;

// Horizontal width edges of the given lengths in 0.1 mm at 0.01 mm per pixel.
Edges WidthsOf(const std::vector<double>& tenths)
{
    Edges edges;
    int y = 0;
    for (double t : tenths)
        edges.push_back({PointI{0, y}, PointI{int(std::lround(t * 10)), y}}), ++y;
    return edges;
}

// Horizontal width edges of the given lengths in pixels.
Edges PixelEdges(const std::vector<int>& lengths)
{
    Edges edges;
    int y = 0;
    for (int l : lengths)
        edges.push_back({PointI{0, y}, PointI{l, y}}), ++y;
    return edges;
}

// At 0.01 mm per pixel, so that x in pixels is hundredths of a millimetre.
int Classify(CImageArea& area, const Edges& edges, int holes, bool fillOnly, int maxSatin = 120)
{
    CImageAreaClassification c;
    c.scaleX = c.scaleY = 0.01;
    c.fillOnly = fillOnly;
    c.maxSatinWidth = maxSatin;
    return c.ClassifyImageArea(area, edges, 0, holes);
}

ColourData Thread(uint32_t colour, uint32_t count = 1)
{
    ColourData c;
    c.colours[0] = colour;
    c.colourCount = count;
    return c;
}

// A converter that hands back given widths; it counts what was asked of it.
struct FakeConverter : ISatinConverter {
    Edges edges;
    bool triangulates = true;
    int* evaluations = nullptr;
    bool Triangulate() override { return triangulates; }
    std::vector<std::pair<PointI, PointI>> GetTriangulationWidthEdges(bool) override { return edges; }
    void EvaluateSatinQuality() override { ++*evaluations; }
    void ProcessSatin(ShapeListObjects::CShapeList&, PointI, PointI, bool, uint32_t) override {}
};

class MakerFixture : public ::testing::Test {
protected:
    void Install(Edges edges, bool triangulates = true)
    {
        SetSatinConverterMaker([=, this](const SatinConverterRequest& request) -> std::unique_ptr<ISatinConverter> {
            lastRequest = request.settings;
            outlineCount = request.outlines ? request.outlines->size() : 0;
            auto c = std::make_unique<FakeConverter>();
            c->edges = edges;
            c->triangulates = triangulates;
            c->evaluations = &evaluations;
            return c;
        });
    }
    void TearDown() override { SetSatinConverterMaker(nullptr); }

    SatinOutlineSettings lastRequest;
    size_t outlineCount = 0;
    int evaluations = 0;
};

} // namespace

TEST(ImageAreaClassification, ClassesFollowTheWidthHistogram)
{
    // 0.1 mm edges: widths in 0.1 mm; a ring area large enough for the band test.
    struct Case {
        const char* what;
        std::vector<double> widths;
        int holes;
        bool fillOnly;
        int expected;
        bool bandLike;
    };
    std::vector<double> spread;
    for (int k = 1; k <= 50; ++k)
        spread.push_back(k + 0.5);
    const std::vector<Case> cases = {
        {"thin ring", std::vector<double>(40, 8.5), 1, true, CImageAreaClassification::ThinLine, true},
        {"band of 3.0 to 3.4 mm", {30.5, 31.5, 32.5, 33.5, 34.5, 32.5, 32.5}, 1, true, CImageAreaClassification::Band,
         true},
        {"spread widths, satin allowed", spread, 1, false, CImageAreaClassification::SatinArea, false},
        {"spread widths, fills only", spread, 1, true, CImageAreaClassification::Fill, false},
        {"perfect band of 6.1 mm", std::vector<double>(40, 61.5), 1, false, CImageAreaClassification::SatinArea,
         true},
        {"no hole is never a band", std::vector<double>(40, 8.5), 0, false, CImageAreaClassification::SatinArea,
         false},
    };
    for (const Case& c : cases) {
        auto area = Rect(2000, 2000);
        area->flags = c.bandLike ? uint64_t(0) : uint64_t(CImageArea::kBandLike);
        EXPECT_EQ(Classify(*area, WidthsOf(c.widths), c.holes, c.fillOnly), c.expected) << c.what;
        EXPECT_EQ((area->flags & CImageArea::kBandLike) != 0, c.bandLike) << c.what;
    }
}

TEST(ImageAreaClassification, DominantWidthAndSmallOrEmptyAreas)
{
    CImageAreaClassification c;
    c.scaleX = c.scaleY = 0.01;
    auto ring = Rect(2000, 2000);
    EXPECT_EQ(c.ClassifyImageArea(*ring, WidthsOf({30.5, 31.5, 32.5, 33.5, 34.5}), 0, 1),
              CImageAreaClassification::Band);
    EXPECT_EQ(c.dominantWidth, 34);
    EXPECT_GE(c.widthHistogram.capacity(), CImageAreaClassification::kLeastBins);

    // 20 x 20 pixels at 0.01 mm: 2 tenths across, halved 1, fewer than the 35 bins.
    auto small = Rect(20, 20);
    EXPECT_EQ(Classify(*small, WidthsOf({30.5, 34.5}), 1, true), CImageAreaClassification::Fill);
    EXPECT_EQ(small->flags & CImageArea::kBandLike, 0u);

    CImageArea empty;
    empty.flags = CImageArea::kBandLike;
    EXPECT_EQ(Classify(empty, WidthsOf({8.5}), 1, true), CImageAreaClassification::Nothing);
    EXPECT_EQ(empty.flags, uint64_t(CImageArea::kBandLike));
}

TEST(ImageToStitchesState, InitializeCopiesAndLightestThreadScores)
{
    ImageAreaList areas{Rect(4, 3, {10, 20}, 1), Rect(2, 2, {0, 0}, 0)};
    areas[1]->flags = CImageArea::kNoStitches;
    const std::vector<ColourData> colours{Thread(0x000000), Thread(0x808080), Thread(0x808080),
                                          Thread(0xFFFFFF, 2)};
    CImageToStitches run;
    CITCParameters p;
    p.satinWidth = 77;
    ASSERT_TRUE(run.Initialize(p, areas, colours));
    ASSERT_EQ(run.areas.size(), 2u);
    EXPECT_NE(run.areas[0].get(), areas[0].get());
    EXPECT_EQ(run.areas[0]->offset, (PointI{10, 20}));
    EXPECT_EQ(run.parameters.satinWidth, 77);
    // The two greys tie (the first wins); white with a second colour loses 768.
    EXPECT_EQ(run.FindLightestThreadColour(), 1);
    EXPECT_EQ(run.GetStitchAreaSize(), (SizeI{4, 3}));
    run.areas[0]->flags = CImageArea::kNoStitches;
    EXPECT_EQ(run.GetStitchAreaSize(), (SizeI{0, 0}));
    run.colours.clear();
    EXPECT_EQ(run.FindLightestThreadColour(), 0);
}

TEST(FastStitchTypeTest, ThinLinesRunAndBlocksFill)
{
    EXPECT_EQ(DTS::FastTestRunningOrFillType(CImageArea{}, 1, 8), DTS::RunningLine);
    // One-pixel lines at any angle, thin limit 1.6 pixels (0.5 mm per pixel).
    for (int slope : {0, 1, 2, 5}) {
        auto line = Drawn(60, 60, [&](int x, int y) { return slope == 0 ? y == 30 : y == (x * slope) % 60 && x < 60 / slope; });
        EXPECT_EQ(DTS::FastTestRunningOrFillType(*line, 0.8 / 0.5, 8 / 0.5), DTS::RunningLine) << slope;
    }
    // Above 0.8 mm per pixel no run is thin: the line is measured.
    auto line = Drawn(60, 3, [](int, int y) { return y == 1; });
    EXPECT_EQ(DTS::FastTestRunningOrFillType(*line, 0.8 / 1.0, 8.0), DTS::Undecided);
    // At 1 mm per pixel: 9 wide and 11 rows is a block, 10 rows is measured.
    EXPECT_EQ(DTS::FastTestRunningOrFillType(*Rect(9, 11), 0.8, 8.0), DTS::Fill);
    EXPECT_EQ(DTS::FastTestRunningOrFillType(*Rect(9, 10), 0.8, 8.0), DTS::Undecided);
}

TEST(AreaOutlinesForWidths, OuterBorderHolesAndThinHoles)
{
    CImageToStitches run;
    DTS::OutlineList outlines;
    auto solid = Rect(20, 12);
    auto tracer = run.RunBorderTrace(*solid);
    DTS::GetOutlines(tracer.get(), outlines, true);
    ASSERT_EQ(outlines.size(), 1u);
    for (size_t i = 1; i < outlines[0].size(); ++i)
        EXPECT_NE(outlines[0][i], outlines[0][i - 1]);

    // A hole that touches nothing is kept as traced.
    auto ring = Ring(30, 30, 6);
    tracer = run.RunBorderTrace(*ring);
    std::vector<int> thin;
    EXPECT_EQ(DTS::CheckBordersToThin(*tracer, thin), 2);
    EXPECT_TRUE(thin.empty());
    DTS::GetOutlines(tracer.get(), outlines, true);
    EXPECT_EQ(outlines.size(), 2u);

    // A ring one pixel thick on one side: its hole shares border pixels with the outer
    // border and is replaced or dropped, never kept as traced.
    auto thinRing = Drawn(30, 30, [](int x, int y) { return x < 1 || y < 6 || x >= 24 || y >= 24; });
    tracer = run.RunBorderTrace(*thinRing);
    EXPECT_EQ(DTS::CheckBordersToThin(*tracer, thin), 2);
    EXPECT_EQ(thin, (std::vector<int>{0, 1}));
    DTS::OutlineList traced;
    DTS::GetOutlines(tracer.get(), traced, false);
    ASSERT_EQ(traced.size(), 2u);
    DTS::GetOutlines(tracer.get(), outlines, true);
    ASSERT_EQ(outlines.size(), 2u);
    EXPECT_EQ(outlines[0], traced[0]);
    // Replaced: the chain beside the hole's contour, inside the ring's hole (columns 1 to
    // 23, rows 6 to 23), sharing no pixel with the outer border.
    EXPECT_NE(outlines[1], traced[1]);
    ASSERT_FALSE(outlines[1].empty());
    for (const PointI& p : outlines[1]) {
        EXPECT_TRUE(p.x >= 1 && p.x < 24 && p.y >= 6 && p.y < 24) << p.x << ',' << p.y;
        EXPECT_EQ(std::find(outlines[0].begin(), outlines[0].end(), p), outlines[0].end()) << p.x << ',' << p.y;
    }
    for (size_t i = 1; i < outlines[1].size(); ++i)
        EXPECT_NE(outlines[1][i], outlines[1][i - 1]);
    // Two holes one pixel apart: both are thin, and each is replaced by its own chain.
    auto twoHoles = Drawn(30, 30, [](int x, int y) {
        return !((x >= 6 && x < 14 && y >= 6 && y < 24) || (x >= 15 && x < 24 && y >= 6 && y < 24));
    });
    tracer = run.RunBorderTrace(*twoHoles);
    EXPECT_EQ(DTS::CheckBordersToThin(*tracer, thin), 3);
    EXPECT_EQ(thin, (std::vector<int>{1, 2}));
    DTS::GetOutlines(tracer.get(), traced, false);
    DTS::GetOutlines(tracer.get(), outlines, true);
    ASSERT_EQ(outlines.size(), 3u);
    EXPECT_NE(outlines[1], traced[1]);
    EXPECT_NE(outlines[2], traced[2]);

    // No pixels: no outer border, no outlines.
    auto blank = Drawn(4, 4, [](int, int) { return false; });
    tracer = run.RunBorderTrace(*blank);
    outlines.assign(3, {});
    DTS::GetOutlines(tracer.get(), outlines, true);
    EXPECT_TRUE(outlines.empty());
}

TEST_F(MakerFixture, DrawnPicturesGetTheirStitchTypes)
{
    CImageToStitches run;
    run.colours = {Thread(0x0000FF), Thread(0xFFFFFF)};
    CITCParameters p;
    p.mmPerPixel = 0.5;

    // A wide blob fills through the block test, with the fill angle of its thread.
    auto blob = Drawn(60, 60, [](int x, int y) { return (x - 30) * (x - 30) + (y - 30) * (y - 30) < 800; });
    run.DetermineStitchType(*blob, p);
    ASSERT_TRUE(blob->creator);
    EXPECT_EQ(blob->creator->GetType(), CImageToCanConverter::Fill);
    EXPECT_EQ(static_cast<SC::CFillCreator&>(*blob->creator).fillAngle, (255 * 15) >> 5);
    EXPECT_EQ(blob->stitchStart, blob->startPixel);

    // A one-pixel line is a light running line.
    auto line = Drawn(80, 40, [](int x, int y) { return y == x / 2; });
    run.DetermineStitchType(*line, p);
    auto* run0 = dynamic_cast<SC::CBorderOrRunCreator*>(line->creator.get());
    ASSERT_NE(run0, nullptr);
    EXPECT_FALSE(run0->isBorder);
    EXPECT_FALSE(run0->quadTrace);
    EXPECT_EQ(run0->fallbackStart, line->startPixel);

    // A band of even width: the measured widths make a satin border 2.4 mm wide.
    Install(PixelEdges(std::vector<int>(40, 24)));
    p.mmPerPixel = 0.1;
    auto band = Ring(100, 100, 24);
    run.DetermineStitchType(*band, p);
    auto* border = dynamic_cast<SC::CBorderOrRunCreator*>(band->creator.get());
    ASSERT_NE(border, nullptr);
    EXPECT_TRUE(border->isBorder);
    EXPECT_EQ(border->parameters.satinWidth, 24); // 2.4 mm, rounded up from just above
    EXPECT_NE(band->flags & CImageArea::kBandLike, 0u);
    EXPECT_EQ(outlineCount, 2u);
    EXPECT_EQ(lastRequest.widthLimit, 250);
    EXPECT_EQ(lastRequest.outerOutlineStep, 2);
    EXPECT_EQ(lastRequest.pictureOffset, band->offset);

    // Widths spread within the satin bias: a satin column that keeps the converter.
    std::vector<int> spread;
    for (int k = 1; k <= 50; ++k)
        spread.push_back(k);
    Install(PixelEdges(spread));
    run.DetermineStitchType(*band, p);
    auto* satin = dynamic_cast<SC::CSatinCreator*>(band->creator.get());
    ASSERT_NE(satin, nullptr);
    EXPECT_NE(satin->outlineToSatin, nullptr);
    EXPECT_DOUBLE_EQ(satin->pixelScale, 1.0);
    EXPECT_EQ(evaluations, 1);

    // A converter that cannot triangulate, or none at all: a fill.
    Install(PixelEdges(spread), false);
    run.DetermineStitchType(*band, p);
    EXPECT_EQ(band->creator->GetType(), CImageToCanConverter::Fill);
    SetSatinConverterMaker(nullptr);
    run.ForceSatinStitchType(*band, p);
    EXPECT_EQ(band->creator->GetType(), CImageToCanConverter::Fill);
    Install(PixelEdges(spread));
    run.ForceSatinStitchType(*band, p);
    EXPECT_EQ(band->creator->GetType(), CImageToCanConverter::Satin);
}

TEST(StitchTypeDetermination, FlagsUnderlayThreadAndCheckedColourIndex)
{
    CImageToStitches run;
    run.colours = {Thread(0x000000), Thread(0xC0C0C0), Thread(0x101010)};
    CITCParameters p;

    auto none = Rect(20, 20);
    none->flags = CImageArea::kNoStitches;
    run.DetermineStitchType(*none, p);
    EXPECT_EQ(none->creator->GetType(), CImageToCanConverter::None);

    // An underlay layer takes the chosen thread, the lightest one when none is chosen
    // or the chosen one is not in the list.
    struct Case {
        optional<uint32_t> chosen;
        uint32_t expected;
    };
    for (const Case& c : {Case{{}, 1}, Case{2u, 2}, Case{9u, 1}}) {
        auto under = Rect(30, 30);
        under->flags = CImageArea::kUnderlayLayer;
        p.underlayColour = c.chosen;
        run.DetermineStitchType(*under, p);
        EXPECT_EQ(under->colourIndex, c.expected);
        auto& creator = dynamic_cast<SC::CUnderlayCreator&>(*under->creator);
        EXPECT_EQ(creator.firstAngle, 45);
        EXPECT_EQ(creator.secondAngle, 135);
    }
    p.underlayMode = 0;
    auto under = Rect(30, 30);
    under->flags = CImageArea::kUnderlayLayer;
    run.DetermineStitchType(*under, p);
    EXPECT_NE(under->flags & CImageArea::kNoStitches, 0u);
    EXPECT_EQ(dynamic_cast<SC::CUnderlayCreator&>(*under->creator).firstAngle, -1);

    // An area read back with a thread the run does not have takes the lightest one.
    auto stray = Rect(30, 30);
    stray->colourIndex = 1000;
    stray->flags = CImageArea::kBackground;
    run.DetermineStitchType(*stray, p);
    EXPECT_EQ(stray->colourIndex, 1u);
    EXPECT_EQ(static_cast<SC::CFillCreator&>(*stray->creator).parameters.fillPattern, 36);
}

TEST(StitchTypeDetermination, ForcedKindsOnEveryArea)
{
    CImageToStitches run;
    run.colours = {Thread(0x000000)};
    run.areas = {Rect(20, 10, {5, 5}), Rect(20, 10, {40, 5})};
    run.areas[1]->flags = CImageArea::kNoStitches;
    struct Progress : ISubThreadProgress {
        std::vector<int> seen;
        void SetProgress(int v) override { seen.push_back(v); }
        bool IsStopRequested() override { return false; }
    } progress;
    run.ForceAreasToQuickType(CImageToCanConverter::QuickSatinLine, &progress);
    EXPECT_EQ(progress.seen, (std::vector<int>{0, 100}));
    EXPECT_EQ(run.areas[0]->creator->GetType(), CImageToCanConverter::QuickSatinLine);
    EXPECT_FALSE(run.areas[1]->creator);
    for (auto [option, kind] : {std::pair{0, CImageToCanConverter::QuickRunningLine},
                                {1, CImageToCanConverter::QuickRunningLine},
                                {2, CImageToCanConverter::QuickDoubleLine},
                                {3, CImageToCanConverter::QuickTripleLine}}) {
        run.ForceAreasToQuickRun(option);
        EXPECT_EQ(run.areas[0]->creator->GetType(), kind);
    }
    run.parameters.satinWidth = 30;
    run.parameters.satinCompensation = 25;
    run.ForceAreasToTrace(CImageToStitches::SatinBorder);
    for (const auto& area : run.areas) {
        auto& border = dynamic_cast<SC::CBorderOrRunCreator&>(*area->creator);
        EXPECT_TRUE(border.isBorder);
        EXPECT_EQ(border.parameters.satinWidth, 45);
        EXPECT_EQ(area->stitchStart, area->startPixel);
    }
    run.ForceAreasToTrace(CImageToStitches::HeavyRunningLine);
    EXPECT_TRUE(dynamic_cast<SC::CBorderOrRunCreator&>(*run.areas[0]->creator).quadTrace);
}

// Draw loop, design bitmaps, flat bitmaps, swatches, bounds and thread effects.
#include "Fundamentals/Simd.h"
#include "Fundamentals/tests/ResourceTestFolder.h"
#include "Graphics/OSX/ImageIO.h"
#include "Qh4/Drawing/DesignBitmap.h"
#include "Qh4/Drawing/DesignBounds.h"
#include "Qh4/Drawing/DrawEmbDesign3D.h"
#include "Qh4/Drawing/DrawLoop.h"
#include "Qh4/Drawing/SatinSwatch.h"
#include "Qh4/Drawing/SinglePixelBitmap.h"
#include "Qh4/Drawing/SpecialThreadDrawing.h"
#include "Qh4/Drawing/ThreadEffectInfo.h"
#include "Qh4Values/ColourEffect.h"
#include "Qh4/Emb/EmbSubDesign.h"
#include "Qh4/Emb/RecreationParams/EmbBeadParam.h"
#include "PinnedDesigns.h"
#include "RecordingRenderer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <tuple>

using namespace QorSoftware;
using namespace QorSoftware::Qh4;
using namespace QorSoftware::Qh4::Drawing;
using CommonTypes::PointI;
using CommonTypes::RectI;

namespace {

// Makes a thread of one colour with no effect. The colour word holds red in its lowest byte and
// blue in bits 16 to 23, so 0x0000FF is red and 0xFF0000 is blue.
CEmbThread Plain(uint32_t colour, uint8_t weight = 40)
{
    CEmbThread t;
    t.colours = {{colour, 1}};
    t.threadWeight = weight;
    return t;
}

// Builds a sub-design from points and types. A ColourChange entry opens a colour block with the
// given thread, and each later entry joins the block opened last, so a list normally starts with
// one. The last flag of a stitch is true for a sewn stitch and false for a jump.
std::shared_ptr<CEmbSubDesign> Design(const std::vector<std::pair<PointI, EmbStitchType>>& stitches,
                                      CEmbThread thread = Plain(0x2040C0))
{
    auto d = std::make_shared<CEmbSubDesign>();
    for (const auto& [p, type] : stitches) {
        if (type == EmbStitchType::ColourChange)
            d->AddColourStitch(thread, p, true, true);
        else
            d->AddStitch(CEmbStitch(p, type, true, true));
    }
    return d;
}

// Makes a horizontal row of n stitches after the colour stitch at the origin. Stitch i lies at x =
// i * step, so with a step of 1 the stitch index and the x coordinate are the same number.
std::shared_ptr<CEmbSubDesign> Line(int n, int step = 10)
{
    auto d = Design({{{0, 0}, EmbStitchType::ColourChange}});
    for (int i = 1; i <= n; ++i)
        d->AddStitch(CEmbStitch({i * step, 0}, EmbStitchType::Stitch, true, true));
    return d;
}

} // namespace

namespace QorSoftware::DrawLoop {
// A drawer that records which segments the loop sews and which it skips.
struct SegmentDrawer {
    // The loop reports a sewn segment through DrawStitch and one it passes over through
    // UpdateThreadUsed, so together the two lists show how it judged the segments it visited.
    std::vector<std::pair<PointI, PointI>> drawn, skipped;
    int threads = 0;
    void SetThread(const CEmbThread&) { ++threads; }
    void UpdateThreadUsed(PointI a, PointI b) { skipped.emplace_back(a, b); }
};
// The loop's header is included before these free functions are declared, so its template finds
// them only through the drawer's type. They must therefore stay in the same namespace as
// SegmentDrawer.
inline void DrawStitch(SegmentDrawer& d, PointI a, PointI b)
{
    d.drawn.emplace_back(a, b);
}
// There is no renderer behind this drawer; the segments are only recorded.
inline Qh4::Drawing::IDD3DRenderer* RendererOf(SegmentDrawer&)
{
    return nullptr;
}
inline DibPmaRenderer* TryGetPmaRendererForApplique(SegmentDrawer&)
{
    return nullptr;
}
inline optional<uint32_t> CutOutColour(const SegmentDrawer&)
{
    return {};
}
} // namespace QorSoftware::DrawLoop

using QorSoftware::DrawLoop::SegmentDrawer;

namespace {

// Runs the draw loop over a design with a fresh recording drawer and returns what it noted. The
// defaults cover all stitches without a clip, callback or flags, and the offset is zero, so the
// recorded points are plain design coordinates.
SegmentDrawer Walk(const IEmbSubDesign& d, int first = 0, int last = DrawLoop::kLastStitch,
                   RectI clip = DrawLoop::kNoClip, EmbStitchDrawOpCallback callback = {},
                   EmbStitchDrawingFlags flags = NoFlags)
{
    SegmentDrawer drawer;
    DrawLoop::drawLoopT(d, PointI{0, 0}, drawer, callback, flags, {}, BitmapFromDesignTransform(), CutOutFill(),
                        first, last, clip);
    return drawer;
}

// Writes the picture beside the test's temporary files and says where.
std::string SaveForInspection(const std::vector<uint32_t>& px, int w, int h, const std::string& name)
{
    // The golden test calls this inside the message of an expectation, which is evaluated only on
    // failure, so a matching picture writes no file. A later failure under the same name replaces
    // the earlier picture.
    Graphics::CColourMap32bit map;
    map.SetData(px.data(), uint32_t(w), uint32_t(h));
    const auto path = std::filesystem::temp_directory_path() / (name + ".png");
    Graphics::SaveAsPng(map, path.string(), {});
    return path.string();
}

} // namespace

TEST(DrawLoop, SewsOnlyStitchedSegments)
{
    using T = EmbStitchType;
    auto d = Design({{{0, 0}, T::ColourChange},
                     {{10, 0}, T::Stitch},
                     {{20, 0}, T::Stitch},
                     {{30, 0}, T::Trim},
                     {{40, 0}, T::Stitch},
                     {{50, 0}, T::Stitch}});
    // Position 5 is just before the last stitch, so the jump comes between (40, 0) and (50, 0). It
    // goes straight into the vector because Design makes sewn stitches only.
    d->stitches.insert(d->stitches.begin() + 5, CEmbStitch({45, 9}, T::Stitch, true, false)); // a jump
    const SegmentDrawer w = Walk(*d);
    // 0-10, 10-20, 20-30 (into the trim), not 30-40, not into the jump, jump-50.
    ASSERT_EQ(w.drawn.size(), 4u);
    // The third segment ends at the trim: the thread is still sewn into that point, and only the
    // move away from it is left out.
    EXPECT_EQ(w.drawn[2].second, (PointI{30, 0}));
    EXPECT_EQ(w.drawn[3].first, (PointI{45, 9}));
    // The two skipped segments are 30-40, which leaves the trim, and the one from (40, 0) to the
    // jump at (45, 9).
    EXPECT_EQ(w.skipped.size(), 2u);

    // A stitch with no colour stitch before it belongs to no block, so the loop has no thread for
    // it and draws nothing.
    auto noBlock = Design({{{0, 0}, T::Stitch}});
    EXPECT_TRUE(Walk(*noBlock).drawn.empty());
}

TEST(DrawLoop, RangeClipAndCutworkRules)
{
    // A step of 1 makes stitch i end at x = i, which lets the checks read indices from
    // coordinates.
    auto d = Line(300, 1);
    int calls = 0, lastCalled = -1;
    const SegmentDrawer w = Walk(*d, 100, 200, DrawLoop::kNoClip, [&](EmbStitchDrawOpData& data) {
        ++calls;
        lastCalled = data.stitchIndex;
        return EEmbStitchDrawOpCont::Continue;
    });
    // Both ends of the range count: stitches 100 to 200 give 200 - 100 + 1 = 101 segments. The
    // first ends at x = 100, so it still starts from stitch 99, outside the range.
    EXPECT_EQ(w.drawn.size(), 101u);
    EXPECT_EQ(w.drawn.front().second, (PointI{100, 0}));
    // The callback runs for the stitches of the range alone, once for each, and the last index it
    // sees is the inclusive end.
    EXPECT_EQ(calls, 101);
    EXPECT_EQ(lastCalled, 200);

    // The row goes from x = -10 to -20, back to -10 and then to 0. Only the last segment reaches
    // the clip, and it merely touches the left edge at x = 0, which is enough to be drawn.
    auto clipped = Design({{{-10, 5}, EmbStitchType::ColourChange}, {{-20, 5}, EmbStitchType::Stitch},
                           {{-10, 5}, EmbStitchType::Stitch}, {{0, 5}, EmbStitchType::Stitch}});
    EXPECT_EQ(Walk(*clipped, 0, DrawLoop::kLastStitch, RectI{0, 0, 100, 100}).drawn.size(), 1u);

    CEmbThread cutwork = Plain(0);
    auto needle = std::make_shared<CE_CutworkNeedle>();
    needle->needleType = 1;
    cutwork.colourEffect = needle;
    // The moves are 61 and 121 - 61 = 60 units long, one on each side of the length at which
    // HideCutworkMoves leaves a cutwork segment out. Changing either point by one unit could lose
    // the edge case.
    auto moves = Design({{{0, 0}, EmbStitchType::ColourChange}, {{61, 0}, EmbStitchType::Stitch},
                         {{121, 0}, EmbStitchType::Stitch}},
                        cutwork);
    const SegmentDrawer cw = Walk(*moves, 0, DrawLoop::kLastStitch, DrawLoop::kNoClip, {}, HideCutworkMoves);
    ASSERT_EQ(cw.drawn.size(), 1u);
    // The move of 60 units is kept and the one of 61 is not.
    EXPECT_EQ(cw.drawn[0].second, (PointI{121, 0}));

    // The callback answers before its segment is sewn, so stopping at the first call leaves
    // nothing drawn.
    const SegmentDrawer stopped = Walk(*d, 0, DrawLoop::kLastStitch, DrawLoop::kNoClip,
                                       [](EmbStitchDrawOpData&) { return EEmbStitchDrawOpCont::Stop; });
    EXPECT_TRUE(stopped.drawn.empty());
}

TEST(DesignBitmap, EmptySetGivesBackgroundOnly)
{
    // This set holds no sub-design at all, unlike the later case of a set with one sub-design that
    // has no stitches.
    const COneOrManyDesigns none(COneOrManyDesigns::DesignList{});
    const auto params = EmbStitchDrawingParams::Make3D(CutOutFill(), -1, NoFlags, {});
    std::vector<uint32_t> px;
    CommonTypes::SizeI size;
    Make3dBitmapFromDesigns(none, params, 1.0f, px, size, 0xFF112233u, nullptr);
    // Nothing to draw counts as zero bounds plus the usual 8 pixels in each direction, so the
    // picture is 8 x 8 and filled with the background.
    EXPECT_EQ(size, (CommonTypes::SizeI{8, 8}));
    EXPECT_EQ(px, std::vector<uint32_t>(64, 0xFF112233u));
    // A requested size of 0 x 0 still gives one background pixel, so the vector is not empty.
    Make3dBitmapFromDesigns(none, params, 0, 0, px, 7u, nullptr);
    EXPECT_EQ(px, std::vector<uint32_t>(1, 7u));

    // A sub-design without stitches has inverted bounds: an empty picture, not a huge one.
    const COneOrManyDesigns empty(COneOrManyDesigns::DesignList{std::make_shared<CEmbSubDesign>()});
    Make3dBitmapFromDesigns(empty, params, 1.0f, px, size, 7u, nullptr);
    // The reported size is zero while the buffer keeps one word, so the size and not the vector's
    // length tells a caller that the picture is empty.
    EXPECT_EQ(size, (CommonTypes::SizeI{0, 0}));
    EXPECT_EQ(px.size(), 1u);
}

TEST(DesignBitmap, SizeAndTransformFollowTheBounds)
{
    auto d = Design({{{0, 0}, EmbStitchType::ColourChange}, {{1000, 500}, EmbStitchType::Stitch}});
    const auto params = EmbStitchDrawingParams::Make3D(CutOutFill(), -1, NoFlags, {});
    std::vector<uint32_t> px;
    CommonTypes::SizeI size;
    BitmapFromDesignTransform t;
    Make3dBitmapFromDesigns(COneOrManyDesigns(*d), params, 1.0f, px, size, 0, &t);
    // At zoom 1 each side is the design's extent plus 8: 1000 + 8 and 500 + 8.
    EXPECT_EQ(size, (CommonTypes::SizeI{1008, 508}));
    // The scale fits the bounds, widened by 4 units, into the picture and takes the smaller ratio
    // so that both directions fit. Here 1008 / 1004 = 1.0040 is below 508 / 504 = 1.0079, so the
    // width decides.
    const float s = std::min(1008.0f / 1004.0f, 508.0f / 504.0f);
    EXPECT_FLOAT_EQ(t.designToBitmap.scaleX, s);
    // The middle of the bounds, (500, 250), maps to the middle of the picture, (504, 254),
    // whatever the scale is.
    float x = 500, y = 250;
    t.TransformPoint(x, y, false);
    EXPECT_FLOAT_EQ(x, 504.0f);
    EXPECT_FLOAT_EQ(y, 254.0f);
    // The last argument turns the mapping round, so the bitmap point comes back to the design
    // point within float rounding.
    t.TransformPoint(x, y, true);
    EXPECT_NEAR(x, 500.0f, 1e-3);
}

TEST(DesignBitmap, AmbientLightRule)
{
    // A clearly negative value selects the default of 0.5 and a value above 1 is held to 1. A tiny
    // negative value such as -0.000000001 counts as zero, so rounding noise does not switch the
    // default on.
    for (auto [in, out] : {std::pair{-1.0f, 0.5f}, {1.5f, 1.0f}, {0.0f, 0.0f}, {-0.000000001f, 0.0f}}) {
        CDrawEmbDesign3D d(-1);
        ApplyAmbientLight(d, in);
        EXPECT_EQ(d.m_ambient, out) << in;
    }
    // The flat parameters fix the fields that matter only for shading: no ambient light, a cut-out
    // colour of 0x0000FF00 and no texture, written as -1.
    const auto p2 = EmbStitchDrawingParams::Make2D(2.0f, NoFlags, {});
    EXPECT_FALSE(p2.is3D);
    EXPECT_EQ(p2.ambientLight, 0.0f);
    EXPECT_EQ(p2.cutOutFill.colour, 0x0000FF00u);
    EXPECT_EQ(p2.cutOutFill.texture, -1);
}

TEST(DesignBitmap, BeadSubDesignInTextureModeIsBackgroundOnly)
{
    auto d = Line(5);
    // The bead record changes the type the sub-design reports, although its five ordinary stitches
    // are still there.
    d->SetRecreationParams(std::make_shared<RecreationParams::CEmbBeadParam>());
    ASSERT_EQ(d->GetType(), EmbSubDesignType::Beads);
    auto params = EmbStitchDrawingParams::Make3D(CutOutFill(), -1, NoFlags, {});
    params.renderMode = NormalMap;
    std::vector<uint32_t> px;
    Make3dBitmapFromDesigns(COneOrManyDesigns(*d), params, 32, 32, px, 9u, nullptr);
    // Those stitches would leave marks if drawn, so a picture of pure background shows that the
    // texture mode passes over the whole sub-design.
    EXPECT_EQ(px, std::vector<uint32_t>(32 * 32, 9u));
}

TEST(DesignBitmap, GoldenShadedPicture)
{
    // Three stitches of a blue rayon thread and a red one, 64 x 64, transparent.
    auto d = Design({{{0, 0}, EmbStitchType::ColourChange},
                     {{200, 100}, EmbStitchType::Stitch},
                     {{0, 200}, EmbStitchType::Stitch}});
    // The second thread runs from (200, 0) to (0, 100) across the first block, so the picture also
    // pins which block lies on top.
    d->AddColourStitch(Plain(0x1010E0), {200, 0}, true, true);
    d->AddStitch(CEmbStitch({0, 100}, EmbStitchType::Stitch, true, true));
    const auto params = EmbStitchDrawingParams::Make3D(CutOutFill(), -1, NoFlags, {});
    std::vector<uint32_t> px;
    Make3dBitmapFromDesigns(COneOrManyDesigns(*d), params, 64, 64, px, 0u, nullptr);
    const std::string golden = QOR_TEST_DATA_DIR "/golden_shaded_64.rgba";
    // With QOR_UPDATE_GOLDEN set the reference is written first and then read back, so the
    // comparison below tests something only when the variable is unset.
    if (std::getenv("QOR_UPDATE_GOLDEN")) {
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the file is opened again for reading.
        std::ofstream(golden, std::ios::binary).write(reinterpret_cast<const char*>(px.data()), px.size() * 4);
    }
    std::vector<uint32_t> expected(px.size());
    std::ifstream in(golden, std::ios::binary);
    in.read(reinterpret_cast<char*>(expected.data()), expected.size() * 4);
    // The stream also fails when the file is shorter than 64 x 64 x 4 bytes, so a truncated
    // reference stops the test here instead of being compared with zeros.
    ASSERT_TRUE(in) << "missing " << golden;
    // The arithmetic is pinned: the picture must match exactly.
    EXPECT_EQ(px, expected) << "picture saved as " << SaveForInspection(px, 64, 64, "golden_shaded_64");
    // A reference that was itself saved from an empty picture would match exactly. Asking for more
    // than 200 of the 4096 pixels to be set rules that out.
    int drawn = 0;
    for (uint32_t p : px)
        drawn += p != 0;
    EXPECT_GT(drawn, 200);
}

TEST(DesignBitmap, SecondDesignLiesOnTop)
{
    // Both designs sew the same line, the first in red and the second in blue, so the colour left
    // in the middle shows the drawing order.
    auto a = Design({{{0, 0}, EmbStitchType::ColourChange}, {{100, 0}, EmbStitchType::Stitch}}, Plain(0x0000FF));
    auto b = Design({{{0, 0}, EmbStitchType::ColourChange}, {{100, 0}, EmbStitchType::Stitch}}, Plain(0xFF0000));
    const auto params = EmbStitchDrawingParams::Make3D(CutOutFill(), -1, NoFlags, {});
    std::vector<uint32_t> px;
    Make3dBitmapFromDesigns(COneOrManyDesigns(COneOrManyDesigns::DesignList{a, b}), params, 64, 16, px, 0u, nullptr);
    // Row 8, column 32 is the middle of the 64 x 16 picture and lies on the line. Blue is compared
    // with red instead of a fixed value because shading changes the brightness.
    const uint32_t middle = px[8 * 64 + 32];
    EXPECT_GT((middle >> 16) & 0xFF, middle & 0xFF); // blue over red
}

TEST(DrawableBounds, MarginsOfTwinAndFeltingNeedles)
{
    CEmbThread twin = Plain(0);
    auto effect = std::make_shared<CE_TwinNeedle>();
    // Half the needle distance plus one makes the margin: 20 / 2 + 1 = 11.
    effect->width = 20;
    twin.colourEffect = effect;
    DrawablesMargin m;
    m.UpdateMarginForColour(twin, 0);
    EXPECT_EQ(m.margin, (PointI{11, 0}));
    // The same object is used again: the margin is replaced and not added to, so (11, 0) leaves no
    // trace. The sign of y shows that a positive angle turns towards smaller y.
    m.UpdateMarginForColour(twin, 90);
    EXPECT_EQ(m.margin, (PointI{0, -11}));
    m.UpdateMarginForColour(twin, 45);
    // At 45 degrees both parts are 7, which agrees with 11 x 0.707 = 7.8 cut towards zero.
    EXPECT_EQ(m.margin, (PointI{7, -7}));

    auto d = Design({{{0, 0}, EmbStitchType::ColourChange}, {{100, 50}, EmbStitchType::Stitch}}, twin);
    d->AddColourStitch(Plain(0), {300, 50}, true, true);
    // The margin belongs to its own colour block. The twin block covers 0 to 100 and widens to -11
    // and 111; the plain block reaches 300 without a margin. Widening the whole design would give
    // 311 on the right.
    EXPECT_EQ(GetBoundsIncludingOtherDrawables(*d, 0), (RectI{-11, 0, 300, 50}));

    CEmbThread felt = Plain(0);
    felt.colourEffect = std::make_shared<CE_FeltingNeedle>();
    auto f = Design({{{0, 0}, EmbStitchType::ColourChange}, {{10, 10}, EmbStitchType::Stitch}}, felt);
    // A felting needle adds 13 units on every side, so 0 to 10 becomes -13 to 23.
    EXPECT_EQ(GetBoundsIncludingOtherDrawables(*f, 0), (RectI{-13, -13, 23, 23}));

    // The list joins an empty sub-design, a line reaching x = 30 and the felting design. The empty
    // one adds nothing; the line sets the right edge and the felting design sets the other three.
    const std::vector<std::shared_ptr<IEmbSubDesign>> list{std::make_shared<CEmbSubDesign>(), Line(3), f};
    EXPECT_EQ(GetBoundsIncludingOtherDrawables(list, 0), (RectI{-13, -13, 30, 23}));
    // Empty bounds are inverted, from 2^29 - 1 down to -2^29. Joined by minimum and maximum with a
    // real rectangle within that range, they leave it unchanged.
    EXPECT_EQ(GetBounds(CEmbSubDesign(), EGetBounds::StitchesOnly),
              (RectI{536870911, 536870911, -536870912, -536870912}));
}

TEST(ThreadEffectInfo, PassesPerEffect)
{
    auto plain = Line(2);
    // With the second argument true a design without effects gives no info object at all; with
    // false the object is made even so. Callers that pass true must expect a null pointer.
    EXPECT_FALSE(CThreadEffectInfo::PrepareNewThreadEffectInfo(*plain, true));
    const auto kept = CThreadEffectInfo::PrepareNewThreadEffectInfo(*plain, false);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->m_values, std::vector<int32_t>{30});

    // One row of the table: the needle distance, the effect angle in degrees and the offsets
    // expected for the two passes.
    struct Case {
        uint16_t gap;
        int angle;
        PointI first, second;
    };
    // Each pass moves half the gap to its side. A gap of 25 gives 12.5, rounded away from zero to
    // 13. A gap of 81 gives 40, half of 80, the value GetGapSize also returns for 6. At 45 degrees
    // a gap of 40 gives 20 x 0.707 = 14.1, so 14 in each direction.
    const Case cases[] = {{20, 0, {-10, 0}, {10, 0}},  {25, 0, {-13, 0}, {13, 0}}, {81, 0, {-40, 0}, {40, 0}},
                          {20, 90, {0, 10}, {0, -10}}, {40, 45, {-14, 14}, {14, -14}}};
    for (const Case& c : cases) {
        CEmbThread twin = Plain(0);
        auto effect = std::make_shared<CE_TwinNeedle>();
        effect->width = c.gap;
        effect->secondThread = Plain(0xFF);
        twin.colourEffect = effect;
        // The effect data is worked out from the block's thread, so a lone colour stitch is
        // enough.
        auto d = Design({{{0, 0}, EmbStitchType::ColourChange}}, twin);
        const auto info = CThreadEffectInfo::PrepareNewThreadEffectInfo(*d, true);
        ASSERT_TRUE(info);
        CDrawEmbDesign3D drawer(-1);
        // The drawer has been given no renderer; the call is used here for the pass data it leaves
        // in m_specialDrawData.
        CThreadEffectInfo::DrawDesign(d.get(), info.get(), drawer, c.angle);
        ASSERT_EQ(drawer.m_specialDrawData.size(), 1u);
        EXPECT_EQ(drawer.m_specialDrawData[0].offsets[0], c.first) << c.gap << " " << c.angle;
        EXPECT_EQ(drawer.m_specialDrawData[0].offsets[1], c.second) << c.gap << " " << c.angle;
        EXPECT_EQ(drawer.m_specialDrawData[0].passCount, 2);
    }

    // The height parameter is not proportional to the foam height: 30 gives 3 and 15 gives 2, not
    // 1.5.
    for (auto [height, expected] : {std::pair{30, 3.0}, {15, 2.0}}) {
        CEmbThread foam = Plain(0);
        auto effect = std::make_shared<CE_PuffyFoam>();
        effect->height = uint16_t(height);
        foam.colourEffect = effect;
        auto d = Design({{{0, 0}, EmbStitchType::ColourChange}}, foam);
        CDrawEmbDesign3D drawer(-1);
        // The info object is a temporary that lives until the end of the full statement, so the
        // raw pointer stays valid for the whole call.
        CThreadEffectInfo::DrawDesign(d.get(), CThreadEffectInfo::PrepareNewThreadEffectInfo(*d, true).get(), drawer,
                                      0);
        EXPECT_DOUBLE_EQ(drawer.m_specialDrawData[0].heightParameter, expected);
    }
    EXPECT_EQ(CThreadEffectInfo::GetPfIndex(40), 2);
    // The index does not simply scale with the argument: 40 gives 2, while 45 already gives 5.
    EXPECT_EQ(CThreadEffectInfo::GetPfIndex(45), 5);
    EXPECT_EQ(CThreadEffectInfo::GetGapSize(6), 80);
}

TEST(FeltingRenderer, SpreadsEachSquareIntoSixteen)
{
    QorTest::RecordingRenderer target;
    // The second constructor argument switches the spreading on; the object made with false
    // further down shows the other case.
    FeltingRenderer<IDD3DRenderer> felt(&target, true);
    felt(10.0f, 10.0f, 4.0f, 4.0f, 1u, 2u, 3u);
    ASSERT_EQ(target.squares.size(), 16u);
    // The alphas differ between the sixteen squares, so their sum of 644 pins the whole set, while
    // squares 10 and 12 pin single entries.
    unsigned sum = 0;
    for (const auto& s : target.squares)
        sum += s.alpha;
    EXPECT_EQ(sum, 644u);
    // Square 10 stays at the place asked for. Square 12 is moved by -8 and +4, which is two sides
    // to the left and one side down for a square of side 4.
    EXPECT_EQ(target.squares[10].x, 10.0f);
    EXPECT_EQ(target.squares[10].alpha, 38u);
    EXPECT_EQ(target.squares[12].x, 2.0f);
    EXPECT_EQ(target.squares[12].y, 14.0f);
    EXPECT_EQ(target.squares[12].alpha, 76u);
    // The 7 is a marker. The spreading renderer overwrites it with one section and returns true;
    // the plain one returns false and leaves the caller's number as it was.
    int32_t count = 7;
    EXPECT_TRUE(felt.CalculateNbOfSections({}, {}, count));
    EXPECT_EQ(count, 1);
    FeltingRenderer<IDD3DRenderer> plain(&target, false);
    count = 7;
    EXPECT_FALSE(plain.CalculateNbOfSections({}, {}, count));
    EXPECT_EQ(count, 7);
}

TEST(SpecialThreadDrawing, TwinNeedleDrawsBothPassesShifted)
{
    CEmbThread twin = Plain(0x00FF00);
    auto effect = std::make_shared<CE_TwinNeedle>();
    effect->width = 20;
    // The passes get different pure colours, green and then blue, so a recorded square tells which
    // thread drew it.
    effect->secondThread = Plain(0xFF0000);
    twin.colourEffect = effect;
    auto d = Design({{{0, 0}, EmbStitchType::ColourChange}, {{30, 0}, EmbStitchType::Stitch}}, twin);
    CDrawEmbDesign3D main(-1);
    QorTest::RecordingRenderer r;
    main.m_renderer = &r;
    // In the albedo mode the thread's colour reaches the renderer without shading, so a channel
    // can be compared with 255 exactly.
    main.m_renderMode = Albedo;
    // This call fills the drawer's pass data and must come before DrawDesign3DSpecial, which takes
    // the offsets and threads of the two passes from it.
    CThreadEffectInfo::DrawDesign(d.get(), CThreadEffectInfo::PrepareNewThreadEffectInfo(*d, false).get(), main, 0);
    DrawDesign3DSpecial(*d, {0, 0}, main, BitmapFromDesignTransform(), CutOutFill(), {}, NoFlags);
    // The stitch of 30 units gives 10 squares for each of the two passes.
    ASSERT_EQ(r.squares.size(), 20u);
    // The first square starts at 3 - 2 = 1 and is moved by half the needle distance: 1 - 10 = -9
    // in the first pass and 1 + 10 = 11 in the second, which begins at square 10.
    EXPECT_EQ(r.squares[0].x, 3.0f - 2.0f - 10.0f);
    EXPECT_EQ(r.squares[0].g, 255u);
    EXPECT_EQ(r.squares[10].x, 3.0f - 2.0f + 10.0f);
    EXPECT_EQ(r.squares[10].b, 255u);
}

TEST(SinglePixelBitmap, SizesLinesAndBlending)
{
    auto d = Design({{{0, 0}, EmbStitchType::ColourChange}, {{100, 50}, EmbStitchType::Stitch}}, Plain(0xFFFFFF));
    std::vector<uint32_t> px;
    CommonTypes::SizeI size;
    MakeSinglePixel2dBitmapFromDesign(*d, 0.5f, false, px, size, 0u, nullptr, 0);
    // Each side is the scaled extent plus 2: 100 x 0.5 + 2 = 52 and 50 x 0.5 + 2 = 27.
    EXPECT_EQ(size, (CommonTypes::SizeI{52, 27}));
    BitmapFromDesignTransform t;
    MakeSinglePixel2dBitmapFromDesign(*d, 1.0f, false, px, size, 0u, &t, 0);
    EXPECT_EQ(size, (CommonTypes::SizeI{102, 52}));
    float x = 0, y = 0;
    t.TransformPoint(x, y, false);
    // The origin lands on pixel 1, leaving a margin of one pixel before the design.
    EXPECT_EQ(x, 1.0f);
    // Each channel becomes (colour x 255 + background + 128) >> 8. White over nothing gives (65025
    // + 0 + 128) >> 8 = 254, so it does not quite reach 255.
    EXPECT_EQ(px[1 * 102 + 1], 0xFEFEFEFEu); // white over transparent
    MakeSinglePixel2dBitmapFromDesign(*d, 1.0f, false, px, size, 0xFFFFFFFFu, nullptr, 0);
    // Over white the same sum is (65025 + 255 + 128) >> 8 = 255, so an opaque background stays
    // opaque.
    EXPECT_EQ(px[1 * 102 + 1], 0xFFFFFFFFu);

    // Line rule: (0,0) to (5,2) in a 6 x 3 bitmap of zoom 1.
    auto l = Design({{{0, 0}, EmbStitchType::ColourChange}, {{5, 2}, EmbStitchType::Stitch}}, Plain(0));
    MakeSinglePixel2dBitmapFromDesign(*l, 1.0f, false, px, size, 0xFFFFFFFFu, nullptr, 0);
    // The extent of 5 x 2 grows by the margin to 7 x 4, which is why the loop below adds 1 to both
    // coordinates and uses a row length of 7.
    ASSERT_EQ(size, (CommonTypes::SizeI{7, 4}));
    // Step i of the 5 has the y offset (4 i + 5) / 10 in whole numbers: 0, 0, 1, 1, 2, 2. Black
    // over white leaves (0 + 255 + 128) >> 8 = 1 in each colour channel, hence 0xFF010101.
    const PointI expected[] = {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}, {5, 2}};
    for (const PointI& p : expected)
        EXPECT_EQ(px[size_t(p.y + 1) * 7 + size_t(p.x + 1)], 0xFF010101u) << p.x << "," << p.y;

    MakeSinglePixel2dBitmapFromDesign(CEmbSubDesign(), 1.0f, false, px, size, 0u, nullptr, 0);
    EXPECT_EQ(size, (CommonTypes::SizeI{0, 0}));
    // A flat picture of a design without stitches clears the buffer completely, while the shaded
    // form leaves one word in it.
    EXPECT_TRUE(px.empty());
}

TEST(SinglePixelBitmap, VectorBlocksDrawTheSamePixelsAsThePlainForms)
{
    // Lines of every slope and length (runs of one to many pixels along either axis),
    // overlapping colours, on backgrounds that the fill writes wide or by memset.
    std::mt19937 rng(11);
    for (int round = 0; round < 6; ++round) {
        std::vector<std::pair<PointI, EmbStitchType>> stitches{{{0, 0}, EmbStitchType::ColourChange}};
        PointI p{0, 0};
        for (int i = 0; i < 400; ++i) {
            // Every third stitch may move up to 200 units on each axis and the others up to 12,
            // which mixes long runs with very short lines.
            const int reach = i % 3 == 0 ? 200 : 12;
            // The remainder is converted to int before the reach is taken away; in unsigned
            // arithmetic a move to the left would wrap round. With a reach of 12 the result lies
            // between -12 and 12.
            p.x = std::clamp(p.x + int(rng() % (2 * reach + 1)) - reach, -600, 600);
            p.y = std::clamp(p.y + int(rng() % (2 * reach + 1)) - reach, -400, 400);
            stitches.push_back({p, i % 50 == 49 ? EmbStitchType::ColourChange : EmbStitchType::Stitch});
        }
        const auto d = Design(stitches, Plain(rng() & 0xFFFFFF));
        for (const float zoom : {1.0f, 0.5f, 0.37f, 2.0f}) {
            // Odd rounds use a background of four different bytes, which memset cannot write, and
            // even rounds use zero, which it can.
            const uint32_t background = round % 2 ? 0x10203040u : 0u;
            std::vector<uint32_t> vector, plain;
            CommonTypes::SizeI size, plainSize;
            // The last argument is the needle point size: rounds 0 and 3 draw marks of size 1 and
            // the others draw lines alone.
            MakeSinglePixel2dBitmapFromDesign(*d, zoom, false, vector, size, background, nullptr, round % 3 ? 0 : 1.0f);
            {
                // The plain kernels are in force while this object lives. The inner braces end it
                // before the next zoom, which has to draw with the vector blocks again.
                Simd::PlainKernels scalar;
                MakeSinglePixel2dBitmapFromDesign(*d, zoom, false, plain, plainSize, background, nullptr,
                                                  round % 3 ? 0 : 1.0f);
            }
            EXPECT_EQ(size, plainSize);
            // The vectors are compared inside EXPECT_TRUE so that a failure prints the round and
            // zoom instead of two whole pictures.
            EXPECT_TRUE(vector == plain) << round << " at " << zoom;
        }
    }
}

TEST(SinglePixelBitmap, SizeFormFitsAndMarksNeedlePoints)
{
    auto d = Design({{{0, 0}, EmbStitchType::ColourChange}, {{100, 50}, EmbStitchType::Stitch}}, Plain(0xFFFFFF));
    // The buffer starts with five stale words to show that the call sets the length itself.
    std::vector<uint32_t> px(5, 1u);
    BitmapFromDesignTransform t;
    MakeSinglePixel2dBitmapFromDesign(*d, 103, 53, false, px, 0u, &t, 0);
    EXPECT_EQ(px.size(), 103u * 53u);
    // The size form takes 3 pixels off each side and adds 4 units to each extent. 50 / 54 = 0.926
    // is smaller than 100 / 104 = 0.962, so the height decides the scale.
    EXPECT_FLOAT_EQ(t.designToBitmap.scaleX, std::min(100.0f / 104.0f, 50.0f / 54.0f));

    // A mark one pixel in size aligned to pixel boundaries blends at opacity 128.
    auto p = Design({{{0, 0}, EmbStitchType::ColourChange}, {{4, 0}, EmbStitchType::Stitch},
                     {{4, 4}, EmbStitchType::Stitch}},
                    Plain(0x0000FF));
    CommonTypes::SizeI size;
    std::vector<uint32_t> marked, plain;
    MakeSinglePixel2dBitmapFromDesign(*p, 1.0f, false, plain, size, 0xFF000000u, nullptr, 0);
    MakeSinglePixel2dBitmapFromDesign(*p, 1.0f, false, marked, size, 0xFF000000u, nullptr, 1.0f);
    // The only difference between the two calls is the mark size, so any differing pixel comes
    // from the marks.
    EXPECT_NE(plain, marked);
}

TEST(SinglePixelBitmap, PixelAlignedMarkBlendsAtHalfOpacity)
{
    // Bounds 0..4 at zoom 0.5: a 4 x 4 bitmap with design x at 0.5 x + 0.5, so a mark of
    // side 2 around (1, 1) covers bitmap pixel (1, 1) exactly: (256 x 256 x 128 + 32512) >> 16 = 128.
    auto d = Design({{{0, 0}, EmbStitchType::ColourChange}, {{1, 1}, EmbStitchType::Stitch},
                     {{4, 4}, EmbStitchType::Stitch}},
                    Plain(0x0000FF));
    CommonTypes::SizeI size;
    std::vector<uint32_t> plain, marked;
    MakeSinglePixel2dBitmapFromDesign(*d, 0.5f, false, plain, size, 0xFF000000u, nullptr, 0);
    // The mark is 2 design units wide, which at zoom 0.5 is exactly one pixel.
    MakeSinglePixel2dBitmapFromDesign(*d, 0.5f, false, marked, size, 0xFF000000u, nullptr, 2.0f);
    ASSERT_EQ(size, (CommonTypes::SizeI{4, 4}));
    std::vector<uint32_t> expected = plain;
    // The expected picture starts as a copy of the one without marks, because a mark is blended
    // over the finished line. The row length is given in bytes: 4 pixels x 4 bytes = 16.
    DibPmaRenderer r(expected.data(), 16, 4, 4, 0, 0, 0, 0, 1, 1);
    // Blends red at opacity 128 into pixel (1, 1), the same blend the mark should make.
    r(int32_t(1), int32_t(1), 128u, 255u, 0u, 0u);
    EXPECT_EQ(marked[1 * 4 + 1], expected[1 * 4 + 1]);
    // Without this check a mark that was never drawn could go unnoticed if the blend had no effect
    // on the pixel.
    EXPECT_NE(marked[1 * 4 + 1], plain[1 * 4 + 1]);
}

TEST(SinglePixelBitmap, HalfPixelEndPointsRoundAwayFromZero)
{
    // Bounds 0..4 at zoom 0.5: design x maps to 0.5 x + 1, so (3, 0) lands on 2.5 and the
    // line from (0, 0) ends on pixel 3; the jump after it draws nothing.
    auto d = Design({{{0, 0}, EmbStitchType::ColourChange}, {{3, 0}, EmbStitchType::Stitch}}, Plain(0xFFFFFF));
    // The jump is there to stretch the bounds to 4 x 4 units, which fixes the scale and offset
    // that put the line's end on a half pixel.
    d->AddStitch(CEmbStitch({4, 4}, EmbStitchType::Stitch, true, false));
    std::vector<uint32_t> px;
    CommonTypes::SizeI size;
    MakeSinglePixel2dBitmapFromDesign(*d, 0.5f, false, px, size, 0u, nullptr, 0);
    ASSERT_EQ(size, (CommonTypes::SizeI{4, 4}));
    EXPECT_EQ(px[1 * 4 + 1], 0xFEFEFEFEu);
    EXPECT_EQ(px[1 * 4 + 2], 0xFEFEFEFEu);
    // The end at 2.5 goes to pixel 3. If halves were rounded down, the line would stop at pixel 2
    // and this pixel would stay empty.
    EXPECT_EQ(px[1 * 4 + 3], 0xFEFEFEFEu);
    EXPECT_EQ(px[1 * 4 + 0], 0u);
}

TEST(SinglePixelBitmap, AppliquePiecesLieWhereTheStitchesAreWithOrWithoutTransform)
{
    AppliqueData piece;
    // The outline is a closed square, with its first point repeated at the end, and fits inside
    // the design's extent of 0 to 20.
    piece.shapes = {{{{0, 0}, true}, {{20, 0}, true}, {{20, 20}, true}, {{0, 20}, true}, {{0, 0}, true}}};
    piece.type = AppliqueType::CutOutApplique;
    auto d = Design({{{0, 0}, EmbStitchType::ColourChange}});
    CEmbStitch s({10, 10}, EmbStitchType::Applique, true, true);
    // The stitch owns its appliqué data through a unique pointer, so it gets its own copy of the
    // piece and is then moved into the design.
    s.stitchData = std::make_unique<AppliqueData>(piece);
    d->AddStitch(std::move(s));
    d->AddStitch(CEmbStitch({20, 20}, EmbStitchType::Stitch, true, true));
    CommonTypes::SizeI size;
    std::vector<uint32_t> without, with, none;
    BitmapFromDesignTransform t;
    MakeSinglePixel2dBitmapFromDesign(*d, 1.0f, true, without, size, 0u, nullptr, 0);
    // Asking for the transform is the only difference from the call before it, and it must not
    // move the piece or the lines.
    MakeSinglePixel2dBitmapFromDesign(*d, 1.0f, true, with, size, 0u, &t, 0);
    MakeSinglePixel2dBitmapFromDesign(*d, 1.0f, false, none, size, 0u, nullptr, 0);
    // This shows that the piece paints something; otherwise the equality below would hold for two
    // pictures that both lack it.
    EXPECT_NE(with, none);
    EXPECT_EQ(without, with);
}

TEST(SatinSwatch, StripGeometryAndFailures)
{
    // The braces make one element with the value 42, not 42 elements, so a changed buffer is easy
    // to tell.
    std::vector<uint32_t> px{42};
    EXPECT_TRUE(MakeSatinBmp(125, 25, Plain(0x2040C0), px, 0u, 250.0f / 36.0f));
    EXPECT_EQ(px.size(), 125u * 25u);
    int drawn = 0;
    for (uint32_t p : px)
        drawn += p != 0;
    // At least 1250 of the 3125 pixels must be covered, which is a strip and not a few stray
    // lines.
    EXPECT_GT(drawn, 125 * 10);

    std::vector<uint32_t> kept{42};
    // A scale of a million cannot give a strip. The call returns false and leaves the caller's
    // buffer as it was, so the old picture is still there after a failure.
    EXPECT_FALSE(MakeSatinBmp(125, 25, Plain(0), kept, 0u, 1.0e6f));
    EXPECT_EQ(kept, std::vector<uint32_t>{42});
}

TEST(SatinSwatch, ThreadBitmapFormats)
{
    std::vector<uint32_t> abgr, argb, untouched{5};
    MakeSatinThreadBitmap(100, 25, Plain(0x2040C0), 1, 1, abgr, EBitmapFormat::ABGR);
    MakeSatinThreadBitmap(100, 25, Plain(0x2040C0), 1, 1, argb, EBitmapFormat::ARGB);
    ASSERT_EQ(abgr.size(), 2500u);
    ASSERT_EQ(abgr.size(), argb.size());
    int drawn = 0;
    for (size_t i = 0; i < abgr.size(); ++i) {
        const uint32_t p = abgr[i];
        // The two formats differ only in where red and blue stand; alpha and green keep their
        // places. For example 0xFF2040C0 in ABGR is 0xFFC04020 in ARGB.
        EXPECT_EQ(argb[i], (p & 0xFF00FF00u) | (p & 0xFF) << 16 | (p >> 16 & 0xFF));
        drawn += p != 0;
    }
    EXPECT_GT(drawn, 2000);
    // A width of zero returns without touching the output, so callers must not expect the buffer
    // to be cleared.
    MakeSatinThreadBitmap(0, 25, Plain(0), 1, 1, untouched, EBitmapFormat::ABGR);
    EXPECT_EQ(untouched, std::vector<uint32_t>{5});
}

TEST(DesignBitmap, ThumbnailPictureStandsInForStitches)
{
    auto d = Line(3);
    auto params = EmbStitchDrawingParams::Make3D(CutOutFill(), -1, NoFlags, {});
    EmbStitchDrawingParams::ThumbnailRendering hooks;
    // Answering true for every sub-design makes the picture replace the stitches, so none of the
    // line made above should be seen.
    hooks.usesPicture = [](const IEmbSubDesign&) { return true; };
    hooks.pictureBounds = [](const IEmbSubDesign&) { return optional<RectI>(RectI{0, 0, 100, 100}); };
    hooks.makePicture = [](const IEmbSubDesign&) {
        auto t = std::make_shared<ThumbnailWithLocation>();
        // The words hold red, green, blue and a half-transparent grey, in rows from the top. The
        // grey is premultiplied: 0x40 is its colour already multiplied by the alpha 0x80.
        const uint32_t words[4] = {0xFF0000FFu, 0xFF00FF00u, 0xFFFF0000u, 0x80404040u};
        t->picture.SetData(words, 2, 2);
        // The 2 x 2 picture is stretched over 100 x 100 units, so each of its pixels covers a
        // quarter of the area.
        t->location = {0, 0, 100, 100};
        return t;
    };
    params.thumbnailRendering = hooks;
    std::vector<uint32_t> px;
    Make3dBitmapFromDesigns(COneOrManyDesigns(*d), params, 52, 52, px, 0xFF000000u, nullptr);
    // The four probes lie well inside the quarters, at 10 and 40 of 52 pixels, away from the
    // borders where neighbouring colours could mix.
    EXPECT_EQ(px[10 * 52 + 10], 0xFF0000FFu);
    EXPECT_EQ(px[10 * 52 + 40], 0xFF00FF00u);
    EXPECT_EQ(px[40 * 52 + 10], 0xFFFF0000u);
    // A half-transparent picture pixel over the black background.
    EXPECT_EQ(px[40 * 52 + 40], 0xFF404040u);
    EXPECT_EQ(px[0], 0xFF000000u); // outside the picture
}

TEST(DesignBitmap, EmptySpaceWidensTheBounds)
{
    auto d = Design({{{0, 0}, EmbStitchType::ColourChange}, {{100, 50}, EmbStitchType::Stitch}});
    auto params = EmbStitchDrawingParams::Make3D(CutOutFill(), -1, NoFlags, {});
    PrepareDrawingParamsForEmptySpaceDrawing(params, 1.2f, COneOrManyDesigns(*d));
    ASSERT_TRUE(params.boundsOverride);
    // The factor 1.2 adds a fifth of the extent on each side and not in total: 100 x 0.2 = 20
    // gives -20 to 120, and 50 x 0.2 = 10 gives -10 to 60.
    EXPECT_EQ(*params.boundsOverride, (RectI{-20, -10, 120, 60}));

    // Bounds near the ends of the 32-bit range widen without wrapping round.
    auto wide = Design({{{-2000000000, 0}, EmbStitchType::ColourChange}, {{2000000000, 50}, EmbStitchType::Stitch}});
    PrepareDrawingParamsForEmptySpaceDrawing(params, 1.2f, COneOrManyDesigns(*wide));
    ASSERT_TRUE(params.boundsOverride);
    // A fifth of 4,000,000,000 is 800,000,000, which would put the left edge at -2,800,000,000.
    // That is below the smallest 32-bit value, so it is held there, and the right edge likewise at
    // the largest.
    EXPECT_EQ(params.boundsOverride->left, INT32_MIN);
    EXPECT_EQ(params.boundsOverride->right, INT32_MAX);
}

TEST(DesignBitmap, BoundsBeyondTheIntegerRangeDrawNothing)
{
    auto d = Design({{{0, 0}, EmbStitchType::ColourChange}, {{100, 50}, EmbStitchType::Stitch}});
    auto params = EmbStitchDrawingParams::Make3D(CutOutFill(), -1, NoFlags, {});
    std::vector<uint32_t> px;
    CommonTypes::SizeI size;
    // Each rectangle has corners that fit in 32 bits but one side that does not: 4,000,000,000
    // wide, 2,147,483,648 wide, which is one too many, and 3,000,000,000 high.
    for (const RectI& bounds : {RectI{-2000000000, 0, 2000000000, 50}, RectI{INT32_MIN, 0, 0, 50},
                                RectI{0, -1500000000, 10, 1500000000}}) {
        params.boundsOverride = bounds;
        // The zoom is tiny on purpose: 4,000,000,000 x 0.000001 is only 4000 pixels, so the result
        // is empty because of the extent and not because of the picture's size.
        Make3dBitmapFromDesigns(COneOrManyDesigns(*d), params, 1e-6f, px, size, 7u, nullptr);
        EXPECT_EQ(size, (CommonTypes::SizeI{0, 0}));
        BitmapFromDesignTransform mapping;
        // The placement computed on its own must agree with what the drawing call reports for the
        // same bounds and zoom.
        EXPECT_EQ(Make3dBitmapPlacement(bounds, 1e-6f, mapping), (CommonTypes::SizeI{0, 0}));
        // With the size given by the caller the buffer still has that size and holds the
        // background only.
        Make3dBitmapFromDesigns(COneOrManyDesigns(*d), params, 64, 64, px, 7u, nullptr);
        EXPECT_EQ(px, std::vector<uint32_t>(64 * 64, 7u));
    }
}

TEST(ThreadEffectInfo, GlowAndSunlightThreadsIncludingSecondThreads)
{
    QorTest::ScratchFolder folder;
    // The first two fields of a line are matched with the thread's serial number and manufacturer;
    // the last is 1 for the glow thread and 0 for the sunlight thread.
    const std::string path = folder.write("AlternativeColour.txt", "N1,Glow,1,2,3,1\nS1,Sun,4,5,6,0\n");
    QorTest::InstallSettings({{"SysAlternativeColours", std::wstring(path.begin(), path.end())}});
    // All three threads have the same colour, so only the serial number and the manufacturer name
    // can tell them apart.
    CEmbThread night = Plain(0), sun = Plain(0), plain = Plain(0);
    night.serialNumber = "N1", night.manufacturerName = "Glow";
    sun.serialNumber = "S1", sun.manufacturerName = "Sun";

    auto both = Design({{{0, 0}, EmbStitchType::ColourChange}}, night);
    both->AddColourStitch(sun, {0, 0}, true, true);
    auto info = CThreadEffectInfo::PrepareNewThreadEffectInfo(*both, false);
    // The result is a set of bits: 1 for a glow thread and 2 for a sunlight thread, so a design
    // with both gives 3.
    EXPECT_EQ(CThreadEffectInfo::DesignContainsGlowThread(both.get(), info.get()), 3u);

    // The sunlight thread as the second thread of a dual needle still counts.
    auto dual = std::make_shared<CE_DualNeedle>();
    // The block's own thread is ordinary, so the 2 expected below can come only from the second
    // thread inside the effect.
    dual->secondThread = sun;
    plain.colourEffect = dual;
    auto second = Design({{{0, 0}, EmbStitchType::ColourChange}}, plain);
    info = CThreadEffectInfo::PrepareNewThreadEffectInfo(*second, false);
    EXPECT_EQ(CThreadEffectInfo::DesignContainsGlowThread(second.get(), info.get()), 2u);
}

namespace {

using QorTest::SeededDesign;

// Folds a picture into one number: each byte is combined by exclusive or and then multiplied by a
// prime, so the order of the pixels matters as well as their values. Bytes are taken by shifting,
// lowest first, which makes the result independent of the machine's byte order. The pinned values
// depend on every constant here.
uint64_t Checksum(const std::vector<uint32_t>& px)
{
    uint64_t h = 1469598103934665603ull;
    for (uint32_t v : px)
        for (int b = 0; b < 4; ++b)
            h = (h ^ ((v >> (8 * b)) & 0xFF)) * 1099511628211ull;
    // The pixel count goes in last, so the length of the picture is part of the number too.
    return h ^ px.size();
}

} // namespace

TEST(DesignBitmap, SeededDesignPicturesInEveryModeAreExact)
{
    // Pixel-exact pins over many stitches; any change of arithmetic or order shows here.
    const auto d = SeededDesign();
    // Glow colour without an alternative colour draws the albedo picture.
    const uint64_t expected[7] = {13718949936659479496ull, 8496616451853206594ull, 10522560061350593870ull,
                                  9121012231413442282ull,  1355122226954807917ull, 11261486610395355291ull,
                                  8496616451853206594ull};
    // The mode is also the index into the table. Entries 1 and 6 are the same number, as the glow
    // mode falls back to the albedo picture here.
    for (int mode = 0; mode <= 6; ++mode) {
        auto params = EmbStitchDrawingParams::Make3D(CutOutFill(), -1, NoFlags, {});
        params.renderMode = mode;
        std::vector<uint32_t> px;
        Make3dBitmapFromDesigns(COneOrManyDesigns(*d), params, 203, 157, px, 0x40302010u, nullptr);
        EXPECT_EQ(Checksum(px), expected[mode]) << "mode " << mode;
    }
}

TEST(DesignBitmap, PicturesDrawnInBandsEqualTheOneThreadPicture)
{
    // Bands draw the stitches that reach them and write only their rows; any state not
    // carried over shows here.
    const auto d = SeededDesign();
    for (int mode = 0; mode <= 6; ++mode) {
        // The sizes include a low, wide picture and a tall, narrow one, each with and without a
        // level of detail, so bands of different heights are cut through the same stitches.
        for (const auto& [w, h, detail] : {std::tuple{203, 157, 0.0f}, std::tuple{96, 700, 0.0f},
                                           std::tuple{203, 157, 2.0f}, std::tuple{96, 700, 3.0f}}) {
            auto params = EmbStitchDrawingParams::Make3D(CutOutFill(), -1, NoFlags, {});
            params.renderMode = mode;
            params.levelOfDetailPixels = detail;
            // One thread draws the reference that the banded pictures are compared with.
            params.maxThreads = 1;
            std::vector<uint32_t> single;
            Make3dBitmapFromDesigns(COneOrManyDesigns(*d), params, w, h, single, 0x40302010u, nullptr);
            // Neither 2, 3 nor 7 divides 157 rows evenly, for example 157 = 7 x 22 + 3, so bands
            // of unequal height are covered as well.
            for (int32_t threads : {0, 2, 3, 7}) {
                params.maxThreads = threads;
                std::vector<uint32_t> banded;
                Make3dBitmapFromDesigns(COneOrManyDesigns(*d), params, w, h, banded, 0x40302010u, nullptr);
                ASSERT_EQ(banded.size(), single.size());
                EXPECT_TRUE(banded == single) << "mode " << mode << " threads " << threads << " size " << w << 'x' << h
                                              << " detail " << detail;
            }
        }
    }
}

TEST(DesignBitmap, PureFilteredPicturesDrawnInBandsEqualTheOneThreadPicture)
{
    // A filtered picture walks in one thread unless its filter is pure; a pure one in
    // bands must leave out the same stitches with the same joins. A filter that skips
    // runs of stitches and a whole colour block shows both.
    const auto d = SeededDesign();
    // Keeps a stitch by its index and colour block alone, with no state, so the answer does not
    // depend on the order of calls. It drops the whole of block 1 and every third run of 23 in a
    // group of four, such as stitches 46 to 68.
    const Qh4::Drawing::StitchFilter filter = [](int i, int colour) { return colour != 1 && (i / 23) % 4 != 2; };
    for (int mode = 0; mode <= 6; ++mode) {
        for (const auto& [w, h] : {std::pair{203, 157}, std::pair{96, 700}}) {
            auto params = EmbStitchDrawingParams::Make3D(CutOutFill(), -1, NoFlags, {});
            params.renderMode = mode;
            params.stitchFilter = filter;
            std::vector<uint32_t> single, unfiltered;
            Make3dBitmapFromDesigns(COneOrManyDesigns(*d), params, w, h, single, 0x40302010u, nullptr);
            // Set only after the reference is drawn, so that one comes from the single-thread walk
            // and the pictures in the loop may be drawn in bands.
            params.stitchFilterIsPure = true;
            for (int32_t threads : {0, 2, 3, 7}) {
                params.maxThreads = threads;
                std::vector<uint32_t> banded;
                Make3dBitmapFromDesigns(COneOrManyDesigns(*d), params, w, h, banded, 0x40302010u, nullptr);
                EXPECT_TRUE(banded == single) << "mode " << mode << " threads " << threads << " size " << w << 'x' << h;
            }
            // One mode is enough to show that the filter has an effect; without that, equal
            // pictures would prove little.
            if (mode == 0) {
                // The filter leaves stitches out at all.
                params.stitchFilter = {};
                Make3dBitmapFromDesigns(COneOrManyDesigns(*d), params, w, h, unfiltered, 0x40302010u, nullptr);
                EXPECT_FALSE(unfiltered == single);
            }
        }
    }
}

namespace {

// The seeded design's stitches with a thread effect on every colour block but one: twin
// and dual needles (two passes, the dual ones shuffled), a felting needle (squares spread
// around), puffy foam (a height), a wing needle (holes) and a variegated second thread;
// with a cut-out appliqué piece in the third block if asked (the walk paints it itself).
std::shared_ptr<CEmbSubDesign> EffectsDesign(bool applique = false)
{
    const auto seeded = SeededDesign();
    auto d = std::make_shared<CEmbSubDesign>();
    // Counts the colour stitches met so far. While the stitches of a block are copied it is one
    // more than that block's index.
    size_t block = 0;
    for (const CEmbStitch& s : seeded->stitches) {
        if (s.stitchType != EmbStitchType::ColourChange) {
            d->AddStitch(s);
            // A count of 3 means the third block. The piece goes in at the first point where the
            // new design's length is a multiple of 7, so it comes after stitches already sewn.
            if (applique && block == 3 && d->stitches.size() % 7 == 0) {
                AppliqueData piece;
                piece.shapes = {{{{-150, -120}, true}, {{90, -120}, true}, {{90, 160}, true}, {{-150, 0}, true}, {{-150, -120}, true}}};
                piece.type = AppliqueType::CutOutApplique;
                CEmbStitch a(s.pt, EmbStitchType::Applique, true, true);
                a.stitchData = std::make_unique<AppliqueData>(piece);
                d->AddStitch(std::move(a));
                // The parameter also serves as a note that a piece is still due; clearing it keeps
                // the design to one piece.
                applique = false;
            }
            continue;
        }
        // The count has not been raised yet, so it is the index of the block that starts here.
        CEmbThread t = seeded->GetColour(block);
        // The exclusive or gives each block's second thread its own colour: 0x30C0E0 for block 0
        // and 0x21D1F1 for block 1. A pass drawn with another block's thread would therefore show.
        CEmbThread second = Plain(0x30C0E0u ^ uint32_t(block * 0x111111u), 30);
        // Block 6 has a twin needle, so this is where the second pass is sewn with a thread of two
        // colours.
        if (block == 6)
            second.colours = {{0xC02040, 30}, {0x20E0E0, 50}};
        // The switch uses the old count and raises it at once, so inside the cases the count is
        // already one higher than the block's index.
        switch (block++ % 8) {
        case 0:
        case 6: {
            auto twin = std::make_shared<CE_TwinNeedle>();
            // Because of that raise, a count of 1 here means block 0. It gets a gap of 25, and the
            // other twin blocks get 60.
            twin->width = uint16_t(block == 1 ? 25 : 60);
            twin->secondThread = second;
            t.colourEffect = twin;
            break;
        }
        case 1:
        case 5: {
            auto dual = std::make_shared<CE_DualNeedle>();
            dual->secondThread = second;
            t.colourEffect = dual;
            break;
        }
        case 2: {
            auto felt = std::make_shared<CE_FeltingNeedle>();
            felt->colour = 0x4080C0;
            t.colourEffect = felt;
            break;
        }
        case 3: {
            auto foam = std::make_shared<CE_PuffyFoam>();
            foam->height = 40;
            t.colourEffect = foam;
            break;
        }
        case 4: {
            auto wing = std::make_shared<CE_WingNeedle>();
            wing->width = 20;
            t.colourEffect = wing;
            break;
        }
        // Index 7 of each eight keeps its thread without an effect, so ordinary drawing takes
        // place between effect blocks.
        default:
            break;
        }
        d->AddColourStitch(t, s.pt, true, true);
    }
    return d;
}

} // namespace

TEST(DesignBitmap, EffectsDesignPicturesInEveryModeAreExactAndEqualInBands)
{
    // Texture channels and effects are drawn pass by pass; bands note every pass's
    // stitches with its own drawer, renderer and state. With an appliqué piece every band
    // walks the whole design instead. Glow colour without an alternative colour draws the
    // albedo picture.
    const uint64_t expected[2][7] = {{4843496197541894292ull, 10928014578872512491ull, 8939476230852954277ull,
                                      324742236410395740ull, 16588500164158642506ull, 4225001751684419280ull,
                                      10928014578872512491ull},
                                     {16896839602711304211ull, 14479794565697259567ull, 8939029484641445443ull,
                                      204602713707876251ull, 1111570027517702679ull, 11093386964527797545ull,
                                      14479794565697259567ull}};
    // False and true choose the row of the table: row 0 is the design without the appliqué piece
    // and row 1 the design with it.
    for (const bool applique : {false, true}) {
        const auto d = EffectsDesign(applique);
        for (int mode = 0; mode <= 6; ++mode) {
            // The second size also turns the effects by 30 degrees, which gives the needle offsets
            // both an x and a y part.
            for (const auto& [w, h, angle] : {std::tuple{203, 157, 0}, std::tuple{96, 700, 30}}) {
                auto params = EmbStitchDrawingParams::Make3D(CutOutFill(), -1, NoFlags, {});
                params.renderMode = mode;
                params.effectAngle = angle;
                params.maxThreads = 1;
                std::vector<uint32_t> single;
                Make3dBitmapFromDesigns(COneOrManyDesigns(*d), params, w, h, single, 0x40302010u, nullptr);
                // The pinned numbers belong to the 203 x 157 picture at angle 0; the other size is
                // checked only against its own one-thread picture.
                if (angle == 0) {
                    EXPECT_EQ(Checksum(single), expected[applique][mode]) << "mode " << mode << " appliqué " << applique;
                }
                for (int32_t threads : {0, 3, 7}) {
                    params.maxThreads = threads;
                    std::vector<uint32_t> banded;
                    Make3dBitmapFromDesigns(COneOrManyDesigns(*d), params, w, h, banded, 0x40302010u, nullptr);
                    EXPECT_TRUE(banded == single) << "mode " << mode << " threads " << threads << " size " << w << 'x'
                                                  << h << " appliqué " << applique;
                }
            }
        }
    }
}

TEST(DesignBitmap, APixelWindowIsDrawnAsTheWholePictureHasIt)
{
    // A window of the picture (a page showing part of a design) skips what lies outside
    // it: inside, every pixel equals the whole drawing's, on one thread and in bands; an
    // empty window draws nothing.
    const std::vector<std::shared_ptr<CEmbSubDesign>> designs{SeededDesign(), EffectsDesign(false),
                                                              EffectsDesign(true)};
    // The list covers a window larger than some of the pictures, one sticking out on both sides
    // but a single row high, one a single column wide, ones near the far edges and one of zero
    // width.
    const std::vector<RectI> windows{{0, 0, 400, 1000},  {10, 20, 90, 60},   {-30, 40, 5000, 41}, {77, -5, 78, 3000},
                                     {150, 100, 203, 157}, {0, 300, 96, 700}, {40, 40, 40, 90}};
    for (size_t k = 0; k < designs.size(); ++k) {
        const auto& d = designs[k];
        for (int mode : {0, 1, 4}) {
            for (const auto& [zoom, detail] : {std::pair{0.35f, 0.0f}, std::pair{1.1811024f, 0.0f},
                                               std::pair{0.6f, 2.0f}}) {
                auto params = EmbStitchDrawingParams::Make3D(CutOutFill(), -1, NoFlags, {});
                params.renderMode = mode;
                params.levelOfDetailPixels = detail;
                params.maxThreads = 1;
                std::vector<uint32_t> whole;
                CommonTypes::SizeI size;
                Make3dBitmapFromDesigns(COneOrManyDesigns(*d), params, zoom, whole, size, 0x40302010u, nullptr);
                for (const RectI& window : windows) {
                    for (int32_t threads : {1, 0, 3}) {
                        params.maxThreads = threads;
                        // The window is set for this call only and reset after it; the reference
                        // picture was drawn without one.
                        params.pixelWindow = window;
                        std::vector<uint32_t> part;
                        CommonTypes::SizeI partSize;
                        Make3dBitmapFromDesigns(COneOrManyDesigns(*d), params, zoom, part, partSize, 0x40302010u,
                                                nullptr);
                        params.pixelWindow.reset();
                        // A window does not crop: the size and the buffer remain those of the
                        // whole picture, so the same index addresses the same pixel in both.
                        ASSERT_EQ(partSize.width, size.width);
                        ASSERT_EQ(partSize.height, size.height);
                        ASSERT_EQ(part.size(), whole.size());
                        size_t differing = 0, inside = 0;
                        // The window may reach outside the picture, so it is first cut to it. The
                        // window -30 to 5000 becomes 0 to the picture's width.
                        for (int y = std::max(window.top, 0); y < std::min(window.bottom, size.height); ++y)
                            for (int x = std::max(window.left, 0); x < std::min(window.right, size.width); ++x) {
                                const size_t i = size_t(y) * size_t(size.width) + size_t(x);
                                ++inside;
                                differing += part[i] != whole[i];
                            }
                        EXPECT_EQ(differing, 0u) << "design " << k << " mode " << mode << " zoom " << zoom
                                                 << " window " << window.left << ',' << window.top << ','
                                                 << window.right << ',' << window.bottom << " threads " << threads;
                        // This happens for the window of zero width and for windows wholly outside
                        // a small picture. With nothing to show, every pixel must keep the
                        // background.
                        if (inside == 0) {
                            EXPECT_TRUE(std::all_of(part.begin(), part.end(),
                                                    [](uint32_t p) { return p == 0x40302010u; }));
                        }
                    }
                }
            }
        }
    }
}

TEST(DesignBitmap, LevelOfDetailChangesOnlyShadedPicturesBelowItsScale)
{
    const auto d = SeededDesign();
    // Draws the seeded design with everything fixed except mode, size and level of detail, so any
    // difference between two results comes from those.
    const auto draw = [&](int mode, int w, int h, float detail) {
        auto params = EmbStitchDrawingParams::Make3D(CutOutFill(), -1, NoFlags, {});
        params.renderMode = mode;
        params.levelOfDetailPixels = detail;
        std::vector<uint32_t> px;
        Make3dBitmapFromDesigns(COneOrManyDesigns(*d), params, w, h, px, 0x40302010u, nullptr);
        return px;
    };
    // At 203 x 157 a section step is 0.75 pixels: shaded marks of up to three sections.
    EXPECT_NE(Checksum(draw(Shaded, 203, 157, 2.0f)), Checksum(draw(Shaded, 203, 157, 0.0f)));
    // The texture modes carry data and not a shaded look, and the level of detail must leave them
    // pixel for pixel the same.
    for (int mode = Albedo; mode <= GlowColour; ++mode)
        EXPECT_TRUE(draw(mode, 203, 157, 2.0f) == draw(mode, 203, 157, 0.0f)) << "mode " << mode;
    // Ten times larger a step is 7.5 pixels: every section is drawn as it is.
    EXPECT_TRUE(draw(Shaded, 2030, 1570, 2.0f) == draw(Shaded, 2030, 1570, 0.0f));
}

TEST(DesignBitmap, BandsOfADesignLongerThanOneChunkOfNotedStitchesEqualTheOneThreadPicture)
{
    // Bands draw the noted stitches a chunk at a time; state must carry over the
    // chunk boundaries and the thread changes inside a chunk.
    auto d = std::make_shared<CEmbSubDesign>();
    // The generator is written out with a fixed seed, so the same design arises on every platform
    // and run.
    uint32_t seed = 987;
    const auto next = [&seed](int range) {
        seed = seed * 1103515245u + 12345u;
        // The lowest 8 bits are dropped because in a generator of this kind, with a power of two
        // as modulus, the low bits repeat after very few steps.
        return int((seed >> 8) % uint32_t(range));
    };
    // Colour stitches fall at 0, 37000, 74000, 111000 and 148000, so there are five blocks and
    // their changes lie at uneven places.
    constexpr int kStitches = 150000, kPerColour = 37000;
    PointI p{0, 0};
    for (int i = 0; i < kStitches; ++i) {
        // Each step is between -40 and 40 on each axis. The braces guarantee that x is worked out
        // before y, so the two calls to the generator always come in the same order.
        p = {std::clamp(p.x + next(81) - 40, -300, 300), std::clamp(p.y + next(81) - 40, -900, 900)};
        if (i % kPerColour == 0) {
            CEmbThread t = Plain(0x203040u * uint32_t(i / kPerColour + 1), 40);
            // The second block, stitches 37000 to 73999, uses a thread of three colours, whose
            // place in the colour sequence has to carry over from one stitch to the next.
            if (i / kPerColour == 1)
                t.colours = {{0x2040C0, 40}, {0xE0E020, 60}, {0x20E020, 25}};
            d->AddColourStitch(t, p, true, true);
        } else {
            d->AddStitch(CEmbStitch(p, EmbStitchType::Stitch, true, true));
        }
    }
    for (int mode : {int(Shaded), int(NormalMap)}) {
        auto params = EmbStitchDrawingParams::Make3D(CutOutFill(), -1, NoFlags, {});
        params.renderMode = mode;
        params.maxThreads = 1;
        std::vector<uint32_t> single, banded;
        Make3dBitmapFromDesigns(COneOrManyDesigns(*d), params, 48, 160, single, 0u, nullptr);
        params.maxThreads = 3;
        Make3dBitmapFromDesigns(COneOrManyDesigns(*d), params, 48, 160, banded, 0u, nullptr);
        EXPECT_TRUE(banded == single) << "mode " << mode;
    }
}

TEST(DrawEmbDesign3D, NoiseSkipEqualsThatManyDraws)
{
    // The counts take in none, one, a power of two, numbers with several bits set and one too
    // large to be covered by small cases alone.
    for (uint64_t count : {0ull, 1ull, 2ull, 11ull, 64ull, 1000003ull}) {
        // Both generators start from the same seed, so equal states afterwards mean that skipping
        // gives the same noise as drawing.
        CDrawEmbDesign3D::Rand64 drawn{77u}, skipped{77u};
        for (uint64_t i = 0; i < count; ++i)
            drawn();
        skipped.Skip(count);
        EXPECT_EQ(drawn.m_seed, skipped.m_seed) << count;
    }
}

TEST(SinglePixelBitmap, SeededDesignFlatPicturesAreExact)
{
    const auto d = SeededDesign();
    std::vector<uint32_t> px;
    // This pins the form with a given size on a half-transparent background, with lines only; the
    // second call pins the zoom form with needle points of size 7.5.
    MakeSinglePixel2dBitmapFromDesign(*d, 211, 163, false, px, 0x80402010u, nullptr, 0);
    EXPECT_EQ(Checksum(px), 4616028654635881323ull);
    CommonTypes::SizeI size{};
    MakeSinglePixel2dBitmapFromDesign(*d, 0.37f, false, px, size, 0u, nullptr, 7.5f);
    EXPECT_EQ(Checksum(px), 8854815133108418604ull);
}

TEST(SinglePixelBitmap, SeededFlatPicturesWithRowsOfWholeCacheSetsAreExact)
{
    // Widths of a multiple of 64 pixels take the padded drawing path: lines, needle
    // points and appliqué pieces must land exactly as at any other width.
    const auto d = SeededDesign();
    AppliqueData piece;
    // A closed triangle larger than most single stitches, so that the piece crosses many rows of
    // the padded picture.
    piece.shapes = {{{{-200, -150}, true}, {{250, -100}, true}, {{150, 200}, true}, {{-200, -150}, true}}};
    piece.type = AppliqueType::CutOutApplique;
    CEmbStitch s({0, 0}, EmbStitchType::Applique, true, true);
    s.stitchData = std::make_unique<AppliqueData>(piece);
    // Inserts the one stitch at index 30, so lines are drawn both before and after the piece and
    // the order is part of the pinned picture.
    d->InsertStitchesAt(&s, 1, 30);
    std::vector<uint32_t> px;
    MakeSinglePixel2dBitmapFromDesign(*d, 256, 192, true, px, 0x80402010u, nullptr, 0);
    EXPECT_EQ(Checksum(px), 12041640942861549830ull);
    // 128 is again a multiple of 64. This call leaves the piece out and draws needle points
    // instead, on an empty background.
    MakeSinglePixel2dBitmapFromDesign(*d, 128, 97, false, px, 0u, nullptr, 2.5f);
    EXPECT_EQ(Checksum(px), 7645001208821244872ull);
}

TEST(SinglePixelBitmap, LinesOfEverySlopeAndLengthMatchTheClosedFormPixels)
{
    // Out from the centre and back along every slope up to the reach, both ways round,
    // over pixels already drawn: pixel i of A major steps has minor offset
    // floor((2 B i + A) / 2 A), x major only when strictly longer in x. Reach 63 makes
    // the picture 128 wide, which takes the padded path.
    for (const int reach : {40, 63}) {
        auto d = Design({{{0, 0}, EmbStitchType::ColourChange}}, Plain(0x3080F0));
        std::vector<PointI> ends;
        // Visits the multiples of 5 and the value after each, such as -40, -39, -35, -34, which
        // keeps the number of lines moderate while odd and even offsets both occur.
        for (int dy = -reach; dy <= reach; dy += (dy % 5 == 0 ? 1 : 4))
            for (const int dx : {-reach, -reach + 1, -17, -3, -1, 0, 1, 2, 5, 16, reach - 2, reach})
                ends.push_back({dx, dy}), ends.push_back({dy, dx});
        for (const PointI& e : ends) {
            d->AddStitch(CEmbStitch(e, EmbStitchType::Stitch, true, true));
            d->AddStitch(CEmbStitch({0, 0}, EmbStitchType::Stitch, true, true));
        }
        std::vector<uint32_t> px(3, 7u);
        CommonTypes::SizeI size;
        MakeSinglePixel2dBitmapFromDesign(*d, 1.0f, false, px, size, 0x80402010u, nullptr, 0);
        // The design spans 2 x reach units and gets the margin of 2, which gives 82 pixels for a
        // reach of 40 and 128 for 63.
        const int W = 2 * reach + 2;
        ASSERT_EQ(size, (CommonTypes::SizeI{W, W}));

        std::vector<uint32_t> expected(size_t(W) * size_t(W), 0x80402010u);
        // The channels of 0x3080F0 from the lowest byte up, with full alpha last.
        const uint32_t colour[4] = {0xF0, 0x80, 0x30, 0xFF};
        // Blends one pixel as the flat drawing does, by (colour x 255 + old + 128) >> 8 in each
        // channel. Red over the background is (61200 + 16 + 128) >> 8 = 239 the first time and
        // (61200 + 239 + 128) >> 8 = 240 the second, so the number of passes over a pixel matters.
        const auto over = [&](int x, int y) {
            uint32_t& p = expected[size_t(y) * size_t(W) + size_t(x)];
            uint32_t v = 0;
            for (int b = 0; b < 4; ++b)
                v |= ((colour[b] * 255 + ((p >> (8 * b)) & 0xFF) + 128) >> 8) << (8 * b);
            p = v;
        };
        const auto line = [&](PointI a, PointI b) {
            const int adx = std::abs(b.x - a.x), ady = std::abs(b.y - a.y);
            const int sx = b.x < a.x ? -1 : 1, sy = b.y < a.y ? -1 : 1;
            // Equal lengths count as y major, as the comparison is strict.
            const bool xMajor = ady < adx;
            const int A = xMajor ? adx : ady, B = xMajor ? ady : adx;
            for (int i = 0; i <= A; ++i) {
                // The offset is rounded to the nearest pixel with halves going up: for A = 2, B =
                // 1 and i = 1 it is (2 + 2) / 4 = 1. A line of no length, which occurs for the end
                // (0, 0), would divide by zero and gives its single pixel instead.
                const int minor = A == 0 ? 0 : (2 * B * i + A) / (2 * A);
                const int along = xMajor ? a.x + sx * i : a.y + sy * i, across = xMajor ? a.y + sy * minor : a.x + sx * minor;
                // Adding the reach brings the smallest coordinate to 0, and 1 more leaves the
                // margin.
                over((xMajor ? along : across) + reach + 1, (xMajor ? across : along) + reach + 1);
            }
        };
        // Repeats the lines in sewing order, out and back. Both ends of a line are drawn, so a
        // shared end point is blended twice, and leaving one out would change its colour.
        for (const PointI& e : ends) {
            line({0, 0}, e);
            line(e, {0, 0});
        }
        ASSERT_EQ(px.size(), expected.size());
        // Wrong pixels are counted, so a failure reports one number instead of one message for
        // each pixel.
        size_t wrong = 0;
        for (size_t i = 0; i < px.size(); ++i)
            wrong += px[i] != expected[i];
        EXPECT_EQ(wrong, 0u) << "reach " << reach;
    }
}

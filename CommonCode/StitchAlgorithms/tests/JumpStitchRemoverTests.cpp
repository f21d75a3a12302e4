// Long-stitch hiding on both stitch models, and the hook the design model calls.
#include "StitchAlgorithms/JumpStitchRemover.h"
#include "StitchAlgorithms/JumpStitchRemoverQh4.h"

#include "StitchAlgorithmsTestSupport.h"

#include "Fundamentals/OneOrManyDesigns.h"
#include "Qh4/Drawing/DesignBitmap.h"
#include "Qh4/Emb/HideIrrelevantLongStitches.h"
#include "Qh4/Emb/Qh4DesignData.h"
#include "Qh4/Emb/SubDesignQueries.h"
#include "StitchFormatsDesign/DesignRecordLoadSave.h"
#include "StitchFormats/LoadSave.h"

#include <gtest/gtest.h>

using namespace StitchAlgorithmsTest;
using namespace QorSoftware;
using QorSoftware::StitchAlgorithms::HideIrrelevantLongStitches;

namespace {

std::vector<uint8_t> FlagsOf(const CEmbSubDesign& d)
{
    std::vector<uint8_t> flags{9};
    HideIrrelevantLongStitches(static_cast<const Qh4::IEmbSubDesign&>(d), flags);
    return flags;
}

std::vector<uint8_t> FlagsOf(const CSimpleDesign& d)
{
    std::vector<uint8_t> flags{9};
    HideIrrelevantLongStitches(static_cast<const IDesign&>(d), flags);
    return flags;
}

// A run of n stitches of `step` along +x after a colour change at the origin.
std::vector<S> StraightRun(int n, int step)
{
    std::vector<S> v{{'c', 0, 0}};
    for (int i = 1; i <= n; ++i)
        v.push_back({'s', i * step, 0});
    return v;
}

CEmbSubDesign SubDesignOf(const std::vector<S>& v)
{
    CEmbSubDesign d;
    for (const S& s : v) {
        if (s.kind == 'c')
            d.AddColourStitch(Thread("1"), {s.x, s.y}, true, true);
        else
            d.AddStitch(CEmbStitch({s.x, s.y},
                                   s.kind == 't'   ? EmbStitchType::Trim
                                   : s.kind == 'p' ? EmbStitchType::Stop
                                                   : EmbStitchType::Stitch,
                                   true, true));
    }
    return d;
}

} // namespace

TEST(LongStitchHiding, EmptyDesignsGiveNoFlagsAndEveryDesignOneFlagPerStitch)
{
    EXPECT_TRUE(FlagsOf(CEmbSubDesign{}).empty());
    EXPECT_TRUE(FlagsOf(CSimpleDesign{}).empty());
    const auto d = SubDesign({{'c', 0, 0}, {'s', 10, 0}, {'t', 10, 0}, {'s', 900, 0}, {'p', 900, 0}});
    EXPECT_EQ(FlagsOf(d).size(), d.stitches.size());
}

TEST(LongStitchHiding, LengthLimitOfTheGroup)
{
    struct Case {
        const char* what;
        std::vector<S> stitches;
        size_t index;
        uint8_t drawn;
    };
    auto withTail = [](int n, int step, int tail) {
        auto v = StraightRun(n, step);
        v.push_back({'s', n * step + tail, 0});
        return v;
    };
    const Case cases[] = {
        {"first stitch of exactly 45 mm", {{'c', 0, 0}, {'s', 450, 0}}, 1, 1},
        {"first stitch just over 45 mm", {{'c', 0, 0}, {'s', 451, 0}}, 1, 0},
        {"average 20 gives the lower bound 125, not 60", withTail(5, 20, 126), 6, 0},
        {"124 after an average of 20 stays", withTail(5, 20, 124), 6, 1},
        {"average 200 gives the upper bound 450, not 600", withTail(5, 200, 451), 6, 0},
        {"450 after an average of 200 stays", withTail(5, 200, 450), 6, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FlagsOf(SubDesignOf(c.stitches))[c.index], c.drawn) << c.what;
        // The legacy list follows the same rule.
        CSimpleDesign legacy;
        for (const S& s : c.stitches) {
            if (s.kind == 'c') {
                legacy.AddColourStitch(Colour("1"), {s.x, s.y}, false);
            } else {
                CAbsStitch a;
                a.position = {s.x, s.y};
                legacy.AddStitch(a);
            }
        }
        EXPECT_EQ(FlagsOf(legacy)[c.index], c.drawn) << c.what << " (legacy)";
    }
}

TEST(LongStitchHiding, LoneLinesAndOpenLines)
{
    // A line closed by a stop forms a group alone: one stitch of at most 8 mm stays.
    EXPECT_EQ(FlagsOf(SubDesign({{'c', 0, 0}, {'s', 80, 0}, {'p', 80, 0}})), (std::vector<uint8_t>{1, 1, 1}));
    EXPECT_EQ(FlagsOf(SubDesign({{'c', 0, 0}, {'s', 81, 0}, {'p', 81, 0}})), (std::vector<uint8_t>{1, 0, 1}));
    EXPECT_EQ(FlagsOf(SubDesign({{'c', 0, 0}, {'s', 81, 0}, {'s', 162, 0}, {'p', 162, 0}})),
              (std::vector<uint8_t>{1, 1, 1, 1}));
    // Still open when the design ends: left drawn whatever its length.
    EXPECT_EQ(FlagsOf(SubDesign({{'c', 0, 0}, {'s', 300, 0}})), (std::vector<uint8_t>{1, 1}));
}

TEST(LongStitchHiding, SatinRowsKeepTheirLongStitchesAndTheEntryJumpIsHidden)
{
    // Rows of 200 units that each turn back on the one before form one group and stay
    // drawn (alone, each would be a lone stitch over 8 mm). The entry move of 420 does
    // not turn back on a row of similar length: a lone line over 8 mm, hidden.
    std::vector<S> v{{'c', 0, 0}, {'s', 10, 0}, {'s', 20, 0}, {'p', 20, 0}, {'s', 440, 0}};
    for (int row = 0; row < 8; ++row)
        v.push_back({'s', row % 2 == 0 ? 240 : 440, 5 * (row + 1)});
    v.push_back({'p', 440, 40});
    const auto flags = FlagsOf(SubDesignOf(v));
    for (size_t i = 5; i + 1 < v.size(); ++i)
        EXPECT_EQ(flags[i], 1) << i;
    EXPECT_EQ(flags[4], 0);
}

TEST(LongStitchHiding, CommandsStayDrawnAndTravelAfterATrimIsHidden)
{
    // After a trim, 101 units along an axis is travel: hidden with the stitch ending it.
    const auto travel = SubDesign({{'c', 0, 0}, {'s', 10, 0}, {'s', 20, 0}, {'t', 20, 0}, {'s', 121, 0},
                                   {'s', 125, 0}, {'s', 130, 0}, {'a', 130, 0}, {'p', 130, 0}});
    EXPECT_EQ(FlagsOf(travel), (std::vector<uint8_t>{1, 1, 1, 1, 0, 0, 1, 1, 1}));
    // 100 units is not travel: the coordinate sum must reach 101.
    const auto near = SubDesign({{'c', 0, 0}, {'s', 10, 0}, {'s', 20, 0}, {'t', 20, 0}, {'s', 120, 0},
                                 {'s', 125, 0}});
    EXPECT_EQ(FlagsOf(near), (std::vector<uint8_t>(6, 1)));
}

TEST(LongStitchHiding, LegacyTrimHidesTheJumpsAfterItAndTheStitchEndingThem)
{
    const auto d = Legacy({{'c', 0, 0}, {'s', 10, 0}, {'t', 10, 0}, {'j', 15, 0}, {'j', 18, 0}, {'s', 19, 0},
                           {'s', 25, 0}});
    EXPECT_EQ(FlagsOf(d), (std::vector<uint8_t>{1, 1, 1, 0, 0, 0, 1}));
    // Jumps that reach the end of the design are hidden; commands stay drawn.
    const auto tail = Legacy({{'c', 0, 0}, {'s', 10, 0}, {'p', 10, 0}, {'j', 2000, 0}, {'j', 4000, 0}});
    EXPECT_EQ(FlagsOf(tail), (std::vector<uint8_t>{1, 1, 1, 0, 0}));
    // A long run of jumps ended by a stitch is one complete stitch, measured as a whole.
    const auto jumps = Legacy({{'c', 0, 0}, {'j', 100, 0}, {'j', 200, 0}, {'j', 300, 0}, {'j', 400, 0},
                               {'j', 500, 0}, {'s', 600, 0}, {'s', 605, 0}});
    EXPECT_EQ(FlagsOf(jumps), (std::vector<uint8_t>{1, 0, 0, 0, 0, 0, 0, 1}));
}

TEST(LongStitchHiding, RunsHiddenOnInputAreDrawnAgain)
{
    // Short stitches hidden on input: two in a row are drawn again, one alone keeps
    // the decision's result (drawn here), and after a trim three hidden stitches give
    // back only the last two.
    const struct {
        std::vector<S> stitches;
        std::vector<int> hiddenOnInput;
        std::vector<uint8_t> expected;
    } cases[] = {
        {StraightRun(6, 20), {3, 4}, {1, 1, 1, 1, 1, 1, 1}},
        // A lone travel of 46 mm hidden by the decision and on input: it stays hidden;
        // hidden on input next to another hidden stitch, both come back.
        {{{'c', 0, 0}, {'s', 20, 0}, {'s', 40, 0}, {'s', 500, 0}, {'s', 520, 0}, {'s', 540, 0}}, {3}, {1, 1, 1, 0, 1, 1}},
        {{{'c', 0, 0}, {'s', 20, 0}, {'s', 40, 0}, {'s', 500, 0}, {'s', 520, 0}, {'s', 540, 0}},
         {3, 4},
         {1, 1, 1, 1, 1, 1}},
        // Directly after a colour change one hidden stitch is a run of two.
        {{{'c', 0, 0}, {'s', 460, 0}, {'s', 480, 0}, {'s', 500, 0}}, {1}, {1, 1, 1, 1}},
        // The travel after a trim and the stitch that ends it, hidden by the decision.
        {{{'c', 0, 0}, {'s', 20, 0}, {'t', 20, 0}, {'s', 300, 0}, {'s', 320, 0}, {'s', 340, 0}, {'s', 360, 0}},
         {},
         {1, 1, 1, 0, 0, 1, 1}},
        {{{'c', 0, 0}, {'s', 20, 0}, {'t', 20, 0}, {'s', 300, 0}, {'s', 320, 0}, {'s', 340, 0}, {'s', 360, 0}},
         {3, 4, 5},
         {1, 1, 1, 0, 1, 1, 1}},
    };
    for (const auto& c : cases) {
        CEmbSubDesign d = SubDesignOf(c.stitches);
        for (int i : c.hiddenOnInput)
            d.stitches[size_t(i)].visible = false;
        EXPECT_EQ(FlagsOf(d), c.expected) << testing::PrintToString(c.hiddenOnInput);
    }
}

TEST(LongStitchHiding, InPlaceFormsWriteTheFlagsAndASecondRunKeepsThem)
{
    StitchAlgorithms::InstallIrrelevantLongStitchFinder();
    // Satin rows, a lone travel of 46 mm, a trim with its travel: a second run over the
    // output changes nothing.
    std::vector<S> v = StraightRun(6, 20);
    v.push_back({'s', 580, 0});
    for (int i = 1; i <= 6; ++i)
        v.push_back({'s', 580, 20 * i});
    v.push_back({'t', 580, 120});
    v.push_back({'s', 300, 120});
    for (int i = 1; i <= 6; ++i)
        v.push_back({'s', 300 + 20 * i, 120});
    CEmbSubDesign d = SubDesignOf(v);
    Qh4::IEmbSubDesign& model = d;
    HideIrrelevantLongStitches(model);
    const auto once = VisibleFlags(d);
    EXPECT_EQ(once[7], 0);
    EXPECT_EQ(once[15], 0);
    HideIrrelevantLongStitches(model);
    EXPECT_EQ(VisibleFlags(d), once);

    CSimpleDesign legacy = Legacy({{'c', 0, 0}, {'s', 10, 0}, {'t', 10, 0}, {'j', 15, 0}, {'s', 19, 0}});
    IDesign& legacyModel = legacy;
    HideIrrelevantLongStitches(legacyModel);
    EXPECT_EQ(VisibleFlags(legacy), (std::vector<uint8_t>{1, 1, 1, 0, 0}));
    HideIrrelevantLongStitches(legacyModel);
    EXPECT_EQ(VisibleFlags(legacy), (std::vector<uint8_t>{1, 1, 1, 0, 0}));
}

TEST(LongStitchHiding, SeveralPassesAtOnceGiveWhatRunsInARowGive)
{
    StitchAlgorithms::InstallIrrelevantLongStitchFinder();
    // After a trim two travels and the stitch that ends them are hidden, three in a row,
    // so a second run draws the last two again; the other designs keep their flags.
    const std::vector<std::vector<S>> designs = {
        {{'c', 0, 0}, {'s', 20, 0}, {'t', 20, 0}, {'s', 300, 0}, {'s', 600, 0}, {'s', 620, 0}, {'s', 640, 0}},
        {{'c', 0, 0}, {'s', 20, 0}, {'s', 40, 0}, {'s', 500, 0}, {'s', 520, 0}, {'s', 540, 0}},
        StraightRun(6, 20),
        {{'c', 0, 0}, {'s', 460, 0}, {'s', 480, 0}, {'t', 480, 0}, {'s', 900, 0}, {'s', 1400, 0}, {'c', 1400, 0},
         {'s', 1900, 0}, {'s', 1920, 0}},
    };
    for (const auto& v : designs)
        for (int passes = 1; passes <= 3; ++passes) {
            CEmbSubDesign stepwise = SubDesignOf(v), atOnce = SubDesignOf(v);
            for (int k = 0; k < passes; ++k)
                HideIrrelevantLongStitches(static_cast<Qh4::IEmbSubDesign&>(stepwise));
            HideIrrelevantLongStitches(static_cast<Qh4::IEmbSubDesign&>(atOnce), passes);
            EXPECT_EQ(VisibleFlags(atOnce), VisibleFlags(stepwise)) << passes << " passes, " << v.size();
        }
    CEmbSubDesign once = SubDesignOf(designs[0]), twice = SubDesignOf(designs[0]);
    HideIrrelevantLongStitches(static_cast<Qh4::IEmbSubDesign&>(once));
    HideIrrelevantLongStitches(static_cast<Qh4::IEmbSubDesign&>(twice), 2);
    EXPECT_EQ(VisibleFlags(once), (std::vector<uint8_t>{1, 1, 1, 0, 0, 0, 1}));
    EXPECT_EQ(VisibleFlags(twice), (std::vector<uint8_t>{1, 1, 1, 0, 1, 1, 1}));
}

namespace {

// A machine file: a small block at the left, a jump of 24 mm, a small block at the right.
// The conversion into the design model drops jumps, so the travel arrives as one stitch.
std::vector<uint8_t> MachineFileWithTravel()
{
    CSimpleDesign d;
    d.AddColourStitch(Colour("1", 0x000000FF), {0, 0}, false);
    auto add = [&](int x, int y, uint8_t command) {
        CAbsStitch s;
        s.position = {x, y};
        s.command = command;
        d.AddStitch(s);
    };
    for (int i = 1; i <= 10; ++i)
        add(i % 2 == 0 ? 0 : 40, i * 4, 0);
    add(120, 40, 1);
    add(240, 40, 1);
    for (int i = 1; i <= 10; ++i)
        add(240 + (i % 2 == 0 ? 0 : 40), 40 + i * 4, 0);
    StitchFormats::CMemoryArchiverRetriever retriever;
    EXPECT_EQ(StitchFormats::Save(d, retriever, StitchFormats::Jef, nullptr, nullptr), 0);
    return retriever.Bytes(0);
}

// Whether the rendering has thread anywhere in the column at design x.
bool ColumnDrawn(const Qh4::IEmbSubDesign& design, int x)
{
    std::vector<uint32_t> pixels;
    CommonTypes::SizeI size{0, 0};
    Qh4::BitmapFromDesignTransform transform;
    const auto params = Qh4::Drawing::EmbStitchDrawingParams::Make3D(Qh4::Drawing::CutOutFill(0x0000FF00u, -1),
                                                                      -1.0f, Qh4::Drawing::NoFlags, {});
    Make3dBitmapFromDesigns(Qh4::COneOrManyDesigns(design), params, 1.0f, pixels, size, 0u, &transform);
    const auto rect = Qh4::GetBounds(design, Qh4::EGetBounds::Stitches);
    const float mx = float(x);
    bool drawn = false;
    for (int y = rect.top; y <= rect.bottom; ++y) {
        const int px = int(mx * transform.designToBitmap.scaleX + transform.designToBitmap.offsetX);
        const int py = int(float(y) * transform.designToBitmap.scaleY + transform.designToBitmap.offsetY);
        if (px >= 0 && py >= 0 && px < size.width && py < size.height)
            drawn = drawn || (pixels[size_t(py) * size_t(size.width) + size_t(px)] >> 24) != 0;
    }
    return drawn;
}

} // namespace

TEST(LongStitchHiding, LoadedMachineFileIsDrawnWithoutItsTravel)
{
    const auto bytes = MachineFileWithTravel();
    // Without the remover the loaded travel is one long stitch drawn as thread.
    StitchAlgorithms::SetIrrelevantLongStitchFinder({});
    Qh4::Qh4DesignData before;
    ASSERT_TRUE(StitchFormats::Load(bytes, L"travel.jef", before, 0, false, nullptr).Succeeded());
    ASSERT_EQ(before.subDesigns.size(), 1u);
    // The travel runs from (0, 40) to (280, 44); x 140 lies half way, between the blocks.
    EXPECT_TRUE(ColumnDrawn(*before.subDesigns[0], 140));

    StitchAlgorithms::InstallIrrelevantLongStitchFinder();
    Qh4::Qh4DesignData after;
    ASSERT_TRUE(StitchFormats::Load(bytes, L"travel.jef", after, 0, false, nullptr).Succeeded());
    ASSERT_EQ(after.subDesigns.size(), 1u);
    EXPECT_FALSE(ColumnDrawn(*after.subDesigns[0], 140));
    // The two blocks are still drawn.
    EXPECT_TRUE(ColumnDrawn(*after.subDesigns[0], 20));
    EXPECT_TRUE(ColumnDrawn(*after.subDesigns[0], 260));

    // A caller that runs its own pass has the loader skip its one.
    Qh4::Qh4DesignData skipped;
    ASSERT_TRUE(StitchFormats::Load(bytes, L"travel.jef", skipped, 0, false, nullptr,
                                    Qh4::LongStitchPass::Skip)
                    .Succeeded());
    ASSERT_EQ(skipped.subDesigns.size(), 1u);
    EXPECT_TRUE(ColumnDrawn(*skipped.subDesigns[0], 140));
}

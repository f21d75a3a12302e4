#include "CanFileManager/CreateStitches/CreateStitchesContext.h"
#include "CanFileManager/CreateStitches/PatternFillReuse.h"
#include "CanFileManager/SystemFills.h"
#include "CanFileManager/DesignObjects1.h"
#include "CanFileManager/DesignObjectsFillType.h"
#include "CanFileManager/ShapeList.h"
#include "CanFileManager/ShapeListCreateStitches.h"
#include "Qh4/Emb/EmbSubDesign.h"

#include "Platform/Foundation/tests/PythonCheck.h"
#include "Platform/Foundation/tests/TempFolder.h"
#include "CanFileManager/tests/RecordHelpers.h"
#include "Maths/LinePrimitives.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

using namespace ShapeListObjects;
using QorSoftware::Qh4::CEmbStitch;
using QorSoftware::Qh4::CEmbThread;
using QorSoftware::Qh4::EmbStitchType;

namespace {

constexpr ECurvePointType K = ECurvePointType::CornerPoint;

std::vector<PointI> Rect(int left, int top, int right, int bottom)
{
    return {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
}

std::unique_ptr<SFillStitch> Fill(const std::vector<PointI>& outline, const std::vector<std::vector<PointI>>& holes = {})
{
    const std::vector<ECurvePointType> types(outline.size(), K);
    auto f = std::make_unique<SFillStitch>(outline.data(), types.data(), int32_t(outline.size()));
    for (const auto& hole : holes) {
        const std::vector<ECurvePointType> ht(hole.size(), K);
        f->ModifyPointGroup("hole", hole.data(), ht.data(), int32_t(hole.size()), EModifyPointGroupOperation::Add);
    }
    f->angle = 0;
    f->underlay = 0;
    f->compensation = 0;
    f->pattern = 3;
    f->SetSingleDensity(4);
    return f;
}

std::vector<CEmbStitch> Stitch(const SFillStitch& fill, ICreateStitchesContext& ctx)
{
    fill.CreateStitches(ctx);
    auto buffer = fill.GetStitchBuffer();
    std::vector<CEmbStitch> out;
    for (auto* s = buffer->BeginStitch(); s != buffer->EndStitch(); ++s)
        out.push_back(*s);
    return out;
}

CEmbThread Thread(const std::string& code)
{
    CEmbThread t;
    t.manufacturerName = "Test";
    t.serialNumber = code;
    t.colours = {{0x123456, 1}};
    return t;
}

bool InsideGrown(PointI p, int left, int top, int right, int bottom, int margin)
{
    return p.x >= left - margin && p.x <= right + margin && p.y >= top - margin && p.y <= bottom + margin;
}

} // namespace

namespace {

std::vector<PointI> Shifted(std::vector<PointI> points, PointI by)
{
    for (PointI& p : points)
        p = {p.x + by.x, p.y + by.y};
    return points;
}

// The stitches of a fill sewn on its own, with or without reuse.
std::vector<CEmbStitch> Sewn(const SFillStitch& fill, bool reuse)
{
    CPatternFillReuse::SetEnabled(reuse);
    auto ctx = ICreateStitchesContext::MakeDefault(1.0, 1.0, {});
    auto stitches = Stitch(fill, *ctx);
    CPatternFillReuse::SetEnabled(true);
    return stitches;
}

void ExpectSame(const std::vector<CEmbStitch>& a, const std::vector<CEmbStitch>& b, const std::string& what)
{
    ASSERT_EQ(a.size(), b.size()) << what;
    for (size_t i = 0; i < a.size(); ++i) {
        ASSERT_EQ(a[i].pt, b[i].pt) << what << " at " << i;
        ASSERT_EQ(a[i].stitchType, b[i].stitchType) << what << " at " << i;
    }
}

} // namespace

// A fill repeating one sewn before at a whole-unit shift takes its stitches: the
// result is, stitch for stitch, what the plain path sews, for outlines with and
// without holes, at every angle and start and end index, near and far from the origin.
TEST(PatternFillStitching, RepeatedFillsAtAShiftSewAsThePlainPath)
{
    struct Shape {
        const char* what;
        std::vector<PointI> outline;
        std::vector<std::vector<PointI>> holes;
    };
    const Shape shapes[] = {
        {"square", Rect(0, 0, 40, 40), {}},
        {"triangle", {{0, 0}, {90, 10}, {30, 70}}, {}},
        {"ring", Rect(0, 0, 120, 90), {Rect(40, 30, 80, 60)}},
    };
    const PointI shifts[] = {{0, 0}, {37, -11}, {-5, 3}, {40000, 25000}, {-70001, 123}};
    const uint64_t before = CPatternFillReuse::ForThisThread()->Reused();
    for (const Shape& shape : shapes)
        for (const int angle : {0, 30, 45, 90, 135, 270})
            for (const int end : {0, 2}) {
                for (const PointI& by : shifts) {
                    std::vector<std::vector<PointI>> holes;
                    for (const auto& h : shape.holes)
                        holes.push_back(Shifted(h, by));
                    auto fill = Fill(Shifted(shape.outline, by), holes);
                    fill->tileBitmapPoint = by; // the pattern moves with the fill
                    fill->angle = angle;
                    fill->SetEndIndex(end, ESetIndexFailure::Accept);
                    const std::string what = std::string(shape.what) + " angle " + std::to_string(angle) + " end " +
                                             std::to_string(end) + " shift " + std::to_string(by.x);
                    ExpectSame(Sewn(*fill, true), Sewn(*fill, false), what);
                }
            }
    // All but the first of each set of shifts were taken over.
    EXPECT_GE(CPatternFillReuse::ForThisThread()->Reused() - before, uint64_t(3 * 6 * 2 * 3));
    // Large fills are sewn every time (the kept fills stay small).
    const uint64_t kept = CPatternFillReuse::ForThisThread()->Reused();
    for (const PointI& by : {PointI{0, 0}, PointI{10, 10}}) {
        auto large = Fill(Shifted(Rect(0, 0, 800, 600), by));
        large->tileBitmapPoint = by;
        ExpectSame(Sewn(*large, true), Sewn(*large, false), "large");
    }
    EXPECT_EQ(CPatternFillReuse::ForThisThread()->Reused(), kept);
}

// A fill database whose pattern changes between two equal fills: the second is sewn
// with the new pattern, not taken from the first.
TEST(PatternFillStitching, RepeatedFillsFollowAChangedPattern)
{
    QorSoftware::Graphics::BWMap tile(9, 4);
    tile.SetPixel(0, 0);
    tile.SetPixel(5, 2);
    {
        ISystemFills::Lock lock;
        lock.get()->SetMock([&tile](const FillMock::Data& d) {
            FillMock::Result r;
            r.count = 25;
            if (d.bitmapRequest && d.index == 21)
                r.bitmap = std::make_unique<QorSoftware::Graphics::BWMap>(tile);
            return r;
        });
    }
    auto first = Fill(Rect(0, 0, 60, 60));
    first->pattern = 22;
    const auto old = Sewn(*first, true);
    for (int y = 0; y < 4; ++y)
        tile.SetPixel(4, y);
    auto second = Fill(Rect(100, 100, 160, 160));
    second->pattern = 22;
    second->tileBitmapPoint = {100, 100};
    const uint64_t reused = CPatternFillReuse::ForThisThread()->Reused();
    ExpectSame(Sewn(*second, true), Sewn(*second, false), "changed pattern");
    EXPECT_EQ(CPatternFillReuse::ForThisThread()->Reused(), reused);
    // The changed pattern does make other stitches.
    auto again = Fill(Rect(0, 0, 60, 60));
    again->pattern = 22;
    const auto now = Sewn(*again, false);
    EXPECT_FALSE(old.size() == now.size() && std::equal(old.begin(), old.end(), now.begin(), [](auto& a, auto& b) {
                     return a.pt == b.pt;
                 }));
    ISystemFills::Lock lock;
    lock.get()->SetMock(nullptr);
}

TEST(PatternFillStitching, ASquareIsNeedledDownAndFilledRowByRow)
{
    auto fill = Fill(Rect(0, 0, 200, 200));
    auto ctx = ICreateStitchesContext::MakeDefault(1.0, 1.0, {});
    const auto stitches = Stitch(*fill, *ctx);
    ASSERT_GT(stitches.size(), 200u);
    EXPECT_EQ(stitches[0].pt, (PointI{0, 0}));
    EXPECT_EQ(stitches[0].stitchType, EmbStitchType::Stitch);
    EXPECT_TRUE(stitches[0].selected);
    EXPECT_FALSE(stitches[0].visible);
    std::set<int> rows;
    for (size_t i = 1; i < stitches.size(); ++i) {
        const PointI p = stitches[i].pt;
        EXPECT_TRUE(InsideGrown(p, 0, 0, 200, 200, 2)) << p.x << "," << p.y;
        EXPECT_LE(QorSoftware::Maths::DistanceBetween2Points(stitches[i - 1].pt, p), 121.0);
        rows.insert(p.y);
    }
    // Rows a density apart: at least one row in every eight units of height.
    for (int y = 8; y < 192; y += 8)
        EXPECT_TRUE(std::any_of(rows.begin(), rows.end(), [&](int r) { return r >= y && r < y + 8; })) << y;
}

TEST(PatternFillStitching, NeedlePointsStayWithinTheReachOfTheRounding)
{
    // How far outside its outline a fill's rounding can put a needle point, compensation
    // c: the rows are widened by c + 1 on both sides even at c = 0; when the area is
    // turned, each outline point is rounded (up to sqrt(2) / 2), the pixel line between
    // rounded points lies within half a unit of its segment, each needle point turned
    // back is rounded again (sqrt(2) / 2), and the start point's offset that places the
    // fill carries both roundings of the start point (sqrt(2)). At 0 degrees nothing is
    // turned and only the widening is left.
    for (const int angle : {0, 30, 45, 60, 90, 300}) {
        auto fill = Fill(Rect(0, 0, 200, 200));
        fill->angle = angle;
        const double widening = double(fill->compensation) + 1;
        const double reach = angle % 90 == 0 ? widening : widening + 0.5 + M_SQRT2 + M_SQRT2;
        auto ctx = ICreateStitchesContext::MakeDefault(1.0, 1.0, {});
        const auto stitches = Stitch(*fill, *ctx);
        ASSERT_GT(stitches.size(), 100u) << angle;
        double worst = 0;
        for (const auto& st : stitches) {
            const double dx = std::max({0.0, -double(st.pt.x), double(st.pt.x) - 200});
            const double dy = std::max({0.0, -double(st.pt.y), double(st.pt.y) - 200});
            worst = std::max(worst, std::hypot(dx, dy));
        }
        EXPECT_LE(worst, reach) << angle;
    }
}

TEST(PatternFillStitching, UnderlayRunsFromAndBackToTheStartPoint)
{
    auto fill = Fill(Rect(0, 0, 200, 200));
    fill->underlay = 3;
    auto ctx = ICreateStitchesContext::MakeDefault(1.0, 1.0, {});
    const auto stitches = Stitch(*fill, *ctx);
    ASSERT_GT(stitches.size(), 400u);
    // The underlay begins near the start point and its last stitch returns to it.
    EXPECT_LE(QorSoftware::Maths::DistanceBetween2Points(stitches[0].pt, {0, 0}), 40.0);
    size_t back = 0;
    for (size_t i = 1; i < stitches.size() && back == 0; ++i)
        if (stitches[i].pt == PointI{0, 0})
            back = i;
    ASSERT_GT(back, 50u);
    for (size_t i = 0; i < back; ++i)
        EXPECT_TRUE(InsideGrown(stitches[i].pt, 15, 15, 185, 185, 3) || i == 0) << i;

    // A shape narrower than the inset has no underlay: the needle goes down at the start.
    auto sliver = Fill(Rect(0, 0, 200, 25));
    sliver->underlay = 1;
    auto ctx2 = ICreateStitchesContext::MakeDefault(1.0, 1.0, {});
    const auto thin = Stitch(*sliver, *ctx2);
    ASSERT_FALSE(thin.empty());
    EXPECT_EQ(thin[0].pt, (PointI{0, 0}));
}

TEST(PatternFillStitching, HolesStayEmptyAndDamagedDensitiesCountAsOne)
{
    auto fill = Fill(Rect(0, 0, 300, 200), {Rect(100, 60, 200, 140)});
    fill->angle = 30;
    auto ctx = ICreateStitchesContext::MakeDefault(1.0, 1.0, {});
    const auto stitches = Stitch(*fill, *ctx);
    ASSERT_GT(stitches.size(), 100u);
    for (const auto& s : stitches) {
        EXPECT_TRUE(InsideGrown(s.pt, 0, 0, 300, 200, 3)) << s.pt.x << "," << s.pt.y;
        EXPECT_FALSE(s.pt.x > 104 && s.pt.x < 196 && s.pt.y > 64 && s.pt.y < 136) << s.pt.x << "," << s.pt.y;
    }
    for (int density : {0, -3}) {
        auto damaged = Fill(Rect(0, 0, 60, 60));
        damaged->densityData.baseDensity = density;
        auto c = ICreateStitchesContext::MakeDefault(1.0, 1.0, {});
        EXPECT_FALSE(Stitch(*damaged, *c).empty()) << density;
    }
}

TEST(PatternFillStitching, ColourGradientsChangeColourPerThreadAndRestoreTheLast)
{
    auto fill = Fill(Rect(0, 0, 200, 200));
    const CEmbThread a = Thread("A"), b = Thread("B");
    const int32_t two[2] = {4, 4};
    fill->SetMultiDensity(two, 2);
    fill->densityData.mode = Properties::FillDensityData2::MultiColour;
    fill->densityData.markers[0].thread = a;
    fill->densityData.markers[1].thread = b;
    auto ctx = ICreateStitchesContext::MakeDefault(1.0, 1.0, {});
    // The current thread is the first marker's, set by an object before this one.
    auto before = Fill(Rect(0, 0, 10, 10));
    ctx->PushCurrentObject(before.get());
    ctx->Add(a);
    ctx->Add(CEmbStitch({0, 0}, EmbStitchType::ColourChange, true, true));
    ctx->PopCurrentObject();
    const auto stitches = Stitch(*fill, *ctx);
    std::vector<size_t> changes;
    for (size_t i = 0; i < stitches.size(); ++i)
        if (stitches[i].stitchType == EmbStitchType::ColourChange)
            changes.push_back(i);
    // One change to thread B inside the fill, one back to A after it.
    ASSERT_EQ(changes.size(), 2u) << (changes.empty() ? -1 : int(changes[0])) << " of " << stitches.size();
    EXPECT_GT(changes[0], 10u);
    EXPECT_EQ(changes[1], stitches.size() - 1);
    EXPECT_EQ(stitches[changes[1]].pt, stitches[changes[1] - 1].pt);
}

TEST(PatternFillStitching, AFigureEightIsStitchedOverItsZeroOffsetUnderlay)
{
    // A self-intersecting outline: the underlay comes from the offset by zero, shrunk in
    // place, and both lobes are filled.
    const std::vector<PointI> bowTie{{0, 0}, {300, 300}, {300, 0}, {0, 300}};
    auto fill = Fill(bowTie);
    fill->underlay = 1;
    auto ctx = ICreateStitchesContext::MakeDefault(1.0, 1.0, {});
    const auto stitches = Stitch(*fill, *ctx);
    ASSERT_GT(stitches.size(), 50u);
    bool left = false, right = false;
    for (const auto& s : stitches) {
        EXPECT_TRUE(InsideGrown(s.pt, 0, 0, 300, 300, 4)) << s.pt.x << "," << s.pt.y;
        left = left || (s.pt.x < 60 && s.pt.y > 120 && s.pt.y < 180);
        right = right || (s.pt.x > 240 && s.pt.y > 120 && s.pt.y < 180);
    }
    EXPECT_TRUE(left);
    EXPECT_TRUE(right);
}

// Two squares joined by a neck too thin to hold an underlay row: two underlay pieces
// far apart. The needle is trimmed on its way to the second piece and again on its way
// back to the start point, where the fill begins.
TEST(PatternFillStitching, UnderlayPiecesFarApartAreJoinedByTrims)
{
    const std::vector<PointI> dumbbell{{0, 0},    {150, 0},   {150, 70},  {250, 70}, {250, 0},  {400, 0},
                                       {400, 150}, {250, 150}, {250, 71}, {150, 71}, {150, 150}, {0, 150}};
    auto fill = Fill(dumbbell);
    fill->underlay = 1;
    auto ctx = ICreateStitchesContext::MakeDefault(1.0, 1.0, {});
    const auto stitches = Stitch(*fill, *ctx);
    std::vector<size_t> trims;
    for (size_t i = 0; i < stitches.size(); ++i)
        if (stitches[i].stitchType == EmbStitchType::Trim)
            trims.push_back(i);
    ASSERT_EQ(trims.size(), 2u);
    ASSERT_LT(trims[1] + 1, stitches.size());
    bool left = false, right = false;
    for (size_t i = 0; i < trims[1]; ++i) {
        left = left || stitches[i].pt.x < 150;
        right = right || stitches[i].pt.x > 250;
    }
    EXPECT_TRUE(left && right);
    // From the end of the first piece to the start of the second, then back to the start.
    const PointI jumpFrom = stitches[trims[0]].pt, jumpTo = stitches[trims[0] + 1].pt;
    EXPECT_LT(jumpFrom.x, 150);
    EXPECT_GT(jumpTo.x, 250);
    EXPECT_GE(QorSoftware::Maths::DistanceBetween2Points(jumpFrom, jumpTo), 40.0);
    EXPECT_GT(stitches[trims[1]].pt.x, 250);
    EXPECT_EQ(stitches[trims[1] + 1].pt, dumbbell[0]);
    for (size_t i = trims[1] + 1; i < stitches.size(); ++i)
        EXPECT_NE(stitches[i].stitchType, EmbStitchType::Trim);
}

namespace {

// Stitches of at least the given length whose direction (modulo 180 degrees, turning
// from x towards -y as the fill's angle does) lies within two degrees of the angle.
size_t StitchesAlong(const std::vector<CEmbStitch>& stitches, double angle, double length)
{
    size_t n = 0;
    for (size_t i = 1; i < stitches.size(); ++i) {
        const double dx = double(stitches[i].pt.x) - stitches[i - 1].pt.x;
        const double dy = double(stitches[i].pt.y) - stitches[i - 1].pt.y;
        if (std::hypot(dx, dy) < length)
            continue;
        const double a = std::fmod(std::atan2(-dy, dx) * 180.0 / M_PI + 360.0, 180.0);
        const double d = std::fabs(a - std::fmod(angle, 180.0));
        n += std::min(d, 180.0 - d) <= 2.0;
    }
    return n;
}

} // namespace

TEST(PatternFillStitching, UnderlayAnglesTurnByAQuarter)
{
    // The underlay rows run a quarter turn from the fill rows: at 300 degrees the
    // underlay runs at 30. Long stitches along the underlay's direction come only with
    // the underlay; the fill's own rows are there with and without it.
    for (const int angle : {0, 45, 300}) {
        auto plain = Fill(Rect(0, 0, 300, 300));
        plain->angle = angle;
        auto ctx = ICreateStitchesContext::MakeDefault(1.0, 1.0, {});
        const auto without = Stitch(*plain, *ctx);
        auto fill = Fill(Rect(0, 0, 300, 300));
        fill->angle = angle;
        fill->underlay = 1;
        auto ctx2 = ICreateStitchesContext::MakeDefault(1.0, 1.0, {});
        const auto with = Stitch(*fill, *ctx2);
        ASSERT_GT(with.size(), without.size()) << angle;
        for (const auto& s : with)
            EXPECT_TRUE(InsideGrown(s.pt, 0, 0, 300, 300, 4)) << angle << ": " << s.pt.x << "," << s.pt.y;
        const double across = angle + 90;
        EXPECT_GT(StitchesAlong(with, angle, 30), 50u) << angle;
        EXPECT_GT(StitchesAlong(with, across, 30), StitchesAlong(without, across, 30) + 5) << angle;
        EXPECT_LE(StitchesAlong(without, across, 30), 2u) << angle;
    }
}

namespace {

// Fills with damaged or extreme settings, as object records may carry them.
std::vector<std::pair<std::string, std::unique_ptr<SFillStitch>>> ExtremeFills()
{
    std::vector<std::pair<std::string, std::unique_ptr<SFillStitch>>> fills;
    auto add = [&](const std::string& name, auto change) {
        auto f = Fill(Rect(0, 0, 120, 90), {Rect(40, 30, 70, 60)});
        f->underlay = 2;
        change(*f);
        fills.emplace_back(name, std::move(f));
    };
    add("fill_density_zero", [](SFillStitch& f) { f.densityData.baseDensity = 0; });
    add("fill_density_negative", [](SFillStitch& f) { f.densityData.baseDensity = -5; });
    add("fill_gradient_no_markers", [](SFillStitch& f) {
        f.densityData.mode = Properties::FillDensityData2::MultiDensity;
        f.densityData.markers.clear();
    });
    add("fill_gradient_1000_markers", [](SFillStitch& f) {
        f.densityData.mode = Properties::FillDensityData2::MultiColour;
        f.densityData.markers.resize(1000);
        for (size_t i = 0; i < 1000; ++i) {
            f.densityData.markers[i].position = float(i) / 999.0f;
            f.densityData.markers[i].thread = Thread(std::to_string(i % 7));
        }
    });
    add("fill_markers_out_of_order", [](SFillStitch& f) {
        f.densityData.mode = Properties::FillDensityData2::MultiDensity;
        f.densityData.markers[0].position = 0.9f;
        f.densityData.markers[1].position = 0.1f;
        f.densityData.markers[1].density = 0;
    });
    add("fill_angle_359", [](SFillStitch& f) { f.angle = 359; });
    add("fill_angle_minus_one", [](SFillStitch& f) { f.angle = -1; });
    add("fill_user_pattern_missing", [](SFillStitch& f) { f.pattern = 777; });
    add("fill_pattern_zero", [](SFillStitch& f) { f.pattern = 0; });
    add("fill_pattern_system_page", [](SFillStitch& f) { f.pattern = 22; });
    add("fill_pattern_retired", [](SFillStitch& f) { f.pattern = 491; });
    add("fill_pattern_first_user", [](SFillStitch& f) { f.pattern = 501; });
    return fills;
}

} // namespace

TEST(PatternFillStitching, ExtremeSettingsStitchInsideTheShape)
{
    for (auto& [name, fill] : ExtremeFills()) {
        auto ctx = ICreateStitchesContext::MakeDefault(1.0, 1.0, {});
        const auto stitches = Stitch(*fill, *ctx);
        EXPECT_FALSE(stitches.empty()) << name;
        for (const auto& s : stitches)
            ASSERT_TRUE(InsideGrown(s.pt, 0, 0, 120, 90, 4)) << name << " " << s.pt.x << "," << s.pt.y;
    }
}

// QOR_FILL_SEED_DIR=<folder> writes these fills' records there as fuzz seeds
// (can_object_records/).
TEST(PatternFillStitching, WritesFuzzSeedsWhenAsked)
{
    const char* dir = std::getenv("QOR_FILL_SEED_DIR");
    if (dir == nullptr || dir[0] == '\0')
        GTEST_SKIP() << "QOR_FILL_SEED_DIR is not set";
    const std::filesystem::path root = std::filesystem::path(dir) / "can_object_records";
    std::filesystem::create_directories(root);
    for (const auto& [name, fill] : ExtremeFills()) {
        const auto bytes = RecordHelpers::Record(*fill);
        std::ofstream(root / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
}

// A colour change, then a multi-coloured fill with underlay whose first thread differs:
// the fill takes the change back from the context's recent lists only and writes its
// own, so the colour object's change stays in its buffer and the final pass sees two
// changes in a row: an empty block of X before the fill's A, with or without the
// removal of redundant colours. This pins what the design holds until that is mended.
// The fill takes back the colour change before it and starts with its own first
// thread; the taken-back change stays in the colour object's buffer, and neither the
// stream nor the final pass leaves it as an empty colour block.
TEST(PatternFillStitching, ColourChangeBeforeAColourGradientThroughThePipeline)
{
    struct Case {
        bool final;
        bool removeRedundant;
        const char* colours;
    };
    for (const Case& c : std::vector<Case>{{false, true, "A,B,X,"},
                                           {false, false, "A,B,X,"},
                                           {true, true, "A,B,"},
                                           {true, false, "A,B,X,"}}) {
        CShapeList list;
        list.push_back(std::shared_ptr<MyObject>(std::make_shared<SColourStitch>(PointI{0, 0}, Thread("X"))));
        auto fill = Fill(Rect(0, 0, 200, 200));
        const int32_t two[2] = {4, 4};
        fill->SetMultiDensity(two, 2);
        fill->densityData.mode = Properties::FillDensityData2::MultiColour;
        fill->densityData.markers[0].thread = Thread("A");
        fill->densityData.markers[1].thread = Thread("B");
        fill->underlay = 1;
        const MyObject& colourObject = *list.entries().front()->object;
        list.push_back(std::shared_ptr<MyObject>(std::move(fill)));
        CreateStitchesParams params;
        params.removeRedundantColours = c.removeRedundant;
        QorSoftware::Qh4::CEmbSubDesign design;
        if (c.final)
            list.CreateStitchesFinal(params, design);
        else
            list.CreateStitches(params, &design);
        std::string joined;
        for (size_t i = 0; i < design.GetColourCount(); ++i)
            joined += design.GetColour(i).serialNumber + ",";
        EXPECT_EQ(joined, c.colours) << c.final << c.removeRedundant;
        ASSERT_GT(design.GetStitchCount(), 1u);
        EXPECT_EQ(design.GetStitchAt(0).stitchType, EmbStitchType::ColourChange);
        EXPECT_NE(design.GetStitchAt(1).stitchType, EmbStitchType::ColourChange);
        // The colour object keeps its own change, so a later run that only restitches
        // the fill still finds X in force before it.
        EXPECT_EQ(colourObject.GetStitchBuffer()->GetStitches(nullptr, 8), 1u);
    }
}

namespace {

constexpr double kLongestRowStitch = 121.0;
// Rows are 4 apart: a needle line buffered by 4 covers the shape between them.
constexpr int kCoverRadius = 4;

struct PropertyCase {
    std::string name;
    std::vector<PointI> outline;
    std::vector<std::vector<PointI>> holes;
    int angle;
};

bool StrictlyInsideRect(PointI p, const std::vector<PointI>& rect, int margin)
{
    return p.x > rect[0].x + margin && p.x < rect[2].x - margin && p.y > rect[0].y + margin &&
           p.y < rect[2].y - margin;
}

} // namespace

// Needle points inside the compensated shape and out of its holes, stitches no longer
// than the row limit, the first at the start point and the last next to the end point;
// where python3-shapely is installed, the same needle points against its buffer of each
// shape, with the rows covering it.
TEST(PatternFillStitching, ShapesAreFilledWithinTheirLimits)
{
    std::vector<PropertyCase> cases;
    cases.push_back({"square", Rect(0, 0, 300, 300), {}, 30});
    // An outline that crosses itself: both loops are filled.
    cases.push_back({"figure-eight", {{0, 0}, {300, 300}, {300, 0}, {0, 300}}, {}, 30});
    cases.push_back({"ring", Rect(0, 0, 300, 300), {Rect(100, 100, 200, 200)}, 15});
    std::vector<std::vector<PointI>> plateHoles;
    for (int h = 0; h < 20; ++h) {
        const int x = 60 + 100 * (h % 5), y = 60 + 100 * (h / 5);
        plateHoles.push_back(Rect(x, y, x + 40, y + 40));
    }
    cases.push_back({"plate-with-20-holes", Rect(0, 0, 560, 460), plateHoles, 45});
    std::vector<PointI> comb{{0, 0}, {400, 0}, {400, 200}};
    std::vector<std::vector<PointI>> notches;
    for (int tooth = 9; tooth >= 0; --tooth) {
        const int right = tooth * 40 + 32, left = tooth * 40 + 8, top = 60 + 13 * tooth;
        comb.insert(comb.end(), {{right, 200}, {right, top}, {left, top}, {left, 200}});
        notches.push_back({{left, top}, {right, top}, {right, 200}, {left, 200}});
    }
    comb.push_back({0, 200});
    cases.push_back({"comb", comb, {}, 0});
    cases.push_back({"sliver", Rect(0, 0, 400, 25), {}, 90});
    const QorTest::TempFolder folder("pattern_fill");
    const std::string path = folder.file("pattern_fill.txt").string();
    std::ofstream geometry(path);
    for (const auto& c : cases) {
        auto fill = Fill(c.outline, c.holes);
        fill->angle = c.angle;
        fill->compensation = 2;
        fill->SetEndIndex(2, ESetIndexFailure::Refuse);
        auto ctx = ICreateStitchesContext::MakeDefault(1.0, 1.0, {});
        const auto stitches = Stitch(*fill, *ctx);
        ASSERT_GT(stitches.size(), 20u) << c.name;
        EXPECT_EQ(stitches.front().pt, c.outline[0]) << c.name;
        EXPECT_LE(QorSoftware::Maths::DistanceBetween2Points(stitches.back().pt, c.outline[2]), 4.0) << c.name;
        int left = INT32_MAX, right = INT32_MIN, top = INT32_MAX, bottom = INT32_MIN;
        for (const PointI& p : c.outline) {
            left = std::min(left, p.x);
            right = std::max(right, p.x);
            top = std::min(top, p.y);
            bottom = std::max(bottom, p.y);
        }
        for (size_t i = 0; i < stitches.size(); ++i) {
            const PointI p = stitches[i].pt;
            ASSERT_TRUE(InsideGrown(p, left, top, right, bottom, 5)) << c.name << " " << p.x << "," << p.y;
            for (const auto& hole : c.holes)
                ASSERT_FALSE(StrictlyInsideRect(p, hole, 5)) << c.name << " " << p.x << "," << p.y;
            for (const auto& notch : notches)
                if (c.name == "comb") {
                    ASSERT_FALSE(StrictlyInsideRect(p, notch, 5)) << c.name << " " << p.x << "," << p.y;
                }
            if (i > 0) {
                ASSERT_LE(QorSoftware::Maths::DistanceBetween2Points(stitches[i - 1].pt, p), kLongestRowStitch)
                    << c.name;
            }
        }
        geometry << "case " << c.name << ' ' << kCoverRadius << "\noutline";
        for (const PointI& p : c.outline)
            geometry << ' ' << p.x << ' ' << p.y;
        geometry << "\nholes";
        for (const auto& hole : c.holes) {
            for (const PointI& p : hole)
                geometry << ' ' << p.x << ' ' << p.y;
            geometry << " ;";
        }
        geometry << "\nline";
        for (const auto& s : stitches)
            geometry << ' ' << s.pt.x << ' ' << s.pt.y;
        geometry << '\n';
    }
    geometry.close();
    if (QorTest::Python::HaveShapely()) {
        // Compensation 2 widens each row by 3 pixels a side; the turn adds a pixel of rounding.
        EXPECT_EQ(QorTest::Python::Check(QOR_TEST_DATA_DIR, "fill_cover.py",
                                   "'" + path + "' 0.97 " + std::to_string(kLongestRowStitch) + " 4"),
                  "");
    }
}

#include "CanFileManager/FillPatternCatalogue.h"
#include "CanFileManager/CreateStitches/PatternFill.h"
#include "CanFileManager/DesignObjectsFillType.h"
#include "CanFileManager/FillPatternImpl.h"
#include "CanFileManager/ShapeListCreateStitches.h"
#include "CanFileManager/tests/PipelineFakes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <thread>
#include <tuple>

using namespace ShapeListObjects;
using namespace ShapeListObjects::FillPatternCatalogue;
using QorSoftware::optional;

namespace {

// True when another thread cannot take the lock now, that is, the caller holds it.
template <class LockType>
bool HeldElsewhere()
{
    bool held = false;
    std::thread([&] { held = !LockType::CanEnterNow(); }).join();
    return held;
}

struct BitmapSize {
    int32_t width = 0;
    int32_t height = 0;
};

std::unique_ptr<QorSoftware::Graphics::BWMap> MakeMap(const std::map<int32_t, BitmapSize>& sizes, int32_t key)
{
    const auto it = sizes.find(key);
    if (it == sizes.end())
        return nullptr;
    return std::make_unique<QorSoftware::Graphics::BWMap>(it->second.width, it->second.height);
}

class MemorySystemFills : public ISystemFills {
public:
    int32_t count = 0;
    std::vector<std::string> categories;
    std::map<int32_t, BitmapSize> bitmaps;
    std::map<int32_t, FillIconLayout> icons;
    bool lockedWhenRead = true;

    int GetNumberFillPatterns() override
    {
        lockedWhenRead = lockedWhenRead && HeldElsewhere<ISystemFills::Lock>();
        return count;
    }
    const std::vector<std::string>& GetSystemFillsCategories() override { return categories; }
    int GetSystemFillsCategoryValue(std::string name) override { return int32_t(name.size()) * 10; }
    std::unique_ptr<QorSoftware::Graphics::BWMap> GetBitmap(int p) override { return MakeMap(bitmaps, p); }
    optional<FillIconLayout> LookupIconify(int p, int, int) override
    {
        const auto it = icons.find(p);
        return it == icons.end() ? optional<FillIconLayout>() : optional<FillIconLayout>(it->second);
    }
    void SetMock(std::function<FillMock::Result(const FillMock::Data&)>) override {}
};

class MemoryUserFills : public IUserFills {
public:
    std::vector<int32_t> numbers; // as listed with base 0
    std::map<int32_t, BitmapSize> bitmaps;
    int bumps = 0;
    mutable bool lockedWhenRead = true;

    int GetNumberFillPatterns() override { return int(numbers.size()); }
    std::vector<int32_t> GetUserFillNumbers(bool, int32_t base) const override
    {
        lockedWhenRead = lockedWhenRead && HeldElsewhere<IUserFills::Lock>();
        std::vector<int32_t> v;
        for (int32_t n : numbers)
            v.push_back(n + base);
        return v;
    }
    void BumpForPossibleFillDbChange() override { ++bumps; }
    std::unique_ptr<QorSoftware::Graphics::BWMap> GetBitmap(int number, bool) override
    {
        return MakeMap(bitmaps, number);
    }
};

class RecordingDrawer : public IFillStitchDraw {
public:
    std::vector<std::string> calls;
    void MoveTo(float x, float y) override { calls.push_back("m" + std::to_string(int(x)) + "," + std::to_string(int(y))); }
    void LineTo(float x, float y, const QorSoftware::Qh4::CEmbThread&) override
    {
        calls.push_back("l" + std::to_string(int(x)) + "," + std::to_string(int(y)));
    }
};

// Lays out its density markers as a line per marker.
class RecordingGradient : public CGradientDistribution {
public:
    Properties::FillDensityData2 data;
    void SetDensityData(const Properties::FillDensityData2Ex& ex) override { data = ex.data; }
    void GeneratePreview(IFillStitchDraw& drawer, float a, float b, float, float) override
    {
        drawer.MoveTo(a, b);
        for (const auto& m : data.markers)
            drawer.LineTo(m.position * 100, m.density, m.thread);
    }
};

class FillCatalogue : public ::testing::Test {
protected:
    MemorySystemFills system;
    MemoryUserFills user;
    std::vector<FillPatternSampleSettings> samples;

    void SetUp() override
    {
        FillPatternServices s;
        s.systemFills = &system;
        s.userFills = &user;
        s.makeGradientDistribution = [] { return std::make_unique<RecordingGradient>(); };
        s.makePatternFill = [this](const FillPatternSampleSettings& settings) -> std::unique_ptr<MyObject> {
            samples.push_back(settings);
            auto fill = std::make_unique<PipelineFakes::Scripted>(ObjectTypes::FillStitch);
            const PointI far = settings.outline[2];
            fill->stitches = {PipelineFakes::N(0, 0), PipelineFakes::T(1, 1), PipelineFakes::N(far.x, far.y)};
            return fill;
        };
        SetFillPatternServices(s);
    }
    void TearDown() override { SetFillPatternServices(FillPatternServices()); }

    // The sample's size, or (-1, -1) when it failed.
    std::pair<int32_t, int32_t> SampleSize(int32_t pattern, bool failWhenMissing = false)
    {
        std::vector<std::pair<int32_t, int32_t>> out;
        samples.clear();
        const bool ok = GetStitchesForFillPattern(pattern, 4, 0, 200, 200, 800, 800,
                                                  [&](int32_t x, int32_t y) { out.emplace_back(x, y); },
                                                  failWhenMissing);
        if (!ok) {
            EXPECT_TRUE(out.empty());
            return {-1, -1};
        }
        EXPECT_EQ(out.size(), 2u); // the normal stitches only
        return {samples.back().outline[2].x, samples.back().outline[2].y};
    }
};

using Pair = std::pair<int32_t, int32_t>;

} // namespace

TEST(FillPatternSample, StraightLinesSpreadEvenlyOverTheWidth)
{
    std::vector<Pair> out;
    GetStitchesForFillPattern0(4, 0, 200, 80, [&](int32_t x, int32_t y) { out.emplace_back(x, y); });
    ASSERT_EQ(out.size(), 102u);
    for (size_t k = 0; k < 51; ++k) {
        EXPECT_EQ(out[2 * k], Pair(int32_t(4 * k), 0));
        EXPECT_EQ(out[2 * k + 1], Pair(int32_t(4 * k), 80));
    }
    out.clear();
    GetStitchesForFillPattern0(3, 0, 10, 5, [&](int32_t x, int32_t) { out.emplace_back(x, 0); });
    std::vector<int32_t> xs;
    for (size_t i = 0; i < out.size(); i += 2)
        xs.push_back(out[i].first);
    EXPECT_EQ(xs, (std::vector<int32_t>{0, 2, 5, 7, 10}));
}

TEST_F(FillCatalogue, SamplesAreSizedFromTheirBitmaps)
{
    // The database is read by pattern index, the number less one, as the fill reads it.
    system.count = 45;
    system.bitmaps[30] = {100, 60};
    system.bitmaps[40] = {128, 64};
    system.icons[40] = {50.0f, 45, 50.0f, 25.0f};
    system.bitmaps[41] = {128, 64};
    system.icons[41] = {0.0f, 45, 50.0f, 25.0f}; // a scale of 0 would divide by zero
    user.bitmaps[3] = {40, 100};
    for (const auto& [pattern, size] : std::vector<std::pair<int32_t, Pair>>{
             {12, {202, 202}}, {497, {202, 202}}, {-4, {202, 202}}, // no bitmap: as 128 x 128
             {31, {200, 200}},                                      // 160, raised to the minimum
             {503, {200, 200}},                                     // user pattern 3: s = 160
             {41, {404, 404}},                                      // ((128 + 64) * 100 + 1000) / 50
             {42, {202, 202}},
             {32, {202, 202}}, // missing, not asked to fail
         })
        EXPECT_EQ(SampleSize(pattern), size) << pattern;
    SampleSize(41);
    EXPECT_EQ(samples.back().angle, 45);
    EXPECT_EQ(samples.back().tileBitmapPoint, (PointI{202, 101}));
    EXPECT_EQ(samples.back().density.markers.size(), 2u);
    SampleSize(42);
    EXPECT_EQ(samples.back().angle, 0);
    EXPECT_EQ(samples.back().tileBitmapPoint, (PointI{0, 0}));

    EXPECT_EQ(SampleSize(32, true), Pair(-1, -1));
    EXPECT_EQ(SampleSize(509, true), Pair(-1, -1));
}

TEST_F(FillCatalogue, PatternNumbersReachThePagesTheFillTiles)
{
    // Three pages: patterns 21, 22 and 23 are indexes 20, 21 and 22.
    system.count = 23;
    system.bitmaps[20] = {200, 100};
    system.bitmaps[21] = {128, 128};
    system.bitmaps[22] = {300, 40};
    for (const auto& [pattern, size] : std::vector<std::pair<int32_t, Pair>>{
             {21, {310, 310}}, // the first page: 200 + 100 + 10
             {23, {460, 460}}, // the last page: 300 + 150 + 10
             {20, {202, 202}}, // a built-in diagonal, not a page
             {24, {202, 202}}, // past the database: pattern 3
             {491, {202, 202}},
         }) {
        EXPECT_EQ(SampleSize(pattern, true), size) << pattern;
        EXPECT_EQ(samples.back().pattern, pattern) << pattern;
    }
    for (int32_t pattern = 1; pattern <= 30; ++pattern) {
        const int index = QorSoftware::ResolvePatternIndex(pattern, system.count);
        EXPECT_EQ(index, pattern <= 23 ? pattern - 1 : 2) << pattern;
    }
    EXPECT_EQ(QorSoftware::ResolvePatternIndex(491, 23), 2);
    EXPECT_EQ(QorSoftware::ResolvePatternIndex(0, 23), 0);
}

// Without a maker installed the catalogue builds the library's own pattern fill on the
// sample rectangle, and its stitching gives the points.
TEST_F(FillCatalogue, SamplesComeFromThePatternFillObjectWithoutAnInstalledMaker)
{
    struct Recorder : IPatternFillStitching {
        std::vector<std::tuple<uint32_t, int32_t, PointI, size_t>> calls;
        void CreateStitches(const SFillStitch& fill, ICreateStitchesContext& ctx) override
        {
            calls.emplace_back(fill.pattern, fill.angle, fill.tileBitmapPoint, fill.GetDensityData().markers.size());
            ctx.Add(QorSoftware::Qh4::CEmbStitch({7, 8}, QorSoftware::Qh4::EmbStitchType::Stitch, true, true));
        }
    } recorder;
    FillPatternServices s = GetFillPatternServices();
    s.makePatternFill = nullptr;
    SetFillPatternServices(s);
    SetPatternFillStitching(&recorder);
    std::vector<std::pair<int32_t, int32_t>> out;
    const bool ok = GetStitchesForFillPattern(3, 4, 30, 200, 200, 800, 800,
                                              [&](int32_t x, int32_t y) { out.emplace_back(x, y); }, false);
    SetPatternFillStitching(nullptr);
    ASSERT_TRUE(ok);
    ASSERT_EQ(recorder.calls.size(), 1u);
    EXPECT_EQ(recorder.calls[0], std::make_tuple(3u, 30, PointI{0, 0}, size_t(2)));
    EXPECT_NE(std::find(out.begin(), out.end(), std::make_pair(7, 8)), out.end());
}

TEST_F(FillCatalogue, NumbersSpanBothDatabasesUnderTheirLocks)
{
    EXPECT_EQ(GetFriendlyPatternIndex(501, 7), 501); // empty user database
    user.numbers = {2, 5, 9};
    EXPECT_EQ(GetFriendlyPatternIndex(505, 7), 8);
    EXPECT_EQ(GetFriendlyPatternIndex(506, 7), 506);

    system.count = 3;
    system.categories = {"ab", "cdef"};
    FillsInformation sys, usr;
    usr.categoryNames = {"kept"};
    GetFillsInformation(sys, usr);
    GetFillsInformation(sys, usr);
    EXPECT_EQ(sys.fillNumbers, (std::vector<int32_t>{1, 2, 3, 1, 2, 3}));
    EXPECT_EQ(sys.categoryNames, (std::vector<std::string>{"ab", "cdef", "ab", "cdef"}));
    EXPECT_EQ(sys.categoryValues, (std::vector<int32_t>{20, 40, 20, 40}));
    EXPECT_EQ(usr.fillNumbers, (std::vector<int32_t>{502, 505, 509}));
    EXPECT_EQ(usr.categoryNames, std::vector<std::string>{"kept"});

    uint32_t counts[2] = {};
    int32_t numbers[3] = {}, values[2] = {};
    const char* names[2] = {};
    GetSystemFillNumbers(counts, numbers, values, names);
    EXPECT_EQ(counts[0], 3u);
    EXPECT_EQ(counts[1], 2u);
    EXPECT_EQ(numbers[2], 3);
    EXPECT_STREQ(names[1], "cdef");
    EXPECT_EQ(values[1], 40);
    GetUserFillNumbers(counts, numbers, nullptr, nullptr);
    EXPECT_EQ(counts[0], 3u);
    EXPECT_EQ(counts[1], 0u);
    EXPECT_EQ(numbers[0], 502);
    EXPECT_TRUE(system.lockedWhenRead);
    EXPECT_TRUE(user.lockedWhenRead);
}

TEST_F(FillCatalogue, StitchCreationBumpsTheUserDatabaseOnceForDirtyFills)
{
    auto list = PipelineFakes::Design("R,F,F");
    list->CreateStitches(CreateStitchesParams(), nullptr);
    EXPECT_EQ(user.bumps, 1);
    auto plain = PipelineFakes::Design("C,R", {}, {"a"});
    plain->CreateStitches(CreateStitchesParams(), nullptr);
    plain->CreateStitches(CreateStitchesParams(), nullptr);
    EXPECT_EQ(user.bumps, 1);
    BumpUserFillsDB();
    EXPECT_EQ(user.bumps, 2);
}

TEST_F(FillCatalogue, GradientPreviewDrawsTheMarkersGiven)
{
    const float positions[] = {0.0f, 0.5f, 1.0f};
    const float densities[] = {1.0f, 2.0f, 3.0f};
    const float halfways[] = {0.5f, 0.5f, 0.5f};
    QorSoftware::ColourData colours[3];
    RecordingDrawer drawer;
    DrawPreview(drawer, 7, 8, 9, 10, true, 6, positions, densities, colours, halfways, 3);
    EXPECT_EQ(drawer.calls, (std::vector<std::string>{"m7,8", "l0,1", "l50,2", "l100,3"}));
    // Without a maker the engine's own distribution draws one vertical line per column with a line.
    RecordingDrawer real;
    SetFillPatternServices(FillPatternServices());
    DrawPreview(real, 7, 8, 9, 10, false, 1, positions, densities, colours, halfways, 3);
    ASSERT_FALSE(real.calls.empty());
    ASSERT_EQ(real.calls.size() % 2, 0u);
    for (size_t i = 0; i < real.calls.size(); i += 2) {
        EXPECT_EQ(real.calls[i][0], 'm');
        EXPECT_EQ(real.calls[i + 1].substr(real.calls[i + 1].size() - 3), ",18");
    }
}

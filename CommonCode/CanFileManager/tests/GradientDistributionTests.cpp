/*
 * Checks how gradient fill records become rows of stitch lines. Record builds the fill data, a
 * distribution function writes one value per row into a vector, and RowsWith turns that vector
 * back into row numbers that can be compared with a literal list. In the vector 0 means no line;
 * in a colour gradient any other value is the 1-based position of the thread in the returned
 * thread list. The preview test goes through CGradientDistribution instead and counts the drawing
 * calls a Drawer receives.
 */
#include "CanFileManager/GradientDistribution.h"

#include <gtest/gtest.h>

#include <string>

using QorSoftware::CanFileManager::Private::CGradientDistribution;
using QorSoftware::Qh4::CEmbThread;
using ShapeListObjects::Properties::FillDensityData2;
using ShapeListObjects::Properties::FillDensityMarker;

namespace {

// The manufacturer is fixed, so two threads made here can differ just in serial number and colour.
// The preview test relies on this to make two threads with the same serial number and different
// colours.
CEmbThread Thread(const std::string& code, uint32_t rgb)
{
    CEmbThread t;
    t.manufacturerName = "Test";
    t.serialNumber = code;
    t.colours = {{rgb, 1}};
    return t;
}

// Each marker pair is position, then relative density. Threads are matched to markers by index,
// and the list may be shorter than the markers.
FillDensityData2 Record(int mode, int density, std::vector<std::pair<float, float>> markers,
                        std::vector<CEmbThread> threads = {})
{
    FillDensityData2 d;
    d.mode = mode;
    d.baseDensity = density;
    // Cleared so that the record holds exactly the given markers, whatever a default record starts
    // with.
    d.markers.clear();
    for (size_t i = 0; i < markers.size(); ++i) {
        FillDensityMarker m;
        m.position = markers[i].first;
        m.density = markers[i].second;
        m.halfway = 0;
        // Markers beyond the end of the thread list get a black thread numbered 1, so the density
        // tests need not pass threads.
        m.thread = i < threads.size() ? threads[i] : Thread("1", 0);
        d.markers.push_back(m);
    }
    return d;
}

// Row numbers come back in ascending order, which lets the tests compare neighbouring entries as
// line spacing. For example {0, 1, 0, 1} with value 1 gives {1, 3}.
std::vector<int> RowsWith(const std::vector<int>& dist, int value)
{
    std::vector<int> rows;
    for (size_t i = 0; i < dist.size(); ++i)
        if (dist[i] == value)
            rows.push_back(int(i));
    return rows;
}

// MoveTo and LineTo share one counter, while a colour is stored for LineTo alone, so a separate
// line costs two calls and adds one colour.
struct Drawer : ShapeListObjects::IFillStitchDraw {
    int calls = 0;
    std::vector<uint32_t> colours;
    void MoveTo(float, float) override { ++calls; }
    void LineTo(float, float, const CEmbThread& t) override
    {
        ++calls;
        colours.push_back(t.colours.empty() ? 0 : t.colours[0].rgb);
    }
};

} // namespace

TEST(GradientDistribution, DensityGradientPlacesLinesAtHalfTheDensity)
{
    std::vector<int> dist;
    QorSoftware::CanFileManager::Private::GetMonoGradientLineDistributions(
        Record(FillDensityData2::MultiDensity, 4, {{0.0f, 1.0f}}), 12, dist);
    // The spacing equals the base density of 4 from row 1 on; the next line would fall on row 13,
    // outside the 12 rows.
    EXPECT_EQ(RowsWith(dist, 1), (std::vector<int>{1, 5, 9}));
    // Spacing doubles toward a marker of relative density 2.
    QorSoftware::CanFileManager::Private::GetMonoGradientLineDistributions(
        Record(FillDensityData2::MultiDensity, 2, {{0.0f, 1.0f}, {1.0f, 2.0f}}), 200, dist);
    const auto lines = RowsWith(dist, 1);
    // Guards the indexing below. A constant spacing of 4 would give 50 lines in 200 rows, so more
    // than 50 also shows that part of the fill is denser than that.
    ASSERT_GT(lines.size(), 50u);
    EXPECT_LT(lines[1] - lines[0], lines[lines.size() - 1] - lines[lines.size() - 2]);
    // No markers: no lines. A density of 0: every row takes one.
    QorSoftware::CanFileManager::Private::GetMonoGradientLineDistributions(
        Record(FillDensityData2::MultiDensity, 4, {}), 12, dist);
    // The vector still held 200 rows from the call before, so this also checks that it is resized
    // to 12 and cleared.
    EXPECT_EQ(dist, std::vector<int>(12, 0));
    QorSoftware::CanFileManager::Private::GetMonoGradientLineDistributions(
        Record(FillDensityData2::MultiDensity, 0, {{0.0f, 1.0f}}), 6, dist);
    EXPECT_EQ(dist, std::vector<int>(6, 1));
    // Another mode leaves the vector alone; positions out of range stay inside it.
    dist = {7};
    QorSoftware::CanFileManager::Private::GetMonoGradientLineDistributions(
        Record(FillDensityData2::MultiColour, 4, {{0.0f, 1.0f}}), 12, dist);
    // The 7 is a value put in beforehand; finding it alone proves that the vector was neither
    // resized nor written.
    EXPECT_EQ(dist, std::vector<int>{7});
    QorSoftware::CanFileManager::Private::GetMonoGradientLineDistributions(
        Record(FillDensityData2::MultiDensity, 4, {{-0.5f, 1.0f}, {1.7f, 1.0f}, {0.2f, 3.0f}}), 40, dist);
    // Just the size is checked here, since the markers are both out of range and out of order.
    EXPECT_EQ(dist.size(), 40u);
}

TEST(GradientDistribution, ColourGradientSharesTheBaseRows)
{
    std::vector<int> dist;
    std::vector<CEmbThread> threads;
    const CEmbThread a = Thread("1", 0x0000FF), b = Thread("2", 0x00FF00), c = Thread("3", 0xFF0000);
    QorSoftware::CanFileManager::Private::GetColourGradientLineDistributions(
        Record(FillDensityData2::MultiColour, 4, {{0.0f, 1}, {1.0f, 1}}, {a, b}), 32, dist, threads);
    // The base rows are the multiples of 4 below 32, eight in all, and each thread gets four. The
    // threads mix around the middle instead of switching once: row 12 already has thread 2 while
    // row 16 still has thread 1.
    EXPECT_EQ(RowsWith(dist, 1), (std::vector<int>{0, 4, 8, 16}));
    EXPECT_EQ(RowsWith(dist, 2), (std::vector<int>{12, 20, 24, 28}));
    EXPECT_EQ(RowsWith(dist, 0).size(), 24u);
    ASSERT_EQ(threads.size(), 2u);
    // Value 2 in the rows stands for threads[1].
    EXPECT_EQ(threads[1].serialNumber, "2");

    // Equal threads make one colour block.
    QorSoftware::CanFileManager::Private::GetColourGradientLineDistributions(
        Record(FillDensityData2::MultiColour, 4, {{0.0f, 1}, {1.0f, 1}}, {a, a}), 32, dist, threads);
    EXPECT_EQ(threads.size(), 1u);
    // The eight base rows are kept; they now share one thread number.
    EXPECT_EQ(RowsWith(dist, 1).size(), 8u);
    EXPECT_TRUE(RowsWith(dist, 2).empty());

    // One marker, or no base density: no lines.
    for (const auto& record : {Record(FillDensityData2::MultiColour, 4, {{0.0f, 1}}, {a}),
                               Record(FillDensityData2::MultiColour, 0, {{0.0f, 1}, {1.0f, 1}}, {a, b})}) {
        QorSoftware::CanFileManager::Private::GetColourGradientLineDistributions(record, 32, dist, threads);
        // The vector is reused from the call before, so old line numbers must be overwritten with
        // zeros while the size stays at 32.
        EXPECT_EQ(dist, std::vector<int>(32, 0));
    }

    // Three markers: base rows behind marker 1 left to thread 1 go to the nearer marker's thread.
    QorSoftware::CanFileManager::Private::GetColourGradientLineDistributions(
        Record(FillDensityData2::MultiColour, 4, {{0.0f, 1}, {0.5f, 1}, {1.0f, 1}}, {a, b, c}), 64, dist, threads);
    // The marker at 0.5 lies at row 32 of 64, so thread 1 must not appear from there on.
    for (int r : RowsWith(dist, 1))
        EXPECT_LT(r, 32);
    EXPECT_FALSE(RowsWith(dist, 3).empty());
    // Whichever thread a row gets, lines stay on the multiples of 4: sharing out colours neither
    // adds nor removes a line.
    for (int r = 0; r < 64; ++r)
        EXPECT_EQ(dist[size_t(r)] != 0, r % 4 == 0) << r;
}

TEST(GradientDistribution, PreviewDrawsAColumnPerLine)
{
    Drawer none;
    CGradientDistribution single;
    single.SetDensityData(Record(FillDensityData2::SingleDensity, 4, {{0.0f, 1}}));
    single.GeneratePreview(none, 0, 0, 40, 10);
    // The same Drawer serves both cases, so its count must still be 0 after the second one.
    EXPECT_EQ(none.calls, 0);
    CGradientDistribution empty;
    empty.SetDensityData(Record(FillDensityData2::MultiDensity, 4, {}));
    empty.GeneratePreview(none, 0, 0, 40, 10);
    EXPECT_EQ(none.calls, 0);

    Drawer colours;
    CGradientDistribution two;
    two.SetDensityData(Record(FillDensityData2::MultiColour, 4, {{0.0f, 1}, {1.0f, 1}},
                              {Thread("1", 0x0000FF), Thread("1", 0x00FF00)}));
    two.GeneratePreview(colours, 0, 0, 32, 10);
    // A width of 32 at density 4 gives eight columns, each drawn with one MoveTo and one LineTo,
    // hence 16 calls.
    EXPECT_EQ(colours.calls, 16);
    // Half of the eight columns are in the second colour, although both threads have the same
    // serial number: the differing colour keeps them apart.
    EXPECT_EQ(std::count(colours.colours.begin(), colours.colours.end(), 0x00FF00u), 4);
}

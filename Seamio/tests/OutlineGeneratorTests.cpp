/*
 * Checks how an outline becomes a stitch chunk, stage by stage and as a whole. Objects are turned
 * into a list of points, the side feed assigns each point a z that keeps the needle within its
 * range, and the steps are then packed into byte records. The fixture rebuilds the point list the
 * way Generate does, so that the middle stages can be checked on their own. Failures do not come
 * back through the generator alone: their status, text and lists are read from the validator,
 * which must exist before Generate runs.
 */
#include <gtest/gtest.h>

#include <functional>

#include "OutlineTestSupport.h"
#include "Seamio/Interfaces/ifcSDStitchXyz.h"
#include "Seamio/OutlinePatterns/SDS_OutlineStitchGenerator.h"
#include "Seamio/OutlinePatterns/SDS_PatternValidate.h"
#include "Seamio/PatternModel/SDLibraryLimits.h"
#include "SeamioTestLibrary.h"

namespace {
using Points = std::vector<SD_OUTLINE_POINT>;

class OutlineGenerator : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The generator gets the address of a fixture member. Members are destroyed in reverse
        // order, so the generator goes before the data and the validator it works with.
        generator.setItsSDC_OutlineDataContainer(&data);
        generator.setM_densityFeed(1000);
        generator.setM_scaleLength(1.0f);
        generator.setM_needleStartPos(0);
        generator.setM_mirrorLength(0);
        generator.setM_mirrorWidth(0);
    }
    // The stitch list of the data as Generate builds it before the side feed.
    Points stitches(int& patternStartX) { return stitches(data, patternStartX); }
    // The parameter hides the fixture's container, so a test can build points from other data
    // while the generator keeps its own container and settings.
    Points stitches(SDC_OutlineDataContainer& data, int& patternStartX)
    {
        SD_OUTLINE_POINT S;
        data.GetStartPos(S);
        int needle = generator.getM_needleStartPos();
        // Mirroring the length starts at the outline's end, so the needle start moves by end x
        // minus start x and S becomes the end point. This has to come before the width mirroring,
        // which negates both values.
        if (generator.getM_mirrorLength()) {
            needle -= S.x;
            data.GetEndPos(S);
            needle += S.x;
        }
        if (generator.getM_mirrorWidth()) {
            needle = -needle;
            S.x = -S.x;
        }
        patternStartX = S.x;
        Points list {{S.x - needle, 0}};
        if (!generator.getM_mirrorLength()) {
            for (SDC_OutlineObject* o : data.objects()) generator.doStitches(list, o, S.y);
        } else {
            // Mirrored in length, the objects are walked from last to first, and y is counted from
            // the outline's end, so the list still begins at y 0.
            for (auto it = data.objects().rbegin(); it != data.objects().rend(); ++it) generator.doStitches(list, *it, S.y);
        }
        return list;
    }
    std::string statusText() const { return validator.getItsSDS_OutlineStatus()->getStatusInfo().str(); }
    SD_OUTLINE_STATUS status() const { return validator.getItsSDS_OutlineStatus()->getStatus(); }

    SeamioTestLibrary library;
    SDS_PatternValidate validator;
    SDC_OutlineDataContainer data;
    SDS_OutlineStitchGenerator generator;
};

std::vector<unsigned char> bytesOf(const SD_STITCH_DATA& d) { return std::vector<unsigned char>(d.data, d.data + d.size); }

// The chunk's steps summed up again: fabric-relative x (needle plus side feed), y and z.
struct Summed {
    Points positions;
    std::vector<int> z;
};
// Decodes the chunk through a container and adds up its steps. The start itself is not recorded,
// so the result has one entry fewer than the point list.
Summed resum(SD_STITCH_DATA chunk, SD_OUTLINE_POINT start)
{
    RCPtr<SDC_StitchDataContainer> c(new SDC_StitchDataContainerSDC001(chunk));
    c->PostInitialize();
    Summed s;
    SD_OUTLINE_POINT p = start;
    int z = 0;
    unsigned char* at = c->GetFirstStitchData(SD_DIRECTION_FORWARD);
    while (!c->IsDone(at, SD_DIRECTION_FORWARD)) {
        ifcSDStitchXyz stitch;
        // A nonzero result ends the loop; the positions then come out too short and the caller's
        // comparison fails.
        if (c->GetNextStitch(at, SD_DIRECTION_FORWARD, stitch)) break;
        // A record's x is the needle's own move. The fabric-relative step also includes the side
        // feed: dx -128 with z 1000 moves 872.
        p.x += static_cast<int>(stitch.GetX()) + static_cast<int>(stitch.GetZ());
        p.y += static_cast<int>(stitch.GetY());
        z += static_cast<int>(stitch.GetZ());
        s.positions.push_back(p);
        s.z.push_back(z);
    }
    return s;
}

// Needle range, side-feed step and return-to-zero invariants of a successful side feed.
void expectSideFeedInvariants(const Points& list, const std::vector<int>& z, int offset)
{
    ASSERT_EQ(list.size(), z.size());
    ASSERT_FALSE(z.empty());
    EXPECT_EQ(z.front(), 0);
    EXPECT_EQ(z.back(), 0);
    for (std::size_t k = 0; k < list.size(); ++k) {
        int needle = list[k].x - z[k] + offset;
        EXPECT_GE(needle, SD_NEEDLE_POS_MIN) << k;
        EXPECT_LE(needle, SD_NEEDLE_POS_MAX) << k;
        if (k) {
            EXPECT_LE(std::abs(z[k] - z[k - 1]), SD_SIDE_FEEDER_MAX) << k;
        }
        EXPECT_EQ(z[k] % SD_SIDE_FEEDER_MAX, 0) << k;
    }
}
} // namespace

TEST_F(OutlineGenerator, ZigzagRunsFromLineBToLineAEveryFeeding)
{
    data.AddObject(Band(2000, 3000, 1, 2));
    int startX = 0;
    // 3000 / 1000 gives three feedings. Starting on the left costs one extra crossing at y 0, so
    // there are 1 + 1 + 2 * 3 = 8 points.
    Points list = stitches(startX);
    // From the start on the left line: right, then left and right at each feeding.
    EXPECT_EQ(list, (Points {{-1000, 0}, {1000, 0}, {-1000, 1000}, {1000, 1000}, {-1000, 2000}, {1000, 2000},
                        {-1000, 3000}, {1000, 3000}}));

    // One feeding: no inner pairs, the closing point on B and, ending on the right, on A.
    SDC_OutlineDataContainer one;
    one.AddObject(Band(2000, 1000, 2, 2));
    // Starting on the right needs no crossing at y 0, which leaves 1 + 2 * 1 = 3 points.
    list = stitches(one, startX);
    EXPECT_EQ(list, (Points {{1000, 0}, {-1000, 1000}, {1000, 1000}}));
}

TEST_F(OutlineGenerator, MirroringFlipsTheZigzagAndTheNeedleStart)
{
    data.AddObject(Outline(Line({{-1000, 0}, {-1000, 2000}}), Line({{500, 0}, {1500, 2000}}), 1, 2));
    generator.setM_needleStartPos(300);
    generator.setM_mirrorWidth(1);
    SD_STITCH_DATA out;
    int needle = 0;
    ASSERT_EQ(generator.Generate(out, needle), 1);
    // The needle start is negated together with the outline: 300 becomes -300.
    EXPECT_EQ(needle, -300);
    delete[] out.data;

    generator.setM_mirrorWidth(0);
    generator.setM_mirrorLength(1);
    ASSERT_EQ(generator.Generate(out, needle), 1);
    // Shifted by (last end x - first start x).
    EXPECT_EQ(needle, 300 + 1500 - (-1000));
    delete[] out.data;
    int startX = 0;
    Points list = stitches(startX);
    // 1500 - 2800 is -1300, the same as -1000 - 300 without mirroring, so the needle shift keeps
    // the first point in place.
    EXPECT_EQ(list.front(), (SD_OUTLINE_POINT {1500 - 2800, 0}));
    EXPECT_EQ(list.back(), (SD_OUTLINE_POINT {-1000, 2000}));
}

TEST_F(OutlineGenerator, InterpolatesAlongALine)
{
    SD_OUTLINE_LINE line = Line({{0, 100}, {1000, 1100}, {1000, 2000}, {-500, 3500}});
    const std::pair<int, int> table[] = {{-50, 0}, {100, 0}, {600, 500}, {1100, 1000}, {1500, 1000}, {2750, 250},
        {3500, -500}, {9999, -500}};
    // Looks up x for a given y and holds the end values outside the line. For 2750, halfway from
    // 2000 to 3500, x is halfway from 1000 to -500, which is 250. A line without points gives 0.
    for (auto [v, x] : table) EXPECT_EQ(SDS_OutlineStitchGenerator::interpolate(line, v), x) << v;
    EXPECT_EQ(SDS_OutlineStitchGenerator::interpolate(SD_OUTLINE_LINE(), 5), 0);
}

TEST_F(OutlineGenerator, TwixtLinesSplitCrossingStitchesOnce)
{
    SD_OUTLINE_OBJECT_DATA band = Band(2000, 3000, 1, 2);
    band.twixtLines.push_back(Line({{-2000, 1500}, {2000, 1500}}));
    band.twixtLines.push_back(Line({{-2000, 1500}, {2000, 1500}}));
    // A vertical twixt segment along the stitches' x range splits nothing vertical.
    band.twixtLines.push_back(Line({{1000, 0}, {1000, 3000}}));
    data.AddObject(band);
    int startX = 0;
    Points list = stitches(startX);
    // Only the stitch from 1000, 1000 to -1000, 2000 crosses y 1500, at x 0. The second, identical
    // twixt line adds no duplicate, and the vertical one meets the stitches only at x 1000, where
    // they already have a point.
    EXPECT_EQ(list, (Points {{-1000, 0}, {1000, 0}, {-1000, 1000}, {1000, 1000}, {0, 1500}, {-1000, 2000}, {1000, 2000},
                        {-1000, 3000}, {1000, 3000}}));
}

TEST_F(OutlineGenerator, ChunkRecordsByStepSize)
{
    struct Case {
        Points list;
        std::vector<int> z;
        std::vector<unsigned char> bytes;
    };
    // The packed x is the step minus the side feed: 1300 - 1000 = 300 is 0x01, 0x2C, and a feed of
    // -2 is 0xFF, 0xFE. In the last case x cancels to 0, but the feed of 200 exceeds a signed
    // byte, so the 16-bit record is still needed. A step that moves nothing writes no bytes.
    const Case table[] = {
        {{{0, 0}, {5, 7}}, {0, 0}, {0x05, 0x07}},
        {{{0, 0}, {0, 0}}, {0, 0}, {}},
        // dx -128 without side feed: the 16-bit record (0x80 opens an extended record).
        {{{0, 0}, {-128, 0}}, {0, 0}, {0x80, 0x2D, 0xFF, 0x80, 0x00, 0x00, 0x80, 0x0D}},
        // With a side step of one quantum a dx of -128 fits the byte record.
        {{{0, 0}, {872, 0}}, {0, 1000}, {0x80, 0x23, 0x80, 0x00, 0x01, 0x80, 0x03}},
        {{{0, 0}, {1300, -2}}, {0, 1000}, {0x80, 0x2F, 0x01, 0x2C, 0xFF, 0xFE, 0x01, 0x80, 0x0F}},
        {{{0, 0}, {-1000, 200}}, {0, -1000}, {0x80, 0x2F, 0x00, 0x00, 0x00, 0xC8, 0xFF, 0x80, 0x0F}},
    };
    for (const Case& c : table) {
        Points list = c.list;
        std::vector<int> z = c.z;
        SD_STITCH_DATA out;
        ASSERT_EQ(generator.doChunkSDC_001(list, z, {0, 0}, out), 1);
        EXPECT_EQ(out.containerType, static_cast<unsigned int>(SD_STITCH_DATA_SDC001));
        EXPECT_EQ(out.resolutionZ, 1000);
        EXPECT_EQ(bytesOf(out), c.bytes);
        delete[] out.data;
    }
    // A side step beyond a signed byte of quanta, or a feed beyond 16 bits, is refused.
    Points list {{0, 0}, {0, 40000}};
    std::vector<int> z {0, 0};
    SD_STITCH_DATA out;
    // 40000 is above 32767, the largest signed 16-bit value. After the refusal data is null, so
    // nothing has to be deleted.
    EXPECT_EQ(generator.doChunkSDC_001(list, z, {0, 0}, out), 0);
    EXPECT_EQ(out.data, nullptr);
}

TEST_F(OutlineGenerator, GeneratedChunkResumsToItsStitchesWithinTheNeedleRange)
{
    // Drifts right beyond the needle range and back: the side feed carries it.
    data.AddObject(Outline(Line({{0, 0}, {5000, 5000}, {0, 10000}}), Line({{1000, 0}, {6000, 5000}, {1000, 10000}}), 1, 2));
    generator.setM_densityFeed(500);
    int startX = 0;
    Points list = stitches(startX);
    std::vector<int> z;
    ASSERT_EQ(generator.doZFeeding(list, z, 0, startX), 1) << statusText();
    expectSideFeedInvariants(list, z, 0 - startX);
    // Makes sure the side feed was really used; a z of 0 throughout would satisfy the step and
    // return rules as well.
    EXPECT_NE(*std::max_element(z.begin(), z.end()), 0);

    SD_STITCH_DATA out;
    int needle = 0;
    ASSERT_EQ(generator.Generate(out, needle), 1);
    Summed s = resum(out, {startX, 0});
    // The first point is where sewing starts, not a step, so it is skipped here and in the z list
    // below.
    Points expected(list.begin() + 1, list.end());
    EXPECT_EQ(s.positions, expected);
    std::vector<int> zExpected(z.begin() + 1, z.end());
    EXPECT_EQ(s.z, zExpected);
}

TEST_F(OutlineGenerator, WithinTheRangeNoSideFeedIsUsed)
{
    data.AddObject(Band(4000, 5000, 1, 1));
    // The band ends on the left at -2000, 5000, exactly where the run begins. Its steps of 10 and
    // 0x03E8 = 1000 lead to x -990.
    data.AddObject(StitchRun({10, 20, 0x80, 0x2D, 0x03, 0xE8, 0x00, 0x00, 0x80, 0x0D}, {-2000, 5000}));
    int startX = 0;
    Points list = stitches(startX);
    std::vector<int> z;
    ASSERT_EQ(generator.doZFeeding(list, z, 0, startX), 1);
    EXPECT_TRUE(std::all_of(z.begin(), z.end(), [](int v) { return v == 0; }));
    EXPECT_EQ(list.back(), (SD_OUTLINE_POINT {-990, 5020}));
}

TEST_F(OutlineGenerator, FailuresReportTheirStatusTextAndFallbackChunk)
{
    struct Case {
        const char* name;
        std::function<void(SDC_OutlineDataContainer&, SDS_OutlineStitchGenerator&)> fill;
        SD_OUTLINE_STATUS status;
        std::string text;
        // Tells whether the stitch list reaches the status. It does for failures found once points
        // exist, and not for those that stop before.
        bool lists;
    };
    const Case table[] = {
        {"too short", [](auto& d, auto&) { d.AddObject(Band(2000, 500)); }, SD_OUTLINE_STATUS_Y_FEEDING_FAIL,
            " The report is to short to be able to use this density, nr of feedings is less than one. \n"
            " feedings = m_scaleLength * maxY / m_densityFeed = 0.500 = 1.000 * 500 / 1000.\n",
            false},
        {"two points", [](auto& d, auto&) { d.AddObject(StitchRun({10, 0})); }, SD_OUTLINE_STATUS_LESS_THAN_2_STITCHES_FAIL, "",
            true},
        {"last out", [](auto& d, auto&) { d.AddObject(StitchRun({0x80, 0x2D, 0x13, 0x88, 0x00, 0x00, 0x80, 0x0D, 0, 10})); },
            SD_OUTLINE_STATUS_FIRST_LAST_STITCH_FAIL, " Last stitch is out of range, needlePos = 5000.\n", true},
        {"too wide",
            [](auto& d, auto&) {
                // One crossing of 11000 is more than the needle range and a single side-feed step
                // can cover together.
                d.AddObject(Outline(Line({{0, 0}, {0, 4000}}), Line({{11000, 0}, {11000, 4000}}), 1, 1));
            },
            SD_OUTLINE_STATUS_TO_WIDE_STITCH_FAIL, " To wide at x and following [x,y]: 0, [11000,0].\n", true},
        {"cannot return",
            [](auto& d, auto&) {
                // The points lie at x 0, 4400, 9000 and 0. From 4400 only two steps remain until
                // the side feed must be 0 again, so it may be 2000 at most, while the stitch at
                // 9000 already requires 4000 there. The minimum exceeds the maximum and no side
                // feed fits.
                d.AddObject(StitchRun({0x80, 0x2D, 0x11, 0x30, 0x00, 0x0A, 0x80, 0x0D, 0x80, 0x2D, 0x11, 0xF8, 0x00, 0x0A, 0x80,
                    0x0D, 0x80, 0x2D, 0xDC, 0xD8, 0x00, 0x0A, 0x80, 0x0D}));
            },
            SD_OUTLINE_STATUS_Z_FEED_FAIL,
            " The following stitches requires a zFeed that will invalidate an other stitch.\n"
            " NextXYZ: [4400,10,0].\n NextNeedlePos 4400, [nextMinZ,nextMaxZ] [4000,2000].\n",
            true},
        {"no data", [](auto&, auto& g) { g.setItsSDC_OutlineDataContainer(nullptr); }, SD_OUTLINE_STATUS_FAIL, "", false},
        {"no density", [](auto& d, auto& g) { d.AddObject(Band(2000, 5000)); g.setM_densityFeed(0); },
            SD_OUTLINE_STATUS_FAIL, "", false},
    };
    for (const Case& c : table) {
        SDC_OutlineDataContainer d;
        SDS_OutlineStitchGenerator g;
        g.setItsSDC_OutlineDataContainer(&d);
        g.setM_densityFeed(1000);
        g.setM_scaleLength(1.0f);
        g.setM_needleStartPos(0);
        c.fill(d, g);
        // The validator is shared by all cases, so a status left from the case before must not be
        // mistaken for this one's.
        validator.clearStatus();
        SD_STITCH_DATA out;
        int needle = 0;
        EXPECT_EQ(g.Generate(out, needle), 0) << c.name;
        EXPECT_EQ(status(), c.status) << c.name;
        EXPECT_EQ(statusText(), c.text) << c.name;
        EXPECT_EQ(validator.getItsSDS_OutlineStatus()->getStitchList().empty(), !c.lists) << c.name;
        EXPECT_EQ(out.containerType, static_cast<unsigned int>(SD_STITCH_DATA_COMMON)) << c.name;
        // Even a failed Generate allocates a small fallback chunk, which the caller has to delete
        // like a good one.
        EXPECT_EQ(bytesOf(out), (std::vector<unsigned char> {0, 0})) << c.name;
        delete[] out.data;
    }
}

TEST_F(OutlineGenerator, ASideFeedStepOfOneQuantumCannotCatchATwoQuantumNeed)
{
    // 4400 -> 7400 asks for two quanta at once.
    data.AddObject(StitchRun({0x80, 0x2D, 0x11, 0x30, 0x00, 0x0A, 0x80, 0x0D, 0x80, 0x2D, 0x0B, 0xB8, 0x00, 0x0A, 0x80, 0x0D,
        0x80, 0x2D, 0xE3, 0x18, 0x00, 0x0A, 0x80, 0x0D, 0, 10, 0, 10, 0, 10, 0, 10, 0, 10, 0, 10, 0, 10, 0, 10, 0, 10}));
    int startX = 0;
    // The points go to x 0, 4400, 7400 and back to 0. The nine straight steps after them leave
    // enough room to return to zero, so the climb is what fails.
    Points list = stitches(startX);
    std::vector<int> z;
    EXPECT_EQ(generator.doZFeeding(list, z, 0, startX), 0);
    SD_STITCH_DATA out;
    int needle = 0;
    EXPECT_EQ(generator.Generate(out, needle), 0);
    delete[] out.data;
    EXPECT_EQ(status(), SD_OUTLINE_STATUS_Z_FEED_FAIL);
    // rfind with position 0 matches only at the beginning, so this is a prefix test; the details
    // that follow are left open.
    EXPECT_EQ(statusText().rfind(" With current zFeed we can not reach the next required zFeed.\n", 0), 0u) << statusText();
}

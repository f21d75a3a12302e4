/*
 * Checks how SDS_StitchDataHandler adapts stitch data to the width a pattern asks for. Each test
 * gives Init a container, a SizedPattern and a baseline, then changes the pattern's width and asks
 * the handler again, so the handler must read the pattern at each request. Data without
 * width-fixed stitches comes back as the same container, while width-fixed stitches lead to a new
 * one with recalculated steps. XSteps turns the result into micrometres, so it can be compared
 * whatever resolution the adapted container uses.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Seamio/PatternModel/SDS_IfcPattern.h"
#include "Seamio/PatternModel/SDS_StitchDataHandler.h"
#include "PatternTestSupport.h"
#include "SeamioTestLibrary.h"

namespace {
// Only width and needle start matter to the handler.
class SizedPattern : public SDS_IfcPattern {
public:
    unsigned int width = 0;
    int needle = 0;
    void AttachInternalObserver(ifcSDPatternObserver*) override {}
    void DetachInternalObserver(ifcSDPatternObserver*) override {}
    int GetFabricSettings(SD_FABRIC, SD_SETTING&, SD_SETTING&, SD_SEW_RECOMMENDATIONS&, SD_SCALE_SETTINGS&,
        SD_PATTERN_STATIC_PARAMETERS&) const override
    {
        return 0;
    }
    unsigned int GetLength() const override { return 0; }
    int GetLengthBalance() const override { return 0; }
    int GetMachineSettingsAwareness() const override { return 0; }
    int GetMirrorLength() const override { return 0; }
    int GetMirrorWidth() const override { return 0; }
    int GetNeedleStartPos() const override { return needle; }
    ifcSDPatternCreate* GetPatternCreateIfc() override { return nullptr; }
    SD_STITCH_DATA GetStitchData() const override { return SD_STITCH_DATA(); }
    void GetTaperingSettings(SD_GEOMETRIC_PROPERTIES const&, SD_TAPERING_SHAPE_TYPE&, SD_TAPERING_SHAPE_TYPE&,
        unsigned short&, unsigned short&, unsigned int&, unsigned int&) const override
    {
    }
    unsigned int GetWidth() const override { return width; }
    int GetWidthBalance() const override { return 0; }
    unsigned int GetWidthBaseline() const override { return 0; }
    void notifyPropertyStatusChanged(unsigned int) override {}
};

// Multiplies by the container's own resolution, because adapted data need not keep that of its
// source. The result that ended the walk is not looked at, so a malformed chunk would just give a
// shorter list.
std::vector<int> XSteps(const RCPtr<SDC_StitchDataContainer>& c)
{
    std::vector<int> steps;
    int end = 0;
    for (const DecodedRecord& r : WalkRecords(*c, SD_DIRECTION_FORWARD, end)) steps.push_back(r.dx * c->getResolutionX());
    return steps;
}
} // namespace

TEST(StitchDataHandler, PlainDataIsServedAsAdded)
{
    SeamioTestLibrary library;
    SizedPattern pattern;
    // The steps are +10 and -10 units in x, so the data is 1000 micrometres wide and ends at x =
    // 0.
    RCPtr<SDC_StitchDataContainer> data = MakeContainer(SD_STITCH_DATA_SDC001, {0x0A, 0x00, 0xF6, 0x05});
    SDS_StitchDataHandler handler;
    handler.Init(data, &pattern, 2);
    for (unsigned int w : {0u, 500u, 1000u, 5000u}) {
        pattern.width = w;
        // Comparing pointers, not contents, shows that no copy is made, whether the width is zero,
        // narrower, equal or wider.
        EXPECT_EQ(handler.GetStitchData().get(), data.get());
    }
    // Baseline 2 keeps the largest needle x: half the width moves the start by +500.
    pattern.width = 500;
    pattern.needle = 100;
    // The largest needle x is 1000 and shrinks to 500 at half width. Shifting by 500 keeps that
    // edge in place, and the pattern's own needle start of 100 is added on top.
    EXPECT_EQ(handler.GetGeometricProperties().startPosition, 600);
    // At the natural width the shift is zero and only the needle start remains.
    pattern.width = 1000;
    EXPECT_EQ(handler.GetGeometricProperties().startPosition, 100);
}

TEST(StitchDataHandler, WidthFixedStitchesKeepTheirMovement)
{
    SeamioTestLibrary library;
    SizedPattern pattern;
    // 1000 um, then a width-fixed 500 um, then 1000 um: 2500 um wide.
    RCPtr<SDC_StitchDataContainer> data =
        MakeContainer(SD_STITCH_DATA_SDC001, {0x0A, 0x00, 0x80, 0x31, 0x10, 0x05, 0x00, 0x80, 0x11, 0x0A, 0x00});
    SDS_StitchDataHandler handler;
    handler.Init(data, &pattern, 1);
    pattern.width = 2500;
    RCPtr<SDC_StitchDataContainer> same = handler.GetStitchData();
    EXPECT_EQ(XSteps(same), (std::vector<int> {1000, 500, 1000}));
    EXPECT_EQ(handler.GetStitchData().get(), same.get()); // cached while its extent is the width
    pattern.width = 1250;
    RCPtr<SDC_StitchDataContainer> half = handler.GetStitchData();
    // The first step is halved, since 1250 is half of 2500. The last step makes up the difference,
    // so the net movement equals the requested width: 500 + 1000 - 250 = 1250.
    EXPECT_EQ(XSteps(half), (std::vector<int> {500, 1000, -250}));
    // This getter differs from GetStitchData by one lower-case letter. It returns the container
    // given to Init, untouched by the adaptation.
    EXPECT_EQ(handler.GetStitchdata().get(), data.get());
}

TEST(StitchDataHandler, StillCommandsAndUnusableResolutions)
{
    SeamioTestLibrary library;
    SizedPattern pattern;
    pattern.width = 100;
    // A width-fixed stitch, a still command 8 and a still width-fixed stitch.
    RCPtr<SDC_StitchDataContainer> data = MakeContainer(SD_STITCH_DATA_SDC001,
        {0x80, 0x31, 0x10, 0x01, 0x00, 0x80, 0x11, 0x80, 0x02, 0x80, 0x31, 0x10, 0x00, 0x00, 0x80, 0x11});
    SDS_StitchDataHandler handler;
    handler.Init(data, &pattern, 0);
    RCPtr<SDC_StitchDataContainer> adapted = handler.GetStitchData();
    ASSERT_NE(adapted.get(), nullptr);
    int end = 0;
    std::vector<DecodedRecord> records = WalkRecords(*adapted, SD_DIRECTION_FORWARD, end);
    // All three records must survive. Dropping the ones that do not move would lose command 8 and
    // a needle penetration.
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[1], (DecodedRecord {0, 0, 0, 0, 8}));
    EXPECT_EQ(records[2], (DecodedRecord {1, 0, 0, 0, 0})); // the command is dropped
    // A resolution of 0 gives no stitch data instead of a division by it.
    RCPtr<SDC_StitchDataContainer> broken =
        MakeContainer(SD_STITCH_DATA_SDC001, {0x80, 0x31, 0x10, 0x01, 0x02, 0x80, 0x11}, 100, 0);
    // The same handler is given new data, so nothing of the earlier adapted container may show
    // through. The y resolution is 0 here.
    handler.Init(broken, &pattern, 0);
    EXPECT_EQ(handler.GetStitchData().get(), nullptr);
    // With no usable data the properties come back empty, so a caller can read them without
    // checking for a container first.
    EXPECT_EQ(handler.GetGeometricProperties().stitchCount, 0);
}

TEST(StitchDataHandler, LongMovesAreSplitInsteadOfWrapping)
{
    SeamioTestLibrary library;
    SizedPattern pattern;
    // 40 mm width-fixed move: more than 16 bits of micrometres.
    RCPtr<SDC_StitchDataContainer> data =
        MakeContainer(SD_STITCH_DATA_SDC001, {0x80, 0x39, 0x10, 0x01, 0x90, 0x00, 0x80, 0x19});
    SDS_StitchDataHandler handler;
    handler.Init(data, &pattern, 1);
    // A width of 1 would shrink an ordinary stitch to almost nothing. The width-fixed move keeps
    // its 400 units of 100 micrometres.
    pattern.width = 1;
    RCPtr<SDC_StitchDataContainer> adapted = handler.GetStitchData();
    ASSERT_NE(adapted.get(), nullptr);
    EXPECT_EQ(adapted->GetGeometricProperties().endX, 40000);
    // A step is a signed 16-bit value, so 32767 is the most one record can hold. The remaining
    // 7233 go into a second record, and together they make 40000.
    EXPECT_EQ(XSteps(adapted), (std::vector<int> {32767, 7233}));
}

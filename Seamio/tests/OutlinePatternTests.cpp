/*
 * Checks outline patterns through their public calls: creation by the library's factory, stitch
 * generation, changes of size and density, mirroring, cloning, fabrics and validation. Stitches
 * are generated when a result is first asked for. Some changes then call for a new generation,
 * while width and needle start only rescale what is there. Observers record which notifications a
 * change sends, and the validator in the fixture collects the outcome of each generation, so a
 * test can tell real stitches from the fallback chunk.
 */
#include <gtest/gtest.h>

#include "OutlineTestSupport.h"
#include "PatternTestSupport.h"
#include "Seamio/OutlinePatterns/SDS_OutlinePattern.h"
#include "Seamio/OutlinePatterns/SDS_PatternValidate.h"
#include "SeamioTestLibrary.h"

namespace {
std::vector<unsigned char> bytesOf(const SD_STITCH_DATA& d) { return std::vector<unsigned char>(d.data, d.data + d.size); }

// Builds settings with one step size each for length and width.
SD_SCALE_SETTINGS Scale(unsigned int lengthMin, unsigned int lengthDefault, unsigned int lengthMax, unsigned int widthMin,
    unsigned int widthDefault, unsigned int widthMax, unsigned char kind = SD_SCALE_KIND_MICROMETRES)
{
    SD_SCALE_SETTINGS s;
    s.scaleKind = kind;
    s.lengthStepCount = 1;
    s.lengthRangeLimits[0] = lengthMin;
    s.lengthRangeLimits[1] = lengthMax;
    // The step is a quarter of the range, (12000 - 3000) / 4 = 2250 for the band below, and at
    // least 1 so that a narrow range still has a usable step. The values are unsigned, so the
    // maximum must not be below the minimum.
    s.lengthSteps[0] = (lengthMax - lengthMin) / 4 ? (lengthMax - lengthMin) / 4 : 1;
    s.lengthMin = lengthMin;
    s.lengthDefault = lengthDefault;
    s.lengthMax = lengthMax;
    s.widthStepCount = 1;
    s.widthRangeLimits[0] = widthMin;
    s.widthRangeLimits[1] = widthMax;
    s.widthSteps[0] = (widthMax - widthMin) / 4 ? (widthMax - widthMin) / 4 : 1;
    s.widthMin = widthMin;
    s.widthDefault = widthDefault;
    s.widthMax = widthMax;
    return s;
}

class OutlinePattern : public ::testing::Test {
protected:
    // A 2 mm wide, 6 mm long band, sized in micrometres.
    SDS_OutlinePattern* band()
    {
        ifcSDOutlinePatternCreate* created = library.outline->Create();
        auto* p = dynamic_cast<SDS_OutlinePattern*>(created);
        owned.reset(p);
        p->SetScaleSettings(Scale(3000, 6000, 12000, 1000, 2000, 6000));
        EXPECT_EQ(p->AddObjectdata(Band(2000, 6000)), 1);
        return p;
    }
    SeamioTestLibrary library {true};
    SDS_PatternValidate validator;
    // Declared last and therefore destroyed first, while the validator and the library still
    // exist.
    std::unique_ptr<SDS_OutlinePattern> owned;
};
} // namespace

TEST_F(OutlinePattern, NewPatternHasItsKindDensityAndEmptyOutline)
{
    ifcSDOutlinePatternCreate* created = library.outline->Create();
    ASSERT_EQ(ifcSDOutlinePatternFactory::Instance(), library.outline.get());
    std::unique_ptr<ifcSDPattern> own(created);
    auto* p = dynamic_cast<SDS_OutlinePattern*>(created);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->GetStaticParameters().sdType, SD_TYPE_OUTLINE);
    EXPECT_EQ(p->GetSettings().density, 3);
    EXPECT_EQ(p->GetUserSettings().density, 3);
    EXPECT_EQ(p->GetBrand(), SL_PRODUCT_BRAND_MOLNE);
    ASSERT_NE(p->currentOutlineData(), nullptr);
    EXPECT_TRUE(p->currentOutlineData()->empty());
    EXPECT_TRUE(p->GetObjectdata().empty());
    // The cast matters for the comparison, because an object with several base classes can have a
    // different address for each interface.
    EXPECT_EQ(p->GetOutlinePatternIfc(), static_cast<ifcSDOutlinePattern*>(p));
    EXPECT_EQ(p->GetNormalPatternIfc(), nullptr);
    EXPECT_EQ(p->GetMirrorLength(), 0);
    EXPECT_EQ(p->GetMirrorWidth(), 0);
    // Outline data without objects generates the fallback chunk, nothing worse.
    EXPECT_EQ(p->GetGeometricProperties().stitchCount, 1);
    EXPECT_EQ(validator.getItsSDS_OutlineStatus()->getStatus(), SD_OUTLINE_STATUS_FAIL);
}

TEST_F(OutlinePattern, GeneratesOnFirstUseAndFollowsLengthAndDensity)
{
    SDS_OutlinePattern* p = band();
    EXPECT_TRUE(p->isStitchDataOutdated());
    // Asking for the geometry is what triggers the generation, so the outdated flag falls with
    // this call.
    SD_GEOMETRIC_PROPERTIES g = p->GetGeometricProperties();
    EXPECT_FALSE(p->isStitchDataOutdated());
    EXPECT_TRUE(validator.isStatusOk());
    EXPECT_EQ(p->GetLength(), 6000u);
    EXPECT_EQ(g.maxX - g.minX, 2000);
    EXPECT_EQ(g.maxY - g.minY, 6000);
    // 750 um a feeding: 8 feedings, the opening point and two points each.
    EXPECT_EQ(g.stitchCount, 17);
    EXPECT_EQ(p->GetSettings().length, 6000u);

    StatusRecorder seen;
    p->Attach(&seen);
    ASSERT_EQ(p->LengthInc(), 1);
    EXPECT_EQ(p->GetLength(), p->GetUserSettings().length);
    EXPECT_GT(p->GetLength(), 6000u);
    SD_SETTING s = p->GetUserSettings();
    s.length = 6000;
    p->SetUserSettings(s);
    p->GetStaticParameters();
    SD_PATTERN_STATIC_PARAMETERS sp = p->GetStaticParameters();
    // Raises the upper limit so that the density can go from index 3 to 4.
    sp.densityMax = 19;
    p->SetStaticParameters(sp);
    ASSERT_EQ(p->DensityInc(), 1);
    EXPECT_EQ(p->GetUserSettings().density, 4);
    // 875 um: 6000 / 875 = 6 feedings.
    EXPECT_EQ(p->GetGeometricProperties().stitchCount, 13);
    // Two notifications in all, for the length and the density step. Setting user settings or
    // static parameters directly and generating again add none.
    EXPECT_EQ(seen.seen, (std::vector<unsigned int> {0x420, 0x80420}));
    // The recorder is local while the pattern lives on in the fixture, so it has to be detached
    // before the test ends.
    p->Detach(&seen);

    // A density index beyond the table is fed at the table's end, and goes no further.
    s = p->GetUserSettings();
    s.density = 25;
    p->SetUserSettings(s);
    EXPECT_EQ(p->DensityInc(), 0);
    ASSERT_EQ(p->LengthMirror(), 1);
    // Sewn backwards from the right line's end: the first step is where the chunk starts.
    EXPECT_EQ(p->GetGeometricProperties().stitchCount, 1);
    // A single 16-bit record: 0xF830 is -2000 and 0x1770 is 6000, so one step crosses the whole
    // width and the whole length.
    EXPECT_EQ(bytesOf(p->GetStitchData()), (std::vector<unsigned char> {0x80, 0x2D, 0xF8, 0x30, 0x17, 0x70, 0x80, 0x0D}));
}

TEST_F(OutlinePattern, RelativeScalesAreConvertedOnceAndUserSizesKeptInRange)
{
    ifcSDOutlinePatternCreate* created = library.outline->Create();
    owned.reset(dynamic_cast<SDS_OutlinePattern*>(created));
    SDS_OutlinePattern* p = owned.get();
    p->AddObjectdata(Band(2000, 20000));
    // Relative sizes count in millionths of the outline's own size: 500000 of 20000 gives 10000,
    // and 3000000 of the width 2000 gives 6000.
    p->SetScaleSettings(Scale(500000, 1000000, 2000000, 500000, 1000000, 3000000, SD_SCALE_KIND_RELATIVE));
    SD_SETTING u = p->GetUserSettings();
    u.length = 50000; // beyond the converted maximum of 40000
    p->SetUserSettings(u);
    p->GetGeometricProperties();
    SD_SCALE_SETTINGS S = p->GetScaleSettings();
    EXPECT_EQ(S.scaleKind, SD_SCALE_KIND_MICROMETRES);
    EXPECT_EQ(S.lengthMin, 10000u);
    EXPECT_EQ(S.lengthMax, 40000u);
    EXPECT_EQ(S.widthMax, 6000u);
    // A user length out of range goes back to the default of 20000; it is not cut to the maximum
    // of 40000.
    EXPECT_EQ(p->GetUserSettings().length, 20000u);
    EXPECT_EQ(p->GetSettings().length, S.lengthDefault);
    EXPECT_EQ(p->GetSettings().width, S.widthDefault);
    p->updateStitchData();
    // Generating again must not convert again. The scale kind has been switched to micrometres,
    // and without that 10000 would be taken as a relative value.
    EXPECT_EQ(p->GetScaleSettings().lengthMin, 10000u);
}

TEST_F(OutlinePattern, WidthAndNeedleStartRescaleWithoutRegenerating)
{
    SDS_OutlinePattern* p = band();
    // Holding this reference keeps the old container alive, so an equal pointer later really means
    // the same container and not a new one at a reused address.
    RCPtr<SDC_StitchDataContainer> before = p->GetGeneratedStitches();
    StatusRecorder seen;
    p->Attach(&seen);
    ASSERT_EQ(p->WidthInc(), 1);
    EXPECT_EQ(p->GetGeneratedStitches().get(), before.get());
    SD_GEOMETRIC_PROPERTIES g = p->GetGeometricProperties();
    // Scaled coordinates are rounded to whole numbers, so the extent may differ from the width by
    // one.
    EXPECT_NEAR(g.maxX - g.minX, static_cast<int>(p->GetWidth()), 1);
    int start = p->GetNeedleStartPos();
    ASSERT_EQ(p->NeedleStartPosInc(), 1);
    EXPECT_EQ(p->GetNeedleStartPos(), start + 250);
    EXPECT_EQ(p->GetGeneratedStitches().get(), before.get());
    EXPECT_EQ(seen.seen, (std::vector<unsigned int> {0x2440, 0x6048}));
    // The next generation keeps the moved start.
    p->updateStitchData();
    EXPECT_EQ(p->GetNeedleStartPos(), start + 250);
    p->Detach(&seen);

    Rect_T<int> area;
    p->GetCoveredArea(AffineTransform(), area);
    EXPECT_NEAR(area.getX2() - area.getX1(), static_cast<int>(p->GetWidth()), 1);
}

TEST_F(OutlinePattern, MirroringIsInTheGeneratedStitches)
{
    SDS_OutlinePattern* p = band();
    SD_PATTERN_STATIC_PARAMETERS sp = p->GetStaticParameters();
    // Baseline 1 makes the mirroring visible, since it has to change to 2.
    sp.widthBaseline = 1;
    p->SetStaticParameters(sp);
    StatusRecorder seen;
    p->Attach(&seen);
    ASSERT_EQ(p->WidthMirror(), 1);
    // The flip is already contained in the stitches, so the pattern reports no mirroring for
    // others to apply; doing so would turn it back. The user's choice stays readable in
    // widthMirrored.
    EXPECT_EQ(p->GetMirrorWidth(), 0);
    EXPECT_EQ(p->GetUserSettings().widthMirrored, 1);
    EXPECT_EQ(p->GetWidthBaseline(), 2u);
    ASSERT_EQ(p->LengthMirror(), 1);
    EXPECT_EQ(p->GetMirrorLength(), 0);
    ASSERT_EQ(seen.seen.size(), 2u);
    // Two values are accepted for the width, while the length notification below must match
    // exactly.
    EXPECT_TRUE(seen.seen[0] == 0xC || seen.seen[0] == 0x4);
    EXPECT_EQ(seen.seen[1], 0xAu);
    EXPECT_TRUE(validator.isStatusOk());
    p->Detach(&seen);
}

TEST_F(OutlinePattern, FlatOutlineKeepsItsOwnLength)
{
    ifcSDOutlinePatternCreate* created = library.outline->Create();
    owned.reset(dynamic_cast<SDS_OutlinePattern*>(created));
    SDS_OutlinePattern* p = owned.get();
    // Only a run across: no length to scale by.
    p->AddObjectdata(StitchRun({100, 0, 100, 0, 0x9C, 0}));
    p->SetScaleSettings(Scale(3000, 6000, 12000, 1000, 2000, 6000));
    SD_GEOMETRIC_PROPERTIES g = p->GetGeometricProperties();
    EXPECT_EQ(g.maxY - g.minY, 0);
    EXPECT_EQ(g.stitchCount, 3);
    EXPECT_TRUE(validator.isStatusOk());
}

TEST_F(OutlinePattern, ClonesOwnTheirOutlineDataAndFabricsStartTheirOwn)
{
    SDS_OutlinePattern* p = band();
    p->GetGeometricProperties();
    std::unique_ptr<ifcSDPattern> clone(static_cast<ifcSDOutlinePatternCreate*>(p)->Clone());
    auto* c = dynamic_cast<SDS_OutlinePattern*>(clone.get());
    ASSERT_NE(c, nullptr);
    // The clone starts outdated even though its source has been generated, and builds its own
    // stitches on first use.
    EXPECT_TRUE(c->isStitchDataOutdated());
    EXPECT_NE(c->currentOutlineData(), p->currentOutlineData());
    EXPECT_EQ(c->GetObjectdata().size(), 1u);
    EXPECT_EQ(c->GetGeometricProperties().stitchCount, p->GetGeometricProperties().stitchCount);

    // Bit 0x40 is set while the selected fabric has outline data of its own. It is clear for a new
    // fabric and appears with the first object added to it.
    EXPECT_EQ(p->GetCurrentFabricDataStatus() & 0x40, 0x40u);
    EXPECT_EQ(p->SelectFabric(-1, 0), 1);
    // A fabric has to be created before it can be selected, and creating the same one twice is
    // refused. The id -1 selects the base.
    EXPECT_EQ(p->SelectFabric(4, 0), 0);
    ASSERT_EQ(p->CreateFabric(4), 1);
    EXPECT_EQ(p->CreateFabric(4), 0);
    StatusRecorder seen;
    p->Attach(&seen);
    ASSERT_EQ(p->SelectFabric(4, 1), 1);
    EXPECT_EQ(seen.seen, (std::vector<unsigned int> {0xFFFFFFFF}));
    EXPECT_EQ(p->GetCurrentFabricDataStatus() & 0x40, 0u);
    ASSERT_EQ(p->AddObjectdata(Band(1000, 2000)), 1);
    EXPECT_EQ(p->GetCurrentFabricDataStatus() & 0x40, 0x40u);
    // One object, not two: the new band went into a container of the fabric's own instead of
    // joining the base's band.
    EXPECT_EQ(p->GetObjectdata().size(), 1u);
    p->SelectFabric(-1, 0);
    EXPECT_EQ(p->GetObjectdata().size(), 1u);
    // The base still has its 6000 long band, untouched by the 2000 long one added to the fabric.
    EXPECT_EQ(p->GetObjectdata().front().outline.right.back().y, 6000);
    p->Detach(&seen);
}

TEST_F(OutlinePattern, ValidatorStepsThroughEverySetting)
{
    SDS_OutlinePattern* p = band();
    p->GetGeometricProperties();
    EXPECT_EQ(validator.scaleCheck(p), 0);
    SD_SETTING u = p->GetUserSettings();
    u.length = 12000;
    p->SetUserSettings(u);
    // The maximum itself is allowed; the first value refused is 12001, with result 4.
    EXPECT_EQ(validator.scaleCheck(p), 0);
    u.length = 12001;
    p->SetUserSettings(u);
    EXPECT_EQ(validator.scaleCheck(p), 4);
    u.length = 6000;
    p->SetUserSettings(u);
    SD_PATTERN_STATIC_PARAMETERS sp = p->GetStaticParameters();
    sp.densityMin = 2;
    sp.densityMax = 5;
    p->SetStaticParameters(sp);

    // Limits the density to indexes 2 to 5, for which each length in the scale still holds at
    // least one feeding, so no combination fails.
    EXPECT_EQ(validator.validate(p), 0) << validator.getItsSDS_OutlineStatus()->getStatusInfo().str()
                                        << validator.getItsSDS_OutlineStatus()->getStatus();
    EXPECT_GT(validator.getValidateCnt(), 0);

    // Too short for the coarsest density: some combination fails.
    sp.densityMax = 19;
    p->SetStaticParameters(sp);
    u = p->GetUserSettings();
    u.density = 0;
    p->SetUserSettings(u);
    // At the minimum length of 3000, a density that feeds more than 3000 at a time leaves less
    // than one feeding, which ends in the status checked below.
    p->SetScaleSettings(Scale(3000, 4000, 5000, 1000, 2000, 6000));
    EXPECT_EQ(validator.validate(p), 1);
    EXPECT_EQ(validator.getItsSDS_OutlineStatus()->getStatus(), SD_OUTLINE_STATUS_Y_FEEDING_FAIL);

    std::list<Coordinate3D_T<int>> left, right;
    ASSERT_EQ(validator.iterateOutline(p, left, right), 1);
    ASSERT_EQ(right.size(), 2u);
    // 1000 is the x of the band's right line. The scaled value is cut off, not rounded: a width of
    // 2000 gives 333.3 and so 333.
    EXPECT_EQ(right.front().x, SeamioDetail::truncToInt32(1000.0f * static_cast<float>(p->GetSettings().width) / 6000.0f));
    EXPECT_LE(right.back().y, 0);

    std::unique_ptr<ifcSDNormalPatternCreate> normal(library.normal->Create());
    left.push_back({1, 1, 1});
    EXPECT_EQ(validator.iterateOutline(normal.get(), left, right), 0);
    // A pattern of another kind is refused and the lists stay as they were: two points from the
    // earlier call and the one just added.
    EXPECT_EQ(left.size(), 3u);
}

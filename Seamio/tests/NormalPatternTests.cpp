/*
 * Builds normal, divivirion, stapling and part patterns from small stitch buffers and checks the
 * sizes, status codes and instance pointers that follow. A factory makes an empty pattern,
 * AddStitchdata fills it, and its geometry is measured again after resizing, mirroring or a change
 * of fabric. Observers record status codes in call order and are detached before they go out of
 * scope. The library object has to exist before the factories and patterns and to outlive them;
 * the last test starts and stops it three times.
 */
#include <gtest/gtest.h>

#include <memory>

#include "Seamio/PatternModel/SDS_NormalPattern.h"
#include "PatternTestSupport.h"
#include "SeamioTestLibrary.h"

namespace {
// A zigzag 2000 um wide advancing 1000 um in all.
SD_STITCH_DATA Zigzag()
{
    // Each call gives a new buffer. A pattern that accepts it keeps it; when AddStitchdata returns
    // 0, the caller still has to delete[] it.
    return MakeStitchData(SD_STITCH_DATA_SDC001, {0x0A, 0x02, 0xEC, 0x03, 0x0A, 0x05});
}

class NormalPattern : public ::testing::Test {
protected:
    SeamioTestLibrary library;
    SDS_NormalPatternFactory factory;
};
} // namespace

TEST_F(NormalPattern, MadeByItsFactoryFilledAndMeasured)
{
    ASSERT_EQ(ifcSDNormalPatternFactory::Instance(), &factory);
    std::unique_ptr<ifcSDNormalPatternCreate> p(factory.Create());
    EXPECT_EQ(p->GetStaticParameters().sdType, SD_TYPE_PATTERN);
    EXPECT_EQ(p->GetBrand(), SL_PRODUCT_BRAND_MOLNE);
    EXPECT_EQ(p->GetNormalPatternIfc()->GetStitchdata().data, nullptr);
    EXPECT_EQ(p->AddStitchdata(Zigzag()), 1);
    // Out-of-range user sizes became the scale defaults; the pattern is scaled to them.
    EXPECT_EQ(p->GetUserSettings().width, 7500u);
    // The zigzag of 2000 by 1000 is stretched to 7500 by 15000, so the measured size follows the
    // user settings and not the stitch bytes.
    SD_GEOMETRIC_PROPERTIES g = p->GetGeometricProperties();
    EXPECT_EQ(g.maxX - g.minX, 7500);
    EXPECT_EQ(g.maxY - g.minY, 15000);
    EXPECT_EQ(p->GetNormalPatternIfc()->GetStitchdata().containerType, unsigned(SD_STITCH_DATA_SDC001));
    // An unknown container type is refused and the stitch data stays.
    SD_STITCH_DATA unknown = MakeStitchData(7, {0x01, 0x02});
    EXPECT_EQ(p->AddStitchdata(unknown), 0);
    delete[] unknown.data;
    EXPECT_EQ(p->GetGeometricProperties(), g);
    std::unique_ptr<ifcSDPattern> clone(p->Clone());
    EXPECT_EQ(clone->GetGeometricProperties(), g);
    EXPECT_EQ(p->GetControllableProperties(), 0x28404u | 0x22u | 0x40u | 0x2000u);
}

TEST_F(NormalPattern, ResizeMirrorAndNotify)
{
    std::unique_ptr<ifcSDNormalPatternCreate> p(factory.Create());
    p->AddStitchdata(Zigzag());
    StatusRecorder statuses;
    p->Attach(&statuses);
    // One step up in width is 500 (7500 to 8000) and one step down in length is 1000 (15000 to
    // 14000).
    EXPECT_EQ(p->WidthInc(), 1);
    EXPECT_EQ(p->LengthDec(), 1);
    SD_GEOMETRIC_PROPERTIES g = p->GetGeometricProperties();
    EXPECT_EQ(g.maxX - g.minX, 8000);
    EXPECT_EQ(g.maxY - g.minY, 14000);
    // Width is mirrored about x = 0, so the limits change sign and swap places.
    EXPECT_EQ(p->WidthMirror(), 1);
    SD_GEOMETRIC_PROPERTIES m = p->GetGeometricProperties();
    EXPECT_EQ(m.minX, -g.maxX);
    EXPECT_EQ(m.maxX, -g.minX);
    p->WidthMirror();
    EXPECT_EQ(p->GetGeometricProperties(), g);
    // Lengthwise each y becomes endY - y, so the old maximum turns into the new minimum.
    EXPECT_EQ(p->LengthMirror(), 1);
    EXPECT_EQ(p->GetGeometricProperties().minY, g.endY - g.maxY);
    EXPECT_EQ(p->DensityInc(), 0);
    EXPECT_EQ(p->ThreadTensionInc(), 1);
    // Seven calls give six codes: DensityInc returned 0 and announced nothing.
    EXPECT_EQ(statuses.seen, (std::vector<unsigned int> {0x2440, 0x420, 0x4, 0x4, 0xA, 0x20000}));
    // An inside-out rectangle, with its minima high and its maxima low, so the first point
    // replaces all four edges and the result holds the pattern alone.
    Rect_T<int> area(1 << 30, 1 << 30, -(1 << 30), -(1 << 30));
    p->GetCoveredArea(AffineTransform(), area);
    EXPECT_EQ(area.x2 - area.x1, 8000);
    p->Detach(&statuses);
}

TEST_F(NormalPattern, FabricsShareTheStitchDataUntilTheirOwnArrives)
{
    std::unique_ptr<ifcSDNormalPatternCreate> p(factory.Create());
    p->AddStitchdata(Zigzag());
    EXPECT_EQ(p->GetCurrentFabricDataStatus() & 0x40u, 0x40u);
    ASSERT_EQ(p->CreateFabric(2), 1);
    StatusRecorder statuses;
    p->Attach(&statuses);
    EXPECT_EQ(p->SelectFabric(2, 1), 1);
    // Bit 0x40 is set when the selected fabric has stitch data of its own. Fabric 2 has none yet,
    // but still measures the 3 stitches it shares.
    EXPECT_EQ(p->GetCurrentFabricDataStatus() & 0x40u, 0u);
    EXPECT_EQ(p->GetGeometricProperties().stitchCount, 3);
    EXPECT_EQ(p->SelectFabric(2, 0), 1);
    EXPECT_EQ(p->SelectFabric(6, 0), 0);
    EXPECT_EQ(statuses.seen, (std::vector<unsigned int> {0xFFFFFFFF}));
    p->AddStitchdata(MakeStitchData(SD_STITCH_DATA_SDC001, {0x05, 0x05}));
    EXPECT_EQ(p->GetCurrentFabricDataStatus() & 0x40u, 0x40u);
    // Going back to -1 shows 3 stitches again, so the data added under fabric 2 did not replace
    // the shared zigzag.
    p->SelectFabric(-1, 0);
    EXPECT_EQ(p->GetGeometricProperties().stitchCount, 3);
    p->Detach(&statuses);
}

TEST_F(NormalPattern, StaplingAndDivivirionKinds)
{
    SDS_DivivirionPatternFactory divivirions;
    std::unique_ptr<ifcSDNormalPatternCreate> d(divivirions.Create());
    EXPECT_EQ(d->GetStaticParameters().sdType, SD_TYPE_DIVIVIRIONPATTERN);
    d->AddStitchdata(Zigzag());
    EXPECT_EQ(d->GetControllableProperties() & 0x2000u, 0u);
    SDS_NormalPattern stapling(SD_TYPE_STAPLING);
    stapling.AddStitchdata(Zigzag());
    EXPECT_EQ(stapling.GetControllableProperties() & 0x22u, 0u);
    EXPECT_EQ(factory.Create(nullptr), nullptr);
}

TEST(PatternLibrary, StartStopStartLeavesNoDanglingInstance)
{
    for (int round = 0; round < 3; ++round) {
        SeamioTestLibrary library(true);
        EXPECT_EQ(ifcSDNormalPatternFactory::Instance(), library.normal.get());
        EXPECT_EQ(ifcSD4DirPatternFactory::Instance(), library.fourDir.get());
        EXPECT_EQ(ifcSDSewButtonPatternFactory::Instance(), library.sewButton.get());
        // Patterns made by every factory, each filled and measured.
        std::unique_ptr<ifcSDNormalPatternCreate> normal(ifcSDNormalPatternFactory::Instance()->Create());
        normal->AddStitchdata(Zigzag());
        std::unique_ptr<ifcSDNormalPatternCreate> divivirion(ifcSDDivivirionPatternFactory::Instance()->Create());
        divivirion->AddStitchdata(Zigzag());
        // All four patterns are created before the loop body first runs, and each is a raw pointer
        // the loop has to delete itself.
        for (ifcSDPartPatternCreate* part : {ifcSD4DirPatternFactory::Instance()->Create(),
                 ifcSDBartackPatternFactory::Instance()->Create(), ifcSDDarningPatternFactory::Instance()->Create(),
                 ifcSDSewButtonPatternFactory::Instance()->Create()}) {
            part->AddPartStitchdata(PartStitches({0x0A, 0x02, 0xF6, 0x02}));
            SD_PART_DATA d;
            d.stitchDataNumber = 1;
            d.numberOfRepetitions = 2;
            part->AddPartdata(d);
            EXPECT_GT(part->GetGeometricProperties().stitchCount, 0);
            delete part;
        }
        EXPECT_GT(normal->GetGeometricProperties().stitchCount, 0);
        library.machineSettings->SetTwinNeedleDistance(round * 500);
        normal->SetMachineSettingsAwareness();
    }
    // The last library went out of scope with its round, so each instance pointer must be null
    // again instead of naming a destroyed factory.
    EXPECT_EQ(ifcSDNormalPatternFactory::Instance(), nullptr);
    EXPECT_EQ(ifcSDDivivirionPatternFactory::Instance(), nullptr);
    EXPECT_EQ(ifcSD4DirPatternFactory::Instance(), nullptr);
    EXPECT_EQ(ifcSDBartackPatternFactory::Instance(), nullptr);
    EXPECT_EQ(ifcSDDarningPatternFactory::Instance(), nullptr);
    EXPECT_EQ(ifcSDSewButtonPatternFactory::Instance(), nullptr);
    EXPECT_EQ(SDS_IfcMachineSettings::Instance(), nullptr);
    EXPECT_EQ(theHWInfo(), nullptr);
}

/*
 * Checks how a font character's stitch data reacts to kerning, width changes and fabric changes.
 * The kerning tests call the update function directly on a container's copied properties, and the
 * fixture tests go through a complete pattern made by its factory. Both use the same small
 * character, 90 long in y with a closing stitch of 40, so the expected numbers can be added up by
 * hand. Kerning works on property copies handed in by the caller and leaves the stored data as it
 * was.
 */
#include <gtest/gtest.h>

#include "PatternTestSupport.h"
#include "Seamio/Sequences/SDS_FontCharacterPattern.h"
#include "Seamio/PatternModel/SDS_UpdatePropertiesForKerning.h"
#include "SeamioTestLibrary.h"

namespace {
// Stitches (10, 20), (0, 30) and a closing (0, 40) of command 7, in micrometres.
const std::vector<unsigned char> kClosed {10, 20, 0, 30, 0x80, 0x31, 0x02, 0x00, 0x28, 0x80, 0x11};

RCPtr<SDC_StitchDataContainer> Chunk(const std::vector<unsigned char>& bytes)
{
    return MakeContainer(SD_STITCH_DATA_SDC001, bytes, 1, 1, 1);
}

// Members are destroyed in reverse order, so the character goes first, then the factory, and the
// library outlives both. Keep this order when adding members.
class FontCharacter : public ::testing::Test {
protected:
    // The fixture keeps ownership of the returned pointer. A second call replaces the character
    // and leaves earlier pointers dangling.
    SDS_FontCharacterPattern* character(const std::vector<unsigned char>& bytes)
    {
        owned.reset(dynamic_cast<SDS_FontCharacterPattern*>(factory.Create()));
        SD_SCALE_SETTINGS s;
        s.lengthMin = 10;
        s.lengthDefault = 90;
        s.lengthMax = 1000;
        s.widthMin = 1;
        s.widthDefault = 10;
        s.widthMax = 100;
        owned->SetScaleSettings(s);
        owned->AddStitchdata(MakeStitchData(SD_STITCH_DATA_SDC001, bytes, 1, 1, 1));
        return owned.get();
    }
    SeamioTestLibrary library;
    SDS_FontCharacterPatternFactory factory;
    std::unique_ptr<SDS_FontCharacterPattern> owned;
};
} // namespace

TEST(CharacterKerning, ReplacesTheClosingStitchByTheKerning)
{
    RCPtr<SDC_StitchDataContainer> data = Chunk(kClosed);
    SD_GEOMETRIC_PROPERTIES g = data->GetGeometricProperties();
    SD_DYNAMIC_PROPERTIES d = data->GetDynamicProperties();
    ASSERT_EQ(g.stitchCount, 3);
    ASSERT_EQ(g.endY, 90);
    // The closing feed of 40 is taken out and the kerning put in its place: 90 - 40 - 15 = 35. The
    // feed before it is 30, so the change to -15 is 45, and the backward feed is 15.
    SDS_UpdatePropertiesForKerning(-15, &data, g, d);
    EXPECT_EQ(d.lastFeed, -15);
    EXPECT_EQ(d.maxBackwardFeed, 15);
    EXPECT_EQ(d.maxFeedChange, 45);
    EXPECT_EQ(d.maxFeedChangeRepeated, 45);
    EXPECT_EQ(g.endY, 35);
    EXPECT_EQ(g.maxY, 35);

    // Kerning 0 takes the closing stitch's feed away.
    g = data->GetGeometricProperties();
    d = data->GetDynamicProperties();
    SDS_UpdatePropertiesForKerning(0, &data, g, d);
    EXPECT_EQ(d.lastFeed, 0);
    // 20 + 30 remain once the closing 40 is gone.
    EXPECT_EQ(g.endY, 50);
}

TEST(CharacterKerning, ShortCharactersMoveTheirEndAndOthersNothing)
{
    // With two stitches the closing one stays and the end is moved instead: 30 + 40 + 100 = 170.
    // The last feed becomes 40 - 100 = -60.
    RCPtr<SDC_StitchDataContainer> two = Chunk({0, 30, 0x80, 0x31, 0x02, 0x00, 0x28, 0x80, 0x11});
    SD_GEOMETRIC_PROPERTIES g = two->GetGeometricProperties();
    SD_DYNAMIC_PROPERTIES d = two->GetDynamicProperties();
    SDS_UpdatePropertiesForKerning(100, &two, g, d);
    EXPECT_EQ(g.endY, 170);
    EXPECT_EQ(g.maxY, 170);
    EXPECT_EQ(d.lastFeed, -60);

    // No closing command in these bytes, so kerning must change neither struct.
    RCPtr<SDC_StitchDataContainer> plain = Chunk({10, 20, 0, 30, 0, 40});
    g = plain->GetGeometricProperties();
    d = plain->GetDynamicProperties();
    SDS_UpdatePropertiesForKerning(100, &plain, g, d);
    EXPECT_EQ(g, plain->GetGeometricProperties());
    EXPECT_EQ(d, plain->GetDynamicProperties());
    // A null container is accepted; the call has to return without touching it.
    SDS_UpdatePropertiesForKerning(100, nullptr, g, d);
}

TEST_F(FontCharacter, IsOnlyAFontCharacterAndKeepsItsParameters)
{
    SDS_FontCharacterPattern* p = character(kClosed);
    EXPECT_EQ(p->GetStaticParameters().sdType, SD_TYPE_FONTCHAR_SEW);
    EXPECT_EQ(ifcSDFontCharacterPatternFactory::Instance(), &factory);
    EXPECT_EQ(p->GetNormalPatternIfc(), nullptr);
    EXPECT_EQ(p->GetOutlinePatternIfc(), nullptr);
    EXPECT_EQ(p->GetFontCharacterPatternIfc(), static_cast<ifcSDFontCharacterPattern*>(p));
    StatusRecorder seen;
    p->Attach(&seen);
    SD_FONT_CHARACTER_PARAMETERS fc;
    fc.uniqueFontId = ifcSDFontUniqueVal(42u);
    fc.unicode = 'A';
    fc.kerningBefore = -20;
    fc.kerningAfter = 30;
    EXPECT_EQ(p->SetFontCharParameters(fc), 1);
    // Storing the font parameters succeeds without telling observers, unlike the width mirror
    // further down.
    EXPECT_TRUE(seen.seen.empty());
    EXPECT_EQ(p->DensityInc(), 0);
    int low = 0, high = 0;
    p->DensityLimit(low, high);
    // Both limits start at 0, so a sum of 2 proves that the call filled them in although density
    // can't be changed.
    EXPECT_EQ(low + high, 2);
    ASSERT_EQ(p->WidthMirror(), 1);
    EXPECT_EQ(seen.seen, (std::vector<unsigned int> {0x600C}));
    // The pattern belongs to the fixture and outlives the local recorder, so the recorder has to
    // be detached before it goes out of scope.
    p->Detach(&seen);

    // The caller owns the clone. It carries over parameters and geometry but gets its own node id,
    // so the two can be told apart.
    std::unique_ptr<ifcSDPattern> clone(static_cast<ifcSDFontCharacterPatternCreate*>(p)->Clone());
    auto* c = dynamic_cast<SDS_FontCharacterPattern*>(clone.get());
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->GetFontCharParameters().unicode, 'A');
    EXPECT_EQ(c->GetFontCharParameters().uniqueFontId.getUnique1(), 42u);
    EXPECT_EQ(c->GetGeometricProperties(), p->GetGeometricProperties());
    EXPECT_NE(c->GetNodeId(), p->GetNodeId());
}

TEST_F(FontCharacter, PropertiesWithKerningLeaveThePatternAlone)
{
    SDS_FontCharacterPattern* p = character(kClosed);
    SD_GEOMETRIC_PROPERTIES stored = p->GetGeometricProperties();
    SD_GEOMETRIC_PROPERTIES g;
    SD_DYNAMIC_PROPERTIES d;
    // Kerning 0 returns the stored properties here and keeps the closing stitch. Calling the
    // update function itself with 0 removes that stitch's feed and ends at 50.
    p->GetPropertiesWithKerning(0, g, d);
    EXPECT_EQ(g, stored);
    EXPECT_EQ(d, p->GetDynamicProperties());
    p->GetPropertiesWithKerning(-15, g, d);
    EXPECT_EQ(g.endY, 35);
    EXPECT_EQ(p->GetGeometricProperties(), stored);
}

TEST_F(FontCharacter, WidthBaselineEdgeStaysWhenTheWidthChanges)
{
    // x from 0 to 10: half the width keeps the largest x in place with baseline 2.
    const std::tuple<unsigned int, int> table[] = {{2, 5}, {1, 0}, {0, 3}};
    for (auto [baseline, shift] : table) {
        // A new character in each pass keeps the width and baseline of the previous row out of
        // this one.
        SDS_FontCharacterPattern* p = character(kClosed);
        SD_PATTERN_STATIC_PARAMETERS sp = p->GetStaticParameters();
        sp.widthBaseline = baseline;
        p->SetStaticParameters(sp);
        SD_SETTING u = p->GetUserSettings();
        u.width = 5;
        p->SetUserSettings(u);
        // The geometry is recalculated here from the new width and baseline before it is read.
        p->updateProperties();
        SD_GEOMETRIC_PROPERTIES g = p->GetGeometricProperties();
        EXPECT_EQ(g.startPosition, shift) << baseline;
        EXPECT_EQ(g.maxX - g.minX, 5) << baseline;
    }
}

TEST_F(FontCharacter, FabricsAndCoveredArea)
{
    SDS_FontCharacterPattern* p = character(kClosed);
    EXPECT_EQ(p->GetCurrentFabricDataStatus() & 0x40, 0x40u);
    EXPECT_EQ(p->SelectFabric(-1, 0), 1);
    // Fabric 2 can't be selected until it has been created, after which the same fabric is
    // accepted.
    EXPECT_EQ(p->SelectFabric(2, 0), 0);
    ASSERT_EQ(p->CreateFabric(2), 1);
    StatusRecorder seen;
    p->Attach(&seen);
    ASSERT_EQ(p->SelectFabric(2, 1), 1);
    // One notification with all bits set covers the whole fabric change.
    EXPECT_EQ(seen.seen, (std::vector<unsigned int> {0xFFFFFFFF}));
    EXPECT_EQ(p->GetCurrentFabricDataStatus() & 0x40, 0u);
    p->Detach(&seen);
    Rect_T<int> area;
    p->GetCoveredArea(AffineTransform(), area);
    // The covered area includes the closing stitch: 20 + 30 + 40, also after the change to fabric
    // 2.
    EXPECT_EQ(area.getY2() - area.getY1(), 90);
}

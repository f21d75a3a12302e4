/*
 * Checks two sets of built-in data: the colour themes and the default stitch objects kept per
 * stitch type. The stitch tests start from the defaults and go on to copying and replacing. Copies
 * share their objects by pointer but own their map, so a replaced entry shows in one copy alone.
 */
#include "WordSculpt/ColorTheme.h"
#include "WordSculpt/StitchProperties.h"

#include "CanFileManager/DesignObjectsSatinType.h"
#include "CanFileManager/LineObjects.h"

#include <gtest/gtest.h>

using namespace QorSoftware::WordSculpt;

TEST(ColorThemes, TwentyOneThemesInTableOrder)
{
    const auto themes = MakeColorThemes();
    ASSERT_EQ(themes.size(), 21u);
    for (size_t i = 0; i < themes.size(); ++i) {
        // The id doubles as the table position. Theme 0 is the one without colours, so an index
        // into its colours would be out of range.
        EXPECT_EQ(themes[i].id, int32_t(i));
        EXPECT_EQ(themes[i].colors.size(), i == 0 ? 0u : 5u) << themes[i].name;
    }
    EXPECT_EQ(themes[0].name, "Original");
    EXPECT_EQ(themes[7].name, "Light Blue");
    EXPECT_EQ(themes[1].colors.front(), 0xC9AAF8u);
    EXPECT_EQ(themes[20].colors.back(), 0xCC17AAu);
    EXPECT_EQ(themes[17].colors[3], 0x00C416u);
    for (int i : {18, 19, 20})
        EXPECT_EQ(themes[size_t(i)].name, "Complementary " + std::to_string(i - 17));
}

TEST(StitchProperties, DefaultsOnePerTypeInOrder)
{
    const StitchProperties properties;
    ASSERT_EQ(properties.objects.size(), 5u);
    // The map iterates in key order, so counting up from 0 over five entries proves the keys are 0
    // to 4 without a gap.
    int expected = 0;
    for (const auto& [type, object] : properties.objects)
        EXPECT_EQ(int(type), expected++);
    EXPECT_FALSE(properties.objects.at(EStitchType::None));
    const auto* satin =
        dynamic_cast<const ShapeListObjects::SSatinLine*>(properties.objects.at(EStitchType::Satin).get());
    ASSERT_NE(satin, nullptr);
    EXPECT_EQ(satin->width, 30u);
    EXPECT_EQ(satin->density, ShapeListObjects::SSatinLine().density);
    EXPECT_NE(dynamic_cast<const ShapeListObjects::SMotifLine*>(properties.objects.at(EStitchType::Motif).get()),
              nullptr);
    EXPECT_NE(
        dynamic_cast<const ShapeListObjects::SRunningStitch*>(properties.objects.at(EStitchType::Running).get()),
        nullptr);
    EXPECT_NE(dynamic_cast<const ShapeListObjects::STripleStitch*>(properties.objects.at(EStitchType::Triple).get()),
              nullptr);
}

TEST(StitchProperties, CopiesShareObjectsAndSetStaysInItsCopy)
{
    StitchProperties a;
    StitchProperties b = a;
    for (const auto& [type, object] : a.objects)
        EXPECT_EQ(object.get(), b.objects.at(type).get());
    const auto triple = b.objects.at(EStitchType::Triple);
    b.Set(EStitchType::Satin, triple);
    EXPECT_EQ(b.objects.at(EStitchType::Satin), triple);
    // Set has to swap b's map entry; writing through the shared object would change a as well.
    EXPECT_NE(a.objects.at(EStitchType::Satin), triple);

    StitchProperties c;
    // The key is erased first, so Set must insert as well as replace, and accept null. Key order
    // puts Motif back at position 2.
    c.objects.erase(EStitchType::Motif);
    c.Set(EStitchType::Motif, nullptr);
    ASSERT_EQ(c.objects.size(), 5u);
    EXPECT_EQ(std::next(c.objects.begin(), 2)->first, EStitchType::Motif);
    EXPECT_FALSE(c.objects.at(EStitchType::Motif));
}

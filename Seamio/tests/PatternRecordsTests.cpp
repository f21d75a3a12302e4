/*
 * Pins down the default values and whole-array copying of the pattern records, then drives a
 * thread through its colour list. The thread tests build up colours step by step, so an expected
 * count depends on the calls before it. Copying is checked through the interface and through the
 * library class, because the two treat surplus colours differently.
 */
#include <gtest/gtest.h>

#include "Seamio/PatternModel/SDC_Thread.h"
#include "Seamio/PatternModel/SDPatternRecords.h"

TEST(PatternRecords, DefaultsAndCopiesKeepEveryField)
{
    SD_SETTING s;
    EXPECT_EQ(s.density, 255);
    EXPECT_EQ(s.length, 0xFFFFFFFFu);
    EXPECT_EQ(s.scaleKind, 2);
    SD_PATTERN_STATIC_PARAMETERS p;
    EXPECT_EQ(p.sdType, SD_TYPE_PATTERN);
    SD_SCALE_SETTINGS scale;
    scale.lengthStepCount = 1;
    scale.lengthRangeLimits[12] = 99; // beyond the used entries
    scale.widthSteps[11] = 7;
    SD_SCALE_SETTINGS copy = scale;
    EXPECT_EQ(copy.lengthRangeLimits[12], 99u);
    EXPECT_EQ(copy.widthSteps[11], 7u);
    // The key is the index plus one, so -1 maps to 0 and 7 maps to 8.
    EXPECT_EQ(SDFabricKey(-1), 0);
    EXPECT_EQ(SDFabricKey(7), 8);
}

TEST(Thread, ColoursOfAThreadWithoutAny)
{
    SDC_Thread thread;
    // With no colours held, reading gives white instead of failing, the colour object is null and
    // deleting answers 4.
    EXPECT_EQ(thread.GetColour(0), (RGB_T {255, 255, 255}));
    EXPECT_EQ(thread.GetThreadColour(0), nullptr);
    EXPECT_EQ(thread.DeleteThreadColour(0), 4);
    // Setting a colour on an empty thread creates just one, even though index 2 was asked for.
    thread.SetColour(2, RGB_T {1, 2, 3});
    EXPECT_EQ(thread.GetNumberOfColours(), 1);
    thread.AddThreadColour();
    thread.AddThreadColour();
    thread.SetColour(2, RGB_T {9, 9, 9}); // the first colour whatever the index
    EXPECT_EQ(thread.GetColour(2), (RGB_T {9, 9, 9}));
    // Three colours occupy indexes 0 to 2, so 3 is refused and 2 is removed.
    EXPECT_EQ(thread.DeleteThreadColour(3), 4);
    EXPECT_EQ(thread.DeleteThreadColour(2), 0);
    EXPECT_EQ(thread.GetNumberOfColours(), 2);
}

TEST(Thread, CopiesAndComparisons)
{
    SDC_Thread one;
    one.SetManufacturer(OMString("Maker"));
    one.SetThreadWeight(40);
    one.SetColour(0, RGB_T {10, 20, 30});
    SDC_Thread three;
    for (int i = 0; i < 3; ++i) three.AddThreadColour();
    three.GetThreadColour(2)->SetColour(RGB_T {5, 5, 5});
    // Through the interface: colours beyond the source's count stay.
    SDC_Thread viaInterface;
    for (int i = 0; i < 3; ++i) viaInterface.AddThreadColour();
    viaInterface.Copy(static_cast<ifcSDThread const*>(&one));
    EXPECT_EQ(viaInterface.GetNumberOfColours(), 3);
    EXPECT_EQ(viaInterface.GetColour(0), (RGB_T {10, 20, 30}));
    // Between library threads: exactly the source's colours.
    three = one;
    EXPECT_EQ(three.GetNumberOfColours(), 1);
    EXPECT_TRUE(three == one);
    // Only the RGB of a colour counts.
    three.GetThreadColour(0)->SetVariegationLength(500);
    EXPECT_TRUE(three == one);
    three.GetThreadColour(0)->SetColour(RGB_T {10, 20, 31});
    EXPECT_TRUE(three != one);
    std::unique_ptr<ifcSDThread> clone(one.Clone());
    EXPECT_TRUE(clone->operator==(one));
    OMString maker;
    clone->GetManufacturer(maker);
    EXPECT_TRUE(maker == "Maker");
    SDC_ThreadColour colour;
    EXPECT_FALSE(colour.Copy(static_cast<ifcSDThreadColour const*>(nullptr)));
}
